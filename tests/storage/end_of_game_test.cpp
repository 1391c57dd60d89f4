// The end of the game: the tombstone's picture, the score list's lines and
// merge, the score and log files under a game's end, the disclosure
// questions, and the end itself for quitting and the first turn.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "objects/objects.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "storage/disclosure.h"
#include "storage/game_end.h"
#include "storage/score_list.h"
#include "storage/tombstone.h"
#include "tests/fuzz/score_file_fuzz_one.h"
#include "tests/support/fuzz_corpus.h"
#include "tests/support/single_dungeon.h"
#include "tests/support/fresh_game.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// The tombstone

std::string stone_row(const char *name, const char *death, int year, int row) {
    char rows[tombstone_row_count][tombstone_row_size];
    tombstone_rows(name, 0, death, year, rows);
    return rows[row];
}

TEST(Tombstone, FieldsAreCentredAndCutToTheStone) {
    struct row {
        const char *what;
        const char *name;
        int row;
        const char *expected;
    } rows[] = {
        {"a name of 20 shows its first 16", "Abcdefghijklmnopqrst", 6, "          | Abcdefghijklmnop |"},
        {"length 5 starts at column 17", "Abcde", 6, "          |      Abcde       |"},
        {"length 6 starts at column 17", "Abcdef", 6, "          |      Abcdef      |"},
        {"length 4 starts at column 18", "Abcd", 6, "          |       Abcd       |"},
        {"the gold", "Abcd", 7, "          |       0 Au       |"},
    };
    for (const row &r : rows) EXPECT_EQ(stone_row(r.name, "", 2026, r.row), r.expected) << r.what;
}

TEST(Tombstone, TheDeathTextIsWrappedAtBlanksOverFourRows) {
    struct row {
        const char *death;
        std::vector<std::string> pieces;  // rows 8 to 11, trimmed
    } rows[] = {
        {"killed by a giant beetle", {"killed by a", "giant beetle", "", ""}},
        {"killed by Abcdefghijklmnopqrstuvwxyz", {"killed by", "Abcdefghijklmnop", "qrstuvwxyz", ""}},
        {"xxxxxxxxxxxxxxxxxxxxxxxx yy", {"xxxxxxxxxxxxxxxx", "xxxxxxxx yy", "", ""}},
        {"a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p q r s t",
         {"a b c d e f g h", "i j k l m n o p", "q r s t u v w x", "y z a b c d e f"}},
    };
    for (const row &r : rows) {
        for (int i = 0; i < 4; ++i) {
            std::string text = stone_row("A", r.death, 2026, 8 + i);
            std::string inside = text.substr(11, 18);
            size_t first = inside.find_first_not_of(' ');
            std::string trimmed = first == std::string::npos ? "" : inside.substr(first, inside.find_last_not_of(' ') - first + 1);
            EXPECT_EQ(trimmed, r.pieces[static_cast<size_t>(i)]) << r.death << " row " << 8 + i;
            EXPECT_EQ(text.substr(text.size() - 1), "|") << "the frame stays";
        }
    }
}

TEST(Tombstone, TheYearTakesThePlaceOf1001) {
    EXPECT_EQ(stone_row("A", "", 2005, 12), "          |       2005       |");
    EXPECT_EQ(stone_row("A", "", 1001, 12), "          |       1001       |");
    char rows[tombstone_row_count][tombstone_row_size];
    tombstone_rows("A", 0, "", 2005, rows);
    EXPECT_STREQ(rows[14], "    _____)/\\\\_//(\\/(/\\)/\\//\\/|_)___");
}

// ---------------------------------------------------------------------------
// Score entries and their lines

