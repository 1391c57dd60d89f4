#pragma once
// A test level of lit room floor over the whole map (columns 1..79, every
// row), with vision set up afresh and an empty glyph buffer; and its
// clearing: the level's contents, the hero's pack and the hero go.

#include "core/flags.h"
#include "display/glyph_buffer.h"
#include "display/vision.h"
#include "core/hero.h"
#include "dungeon/level.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "tests/support/fresh_game.h"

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

inline void free_lit_floor_level() {
    free_level_contents();
    while (invent) {
        object *o = invent;
        clear_worn_object(o);
        obj_extract_self(o);
        dealloc_obj(o);
    }
    clear_level_state();
    reset_game_for_test();
    setup_vision();
    clear_glyph_buffer();
}
