// Shopkeepers, bills, prices, buying, selling, usage fees, paying, theft and
// the end of the game in a shop, played on the shop fixture's general store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bones_load.h"
#include "core/bytes.h"
#include "core/messages.h"
#include "magic/magic.h"
#include "monsters/monster_turn.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "tests/monsters/shop_fixture.h"

namespace {

// ---------------------------------------------------------------------------
// The bill

TEST_F(ShopTest, PickingUpBillsTheGoodsWithAPerUnitQuote) {
    int kind = known_kind_costing(weapon_class, 10);
    // A kind of 0 means that no object of this class has the wanted list cost, and the rest of the
    // test would be about nothing.
    ASSERT_NE(kind, 0);
    object *o = pick_up(for_sale(kind, 3));
    EXPECT_TRUE(o->unpaid);
    ASSERT_EQ(ext()->bill_count, 1);
    // A bill entry holds the price of one unit, with the quantity beside it, so three at 10 each
    // cost 30 in unpaid_cost.
    EXPECT_EQ(ext()->entries[0].price, 10);
    EXPECT_EQ(ext()->entries[0].quantity, 3);
    EXPECT_EQ(unpaid_cost(o), 30);
    // The quote names the price per unit and the object as if it were one.
    int32_t quantity = o->quantity;
    // The quantity is set to 1 for a moment to get the singular name, then put back, since the
    // object in the pack is still a stack of three.
    o->quantity = 1;
    std::string one = object_short_name(o);
    o->quantity = quantity;
    EXPECT_TRUE(said_part("; only 10 zorkmids per " + one + ".\"")) << all_said();
}

TEST_F(ShopTest, AFullBillGivesGoodsAwayAndASplitOfABilledStackIsFree) {
    int kind = known_kind_costing(weapon_class, 10);
    object *stack = pick_up(for_sale(kind, 4));
    // Raising the count alone makes the bill look full, while entry 0 still belongs to the stack
    // that was picked up.
    ext()->bill_count = bill_size;  // the other 199 entries name nothing carried
    object *more = pick_up(for_sale(kind_rock));
    EXPECT_TRUE(said("You got that for free!")) << all_said();
    EXPECT_FALSE(more->unpaid);
    EXPECT_EQ(ext()->bill_count, bill_size);
    // The piece split off needs an entry of its own and there is no room for one, so it leaves the
    // bill. The entry of the stack still drops from 4 to 3.
    object *part = splitobj(stack, 1);
    EXPECT_FALSE(part->unpaid);
    EXPECT_TRUE(stack->unpaid);
    EXPECT_EQ(ext()->entries[0].quantity, 3);
    EXPECT_EQ(ext()->bill_count, bill_size);
}

TEST_F(ShopTest, ASplitOfABilledStackGetsAnEntryOfItsOwnAtTheSamePrice) {
    int kind = known_kind_costing(weapon_class, 10);
    object *stack = pick_up(for_sale(kind, 4));
    object *part = splitobj(stack, 1);
    EXPECT_TRUE(part->unpaid);
    ASSERT_EQ(ext()->bill_count, 2);
    // The split divides the billed quantity between two entries, 3 + 1 = 4, so the hero owes the
    // same as before.
    EXPECT_EQ(onbill(stack, keeper, false)->quantity, 3);
    EXPECT_EQ(onbill(part, keeper, false)->quantity, 1);
    EXPECT_TRUE(same_price(stack, part));
}

TEST_F(ShopTest, SurchargeOnThenOffRestoresEveryPriceExactly) {
    ext()->bill_count = bill_size;
    for (int i = 0; i < bill_size; ++i) {
        ext()->entries[i].price = i * 37 + 1;
        ext()->entries[i].quantity = 1;
    }
    add_surcharge(keeper);
    EXPECT_FALSE(keeper->peaceful);
    // Entry 99 starts at 99 * 37 + 1 = 3664. The surcharge adds a third rounded up, (3664 + 2) / 3
    // = 1222, which makes 4886.
    EXPECT_EQ(ext()->entries[99].price, 3664 + (3664 + 2) / 3);
    remove_surcharge(keeper);
    EXPECT_TRUE(keeper->peaceful);
    // The prices 1, 38, 75 and so on leave the remainders 1, 2 and 0 when divided by three, so
    // rounding is tried in each of its cases. A price off by one here would make anger and
    // appeasement change the bill for good.
    for (int i = 0; i < bill_size; ++i) EXPECT_EQ(ext()->entries[i].price, i * 37 + 1) << i;
    // A keeper turned hostile by other code takes the surcharge at the next lookup.
    keeper->peaceful = false;
    EXPECT_EQ(next_shopkeeper(fmon, false), keeper);
    EXPECT_EQ(ext()->surcharged, 1);
    // The smallest price shows the rounding best: 1 + (1 + 2) / 3 = 2.
    EXPECT_EQ(ext()->entries[0].price, 2);
}

TEST_F(ShopTest, ReturningWhatIsLeftOfAPartlyUsedStackBillsTheUsedPartAsACopy) {
    int kind = known_kind_costing(weapon_class, 10);
    object *o = pick_up(for_sale(kind, 5));
    o->quantity = 3;  // two of the five used up
    // These three calls follow the order of a real drop: out of the pack, onto the floor, then
    // offered to the keeper, who must find the object lying on the square.
    remove_from_inventory(o);
    place_object(o, hero.x, hero.y);
    sell_dropped_object(o, hero.x, hero.y);
    EXPECT_FALSE(o->unpaid);
    ASSERT_EQ(ext()->bill_count, 1);
    const bill_entry &b = ext()->entries[0];
    // Five were billed and three came back, so two remain owed as used up.
    EXPECT_EQ(b.quantity, 2);
    EXPECT_EQ(b.used_up, 1);
    ASSERT_NE(bill_objects, nullptr);
    EXPECT_EQ(bill_objects->id, b.object_id);
    // The returned object keeps its own id and is off the bill. The entry now names a copy with a
    // new id, kept in bill_objects to stand for the two that are gone.
    EXPECT_NE(b.object_id, o->id);
    EXPECT_EQ(bill_objects->location, loc_onbill);
    EXPECT_EQ(doinvbill(0), 1);
}

TEST_F(ShopTest, AnUnpaidObjectFreedIsKeptAsUsedUpGoods) {
    int kind = known_kind_costing(weapon_class, 10);
    object *o = pick_up(for_sale(kind, 2));
    uint32_t id = o->id;
    destroy_inventory_object(o);
    ASSERT_NE(bill_objects, nullptr);
    // An object used up whole is not copied: the thing itself, with its old id, moves to the list
    // of used-up goods so that the bill can still name it.
    EXPECT_EQ(bill_objects->id, id);
    EXPECT_EQ(ext()->entries[0].used_up, 1);
    EXPECT_EQ(bill_entry_object(&ext()->entries[0]), bill_objects);
    clear_all_unpaid(keeper);
    EXPECT_EQ(bill_objects, nullptr);
    EXPECT_EQ(ext()->bill_count, 0);
}

// Unpaid food or a spellbook freed in the shop stays on the used-up goods,
// yet is no longer the meal in progress nor the book being studied.
TEST_F(ShopTest, UnpaidFoodOrABookFreedIsNoLongerBeingEatenOrStudied) {
    object *food = pick_up(for_sale(kind_food_ration));
    object *book = pick_up(for_sale(kind_spellbook_force_bolt));
    ASSERT_TRUE(food->unpaid && book->unpaid);
    // Both pointers are set by hand to the unpaid objects. Since those objects live on in the
    // used-up goods, a pointer that was not cleared would let a meal or a study go on with
    // something already consumed.
    meal_state.piece = food;
    studied_book = book;
    destroy_inventory_object(food);
    destroy_inventory_object(book);
    EXPECT_EQ(meal_state.piece, nullptr);
    EXPECT_EQ(studied_book, nullptr);
    EXPECT_EQ(ext()->entries[0].used_up, 1);
    EXPECT_EQ(ext()->entries[1].used_up, 1);
    reset_meal_state();
}

// A thing used up on the shop floor leaves a copy on the bill; used up
// outside any shop, no keeper takes the copy and nothing is left of it (the
// sanitizer build's leak check sees a copy left behind).
TEST_F(ShopTest, AUsedUpThingIsBilledAsACopyOnlyInsideTheShop) {
    int kind = known_kind_costing(weapon_class, 10);
    object *o = pick_up(for_sale(kind, 1));
    shop_bill_copy(o);
    ASSERT_NE(bill_objects, nullptr);
    EXPECT_NE(bill_objects->id, o->id);
    // The original is marked as free of charge, because from now on the copy carries the debt.
    // Without the mark the same thing could be charged twice.
    EXPECT_TRUE(o->no_charge);
    // Emptying the used-up goods here is what gives the second half its meaning: bill_objects
    // being null afterwards shows that the call outside made no entry.
    clear_all_unpaid(keeper);

    object *mine = own(kind_dagger);
    hero.shops_here[0] = 0;  // the hero stands outside
    shop_bill_copy(mine);
    EXPECT_EQ(bill_objects, nullptr);
    EXPECT_TRUE(mine->no_charge);
    EXPECT_FALSE(mine->unpaid);
}

// ---------------------------------------------------------------------------
// Prices

TEST_F(ShopTest, AKnownKindOfListCostTenCostsByCharismaAndTheSuckerRule) {
    int kind = known_kind_costing(weapon_class, 10);
    object *o = for_sale(kind);
    struct {
        int charisma;
        bool dunce_cap;
        long price;
    } cases[] = {{25, false, 5}, {13, false, 10}, {3, false, 20}, {3, true, 26}, {18, false, 7}, {16, false, 8},
                 {9, false, 13}, {6, false, 15}};
    for (const auto &c : cases) {
        set_charisma(c.charisma);
        object cap{};
        cap.kind = kind_dunce_cap;
        worn_helmet = c.dunce_cap ? &cap : nullptr;
        EXPECT_EQ(buying_price(o, keeper), c.price) << "Cha " << c.charisma << (c.dunce_cap ? " with a dunce cap" : "");
        // The cap is a local object that ends with this round of the loop, so the global helmet
        // pointer must be cleared before then.
        worn_helmet = nullptr;
    }
}

TEST_F(ShopTest, AnAngryKeeperAddsAThirdAndNothingCostsLessThanOne) {
    int kind = known_kind_costing(armor_class, 100);
    ASSERT_NE(kind, 0);
    object *o = for_sale(kind);
    EXPECT_EQ(buying_price(o, keeper), 100);
    add_surcharge(keeper);
    // The surcharge is a third rounded up: 100 + (100 + 2) / 3 = 134.
    EXPECT_EQ(buying_price(o, keeper), 134);
    remove_surcharge(keeper);
    // Uncursed water has no list price: it is quoted as 5, and never below 1.
    object *water = for_sale(kind_potion_water);
    object_kinds[kind_potion_water].flags |= kf_name_known;
    EXPECT_EQ(base_price(water, false), 0);
    EXPECT_EQ(buying_price(water, keeper), 5);
    set_charisma(25);
    // Half of the quoted 5 is 2.5, and the fraction is dropped.
    EXPECT_EQ(buying_price(water, keeper), 2);
}

TEST_F(ShopTest, UnidentifiedGlassIsQuotedAsOneGemAndSoldForAFewZorkmids) {
    object *a = for_sale(kind_white_glass), *b = for_sale(kind_white_glass);
    long price = buying_price(a, keeper);
    // Two separate pieces of the same glass must get the same quote, and it must be the price of a
    // real gem. A price that differed between them would tell the hero that they are glass.
    EXPECT_EQ(buying_price(b, keeper), price);
    EXPECT_TRUE(price == object_kinds[kind_opal].cost || price == object_kinds[kind_diamond].cost) << price;
    long offer = selling_price(a, keeper);
    EXPECT_GE(offer, 3);
    EXPECT_LE(offer, 8);
}

TEST_F(ShopTest, ContentsAreValuedOnceHoweverDeepTheNesting) {
    object *outer = plain(kind_sack);
    object *inner = plain(kind_sack);
    int ring = known_kind_costing(ring_class, 100);
    ASSERT_NE(ring, 0);
    object *r = plain(ring);
    r->appearance_seen = true;
    add_to_container(inner, r);
    add_to_container(outer, inner);
    kept(outer);
    // The ring lies two sacks deep. The total is the price of the inner sack plus one ring, 50
    // when selling and 100 when buying; the outer sack itself is not part of its contents, and a
    // ring counted at both levels would show as a higher sum.
    EXPECT_EQ(contained_value(outer, keeper, 0, true, false), selling_price(inner, keeper) + 50);
    EXPECT_EQ(contained_value(outer, keeper, 0, false, false), buying_price(inner, keeper) + 100);
}

// ---------------------------------------------------------------------------
// Selling

TEST_F(ShopTest, AKeeperShortOfGoldOffersOnlyWhatItHasThenCredit) {
    int kind = known_kind_costing(armor_class, 100);
    object *first = own(kind), *second = own(kind);
    // The keeper would give 50, half the list cost, but owns 30. The first sale takes that, which
    // leaves nothing for the second, so credit is offered instead.
    keeper->gold = 30;
    answer("yy");
    drop_all({first, second});
    // The number of questions is asserted before the first two are read by index.
    ASSERT_GE(port_state.questions.size(), 2u);
    EXPECT_NE(port_state.questions[0].find(" offers only 30 gold pieces for your "), std::string::npos)
        << port_state.questions[0];
    EXPECT_EQ(keeper->gold, 0);
    EXPECT_EQ(hero.gold, 30);
    EXPECT_TRUE(said("Quillibrand cannot pay you at present.")) << all_said();
    EXPECT_NE(port_state.questions[1].find("Will you accept 45 zorkmids in credit for "), std::string::npos)
        << port_state.questions[1];
    // Credit is given at nine tenths of the offer: 50 * 9 / 10 = 45.
    EXPECT_EQ(ext()->credit, 45);
    EXPECT_FALSE(first->no_charge);
    EXPECT_FALSE(second->no_charge);
}

TEST_F(ShopTest, AnOfferOfOneGivesACreditOfOne) {
    int kind = known_kind_costing(tool_class, 2);
    ASSERT_NE(kind, 0);
    keeper->gold = 0;
    answer("y");
    drop_all({own(kind)});
    // The offer for a tool costing 2 is 1. Nine tenths of that would drop to 0 in whole numbers,
    // yet the hero must get at least one zorkmid of credit.
    EXPECT_EQ(ext()->credit, 1);
}

TEST_F(ShopTest, AllSellsTheRestOfTheDropAndQuitRefusesIt) {
    int kind = known_kind_costing(armor_class, 100);
    object *a = own(kind), *b = own(kind), *c = own(kind);
    answer("a");
    drop_all({a, b, c});
    // One "a" answers for the rest of the drop, so three pieces sold at 50 each bring 150 with a
    // single question.
    EXPECT_EQ(port_state.questions.size(), 1u);
    EXPECT_EQ(hero.gold, 150);
    EXPECT_FALSE(c->no_charge);

    // The questions of the first drop are cleared so that the count below is that of the second
    // drop alone.
    port_state.questions.clear();
    object *d = own(kind), *e = own(kind);
    answer("q");
    drop_all({d, e});
    EXPECT_EQ(port_state.questions.size(), 1u);
    EXPECT_EQ(hero.gold, 150);
    // Refused goods stay the hero's: lying on the shop floor they are marked no_charge, which lets
    // them be picked up again without a bill. Goods sold above lack the mark.
    EXPECT_TRUE(d->no_charge);
    EXPECT_TRUE(e->no_charge);
}

// Goods left in a robbed shop go to restock it; the keeper's thanks are
// speech, heard only with the sound option on.
TEST_F(ShopTest, ARobbedKeeperThanksForTheRestockInSpeech) {
    int kind = known_kind_costing(armor_class, 100);
    for (bool sound : {true, false}) {
        gflags.sound = sound;
        ext()->stolen_goods_value = 500;
        shown_lines().clear();
        object *o = own(kind);
        drop_all({o});
        // The contribution lowers the stolen value whether or not the thanks are heard, so the
        // sound option changes the message and not the account.
        EXPECT_LT(ext()->stolen_goods_value, 500);
        EXPECT_EQ(said("\"Thank you for your contribution to restock this recently plundered shop.\""), sound)
            << all_said();
    }
    gflags.sound = true;
}

TEST_F(ShopTest, DroppedGoldPaysTheDebtFirst) {
    // Debt and gold debt start equal and must fall together. Five coins leave 20 - 5 = 15 in both,
    // and the next fifteen clear the debt exactly.
    ext()->debt = ext()->gold_debt = 20;
    object *coins = plain(kind_gold_piece, 5);
    place_object(coins, hero.x, hero.y);
    sell_dropped_object(coins, hero.x, hero.y);
    EXPECT_TRUE(said("Your debt is partially paid off.")) << all_said();
    EXPECT_EQ(ext()->debt, 15);
    EXPECT_EQ(ext()->gold_debt, 15);
    object *more = plain(kind_gold_piece, 15);
    place_object(more, hero.x, hero.y);
    sell_dropped_object(more, hero.x, hero.y);
    EXPECT_TRUE(said("Your debt is paid off.")) << all_said();
    EXPECT_EQ(ext()->debt, 0);
}

// ---------------------------------------------------------------------------
// Usage fees

TEST_F(ShopTest, UsingAnUnpaidWandCostsAFeeAndAnEmptyOneNothing) {
    object *wand = pick_up(for_sale(kind_wand_striking));
    wand->enchantment = 5;
    charge_unpaid_usage(wand);
    // For this wand one use costs a quarter of its buying price, in whole numbers, and the fee
    // goes into the debt rather than into a bill entry.
    EXPECT_EQ(ext()->debt, buying_price(wand, keeper) / 4);
    long debt = ext()->debt;
    // For a wand this field holds the charges left. At 0 the use is worth nothing, so the debt has
    // to stay as it was.
    wand->enchantment = 0;
    charge_unpaid_usage(wand);
    EXPECT_EQ(ext()->debt, debt);
}

// ---------------------------------------------------------------------------
// Paying

TEST_F(ShopTest, APartlyUsedEntryIsPaidForThenBoughtWithoutTheItemizedQuestion) {
    int kind = known_kind_costing(weapon_class, 10);
    object *o = pick_up(for_sale(kind, 5));
    // Lowering the quantity by hand stands for two units used up. The entry still says five, and
    // the difference is what dopay treats as the used part.
    o->quantity = 3;
    hero.gold = 100;
    // The first answer pays for the two used, 2 * 10 = 20, and the second buys the three left, 3 *
    // 10 = 30. That takes 50 of the 100 gold pieces.
    answer("yy");
    EXPECT_EQ(dopay(), 1);
    for (const std::string &q : port_state.questions) EXPECT_EQ(q.find("Itemized billing?"), std::string::npos);
    EXPECT_TRUE(said_part("paid for ")) << all_said();
    EXPECT_TRUE(said_part("at a cost of 20 gold pieces.")) << all_said();
    EXPECT_TRUE(said_part("bought ")) << all_said();
    EXPECT_TRUE(said_part("for 30 gold pieces.")) << all_said();
    EXPECT_EQ(hero.gold, 50);
    EXPECT_EQ(ext()->bill_count, 0);
    EXPECT_FALSE(o->unpaid);
    EXPECT_TRUE(said("\"Thank you for shopping in Quillibrand's general store!\"")) << all_said();
}

// Skipping the used part and then agreeing to buy the rest in hand is
// refused: the used part is to be paid for first.
TEST_F(ShopTest, BuyingWhatIsLeftBeforePayingForTheUsedPartIsRefused) {
    int kind = known_kind_costing(weapon_class, 10);
    object *o = pick_up(for_sale(kind, 5));
    o->quantity = 3;
    hero.gold = 100;
    // The first answer skips the used part, the second agrees to buy the rest. Gold, bill entry
    // and unpaid mark must then be just as they were, although dopay still returns 1.
    answer("ny");
    EXPECT_EQ(dopay(), 1);
    EXPECT_TRUE(said_part("\"Please pay for the other ")) << all_said();
    EXPECT_TRUE(said_part(" before buying these.\"")) << all_said();
    EXPECT_EQ(hero.gold, 100);
    EXPECT_EQ(ext()->bill_count, 1);
    EXPECT_TRUE(o->unpaid);
    EXPECT_EQ(o->quantity, 3);
    EXPECT_FALSE(said_part("Thank you for shopping")) << all_said();
}

TEST_F(ShopTest, PayingExactlyTheCheapestLineBuysIt) {
    int kind = known_kind_costing(weapon_class, 10);
    object *o = pick_up(for_sale(kind));
    // The gold equals the price, the edge of what can be afforded. A comparison that asked for
    // more than the price would refuse this sale.
    hero.gold = 10;
    answer("y");
    EXPECT_EQ(dopay(), 1);
    EXPECT_EQ(hero.gold, 0);
    EXPECT_FALSE(o->unpaid);
}

TEST_F(ShopTest, AHostileKeeperWithNothingStolenTakesExactlyAThousand) {
    add_surcharge(keeper);
    remove_monster_at(keeper->x, keeper->y);
    put_monster_at(keeper, hero.x + 1, hero.y);
    // One gold piece short of a thousand, the offer is turned down and the gold stays with the
    // hero. At exactly 1000 the keeper takes the whole sum, adds it to its own 1000 and calms
    // down.
    hero.gold = 999;
    EXPECT_EQ(dopay(), 1);
    EXPECT_TRUE(said("Quillibrand is after your hide, not your money!")) << all_said();
    EXPECT_TRUE(said("Besides, you don't have enough to interest him.")) << all_said();
    EXPECT_EQ(hero.gold, 999);
    EXPECT_FALSE(keeper->peaceful);
    hero.gold = 1000;
    EXPECT_EQ(dopay(), 1);
    EXPECT_EQ(hero.gold, 0);
    EXPECT_EQ(keeper->gold, 2000);
    EXPECT_TRUE(keeper->peaceful);  // it was another customer's keeper
}

// The keeper's last customer is this player whatever the case of the name:
// appeasing it then fails one time in three.
TEST_F(ShopTest, AppeasingTheKeeperThatChasedThisPlayerFailsOneTimeInThree) {
    std::snprintf(ext()->customer_name, sizeof ext()->customer_name, "%s", "tAMSIN");
    remove_monster_at(keeper->x, keeper->y);
    put_monster_at(keeper, hero.x + 1, hero.y);
    int still_angry = 0;
    for (int i = 0; i < 60; ++i) {
        // A failed attempt leaves the keeper hostile with its surcharge on, so anger is renewed
        // just for a keeper that was calmed in the round before.
        if (keeper->peaceful) add_surcharge(keeper);
        hero.gold = 1000;
        shown_lines().clear();
        EXPECT_EQ(dopay(), 1);
        if (said("But Quillibrand is as angry as ever.")) ++still_angry;
        EXPECT_EQ(said("But Quillibrand is as angry as ever."), !keeper->peaceful) << all_said();
    }
    // A third of 60 is 20, with a standard deviation of about 3.7. The bounds accept 9 to 34, wide
    // enough for chance, yet they rule out a keeper that is calmed nearly always or hardly at all.
    EXPECT_GT(still_angry, 8);
    EXPECT_LT(still_angry, 35);
}

// A keeper pacified away from its shop goes back to its post; out of sight
// there, it "suddenly disappears", named in the middle of the line as
// anywhere else in it.
TEST_F(ShopTest, APacifiedKeeperSentHomeOutOfSightSuddenlyDisappears) {
    hero.properties[prop_hallucination].intrinsic = 1000;
    int lines = 0;
    // Hallucination changes the name shown at random, so twelve seeds are tried to get different
    // names into the line.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        seed_random(seed);
        add_surcharge(keeper);
        remove_monster_at(keeper->x, keeper->y);
        put_monster_at(keeper, hero.x, hy + 2);
        // The sight rows are indexed by y and then x. The keeper's square below the shop is made
        // visible and its post is not, so the hero sees it go but not arrive.
        current_sight.rows[hy + 2][hero.x] |= sight_in_sight | sight_could_see;
        current_sight.rows[post_y][post_x] = 0;
        shown_lines().clear();
        pacify_shopkeeper(keeper, true);
        EXPECT_EQ(keeper->x, post_x);
        for (const std::string &line : shown_lines())
            if (line.rfind("Satisfied, ", 0) == 0) {
                ++lines;
                // A name that begins with an article must have it in lower case after the comma.
                // The count of twelve at the end makes sure that the line was there to be checked
                // for each seed.
                EXPECT_EQ(line.rfind("Satisfied, The ", 0), std::string::npos) << line;
            }
        current_sight.rows[hy + 2][hero.x] = 0;
    }
    EXPECT_EQ(lines, 12);
    hero.properties[prop_hallucination].intrinsic = 0;
}

