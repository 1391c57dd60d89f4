// The extended commands and their list, the debug rows, the two key queues,
// and the small commands: the form's special ability, explore mode and the
// previous message.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "dungeon/level.h"
#include "tests/core/command_port_fixture.h"

namespace {

using command_test::CommandFixture;
using command_test::rec;

// Tests the table of # commands, the queues of pushed and remembered keys, and a few single-key
// commands. A test usually scripts its input into the recorder rec (row choices, keys, answers),
// runs a command, and then compares the return value, the global flags and what rec gathered. The
// Extended fixture also puts the global command table back after each test, since adding the debug
// rows changes it for the whole process. Rows are looked up by name through row_named, so that
// most checks do not depend on a row's position.
int row_named(const char *name) {
    // Spare rows have a null name, so the scan must stop at the first one, before strcmp reads it.
    // The count bound covers a table with no null row left.
    for (int i = 0; i < extended_command_rows && extended_commands[i].name; ++i)
        if (std::strcmp(extended_commands[i].name, name) == 0) return i;
    // A caller that indexes the table with the result must know the name is there or check for -1
    // first.
    return -1;
}

// extended_commands is a global that add_wizard_commands grows. Without the saved copy, a test
// that adds the debug rows would leave them for the next test, and the base row count would no
// longer hold.
class Extended : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        std::copy(extended_commands, extended_commands + extended_command_rows, saved_rows);
    }
    void TearDown() override {
        // The table is put back before the base class tears down, the reverse of the order in
        // SetUp.
        std::copy(std::begin(saved_rows), std::end(saved_rows), extended_commands);
        CommandFixture::TearDown();
    }
    ext_command_entry saved_rows[extended_command_rows];
};

TEST_F(Extended, TheTableIsSortedEndsWithTheListAndHasSpareRows) {
    int rows = 0;
    while (rows < extended_command_rows && extended_commands[rows].name) ++rows;
    // The count stops at the first null name, so a gap in the middle of the table would show up
    // here as too few rows.
    EXPECT_EQ(rows, extended_command_base_rows);
    EXPECT_STREQ(extended_commands[0].name, "adjust");
    EXPECT_STREQ(extended_commands[rows - 1].name, "?");
    EXPECT_EQ(extended_commands[rows - 1].handler, show_extended_commands);
    // The loop ends one row early, because "?" sorts before the letters in ASCII and so breaks the
    // order that the other rows keep.
    for (int i = 1; i + 1 < rows; ++i)
        EXPECT_LT(std::strcmp(extended_commands[i - 1].name, extended_commands[i].name), 0) << i;
    for (int i = rows; i < extended_command_rows; ++i) EXPECT_EQ(extended_commands[i].name, nullptr) << i;
    for (int i = 0; i < rows; ++i) EXPECT_NE(extended_commands[i].handler, nullptr) << extended_commands[i].name;

    std::vector<std::string> buried;
    for (int i = 0; i < rows; ++i)
        if (extended_commands[i].allowed_buried) buried.push_back(extended_commands[i].name);
    // The names were gathered in table order, so this comparison fixes the order of the rows as
    // well as which ones work while buried.
    EXPECT_EQ(buried, (std::vector<std::string>{"adjust", "chat", "conduct", "enhance", "invoke", "monster", "name",
                                                 "pray", "quit", "turn", "version", "?"}));
    EXPECT_STREQ(extended_commands[row_named("version")].help,
                 "list compile time options for this version of Murkdelve");
    EXPECT_EQ(extended_commands[row_named("monster")].handler, monster_ability_command);
}

TEST_F(Extended, TheDebugRowsGoInInOrderBeforeTheList) {
    // This loop has no bound and relies on the null name that ends wizard_commands.
    int wizard_rows = 0;
    while (wizard_commands[wizard_rows].name) ++wizard_rows;
    EXPECT_EQ(wizard_rows, wizard_command_count);

    add_wizard_commands();
    add_wizard_commands();  // a second call adds nothing
    int rows = 0;
    while (rows < extended_command_rows && extended_commands[rows].name) ++rows;
    // The total is written as a plain number, so a row added to either table has to be counted in
    // here too.
    EXPECT_EQ(rows, 33);
    EXPECT_EQ(extended_commands[extended_command_rows - 1].name, nullptr) << "the end row stays";
    EXPECT_STREQ(extended_commands[rows - 1].name, "?");
    for (int i = 1; i + 1 < rows; ++i)
        EXPECT_LT(std::strcmp(extended_commands[i - 1].name, extended_commands[i].name), 0)
            << extended_commands[i - 1].name << " " << extended_commands[i].name;
    for (const char *name : {"levelchange", "lightsources", "monpolycontrol", "panic", "polyself", "seenv", "stats",
                             "timeout", "vision", "wmode"}) {
        int at = row_named(name);
        // A missing name gives -1, and the test must stop before that is used as an index on the
        // next line.
        ASSERT_GE(at, 0) << name;
        EXPECT_TRUE(extended_commands[at].allowed_buried) << name;
    }
    EXPECT_STREQ(extended_commands[row_named("timeout")].help, "look at timeout queue");
    EXPECT_EQ(row_named("wmode") + 1, row_named("?"));
}

