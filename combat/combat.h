#pragma once
// Combat: what the rest of the game reads of the attack and firing code.

#include <cstdint>

struct object;

// The object thrown or fired right now, or none.
extern object *object_in_flight;
// Several missiles fired at once: how many, which one is in flight (1..),
// and the object kind being fired.
struct volley_record {
    int32_t count;
    int32_t index;
    int32_t kind;
};
extern volley_record volley_state;
// Set by the attack code for the current attack: a long worm's tail segment
// was hit rather than its head.
extern bool hit_on_worm_tail;

// Skill levels.
enum : uint8_t {
    skill_restricted = 0,
    skill_unskilled = 1,
    skill_basic = 2,
    skill_skilled = 3,
    skill_expert = 4,
    skill_master = 5,
    skill_grand_master = 6,
};
// One entry of a role's skill list: a skill number 1..39 and the highest
// level the role may reach in it. A list ends with skill 0.
struct skill_limit {
    uint8_t skill;
    uint8_t maximum;
};
// Sets the hero's skills and their maxima from the role's list and the
// starting inventory.
void skill_init(const skill_limit *list);
// Adds n skill slots, telling the hero when a skill can now be advanced.
void add_weapon_skill_slots(int n);
// Takes n skill slots away, unlearning advanced skills when needed.
void lose_weapon_skill(int n);

// Command handlers (nonzero when time passed): M-e and #enhance, ^D and k,
// f, t.
int enhance_command();
int kick_command();
int fire_command();
int throw_command();

struct monster;
// The hero's melee attack on the monster in the way; nonzero when the attack
// happened (the move is over), zero when none took place (a safe pet is
// displaced instead).
int hero_attacks_monster(monster *m);
// The hero bumps into a hidden or disguised monster, which is revealed.
void reveal_hidden_monster(monster *m);
// n damage from the monster to the hero (or the hero's form).
void monster_damages_hero(monster *m, int n);

struct monster_kind;
// The monster's attack round against the hero; nonzero when the attacker
// died during it.
int monster_attacks_hero(monster *m);
// One monster's attacks on another: bit 1 a hit, 2 the defender died, 4 the
// attacker died; 0 when no attack took place.
int monster_attacks_monster(monster *attacker, monster *defender);
// Under conflict the monster attacks a neighbouring monster; true when it fought.
bool conflict_fight(monster *m);
// The hero leaves the engulfer (of the kind it had when it engulfed).
void expel_hero(monster *engulfer, const monster_kind *old_kind, bool flag);
// 1 when the monster spent its move switching to the weapon its
// weapon_check asks for.
int monster_wields_chosen(monster *m);
// The missile the monster would fire or throw, or none.
object *choose_ranged_weapon(monster *m);
// The monster's believed hero square lies in a straight, clear line from it,
// less than 8 squares away.
bool monster_lined_up_with_hero(monster *m);
