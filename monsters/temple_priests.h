#pragma once
// Temple priests and the roaming aligned priests and Angels. Their records
// carry the altar data in the extension: the alignment served, the temple's
// room number (for a roaming one, whether it is a renegade), the altar's
// square and the temple's level.

#include "dungeon/level_id.h"

struct monster;
struct room_info;

// The alignment an altar mask stands for: -128 none, -1, 0 or 1.
constexpr int alignment_none = -128;
int altar_mask_alignment(int mask);
// The temple's priest, just east of its altar at (x, y); the high priest
// for a sanctum. None when it cannot be made.
monster *create_temple_priest(level_id level, room_info *temple, int x, int y, bool sanctum);
// An aligned priest or Angel of the alignment wandering from (x, y), with the
// peacefulness given (-1 leaves it as made); other kinds are refused.
monster *create_roaming_minion(int kind, int alignment, int x, int y, int peaceful);

// The first temple among a list of room numbers (as rooms_at_square gives
// them), or 0.
int temple_of_rooms(const char *rooms);
// Whether (x, y) lies in the temple the priest tends on this level.
bool in_own_temple(const monster *priest, int x, int y);
// The living priest tending the temple numbered room from inside it, or none.
monster *find_temple_priest(int room);

// Whether the hero serves the priest's god; whether its altar is a shrine
// of its own god.
bool priest_coaligned(const monster *priest);
bool altar_is_shrine(const monster *priest);
// A priest read from a bones file tends a temple of the level it is now on.
void fix_restored_priest(monster *priest, bool from_bones);
// The hero talks to a temple priest or a roaming priest or Angel: its
// grumbles, its alms and the rewards of an offering.
void temple_priest_chat(monster *priest);
