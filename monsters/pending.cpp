// The least the monsters do until they are built.

#include <cstdint>

#include "monsters/monster.h"


// Will give the kind's weapons by class and role.
void give_starting_weapons(monster *) {}
// Will give the kind's armour, tools, food and gold.
void give_starting_items(monster *) {}
