// Random objects: the class tables, container contents within their bounds,
// gold piles, corpses with their timers and the slower ageing on ice, and
// the set-up of a new object of a kind.

#include "core/timers.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "objects/random_objects.h"
#include "tests/objects/object_fixture.h"

namespace {

// The kinds as a game starts them: every class's chances set.
class RandomObjects : public ObjectTest {
protected:
    void SetUp() override {
        // The base set-up runs first, and the chances are then set on top of it, before each test.
        ObjectTest::SetUp();
        init_object_kinds();
    }
};

int count_contents(const object *box) {
    // Counts the entries of the outermost list: a stack is one entry, and what lies in a nested
    // container is not counted.
    int n = 0;
    for (const object *o = box->contents; o; o = o->next) ++n;
    return n;
}

TEST_F(RandomObjects, ContainersAreFilledWithinTheirBounds) {
    struct box_case {
        int kind, most;
    };
    const box_case boxes[] = {{kind_large_box, 3}, {kind_chest, 5}, {kind_ice_box, 20}, {kind_bag_of_holding, 1}};
    for (const box_case &c : boxes) {
        int largest = 0;
        // Sixty fixed seeds make the draws repeatable, so a failure comes back on the next run.
        for (int seed = 1; seed <= 60; ++seed) {
            seed_random(static_cast<uint32_t>(seed));
            object *box = kept(plain(c.kind));
            fill_container(box);
            int n = count_contents(box);
            EXPECT_LE(n, c.most) << c.kind;
            // The largest filling is remembered because the upper bound alone would also pass if
            // nothing was ever put in.
            if (n > largest) largest = n;
            for (const object *o = box->contents; o; o = o->next) {
                EXPECT_EQ(o->location, loc_contained);
                EXPECT_EQ(o->container, box);
                if (c.kind == kind_ice_box) {
                    EXPECT_EQ(o->kind, kind_corpse);
                    EXPECT_EQ(o->age, 0);
                    EXPECT_EQ(o->timer_count, 0);  // frozen: neither rots nor revives
                }
                if (c.kind == kind_bag_of_holding) {
                    EXPECT_NE(o->kind, kind_bag_of_holding);
                    EXPECT_NE(o->kind, kind_bag_of_tricks);
                    EXPECT_NE(o->kind, kind_wand_cancellation);
                }
                // Rocks share the gem class, so a draw from that class could yield one; the
                // filling must not let it through.
                if (o->object_class == gem_class) {
                    EXPECT_NE(o->kind, kind_rock);
                }
            }
        }
        EXPECT_GT(largest, 0) << c.kind;
    }
}

TEST_F(RandomObjects, ASackInTheStartingInventoryIsEmpty) {
    // Turn 1 with no level being built is how the filling recognises the starting inventory.
    turn_count = 1;
    level_building = false;
    for (int seed = 1; seed <= 20; ++seed) {
        seed_random(static_cast<uint32_t>(seed));
        object *sack = kept(plain(kind_sack));
        fill_container(sack);
        EXPECT_EQ(sack->contents, nullptr);
    }
    // The second loop repeats the same seeds 1 to 20, so the later turn is what makes the
    // difference. A sack may still come out empty, hence the sum over all twenty.
    turn_count = 100;
    int filled = 0;
    for (int seed = 1; seed <= 20; ++seed) {
        seed_random(static_cast<uint32_t>(seed));
        object *sack = kept(plain(kind_sack));
        fill_container(sack);
        EXPECT_LE(count_contents(sack), 1);
        filled += count_contents(sack);
    }
    EXPECT_GT(filled, 0);
}

TEST_F(RandomObjects, RandomObjectsBelongToTheirClass) {
    // The classes are consecutive numbers, so the loop visits each one between the two ends; the
    // three skipped here are not tested for random draws.
    for (int c = weapon_class; c <= venom_class; ++c) {
        if (c == coin_class || c == ball_class || c == chain_class) continue;
        for (int i = 0; i < 30; ++i) {
            object *o = kept(make_random_object(c, false));
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->object_class, c);
            EXPECT_EQ(object_kinds[o->kind].object_class, c);
            EXPECT_GT(o->quantity, 0);
            // The stored weight must already match the quantity drawn, without a further call by
            // whoever asked for the object.
            EXPECT_EQ(o->weight, static_cast<uint32_t>(object_weight(o)));
        }
    }
    // A range whose probabilities are all 0 is drawn uniformly.
    for (int i = 0; i < 20; ++i) {
        int k = random_kind_in_range(kind_ring_adornment, kind_ring_protection);
        EXPECT_GE(k, kind_ring_adornment);
        EXPECT_LE(k, kind_ring_protection);
    }
    // Both ends belong to the range, so a range of one kind can give only that kind.
    EXPECT_EQ(random_kind_in_range(kind_dagger, kind_dagger), kind_dagger);
}

