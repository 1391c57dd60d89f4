// The on-line help. The description file "data" starts with a header line
// and the hexadecimal offset of its text section; then comes an index of
// groups, each a few key patterns (a '~' pattern excludes its group) and one
// "offset,count" line, closed by a line starting with '.'; the text section
// holds the entries, each line led by a tab. "cmdhelp" holds one line per
// key: the key (a control key as ^X, a meta key as M-x), a tab, the text.

#include "display/help_texts.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/datalib.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "display/glyphs.h"
#include "display/look_commands.h"
#include "monsters/monster_kinds.h"
#include "objects/grammar.h"
#include "objects/inventory.h"

namespace {

// An index line that reaches lookup_in without its newline, because it is too long for this buffer
// or ends the file, is reported as a wrong format and not matched in part.
constexpr int line_size = 256;
constexpr int key_size = 256;

// Drops the word from the front of the key when it is there.
bool drop_leading(char *key, const char *word) {
    size_t n = std::strlen(word);
    if (std::strncmp(key, word, n) != 0) return false;
    // The two ranges overlap, so this has to be memmove; the + 1 carries the terminator along.
    std::memmove(key, key + n, std::strlen(key + n) + 1);
    return true;
}

// Whether the index line (its newline kept) is a key line matching the key
// or the alternative; *exclusion tells a '~' line.
bool index_line_matches(char *line, const char *key, const char *alternative, bool *exclusion) {
    // Cuts the newline in the caller's buffer, so a caller that wants to check for a complete line
    // has to do it before calling.
    char *end = std::strchr(line, '\n');
    if (end) *end = '\0';
    const char *pattern = line;
    *exclusion = *pattern == '~';
    if (*exclusion) ++pattern;
    // An empty alternative means there is none, so it is not offered to the matcher.
    return wildcard_match(pattern, key) || (alternative[0] && wildcard_match(pattern, alternative));
}

// A leading digit marks the "offset,count" line that closes a group. A key pattern therefore
// cannot begin with a digit, or it would be taken for the end of its group.
bool starts_with_digit(const char *line) { return *line >= '0' && *line <= '9'; }

// The lookup itself, with the file open; the caller closes it.
void lookup_in(lib_file *file, const char *text, const monster_kind *kind, bool typed, bool without_asking) {
    char key[key_size];
    // A kind wins over the text unless the player typed the text, and a null text becomes an empty
    // key. An overlong source is cut to the buffer.
    std::snprintf(key, sizeof key, "%s", kind && !typed ? kind->name : text ? text : "");
    for (char *c = key; *c; ++c) *c = to_lower_char(*c);
    // The prefixes go in the order in which the look texts build them. "the peaceful invisible
    // stalker" loses "the ", then "peaceful ", then "invisible ", and leaves "stalker". At most
    // one article and one attitude word are dropped.
    drop_leading(key, "interior of ");
    if (!drop_leading(key, "a ") && !drop_leading(key, "an ")) drop_leading(key, "the ");
    if (!drop_leading(key, "tame ")) drop_leading(key, "peaceful ");
    drop_leading(key, "invisible ");
    // Cuts right after the first word: "statue of a newt" becomes "statue" (6 letters), and a
    // figurine likewise becomes "figurine" (8 letters).
    if (std::strncmp(key, "statue of ", 10) == 0) key[6] = '\0';
    if (std::strncmp(key, "figurine of ", 12) == 0) key[8] = '\0';

    char alternative[key_size] = "";
    // A given name may have an entry of its own, so "dog named fido" searches for "dog" with
    // "fido" as the alternative. The + 7 skips " named " with both its spaces. Without a name the
    // alternative is the singular, so a plural key can still match.
    if (char *named = std::strstr(key, " named ")) {
        std::snprintf(alternative, sizeof alternative, "%s", named + 7);
        *named = '\0';
    } else {
        if (char *called = std::strstr(key, " called ")) *called = '\0';
        else if (char *comma = std::strstr(key, ", "); comma && comma != key) *comma = '\0';
        // A text that is all " called ..." leaves no key, and nothing to make singular.
        if (key[0]) std::snprintf(alternative, sizeof alternative, "%s", singular_of(key));
    }

    bool found = false;
    // An empty key skips the whole search and falls through to the final message, which a typed
    // request alone gets.
    if (key[0]) {
        char line[line_size];
        // Reads two lines into the same buffer: the header line is overwritten unread, and the
        // second one holds the offset parsed next.
        if (!datalib_gets(line, sizeof line, file) || !datalib_gets(line, sizeof line, file)) {
            impossible("can't read 'data' file");
            return;
        }
        long text_start = 0;
        if (std::sscanf(line, "%8lx\n", &text_start) != 1 || text_start <= 0) {
            impossible("'data' file in wrong format");
            return;
        }
        // Set by a matching '~' pattern and cleared by the group's digit line. An exclusion works
        // only on patterns after it in its group: with "~dog food" before "dog*", the key "dog
        // food" passes the group by, but in the reverse order "dog*" would match first.
        bool skipping = false;
        while (datalib_gets(line, sizeof line, file) && line[0] != '.') {
            if (starts_with_digit(line)) {
                skipping = false;
                continue;
            }
            if (skipping) continue;
            // Has to come before index_line_matches, which removes the newline tested here.
            if (!std::strchr(line, '\n')) {
                impossible("'data' file in wrong format");
                return;
            }
            bool exclusion = false;
            if (!index_line_matches(line, key, alternative, &exclusion)) continue;
            if (exclusion) {
                skipping = true;
                continue;
            }
            found = true;
            break;
        }
        if (found) {
            long entry_offset = 0;
            int count = 0;
            bool read = false;
            // Skips the remaining patterns of the matched group up to its digit line. If the file
            // ends first, read stays false and the format is reported.
            while (datalib_gets(line, sizeof line, file))
                if (starts_with_digit(line)) {
                    // The offset counts from the text section; their sum must stay a file offset.
                    read = std::sscanf(line, "%ld,%d", &entry_offset, &count) == 2 &&
                           entry_offset <= LONG_MAX - text_start;
                    break;
                }
            if (!read) {
                impossible("'data' file in wrong format");
                return;
            }
            // Asked after a match is certain, so a thing without an entry raises no question.
            // Anything but 'y' returns without a message.
            if (!typed && !without_asking && ask_choice("More info?", "yn", 'n') != 'y') return;
            if (datalib_seek(file, text_start + entry_offset, 0) < 0) {
                show_message("? Seek error on 'data' file!");
                return;
            }
            int window = active_port.open_window(window_type_menu);
            for (int i = 0; i < count; ++i) {
                // A file that ends too early still shows the lines read so far, since the break
                // leads on to show_window and close_window.
                if (!datalib_gets(line, sizeof line, file)) {
                    impossible("'data' file in wrong format");
                    break;
                }
                if (char *end = std::strchr(line, '\n')) *end = '\0';
                expand_tabs(line + 1, sizeof line - 1);
                // Skips the leading tab. A blank line has no character to skip, so it is written
                // from its start as an empty string.
                active_port.write_text(window, 0, line[0] ? line + 1 : line);
            }
            active_port.show_window(window, false);
            active_port.close_window(window);
            return;
        }
    }
    // Reached on a miss alone. A look at the map ends silently here, because its line of meanings
    // was already shown.
    if (typed) show_message("I don't have any information on those things.");
}

// "Windows" fills the platform entry; an empty text is a line that cannot
// be chosen.
// clang-format off
const char *const help_topics[help_topic_count] = {
    "Long description of the game and commands.",
    "List of game commands.",
    "Concise history of Murkdelve.",
    "Info on a character in the game display.",
    "Info on what a given key does.",
    "List of game options.",
    "Longer explanation of game options.",
    "List of extended commands.",
    "The Murkdelve license.",
    "%s-specific help and commands.",
    "List of wizard-mode commands.",
    "",
};
// clang-format on
constexpr int port_topic = 9;
// Topics from here on are cut or blanked by choose_help_topic outside debug mode, so an ordinary
// topic has to be placed before this index.
constexpr int debug_topic = 10;

}  // namespace

