// Experience levels: thresholds, the value of a kill, the hit points and
// energy of a level, and level gain and drain.

#include "core/experience.h"

#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "monsters/monster.h"
#include "objects/objects.h"
#include "storage/game_end.h"

namespace {

// Keeps the hero's level, experience points, hit points and energy in step. For a kill,
// monster_experience gathers the traits that kill_experience_points turns into points.
// add_experience only adds to the totals in the shared hero record; the level stays put until
// maybe_gain_level compares the total with the threshold and calls raise_level. raise_level and
// drain_level both take their amounts from new_level_hp and new_level_energy, which read
// hero.experience_level to pick the advance band, so it matters when the level is changed around
// those calls.
constexpr int top_level = max_experience_level;

// Below the role's cutoff the low advance applies, from it on the high one.
bool high_band() { return hero.experience_level >= hero_role.level_cutoff; }

int roll_if_positive(int sides) { return sides > 0 ? roll_die(sides) : 0; }

int constitution_adjustment() {
    int con = effective_attribute(attr_con);
    if (con <= 3) return -2;
    if (con <= 6) return -1;
    if (con <= 14) return 0;
    if (con <= 16) return 1;
    if (con == 17) return 2;
    if (con == 18) return 3;
    return 4;
}

// Multiplies before dividing, so integer division loses less: 7 energy becomes 21 / 4 = 5 for a
// barbarian and 21 / 2 = 10 for a healer.
int energy_modifier(int energy) {
    if (hero_role_is(role_barbarian) || hero_role_is(role_valkyrie)) return energy * 3 / 4;
    if (hero_role_is(role_healer) || hero_role_is(role_knight)) return energy * 3 / 2;
    if (hero_role_is(role_priest) || hero_role_is(role_wizard)) return energy * 2;
    return energy;
}

}  // namespace

// Doubles per level up to 19, then grows linearly: level 9 gives 5120, level 10 gives 10000, level
// 19 gives 5120000 and level 21 gives 20000000. The last branch works in 64 bits because the
// product passes INT32_MAX from level 234 on, where the result is capped.
int32_t experience_for_level(int level) {
    if (level < 0) level = 0;
    if (level < 10) return 10 * (int32_t{1} << level);
    if (level < 20) return 10000 * (int32_t{1} << (level - 10));
    int64_t points = int64_t{10000000} * (level - 19);
    return points > INT32_MAX ? INT32_MAX : static_cast<int32_t>(points);
}

// Example: level 10, armour class -1, speed 15 and a single 2d12 physical weapon attack give 101 +
// 16 + 3 + 5 + 10 + 50 = 185.
int32_t kill_experience_points(const kill_traits &t) {
    int lv = t.level;
    int32_t points = 1 + lv * lv;
    // Armour class 2 adds 5 and 0 adds 7, but -1 adds 8 * 2 = 16, as the doubling starts below
    // zero.
    if (t.armour_class < 3) points += (7 - t.armour_class) * (t.armour_class < 0 ? 2 : 1);
    if (t.speed > 18) points += 5;
    else if (t.speed > 12) points += 3;
    for (const attack_spec &a : t.attacks) {
        if (a.type > attack_butt) {
            if (a.type == attack_weapon) points += 5;
            else if (a.type == attack_magic) points += 10;
            else points += 3;
        }
    }
    for (const attack_spec &a : t.attacks) {
        int damage = a.damage;
        // The first match wins, so a draining attack earns 50 and not lv as well. The range test
        // depends on the numeric order of the damage types; renumbering them changes the points.
        if (damage >= damage_magic_missile && damage <= 10) points += 2 * lv;
        else if (damage == damage_drain_life || damage == damage_stone || damage == damage_slime) points += 50;
        else if (damage != damage_physical) points += lv;
        // Tests the highest possible roll, whatever the damage type: 4d6 reaches 24 and counts,
        // 3d7 stops at 21 and doesn't.
        if (a.dice * a.sides > 23) points += lv;
        if (damage == damage_wrap && t.monster_class == mclass_sea && !t.hero_breathes_water) points += 1000;
    }
    if (t.nasty) points += 7 * lv;
    if (lv >= 9) points += 50;
    return points;
}

