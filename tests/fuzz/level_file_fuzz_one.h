#pragma once
// One read of a level file's bytes as the file of level 1, whatever they
// hold: nothing may crash; a refused file names why, leaves the level empty
// and the file as it was. Shared by the libFuzzer target and the corpus
// tests.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "dungeon/level.h"
#include "monsters/monster.h"
#include "storage/save_game.h"
#include "tests/fuzz/save_fuzz_setup.h"
#include "tests/support/single_dungeon.h"

// True when the outcome is sound; read_ok, when given, tells whether the
// level was taken.
inline bool level_file_fuzz_one(const uint8_t *data, size_t size, bool *read_ok = nullptr,
                                std::string *why = nullptr) {
    static fuzz_folder made("troxdelve_level_file_fuzz");
    if (!save_fuzz::prepare(made)) return true;
    set_up_single_dungeon(25);
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    char path[file_name_size];
    const std::string file = level_file_path(1, path);
    std::ofstream(file, std::ios::binary) << bytes;
    ledger_flags[1] = ledger_visited | ledger_file_exists;
    std::string error;
    bool ok = read_level_file(1, &error);
    if (read_ok) *read_ok = ok;
    if (why) *why = error;
    bool sound = true;
    if (!ok) {
        std::ifstream in(file, std::ios::binary);
        std::string after((std::istreambuf_iterator<char>(in)), {});
        sound = !error.empty() && after == bytes && !fmon && !current_level.fobj && !current_level.traps;
    }
    save_fuzz::finish(made);
    return sound;
}
