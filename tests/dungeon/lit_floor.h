#pragma once
// A test level of room floor over the whole map (columns 1..79, every row),
// lit or dark, with vision set up afresh and an empty glyph buffer; and its
// clearing: the level's contents, the hero's pack and the hero go, or, for a
// test whose monsters and objects are its own records, the level alone.

#include "core/flags.h"
#include "display/glyph_buffer.h"
#include "display/vision.h"
#include "core/hero.h"
#include "dungeon/level.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "tests/support/fresh_game.h"

inline void make_floor_level(uint8_t cell_flags) {
    clear_level_state();
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            level_cell(x, y).terrain = terrain_room;
            level_cell(x, y).flags = cell_flags;
        }
    iflags.vision_ready = false;
    setup_vision();
    clear_glyph_buffer();
}
inline void make_lit_floor_level() { make_floor_level(cell_lit); }
inline void make_dark_floor_level() { make_floor_level(0); }

// The level of a test whose monsters and objects are records of its own:
// nothing is freed, the game is reset and vision and the glyph buffer start
// afresh.
inline void forget_floor_level() {
    clear_level_state();
    reset_game_for_test();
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
    forget_floor_level();
}
