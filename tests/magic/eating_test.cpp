// Eating: the e command's meals with their length and nutrition per bite,
// interrupted and resumed meals, rotten food, what metal-eating forms eat,
// the corpses' decay and the properties they convey, the stalker's
// invisibility, and tins.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "core/attributes.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "magic/magic.h"
#include "objects/inventory.h"
#include "objects/object_names.h"
#include "storage/game_end.h"
#include "storage/game_state.h"
#include "tests/magic/samurai_fixture.h"
#include "tests/support/queued_answers.h"

namespace {

// Plays whole meals through eat_command and then steps current_occupation by hand, as the turn
// loop would. The fixture replaces the port's question function: each prompt is recorded in
// questions() and answered from a queue that eat() fills first. meal_state and tin_state carry a
// meal or a tin from one step to the next, so the tests read them between steps and reset them
// afterwards. Corpse effects, decay and tin opening are also called directly, mostly over many
// seeds, to check their ranges and chances.
class Eating : public MealLevel {
protected:
    void SetUp() override {
        MealLevel::SetUp();
        gflags.fixinv = true;  // carried objects get their letters at once
        answers().clear();
        questions().clear();
        // The lambda captures nothing, so it can be stored as a plain function pointer, and it
        // reaches the queues through functions rather than members. It is installed after the base
        // SetUp so that it has the last word.
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            questions().push_back(prompt);
            // The death question is answered here and not from the queue, so a dying hero lives on
            // and the queued keys stay in step with the prompts they are meant for.
            if (std::strcmp(prompt, "Die?") == 0) return static_cast<int>('n');
            return next_queued_answer();
        };
    }
    // The worn pointers and the meal are cleared before the level is torn down, so neither still
    // points at an object of this test.
    void TearDown() override {
        worn_ball = worn_chain = nullptr;
        reset_meal_state();
        MovementLevel::TearDown();
    }
    bool said(const char *text) const {
        for (const std::string &line : movement_lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // The age is the turn on which the object was made, so setting it to the present clock gives
    // fresh food. A test that wants old food subtracts from the clock afterwards.
    object *food(int kind, bool carried = true) {
        object *o = carried ? carry(kind) : put(kind, hero.x, hero.y);
        o->appearance_seen = true;
        o->age = static_cast<int32_t>(world_clock);
        return o;
    }
    // The e command with the keys it is to read.
    int eat(std::initializer_list<int> keys) {
        for (int k : keys) answers().push_back(k);
        return eat_command();
    }
    // The meal's occupation until it ends.
    void finish_occupation() {
        // A step returns 0 when the occupation is over, and the pointer is then cleared. The limit
        // of 100 steps keeps a meal that doesn't end from hanging the test.
        for (int i = 0; i < 100 && current_occupation; ++i)
            if (!current_occupation()) current_occupation = nullptr;
    }
    void become(int kind) {
        hero.polyform_kind = kind;
        hero_monster.kind = kind_of(kind);
        hero.polyform_hp = hero.polyform_hp_max = 30;
    }
    // The intrinsic word holds flag bits beside the countdown, and the mask leaves the turns.
    int32_t stun() const { return static_cast<int32_t>(hero.properties[prop_stunned].intrinsic & timeout_mask); }
};

// Despite its name, eaten holds the nutrition left, with 0 for an untouched piece. A whole ration
// gives 800 / 5 = 160 per bite. With 300 left the length shrinks in proportion, 5 x 300 / 800 =
// 1.875, rounded to 2 turns of 150. A negative rate means nutrition per bite, so subtracting it
// raises the hero's nutrition.
TEST_F(Eating, AMealsLengthAndBiteFollowTheNutritionLeft) {
    struct {
        int32_t eaten, turns, rate;
    } cases[] = {{0, 5, -160}, {300, 2, -150}};
    for (const auto &c : cases) {
        object *ration = food(kind_food_ration);
        ration->eaten = c.eaten;
        // The weight is worked out again because it depends on how much of the ration is left.
        ration->weight = static_cast<uint32_t>(object_weight(ration));
        int32_t before = hero.nutrition;
        EXPECT_EQ(eat({ration->letter}), 1);
        EXPECT_EQ(meal_state.turns_needed, c.turns) << "left " << c.eaten;
        EXPECT_EQ(meal_state.bite_rate, c.rate) << "left " << c.eaten;
        EXPECT_EQ(hero.nutrition, before - c.rate) << "the first bite is taken at once";
        finish_occupation();
        EXPECT_EQ(meal_state.piece, nullptr);
        EXPECT_EQ(invent, nullptr) << "the ration is eaten up";
        reset_nutrition();
    }
}

// The command itself takes the first bite, so a one-bite apple is gone on return and no occupation
// is set. The hero starts at 900, and the apple adds 50.
TEST_F(Eating, AnAppleIsFinishedByItsFirstBiteWithoutAFinishingLine) {
    object *apple = food(kind_apple);
    EXPECT_EQ(eat({apple->letter}), 1);
    EXPECT_EQ(invent, nullptr);
    EXPECT_EQ(hero.nutrition, 950);
    EXPECT_EQ(current_occupation, nullptr);
    EXPECT_FALSE(said("finish eating"));
    // A two-bite meal has its line.
    object *cookie = food(kind_fortune_cookie);
    // The longer delay goes into the shared kind table, so it holds for every fortune cookie and
    // not just for this one.
    object_kinds[kind_fortune_cookie].delay = 2;
    eat({cookie->letter});
    finish_occupation();
    EXPECT_TRUE(said("You finish eating the fortune cookie."));
}

// Eating from a pile splits it, and the meal must follow the single piece. The pointer to the
// original object stays with that piece, and the new object takes the other two.
TEST_F(Eating, OneOfThreeRationsOnTheFloorIsSplitOffAndStaysPartlyEaten) {
    object *stack = food(kind_food_ration, false);
    stack->quantity = 3;
    EXPECT_EQ(eat({'y'}), 1);
    ASSERT_FALSE(questions().empty());
    EXPECT_EQ(questions()[0], "There are 3 food rations here; eat one?");
    object *piece = meal_state.piece;
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece, stack) << "the first object keeps one, the rest is split off";
    EXPECT_EQ(piece->quantity, 1);
    halt_occupation();
    note_meal_interrupted();
    EXPECT_TRUE(said("You stop eating the food ration."));
    int items = 0;
    for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere) {
        ++items;
        if (o == piece) {
            // The first bite took 160 of 800, so 640 is left on the piece.
            EXPECT_EQ(o->eaten, 640);
        } else {
            EXPECT_EQ(o->quantity, 2) << "the other two stay whole";
        }
    }
    EXPECT_EQ(items, 2);
    // Eating it again resumes the meal with what is left.
    movement_lines().clear();
    questions().clear();
    EXPECT_EQ(eat({'y'}), 1);
    EXPECT_EQ(questions()[0], "There is a partly eaten food ration here; eat it?");
    EXPECT_TRUE(said("You resume your meal."));
    // Worked out afresh, 640 of 800 would give 4 turns. The resumed meal keeps the 5 it began
    // with.
    EXPECT_EQ(meal_state.turns_needed, 5) << "a resumed meal keeps its length";
    finish_occupation();
    EXPECT_EQ(object_piles[hero.x][hero.y]->quantity, 2);
    EXPECT_EQ(object_piles[hero.x][hero.y]->nexthere, nullptr);
}

