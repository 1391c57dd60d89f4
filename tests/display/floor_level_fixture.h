#pragma once
// The display and door tests' start: the game afresh with the recording
// port, a plain human hero on a floor level over the whole map, lit or
// dark; a test's own monster and trap records put down on it; and the
// level forgotten after the test.

#include <gtest/gtest.h>

#include <cstdint>

#include "core/random.h"
#include "display/map_memory.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "tests/display/port_recorder.h"
#include "tests/dungeon/lit_floor.h"
#include "tests/support/fresh_game.h"

class FloorLevelTest : public ::testing::Test {
protected:
    // The hero at (x, y) with a blank form record, the level built and the
    // draws seeded.
    static void start_on_floor(int x, int y, bool lit, uint32_t seed) {
        reset_game_for_test();
        port_recorder::install();
        hero_monster = monster{};
        hero.x = static_cast<int8_t>(x);
        hero.y = static_cast<int8_t>(y);
        hero.polyform_kind = mk_human;
        make_floor_level(lit ? cell_lit : 0);
        building_level = false;
        seed_random(seed);
    }
    void TearDown() override {
        port_recorder::remove();
        forget_floor_level();
    }
    // A monster record of the test's own, the level's only monster, at (x, y).
    static void put_own_monster(monster &m, int x, int y) {
        m.x = static_cast<uint8_t>(x);
        m.y = static_cast<uint8_t>(y);
        current_level.monsters[x][y] = &m;
        current_level.fmon = &m;
    }
    // A trap record of the test's own, the level's only trap, at (x, y).
    static void put_own_trap(level_trap &t, int kind, int x, int y, bool seen) {
        t = level_trap{};
        t.kind = static_cast<uint8_t>(kind);
        t.x = static_cast<int8_t>(x);
        t.y = static_cast<int8_t>(y);
        t.seen = seen;
        current_level.traps = &t;
    }
};
