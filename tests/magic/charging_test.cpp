// Charging a wand, a ring or a tool, with the overcharge explosions and the
// marker that takes one filling; punishment with a ball and chain and its
// end; remove curse on worn and carried things.

#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "magic/magic.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/worn_items.h"
#include "tests/magic/reading_fixture.h"

namespace {

// Drives recharge_object, punish_hero and remove_curse_effect directly on objects placed in the
// hero's pack, then reads back the objects' fields, the worn ball and chain, and the lines shown.
// The second argument of recharge_object is the sign of the charging: -1 cursed, 0 uncursed, 1
// blessed. Random outcomes are handled by looping over seeds, by seed_until, which picks a seed by
// its roll, or by starting values that leave one possible result. Punishment and RemoveCurse are
// aliases of the one fixture, so the three suites share its helpers but report under their own
// names.
class Charging : public ReadingTest {
protected:
    // Both counters are overwritten after the object is made, so whatever charges the new wand
    // came with don't matter. The casts fit the narrow fields: enchantment is signed and can hold
    // -1, recharged is not.
    object *wand(int kind, int charges, int recharged) {
        object *o = carry(kind);
        o->enchantment = static_cast<int8_t>(charges);
        o->recharged = static_cast<uint8_t>(recharged);
        return o;
    }
};

// With one earlier charging the wand explodes on a roll of 0 below 343 and survives the other
// rolls. With none it has to survive all 40 seeds.
TEST_F(Charging, AFirstChargingNeverExplodesAndASecondOnlyOnARollOfNothing) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        object *w = wand(kind_wand_striking, 2, 0);
        recharge_object(w, 0);
        ASSERT_TRUE(carried(w)) << "seed " << seed;
        EXPECT_EQ(w->recharged, 1);
        EXPECT_GE(w->enchantment, 2);
        // The wand is used up before the next seed, so the pack holds one wand at a time.
        use_up_one(w);
    }
    seed_until(343, [](int r) { return r != 0; });
    // The wand is made after the seed is picked, so making it must not draw a random number, or
    // the roll that recharge_object sees would be a different one.
    object *w = wand(kind_wand_striking, 2, 1);
    recharge_object(w, 1);
    ASSERT_TRUE(carried(w));
    EXPECT_EQ(w->recharged, 2);
    EXPECT_GE(w->enchantment, 4) << "blessed: 8 - 4 + a roll below 5";

    seed_until(343, [](int r) { return r == 0; });
    int hp = hero.hp;
    object *doomed = wand(kind_wand_striking, 2, 1);
    // The name is taken before the charging because the explosion destroys the wand, and the
    // expected line still needs it.
    std::string name = object_short_name(doomed);
    recharge_object(doomed, 1);
    EXPECT_FALSE(carried(doomed));
    EXPECT_TRUE(said("Your " + name + " vibrates violently, and explodes!")) << all_said();
    EXPECT_LT(hero.hp, hp);
}

// Two separate causes are checked. The first wand explodes because it was charged before, though
// it holds just 3 charges; the second was not charged before and explodes because 3 + 1 passes the
// limit.
TEST_F(Charging, AWandOfWishingExplodesOnItsSecondChargingAndAboveThreeCharges) {
    object *once = wand(kind_wand_wishing, 0, 0);
    recharge_object(once, 1);
    ASSERT_TRUE(carried(once));
    EXPECT_EQ(once->enchantment, 3);
    EXPECT_EQ(once->recharged, 1);
    recharge_object(once, 1);
    EXPECT_FALSE(carried(once)) << "charged a second time it always explodes";

    object *full = wand(kind_wand_wishing, 3, 0);
    recharge_object(full, 1);
    EXPECT_FALSE(carried(full)) << "3 charges grow to 4 and it explodes";
}

// The sign -1 empties the wand in both cases, and the message depends on what was there: 5 charges
// give the vibration, while a cancelled wand goes from -1 up to 0 and reports nothing.
TEST_F(Charging, ACursedChargingStripsTheWandAndACancelledWandStartsFromNothing) {
    object *w = wand(kind_wand_digging, 5, 0);
    std::string name = object_short_name(w);
    recharge_object(w, -1);
    EXPECT_EQ(w->enchantment, 0);
    EXPECT_TRUE(said("Your " + name + " vibrates briefly.")) << all_said();
    object *cancelled = wand(kind_wand_digging, -1, 0);
    recharge_object(cancelled, -1);
    EXPECT_EQ(cancelled->enchantment, 0);
    EXPECT_TRUE(said("Nothing happens.")) << "no charges left to strip";
}

