// A struck monster's answer: acid, a petrifying skin, a floating eye's
// stare, the magic missiles of the Oracle, the cold of a mould; and the
// flash of light that blinds a monster.

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/roles.h"
#include "magic/magic.h"
#include "storage/game_end.h"
#include "tests/core/movement_fixture.h"

namespace {

// The fixture stands a human Valkyrie at (12, 7) in a lit room, and foe() puts the monster on the
// next square east. Most tests then call defender_passive_response directly with the monster,
// whether the blow hit, whether the monster lives, and the kind of attack. No real fight is run:
// the effect is read from the return value, the hero's state and the recorded message lines.
class PassiveResponse : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        hero_role = role_table[role_valkyrie];
        hero_race = race_table[race_human];
        // A death is declined at the debug mode's question, so a test sees it and goes on.
        gflags.debug_mode = true;
        active_port.query_answer_key = [](const char *, const char *, int) { return static_cast<int>('n'); };
        reset_death_reasons();
        lit_room(10, 5, 20, 10);
        place_hero(12, 7);
    }
    monster *foe(int kind) { return put_monster(kind, 13, 7); }
    // Counts over all lines recorded since the last clear, so a test in several phases must clear
    // them or know that the earlier phase added none.
    int splashes() const { return times_said("You are splashed by the acid blob's acid!"); }
};

TEST_F(PassiveResponse, AcidSplashesOnlyOnAHitButAbusesStrengthOnEveryAttack) {
    monster *blob = foe(mk_acid_blob);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // A fixed seed for each round makes the same forty rolls come up on every run.
        seed_random(seed);
        EXPECT_EQ(defender_passive_response(blob, 0, 1, attack_weapon), 1);
    }
    EXPECT_EQ(splashes(), 0) << all_lines();
    EXPECT_LT(static_cast<int>(hero.attributes.attr_exercise[attr_str]), -5) << "a miss still abuses strength";
    EXPECT_EQ(hero.hp, 30);

    // Back to zero, so that the drop checked after the hits owes nothing to the misses above.
    hero.attributes.attr_exercise[attr_str] = 0;
    // Enough hit points that the acid of forty hits can add up without the hero dying on the way.
    hero.hp = hero.hp_max = 1000;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        EXPECT_EQ(defender_passive_response(blob, 1, 1, attack_weapon), 1);
    }
    // The misses added no splash line, so without a clear this counts the forty hits alone. Twenty
    // are expected, and the limits of 8 and 32 leave wide room for chance.
    EXPECT_GT(splashes(), 8) << "about one hit in two splashes";
    EXPECT_LT(splashes(), 32);
    EXPECT_LT(hero.hp, 1000);
    EXPECT_LT(static_cast<int>(hero.attributes.attr_exercise[attr_str]), -5);

    // Acid resistance: still splashed, no harm.
    movement_lines().clear();
    hero.hp = 1000;
    hero.properties[prop_acid_resistance].intrinsic = from_outside;
    for (uint32_t seed = 1; seed <= 20; ++seed) defender_passive_response(blob, 1, 1, attack_weapon);
    EXPECT_GT(splashes(), 0);
    EXPECT_EQ(hero.hp, 1000);
}

TEST_F(PassiveResponse, TheMagicMissilesComeOnAMissToo) {
    monster *oracle = foe(mk_oracle);
    struct {
        bool resistant;
        const char *line;
    } cases[] = {
        {true, "A hail of magic missiles narrowly misses you!"},
        {false, "You are hit by magic missiles appearing from thin air!"},
    };
    for (const auto &c : cases) {
        movement_lines().clear();
        hero.hp = hero.hp_max = 1000;
        // Written on both passes, set or zero, so the second case does not inherit the cloak's
        // resistance from the first.
        hero.properties[prop_magic_resistance].extrinsic = c.resistant ? worn_bit_cloak : 0;
        // The second argument is 0, a miss, and still both the line and the damage are expected.
        EXPECT_EQ(defender_passive_response(oracle, 0, 1, attack_weapon), 1);
        EXPECT_TRUE(said(c.line)) << all_lines();
        if (c.resistant) EXPECT_EQ(hero.hp, 1000);
        else EXPECT_LT(hero.hp, 1000);
    }
}

