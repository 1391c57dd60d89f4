// Picking up: gold against the lifting limit, the scroll of scare monster,
// a full knapsack, the burden question, autopickup by class, the
// traditional style's questions and the load messages.

#include "core/movement.h"
#include "objects/object_names.h"
#include "tests/objects/floor_fixture.h"

namespace {

using PickUp = FloorTest;

TEST_F(PickUp, GoldBeyondTheLimitIsTakenInPartWithTwoMessages) {
    // With 92 gold (weight 1) and a load one short of the limit, 57 more fit.
    hero.gold = 92;
    // The 92 gold weigh 1, so this load brings the total to 3 * capacity - 1, one below the limit.
    ballast(3 * capacity - 2);
    ASSERT_EQ(weight_beyond_limit(), -1);
    object *pile = floor_object(kind_gold_piece, 200);
    // The gold carried must go on weighing 1. 92 + 57 = 149 still does, while 150 would weigh 2
    // and reach the limit. A part taken counts as success, so the result is 1.
    EXPECT_EQ(pickup_object(pile, 200, false), 1);
    EXPECT_TRUE(said("You can only carry some of the 200 gold pieces lying here.")) << all_said();
    EXPECT_TRUE(said("You have much trouble lifting 57 gold pieces.")) << all_said();
    EXPECT_EQ(hero.gold, 92 + 57);
    // The original record stays on the floor with the rest, 200 - 57 = 143.
    ASSERT_EQ(object_piles[hero.x][hero.y], pile);
    EXPECT_EQ(pile->quantity, 143);
}

TEST_F(PickUp, GoldThatDoesNotFitAtAllStaysWithItsMessage) {
    ballast(3 * capacity + 10);
    object *pile = floor_object(kind_gold_piece, 5);
    // Five coins weigh (5 + 50) / 100 = 0, yet they are refused because the load is already 10
    // past the limit. The result is 0 and the purse is unchanged.
    EXPECT_EQ(pickup_object(pile, 5, false), 0);
    EXPECT_TRUE(said("There are 5 gold pieces here, but you cannot carry any more.")) << all_said();
    EXPECT_EQ(hero.gold, 0);
}

TEST_F(PickUp, GoldThatFitsGoesIntoThePurseAndThePileIsGone) {
    floor_object(kind_gold_piece, 30);
    // Gold ends up as a number in hero.gold and not as an inventory entry, so its floor record has
    // to vanish from the square.
    EXPECT_EQ(pick_up_objects(0), 1);
    EXPECT_EQ(hero.gold, 30);
    EXPECT_EQ(object_piles[hero.x][hero.y], nullptr);
}

TEST_F(PickUp, ScareMonsterCrumblesOnTheSecondPickUpUnlessBlessed) {
    struct row {
        bool blessed, cursed;
        bool crumbles_first, crumbles_second;
    };
    // An ordinary scroll is marked on the first pick-up and crumbles on the second; a cursed one
    // crumbles at once, so its last column is not reached.
    const row rows[] = {
        {false, false, false, true},
        {false, true, true, true},
        {true, false, false, false},  // blessed: it becomes uncursed and is marked only the next time
    };
    for (const row &r : rows) {
        // The lines shown are emptied for each row, or the dust message of an earlier scroll would
        // be found again.
        shown_lines().clear();
        object *scroll = floor_object(kind_scroll_scare_monster);
        scroll->blessed = r.blessed;
        scroll->cursed = r.cursed;
        // The pick-up reports 1 even when the scroll crumbles, so the message is what tells the
        // two outcomes apart.
        EXPECT_EQ(pickup_object(scroll, 1, false), 1);
        bool dust = said("The scroll turns to dust as you pick it up.");
        EXPECT_EQ(dust, r.crumbles_first) << r.blessed << r.cursed << all_said();
        // A scroll that crumbled no longer exists, so nothing after this may touch the pointer.
        if (dust) continue;
        EXPECT_FALSE(scroll->blessed);
        // Dropped again, and picked up a second time.
        obj_extract_self(scroll);
        // The scroll has to be extracted before this, since place_object accepts free objects
        // only. The mark from the first pick-up stays on the record.
        place_object(scroll, hero.x, hero.y);
        EXPECT_EQ(pickup_object(scroll, 1, false), 1);
        EXPECT_EQ(said("The scroll turns to dust as you pick it up."), r.crumbles_second) << all_said();
        if (!r.crumbles_second) {
            obj_extract_self(scroll);
            dealloc_obj(scroll);
        }
    }
    EXPECT_EQ(invent, nullptr);
}

TEST_F(PickUp, AFullKnapsackTakesOnlyWhatMergesIntoACarriedStack) {
    // 52 entries of light things of different kinds, one a stack of daggers.
    gflags.pickup_burden = load_overloaded;
    // The loop counts inventory entries and not kinds, so it ends with one slot free however the
    // kinds fall out. Daggers are left out to let the stack below take that last slot, and the
    // weight of 1 keeps the load small.
    for (int kind = 1; inventory_count() < slot_total - 1; ++kind)
        if (kind != kind_dagger) carry(kind)->weight = 1;
    ASSERT_EQ(inventory_count(), slot_total - 1);
    object *daggers = carry(kind_dagger, 2);
    ASSERT_EQ(inventory_count(), slot_total);

    object *more = floor_object(kind_dagger, 3);
    // Stacks merge only if what is known of them agrees, so the floor daggers get the same
    // knowledge as the carried ones. The ASSERT below makes sure of it before the pick-up relies
    // on it.
    more->appearance_seen = more->known = more->blessing_known = true;
    ASSERT_TRUE(objects_can_merge(daggers, more));
    EXPECT_EQ(pickup_object(more, 3, false), 1);
    // 2 + 3 = 5 in the carried record; the picked-up stack has been absorbed, and its pointer must
    // not be used again.
    EXPECT_EQ(daggers->quantity, 5);

    object *wand = floor_object(kind_wand_cancellation);
    // The wand merges with nothing and would need a 53rd slot. The result is -1, not the 0 of an
    // object merely left lying, and the wand stays where it is.
    EXPECT_EQ(pickup_object(wand, 1, false), -1);
    EXPECT_TRUE(said("Your knapsack cannot accommodate any more items.")) << all_said();
    EXPECT_EQ(object_piles[hero.x][hero.y], wand);
}

TEST_F(PickUp, APickUpPastThePickupBurdenAsksFirst) {
    gflags.pickup_burden = load_burdened;
    // 550 of 550 carried; 300 more make the excess 300: stressed.
    ballast(capacity);
    object *heavy = floor_object(kind_large_box);
    // The stored weight is set by hand to give the excess its round figure of 300, which lies in
    // the stressed range and so above the burdened threshold.
    heavy->weight = 300;
    object *light = floor_object(kind_luckstone);
    ASSERT_EQ(encumbrance_level(300), load_stressed);

    // 'q' at the question stops the whole pick-up: the stone listed after it stays too.
    port_state.menu_picks.push_back({1, 2});
    // Both objects are chosen in the menu, so the stone's staying behind comes from this answer
    // and not from the choice.
    answer("q");
    pick_up_objects(0);
    std::string asked = last_question();
    EXPECT_EQ(asked.rfind("You have a little trouble lifting ", 0), 0u) << asked;
    EXPECT_NE(asked.find(". Continue?"), std::string::npos) << asked;
    EXPECT_EQ(pile_count(), 2);
    EXPECT_EQ(light->location, loc_floor);
    EXPECT_EQ(heavy->location, loc_floor);
}

TEST_F(PickUp, LiftCheckAnswersAndTheLoadstoneGoesWithoutAWeightTest) {
    // With this threshold and a load equal to the capacity, even one dagger is enough to bring up
    // the question.
    gflags.pickup_burden = load_unencumbered;
    ballast(capacity);
    object *dagger = floor_object(kind_dagger);
    int32_t count = 1;
    answer("n");
    // A no gives 0, leave this object; a yes gives 1, take it. With telekinesis the same load
    // gives 0 without a question.
    EXPECT_EQ(lift_check(dagger, nullptr, &count, false), 0);
    answer("y");
    EXPECT_EQ(lift_check(dagger, nullptr, &count, false), 1);
    EXPECT_EQ(lift_check(dagger, nullptr, &count, true), 0) << "telekinesis never asks";
    object *stone = floor_object(kind_loadstone);
    EXPECT_EQ(lift_check(stone, nullptr, &count, false), 1);
}

TEST_F(PickUp, TheLiftingQuestionNamesThePartThatCanBeLifted) {
    gflags.pickup_burden = load_unencumbered;
    object *rocks = floor_object(kind_rock);
    rocks->quantity = 300;
    // The quantity was raised after the object was made, so the stored weight must be worked out
    // again: 300 rocks at 10 make 3000.
    rocks->weight = static_cast<uint32_t>(object_weight(rocks));
    int32_t count = 300;
    answer("n");
    // The count goes in as the number wanted and comes back as the number that can be lifted, even
    // when the answer is no.
    lift_check(rocks, nullptr, &count, false);
    ASSERT_LT(count, 300) << "not all 300 can be lifted";
    std::string asked = last_question();
    EXPECT_NE(asked.find(" " + std::to_string(count) + " rocks. Continue?"), std::string::npos) << asked;
    // The full number must not appear anywhere in the question, or the player would be asked about
    // more than would be taken.
    EXPECT_EQ(asked.find("300"), std::string::npos) << asked;
    EXPECT_EQ(rocks->quantity, 300) << "naming the part leaves the stack whole";
}

TEST_F(PickUp, SomethingTooHeavyToLiftAtAll) {
    object *boulder = floor_object(kind_boulder);
    int32_t count = 1;
    // The pack is empty here, so the message blames the boulder's own weight. Once a dagger is
    // carried, the same boulder gives the wording about lifting no more.
    EXPECT_EQ(max_liftable_count(boulder, nullptr, 1, false, nullptr, nullptr), 0);
    EXPECT_TRUE(said("There is a boulder here, but it is too heavy for you to lift.")) << all_said();
    carry(kind_dagger);
    shown_lines().clear();
    // Nothing of the boulder can be lifted, and lift_check turns that into -1, not the 0 of a
    // declined question.
    EXPECT_EQ(lift_check(boulder, nullptr, &count, false), -1);
    EXPECT_TRUE(said("There is a boulder here, but you cannot lift any more.")) << all_said();
}

TEST_F(PickUp, AutopickupTakesTheClassesOfPickupTypes) {
    // The list of classes ends with a 0, so the array copied below carries its own end mark.
    const uint8_t gold_and_scrolls[] = {coin_class, scroll_class, 0};
    for (bool restricted : {true, false}) {
        // An empty list means every class: the second round leaves it empty, and the dagger is
        // taken too.
        std::memset(gflags.pickup_types, 0, sizeof gflags.pickup_types);
        if (restricted) std::memcpy(gflags.pickup_types, gold_and_scrolls, sizeof gold_and_scrolls);
        floor_object(kind_gold_piece, 7);
        floor_object(kind_scroll_gold_detection);
        floor_object(kind_dagger);
        // A positive argument asks for autopickup, 0 is the ordinary command, and a negative one
        // gives a count, as -3 does further down.
        EXPECT_EQ(pick_up_objects(1), 1);
        EXPECT_EQ(hero.gold, 7);
        EXPECT_NE(carried_object_of_kind(kind_scroll_gold_detection), nullptr);
        EXPECT_EQ(carried_object_of_kind(kind_dagger) != nullptr, !restricted);
        EXPECT_EQ(pile_count(), restricted ? 1 : 0);
        free_chain(&fobj);
        // Freeing the floor list does not touch the pile heads. In the restricted round the dagger
        // was still there, so its square would point at freed memory.
        object_piles[hero.x][hero.y] = nullptr;
        free_chain(&invent);
        reset_inventory_state();
        hero.gold = 0;
    }
}

TEST_F(PickUp, AutopickupStopsForTheNoPickUpPrefixAndTheOptionOff) {
    floor_object(kind_dagger);
    gflags.no_pickup = true;
    EXPECT_EQ(pick_up_objects(1), 0);
    // The prefix is taken back first, so that the second refusal comes from the option alone.
    gflags.no_pickup = false;
    gflags.autopickup = false;
    EXPECT_EQ(pick_up_objects(1), 0);
    EXPECT_EQ(invent, nullptr);
    EXPECT_EQ(pile_count(), 1);
}

TEST_F(PickUp, TraditionalStyleTakesASingleObjectWithoutAQuestion) {
    gflags.menustyle = 0;
    floor_object(kind_dagger);
    EXPECT_EQ(pick_up_objects(0), 1);
    // With one object on the square there is nothing to choose, so not even the question about
    // types is asked.
    EXPECT_TRUE(port_state.questions.empty());
    EXPECT_NE(carried_object_of_kind(kind_dagger), nullptr);
}

TEST_F(PickUp, TraditionalStyleAsksPerObjectWithCounts) {
    gflags.menustyle = 0;
    object *arrows = floor_object(kind_dagger, 10);
    object *scroll = floor_object(kind_scroll_gold_detection);
    floor_object(kind_wand_cancellation);
    port_state.lines_typed.push_back("A");  // every type
    // Pile order: the wand, the scroll, the daggers (newest on top).
    answer("n");          // the wand
    answer("y");          // the scroll
    answer("#");          // the daggers: 4 of them
    // The number that goes with the '#' answer. It is set before the pick-up runs, because the
    // answers are prepared in advance and used up as the questions come.
    answer_count = 4;
    pick_up_objects(0);
    EXPECT_TRUE(said("There are several objects here.")) << all_said();
    EXPECT_EQ(scroll->location, loc_invent);
    // The stack is split: the original record stays on the floor with 10 - 4 = 6, and the 4 in the
    // pack are another record.
    EXPECT_EQ(arrows->quantity, 6);
    EXPECT_EQ(carried_object_of_kind(kind_dagger)->quantity, 4);
    EXPECT_EQ(carried_object_of_kind(kind_wand_cancellation), nullptr);
}

TEST_F(PickUp, TheMenuWithACountOffersStacksThatBigEnough) {
    floor_object(kind_dagger, 5);
    floor_object(kind_elven_dagger, 4);
    floor_object(kind_orcish_dagger, 1);
    // Listed: the elven daggers, the daggers; the single orcish dagger is left out.
    port_state.menu_picks.push_back({2});
    // The -3 means three of whatever is chosen, so stacks of fewer than 3 are not offered. Entry 2
    // is the stack of five daggers, of which three are taken.
    EXPECT_EQ(pick_up_objects(-3), 1);
    ASSERT_FALSE(port_state.menus.empty());
    EXPECT_EQ(port_state.menus.back().prompt, "Pick 3 of what?");
    EXPECT_EQ(port_state.menus.back().lines.size(), 3u) << "a heading and two stacks";
    object *taken = carried_object_of_kind(kind_dagger);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->quantity, 3);
}

