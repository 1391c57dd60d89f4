// Reading and dispatching commands: counts, movement keys and prefixes, the
// key table, unknown keys, the direction question, one-key questions and
// the ^A repeat.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>

#include "core/commands.h"
#include "core/file_areas.h"
#include "core/movement.h"
#include "display/map_memory.h"
#include "dungeon/level.h"
#include "objects/objects.h"
#include "storage/game_end.h"
#include "tests/core/command_port_fixture.h"

namespace {

using command_test::CommandFixture;
using command_test::rec;

// ---------------------------------------------------------------------------
// The tables.

TEST(CommandTable, RowsKeysAndNamedRows) {
    int rows = 0;
    std::set<int> keys;
    // A row with key 0 ends the table, so the loop needs no count. The number of rows found is
    // compared with key_command_count below, and that index must hold the end row.
    for (const command_entry *row = key_commands; row->key; ++row) {
        ++rows;
        // insert reports false for a key already in the set, so a key with two rows fails here. A
        // lookup that stops at the first match would never reach the second row.
        EXPECT_TRUE(keys.insert(row->key).second) << "key " << int(row->key) << " twice";
        EXPECT_NE(row->handler, nullptr) << int(row->key);
        // Only searching and the two ways of waiting may carry a text. A row added with an
        // occupation text under another key has to be added to this check too.
        if (row->occupation_text) {
            EXPECT_TRUE(row->key == 's' || row->key == '.' || row->key == ' ') << int(row->key);
        }
    }
    EXPECT_EQ(rows, key_command_count);
    EXPECT_EQ(key_commands[key_command_count].key, 0);

    // Gives null for a key without a row. The checks at the end use that to show that n and y are
    // not commands, while the others read through the pointer and need the row to exist.
    auto row_of = [](int key) -> const command_entry * {
        for (const command_entry *row = key_commands; row->key; ++row)
            if (row->key == key) return row;
        return nullptr;
    };
    EXPECT_EQ(key_commands[0].key, control_key('d')) << "the table begins with ^D";
    EXPECT_EQ(key_commands[key_command_count - 1].key, '_') << "and ends with travel";
    ASSERT_NE(row_of('s'), nullptr);
    EXPECT_STREQ(row_of('s')->occupation_text, "searching");
    EXPECT_STREQ(row_of('.')->occupation_text, "waiting");
    EXPECT_STREQ(row_of(' ')->occupation_text, "waiting");
    EXPECT_EQ(row_of(meta_key('q'))->handler, quit_command);
    EXPECT_EQ(row_of('#')->handler, extended_command);
    EXPECT_EQ(row_of('_')->handler, travel_command);
    EXPECT_EQ(row_of(',')->handler, pick_up_command);
    EXPECT_EQ(row_of(control_key('l'))->handler, row_of(control_key('r'))->handler) << "both redraw";
    EXPECT_EQ(row_of('X')->handler, explore_mode_command);
    // Allowed while buried, and not.
    for (int key : std::initializer_list<int>{'s', 'S', 'i', '#', '_', meta_key('q'), control_key('x'), '.', '\\'})
        EXPECT_TRUE(row_of(key)->allowed_buried) << key;
    for (int key : std::initializer_list<int>{'a', 'e', '<', '>', ',', 'o', control_key('d'), meta_key('2'), 'z'})
        EXPECT_FALSE(row_of(key)->allowed_buried) << key;
    EXPECT_EQ(row_of('n'), nullptr) << "n is a direction or the count prefix, never a command";
    EXPECT_EQ(row_of('y'), nullptr);
}

// One index runs through the key strings and the offset tables, so their order must change
// together. Index 4 is l on the letters and 6 on the number pad, index 3 is u and 9. The eight map
// directions come first, then down at 8 and up at 9.
TEST(DirectionTables, KeysAndOffsetsAgree) {
    EXPECT_STREQ(letter_direction_keys, "hykulnjb><");
    EXPECT_STREQ(number_pad_direction_keys, "47896321><");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(direction_dz[i], 0);
        EXPECT_TRUE(direction_dx[i] || direction_dy[i]) << i;
        EXPECT_EQ(direction_index(direction_dx[i], direction_dy[i]), i);
        // No direction has an offset of 9, so an element that direction_delta failed to write
        // would show up in the comparison.
        int8_t delta[2] = {9, 9};
        direction_delta(delta, i);
        EXPECT_EQ(delta[0], direction_dx[i]);
        EXPECT_EQ(delta[1], direction_dy[i]);
    }
    EXPECT_EQ(direction_dz[8], 1) << "'>' goes down";
    EXPECT_EQ(direction_dz[9], -1) << "'<' goes up";
    EXPECT_EQ(direction_index(0, 0), -1);
    // An offset must match a table entry exactly; two squares east is not taken as east.
    EXPECT_EQ(direction_index(2, 0), -1);
}

