// File areas and the game's file names, level file 0 as the lock of a
// running game, and the recovery of an interrupted game's save file.

#include "core/file_areas.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <cstring>

#include "core/flags.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/roles.h"
#include "core/version.h"
#include "dungeon/dungeon.h"
#include "frontend/window_port.h"
#include "storage/game_end.h"

namespace {

const char *const menu_names[file_area_count] = {
    "delvedir", "leveldir", "savedir", "bonesdir", "datadir", "scoredir", "lockdir", "configdir", "troubledir",
};

char prefixes[file_area_count][file_name_size];

constexpr int max_ledger = 256;
bool level_file_exists[max_ledger];  // the file-exists mark of each ledger level

int exclusive_fd = -1;
int exclusive_mode = 0;
bool exclusive_in_use = false;

char save_name[save_name_size] = "";
char bones_name[bones_name_size] = "bonesnn.xxx";
char bones_identifier[8] = "";

constexpr const char *save_suffix = ".Murkdelve-saved-game";

void copy_text(char *to, size_t size, const char *from) { std::snprintf(to, size, "%s", from); }

void level_file_name(int level, char *buffer, size_t size) {
    copy_text(buffer, size, lock_name);
    set_level_file_suffix(buffer, size, level);
}

// Holds a descriptor for this process alone: another process that tries to
// hold the same file fails, as if access were denied.
bool hold_exclusively(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Copies the rest of one file into another in 512-byte blocks.
bool copy_file_contents(int from, int to) {
    char block[512];
    for (;;) {
        ssize_t n = read(from, block, sizeof block);
        if (n < 0) return false;
        if (n == 0) return true;
        if (write(to, block, static_cast<size_t>(n)) != n) return false;
        if (n < static_cast<ssize_t>(sizeof block)) return true;
    }
}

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

const char *file_area_menu_name(int area) { return area >= 0 && area < file_area_count ? menu_names[area] : ""; }

void set_area_prefix(const char *value, int area) {
    if (area < 0 || area >= file_area_count || !value) return;
    copy_text(prefixes[area], sizeof prefixes[area], value);
}

const char *area_prefix(int area) { return area >= 0 && area < file_area_count ? prefixes[area] : ""; }

const char *fqname(const char *name, int area, char *buffer) {
    if (!name || area < 0 || area >= file_area_count || !prefixes[area][0]) return name;
    if (std::strlen(prefixes[area]) + std::strlen(name) >= file_name_size) {
        impossible("fqname too long: %s + %s", prefixes[area], name);
        return name;
    }
    std::snprintf(buffer, file_name_size, "%s%s", prefixes[area], name);
    return buffer;
}

FILE *open_area_file(const char *name, const char *mode, int area) {
    char buffer[file_name_size];
    return std::fopen(fqname(name, area, buffer), mode);
}

char *encode_file_name(const char *safe, char escape, const char *text, char *result, size_t size) {
    if (!result || size == 0) return result;
    size_t n = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); p && *p && size - n > 4; ++p) {
        if (*p != static_cast<unsigned char>(escape) &&
            (std::strchr(safe, *p) || std::strchr("0123456789ABCDEF", *p))) {
            result[n++] = static_cast<char>(*p);
        } else {
            std::snprintf(result + n, size - n, "%c%02X", escape, *p);
            n += 3;
        }
    }
    result[n] = '\0';
    return result;
}

int check_file_areas(char *result, size_t size) {
    if (size) result[0] = '\0';
    bool all_usable = true;
    for (int area : {level_area, save_area, bones_area, score_area, lock_area, trouble_area}) {
        char buffer[file_name_size];
        const char *path = fqname("validate", area, buffer);
        FILE *f = std::fopen(path, "w");
        if (f) {
            std::fclose(f);
            std::remove(path);
            continue;
        }
        int error = errno;
        if (!all_usable) std::strncat(result, ", ", size - std::strlen(result) - 1);
        std::strncat(result, menu_names[area], size - std::strlen(result) - 1);
        all_usable = false;
        char type[32], reason[file_name_size + 64];
        std::snprintf(type, sizeof type, "Invalid %s", menu_names[area]);
        std::snprintf(reason, sizeof reason, "\"%s\", (%d) %s", prefixes[area], error, std::strerror(error));
        write_panic_log(type, reason);
    }
    return all_usable;
}

