// The turn cycle: the monsters' phase after each action, the new turn's
// movement, regeneration and exertion, helplessness and occupations.

#include <gtest/gtest.h>

#include <vector>

#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "tests/support/fresh_game.h"

namespace {

// Runs single steps of the turn cycle by calling the monsters' phase, the new turn and the
// occupation functions directly. The TurnCycle fixture resets the game and installs a window port
// that appends each message to this list, where tests read it. HostileNeighbour adds an empty
// level, vision and one monster for the checks on what interrupts the hero. Nearly all state is
// global, such as hero, hero_monster, fmon and multi_turns, so the set-up must run before a test
// changes anything.
std::vector<std::string> shown;
void record_message(int, int, const char *text) { shown.push_back(text); }

class TurnCycle : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, since the lines after it overwrite some of what it resets.
        reset_game_for_test();
        hero.x = 10;
        hero.y = 5;
        hero.experience_level = 1;
        hero.hp = hero.hp_max = 10;
        for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 10;
        hero.own_kind = hero.polyform_kind = mk_human;  // moves at a human's speed
        hero_monster = monster{};
        gflags = game_flags{};
        fmon = nullptr;
        multi_turns = 0;
        current_occupation = nullptr;
        wake_message = nullptr;
        turn_count = world_clock = 1;
        // A fixed seed gives the random counts below the same draws on each run.
        seed_random(99);
        shown.clear();
        // Only write_text is set; the port is otherwise empty, so a test here must not cause other
        // window calls.
        port = window_port{};
        port.write_text = record_message;
        active_port = port;
        iflags.windows_ready = true;
    }
    void TearDown() override {
        // Output is switched off before the port is emptied, so no message can reach a port
        // without functions.
        iflags.windows_ready = false;
        active_port = window_port{};
        // Tests put monsters from their own stack on this list, so the pointer must not outlast
        // them.
        fmon = nullptr;
    }
    window_port port;
};

TEST_F(TurnCycle, AHeroWith36PointsActsThreeTimesBeforeTheNewTurn) {
    monster slow{};
    slow.kind = kind_of(mk_jackal);  // speed 12
    slow.hit_points = slow.max_hit_points = 5;
    slow.can_move = false;  // held still: each action does nothing
    slow.movement = 36;     // could act three times in a row
    fmon = &slow;
    hero_monster.movement = 36;

    // An action costs 12 points, so the hero goes from 36 to 24.
    run_monster_phase();  // the first action leaves the hero 24
    EXPECT_EQ(hero_monster.movement, 24);
    EXPECT_EQ(slow.movement, 24) << "the driver ran once: the monster acted once";
    EXPECT_EQ(turn_count, 1);

    run_monster_phase();  // 12 left: the driver repeats until no monster can act
    EXPECT_EQ(hero_monster.movement, 12);
    EXPECT_EQ(slow.movement, 0);
    EXPECT_EQ(turn_count, 1);

    // The hero's last 12 points go to 0, which starts a new turn. The monster first spends its 24,
    // so the 12 it has afterwards is wholly new.
    slow.movement = 24;
    run_monster_phase();  // 0 left: the monsters use up their points, then a new turn
    EXPECT_EQ(turn_count, 2);
    EXPECT_EQ(world_clock, 2);
    EXPECT_EQ(hero_monster.movement, 12) << "the new turn gave the hero its speed";
    EXPECT_EQ(slow.movement, 12) << "the new turn gave the monster its speed";
}

TEST(MovementGain, LoadClassReducesTheGain) {
    // Indexed by load class. Class 5 leaves the gain as it is.
    const int expected[6] = {12, 9, 6, 3, 2, 12};
    for (int load = 0; load <= 5; ++load) EXPECT_EQ(reduce_gain_by_load(12, load), expected[load]) << load;
    // The figures fit a cut rounded down: seven eighths of 18 is 15.75, cut as 15, which leaves 3.
    // In the next line a quarter of 18 is 4.5, cut as 4, which leaves 14.
    EXPECT_EQ(reduce_gain_by_load(18, 4), 3);
    EXPECT_EQ(reduce_gain_by_load(18, 1), 14);
    EXPECT_EQ(reduce_gain_by_load(0, 3), 0);
}

