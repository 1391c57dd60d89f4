#pragma once
// Objects and the hero's inventory: the operations the rest of the game
// calls, and those of the inventory, artifact and worn-slot code that the
// object record needs before that code exists.

#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/worn_items.h"
#include "monsters/monster_kinds.h"

void reapply_worn_armor();
// n > 0 automatic pick-up, 0 interactive, n < 0 up to -n objects; nonzero when time passed.
int pick_up_objects(int n);
// Recomputes, stores and returns the hero's armour class.
int compute_hero_ac();
// The hero's load class 0..5, reporting a change since the last call.
int report_encumbrance_change();
void reset_bypass_marks();
void slippery_fingers();
// Brings leashed pets along; 0 when a cursed leash or the steed holds the hero back.
int leashed_pets_keep_up();
void check_leash_strain(int x, int y);

// The fruit kind's name in the kinds table: its own name ("slime mold")
// while the options read the favourite fruit, the generic "fruit" after.
void name_fruit_kind(bool generic);
const char *fruit_kind_name();
// Whether a food kind other than the fruit kind has exactly this name.
bool names_food_kind(const char *name);
// Gives the inventory its letters again in order (the fixinv option).
void reassign_inventory_letters();

// Calls up the artifact's invoked power (a toggled one switches on or off);
// 1 when time passed, 0 when the action was called off.
int invoke_artifact_power(object *o);
// Taking an object out of the hero's inventory; the coins at a square.
void remove_from_inventory(object *o);
object *gold_pile_at(int x, int y);
// An object leaves the hero's hands onto the hero's square, with floor
// effects; the same after dropping it from the inventory.
void place_dropped_object(object *o);
void drop_from_hero(object *o);
// Housekeeping when an object stops being held (laid down, or put into a
// container no one carries): a crysknife turns back into a worm tooth.
void release_held_object(object *o);
// A cursed two-handed weapon stops a pending armour removal; a cursed
// secondary weapon slips from the hero's hands.
void reset_takeoff_state();
void drop_secondary_weapon();
// The worn slots that name from now name to.
void move_worn_slots(object *from, object *to);
// The monster puts on the best armour it carries; with at_creation set at
// once and without messages.
void mon_wear_armor(monster *m, bool at_creation);
// The hero's wielded weapon, or none.
object *hero_wielded_weapon();
// Whether the hero can fight with two weapons now; two-weapon combat ends.
bool can_use_two_weapons();
void end_two_weapon();
// Set when the primary hand becomes empty or holds what is no melee weapon;
// the next melee attack tells how the hero now fights.
extern bool bashing_pending;
// A large box or a chest: the containers with a lock and a lid that can be
// trapped.
inline bool is_box(const object *o) { return o->kind == kind_large_box || o->kind == kind_chest; }
// A corpse of a cockatrice or a chickatrice (none is not one): touched bare,
// wielded or eaten it turns to stone.
inline bool is_petrifying_corpse(const object *o) {
    return o && o->kind == kind_corpse && is_petrifying_kind(o->corpse_kind);
}
// Whether the eggs of a monster kind are known to the hero.
bool egg_kind_seen(int monster_kind);
// The eggs of the monster kind become known.
void discover_egg_kind(int monster_kind);

// The object as it ended up in the inventory (possibly merged into a like
// stack; coins go to the purse and come back unlinked for the caller to
// free); the three weapon slots.
object *addinv(object *o);
void set_primary_weapon(object *o);
// After a restore has put the worn slots back: whether the hero is to be told
// anew how it fights (bashing_pending), as wielding the weapon again would.
void settle_restored_weapon();
// Whether the object is the primary weapon stuck to the hero's hands by its
// curse; the message that says so.
bool weapon_is_welded(object *o);
// The hero's primary weapon is welded to the hands.
inline bool welded_weapon() { return worn_weapon && weapon_is_welded(worn_weapon); }
// Whether the object takes both hands: a weapon or a weapon-tool (a tool
// with a weapon skill) of a two-handed kind; no object takes none.
inline bool is_two_handed(const object *o) {
    if (!o) return false;
    bool weaponlike = o->object_class == weapon_class ||
                      (o->object_class == tool_class && object_kinds[o->kind].skill != 0);
    return weaponlike && kind_is_big(o->kind);
}
void welded_message(object *o);
void set_secondary_weapon(object *o);
void set_quiver(object *o);
// The first inventory object of the kind, or none.
object *carried_object_of_kind(int kind);
// The monster's armour class: its kind's, improved by worn armour.
int mon_armor_class(const monster *m);
// An object arriving on x, y: a boulder fills a pit or hole or sinks, other
// objects fall into water or lava; true when the object is used up.
bool flooreffects(object *o, int x, int y, const char *verb);

