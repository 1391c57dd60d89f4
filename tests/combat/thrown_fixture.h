#pragma once
// A lit room for the throwing, breaking and hurtling tests: the hero a plain
// human archeologist standing in it, luck 0, no volley in progress.

#include "combat/combat.h"
#include "core/roles.h"
#include "tests/core/movement_fixture.h"

class ThrownLevel : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        hero_role = role_table[role_archeologist];
        hero_race = race_table[race_human];
        lit_room(10, 3, 60, 15);
        place_hero(20, 9);
        hero.luck = 0;
    }
    // A free, plain object of the kind (neither blessed nor cursed).
    object *make(int kind, int quantity = 1) {
        object *o = make_object(kind, false, false);
        o->quantity = quantity;
        o->blessed = o->cursed = false;
        o->weight = static_cast<uint32_t>(object_weight(o));
        return o;
    }
    void TearDown() override {
        volley_state = volley_record{};
        MovementLevel::TearDown();
    }
};
