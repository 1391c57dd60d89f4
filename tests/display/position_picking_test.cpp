// Picking a map position: moving the cursor within the map's edges, jumping
// to the next square that shows a map symbol, accepting, giving up.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/flags.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "dungeon/level.h"
#include "tests/display/port_recorder.h"

namespace {

// Feeds scripted keys to the map position picker and checks its return value, the chosen square
// and the messages. A test calls pick, which fills the key queue and the start square; the picker
// then pulls keys through the port until one accepts or ends the picking. Text written to the help
// window is kept apart from message lines, so each can be checked by itself. The port, the queue
// and the option flags are globals, and SetUp puts them in a known state before each test.
std::deque<int> keys;
std::vector<std::string> help_lines;
int help_window = -100;  // none open: the message window is -1 in these tests

// Once the queue is empty every read gives 27, Escape, so a script that is too short ends the
// picking instead of looping.
int next_key(int *, int *, int *) {
    if (keys.empty()) return 27;
    int key = keys.front();
    keys.pop_front();
    return key;
}
void no_view(int, int) {}
int open_help(int) { return help_window = 30; }
void close_help(int) {}
// Sorts text by window id. Closing the help window does not reset help_window, so the id stays 30
// until the next SetUp.
void write_line(int id, int, const char *text) {
    if (id == help_window) help_lines.push_back(text);
    else port_recorder::lines.push_back(text);
}

class Picking : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: install replaces the whole port, so hooks set before it would be lost.
        // write_text is then overridden to split off the help lines.
        port_recorder::install();
        active_port.read_key_or_click = next_key;
        active_port.keep_in_view = no_view;
        active_port.open_window = open_help;
        active_port.close_window = close_help;
        active_port.write_text = write_line;
        help_lines.clear();
        help_window = -100;
        gflags.verbose = false;
        iflags.number_pad = false;
        clear_level_state();
    }
    void TearDown() override {
        keys.clear();
        port_recorder::remove();
    }
    // Picks from (x, y) with the keys; the result and the position picked.
    int pick(int x, int y, std::initializer_list<int> typed, map_pos *out, int forced = 0) {
        keys.assign(typed.begin(), typed.end());
        *out = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
        return pick_map_position(out, forced, "the desired destination");
    }
};

TEST_F(Picking, MovesStayOnTheMapAndKeepTheirDiagonal) {
    struct row {
        int x, y;
        int key;
        int want_x, want_y;
    } rows[] = {
        {75, 10, 'L', 79, 10},  // eight columns right, stopped at the edge
        {20, 10, 'L', 28, 10},
        {3, 2, 'Y', 1, 0},      // up-left as far as both edges allow
        {78, 19, 'N', 79, 20},
        {40, 10, 'b', 39, 11},
        {40, 18, 'J', 40, 20},
    };
    // A capital moves up to eight squares within columns 1 to 79 and rows 0 to 20: from column 75
    // it stops at 79, not 83. From (3, 2), 'Y' has two columns and two rows to go, so it moves two
    // diagonal steps to (1, 0).
    for (const row &r : rows) {
        map_pos at;
        EXPECT_EQ(pick(r.x, r.y, {r.key, '.'}, &at), 0);
        EXPECT_EQ(at.x, r.want_x) << static_cast<char>(r.key) << " from " << r.x << "," << r.y;
        EXPECT_EQ(at.y, r.want_y) << static_cast<char>(r.key) << " from " << r.x << "," << r.y;
    }
}

TEST_F(Picking, TheAcceptKeysGiveTheirNumbers) {
    map_pos at;
    EXPECT_EQ(pick(5, 5, {'.'}, &at), 0);
    EXPECT_EQ(pick(5, 5, {','}, &at), 1);
    EXPECT_EQ(pick(5, 5, {';'}, &at), 2);
    EXPECT_EQ(pick(5, 5, {':'}, &at), 3);
    EXPECT_EQ(at.x, 5);
    EXPECT_EQ(at.y, 5);
}