// Opening and closing are kept apart from the search so that the early returns in lookup_in cannot
// leave the file open.
void lookup_description(const char *text, const monster_kind *kind, bool typed, bool without_asking) {
    lib_file *file = datalib_open("data", "r");
    if (!file) {
        show_message("Cannot open data file!");
        return;
    }
    lookup_in(file, text, kind, typed, without_asking);
    datalib_close(file);
}

// out may be null or size zero to ask just whether the key has a line. Otherwise out is emptied
// first, so it holds a valid string on failure too.
bool key_description(int key, char *out, size_t size) {
    if (out && size) out[0] = '\0';
    lib_file *file = datalib_open("cmdhelp", "r");
    if (!file) {
        show_message("Cannot open data file!");
        return false;
    }
    // Turns a negative key from a signed char into 0..255: -31 becomes 225, whose meta form is
    // "M-a" because 225 & 127 is 97.
    key &= 0xFF;
    char control_form[3] = "", meta_form[4] = "";
    // Adding 64 gives the letter of a control key: 4 becomes "^D", and escape, 27, becomes "^[".
    if (key <= 27) std::snprintf(control_form, sizeof control_form, "^%c", key + 64);
    if (key & 0x80) std::snprintf(meta_form, sizeof meta_form, "M-%c", key & 0x7F);
    char line[251];
    bool found = false;
    while (datalib_gets(line, sizeof line, file)) {
        if ((control_form[0] && std::strncmp(line, control_form, 2) == 0) ||
            (meta_form[0] && std::strncmp(line, meta_form, 3) == 0) || (key && line[0] == key)) {
            found = true;
            break;
        }
    }
    datalib_close(file);
    if (!found) return false;
    if (char *end = std::strchr(line, '\n')) *end = '\0';
    if (!out || !size) return true;
    size_t length = std::strlen(line);
    // The length tests come first, so the tab is looked for inside the line. The three forms pad
    // to the same column: 2 + 6, 3 + 5 and 1 + 7 characters. A line without a tab in its place is
    // copied unchanged.
    if (length > 2 && line[0] == '^' && line[2] == '\t')
        std::snprintf(out, size, "%.2s      %s", line, line + 3);
    else if (length > 3 && line[0] == 'M' && line[1] == '-' && line[3] == '\t')
        std::snprintf(out, size, "%.3s     %s", line, line + 4);
    else if (length > 1 && line[1] == '\t')
        std::snprintf(out, size, "%c       %s", line[0], line + 2);
    else
        std::snprintf(out, size, "%s", line);
    return true;
}

