// What the hero's current form is by its kind: its speed, regeneration,
// teleporting, the sea, holding on, its level, its view through
// hallucination and the stalker's and the bats' stagger. Unpolymorphed, the
// form is the hero's own kind.

#include "core/hero.h"
#include "core/movement.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"

int hero_form_speed() { return hero_form()->speed; }
bool hero_form_regenerates() { return kind_has1(hero_form(), mf1::regenerates); }
bool hero_form_teleports() { return kind_has1(hero_form(), mf1::teleports); }
bool hero_form_has_no_hands() { return kind_has1(hero_form(), mf1::no_hands); }
bool hero_form_is_sea_monster() { return hero_form()->mclass == mclass_sea; }
bool hero_form_sticks() { return holds_on_to_target(hero_form()); }
int hero_form_level() { return hero_polymorphed() ? hero_form()->level : hero.experience_level; }
bool hero_form_resists_hallucination() { return has_damage_type(hero_form(), damage_hallucinate); }
bool hero_form_always_stunned() {
    return hero_form() == kind_of(mk_stalker) || hero_form()->mclass == mclass_bat;
}
