// What artifacts do: the properties they give, the blast of the wrong
// hands, the special attack and the signature hits; and the resistances
// monsters draw from what they wield, wear and carry.

#include <gtest/gtest.h>

#include "artifact_fixture.h"
#include "combat/combat.h"
#include "core/turn_cycle.h"

namespace {

// The dice a call will roll, read by replaying the generator from the same seed.
template <typename Roll>
int32_t replayed(uint32_t seed, Roll roll) {
    // Seeds, rolls and seeds again, so that the call under test draws the same numbers as the roll
    // passed in. This holds only if that roll makes the same draws in the same order as the call,
    // and if nothing else uses the generator between the two. Monsters and objects are therefore
    // best created before the replay.
    seed_random(seed);
    int32_t value = roll();
    seed_random(seed);
    return value;
}

}  // namespace

// ---------------------------------------------------------------------------
// Touching

TEST_F(ArtifactTest, TheWrongAlignmentIsBlastedByAnIntelligentArtifactButHoldsIt) {
    // Stormbringer asks for no role, so here only the alignment is wrong. That costs hit points
    // but does not loosen the grip: the result is 1 both times. Magic resistance halves the dice
    // from 4d10 to 2d10, and even the highest roll of 40 leaves the hero alive at 60.
    become(role_valkyrie, race_human, alignment_lawful);
    object *stormbringer = kept(artifact(art_stormbringer));
    for (bool resistant : {false, true}) {
        SCOPED_TRACE(resistant ? "magic resistant" : "not resistant");
        hero.properties[prop_magic_resistance].extrinsic = resistant ? worn_bit_cloak : 0;
        hero.hp = hero.hp_max = 60;
        shown_lines().clear();
        int32_t damage = replayed(11, [&] { return roll_dice(resistant ? 2 : 4, 10); });
        EXPECT_EQ(artifact_touch_test(stormbringer, &hero_monster), 1);
        EXPECT_TRUE(shown("You are blasted by Stormbringer's power!"));
        EXPECT_EQ(hero.hp, 60 - damage);
    }

    // A neutral hero other than a knight, Excalibur: blasted every time.
    become(role_valkyrie, race_human, alignment_neutral);
    object *excalibur = kept(artifact(art_excalibur));
    // Several seeds are tried because an artifact without a will blasts only now and then; this
    // one has to do it for each seed.
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        seed_random(seed);
        hero.hp = 60;
        EXPECT_EQ(artifact_touch_test(excalibur, &hero_monster), 1);
        EXPECT_LT(hero.hp, 60);
    }
    // A negative record counts as the wrong alignment even for the right one.
    become(role_knight, race_human, alignment_lawful);
    excalibur = kept(artifact(art_excalibur));
    hero.hp = 60;
    // The record is still the 10 set by become(), so the knight goes unharmed. Only the change to
    // -1 below makes the difference.
    EXPECT_EQ(artifact_touch_test(excalibur, &hero_monster), 1);
    EXPECT_EQ(hero.hp, 60);
    hero.alignment_record = -1;
    EXPECT_EQ(artifact_touch_test(excalibur, &hero_monster), 1);
    EXPECT_LT(hero.hp, 60);
}

// Mjollnir is no lawful knight's weapon, but it is not intelligent either, so one draw in four
// decides whether it strikes. The expected damage is worked out for each seed and is 0 when the
// draw spares the hero.
TEST_F(ArtifactTest, AnArtifactWithoutAWillBlastsOneTimeInFour) {
    become(role_knight, race_human, alignment_lawful);
    object *mjollnir = kept(artifact(art_mjollnir));
    int blasts = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        bool blast = replayed(seed, [] { return rand_below(4); }) == 0;
        int32_t damage = 0;
        if (blast) {
            // The 4d4 come after the one-in-four draw in the same sequence. That draw is therefore
            // repeated and thrown away, and the generator is seeded once more for the real call.
            seed_random(seed);
            rand_below(4);
            damage = roll_dice(4, 4);
            seed_random(seed);
        }
        hero.hp = 60;
        EXPECT_EQ(artifact_touch_test(mjollnir, &hero_monster), 1);
        EXPECT_EQ(hero.hp, 60 - damage) << seed;
        blasts += blast;
    }
    // Makes sure that the seeds covered both outcomes, for otherwise the loop could pass without
    // testing one of them.
    EXPECT_GT(blasts, 0);
    EXPECT_LT(blasts, 24);
}

