// The quest's texts: the %-codes and their modifiers, the pagers' ways of
// showing a message, the reader's refusal of damaged headers, and our own
// "quest.dat" read back through the game's reader for every role.

#include <cstring>
#include <string>

#include "core/game.h"
#include "core/text_utils.h"
#include "tests/monsters/quest_fixture.h"

namespace {

using quest_testing::windows;

// Follows a quest text from its stored form to the screen: codes expanded in a line, messages sent
// to a line or a window, and the header of "quest.dat" checked on loading. The base fixture
// installs no quest texts, so a test that needs them writes the file first, and one test relies on
// their absence. Expansion draws on global state such as the player's name, hero_role, the level
// and the gender flag, which the tests set directly before expanding or paging.
class QuestTexts : public QuestData {
protected:
    // The expansion of a plain line, stored as the file stores it.
    static std::string expand(const std::string &plain) {
        // convert_line takes text in its stored form, so the plain line is scrambled first. The
        // plain text has to fit the 256-byte buffer with its terminator.
        char stored[256], out[quest_expansion_size];
        scramble_text(plain.c_str(), stored, sizeof stored);
        convert_line(stored, out, sizeof out);
        return out;
    }
};

TEST_F(QuestTexts, CodesAndModifiersExpand) {
    std::snprintf(player_name, player_name_size, "%s", "Ysolde");
    // Changes only the hero's copy of the role; role_table keeps its own leader.
    hero_role.quest_leader = mk_student;  // a leader without a proper name
    hero.experience_level = 1;
    // The odd rows fix the edge cases: an unknown code such as %q vanishes, a lone % at the end
    // stays, a letter that is no modifier is kept as text ("%pZ"), and a newline ends the line.
    // The rank in %r follows from level 1.
    struct row {
        const char *line;
        const char *expanded;
    } rows[] = {
        {"%l", "the student"},
        {"%lt", "student"},
        {"%lC", "The student"},
        {"%lP", "The students"},
        {"100%% sure", "100% sure"},
        {"ends in %", "ends in %"},
        {"a%qb", "ab"},
        {"%pZ", "YsoldeZ"},
        {"%ps hat", "Ysolde's hat"},
        {"%cA", "An Archeologist"},
        {"%ca", "an Archeologist"},
        {"%s and %S", "brother and son"},
        {"%r, later %R", "Digger, later Excavator"},
        {"%d of %a, %G", "Quetzalcoatl of lawful, god"},
        {"%C %N %L %A", "chaotic neutral lawful lawful"},
        {"%H", "the College of Archeology"},
        {"%o", "the Orb of Detection"},
        {"I %x", "I see"},
        {"line\nrest", "line"},
    };
    for (const row &r : rows) EXPECT_EQ(expand(r.line), r.expanded) << r.line;
    // The flag is read at expansion time, so the same codes change at once.
    gflags.female = true;
    EXPECT_EQ(expand("%s, %S"), "sister, daughter");
}

// Long names from legal lines are cut at 127 characters, never overrun.
TEST_F(QuestTexts, AnExpansionTooLongIsCutNotFatal) {
    // Five names of 31 letters and four spaces would make 159 characters. The cut at 127 falls
    // right after the fourth name: 3 x 32 + 31.
    std::snprintf(player_name, player_name_size, "%s", std::string(31, 'N').c_str());
    std::string line = expand("%p %p %p %p %p");
    EXPECT_EQ(line.size(), 127u);
    EXPECT_EQ(line.substr(0, 32), std::string(31, 'N') + " ");
}

TEST_F(QuestTexts, PagersShowLinesOrWindowsOfTheirKind) {
    install_numbered_texts();
    ASSERT_NE(quest_role_index(), nullptr);
    ASSERT_NE(quest_common_index(), nullptr);
    // Message 21 is marked for the pager and so becomes a message line. Below, common messages 1
    // and 5 are marked for windows and 30 is not, which leaves two windows after three calls.
    qt_pager(21);
    EXPECT_EQ(lines().back(), "Q 21");
    EXPECT_TRUE(windows.empty());
    com_pager(1);
    com_pager(5);
    com_pager(30);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].kind, window_type_menu) << "the introduction";
    EXPECT_EQ(windows[0].lines, std::vector<std::string>{"C 1"});
    EXPECT_TRUE(windows[0].shown);
    EXPECT_EQ(windows[1].kind, window_type_text);
    EXPECT_EQ(lines().back(), "C 30");
    // A port named X11 shows every role message in a window.
    active_port.name = "X11";
    // The same message that was a plain line above now opens a third window, though its text is
    // still marked for the pager.
    qt_pager(21);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[2].kind, window_type_text);
    // The numbered texts have no role message 4. Its report is second to last because one more
    // line follows it.
    qt_pager(4);
    EXPECT_EQ(lines()[lines().size() - 2], "qt_pager: message 4 not found.");
}