void ensure_score_file_writable() {
    char buffer[file_name_size];
    const char *path = fqname("record", score_area, buffer);
    int fd = open(path, O_RDWR);
    if (fd < 0) fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) {
        raw_print_formatted("Warning: cannot write record %s", "record");
        if (active_port.wait_output) active_port.wait_output();
        return;
    }
    close(fd);
}

void set_level_file_suffix(char *name, size_t size, int level) {
    char *dot = std::strrchr(name, '.');
    size_t keep = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
    std::snprintf(name + keep, size - keep, ".%d", level);
}

int open_levelfile_exclusively(const char *name, int, int mode) {
    if (exclusive_fd >= 0 && exclusive_mode != mode) {
        close(exclusive_fd);
        exclusive_fd = -1;
    }
    if (exclusive_fd < 0) {
        int fd = open(name, mode, 0660);
        if (fd < 0) return fd;
        if (!hold_exclusively(fd)) {
            close(fd);
            errno = EACCES;
            return -1;
        }
        exclusive_fd = fd;
        exclusive_mode = mode;
    } else if (lseek(exclusive_fd, 0, SEEK_SET) < 0) {
        panic("open_levelfile_exclusively: lseek failed %d", errno);
    }
    exclusive_in_use = true;
    return exclusive_fd;
}

void close_exclusive_level_file() {
    exclusive_in_use = false;
    if (exclusive_fd >= 0) close(exclusive_fd);
    exclusive_fd = -1;
    exclusive_mode = 0;
}

int level_file_create(int level, char *error_text, size_t error_size) {
    char name[file_name_size], buffer[file_name_size];
    level_file_name(level, name, sizeof name);
    const char *path = fqname(name, level_area, buffer);
    int fd = level == 0 ? open_levelfile_exclusively(path, 0, O_WRONLY | O_CREAT | O_TRUNC)
                        : open(path, O_WRONLY | O_CREAT | O_TRUNC, 0660);
    if (fd >= 0) {
        // A reused exclusive descriptor is only rewound: empty it as a new file is.
        if (level == 0 && ftruncate(fd, 0) != 0) std::fprintf(stderr, "level file 0: %s\n", std::strerror(errno));
        if (level >= 0 && level < max_ledger) level_file_exists[level] = true;
    } else if (error_text && error_size) {
        std::snprintf(error_text, error_size, "Cannot create file \"%s\" for level %d (errno %d).", name, level, errno);
    }
    return fd;
}

int level_file_open(int level, char *error_text, size_t error_size) {
    char name[file_name_size], buffer[file_name_size];
    level_file_name(level, name, sizeof name);
    const char *path = fqname(name, level_area, buffer);
    int fd = level == 0 ? open_levelfile_exclusively(path, 0, O_RDONLY) : open(path, O_RDONLY);
    if (fd < 0 && error_text && error_size)
        std::snprintf(error_text, error_size, "Cannot open file \"%s\" for level %d (errno %d).", name, level, errno);
    return fd;
}

int level_file_close(int descriptor) {
    if (descriptor < 0) return 0;
    if (descriptor != exclusive_fd) {
        close(descriptor);
        return 0;
    }
    // The game keeps its lock: level file 0 is reopened for reading and held.
    close_exclusive_level_file();
    level_file_open(0, nullptr, 0);
    exclusive_in_use = false;
    return 0;
}

void level_file_delete(int level) {
    if (level == 0) {
        close_exclusive_level_file();
    } else if (level < 0 || level >= max_ledger || !level_file_exists[level]) {
        return;
    }
    char name[file_name_size], buffer[file_name_size];
    level_file_name(level, name, sizeof name);
    unlink(fqname(name, level_area, buffer));
    if (level >= 0 && level < max_ledger) level_file_exists[level] = false;
}