// Either fault alone costs at most hit points; both together give the result 0, which means that
// the artifact is not held. The blast comes all the same.
TEST_F(ArtifactTest, WrongRoleAndAlignmentTogetherEvadeTheGrasp) {
    become(role_wizard, race_human, alignment_lawful);
    object *orb = kept(artifact(art_orb_of_fate));  // a neutral valkyrie's
    hero.hp = 60;
    EXPECT_EQ(artifact_touch_test(orb, &hero_monster), 0);
    EXPECT_LT(hero.hp, 60);
    EXPECT_TRUE(shown("You are blasted by the Orb of Fate's power!"));
    EXPECT_TRUE(shown("The Orb of Fate evades your grasp!"));
    // The right role and alignment hold it unharmed.
    become(role_valkyrie, race_human, alignment_neutral);
    // become() resets the artifact state, so a new orb is made for the new hero.
    orb = kept(artifact(art_orb_of_fate));
    hero.hp = 60;
    EXPECT_EQ(artifact_touch_test(orb, &hero_monster), 1);
    EXPECT_EQ(hero.hp, 60);
}

// For a monster the answer is a plain yes or no that does not hang on dice, which is why four
// seeds must agree. The hero's hit points are watched to show that a monster's touch does not hurt
// the hero.
TEST_F(ArtifactTest, MonstersAreRefusedWithoutHarm) {
    object *mjollnir = kept(artifact(art_mjollnir));
    object *sting = kept(artifact(art_sting));
    struct toucher {
        int kind;
        object *o;
        int expected;
    };
    const toucher cases[] = {
        {mk_soldier, mjollnir, 0},           // chaotic, not neutral: every time
        {mk_valkyrie, mjollnir, 1},          // the role kinds may hold anything
        {mk_wizard_of_vadova, mjollnir, 1},  // covets artifacts
        {mk_hill_orc, sting, 0},             // an orc is what Sting is aimed at
        {mk_soldier, sting, 1},              // Sting is not restricted
    };
    for (const toucher &c : cases) {
        monster *m = creature(c.kind);
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            seed_random(seed);
            hero.hp = 60;
            EXPECT_EQ(artifact_touch_test(c.o, m), c.expected) << kind_of(c.kind)->name;
            EXPECT_EQ(hero.hp, 60);
        }
    }
    // An object that is no artifact can be touched by a monster of this kind without objection.
    EXPECT_EQ(artifact_touch_test(kept(plain(kind_long_sword)), creature(mk_soldier)), 1);
}

// ---------------------------------------------------------------------------
// Properties

TEST_F(ArtifactTest, CarriedArtifactsShareWhatTheyGive) {
    object *orb = carried(artifact(art_orb_of_detection));
    object *card = carried(artifact(art_platinum_express_card));
    apply_artifact_properties(orb, true, worn_bit_artifact);
    apply_artifact_properties(card, true, worn_bit_artifact);
    // References, so the checks below read the present state after each step.
    hero_property &mr = hero.properties[prop_magic_resistance];
    hero_property &esp = hero.properties[prop_telepathy];
    EXPECT_EQ(mr.extrinsic, worn_bit_artifact);
    EXPECT_EQ(esp.extrinsic, worn_bit_artifact);

    remove_from_inventory(orb);
    kept(orb);
    // The card is still carried, so the shared bits must stay.
    apply_artifact_properties(orb, false, worn_bit_artifact);
    EXPECT_EQ(mr.extrinsic, worn_bit_artifact);
    EXPECT_EQ(esp.extrinsic, worn_bit_artifact);
    EXPECT_TRUE(has_property(prop_half_spell_damage));

    remove_from_inventory(card);
    kept(card);
    // Now nothing is left that gives them, and the bits go.
    apply_artifact_properties(card, false, worn_bit_artifact);
    EXPECT_EQ(mr.extrinsic, 0u);
    EXPECT_EQ(esp.extrinsic, 0u);
    EXPECT_FALSE(has_property(prop_half_spell_damage));
}

