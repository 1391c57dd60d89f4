#pragma once
// One run of the save file's version record over arbitrary bytes: the bytes
// become the save file, and the start looks for a saved game in it. Whatever
// they hold, nothing may crash, and nothing is lost: a file whose record this
// build reads is handed over open just past the record, and any other file
// is kept, byte for byte, beside its old name. Shared by the libFuzzer target
// and the corpus test.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/file_areas.h"
#include "core/game.h"
#include "core/version.h"
#include "frontend/window_port.h"
#include "tests/fuzz/fuzz_folder.h"

namespace save_version_fuzz {

inline void quiet_text(const char *) {}
inline void quiet_window_text(int, int, const char *) {}
inline void quiet_wait() {}

inline std::string read_whole(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace save_version_fuzz

// True when the save file came out as it must; accepted, when given, tells
// whether the file was handed over to be restored.
inline bool save_version_fuzz_one(const uint8_t *data, size_t size, bool *accepted_out = nullptr) {
    using namespace save_version_fuzz;
    static fuzz_folder made("troxdelve_save_version_fuzz");
    if (made.path.empty()) return true;
    made.empty();
    active_port = window_port{};
    active_port.raw_text = quiet_text;
    active_port.write_text = quiet_window_text;
    active_port.wait_output = quiet_wait;
    set_area_prefix(made.path.c_str(), save_area);
    std::snprintf(lock_name, sizeof lock_name, "%s", "fuzz-Player");
    const std::string save = made.path + "fuzz-Player.Murkdelve-saved-game";
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::ofstream(save, std::ios::binary) << bytes;

    int fd = find_saved_game();
    if (accepted_out) *accepted_out = fd >= 0;
    bool sound;
    if (fd >= 0) {
        // Only a whole record that this build reads is accepted.
        uint8_t head[version_record_size] = {};
        for (size_t i = 0; i < sizeof head && i < size; ++i) head[i] = data[i];
        sound = size >= sizeof head && check_version_record(decode_version_record(head), nullptr, false) &&
                lseek(fd, 0, SEEK_CUR) == version_record_size && read_whole(save) == bytes;
        close(fd);
    } else {
        sound = !std::filesystem::exists(save) && read_whole(save + ".bad") == bytes;
    }
    made.empty();
    clear_area_prefix(save_area);
    active_port = window_port{};
    return sound;
}
