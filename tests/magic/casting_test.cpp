// Casting: the chance of success by role, armour, attribute and skill, the
// costs in energy and nutrition, the spell menu, and the skilled fireball
// cast from inside an engulfer.

#include <gtest/gtest.h>

#include <string>

#include "combat/combat.h"
#include "magic/magic.h"
#include "monsters/monster_kinds.h"
#include "objects/object_kinds.h"
#include "tests/magic/reading_fixture.h"

namespace {

// Each test sets the hero's role, attributes and skills, learns spells through the fixture, and
// casts them with cast_spell or lists them with spell_list_command. The result is read from the
// return value, which is 1 when the attempt took a turn and 0 when it was refused, and from
// energy, nutrition, messages and the menus recorded by the test port. The variable here carries
// the selection mode of the last menu out of a replaced port operation; -2 means that no menu has
// run yet.
int last_menu_how = -2;

// Every test starts with 100 energy, 900 nutrition and all skills at level 1, so expected costs
// and percentages can be worked out from these values. learn() returns the spell's index in
// known_spells, the number that cast_spell and spell_success_percent take.
class Casting : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        hero.energy = hero.energy_max = 100;
        hero.nutrition = 900;
        for (hero_skill &s : hero.skills) s.level = 1;
        last_menu_how = -2;
    }
    void TearDown() override {
        // The engulfed state and the holder are dropped before the base class tears down, so the
        // hero does not still refer to a monster of a level being cleared.
        hero.state_bits &= static_cast<uint8_t>(~state_engulfed);
        hero.holder = nullptr;
        ReadingTest::TearDown();
    }
    void become(int role, int attribute, int value) {
        hero_role = role_table[role];
        // Current and maximum value are set together, so the attribute is never above its own
        // maximum.
        hero.attributes.attr_current[attribute] = hero.attributes.attr_max[attribute] = static_cast<int8_t>(value);
    }
    int learn(int kind) {
        add_starting_spell(kind);
        return known_spell_index(kind);
    }
    void wear(int kind, uint32_t slot) { Setworn(carry(kind), slot); }
};

TEST_F(Casting, SuccessByRoleArmourAndAttribute) {
    become(role_wizard, attr_int, 18);
    int bolt = learn(kind_spellbook_force_bolt);
    EXPECT_EQ(spell_success_percent(bolt), 100) << "114 x 19 / 15 - 1 = 143, clamped";

    become(role_valkyrie, attr_wis, 10);
    // In whole numbers 70 x 10 / 15 is 46, and taking off 10 leaves 36.
    EXPECT_EQ(spell_success_percent(bolt), 36) << "P 10, C 55 + 15: 70 x 10 / 15 - 10";

    become(role_wizard, attr_int, 10);
    wear(kind_plate_mail, worn_bit_armor);
    EXPECT_EQ(spell_success_percent(bolt), 31) << "metal armour: P 1 + 10";
    wear(kind_robe, worn_bit_cloak);
    EXPECT_EQ(spell_success_percent(bolt), 59) << "a robe over it halves the penalty";
    // Only the plate mail comes off; the robe put on above stays. Intelligence is still 10, so the
    // rise from 59 to 100 comes from the armour alone.
    Setworn(nullptr, worn_bit_armor);
    EXPECT_EQ(spell_success_percent(bolt), 100) << "a robe alone takes the penalty off";
}

TEST_F(Casting, NutritionByIntelligence) {
    struct row {
        int role, intelligence, nutrition, left;
    } rows[] = {
        {role_wizard, 18, 900, 900},   // no hunger at 17 and above
        {role_wizard, 16, 900, 898},   // a quarter of 2 x 5
        {role_wizard, 15, 900, 895},   // a half
        {role_valkyrie, 18, 900, 890}, // any other role pays it whole
        {role_valkyrie, 18, 12, 3},    // at most nutrition - 3
    };
    // Light costs 5 energy and twice that in nutrition, 10. Intelligence 16 pays 10 / 4 = 2, 15
    // pays 5, and the Valkyrie pays all 10. With 12 left she pays only 12 - 3 = 9, which leaves 3.
    for (const row &r : rows) {
        become(r.role, attr_int, r.intelligence);
        // Known spells carry over between rows, so they are cleared and light is learned afresh
        // for each one.
        clear_known_spells();
        int light = learn(kind_spellbook_light);
        hero.nutrition = r.nutrition;
        hero.energy = 100;
        EXPECT_EQ(cast_spell(light, false), 1);
        EXPECT_EQ(hero.nutrition, r.left) << r.role << " Int " << r.intelligence;
    }
}

TEST_F(Casting, DetectFoodIsCastWhileWeak) {
    become(role_wizard, attr_int, 18);
    int food = learn(kind_spellbook_detect_food);
    hero.skills[spell_school_of(kind_spellbook_detect_food)].level = skill_expert;  // never fails
    int light = learn(kind_spellbook_light);
    hero.nutrition = 5;
    EXPECT_EQ(cast_spell(light, false), 0);
    EXPECT_TRUE(said("You are too hungry to cast that spell.")) << all_said();
    EXPECT_EQ(cast_spell(food, false), 1);
    EXPECT_EQ(hero.nutrition, 5);
    // The refused light spell cost nothing, so the whole drop from 100 is the 10 energy for detect
    // food. Its nutrition cost is waived, which the unchanged 5 shows.
    EXPECT_EQ(hero.energy, 90);
}

