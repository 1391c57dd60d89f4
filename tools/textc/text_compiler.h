#pragma once
// The texts compiler: turns our readable sources of the quest's messages,
// the rumors and the Oracle's sayings into the game's files "quest.dat",
// "rumors" and "oracles". Every stored line goes through scramble_text.
//
// Common to the sources: a line starting with '#' is a comment; a line
// starting with '@' is a directive; every other line is text. A text line
// holds at most 79 characters.
//
// Quest source (one file per class):
//   @class Arc              the role's file code, or Xxx for the common texts
//   @message 21 window      a message number, then "pager" (shown as message
//                           lines) or "window" (a text window); the text
//                           lines follow, trailing blank lines dropped
// A line's %-codes are those the game expands: %% and the letters
// pcrRsSlngoHiaAdDGCNLZx, each optionally followed by one modifier letter of
// AaCPpSst; a '%' at the end of a line stays. No line may expand, at worst,
// to 128 characters or more (see worst_case_length).
//
// Rumor source: "@true" and "@false" open the two sections; one rumor a line.
// Oracle source: "@oracle" opens each text; the first text is the one the
// Oracle gives a hero who underpays.
//
// quest.dat (little-endian): 32-bit class count n, n three-letter codes, n
// 32-bit offsets; at each offset a 32-bit message count m and m entries of
// 16 bytes (number, delivery byte 'p' or 'w', three zero bytes, offset of
// the text, size of the text); the texts, one scrambled line each ending in
// a newline.
// rumors: a header line, the true section's size as "%6lx\n", the true
// rumors, then the false ones.
// oracles: a header line, the text count as "%5d\n", one "%5lx\n" offset
// line per text, then each text's lines followed by a line "---".

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/text_scramble.h"

namespace textc {

constexpr size_t max_line_length = 79;
constexpr size_t expansion_limit = 128;  // the game's expansion holds 127 characters
constexpr int max_classes = 16;

constexpr const char *rumors_header = "Troxdelve rumors\n";
constexpr const char *oracles_header = "Troxdelve oracles\n";

// The message numbers each role's class holds, and those of the common class.
constexpr int role_message_numbers[] = {1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19, 20,
                                        21, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 40, 41, 50, 51, 52,
                                        53, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 80, 81, 82, 90, 91};
static_assert(sizeof role_message_numbers / sizeof role_message_numbers[0] == 53);
constexpr int common_message_numbers[] = {1,  2,  3,  4,  5,  60, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 30, 31,
                                          32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
static_assert(sizeof common_message_numbers / sizeof common_message_numbers[0] == 36);

constexpr const char *common_class = "Xxx";
constexpr const char *role_classes[] = {"Arc", "Bar", "Cav", "Hea", "Kni", "Mon", "Pri",
                                        "Rog", "Ran", "Sam", "Tou", "Val", "Wiz"};
static_assert(sizeof role_classes / sizeof role_classes[0] == 13);

// The longest text each code letter can give in this game: the player's
// name (31), the role names and rank titles, "the " with the longest quest
// character names, "the " with the longest artifact name, the home and goal
// places, the alignment words, the gods, the first dungeon's name field.
inline int code_bound(char code) {
    switch (code) {
        case 'p': return 31;
        case 'c': return 12;
        case 'r': case 'R': return 15;
        case 's': return 7;
        case 'S': return 8;
        case 'l': case 'n': case 'g': return 22;
        case 'o': return 39;
        case 'H': case 'i': return 31;
        case 'a': case 'C': case 'N': case 'L': case 'G': return 7;
        case 'A': return 9;
        case 'd': case 'D': return 18;
        case 'Z': return 23;
        case 'x': return 5;
        default: return -1;  // not a code
    }
}
// What a modifier can add: an article (3), a plural (3) or a possessive (2).
inline int modifier_growth(char modifier) {
    switch (modifier) {
        case 'A': case 'a': case 'P': case 'p': return 3;
        case 'S': case 's': return 2;
        case 'C': case 't': return 0;
        default: return -1;  // not a modifier
    }
}

// The longest expansion a line can have, or -1 with the offending code in
// *bad (a '%' followed by a character that is neither '%' nor a code).
inline int worst_case_length(const std::string &line, char *bad) {
    int length = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            ++length;
            continue;
        }
        if (i + 1 == line.size()) {
            ++length;
            break;
        }
        char code = line[++i];
        if (code == '%') {
            ++length;
            continue;
        }
        int bound = code_bound(code);
        if (bound < 0) {
            *bad = code;
            return -1;
        }
        length += bound;
        if (i + 1 < line.size() && modifier_growth(line[i + 1]) >= 0) length += modifier_growth(line[++i]);
    }
    return length;
}

