// Hunger: the states the nutrition decides, their messages and Strength,
// fainting and starving, what each turn spends, the full warning, choking
// and the state a meal keeps aside.

#include <gtest/gtest.h>

#include <cstring>

#include "core/attributes.h"
#include "core/roles.h"
#include "magic/magic.h"
#include "storage/game_end.h"
#include "storage/game_state.h"
#include "tests/magic/samurai_fixture.h"

namespace {

// The death reason as the debug mode's "Die?" saw it.
std::string &death_cause() {
    // A function-local static lives from first use to the end of the program, so the callback
    // installed in SetUp, which captures nothing, can write it and a test body can read it.
    static std::string text;
    return text;
}
int &death_format() {
    static int format;
    return format;
}

// Tests here set the hero's fields directly, call one hunger function and read the state, the
// spoken lines and these recorded death values. Since several globals outlive a test, SetUp and
// TearDown bring them back to a known start.
class Hunger : public MealLevel {
protected:
    // The base runs first, so that the prompt callback set below is the one in force when a test
    // starts.
    void SetUp() override {
        MealLevel::SetUp();
        // Answering "n" to "Die?" keeps the hero alive, which lets the starving and choking loops
        // run on through many seeds. The killer's text and format are copied at the moment of the
        // prompt, while they still describe this death. Other prompts get "y", so a meal is not
        // broken off by a question.
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            if (std::strcmp(prompt, "Die?") != 0) return static_cast<int>('y');
            death_cause() = killer_text;
            death_format() = killer_format;
            return static_cast<int>('n');
        };
        death_cause().clear();
        reset_meal_hunger_state();
    }
    // Some tests point the worn slots straight at carried rings. The slots are emptied before the
    // base cleans up, so none is left pointing at an object of a finished test.
    void TearDown() override {
        worn_left_ring = worn_right_ring = worn_amulet = nullptr;
        MovementLevel::TearDown();
    }
    // Writes both fields without going through update_hunger_state, so the stored state may
    // disagree with the number. That disagreement is what the next update has to resolve.
    void set_nutrition(int n, int state) {
        hero.nutrition = n;
        hero.hunger_state = state;
    }
    int strength() const { return hero.attributes.attr_current[attr_str]; }
};

// The rows stand on both sides of each limit: above 1000 is satiated, 151 to 1000 not hungry, 51
// to 150 hungry and 1 to 50 weak.
TEST_F(Hunger, TheNutritionDecidesTheState) {
    struct {
        int nutrition, state;
    } cases[] = {
        {1001, hunger_satiated}, {1000, hunger_not_hungry}, {151, hunger_not_hungry}, {150, hunger_hungry},
        {51, hunger_hungry},     {50, hunger_weak},         {1, hunger_weak},
    };
    for (const auto &c : cases) {
        // The starting state differs from the expected one in each row, so a row can't pass when
        // the update does nothing. For 1001 the start is not hungry, for the other rows satiated.
        set_nutrition(c.nutrition, c.state == hunger_satiated ? hunger_not_hungry : hunger_satiated);
        update_hunger_state(true);
        EXPECT_EQ(hero.hunger_state, c.state) << "nutrition " << c.nutrition;
    }
    // At 0 the hero is fainting; a hero already helpless does not faint on top.
    set_nutrition(0, hunger_fainting);
    // A negative count means helpless turns still to run. With it the hero stays at fainting
    // instead of going on to fainted.
    multi_turns = -1;
    update_hunger_state(true);
    EXPECT_EQ(hero.hunger_state, hunger_fainting);
}

