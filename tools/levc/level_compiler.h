/*
 * Compiles level text line by line into one in-memory lev::level_file, which is then encoded, and
 * turns a decoded one back into text. compile_level feeds each line to parse_line, which either
 * stores a map row or splits the line into words and hands a cursor over them to the parser for
 * that record. The parsers share one compiler object with the line number, the first error and the
 * room or part now receiving records, so the order of lines matters. print_level relies on the
 * same word tables and negative codes, so a change on one side needs its match on the other.
 */
#pragma once
// The level compiler: turns the readable description of one special level
// (data/levels/*.des) into the game's binary ".lev" file, and prints a
// compiled file back as that description.
//
// The text is line-based; '#' starts a comment outside quotes. The first
// record says the kind, "level rooms" or "level maze". Then, in any order
// before the first room or part:
//   flags noteleport hardfloor nomap shortsighted arboreal
//   message "<line>"                  (again for each further line)
//   cave foreground "<terrain>" background "<terrain>" [smoothed] [joined]
//        [lit|dark|randomlit] [walled]
// A rooms-kind level has
//   object_classes "<symbol>" ...     monster_classes "<symbol>" ...
//   room ["<name>"] [in "<parent>"] [at X Y] [size W H] [align H V]
//        [kind "<room kind>"] [chance N] [lit|dark] [filled]
// with the room's contents on the lines after it, and corridors:
//   corridor ROOM WALL DOOR ROOM WALL DOOR  |  corridor ROOM WALL DOOR none
//   corridor all
// A maze-kind level has "filling maze" or "filling "<terrain>"", then parts:
//   part [align H V]   followed by   map / rows of map characters / endmap
//   part whole                       (with a cave: the whole level, no map)
// and each part's records on the lines after it:
//   places X Y ...  object_classes ...  monster_classes ...
//   levregion KIND area X1 Y1 X2 Y2 [inlevel] [exclude X1 Y1 X2 Y2 [inlevel]]
//             [name "<text>"]
//   region X1 Y1 X2 Y2 [kind "<room kind>"] [prefilled] [lit|dark] [irregular]
//   door STATE at X Y       drawbridge at X Y DIRECTION [open]
//   walk at X Y up|down|left|right
//   undiggable X1 Y1 X2 Y2  unpassable X1 Y1 X2 Y2
//   ladder up|down at X Y   stairs up|down at X Y
// Contents, in rooms and parts alike:
//   stairs up|down [at X Y]  altar [at X Y] [align A] [shrine|highshrine|noshrine|randomshrine]
//   fountain [at X Y]   sink [at X Y]   pool [at X Y]     (sink and pool: rooms only)
//   trap "<trap>"|random [at X Y] [chance N]
//   monster "<kind>"|random [class "<symbol>"|class listed N|class any] [at X Y]
//        [align A] [chance N] [named "<name>"] [peaceful|hostile] [asleep|awake]
//        [looks feature|object "<text>"]
//   object "<kind>"|random [class ...] [at X Y] [chance N] [spe N]
//        [blessed|uncursed|cursed] [container|contained] [of "<monster>"|of random]
//        [named "<name>"]
//   gold N|random [at X Y]     engraving "<text>" [at X Y] [kind N]
//   door WALL POSITION [secret|plain] [state S [trapped]]       (rooms only)
// X and Y are numbers or "random"; in a maze part "place N" takes the N-th
// random place. A kind may be given by its number in the game's table.
// Names are those of the game's own tables; an unknown name or a value out
// of range is refused with the file name and line.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/version.h"
#include "display/glyphs.h"
#include "dungeon/level.h"
#include "dungeon/special_level_file.h"
#include "monsters/monster_kinds.h"
#include "objects/object_kinds.h"
#include "tools/tool_files.h"

namespace levc {

// The map characters and the terrain each stands for.
struct map_character {
    char symbol;
    int8_t terrain;
};
// Used in both directions: parse_map_row looks up the symbol and print_level the terrain, taking
// the first match each time. A symbol or terrain listed twice would therefore not survive a round
// trip. Wall corners, for instance, have no symbol here, so a map cannot spell them.
inline constexpr map_character map_characters[] = {
    {' ', terrain_stone},    {'|', terrain_vwall},     {'-', terrain_hwall},    {'T', terrain_tree},
    {'S', terrain_sdoor},    {'H', terrain_scorr},     {'P', terrain_pool},     {'}', terrain_moat},
    {'W', terrain_water},    {'L', terrain_lava},      {'F', terrain_iron_bars}, {'+', terrain_door},
    {'#', terrain_corridor}, {'.', terrain_room},      {'B', terrain_crosswall}, {'I', terrain_ice},
    {'A', terrain_air},      {'C', terrain_cloud},     {'{', terrain_fountain},  {'\\', terrain_throne},
    {'K', terrain_sink},     {'_', terrain_altar},     {'<', terrain_stairs},    {'=', terrain_ladder},
    {'G', terrain_grave},
};

// Terrain names for the filling and the cave.
inline constexpr const char *terrain_names[terrain_type_count] = {
    "stone", "vwall", "hwall", "tlcorner", "trcorner", "blcorner", "brcorner", "crosswall", "tuwall",
    "tdwall", "tlwall", "trwall", "dbwall", "tree", "sdoor", "scorr", "pool", "moat", "water",
    "drawbridge_up", "lava", "iron_bars", "door", "corridor", "room", "stairs", "ladder", "fountain",
    "throne", "sink", "grave", "altar", "ice", "drawbridge_down", "air", "cloud",
};

// Room kinds by name; the shops are "shop" and "shop N" for the N-th shop type.
struct room_kind_name {
    const char *name;
    int kind;
};
// "shop" stands for room_shop_base itself. The numbered shops are not listed; cursor::room_kind
// and printer::room_kind work them out as an offset from that base.
inline constexpr room_kind_name room_kind_names[] = {
    {"ordinary", room_ordinary},   {"throne", room_throne},       {"swamp", room_swamp},
    {"vault", room_vault},         {"beehive", room_beehive},     {"graveyard", room_graveyard},
    {"barracks", room_barracks},   {"zoo", room_zoo},             {"oracle", room_oracle},
    {"temple", room_temple},       {"leprechaun hall", room_leprechaun_hall},
    {"cockatrice nest", room_cockatrice_nest}, {"ant hole", room_ant_hole}, {"shop", room_shop_base},
};
// The plain "shop" takes number 0, so "shop N" accepts N from 1 to 12.
constexpr int shop_kinds = 13;

// The code is the number stored in the record. The printer searches by code, so two words with the
// same code would both print as the first.
struct alignment_word {
    const char *name;
    int code;
};
// "free" (-12) is accepted for monsters only; cursor::alignment refuses it for altars.
inline constexpr alignment_word alignment_words[] = {
    {"unaligned", 0}, {"chaotic", 1}, {"neutral", 2}, {"lawful", 4}, {"own", 3}, {"other", 7},
    {"first", -1},    {"second", -2}, {"third", -3},  {"level", -11}, {"free", -12},
};

struct region_word {
    const char *name;
    int kind;
};
inline constexpr region_word region_words[] = {
    {"down", lev::region_down_stairs}, {"up", lev::region_up_stairs},
    {"portal", lev::region_portal},    {"branch", lev::region_branch},
    {"teleport", lev::region_teleport}, {"frombelow", lev::region_arrival_from_below},
    {"fromabove", lev::region_arrival_from_above},
};

// Only the basic state is named here. "trapped" is a separate flag that the door parsers combine
// with the state, and printer::door_state splits the two again.
struct door_word {
    const char *name;
    int state;
};
inline constexpr door_word door_words[] = {
    {"none", door_none}, {"broken", door_broken}, {"open", door_open}, {"closed", door_closed},
    {"locked", door_locked},
};

// A plain pair of word and number. It also serves for directions, alignments and level flags,
// because cursor::word works on any table whose rows have a name and a value_of overload.
struct wall_word {
    const char *name;
    int code;
};
inline constexpr wall_word room_walls[] = {{"top", 1}, {"bottom", 2}, {"right", 4}, {"left", 8}};
inline constexpr wall_word walk_directions[] = {{"up", 1}, {"down", 2}, {"right", 4}, {"left", 8}};
inline constexpr wall_word bridge_directions[] = {{"north", 0}, {"south", 1}, {"east", 2}, {"west", 3}};
// Indexed by the stored alignment code, so the position of each word matters: code 3 is "centre".
// Empty entries are codes without a word, and printer::entry shows them as "?". The tables in the
// "part" branch of parse_line must use the same numbers.
inline constexpr const char *h_aligns[] = {"", "left", "halfleft", "centre", "halfright", "right"};
inline constexpr const char *v_aligns[] = {"", "top", "", "centre", "", "bottom"};

// Trap kinds are named by the explanations of their map symbols (40 + kind).
constexpr int trap_symbol_base = 40, trap_kinds = 22;

// Linear search where the first kind with the name wins. The result for an unknown name is -2,
// because -1 already means a random kind in the records; callers test for any negative value.
inline int monster_kind_by_name(const std::string &name) {
    for (int i = 0; i < monster_kind_count; ++i)
        if (monster_kinds[i].name && name == monster_kinds[i].name) return i;
    return -2;
}
// Same contract as monster_kind_by_name: the first match, or -2. Entries without a name are
// skipped, since comparing a string with a null pointer is undefined.
inline int object_kind_by_name(const std::string &name) {
    for (int i = 0; i < object_kind_count; ++i)
        if (kind_texts[i].name && name == kind_texts[i].name) return i;
    return -2;
}

// The state that lasts from one line to the next. The parsers fill file directly as they go, so
// after a failure it may hold half a level and must not be encoded.
struct compiler {
    std::string file_name;
    // 1-based once compile_level has started on the first line; it stays 0 for an empty text.
    int line = 0;
    std::string error;
    lev::level_file file;
    bool have_kind = false;
    // Where records go: the current room or part.
    lev::room_record *room = nullptr;
    // At most one of room and part is set: rooms arise only in a rooms-kind level and parts only
    // in a maze-kind one. Both point into vectors inside file, which must not reallocate while the
    // pointers are in use.
    lev::map_part *part = nullptr;
    // True between "map" and "endmap". Lines are then taken raw, without word splitting or
    // comments.
    bool in_map = false;
    // Counts the walk records of all parts together, because the limit applies to the whole level.
    size_t walks = 0;

