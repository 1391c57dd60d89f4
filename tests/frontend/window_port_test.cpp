// The troxwin port: its record, the menu/text window records, and the
// operations on the text screen.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/flags.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/system_glue.h"
#include "frontend/window_port.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/frontend/headless_shell_fixture.h"
#include "tests/support/screen_text.h"

namespace {

// Gives each test a freshly opened troxwin port on a running headless shell, and closes the port
// before the shell under it stops.
class Port : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside a helper returns only from that helper; the wrapper ends SetUp as
        // well, so the port is never opened on a shell that failed to start.
        ASSERT_NO_FATAL_FAILURE(start_headless_shell());
        create_bitmap();
        choose_window_port("troxwin");
        int argc = 1;
        char name[] = "Troxdelve.EXE";
        // The closing null follows the argv convention and is not counted in argc.
        char *argv[] = {name, nullptr};
        active_port.open_port(&argc, argv);
    }
    void TearDown() override {
        active_port.close_port("");
        stop_headless_shell();
    }
};

TEST_F(Port, RecordNameAndCapabilities) {
    EXPECT_STREQ(active_port.name, "troxwin");
    EXPECT_EQ(active_port.capabilities, (1u << 1) | (1u << 30));
    EXPECT_EQ(active_port.capabilities2, 0u);
    // Every operation is there: the game calls them without checking.
    const auto *ops = reinterpret_cast<void *const *>(&active_port.open_port);
    // One past the last operation. The walk treats the fields from open_port to option_changed as
    // one array of pointers, so they must lie side by side; adding an operation between them
    // changes the 39.
    const auto *end = reinterpret_cast<void *const *>(&active_port.option_changed) + 1;
    EXPECT_EQ(end - ops, 39);
    for (const auto *op = ops; op != end; ++op) EXPECT_NE(*op, nullptr) << "operation " << (op - ops);
}

TEST_F(Port, OpenPortPrintsTheBanner) {
    EXPECT_TRUE(windows_up);
    EXPECT_EQ(plane_row_text(0), "Troxdelve v0.03");
    for (int row = 1; row < 4; ++row) EXPECT_FALSE(plane_row_text(row).empty()) << row;
    EXPECT_EQ(plane_row_text(4), "");
    EXPECT_EQ(text_cursor.row, 5);
    // The planes alone are not enough: the banner must also have reached a presented frame.
    ASSERT_NE(headless_last_frame(), nullptr);
    EXPECT_TRUE(frame_contains(headless_last_frame(), "Troxdelve v0.03"));
}

TEST_F(Port, TwentyMenuWindowsAtMost) {
    std::vector<int> ids;
    for (int i = 0; i < 20; ++i) ids.push_back(active_port.open_window(i % 2 ? window_type_text : window_type_menu));
    // Menu and text windows draw on the same records, so the alternating kinds get consecutive
    // ids, 7 for the first and 26 for the twentieth.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ids[i], 7 + i);
    EXPECT_EQ(active_port.open_window(window_type_menu), -1);
    active_port.close_window(27);  // past the records: nothing
    // Id 0 is no menu or text record, so closing it makes no room and the next open still fails.
    active_port.close_window(0);
    EXPECT_EQ(active_port.open_window(window_type_text), -1);
    active_port.close_window(12);
    EXPECT_EQ(active_port.open_window(window_type_text), 12) << "the freed record is taken again";
    EXPECT_EQ(active_port.open_window(99), -1);
    // Message and status windows have fixed ids and need no free record: they open although all
    // twenty are taken.
    EXPECT_EQ(active_port.open_window(window_type_message), 1);
    EXPECT_EQ(active_port.open_window(window_type_status), 2);
}

TEST_F(Port, ClosePortFreesEveryRecordAndShowsItsText) {
    for (int i = 0; i < 5; ++i) active_port.open_window(window_type_menu);
    active_port.close_port("Goodbye.");
    EXPECT_FALSE(windows_up);
    for (const window_record &w : window_records) EXPECT_EQ(w.kind, window_kind_free);
    EXPECT_EQ(plane_row_text(0), "Goodbye.");
    // Opening again shows that numbering restarts at 7, and leaves TearDown an open port to close.
    active_port.open_port(nullptr, nullptr);
    EXPECT_EQ(active_port.open_window(window_type_menu), 7);
}

