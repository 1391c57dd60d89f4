// Burying and rot: rocks merge into open ground but stay under ice, wooden
// things rot on their timer and leave their contents buried, potions rot
// only under ice, digging up cancels the rot, and a wielded corpse rots out
// of the hand.

#include <gtest/gtest.h>

#include "core/timers.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "objects/inventory.h"
#include "tests/objects/object_fixture.h"

namespace {

// Lays a level of open room floor with an empty timer queue, so what a test finds in
// buried_objects and timer_queue comes from its own steps. The burying tests drop objects on one
// shared square, call bury_objects_at or unbury_objects_at, and compare the floor pile, the buried
// list and the rot timers. Time stands still until a test sets world_clock and calls
// fire_due_timers.
class Burying : public ObjectTest {
protected:
    static constexpr int x = 30, y = 8;
    void SetUp() override {
        ObjectTest::SetUp();
        clear_level_state();
        for (int i = 1; i < map_columns; ++i)
            for (int j = 0; j < map_rows; ++j) level_cell(i, j).terrain = terrain_room;
        reset_global_timers();
        gflags.verbose = true;
    }
    void TearDown() override {
        // Timer entries point at objects through their argument, so the queue is emptied before
        // the base fixture and the level state go.
        reset_global_timers();
        ObjectTest::TearDown();
        clear_level_state();
    }
    object *on_floor(int kind) {
        object *o = plain(kind);
        place_object(o, x, y);
        return o;
    }
    static int buried_count() {
        int n = 0;
        for (object *o = buried_objects; o; o = o->next) ++n;
        return n;
    }
    // The turn the object's rot timer is due, 0 when it has none.
    static int64_t rot_due(object *o) {
        // Both object and function must match, so another kind of timer on the same object is not
        // taken for rot. The result is an absolute turn, to be compared with world_clock.
        for (timer_entry *t = timer_queue; t; t = t->next)
            if (t->argument == o && t->function == timer_rot_organic) return t->due;
        return 0;
    }
};

TEST_F(Burying, RocksMergeIntoOpenGroundButStayUnderIce) {
    on_floor(kind_rock);
    object *dagger = on_floor(kind_dagger);
    bury_objects_at(x, y);
    EXPECT_EQ(object_piles[x][y], nullptr);
    EXPECT_EQ(buried_objects, dagger);
    EXPECT_EQ(buried_count(), 1);

    level_cell(x, y).terrain = terrain_ice;
    object *rock = on_floor(kind_rock);
    bury_objects_at(x, y);
    // The dagger from the first burial plus this rock; the earlier rock left nothing in the list.
    EXPECT_EQ(buried_count(), 2);
    EXPECT_EQ(rock->location, loc_buried);
}

TEST_F(Burying, AWoodenChestRotsInTimeAndItsContentsStayBuried) {
    object *chest = on_floor(kind_chest);
    object *dagger = plain(kind_dagger);
    add_to_container(chest, dagger);
    object *club = plain(kind_club);
    add_to_container(chest, club);
    bury_objects_at(x, y);
    int64_t due = rot_due(chest);
    // The delay is 251 to 500 turns: buried on turn 1, the chest would be due between turns 252
    // and 501.
    EXPECT_GE(due, world_clock + 251);
    EXPECT_LE(due, world_clock + 500);
    EXPECT_EQ(rot_due(dagger), 0) << "contents have no timer of their own yet";

    // One turn early nothing may happen; on the due turn itself the timer must fire.
    world_clock = due - 1;
    fire_due_timers();
    EXPECT_EQ(chest->location, loc_buried);
    world_clock = due;
    fire_due_timers();
    // The chest is gone; its contents lie buried where it was.
    EXPECT_EQ(buried_count(), 2);
    for (object *o = buried_objects; o; o = o->next) {
        EXPECT_TRUE(o == dagger || o == club);
        EXPECT_EQ(o->x, x);
        EXPECT_EQ(o->y, y);
    }
    EXPECT_EQ(rot_due(dagger), 0) << "iron does not rot";
    // The clock now stands at the chest's due turn, so the club's wait starts when the chest rots,
    // not at the first burial.
    EXPECT_GE(rot_due(club), world_clock + 251) << "the wooden club rots on its own";
}

TEST_F(Burying, APotionRotsOnlyUnderIce) {
    object *potion = on_floor(kind_potion_water);
    bury_objects_at(x, y);
    EXPECT_EQ(rot_due(potion), 0);
    // The potion has to lie on the floor again for the second burial to pick it up.
    unbury_objects_at(x, y);

    level_cell(x, y).terrain = terrain_ice;
    bury_objects_at(x, y);
    int64_t due = rot_due(potion);
    EXPECT_GE(due, world_clock + 1);
    EXPECT_LE(due, world_clock + 250);
}

TEST_F(Burying, DiggingUpCancelsTheRot) {
    object *club = on_floor(kind_club);
    bury_objects_at(x, y);
    // Without a running timer here, the checks for a cancelled one would prove nothing.
    ASSERT_NE(rot_due(club), 0);
    unbury_objects_at(x, y);
    EXPECT_EQ(object_piles[x][y], club);
    EXPECT_EQ(club->timer_count, 0);
    EXPECT_EQ(timer_queue, nullptr);
    EXPECT_EQ(buried_objects, nullptr);
}

TEST_F(Burying, AWieldedCorpseRotsOutOfTheHand) {
    object *corpse = plain(kind_corpse);
    corpse->corpse_kind = mk_newt;
    corpse = addinv(corpse);
    set_primary_weapon(corpse);
    rot_corpse(corpse, world_clock);
    EXPECT_EQ(worn_weapon, nullptr);
    EXPECT_EQ(invent, nullptr);
    ASSERT_FALSE(shown_lines().empty());
    EXPECT_EQ(shown_lines().back(), "Your wielded newt corpse rots away!");
}

}  // namespace