TEST_F(ShopTest, GoldOnlyInABagSeemsToBeNoneAndIsNeverTaken) {
    int kind = known_kind_costing(weapon_class, 10);
    pick_up(for_sale(kind));
    object *sack = own(kind_sack);
    // Gold in a container is not part of hero.gold. Both attempts to pay must ignore it, and the
    // sack must still hold its 50 coins after each of them.
    add_to_container(sack, plain(kind_gold_piece, 50));
    hero.gold = 0;
    EXPECT_EQ(dopay(), 0);
    EXPECT_TRUE(said("You seem to have no money or credit.")) << all_said();
    EXPECT_EQ(coins_inside(sack), 50);

    ext()->bill_count = 0;
    clear_all_unpaid(nullptr);
    // The bill is emptied and a theft booked instead, so the second attempt takes the path of an
    // angry keeper, which uses up a move where the first attempt returned 0.
    ext()->stolen_goods_value = 200;
    add_surcharge(keeper);
    EXPECT_EQ(dopay(), 1);
    EXPECT_TRUE(said("Moreover, you seem to have no money.")) << all_said();
    EXPECT_EQ(coins_inside(sack), 50);
}

TEST_F(ShopTest, CarryingGoodsOutOfTheShopIsATheft) {
    int kind = known_kind_costing(armor_class, 100);
    object *o = pick_up(for_sale(kind));
    long booked = charge_stolen_goods(o, hero.x, hero.y, false, false);
    // The return value is the sum booked as stolen, and the same sum appears in the keeper's
    // account. The theft also makes the keeper hostile, pursuing and ready to follow the hero.
    EXPECT_EQ(booked, 100);
    EXPECT_EQ(ext()->stolen_goods_value, 100);
    EXPECT_FALSE(keeper->peaceful);
    EXPECT_EQ(ext()->pursuing, 1);
    EXPECT_TRUE(shopkeeper_follows_hero(keeper));
    EXPECT_TRUE(said("Quillibrand booms: \"Tamsin, you are a thief!\"")) << all_said();
}

