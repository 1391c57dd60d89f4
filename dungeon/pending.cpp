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
// Will read the level's monster grid.
monster *monster_at(int, int) { return nullptr; }
// Will read the level's terrain.
bool is_lava_square(int, int) { return false; }
// Will read the level's terrain.
bool is_water_square(int, int) { return false; }
// Will compare with the water level's id.
bool on_water_level() { return false; }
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