TEST_F(Casting, RefusalsTakeNoTimeAndAFailureHalfTheEnergy) {
    become(role_wizard, attr_int, 18);
    int light = learn(kind_spellbook_light);
    hero.energy = 4;
    EXPECT_EQ(cast_spell(light, false), 0);
    EXPECT_TRUE(said("You don't have enough energy to cast that spell.")) << all_said();

    hero.energy = 10;
    hero.properties[prop_confused].intrinsic = 5;
    EXPECT_EQ(cast_spell(light, false), 1);
    EXPECT_TRUE(said("You fail to cast the spell correctly.")) << all_said();
    // Light costs 5 energy and a failed cast takes half of it, rounded down: 10 - 2 = 8.
    EXPECT_EQ(hero.energy, 8);

    // The confusion set above is cleared first, so the final check can only see what the forgotten
    // spell itself brings on. That may be confusion or stunning, hence the sum of the two.
    hero.properties[prop_confused].intrinsic = 0;
    known_spells[light].turns_remembered = 0;
    EXPECT_EQ(cast_spell(light, false), 0);
    EXPECT_TRUE(said("Your knowledge of this spell is twisted.")) << all_said();
    EXPECT_GT(property_timeout(prop_confused) + property_timeout(prop_stunned), 0u);
}

TEST_F(Casting, TheSpellListWithOneSpellAllowsNoChoice) {
    // The replacement notes how many picks the menu allows and returns -1 with no picks, so the
    // command ends without reordering anything.
    active_port.menu_run_pager = [](int, int how, menu_pick **result) {
        last_menu_how = how;
        *result = nullptr;
        return -1;
    };
    EXPECT_EQ(spell_list_command(), 0);
    EXPECT_TRUE(said("You don't know any spells right now.")) << all_said();
    learn(kind_spellbook_light);
    spell_list_command();
    EXPECT_EQ(last_menu_how, pick_none);
    learn(kind_spellbook_knock);
    spell_list_command();
    EXPECT_EQ(last_menu_how, pick_one);
}

TEST_F(Casting, TheSpellListSwapsTwoSpells) {
    learn(kind_spellbook_light);
    learn(kind_spellbook_knock);
    // Menu entries are numbered from 1, so pick 1 is the spell at index 0. The first pick chooses
    // the spell to move and the second, from a second menu, the one it trades places with.
    port_state.menu_picks.push_back({1});  // the light spell
    port_state.menu_picks.push_back({2});  // swapped with the knock spell
    spell_list_command();
    EXPECT_EQ(known_spells[0].kind, kind_spellbook_knock);
    EXPECT_EQ(known_spells[1].kind, kind_spellbook_light);
    ASSERT_GE(port_state.menus.size(), 2u);
    EXPECT_EQ(port_state.menus[0].prompt, "Currently known spells");
    EXPECT_EQ(port_state.menus[1].prompt, "Reordering spells; swap 'a' with");
    EXPECT_EQ(port_state.menus[0].lines[0], "    Name            Lv  Category    Fail");
}

TEST_F(Casting, ASkilledFireballFromInsideAnEngulferStrikesTheHero) {
    become(role_wizard, attr_int, 18);
    hero.skills[spell_school_of(kind_spellbook_fireball)].level = skill_skilled;
    int fireball = learn(kind_spellbook_fireball);
    monster *engulfer = put_monster(mk_fog_cloud, hero.x + 1, hero.y);
    hero.holder = engulfer;
    hero.state_bits |= state_engulfed;
    hero.dx = 0;
    hero.dy = 0;
    // The cast starts with a downward direction, so the zero checked afterwards shows that casting
    // reset it.
    hero.dz = 1;
    answer(".");
    EXPECT_EQ(cast_spell(fireball, false), 1);
    EXPECT_TRUE(said("The spell is cut short!")) << all_said();
    EXPECT_EQ(hero.dz, 0);
    EXPECT_TRUE(said("You explode a fireball on top of yourself!")) << all_said();
}

TEST_F(Casting, ASkilledFireballBurstsForHalfTheHerosLevel) {
    become(role_wizard, attr_int, 18);
    hero.experience_level = 20;
    hero.skills[spell_school_of(kind_spellbook_fireball)].level = skill_skilled;
    int fireball = learn(kind_spellbook_fireball);
    monster *target = put_monster(mk_newt, hero.x + 3, hero.y);
    // With 500 hit points the newt outlives every blast, and the damage can be read off as the
    // difference.
    target->hit_points = target->max_hit_points = 500;
    target->resistances = 0;
    // The answer moves the cursor three squares right, onto the newt, and confirms with a full
    // stop.
    answer("lll.");
    EXPECT_EQ(cast_spell(fireball, false), 1);
    int caught = 0;
    // The number of blasts that catch the newt is counted from the messages, not assumed, and the
    // total damage must be 12 for each: 10 + 1 + 1.
    for (const std::string &line : shown_lines()) caught += line == "The newt is caught in the fireball!";
    ASSERT_GT(caught, 0) << all_said();
    // Level 20: 20 / 2 + 1, and 1 for Intelligence 18 at level 5 or more.
    EXPECT_EQ(500 - target->hit_points, caught * 12) << all_said();
}

TEST_F(Casting, LettersAndRoots) {
    EXPECT_EQ(spell_index_of_letter('a'), 0);
    EXPECT_EQ(spell_index_of_letter('z'), 25);
    EXPECT_EQ(spell_index_of_letter('A'), 26);
    EXPECT_EQ(spell_index_of_letter('Z'), 51);
    EXPECT_EQ(spell_index_of_letter('?'), -1);
    // The root is rounded down: 53 x 53 is 2809 and 54 x 54 is 2916, so 2900 gives 53, just as 3
    // gives 1.
    EXPECT_EQ(int_sqrt(2900), 53);
    EXPECT_EQ(int_sqrt(0), 0);
    EXPECT_EQ(int_sqrt(3), 1);
}

}  // namespace
