// Message output: what reaches the message window and when, the first words
// of the prefix variants, repeat suppression, and the internal-error report.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "tests/support/fresh_game.h"

namespace {

// Kept apart from the raw lines so that a test can tell which way a message went.
std::vector<std::string> window_lines;
std::vector<std::string> raw_lines;
void to_window(int, int, const char *text) { window_lines.push_back(text); }
void to_raw(const char *text) { raw_lines.push_back(text); }

// Each test starts from a reset game with both outputs recorded and the windows marked ready, so
// messages go to window_lines unless a test changes that.
class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_for_test();
        window_lines.clear();
        raw_lines.clear();
        active_port = window_port{};
        active_port.write_text = to_window;
        active_port.raw_text = to_raw;
        iflags.windows_ready = true;
        gflags.sound = true;
        // show_message_once compares with this text, so a line left by an earlier test could
        // suppress the first one of the next.
        last_message[0] = '\0';
    }
    void TearDown() override {
        iflags.windows_ready = false;
        active_port = window_port{};
    }
};

TEST_F(Messages, EmptyAndNullShowNothing) {
    show_message("keep");
    show_message("%s", "");  // formats to an empty line, which is shown
    size_t shown = window_lines.size();
    const char *empty = "";
    show_message(empty);
    show_message(nullptr);
    msg_you(nullptr);
    EXPECT_EQ(window_lines.size(), shown);
    // The formatted empty line replaced "keep" as the last message; the empty and null calls after
    // it added nothing.
    EXPECT_STREQ(last_message, "");
}

TEST_F(Messages, PrefixVariantsPutTheirFirstWords) {
    struct variant {
        void (*routine)(const char *, ...);
        const char *expected;
    };
    // The prefix is simply put before the formatted text, so one format serves all the routines,
    // even where the result is no good English.
    const variant variants[] = {
        {msg_you, "You see 3 rats."},        {msg_your, "Your see 3 rats."},
        {msg_you_feel, "You feel see 3 rats."}, {msg_you_cant, "You can't see 3 rats."},
        {msg_the, "The see 3 rats."},        {msg_there, "There see 3 rats."},
        {msg_you_hear, "You hear see 3 rats."},
    };
    for (const variant &v : variants) {
        v.routine("see %d rats.", 3);
        EXPECT_EQ(window_lines.back(), v.expected);
    }
    // Under water the hearing prefix itself changes, from "You hear" to "You barely hear".
    hero.state_bits = state_under_water;
    msg_you_hear("a splash.");
    EXPECT_EQ(window_lines.back(), "You barely hear a splash.");
}

TEST_F(Messages, ATextWithoutPercentIsShownAsItIs) {
    const char *plain = "100 percent sure";  // a caller may pass arguments it does not use
    show_message(plain, 42);
    EXPECT_EQ(window_lines.back(), "100 percent sure");
}

TEST_F(Messages, OutsideTextIsNeverAFormat) {
    // Formatting the finished line a second time would take these as conversions, and %n would
    // write through an argument that was not passed.
    const char *name = "%s%n%x";
    show_message("Hello %s.", name);
    EXPECT_EQ(window_lines.back(), "Hello %s%n%x.");
    impossible("bad name %s", name);
    // impossible shows two lines, its own text and then the advice to quit, so the text is the
    // last but one.
    EXPECT_EQ(window_lines[window_lines.size() - 2], "bad name %s%n%x");
    EXPECT_EQ(window_lines.back(), "Program in disorder - perhaps you'd better #quit.");
}

TEST_F(Messages, LongLinesAreCutTo255) {
    std::string longer(600, 'x');
    show_message("%s", longer.c_str());
    EXPECT_EQ(window_lines.back().size(), 255u);
    EXPECT_EQ(std::strlen(last_message), 255u);
    // The prefix counts towards the limit: "You " takes 4 of the 255 characters and leaves 251 for
    // the text.
    msg_you("%s", longer.c_str());
    EXPECT_EQ(window_lines.back().size(), 255u);
}

TEST_F(Messages, OnceDropsOnlyAnImmediateRepeat) {
    show_message("The door opens.");
    // Dropped, as it equals the last message. The next text differs and is shown, and the plain
    // call after that repeats it, which makes three lines.
    show_message_once("The door opens.");
    EXPECT_EQ(window_lines.size(), 1u);
    show_message_once("The door closes.");
    show_message("The door closes.");
    EXPECT_EQ(window_lines.size(), 3u) << "a plain message repeats";
}

