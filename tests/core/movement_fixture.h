#pragma once
// A small hand-built level for the movement tests: every square stone until
// a test lays rooms, corridors, doors, boulders, traps and monsters; the
// hero a plain human; messages recorded; what a test makes is freed after it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/light_sources.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "tests/support/fresh_game.h"

inline std::vector<std::string> &movement_lines() {
    static std::vector<std::string> lines;
    return lines;
}

class MovementLevel : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_for_test();
        movement_lines().clear();
        active_port = window_port{};
        active_port.write_text = [](int, int, const char *text) { movement_lines().push_back(text); };
        active_port.draw_glyph = [](int, int, int, int) {};
        // The map cursor: picking a position sees only Escape.
        active_port.keep_in_view = [](int, int) {};
        active_port.place_cursor = [](int, int, int) {};
        active_port.blank_window = [](int) {};
        active_port.read_key_or_click = [](int *, int *, int *) { return 27; };
        iflags.windows_ready = true;
        iflags.travel = true;
        iflags.runmode = 0;
        iflags.travel_first_step = false;
        iflags.travel_x = iflags.travel_y = 255;
        iflags.number_pad = false;
        last_message[0] = 0;
        gflags = game_flags{};
        gflags.verbose = true;
        gflags.safe_pet = true;
        gflags.sound = true;
        hero.own_kind = hero.polyform_kind = mk_human;
        hero.level = {1, 1};
        hero.experience_level = 1;
        hero.hp = hero.hp_max = 30;
        hero.armour_class = 10;
        hero.night_vision_range = 1;
        hero.nutrition = 900;  // fed, as a new hero is
        hero.hunger_state = hunger_not_hungry;
        for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = hero.attributes.attr_max[a] = 14;
        hero_monster = monster{};
        hero_monster.kind = kind_of(mk_human);
        dungeon_landmarks = dungeon_landmark_set{};
        multi_turns = 0;
        current_occupation = nullptr;
        turn_count = world_clock = 100;
        last_boulder_push_turn = 0;
        dig_context = dig_state{};
        invent = nullptr;
        reset_inventory_state();
        reset_object_kinds();
        seed_random(5);
        clear_level_state();
        setup_vision();
    }

    void TearDown() override {
        // With what they hold (a statue holds its monster's things, whose
        // timers name the statue they lie in).
        while (object *o = fobj) {
            obj_extract_self(o);
            free_object_tree(o);
        }
        while (object *o = invent) {
            extract_nobj(o, &invent);
            free_object_tree(o);
        }
        reset_inventory_state();
        for (monster *m : monsters) {
            drop_light_sources_of(light_owner_monster, m);
            free_monster_record(m);
        }
        monsters.clear();
        fmon = nullptr;
        while (level_trap *t = current_level.traps) {
            current_level.traps = t->next;
            std::free(t);
        }
        clear_level_state();
        iflags.windows_ready = false;
        active_port = window_port{};
    }

    // Floor from (lx, ly) to (hx, hy) with walls one square outside; the
    // room gets the next entry of the room table when a kind is given.
    room_info *room(int lx, int ly, int hx, int hy, int kind = -1) {
        for (int x = lx - 1; x <= hx + 1; ++x)
            for (int y = ly - 1; y <= hy + 1; ++y) {
                bool edge = x < lx || x > hx || y < ly || y > hy;
                level_cell(x, y).terrain = edge ? (x < lx || x > hx ? terrain_vwall : terrain_hwall) : terrain_room;
            }
        if (kind < 0) return nullptr;
        room_info *r = &room_table[room_count++];
        *r = room_info{};
        r->lx = static_cast<int8_t>(lx);
        r->ly = static_cast<int8_t>(ly);
        r->hx = static_cast<int8_t>(hx);
        r->hy = static_cast<int8_t>(hy);
        r->kind = static_cast<int8_t>(kind);
        room_table[room_count].hx = -1;
        number_room_squares(r);
        return r;
    }
    // A room as above, lit with its walls, so the hero sees all of it.
    void lit_room(int lx, int ly, int hx, int hy) {
        room(lx, ly, hx, hy);
        for (int x = lx - 1; x <= hx + 1; ++x)
            for (int y = ly - 1; y <= hy + 1; ++y) level_cell(x, y).flags |= cell_lit;
    }
    void set(int x, int y, int terrain, uint8_t flags = 0) {
        level_cell(x, y).terrain = static_cast<int8_t>(terrain);
        level_cell(x, y).flags = flags;
    }
    // Every square counts as seen, as the travel search asks.
    void see_everything() {
        for (int x = 0; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) level_cell(x, y).seen_from = 0xFF;
    }
    object *put(int kind, int x, int y) {
        object *o = make_object(kind, false, false);
        o->weight = static_cast<uint32_t>(object_weight(o));
        place_object(o, x, y);
        return o;
    }
    object *carry(int kind) {
        object *o = make_object(kind, false, false);
        o->weight = static_cast<uint32_t>(object_weight(o));
        return addinv(o);
    }
    monster *put_monster(int kind, int x, int y) {
        monster *m = create_monster_record(kind_of(kind), 0);
        m->hit_points = m->max_hit_points = 10;
        m->can_move = true;
        m->can_see = true;
        put_monster_at(m, x, y);
        m->next = fmon;
        fmon = m;
        monsters.push_back(m);
        return m;
    }
    level_trap *put_trap(int kind, int x, int y, bool seen = true) {
        level_trap *t = static_cast<level_trap *>(checked_alloc(sizeof(level_trap)));
        *t = level_trap{};
        t->x = static_cast<int8_t>(x);
        t->y = static_cast<int8_t>(y);
        t->kind = static_cast<uint8_t>(kind);
        t->seen = seen;
        t->next = current_level.traps;
        current_level.traps = t;
        return t;
    }
    // Puts the hero down and lets vision see the level as it is now.
    void place_hero(int x, int y) {
        hero.x = static_cast<int8_t>(x);
        hero.y = static_cast<int8_t>(y);
        reset_sight_map();
        bool ready = iflags.vision_ready;
        iflags.vision_ready = true;
        recompute_vision(1);
        iflags.vision_ready = ready;
    }
    void step(int dx, int dy) {
        hero.dx = static_cast<int8_t>(dx);
        hero.dy = static_cast<int8_t>(dy);
        gflags.last_command_took_time = true;
        perform_move();
    }
    // A run as the main loop drives it: the look-around before each step,
    // until the count stops (or a safety bound).
    void run(int dx, int dy, int mode) {
        hero.dx = static_cast<int8_t>(dx);
        hero.dy = static_cast<int8_t>(dy);
        gflags.run_mode = mode;
        gflags.running = true;
        multi_turns = run_without_count;
        hero.run_corner_count = 0;
        for (int steps = 0; steps < 200 && multi_turns > 0; ++steps) {
            running_lookaround();
            if (multi_turns == 0) break;
            gflags.last_command_took_time = true;
            perform_move();
        }
    }
    bool said(const std::string &line) const {
        for (const std::string &l : movement_lines())
            if (l == line) return true;
        return false;
    }
    int times_said(const std::string &line) const {
        int n = 0;
        for (const std::string &l : movement_lines()) n += l == line;
        return n;
    }
    std::string all_lines() const {
        std::string out;
        for (const std::string &l : movement_lines()) out += "[" + l + "]";
        return out;
    }

    std::vector<monster *> monsters;
};
