// Theft by monsters: what a thief may choose, the seduction that leaves the
// hero helpless before the armour changes hands, the purse's losses and
// the thief that takes a petrifying corpse bare-handed.

#include <gtest/gtest.h>

#include <string>

#include "core/turn_cycle.h"
#include "magic/magic.h"
#include "monsters/monster_theft.h"
#include "objects/inventory.h"
#include "core/hero.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "objects/object_kinds.h"
#include "objects/worn_items.h"
#include "tests/core/movement_fixture.h"

namespace {

// Each test gets a lit room with the hero at (10, 8) and no theft under way, and nymph() puts the
// thief beside him at (11, 8). A theft can finish later, through a pending object id and an
// after_helpless_action callback. Both are globals, so they are cleared before and after a test.
class Theft : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(5, 3, 30, 12);
        place_hero(10, 8);
        reset_pending_theft();
        after_helpless_action = nullptr;
    }
    // A test may end with the hero still helpless or armour still in its slots. Without these
    // resets the next test would start with negative multi_turns or a stale slot pointer.
    void TearDown() override {
        reset_pending_theft();
        after_helpless_action = nullptr;
        multi_turns = 0;
        reset_worn_slots();
        MovementLevel::TearDown();
    }
    // Going through Setworn keeps the slot pointer, such as worn_armor, and the object's worn_mask
    // in step; the tests check both.
    object *wear(int kind, uint32_t bit) {
        object *o = carry(kind);
        Setworn(o, bit);
        return o;
    }
    monster *nymph() { return put_monster(mk_water_nymph, 11, 8); }
    // The whole line must match, down to the two spaces after a full stop; a partial match needs
    // find(), as in the monkey test.
    bool said(const std::string &text) const {
        for (const std::string &l : movement_lines())
            if (l == text) return true;
        return false;
    }
    // Compares addresses and never reads through o, so an object that has left the chain can be
    // asked about.
    bool in_inventory(const object *o) const {
        for (const object *p = invent; p; p = p->next)
            if (p == o) return true;
        return false;
    }
};

TEST_F(Theft, OnlyTheMergedSkinLeavesNothingToSteal) {
    object *scales = carry(kind_gray_dragon_scales);
    // The mask and worn_skin are set by hand because the scales are the hero's own skin here, not
    // armour in a slot.
    scales->worn_mask = worn_skin_armor;
    worn_skin = scales;
    // The buffer starts as "x" so that the empty string below proves the call wrote to it.
    char stolen[64] = "x";
    // The result is no measure of success: 1 comes back although nothing was taken, while the
    // plate mail below gives 0.
    EXPECT_EQ(steal_from_hero(nymph(), stolen, sizeof stolen), 1);
    EXPECT_TRUE(said("The water nymph tries to rob you, but there is nothing to steal!"));
    EXPECT_STREQ(stolen, "");
    EXPECT_TRUE(in_inventory(scales));
}

TEST_F(Theft, ACloakOverBodyArmourIsAllThatCanGo) {
    // The choice of item is random, so thirty seeds are tried and a failure names its seed.
    for (int seed = 1; seed <= 30; ++seed) {
        seed_random(seed);
        object *suit = wear(kind_leather_armor, worn_bit_armor);
        object *cloak = wear(kind_leather_cloak, worn_bit_cloak);
        monster *m = nymph();
        steal_from_hero(m, nullptr, 0);
        EXPECT_EQ(worn_armor, suit) << "seed " << seed;
        EXPECT_EQ(cloak->worn_mask, 0u) << "seed " << seed;
        // A cloak that takes time to remove is still pending under its id; otherwise it has
        // already left the inventory. Either outcome is right.
        EXPECT_TRUE(pending_theft_object == cloak->id || !in_inventory(cloak)) << "seed " << seed;
        multi_turns = 0;
        reset_pending_theft();
        reset_worn_slots();
        // Rebuilding the level gives the next seed a fresh inventory and a free square for its
        // nymph. The last SetUp here is matched by the TearDown that the test framework runs.
        TearDown();
        SetUp();
    }
}

