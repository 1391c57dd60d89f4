// Look-ups and predicates over the monster kinds: names with their plurals
// and other spellings, grown-up forms, attacks, the kind predicates, the
// pronouns and the movement words.

#include <gtest/gtest.h>

#include <string>

#include <cstdio>

#include "core/hero.h"
#include "core/roles.h"
#include "display/vision.h"
#include "frontend/window_port.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/objects.h"

namespace {

// The expected numbers are row positions in monster_kinds written as literals, so inserting or
// moving a row there means changing them here as well. A text that names no kind gives -1.
TEST(KindFromName, PluralsArticlesAndOtherSpellings) {
    const struct {
        const char *text;
        int kind;
    } cases[] = {
        {"fire vortices", 110},       // "ices" becomes "ex"
        {"dwarves", 43},              // "ves" becomes "f"
        {"elf zombies", 239},         // keeps its ending; the "s" rule finds the zombie, not the elf
        {"a gnome lord", 163},        // the article goes
        {"an ochre jelly", 57},
        {"Grey Elf", 263},            // an alternate spelling, ignoring case
        {"master of thieves", 350},   // "thieves" becomes "thief", then the alternate spelling
        {"soldier ants", 2},          // the longest name wins over "soldier"
        {"wererat", 90},              // the first row of that name
        {"FIRE ANT", 3},
        {"jackals", 12},
        {"giant mummy's", 191},
        {"baby grey dragons", 132},
        {"erinyes", 289},
        {"ponies", 102},              // "ies" becomes "y"
        {"xyzzy", -1},
        {"", -1},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports each wrong spelling, and the
    // streamed text tells which entry failed.
    for (const auto &c : cases) EXPECT_EQ(kind_from_name(c.text), c.kind) << c.text;
    // What may follow a name: a blank, or an ending of "s", "'", "'s" or "es"
    // that stands alone; other letters glued to a name are no match.
    EXPECT_EQ(kind_from_name("dingo es"), 19);
    EXPECT_EQ(kind_from_name("dingoes"), 19);
    EXPECT_EQ(kind_from_name("dingox"), -1);
    // A null text is answered like the empty string in the table: no match, not a crash.
    EXPECT_EQ(kind_from_name(nullptr), -1);
    // A text longer than the working copy is cut, not overrun.
    EXPECT_EQ(kind_from_name(("newt " + std::string(600, 'x')).c_str()), 318);
}

// The two look-ups are not inverses. A hill orc grows into an orc captain, yet the captain's
// little form is the plain orc. A kind with no pair in the asked direction comes back as itself,
// so callers test for "no other form" by comparing with the input, not with -1.
TEST(KindLookups, GrownUpAndLittleForms) {
    // Each call climbs one step: a little dog gives a dog, and only a second call, on the dog,
    // gives the large dog.
    EXPECT_EQ(grown_up_kind(mk_little_dog), mk_dog);
    EXPECT_EQ(grown_up_kind(mk_dog), mk_large_dog);
    EXPECT_EQ(grown_up_kind(mk_hill_orc), mk_orc_captain);
    EXPECT_EQ(little_kind(mk_orc_captain), mk_orc) << "the first pair that names it";
    EXPECT_EQ(little_kind(mk_cockatrice), mk_chickatrice);
    EXPECT_EQ(grown_up_kind(mk_jackal), mk_jackal);
    EXPECT_EQ(little_kind(mk_jackal), mk_jackal);
    EXPECT_EQ(grown_up_kind(mk_kop_kaptain), mk_kop_kaptain);
}

// The finders return a pointer into the kind's own attacks array, which is why the results are
// compared by address. A -1 for the second criterion means that anything will do.
TEST(KindLookups, AttacksByTypeAndDamage) {
    const monster_kind *gremlin = kind_of(mk_gremlin);
    const attack_spec *claw = find_attack(gremlin, attack_claw, -1);
    ASSERT_NE(claw, nullptr);
    EXPECT_EQ(claw, &gremlin->attacks[0]);
    // Entry 0 is a claw too, so it is the damage type that carries the search on to entry 3.
    EXPECT_EQ(find_attack(gremlin, attack_claw, damage_curse), &gremlin->attacks[3]);
    // The arguments swap places here: damage type first, then the attack type or -1.
    EXPECT_EQ(find_attack_by_damage(gremlin, damage_curse, -1), &gremlin->attacks[3]);
    // Both criteria must hold for the same entry. The curse belongs to a claw, so asking for it
    // with a bite finds nothing.
    EXPECT_EQ(find_attack_by_damage(gremlin, damage_curse, attack_bite), nullptr);
    // The empty entries after the last attack are no passive attack.
    EXPECT_FALSE(has_attack_type(kind_of(mk_jackal), attack_passive));
    EXPECT_TRUE(has_attack_type(kind_of(mk_floating_eye), attack_passive));
    EXPECT_TRUE(has_damage_type(kind_of(mk_jackal), damage_physical));
    EXPECT_TRUE(has_damage_type(kind_of(mk_floating_eye), damage_paralyse));
}

TEST(KindPredicates, HornsArmourAndBars) {
    EXPECT_EQ(horn_count(kind_of(mk_ki_rin)), 1);
    EXPECT_EQ(horn_count(kind_of(mk_white_unicorn)), 1);
    EXPECT_EQ(horn_count(kind_of(mk_asmodelis)), 2);
    EXPECT_EQ(horn_count(kind_of(mk_minotaur)), 2);
    EXPECT_EQ(horn_count(kind_of(mk_pony)), 0);

    // Bursting and slipping off are separate answers, and both can be false: the human here and
    // below neither bursts armour nor drops it. Size alone does not settle it either, since human
    // and dog are both medium and differ by build.
    EXPECT_FALSE(armor_bursts_on(kind_of(mk_human))) << "medium and humanoid";
    EXPECT_TRUE(armor_bursts_on(kind_of(mk_dog))) << "medium and not humanoid";
    EXPECT_TRUE(armor_bursts_on(kind_of(mk_marilith)));
    EXPECT_TRUE(armor_bursts_on(kind_of(mk_winged_gargoyle)));
    EXPECT_TRUE(armor_bursts_on(kind_of(mk_ogre))) << "large";
    EXPECT_FALSE(armor_bursts_on(kind_of(mk_air_elemental))) << "armour slips off it";
    EXPECT_TRUE(armor_slips_off(kind_of(mk_fog_cloud)));
    EXPECT_TRUE(armor_slips_off(kind_of(mk_ghost)));
    EXPECT_TRUE(armor_slips_off(kind_of(mk_hobbit))) << "small";
    EXPECT_FALSE(armor_slips_off(kind_of(mk_human)));

    // For slitherers size still counts, so the snake and the python form a pair: same movement,
    // opposite answers.
    EXPECT_TRUE(squeezes_through_bars(kind_of(mk_xorn)));
    EXPECT_TRUE(squeezes_through_bars(kind_of(mk_newt))) << "tiny";
    EXPECT_TRUE(squeezes_through_bars(kind_of(mk_snake))) << "slithers, small";
    EXPECT_FALSE(squeezes_through_bars(kind_of(mk_python))) << "slithers, large";
    EXPECT_FALSE(squeezes_through_bars(kind_of(mk_human)));
}

TEST(KindPredicates, SilverLightRangeAndHolding) {
    EXPECT_TRUE(silver_sensitive(kind_of(mk_werewolf)));
    EXPECT_TRUE(silver_sensitive(kind_of(mk_vampire_lord)));
    EXPECT_TRUE(silver_sensitive(kind_of(mk_shade)));
    EXPECT_TRUE(silver_sensitive(kind_of(mk_imp)));
    EXPECT_FALSE(silver_sensitive(kind_of(mk_tengu)));
    EXPECT_TRUE(silver_sensitive(kind_of(mk_balrog)));
    EXPECT_FALSE(silver_sensitive(kind_of(mk_human)));

    // The light depends on the kind of sphere, not on being one: the flaming and the shocking
    // sphere shine, while the freezing one below does not.
    for (int k : {mk_yellow_light, mk_black_light, mk_flaming_sphere, mk_shocking_sphere, mk_fire_vortex,
                  mk_fire_elemental})
        EXPECT_TRUE(emits_light(kind_of(k))) << monster_kinds[k].name;
    EXPECT_FALSE(emits_light(kind_of(mk_freezing_sphere)));

    // Weapon, breath and spit are three separate ways to the same answer, so each has its own kind
    // here. The jackal has an attack but none of these.
    EXPECT_TRUE(kind_has_ranged_attack(kind_of(mk_human))) << "a weapon";
    EXPECT_TRUE(kind_has_ranged_attack(kind_of(mk_red_dragon))) << "breath";
    EXPECT_TRUE(kind_has_ranged_attack(kind_of(mk_cobra))) << "spit";
    EXPECT_FALSE(kind_has_ranged_attack(kind_of(mk_jackal)));

    EXPECT_TRUE(holds_on_to_target(kind_of(mk_large_mimic))) << "sticks";
    EXPECT_TRUE(holds_on_to_target(kind_of(mk_giant_eel))) << "wraps";
    EXPECT_TRUE(holds_on_to_target(kind_of(mk_owlbear))) << "hugs";
    EXPECT_FALSE(holds_on_to_target(kind_of(mk_jackal)));

    EXPECT_TRUE(can_track_hero(kind_of(mk_jackal)));
    EXPECT_FALSE(can_track_hero(kind_of(mk_acid_blob))) << "no eyes";
    EXPECT_FALSE(on_home_elemental_plane(kind_of(mk_stalker)));
}

// kind_vitals is global and outlives a test. The first reset clears whatever earlier tests left,
// and the last one keeps the genocide flag set here from reaching later tests.
TEST(KindPredicates, StoneGolemsWhileTheKindLives) {
    reset_kind_vitals();
    EXPECT_TRUE(turns_to_stone_golem(kind_of(mk_clay_golem)));
    EXPECT_FALSE(turns_to_stone_golem(kind_of(mk_stone_golem)));
    EXPECT_FALSE(turns_to_stone_golem(kind_of(mk_human)));
    // The flag goes on the stone golem while the question is about the clay golem: what matters is
    // whether the kind to turn into still exists.
    kind_vitals[mk_stone_golem].flags |= vital_genocided;
    EXPECT_FALSE(turns_to_stone_golem(kind_of(mk_clay_golem)));
    reset_kind_vitals();
}

// Flesh decides the vegetarian diet; the vegan one also leaves out the
// puddings, the black pudding having flesh in any case.
TEST(KindPredicates, FleshAndTheDiets) {
    // The vegetarian answer has no field because the loop expects it to be the opposite of fleshy.
    // The brown pudding, {false, false}, is the entry that separates the diets: not fleshy, so
    // vegetarian, but still not vegan.
    struct flesh_case {
        int kind;
        bool fleshy;
        bool vegan;
    };
    const flesh_case cases[] = {
        {mk_human, true, false},         {mk_jackal, true, false},        {mk_acid_blob, false, true},
        {mk_blue_jelly, false, true},    {mk_lichen, false, true},        {mk_fog_cloud, false, true},
        {mk_yellow_light, false, true},  {mk_ghost, false, true},         {mk_air_elemental, false, true},
        {mk_stalker, true, false},       {mk_straw_golem, false, true},   {mk_iron_golem, false, true},
        {mk_flesh_golem, true, false},   {mk_leather_golem, true, false}, {mk_brown_pudding, false, false},
        {mk_black_pudding, true, false},
    };
    for (const flesh_case &c : cases) {
        const monster_kind *k = kind_of(c.kind);
        EXPECT_EQ(kind_is_fleshy(k), c.fleshy) << k->name;
        EXPECT_EQ(kind_is_vegetarian(k), !c.fleshy) << k->name;
        EXPECT_EQ(kind_is_vegan(k), c.vegan) << k->name;
    }
}

TEST(KindPredicates, OnlyTheCockatriceAndItsChickPetrifyAndSoDoTheirCorpses) {
    // Walking the whole table proves the negative too: a new row that petrifies by mistake fails
    // here under its own name.
    for (int k = 0; k < monster_kind_count; ++k) {
        const bool petrifies = k == mk_cockatrice || k == mk_chickatrice;
        // is_petrifying_kind takes either a row number or a pointer to the row, and the two forms
        // must agree for each kind.
        EXPECT_EQ(is_petrifying_kind(k), petrifies) << monster_kinds[k].name;
        EXPECT_EQ(is_petrifying_kind(kind_of(k)), petrifies) << monster_kinds[k].name;
    }
    // The -1 that kind_from_name gives for no match may be passed straight in and counts as
    // harmless.
    EXPECT_FALSE(is_petrifying_kind(-1));
    // The empty braces zero the other fields, so only the two set below can decide the answer.
    object corpse = {};
    corpse.kind = kind_corpse;
    corpse.corpse_kind = mk_chickatrice;
    EXPECT_TRUE(is_petrifying_corpse(&corpse));
    corpse.corpse_kind = mk_pyrolisk;
    EXPECT_FALSE(is_petrifying_corpse(&corpse));
    // The egg carries the cockatrice in the same corpse_kind field, so this shows that the object
    // must be a corpse as well.
    object egg = {};
    egg.kind = kind_egg;
    egg.corpse_kind = mk_cockatrice;
    EXPECT_FALSE(is_petrifying_corpse(&egg));
    EXPECT_FALSE(is_petrifying_corpse(nullptr));
}

// The verb passed in serves two purposes. Its first letter decides the capital of the answer, so
// "Stagger" for a bat gives "Fly", and the verb itself comes back unchanged when the kind has no
// special movement, as for the human.
TEST(KindTexts, MovementWords) {
    const struct {
        int kind;
        const char *verb, *walk, *stagger;
    } cases[] = {
        {mk_bat, "jump", "fly", "flutter"},
        {mk_bat, "Stagger", "Fly", "Flutter"},
        {mk_giant_bat, "jump", "fly", "flutter"},
        {mk_red_dragon, "jump", "fly", "stagger"},   // a gigantic flier
        {mk_gas_spore, "jump", "float", "wobble"},   // class 5 comes first
        {mk_floating_eye, "Jump", "Float", "Wobble"},
        {mk_snake, "jump", "slither", "falter"},
        {mk_ochre_jelly, "jump", "ooze", "tremble"},
        {mk_human, "jump", "jump", "jump"},
    };
    // The answers are C strings, so they are compared by their characters; EXPECT_EQ would compare
    // addresses.
    for (const auto &c : cases) {
        EXPECT_STREQ(locomotion_verb(kind_of(c.kind), c.verb), c.walk) << monster_kinds[c.kind].name;
        EXPECT_STREQ(stagger_verb(kind_of(c.kind), c.verb), c.stagger) << monster_kinds[c.kind].name;
    }
    // Speed 0 wiggles; no hands and no limbs crawl.
    EXPECT_STREQ(locomotion_verb(kind_of(mk_brown_mold), "walk"), "wiggle");
    EXPECT_STREQ(stagger_verb(kind_of(mk_brown_mold), "walk"), "pulsate");
    EXPECT_STREQ(locomotion_verb(kind_of(mk_lichen), "walk"), "crawl");
    EXPECT_STREQ(stagger_verb(kind_of(mk_lichen), "Walk"), "Falter");
}

TEST(KindTexts, OnFirePhrases) {
    const struct {
        int kind;
        const char *phrase;
    } cases[] = {
        {mk_flaming_sphere, "already on fire"}, {mk_salamander, "already on fire"}, {mk_fog_cloud, "boiling"},
        {mk_water_elemental, "boiling"},        {mk_dust_vortex, "heating up"},     {mk_stone_golem, "heating up"},
        {mk_ice_vortex, "melting"},             {mk_glass_golem, "melting"},        {mk_jackal, "on fire"},
    };
    // A null attack asks for the phrase that follows from the kind alone.
    for (const auto &c : cases) EXPECT_STREQ(on_fire_phrase(kind_of(c.kind), nullptr), c.phrase);
    attack_spec hug = {attack_hug, damage_physical, 2, 4};
    attack_spec bite = {attack_bite, damage_physical, 1, 4};
    // The attack matters only when the kind has no phrase of its own: a hug changes the owlbear's
    // "on fire" to "being roasted", but the fire vortex below stays "already on fire".
    EXPECT_STREQ(on_fire_phrase(kind_of(mk_owlbear), &hug), "being roasted");
    EXPECT_STREQ(on_fire_phrase(kind_of(mk_owlbear), &bite), "on fire");
    EXPECT_STREQ(on_fire_phrase(kind_of(mk_fire_vortex), &hug), "already on fire");
}

// monsndx turns a pointer to a row back into its number and ends the game for a pointer that is
// not the start of a row. EXPECT_EXIT runs such a call in a child process, so the test itself goes
// on.
TEST(KindLookups, MonsndxOfRowsAndStrangers) {
    // A panic's report goes to the error stream, where the death test reads it.
    active_port = window_port{};
    active_port.raw_text = [](const char *text) { std::fprintf(stderr, "%s\n", text); };
    EXPECT_EQ(monsndx(&monster_kinds[0]), 0);
    EXPECT_EQ(monsndx(&monster_kinds[mk_apprentice]), 380);
    // The game ends; how the ending exits is the end-of-game code's business.
    auto any_exit = [](int) { return true; };
    // This address is one past the last row: valid to form, but no row lies there.
    EXPECT_EXIT(monsndx(&monster_kinds[monster_kind_count]), any_exit, "monsndx - could not index monster");
    // One byte into row 3 is still inside the table, so a check of the bounds alone would let it
    // through; the pointer must also fall on the start of a row.
    EXPECT_EXIT(monsndx(reinterpret_cast<const monster_kind *>(reinterpret_cast<const char *>(&monster_kinds[3]) + 1)),
                any_exit, "monsndx - could not index monster");
}

// ---------------------------------------------------------------------------

class MonsterPronouns : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the monster starts out zeroed every
    // time.
    monster m{};
    void SetUp() override {
        m.x = 10;
        m.y = 5;
        setup_vision();
        // The rows are indexed by y and then x, and must match the position set above. Without
        // these marks the monster would not count as seen, and the pronoun checks rely on that.
        current_sight.rows[5][10] |= sight_in_sight | sight_could_see;
    }
    // current_sight is global, so the marks must not be left for other tests. TearDown runs even
    // when a check in the test has failed.
    void TearDown() override { setup_vision(); }
    // Changes the kind of the one fixture monster, so a test can go through several kinds without
    // placing it on a seen square again.
    void as(int kind, bool female) {
        set_monster_kind(&m, kind_of(kind), 0);
        m.female = female;
    }
};

// The codes are 0 for male, 1 for female and 2 for neuter or "it". pronoun_class depends on what
// the hero sees and on the sort of creature, while monster_gender does not: the female jackal is 2
// for the first and 1 for the second.
TEST_F(MonsterPronouns, PronounClassAndGender) {
    as(mk_wood_nymph, true);
    EXPECT_EQ(pronoun_class(&m), 1) << "a seen female nymph";
    EXPECT_EQ(monster_gender(&m), 1);
    as(mk_floating_eye, false);
    EXPECT_EQ(pronoun_class(&m), 2) << "a seen floating eye";
    EXPECT_EQ(monster_gender(&m), 2) << "neuter";
    as(mk_human, false);
    EXPECT_EQ(pronoun_class(&m), 0);
    m.invisible = true;
    EXPECT_EQ(pronoun_class(&m), 2) << "an unseen humanoid";
    // Must be cleared before the next kinds, or Medusa at the end would be "it" for being unseen
    // instead of 1.
    m.invisible = false;
    as(mk_jackal, true);
    EXPECT_EQ(pronoun_class(&m), 2) << "an animal is 'it'";
    EXPECT_EQ(monster_gender(&m), 1);
    as(mk_medusa, true);
    EXPECT_EQ(pronoun_class(&m), 1);
}

// The result is the highest possible roll, not a random one, so exact numbers can be expected: 6d4
// gives 6 * 4 = 24.
TEST_F(MonsterPronouns, PassiveDamageByResistance) {
    monster attacker{};
    as(mk_floating_eye, false);
    EXPECT_EQ(max_passive_damage(&m, &attacker), 0) << "paralysis is not damage";
    as(mk_brown_mold, false);
    EXPECT_EQ(max_passive_damage(&m, &attacker), 24) << "6d4 cold";
    // This resistance stays set for the rest of the test. The red mold and the gas spore still do
    // damage, so only the matching damage type is cancelled.
    attacker.resistances = mres::cold;
    EXPECT_EQ(max_passive_damage(&m, &attacker), 0);
    as(mk_red_mold, false);
    // With no dice count in the attack the level supplies it: 3 + 1 = 4 dice of 4 sides, at most
    // 16.
    m.level = 3;
    EXPECT_EQ(max_passive_damage(&m, &attacker), 16) << "0d4: level + 1 dice";
    as(mk_gas_spore, false);
    EXPECT_EQ(max_passive_damage(&m, &attacker), 24) << "the burst counts as passive";
    as(mk_jackal, false);
    EXPECT_EQ(max_passive_damage(&m, &attacker), 0);
}

TEST_F(MonsterPronouns, EffectiveKindOfTheHero) {
    // In the own form the hero counts as the race's kind, not the role's.
    hero_record saved_hero = hero;
    // hero and hero_race are globals shared with other tests, so both are copied before the
    // changes and put back at the end.
    race_info saved_race = hero_race;
    hero_race.monster_kind = mk_elf;
    // Equal own and polyform kinds mean that the hero is in the own form. Only then does the
    // race's kind, the elf, replace the wizard.
    hero.own_kind = hero.polyform_kind = mk_wizard;
    set_monster_kind(&hero_monster, kind_of(mk_wizard), 0);
    EXPECT_EQ(effective_kind(&hero_monster), kind_of(mk_elf));
    // Now the two kinds differ, so the hero counts as polymorphed and the race no longer matters.
    // The hero's monster is changed to the same form to keep the two records in step.
    hero.polyform_kind = mk_jackal;
    set_monster_kind(&hero_monster, kind_of(mk_jackal), 0);
    EXPECT_EQ(effective_kind(&hero_monster), kind_of(mk_jackal)) << "polymorphed: the form";
    // Any other monster simply counts as its own kind, whatever the hero's race is.
    as(mk_gnome, false);
    EXPECT_EQ(effective_kind(&m), kind_of(mk_gnome));
    hero = saved_hero;
    hero_race = saved_race;
    hero_monster = monster{};
}

}  // namespace
