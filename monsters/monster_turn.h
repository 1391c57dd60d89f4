#pragma once
// A monster's action: the perception tests the turn and the move share, the
// turn itself with its waking, fleeing, scaring and special kinds, the
// choice of a move among the candidate squares, what a monster does with the
// objects it reaches, and the predicates over monsters that these need.
//
// The driver that hands out the actions (move_all_monsters, the per-turn
// upkeep and the speed gain) is declared in monsters/monster.h.

#include <cstdint>

#include "core/hero.h"

struct monster;
struct monster_kind;
struct object;

// ---------------------------------------------------------------------------
// Perception: pure tests of the current state.

// The monster sees the hero from where it stands.
bool monster_sees_hero(const monster *m);

// ---------------------------------------------------------------------------
// The turn

// What the driver calls for one action; nonzero when the record must not be
// touched again during this action (dead, gone, or it used an item).
int monster_turn_wrapper(monster *m);
int monster_turn(monster *m);
// Whether the believed hero square is within squared distance 64, next to
// the monster, and frightening; a scared monster is made to flee.
void assess_hero_distance(monster *m, bool *in_range, bool *nearby, bool *scared);
// 1 when the sleeping monster wakes.
int monster_disturbed(monster *m);
// Hit points, the ability timer and (with digest) the meal in progress.
void monster_regenerate(monster *m, bool digest);
// A booby-trapped door explodes under the monster; true when it died.
bool booby_trapped_door_explodes(monster *m);
// A watchman's reaction to the hero's lock picking and digging in town.
void town_watch_reacts(monster *m);
// Clears the arriving bit; -1.
int clear_arrival_strategy(monster *m);
// The hero's form sticks to this monster, which cannot get away.
bool monster_stuck_to_hero(monster *m);
// A mind flayer's wave of psychic energy.
void psychic_blast(monster *flayer);

// The strategy bit of a monster that has just arrived on the level.
constexpr uint32_t strategy_arriving = 1u << 30;

// ---------------------------------------------------------------------------
// The move

// Move results.
enum : int {
    step_stayed = 0,          // did not move; may still attack
    step_moved = 1,
    step_died = 2,
    step_stayed_no_attack = 3,
};
// One step of the monster, or the decision to stay; after is handed to the
// pet mover.
int monster_step(monster *m, int after);
// Whether an amorphous monster (or the hero's own record) flows under doors:
// at most 100 gold and only small things carried.
bool can_ooze_under_door(const monster *m);
// A door or above, and not a shut door.
bool square_accessible(int x, int y);

// ---------------------------------------------------------------------------
// Candidate squares

// Permissions given to candidate_squares, and the same bits as what each
// returned square holds.
namespace allow {
constexpr uint32_t traps = 0x20000;           // may_enter_traps
constexpr uint32_t hero_square = 0x40000;     // may_enter_hero_square
constexpr uint32_t monster = 0x80000;         // may_attack_monster
constexpr uint32_t pet = 0x100000;            // may_attack_pet
constexpr uint32_t not_in_line = 0x200000;    // shun_hero_lines
constexpr uint32_t open_doors = 0x400000;     // may_open_doors
constexpr uint32_t unlock_doors = 0x800000;   // may_unlock_doors
constexpr uint32_t break_doors = 0x1000000;   // may_break_doors
constexpr uint32_t boulders = 0x2000000;      // may_cross_boulders
constexpr uint32_t walls = 0x4000000;         // may_cross_walls
constexpr uint32_t dig = 0x8000000;           // may_dig
constexpr uint32_t bars = 0x10000000;         // may_cross_bars
constexpr uint32_t sanctuary = 0x20000000;    // may_enter_sanctuary
constexpr uint32_t scary = 0x40000000;        // may_enter_scare_squares
constexpr uint32_t no_garlic = 0x80000000;    // shuns_garlic
}  // namespace allow

struct candidate_square {
    uint8_t x, y;
};
constexpr int max_candidates = 8;
// The usable neighbours of the monster (0..8), column by column from west
// to east and north to south in a column, with what each holds.
int candidate_squares(monster *m, candidate_square *squares, uint32_t *information, uint32_t permissions);
// Squared distance below 3; the grid bug is not next to a square diagonally.
bool monster_adjacent_to(const monster *m, int x, int y);
// A purple worm may attack a shrieker.
uint32_t purple_worm_shrieker_bits(const monster *m, const monster *other);

// ---------------------------------------------------------------------------
// Objects under the monster

// 0 nothing eaten, 1 ate, 2 died or changed beyond recognition.
int monster_eats_metal(monster *m);
// The gelatinous cube: 0 nothing, 1 ate or engulfed, 2 died or changed.
int monster_engulfs_objects(monster *m);
void monster_picks_up_gold(monster *m);
// At most one object of the classes (zero-terminated; none: what it wants).
bool monster_picks_up_classes(monster *m, const char *classes);
int monster_inventory_weight(const monster *m);
int monster_max_load(const monster *m);
bool monster_can_carry(const monster *m, const object *o);

// ---------------------------------------------------------------------------
// Predicates over monsters

// An attack of the type (with the object, for missiles) can blind the defender.
bool blindable_by_attack(const monster *attacker, const monster *defender, int attack_type, const object *o);
// The monster goes with the hero to another level.
bool monster_follows_hero(const monster *m);

