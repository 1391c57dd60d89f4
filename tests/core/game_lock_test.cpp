// The game lock: level file 0 is held from the moment it is found or made,
// an ended game that left nothing to rebuild can be cleared away, and a
// file that is no regular file cannot hang the start.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_areas.h"
#include "core/game.h"
#include "core/game_lock.h"
#include "frontend/window_port.h"
#include "tests/core/flock_hook.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines;
std::string keys;
void to_raw(const char *text) {
    lines.push_back(text);
    std::fprintf(stderr, "%s\n", text);  // what a death test's parent reads
}
int next_key() {
    if (keys.empty()) return 13;
    int key = keys[0];
    keys.erase(0, 1);
    return key;
}

std::string read_all(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether another process could hold the file now.
bool free_for_others(const fs::path &p) {
    pid_t child = fork();
    if (child == 0) {
        int fd = open(p.c_str(), O_RDONLY);
        _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 7);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WEXITSTATUS(status) == 0;
}

class GameLock : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("troxdelve_game_lock_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (int area : {level_area, lock_area, bones_area, save_area}) set_area_prefix(dir.c_str(), area);
        std::snprintf(lock_name, sizeof lock_name, "%s", "me-Tester");
        level_zero = dir / "me-Tester.0";
        lines.clear();
        keys.clear();
        active_port = window_port{};
        active_port.raw_text = to_raw;
        active_port.read_key = next_key;
        windows_up = false;
        game_pid = 0;
    }
    void TearDown() override {
        on_exclusive_flock = nullptr;
        close_exclusive_level_file();
        for (int area : {level_area, lock_area, bones_area, save_area}) clear_area_prefix(area);
        active_port = window_port{};
        fs::remove_all(dir);
    }
    fs::path dir, level_zero;
};

TEST_F(GameLock, LevelFileZeroIsHeldWithoutAGapFromItsMaking) {
    int holds = 0;
    on_exclusive_flock = [&](int fd) { holds += descriptor_names_path(fd, level_zero.c_str()); };
    acquire_game_lock();
    EXPECT_FALSE(fs::exists(dir / "MDPERM_lock")) << "the permission lock is let go";
    EXPECT_EQ(read_all(level_zero), std::string(4, '\0'));
    EXPECT_FALSE(free_for_others(level_zero)) << "held before the permission lock was let go";

    // The start then writes the process id through the level-file layer,
    // and level file 0 is read and closed as the game goes on.
    char error[600];
    int fd = level_file_create(0, error, sizeof error);
    ASSERT_GE(fd, 0) << error;
    ASSERT_EQ(write(fd, "PID!", 4), 4);
    level_file_close(fd);
    fd = level_file_open(0, error, sizeof error);
    char bytes[4];
    EXPECT_EQ(read(fd, bytes, 4), 4);
    level_file_close(fd);
    EXPECT_EQ(read_all(level_zero), "PID!");
    EXPECT_FALSE(free_for_others(level_zero));
    EXPECT_EQ(holds, 1) << "one hold, never let go and taken again";
}

TEST_F(GameLock, AnEndedGameWithNothingToRebuildIsClearedOnRequest) {
    // What a game killed before its first checkpoint leaves behind.
    std::ofstream(level_zero, std::ios::binary) << std::string("\x39\x30\0\0", 4);
    std::ofstream(dir / "me-Tester.2", std::ios::binary) << "LEVEL2";
    keys = "y\r";
    acquire_game_lock();
    EXPECT_EQ(lines, (std::vector<std::string>{"A game under your name ended before it",
                                               "could be saved. Nothing can be rebuilt", "from its file:",
                                               level_zero.string()}));
    EXPECT_FALSE(fs::exists(dir / "me-Tester.2")) << "the ended game's levels go with it";
    EXPECT_EQ(read_all(level_zero), std::string(4, '\0')) << "the new game's lock";
    EXPECT_FALSE(free_for_others(level_zero));
}

TEST_F(GameLock, WhatAKilledWriteLeftUnderATemporaryNameGoesAtTheNextStart) {
    // What a kill between a write and its rename leaves: the bones file,
    // level files (level file 0's own too) and the save under their
    // temporary names.
    const char *const left[] = {"me-Tester.bn", "me-Tester.0.new", "me-Tester.3.new", "me-Tester.255.new",
                                "me-Tester.Murkdelve-saved-game.new"};
    // Whole files, the temporaries of another player's game, which may be
    // running, and names near this player's temporaries that no write of
    // the game makes.
    const char *const kept[] = {"bonD0.3",         "me-Tester.Murkdelve-saved-game",
                                "you-Other.bn",    "you-Other.3.new",
                                "you-Other.Murkdelve-saved-game.new", "me-Tester.256.new",
                                "me-Tester.03.new", "me-Tester.3.new.old",
                                "me-Tester.3.NEW", "xme-Tester.3.new"};
    for (const char *name : left) std::ofstream(dir / name) << "PART";
    for (const char *name : kept) std::ofstream(dir / name) << "WHOLE";
    acquire_game_lock();
    for (const char *name : left) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const char *name : kept) EXPECT_EQ(read_all(dir / name), "WHOLE") << name;
    EXPECT_EQ(read_all(level_zero), std::string(4, '\0')) << "the new game's lock";
}

TEST_F(GameLock, RefusingToClearKeepsTheFiles) {
    std::ofstream(level_zero, std::ios::binary) << "";  // a full disk left it empty
    keys = "n\r";
    EXPECT_EXIT(acquire_game_lock(), ::testing::ExitedWithCode(1), "Cannot start a new game.");
    EXPECT_TRUE(fs::exists(level_zero));
    EXPECT_FALSE(fs::exists(dir / "MDPERM_lock"));
}

TEST_F(GameLock, AFailedRecoveryNamesTheFilesKept) {
    std::string header(4 + 4 + 72 + 16, '\0');
    header[4] = 3;  // a checkpoint on level 3, whose file is missing
    std::ofstream(level_zero, std::ios::binary) << header << "STATE";
    keys = "y\r";
    EXPECT_EXIT(acquire_game_lock(), ::testing::ExitedWithCode(1),
                "are, beside its file:\n" + level_zero.string() + "\n(.|\n)*Couldn't recover old game.");
    EXPECT_EQ(read_all(level_zero), header + "STATE");
}

TEST_F(GameLock, ALockThatCannotBeWrittenIsNotLeftBehind) {
    // As on a full disk: files can be made, but nothing written into them
    // (the death test's own record of what was said cannot be written either).
    EXPECT_EXIT(
        {
            signal(SIGXFSZ, SIG_IGN);
            rlimit none{};
            setrlimit(RLIMIT_FSIZE, &none);
            acquire_game_lock();
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(fs::exists(level_zero)) << "an empty lock would only be in the next start's way";
    EXPECT_FALSE(fs::exists(dir / "MDPERM_lock"));
}

TEST_F(GameLock, ALevelFileZeroThatIsNoRegularFileEndsTheStartAtOnce) {
    ASSERT_EQ(mkfifo(level_zero.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            alarm(20);  // an open that waits for a writer would hang here
            acquire_game_lock();
        },
        ::testing::ExitedWithCode(1), "is in the way of the game's lock: it is not a regular file");
    EXPECT_FALSE(fs::exists(dir / "MDPERM_lock")) << "the permission lock was let go first";
}

}  // namespace
