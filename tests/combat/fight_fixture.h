#pragma once
// A fight on the movement tests' hand-built level: a human Valkyrie in debug
// mode in a lit room (10,5 to 20,10) at 12,7, not a were-creature, answering
// "n" to every question, with no death recorded yet.

#include "combat/combat.h"
#include "core/roles.h"
#include "storage/game_end.h"
#include "tests/core/movement_fixture.h"

class FightLevel : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        hero_role = role_table[role_valkyrie];
        hero_race = race_table[race_human];
        hero.lycanthropy_kind = -1;
        gflags.debug_mode = true;
        active_port.query_answer_key = [](const char *, const char *, int) { return static_cast<int>('n'); };
        reset_death_reasons();
        lit_room(10, 5, 20, 10);
        place_hero(12, 7);
    }
};
