// Dipping: potions mixing or exploding, the mixing table's fall-through,
// holy water and dilution, lamps filled with oil, coated missiles, and the
// unicorn horn clearing one potion of a stack.

#include <gtest/gtest.h>

#include <string>

#include "core/roles.h"
#include "magic/magic.h"
#include "objects/object_kinds.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Checks dipping at two levels. Most tests put objects in the pack and go through dip_command,
// with the two inventory letters queued as answers, then read the objects and the shown lines. The
// mixing table is checked by handing loose objects straight to mix_potions, which returns the
// resulting kind or 0. A return of 1 from the command means that the dip took a turn, and 0 that
// it did not.
class Dipping : public ToolTest {
protected:
    // The base fixture is set up first and then adjusted. The 200 hit points leave room for the
    // damage of an exploding potion.
    void SetUp() override {
        ToolTest::SetUp();
        hero.own_kind = hero.polyform_kind = mk_human;
        hero.lycanthropy_kind = -1;
        hero.hp = hero.hp_max = 200;
    }
    // The sign gives the curse state: above 0 blessed, below 0 cursed, 0 neither. Both flags are
    // written in every case, so a random curse state can't slip into a test.
    object *held(int kind, int sign = 0, int quantity = 1) {
        object *o = carry(kind, quantity);
        o->blessed = sign > 0;
        o->cursed = sign < 0;
        return o;
    }
    // Dips the first object into the second through the command.
    int dip(object *what, object *into) {
        // The letters must be queued before the command runs, in the order it asks for them: first
        // the thing dipped, then the potion it goes into.
        answer(std::string(1, what->letter) + std::string(1, into->letter));
        return dip_command();
    }
    // The object is built by value and belongs to no list, so nothing has to be freed. Fields not
    // set here start at zero, which means neither cursed nor blessed.
    static object loose(int kind) {
        object o{};
        o.kind = static_cast<int16_t>(kind);
        o.object_class = static_cast<uint8_t>(object_kinds[kind].object_class);
        o.quantity = 1;
        return o;
    }
};

// The first 100 rounds use a cursed potion and must each explode. The other 500 should give about
// 50 explosions, and the bounds of 25 and 100 leave wide room for chance.
TEST_F(Dipping, ACursedPotionAlwaysExplodesAnUncursedOneOneTimeInTen) {
    int booms = 0;
    const int trials = 600;
    for (int i = 0; i < trials; ++i) {
        object *a = held(kind_potion_fruit_juice, i < 100 ? -1 : 0);
        object *b = held(kind_potion_booze);
        // Lines from earlier rounds are dropped, or one explosion would count again in the rounds
        // after it.
        shown_lines().clear();
        ASSERT_EQ(dip(a, b), 1);
        bool boom = said("BOOM!  They explode!");
        if (i < 100) EXPECT_TRUE(boom) << "cursed, round " << i;
        else booms += boom;
        while (invent) destroy_inventory_object(invent);
        hero.hp = 200;
    }
    EXPECT_GT(booms, (trials - 100) / 10 / 2);
    EXPECT_LT(booms, (trials - 100) / 10 * 2);
}

// A result of 0 means that the pair has no entry. The healing potions share partners but not all
// of them: speed turns healing into extra healing, yet does nothing to extra healing itself, while
// gain level works on both healing and full healing.
TEST_F(Dipping, TheMixingTableFallsThroughTheHealingRows) {
    struct row {
        int a, b, result;
    } rows[] = {
        {kind_potion_healing, kind_potion_speed, kind_potion_extra_healing},
        {kind_potion_healing, kind_potion_gain_level, kind_potion_extra_healing},
        {kind_potion_extra_healing, kind_potion_gain_energy, kind_potion_full_healing},
        {kind_potion_full_healing, kind_potion_gain_level, kind_potion_gain_ability},
        {kind_potion_healing, kind_potion_confusion, kind_potion_water},
        {kind_unicorn_horn, kind_potion_confusion, kind_potion_water},
        {kind_potion_extra_healing, kind_potion_sickness, kind_potion_fruit_juice},
        {kind_potion_fruit_juice, kind_potion_speed, kind_potion_booze},
        {kind_potion_gain_level, kind_potion_fruit_juice, kind_potion_see_invisible},
        {kind_potion_booze, kind_potion_gain_energy, kind_potion_hallucination},  // swapped first
        {kind_amethyst, kind_potion_booze, kind_potion_fruit_juice},
        {kind_potion_enlightenment, kind_potion_booze, kind_potion_confusion},
        {kind_potion_sickness, kind_potion_speed, 0},
        {kind_potion_extra_healing, kind_potion_speed, 0},
    };
    for (const row &r : rows) {
        // Fresh objects are built for each row, so a change that mix_potions makes to its
        // arguments, such as swapping them, can't reach the next row.
        object a = loose(r.a), b = loose(r.b);
        EXPECT_EQ(mix_potions(&a, &b), r.result) << r.a << " with " << r.b;
    }
}

