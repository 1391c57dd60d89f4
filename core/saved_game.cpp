// Finding the saved game at start-up. A save file that this build cannot read
// is never deleted: it is moved aside under a name that keeps it, and the
// player is told, so that a newer or damaged save can still be recovered.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/file_areas.h"
#include "core/messages.h"
#include "core/version.h"

namespace {

bool exists(const char *path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// "<save>.bad", then "<save>.bad.1", ".2", ... for the first name not taken.
bool aside_name(const char *path, char *out, size_t size) {
    std::snprintf(out, size, "%s.bad", path);
    for (int n = 1; exists(out); ++n) {
        if (n > 999) return false;
        std::snprintf(out, size, "%s.bad.%d", path, n);
    }
    return true;
}

}  // namespace

int find_saved_game() {
    int fd = open_save_file();
    if (fd < 0) return -1;
    if (read_version_record(fd, save_file_name())) return fd;
    close(fd);

    char path[512], aside[600];
    fqname(save_file_name(), save_area, path, sizeof path);
    if (aside_name(path, aside, sizeof aside) && std::rename(path, aside) == 0) {
        raw_print_formatted("The save file %s was made by another version of the game or is damaged,", path);
        raw_print_formatted("so it cannot be restored. It is kept as %s; a new game begins.", aside);
    } else {
        raw_print_formatted("The save file %s cannot be restored and could not be moved aside;", path);
        raw_print_formatted("it is left as it is, and a new game begins.");
    }
    return -1;
}