// ---------------------------------------------------------------------------
// Counts.

class Counts : public CommandFixture {};

// A leading zero spoils the whole count, even when another digit follows as in 05s. The command is
// dropped before the search starts, and the saved command becomes a lone escape.
TEST_F(Counts, ACountThatBeginsWithZeroIsCancelled) {
    for (const char *script : {"0s", "00s", "05s"}) {
        SCOPED_TRACE(script);
        rec.messages.clear();
        current_occupation = nullptr;
        command(script);
        EXPECT_FALSE(gflags.last_command_took_time);
        EXPECT_EQ(current_occupation, nullptr) << "nothing was searched";
        EXPECT_STREQ(saved_command, "\x1b");
    }
}

TEST_F(Counts, TwentySearchesAreTheSearchingOccupation) {
    command("20s");
    EXPECT_TRUE(shown("Count: 20")) << messages_text();
    // The message appears from the second digit on, so typing 20 shows Count: 20 but nothing after
    // the 2.
    EXPECT_FALSE(shown("Count: 2")) << "a one-digit count is not shown";
    EXPECT_TRUE(gflags.last_command_took_time);
    ASSERT_NE(current_occupation, nullptr);
    EXPECT_STREQ(occupation_text, "searching");
    EXPECT_EQ(occupation_inner, search_command);
    // Of the 20 searches one is done by the command itself, which leaves 19 for the occupation.
    EXPECT_EQ(multi_turns, 19) << "the first search ran at once";
    int steps = 0;
    while (current_occupation && current_occupation()) ++steps;
    // The call that returns zero ends the loop without being counted, hence the added one: 18
    // counted calls and the last one make the 19 that were left.
    EXPECT_EQ(steps + 1, 19) << "the occupation's steps end with the count";
    EXPECT_EQ(multi_turns, 0);
}

// A count of n leaves n - 1 in multi_turns, since the first turn is used at once, while last_count
// keeps n itself. For 10. these are 9 and 10. Counts stop at 32767, so the eleven digits of the
// last row, too large for 32 bits, end with the same 32766 turns left as 32767 does.
TEST_F(Counts, CountsAndTheirRepeats) {
    struct row {
        const char *script;
        int32_t multi;
        const char *count_message;  // null: none
    } rows[] = {
        {"2.", 1, nullptr},
        {"10.", 9, "Count: 10"},
        {"32766.", 32765, "Count: 32766"},
        {"32767.", 32766, "Count: 32767"},
        {"99999999999.", 32766, "Count: 32767"},  // too many digits stay at the largest count
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.script);
        rec.messages.clear();
        // The row before leaves its waiting occupation behind; it is dropped so that each script
        // starts without one.
        current_occupation = nullptr;
        command(r.script);
        EXPECT_EQ(multi_turns, r.multi);
        if (r.count_message) {
            EXPECT_TRUE(shown(r.count_message)) << messages_text();
        }
        EXPECT_STREQ(occupation_text, "waiting");
        EXPECT_EQ(last_count, r.multi + 1);
    }
}

// Escape after digits ends the command and clears both the turns left and the remembered count, so
// the 12 cannot leak into a later command.
TEST_F(Counts, EscapeForgetsTheCount) {
    command("12\x1b");
    EXPECT_FALSE(gflags.last_command_took_time);
    EXPECT_EQ(multi_turns, 0);
    EXPECT_EQ(last_count, 0);
}

