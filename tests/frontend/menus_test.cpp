// Menus and text windows: the pager's pages and their labels, accelerators
// assigned per page, counts and selection marks, the selection keys of each
// mode, long lines wrapped into continuation lines, and the text-file viewer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/datalib.h"
#include "core/file_areas.h"
#include "frontend/menus.h"
#include "tests/frontend/text_ui_fixture.h"
#include "tools/mkarchive/archive_pack.h"

namespace {

// Drives menus and text windows through active_port with scripted keys, then compares screen
// snapshots, the picks returned and the window records behind them. The pager does not return
// until a key ends it, so a test queues its whole script first and lets the script's snap steps
// save pages while they are up. A menu's starting column depends on its widest line, so leading
// blanks are trimmed wherever the position is not the point. TextFiles adds a small data archive,
// built for the test, from which the file viewer reads.
std::string trim_left(const std::string &s) {
    size_t at = s.find_first_not_of(' ');
    return at == std::string::npos ? std::string() : s.substr(at);
}

class Menus : public text_ui::Screen {
protected:
    static int open_menu() { return active_port.open_window(window_type_menu); }
    // An accelerator of 0 leaves the letter to the pager, which hands letters out page by page. A
    // group of 0 puts the item in no group.
    static void item(int id, menu_id identifier, char accelerator, const char *text, char group = 0,
                     bool preselected = false) {
        active_port.menu_append_item(id, 0, &identifier, accelerator, group, 0, text, preselected);
    }
    // A menu of five items a..e with identifiers 1..5.
    static int five_items(std::vector<bool> preselected = {}) {
        // Bread and dates share the group key 'x'. A preselected list shorter than five leaves the
        // remaining items unselected, so {true} marks just the apple.
        int id = open_menu();
        const char *names[] = {"apple", "bread", "cheese", "dates", "eggs"};
        for (int i = 0; i < 5; ++i)
            item(id, i + 1, static_cast<char>('a' + i), names[i], i == 1 || i == 3 ? 'x' : 0,
                 i < static_cast<int>(preselected.size()) && preselected[i]);
        active_port.menu_finish(id, "Pick food");
        return id;
    }
    // Keeps the return value apart from whether a list was handed back, because a cancelled menu
    // and one with nothing chosen differ in the count alone: -1 against 0.
    struct run_result {
        int count;
        std::vector<menu_pick> picks;
        bool result_set;
    };
    static run_result run(int id, int how) {
        // The pointer starts out non-null, so a null afterwards proves that the pager wrote it.
        // Its first value is never followed.
        menu_pick *picks = reinterpret_cast<menu_pick *>(&picks);  // something to overwrite
        run_result r{active_port.menu_run_pager(id, how, &picks), {}, picks != nullptr};
        if (picks) {
            // The count can be -1, which must not be used as a length.
            r.picks.assign(picks, picks + (r.count > 0 ? r.count : 0));
            // The list comes from malloc and belongs to the caller, so it is copied into the
            // vector and freed here.
            std::free(picks);
        }
        return r;
    }
    // Ids of menus and text windows start at first_menu_window_id, so this offset is the index of
    // the record. A smaller id, such as the message window's, must not be passed.
    static const window_record &record(int id) { return window_records[id - first_menu_window_id]; }
};

TEST_F(Menus, ThirtyItemsPageInTwoWithThePromptOnTop) {
    int id = open_menu();
    for (int i = 1; i <= 30; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "Item %02d", i);
        item(id, i, 0, text);
    }
    active_port.menu_finish(id, "Pick some");
    // The first space turns to page two and the second, on the last page, ends the menu. Nothing
    // was chosen, so the count is 0 and no list comes back.
    keys("snap first\nchar space\nsnap second\nchar space\n");
    run_result r = run(id, 2);
    EXPECT_EQ(r.count, 0);
    EXPECT_FALSE(r.result_set);

    std::vector<std::string> first = snapped("first");
    EXPECT_EQ(trim_left(first[0]), "Pick some");
    EXPECT_EQ(first[1], "");
    // The widest line, "a - Item 01", has 11 characters, and 40 - 11 leaves 29 blanks in front.
    EXPECT_EQ(first[2], std::string(29, ' ') + "a - Item 01") << "lines start at column 40 - widest";
    // A page has 26 rows above its label. The prompt and the blank row under it take two, which
    // leaves 24 items, a to x, here and six for the next page.
    EXPECT_EQ(trim_left(first[25]), "x - Item 24");
    EXPECT_EQ(trim_left(first[26]), "(1 of 2)");
    expect_golden("menu_page", snap_pixels("first").data());

