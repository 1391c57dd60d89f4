// The on-line help: looking things up in a description file (fixture files
// keep the lookup's rules apart from our texts), key descriptions, the help
// menu, and our own texts against the game's tables.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/flags.h"
#include "core/text_utils.h"
#include "display/help_texts.h"
#include "display/look_commands.h"
#include "monsters/monster_kinds.h"
#include "tests/core/archive_fixture.h"
#include "tests/fuzz/description_fuzz_one.h"
#include "tests/support/fuzz_corpus.h"
#include "tools/descc/description_compiler.h"

namespace {

using archive_testing::bytes_of;
using archive_testing::raw_lines;

// The port handlers installed by the fixture are lambdas without captures, so what they record and
// what they answer has to live at namespace scope. The fixture empties it all before each test.
std::vector<std::string> window_lines;
std::vector<std::string> questions;
// Keys the player will press, taken from the front. When it runs out the answer is 27, escape, so
// an unexpected question is declined instead of blocking the test.
std::deque<int> answers;
std::vector<std::string> files_shown;
std::vector<std::string> menu_texts;
std::vector<int> menu_ids;
// The identifier of the menu entry to pick. Zero stands for leaving the menu without a choice.
int menu_pick_id = 0;

// Reads in binary mode so that the bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error, so callers have to check for that.
std::string text_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Extends the data-area fixture with a scripted player and a recording window. Tests pack
// description and key texts into an archive, call the help commands and then look at window_lines
// for text shown in a window, raw_lines for plain messages, and questions for what was asked.
class Help : public archive_testing::DataArea {
protected:
    void SetUp() override {
        // The base has to be set up first: the handlers below are assigned over the port it
        // prepares.
        DataArea::SetUp();
        window_lines.clear();
        questions.clear();
        answers.clear();
        files_shown.clear();
        menu_texts.clear();
        menu_ids.clear();
        menu_pick_id = 0;
        saved_flags = gflags;
        active_port.open_window = [](int) { return first_menu_window_id; };
        active_port.close_window = [](int) {};
        active_port.show_window = [](int, bool) {};
        active_port.write_text = [](int, int, const char *text) { window_lines.push_back(text); };
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            questions.push_back(prompt);
            if (answers.empty()) return 27;
            int key = answers.front();
            answers.pop_front();
            return key;
        };
        active_port.show_text_file = [](const char *name, bool) { files_shown.push_back(name); };
        active_port.menu_reset = [](int) {};
        active_port.menu_finish = [](int, const char *) {};
        active_port.menu_append_item = [](int, int, const menu_id *id, char, char, int, const char *text, bool) {
            menu_texts.push_back(text);
            menu_ids.push_back(*id);
        };
        // Mimics the port's contract for menus: -1 when cancelled, otherwise the number of picks.
        // The array goes out through the pointer and outlives this call, so it is allocated on the
        // heap with malloc.
        active_port.menu_run_pager = [](int, int, menu_pick **picks) {
            if (!menu_pick_id) return -1;
            *picks = static_cast<menu_pick *>(std::malloc(sizeof(menu_pick)));
            (*picks)[0] = {menu_pick_id, -1};
            return 1;
        };
    }
    void TearDown() override {
        // Debug mode and the help option are changed freely by the tests, so the whole structure
        // is put back.
        gflags = saved_flags;
        DataArea::TearDown();
    }
    // Packs the description source (compiled) as "data" and the key file.
    void pack_help(const std::string &descriptions, const std::string &keys = "") {
        std::string compiled, error;
        // A failed assertion here leaves only this helper, not the test that called it. Compiler
        // errors are attached so that a bad fixture text explains itself.
        ASSERT_TRUE(descc::compile_descriptions(descriptions, "fixture", &compiled, &error)) << error;
        pack({{"data", bytes_of(compiled)}, {"cmdhelp", bytes_of(keys)}});
        ASSERT_TRUE(datalib_init());
    }
    // Compares whole lines, so a message with extra words around it does not count.
    bool said(const std::string &text) const {
        for (const std::string &l : raw_lines)
            if (l == text) return true;
        return false;
    }
    game_flags saved_flags{};
};

