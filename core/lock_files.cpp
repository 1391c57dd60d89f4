// Lock files held open with an exclusive lock, so that another game's
// attempt fails until the holder lets go; a lock file left behind by a game
// that crashed is not held by anyone and does not block.

#include "core/lock_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/file_areas.h"
#include "core/messages.h"
#include "core/system_glue.h"

namespace {

// No open file has a negative descriptor, so these can never be mistaken for one.
constexpr int lock_released = -1;
constexpr int lock_attempting = -2;

int nesting = 0;
int lock_fd = lock_released;
// The name of the lock held, for a start that ends before it lets go.
char held_name[file_name_size];

void lock_file_path(const char *name, char *buffer, char *completed) {
    char lock_name_text[file_name_size];
    std::snprintf(lock_name_text, sizeof lock_name_text, "%s_lock", name);
    const char *path = fqname(lock_name_text, lock_area, completed);
    std::snprintf(buffer, file_name_size, "%s", path);
}

// One try at the lock; true when it is held. A holder removes its lock file
// while it still holds it, so a file held here that path no longer names
// was let go of, and the lock that counts is the file at path now: try that.
bool try_lock(const char *path) {
    for (int tries = 0; tries < 3; ++tries) {
        int fd = open_regular_file(path, O_RDWR | O_CREAT, 0600);
        if (fd < 0) return false;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            errno = EWOULDBLOCK;
            return false;
        }
        if (descriptor_names_path(fd, path)) {
            lock_fd = fd;
            return true;
        }
        close(fd);
    }
    errno = EWOULDBLOCK;
    return false;
}

}  // namespace

int lock_named_file(const char *name, int area, int attempts) {
    if (++nesting > 1) {
        impossible("TRIED TO NEST LOCKS");
        return 1;
    }
    char path[file_name_size], scratch[file_name_size], guarded_buffer[file_name_size];
    lock_file_path(name, path, scratch);
    const char *guarded = fqname(name, area, guarded_buffer);

    lock_fd = lock_attempting;
    for (--attempts; attempts != 0 && lock_fd < 0; --attempts) {
        if (try_lock(path)) break;
        if (errno == ENXIO) {
            raw_print_formatted("%s is not a regular file, so it cannot be a lock file.", path);
            break;
        }
        raw_print_formatted("Waiting for access to %s.  (%d retries left).", guarded, attempts);
        // The holder is another process: the wait passes real time, also in
        // a headless run, whose clock only the game itself moves.
        sleep_real_milliseconds(50);
    }
    if (lock_fd >= 0) {
        std::snprintf(held_name, sizeof held_name, "%s", name);
        return 1;
    }
    lock_fd = lock_released;
    raw_print_formatted("I give up.  Sorry.");
    --nesting;
    return 0;
}

void unlock_named_file(const char *name) {
    if (nesting == 1) {
        char path[file_name_size], scratch[file_name_size];
        lock_file_path(name, path, scratch);
        if (lock_fd >= 0) {
            unlink(path);  // while still held, so no other game holds a file about to vanish
            close(lock_fd);
        }
        lock_fd = lock_released;
    }
    if (nesting > 0) --nesting;
}

void unlock_held_named_file() {
    while (nesting > 0) unlock_named_file(held_name);
}
