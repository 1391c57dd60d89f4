// A new hero: the record's starting values, the starting kits with their
// race substitutions and random items, what is worn and wielded, and the
// skills the roles may learn.

#include <gtest/gtest.h>

#include <cstring>

#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/hero_init.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "tests/core/character_fixture.h"

namespace {

using character_test::HeroCharacter;
using character_test::empty_inventory;

// Puts a newly built object-kind table under each test. Starting kits change flags in that table,
// such as kf_pre_known, so it is reset again after the test and no later test sees what an earlier
// hero knew.
class NewHero : public HeroCharacter {
protected:
    void SetUp() override {
        HeroCharacter::SetUp();
        reset_object_kinds();
        init_object_kinds();
    }
    void TearDown() override {
        HeroCharacter::TearDown();
        reset_object_kinds();
    }
    // A hero of the role, race, gender and alignment made from seed.
    static void make_hero(uint32_t seed, int role, int race, int gender = gender_male,
                          int alignment = choice_none) {
        // Tests make many heroes in a row and the helpers below count over the whole invent list,
        // so the last hero's kit has to go before the next is made.
        empty_inventory();
        gflags.pantheon = -1;
        gflags.initial_role = role;
        gflags.initial_race = race;
        gflags.initial_gender = gender;
        gflags.initial_alignment = alignment;
        std::snprintf(player_name, sizeof player_name, "%s", "Kel");
        // Seeded before the role is applied and the hero made, so that the draws of both steps
        // follow from the seed and a failing seed can be run again by itself.
        seed_random(seed);
        apply_role_choice();
        init_hero();
    }
    // Adds up quantities rather than stacks: two stacks of 10 and 5 daggers count as 15, and a
    // kind that is not carried counts as 0.
    static int32_t count_of(int kind) {
        int32_t n = 0;
        for (const object *o = invent; o; o = o->next)
            if (o->kind == kind) n += o->quantity;
        return n;
    }
    static int32_t count_of_class(int object_class) {
        int32_t n = 0;
        for (const object *o = invent; o; o = o->next)
            if (o->object_class == object_class) n += o->quantity;
        return n;
    }
    // Gives the first carried object whose worn_mask shares a bit with slot, or nullptr when
    // nothing is worn or wielded there.
    static const object *in_slot(uint32_t slot) {
        for (const object *o = invent; o; o = o->next)
            if (o->worn_mask & slot) return o;
        return nullptr;
    }
};

TEST_F(NewHero, TheRecordsStartingValues) {
    make_hero(5, role_knight, race_human, gender_female, alignment_lawful);
    EXPECT_TRUE(gflags.female);
    EXPECT_TRUE(gflags.novice);
    EXPECT_EQ(hero.experience_level, 1);
    EXPECT_EQ(hero.highest_level, 1);
    EXPECT_EQ(hero.hp, 16);
    EXPECT_EQ(hero.hp_max, 16);
    // The energy is partly drawn, so only its bounds are fixed: 3 with the lowest roll and 6 with
    // the highest.
    EXPECT_GE(hero.energy_max, 1 + 1 + 1);  // Knight 1 + d4, human 1
    EXPECT_LE(hero.energy_max, 1 + 4 + 1);
    EXPECT_EQ(hero.energy, hero.energy_max);
    EXPECT_EQ(hero.prayer_timeout, 300);
    EXPECT_EQ(hero.alignment_type, 1);
    EXPECT_EQ(hero.alignment_base, 1);
    EXPECT_EQ(hero.alignment_at_birth, 1);
    EXPECT_EQ(hero.alignment_record, 10);
    EXPECT_EQ(hero.level, (level_id{0, 1}));
    EXPECT_EQ(hero.pending_level, hero.level);
    EXPECT_EQ(hero.grave_arise_kind, -1);
    EXPECT_EQ(hero.lycanthropy_kind, -1);
    EXPECT_EQ(hero.xray_range, -1);
    EXPECT_EQ(hero.night_vision_range, 1);
    EXPECT_EQ(hero.own_kind, role_table[role_knight].monster_kind);
    EXPECT_EQ(hero.nutrition, 900);
    // Tests one source bit, because the same word also holds the property's timeout and its other
    // sources.
    EXPECT_TRUE(hero.properties[prop_jumping].intrinsic & from_outside);
    EXPECT_TRUE(kind_has(kind_long_sword, kf_pre_known)) << "a Knight knows the plain weapons";
    EXPECT_FALSE(kind_has(kind_helm_of_brilliance, kf_pre_known)) << "but not the magic armour";

    // A female Priest takes the role's female_monster_kind, where the female Knight above took the
    // plain monster_kind.
    make_hero(5, role_priest, race_human, gender_female);
    EXPECT_EQ(hero.own_kind, role_table[role_priest].female_monster_kind);
}

TEST_F(NewHero, StartingGoldByRole) {
    // The Healer's and Tourist's gold is drawn, so a single seed would prove little about the
    // bounds; thirty seeds sample each range. The Rogue's 0 must hold for every one of them.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        make_hero(seed, role_rogue, race_human);
        EXPECT_EQ(hero.gold, 0);
        make_hero(seed, role_healer, race_human);
        EXPECT_GE(hero.gold, 1001);
        EXPECT_LE(hero.gold, 2000);
        EXPECT_EQ(hero.starting_gold, hero.gold);
        make_hero(seed, role_tourist, race_human);
        EXPECT_GE(hero.gold, 1);
        EXPECT_LE(hero.gold, 1000);
    }
}

