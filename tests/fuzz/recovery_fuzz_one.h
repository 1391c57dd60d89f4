#pragma once
// One run of the recovery of an interrupted game over arbitrary bytes: the
// first byte says which of the level files 1..7 lie beside level file 0
// (bit n for level n + 1, each an empty level of the game of level file
// 0's process id, as the game writes it) and, with
// bit 7, that a save file of an earlier game lies in place; the rest is
// level file 0. Whatever they hold, nothing may crash; a level file 0 that
// holds no checkpoint is never rebuilt from; a failed recovery leaves every
// file as it was, the save byte for byte, and no save where there was
// none; a recovery that works writes the save file from the pieces in
// their order and removes what it took. Shared by the libFuzzer target and
// the corpus test.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/file_areas.h"
#include "core/game.h"
#include "frontend/window_port.h"
#include "tests/fuzz/fuzz_folder.h"
#include "tests/support/level_file_bytes.h"

namespace recovery_fuzz {

inline void quiet_text(const char *) {}
inline void quiet_window_text(int, int, const char *) {}

inline std::string read_whole(const std::string &path, bool *found) {
    std::ifstream in(path, std::ios::binary);
    *found = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_whole(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}


constexpr int highest_level = 7;
constexpr unsigned save_in_place = 0x80;

// A save as the game writes it: its version record, then coded sections.
inline std::string earlier_save() {
    std::string bytes(16, '\0');
    for (int i = 0; i < 16; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(0x41 + i);
    static const char rest[] = "\x39\x30\0\x02\x01an earlier game's levels and state";
    return bytes + std::string(rest, sizeof rest - 1);
}

}  // namespace recovery_fuzz

// True when the files came out as they must; recovered, when given, tells
// whether a save file was rebuilt.
inline bool recovery_fuzz_one(const uint8_t *data, size_t size, bool *recovered_out = nullptr) {
    using namespace recovery_fuzz;
    static fuzz_folder made("troxdelve_recovery_fuzz");
    if (made.path.empty() || size == 0) return true;
    made.empty();
    active_port = window_port{};
    active_port.raw_text = quiet_text;
    active_port.write_text = quiet_window_text;
    for (int area : {level_area, save_area}) set_area_prefix(made.path.c_str(), area);
    std::snprintf(lock_name, sizeof lock_name, "%s", "fuzz-Player");
    const std::string base = made.path + "fuzz-Player";
    const std::string save = base + ".Murkdelve-saved-game";

    const unsigned present = data[0];
    const bool save_there = (present & save_in_place) != 0;
    auto level_present = [&](int level) { return (present & (1u << (level - 1))) != 0; };
    const std::string lock(reinterpret_cast<const char *>(data + 1), size - 1);
    uint32_t pid = 0;
    for (size_t i = 0; i < 4 && i < lock.size(); ++i) pid |= uint32_t{static_cast<uint8_t>(lock[i])} << (8 * i);
    auto level_text = [&](int level) { return level_file_bytes(pid, level); };
    write_whole(base + ".0", lock);
    for (int level = 1; level <= highest_level; ++level)
        if (level_present(level)) write_whole(base + "." + std::to_string(level), level_text(level));
    if (save_there) write_whole(save, earlier_save());

    char error[file_name_size + 64];
    int fd = level_file_open(0, error, sizeof error);
    bool checkpoint = fd >= 0 && holds_checkpoint(fd);
    close_exclusive_level_file();
    bool recovered = recover_interrupted_game();
    close_exclusive_level_file();
    if (recovered_out) *recovered_out = recovered;

    bool sound = !(recovered && !checkpoint);
    bool found = false;
    std::string saved = read_whole(save, &found);
    if (!recovered) {
        sound = sound && found == save_there && (!found || saved == earlier_save());
        sound = sound && read_whole(base + ".0", &found) == lock && found;
        for (int level = 1; level <= highest_level; ++level) {
            bool there = false;
            read_whole(base + "." + std::to_string(level), &there);
            if (there != level_present(level)) sound = false;
        }
    } else {
        // The version record, the checkpoint level, the game state, then
        // every other level behind its number.
        int checkpoint_level = static_cast<uint8_t>(lock[4]) | (static_cast<uint8_t>(lock[5]) << 8) |
                               (static_cast<uint8_t>(lock[6]) << 16) | (static_cast<uint8_t>(lock[7]) << 24);
        std::string expected = lock.substr(80, 16) + level_text(checkpoint_level) + lock.substr(96);
        for (int level = 1; level <= highest_level; ++level)
            if (level != checkpoint_level && level_present(level))
                expected += static_cast<char>(level) + level_text(level);
        sound = sound && found && saved == expected;
        for (int level = 0; level <= highest_level; ++level) {
            bool there = false;
            read_whole(base + "." + std::to_string(level), &there);
            if (there) sound = false;
        }
    }
    // Nothing is left under a temporary name.
    if (std::filesystem::exists(save + ".new")) sound = false;
    made.empty();
    for (int area : {level_area, save_area}) clear_area_prefix(area);
    active_port = window_port{};
    return sound;
}