    // Keeps only the first message, so a later failure caused by an earlier one cannot hide it. It
    // always returns false, which lets a parser report and give up in one return statement.
    bool fail(const std::string &message) {
        if (error.empty()) error = file_name + ":" + std::to_string(line) + ": " + message;
        return false;
    }
};

// Splits a line into words and quoted texts (see split_source_words).
inline bool split_words(compiler &c, const std::string &text, std::vector<std::string> *words) {
    // The right-hand side runs only when splitting fails, and fail returns false, so the whole
    // expression is true exactly when the words are usable.
    return split_source_words(text, words) || c.fail("unterminated quoted text");
}

// A reading position over the words of one line. Methods that read a value advance past it and
// report their own errors through c, so callers only pass the false on. It keeps references, so
// the compiler and the word list must outlive it.
struct cursor {
    compiler &c;
    const std::vector<std::string> &words;
    // Starts at 1 because word 0 is the record's keyword, which parse_line has already used.
    size_t next = 1;

    bool more() const { return next < words.size(); }
    // Quoted texts stay in the word list with their opening quote as a marker. That tells the
    // keyword random from a thing named "random".
    bool quoted() const { return more() && !words[next].empty() && words[next][0] == '"'; }
    // Does not check for the end of the line, so more() must have been true.
    const std::string &peek() const { return words[next]; }
    // Consumes the next word only if it matches, and otherwise leaves the position alone, so
    // callers can try one keyword after another. A quoted text never matches.
    bool take(const char *word) {
        if (more() && !quoted() && words[next] == word) {
            ++next;
            return true;
        }
        return false;
    }
    // Both bounds are inclusive, and *value is written only on success. The word is consumed even
    // when it turns out to be bad, which does no harm because a failed line ends the compilation.
    bool number(const char *what, long low, long high, long *value) {
        if (!more() || quoted()) return c.fail(std::string(what) + " needs a number");
        const std::string &w = words[next++];
        long v = 0;
        if (!whole_number(w, &v)) return c.fail("\"" + w + "\" is not a number");
        if (v < low || v > high)
            return c.fail(std::string(what) + " " + w + " is out of range " + std::to_string(low) + ".." +
                          std::to_string(high));
        *value = v;
        return true;
    }
    // Range-checks as long and then narrows to T. The caller must pass bounds that fit T, or the
    // cast would change the number: 0..127 is right for an int8_t field, 0..200 would not be.
    template <class T>
    bool number_into(const char *what, long low, long high, T *value) {
        long v = 0;
        if (!number(what, low, high, &v)) return false;
        *value = static_cast<T>(v);
        return true;
    }
    // Strips the marker quote before storing. The length is checked after *value is set, so on
    // failure the overlong text is already there and the error is recorded.
    bool text(const char *what, std::string *value) {
        if (!quoted()) return c.fail(std::string(what) + " needs a quoted text");
        *value = words[next++].substr(1);
        if (value->size() > static_cast<size_t>(lev::max_text_length))
            return c.fail(std::string(what) + " is longer than " + std::to_string(lev::max_text_length) + " characters");
        return true;
    }
    // Looks the word up in a table and gives the number of its row. A table with a new row type
    // also needs a value_of overload below; printer::word_of uses the same overloads for the
    // reverse lookup.
    template <class Table>
    bool word(const char *what, const Table &table, int *value) {
        if (!more() || quoted()) return c.fail(std::string(what) + " needs a word");
        const std::string &w = words[next++];
        for (const auto &row : table)
            if (w == row.name) {
                *value = value_of(row);
                return true;
            }
        return c.fail("unknown " + std::string(what) + " \"" + w + "\"");
    }
    static int value_of(const alignment_word &r) { return r.code; }
    static int value_of(const region_word &r) { return r.kind; }
    static int value_of(const door_word &r) { return r.state; }
    static int value_of(const wall_word &r) { return r.code; }

