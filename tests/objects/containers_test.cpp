// Containers: what may go in, the magical explosion of bags of holding, the
// ice box stopping time, the menus of opening a container in each style,
// the loot command's questions, the cursed bag's losses, the box with the
// cat and taking a saddle off a creature.

#include "core/light_sources.h"
#include "core/timers.h"
#include "display/monster_names.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/object_names.h"
#include "objects/random_objects.h"
#include "tests/objects/floor_fixture.h"

namespace {

// Drives the container calls against live inventory, floor and contents chains, then checks return
// values, messages and where each object ended up. A test queues the hero's menu picks, counts and
// typed answers in the port before the call, because the call reads them as it runs. The global
// current_container names the container being filled or emptied, so a test that calls in_container
// or take_out_of_container directly has to set it first. in_container answers 1 for stored, 0 for
// refused and -1 when the container itself was destroyed. After a -1 neither the container nor the
// object may be touched again.
class Containers : public FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        // A known total lets the tests read damage as 100 - hero.hp, and it is large enough for
        // the hero to survive the blasts and bites below.
        hero.hp = hero.hp_max = 100;
        // The pointer is global, so a container from an earlier test would otherwise still be
        // named here.
        current_container = nullptr;
    }
    // The pointer is dropped before the base class clears up, so it cannot outlast its container.
    // For a creature the order matters: its position is read to take it off the map, then its
    // items go, and the record that holds both goes last.
    void TearDown() override {
        current_container = nullptr;
        for (monster *m : monsters) {
            remove_monster_at(m->x, m->y);
            free_monster_items(m);
            free_monster_record(m);
        }
        // The list head still points at a record freed in the loop, so it is cleared before the
        // base teardown runs.
        fmon = nullptr;
        FloorTest::TearDown();
    }

public:
    object *floor_container(int kind) { return floor_object(kind); }
    // Puts a new object straight into a container, past the checks of in_container, so a test can
    // build contents that the hero might be refused. The weights are worked out again after the
    // link is made, since the stored weight of a container includes what it holds.
    object *inside(object *container, int kind, int quantity = 1) {
        object *o = plain(kind, quantity);
        add_to_container(container, o);
        update_container_weights(container);
        return o;
    }
    // Counts links in the top-level chain, not items: three daggers in one stack count as 1, and
    // the contents of a sack inside are not looked at.
    static int count_inside(const object *container) {
        int n = 0;
        for (const object *o = container->contents; o; o = o->next) ++n;
        return n;
    }
    // Links the creature in two places: at the head of fmon, where the game looks for it, and in
    // monsters, by which TearDown frees it.
    monster *put_monster(int kind, int x, int y) {
        monster *m = create_monster_record(kind_of(kind), 0);
        m->hit_points = m->max_hit_points = 10;
        put_monster_at(m, x, y);
        m->next = fmon;
        fmon = m;
        monsters.push_back(m);
        return m;
    }
    // TearDown frees each record listed here, so a test must not free one itself.
    std::vector<monster *> monsters;
};

// ---- What may go in ----

// Freeing a container frees what it holds, at any depth: a corpse inside a
// sack inside a box goes with its rot timer.
TEST_F(Containers, FreeingAContainerFreesWhatItHolds) {
    // Counts the whole global queue. The test compares two readings, so timers that belong to
    // other objects cancel out.
    auto queued = [] {
        int n = 0;
        for (const timer_entry *t = timer_queue; t; t = t->next) ++n;
        return n;
    };
    object *box = plain(kind_large_box);
    // Read from the inside out: the inner call puts the sack into the box and returns the sack,
    // and the outer call puts the corpse into that sack.
    object *corpse = inside(inside(box, kind_sack), kind_corpse);
    // A corpse without a timer would prove nothing, as before - 0 would match even if no timer was
    // ever cancelled.
    if (!corpse->timer_count) {
        ASSERT_TRUE(start_timer(250, timer_kind_object, timer_rot_corpse, corpse));
    }
    // Both numbers are taken before obfree, because the corpse record cannot be read afterwards.
    int before = queued(), corpse_timers = corpse->timer_count;
    obfree(box, nullptr);
    EXPECT_EQ(queued(), before - corpse_timers) << "the corpse inside was freed with its timer";
}

