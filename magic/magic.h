#pragma once
// Magic and consumables: the operations the game core calls.

// Finishes a meal at its last bite; nonzero when it did.
int finish_meal_on_interrupt(int n);
void note_meal_interrupted();
void hunger_per_turn();
void age_spell_memory();
void revert_to_own_form();
void polymorph_hero(int controlled);
