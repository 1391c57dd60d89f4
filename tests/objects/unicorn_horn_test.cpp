// The unicorn horn: how many troubles a use fixes, which troubles it can
// fix and when the hero feels great, and what a cursed horn brings.

#include "magic/magic.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Uses a unicorn horn over and over on a hero with chosen troubles and checks how many points come
// back and what is said. The hero starts whole, with each attribute at 16 and no hunger, and a
// test then lowers attributes or sets property timeouts. A use may fix nothing by chance, so
// results are gathered over many uses, with the trouble put back before each one where a single
// use is measured. Several loops seed the generator from the loop counter, which makes their runs
// repeatable.
class UnicornHorn : public ToolTest {
public:
    // The base SetUp resets the whole game, so it must run before these values are set.
    void SetUp() override {
        ToolTest::SetUp();
        for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = hero.attributes.attr_max[a] = 16;
        hero.hunger_state = hunger_not_hungry;
    }
    int points_lost() const {
        int lost = 0;
        for (int a = 0; a < attribute_count; ++a) lost += hero.attributes.attr_max[a] - hero.attributes.attr_current[a];
        return lost;
    }
    // Every attribute three points down: eighteen entries to fix.
    void lose_three_of_each() {
        for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 13;
    }
};

// 0..3 fixes for an uncursed horn, none 17 times in 48; 0..7 for a blessed one.
TEST_F(UnicornHorn, HowManyTroublesAUseFixes) {
    object *horn = carry(kind_unicorn_horn);
    constexpr int uses = 4800;
    int none = 0, most = 0;
    for (int i = 0; i < uses; ++i) {
        lose_three_of_each();
        use_unicorn_horn(horn);
        // Eighteen entries are more than a use can fix, so this number shows the horn's own limit
        // and not a shortage of troubles.
        int fixed = 18 - points_lost();
        most = std::max(most, fixed);
        none += fixed == 0;
    }
    EXPECT_EQ(most, 3);
    // 4800 * 17 / 48 is 1700, so 1551 to 1849 uses without a fix pass.
    EXPECT_GT(none, uses * 17 / 48 - 150);
    EXPECT_LT(none, uses * 17 / 48 + 150);

    horn->blessed = true;
    most = 0;
    for (int i = 0; i < 2000; ++i) {
        lose_three_of_each();
        use_unicorn_horn(horn);
        most = std::max(most, 18 - points_lost());
    }
    // Equality checks both sides: no use went above 7, and at least one reached it.
    EXPECT_EQ(most, 7);
}

// Five points are missing but only three are listed, so a blessed horn, able to fix seven, still
// stops at 11 + 3 = 14. Two points remain lost even then, which is why the hero never feels great.
TEST_F(UnicornHorn, StrengthFiveBelowItsMaximumGivesThreeEntriesAndNeverGreat) {
    object *horn = carry(kind_unicorn_horn);
    horn->blessed = true;
    int better = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        seed_random(seed);
        hero.attributes.attr_current[attr_str] = 11;
        shown_lines().clear();
        use_unicorn_horn(horn);
        EXPECT_GE(hero.attributes.attr_current[attr_str], 11);
        EXPECT_LE(hero.attributes.attr_current[attr_str], 14) << "at most three points come back";
        EXPECT_FALSE(said("This makes you feel great!"));
        better += said("This makes you feel better!");
    }
    EXPECT_GT(better, 100);

    // One point down, a use that fixes it leaves nothing: great.
    int great = 0;
    // Strength is put back to 15 for each seed, because a use that fixed it leaves nothing for the
    // next one to do.
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        seed_random(seed);
        hero.attributes.attr_current[attr_str] = 15;
        shown_lines().clear();
        use_unicorn_horn(horn);
        great += said("This makes you feel great!");
    }
    EXPECT_GT(great, 30);
}

