// The hero's polymorph: system shock, the chosen and the random form, the
// dragon armour's merge, the new self, the change of sex, the form's time
// and hit points, armour and weapons the form cannot keep, and the return.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/roles.h"
#include "magic/magic.h"
#include "objects/inventory.h"
#include "objects/objects.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"
#include "tests/core/movement_fixture.h"

namespace {

// Changes the hero's form by command, at random or by a typed name, and checks the form, sex,
// attributes, equipment and messages before and after the return. Two strings of state tie the
// tests to the port's callbacks, which capture nothing and reach them through functions. Names
// queued here are handed out by read_line in order, one for each prompt, and the cause of a death
// is copied when "Die?" is answered no. SetUp empties both, so a test must queue its names before
// it calls polymorph_hero.
std::deque<std::string> &typed_names() {
    static std::deque<std::string> names;
    return names;
}
std::string &death_cause() {
    static std::string text;
    return text;
}

// Fixes the hero as a human Valkyrie in her own form, so that messages such as the return to human
// form can be expected word for word.
class HeroPolymorph : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        hero_role = role_table[role_valkyrie];
        hero_race = race_table[race_human];
        // Equal kinds mean that no monster form is being worn, and the tests for a return compare
        // exactly these two. The hero's monster record has to point at the row of the same kind.
        hero.own_kind = hero.polyform_kind = hero_role.monster_kind;
        hero_monster.kind = kind_of(hero.own_kind);
        hero.lycanthropy_kind = -1;
        gflags.debug_mode = true;
        death_cause().clear();
        typed_names().clear();
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            if (std::strcmp(prompt, "Die?") == 0) {
                death_cause() = killer_text;
                return static_cast<int>('n');
            }
            return static_cast<int>('y');
        };
        active_port.read_line = [](const char *, char *buffer, size_t size) {
            // An exhausted queue gives an empty reply, since taking the front of an empty deque is
            // undefined.
            std::string name = typed_names().empty() ? "" : typed_names().front();
            if (!typed_names().empty()) typed_names().pop_front();
            std::snprintf(buffer, size, "%s", name.c_str());
        };
        reset_death_reasons();
        // The table is global and one test marks a kind as genocided, which would make later tests
        // fail to take that form. Only this one bit is cleared, and the other flags stay.
        for (kind_vital &v : kind_vitals) v.flags &= static_cast<uint8_t>(~vital_genocided);
        room(10, 5, 20, 10);
        place_hero(12, 7);
    }
    void TearDown() override {
        // The worn slots are global pointers. They are cleared first, so that none still points at
        // an object once the base fixture has cleaned up.
        reset_worn_slots();
        MovementLevel::TearDown();
    }
    // Puts the item straight into its slot and hands it back, so that a test can later ask whether
    // the same object is still worn.
    object *wear(int kind, uint32_t slot) {
        object *o = carry(kind);
        Setworn(o, slot);
        return o;
    }
    // The first kind of the level a random polymorph may give.
    static int kind_of_level(int level) {
        for (int k = 0; k < monster_kind_count; ++k) {
            const monster_kind *row = kind_of(k);
            // Kinds closed to polymorph are passed over, and so are golems, dragons and
            // elementals, so the ranges in the test below are not checked against them.
            if (row->level == level && !kind_has2(row, mf2::no_polymorph) && row->mclass != mclass_golem &&
                row->mclass != mclass_dragon && row->mclass != mclass_elemental)
                return k;
        }
        // No kind fits. The caller has to check for this before using the result as an index.
        return -1;
    }
};

TEST_F(HeroPolymorph, AFormOfHigherLevelLastsShorterForALowLevelHero) {
    int k = kind_of_level(10);
    ASSERT_GE(k, 0);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // The fixture is set up and torn down by hand, so that each seed meets an unchanged hero
        // on a new level.
        SetUp();
        seed_random(seed);
        ASSERT_TRUE(take_monster_form(k));
        EXPECT_GE(hero.polymorph_turns, 50);
        EXPECT_LE(hero.polymorph_turns, 99);
        EXPECT_EQ(hero.polyform_kind, k);
        EXPECT_EQ(hero_monster.kind, kind_of(k));
        // The range of 10 to 80 is that of ten eight-sided dice, which matches a form of level 10.
        EXPECT_GE(hero.polyform_hp, 10);
        EXPECT_LE(hero.polyform_hp, 80);
        EXPECT_EQ(hero.polyform_hp, hero.polyform_hp_max);
        TearDown();
    }
    // The loop ends with the level torn down, and the framework will call TearDown once more, so
    // there has to be something for it to take down.
    SetUp();
}