TEST_F(PickUp, LoadMessagesGoingUpAndDown) {
    struct row {
        int load;       // weight beyond the capacity
        const char *message;
    };
    // Classes: excess 1..275 burdened, ..550 stressed, ..825 strained,
    // ..1100 overtaxed, beyond overloaded.
    const row rows[] = {
        {100, "Your movements are slowed slightly because of your load."},
        {400, "You rebalance your load.  Movement is difficult."},
        {700, "You stagger under your heavy load.  Movement is very hard."},
        {1000, "You can barely move a handspan with this load!"},
        {1200, "You can't even move a handspan with this load!"},
        {1000, nullptr},  // overloaded to overtaxed says nothing
        {700, "You stagger under your load.  Movement is still very hard."},
        {400, "You rebalance your load.  Movement is still difficult."},
        {100, "Your movements are only slowed slightly by your load."},
        {-10, "Your movements are now unencumbered."},
    };
    object *load = ballast(0);
    for (const row &r : rows) {
        shown_lines().clear();
        // The same ballast object is given a new weight for each row, 550 + 400 = 950 for the
        // second. The last row ends 10 below the capacity, which counts as unencumbered.
        load->weight = static_cast<uint32_t>(capacity + r.load);
        report_encumbrance_change();
        if (r.message) EXPECT_TRUE(said(r.message)) << r.load << all_said();
        else EXPECT_TRUE(shown_lines().empty()) << all_said();
        // The remembered load must follow even when nothing is said, or the next row would be
        // compared with an old level.
        EXPECT_EQ(last_reported_load(), current_encumbrance());
    }
}

