// The least the dungeon does until it is built: one empty level.

#include "core/hero.h"
#include "dungeon/dungeon.h"

level_id castle_level = {0, 127};

// Will read the dungeon description and place its special levels.
void init_dungeons() {}
// Will be the level's depth below the surface.
int level_depth(level_id level) { return level.level; }
// Will build an ordinary or special level.
void create_level() {}
// Will put the hero on the level's up stairs; the middle of the map until then.
void put_hero_on_up_stairs() {
    hero.x = 40;
    hero.y = 10;
}
// Will compare with the water level's id.
bool on_water_level() { return false; }
// Will compare with the landmark ids of the elemental planes.
bool on_fire_level() { return false; }
bool on_earth_level() { return false; }
// Will move the water level's bubbles.
void movebubbles() {}
// Will teleport the hero within the level.
void teleport_hero() {}
// Will carry out a level change decided inside an action.
void run_scheduled_level_change() {}
// Will write the current level and level file 0's checkpoint.
void save_checkpoint() {}
// Will wipe characters off the engraving under the hero.
void rub_out_under_hero(int) {}
// Will describe the engraving at the hero's square.
void read_engraving_here() {}
// Will compare the hero's dungeon with the endgame's.
bool in_endgame() { return false; }

// Will be the ledger start of the level's dungeon plus its level.
int ledger_number(level_id level) { return level.level; }
// Will be the last dungeon's ledger start plus its level count; none exist yet.
int ledger_count() { return 0; }
// Will read the dungeon description's bones letters.
char dungeon_bones_letter(int) { return 'D'; }
// Will compare with the quest dungeon's number.
bool in_quest_dungeon(level_id) { return false; }
// Will search the placed special levels.
special_level_info *find_special_level(level_id) { return nullptr; }
// Will compare the hero's level with the rogue tribute level.
bool on_rogue_level() { return false; }

#include "objects/object.h"
// Will be the depth of the level, or the deepest reached with the Amulet; 1 until then.
int generation_difficulty() { return 1; }
// Will choose a random acceptable square; the middle of the map until then.
void relocate_object_randomly(object *o) { place_object(o, 40, 10); }
// Will read the dungeon's flags.
bool in_hellish_dungeon(level_id) { return false; }
// Will read the dungeon description's names.
const char *dungeon_name(int) { return ""; }
// Will compare the hero's level with the astral level.
bool on_astral_level() { return false; }
// Will compare the hero's level with the plane of air.
bool on_air_level() { return false; }

// Will reset the free-rectangle table to the whole map.
void reset_free_rects() {}

#include "dungeon/level.h"
#include "dungeon/traps.h"
// Will be the trap code's look-up; walks the level's trap list until then.
level_trap *trap_at_spot(int x, int y) {
    for (level_trap *t = current_level.traps; t; t = t->next)
        if (t->x == x && t->y == y) return t;
    return nullptr;
}
