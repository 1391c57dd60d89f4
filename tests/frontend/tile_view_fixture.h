#pragma once
// A fixture for the tile view's tests: the troxwin port on the headless
// backend with the map window open, an empty level that a test fills by hand
// (terrain, the remembered background, monsters and objects), the hero in the
// role's own form, and sound effect files of distinct sizes in se/ of the
// test's folder, so that the trace tells which effect was played.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/hero.h"
#include "core/random.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/map_effects.h"
#include "frontend/sound.h"
#include "frontend/tile_images.h"
#include "frontend/tile_map.h"
#include "frontend/tile_selection.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "tests/frontend/text_ui_fixture.h"
#include "tests/support/fresh_game.h"

namespace tile_view_test {

namespace fs = std::filesystem;

// Sound effect slot i is a file of sound_file_size(i) bytes.
inline size_t sound_file_size(int slot) { return 200 + 10 * static_cast<size_t>(slot); }
inline std::string async_sound(int slot) { return "sound async " + std::to_string(sound_file_size(slot)); }
inline std::string sync_sound(int slot) { return "sound sync " + std::to_string(sound_file_size(slot)); }

inline const char *const sound_names[sound_effect_count] = {
    "hit", "kill", "mhit", "spmiss", "pickup", "dead", "cast1", "cast2", "opendoor",
};

class TileView : public text_ui::Screen {
protected:
    fs::path previous_folder;
    std::vector<monster *> monsters;

    void SetUp() override {
        reset_game_for_test();
        text_ui::Screen::SetUp();
        previous_folder = fs::current_path();
        fs::create_directories(out / "se");
        for (int i = 0; i < sound_effect_count; ++i) write_sound(i);
        fs::current_path(out);
        load_sound_effects();

        seed_random(11);
        hero.own_kind = hero.polyform_kind = mk_human;
        hero.hp = hero.hp_max = 12;
        hero_monster = monster{};
        palette_mode = 0;
        clear_level_state();
        clear_glyph_buffer();
        reset_object_kinds();
        build_object_tile_table();
        background_tile_table = initial_background_tiles;
        for (map_effect_slot &s : map_effect_slots) s = map_effect_slot{};
        tile_view = tile_view_state{};
        map_window = map_window_id;
        ASSERT_EQ(active_port.open_window(window_type_map), map_window_id);
        active_port.blank_window(map_window_id);
    }

    void TearDown() override {
        // The next test of the program starts from an empty map and view.
        active_port.blank_window(map_window_id);
        tile_view = tile_view_state{};
        stop_tile_animation();
        plat_kill_timer(map_effect_timer_id);
        for (map_effect_slot &s : map_effect_slots) s = map_effect_slot{};
        for (monster *m : monsters) {
            remove_monster_at(m->x, m->y);
            free_monster_record(m);
        }
        monsters.clear();
        free_objects();
        map_window = -1;
        palette_mode = 0;
        background_tile_table = initial_background_tiles;
        free_sound_effects();
        fs::current_path(previous_folder);
        text_ui::Screen::TearDown();
    }

    void write_sound(int slot) {
        std::ofstream(out / "se" / (std::string(sound_names[slot]) + ".wav"), std::ios::binary)
            << std::string(sound_file_size(slot), 'w');
    }

    static void free_objects() {
        while (invent) {
            object *o = invent;
            obj_extract_self(o);
            dealloc_obj(o);
        }
        reset_inventory_state();
        while (fobj) {
            object *o = fobj;
            obj_extract_self(o);
            dealloc_obj(o);
        }
    }

    // ---- Building the level by hand ----

    // The terrain and the remembered background symbol of a square.
    static void terrain(int x, int y, int type, int symbol, uint8_t flags = 0) {
        map_cell &c = level_cell(x, y);
        c.terrain = static_cast<int8_t>(type);
        c.flags = flags;
        c.background = cmap_to_glyph(symbol);
        c.remembered = cmap_to_glyph(symbol);
        c.seen_from = 0xFF;
    }
    // A lit room with its walls; the floor box is lx..hx, ly..hy.
    static void room(int lx, int ly, int hx, int hy) {
        for (int x = lx - 1; x <= hx + 1; ++x)
            for (int y = ly - 1; y <= hy + 1; ++y) {
                bool left = x == lx - 1, right = x == hx + 1, top = y == ly - 1, bottom = y == hy + 1;
                if ((left || right) && (top || bottom)) {
                    int symbol = top ? (left ? symbol_tlcorner : symbol_trcorner)
                                     : (left ? symbol_blcorner : symbol_brcorner);
                    terrain(x, y, terrain_tlcorner + (symbol - symbol_tlcorner), symbol);
                } else if (left || right) {
                    terrain(x, y, terrain_vwall, symbol_vwall);
                } else if (top || bottom) {
                    terrain(x, y, terrain_hwall, symbol_hwall, cell_horizontal);
                } else {
                    terrain(x, y, terrain_room, symbol_room, cell_lit);
                }
            }
    }
    // A monster of the kind standing on the square.
    monster *monster_on(int kind, int x, int y) {
        monster *m = create_monster_record(kind_of(kind), 0);
        m->can_move = true;
        m->can_see = true;
        m->hit_points = m->max_hit_points = 10;
        put_monster_at(m, x, y);
        monsters.push_back(m);
        return m;
    }
    static object *floor_object(int kind, int x, int y) {
        object *o = make_object(kind, false, false);
        place_object(o, x, y);
        return o;
    }
    static object *worn(int kind, uint32_t slot) {
        object *o = addinv(make_object(kind, false, false));
        o->worn_mask = slot;
        return o;
    }
    // Sends what every square of the level shows to the map window: the
    // remembered glyph, or the glyph given for the square.
    static void show_square(int x, int y, int glyph) {
        glyph_buffer[y][x].glyph = glyph;
        active_port.draw_glyph(map_window_id, x, y, glyph);
    }
    static void show_level() {
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) show_square(x, y, level_cell(x, y).remembered);
    }
    static void centre_on_hero() {
        active_port.place_cursor(map_window_id, hero.x, hero.y);
        active_port.place_cursor(map_window_id, -1, -1);
        active_port.show_window(map_window_id, false);
    }

    // ---- Reading the screen ----

    // The plane bytes of the view position's tile, P0 then P1 then P2.
    static std::vector<uint8_t> view_tile_bytes(int i, int j) {
        std::vector<uint8_t> bytes;
        for (int p = 0; p < 3; ++p)
            for (int r = 0; r < tile_height; ++r)
                for (int b = 0; b < tile_width / 8; ++b)
                    bytes.push_back(
                        screen_planes[p][(view_top + tile_height * j + r) * plane_row_bytes + view_left / 8 + 5 * i + b]);
        return bytes;
    }
    // The colour class of a screen pixel: bit 0 P0, bit 1 P1, bit 2 P2.
    static int pixel_class(int px, int py) {
        int at = py * plane_row_bytes + px / 8;
        int bit = 0x80 >> (px % 8);
        int c = 0;
        for (int p = 0; p < 3; ++p)
            if (screen_planes[p][at] & bit) c |= 1 << p;
        return c;
    }
    static size_t count_lines(const std::string &text, const std::string &line) {
        size_t n = 0;
        for (size_t at = 0; (at = text.find(line + "\n", at)) != std::string::npos; at += line.size())
            if (at == 0 || text[at - 1] == '\n') ++n;
        return n;
    }
    // The trace written since the mark.
    static std::string trace_since(size_t mark) { return headless_trace().substr(mark); }
};

}  // namespace tile_view_test
