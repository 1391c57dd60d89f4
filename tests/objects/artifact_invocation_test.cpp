// Invoking artifacts: the powers switched on and off, the powers that act
// once and then rest, and the artifact that whispers rumors.

#include <gtest/gtest.h>

#include <string>

#include "artifact_fixture.h"
#include "core/options.h"
#include "dungeon/dungeon.h"
#include "scripted_port.h"

namespace {

// Runs invocations against a scripted port, which takes its replies from port_state.answers and
// records each prompt in port_state.questions. The dungeon table is global and one test overwrites
// it, so it is saved before each test and put back afterwards. The tests share one rule of time:
// an artifact rests while its age is later than world_clock, so setting the clock to the age makes
// it ready again.
class InvokeTest : public ArtifactTest {
protected:
    void SetUp() override {
        // The base fixture goes first, as it settles the hero and the artifact state. The port
        // state is then emptied, so that answers and questions of an earlier test do not leak in.
        ArtifactTest::SetUp();
        port_state = inventory_port_state{};
        active_port = inventory_port();
        saved_dungeon_count = dungeon_count;
        for (int d = 0; d < dungeon_table_size; ++d) saved_dungeons[d] = dungeons[d];
    }
    void TearDown() override {
        // The table is restored before the base fixture is taken down, in the reverse order of the
        // setup.
        dungeon_count = saved_dungeon_count;
        for (int d = 0; d < dungeon_table_size; ++d) dungeons[d] = saved_dungeons[d];
        ArtifactTest::TearDown();
    }

public:
    // Looks only at the bit that an invoked power sets. The property may also be held from another
    // source, so has_property could not tell whether the power itself is on.
    uint32_t invoked_bit(int property) const {
        return hero.properties[property].extrinsic & worn_bit_invoked_artifact;
    }

