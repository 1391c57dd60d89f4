#pragma once
// Traps of the current level: one record per trap on one list, newest first.

#include <cstdint>

#include "dungeon/level_id.h"

constexpr int trap_kind_count = 22;  // kinds 1..22
enum : uint8_t {
    trap_arrow = 1,
    trap_dart = 2,
    trap_falling_rock = 3,
    trap_squeaky_board = 4,
    trap_bear = 5,
    trap_land_mine = 6,
    trap_rolling_boulder = 7,
    trap_sleeping_gas = 8,
    trap_rust = 9,
    trap_fire = 10,
    trap_pit = 11,
    trap_spiked_pit = 12,
    trap_hole = 13,
    trap_trap_door = 14,
    trap_teleport = 15,
    trap_level_teleport = 16,
    trap_magic_portal = 17,
    trap_web = 18,
    trap_statue = 19,
    trap_magic = 20,
    trap_anti_magic = 21,
    trap_polymorph = 22,
};

struct level_trap {
    level_trap *next;
    int8_t x, y;
    level_id destination;     // a magic portal's level; -1 -1 otherwise
    int8_t launch_x, launch_y;  // a rolling boulder trap's launch spot; -1 -1 until set
    uint8_t kind;             // 1..22
    bool seen;                // the hero knows it
    bool once;
    bool made_by_hero;
    int16_t launch_data;
};

// The list's head is current_level.traps (dungeon/level.h).
// The first trap of the list at x, y, or none.
level_trap *trap_at_spot(int x, int y);
