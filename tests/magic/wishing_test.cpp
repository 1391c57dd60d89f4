// Granting a wish: where the object goes when the hero cannot hold it.

#include <cstdio>
#include <string>

#include "magic/magic.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "tests/core/movement_fixture.h"

namespace {

class Wishing : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        init_object_kinds();
        lit_room(1, 1, 30, 15);
        place_hero(10, 8);
        active_port.read_line = [](const char *, char *answer, size_t size) { std::snprintf(answer, size, "%s", "dagger"); };
        // Fumbling hands let go of whatever they are given.
        hero.properties[prop_fumbling].intrinsic = from_outside;
    }
};

TEST_F(Wishing, WhatTheFumblingHeroCannotHoldDropsByWhereTheHeroIs) {
    grant_wish();
    EXPECT_TRUE(said("Oops!  The dagger drops to the floor!")) << all_lines();
    EXPECT_NE(object_of_kind_at(kind_dagger, hero.x, hero.y), nullptr);

    monster *engulfer = put_monster(mk_fog_cloud, hero.x, hero.y);
    hero.holder = engulfer;
    hero.state_bits |= state_engulfed;
    movement_lines().clear();
    grant_wish();
    EXPECT_TRUE(said("Oops!  The dagger drops out of your reach!")) << all_lines();
    hero.state_bits = 0;
    hero.holder = nullptr;
}

}  // namespace
