// Lock files: retries and their messages, a lock held by another process, a
// stale lock left by a crash, and nesting.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_areas.h"
#include "core/flags.h"
#include "core/lock_files.h"
#include "frontend/window_port.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines;
void to_raw(const char *text) { lines.push_back(text); }
void to_window(int, int, const char *text) { lines.push_back(text); }

class Locks : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("troxdelve_locks_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        set_area_prefix((dir.string() + "/").c_str(), lock_area);
        set_area_prefix((dir.string() + "/").c_str(), score_area);
        lines.clear();
        active_port = window_port{};
        active_port.raw_text = to_raw;
        active_port.write_text = to_window;
        iflags.windows_ready = true;
    }
    void TearDown() override {
        set_area_prefix("", lock_area);
        set_area_prefix("", score_area);
        iflags.windows_ready = false;
        active_port = window_port{};
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(Locks, OneAttemptGivesUpAtOnce) {
    EXPECT_FALSE(lock_named_file("record", score_area, 1));
    EXPECT_EQ(lines, std::vector<std::string>{"I give up.  Sorry."});
    EXPECT_TRUE(lock_named_file("record", score_area, 2)) << "the failure released the nesting";
    unlock_named_file("record");
}

TEST_F(Locks, AHeldLockMakesOthersWaitThenGiveUp) {
    std::string path = (dir / "record_lock").string();
    int to_parent[2], to_child[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_child), 0);
    pid_t child = fork();
    if (child == 0) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
        flock(fd, LOCK_EX);
        char c = 'h';
        (void)!write(to_parent[1], &c, 1);
        (void)!read(to_child[0], &c, 1);
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(to_parent[0], &c, 1), 1);
    EXPECT_FALSE(lock_named_file("record", score_area, 4));
    std::string guarded = (dir / "record").string();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Waiting for access to " + guarded + ".  (3 retries left).",
                         "Waiting for access to " + guarded + ".  (2 retries left).",
                         "Waiting for access to " + guarded + ".  (1 retries left).",
                         "I give up.  Sorry.",
                     }));
    (void)!write(to_child[1], &c, 1);
    waitpid(child, nullptr, 0);
    lines.clear();
    EXPECT_TRUE(lock_named_file("record", score_area, 4)) << "free again once the holder is gone";
    EXPECT_TRUE(lines.empty());
    unlock_named_file("record");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Locks, AStaleLockFileDoesNotBlock) {
    std::ofstream(dir / "MDPERM_lock") << "left by a crash";
    EXPECT_TRUE(lock_named_file("MDPERM", lock_area, 10));
    EXPECT_TRUE(lines.empty());
    unlock_named_file("MDPERM");
    EXPECT_FALSE(fs::exists(dir / "MDPERM_lock"));
}

TEST_F(Locks, NestingIsReportedAndClaimed) {
    ASSERT_TRUE(lock_named_file("logfile", score_area, 10));
    EXPECT_TRUE(lock_named_file("record", score_area, 10));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "TRIED TO NEST LOCKS");
    unlock_named_file("record");
    EXPECT_TRUE(fs::exists(dir / "logfile_lock")) << "the inner unlock only lowers the count";
    unlock_named_file("logfile");
    EXPECT_FALSE(fs::exists(dir / "logfile_lock"));
}

}  // namespace
