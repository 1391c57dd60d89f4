#pragma once
// The dungeon compiler: turns the readable description of the dungeon tree
// (data/dungeon/dungeon.txt) into the binary file "dungeon" that the game
// reads at the start of a new game.
//
// The text is line-based; '#' starts a comment outside quotes. Each line is
// one record, a keyword followed by a quoted name and its attributes:
//
//   dungeon "<name>" levels N [random N] [entry N] [chance N] bones L
//           [prefix "<file prefix>"] [align chaotic|neutral|lawful|none]
//           [hellish] [maze] [rogue]
//   level "<name>" at N [range N] [chain "<level>"] [chance N] [variants N]
//           [bones L] [align ...] [town] [hellish] [maze] [rogue]
//   branch "<dungeon>" at N [range N] [chain "<level>"]
//           stair|connection|one_way|portal [up]
//
// level and branch lines belong to the dungeon line above them. A branch
// names a dungeon further down the file; every dungeon but the first is
// reached by exactly one branch. "at" counts from the bottom when negative,
// and is relative to the chained level when a chain is given; "range" 0 is
// exactly that level and -1 every level from it to the bottom. A branch's
// kind names what the game makes of it: stairs both ways, a connection with
// no stairs at this end, one-way stairs with none at the far end, a portal.

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/version.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_file.h"
#include "tools/tool_files.h"

namespace dungeonc {

struct compiled_level {
    level_record record;
    int line;
};
struct compiled_branch {
    branch_record record;
    int kind;
    int line;
};
struct compiled_dungeon {
    dungeon_record record;
    int line;
    std::vector<compiled_level> levels;
    std::vector<compiled_branch> branches;
};

struct compiler {
    std::string file_name;
    int line = 0;
    std::string *error;
    std::vector<compiled_dungeon> dungeons;
    // Every level record of the file in order, for chains: dungeon and index.
    std::vector<std::pair<int, int>> all_levels;

    bool fail(const std::string &message) {
        *error = file_name + ":" + std::to_string(line) + ": " + message;
        return false;
    }
};

// Splits a line into words and quoted texts (see split_source_words).
inline bool split_line(compiler &c, const std::string &text, std::vector<std::string> *words) {
    return split_source_words(text, words) || c.fail("unterminated quoted name");
}

inline bool is_quoted(const std::string &word) { return !word.empty() && word[0] == '"'; }

struct word_cursor {
    compiler &c;
    const std::vector<std::string> &words;
    size_t next;