TEST_F(Containers, ObjectsThatDoNotFitOrMayNotLeaveTheHeroAreRefused) {
    object *sack = carry(kind_sack);
    struct row {
        int kind;
        const char *message;
    };
    const row rows[] = {
        {kind_boulder, "You cannot fit the boulder into the bag."},
        {kind_chest, "You cannot fit the chest into the bag."},
        {kind_ice_box, "You cannot fit the ice box into the bag."},
        {kind_large_box, "You cannot fit the large box into the bag."},
        {kind_candelabrum, "The candelabrum cannot be confined in such trappings."},
    };
    current_container = sack;
    for (const row &r : rows) {
        // Without this a message from an earlier row could satisfy the check for the current one.
        shown_lines().clear();
        object *o = carry(r.kind);
        EXPECT_EQ(in_container(o), 0) << r.message;
        EXPECT_TRUE(said(r.message)) << all_said();
        EXPECT_EQ(o->location, loc_invent) << "a refusal leaves the object where it was";
    }
    shown_lines().clear();
    // The sack is current_container as well, so this tries to put it into itself.
    EXPECT_EQ(in_container(sack), 0);
    EXPECT_TRUE(said("That would be an interesting topological exercise.")) << all_said();

    object *stone = carry(kind_loadstone);
    stone->cursed = true;
    // Starts as unknown so that the last check of this block shows the refusal itself teaches the
    // hero about the curse.
    stone->blessing_known = false;
    EXPECT_EQ(in_container(stone), 0);
    EXPECT_TRUE(said("The stone won't leave your person.")) << all_said();
    EXPECT_TRUE(stone->blessing_known);

    object *armour = carry(kind_leather_armor);
    Setworn(armour, worn_bit_armor);
    EXPECT_EQ(in_container(armour), 0);
    EXPECT_TRUE(said("You cannot stash something you are wearing.")) << all_said();
    // Covers the whole test: none of the refused objects slipped into the sack.
    EXPECT_EQ(count_inside(sack), 0);
}

// Size is judged from corpse_kind, the creature the statue shows, and not from the object kind:
// the same kind_statue is refused as an ettin and accepted as a newt.
TEST_F(Containers, AStatueFitsWhenItsMonsterIsSmall) {
    object *sack = carry(kind_sack);
    current_container = sack;
    object *big = carry(kind_statue);
    big->corpse_kind = mk_ettin;
    EXPECT_EQ(in_container(big), 0);
    EXPECT_TRUE(said("You cannot fit the statue of an ettin into the bag.")) << all_said();
    object *small = carry(kind_statue);
    small->corpse_kind = mk_newt;
    EXPECT_EQ(in_container(small), 1);
    EXPECT_EQ(small->container, sack);
    // The stored weight has to agree with one worked out afresh, which shows that in_container
    // updated it for the statue.
    EXPECT_EQ(sack->weight, static_cast<uint32_t>(object_weight(sack)));
}

// ---- The bag of holding ----

TEST_F(Containers, WhatMakesABagOfHoldingExplode) {
    struct row {
        const char *what;
        // The charges are written to the enchantment field, which is where bag_explodes finds them
        // for wands and bags of tricks.
        int kind, charges;
        int inner;  // a kind inside it, or 0
        bool explodes;
    };
    const row rows[] = {
        {"a bag of holding", kind_bag_of_holding, 0, 0, true},
        {"a charged wand of cancellation", kind_wand_cancellation, 3, 0, true},
        {"an uncharged wand of cancellation", kind_wand_cancellation, 0, 0, false},
        {"an empty bag of tricks", kind_bag_of_tricks, 0, 0, false},
        {"a bag of tricks with charges", kind_bag_of_tricks, 5, 0, true},
        {"a sack holding a bag of holding", kind_sack, 0, kind_bag_of_holding, true},
        {"a sack holding a dagger", kind_sack, 0, kind_dagger, false},
    };
    for (const row &r : rows) {
        // At depth 0 the answer must not depend on chance, so each row is asked under five seeds
        // and has to give the same result. The row with a bag of holding in a sack shows that the
        // check also looks inside the object.
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            seed_random(seed);
            object *o = kept(plain(r.kind));
            o->enchantment = static_cast<int8_t>(r.charges);
            if (r.inner) inside(o, r.inner);
            EXPECT_EQ(bag_explodes(o, 0), r.explodes) << r.what;
        }
    }
}

