// The texts compiler: the layouts of "quest.dat", "rumors" and "oracles",
// the sources it refuses with their file and line, the worst-case
// expansion it computes, and our own sources, which must compile.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/roles.h"
#include "core/status.h"
#include "monsters/monster_kinds.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "tools/textc/text_compiler.h"

namespace {

using textc::source_file;

// A class source holding every number of the class, each with one line.
std::string class_source(const char *code, const std::string &extra_for_21 = "") {
    std::string s = std::string("@class ") + code + "\n";
    bool common = std::strcmp(code, textc::common_class) == 0;
    const int *numbers = common ? textc::common_message_numbers : textc::role_message_numbers;
    size_t count = common ? std::size(textc::common_message_numbers) : std::size(textc::role_message_numbers);
    for (size_t i = 0; i < count; ++i) {
        // Message 1 alone is sent to a window, so that both kinds of delivery occur and can be
        // told apart in the compiled index.
        s += "@message " + std::to_string(numbers[i]) + (numbers[i] == 1 ? " window\n" : " pager\n");
        s += "Text " + std::to_string(numbers[i]) + ".\n";
        // Comes after the message's own line and so becomes part of message 21; the quest file
        // test uses it for a second line and a blank one.
        if (numbers[i] == 21) s += extra_for_21;
    }
    return s;
}

int32_t i32_at(const std::string &bytes, size_t at) {
    uint32_t u = 0;
    // Low byte first. The cast to uint8_t comes first because a char may be signed, and a byte of
    // 0x80 or more would then fill the upper bits with ones.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

// Line by line, as the game reads them: the mask starts again on each line.
std::string unscrambled(const std::string &stored) {
    // Scrambling a text a second time gives back the plain text, so the game's own function serves
    // for reading too. The line ends are found in the stored bytes, which works because they are
    // kept as they are.
    std::string plain;
    size_t at = 0;
    while (at < stored.size()) {
        size_t end = stored.find('\n', at);
        // The line keeps its newline; a last line without one runs to the end of the text.
        end = end == std::string::npos ? stored.size() : end + 1;
        std::string line = stored.substr(at, end - at);
        // One byte more for the terminator that the append below stops at.
        std::vector<char> buffer(line.size() + 1);
        scramble_text(line.c_str(), buffer.data(), buffer.size());
        plain += buffer.data();
        at = end;
    }
    return plain;
}

TEST(TextCompiler, QuestFileHoldsTheIndexesAndTheScrambledTexts) {
    std::string out, error;
    ASSERT_TRUE(textc::compile_quest_texts({{"a.txt", class_source("Arc", "Second %p line.\n\n")},
                                            {"x.txt", class_source("Xxx")}},
                                           false, &out, &error))
        << error;
    // The file starts with the number of classes, then their codes of three bytes each, then one
    // offset for each class. With two classes the offsets stand at 10 and 14, and the first index
    // follows at 18.
    ASSERT_EQ(i32_at(out, 0), 2);
    EXPECT_EQ(out.substr(4, 6), "ArcXxx");
    int32_t arc = i32_at(out, 10), common = i32_at(out, 14);
    EXPECT_EQ(arc, 18);
    ASSERT_EQ(i32_at(out, arc), 53);
    // An index is a count and then entries of 16 bytes: 18 + 4 + 53 * 16 = 870 for the second one.
    EXPECT_EQ(common, arc + 4 + 53 * 16);
    EXPECT_EQ(i32_at(out, common), 36);
    // Entries in number order; message 21 of the role is its 19th.
    size_t entry = static_cast<size_t>(arc) + 4 + 18 * 16;
    // An entry holds the number, one letter for the delivery with three zero bytes after it, the
    // offset of the text and its size. This one starts at 18 + 4 + 288 = 310.
    EXPECT_EQ(i32_at(out, entry), 21);
    EXPECT_EQ(out[entry + 4], 'p');
    EXPECT_EQ(out.substr(entry + 5, 3), std::string(3, '\0'));
    // The offset counts from the start of the file and not from the index.
    int32_t offset = i32_at(out, entry + 8), size = i32_at(out, entry + 12);
    std::string text = out.substr(static_cast<size_t>(offset), static_cast<size_t>(size));
    // The blank line at the end of the message is dropped; each line is scrambled.
    ASSERT_EQ(text.size(), std::strlen("Text 21.\nSecond %p line.\n"));
    // Shows that the text really is changed; without this check an unscrambled file could hide
    // behind the helper.
    EXPECT_NE(text.substr(0, 8), "Text 21.");
    // The first line is 9 bytes with its newline. The two lines are undone separately, as the mask
    // starts again on the second.
    EXPECT_EQ(unscrambled(text.substr(0, 9)), "Text 21.\n");
    EXPECT_EQ(unscrambled(text.substr(9)), "Second %p line.\n");
    EXPECT_EQ(out[static_cast<size_t>(arc) + 4 + 4], 'w');  // message 1
}

TEST(TextCompiler, RefusesQuestSourcesWithFileAndLine) {
    std::string full = class_source("Arc");
    // Cuts out the first place where the given text stands, which must be present in the source,
    // as the result of the search is used directly.
    auto without = [&](const std::string &cut) {
        std::string s = full;
        s.erase(s.find(cut), cut.size());
        return s;
    };
    auto with_line_of = [&](const std::string &line) {
        std::string s = full;
        s.insert(s.find("Text 5.\n") + 8, line + "\n");
        return s;
    };
    // One character over the limit of 79.
    const std::string long_line(80, 'x');
    struct row {
        std::string source;
        std::string error;
    } rows[] = {
        {without("@message 70 pager\nText 70.\n"), "q.txt:105: message 70 is missing"},
        {full + "@message 5 pager\nAgain.\n", "q.txt:108: message 5 again (first at line 8)"},
        {with_line_of(long_line), "q.txt:10: line longer than 79 characters"},
        {with_line_of("Hello %q."), "q.txt:10: unknown code %q"},
        {with_line_of("Hi %5."), "q.txt:10: unknown code %5"},
        {with_line_of("%o %o %o %o"), "q.txt:10: may expand to 159 characters (at most 127)"},
        {with_line_of("@message 4 pager"), "q.txt:10: message 4 is not one of the class's"},
        {with_line_of("@message 6"), "q.txt:10: expected \"@message <number> pager|window\""},
        {with_line_of("@message 6 loud"), "q.txt:10: delivery must be pager or window"},
        {with_line_of("@frobnicate"), "q.txt:10: unknown directive"},
        {"@class Foo\n", "q.txt:1: unknown class \"Foo\""},
        {"Hello.\n", "q.txt:1: text before any @message"},
        {"@message 1 pager\nHi.\n", "q.txt:1: @message before @class"},
        {"# nothing\n", "q.txt:1: no @class"},
        {"@class Arc\n@message 1 pager\n\n@message 2 pager\nHi.\n", "q.txt:2: message 1 has no text"},
    };
    for (const row &r : rows) {
        std::string out, error;
        EXPECT_FALSE(textc::compile_quest_texts({{"q.txt", r.source}}, false, &out, &error)) << r.error;
        // The message must match in full. A missing number is reported on the last line, which is
        // 105 once two of the 107 lines are cut; a message without text is reported on its own
        // "@message" line. Four %o of 39 and three blanks make the 159.
        EXPECT_EQ(error, r.error);
    }
    std::string out, error;
    // A class may come once over all files, so the error names both the second file and the first.
    EXPECT_FALSE(textc::compile_quest_texts({{"a.txt", full}, {"b.txt", full}}, false, &out, &error));
    EXPECT_EQ(error, "b.txt: class Arc again (first in a.txt)");
    // With true every class must have a source, and the first one lacking is named; with false, as
    // above, a single class is enough.
    EXPECT_FALSE(textc::compile_quest_texts({{"a.txt", full}}, true, &out, &error));
    EXPECT_EQ(error, "no source for class Bar");
}

TEST(TextCompiler, WorstCaseCountsEveryCodeAtItsLongestAndItsModifier) {
    struct row {
        const char *line;
        int length;
    } rows[] = {
        {"plain", 5},      {"%%", 1},          {"100%", 4},         {"%p", 31},      {"%pZ", 32},
        {"%lC", 22},       {"%nA", 25},        {"%gP", 25},         {"%os!", 42},    {"%x%x", 10},
    };
    for (const row &r : rows) {
        char bad = 0;
        // A letter after a code counts either as its modifier or as plain text: %p is 31 and %pZ
        // is 32, as Z is no modifier there. In "%os!" the 39 of %o gets 2 from the modifier and 1
        // from the mark. A percent sign at the end of a line counts as itself.
        EXPECT_EQ(textc::worst_case_length(r.line, &bad), r.length) << r.line;
    }
    char bad = 0;
    // An unknown code gives -1 and passes its letter back, which the compiler's message about such
    // a code needs.
    EXPECT_EQ(textc::worst_case_length("a %j b", &bad), -1);
    EXPECT_EQ(bad, 'j');
}

// The bounds the compiler assumes hold for every role of this game.
TEST(TextCompiler, CodeBoundsCoverEveryRolesNames) {
    // A name longer than its bound would let a line pass the compiler's length check and still
    // grow too long in the game, so each name that a code can stand for is measured here.
    auto fits = [](char code, const char *text) {
        EXPECT_LE(static_cast<int>(std::strlen(text)), textc::code_bound(code)) << code << ": " << text;
    };
    for (int r = 0; r < role_count; ++r) {
        const role_info &role = role_table[r];
        fits('c', role.name_male);
        // Roles and ranks may have no female form; the pointer is then null and is skipped.
        if (role.name_female) fits('c', role.name_female);
        for (const rank_title &t : role.rank_titles) {
            fits('r', t.male);
            if (t.female) fits('r', t.female);
        }
        // The three quest monsters share one bound, with the article counted: "the " adds 4
        // characters to the name.
        for (int16_t kind : {role.quest_leader, role.quest_nemesis, role.quest_guardian})
            fits('l', (std::string("the ") + monster_kinds[kind].name).c_str());
        fits('o', (std::string("the ") + artifacts[role.quest_artifact].name).c_str());
        fits('H', role.home_base);
        fits('i', role.quest_goal_place);
        // A leading underscore in a god's name is not counted, and empty places in the list are
        // passed over.
        for (const char *god : role.gods)
            if (god) fits('d', god[0] == '_' ? god + 1 : god);
    }
}

TEST(TextCompiler, RumorsFileHoldsTheTrueSectionsSizeAndBothSections) {
    std::string out, error;
    ASSERT_TRUE(textc::compile_rumors({"r.txt", "# head\n@true\nTrue one.\nTrue two.\n@false\nFalse.\n"}, &out, &error))
        << error;
    std::string header = textc::rumors_header;
    ASSERT_EQ(out.substr(0, header.size()), header);
    // Six characters for the size and a newline, which is the 7 that the body is cut at.
    EXPECT_EQ(out.substr(header.size(), 7), "    14\n");  // 20 bytes, in hexadecimal
    std::string body = out.substr(header.size() + 7);
    EXPECT_EQ(unscrambled(body.substr(0, 10)), "True one.\n");
    // The false rumors begin where the true ones end: two lines of 10 bytes each, so byte 20 of
    // the body, the same number that the header gives.
    EXPECT_EQ(unscrambled(body.substr(20)), "False.\n");

    struct row {
        const char *source;
        const char *error;
    } rows[] = {
        {"@true\nOnly true.\n", "r.txt:2: both sections need a rumor"},
        {"@true\n@false\nOnly false.\n", "r.txt:3: both sections need a rumor"},
        {"Stray.\n", "r.txt:1: rumor before @true or @false"},
        {"@true\nA.\n@true\n", "r.txt:3: a second @true"},
        {"@maybe\n", "r.txt:1: unknown directive"},
    };
    // Both strings are used again; each refusal has to replace the message left by the row before.
    for (const row &r : rows) {
        EXPECT_FALSE(textc::compile_rumors({"r.txt", r.source}, &out, &error)) << r.error;
        EXPECT_EQ(error, r.error);
    }
}

TEST(TextCompiler, OraclesFileHoldsTheCountTheOffsetsAndTheTexts) {
    std::string out, error;
    ASSERT_TRUE(textc::compile_oracles({"o.txt", "@oracle\nUnderpaid.\n\n@oracle\nFirst line.\nSecond.\n"}, &out, &error))
        << error;
    std::string header = textc::oracles_header;
    ASSERT_EQ(out.substr(0, header.size()), header);
    // The count takes five characters and a newline. Each offset takes the same, one line for each
    // oracle, so with two oracles the texts start 6 + 6 + 6 = 18 bytes after the header.
    EXPECT_EQ(out.substr(header.size(), 6), "    2\n");
    size_t first = std::stoul(out.substr(header.size() + 6, 5), nullptr, 16);
    size_t second = std::stoul(out.substr(header.size() + 12, 5), nullptr, 16);
    EXPECT_EQ(first, header.size() + 18);
    // Each text is closed by a scrambled line "---", and the blank line at the end of the first
    // oracle is gone. This is why a source line "---" is refused below: it would end the text
    // early.
    EXPECT_EQ(unscrambled(out.substr(first, second - first)), "Underpaid.\n---\n");
    EXPECT_EQ(unscrambled(out.substr(second)), "First line.\nSecond.\n---\n");

    struct row {
        const char *source;
        const char *error;
    } rows[] = {
        {"Before.\n", "o.txt:1: text before any @oracle"},
        {"@oracle\n---\n", "o.txt:2: a line \"---\" ends a text"},
        {"@oracle\n\n@oracle\nText.\n", "o.txt:1: an oracle without text"},
        {"# none\n", "o.txt:1: no @oracle"},
    };
    for (const row &r : rows) {
        EXPECT_FALSE(textc::compile_oracles({"o.txt", r.source}, &out, &error)) << r.error;
        EXPECT_EQ(error, r.error);
    }
}

#ifdef TROX_TEXT_SOURCE_DIR
std::string read_all(const std::string &path) {
    // A missing file gives an empty text, which the compilers refuse, so a source that was not
    // found makes the test fail.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TextCompiler, OurOwnSourcesCompile) {
    std::string dir = TROX_TEXT_SOURCE_DIR;
    std::vector<source_file> quest;
    // The class code is both the file's base name and the name shown in errors.
    for (const char *code : textc::role_classes) quest.push_back({code, read_all(dir + "/quest/" + code + ".txt")});
    quest.push_back({"common", read_all(dir + "/quest/common.txt")});
    std::string out, error;
    // True asks for a source for each class, so a role left without quest texts fails here.
    EXPECT_TRUE(textc::compile_quest_texts(quest, true, &out, &error)) << error;
    EXPECT_TRUE(textc::compile_rumors({"rumors", read_all(dir + "/rumors.txt")}, &out, &error)) << error;
    EXPECT_TRUE(textc::compile_oracles({"oracles", read_all(dir + "/oracles.txt")}, &out, &error)) << error;
}
#endif

}  // namespace
