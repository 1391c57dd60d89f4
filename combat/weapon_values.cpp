// What an object adds to a blow: its to-hit value and damage roll against a
// defender, the hero's Strength and Dexterity bonuses, and the bonuses of
// the hero's skill level with the weapon.

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/objects.h"

namespace {

// The classes against which spears and javelins get +2 to hit.
constexpr uint8_t spear_bonus_classes[] = {mclass_xorn, mclass_dragon, mclass_jabberwock, mclass_naga, mclass_giant, 0};

// Only these objects have an enchantment that counts in a blow; gems, balls and chains can share
// other bonuses but not this one.
bool weapon_or_tool(const object *o) { return o->object_class == weapon_class || is_weapon_tool_object(o); }

bool undead_or_demon(const monster_kind *k) { return kind_has2(k, mf2::undead | mf2::demon); }

int greatest_erosion(const object *o) { return o->erosion > o->erosion2 ? o->erosion : o->erosion2; }

// The extra damage of the kinds that hit harder than their dice.
int large_kind_extra(int kind) {
    // These come on top of the kind's large damage die: a two-handed sword adds 2d6 to it, a
    // crossbow bolt a flat 1.
    switch (kind) {
        case kind_crossbow_bolt: case kind_broadsword: case kind_elven_broadsword: case kind_runesword:
        case kind_partisan: case kind_morning_star: case kind_iron_chain:
            return 1;
        case kind_ranseur: case kind_voulge: case kind_flail: return roll_die(4);
        case kind_spetum: case kind_halberd: case kind_acid_venom: return roll_die(6);
        case kind_trident: case kind_battle_axe: case kind_bardiche: return roll_dice(2, 4);
        case kind_two_handed_sword: case kind_tsurugi: case kind_dwarvish_mattock: return roll_dice(2, 6);
        default: return 0;
    }
}

// The counterpart for defenders below size_large, with a list of its own: a trident adds a flat 1
// here but 2d4 against large ones, and a two-handed sword adds nothing.
int small_kind_extra(int kind) {
    switch (kind) {
        case kind_crossbow_bolt: case kind_trident: case kind_spetum: case kind_mace: case kind_war_hammer:
        case kind_flail: case kind_iron_chain:
            return 1;
        case kind_battle_axe: case kind_broadsword: case kind_elven_broadsword: case kind_runesword:
        case kind_ranseur: case kind_bardiche: case kind_voulge: case kind_guisarme: case kind_bill_guisarme:
        case kind_lucern_hammer: case kind_morning_star:
            return roll_die(4);
        case kind_acid_venom: return roll_die(6);
        default: return 0;
    }
}

// Doubles the factor in the bare-handed to-hit bonus and triples it in the damage bonus.
bool martial_arts_user() { return hero_role_is(role_samurai) || hero_role_is(role_monk); }

// The skill whose level counts for the bonuses of a blow with the object.
int counting_skill(const object *o) {
    // Only the two wielded weapons count as two-weapon fighting; something thrown meanwhile uses
    // its own skill.
    if (hero.two_weapon && o && (o == worn_weapon || o == worn_alt_weapon))
        return skill_two_weapon;
    return object_skill_index(o);
}

// The weaker skill rules: expert in two-weapon fighting but basic with the dagger counts as basic.
// The object must not be null, as its own skill is looked up.
int two_weapon_level(const object *o) {
    int level = hero.skills[skill_two_weapon].level;
    int own = hero.skills[object_skill_index(o)].level;
    return own < level ? own : level;
}

}  // namespace

bool is_weapon_tool_object(const object *o) {
    // The skill may be positive or negative; zero marks a plain tool.
    return o->object_class == tool_class && object_kinds[o->kind].skill != 0;
}

// The part of to-hit that depends on object and defender. The hero's skill is left to
// weapon_hit_bonus, so a full sum needs both.
int weapon_hit_value(object *o, monster *defender) {
    const monster_kind *k = defender->kind;
    const object_kind &row = object_kinds[o->kind];
    // The kind's own bonus counts for every object, the enchantment only for weapons and weapon
    // tools.
    int value = (weapon_or_tool(o) ? o->enchantment : 0) + row.bonus;
    if (weapon_or_tool(o) && o->blessed && undead_or_demon(k)) value += 2;
    if (o->object_class == weapon_class && (row.skill == skill_spear || row.skill == skill_javelin)) {
        // The list ends at its 0 entry, which must stay last.
        for (const uint8_t *c = spear_bonus_classes; *c; ++c)
            if (k->mclass == *c) {
                value += 2;
                break;
            }
    }
    if (o->kind == kind_trident && kind_has1(k, mf1::swims)) {
        // A swimmer gives 4 while in water; out of it only sea monsters and snakes give 2. The two
        // do not add up.
        if (is_water_square(defender->x, defender->y)) value += 4;
        else if (k->mclass == mclass_sea || k->mclass == mclass_snake) value += 2;
    }
    // Both flags are needed: a creature that passes walls but lacks a thick hide gives nothing.
    if ((o->object_class == weapon_class || o->object_class == tool_class) && row.skill == skill_pick_axe &&
        kind_has1(k, mf1::passes_walls) && kind_has1(k, mf1::thick_hide))
        value += 2;
    if (o->artifact) value += artifact_hit_bonus(o, defender);
    return value;
}

