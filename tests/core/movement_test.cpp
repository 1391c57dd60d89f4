// The hero's step: monsters in the way, attacking thin air, tight diagonal
// spots, doorways during counted walks and runs, and seen traps.

#include "core/encumbrance.h"
#include "tests/core/movement_fixture.h"

namespace {

class Step : public MovementLevel {};

TEST_F(Step, TheMPrefixOntoAMonsterNeverAttacksAndTakesATurn) {
    struct {
        bool peaceful;
        const char *line;
    } cases[] = {
        {true, "Pardon me, jackal."},
        {false, "You move right into it."},
    };
    for (const auto &c : cases) {
        SetUp();
        room(10, 5, 20, 10);
        place_hero(12, 7);
        monster *m = put_monster(mk_jackal, 13, 7);
        m->peaceful = c.peaceful;
        gflags.no_pickup = true;
        step(1, 0);
        EXPECT_TRUE(said(c.line)) << all_lines();
        EXPECT_EQ(hero.x, 12) << "the hero stays";
        EXPECT_TRUE(gflags.last_command_took_time) << "bumping into a monster takes a turn";
        EXPECT_GT(m->hit_points, 0);
        TearDown();
    }
}

TEST_F(Step, FightingTowardsAnEmptySquareAttacksThinAir) {
    room(10, 5, 20, 10);
    place_hero(12, 7);
    gflags.fight_prefix = true;
    step(1, 0);
    EXPECT_TRUE(said("You attack thin air.")) << all_lines();
    EXPECT_EQ(hero.x, 12);
    EXPECT_TRUE(gflags.last_command_took_time);
}

TEST_F(Step, ATightDiagonalSpotRefusesWithItsReason) {
    // The hero at (12, 7) steps north-east to (13, 6); (12, 6) and (13, 7)
    // are rock (or boulders in Dovarod).
    struct {
        const char *name;
        int form;
        bool heavy_pack;
        bool dovarod_boulders;
        const char *line;  // null: the squeeze succeeds
    } cases[] = {
        {"human, empty pack", mk_human, false, false, nullptr},
        {"large form", mk_ettin, false, false, "Your body is too large to fit through."},
        {"heavy pack", mk_human, true, false, "You are carrying too much to get through."},
        {"between boulders in Dovarod", mk_gnome, false, true, "You cannot pass that way."},
    };
    for (const auto &c : cases) {
        SetUp();
        set(12, 7, terrain_corridor);
        set(13, 6, terrain_corridor);
        if (c.dovarod_boulders) {
            dungeon_landmarks.dovarod_dungeon = 3;
            hero.level = {3, 1};
            set(12, 6, terrain_room);
            set(13, 7, terrain_room);
            put(kind_boulder, 12, 6);
            put(kind_boulder, 13, 7);
        }
        hero.polyform_kind = c.form;
        hero_monster.kind = kind_of(c.form);
        if (c.heavy_pack) carry(kind_heavy_iron_ball)->weight = 650;  // heavy, yet not a burden
        place_hero(12, 7);
        step(1, -1);
        if (c.line) {
            EXPECT_TRUE(said(c.line)) << c.name << ": " << all_lines();
            EXPECT_EQ(hero.x, 12) << c.name;
            EXPECT_FALSE(gflags.last_command_took_time) << c.name << ": a refused step takes no time";
        } else {
            EXPECT_EQ(hero.x, 13) << c.name << ": " << all_lines();
            EXPECT_EQ(hero.y, 6) << c.name;
        }
        TearDown();
    }
}

TEST_F(Step, ADoorwayStopsARunButNotACountedWalk) {
    struct {
        int run_mode;
        bool stops;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}};
    for (const auto &c : cases) {
        SetUp();
        room(10, 5, 20, 10);
        set(21, 7, terrain_door, door_none);
        set(22, 7, terrain_corridor);
        place_hero(20, 7);
        multi_turns = 5;
        gflags.run_mode = c.run_mode;
        gflags.running = c.run_mode != 0;
        step(1, 0);
        EXPECT_EQ(hero.x, 21) << "mode " << c.run_mode;
        if (c.stops)
            EXPECT_EQ(multi_turns, 0) << "mode " << c.run_mode;
        else
            EXPECT_EQ(multi_turns, 5) << "mode " << c.run_mode;
        TearDown();
    }
}

TEST_F(Step, ASeenTrapIsSteppedOntoWhenWalkingButRefusedByTravel) {
    room(10, 5, 20, 10);
    see_everything();
    put_trap(trap_arrow, 13, 7);
    place_hero(12, 7);
    gflags.run_mode = 8;
    EXPECT_FALSE(can_step_to(12, 7, 1, 0, step_travel_test)) << "travel keeps off seen traps";
    gflags.run_mode = 0;
    EXPECT_TRUE(can_step_to(12, 7, 1, 0, step_test));
    multi_turns = 3;
    step(1, 0);
    EXPECT_EQ(hero.x, 13) << "a walking step goes onto the trap";
    EXPECT_EQ(multi_turns, 0) << "and stops the count";
}

TEST_F(Step, ARunStopsWithoutTimeBeforeASeenTrap) {
    room(10, 5, 20, 10);
    put_trap(trap_arrow, 13, 7);
    place_hero(12, 7);
    gflags.run_mode = 2;
    multi_turns = run_without_count;
    step(1, 0);
    EXPECT_EQ(hero.x, 12);
    EXPECT_EQ(multi_turns, 0);
    EXPECT_FALSE(gflags.last_command_took_time);
}

TEST_F(Step, AClosedDoorRefusesTheStepWithoutTime) {
    room(10, 5, 20, 10);
    set(21, 7, terrain_door, door_closed);
    place_hero(20, 7);
    step(1, 0);
    EXPECT_EQ(hero.x, 20);
    EXPECT_TRUE(said("That door is closed.")) << all_lines();
    EXPECT_FALSE(gflags.last_command_took_time);
    movement_lines().clear();
    set(21, 8, terrain_door, door_open);
    step(1, 1);
    EXPECT_EQ(hero.x, 20) << "an open door is not entered diagonally";
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
}

TEST_F(Step, APeacefulMonsterInTheWayStopsARunWithoutTime) {
    room(10, 5, 20, 10);
    place_hero(12, 7);
    put_monster(mk_jackal, 13, 7)->peaceful = true;
    gflags.run_mode = 1;
    multi_turns = run_without_count;
    step(1, 0);
    EXPECT_EQ(hero.x, 12);
    EXPECT_EQ(multi_turns, 0);
    EXPECT_FALSE(gflags.last_command_took_time);
}

TEST_F(Step, AnOverloadedHeroCollapsesUnderTheLoad) {
    room(10, 5, 20, 10);
    place_hero(12, 7);
    hero.attributes.attr_current[attr_str] = hero.attributes.attr_current[attr_con] = 3;
    for (int i = 0; i < 4; ++i) carry(kind_boulder);
    ASSERT_EQ(current_encumbrance(), load_overloaded);
    step(1, 0);
    EXPECT_EQ(hero.x, 12);
    EXPECT_TRUE(said("You collapse under your load.")) << all_lines();
}

}  // namespace