TEST_F(ShopTest, BreakingGoodsUsesTheCreditThenOwes) {
    int kind = known_kind_costing(armor_class, 100);
    object *o = pick_up(for_sale(kind));
    ext()->credit = 30;
    // With the first flag set the loss is charged as a debt: 100 less the credit of 30 leaves 70,
    // and the credit is used up.
    charge_stolen_goods(o, hero.x, hero.y, true, false);
    EXPECT_TRUE(said("You still owe Quillibrand 70 zorkmids for it!")) << all_said();
    EXPECT_EQ(ext()->debt, 70);
    EXPECT_EQ(ext()->credit, 0);
}

// ---------------------------------------------------------------------------
// The end of the game

TEST_F(ShopTest, DyingWithAnUnpaidItemGivesTheKeeperEverything) {
    int kind = known_kind_costing(weapon_class, 10);
    pick_up(for_sale(kind));
    own(kind_sack);
    hero.gold = 40;
    // The argument tells how the game ended: 1 for a death, 0 for quitting and -1 for an escape in
    // these tests. True comes back here, where the keeper had an unpaid item to claim.
    EXPECT_TRUE(settle_shops_at_end(1));
    EXPECT_TRUE(said("Quillibrand comes and takes all your possessions.")) << all_said();
    EXPECT_EQ(hero.gold, 0);
    EXPECT_EQ(keeper->gold, 1040);
    EXPECT_EQ(ext()->bill_count, 0);
    // The gold changes hands while settling, 1000 + 40 = 1040. The pack is laid down by this
    // separate call, which empties the inventory onto the hero's square.
    move_possessions_to_spot();
    EXPECT_EQ(invent, nullptr);
    EXPECT_NE(object_piles[hero.x][hero.y], nullptr);
}

