// The message rows: joining short messages, the more-marker in each style,
// paging of long messages, the keys that dismiss a marker, the history and
// its recall, and message_with_key.

#include <gtest/gtest.h>

#include <string>

#include "frontend/message_window.h"
#include "tests/frontend/text_ui_fixture.h"

namespace {

class MessageRows : public text_ui::Screen {
protected:
    static void write(const std::string &text) { active_port.write_text(message_window_id, 0, text.c_str()); }
    static std::string newest_entry() { return message_history.entries[message_history.write_slot]; }
};

TEST_F(MessageRows, ShortMessagesShareRowZeroAndOneHistoryEntry) {
    write("aaaaaaaa");
    write("bbbbbbbb");
    EXPECT_EQ(plane_row_text(0), "aaaaaaaa  bbbbbbbb");
    EXPECT_EQ(plane_row_text(1), "");
    EXPECT_EQ(newest_entry(), "aaaaaaaa  bbbbbbbb");
    const std::string word(21, 'c');
    write(word);  // would pass column 40: continues on row 1
    EXPECT_EQ(plane_row_text(0), "aaaaaaaa  bbbbbbbb");
    EXPECT_EQ(plane_row_text(1), word);
    EXPECT_EQ(newest_entry(), "aaaaaaaa  bbbbbbbb" + std::string(22, ' ') + word)
        << "the entry is the two rows as they stand";
    EXPECT_EQ(headless_pending_script_items(), 0) << "no marker was needed";
}

TEST_F(MessageRows, AMessageThatDoesNotFitMarksTheOneShownInEveryStyle) {
    struct style_case {
        int moretype;
        int first_length;  // of the message already shown
        int marker_column, marker_row;
    };
    const style_case cases[] = {
        {0, 20, 20, 0},  // "--more--" right after the text
        {0, 35, 0, 1},   // would not fit on row 0: row 1 starts with it
        {1, 35, 35, 0},  // the four-cell banner fits on row 0
        {1, 37, 0, 1},
        {2, 37, 37, 0},  // the two-cell banner
        {2, 38, 0, 1},
        {0, 60, 20, 1},
    };
    const std::string second = "a second message that is far too long to be joined to the first one";
    for (const style_case &c : cases) {
        SCOPED_TRACE(testing::Message() << "moretype " << c.moretype << ", first " << c.first_length);
        iflags.moretype = c.moretype;
        active_port.blank_window(message_window_id);
        std::string first = std::string(c.first_length > 40 ? 39 : c.first_length, 'x');
        if (c.first_length > 40) first += " " + std::string(c.first_length - 40, 'y');
        write(first);
        keys("snap marked\nchar space\n");
        write(second);
        std::vector<uint32_t> marked = snap_pixels("marked");
        if (c.moretype == 0) {
            std::string row = frame_row_text(marked.data(), c.marker_row);
            EXPECT_EQ(row.substr(c.marker_column), "--more--");
        } else {
            int first_code = c.moretype == 1 ? 0x83 : 0x87;
            int width = c.moretype == 1 ? 4 : 2;
            for (int i = 0; i < width; ++i)
                EXPECT_TRUE(frame_cell_is(marked.data(), c.marker_column + i, c.marker_row, first_code + i)) << i;
        }
        EXPECT_EQ(plane_row_text(0).substr(0, 8), "a second") << "the new one is shown alone";
        EXPECT_EQ(newest_entry(), second);
    }
}

TEST_F(MessageRows, ALongWordIsCutAtTheRowsAndPagedWithTheTwoCellMarker) {
    iflags.moretype = 2;
    const std::string word(79, 'w');
    keys("snap paged\nchar space\n");
    write(word);
    std::vector<uint32_t> paged = snap_pixels("paged");
    EXPECT_EQ(frame_row_text(paged.data(), 0), std::string(40, 'w'));
    EXPECT_EQ(frame_row_text(paged.data(), 1).substr(0, 38), std::string(38, 'w'));
    EXPECT_TRUE(frame_cell_is(paged.data(), 38, 1, 0x87));
    EXPECT_TRUE(frame_cell_is(paged.data(), 39, 1, 0x88));
    EXPECT_EQ(plane_row_text(0), "w") << "space shows the last character alone";
    EXPECT_EQ(plane_row_text(1), "");
    EXPECT_EQ(newest_entry(), word);
}

TEST_F(MessageRows, EnterDoesNotDismissAMarkerAndEscapeDropsOnlyTheRest) {
    std::string long_message;
    for (int i = 0; i < 30; ++i) long_message += "word" + std::to_string(i) + " ";
    keys("char enter\nsnap still\nchar enter\nchar esc\nchar space\n");
    write(long_message);
    EXPECT_EQ(headless_pending_script_items(), 1) << "both Enters were read, ESC ended the message";
    EXPECT_EQ(snapped("still")[1].substr(0, 5), "word6") << "the marker stayed after Enter";
    EXPECT_EQ(plane_row_text(0), "");
    write("next");
    EXPECT_EQ(plane_row_text(0), "next");
    EXPECT_EQ(headless_pending_script_items(), 1) << "the next message needed no key";
    write("and more");
    EXPECT_EQ(plane_row_text(0), "next  and more");
}

TEST_F(MessageRows, ShowWindowMakesTheNextMessageAcknowledgeTheOneShown) {
    write("one");
    active_port.show_window(message_window_id, false);
    keys("snap acknowledged\nchar space\n");
    write("two");
    EXPECT_EQ(snapped("acknowledged")[0], "one--more--");
    EXPECT_EQ(plane_row_text(0), "two");
}

TEST_F(MessageRows, RecallWalksBackFromTheNewest) {
    EXPECT_EQ(active_port.recall_message(), 0) << "an empty history ends the search";
    EXPECT_EQ(plane_row_text(0), "");
    for (const char *text : {"oldest", "middle", "newest"}) {
        active_port.blank_window(message_window_id);
        write(text);
    }
    active_port.recall_message();
    EXPECT_EQ(plane_row_text(0), "newest");
    active_port.recall_message();
    EXPECT_EQ(plane_row_text(0), "middle");
    write("fresh");
    EXPECT_EQ(plane_row_text(0), "fresh") << "a recalled message is not joined to";
    active_port.recall_message();
    EXPECT_EQ(plane_row_text(0), "fresh") << "a new message starts the walk again";
    EXPECT_EQ(newest_entry(), "fresh") << "recalling records nothing";
}

TEST_F(MessageRows, TheHistoryKeepsTwentyAndCutsLongMessagesToTheSlot) {
    std::string long_message;
    while (long_message.size() < 200) long_message += "abcdefghi ";
    long_message.resize(200);
    keys("char space\nchar space\n");
    write(long_message);
    EXPECT_EQ(newest_entry(), long_message.substr(0, history_entry_size - 1));
    for (int i = 0; i < 25; ++i) {
        active_port.blank_window(message_window_id);
        write("m" + std::to_string(i));
    }
    int found = 0;
    for (const auto &entry : message_history.entries) found += entry[0] == 'm';
    EXPECT_EQ(found, history_slots);
    active_port.recall_message();
    EXPECT_EQ(plane_row_text(0), "m24");
}

TEST_F(MessageRows, MessageWithKey) {
    struct key_case {
        int how;
        const char *script;
        int result;
    };
    const key_case cases[] = {
        {1, "char y\n", 'y'},
        {1, "char esc\n", 27},
        {1, "char space\n", 0},
        {2, "char y\n", 0},  // dismisses, but only how 1 reports the key
        {2, "char esc\n", 27},
        {1, "char enter\nchar x\nchar y\n", 'y'},
    };
    for (const key_case &c : cases) {
        SCOPED_TRACE(c.script);
        keys(c.script);
        EXPECT_EQ(active_port.message_with_key('y', c.how, "Really?"), c.result);
        EXPECT_EQ(headless_pending_script_items(), 0);
        EXPECT_EQ(more_extra_key, 0);
        EXPECT_EQ(plane_row_text(0), "");
    }
}

TEST_F(MessageRows, MessageWithKeyShowsItsTextAsData) {
    EXPECT_EQ(active_port.message_with_key('y', 0, "100%s %n %x done"), 0);
    EXPECT_EQ(plane_row_text(0), "100%s %n %x done");
    EXPECT_EQ(headless_pending_script_items(), 0) << "how 0 is an ordinary message: no key is read";
}

}  // namespace