struct source_file {
    std::string name;  // as messages name it
    std::string text;
};

namespace detail {

struct line_reader {
    const source_file &file;
    size_t at = 0;
    int number = 0;
    bool next(std::string *line) {
        if (at >= file.text.size()) return false;
        size_t end = file.text.find('\n', at);
        if (end == std::string::npos) end = file.text.size();
        *line = file.text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!line->empty() && line->back() == '\r') line->pop_back();
        return true;
    }
};

inline bool fail(const source_file &file, int line, const std::string &what, std::string *error) {
    *error = file.name + ":" + std::to_string(line) + ": " + what;
    return false;
}

inline std::string scrambled(const std::string &line) {
    std::vector<char> buffer(line.size() + 1);
    scramble_text(line.c_str(), buffer.data(), buffer.size());
    return std::string(buffer.data()) + "\n";
}

// A text line's checks: its length, and for quest texts its codes.
inline bool check_text_line(const source_file &file, int number, const std::string &line, bool with_codes,
                            std::string *error) {
    if (line.size() > max_line_length) return fail(file, number, "line longer than 79 characters", error);
    for (unsigned char c : line)
        if (c < 32 || c > 126) return fail(file, number, "character outside printable ASCII", error);
    if (!with_codes) return true;
    char bad = 0;
    int worst = worst_case_length(line, &bad);
    if (worst < 0) return fail(file, number, std::string("unknown code %") + bad, error);
    if (static_cast<size_t>(worst) >= expansion_limit)
        return fail(file, number, "may expand to " + std::to_string(worst) + " characters (at most 127)", error);
    return true;
}

inline void drop_trailing_blanks(std::vector<std::string> *lines) {
    while (!lines->empty() && lines->back().empty()) lines->pop_back();
}

inline void put_i32(std::string *out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}
inline void set_i32(std::string *out, size_t at, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<char>((u >> (8 * i)) & 0xff);
}

}  // namespace detail

struct quest_message {
    int number;
    char delivery;  // 'p' or 'w'
    std::vector<std::string> lines;
    int line;  // where it starts in its source
};
struct quest_class {
    std::string code;
    std::vector<quest_message> messages;
};

