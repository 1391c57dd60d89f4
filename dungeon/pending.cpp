// The least the dungeon does until it is built: one empty level.

#include "core/hero.h"
#include "dungeon/dungeon.h"



#include "dungeon/traps.h"

#include "dungeon/level.h"
#include "objects/object.h"
// Will bring the buried objects at the square back to the floor.
void unbury_objects_at(int, int) {}

#include "core/messages.h"
#include "dungeon/dungeon.h"

#include "core/random.h"
#include "dungeon/level_creation.h"
#include "dungeon/traps.h"
#include "core/messages.h"

#include "dungeon/special_levels.h"

#include "dungeon/dungeon.h"
#include "dungeon/level.h"
// Will ask the shopkeeper whether it blocks the door.
bool door_blocks_diagonal(int, int) { return false; }
// Will start the digging occupation.
void start_digging_direction(object *) {}
// Will drag the ball and chain; until then the ball follows the hero.
bool drag_iron_ball(int x, int y, int *control, int *ball_x, int *ball_y, int *chain_x, int *chain_y, bool *delay,
                    bool) {
    *control = 0;
    *ball_x = *chain_x = x;
    *ball_y = *chain_y = y;
    *delay = false;
    return true;
}
// Will move the ball and chain to their new squares.
void shift_ball_and_chain(bool, int, int, int, int, int) {}
// Will bury the pile and wipe the engraving; for now the pile is freed.
void bury_objects_at(int x, int y) {
    while (object *o = current_level.objects[x][y]) {
        obj_extract_self(o);
        dealloc_obj(o);
    }
}
// Will let a town watchman warn the digging hero.
void town_watch_dig_warning(monster *, int, int, bool) {}

#include "display/map_memory.h"
#include "display/vision.h"
#include "monsters/monster.h"
// Will dig with the wielded tool, leaving rocks, breaking doors and the shop's walls; until
// then rock under the monster becomes corridor and a door it stands in is broken.
bool mdig_tunnel(monster *m) {
    map_cell &c = level_cell(m->x, m->y);
    if (c.terrain == terrain_door) {
        if (c.flags & (door_closed | door_locked))
            c.flags = static_cast<uint8_t>((c.flags & ~(door_state_mask | door_trapped)) | door_broken);
    } else if (c.terrain < terrain_pool) {
        c.terrain = terrain_corridor;
        c.flags = 0;
    } else {
        return false;
    }
    mark_sight_clear(m->x, m->y);
    update_square(m->x, m->y);
    return false;
}
// Will read the lock-picking and digging contexts; neither is under way until then.
bool hero_picking_lock_at(int *, int *) { return false; }
bool digging_in_progress(int *, int *) { return false; }
// Will remember the glyphs under the ball and chain for the blind hero.
void note_ball_chain_background() {}
// Will let the buried object rot away.
void rot_organic(void *, int64_t) {}
// Will let the corpse rot away.
void rot_corpse(void *, int64_t) {}
// Will keep a monster leashed to the hero from vanishing; every monster may go until then.
bool leash_allows_teleport(monster *, bool) { return true; }
// Will drop the iron ball on the hero in the pit.
void ball_falls_on_hero() {}
// Will turn the ice into water.
void melt_ice(int, int) {}

#include "objects/object.h"
// Will pull the hero out of traps toward the ball.
void yank_hero_to_ball(int, int) {}
