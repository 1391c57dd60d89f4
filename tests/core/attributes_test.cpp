// Attributes: the effective value, changes within the race's limits and
// their messages, strength loss, luck and the alignment record, timed
// changes, exercise, the start-of-game roll and the level abilities.

#include <gtest/gtest.h>

#include "core/attributes.h"
#include "core/hero.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "tests/core/character_fixture.h"

namespace {

using character_test::HeroCharacter;
using character_test::shown;

// Returns a reference, so the tests can both set and read the stored value. This is the value
// before bonuses, worn items and limits; effective_attribute adds those.
int8_t &current(int a) { return hero.attributes.attr_current[a]; }
int8_t &maximum(int a) { return hero.attributes.attr_max[a]; }

// The worn mask is written straight into the object, without going through a routine for putting
// things on. The tests below can therefore switch an item between worn and carried by changing
// that one field. Use the returned pointer, since it is the object as addinv put it into the pack.
object *carry(int kind, uint32_t worn) {
    object *o = make_object(kind, false, false);
    o->worn_mask = worn;
    return addinv(o);
}

TEST_F(HeroCharacter, EffectiveValuesAndWornItems) {
    // The sum of 118 + 10 = 128 is cut to 125, the top for strength. Further down, 1 is lifted to
    // the lowest value of 3, and dexterity's 20 + 9 = 29 stops at 25.
    current(attr_str) = 118;
    hero.attributes.attr_bonus[attr_str] = 10;
    EXPECT_EQ(effective_attribute(attr_str), 125);
    hero.attributes.attr_bonus[attr_str] = 0;
    current(attr_str) = 1;
    EXPECT_EQ(effective_attribute(attr_str), 3);
    current(attr_dex) = 20;
    hero.attributes.attr_temp[attr_dex] = 9;
    EXPECT_EQ(effective_attribute(attr_dex), 25);

    current(attr_str) = 10;
    object *gauntlets = carry(kind_gauntlets_of_power, 0);
    EXPECT_EQ(effective_attribute(attr_str), 10) << "carried, not worn";
    // Only the mask changes, and strength goes from 10 to 125: the gauntlets replace the value,
    // they do not add to it.
    gauntlets->worn_mask = worn_bit_gloves;
    EXPECT_EQ(effective_attribute(attr_str), 125);
    carry(kind_dunce_cap, worn_bit_helmet);
    EXPECT_EQ(effective_attribute(attr_int), 6);
    EXPECT_EQ(effective_attribute(attr_wis), 6);
    // The worn cap pins Int and Wis at 6, so a raise is refused, and the cap has its own message
    // for that.
    EXPECT_FALSE(change_attribute(attr_int, 1, 0));
    EXPECT_EQ(last_line(), "Your cap constricts briefly, then relaxes again.");

    struct condensed_case {
        int strength, condensed;
    };
    // The expected values fit 19 + strength / 50 in whole numbers from 19 to 121, and strength -
    // 100 above that: 68 gives 19 + 1 = 20, 121 gives 19 + 2 = 21, and 122 gives 22. The cases sit
    // on both sides of that change.
    const condensed_case cases[] = {{18, 18}, {19, 19}, {68, 20}, {100, 21}, {121, 21}, {122, 22}, {125, 25}};
    // The gauntlets have to come off, or every case would be worked out from 125. The cap can
    // stay, as it touches only Int and Wis.
    gauntlets->worn_mask = 0;
    for (const condensed_case &c : cases) {
        current(attr_str) = static_cast<int8_t>(c.strength);
        EXPECT_EQ(condensed_strength(), c.condensed) << c.strength;
    }
}

TEST_F(HeroCharacter, RaisingAnAttributeAtItsLimit) {
    current(attr_str) = maximum(attr_str) = 118;  // 18/100, the human limit
    // The third argument sets how much is said: 0 tells everything, a negative value leaves out
    // the "already" message, and a positive one keeps quiet altogether.
    EXPECT_FALSE(change_attribute(attr_str, 1, 0));
    EXPECT_EQ(last_line(), "You're already as strong as you can get.");
    EXPECT_EQ(current(attr_str), 118);
    // The refusal is the same as before, so comparing the last line would not show whether it had
    // been said again. The number of lines does.
    size_t lines = shown().size();
    EXPECT_FALSE(change_attribute(attr_str, 1, -1));
    EXPECT_EQ(shown().size(), lines) << "no 'already' message below 0";

    become(role_wizard, race_elf);  // elven Int reaches 20
    current(attr_int) = maximum(attr_int) = 19;
    // The sum of 19 + 3 = 22 passes the elven limit, so the value stops at 20, and the old maximum
    // of 19 is pulled up with it.
    EXPECT_TRUE(change_attribute(attr_int, 3, 0));
    EXPECT_EQ(current(attr_int), 20);
    EXPECT_EQ(maximum(attr_int), 20);
    EXPECT_EQ(last_line(), "You feel very smart!") << "the excess over the old maximum is the amount told";

    current(attr_con) = 10;
    maximum(attr_con) = 14;
    // Here 10 + 2 = 12 stays under the maximum of 14, so the maximum has no reason to move.
    EXPECT_TRUE(change_attribute(attr_con, 2, 0));
    EXPECT_EQ(current(attr_con), 12);
    EXPECT_EQ(maximum(attr_con), 14);
    EXPECT_EQ(last_line(), "You feel very tough!");

    EXPECT_TRUE(change_attribute(attr_cha, -2, 1));
    EXPECT_EQ(last_line(), "You feel very tough!") << "silent";
    EXPECT_EQ(current(attr_cha), 14);
    EXPECT_EQ(maximum(attr_cha), 16) << "a loss leaves the maximum";
}

TEST_F(HeroCharacter, LoweringBelowTheMinimumTakesTheMaximumAlong) {
    current(attr_dex) = 4;
    maximum(attr_dex) = 10;
    // The sum of 4 - 3 = 1 is two below the minimum of 3. The value stops at 3 and the missing two
    // points come off the maximum, 10 - 2 = 8.
    EXPECT_TRUE(change_attribute(attr_dex, -3, 0));
    EXPECT_EQ(current(attr_dex), 3);
    EXPECT_EQ(maximum(attr_dex), 8);
    EXPECT_EQ(last_line(), "You feel very clumsy!") << "told by how far it fell below the minimum";
    // The value already stands at the minimum, so nothing is lost and the call reports no change.
    EXPECT_FALSE(change_attribute(attr_dex, -1, 0));
    EXPECT_EQ(last_line(), "You're already as clumsy as you can get.");

    // With abilities fixed, here by a ring's bit, change_attribute returns false both for a raise
    // and for a change of 0.
    hero.properties[prop_fixed_abilities].extrinsic = worn_bit_left_ring;
    EXPECT_FALSE(change_attribute(attr_str, 1, 0));
    EXPECT_FALSE(change_attribute(attr_str, 0, 0));
}

TEST_F(HeroCharacter, StrengthLossBelowThreeCostsHitPoints) {
    hero.hp = hero.hp_max = 40;
    current(attr_str) = 4;
    // The sum of 4 - 3 = 1 falls two points short of 3. Each missing point costs 6 hit points,
    // from the maximum as well: 40 - 12 = 28.
    lose_strength(3);
    EXPECT_EQ(current(attr_str), 3);
    EXPECT_EQ(hero.hp, 28);
    EXPECT_EQ(hero.hp_max, 28);

    // The hero counts as polymorphed when polyform_kind differs from own_kind, so any other number
    // will do.
    hero.polyform_kind = hero.own_kind + 1;  // polymorphed: the form pays
    hero.polyform_hp = hero.polyform_hp_max = 20;
    // Strength is already 3, so the whole point is missing and costs the form 6 hit points, 20 - 6
    // = 14. The hero's own 28 are left alone.
    lose_strength(1);
    EXPECT_EQ(hero.polyform_hp, 14);
    EXPECT_EQ(hero.hp, 28);

    hero.polyform_kind = hero.own_kind;
    lose_strength(-2);
    EXPECT_EQ(current(attr_str), 5) << "a negative loss gives strength back";
}

TEST_F(HeroCharacter, GainingStrengthByItsSource) {
    current(attr_str) = maximum(attr_str) = 10;
    gain_strength(nullptr, 2);
    EXPECT_EQ(current(attr_str), 12);
    object *cursed = make_object(kind_potion_gain_ability, false, false);
    cursed->cursed = true;
    // A cursed source turns the gain into a loss of the same size, 12 - 2 = 10.
    gain_strength(cursed, 2);
    EXPECT_EQ(current(attr_str), 10);
    // This potion never went into the pack, so the test has to free it.
    dealloc_obj(cursed);
    // 110 stands for 18/92, which is past 18/85. An amount of 0 lets gain_strength choose the gain
    // itself, and from there on it gives a single point.
    current(attr_str) = maximum(attr_str) = 110;
    gain_strength(nullptr, 0);
    EXPECT_EQ(current(attr_str), 111) << "one point from 18/85 on";
}

TEST_F(HeroCharacter, LuckAndTheAlignmentRecordStayInBounds) {
    hero.luck = 5;
    // The sum of 5 - 20 = -15 stops at -10, and -10 + 30 = 20 stops at 10.
    adjust_luck(-20);
    EXPECT_EQ(hero.luck, -10);
    adjust_luck(30);
    EXPECT_EQ(hero.luck, 10);

    // At turn 400 the ceiling is 400 / 200 + 10 = 12, so a record of 30 falls to 12 although one
    // point was added. The loss that follows is counted from there, 12 - 20 = -8.
    turn_count = 400;
    hero.alignment_record = 30;
    EXPECT_EQ(change_alignment_record(1), 12) << "any increase brings it down to turn/200 + 10";
    EXPECT_EQ(change_alignment_record(-20), -8);
    EXPECT_EQ(change_alignment_record(5), -3);
    // One above the lowest value an int32_t holds, so taking off 5 would overflow without a guard.
    hero.alignment_record = INT32_MIN + 1;
    EXPECT_EQ(change_alignment_record(-5), INT32_MIN) << "no wrap-around";
}

TEST_F(HeroCharacter, CarriedLuckItems) {
    recompute_extra_luck();
    EXPECT_EQ(hero.extra_luck, 0);
    object *stone = carry(kind_luckstone, 0);
    // extra_luck is a stored number. It has to be worked out again after each change to the pack
    // or to an item's curse.
    recompute_extra_luck();
    EXPECT_EQ(hero.extra_luck, 3) << "an uncursed luckstone counts";
    EXPECT_EQ(luck_item_sign(false), 0);
    stone->cursed = true;
    // luck_item_sign sees the curse at once, while extra_luck keeps its old 3 until the next
    // recompute.
    EXPECT_EQ(luck_item_sign(false), -1);
    recompute_extra_luck();
    EXPECT_EQ(hero.extra_luck, -3);
    stone->cursed = false;
    stone->blessed = true;
    EXPECT_EQ(luck_item_sign(false), 1);
}

TEST_F(HeroCharacter, TemporaryChangesStepBackByConstitution) {
    current(attr_con) = 20;
    // Two points are given back one at a time. The timer starts at 1, so the first goes on turn 1;
    // the timer is then set to 100 / 20 = 5, and the second goes on turn 6.
    hero.attributes.attr_temp[attr_str] = 2;
    hero.attributes.attr_temp_timer[attr_str] = 1;
    int steps_at[2] = {0, 0};
    // The limit on steps also keeps the index inside steps_at. A 0 left in that array means that
    // the step never came.
    for (int turn = 1, steps = 0; turn <= 20 && steps < 2; ++turn) {
        int before = hero.attributes.attr_temp[attr_str];
        expire_temporary_attributes();
        if (hero.attributes.attr_temp[attr_str] != before) steps_at[steps++] = turn;
    }
    EXPECT_EQ(steps_at[0], 1);
    EXPECT_EQ(steps_at[1], 6) << "100 / Con 20: every 5 turns";
    EXPECT_EQ(hero.attributes.attr_temp[attr_str], 0);
    EXPECT_EQ(hero.attributes.attr_temp_timer[attr_str], 0) << "nothing restarts at 0";
}

TEST_F(HeroCharacter, ExerciseIsCountedOnlyWhereItCounts) {
    current(attr_wis) = 1;  // effective 3: nearly every use counts
    // Chance decides whether a use counts, so a hundred are made to be well sure of reaching the
    // stop at 50.
    for (int i = 0; i < 100; ++i) record_exercise(attr_wis, true);
    EXPECT_EQ(hero.attributes.attr_exercise[attr_wis], 50) << "counting stops at 50";
    record_exercise(attr_int, true);
    record_exercise(attr_cha, false);
    EXPECT_EQ(hero.attributes.attr_exercise[attr_int], 0);
    EXPECT_EQ(hero.attributes.attr_exercise[attr_cha], 0);
    hero.polyform_kind = hero.own_kind + 1;
    // A single call could leave the count at 0 by chance; three make it likelier that a wrongly
    // counted one would show.
    record_exercise(attr_dex, false);
    record_exercise(attr_dex, false);
    record_exercise(attr_dex, false);
    EXPECT_EQ(hero.attributes.attr_exercise[attr_dex], 0) << "a polymorphed hero exercises only Wis";
}

TEST_F(HeroCharacter, ExerciseChecksComeAt600ThenEvery800To999Turns) {
    hero.nutrition = 100;  // neither use nor abuse
    next_exercise_check = 600;
    current(attr_dex) = 10;
    hero.attributes.attr_exercise[attr_dex] = 40;
    // One turn too early, nothing may happen: neither the date of the next check nor the count may
    // change.
    turn_count = 599;
    periodic_attribute_check();
    EXPECT_EQ(next_exercise_check, 600);
    EXPECT_EQ(hero.attributes.attr_exercise[attr_dex], 40);

    turn_count = 600;
    // The check is due but put off, not skipped. It stays at 600 and runs on the first call after
    // multi_turns is back to 0.
    multi_turns = 5;
    periodic_attribute_check();
    EXPECT_EQ(next_exercise_check, 600) << "not while a counted action runs";
    multi_turns = 0;
    periodic_attribute_check();
    // The next check is set 800 to 999 turns ahead of turn 600, which gives 1400 to 1599.
    EXPECT_GE(next_exercise_check, 1400);
    EXPECT_LE(next_exercise_check, 1599);
    // Chance decides whether 40 points of exercise earn the raise, so both outcomes are accepted.
    // Each has its own trace: a raise uses the count up, otherwise it is halved from 40 to 20.
    bool raised = current(attr_dex) == 11;
    if (raised) {
        EXPECT_EQ(shown().back(), "You must have been working on your reflexes.");
        EXPECT_EQ(hero.attributes.attr_exercise[attr_dex], 0);
    } else {
        EXPECT_EQ(hero.attributes.attr_exercise[attr_dex], 20) << "halved";
    }
}

TEST_F(HeroCharacter, AbusedConstitutionIsLostWithItsMessage) {
    seed_random(7);
    next_exercise_check = 600;
    turn_count = 600;
    current(attr_con) = maximum(attr_con) = 12;
    hero.attributes.attr_exercise[attr_con] = -50;  // r <= 33 loses the point
    bool lost = false;
    // One check can spare the hero, so up to 20 are made, and the fixed seed keeps their outcome
    // the same from run to run. Each pass sets the count back to -50, which the last check has
    // changed, and moves the clock to the next date so that the check is due.
    for (int tries = 0; tries < 20 && !lost; ++tries) {
        hero.attributes.attr_exercise[attr_con] = -50;
        turn_count = next_exercise_check;
        periodic_attribute_check();
        lost = current(attr_con) == 11;
    }
    ASSERT_TRUE(lost);
    // A loss gives two lines, first the feeling and then the reason, so the feeling is the last
    // line but one.
    EXPECT_EQ(shown()[shown().size() - 2], "You feel fragile!");
    EXPECT_EQ(shown().back(), "You haven't been watching your health.");
}

TEST_F(HeroCharacter, TheStartOfGameRollSpendsThePoints) {
    for (int role = 0; role < role_count; ++role) {
        for (int race = 0; race < race_count; ++race) {
            if (!race_allowed_for_role(role, race)) continue;
            // The role and race have to be set first, because init_attributes works from their
            // lowest and highest values.
            become(role, race);
            init_attributes(75);
            int total = 0;
            for (int a = 0; a < attribute_count; ++a) {
                // The stored values are summed, so the 75 has to come out exactly, with no point
                // lost at a race's limit and none added to reach a minimum.
                total += current(a);
                EXPECT_EQ(current(a), maximum(a));
                EXPECT_GE(current(a), hero_race.attr_min[a]);
                EXPECT_LE(current(a), attribute_limit(a));
                EXPECT_GE(current(a), hero_role.attr_base[a]);
            }
            EXPECT_EQ(total, 75) << role_table[role].name_male << " " << race_table[race].noun;
        }
    }
}

TEST_F(HeroCharacter, ReshuffleKeepsIntelligenceAndWisdom) {
    become(role_valkyrie, race_human);
    // With every value at 10, a maximum from 8 to 12 means a shift of at most 2 either way.
    for (int a = 0; a < attribute_count; ++a) current(a) = maximum(a) = 10;
    reshuffle_attributes();
    EXPECT_EQ(current(attr_int), 10);
    EXPECT_EQ(current(attr_wis), 10);
    for (int a : {attr_str, attr_dex, attr_con, attr_cha}) {
        EXPECT_GE(maximum(a), 8);
        EXPECT_LE(maximum(a), 12);
        // The current value equalled the maximum before, so the same share of the new maximum is
        // the whole of it.
        EXPECT_EQ(current(a), maximum(a)) << "the current value keeps its share";
    }
}

TEST_F(HeroCharacter, LevelAbilitiesComeAndGoWithTheirMessages) {
    become(role_monk, race_human);
    // The arguments are the old and the new level. What lies between them is gained going up and
    // lost going down.
    apply_level_abilities(0, 1);
    EXPECT_TRUE(shown().empty()) << "the level-1 abilities come silently";
    EXPECT_TRUE(hero.properties[prop_fast].intrinsic & from_outside);
    apply_level_abilities(10, 11);
    EXPECT_EQ(last_line(), "You feel cool!");
    // An ability gained at a later level has a bit of its own, apart from the from_outside bit
    // that level 1 sets. Losing the level can therefore clear one source and leave the other.
    EXPECT_TRUE(hero.properties[prop_fire_resistance].intrinsic & from_role_level);
    apply_level_abilities(11, 10);
    EXPECT_EQ(last_line(), "You feel warmer!");
    EXPECT_EQ(hero.properties[prop_fire_resistance].intrinsic, 0u);

    hero.properties[prop_fire_resistance].intrinsic = from_outside;  // eaten, say
    apply_level_abilities(10, 11);
    apply_level_abilities(11, 10);
    EXPECT_EQ(last_line(), "You feel warmer!") << "nothing said while another source remains";
    // Only the two lines from the first gain and loss are there. The last line alone could not
    // show this, because a repeated "warmer" would look the same.
    EXPECT_EQ(shown().size(), 2u);

    apply_level_abilities(3, 2);
    EXPECT_EQ(last_line(), "You feel less healthy!") << "no loss text: the gain text with less";

    become(role_rogue, race_human);
    // Becoming a rogue may have set this bit already; clearing it makes sure that the bit checked
    // below comes from the call for level 1.
    hero.properties[prop_stealth].intrinsic = 0;
    apply_level_abilities(0, 1);
    apply_level_abilities(1, 0);
    EXPECT_TRUE(has_property(prop_stealth)) << "the outside bit of level 1 survives";

    // The monk's and rogue's bits would otherwise still be in the record when the elf is checked.
    hero = hero_record{};
    become(role_wizard, race_elf);
    // Sleep resistance comes from the elven race at level 4, not from the wizard's role, and is
    // marked with the race's bit.
    apply_level_abilities(3, 4);
    EXPECT_EQ(last_line(), "You feel awake!");
    EXPECT_TRUE(hero.properties[prop_sleep_resistance].intrinsic & from_race_level);
}

}  // namespace
