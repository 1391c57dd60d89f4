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
        case body_hand: return "hand";
        case body_leg: return "leg";
        default: return "body";
    }
}

#include "objects/object.h"
// Will scale by the nutrition left; the whole value until eating is built.
int32_t partly_eaten_value(int32_t value, const object *) { return value; }
// Will follow containers, carriers and buried objects; the floor square until then.
bool object_map_position(const object *o, int *x, int *y, int) {
    if (o->location != loc_floor) return false;
    *x = o->x;
    *y = o->y;
    return true;
}

#include "core/hero.h"
#include "monsters/monster.h"
// Will also set the form's movement, size and abilities.
void set_hero_form_data() {
    if (valid_kind_number(hero.polyform_kind)) hero_monster.kind = kind_of(hero.polyform_kind);
}
// Will also redraw the hunger status.
void reset_nutrition() {
    hero.nutrition = 900;
    hero.hunger_state = hunger_not_hungry;
}
// Will clear the 44 entries of the known-spells list.
void clear_known_spells() {}
// Will put the book's spell into the known-spells list.
void add_starting_spell(int) {}
