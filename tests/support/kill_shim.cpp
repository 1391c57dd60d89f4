// Preloaded into the game by the tests (never part of the game): every
// change the game makes to its files is a step, numbered from 1 and written
// to TROX_KILL_STEP_LOG when set: an open for writing, and a write, an
// fsync and a close of a descriptor so opened; an unlink of a name that
// holds something, a rename (an exchange of two names included) and an
// ftruncate. With TROX_KILL_AT_STEP=N the
// game kills itself with SIGKILL just before step N reaches the system, so
// a test can place a kill between any two changes of the game's files. The
// journal, the trace and the frames the test runner reads are not the
// game's files and make no steps.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

long steps = 0;
constexpr int tracked_limit = 4096;
bool tracked[tracked_limit];  // descriptors opened for writing a game file

// The log is written by system calls, not through the calls counted here.
void log_line(const char *log, const char *line, size_t n) {
    long fd = syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    (void)!syscall(SYS_write, fd, line, n);
    syscall(SYS_close, fd);
}

void step(const char *call, const char *first, const char *second) {
    ++steps;
    if (const char *log = std::getenv("TROX_KILL_STEP_LOG"); log && *log) {
        char line[2200];
        int n = std::snprintf(line, sizeof line, "%ld %s %s %s\n", steps, call, first ? first : "",
                              second ? second : "");
        if (n > static_cast<int>(sizeof line) - 1) n = static_cast<int>(sizeof line) - 1;
        if (n > 0) log_line(log, line, static_cast<size_t>(n));
    }
    if (const char *at = std::getenv("TROX_KILL_AT_STEP"); at && std::atol(at) == steps) kill(getpid(), SIGKILL);
}

void descriptor_step(const char *call, int fd) {
    char descriptor[16];
    std::snprintf(descriptor, sizeof descriptor, "%d", fd);
    step(call, descriptor, nullptr);
}

bool is_tracked(int fd) { return fd >= 0 && fd < tracked_limit && tracked[fd]; }

// Whether path is one of the files the test runner reads the game by.
bool runner_file(const char *path) {
    for (const char *name : {"TROXDELVE_JOURNAL", "TROXDELVE_TRACE", "TROXDELVE_LAST_FRAME", "TROX_KILL_STEP_LOG"})
        if (const char *v = std::getenv(name); v && *v && std::strcmp(v, path) == 0) return true;
    size_t n = std::strlen(path);
    return n >= 4 && std::strcmp(path + n - 4, ".png") == 0;
}

bool writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)); }

template <class F>
F next_definition(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

int counted_open(const char *name, int dirfd, const char *path, int flags, mode_t mode) {
    bool counted = writes(flags) && !runner_file(path);
    if (counted) step(name, path, nullptr);
    int fd;
    if (dirfd == AT_FDCWD) {
        static auto real = next_definition<int (*)(const char *, int, ...)>("open");
        fd = real(path, flags, mode);
    } else {
        static auto real = next_definition<int (*)(int, const char *, int, ...)>("openat");
        fd = real(dirfd, path, flags, mode);
    }
    if (fd >= 0 && fd < tracked_limit) tracked[fd] = counted;
    return fd;
}

mode_t mode_argument(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" int open(const char *path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = mode_argument(flags, args);
    va_end(args);
    return counted_open("open", AT_FDCWD, path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = mode_argument(flags, args);
    va_end(args);
    return counted_open("open", AT_FDCWD, path, flags, mode);
}

extern "C" int openat(int dirfd, const char *path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = mode_argument(flags, args);
    va_end(args);
    return counted_open("open", dirfd, path, flags, mode);
}

extern "C" ssize_t write(int fd, const void *bytes, size_t n) {
    static auto real = next_definition<ssize_t (*)(int, const void *, size_t)>("write");
    if (is_tracked(fd)) descriptor_step("write", fd);
    return real(fd, bytes, n);
}

extern "C" int fsync(int fd) {
    static auto real = next_definition<int (*)(int)>("fsync");
    if (is_tracked(fd)) descriptor_step("fsync", fd);
    return real(fd);
}

extern "C" int close(int fd) {
    static auto real = next_definition<int (*)(int)>("close");
    if (is_tracked(fd)) {
        descriptor_step("close", fd);
        tracked[fd] = false;
    }
    return real(fd);
}

extern "C" int unlink(const char *path) noexcept {
    static auto real = next_definition<int (*)(const char *)>("unlink");
    // An unlink of a name that holds nothing changes no file: no step.
    struct stat st;
    if (lstat(path, &st) == 0) step("unlink", path, nullptr);
    return real(path);
}

extern "C" int rename(const char *from, const char *to) noexcept {
    static auto real = next_definition<int (*)(const char *, const char *)>("rename");
    step("rename", from, to);
    return real(from, to);
}

extern "C" int ftruncate(int fd, off_t length) noexcept {
    static auto real = next_definition<int (*)(int, off_t)>("ftruncate");
    descriptor_step("ftruncate", fd);
    return real(fd, length);
}

extern "C" int renameat2(int from_dir, const char *from, int to_dir, const char *to, unsigned flags) noexcept {
    static auto real = next_definition<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    step("rename", from, to);
    return real(from_dir, from, to_dir, to, flags);
}
