// The game lock: level file 0 of the player's lock name exists while a game
// runs and is held by it. Found and free, it is an interrupted game that may
// be rebuilt; found and held, another game is running.

#include "core/game_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/file_areas.h"
#include "core/game.h"
#include "core/lock_files.h"
#include "core/messages.h"
#include "core/system_glue.h"
#include "core/window_port.h"

namespace {

constexpr const char *permission_lock = "MDPERM";

void release() { unlock_named_file(permission_lock); }

// The console form of the question: y/n echoed, any later key erases the echo.
int ask_on_console(const char *question) {
    console_printf("%s [yn] ", question);
    int answer = 'n';
    bool echoed = false;
    for (;;) {
        int key = active_port.read_key ? active_port.read_key() : 13;
        if (key == 0 || key == 13 || key == 10) return answer;
        if (echoed) {
            console_printf("\b \b");
            echoed = false;
            answer = 'n';
        }
        if (key == 'y' || key == 'n' || key == 'Y' || key == 'N') {
            console_printf("%c", key);
            echoed = true;
            answer = key;
        }
    }
}

constexpr const char *fatal_text_refused = "Cannot start a new game.";

// A dead game's files that nothing can be rebuilt from: removed when the
// player agrees, else the start ends with the text and leaves them.
void offer_removal(const char *refusal) {
    const char *question = "Remove that game's files and start a new game?";
    int answer = windows_up ? ask_choice(question, "yn", 'n') : ask_on_console(question);
    if (answer != 'y' && answer != 'Y') {
        close_exclusive_level_file();
        release();
        fatal_error_exit("%s", refusal);
    }
    remove_interrupted_game_files();
}

}  // namespace

void acquire_game_lock() {
    if (!lock_named_file(permission_lock, lock_area, 10)) {
        if (active_port.wait_output) active_port.wait_output();
        fatal_error_exit("Quitting.");
    }
    char name[file_name_size], buffer[file_name_size];
    std::snprintf(name, sizeof name, "%s", lock_name);
    set_level_file_suffix(name, sizeof name, 0);
    const char *path = fqname(name, level_area, buffer);

    // Found, level file 0 is held from here on: a game still running would
    // have refused the hold, and no other start can take it from this one.
    int fd = open_levelfile_exclusively(path, 0, O_RDONLY);
    // Held, the name is this game's: what stands at its temporary names (a
    // killed write's leftovers, a link or a FIFO put there) goes before the
    // recovery or the game writes there.
    bool cleared = fd >= 0;
    if (cleared) {
        set_save_file_name();
        remove_stray_temporaries();
    }
    if (fd >= 0 && saved_game_supersedes_checkpoint(fd)) {
        // The game was saved and stopped while it removed its level files,
        // or a start or a restore stopped before its first checkpoint: the
        // save holds the game whole, and what is left beside it is older.
        remove_interrupted_game_files();
    } else if (fd >= 0 && !holds_checkpoint(fd)) {
        raw_print_formatted("A game under your name ended before it");
        raw_print_formatted("could be saved. Nothing can be rebuilt");
        raw_print_formatted("from its file:");
        raw_print_formatted("%s", path);
        offer_removal(fatal_text_refused);
    } else if (fd >= 0) {
        const char *question = "There are files from a game in progress under your name. Recover?";
        int answer = windows_up ? ask_choice(question, "yn", 'n') : ask_on_console(question);
        if (answer != 'y' && answer != 'Y') {
            close_exclusive_level_file();
            release();
            fatal_error_exit("Cannot start a new game.");
        }
        if (!recover_interrupted_game()) {
            raw_print_formatted("The files of that game are kept as they");
            raw_print_formatted("are, beside its file:");
            raw_print_formatted("%s", path);
            offer_removal("Couldn't recover old game.");
        }
        // Recovered, or its files removed: a new level file 0 is made below,
        // so later starts are locked out again.
    } else if (errno == EACCES || errno == EWOULDBLOCK) {
        char text[512] =
            "\nThere are files from a game in progress under your name.\nThe files are locked or inaccessible."
            " Is the other game still running?\n";
        char cannot[file_name_size + 16];
        std::snprintf(cannot, sizeof cannot, "Cannot open %s", path);
        if (std::strlen(text) + std::strlen(cannot) < 496) std::strcat(text, cannot);
        std::strcat(text, "\n");
        release();
        fatal_error_exit("%s", text);
    } else if (errno == ENXIO) {
        release();
        fatal_error_exit("%s is in the way of the game's lock: it is not a regular file.\n"
                         "Remove it or play under another name.\n", path);
    } else if (errno != ENOENT) {
        int error = errno;
        release();
        fatal_error_exit("Bad directory or name: %s\n%s\n", path, std::strerror(error));
    }

    fd = open_levelfile_exclusively(path, 0, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) {
        int error = errno;
        release();
        fatal_error_exit("cannot creat file (%s.)\n%s\n%s\"%s\" exists?\n", path, std::strerror(error),
                         " Are you sure that the directory", area_prefix(level_area));
    }
    uint8_t pid[4] = {static_cast<uint8_t>(game_pid), static_cast<uint8_t>(game_pid >> 8),
                      static_cast<uint8_t>(game_pid >> 16), static_cast<uint8_t>(game_pid >> 24)};
    bool written = write(fd, pid, sizeof pid) == static_cast<ssize_t>(sizeof pid);
    if (!written) level_file_delete(0);  // an empty lock would only be in the next game's way
    if (written && !cleared) {
        set_save_file_name();
        remove_stray_temporaries();
    }
    release();
    if (!written) fatal_error_exit("cannot write lock (%s)", path);
    // The descriptor stays open and held: the level-file layer keeps it.
    level_file_close(fd);
}