TEST_F(UnicornHorn, WhatCannotBeFixed) {
    object *horn = carry(kind_unicorn_horn);
    // Nothing wrong.
    use_unicorn_horn(horn);
    EXPECT_TRUE(said("Nothing happens.")) << all_said();

    // Cream on the face is not in the list.
    hero.creamed_turns = 20;
    // The blindness lasts exactly as long as the cream, so none of it has another cause.
    set_property_timeout(prop_blinded, 20);
    // The same message was said in the case before; without clearing it, the check below would
    // pass on the old line.
    shown_lines().clear();
    use_unicorn_horn(horn);
    EXPECT_TRUE(said("Nothing happens.")) << all_said();
    hero.creamed_turns = 0;
    set_property_timeout(prop_blinded, 0);

    // Weak from hunger, strength one below its maximum counts as whole.
    hero.hunger_state = hunger_weak;
    hero.attributes.attr_current[attr_str] = 15;
    shown_lines().clear();
    use_unicorn_horn(horn);
    EXPECT_TRUE(said("Nothing happens.")) << all_said();
    EXPECT_EQ(hero.attributes.attr_current[attr_str], 15);

    // Stoning under way: a use that fixes every listed point is still only better.
    hero.hunger_state = hunger_not_hungry;
    // Hunger is back to normal first, so that strength 15 counts as a loss again and stoning is
    // the one trouble the horn leaves.
    set_property_timeout(prop_stoned, 5);
    EXPECT_EQ(count_fixable_troubles(true), 1);
    horn->blessed = true;
    bool fixed_all = false;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        seed_random(seed);
        hero.attributes.attr_current[attr_str] = 15;
        shown_lines().clear();
        use_unicorn_horn(horn);
        EXPECT_FALSE(said("This makes you feel great!"));
        // Shows that the missing point did come back for some seed, so the check above was made on
        // a use that fixed all it could.
        fixed_all |= hero.attributes.attr_current[attr_str] == 16;
    }
    EXPECT_TRUE(fixed_all);
}

TEST_F(UnicornHorn, StatusTroublesAreCuredAndCounted) {
    set_property_timeout(prop_confused, 30);
    set_property_timeout(prop_stunned, 30);
    set_property_timeout(prop_vomiting, 10);
    EXPECT_EQ(count_fixable_troubles(false), 3);
    // With true the count leaves out these three, which the horn cures, though it does take in
    // stoning.
    EXPECT_EQ(count_fixable_troubles(true), 0);
    object *horn = carry(kind_unicorn_horn);
    horn->blessed = true;
    // The counter only caps the uses at 50; the loop ends as soon as nothing is left to cure.
    for (uint32_t seed = 1; seed <= 50 && count_fixable_troubles(false); ++seed) use_unicorn_horn(horn);
    EXPECT_EQ(count_fixable_troubles(false), 0);
    EXPECT_FALSE(hero_confused());
    // The shown lines are never cleared in this test, so this covers every use.
    EXPECT_FALSE(said("This makes you feel great!")) << "only status troubles were fixed";
}

TEST_F(UnicornHorn, ACursedHornWhileConfusedAddsConfusionWithoutSayingSo) {
    object *horn = carry(kind_unicorn_horn);
    horn->cursed = true;
    int confusions = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        seed_random(seed);
        set_property_timeout(prop_confused, 10);
        shown_lines().clear();
        use_unicorn_horn(horn);
        // The cast keeps the difference signed: a timeout cut below 10 would come out negative and
        // fail the lower bound.
        int32_t added = static_cast<int32_t>(property_timeout(prop_confused)) - 10;
        // An unchanged timeout means this use brought no confusion, so it says nothing about the
        // message.
        if (added == 0) continue;
        ++confusions;
        EXPECT_GE(added, 1);
        EXPECT_LE(added, 100);
        EXPECT_FALSE(said("You suddenly feel confused.")) << all_said();
    }
    EXPECT_GT(confusions, 10);

    // Not yet confused, the hero is told.
    bool told = false;
    for (uint32_t seed = 1; seed <= 200 && !told; ++seed) {
        seed_random(seed);
        set_property_timeout(prop_confused, 0);
        // Both timeouts are cleared on each try, so no confusion or hallucination from an earlier
        // seed can affect the message awaited.
        set_property_timeout(prop_hallucination, 0);
        shown_lines().clear();
        use_unicorn_horn(horn);
        told = said("You suddenly feel confused.");
    }
    EXPECT_TRUE(told);
}

}  // namespace
