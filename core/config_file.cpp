// The configuration file: each line a keyword, '=' or ':', and a value, for
// options, file areas, names, symbol lists, the debug-mode kit and sounds;
// and environment variables read with a length limit.

#include "core/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "monsters/monster.h"
#include "objects/inventory.h"
#include "objects/objects.h"
#include "objects/wishing.h"

// Reads settings from a text file and stores them in the game's globals. load_config_file opens
// the file, read_config_lines takes it line by line, and handle_config_line trims a line, splits
// it at the separator and looks its keyword up in a table, whose row tells apply_keyword what to
// do. The open file is handed down all the way because a symbol list may continue on further
// lines, which read_symbol_list takes itself. The debug kit is a second file with one object
// description to a line. A WIZKIT line can name it, so the configuration has to be read before
// load_wizard_kit.
char config_file_name[config_file_name_size] = "defaults.md";
// Empty means that no kit is named. A WIZKIT line fills it, and a non-empty WIZKIT environment
// variable replaces that.
char debug_kit_name[debug_kit_name_size] = "";

namespace {

// A line holds at most 1023 characters; a continuation line of a symbol
// list is read in chunks of at most 255.
constexpr int config_line_size = 1024;
constexpr int continuation_size = 256;

// Accepts a negative char as well, which std::isspace does not.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

void wait_for_output() {
    if (active_port.wait_output) active_port.wait_output();
}

// Cuts a longer text without notice and ends the result with a terminator. The two buffers may not
// overlap, since snprintf does not allow it.
void copy_bounded(char *to, size_t size, const char *from) { std::snprintf(to, size, "%s", from); }

// Drops what is left of a line that did not fit its buffer.
void skip_rest_of_line(FILE *file) {
    // An int, so that EOF stays distinct from the byte 255.
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
    }
}

// The next line of the file, at most size - 1 characters of it; the rest of
// a longer line is skipped rather than read as a line of its own.
bool read_line(FILE *file, char *buffer, size_t size) {
    if (!std::fgets(buffer, static_cast<int>(size), file)) return false;
    // A full buffer without a newline means the line was cut. A last line that merely lacks its
    // newline is shorter than that, or finds the end of the file at once.
    if (!std::strchr(buffer, '\n') && std::strlen(buffer) == size - 1) skip_rest_of_line(file);
    return true;
}

// A configuration file holds a few hundred lines; what lies beyond this many
// bytes is not read, so that no file can keep the reader going for ever.
constexpr long config_read_limit = 256 * 1024;

// Opens a file for reading as text when it is a regular file; a FIFO or a
// device (which could block or never end) is refused with a message.
FILE *open_text_file(const char *path) {
    int fd = open_regular_file(path, O_RDONLY, 0);
    if (fd < 0) {
        // Other failures, such as a missing file, give null without a message, so callers can try
        // another place.
        if (errno == ENXIO) print_notice("%s is not a regular file, so it is not read.", path);
        return nullptr;
    }
    FILE *file = fdopen(fd, "r");
    // When fdopen fails the descriptor is still open and has to be closed here; otherwise the
    // later fclose closes both.
    if (!file) close(fd);
    return file;
}

FILE *open_area_text_file(const char *name, int area) {
    char buffer[file_name_size];
    return open_text_file(fqname(name, area, buffer));
}

// Keywords may share a kind and differ only in their argument: LEVELDIR and LEVELS both set
// level_area.
enum keyword_kind {
    keyword_options,
    keyword_area,
    keyword_name,
    keyword_role,
    keyword_dog_name,
    keyword_cat_name,
    keyword_boulder,
    keyword_map_symbols,
    keyword_object_symbols,
    keyword_monster_symbols,
    keyword_warnings,
    keyword_debug_kit,
    keyword_sound_directory,
    keyword_sound,
};

struct config_keyword {
    const char *name;
    int minimum;  // characters needed to name it
    keyword_kind kind;
    // The three partial map lists join without a gap: DUNGEON fills 0 to 40, TRAPS 41 to 62 and
    // EFFECTS 63 to 91, together the 92 symbols of GRAPHICS.
    int argument;  // the file area, or how many map symbols
    int start;     // the first map symbol
};