TEST_F(Counts, WithNumberPadACountBeginsWithN) {
    iflags.number_pad = true;
    command("n15s");
    EXPECT_EQ(multi_turns, 14);
    EXPECT_TRUE(shown("Count: 15"));
    // The counted search leaves its occupation and 14 turns behind. Both are cleared so that the
    // next key is judged alone.
    current_occupation = nullptr;
    multi_turns = 0;
    rec.steps.clear();
    command("2");  // without n a digit is a direction
    ASSERT_EQ(rec.steps.size(), 1u);
    EXPECT_EQ(rec.steps[0].dy, 1);
    EXPECT_EQ(multi_turns, 0);
}

// ---------------------------------------------------------------------------
// Movement keys and prefixes.

class Movement : public CommandFixture {};

// The rows pair each way of asking for a run with the mode the step must see: a capital or Meta
// key gives 1, g gives 2, and G, a control key or 5 on the number pad gives 3. A prefix wins over
// a capital, so GK is 3. Without a count a run gets 80 turns; with one it gets the count less one,
// so 7L leaves 6.
TEST_F(Movement, KeysReachTheStepWithTheirDirectionAndRunMode) {
    struct row {
        bool number_pad;
        const char *script;
        int dx, dy, dz;
        int run_mode;
        int32_t multi;  // multi_turns the step saw
        bool fight, no_pickup;
    } rows[] = {
        {false, "l", 1, 0, 0, 0, 0, false, false},
        {false, "y", -1, -1, 0, 0, 0, false, false},
        {false, "L", 1, 0, 0, 1, 80, false, false},
        {false, "^L", 1, 0, 0, 3, 80, false, false},  // ^L runs east with number_pad off
        {false, "^J", 0, 1, 0, 3, 80, false, false},
        {false, "gh", -1, 0, 0, 2, 80, false, false},
        {false, "Gk", 0, -1, 0, 3, 80, false, false},
        {false, "GK", 0, -1, 0, 3, 80, false, false},
        {false, "Mj", 0, 1, 0, 1, 80, false, true},
        {false, "mn", 1, 1, 0, 0, 0, false, true},
        {false, "Fb", -1, 1, 0, 0, 0, true, false},
        {false, "5l", 1, 0, 0, 0, 4, false, false},
        {false, "7L", 1, 0, 0, 1, 6, false, false},
        {true, "6", 1, 0, 0, 0, 0, false, false},
        {true, "M-8", 0, -1, 0, 1, 80, false, false},
        {true, "58", 0, -1, 0, 3, 80, false, false},
        {true, "-4", -1, 0, 0, 0, 0, true, false},
        {true, "n3M-6", 1, 0, 0, 1, 2, false, false},  // after n every digit counts
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.script);
        iflags.number_pad = r.number_pad;
        rec.steps.clear();
        // A plain direction key is expected to arrive with mode 0, so a mode left over from the
        // row before would spoil it.
        gflags.run_mode = 0;  // as every stop leaves it
        command(r.script);
        ASSERT_EQ(rec.steps.size(), 1u);
        const command_test::step_record &s = rec.steps[0];
        EXPECT_EQ(s.dx, r.dx);
        EXPECT_EQ(s.dy, r.dy);
        EXPECT_EQ(s.dz, r.dz);
        EXPECT_EQ(s.run_mode, r.run_mode);
        EXPECT_EQ(s.multi, r.multi);
        // A counted walk also sets running: 5l arrives with mode 0 but with running on, because 4
        // turns remain.
        EXPECT_EQ(s.running, r.multi != 0);
        EXPECT_EQ(s.fight, r.fight);
        EXPECT_EQ(s.no_pickup, r.no_pickup);
        EXPECT_FALSE(gflags.fight_prefix) << "the fight flag lasts one step";
        // The recording step does not end a run, so the flag and the turns left are cleared by
        // hand before the next row.
        gflags.running = false;
        multi_turns = 0;
    }
}

