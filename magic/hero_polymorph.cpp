// The hero's polymorph: taking a monster's form and returning to the own
// one, the new self of a failed or chosen human polymorph, the change of
// sex, and what a form does to worn armour and held weapons.

#include <algorithm>

#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"

void golem_elemental_effect(int damage_type, int damage) {
    const monster_kind *form = hero_monster.kind;
    if (!hero_polymorphed() || (form != kind_of(mk_flesh_golem) && form != kind_of(mk_iron_golem))) return;
    int healing = 0;
    if (damage_type == damage_shock && form == kind_of(mk_flesh_golem)) healing = damage / 6;
    else if (damage_type == damage_fire && form == kind_of(mk_iron_golem)) healing = damage;
    if (healing <= 0 || hero.polyform_hp >= hero.polyform_hp_max) return;
    hero.polyform_hp = std::min(hero.polyform_hp + healing, hero.polyform_hp_max);
    gflags.status_redraw = true;
    show_message("Strangely, you feel better than before.");
    record_exercise(attr_str, true);
}