TEST_F(QuestTexts, WithoutTheFileTheGameEnds) {
    // The block runs in a child process, so neither the exit nor the changed port reaches the
    // other tests. The pattern is matched against the child's stderr, which is why raw_text is
    // pointed there.
    EXPECT_EXIT(
        {
            active_port.raw_text = [](const char *text) { std::fprintf(stderr, "%s\n", text); };
            iflags.windows_ready = false;
            load_qtlist();
        },
        ::testing::ExitedWithCode(1), "CANNOT OPEN QUEST TEXT FILE quest\\.dat\\.");
}

TEST_F(QuestTexts, ADamagedHeaderIsRefusedAndNothingIsShown) {
    std::string good;
    std::string error;
    ASSERT_TRUE(textc::compile_quest_texts({{"arc", quest_testing::numbered_source("Arc")},
                                            {"common", quest_testing::numbered_source("Xxx")}},
                                           false, &good, &error));
    // Writes the value low byte first, whatever the host's byte order; -5 becomes fb ff ff ff. The
    // cast to unsigned keeps the shifts well defined for negative values.
    auto put_i32 = [](std::string *s, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) (*s)[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
    };
    // With two classes, the header holds a 4-byte count, two 3-byte class codes and then the
    // offsets, so the first offset starts at 4 + 6 = 10. Going through uint8_t stops a high byte
    // from being sign-extended.
    int32_t arc_offset = 0;
    for (int i = 0; i < 4; ++i) arc_offset |= static_cast<int32_t>(static_cast<uint8_t>(good[10 + i])) << (8 * i);
    // Each row overwrites one 32-bit field. Past arc_offset, 4 skips the class's message count and
    // reaches its first entry, in which the last two rows damage the fields at 8 and 12.
    struct row {
        const char *what;
        size_t at;
        int32_t value;
        const char *reason;
    } rows[] = {
        {"17 classes", 0, 17, "a class count of 17 (at most 16)"},
        {"negative classes", 0, -1, "a class count of -1 (at most 16)"},
        {"offset past the end", 10, 1 << 30, "a class offset of 1073741824 is past the end of the file"},
        {"negative messages", static_cast<size_t>(arc_offset), -5, "a message count of -5 does not fit the file"},
        {"text past the end", static_cast<size_t>(arc_offset) + 4 + 12, 1 << 20, "message 1 runs past the end of the file"},
        {"text offset negative", static_cast<size_t>(arc_offset) + 4 + 8, -3, "message 1 runs past the end of the file"},
    };
    for (const row &r : rows) {
        // A fresh copy for each row keeps one row's damage out of the next.
        std::string bad = good;
        put_i32(&bad, r.at, r.value);
        write_file("quest.dat", bad);
        lines().clear();
        load_qtlist();
        EXPECT_EQ(quest_role_index(), nullptr) << r.what;
        EXPECT_EQ(quest_common_index(), nullptr) << r.what;
        ASSERT_FALSE(lines().empty()) << r.what;
        EXPECT_EQ(lines()[0], std::string("load_qtlist: quest.dat is damaged: ") + r.reason + ".") << r.what;
        lines().clear();
        // After a refusal the pager must still be callable: it reports the message as not found
        // instead of reading a missing index.
        qt_pager(1);
        EXPECT_EQ(lines()[0], "qt_pager: message 1 not found.") << r.what;
    }
    // A file that ends inside the header is fatal.
    write_file("quest.dat", good.substr(0, 8));
    // Eight bytes hold the 4-byte count, the first 3-byte class code and one byte of the second,
    // hence 3 expected and 1 read.
    EXPECT_EXIT(
        {
            active_port.raw_text = [](const char *text) { std::fprintf(stderr, "%s\n", text); };
            iflags.windows_ready = false;
            load_qtlist();
        },
        ::testing::ExitedWithCode(1), "PREMATURE EOF ON QUEST TEXT FILE! Expected 3 bytes, got 1");
}

