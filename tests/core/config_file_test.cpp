// The configuration file and the environment: line forms and keywords,
// symbol lists with their continuation lines, the reports of bad lines, the
// options variable's three forms, the length limit of safe_getenv, and the
// debug-mode kit file.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/config_file.h"
#include "core/file_areas.h"
#include "core/options.h"
#include "display/map_memory.h"
#include "monsters/monster.h"
#include "tests/core/option_fixture.h"

namespace {

using option_test::OptionState;
using option_test::raw_lines;

// Drives the configuration reader in two ways: load puts a whole file on disk and reads it by way
// of the default name, while line hands over one line with no file behind it. Results are read
// back from global settings and from raw_lines, where the reports gather. A second load in the
// same test builds on what the first one left, so a test that counts reports or looks at the first
// one has to clear raw_lines in between.
class ConfigFile : public OptionState {
protected:
    // Writes the default configuration file and reads it.
    void load(const std::string &contents) {
        write_file("defaults.md", contents);
        load_config_file(nullptr);
    }
    // One line through handle_config_line, as the file reader passes it.
    int line(const char *text) {
        // handle_config_line takes a writable char pointer, so a string literal has to be copied
        // first. Text beyond 1023 characters would be cut here.
        char buffer[1024];
        std::snprintf(buffer, sizeof buffer, "%s", text);
        return handle_config_line(nullptr, buffer);
    }
};

TEST_F(ConfigFile, LineForms) {
    struct row {
        const char *text;
        int understood;
    };
    // 1 means the line was accepted, 0 that it was not. Comments, blank lines and a lone x count
    // as accepted. The keyword may be in either case and shortened to four letters, since OPTI
    // passes and OPT fails, and it needs a = or : after it, with blanks allowed before.
    const row rows[] = {
        {"# a comment = with separators", 1},
        {"", 1},
        {"     \t", 1},
        {"x", 1},
        {"x   ", 1},
        {"OPT=x", 0},
        {"NOSUCHKEY=1", 0},
        {"OPTIONS autopickup", 0},
        {"options=time", 1},
        {"Options : showexp", 1},
        {"OPTI:sparkle", 1},
    };
    for (const row &r : rows) EXPECT_EQ(line(r.text), r.understood) << r.text;
    EXPECT_TRUE(gflags.time);
    EXPECT_TRUE(gflags.showexp);
    // Three rows returned 0 and still nothing was printed: handle_config_line only signals a bad
    // line, and the "Bad option line" text appears when a whole file is read.
    EXPECT_TRUE(raw_lines.empty());
}

TEST_F(ConfigFile, OptionsLinesAndTheirReports) {
    // Cleared beforehand, so that a true value afterwards can only come from the file.
    gflags.autopickup = false;
    load("OPTIONS=autopickup,pickup_types:$\n"
         "OPT=x\n"
         "OPTIONS=au\n"
         "OPTIONS=time\n"
         "OPTIONS=notime\n"
         "OPTIONS=" + std::string(60, 'z') + "=\n");
    EXPECT_TRUE(gflags.autopickup);
    // The $ typed in the file is not stored as such: the list holds the byte 12, followed by the
    // terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(gflags.pickup_types)), "\x0c");
    EXPECT_FALSE(gflags.time) << "the file's lines apply in order";
    // Six lines give four reports, in file order. The first line is good, and so is the first
    // time. The line with notime counts as a second mention of time, which draws the warning
    // although its value is still applied.
    const std::vector<std::string> expected = {
        "Bad option line:  \"OPT=x\"",
        "Bad syntax in OPTIONS in defaults.md: au.",
        "\nWarning - Boolean option specified multiple times: time.\n",
        "Bad syntax in OPTIONS in defaults.md: " + std::string(60, 'z') + "=.",
    };
    EXPECT_EQ(raw_lines, expected);
    // One wait for each of the four reports.
    EXPECT_EQ(option_test::waits, 4);
    EXPECT_EQ(iflags.opt_booldup, nullptr) << "the counters go with the file";

    raw_lines.clear();
    // A bad line is quoted only up to 50 characters, so 70 letters and "=1" shrink to 50 letters.
    // The report on bad OPTIONS syntax above quotes its 61 characters in full.
    load(std::string(70, 'q') + "=1\n");
    EXPECT_EQ(raw_lines.back(), "Bad option line:  \"" + std::string(50, 'q') + "\"");
}

TEST_F(ConfigFile, AnOverlongLineIsNotReadAsTwo) {
    // The part beyond 1023 characters would read as a line of its own.
    load("# " + std::string(1100, '-') + "OPT=x\n" + "OPTIONS=showexp\n");
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(raw_lines.empty()) << raw_lines.front();
    EXPECT_TRUE(gflags.showexp);
}

TEST_F(ConfigFile, NamesAreasAndSettings) {
    // Covers both separators, blanks after the colon, a name that is too long (70 letters, of
    // which 62 are kept) and a repeated key, where the later SOUNDDIR replaces the earlier one.
    load("NAME=Merlin\n"
         "DOGNAME=" + std::string(70, 'd') + "\n"
         "CATNAME:  Tabby\n"
         "LEVELDIR=" + dir.string() + "/levels/\n"
         "WIZKIT=kit.txt\n"
         "SOUNDDIR=sounds\n"
         "SOUNDDIR=sounds2\n"
         "ROLE=Nobody\n");
    EXPECT_STREQ(player_name, "Merlin");
    EXPECT_EQ(std::string(dog_name), std::string(62, 'd'));
    EXPECT_STREQ(cat_name, "Tabby");
    EXPECT_EQ(std::string(area_prefix(level_area)), dir.string() + "/levels/");
    EXPECT_STREQ(debug_kit_name, "kit.txt");
    EXPECT_STREQ(user_sound_directory, "sounds2");
    EXPECT_EQ(gflags.initial_role, -1) << "an unknown role is ignored";
    // CHARACTER sets the same field as ROLE. The second line would overwrite the wizard if random
    // were stored as a role.
    load("CHARACTER=Wizard\nROLE=random\n");
    EXPECT_EQ(gflags.initial_role, role_wizard) << "random is no role of the table";
    EXPECT_TRUE(raw_lines.empty()) << raw_lines.front();
    // The level area prefix is global and points into this test's directory, so it is cleared
    // before other tests run.
    clear_area_prefix(level_area);
}

TEST_F(ConfigFile, SymbolKeywords) {
    // A value that differs from the numbers below, so that BOULDER=0 can be seen to change
    // nothing. The numbers are character codes: 48 is the digit 0.
    iflags.boulder_symbol = 'x';
    load("BOULDER=0\n");
    EXPECT_EQ(iflags.boulder_symbol, 'x') << "0 leaves the symbol";
    load("BOULDER=48\n");
    EXPECT_EQ(iflags.boulder_symbol, '0');

    // The list starts at index 1, and a 0 keeps the symbol already there. The two zeros leave ]
    // and ) alone, and 93 puts a ] at index 3.
    load("OBJECTS=0 0 93\n");
    EXPECT_EQ(std::string(object_class_symbols + 1, 4), "])]=");
    load("MONSTERS=65\tBOULDER=1\n");  // a tab ends a number too; the rest is more numbers
    // The 65 before the bad text is stored even though the line ends in a syntax error.
    EXPECT_EQ(monster_class_symbols[1], 'A');
    EXPECT_EQ(raw_lines.back(), "Syntax error in MONSTERS");

    // Unlike the object and monster lists, this one starts at index 0: the 0 keeps the first
    // symbol and 66 puts a B at index 1.
    load("WARNINGS=0 66\n");
    EXPECT_EQ(std::string(warning_symbols, 6), "0B2345");
    // TRAPS, EFFECTS and DUNGEON fill parts of one table, starting at index 41, 63 and 0. A short
    // list changes only as many places as it has numbers.
    load("TRAPS=65\n");
    EXPECT_EQ(current_map_symbols[41], 'A');
    EXPECT_EQ(current_map_symbols[42], '^');
    load("EFFECTS=66 67\n");
    EXPECT_EQ(std::string(current_map_symbols + 63, 3), "BC\\");
    load("DUNGEON=88\n");
    EXPECT_EQ(current_map_symbols[0], 'X');
    EXPECT_EQ(current_map_symbols[1], '|') << "rows after the list take their defaults";
}

TEST_F(ConfigFile, GraphicsContinuedOnLaterLines) {
    // The backslash asks for more numbers from the next line that is not a comment. The line with
    // 67 68 has no backslash, so the list ends there after four symbols, and OPTIONS=time is read
    // as a line of its own.
    load("GRAPHICS=65 66 \\\n"
         "# a comment between the lines\n"
         "67 68\n"
         "OPTIONS=time\n");
    EXPECT_EQ(std::string(current_map_symbols, 5), "ABCD-");
    EXPECT_TRUE(gflags.time);
    EXPECT_TRUE(raw_lines.empty()) << raw_lines.front();

    // 92 numbers on one continuation line, longer than its 256-byte buffer.
    std::string numbers;
    // Each number takes three digits and a blank, so the line is 92 * 4 = 368 characters long and
    // has to be read in several pieces without losing or splitting a number.
    for (int k = 0; k < 92; ++k) numbers += std::to_string(100 + k) + " ";
    ASSERT_GT(numbers.size(), 256u);
    load("GRAPHICS=\\\n" + numbers + "200 201 202\nOPTIONS=showexp\n");  // beyond 92: dropped
    // Codes above 127 are negative where char is signed, hence the cast before comparing.
    EXPECT_EQ(static_cast<unsigned char>(current_map_symbols[0]), 100u);
    EXPECT_EQ(static_cast<unsigned char>(current_map_symbols[91]), 191u);
    EXPECT_TRUE(gflags.showexp);
    EXPECT_TRUE(raw_lines.empty()) << raw_lines.front();
}

TEST_F(ConfigFile, SymbolListErrors) {
    struct row {
        const char *file;
        const char *message;
        char first_symbol;
    };
    // In each row the number before the fault is still stored, which first_symbol checks. The last
    // value does not fit in 64 bits, so the range check must also hold for numbers that overflow
    // while being read.
    const row rows[] = {
        {"GRAPHICS=65 \\\n", "Syntax error in GRAPHICS", 'A'},      // no line follows
        {"GRAPHICS=65 \\\n# only a comment\n", "Syntax error in GRAPHICS", 'A'},
        {"DUNGEON=66 x 67\n", "Syntax error in DUNGEON", 'B'},
        {"DUNGEON=67 300\n", "Syntax error in DUNGEON", 'C'},        // above 255: not wrapped
        {"DUNGEON=68 99999999999999999999\n", "Syntax error in DUNGEON", 'D'},
    };
    for (const row &r : rows) {
        raw_lines.clear();
        load(r.file);
        // A faulty list is reported once, without a second "Bad option line" report for the same
        // line.
        EXPECT_EQ(raw_lines.size(), 1u) << r.file;
        EXPECT_EQ(last(raw_lines), r.message) << r.file;
        EXPECT_EQ(current_map_symbols[0], r.first_symbol) << r.file;
    }
    char one = 'q';
    // With room for one symbol the list is full after 72, so the backslash is not followed and the
    // null file does not matter.
    EXPECT_EQ(read_symbol_list(nullptr, "72 \\", &one, false, 1, "X"), 1);
    EXPECT_EQ(one, 'H');
    // Now a second symbol is wanted and there is no file to continue from. The result is 1 as
    // before, so only the report tells the two cases apart.
    EXPECT_EQ(read_symbol_list(nullptr, "73 \\", &one, false, 2, "X"), 1);
    EXPECT_EQ(last(raw_lines), "Syntax error in X");
}

TEST_F(ConfigFile, SafeGetenvRefusesLongValues) {
    // 128 characters is the longest value handed out. One more gives null, the same answer as for
    // a variable that is not set, so a caller cannot tell the two apart.
    setenv("TROX_OPTION_TEST", std::string(128, 'v').c_str(), 1);
    ASSERT_NE(safe_getenv("TROX_OPTION_TEST"), nullptr);
    EXPECT_EQ(std::strlen(safe_getenv("TROX_OPTION_TEST")), 128u);
    setenv("TROX_OPTION_TEST", std::string(129, 'v').c_str(), 1);
    EXPECT_EQ(safe_getenv("TROX_OPTION_TEST"), nullptr);
    unsetenv("TROX_OPTION_TEST");
    EXPECT_EQ(safe_getenv("TROX_OPTION_TEST"), nullptr);
}

TEST_F(ConfigFile, OpeningTheFile) {
    // Has to come before defaults.md is written: with no file to fall back on, the result is null.
    EXPECT_EQ(open_config_file(nullptr), nullptr);
    std::string other = write_file("other.md", "OPTIONS=time\n");
    write_file("defaults.md", "OPTIONS=showexp\n");
    if (FILE *file = open_config_file((dir / "missing.md").c_str())) {  // falls back to the default file
        std::fclose(file);
    } else {
        ADD_FAILURE() << "the default file should open";
    }
    EXPECT_STREQ(config_file_name, "defaults.md");
    load_config_file(other.c_str());
    EXPECT_TRUE(gflags.time);
    // The default file would have set showexp, so this shows that a named file is read instead of
    // it, not in addition to it.
    EXPECT_FALSE(gflags.showexp);
    EXPECT_EQ(config_file_name, other) << "the messages now name that file";
    write_file("bad.md", "OPTIONS=au\n");
    load_config_file((dir / "bad.md").c_str());
    EXPECT_EQ(last(raw_lines), "Bad syntax in OPTIONS in " + (dir / "bad.md").string() + ": au.");
}

TEST_F(ConfigFile, TheOptionsVariable) {
    // Each flag points to a source. After a reset autopickup is on and the other two are off, so
    // autopickup off or time on comes from this file, and showexp on comes from named.md.
    write_file("defaults.md", "OPTIONS=noautopickup,time\n");
    std::string named = write_file("named.md", "OPTIONS=showexp\n");

    struct row {
        const char *variable;
        std::string value;
        bool autopickup, time, showexp;
    };
    const row rows[] = {
        {nullptr, "", false, true, false},                        // the default file
        {"MURKDELVEOPTIONS", "autopickup", true, true, false},    // after the file, so it wins
        {"DELVEOPTIONS", "autopickup,notime", true, false, false},
        {"MURKDELVEOPTIONS", "@" + named, true, false, true},     // that file instead of the default
        {"MURKDELVEOPTIONS", named, true, false, true},
        {"MURKDELVEOPTIONS", "@" + std::string(128, 'n'), true, false, false},  // too long: no file at all
        {"MURKDELVEOPTIONS", "@" + (dir / "missing.md").string(), false, true, false},
    };
    for (const row &r : rows) {
        option_test::reset_option_state();
        // Both variables are removed for each row, since one left by the row before, or by the
        // shell that started the tests, would be read as well.
        unsetenv("MURKDELVEOPTIONS");
        unsetenv("DELVEOPTIONS");
        if (r.variable) setenv(r.variable, r.value.c_str(), 1);
        setup_options();
        EXPECT_EQ(gflags.autopickup, r.autopickup) << r.value;
        EXPECT_EQ(gflags.time, r.time) << r.value;
        EXPECT_EQ(gflags.showexp, r.showexp) << r.value;
        if (r.variable) {
            EXPECT_EQ(std::getenv(r.variable), r.value) << "the variable is parsed from a copy";
        }
    }
    // Even the last row, whose named file is missing, falls back to the default file without a
    // report.
    EXPECT_TRUE(raw_lines.empty()) << raw_lines.front();

    option_test::reset_option_state();
    setenv("MURKDELVEOPTIONS", "au", 1);
    setup_options();
    // For items from the environment the report names the variable where it would otherwise name
    // the file.
    EXPECT_EQ(last(raw_lines), "Bad syntax in MURKDELVEOPTIONS: au.");
}

TEST_F(ConfigFile, FilesThatNeverEndAreNotRead) {
    write_file("defaults.md", "OPTIONS=time\n");
    // Opening a pipe for reading blocks until someone opens it for writing, and /dev/zero gives
    // bytes without end. The kind of file therefore has to be checked before it is opened or read
    // in the ordinary way.
    std::string fifo = (dir / "pipe.md").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Before each start the reader could block or read for ever: a watchdog
    // ends the test program instead of leaving it hanging.
    alarm(20);
    for (const std::string &named : {std::string("/dev/zero"), fifo}) {
        option_test::reset_option_state();
        raw_lines.clear();
        setenv("MURKDELVEOPTIONS", ("@" + named).c_str(), 1);
        setup_options();
        EXPECT_EQ(raw_lines.front(), named + " is not a regular file, so it is not read.") << named;
        EXPECT_TRUE(gflags.time) << named << ": the default file is read instead";
    }
    unsetenv("MURKDELVEOPTIONS");

    // A regular file far longer than any configuration is read only so far.
    std::string huge;
    while (huge.size() < 400 * 1024) huge += "# a comment line that says nothing at all\n";
    // The padding is at least 409600 bytes and the reader stops at 262144, so the OPTIONS line
    // behind it must have no effect.
    write_file("defaults.md", huge + "OPTIONS=showexp\n");
    option_test::reset_option_state();
    raw_lines.clear();
    setup_options();
    // Cancels the watchdog, which would otherwise end the program during a later test.
    alarm(0);
    EXPECT_FALSE(gflags.showexp);
    EXPECT_EQ(last(raw_lines), "defaults.md is too long: only its first 262144 bytes are read.");
}

TEST_F(ConfigFile, ALongOptionsVariableIsParsedWhole) {
    // Thousands of items: parsed one after another, not by nesting calls.
    std::string value;
    // Even positions hold notime, so the first item is notime and the last of the pairs is time.
    // Applied from the back, notime has the final word; applied from the front, time would end up
    // on. The value is 120007 characters long, far beyond the 128 that safe_getenv allows.
    for (int k = 0; k < 20000; ++k) value += k % 2 ? "time," : "notime,";
    value += "showexp";
    setenv("MURKDELVEOPTIONS", value.c_str(), 1);
    option_test::reset_option_state();
    setup_options();
    EXPECT_FALSE(gflags.time) << "the first item is applied last";
    EXPECT_TRUE(gflags.showexp);
    // Repeating an option in the variable gives no duplicate warning, unlike repeating it on the
    // lines of a file.
    EXPECT_TRUE(raw_lines.empty());
}

TEST_F(ConfigFile, FileReadable) {
    std::string plain = write_file("plain.txt", "x");
    EXPECT_TRUE(file_readable(plain.c_str()));
    EXPECT_FALSE(file_readable(dir.c_str()));
    EXPECT_FALSE(file_readable((dir / "missing").c_str()));
    EXPECT_FALSE(file_readable(nullptr));
}

TEST_F(ConfigFile, SoundLinesAreKeptNewestFirst) {
    write_file("bell.wav", "RIFF");
    write_file("horn.wav", "RIFF");
    std::string folder = dir.string();
    // SOUNDDIR comes first because each SOUND line joins the folder and the file name when it is
    // read, and checks the file then.
    load("SOUNDDIR=" + folder + "\n"
         "SOUND=MESG \"You hear a bell*\" \"bell.wav\" 50\n"
         "SOUND=MESG \"*horn?\"\t\"horn.wav\" 80\n");
    EXPECT_TRUE(raw_lines.empty()) << raw_lines.front();
    ASSERT_NE(sound_mappings, nullptr);
    EXPECT_STREQ(sound_mappings->pattern, "*horn?");
    EXPECT_EQ(sound_mappings->path, folder + "/horn.wav");
    EXPECT_EQ(sound_mappings->volume, 80);
    ASSERT_NE(sound_mappings->next, nullptr);
    EXPECT_STREQ(sound_mappings->next->pattern, "You hear a bell*");
    EXPECT_EQ(sound_mappings->next->volume, 50);
    EXPECT_EQ(sound_mappings->next->next, nullptr);

    struct bad_line {
        std::string line;
        std::string report;
    };
    // In the last row the folder, a slash and 255 - folder.size() letters make 256 characters, one
    // more than the 255 that fit.
    const bad_line bad[] = {
        {"SOUND=MESG \"x\" \"bell.wav\"", "syntax error in SOUND"},  // no volume
        {"SOUND=MESG \"x\" bell.wav 50", "syntax error in SOUND"},
        {"SOUND=\"x\" \"bell.wav\" 50", "syntax error in SOUND"},
        {"SOUND=MESG \"x\" \"missing.wav\" 50", "cannot read " + folder + "/missing.wav"},
        {"SOUND=MESG \"x\" \"" + std::string(255 - folder.size(), 'f') + "\" 50", "sound file name too long"},
    };
    for (const bad_line &b : bad) {
        raw_lines.clear();
        load(b.line + "\n");
        ASSERT_FALSE(raw_lines.empty()) << b.line;
        EXPECT_EQ(raw_lines.front(), b.report) << b.line;
    }
    EXPECT_EQ(sound_mappings->next->next, nullptr) << "no bad line added a rule";
    free_sound_mappings();
    EXPECT_EQ(sound_mappings, nullptr);
    // The directory name is held in memory from malloc. The pointer is cleared after the release
    // so that no later test uses it.
    std::free(user_sound_directory);
    user_sound_directory = nullptr;
}

TEST_F(ConfigFile, DebugKitFile) {
    EXPECT_EQ(open_debug_kit(), nullptr) << "no kit named";
    write_file("kit.txt", "wand of wishing\n");
    // The name has no directory, yet the file is found in the test's folder.
    std::snprintf(debug_kit_name, sizeof debug_kit_name, "%s", "kit.txt");  // found in the configuration area
    FILE *file = open_debug_kit();
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    std::string other = write_file("other_kit.txt", "");
    setenv("WIZKIT", other.c_str(), 1);
    file = open_debug_kit();
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // The variable replaces the name set before, and the new name stays in debug_kit_name for
    // later calls.
    EXPECT_EQ(debug_kit_name, other);
    setenv("WIZKIT", "", 1);  // an empty variable keeps the name
    file = open_debug_kit();
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(debug_kit_name, other);
}

}  // namespace
