#pragma once
// What the front end's tile view needs of the hero, handed over by the game
// as the status panel's report is: where the hero stands and faces, and the
// states that choose the hero's tile. The front end reads the hero through
// these and never through the hero record.

#include "dungeon/level_id.h"

struct hero_view {
    level_id level;    // the level the hero is on
    int x, y;          // 0, 0 while the hero is on no level
    int dx, dy;        // the direction of the last step: the tile's facing
    bool polymorphed;  // in a form other than the own kind
    bool riding;
    bool engulfed;
    bool dead;         // no hit points left in the own form
    bool step_phase;   // the hero's own monster record shows its second step frame
};
hero_view current_hero_view();

struct object;
// What the hero's tile shows him wearing and wielding: the carried objects
// worn as body armour, as a shield and wielded (none: bare).
struct hero_outfit {
    const object *armour, *shield, *weapon;
};
hero_outfit current_hero_outfit();

// When blind or engulfed the hero always perceives himself (his own square
// is known); else when visible to himself (not invisible, or seeing
// invisible) and not hiding, or through worn telepathy or monster detection.
// The map shows the "cannot see himself" picture when he does not.
bool hero_perceives_self();

// Turns the hero to face dx, dy without a step (the death animation's spin).
void face_hero(int dx, int dy);
