// A corpse that cannot come back, a rider's corpse rotting on, wiping the
// face and the wounded legs.

#include "core/timers.h"
#include "tests/objects/floor_fixture.h"

namespace {

// Calls the corpse, face and leg services directly and reads the outcome from timers, property
// timeouts and messages. Wiping runs as an occupation: the command sets it up, and the test then
// calls the step by hand, where 1 means go on and 0 means done. The hero's state is global and the
// parts of a test build on one another, so the order of the calls matters.
class FloorServices : public FloorTest {
protected:
    void TearDown() override {
        // The timers are dropped while the pile can still be walked, before the base teardown.
        for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere) drop_object_timers(o);
        FloorTest::TearDown();
    }
};

TEST_F(FloorServices, ARiderCorpseThatStaysDeadRotsAfterTwoHundredFiftyTurns) {
    object *corpse = floor_object(kind_corpse);
    corpse->corpse_kind = mk_famine;
    corpse->age = 60;
    // Without this a timer from the making of the corpse would be counted along with the one
    // revive_mon starts.
    drop_object_timers(corpse);
    EXPECT_EQ(revive_corpse(corpse), nullptr);
    EXPECT_EQ(corpse->location, loc_floor) << "a failed revival leaves the corpse where it was";
    revive_mon(corpse);
    EXPECT_TRUE(said("You feel less hassled.")) << all_said();
    EXPECT_EQ(corpse->timer_count, 1);
    // Cancelling also gives back when the timer was due: 60 + 250 = 310. The rot is reckoned from
    // the age of the corpse, not from the turn on which the revival failed.
    int64_t due = cancel_timer(timer_rot_corpse, corpse);
    EXPECT_EQ(due, 60 + 250);

    shown_lines().clear();
    corpse->corpse_kind = mk_troll;
    revive_mon(corpse);
    EXPECT_FALSE(said("You feel less hassled.")) << "only the riders";
}

TEST_F(FloorServices, WipingTenTurnsOfCreamTakesThreeSteps) {
    hero.creamed_turns = 10;
    set_property_timeout(prop_blinded, 10);
    EXPECT_EQ(wipe_face_command(), 1);
    ASSERT_EQ(current_occupation, wipe_face_step);
    EXPECT_STREQ(occupation_text, "wiping off your face");
    // A step takes up to 4 turns of cream: 10, 6, 2, then 0. The first two steps ask to go on and
    // the third ends the job.
    EXPECT_EQ(wipe_face_step(), 1);
    EXPECT_EQ(wipe_face_step(), 1);
    EXPECT_FALSE(said("You've got the glop off."));
    EXPECT_EQ(wipe_face_step(), 0);
    EXPECT_TRUE(said("You've got the glop off.")) << all_said();
    EXPECT_EQ(hero.creamed_turns, 0);
    EXPECT_FALSE(hero_blind());
    // The test played the part of the game loop, so it also has to clear the global occupation.
    current_occupation = nullptr;
}

TEST_F(FloorServices, AFaceWipedCleanOfOtherBlindness) {
    hero.creamed_turns = 3;
    set_property_timeout(prop_blinded, 20);
    EXPECT_EQ(wipe_face_step(), 0);
    EXPECT_TRUE(said("Your face feels clean now.")) << all_said();
    EXPECT_TRUE(hero_blind()) << "the other cause of blindness stays";
    // The step takes its full 4 from the blindness although only 3 turns of cream were left: 20 -
    // 4 = 16. As the hero still cannot see, the message speaks of a clean face only.
    EXPECT_EQ(property_timeout(prop_blinded), 16u);

    shown_lines().clear();
    hero.creamed_turns = 0;
    EXPECT_EQ(wipe_face_command(), 1);
    EXPECT_TRUE(said("Your face is already clean.")) << all_said();
}

TEST_F(FloorServices, WoundedLegsCostOneDexterityOnceAndHeal) {
    // The ring bits for left and right serve here to say which leg is meant.
    const uint32_t both = worn_bit_left_ring | worn_bit_right_ring;
    int8_t before = hero.attributes.attr_temp[attr_dex];
    wound_hero_legs(both, 30);
    EXPECT_EQ(hero.attributes.attr_temp[attr_dex], before - 1);
    EXPECT_EQ(property_timeout(prop_wounded_legs), 30u);
    EXPECT_TRUE(has_property(prop_wounded_legs));
    EXPECT_EQ(carry_capacity(), 550 - 200) << "each wounded leg carries 100 less";

    wound_hero_legs(worn_bit_left_ring, 12);
    EXPECT_EQ(hero.attributes.attr_temp[attr_dex], before - 1) << "a second wound costs no more";
    // A new wound replaces the time left even when it is shorter: 30 becomes 12.
    EXPECT_EQ(property_timeout(prop_wounded_legs), 12u);

    // Wounds both legs again, since the healing message is plural only when both are hurt.
    wound_hero_legs(both, 40);
    heal_hero_legs();
    EXPECT_TRUE(said("Your legs feel somewhat better.")) << all_said();
    EXPECT_EQ(hero.attributes.attr_temp[attr_dex], before);
    EXPECT_FALSE(has_property(prop_wounded_legs));

    shown_lines().clear();
    wound_hero_legs(worn_bit_right_ring, 5);
    heal_hero_legs();
    EXPECT_TRUE(said("Your leg feels somewhat better.")) << all_said();

    shown_lines().clear();
    heal_hero_legs();
    EXPECT_TRUE(shown_lines().empty()) << "healing sound legs says nothing: " << all_said();
}

TEST_F(FloorServices, AWoundFromAnotherSourceKeepsItsMissingTimeout) {
    // Legs wounded without a timeout (by something else) stay that way.
    hero.properties[prop_wounded_legs].extrinsic = worn_bit_left_ring;
    wound_hero_legs(worn_bit_left_ring, 25);
    EXPECT_EQ(property_timeout(prop_wounded_legs), 0u);
    EXPECT_EQ(hero.attributes.attr_temp[attr_dex], 0) << "already wounded";
    // Healing is not called here, so the property is cleared by hand.
    hero.properties[prop_wounded_legs] = {};
}

}  // namespace
