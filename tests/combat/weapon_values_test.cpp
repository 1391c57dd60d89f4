// The numbers of a blow: an object's to-hit value and damage roll, the
// Strength and Dexterity bonuses, and the bonuses of the skill levels.

#include <gtest/gtest.h>

#include "combat/combat.h"
#include "core/roles.h"
#include "tests/core/movement_fixture.h"

namespace {

// Calls the to-hit and damage functions directly and compares their results with fixed numbers,
// without fighting a round. Each test first writes the state those functions depend on: the
// object's fields, the hero's attributes, level, skills or role. The jackal serves as the ordinary
// target against which special ones are measured. Damage is random, so those tests check bounds
// over a run of fixed seeds.
class WeaponValues : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        hero_role = role_table[role_valkyrie];
        room(10, 5, 20, 10);
        place_hero(12, 7);
        target = put_monster(mk_jackal, 13, 7);
    }
    // Only the enchantment is fixed here; a test that depends on blessing, erosion or weight sets
    // it on the returned object.
    object *weapon(int kind, int enchantment) {
        object *o = carry(kind);
        o->enchantment = static_cast<int8_t>(enchantment);
        return o;
    }
    void strength_and_dexterity(int str, int dex) {
        hero.attributes.attr_current[attr_str] = static_cast<int8_t>(str);
        // The maximum is raised so that high test values such as 118 do not exceed it.
        hero.attributes.attr_max[attr_str] = 125;
        hero.attributes.attr_current[attr_dex] = static_cast<int8_t>(dex);
    }
    monster *target = nullptr;
};

TEST_F(WeaponValues, TheHitValueAddsTheEnchantmentToTheKindsBonus) {
    // The dagger's own bonus is 2, so 2 + (-3) = -1; a negative total is returned as it is.
    EXPECT_EQ(weapon_hit_value(weapon(kind_dagger, -3), target), -1);
    // Blessed against undead; a spear against a dragon-class monster.
    object *blessed = weapon(kind_long_sword, 0);
    blessed->blessed = true;
    monster *zombie = put_monster(mk_kobold_zombie, 14, 7);
    // Comparing the same weapon against the jackal cancels its kind's bonus and leaves only the 2
    // gained from the special target.
    EXPECT_EQ(weapon_hit_value(blessed, zombie), weapon_hit_value(blessed, target) + 2);
    object *spear = weapon(kind_spear, 0);
    monster *dragon = put_monster(mk_baby_red_dragon, 14, 8);
    EXPECT_EQ(weapon_hit_value(spear, dragon), weapon_hit_value(spear, target) + 2);
}

TEST_F(WeaponValues, DamageNeverGoesBelowZeroAndErosionLeavesAtLeastOne) {
    // The two floors differ: an enchantment of -10 outweighs every roll and the result stops at 0,
    // while erosion alone still leaves 1.
    object *bad = weapon(kind_dagger, -10);
    object *eroded = weapon(kind_dagger, 0);
    eroded->erosion = 3;
    for (int seed = 1; seed <= 50; ++seed) {
        seed_random(static_cast<uint32_t>(seed));
        EXPECT_EQ(weapon_damage_roll(bad, target), 0);
        EXPECT_GE(weapon_damage_roll(eroded, target), 1);
    }
}

TEST_F(WeaponValues, AHeavyIronBallNeverDoesMoreThan25) {
    object *ball = carry(kind_heavy_iron_ball);
    // This comes to 480 + 6400 = 6880, heavy enough for the damage to reach the cap. Tracking the
    // highest roll matters, since the upper bound alone would also pass if the ball did far less.
    ball->weight = 480 + 160 * 40;
    int most = 0;
    for (int seed = 1; seed <= 200; ++seed) {
        seed_random(static_cast<uint32_t>(seed));
        int d = weapon_damage_roll(ball, target);
        EXPECT_LE(d, 25);
        if (d > most) most = d;
    }
    EXPECT_EQ(most, 25) << "the extra die reaches the cap";
}