TEST_F(HeroPolymorph, AFemaleHeroTurningIntoAMaleOnlyKindBecomesMale) {
    // This is the sex of the current form. That of the own form is kept apart, which is why the
    // two disagree during the change.
    gflags.female = true;
    hero.attributes.attr_current[attr_str] = 16;
    ASSERT_TRUE(take_monster_form(mk_dwarf_king));
    EXPECT_TRUE(said("You turn into a dwarf king!")) << all_lines();
    EXPECT_FALSE(gflags.female);
    EXPECT_TRUE(hero_is_female_own_form()) << "the own form keeps its sex";
    // Strength above 18 is stored as 18 plus the hundredths, so 18/100 reads as 118. The old 16 is
    // put aside and comes back with the own form.
    EXPECT_EQ(hero.attributes.attr_current[attr_str], 118) << "a strong form has 18/100";

    // Back to the own form: the sex and the attributes return.
    movement_lines().clear();
    revert_to_own_form();
    EXPECT_TRUE(said("You return to human form!")) << all_lines();
    EXPECT_TRUE(gflags.female);
    EXPECT_EQ(hero.attributes.attr_current[attr_str], 16);
    EXPECT_EQ(hero.polyform_kind, hero.own_kind);
    EXPECT_EQ(hero.polyform_hp, 0);
    EXPECT_EQ(hero.polymorph_turns, 0);
}

TEST_F(HeroPolymorph, AGenocidedKindIsRefusedAndNothingChanges) {
    kind_vitals[mk_dwarf_king].flags |= vital_genocided;
    // Worn so that the refusal can be shown to come before any armour is lost.
    object *suit = wear(kind_plate_mail, worn_bit_armor);
    EXPECT_FALSE(take_monster_form(mk_dwarf_king));
    EXPECT_TRUE(said("You feel rather dwarf king-ish.")) << all_lines();
    EXPECT_EQ(worn_armor, suit);
    EXPECT_EQ(hero.polyform_kind, hero.own_kind);
}

TEST_F(HeroPolymorph, HighConstitutionNeverShocksAndLowOftenDoes) {
    // Sixty polymorphs follow with no healing between them, and the large reserve keeps the shocks
    // from killing the hero.
    hero.hp = hero.hp_max = 1000;
    int shocks = 0;
    for (int con : {19, 3}) {
        hero.attributes.attr_current[attr_con] = hero.attributes.attr_max[attr_con] = static_cast<int8_t>(con);
        shocks = 0;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            // The search looks through all lines kept so far, so a shudder left from an earlier
            // seed would be counted again.
            movement_lines().clear();
            seed_random(seed);
            polymorph_hero(0);
            shocks += said("You shudder for a moment.");
            // A shock or a new self leaves the hero without a monster form, and then there is
            // nothing to revert.
            if (hero_polymorphed()) revert_to_own_form();
        }
        if (con == 19) EXPECT_EQ(shocks, 0);
        else EXPECT_GT(shocks, 15);
    }
}

TEST_F(HeroPolymorph, GrayDragonScaleMailMergesIntoAGrayDragon) {
    // At this constitution the previous test sees a shock more than half the time. Five merges in
    // a row therefore show that the armour takes effect whatever that roll would say.
    hero.attributes.attr_current[attr_con] = hero.attributes.attr_max[attr_con] = 3;
    object *suit = wear(kind_gray_dragon_scale_mail, worn_bit_armor);
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        seed_random(seed);
        polymorph_hero(0);
        EXPECT_EQ(hero.polyform_kind, mk_gray_dragon) << "seed " << seed << all_lines();
        EXPECT_TRUE(said("You merge with your scaly armor.")) << all_lines();
        // The suit is not used up: the same object moves from the armour slot to the skin slot and
        // gets the skin bit.
        EXPECT_EQ(worn_skin, suit);
        EXPECT_EQ(worn_armor, nullptr);
        EXPECT_TRUE(suit->worn_mask & worn_skin_armor);
        // The return has to put the suit back as armour, because the next seed can merge only with
        // a suit that is worn.
        revert_to_own_form();
        EXPECT_EQ(worn_armor, suit) << "the skin is armour again";
        EXPECT_EQ(worn_skin, nullptr);
        EXPECT_FALSE(suit->worn_mask & worn_skin_armor);
    }
}