    // A coordinate: a number, "random", or in a maze part "place N".
    bool coordinate(const char *what, int8_t *value) {
        // Negative numbers carry the special cases, and they differ by level kind: random is -1 in
        // a room but -11 in a maze part, where -1 and down name the random places. "place 3" is
        // stored as -3. Place numbers have to stay at 10 or below, since the printer reads -11 and
        // lower as random.
        bool maze = c.file.kind == lev::kind_maze;
        if (take("random")) {
            *value = maze ? -11 : -1;
            return true;
        }
        if (maze && take("place")) {
            long n = 0;
            if (!number("place", 1, lev::max_random_entries, &n)) return false;
            // The check uses the places read so far, so the "places" line must come before the
            // records that refer to it.
            if (c.part && static_cast<size_t>(n) > c.part->places_x.size())
                return c.fail("place " + std::to_string(n) + " is not among the part's places");
            *value = static_cast<int8_t>(-n);
            return true;
        }
        // One upper limit serves x and y alike, so a y beyond the bottom of the map is not caught
        // here.
        return number_into(what, 0, maze ? 79 : 78, value);
    }
    // "at X Y", or in a maze part "at place N" for both coordinates.
    bool at(int8_t *x, int8_t *y) {
        // A missing "at" counts as success and leaves *x and *y untouched. Callers therefore set
        // their default position first, or check for remaining words when the position is
        // required.
        if (!take("at")) return true;
        // "at place 2" gives -2 for both x and y, because one place number stands for a pair of
        // coordinates. The word is only peeked at, since coordinate consumes it itself.
        if (c.file.kind == lev::kind_maze && more() && !quoted() && peek() == "place") {
            if (!coordinate("x", x)) return false;
            *y = *x;
            return true;
        }
        return coordinate("x", x) && coordinate("y", y);
    }
    // The monster argument tells whether "free" is acceptable here; altars pass false.
    bool alignment(int8_t *code, bool monster) {
        int v = 0;
        if (!word("alignment", alignment_words, &v)) return false;
        if (v == -12 && !monster) return c.fail("\"free\" is an alignment of monsters only");
        *code = static_cast<int8_t>(v);
        return true;
    }
    bool room_kind(int8_t *kind) {
        std::string name;
        if (!text("kind", &name)) return false;
        for (const room_kind_name &r : room_kind_names)
            if (name == r.name) {
                *kind = static_cast<int8_t>(r.kind);
                return true;
            }
        // "shop 3" is stored as room_shop_base + 3. The plain "shop" was already matched by the
        // table, and a text after "shop " that does not start with a number gives 0 and is
        // refused.
        if (name.rfind("shop ", 0) == 0) {
            int n = std::atoi(name.c_str() + 5);
            if (n >= 1 && n < shop_kinds) {
                *kind = static_cast<int8_t>(room_shop_base + n);
                return true;
            }
        }
        return c.fail("unknown room kind \"" + name + "\"");
    }
    // The index in terrain_names is the terrain code itself, so that list has to keep the order of
    // the game's terrain types.
    bool terrain(const char *what, int8_t *value) {
        std::string name;
        if (!text(what, &name)) return false;
        for (int i = 0; i < terrain_type_count; ++i)
            if (name == terrain_names[i]) {
                *value = static_cast<int8_t>(i);
                return true;
            }
        return c.fail("unknown terrain \"" + name + "\"");
    }
    // A class: a quoted symbol, "listed N" from the random list, or "any".
    bool class_code(const std::vector<char> &listed, int8_t *value) {
        // The code is -11 for any class, -N for the N-th listed class and the character itself for
        // a symbol. The result may thus be a symbol the game does not know; the callers check
        // that, because monsters and objects have different sets.
        if (take("any")) {
            *value = -11;
            return true;
        }
        if (take("listed")) {
            long n = 0;
            if (!number("listed", 1, lev::max_random_entries, &n)) return false;
            // Checked against the list as it stands now, so the class list must come before its
            // first use.
            if (static_cast<size_t>(n) > listed.size())
                return c.fail("class " + std::to_string(n) + " is not among the random classes");
            *value = static_cast<int8_t>(-n);
            return true;
        }
        std::string symbol;
        if (!text("class", &symbol)) return false;
        if (symbol.size() != 1) return c.fail("a class is one symbol");
        *value = static_cast<int8_t>(symbol[0]);
        return true;
    }
    // Called when a record has all it needs; a leftover word is an error, so a misspelled option
    // is not silently ignored.
    bool done() {
        if (more()) return c.fail("unexpected \"" + words[next] + "\"");
        return true;
    }
};

inline bool monster_class_known(char symbol) {
    // Starts at 1, so entry 0 of the class table is not accepted as a class.
    for (int i = 1; i < monster_class_count; ++i)
        if (monster_classes[i].symbol == symbol) return true;
    return false;
}
inline bool object_class_known(char symbol) {
    static const char symbols[] = "])[=\"(%!?+/$*`0_.";
    // strchr also finds the terminating zero of the string, so a zero symbol has to be ruled out
    // first.
    return symbol && std::strchr(symbols, symbol) != nullptr;
}

// Reads the random class list of a level or a part. The list is cleared first, so a second line of
// the same kind replaces the first instead of adding to it.
inline bool parse_classes(cursor &w, std::vector<char> *classes, bool monsters) {
    classes->clear();
    while (w.more()) {
        std::string s;
        if (!w.text("class", &s)) return false;
        if (s.size() != 1) return w.c.fail("a class is one symbol");
        if (monsters ? !monster_class_known(s[0]) : !object_class_known(s[0]))
            return w.c.fail("unknown " + std::string(monsters ? "monster" : "object") + " class '" + s + "'");
        if (classes->size() >= static_cast<size_t>(lev::max_random_entries))
            return w.c.fail("more than " + std::to_string(lev::max_random_entries) + " random classes");
        classes->push_back(s[0]);
    }
    return true;
}

// Appends a finished record to its list. The 256th record is refused. The record is copied, so the
// parsers can build it in a local variable and drop it when the line fails.
template <class T>
bool add_record(compiler &c, std::vector<T> &list, const T &record) {
    if (list.size() >= 255) return c.fail("more than 255 records of one kind");
    list.push_back(record);
    return true;
}

// Gives the list that "class listed N" refers to: the current part's own list in a maze level, or
// the one for the whole file in a rooms level.
inline const std::vector<char> &monster_list(compiler &c) {
    return c.part ? c.part->monster_classes : c.file.monster_classes;
}
inline const std::vector<char> &object_list(compiler &c) { return c.part ? c.part->object_classes : c.file.object_classes; }

// Reads the kind first, then the options in any order until the words run out. The caller has
// already set the default position. When an option is repeated, the last one wins.
inline bool parse_monster(cursor &w, lev::monster_record *m) {
    compiler &c = w.c;
    if (w.take("random")) {
        m->kind = -1;
    } else if (w.quoted()) {
        std::string name;
        w.text("monster", &name);
        int kind = monster_kind_by_name(name);
        if (kind < 0) return c.fail("unknown monster \"" + name + "\"");
        m->kind = static_cast<int16_t>(kind);
        m->monster_class = static_cast<int8_t>(monster_classes[monster_kinds[kind].mclass].symbol);
    } else if (!w.number_into("monster", 0, monster_kind_count - 1, &m->kind)) {
        return false;
    }
    // The class follows from the kind, or is "any" (-11) for a random monster. This has to happen
    // before the options are read, because an explicit "class" is meant to override it.
    if (m->kind >= 0) m->monster_class = static_cast<int8_t>(monster_classes[monster_kinds[m->kind].mclass].symbol);
    else m->monster_class = -11;
    while (w.more()) {
        if (w.take("class")) {
            if (!w.class_code(monster_list(c), &m->monster_class)) return false;
            // Only a real symbol is looked up; the negative codes for "any" and "listed N" were
            // settled by class_code.
            if (m->monster_class >= 0 && !monster_class_known(static_cast<char>(m->monster_class)))
                return c.fail("unknown monster class");
        } else if (w.take("at")) {
            // Steps back onto "at", because cursor::at expects to take that word itself. Without
            // this it would find a number, treat the position as missing and leave it unset.
            --w.next;
            if (!w.at(&m->x, &m->y)) return false;
        } else if (w.take("align")) {
            if (!w.alignment(&m->alignment, true)) return false;
        } else if (w.take("chance")) {
            if (!w.number_into("chance", 0, 100, &m->chance)) return false;
        } else if (w.take("named")) {
            if (!w.text("named", &m->name)) return false;
        } else if (w.take("peaceful")) {
            m->peaceful = 1;
        } else if (w.take("hostile")) {
            m->peaceful = 0;
        } else if (w.take("asleep")) {
            m->asleep = 1;
        } else if (w.take("awake")) {
            m->asleep = 0;
        } else if (w.take("looks")) {
            if (w.take("feature")) {
                m->appearance_type = 1;
                if (!w.text("looks", &m->appearance)) return false;
                bool found = false;
                // A feature is named by the explanation of its map symbol, and must match one
                // exactly.
                for (int i = 0; i < map_symbol_rows && !found; ++i) found = m->appearance == map_symbol_table[i].explanation;
                if (!found) return c.fail("unknown map feature \"" + m->appearance + "\"");
            } else if (w.take("object")) {
                m->appearance_type = 2;
                if (!w.text("looks", &m->appearance)) return false;
                if (object_kind_by_name(m->appearance) < 0) return c.fail("unknown object \"" + m->appearance + "\"");
            } else {
                return c.fail("\"looks\" needs feature or object");
            }
        } else {
            // Reached only while a word is left, so done() reports that word and returns false
            // here. The other option loops end the same way, so no record is dropped without an
            // error.
            return w.done();
        }
    }
    return true;
}

// Works like parse_monster: the kind, then the class that goes with it, then options in any order
// that may override what came before.
inline bool parse_object(cursor &w, lev::object_record *o) {
    compiler &c = w.c;
    if (w.take("random")) {
        o->kind = -1;
        o->object_class = -11;
    } else if (w.quoted()) {
        std::string name;
        w.text("object", &name);
        int kind = object_kind_by_name(name);
        if (kind < 0) return c.fail("unknown object \"" + name + "\"");
        o->kind = static_cast<int16_t>(kind);
    } else if (!w.number_into("object", 0, object_kind_count - 1, &o->kind)) {
        return false;
    }
    if (o->kind >= 0) {
        // Indexed by the object's class number; the leading zero fills slot 0 so that real classes
        // start at 1. Class 3 gives '[', for example. The string holds 18 symbols, so a class
        // outside 1..17 becomes -11, any class.
        static const char symbols[] = "\0])[=\"(%!?+/$*`0_.";
        int cls = object_kinds[o->kind].object_class;
        o->object_class = cls > 0 && cls < static_cast<int>(sizeof symbols - 1) ? symbols[cls] : -11;
    }
    while (w.more()) {
        if (w.take("class")) {
            if (!w.class_code(object_list(c), &o->object_class)) return false;
            if (o->object_class >= 0 && !object_class_known(static_cast<char>(o->object_class)))
                return c.fail("unknown object class");
        } else if (w.take("at")) {
            --w.next;
            if (!w.at(&o->x, &o->y)) return false;
        } else if (w.take("chance")) {
            if (!w.number_into("chance", 0, 100, &o->chance)) return false;
        } else if (w.take("spe")) {
            if (!w.number_into("spe", -127, 127, &o->enchantment)) return false;
        } else if (w.take("blessed")) {
            o->curse = 1;
        } else if (w.take("uncursed")) {
            o->curse = 2;
        } else if (w.take("cursed")) {
            o->curse = 3;
        } else if (w.take("container")) {
            o->containment = 2;
        } else if (w.take("contained")) {
            o->containment = 1;
        } else if (w.take("of")) {
            if (w.take("random")) {
                // -2 asks for a random monster. It is kept apart from other negative values, for
                // which the printer writes no "of" at all.
                o->monster_kind = -2;
            } else if (w.quoted()) {
                std::string name;
                w.text("of", &name);
                int kind = monster_kind_by_name(name);
                if (kind < 0) return c.fail("unknown monster \"" + name + "\"");
                o->monster_kind = kind;
            } else if (!w.number_into("of", 0, monster_kind_count - 1, &o->monster_kind)) {
                return false;
            }
        } else if (w.take("named")) {
            if (!w.text("named", &o->name)) return false;
        } else {
            return w.done();
        }
    }
    return true;
}

// The contents that rooms and parts share; false with handled unset when
// the keyword is none of them.
inline bool parse_content(cursor &w, const std::string &key, bool *handled) {
    compiler &c = w.c;
    *handled = true;
    // Exactly one of the two is set when this is called: parse_line refuses contents before the
    // first room or part.
    lev::room_record *room = c.room;
    lev::map_part *part = c.part;
    if (key == "stairs" && (room || part)) {
        lev::stairs_record s;
        if (w.take("up")) s.up = 1;
        else if (!w.take("down")) return c.fail("\"stairs\" needs up or down");
        if (room) {
            s.x = s.y = -1;
            if (!w.at(&s.x, &s.y) || !w.done()) return false;
            return add_record(c, room->stairs, s);
        }
        // Checked here because cursor::at would accept a missing position. In a room the same
        // omission simply means a random place.
        if (!w.more()) return c.fail("stairs in a part need \"at\"");
        if (!w.at(&s.x, &s.y) || !w.done()) return false;
        return add_record(c, part->stairs, s);
    }
    if (key == "altar") {
        lev::altar_record a;
        // The default is a random position, written with the code of the level kind: -1 in a room,
        // -11 in a part. The records below do the same, so "at" may be left out.
        a.x = a.y = room ? -1 : -11;
        a.shrine = 0;
        while (w.more()) {
            if (w.take("at")) {
                --w.next;
                if (!w.at(&a.x, &a.y)) return false;
            } else if (w.take("align")) {
                if (!w.alignment(&a.alignment, false)) return false;
            } else if (w.take("shrine")) {
                a.shrine = 1;
            } else if (w.take("highshrine")) {
                a.shrine = 2;
            } else if (w.take("noshrine")) {
                a.shrine = 0;
            } else if (w.take("randomshrine")) {
                a.shrine = -1;
            } else {
                return w.done();
            }
        }
        return add_record(c, room ? room->altars : part->altars, a);
    }
    // In a part, "sink" and "pool" do not match here and end up as unknown records in
    // parse_part_record.
    if (key == "fountain" || (room && (key == "sink" || key == "pool"))) {
        lev::spot s;
        s.x = s.y = room ? -1 : -11;
        if (!w.at(&s.x, &s.y) || !w.done()) return false;
        if (!room) return add_record(c, part->fountains, s);
        return add_record(c, key == "fountain" ? room->fountains : key == "sink" ? room->sinks : room->pools, s);
    }
    if (key == "trap") {
        lev::trap_record t;
        t.x = t.y = room ? -1 : -11;
        if (w.take("random")) {
            t.kind = 0;
        } else {
            std::string name;
            if (!w.text("trap", &name)) return false;
            t.kind = 0;
            // Kind k is named by entry 40 + k of the symbol table, so kind 1 uses entry 41 and
            // kind 22 entry 62. The loop stops once t.kind is set; 0 stays reserved for a random
            // trap.
            for (int k = 1; k <= trap_kinds && !t.kind; ++k)
                if (name == map_symbol_table[trap_symbol_base + k].explanation) t.kind = static_cast<int8_t>(k);
            if (!t.kind) return c.fail("unknown trap \"" + name + "\"");
        }
        while (w.more()) {
            if (w.take("chance")) {
                if (!w.number_into("chance", 0, 100, &t.chance)) return false;
            } else if (w.take("at")) {
                --w.next;
                if (!w.at(&t.x, &t.y)) return false;
            } else {
                return w.done();
            }
        }
        return add_record(c, room ? room->traps : part->traps, t);
    }
    if (key == "monster") {
        lev::monster_record m;
        m.x = m.y = room ? -1 : -11;
        if (!parse_monster(w, &m)) return false;
        return add_record(c, room ? room->monsters : part->monsters, m);
    }
    if (key == "object") {
        lev::object_record o;
        o.x = o.y = room ? -1 : -11;
        if (!parse_object(w, &o)) return false;
        return add_record(c, room ? room->objects : part->objects, o);
    }
    if (key == "gold") {
        lev::gold_record g;
        g.x = g.y = room ? -1 : -11;
        // -1 stands for a random amount, which is why a written amount must be at least 1.
        if (w.take("random")) g.amount = -1;
        else if (!w.number_into("gold", 1, 0x7FFFFFFF, &g.amount)) return false;
        if (!w.at(&g.x, &g.y) || !w.done()) return false;
        return add_record(c, room ? room->gold : part->gold, g);
    }
    if (key == "engraving") {
        lev::engraving_record e;
        e.x = e.y = room ? -1 : -11;
        if (!w.text("engraving", &e.text)) return false;
        while (w.more()) {
            if (w.take("kind")) {
                if (!w.number_into("kind", 0, 6, &e.kind)) return false;
            } else if (w.take("at")) {
                --w.next;
                if (!w.at(&e.x, &e.y)) return false;
            } else {
                return w.done();
            }
        }
        return add_record(c, room ? room->engravings : part->engravings, e);
    }
    *handled = false;
    // An unknown keyword is not a failure at this point. It gives true with *handled false, and
    // the caller decides whether the keyword is one of its own records or an error.
    return true;
}

// Reads the room line itself and makes the new room the target of the content lines after it.
inline bool parse_room(cursor &w) {
    compiler &c = w.c;
    // This limit matches the space reserved in compile_level. Letting more rooms through could
    // move the vector and leave c.room dangling.
    if (c.file.rooms.size() >= static_cast<size_t>(lev::max_file_rooms))
        return c.fail("more than " + std::to_string(lev::max_file_rooms) + " rooms");
    lev::room_record r;
    // The result is not tested here: an overlong name is still recorded by fail, and compile_level
    // checks the recorded error after the last line.
    if (w.quoted()) w.text("room", &r.name);
    while (w.more()) {
        if (w.take("in")) {
            if (!w.text("in", &r.parent)) return false;
            bool found = false;
            // Only rooms already read can be parents, so a parent stands before its subrooms.
            // Unnamed rooms are left out, or an empty parent text would match the first of them.
            for (const auto &other : c.file.rooms) found = found || (!other.name.empty() && other.name == r.parent);
            if (!found) return c.fail("no room \"" + r.parent + "\" comes before this one");
        } else if (w.take("at")) {
            --w.next;
            if (!w.at(&r.x, &r.y)) return false;
        } else if (w.take("size")) {
            if (!w.number_into("width", 1, 76, &r.width) || !w.number_into("height", 1, 18, &r.height)) return false;
        } else if (w.take("align")) {
            int h = 0, v = 0;
            static constexpr wall_word hs[] = {{"left", 1}, {"centre", 3}, {"right", 5}, {"random", -1}};
            static constexpr wall_word vs[] = {{"top", 1}, {"centre", 3}, {"bottom", 5}, {"random", -1}};
            if (!w.word("alignment", hs, &h) || !w.word("alignment", vs, &v)) return false;
            r.x_align = static_cast<int8_t>(h);
            r.y_align = static_cast<int8_t>(v);
        } else if (w.take("kind")) {
            if (!w.room_kind(&r.kind)) return false;
        } else if (w.take("chance")) {
            if (!w.number_into("chance", 0, 100, &r.chance)) return false;
        } else if (w.take("lit")) {
            r.lit = 1;
        } else if (w.take("dark")) {
            r.lit = 0;
        } else if (w.take("filled")) {
            r.filled = 1;
        } else {
            return w.done();
        }
    }
    // Tested after all options, because "in" may follow "at" on the line. A room without a parent
    // is placed by grid cell, so 6 is refused; a subroom's numbers may go up to the 78 that
    // coordinate allows. Random is -1 and passes.
    if (r.parent.empty() && ((r.x > 5) || (r.y > 5))) return c.fail("a room's place is 1..5 on the grid");
    c.file.rooms.push_back(r);
    // The pointer stays valid while later rooms are added, because compile_level reserved room for
    // all of them in advance.
    c.room = &c.file.rooms.back();
    return true;
}

// Rooms are named by their index in the file, counting from 0 and including subrooms. With three
// rooms read so far, 0..2 are accepted, so a corridor must come after both rooms it joins.
inline bool parse_corridor(cursor &w) {
    compiler &c = w.c;
    lev::corridor_record k;
    // Ends the current room. Contents after a corridor line are refused until another "room"
    // starts, so they cannot land in the wrong room.
    c.room = nullptr;
    if (w.take("all")) {
        // -1 as the source marks "corridor all"; the printer tests for this value before it looks
        // at any other field.
        k.source_room = -1;
    } else {
        long n = 0;
        int wall = 0;
        long rooms = static_cast<long>(c.file.rooms.size()) - 1;
        if (rooms < 0) return c.fail("a corridor before any room");
        if (!w.number("room", 0, rooms, &n)) return false;
        k.source_room = static_cast<int8_t>(n);
        if (!w.word("wall", room_walls, &wall)) return false;
        k.source_wall = static_cast<int8_t>(wall);
        if (!w.number_into("door", 0, 127, &k.source_door)) return false;
        if (w.take("none")) {
            k.destination_room = -1;
        } else {
            if (!w.number("room", 0, rooms, &n)) return false;
            k.destination_room = static_cast<int8_t>(n);
            if (!w.word("wall", room_walls, &wall)) return false;
            k.destination_wall = static_cast<int8_t>(wall);
            if (!w.number_into("door", 0, 127, &k.destination_door)) return false;
        }
    }
    if (!w.done()) return false;
    return add_record(c, c.file.corridors, k);
}

// Handles the records that only a maze part has. parse_content must have been tried first, since a
// keyword unknown here is reported as an error.
inline bool parse_part_record(cursor &w, const std::string &key) {
    compiler &c = w.c;
    lev::map_part &p = *c.part;
    if (key == "places") {
        // A second "places" line replaces the first. Records read before it keep their place
        // numbers, which are not checked again.
        p.places_x.clear();
        p.places_y.clear();
        while (w.more()) {
            int8_t x = 0, y = 0;
            // Coordinates are read in pairs, so the two lists keep the same length; "places 3 4 5"
            // fails because the last y is missing.
            if (!w.number_into("x", 0, 79, &x) || !w.number_into("y", 0, 20, &y)) return false;
            if (p.places_x.size() >= static_cast<size_t>(lev::max_random_entries))
                return c.fail("more than " + std::to_string(lev::max_random_entries) + " random places");
            p.places_x.push_back(x);
            p.places_y.push_back(y);
        }
        return true;
    }
    if (key == "levregion") {
        lev::level_region_record r;
        int kind = 0;
        if (!w.word("level region", region_words, &kind)) return false;
        r.kind = static_cast<uint8_t>(kind);
        if (!w.take("area")) return c.fail("\"levregion\" needs an area");
        // Reads four corners and an optional "inlevel", for both the area and the exclusion. The
        // words of this record have a fixed order: area, exclude, name.
        auto box = [&](int8_t *b, uint8_t *in_level) {
            for (int i = 0; i < 4; ++i)
                if (!w.number_into("corner", 0, 79, &b[i])) return false;
            if (w.take("inlevel")) *in_level = 1;
            return true;
        };
        if (!box(r.area, &r.area_in_level)) return false;
        if (w.take("exclude") && !box(r.exclusion, &r.exclusion_in_level)) return false;
        if (w.take("name") && !w.text("name", &r.name)) return false;
        if (!w.done()) return false;
        return add_record(c, p.level_regions, r);
    }
    if (key == "object_classes") return parse_classes(w, &p.object_classes, false);
    if (key == "monster_classes") return parse_classes(w, &p.monster_classes, true);
    if (key == "region") {
        lev::region_record r;
        if (!w.coordinate("x", &r.x1) || !w.coordinate("y", &r.y1) || !w.coordinate("x", &r.x2) ||
            !w.coordinate("y", &r.y2))
            return false;
        r.kind = 0;
        bool prefilled = false;
        while (w.more()) {
            if (w.take("kind")) {
                if (!w.room_kind(&r.kind)) return false;
            } else if (w.take("prefilled")) {
                prefilled = true;
            } else if (w.take("lit")) {
                r.lit = 1;
            } else if (w.take("dark")) {
                r.lit = 0;
            } else if (w.take("irregular")) {
                r.irregular = 1;
            } else {
                return w.done();
            }
        }
        if (r.kind < 0) r.kind = 0;
        // Added only after all options are read, so "prefilled" may stand before or after "kind".
        // The printer subtracts the same offset to get the room kind back.
        if (prefilled) r.kind = static_cast<int8_t>(r.kind + lev::prefilled_offset);
        return add_record(c, p.regions, r);
    }
    if (key == "door") {
        lev::maze_door_record d;
        int state = 0;
        // A random door takes no "trapped" word: the flag is read only after a named state, so
        // here it would be reported as unexpected.
        if (w.take("random")) {
            d.state = lev::random_door_state;
        } else {
            if (!w.word("door state", door_words, &state)) return false;
            if (w.take("trapped")) state |= door_trapped;
            d.state = static_cast<uint8_t>(state);
        }
        if (!w.more()) return c.fail("a door in a part needs \"at\"");
        if (!w.at(&d.x, &d.y) || !w.done()) return false;
        return add_record(c, p.doors, d);
    }
    if (key == "drawbridge") {
        lev::drawbridge_record d;
        int direction = 0;
        if (!w.more() || !w.at(&d.x, &d.y)) return false;
        if (!w.word("direction", bridge_directions, &direction)) return false;
        d.direction = static_cast<int8_t>(direction);
        if (w.take("open")) d.open = 1;
        if (!w.done()) return false;
        return add_record(c, p.drawbridges, d);
    }
    if (key == "walk") {
        lev::walk_record r;
        int direction = 0;
        if (!w.more() || !w.at(&r.x, &r.y)) return false;
        if (!w.word("direction", walk_directions, &direction) || !w.done()) return false;
        r.direction = static_cast<int8_t>(direction);
        // Counted before the record is stored and never reset at a new part, so walks spread over
        // several parts share the one limit.
        if (++c.walks > static_cast<size_t>(lev::max_walks))
            return c.fail("more than " + std::to_string(lev::max_walks) + " maze walks");
        return add_record(c, p.walks, r);
    }
    if (key == "undiggable" || key == "unpassable") {
        lev::box_record b;
        if (!w.coordinate("x", &b.x1) || !w.coordinate("y", &b.y1) || !w.coordinate("x", &b.x2) ||
            !w.coordinate("y", &b.y2) || !w.done())
            return false;
        return add_record(c, key == "undiggable" ? p.undiggable : p.unpassable, b);
    }
    if (key == "ladder") {
        lev::stairs_record s;
        if (w.take("up")) s.up = 1;
        else if (!w.take("down")) return c.fail("\"ladder\" needs up or down");
        if (!w.more() || !w.at(&s.x, &s.y) || !w.done()) return false;
        return add_record(c, p.ladders, s);
    }
    return c.fail("unknown record \"" + key + "\" in a part");
}

// Appends one row to the current part's map. Each character counts, including trailing spaces,
// which stand for stone; only carriage returns at the end are dropped.
inline bool parse_map_row(compiler &c, const std::string &text) {
    lev::map_part &p = *c.part;
    std::string row = text;
    while (!row.empty() && (row.back() == '\r')) row.pop_back();
    if (row.size() > 79) return c.fail("a map row wider than 79 columns");
    if (p.height >= 21) return c.fail("a map taller than 21 rows");
    // The first row fixes the width and all later rows must equal it, because cells are later
    // found by row times width plus column.
    if (p.height == 0) p.width = static_cast<uint8_t>(row.size());
    else if (row.size() != p.width) return c.fail("map rows of different widths");
    if (row.empty()) return c.fail("an empty map row");
    for (char ch : row) {
        bool found = false;
        for (const map_character &m : map_characters)
            if (m.symbol == ch) {
                // Cells are stored row after row without separators. In a map 5 wide, column 2 of
                // row 3 is cell 3 * 5 + 2 = 17.
                p.map.push_back(m.terrain);
                found = true;
                break;
            }
        if (!found) return c.fail(std::string("unknown map character '") + ch + "'");
    }
    ++p.height;
    return true;
}

// Sends one line to the parser it belongs to. The checks go from the outside in: an open map, the
// "level" record, the records for the whole level, then those of the level kind.
inline bool parse_line(compiler &c, const std::string &text) {
    if (c.in_map) {
        // Must match the whole line, so an indented "endmap" is taken as a map row. Map lines are
        // handled before word splitting because '#', spaces and quotes are ordinary cells or
        // errors there, not syntax.
        if (text == "endmap" || text == "endmap\r") {
            c.in_map = false;
            if (c.part->height == 0) return c.fail("an empty map");
            return true;
        }
        return parse_map_row(c, text);
    }
    std::vector<std::string> words;
    if (!split_words(c, text, &words)) return false;
    // A blank line, or one with only a comment, is fine anywhere outside a map, even before the
    // "level" record.
    if (words.empty()) return true;
    cursor w{c, words};
    const std::string &key = words[0];
    if (!c.have_kind) {
        if (key != "level") return c.fail("the file must begin with \"level rooms\" or \"level maze\"");
        if (w.take("rooms")) c.file.kind = lev::kind_rooms;
        else if (w.take("maze")) c.file.kind = lev::kind_maze;
        else return c.fail("\"level\" needs rooms or maze");
        c.have_kind = true;
        return w.done();
    }
    // All four tests are needed: a corridor line clears c.room, and "corridor all" can come before
    // any room, when only the corridor list shows that the body has begun.
    bool body_started = c.room || c.part || !c.file.rooms.empty() || !c.file.corridors.empty();
    if (key == "flags" || key == "message" || key == "cave") {
        if (body_started) return c.fail("\"" + key + "\" belongs before the first room or part");
        if (key == "flags") {
            while (w.more()) {
                // The bits follow the order of the names in print_level, where bit i prints name
                // i. Several "flags" lines add up, since the bits are combined.
                static constexpr wall_word names[] = {{"noteleport", 1}, {"hardfloor", 2}, {"nomap", 4},
                                                      {"shortsighted", 8}, {"arboreal", 16}};
                int bit = 0;
                if (!w.word("flag", names, &bit)) return false;
                c.file.flags |= static_cast<uint32_t>(bit);
            }
            return true;
        }
        if (key == "message") {
            std::string line;
            if (!w.text("message", &line) || !w.done()) return false;
            // Lines are joined with a newline, which counts toward the 255 characters: "abc" and
            // "de" make 6. print_level splits at the newlines again.
            std::string joined = c.file.message.empty() ? line : c.file.message + "\n" + line;
            if (joined.size() > 255) return c.fail("the message is longer than 255 characters");
            c.file.message = joined;
            return true;
        }
        c.file.init.present = 1;
        while (w.more()) {
            if (w.take("foreground")) {
                if (!w.terrain("foreground", &c.file.init.foreground)) return false;
            } else if (w.take("background")) {
                if (!w.terrain("background", &c.file.init.background)) return false;
            } else if (w.take("smoothed")) {
                c.file.init.smoothed = 1;
            } else if (w.take("joined")) {
                c.file.init.joined = 1;
            } else if (w.take("lit")) {
                c.file.init.lit = 1;
            } else if (w.take("dark")) {
                c.file.init.lit = 0;
            } else if (w.take("randomlit")) {
                // Light has three values here: 1 lit, 0 dark and -1 random.
                c.file.init.lit = -1;
            } else if (w.take("walled")) {
                c.file.init.walled = 1;
            } else {
                return w.done();
            }
        }
        return true;
    }
    if (c.file.kind == lev::kind_rooms) {
        // Accepted only before the body. After a room has started, the keyword falls through and
        // is refused as an unknown record, or as outside a room.
        if (key == "object_classes" && !body_started) return parse_classes(w, &c.file.object_classes, false);
        if (key == "monster_classes" && !body_started) return parse_classes(w, &c.file.monster_classes, true);
        if (key == "room") return parse_room(w);
        if (key == "corridor") return parse_corridor(w);
        if (!c.room) return c.fail("\"" + key + "\" outside a room");
        if (key == "door") {
            lev::room_door_record d;
            int v = 0;
            if (w.take("random")) d.wall = -1;
            else if (!w.word("wall", room_walls, &v)) return false;
            else d.wall = static_cast<int8_t>(v);
            // -1 asks for a random position along the wall, as it does for the wall itself just
            // above.
            if (w.take("random")) d.position = -1;
            else if (!w.number_into("position", 0, 75, &d.position)) return false;
            while (w.more()) {
                if (w.take("secret")) {
                    d.secret = 1;
                } else if (w.take("plain")) {
                    d.secret = 0;
                } else if (w.take("state")) {
                    if (!w.word("door state", door_words, &v)) return false;
                    // The flag shares one number with the state, so a locked trapped door is
                    // door_locked | door_trapped.
                    if (w.take("trapped")) v |= door_trapped;
                    d.state = static_cast<int8_t>(v);
                } else {
                    return w.done();
                }
            }
            return add_record(c, c.room->doors, d);
        }
        bool handled = false;
        if (!parse_content(w, key, &handled)) return false;
        if (!handled) return c.fail("unknown record \"" + key + "\"");
        return true;
    }
    if (key == "filling") {
        if (body_started) return c.fail("\"filling\" belongs before the first part");
        if (w.take("maze")) {
            c.file.filling = lev::fill_maze_grid;
            return w.done();
        }
        int8_t t = 0;
        if (!w.terrain("filling", &t) || !w.done()) return false;
        c.file.filling = static_cast<uint8_t>(t);
        return true;
    }
    if (key == "part") {
        if (c.file.parts.size() >= static_cast<size_t>(lev::max_parts))
            return c.fail("more than " + std::to_string(lev::max_parts) + " parts");
        // Width stays 0 until a map row or "part whole" sets it, so it tells whether the previous
        // part ever got its map.
        if (c.part && !c.part->width && !(c.file.init.present)) return c.fail("the part before this one has no map");
        c.file.parts.emplace_back();
        // Later parts do not move this one, because the limit above matches the space reserved in
        // compile_level.
        c.part = &c.file.parts.back();
        if (w.take("whole")) {
            if (!c.file.init.present) return c.fail("\"part whole\" needs a cave");
            // The size of 1 by 1 makes the part count as having a map, so a "map" line in it is
            // refused, but no cells are stored. print_level therefore has to recognise such a part
            // before it reads the map.
            c.part->width = c.part->height = 1;
            c.part->x_align = c.part->y_align = 1;
            return w.done();
        }
        if (w.take("align")) {
            int h = 0, v = 0;
            static constexpr wall_word hs[] = {{"left", 1}, {"halfleft", 2}, {"centre", 3}, {"halfright", 4}, {"right", 5}};
            static constexpr wall_word vs[] = {{"top", 1}, {"centre", 3}, {"bottom", 5}};
            if (!w.word("alignment", hs, &h) || !w.word("alignment", vs, &v)) return false;
            c.part->x_align = static_cast<uint8_t>(h);
            c.part->y_align = static_cast<uint8_t>(v);
        }
        return w.done();
    }
    if (!c.part) return c.fail("\"" + key + "\" before the first part");
    if (key == "map") {
        if (c.part->height) return c.fail("a part has one map");
        // From the next line on, parse_line passes text to parse_map_row until "endmap" appears.
        c.in_map = true;
        return w.done();
    }
    bool handled = false;
    // The shared contents are tried before the part's own records. "door" is left out of the
    // shared ones because doors are written differently in rooms and in parts.
    if (!parse_content(w, key, &handled)) return false;
    if (handled) return true;
    return parse_part_record(w, key);
}

// Compiles the description; false with "file:line: message" in *error.
inline bool compile_level(const std::string &text, const std::string &file_name, std::vector<uint8_t> *bytes,
                          std::string *error) {
    compiler c;
    c.file_name = file_name;
    // Reserving the maximum up front keeps c.room and c.part valid, since push_back within the
    // capacity does not move the elements. The limits in parse_room and in the "part" branch rely
    // on these same constants.
    c.file.rooms.reserve(lev::max_file_rooms);
    c.file.parts.reserve(lev::max_parts);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline. A newline at the very end does not produce an extra
        // empty line, because start then equals the text size.
        if (end == std::string::npos) end = text.size();
        ++c.line;
        if (!parse_line(c, text.substr(start, end - start))) {
            *error = c.error;
            return false;
        }
        start = end + 1;
    }
    // These faults show only at the end of the text, so they are reported with the number of the
    // last line. fail keeps an earlier recorded error if there is one.
    if (c.in_map) c.fail("the map has no \"endmap\"");
    else if (!c.have_kind) c.fail("the file has no \"level\" record");
    else if (c.file.kind == lev::kind_maze && c.file.parts.empty()) c.fail("a maze level needs a part");
    else if (c.file.kind == lev::kind_maze && !c.file.parts.back().width) c.fail("the last part has no map");
    if (!c.error.empty()) {
        *error = c.error;
        return false;
    }
    // The parts are laid out only to find out whether they fit; the origins are not used
    // afterwards. A failure gets no line number, because it concerns the layout as a whole.
    std::vector<lev::part_origin> origins;
    std::string placing;
    // Clearing the lowest bit rounds the limits down to even numbers: 79 would become 78, while 20
    // stays 20.
    if (c.file.kind == lev::kind_maze && !lev::place_parts(c.file, (map_columns - 1) & ~1, (map_rows - 1) & ~1, &origins, &placing)) {
        *error = file_name + ": " + placing;
        return false;
    }
    c.file.version = this_build_version_record();
    *bytes = lev::encode_level_file(c.file);
    return true;
}