// What an artifact gives depends on the slot it is applied for: the longbow reflects when wielded
// but gives telepathy when carried. Each row is switched on and off again, so the bit must both
// appear and vanish.
TEST_F(ArtifactTest, WieldedAndWornArtifactsGiveTheirEffects) {
    struct power {
        int artifact;
        uint32_t slot;
        int property;
    };
    const power cases[] = {
        {art_excalibur, worn_bit_weapon, prop_searching},
        {art_frost_brand, worn_bit_weapon, prop_cold_resistance},
        {art_magicbane, worn_bit_weapon, prop_magic_resistance},
        {art_staff_of_aesculapius, worn_bit_weapon, prop_regeneration},
        {art_longbow_of_diana, worn_bit_weapon, prop_reflection},
        {art_longbow_of_diana, worn_bit_artifact, prop_telepathy},
        {art_master_key_of_thievery, worn_bit_artifact, prop_warning},
        {art_master_key_of_thievery, worn_bit_artifact, prop_teleport_control},
    };
    for (const power &c : cases) {
        SCOPED_TRACE(artifacts[c.artifact].name);
        object *o = kept(artifact(c.artifact));
        apply_artifact_properties(o, true, c.slot);
        EXPECT_EQ(hero.properties[c.property].extrinsic & c.slot, c.slot);
        apply_artifact_properties(o, false, c.slot);
        EXPECT_EQ(hero.properties[c.property].extrinsic & c.slot, 0u);
    }
    object *excalibur = kept(artifact(art_excalibur));
    apply_artifact_properties(excalibur, true, worn_bit_weapon);
    EXPECT_EQ(hero.properties[prop_drain_resistance].extrinsic, 0u);  // a life-drain defence gives none

    // Sting warns of orcs in particular; the Eyes see through walls.
    object *sting = kept(artifact(art_sting));
    apply_artifact_properties(sting, true, worn_bit_weapon);
    EXPECT_EQ(hero.properties[prop_warned_of_monster].extrinsic, worn_bit_weapon);
    EXPECT_EQ(hero.properties[prop_warning].extrinsic, 0u);
    // The bare warning property stays untouched; which monsters are meant is kept in
    // warned_of_flags and has to be cleared along with the bit.
    EXPECT_EQ(gflags.warned_of_flags, mf2::orc);
    apply_artifact_properties(sting, false, worn_bit_weapon);
    EXPECT_EQ(gflags.warned_of_flags, 0u);
    object *eyes = kept(artifact(art_eyes_of_the_overworld));
    apply_artifact_properties(eyes, true, worn_bit_eyewear);
    // The range is a number and not a property bit: 3 while the Eyes are worn, and back to the
    // fixture's -1 without them.
    EXPECT_EQ(hero.xray_range, 3);
    apply_artifact_properties(eyes, false, worn_bit_eyewear);
    EXPECT_EQ(hero.xray_range, -1);
    // Grayswandir keeps hallucinations away while wielded.
    object *grayswandir = kept(artifact(art_grayswandir));
    apply_artifact_properties(grayswandir, true, worn_bit_weapon);
    EXPECT_EQ(hero.properties[prop_hallucination_resistance].extrinsic, worn_bit_weapon);
    apply_artifact_properties(grayswandir, false, worn_bit_weapon);
    EXPECT_EQ(hero.properties[prop_hallucination_resistance].extrinsic, 0u);
}

