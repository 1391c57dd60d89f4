// The quest's numbered texts: the two indexes of "quest.dat" this game
// needs (the hero role's and the common one), and the pagers that show a
// message as message lines or in a window, each stored line unscrambled and
// its %-codes filled in with this game's names.
//
// The header is not trusted: a class count outside 0..16, a negative
// message count, and offsets or sizes that reach past the end of the file
// are refused, and the texts then stay unavailable for the game.

#include <cstdio>
#include <cstring>
#include <string>

#include "core/datalib.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/roles.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "dungeon/dungeon.h"
#include "magic/gods.h"
#include "magic/magic.h"
#include "monsters/monster_kinds.h"
#include "monsters/quest.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "storage/game_end.h"

namespace {

// Opens the text file, finds two sections by their three-letter codes and keeps only their indexes
// in memory; a pager then looks a number up in one index, seeks to the entry's offset and expands
// the text line by line. load_qtlist has to run before either pager can show anything, and
// unload_qtlist closes the file and frees both indexes. Loader and pagers share one open file and
// its position, so each index or message read seeks first. A short exact read ends the game, while
// values that do not fit leave both indexes null.
constexpr const char *quest_file_name = "quest.dat";
constexpr int max_quest_classes = 16;
// The file stores these codes without a terminator, so a buffer for one needs an extra byte.
constexpr int class_code_size = 3;
// On disk an entry is the number at byte 0, the delivery letter at 4, the offset at 8 and the size
// at 12; bytes 5 to 7 are read but not used.
constexpr int index_entry_size = 16;
// A stored line: at most 79 characters, its newline and the terminator.
constexpr int quest_line_size = 81;

// The open file and the two loaded indexes; the text is read from the file
// each time a message is shown.
lib_file *quest_file = nullptr;
// Both arrays are owned here, come from new[] and end with an entry numbered -1; null means not
// loaded.
quest_msg_entry *role_index = nullptr;
quest_msg_entry *common_index = nullptr;

// Every read of the file: a short read ends the game.
void quest_read_exact(void *buffer, int size) {
    // With an item size of 1 the result counts bytes, so it compares directly with size.
    int got = datalib_read(buffer, 1, size, quest_file);
    if (got != size) panic("PREMATURE EOF ON QUEST TEXT FILE! Expected %d bytes, got %d", size, got);
}

// Builds a little-endian value byte by byte, so the host's byte order does not matter; 10 01 00 00
// (hex) gives 272. The bytes are widened to unsigned before the shift because a top byte of 0x80
// or more would not fit a signed shift. Values can come out negative, so callers test for that.
int32_t read_quest_i32() {
    uint8_t b[4];
    quest_read_exact(b, 4);
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

// The index at offset, with its end entry; none (and *why) when it does not
// fit the file of file_size bytes.
quest_msg_entry *load_message_index(int32_t offset, long file_size, std::string *why) {
    // The 4 bytes held back are for the message count, which is read next.
    if (offset < 0 || offset > file_size - 4) {
        *why = "a class offset of " + std::to_string(offset) + " is past the end of the file";
        return nullptr;
    }
    datalib_seek(quest_file, offset, 0);
    int32_t count = read_quest_i32();
    // Dividing the space left avoids an overflowing product. In a file of 1000 bytes with the
    // index at 100, (1000 - 100 - 4) / 16 allows 56 entries. This also bounds the allocation below
    // and keeps the entry reads inside the file.
    if (count < 0 || count > (file_size - offset - 4) / index_entry_size) {
        *why = "a message count of " + std::to_string(count) + " does not fit the file";
        return nullptr;
    }
    // One more than the count, for the end entry.
    quest_msg_entry *entries = new quest_msg_entry[static_cast<size_t>(count) + 1];
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[index_entry_size];
        quest_read_exact(raw, index_entry_size);
        auto field = [&](int at) {
            return static_cast<int32_t>(static_cast<uint32_t>(raw[at]) | static_cast<uint32_t>(raw[at + 1]) << 8 |
                                        static_cast<uint32_t>(raw[at + 2]) << 16 |
                                        static_cast<uint32_t>(raw[at + 3]) << 24);
        };
        quest_msg_entry &e = entries[i];
        e.number = field(0);
        e.delivery = static_cast<char>(raw[4]);
        e.offset = field(8);
        e.size = field(12);
        // The offset is checked before it is subtracted, so the space left is never negative, and
        // no sum of offset and size can overflow. An empty text right at the end of the file is
        // accepted.
        if (e.offset < 0 || e.size < 0 || e.offset > file_size || e.size > file_size - e.offset) {
            *why = "message " + std::to_string(e.number) + " runs past the end of the file";
            // Nobody else holds the array yet, so a refusal has to free it here.
            delete[] entries;
            return nullptr;
        }
    }
    // find_quest_message is given no count and relies on this entry to stop.
    entries[count] = {-1, 0, 0, 0};
    return entries;
}

void free_indexes() {
    delete[] role_index;
    delete[] common_index;
    role_index = common_index = nullptr;
}

// Linear search, first match wins. Any number of zero or less ends the walk, so such a number can
// never be found, and a null index simply finds nothing.
const quest_msg_entry *find_quest_message(const quest_msg_entry *index, int number) {
    if (!index) return nullptr;
    for (const quest_msg_entry *e = index; e->number > 0; ++e)
        if (e->number == number) return e;
    return nullptr;
}

// ---- Expansion ----

const char *sex_word(const char *female, const char *male) { return gflags.female ? female : male; }

// The quest character's kind name, with "the " unless it is a proper name.
const char *quest_character_name(int kind) {
    if (kind < 0 || kind >= monster_kind_count) return "someone";
    const monster_kind *k = &monster_kinds[kind];
    if (kind_has2(k, mf2::proper_name)) return k->name;
    // The next call overwrites this buffer; modified_text copies the result into a string at once,
    // so two names can appear in one line.
    static char buffer[64];
    std::snprintf(buffer, sizeof buffer, "the %s", k->name);
    return buffer;
}

// The result may point into a shared buffer and must be copied before the next call. An unknown
// code expands to nothing.
const char *code_text(char code) {
    switch (code) {
        case 'p': return player_name;
        case 'c': return gflags.female && hero_role.name_female ? hero_role.name_female : hero_role.name_male;
        case 'r': return role_rank_title(hero.experience_level, hero.own_kind, gflags.female);
        case 'R': return role_rank_title(14, hero.own_kind, gflags.female);
        case 's': return sex_word("sister", "brother");
        case 'S': return sex_word("daughter", "son");
        case 'l': return quest_character_name(hero_role.quest_leader);
        case 'n': return quest_character_name(hero_role.quest_nemesis);
        case 'g':
            return hero_role.quest_guardian >= 0 && hero_role.quest_guardian < monster_kind_count
                       ? monster_kinds[hero_role.quest_guardian].name
                       : "someone";
        case 'o': return with_article_the(artifact_name_of(hero_role.quest_artifact));
        case 'H': return hero_role.home_base ? hero_role.home_base : "";
        case 'i': return hero_role.quest_goal_place ? hero_role.quest_goal_place : "";
        // Birth alignment and current alignment differ once the hero has converted: 'a', 'd' and
        // 'G' stay with the former, and 'A' follows the latter.
        case 'a': return alignment_word(hero.alignment_at_birth);
        case 'A': return alignment_word(hero.alignment_type);
        case 'd': return god_name_of(hero.alignment_at_birth);
        case 'D': return god_name_of(1);
        case 'G': return god_noun(hero.alignment_at_birth);
        case 'C': return "chaotic";
        case 'N': return "neutral";
        case 'L': return "lawful";
        case 'Z': return dungeon_count > 0 ? dungeons[0].name : "";
        case 'x': return hero_blind() ? "sense" : "see";
        default: return "";
    }
}

// The test for zero is needed because strchr also matches the terminator. Without it, a code at
// the very end of a line would take the terminator as its modifier and convert_line would walk
// past the end of its buffer.
bool is_modifier(char c) { return c && std::strchr("AaCPpSst", c); }

// The code's text with the modifier applied.
std::string modified_text(char code, char modifier) {
    std::string text = code_text(code);
    auto capital = [](std::string s) {
        if (!s.empty()) s[0] = to_upper_char(s[0]);
        return s;
    };
    switch (modifier) {
        case 'A': return with_article_a_cap(text.c_str());
        case 'a': return with_article_a(text.c_str());
        case 'C': return capital(text);
        case 'P': return capital(plural_of(text.c_str()));
        case 'p': return plural_of(text.c_str());
        case 'S': return capital(make_possessive(text.c_str()));
        case 's': return make_possessive(text.c_str());
        case 't':
            // Drops a leading "the " in any mix of case: "the sword" becomes "sword", while
            // "Theodore" stays whole because its fourth character is not a space.
            if (text.size() >= 4 && (text[0] == 't' || text[0] == 'T') && to_lower_char(text[1]) == 'h' &&
                to_lower_char(text[2]) == 'e' && text[3] == ' ')
                return text.substr(4);
            return text;
        default: return text;
    }
}

// ---- Showing ----

// Reads the entry's lines (size bytes of them) and hands each expanded line on.
template <typename Show>
void read_message_lines(const quest_msg_entry *e, Show show) {
    datalib_seek(quest_file, e->offset, 0);
    char stored[quest_line_size], expanded[quest_expansion_size];
    int read = 0;
    // The count uses the stored length, newline included, since the entry's size is in file bytes
    // and not in expanded characters. The loop also ends if the file runs out. The callback's
    // buffer is reused for the next line.
    while (read < e->size && datalib_gets(stored, sizeof stored, quest_file)) {
        read += static_cast<int>(std::strlen(stored));
        convert_line(stored, expanded, sizeof expanded);
        show(expanded);
    }
}

void quest_pager_lines(const quest_msg_entry *e) {
    // The line goes through "%s" because an expanded line may still contain a percent sign, which
    // must not be read as a format.
    read_message_lines(e, [](const char *line) { show_message("%s", line); });
}

void quest_pager_window(const quest_msg_entry *e, int kind) {
    // A port without open_window, or one that fails to open a window, shows nothing.
    int window = active_port.open_window ? active_port.open_window(kind) : -1;
    if (window < 0) return;
    read_message_lines(e, [window](const char *line) { active_port.write_text(window, 0, line); });
    active_port.show_window(window, true);
    active_port.close_window(window);
}

bool port_is_x11() { return active_port.name && std::strcmp(active_port.name, "X11") == 0; }

}  // namespace

