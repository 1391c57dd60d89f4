#pragma once
// The meals', hunger's and prayers' hero on the movement tests' level: a
// human Samurai in debug mode, so that a death is declined at the debug
// mode's question and a test sees it and goes on; and the room these tests
// share.

#include "core/roles.h"
#include "core/turn_cycle.h"
#include "magic/magic.h"
#include "storage/game_end.h"
#include "tests/core/movement_fixture.h"

class SamuraiLevel : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        hero_role = role_table[role_samurai];
        hero_race = race_table[race_human];
        gflags.debug_mode = true;
    }
    // The room from (10, 5) to (20, 10), lit or dark, with the hero at
    // (12, 7): no death recorded yet and nothing left over of a
    // helplessness to wake from.
    void samurai_room(bool lit) {
        reset_death_reasons();
        if (lit)
            lit_room(10, 5, 20, 10);
        else
            room(10, 5, 20, 10);
        place_hero(12, 7);
        wake_message = nullptr;
        after_helpless_action = nullptr;
    }
};

// The meals' and hunger's level: the room dark, the hero fed as a new hero
// is.
class MealLevel : public SamuraiLevel {
protected:
    void SetUp() override {
        SamuraiLevel::SetUp();
        samurai_room(false);
        reset_nutrition();
    }
};