TEST_F(Eating, AnInterruptionAtTheLastBiteFinishesTheMeal) {
    object *ration = food(kind_food_ration);
    eat({ration->letter});
    // The command took the first bite, so four more steps bring turns_used to 5, the length of the
    // meal. Stopping at this point must eat the piece up and not leave a remnant.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(current_occupation(), 1);
    ASSERT_EQ(meal_state.turns_used, meal_state.turns_needed);
    halt_occupation();
    EXPECT_FALSE(said("You stop"));
    EXPECT_EQ(invent, nullptr);
    EXPECT_EQ(meal_state.piece, nullptr);
}

// dealloc_obj has to clear meal_state.piece itself, otherwise the next step of the meal would work
// on freed memory. The occupation is still set, and it is the step that notices the missing piece
// and returns 0.
TEST_F(Eating, AFreedPieceIsForgotten) {
    object *ration = food(kind_food_ration);
    eat({ration->letter});
    object *piece = meal_state.piece;
    extract_nobj(piece, &invent);
    dealloc_obj(piece);
    EXPECT_EQ(meal_state.piece, nullptr);
    EXPECT_EQ(current_occupation(), 0) << "the next step abandons the meal";
}

// The ages sit on the limits: an uncursed apple is still good at 30 turns and may rot at 31, and a
// blessed one is still good at 50. A curse makes even a fresh apple rot, but not a fortune cookie.
TEST_F(Eating, FreshFoodAndFortuneCookiesNeverRot) {
    struct {
        int kind;
        bool cursed, blessed;
        int age;
        bool may_rot;
    } cases[] = {
        {kind_apple, false, false, 30, false},        {kind_apple, false, true, 50, false},
        {kind_fortune_cookie, true, false, 500, false}, {kind_apple, true, false, 0, true},
        {kind_apple, false, false, 31, true},
    };
    for (const auto &c : cases) {
        int rotted = 0;
        for (int seed = 1; seed <= 40; ++seed) {
            seed_random(seed);
            movement_lines().clear();
            object *o = food(c.kind);
            o->cursed = c.cursed;
            o->blessed = c.blessed;
            o->age = static_cast<int32_t>(world_clock - c.age);
            // Old uncursed food rots by chance. Marking it as already rotten removes that chance,
            // so 40 out of 40 can be expected.
            if (c.may_rot && !c.cursed) o->erosion = 1;  // known to be rotten
            eat({o->letter});
            finish_occupation();
            // Rotten food can leave the hero helpless, and that must not carry over into the next
            // seed.
            multi_turns = 0;
            if (said("Blecch!  Rotten")) ++rotted;
            while (invent) use_up_one(invent);
            reset_nutrition();
        }
        EXPECT_EQ(rotted, c.may_rot ? 40 : 0) << "kind " << c.kind << " age " << c.age;
    }
}

