// File areas and the game's file names, level file 0 as the lock of a
// running game, and the recovery of an interrupted game's save file.

#include "core/file_areas.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <cstring>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "core/flags.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/roles.h"
#include "core/system_glue.h"
#include "core/version.h"
#include "core/window_port.h"
#include "dungeon/dungeon.h"
#include "storage/game_end.h"
#include "storage/save_game.h"
#include "storage/save_io.h"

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

constexpr char save_suffix[] = ".Murkdelve-saved-game";
constexpr char emergency_mark[] = ".e";
static_assert(lock_name_limit + sizeof save_suffix - 1 + sizeof emergency_mark - 1 < save_name_size);

const char lock_safe_characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-";
constexpr size_t digest_digits = 16;

// 64-bit FNV-1a: the same text gives the same digest on every machine.
uint64_t name_digest(const char *text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        hash ^= *p;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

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

int open_regular_file(const char *path, int flags, int mode) {
    // A file the game may write is never reached through a link: a link in
    // a shared game folder would point the game's writes at another file.
    if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC | O_APPEND))) flags |= O_NOFOLLOW;
    int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == ELOOP && (flags & O_NOFOLLOW)) errno = ENXIO;
        return fd;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = ENXIO;
        return -1;
    }
    // A regular file never blocks: reads and writes go on as without the flag.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

const char *file_error_text(int error) {
    return error == ENXIO ? "a link or a file of another kind is in the way" : std::strerror(error);
}