void level_files_delete_all() {
    for (int level = ledger_count(); level >= 0; --level) level_file_delete(level);
}

const char *bones_file_name(char *buffer, size_t size, int ledger, const char **identifier) {
    level_id level = {0, static_cast<int8_t>(ledger)};
    char dungeon_part[8];
    std::snprintf(dungeon_part, sizeof dungeon_part, "%c%s", dungeon_bones_letter(level.dungeon),
                  in_quest_dungeon(level) && hero_role.file_code ? hero_role.file_code : "0");
    if (const special_level_info *special = find_special_level(level))
        std::snprintf(buffer, size, "bon%s.%c", dungeon_part, special->bones_letter);
    else
        std::snprintf(buffer, size, "bon%s.%d", dungeon_part, level.level);
    copy_text(bones_identifier, sizeof bones_identifier, dungeon_part);
    if (identifier) *identifier = bones_identifier;
    return buffer;
}

int create_bones_file(int ledger, const char **identifier, char *error_text, size_t error_size) {
    bones_file_name(bones_name, sizeof bones_name, ledger, identifier);
    char temp[file_name_size], buffer[file_name_size];
    copy_text(temp, sizeof temp, lock_name);
    char *dot = std::strrchr(temp, '.');
    size_t keep = dot ? static_cast<size_t>(dot - temp) : std::strlen(temp);
    std::snprintf(temp + keep, sizeof temp - keep, ".bn");
    int fd = open(fqname(temp, bones_area, buffer), O_WRONLY | O_CREAT | O_TRUNC, 0660);
    if (fd < 0 && error_text && error_size)
        std::snprintf(error_text, error_size, "Cannot create bones \"%s\", id %s (errno %d).", temp, bones_identifier,
                      errno);
    return fd;
}

void commit_bones_file(int ledger) {
    bones_file_name(bones_name, sizeof bones_name, ledger, nullptr);
    char temp[file_name_size], from[file_name_size], to[file_name_size];
    copy_text(temp, sizeof temp, lock_name);
    char *dot = std::strrchr(temp, '.');
    size_t keep = dot ? static_cast<size_t>(dot - temp) : std::strlen(temp);
    std::snprintf(temp + keep, sizeof temp - keep, ".bn");
    const char *source = fqname(temp, bones_area, from);
    const char *target = fqname(bones_name, bones_area, to);
    if (std::rename(source, target) != 0 && gflags.debug_mode) show_message("couldn't rename %s to %s.", source, target);
}

int open_bones_file(int ledger, const char **identifier) {
    bones_file_name(bones_name, sizeof bones_name, ledger, identifier);
    char buffer[file_name_size];
    return open(fqname(bones_name, bones_area, buffer), O_RDONLY);
}

int delete_bones_file(int ledger) {
    bones_file_name(bones_name, sizeof bones_name, ledger, nullptr);
    char buffer[file_name_size];
    return unlink(fqname(bones_name, bones_area, buffer)) == 0;
}

void finish_bones_file() {}

bool save_file_name_fits() { return std::strlen(lock_name) + std::strlen(save_suffix) < save_name_size; }

void set_save_file_name() { std::snprintf(save_name, sizeof save_name, "%s%s", lock_name, save_suffix); }

const char *save_file_name() { return save_name; }

bool write_save_file_name(int descriptor) {
    char record[save_name_size] = {};
    copy_text(record, sizeof record, save_name);
    return write(descriptor, record, sizeof record) == static_cast<ssize_t>(sizeof record);
}

void mark_emergency_save_name() {
    size_t n = std::strlen(save_name);
    if (n + 2 < save_name_size) copy_text(save_name + n, save_name_size - n, ".e");
}

int create_save_file() {
    char buffer[file_name_size];
    return open(fqname(save_name, save_area, buffer), O_WRONLY | O_CREAT | O_TRUNC, 0660);
}

int open_save_file() {
    char buffer[file_name_size];
    return open(fqname(save_name, save_area, buffer), O_RDONLY);
}

