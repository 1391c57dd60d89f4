// Commands in a whole game: a count on the message line, the '#' list,
// explore mode's two questions, the fight prefix into an empty square, and
// unknown keys.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"

namespace {

class Commands : public game_run_fixture {
protected:
    // A new game for "Tester": the character is picked for the player and
    // the greeting dismissed; the script ends by quitting.
    int play(const std::string &keys) { return run("char y\nchar esc\n" + keys + "alt q\nchar y\nchar q\nchar x\n", {"-uTester"}); }
    std::vector<uint32_t> frame(const char *name) { return frame_pixels(name); }
};

TEST_F(Commands, ACountIsShownWhileItIsTyped) {
    ASSERT_EQ(play("char 2\nsnap one\nchar 0\nsnap two\nchar s\n"), 0) << output();
    EXPECT_FALSE(frame_contains(frame("one").data(), "Count:")) << frame_rows("one");
    EXPECT_TRUE(frame_contains(frame("two").data(), "Count: 20")) << frame_rows("two");
}

TEST_F(Commands, HashQuestionMarkListsTheExtendedCommands) {
    ASSERT_EQ(play("char #\nchar ?\nchar enter\nsnap list\nchar esc\nchar esc\nchar esc\nchar esc\n"), 0) << output();
    std::vector<uint32_t> list = frame("list");
    EXPECT_TRUE(frame_contains(list.data(), "Extended Commands List")) << frame_rows("list");
    EXPECT_TRUE(frame_contains(list.data(), "Press '#', then type:")) << frame_rows("list");
    EXPECT_TRUE(frame_contains(list.data(), "adjust")) << frame_rows("list");
}

TEST_F(Commands, ExploreModeAsksBeforeItBegins) {
    ASSERT_EQ(play("char X\nsnap warned\nchar space\nsnap asked\nchar y\nsnap answered\nchar esc\n"
                   "char X\nsnap again\n"),
              0)
        << output();
    EXPECT_TRUE(frame_contains(frame("warned").data(), "Beware!  From explore mode there will be")) << frame_rows("warned");
    EXPECT_TRUE(frame_contains(frame("asked").data(), "Do you want to enter explore mode?")) << frame_rows("asked");
    EXPECT_TRUE(frame_contains(frame("answered").data(), "You are now in non-scoring explore mode")) << frame_rows("answered");
    EXPECT_FALSE(frame_contains(frame("again").data(), "Beware!")) << "in explore mode X does nothing";
}

TEST_F(Commands, ExploreModeRefusedResumesTheGame) {
    ASSERT_EQ(play("char X\nchar space\nchar n\nsnap answered\nchar esc\n"), 0) << output();
    EXPECT_TRUE(frame_contains(frame("answered").data(), "Resuming normal game.")) << frame_rows("answered");
}

TEST_F(Commands, FightingAnEmptySquareAttacksThinAir) {
    ASSERT_EQ(play("char F\nchar h\nsnap fought\nchar esc\n"), 0) << output();
    EXPECT_TRUE(frame_contains(frame("fought").data(), "You attack thin air.")) << frame_rows("fought");
}

TEST_F(Commands, AValkyrieEatsTheFoodRationOfHerKit) {
    // A monster that comes near interrupts the meal: the game is played on
    // one calendar minute after another until one first level lets it end.
    for (int minute = 8; minute < 20; ++minute) {
        extra_environment = {"TROXDELVE_TIME=" + std::to_string(1773144000 + 60 * minute)};
        ASSERT_EQ(run("char y\nchar esc\n"
                      "char i\nsnap pack\nchar esc\nchar e\nsnap asked\nchar d\nsnap eating\n"
                      "char space\nsnap full\nchar space\nsnap done\nchar i\nsnap after\nchar esc\n"
                      "alt q\nchar y\nchar q\nchar x\n",
                      {"-uTester", "-pValkyrie"}),
                  0)
            << output();
        EXPECT_TRUE(frame_contains(frame("pack").data(), "d - an uncursed food ration")) << frame_rows("pack");
        EXPECT_TRUE(frame_contains(frame("asked").data(), "What do you want to eat? [d")) << frame_rows("asked");
        std::string meal = frame_rows("eating") + frame_rows("full") + frame_rows("done");
        if (meal.find("You stop eating") != std::string::npos) continue;
        EXPECT_NE(meal.find("You're having a hard time getting all of"), std::string::npos) << meal;
        EXPECT_NE(meal.find("You're finally finished."), std::string::npos) << meal;
        EXPECT_FALSE(frame_contains(frame("after").data(), "food ration")) << frame_rows("after");
        return;
    }
    FAIL() << "every meal was interrupted";
}

// A counted command runs its whole count when nothing gives a reason to stop,
// whatever key waits behind it: a Tourist alone on a first level where the
// searches find nothing and no monster comes into view.
TEST_F(Commands, ACountRunsToItsEndWithTheNextKeyWaiting) {
    struct counted_case {
        const char *keys;
        int saved_turn;
    };
    const counted_case cases[] = {
        {"char 2\nchar 0\nchar s\n", 21},
        {"char 4\nchar 0\nchar s\n", 41},
        {"char 2\nchar 0\nchar .\n", 21},
        {"char 4\nchar l\n", 5},
    };
    for (const counted_case &c : cases) {
        // Each case a new game: the last one's save and journal go.
        for (const auto &entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename() != "mddat") std::filesystem::remove_all(entry.path());
        std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:none\n";
        extra_environment = {"TROXDELVE_TIME=1700300240", "TROXDELVE_JOURNAL=" + (dir / "journal.txt").string()};
        // The save's keys follow the count at once, so that one is always waiting.
        ASSERT_EQ(run(std::string("char esc\n") + c.keys + "char S\nchar y\n", {"-utester-tou-hum-fem-neu"}), 0)
            << output();
        std::ifstream in(dir / "journal.txt");
        std::string journal(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(journal.find("save turn=" + std::to_string(c.saved_turn) + " "), std::string::npos)
            << c.keys << journal;
        EXPECT_EQ(journal.find("You stop"), std::string::npos) << c.keys << journal;
    }
}

// A window drawn after an answered question holds the top rows alone: no
// scrap of the question stays at their left beside it.
TEST_F(Commands, AnAnsweredQuestionLeavesNothingBesideTheNextWindow) {
    struct window_case {
        const char *keys;    // from the greeting dismissed to the window shown
        const char *window;  // the window's first line
        bool debug;          // played in debug mode (for its wishes)
    };
    const window_case cases[] = {
        // Applying an empty sack: the action menu follows the apply question.
        {"char ^W\ntext sack\nchar enter\nchar esc\nchar a\nchar o\n", "Your bag is empty. Do what?", true},
        // An extended command typed whole, then its menu; in debug mode a
        // question whether to advance without practice comes between.
        {"char #\ntext enhance\nchar enter\n", "Current skills:", false},
        {"char #\ntext enhance\nchar enter\nchar n\n", "Current skills:", true},
        // After quitting, the list of one genocided species follows its question.
        {"char ^W\ntext uncursed scroll of genocide\nchar enter\nchar esc\nchar r\nchar o\nchar space\n"
         "char space\ntext newt\nchar enter\nchar esc\nalt q\nchar y\nchar n\nchar n\nchar n\nchar y\n",
         "Genocided species:", true},
    };
    for (const window_case &c : cases) {
        for (const auto &entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename() != "mddat") std::filesystem::remove_all(entry.path());
        std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:none\n";
        extra_environment = {"TROXDELVE_TIME=1700300240"};
        run(std::string("char esc\n") + c.keys + "snap window\nchar esc\nchar esc\nchar esc\nchar esc\n",
            c.debug ? std::vector<std::string>{"-uquorin-tou-hum-fem-neu", "-D"}
                    : std::vector<std::string>{"-uquorin-tou-hum-fem-neu"});
        std::vector<std::string> rows = frame_text(frame("window").data());
        ASSERT_GE(rows.size(), 2u);
        size_t at = rows[0].find(c.window);
        ASSERT_NE(at, std::string::npos) << frame_rows("window");
        // Left of the window both message rows are blank.
        EXPECT_EQ(rows[0].find_first_not_of(' '), at) << frame_rows("window");
        EXPECT_EQ(rows[1].substr(0, at).find_first_not_of(' '), std::string::npos) << frame_rows("window");
    }
}

TEST_F(Commands, UnknownKeysAreNamed) {
    ASSERT_EQ(play("char ^A\nsnap nothing\nchar esc\nchar !\nsnap bang\nchar esc\n"), 0) << output();
    EXPECT_TRUE(frame_contains(frame("nothing").data(), "Unknown command '^A'.")) << frame_rows("nothing");
    EXPECT_TRUE(frame_contains(frame("bang").data(), "Unknown command '!'.")) << frame_rows("bang");
}

}  // namespace