// The rows show which name a warning uses: Wizard and Valkyrie go by role, an elf by race, and a
// human Samurai gets the plain line. For the plain line, 50 and 44 lie on either side of the
// change from "beginning to feel" to "feel".
TEST_F(Hunger, CrossingIntoWeaknessCostsStrengthAndEatingGivesItBack) {
    struct {
        int role, race, nutrition;
        const char *line;
    } cases[] = {
        {role_wizard, race_human, 50, "Wizard needs food, badly!"},
        {role_valkyrie, race_human, 50, "Valkyrie needs food, badly!"},
        {role_samurai, race_elf, 50, "Elf needs food, badly!"},
        {role_samurai, race_human, 50, "You are beginning to feel weak."},
        {role_samurai, race_human, 44, "You feel weak."},
    };
    for (const auto &c : cases) {
        hero_role = role_table[c.role];
        hero_race = race_table[c.race];
        movement_lines().clear();
        // Each pass crosses from hungry to weak and costs one point, so Strength is put back to
        // 14; without this the second row would end at 12.
        hero.attributes.attr_current[attr_str] = 14;
        set_nutrition(c.nutrition, hunger_hungry);
        update_hunger_state(true);
        EXPECT_TRUE(said(c.line)) << all_lines();
        EXPECT_EQ(strength(), 13);
        EXPECT_EQ(hero.hunger_state, hunger_weak);
    }
    movement_lines().clear();
    // The last row left 44, so this adds 7 and lands on 51, the lowest value that is only hungry.
    // Leaving weakness returns the point, 13 to 14.
    add_nutrition(51 - hero.nutrition);
    EXPECT_EQ(hero.hunger_state, hunger_hungry);
    EXPECT_TRUE(said("You only feel hungry now.")) << all_lines();
    EXPECT_EQ(strength(), 14);

    // Growing hunger from not hungry.
    struct {
        int nutrition;
        const char *line;
    } hungry[] = {{150, "You are beginning to feel hungry."}, {144, "You feel hungry."}};
    for (const auto &h : hungry) {
        movement_lines().clear();
        set_nutrition(h.nutrition, hunger_not_hungry);
        update_hunger_state(true);
        EXPECT_TRUE(said(h.line)) << all_lines();
    }
}

// A nutrition of -35 gives 13 helpless turns, which fits ten plus 35 / 10 rounded toward zero.
TEST_F(Hunger, AFaintLastsByTheNutritionAndEndsInFaintingAgain) {
    set_nutrition(-35, hunger_weak);
    update_hunger_state(true);
    EXPECT_TRUE(said("You faint from lack of food.")) << all_lines();
    EXPECT_EQ(multi_turns, -13);
    EXPECT_EQ(hero.hunger_state, hunger_fainted);
    EXPECT_TRUE(hero_is_fainted());
    EXPECT_FALSE(gflags.sound) << "a fainted hero hears nothing";
    EXPECT_STREQ(wake_message, "You regain consciousness.");
    // No turns pass in the test, so the action stored for the end of helplessness is called by
    // hand. It must exist first, as calling a null one would crash the run.
    ASSERT_NE(after_helpless_action, nullptr);
    after_helpless_action();
    EXPECT_EQ(hero.hunger_state, hunger_fainting);
    EXPECT_TRUE(gflags.sound);

    // The vault guard wakes a fainted hero.
    set_nutrition(-35, hunger_weak);
    // The first faint left the count at -13, and a helpless hero does not faint again, so it has
    // to be zero for the second faint to happen.
    multi_turns = 0;
    update_hunger_state(true);
    movement_lines().clear();
    wake_from_faint();
    EXPECT_EQ(multi_turns, 0);
    EXPECT_TRUE(said("You regain consciousness.")) << all_lines();
    EXPECT_EQ(hero.hunger_state, hunger_fainting);
}