// Three potions must become two unchanged ones and one water, which shows that the cleared potion
// is split off and put back into the pack.
TEST_F(Dipping, AUnicornHornClearsOnePotionOfAStack) {
    object *horn = held(kind_unicorn_horn);
    object *potions = held(kind_potion_hallucination, 0, 3);
    ASSERT_EQ(dip(horn, potions), 1);
    EXPECT_EQ(potions->quantity, 2);
    bool cleared = false;
    // Just the end of the line is matched, since its beginning depends on how the potion is named.
    for (const std::string &l : shown_lines()) cleared |= l.find("potion that you dipped into clears.") != std::string::npos;
    EXPECT_TRUE(cleared) << all_said();
    int water = 0;
    for (object *o = invent; o; o = o->next) water += o->kind == kind_potion_water ? static_cast<int>(o->quantity) : 0;
    EXPECT_EQ(water, 1);
}

// Oil counts double: 900 + 2 x 400 = 1700, cut to 1500. The second dip is refused because 1200 is
// over 1000; it still takes a turn, but the potion must not stay marked as in use.
TEST_F(Dipping, ALampTakesTwiceTheOilUpToFifteenHundred) {
    object *lamp = held(kind_oil_lamp);
    lamp->age = 900;
    object *oil = held(kind_potion_oil);
    oil->age = 400;
    ASSERT_EQ(dip(lamp, oil), 1);
    EXPECT_EQ(lamp->age, 1500);
    EXPECT_TRUE(said("You fill your oil lamp with oil.")) << all_said();
    object *more = held(kind_potion_oil);
    lamp->age = 1200;
    ASSERT_EQ(dip(lamp, more), 1);
    EXPECT_EQ(lamp->age, 1200) << "a lamp over 1000 is full";
    EXPECT_FALSE(more->in_use);
}

// Holy water moves the sword one step per dip, from cursed to uncursed and then to blessed, and
// uses one potion each time. The stack of two is just enough.
TEST_F(Dipping, HolyWaterUncursesThenBlesses) {
    object *sword = held(kind_long_sword, -1);
    object *water = held(kind_potion_water, 1, 2);
    ASSERT_EQ(dip(sword, water), 1);
    EXPECT_FALSE(sword->cursed);
    EXPECT_FALSE(sword->blessed);
    EXPECT_EQ(water->quantity, 1);
    ASSERT_EQ(dip(sword, water), 1);
    EXPECT_TRUE(sword->blessed);
    EXPECT_TRUE(sword->blessing_known);
}

// For a potion, erosion records dilution. The first dip sets it to 1; the second turns the potion
// into water and must clear it again.
TEST_F(Dipping, PlainWaterDilutesThenMakesWater) {
    object *p = held(kind_potion_sickness);
    object *water = held(kind_potion_water, 0, 2);
    ASSERT_EQ(dip(p, water), 1);
    EXPECT_EQ(p->erosion, 1);
    ASSERT_EQ(dip(p, water), 1);
    EXPECT_EQ(p->kind, kind_potion_water);
    EXPECT_EQ(p->erosion, 0);
}

TEST_F(Dipping, APotionIsNoKleinBottle) {
    object *p = held(kind_potion_booze);
    // The same letter answers both prompts, and the refusal costs no turn.
    EXPECT_EQ(dip(p, p), 0);
    EXPECT_TRUE(said("That is a potion bottle, not a Klein bottle!"));
}

// The same darts go through both dips, so the healing potion has a real coating to remove.
TEST_F(Dipping, SicknessCoatsMissilesAndHealingCleansThem) {
    object *darts = held(kind_dart, 0, 10);
    object *sick = held(kind_potion_sickness);
    ASSERT_EQ(dip(darts, sick), 1);
    EXPECT_TRUE(is_poisoned(darts));
    object *heal = held(kind_potion_healing);
    ASSERT_EQ(dip(darts, heal), 1);
    EXPECT_FALSE(is_poisoned(darts));
}

}  // namespace