TEST_F(QuestTexts, AFileWithoutTheRolesClassSaysSo) {
    // Only the role's class is absent; the common texts must stay loaded and usable.
    install_quest_texts({{"common", quest_testing::numbered_source("Xxx")}});
    EXPECT_EQ(lines().back(), "Program in disorder - perhaps you'd better #quit.");
    EXPECT_EQ(lines()[lines().size() - 2], "load_qtlist: cannot load quest text.");
    EXPECT_EQ(quest_role_index(), nullptr);
    EXPECT_NE(quest_common_index(), nullptr);
}

// Our own file, as the build compiles it, read back for every role: every
// message the quest uses is there and shows at least one line, none cut.
TEST_F(QuestTexts, OurQuestFileReadsBackForEveryRole) {
    std::ifstream in(std::string(TROX_TEXT_DIR) + "/quest.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    write_file("quest.dat", bytes);
    // A long name stretches every expansion that uses it, so a line with too little room to spare
    // shows up below.
    std::snprintf(player_name, player_name_size, "%s", std::string(31, 'W').c_str());
    hero.experience_level = 30;
    for (int r = 0; r < role_count; ++r) {
        hero_role = role_table[r];
        // hero_role is copied afresh for each role, so these fill-ins touch only roles whose table
        // entry has no gods, and do not carry over.
        if (!hero_role.gods[0]) hero_role.gods[0] = "Lawgiver";  // the Priest borrows a pantheon
        if (!hero_role.gods[1]) hero_role.gods[1] = "Balance";
        if (!hero_role.gods[2]) hero_role.gods[2] = "Havoc";
        lines().clear();
        windows.clear();
        // The role's index belongs to the role in force at loading, so the file is loaded again
        // after each change.
        load_qtlist();
        ASSERT_NE(quest_role_index(), nullptr) << hero_role.file_code;
        ASSERT_NE(quest_common_index(), nullptr);
        for (int n : textc::role_message_numbers) {
            // A message may arrive as a line or in a window, so both are counted. A failed lookup
            // also writes lines and would pass this count; the search for "not found" below
            // catches it.
            size_t before = lines().size() + windows.size();
            qt_pager(n);
            EXPECT_GT(lines().size() + windows.size(), before) << hero_role.file_code << " " << n;
        }
        for (const std::string &l : lines()) {
            // Expansions are cut at 127 characters, so a line of that length may have lost its end
            // and counts as too long.
            EXPECT_LT(l.size(), 127u) << hero_role.file_code << ": " << l;
            EXPECT_EQ(l.find("not found"), std::string::npos) << l;
        }
        for (const quest_testing::window_seen &w : windows)
            for (const std::string &l : w.lines) EXPECT_LT(l.size(), 127u) << hero_role.file_code << ": " << l;
    }
    lines().clear();
    // Run once, with the last role of the table still in force.
    for (int n : textc::common_message_numbers) com_pager(n);
    for (const std::string &l : lines()) EXPECT_EQ(l.find("not found"), std::string::npos) << l;
}

}  // namespace
