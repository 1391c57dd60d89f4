// The careless player's scripts: the same seed plays the same game, the
// scripts reach every command the game has, and no line can be misread by
// the headless backend.
#include "tests/soak/key_script.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/commands.h"

namespace {

// Joins the scripts of all sessions in order. No game runs here to show how a session really
// ended, so each one after the first gets the recovery answer, even after a save.
std::vector<std::string> all_lines(const game_plan &g) {
    std::vector<std::string> lines;
    for (size_t s = 0; s < g.sessions.size(); ++s) {
        std::vector<std::string> part = session_script(g.sessions[s], s > 0);
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

TEST(SoakScripts, ASeedPlaysTheSameGameEveryTimeAndAnotherSeedAnother) {
    // Each side plans the game from scratch, so state carried over from one call to the next would
    // show up as a difference.
    EXPECT_EQ(all_lines(plan_game(42)), all_lines(plan_game(42)));
    EXPECT_EQ(plan_game(42).calendar_time, plan_game(42).calendar_time);
    EXPECT_NE(all_lines(plan_game(42)), all_lines(plan_game(43)));
}

TEST(SoakScripts, OverTwoHundredGamesEveryCommandKeyAndExtendedCommandIsPlayed) {
    std::set<std::string> seen;
    bool wished = false, created = false, level_teleported = false, debug_game = false;
    // The seeds are fixed, so the result changes only with the tables or the draws. A new command
    // that is rarely drawn may need more games than these.
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        game_plan g = plan_game(seed);
        debug_game |= g.debug_mode;
        std::vector<std::string> lines = all_lines(g);
        for (size_t i = 0; i < lines.size(); ++i) {
            seen.insert(lines[i]);
            // The three flags below stand for debug play, and the same keys might also come up as
            // ordinary commands, so other games do not count.
            if (!g.debug_mode) continue;
            wished |= lines[i] == "char ^W";
            created |= lines[i] == "char ^G";
            level_teleported |= lines[i] == "char ^V";
        }
    }
    for (int i = 0; key_commands[i].key; ++i) {
        if (key_commands[i].key == '#') continue;  // typed with its command name below
        EXPECT_TRUE(seen.count(key_line(key_commands[i].key))) << "key " << key_line(key_commands[i].key);
    }
    for (int i = 0; i < extended_command_base_rows && extended_commands[i].name; ++i)
        EXPECT_TRUE(seen.count(std::string("text ") + extended_commands[i].name)) << extended_commands[i].name;
    EXPECT_TRUE(debug_game);
    EXPECT_TRUE(wished && created && level_teleported);
}

TEST(SoakScripts, OnlyTheLastSessionQuitsAndAGameIsKilledAtMostOnce) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        game_plan g = plan_game(seed);
        ASSERT_FALSE(g.sessions.empty());
        EXPECT_EQ(g.sessions.back().end, session_end::quit) << seed;
        int kills = 0;
        // Written as s + 1 < size() because size() is unsigned. The last session is left out,
        // having been checked above.
        for (size_t s = 0; s + 1 < g.sessions.size(); ++s) {
            EXPECT_NE(g.sessions[s].end, session_end::quit) << seed;
            if (g.sessions[s].end == session_end::kill) {
                ++kills;
                EXPECT_GT(g.sessions[s].kill_after_ms, 0);
            }
        }
        EXPECT_LE(kills, 1) << seed;
        EXPECT_EQ(g.debug_mode, g.player == "quorin") << seed;
    }
}

TEST(SoakScripts, KeysThatTheScriptFormatWouldMisreadAreWrittenByTheirCode) {
    // The rows take key_line through each of its five branches: Alt with a letter and with a code,
    // control, plain and hex.
    struct row {
        int key;
        const char *line;
    } rows[] = {
        {'a', "char a"},     {'Z', "char Z"},      {'7', "char 7"},      {'#', "char 0x23"},
        {' ', "char 0x20"},  {'.', "char 0x2e"},   {0x04, "char ^D"},    {0x80 | 'w', "alt w"},
        {0x80 | '?', "alt 0x3f"},
    };
    for (const row &r : rows) EXPECT_EQ(key_line(r.key), r.line);
    // No generated line is a comment or a blank line the backend would skip.
    for (const std::string &l : all_lines(plan_game(7))) {
        // An assertion rather than an expectation: the test has to stop before the next line reads
        // the first character of an empty string.
        ASSERT_FALSE(l.empty());
        EXPECT_NE(l[0], '#') << l;
    }
}

}  // namespace
