#pragma once
// Traps of the current level: one record per trap on one list, newest first.

#include <cstdint>
#include <string>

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

struct map_pos;
struct room_info;

// Makes a trap of the kind at x, y, or changes the kind of the trap already
// there; none when a magic portal is there.
level_trap *create_trap_at(int x, int y, int kind);
// Marks the trap known and redraws its square.
void reveal_trap(level_trap *trap);
// Unlinks the trap and frees it; the caller redraws the square.
void remove_trap(level_trap *trap);
// Removes a trap that comes from the floor, freeing whoever it holds;
// false (and the trap stays) for other kinds.
bool destroy_floor_trap(level_trap *trap);
// A boulder on a pit drops into it; true when it did.
bool settle_boulder_in_pit(int x, int y);
// The land mine goes off and leaves a revealed pit.
void explode_land_mine(level_trap *trap);
// Finds the trap's launch spot (and a rolling boulder's far end) and puts
// quantity objects of the kind there.
void place_boulder_launch_spot(level_trap *trap, int x, int y, int object_kind, int quantity);
// Steps from *spot; true, with *spot on the last square, when every square
// is on the map, open to a flying object and not a shut door.
bool launch_path_clear(map_pos *spot, int steps, int dx, int dy);
// The kind of a random trap on the current level.
int random_level_trap_kind();
// One random trap (kind 0: random) in the room, or in the maze, or at the
// given spot (none: a random square).
void place_random_trap(int kind, bool in_maze, room_info *room, const map_pos *spot);

struct byte_writer;
struct byte_reader;
// The traps section of level files, and the freeing of the level's traps.
// The reader refuses unknown kinds and squares off the map, keeping the
// list it had.
void save_traps(byte_writer &out);
bool restore_traps(byte_reader &in, std::string *error);
void free_level_traps();

struct monster;
// A statue trap goes off: the statues on the square come to life (shattering:
// the statue broke); the monster made, or none.
monster *wake_statue_trap(level_trap *trap, int x, int y, bool shattering);