// The same two keys as the 58 row of the table above, which gives mode 3. Only the variant flag
// differs, and it turns 5 from the G prefix into g.
TEST_F(Movement, TheAlternateNumberPadMakesFiveTheRunPrefix) {
    iflags.number_pad = true;
    iflags.number_pad_variant = true;
    command("58");
    ASSERT_EQ(rec.steps.size(), 1u);
    EXPECT_EQ(rec.steps[0].run_mode, 2) << "5 is g with number_pad 2";
    EXPECT_EQ(rec.steps[0].dy, -1);
}

// With number_pad on, ^L is free for redrawing because letters are not directions. With it off, ^L
// is a run to the east, which is why only ^R is tried in the second half.
TEST_F(Movement, ControlLAndControlRRedrawWithNumberPadOn) {
    iflags.number_pad = true;
    command("^L");
    command("^R");
    EXPECT_TRUE(rec.steps.empty());
    EXPECT_FALSE(gflags.last_command_took_time);
    iflags.number_pad = false;
    command("^R");
    EXPECT_TRUE(rec.steps.empty()) << "^R redraws in both modes";
}

TEST_F(Movement, TheTravelKeyRunsOnlyWithTheTravelOption) {
    static const char travel[] = {static_cast<char>(travel_key), '\0'};
    // The key is handed over as a pending command, which is read before the script. The array is
    // static, so the pointer does not depend on the life of this test's stack frame.
    pending_command = travel;
    dispatch_command(nullptr);
    ASSERT_EQ(rec.steps.size(), 1u);
    EXPECT_EQ(rec.steps[0].run_mode, 8);
    EXPECT_TRUE(gflags.travel_in_progress);
    EXPECT_TRUE(iflags.travel_first_step);
    EXPECT_TRUE(rec.steps[0].no_pickup);

    iflags.travel = false;
    // Turns left from the first travel command are cleared, so the second dispatch starts like a
    // fresh command.
    multi_turns = 0;
    pending_command = travel;
    dispatch_command(nullptr);
    EXPECT_EQ(rec.steps.size(), 1u) << "no second step";
    EXPECT_TRUE(shown("Unknown command 'M-^P'.")) << messages_text();
    // The refused command leaves its end mark unread; the next key read
    // would clear it, and the tests after this one must not read it.
    pending_command = nullptr;
}

// A grid bug cannot move diagonally, so y is not taken as a movement key. It goes on to the
// command table, which has no y row, and ends as an unknown command.
TEST_F(Movement, GridBugDiagonalsFallThroughToTheTable) {
    hero.polyform_kind = mk_grid_bug;
    command("y");
    EXPECT_TRUE(rec.steps.empty());
    EXPECT_TRUE(shown("Unknown command 'y'.")) << messages_text();
    command("l");
    EXPECT_EQ(rec.steps.size(), 1u) << "orthogonal steps still move";
}

// The comma is no direction, so the m prefix does not end in a step. It is kept in pickup_prefix
// for the pick-up command to read.
TEST_F(Movement, ThePrefixBeforePickUpIsPassedOn) {
    command("m,");
    EXPECT_TRUE(iflags.pickup_prefix);
    EXPECT_TRUE(rec.steps.empty());
}

// The stairs key sets dz to 1 like a direction, but the dispatcher leaves the movement step out
// and goes on to the table with no_pickup still set.
TEST_F(Movement, MWithStairsKeysGoesOnToTheirCommands) {
    command("m>");
    EXPECT_TRUE(rec.steps.empty());
    EXPECT_TRUE(gflags.no_pickup) << "no pick-up after the climb";
    EXPECT_EQ(hero.dz, 1);
    EXPECT_EQ(saved_command[0], 'm') << "the saved command keeps its keys";
}

// ---------------------------------------------------------------------------
// Unknown keys and refusals.

class Refusals : public CommandFixture {};

