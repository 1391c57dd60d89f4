// Lock files: retries and their messages, a lock held by another process, a
// stale lock left by a crash, and nesting.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_areas.h"
#include "core/flags.h"
#include "core/lock_files.h"
#include "frontend/window_port.h"
#include "tests/core/flock_hook.h"

namespace fs = std::filesystem;

// A one-shot hook: the flock below empties it before calling it, so it sees the next lock call and
// no later one.
std::function<void(int, int)> before_next_flock;
// Stays set until replaced, and runs before the system call, so the file is not yet locked by that
// call when the hook sees it.
std::function<void(int)> on_exclusive_flock;

// Stands in for the C library's flock in this program (the game's calls
// bind to it), and passes every call on to the system.
extern "C" int flock(int fd, int operation) noexcept {
    if (before_next_flock) {
        // The hook is moved out and cleared before it runs, so a flock made from inside the hook
        // goes straight on instead of starting it again. A moved-from std::function has an
        // unspecified state, hence the explicit nullptr.
        std::function<void(int, int)> hook = std::move(before_next_flock);
        before_next_flock = nullptr;
        hook(fd, operation);
    }
    // A bit test, so LOCK_EX | LOCK_NB counts as exclusive too.
    if ((operation & LOCK_EX) && on_exclusive_flock) on_exclusive_flock(fd);
    // The raw system call is needed because flock by name would come back to this function. It
    // still gives -1 and sets errno on failure, as callers of flock expect.
    return static_cast<int>(syscall(SYS_flock, fd, operation));
}

namespace {

// Both outputs append here, so the order of messages survives whichever way they are printed.
std::vector<std::string> lines;
void to_raw(const char *text) { lines.push_back(text); }
void to_window(int, int, const char *text) { lines.push_back(text); }

class Locks : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("troxdelve_locks_" + std::to_string(getpid()));
        // Process ids are reused, so a directory left by an earlier run may bear this name; an old
        // lock file in it would upset the tests.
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
        clear_area_prefix(lock_area);
        clear_area_prefix(score_area);
        iflags.windows_ready = false;
        active_port = window_port{};
        fs::remove_all(dir);
    }
    fs::path dir;
};

// Nobody holds the lock here, yet a count of 1 fails without a waiting line, while a count of 2 is
// enough to take it.
TEST_F(Locks, OneAttemptGivesUpAtOnce) {
    EXPECT_FALSE(lock_named_file("record", score_area, 1));
    EXPECT_EQ(lines, std::vector<std::string>{"I give up.  Sorry."});
    EXPECT_TRUE(lock_named_file("record", score_area, 2)) << "the failure released the nesting";
    unlock_named_file("record");
}

// The holder is a real second process. One pipe tells the parent that the lock is held, the other
// tells the child to finish, so no step depends on timing.
TEST_F(Locks, AHeldLockMakesOthersWaitThenGiveUp) {
    std::string path = (dir / "record_lock").string();
    int to_parent[2], to_child[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_child), 0);
    pid_t child = fork();
    // The child leaves by _exit, which skips the exit handlers and the buffered output it
    // inherited from the test program. The system drops its lock as the process ends.
    if (child == 0) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
        flock(fd, LOCK_EX);
        char c = 'h';
        (void)!write(to_parent[1], &c, 1);
        (void)!read(to_child[0], &c, 1);
        _exit(0);
    }
    char c;
    // Blocks until the child has its lock; otherwise the parent could get there first and succeed.
    ASSERT_EQ(read(to_parent[0], &c, 1), 1);
    EXPECT_FALSE(lock_named_file("record", score_area, 4));
    std::string guarded = (dir / "record").string();
    // A count of 4 gives three waiting lines, counting down 3, 2, 1, and then the refusal in place
    // of a fourth.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Waiting for access to " + guarded + ".  (3 retries left).",
                         "Waiting for access to " + guarded + ".  (2 retries left).",
                         "Waiting for access to " + guarded + ".  (1 retries left).",
                         "I give up.  Sorry.",
                     }));
    (void)!write(to_child[1], &c, 1);
    // Once the child has been waited for, its descriptor is closed and its lock gone, so the next
    // attempt cannot race with it.
    waitpid(child, nullptr, 0);
    lines.clear();
    EXPECT_TRUE(lock_named_file("record", score_area, 4)) << "free again once the holder is gone";
    EXPECT_TRUE(lines.empty());
    unlock_named_file("record");
    // The child left its file behind; the unlock removes it along with the lock.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Locks, AStaleLockFileDoesNotBlock) {
    // The file exists but no process has it locked. Mere existence must not count as being held,
    // so the first attempt succeeds without a waiting line.
    std::ofstream(dir / "MDPERM_lock") << "left by a crash";
    EXPECT_TRUE(lock_named_file("MDPERM", lock_area, 10));
    EXPECT_TRUE(lines.empty());
    unlock_named_file("MDPERM");
    EXPECT_FALSE(fs::exists(dir / "MDPERM_lock"));
}

TEST_F(Locks, AFileLetGoAndRemovedAsItIsOpenedIsNoLock) {
    std::string path = (dir / "record_lock").string();
    std::ofstream(path) << "";
    // Between this open and its lock, the holder lets go of the file and
    // removes it, and a newcomer makes and holds a new one: the file opened
    // here can be locked, and yet the lock is the newcomer's.
    std::unique_ptr<newcomer> other;
    // Runs inside the next flock, after lock_named_file has opened the old file. The unlink leaves
    // that open descriptor on a file with no name, while the path now leads to the newcomer's
    // file.
    before_next_flock = [&](int, int) {
        unlink(path.c_str());
        other = std::make_unique<newcomer>(path);
    };
    EXPECT_FALSE(lock_named_file("record", score_area, 3));
    EXPECT_EQ(lines.back(), "I give up.  Sorry.");
    // Destroying the newcomer gives up its lock, so the same call with the same count can now
    // succeed.
    other.reset();
    EXPECT_TRUE(lock_named_file("record", score_area, 3)) << "the newcomer has let go";
    unlock_named_file("record");
}

TEST_F(Locks, ALockFileThatIsNoRegularFileIsRefusedAtOnce) {
    std::string path = (dir / "record_lock").string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // If the open did block, SIGALRM would end the program after 20 seconds; alarm(0) below
    // cancels it.
    alarm(20);  // a blocking open would hang the test program
    EXPECT_FALSE(lock_named_file("record", score_area, 10));
    alarm(0);
    // Ten attempts are allowed, but no waiting line appears: trying again would not change the
    // kind of file.
    EXPECT_EQ(lines, (std::vector<std::string>{path + " is not a regular file, so it cannot be a lock file.",
                                               "I give up.  Sorry."}));
}

// The inner lock is reported but still returns true, so both calls need their unlock. The outer
// lock file goes when the last one is undone.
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