TEST_F(Containers, DeeperBagsExplodeLessOften) {
    // At depth 2 three times in four, at depth 3 one time in two.
    object *bag = kept(plain(kind_bag_of_holding));
    int at_two = 0, at_three = 0;
    // Each bool adds 0 or 1. At depth 2 about 3000 of 4000 are expected; the tolerance of 0.03 is
    // 120 draws, around four standard deviations, so chance alone seldom breaks the test.
    for (int i = 0; i < 4000; ++i) {
        at_two += bag_explodes(bag, 2);
        at_three += bag_explodes(bag, 3);
    }
    EXPECT_NEAR(at_two / 4000.0, 0.75, 0.03);
    EXPECT_NEAR(at_three / 4000.0, 0.5, 0.03);
}

TEST_F(Containers, ABagOfHoldingPutIntoABagOfHoldingBlowsUpWithItsContents) {
    object *outer = carry(kind_bag_of_holding);
    inside(outer, kind_dagger, 3);
    object *inner = carry(kind_bag_of_holding);
    current_container = outer;
    // The caller must stop using outer and inner here, as both records went with the blast.
    EXPECT_EQ(in_container(inner), -1) << "the container is gone";
    EXPECT_TRUE(said("As you put an uncursed bag inside, you are blasted by a magical explosion!")) << all_said();
    EXPECT_EQ(current_container, nullptr);
    EXPECT_EQ(invent, nullptr) << "both bags and the daggers are gone";
    // The limits 6 and 36 are the lowest and highest sum of six six-sided dice.
    EXPECT_GE(100 - hero.hp, 6);
    EXPECT_LE(100 - hero.hp, 36);
}

// The bag lies in the pile on the hero's square and not in the inventory, so the blast has to
// unlink it from the floor. An empty pile and an empty inventory together show that bag and wand
// both went.
TEST_F(Containers, ABagOnTheFloorThatExplodesIsUsedUpFromTheFloor) {
    object *bag = floor_container(kind_bag_of_holding);
    object *wand = carry(kind_wand_cancellation);
    wand->enchantment = 2;
    current_container = bag;
    EXPECT_EQ(in_container(wand), -1);
    EXPECT_EQ(object_piles[hero.x][hero.y], nullptr);
    EXPECT_EQ(invent, nullptr);
}

TEST_F(Containers, AnExplosionEndsAMenuTransferAtOnce) {
    object *bag = carry(kind_bag_of_holding);
    carry(kind_bag_of_holding);
    carry(kind_dagger);
    // Everything picked: the dagger goes in, the bag itself is refused, and
    // the other bag blows up the one being filled.
    port_state.menu_picks.push_back({1, 2, 3});
    current_container = bag;
    // The transfer has to heed the -1 from in_container and leave its loop, since going on to a
    // later pick would put it into a container that no longer exists.
    transfer_by_menu(-2, bag, true);
    EXPECT_EQ(current_container, nullptr);
    // Whatever followed the explosion in the list was not put anywhere.
    for (object *o = invent; o; o = o->next) EXPECT_NE(o->kind, kind_bag_of_holding);
}

// A record given a new name or attached data takes its timers along, counted
// once however often it is made anew.
TEST_F(Containers, ARecordMadeAnewTwiceKeepsItsTimerCountedOnce) {
    object *corpse = carry(kind_corpse);
    corpse->corpse_kind = mk_jackal;
    // The corpse may already have a timer of its own. Clearing it first makes the count of exactly
    // 1 below certain.
    drop_object_timers(corpse);
    set_corpse_timer(corpse);
    ASSERT_EQ(corpse->timer_count, 1);
    // The call returns the record to use from here on, so corpse is assigned again. The length 5
    // is the four letters of Ruff and the closing zero byte.
    corpse = resize_object_record(corpse, corpse->data_length, object_data(corpse), 5, "Ruff");
    // Length 0 with no text takes the name off again, which makes the record anew a second time; a
    // count that grew with each move would show as more than 1.
    corpse = resize_object_record(corpse, corpse->data_length, object_data(corpse), 0, nullptr);
    EXPECT_EQ(corpse->timer_count, 1);
    EXPECT_FALSE(said("obj_move_timers")) << all_said();
}