// With cmdassist off, an unknown key gives exactly one message, takes no time and rings no bell. A
// prefix is named together with the key after it, as in gx. The ^A row stands first, right after
// SetUp cleared the key queues, so there is nothing for it to repeat.
TEST_F(Refusals, UnknownKeysAreNamedPrintably) {
    struct row {
        const char *script;
        const char *message;
    } rows[] = {
        {"^A", "Unknown command '^A'."},  // nothing remembered
        {"^C", "Unknown command '^C'."},
        {"M-z", "Unknown command 'M-z'."},
        {"!", "Unknown command '!'."},
        {"~", "Unknown command '~'."},
        {" ", "Unknown command ' '."},
        {"gx", "Unknown command 'gx'."},
        {"F>", "Unknown command 'F>'."},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.script);
        rec.messages.clear();
        // A message equal to the last one is not shown again, so the last one is forgotten before
        // each row.
        last_message[0] = '\0';
        multi_turns = 0;
        command(r.script);
        EXPECT_EQ(rec.messages, std::vector<std::string>{r.message});
        EXPECT_FALSE(gflags.last_command_took_time);
        EXPECT_EQ(multi_turns, 0);
    }
    EXPECT_TRUE(rec.steps.empty());
    EXPECT_EQ(rec.bells, 0);
}

TEST_F(Refusals, SpaceRestsWithRestOnSpace) {
    gflags.rest_on_space = true;
    command(" ");
    EXPECT_TRUE(rec.messages.empty()) << messages_text();
    EXPECT_TRUE(gflags.last_command_took_time);
}

// The second message is held back because it equals the last one shown. Tests that expect the same
// text twice have to empty last_message in between.
TEST_F(Refusals, TheSameUnknownKeyTwiceShowsOneMessage) {
    command("!");
    command("!");
    EXPECT_EQ(rec.messages.size(), 1u);
}

// With cmdassist on, the bad key after a prefix opens a text window in place of the unknown
// command message. The reason comes first, then an empty line, then the picture of the keys.
TEST_F(Refusals, APrefixWithoutDirectionShowsTheHelpWithCmdassist) {
    iflags.cmdassist = true;
    command("Fx");
    EXPECT_TRUE(rec.messages.empty()) << messages_text();
    // Must hold before begin() is read below, since an empty map has no first window.
    ASSERT_EQ(rec.windows.size(), 1u);
    const std::vector<std::string> &help = rec.windows.begin()->second;
    ASSERT_GE(help.size(), 8u);
    EXPECT_EQ(help[0], "cmdassist: Invalid direction key!");
    EXPECT_EQ(help[1], "");
    EXPECT_EQ(help[2], "Valid direction keys are:");
    EXPECT_EQ(help[3], "          y  k  u");
    EXPECT_EQ(help[5], "          h- . -l");
    EXPECT_EQ(help.back(), "(Suppress this message with !cmdassist in config file.)");
    EXPECT_FALSE(gflags.last_command_took_time);
}

// Escape after a prefix is a change of mind and not a bad key, so it gives no message but still
// takes no time.
TEST_F(Refusals, APrefixAndEscapeSaysNothing) {
    multi_turns = 0;
    command("F\x1b");
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_FALSE(gflags.last_command_took_time);
}

// The choice comes from allowed_buried in the key's table row: it is off for < and on for the
// resting key.
TEST_F(Refusals, ABuriedHeroCanOnlyUseTheBuriedCommands) {
    hero.state_bits |= state_buried;
    command("<");
    EXPECT_EQ(rec.messages, std::vector<std::string>{"You can't do that while you are buried!"});
    EXPECT_FALSE(gflags.last_command_took_time);
    rec.messages.clear();
    command(".");
    EXPECT_TRUE(rec.messages.empty()) << "resting is allowed";
    EXPECT_TRUE(gflags.last_command_took_time);
}

// Key 0 gets the bell and no message, the reverse of the unknown keys above, which get a message
// and no bell.
TEST_F(Refusals, KeyZeroRingsTheBell) {
    rec.keys.push_back(0);
    dispatch_command(nullptr);
    EXPECT_EQ(rec.bells, 1);
    EXPECT_FALSE(gflags.last_command_took_time);
    EXPECT_TRUE(rec.messages.empty());
}

// ---------------------------------------------------------------------------
// The direction question.

class Directions : public CommandFixture {};

