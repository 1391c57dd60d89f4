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

namespace {

class MonsterWands : public game_run_fixture {};

TEST_F(MonsterWands, DispaterZapsAWandAtTheHero) {
    // Dispater always carries a wand of striking and may carry another
    // attack wand besides; it zaps them while they have charges, before it
    // strikes. The cloak and the amulet keep the hero alive through the zaps.
    std::ofstream(dir / "kit.txt") << "cloak of magic resistance\namulet of reflection\n";
    extra_environment = {"WIZKIT=" + (dir / "kit.txt").string()};
    std::string script = "char y\nchar esc\nchar W\nchar e\nchar esc\nchar P\nchar f\nchar esc\n"
                         "char ^G\ntext hostile Dispater\nchar enter\nsnap made\nchar esc\n";
    constexpr int waits = 8;
    for (int i = 0; i < waits; ++i) script += "char s\nsnap wait" + std::to_string(i) + "\nchar esc\nchar esc\n";
    ASSERT_EQ(run(script + "alt q\nchar y\nchar q\nchar x\n", {"-D", "-uquorin-val-hum-fem-neu"}), 0) << output();
    // Seen, it zaps the wand by name; unseen, the zap is heard nearby. The
    // beam of striking at a hero with magic resistance goes "Boing!"; a ray
    // reflects from the amulet.
    bool zapped = false, at_hero = false;
    std::string all;
    for (int i = 0; i < waits; ++i) {
        std::vector<uint32_t> pixels = frame_pixels(("wait" + std::to_string(i)).c_str());
        for (const std::string &row : frame_text(pixels.data())) all += row + "\n";
        zapped |= frame_contains(pixels.data(), "zaps a wand of") || frame_contains(pixels.data(), "You hear a nearby zap.");
        at_hero |= frame_contains(pixels.data(), "Boing!") || frame_contains(pixels.data(), "reflects from your");
    }
    EXPECT_TRUE(zapped) << all;
    EXPECT_TRUE(at_hero) << all;
}

}  // namespace