TEST_F(Charging, RingsTurnOrExplodeByTheirEnchantment) {
    object *low = carry(kind_ring_protection);
    low->enchantment = -5;
    recharge_object(low, 1);
    EXPECT_FALSE(carried(low)) << "a ring at -5 always explodes";

    // At 0 the ring can't explode, so a cursed charging must show its other effect: the
    // enchantment drops by at least one and the ring turns counterclockwise.
    object *plain_ring = carry(kind_ring_protection);
    plain_ring->enchantment = 0;
    std::string name = object_short_name(plain_ring);
    recharge_object(plain_ring, -1);
    ASSERT_TRUE(carried(plain_ring)) << "a roll below 7 is never below 0";
    EXPECT_LE(plain_ring->enchantment, -1);
    EXPECT_TRUE(said("Your " + name + " spins counterclockwise for a moment.")) << all_said();

    // A ring at +6 explodes unless the roll below 7 is 6.
    seed_until(7, [](int r) { return r == 6; });
    // The seed makes the roll 6, the single value out of 0 to 6 that spares a +6 ring, and the
    // uncursed charging then adds one: 6 + 1 = 7.
    object *high = carry(kind_ring_protection);
    high->enchantment = 6;
    recharge_object(high, 0);
    ASSERT_TRUE(carried(high));
    EXPECT_EQ(high->enchantment, 7);
}

TEST_F(Charging, AMarkerTakesOneFillingOnly) {
    object *marker = carry(kind_magic_marker);
    // The sum comes to 30 to 40, yet 50 is expected whatever the roll, so a filling that falls
    // short is raised to 50.
    marker->enchantment = 20;
    recharge_object(marker, 0);
    EXPECT_EQ(marker->enchantment, 50) << "20 + 10..20 is at most 50";
    EXPECT_EQ(marker->recharged, 1);
    // Even a blessed charging is refused once recharged is 1. The two markers differ in the line
    // shown: one still holding 50 gets the plain message, one down to 2 is called dried out.
    recharge_object(marker, 1);
    EXPECT_EQ(marker->enchantment, 50);
    EXPECT_TRUE(said("Nothing happens.")) << all_said();

    object *dry = carry(kind_magic_marker);
    dry->enchantment = 2;
    dry->recharged = 1;
    recharge_object(dry, 1);
    EXPECT_EQ(dry->enchantment, 2);
    EXPECT_TRUE(said("Your marker seems permanently dried out.")) << all_said();
}

TEST_F(Charging, ToolsByKind) {
    object *ball = carry(kind_crystal_ball);
    ball->enchantment = 5;
    recharge_object(ball, 0);
    EXPECT_EQ(ball->enchantment, 5) << "an uncursed charging fills a crystal ball only below 5";
    recharge_object(ball, 1);
    EXPECT_EQ(ball->enchantment, 6);

    // Starting two short of 50 makes the result exact without picking a seed.
    object *horn = carry(kind_horn_of_plenty);
    horn->enchantment = 48;
    recharge_object(horn, 1);
    EXPECT_EQ(horn->enchantment, 50);

    object *lamp = carry(kind_oil_lamp);
    // The full addition would be 1000 + 750 = 1750, which is cut to 1500.
    lamp->age = 1000;
    recharge_object(lamp, 0);
    EXPECT_EQ(lamp->age, 1500) << "750 more, at most 1500";

    object *whistle = carry(kind_tin_whistle);
    recharge_object(whistle, 1);
    EXPECT_TRUE(said("You have a feeling of loss.")) << all_said();
}

// is_chargeable goes by the kind and, for a ring with an enchantment, by whether the hero knows
// it: the same ring is refused and then offered when known alone changes.
TEST_F(Charging, WhatThePromptOffers) {
    object *ring = carry(kind_ring_protection);
    ring->known = false;
    EXPECT_FALSE(is_chargeable(ring)) << "an unknown ring";
    ring->known = true;
    EXPECT_TRUE(is_chargeable(ring));
    EXPECT_FALSE(is_chargeable(carry(kind_ring_see_invisible))) << "no charges to have";
    EXPECT_TRUE(is_chargeable(carry(kind_magic_marker)));
    EXPECT_FALSE(is_chargeable(carry(kind_tin_whistle)));
    EXPECT_TRUE(is_chargeable(carry(kind_wand_light)));
}

using Punishment = Charging;

