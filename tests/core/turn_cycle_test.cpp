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
#include "frontend/window_port.h"
#include "monsters/monster.h"

namespace {

std::vector<std::string> shown;
void record_message(int, int, const char *text) { shown.push_back(text); }

class TurnCycle : public ::testing::Test {
protected:
    void SetUp() override {
        hero = hero_record{};
        hero.x = 10;
        hero.y = 5;
        hero.experience_level = 1;
        hero.hp = hero.hp_max = 10;
        for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 10;
        hero_monster = monster{};
        gflags = game_flags{};
        fmon = nullptr;
        multi_turns = 0;
        current_occupation = nullptr;
        wake_message = nullptr;
        turn_count = world_clock = 1;
        seed_random(99);
        shown.clear();
        port = window_port{};
        port.write_text = record_message;
        active_port = port;
        iflags.windows_ready = true;
    }
    void TearDown() override {
        iflags.windows_ready = false;
        active_port = window_port{};
        fmon = nullptr;
    }
    window_port port;
};

TEST_F(TurnCycle, AHeroWith36PointsActsThreeTimesBeforeTheNewTurn) {
    monster slow{};
    slow.movement = 36;  // could act three times in a row
    fmon = &slow;
    hero_monster.movement = 36;

    run_monster_phase();  // the first action leaves the hero 24
    EXPECT_EQ(hero_monster.movement, 24);
    EXPECT_EQ(slow.movement, 24) << "the driver ran once: the monster acted once";
    EXPECT_EQ(turn_count, 1);

    run_monster_phase();  // 12 left: the driver repeats until no monster can act
    EXPECT_EQ(hero_monster.movement, 12);
    EXPECT_EQ(slow.movement, 0);
    EXPECT_EQ(turn_count, 1);

    slow.movement = 24;
    run_monster_phase();  // 0 left: the monsters use up their points, then a new turn
    EXPECT_EQ(turn_count, 2);
    EXPECT_EQ(world_clock, 2);
    EXPECT_EQ(hero_monster.movement, 12) << "the new turn gave the hero its speed";
    EXPECT_EQ(slow.movement, 12) << "the new turn gave the monster its speed";
}

TEST(MovementGain, LoadClassReducesTheGain) {
    const int expected[6] = {12, 9, 6, 3, 2, 12};
    for (int load = 0; load <= 5; ++load) EXPECT_EQ(reduce_gain_by_load(12, load), expected[load]) << load;
    EXPECT_EQ(reduce_gain_by_load(18, 4), 3);
    EXPECT_EQ(reduce_gain_by_load(18, 1), 14);
    EXPECT_EQ(reduce_gain_by_load(0, 3), 0);
}

TEST_F(TurnCycle, FastHeroesGainMore) {
    // Intrinsically fast: +6 two times in three; very fast: +6, and +6 more one time in three.
    hero.properties[prop_fast].intrinsic = from_outside;
    int plus_six = 0;
    for (int i = 0; i < 3000; ++i) plus_six += hero_movement_gain() == 18;
    EXPECT_NEAR(plus_six, 2000, 150);
    hero.properties[prop_fast].extrinsic = worn_bit_boots;
    int gains[25] = {};
    for (int i = 0; i < 3000; ++i) ++gains[hero_movement_gain()];
    EXPECT_EQ(gains[18] + gains[24], 3000);
    EXPECT_NEAR(gains[24], 1000, 150);
}

TEST_F(TurnCycle, SetMultiCountLeavesHelplessnessAlone) {
    multi_turns = -5;
    EXPECT_EQ(set_multi_count(0), 0);
    EXPECT_EQ(multi_turns, -5);
    multi_turns = 7;
    gflags.running = true;
    gflags.run_mode = 2;
    hero.state_bits = state_invulnerable;
    EXPECT_EQ(set_multi_count(0), 0);
    EXPECT_EQ(multi_turns, 0);
    EXPECT_FALSE(gflags.running);
    EXPECT_EQ(gflags.run_mode, 0);
    EXPECT_FALSE(hero_invulnerable());
    EXPECT_EQ(set_multi_count(-3), 0);
    EXPECT_EQ(multi_turns, -3);
}

TEST_F(TurnCycle, HelplessnessCountsUpAndEndsWithItsMessage) {
    multi_turns = -2;
    static int woke = 0;
    woke = 0;
    after_helpless_action = [] { ++woke; };
    run_new_turn(0);
    EXPECT_EQ(multi_turns, -1);
    EXPECT_TRUE(shown.empty());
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
    turn_count = 29;  // the new turn makes it 30
    run_new_turn(3);
    EXPECT_EQ(hero.hp, 1);
    EXPECT_EQ(multi_turns, -9) << "helpless for 10 turns, the first counted at once";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "You pass out from exertion!");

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
    for (int i = 0; i < 30; ++i) {
        int before = hero.hp;
        run_new_turn(0);
        healed += hero.hp - before;
    }
    EXPECT_EQ(healed, 2);
    hero.hp = hero.hp_max;
    run_new_turn(0);
    EXPECT_EQ(hero.hp, hero.hp_max) << "never above the maximum";
}

TEST_F(TurnCycle, PrayerTimeoutCountsDownEvenWhenInvulnerable) {
    hero.prayer_timeout = 3;
    hero.state_bits = state_invulnerable;
    run_new_turn(0);
    EXPECT_EQ(hero.prayer_timeout, 2);
    hero.prayer_timeout = 0;
    run_new_turn(0);
    EXPECT_EQ(hero.prayer_timeout, 0);
}

int steps_left = 0;
int occupation_step() { return --steps_left > 0; }

TEST_F(TurnCycle, CountedOccupationsStopWithTheCount) {
    steps_left = 100;
    multi_turns = 3;
    start_occupation(occupation_step, "searching", true);
    EXPECT_NE(current_occupation, nullptr);
    EXPECT_EQ(occupation_inner, occupation_step);
    EXPECT_TRUE(current_occupation());
    EXPECT_TRUE(current_occupation());
    EXPECT_FALSE(current_occupation()) << "the count ran out though the step would go on";
    EXPECT_EQ(steps_left, 97);

    start_occupation(occupation_step, "waiting", false);
    halt_occupation();
    EXPECT_EQ(current_occupation, nullptr);
    EXPECT_EQ(shown.back(), "You stop waiting.");
    size_t before = shown.size();
    halt_occupation();
    EXPECT_EQ(shown.size(), before) << "no occupation, nothing to stop";
}

}  // namespace
