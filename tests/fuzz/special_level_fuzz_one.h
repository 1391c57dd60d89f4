#pragma once
// One run of the special-level reader's fuzz target: any bytes are either
// read into a file whose every count, length, box and value the loader can
// use, or refused with a message; nothing may crash or read past the bytes.
// False when a run breaks that rule.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dungeon/special_level_file.h"
#include "dungeon/special_levels.h"

inline bool special_level_fuzz_one(const uint8_t *data, size_t size) {
    lev::level_file file;
    std::string error;
    if (!read_special_level(data, size, &file, &error)) return !error.empty();
    // What was read writes back into bytes that read the same way.
    std::vector<uint8_t> again = lev::encode_level_file(file);
    lev::level_file reread;
    if (!read_special_level(again.data(), again.size(), &reread, &error)) return false;
    return lev::encode_level_file(reread) == again;
}