TEST_F(Punishment, TheBallAndChainComeAndGo) {
    punish_hero(nullptr);
    ASSERT_NE(worn_ball, nullptr);
    ASSERT_NE(worn_chain, nullptr);
    EXPECT_TRUE(said("You are being punished for your misbehavior!"));
    EXPECT_EQ(worn_ball->enchantment, 1);
    EXPECT_EQ(worn_chain->location, loc_floor);
    EXPECT_EQ(worn_chain->x, hero.x);
    // The pointer is kept because remove_ball_and_chain clears worn_ball while the ball itself
    // lives on, on the floor.
    object *ball = worn_ball;
    uint32_t weight = ball->weight;

    // A second punishment brings no second ball. It adds to the weight of the one already worn, by
    // 320 for this cursed scroll.
    object scroll = blank_object;
    scroll.cursed = true;
    punish_hero(&scroll);
    EXPECT_TRUE(said("Your iron ball gets heavier."));
    EXPECT_EQ(ball->weight, weight + 320);

    remove_ball_and_chain();
    EXPECT_EQ(worn_ball, nullptr);
    EXPECT_EQ(worn_chain, nullptr);
    EXPECT_EQ(ball->enchantment, 0);
    EXPECT_EQ(ball->worn_mask, 0u);
    EXPECT_EQ(ball->location, loc_floor) << "the ball stays behind";
    EXPECT_EQ(object_piles[hero.x][hero.y], ball) << "the chain is gone from the square";
}

TEST_F(Punishment, AFlowingFormShedsTheChainsAtOnce) {
    // The hero's form is recorded twice, as a kind number and in hero_monster, and both are set so
    // that they agree.
    hero.polyform_kind = mk_fog_cloud;
    hero_monster.kind = kind_of(mk_fog_cloud);
    punish_hero(nullptr);
    EXPECT_EQ(worn_ball, nullptr);
    EXPECT_TRUE(said("A ball and chain appears, then falls away."));
    ASSERT_NE(object_piles[hero.x][hero.y], nullptr);
    EXPECT_EQ(object_piles[hero.x][hero.y]->kind, kind_heavy_iron_ball);
}

TEST_F(Punishment, AMonsterEatingTheChainLeavesTheBallOrdinary) {
    punish_hero(nullptr);
    // Both pointers are saved first, since unchaining either piece clears worn_ball and worn_chain
    // together.
    object *ball = worn_ball, *chain = worn_chain;
    unchain_ball_or_chain(chain);
    EXPECT_EQ(worn_ball, nullptr);
    EXPECT_EQ(worn_chain, nullptr);
    EXPECT_EQ(chain->location, loc_free) << "the eater frees it";
    EXPECT_EQ(ball->enchantment, 0);
    // unchain_ball_or_chain leaves the chain on no list and doesn't free it. The test stands in
    // for the eater and must do that itself.
    dealloc_obj(chain);
}

using RemoveCurse = Charging;

// The cloak is carried but not worn, so it separates the two strengths: the uncursed scroll passes
// it by and the blessed one reaches it. The loadstone isn't worn either, yet the uncursed scroll
// frees it.
TEST_F(RemoveCurse, UncursedReachesWhatIsWornBlessedEverything) {
    object *suit = carry(kind_leather_armor);
    suit->cursed = true;
    Setworn(suit, worn_bit_armor);
    object *spare = carry(kind_leather_cloak);
    spare->cursed = true;
    object *stone = carry(kind_loadstone);
    stone->cursed = true;
    object scroll = blank_object;
    scroll.kind = kind_scroll_remove_curse;
    remove_curse_effect(&scroll, false);
    EXPECT_FALSE(suit->cursed);
    EXPECT_TRUE(spare->cursed) << "not worn";
    EXPECT_FALSE(stone->cursed) << "the loadstone always";
    EXPECT_TRUE(said("You feel like someone is helping you."));

    scroll.blessed = true;
    remove_curse_effect(&scroll, false);
    EXPECT_FALSE(spare->cursed);
}

// The curse on the scroll blocks the uncursing, so the worn armor stays cursed, but it does not
// block the release from the ball.
TEST_F(RemoveCurse, ACursedScrollCrumblesButStillEndsThePunishment) {
    object *suit = carry(kind_leather_armor);
    suit->cursed = true;
    Setworn(suit, worn_bit_armor);
    punish_hero(nullptr);
    object scroll = blank_object;
    scroll.cursed = true;
    remove_curse_effect(&scroll, false);
    EXPECT_TRUE(said("The scroll disintegrates.")) << all_said();
    EXPECT_TRUE(suit->cursed);
    EXPECT_EQ(worn_ball, nullptr) << "the punishment ends all the same";
}

TEST_F(RemoveCurse, ConfusedItKeepsThePunishment) {
    punish_hero(nullptr);
    object scroll = blank_object;
    // The second argument says that the reader is confused. The same uncursed scroll would
    // otherwise end the punishment.
    remove_curse_effect(&scroll, true);
    EXPECT_TRUE(said("You feel like you need some help."));
    EXPECT_NE(worn_ball, nullptr);
}

}  // namespace
