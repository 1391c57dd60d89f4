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
    EXPECT_TRUE(frame_contains(pixels.data(), "It misses.")) << frame_text(pixels.data())[0];
}

}  // namespace
