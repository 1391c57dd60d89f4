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
#include "storage/game_state.h"
#include "tests/support/fresh_game.h"
#include "tests/support/single_dungeon.h"

inline std::vector<std::string> &level_messages() {
    static std::vector<std::string> lines;
    return lines;
}

class LevelCreation : public ::testing::Test {
protected:
    static constexpr int main_levels = 25;

    void SetUp() override {
        level_messages().clear();
        active_port = window_port{};
        active_port.write_text = [](int, int, const char *text) { level_messages().push_back(text); };
        active_port.raw_text = [](const char *text) { std::fprintf(stderr, "%s\n", text); };
        // A pile met on arrival is listed in a window of its own.
        active_port.open_window = [](int) { return 7; };
        active_port.show_window = [](int, bool) {};
        active_port.close_window = [](int) {};
        reset_game_for_test();
        iflags.windows_ready = true;
        hero.own_kind = hero.polyform_kind = mk_human;
        hero.experience_level = 1;
        hero_monster = monster{};
        hero_monster.kind = kind_of(mk_human);
        seed_random(1);
        init_object_kinds();
        reset_kind_weight_cache(-1);
        set_up_dungeon(main_levels);
        std::memset(static_cast<void *>(room_table), 0, sizeof room_table);
        room_table[0].hx = -1;
        room_table[subroom_start].hx = -1;
        seed_random(1);
    }
    void TearDown() override {
        reset_game_for_test();
        reset_object_kinds();
        iflags.windows_ready = false;
        active_port = window_port{};
    }

    static void set_up_dungeon(int levels) { set_up_single_dungeon(levels); }

    // A patch of room floor from (5, 3) to (30, 8) with the hero at (10, 5).
    static void hero_on_floor_patch() {
        for (int x = 5; x <= 30; ++x)
            for (int y = 3; y <= 8; ++y) level_cell(x, y).terrain = terrain_room;
        hero.x = 10;
        hero.y = 5;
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