    bool more() const { return next < words.size(); }
    bool number(const char *keyword, int low, int high, int *value) {
        if (!more() || is_quoted(words[next])) return c.fail(std::string("\"") + keyword + "\" needs a number");
        const std::string &w = words[next++];
        long v = 0;
        if (!whole_number(w, &v)) return c.fail("\"" + w + "\" is not a number");
        if (v < low || v > high)
            return c.fail(std::string("\"") + keyword + "\" " + w + " is out of range " + std::to_string(low) +
                          ".." + std::to_string(high));
        *value = static_cast<int>(v);
        return true;
    }
    bool name(const char *keyword, size_t limit, std::string *value) {
        if (!more() || !is_quoted(words[next])) return c.fail(std::string("\"") + keyword + "\" needs a quoted name");
        *value = words[next++].substr(1);
        if (value->empty()) return c.fail(std::string("\"") + keyword + "\" needs a name that is not empty");
        if (value->size() > limit)
            return c.fail("\"" + *value + "\" is longer than " + std::to_string(limit) + " characters");
        for (char ch : *value)
            if (static_cast<unsigned char>(ch) < ' ' || static_cast<unsigned char>(ch) >= 0x7F)
                return c.fail("\"" + *value + "\" holds a character that is not printable");
        return true;
    }
    bool letter(char *value) {
        if (!more() || is_quoted(words[next]) || words[next].size() != 1)
            return c.fail("\"bones\" needs one letter");
        *value = words[next++][0];
        return true;
    }
    bool alignment(int32_t *flags) {
        static const char *names[] = {"none", "chaotic", "neutral", "lawful"};
        static const int masks[] = {0, alignment_mask_chaotic, alignment_mask_neutral, alignment_mask_lawful};
        if (!more()) return c.fail("\"align\" needs chaotic, neutral, lawful or none");
        const std::string &w = words[next++];
        for (int i = 0; i < 4; ++i)
            if (w == names[i]) {
                *flags = (*flags & ~dungeon_alignment_mask) | (masks[i] << dungeon_alignment_shift);
                return true;
            }
        return c.fail("unknown alignment \"" + w + "\"");
    }
};

// The keywords of the place flags that a dungeon and a special level both
// take; false for another keyword.
inline bool place_flag_keyword(const std::string &key, int32_t *flags) {
    if (key == "hellish")
        *flags |= dungeon_flag_hellish;
    else if (key == "maze")
        *flags |= dungeon_flag_maze_like;
    else if (key == "rogue")
        *flags |= dungeon_flag_rogue_like;
    else
        return false;
    return true;
}

inline bool parse_dungeon(compiler &c, word_cursor &w) {
    compiled_dungeon d{};
    d.line = c.line;
    std::string name;
    if (!w.name("dungeon", record_name_size - 1, &name)) return false;
    for (const compiled_dungeon &other : c.dungeons)
        if (name == other.record.name) return c.fail("dungeon \"" + name + "\" is described twice");
    if (c.dungeons.size() >= static_cast<size_t>(max_dungeon_count))
        return c.fail("more than " + std::to_string(max_dungeon_count) + " dungeons");
    std::snprintf(d.record.name, sizeof d.record.name, "%s", name.c_str());
    int levels = 0, random = 0, entry = 0, chance = 0;
    bool have_levels = false, have_bones = false;
    while (w.more()) {
        std::string key = w.words[w.next++];
        if (key == "levels") {
            if (!w.number("levels", 1, max_levels_per_dungeon, &levels)) return false;
            have_levels = true;
        } else if (key == "random") {
            if (!w.number("random", 0, max_levels_per_dungeon, &random)) return false;
        } else if (key == "entry") {
            if (!w.number("entry", -max_levels_per_dungeon, max_levels_per_dungeon, &entry)) return false;
        } else if (key == "chance") {
            if (!w.number("chance", 0, 100, &chance)) return false;
        } else if (key == "bones") {
            if (!w.letter(&d.record.bones_letter)) return false;
            have_bones = true;
        } else if (key == "prefix") {
            std::string prefix;
            if (!w.name("prefix", short_name_limit, &prefix)) return false;
            std::snprintf(d.record.prefix, sizeof d.record.prefix, "%s", prefix.c_str());
        } else if (key == "align") {
            if (!w.alignment(&d.record.flags)) return false;
        } else if (!place_flag_keyword(key, &d.record.flags)) {
            return c.fail("unknown keyword \"" + key + "\"");
        }
    }
    if (!have_levels) return c.fail("dungeon \"" + name + "\" needs \"levels\"");
    if (!have_bones) return c.fail("dungeon \"" + name + "\" needs \"bones\"");
    if (random && levels + random - 1 > max_levels_per_dungeon)
        return c.fail("\"levels\" " + std::to_string(levels) + " and \"random\" " + std::to_string(random) +
                      " may give more than " + std::to_string(max_levels_per_dungeon) + " levels");
    if (entry > levels || -entry > levels)
        return c.fail("\"entry\" " + std::to_string(entry) + " lies outside the dungeon's " + std::to_string(levels) +
                      " levels");
    d.record.level_base = static_cast<int16_t>(levels);
    d.record.level_random = static_cast<int16_t>(random);
    d.record.entry_level = entry;
    d.record.chance = chance;
    c.dungeons.push_back(d);
    return true;
}

// The fewest levels the dungeon can have.
inline int fewest_levels(const compiled_dungeon &d) { return d.record.level_base; }
inline int most_levels(const compiled_dungeon &d) {
    return d.record.level_random ? d.record.level_base + d.record.level_random - 1 : d.record.level_base;
}

// Reads at, range and chain, and checks that the range lies within the
// dungeon however many levels it gets.
inline bool parse_placement(compiler &c, word_cursor &w, const std::string &key, int *at, bool *have_at, int *range,
                            int *chain, bool *handled) {
    *handled = true;
    if (key == "at") {
        *have_at = true;
        return w.number("at", -max_levels_per_dungeon, max_levels_per_dungeon, at);
    }
    if (key == "range") return w.number("range", -1, max_levels_per_dungeon, range);
    if (key == "chain") {
        std::string name;
        if (!w.name("chain", short_name_limit, &name)) return false;
        for (size_t i = 0; i < c.all_levels.size(); ++i) {
            const auto &where = c.all_levels[i];
            if (strcasecmp(c.dungeons[where.first].levels[where.second].record.name, name.c_str()) == 0) {
                *chain = static_cast<int>(i);
                return true;
            }
        }
        return c.fail("unknown level \"" + name + "\" to chain to");
    }
    *handled = false;
    return true;
}

inline bool check_placement(compiler &c, const compiled_dungeon &d, int at, bool have_at, int range, int chain) {
    if (!have_at) return c.fail("\"at\" is missing");
    if (chain >= 0) {
        // The chained level sits somewhere in its own range; the result must fit every case.
        const auto &where = c.all_levels[chain];
        if (where.first != static_cast<int>(&d - c.dungeons.data()))
            return c.fail("a chain must name a level of the same dungeon");
        return true;
    }
    if (at == 0) return c.fail("\"at\" 0 is no level");
    if (at > fewest_levels(d) || -at > fewest_levels(d))
        return c.fail("\"at\" " + std::to_string(at) + " lies outside the dungeon's " +
                      std::to_string(fewest_levels(d)) + " levels");
    (void)range;
    return true;
}

inline bool parse_level(compiler &c, word_cursor &w) {
    if (c.dungeons.empty()) return c.fail("\"level\" before any \"dungeon\"");
    compiled_dungeon &d = c.dungeons.back();
    if (c.all_levels.size() >= static_cast<size_t>(max_level_records))
        return c.fail("more than " + std::to_string(max_level_records) + " special levels");
    compiled_level l{};
    l.line = c.line;
    std::string name;
    if (!w.name("level", short_name_limit, &name)) return false;
    for (const auto &where : c.all_levels)
        if (strcasecmp(c.dungeons[where.first].levels[where.second].record.name, name.c_str()) == 0)
            return c.fail("level \"" + name + "\" is described twice");
    std::snprintf(l.record.name, sizeof l.record.name, "%s", name.c_str());
    int at = 0, range = 0, chain = -1, chance = 100, variants = 0;
    bool have_at = false;
    while (w.more()) {
        std::string key = w.words[w.next++];
        bool handled = false;
        if (!parse_placement(c, w, key, &at, &have_at, &range, &chain, &handled)) return false;
        if (handled) continue;
        if (key == "chance") {
            if (!w.number("chance", 1, 100, &chance)) return false;
        } else if (key == "variants") {
            if (!w.number("variants", 0, 255, &variants)) return false;
        } else if (key == "bones") {
            if (!w.letter(&l.record.bones_letter)) return false;
        } else if (key == "align") {
            if (!w.alignment(&l.record.flags)) return false;
        } else if (key == "town") {
            l.record.flags |= dungeon_flag_town;
        } else if (!place_flag_keyword(key, &l.record.flags)) {
            return c.fail("unknown keyword \"" + key + "\"");
        }
    }
    if (!check_placement(c, d, at, have_at, range, chain)) return false;
    if (static_cast<int>(d.levels.size()) + 1 > fewest_levels(d))
        return c.fail("dungeon \"" + std::string(d.record.name) + "\" has more special levels than levels");
    l.record.base = static_cast<int16_t>(at);
    l.record.random_range = static_cast<int16_t>(range);
    l.record.chain = chain;
    l.record.chance = chance;
    l.record.variant_count = variants;
    c.all_levels.push_back({static_cast<int>(c.dungeons.size() - 1), static_cast<int>(d.levels.size())});
    d.levels.push_back(l);
    return true;
}

inline bool parse_branch(compiler &c, word_cursor &w, int *branch_total) {
    if (c.dungeons.empty()) return c.fail("\"branch\" before any \"dungeon\"");
    compiled_dungeon &d = c.dungeons.back();
    if (*branch_total >= max_branch_records)
        return c.fail("more than " + std::to_string(max_branch_records) + " branches");
    compiled_branch b{};
    b.line = c.line;
    b.kind = -1;
    std::string name;
    if (!w.name("branch", record_name_size - 1, &name)) return false;
    std::snprintf(b.record.name, sizeof b.record.name, "%s", name.c_str());
    int at = 0, range = 0, chain = -1;
    bool have_at = false, up = false;
    static const char *kinds[] = {"stair", "connection", "one_way", "portal"};
    while (w.more()) {
        std::string key = w.words[w.next++];
        bool handled = false;
        if (!parse_placement(c, w, key, &at, &have_at, &range, &chain, &handled)) return false;
        if (handled) continue;
        if (key == "up") {
            up = true;
            continue;
        }
        bool kind_word = false;
        for (int k = 0; k < 4; ++k)
            if (key == kinds[k]) {
                if (b.kind >= 0) return c.fail("a branch has one kind");
                b.kind = k;
                kind_word = true;
            }
        if (!kind_word) return c.fail("unknown keyword \"" + key + "\"");
    }
    if (b.kind < 0) return c.fail("branch to \"" + name + "\" needs its kind: stair, connection, one_way or portal");
    if (!check_placement(c, d, at, have_at, range, chain)) return false;
    b.record.base = static_cast<int16_t>(at);
    b.record.random_range = static_cast<int16_t>(range);
    b.record.chain = chain;
    b.record.up = up ? 1 : 0;
    switch (b.kind) {
    case branch_two_way_stairs: b.record.type = branch_type_stairs; break;
    case branch_connection: b.record.type = up ? branch_type_one_way_up : branch_type_one_way_down; break;
    case branch_one_way_stairs: b.record.type = up ? branch_type_one_way_down : branch_type_one_way_up; break;
    default: b.record.type = branch_type_portal; break;
    }
    d.branches.push_back(b);
    ++*branch_total;
    return true;
}

// Checks what only the whole file can tell: every branch leads further
// down the file, every dungeon but the first is reached once, and the whole
// tree keeps below the 128 levels that ledger numbers can count.
inline bool check_tree(compiler &c) {
    if (c.dungeons.empty()) {
        c.line = 0;
        return c.fail("no dungeon is described");
    }
    std::vector<int> reached(c.dungeons.size(), 0);
    for (size_t i = 0; i < c.dungeons.size(); ++i) {
        for (const compiled_branch &b : c.dungeons[i].branches) {
            c.line = b.line;
            size_t target = c.dungeons.size();
            for (size_t j = 0; j < c.dungeons.size(); ++j)
                if (std::strcmp(c.dungeons[j].record.name, b.record.name) == 0) target = j;
            if (target == c.dungeons.size()) return c.fail("unknown dungeon \"" + std::string(b.record.name) + "\"");
            if (target <= i)
                return c.fail("the branch to \"" + std::string(b.record.name) +
                              "\" must lead to a dungeon described further down");
            if (reached[target]++) return c.fail("a second branch to \"" + std::string(b.record.name) + "\"");
        }
    }
    int total = 0;
    for (size_t i = 0; i < c.dungeons.size(); ++i) {
        c.line = c.dungeons[i].line;
        if (i > 0 && !reached[i])
            return c.fail("no branch leads to \"" + std::string(c.dungeons[i].record.name) + "\"");
        total += most_levels(c.dungeons[i]);
        if (total > max_total_levels)
            return c.fail("the dungeons may hold " + std::to_string(total) + " levels; the game numbers at most " +
                          std::to_string(max_total_levels));
    }
    return true;
}

// Compiles the text; the file's bytes in *out, or false with "file:line:
// message" in *error.
inline bool compile_dungeon_description(const std::string &text, const std::string &file_name,
                                        std::vector<uint8_t> *out, std::string *error) {
    compiler c;
    c.file_name = file_name;
    c.error = error;
    int branch_total = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        ++c.line;
        start = end + 1;
        if (line.find('\0') != std::string::npos) return c.fail("a line holds a zero byte");
        std::vector<std::string> words;
        if (!split_line(c, line, &words)) return false;
        if (words.empty()) continue;
        word_cursor w{c, words, 1};
        const std::string &keyword = words[0];
        bool ok = keyword == "dungeon"  ? parse_dungeon(c, w)
                  : keyword == "level"  ? parse_level(c, w)
                  : keyword == "branch" ? parse_branch(c, w, &branch_total)
                                        : c.fail("unknown keyword \"" + keyword + "\"");
        if (!ok) return false;
    }
    if (!check_tree(c)) return false;

    out->clear();
    byte_writer writer{out};
    uint8_t version[version_record_size];
    encode_version_record(this_build_version_record(), version);
    writer.put_bytes(version, sizeof version);
    writer.put_i32(static_cast<int32_t>(c.dungeons.size()));
    for (compiled_dungeon &d : c.dungeons) {
        d.record.level_records = static_cast<int32_t>(d.levels.size());
        d.record.branch_records = static_cast<int32_t>(d.branches.size());
        encode_dungeon_record(writer, d.record);
        for (const compiled_level &l : d.levels) encode_level_record(writer, l.record);
        for (const compiled_branch &b : d.branches) encode_branch_record(writer, b.record);
    }
    return true;
}

}  // namespace dungeonc