// Each group's text is its own name, so what was shown tells what matched.
const char *const fixture_descriptions =
    "little dog\n\tthe little dog entry\n"
    "statue\n\tthe statue entry\n"
    "fido\n\tthe fido entry\n"
    "dog\n\tthe dog entry\n\tsecond\tline\n"
    "~giant mimic\n*mimic\n\tthe mimic entry\n"
    "newt\n\tthe newt entry\n"
    "wizard\n\tthe wizard entry\n";

// Each row reaches its entry in a different way: by dropping an attitude, article or "interior of"
// prefix, by cutting the text at "of", "named" or "called", through an alternative key, or by the
// wildcard *mimic. "dog named Fido" must give the fido entry even though dog also exists, and it
// matches although the case differs.
TEST_F(Help, TheKeyDropsArticlesAndAttitudesAndFindsItsEntry) {
    pack_help(fixture_descriptions);
    struct row {
        const char *text;
        const char *shown;
    } rows[] = {
        {"tame little dog", "the little dog entry"},
        {"a peaceful little dog", "the little dog entry"},
        {"interior of the invisible newt", "the newt entry"},
        {"statue of a newt", "the statue entry"},
        {"dog named Fido", "the fido entry"},  // the name, found by the alternative key
        {"dog called spot", "the dog entry"},
        {"dogs", "the dog entry"},              // the singular as the alternative
        {"small mimic", "the mimic entry"},
    };
    for (const row &r : rows) {
        window_lines.clear();
        // The third argument marks the text as typed by the player, which shows the entry without
        // asking first.
        lookup_description(r.text, nullptr, true, false);
        ASSERT_FALSE(window_lines.empty()) << r.text;
        EXPECT_EQ(window_lines[0], r.shown) << r.text;
    }
    // The leading tab goes, tabs within the text reach the next eighth column.
    window_lines.clear();
    lookup_description("dog", nullptr, true, false);
    ASSERT_EQ(window_lines.size(), 2u);
    // "second" ends at column 6, so its tab becomes two spaces to reach column 8.
    EXPECT_EQ(window_lines[1], "second  line");
}

TEST_F(Help, MissesExclusionsAndQuestions) {
    pack_help(fixture_descriptions);
    // The group lists ~giant mimic ahead of *mimic. The wildcard would match this text, but the
    // exclusion is met first and rules out the entry.
    lookup_description("giant mimic", nullptr, true, false);
    EXPECT_TRUE(window_lines.empty()) << "the exclusion skips the whole group";
    EXPECT_TRUE(said("I don't have any information on those things."));

    // A text that leaves no key finds nothing, and is no inconsistency.
    for (const char *empty : {" called fizz", " named fizz", "the "}) {
        raw_lines.clear();
        window_lines.clear();
        lookup_description(empty, nullptr, true, false);
        EXPECT_TRUE(window_lines.empty()) << empty;
        // The whole list is compared, so a second message about a damaged file would fail here as
        // well.
        EXPECT_EQ(raw_lines, std::vector<std::string>{"I don't have any information on those things."}) << empty;
    }

    raw_lines.clear();
    lookup_description("stone giant", nullptr, false, false);
    EXPECT_TRUE(raw_lines.empty()) << "a miss is only told for a typed word";

    // Not typed: "More info?" first, and only 'y' shows the entry.
    answers = {'n'};
    lookup_description("newt", nullptr, false, false);
    EXPECT_EQ(questions, std::vector<std::string>{"More info?"});
    EXPECT_TRUE(window_lines.empty());
    // Only this answer is queued, and it is used up by the question, so the queue is empty again
    // for the kind lookup further down.
    answers = {'y'};
    lookup_description("newt", nullptr, false, false);
    EXPECT_EQ(window_lines, std::vector<std::string>{"the newt entry"});

    // A monster kind given for a text that was not typed is looked up by its name.
    window_lines.clear();
    // The kind's own name is used in place of the text, which would otherwise lead to gnomish
    // wizard. The last argument suppresses the question: no answer is queued, so asking would
    // return escape and the entry would not be shown.
    lookup_description("gnomish wizard called Tester", kind_of(mk_wizard), false, true);
    EXPECT_EQ(window_lines, std::vector<std::string>{"the wizard entry"});
}

