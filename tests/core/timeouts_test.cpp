// The hero's timeouts once a turn: luck drifting back, the staged texts of
// stoning, the properties' countdowns and end effects, prayer stopping all
// of it, and helplessness.

#include "core/timeouts.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/file_areas.h"
#include "core/timers.h"
#include "storage/game_end.h"
#include "tests/core/movement_fixture.h"

namespace {

// Moves the clock by hand, runs the hero's timeouts and checks the hero's state and the captured
// messages. The fixture puts a lit room and the hero on the level of MovementLevel, empties the
// timer queue and clears both killer texts. Each tick() raises turn_count and world_clock together
// and then calls tick_hero_timeouts() directly, so the rest of the turn cycle does not run. A test
// therefore sets luck, a property or a timer first, ticks, and then reads the result.
class HeroTimeouts : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        reset_global_timers();
        killer_text[0] = pending_killer_text[0] = '\0';
        lit_room(10, 5, 20, 10);
        place_hero(12, 7);
    }
    void TearDown() override {
        reset_global_timers();
        MovementLevel::TearDown();
    }
    // One turn of the timeouts at the next turn number.
    void tick() {
        // The counters move before the timeouts run, so the timeouts see the new turn: a tick from
        // 599 works with turn 600.
        ++turn_count;
        ++world_clock;
        tick_hero_timeouts();
    }
    // Goes forward only, and does nothing if the turn is already reached. From turn 1,
    // run_to_turn(599) makes 598 ticks.
    void run_to_turn(int64_t turn) {
        while (turn_count < turn) tick();
    }
};

TEST_F(HeroTimeouts, LuckDriftsBackByTheLuckItemsCarried) {
    struct luck_case {
        const char *name;
        int start;
        int stone;  // 0 none, 1 blessed, -1 cursed luckstone
        int at_600, at_1800;
    } cases[] = {
        {"no luck item: down by one each 600 turns", 3, 0, 2, 0},
        {"a blessed luckstone keeps good luck", 3, 1, 3, 3},
        {"a cursed luckstone lets good luck fall", 3, -1, 2, 0},
        {"a cursed luckstone keeps bad luck", -2, -1, -2, -2},
        {"no luck item: bad luck rises too", -2, 0, -1, 0},
    };
    for (const luck_case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the clock at 1800, and run_to_turn() cannot go back.
        turn_count = world_clock = 1;
        hero.luck = static_cast<int8_t>(c.start);
        object *stone = nullptr;
        if (c.stone) {
            stone = carry(kind_luckstone);
            stone->blessed = c.stone > 0;
            stone->cursed = c.stone < 0;
        }
        // Stopping one turn short pins the change to turn 600 itself.
        run_to_turn(599);
        EXPECT_EQ(hero.luck, c.start);
        run_to_turn(600);
        EXPECT_EQ(hero.luck, c.at_600);
        // Two more periods end, at 1200 and 1800. Without a stone, luck 3 goes 2, 1, 0, while luck
        // -2 goes -1, 0 and then rests at 0.
        run_to_turn(1800);
        EXPECT_EQ(hero.luck, c.at_1800);
        if (stone) {
            // Unlinked before it is freed, so that invent keeps no dangling pointer and the next
            // case starts without a stone.
            extract_nobj(stone, &invent);
            dealloc_obj(stone);
        }
    }
}

TEST_F(HeroTimeouts, TheAmuletOrAnAngryGodHalveThePeriodAndAFullMoonRaisesTheBase) {
    turn_count = world_clock = 1;
    hero.luck = 3;
    hero.god_anger = 1;
    // Turn 300 is no multiple of 600, so the drop from 3 to 2 comes from the halved period.
    run_to_turn(300);
    EXPECT_EQ(hero.luck, 2);
    hero.god_anger = 0;
    gflags.moon_phase = 4;
    // Luck falls from 2 to 1 at turn 600 and then rests, because the base is now 1 and not 0.
    run_to_turn(1200);  // 600 and 1200
    EXPECT_EQ(hero.luck, 1);
    run_to_turn(1800);
    EXPECT_EQ(hero.luck, 1);  // the full moon's base
}