// Compared in this order; the first match takes the line.
const config_keyword config_keywords[] = {
    // keyword       minimum  kind                      argument      start
    {"OPTIONS",      4,       keyword_options,          0,            0},
    {"DELVEDIR",     4,       keyword_area,             game_area,    0},
    {"LEVELDIR",     4,       keyword_area,             level_area,   0},
    {"LEVELS",       4,       keyword_area,             level_area,   0},
    {"SAVEDIR",      4,       keyword_area,             save_area,    0},
    {"BONESDIR",     5,       keyword_area,             bones_area,   0},
    {"DATADIR",      4,       keyword_area,             data_area,    0},
    {"SCOREDIR",     4,       keyword_area,             score_area,   0},
    {"LOCKDIR",      4,       keyword_area,             lock_area,    0},
    {"CONFIGDIR",    4,       keyword_area,             config_area,  0},
    {"TROUBLEDIR",   4,       keyword_area,             trouble_area, 0},
    {"NAME",         4,       keyword_name,             0,            0},
    {"ROLE",         4,       keyword_role,             0,            0},
    {"CHARACTER",    4,       keyword_role,             0,            0},
    {"DOGNAME",      3,       keyword_dog_name,         0,            0},
    {"CATNAME",      3,       keyword_cat_name,         0,            0},
    {"BOULDER",      3,       keyword_boulder,          0,            0},
    {"GRAPHICS",     4,       keyword_map_symbols,      92,           0},
    {"DUNGEON",      4,       keyword_map_symbols,      41,           0},
    {"TRAPS",        4,       keyword_map_symbols,      22,           41},
    {"EFFECTS",      4,       keyword_map_symbols,      29,           63},
    {"OBJECTS",      3,       keyword_object_symbols,   0,            0},
    {"MONSTERS",     3,       keyword_monster_symbols,  0,            0},
    {"WARNINGS",     5,       keyword_warnings,         0,            0},
    {"WIZKIT",       6,       keyword_debug_kit,        0,            0},
    {"SOUNDDIR",     8,       keyword_sound_directory,  0,            0},
    {"SOUND",        5,       keyword_sound,            0,            0},
};
static_assert(std::size(config_keywords) == 27);

// The value points into the line buffer of the reader, which the next line overwrites, so the
// cases that store it directly make a copy.
void apply_keyword(const config_keyword &row, FILE *file, char *value) {
    switch (row.kind) {
        case keyword_options:
            apply_option_string(value, true, true);
            if (player_name[0]) parse_name_suffix();
            break;
        case keyword_area:
            set_area_prefix(value, row.argument);
            break;
        case keyword_name:
            copy_bounded(player_name, sizeof player_name, value);
            parse_name_suffix();
            break;
        case keyword_role:
            // An unknown role keeps the earlier choice, and the line still counts as understood.
            if (int role = role_index_by_name(value); role >= 0) gflags.initial_role = role;
            break;
        case keyword_dog_name:
            copy_bounded(dog_name, sizeof dog_name, value);
            break;
        case keyword_cat_name:
            copy_bounded(cat_name, sizeof cat_name, value);
            break;
        case keyword_boulder:
            // A list of one: the number becomes the symbol, and 0 keeps the present one.
            read_symbol_list(file, value, reinterpret_cast<char *>(&iflags.boulder_symbol), true, 1, row.name);
            break;
        case keyword_map_symbols: {
            // Starts as zeros, and here a 0 in the list is stored as 0. The length passed on tells
            // how many entries were given. The row's argument may not exceed the size of this
            // array.
            char symbols[map_symbol_count] = {};
            int length = read_symbol_list(file, value, symbols, false, row.argument, row.name);
            load_map_symbols(symbols, length, row.argument, row.start);
            break;
        }
        case keyword_object_symbols:
            // Filling begins at entry 1, so the limit is one less than the size of the table. A 0
            // skips a class and keeps its symbol.
            read_symbol_list(file, value, &object_class_symbols[1], true, object_class_symbol_count - 1, row.name);
            break;
        case keyword_monster_symbols:
            read_symbol_list(file, value, &monster_class_symbols[1], true, monster_class_symbol_count - 1,
                             row.name);
            break;
        case keyword_warnings: {
            // The number of entries read is not used here: symbols left out of the list go on as
            // zeros.
            char symbols[warning_symbol_count] = {};
            read_symbol_list(file, value, symbols, false, warning_symbol_count, row.name);
            uint8_t bytes[warning_symbol_count];
            std::memcpy(bytes, symbols, sizeof bytes);
            set_warning_symbols(bytes);
            break;
        }
        case keyword_debug_kit:
            copy_bounded(debug_kit_name, sizeof debug_kit_name, value);
            break;
        case keyword_sound_directory: {
            size_t n = std::strlen(value);
            char *copy = static_cast<char *>(checked_alloc(n + 1));
            std::memcpy(copy, value, n + 1);
            // Freed only after the new copy is made. The pointer therefore has to be null or come
            // from the heap, and a repeated SOUNDDIR line replaces the earlier one without a leak.
            std::free(user_sound_directory);
            user_sound_directory = copy;
            break;
        }
        case keyword_sound:
            parse_sound_option(value);
            break;
    }
}

}  // namespace

