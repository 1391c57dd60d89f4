// Whole games on the fixed calendar: the hero waits, searching, in the
// first room; a hostile monster of the first level finds the way there, comes
// next to the hero and attacks, hits, and in the end kills the hero.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    script += "alt q\nchar y\nchar q\nchar x\n";
    ASSERT_EQ(run(script, {"-uTester"}), 0) << output();

    int first_attack = -1;
    for (int i = 0; i < waits && first_attack < 0; ++i) {
        std::vector<uint32_t> pixels = frame_pixels(("wait" + std::to_string(i)).c_str());
        if (frame_contains(pixels.data(), "The newt misses.") || frame_contains(pixels.data(), "The newt bites!"))
            first_attack = i;
    }
    ASSERT_GE(first_attack, 1) << "the attack comes after some waiting, not at once";
    // The attack stopped the search: the hero was told at once, in the frame above.
    bool bitten = false;
    for (int i = first_attack; i < waits && !bitten; ++i)
        bitten = frame_contains(frame_pixels(("wait" + std::to_string(i)).c_str()).data(), "The newt bites!");
    EXPECT_TRUE(bitten) << "the monster's bite lands";
}

TEST_F(MonstersInPlay, TheHeroWhoKeepsWaitingIsKilledAndToldOfWhat) {
    constexpr int waits = 120;
    // A space between the searches dismisses each more-marker without
    // skipping the messages behind it.
    std::string script = "char y\nchar esc\n";
    for (int i = 0; i < waits; ++i) script += "text 100s\nsnap wait" + std::to_string(i) + "\nchar space\nsnap space" + std::to_string(i) + "\n";
    ASSERT_EQ(run(script, {"-uTester"}), 0) << output();

    int death = -1;
    for (int i = 0; i < waits && death < 0; ++i) {
        std::string name = "wait" + std::to_string(i);
        if (!std::filesystem::exists(dir / (name + ".png"))) break;
        if (frame_contains(frame_pixels(name.c_str()).data(), "You die...")) death = i;
    }
    ASSERT_GE(death, 1) << "the hero dies of the bites";
    std::vector<uint32_t> pixels = frame_pixels(("wait" + std::to_string(death)).c_str());
    // Where the rows break depends on what was said before the bite.
    std::string top = frame_text(pixels.data())[0] + " " + frame_text(pixels.data())[1];
    EXPECT_NE(top.find("The newt bites!"), std::string::npos) << top;
    EXPECT_NE(top.find("You die..."), std::string::npos) << top;
    // The keys that follow answer the end's questions; the stone names the
    // hero, the gold and the killer, and the year of the game's clock.
    int stone = -1;
    for (int i = death; i < waits && stone < 0; ++i) {
        for (const char *kind : {"wait", "space"}) {
            std::string name = kind + std::to_string(i);
            if (stone < 0 && std::filesystem::exists(dir / (name + ".png")) &&
                frame_contains(frame_pixels(name.c_str()).data(), "PEACE"))
                stone = i;
        }
    }
    ASSERT_GE(stone, death) << "the tombstone is shown";
    std::vector<uint32_t> shown = frame_pixels(("space" + std::to_string(stone)).c_str());
    if (!frame_contains(shown.data(), "PEACE")) shown = frame_pixels(("wait" + std::to_string(stone)).c_str());
    for (const char *text : {"REST", "Tester", "0 Au", "killed by a newt", "2026", "Goodbye Tester the"})
        EXPECT_TRUE(frame_contains(shown.data(), text)) << text;
    // The score list ends the game: the new entry with its death, then the exit prompt.
    std::vector<uint32_t> last = frame_pixels("last");
    for (const char *text : {"No  Points     Name", "Tester-", "Killed by a newt.", "Press any key to exit"})
        EXPECT_TRUE(frame_contains(last.data(), text)) << text;
    std::ifstream log(dir / "logfile");
    std::string line((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(line.find("Tester,killed by a newt\n"), std::string::npos) << line;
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
    script += "alt q\nchar y\nchar q\nchar x\n";
    ASSERT_EQ(run(script, {"-uTester"}), 0) << output();

    int kill = -1;
    for (int i = 0; i < snaps && kill < 0; ++i) {
        std::vector<uint32_t> pixels = frame_pixels(("blow" + std::to_string(i)).c_str());
        if (frame_contains(pixels.data(), "You kill the newt!")) kill = i;
    }
    ASSERT_GE(kill, 0) << "the newt is killed";
    // After the kill the blows meet thin air: the newt is gone. (The game
    // may end before the script does: other monsters come and bite.)
    bool thin_air = false;
    for (int i = kill + 1; i < snaps && !thin_air; ++i) {
        std::string name = "blow" + std::to_string(i);
        if (!std::filesystem::exists(dir / (name + ".png"))) break;
        thin_air = frame_contains(frame_pixels(name.c_str()).data(), "You attack thin air.");
    }
    EXPECT_TRUE(thin_air);
}

}  // namespace
