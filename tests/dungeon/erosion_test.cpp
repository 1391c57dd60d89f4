// Erosion: one object rusting step by step, grease taking the blow, fire on
// worn armour, and fire and water on piles and chains.

#include "dungeon/erosion.h"
#include "objects/inventory.h"
#include "objects/random_objects.h"
#include "tests/core/movement_fixture.h"

namespace {

// Checks how objects rust, corrode, burn and get wet, singly, as worn armour, and as piles or
// containers. Each test runs in a lit room with the hero at 20, 8, hands an object to
// erode_object, burn_worn_armor, scorch_object or soak_object, and then looks at the object's
// counters and at the collected message lines. Those lines pile up, so tests clear them before a
// step whose message they look for. Where chance plays a part, the generator is seeded and the
// result is counted over many tries.
class Erosion : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(10, 5, 30, 12);
        place_hero(20, 8);
    }
    // Carries an object and puts it into the given worn slot. Blessing and curse are both cleared
    // so that they can't affect the outcome.
    object *wear(int kind, uint32_t slot) {
        object *o = carry(kind);
        o->blessed = o->cursed = false;
        Setworn(o, slot);
        return o;
    }
};

TEST_F(Erosion, ThreeRustingsOfAnIronHelmetThenNothingMore) {
    object *helm = wear(kind_orcish_helm, worn_bit_helmet);
    // The first three calls raise erosion from 0 to 3; the fourth finds it at 3 and only reports
    // the state. All four return true, so with tell set a true result doesn't mean that the object
    // got worse.
    const char *expected[] = {"Your helmet rusts!", "Your helmet rusts further!", "Your helmet rusts completely!",
                              "Your helmet looks completely rusted."};
    for (const char *line : expected) {
        movement_lines().clear();
        EXPECT_TRUE(erode_object(helm, "helmet", erode_rust, true, &hero_monster));
        EXPECT_TRUE(said(line)) << all_lines();
    }
    EXPECT_EQ(helm->erosion, 3);
    EXPECT_EQ(helm->erosion2, 0) << "rust is the primary counter";

    movement_lines().clear();
    EXPECT_FALSE(erode_object(helm, "helmet", erode_rust, false, &hero_monster))
        << "without tell a fully rusted helmet is passed over";
    EXPECT_TRUE(movement_lines().empty());

    // A blind hero can't look at the helmet, so the same state is told as something felt.
    set_property_timeout(prop_blinded, 5);
    EXPECT_TRUE(erode_object(helm, "helmet", erode_rust, true, &hero_monster));
    EXPECT_TRUE(said("Your helmet feels completely rusted.")) << all_lines();
}

TEST_F(Erosion, WhatCannotErodeAndWhatIsProof) {
    object *hat = wear(kind_fedora, worn_bit_helmet);
    // A fedora can't rust, yet the call returns true because it was asked to tell.
    EXPECT_TRUE(erode_object(hat, "helmet", erode_rust, true, &hero_monster));
    EXPECT_TRUE(said("Your helmet is not affected.")) << all_lines();
    EXPECT_EQ(hat->erosion, 0);

    object *gloves = wear(kind_gauntlets_of_power, worn_bit_gloves);
    ASSERT_EQ(kind_material(gloves->kind), mat_iron);
    // Iron could corrode, as the check above makes sure, so the proofing alone protects the
    // gloves. Corrosion is counted in erosion2, not in the rust counter.
    gloves->erodeproof = true;
    movement_lines().clear();
    EXPECT_TRUE(erode_object(gloves, "gauntlets", erode_corrode, true, &hero_monster));
    EXPECT_TRUE(said("Somehow, your gauntlets are not affected.")) << all_lines();
    EXPECT_EQ(gloves->erosion2, 0);
    EXPECT_FALSE(erode_object(gloves, "gauntlets", erode_corrode, false, &hero_monster));
}

TEST_F(Erosion, GreaseShieldsFromRustAndIsUsedUpHalfTheTime) {
    int dissolved = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        movement_lines().clear();
        object *shield = wear(kind_large_shield, worn_bit_shield);
        ASSERT_EQ(kind_material(shield->kind), mat_iron);
        shield->greased = true;
        erode_object(shield, "shield", erode_rust, true, &hero_monster);
        EXPECT_TRUE(said("Your shield is protected by the layer of grease!")) << all_lines();
        EXPECT_EQ(shield->erosion, 0);
        dissolved += !shield->greased;
        // The message and the loss of the grease must go together, for each seed.
        EXPECT_EQ(said("The grease dissolves."), !shield->greased);
        // The slot is emptied before the object is freed; otherwise it would keep pointing at
        // freed memory when the next round wears a new shield.
        Setworn(nullptr, worn_bit_shield);
        remove_from_inventory(shield);
        dealloc_obj(shield);
    }
    // Half of 20 tries is 10; from 4 to 16 are accepted.
    EXPECT_GT(dissolved, 3);
    EXPECT_LT(dissolved, 17);
}

TEST_F(Erosion, BurnWornArmorCallsEveryShieldWooden) {
    object *shield = wear(kind_elven_shield, worn_bit_shield);
    ASSERT_TRUE(object_can_burn(shield));
    bool named = false;
    // The piece that burns is chosen at random, so seeds are tried until the shield is hit. The
    // result tells whether the fire reached the body, and must be false in that case.
    for (uint32_t seed = 1; seed <= 20 && !named; ++seed) {
        seed_random(seed);
        movement_lines().clear();
        bool body = burn_worn_armor(&hero_monster);
        named = said("Your wooden shield smoulders!");
        if (named) {
            EXPECT_FALSE(body) << "a burnt shield is not the body";
        }
    }
    EXPECT_TRUE(named);
}

