#pragma once
// Levels that are not made of random rooms: mazes, the special-level files
// and their loader, the cave generator, the level regions and fix-ups of a
// loaded level, and the water plane. build_maze_level, wallification, mazexy
// and make_magic_portal are declared in dungeon/level_creation.h.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

namespace lev {
struct level_file;
}
// Decodes and checks a level file's bytes against the format and the
// game's tables; false with a message in *error. Nothing of the level
// changes.
bool read_special_level(const uint8_t *bytes, size_t size, lev::level_file *file, std::string *error);
// Builds the current level from a checked file.
bool build_special_level(const lev::level_file &file);

// A level region of the loaded file, its area in level coordinates once
// read (left x, top y, right x, bottom y).
struct level_region {
    int8_t area[4];
    int8_t exclusion[4];
    bool area_in_level, exclusion_in_level;
    uint8_t kind;  // lev::region_*
    std::string name;
};
// What the loader keeps for the fix-ups: the level regions and the arrival
// message of the file just loaded.
extern std::vector<level_region> loaded_level_regions;
extern std::string loaded_arrival_message;

// Puts the region's thing (stairs, portal, branch, the hero) on a square of
// the area outside the exclusion area; x 0 in the area means the whole level.
void place_level_region(const int8_t area[4], const int8_t exclusion[4], int kind, const char *destination);
bool put_level_region_here(int x, int y, const int8_t exclusion[4], int kind, bool forced, const char *destination);
bool bad_region_spot(int x, int y, const int8_t exclusion[4]);

// ---------------------------------------------------------------------------
// Caves.

struct cave_settings {
    int foreground, background;
    bool smoothed, joined;
    int lit;
    bool walled;
};
// Rooms a cave may make: the room byte numbers at most 61.
constexpr int cave_room_limit = 61;
struct flood_fill_bounds {
    int min_x, min_y, max_x, max_y;
    int filled;
};
void make_cave_map(const cave_settings &settings);
// Columns 1..79, rows 0..20.
void fill_map_with(int terrain);
void begin_flood_fill(flood_fill_bounds *bounds, int x, int y);
// Numbers the region of the square's terrain (any_room: every room-type
// square) and grows the bounds.
void flood_fill_room(int x, int y, int number, bool lit, bool any_room, flood_fill_bounds *bounds);
void remove_room(int index);
void remove_rooms_in_area(int left, int top, int right, int bottom);

// ---------------------------------------------------------------------------
// The water plane.

// Set while the current level is the water plane with its bubbles.
extern bool water_plane_active;
void setup_water_level();
void free_bubbles();
// The bubbles as a section of the level file (one zero byte off the
// plane); the reader refuses a damaged section with a message.
void save_bubbles(byte_writer &out);
bool restore_bubbles(byte_reader &in, std::string *error);
void clear_bubbles();
// The bubbles in list order, for their tests.
int bubble_count();
void bubble_at(int index, int *x, int *y, int *dx, int *dy, int *shape);
