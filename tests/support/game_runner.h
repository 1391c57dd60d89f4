#pragma once
// Runs the real executable headless with a key script, in a folder of the
// test's own that is also its game directory, and reads back its frames,
// output and files. The calendar is fixed, so whole games are deterministic.
// Needs TROX_GAME_EXECUTABLE, the path of the built game.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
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

class game_run_fixture : public ::testing::Test {
protected:
    std::filesystem::path dir;
    // More environment settings (NAME=value) for the runs to come; they
    // override the fixture's own.
    std::vector<std::string> extra_environment;

    void SetUp() override {
        // The temporary folder is the test's own; the game takes a folder
        // named in its environment only up to 128 bytes, so the name is short.
        dir = std::filesystem::temp_directory_path() / "game";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The game cannot start without its data archive (the dungeon
        // description lives there); the news in it is turned off so that
        // scripts meet the greeting first. A test may write its own options.
        std::filesystem::copy_file(std::filesystem::path(TROX_GAME_EXECUTABLE).parent_path() / "mddat",
                                   dir / "mddat");
        std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy\n";
    }
    void TearDown() override {
        if (followed > 0) {  // a followed game the test left running
            kill(followed, SIGKILL);
            finish(followed);
            followed = 0;
        }
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }

    // Starts the game with the script and the arguments; output goes to output.txt.
    pid_t start(const std::string &script, const std::vector<std::string> &args) {
        std::filesystem::path script_path = dir / "keys.txt";
        std::ofstream(script_path) << script;
        // The test's own settings come first, so that they win over the
        // defaults below (a variable's first setting is the one read).
        std::vector<std::string> env_text = extra_environment;
        env_text.insert(env_text.end(), {
            "TROXDELVE_HEADLESS=1",
            "TROXDELVE_SCRIPT=" + script_path.string(),
            "TROXDELVE_OUT=" + dir.string(),
            "TROXDELVE_TRACE=" + (dir / "trace.txt").string(),
            "TROXDELVE_LAST_FRAME=" + (dir / "last.png").string(),
            "MURKDELVEDIR=" + dir.string(),
            "TROXDELVE_TIME=1773144000",  // a plain Tuesday: no moon or Friday messages
            "TZ=UTC",
        });
        if (following) env_text.push_back("TROXDELVE_SCRIPT_FOLLOW=" + (dir / "keys.read").string());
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
        std::filesystem::path cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir);  // sound files are looked up from the current folder
        pid_t pid = 0;
        int rc = posix_spawn(&pid, TROX_GAME_EXECUTABLE, &actions, nullptr, argv.data(), envp.data());
        std::filesystem::current_path(cwd);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0) << "cannot start " << TROX_GAME_EXECUTABLE;
        return pid;
    }

    // Waits for the game's end: its exit code, or -1 when it did not exit normally.
    int finish(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int run(const std::string &script, const std::vector<std::string> &args) { return finish(start(script, args)); }

    // A game that plays on with the keys the test sends while it runs: the
    // headless backend follows its script file, which send() appends to.
    // Its process while it runs, and its exit code once it ended.
    pid_t followed = 0;
    int followed_status = -1;

    void follow(const std::string &script, const std::vector<std::string> &args) {
        following = true;
        followed = start(script, args);
        following = false;
        script_sent = static_cast<long>(script.size());
    }

    // Appends the keys (whole lines) to the followed game's script and waits
    // until the game has dealt with them and waits for more. False when the
    // game ended first (or had ended before).
    bool send(const std::string &keys) {
        if (followed <= 0) return false;
        std::string text = keys.empty() || keys.back() == '\n' ? keys : keys + "\n";
        {
            std::ofstream script(dir / "keys.txt", std::ios::app | std::ios::binary);
            script << text;
        }
        script_sent += static_cast<long>(text.size());
        for (;;) {
            std::ifstream report(dir / "keys.read");
            long dealt_with = -1;
            if (report >> dealt_with && dealt_with == script_sent) return true;
            int status = 0;
            if (waitpid(followed, &status, WNOHANG) == followed) {
                followed = 0;
                followed_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return false;
            }
            usleep(200);
        }
    }

    // Sends the last keys of the followed game, which should end it: its exit
    // code, or -1 when it waits for more keys after them (it is then ended).
    int end_followed(const std::string &keys) {
        if (send(keys)) {
            kill(followed, SIGKILL);
            finish(followed);
            followed = 0;
            followed_status = -1;
        }
        return followed_status;
    }

private:
    bool following = false;
    long script_sent = 0;

protected:
    // The pixels of NAME.png, which a script's snap wrote (black when missing).
    std::vector<uint32_t> frame_pixels(const char *name) {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        std::string error;
        EXPECT_TRUE(read_png_file((dir / (std::string(name) + ".png")).c_str(), &pixels, &w, &h, &error))
            << name << ": " << error;
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 432);
        if (pixels.size() != 640u * 432u) pixels.assign(640 * 432, 0);
        return pixels;
    }

    // The text rows of NAME.png, one line each, for a failure's message.
    std::string frame_rows(const char *name) {
        std::vector<uint32_t> pixels = frame_pixels(name);
        std::string all;
        for (const std::string &row : frame_text(pixels.data())) all += row + "\n";
        return all;
    }

    std::string output() {
        std::ifstream in(dir / "output.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The game's file for the player: "<user>-<player><suffix>".
    std::filesystem::path player_file(const char *player, const char *suffix) {
        char base[lock_name_limit + 1];
        make_lock_name(login_user_name(nullptr), player, base, sizeof base);
        return dir / (std::string(base) + suffix);
    }

#ifdef TROX_GOLDEN_DIR
    // Compares the snapped frame NAME.png with tests/golden/GOLDEN; with
    // TROXDELVE_UPDATE_GOLDEN set the golden copy is rewritten first. A
    // difference leaves the actual frame beside the test program.
    void expect_golden_frame(const char *name, const char *golden_name) {
        std::filesystem::path actual = dir / (std::string(name) + ".png");
        std::filesystem::path golden = std::filesystem::path(TROX_GOLDEN_DIR) / golden_name;
        if (std::getenv("TROXDELVE_UPDATE_GOLDEN"))
            std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
        std::vector<uint32_t> want;
        int w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(read_png_file(golden.c_str(), &want, &w, &h, &error)) << error;
        if (want != frame_pixels(name)) {
            std::filesystem::path kept =
                std::filesystem::current_path() / (std::filesystem::path(golden_name).stem().string() + ".actual.png");
            std::filesystem::copy_file(actual, kept, std::filesystem::copy_options::overwrite_existing);
            ADD_FAILURE() << "the frame differs from " << golden << "; the actual frame is " << kept;
        }
    }
#endif
};
