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

// A pit, plain or spiked.
constexpr bool is_pit_kind(int kind) { return kind == trap_pit || kind == trap_spiked_pit; }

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
// Something falls on the hero's head: true (and "Fortunately, you are
// wearing a hard helmet.") when a metal helmet softens the blow; a soft one
// says it does not protect.
bool hard_helmet_protects();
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

// ---------------------------------------------------------------------------
// Springing traps: the hero (dungeon/trap_effects.cpp) and monsters
// (dungeon/monster_traps.cpp). dotrap and mintrap are declared with the
// dungeon's operations (dungeon/dungeon.h).

struct object;
struct monster;

// The trap kinds' names are the explanations of map symbols 40 + kind.
constexpr int trap_symbol_base = 40;
// The kind's name ("arrow trap"), "" outside 1..22.
const char *trap_name(int kind);
// "a"/"your", or "A"/"Your" with capital: the trap's article by who set it.
const char *trap_article(const level_trap *trap, bool capital);

// dotrap's flags.
constexpr int dotrap_quiet_web = 1;       // no web messages (a failed web disarm)
constexpr int dotrap_forced_bungle = 2;   // set off while arming it: never avoided
constexpr int dotrap_recursive = 4;       // the pit a land mine left

// The hero falls through a trap door or hole (through_trap) or a floor
// that opens; the fall is scheduled as a level change.
void fall_through_floor(bool through_trap);

// launch_rolling_object's styles and results.
constexpr int roll_plain = 1;
constexpr int roll_unseen = 65;        // the hero only hears it start
constexpr int roll_known_trap = 129;   // from a trap the hero knew
constexpr int launch_nothing = 0;
constexpr int launch_came_to_rest = 1;
constexpr int launch_used_up = 2;
// Rolls one object of the kind from x1, y1 toward x2, y2 (a boulder found
// only at the far end rolls the other way).
int launch_rolling_object(int kind, int x1, int y1, int x2, int y2, int style);

// The saddle of the steed a land mine killed goes to the square of the
// steed's corpse, searched in the chain and inside its containers.
void move_saddle_to_steed_corpse(uint32_t steed_id, object *chain, object *saddle);

// The statue trap's statue comes to life (the trap is removed); the monster
// made, or none.
monster *wake_statue_trap(level_trap *trap, int x, int y, bool shattering);
// Causes and the reasons a statue stays a statue.
constexpr int statue_cause_trap = 0;
constexpr int statue_cause_shattering = 1;
constexpr int statue_cause_stone_to_flesh = 2;
constexpr int statue_fine = 0;
constexpr int statue_no_monster = 1;
constexpr int statue_refused_unique = 2;
monster *statue_comes_alive(object *statue, int x, int y, int cause, int *reason);
// A statue made of a freshly made monster: the statue takes what the monster
// carries (worn no more), weighs it, and the monster goes without a corpse.
void statue_takes_monster_items(object *statue, monster *m);

// A tower of flame from the floor (none) or from a trapped box or chest.
void fire_trap_effect(object *box);
// The magic trap's effects other than its explosion.
void magic_trap_effect();

// What a trap the hero sprang does to the ridden steed.
constexpr int trap_steed_not_concerned = 0;  // the hero takes the effect
constexpr int trap_steed_handled = 1;
constexpr int trap_steed_died = 2;
int steed_springs_trap(level_trap *trap, object *missile);
// A trap's missile (or blow) hits a monster: a roll of 1d20 against the
// trap level and the monster's armour, or a fixed damage that always lands.
// True when the monster died.
bool trap_hits_monster(int trap_level, monster *m, object *o, int fixed_damage, bool no_corpse);
// A monster on a teleportation trap, and on a hole, trap door, level
// teleporter or magic portal (trap_result_none or trap_result_moved_away).
void monster_teleport_trap(monster *m, level_trap *trap, bool in_sight);
int monster_level_trap(monster *m, level_trap *trap, bool inescapable, bool in_sight);

struct object;
// A trapped box or chest goes off (body part: where it hurts); true when it
// exploded, taking the box and everything on the hero's square with it.
bool spring_container_trap(object *box, int body_part, bool disarming);

// Disarming (dungeon/disarming.cpp): the untrap command's work in a chosen
// direction (force: a magic untrapping that skips every chance roll), the
// roll whose 0 is success, and one attempt on a known trap (0 did not try,
// 1 tried and failed, 2 succeeded).
int untrap_at(bool force);
int untrap_failure_roll(level_trap *trap);
int try_disarm(level_trap *trap, bool force_failure);
