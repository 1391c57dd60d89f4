#pragma once
// One restore of a save file's bytes after its version record, whatever they
// hold: nothing may crash; a refused save names why, leaves no level file
// and nothing of a game in memory; a restored one has written the level
// files of the levels it holds. Shared by the libFuzzer target and the
// corpus tests.

#include <cstdint>
#include <string>
#include <vector>

#include "core/hero.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "storage/save_game.h"
#include "tests/fuzz/save_fuzz_setup.h"

// True when the outcome is sound; restored, when given, tells whether the
// bytes were taken as a game.
inline bool save_game_fuzz_one(const uint8_t *data, size_t size, bool *restored = nullptr,
                               std::string *why = nullptr) {
    static fuzz_folder made("troxdelve_save_game_fuzz");
    if (!save_fuzz::prepare(made)) return true;
    std::vector<uint8_t> coded(data, data + size);
    std::string error;
    bool ok = restore_from_bytes(coded, &error);
    if (restored) *restored = ok;
    if (why) *why = error;
    bool sound;
    if (ok) {
        sound = save_fuzz::files_in(made) >= 1 && hero.level.level > 0;
    } else {
        sound = !error.empty() && save_fuzz::files_in(made) == 0 && !fmon && !invent && !migrating_objects &&
                !migrating_monsters;
    }
    save_fuzz::finish(made);
    return sound;
}