// Gold feeds one point per hundred coins, up to 2000. 250000 coins would give 2500 and are held to
// 2000; 150 coins give 1, the remainder being lost.
TEST_F(Eating, AMetalEaterEatsGoldByTheHundred) {
    become(mk_rock_mole);
    struct {
        int32_t coins, nutrition;
    } cases[] = {{250000, 2000}, {150, 1}};
    for (const auto &c : cases) {
        object *gold = put(kind_gold_piece, hero.x, hero.y);
        gold->quantity = c.coins;
        // Both cases start from the same hungry hero, so the expected value is 100 plus the gain.
        hero.nutrition = 100;
        hero.hunger_state = hunger_hungry;
        EXPECT_EQ(eat({'y'}), 1);
        EXPECT_EQ(hero.nutrition, 100 + c.nutrition) << c.coins << " gold pieces";
        EXPECT_EQ(object_piles[hero.x][hero.y], nullptr) << "the whole pile is eaten";
    }
}

// The return of 1 shows that the attempt costs a turn, although the ring stays in the pack and the
// nutrition stays at 900.
TEST_F(Eating, ARingOfSlowDigestionIsNeverEatenButTakesATurn) {
    become(mk_rock_mole);
    object *ring = carry(kind_ring_slow_digestion);
    EXPECT_EQ(eat({ring->letter}), 1);
    EXPECT_TRUE(said("This ring is indigestible!"));
    EXPECT_EQ(invent, ring);
    EXPECT_EQ(hero.nutrition, 900);
}

