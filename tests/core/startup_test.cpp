// Start-up: the command-line switches, the debug-name rule, the entered-name
// substitutions, the usage text and the welcome message.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/roles.h"
#include "display/map_memory.h"
#include "frontend/window_port.h"

namespace {

// Drives the start-up functions with made-up command lines and names, then checks the globals they
// set and the text they print. The fixture puts the flags, the name and the symbol set back to
// known values and swaps in a window port whose two text hooks append to raw_lines and
// window_lines. A test calls parse or sets the globals itself, runs the function and reads the
// result from those globals or from the last captured line.
std::vector<std::string> raw_lines;
std::vector<std::string> window_lines;
void to_raw(const char *text) { raw_lines.push_back(text); }
void to_window(int, int, const char *text) { window_lines.push_back(text); }

class Switches : public ::testing::Test {
protected:
    void SetUp() override {
        gflags = game_flags{};
        // -1 means that nothing has been chosen, since 0 is a valid table index.
        gflags.initial_role = gflags.initial_race = gflags.initial_gender = gflags.initial_alignment = -1;
        iflags.news = true;
        player_name[0] = '\0';
        current_symbol_set = 0;
        raw_lines.clear();
        window_lines.clear();
        // Starts from an empty port, so that only the two capturing hooks below are filled in.
        active_port = window_port{};
        active_port.raw_text = to_raw;
        active_port.write_text = to_window;
        windows_up = false;
    }
    void TearDown() override { active_port = window_port{}; }