TEST_F(Extended, TheListShowsEveryRow) {
    show_extended_commands();
    ASSERT_EQ(rec.windows.size(), 1u);
    const std::vector<std::string> &lines = rec.windows.begin()->second;
    ASSERT_EQ(lines.size(), 5u + extended_command_base_rows);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "            Extended Commands List");
    EXPECT_EQ(lines[3], "    Press '#', then type:");
    // Names are padded to a common width: "adjust" takes 6 letters and 10 spaces, "?" takes 1 and
    // 15, and the dashes line up.
    EXPECT_EQ(lines[5], "    adjust          - adjust inventory letters.");
    EXPECT_EQ(lines.back(), "    ?               - get this list of extended commands.");
}

TEST_F(Extended, HashQuestionMarkListsAndAsksAgain) {
    // Each ask takes the next entry. The first picks "?", which shows the list and asks again; -1
    // then cancels, which makes two asks and one window.
    rec.extended_rows = {row_named("?"), -1};
    EXPECT_EQ(extended_command(), 0);
    EXPECT_EQ(rec.extended_asks, 2);
    EXPECT_EQ(rec.windows.size(), 1u) << "the list was shown once";

    rec.extended_rows = {-1};
    // This time the command starts from the '#' key, so the cancelled choice passes through the
    // dispatcher, which sets the flag checked below.
    rec.keys = {'#'};
    dispatch_command(nullptr);
    EXPECT_FALSE(gflags.last_command_took_time) << "cancelled: no time";

    rec.extended_rows = {99, 1000};
    EXPECT_EQ(extended_command(), 0) << "a row index outside the table is refused";
}

TEST_F(Extended, HashRunsTheChosenRow) {
    // With the current form equal to the hero's own kind, the ability command has a fixed reply,
    // and that reply shows that the chosen row's handler ran.
    hero.polyform_kind = hero.own_kind;
    rec.extended_rows = {row_named("monster")};
    extended_command();
    EXPECT_TRUE(shown("You don't have a special ability in your normal form!")) << messages_text();
}

// ---------------------------------------------------------------------------
// The key queues.

class Queues : public CommandFixture {};

TEST_F(Queues, PushedKeysComeBeforeTheKeyboardUpToTwenty) {
    // 'a' to 'y' are pushed, but the queue holds twenty: 'a' to 't' stay and 'u' to 'y' are lost.
    for (int i = 0; i < 25; ++i) push_key('a' + i);
    keys("Z");
    for (int i = 0; i < key_queue_size; ++i) EXPECT_EQ(get_command_key(), 'a' + i);
    EXPECT_EQ(get_command_key(), 'Z') << "keys beyond twenty were dropped";
    push_key('q');
    push_key(0);
    EXPECT_EQ(next_queued_key(), 0) << "0 empties the queue";
}

TEST_F(Queues, NoQueuedKeyWhileAnOccupationRuns) {
    push_key('x');
    // A set occupation holds the queued key back without using it up, so 'x' still comes out once
    // the occupation is cleared.
    current_occupation = [] { return 1; };
    EXPECT_EQ(next_queued_key(), 0);
    current_occupation = nullptr;
    EXPECT_EQ(next_queued_key(), 'x');
}