TEST_F(NewHero, RacesChangeTheKit) {
    make_hero(3, role_ranger, race_elf, gender_female);
    EXPECT_EQ(count_of(kind_elven_dagger), 1);
    EXPECT_EQ(count_of(kind_elven_bow), 1);
    EXPECT_GE(count_of(kind_elven_arrow), 80);
    EXPECT_EQ(count_of(kind_elven_cloak), 1);
    EXPECT_GE(count_of(kind_lembas_wafer), 4) << "food may be made in pairs";
    // Quantities are not negative, so a sum of 0 shows that none of the four unsubstituted kinds
    // is left beside its elven replacement.
    EXPECT_EQ(count_of(kind_dagger) + count_of(kind_bow) + count_of(kind_arrow) + count_of(kind_cram_ration), 0);
    EXPECT_TRUE(kind_has(kind_elven_mithril_coat, kf_pre_known));

    make_hero(3, role_ranger, race_gnome);
    EXPECT_EQ(count_of(kind_crossbow), 1);
    EXPECT_GE(count_of(kind_crossbow_bolt), 80);

    make_hero(3, role_valkyrie, race_dwarf, gender_female);
    EXPECT_EQ(count_of(kind_dagger), 1) << "no dwarvish dagger";
    EXPECT_TRUE(kind_has(kind_dwarvish_mattock, kf_pre_known));

    make_hero(3, role_barbarian, race_orc);
    EXPECT_EQ(count_of(kind_orcish_ring_mail), 1);
    EXPECT_GE(count_of_class(food_class), 1 + 2) << "the orc's two extra food items";
    // The Wizard's kit has random items, so the absence of food is tried over twenty seeds and not
    // just one.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        make_hero(seed, role_wizard, race_orc);
        EXPECT_EQ(count_of_class(food_class), 0) << "an orcish Wizard gets no food";
    }
}

TEST_F(NewHero, CountsDrawnForTheStacks) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        make_hero(seed, role_caveman, race_human);
        EXPECT_GE(count_of(kind_flint), 10) << "stones come in heaps of their own";
        make_hero(seed, role_samurai, race_human);
        // Both ends belong to the range: 26 to 45 allows twenty different counts, as do the
        // Tourist's 21 to 40 darts, while the Rogue's 6 to 15 daggers allow ten.
        EXPECT_GE(count_of(kind_ya), 26);
        EXPECT_LE(count_of(kind_ya), 45);
        make_hero(seed, role_rogue, race_human);
        EXPECT_GE(count_of(kind_dagger), 6);
        EXPECT_LE(count_of(kind_dagger), 15);
        make_hero(seed, role_tourist, race_human);
        EXPECT_GE(count_of(kind_dart), 21);
        EXPECT_LE(count_of(kind_dart), 40);
        EXPECT_EQ(count_of(kind_scroll_magic_mapping), 4);
    }
}

