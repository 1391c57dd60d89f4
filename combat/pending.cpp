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
// Will answer the blow with the kind's passive attack; nothing until then.
void defender_passive_response(monster *, bool, bool) {}
// Will attack with every attack of the hero's form; each round misses until then.
void hero_form_attacks(monster *m, int) { hero_miss_message(m); }
// Will also show the monster's true form and a message.
void reveal_hidden_monster(monster *m) {
    m->hidden = false;
    m->disguise_type = 0;
    m->disguise = 0;
    update_square(m->x, m->y);
}
// Will apply the damage to the form's hit points while polymorphed.
void monster_damages_hero(monster *, int n) { take_damage(n, "a monster", 0); }

#include "display/monster_names.h"
#include "core/turn_cycle.h"
// Will run the kind's six attacks with their to-hit rolls and damage; until
// then every round misses.
int monster_attacks_hero(monster *m) {
    show_message("%s misses.", monster_the_name_cap(m));
    halt_occupation();
    return 0;
}
// Will fight by the attacks of both kinds; no blow lands until then.
int monster_attacks_monster(monster *, monster *) { return 0; }
// Will pick a neighbouring monster to fight under conflict.
bool conflict_fight(monster *) { return false; }
// Will put the hero next to the engulfer with the view restored.
void expel_hero(monster *, const monster_kind *, bool) {}
// Will wield the weapon the monster wants; no time is spent until then.
int monster_wields_chosen(monster *) { return 0; }
// Will choose a missile and its launcher from the inventory.
object *choose_ranged_weapon(monster *) { return nullptr; }
// Will test the line and its length from the believed hero square.
bool monster_lined_up_with_hero(monster *) { return false; }
// Will meet the hero's eyes with the gaze's effect; nothing happens until then.
void gaze_at_hero(monster *, const attack_spec *) {}
