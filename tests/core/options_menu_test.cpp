// The options command's menu, its dedicated menus and text questions, the
// value texts of compound options, the option help, the class menu and the
// autopickup toggle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/messages.h"
#include "tests/core/option_fixture.h"

namespace {

using option_test::prompts;
using option_test::window_lines;

// Records the menus that the options command builds and answers them from a script. The fake port
// starts a new entry in menus at each menu_reset, adds lines and the prompt to the last entry, and
// lets run_menu take one answer from picks_to_make. A test usually runs the command once without
// answers to learn the identifiers of the lines, then queues picks and runs it again. After that
// it compares the recorded menus and the global options. The menus, the answers and the options
// are all global, so they are reset for each test.
struct seen_item {
    menu_id identifier;
    char accelerator;
    std::string text;
    bool preselected;
};
struct seen_menu {
    std::vector<seen_item> items;
    std::string prompt;
    // Stays -1 until the menu is really run, which tells a menu that was only built from one that
    // was shown.
    int how = -1;
};
std::vector<seen_menu> menus;
// The picks of each menu run in turn: identifiers, or {-1} for a cancel.
std::deque<std::vector<int>> picks_to_make;

// Plays the player's part for one menu. A cancel returns -1 and an empty answer or an empty queue
// returns 0; in both cases result is not written, so the caller must not read it. Otherwise the
// array comes from calloc and is not kept here, which leaves it to the caller to free.
int run_menu(int, int how, menu_pick **result) {
    menus.back().how = how;
    // The answer is copied before pop_front, because removing the entry destroys it.
    std::vector<int> picks = picks_to_make.empty() ? std::vector<int>{} : picks_to_make.front();
    if (!picks_to_make.empty()) picks_to_make.pop_front();
    if (picks.size() == 1 && picks[0] == -1) return -1;
    if (picks.empty()) return 0;
    *result = static_cast<menu_pick *>(std::calloc(picks.size(), sizeof(menu_pick)));
    for (size_t i = 0; i < picks.size(); ++i) (*result)[i].identifier = picks[i];
    return static_cast<int>(picks.size());
}

class OptionsMenu : public option_test::OptionState {
protected:
    void SetUp() override {
        // Has to come first: the base class assigns a whole new window_port, which would wipe out
        // the menu functions set below.
        OptionState::SetUp();
        menus.clear();
        picks_to_make.clear();
        // The numbers merely keep menu windows apart from others; the recording functions ignore
        // them.
        active_port.open_window = [](int type) { return type == window_type_menu ? 8 : 9; };
        active_port.show_window = [](int, bool) {};
        active_port.close_window = [](int) {};
        // The later callbacks use menus.back(), so a menu has to be reset before lines are added
        // to it.
        active_port.menu_reset = [](int) { menus.push_back({}); };
        active_port.menu_append_item = [](int, int, const menu_id *id, char accelerator, char, int, const char *text,
                                          bool preselected) {
            // A null identifier is recorded as 0, the value the tests expect for a line that
            // cannot be picked.
            menus.back().items.push_back({id ? *id : 0, accelerator, text, preselected});
        };
        active_port.menu_finish = [](int, const char *prompt) { menus.back().prompt = prompt; };
        active_port.menu_run_pager = run_menu;
        iflags.windows_ready = true;
    }
    // The identifier of the options menu line that begins with the text.
    static int line_id(const seen_menu &m, const std::string &begins) {
        for (const seen_item &i : m.items)
            if (i.text.rfind(begins, 0) == 0) return i.identifier;
        // Lies outside the identifiers expected for lines, so a name that was not found does not
        // pass for a heading's 0.
        return -99;
    }
    // Returns the first match, or null. The pointer leads into the recorded items, so it must not
    // be used after menus has been cleared.
    static const seen_item *line(const seen_menu &m, const std::string &begins) {
        for (const seen_item &i : m.items)
            if (i.text.rfind(begins, 0) == 0) return &i;
        return nullptr;
    }
};

TEST_F(OptionsMenu, TheMenuListsBooleansCompoundsAndAreas) {
    options_menu_command();
    ASSERT_EQ(menus.size(), 1u);
    const seen_menu &m = menus[0];
    EXPECT_EQ(m.prompt, "Set what options?");
    EXPECT_EQ(m.how, 2) << "any number of picks";
    EXPECT_EQ(m.items[0].text, "Booleans (selecting will toggle value):");
    const seen_item *verbose = line(m, "verbose");
    ASSERT_NE(verbose, nullptr);
    EXPECT_EQ(verbose->text, "verbose       [true]");
    EXPECT_GT(verbose->identifier, 0);
    const seen_item *legacy = line(m, "    legacy");
    ASSERT_NE(legacy, nullptr) << "a shown-only boolean";
    EXPECT_EQ(legacy->identifier, 0);
    EXPECT_EQ(line(m, "female"), nullptr);
    EXPECT_EQ(line(m, "sanity_check"), nullptr) << "outside debug mode";
    // Compound lines use a name field as wide as the longest name shown,
    // font_size_message's 17 characters.
    const seen_item *runmode = line(m, "runmode");
    ASSERT_NE(runmode, nullptr);
    // The name is padded to 17 characters and followed by a blank and the bracket: 7 letters and
    // 10 blanks for runmode, 4 letters and 13 blanks for name. Four leading blanks mark a line
    // that is shown but cannot be picked.
    EXPECT_EQ(runmode->text, "runmode" + std::string(10, ' ') + " [run]");
    EXPECT_NE(line(m, "    name" + std::string(13, ' ') + " ["), nullptr);
    EXPECT_NE(line(m, "Variable playground locations:"), nullptr);
    EXPECT_NE(line(m, "    leveldir"), nullptr);
}

TEST_F(OptionsMenu, PickingABooleanTogglesIt) {
    ASSERT_TRUE(gflags.verbose);
    // This run has no queued answer, so it changes nothing and serves to find the identifier,
    // which is then used for both toggles.
    options_menu_command();
    int verbose = line_id(menus[0], "verbose");
    picks_to_make = {{verbose}};
    options_menu_command();
    EXPECT_FALSE(gflags.verbose);
    picks_to_make = {{verbose}};
    options_menu_command();
    EXPECT_TRUE(gflags.verbose);
}

TEST_F(OptionsMenu, CompoundsAskByTheirOwnMenuOrByText) {
    options_menu_command();
    int runmode = line_id(menus[0], "runmode");
    int fruit = line_id(menus[0], "fruit");
    int headings = line_id(menus[0], "menu_headings");
    // Drops the listing run, so that index 1 below is the second menu of the next command.
    menus.clear();

    // The first answer goes to the options menu and the second to the menu that runmode opens.
    // Identifier 4 there comes out as the value 3.
    picks_to_make = {{runmode}, {4}};
    options_menu_command();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[1].prompt, "Select run/travel display mode:");
    EXPECT_EQ(iflags.runmode, 3) << "crawl";

