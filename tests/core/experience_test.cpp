// Experience levels: thresholds, the points of a kill, level gain and
// level drain with their hit points, energy and messages.

#include <gtest/gtest.h>

#include "core/experience.h"
#include "core/hero.h"
#include "tests/core/character_fixture.h"

namespace {

using character_test::HeroCharacter;
using character_test::shown;

// Checks the experience functions first on plain values and then on the global hero. The
// thresholds are the scale for the rest: gaining, draining and random points are all measured
// against experience_for_level. A kill is scored from a kill_traits record alone, without a hero,
// while the level tests start from a human Knight of level 5 with 200 points, which lies between
// the thresholds 160 and 320. Hit points and energy come from dice, so those checks use bounds,
// and exact values appear only where a limit or a fixed amount decides.
TEST(Experience, Thresholds) {
    struct threshold_case {
        int level;
        int32_t points;
    };
    // The points double from 20 up to level 9 (10 * 2^9 = 5120), double again from 10000 at level
    // 10 up to level 19 (10000 * 2^9 = 5120000), and from level 20 grow by 10000000 a level, so
    // level 30 is 11 * 10000000.
    const threshold_case cases[] = {
        {1, 20}, {2, 40}, {9, 5120}, {10, 10000}, {19, 5120000}, {20, 10000000}, {29, 100000000}, {30, 110000000},
    };
    for (const threshold_case &c : cases) EXPECT_EQ(experience_for_level(c.level), c.points) << c.level;
}

kill_traits plain_kill() {
    // The braces zero the remaining attack slots, which add nothing to the score. The record as a
    // whole is worth 1 point, so each case below shows its own addition on top of that 1.
    kill_traits t{};
    t.level = 0;
    t.armour_class = 10;
    t.speed = 12;
    t.monster_class = mclass_ant;
    t.attacks[0] = {attack_claw, damage_physical, 1, 3};
    return t;
}

TEST(Experience, PointsOfAKill) {
    EXPECT_EQ(kill_experience_points(plain_kill()), 1) << "level 0, AC 10, speed 12, one 1d3 claw";

    struct kill_case {
        const char *what;
        void (*change)(kill_traits &);
        int32_t points;
    };
    // Level adds its square: 1 + 9 = 10 at level 3. An armour class of 2 adds 7 - 2 = 5, and -2
    // adds 9 * 2 = 18. Level 9 gives 1 + 81 and a further 50, which is 132. Cases set at level 2
    // have an extra that is multiplied by the level and would vanish at level 0: fire adds 2 * 2
    // to the 5, and nasty adds 7 * 2.
    const kill_case cases[] = {
        {"level 3", [](kill_traits &t) { t.level = 3; }, 10},
        {"AC 2", [](kill_traits &t) { t.armour_class = 2; }, 6},
        {"AC -2, doubled", [](kill_traits &t) { t.armour_class = -2; }, 19},
        {"speed 15", [](kill_traits &t) { t.speed = 15; }, 4},
        {"speed 20", [](kill_traits &t) { t.speed = 20; }, 6},
        {"a weapon attack", [](kill_traits &t) { t.attacks[1] = {attack_weapon, damage_physical, 1, 6}; }, 6},
        {"a spell", [](kill_traits &t) { t.attacks[1] = {attack_magic, damage_mage_spell, 0, 0}; }, 11},
        {"a bite is no extra", [](kill_traits &t) { t.attacks[1] = {attack_bite, damage_physical, 1, 4}; }, 1},
        {"a touch", [](kill_traits &t) { t.attacks[1] = {attack_touch, damage_physical, 1, 4}; }, 4},
        {"fire at level 2", [](kill_traits &t) {
             t.level = 2;
             t.attacks[0].damage = damage_fire;
         }, 9},
        {"level drain", [](kill_traits &t) { t.attacks[0].damage = damage_drain_life; }, 51},
        {"stoning", [](kill_traits &t) { t.attacks[0].damage = damage_stone; }, 51},
        {"stun at level 2", [](kill_traits &t) {
             t.level = 2;
             t.attacks[0].damage = damage_stun;
         }, 7},
        {"big dice at level 2", [](kill_traits &t) {
             t.level = 2;
             t.attacks[0] = {attack_claw, damage_physical, 4, 6};
         }, 7},
        {"a drowning eel", [](kill_traits &t) {
             // The tentacle is worth 3 whatever the hero breathes, and drowning adds 1000: 1 + 3 +
             // 1000. A hero who breathes water leaves only the 4 of the next case.
             t.monster_class = mclass_sea;
             t.attacks[0] = {attack_tentacle, damage_wrap, 0, 0};
         }, 1004},
        {"an eel against a hero who breathes", [](kill_traits &t) {
             t.monster_class = mclass_sea;
             t.attacks[0] = {attack_tentacle, damage_wrap, 0, 0};
             t.hero_breathes_water = true;
         }, 4},
        {"nasty at level 2", [](kill_traits &t) {
             t.level = 2;
             t.nasty = true;
         }, 19},
        {"level 9", [](kill_traits &t) { t.level = 9; }, 132},
    };
    for (const kill_case &c : cases) {
        // A fresh record for each case keeps the changes from adding up.
        kill_traits t = plain_kill();
        c.change(t);
        EXPECT_EQ(kill_experience_points(t), c.points) << c.what;
    }
}

class ExperienceTest : public HeroCharacter {
protected:
    void SetUp() override {
        HeroCharacter::SetUp();
        become(role_knight, race_human);
        gflags.initial_alignment = alignment_lawful;
        hero.experience_level = 5;
        hero.experience = 200;
        hero.hp = hero.hp_max = 50;
        hero.energy = hero.energy_max = 20;
    }
};

TEST_F(ExperienceTest, GainingALevel) {
    raise_level(false);
    EXPECT_EQ(hero.experience_level, 6);
    EXPECT_EQ(hero.highest_level, 6);
    // The 200 points are raised to the threshold of level 5, 10 * 2^5 = 320, so the new level is
    // backed by enough points.
    EXPECT_EQ(hero.experience, 320) << "not incremental: the threshold of the old level";
    EXPECT_EQ(shown()[0], "You feel more experienced.");
    EXPECT_EQ(shown()[1], "Welcome to experience level 6.");
    EXPECT_GT(hero.hp_max, 50);
    EXPECT_EQ(hero.hp, hero.hp_max);

    hero.experience = 5000;
    raise_level(true);
    EXPECT_EQ(hero.experience_level, 7);
    // Of the 5000 points 1279 remain, one short of the 1280 that level 7 needs, so one call cannot
    // pay for two levels.
    EXPECT_EQ(hero.experience, experience_for_level(7) - 1) << "cut below the next threshold";
    EXPECT_EQ(shown()[2], "Welcome to experience level 7.");
    EXPECT_EQ(last_line(), "You feel quick!") << "the Knight's level-7 speed";
}

TEST_F(ExperienceTest, AtLevel30OnlyHitPointsAndEnergyGrow) {
    hero.experience_level = hero.highest_level = 30;
    hero.experience = 123456789;
    raise_level(true);
    EXPECT_EQ(hero.experience_level, 30);
    EXPECT_EQ(hero.experience, 123456789);
    EXPECT_GT(hero.hp_max, 50);
    // The energy gain may be zero, unlike the hit points, so equality is allowed here.
    EXPECT_GE(hero.energy_max, 20);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ExperienceTest, EnoughPointsGainALevel) {
    // One point below the threshold, 319, must not raise the level, and 320 exactly must.
    hero.experience = experience_for_level(5) - 1;
    maybe_gain_level();
    EXPECT_EQ(hero.experience_level, 5);
    hero.experience = experience_for_level(5);
    maybe_gain_level();
    EXPECT_EQ(hero.experience_level, 6);
}

TEST_F(ExperienceTest, AKnightDrainedFromLevel5) {
    drain_level("drained");
    EXPECT_EQ(hero.experience_level, 4);
    EXPECT_EQ(shown()[0], "Fare thee well level 5.");
    // The points drop from 200 to 159, just below the 160 of level 4. Otherwise the lost level
    // could be regained at once.
    EXPECT_EQ(hero.experience, experience_for_level(4) - 1);
    EXPECT_LT(hero.hp_max, 50);
    EXPECT_LE(hero.hp, hero.hp_max);
    EXPECT_LE(hero.energy, hero.energy_max);
}

TEST_F(ExperienceTest, DrainKeepsOneHitPointAndNoNegativeEnergy) {
    hero.hp = 3;
    hero.energy = hero.energy_max = 0;
    drain_level("drained");
    EXPECT_EQ(hero.hp, 1);
    EXPECT_EQ(hero.energy, 0);
    EXPECT_EQ(hero.energy_max, 0);
    // With the maximum already at 1 there is nothing to take, and the second drain has to stop
    // there.
    hero.hp = hero.hp_max = 1;
    drain_level("drained");
    EXPECT_EQ(hero.hp_max, 1);
}

TEST_F(ExperienceTest, TheDebugCommandNeverKillsAtLevel1) {
    hero.experience_level = 1;
    hero.experience = 15;
    // The cause decides the outcome at level 1: with this one the hero keeps the level and lives,
    // and only the points fall to 0.
    drain_level("#levelchange");
    EXPECT_EQ(hero.experience_level, 1);
    EXPECT_EQ(hero.experience, 0);
    EXPECT_GE(hero.hp, 1);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ExperienceTest, TheFirstLevelsHitPointsAndEnergy) {
    // Level 0 stands for a hero being created. The amount is then fixed, and the call also sets
    // the alignment from the initial one and overwrites the record of 99 with 10.
    hero.experience_level = 0;
    hero.alignment_record = 99;
    EXPECT_EQ(new_level_hp(), 16) << "Knight 14 + human 2, no dice";
    EXPECT_EQ(hero.alignment_type, 1);
    EXPECT_EQ(hero.alignment_record, 10);

    hero.experience_level = 3;
    // The dice give 2 to 10, and the -2 could bring that down to 0, so the lower bound of 1 checks
    // that a level is never worth nothing.
    hero.attributes.attr_current[attr_con] = 3;
    for (int i = 0; i < 20; ++i) {
        int hp = new_level_hp();
        EXPECT_GE(hp, 1) << "at least 1";
        EXPECT_LE(hp, 8 + 2 - 2);  // Knight d8 + human d2, -2 for Con 3
    }
    hero.attributes.attr_current[attr_con] = 18;
    for (int i = 0; i < 20; ++i) {
        int hp = new_level_hp();
        EXPECT_GE(hp, 2 + 3);
        EXPECT_LE(hp, 8 + 2 + 3);  // +3 for Con 18
    }
}

TEST_F(ExperienceTest, PointsAndTheBeginnerFlag) {
    gflags.novice = true;
    hero.score_experience = 0;
    // The score takes four times the experience plus the second number: 4 * 400 + 100 = 1700. The
    // next call adds 4 * 75 = 300 and reaches exactly 2000, where the flag goes out.
    add_experience(400, 100);
    EXPECT_EQ(hero.experience, 600);
    EXPECT_EQ(hero.score_experience, 1700);
    EXPECT_TRUE(gflags.novice);
    EXPECT_TRUE(gflags.status_redraw);
    add_experience(75, 0);
    EXPECT_FALSE(gflags.novice) << "2000 score points for a Knight";

    become(role_wizard, race_human);
    gflags.novice = true;
    hero.score_experience = 0;
    // 4 * 250 is exactly the Wizard's 1000.
    add_experience(250, 0);
    EXPECT_FALSE(gflags.novice) << "1000 for a Wizard";
}

TEST_F(ExperienceTest, RandomPointsStayInTheLevelsBand) {
    for (int level : {1, 5, 14, 29}) {
        hero.experience_level = level;
        // The band runs from the threshold of the level below up to, but not including, the hero's
        // own: 160 to 319 at level 5. Level 1 has none below it and starts at 0.
        int32_t low = level == 1 ? 0 : experience_for_level(level - 1);
        for (int i = 0; i < 50; ++i) {
            int32_t points = random_level_experience(false);
            EXPECT_GE(points, low);
            EXPECT_LT(points, experience_for_level(level));
        }
    }
    hero.experience_level = 30;
    // These points are already beyond the 110000000 of level 30, and the draw with true must not
    // fall below what the hero has.
    hero.experience = 200000000;
    for (int i = 0; i < 20; ++i) EXPECT_GE(random_level_experience(true), 200000000);
}

}  // namespace