    int saved_dungeon_count = 0;
    dungeon_info saved_dungeons[dungeon_table_size]{};
};

// Follows one artifact through four invocations: on, off, refused while resting, and on again
// after the rest. The refused one still costs a turn, as the returned 1 shows.
TEST_F(InvokeTest, AToggledPowerSwitchesOnThenOffThenRests) {
    object *heart = carried(artifact(art_heart_of_ahriman));
    EXPECT_EQ(invoke_artifact_power(heart), 1);
    EXPECT_TRUE(invoked_bit(prop_levitation));
    EXPECT_TRUE(hero_levitating());
    int32_t switched_on_age = heart->age;

    EXPECT_EQ(invoke_artifact_power(heart), 1);
    EXPECT_FALSE(invoked_bit(prop_levitation));
    EXPECT_FALSE(hero_levitating());
    int32_t rest_until = heart->age;
    EXPECT_GT(rest_until, world_clock);
    EXPECT_NE(rest_until, switched_on_age);

    shown_lines().clear();
    EXPECT_EQ(invoke_artifact_power(heart), 1);
    EXPECT_FALSE(invoked_bit(prop_levitation));
    EXPECT_TRUE(shown("ignoring you."));
    // Asking too early lengthens the rest by 3 to 30 turns, counted from the old end of the rest
    // and not from the present turn.
    EXPECT_GE(heart->age, rest_until + 3);
    EXPECT_LE(heart->age, rest_until + 30);

    // Once rested it switches on again, and the resting time stays as it was.
    world_clock = heart->age;
    int32_t before = heart->age;
    invoke_artifact_power(heart);
    EXPECT_TRUE(invoked_bit(prop_levitation));
    EXPECT_EQ(heart->age, before);
}

// The messages belong to the change the hero feels, not to the switch itself, which is why the
// last part looks at the bit and the text separately.
TEST_F(InvokeTest, ToggledPowersTellOfTheChange) {
    object *sceptre = carried(artifact(art_sceptre_of_might));
    invoke_artifact_power(sceptre);
    EXPECT_TRUE(shown("like a rabble-rouser."));
    invoke_artifact_power(sceptre);
    EXPECT_TRUE(shown("the tension decrease around you."));

    object *orb = carried(artifact(art_orb_of_detection));
    invoke_artifact_power(orb);
    EXPECT_TRUE(shown("body takes on a strange transparency..."));
    EXPECT_TRUE(invoked_bit(prop_invisible));
    invoke_artifact_power(orb);
    EXPECT_TRUE(shown("body seems to unfade..."));

    // Another source of the property: the power switches, nothing is felt.
    world_clock = orb->age;
    hero.properties[prop_invisible].intrinsic = from_outside;
    // The first invocation's line about transparency must go, or the last check would find it.
    shown_lines().clear();
    invoke_artifact_power(orb);
    EXPECT_TRUE(invoked_bit(prop_invisible));
    EXPECT_TRUE(shown("a surge of power, but nothing seems to happen."));
    EXPECT_FALSE(shown("transparency"));
}

// The staff is tried on a hero in full health, then on a hurt one, then while resting. Even the
// useless first invocation starts the rest.
TEST_F(InvokeTest, HealingAndEnergyHelpOnlyWhereSomethingIsMissing) {
    object *staff = carried(artifact(art_staff_of_aesculapius));
    hero.hp = hero.hp_max = 60;
    EXPECT_EQ(invoke_artifact_power(staff), 1);
    EXPECT_TRUE(shown("a surge of power, but nothing seems to happen."));
    EXPECT_GT(staff->age, world_clock);

    // Hurt and blinded: half the missing hit points, blindness cut to the cream's share.
    world_clock = staff->age;
    hero.hp = 20;
    set_property_timeout(prop_blinded, 50);
    hero.creamed_turns = 5;
    shown_lines().clear();
    invoke_artifact_power(staff);
    EXPECT_TRUE(shown("better."));
    // 40 of the 60 points are missing and half of them come back: 20 + 20 = 40. Blindness falls
    // from 50 to the 5 turns the cream accounts for.
    EXPECT_EQ(hero.hp, 40);
    EXPECT_EQ(property_timeout(prop_blinded), 5u);
    hero.creamed_turns = 0;
    set_property_timeout(prop_blinded, 0);

    // Resting: it ignores the hero and rests longer.
    int32_t rest = staff->age;
    invoke_artifact_power(staff);
    EXPECT_TRUE(shown("ignoring you."));
    EXPECT_EQ(hero.hp, 40);
    EXPECT_GT(staff->age, rest);

    object *mitre = carried(artifact(art_mitre_of_holiness));
    struct energy_case {
        int energy, most, after;
    };
    const energy_case cases[] = {
        {0, 300, 120},  // half of 300 is above 120
        {0, 100, 50},
        {90, 100, 100},  // below 12 the whole difference
        {100, 100, 100},
    };
    for (const energy_case &c : cases) {
        // Each pass sets the mitre resting, so the clock moves to the end of that rest. Otherwise
        // the next row would only be ignored.
        world_clock = mitre->age;
        hero.energy = c.energy;
        hero.energy_max = c.most;
        invoke_artifact_power(mitre);
        EXPECT_EQ(hero.energy, c.after) << c.energy << "/" << c.most;
    }
}

// No answer is scripted, so the prompt for an object to charge is cancelled. The recorded question
// shows that the power got as far as asking, and the age of 0 that no rest was started.
TEST_F(InvokeTest, CancellingTheChargePromptTakesNoTimeAndLeavesItReady) {
    object *card = carried(artifact(art_platinum_express_card));
    EXPECT_EQ(invoke_artifact_power(card), 0);
    EXPECT_EQ(card->age, 0);
    EXPECT_FALSE(port_state.questions.empty());
}

// A dungeon counts as visited when its deepest_reached is above 0. In the first part dungeon 1
// would be a possible goal, so only the Amulet stands in the way; the hero stays on the level, yet
// the artifact must rest.
TEST_F(InvokeTest, NoPortalFromTheAmuletBearerOrIntoTheCurrentDungeon) {
    dungeon_count = 2;
    dungeons[0] = dungeon_info{};
    dungeons[1] = dungeon_info{};
    dungeons[1].deepest_reached = 4;
    dungeons[1].entry_level = 1;
    dungeons[1].level_count = 8;
    hero.level = {0, 3};
    hero.carried_specials = carry_amulet;
    object *eye = carried(artifact(art_eye_of_the_aethiopica));
    EXPECT_EQ(invoke_artifact_power(eye), 1);
    EXPECT_TRUE(shown("very disoriented for a moment."));
    EXPECT_TRUE(hero.level == (level_id{0, 3}));
    EXPECT_GT(eye->age, world_clock);

    // Only the current dungeon visited: the same.
    hero.carried_specials = 0;
    world_clock = eye->age;
    dungeons[1].deepest_reached = 0;
    dungeons[0].deepest_reached = 3;
    shown_lines().clear();
    invoke_artifact_power(eye);
    EXPECT_TRUE(shown("very disoriented for a moment."));
    // Nothing visited at all: nothing happens.
    world_clock = eye->age;
    dungeons[0].deepest_reached = 0;
    shown_lines().clear();
    invoke_artifact_power(eye);
    EXPECT_TRUE(shown("a surge of power, but nothing seems to happen."));
}

// The ranges follow from the dice: 6 + 1 = 7 to 11 + 10 = 21 when blessed, and 7 to 11 + 5 = 16
// when uncursed. The arrows take over the bow's blessing or curse, and their enchantment does not
// go against it.
TEST_F(InvokeTest, TheLongbowMakesArrowsByItsBlessing) {
    struct bow_case {
        bool blessed, cursed;
        int least, most;
    };
    // The arrows are made 6..11 at a time; blessed add d10, uncursed d5.
    const bow_case cases[] = {{true, false, 7, 21}, {false, false, 7, 16}, {false, true, 6, 11}};
    for (const bow_case &c : cases) {
        object *bow = carried(artifact(art_longbow_of_diana));
        bow->blessed = c.blessed;
        bow->cursed = c.cursed;
        EXPECT_EQ(invoke_artifact_power(bow), 1);
        object *arrows = carried_object_of_kind(kind_arrow);
        ASSERT_NE(arrows, nullptr);
        EXPECT_GE(arrows->quantity, c.least);
        EXPECT_LE(arrows->quantity, c.most);
        EXPECT_EQ(arrows->blessed, c.blessed);
        EXPECT_EQ(arrows->cursed, c.cursed);
        EXPECT_TRUE(!c.blessed || arrows->enchantment >= 0);
        EXPECT_TRUE(!c.cursed || arrows->enchantment <= 0);
        // The arrows leave the inventory so that the next pass finds and counts only its own.
        remove_from_inventory(arrows);
        kept(arrows);
    }
}

// A plain weapon and an artifact without a power to invoke get the same answer, and both use up
// the turn. The lines are cleared between them because the text is the same.
TEST_F(InvokeTest, WhatHasNoPowerDoesNothing) {
    object *sword = carried(plain(kind_long_sword));
    EXPECT_EQ(invoke_artifact_power(sword), 1);
    EXPECT_TRUE(shown("Nothing happens."));
    object *excalibur = carried(artifact(art_excalibur));
    shown_lines().clear();
    EXPECT_EQ(invoke_artifact_power(excalibur), 1);
    EXPECT_TRUE(shown("Nothing happens."));
}

// The heart is the first thing in the inventory, so the scripted letter a picks it.
TEST_F(InvokeTest, TheInvokeCommandAsksForAnObject) {
    object *heart = carried(artifact(art_heart_of_ahriman));
    ASSERT_EQ(invent, heart);
    // A chaotic valkyrie is refused by the barbarians' stone: time passes, no power.
    become(role_valkyrie, race_human, alignment_chaotic);
    port_state.answers = {'a'};
    EXPECT_EQ(invoke_command(), 1);
    EXPECT_FALSE(invoked_bit(prop_levitation));
    become(role_barbarian, race_human, alignment_neutral);
    port_state.answers = {'a'};
    EXPECT_EQ(invoke_command(), 1);
    EXPECT_TRUE(invoked_bit(prop_levitation));
    ASSERT_FALSE(port_state.questions.empty());
    EXPECT_NE(port_state.questions.back().find("invoke"), std::string::npos);
    // 27 is the escape character: leaving the prompt takes no time.
    port_state.answers = {27};
    EXPECT_EQ(invoke_command(), 0);
}

// Sound is switched on first, as the mirror is meant to be heard. The sword is the counterpart: it
// adds no line at all.
TEST_F(InvokeTest, TheMirrorWhispers) {
    gflags.sound = true;
    object *mirror = carried(artifact(art_magic_mirror_of_merlin));
    artifact_speaks(mirror);
    EXPECT_TRUE(shown("whispers:"));
    EXPECT_TRUE(shown("\"Murkdelve rumors file closed for renovation.\""));
    shown_lines().clear();
    artifact_speaks(kept(artifact(art_excalibur)));
    EXPECT_TRUE(shown_lines().empty());
}

}  // namespace
