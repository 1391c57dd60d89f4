// Light sources in hand: attaching candles to the Candelabrum, lighting it on
// and off the invocation square, potions of oil, lamps without fuel or with
// a curse, rubbing a lamp, and lighting or putting out by fire and water.

#include "core/movement.h"
#include "core/options.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "tests/support/single_dungeon.h"
#include "objects/inventory.h"
#include "objects/object_names.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Puts lamps, candles, the Candelabrum and oil in the hero's pack, applies, rubs, ignites or
// douses them, and reads the outcome from the object and from the captured messages. Fuel is seen
// in two places: age holds it while a source is unlit, and burn_left tells what remains once it
// burns, so putting a source out moves the rest back into age. Prompts take their replies from
// answer, which has to be queued before the call that asks. Messages pile up until shown_lines is
// cleared, so a text proves something about the latest call only after a clear.
class LightTools : public ToolTest {
public:
    // The burn time is derived from the price: the tests count on 400 turns for wax and 200 for
    // tallow, which are prices of 20 and 10. Age must be set before the candles are attached,
    // because the Candelabrum gets its own age from them.
    object *candles(int kind, int quantity) {
        object *o = carry(kind, quantity);
        o->age = 20L * object_kinds[kind].cost;
        return o;
    }
};

TEST_F(LightTools, NineCandlesOnAnEmptyCandelabrumAttachSevenAndKeepTwo) {
    object *candelabrum = carry(kind_candelabrum);
    candelabrum->enchantment = 0;
    object *wax = candles(kind_wax_candle, 9);
    answer("y");
    // apply_candle takes the pointer by reference and may null it, so a second pointer goes in and
    // wax stays behind for the comparison.
    object *ref = wax;
    apply_candle(ref);
    // Seven is the limit, so 9 - 7 = 2 candles remain, and they remain in the same object.
    EXPECT_EQ(candelabrum->enchantment, 7);
    EXPECT_EQ(candelabrum->age, 400);
    ASSERT_EQ(ref, wax) << "the rest of the stack stays";
    EXPECT_EQ(wax->quantity, 2);
    EXPECT_EQ(wax->location, loc_invent);
    EXPECT_TRUE(said("You attach 7 candles to the Candelabrum of Invocation.")) << all_said();
    EXPECT_FALSE(said("The Candelabrum of Invocation now has seven candles attached."))
        << "seven at once are told by the attaching alone";

    // The last two fill a Candelabrum that holds five: the whole stack goes.
    candelabrum->enchantment = 5;
    // With five in place there is room for exactly two. Clearing first makes sure that the
    // messages checked next come from this second attaching.
    shown_lines().clear();
    answer("y");
    apply_candle(ref);
    // The null tells the caller that the stack was used up; from here on wax must not be read
    // either.
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(candelabrum->enchantment, 7);
    EXPECT_TRUE(said("You attach 2 more candles to the Candelabrum of Invocation.")) << all_said();
    EXPECT_TRUE(said("The Candelabrum of Invocation now has seven candles attached.")) << all_said();
    EXPECT_EQ(carried_object_of_kind(kind_wax_candle), nullptr);
}

TEST_F(LightTools, RefusingToAttachLightsTheCandlesInstead) {
    carry(kind_candelabrum);
    object *tallow = candles(kind_tallow_candle, 2);
    // Saying no does not end the command: the same call goes on to light the stack, so ref still
    // points at it.
    answer("n");
    object *ref = tallow;
    apply_candle(ref);
    EXPECT_EQ(ref, tallow);
    EXPECT_TRUE(tallow->lit);
    EXPECT_TRUE(said("You try to light the tallow candles...")) << all_said();
    EXPECT_TRUE(said("Your tallow candles' flames burn brightly!")) << all_said();
    EXPECT_EQ(burn_left(tallow), 200);
}

TEST_F(LightTools, CandlesAddedToALitCandelabrumLightItFarther) {
    object *candelabrum = carry(kind_candelabrum);
    candelabrum->enchantment = 3;
    candelabrum->age = 400;
    // The candle count and the fuel are set before the burning starts, because the light's range
    // follows the count: 3 candles reach 2 squares, 7 reach 4.
    begin_burn(candelabrum, false);
    ASSERT_NE(light_of(candelabrum), nullptr);
    EXPECT_EQ(light_of(candelabrum)->range, 2);
    object *wax = candles(kind_wax_candle, 4);
    answer("y");
    apply_candle(wax);
    EXPECT_TRUE(said("The new candles magically ignite!")) << all_said();
    EXPECT_TRUE(said("The Candelabrum of Invocation now has seven lit candles attached.")) << all_said();
    // The light is looked up again instead of being kept from before, so the test holds even if
    // attaching replaces it.
    ASSERT_NE(light_of(candelabrum), nullptr);
    EXPECT_EQ(light_of(candelabrum)->range, 4);
}

