// The least objects and the inventory do until they are built: none exist.

#include "objects/objects.h"

#include "core/hero.h"
#include "monsters/monster.h"

// Will clear the artifact-exists flags and the discovered artifacts.
void reset_artifact_state() {}
// Will run the put-on effects of every worn armour piece.
void reapply_worn_armor() {}
// Will pick up objects at the hero's square.
int pick_up_objects(int) { return 0; }
// Will recompute the armour class from form and worn items.
void compute_hero_ac() {}
// Will compare the load with the one last reported; nothing is carried yet.
int report_encumbrance_change() { return 0; }
// Will clear every object's bypass mark.
void reset_bypass_marks() {}
// Will drop slipping rings and weapons.
void slippery_fingers() {}
// Will move leashed pets next to the hero.
int leashed_pets_keep_up() { return 1; }
// Will strain or snap leashes.
void check_leash_strain(int, int) {}
// Will give every inventory object its letter again.
void reassign_inventory_letters() {}

// Will pick an artifact of the object's kind that does not exist yet.
object *choose_new_artifact(object *o, int) { return o; }
// Will also count the luck-carrying artifacts.
bool carries_luck(const object *o) { return o->kind == kind_luckstone; }
// Will read the discovered-artifacts list.
bool artifact_discovered(int) { return false; }
// Will list the discovered artifacts under their heading.
int list_discovered_artifacts(int) { return 0; }
// Will merge like stacks by the inventory's rules; nothing merges until then.
bool merge_objects(object *, object *) { return false; }
// Will also clear worn slots, letters and the carried-item bits.
void remove_from_inventory(object *o) { extract_nobj(o, &invent); }
// Will end a hold on the object (the leash, a stuck corpse) as it leaves.
void release_held_object(object *) {}
// Will forget a pending armour removal.
void reset_takeoff_state() {}
// Will make the secondary weapon slip from the hero's hands.
void drop_secondary_weapon() {}
// Will point the worn slots at the moved record.
void move_worn_slots(object *, object *) {}
// Will read which monster kinds' eggs the hero knows.
bool egg_kind_seen(int) { return false; }

// Will merge like stacks and give the object its letter; for now the object
// goes to the end of the inventory as it is.
object *addinv(object *o) {
    o->location = loc_invent;
    o->next = nullptr;
    object **tail = &invent;
    while (*tail) tail = &(*tail)->next;
    *tail = o;
    return o;
}
// Will also run the put-on and take-off bookkeeping of the slots.
void Setworn(object *o, uint32_t mask) {
    for (object *p = invent; p; p = p->next) p->worn_mask &= ~mask;
    if (o) o->worn_mask |= mask;
}
// Will also handle two-handed weapons, welded weapons and the pushweapon option.
void set_primary_weapon(object *o) { Setworn(o, worn_weapon); }
void set_secondary_weapon(object *o) { Setworn(o, worn_secondary_weapon); }
void set_quiver(object *o) { Setworn(o, worn_quiver); }
// Will search the inventory chain.
object *carried_object_of_kind(int kind) {
    for (object *o = invent; o; o = o->next)
        if (o->kind == kind) return o;
    return nullptr;
}
// Will count the monster's worn armour; its kind's armour class until then.
int mon_armor_class(const monster *m) { return m && m->kind ? m->kind->armour_class : 10; }

// Will read the hero's weapon slot; nothing is wielded until the worn slots exist.
object *hero_wielded_weapon() { return nullptr; }