void load_qtlist() {
    // Loading again first drops the old file and indexes, so repeated calls do not leak.
    unload_qtlist();
    quest_file = datalib_open(quest_file_name, "rb");
    if (!quest_file) panic("CANNOT OPEN QUEST TEXT FILE %s.", quest_file_name);
    // Seeking to the end and asking for the position gives the file size, against which the later
    // offsets are checked.
    datalib_seek(quest_file, 0, 2);
    long file_size = datalib_tell(quest_file);
    datalib_seek(quest_file, 0, 0);

    std::string why;
    int32_t class_count = read_quest_i32();
    if (class_count < 0 || class_count > max_quest_classes) {
        why = "a class count of " + std::to_string(class_count) + " (at most 16)";
    } else {
        // The zero fill and the extra byte terminate each three-letter code for strcmp.
        char codes[max_quest_classes][class_code_size + 1] = {};
        int32_t offsets[max_quest_classes];
        // All codes come before all offsets, hence two loops: with 13 classes the codes fill bytes
        // 4 to 42 and the offsets begin at byte 43.
        for (int32_t i = 0; i < class_count; ++i) quest_read_exact(codes[i], class_code_size);
        for (int32_t i = 0; i < class_count; ++i) offsets[i] = read_quest_i32();
        for (int32_t i = 0; i < class_count && why.empty(); ++i) {
            bool role = hero_role.file_code && std::strcmp(codes[i], hero_role.file_code) == 0;
            bool common = std::strcmp(codes[i], "Xxx") == 0;
            if (!role && !common) continue;
            quest_msg_entry *index = load_message_index(offsets[i], file_size, &why);
            if (!index) break;
            quest_msg_entry *&slot = role ? role_index : common_index;
            // If a code occurs twice, the later index replaces the earlier one, which is freed
            // here.
            delete[] slot;
            slot = index;
        }
    }
    if (!why.empty()) {
        // One index may already have loaded when the other proves bad; both are dropped. The file
        // itself stays open until unload_qtlist.
        free_indexes();
        impossible("load_qtlist: %s is damaged: %s.", quest_file_name, why.c_str());
        return;
    }
    // A well-formed file can still lack a section. That is only reported, and whichever index did
    // load stays usable.
    if (!role_index || !common_index) impossible("load_qtlist: cannot load quest text.");
}