// Away from its shop a keeper takes what it is owed, "you owed" when its last
// customer is this player, the case of the name aside.
TEST_F(ShopTest, AKeeperAwayFromItsShopTakesWhatItIsOwed) {
    const struct {
        const char *customer, *line;
    } cases[] = {
        {"tAMSIN", "Quillibrand takes the 100 zorkmids you owed him."},
        {"Orvald", "Quillibrand takes the 100 zorkmids owed him."},
    };
    remove_monster_at(keeper->x, keeper->y);
    put_monster_at(keeper, hero.x + 1, hero.y);
    for (const auto &c : cases) {
        // Settling changes the keeper's state and the hero's gold, so the whole situation is set
        // up anew for each customer. Of 150 gold pieces the 100 owed are taken, which leaves 50.
        hero.shops_here[0] = 0;
        std::snprintf(ext()->customer_name, sizeof ext()->customer_name, "%s", c.customer);
        ext()->stolen_goods_value = 100;
        ext()->pursuing = 1;
        keeper->peaceful = false;
        hero.gold = 150;
        shown_lines().clear();
        settle_shops_at_end(1);
        EXPECT_TRUE(said(c.line)) << c.customer << ": " << all_said();
        EXPECT_EQ(hero.gold, 50) << c.customer;
    }
}

