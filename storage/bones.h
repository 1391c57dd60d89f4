#pragma once
// Bones levels (storage/bones.cpp): the level a hero died on, left for a
// later game, and read back when that game builds the level.

#include "dungeon/level_id.h"

struct monster;
struct object;

// The level may never hold bones.
bool no_bones_level(level_id level);
// Whether the level the hero dies on may be left as bones now.
bool can_make_bones();
// Writes the current level as a bones file; corpse is the hero's corpse
// when the end of the game left one (its ghost's id is recorded in it).
void savebones(object *corpse);
// Loads a bones file left for the current level, if one may be used here;
// true when the level now is the bones level.
bool load_bones();

// The hero's possessions go to the monster, into the container, or onto the
// hero's square; most are cursed, the purse's gold goes with them.
void drop_hero_possessions(monster *m, object *container);
// Takes names and the hero's knowledge off a chain's objects (saving) or
// settles their artifacts with this game's (loading); the chain's head,
// which may have moved.
object *reset_bones_objects(object *chain, bool loading);
// The fruit of that number is stored with the bones.
void mark_fruit_used(int id);
