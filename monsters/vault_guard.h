#pragma once
// The vault guard: it comes to a hero lingering in a closed vault, asks for
// a name, and leads the hero out along a false corridor it digs square by
// square and closes again behind them; it restores the vault's walls and
// moves gold left outside back in, and at the end of the game takes the
// hero's gold back into the vault.
//
// The guard's state lives in its record's extension (324 bytes), read and
// written field by field through guard_ext.

#include <cstdint>

#include "dungeon/level_id.h"
#include "monsters/monster.h"

struct object;

struct fake_corridor_square {
    int8_t x, y;
    int8_t old_terrain;  // what the square was before the guard opened it
};

struct guard_ext {
    int32_t corridor_first;  // the first square not yet closed again
    int32_t corridor_end;    // squares made, 0..101
    int32_t vault_room;      // room table index of the vault
    int8_t goal_x, goal_y;   // the real corridor square it leads to
    int8_t last_x, last_y;   // where it stood before its last move; 0, 0 off the map
    level_id guard_level;
    int8_t warnings;
    bool released;           // it has let the hero go
    fake_corridor_square corridor[guard_corridor_capacity];
};
static_assert(guard_corridor_capacity * 3 + 21 == guard_extension_size, "the stored guard extension's size");

// The extension of a guard's record, and writing it back.
guard_ext load_guard_ext(const monster *guard);
void store_guard_ext(monster *guard, const guard_ext &g);

// The first vault among room numbers (as rooms_at_square gives them), or 0.
int vault_of_rooms(const char *rooms);
// The living guard made on the current level, or none.
monster *find_vault_guard();
// (x, y) is one of the false corridor's squares still open.
bool in_fake_corridor(const monster *guard, int x, int y);
// Closes the corridor from its first open square on; force closes squares
// the hero could see. True when all are closed (or the guard is elsewhere).
bool close_fake_corridor(monster *guard, bool force);
// Once its corridor closes (without force), the guard leaves play.
void vanish_if_corridor_closed(monster *guard);
// A guard dies: its corridor closes, the guard taken off the map first
// when needed. True when the corridor is closed and the record may go.
bool guard_dies(monster *guard);
// The vault's ring of walls comes back and gold lying in it goes inside.
void restore_vault_walls(monster *guard);
void move_gold_into_vault(object *gold, int vault_room);
// A guard waiting off the map: it leaves once its corridor has closed.
void guard_waits_off_map(monster *guard);
// The level's counting noises may be heard: the hero is in no vault and no
// guard is on the level.
bool vault_sound_possible();
// What the guard says when the hero talks to it.
const char *vault_guard_chat_line(const monster *guard);