// Reads one class's source.
inline bool parse_quest_source(const source_file &file, quest_class *out, std::string *error) {
    using namespace detail;
    line_reader reader{file};
    std::string line;
    out->code.clear();
    out->messages.clear();
    while (reader.next(&line)) {
        if (!line.empty() && line[0] == '#') continue;
        if (line.empty() || line[0] != '@') {
            if (out->messages.empty()) {
                if (line.empty()) continue;
                return fail(file, reader.number, "text before any @message", error);
            }
            if (!check_text_line(file, reader.number, line, true, error)) return false;
            out->messages.back().lines.push_back(line);
            continue;
        }
        char word[16] = "", extra[16] = "";
        int number = 0;
        if (std::sscanf(line.c_str(), "@class %15s %15s", word, extra) >= 1 && line.rfind("@class ", 0) == 0) {
            if (*extra) return fail(file, reader.number, "junk after the class code", error);
            if (!out->code.empty()) return fail(file, reader.number, "a second @class", error);
            bool known = std::strcmp(word, common_class) == 0;
            for (const char *code : role_classes) known = known || std::strcmp(word, code) == 0;
            if (!known) return fail(file, reader.number, std::string("unknown class \"") + word + "\"", error);
            out->code = word;
            continue;
        }
        if (line.rfind("@message ", 0) == 0) {
            int fields = std::sscanf(line.c_str(), "@message %d %15s %15s", &number, word, extra);
            if (fields != 2) return fail(file, reader.number, "expected \"@message <number> pager|window\"", error);
            char delivery = std::strcmp(word, "pager") == 0 ? 'p' : std::strcmp(word, "window") == 0 ? 'w' : 0;
            if (!delivery) return fail(file, reader.number, "delivery must be pager or window", error);
            if (out->code.empty()) return fail(file, reader.number, "@message before @class", error);
            if (!out->messages.empty()) drop_trailing_blanks(&out->messages.back().lines);
            for (const quest_message &m : out->messages)
                if (m.number == number)
                    return fail(file, reader.number,
                                "message " + std::to_string(number) + " again (first at line " +
                                    std::to_string(m.line) + ")",
                                error);
            const int *numbers = out->code == common_class ? common_message_numbers : role_message_numbers;
            size_t count = out->code == common_class ? std::size(common_message_numbers) : std::size(role_message_numbers);
            if (std::find(numbers, numbers + count, number) == numbers + count)
                return fail(file, reader.number, "message " + std::to_string(number) + " is not one of the class's",
                            error);
            out->messages.push_back({number, delivery, {}, reader.number});
            continue;
        }
        return fail(file, reader.number, "unknown directive", error);
    }
    if (out->code.empty()) return fail(file, reader.number, "no @class", error);
    if (!out->messages.empty()) drop_trailing_blanks(&out->messages.back().lines);
    for (const quest_message &m : out->messages)
        if (m.lines.empty())
            return fail(file, m.line, "message " + std::to_string(m.number) + " has no text", error);
    const int *numbers = out->code == common_class ? common_message_numbers : role_message_numbers;
    size_t count = out->code == common_class ? std::size(common_message_numbers) : std::size(role_message_numbers);
    for (size_t i = 0; i < count; ++i) {
        bool found = false;
        for (const quest_message &m : out->messages) found = found || m.number == numbers[i];
        if (!found) return fail(file, reader.number, "message " + std::to_string(numbers[i]) + " is missing", error);
    }
    return true;
}

// The whole "quest.dat" from the sources, one class each; with require_all
// every role and the common class must be there.
inline bool compile_quest_texts(const std::vector<source_file> &files, bool require_all, std::string *out,
                                std::string *error) {
    using namespace detail;
    std::vector<quest_class> classes;
    for (const source_file &file : files) {
        quest_class c;
        if (!parse_quest_source(file, &c, error)) return false;
        for (size_t i = 0; i < classes.size(); ++i)
            if (classes[i].code == c.code) {
                *error = file.name + ": class " + c.code + " again (first in " + files[i].name + ")";
                return false;
            }
        classes.push_back(std::move(c));
    }
    if (classes.size() > static_cast<size_t>(max_classes)) {
        *error = "more than 16 classes";
        return false;
    }
    if (require_all) {
        std::vector<std::string> wanted(std::begin(role_classes), std::end(role_classes));
        wanted.push_back(common_class);
        for (const std::string &code : wanted) {
            bool found = false;
            for (const quest_class &c : classes) found = found || c.code == code;
            if (!found) {
                *error = "no source for class " + code;
                return false;
            }
        }
    }
    std::string bytes;
    put_i32(&bytes, static_cast<int32_t>(classes.size()));
    for (const quest_class &c : classes) bytes += c.code;
    size_t offsets_at = bytes.size();
    for (size_t i = 0; i < classes.size(); ++i) put_i32(&bytes, 0);
    // The indexes first, their text offsets filled in once the texts are laid out.
    std::vector<size_t> entry_at;
    for (size_t i = 0; i < classes.size(); ++i) {
        set_i32(&bytes, offsets_at + 4 * i, static_cast<int32_t>(bytes.size()));
        std::sort(classes[i].messages.begin(), classes[i].messages.end(),
                  [](const quest_message &a, const quest_message &b) { return a.number < b.number; });
        put_i32(&bytes, static_cast<int32_t>(classes[i].messages.size()));
        for (const quest_message &m : classes[i].messages) {
            entry_at.push_back(bytes.size());
            put_i32(&bytes, m.number);
            bytes.push_back(m.delivery);
            bytes.append(3, '\0');
            put_i32(&bytes, 0);
            put_i32(&bytes, 0);
        }
    }
    size_t entry = 0;
    for (const quest_class &c : classes)
        for (const quest_message &m : c.messages) {
            size_t start = bytes.size();
            for (const std::string &line : m.lines) bytes += scrambled(line);
            set_i32(&bytes, entry_at[entry] + 8, static_cast<int32_t>(start));
            set_i32(&bytes, entry_at[entry] + 12, static_cast<int32_t>(bytes.size() - start));
            ++entry;
        }
    *out = std::move(bytes);
    return true;
}