const char *safe_getenv(const char *name) {
    const char *value = name ? std::getenv(name) : nullptr;
    // A value of 128 characters passes; one of 129 is treated as if the variable were not set. The
    // result is the environment's own string, not a copy.
    return (value && std::strlen(value) <= 128) ? value : nullptr;
}

FILE *open_config_file(const char *name) {
    if (name) {
        if (FILE *file = open_text_file(name)) {
            // Stored only once the file is open, so a name that fails does not replace the one
            // tried next, and the messages of read_config_lines name the file being read.
            copy_bounded(config_file_name, sizeof config_file_name, name);
            return file;
        }
    }
    return open_area_text_file(config_file_name, config_area);
}

void load_config_file(const char *name) {
    FILE *file = open_config_file(name);
    // A missing file is no error: the settings stay as they are.
    if (!file) return;
    read_config_lines(file);
    std::fclose(file);
}

void read_config_lines(FILE *file) {
    // Covers the whole file and is switched off after the loop. The loop is left by break rather
    // than return so that this happens at the limit too.
    set_option_dup_tracking(true);
    char line[config_line_size];
    while (read_line(file, line, sizeof line)) {
        // Measured after the read, so the line that crosses the limit is dropped whole.
        // Continuation lines taken by a symbol list count as well, since the file position
        // includes them. If ftell fails, its -1 passes and reading goes on.
        if (long read_so_far = std::ftell(file); read_so_far > config_read_limit) {
            print_notice("%s is too long: only its first %ld bytes are read.", config_file_name,
                                config_read_limit);
            wait_for_output();
            break;
        }
        if (!handle_config_line(file, line)) {
            // By now the handler has cut the blanks from the end of the line, and at most 50
            // characters are shown.
            print_notice("Bad option line:  \"%.50s\"", line);
            wait_for_output();
        }
    }
    set_option_dup_tracking(false);
}

// Returns 0 only for a line without a separator or with an unknown keyword. Bad values are dealt
// with where they are read and still give 1. The line is changed in place.
int handle_config_line(FILE *file, char *line) {
    // A comment needs '#' as its very first character; a blank before it makes the line an
    // ordinary one.
    if (!line || line[0] == '#') return 1;
    char *end = line + std::strlen(line);
    while (end > line && is_space(end[-1])) --end;
    *end = '\0';
    // After trimming, empty lines and lines of one character are passed over without a complaint.
    if (end - line <= 1) return 1;

    char *separator = std::strchr(line, '=');
    char *colon = std::strchr(line, ':');
    // The earlier separator wins, so the other may appear in the value: "NAME=a:b" gives "a:b",
    // and "SOUND:x=y" gives "x=y".
    if (!separator || (colon && colon < separator)) separator = colon;
    if (!separator) return 0;
    char *value = separator + 1;
    while (is_space(*value)) ++value;

    for (const config_keyword &row : config_keywords) {
        if (!option_name_matches(line, row.name, row.minimum, true)) continue;
        apply_keyword(row, file, value);
        return 1;
    }
    return 0;
}