    // Builds an argv the way main receives it: program name first, a null pointer last, the count
    // leaving out the null. The name is inserted before pointers are taken, because inserting can
    // move the strings. They die when parse returns, so whatever the parser keeps must have been
    // copied.
    void parse(std::vector<std::string> args) {
        args.insert(args.begin(), "Troxdelve.EXE");
        std::vector<char *> argv;
        for (std::string &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        parse_switches(static_cast<int>(args.size()), argv.data());
    }
};

TEST_F(Switches, PlayerNameAttachedOrSeparateAndCut) {
    parse({"-uMerlin"});
    EXPECT_STREQ(player_name, "Merlin");
    // Cleared so that the separate form cannot pass on the name left by the attached one.
    player_name[0] = '\0';
    parse({"-u", "Merlin"});
    EXPECT_STREQ(player_name, "Merlin");
    parse({"-u", std::string(50, 'n')});
    EXPECT_EQ(std::string(player_name), std::string(31, 'n'));
    player_name[0] = '\0';
    parse({"-u"});
    EXPECT_STREQ(player_name, "");
    EXPECT_EQ(raw_lines.back(), "Player name expected after -u");
}

TEST_F(Switches, FlagsAndSymbolSets) {
    struct flag_case {
        const char *arg;
        int symbol_set;
        bool debug, explore, random, news;
    };
    // The columns are symbol set, debug, explore, random and news; news starts out true, so only
    // -n shows false. Case matters for the letter d: -dec picks a symbol set, while -DECgraphics
    // is read as -D and turns on debug mode. Too short or unknown words such as -i and -dx change
    // nothing.
    const flag_case cases[] = {
        {"-dec", 2, false, false, false, true},  {"-DECgraphics", 0, true, false, false, true},
        {"-IBM", 1, false, false, false, true},  {"-ibm", 1, false, false, false, true},
        {"-i", 0, false, false, false, true},    {"-dx", 0, false, false, false, true},
        {"-D", 0, true, false, false, true},     {"-X", 0, false, true, false, true},
        {"-@", 0, false, false, true, true},     {"-n", 0, false, false, false, false},
    };
    for (const flag_case &c : cases) {
        // Flags set by one switch would otherwise still be on in the next case.
        SetUp();
        parse({c.arg});
        EXPECT_EQ(current_symbol_set, c.symbol_set) << c.arg;
        EXPECT_EQ(gflags.debug_mode, c.debug) << c.arg;
        EXPECT_EQ(gflags.explore_mode, c.explore) << c.arg;
        EXPECT_EQ(gflags.random_character, c.random) << c.arg;
        EXPECT_EQ(iflags.news, c.news) << c.arg;
    }
}

// -X comes before the plain word and takes effect; -D comes after it and is never reached.
TEST_F(Switches, ParsingStopsAtTheFirstWordThatIsNoSwitch) {
    parse({"-X", "Merlin", "-D"});
    EXPECT_TRUE(gflags.explore_mode);
    EXPECT_FALSE(gflags.debug_mode);
}

// Mixes values given as a separate word with one attached to its switch. A value that matches no
// entry leaves the field at -1, as if the switch had not been given.
TEST_F(Switches, ChoicesNamingNothingAreLeftAlone) {
    parse({"-p", "Nobody", "-rNothing", "-g", "x", "-a", "y"});
    EXPECT_EQ(gflags.initial_role, -1);
    EXPECT_EQ(gflags.initial_race, -1);
    EXPECT_EQ(gflags.initial_gender, -1);
    EXPECT_EQ(gflags.initial_alignment, -1);
}

TEST_F(Switches, DebugModeOnlyForTheDebugName) {
    struct debug_case {
        const char *name;
        bool debug, explore;
    };
    const debug_case cases[] = {
        {configured_debug_name(), true, false},
        {"Merlin", false, true},
        {"QUORIN", false, true},  // compared exactly
    };
    for (const debug_case &c : cases) {
        // Each case starts as if debug mode had been asked for. The rule either keeps it or trades
        // it for explore mode.
        gflags.debug_mode = true;
        gflags.explore_mode = false;
        std::snprintf(player_name, sizeof player_name, "%s", c.name);
        apply_debug_name_rule();
        EXPECT_EQ(gflags.debug_mode, c.debug) << c.name;
        EXPECT_EQ(gflags.explore_mode, c.explore) << c.name;
    }
    // The name is still the last one of the table, which is not the debug name, so only the
    // missing request keeps explore mode off.
    gflags.debug_mode = false;
    gflags.explore_mode = false;
    apply_debug_name_rule();
    EXPECT_FALSE(gflags.explore_mode) << "without the switch nothing changes";
}

TEST(PlayerNames, SubstitutionsIgnoreCase) {
    EXPECT_STREQ(substitute_player_name("Player"), "Wanderer");
    EXPECT_STREQ(substitute_player_name("ME"), "Wanderer");
    EXPECT_STREQ(substitute_player_name("myself"), "Wanderer");
    EXPECT_STREQ(substitute_player_name("troxdelve"), "Delver");
    const char *kept = "Merlin";
    // Compares addresses, not text: a name without a substitute comes back as the caller's own
    // pointer.
    EXPECT_EQ(substitute_player_name(kept), kept);
}

TEST_F(Switches, UsageText) {
    print_usage();
    ASSERT_EQ(raw_lines.size(), 1u);
    EXPECT_EQ(raw_lines[0],
              "\nUsage:\nMurkdelve [-d dir] -s [-r race] [-p profession] [maxrank] [name]...\n       or"
              "\nMurkdelve [-d dir] [-u name] [-r race] [-p profession] [-[DX]] [-n] [-I] [-i] [-d]\n");
}

TEST_F(Switches, WelcomeMessages) {
    iflags.windows_ready = true;
    std::snprintf(player_name, sizeof player_name, "%s", "Merlin");
    hero_role = role_table[role_wizard];
    hero_race = race_table[race_human];
    hero.alignment_at_birth = hero.alignment_base = 0;
    gflags.female = false;
    greet_player(true);
    EXPECT_EQ(window_lines.back(), "Hello Merlin, welcome to Murkdelve!  You are a neutral male human Wizard.");
    greet_player(false);
    EXPECT_EQ(window_lines.back(), "Hello Merlin, the human Wizard, welcome back to Murkdelve!");
    // Birth alignment 0 and base 1 now differ, so the returning hero's greeting adds the
    // alignment, and it is the one from birth. While the two were equal the greeting left it out.
    hero.alignment_base = 1;  // a helm changed it: the birth alignment is named
    greet_player(false);
    EXPECT_EQ(window_lines.back(), "Hello Merlin, the neutral human Wizard, welcome back to Murkdelve!");

    hero_role = role_table[role_priest];  // a role with a female name says no gender
    hero_race = race_table[race_elf];
    hero.alignment_at_birth = hero.alignment_base = -1;
    gflags.female = true;
    greet_player(true);
    EXPECT_EQ(window_lines.back(), "Hello Merlin, welcome to Murkdelve!  You are a chaotic elven Priestess.");
    hero_role = role_table[role_knight];
    greet_player(true);
    EXPECT_EQ(window_lines.back(), "Salutations Merlin, welcome to Murkdelve!  You are a chaotic female elven Knight.");
    // SetUp does not reset this flag, so it has to be put back here for the tests that follow.
    iflags.windows_ready = false;
}

// malloc(0) is allowed to return null, but checked_alloc must not. The block is released with
// std::free, so it has to come from the malloc family. Pointer text differs between platforms, so
// it is only checked not to be empty.
TEST(Allocation, CheckedAllocGivesMemory) {
    void *p = checked_alloc(0);
    EXPECT_NE(p, nullptr);
    std::free(p);
    char buffer[32];
    EXPECT_STRNE(format_pointer(&buffer, buffer, sizeof buffer), "");
}

}  // namespace