TEST_F(HeroPolymorph, AControlledPolymorphAsksForTheKind) {
    hero.properties[prop_polymorph_control].intrinsic = from_outside;
    // Five names that name nothing: enough tries, then a random form or new self.
    for (int i = 0; i < 5; ++i) typed_names().push_back("zzyzx");
    polymorph_hero(0);
    EXPECT_EQ(times_said("I've never heard of such monsters."), 5) << all_lines();
    EXPECT_TRUE(said("That's enough tries!"));
    if (hero_polymorphed()) revert_to_own_form();

    // A named kind is taken, four times in five.
    int taken = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        typed_names().push_back("jackal");
        polymorph_hero(0);
        // Reverting after each seed matters for this count, or a jackal form left from one pass
        // would be counted in the next.
        if (hero.polyform_kind == mk_jackal) ++taken;
        if (hero_polymorphed()) revert_to_own_form();
    }
    // Four in five of 20 is 16. The upper bound demands at least one new self among the seeds.
    EXPECT_GT(taken, 10);
    EXPECT_LT(taken, 20) << "one time in five it is a new self";

    // The own race gives a new self, never a monster form.
    movement_lines().clear();
    // A new self can come out at a lower level, and from level 1 that may be fatal. Level 10 keeps
    // this check away from that case.
    hero.experience_level = 10;
    typed_names().push_back("human");
    polymorph_hero(0);
    EXPECT_FALSE(hero_polymorphed());
    EXPECT_TRUE(said("You feel like a new woman!") || said("You feel like a new man!")) << all_lines();
}

TEST_F(HeroPolymorph, AControlledPolymorphRefusesAKindThatMayNotBeTakenAndFiveRefusalsGiveANewSelf) {
    hero.properties[prop_polymorph_control].intrinsic = from_outside;
    hero.experience_level = 10;
    // A refused kind, then one that is taken (one time in five a new self).
    bool jackal = false;
    // A new self may come up in place of the jackal, so up to ten seeds are tried and the loop
    // stops at the first success.
    for (uint32_t seed = 1; seed <= 10 && !jackal; ++seed) {
        seed_random(seed);
        movement_lines().clear();
        // The names are read in this order, so the refusal has to happen before the jackal is
        // offered. An empty queue afterwards proves that both were asked for.
        typed_names().push_back("werewolf");
        typed_names().push_back("jackal");
        polymorph_hero(0);
        EXPECT_EQ(times_said("You cannot polymorph into that."), 1) << all_lines();
        EXPECT_FALSE(said("That's enough tries!"));
        EXPECT_TRUE(typed_names().empty()) << "the second name was asked for";
        jackal = hero.polyform_kind == mk_jackal;
        if (hero_polymorphed()) revert_to_own_form();
    }
    EXPECT_TRUE(jackal);

    // Five refused kinds: a new self, never the refused form nor a random one.
    movement_lines().clear();
    // Unlike five unknown names, which may end in a random form, five refused kinds leave only the
    // new self.
    for (int i = 0; i < 5; ++i) typed_names().push_back("werewolf");
    polymorph_hero(0);
    EXPECT_EQ(times_said("You cannot polymorph into that."), 5) << all_lines();
    EXPECT_TRUE(said("That's enough tries!"));
    EXPECT_FALSE(hero_polymorphed());
    EXPECT_TRUE(said("You feel like a new woman!") || said("You feel like a new man!")) << all_lines();
}