// An invoked power sits on its own bit, apart from what the artifact gives by being carried.
// Letting go has to clear both, or the hero would go on levitating with no artifact left to switch
// it off.
TEST_F(ArtifactTest, LettingGoOfAnInvokedArtifactEndsItsPower) {
    object *heart = carried(artifact(art_heart_of_ahriman));
    apply_artifact_properties(heart, true, worn_bit_artifact);
    // Set directly rather than by invoking, which keeps messages and resting time out of this
    // test.
    hero.properties[prop_levitation].extrinsic |= worn_bit_invoked_artifact;
    remove_from_inventory(heart);
    kept(heart);
    apply_artifact_properties(heart, false, worn_bit_artifact);
    EXPECT_EQ(hero.properties[prop_levitation].extrinsic, 0u);
    EXPECT_EQ(hero.properties[prop_stealth].extrinsic, 0u);
}

// ---------------------------------------------------------------------------
// The special attack

TEST_F(ArtifactTest, ThePlainSpecialAttackAlwaysApplies) {
    object *excalibur = kept(artifact(art_excalibur));
    monster *jackal = creature(mk_jackal);
    int32_t to_hit = replayed(3, [] { return roll_die(5); });
    EXPECT_EQ(artifact_hit_bonus(excalibur, jackal), to_hit);
    int32_t extra = replayed(4, [] { return roll_die(10); });
    EXPECT_EQ(artifact_damage_bonus(excalibur, jackal, 7), extra);
    // special_attack_applied is a global that tells about the latest damage call, so it has to be
    // read before another one is made.
    EXPECT_TRUE(special_attack_applied);
    // Without a damage die the base damage comes again, at least 1.
    object *giant_slayer = kept(artifact(art_giant_slayer));
    EXPECT_EQ(artifact_damage_bonus(giant_slayer, creature(mk_hill_giant), 7), 7);
    // A base damage of 0 would double to nothing, so the bonus is raised to 1.
    EXPECT_EQ(artifact_damage_bonus(giant_slayer, creature(mk_hill_giant), 0), 1);
    EXPECT_EQ(artifact_damage_bonus(giant_slayer, jackal, 7), 0);
    EXPECT_FALSE(special_attack_applied);
    EXPECT_EQ(artifact_damage_bonus(kept(plain(kind_long_sword)), jackal, 7), 0);
    EXPECT_EQ(artifact_hit_bonus(kept(plain(kind_long_sword)), jackal), 0);
}

// The bonus for a brand is the base damage once more, 6 for 6, and falls to 0 against a resistant
// target. Resistance is looked for in the monster's kind and in what it wields, and for the hero
// in the properties.
TEST_F(ArtifactTest, ElementalAttacksStopAtResistances) {
    object *frost_brand = kept(artifact(art_frost_brand));
    monster *winter_wolf = creature(mk_winter_wolf_cub);  // resists cold
    monster *jackal = creature(mk_jackal);
    EXPECT_EQ(artifact_hit_bonus(frost_brand, winter_wolf), 0);
    EXPECT_EQ(artifact_damage_bonus(frost_brand, winter_wolf, 6), 0);
    EXPECT_FALSE(special_attack_applied);
    EXPECT_EQ(artifact_damage_bonus(frost_brand, jackal, 6), 6);
    EXPECT_TRUE(special_attack_applied);
    // A defender wielding an artifact that defends against the element.
    arm(jackal, artifact(art_fire_brand));
    EXPECT_FALSE(artifact_attack_applies(artifacts[art_fire_brand], jackal));
    EXPECT_TRUE(artifact_attack_applies(artifacts[art_frost_brand], jackal));
    // The hero: a property or the form's nature.
    EXPECT_TRUE(artifact_attack_applies(artifacts[art_frost_brand], &hero_monster));
    // Before this the human hero was open to the cold, so the change in the answer comes from the
    // property alone.
    hero.properties[prop_cold_resistance].intrinsic = from_outside;
    EXPECT_FALSE(artifact_attack_applies(artifacts[art_frost_brand], &hero_monster));
    // Life drain stops at the undead.
    EXPECT_FALSE(artifact_attack_applies(artifacts[art_stormbringer], creature(mk_kobold_zombie)));
    EXPECT_TRUE(artifact_attack_applies(artifacts[art_stormbringer], creature(mk_jackal)));
}