// A second keeper in sight looks at the dead hero's corpse; after quitting
// it says nothing.
TEST_F(ShopTest, OnlyADeadHerosCorpseIsLookedAtByTheOtherKeepers) {
    for (int how : {1, 0}) {
        monster *other = second_keeper();
        put_monster_at(other, hero.x + 2, hero.y + 1);
        shown_lines().clear();
        settle_shops_at_end(how);
        EXPECT_EQ(said_part("looks at your corpse"), how == 1) << how << ": " << all_said();
        // The extra keeper is taken off the grid and the monster list before its record is freed,
        // so the next round starts with the fixture's keeper alone again.
        remove_monster_at(other->x, other->y);
        relmon(other);
        free_monster_record(other);
    }
}

TEST_F(ShopTest, APeacefulKeeperOwedNothingInheritsAndEscapingSettlesNothing) {
    own(kind_sack);
    EXPECT_FALSE(settle_shops_at_end(-1));
    EXPECT_TRUE(shown_lines().empty());
    // The keeper inherits the pack, yet the result is false, unlike the true returned for a hero
    // who died with an unpaid item.
    EXPECT_FALSE(settle_shops_at_end(1));
    EXPECT_TRUE(said("Quillibrand gratefully inherits all your possessions.")) << all_said();
}

