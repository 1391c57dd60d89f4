// Praying from the keyboard in a whole game: a Samurai brought low by
// stale potions prays, and its god heals it when the prayer ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"

namespace {

class PrayerInPlay : public game_run_fixture {
protected:
    std::string journal_text() {
        std::ifstream in(dir / "journal.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(PrayerInPlay, AHeroAtLowHitPointsPraysAndIsHealed) {
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:none\n";
    extra_environment.push_back("TROXDELVE_JOURNAL=" + (dir / "journal.txt").string());
    // Stale potions of sickness take one hit point each; the prayer is
    // confirmed, and in debug mode the gods are forced to be pleased, as
    // the prayer timeout of a new game would make it too soon.
    std::string keys = "char y\nchar esc\nchar esc\nchar esc\nchar ^W\ntext 20 blessed potions of sickness\nchar enter\nchar esc\n";
    for (int i = 0; i < 12; ++i) keys += "char q\nchar f\nchar esc\n";
    keys += "alt p\nsnap asked\nchar y\nchar space\nchar y\nchar space\nchar space\n";
    keys += "alt q\nchar y\nchar q\nchar x\n";
    ASSERT_EQ(run(keys, {"-D", "-uquorin", "-pSamurai"}), 0) << output();

    EXPECT_TRUE(frame_contains(frame_pixels("asked").data(), "Are you sure you want to pray?")) << frame_rows("asked");
    // "You feel much better." is the fix of low hit points alone.
    std::string text = journal_text();
    size_t begun = text.find("message You begin praying to ");
    ASSERT_NE(begun, std::string::npos) << text;
    size_t light = text.find("message You are surrounded by a shimmering light.", begun);
    size_t done = text.find("message You finish your prayer.", begun);
    size_t better = text.find("message You feel much better.", begun);
    EXPECT_NE(light, std::string::npos) << text;
    ASSERT_NE(done, std::string::npos) << text;
    ASSERT_NE(better, std::string::npos) << text;
    EXPECT_LT(done, better) << "the god heals once the prayer is over: " << text;
}

}  // namespace