// Several weapons appear with a target that fits and one that does not, so a weapon that hit
// everything would fail. The Sceptre looks at alignment instead of kind, which is why the dwarf is
// spared.
TEST_F(ArtifactTest, TargetsAreKindsClassesAndFlags) {
    struct aim {
        int artifact;
        int kind;
        bool applies;
    };
    const aim cases[] = {
        {art_dragon_slayer, mk_baby_gray_dragon, true}, {art_dragon_slayer, mk_jackal, false},
        {art_orcrist, mk_hill_orc, true},               {art_orcrist, mk_dwarf, false},
        {art_demonbane, mk_succubus, true},             {art_werebane, mk_werejackal, true},
        {art_ogresmasher, mk_ogre, true},               {art_trollsbane, mk_troll, true},
        {art_sunsword, mk_kobold_zombie, true},         {art_sunsword, mk_jackal, false},
        {art_sceptre_of_might, mk_jackal, true},        // chaotic against a lawful artifact
        {art_sceptre_of_might, mk_dwarf, false},
    };
    for (const aim &c : cases)
        EXPECT_EQ(artifact_attack_applies(artifacts[c.artifact], creature(c.kind)), c.applies)
            << artifacts[c.artifact].name << " on " << kind_of(c.kind)->name;
    // The hero's race counts in the own form, lycanthropy for the were bit.
    become(role_barbarian, race_orc, alignment_chaotic);
    // The hero's own record keeps the human kind, as become() changes only role, race and
    // alignment. The match with the orc-slaying blade therefore comes from the race.
    EXPECT_TRUE(artifact_attack_applies(artifacts[art_orcrist], &hero_monster));
    become(role_valkyrie, race_human, alignment_neutral);
    EXPECT_FALSE(artifact_attack_applies(artifacts[art_werebane], &hero_monster));
    // The fixture starts with -1 for no lycanthropy; a kind stored here makes the hero a target in
    // human form too.
    hero.lycanthropy_kind = mk_werejackal;
    EXPECT_TRUE(artifact_attack_applies(artifacts[art_werebane], &hero_monster));
}

// ---------------------------------------------------------------------------
// Signature hits

TEST_F(ArtifactTest, TheVorpalWeaponBeheadsOnlyOnAOne) {
    object *vorpal = kept(artifact(art_vorpal_weapon));
    monster *soldier = creature(mk_soldier, 30);
    int32_t extra = replayed(5, [] { return roll_die(20); });
    int damage = 8;
    EXPECT_EQ(artifact_special_hit(&hero_monster, soldier, vorpal, &damage, 2), 0);
    EXPECT_EQ(damage, 8 + extra);

    damage = 8;
    EXPECT_EQ(artifact_special_hit(&hero_monster, soldier, vorpal, &damage, 1), 1);
    // The fatal damage is twice the defender's hit points plus 200, here 260, so it replaces the
    // weapon's damage rather than adding to it.
    EXPECT_EQ(damage, 2 * 30 + 200);
    // Either verb may be chosen, so both are accepted.
    EXPECT_TRUE(shown("Vorpal-Weapon beheads") || shown("Vorpal-Weapon decapitates"));

    // The Jabberwock on any roll; a worm's tail and headless kinds are missed.
    damage = 8;
    EXPECT_EQ(artifact_special_hit(&hero_monster, creature(mk_jabberwock, 50), vorpal, &damage, 15), 1);
    EXPECT_EQ(damage, 300);
    // A global that says the blow did not land on the head. The result is still 1, but with no
    // damage; it is reset at the end so that later tests do not inherit it.
    not_on_head = true;
    damage = 8;
    EXPECT_EQ(artifact_special_hit(&hero_monster, creature(mk_long_worm, 40), vorpal, &damage, 1), 1);
    EXPECT_EQ(damage, 0);
    EXPECT_TRUE(shown("Somehow, you miss"));
    not_on_head = false;
}