// Can be called when nothing is loaded: the file is tested first, and deleting a null array does
// nothing.
void unload_qtlist() {
    if (quest_file) datalib_close(quest_file);
    quest_file = nullptr;
    free_indexes();
}

const quest_msg_entry *quest_role_index() { return role_index; }
const quest_msg_entry *quest_common_index() { return common_index; }

void convert_line(const char *stored, char *out, size_t size) {
    if (!size) return;
    char work[256];
    // Unscrambling has to come first, since the '%' codes are only recognisable in the plain text.
    scramble_text(stored, work, sizeof work);
    // At most 127 characters, however long the names filled in: what does
    // not fit is cut.
    size_t limit = size < quest_expansion_size ? size : quest_expansion_size;
    size_t length = 0;
    auto append = [&](const char *text, size_t n) {
        // The spare position in the test is kept for the terminator written at the end.
        for (size_t i = 0; i < n && length + 1 < limit; ++i) out[length++] = text[i];
    };
    for (const char *c = work; *c && *c != '\n' && *c != '\r'; ++c) {
        if (*c != '%') {
            append(c, 1);
            continue;
        }
        if (!c[1] || c[1] == '\n' || c[1] == '\r') {
            append(c, 1);  // a '%' that ends the line stays
            continue;
        }
        char code = *++c;
        if (code == '%') {
            append(c, 1);
            continue;
        }
        // A modifier is the letter directly after the code: with a female hero "%sC" gives
        // "sister" and then "Sister". A literal letter from the modifier set therefore cannot
        // directly follow a code, as it would be consumed here.
        char modifier = is_modifier(c[1]) ? *++c : 0;
        std::string text = modified_text(code, modifier);
        append(text.c_str(), text.size());
    }
    out[length] = '\0';
}

void qt_pager(int number) {
    const quest_msg_entry *e = find_quest_message(role_index, number);
    if (!e || !quest_file) {
        impossible("qt_pager: message %d not found.", number);
        return;
    }
    // On the X11 port even messages marked for message lines go to a window; com_pager makes no
    // such exception.
    if (e->delivery == 'p' && !port_is_x11()) quest_pager_lines(e);
    else quest_pager_window(e, window_type_text);
}

void com_pager(int number) {
    const quest_msg_entry *e = find_quest_message(common_index, number);
    if (!e || !quest_file) {
        impossible("com_pager: message %d not found.", number);
        return;
    }
    // Common message 1 alone is shown in a menu window.
    if (e->delivery == 'p') quest_pager_lines(e);
    else quest_pager_window(e, number == 1 ? window_type_menu : window_type_text);
}