TEST_F(Messages, QuotedSpeechNeedsTheSoundOption) {
    msg_quoted_speech("Hello");
    EXPECT_EQ(window_lines.back(), "\"Hello\"");
    gflags.sound = false;
    msg_quoted_speech("Hello again");
    // With sound off the second speech is dropped altogether, so the count stays at the one line
    // from before.
    EXPECT_EQ(window_lines.size(), 1u);
}

TEST_F(Messages, BeforeTheWindowsLinesGoToTheRawPrint) {
    iflags.windows_ready = false;
    show_message("early %d", 1);
    msg_you("are early.");
    EXPECT_TRUE(window_lines.empty());
    EXPECT_EQ(raw_lines, (std::vector<std::string>{"early 1", "You are early."}));
    EXPECT_STREQ(last_message, "") << "raw lines are not the last message";
}

// -128 has a word of its own and does not count as chaotic, though it is negative. A value outside
// the table, such as 5, gives "unknown" instead of reading past its end.
TEST(AlignmentWord, Table) {
    EXPECT_STREQ(alignment_word(1), "lawful");
    EXPECT_STREQ(alignment_word(0), "neutral");
    EXPECT_STREQ(alignment_word(-1), "chaotic");
    EXPECT_STREQ(alignment_word(-128), "unaligned");
    EXPECT_STREQ(alignment_word(5), "unknown");
}

TEST_F(Messages, ImpossibleWritesThePanicLog) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("troxdelve_paniclog_" + std::to_string(getpid()));
    fs::create_directories(dir);
    set_area_prefix((dir.string() + "/").c_str(), trouble_area);
    // The log entry carries a local date, so the zone is fixed to keep the expected day the same
    // on every machine.
    setenv("TZ", "UTC", 1);
    fix_calendar_time(1119700800);  // 25 June 2005, noon
    impossible("lost %d objects", 3);
    // The line break must become a space, or the rest of the reason would look like a separate
    // entry without version and date.
    impossible("a reason\nover two lines");
    fix_calendar_time(0);
    clear_area_prefix(trouble_area);
    std::ifstream in(dir / "paniclog");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "3.4.3 20050625: impossible lost 3 objects");
    std::getline(in, line);
    EXPECT_EQ(line, "3.4.3 20050625: impossible a reason over two lines") << "one entry, one line";
    fs::remove_all(dir);
}

TEST_F(Messages, APanicLogThatCannotGrowIsReported) {
    // A file-size limit stands in for a full disk.
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("troxdelve_paniclog_full_" + std::to_string(getpid()));
    fs::create_directories(dir);
    set_area_prefix((dir.string() + "/").c_str(), trouble_area);
    // Fills the log exactly up to the 512-byte limit set below, so that appending even one byte
    // must fail.
    std::ofstream(dir / "paniclog") << std::string(512, '#');
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered. Lowering the hard one as well could not be undone without
    // privileges.
    small.rlim_cur = 512;
    // By default, exceeding the limit kills the process with SIGXFSZ. With the signal ignored, the
    // write fails with EFBIG, whose text is "File too large".
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    write_panic_log("impossible", "a line that does not fit");
    // The limit holds for the whole process, so it is lifted before the checks, where a failed
    // ASSERT would leave the function early.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    clear_area_prefix(trouble_area);
    ASSERT_FALSE(raw_lines.empty());
    EXPECT_EQ(raw_lines.back(), "Cannot write the panic log (File too large).");
    fs::remove_all(dir);
}

// A window output that reports an internal error itself, so that showing the first report leads
// straight into a second one.
void report_again(int, int, const char *) { impossible("while reporting"); }

// EXPECT_EXIT runs its block in a child process, so the changed port does not reach this one, but
// the log on disk does. Raw text goes to stderr there because that is where the expected words are
// looked for.
TEST_F(Messages, ImpossibleWithinImpossibleEndsTheGame) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("troxdelve_panic_" + std::to_string(getpid()));
    // The whole log is compared below, so entries from an earlier run must go first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    set_area_prefix(dir.c_str(), trouble_area);
    // The panic ends the program as a failure, and logs why.
    EXPECT_EXIT(
        {
            active_port.write_text = report_again;
            active_port.raw_text = [](const char *text) { fprintf(stderr, "%s\n", text); };
            impossible("first");
        },
        ::testing::ExitedWithCode(1), "impossible called impossible");
    clear_area_prefix(trouble_area);
    std::ifstream in(dir / "paniclog");
    std::vector<std::string> logged;
    // Cuts each entry after its first ": ", which drops version and date: "3.4.3 20050625:
    // impossible first" becomes "impossible first".
    for (std::string line; std::getline(in, line);) logged.push_back(line.substr(line.find(": ") + 2));
    // The first report is in the log although showing it ended the program, so the log is written
    // before the window.
    EXPECT_EQ(logged, (std::vector<std::string>{"impossible first", "panic impossible called impossible"}));
    fs::remove_all(dir);
}