TEST_F(LightTools, LightingTheCandelabrumAwayFromTheInvocationSquareHalvesItsBurnTime) {
    object *candelabrum = carry(kind_candelabrum);
    candelabrum->enchantment = 7;
    candelabrum->age = 400;
    apply_candelabrum(candelabrum);
    EXPECT_TRUE(candelabrum->lit);
    EXPECT_TRUE(said("The candles are being rapidly consumed!")) << all_said();
    // Lighting charges the price at once: 400 turns become 200 before a single turn has passed.
    EXPECT_EQ(burn_left(candelabrum), 200);

    shown_lines().clear();
    apply_candelabrum(candelabrum);
    EXPECT_FALSE(candelabrum->lit);
    EXPECT_TRUE(said("You snuff the candles.")) << all_said();
    EXPECT_EQ(candelabrum->age, 200) << "the unburnt turns come back";
    // Halving happens at each lighting and not once per Candelabrum, so the 200 turns that came
    // back now give 100.
    apply_candelabrum(candelabrum);
    EXPECT_EQ(burn_left(candelabrum), 100);
}

TEST_F(LightTools, TheCandelabrumOnTheInvocationSquareKeepsItsTime) {
    object *candelabrum = carry(kind_candelabrum);
    candelabrum->enchantment = 7;
    candelabrum->age = 400;
    // The hero on the invocation square: the last level but one of a hellish dungeon.
    set_up_single_dungeon(10);
    dungeons[0].flags |= dungeon_flag_hellish;
    hero.level = {0, 9};
    invocation_position = {static_cast<int8_t>(hero.x), static_cast<int8_t>(hero.y)};
    // Checked on its own and fatally: if the level set-up did not count as the invocation square,
    // the failures below would point at the Candelabrum instead.
    ASSERT_TRUE(is_invocation_square(hero.x, hero.y));
    apply_candelabrum(candelabrum);
    EXPECT_TRUE(said("The Candelabrum of Invocation glows with a strange light!")) << all_said();
    EXPECT_TRUE(candelabrum->known);
    // All 400 turns remain, where the same seven candles elsewhere would have 200.
    EXPECT_EQ(burn_left(candelabrum), 400);
}

TEST_F(LightTools, ACandelabrumWithFewerCandlesOrACurse) {
    object *candelabrum = carry(kind_candelabrum);
    candelabrum->enchantment = 0;
    apply_candelabrum(candelabrum);
    EXPECT_TRUE(said("This Candelabrum of Invocation has no candles.")) << all_said();

    // Candles and fuel are both supplied here, so the curse is the only thing left that can stop
    // the lighting.
    candelabrum->enchantment = 3;
    candelabrum->age = 400;
    candelabrum->cursed = true;
    // One call is enough, since a cursed Candelabrum is expected to fail outright; the cursed lamp
    // further down fails only about half the time and needs many seeds.
    apply_candelabrum(candelabrum);
    EXPECT_FALSE(candelabrum->lit);
    EXPECT_TRUE(said("The candles flicker for a moment, then die.")) << all_said();

    candelabrum->cursed = false;
    shown_lines().clear();
    apply_candelabrum(candelabrum);
    EXPECT_TRUE(candelabrum->lit);
    EXPECT_TRUE(said("There are only 3 candles in the Candelabrum of Invocation.")) << all_said();
    EXPECT_TRUE(said("They are lit.  The Candelabrum of Invocation shines dimly.")) << all_said();
}

TEST_F(LightTools, OneOfThreeOilPotionsIsLitAndKeptApart) {
    object *oil = carry(kind_potion_oil, 3);
    oil->age = 400;
    // Lighting splits one potion off the stack. The pointer passed in keeps the unlit rest, 3 - 1
    // = 2, and the burning one becomes an object of its own.
    light_oil_potion(oil);
    EXPECT_TRUE(said("You light your potion.  It gives off a dim light.")) << all_said();
    EXPECT_EQ(oil->quantity, 2);
    EXPECT_FALSE(oil->lit);
    object *lit = nullptr;
    int stacks = 0;
    // The call does not hand back the potion it split off, so the pack is searched for it,
    // counting the stacks on the way.
    for (object *o = invent; o; o = o->next)
        if (o->kind == kind_potion_oil) {
            ++stacks;
            if (o->lit) lit = o;
        }
    EXPECT_EQ(stacks, 2);
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->quantity, 1);
    EXPECT_TRUE(discovery_listed(kind_potion_oil));

    // Snuffed, it joins the others again.
    light_oil_potion(lit);
    EXPECT_TRUE(said("You snuff the lit potion.")) << all_said();
    // The lit potion merges into the old stack, so oil stays valid with 2 + 1 = 3 and lit must not
    // be used after the snuffing.
    EXPECT_EQ(oil->quantity, 3);
}