// ---------------------------------------------------------------------------
// Printing a compiled file back as its description.

struct printer {
    // Collects the whole description. The methods that return a string give a fragment, mostly
    // with its own leading space, and the void ones append finished lines.
    std::string out;
    // Must be set before any position is printed, because the same negative number means different
    // things in the two level kinds.
    bool maze = false;

    void line(const std::string &s) { out += s + "\n"; }
    static std::string quoted(const std::string &s) { return "\"" + s + "\""; }
    // A table's entry, or "?" for a value a damaged file may hold.
    template <size_t N>
    static std::string entry(const char *const (&table)[N], int index) {
        // Also gives "?" for an empty entry, such as a vertical alignment of 2, so that a word is
        // always printed in this position.
        return index >= 0 && static_cast<size_t>(index) < N && table[index][0] ? table[index] : "?";
    }
    std::string coordinate(int v) const {
        // In a part -11 and below print as random and -3 as "place 3"; in a room any negative
        // number is random. This is the reverse of cursor::coordinate.
        if (maze && v <= -11) return "random";
        if (maze && v < 0) return "place " + std::to_string(-v);
        if (!maze && v < 0) return "random";
        return std::to_string(v);
    }
    std::string at(int x, int y) const {
        // Two equal place numbers collapse to the short form "at place N", which cursor::at reads
        // back into both coordinates.
        if (maze && x < 0 && x > -11 && x == y) return " at place " + std::to_string(-x);
        return " at " + coordinate(x) + " " + coordinate(y);
    }
    static std::string alignment(int code) {
        // A code without a word prints nothing, so the alignment is simply left out of the line.
        for (const alignment_word &a : alignment_words)
            if (a.code == code) return std::string(" align ") + a.name;
        return "";
    }
    static std::string class_code(int c) {
        if (c <= -11) return " class any";
        if (c < 0) return " class listed " + std::to_string(-c);
        return std::string(" class \"") + static_cast<char>(c) + "\"";
    }
    static std::string monster_name(int kind) {
        // The name is used only if looking it up leads back to the same kind. When two kinds share
        // a name, the later one prints as its number, so it is not read back as the first.
        if (kind >= 0 && monster_kind_by_name(monster_kinds[kind].name) == kind) return quoted(monster_kinds[kind].name);
        return std::to_string(kind);
    }
    static std::string object_name(int kind) {
        // Same rule as for monsters; an object without a name also prints as its number.
        if (kind >= 0 && kind_texts[kind].name && object_kind_by_name(kind_texts[kind].name) == kind)
            return quoted(kind_texts[kind].name);
        return std::to_string(kind);
    }
    static std::string room_kind(int kind) {
        for (const room_kind_name &r : room_kind_names)
            if (r.kind == kind) return std::string(" kind \"") + r.name + "\"";
        // The base itself was found in the table as "shop", so only the numbered shops get here:
        // base + 3 prints as "shop 3".
        if (kind > room_shop_base) return " kind \"shop " + std::to_string(kind - room_shop_base) + "\"";
        return "";
    }
    static std::string classes(const char *key, const std::vector<char> &list) {
        std::string s = key;
        for (char c : list) s += std::string(" \"") + c + "\"";
        return s;
    }
    template <class Table>
    static std::string word_of(const Table &table, int value) {
        for (const auto &row : table)
            if (cursor::value_of(row) == value) return row.name;
        return "?";
    }

