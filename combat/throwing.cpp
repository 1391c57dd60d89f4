// Throwing and firing: what is in flight right now, which the rest of the
// game reads while a missile travels.

#include "combat/combat.h"

object *object_in_flight = nullptr;
volley_record volley_state = {};