TEST_F(Erosion, BurnWornArmorOnANakedCreatureGoesToTheBody) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        seed_random(seed);
        EXPECT_TRUE(burn_worn_armor(&hero_monster));
    }
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
    // A shield that cannot burn says nothing; another piece is tried.
    object *shield = wear(kind_large_shield, worn_bit_shield);
    // The shield is the only thing worn and it can't burn, so each seed has to end at the body, in
    // silence and with the shield unharmed.
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        seed_random(seed);
        EXPECT_TRUE(burn_worn_armor(&hero_monster));
    }
    EXPECT_EQ(shield->erosion, 0);
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
}

TEST_F(Erosion, GoodLuckSparesObjectsFromFireAChestLeast) {
    hero.luck = 10;
    hero.extra_luck = 3;  // luck 13: spared when a number below the size is below 18
    struct row {
        int kind, trials;
        double low, high;
    };
    // The bands lie around 0.90 and 0.45, the shares that a limit of 18 gives for sizes of 20 and
    // 40.
    const row rows[] = {{kind_fedora, 600, 0.85, 0.95}, {kind_chest, 600, 0.38, 0.52}};
    for (const row &r : rows) {
        seed_random(7);
        int spared = 0;
        for (int i = 0; i < r.trials; ++i) {
            object *o = put(r.kind, 25, 10);
            o->blessed = false;
            bool destroyed = scorch_object(o, false, true, 25, 10) > 0;
            // The destroyed test comes first so that a destroyed object's erosion is never read. A
            // hat that survives but is scorched doesn't count as spared; for the chest, surviving
            // is enough.
            spared += !destroyed && (r.kind == kind_chest || o->erosion == 0);
            // Clears whatever the fire left, so the next trial starts with an empty square. The
            // head of the pile is read afresh each time because taking an object out changes it.
            while (object *left = object_piles[25][10]) {
                obj_extract_self(left);
                free_object_tree(left);
            }
        }
        double share = static_cast<double>(spared) / r.trials;
        EXPECT_GT(share, r.low) << r.kind;
        EXPECT_LT(share, r.high) << r.kind;
    }
}

TEST_F(Erosion, ForcedFireBurnsPaperBoilsPotionsAndLightsNothingElse) {
    object *scroll = put(kind_scroll_light, 25, 10);
    put(kind_potion_water, 25, 10);
    put(kind_scroll_fire, 25, 10);
    object *book = put(kind_book_of_the_dead, 25, 10);
    (void)scroll;
    // The call gets the top of the pile and works through all of it. The two destroyed are the
    // scroll of light and the potion, so the scroll pointer must not be used from here on; the
    // book survives and may be looked at.
    int destroyed = scorch_object(object_piles[25][10], true, true, 25, 10);
    EXPECT_EQ(destroyed, 2) << all_lines();
    EXPECT_TRUE(object_of_kind_at(kind_scroll_fire, 25, 10)) << "the scroll of fire does not burn";
    EXPECT_TRUE(object_of_kind_at(kind_book_of_the_dead, 25, 10));
    EXPECT_TRUE(said("Smoke rises from the papyrus spellbook.")) << "the book as the hero knows it: " << all_lines();
    EXPECT_EQ(book->erosion, 0);
}

TEST_F(Erosion, WaterBlanksDilutesAndRusts) {
    object *scroll = carry(kind_scroll_light);
    object *potion = carry(kind_potion_sickness);
    object *sword = carry(kind_long_sword);
    sword->blessed = false;
    ASSERT_EQ(kind_material(sword->kind), mat_iron);
    soak_object(invent, true, false);
    EXPECT_EQ(scroll->kind, kind_scroll_blank_paper);
    EXPECT_EQ(potion->erosion, 1) << "diluted";
    EXPECT_EQ(sword->erosion, 1);
    // The second soaking finds the potion already diluted. The object changes its kind in place,
    // so the old pointer stays good and its dilution count returns to 0.
    soak_object(invent, true, false);
    EXPECT_EQ(potion->kind, kind_potion_water) << "a diluted potion becomes water";
    EXPECT_EQ(potion->erosion, 0);
}

TEST_F(Erosion, ACursedOilskinSackLetsWaterInOneTimeInThree) {
    int wet = 0;
    const int trials = 300;
    seed_random(3);
    object *sack = put(kind_oilskin_sack, 25, 10);
    sack->cursed = true;
    for (int i = 0; i < trials; ++i) {
        object *scroll = make_object(kind_scroll_light, false, false);
        add_to_container(sack, scroll);
        soak_object(sack, true, false);
        wet += scroll->kind == kind_scroll_blank_paper;
        // The scroll leaves the sack before it is freed, which keeps the sack's contents valid and
        // gives each trial a single fresh scroll.
        obj_extract_self(scroll);
        dealloc_obj(scroll);
    }
    EXPECT_EQ(sack->erosion, 0) << "the sack itself is unharmed";
    // One in three of 300 is 100; more than 60 and fewer than 150 are accepted.
    EXPECT_GT(wet, trials / 5);
    EXPECT_LT(wet, trials / 2);
    sack->cursed = false;
    object *dry = make_object(kind_scroll_light, false, false);
    add_to_container(sack, dry);
    soak_object(sack, true, false);
    EXPECT_EQ(dry->kind, kind_scroll_light) << "an uncursed oilskin sack keeps its contents dry";
    obj_extract_self(dry);
    dealloc_obj(dry);
}

}  // namespace