TEST_F(LightTools, LampsWithoutFuelAndCursedLamps) {
    object *lamp = carry(kind_oil_lamp);
    lamp->age = 0;
    apply_lamp(lamp);
    EXPECT_TRUE(said("This oil lamp has no oil.")) << all_said();
    object *lantern = carry(kind_brass_lantern);
    lantern->age = 0;
    apply_lamp(lantern);
    EXPECT_TRUE(said("Your lamp has run out of power.")) << all_said();
    EXPECT_FALSE(lamp->lit || lantern->lit);

    lamp->age = 1000;
    lamp->cursed = true;
    int failed = 0;
    // A curse makes lighting fail by chance, so it is tried under 200 fixed seeds. The outcome is
    // the same on each run, and a changed order of random draws is what could shift the count.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        seed_random(seed);
        apply_lamp(lamp);
        // A lamp that did light is switched off again, so that each seed starts from an unlit
        // lamp; otherwise the next call would put it out and be counted as a failure.
        if (lamp->lit) apply_lamp(lamp);
        else ++failed;
    }
    // An even chance gives about 100 failures in 200. The bounds leave 30 on either side, roughly
    // four standard deviations, so they catch a wrong chance and not mere luck.
    EXPECT_GT(failed, 70);
    EXPECT_LT(failed, 130);
    EXPECT_TRUE(said("The oil lamp flickers for a moment, then dies.")) << all_said();
    EXPECT_TRUE(said("Your lamp is now on.")) << all_said();
    EXPECT_TRUE(said("Your lamp is now off.")) << all_said();
}

TEST_F(LightTools, RubbingAMagicLampLetsItsSpiritOutOneTimeInThree) {
    init_object_kinds();  // the spirit comes with its belongings
    int released = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        seed_random(seed);
        // Each seed needs a new lamp, because a release turns the magic lamp into an oil lamp for
        // good.
        object *lamp = carry(kind_magic_lamp);
        lamp->enchantment = 1;
        // The prompt asks for an inventory letter, so the reply is read from the lamp instead of
        // being assumed.
        answer(std::string(1, lamp->letter));
        EXPECT_EQ(rub_command(), 1);
        EXPECT_EQ(worn_weapon, lamp) << "rubbing wields the lamp";
        // The changed kind is the sign of a release. The lamp then loses its enchantment and gets
        // ordinary fuel, from 1000 to 1499 turns.
        if (lamp->kind == kind_oil_lamp) {
            ++released;
            EXPECT_EQ(lamp->enchantment, 0);
            EXPECT_GE(lamp->age, 1000);
            EXPECT_LT(lamp->age, 1500);
        }
        // Unwielded before it is freed, since rubbing left worn_weapon pointing at this lamp.
        set_primary_weapon(nullptr);
        remove_from_inventory(lamp);
        dealloc_obj(lamp);
        // Released spirits would crowd the map over 300 rounds. The next pointer is taken before
        // the record is freed, and a monster with x at 0 has no square to be cleared from.
        while (monster *m = fmon) {
            fmon = m->next;
            if (m->x) remove_monster_at(m->x, m->y);
            free_monster_record(m);
        }
    }
    free_fruit_list();
    // One in three of 300 is 100, again with 30 allowed on either side.
    EXPECT_GT(released, 70);
    EXPECT_LT(released, 130);
    EXPECT_TRUE(discovery_listed(kind_magic_lamp));

    // Without its spirit nothing ever comes out.
    object *empty = carry(kind_magic_lamp);
    empty->enchantment = 0;
    // A lamp with its spirit would get through 50 such rubs less than twice in a billion tries, so
    // passing here shows that enchantment 0 rules the release out.
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        seed_random(seed);
        answer(std::string(1, empty->letter));
        rub_command();
        EXPECT_EQ(empty->kind, kind_magic_lamp);
    }
}