    std::vector<std::string> second = snapped("second");
    EXPECT_EQ(trim_left(second[0]), "a - Item 25") << "letters start again on each page";
    EXPECT_EQ(trim_left(second[5]), "f - Item 30");
    EXPECT_EQ(trim_left(second[6]), "(end)");
    // The first page had an item in this row, so a blank shows that the shorter page cleared what
    // was there.
    EXPECT_EQ(second[7], "");

    EXPECT_EQ(plane_row_text(2), "") << "the screen under the box is back";
}

TEST_F(Menus, PagingKeys) {
    int id = open_menu();
    for (int i = 1; i <= 60; ++i) item(id, i, 0, ("Line " + std::to_string(i)).c_str());
    // There is no prompt, so 60 items fill pages starting at 1, 27 and 53. The third '>' has
    // nowhere to go, and one '<' from there gives the middle page. '^' jumps to the first page and
    // '|' to the last.
    keys("char >\nchar >\nchar >\nsnap last\nchar <\nsnap middle\nchar ^\nchar <\nsnap first\n"
         "char |\nsnap end\nchar enter\n");
    run(id, 0);
    EXPECT_EQ(trim_left(snapped("last")[0]), "a - Line 53") << "'>' stops at the last page";
    EXPECT_EQ(trim_left(snapped("last")[8]), "(end)");
    EXPECT_EQ(trim_left(snapped("middle")[0]), "a - Line 27");
    EXPECT_EQ(trim_left(snapped("middle")[26]), "(2 of 3)");
    EXPECT_EQ(trim_left(snapped("first")[0]), "a - Line 1") << "'<' does nothing on the first page";
    EXPECT_EQ(trim_left(snapped("end")[0]), "a - Line 53");
}

TEST_F(Menus, ACountTypedBeforeALetterGoesWithTheItem) {
    int id = five_items();
    // The 3 belongs to the next letter and is then used up, so bread gets it and cheese does not.
    // The mark on the screen is '#' for an item with a count and '+' for one without.
    keys("char 3\nchar b\nchar c\nsnap marked\nchar enter\n");
    run_result r = run(id, 2);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.picks[0].identifier, 2);
    EXPECT_EQ(r.picks[0].count, 3);
    EXPECT_EQ(r.picks[1].identifier, 3);
    EXPECT_EQ(r.picks[1].count, -1) << "no count: all";
    std::vector<std::string> marked = snapped("marked");
    EXPECT_EQ(trim_left(marked[2]), "a - apple");
    EXPECT_EQ(trim_left(marked[3]), "b # bread");
    EXPECT_EQ(trim_left(marked[4]), "c + cheese");

    // A count never wraps round to a negative number.
    id = five_items();
    // Twenty nines are far more than an int holds, so the count stops at 999999999 instead of
    // overflowing.
    keys("text 99999999999999999999\nchar b\nchar enter\n");
    r = run(id, 2);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.picks[0].count, 999999999);
}

TEST_F(Menus, SelectionKeysOfEachMode) {
    // The value how is 0 for a menu that is only shown, 1 for a single choice and 2 for several.
    // The expected identifiers are in the menu's order.
    struct mode_case {
        int how;
        std::vector<bool> preselected;
        const char *script;
        int count;
        std::vector<menu_id> picked;
    };
    // In the '@' row apple and cheese start selected, so inverting leaves 2, 4 and 5. ESC gives -1
    // even when something was preselected, while Enter with nothing left selected gives 0.
    const mode_case cases[] = {
        {1, {}, "char b\n", 1, {2}},
        {1, {true}, "char d\n", 1, {4}},  // one pick replaces the one made before
        {1, {true}, "char enter\n", 1, {1}},
        {1, {}, "char z\nchar ?\nchar c\n", 1, {3}},  // unknown keys are ignored
        {1, {}, "char x\n", 1, {2}},  // a group key picks its first item
        {0, {}, "char b\n", 0, {}},   // display only: a letter just ends it
        {2, {}, "char esc\n", -1, {}},
        {1, {true}, "char esc\n", -1, {}},
        {2, {}, "char b\nchar b\nchar enter\n", 0, {}},
        {2, {}, "char .\nchar enter\n", 5, {1, 2, 3, 4, 5}},
        {2, {}, "char .\nchar -\nchar enter\n", 0, {}},
        {2, {true, false, true}, "char @\nchar enter\n", 3, {2, 4, 5}},
        {2, {}, "char ,\nchar enter\n", 5, {1, 2, 3, 4, 5}},
        {2, {true, true}, "char \\\nchar enter\n", 0, {}},
        {2, {true}, "char ~\nchar enter\n", 4, {2, 3, 4, 5}},
        {2, {}, "char x\nchar enter\n", 2, {2, 4}},  // the whole group toggles
        {2, {}, "char space\n", 0, {}},              // space past the last page finishes
        {0, {}, "char ,\nchar enter\n", 0, {}},
    };
    for (const mode_case &c : cases) {
        SCOPED_TRACE(testing::Message() << "how " << c.how << ": " << c.script);
        int id = five_items(c.preselected);
        keys(c.script);
        run_result r = run(id, c.how);
        EXPECT_EQ(r.count, c.count);
        std::vector<menu_id> ids;
        for (const menu_pick &p : r.picks) ids.push_back(p.identifier);
        EXPECT_EQ(ids, c.picked);
        // A list must come back exactly when something was picked, so both the cancelled and the
        // empty results leave the pointer null.
        EXPECT_EQ(r.result_set, !c.picked.empty());
        // An unused key in the script would mean that the pager ended too early, and the key would
        // then spill into the next case.
        EXPECT_EQ(headless_pending_script_items(), 0);
        active_port.close_window(id);
    }
}

