#pragma once
// A test level of lit room floor over the whole map (columns 1..79, every
// row), with vision set up afresh and an empty glyph buffer.

#include "core/flags.h"
#include "display/glyph_buffer.h"
#include "display/vision.h"
#include "dungeon/level.h"

inline void make_lit_floor_level() {
    clear_level_state();
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            level_cell(x, y).terrain = terrain_room;
            level_cell(x, y).flags = cell_lit;
        }
    iflags.vision_ready = false;
    setup_vision();
    clear_glyph_buffer();
}
