#pragma once
// The dungeon and the current level: the operations the game core calls.

#include <cstdint>

#include "dungeon/level_id.h"

struct monster;

void init_dungeons();
int level_depth(level_id level);
// The castle's level, a landmark of the dungeon description.
extern level_id castle_level;
void create_level();
void put_hero_on_up_stairs();
// The monster standing at x, y, or nullptr.
monster *monster_at(int x, int y);
bool is_lava_square(int x, int y);
bool is_water_square(int x, int y);
bool on_water_level();
// Whether the hero is on the plane of fire or earth.
bool on_fire_level();
bool on_earth_level();
void movebubbles();
void teleport_hero();
void run_scheduled_level_change();
void save_checkpoint();
void rub_out_under_hero(int count);
void read_engraving_here();
// Whether the hero is in the endgame's dungeon.
bool in_endgame();
// Whether the hero is on the rogue tribute level.
bool on_rogue_level();

// The numbering of all levels of all dungeons in one sequence.
int ledger_number(level_id level);
int ledger_count();
// The bones letter of a dungeon, and whether the level is in the quest dungeon.
char dungeon_bones_letter(int dungeon);
bool in_quest_dungeon(level_id level);

// A special level placed in its dungeon.
struct special_level_info {
    special_level_info *next;
    level_id placed;
    char name[15];
    char bones_letter;
    uint8_t variant_count;
    uint8_t flags;
};
// The special level on that level, or nullptr.
special_level_info *find_special_level(level_id level);

struct object;
// Set while create_level builds a new level: making_level (dungeon/level.h).
extern bool &level_building;
bool is_ice_square(int x, int y);
// The difficulty of what is made on the current level.
int generation_difficulty();
// Puts an object on a random acceptable square of the level.
void relocate_object_randomly(object *o);
bool in_hellish_dungeon(level_id level);
// The name of a dungeon of the dungeon description ("" for an unknown number).
const char *dungeon_name(int dungeon);
// Whether the hero is on the astral level, or on the plane of air.
bool on_astral_level();
bool on_air_level();

// The free-rectangle table becomes the one rectangle of the whole map.
void reset_free_rects();