// With Constitution 18 the limit is 200 + 20 * 18 = 560: a nutrition of -560 is survived, and -561
// can kill.
TEST_F(Hunger, StarvingNeedsMoreThanTwoHundredAndTwentyTimesConstitution) {
    hero.attributes.attr_current[attr_con] = hero.attributes.attr_max[attr_con] = 18;
    for (int nutrition : {-560, -561}) {
        int deaths = 0;
        // Past the limit death still depends on the random numbers, so 40 seeds are tried. Below
        // it no seed may kill; above it one death is enough.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            seed_random(seed);
            movement_lines().clear();
            // Each seed needs a fresh record, since the death refused in an earlier pass has
            // already filled in a reason.
            reset_death_reasons();
            set_nutrition(nutrition, hunger_fainted);
            update_hunger_state(true);
            if (said("You die from starvation.")) {
                ++deaths;
                EXPECT_EQ(death_cause(), "starvation");
                EXPECT_EQ(death_format(), 1);
            }
        }
        if (nutrition == -560) EXPECT_EQ(deaths, 0);
        else EXPECT_GT(deaths, 0);
    }
}

TEST_F(Hunger, EachTurnSpendsByTheWornThings) {
    // Nutrition goes back to 900 before each turn, so the result is the cost of that turn alone.
    // The value is far from any limit, which keeps changes of state out of the measurement.
    auto spent_on = [this](int64_t turn) {
        turn_count = turn;
        set_nutrition(900, hunger_not_hungry);
        hunger_per_turn();
        return 900 - hero.nutrition;
    };
    EXPECT_EQ(spent_on(24), 1) << "an unburdened hero uses 1 a turn";
    EXPECT_EQ(spent_on(25), 1);

    object *adornment = carry(kind_ring_adornment);
    adornment->enchantment = 0;
    worn_left_ring = adornment;
    EXPECT_EQ(spent_on(24), 1) << "a +0 chargeable ring costs nothing";
    // One point for the turn and one for the ring, which now has an enchantment to feed on.
    adornment->enchantment = 2;
    EXPECT_EQ(spent_on(24), 2);
    worn_left_ring = carry(kind_ring_poison_resistance);
    EXPECT_EQ(spent_on(24), 2) << "a ring without enchantment costs one";
    EXPECT_EQ(spent_on(23), 1) << "only on turn 20k+4";
    // The same ring moves to the other hand, which is charged on a different turn: 24 is 20 + 4
    // for the left, 32 is 20 + 12 for the right.
    worn_right_ring = worn_left_ring;
    worn_left_ring = nullptr;
    EXPECT_EQ(spent_on(32), 2) << "the right hand on 20k+12";
    worn_right_ring = nullptr;

    hero.properties[prop_hunger].intrinsic = from_outside;
    EXPECT_EQ(spent_on(26), 2);
    EXPECT_EQ(spent_on(27), 1) << "hunger costs on even turns";
    hero.properties[prop_hunger].intrinsic = 0;

    hero.properties[prop_regeneration].extrinsic = worn_bit_artifact;
    EXPECT_EQ(spent_on(27), 1) << "regeneration from an artifact is free";
    // Only the source bit changes between the two checks, on the same turn 27, so the extra point
    // comes from where the regeneration is worn.
    hero.properties[prop_regeneration].extrinsic = worn_bit_right_ring;
    EXPECT_EQ(spent_on(27), 2);
    hero.properties[prop_regeneration].extrinsic = 0;

    // Slow digestion removes the basic point too, so with nothing else active the turn is free.
    hero.properties[prop_slow_digestion].extrinsic = worn_bit_amulet;
    EXPECT_EQ(spent_on(27), 0);
    hero.properties[prop_slow_digestion].extrinsic = 0;

    hero.state_bits |= state_invulnerable;
    EXPECT_EQ(spent_on(24), 0) << "nothing while praying";
}

