// The least the combat code does until it is built.

#include "combat/combat.h"

#include "combat/combat.h"
#include "core/messages.h"
// Will kick what lies in a chosen direction.
int kick_command() { show_message("Kicking is not available yet."); return 0; }
// Will fire the quivered missiles in a chosen direction.
int fire_command() { show_message("Firing is not available yet."); return 0; }
// Will throw a chosen object in a chosen direction.
int throw_command() { show_message("Throwing is not available yet."); return 0; }

#include "core/hero.h"
#include "display/map_memory.h"
#include "monsters/monster.h"
#include "core/encumbrance.h"
#include "core/flags.h"
// Will attack with every attack of the hero's form; each round misses until then.
void hero_form_attacks(monster *m, int) { hero_miss_message(m); }
// Will also show the monster's true form and a message.
void reveal_hidden_monster(monster *m) {
    m->hidden = false;
    m->disguise_type = 0;
    m->disguise = 0;
    update_square(m->x, m->y);
}

// Will fight by the attacks of both kinds; no blow lands until then.
int monster_attacks_monster(monster *, monster *) { return 0; }
// Will pick a neighbouring monster to fight under conflict.
bool conflict_fight(monster *) { return false; }
// Will choose a missile and its launcher from the inventory.
object *choose_ranged_weapon(monster *) { return nullptr; }
// Will test the line and its length from the believed hero square.
bool monster_lined_up_with_hero(monster *) { return false; }
// Will hit the monster by the missile's to-hit and damage; every missile misses and flies on until then.
bool missile_hits_monster(monster *, object *, int, bool) { return false; }
// Will let small objects through and stop the rest, breaking what breaks; everything stops until then.
bool object_hits_bars(object **, int, int, bool, int) { return true; }

#include "objects/objects.h"
// Will break, fall through holes and land as a thrown object does; it lands at the hero's feet until then.
void throw_at_floor(object *o) { place_dropped_object(o); }