// "rumors" from its source.
inline bool compile_rumors(const source_file &file, std::string *out, std::string *error) {
    using namespace detail;
    line_reader reader{file};
    std::string line;
    std::string sections[2];
    int section = -1, counts[2] = {0, 0};
    bool seen[2] = {false, false};
    while (reader.next(&line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '@') {
            int which = line == "@true" ? 0 : line == "@false" ? 1 : -1;
            if (which < 0) return fail(file, reader.number, "unknown directive", error);
            if (seen[which]) return fail(file, reader.number, "a second " + line, error);
            seen[which] = true;
            section = which;
            continue;
        }
        if (section < 0) return fail(file, reader.number, "rumor before @true or @false", error);
        if (!check_text_line(file, reader.number, line, false, error)) return false;
        sections[section] += scrambled(line);
        ++counts[section];
    }
    if (!counts[0] || !counts[1]) return fail(file, reader.number, "both sections need a rumor", error);
    if (sections[0].size() > 0xffffff) return fail(file, reader.number, "true section too large", error);
    char size_line[16];
    std::snprintf(size_line, sizeof size_line, "%6lx\n", static_cast<unsigned long>(sections[0].size()));
    *out = std::string(rumors_header) + size_line + sections[0] + sections[1];
    return true;
}

// "oracles" from its source.
inline bool compile_oracles(const source_file &file, std::string *out, std::string *error) {
    using namespace detail;
    line_reader reader{file};
    std::string line;
    std::vector<std::vector<std::string>> texts;
    std::vector<int> starts;
    while (reader.next(&line)) {
        if (!line.empty() && line[0] == '#') continue;
        if (!line.empty() && line[0] == '@') {
            if (line != "@oracle") return fail(file, reader.number, "unknown directive", error);
            if (!texts.empty()) drop_trailing_blanks(&texts.back());
            texts.emplace_back();
            starts.push_back(reader.number);
            continue;
        }
        if (texts.empty()) {
            if (line.empty()) continue;
            return fail(file, reader.number, "text before any @oracle", error);
        }
        if (texts.back().empty() && line.empty()) continue;
        if (!check_text_line(file, reader.number, line, false, error)) return false;
        if (line == "---") return fail(file, reader.number, "a line \"---\" ends a text", error);
        texts.back().push_back(line);
    }
    if (!texts.empty()) drop_trailing_blanks(&texts.back());
    if (texts.empty()) return fail(file, reader.number, "no @oracle", error);
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].empty()) return fail(file, starts[i], "an oracle without text", error);
    if (texts.size() > 99999) return fail(file, reader.number, "too many oracles", error);
    std::string body;
    std::vector<size_t> offsets;
    for (const std::vector<std::string> &text : texts) {
        offsets.push_back(body.size());
        for (const std::string &l : text) body += scrambled(l);
        body += scrambled("---");
    }
    size_t head_size = std::strlen(oracles_header) + 6 + 6 * texts.size();
    if (head_size + body.size() > 0xfffff) return fail(file, reader.number, "oracles too large", error);
    char number_line[16];
    std::snprintf(number_line, sizeof number_line, "%5d\n", static_cast<int>(texts.size()));
    std::string head = std::string(oracles_header) + number_line;
    for (size_t offset : offsets) {
        std::snprintf(number_line, sizeof number_line, "%5lx\n", static_cast<unsigned long>(head_size + offset));
        head += number_line;
    }
    *out = head + body;
    return true;
}

}  // namespace textc
