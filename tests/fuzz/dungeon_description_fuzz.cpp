// libFuzzer entry for the dungeon description reader: any bytes either
// build a structure that keeps within its tables or are refused with a
// message; nothing may crash or read past the bytes.

#include <cstddef>
#include <cstdint>

#include "dungeon/dungeon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    char error[256];
    // The first byte chooses debug mode (every chance roll passes).
    bool debug = size > 0 && (data[0] & 1);
    if (build_dungeon_structure(data, size, debug, error, sizeof error)) {
        if (dungeon_count < 1 || dungeon_count > max_dungeon_count || ledger_count() > max_total_levels)
            __builtin_trap();
        for (const special_level_info *s = special_levels; s; s = s->next)
            if (s->placed.dungeon < 0 || s->placed.dungeon >= dungeon_count || s->placed.level < 1 ||
                s->placed.level > dungeons[s->placed.dungeon].level_count)
                __builtin_trap();
    } else if (!error[0]) {
        __builtin_trap();
    }
    clear_dungeon_structure();
    return 0;
}
