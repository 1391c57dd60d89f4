// The least the monsters do until they are built: there are none.

#include "core/hero.h"
#include "monsters/monster.h"
#include "display/map_memory.h"
#include "monsters/monster_turn.h"
#include "monsters/worms.h"


#include "monsters/monster_life.h"
#include "monsters/shops.h"
#include "objects/object.h"
#include "dungeon/level.h"

// Will change the game's copy of the kind's row.
void set_kind_sound(int, int) {}
void change_kind_flags(int, int, uint32_t, uint32_t) {}
void set_kind_alignment(int, int) {}


#include "core/light_sources.h"
#include "core/flags.h"


#include "core/messages.h"
#include "monsters/shops.h"

#include "monsters/monster.h"

#include "monsters/shops.h"

#include "monsters/monster_turn.h"
#include "monsters/worms.h"
#include "monsters/monster_death.h"

#include "monsters/monster_reactions.h"


#include "monsters/shops.h"
#include "objects/object.h"

#include "monsters/pets.h"

#include "monsters/monster.h"
// Will give the kind's weapons by class and role.
void give_starting_weapons(monster *) {}
// Will give the kind's armour, tools, food and gold.
void give_starting_items(monster *) {}