TEST_F(PassiveResponse, TouchingACockatriceWithoutProtectionPetrifies) {
    struct {
        int attack;
        bool gloves, boots;
        bool petrified;
    } cases[] = {
        {attack_weapon, false, false, true},   // bare hands
        {attack_weapon, true, false, false},   // gloved
        {attack_kick, true, false, true},
        {attack_kick, false, true, false},
        {attack_bite, true, true, true},        // nothing shields a bite
        {attack_breath, false, false, false},   // no contact
    };
    for (const auto &c : cases) {
        // Every case gets a fresh level and hero, so that neither the garments nor a petrification
        // reaches the next one.
        SetUp();
        monster *cockatrice = foe(mk_cockatrice);
        if (c.gloves) worn_gloves = carry(kind_leather_gloves);
        if (c.boots) worn_boots = carry(kind_low_boots);
        int result = defender_passive_response(cockatrice, 1, 1, c.attack);
        EXPECT_EQ(said("You turn to stone..."), c.petrified) << "attack " << c.attack << all_lines();
        // Petrification is reported as 2 although the hero lives on through the declined death. In
        // the other cases the result is 1, the same as for a miss.
        EXPECT_EQ(result, c.petrified ? 2 : 1);
        // A miss never touches the skin.
        movement_lines().clear();
        EXPECT_EQ(defender_passive_response(cockatrice, 0, 1, c.attack), 1);
        EXPECT_FALSE(said("You turn to stone..."));
        // The worn slots are globals, so they are emptied before the level goes; a stale pointer
        // would otherwise count as protection in the next case.
        worn_gloves = worn_boots = nullptr;
        TearDown();
    }
    // The loop ended with a TearDown, and gtest calls one more after the body. This gives that
    // last call a level to take down.
    SetUp();
}

TEST_F(PassiveResponse, AFloatingEyeFreezesTheHeroWhoSeesIt) {
    monster *eye = foe(mk_floating_eye);
    int frozen = 0, long_stares = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        // A stare shows as a negative multi_turns. Clearing it each round keeps one freeze from
        // being counted again under the next seed.
        multi_turns = 0;
        seed_random(seed);
        defender_passive_response(eye, 1, 1, attack_weapon);
        if (multi_turns < 0) {
            ++frozen;
            EXPECT_TRUE(said("You are frozen by the floating eye's gaze!")) << all_lines();
            // The comparison adds 1 or 0. A count of -127 is the long stare, which must not occur
            // under any of the seeds.
            long_stares += multi_turns == -127;
        }
    }
    // Two in three of thirty rounds is about twenty, so more than ten leaves room for chance.
    EXPECT_GT(frozen, 10) << "two times in three";
    EXPECT_EQ(long_stares, 0) << "Wisdom 14 never gets the long stare";

    struct {
        uint32_t extrinsic;
        int property;
        const char *line;
    } guards[] = {
        {worn_bit_shield, prop_reflection, "The floating eye's gaze is reflected by your shield."},
        {worn_bit_left_ring, prop_free_action, "You momentarily stiffen under the floating eye's gaze!"},
    };
    // With a guard in place no seed may freeze the hero. The line is looked for only after all ten
    // rounds, because the gaze itself does not come every time.
    for (const auto &g : guards) {
        hero.properties[g.property].extrinsic = g.extrinsic;
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            multi_turns = 0;
            seed_random(seed);
            defender_passive_response(eye, 1, 1, attack_weapon);
            EXPECT_EQ(multi_turns, 0);
        }
        EXPECT_TRUE(said(g.line)) << all_lines();
        // Taken away again, so that the ring's free action is tested without the shield's
        // reflection.
        hero.properties[g.property].extrinsic = 0;
    }

    // A dead eye, or one the hero does not see, does nothing.
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        multi_turns = 0;
        // The third argument is 0 here: the eye did not outlive the blow.
        defender_passive_response(eye, 1, 0, attack_weapon);
        EXPECT_EQ(multi_turns, 0);
    }
}

