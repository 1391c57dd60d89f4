// A whole game on the fixed calendar: the hero waits, searching, in the
// first room; a hostile monster of the first level finds the way there, comes
// next to the hero and attacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"

namespace {

class MonstersInPlay : public game_run_fixture {};

TEST_F(MonstersInPlay, AHostileMonsterOfTheFirstLevelComesAndAttacks) {
    constexpr int waits = 20;
    std::string script = "char y\nchar esc\n";
    for (int i = 0; i < waits; ++i) script += "text 100s\nsnap wait" + std::to_string(i) + "\nchar esc\n";
    script += "alt q\nchar x\n";
    ASSERT_EQ(run(script, {"-uTester"}), 0) << output();

    int first_attack = -1;
    for (int i = 0; i < waits && first_attack < 0; ++i) {
        std::vector<uint32_t> pixels = frame_pixels(("wait" + std::to_string(i)).c_str());
        if (frame_contains(pixels.data(), "misses.")) first_attack = i;
    }
    ASSERT_GE(first_attack, 1) << "the attack comes after some waiting, not at once";
    // The attack stopped the search: the hero was told at once.
    std::vector<uint32_t> pixels = frame_pixels(("wait" + std::to_string(first_attack)).c_str());
    EXPECT_TRUE(frame_contains(pixels.data(), "The newt misses.")) << frame_text(pixels.data())[0];
}

}  // namespace

namespace {

class HeroFights : public game_run_fixture {};

// The same game: once the newt has come, the hero strikes in every
// direction with the fight prefix until it is dead.
TEST_F(HeroFights, TheHeroKillsANewtOfTheFirstLevel) {
    constexpr int waits = 20;
    const char directions[] = "hjklyubn";
    std::string script = "char y\nchar esc\n";
    int snaps = 0;
    for (int i = 0; i < waits; ++i) {
        script += "text 100s\nchar esc\n";
        for (int d = 0; d < 8; ++d) {
            script += std::string("char F\nchar ") + directions[d] + "\nsnap blow" + std::to_string(snaps++) +
                      "\nchar esc\n";
        }
    }
    script += "alt q\nchar x\n";
    ASSERT_EQ(run(script, {"-uTester"}), 0) << output();

    int kill = -1;
    for (int i = 0; i < snaps && kill < 0; ++i) {
        std::vector<uint32_t> pixels = frame_pixels(("blow" + std::to_string(i)).c_str());
        if (frame_contains(pixels.data(), "You kill the newt!")) kill = i;
    }
    ASSERT_GE(kill, 0) << "the newt is killed";
    // After the kill the blows meet thin air: the newt is gone.
    std::vector<uint32_t> after = frame_pixels(("blow" + std::to_string(snaps - 1)).c_str());
    EXPECT_TRUE(frame_contains(after.data(), "You attack thin air.")) << frame_text(after.data())[0];
}

}  // namespace