// ---- The ice box ----

TEST_F(Containers, AnIceBoxStopsACorpseAgeingAndItsRot) {
    object *box = floor_container(kind_ice_box);
    object *corpse = carry(kind_corpse);
    corpse->corpse_kind = mk_jackal;
    // Outside the box age holds a turn. With the clock at 100 a corpse from turn 90 is 10 turns
    // old, and inside the box the field holds that 10 instead. On the way out at turn 600 it
    // becomes a turn again, 600 - 10 = 590, so the 500 turns inside do not count.
    corpse->age = 90;
    drop_object_timers(corpse);
    set_corpse_timer(corpse);
    ASSERT_EQ(corpse->timer_count, 1);
    current_container = box;
    EXPECT_EQ(in_container(corpse), 1);
    EXPECT_TRUE(said("You put an uncursed jackal corpse into the ice box.")) << all_said();
    EXPECT_EQ(corpse->timer_count, 0) << "no rot inside";
    EXPECT_EQ(corpse->erosion2, 1) << "marked as no longer able to revive";
    EXPECT_EQ(corpse->age, 100 - 90) << "the age it had when it went in";

    // 500 turns later it comes out as old as it went in.
    turn_count = world_clock = 600;
    EXPECT_EQ(take_out_of_container(corpse), 1);
    // The corpse is read from the inventory chain and not through the old pointer, so the test
    // does not rely on the record staying the same.
    object *held = invent;
    ASSERT_EQ(held->kind, kind_corpse);
    EXPECT_EQ(held->age, 600 - 10);
    EXPECT_EQ(held->timer_count, 1) << "it rots again";
}

TEST_F(Containers, TheIceBoxLeavesLampsAndOilAlone) {
    object *box = floor_container(kind_ice_box);
    current_container = box;
    // For these kinds age is not turned into an elapsed time. Treated like the corpse above, 400
    // would become 100 - 400 = -300 on the way in.
    for (int kind : {kind_oil_lamp, kind_potion_oil, kind_wax_candle}) {
        object *o = carry(kind);
        o->age = 400;
        EXPECT_EQ(in_container(o), 1);
        EXPECT_EQ(o->age, 400) << kind_actual_name(kind);
    }
}

TEST_F(Containers, ALitLampPutAwayGoesOutAndSaysSo) {
    object *sack = floor_container(kind_sack);
    current_container = sack;
    object *lamp = carry(kind_oil_lamp);
    lamp->age = 400;
    begin_burn(lamp, false);
    // Makes sure the lamp really burns first; otherwise the check that it is out afterwards would
    // pass without anything having happened.
    ASSERT_TRUE(lamp->lit);
    EXPECT_EQ(in_container(lamp), 1);
    EXPECT_FALSE(lamp->lit);
    EXPECT_TRUE(said("Your lamp goes out!")) << all_said();
    EXPECT_EQ(lamp->container, sack);
}

// ---- Taking out ----

TEST_F(Containers, TakingOutAgainstTheLoadTellsOfTheTrouble) {
    object *box = floor_container(kind_large_box);
    object *dagger = inside(box, kind_dagger);
    ballast(capacity);  // a load at the capacity: one more dagger burdens
    current_container = box;
    // The extra load brings a warning but does not stop the transfer: the call still reports 1 and
    // the box ends up empty.
    EXPECT_EQ(take_out_of_container(dagger), 1);
    EXPECT_TRUE(said("You have a little trouble removing b - a dagger.")) << all_said();
    EXPECT_EQ(box->contents, nullptr);
    // An empty box weighs what its kind weighs, so nothing of the dagger may remain in the stored
    // weight.
    EXPECT_EQ(box->weight, static_cast<uint32_t>(object_kinds[kind_large_box].weight));
}

// The purse is a plain number in hero.gold, so the coin object is turned into 40 there and has to
// leave both the chest and the inventory.
TEST_F(Containers, GoldTakenOutGoesIntoThePurse) {
    object *box = floor_container(kind_chest);
    object *gold = inside(box, kind_gold_piece, 40);
    current_container = box;
    EXPECT_EQ(take_out_of_container(gold), 1);
    EXPECT_EQ(hero.gold, 40);
    EXPECT_EQ(box->contents, nullptr);
    EXPECT_EQ(invent, nullptr) << "no coin object stays behind";
}