score_entry entry(const char *name, int points, const char *role = "Val") {
    score_entry e;
    e.points = points;
    e.version_major = 3;
    e.version_minor = 4;
    e.version_patch = 3;
    e.death_dungeon = 0;
    e.death_depth = e.max_depth = 1;
    e.hp = 0;
    e.hp_max = 14;
    e.death_date = e.birth_date = 20260310;
    e.user_id = 1;
    std::snprintf(e.role, sizeof e.role, "%s", role);
    std::snprintf(e.race, sizeof e.race, "Hum");
    std::snprintf(e.gender, sizeof e.gender, "Fem");
    std::snprintf(e.alignment, sizeof e.alignment, "Neu");
    std::snprintf(e.name, sizeof e.name, "%s", name);
    std::snprintf(e.death, sizeof e.death, "killed by a newt");
    return e;
}

TEST(ScoreEntries, ALineReadsBackAsTheEntryItWasWrittenFrom) {
    score_entry e = entry("Tester", 1234);
    std::string line = score_entry_line(e);
    EXPECT_EQ(line, "3.4.3 1234 0 1 1 0 14 0 20260310 20260310 1 Val Hum Fem Neu Tester,killed by a newt\n");
    score_entry back;
    ASSERT_TRUE(parse_score_entry(line.substr(0, line.size() - 1), &back));
    EXPECT_EQ(score_entry_line(back), line);
}

TEST(ScoreEntries, CommasAndControlCharactersCannotBreakALine) {
    score_entry e = entry("a,b\nc\td", 50);
    std::snprintf(e.death, sizeof e.death, "killed by Mr. X, the shop\nkeeper");
    std::string line = score_entry_line(e);
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    score_entry back;
    ASSERT_TRUE(parse_score_entry(line.substr(0, line.size() - 1), &back)) << line;
    EXPECT_STREQ(back.name, "a_b_c_d");
    EXPECT_STREQ(back.death, "killed by Mr. X, the shop keeper") << "a comma in the death text is kept";
    EXPECT_EQ(back.points, 50);

    score_entry empty = entry("", 7);
    EXPECT_NE(score_entry_line(empty).find(" Neu _,killed"), std::string::npos) << "an empty name is written as _";
}

TEST(ScoreEntries, LinesThatAreNoEntryAreRefusedAndLongTextsCut) {
    const char *bad[] = {
        "",
        "garbage",
        "3.4.3 100 0 1 1 0 14 0 20260310 20260310",             // too few numbers
        "3.4.3 100 0 1 1 0 14 0 20260310 20260310 1 Val Hum Fem",  // too few words
        "3.4.3 100 0 1 1 0 14 0 20260310 20260310 1 Val Hum Fem Neu Tester killed by a newt",  // no comma
        "3.4.3 100 0 1 1 0 14 0 20260310 20260310 1 Val Hum Fem Neu Tester,",                  // no death
    };
    for (const char *line : bad) {
        score_entry e;
        EXPECT_FALSE(parse_score_entry(line, &e)) << line;
        EXPECT_EQ(e.points, 0) << line;
    }
    std::string long_line = "3.4.3 100 0 1 1 0 14 0 99 20260310 1 Valkyrie Human Female Neutral " +
                            std::string(40, 'N') + "," + std::string(300, 'd');
    score_entry e;
    ASSERT_TRUE(parse_score_entry(long_line, &e));
    EXPECT_STREQ(e.role, "Val");
    EXPECT_STREQ(e.alignment, "Neu");
    EXPECT_EQ(std::string(e.name), std::string(10, 'N'));
    EXPECT_EQ(std::string(e.death), std::string(100, 'd'));
    EXPECT_EQ(e.death_date, 19000099) << "an old date gets its century";

    score_entry old;
    ASSERT_TRUE(parse_score_entry("3.2.0 100 0 1 1 0 14 0 20260310 20260310 1 VF Tester,killed by a newt", &old));
    EXPECT_STREQ(old.role, "Val");
    EXPECT_STREQ(old.race, "?");
    EXPECT_STREQ(old.gender, "Fem");
}

