// A wand in a whole game: the debug kit gives a wand of striking, a
// monster is made beside the hero, and the hero zaps the wand round about
// until the beam meets it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"

namespace {

class Wands : public game_run_fixture {};

TEST_F(Wands, TheHeroZapsAWandOfStrikingFromTheDebugKitAtAMonster) {
    std::ofstream(dir / "kit.txt") << "wand of striking (0:8)\n";
    extra_environment = {"WIZKIT=" + (dir / "kit.txt").string()};
    // Without a starting pet, which could kill the jackal before the beam
    // finds it.
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:none\n";
    // The wand is the pack's fifth object; the jackal comes next to the hero.
    std::string script = "char y\nchar esc\nchar ^G\ntext jackal\nchar enter\nsnap made\nchar esc\n";
    const std::string directions = "hjklyubn";
    for (size_t i = 0; i < directions.size(); ++i)
        script += "char z\nchar e\nchar " + std::string(1, directions[i]) + "\nsnap zap" + std::to_string(i) +
                  "\nchar esc\nchar esc\n";
    ASSERT_EQ(run(script + "alt q\nchar y\nchar q\nchar x\n", {"-D", "-uquorin-val-hum-fem-neu"}), 0) << output();
    bool met = false;
    std::string all;
    for (size_t i = 0; i < directions.size(); ++i) {
        std::string name = "zap" + std::to_string(i);
        std::vector<uint32_t> pixels = frame_pixels(name.c_str());
        met |= frame_contains(pixels.data(), "The wand hits the jackal") ||
               frame_contains(pixels.data(), "The wand misses the jackal");
        all += frame_rows(name.c_str());
    }
    EXPECT_TRUE(met) << frame_rows("made") << all;
}

}  // namespace
