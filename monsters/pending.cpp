// The least the monsters do until they are built.

#include <cstdint>

#include "monsters/monster.h"

// Will change the game's copy of the kind's row.
void set_kind_sound(int, int) {}
void change_kind_flags(int, int, uint32_t, uint32_t) {}
void set_kind_alignment(int, int) {}

// Will give the kind's weapons by class and role.
void give_starting_weapons(monster *) {}
// Will give the kind's armour, tools, food and gold.
void give_starting_items(monster *) {}
