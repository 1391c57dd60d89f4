// Running and travel: where each run mode stops, corridor following and its
// turn limit, the travel command and the travel path search.

#include "core/commands.h"
#include "tests/core/movement_fixture.h"

namespace {

// Builds small levels by hand, moves the hero through them and checks where the movement ends. The
// run tests call run(), whose third argument is the run mode, then read the hero's position and
// the turn counter. The travel tests mostly write the travel state into hero, gflags, iflags and
// multi_turns themselves and call find_travel_step directly. This state carries over from one case
// to the next, so tests that loop over layouts call SetUp and TearDown around each case.
class Running : public MovementLevel {};

// Row 7 is open floor, so a run that nothing interrupts ends at the last column, 30. The stairs at
// (20, 6) touch the row diagonally from x 19, which is where modes 2 and 3 halt.
TEST_F(Running, EachModeStopsAtItsOwnFeatures) {
    // A room row from x 10 to 30; the hero runs east from 12. Beside the
    // path: stairs at (20, 6) and a hostile jackal at (25, 6).
    struct {
        int mode;
        int stop_x;
        const char *why;
    } cases[] = {
        {1, 30, "rushing passes stairs and a hostile monster that is not ahead"},
        {2, 19, "running stops beside the stairs"},
        {3, 19, "the control-key run stops beside the stairs"},
    };
    for (const auto &c : cases) {
        SetUp();
        room(10, 5, 30, 9);
        set(20, 6, terrain_stairs, stairs_leads_down);
        put_monster(mk_jackal, 25, 6);
        place_hero(12, 7);
        run(1, 0, c.mode);
        EXPECT_EQ(hero.x, c.stop_x) << "mode " << c.mode << ": " << c.why;
        EXPECT_EQ(multi_turns, 0);
        TearDown();
    }
}

TEST_F(Running, RushingStopsAtAHostileMonsterDirectlyAhead) {
    room(10, 5, 30, 9);
    put_monster(mk_jackal, 25, 7);
    place_hero(12, 7);
    run(1, 0, 1);
    EXPECT_EQ(hero.x, 24);
}

// At x 19 the next squares are (20, 5) on the main line and (20, 4) on the branch, touched
// diagonally. Mode 2 takes that as a fork and halts. Mode 3 keeps to its line and follows the bend
// at (30, 5) down to the dead end at (30, 9).
TEST_F(Running, RunningWithGStopsAtABranchingCorridorWhileRushingFollowsIt) {
    // A corridor east from (10, 5) with a branch north at x 20; the main
    // line bends south at its end.
    for (int x = 10; x <= 30; ++x) set(x, 5, terrain_corridor);
    set(20, 4, terrain_corridor);
    set(20, 3, terrain_corridor);
    for (int y = 6; y <= 9; ++y) set(30, y, terrain_corridor);
    place_hero(12, 5);
    run(1, 0, 2);
    EXPECT_EQ(hero.x, 19) << "two corridor squares ahead: the g run stops";

    place_hero(12, 5);
    run(1, 0, 3);
    EXPECT_EQ(hero.x, 30) << "the control-key run goes on past the branch and round the bend";
    EXPECT_EQ(hero.y, 9);
}

// hero.run_corner_count is a signed sum of the turns made. The right turn from east to south
// brings it to 2 and a left turn takes it back to 0. Another right turn would go beyond 2, so the
// run ends at the bend (20, 10).
TEST_F(Running, CorridorTurnsNeverAddUpToMoreThanARightAngle) {
    // East, then a right turn south; at the next bend the corridor turns
    // right again (west) or left (east).
    struct {
        int third_leg_dx;
        int stop_x, stop_y;
        int corner_count;
        const char *why;
    } cases[] = {
        {-1, 20, 10, 2, "a second right turn would pass a right angle: the run goes straight on and stops"},
        {1, 26, 10, 0, "a left turn brings the total back and is made"},
    };
    for (const auto &c : cases) {
        SetUp();
        for (int x = 10; x <= 20; ++x) set(x, 5, terrain_corridor);
        for (int y = 5; y <= 10; ++y) set(20, y, terrain_corridor);
        for (int i = 0; i <= 6; ++i) set(20 + i * c.third_leg_dx, 10, terrain_corridor);
        place_hero(11, 5);
        run(1, 0, 3);
        EXPECT_EQ(hero.x, c.stop_x) << c.why;
        EXPECT_EQ(hero.y, c.stop_y) << c.why;
        EXPECT_EQ(hero.run_corner_count, c.corner_count) << c.why;
        TearDown();
    }
}

TEST_F(Running, TheTravelCommandAsksForADestination) {
    place_hero(40, 10);
    travel_command();
    EXPECT_TRUE(said("Where do you want to travel to?")) << all_lines();
    EXPECT_EQ(pending_command, nullptr) << "a cancelled choice starts nothing";

    // Drops the first call's prompt, so that the emptiness check below sees only what the second
    // call prints.
    movement_lines().clear();
    iflags.travel = false;
    EXPECT_EQ(travel_command(), 0);
    EXPECT_TRUE(movement_lines().empty()) << "without the travel option the command does nothing";
}

class Travel : public MovementLevel {
protected:
    // A room from x 10 to 30, y 2 to 12, cut by a wall at x 20 with one
    // doorway at (20, 7) and one opening at (20, gap_y). The hero stands at
    // (18, 7) and travels to (23, 7).
    void lay_out(int gap_y, bool boulder_in_doorway) {
        room(10, 2, 30, 12);
        // The wall fills the whole column first and the two gaps are cut into it afterwards; in
        // the other order the wall would close them again.
        for (int y = 2; y <= 12; ++y) set(20, y, terrain_vwall);
        // With a boulder the doorway becomes plain floor, so that the boulder alone can make this
        // way cost more.
        if (boulder_in_doorway) {
            set(20, 7, terrain_room);
            put(kind_boulder, 20, 7);
        } else {
            set(20, 7, terrain_door, door_closed);
        }
        set(20, gap_y, terrain_room);
        see_everything();
        place_hero(18, 7);
        hero.travel_x = 23;
        hero.travel_y = 7;
        gflags.run_mode = 8;
        gflags.travel_in_progress = true;
        multi_turns = run_without_count;
    }
};

// A diagonal step counts as one, so the way by (20, 4) is 3 steps to the gap and 3 from it. The
// blocked doorway costs 5 + 2 = 7, which loses to 6 and beats 8. An extra cost of 1 or 3 would
// only tie with one of the detours.
TEST_F(Travel, ADoorOrBoulderCountsAsTwoExtraSteps) {
    // Through the doorway the path is 5 steps; through the opening at y 4
    // it is 6, at y 3 it is 8.
    struct {
        int gap_y;
        bool boulder;
        int dy;
        const char *why;
    } cases[] = {
        {4, false, -1, "a detour one step longer beats a closed door"},
        {3, false, 0, "a detour three steps longer loses to a closed door"},
        {4, true, -1, "a detour one step longer beats a boulder"},
        {3, true, 0, "a detour three steps longer loses to a boulder"},
    };
    for (const auto &c : cases) {
        SetUp();
        lay_out(c.gap_y, c.boulder);
        ASSERT_TRUE(find_travel_step(false)) << c.why;
        EXPECT_EQ(hero.dy, c.dy) << c.why;
        // dx is checked only on the straight way. The detour climbs three rows but crosses two
        // columns in its first three steps, so it may begin with dx 0 or dx 1 and be equally
        // short.
        if (c.dy == 0) {
            EXPECT_EQ(hero.dx, 1) << c.why;
        }
        TearDown();
    }
}

TEST_F(Travel, ADestinationNextToTheHeroIsOneStepWithoutASearch) {
    room(10, 2, 30, 12);
    place_hero(15, 7);  // nothing seen: a search would find no path
    hero.travel_x = 16;
    hero.travel_y = 8;
    iflags.travel_first_step = true;
    iflags.travel_x = 16;
    iflags.travel_y = 8;
    gflags.run_mode = 8;
    gflags.travel_in_progress = true;
    multi_turns = run_without_count;
    ASSERT_TRUE(find_travel_step(false));
    EXPECT_EQ(hero.dx, 1);
    EXPECT_EQ(hero.dy, 1);
    EXPECT_EQ(multi_turns, 0) << "the run ends with this step";
    // 255 lies outside the map and marks that no destination is remembered.
    EXPECT_EQ(iflags.travel_x, 255) << "the remembered destination is forgotten";
}

// From (12, 4) to (27, 10) takes max(15, 6) = 15 steps. The limit of 40 makes a travel that never
// ends fail at the final checks instead of hanging the test.
TEST_F(Travel, AWalkToTheDestinationEndsThere) {
    room(10, 2, 30, 12);
    see_everything();
    place_hero(12, 4);
    hero.travel_x = 27;
    hero.travel_y = 10;
    iflags.travel_first_step = true;
    gflags.run_mode = 8;
    gflags.travel_in_progress = true;
    multi_turns = run_without_count;
    for (int steps = 0; steps < 40 && multi_turns > 0; ++steps) {
        running_lookaround();
        if (multi_turns == 0) break;
        gflags.last_command_took_time = true;
        perform_move();
    }
    EXPECT_EQ(hero.x, 27);
    EXPECT_EQ(hero.y, 10);
    EXPECT_EQ(multi_turns, 0);
}

TEST_F(Travel, AnUnseenDestinationIsApproachedThroughTheNearestSquareInSight) {
    // The corridor leaves the room east along row 7 and bends north out of
    // sight; the destination lies round the bend, never seen.
    room(10, 2, 30, 12);
    set(31, 7, terrain_door, door_none);
    for (int x = 32; x <= 35; ++x) set(x, 7, terrain_corridor);
    for (int y = 3; y <= 6; ++y) set(35, y, terrain_corridor);
    for (int x = 36; x <= 40; ++x) set(x, 3, terrain_corridor);
    // Marks the room, its walls and the doorway at (31, 7) as seen, but nothing of the corridor
    // from x 32 on, so the exact search knows no way to (40, 3).
    for (int x = 9; x <= 31; ++x)
        for (int y = 1; y <= 13; ++y) level_cell(x, y).seen_from = 0xFF;
    place_hero(12, 7);
    ASSERT_TRUE(is_could_see(35, 7));
    ASSERT_FALSE(is_could_see(38, 3));
    hero.travel_x = 40;
    hero.travel_y = 3;
    gflags.run_mode = 8;
    gflags.travel_in_progress = true;
    multi_turns = run_without_count;
    EXPECT_FALSE(find_travel_step(false)) << "no known path reaches the destination";
    ASSERT_TRUE(find_travel_step(true));
    EXPECT_EQ(hero.dx, 1) << "towards the corridor's end in sight";
}

// Column 0 counts as off the map just like -1, and 127 is the largest value an int8_t holds. The
// exact search and the guess must both refuse and leave dx at 0.
TEST_F(Travel, ADestinationOffTheMapEndsTheTravel) {
    room(10, 2, 30, 12);
    see_everything();
    place_hero(15, 7);
    gflags.run_mode = 8;
    gflags.travel_in_progress = true;
    for (int bad_x : {-1, 0, 80, 127}) {
        hero.travel_x = static_cast<int8_t>(bad_x);
        hero.travel_y = 7;
        multi_turns = run_without_count;
        for (bool guess : {false, true}) {
            EXPECT_FALSE(find_travel_step(guess)) << bad_x;
            EXPECT_EQ(hero.dx, 0);
            EXPECT_EQ(multi_turns, 0);
        }
    }
}

// The result is the text of keys that would give the same command: h is west, l east and n
// southeast, and a capital letter rushes.
TEST_F(Travel, ClicksBecomeCommands) {
    room(10, 2, 30, 12);
    set(14, 6, terrain_door, door_closed);
    set(15, 6, terrain_vwall);
    place_hero(15, 7);
    EXPECT_STREQ(click_to_command(25, 7, 1), "\x90") << "a distant click travels";
    EXPECT_EQ(hero.travel_x, 25);
    EXPECT_EQ(iflags.travel_x, 255) << "only the travel command remembers a destination";
    EXPECT_STREQ(click_to_command(15, 7, 1), ".") << "a click on a bare square rests";
    EXPECT_STREQ(click_to_command(16, 7, 1), "l");
    EXPECT_STREQ(click_to_command(16, 7, 2), "L") << "the other button rushes";
    EXPECT_STREQ(click_to_command(15, 6, 1), "s") << "a click on the wall beside searches";
    set(15, 6, terrain_room);
    set(14, 7, terrain_door, door_closed);
    EXPECT_STREQ(click_to_command(14, 7, 1), "oh") << "a closed door beside is opened";
    iflags.travel = false;
    // The offset (10, 1) is much nearer to due east than to a diagonal, which gives l; (5, 5) on
    // the next line is exactly diagonal, which gives n.
    EXPECT_STREQ(click_to_command(25, 8, 1), "l") << "without travel a click picks the nearest direction";
    EXPECT_STREQ(click_to_command(20, 12, 1), "n");
}

}  // namespace
