// The real executable, started headless with a key script and no character
// on its command line: a person types a name, chooses a character through
// the selection screens and reaches the game; an empty name is asked again;
// quitting a selection screen ends the program cleanly.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_areas.h"
#include "frontend/system_glue.h"
#include "platform/headless/headless.h"
#include "tests/support/screen_text.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

class TextInterface : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("troxdelve_text_interface_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Runs the game in the test's folder (also its game directory) to its end.
    int run(const std::string &script, const std::vector<std::string> &args = {}) {
        fs::path script_path = dir / "keys.txt";
        std::ofstream(script_path) << script;
        std::vector<std::string> env_text = {
            "TROXDELVE_HEADLESS=1",
            "TROXDELVE_SCRIPT=" + script_path.string(),
            "TROXDELVE_OUT=" + dir.string(),
            "TROXDELVE_LAST_FRAME=" + (dir / "last.png").string(),
            "MURKDELVEDIR=" + dir.string(),
            "TROXDELVE_TIME=1773144000",  // a plain Tuesday: no moon or Friday messages
            "TZ=UTC",
        };
        for (char **e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("TROXDELVE_", 0) != 0 && v.rfind("MURKDELVE", 0) != 0 && v.rfind("DELVE", 0) != 0 &&
                v.rfind("TZ=", 0) != 0)
                env_text.push_back(v);
        }
        std::vector<char *> envp;
        for (std::string &v : env_text) envp.push_back(v.data());
        envp.push_back(nullptr);

        std::vector<std::string> arg_text = {TROX_GAME_EXECUTABLE};
        arg_text.insert(arg_text.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &a : arg_text) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string log = (dir / "output.txt").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        fs::path cwd = fs::current_path();
        fs::current_path(dir);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, TROX_GAME_EXECUTABLE, &actions, nullptr, argv.data(), envp.data());
        fs::current_path(cwd);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0) << "cannot start " << TROX_GAME_EXECUTABLE;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> frame(const char *name) {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        std::string error;
        EXPECT_TRUE(read_png_file((dir / (std::string(name) + ".png")).c_str(), &pixels, &w, &h, &error))
            << name << ": " << error;
        if (pixels.size() != 640u * 432u) pixels.assign(640 * 432, 0);
        return frame_text(pixels.data());
    }
    static bool shows(const std::vector<std::string> &rows, const std::string &text) {
        for (const std::string &row : rows)
            if (row.find(text) != std::string::npos) return true;
        return false;
    }
    static std::string dump(const std::vector<std::string> &rows) {
        std::string text;
        for (const std::string &row : rows)
            if (!row.empty()) text += "|" + row + "\n";
        return text;
    }
    std::string output() {
        std::ifstream in(dir / "output.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The game's file for the player: "<user>-<player><suffix>".
    fs::path player_file(const char *player, const char *suffix) {
        char text[300], encoded[300];
        std::snprintf(text, sizeof text, "%s-%s", login_user_name(nullptr), player);
        encode_file_name("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-.", '%', text, encoded,
                         sizeof encoded);
        return dir / (std::string(encoded) + suffix);
    }
};

TEST_F(TextInterface, ANameAndThreeMenusStartANewGame) {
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
    EXPECT_EQ(welcome[0], "Hello Kel, welcome to Murkdelve!  You") << dump(welcome);
    EXPECT_EQ(welcome[1], "are a chaotic female elven--more--");
    std::vector<std::string> playing = frame("playing");
    EXPECT_EQ(playing[0], "Wizard.") << dump(playing);
    EXPECT_TRUE(shows(frame("last"), "Press any key to exit"));
}

TEST_F(TextInterface, AnEmptyNameIsAskedForAgain) {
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
        fs::remove(dir / "after.png");
    }
}

}  // namespace
