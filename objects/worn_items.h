#pragma once
// Worn things: the hero's armour class and the damage done to worn
// pieces, the monsters' armour with the properties worn items give them,
// wielding with the quiver and two weapons, and the wear and take-off
// commands with the effects of each slot.

#include <cstdint>

struct object;
struct monster;

// ---------------------------------------------------------------------------
// Armour class and damage to worn things (objects/armour_class.cpp).

// A piece's armour bonus: its kind's armour value less its worse erosion
// (never below 0), plus its enchantment.
int armour_bonus(const object *o);
// The worn piece an attack lands on (the hero when m is none): the outer
// body layer, or at random one of helmet, gloves, boots and shield.
object *random_worn_armor(monster *m);
// Rusts (corrode false) or corrodes one random worn piece; the hero's
// boots are spared.
void erode_worn_armor(monster *m, bool corrode);
// Destroys the given worn piece, or with none the first that does not
// resist; 1 when a piece was destroyed.
int destroy_worn_armor(object *o);
// What keeps the worn ring of the kind on (the ring itself when cursed),
// or none.
object *stuck_ring(object *ring, int kind);
object *wearing_unchanging_amulet();

// ---------------------------------------------------------------------------
// Monster armour (objects/monster_armour.cpp).

// The first of the monster's objects worn in a slot of the mask.
object *mon_worn_in_slot(const monster *m, uint32_t mask);
// The value of a piece when a monster chooses what to put on.
int monster_armour_value(const monster *m, const object *o);
void mon_wear_slot(monster *m, uint32_t slot, bool at_creation, bool racial_only);
void make_monster_invisible(monster *m);
// The worn object falls from the monster to the floor of its square.
void mon_drop_worn_item(monster *m, object *o);
// The monster's armour after it took a new form (mark: mark what falls as
// bypassed).
void mon_armor_size_change(monster *m, bool mark);
// Whether the elven piece fits the hobbit (m: the wearer, none for the hero).
bool elven_armor_fits_hobbit(const monster *m, const object *o);
// Leather or softer, or the rubber hose: a helmet that horns go through.
bool is_flimsy(const object *o);

// ---------------------------------------------------------------------------
// Wielding, the quiver and two weapons (objects/wielding.cpp).

// The primary weapon welds to the hand when cursed and a weapon, a
// weapon-tool, the iron ball or chain, or the tin opener.
bool is_weldable(const object *o);
// "sword" for a weapon of a sword skill, "axe" for the battle-axe when
// axes are named, else "weapon".
const char *weapon_word(const object *o, bool name_axe);
// Wields the object (none: bare hands); nonzero when time passed.
int wield_object(object *o);
// Wields a tool so that it can be applied; true when it is in hand.
bool wield_tool(object *o, const char *verb);
void primary_weapon_gone();
void secondary_weapon_gone();
void quiver_gone();
// The enchanting of the wielded weapon by amount (scroll: what did it, or
// none); 1 when a weapon was in hand.
int enchant_wielded_weapon(object *scroll, int amount);

// ---------------------------------------------------------------------------
// Wearing and taking off (objects/wearing.cpp).

// The take-off in progress: the slot bits chosen, the bit coming off now,
// the turns still to wait for it, and the occupation's word.
extern uint32_t takeoff_mask;
extern uint32_t takeoff_current;
extern int takeoff_delay;
extern const char *takeoff_text;
// Set when the aborted change was a put-on of boots, a helmet, gloves or a
// suit: the take-off routines leave alone what was never given.
extern bool armor_change_cancelled;

// Adds the object's slot bit to takeoff_mask unless something keeps it on
// (then says why); always 0.
int select_off(object *o);
// Takes off the item of takeoff_current; the armour piece or accessory that
// came off, none for the weapon slots and a cursed piece.
object *do_takeoff();
// One step of the take-off occupation: 1 while more remains.
int take_off();
// Ends a put-on or take-off under way; the piece keeps its slot.
void cancel_armor_change();
bool armor_change_in_progress(const object *o);
// The object is stuck (welded or cursed): says so and marks the curse known.
bool refuse_if_cursed(object *o);
void report_was_wearing(object *o);
void report_now_wearing(object *o);
void already_wearing_message(const char *what);
void wear_blocked_message(const char *what, const char *there);
int take_off_menu(int mode);
// No change of worn things under way: a new or restored game (a take-off
// or dressing is never stored), with the bashing note cleared.
void reset_worn_change_state();

// ---------------------------------------------------------------------------
// The put-on and take-off routines of each slot (objects/worn_effects.cpp).
// Put-on routines read their slot; take-off routines clear their bit from
// takeoff_mask and empty the slot.

void boots_donned();
void boots_removed();
void cloak_donned();
void cloak_removed();
void helmet_donned();
void helmet_removed();
void gloves_donned();
void gloves_removed();
void shield_donned();
void shield_removed();
void shirt_donned();
void shirt_removed();
void body_armor_donned();
void body_armor_removed();
void body_armor_destroyed();
void amulet_donned();
void amulet_removed();
void ring_donned(object *ring);
void ring_removed(object *ring);
void ring_destroyed(object *ring);
void ring_off_or_destroyed(object *ring, bool destroyed);
void blindfold_donned(object *o);
void blindfold_removed(object *o);
// The Dex bonus of the gauntlets of dexterity worn as gloves, the Int and
// Wis bonus of the helm of brilliance worn as a helmet.
void adjust_armor_attr_bonus(object *o, int delta);