int32_t monster_experience(const monster *m) {
    if (!m || !m->kind) return 1;
    const monster_kind *k = m->kind;
    kill_traits t{};
    // The level comes from the individual monster, while speed, attacks and the nasty flag come
    // from its kind.
    t.level = m->level;
    t.armour_class = mon_armor_class(m);
    t.speed = k->speed;
    t.monster_class = k->mclass;
    for (int i = 0; i < kind_attack_count; ++i) t.attacks[i] = k->attacks[i];
    t.nasty = kind_has2(k, mf2::nasty);
    const hero_property &breathing = hero.properties[prop_magical_breathing];
    bool form_breathes = hero_polymorphed() && valid_kind_number(hero.polyform_kind) &&
                         kind_has1(kind_of(hero.polyform_kind), mf1::amphibious | mf1::breathless);
    t.hero_breathes_water = breathing.intrinsic || breathing.extrinsic || form_breathes;
    return kill_experience_points(t);
}

void add_experience(int32_t points, int32_t score_bonus) {
    hero.experience += points;
    hero.score_experience += 4 * points + score_bonus;
    if (points != 0) gflags.status_redraw = true;
    if (hero.score_experience >= (hero_role_is(role_wizard) ? 1000 : 2000)) gflags.novice = false;
}

// Gains at most one level per call, since raise_level(true) holds the points below the following
// threshold.
void maybe_gain_level() {
    if (hero.experience_level < top_level && hero.experience >= experience_for_level(hero.experience_level))
        raise_level(true);
}

int new_level_hp() {
    const advance_rule &role = hero_role.hp_advance;
    const advance_rule &race = hero_race.hp_advance;
    // Level 0 is the starting roll, without the constitution adjustment or the minimum of 1. It
    // also writes the hero's alignment, so calling this at level 0 is more than a query.
    if (hero.experience_level == 0) {
        int hp = role.init_fixed + race.init_fixed + roll_if_positive(role.init_random) +
                 roll_if_positive(race.init_random);
        int alignment = gflags.initial_alignment;
        if (alignment >= 0 && alignment < choosable_alignment_count)
            hero.alignment_type = alignment_table[alignment].value;
        hero.alignment_record = hero_role.initial_record;
        return hp;
    }
    int hp;
    if (high_band()) {
        hp = role.high_fixed + race.high_fixed + roll_if_positive(role.high_random) +
             roll_if_positive(race.high_random);
    } else {
        hp = role.low_fixed + race.low_fixed + roll_if_positive(role.low_random) + roll_if_positive(race.low_random);
    }
    hp += constitution_adjustment();
    return hp < 1 ? 1 : hp;
}

// Half the wisdom widens the random part: wisdom 12 with role and race parts of 1 each gives a
// spread of 8, so a roll of 0 to 7 plus the fixed parts, then scaled by role.
int new_level_energy() {
    const advance_rule &role = hero_role.energy_advance;
    const advance_rule &race = hero_race.energy_advance;
    int wisdom_share = effective_attribute(attr_wis) / 2;
    int spread, fixed;
    if (high_band()) {
        spread = wisdom_share + role.high_random + race.high_random;
        fixed = role.high_fixed + race.high_fixed;
    } else {
        spread = wisdom_share + role.low_random + race.low_random;
        fixed = role.low_fixed + race.low_fixed;
    }
    int energy = (spread > 0 ? rand_below(spread) : 0) + fixed;
    return energy_modifier(energy);
}