// Stores decimal numbers separated by blanks as bytes and returns how many entries it took. The
// count has to be at least 1, as the limit is tested only after an entry or a blank. Values stored
// before a syntax error stay in place.
int read_symbol_list(FILE *file, const char *text, char *destination, bool keep_on_zero, int count,
                     const char *keyword) {
    char chunk[continuation_size];
    const char *p = text ? text : "";
    bool chunk_continues = false;  // p is a chunk of a longer line: more of it follows
    // What is left of a continuation line is not read as a line of its own.
    auto done = [&](int taken) {
        if (chunk_continues) skip_rest_of_line(file);
        return taken;
    };
    auto error = [&](int taken) {
        print_notice("Syntax error in %s", keyword);
        wait_for_output();
        return done(taken);
    };
    // Kept outside the loop so that a number split between two chunks is joined: "12" at the end
    // of one and "3" at the start of the next make 123.
    unsigned number = 0;
    // Tells an entry of 0 from no digits at all, so two blanks in a row do not make an entry.
    bool have_number = false;
    int taken = 0;
    for (;;) {
        char c = *p;
        // The end of a chunk is not the end of the line. More is fetched before the terminator can
        // be taken for a separator.
        if (c == '\0' && chunk_continues) {
            if (std::fgets(chunk, sizeof chunk, file)) {
                p = chunk;
                chunk_continues = !std::strchr(chunk, '\n');
                continue;
            }
            chunk_continues = false;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\0') {
            if (have_number) {
                // With keep_on_zero, "0 64" leaves the first slot alone and puts '@' in the
                // second; the position advances either way.
                if (number || !keep_on_zero) destination[taken] = static_cast<char>(number);
                ++taken;
                number = 0;
                have_number = false;
            }
            // Entries beyond the count are ignored, which also keeps the next store inside the
            // destination.
            if (taken >= count || c == '\0') return done(taken);
            ++p;
        } else if (c >= '0' && c <= '9') {
            number = number * 10 + static_cast<unsigned>(c - '0');
            // A symbol is one byte; a larger number is refused, not wrapped.
            if (number > 255) return error(taken);
            have_number = true;
            ++p;
        } else if (c == '\\') {
            // A list that does not come from a file has nowhere to continue. The backslash is no
            // separator: "12\" followed by a line beginning with "3" gives 123.
            if (!file) return error(taken);
            // Text after the backslash on its own line is discarded, including the part not yet
            // read into the chunk.
            if (chunk_continues) skip_rest_of_line(file);
            chunk_continues = false;
            for (;;) {
                if (!std::fgets(chunk, sizeof chunk, file)) return error(taken);
                bool whole = std::strchr(chunk, '\n') != nullptr;
                // Comment lines between the parts of a list are passed over.
                if (chunk[0] != '#') {
                    p = chunk;
                    chunk_continues = !whole;
                    break;
                }
                if (!whole) skip_rest_of_line(file);
            }
        } else {
            return error(taken);
        }
    }
}

bool file_readable(const char *name) {
    struct stat status;
    // Directories and devices count as unreadable, as does a null name.
    if (!name || stat(name, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    // access tests with the real user id, not the effective one.
    return access(name, R_OK) == 0;
}

FILE *open_debug_kit() {
    const char *from_environment = safe_getenv("WIZKIT");
    if (from_environment && *from_environment) copy_bounded(debug_kit_name, sizeof debug_kit_name, from_environment);
    if (!debug_kit_name[0]) return nullptr;
    // The name is tried as a path first, then inside the configuration area.
    if (FILE *file = open_text_file(debug_kit_name)) return file;
    return open_area_text_file(debug_kit_name, config_area);
}

void load_wizard_kit() {
    if (!gflags.debug_mode) return;
    FILE *file = open_debug_kit();
    if (!file) return;
    // Serves as a marker: it is recognised by its address below and kept out of the inventory. It
    // lives on the stack, so adding it would leave a dangling pointer.
    object nothing{};
    bool any_bad = false;
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        size_t length = std::strlen(line);
        // The length is zero when a line begins with a null byte, and then there is no last
        // character to look at.
        bool whole = length && line[length - 1] == '\n';
        // The rest of a longer line is skipped.
        if (!whole && !std::feof(file))
            for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) {
            }
        while (length && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
        if (is_blank_text(line)) continue;
        object *o = object_from_description(line, &nothing, false);
        if (!o) {
            // A bad line is reported and skipped, and the rest of the kit is still read.
            print_notice("Bad wizkit item: \"%.60s\"", line);
            any_bad = true;
        } else if (o != &nothing && o != &blank_object) {
            addinv(o);
        }
    }
    // One pause at the end for all bad lines together.
    if (any_bad && active_port.wait_output) active_port.wait_output();
    std::fclose(file);
}
