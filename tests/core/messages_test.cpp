// Message output: what reaches the message window and when, the first words
// of the prefix variants, repeat suppression, and the internal-error report.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "frontend/window_port.h"

namespace {

std::vector<std::string> window_lines;
std::vector<std::string> raw_lines;
void to_window(int, int, const char *text) { window_lines.push_back(text); }
void to_raw(const char *text) { raw_lines.push_back(text); }

class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        window_lines.clear();
        raw_lines.clear();
        active_port = window_port{};
        active_port.write_text = to_window;
        active_port.raw_text = to_raw;
        iflags.windows_ready = true;
        gflags.sound = true;
        hero = hero_record{};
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
    EXPECT_STREQ(last_message, "");
}

TEST_F(Messages, PrefixVariantsPutTheirFirstWords) {
    struct variant {
        void (*routine)(const char *, ...);
        const char *expected;
    };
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
    const char *name = "%s%n%x";
    show_message("Hello %s.", name);
    EXPECT_EQ(window_lines.back(), "Hello %s%n%x.");
    impossible("bad name %s", name);
    EXPECT_EQ(window_lines[window_lines.size() - 2], "bad name %s%n%x");
    EXPECT_EQ(window_lines.back(), "Program in disorder - perhaps you'd better #quit.");
}

TEST_F(Messages, LongLinesAreCutTo255) {
    std::string longer(600, 'x');
    show_message("%s", longer.c_str());
    EXPECT_EQ(window_lines.back().size(), 255u);
    EXPECT_EQ(std::strlen(last_message), 255u);
    msg_you("%s", longer.c_str());
    EXPECT_EQ(window_lines.back().size(), 255u);
}

TEST_F(Messages, OnceDropsOnlyAnImmediateRepeat) {
    show_message("The door opens.");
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
    setenv("TZ", "UTC", 1);
    fix_calendar_time(1119700800);  // 25 June 2005, noon
    impossible("lost %d objects", 3);
    fix_calendar_time(0);
    set_area_prefix("", trouble_area);
    std::ifstream in(dir / "paniclog");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "3.4.3 20050625: impossible lost 3 objects");
    fs::remove_all(dir);
}

void report_again(int, int, const char *) { impossible("while reporting"); }

TEST_F(Messages, ImpossibleWithinImpossibleEndsTheGame) {
    EXPECT_EXIT(
        {
            active_port.write_text = report_again;
            active_port.raw_text = [](const char *text) { fprintf(stderr, "%s\n", text); };
            impossible("first");
        },
        ::testing::ExitedWithCode(0), "impossible called impossible");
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
    hero.properties[prop_sick].intrinsic = 5;
    hero.sickness_kinds = sick_food_poisoning | sick_illness;
    hero.properties[prop_blinded].intrinsic = 50;
    hero.creamed_turns = 10;
    hero.properties[prop_fast].intrinsic = from_outside;
    hero.trap_turns = 2;
    hero_status_line();
    EXPECT_EQ(window_lines.back(),
              "Status of Merlin (neutral):  Level 4  HP 7(20)  AC 6, dying from food poisoning and illness, blind, "
              "covered by sticky goop, trapped, fast.");
}

TEST_F(Messages, InvisibleSelfRemark) {
    invisible_self_remark();
    EXPECT_EQ(window_lines.back(), "Gee!  All of a sudden, you can't see yourself.");
    hero.properties[prop_see_invisible].intrinsic = from_outside;
    invisible_self_remark();
    EXPECT_EQ(window_lines.back(), "Gee!  All of a sudden, you can see right through yourself.");
    hero.properties[prop_hallucination].intrinsic = 30;
    invisible_self_remark();
    EXPECT_EQ(window_lines.back(), "Far out, man!  You can see right through yourself.");
}

}  // namespace