TEST_F(RandomObjects, NewObjectsGetTheirClassSetUp) {
    // Each seed makes the whole set of objects, so the bounds are tested on forty different draws.
    for (int seed = 1; seed <= 40; ++seed) {
        seed_random(static_cast<uint32_t>(seed));
        object *arrows = kept(make_object(kind_arrow, true, false));
        // The bounds fit a draw of 1 to 6 with 5 added.
        EXPECT_GE(arrows->quantity, 6);
        EXPECT_LE(arrows->quantity, 11);
        object *candles = kept(make_object(kind_wax_candle, true, false));
        // The age of a candle is set from its cost, 20 for each unit, and does not depend on the
        // draw.
        EXPECT_EQ(candles->age, 20 * object_kinds[kind_wax_candle].cost);
        EXPECT_GE(candles->quantity, 1);
        EXPECT_LE(candles->quantity, 7);
        object *wand = kept(make_object(kind_wand_light, true, false));  // no direction
        // The wand of wishing below has far tighter bounds than this one, 1 to 3 in place of 11 to
        // 15, so it must be treated apart from the other wands.
        EXPECT_GE(wand->enchantment, 11);
        EXPECT_LE(wand->enchantment, 15);
        object *wish = kept(make_object(kind_wand_wishing, true, false));
        EXPECT_GE(wish->enchantment, 1);
        EXPECT_LE(wish->enchantment, 3);
        object *load = kept(make_object(kind_loadstone, true, false));
        EXPECT_TRUE(load->cursed);
        object *luck = kept(make_object(kind_luckstone, true, false));
        EXPECT_EQ(luck->quantity, 1);
        object *ring = kept(make_object(kind_ring_adornment, true, false));
        EXPECT_FALSE(ring->blessed && ring->cursed);
    }
    // What the hero sees of a new object depends on its class.
    EXPECT_FALSE(kept(plain(kind_potion_water))->appearance_seen);
    EXPECT_TRUE(kept(plain(kind_plate_mail))->appearance_seen);
    EXPECT_FALSE(kept(plain(kind_elven_shield))->appearance_seen);
    EXPECT_TRUE(kept(plain(kind_food_ration))->known);  // no uses_known
    EXPECT_FALSE(kept(plain(kind_dagger))->known);
    shown_lines().clear();
    // This kind cannot be made: the result is null and a message is shown, so callers have to
    // check. The message prints the class as a raw character, here the byte 1.
    EXPECT_EQ(make_object(kind_strange_object, false, false), nullptr);
    EXPECT_EQ(shown_lines().front(), "impossible mkobj 0, sym '\x01'.");
}

TEST_F(RandomObjects, GoldJoinsThePileOnItsSquare) {
    object *gold = make_gold_at(10, 12, 6);
    EXPECT_EQ(gold->quantity, 10);
    // An amount of 0 asks for a random one. It is added to the gold already on the square, so the
    // same record comes back and no second pile is linked below it.
    object *more = make_gold_at(0, 12, 6);
    EXPECT_EQ(more, gold);
    EXPECT_GT(gold->quantity, 11);
    // The weight follows the new total by the rule (quantity + 50) / 100, so it has to be worked
    // out again after each addition.
    EXPECT_EQ(gold->weight, static_cast<uint32_t>((gold->quantity + 50) / 100));
    EXPECT_EQ(gold->nexthere, nullptr);
    // Adding to a pile near the largest count stops there.
    gold->quantity = INT32_MAX - 5;
    make_gold_at(100, 12, 6);
    EXPECT_EQ(gold->quantity, INT32_MAX);
}

