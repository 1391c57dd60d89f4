#pragma once
// One run of the on-line help over arbitrary bytes: the first byte says how
// the lookup is asked (bit 0: the text was typed, bit 1: no "More info?"
// question, bit 2: the answer to it is yes), the second is the key asked of
// "cmdhelp", the bytes up to the first newline are the text looked up, and
// the rest is packed into the data archive as both the description file
// "data" and the key file "cmdhelp". Whatever they hold, nothing may crash,
// and every line shown is a whole line that fits the window. Shared by the
// libFuzzer target and the corpus test.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/datalib.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "display/help_texts.h"
#include "frontend/window_port.h"
#include "tests/fuzz/fuzz_folder.h"
#include "tools/mkarchive/archive_pack.h"

namespace description_fuzz {

inline bool lines_sound = true;
inline int answer = 'n';

inline void quiet_text(const char *) {}
inline void take_line(int, int, const char *text) {
    // A shown line is never longer than the reader's line buffer.
    if (!text || std::strlen(text) >= 256) lines_sound = false;
}
inline int window_id(int) { return first_menu_window_id; }
inline void no_window(int) {}
inline void show(int, bool) {}
inline int answer_key(const char *, const char *, int) { return answer; }

}  // namespace description_fuzz

// True when the run kept to its bounds.
inline bool description_fuzz_one(const uint8_t *data, size_t size) {
    using namespace description_fuzz;
    static fuzz_folder made("troxdelve_description_fuzz");
    if (made.path.empty() || size < 2) return true;
    made.empty();
    const uint8_t mode = data[0];
    const int key = data[1];
    const char *rest = reinterpret_cast<const char *>(data + 2);
    const size_t rest_size = size - 2;
    const char *newline = static_cast<const char *>(std::memchr(rest, '\n', rest_size));
    const size_t text_size = newline ? static_cast<size_t>(newline - rest) : rest_size;
    // The looked-up text as the game hands it over: cut at its first zero byte.
    std::string text(rest, text_size);
    text = text.c_str();
    std::vector<uint8_t> file;
    if (newline) file.assign(reinterpret_cast<const uint8_t *>(newline + 1), data + size);

    std::vector<uint8_t> archive;
    std::string why;
    if (!build_archive({{"data", file}, {"cmdhelp", file}}, &archive, &why)) return false;
    std::string path = made.path + data_archive_name;
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out) return true;
    std::fwrite(archive.data(), 1, archive.size(), out);
    std::fclose(out);

    active_port = window_port{};
    active_port.raw_text = quiet_text;
    active_port.write_text = take_line;
    active_port.open_window = window_id;
    active_port.close_window = no_window;
    active_port.show_window = show;
    active_port.query_answer_key = answer_key;
    iflags.windows_ready = false;
    lines_sound = true;
    answer = (mode & 4) ? 'y' : 'n';
    set_area_prefix(made.path.c_str(), data_area);
    set_area_prefix(made.path.c_str(), trouble_area);
    datalib_shutdown();
    bool sound = datalib_init();
    if (sound) {
        lookup_description(text.c_str(), nullptr, (mode & 1) != 0, (mode & 2) != 0);
        char line[key_description_size];
        if (key_description(key, line, sizeof line) && std::strlen(line) >= sizeof line) sound = false;
    }
    datalib_shutdown();
    clear_area_prefix(data_area);
    clear_area_prefix(trouble_area);
    active_port = window_port{};
    return sound && lines_sound;
}