// The defender's size decides on a roll of 1: a small one is killed outright, here with 2 * 9 +
// 200 = 218, while a large one only takes double damage.
TEST_F(ArtifactTest, TheTsurugiCutsSmallDefendersInHalf) {
    object *tsurugi = kept(artifact(art_tsurugi_of_muramasa));
    int damage = 5;
    EXPECT_EQ(artifact_special_hit(&hero_monster, creature(mk_jackal, 9), tsurugi, &damage, 1), 1);
    EXPECT_EQ(damage, 2 * 9 + 200);
    EXPECT_TRUE(shown("The razor-sharp blade cuts"));
    // A large one is cut deeply: the damage (with its bonus) doubles.
    monster *giant = creature(mk_hill_giant, 60);
    // The giant is created before the replay, so the d8 is the next draw. The bonus is added
    // before doubling: with a 3 it would be 2 * (5 + 3) = 16.
    int32_t extra = replayed(8, [] { return roll_die(8); });
    damage = 5;
    EXPECT_EQ(artifact_special_hit(&hero_monster, giant, tsurugi, &damage, 1), 1);
    EXPECT_EQ(damage, 2 * (5 + extra));
    EXPECT_TRUE(shown("You slice deeply into"));
}

// Draining does four things with one d8: it adds to the damage, costs the defender a level, lowers
// the maximum hit points, and heals the attacker by half, rounded down.
TEST_F(ArtifactTest, StormbringerDrainsLevels) {
    object *stormbringer = kept(artifact(art_stormbringer));
    monster *soldier = creature(mk_soldier, 30);
    soldier->level = 6;
    int32_t bonus = 0, drain = 0;
    // Two rolls are needed, so the replay is written out by hand: first the d2 bonus, then the d8
    // drain, in the order in which the call draws them.
    seed_random(9);
    bonus = roll_die(2);
    drain = roll_die(8);
    seed_random(9);
    // 40 of 60 leaves room for the healing, which is 4 points at most, so that the maximum does
    // not get in the way.
    hero.hp = 40;
    int damage = 4;
    artifact_special_hit(&hero_monster, soldier, stormbringer, &damage, 10);
    EXPECT_EQ(damage, 4 + bonus + drain);
    EXPECT_EQ(soldier->level, 5);
    EXPECT_EQ(soldier->max_hit_points, 30 - drain);
    EXPECT_EQ(hero.hp, 40 + drain / 2);
    // A level-0 monster is slain outright.
    monster *newt = creature(mk_newt, 3);
    // There is no level left to lose, so the fatal damage is used instead: 2 * 3 + 200 = 206.
    newt->level = 0;
    damage = 1;
    artifact_special_hit(&hero_monster, newt, stormbringer, &damage, 10);
    EXPECT_EQ(damage, 2 * 3 + 200);
}