    void monster(const lev::monster_record &m) {
        std::string s = "monster " + (m.kind < 0 ? std::string("random") : monster_name(m.kind));
        // The class is printed even when the kind implies it. On reading, this word overrides the
        // class taken from the kind, so a differing one is kept.
        s += class_code(m.monster_class) + at(m.x, m.y) + alignment(m.alignment);
        s += " chance " + std::to_string(m.chance);
        if (!m.name.empty()) s += " named " + quoted(m.name);
        // A negative value means the description did not say, so nothing is printed; 0 and 1 are
        // the two explicit choices.
        if (m.peaceful >= 0) s += m.peaceful ? " peaceful" : " hostile";
        if (m.asleep >= 0) s += m.asleep ? " asleep" : " awake";
        if (m.appearance_type) s += std::string(" looks ") + (m.appearance_type == 1 ? "feature " : "object ") + quoted(m.appearance);
        line(s);
    }
    void object(const lev::object_record &o) {
        std::string s = "object " + (o.kind < 0 ? std::string("random") : object_name(o.kind));
        s += class_code(o.object_class) + at(o.x, o.y) + " chance " + std::to_string(o.chance);
        s += " spe " + std::to_string(o.enchantment);
        // Indexed by the codes parse_object stores: 1 blessed, 2 uncursed, 3 cursed. Other values
        // print nothing.
        static const char *curses[] = {"", " blessed", " uncursed", " cursed"};
        if (o.curse >= 1 && o.curse <= 3) s += curses[o.curse];
        if (o.containment == 1) s += " contained";
        if (o.containment == 2) s += " container";
        if (o.monster_kind == -2) s += " of random";
        else if (o.monster_kind >= 0) s += " of " + monster_name(o.monster_kind);
        if (!o.name.empty()) s += " named " + quoted(o.name);
        line(s);
    }
    void altar(const lev::altar_record &a) {
        static const char *shrines[] = {"randomshrine", "noshrine", "shrine", "highshrine"};
        // The shrine code runs from -1 to 2, so adding 1 makes it an index: -1 gives
        // "randomshrine" and 2 "highshrine".
        line("altar" + at(a.x, a.y) + alignment(a.alignment) + " " + entry(shrines, a.shrine + 1));
    }
    void trap(const lev::trap_record &t) {
        std::string name = t.kind >= 1 && t.kind <= trap_kinds ? quoted(map_symbol_table[trap_symbol_base + t.kind].explanation)
                                                                : std::string("random");
        line("trap " + name + at(t.x, t.y) + " chance " + std::to_string(t.chance));
    }
    void gold(const lev::gold_record &g) {
        line("gold " + (g.amount < 0 ? std::string("random") : std::to_string(g.amount)) + at(g.x, g.y));
    }
    void engraving(const lev::engraving_record &e) {
        line("engraving " + quoted(e.text) + at(e.x, e.y) + " kind " + std::to_string(e.kind));
    }
    std::string door_state(int state) const {
        // The state is masked first, because the trapped flag in the same number would keep it
        // from matching any word.
        std::string s = word_of(door_words, state & door_state_mask);
        if (state & door_trapped) s += " trapped";
        return s;
    }
};