TEST_F(RandomObjects, CorpseTimersByKind) {
    // A corpse 300 turns old outside level creation: the short scale.
    object *old_corpse = kept(plain(kind_corpse));
    // A new corpse may already have a timer of its own. It is dropped, so that the one set under
    // test is the only one found.
    drop_object_timers(old_corpse);
    old_corpse->corpse_kind = mk_jackal;
    // For a corpse the age field holds the turn it dates from, not a number of turns.
    old_corpse->age = static_cast<int32_t>(world_clock - 300);
    seed_random(11);
    set_corpse_timer(old_corpse);
    // Seeding again with the same number repeats the draw that set_corpse_timer has just used,
    // which gives the exact turn to expect.
    seed_random(11);
    int expected = random_log_scale(10);
    // cancel_timer returns the turn the timer was due and removes it, so each timer can be read
    // this way once.
    EXPECT_EQ(cancel_timer(timer_rot_corpse, old_corpse), world_clock + expected);

    object *lizard = kept(plain(kind_corpse));
    drop_object_timers(lizard);
    lizard->corpse_kind = mk_lizard;
    set_corpse_timer(lizard);
    EXPECT_EQ(lizard->timer_count, 0);

    object *rider = kept(plain(kind_corpse));
    drop_object_timers(rider);
    rider->corpse_kind = mk_death;
    set_corpse_timer(rider);
    int64_t due = cancel_timer(timer_revive_monster, rider);
    EXPECT_GE(due, world_clock + 12);
    EXPECT_LE(due, world_clock + 500);

    object *troll = kept(plain(kind_corpse));
    drop_object_timers(troll);
    troll->corpse_kind = mk_troll;
    // On a corpse erosion2 is no wear but this mark. Setting the timer uses it up: the field goes
    // back to 0 and the troll gets a rot timer.
    troll->erosion2 = 1;  // the no-revive mark
    set_corpse_timer(troll);
    EXPECT_EQ(troll->erosion2, 0);
    EXPECT_GT(cancel_timer(timer_rot_corpse, troll), 0);
}

TEST_F(RandomObjects, ACorpseRotsHalfAsFastOnIce) {
    object *corpse = plain(kind_corpse);
    drop_object_timers(corpse);
    corpse->corpse_kind = mk_jackal;
    corpse->age = static_cast<int32_t>(world_clock - 40);
    // The timer is started before the corpse is placed, so there is one to retime when it meets
    // the ice.
    start_timer(100, timer_kind_object, timer_rot_corpse, corpse);
    place_object(corpse, 9, 9);  // not ice: nothing changes

    // The argument true has the square count as ice although it is none. The 100 turns left become
    // 200, and the 40 turns of age become 80, so that halving them later gives the real figure
    // again.
    retime_corpse_timer(corpse, true, 0);
    EXPECT_EQ(corpse->recharged, 1);                        // the on-ice mark
    EXPECT_EQ(corpse->age, static_cast<int32_t>(world_clock - 80));
    EXPECT_EQ(corpse_age_on_ice(corpse), corpse->age + 40);  // ages at half speed
    // The on-ice mark stops a second doubling, which would turn 200 into 400.
    retime_corpse_timer(corpse, true, 0);                   // once is enough
    int64_t due = cancel_timer(timer_rot_corpse, corpse);
    EXPECT_EQ(due, world_clock + 200);
    // Reading the due turn removed the timer, so it is started again with the same 200 turns.
    start_timer(200, timer_kind_object, timer_rot_corpse, corpse);

    world_clock += 50;  // 50 turns on the ice count as 25
    remove_object(corpse);
    // Of the 200 turns 50 have passed; the other 150 are halved to 75. The corpse's location
    // decides here, even though the argument still says ice, so it must be removed from the floor
    // first.
    retime_corpse_timer(corpse, true, 0);  // taken off: no longer on the floor
    EXPECT_EQ(corpse->recharged, 0);
    EXPECT_EQ(cancel_timer(timer_rot_corpse, corpse), world_clock + 75);
    kept(corpse);

    // A corpse on the floor of a square that is no longer ice leaves it too.
    object *thawed = plain(kind_corpse);
    drop_object_timers(thawed);
    thawed->corpse_kind = mk_jackal;
    start_timer(60, timer_kind_object, timer_rot_corpse, thawed);
    place_object(thawed, 9, 10);
    retime_corpse_timer(thawed, true, 0);
    EXPECT_EQ(cancel_timer(timer_rot_corpse, thawed), world_clock + 120);
    start_timer(120, timer_kind_object, timer_rot_corpse, thawed);
    // This time the corpse stays on the floor and the argument is false, so the square's own
    // ground decides: 120 turns go back to 60.
    retime_corpse_timer(thawed, false, 0);
    EXPECT_EQ(cancel_timer(timer_rot_corpse, thawed), world_clock + 60);
}

