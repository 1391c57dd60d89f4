#pragma once
// What the save and level-file fuzz entries share: a folder of their own for
// the level files, a quiet window port, the lock name and process id the
// corpus files were written under, and the kind tables a restore reads into.

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/file_areas.h"
#include "core/game.h"
#include "frontend/window_port.h"
#include "objects/object_kinds.h"
#include "storage/game_state.h"
#include "tests/fuzz/fuzz_folder.h"

namespace save_fuzz {

// The process id of the game whose files the corpora hold.
constexpr uint32_t corpus_pid = 4242;

inline void quiet_text(const char *) {}
inline void quiet_window_text(int, int, const char *) {}

// Empties the folder and the game and sets up the rest; false when no
// folder could be made.
inline bool prepare(const fuzz_folder &folder) {
    if (folder.path.empty()) return false;
    folder.empty();
    reset_whole_game();
    active_port = window_port{};
    active_port.raw_text = quiet_text;
    active_port.write_text = quiet_window_text;
    set_area_prefix(folder.path.c_str(), level_area);
    make_lock_name("fuzz", "Player", lock_name, sizeof lock_name);
    game_pid = corpus_pid;
    static bool kinds_ready = false;
    if (!kinds_ready) init_object_kinds();
    kinds_ready = true;
    return true;
}

inline int files_in(const fuzz_folder &folder) {
    int n = 0;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(folder.path, ignored)) {
        (void)entry;
        ++n;
    }
    return n;
}

inline void finish(const fuzz_folder &folder) {
    reset_whole_game();
    folder.empty();
    clear_area_prefix(level_area);
    active_port = window_port{};
}

}  // namespace save_fuzz