TEST_F(HeroTimeouts, APropertyTimeoutOfOneEndsThisTurnAndZeroNever) {
    set_property_timeout(prop_confused, 1);
    tick();
    EXPECT_EQ(hero.properties[prop_confused].intrinsic, 0u);
    EXPECT_TRUE(said("You feel less confused now.")) << all_lines();

    // Held by a source bit alone: nothing counts, nothing ends.
    hero.properties[prop_stunned].intrinsic = from_outside;
    // The count shares its word with the source bits. Taking one from a count of 0 would borrow
    // from from_outside, which is why the whole word is compared.
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(hero.properties[prop_stunned].intrinsic, from_outside);
}

TEST_F(HeroTimeouts, NothingCountsDownWhilePraying) {
    hero.state_bits |= state_invulnerable;
    set_property_timeout(prop_blinded, 5);
    object *o = put(kind_rock, 12, 8);
    // Due one turn from now. tick() still moves world_clock during the prayer, so the timer
    // becomes overdue while it is held back.
    start_timer(1, timer_kind_object, timer_rot_corpse, o);
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(property_timeout(prop_blinded), 5u);
    EXPECT_EQ(o->timer_count, 1);
    hero.state_bits &= static_cast<uint8_t>(~state_invulnerable);
    // The first turn after the prayer takes the blindness from 5 to 4 and fires the timer, three
    // turns late.
    tick();
    EXPECT_EQ(property_timeout(prop_blinded), 4u);
    EXPECT_EQ(object_piles[12][8], nullptr) << "the timer fired: what rotted is gone";
}

TEST_F(HeroTimeouts, StoningSpeaksEachStageAndEndsInAStatue) {
    hero.properties[prop_fast].intrinsic = from_outside;
    // A count of 5 gives one stage a tick: four that speak and a fifth that kills.
    set_property_timeout(prop_stoned, 5);
    tick();
    EXPECT_EQ(hero.properties[prop_fast].intrinsic, 0u);  // the speed is gone at once
    tick();
    tick();
    // tick() does not run the code that counts helplessness up, so the -3 set by the third stage
    // is still there to read.
    EXPECT_EQ(multi_turns, -3);  // the limbs turned to stone
    tick();
    EXPECT_EQ(all_lines(),
              "[You are slowing down.][Your limbs are stiffening.][Your limbs have turned to stone.]"
              "[You have turned to stone.]");
    // The last stage ends the game; its entry in the log names the death.
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("troxdelve_stoning_" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (int area : {score_area, lock_area}) set_area_prefix((dir.string() + "/").c_str(), area);
    // EXPECT_EXIT matches its pattern against the standard error of the child process, so the
    // port's texts are sent there instead of to the captured lines.
    active_port.write_text = [](int, int, const char *text) { std::fprintf(stderr, "[%s]\n", text); };
    active_port.message_with_key = [](int, int, const char *text) {
        std::fprintf(stderr, "[%s]\n", text);
        return 0;
    };
    // The game ends in a child process, so this test goes on afterwards and can read the log the
    // child left on disk.
    EXPECT_EXIT(tick(), testing::ExitedWithCode(0), "You are a statue\\.\\]");
    for (int area : {score_area, lock_area}) clear_area_prefix(area);
    std::ifstream in(dir / "logfile");
    std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find(",killed by petrification\n"), std::string::npos) << log;
    fs::remove_all(dir);
}