int whatdoes_command() {
    int key = ask_choice("What command?", nullptr, 0);
    char line[key_description_size];
    // The text goes through "%s" so that a percent sign in the file is not read as a format.
    if (key_description(key, line, sizeof line)) show_message("%s", line);
    else show_message("I've never heard of such commands.");
    return 0;
}

bool choose_help_topic(int *topic) {
    int window = active_port.open_window(window_type_menu);
    active_port.menu_reset(window);
    for (int i = 0; i < help_topic_count; ++i) {
        const char *text = help_topics[i];
        char line[64];
        if (i == port_topic) {
            std::snprintf(line, sizeof line, text, "Windows");
            text = line;
        }
        // Outside debug mode the debug entry turns into the closing blank line and the loop stops
        // after it, so both forms of the menu end with one blank line.
        if (!gflags.debug_mode && i >= debug_topic) {
            if (i > debug_topic) break;
            text = "";
        }
        // Identifiers are the topic plus one because 0 marks a line that cannot be chosen. Topic 0
        // gets 1, and the platform entry gets 101, which comes back as 100. The glyph passed along
        // is glyph_limit, one past the last real glyph.
        menu_id identifier = !text[0] ? 0 : i == port_topic ? help_topic_port + 1 : i + 1;
        active_port.menu_append_item(window, glyph_limit, &identifier, 0, 0, 0, text, false);
    }
    active_port.menu_finish(window, "Select one item:");
    menu_pick *picks = nullptr;
    int n = active_port.menu_run_pager(window, pick_one, &picks);
    active_port.close_window(window);
    bool chosen = n > 0 && picks;
    // On a cancelled menu *topic is left as it was, so callers must look at the return value
    // first.
    if (chosen) *topic = picks[0].identifier - 1;
    // The pick list belongs to this function once the menu has run; freeing a null list does
    // nothing.
    std::free(picks);
    return chosen;
}

int help_command() {
    int topic = 0;
    if (!choose_help_topic(&topic)) return 0;
    // The numbers are positions in help_topics, except for the platform's 100. Inserting or moving
    // a topic means changing both places.
    switch (topic) {
    case 0: active_port.show_text_file("help", true); break;
    case 1: active_port.show_text_file("hh", true); break;
    case 2: history_command(); break;
    case 3: whatis_command(); break;
    case 4: whatdoes_command(); break;
    case 5: show_option_help(); break;
    case 6: active_port.show_text_file("opthelp", true); break;
    case 7: show_extended_commands(); break;
    case 8: active_port.show_text_file("license", true); break;
    case help_topic_port: show_port_help(); break;
    case debug_topic: active_port.show_text_file("wizhelp", true); break;
    default: break;
    }
    return 0;
}

int history_command() {
    active_port.show_text_file("history", true);
    return 0;
}