// The question returns 1 when a direction was given, including . and s, which mean the hero's own
// square and leave all offsets zero. Escape, space and return refuse quietly; another bad key is
// also told so.
TEST_F(Directions, AnswersAndTheirDirections) {
    struct row {
        int key;
        int result;
        int dx, dy, dz;
        const char *message;  // null: none
    } rows[] = {
        {'l', 1, 1, 0, 0, nullptr},
        {'b', 1, -1, 1, 0, nullptr},
        {'>', 1, 0, 0, 1, nullptr},
        {'<', 1, 0, 0, -1, nullptr},
        {'.', 1, 0, 0, 0, nullptr},
        {'s', 1, 0, 0, 0, nullptr},
        {escape_key, 0, 9, 9, 0, nullptr},
        {' ', 0, 9, 9, 0, nullptr},
        {'\r', 0, 9, 9, 0, nullptr},
        {'x', 0, 9, 9, 0, "What a strange direction!"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.key);
        rec.messages.clear();
        rec.answers = {r.key};
        // No direction has an offset of 9, so rows that expect 9 show that a refused answer leaves
        // dx and dy untouched.
        hero.dx = hero.dy = 9;
        EXPECT_EQ(ask_direction(nullptr), r.result);
        EXPECT_EQ(hero.dx, r.dx);
        EXPECT_EQ(hero.dy, r.dy);
        EXPECT_EQ(hero.dz, r.dz);
        if (r.message) {
            EXPECT_EQ(rec.messages, std::vector<std::string>{r.message});
        } else {
            EXPECT_TRUE(rec.messages.empty()) << messages_text();
        }
    }
    ASSERT_FALSE(rec.queries.empty());
    EXPECT_EQ(rec.queries[0].prompt, "In what direction?");
    EXPECT_EQ(rec.queries[0].choices, "(none)");
}

// A prompt of just a caret is not shown as it stands; the player sees the same question as with a
// null prompt.
TEST_F(Directions, PromptsAndTheCaretPrompt) {
    rec.answers = {'l', 'l'};
    ask_direction("In what direction do you want to kick?");
    ask_direction("^");
    ASSERT_EQ(rec.queries.size(), 2u);
    EXPECT_EQ(rec.queries[0].prompt, "In what direction do you want to kick?");
    EXPECT_EQ(rec.queries[1].prompt, "In what direction?");
}

TEST_F(Directions, AGridBugHasNoDiagonals) {
    hero.polyform_kind = mk_grid_bug;
    rec.answers = {'u'};
    EXPECT_EQ(ask_direction(nullptr), 0);
    EXPECT_TRUE(shown("What a strange direction!"));
    EXPECT_EQ(key_to_direction('u'), 0);
    EXPECT_EQ(hero.dx, 0);
    EXPECT_EQ(hero.dy, 0);
    for (int i = 0; i < 50; ++i) {
        scramble_direction();
        // Exactly one offset may be zero. This rules out both a diagonal and standing still, and
        // the draw is repeated because it is random.
        EXPECT_TRUE((hero.dx == 0) != (hero.dy == 0)) << "a grid bug staggers only orthogonally";
    }
}

TEST_F(Directions, AStrangeKeyShowsTheHelpWithCmdassist) {
    iflags.cmdassist = true;
    iflags.number_pad = true;
    rec.answers = {'x'};
    EXPECT_EQ(ask_direction(nullptr), 0);
    EXPECT_TRUE(rec.messages.empty()) << messages_text();
    ASSERT_EQ(rec.windows.size(), 1u);
    const std::vector<std::string> &help = rec.windows.begin()->second;
    // Here the help starts with the picture's heading. The reason line and the empty line that
    // come first after a bad prefix are absent.
    EXPECT_EQ(help[0], "Valid direction keys (with number_pad on) are:");
    EXPECT_EQ(help[1], "          7  8  9");
}

TEST_F(Directions, AStunnedHeroStaggers) {
    hero.properties[prop_stunned].intrinsic = 5;
    int moved_elsewhere = 0;
    for (int i = 0; i < 40; ++i) {
        rec.answers = {'l'};
        ASSERT_EQ(ask_direction(nullptr), 1);
        if (hero.dx != 1 || hero.dy != 0) ++moved_elsewhere;
    }
    // If the eight directions are equally likely, about 35 of the 40 answers end somewhere other
    // than east. The bound of 20 leaves wide room, and the seed set in SetUp makes the run
    // repeatable.
    EXPECT_GT(moved_elsewhere, 20) << "the stunned hero's direction is drawn at random";
    rec.answers = {'>'};
    ASSERT_EQ(ask_direction(nullptr), 1);
    EXPECT_EQ(hero.dz, 1) << "up and down are never scrambled";
}