// The doubled damage shows that the element worked, 4 + 4 = 8. Against a resistant target the
// damage stays at 4 and the message changes its verb from burning to plain hitting.
TEST_F(ArtifactTest, BrandsTellOfTheirElement) {
    object *fire_brand = kept(artifact(art_fire_brand));
    int damage = 4;
    EXPECT_EQ(artifact_special_hit(&hero_monster, creature(mk_jackal), fire_brand, &damage, 10), 1);
    EXPECT_EQ(damage, 8);
    EXPECT_TRUE(shown("The fiery blade burns"));
    shown_lines().clear();
    damage = 4;
    artifact_special_hit(&hero_monster, creature(mk_red_mold), fire_brand, &damage, 10);  // resists fire
    EXPECT_EQ(damage, 4);
    EXPECT_TRUE(shown("The fiery blade hits"));
    // Against the hero itself.
    shown_lines().clear();
    damage = 4;
    // A null attacker is allowed, and the message then speaks to the hero as the one who is hit.
    EXPECT_EQ(artifact_special_hit(nullptr, &hero_monster, kept(artifact(art_frost_brand)), &damage, 10), 1);
    EXPECT_TRUE(shown("The ice-cold blade freezes you!"));
    // With the hero on both sides the call stops at a complaint and reports no special hit.
    EXPECT_EQ(artifact_special_hit(&hero_monster, &hero_monster, fire_brand, &damage, 10), 0);
    EXPECT_TRUE(shown("attacking yourself with weapon?"));
}

// The attack roll picks the effect: at enchantment 0 a low roll cancels or scares, and past 8
// nothing special happens.
TEST_F(ArtifactTest, MagicbaneProbesStunsScaresAndCancels) {
    object *magicbane = kept(artifact(art_magicbane));
    // At enchantment 0 a roll of 1 always cancels, 2 to 3 always scares.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // The roll is fixed while the seed varies, so the same effect must follow whatever the
        // damage dice show. New monsters are made in each pass, since the flags would otherwise
        // remain from the last one.
        seed_random(seed);
        monster *cancelled = creature(mk_jackal, 50);
        int damage = 3;
        EXPECT_EQ(artifact_special_hit(&hero_monster, cancelled, magicbane, &damage, 1), 1);
        EXPECT_TRUE(cancelled->cancelled);
        EXPECT_GE(damage, 3 + 3);  // three d4 at least
        monster *scared = creature(mk_jackal, 50);
        damage = 3;
        artifact_special_hit(&hero_monster, scared, magicbane, &damage, 3);
        EXPECT_TRUE(scared->fleeing);
        // The effects exclude each other here: a scare must not cancel as well.
        EXPECT_FALSE(scared->cancelled);
    }
    EXPECT_TRUE(shown("The magic-absorbing blade cancels"));
    EXPECT_TRUE(shown("The magic-absorbing blade scares"));

    // A magic-resistant hero resists the scare and stays free to act.
    hero.properties[prop_magic_resistance].extrinsic = worn_bit_cloak;
    shown_lines().clear();
    int damage = 3;
    // Called directly, so that the roll of 3 and the hero as defender can be set without a whole
    // attack around them.
    EXPECT_TRUE(magic_absorbing_hit(creature(mk_soldier), &hero_monster, magicbane, &damage, 3, true, "you"));
    EXPECT_TRUE(shown("You resist!"));
    EXPECT_EQ(multi_turns, 0);
    hero.properties[prop_magic_resistance].extrinsic = 0;
    damage = 3;
    magic_absorbing_hit(creature(mk_soldier), &hero_monster, magicbane, &damage, 3, true, "you");
    // The negative count holds the hero for 3 turns. It is a global, so it is set back to 0 before
    // going on.
    EXPECT_EQ(multi_turns, -3);
    multi_turns = 0;

    // Past a roll of 8 it is an ordinary blade.
    monster *jackal = creature(mk_jackal, 50);
    damage = 3;
    EXPECT_EQ(artifact_special_hit(&hero_monster, jackal, magicbane, &damage, 12), 0);
    EXPECT_FALSE(jackal->cancelled);
    EXPECT_FALSE(jackal->fleeing);
}

// ---------------------------------------------------------------------------
// Resistances of monsters