    picks_to_make = {{headings}, {2}};
    options_menu_command();
    EXPECT_EQ(iflags.menu_headings, 7) << "inverse";

    picks_to_make = {{fruit}};
    option_test::line_answer = "\033";
    // A copy is needed because favourite_fruit is a buffer that the option code writes in place.
    char before[fruit_name_size];
    std::snprintf(before, sizeof before, "%s", favourite_fruit);
    options_menu_command();
    EXPECT_EQ(prompts.back(), "Set fruit to what?");
    EXPECT_STREQ(favourite_fruit, before) << "escape changes nothing";
    picks_to_make = {{fruit}};
    option_test::line_answer = "kumquat";
    options_menu_command();
    EXPECT_STREQ(favourite_fruit, "kumquat");
}

TEST_F(OptionsMenu, DisclosureAsksEachPickedCategory) {
    options_menu_command();
    int disclose = line_id(menus[0], "disclose");
    EXPECT_EQ(line(menus[0], "disclose")->text.find("[ni na nv ng nc]") != std::string::npos, true)
        << line(menus[0], "disclose")->text;
    // Four menus take these answers in order: disclose in the options menu, categories 1 and 5,
    // then one menu for each category. Answer 2 sets inventory to '+' and answer 4 sets conduct to
    // 'y'. With the listing run that makes five menus.
    picks_to_make = {{disclose}, {1, 5}, {2}, {4}};
    options_menu_command();
    ASSERT_EQ(menus.size(), 5u);
    EXPECT_EQ(menus[3].prompt, "Disclosure options for inventory:");
    EXPECT_EQ(menus[4].prompt, "Disclosure options for conduct:");
    EXPECT_EQ(gflags.disclose[0], '+');
    EXPECT_EQ(gflags.disclose[4], 'y');
    char value[option_value_text_size];
    EXPECT_STREQ(compound_option_value_text("disclose", value), "+i na nv ng yc");
}