TEST_F(Port, WriteTextOnTheTextScreenBlanksTheRestOfTheRow) {
    active_port.blank_window(text_screen_id);
    text_out("0123456789012345678901234567890123456789", 0);  // fills row 0, cursor to row 1
    place_text_cursor(0, 0);
    active_port.write_text(text_screen_id, 0, "short");
    // Row 0 held 40 digits, so the 35 behind the new text must have been blanked for this to
    // match.
    EXPECT_EQ(plane_row_text(0), "short");
    EXPECT_EQ(text_cursor.row, 1);
    EXPECT_EQ(text_cursor.byte_column, 0);
    active_port.write_text(text_screen_id, 1, "");
    EXPECT_EQ(text_cursor.row, 2) << "an empty text still moves down a row";
    active_port.write_text(text_screen_id, 7, "bold");
    // Column comes before row here: the two writes above left the cursor on row 2, where the bold
    // text lands.
    EXPECT_TRUE(plane_cell_inverse(0, 2));
}

TEST_F(Port, RawTextBlanksTheRestOfItsRowsToo) {
    active_port.blank_window(text_screen_id);
    text_out("You have a game in progress under that name.", 0);  // wraps onto row 1
    place_text_cursor(0, 0);
    active_port.raw_text("Cannot start a new game.\nTry again.");
    EXPECT_EQ(plane_row_text(0), "Cannot start a new game.");
    EXPECT_EQ(plane_row_text(1), "Try again.");
    // Each of the two lines ends by moving down, the last one too, so the cursor goes from row 0
    // to row 2.
    EXPECT_EQ(text_cursor.row, 2);
    place_text_cursor(0, 0);
    active_port.raw_text_bold("Bye");
    EXPECT_EQ(plane_row_text(0), "Bye");
    EXPECT_TRUE(plane_cell_inverse(0, 0));
    EXPECT_FALSE(plane_cell_inverse(5, 0)) << "the blanks after a bold text are plain";
}

TEST_F(Port, WriteTextToTheMapWindowDrawsNothing) {
    // A copy of all the planes, to be compared byte for byte; sizeof serves as the element count
    // only because the elements are single bytes.
    std::vector<uint8_t> before(&screen_planes[0][0], &screen_planes[0][0] + sizeof screen_planes);
    active_port.write_text(map_window_id, 0, "nothing");
    active_port.write_text(4, 0, "nothing");
    active_port.write_text(5, 0, "nothing");
    // Past the last menu or text record, which is 26; the next call tries an id below all of them.
    active_port.write_text(30, 0, "nothing");
    active_port.write_text(-1, 0, "nothing");
    EXPECT_EQ(std::memcmp(before.data(), screen_planes, sizeof screen_planes), 0);
}

TEST_F(Port, BlankingTheTextScreenClearsItAndTheMapFrame) {
    // Opening the map sets the frame flag first, so that finding it false later shows the blanking
    // cleared it.
    active_port.open_window(window_type_map);
    EXPECT_TRUE(map_frame_drawn);
    place_text_cursor(-1, 1);
    active_port.blank_window(text_screen_id);
    EXPECT_FALSE(map_frame_drawn);
    EXPECT_FALSE(text_cursor.blink_enabled);
    EXPECT_EQ(plane_row_text(0), "");
    // The count of presents tells whether a call did anything: id 40 must add none, the message
    // window exactly one.
    int presents = headless_present_count();
    active_port.blank_window(40);
    EXPECT_EQ(headless_present_count(), presents) << "ids above 6 are ignored";
    active_port.blank_window(message_window_id);
    EXPECT_EQ(headless_present_count(), presents + 1);
}

TEST_F(Port, ReadKeyOrClickNeverReportsAPosition) {
    ASSERT_TRUE(headless_add_script("char m\n", nullptr));
    // Three different negative values, so that a stored position or modifier, even zero, would
    // show.
    int x = -5, y = -6, mod = -7;
    EXPECT_EQ(active_port.read_key_or_click(&x, &y, &mod), 'm');
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, -6);
    EXPECT_EQ(mod, -7);
}

TEST_F(Port, PauseOutputDispatchesAndSleeps) {
    // Keys typed during the pause stay for the next read.
    ASSERT_TRUE(headless_add_script("char a\nchar b\n", nullptr));
    uint32_t start = headless_clock();
    active_port.pause_output();
    // The waiting keys must neither cut the pause short nor be used up by it: the clock moves by
    // the full 50, and both are then read in order.
    EXPECT_EQ(headless_clock(), start + 50);
    EXPECT_EQ(active_port.read_key(), 'a');
    EXPECT_EQ(active_port.read_key(), 'b');
}

TEST_F(Port, OperationsOnFreeWindowsDoNothing) {
    // A non-null start value, never dereferenced, so that the null afterwards proves the pager
    // call cleared it.
    menu_pick *picks = reinterpret_cast<menu_pick *>(1);
    EXPECT_EQ(active_port.menu_run_pager(9, 2, &picks), 0);
    EXPECT_EQ(picks, nullptr);
    // Id 15 is within the record range but not open. Nothing is compared after these calls; the
    // test passes if they return.
    active_port.show_window(15, true);
    active_port.close_window(15);
    active_port.place_cursor(15, 3, 3);
}

}  // namespace
