// Wearing and taking off: the slot rules, the delays and their after-
// actions, the order of the take-off occupation, and what each slot's item
// does as it goes on and comes off.

#include "core/hero.h"
#include "core/turn_cycle.h"
#include "display/object_naming.h"
#include "objects/artifacts.h"
#include "tests/objects/worn_items_fixture.h"

namespace {

class Wearing : public WornTest {
protected:
    void SetUp() override {
        WornTest::SetUp();
        hero.own_kind = hero.polyform_kind = mk_valkyrie;
        hero_monster.kind = kind_of(mk_valkyrie);
        for (int kind : {kind_plate_mail, kind_leather_cloak, kind_dagger, kind_hawaiian_shirt, kind_ring_levitation,
                         kind_speed_boots, kind_gauntlets_of_dexterity, kind_dunce_cap, kind_small_shield})
            object_kinds[kind].flags |= kf_name_known;
    }
    // Runs the take-off occupation as the turn cycle would: one step a
    // turn until it says it is done; the number of turns it took.
    int run_take_off() {
        int turns = 0;
        while (take_off()) ++turns;
        current_occupation = nullptr;
        return turns + 1;
    }
};

TEST_F(Wearing, SlotRulesRefuseWithTheirReasons) {
    object *plate = carry(kind_plate_mail);
    object *cloak = carry(kind_leather_cloak);
    object *shirt = carry(kind_hawaiian_shirt);
    object *shield = carry(kind_small_shield);
    object *big = carry(kind_two_handed_sword);
    struct row {
        object *o;
        const char *said;
    };
    Setworn(cloak, worn_bit_cloak);
    EXPECT_FALSE(can_wear_object(plate, true));
    EXPECT_FALSE(can_wear_object(shirt, true));
    EXPECT_FALSE(can_wear_object(cloak, true));
    Setworn(big, worn_bit_weapon);
    EXPECT_FALSE(can_wear_object(shield, true));
    for (const char *text : {"You cannot wear armor over a cloak.", "You can't wear that over your cloak.",
                             "You are already wearing that!",
                             "You cannot wear a shield while wielding a two-handed sword."})
        EXPECT_TRUE(said(text)) << text << all_said();
    Setworn(nullptr, worn_bit_cloak | worn_bit_weapon);
    uint32_t slot = 0;
    EXPECT_TRUE(can_wear_object(plate, false, &slot));
    EXPECT_EQ(slot, worn_bit_armor);
    EXPECT_TRUE(can_wear_object(shirt, false, &slot));
    EXPECT_EQ(slot, worn_bit_shirt);
}

TEST_F(Wearing, PlateMailTakesFiveTurnsAndFinishesWithItsMessage) {
    object *plate = carry(kind_plate_mail, 3);
    answer(std::string(1, plate->letter));
    EXPECT_EQ(wear_command(), 1);
    EXPECT_EQ(worn_armor, plate);
    EXPECT_EQ(multi_turns, -5);
    EXPECT_EQ(after_helpless_action, &body_armor_donned);
    ASSERT_NE(wake_message, nullptr);
    EXPECT_STREQ(wake_message, "You finish your dressing maneuver.");
    EXPECT_TRUE(armor_change_in_progress(plate));
    // Destroyed while it goes on: the change is called off.
    cancel_armor_change();
    EXPECT_TRUE(armor_change_cancelled);
    EXPECT_EQ(multi_turns, 0);
    EXPECT_EQ(after_helpless_action, nullptr);
    EXPECT_EQ(worn_armor, plate);
    body_armor_destroyed();
    EXPECT_FALSE(armor_change_cancelled);
    EXPECT_EQ(worn_armor, nullptr);
}

// Taken off at once while it goes on (a thief's grab): the dressing under
// way is called off, and nothing finishes it later for the empty slot.
TEST_F(Wearing, APieceTakenOffWhileItGoesOnEndsTheDressing) {
    object *plate = carry(kind_plate_mail, 3);
    answer(std::string(1, plate->letter));
    ASSERT_EQ(wear_command(), 1);
    ASSERT_EQ(after_helpless_action, &body_armor_donned);
    take_off_worn_item(plate);
    EXPECT_EQ(worn_armor, nullptr);
    EXPECT_EQ(after_helpless_action, nullptr);
    EXPECT_EQ(multi_turns, 0);
    EXPECT_FALSE(armor_change_in_progress(plate));
}

TEST_F(Wearing, ACloakGoesOnAtOnceAndTheWeaponSlotsEmptyFirst) {
    object *cloak = carry(kind_leather_cloak);
    carry(kind_helmet);  // something else to wear, so that the question is asked
    set_quiver(cloak);
    answer(std::string(1, cloak->letter));
    EXPECT_EQ(wear_command(), 1);
    EXPECT_EQ(worn_quiver, nullptr);
    EXPECT_EQ(worn_cloak, cloak);
    EXPECT_EQ(multi_turns, 0);
    EXPECT_TRUE(said("You are now wearing a leather cloak.")) << all_said();
}

TEST_F(Wearing, TakingOffAllTakesTheCloakFirstThenTheSuit) {
    object *plate = carry(kind_plate_mail);
    object *cloak = carry(kind_leather_cloak);
    Setworn(plate, worn_bit_armor);
    Setworn(cloak, worn_bit_cloak);
    select_off(plate);
    select_off(cloak);
    takeoff_text = "disrobing";
    // The cloak comes off after its own delay (0); the suit then waits its
    // 5 turns, the cloak being gone by then.
    EXPECT_EQ(take_off(), 1);
    EXPECT_EQ(takeoff_current, worn_bit_cloak);
    EXPECT_EQ(take_off(), 1);
    EXPECT_EQ(worn_cloak, nullptr);
    EXPECT_EQ(worn_armor, plate);
    EXPECT_EQ(takeoff_current, worn_bit_armor);
    EXPECT_EQ(takeoff_delay, 4);
    EXPECT_EQ(run_take_off(), 5);
    EXPECT_EQ(worn_armor, nullptr);
    EXPECT_TRUE(said("You were wearing an uncursed +0 leather cloak.")) << all_said();
    EXPECT_TRUE(said("You were wearing an uncursed +0 plate mail.")) << all_said();
    EXPECT_TRUE(said("You finish disrobing.")) << all_said();
}

TEST_F(Wearing, TheShirtUnderSuitAndCloakWaitsForBoth) {
    object *shirt = carry(kind_hawaiian_shirt);
    object *plate = carry(kind_plate_mail);
    object *cloak = carry(kind_leather_cloak);
    Setworn(shirt, worn_bit_shirt);
    Setworn(plate, worn_bit_armor);
    Setworn(cloak, worn_bit_cloak);
    select_off(shirt);
    takeoff_text = "disrobing";
    EXPECT_EQ(take_off(), 1);
    // Its own 0, twice the suit's 5, twice the cloak's 0 and 1, less the turn taken.
    EXPECT_EQ(takeoff_delay, 10);
    run_take_off();
    EXPECT_EQ(worn_shirt, nullptr);
    EXPECT_EQ(worn_armor, plate);
    EXPECT_EQ(worn_cloak, cloak);
}

TEST_F(Wearing, AnInterruptedTakeOffContinuesWithoutTime) {
    object *dagger = carry(kind_dagger);
    wield_object(dagger);
    select_off(dagger);
    takeoff_text = "disarming";
    EXPECT_EQ(take_off(), 1);
    shown_lines().clear();
    EXPECT_EQ(take_off_all_command(), 0);
    EXPECT_TRUE(said("You continue disarming.")) << all_said();
    EXPECT_EQ(current_occupation, &take_off);
    current_occupation = nullptr;
    run_take_off();
    EXPECT_EQ(worn_weapon, nullptr);
    EXPECT_TRUE(said("You are empty handed.")) << all_said();
}

TEST_F(Wearing, CursedThingsStayOn) {
    object *plate = carry(kind_plate_mail, 0, true);
    object *cloak = carry(kind_leather_cloak, 0, true);
    Setworn(plate, worn_bit_armor);
    Setworn(cloak, worn_bit_cloak);
    select_off(plate);
    EXPECT_EQ(takeoff_mask, 0u);
    EXPECT_TRUE(said("You cannot remove your cloak to take off the plate mail.")) << all_said();
    EXPECT_EQ(take_off_command(), 0);  // only the cloak can come off, and it is cursed
    EXPECT_TRUE(said("You can't.  It is cursed.")) << all_said();
    EXPECT_EQ(worn_cloak, cloak);
}

TEST_F(Wearing, AWeldedDaggerHoldsTheRightHandOnly) {
    object *dagger = carry(kind_dagger, 0, true);
    wield_object(dagger);
    object *ring = carry(kind_ring_protection, 1);
    answer(std::string(1, ring->letter) + "r");
    EXPECT_EQ(put_on_command(), 0);
    EXPECT_TRUE(said("You cannot free your weapon hand to put on the ring.")) << all_said();
    EXPECT_EQ(ring->worn_mask, 0u);
    answer(std::string(1, ring->letter) + "l");
    EXPECT_EQ(put_on_command(), 1);
    EXPECT_EQ(worn_left_ring, ring);
    // The gloves cannot go over the welded hand either.
    EXPECT_FALSE(can_wear_object(carry(kind_leather_gloves), true));
    EXPECT_TRUE(said("You cannot wear gloves over your weapon.")) << all_said();
}

// The window port answers an escaped "Right or Left?" with its default,
// which is none: the command ends there without time, the ring stays off.
TEST_F(Wearing, EscapeAtTheRingFingerQuestionEndsWithoutTime) {
    object *ring = carry(kind_ring_protection, 1);
    answer(std::string(1, ring->letter) + '\0' + 'l');
    EXPECT_EQ(put_on_command(), 0);
    EXPECT_EQ(ring->worn_mask, 0u);
}

TEST_F(Wearing, TwoRingsOfLevitation) {
    object *first = carry(kind_ring_levitation);
    object *second = carry(kind_ring_levitation);
    answer(std::string(1, first->letter) + "l");
    put_on_command();
    EXPECT_TRUE(hero_levitating());
    size_t told = shown_lines().size();
    answer(std::string(1, second->letter));  // the one free hand is taken without a question
    put_on_command();
    EXPECT_EQ(worn_right_ring, second);
    // Only the inventory line: no second levitation message.
    EXPECT_EQ(shown_lines().size(), told + 1) << all_said();
    ring_removed(first);
    EXPECT_TRUE(hero_levitating());
    ring_removed(second);
    EXPECT_FALSE(hero_levitating());
}

TEST_F(Wearing, SlotEffectsComeAndGo) {
    object *boots = carry(kind_speed_boots);
    Setworn(boots, worn_bit_boots);
    boots_donned();
    EXPECT_TRUE(said("You feel yourself speed up.")) << all_said();
    // Lasting speed: the boots' loss only slows the hero a bit.
    hero.properties[prop_fast].intrinsic |= from_role_level;
    boots_removed();
    EXPECT_TRUE(said("You feel yourself slow down a bit.")) << all_said();
    EXPECT_EQ(worn_boots, nullptr);

    object *gauntlets = carry(kind_gauntlets_of_dexterity, 2);
    Setworn(gauntlets, worn_bit_gloves);
    gloves_donned();
    EXPECT_EQ(hero.attributes.attr_bonus[attr_dex], 2);
    gloves_removed();
    EXPECT_EQ(hero.attributes.attr_bonus[attr_dex], 0);
    // A cancelled put-on never gave the bonus, so taking off gives nothing back.
    Setworn(gauntlets, worn_bit_gloves);
    armor_change_cancelled = true;
    gloves_removed();
    EXPECT_EQ(hero.attributes.attr_bonus[attr_dex], 0);
    EXPECT_FALSE(armor_change_cancelled);

    object *cap = carry(kind_dunce_cap);
    Setworn(cap, worn_bit_helmet);
    helmet_donned();
    EXPECT_TRUE(cap->cursed);
}

// The Eyes of the Overworld give sight whatever blinds: blindness itself,
// cream on the face, an eyeless form. Plain lenses give none.
TEST_F(Wearing, TheEyesOfTheOverworldGiveSightToTheBlind) {
    struct blind_case {
        const char *cause;
        void (*blind)();
    };
    const blind_case cases[] = {
        {"blindness", [] { set_property_timeout(prop_blinded, 100); }},
        {"cream", [] { hero.creamed_turns = 30; }},
        {"eyeless form", [] {
             hero.polyform_kind = mk_quivering_blob;
             hero_monster.kind = kind_of(hero.polyform_kind);
         }},
    };
    for (const blind_case &c : cases) {
        SCOPED_TRACE(c.cause);
        c.blind();
        ASSERT_TRUE(hero_blind());
        object *lenses = carry(kind_lenses);
        shown_lines().clear();
        blindfold_donned(lenses);
        EXPECT_TRUE(hero_blind()) << "plain lenses give no sight";
        EXPECT_FALSE(said("You can see!")) << all_said();
        blindfold_removed(lenses);

        object *eyes = carry(kind_lenses);
        eyes = set_object_name(eyes, "The Eyes of the Overworld");
        eyes->artifact = art_eyes_of_the_overworld;
        shown_lines().clear();
        blindfold_donned(eyes);
        EXPECT_FALSE(hero_blind());
        EXPECT_TRUE(said("You can see!")) << all_said();
        shown_lines().clear();
        blindfold_removed(eyes);
        EXPECT_TRUE(hero_blind());
        EXPECT_TRUE(said("You can't see anything now!")) << all_said();

        set_property_timeout(prop_blinded, 0);
        hero.creamed_turns = 0;
        hero.polyform_kind = hero.own_kind;
        hero_monster.kind = kind_of(hero.own_kind);
    }
}

TEST_F(Wearing, TheAmuletOfChangeDoesNothingToTheUnchanging) {
    object *amulet = carry(kind_amulet_of_change);
    hero.properties[prop_unchanging].intrinsic = from_outside;
    answer(std::string(1, amulet->letter));
    EXPECT_EQ(put_on_command(), 1);
    EXPECT_EQ(worn_amulet, amulet);
}

TEST_F(Wearing, NothingToTakeOffOrRemove) {
    iflags.cmdassist = true;
    Setworn(carry(kind_ring_protection), worn_bit_left_ring);
    EXPECT_EQ(take_off_command(), 0);
    EXPECT_TRUE(said("Not wearing any armor.  Use 'R' command to remove accessories.")) << all_said();
    Setworn(nullptr, worn_bit_left_ring);
    EXPECT_EQ(remove_accessory_command(), 0);
    EXPECT_TRUE(said("Not wearing any accessories.")) << all_said();
    EXPECT_EQ(take_off_all_command(), 0);
    EXPECT_TRUE(said("You are not wearing anything.")) << all_said();
}

}  // namespace
