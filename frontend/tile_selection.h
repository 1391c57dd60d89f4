#pragma once
// Tile selection: how a square's glyph and its remembered background become a
// foreground tile, a background tile, flags and a minimap colour; the tiles of
// monsters, objects and the hero; and the background tile set of the level.
//
// The tile numbers are the contract with the tile images: the art follows
// these numbers.

#include <array>
#include <cstdint>

#include "dungeon/level_id.h"
#include "frontend/tile_map.h"

// One background tile per background map symbol 0..62; a negative entry is
// worked out per square.
constexpr int background_symbol_count = 63;
constexpr int computed_tile = -1;
constexpr int cave_wall_tile = -68;  // cave walls: their edges follow the rock
extern std::array<int, background_symbol_count> background_tile_table;
// The table as it stands at start-up.
extern const std::array<int, background_symbol_count> initial_background_tiles;

// One tile per object kind, filled by build_object_tile_table.
constexpr int object_tile_kinds = 432;
extern int object_tile_table[object_tile_kinds];

// Tiles named by the rules.
constexpr int tile_kill_flash = 1;
constexpr int tile_dead_hero = 48;
constexpr int tile_unseen_monster = 59;
constexpr int tile_dim_corridor = 62;    // laid over the corridor's background
constexpr int tile_statue_object = 1;
constexpr int tile_hero_unseen = 1146;   // + facing: the hero cannot see himself
constexpr int tile_hero_plain = 1138;    // + facing: nothing wielded or worn
constexpr int tile_hero_outfit = 850;    // + 96a + 32s + 8w + facing
constexpr int tile_moving_door_high = 82;  // for tile sets whose walls are 64 or above
constexpr int tile_moving_door_low = 18;

// The tile of a glyph within a monster range (the range's base taken off),
// and its flags: animated when the kind has step frames, the statue look and
// the colour swap from the kind's word.
int monster_tile(int glyph, uint32_t *flags);
bool has_facing_frames(int glyph);
// The hero's tile in the own form: outfit and facing.
int hero_tile();
// The hero's facing: 0 west, 2 east, 4 north, 6 south.
int hero_facing();
// The background tile of a square showing the background map symbol, with
// its foreground tile, flags and minimap colour class.
int background_tile(int symbol, int x, int y, int *foreground, uint32_t *flags, int *colour);
// Works out what draw_glyph stores for the square. False when the square is
// to stay as it is (the dead hero's square).
bool choose_square_tiles(int x, int y, int glyph, square_tile *tile, int *colour);
// Sets the background tile set (and palette mode) for the level.
void select_level_tileset(level_id level);
