#pragma once
// A fixture for level creation: a small dungeon structure set up through its
// records (one main dungeon of 25 levels with the oracle on 7 and medusa on
// 21), a fresh hero and kinds tables, messages captured, and the freeing of
// everything a made level holds.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"
#include "dungeon/traps.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

inline std::vector<std::string> &level_messages() {
    static std::vector<std::string> lines;
    return lines;
}

inline void free_object_tree(object *o) {
    while (object *inside = o->contents) {
        obj_extract_self(inside);
        free_object_tree(inside);
    }
    dealloc_obj(o);
}

// Frees the traps, monsters and objects of the current level.
inline void free_level_contents() {
    while (level_trap *t = current_level.traps) {
        current_level.traps = t->next;
        std::free(t);
    }
    while (monster *m = current_level.fmon) {
        current_level.fmon = m->next;
        free_monster_items(m);
        free_monster_record(m);
    }
    for (object **head : {&current_level.fobj, &current_level.buried_objects})
        while (object *o = *head) {
            obj_extract_self(o);
            free_object_tree(o);
        }
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            current_level.objects[x][y] = nullptr;
            current_level.monsters[x][y] = nullptr;
        }
}

class LevelCreation : public ::testing::Test {
protected:
    static constexpr int main_levels = 25;

    void SetUp() override {
        level_messages().clear();
        active_port = window_port{};
        active_port.write_text = [](int, int, const char *text) { level_messages().push_back(text); };
        active_port.raw_text = [](const char *text) { std::fprintf(stderr, "%s\n", text); };
        iflags.windows_ready = true;
        hero = hero_record{};
        hero.own_kind = hero.polyform_kind = mk_human;
        hero.experience_level = 1;
        hero_monster = monster{};
        hero_monster.kind = kind_of(mk_human);
        gflags.debug_mode = false;
        turn_count = world_clock = 1;
        reset_object_kinds();
        seed_random(1);
        init_object_kinds();
        reset_kind_vitals();
        reset_kind_weight_cache(-1);
        set_up_dungeon(main_levels);
        clear_level_state();
        std::memset(static_cast<void *>(room_table), 0, sizeof room_table);
        room_table[0].hx = -1;
        room_table[subroom_start].hx = -1;
        seed_random(1);
    }
    void TearDown() override {
        free_level_contents();
        clear_level_state();
        clear_dungeon_structure();
        reset_object_kinds();
        iflags.windows_ready = false;
        active_port = window_port{};
    }

    // One main dungeon; the landmark dungeons are numbers no dungeon has.
    static void set_up_dungeon(int levels) {
        clear_dungeon_structure();
        dungeon_count = 1;
        dungeons[0] = dungeon_info{};
        std::snprintf(dungeons[0].name, sizeof dungeons[0].name, "%s", "The Halls of Murk");
        dungeons[0].bones_letter = 'D';
        dungeons[0].entry_level = 1;
        dungeons[0].level_count = static_cast<int8_t>(levels);
        dungeons[0].deepest_reached = 1;
        dungeons[0].ledger_start = 0;
        dungeons[0].depth_start = 1;
        dungeon_landmarks = dungeon_landmark_set{};
        dungeon_landmarks.oracle = {0, 7};
        dungeon_landmarks.medusa = {0, 21};
        // Any placed level here keeps the driver from reading the description file.
        dungeon_landmarks.wizard1 = {9, 1};
        dungeon_landmarks.tower_dungeon = 9;
        dungeon_landmarks.dovarod_dungeon = 10;
        dungeon_landmarks.mines_dungeon = 11;
        dungeon_landmarks.quest_dungeon = 12;
    }

    // A fresh level at the depth of the main dungeon from the seed.
    void make_level(int level, uint32_t seed) {
        free_level_contents();
        hero.level = {0, static_cast<int8_t>(level)};
        hero.x = hero.y = 0;
        seed_random(seed);
        create_level();
    }
};