TEST_F(TurnCycle, FastHeroesGainMore) {
    // Intrinsically fast: +6 two times in three; very fast: +6, and +6 more one time in three.
    hero.properties[prop_fast].intrinsic = from_outside;
    int plus_six = 0;
    for (int i = 0; i < 3000; ++i) plus_six += hero_movement_gain() == 18;
    // Two thirds of 3000 draws is 2000. The margin of 150 is more than five standard deviations,
    // so only a wrong chance should fall outside it.
    EXPECT_NEAR(plus_six, 2000, 150);
    // The intrinsic speed stays set, so this also shows that the worn source takes precedence.
    hero.properties[prop_fast].extrinsic = worn_bit_boots;
    // Indexed by the gain itself; the largest expected is 12 + 6 + 6 = 24.
    int gains[25] = {};
    for (int i = 0; i < 3000; ++i) ++gains[hero_movement_gain()];
    // Each draw is 18 or 24, so a very fast hero never gets the plain 12.
    EXPECT_EQ(gains[18] + gains[24], 3000);
    EXPECT_NEAR(gains[24], 1000, 150);
}

TEST_F(TurnCycle, SetMultiCountLeavesHelplessnessAlone) {
    // A negative count means helplessness, which a request for 0 must not cut short.
    multi_turns = -5;
    EXPECT_EQ(set_multi_count(0), 0);
    EXPECT_EQ(multi_turns, -5);
    multi_turns = 7;
    gflags.running = true;
    gflags.run_mode = 2;
    // Set so that the call can be seen to end invulnerability as well as the run.
    hero.state_bits = state_invulnerable;
    EXPECT_EQ(set_multi_count(0), 0);
    EXPECT_EQ(multi_turns, 0);
    EXPECT_FALSE(gflags.running);
    EXPECT_EQ(gflags.run_mode, 0);
    EXPECT_FALSE(hero_invulnerable());
    // From 0 a negative count is accepted and stored, but the call still gives 0.
    EXPECT_EQ(set_multi_count(-3), 0);
    EXPECT_EQ(multi_turns, -3);
}

TEST_F(TurnCycle, HelplessnessCountsUpAndEndsWithItsMessage) {
    multi_turns = -2;
    // Static because the callback is a plain function pointer and its lambda cannot capture a
    // local. It is set again below because a static is initialised only once, even if the test is
    // repeated.
    static int woke = 0;
    woke = 0;
    after_helpless_action = [] { ++woke; };
    run_new_turn(0);
    EXPECT_EQ(multi_turns, -1);
    EXPECT_TRUE(shown.empty());
    // The second turn brings the count to 0, and only then come the message and the callback. The
    // callback is cleared as it is used, so it runs once.
    run_new_turn(0);
    EXPECT_EQ(multi_turns, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "You can move again.");
    EXPECT_EQ(woke, 1);
    EXPECT_EQ(after_helpless_action, nullptr);
    multi_turns = -1;
    resume_movement("You wake up.");
    EXPECT_EQ(shown.back(), "You wake up.");
    resume_movement("");
    EXPECT_EQ(shown.size(), 2u) << "an empty text shows nothing";
}

TEST_F(TurnCycle, ExertionNeverKills) {
    hero.hp = 1;
    hero.moved_this_turn = 1;
    // Turn 30 is one on which load class 3 costs a hit point. With only one left, the hero passes
    // out instead of losing it.
    turn_count = 29;  // the new turn makes it 30
    run_new_turn(3);
    EXPECT_EQ(hero.hp, 1);
    EXPECT_EQ(multi_turns, -9) << "helpless for 10 turns, the first counted at once";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "You pass out from exertion!");

    // Ends the faint, so that the second half starts with a hero who can act.
    multi_turns = 0;
    hero.hp = 5;
    turn_count = 39;
    run_new_turn(4);
    EXPECT_EQ(hero.hp, 4) << "a strained hero loses a hit point every tenth turn";
}

TEST_F(TurnCycle, HitPointsComeBackByLevel) {
    hero.hp = 5;
    hero.experience_level = 1;  // every 42 / 3 + 1 = 15th turn
    int healed = 0;
    // The clock runs from 1 to 31 and passes turns 15 and 30, hence two points.
    for (int i = 0; i < 30; ++i) {
        int before = hero.hp;
        run_new_turn(0);
        healed += hero.hp - before;
    }
    EXPECT_EQ(healed, 2);
    // Starts at the maximum to check that it is not exceeded.
    hero.hp = hero.hp_max;
    run_new_turn(0);
    EXPECT_EQ(hero.hp, hero.hp_max) << "never above the maximum";
}

TEST_F(TurnCycle, PrayerTimeoutCountsDownEvenWhenInvulnerable) {
    hero.prayer_timeout = 3;
    hero.state_bits = state_invulnerable;
    run_new_turn(0);
    EXPECT_EQ(hero.prayer_timeout, 2);
    // A count of 0 must stay there and not go negative.
    hero.prayer_timeout = 0;
    run_new_turn(0);
    EXPECT_EQ(hero.prayer_timeout, 0);
}

