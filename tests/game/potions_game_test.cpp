// Drinking and dipping from the keyboard in a whole game: a Healer drinks
// one of the healing potions it starts with, and dips one potion into the
// other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"

namespace {

class PotionsInPlay : public game_run_fixture {
protected:
    // A new Healer for "Tester", greeting and introduction dismissed; the
    // script ends by quitting. Its potions: d healing, e extra healing.
    int play(const std::string &keys) {
        return run("char y\nchar esc\nchar esc\nchar esc\n" + keys + "alt q\nchar y\nchar q\nchar x\n",
                   {"-uTester", "-pHealer"});
    }
    std::string rows(const char *name) {
        std::vector<uint32_t> pixels = frame_pixels(name);
        std::string all;
        for (const std::string &row : frame_text(pixels.data())) all += row + "\n";
        return all;
    }
};

TEST_F(PotionsInPlay, QDrinksAChosenPotion) {
    ASSERT_EQ(play("char q\nsnap asked\nchar d\nsnap drank\nchar i\nsnap left\nchar esc\n"), 0) << output();
    EXPECT_TRUE(frame_contains(frame_pixels("asked").data(), "What do you want to drink?")) << rows("asked");
    EXPECT_TRUE(frame_contains(frame_pixels("drank").data(), "You feel better.")) << rows("drank");
    EXPECT_TRUE(frame_contains(frame_pixels("left").data(), "3 uncursed potions of healing")) << rows("left");
}

TEST_F(PotionsInPlay, AltDDipsOnePotionIntoAnother) {
    ASSERT_EQ(play("alt d\nchar d\nsnap into\nchar e\nsnap mixed\nchar esc\n"), 0) << output();
    EXPECT_TRUE(frame_contains(frame_pixels("into").data(), "What do you want to dip into?")) << rows("into");
    EXPECT_TRUE(frame_contains(frame_pixels("mixed").data(), "The potions mix...")) << rows("mixed");
}

}  // namespace