TEST_F(Theft, PlateMailComesOffWhileTheHeroIsHelplessAndChangesHandsAfter) {
    object *plate = wear(kind_plate_mail, worn_bit_armor);
    monster *m = nymph();
    EXPECT_EQ(steal_from_hero(m, nullptr, 0), 0);
    EXPECT_TRUE(said("The beautiful water nymph seduces you and you start taking off your armor."));
    EXPECT_EQ(multi_turns, -object_kinds[kind_plate_mail].delay);
    // The equality above would also hold for a delay of 0, so this makes sure the hero really is
    // helpless.
    EXPECT_LT(multi_turns, 0);
    EXPECT_EQ(worn_armor, nullptr);
    EXPECT_TRUE(in_inventory(plate)) << "still the hero's while helpless";
    EXPECT_EQ(pending_theft_object, plate->id);
    ASSERT_NE(after_helpless_action, nullptr);
    // The callback is run by hand in place of letting the helpless turns pass.
    after_helpless_action();
    EXPECT_TRUE(said("The water nymph steals a plate mail!") || said("The water nymph steals a +0 plate mail!"));
    EXPECT_FALSE(in_inventory(plate));
    EXPECT_EQ(m->minvent, plate);
    EXPECT_EQ(pending_theft_object, 0u);
}

TEST_F(Theft, AThiefGoneOrChangedLeavesTheArmourWithTheHero) {
    object *plate = wear(kind_plate_mail, worn_bit_armor);
    monster *m = nymph();
    steal_from_hero(m, nullptr, 0);
    // The record and its square stay the same and only the kind changes, so stealarm() must look
    // at what the thief is now. The pending id is cleared even though nothing was handed over.
    set_monster_kind(m, kind_of(mk_jackal), 0);
    stealarm();
    EXPECT_TRUE(in_inventory(plate));
    EXPECT_EQ(pending_theft_object, 0u);
}

TEST_F(Theft, ACursedHelmetIsCharmedOffAndKeepsItsCurse) {
    gflags.female = true;
    object *helmet = wear(kind_orcish_helm, worn_bit_helmet);
    helmet->cursed = true;
    steal_from_hero(nymph(), nullptr, 0);
    EXPECT_TRUE(said("The water nymph charms you.  You gladly let her take your helmet."));
    EXPECT_EQ(worn_helmet, nullptr);
    // A curse does not hold an item against a nymph, unlike the monkey further down, and taking
    // the item leaves the curse on it.
    EXPECT_TRUE(helmet->cursed);
}

TEST_F(Theft, ThePurseLosesAllOfASmallSumAndAtMostTenThousand) {
    hero.gold = 50;
    EXPECT_EQ(stolen_gold_amount(), 50);
    int high = 0;
    for (int i = 0; i < 500; ++i) {
        hero.gold = 20000;
        int n = stolen_gold_amount();
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 10000);
        high = std::max(high, n);
    }
    // The bounds alone would pass if small sums were always drawn; a maximum above 9000 in 500
    // draws shows that the range reaches up towards its cap.
    EXPECT_GT(high, 9000);
    hero.gold = 50;
    monster *leprechaun = put_monster(mk_leprechaun, 11, 8);
    steal_gold(leprechaun);
    EXPECT_EQ(hero.gold, 0);
    EXPECT_EQ(leprechaun->gold, 50);
    EXPECT_TRUE(leprechaun->provoked);
    EXPECT_TRUE(said("Your purse feels lighter."));
}

// A monkey cannot pull off a cursed ring: it gives up, and runs off all the
// same one time in (items / 5 + 2), here one in two.
TEST_F(Theft, AMonkeyGivesUpOnACursedRingAndRunsHalfTheTimeWithOneItem) {
    object *ring = wear(kind_ring_adornment, worn_bit_left_ring);
    ring->cursed = true;
    int runs = 0;
    const int tries = 1000;
    for (int i = 0; i < tries; ++i) {
        monster *monkey = put_monster(mk_monkey, 11, 8);
        movement_lines().clear();
        int result = steal_from_hero(monkey, nullptr, 0);
        ASSERT_TRUE(result == 0 || result == 1);
        // The result is 0 or 1, so the sum counts the escapes.
        runs += result;
        ASSERT_EQ(movement_lines().size(), 1u);
        EXPECT_NE(movement_lines()[0].find("ring but gives up."), std::string::npos) << movement_lines()[0];
        remove_monster_at(11, 8);
    }
    EXPECT_TRUE(in_inventory(ring));
    EXPECT_EQ(ring->worn_mask, worn_bit_left_ring);
    // About 500 escapes are expected in 1000 tries, and the limits of 400 and 600 lie some six
    // standard deviations away.
    EXPECT_GT(runs, tries * 2 / 5);
    EXPECT_LT(runs, tries * 3 / 5);
}

