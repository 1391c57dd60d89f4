// The least magic and consumables do until they are built.

#include "magic/magic.h"

// Will finish a meal interrupted at its last bite.
int finish_meal_on_interrupt(int) { return 0; }
// Will mark the current meal as interrupted.
void note_meal_interrupted() {}
// Will use nutrition for the turn.
void hunger_per_turn() {}
// Will let known spells fade.
void age_spell_memory() {}
// Will return the hero to the own form.
void revert_to_own_form() {}
// Will polymorph the hero.
void polymorph_hero(int) {}

// Will name the part for the hero's current form; the human words until then.
const char *hero_body_part(int part) {
    switch (part) {
        case body_finger: return "finger";
        case body_leg: return "leg";
        default: return "body";
    }
}