// Global because an occupation is a plain function without arguments and has nowhere else to keep
// its progress.
int steps_left = 0;
// Nonzero means there is more to do. The step that brings the counter to 0 returns 0 and so ends
// the work.
int occupation_step() { return --steps_left > 0; }

TEST_F(TurnCycle, CountedOccupationsStopWithTheCount) {
    steps_left = 100;
    multi_turns = 3;
    // With true, current_occupation becomes a wrapper that counts multi_turns down, and the real
    // step is kept in occupation_inner.
    start_occupation(occupation_step, "searching", true);
    EXPECT_NE(current_occupation, nullptr);
    EXPECT_EQ(occupation_inner, occupation_step);
    EXPECT_TRUE(current_occupation());
    EXPECT_TRUE(current_occupation());
    EXPECT_FALSE(current_occupation()) << "the count ran out though the step would go on";
    // The step ran on the third call too: 100 - 3 = 97.
    EXPECT_EQ(steps_left, 97);

    start_occupation(occupation_step, "waiting", false);
    halt_occupation();
    EXPECT_EQ(current_occupation, nullptr);
    EXPECT_EQ(shown.back(), "You stop waiting.");
    // The size is compared because the last text would look the same if it were shown twice.
    size_t before = shown.size();
    halt_occupation();
    EXPECT_EQ(shown.size(), before) << "no occupation, nothing to stop";
}

// A monster next to the hero interrupts a long action only when it could
// strike and the hero knows it is there.
class HostileNeighbour : public TurnCycle {
protected:
    // The base set-up resets the game, so the level and vision are prepared after it.
    void SetUp() override {
        TurnCycle::SetUp();
        clear_level_state();
        setup_vision();
        hero.own_kind = hero.polyform_kind = mk_human;
        scare_scroll = object{};
        scare_scroll.kind = kind_scroll_scare_monster;
        scare_scroll.corpse_kind = -1;
    }
    // The level's grids may still point at next_to_hero and scare_scroll, members of this fixture,
    // so they are cleared before it is destroyed.
    void TearDown() override {
        clear_level_state();
        setup_vision();
        reset_game_for_test();
        TurnCycle::TearDown();
    }
    // A hostile, awake monster of the kind east of the hero, in sight.
    monster *neighbour(int kind, int x = 11, int y = 5) {
        next_to_hero = monster{};
        next_to_hero.kind = kind_of(kind);
        next_to_hero.kind_number = static_cast<int16_t>(kind);
        next_to_hero.hit_points = next_to_hero.max_hit_points = 5;
        next_to_hero.can_move = next_to_hero.can_see = true;
        next_to_hero.x = static_cast<uint8_t>(x);
        next_to_hero.y = static_cast<uint8_t>(y);
        // The monster grid is indexed by x and then y, the sight rows by y and then x.
        current_level.monsters[x][y] = &next_to_hero;
        current_sight.rows[y][x] |= sight_in_sight | sight_could_see;
        return &next_to_hero;
    }
    // Static, so that the lambdas in the table can call it without capturing the fixture.
    static void give(int property) { hero.properties[property].intrinsic |= from_outside; }
    monster next_to_hero{};
    object scare_scroll{};
};

