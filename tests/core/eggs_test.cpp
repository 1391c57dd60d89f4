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

// An egg hatching in the pack: the hero's own young are tamed and call for
// their parent, a dragon's young is tamed by being carried, and the young
// of a hatching the hero was not there for are wild.
TEST_F(Eggs, ACarriedEggsYoungAreTamedByWhoseTheyAre) {
    struct {
        const char *name;
        int kind;
        bool laid_by_hero, late;
        int tameness;  // 0 wild
        const char *line;
    } cases[] = {
        {"the heroine's own egg", mk_newt, true, false, 20, "Its cries sound like \"mommy.\""},
        {"a dragon's egg", mk_red_dragon, false, false, -1, "Gleep!"},
        {"the heroine's own egg hatching late", mk_newt, true, true, 0, "from your pack!"},
    };
    gflags.female = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        object *egg = carry(kind_egg);
        drop_object_timers(egg);
        egg->corpse_kind = c.kind;
        egg->enchantment = c.laid_by_hero ? 1 : 0;
        start_timer(3, timer_kind_object, timer_hatch_egg, egg);
        world_clock += c.late ? 10 : 3;
        fire_due_timers();
        ASSERT_NE(fmon, nullptr);
        monster *young = fmon;
        EXPECT_EQ(young->kind, kind_of(little_kind(c.kind)));
        if (c.tameness < 0) {
            EXPECT_GT(young->tameness, 0);
        } else {
            EXPECT_EQ(young->tameness, c.tameness);
        }
        EXPECT_NE(all_lines().find(c.line), std::string::npos) << all_lines();
        EXPECT_EQ(carried_object_of_kind(kind_egg), nullptr) << "the egg is used up";
        monsters.push_back(young);
        fmon = young->next;
        young->next = nullptr;
        remove_monster_at(young->x, young->y);
    }
}

}  // namespace
