// Arriving on a square: special rooms greeting the hero once, the rooms of
// shared squares, a hidden monster surprised, a fall onto a sink, and the
// checks of the pick-up command.

#include "core/commands.h"
#include "tests/core/movement_fixture.h"

namespace {

class Arrival : public MovementLevel {
protected:
    // A special room from x 20 to 25 on rows 5 to 9 with a doorway on its
    // west wall at (19, 7) and a corridor leading to it.
    room_info *special_room(int kind) {
        // The room's floor starts at x 20, which puts its west wall, and so the doorway, at x 19.
        // From the hero's place at (18, 7) the first step east reaches the doorway and the second
        // the floor.
        room_info *r = room(20, 5, 25, 9, kind);
        set(19, 7, terrain_door, door_none);
        for (int x = 15; x <= 18; ++x) set(x, 7, terrain_corridor);
        place_hero(18, 7);
        return r;
    }
};

TEST_F(Arrival, AThroneRoomGreetsOnlyTheFirstTime) {
    room_info *r = special_room(room_throne);
    // The room was built by hand, so the level's flag has to be set by hand as well; otherwise the
    // check that entering clears it would prove nothing.
    current_level.level_flags.special_rooms |= level_has_throne_room;
    step(1, 0);  // the doorway belongs to the room's edge
    step(1, 0);
    // The lines are counted after both steps, so the test does not fix which of the two brings the
    // greeting.
    EXPECT_EQ(times_said("You enter an opulent throne room!"), 1) << all_lines();
    // The change of kind is what keeps later visits silent: the room is no longer a throne room
    // when the hero returns.
    EXPECT_EQ(r->kind, room_ordinary);
    EXPECT_FALSE(current_level.level_flags.special_rooms & level_has_throne_room)
        << "no throne room is left on the level";

    // Two steps west lead from x 20 past the doorway to the corridor at x 18, so the next two are
    // a full new arrival. The lines are not cleared, and the count therefore has to stay at 1.
    step(-1, 0);
    step(-1, 0);
    step(1, 0);
    step(1, 0);
    EXPECT_EQ(times_said("You enter an opulent throne room!"), 1) << "entering again says nothing";
}

TEST_F(Arrival, TheOraclesRoomGreetsOnlyWhileTheOracleIsInside) {
    for (bool oracle_home : {true, false}) {
        // Each pass builds and clears its own level. The framework has already called SetUp once
        // and calls TearDown once more at the end, so the fixture has to bear both being repeated.
        SetUp();
        room_info *r = special_room(room_oracle);
        if (oracle_home) put_monster(mk_oracle, 23, 7)->peaceful = true;
        step(1, 0);
        step(1, 0);
        bool greeted = false;
        // Only the tail of the greeting is looked for, because the words before the comma are not
        // this test's concern.
        for (const std::string &l : movement_lines())
            greeted |= l.find(", welcome to Delphi!") != std::string::npos;
        EXPECT_EQ(greeted, oracle_home) << all_lines();
        EXPECT_EQ(r->kind, room_ordinary) << "the room becomes ordinary either way";
        TearDown();
    }
}

TEST_F(Arrival, ASharedWallBelongsToBothRooms) {
    // The west room ends at x 14 and the east room starts at x 16, so both use column 15 as their
    // wall. Building the second room is what turns that wall into a shared one.
    room_info *west = room(10, 5, 14, 9, room_ordinary);
    room_info *east = room(16, 5, 20, 9, room_throne);
    ASSERT_EQ(level_cell(15, 7).room & room_number_mask, shared_room);
    // The result holds one character per room, the room's index plus room_number_offset. A kind of
    // 0 asks for rooms of every kind. The two are searched for, not compared in place, so their
    // order is left open.
    std::string both = rooms_at_square(15, 7, 0);
    EXPECT_EQ(both.size(), 2u);
    EXPECT_NE(both.find(static_cast<char>(room_index(west) + room_number_offset)), std::string::npos);
    EXPECT_NE(both.find(static_cast<char>(room_index(east) + room_number_offset)), std::string::npos);
    std::string thrones = rooms_at_square(15, 7, room_throne);
    // The length is asserted first because the next line reads character 0.
    ASSERT_EQ(thrones.size(), 1u);
    EXPECT_EQ(thrones[0], static_cast<char>(room_index(east) + room_number_offset));
    EXPECT_STREQ(rooms_at_square(3, 3, 0), "") << "rock belongs to no room";
}

TEST_F(Arrival, APeacefulHiddenMonsterTurnsHostileWhenSurprised) {
    room(10, 5, 20, 9);
    place_hero(12, 7);
    monster *m = put_monster(mk_jackal, 13, 7);
    // Both flags are needed: hidden lets the hero walk into the square unawares, and peaceful
    // gives the surprise something to change.
    m->peaceful = true;
    m->hidden = true;
    step(1, 0);
    EXPECT_EQ(hero.x, 13) << "an unnoticed hidden monster does not stop the step";
    EXPECT_TRUE(said("You surprise a jackal!")) << all_lines();
    EXPECT_FALSE(m->peaceful);
    EXPECT_FALSE(m->hidden);
}

TEST_F(Arrival, ASinkBringsDownOnlyLevitationFromWornThings) {
    room(10, 5, 20, 9);
    set(13, 7, terrain_sink);
    place_hero(13, 7);
    object *ring = carry(kind_ring_levitation);
    Setworn(ring, worn_bit_left_ring);
    // Without this check a ring that never took effect would make the later "not levitating" check
    // pass for the wrong reason.
    ASSERT_TRUE(hero_levitating());
    sink_fall();
    EXPECT_TRUE(said("You crash to the floor!")) << all_lines();
    EXPECT_EQ(ring->worn_mask, 0u) << "the ring comes off";
    EXPECT_FALSE(hero_levitating());
    EXPECT_LT(hero.hp, hero.hp_max);

    movement_lines().clear();
    // The crash above cost hit points. They are filled up again so that the last check can show
    // that a wobble costs none.
    hero.hp = hero.hp_max;
    // Now the levitation has no worn item behind it, so the sink finds nothing to take off and the
    // hero stays in the air.
    hero.properties[prop_levitation].intrinsic = from_outside;
    sink_fall();
    EXPECT_TRUE(said("You wobble unsteadily for a moment.")) << all_lines();
    EXPECT_TRUE(hero_levitating()) << "levitation from outside stays";
    EXPECT_EQ(hero.hp, hero.hp_max);
}

class PickUp : public MovementLevel {
protected:
    // Every test starts at (12, 7) on the room's floor. last_count is a global, so it is set back
    // to 0 lest a count from an earlier test remain.
    void SetUp() override {
        MovementLevel::SetUp();
        room(10, 5, 20, 9);
        place_hero(12, 7);
        last_count = 0;
    }
};

TEST_F(PickUp, ABareSquareHasNothingToPickUp) {
    // A result of 0 means that the command took no time.
    EXPECT_EQ(pick_up_command(), 0);
    EXPECT_TRUE(said("There is nothing here to pick up.")) << all_lines();
}

TEST_F(PickUp, TheEdgeOfASeenPitIsOutOfReachButItsBottomIsNot) {
    put(kind_pick_axe, 12, 7);
    // The hero stands on the pit's square but trap_turns has not been set, so he counts as being
    // at its edge.
    put_trap(trap_pit, 12, 7);
    EXPECT_EQ(pick_up_command(), 0);
    EXPECT_TRUE(said("You cannot reach the bottom of the pit.")) << all_lines();

    movement_lines().clear();
    // The turns left and the kind of hold together put the hero down in the pit, where the same
    // pick-axe is within reach.
    hero.trap_turns = 3;
    hero.trap_type = hold_pit;
    pick_up_command();
    EXPECT_FALSE(said("You cannot reach the bottom of the pit.")) << all_lines();
    EXPECT_NE(carried_object_of_kind(kind_pick_axe), nullptr) << "inside the pit the pick-up goes ahead";
}

TEST_F(PickUp, WaterAndLavaRefuseWithoutTime) {
    // Terrain and flying together choose the line, so all four pairs are listed.
    struct {
        int terrain;
        bool flying;
        const char *line;
    } cases[] = {
        {terrain_pool, false, "You can't even see the bottom, let alone pick up something."},
        {terrain_pool, true, "You cannot dive into the water to pick things up."},
        {terrain_lava, false, "You would burn to a crisp trying to pick things up."},
        {terrain_lava, true, "You can't reach the bottom to pick things up."},
    };
    for (const auto &c : cases) {
        // SetUp puts the hero on plain floor first, and the terrain is changed under him
        // afterwards. Nothing he would suffer on entering water or lava gets in the way.
        SetUp();
        set(12, 7, c.terrain);
        // Something must lie here, or the refusal could be the one for a bare square.
        put(kind_pick_axe, 12, 7);
        if (c.flying) hero.properties[prop_flying].intrinsic = from_outside;
        EXPECT_EQ(pick_up_command(), 0);
        EXPECT_TRUE(said(c.line)) << all_lines();
        TearDown();
    }
}

}  // namespace