TEST_F(HostileNeighbour, OnlyAMonsterThatCouldStrikeAndIsNoticedInterrupts) {
    struct exemption {
        const char *what;
        int kind;
        // A plain function pointer: the lambdas capture nothing, get the monster and the scroll as
        // arguments and reach the hero and the sight as globals.
        void (*set)(monster *m, object *scroll);
        bool interrupts;
    };
    const exemption cases[] = {
        {"a hostile jackal in sight", mk_jackal, [](monster *, object *) {}, true},
        {"buried", mk_jackal, [](monster *m, object *) { m->buried = true; }, false},
        {"posing as an object", mk_small_mimic,
         [](monster *m, object *) { m->disguise_type = disguise_object; m->disguise = kind_boulder; }, false},
        {"posing as furniture", mk_small_mimic,
         [](monster *m, object *) { m->disguise_type = disguise_map_feature; m->disguise = 15; }, false},
        {"peaceful", mk_jackal, [](monster *m, object *) { m->peaceful = true; }, false},
        {"peaceful to a hallucinating hero", mk_jackal,
         [](monster *m, object *) { m->peaceful = true; hero.properties[prop_hallucination].intrinsic = 30; }, true},
        {"a hidden piercer", mk_rock_piercer, [](monster *m, object *) { m->hidden = true; }, false},
        {"a floating eye, which has no attacks", mk_floating_eye, [](monster *, object *) {}, false},
        {"a gas spore, which only explodes", mk_gas_spore, [](monster *, object *) {}, false},
        {"unable to move", mk_jackal, [](monster *m, object *) { m->can_move = false; }, false},
        {"asleep", mk_jackal, [](monster *m, object *) { m->asleep = true; }, false},
        {"a scroll of scare monster under the hero", mk_jackal,
         [](monster *, object *scroll) { current_level.objects[hero.x][hero.y] = scroll; }, false},
        {"a human, whom the scroll does not scare", mk_watchman,
         [](monster *, object *scroll) { current_level.objects[hero.x][hero.y] = scroll; }, true},
        {"out of sight", mk_jackal,
         [](monster *m, object *) { current_sight.rows[m->y][m->x] = 0; }, false},
        {"out of sight, sensed by a blind telepath", mk_jackal,
         [](monster *m, object *) {
             // Takes away the sight that neighbour() gave, so only telepathy, given together with
             // blindness, can reveal the monster.
             current_sight.rows[m->y][m->x] = 0;
             give(prop_telepathy);
             hero.properties[prop_blinded].intrinsic = 10;
         },
         true},
        {"invisible", mk_jackal, [](monster *m, object *) { m->invisible = true; }, false},
        {"invisible to a hero who sees invisible", mk_jackal,
         [](monster *m, object *) { m->invisible = true; give(prop_see_invisible); }, true},
    };
    for (const exemption &c : cases) {
        // A case may change the hero, the level or the sight, so these are rebuilt before each
        // one; otherwise a scroll or telepathy would carry over.
        hero = hero_record{};
        hero.x = 10;
        hero.y = 5;
        hero.own_kind = hero.polyform_kind = mk_human;
        clear_level_state();
        setup_vision();
        // The ordinary hostile monster is placed first and then altered, because some cases read
        // its position and others overwrite its fields.
        c.set(neighbour(c.kind), &scare_scroll);
        EXPECT_EQ(hostile_adjacent(), c.interrupts ? 1 : 0) << c.what;
    }
}

TEST_F(HostileNeighbour, OnlyTheEightSquaresAroundCount) {
    neighbour(mk_jackal, 12, 5);
    EXPECT_EQ(hostile_adjacent(), 0) << "two squares away";
    // The same object is used again below and must not stand on two squares at once.
    current_level.monsters[12][5] = nullptr;
    neighbour(mk_jackal, 9, 4);
    EXPECT_EQ(hostile_adjacent(), 1) << "diagonally next to the hero";
}


TEST_F(TurnCycle, APolymorphedHeroIsWhatItsFormIs) {
    struct {
        int kind, speed;
        bool regenerates, teleports, sea, sticks, staggers;
    } cases[] = {
        {mk_human, 12, false, false, false, false, false},  {mk_rock_mole, 3, false, false, false, false, false},
        {mk_troll, 12, true, false, false, false, false},   {mk_tengu, 13, false, true, false, false, false},
        {mk_giant_eel, 9, false, false, true, true, false}, {mk_lichen, 1, false, false, false, true, false},
        {mk_vampire_bat, 20, false, false, false, false, true},
    };
    for (const auto &c : cases) {
        // The form is recorded in two places, the kind number and hero_monster's kind, and they
        // are changed together so that they agree.
        hero.polyform_kind = c.kind;
        hero_monster.kind = kind_of(c.kind);
        // Compared with the kind's table and then with a fixed number, so that a changed table
        // entry is noticed too.
        EXPECT_EQ(hero_form_speed(), kind_of(c.kind)->speed) << c.kind;
        EXPECT_EQ(hero_form_speed(), c.speed) << c.kind;
        EXPECT_EQ(hero_form_regenerates(), c.regenerates) << c.kind;
        EXPECT_EQ(hero_form_teleports(), c.teleports) << c.kind;
        EXPECT_EQ(hero_form_is_sea_monster(), c.sea) << c.kind;
        EXPECT_EQ(hero_form_sticks(), c.sticks) << c.kind;
        EXPECT_EQ(hero_form_always_stunned(), c.staggers) << c.kind;
        // In human form the level is the experience level, 1 from the set-up; in another form it
        // is that kind's own level.
        EXPECT_EQ(hero_form_level(), c.kind == mk_human ? 1 : kind_of(c.kind)->level) << c.kind;
    }
}

}  // namespace
