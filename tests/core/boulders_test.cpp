// Boulders: pushing, what stops a push, traps beyond, and a rock-eating
// form chewing its way through.

#include "tests/core/movement_fixture.h"

namespace {

class Boulders : public MovementLevel {
protected:
    // A room from x 10 to 30 on rows 5 to 9; the hero at (12, 7).
    void SetUp() override {
        // The base class has to set up the level before a room can be put on it. The tests place
        // their first boulder at (13, 7), so a step east is a push.
        MovementLevel::SetUp();
        room(10, 5, 30, 9);
        place_hero(12, 7);
    }
};

TEST_F(Boulders, TwoBouldersInARowDoNotMove) {
    put(kind_boulder, 13, 7);
    put(kind_boulder, 14, 7);
    carry(kind_heavy_iron_ball);  // a full pack: no squeezing past
    step(1, 0);
    EXPECT_TRUE(said("You try to move the boulder, but in vain.")) << all_lines();
    EXPECT_EQ(hero.x, 12);
    // A push that fails this way is not charged as a turn.
    EXPECT_FALSE(gflags.last_command_took_time);
    EXPECT_NE(boulder_at(13, 7), nullptr);
    EXPECT_NE(boulder_at(14, 7), nullptr);
}

TEST_F(Boulders, AnUnladenHeroSqueezesPastABoulderThatWillNotMove) {
    put(kind_boulder, 13, 7);
    put(kind_boulder, 14, 7);
    // The boulders stand as in the test above, but with nothing heavy in the pack the hero ends up
    // on the boulder's square instead of staying at x 12.
    step(1, 0);
    EXPECT_TRUE(said("You try to move the boulder, but in vain.")) << all_lines();
    EXPECT_TRUE(said("However, you can squeeze yourself into a small opening.")) << all_lines();
    EXPECT_EQ(hero.x, 13);
}

TEST_F(Boulders, TheEffortMessageComesOnlyWithTheFirstOfConsecutivePushes) {
    put(kind_boulder, 13, 7);
    step(1, 0);
    EXPECT_EQ(hero.x, 13);
    EXPECT_NE(boulder_at(14, 7), nullptr);
    // The clock is moved by hand between the steps. Pushes on neighbouring turns count as one
    // effort, so without this the turns would not follow one another as they do in play.
    ++turn_count;
    step(1, 0);
    ++turn_count;
    step(1, 0);
    // Three pushes take the hero from 12 to 15 and the boulder from 13 to 16, always one square
    // ahead of him.
    EXPECT_EQ(hero.x, 15);
    EXPECT_NE(boulder_at(16, 7), nullptr);
    EXPECT_EQ(times_said("With great effort you move the boulder."), 1) << all_lines();

    // A gap of more than one turn ends the run of pushes, so the message comes a second time.
    turn_count += 3;
    step(1, 0);
    EXPECT_EQ(times_said("With great effort you move the boulder."), 2) << "after a pause the effort is felt again";
}

TEST_F(Boulders, ABoulderPlugsAHoleAndTheNextPushMeetsNoTrap) {
    put(kind_boulder, 13, 7);
    put_trap(trap_hole, 14, 7);
    step(1, 0);
    EXPECT_TRUE(said("The boulder falls into and plugs a hole in the floor!")) << all_lines();
    // Boulder and hole use each other up, and the hero still moves on to x 13, where the boulder
    // stood.
    EXPECT_EQ(trap_at_spot(14, 7), nullptr);
    EXPECT_EQ(boulder_at(14, 7), nullptr) << "the boulder is gone into the hole";
    EXPECT_EQ(hero.x, 13);

    // A new boulder is put on the very square where the hole was. It can only end up at x 15 if
    // nothing of the trap is left.
    put(kind_boulder, 14, 7);
    movement_lines().clear();
    step(1, 0);
    EXPECT_EQ(hero.x, 14);
    EXPECT_NE(boulder_at(15, 7), nullptr) << "the plugged square is plain floor";
}

TEST_F(Boulders, AMonsterBeyondStopsThePush) {
    put(kind_boulder, 13, 7);
    put_monster(mk_jackal, 14, 7);
    // The load keeps the hero from squeezing past, which would move him to x 13 and hide that the
    // push was stopped.
    carry(kind_heavy_iron_ball);
    step(1, 0);
    EXPECT_TRUE(said("You hear a monster behind the boulder.")) << "the boulder hides it; " << all_lines();
    EXPECT_EQ(hero.x, 12);
    movement_lines().clear();
    // The monster is the same, but the hero can now sense it through the boulder, so the lines
    // name it instead of reporting a noise.
    hero.properties[prop_telepathy].extrinsic = worn_bit_helmet;  // now sensed
    step(1, 0);
    EXPECT_TRUE(said("There's a jackal on the other side.")) << all_lines();
    EXPECT_TRUE(said("Perhaps that's why you cannot move it.")) << all_lines();
    EXPECT_EQ(hero.x, 12);
}

TEST_F(Boulders, ARiderRisesFromItsCorpseBeyondTheBoulderAndThePushStops) {
    put(kind_boulder, 13, 7);
    object *corpse = put(kind_corpse, 14, 7);
    // The corpse's kind makes this a rider's corpse, which rises when the push comes near it.
    corpse->corpse_kind = mk_death;
    step(1, 0);
    EXPECT_TRUE(said("You sense movement on the other side.")) << all_lines();
    // The hero carries no heavy load here, so he could have squeezed past a boulder that was
    // merely stuck.
    EXPECT_EQ(hero.x, 12) << "the push is refused, not squeezed past";
    EXPECT_NE(boulder_at(13, 7), nullptr);
    monster *rider = monster_at(14, 7);
    ASSERT_NE(rider, nullptr);
    // The rider was made by the game and not by put_monster, so the fixture does not know of it
    // until it is added. This has to follow the null check.
    monsters.push_back(rider);  // the fixture frees it with its own
    EXPECT_EQ(monsndx(rider->kind), mk_death);
}

TEST_F(Boulders, NoLeverageWhileLevitating) {
    put(kind_boulder, 13, 7);
    hero.properties[prop_levitation].intrinsic = from_outside;
    step(1, 0);
    EXPECT_TRUE(said("You don't have enough leverage to push the boulder.")) << all_lines();
    // Unladen as he is, the levitating hero does not squeeze past either.
    EXPECT_EQ(hero.x, 12);
}

TEST_F(Boulders, RunningStopsAtABoulderButTravelConsidersIt) {
    put(kind_boulder, 13, 7);
    // can_step_to only answers whether the step could be made, and its last argument says who
    // asks. The run mode stops a step_test at the boulder, while step_travel_test still counts the
    // square as passable.
    gflags.run_mode = 2;
    EXPECT_FALSE(can_step_to(12, 7, 1, 0, step_test));
    gflags.run_mode = 8;
    EXPECT_FALSE(can_step_to(12, 7, 1, 0, step_test)) << "a travel run stops at a boulder like any run";
    EXPECT_TRUE(can_step_to(12, 7, 1, 0, step_travel_test));
    EXPECT_TRUE(can_step_to(13, 7, 1, 0, step_travel_test)) << "from the boulder's square onto open floor";
    // With a second boulder the step from x 13 leads from one boulder's square to another's, which
    // planning refuses until the pick-axe is carried.
    put(kind_boulder, 14, 7);
    EXPECT_FALSE(can_step_to(13, 7, 1, 0, step_travel_test)) << "boulder to boulder needs a digging tool";
    carry(kind_pick_axe);
    EXPECT_TRUE(can_step_to(13, 7, 1, 0, step_travel_test));
}

TEST_F(Boulders, ALevelTeleporterThatCannotSendTheBoulderAwayLetsItRollOn) {
    // The level teleporter's destination here is the current depth.
    ASSERT_EQ(random_teleport_depth(), level_depth(hero.level));
    // The check above comes first because with any other destination the boulder would leave the
    // level, and the lines below would test a different case.
    put(kind_boulder, 13, 7);
    put_trap(trap_level_teleport, 14, 7);
    step(1, 0);
    EXPECT_EQ(hero.x, 13) << all_lines();
    EXPECT_NE(boulder_at(14, 7), nullptr) << "the boulder stays on the level, on the trap";
    // The trap becomes known although the boulder stayed where it was.
    EXPECT_TRUE(trap_at_spot(14, 7)->seen);
}

class Chewing : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        // The form is recorded twice, as the number of its kind and as the data of that kind in
        // hero_monster, and both have to name the same monster.
        hero.polyform_kind = mk_rock_mole;
        hero_monster.kind = kind_of(mk_rock_mole);
        // The corridor ends under the hero at x 12, so the square to the east is still solid rock.
        for (int x = 10; x <= 12; ++x) set(x, 7, terrain_corridor);
        place_hero(12, 7);
    }
    // Turns until the hero has moved onto the square east.
    int turns_to_get_through() {
        // Returns the number of the turn on which the hero stands at x 13, or 0 if ten turns were
        // not enough, so a hero who never gets through fails the comparison instead of looping for
        // ever. The clock is moved by hand after each step.
        for (int turn = 1; turn <= 10; ++turn) {
            step(1, 0);
            ++turn_count;
            if (hero.x == 13) return turn;
        }
        return 0;
    }
};