// Writes the records in an order that parse_line accepts: level-wide records first, class lists
// and places before the records that refer to them, and corridors after all rooms.
inline std::string print_level(const lev::level_file &f) {
    printer p;
    p.maze = f.kind == lev::kind_maze;
    p.line(p.maze ? "level maze" : "level rooms");
    if (f.flags) {
        static const char *names[] = {"noteleport", "hardfloor", "nomap", "shortsighted", "arboreal"};
        std::string s = "flags";
        for (int i = 0; i < 5; ++i)
            if (f.flags & (1u << i)) s += std::string(" ") + names[i];
        p.line(s);
    }
    // The loop runs while start is at most the size, not below it, so a message that ends in a
    // newline still prints its last, empty line.
    for (size_t start = 0; !f.message.empty() && start <= f.message.size();) {
        size_t end = f.message.find('\n', start);
        if (end == std::string::npos) end = f.message.size();
        p.line("message " + printer::quoted(f.message.substr(start, end - start)));
        start = end + 1;
    }
    if (f.init.present) {
        std::string s = "cave foreground " + printer::quoted(printer::entry(terrain_names, f.init.foreground)) + " background " +
                        printer::quoted(printer::entry(terrain_names, f.init.background));
        if (f.init.smoothed) s += " smoothed";
        if (f.init.joined) s += " joined";
        s += f.init.lit < 0 ? " randomlit" : f.init.lit ? " lit" : " dark";
        if (f.init.walled) s += " walled";
        p.line(s);
    }
    if (!p.maze) {
        if (!f.object_classes.empty()) p.line(printer::classes("object_classes", f.object_classes));
        if (!f.monster_classes.empty()) p.line(printer::classes("monster_classes", f.monster_classes));
        for (const lev::room_record &r : f.rooms) {
            std::string s = "room";
            if (!r.name.empty()) s += " " + printer::quoted(r.name);
            if (!r.parent.empty()) s += " in " + printer::quoted(r.parent);
            s += p.at(r.x, r.y);
            // A negative width means no size was given; the word is then left out.
            if (r.width >= 0) s += " size " + std::to_string(r.width) + " " + std::to_string(r.height);
            // Indexed by the alignment plus 1, so -1 gives "random", 1 "left", 3 "centre" and 5
            // "right". The empty entries are values the parser does not produce, shown as "?".
            static const char *hs[] = {"random", "", "left", "", "centre", "", "right"};
            static const char *vs[] = {"random", "", "top", "", "centre", "", "bottom"};
            s += " align " + printer::entry(hs, r.x_align + 1) + " " + printer::entry(vs, r.y_align + 1);
            s += printer::room_kind(r.kind);
            s += " chance " + std::to_string(r.chance);
            if (r.lit >= 0) s += r.lit ? " lit" : " dark";
            if (r.filled) s += " filled";
            p.line(s);
            for (const auto &d : r.doors) {
                std::string ds = "door " + (d.wall < 0 ? std::string("random") : printer::word_of(room_walls, d.wall));
                ds += " " + (d.position < 0 ? std::string("random") : std::to_string(d.position));
                if (d.secret >= 0) ds += d.secret ? " secret" : " plain";
                if (d.state >= 0) ds += " state " + p.door_state(d.state);
                p.line(ds);
            }
            for (const auto &s2 : r.stairs) p.line(std::string("stairs ") + (s2.up ? "up" : "down") + p.at(s2.x, s2.y));
            for (const auto &a : r.altars) p.altar(a);
            for (const auto &x : r.fountains) p.line("fountain" + p.at(x.x, x.y));
            for (const auto &x : r.sinks) p.line("sink" + p.at(x.x, x.y));
            for (const auto &x : r.pools) p.line("pool" + p.at(x.x, x.y));
            for (const auto &t : r.traps) p.trap(t);
            for (const auto &m : r.monsters) p.monster(m);
            for (const auto &o : r.objects) p.object(o);
            for (const auto &g : r.gold) p.gold(g);
            for (const auto &e : r.engravings) p.engraving(e);
        }
        // Printed after every room, because parse_corridor refuses the number of a room that has
        // not been read yet.
        for (const lev::corridor_record &k : f.corridors) {
            if (k.source_room == -1) {
                p.line("corridor all");
                continue;
            }
            std::string s = "corridor " + std::to_string(k.source_room) + " " + printer::word_of(room_walls, k.source_wall) +
                            " " + std::to_string(k.source_door);
            if (k.destination_room < 0) s += " none";
            else
                s += " " + std::to_string(k.destination_room) + " " + printer::word_of(room_walls, k.destination_wall) +
                     " " + std::to_string(k.destination_door);
            p.line(s);
        }
        return p.out;
    }
    p.line(f.filling == lev::fill_maze_grid ? std::string("filling maze")
                                            : "filling " + printer::quoted(printer::entry(terrain_names, f.filling)));
    for (const lev::map_part &part : f.parts) {
        // Such a part holds no map cells, so reading them by width and height would run past the
        // empty map.
        if (lev::part_is_whole_level(f, part)) {
            p.line("part whole");
        } else {
            p.line("part align " + printer::entry(h_aligns, part.x_align) + " " + printer::entry(v_aligns, part.y_align));
            p.line("map");
            for (int j = 0; j < part.height; ++j) {
                std::string row;
                for (int i = 0; i < part.width; ++i) {
                    int8_t t = part.map[static_cast<size_t>(j) * part.width + i];
                    // A terrain without a map character prints as '?', which parse_map_row does
                    // not accept, so such a map needs editing before it compiles again.
                    char symbol = '?';
                    for (const map_character &m : map_characters)
                        if (m.terrain == t) {
                            symbol = m.symbol;
                            break;
                        }
                    row += symbol;
                }
                p.line(row);
            }
            p.line("endmap");
        }
        // Must come before the part's other records, because "place N" is checked against this
        // list as soon as it is read.
        if (!part.places_x.empty()) {
            std::string s = "places";
            for (size_t i = 0; i < part.places_x.size(); ++i)
                s += " " + std::to_string(part.places_x[i]) + " " + std::to_string(part.places_y[i]);
            p.line(s);
        }
        if (!part.object_classes.empty()) p.line(printer::classes("object_classes", part.object_classes));
        if (!part.monster_classes.empty()) p.line(printer::classes("monster_classes", part.monster_classes));
        for (const auto &r : part.level_regions) {
            std::string s = "levregion " + printer::word_of(region_words, r.kind) + " area";
            for (int8_t v : r.area) s += " " + std::to_string(v);
            if (r.area_in_level) s += " inlevel";
            // Printed with its four numbers for every region, even when the description had no
            // "exclude".
            s += " exclude";
            for (int8_t v : r.exclusion) s += " " + std::to_string(v);
            if (r.exclusion_in_level) s += " inlevel";
            if (!r.name.empty()) s += " name " + printer::quoted(r.name);
            p.line(s);
        }
        for (const auto &r : part.regions) {
            // Undoes the offset that "prefilled" added, so the plain room kind can be named; the
            // word itself is printed separately.
            int kind = r.kind >= lev::prefilled_offset ? r.kind - lev::prefilled_offset : r.kind;
            std::string s = "region " + p.coordinate(r.x1) + " " + p.coordinate(r.y1) + " " + p.coordinate(r.x2) + " " +
                            p.coordinate(r.y2) + printer::room_kind(kind);
            if (r.kind >= lev::prefilled_offset) s += " prefilled";
            if (r.lit >= 0) s += r.lit ? " lit" : " dark";
            if (r.irregular) s += " irregular";
            p.line(s);
        }
        for (const auto &d : part.doors)
            p.line("door " + (d.state == lev::random_door_state ? std::string("random") : p.door_state(d.state)) +
                   p.at(d.x, d.y));
        for (const auto &d : part.drawbridges)
            p.line("drawbridge" + p.at(d.x, d.y) + " " + printer::word_of(bridge_directions, d.direction) +
                   (d.open ? " open" : ""));
        for (const auto &w : part.walks) p.line("walk" + p.at(w.x, w.y) + " " + printer::word_of(walk_directions, w.direction));
        for (const auto &b : part.undiggable)
            p.line("undiggable " + p.coordinate(b.x1) + " " + p.coordinate(b.y1) + " " + p.coordinate(b.x2) + " " +
                   p.coordinate(b.y2));
        for (const auto &b : part.unpassable)
            p.line("unpassable " + p.coordinate(b.x1) + " " + p.coordinate(b.y1) + " " + p.coordinate(b.x2) + " " +
                   p.coordinate(b.y2));
        for (const auto &s : part.ladders) p.line(std::string("ladder ") + (s.up == 1 ? "up" : "down") + p.at(s.x, s.y));
        for (const auto &s : part.stairs) p.line(std::string("stairs ") + (s.up ? "up" : "down") + p.at(s.x, s.y));
        for (const auto &a : part.altars) p.altar(a);
        for (const auto &x : part.fountains) p.line("fountain" + p.at(x.x, x.y));
        for (const auto &t : part.traps) p.trap(t);
        for (const auto &m : part.monsters) p.monster(m);
        for (const auto &o : part.objects) p.object(o);
        for (const auto &g : part.gold) p.gold(g);
        for (const auto &e : part.engravings) p.engraving(e);
    }
    return p.out;
}

}  // namespace levc