TEST_F(Messages, HeroStatusLine) {
    std::snprintf(player_name, sizeof player_name, "%s", "Merlin");
    hero.experience_level = 4;
    hero.hp = 7;
    hero.hp_max = 20;
    hero.armour_class = 6;
    struct piety_case {
        int record;
        const char *words;
    };
    // The adverb follows the alignment record alone. A record of 3 has none, 0 has its own, and a
    // negative one reads "insufficiently".
    const piety_case cases[] = {
        {25, "piously neutral"}, {14, "devoutly neutral"}, {9, "fervently neutral"}, {4, "stridently neutral"},
        {3, "neutral"},          {2, "haltingly neutral"}, {0, "nominally neutral"}, {-1, "insufficiently neutral"},
    };
    for (const piety_case &c : cases) {
        hero.alignment_record = c.record;
        hero_status_line();
        EXPECT_EQ(window_lines.back(), std::string("Status of Merlin (") + c.words + "):  Level 4  HP 7(20)  AC 6.");
    }
    hero.alignment_record = 3;
    // The states are set in another order than they are printed: trapped comes before fast in the
    // line, though it is set last.
    hero.properties[prop_sick].intrinsic = 5;
    hero.sickness_kinds = sick_food_poisoning | sick_illness;
    hero.properties[prop_blinded].intrinsic = 50;
    // Goop covers 10 of the 50 blind turns, and the line names both the blindness and its cause.
    hero.creamed_turns = 10;
    hero.properties[prop_fast].intrinsic = from_outside;
    hero.trap_turns = 2;
    hero_status_line();
    EXPECT_EQ(window_lines.back(),
              "Status of Merlin (neutral):  Level 4  HP 7(20)  AC 6, dying from food poisoning and illness, blind, "
              "covered by sticky goop, trapped, fast.");
    // In a form that is invisible by nature the hero is invisible too, unless
    // his invisibility is blocked.
    hero.polyform_kind = mk_stalker;
    hero_status_line();
    // The full stop in the search makes "invisible" the last state of the line; the search after
    // the blocking leaves it out, to find the word anywhere.
    EXPECT_NE(window_lines.back().find(", invisible."), std::string::npos) << window_lines.back();
    hero.properties[prop_invisible].blocked = worn_bit_cloak;
    hero_status_line();
    EXPECT_EQ(window_lines.back().find(", invisible"), std::string::npos) << window_lines.back();
}

TEST_F(Messages, MonsterStatusLine) {
    monster warg{};
    // The kind supplies the name, the alignment and the armour class of 4 seen in the line; the
    // rest comes from the record.
    warg.kind = kind_of(mk_warg);
    warg.level = 2;
    warg.hit_points = 3;
    warg.max_hit_points = 9;
    // In a zeroed record can_move is false, which would add "can't move" to the line.
    warg.can_move = warg.can_see = true;
    warg.invisible = true;  // the probe names it all the same
    monster_status_line(&warg);
    EXPECT_EQ(window_lines.back(), "Status of the warg (chaotic):  Level 2  HP 3(9)  AC 4, invisible.");
    warg.invisible = false;

    // The state words in their order; only the first of asleep, can't move,
    // meditating and scared is given.
    struct states_case {
        // A plain function pointer is enough, since the lambdas capture nothing: they change the
        // monster they are given and the global hero.
        void (*set)(monster *m);
        const char *words;
    };
    const states_case cases[] = {
        {[](monster *m) { m->peaceful = true; m->eating_turns = 2; m->cancelled = m->confused = true; },
         ", peaceful, eating, cancelled, confused"},
        {[](monster *m) { m->blind_timer = 4; m->stunned = true; m->asleep = true; m->fleeing = true; },
         ", blind, stunned, asleep"},
        {[](monster *m) { m->can_move = false; m->strategy = strategy_wait_for_hero; }, ", can't move"},
        {[](monster *m) { m->strategy = strategy_wait_for_hero; m->fleeing = true; }, ", meditating"},
        {[](monster *m) { m->fleeing = true; m->trapped = true; m->speed = speed_fast; m->hidden = true; },
         ", scared, trapped, fast, concealed"},
        {[](monster *m) { m->speed = speed_slow; }, ", slow"},
        {[](monster *m) { m->speed = 7; }, ", ???? speed"},
        {[](monster *m) { hero.holder = m; }, ", holding you"},
        {[](monster *m) { hero.holder = m; hero.state_bits |= state_engulfed; }, ", engulfed you"},
        {[](monster *m) { hero.steed = m; m->tameness = 10; }, ", tame, carrying you"},
    };
    for (const states_case &c : cases) {
        // Every case changes a fresh copy of the warg, so that no state carries over to the next.
        monster m = warg;
        // Some cases tie the hero to their monster as holder or steed, which would show up in the
        // later lines if not undone.
        hero.holder = hero.steed = nullptr;
        hero.state_bits = 0;
        c.set(&m);
        monster_status_line(&m);
        EXPECT_EQ(window_lines.back(), std::string("Status of the warg (chaotic):  Level 2  HP 3(9)  AC 4") + c.words + ".");
    }
    // The last case leaves hero.steed pointing at a copy that went out of scope with the loop, so
    // it must be cleared before anything follows it.
    hero.holder = hero.steed = nullptr;
    hero.state_bits = 0;
}

