#pragma once
// The score list "record" over arbitrary bytes, the way the end of a game
// meets it: the file is read, a new entry is merged in, the list is shown
// and the file replaced. Input that begins with the byte 0xFF stands for a
// file of its other bytes repeated past the read limit (1 MiB), so that a
// short input reaches a list too long to read. Whatever the bytes, nothing
// may crash; every entry of the new list reads back from the new text as it
// was written, every line that could not be read is kept, in its order; a
// file past the limit is refused and left byte for byte. Shared by the
// libFuzzer target and the corpus test.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/score_list.h"
#include "tests/fuzz/fuzz_folder.h"

namespace score_file_fuzz {

// The entry's line without its dates, which a read may move into this
// century: what a rewrite must keep.
inline std::string kept_part(score_entry e) {
    e.death_date = e.birth_date = 0;
    return score_entry_line(e);
}

// The file the input stands for.
inline std::string file_of_input(const uint8_t *data, size_t size) {
    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (size < 2 || data[0] != 0xFF) return bytes;
    std::string piece = bytes.substr(1), file;
    // Past the limit by an amount the input chooses.
    size_t goal = score_file_read_limit + 1 + size % 4096;
    while (file.size() < goal) file += piece;
    return file;
}

inline std::string read_whole(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace score_file_fuzz

// True when the new text keeps what it must.
inline bool score_file_fuzz_one(const uint8_t *data, size_t size) {
    using namespace score_file_fuzz;
    static fuzz_folder made("troxdelve_score_fuzz");
    if (made.path.empty()) return true;
    made.empty();
    const std::string contents = file_of_input(data, size);
    const std::string path = made.path + "record";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    std::vector<score_file_line> lines = parse_score_file(contents.size() > score_file_read_limit ? "" : contents);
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
    score_merge m;
    score_file_update update = merge_into_score_file(path.c_str(), fresh, &m);
    if (contents.size() > score_file_read_limit)
        return update == score_file_too_large && read_whole(path) == contents;
    if (update != score_file_merged) return false;
    const std::string written = read_whole(path);
    if (written != (m.rewrite ? score_file_text(m, lines) : contents)) return false;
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
