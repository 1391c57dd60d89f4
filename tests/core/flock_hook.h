#pragma once
// Every flock call of the core test program passes through one function of
// the tests (lock_files_test.cpp), so that a test can act in the moment
// between a file's open and its lock: there another game may let go of the
// file and remove it, which no test could time otherwise.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// Runs once, before the next flock call reaches the system; cleared first.
extern std::function<void(int fd, int operation)> before_next_flock;
// Every call that asked for an exclusive lock, in order: the descriptor.
extern std::function<void(int fd)> on_exclusive_flock;

// Another process makes a new file at path and holds it until this one is
// destroyed; the constructor returns once it holds it.
struct newcomer {
    pid_t pid = -1;
    int release[2] = {-1, -1};
    explicit newcomer(const std::string &path) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        pid = fork();
        if (pid == 0) {
            int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
            flock(fd, LOCK_EX);
            char c = 'h';
            (void)!write(ready[1], &c, 1);
            (void)!read(release[0], &c, 1);
            _exit(0);
        }
        char c;
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
        close(ready[1]);
    }
    ~newcomer() {
        char c = 'g';
        (void)!write(release[1], &c, 1);
        if (pid > 0) waitpid(pid, nullptr, 0);
        close(release[0]);
        close(release[1]);
    }
};