// What a monster wants of its weapons (weapon_check).
enum : uint8_t {
    weapon_check_none = 0,
    weapon_check_any = 1,
    weapon_check_ranged = 2,
    weapon_check_hand = 3,
    weapon_check_pick = 4,
    weapon_check_axe = 5,
    weapon_check_pick_or_axe = 6,
};

// A hider hides again this turn: a mimic re-disguises, another hider goes
// under cover on room floor.
bool hider_stays_hidden(monster *m);

// ---------------------------------------------------------------------------
// What the turn asks of the other monster routines.

struct attack_spec;
// Death by the surroundings (drowning, lava, rust), without a corpse roll.
void monster_dies(monster *m);
// The hero's kill (hero_kills_monster, monster_killed_by_hero) is in
// monsters/monster_death.h.
// The monster wakes and is angered (a disguise drops).
void wake_monster(monster *m);
// A disguised monster shows itself.
void reveal_mimic(monster *m);
// What the hero sees of a disguised mimic that healing of the object kind
// reaches: the thing it passes for stirs, the disguise holding.
void mimic_hit_message(const monster *m, int kind);
// The god of the temple strikes a hero who hit its priest.
void shrine_god_strikes_hero(monster *priest);
// Death by a named cause and damage type, not by the hero.
void monster_killed_by(monster *m, const char *cause, int damage_type);
// The monster lets go of the hero it holds.
void release_held_hero(monster *m);
// The monster turns into a statue of itself.
void monster_turns_to_statue(monster *m);
// The monster wants the object for its own use.
bool monster_wants_item(const monster *m, const object *o);
// A shopkeeper inside its own shop; one that follows the hero.
bool shopkeeper_in_own_shop(const monster *m);
bool shopkeeper_follows_hero(const monster *m);
// The temple at x, y gives sanctuary from the monster (none: from any).
bool in_sanctuary(const monster *m, int x, int y);
// A covetous monster's own tactics: it heals, goes for what it covets or
// harasses the hero; 1 when it picked the item up or healed. The turn goes
// on whatever the result.
int covetous_tactics(monster *m);
// The strategy word the tactics store: the covet bit, the goal's square and
// kind, or the heal bit.
constexpr uint32_t strategy_heal = 0x8000000;
uint32_t covetous_strategy(monster *m);
// The object kind of a covet bit (0 for the quest artifact, which is the
// role's own).
int covets_item_bit_kind(int bit);
// The goal amulet, the role's quest artifact, the bell, the book or the
// candelabrum.
bool carries_special_item(const monster *m);
// Items a monster uses: found, then used (nonzero: it acted, left or died).
bool find_defensive_item(monster *m);
int use_defensive_item(monster *m);
bool find_misc_item(monster *m);
int use_misc_item(monster *m);
bool find_offensive_item(monster *m);
// The form a polymorphing monster takes: the adult dragon of the scales it
// wears, else a random kind.
const monster_kind *new_form_for_monster(monster *m);
// The hero is shown where the monster is (a cursed potion of invisibility).
void aggravation_vision(monster *m);
// The monster eats or drinks the cure (stoning: it was turning to stone).
void monster_eats_cure(monster *m, object *item, bool by_hero, bool stoning);
// The kind of item a new monster gets to escape, to attack from a distance
// or to make itself stronger with; 0 for none. Animals, mindless and
// exploding kinds, ghosts and Kops get none.
bool kind_uses_no_items(const monster_kind *kind);
int random_defensive_item(const monster *m);
int random_offensive_item(const monster *m);
int random_misc_item(const monster *m);
// Set while a monster's own wand or horn acts: a monster it kills through
// the resistance roll dies without credit to the hero. Scratch of one
// action, never saved.
extern bool monster_item_in_use;
// A demon lord's demand for money; nonzero when it left.
int demon_demands_bribe(monster *m);
// A monster noticing trouble: a shrieker shrieks, Medusa gazes.
void monster_reacts_to_attack(monster *m);
// One casting of the magic attack: thinks_found when the caster believes it
// aims at the hero, found when the hero is really there; 1 when the spell
// went off, 0 when nothing was cast.
int monster_casts_spell(monster *m, const attack_spec *attack, bool thinks_found, bool found);
// A spell ray (damage types 1..10) at the hero when lined up: 0 for other
// types or a cancelled caster, else 1.
int monster_zaps_ray_spell(monster *m, const attack_spec *attack);
// A cursing monster curses at the hero.
void cuss_hero(monster *m);
// The town's watch turns hostile.
bool anger_town_guards(bool silent);
// The special movers: a pet's step gives a move result; the others give -2
// when the monster died, another negative value when the ordinary rules
// move it, else the move result.
int pet_step(monster *m, int after);
int shopkeeper_turn(monster *m);
int vault_guard_turn(monster *m);
int priest_turn(monster *m);
// One step of a monster that keeps to its place (a shopkeeper, a temple
// priest) from x, y toward the goal gx, gy (approach), or at random among
// the floor squares around; keep_in_line keeps it in line with the hero,
// in_shop and hero_on_door tell a keeper's situation. 1 when it moved.
int stationary_monster_step(monster *m, bool in_shop, bool approach, bool hero_on_door, bool keep_in_line, int x,
                            int y, int gx, int gy);
// A shopkeeper back in its shop takes up the bill again.
void restore_active_bill(monster *m);
// A were-creature may change between its forms.
void lycanthrope_change_check(monster *m);
// The other form of a were-creature's kind (animal or human), 0 for any other kind.
int counterpart_kind(int kind);
// A were-creature switches to its other form.
void lycanthrope_change_form(monster *m);
