#pragma once
// The tile images, the monster tile words and the overview patterns, compiled
// from the text art of data/tiles by tools/tilegen at build time.
//
// A background tile is one plane of 20 rows of 5 bytes (40 pixels, the most
// significant bit leftmost), drawn into P0. A foreground tile is 100 bytes of
// plane A then 100 bytes of plane B, drawn into P1 and P2:
// (A, B) = (1, 1) white, (0, 1) red, (1, 0) black, (0, 0) transparent.

#include <cstdint>

constexpr int tile_plane_bytes = 100;
constexpr int background_tile_count = 128;
extern const int foreground_tile_count;
extern const uint8_t background_tile_images[background_tile_count][tile_plane_bytes];
extern const uint8_t foreground_tile_images[][2 * tile_plane_bytes];

// One word per monster kind: bits 0..15 the base tile, bit 16 no step
// frames, bit 17 no facing frames, bit 18 statue look, bit 19 colour swap.
constexpr int monster_tile_kinds = 381;
extern const uint32_t monster_tile_table[monster_tile_kinds];

// The box inverted onto the cursor's square, and the tile shown for view
// positions outside the map.
extern const uint8_t cursor_box_tile[2 * tile_plane_bytes];
extern const uint8_t outside_map_tile[2 * tile_plane_bytes];

// Overview patterns, 8 by 6 pixels, one byte a row. A foreground pattern is
// 6 rows for P1 then 6 rows for P2, one for every foreground tile number; a
// background pattern is 6 rows for P0, one for every background tile number.
extern const uint8_t overview_foreground_patterns[][12];
extern const uint8_t overview_background_patterns[background_tile_count][6];
