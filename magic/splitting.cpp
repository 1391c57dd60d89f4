// A monster of a multiplying kind (the gremlin) splits in two when wetted
// or warmed: the hero's form through a copy of the hero, any other monster
// through a copy of its record.

#include <string>

#include "combat/monster_combat.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "display/monster_names.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"

monster *divide_monster(monster *m, monster *source) {
    std::string from;
    if (source) from = std::string(" from ") + (source == &hero_monster ? "your" : monster_possessive(source)) + " heat";
    if (m == &hero_monster) {
        monster *copy = clone_hero();
        if (!copy) return nullptr;
        copy->max_hit_points = hero.polyform_hp_max / 2;
        hero.polyform_hp_max -= copy->max_hit_points;
        gflags.status_redraw = true;
        msg_you("multiply%s!", from.c_str());
        return copy;
    }
    monster *copy = clone_monster(m, 0, 0);
    if (!copy) return nullptr;
    copy->max_hit_points = m->max_hit_points / 2;
    m->max_hit_points -= copy->max_hit_points;
    if (hero_perceives_monster(m)) show_message("%s multiplies%s!", monster_the_name_cap(m), from.c_str());
    return copy;
}