TEST_F(Eating, EatingTheAttachedIronBallEndsPunishment) {
    become(mk_rock_mole);
    object *chain = put(kind_iron_chain, hero.x, hero.y);
    object *ball = put(kind_heavy_iron_ball, hero.x, hero.y);
    // The ball and chain are attached by hand with Setworn, so this test doesn't depend on
    // punish_hero.
    Setworn(ball, worn_bit_ball);
    Setworn(chain, worn_bit_chain);
    EXPECT_EQ(eat({'y'}), 1);
    EXPECT_EQ(questions()[0], "There is a heavy iron ball (chained to you) here; eat it?");
    EXPECT_EQ(worn_ball, nullptr);
    EXPECT_EQ(worn_chain, nullptr);
    EXPECT_FALSE(object_is_at(ball, hero.x, hero.y)) << "the ball is gone";
    EXPECT_EQ(object_of_kind_at(kind_iron_chain, hero.x, hero.y), nullptr) << "the end of the punishment frees the chain";
}

// Lizards and lichens must show no decay at all even after 5000 turns. For the acid blob just the
// taint is ruled out, so its corpse may still be called bad.
TEST_F(Eating, LizardsAndLichensNeverDecayAndAcidBlobsAreNeverTainted) {
    for (int kind : {mk_lizard, mk_lichen, mk_acid_blob}) {
        for (int seed = 1; seed <= 20; ++seed) {
            seed_random(seed);
            movement_lines().clear();
            object *corpse = food(kind_corpse);
            corpse->corpse_kind = kind;
            corpse->age = static_cast<int32_t>(world_clock - 5000);
            if (kind != mk_acid_blob) {
                EXPECT_EQ(corpse_decay(corpse), 0);
            }
            // Acid resistance and fresh hit points are given in each round, so the acid blobs
            // can't wear the hero down over 20 seeds.
            hero.properties[prop_acid_resistance].extrinsic = worn_bit_armor;
            hero.hp = 30;
            eat({corpse->letter});
            finish_occupation();
            EXPECT_FALSE(said("tainted")) << kind;
            if (kind != mk_acid_blob) {
                EXPECT_FALSE(said("Blecch")) << kind;
            }
            while (invent) use_up_one(invent);
            reset_nutrition();
        }
    }
}

// The age of 59 gives at most 59 / 10 = 5, rounded down. A blessing takes 2 off and a curse adds
// 2, hence 3 and 7.
TEST_F(Eating, ABlessedCorpseOf59TurnsDecaysAtMostThree) {
    object *corpse = food(kind_corpse);
    corpse->corpse_kind = mk_jackal;
    corpse->age = static_cast<int32_t>(world_clock - 59);
    // The running highs start at -100 because a blessed corpse can come out below zero. 200 seeds
    // are enough to meet the highest value.
    int highest_blessed = -100, highest_cursed = -100;
    for (int seed = 1; seed <= 200; ++seed) {
        seed_random(seed);
        corpse->blessed = true;
        corpse->cursed = false;
        highest_blessed = std::max(highest_blessed, corpse_decay(corpse));
        corpse->blessed = false;
        corpse->cursed = true;
        highest_cursed = std::max(highest_cursed, corpse_decay(corpse));
    }
    EXPECT_EQ(highest_blessed, 3);
    EXPECT_EQ(highest_cursed, 7);
}

TEST_F(Eating, KillerBeesAndFloatingEyesConveyByTheirChances) {
    int gained = 0;
    const int trials = 6000;
    for (int i = 0; i < trials; ++i) {
        // The property is cleared before each trial, otherwise the first success would count in
        // all the later ones.
        hero.properties[prop_poison_resistance].intrinsic = 0;
        gain_conveyed_property(prop_poison_resistance, mk_killer_bee);
        if (hero.properties[prop_poison_resistance].intrinsic & from_outside) ++gained;
    }
    // 1/4 + 3/4 x 1/15 = 0.3
    EXPECT_NEAR(static_cast<double>(gained) / trials, 0.30, 0.02);
    for (int i = 0; i < 50; ++i) {
        hero.properties[prop_telepathy].intrinsic = 0;
        // The floating eye leaves nothing to chance, so here each of the 50 rounds has to convey
        // telepathy.
        corpse_post_effects(mk_floating_eye);
        EXPECT_TRUE(hero.properties[prop_telepathy].intrinsic & from_outside);
    }
    EXPECT_TRUE(said("You feel a strange mental acuity."));
}