TEST_F(Messages, MonsterStatusLineInDebugModeAndOwnAlignments) {
    gflags.debug_mode = true;
    // A tame dog with its pet extension: hunger turn 1234, fetching skill 10.
    std::vector<uint64_t> storage((sizeof(monster) + pet_extension_size) / 8 + 1, 0);
    // Built in place in the vector's memory, which remains the owner: the pointer must not be
    // freed, nor used once the vector is gone.
    monster *dog = new (storage.data()) monster{};
    dog->kind = kind_of(mk_little_dog);
    dog->level = 2;
    dog->hit_points = dog->max_hit_points = 13;
    dog->tameness = 10;
    dog->can_move = dog->can_see = true;
    dog->extension_length = pet_extension_size;
    uint8_t *ext = monster_extension(dog);
    ext[8] = 10;
    // The turn is stored low byte first: 1234 is 4 * 256 + 210, so byte 16 gets 210 and byte 17
    // gets 4. The bytes above them are still zero from the vector.
    ext[16] = 1234 & 0xff;
    ext[17] = 1234 >> 8;
    monster_status_line(dog);
    EXPECT_EQ(window_lines.back(), "Status of the little dog (neutral):  Level 2  HP 13(13)  AC 6, tame (10; hungry 1234; apport 10).");

    // A lawful priest: the alignment comes from its extension, not its kind.
    std::vector<uint64_t> priest_storage((sizeof(monster) + priest_extension_size) / 8 + 1, 0);
    monster *priest = new (priest_storage.data()) monster{};
    priest->kind = kind_of(mk_aligned_priest);
    priest->level = 12;
    priest->hit_points = priest->max_hit_points = 60;
    priest->peaceful = true;
    priest->temple_priest = true;
    priest->extension_length = priest_extension_size;
    monster_extension(priest)[0] = 1;
    monster_status_line(priest);
    EXPECT_NE(window_lines.back().find("(lawful)"), std::string::npos) << window_lines.back();
    // -3 is stored as the byte 253 and must be read back as signed to come out as chaotic.
    monster_extension(priest)[0] = static_cast<uint8_t>(-3);
    monster_status_line(priest);
    EXPECT_NE(window_lines.back().find("(chaotic)"), std::string::npos) << window_lines.back();
    gflags.debug_mode = false;
}

TEST_F(Messages, InvisibleSelfRemark) {
    invisible_self_remark();
    EXPECT_EQ(window_lines.back(), "Gee!  All of a sudden, you can't see yourself.");
    // A form that sees invisible sees through the hero as the property does.
    int form = -1;
    // Takes the first kind with the flag, so the test does not depend on one particular monster.
    // The loop stops as soon as form is set.
    for (int k = 0; k < monster_kind_count && form < 0; ++k)
        if (kind_has1(kind_of(k), mf1::sees_invisible)) form = k;
    // Without a match form would still be -1, which is no index for the lookups below.
    ASSERT_GE(form, 0);
    hero.polyform_kind = form;
    invisible_self_remark();
    EXPECT_EQ(window_lines.back(), "Gee!  All of a sudden, you can see right through yourself.") << kind_of(form)->name;
    // Back in the hero's own form, so that the next remark rests on the property and not on the
    // form.
    hero.polyform_kind = hero.own_kind;
    hero.properties[prop_see_invisible].intrinsic = from_outside;
    invisible_self_remark();
    EXPECT_EQ(window_lines.back(), "Gee!  All of a sudden, you can see right through yourself.");
    // The see-invisible property is still set, so hallucination changes the exclamation while the
    // hero still sees through himself.
    hero.properties[prop_hallucination].intrinsic = 30;
    invisible_self_remark();
    EXPECT_EQ(window_lines.back(), "Far out, man!  You can see right through yourself.");
}

}  // namespace