TEST_F(WeaponValues, AttributeHitBonusByStrengthAndDexterity) {
    hero.experience_level = 5;
    // Each group varies one attribute and holds the other at 10, which adds nothing at this level.
    // Neighbouring values pin the steps: Strength 16 gives 0 and 17 gives 1, 68 gives 1 and 69
    // gives 2.
    struct {
        int str, dex, bonus;
    } cases[] = {
        {5, 10, -2}, {7, 10, -1}, {16, 10, 0}, {17, 10, 1}, {68, 10, 1}, {69, 10, 2}, {118, 10, 3},
        {10, 3, -3}, {10, 5, -2}, {10, 7, -1}, {10, 13, 0}, {10, 18, 4},
    };
    for (const auto &c : cases) {
        strength_and_dexterity(c.str, c.dex);
        EXPECT_EQ(attribute_hit_bonus(), c.bonus) << "Str " << c.str << " Dex " << c.dex;
    }
    // Strength 16 with Dexterity 10 gave 0 at level 5, so the 1 here comes from the level alone.
    hero.experience_level = 2;
    strength_and_dexterity(16, 10);
    EXPECT_EQ(attribute_hit_bonus(), 1) << "low levels hit a little better";
}

TEST_F(WeaponValues, StrengthDamageBonus) {
    // Pairs such as 5 and 6, or 93 and 94, sit on both sides of a step, so a limit moved by one
    // fails.
    struct {
        int str, bonus;
    } cases[] = {{5, -1}, {6, 0}, {15, 0}, {16, 1}, {17, 1}, {18, 2}, {19, 3}, {93, 3}, {94, 4}, {108, 4}, {117, 5}, {118, 6}};
    for (const auto &c : cases) {
        strength_and_dexterity(c.str, 10);
        EXPECT_EQ(strength_damage_bonus(), c.bonus) << "Str " << c.str;
    }
}

TEST_F(WeaponValues, SkillBonusesByLevel) {
    object *dagger = weapon(kind_dagger, 0);
    struct {
        int level, hit, damage;
    } weapon_cases[] = {{skill_restricted, -4, -2}, {skill_unskilled, -4, -2}, {skill_basic, 0, 0},
                        {skill_skilled, 2, 1},      {skill_expert, 3, 2}};
    for (const auto &c : weapon_cases) {
        hero.skills[skill_dagger].level = static_cast<int8_t>(c.level);
        EXPECT_EQ(weapon_hit_bonus(dagger), c.hit) << "level " << c.level;
        EXPECT_EQ(weapon_dam_bonus(dagger), c.damage) << "level " << c.level;
    }
    // Bare hands: plain and martial arts, Unskilled to Grand Master.
    const int plain_hit[] = {1, 1, 2, 2, 3, 3}, plain_damage[] = {0, 1, 1, 2, 2, 3};
    const int martial_hit[] = {2, 3, 4, 5, 6, 7}, martial_damage[] = {1, 3, 4, 6, 7, 9};
    // The tables start at Unskilled, hence level - 1. A null weapon means bare hands, and both
    // roles use the same skill entry; the role alone selects the martial arts numbers. At Grand
    // Master the Valkyrie gets 3 to hit and 3 damage, the Samurai 7 and 9.
    for (int level = skill_unskilled; level <= skill_grand_master; ++level) {
        hero.skills[skill_bare_hands].level = static_cast<int8_t>(level);
        hero_role = role_table[role_valkyrie];
        EXPECT_EQ(weapon_hit_bonus(nullptr), plain_hit[level - 1]) << "level " << level;
        EXPECT_EQ(weapon_dam_bonus(nullptr), plain_damage[level - 1]) << "level " << level;
        hero_role = role_table[role_samurai];
        EXPECT_EQ(weapon_hit_bonus(nullptr), martial_hit[level - 1]) << "level " << level;
        EXPECT_EQ(weapon_dam_bonus(nullptr), martial_damage[level - 1]) << "level " << level;
    }
    // What is no weapon has no skill.
    object *potion = carry(kind_potion_water);
    // Zero here means no skill applies, unlike a restricted weapon skill, which costs 4 to hit and
    // 2 damage.
    EXPECT_EQ(weapon_hit_bonus(potion), 0);
    EXPECT_EQ(weapon_dam_bonus(potion), 0);
}

}  // namespace