// What the stalker gives depends on the hero's state beforehand. With 100 turns of invisibility
// already running it becomes permanent and brings the sight of the invisible; a visible hero gets
// a countdown without the permanent flag.
TEST_F(Eating, AStalkerMakesTheInvisibleForeverAndStunsSixtyTurns) {
    hero.properties[prop_invisible].intrinsic = 100;
    corpse_post_effects(mk_stalker);
    EXPECT_TRUE(said("You feel hidden!"));
    EXPECT_TRUE(hero.properties[prop_invisible].intrinsic & from_outside);
    EXPECT_TRUE(hero.properties[prop_see_invisible].intrinsic & from_outside);
    EXPECT_EQ(stun(), 60);
    // A visible hero gets 50 to 149 turns of invisibility.
    for (int seed = 1; seed <= 30; ++seed) {
        seed_random(seed);
        hero.properties[prop_invisible] = hero_property{};
        // The stun is cleared for each seed so that 60 is measured from nothing.
        hero.properties[prop_stunned].intrinsic = 0;
        corpse_post_effects(mk_stalker);
        uint32_t turns = hero.properties[prop_invisible].intrinsic & timeout_mask;
        EXPECT_GE(turns, 50u);
        EXPECT_LE(turns, 149u);
        EXPECT_FALSE(hero.properties[prop_invisible].intrinsic & from_outside);
        EXPECT_EQ(stun(), 60);
    }
}

TEST_F(Eating, AGiantMimicThrowsTheRiderAndDisguisesTheHeroWhileHelpless) {
    monster *steed = put_monster(mk_pony, hero.x, hero.y);
    steed->tameness = 10;
    // The pony was put on the map to create it. A ridden steed does not stand on the square
    // itself, so it is taken off before it becomes hero.steed.
    remove_monster_at(hero.x, hero.y);
    hero.steed = steed;
    corpse_post_effects(mk_giant_mimic);
    EXPECT_TRUE(said("You can't resist the temptation to mimic a pile of gold.")) << all_lines();
    EXPECT_EQ(hero.steed, nullptr) << "the rider falls off";
    // A negative count means helpless turns, here 50 of them.
    EXPECT_EQ(multi_turns, -50);
    EXPECT_EQ(hero_monster.disguise_type, disguise_object);
    EXPECT_EQ(hero_monster.disguise, kind_gold_piece);
    ASSERT_NE(wake_message, nullptr);
    EXPECT_STREQ(wake_message, "You now prefer mimicking a human again.");
    ASSERT_NE(after_helpless_action, nullptr);
    // The action is called directly instead of letting the 50 turns pass. It must drop the
    // disguise and the wake message together.
    after_helpless_action();
    EXPECT_EQ(hero_monster.disguise_type, disguise_none) << "the disguise lasts as long as the helplessness";
    EXPECT_EQ(wake_message, nullptr);
    multi_turns = 0;
    after_helpless_action = nullptr;
}

