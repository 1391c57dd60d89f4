#pragma once
// Levels that are not made of random rooms: mazes, the special-level files
// and their loader, the cave generator, the level regions and fix-ups of a
// loaded level, and the water plane. build_maze_level, wallification, mazexy
// and make_magic_portal are declared in dungeon/level_creation.h.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dungeon/level.h"

struct byte_writer;
struct byte_reader;

// ---------------------------------------------------------------------------
// Mazes.

// Directions of the maze carver.
constexpr int maze_up = 0, maze_right = 1, maze_down = 2, maze_left = 3;

// One step in the direction ("move: bad direction" ends the game for any
// other value; the answer is always true).
bool move_in_direction(int *x, int *y, int direction);
// Whether two steps that way land on stone inside the maze bounds.
bool maze_step_ok(int x, int y, int direction);
// Carves the maze from x, y through the stone cells around it.
void maze_walk_from(int x, int y);
// A random maze cell: odd x and y from 3 to the maze bounds.
void random_maze_cell(map_pos *out);
// The special-level file name for the level (without ".lev"): name, or the
// dungeon's prefix with the level number, with a variant when the level has
// them; "" when there is no file.
void special_level_file_name(const char *name, char *out, size_t size);
// The random maze with its stairs, invocation square, branch and stocking.
void make_random_maze();
// The invocation area around the invocation square, ring by ring.
void make_invocation_area();
void mkinvpos(int x, int y, int distance);

// ---------------------------------------------------------------------------
// The special-level loader.

// Builds the current level from the ".lev" file; false when the file is
// missing, from another version, or damaged (with the reason reported).
bool load_special_level_file(const char *name);
// Places the loaded level's regions, applies the landmark touches and shows
// its arrival message.
void special_level_fixups();
