#pragma once
// The bytes of a level file as the game writes it: the coded section of an
// empty level, stored by the game of process pid as level ledger. Recovery
// takes in only level files that read whole and are its game's.

#include <cstdint>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "storage/game_state.h"
#include "storage/save_io.h"

inline std::string level_file_bytes(uint32_t pid, int ledger) {
    reset_level_section();
    std::vector<uint8_t> plain;
    byte_writer out{&plain};
    write_level_section(out, ledger, section_write);
    for (int i = 0; i < 4; ++i) plain[static_cast<size_t>(i)] = static_cast<uint8_t>(pid >> (8 * i));
    std::vector<uint8_t> coded;
    append_coded_section(plain, coded);
    return std::string(coded.begin(), coded.end());
}