TEST_F(NewHero, WornAndWieldedFromTheStart) {
    make_hero(8, role_samurai, race_human);
    EXPECT_EQ(in_slot(worn_bit_weapon)->kind, kind_katana);
    EXPECT_EQ(in_slot(worn_bit_secondary_weapon)->kind, kind_short_sword);
    EXPECT_EQ(in_slot(worn_bit_quiver)->kind, kind_ya);
    EXPECT_EQ(in_slot(worn_bit_armor)->kind, kind_splint_mail);
    // The bow is looked up by kind because it is expected in no slot at all, where in_slot could
    // not find it.
    const object *yumi = nullptr;
    for (const object *o = invent; o; o = o->next)
        if (o->kind == kind_yumi) yumi = o;
    // Stops the test here if there is no bow, since the next line reads through the pointer.
    ASSERT_NE(yumi, nullptr);
    EXPECT_EQ(yumi->worn_mask, 0u) << "both hands were taken";

    make_hero(8, role_valkyrie, race_human, gender_female);
    EXPECT_EQ(in_slot(worn_bit_weapon)->kind, kind_long_sword);
    EXPECT_EQ(in_slot(worn_bit_shield)->kind, kind_small_shield);
    EXPECT_EQ(in_slot(worn_bit_secondary_weapon), nullptr) << "the shield puts the dagger away";
    EXPECT_EQ(in_slot(worn_bit_shield)->enchantment, 3);

    make_hero(8, role_caveman, race_human);
    EXPECT_EQ(in_slot(worn_bit_quiver)->kind, kind_flint);
    EXPECT_EQ(in_slot(worn_bit_secondary_weapon)->kind, kind_sling);

    make_hero(8, role_archeologist, race_dwarf);
    EXPECT_EQ(in_slot(worn_bit_helmet)->kind, kind_fedora);
    EXPECT_EQ(in_slot(worn_bit_weapon)->kind, kind_bullwhip);
    EXPECT_EQ(count_of(kind_touchstone), 1);
    EXPECT_TRUE(kind_has(kind_touchstone, kf_pre_known));
}

TEST_F(NewHero, StartingItemsAreKnownAndNotCursed) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        make_hero(seed, role_wizard, race_elf, gender_male, alignment_neutral);
        for (const object *o = invent; o; o = o->next) {
            EXPECT_FALSE(o->cursed);
            EXPECT_TRUE(o->blessing_known);
            EXPECT_TRUE(o->appearance_seen);
            // The known flag is required only of kinds marked kf_uses_known; for other kinds the
            // test makes no demand on it.
            if (kind_has(o->kind, kf_uses_known)) {
                EXPECT_TRUE(o->known);
            }
        }
        EXPECT_EQ(count_of(kind_quarterstaff), 1);
        EXPECT_EQ(count_of_class(ring_class), 2);
        EXPECT_EQ(count_of_class(potion_class), 3);
    }
}

