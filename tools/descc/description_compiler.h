#pragma once
// The description file compiler: turns our readable source of the long
// descriptions into the game's "data" file.
//
// The source: a line starting with '#' is a comment; blank lines separate
// nothing and are skipped. A line that does not start with a tab is a key
// pattern ('*' any run, '?' any one character, lower case; a leading '~'
// makes it an exclusion: a match skips the rest of its group). The lines
// that start with a tab after a group's keys are its entry's text. Every
// group has at least one key that is not an exclusion and at least one
// text line.
//
// The output: a header line, the text section's offset from the start of
// the file as eight hexadecimal digits, the index (each group's keys and an
// "offset,count" line: the entry's offset from the start of the text
// section and its number of lines), a line ".", then the text section (the
// entries' lines, tab included).

#include <cstdio>
#include <string>
#include <vector>

namespace descc {

constexpr const char *header_line = "Troxdelve long descriptions\n";
constexpr size_t max_line_length = 250;  // the game reads lines of up to 255 bytes

struct group {
    std::vector<std::string> keys;
    std::vector<std::string> text;
    int line;  // where the group starts in the source
};

inline bool compile_descriptions(const std::string &source, const std::string &source_name, std::string *out,
                                 std::string *error) {
    std::vector<group> groups;
    int number = 0;
    size_t at = 0;
    auto fail = [&](int line, const std::string &what) {
        *error = source_name + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    while (at < source.size()) {
        size_t end = source.find('\n', at);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > max_line_length) return fail(number, "line longer than 250 characters");
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '\t') {
            if (groups.empty()) return fail(number, "text before any key");
            groups.back().text.push_back(line);
            continue;
        }
        if (line[0] == '.' || (line[0] >= '0' && line[0] <= '9'))
            return fail(number, "a key may not start with '.' or a digit");
        if (groups.empty() || !groups.back().text.empty()) groups.push_back({{}, {}, number});
        groups.back().keys.push_back(line);
    }
    if (groups.empty()) return fail(number, "no entries");
    std::string index, text;
    for (const group &g : groups) {
        if (g.text.empty()) return fail(g.line, "keys without text");
        bool positive = false;
        for (const std::string &k : g.keys) {
            positive = positive || k[0] != '~';
            if (k == "~") return fail(g.line, "an empty exclusion");
            index += k + "\n";
        }
        if (!positive) return fail(g.line, "only exclusions in a group");
        index += std::to_string(text.size()) + "," + std::to_string(g.text.size()) + "\n";
        for (const std::string &t : g.text) text += t + "\n";
    }
    index += ".\n";
    size_t start = std::string(header_line).size() + 9 + index.size();
    char offset[16];
    std::snprintf(offset, sizeof offset, "%08lx\n", static_cast<unsigned long>(start));
    *out = std::string(header_line) + offset + index + text;
    return true;
}

}  // namespace descc
