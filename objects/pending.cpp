// The least objects and the inventory do until they are built: none exist.

#include "objects/objects.h"
#include "core/light_sources.h"
#include "dungeon/dungeon.h"

#include "core/hero.h"
#include "core/messages.h"
#include "monsters/monster.h"





#include "objects/objects.h"

#include "core/messages.h"

// Will show a menu of the monster's inventory.
int loot_monster_inventory(monster *, int *) { return 1; }

#include "objects/objects.h"


#include "monsters/monster.h"
// Will also tell of the flame going out.
void end_burning(object *o) {
    if (o->lit) end_burn(o, true);
}

#include "objects/tools.h"