TEST_F(NewHero, RandomItemsLeaveOutWhatMustNotStart) {
    // One kit holds only a few random items, so a forbidden kind might turn up very seldom. A
    // thousand seeds make it likely to show, and odd and even seeds cover both genders.
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        make_hero(seed, role_wizard, race_human, seed % 2 ? gender_male : gender_female);
        int books = 0;
        for (const object *o = invent; o; o = o->next) {
            // ASSERT rather than EXPECT ends the test at the first bad kit; the seed in the
            // message is enough to make that hero again.
            ASSERT_NE(o->kind, kind_wand_wishing) << seed;
            ASSERT_NE(o->kind, kind_wand_nothing) << seed;
            ASSERT_NE(o->kind, kind_ring_hunger) << seed;
            if (o->object_class != spellbook_class) continue;
            // Adds the quantity, so that two copies of one book in a single stack would count as
            // two.
            books += o->quantity;
            EXPECT_LE(object_kinds[o->kind].aux_level, 3) << seed;
            EXPECT_NE(o->kind, kind_spellbook_blank_paper);
            EXPECT_FALSE(spell_school_unknown(o->kind));
        }
        ASSERT_EQ(books, 2) << seed;
        // With two books in all and exactly one of them force bolt, the other is the random one
        // and must be of a different kind.
        ASSERT_EQ(count_of(kind_spellbook_force_bolt), 1) << "the random book is never force bolt; seed " << seed;
        const object *ring_a = nullptr;
        for (const object *o = invent; o; o = o->next)
            if (o->object_class == ring_class) {
                // The first ring is only remembered; each later one is compared with the ring
                // before it in the list. With two rings that is the one pair there is.
                if (ring_a) {
                    ASSERT_NE(o->kind, ring_a->kind) << "no second copy of a ring; seed " << seed;
                }
                ring_a = o;
            }
    }
}

TEST_F(NewHero, AttributesAfterTheTweakAndTheLoad) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        // Odd seeds make a Valkyrie and even seeds a Samurai, so two different kits and loads are
        // tried.
        make_hero(seed, seed % 2 ? role_valkyrie : role_samurai, race_human, gender_female);
        for (int a = 0; a < attribute_count; ++a)
            EXPECT_GE(hero.attributes.attr_max[a], hero.attributes.attr_current[a]) << seed;
        // An excess above 0 means the kit is still too heavy for the hero. That is accepted only
        // when strength and constitution have both reached their limits, so that raising them
        // further could not help.
        if (excess_inventory_weight() > 0) {
            EXPECT_GE(hero.attributes.attr_current[attr_str], attribute_limit(attr_str));
            EXPECT_GE(hero.attributes.attr_current[attr_con], attribute_limit(attr_con));
        }
    }
}

TEST_F(NewHero, ExploreModeAddsTheWandOfWishing) {
    // Must be set before make_hero, since the wand is added while the hero is made; make_hero
    // itself leaves this flag as it finds it.
    gflags.explore_mode = true;
    make_hero(2, role_tourist, race_human);
    ASSERT_EQ(count_of(kind_wand_wishing), 1);
    for (const object *o = invent; o; o = o->next)
        if (o->kind == kind_wand_wishing) {
            EXPECT_EQ(o->enchantment, 3);
        }
}

TEST(RoleSkills, MaximaFromTheGrid) {
    struct skill_case {
        int role, skill, maximum;
    };
    // The last three rows ask for what no grid entry covers: skill 0, skill 40, one past the
    // highest skill 39, and role -1. Each must come back as skill_restricted. The pairs for skills
    // 22, 24, 30 and 37 ask about one skill in two roles, so an answer that ignored the role would
    // fail.
    const skill_case cases[] = {
        {role_samurai, 37, skill_master},      {role_monk, 37, skill_grand_master}, {role_ranger, 22, skill_expert},
        {role_rogue, 22, skill_restricted},    {role_rogue, 24, skill_expert},      {role_ranger, 24, skill_expert},
        {role_wizard, 30, skill_expert},       {role_priest, 30, skill_restricted}, {role_healer, 31, skill_expert},
        {role_knight, 39, skill_expert},       {role_archeologist, 28, skill_expert},
        {role_wizard, 0, skill_restricted},    {role_wizard, 40, skill_restricted}, {-1, 1, skill_restricted},
    };
    for (const skill_case &c : cases) EXPECT_EQ(role_skill_maximum(c.role, c.skill), c.maximum) << c.role << "/" << c.skill;
    int listed = 0;
    // The list ends with an entry whose skill is 0, so 0 can never stand for a real skill in it.
    // Restricted skills are left out of the list instead of being listed as restricted.
    for (const skill_limit *s = role_skill_list(role_priest); s->skill; ++s) {
        EXPECT_NE(s->maximum, skill_restricted);
        ++listed;
    }
    EXPECT_EQ(listed, 22);
}

}  // namespace
