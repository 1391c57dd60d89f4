#pragma once
// Monsters fighting the hero: the attack round's parts that the blow, the
// engulfing, the missile and the monster-against-monster code share.

#include <cstddef>
#include <cstdint>
#include <string>

#include "monsters/monster_kinds.h"

struct monster;
struct object;
struct byte_writer;
struct byte_reader;

// The weapon of the weapon blow being resolved (none outside one) and the
// die roll of the last weapon blow.
extern object *blow_weapon;
extern int blow_roll;

// Slot results of an attack on the hero.
constexpr int blow_nothing = 0;
constexpr int blow_done = 1;
constexpr int blow_attacker_died = 2;
constexpr int blow_attacker_gone = 3;

// The number a slot's roll of 1..20+slot must stay below: 10, the hero's
// armour class (a negative one rolled), the attacker's level, +4 against a
// helpless hero, -2 against an unseen hero or for a blind attacker, -2 for a
// trapped one; at least 1.
int monster_to_hit(const monster *m);
// The attack the slot really uses: a disease, pestilence or famine slot that
// follows a landed slot of the same damage type stuns instead.
const attack_spec *effective_attack(const monster_kind *kind, int slot, const int *results, attack_spec *scratch);
// The messages of a landed blow, a miss (near: the roll equalled the to-hit
// number), a weapon swing and a blow at a square the hero is not on.
void hit_message(monster *m, const attack_spec *attack);
void monster_misses_hero(monster *m, bool near_miss, const attack_spec *attack);
void monster_swings_weapon(monster *m, object *weapon);
void monster_misses_wildly(monster *m, const attack_spec *attack);
// 0 when the attacker cannot seduce the defender, 1 when it can, 2 for a
// nymph and a defender of its own gender; either may be hero_monster.
int can_seduce(const monster *attacker, const monster *defender, const attack_spec *attack);
// The monster's possessive "the" phrase ("the jackal's", "its"), and capitalised.
const char *monster_possessive(const monster *m);
const char *monster_possessive_cap(const monster *m);
// The hero's form turns those it touches to stone; it is on fire.
bool hero_form_petrifies();
bool hero_form_on_fire();
// The hero has the resistance property, or the form resists (mres bit).
bool hero_resists(int property, int mres_bit);
// "his", "her" or "its".
const char *pronoun_possessive(const monster *m);

// The worn-slot bits that shield an attacker's body from a petrifying
// defender for the attack type: -1 for attacks without contact, 0 where no
// armour can help, else gloves, boots, helmet, or cloak and gloves both (a
// wielded weapon counts as gloves).
int32_t attack_protection(int attack_type);
// The monster falls asleep for the turns unless it resists (how >= 0 also
// allows a resistance roll against that object class): with turns (and a
// running freeze) it cannot move for their sum, at most 127, else it sleeps
// until woken; true when it slept.
bool sleep_monster_for(monster *m, int turns, int how);
// A sleeping or frozen monster holding the hero lets go.
void release_hero_if_holder_asleep(monster *m);
// The hero loses intrinsic speed: told so ("quickness feels less natural."
// while an item still gives speed, else "slow down."), Dexterity abused.
void hero_slows_down();

