#pragma once
// The meals', hunger's and prayers' hero on the movement tests' level: a
// human Samurai in debug mode, so that a death is declined at the debug
// mode's question and a test sees it and goes on.

#include "core/roles.h"
#include "tests/core/movement_fixture.h"

class SamuraiLevel : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        hero_role = role_table[role_samurai];
        hero_race = race_table[race_human];
        gflags.debug_mode = true;
    }
};
