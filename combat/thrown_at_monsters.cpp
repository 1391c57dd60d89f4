// A thrown, fired or kicked object reaching a monster: the ranged to-hit
// sum, the hit through the hero's own hit routine, missiles that break on a
// hit, splattering food, throws into an engulfer and the miss lines.

#include "combat/combat.h"
#include "magic/magic.h"

#include <cstdio>

#include "core/attributes.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "dungeon/dungeon.h"
#include "magic/beams.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "monsters/worms.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "display/monster_names.h"

namespace {

int kind_skill(const object *o) { return object_kinds[o->kind].skill; }

int greater_erosion(const object *o) { return o->erosion > o->erosion2 ? o->erosion : o->erosion2; }

bool is_ammunition(const object *o) {
    int s = kind_skill(o);
    return (o->object_class == weapon_class || o->object_class == gem_class) && s >= -skill_crossbow &&
           s <= -skill_bow;
}

int dexterity_term() {
    int dex = effective_attribute(attr_dex);
    if (dex < 4) return -3;
    if (dex < 6) return -2;
    if (dex < 8) return -1;
    if (dex < 14) return 0;
    return dex - 14;
}

int gloves_term() {
    if (!worn_gloves || !worn_weapon || kind_skill(worn_weapon) != skill_bow) return 0;
    switch (worn_gloves->kind) {
    case kind_gauntlets_of_fumbling: return -3;
    case kind_gauntlets_of_power: return -2;
    case kind_leather_gloves: case kind_gauntlets_of_dexterity: return 0;
    default:
        impossible("Unknown type of gloves (%d)", worn_gloves->kind);
        return 0;
    }
}

bool hero_is_elf() {
    if (hero_polymorphed()) return kind_has2(hero_form(), mf2::elf);
    return hero_race.monster_kind == mk_elf;
}

// The launcher's and the archer's share of a fired missile's to-hit.
int launcher_term(object *o, monster *m) {
    object *launcher = worn_weapon;
    bool matched = is_ammunition(o) && launcher && launcher->object_class == weapon_class &&
                   kind_skill(launcher) == -kind_skill(o);
    if (!matched) return -4;
    int sum = launcher->enchantment - greater_erosion(launcher) + weapon_hit_bonus(launcher);
    if (launcher->artifact) sum += artifact_hit_bonus(launcher, m);
    bool samurai = hero_role_is(role_samurai);
    bool own_race_kept = !hero_polymorphed() ||
                         (hero_is_elf() ? kind_has2(hero_form(), mf2::elf) : kind_has2(hero_form(), mf2::human));
    if ((hero_is_elf() || samurai) && own_race_kept && kind_skill(launcher) == skill_bow) {
        ++sum;
        if (hero_is_elf() && launcher->kind == kind_elven_bow) ++sum;
        else if (samurai && launcher->kind == kind_yumi) ++sum;
    }
    return sum;
}

// A missile that hit may break: the worse it is kept, the likelier.
bool missile_breaks_on_hit(const object *o) {
    int s = kind_skill(o);
    if (s >= 0 || s == -skill_boomerang || kind_has(o->kind, kf_magic)) return false;
    int chance = 3 + greater_erosion(o) - o->enchantment;
    bool breaks = chance > 1 ? rand_below(chance) != 0 : rand_below(4) == 0;
    if (breaks && o->blessed && luck_adjusted_random(4) == 0) breaks = false;
    return breaks;
}

bool splatters(int kind) {
    return kind == kind_egg || kind == kind_cream_pie || kind == kind_blinding_venom || kind == kind_acid_venom;
}

bool is_cockatrice_corpse(const object *o) {
    return o->kind == kind_corpse && (o->corpse_kind == mk_chickatrice || o->corpse_kind == mk_cockatrice);
}

bool hits(int to_hit) { return to_hit >= roll_die(20); }

}  // namespace

int missile_target_adjust(monster *m, object *o, bool may_wake) {
    int adjust = static_cast<int>(m->kind->size) - 2;
    if (m->asleep) {
        adjust += 2;
        if (may_wake) m->asleep = false;
    }
    if (!m->can_move || m->kind->speed == 0) {
        adjust += 4;
        if (may_wake && m->kind->speed != 0 && rand_below(10) == 0) {
            m->can_move = true;
            m->paralysis_timer = 0;
        }
    }
    if (o->kind == kind_boulder)
        adjust += 6;
    else if (o->kind == kind_heavy_iron_ball)
        adjust += o == worn_ball ? 0 : 2;
    else if (o->object_class == weapon_class || is_weapon_tool_object(o) || o->object_class == gem_class)
        adjust += weapon_hit_value(o, m);
    return adjust;
}

