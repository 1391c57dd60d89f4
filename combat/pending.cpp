// The least the combat code does until it is built: nothing is in flight.

#include "combat/combat.h"

object *object_in_flight = nullptr;
volley_record volley_state = {};

// Will set every skill's level and maximum from the list and the inventory.
void skill_init(const skill_limit *) {}
// Will add free skill slots and tell of skills that can be advanced.
void add_weapon_skill_slots(int) {}
// Will take skill slots away, unlearning the latest advances.
void lose_weapon_skill(int) {}
