// The real executable, started headless with a key script and no character
// on its command line: a person types a name, chooses a character through
// the selection screens and reaches the game; an empty name is asked again;
// quitting a selection screen ends the program cleanly.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"

namespace fs = std::filesystem;

namespace {

// Drives the program from its first prompt through character selection with scripted keys, then
// judges it by the exit status and by named screen pictures read back as text. Each test passes a
// script to run, in which a snap line stores a frame under a name; afterwards frame turns that
// picture into rows, shows searches them and dump prints them when a check fails. A frame can
// therefore be read only after a run whose script reached its snap.
class TextInterface : public game_run_fixture {
protected:
    // Hides the fixture's run so that a script alone starts the program without arguments. The
    // qualified call is needed: a plain run here would call itself without end.
    int run(const std::string &script, const std::vector<std::string> &args = {}) {
        return game_run_fixture::run(script, args);
    }
    std::vector<std::string> frame(const char *name) { return frame_text(frame_pixels(name).data()); }
    // Looks within single rows, so a text that wraps onto the next row is not found.
    static bool shows(const std::vector<std::string> &rows, const std::string &text) {
        for (const std::string &row : rows)
            if (row.find(text) != std::string::npos) return true;
        return false;
    }
    // Empty rows are dropped, so a row's place in this output is not its index in the vector.
    static std::string dump(const std::vector<std::string> &rows) {
        std::string text;
        for (const std::string &row : rows)
            if (!row.empty()) text += "|" + row + "\n";
        return text;
    }
};

TEST_F(TextInterface, ANameAndThreeMenusStartANewGame) {
    // The n declines the offered pick and opens the menus; w, e and f then choose Wizard, elven
    // and female, with a snap before each key to catch the menu it answers.
    int status = run("snap name\n"
                     "text Kel\n"
                     "char enter\n"
                     "snap question\n"
                     "char n\n"
                     "snap roles\n"
                     "char w\n"
                     "snap races\n"
                     "char e\n"
                     "snap genders\n"
                     "char f\n"
                     "snap welcome\n"
                     "char space\n"
                     "snap playing\n"
                     "alt q\n"
                     "char y\n"
                     "char q\n"
                     "char x\n");
    EXPECT_EQ(status, 0) << output();

    std::vector<std::string> name = frame("name");
    EXPECT_TRUE(shows(name, "Your Name?")) << dump(name);
    std::vector<std::string> question = frame("question");
    EXPECT_TRUE(shows(question, "Your Name? Kel")) << dump(question);
    EXPECT_TRUE(shows(question, "Shall I pick a character")) << dump(question);
    std::vector<std::string> roles = frame("roles");
    EXPECT_TRUE(shows(roles, "Pick a role for your character")) << dump(roles);
    EXPECT_TRUE(shows(roles, "w - Wizard"));
    EXPECT_TRUE(shows(roles, "* - Random"));
    EXPECT_TRUE(shows(roles, "q - Quit"));
    EXPECT_TRUE(shows(frame("races"), "Pick the race of your Wizard"));
    EXPECT_TRUE(shows(frame("genders"), "Pick the gender of your elven Wizard"));

    std::vector<std::string> welcome = frame("welcome");
    // These compare whole rows, so they depend on where the greeting wraps: another name or role
    // of a different length can move the breaks. The last word, "Wizard.", appears only after the
    // space that answers --more--.
    EXPECT_EQ(welcome[0], "Hello Kel, welcome to Murkdelve!  You") << dump(welcome);
    EXPECT_EQ(welcome[1], "are a chaotic female elven--more--");
    std::vector<std::string> playing = frame("playing");
    EXPECT_EQ(playing[0], "Wizard.") << dump(playing);
    EXPECT_TRUE(shows(frame("last"), "Press any key to exit"));
}

TEST_F(TextInterface, AnEmptyNameIsAskedForAgain) {
    // The first enter comes with nothing typed; after Bo is accepted, q leaves at the question, so
    // no game is started.
    int status = run("char enter\n"
                     "snap hint\n"
                     "text Bo\n"
                     "char enter\n"
                     "snap named\n"
                     "char q\n"
                     "char x\n");
    EXPECT_EQ(status, 0) << output();
    std::vector<std::string> hint = frame("hint");
    EXPECT_TRUE(shows(hint, "Enter a name for your character...")) << dump(hint);
    std::vector<std::string> named = frame("named");
    EXPECT_TRUE(shows(named, "Your Name? Bo")) << dump(named);
}

TEST_F(TextInterface, QuittingTheSelectionEndsTheProgramAndLeavesNoFiles) {
    // The name comes from -uQuinn, so the first key of every script already answers the question.
    const char *scripts[] = {
        "char q\nsnap after\nchar x\n",                  // at the question
        "char n\nchar q\nsnap after\nchar x\n",          // "Quit" in the role menu
        "char n\nchar esc\nsnap after\nchar x\n",        // ESC leaves the menu without a pick
        "char n\nchar w\nchar q\nsnap after\nchar x\n",  // "Quit" in the race menu
    };
    for (const char *script : scripts) {
        SCOPED_TRACE(script);
        EXPECT_EQ(run(script, {"-uQuinn"}), 0) << output();
        std::vector<std::string> after = frame("after");
        EXPECT_TRUE(shows(after, "Press any key to exit")) << dump(after);
        EXPECT_FALSE(fs::exists(player_file("Quinn", ".0"))) << "the level files are deleted";
        // All scripts snap under the same name; a picture left from the previous pass could
        // otherwise stand in for one that this pass never made.
        fs::remove(dir / "after.png");
    }
}

}  // namespace