TEST_F(Help, WhatIsWithTheHelpOptionOffersTheDescription) {
    pack_help("dragon\n\tthe dragon entry\n");
    active_port.read_line = [](const char *, char *buffer, size_t size) { std::snprintf(buffer, size, "D"); };
    gflags.help = true;
    // The answers go in the order of the questions: 'n' refuses the cursor, so the symbol is read
    // as typed text, and 'y' then accepts the description.
    answers = {'n', 'y'};
    whatis_command();
    // The symbol is padded to eight columns. The entry is found under dragon, since the lookup
    // drops the article from the explanation.
    EXPECT_TRUE(said("D       a dragon"));
    EXPECT_EQ(questions, (std::vector<std::string>{"Specify unknown object by cursor?", "More info?"}));
    EXPECT_EQ(window_lines, std::vector<std::string>{"the dragon entry"});

    // Without the option the line is all.
    gflags.help = false;
    questions.clear();
    window_lines.clear();
    answers = {'n'};
    whatis_command();
    EXPECT_EQ(questions, std::vector<std::string>{"Specify unknown object by cursor?"});
    EXPECT_TRUE(window_lines.empty());
}

TEST_F(Help, AMissingOrDamagedFileIsToldAndEndsTheLookup) {
    // Nothing has been packed yet, so the archive has no data file to open.
    datalib_init();
    lookup_description("newt", nullptr, true, false);
    EXPECT_TRUE(said("Cannot open data file!"));

    // A compiled description file has a header line, a hexadecimal offset at which the texts
    // begin, names each followed by an "offset,count" line, a full stop, and the texts. In the row
    // with 0000001b the parts before the text take 7 + 9 + 5 + 4 + 2 = 27 bytes, which is 1b, so
    // the offset is right and the count of 3 against a single line is what fails.
    struct row {
        const char *file;
        const char *report;
    } rows[] = {
        {"header only\n", "can't read 'data' file"},
        {"header\nzz\nnewt\n0,1\n.\n\tthe newt\n", "'data' file in wrong format"},
        {"header\n00000000\nnewt\n0,1\n.\n", "'data' file in wrong format"},
        {"header\n00000016\nnewt\n.\n", "'data' file in wrong format"},  // no entry line after the match
        {"header\n0000001b\nnewt\n0,3\n.\n\tone\n", "'data' file in wrong format"},  // fewer lines than counted
        {"header\n0000ffff\nnewt\n9223372036854775807,1\n.\n\tone\n", "'data' file in wrong format"},  // past any file
    };
    for (const row &r : rows) {
        DataArea::TearDown();
        // Each row needs a new archive. The base's SetUp is called rather than this class's, so
        // saved_flags keeps the flags from before the test, and the window handlers have to be
        // assigned again afterwards.
        DataArea::SetUp();
        active_port.write_text = [](int, int, const char *text) { window_lines.push_back(text); };
        active_port.open_window = [](int) { return first_menu_window_id; };
        active_port.close_window = [](int) {};
        active_port.show_window = [](int, bool) {};
        pack({{"data", bytes_of(r.file)}});
        ASSERT_TRUE(datalib_init());
        lookup_description("newt", nullptr, true, false);
        EXPECT_TRUE(said(r.report)) << r.file;
    }
}

TEST_F(Help, KeyDescriptionsPadTheKeyToEightColumns) {
    // Keys are written as the player reads them: ^D for control, M-n for meta. The tab is replaced
    // by spaces up to column 8, so "^D" gets six of them and "M-n" five.
    pack_help(fixture_descriptions, "^D\tkick something\nC\tname a monster\nM-n\tname an object\nnone\n");
    struct row {
        int key;
        const char *line;
    } rows[] = {
        {control_key('d'), "^D      kick something"},
        {'C', "C       name a monster"},
        {meta_key('n'), "M-n     name an object"},
        {'n', "none"},  // a line without the tab stays as it is
    };
    for (const row &r : rows) {
        char out[key_description_size];
        ASSERT_TRUE(key_description(r.key, out, sizeof out)) << r.line;
        EXPECT_STREQ(out, r.line);
    }
    char out[key_description_size];
    EXPECT_FALSE(key_description('Z', out, sizeof out));
    // The command asks for its key through the same scripted answers, and an unknown one ends in a
    // message instead of a description.
    answers = {'Z'};
    whatdoes_command();
    EXPECT_TRUE(said("I've never heard of such commands."));
}