TEST_F(HeroPolymorph, ANewSelfBelowLevelOneIsAnUnsuccessfulPolymorph) {
    int deaths = 0, lived = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        seed_random(seed);
        movement_lines().clear();
        death_cause().clear();
        // Level and hit points are set again for each seed, because a new self that lives may have
        // changed them.
        hero.experience_level = 1;
        hero.hp = hero.hp_max = 20;
        new_human_self();
        // The two outcomes are told apart by the message. The death is declined, so the hero goes
        // on and the level can be checked to be still 1.
        if (said("Your new form doesn't seem healthy enough to survive.")) {
            ++deaths;
            EXPECT_EQ(death_cause(), "unsuccessful polymorph");
            EXPECT_EQ(hero.experience_level, 1) << "the old level stays";
        } else {
            ++lived;
            EXPECT_GE(hero.experience_level, 1);
            EXPECT_LE(hero.experience_level, 3);
            EXPECT_GE(hero.nutrition, 500);
            EXPECT_LT(hero.nutrition, 1000);
        }
    }
    // Both outcomes must turn up within the 30 seeds, or one branch of the checks above would
    // never have run.
    EXPECT_GT(deaths, 0);
    EXPECT_GT(lived, 0);
}

TEST_F(HeroPolymorph, ABigFormBurstsTheArmourAndASmallOneShedsIt) {
    object *suit = wear(kind_plate_mail, worn_bit_armor);
    object *cloak = wear(kind_elven_cloak, worn_bit_cloak);
    (void)suit;
    (void)cloak;
    // The dragon form is too big for both pieces. Only the slots are looked at afterwards, not the
    // two items themselves.
    ASSERT_TRUE(take_monster_form(mk_gray_dragon));
    EXPECT_TRUE(said("You break out of your armor!")) << all_lines();
    EXPECT_EQ(worn_armor, nullptr);
    EXPECT_EQ(worn_cloak, nullptr);
    revert_to_own_form();

    movement_lines().clear();
    object *sword = carry(kind_long_sword);
    Setworn(sword, worn_bit_weapon);
    object *gloves = wear(kind_leather_gloves, worn_bit_gloves);
    object *boots = wear(kind_low_boots, worn_bit_boots);
    // The small form sheds its things whole: sword, gloves and boots leave their slots but still
    // exist, so their pointers may be followed to find them on the floor.
    ASSERT_TRUE(take_monster_form(mk_jackal));
    EXPECT_EQ(worn_weapon, nullptr) << all_lines();
    EXPECT_EQ(worn_gloves, nullptr);
    EXPECT_EQ(worn_boots, nullptr);
    EXPECT_EQ(sword->location, loc_floor);
    EXPECT_EQ(gloves->location, loc_floor);
    EXPECT_EQ(boots->location, loc_floor);
}

TEST_F(HeroPolymorph, TheFormEndsWhenItsHitPointsRunOut) {
    ASSERT_TRUE(take_monster_form(mk_jackal));
    hero.hp = 25;
    movement_lines().clear();
    // Five points more than the form has left. The excess ends the form but is not taken from the
    // own 25 hit points.
    take_damage(hero.polyform_hp + 5, "test", 0);
    EXPECT_FALSE(hero_polymorphed());
    EXPECT_TRUE(said("You return to human form!")) << all_lines();
    EXPECT_EQ(hero.hp, 25) << "the own hit points are untouched";
}

// The form's row and resistances are the hero's own record's while it lasts,
// and an egg-laying form makes its eggs known.
TEST_F(HeroPolymorph, TheFormLendsItsResistancesAndItsEggsUntilItEnds) {
    // Cleared first, so that the egg check below can pass only if taking the form sets the bit.
    kind_vitals[mk_red_naga].flags &= static_cast<uint8_t>(~vital_eggs_known);
    ASSERT_TRUE(take_monster_form(mk_red_naga));
    EXPECT_EQ(hero_monster.kind, kind_of(mk_red_naga));
    EXPECT_TRUE(hero_monster.resistances & mres::fire);
    EXPECT_TRUE(egg_kind_seen(mk_red_naga));
    revert_to_own_form();
    EXPECT_EQ(hero_monster.kind, kind_of(hero.own_kind));
    EXPECT_FALSE(hero_monster.resistances & mres::fire) << "the form's resistances go with it";
    // The return loads the resistances of the own kind's row as a whole, so nothing of the naga's
    // remains mixed in.
    EXPECT_EQ(hero_monster.resistances, kind_of(hero.own_kind)->resistances);
    // Kind numbers just outside the table on either side, -1 and one past the last, are answered
    // with no.
    EXPECT_FALSE(egg_kind_seen(-1));
    EXPECT_FALSE(egg_kind_seen(monster_kind_count));
}

}  // namespace