TEST_F(Picking, ASymbolJumpsToTheNextSquareShowingItAndWraps) {
    // The jump matches the glyph remembered for a square, so setting that alone is enough; the
    // terrain is left as it is.
    current_level.map[10][5].remembered = cmap_to_glyph(symbol_up_stairs);
    current_level.map[60][15].remembered = cmap_to_glyph(symbol_up_stairs);
    map_pos at;
    // From row 10 the search goes down the map, so the stairs at row 15 come before those at row
    // 5, which take a second jump to reach.
    EXPECT_EQ(pick(40, 10, {'<', '.'}, &at), 0);
    EXPECT_EQ(at.x, 60);
    EXPECT_EQ(at.y, 15);
    EXPECT_EQ(pick(40, 10, {'<', '<', '.'}, &at), 0);
    EXPECT_EQ(at.x, 10) << "the second one wraps to the top";
    EXPECT_EQ(at.y, 5);

    // A symbol found nowhere is reported and leaves the cursor in place, and the picking goes on,
    // so the '.' then accepts column 40.
    EXPECT_EQ(pick(40, 10, {'{', '.'}, &at), 0);
    EXPECT_TRUE(port_recorder::reported("Can't find dungeon feature '{'."));
    EXPECT_EQ(at.x, 40);
}

TEST_F(Picking, AnUnknownKeyEndsThePickingUnlessItIsForced) {
    map_pos at;
    // The return value is 0, the same as for accepting with '.', so a caller has to look at the x
    // of -1 to tell the two apart.
    EXPECT_EQ(pick(40, 10, {'x'}, &at), 0);
    EXPECT_TRUE(port_recorder::reported("Unknown direction: 'x' (aborted)."));
    EXPECT_TRUE(port_recorder::reported("Done."));
    EXPECT_EQ(at.x, -1);
    EXPECT_EQ(at.y, 0);

    port_recorder::lines.clear();
    // When forced, neither the unknown key nor the space ends the picking: 'l' still moves from 40
    // to 41 and ';' gives 2.
    EXPECT_EQ(pick(40, 10, {'x', ' ', 'l', ';'}, &at, 1), 2);
    EXPECT_TRUE(port_recorder::reported("Unknown direction: 'x' (use hjkl or .)."));
    EXPECT_FALSE(port_recorder::reported("Done.")) << "a forced picking goes on";
    EXPECT_EQ(at.x, 41);
}

TEST_F(Picking, EscapeGivesUp) {
    map_pos at;
    EXPECT_EQ(pick(40, 10, {'l', 27}, &at), -1);
    // Giving up also overwrites the position, with -10 for both coordinates, so neither the start
    // square nor the cursor's last square survives.
    EXPECT_EQ(at.x, -10);
    EXPECT_EQ(at.y, -10);
    // A close request (the quit command) gives up too, even when the picking
    // is forced, and is kept for the command prompt.
    EXPECT_EQ(pick(40, 10, {'l', meta_key('q')}, &at, 1), -1);
    // The key is handed back exactly once; the second read gives 0, the empty queue.
    EXPECT_EQ(next_queued_key(), meta_key('q'));
    EXPECT_EQ(next_queued_key(), 0);
}

TEST_F(Picking, TheNumberPadMovesByDigitsAndCapitalsStillJump) {
    iflags.number_pad = true;
    map_pos at;
    // '6' is one step right, to 41, and 'J' still jumps eight rows down, from 10 to 18.
    EXPECT_EQ(pick(40, 10, {'6', 'J', '.'}, &at), 0);
    EXPECT_EQ(at.x, 41);
    EXPECT_EQ(at.y, 18);
}

TEST_F(Picking, TheHelpNamesTheGoalAndTheKeys) {
    map_pos at;
    EXPECT_EQ(pick(40, 10, {'?', '.'}, &at), 0);
    // An assertion that stops the test, since the lines below index help_lines up to 4. The goal
    // in the first line is the text that pick passes to the picker.
    ASSERT_GE(help_lines.size(), 5u);
    EXPECT_EQ(help_lines[0], "Use [hjkl] to move the cursor to the desired destination.");
    EXPECT_EQ(help_lines[3], "Type a . when you are at the right place.");
    EXPECT_EQ(help_lines[4], "Type Space or Escape when you're done.");
}

}  // namespace
