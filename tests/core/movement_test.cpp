// The hero's step: monsters in the way, attacking thin air, tight diagonal
// spots, doorways during counted walks and runs, and seen traps.

#include <cctype>

#include "core/encumbrance.h"
#include "display/glyphs.h"
#include "objects/worn_items.h"
#include "tests/core/movement_fixture.h"

namespace {

// Builds small levels with the helpers of MovementLevel, places the hero and an obstacle, sets the
// global flags and count, and then calls step or can_step_to. What happened is read back from
// shared globals: the hero's position, multi_turns, last_command_took_time and the recorded
// message lines. Because that state is global, the tests that loop over a table call SetUp and
// TearDown around each case. The test framework also calls both around the whole body, so the
// fixture has to bear being set up twice in a row and torn down twice in a row.
class Step : public MovementLevel {};

// The prefix is represented by no_pickup, set after the level is built and just before the step.
// Peaceful and hostile jackals differ in the message alone: in both cases the hero stays at 12,
// the jackal keeps its hit points and the turn is spent. A run into a peaceful monster, tested
// further down, costs no time.
TEST_F(Step, TheMPrefixOntoAMonsterNeverAttacksAndTakesATurn) {
    struct {
        bool peaceful;
        const char *line;
    } cases[] = {
        {true, "Pardon me, jackal."},
        {false, "You move right into the jackal."},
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

// With fight_prefix set the step is an attack whatever the target holds, so the hero stays at 12
// even though (13, 7) is free floor, and the missed blow still uses the turn.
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
        // The form is applied twice below, as polyform_kind and as the kind of hero_monster; the
        // two must name the same monster, or checks that read one would disagree with checks that
        // read the other.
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
        // The hero counts as being in Dovarod when the dungeon number of hero.level equals the
        // landmark, here 3 and 3. Both corner squares become room floor first, so that the
        // boulders are what blocks the diagonal and not the rock that stands there in the other
        // cases.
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
        // A refusal has to leave three traces: its own message, the hero still at 12, and no time
        // used. A successful squeeze is checked in both coordinates, since the step changes x from
        // 12 to 13 and y from 7 to 6.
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

// The step itself succeeds in all four modes and ends on the doorless doorway at (21, 7), one
// square east of the room. What differs is the count: modes 1 to 3 drop it to 0, while mode 0
// leaves it at 5. It stays 5 and not 4 because step does not count down by itself.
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

// One trap is judged in two ways. Mode 8 with step_travel_test refuses the square, and mode 0 with
// step_test accepts it. The real step that follows must then put the hero on the trap and cut the
// remaining count from 3 to 0, so that a counted walk does not carry on past it.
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

// Here the run ends one square earlier than the counted walk above: the hero remains at 12 and the
// turn is not used. The count has to be cleared as well, or the refused run would be tried again.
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
    // Forgets the message about the closed door, so that the last check speaks for the diagonal
    // step alone. That step goes from (20, 7) to the open door at (21, 8) and must be refused in
    // silence.
    movement_lines().clear();
    set(21, 8, terrain_door, door_open);
    step(1, 1);
    EXPECT_EQ(hero.x, 20) << "an open door is not entered diagonally";
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
}

TEST_F(Step, AnAmorphousFormOozesUnderAShutDoorOnlyWithSmallThingsAndALightPurse) {
    // The hero as an acid blob before a closed door; the weight allowed for
    // squeezing past a boulder is not the test: what is carried is.
    struct {
        int carried;  // an object kind, or -1 for nothing
        long gold;
        bool oozes;
    } cases[] = {
        {-1, 0, true},
        {kind_dagger, 0, true},
        {kind_long_sword, 0, false},
        {-1, 150, false},
    };
    // The question goes straight to can_step_to with step_for_real, and the messages are expected
    // from that call, without a step. Exactly one of the two texts belongs to each case: the
    // dagger passes, while the long sword or 150 gold pieces is enough to be turned back.
    for (const auto &c : cases) {
        SetUp();
        room(10, 5, 20, 10);
        set(21, 7, terrain_door, door_closed);
        hero.polyform_kind = mk_acid_blob;
        hero_monster.kind = kind_of(mk_acid_blob);
        hero.gold = c.gold;
        if (c.carried >= 0) carry(c.carried);
        place_hero(20, 7);
        EXPECT_EQ(can_step_to(20, 7, 1, 0, step_for_real), c.oozes) << "kind " << c.carried << " gold " << c.gold;
        EXPECT_EQ(said("You ooze under the door."), c.oozes) << all_lines();
        EXPECT_EQ(said("You try to ooze under the door, but can't squeeze your possessions through."), !c.oozes)
            << all_lines();
        TearDown();
    }
}

TEST_F(Step, AutodigDigsOnAWalkCountedOrNotButNotOnARush) {
    struct {
        const char *name;
        int run_mode;
        int count;
        bool digs;
    } cases[] = {
        {"one step", 0, 0, true},
        {"a counted walk", 0, 4, true},
        {"a rush", 1, 0, false},
    };
    for (const auto &c : cases) {
        SetUp();
        room(10, 5, 20, 10);
        set(21, 7, terrain_stone);
        place_hero(20, 7);
        gflags.autodig = true;
        wield_object(carry(kind_pick_axe));
        gflags.run_mode = c.run_mode;
        // The counted walk has running set with run_mode 0 and must still dig, while the rush has
        // running set with run_mode 1 and must not. The mode therefore decides, not the running
        // flag.
        gflags.running = c.count > 0 || c.run_mode > 0;
        multi_turns = c.count;
        movement_lines().clear();
        step(1, 0);
        EXPECT_EQ(hero.x, 20) << c.name;
        EXPECT_EQ(said("You start digging."), c.digs) << c.name << ": " << all_lines();
        // The rush comes after two cases that leave (21, 7) in dig_context, so this check also
        // fails if the old dig target lives on from one case to the next.
        EXPECT_EQ(dig_context.x == 21 && dig_context.y == 7, c.digs) << c.name;
        // Digging may leave an occupation behind; it is dropped here so that it cannot reach into
        // the next case.
        current_occupation = nullptr;
        TearDown();
    }
}

// The run is stopped by clearing the count, and no turn is charged, unlike the deliberate bump
// with the prefix in the first test.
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
    // The whole test rests on this load class, so it stops here if strength and constitution of 3
    // with four boulders no longer reach it.
    ASSERT_EQ(current_encumbrance(), load_overloaded);
    step(1, 0);
    EXPECT_EQ(hero.x, 12);
    EXPECT_TRUE(said("You collapse under your load.")) << all_lines();
}

// The seed whose second draw (after the engraving's rub-out) gives roll out
// of n: the holder's escape roll in a step.
uint32_t seed_with_escape_roll(int n, int roll) {
    // Replays the draws of a step for one seed after another: the die of 5 is thrown away and the
    // next draw is compared. For n = 8 and roll = 2 it returns the first seed whose second draw is
    // 2. The generator is left partly used, so the caller must seed it again. Seed 0 is not tried,
    // which frees 0 to mean that none was found.
    for (uint32_t seed = 1; seed < 5000; ++seed) {
        seed_random(seed);
        roll_die(5);
        if (rand_below(n) == roll) return seed;
    }
    return 0;
}

TEST_F(Step, AHeldHeroPullsFreeOnlyOnTheLowRollsOrFromATameHolder) {
    // A holder that cannot move rolls below 8: 0..2 frees the hero, 3 wakes
    // the holder (free to move next turn) but frees the hero only from a
    // tame one.
    struct {
        int roll;
        bool tame;
        bool freed;
    } cases[] = {
        {2, false, true},
        {3, false, false},
        {3, true, true},
        {5, false, false},
    };
    for (const auto &c : cases) {
        SetUp();
        room(10, 5, 20, 10);
        place_hero(12, 7);
        monster *m = put_monster(mk_jackal, 13, 7);
        // A holder that cannot move is what gives the range of 8 used for the seed; with another
        // range the chosen seed would yield another roll.
        m->can_move = false;
        m->asleep = true;
        if (c.tame) m->tameness = 10;
        hero.holder = m;
        uint32_t seed = seed_with_escape_roll(8, c.roll);
        ASSERT_NE(seed, 0u);
        // Nothing may draw a random number between this line and the step, or the prepared roll
        // would be used up elsewhere.
        seed_random(seed);
        // The step leads west, away from the holder at 13, so breaking free shows as x = 11 and
        // being held as x = 12.
        step(-1, 0);
        EXPECT_EQ(hero.x, c.freed ? 11 : 12) << "roll " << c.roll << ": " << all_lines();
        EXPECT_EQ(hero.holder == nullptr, c.freed) << "roll " << c.roll;
        if (!c.freed) {
            EXPECT_TRUE(said("You cannot escape from the jackal!")) << all_lines();
        }
        // Both cases with a roll of 3 come through here, the tame one and the wild one: waking the
        // holder does not depend on whether the hero gets free.
        if (c.roll == 3) {
            EXPECT_FALSE(m->asleep) << "the holder wakes";
            EXPECT_EQ(m->paralysis_timer, 1) << "and can move on its next turn";
        }
        TearDown();
    }
}

// No fight prefix is set; the remembered marker alone turns the step into an attack. The blow at
// thin air wipes the marker but does not reveal the jackal, which stays hidden.
TEST_F(Step, AnUnseenMarkerOverAHiddenMonsterIsAttackedAsThinAir) {
    room(10, 5, 20, 10);
    place_hero(12, 7);
    monster *m = put_monster(mk_jackal, 13, 7);
    m->hidden = true;
    level_cell(13, 7).remembered = glyph_invisible;
    step(1, 0);
    EXPECT_TRUE(said("You attack thin air.")) << all_lines();
    EXPECT_EQ(hero.x, 12) << "the hero does not walk onto the hidden monster's square";
    EXPECT_NE(level_cell(13, 7).remembered, glyph_invisible) << "the marker is forgotten";
    EXPECT_TRUE(m->hidden);
}

TEST_F(Step, NoDiagonalOutOfADoorwayEvenForARockEater) {
    // The hero stands in an open door; north-east is rock a rock mole could
    // eat, or iron bars a small form slips through.
    struct {
        int form;
        int target;
    } cases[] = {
        {mk_rock_mole, terrain_stone},
        {mk_rock_mole, terrain_iron_bars},
    };
    for (const auto &c : cases) {
        SetUp();
        room(10, 5, 20, 10);
        set(21, 7, terrain_door, door_open);
        set(22, 6, c.target);
        hero.polyform_kind = c.form;
        hero_monster.kind = kind_of(c.form);
        place_hero(21, 7);
        EXPECT_FALSE(can_step_to(21, 7, 1, -1, step_test)) << "terrain " << c.target;
        // The same form may enter (22, 7), whose terrain is not set here. This shows that the
        // refusal above comes from leaving the doorway diagonally and not from the form.
        EXPECT_TRUE(can_step_to(21, 7, 1, 0, step_test)) << "straight on is fine";
        TearDown();
    }
}

TEST_F(Step, AFormOfTheFloatingEyesClassFloatsOverASink) {
    // The second form shows that the rule goes by class and not by the one kind: both must reach
    // the sink at 13 and get the wobble message.
    for (int form : {mk_floating_eye, mk_flaming_sphere}) {
        SetUp();
        room(10, 5, 20, 10);
        set(13, 7, terrain_sink);
        hero.polyform_kind = form;
        hero_monster.kind = kind_of(form);
        place_hero(12, 7);
        step(1, 0);
        EXPECT_EQ(hero.x, 13);
        EXPECT_TRUE(said("You wobble unsteadily for a moment.")) << "form " << form << ": " << all_lines();
        TearDown();
    }
}

TEST_F(Step, ABigPetThatWillNotFitThroughKeepsTheRiderAndSteedWhereTheyWere) {
    // North-east from (12, 7) to (13, 6) between two rock squares; a tame
    // ettin stands on the target.
    set(12, 7, terrain_corridor);
    set(13, 6, terrain_corridor);
    place_hero(12, 7);
    monster *steed = put_monster(mk_pony, 12, 7);
    remove_monster_at(12, 7);  // the steed shares the hero's square off the monster map
    steed->tameness = 10;
    hero.steed = steed;
    monster *pet = put_monster(mk_ettin, 13, 6);
    pet->tameness = 10;
    step(1, -1);
    // Cleared before the checks, so that the global hero no longer points at the steed when the
    // fixture cleans up.
    hero.steed = nullptr;
    EXPECT_EQ(hero.x, 12) << all_lines();
    EXPECT_EQ(hero.y, 7);
    EXPECT_EQ(steed->x, 12) << "the steed goes back with the hero";
    EXPECT_EQ(steed->y, 7);
    EXPECT_EQ(pet->x, 13);
    bool told = false;
    // The prefix "You stop.  " is 11 characters long, so index 11 is the first letter of the pet's
    // name, and the size test guards that index. The cast is needed because isupper is undefined
    // for negative char values. The name itself is left open.
    for (const std::string &l : movement_lines())
        told |= l.rfind("You stop.  ", 0) == 0 && l.size() > 11 && std::isupper(static_cast<unsigned char>(l[11])) &&
                l.find(" won't fit through.") != std::string::npos;
    EXPECT_TRUE(told) << "the pet's name begins the second sentence: " << all_lines();
}

}  // namespace
