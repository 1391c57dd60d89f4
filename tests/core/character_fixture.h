#pragma once
// A fixture for the character tests: a fresh hero of a chosen role and race,
// a fixed seed, an empty inventory, and the messages the game shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "tests/support/fresh_game.h"

namespace character_test {

inline std::vector<std::string> &shown() {
    static std::vector<std::string> lines;
    return lines;
}
inline void record_line(int, int, const char *text) { shown().push_back(text); }

// Frees every object of the inventory chain.
inline void empty_inventory() {
    while (object *o = invent) {
        invent = o->next;
        o->next = nullptr;
        o->location = loc_free;
        dealloc_obj(o);
    }
    reset_inventory_state();
}

class HeroCharacter : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_for_test();
        empty_inventory();
        hero_monster = monster{};
        gflags = game_flags{};
        gflags.verbose = true;
        gflags.pantheon = -1;
        gflags.initial_role = gflags.initial_race = gflags.initial_gender = gflags.initial_alignment = -1;
        turn_count = world_clock = 1;
        multi_turns = 0;
        seed_random(1234);
        shown().clear();
        active_port = window_port{};
        active_port.write_text = record_line;
        iflags.windows_ready = true;
        become(role_wizard, race_human);
    }
    void TearDown() override {
        empty_inventory();
        iflags.windows_ready = false;
        active_port = window_port{};
    }

    // The hero's rows become those of the role and race, in the own form,
    // with 16 in every attribute.
    static void become(int role, int race) {
        hero_role = role_table[role];
        hero_race = race_table[race];
        hero.own_kind = hero.polyform_kind = hero_role.monster_kind;
        for (int a = 0; a < attribute_count; ++a)
            hero.attributes.attr_current[a] = hero.attributes.attr_max[a] = 16;
    }

    static const std::string &last_line() {
        static const std::string none;
        return shown().empty() ? none : shown().back();
    }
};

}  // namespace character_test
