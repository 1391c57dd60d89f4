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

// The monster named in a melee line of the frame's message rows ("The newt
// misses.", "The jackal bites!"), or "" when there is none. Which monster of
// the first level comes first depends on everything level creation draws.
std::string attacker_in(const std::vector<uint32_t> &pixels, bool hits_only = false) {
    std::vector<std::string> rows = frame_text(pixels.data());
    for (int r = 0; r < 2 && r < static_cast<int>(rows.size()); ++r) {
        const std::string &row = rows[r];
        for (size_t at = row.find("The "); at != std::string::npos; at = row.find("The ", at + 1)) {
            for (const char *verb : {" misses.", " bites!", " hits!", " butts!", " kicks!", " stings!", " touches you!"}) {
                if (hits_only && std::string(verb) == " misses.") continue;
                size_t end = row.find(verb, at);
                if (end == std::string::npos) continue;
                std::string name = row.substr(at + 4, end - at - 4);
                if (!name.empty() && name.find('.') == std::string::npos && name.find('!') == std::string::npos)
                    return name;
            }
        }
    }
    return "";
}

class MonstersInPlay : public game_run_fixture {};

TEST_F(MonstersInPlay, AHostileMonsterOfTheFirstLevelComesAndAttacks) {
    // Alone: a starting pet would meet the monster first.
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:none\n";
    constexpr int waits = 20;
    std::string script = "char y\nchar esc\n";
    for (int i = 0; i < waits; ++i) script += "text 100s\nsnap wait" + std::to_string(i) + "\nchar esc\n";
    script += "alt q\nchar y\nchar q\nchar x\n";
    ASSERT_EQ(run(script, {"-uTester"}), 0) << output();

    int first_attack = -1;
    std::string attacker;
    for (int i = 0; i < waits && first_attack < 0; ++i) {
        std::string name = "wait" + std::to_string(i);
        if (!std::filesystem::exists(dir / (name + ".png"))) break;
        attacker = attacker_in(frame_pixels(name.c_str()));
        if (!attacker.empty()) first_attack = i;
    }
    ASSERT_GE(first_attack, 1) << "the attack comes after some waiting, not at once";
    // The attack stopped the search: the hero was told at once, in the frame above.
    bool hit = false;
    for (int i = first_attack; i < waits && !hit; ++i) {
        std::string name = "wait" + std::to_string(i);
        if (!std::filesystem::exists(dir / (name + ".png"))) break;
        hit = attacker_in(frame_pixels(name.c_str()), true) == attacker;
    }
    EXPECT_TRUE(hit) << "the " << attacker << "'s attack lands";
}

TEST_F(MonstersInPlay, TheHeroWhoKeepsWaitingIsKilledAndToldOfWhat) {
    // Alone: a starting pet would fight off what comes.
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:none\n";
    constexpr int waits = 120;
    // A space between the searches dismisses each more-marker without
    // skipping the messages behind it.
    std::string script = "char y\nchar esc\n";
    for (int i = 0; i < waits; ++i) script += "text 100s\nsnap wait" + std::to_string(i) + "\nchar space\nsnap space" + std::to_string(i) + "\n";
    ASSERT_EQ(run(script, {"-uTester"}), 0) << output();

    // The frames in the order they were snapped.
    std::vector<std::string> frames;
    for (int i = 0; i < waits; ++i)
        for (const char *kind : {"wait", "space"})
            if (std::filesystem::exists(dir / (kind + std::to_string(i) + ".png"))) frames.push_back(kind + std::to_string(i));
    int death = -1;
    for (int i = 0; i < static_cast<int>(frames.size()) && death < 0; ++i)
        if (frame_contains(frame_pixels(frames[i].c_str()).data(), "You die...")) death = i;
    ASSERT_GE(death, 2) << "the hero dies of the attacks";
    std::vector<uint32_t> pixels = frame_pixels(frames[death].c_str());
    // Where the rows break depends on what was said before the blow: the
    // killing blow is told in the frame of the death or, behind a more-marker,
    // in the one before.
    std::string top = frame_text(pixels.data())[0] + " " + frame_text(pixels.data())[1];
    std::string killer = attacker_in(pixels, true);
    if (killer.empty()) killer = attacker_in(frame_pixels(frames[death - 1].c_str()), true);
    ASSERT_FALSE(killer.empty()) << top;
    EXPECT_NE(top.find("You die..."), std::string::npos) << top;
    const std::string article = std::string("aeiou").find(killer[0]) != std::string::npos ? "an " : "a ";
    // The keys that follow answer the end's questions; the stone names the
    // hero, the gold and the killer, and the year of the game's clock.
    int stone = -1;
    for (int i = death; i < static_cast<int>(frames.size()) && stone < 0; ++i)
        if (frame_contains(frame_pixels(frames[i].c_str()).data(), "PEACE")) stone = i;
    ASSERT_GE(stone, death) << "the tombstone is shown";
    std::vector<uint32_t> shown = frame_pixels(frames[stone].c_str());
    for (std::string text : {std::string("REST"), std::string("Tester"), std::string("0 Au"), "killed by " + article,
                             std::string("2026"), std::string("Goodbye Tester the")})
        EXPECT_TRUE(frame_contains(shown.data(), text)) << text;
    // The score list ends the game: the new entry with its death, then the exit prompt.
    std::vector<uint32_t> last = frame_pixels("last");
    for (std::string text : {std::string("No  Points     Name"), std::string("Tester-"), "Killed by " + article + killer + ".",
                             std::string("Press any key to exit")})
        EXPECT_TRUE(frame_contains(last.data(), text)) << text;
    std::ifstream log(dir / "logfile");
    std::string line((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(line.find("Tester,killed by " + article + killer + "\n"), std::string::npos) << line;
}

}  // namespace

namespace {

class HeroFights : public game_run_fixture {};

// A samurai waits in the first room, alone: a starting pet might take the
// kill. Once a monster has come, the hero strikes in every direction with the
// fight prefix until it is dead. The monster that comes may keep away, and
// the hero would starve waiting: then the game is played again on the next
// calendar minute.
TEST_F(HeroFights, TheHeroKillsAMonsterOfTheFirstLevel) {
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:none\n";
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
    auto shot = [&](int i) { return "blow" + std::to_string(i); };
    auto snapped = [&](int i) { return std::filesystem::exists(dir / (shot(i) + ".png")); };
    int kill = -1;
    for (int minute = 0; minute < 6 && kill < 0; ++minute) {
        extra_environment = {"TROXDELVE_TIME=" + std::to_string(1773144000 + 60 * minute)};
        for (int i = 0; i < snaps; ++i) std::filesystem::remove(dir / (shot(i) + ".png"));
        ASSERT_EQ(run(script, {"-uTester", "-pSamurai"}), 0) << output();
        for (int i = 0; i < snaps && kill < 0 && snapped(i); ++i)
            if (frame_contains(frame_pixels(shot(i).c_str()).data(), "You kill the ")) kill = i;
    }
    ASSERT_GE(kill, 0) << "the monster is killed";
    // After the kill the blows meet thin air: the monster is gone. (The game
    // may end before the script does: other monsters come and bite.)
    bool thin_air = false;
    for (int i = kill + 1; i < snaps && !thin_air && snapped(i); ++i)
        thin_air = frame_contains(frame_pixels(shot(i).c_str()).data(), "You attack thin air.");
    EXPECT_TRUE(thin_air);
}

}  // namespace