// A blessed tin needs a single turn, and the corpse kind of -1 makes it empty, so opening it asks
// nothing. The second part measures the range for bare hands.
TEST_F(Eating, ATinTakesItsTurnsToOpen) {
    object *tin = food(kind_tin);
    tin->corpse_kind = -1;
    tin->blessed = true;
    start_tin(tin);
    EXPECT_TRUE(said("The tin opens like magic!"));
    EXPECT_EQ(tin_state.turns_needed, 1);
    EXPECT_EQ(open_tin_step(), 0);
    EXPECT_TRUE(said("It turns out to be empty."));
    EXPECT_EQ(invent, nullptr);
    // Bare hands at Dexterity 10 and Strength 10: 10 to 35 turns.
    hero.attributes.attr_current[attr_dex] = hero.attributes.attr_current[attr_str] = 10;
    int least = 100, most = 0;
    // The range holds 26 possible lengths, and 300 seeds are enough to meet both ends.
    for (int seed = 1; seed <= 300; ++seed) {
        seed_random(seed);
        object *plain = food(kind_tin);
        start_tin(plain);
        least = std::min(least, tin_state.turns_needed);
        most = std::max(most, tin_state.turns_needed);
        use_up_one(plain);
        // The tin has just been used up, so the state that still points at it is reset before the
        // next one.
        tin_state = tin_record{};
    }
    current_occupation = nullptr;
    EXPECT_EQ(least, 10);
    EXPECT_EQ(most, 35);
}

TEST_F(Eating, ATinNeedingMoreThanFiftyTurnsIsGivenUpAndKept) {
    object *tin = food(kind_tin);
    start_tin(tin);
    tin_state.turns_needed = 60;
    // The count starts at 1 because the call that returns 0 ends the loop without being added. 50
    // steps go on, and the 51st gives up with the tin unopened.
    int steps = 1;
    while (open_tin_step()) ++steps;
    EXPECT_EQ(steps, 51);
    EXPECT_TRUE(said("You give up your attempt to open the tin."));
    EXPECT_EQ(invent, tin);
}

TEST_F(Eating, ACursedTinThatIsNotHomemadeExplodesOneTimeInEight) {
    hero.hp = hero.hp_max = 1000;
    int blasts = 0, homemade_blasts = 0;
    const int trials = 1600;
    for (int i = 0; i < trials; ++i) {
        for (bool homemade : {false, true}) {
            object *tin = food(kind_tin);
            tin->cursed = true;
            tin->corpse_kind = mk_jackal;
            // An enchantment of -1 marks the tin as homemade. The two tins of a trial are
            // otherwise alike, so the difference in explosions comes from this field.
            tin->enchantment = homemade ? -1 : 0;
            // The state is written directly with one turn needed, so a single step opens the tin
            // without start_tin.
            tin_state = tin_record{tin, 0, 1};
            movement_lines().clear();
            answers().push_back('n');
            open_tin_step();
            // An exploding tin doesn't ask whether to eat, so the queued n is left over and would
            // answer a later prompt.
            answers().clear();
            bool blast = !said("You succeed in opening the tin.");
            if (blast) ++(homemade ? homemade_blasts : blasts);
            while (invent) use_up_one(invent);
            hero.hp = 1000;
        }
    }
    // An eighth of 1600 is 200 explosions, and the tolerance allows about 160 to 240.
    EXPECT_NEAR(static_cast<double>(blasts) / trials, 0.125, 0.025);
    EXPECT_EQ(homemade_blasts, 0);
}

TEST_F(Eating, TheLongestNamesNeverOverrunTheMealText) {
    std::string long_name(255, 'x');
    // The table is made to point into a local string, so the old name is put back before that
    // string goes out of scope.
    char *kept = object_kinds[kind_food_ration].user_name;
    object_kinds[kind_food_ration].user_name = const_cast<char *>(long_name.c_str());
    object *ration = food(kind_food_ration);
    std::string own(object_name_max, 'y');
    // Making room for the name can move the object, so the returned pointer replaces the old one.
    // The extra byte is for the closing zero.
    ration = resize_object_record(ration, 0, nullptr, static_cast<int>(own.size()) + 1, own.c_str());
    eat({ration->letter});
    object_kinds[kind_food_ration].user_name = kept;
    EXPECT_EQ(std::strncmp(meal_text, "eating ", 7), 0);
    EXPECT_LT(std::strlen(meal_text), static_cast<size_t>(meal_text_size));
    // Both sides are character pointers, so this compares addresses: the occupation must use the
    // meal's own buffer.
    EXPECT_EQ(occupation_text, meal_text);
}

