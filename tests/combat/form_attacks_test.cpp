// The polymorphed hero's attack slots: the sequence and where it stops, the
// weapon a clawed form swings, engulfing, exploding and a few damage types.

#include <gtest/gtest.h>

#include <cstring>

#include "combat/combat.h"
#include "core/roles.h"
#include "magic/magic.h"
#include "objects/inventory.h"
#include "storage/game_end.h"
#include "tests/combat/fight_fixture.h"

namespace {

// Puts the hero into a monster form and checks what its attacks do, reading the result from the
// printed lines, the target's hit points and the hero's own state. A test calls become and foe
// before step, since the step needs a form to strike with and a target on the next square. Two
// tests leave the sequence out and hand an attack_spec straight to hero_form_damage, so that a
// single damage type acts alone. Several pick their form through kind_with_attacks, whose -1 has
// to be caught before become uses it as a kind.
class FormAttacks : public FightLevel {
protected:
    void SetUp() override {
        FightLevel::SetUp();
        // Even skills, high luck and a high level keep misses out of the way; a single missed claw
        // would break the exact line counts below.
        for (hero_skill &s : hero.skills) s = {skill_basic, skill_expert, 0};
        hero.luck = 10;
        hero.experience_level = 20;
    }
    void TearDown() override {
        // Worn slots are cleared before the base fixture takes the level down, because a test can
        // end with a sword still wielded.
        reset_worn_slots();
        FightLevel::TearDown();
    }
    // Writes the form's fields directly instead of going through a polymorph. The 200 hit points
    // and 500 turns keep the form from running out in the middle of a test.
    void become(int kind) {
        hero.polyform_kind = kind;
        hero_monster.kind = kind_of(kind);
        hero.polyform_hp = hero.polyform_hp_max = 200;
        hero.polymorph_turns = 500;
    }
    // The foe stands at 13,7, just east of the hero at 12,7, which is why step(1, 0) becomes an
    // attack on it.
    monster *foe(int kind, int hp = 10) {
        monster *m = put_monster(kind, 13, 7);
        m->hit_points = m->max_hit_points = hp;
        return m;
    }
    // A kind whose attacks start with the listed types.
    static int kind_with_attacks(std::initializer_list<int> types, bool hands) {
        for (int k = 0; k < monster_kind_count; ++k) {
            const monster_kind *row = kind_of(k);
            // A form that must hold a weapon needs hands and at least small size; callers that
            // pass false accept forms without them.
            if (hands && (kind_has1(row, mf1::no_hands) || row->size < size_small)) continue;
            if (kind_has2(row, mf2::demon) || row->mclass == mclass_lich) continue;
            int i = 0;
            bool match = true;
            // Only the leading slots are compared, so a match may have further attacks after them.
            // The list must not be longer than a kind's attack row.
            for (int t : types) match = match && row->attacks[i++].type == t;
            if (match && row->attacks[0].damage == damage_physical) return k;
        }
        return -1;
    }
    int lines_starting(const char *prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the start of the line, so this counts prefixes,
        // not mentions further along.
        for (const std::string &l : movement_lines()) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(FormAttacks, EverySlotStrikesInTurnAndAKillEndsTheSequence) {
    int k = kind_with_attacks({attack_claw, attack_claw, attack_bite}, false);
    ASSERT_GE(k, 0);
    become(k);
    monster *m = foe(mk_jackal, 1000);
    step(1, 0);
    EXPECT_EQ(lines_starting("You hit the jackal."), 2) << all_lines();
    EXPECT_EQ(lines_starting("You bite the jackal."), 1) << all_lines();
    EXPECT_LT(m->hit_points, 1000);

    // Without this the two claw lines of the first fight would be counted again.
    movement_lines().clear();
    monster *weak = put_monster(mk_jackal, 13, 8);
    // With one hit point the jackal falls to the first claw, leaving the second claw and the bite
    // without a target.
    weak->hit_points = weak->max_hit_points = 1;
    step(1, 1);
    EXPECT_EQ(lines_starting("You hit the jackal."), 1) << "the first claw kills: " << all_lines();
    EXPECT_EQ(lines_starting("You bite"), 0);
    EXPECT_TRUE(said("You kill the jackal!")) << all_lines();
}

TEST_F(FormAttacks, AHelplessHeroStopsAttacking) {
    int k = kind_with_attacks({attack_claw, attack_claw, attack_bite}, false);
    ASSERT_GE(k, 0);
    int frozen_runs = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SetUp();
        become(k);
        monster *eye = foe(mk_floating_eye, 1000);
        (void)eye;
        // Seeding comes after the level and the eye are in place, so the rolls of the attack start
        // from the seed itself.
        seed_random(seed);
        step(1, 0);
        if (multi_turns < 0) {
            // No blow follows the stare that froze the hero.
            bool frozen = false;
            // The lines are read in printed order, and the flag is raised after the check, so
            // blows before the stare are allowed and blows after it fail.
            for (const std::string &l : movement_lines()) {
                bool blow = l.rfind("You hit", 0) == 0 || l.rfind("You bite", 0) == 0 || l.rfind("You miss", 0) == 0;
                EXPECT_FALSE(frozen && blow) << all_lines();
                frozen = frozen || l == "You are frozen by the floating eye's gaze!";
            }
            EXPECT_TRUE(frozen) << all_lines();
            ++frozen_runs;
        }
        TearDown();
    }
    // Seeds that do not freeze the hero check nothing, so more than 5 of the 20 must do so for the
    // test to mean anything.
    EXPECT_GT(frozen_runs, 5);
    // The loop has already torn the level down, and the test framework calls TearDown once more
    // after the body; this gives that call a level to work on.
    SetUp();
}

TEST_F(FormAttacks, AnExplodingFormEndsWithItsBlast) {
    become(mk_yellow_light);
    monster *m = foe(mk_jackal, 1000);
    step(1, 0);
    EXPECT_TRUE(said("You explode!")) << all_lines();
    EXPECT_TRUE(said("The jackal is blinded by your flash of light!")) << all_lines();
    EXPECT_FALSE(m->can_see);
    EXPECT_FALSE(hero_polymorphed()) << "the blast ends the form";
}

TEST_F(FormAttacks, EngulfingFailsSilentlyOnAFullStomach) {
    become(mk_fog_cloud);
    monster *m = foe(mk_jackal, 1000);
    // At 1500 the stomach refuses the engulfing; the 900 set further down lets it through.
    hero.nutrition = 1500;
    step(1, 0);
    EXPECT_FALSE(said("You engulf the jackal!")) << all_lines();
    EXPECT_EQ(m->hit_points, 1000);

    hero.nutrition = 900;
    int engulfed = 0;
    // One attempt may miss, so ten seeds are tried and a single success is enough.
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        movement_lines().clear();
        seed_random(seed);
        step(1, 0);
        engulfed += said("You engulf the jackal!");
    }
    EXPECT_GT(engulfed, 0);
    EXPECT_TRUE(said("The jackal is laden with your moisture.") || engulfed > 0);
}

TEST_F(FormAttacks, AClawInTheFirstSlotSwingsTheWieldedWeapon) {
    int k = kind_with_attacks({attack_claw}, true);
    ASSERT_GE(k, 0);
    become(k);
    object *sword = carry(kind_long_sword);
    Setworn(sword, worn_bit_weapon);
    foe(mk_jackal, 1000);
    // The conduct counter tells a weapon hit from a bare claw. It is compared with its earlier
    // value, not with zero.
    int hits_before = hero.conduct[conduct_weapon_hits];
    step(1, 0);
    EXPECT_GT(hero.conduct[conduct_weapon_hits], hits_before) << all_lines();
}

TEST_F(FormAttacks, DamageTypesActOnTheDefender) {
    int k = kind_with_attacks({attack_claw}, false);
    ASSERT_GE(k, 0);
    become(k);
    monster *m = foe(mk_jackal, 1000);
    // The last two numbers are dice and faces, so this is one six-sided die of cold.
    attack_spec frost = {attack_touch, damage_cold, 1, 6};
    int result = hero_form_damage(m, &frost);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(said("The jackal is covered in frost!")) << all_lines();

    attack_spec sleep = {attack_bite, damage_sleep, 1, 1};
    hero_form_damage(m, &sleep);
    EXPECT_FALSE(m->can_move) << all_lines();
    EXPECT_TRUE(said("The jackal is put to sleep by you!"));

    attack_spec gold = {attack_claw, damage_steal_gold, 1, 1};
    m->gold = 40;
    // Starting from an empty purse, a final 40 shows that the whole sum changed hands.
    hero.gold = 0;
    EXPECT_EQ(hero_form_damage(m, &gold), 1);
    EXPECT_EQ(hero.gold, 40);
    EXPECT_TRUE(said("Your purse feels heavier."));
}

TEST_F(FormAttacks, EachDamageTypeDealsWhatItsRowSays) {
    int k = kind_with_attacks({attack_claw}, false);
    ASSERT_GE(k, 0);
    become(k);
    struct row {
        int damage;
        int lost;
    };
    const row rows[] = {
        {damage_physical, 4},     {damage_stun, 4},        {damage_acid, 4},
        {damage_disenchant, 4},   {damage_lycanthropy, 4}, {damage_corrode, 0},
        {damage_magic_missile, 0}, {damage_digest, 0},     {damage_hallucinate, 0},
        {damage_steal_amulet, 0}, {damage_mage_spell, 0},  {254, 0},
    };
    monster *m = foe(mk_jackal);
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "damage type " << r.damage);
        // Hit points and stun are restored for each row; otherwise losses would add up and the
        // stun row would colour the rows after it.
        m->hit_points = 1000;
        m->stunned = false;
        // Four dice of one face give exactly 4, so a row's loss is either the full 4 or the 0 of a
        // type that deals no direct damage here.
        attack_spec blow = {attack_touch, static_cast<uint8_t>(r.damage), 4, 1};
        EXPECT_EQ(hero_form_damage(m, &blow), 1);
        EXPECT_EQ(1000 - m->hit_points, r.lost);
        EXPECT_EQ(m->stunned, r.damage == damage_stun);
    }
}

}  // namespace