namespace {

// The message rows as they stand, and the frame shown, must be what
// clearing the rows and drawing the whole message text in the video
// `attribute` gives, as without the shortcut of drawing only some cells.
void expect_rows_drawn_whole(int attribute) {
    std::vector<uint8_t> shown(&screen_planes[0][0], &screen_planes[0][0] + sizeof screen_planes);
    std::string text = message_text;
    clear_message_rows();
    auto draw = attribute ? draw_text_cells_inverse : draw_text_cells;
    int length = static_cast<int>(text.size());
    draw(text.c_str(), length < 40 ? length : 40, 0, 0, plane_p2, plane_p2);
    if (length > 40) draw(text.c_str() + 40, length - 40, 0, cell_height, plane_p2, plane_p2);
    EXPECT_EQ(std::memcmp(shown.data(), screen_planes, sizeof screen_planes), 0);
    std::vector<uint32_t> whole(bitmap_pixels, 0);
    std::memcpy(screen_planes, shown.data(), sizeof screen_planes);
    convert_planes(screen_planes, whole.data(), palette_mode, iflags.rasterskip);
    for (int row = 0; row < 2 * 2 * cell_height; row += iflags.rasterskip ? 2 : 1)
        EXPECT_EQ(std::memcmp(&whole[static_cast<size_t>(row) * bitmap_width],
                              headless_last_frame() + static_cast<size_t>(row) * bitmap_width, bitmap_width * 4),
                  0)
            << "frame row " << row;
}

// A message appended to the one on the rows draws only its own cells when
// the rows still show what the window drew; anything else on the rows, or
// another video, has them cleared and drawn whole. Each row puts something
// on the rows its own way, then appends: the rows must be those that
// clearing and drawing the whole text gives, and so must the frame shown.
TEST_F(MessageRows, AnAppendedMessageEqualsTheRowsDrawnWhole) {
    struct append_case {
        const char *what;
        void (*before)();
        int attribute;  // of the appended message
    };
    static const append_case cases[] = {
        {"nothing between", [] {}, 0},
        {"the cursor bar shown on the rows", [] { place_text_cursor(12, 0), text_cursor_toggle(1); }, 0},
        {"text drawn over the rows", [] { draw_text_cells("over", 4, 30, 4, plane_p0 | plane_p2, plane_p2); }, 0},
        {"the screen saved, cleared and restored", [] {
             save_screen();
             clear_screen();
             restore_screen();
         }, 0},
        {"the rows cleared by another", [] { clear_message_rows(); }, 0},
        {"an inverse message after a plain one", [] {}, 1},
        {"a message whose end filled row 0", [] { message_window_write(0, std::string(15, 'f').c_str()); }, 0},
    };
    for (const append_case &c : cases) {
        SCOPED_TRACE(c.what);
        active_port.blank_window(message_window_id);
        write("The jackal bites!");
        c.before();
        message_window_write(c.attribute, "The newt bites!");
        expect_rows_drawn_whole(c.attribute);
        text_cursor_toggle(0);
        place_text_cursor(-1, 0);
    }
}

// A message that replaces the one on the rows (after its marker, or a page
// of a long one after another) draws only the cells that come out otherwise
// while the rows still show what the window drew there. Each row puts a
// message on the rows, maybe draws over them, then writes one that does not
// fit: the rows must be those that clearing and drawing the whole text
// gives, and so must the frame shown.
TEST_F(MessageRows, AReplacingMessageEqualsTheRowsDrawnWhole) {
    struct replace_case {
        const char *what;
        const char *first;
        void (*between)();
        int attribute;  // of the replacing message
        const char *second;
    };
    static const std::string paged = "The gnome lord swings his crossbow at you and misses, then the jackal "
                                     "bites, the newt bites and the sewer rat bites too, all in one turn.";
    static const replace_case cases[] = {
        {"a longer message after a short one", "The jackal bites!", [] {}, 0,
         "The jackal misses you by a hair, and the newt does too."},
        {"a shorter one after both rows", "The gnome lord hits you with a crossbow bolt, and the jackal bites you.",
         [] {}, 0, "The newt bites!"},
        {"an inverse one after a plain one", "The jackal bites!", [] {}, 1,
         "The jackal misses you by a hair, and the newt does too."},
        {"a plain one after an inverse one", "", [] { message_window_write(1, "The jackal bites the newt!"); }, 0,
         "The jackal bites the newt while the sewer rat waits."},
        {"text drawn over the rows", "The jackal bites!",
         [] { draw_text_cells("over", 4, 30, 4, plane_p0 | plane_p2, plane_p2); }, 0,
         "The jackal misses you by a hair, and the newt does too."},
        {"the rows cleared by another", "The jackal bites!", [] { clear_message_rows(); }, 0,
         "The jackal misses you by a hair, and the newt does too."},
        {"a long message paged after another", "The jackal bites!", [] {}, 0, paged.c_str()},
    };
    for (const replace_case &c : cases) {
        SCOPED_TRACE(c.what);
        active_port.blank_window(message_window_id);
        if (*c.first) write(c.first);
        c.between();
        keys("char space\nchar space\nchar space\n");
        message_window_write(c.attribute, c.second);
        expect_rows_drawn_whole(c.attribute);
    }
}

}  // namespace
