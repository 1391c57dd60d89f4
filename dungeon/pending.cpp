// The least the dungeon does until it is built: one empty level.

#include "core/hero.h"
#include "dungeon/dungeon.h"



#include "dungeon/traps.h"

#include "dungeon/level.h"
#include "objects/object.h"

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

#include "display/map_memory.h"
#include "display/vision.h"
#include "monsters/monster.h"
// Will read the lock-picking context; none is under way until then.
bool hero_picking_lock_at(int *, int *) { return false; }
// Will remember the glyphs under the ball and chain for the blind hero.
void note_ball_chain_background() {}
// Will keep a monster leashed to the hero from vanishing; every monster may go until then.
bool leash_allows_teleport(monster *, bool) { return true; }
// Will drop the iron ball on the hero in the pit.
void ball_falls_on_hero() {}
// Will turn the ice into water.
void melt_ice(int, int) {}

#include "objects/object.h"
// Will pull the hero out of traps toward the ball.
void yank_hero_to_ball(int, int) {}
