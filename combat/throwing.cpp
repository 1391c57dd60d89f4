// Throwing and firing: what is in flight right now, which the rest of the
// game reads while a missile travels, and what breaks when it lands hard.

#include "combat/combat.h"

#include "magic/magic.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

object *object_in_flight = nullptr;
volley_record volley_state = {};

bool object_is_breakable(const object *o) {
    // The roll that may spare it: artifacts nearly always, others rarely,
    // the unique items always.
    if (object_resist_roll(o, 1, 99)) return false;
    if (kind_material(o->kind) == mat_glass && !o->artifact && o->object_class != gem_class) return true;
    switch (o->kind) {
    case kind_egg: case kind_melon: case kind_cream_pie: case kind_expensive_camera:
    case kind_blinding_venom: case kind_acid_venom:
        return true;
    default:
        return o->object_class == potion_class;
    }
}