TEST_F(Queues, OnlyTwentyKeysOfACommandAreReplayed) {
    // 'A' to 'U' are offered; 'U' is the twenty-first and is not kept, so the replay ends with
    // 'T'.
    for (int i = 0; i < 21; ++i) remember_key('A' + i);
    ASSERT_TRUE(rewind_remembered_keys());
    // While this is set, next_queued_key reads the remembered keys in place of the pushed ones.
    // They have to be rewound first.
    replaying = true;
    remember_key('!');  // ignored while replaying
    std::string replayed;
    while (int k = next_queued_key()) replayed += static_cast<char>(k);
    replaying = false;
    EXPECT_EQ(replayed, "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(Queues, RememberingZeroEmptiesBothQueues) {
    push_key('p');
    remember_key('r');
    remember_key(0);
    // The rewind returns false when there is nothing to replay.
    EXPECT_FALSE(rewind_remembered_keys());
    EXPECT_EQ(next_queued_key(), 0);
}

TEST_F(Queues, ANewCommandForgetsThePreviousKeys) {
    // "Fh" is one command of two keys. Had they survived the next command, the replay would begin
    // with 'F' and not with 's'.
    command("Fh");
    command("s");
    ASSERT_TRUE(rewind_remembered_keys());
    replaying = true;
    EXPECT_EQ(next_queued_key(), 's');
    EXPECT_EQ(next_queued_key(), 0);
    replaying = false;
}

// ---------------------------------------------------------------------------
// Small commands.

class SmallCommands : public CommandFixture {};

TEST_F(SmallCommands, ExploreModeAsksTwice) {
    struct row {
        // The reply given to the single question each command asks. Only 'y' turns the mode on;
        // escape counts as a no.
        int answer;
        bool explore;
        const char *last;
    } rows[] = {
        {'y', true, "You are now in non-scoring explore mode."},
        {'n', false, "Resuming normal game."},
        {escape_key, false, "Resuming normal game."},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.answer);
        // The rows share one fixture, so the mode and the records of the row before must go, or
        // the exact counts below would fail.
        gflags.explore_mode = false;
        rec.messages.clear();
        rec.queries.clear();
        rec.answers = {r.answer};
        command("X");
        EXPECT_FALSE(gflags.last_command_took_time);
        EXPECT_EQ(gflags.explore_mode, r.explore);
        ASSERT_EQ(rec.messages.size(), 2u);
        EXPECT_EQ(rec.messages[0], "Beware!  From explore mode there will be no return to normal game.");
        EXPECT_EQ(rec.messages[1], r.last);
        ASSERT_EQ(rec.queries.size(), 1u);
        EXPECT_EQ(rec.queries[0].prompt, "Do you want to enter explore mode?");
        EXPECT_EQ(rec.queries[0].choices, "yn");
        EXPECT_EQ(rec.queries[0].default_answer, 'n');
    }
    // Already exploring, or in debug mode: nothing is asked.
    rec.messages.clear();
    rec.queries.clear();
    // The two modes are tried one at a time, so each is shown to silence the command by itself.
    gflags.explore_mode = true;
    command("X");
    gflags.explore_mode = false;
    gflags.debug_mode = true;
    command("X");
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_TRUE(rec.queries.empty());
}

TEST_F(SmallCommands, ThePreviousMessageKeyRecallsAndTakesNoTime) {
    command("^P");
    EXPECT_EQ(rec.recalls, 1);
    EXPECT_FALSE(gflags.last_command_took_time);
}

TEST_F(SmallCommands, TheFormsSpecialAbilities) {
    struct row {
        int form;
        bool buried;
        // What the ability command returns: 1 when the turn is used, 0 when it is not.
        int result;
        std::vector<std::string> messages;
    } rows[] = {
        {mk_human, false, 0, {"You don't have a special ability in your normal form!"}},
        {mk_newt, false, 0, {"Any special ability you may have is purely reflexive."}},
        {mk_gremlin, false, 0, {"There is no fountain here."}},
        {mk_white_unicorn, false, 1, {"Nothing happens."}},  // the horn is used on no trouble, which takes time
        {mk_pony, false, 0, {"Any special ability you may have is purely reflexive."}},  // no horn
        {mk_minotaur, false, 0, {"Any special ability you may have is purely reflexive."}},  // horns, no unicorn
        {mk_shrieker, false, 0, {"You shriek."}},
        {mk_shrieker, true, 0, {"You shriek.", "Unfortunately sound does not carry well through rock."}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.form);
        rec.messages.clear();
        // Neighbouring rows can expect the same text, so no row may start with the last message of
        // the row before.
        last_message[0] = '\0';
        hero.polyform_kind = r.form;
        // The whole field is assigned, so no buried bit carries over from an earlier row.
        hero.state_bits = r.buried ? state_buried : 0;
        EXPECT_EQ(monster_ability_command(), r.result);
        EXPECT_EQ(rec.messages, r.messages);
    }
}

TEST_F(SmallCommands, AGremlinOnAFountainDoesNotSayThereIsNone) {
    hero.polyform_kind = mk_gremlin;
    // level_cell gives access to the shared map, so the cell is copied first and put back after
    // the command.
    map_cell saved = level_cell(hero.x, hero.y);
    level_cell(hero.x, hero.y).terrain = terrain_fountain;
    EXPECT_EQ(monster_ability_command(), 0);
    level_cell(hero.x, hero.y) = saved;
    EXPECT_FALSE(shown("There is no fountain here.")) << messages_text();
}

}  // namespace
