#pragma once
// Random objects by class and probability, container contents, gold piles,
// tree fruit, corpses and statues of a monster kind, the corpse timers with
// their slower ageing on ice, and two material tests.

#include <cstdint>

struct object;
struct monster;

// A class table row: its percent chance and the class.
struct class_chance {
    int32_t percent;
    uint8_t object_class;
};
constexpr int normal_class_rows = 11;
constexpr int rogue_class_rows = 7;
constexpr int hellish_class_rows = 10;
constexpr int container_class_rows = 9;
extern const class_chance normal_class_chances[normal_class_rows];
extern const class_chance rogue_class_chances[rogue_class_rows];
extern const class_chance hellish_class_chances[hellish_class_rows];
extern const class_chance container_class_chances[container_class_rows];

// A new free initialised object of the class (0: any, by the level's table).
object *make_random_object(int object_class, bool artifact_chance);
object *make_random_object_at(int object_class, int x, int y, bool artifact_chance);
int random_kind_in_range(int first, int last);
// A monster kind for statues, figurines, eggs and tins.
int random_figure_kind();
void fill_container(object *box);
object *make_tree_fruit(int x, int y);
object *make_gold_at(int32_t amount, int x, int y);
// A corpse or statue of a monster (its kind and attached record) or of a
// kind (none: -1); at x, y, or at a random spot for 0, 0.
object *make_corpse_or_statue(int object_kind, const monster *m, int monster_kind, int x, int y, bool initialise);
object *make_named_corpse_or_statue(int object_kind, int monster_kind, int x, int y, const char *name);
object *make_score_named_object(int object_kind, int x, int y);

void set_corpse_timer(object *corpse);
void retime_corpse_for_ice(object *o, int x, int y, int force);
// The same for a square whose ice the caller has looked up.
void retime_corpse_timer(object *o, bool square_is_ice, int force);
void retime_ice_timers_at(int x, int y, bool buried_too);
int32_t corpse_age_on_ice(const object *o);

bool object_can_burn(const object *o);
bool object_can_rot(const object *o);