TEST_F(ArtifactTest, MagicResistanceComesFromKindWieldedWornAndCarried) {
    monster *soldier = creature(mk_soldier);
    EXPECT_FALSE(resists_magic(soldier));
    EXPECT_TRUE(resists_magic(creature(mk_baby_gray_dragon)));

    arm(soldier, artifact(art_magicbane));
    EXPECT_TRUE(resists_magic(soldier));

    monster *cloaked = creature(mk_soldier);
    object *cloak = plain(kind_cloak_of_magic_resistance);
    add_to_minv(cloaked, cloak);
    EXPECT_FALSE(resists_magic(cloaked));  // carried, not worn
    // Only the object's own mask is set here and not the monster's, and that is enough for the
    // cloak to count.
    cloak->worn_mask = worn_bit_cloak;
    EXPECT_TRUE(resists_magic(cloaked));

    monster *carrier = creature(mk_soldier);
    add_to_minv(carrier, artifact(art_orb_of_detection));
    // Unlike the cloak, this artifact protects by merely being carried.
    EXPECT_TRUE(resists_magic(carrier));

    // The hero's own record reads the hero's inventory.
    EXPECT_FALSE(resists_magic(&hero_monster));
    carried(artifact(art_platinum_express_card));
    // The card went into the hero's inventory and not into hero_monster's own list, so the answer
    // must come from there.
    EXPECT_TRUE(resists_magic(&hero_monster));
}

TEST_F(ArtifactTest, TheHerosMagicResistanceAndItsNarrowerWornOrFormTest) {
    // Intrinsic magic resistance counts for the one test, not for the
    // narrower one of worn or carried things and the form.
    hero_property saved = hero.properties[prop_magic_resistance];
    // Emptied, so that the cases start from no source at all; the saved value is put back at the
    // end.
    hero.properties[prop_magic_resistance] = {};
    EXPECT_FALSE(hero_magic_resistant());
    EXPECT_FALSE(hero_shielded_from_magic_attacks());
    hero.properties[prop_magic_resistance].intrinsic = 1;
    EXPECT_TRUE(hero_magic_resistant());
    EXPECT_FALSE(hero_shielded_from_magic_attacks());
    hero.properties[prop_magic_resistance] = {};
    hero.properties[prop_magic_resistance].extrinsic = worn_bit_cloak;
    // A worn source satisfies both tests, whereas the intrinsic one above satisfied only the
    // wider.
    EXPECT_TRUE(hero_magic_resistant());
    EXPECT_TRUE(hero_shielded_from_magic_attacks());
    hero.properties[prop_magic_resistance] = saved;
}

// Being asleep or already blind counts as resisting, as does wielding Sunsword. The first soldier
// has none of these and shows that an ordinary one can be blinded.
TEST_F(ArtifactTest, SomeCannotBeBlinded) {
    monster *soldier = creature(mk_soldier);
    EXPECT_FALSE(resists_blinding(soldier));
    soldier->asleep = true;
    EXPECT_TRUE(resists_blinding(soldier));
    EXPECT_TRUE(resists_blinding(creature(mk_yellow_light)));  // a blinding explosion
    monster *blinded = creature(mk_soldier);
    blinded->can_see = false;
    EXPECT_TRUE(resists_blinding(blinded));
    monster *armed = creature(mk_soldier);
    arm(armed, artifact(art_sunsword));
    EXPECT_TRUE(resists_blinding(armed));

    EXPECT_FALSE(resists_blinding(&hero_monster));
    object *blindfold = carried(plain(kind_blindfold));
    // The worn mask is set on the carried blindfold without Setworn, and the check for the hero
    // finds it there.
    blindfold->worn_mask = worn_bit_eyewear;
    EXPECT_TRUE(resists_blinding(&hero_monster));
    blindfold->worn_mask = 0;
    // A negative count means that the hero is helpless, which matches the sleeping monster above.
    // The blindfold came off first, so this reason stands alone, and the last check shows that
    // nothing of either remains.
    multi_turns = -2;
    EXPECT_TRUE(resists_blinding(&hero_monster));
    multi_turns = 0;
    EXPECT_FALSE(resists_blinding(&hero_monster));
}