TEST_F(LightTools, ALitMagicLampRubbedEmptyBurnsDownAsAnOilLamp) {
    object *lamp = carry(kind_magic_lamp);
    lamp->enchantment = 1;
    begin_burn(lamp, false);
    ASSERT_TRUE(lamp->lit);
    // Rubs until the kind changes; 100 seeds are a ceiling, and the fatal check after the loop
    // stops the test if none of them released the spirit.
    for (uint32_t seed = 1; seed <= 100 && lamp->kind == kind_magic_lamp; ++seed) {
        seed_random(seed);
        answer(std::string(1, lamp->letter));
        rub_command();
    }
    ASSERT_EQ(lamp->kind, kind_oil_lamp);
    EXPECT_TRUE(lamp->lit);
    EXPECT_NE(light_of(lamp), nullptr);
    EXPECT_GE(burn_left(lamp), 1000);
    // The change must not put the light out, but it has to start a timer, because the new fuel is
    // now used up turn by turn.
    EXPECT_GT(lamp->timer_count, 0) << "it now burns down";
}

TEST_F(LightTools, RubbingOtherThings) {
    object *lantern = carry(kind_brass_lantern);
    answer(std::string(1, lantern->letter));
    EXPECT_EQ(rub_command(), 1);
    EXPECT_TRUE(said("Rubbing the electric lamp is not particularly rewarding.")) << all_said();
    EXPECT_TRUE(said("Anyway, nothing exciting happens.")) << all_said();

    object *ruby = carry(kind_ruby);
    answer(std::string(1, ruby->letter));
    // The refused ruby returns 0, while rubbing the lantern to no effect returned 1: a useless rub
    // still counts as an action.
    EXPECT_EQ(rub_command(), 0);
    EXPECT_TRUE(said("Sorry, I don't know how to use that.")) << all_said();
}

TEST_F(LightTools, FireLightsAndWaterPutsOut) {
    object *lamp = carry(kind_oil_lamp);
    lamp->age = 1000;
    // Both calls report whether they changed anything, so a second ignite on a burning lamp gives
    // false and a second extinguish on a dark one gives 0.
    EXPECT_TRUE(ignite_light_source(lamp));
    EXPECT_TRUE(lamp->lit);
    EXPECT_TRUE(said("Your oil lamp catches light!")) << all_said();
    EXPECT_FALSE(ignite_light_source(lamp)) << "already lit";
    EXPECT_EQ(extinguish_light_source(lamp), 1);
    EXPECT_FALSE(lamp->lit);
    EXPECT_TRUE(said("Your oil lamp goes out!")) << all_said();
    EXPECT_EQ(extinguish_light_source(lamp), 0);

    object *wax = candles(kind_wax_candle, 3);
    EXPECT_TRUE(ignite_light_source(wax));
    EXPECT_EQ(extinguish_light_source(wax), 1);
    EXPECT_TRUE(said("Your candles' flames are extinguished.")) << all_said();

    // What cannot catch: no fuel, an empty Candelabrum, a cursed one, other things.
    lamp->age = 0;
    EXPECT_FALSE(ignite_light_source(lamp));
    object *candelabrum = carry(kind_candelabrum);
    candelabrum->enchantment = 0;
    // Fuel is given although there are no candles, so the missing candles alone explain the
    // refusal; with seven added afterwards, the curse alone does.
    candelabrum->age = 400;
    EXPECT_FALSE(ignite_light_source(candelabrum));
    candelabrum->enchantment = 7;
    candelabrum->cursed = true;
    EXPECT_FALSE(ignite_light_source(candelabrum));
    EXPECT_FALSE(ignite_light_source(carry(kind_long_sword)));
}

TEST_F(LightTools, NoFireUnderWaterOrInsideAMonster) {
    object *wax = candles(kind_wax_candle, 1);
    hero.state_bits = state_under_water;
    apply_candle(wax);
    EXPECT_TRUE(said("Sorry, fire and water don't mix.")) << all_said();
    object *lamp = carry(kind_oil_lamp);
    lamp->age = 100;
    apply_lamp(lamp);
    EXPECT_TRUE(said("This is not a diving lamp.")) << all_said();
    object *oil = carry(kind_potion_oil);
    light_oil_potion(oil);
    EXPECT_TRUE(said("There is not enough oxygen to sustain a fire.")) << all_said();
    // The whole state is replaced, not added to, so the under-water answer cannot come before the
    // one for being engulfed.
    hero.state_bits = state_engulfed;
    apply_candle(wax);
    EXPECT_TRUE(said("You don't have enough elbow-room to maneuver.")) << all_said();
    hero.state_bits = 0;
    EXPECT_FALSE(wax->lit || lamp->lit || oil->lit);
}

}  // namespace