bool descriptor_names_path(int fd, const char *path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && stat(path, &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

const char *file_area_menu_name(int area) { return area >= 0 && area < file_area_count ? menu_names[area] : ""; }

namespace {

void store_area_prefix(const char *value, size_t length, int area) {
    // A prefix cut short would name another folder: one too long for the
    // buffer is kept at full size, so that fqname refuses every name in it.
    if (length > file_name_size - 1) length = file_name_size - 1;
    std::memcpy(prefixes[area], value, length);
    prefixes[area][length] = '\0';
    append_path_separator(prefixes[area], sizeof prefixes[area]);
}

}  // namespace

void set_area_prefix(const char *value, int area) {
    if (area < 0 || area >= file_area_count || !value) return;
    size_t length = std::strcspn(value, ";");
    if (length == 0) return;
    store_area_prefix(value, length, area);
}

void set_game_directory_prefix(const char *directory) {
    if (!directory || !*directory) return;
    for (int area = 0; area < file_area_count; ++area) store_area_prefix(directory, std::strlen(directory), area);
}

void clear_area_prefix(int area) {
    if (area >= 0 && area < file_area_count) prefixes[area][0] = '\0';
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

FILE *open_game_file(const char *name, const char *mode, int area) {
    int flags = 0;
    switch (mode ? mode[0] : '\0') {
        case 'r': flags = O_RDONLY | O_NOFOLLOW; break;
        case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
        case 'w': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
        default: errno = EINVAL; return nullptr;
    }
    char buffer[file_name_size];
    int fd = open_regular_file(fqname(name, area, buffer), flags, 0644);
    if (fd < 0) return nullptr;
    FILE *f = fdopen(fd, mode);
    if (!f) close(fd);
    return f;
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

void make_lock_name(const char *user, const char *player, char *result, size_t size) {
    if (!result || size == 0) return;
    char text[512], encoded[256];
    std::snprintf(text, sizeof text, "%s-%s", user ? user : "", player ? player : "");
    encode_file_name(lock_safe_characters, '%', text, encoded, sizeof encoded);
    size_t length = std::strlen(encoded);
    if (length > lock_name_limit) {
        // '~' is never written by the encoding, so a shortened name can be
        // no other name's whole encoding; an escape is not cut in two.
        length = lock_name_limit - 1 - digest_digits;
        if (encoded[length - 1] == '%') length -= 1;
        else if (encoded[length - 2] == '%') length -= 2;
        std::snprintf(encoded + length, sizeof encoded - length, "~%016llX",
                      static_cast<unsigned long long>(name_digest(text)));
    }
    copy_text(result, size, encoded);
}

int check_file_areas(char *result, size_t size) {
    if (size) result[0] = '\0';
    bool all_usable = true;
    for (int area : {level_area, save_area, bones_area, score_area, lock_area, trouble_area}) {
        char buffer[file_name_size];
        const char *path = fqname("validate", area, buffer);
        // Opened as the game's other files are: a FIFO or a device of that
        // name is refused at once instead of waiting for another end, and a
        // link is not followed to empty its target.
        int fd = open_regular_file(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            close(fd);
            std::remove(path);
            continue;
        }
        int error = errno;
        if (!all_usable) std::strncat(result, ", ", size - std::strlen(result) - 1);
        std::strncat(result, menu_names[area], size - std::strlen(result) - 1);
        all_usable = false;
        char type[32], reason[file_name_size + 64];
        std::snprintf(type, sizeof type, "Invalid %s", menu_names[area]);
        std::snprintf(reason, sizeof reason, "\"%s\", (%d) %s", prefixes[area], error,
                      error == ENXIO ? "validate there is not a regular file" : std::strerror(error));
        write_panic_log(type, reason);
    }
    return all_usable;
}

void ensure_score_file_writable() {
    char buffer[file_name_size];
    const char *path = fqname("record", score_area, buffer);
    int fd = open_regular_file(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) {
        print_notice("Warning: cannot write record %s", "record");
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

// The descriptor is opened for reading and writing whatever the mode asks,
// so that a change of mode never lets go of the hold: the mode only says
// whether a missing file is made (O_CREAT) and whether it is emptied (O_TRUNC).
int open_levelfile_exclusively(const char *name, int, int mode) {
    if (exclusive_fd < 0) {
        for (int tries = 0; exclusive_fd < 0 && tries < 3; ++tries) {
            int fd = open_regular_file(name, O_RDWR | (mode & O_CREAT), 0660);
            if (fd < 0) return fd;
            if (!hold_exclusively(fd)) {
                close(fd);
                errno = EACCES;
                return -1;
            }
            // A game removes its level file 0 while it still holds it, so a
            // file held here that name no longer names is an ended game's:
            // open again, to find the file that is there now, if any.
            if (descriptor_names_path(fd, name)) exclusive_fd = fd;
            else close(fd);
        }
        if (exclusive_fd < 0) {
            errno = EACCES;
            return -1;
        }
    } else if (lseek(exclusive_fd, 0, SEEK_SET) < 0) {
        panic("open_levelfile_exclusively: lseek failed %d", errno);
    }
    if ((mode & O_TRUNC) && ftruncate(exclusive_fd, 0) != 0) return -1;
    exclusive_mode = mode;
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
                        : open_regular_file(path, O_WRONLY | O_CREAT | O_TRUNC, 0660);
    if (fd >= 0) {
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
    int fd = level == 0 ? open_levelfile_exclusively(path, 0, O_RDONLY) : open_regular_file(path, O_RDONLY, 0);
    if (fd < 0 && error_text && error_size)
        std::snprintf(error_text, error_size, "Cannot open file \"%s\" for level %d (errno %d).", name, level, errno);
    return fd;
}

const char *level_file_path(int level, char *buffer) {
    char name[file_name_size];
    level_file_name(level, name, sizeof name);
    const char *path = fqname(name, level_area, buffer);
    if (path != buffer) copy_text(buffer, file_name_size, path);
    return buffer;
}

bool replace_level_file_zero(const uint8_t *bytes, size_t n) {
    char path[file_name_size];
    level_file_path(0, path);
    std::string temporary = std::string(path) + ".new";
    // The file the last checkpoint replaced is written over, held before
    // anything is written to it.
    int fd = open_spare_temporary_file(path, nullptr, O_RDWR);
    if (fd < 0) return false;
    bool ok = hold_exclusively(fd);
    size_t size = n;
    while (ok && n > 0) {
        ssize_t written = write(fd, bytes, n);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            ok = false;
            break;
        }
        bytes += written;
        n -= static_cast<size_t>(written);
    }
    ok = ok && cut_to_length(fd, size) && fsync(fd) == 0 && exchange_temporary_file(path, nullptr);
    if (!ok) {
        int saved = errno;
        unlink(temporary.c_str());
        close(fd);
        errno = saved;
        return false;
    }
    if (exclusive_fd >= 0) close(exclusive_fd);
    exclusive_fd = fd;
    exclusive_in_use = false;
    lseek(fd, 0, SEEK_SET);
    return true;
}

void note_level_file_made(int level) {
    if (level >= 0 && level < max_ledger) level_file_exists[level] = true;
}

int level_file_close(int descriptor) {
    if (descriptor < 0) return 0;
    if (descriptor != exclusive_fd) {
        close(descriptor);
        return 0;
    }
    // The game keeps its lock: level file 0 stays open and held, rewound
    // for the next reader.
    if (lseek(descriptor, 0, SEEK_SET) < 0) panic("open_levelfile_exclusively: lseek failed %d", errno);
    exclusive_in_use = false;
    return 0;
}

void level_file_delete(int level) {
    if (level != 0 && (level < 0 || level >= max_ledger || !level_file_exists[level])) return;
    char name[file_name_size], buffer[file_name_size];
    level_file_name(level, name, sizeof name);
    // Level file 0 is removed while it is still held, so that no other game
    // can hold the file between its release and its removal.
    const char *path = fqname(name, level_area, buffer);
    unlink(path);
    // The file the last replacement traded away (open_spare_temporary_file).
    unlink((std::string(path) + ".new").c_str());
    if (level == 0) close_exclusive_level_file();
    if (level >= 0 && level < max_ledger) level_file_exists[level] = false;
}

void level_files_delete_all() {
    for (int level = ledger_count(); level >= 0; --level) level_file_delete(level);
}

// The level a ledger number stands for: its dungeon and its level within
// that dungeon; a number no dungeon holds is taken as a level of the first.
namespace {
level_id level_of_ledger(int ledger) {
    for (int d = 0; d < dungeon_count; ++d)
        if (ledger > dungeons[d].ledger_start && ledger <= dungeons[d].ledger_start + dungeons[d].level_count)
            return {static_cast<int8_t>(d), static_cast<int8_t>(ledger - dungeons[d].ledger_start)};
    return {0, static_cast<int8_t>(ledger)};
}
}  // namespace

const char *bones_file_name(char *buffer, size_t size, int ledger, const char **identifier) {
    level_id level = level_of_ledger(ledger);
    char dungeon_part[8];
    std::snprintf(dungeon_part, sizeof dungeon_part, "%c%s", dungeon_bones_letter(level.dungeon),
                  in_quest_dungeon(level) && hero_role.file_code ? hero_role.file_code : "0");
    if (const special_level_info *special = find_special_level(level))
        std::snprintf(buffer, size, "bon%s.%c", dungeon_part, special->bones_letter);
    else
        std::snprintf(buffer, size, "bon%s.%d", dungeon_part, level.level);
    // The id: the name from two characters before the dot on ("D0.5").
    const char *dot = std::strrchr(buffer, '.');
    copy_text(bones_identifier, sizeof bones_identifier, dot && dot - buffer >= 5 ? dot - 2 : buffer);
    if (identifier) *identifier = bones_identifier;
    return buffer;
}

// The name a bones file is written under: the lock name with ".bn".
void bones_temporary_name(char *temp, size_t size) {
    copy_text(temp, size, lock_name);
    char *dot = std::strrchr(temp, '.');
    size_t keep = dot ? static_cast<size_t>(dot - temp) : std::strlen(temp);
    std::snprintf(temp + keep, size - keep, ".bn");
}

int create_bones_file(int ledger, const char **identifier, char *error_text, size_t error_size) {
    bones_file_name(bones_name, sizeof bones_name, ledger, identifier);
    char temp[file_name_size], buffer[file_name_size];
    bones_temporary_name(temp, sizeof temp);
    int fd = open_regular_file(fqname(temp, bones_area, buffer), O_WRONLY | O_CREAT | O_TRUNC, 0660);
    if (fd < 0 && error_text && error_size)
        std::snprintf(error_text, error_size, "Cannot create bones \"%s\", id %s (errno %d).", temp, bones_identifier,
                      errno);
    return fd;
}

void commit_bones_file(int ledger) {
    bones_file_name(bones_name, sizeof bones_name, ledger, nullptr);
    char temp[file_name_size], from[file_name_size], to[file_name_size];
    bones_temporary_name(temp, sizeof temp);
    const char *source = fqname(temp, bones_area, from);
    const char *target = fqname(bones_name, bones_area, to);
    if (std::rename(source, target) != 0 && gflags.debug_mode) show_message("couldn't rename %s to %s.", source, target);
}

void discard_bones_temporary() {
    char temp[file_name_size], buffer[file_name_size];
    bones_temporary_name(temp, sizeof temp);
    unlink(fqname(temp, bones_area, buffer));
}

int open_bones_file(int ledger, const char **identifier) {
    bones_file_name(bones_name, sizeof bones_name, ledger, identifier);
    char buffer[file_name_size];
    return open_regular_file(fqname(bones_name, bones_area, buffer), O_RDONLY, 0);
}

int delete_bones_file(int ledger) {
    bones_file_name(bones_name, sizeof bones_name, ledger, nullptr);
    char buffer[file_name_size];
    return unlink(fqname(bones_name, bones_area, buffer)) == 0;
}

void finish_bones_file() {}

void set_save_file_name() { std::snprintf(save_name, sizeof save_name, "%s%s", lock_name, save_suffix); }

const char *save_file_name() { return save_name; }

bool write_save_file_name(int descriptor) {
    char record[save_name_size] = {};
    copy_text(record, sizeof record, save_name);
    return write(descriptor, record, sizeof record) == static_cast<ssize_t>(sizeof record);
}

void mark_emergency_save_name() {
    size_t n = std::strlen(save_name);
    if (n + 2 < save_name_size) copy_text(save_name + n, save_name_size - n, emergency_mark);
}

int create_save_file() {
    char buffer[file_name_size];
    return open_regular_file(fqname(save_name, save_area, buffer), O_WRONLY | O_CREAT | O_TRUNC, 0660);
}

int open_save_file() {
    char buffer[file_name_size];
    return open_regular_file(fqname(save_name, save_area, buffer), O_RDONLY, 0);
}

int delete_save_file() {
    char buffer[file_name_size];
    return unlink(fqname(save_name, save_area, buffer)) == 0;
}

int find_saved_game() {
    set_save_file_name();
    int fd = open_save_file();
    if (fd < 0 && errno == ENXIO) {
        char buffer[file_name_size];
        print_notice("The save file %s is not a regular file, so it is not read;",
                            fqname(save_name, save_area, buffer));
        print_notice("it is left as it is, and a new game begins.");
    }
    if (fd < 0) return -1;
    if (read_version_record(fd, save_name)) return fd;
    close(fd);

    // Never deleted: a save this build cannot read may still be recovered.
    char buffer[file_name_size], aside[file_name_size + 16];
    const char *path = fqname(save_name, save_area, buffer);
    if (aside_name(path, aside, sizeof aside) && std::rename(path, aside) == 0) {
        print_notice("The save file %s was made by another version of the game or is damaged,", path);
        print_notice("so it cannot be restored. It is kept as %s; a new game begins.", aside);
    } else {
        print_notice("The save file %s cannot be restored and could not be moved aside;", path);
        print_notice("it is left as it is, and a new game begins.");
    }
    return -1;
}

namespace {

// Level file 0: the process id, the checkpoint level, the save name and the
// version record, then the game state.
constexpr size_t checkpoint_header_size = 4 + 4 + save_name_size + version_record_size;
static_assert(checkpoint_header_size == 96);

int checkpoint_level_of(const uint8_t *header) {
    return static_cast<int>(header[4] | (header[5] << 8) | (header[6] << 16) | (uint32_t{header[7]} << 24));
}

// Reads up to size bytes from fd; how many came.
size_t read_up_to(int fd, uint8_t *to, size_t size) {
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, to + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

}  // namespace

bool holds_checkpoint(int fd) {
    uint8_t header[checkpoint_header_size];
    if (lseek(fd, 0, SEEK_SET) < 0) return false;
    size_t got = read_up_to(fd, header, sizeof header);
    lseek(fd, 0, SEEK_SET);
    if (got < sizeof header) return false;
    int level = checkpoint_level_of(header);
    return level >= 1 && level < max_ledger;
}

int remove_interrupted_game_files() {
    int removed = 0;
    for (int level = max_ledger - 1; level >= 0; --level) {
        char name[file_name_size], buffer[file_name_size];
        level_file_name(level, name, sizeof name);
        if (unlink(fqname(name, level_area, buffer)) == 0) ++removed;
        level_file_exists[level] = false;
    }
    close_exclusive_level_file();
    return removed;
}

void remove_stray_temporaries() {
    // The names are this player's alone: whatever stands there, a file a
    // killed write left or a link or a FIFO, would stop every later write.
    char temp[file_name_size], buffer[file_name_size];
    bones_temporary_name(temp, sizeof temp);
    unlink(fqname(temp, bones_area, buffer));
    // The level files' temporaries: the level folder is read once for
    // their names rather than each name looked up.
    std::vector<std::string> paths;
    for (int level = 0; level < max_ledger; ++level) {
        char path[file_name_size];
        paths.push_back(std::string(level_file_path(level, path)) + ".new");
    }
    size_t slash = paths[0].rfind('/');
    std::string folder = slash == std::string::npos ? "." : paths[0].substr(0, slash + 1);
    size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    if (DIR *listing = opendir(folder.c_str())) {
        std::unordered_set<std::string> names;
        for (const std::string &path : paths) names.insert(path.substr(name_start));
        std::vector<std::string> found;
        while (const dirent *entry = readdir(listing))
            if (names.count(entry->d_name)) found.push_back(paths[0].substr(0, name_start) + entry->d_name);
        closedir(listing);
        for (const std::string &path : found) unlink(path.c_str());
    } else {
        for (const std::string &path : paths) unlink(path.c_str());
    }
    if (!save_name[0]) return;
    std::string save = fqname(save_name, save_area, buffer);
    unlink((save + ".new").c_str());
    unlink((save + emergency_mark + ".new").c_str());  // the emergency save's
}

bool forget_checkpoint() {
    char error[file_name_size + 64];
    int fd = level_file_open(0, error, sizeof error);
    if (fd < 0) return false;
    bool ok = ftruncate(fd, 4) == 0 && fsync(fd) == 0;
    level_file_close(fd);
    return ok;
}

namespace {

// The process id at the head of the save's current level: the game that
// wrote the save. False when the save cannot tell.
bool save_writer_pid(int fd, uint32_t *pid) {
    uint8_t head[version_record_size + 64];
    size_t got = read_up_to(fd, head, sizeof head);
    if (got <= version_record_size) return false;
    version_record record = decode_version_record(head);
    if (!check_version_record(record, nullptr, false)) return false;
    std::vector<uint8_t> plain;
    std::string why;
    // A piece of the coded stream decodes to a piece of the section.
    if (!zero_run_decode(head + version_record_size, got - version_record_size, sizeof head * 256, &plain, &why) ||
        plain.size() < 4)
        return false;
    *pid = plain[0] | plain[1] << 8 | plain[2] << 16 | uint32_t{plain[3]} << 24;
    return true;
}

bool not_earlier(const struct stat &a, const struct stat &b) {
    return a.st_mtim.tv_sec > b.st_mtim.tv_sec ||
           (a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec >= b.st_mtim.tv_nsec);
}

}  // namespace

bool saved_game_supersedes_checkpoint(int level_zero_fd) {
    set_save_file_name();
    int fd = open_save_file();
    if (fd < 0) return false;
    uint32_t writer = 0;
    bool readable = save_writer_pid(fd, &writer);
    struct stat save_stat, lock_stat;
    bool stated = fstat(fd, &save_stat) == 0 && fstat(level_zero_fd, &lock_stat) == 0;
    close(fd);
    if (!readable) return false;
    // Without a checkpoint the files beside level file 0 rebuild nothing:
    // the save is all there is, whichever game wrote level file 0 (a
    // restore killed before its checkpoint leaves its own process id there).
    if (!holds_checkpoint(level_zero_fd)) return true;
    // A checkpoint still in place is the older one when its own game wrote
    // the save after it.
    uint8_t head[4];
    if (pread(level_zero_fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return false;
    uint32_t owner = head[0] | head[1] << 8 | head[2] << 16 | uint32_t{head[3]} << 24;
    return writer == owner && stated && not_earlier(save_stat, lock_stat);
}

bool recover_interrupted_game() {
    char error[file_name_size + 64];
    int lock_fd = level_file_open(0, error, sizeof error);
    if (lock_fd < 0) {
        raw_print_formatted("%s", error);
        return false;
    }
    auto give_up = [&] {
        level_file_close(lock_fd);  // rewound, and still held
        return false;
    };
    uint8_t header[checkpoint_header_size];
    size_t got = read_up_to(lock_fd, header, sizeof header);
    if (got < 4) {
        raw_print_formatted("\nCheckpoint data incompletely written or subsequently clobbered. Recovery impossible.");
        return give_up();
    }
    if (got < 8) {
        raw_print_formatted("\nCheckpointing was not in effect for %s -- recovery impossible.\n", lock_name);
        return give_up();
    }
    if (got < sizeof header) {
        raw_print_formatted("\nError reading %s -- can't recover.\n", lock_name);
        return give_up();
    }
    // Ledger numbers start at 1; level 0 is this file itself.
    int checkpoint_level = checkpoint_level_of(header);
    if (checkpoint_level < 1 || checkpoint_level >= max_ledger) {
        raw_print_formatted("\nThe checkpoint of %s names level %d, which no game has -- can't recover.\n", lock_name,
                            checkpoint_level);
        return give_up();
    }

    // Every level file is this game's and reads whole, or nothing is taken
    // in: a level of another game or a damaged one would make a save that
    // is not this game, or one the restore refuses after the files are gone.
    uint32_t owner = header[0] | header[1] << 8 | header[2] << 16 | uint32_t{header[3]} << 24;
    bool refused = false;
    for (int level = 1; level < max_ledger; ++level) {
        char path[file_name_size];
        struct stat st;
        if (lstat(level_file_path(level, path), &st) != 0) continue;
        std::string why;
        if (level_file_reads_whole(level, owner, &why)) continue;
        raw_print_formatted("\nThe file of level %d is not taken in:", level);
        raw_print_formatted("%s", why.c_str());
        refused = true;
    }
    if (refused) return give_up();

    // The save is built under a temporary name and takes the save's name
    // only when whole: a recovery that fails leaves any save as it was.
    set_save_file_name();
    char buffer[file_name_size];
    const std::string save_path = fqname(save_name, save_area, buffer);
    const std::string temporary = save_path + ".new";
    int save_fd = open_regular_file(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0660);
    if (save_fd < 0) {
        int why = errno;
        raw_print_formatted("\nCannot recover savefile %s.\n", save_name);
        raw_print_formatted("%s: %s.", temporary.c_str(), file_error_text(why));
        return give_up();
    }
    bool copied[max_ledger] = {};
    bool ok = true;
    int level_fd = level_file_open(checkpoint_level, error, sizeof error);
    if (level_fd < 0) {
        raw_print_formatted("\n%s\n", error);
        ok = false;
    } else {
        if (write(save_fd, header + 8 + save_name_size, version_record_size) !=
            static_cast<ssize_t>(version_record_size)) {
            raw_print_formatted("\nError writing %s; recovery failed.", save_name);
            ok = false;
        }
        ok = ok && copy_file_contents(level_fd, save_fd);
        level_file_close(level_fd);
        copied[checkpoint_level] = true;
    }
    ok = ok && copy_file_contents(lock_fd, save_fd);
    for (int level = 1; ok && level < max_ledger; ++level) {
        if (level == checkpoint_level) continue;
        int fd = level_file_open(level, nullptr, 0);
        if (fd < 0) continue;
        uint8_t number = static_cast<uint8_t>(level);
        ok = write(save_fd, &number, 1) == 1 && copy_file_contents(fd, save_fd);
        level_file_close(fd);
        copied[level] = true;
    }
    if (ok && fsync(save_fd) != 0 && errno != EINVAL) ok = false;
    if (close(save_fd) != 0) ok = false;
    if (ok && std::rename(temporary.c_str(), save_path.c_str()) != 0) ok = false;
    if (!ok) {
        unlink(temporary.c_str());
        return give_up();
    }
    // Level file 0 goes last, while it is still held.
    for (int level = max_ledger - 1; level >= 0; --level) {
        if (level != 0 && !copied[level]) continue;
        char name[file_name_size], path[file_name_size];
        level_file_name(level, name, sizeof name);
        unlink(fqname(name, level_area, path));
        level_file_exists[level] = false;
    }
    close_exclusive_level_file();
    return true;
}