// Monsters fighting monsters. The weapon of the weapon blow being resolved
// (none outside one) and the die roll of that blow; whether the hero
// watches the round under way (both squares in sight, either fighter seen
// or sensed).
extern object *duel_blow_weapon;
extern int duel_roll;
extern bool fight_seen;
// The last fight the hero heard: whether it was far (squared distance above
// 15) and its turn; the same noise is not heard again within 10 turns.
extern bool last_noise_far;
extern int32_t last_noise_turn;
void save_fight_noise(byte_writer &out);
bool restore_fight_noise(byte_reader &in, std::string *error);
void reset_fight_noise();
// One slot's blow, gaze, swallowing or explosion of a monster on another:
// result bits 1 hit, 2 the defender died, 4 the attacker died.
int monster_hits_monster(monster *attacker, monster *defender, const attack_spec *attack);
int monster_gazes_at_monster(monster *attacker, monster *defender, const attack_spec *attack);
int monster_engulfs_monster(monster *attacker, monster *defender, const attack_spec *attack);
int monster_explodes_at_monster(monster *attacker, monster *defender, const attack_spec *attack);
void monster_misses_monster(monster *attacker, monster *defender, const attack_spec *attack);
// "You hear some noises." (an explosion for an exploding attack, " in the
// distance" when far) for a fight the hero cannot watch.
void fight_noises(const monster *attacker, const attack_spec *attack);
// The defender's "the" phrase, or "himself", "herself", "itself" when it is
// the attacker; written into the buffer.
const char *monster_name_or_self(char *buffer, size_t size, const monster *defender, const monster *attacker);
// "The orc swings his long sword at the jackal."
void monster_swings_at_monster(monster *attacker, monster *defender, object *weapon);
// A rusting or corroding defender wears the weapon that struck it.
void defender_erodes_weapon(monster *attacker, monster *defender, object *weapon);
// No slot of the kind attacks (passive slots only, empty ones included).
bool kind_is_attackless(const monster_kind *kind);
// One landed blow on a monster: the result bits.
int monster_hit_effect_on_monster(monster *attacker, monster *defender, const attack_spec *attack);
// The defender's passive slot answers a monster's attack slot: the hit and
// defender-died bits given, with 4 added when the answer killed the
// attacker.
int monster_passive_response(monster *attacker, monster *defender, int hit, int defender_died);
// The succubus's or incubus's encounter with the hero; true when it took
// place (the blow then ends the round for it).
bool seduce_hero(monster *attacker);
// One step of undressing: the worn garment (none, or not worn: nothing),
// asked for or taken off, named by the word given.
void offer_to_remove_garment(object *garment, const char *word);
// The polymorphed hero's passive slot (of the form the blow began on)
// answers the monster's blow: 1 it goes on, 2 it died, 3 it was frozen.
int hero_passive_response(const monster_kind *form_at_blow, monster *attacker, const attack_spec *attack);
// One landed blow on the hero: the slot result.
int monster_hit_effect_on_hero(monster *m, const attack_spec *attack);

// A landed blow on the hero while its damage type's effect works: the
// attacker and its attack, the damage rolled (the effect may change it),
// whether the armour let the special effect through, the attacker's level,
// and whether the damage also lowers the hit-point maximum.
struct hero_blow {
    monster *attacker;
    const attack_spec *attack;
    int damage;
    bool uncancelled;
    bool permanent;
    int level;
};
// What an effect returns to have the blow's damage dealt; any other value is
// the slot result that ends the blow there.
constexpr int blow_effect_goes_on = -1;
// The effect of one damage type on the hero: one handler per damage type in
// the table of monster_hit_effects.cpp.
using hero_blow_effect = int (*)(hero_blow &blow);
// The damage type's effect (one that does nothing for a type without a row),
// and whether the type has an effect of its own.
hero_blow_effect hero_blow_effect_of(int damage_type);
bool hero_blow_effect_made(int damage_type);
// The largest cancellation value of the armour the wearer (hero_monster for
// the hero) has on; 0 with none.
int armor_cancellation_level(const monster *wearer);
// Whether the blow's special effect gets through the hero's armour.
bool blow_uncancelled(const monster *m);
// Whether the hero fell ill from the attacker's kind.
bool hero_catches_disease(const monster_kind *kind);
// Rust (damage_rust), corrosion (damage_corrode) or rot (any other) wears
// one piece of the hero's armour.
void damage_hero_armor(int damage_type);
// A grab (or a brain-eating blow, against the helmet) slips off a greased or
// oilskin garment; true when it did, with its message.
bool slips_free(monster *m, const attack_spec *a);
// A hero in a rusting or corroding form wears the weapon that struck it.
void hero_erodes_weapon(monster *m, struct object *weapon);
// A pet copy of the hero's form, with half the form's hit points; none when
// the form cannot split.
monster *clone_hero();

// Swallowing the hero and acting on it from inside; the slot result.
int engulf_hero(monster *m, const attack_spec *attack);
// The turns before the engulfer of that level lets the hero go, against the
// hero's armour class; at least 2.
int swallow_time(int engulfer_level, int armour_class);
// The monster explodes at the hero (aims_true) or at empty air, and dies; 2
// when it died, else 0.
int monster_explodes_at_hero(monster *m, const attack_spec *attack, bool aims_true);

// The monster's weapon preferences: the first usable object of the kind it
// carries, and the hand-to-hand weapon it would wield.
object *select_carried_kind(monster *m, int kind);
object *choose_melee_weapon(monster *m);
// The launcher the chosen missile needs (the no-launcher marker when it
// needs none, none when it cannot be used now), set by choose_ranged_weapon.
extern object *chosen_launcher;
extern object no_launcher;