// The offset of the answer is added to the given square, so k from 10,5 gives 10,4. The call
// returns 0 when the answer is escaped or the square lies off the map: l from column 79 would
// reach column 80. Playable columns run from 1 to 79 and rows from 0 to 20, so column 0 is out but
// row 0 is in.
TEST_F(Directions, PickingAnAdjacentSquare) {
    int x = -1, y = -1;
    rec.answers = {'k'};
    EXPECT_EQ(pick_adjacent_square(nullptr, "You can't reach there.", 10, 5, &x, &y), 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 4);

    rec.answers = {escape_key};
    EXPECT_EQ(pick_adjacent_square(nullptr, nullptr, 10, 5, &x, &y), 0);
    EXPECT_TRUE(shown("Never mind."));

    rec.answers = {'l'};
    EXPECT_EQ(pick_adjacent_square(nullptr, "You can't reach there.", 79, 5, &x, &y), 0);
    EXPECT_TRUE(shown("You can't reach there."));
    rec.answers = {'k'};
    EXPECT_EQ(pick_adjacent_square(nullptr, nullptr, 10, 0, &x, &y), 0) << "row -1 is off the map";

    EXPECT_TRUE(on_playable_map(1, 0));
    EXPECT_TRUE(on_playable_map(79, 20));
    EXPECT_FALSE(on_playable_map(0, 5));
    EXPECT_FALSE(on_playable_map(80, 5));
    EXPECT_FALSE(on_playable_map(5, 21));
    EXPECT_FALSE(on_playable_map(5, -1));
}

// ---------------------------------------------------------------------------
// One-key questions.

class Questions : public CommandFixture {};

TEST_F(Questions, ALongQueryIsCutAndLogged) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("troxdelve_query_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The prefix is joined directly to the file name, so it has to end with a slash for the log to
    // land inside the folder.
    set_area_prefix((dir.string() + "/").c_str(), trouble_area);

    std::string query(117, 'q');
    query += "?  ";  // 120 characters
    rec.answers = {'y'};
    EXPECT_EQ(ask_choice(query.c_str(), "yn", 'n'), 'y');
    // Done before the checks, because a failed ASSERT leaves the test at once and the prefix would
    // stay set for later tests.
    clear_area_prefix(trouble_area);

    ASSERT_EQ(rec.queries.size(), 1u);
    // Of the 120 characters 108 are kept, and the three dots bring the prompt to 111, the greatest
    // length that also passes uncut when there are choices.
    EXPECT_EQ(rec.queries[0].prompt, std::string(108, 'q') + "...") << "128 - 16 reserved - 4";
    EXPECT_EQ(rec.queries[0].choices, "yn");
    EXPECT_EQ(rec.queries[0].default_answer, 'n');
    std::ifstream in(dir / "paniclog");
    std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find("Query truncated: "), std::string::npos) << log;
    EXPECT_NE(log.find(query), std::string::npos) << "the whole query is logged";
    fs::remove_all(dir);
}

// The rows sit on both sides of the limit. With choices 111 characters fit and 112 are cut;
// without choices the limit is 118. Cut or not, the prompt stays below 128.
TEST_F(Questions, QueriesThatFitGoUnchanged) {
    struct row {
        size_t length;
        const char *choices;
        bool cut;
    } rows[] = {
        {111, "yn", false}, {112, "yn", true}, {118, nullptr, false}, {119, nullptr, true}, {100, "ynaq", false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.length);
        rec.queries.clear();
        rec.answers = {'n'};
        std::string query(r.length, 'a');
        set_area_prefix("/nonexistent-folder/", trouble_area);  // the log line may fail quietly
        ask_choice(query.c_str(), r.choices, 0);
        clear_area_prefix(trouble_area);
        ASSERT_EQ(rec.queries.size(), 1u);
        // A cut query differs from the one given, so the comparison must come out true exactly for
        // the rows marked as cut.
        EXPECT_EQ(rec.queries[0].prompt != query, r.cut);
        EXPECT_LT(rec.queries[0].prompt.size(), 128u);
    }
}