TEST(ScoreEntries, ShownOnFortyColumnsWithTheHitPointsAtTheEnd) {
    std::vector<std::string> lines = score_entry_lines(1, entry("Tester", 1234), false);
    // The dungeon's name comes from the dungeon table; without one the entry
    // names an unknown dungeon, so compare the parts that do not depend on it.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "  1      1234");
    EXPECT_EQ(lines[1], "Tester-Val-Hum-Fem-Neu died") << "a blank at column 30 is no place to cut";
    const std::string &last = lines.back();
    ASSERT_EQ(last.size(), 39u) << last;
    EXPECT_NE(last.find("Killed by a newt."), std::string::npos) << last;
    EXPECT_EQ(last.substr(32), "-  [14]") << "the hit points end at column 33";
    for (const std::string &line : lines) EXPECT_LT(line.size(), 42u) << line;

    score_entry quit = entry("Tester", 10);
    std::snprintf(quit.death, sizeof quit.death, "quit");
    quit.hp = 7;
    std::vector<std::string> q = score_entry_lines(0, quit, true);
    EXPECT_EQ(q[0], std::string(11, ' ') + "10" + std::string(26, ' ')) << "highlighted lines fill 39 columns";
    std::string all;
    for (const std::string &line : q) all += line + "|";
    EXPECT_EQ(all.find("Killed"), std::string::npos) << "quitting has no second sentence";
    EXPECT_NE(all.find("Tester-Val-Hum-Fem-Neu quit" + std::string(12, ' ') + "|in "), std::string::npos) << all;
    EXPECT_EQ(q.back().substr(q.back().size() - 7), "7  [14]") << q.back();
}

// Over death texts of every length: each wrapped piece is shorter than 30
// columns, and the hit points stand apart from the text or are left out
// when the text reaches into their place.
TEST(ScoreEntries, WrappedPiecesStayBeforeColumnThirtyAndHitPointsNeverTouchTheText) {
    struct hp_case {
        int hp;
        const char *shown;
    };
    const hp_case cases[] = {{7, "7"}, {0, "-"}, {1234, "1234"}, {98765, "98765"}};
    for (const hp_case &c : cases)
        for (int length = 1; length < 60; ++length) {
            score_entry e = entry("Tester", 50);
            e.hp = c.hp;
            std::string death = "killed by " + std::string(static_cast<size_t>(length), 'x');
            std::snprintf(e.death, sizeof e.death, "%s", death.c_str());
            for (bool highlight : {false, true}) {
                std::vector<std::string> lines = score_entry_lines(2, e, highlight);
                ASSERT_FALSE(lines.empty());
                for (size_t i = 0; i + 1 < lines.size(); ++i) {
                    std::string piece = lines[i].substr(0, lines[i].find_last_not_of(' ') + 1);
                    EXPECT_LT(piece.size(), 30u) << "hp " << c.hp << " length " << length << ": " << lines[i];
                }
                const std::string &last = lines.back();
                std::string tail = std::string(c.shown) + "  [14]";
                size_t at = last.rfind(tail);
                if (at == std::string::npos) {
                    EXPECT_EQ(last.find("[14]"), std::string::npos) << last;
                    continue;
                }
                EXPECT_EQ(at + tail.size(), last.size()) << last;
                EXPECT_EQ(at + std::strlen(c.shown), 33u) << "the hit points end at column 33: " << last;
                ASSERT_GT(at, 0u);
                EXPECT_EQ(last[at - 1], ' ') << "hp " << c.hp << " length " << length << ": " << last;
            }
        }
}

// ---------------------------------------------------------------------------
// The merge

std::vector<score_entry> list_of(std::initializer_list<score_entry> entries) { return entries; }

// The score list fuzz entry over every file of its corpus: the lines read,
// merged and written again keep every entry and every unread line.
TEST(ScoreFileCorpus, EveryFileIsReadAndRewrittenWhole) {
    std::vector<std::filesystem::path> files = fuzz_corpus_files("score_file");
    ASSERT_FALSE(files.empty()) << "the corpus folder is missing";
    for (const auto &file : files) {
        std::vector<uint8_t> bytes = read_file_bytes(file);
        EXPECT_TRUE(score_file_fuzz_one(bytes.data(), bytes.size())) << file.filename();
    }
}

