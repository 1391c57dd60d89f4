// The least objects and the inventory do until they are built: none exist.

#include "objects/objects.h"
#include "core/light_sources.h"
#include "dungeon/dungeon.h"

#include "core/hero.h"
#include "core/messages.h"
#include "monsters/monster.h"

// Will run the put-on effects of every worn armour piece.
void reapply_worn_armor() {}
// Will recompute the armour class from form and worn items.
void compute_hero_ac() {}
// Will drop slipping rings and weapons.
void slippery_fingers() {}
// Will move leashed pets next to the hero.
int leashed_pets_keep_up() { return 1; }
// Will strain or snap leashes.
void check_leash_strain(int, int) {}

// Will run the artifact's power; until then a toggled power switched on by
// invoking only switches off, and nothing else happens.
int invoke_artifact_power(object *o) {
    if (o->artifact < 1 || o->artifact > artifact_count) return 1;
    int power = artifacts[o->artifact].invoke_power;
    if (power > 0 && power < property_count)
        hero.properties[power].extrinsic &= ~worn_bit_invoked_artifact;
    return 1;
}
// Will end a hold on the object (the leash, a stuck corpse) as it leaves.
void release_held_object(object *) {}
// Will forget a pending armour removal.
void reset_takeoff_state() {}
// Will make the secondary weapon slip from the hero's hands.
void drop_secondary_weapon() {}
// Will mark the kind's eggs as known and refresh the inventory.
void discover_egg_kind(int) {}
// Will read which monster kinds' eggs the hero knows.
bool egg_kind_seen(int) { return false; }

// Will also handle two-handed weapons, welded weapons and the pushweapon option.
void set_primary_weapon(object *o) { Setworn(o, worn_bit_weapon); }
void set_secondary_weapon(object *o) { Setworn(o, worn_bit_secondary_weapon); }
void set_quiver(object *o) { Setworn(o, worn_bit_quiver); }
// Will also test weldable tools and mark the curse known; a cursed wielded weapon until then.
bool weapon_is_welded(object *o) { return o && o == worn_weapon && o->cursed && o->object_class == weapon_class; }
// Will name both hands for a two-handed weapon.
void welded_message(object *o) { msg_your("%s welded to your hand!", counted_name_with_verb(o, "are")); }
// Will count the monster's worn armour; its kind's armour class until then.
int mon_armor_class(const monster *m) { return m && m->kind ? m->kind->armour_class : 10; }

// Will test the hero's form, the two weapons and their curses; never until then.
bool can_use_two_weapons() { return false; }
// Will end two-weapon combat with its message.
void end_two_weapon() { hero.two_weapon = 0; }
// Will be set by the weapon slot as the wielded object changes.
bool bashing_pending = false;

#include "objects/objects.h"
// Will dress the monster in its best carried armour.
void mon_wear_armor(monster *, bool) {}

#include "core/messages.h"
// Will apply a chosen tool or object.
int apply_command() { show_message("Applying is not available yet."); return 0; }
// Will take off several worn items.
int take_off_all_command() { show_message("Taking off is not available yet."); return 0; }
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
// Will swap the primary and the secondary weapon.
int swap_weapon_command() { show_message("Swapping weapons is not available yet."); return 0; }
// Will switch two-weapon combat on or off.
int toggle_two_weapon() { show_message("Two-weapon combat is not available yet."); return 0; }
// Will cure what a unicorn horn cures.
void use_unicorn_horn(object *) {}

// Will forget the trap being armed.
void reset_trap_arming() {}
// Will detach the leash and tell of it.
void release_leashed_monster(monster *m, bool) { m->leashed = false; }
// Will run the item's taking-off effects and message; for now the slots empty.
void take_off_worn_item(object *o) { clear_worn_object(o); }
// Will show a menu of the monster's inventory.
int loot_monster_inventory(monster *, int *) { return 1; }

#include "objects/objects.h"
// Will end the punishment with its messages; the slots are emptied until then.
void unchain_ball_or_chain(object *o) { Setworn(nullptr, o->worn_mask & (worn_bit_ball | worn_bit_chain)); }
// Will test the slot, the layers above it, the hero's form and cursed items in the way.
bool can_wear_object(object *, bool) { return true; }
// Will refuse the corpses of the kinds whose tins cannot be made.
bool can_tin_corpse(const object *o) { return o->kind == kind_corpse; }
// Will test blindness, gloves and the corpse's kind.
bool feels_cockatrice_corpse(const object *) { return false; }
// Will describe what lies at the hero's square.
void describe_objects_here() {}


#include "monsters/monster.h"
// Will start a cursed figurine's timer to come to life.
void arm_cursed_figurine(object *) {}
// Will give or take the worn item's property.
void mon_worn_property(monster *, object *, bool, bool) {}
// Will also tell of the flame going out.
void end_burning(object *o) {
    if (o->lit) end_burn(o, true);
}
// Will turn the figurine into its monster.
void fig_transform(void *, int64_t) {}
// Will light the lamp, candle or potion of oil and start its burning; nothing catches until then.
bool ignite_light_source(object *) { return false; }
// Will also end the light source and tell when it is seen.
int extinguish_light_source(object *o) {
    if (!o->lit) return 0;
    end_burning(o);
    return 1;
}
