#pragma once
// One load of a bones file of level 5, whatever its bytes: nothing may
// crash; the file is gone afterwards whether or not it was taken (a bones
// file never stays to be tried again), no load is left in progress, and a
// refused file leaves the level empty for the ordinary level to be built.
// Shared by the libFuzzer target and the corpus tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/bones_load.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/hero.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "storage/bones.h"
#include "tests/fuzz/save_fuzz_setup.h"
#include "tests/support/single_dungeon.h"

inline int bones_fuzz_answer(const char *, const char *, int) { return 'y'; }

// True when the outcome is sound; loaded, when given, tells whether the
// level was taken.
inline bool bones_fuzz_one(const uint8_t *data, size_t size, bool *loaded = nullptr) {
    static fuzz_folder made("troxdelve_bones_fuzz");
    if (!save_fuzz::prepare(made)) return true;
    set_up_single_dungeon(25);
    set_area_prefix(made.path.c_str(), bones_area);
    hero.level = {0, 5};
    // In debug mode no draw decides whether the file is looked at; both of
    // its questions are answered yes.
    gflags.debug_mode = true;
    active_port.query_answer_key = bones_fuzz_answer;
    const std::string file = made.path + "bonD0.5";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    bool ok = load_bones();
    if (loaded) *loaded = ok;
    bool sound = !std::filesystem::exists(file) && !bones_loading() &&
                 (ok || (!fmon && !current_level.fobj && !current_level.traps));
    gflags.debug_mode = false;
    clear_area_prefix(bones_area);
    clear_dungeon_structure();
    save_fuzz::finish(made);
    return sound;
}