TEST(ScoreMerge, ANewEntryGoesBeforeSmallerScoresOnly) {
    score_merge m = merge_score_entry(list_of({entry("Ann", 300), entry("Bob", 200), entry("Cid", 100)}), entry("Dee", 200));
    EXPECT_EQ(m.rank, 3) << "after the older entry of the same score";
    ASSERT_EQ(m.list.size(), 4u);
    EXPECT_STREQ(m.list[1].name, "Bob");
    EXPECT_STREQ(m.list[2].name, "Dee");
    EXPECT_TRUE(m.rewrite);

    score_merge last = merge_score_entry(list_of({entry("Ann", 300)}), entry("Dee", 5));
    EXPECT_EQ(last.rank, 2) << "a list with room takes a low score at its end";
    score_merge none = merge_score_entry(list_of({entry("Ann", 300)}), entry("Dee", 0));
    EXPECT_EQ(none.rank, -1);
    EXPECT_FALSE(none.rewrite) << "a game without points leaves the file alone";
}

TEST(ScoreMerge, AtMostThreeEntriesPerNameAndRole) {
    // Better than all three of one's own: the lowest of them goes.
    score_merge better = merge_score_entry(
        list_of({entry("Me", 300), entry("Ann", 250), entry("Me", 200), entry("Me", 100), entry("Bob", 50)}),
        entry("Me", 400));
    EXPECT_EQ(better.rank, 1);
    std::vector<std::string> names;
    for (const score_entry &e : better.list) names.push_back(std::string(e.name) + ":" + std::to_string(e.points));
    EXPECT_EQ(names, (std::vector<std::string>{"Me:400", "Me:300", "Ann:250", "Me:200", "Bob:50"}));

    // Three higher ones: not beaten; the third is the one named.
    score_merge beaten = merge_score_entry(
        list_of({entry("Me", 300), entry("Me", 200), entry("Ann", 150), entry("Me", 100), entry("Bob", 10)}),
        entry("Me", 50));
    EXPECT_EQ(beaten.rank, 0);
    EXPECT_EQ(beaten.previous_rank, 4);
    EXPECT_EQ(beaten.previous_points, 100);
    EXPECT_FALSE(beaten.rewrite);
    EXPECT_EQ(beaten.list.size(), 5u);

    // Another role of the same name is another player.
    score_merge other = merge_score_entry(list_of({entry("Me", 300), entry("Me", 200), entry("Me", 100)}),
                                          entry("Me", 50, "Wiz"));
    EXPECT_EQ(other.rank, 4);
}

TEST(ScoreMerge, AFullListStaysAtAHundred) {
    std::vector<score_entry> old;
    for (int i = 0; i < 100; ++i) old.push_back(entry(("P" + std::to_string(i)).c_str(), 1000 - i));
    score_merge m = merge_score_entry(old, entry("New", 950));
    EXPECT_EQ(m.rank, 52) << "after P50, who has 950 too";
    ASSERT_EQ(m.list.size(), 100u);
    EXPECT_STREQ(m.list.back().name, "P98") << "the 100th is no longer written";
    score_merge low = merge_score_entry(old, entry("New", 1));
    EXPECT_EQ(low.rank, -1);
    EXPECT_EQ(low.list.size(), 100u);
}

// ---------------------------------------------------------------------------
// The files at a game's end

std::vector<std::string> raw_lines;
std::vector<std::string> prompts;
std::vector<int> answers;
std::vector<std::vector<std::string>> windows_shown;
std::vector<std::string> window_lines[menu_window_count];

