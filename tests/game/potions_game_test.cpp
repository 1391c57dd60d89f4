// Drinking and dipping from the keyboard in a whole game: a Healer drinks
// one of the healing potions it starts with, dips one potion into the
// other, and drinks wished-for cursed potions that take it upward.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    // The same in debug mode, where the player wishes with ^W; the first
    // wish becomes k, the second l.
    int play_wishing(const std::string &keys) {
        return run("char y\nchar esc\nchar esc\nchar esc\n" + keys + "alt q\nchar y\nchar q\nchar x\n",
                   {"-D", "-uquorin", "-pHealer"});
    }
    static std::string wish(const std::string &what) { return "char ^W\ntext " + what + "\nchar enter\nchar esc\n"; }
};

TEST_F(PotionsInPlay, QDrinksAChosenPotion) {
    ASSERT_EQ(play("char q\nsnap asked\nchar d\nsnap drank\nchar i\nsnap left\nchar esc\n"), 0) << output();
    EXPECT_TRUE(frame_contains(frame_pixels("asked").data(), "What do you want to drink?")) << frame_rows("asked");
    EXPECT_TRUE(frame_contains(frame_pixels("drank").data(), "You feel better.")) << frame_rows("drank");
    EXPECT_TRUE(frame_contains(frame_pixels("left").data(), "3 uncursed potions of healing")) << frame_rows("left");
}

TEST_F(PotionsInPlay, AltDDipsOnePotionIntoAnother) {
    ASSERT_EQ(play("alt d\nchar d\nsnap into\nchar e\nsnap mixed\nchar esc\n"), 0) << output();
    EXPECT_TRUE(frame_contains(frame_pixels("into").data(), "What do you want to dip into?")) << frame_rows("into");
    EXPECT_TRUE(frame_contains(frame_pixels("mixed").data(), "The potions mix...")) << frame_rows("mixed");
}

TEST_F(PotionsInPlay, CursedGainLevelOnTheTopLevelWithTheAmuletRisesToTheEarth) {
    std::filesystem::path journal = dir / "journal.txt";
    extra_environment.push_back("TROXDELVE_JOURNAL=" + journal.string());
    ASSERT_EQ(play_wishing(wish("cursed potion of gain level") + wish("Amulet of Vadova") +
                           "char q\nchar k\nsnap risen\nchar esc\nchar esc\n"),
              0)
        << output();
    EXPECT_TRUE(frame_contains(frame_pixels("risen").data(), "You rise up, through the ceiling!")) << frame_rows("risen");
    std::ifstream in(journal);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t risen = text.find("message You rise up, through the ceiling!");
    ASSERT_NE(risen, std::string::npos) << text;
    EXPECT_NE(text.find("message You are surrounded by solid rock.", risen), std::string::npos)
        << "the earth level greets the hero: " << text;
}

TEST_F(PotionsInPlay, CursedLevitationOnTheUpStairsClimbsThem) {
    // A new game begins on the up stairs of the first level, whose climb
    // out of the dungeon asks first.
    ASSERT_EQ(play_wishing(wish("cursed potion of levitation") + "char q\nchar k\nchar space\nsnap climb\nchar n\n"),
              0)
        << output();
    EXPECT_TRUE(frame_contains(frame_pixels("climb").data(), "Beware, there will be no return!")) << frame_rows("climb");
    EXPECT_FALSE(frame_contains(frame_pixels("climb").data(), "You hit your")) << frame_rows("climb");
}

}  // namespace