// Two keys are queued, the corpse's letter and then n for the warning. Declining takes no time and
// keeps the corpse, but the sense is spent all the same.
TEST_F(Eating, TheFoodSenseWarnsOfATaintedCorpse) {
    hero.state_bits |= state_senses_harmful_food;
    object *corpse = food(kind_corpse);
    corpse->corpse_kind = mk_jackal;
    corpse->age = static_cast<int32_t>(world_clock - 100);
    hero.conduct[conduct_non_vegan] = hero.conduct[conduct_non_vegetarian] = 1;
    EXPECT_EQ(eat({corpse->letter, 'n'}), 0);
    ASSERT_EQ(questions().size(), 2u);
    EXPECT_EQ(questions()[1], "The corpse smells like it could be tainted! Eat it anyway?");
    EXPECT_FALSE(hero.state_bits & state_senses_harmful_food);
    EXPECT_EQ(invent, corpse);
}

TEST_F(Eating, TheMealStateIsResetThroughTheManifest) {
    object *ration = food(kind_food_ration);
    eat({ration->letter});
    ASSERT_NE(meal_state.piece, nullptr);
    bool found = false;
    // The row is looked up by its name, so the test doesn't depend on its place in the table.
    // Renaming the row makes found stay false.
    for (size_t i = 0; i < run_state_row_count; ++i)
        if (std::strcmp(run_state_rows[i].name, "meal and tin") == 0) {
            run_state_rows[i].reset();
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(meal_state.piece, nullptr);
    EXPECT_FALSE(meal_state.eating);
    EXPECT_EQ(meal_text[0], '\0');
    // The occupation is cleared by hand, since the meal it belonged to is gone.
    current_occupation = nullptr;
}

// The first two refusals come before any prompt, so no keys are queued. The amulet is refused
// after it has been chosen, because a metal eater could otherwise eat it.
TEST_F(Eating, RefusalsTakeNoTime) {
    object *dagger = carry(kind_dagger);
    EXPECT_EQ(eat({}), 0);
    EXPECT_TRUE(said("You don't have anything to eat.")) << "a dagger is no food for a human";
    hero.properties[prop_strangled].intrinsic = 5;
    EXPECT_EQ(eat({}), 0);
    EXPECT_TRUE(said("If you can't breathe air, how can you consume solids?"));
    hero.properties[prop_strangled].intrinsic = 0;
    become(mk_rock_mole);
    object *amulet = carry(kind_amulet_of_esp);
    Setworn(amulet, worn_bit_amulet);
    EXPECT_EQ(eat({amulet->letter}), 0);
    EXPECT_TRUE(said("You can't eat something you're wearing."));
    EXPECT_EQ(amulet->location, loc_invent);
    EXPECT_EQ(dagger->location, loc_invent);
    // The amulet is taken off again, so the worn slot does not outlast the test.
    Setworn(nullptr, worn_bit_amulet);
}

// At 2000 turns the corpse is tainted without picking a seed. It is gone within the command
// itself, with no meal left to step, and the sickness names the corpse as its cause.
TEST_F(Eating, ATaintedCorpseIsGoneAtOnce) {
    object *corpse = food(kind_corpse);
    corpse->corpse_kind = mk_jackal;
    corpse->age = static_cast<int32_t>(world_clock - 2000);
    EXPECT_EQ(eat({corpse->letter}), 1);
    EXPECT_TRUE(said("Ulch - that meat was tainted!"));
    EXPECT_EQ(invent, nullptr);
    EXPECT_EQ(meal_state.piece, nullptr);
    EXPECT_EQ(current_occupation, nullptr);
    EXPECT_TRUE(hero.properties[prop_sick].intrinsic);
    EXPECT_EQ(std::string(hero.sickness_cause), "rotted jackal corpse");
}

}  // namespace