// ---------------------------------------------------------------------------
// Stored forms

TEST_F(ShopTest, AStoredBillCountAbove200IsRefusedBeforeTheRecordIsMade) {
    struct {
        int32_t count;
        bool taken;
    } cases[] = {{0, true}, {200, true}, {201, false}, {-1, false}};
    for (const auto &c : cases) {
        ext()->bill_count = c.count;
        for (int i = 0; i < bill_size; ++i) ext()->entries[i].quantity = 1;
        std::vector<uint8_t> bytes;
        byte_writer out{&bytes};
        write_monster_image(out, keeper, kinds_table_stored_address);
        byte_reader in(bytes.data(), bytes.size());
        std::string error;
        monster *back = read_monster_image(in, keeper->extension_length, kinds_table_stored_address, &error);
        EXPECT_EQ(back != nullptr, c.taken) << c.count << ": " << error;
        if (back) {
            EXPECT_EQ(keeper_ext(back)->bill_count, c.count);
            free_monster_record(back);
        } else {
            EXPECT_NE(error.find("bill count"), std::string::npos) << error;
        }
    }
    // The last case leaves -1 in the live keeper's bill, which must not reach the fixture's
    // TearDown.
    ext()->bill_count = 0;
}

TEST_F(ShopTest, TheShopDamageListComesBackAndACountBeyondTheBytesIsRefused) {
    auto *d = static_cast<shop_damage *>(checked_alloc(sizeof(shop_damage)));
    *d = shop_damage{nullptr, 77, 400, 9, 4, terrain_hwall};
    current_level.damage = d;
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_shop_damage(out);
    // The stored list is a four-byte count followed by one fixed-size image for each record.
    EXPECT_EQ(bytes.size(), 4u + shop_damage_image_size);
    std::string error;
    byte_reader in(bytes.data(), bytes.size());
    ASSERT_TRUE(restore_shop_damage(in, &error)) << error;
    ASSERT_NE(current_level.damage, nullptr);
    EXPECT_EQ(current_level.damage->cost, 400);
    EXPECT_EQ(current_level.damage->x, 9);

    // The first byte is the low end of the count, so this turns 1 into 2. The reader must notice
    // that the bytes cannot hold two records and leave the level without a damage list.
    bytes[0] = 2;  // two records claimed, one stored
    byte_reader cut(bytes.data(), bytes.size());
    EXPECT_FALSE(restore_shop_damage(cut, &error));
    EXPECT_NE(error.find("do not fit"), std::string::npos) << error;
    EXPECT_EQ(current_level.damage, nullptr);
}