// ---- Opening, by menu style ----

TEST_F(Containers, FullStyleWithNothingInsideAndNothingCarried) {
    object *box = floor_container(kind_large_box);
    EXPECT_EQ(open_container(box, false), 0);
    EXPECT_TRUE(said("The large box is empty.")) << all_said();
    EXPECT_TRUE(said("You don't have anything to put in.")) << all_said();
    EXPECT_TRUE(port_state.menus.empty());
}

TEST_F(Containers, FullStyleOffersTheActionsWithTheirLetters) {
    object *box = floor_container(kind_large_box);
    inside(box, kind_dagger);
    carry(kind_apple);
    port_state.menu_picks.push_back({});  // nothing chosen
    EXPECT_EQ(open_container(box, false), 0);
    ASSERT_EQ(port_state.menus.size(), 1u);
    const menu_record &menu = port_state.menus[0];
    EXPECT_EQ(menu.prompt, "Do what?");
    const std::vector<std::string> expected = {"o - Take something out of the large box",
                                               "i - Put something into the large box", "b - Both of the above"};
    EXPECT_EQ(menu.lines, expected);

    // Switches the rows to letters from a onwards. The one row left is b and not a, so a letter
    // belongs to its action and does not move up when taking out is not offered.
    iflags.lootabc = true;
    object *dagger = box->contents;
    // Unlinked before it is freed; the box would otherwise keep a pointer to a dead record.
    obj_extract_self(dagger);
    dealloc_obj(dagger);
    port_state.menu_picks.push_back({});
    // Drops the menu from the first half, so that index 0 below is the new one.
    port_state.menus.clear();
    open_container(box, false);
    ASSERT_EQ(port_state.menus.size(), 1u);
    EXPECT_EQ(port_state.menus[0].prompt, "The large box is empty. Do what?");
    const std::vector<std::string> only_put = {"b - Put something into the large box"};
    EXPECT_EQ(port_state.menus[0].lines, only_put);
    // The option is global, so it is set back before another test reads menu letters.
    iflags.lootabc = false;
    free_chain(&invent);
}

TEST_F(Containers, FullStylePutsInByClassAndObjectMenus) {
    object *box = floor_container(kind_chest);
    object *apple = carry(kind_apple, 3);
    carry(kind_dagger);
    // Put in; every type; then the object menu picks the apples, 2 of 3.
    port_state.menu_picks = {{2}, {-2}, {2}};
    port_state.menu_counts = {{}, {}, {2}};
    EXPECT_EQ(open_container(box, false), 1);
    ASSERT_EQ(port_state.menus.size(), 3u);
    EXPECT_EQ(port_state.menus[1].prompt, "Put in what type of objects?");
    EXPECT_EQ(port_state.menus[2].prompt, "Put in what?");
    ASSERT_NE(box->contents, nullptr);
    EXPECT_EQ(box->contents->kind, kind_apple);
    EXPECT_EQ(box->contents->quantity, 2);
    // The split leaves the rest on the old record: of 3 apples, 2 go into the chest as another
    // object and this pointer keeps 1.
    EXPECT_EQ(apple->quantity, 1);
    EXPECT_TRUE(said("You put 2 uncursed apples into the chest.")) << all_said();
    // open_container has to clear the global when it is done, or later calls would still find the
    // chest there.
    EXPECT_EQ(current_container, nullptr);
}

TEST_F(Containers, AutoSelectTakesEverythingOutButCountsAsNoTime) {
    object *box = floor_container(kind_large_box);
    inside(box, kind_dagger);
    inside(box, kind_apple, 2);
    // Take out; then in the class menu the auto-select row.
    port_state.menu_picks = {{1}, {'A'}};
    EXPECT_EQ(open_container(box, false), 0);
    EXPECT_EQ(box->contents, nullptr);
    // Counts stacks: the dagger and the pair of apples.
    EXPECT_EQ(inventory_count(), 2);
}