TEST_F(OptionsMenu, ValueTexts) {
    struct row {
        const char *name;
        const char *value;
    };
    gflags.scores_top = 3;
    gflags.scores_around = 2;
    gflags.scores_own = true;
    // Role -2 must read as random and race -1 as not chosen, so the two special values are kept
    // apart.
    gflags.initial_role = -2;
    gflags.initial_race = -1;
    const row rows[] = {
        {"scores", "3 top/2 around/own"}, {"role", "random"},   {"race", "(none)"},     {"catname", "(none)"},
        {"pickup_types", "all"},          {"number_pad", "0=off"}, {"dungeon", "(to be done)"},
        {"no_such_option", "unknown"},    {"align_status", "default"}, {"suppress_alert", "(none)"},
    };
    char value[option_value_text_size];
    for (const row &r : rows) EXPECT_STREQ(compound_option_value_text(r.name, value), r.value) << r.name;
}

TEST_F(OptionsMenu, TheHelpWrapsItsBooleanListWithin78Columns) {
    show_option_help();
    ASSERT_GT(window_lines.size(), 10u);
    EXPECT_EQ(window_lines[1], "                 Murkdelve Options Help:");
    auto booleans = std::find(window_lines.begin(), window_lines.end(),
                              "Boolean options (which can be negated by prefixing them with '!' or \"no\"):");
    ASSERT_NE(booleans, window_lines.end());
    auto compounds = std::find(window_lines.begin(), window_lines.end(), "Compound options:");
    ASSERT_NE(compounds, window_lines.end());
    // The loop stops short of the blank line before the compound heading; the line before that
    // blank is the last of the list and ends with a full stop.
    for (auto l = booleans + 1; l != compounds - 1; ++l) EXPECT_LE(l->size(), 78u) << *l;
    EXPECT_EQ((compounds - 2)->back(), '.');
    EXPECT_EQ(*(compounds - 1), "");
    EXPECT_EQ(window_lines.back(), "items will not be selectable in the 'O' command's menu.");
}

TEST_F(OptionsMenu, ClassMenus) {
    char result[20] = "$";
    picks_to_make = {{'$', '?'}};
    // The result buffer works both ways: the "$" in it preselects Coins, and the picked classes
    // replace it. Each identifier is the class symbol itself.
    EXPECT_EQ(choose_classes_menu("Auto-Pickup what?", 1, true, "$?!", result), 2);
    EXPECT_STREQ(result, "$?");
    ASSERT_EQ(menus[0].items.size(), 3u);
    EXPECT_EQ(menus[0].items[0].text, "$  Coins");
    EXPECT_EQ(menus[0].items[0].accelerator, 'a');
    EXPECT_TRUE(menus[0].items[0].preselected);
    EXPECT_FALSE(menus[0].items[1].preselected);
    picks_to_make = {{-1}};
    EXPECT_EQ(choose_classes_menu("Auto-Pickup what?", 1, true, "$?", result), -1);
    EXPECT_STREQ(result, "$?") << "a cancel changes nothing";
    // An empty answer differs from a cancel: it returns 0 and empties the list, where the cancel
    // returned -1 and kept "$?".
    picks_to_make = {{}};
    EXPECT_EQ(choose_classes_menu("Auto-Pickup what?", 1, true, "$?", result), 0);
    EXPECT_STREQ(result, "");
    EXPECT_EQ(choose_classes_menu(nullptr, 1, true, "$?", result), 0);
}

TEST_F(OptionsMenu, AutopickupToggleNamesItsClasses) {
    gflags.autopickup = false;
    before_start("pickup_types:$?");
    // The helper before_start has turned windows_ready off, so it is switched on again before the
    // command that reports through the window.
    iflags.windows_ready = true;
    toggle_autopickup_command();
    EXPECT_EQ(last(window_lines), "Autopickup: ON, for $? objects.");
    toggle_autopickup_command();
    EXPECT_EQ(last(window_lines), "Autopickup: OFF.");
}

}  // namespace