// Gold at the hero's feet while the purse holds more: the leprechaun takes
// the pile one time in five and then stays four times in five.
TEST_F(Theft, ALeprechaunSnatchingGoldFromTheFloorUsuallyStays) {
    int snatched = 0, stayed = 0;
    for (int i = 0; i < 1500; ++i) {
        hero.gold = 100;
        object *pile = make_gold_at(50, hero.x, hero.y);
        monster *leprechaun = put_monster(mk_leprechaun, 11, 8);
        steal_gold(leprechaun);
        if (!gold_pile_at(hero.x, hero.y)) {
            ++snatched;
            EXPECT_EQ(hero.gold, 100) << "the purse is not touched";
            if (!leprechaun->fleeing) ++stayed;
        } else {
            EXPECT_LT(hero.gold, 100) << "otherwise the purse pays";
            // A pile left here would still lie at the hero's feet next round and make a snatch
            // look like a theft from the purse.
            delete_object(pile);
        }
        // The leprechaun's own coordinates are used because one that ran off need not be at (11,
        // 8) any more.
        remove_monster_at(leprechaun->x, leprechaun->y);
    }
    // One in five of 1500 is 300, give or take 60. Of 300 snatches, between 210 and 270 must stay,
    // around the expected 240.
    EXPECT_GT(snatched, 1500 / 5 - 60);
    EXPECT_LT(snatched, 1500 / 5 + 60);
    EXPECT_GT(stayed, snatched * 7 / 10);
    EXPECT_LT(stayed, snatched * 9 / 10);
}

// A nymph making off with the heavy iron ball takes the hero out of the
// chain as well: no chain is left lying attached to nothing.
TEST_F(Theft, AStolenIronBallLeavesNoChainBehind) {
    punish_hero(nullptr);
    ASSERT_NE(worn_ball, nullptr);
    ASSERT_NE(worn_chain, nullptr);
    object *ball = worn_ball;
    // The ball has to be in the inventory for the nymph to choose it, wherever the punishment put
    // it.
    if (ball->location != loc_invent) {
        obj_extract_self(ball);
        addinv(ball);
    }
    // Everything else is freed so that the ball is the one thing to steal. The next pointer is
    // read first, since o is gone after free_object_tree.
    for (object *o = invent; o;) {
        object *next = o->next;
        if (o != ball) {
            obj_extract_self(o);
            free_object_tree(o);
        }
        o = next;
    }
    monster *m = nymph();
    EXPECT_EQ(steal_from_hero(m, nullptr, 0), 1);
    EXPECT_EQ(ball->carrier, m);
    EXPECT_EQ(worn_ball, nullptr);
    EXPECT_EQ(worn_chain, nullptr);
    EXPECT_EQ(ball->worn_mask, 0u);
}

TEST_F(Theft, ABareHandedThiefOfACockatriceCorpseTurnsToStone) {
    object *corpse = carry(kind_corpse);
    corpse->corpse_kind = mk_cockatrice;
    monster *m = nymph();
    // The result -1 tells the caller that the thief died of the theft. Its record is still
    // readable here, with no hit points left.
    EXPECT_EQ(steal_from_hero(m, nullptr, 0), -1);
    EXPECT_LE(m->hit_points, 0);
    bool statue = false;
    // Objects on one square are linked by nexthere, not next; the statue must lie where the nymph
    // stood.
    for (object *o = object_piles[11][8]; o; o = o->nexthere) statue |= o->kind == kind_statue;
    EXPECT_TRUE(statue);
}

}  // namespace
