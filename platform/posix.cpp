// System services that both backends take from the operating system itself.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/platform.h"

// Wraps a few process services around one shared exit handler, which plat_exit calls before it
// shuts the platform down.
bool plat_executable_path(char *buffer, size_t size) {
    if (!buffer || size < 2) return false;
    ssize_t n = readlink("/proc/self/exe", buffer, size - 1);
    // readlink cuts a long path silently, so a full read counts as failure: size 16 accepts at
    // most 14 characters.
    if (n <= 0 || static_cast<size_t>(n) >= size - 1) return false;
    buffer[n] = '\0';
    return true;
}

uint32_t plat_process_id() { return static_cast<uint32_t>(getpid()); }

void plat_console_write(const char *text) {
    if (text) std::fputs(text, stdout);
    std::fflush(stdout);
}

namespace {
plat_exit_handler exit_handler = nullptr;
}

// Returns the previous handler so a caller can put it back; null clears it.
plat_exit_handler plat_set_exit_handler(plat_exit_handler handler) {
    plat_exit_handler was = exit_handler;
    exit_handler = handler;
    return was;
}

void plat_exit(int status) {
    if (exit_handler) exit_handler(status);
    std::fflush(stdout);
    std::fflush(stderr);
    plat_shutdown();
    std::exit(status);
}

// Skips the exit handler and plat_shutdown; abort may drop buffered output, hence the flushes.
void plat_abort() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::abort();
}