TEST_F(Help, TheMenuOffersTheDebugFileOnlyInDebugMode) {
    gflags.debug_mode = false;
    int topic = -1;
    // menu_pick_id is still zero, so the menu is cancelled and no topic is chosen. The entries
    // were recorded before that and can be checked.
    EXPECT_FALSE(choose_help_topic(&topic));
    ASSERT_EQ(menu_texts.size(), 11u);
    EXPECT_EQ(menu_texts[9], "Windows-specific help and commands.");
    // Identifiers are the topic plus one, because zero marks an entry that cannot be picked, like
    // the blank last line.
    EXPECT_EQ(menu_ids[9], help_topic_port + 1);
    EXPECT_EQ(menu_texts[10], "");
    EXPECT_EQ(menu_ids[10], 0);

    menu_texts.clear();
    menu_ids.clear();
    gflags.debug_mode = true;
    // Identifier 11 means topic 10, the extra entry. It is inserted before the blank line, so the
    // topics ahead of it keep their numbers in both modes.
    menu_pick_id = 11;
    help_command();
    ASSERT_EQ(menu_texts.size(), 12u);
    EXPECT_EQ(menu_texts[10], "List of wizard-mode commands.");
    EXPECT_EQ(files_shown, std::vector<std::string>{"wizhelp"});

    menu_pick_id = 2;
    files_shown.clear();
    help_command();
    EXPECT_EQ(files_shown, std::vector<std::string>{"hh"});
}

// Our own texts: every key of the command table has its line in "cmdhelp",
// and the description file compiles and has an entry for every monster
// kind and class and every object class the what-is command names.
TEST_F(Help, OurTextsCoverTheGame) {
    std::string keys = text_file(TROX_DATA_DIR "/text/cmdhelp");
    std::string descriptions = text_file(TROX_DATA_DIR "/descriptions/descriptions.txt");
    // An unreadable key file would otherwise appear below as one failure for every command.
    ASSERT_FALSE(keys.empty());
    pack_help(descriptions, keys);
    // The table ends at the entry whose key is zero.
    for (int i = 0; key_commands[i].key; ++i) {
        char out[key_description_size];
        EXPECT_TRUE(key_description(key_commands[i].key, out, sizeof out))
            << "no line for " << visible_char_text(key_commands[i].key)
            << (key_commands[i].key & 0x80 ? " (meta)" : "");
    }
    // The text counts as typed, so an entry is shown without a question and an empty window means
    // that nothing was found. Both lists are cleared, so an earlier hit cannot hide a miss.
    auto finds = [&](const char *text) {
        window_lines.clear();
        raw_lines.clear();
        lookup_description(text, nullptr, true, false);
        return !window_lines.empty();
    };
    for (int c = 1; c <= 60; ++c) {
        // A class without an explanation has no name to look up.
        if (!monster_class_explanations[c]) continue;
        EXPECT_TRUE(finds(monster_class_explanations[c])) << c;
    }
    for (int c = 1; c <= 17; ++c) EXPECT_TRUE(finds(object_class_descriptions[c])) << c;
    for (int k = 0; k < monster_kind_count; ++k) EXPECT_TRUE(finds(kind_of(k)->name)) << kind_of(k)->name;
    // A second pass over the kinds measures the lines as shown, after tabs have been expanded,
    // since a tab can make a line wider than it looks in the source text. No line may exceed 38
    // characters.
    for (int k = 0; k < monster_kind_count; ++k) {
        window_lines.clear();
        lookup_description(kind_of(k)->name, nullptr, true, false);
        for (const std::string &line : window_lines) EXPECT_LE(line.size(), 38u) << kind_of(k)->name;
    }
}

// The help's fuzz entry over every file of its corpus: whatever the
// description and key files hold, every line shown fits the window.
TEST(HelpFuzzCorpus, EveryFileIsReadWithinItsBounds) {
    std::vector<std::filesystem::path> files = fuzz_corpus_files("description");
    // With an empty folder the loop would check nothing and the test would pass.
    ASSERT_FALSE(files.empty()) << "the corpus folder is missing";
    for (const auto &file : files) {
        // Each file goes to the fuzz entry as raw bytes, and false means that it broke one of the
        // bounds. The file name is reported so that the input can be run again alone.
        std::vector<uint8_t> bytes = read_file_bytes(file);
        EXPECT_TRUE(description_fuzz_one(bytes.data(), bytes.size())) << file.filename();
    }
}

}  // namespace