// Rolls the object's damage without the hero's Strength or skill, which have functions of their
// own. The order matters: dice and enchantment, then immunities, then special bonuses, then
// erosion.
int weapon_damage_roll(object *o, monster *defender) {
    const monster_kind *k = defender->kind;
    const object_kind &row = object_kinds[o->kind];
    // Returned before anything else, so neither bonuses nor the minimum of 1 can make a pie hurt.
    if (o->kind == kind_cream_pie) return 0;
    int damage;
    if (k->size >= size_large) {
        damage = row.large_damage > 0 ? roll_die(row.large_damage) : 0;
        damage += large_kind_extra(o->kind);
    } else {
        damage = row.small_damage > 0 ? roll_die(row.small_damage) : 0;
        damage += small_kind_extra(o->kind);
    }
    if (weapon_or_tool(o)) {
        damage += o->enchantment;
        // A roll of 2 with a -3 weapon gives 0, not -1, so a poor enchantment does not eat into
        // the bonuses below.
        if (damage < 0) damage = 0;
    }
    int material = kind_material(o->kind);
    // Relies on the order of the material numbers: everything up to leather is too soft for a
    // thick hide. The zeroing comes before the bonuses, so a blessing may still lift the result.
    if (material <= mat_leather && kind_has1(k, mf1::thick_hide)) damage = 0;
    if (defender->kind_number == mk_shade && material != mat_silver) damage = 0;
    if (o->kind == kind_heavy_iron_ball && damage > 0) {
        constexpr int ball_weight = 480;
        int excess = static_cast<int>(o->weight) - ball_weight;
        if (excess > 0) {
            // The division comes first, so only whole steps of 160 count. Weight 800 is 320 over
            // and adds a d8; an excess of 159 adds nothing. The cap of 25 holds only for balls
            // heavier than 480, and before the bonuses below.
            int sides = 4 * (excess / 160);
            if (sides > 0) damage += roll_die(sides);
            if (damage > 25) damage = 25;
        }
    }
    if (weapon_or_tool(o) || o->object_class == gem_class || o->object_class == ball_class ||
        o->object_class == chain_class) {
        int bonus = 0;
        if (o->blessed && undead_or_demon(k)) bonus += roll_die(4);
        if (row.skill == skill_axe && defender->kind_number == mk_wood_golem) bonus += roll_die(4);
        if (material == mat_silver && silver_sensitive(k)) bonus += roll_die(20);
        // The test asks whether the artifact adds at least 25 to a damage of 25, that is, at least
        // doubles it. For such an artifact the bonus is halved, rounding up: 7 becomes 4.
        if (bonus > 1 && o->artifact && artifact_damage_bonus(o, defender, 25) >= 25) bonus = (bonus + 1) / 2;
        damage += bonus;
    }
    if (damage > 0) {
        // Erosion cannot bring a blow that hurts below 1: damage 2 with erosion 3 gives 1. A
        // damage of 0 stays 0.
        damage -= greatest_erosion(o);
        if (damage < 1) damage = 1;
    }
    return damage;
}

int attribute_hit_bonus() {
    // In another form the level stands in for Strength, Dexterity and experience alike: an
    // adjusted level of 7 gives +4.
    if (hero_polymorphed()) return adjusted_monster_level(hero_form()) - 3;
    int bonus;
    int str = effective_attribute(attr_str);
    if (str < 6) bonus = -2;
    else if (str < 8) bonus = -1;
    else if (str < 17) bonus = 0;
    else if (str <= 68) bonus = 1;
    else if (str < 118) bonus = 2;
    else bonus = 3;
    // A little help for levels 1 and 2: Strength 17, Dexterity 15 and level 2 give 1 + 1 + 1 = 3.
    if (hero.experience_level < 3) bonus += 1;
    return bonus + dexterity_hit_bonus();
}

int dexterity_hit_bonus() {
    int dex = effective_attribute(attr_dex);
    if (dex < 4) return -3;
    if (dex < 6) return -2;
    if (dex < 8) return -1;
    // Neutral from 8 to 13, then one for each point above 14: 14 still gives 0 and 16 gives 2.
    return dex >= 14 ? dex - 14 : 0;
}