TEST_F(Menus, LongLinesBecomeContinuationLines) {
    int id = open_menu();
    item(id, 7, 'k', "a line of fifty-five characters that needs a second row");
    const window_record &w = record(id);
    ASSERT_EQ(w.line_count, 2);
    // With "k - " in front, the 55 characters make 59. The line breaks at the blank after "that",
    // which is exactly 40 characters in, and the second row is indented by four so that it lines
    // up with the text and not with the letter.
    EXPECT_STREQ(w.lines[0].text, "k - a line of fifty-five characters that");
    EXPECT_EQ(w.lines[0].identifier, 7);
    EXPECT_STREQ(w.lines[1].text, "    needs a second row");
    // The continuation has no identifier and a negative accelerator, so no letter can select it
    // apart from its item.
    EXPECT_EQ(w.lines[1].identifier, 0);
    EXPECT_EQ(w.lines[1].accelerator, -4);
    EXPECT_EQ(w.widest, 40);

    struct wrap_case {
        const char *text;
        std::vector<const char *> lines;
    };
    // A wrapped row repeats the line's own indent and loses the blank it was broken at: "that"
    // would pass column 40, so the first row ends at 38. The 46 digits have no blank to break at,
    // so they are cut at 40 and leave six. A line that fits stays whole.
    const wrap_case cases[] = {
        {"   plain text indented by three blanks that runs on and on past the edge",
         {"   plain text indented by three blanks", "   that runs on and on past the edge"}},
        {"0123456789012345678901234567890123456789012345", {"0123456789012345678901234567890123456789", "012345"}},
        {"exactly forty characters of plain text.", {"exactly forty characters of plain text."}},
    };
    for (const wrap_case &c : cases) {
        int text_id = active_port.open_window(window_type_text);
        active_port.write_text(text_id, 0, c.text);
        const window_record &t = record(text_id);
        // Must stop the test on a mismatch, because the loop below indexes as many lines as are
        // expected.
        ASSERT_EQ(t.line_count, static_cast<int>(c.lines.size())) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_STREQ(t.lines[i].text, c.lines[i]);
        active_port.close_window(text_id);
    }

    // Leading blanks beyond any row still leave room for the text.
    int text_id = active_port.open_window(window_type_text);
    // Sixty blanks are wider than a 40-column row. If that indent were repeated in full, no room
    // would be left for the word, so the test asks only that the word arrives in the last row.
    std::string deep = std::string(60, ' ') + "deep";
    active_port.write_text(text_id, 0, deep.c_str());
    const window_record &t = record(text_id);
    ASSERT_GE(t.line_count, 1);
    EXPECT_NE(std::string(t.lines[t.line_count - 1].text).find("deep"), std::string::npos);
}

TEST_F(Menus, ManyLinesGrowTheRecord) {
    int id = active_port.open_window(window_type_text);
    for (int i = 0; i < 130; ++i) active_port.write_text(id, 0, ("row " + std::to_string(i)).c_str());
    const window_record &w = record(id);
    EXPECT_EQ(w.line_count, 130);
    EXPECT_GE(w.capacity, 130);
    // Reading the last row checks that the text is still in order after the record has grown, not
    // just that the counter is.
    EXPECT_STREQ(w.lines[129].text, "row 129");
}