TEST_F(RandomObjects, CorpsesAndStatuesOfAKind) {
    object *corpse = make_corpse_or_statue(kind_corpse, nullptr, mk_newt, 3, 4, false);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->corpse_kind, mk_newt);
    // The corpse is weighed for its final kind, so the stored weight has to be set after the kind
    // is.
    EXPECT_EQ(corpse->weight, monster_kinds[mk_newt].weight);
    EXPECT_EQ(object_piles[3][4], corpse);
    EXPECT_GT(corpse->timer_count, 0);
    object *lizard = make_corpse_or_statue(kind_corpse, nullptr, mk_lizard, 3, 4, false);
    EXPECT_EQ(lizard->timer_count, 0);  // re-timed for its kind: lizards never rot
    object *statue = make_named_corpse_or_statue(kind_statue, mk_newt, 5, 5, "Newton");
    ASSERT_NE(statue, nullptr);
    EXPECT_STREQ(object_own_name(statue), "Newton");
    EXPECT_EQ(object_piles[5][5], statue);
    // A corpse of a monster carries a copy of its record.
    monster *newt = create_monster_record(kind_of(mk_newt), 0);
    newt->hit_points = 3;
    // With -1 for the kind, it is taken from the monster handed in.
    object *remains = make_corpse_or_statue(kind_corpse, newt, -1, 7, 7, false);
    EXPECT_EQ(remains->corpse_kind, mk_newt);
    EXPECT_EQ(remains->attached_kind, attached_monster_record);
    EXPECT_EQ(object_piles[7][7], remains);
    // The record handed out here is separate from both the corpse's data and the living newt, so
    // it is freed on its own, and the newt as well.
    monster *copy = attached_monster(remains, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind_number, mk_newt);
    EXPECT_EQ(copy->hit_points, 3);
    EXPECT_EQ(copy->minvent, nullptr);
    free_monster_record(copy);
    free_monster_record(newt);

    shown_lines().clear();
    // A kind that is neither corpse nor statue brings a complaint giving the kind's number, but
    // the object is made all the same.
    object *odd = make_corpse_or_statue(kind_boulder, nullptr, -1, 6, 6, false);
    EXPECT_EQ(shown_lines().front(), "making corpstat type 426");
    EXPECT_EQ(odd->kind, kind_boulder);
}

TEST_F(RandomObjects, BurningAndRotting) {
    // A wand of fire never burns, whatever its wood.
    object_kinds[kind_wand_fire].bits = static_cast<uint16_t>((object_kinds[kind_wand_fire].bits & ~(0x1F << kb_material_shift)) |
                                                              mat_wooden << kb_material_shift);
    struct material_case {
        int kind;
        bool burns, rots;
    };
    // The wooden wand of fire rots but does not burn, so its exception covers burning alone. The
    // credit card is the opposite case, the one row that burns without rotting.
    const material_case cases[] = {
        {kind_scroll_light, true, true},  {kind_club, true, true},         {kind_leather_armor, true, true},
        {kind_credit_card, true, false},  {kind_dagger, false, false},     {kind_potion_water, false, false},
        {kind_wand_fire, false, true},    {kind_worm_tooth, true, true},
    };
    for (const material_case &c : cases) {
        object *o = kept(plain(c.kind));
        EXPECT_EQ(object_can_burn(o), c.burns) << c.kind;
        EXPECT_EQ(object_can_rot(o), c.rots) << c.kind;
    }
}

}  // namespace
