#pragma once
// Experience levels 1..30: the thresholds, the points a kill is worth, the
// hit points and energy of a level, and gaining and losing levels.

#include <cstdint>

#include "monsters/monster_kinds.h"

struct monster;

// The points needed to pass level L (to reach L + 1): 20 for level 1,
// 10000 for level 10, 10000000 for level 20.
int32_t experience_for_level(int level);

// What the points for a kill are computed from.
struct kill_traits {
    int level;               // the monster's level
    int armour_class;
    int speed;               // of its kind
    int monster_class;       // of its kind
    attack_spec attacks[kind_attack_count];
    bool nasty;              // the kind's extra-dangerous flag
    bool hero_breathes_water;  // magical breathing, or a form that needs no air
};
int32_t kill_experience_points(const kill_traits &traits);
// The points for killing the monster.
int32_t monster_experience(const monster *m);

// Adds experience points and score; the status line is flagged.
void add_experience(int32_t points, int32_t score_bonus);
// Gains a level when the points reach the next threshold (below level 30).
void maybe_gain_level();
// One level up, with its hit points, energy and intrinsics; "You feel more
// experienced." unless incremental.
void raise_level(bool incremental);
// One level down ("Goodbye level 5."), or death at level 1 when a cause is
// given. The cause "#levelchange" neither kills nor asks drain resistance.
void drain_level(const char *cause);
// A random point value within the current level's band.
int32_t random_level_experience(bool keep);
// The hit points a new level brings; at level 0 the starting hit points,
// which also set the alignment type and record.
int new_level_hp();
// The energy a new level brings (random each time).
int new_level_energy();
