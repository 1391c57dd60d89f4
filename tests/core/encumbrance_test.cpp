// Hit point loss with its low-health warning, the carrying capacity and the
// load classes.

#include <gtest/gtest.h>

#include "core/encumbrance.h"
#include "core/hero.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "tests/core/character_fixture.h"

namespace {

using character_test::HeroCharacter;
using character_test::shown;

// Sets fields of the global hero, calls the damage and load functions, and checks the numbers and
// the lines they show. The capacity tests start from strength and constitution, while the load
// tests set a weight through the purse or the pack against that capacity and read back a load
// class or a refusal. Set-up fixes the capacity at 550, on which the load limits rest, and puts
// the last health warning 100 turns back so that the first wound can warn. The hero is shared
// state, so a value set early in a test still counts in its later steps.
class Encumbrance : public HeroCharacter {
protected:
    void SetUp() override {
        HeroCharacter::SetUp();
        last_health_warning_turn = 0;
        turn_count = 100;
        set_str_con(10, 10);  // capacity 25 * 20 + 50 = 550
    }
    static void set_str_con(int str, int con) {
        hero.attributes.attr_current[attr_str] = static_cast<int8_t>(str);
        hero.attributes.attr_current[attr_con] = static_cast<int8_t>(con);
    }
    // The purse alone weighs w.
    static void carry_weight(int w) { hero.gold = 100 * w - 50; }
};

TEST_F(Encumbrance, NegativeDamageHealsPastTheMaximum) {
    hero.hp = 8;
    hero.hp_max = 10;
    // The loss is subtracted, so -5 gives 8 + 5 = 13, and the maximum of 10 is pulled up to match.
    // The later loss of 4 lowers only the current points.
    take_damage(-5, "a potion", 0);
    EXPECT_EQ(hero.hp, 13);
    EXPECT_EQ(hero.hp_max, 13);
    EXPECT_TRUE(gflags.status_redraw);
    take_damage(4, "a jackal", 0);
    EXPECT_EQ(hero.hp, 9);
    EXPECT_EQ(hero.hp_max, 13);

    // Any kind other than the hero's own counts as a polymorph, and hit points are then kept in
    // the polyform fields.
    hero.polyform_kind = hero.own_kind + 1;
    hero.polyform_hp = hero.polyform_hp_max = 5;
    take_damage(-3, "a potion", 0);
    EXPECT_EQ(hero.polyform_hp, 8);
    EXPECT_EQ(hero.polyform_hp_max, 8);
    EXPECT_EQ(hero.hp, 9) << "the form takes it while polymorphed";
}

TEST_F(Encumbrance, LowHealthWarningsAtMostOncePer51Turns) {
    hero.hp = 15;
    hero.hp_max = 200;
    take_damage(5, "a soldier ant", 0);
    EXPECT_EQ(last_line(), "Wizard, your life force is running out.") << "100 < 200";
    size_t lines = shown().size();
    // The warning was given on turn 100, so turn 150 is only 50 turns later and stays silent,
    // while turn 151 is the first that may warn again.
    turn_count = 150;
    take_damage(1, "a soldier ant", 0);
    EXPECT_EQ(shown().size(), lines);
    turn_count = 151;
    take_damage(1, "a soldier ant", 0);
    EXPECT_EQ(shown().size(), lines + 1);

    turn_count = 300;
    hero.hp = 2;
    take_damage(1, "a soldier ant", 0);
    EXPECT_EQ(last_line(), "Wizard is about to die.");

    turn_count = 400;
    // Healing to 16 of 200 still leaves the hero low, and 100 turns have passed, so only the
    // negative damage keeps the warning away.
    hero.hp = 15;
    take_damage(-1, "a potion", 0);
    EXPECT_EQ(last_line(), "Wizard is about to die.") << "healing never warns";
}

TEST_F(Encumbrance, WarningWordsByRoleAndRace) {
    struct warning_case {
        int role, race, hp;
        int powers;
        const char *line;
    };
    const warning_case cases[] = {
        {role_knight, race_human, 5, 0, "You hear the howling of the CwnAnnwn..."},
        {role_knight, race_human, 1, 0, "You hear the wailing of the Banshee..."},
        {role_valkyrie, race_dwarf, 5, 4, "Valkyrie, all your powers will be lost..."},
        {role_valkyrie, race_dwarf, 5, 3, "Valkyrie, your life force is running out."},
        {role_ranger, race_elf, 5, 0, "Elf, your life force is running out."},
        {role_ranger, race_elf, 1, 0, "Elf is about to die."},
    };
    const int power_props[] = {prop_stealth, prop_fast, prop_cold_resistance, prop_teleport_control};
    for (const warning_case &c : cases) {
        // A blank record drops the powers of the row before, so the Valkyrie with three powers
        // does not inherit the fourth. The turn of the last warning is reset too, or the rows
        // after the first would be silent on turn 100.
        hero = hero_record{};
        become(c.role, c.race);
        turn_count = 100;
        last_health_warning_turn = 0;
        for (int i = 0; i < c.powers; ++i) hero.properties[power_props[i]].intrinsic = from_role_level;
        hero.hp_max = 100;
        // One point more than the row asks for, because the warning is judged after the damage is
        // taken: 6 - 1 leaves the 5 of the row.
        hero.hp = c.hp + 1;
        take_damage(1, "a wolf", 0);
        EXPECT_EQ(last_line(), c.line);
    }
}

TEST_F(Encumbrance, CapacityFromStrengthAndConstitution) {
    EXPECT_EQ(carry_capacity(), 550);
    set_str_con(118, 18);  // 18/100 condenses to 21
    EXPECT_EQ(carry_capacity(), 1000) << "25 * 39 + 50 is capped";
    set_str_con(3, 3);
    EXPECT_EQ(carry_capacity(), 200);
    // The two ring bits stand for the left and the right leg here, so the capacity is 200 - 2 *
    // 100 = 0.
    hero.properties[prop_wounded_legs].extrinsic = worn_bit_left_ring | worn_bit_right_ring;
    hero.properties[prop_wounded_legs].intrinsic = 5;
    EXPECT_EQ(carry_capacity(), 0) << "100 off for each wounded leg";
    hero.properties[prop_levitation].intrinsic = 10;
    EXPECT_EQ(carry_capacity(), 1000);
    // Levitation has to end first, since its full 1000 would hide what flying does.
    hero.properties[prop_levitation].intrinsic = 0;
    hero.properties[prop_flying].intrinsic = 10;
    EXPECT_EQ(carry_capacity(), 200) << "a flier's legs do not count";
}

TEST_F(Encumbrance, CapacityOfAForm) {
    set_str_con(3, 3);  // 200 in the own form
    struct form_case {
        int kind;
        int capacity;
    };
    // The own form's 200 is the base for the last two rows. The dog's product is formed before the
    // division, because a weight below 1450 divided first would give 0.
    const form_case cases[] = {
        {mk_wood_nymph, 1000},
        {mk_floating_eye, 1000},     // a floating form
        {mk_air_elemental, 400},     // weightless: by its size, huge (4)
        {mk_little_dog, 200 * kind_of(mk_little_dog)->weight / 1450},
    };
    for (const form_case &c : cases) {
        hero.polyform_kind = c.kind;
        EXPECT_EQ(carry_capacity(), c.capacity) << kind_of(c.kind)->name;
    }
}

TEST_F(Encumbrance, LoadClasses) {
    struct load_case {
        int weight;
        int load;
    };
    // Classes change at every half capacity above the limit: 550 + 275 = 825 is stressed, 1100
    // strained, 1375 overtaxed and 1650 overloaded. The first step comes with a single unit too
    // many, at 551.
    const load_case cases[] = {
        {550, load_unencumbered}, {551, load_burdened},   {824, load_burdened},   {825, load_stressed},
        {1099, load_stressed},    {1100, load_strained},  {1374, load_strained},  {1375, load_overtaxed},
        {1649, load_overtaxed},   {1650, load_overloaded},
    };
    for (const load_case &c : cases) {
        // The purse weighs (gold + 50) / 100, so 551 is set as 55050 gold and 55100 / 100 gives
        // 551 back.
        carry_weight(c.weight);
        EXPECT_EQ(current_encumbrance(), c.load) << c.weight;
    }
    carry_weight(551);
    // The argument is weight added to what is carried: 551 + 1099 = 1650, three times the
    // capacity. The next check gives the same distance as -1099, negative while the hero is below
    // that point.
    EXPECT_EQ(encumbrance_level(1099), load_overloaded) << "an excess of twice the capacity";
    EXPECT_EQ(weight_beyond_limit(), 551 - 3 * 550);
}

TEST_F(Encumbrance, CapacityZeroMakesAnyLoadOverloaded) {
    set_str_con(3, 3);
    hero.properties[prop_wounded_legs].extrinsic = worn_bit_left_ring | worn_bit_right_ring;
    hero.properties[prop_wounded_legs].intrinsic = 5;
    // With a capacity of 0 the empty-handed hero must still be free to act, so no weight is a case
    // of its own.
    EXPECT_EQ(current_encumbrance(), load_unencumbered) << "nothing carried";
    carry_weight(1);
    EXPECT_EQ(current_encumbrance(), load_overloaded);
    EXPECT_TRUE(refuse_if_overloaded(nullptr));
    EXPECT_EQ(last_line(), "You can't do that while carrying so much stuff.");
    EXPECT_TRUE(refuse_if_overloaded("You cannot lift it."));
    EXPECT_EQ(last_line(), "You cannot lift it.");
    hero.gold = 0;
    EXPECT_FALSE(refuse_if_overloaded(nullptr));
}

TEST_F(Encumbrance, InventoryWeightCountsObjectsAndThePurse) {
    object *boulder = addinv(make_object(kind_boulder, false, false));
    addinv(make_object(kind_apple, false, false));
    EXPECT_EQ(inventory_count(), 2);
    // The excess is the carried weight less the capacity and is negative below it. The apple is
    // read as the second object in the pack, so the boulder must be added first.
    int expected = static_cast<int>(boulder->weight + object_weight(invent->next)) - 550;
    EXPECT_EQ(excess_inventory_weight(), expected);
    hero.gold = 149;
    EXPECT_EQ(excess_inventory_weight(), expected + 1) << "(149 + 50) / 100";

    // For a form that throws boulders the boulder weighs nothing, which leaves the apple and the
    // purse's 1. The capacity is asked for again because the form changes that as well.
    hero.polyform_kind = mk_hill_giant;  // a boulder thrower
    int form_capacity = carry_capacity();
    EXPECT_EQ(excess_inventory_weight(), static_cast<int>(object_weight(invent->next)) + 1 - form_capacity);
}

}  // namespace