TEST_F(HeroTimeouts, FumblingFromAWornItemComesBackAndFromOutsideOnce) {
    hero.moved_this_turn = 1;
    // The boots are a lasting source: when the count runs out a new one of 1 to 20 turns is drawn.
    hero.properties[prop_fumbling].extrinsic = worn_bit_boots;
    set_property_timeout(prop_fumbling, 1);
    tick();
    EXPECT_EQ(multi_turns, -2);
    EXPECT_GE(property_timeout(prop_fumbling), 1u);
    EXPECT_LE(property_timeout(prop_fumbling), 20u);

    // Cleared so that the -2 checked below can only come from the second fall.
    multi_turns = 0;
    // Source bit and a count of 1 in one word, with nothing worn. The end of the count takes the
    // source with it, so the word becomes 0 and no new count is drawn.
    hero.properties[prop_fumbling] = hero_property{0, 0, from_outside | 1};
    tick();
    EXPECT_EQ(multi_turns, -2);
    EXPECT_EQ(hero.properties[prop_fumbling].intrinsic, 0u);  // gone
}

TEST_F(HeroTimeouts, AHeroWhoResistsSleepIsNeverPutToSleep) {
    hero.properties[prop_sleepy].extrinsic = worn_bit_left_ring;
    hero.properties[prop_sleep_resistance].intrinsic = from_outside;
    // The new count is random, so the range is checked over several rounds. Setting it to 1 makes
    // it run out on the very next tick.
    for (int round = 0; round < 5; ++round) {
        set_property_timeout(prop_sleepy, 1);
        tick();
        EXPECT_EQ(multi_turns, 0);
        EXPECT_GE(property_timeout(prop_sleepy), 1u);
        EXPECT_LE(property_timeout(prop_sleepy), 100u);
    }
    // Without the resistance the hero falls asleep for 1..20 turns.
    hero.properties[prop_sleep_resistance].intrinsic = 0;
    set_property_timeout(prop_sleepy, 1);
    tick();
    EXPECT_TRUE(said("You fall asleep.")) << all_lines();
    EXPECT_LE(multi_turns, -1);
    EXPECT_GE(multi_turns, -20);
    EXPECT_TRUE(hero_is_asleep());
    EXPECT_FALSE(gflags.sound);
    // The next attack must lie beyond the end of this sleep: after falling asleep for 20 turns the
    // count is at least 21.
    EXPECT_GT(property_timeout(prop_sleepy), static_cast<uint32_t>(-multi_turns));
    // With a null text the message stored when the sleep began is shown.
    resume_movement(nullptr);
    EXPECT_TRUE(said("You wake up.")) << all_lines();
    EXPECT_TRUE(gflags.sound);
}

TEST_F(HeroTimeouts, VomitingConfusesStunsAndEndsQuietly) {
    set_property_timeout(prop_vomiting, 15);
    // Fourteen ticks take the count from 15 to 1, by which time the five stages have spoken.
    for (int i = 0; i < 14; ++i) tick();
    EXPECT_EQ(all_lines(),
              "[You are feeling mildly nauseated.][You feel slightly confused.][You can't seem to think straight.]"
              "[You feel incredibly sick.][You suddenly vomit!]");
    EXPECT_GT(property_timeout(prop_confused), 0u);
    EXPECT_GT(property_timeout(prop_stunned), 0u);
    // The nausea has run its course: it ends without a word.
    tick();
    EXPECT_EQ(hero.properties[prop_vomiting].intrinsic, 0u);
    EXPECT_FALSE(said("You feel much less nauseated now.")) << all_lines();
}

TEST_F(HeroTimeouts, SpellProtectionThinsAtEachInterval) {
    hero.spell_protection = 2;
    hero.spell_protection_interval = 10;
    // The first tick ends this countdown and starts it again at the interval of 10, so the second
    // layer goes ten ticks later.
    hero.spell_protection_countdown = 1;
    tick();
    EXPECT_EQ(hero.spell_protection, 1);
    EXPECT_TRUE(said("The golden haze around you becomes less dense.")) << all_lines();
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(hero.spell_protection, 0);
    EXPECT_TRUE(said("The golden haze around you disappears.")) << all_lines();
}

}  // namespace