TEST_F(PickUp, ARiderCorpseMovesAtTheTouchAndEndsThePickUp) {
    object *corpse = floor_object(kind_corpse);
    // Only the kind of monster makes this corpse special; it is set on an ordinary corpse after
    // creation.
    corpse->corpse_kind = mk_death;
    object *stone = floor_object(kind_luckstone);
    // Both entries are chosen, so the stone would have been taken had the corpse not ended the
    // pick-up.
    port_state.menu_picks.push_back({1, 2});
    pick_up_objects(0);
    EXPECT_TRUE(said("At your touch, the corpse suddenly moves...")) << all_said();
    EXPECT_EQ(stone->location, loc_floor) << "the pick-up ended";
}


// ',' inside an engulfer: the pick-up menu offers what it carries, and what
// is chosen leaves it for the pack.
TEST_F(PickUp, InsideAnEngulferThePickUpOffersWhatItCarries) {
    monster *engulfer = create_monster_record(kind_of(mk_dust_vortex), 0);
    object *dagger = plain(kind_dagger);
    add_to_minv(engulfer, dagger);
    object *apple = plain(kind_apple);
    add_to_minv(engulfer, apple);
    hero.holder = engulfer;
    // Being engulfed takes both the holder, which says whose belongings to offer, and this bit.
    hero.state_bits |= state_engulfed;
    port_state.menu_picks.push_back({2});
    EXPECT_EQ(pick_up_command(), 1);
    ASSERT_EQ(port_state.menus.size(), 1u);
    EXPECT_EQ(port_state.menus[0].prompt, "Pick up what?");
    EXPECT_EQ(apple->location, loc_invent);
    EXPECT_EQ(engulfer->minvent, dagger) << "what was not chosen stays inside";
    hero.holder = nullptr;
    // The ~ works on an int, so the result is cut back to the byte's width. Holder and bit are
    // cleared before the monster is freed, so the hero is not left pointing at a freed record.
    hero.state_bits &= static_cast<uint8_t>(~state_engulfed);
    // The items go first, because the list of them hangs on the record freed next.
    free_monster_items(engulfer);
    free_monster_record(engulfer);
}

}  // namespace
