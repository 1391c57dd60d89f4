// The least objects and the inventory do until they are built: none exist.

#include "objects/objects.h"

#include "core/hero.h"
#include "monsters/monster.h"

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

// Will run the artifact's power; until then a toggled power switched on by
// invoking only switches off, and nothing else happens.
int invoke_artifact_power(object *o) {
    if (o->artifact < 1 || o->artifact > artifact_count) return 1;
    int power = artifacts[o->artifact].invoke_power;
    if (power > 0 && power < property_count)
        hero.properties[power].extrinsic &= ~worn_bit_invoked_artifact;
    return 1;
}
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
void set_primary_weapon(object *o) { Setworn(o, worn_bit_weapon); }
void set_secondary_weapon(object *o) { Setworn(o, worn_bit_secondary_weapon); }
void set_quiver(object *o) { Setworn(o, worn_bit_quiver); }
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

#include "objects/objects.h"
// Will dress the monster in its best carried armour.
void mon_wear_armor(monster *, bool) {}
// Will fill pits and holes with boulders and drop objects into water and lava.
bool flooreffects(object *, int, int, const char *) { return false; }

#include "core/messages.h"
// Will apply a chosen tool or object.
int apply_command() { show_message("Applying is not available yet."); return 0; }
// Will take off several worn items.
int take_off_all_command() { show_message("Taking off is not available yet."); return 0; }
// Will move an inventory item to another letter.
int adjust_inventory_letter() { show_message("Adjusting is not available yet."); return 0; }
// Will drop a chosen object.
int drop_command() { show_message("Dropping is not available yet."); return 0; }
// Will drop several objects chosen from a menu.
int multi_drop_command() { show_message("Dropping is not available yet."); return 0; }
// Will invoke an object's power.
int invoke_command() { show_message("Invoking is not available yet."); return 0; }
// Will jump to a chosen square.
int jump_command() { show_message("Jumping is not available yet."); return 0; }
// Will open a container on the floor.
int loot_command() { show_message("Looting is not available yet."); return 0; }
// Will put on a ring, amulet or eyewear.
int put_on_command() { show_message("Putting on is not available yet."); return 0; }
// Will choose the quivered missiles.
int quiver_command() { show_message("The quiver is not available yet."); return 0; }
// Will remove a ring, amulet or eyewear.
int remove_accessory_command() { show_message("Removing is not available yet."); return 0; }
// Will rub a lamp or a stone.
int rub_command() { show_message("Rubbing is not available yet."); return 0; }
// Will take off a worn armour piece.
int take_off_command() { show_message("Taking off is not available yet."); return 0; }
// Will wield a chosen weapon.
int wield_command() { show_message("Wielding is not available yet."); return 0; }
// Will put on a chosen armour piece.
int wear_command() { show_message("Wearing is not available yet."); return 0; }
// Will wipe the face and the eyes.
int wipe_face_command() { show_message("Wiping is not available yet."); return 0; }
// Will swap the primary and the secondary weapon.
int swap_weapon_command() { show_message("Swapping weapons is not available yet."); return 0; }
// Will switch two-weapon combat on or off.
int toggle_two_weapon() { show_message("Two-weapon combat is not available yet."); return 0; }
// Will sit with the dropping code; resting only lets a turn pass.
int rest_command() { return 1; }
// Will list the inventory in a menu.
int inventory_command() { show_message("The inventory is not available yet."); return 0; }
// Will list the inventory items of chosen classes.
int type_inventory_command() { return inventory_command(); }
// Will name the wielded weapon.
int show_weapons_command() { return inventory_command(); }
// Will list the worn armour.
int show_armour_command() { return inventory_command(); }
// Will list the worn rings.
int show_rings_command() { return inventory_command(); }
// Will name the worn amulet.
int show_amulet_command() { return inventory_command(); }
// Will list the tools in use.
int show_tools_command() { return inventory_command(); }
// Will list everything worn and wielded.
int show_worn_command() { return inventory_command(); }
// Will tell the gold carried.
int wallet_command() { return inventory_command(); }
// Will cure what a unicorn horn cures.
void use_unicorn_horn(object *) {}

// Will forget the trap being armed.
void reset_trap_arming() {}
// Will detach the leash and tell of it.
void release_leashed_monster(monster *m, bool) { m->leashed = false; }
// Will fill a pool or sink into lava.
int boulder_into_pool(object *, int, int, bool) { return 0; }
// Will run the item's taking-off effects and message; for now the slots empty.
void take_off_worn_item(object *o) {
    for (hero_property &p : hero.properties) p.extrinsic &= ~o->worn_mask;
    o->worn_mask = 0;
}
// Will show a menu of the monster's inventory.
int loot_monster_inventory(monster *, int *) { return 1; }

#include "objects/objects.h"
// Will end the punishment with its messages; the slots are emptied until then.
void unchain_ball_or_chain(object *o) { Setworn(nullptr, o->worn_mask & (worn_bit_ball | worn_bit_chain)); }
