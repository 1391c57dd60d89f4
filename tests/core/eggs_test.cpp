// Eggs on the timer queue: the hatching time, the young seen hatching on
// the floor, and the egg of a genocided kind whose timer runs out for
// nothing.

#include <string>

#include "core/timers.h"
#include "tests/core/movement_fixture.h"

namespace {

class Eggs : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        reset_global_timers();
        reset_kind_vitals();
        lit_room(10, 5, 30, 12);
        place_hero(12, 7);
    }
    void TearDown() override {
        reset_global_timers();
        reset_kind_vitals();
        for (monster *m = fmon; m; m = m->next) monsters.push_back(m);
        MovementLevel::TearDown();
    }
    object *egg_of(int kind, int x, int y) {
        object *egg = put(kind_egg, x, y);
        drop_object_timers(egg);
        egg->corpse_kind = kind;
        return egg;
    }
};

TEST_F(Eggs, AHatchingTimeIsBetween151And200TurnsWhenOneComesUp) {
    object *egg = egg_of(mk_newt, 15, 8);
    int timed = 0;
    for (int i = 0; i < 40; ++i) {
        schedule_egg_hatch(egg);
        int64_t due = cancel_timer(timer_hatch_egg, egg);
        if (!due) continue;
        ++timed;
        EXPECT_GE(due - world_clock, 151);
        EXPECT_LE(due - world_clock, 200);
    }
    EXPECT_GT(timed, 30);
}

TEST_F(Eggs, AnEggSeenOnTheFloorHatchesAndIsGone) {
    object *egg = egg_of(mk_newt, 15, 8);
    start_timer(3, timer_kind_object, timer_hatch_egg, egg);
    world_clock += 3;
    fire_due_timers();
    EXPECT_TRUE(said("You see a newt hatch.")) << all_lines();
    ASSERT_NE(fmon, nullptr);
    EXPECT_EQ(fmon->kind, kind_of(mk_newt));
    EXPECT_EQ(object_piles[15][8], nullptr);
}

TEST_F(Eggs, AnEggOfAGenocidedKindNeverHatches) {
    object *egg = egg_of(mk_newt, 15, 8);
    kind_vitals[mk_newt].flags |= vital_genocided;
    start_timer(3, timer_kind_object, timer_hatch_egg, egg);
    world_clock += 3;
    fire_due_timers();
    EXPECT_EQ(fmon, nullptr);
    EXPECT_EQ(object_piles[15][8], egg);
    EXPECT_EQ(egg->timer_count, 0);
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
}

}  // namespace