TEST_F(PassiveResponse, ABlueJellysColdHurtsAndFeedsIt) {
    monster *jelly = foe(mk_blue_jelly);
    hero.hp = hero.hp_max = 1000;
    int chilled = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        seed_random(seed);
        defender_passive_response(jelly, 0, 1, attack_weapon);
    }
    chilled = times_said("You are suddenly very cold!");
    EXPECT_GT(chilled, 10) << "two times in three, hit or miss";
    EXPECT_LT(hero.hp, 1000);
    int jellies = 0;
    // Splitting adds new monsters to the level's list, so the living jellies are counted there and
    // not from the pointer the test holds.
    for (monster *m = fmon; m; m = m->next)
        if (m->kind == kind_of(mk_blue_jelly) && m->hit_points > 0) ++jellies;
    // It grows on the cold it gives, and past eight times its level plus one it splits.
    EXPECT_TRUE(jelly->max_hit_points > 10 || jellies > 1) << jelly->max_hit_points << " " << jellies;
    EXPECT_GT(jellies, 1) << "thirty chills feed it past the size at which it divides";

    movement_lines().clear();
    hero.properties[prop_cold_resistance].intrinsic = from_outside;
    // The first thirty rounds have already cost hit points, so the present value is the one that
    // must hold.
    int hp = hero.hp;
    for (uint32_t seed = 1; seed <= 10; ++seed) defender_passive_response(jelly, 0, 1, attack_weapon);
    EXPECT_EQ(hero.hp, hp);
    EXPECT_TRUE(said("You feel a mild chill.")) << all_lines();
    // The jellies it split into are freed with the ones the test put down.
    for (monster *m = fmon; m; m = m->next)
        if (std::find(monsters.begin(), monsters.end(), m) == monsters.end()) monsters.push_back(m);
}

// The result is a mask of the worn slots that shield the attacking part. A hug gives two bits at
// once, cloak and gloves. Zero means that no garment helps, which is why a bite petrifies in the
// cockatrice test even with gloves and boots on, while a gaze has the separate value -1.
TEST_F(PassiveResponse, AttackProtectionTable) {
    EXPECT_EQ(attack_protection(attack_claw), static_cast<int32_t>(worn_bit_gloves));
    EXPECT_EQ(attack_protection(attack_weapon), static_cast<int32_t>(worn_bit_gloves));
    EXPECT_EQ(attack_protection(attack_kick), static_cast<int32_t>(worn_bit_boots));
    EXPECT_EQ(attack_protection(attack_butt), static_cast<int32_t>(worn_bit_helmet));
    EXPECT_EQ(attack_protection(attack_hug), static_cast<int32_t>(worn_bit_cloak | worn_bit_gloves));
    EXPECT_EQ(attack_protection(attack_gaze), -1);
    EXPECT_EQ(attack_protection(attack_bite), 0);
    EXPECT_EQ(attack_protection(attack_engulf), 0);
}

TEST_F(PassiveResponse, AFlashBlindsScaresAndWakes) {
    object *camera = carry(kind_expensive_camera);
    monster *jackal = foe(mk_jackal);
    jackal->asleep = true;
    EXPECT_EQ(flash_blinds_monster(jackal, camera), 1);
    EXPECT_TRUE(said("The flash awakens the jackal.")) << all_lines();
    EXPECT_TRUE(said("The jackal is blinded by the flash!"));
    EXPECT_FALSE(jackal->asleep);
    EXPECT_FALSE(jackal->can_see);
    // Blind with a timer of 0 means that no end is set, so can_see and blind_timer have to be read
    // together.
    EXPECT_EQ(jackal->blind_timer, 0) << "next to the source it stays blind";

    // Further away the blindness has a time.
    monster *far = put_monster(mk_jackal, 18, 7);
    flash_blinds_monster(far, camera);
    EXPECT_FALSE(far->can_see);
    EXPECT_GE(far->blind_timer, 1);
    // The jackal is six columns from the hero, a squared distance of 36. Integer division makes 50
    // / 36 equal 1, so the timer may be 1 or 2.
    EXPECT_LE(far->blind_timer, 50 / 36 + 1);

    // Lights and the blind-proof are untouched.
    monster *light = put_monster(mk_yellow_light, 14, 8);
    flash_blinds_monster(light, camera);
    EXPECT_TRUE(light->can_see);

    // A gremlin is hurt by the light.
    monster *gremlin = put_monster(mk_gremlin, 12, 8);
    // Plenty of hit points, so that the gremlin is still there to be compared after the light has
    // hurt it.
    gremlin->hit_points = 100;
    object *wand = carry(kind_wand_light);
    wand->enchantment = 3;
    flash_blinds_monster(gremlin, wand);
    EXPECT_LT(gremlin->hit_points, 100);
    EXPECT_TRUE(said("The gremlin cries out in pain!")) << all_lines();
}

}  // namespace