TEST_F(Containers, CombinationStyleAsksTakeOutThenPutIn) {
    gflags.menustyle = 1;
    object *box = floor_container(kind_large_box);
    inside(box, kind_dagger);
    carry(kind_apple);
    // One letter for each question in turn: yes to taking out, no to putting in.
    answer("yn");
    port_state.menu_picks = {{1}};
    EXPECT_EQ(open_container(box, false), 1);
    ASSERT_GE(port_state.questions.size(), 2u);
    EXPECT_EQ(port_state.questions[0], "Do you want to take something out of the large box?");
    EXPECT_EQ(port_state.questions[1], "Do you wish to put something in?");
    // The first menu shown already lists objects, so in this style the questions replace the
    // action menu.
    EXPECT_EQ(port_state.menus[0].prompt, "Take out what?");
    EXPECT_EQ(box->contents, nullptr);
}

TEST_F(Containers, TraditionalStylePutsGoldInAndTheRestOfThePurseStays) {
    gflags.menustyle = 0;
    object *box = floor_container(kind_large_box);
    hero.gold = 150;
    // Nothing inside: straight to the put-in question; 'm' lists everything.
    answer("m");
    port_state.menu_picks = {{1}};
    // Of 150 coins 100 are chosen, so the chain gets a coin object of 100 and hero.gold is left at
    // 50.
    port_state.menu_counts = {{100}};
    EXPECT_EQ(open_container(box, false), 1);
    EXPECT_EQ(port_state.questions.back(), "Do you wish to put something in?");
    EXPECT_EQ(hero.gold, 50);
    ASSERT_NE(box->contents, nullptr);
    EXPECT_EQ(box->contents->object_class, coin_class);
    EXPECT_EQ(box->contents->quantity, 100);
    EXPECT_EQ(invent, nullptr) << "the coins lent to the inventory are gone again";
}

TEST_F(Containers, LockedAndTrappedContainers) {
    object *box = floor_container(kind_chest);
    box->locked = true;
    // The box lies on the floor, yet the hero is told to put it down: that line goes with the
    // second argument, not with the place of the box.
    EXPECT_EQ(open_container(box, true), 0);
    EXPECT_TRUE(said("The chest seems to be locked.")) << all_said();
    EXPECT_TRUE(said("You must put it down to unlock.")) << all_said();
}

// ---- The cursed bag and the cat ----

TEST_F(Containers, ACursedBagOfHoldingLosesAboutOneInThirteen) {
    object *bag = carry(kind_bag_of_holding);
    bag->cursed = true;
    // Each object is of a different kind, so none stack and count_inside counts every one. At one
    // in thirteen about 10 of 130 should go; the limits 3 and 20 leave room for chance.
    for (int kind = kind_arrow; kind < kind_arrow + 130; ++kind) inside(bag, kind)->appearance_seen = true;
    // Nothing is chosen in the menu, so whatever is missing afterwards was lost by the opening
    // alone.
    port_state.menu_picks = {{}};
    open_container(bag, false);
    int lost = 130 - count_inside(bag);
    EXPECT_GE(lost, 3);
    EXPECT_LE(lost, 20);
    EXPECT_EQ(bag->weight, static_cast<uint32_t>(object_weight(bag)));
    // There has to be one line for each lost object, so none disappears unannounced.
    int vanished = 0;
    for (const std::string &line : shown_lines())
        if (line.find("vanished!") != std::string::npos) ++vanished;
    EXPECT_EQ(vanished, lost);
}

TEST_F(Containers, SchroedingersBoxWithNoRoomForTheCatHoldsItsCorpse) {
    // Stone all round the hero: no cat can be made next to the box.
    object *box = floor_container(kind_large_box);
    // A value of 1 marks the cat as still undecided. Opening sets it to 0, so the outcome is
    // settled once and a second opening finds a normal box.
    box->enchantment = 1;
    int32_t weight = open_cat_box(box);
    EXPECT_EQ(box->enchantment, 0);
    ASSERT_NE(box->contents, nullptr);
    EXPECT_EQ(box->contents->kind, kind_corpse);
    EXPECT_EQ(box->contents->corpse_kind, mk_housecat);
    ASSERT_NE(object_own_name(box->contents), nullptr);
    EXPECT_STREQ(object_own_name(box->contents), "Schroedinger's Cat");
    EXPECT_TRUE(said("The housecat inside the box is dead!")) << all_said();
    // The returned weight already includes the corpse, so a caller can use it in place of the one
    // it had before.
    EXPECT_EQ(weight, object_weight(box));
}

// ---- The loot command ----