void raise_level(bool incremental) {
    if (!incremental) msg_you_feel("more experienced.");
    // Rolled before the level goes up, so the old level picks the band. At the top level the hero
    // still gets the hit points and energy, but no new level.
    int h = new_level_hp();
    hero.hp_max += h;
    hero.hp += h;
    if (hero_polymorphed()) {
        int d = roll_die(8);
        hero.polyform_hp_max += d;
        hero.polyform_hp += d;
    }
    int e = new_level_energy();
    hero.energy += e;
    hero.energy_max += e;
    if (hero.experience_level < top_level) {
        if (incremental) {
            int32_t next = experience_for_level(hero.experience_level + 1);
            // Level 1 with 100 points becomes level 2 with 39, one short of the 40 needed to pass
            // level 2.
            if (hero.experience >= next) hero.experience = next - 1;
        } else {
            hero.experience = experience_for_level(hero.experience_level);
        }
        ++hero.experience_level;
        if (hero.highest_level < hero.experience_level) hero.highest_level = hero.experience_level;
        show_message("Welcome to experience level %d.", hero.experience_level);
        apply_level_abilities(hero.experience_level - 1, hero.experience_level);
        reset_kind_weight_cache(-1);
    }
    gflags.status_redraw = true;
}

void drain_level(const char *cause) {
    if (cause && std::strcmp(cause, "#levelchange") == 0) cause = nullptr;
    else if (resists_level_drain(&hero_monster)) return;

    if (hero.experience_level <= 1) {
        if (cause) {
            killer_format = 1;
            std::snprintf(killer_text, sizeof killer_text, "%s", cause);
            end_game(cause_died);
        }
        // Reached at level 1 without a cause, or if end_game returns; the level stays, but the
        // losses below still apply.
        hero.experience = 0;
    } else {
        int old_level = hero.experience_level--;
        show_message("%s level %d.", role_farewell(), old_level);
        apply_level_abilities(old_level, hero.experience_level);
        reset_kind_weight_cache(-1);
    }

    // A fresh roll at the lowered level, the same level raise_level rolled at when this level was
    // gained; the amount need not match what was gained then.
    int h = new_level_hp();
    hero.hp_max -= h;
    if (hero.hp_max < 1) hero.hp_max = 1;
    hero.hp -= h;
    if (hero.hp <= 0) hero.hp = 1;
    else if (hero.hp > hero.hp_max) hero.hp = hero.hp_max;

    int e = new_level_energy();
    hero.energy_max -= e;
    if (hero.energy_max < 0) hero.energy_max = 0;
    hero.energy -= e;
    if (hero.energy < 0) hero.energy = 0;
    else if (hero.energy > hero.energy_max) hero.energy = hero.energy_max;

    // Going from level 5 to 4 leaves 159 points, one below the 160 that would regain level 5. A
    // total of zero stays zero.
    if (hero.experience > 0) hero.experience = experience_for_level(hero.experience_level) - 1;
    gflags.status_redraw = true;
}

int32_t random_level_experience(bool keep) {
    int level = hero.experience_level;
    int32_t low = level <= 1 ? 0 : experience_for_level(level - 1);
    int32_t span = experience_for_level(level) - low;
    int32_t scale = 1;
    // Halves the span until the roll's range is at most 32766 and makes up for it with scale. At
    // level 13 the span 40000 becomes 20000 with scale 2, so results run from 40000 to 79998 in
    // steps of 2.
    while (span > 32766) {
        span /= 2;
        scale *= 2;
    }
    int32_t r = rand_below(span);
    // At the top level with keep set, the roll is added to the present points instead of replacing
    // them, in 64 bits so that the sum can be capped.
    if (level >= top_level && keep) {
        int64_t kept = static_cast<int64_t>(hero.experience) + static_cast<int64_t>(scale) * r;
        if (kept > INT32_MAX) kept = INT32_MAX;
        return kept < hero.experience ? hero.experience : static_cast<int32_t>(kept);
    }
    return low + scale * r;
}
