#pragma once
// The ray engine: bolts, spell rays and breath crossing the map with their
// bounces, the hits on monsters and the hero, and what they do to the
// squares they cross; and the square routines that explosions and traps
// share with it (fire_ray and burn_paper_at are declared in magic/magic.h).

struct monster;
struct monster_kind;
struct object;

// Ray types. The hero's are 0..29 (wands 0..9, spells 10..19, breath
// 20..29), a monster's -10..-39 (spells, breath, wands); |type| % 10 is the
// damage kind.
enum : int {
    ray_magic_missile = 0,
    ray_fire = 1,
    ray_cold = 2,
    ray_sleep = 3,
    ray_death = 4,
    ray_lightning = 5,
    ray_poison_gas = 6,
    ray_acid = 7,
};
constexpr int ray_hero_fireball = 11;
constexpr int ray_disintegration = 24;  // |type| 24: breath of disintegration
constexpr int ray_name_count = 30;
// The names by |type| (monster wand rays, -30 and below, use the wand rows).
extern const char *const ray_names[ray_name_count];

inline int ray_damage_kind(int type) { return (type < 0 ? -type : type) % 10; }
// Whether the ray (or burst) of the type is a disintegration, not a death.
inline bool ray_is_disintegration(int type) { return (type < 0 ? -type : type) == ray_disintegration; }
// Whether the hero resists the damage kind (ray_magic_missile..ray_acid) by
// what it wears, its intrinsics or its form: magic resistance for magic
// missiles, the element's resistance for the others, disintegration
// resistance for ray_death with disintegration (death itself: never here;
// its callers decide). Rays and explosions both ask it.
bool hero_resists_ray_element(int kind, bool disintegration);
// Golems, the undead, vortices, the manes and demons shrug off death.
bool immune_to_death(const monster_kind *k);
// The ray's name ("bolt of fire", "blast of frost"); empty for the types
// without an effect.
const char *ray_name(int type);

// The bonus of the hero's skill in the spell kind's school and of Dexterity
// to a spell's hit roll (spell_kind is a spellbook kind).
int spell_hit_bonus(int spell_kind);
// Whether a ray or beam hits a target of the armour class (spell_kind 0:
// not a hero's spell).
bool ray_hit_roll(int armour_class, int spell_kind);
// The ray's effect on the monster: the damage done (1000 for a
// disintegration), already taken from its hit points; *destroyed is set to
// a worn shield or suit the caller destroys, else none.
int ray_hits_monster(monster *m, int type, int dice, object **destroyed);
// The ray's effect on the hero, the hit points included.
void ray_hits_hero(int type, int dice, const char *name, int x, int y);
// The ray's effect on the square (fire and water, cold and lava, doors,
// webs, burning paper, the monster there); the change of the ray's range.
// *shop_damage is set when the hero's ray broke a shop door.
int ray_hits_floor(int x, int y, int type, bool *shop_damage);

// Forgets which of the once-only square messages ("The water freezes.")
// were shown; each ray and burst begins and ends with it.
void reset_ray_messages();

// The boulder or statue becomes a pile of rocks.
void shatter_to_rocks(object *o);
// The statue breaks, its contents left on its square; false when a statue
// trap under it woke the statue instead.
bool break_statue(object *statue);
