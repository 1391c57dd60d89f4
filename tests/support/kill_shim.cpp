// Preloaded into the game by the tests (never part of the game): every
// unlink, rename and ftruncate the game makes is a step, numbered from 1 and
// written to TROX_KILL_STEP_LOG when set; with TROX_KILL_AT_STEP=N the game
// kills itself with SIGKILL just before step N reaches the system, so a test
// can place a kill between any two of the calls that change the game's files.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long steps = 0;

void step(const char *call, const char *first, const char *second) {
    ++steps;
    if (const char *log = std::getenv("TROX_KILL_STEP_LOG"); log && *log) {
        char line[2200];
        int n = std::snprintf(line, sizeof line, "%ld %s %s %s\n", steps, call, first ? first : "",
                              second ? second : "");
        if (n > static_cast<int>(sizeof line) - 1) n = static_cast<int>(sizeof line) - 1;
        int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0 && n > 0) {
            (void)!write(fd, line, static_cast<size_t>(n));
            close(fd);
        }
    }
    if (const char *at = std::getenv("TROX_KILL_AT_STEP"); at && std::atol(at) == steps) kill(getpid(), SIGKILL);
}

template <class F>
F next_definition(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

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
    char descriptor[16];
    std::snprintf(descriptor, sizeof descriptor, "%d", fd);
    step("ftruncate", descriptor, nullptr);
    return real(fd, length);
}