// Command handlers (nonzero when time passed): a apply, A take off several,
// M-a adjust letters, d and D drop, M-i invoke, j jump, l loot, P put on,
// Q quiver, R remove an accessory, M-r rub, T take off, w wield, W wear,
// M-w wipe the face, x swap weapons, M-2 two weapons, '.' rest.
int apply_command();
int take_off_all_command();
int adjust_inventory_letter();
int drop_command();
int multi_drop_command();
int invoke_command();
int jump_command();
// Jumps to a square the player picks: level 0 is the jump command, which
// needs a jumping ability; the jumping spell passes its strength, which
// sets the reach. 1 when the attempt took time.
int jump_to_spot(int level);
// The squared distance a jump of the level reaches.
int jump_range_squared(int level);
int loot_command();
int put_on_command();
int quiver_command();
int remove_accessory_command();
int rub_command();
int take_off_command();
int wield_command();
int wear_command();
int wipe_face_command();
int swap_weapon_command();
int toggle_two_weapon();
int rest_command();
// The inventory listings (no time): i, I, ), [, =, ", (, * and $.
int inventory_command();
int type_inventory_command();
int show_weapons_command();
int show_armour_command();
int show_rings_command();
int show_amulet_command();
int show_tools_command();
int show_worn_command();
int wallet_command();
// Whether the hero can put the armour piece on now (with the reason shown
// when noisy); whether a tinning kit can tin the corpse.
bool can_wear_object(object *o, bool noisy, uint32_t *slot = nullptr);
bool can_tin_corpse(const object *o);
// Applies a unicorn horn's cures; none: the horn of the hero's own form.
void use_unicorn_horn(object *horn);

// What the hero's step and the pick-up command need of the objects code.
// Forgets the land mine or bear trap being armed.
void reset_trap_arming();
// The leash comes off the monster, with a message when tell.
void release_leashed_monster(monster *m, bool tell);
// A boulder entering water or lava at x, y fills or sinks; nonzero when it is gone.
int boulder_into_pool(object *boulder, int x, int y, bool pushing);
// Whether the object is the blade that cuts through webs.
bool object_cuts_webs(const object *o);
// Takes the worn item off the hero, with its taking-off message.
void take_off_worn_item(object *o);
// The hero's iron ball or chain comes off the chain (a monster ate it).
void unchain_ball_or_chain(object *o);

// What the monster code needs of the figurine, worn-item and light code.
// A cursed figurine given to a monster starts its come-to-life timer.
void arm_cursed_figurine(object *o);
// The property the worn object gives the monster comes (on) or goes.
void mon_worn_property(monster *m, object *o, bool on, bool silently);
// The monster stops wielding the object.
void monster_unwields_object(monster *m, object *o);
// A burning object goes out: a lamp, lantern, potion of oil or candles with
// the flame-out message when seen, anything else (a light artifact) quietly.
void end_burning(object *o);
// The timer action of a figurine (the argument is the object): it turns
// into its monster.
void fig_transform(void *argument, int64_t due);
// Fire lights a lamp, candle or potion of oil; false when it does not catch.
bool ignite_light_source(object *o);
// A lit lamp, lantern, potion of oil or candle goes out; 1 when something did.
int extinguish_light_source(object *o);
// One step of rust (corrode false) or corrosion on the object, or with fade a
// scroll fading to blank paper, told as its owner sees it.
void rust_or_corrode_object(object *o, bool corrode, bool fade);
// The speaking artifact says its line as it is wielded.
void artifact_speaks(object *o);
