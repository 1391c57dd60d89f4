#pragma once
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
constexpr int body_leg = 9;
const char *hero_body_part(int part);