int delete_save_file() {
    char buffer[file_name_size];
    return unlink(fqname(save_name, save_area, buffer)) == 0;
}

int find_saved_game() {
    set_save_file_name();
    int fd = open_save_file();
    if (fd < 0) return -1;
    if (read_version_record(fd, save_name)) return fd;
    close(fd);

    // Never deleted: a save this build cannot read may still be recovered.
    char buffer[file_name_size], aside[file_name_size + 16];
    const char *path = fqname(save_name, save_area, buffer);
    if (aside_name(path, aside, sizeof aside) && std::rename(path, aside) == 0) {
        raw_print_formatted("The save file %s was made by another version of the game or is damaged,", path);
        raw_print_formatted("so it cannot be restored. It is kept as %s; a new game begins.", aside);
    } else {
        raw_print_formatted("The save file %s cannot be restored and could not be moved aside;", path);
        raw_print_formatted("it is left as it is, and a new game begins.");
    }
    return -1;
}

bool recover_interrupted_game() {
    char error[file_name_size + 64];
    int lock_fd = level_file_open(0, error, sizeof error);
    if (lock_fd < 0) {
        raw_print_formatted("%s", error);
        return false;
    }
    uint8_t header[4 + 4 + save_name_size + 16];
    ssize_t got = read(lock_fd, header, 4);
    if (got != 4) {
        raw_print_formatted("\nCheckpoint data incompletely written or subsequently clobbered. Recovery impossible.");
        close_exclusive_level_file();
        return false;
    }
    if (read(lock_fd, header + 4, 4) != 4) {
        raw_print_formatted("\nCheckpointing was not in effect for %s -- recovery impossible.\n", lock_name);
        close_exclusive_level_file();
        return false;
    }
    if (read(lock_fd, header + 8, save_name_size + 16) != static_cast<ssize_t>(save_name_size + 16)) {
        raw_print_formatted("\nError reading %s -- can't recover.\n", lock_name);
        close_exclusive_level_file();
        return false;
    }
    int checkpoint_level = static_cast<int>(header[4] | (header[5] << 8) | (header[6] << 16) | (uint32_t{header[7]} << 24));

    set_save_file_name();
    int save_fd = create_save_file();
    if (save_fd < 0) {
        raw_print_formatted("\nCannot recover savefile %s.\n", save_name);
        close_exclusive_level_file();
        return false;
    }
    bool copied[max_ledger] = {};
    bool ok = true;
    int level_fd = level_file_open(checkpoint_level, error, sizeof error);
    if (level_fd < 0) {
        raw_print_formatted("\n%s\n", error);
        ok = false;
    } else {
        if (write(save_fd, header + 8 + save_name_size, 16) != 16) {
            raw_print_formatted("\nError writing %s; recovery failed.", save_name);
            ok = false;
        }
        ok = ok && copy_file_contents(level_fd, save_fd);
        close(level_fd);
        if (checkpoint_level >= 0 && checkpoint_level < max_ledger) copied[checkpoint_level] = true;
    }
    ok = ok && copy_file_contents(lock_fd, save_fd);
    for (int level = 1; ok && level < max_ledger; ++level) {
        if (level == checkpoint_level) continue;
        int fd = level_file_open(level, nullptr, 0);
        if (fd < 0) continue;
        uint8_t number = static_cast<uint8_t>(level);
        ok = write(save_fd, &number, 1) == 1 && copy_file_contents(fd, save_fd);
        close(fd);
        copied[level] = true;
    }
    close_exclusive_level_file();
    if (close(save_fd) != 0) ok = false;
    if (!ok) {
        delete_save_file();
        return false;
    }
    for (int level = 0; level < max_ledger; ++level) {
        if (level != 0 && !copied[level]) continue;
        char name[file_name_size], buffer[file_name_size];
        level_file_name(level, name, sizeof name);
        unlink(fqname(name, level_area, buffer));
        level_file_exists[level] = false;
    }
    return true;
}