window_port recording_port() {
    window_port p{};
    p.raw_text = [](const char *text) { raw_lines.push_back(text); };
    p.raw_text_bold = [](const char *text) { raw_lines.push_back(std::string("*") + text); };
    p.query_answer_key = [](const char *prompt, const char *, int def) {
        prompts.push_back(prompt);
        if (answers.empty()) return def;
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    p.open_window = [](int type) {
        if (type != window_type_text && type != window_type_menu) return type;
        for (int i = 0; i < menu_window_count; ++i)
            if (window_lines[i].empty()) {
                window_lines[i].push_back("#");
                return first_menu_window_id + i;
            }
        return -1;
    };
    p.write_text = [](int id, int, const char *text) {
        if (id >= first_menu_window_id && id <= last_menu_window_id) window_lines[id - first_menu_window_id].push_back(text);
    };
    p.show_window = [](int id, bool) {
        if (id >= first_menu_window_id && id <= last_menu_window_id)
            windows_shown.push_back(window_lines[id - first_menu_window_id]);
    };
    p.close_window = [](int id) {
        if (id >= first_menu_window_id && id <= last_menu_window_id) window_lines[id - first_menu_window_id].clear();
    };
    p.blank_window = [](int) {};
    p.place_cursor = [](int, int, int) {};
    p.message_with_key = [](int, int, const char *) { return 0; };
    p.close_port = [](const char *) { windows_up = false; };
    p.draw_tombstone = compose_tombstone;
    return p;
}

class EndFiles : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        reset_game_for_test();
        dir = fs::temp_directory_path() / ("troxdelve_end_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (int area : {score_area, lock_area, trouble_area, level_area, save_area})
            set_area_prefix((dir.string() + "/").c_str(), area);
        raw_lines.clear();
        prompts.clear();
        answers.clear();
        windows_shown.clear();
        for (auto &w : window_lines) w.clear();
        active_port = recording_port();
        windows_up = false;
        hero.hp_max = 14;
        hero.experience_level = 1;
        set_up_single_dungeon(10);
        hero.level = {0, 1};
        gflags = game_flags{};
        gflags.scores_top = 3;
        gflags.scores_around = 2;
        std::memset(gflags.disclose, 'n', 5);
        disclosure_stopped = false;
        killer_format = 0;
        std::snprintf(killer_text, sizeof killer_text, "newt");
        std::snprintf(player_name, sizeof player_name, "Tester");
        hero_role = role_table[role_valkyrie];
        hero_race = race_table[0];
    }
    void TearDown() override {
        clear_dungeon_structure();
        for (int area : {score_area, lock_area, trouble_area, level_area, save_area}) clear_area_prefix(area);
        if (!HasFailure()) fs::remove_all(dir);
    }
    std::string read(const char *name) {
        std::ifstream in(dir / name);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    void write_record(const std::string &text) { std::ofstream(dir / "record") << text; }
    bool printed(const std::string &text) {
        for (const std::string &line : raw_lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(EndFiles, ADamagedListKeepsEveryLineItCouldNotRead) {
    std::string good = score_entry_line(entry("Ann", 500));
    std::string damaged = "3.4.3 12 0 1 1 0 14 0 2026\n\x01\x02 binary junk,,,\n";
    write_record(damaged + good + "not an entry at all\n");
    hero.score_experience = 700;
    update_score_list(cause_died);
    std::string after = read("record");
    EXPECT_EQ(after.find(score_entry_line(make_score_entry(cause_died))), 0u) << after;
    EXPECT_NE(after.find(good), std::string::npos);
    for (const char *kept : {"3.4.3 12 0 1 1 0 14 0 2026\n", "\x01\x02 binary junk,,,\n", "not an entry at all\n"})
        EXPECT_NE(after.find(kept), std::string::npos) << kept;
    EXPECT_TRUE(printed("You made the top ten list!"));
    EXPECT_FALSE(fs::exists(dir / "record_lock")) << "the lock is let go";
}

TEST_F(EndFiles, TheEleventhPlaceIsNamedAndTheLogHasEveryGame) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += score_entry_line(entry(("P" + std::to_string(i)).c_str(), 1000 - i));
    write_record(text);
    hero.score_experience = 500;
    update_score_list(cause_died);
    EXPECT_TRUE(printed("You reached the 11th place on the top 100 list.")) << raw_lines.size();
    EXPECT_NE(read("logfile").find("Tester,killed by a newt\n"), std::string::npos);
    EXPECT_TRUE(printed(" No  Points     Name")) << "the list is shown";
}

TEST_F(EndFiles, ThreeHigherOwnEntriesAreNotBeaten) {
    write_record(score_entry_line(entry("Tester", 900)) + score_entry_line(entry("Tester", 800)) +
                 score_entry_line(entry("Tester", 700)));
    std::string before = read("record");
    hero_role = role_table[role_valkyrie];
    hero.score_experience = 100;
    update_score_list(cause_died);
    EXPECT_TRUE(printed("You didn't beat your previous score of 700 points."));
    EXPECT_EQ(read("record"), before) << "an unchanged list is not written";
}

TEST_F(EndFiles, DebugAndExploreGamesAreLoggedOnly) {
    for (bool debug : {true, false}) {
        fs::remove(dir / "record");
        fs::remove(dir / "logfile");
        write_record("");
        gflags.debug_mode = debug;
        gflags.explore_mode = !debug;
        raw_lines.clear();
        hero.score_experience = 5000;
        update_score_list(cause_died);
        EXPECT_EQ(read("record"), "");
        EXPECT_NE(read("logfile").find("Tester"), std::string::npos);
        EXPECT_TRUE(printed(debug ? "Since you were in wizard mode, the score list will not be checked."
                                  : "Since you were in discover mode, the score list will not be checked."));
    }
}

TEST_F(EndFiles, ALongNameIsStoredWithItsFirstTen) {
    std::snprintf(player_name, sizeof player_name, "Abcdefghijklmno");
    write_record("");
    hero.score_experience = 10;
    update_score_list(cause_died);
    EXPECT_NE(read("record").find(" Abcdefghij,killed by a newt\n"), std::string::npos) << read("record");
}

// Files kept as they are: a list too long to read whole, and a log that
// cannot take the line (a file-size limit stands in for a full disk).
TEST_F(EndFiles, AListTooLongAndALogThatCannotGrowAreReportedAndKept) {
    std::string line = score_entry_line(entry("Ann", 500));
    std::string huge;
    while (huge.size() <= score_file_read_limit) huge += line;
    write_record(huge);
    const std::string log_before(4096, '#');
    std::ofstream(dir / "logfile") << log_before;
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = log_before.size();
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    hero.score_experience = 900;
    update_score_list(cause_died);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(printed("Cannot write log file!"));
    EXPECT_TRUE(printed("The record file is too large to be a score list; it is left as it is."));
    EXPECT_EQ(read("record"), huge) << "not a line of it is lost";
    EXPECT_EQ(read("logfile").substr(0, log_before.size()), log_before);
    EXPECT_FALSE(fs::exists(dir / "record_lock"));
    EXPECT_FALSE(fs::exists(dir / "logfile_lock"));
}

TEST_F(EndFiles, AnUnreadableListIsReportedAndKept) {
    hero.score_experience = 10;
    update_score_list(cause_died);  // no record file at all
    EXPECT_TRUE(printed("Cannot open record file!"));
    EXPECT_FALSE(fs::exists(dir / "record"));
}

// ---------------------------------------------------------------------------
// The disclosure questions

TEST_F(EndFiles, TheDiscloseOptionSaysWhatIsAskedAndWithWhichDefault) {
    reset_kind_vitals();
    kind_vitals[mk_newt].died = 3;
    kind_vitals[mk_jackal].died = 1;
    kind_vitals[mk_gnome_lord].flags |= vital_genocided;
    std::memcpy(gflags.disclose, "+nnnn", 5);
    hero.deaths_survived = 1;  // the death being disclosed
    answers = {'y', 'y', 'y', 'n'};
    disclosure_questions(cause_died, false);
    EXPECT_EQ(prompts, (std::vector<std::string>{"Do you want to see your attributes?",
                                                 "Do you want an account of creatures vanquished?",
                                                 "Do you want a list of species genocided?",
                                                 "Do you want to see your conduct?"}))
        << "no inventory question (and none for an empty pack)";
    ASSERT_GE(windows_shown.size(), 3u);
    ASSERT_FALSE(windows_shown[0].empty());
    EXPECT_EQ(windows_shown[0][1], "Final Attributes:");
    EXPECT_EQ(windows_shown[0].back(), "You are dead.");
    const std::vector<std::string> &vanquished = windows_shown[1];
    EXPECT_NE(std::find(vanquished.begin(), vanquished.end(), "3 newts"), vanquished.end());
    EXPECT_NE(std::find(vanquished.begin(), vanquished.end(), "a jackal"), vanquished.end());
    EXPECT_NE(std::find(vanquished.begin(), vanquished.end(), "4 creatures vanquished."), vanquished.end());
    const std::vector<std::string> &genocided = windows_shown[2];
    EXPECT_NE(std::find(genocided.begin(), genocided.end(), "gnome lords"), genocided.end());
    EXPECT_NE(std::find(genocided.begin(), genocided.end(), "1 species genocided."), genocided.end());

    prompts.clear();
    std::memcpy(gflags.disclose, "ynnyn", 5);
    answers = {'q'};
    disclosure_questions(cause_died, false);
    EXPECT_EQ(prompts, (std::vector<std::string>{"Do you want to see your attributes?"}))
        << "'q' ends the questions";
    EXPECT_TRUE(disclosure_stopped);
    reset_kind_vitals();
}

TEST(Valuables, SortedByCountKeepingTheOrderOfEqualOnes) {
    valuable_entry table[] = {{0, 1}, {2, 2}, {5, 3}, {2, 4}, {0, 5}, {7, 6}};
    sort_valuables(table, 6);
    std::vector<int> kinds;
    for (const valuable_entry &e : table) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<int>{6, 3, 2, 4, 1, 5}));
}

// ---------------------------------------------------------------------------
// The end itself

TEST_F(EndFiles, QuittingAtNoHitPointsIsADeathOnCharonsBoat) {
    write_record("");
    hero.hp = 0;
    turn_count = 1;
    gflags.disclose[0] = '-';
    EXPECT_EXIT(end_game(cause_quit), ::testing::ExitedWithCode(0), "");
    std::string log = read("logfile");
    EXPECT_NE(log.find(" 1 Val Hum Mal "), std::string::npos) << log;
    EXPECT_NE(log.find(",quit while already on Charon's boat\n"), std::string::npos) << log;
}

// Helpless is a negative count (asleep, fainted, paralysed); a hero killed
// in the middle of a counted search or rest was not.
TEST_F(EndFiles, OnlyAHelplessHeroDiesWhileHelpless) {
    struct helpless_case {
        int32_t multi;
        const char *killer;
    };
    for (const helpless_case &c : {helpless_case{-3, ",killed by a newt, while helpless\n"},
                                   helpless_case{20, ",killed by a newt\n"}, helpless_case{0, ",killed by a newt\n"}}) {
        SCOPED_TRACE(c.multi);
        write_record("");
        fs::remove(dir / "logfile");
        hero.hp = 0;
        turn_count = 50;
        std::memset(gflags.disclose, '-', 5);
        multi_turns = c.multi;
        monster newt{};
        newt.kind = kind_of(mk_newt);
        newt.kind_number = mk_newt;
        EXPECT_EXIT(die_by_monster(&newt), ::testing::ExitedWithCode(0), "");
        std::string log = read("logfile");
        EXPECT_NE(log.find(c.killer), std::string::npos) << log;
    }
    multi_turns = 0;
}

TEST_F(EndFiles, ADeathOnTheFirstTurnIsNotPassingGo) {
    write_record("");
    hero.hp = 0;
    turn_count = 1;
    std::memset(gflags.disclose, '-', 5);
    // Without windows the message is raw text; the child tells it on stderr.
    active_port.raw_text = [](const char *text) { std::fprintf(stderr, "%s\n", text); };
    EXPECT_EXIT(end_game(cause_died), ::testing::ExitedWithCode(0), "Do not pass go.  Do not collect 200 zorkmids?.");
}

// The Amulet offered on the astral plane ends the game. At the altar of the
// hero's own god the hero ascends: the choir, the god's words, the new
// status, the disclosure questions, the farewell to the demigoddess and her
// account, and the logfile and score list lines of an ascension; at another
// god's altar that god takes the Amulet and the game ends as an escape. The
// child game tells what it showed on stderr.
TEST_F(EndFiles, TheAmuletOfferedOnTheAstralPlaneAscendsOrEndsAsAnEscape) {
    struct offering_case {
        uint8_t altar;
        const char *shown, *log;
    };
    const offering_case cases[] = {
        {altar_neutral | altar_shrine,
         "You offer the Amulet of Vadova to Odin\\.\\.\\..*An invisible choir sings, and you are bathed in "
         "radiance\\.\\.\\..*You ascend to the status of Demigoddess\\.\\.\\..*Do you want to see your "
         "attributes\\?.*Tester the Demigoddess\\.\\.\\..*You went to your reward with [0-9]+ points,.*when you "
         "ascended\\..*ascended to demigoddess-hood",
         ",ascended\n"},
        {altar_lawful | altar_shrine,
         "You offer the Amulet of Vadova to Tyr\\.\\.\\..*Tyr accepts your gift, and gains dominion over "
         "Odin\\.\\.\\..*Odin is enraged\\.\\.\\..*Fortunately, Tyr permits you to live\\.\\.\\..*A cloud of orange "
         "smoke surrounds you\\.\\.\\..*You escaped from the dungeon with [0-9]+ points,.*when you escaped\\.",
         ",escaped (in celestial disgrace)\n"},
    };
    for (const offering_case &c : cases) {
        SCOPED_TRACE(c.log);
        write_record("");
        fs::remove(dir / "logfile");
        hero.level = {0, 1};
        dungeon_landmarks.astral = hero.level;
        hero.alignment_type = hero.alignment_base = hero.alignment_at_birth = 0;
        hero.hp = hero.hp_max;
        gflags.female = true;
        turn_count = 5000;
        hero.x = 10;
        hero.y = 5;
        level_cell(hero.x, hero.y).terrain = terrain_altar;
        level_cell(hero.x, hero.y).flags = c.altar;
        hero.score_experience = 5000;
        hero.carried_specials = 0;
        object *amulet = addinv(make_object(kind_amulet_of_vadova, false, false));
        ASSERT_NE(amulet, nullptr);
        // The only thing carried, it is the first letter's.
        answers = {'a'};
        active_port.raw_text = [](const char *text) { std::fprintf(stderr, "%s\n", text); };
        active_port.raw_text_bold = active_port.raw_text;
        active_port.write_text = [](int, int, const char *text) { std::fprintf(stderr, "%s\n", text); };
        active_port.query_answer_key = [](const char *prompt, const char *, int def) {
            std::fprintf(stderr, "%s\n", prompt);
            if (answers.empty()) return def;
            int a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        // With the windows up the farewell and the account are shown too.
        EXPECT_EXIT((windows_up = true, offer_command()), ::testing::ExitedWithCode(0), c.shown);
        std::string log = read("logfile");
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
        EXPECT_NE(read("record").find(c.log), std::string::npos) << read("record");
        free_inventory();
    }
}

}  // namespace
