// Burying and rot: objects buried under a square live on the level's buried
// list until they are dug up or rot away. Organic objects buried away from
// ice, and potions frozen under it, get a rot timer; corpses rot wherever
// they are by their own timer.

#include <cstdio>

#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

namespace {

// A raised drawbridge counts as ice when the terrain kept beneath it is ice.
bool under_ice(const object *o) {
    const map_cell &c = level_cell(o->x, o->y);
    return c.terrain == terrain_ice ||
           (c.terrain == terrain_drawbridge_up && (c.flags & drawbridge_under_mask) == drawbridge_under_ice);
}

// On a leash, corpse_kind holds the id of the leashed monster and 0 means nobody is on it, so it
// is cleared once the monster is let go.
void release_leash(object *o) {
    if (o->kind != kind_leash || o->corpse_kind == 0) return;
    for (monster *m = fmon; m; m = m->next)
        if (static_cast<int32_t>(m->id) == o->corpse_kind) release_leashed_monster(m, false);
    o->corpse_kind = 0;
}

}  // namespace

// Returns the next object of the same pile, so that a caller can walk the pile while objects leave
// it. The worn chain and whatever passes the resist roll stay where they are.
object *bury_one_object(object *o) {
    if (o == worn_ball) remove_ball_and_chain();
    object *next = o->nexthere;
    if (o == worn_chain || object_resist_roll(o, 0, 0)) return next;
    release_leash(o);
    if (o->lit && o->kind != kind_potion_oil) end_burn(o, true);
    bool ice = under_ice(o);
    obj_extract_self(o);
    if (o->kind == kind_rock && !ice) {
        obfree(o, nullptr);
        return next;
    }
    if (o->kind != kind_corpse) {
        bool organic = kind_material(o->kind) <= mat_wooden;
        // Potions under ice get a delay of 1 to 250, organic things in plain ground 251 to 500,
        // and this second resist roll can spare either.
        if (((organic && !ice) || (o->object_class == potion_class && ice)) && !object_resist_roll(o, 5, 95))
            start_timer(roll_die(250) + (ice ? 0 : 250), timer_kind_object, timer_rot_organic, o);
    }
    // The object must still hold its square in x and y, because unbury_objects_at searches the
    // level's whole list by position.
    add_to_buried(o);
    return next;
}

void bury_objects_at(int x, int y) {
    for (object *o = object_piles[x][y]; o;) o = bury_one_object(o);
    delete_engraving_at(x, y);
    update_square(x, y);
}

void unbury_objects_at(int x, int y) {
    object *next = nullptr;
    for (object *o = buried_objects; o; o = next) {
        next = o->next;
        if (o->x != x || o->y != y) continue;
        obj_extract_self(o);
        // Without this the object would still rot away by its burial timer after being dug up.
        if (o->timer_count) cancel_timer(timer_rot_organic, o);
        place_object(o, x, y);
        merge_with_floor_pile(o);
    }
    delete_engraving_at(x, y);
    update_square(x, y);
}

void rot_organic(void *argument, int64_t) {
    object *o = static_cast<object *>(argument);
    // Contents are buried one by one at the container's square. The position is copied first
    // because bury_one_object tests that square for ice.
    while (object *inside = o->contents) {
        inside->x = o->x;
        inside->y = o->y;
        bury_one_object(inside);
    }
    obj_extract_self(o);
    obfree(o, nullptr);
}

void rot_corpse(void *argument, int64_t due) {
    object *o = static_cast<object *>(argument);
    // rot_organic frees the corpse, so what is needed after that call is saved here.
    bool on_floor = o->location == loc_floor;
    bool carried = o->location == loc_invent;
    int x = o->x, y = o->y;
    if (carried) {
        bool wielded = o == worn_weapon;
        if (gflags.verbose) {
            char name[128];
            std::snprintf(name, sizeof name, "%s", corpse_name(o, true));
            msg_your("%s%s %s away%c", wielded ? "wielded " : "", name, verb_for_object(o, "rot"),
                     wielded ? '!' : '.');
        }
        // A corpse in hand or readied stops what the hero was doing; one
        // lying in the pack rots unnoticed.
        bool readied = o == worn_weapon || o == worn_alt_weapon || o == worn_quiver;
        // The slot has to be emptied before the corpse is freed, or it would point at a dead
        // object. The readied test comes first because it compares against these same slots.
        if (o == worn_weapon) primary_weapon_gone();
        else if (o == worn_alt_weapon) secondary_weapon_gone();
        else if (o == worn_quiver) quiver_gone();
        if (readied && current_occupation) halt_occupation();
    } else if (o->location == loc_minvent && o->carrier && (o->worn_mask & worn_bit_weapon)) {
        monster_unwields_object(o->carrier, o);
    }
    rot_organic(o, due);
    if (on_floor) update_square(x, y);
    else if (carried) notify_inventory_changed();
}