TEST_F(Containers, LootingAskFirstAndTellOfLocksAndTeeth) {
    object *box = floor_container(kind_large_box);
    box->locked = true;
    object *bag = floor_container(kind_bag_of_tricks);
    bag->enchantment = 3;
    // The bag was put down last and lies on top, so the first y answers for the bag and the second
    // for the box.
    answer("yy");
    EXPECT_EQ(loot_command(), 1);
    ASSERT_EQ(port_state.questions.size(), 2u);
    EXPECT_EQ(port_state.questions[0], "There is a bag here, loot it?");
    EXPECT_EQ(port_state.questions[1], "There is a large box here, loot it?");
    EXPECT_TRUE(said("Hmmm, it seems to be locked.")) << all_said();
    EXPECT_TRUE(said("You carefully open the bag...")) << all_said();
    EXPECT_TRUE(said("It develops a huge set of teeth and bites you!")) << all_said();
    // Only the bag hurts the hero, for 1 to 10 points; the locked box gives a message and nothing
    // else.
    EXPECT_GE(100 - hero.hp, 1);
    EXPECT_LE(100 - hero.hp, 10);
    EXPECT_TRUE(object_kinds[kind_bag_of_tricks].flags & kf_name_known);
}

TEST_F(Containers, LootingOpensTheContainerAndQuitStops) {
    object *sack = floor_container(kind_sack);
    floor_container(kind_chest);
    // The y is there to be left over: if q did not end the command, the sack would be asked about
    // next and the count of questions would be 2.
    answer("qy");
    EXPECT_EQ(loot_command(), 0);
    EXPECT_EQ(port_state.questions.size(), 1u) << "q ends the command";

    // Replaces the whole record, which also throws away the unused y; it would otherwise answer
    // the first question of the next part.
    port_state = inventory_port_state{};
    shown_lines().clear();
    // The chest lies on top, so n passes it over and y opens the sack below.
    answer("ny");
    inside(sack, kind_dagger);
    port_state.menu_picks = {{1}, {1}};  // take out; the dagger
    EXPECT_EQ(loot_command(), 1);
    EXPECT_TRUE(said("You carefully open the bag...")) << all_said();
    EXPECT_EQ(sack->contents, nullptr);
    ASSERT_NE(invent, nullptr);
    EXPECT_EQ(invent->kind, kind_dagger);
}

// The opening line is still to be read when the action menu comes up: the
// menu waits for it rather than wiping the message line first.
TEST_F(Containers, TheOpeningLineIsNotWipedByTheActionMenu) {
    // The hooks are lambdas without captures, so that they can be kept in plain function pointers.
    // They can therefore only reach static variables.
    static bool wiped, wiped_before_menu;
    // Statics outlive a run of the test, so they are reset by hand and not by an initialiser.
    wiped = wiped_before_menu = false;
    active_port.blank_window = [](int) { wiped = true; };
    auto record_menu = active_port.menu_reset;
    static void (*recorded_menu)(int);
    recorded_menu = record_menu;
    active_port.menu_reset = [](int id) {
        // Once true it stays true: a wipe before the start of a menu is remembered, while one
        // after the last menu does not count.
        wiped_before_menu = wiped_before_menu || wiped;
        // Passes the call on, so the menu is still recorded in port_state and can be checked
        // below.
        recorded_menu(id);
    };
    object *box = floor_container(kind_large_box);
    inside(box, kind_dagger);
    answer("y");
    port_state.menu_picks.push_back({});
    loot_command();
    EXPECT_TRUE(said("You carefully open the large box...")) << all_said();
    // Without a menu the flag would stay false and the last check would prove nothing.
    ASSERT_FALSE(port_state.menus.empty());
    EXPECT_FALSE(wiped_before_menu);
}

TEST_F(Containers, LootingWithNothingHere) {
    EXPECT_EQ(loot_command(), 0);
    EXPECT_TRUE(said("You don't find anything here to loot.")) << all_said();

    shown_lines().clear();
    hero_monster.kind = kind_of(mk_newt);
    hero.polyform_kind = mk_newt;
    // Now there is something to loot, so the missing hands are what stops the hero, not an empty
    // floor.
    floor_container(kind_sack);
    EXPECT_EQ(loot_command(), 0);
    EXPECT_TRUE(said("You have no hands!")) << all_said();
}

