#pragma once
#include <cstdint>
// Magic and consumables: the operations the game core calls.

// Finishes a meal at its last bite; nonzero when it did.
int finish_meal_on_interrupt(int n);
void note_meal_interrupted();
void hunger_per_turn();
void age_spell_memory();
void revert_to_own_form();
void polymorph_hero(int controlled);

// Body parts of the hero's current form.
constexpr int body_finger = 3;
constexpr int body_hand = 6;
constexpr int body_leg = 9;
const char *hero_body_part(int part);

struct object;
// The value scaled by the share of nutrition left in partly eaten food.
int32_t partly_eaten_value(int32_t value, const object *food);
// The map position of an object wherever it is; flag 1 counts containers,
// 2 buried objects. False when it has none.
bool object_map_position(const object *o, int *x, int *y, int flags);

// The hero's monster record follows hero.polyform_kind.
void set_hero_form_data();
// Nutrition 900 and not hungry.
void reset_nutrition();
// Empties the list of known spells.
void clear_known_spells();
// The spell of a starting spellbook is known from the start.
void add_starting_spell(int book_kind);