// ---------------------------------------------------------------------------
// The ^A repeat.

class Repeat : public CommandFixture {};

// The repeat replays the prefix as well as the direction, so the second step is again a fight to
// the west. Replaying must be off afterwards, or later keys would be treated as part of a replay.
TEST_F(Repeat, ControlARepeatsTheLastCommandWithItsKeys) {
    command("Fh");
    command("^A");
    ASSERT_EQ(rec.steps.size(), 2u);
    EXPECT_TRUE(rec.steps[1].fight);
    EXPECT_EQ(rec.steps[1].dx, -1);
    EXPECT_FALSE(replaying);
}

TEST_F(Repeat, ControlAKeepsTheCount) {
    command("20s");
    // The first command's occupation and its 19 turns are cleared, so the values checked below can
    // only come from the repeat.
    current_occupation = nullptr;
    multi_turns = 0;
    command("^A");
    EXPECT_EQ(multi_turns, 19);
    EXPECT_STREQ(occupation_text, "searching");
}

TEST_F(Repeat, ControlAGivesTheRememberedDirection) {
    // A command that asks for its direction: the answer is remembered.
    remember_key('o');
    rec.answers = {'j'};
    ASSERT_EQ(ask_direction(nullptr), 1);
    // Goes back to the start of the remembered keys, o and then j, so that they can be read again
    // in the order they were given.
    ASSERT_TRUE(rewind_remembered_keys());
    replaying = true;
    EXPECT_EQ(next_command_char(), 'o');
    // Clears the first answer's result, so that dy can only become 1 through the replayed j.
    hero.dx = hero.dy = 0;
    EXPECT_EQ(ask_direction(nullptr), 1);
    EXPECT_EQ(hero.dy, 1) << "the answer came from the queue";
    EXPECT_EQ(rec.queries.size(), 1u) << "the question was not asked again";
    replaying = false;
}

TEST_F(Repeat, ControlAGivesTheRememberedAnswerToAQuestion) {
    rec.answers = {'n'};
    command("X");
    ASSERT_EQ(rec.queries.size(), 1u);
    rec.messages.clear();
    last_message[0] = '\0';
    // The repeat must leave this answer unread. It stays in the queue and is used up by the X
    // typed further down.
    rec.answers = {'y'};  // would enter explore mode if it were asked again
    command("^A");
    EXPECT_EQ(rec.queries.size(), 1u) << "the question was not asked again";
    EXPECT_FALSE(gflags.explore_mode);
    EXPECT_TRUE(shown("Resuming normal game.")) << messages_text();

    // An answer that the question does not accept is asked for again.
    command("X");  // remembers X and the 'y' given above
    ASSERT_TRUE(gflags.explore_mode);
    gflags.explore_mode = false;
    clear_key_queues();
    remember_key('X');
    // The question does not accept q, so the replay cannot use it and asks once more. The scripted
    // n then declines, which leaves explore mode off.
    remember_key('q');
    rec.queries.clear();
    rec.answers = {'n'};
    command("^A");
    EXPECT_EQ(rec.queries.size(), 1u);
    EXPECT_FALSE(gflags.explore_mode);
}

TEST_F(Repeat, AControlATypedDuringAReplayIsAnUnknownCommand) {
    // Set by hand, with no remembered keys to read, so the ^A comes from the script while a replay
    // counts as running. It must not start another replay inside the first.
    replaying = true;
    command("^A");
    replaying = false;
    EXPECT_TRUE(shown("Unknown command '^A'.")) << messages_text();
}

// Pending characters come before the scripted key, in order. At the end of the string the pointer
// becomes null, and reading goes back to the port.
TEST_F(Repeat, APendingCommandIsReadFirst) {
    static const char pending[] = "kl";
    pending_command = pending;
    keys("j");
    EXPECT_EQ(next_command_char(), 'k');
    EXPECT_EQ(next_command_char(), 'l');
    EXPECT_EQ(next_command_char(), 'j');
    EXPECT_EQ(pending_command, nullptr);
}

}  // namespace