// A level read back with its keeper at home: the damage old enough is
// repaired as it would have been while the hero was away and dropped; the
// rest comes back in front of the list, so in the reverse order, and a
// bones level's records are shifted by the time since it was saved.
TEST_F(ShopTest, ALevelReadBackHasItsOldDamageRepairedAndTheRestReversed) {
    turn_count = 1000;
    // A game in play: the hero and the shop on level 1.
    const level_id before = hero.level;
    // The hero's level and the level number in the keeper's extension have to agree, so that the
    // keeper counts as at home and does the repairs.
    hero.level = {0, 1};
    ext()->shop_level_number = 1;
    const int wall_x = hx + 1;
    auto damage = [](int32_t turn, int x, int y) {
        auto *d = static_cast<shop_damage *>(checked_alloc(sizeof(shop_damage)));
        *d = shop_damage{nullptr, turn, 10, static_cast<int8_t>(x), static_cast<int8_t>(y), terrain_hwall};
        // The wall is opened while the record names wall as the terrain to restore, so a repaired
        // square can be told from an open one.
        level_cell(x, y).terrain = terrain_room;  // the hole in the wall
        return d;
    };
    // At turn 1000 the three records are 900, 2 and 1 turns old. Just the first is old enough to
    // be mended.
    shop_damage *old = damage(100, wall_x, 4);
    old->next = damage(998, wall_x, 6);
    old->next->next = damage(999, wall_x, 7);
    current_level.damage = old;
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_shop_damage(out);

    std::string error;
    byte_reader in(bytes.data(), bytes.size());
    ASSERT_TRUE(restore_shop_damage(in, &error)) << error;
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(level_cell(wall_x, 4).terrain, terrain_hwall) << "repaired while the hero was away";
    const shop_damage *first = current_level.damage;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->next, nullptr);
    // Each record kept is put in front of the list, so the one stored last, at y = 7, comes first.
    EXPECT_EQ(first->y, 7);
    EXPECT_EQ(first->next->y, 6);
    EXPECT_EQ(level_cell(wall_x, 6).terrain, terrain_room);

    // The same bytes as a bones level's, with no keeper left to mend them.
    room_table[0].resident = nullptr;
    // The shift applies to a restore made between these calls, so bones loading is opened before
    // the read and closed straight after it.
    begin_bones_load(nullptr);
    set_bones_time_shift(500);
    byte_reader ghostly(bytes.data(), bytes.size());
    ASSERT_TRUE(restore_shop_damage(ghostly, &error)) << error;
    end_bones_load();
    room_table[0].resident = keeper;
    int turns[3] = {}, n = 0;
    for (const shop_damage *d = current_level.damage; d && n < 3; d = d->next) turns[n++] = d->turn;
    ASSERT_EQ(n, 3);
    // With 500 added, 999, 998 and 100 become 1499, 1498 and 600, again in reverse order. The
    // oldest record is still there this time because no keeper was at home to mend it.
    EXPECT_EQ(turns[0], 1499);
    EXPECT_EQ(turns[1], 1498);
    EXPECT_EQ(turns[2], 600);
    hero.level = before;
}

}  // namespace
