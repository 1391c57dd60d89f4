#pragma once
// One read of the score list "record" over arbitrary bytes, the way the end
// of a game reads it: the lines are parsed, a new entry is merged in, the
// list is shown and the file's new text is made. Whatever the bytes,
// nothing may crash; every entry of the new list reads back from the new
// text as it was written, and every line that could not be read is kept, in
// its order. Shared by the libFuzzer target and the corpus test.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "storage/score_list.h"

namespace score_file_fuzz {

// The entry's line without its dates, which a read may move into this
// century: what a rewrite must keep.
inline std::string kept_part(score_entry e) {
    e.death_date = e.birth_date = 0;
    return score_entry_line(e);
}

}  // namespace score_file_fuzz

// True when the new text keeps what it must.
inline bool score_file_fuzz_one(const uint8_t *data, size_t size) {
    using score_file_fuzz::kept_part;
    const std::string contents(reinterpret_cast<const char *>(data), size);
    std::vector<score_file_line> lines = parse_score_file(contents);
    std::vector<score_entry> old;
    std::vector<std::string> unread;
    for (const score_file_line &line : lines) {
        if (line.parsed) old.push_back(line.entry);
        else if (!line.text.empty()) unread.push_back(line.text);
    }
    score_entry fresh;
    fresh.version_major = 3;
    fresh.version_minor = 4;
    fresh.version_patch = 3;
    fresh.points = 500;
    fresh.hp_max = 14;
    std::strcpy(fresh.role, "Val");
    std::strcpy(fresh.race, "Hum");
    std::strcpy(fresh.gender, "Fem");
    std::strcpy(fresh.alignment, "Neu");
    std::strcpy(fresh.name, "fuzz");
    std::strcpy(fresh.death, "killed by a jackal");
    score_merge m = merge_score_entry(old, fresh);
    if (m.list.size() > static_cast<size_t>(score_list_limit)) return false;
    for (size_t i = 0; i < m.list.size(); ++i)
        if (score_entry_lines(static_cast<int>(i + 1), m.list[i], i % 2 == 0).empty()) return false;

    std::vector<score_file_line> again = parse_score_file(score_file_text(m, lines));
    size_t entry = 0, other = 0;
    for (const score_file_line &line : again) {
        if (line.parsed) {
            if (entry >= m.list.size() || other > 0 || kept_part(line.entry) != kept_part(m.list[entry])) return false;
            ++entry;
        } else if (!line.text.empty()) {
            if (other >= unread.size() || line.text != unread[other]) return false;
            ++other;
        }
    }
    return entry == m.list.size() && other == unread.size();
}