TEST_F(Containers, AConfusedHeroLeavesGoldBehind) {
    hero.gold = 20;
    set_property_timeout(prop_confused, 10);
    EXPECT_EQ(loot_command(), 1);
    EXPECT_TRUE(said("Ok, now there is loot here.")) << all_said();
    object *pile = object_piles[hero.x][hero.y];
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->kind, kind_gold_piece);
    // The amount left behind varies, so the test checks the sum: coins on the floor and in the
    // purse still make 20, with at least 1 on the floor.
    EXPECT_EQ(hero.gold + pile->quantity, 20);
    EXPECT_GE(pile->quantity, 1);
}

TEST_F(Containers, ASaddleComesOffACreatureThatIsNotRidden) {
    monster *horse = put_monster(mk_pony, hero.x + 1, hero.y);
    object *saddle = plain(kind_saddle);
    add_to_minv(horse, saddle);
    // A saddle in use is marked twice, on the object and on the creature, and the two must agree.
    // Taking it off has to clear both, as checked below.
    saddle->worn_mask = worn_bit_saddle;
    horse->worn_mask |= worn_bit_saddle;
    int asked = 0;
    bool removed = false;
    answer("y");
    // The result is the time used, 1 to 3. The question count and the removal come back through
    // the two pointers.
    int used = remove_saddle_from(horse, &asked, &removed);
    EXPECT_GE(used, 1);
    EXPECT_LE(used, 3);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(removed);
    // Unseen here, the pony is "it".
    EXPECT_EQ(port_state.questions.back(), std::string("Do you want to remove the saddle from ") + monster_the_name(horse) + "?");
    EXPECT_FALSE(horse->worn_mask & worn_bit_saddle);
    ASSERT_NE(invent, nullptr);
    EXPECT_EQ(invent->kind, kind_saddle);
    EXPECT_EQ(invent->worn_mask, 0u);

    object *cursed = plain(kind_saddle);
    cursed->cursed = true;
    add_to_minv(horse, cursed);
    cursed->worn_mask = worn_bit_saddle;
    horse->worn_mask |= worn_bit_saddle;
    answer("y");
    // A stuck saddle still costs a turn. asked and removed keep their values from the first half,
    // so they are not checked again.
    EXPECT_EQ(remove_saddle_from(horse, &asked, &removed), 1);
    EXPECT_TRUE(said(std::string("You can't. The saddle seems to be stuck to ") + monster_the_name(horse) + ".")) << all_said();
    EXPECT_EQ(cursed->carrier, horse);
}

// ---- Applying ----

TEST_F(Containers, ApplyingAContainerOpensIt) {
    object *sack = carry(kind_sack);
    answer(std::string(1, sack->letter));
    // The sack is the only thing carried, and still the action menu comes up; an empty pick closes
    // it without using a turn.
    port_state.menu_picks.push_back({});
    EXPECT_EQ(apply_command(), 0);
    ASSERT_EQ(port_state.menus.size(), 1u) << all_said();
    EXPECT_EQ(port_state.menus[0].prompt, "Your bag is empty. Do what?");

    // Applying a lock tool takes the turn, even with no lock to work on.
    object *card = carry(kind_credit_card);
    answer(std::string(1, card->letter));
    EXPECT_EQ(apply_command(), 1) << all_said();
}

TEST_F(Containers, ATrappedContainerSpringsAndLeavesTheHeroHelpless) {
    // What the trap does depends on chance, so several seeds are tried. Helplessness and hit
    // points are reset each round, so that one round cannot pass or fail through the last one.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        seed_random(seed);
        multi_turns = 0;
        hero.hp = hero.hp_max = 100;
        object *box = floor_container(kind_large_box);
        box->trapped = true;
        EXPECT_EQ(open_container(box, true), 1);
        EXPECT_TRUE(said("You open the large box...")) << all_said();
        EXPECT_LT(multi_turns, 0) << "helpless for at least a turn";
        EXPECT_EQ(current_container, nullptr);
        // The floor chain and the pile heads are two views of the same objects. After the chain is
        // freed the heads point at dead records, so they are cleared before the next box is put
        // down.
        free_chain(&fobj);
        for (auto &column : object_piles)
            for (object *&top : column) top = nullptr;
        shown_lines().clear();
    }
}

}  // namespace
