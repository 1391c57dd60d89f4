// The hero's blows in melee: whether the blow being struck landed on a long
// worm's tail, which the artifacts' beheading reads.

#include "combat/combat.h"

bool hit_on_worm_tail = false;