void report_thrown_miss(object *o, monster *m) {
    const char *name = volley_item_name(o);
    if (hero_sees_monster(m) && (m->disguise_type == disguise_none || m->disguise_type == disguise_monster)) {
        report_miss(name, m);
    } else {
        char line[256];
        std::snprintf(line, sizeof line, "%s %s.", with_article_the(name), o->quantity == 1 ? "misses" : "miss");
        capitalize_first(line);
        show_message("%s", line);
    }
    if (rand_below(3) == 0) wake_monster(m);
}

bool thrown_object_meets_monster(monster *m, object *o) {
    bool into_engulfer = hero_engulfed() && m == hero.holder;
    int to_hit = -1 + hero.luck + hero.extra_luck + hero.hit_bonus + mon_armor_class(m);
    to_hit += hero_polymorphed() ? hero_form()->level : hero.experience_level;
    to_hit += dexterity_term();
    int distance_term = 3 - chebyshev_distance(hero.x, hero.y, m->x, m->y);
    to_hit += distance_term < -4 ? -4 : distance_term;
    to_hit += gloves_term();
    to_hit += missile_target_adjust(m, o, true);
    if (kind_has2(m->kind, mf2::orc) && hero_is_elf()) ++to_hit;
    if (into_engulfer) to_hit += 1000;

    if (o->object_class == weapon_class || is_weapon_tool_object(o) || o->object_class == gem_class) {
        if (is_ammunition(o))
            to_hit += launcher_term(o, m);
        else
            to_hit += (o->kind == kind_boomerang ? 4 : is_throwing_weapon(o) ? 2 : -2) + weapon_hit_bonus(o);
        if (!hits(to_hit)) {
            report_thrown_miss(o, m);
            return false;
        }
        if (hero_hits_monster_with(m, o, true)) cutworm(m, beam_hit_position.x, beam_hit_position.y, o, false);
        record_exercise(attr_dex, true);
        if (missile_breaks_on_hit(o)) {
            object_in_flight = nullptr;
            if (hero.shops_here[0]) settle_thrown_shop_goods(o, beam_hit_position.x, beam_hit_position.y, true);
            obfree(o, nullptr);
            return true;
        }
        // A monster that died of the hit is gone; only a living one answers.
        if (m->hit_points > 0) passive_damage_to_object(m, o, nullptr);
        return false;
    }
    if (o->kind == kind_heavy_iron_ball) {
        record_exercise(attr_str, true);
        if (!hits(to_hit)) {
            report_thrown_miss(o, m);
            return false;
        }
        record_exercise(attr_dex, true);
        bool alive = hero_hits_monster_with(m, o, true);
        return !alive && into_engulfer && !hero_engulfed() && o == worn_ball;
    }
    if (o->kind == kind_boulder) {
        record_exercise(attr_str, true);
        if (hits(to_hit)) {
            record_exercise(attr_dex, true);
            hero_hits_monster_with(m, o, true);
        } else {
            report_thrown_miss(o, m);
        }
        return false;
    }
    if (splatters(o->kind) && (into_engulfer || effective_attribute(attr_dex) > roll_die(25))) {
        object_in_flight = nullptr;
        hero_hits_monster_with(m, o, true);
        return true;
    }
    if (o->object_class == potion_class && (into_engulfer || effective_attribute(attr_dex) > roll_die(25))) {
        object_in_flight = nullptr;
        potion_shatters_on(m, o, true);
        return true;
    }
    if (into_engulfer) {
        wake_monster(m);
        bool animal = kind_has1(m->kind, mf1::animal);
        if (is_cockatrice_corpse(o) && animal) {
            monster_turns_to_stone(m, true);
            if (!hero_engulfed()) {
                object_in_flight = nullptr;
                dealloc_obj(o);
                return true;
            }
        }
        show_message("%s into %s %s.", the_name_with_verb(o, "vanish"), make_possessive(monster_the_name(m)),
                     animal ? "entrails" : "currents");
        return false;
    }
    report_thrown_miss(o, m);
    return false;
}