TEST_F(Hunger, OvereatingWarnsAndChokes) {
    set_nutrition(1400, hunger_not_hungry);
    // 1400 + 200 is 1600, short of the choking range but enough for the warning and two helpless
    // turns.
    add_nutrition(200);
    EXPECT_TRUE(said("You're having a hard time getting all of it down.")) << all_lines();
    EXPECT_EQ(multi_turns, -2);
    EXPECT_STREQ(wake_message, "You're finally finished.");
    EXPECT_EQ(hero.hunger_state, hunger_satiated);

    // Past 2000 while not satiated: no choking.
    movement_lines().clear();
    multi_turns = 0;
    set_nutrition(1990, hunger_not_hungry);
    add_nutrition(20);
    EXPECT_FALSE(said("You die...")) << all_lines();

    // Here the numbers are the same, 1990 + 20 = 2010, but the hero starts satiated, and that
    // state decides whether choking is possible.
    int deaths = 0, vomits = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        seed_random(seed);
        movement_lines().clear();
        reset_death_reasons();
        multi_turns = 0;
        set_nutrition(1990, hunger_satiated);
        add_nutrition(20);
        if (said("You choke over it.")) {
            ++deaths;
            EXPECT_TRUE(said("You die...")) << all_lines();
            EXPECT_EQ(death_cause(), "quick snack");
            EXPECT_EQ(death_format(), 0);
        } else if (said("You stuff yourself and then vomit voluminously.")) {
            ++vomits;
            // Vomiting takes 1000 off the 2010 just reached.
            EXPECT_EQ(hero.nutrition, 1010);
            EXPECT_EQ(multi_turns, -2);
        }
    }
    // At 19 deaths in 20 about 57 of the 60 seeds should choke, so 40 leaves a wide margin.
    EXPECT_GT(deaths, 40);
    EXPECT_GT(vomits, 0) << "one time in twenty the hero survives";

    // Magical breathing always saves.
    hero.properties[prop_magical_breathing].extrinsic = worn_bit_amulet;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        movement_lines().clear();
        set_nutrition(1990, hunger_satiated);
        add_nutrition(20);
        EXPECT_TRUE(said("You stuff yourself and then vomit voluminously.")) << all_lines();
    }
}

TEST_F(Hunger, AMealChangesTheStateSilentlyAndIsComparedWithTheStateBeforeIt) {
    hero.attributes.attr_current[attr_str] = 14;
    set_nutrition(30, hunger_weak);
    // While this flag is set, 30 + 200 = 230 changes the state at once, but the state before the
    // meal is put aside and both message and Strength wait.
    keep_hunger_state = true;
    add_nutrition(200);
    EXPECT_EQ(hero.hunger_state, hunger_not_hungry);
    EXPECT_TRUE(hunger_state_saved);
    EXPECT_EQ(saved_hunger_state, hunger_weak);
    EXPECT_EQ(strength(), 14) << "nothing is told or given during the meal";
    keep_hunger_state = false;
    // With the flag down, the update compares against the saved weak state, not the current one,
    // and then drops the saved value. Otherwise the return from weakness would go unnoticed.
    update_hunger_state(false);
    EXPECT_EQ(hero.hunger_state, hunger_not_hungry);
    EXPECT_FALSE(hunger_state_saved);
    EXPECT_EQ(strength(), 15) << "leaving weakness behind gives the point back";

    // A new game or a restore does not keep a meal's saved state.
    hunger_state_saved = true;
    keep_hunger_state = true;
    bool found = false;
    // The row is found by its name, so its place in the table may change; found guards against a
    // name that matches nothing.
    for (size_t i = 0; i < run_state_row_count; ++i)
        if (std::strcmp(run_state_rows[i].name, "meal's hunger state") == 0) {
            run_state_rows[i].reset();
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_FALSE(hunger_state_saved);
    EXPECT_FALSE(keep_hunger_state);
}

TEST_F(Hunger, UsingNutritionCanTipTheState) {
    set_nutrition(160, hunger_not_hungry);
    // 160 - 20 is 140, below the limit of 150, so spending alone brings on hunger and its message.
    use_nutrition(20);
    EXPECT_EQ(hero.nutrition, 140);
    EXPECT_EQ(hero.hunger_state, hunger_hungry);
    EXPECT_TRUE(said("You feel hungry.")) << all_lines();
}

}  // namespace