TEST_F(Chewing, SolidRockTakesFourTurnsAndADoorThree) {
    EXPECT_EQ(turns_to_get_through(), 4) << all_lines();
    EXPECT_TRUE(said("You start chewing a hole in the rock.")) << all_lines();
    EXPECT_TRUE(said("You continue chewing on the rock.")) << all_lines();
    EXPECT_TRUE(said("You chew a passage through the rock.")) << all_lines();
    EXPECT_EQ(level_cell(13, 7).terrain, terrain_corridor);
    // Four turns of chewing on one square count once against the food conduct.
    EXPECT_EQ(hero.conduct[conduct_food], 1);

    // The door needs a fresh level: the hero now stands at x 13, and the rock there has become a
    // corridor. TearDown comes first so that SetUp does not build over the old level.
    TearDown();
    SetUp();
    set(13, 7, terrain_door, door_closed);
    EXPECT_EQ(turns_to_get_through(), 3) << all_lines();
    EXPECT_TRUE(said("You chew through the door.")) << all_lines();
    EXPECT_EQ(level_cell(13, 7).flags & door_state_mask, door_broken);
}

TEST_F(Chewing, ASecretDoorIsRockToTheTeethAndABoulderOnTheFloorADoorsWork) {
    // The turns follow from what fills the square. A secret door and a boulder lodged in rock take
    // four like solid rock, and a boulder on open floor takes three like a door.
    struct {
        const char *name;
        int terrain;
        bool boulder;
        int turns;
        const char *start;
        const char *done;
    } cases[] = {
        {"secret door", terrain_sdoor, false, 4, "You start chewing a hole in the rock.", "You chew through the secret door."},
        {"boulder on a corridor", terrain_corridor, true, 3, "You start chewing on a boulder.", "You eat the boulder."},
        {"boulder lodged in rock", terrain_stone, true, 4, "You start chewing on a boulder.", "You eat the boulder."},
    };
    for (const auto &c : cases) {
        SetUp();
        set(13, 7, c.terrain, c.terrain == terrain_sdoor ? door_closed : 0);
        // The boulder is added after the terrain, so the same call gives one lying on a corridor
        // or one stuck in rock.
        if (c.boulder) put(kind_boulder, 13, 7);
        int turns = 0;
        // The loop waits for the closing message and not for the hero to move, so it counts turns
        // of chewing whether or not he has stepped forward. If the message never comes, turns ends
        // at 10, which matches no case.
        for (int turn = 1; turn <= 10 && !said(c.done); ++turn) {
            step(1, 0);
            ++turn_count;
            turns = turn;
        }
        EXPECT_EQ(turns, c.turns) << c.name << ": " << all_lines();
        EXPECT_TRUE(said(c.start)) << c.name << ": " << all_lines();
        TearDown();
    }
}

TEST_F(Chewing, UndiggableStoneHurtsTheTeeth) {
    // The square is already solid rock, and the flag alone makes it too hard. The message comes on
    // the first step, with no chewing begun.
    level_cell(13, 7).flags = wall_nondiggable;
    step(1, 0);
    EXPECT_TRUE(said("You hurt your teeth on the hard stone.")) << all_lines();
    EXPECT_EQ(hero.x, 12);
}

}  // namespace