TEST_F(Menus, ResetEmptiesAMenuButLeavesTextWindows) {
    int id = five_items();
    active_port.menu_reset(id);
    // The widest line has to go back to 0 along with the count, or the next menu would be placed
    // by the width of the old one.
    EXPECT_EQ(record(id).line_count, 0);
    EXPECT_EQ(record(id).header_start, 0);
    EXPECT_EQ(record(id).widest, 0);
    item(id, 1, 'a', "again");
    EXPECT_EQ(record(id).line_count, 1);

    int text_id = active_port.open_window(window_type_text);
    active_port.write_text(text_id, 0, "kept");
    // Resetting and finishing are for menus. On a text window both leave the lines as they were.
    active_port.menu_reset(text_id);
    EXPECT_EQ(record(text_id).line_count, 1);
    active_port.menu_finish(text_id, "no header on a text window");
    EXPECT_EQ(record(text_id).line_count, 1);
    active_port.menu_finish(id, "");
    EXPECT_EQ(record(id).line_count, 1) << "an empty prompt adds no header";
}

TEST_F(Menus, TextWindowsShowFullWidthAndAPendingMessageIsAcknowledgedFirst) {
    active_port.write_text(message_window_id, 0, "a message first");
    int id = active_port.open_window(window_type_text);
    active_port.write_text(id, 0, "Some text.");
    // The first space answers the waiting message and the second closes the text window, so the
    // order of the two snapshots is the order being tested.
    keys("snap message\nchar space\nsnap text\nchar space\n");
    active_port.show_window(id, true);
    EXPECT_EQ(snapped("message")[0], "a message first--more--");
    EXPECT_EQ(snapped("text")[0], "Some text.") << "a text window is 40 wide, from column 0";
    EXPECT_EQ(snapped("text")[1], "(end)");
    EXPECT_EQ(plane_row_text(0), "") << "the message rows are cleared after the pager";
}

class TextFiles : public Menus {
protected:
    void SetUp() override {
        Menus::SetUp();
        // Makes the test's own directory the data area. The prefix is put straight in front of the
        // file name, so it needs the slash at its end.
        set_area_prefix((out.string() + "/").c_str(), data_area);
        // Closes an archive that may still be open, so that the later datalib_init reads the one
        // written here.
        datalib_shutdown();
        std::string tabs(100, '\t');
        std::string help = "Line one\n\tTabbed\nab\tc\n" + tabs + "end\n";
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(build_archive({{"helpfile", std::vector<uint8_t>(help.begin(), help.end())}}, &bytes, &error))
            << error;
        // The stream is a temporary that is closed at the end of this statement, so the archive is
        // complete on disk before datalib_init opens it.
        std::ofstream(out / data_archive_name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(datalib_init());
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the archive is closed while its prefix still holds, and the
        // base fixture goes last.
        datalib_shutdown();
        clear_area_prefix(data_area);
        Menus::TearDown();
    }
};

TEST_F(TextFiles, AFileIsShownLineByLineWithItsTabsExpanded) {
    keys("snap page\nchar space\n");
    active_port.show_text_file("helpfile", true);
    std::vector<std::string> page = snapped("page");
    EXPECT_EQ(page[0], "Line one");
    EXPECT_EQ(page[1], "        Tabbed");
    // A tab runs to the next multiple of eight, so after the two letters of "ab" it adds six
    // blanks, while at the start of a line it adds eight.
    EXPECT_EQ(page[2], "ab      c");
    // The word "end" after the tabs is not shown and starts no further row, since the next one is
    // already the pager's label.
    EXPECT_EQ(page[3], "") << "a hundred tabs fill the line to its end and no further";
    EXPECT_EQ(page[4], "(end)");
    for (const window_record &w : window_records) EXPECT_EQ(w.kind, window_kind_free) << "the window is gone";
}

TEST_F(TextFiles, AMissingFileIsReportedOnlyWhenAsked) {
    active_port.show_text_file("nosuch", true);
    EXPECT_EQ(plane_row_text(0), "Cannot open \"nosuch\".");
    // Clears the first report, so that the empty row checked next can only come from the quiet
    // call.
    active_port.blank_window(message_window_id);
    active_port.show_text_file("nosuch", false);
    EXPECT_EQ(plane_row_text(0), "");
    active_port.show_text_file("%s%n%x", true);
    EXPECT_EQ(plane_row_text(0), "Cannot open \"%s%n%x\".") << "the name is data, not a format";
    EXPECT_EQ(headless_pending_script_items(), 0);
}

}  // namespace
