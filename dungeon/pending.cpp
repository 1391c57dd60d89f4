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

#include "display/map_memory.h"
#include "display/vision.h"
#include "monsters/monster.h"
// Will read the lock-picking context; none is under way until then.
bool hero_picking_lock_at(int *, int *) { return false; }

#include "objects/object.h"