int strength_damage_bonus() {
    // A polymorphed hero gets no damage from Strength. The steps below are not those of the to-hit
    // bonus: Strength 16 adds 1 damage but nothing to hit.
    if (hero_polymorphed()) return 0;
    int str = effective_attribute(attr_str);
    if (str < 6) return -1;
    if (str < 16) return 0;
    if (str < 18) return 1;
    if (str == 18) return 2;
    if (str <= 93) return 3;
    if (str <= 108) return 4;
    if (str < 118) return 5;
    return 6;
}

// The hero's skill share of to-hit, for wielded, thrown and launching weapons and bare hands.
int weapon_hit_bonus(object *o) {
    int skill = counting_skill(o);
    int bonus = 0;
    // Leaves before the riding part, so an object without a skill takes no penalty for being
    // mounted either.
    if (skill == skill_none) return 0;
    if (skill <= last_weapon_skill) {
        switch (hero.skills[skill].level) {
            case skill_restricted: case skill_unskilled: bonus = -4; break;
            case skill_basic: bonus = 0; break;
            case skill_skilled: bonus = 2; break;
            case skill_expert: bonus = 3; break;
            // An unknown level is reported and then treated as unskilled, so the blow can go on.
            default: impossible("weapon_hit_bonus: bad skill %d", hero.skills[skill].level); bonus = -4; break;
        }
    } else if (skill == skill_two_weapon) {
        // Two weapons cost accuracy at every level; even an expert pays 3.
        int level = two_weapon_level(o);
        switch (level) {
            case skill_restricted: case skill_unskilled: bonus = -9; break;
            case skill_basic: bonus = -7; break;
            case skill_skilled: bonus = -5; break;
            case skill_expert: bonus = -3; break;
            default: impossible("weapon_hit_bonus: bad skill %d", level); bonus = -9; break;
        }
    } else if (skill == skill_bare_hands) {
        int level = hero.skills[skill].level;
        // Levels up to 1 all count as 0. At level 4 this is 3, which gives (3 + 2) / 2 = 2, or 5
        // for a martial arts user.
        int b = (level > 1 ? level : 1) - 1;
        bonus = ((b + 2) * (martial_arts_user() ? 2 : 1)) / 2;
    } else {
        return 0;  // the spell schools
    }
    if (hero.steed) {
        int riding = hero.skills[skill_riding].level;
        // Riding only costs here: 2 up to unskilled, 1 at basic, nothing above, with 2 more for
        // two weapons. An expert with a weapon but unskilled at riding keeps 3 - 2 = 1.
        if (riding <= skill_unskilled) bonus -= 2;
        else if (riding == skill_basic) bonus -= 1;
        if (hero.two_weapon) bonus -= 2;
    }
    return bonus;
}

// Chooses the skill as weapon_hit_bonus does, but with smaller steps, and here a steed can help
// instead of hinder.
int weapon_dam_bonus(object *o) {
    int skill = counting_skill(o);
    int bonus = 0;
    if (skill == skill_none) return 0;
    if (skill <= last_weapon_skill) {
        switch (hero.skills[skill].level) {
            case skill_restricted: case skill_unskilled: bonus = -2; break;
            case skill_basic: bonus = 0; break;
            case skill_skilled: bonus = 1; break;
            case skill_expert: bonus = 2; break;
            default: impossible("weapon_dam_bonus: bad skill %d", hero.skills[skill].level); bonus = -2; break;
        }
    } else if (skill == skill_two_weapon) {
        switch (two_weapon_level(o)) {
            case skill_basic: bonus = -1; break;
            case skill_skilled: bonus = 0; break;
            case skill_expert: bonus = 1; break;
            // Takes in restricted and unskilled as well as any unexpected level, without a report.
            default: bonus = -3; break;
        }
    } else if (skill == skill_bare_hands) {
        int level = hero.skills[skill].level;
        int b = (level > 1 ? level : 1) - 1;
        // At level 4 this gives 4 / 2 = 2, or 12 / 2 = 6 for a martial arts user; at level 1 it
        // gives 0 and 1.
        bonus = ((b + 1) * (martial_arts_user() ? 3 : 1)) / 2;
    } else {
        return 0;
    }
    // Two-weapon fighting gains nothing from riding skill; other blows gain 1 when skilled and 2
    // from expert up.
    if (hero.steed && skill != skill_two_weapon) {
        int riding = hero.skills[skill_riding].level;
        if (riding == skill_skilled) bonus += 1;
        else if (riding >= skill_expert) bonus += 2;
    }
    return bonus;
}
