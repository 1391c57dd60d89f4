#pragma once
// A level of the game is named by its dungeon number and its level number
// within that dungeon. Stored records write it as two signed bytes, dungeon
// first.

#include <cstdint>

struct level_id {
    int8_t dungeon;
    int8_t level;
};

constexpr bool operator==(level_id a, level_id b) {
    return a.dungeon == b.dungeon && a.level == b.level;
}
