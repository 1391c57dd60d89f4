// Drinking: the drink command's refusals and bottles, and the potion effects
// whose blessing, state or role changes what they do and reveal.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/options.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "magic/magic.h"
#include "monsters/monster_kinds.h"
#include "objects/object_kinds.h"
#include "tests/objects/tools_fixture.h"
#include "tests/support/single_dungeon.h"

namespace {

// Lets the hero drink potions from the pack and checks the timeouts, attributes, lines and kind
// knowledge that result. Most tests hand the object straight to drink_potion; those about the
// command itself queue the item's letter with answer() and call drink_command, whose result tells
// whether the drink took a turn. Hero properties, multi_turns and the monster list are global, so
// tests clear what one drink leaves behind before the next is measured. The fixture starts with a
// human Valkyrie without lycanthropy and frees the monsters that came out of bottles.
class Potions : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        hero_role = role_table[role_valkyrie];
        hero.own_kind = hero.polyform_kind = mk_human;
        hero.lycanthropy_kind = -1;
    }
    void TearDown() override {
        // The list head moves on before the record is freed, since the next pointer lies inside
        // that record. A monster whose x is 0 stands on no square and is not taken off the map.
        while (monster *m = fmon) {
            fmon = m->next;
            if (m->x) remove_monster_at(m->x, m->y);
            free_monster_record(m);
        }
        ToolTest::TearDown();
    }
    // Puts the potion in the pack, where drink_command can find it by its letter, and then sets
    // both blessing flags: positive sign for blessed, negative for cursed, 0 for neither.
    object *potion(int kind, int sign = 0, int quantity = 1) {
        object *o = carry(kind, quantity);
        o->blessed = sign > 0;
        o->cursed = sign < 0;
        return o;
    }
    // The kind shows the appearance (swapped with the kind that showed it).
    static void look_like(int kind, const char *appearance) {
        // The potion kinds lie next to each other in the kind table, so the search runs from the
        // first one until the class changes. A kind without an appearance is passed over.
        for (int k = class_first_kind[potion_class]; k < object_kind_count && object_kinds[k].object_class == potion_class;
             ++k)
            if (kind_appearance(k) && std::strcmp(kind_appearance(k), appearance) == 0) {
                // Swapping the two indices, instead of copying one, keeps every appearance in use
                // exactly once.
                std::swap(object_kinds[k].appearance_index, object_kinds[kind].appearance_index);
                return;
            }
        FAIL() << "no potion looks " << appearance;
    }
    int ghosts() const {
        int n = 0;
        for (monster *m = fmon; m; m = m->next) n += m->kind == kind_of(mk_ghost);
        return n;
    }
};

// A refusal must leave no trace: the command returns 0 for no time spent, the potion is still
// whole in the pack, and its in_use mark is not left set.
TEST_F(Potions, DrinkingWhileStrangledTakesNoTimeAndKeepsThePotion) {
    object *o = potion(kind_potion_healing);
    hero.properties[prop_strangled].intrinsic = 5;
    answer(std::string(1, o->letter));
    EXPECT_EQ(drink_command(), 0);
    EXPECT_TRUE(said("If you can't breathe air, how can you drink liquid?")) << all_said();
    EXPECT_EQ(invent, o);
    EXPECT_EQ(o->quantity, 1);
    EXPECT_FALSE(o->in_use);
}

TEST_F(Potions, AMilkyPotionHoldsAGhostByTheCountMadeSoFar) {
    // The ghost goes by the milky look and not by the kind, so water can be given that look.
    look_like(kind_potion_water, "milky");
    // The two loops drink 300 + 1300 = 1600 potions, so a stack of 3000 never runs out and o and
    // its letter stay valid throughout.
    object *o = potion(kind_potion_water, 0, 3000);
    int trials = 1300;
    gflags.ghosts_created = 120;
    for (int i = 0; i < 300; ++i) {
        answer(std::string(1, o->letter));
        ASSERT_EQ(drink_command(), 1);
    }
    EXPECT_EQ(ghosts(), 0) << "with 120 ghosts made none more comes from a bottle";
    int found = 0;
    for (int i = 0; i < trials; ++i) {
        // Set back before every drink so that a ghost from an earlier trial cannot change the odds
        // of this one.
        gflags.ghosts_created = 0;
        answer(std::string(1, o->letter));
        ASSERT_EQ(drink_command(), 1);
        // Any helplessness left by this trial is dropped before the next drink.
        multi_turns = 0;
        if (ghosts()) {
            ++found;
            // Freeing the ghost at once means that a ghost counted in a later trial came from that
            // trial's bottle.
            while (monster *m = fmon) {
                fmon = m->next;
                if (m->x) remove_monster_at(m->x, m->y);
                free_monster_record(m);
            }
        }
    }
    EXPECT_TRUE(said("As you open the bottle, an enormous ghost emerges!"));
    // 1300 / 13 is 100 expected ghosts, and the count must lie strictly between 50 and 200.
    EXPECT_GT(found, trials / 13 / 2) << "about one in 13";
    EXPECT_LT(found, trials / 13 * 2);
}

TEST_F(Potions, ConfusionDrunkWhileConfusedIsNotIdentified) {
    object *o = potion(kind_potion_confusion, 0, 2);
    hero.properties[prop_confused].intrinsic = 10;
    drink_potion(o);
    EXPECT_FALSE(kind_has(kind_potion_confusion, kf_name_known));
    EXPECT_TRUE(said("You have a peculiar feeling for a moment, then it passes.")) << all_said();
    // The uncursed potion adds at least 16 to the 10 turns already there, so at least 26 remain
    // even though the hero notices nothing special.
    EXPECT_GE(property_timeout(prop_confused), 10u + 16u) << "the timeout still grows";
    EXPECT_EQ(o->quantity, 1);
    hero.properties[prop_confused].intrinsic = 0;
    // This drinks the last of the stack of two, so o must not be read after it.
    drink_potion(o);
    EXPECT_TRUE(said("Huh, What?  Where am I?"));
    EXPECT_TRUE(kind_has(kind_potion_confusion, kf_name_known));
}

TEST_F(Potions, AHealersSicknessByBlessing) {
    hero_role = role_table[role_healer];
    hero.hp = hero.hp_max = 40;
    // Exercise and current attributes are saved first, because the immunity has to show as no
    // change in either.
    int8_t con_exercise = hero.attributes.attr_exercise[attr_con];
    int8_t before[attribute_count];
    std::memcpy(before, hero.attributes.attr_current, sizeof before);
    drink_potion(potion(kind_potion_sickness));
    EXPECT_TRUE(said("Fortunately, you have been immunized.")) << all_said();
    EXPECT_EQ(hero.hp, 40);
    EXPECT_EQ(hero.attributes.attr_exercise[attr_con], con_exercise) << "no Constitution abuse";
    EXPECT_EQ(std::memcmp(before, hero.attributes.attr_current, sizeof before), 0);
    drink_potion(potion(kind_potion_sickness, 1));
    EXPECT_EQ(hero.hp, 40) << "a blessed one costs a Healer nothing";
    hero_role = role_table[role_valkyrie];
    // The same blessed potion costs a Valkyrie one hit point, which shows that it is the role that
    // spared the Healer.
    drink_potion(potion(kind_potion_sickness, 1));
    EXPECT_EQ(hero.hp, 39);
}

TEST_F(Potions, CursedGainEnergyStopsAtZero) {
    // Energy and its maximum start so low that the loss has to be cut off; over all 20 seeds both
    // must land on exactly 0 and not below.
    for (int seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        hero.energy = 1;
        hero.energy_max = 2;
        drink_potion(potion(kind_potion_gain_energy, -1));
        EXPECT_EQ(hero.energy, 0);
        EXPECT_EQ(hero.energy_max, 0);
    }
    EXPECT_TRUE(said("You feel lackluster."));
    hero.energy = hero.energy_max = 0;
    drink_potion(potion(kind_potion_gain_energy, 1));
    // Starting from 0 the blessed potion gives 7 to 11, and energy ends level with its maximum.
    EXPECT_GE(hero.energy, 7);
    EXPECT_LE(hero.energy, 11);
    EXPECT_EQ(hero.energy, hero.energy_max);
}

TEST_F(Potions, DurationsFollowTheBlessing) {
    // Bounds are inclusive. Each step down in blessing adds 8 turns of confusion: 8 to 14, 16 to
    // 22, 24 to 30. Blindness is 250 turns longer cursed than blessed. Speed runs the other way,
    // as it is a benefit: 160 to 169 blessed against 40 to 49 cursed.
    struct row {
        int kind, sign, property, low, high;
    } rows[] = {
        {kind_potion_confusion, 1, prop_confused, 8, 14},     {kind_potion_confusion, 0, prop_confused, 16, 22},
        {kind_potion_confusion, -1, prop_confused, 24, 30},   {kind_potion_blindness, 1, prop_blinded, 125, 324},
        {kind_potion_blindness, -1, prop_blinded, 375, 574},  {kind_potion_speed, 1, prop_fast, 160, 169},
        {kind_potion_speed, -1, prop_fast, 40, 49},           {kind_potion_hallucination, 0, prop_hallucination, 600, 799},
        {kind_potion_invisibility, 0, prop_invisible, 31, 45},
    };
    for (const row &r : rows) {
        // Cleared before the drink so that the timeout read is this potion's alone, and again
        // after it so that no effect carries into the next row.
        hero.properties[r.property].intrinsic = 0;
        drink_potion(potion(r.kind, r.sign));
        uint32_t t = property_timeout(r.property);
        EXPECT_GE(t, static_cast<uint32_t>(r.low)) << r.kind << " " << r.sign;
        EXPECT_LE(t, static_cast<uint32_t>(r.high)) << r.kind << " " << r.sign;
        hero.properties[r.property].intrinsic = 0;
    }
}

TEST_F(Potions, ABlessedMonsterDetectionLengthensADetectionAlreadyPresent) {
    hero.properties[prop_detect_monsters].intrinsic = 100;
    drink_potion(potion(kind_potion_monster_detection, 1));
    uint32_t t = property_timeout(prop_detect_monsters);
    // 100 turns were there already, so the new timeout lies between 100 + 21 and 100 + 60.
    EXPECT_GE(t, 121u) << "21 to 60 more turns";
    EXPECT_LE(t, 160u);
    EXPECT_TRUE(said("You have a peculiar feeling for a moment, then it passes.")) << all_said();
    EXPECT_FALSE(kind_has(kind_potion_monster_detection, kf_name_known));

    // At 300 turns the same potion adds just one, giving 301. The intrinsic field is set directly
    // and read back through property_timeout.
    hero.properties[prop_detect_monsters].intrinsic = 300;
    drink_potion(potion(kind_potion_monster_detection, 1));
    EXPECT_EQ(property_timeout(prop_detect_monsters), 301u) << "a long detection grows by one turn";
    hero.properties[prop_detect_monsters].intrinsic = 0;
}

TEST_F(Potions, ParalysisAndSleepingHoldTheHeroUnlessFree) {
    drink_potion(potion(kind_potion_paralysis, 1));
    // A negative multi_turns counts the turns the hero cannot act, so a blessed potion holds for
    // 13 to 22 turns.
    EXPECT_LE(multi_turns, -13);
    EXPECT_GE(multi_turns, -22);
    multi_turns = 0;
    // Free action is granted by the bit of the left ring slot alone; no ring object is needed.
    // From here both potions must leave multi_turns at 0.
    hero.properties[prop_free_action].extrinsic = worn_bit_left_ring;
    drink_potion(potion(kind_potion_paralysis));
    EXPECT_EQ(multi_turns, 0);
    EXPECT_TRUE(said("You stiffen momentarily."));
    drink_potion(potion(kind_potion_sleeping));
    EXPECT_TRUE(said("You yawn."));
    EXPECT_EQ(multi_turns, 0);
}

// The petrification countdown is wiped out completely, not just lengthened, while the acid still
// costs hit points.
TEST_F(Potions, AcidStopsStoning) {
    hero.properties[prop_stoned].intrinsic = 3;
    hero.hp = hero.hp_max = 50;
    drink_potion(potion(kind_potion_acid));
    EXPECT_EQ(hero.properties[prop_stoned].intrinsic, 0u);
    EXPECT_TRUE(said("This burns like acid!")) << all_said();
    EXPECT_TRUE(said("You feel limber!"));
    EXPECT_LT(hero.hp, 50);
    EXPECT_FALSE(kind_has(kind_potion_acid, kf_name_known)) << "acid does not make itself known";
}

TEST_F(Potions, FruitJuiceFeedsByBlessingAndDilution) {
    // Uncursed juice feeds 20, a blessing adds 10 and a curse takes 10 away. Dilution halves the
    // amount, so diluted uncursed juice feeds as much as cursed juice: 10.
    struct row {
        int sign;
        bool diluted;
        int gain;
    } rows[] = {{1, false, 30}, {0, false, 20}, {-1, false, 10}, {0, true, 10}};
    for (const row &r : rows) {
        hero.nutrition = 500;
        object *o = potion(kind_potion_fruit_juice, r.sign);
        // For a potion the erosion field serves as the mark of dilution.
        o->erosion = r.diluted ? 1 : 0;
        drink_potion(o);
        EXPECT_EQ(hero.nutrition, 500 + r.gain) << r.sign << r.diluted;
    }
}

TEST_F(Potions, TheDjinnisMoodFollowsTheBlessing) {
    // Blessed: a wish four times in five; cursed: anger four times in five.
    init_object_kinds();
    int wishes = 0, angry = 0;
    for (int i = 0; i < 200; ++i) {
        // Odd rounds use a blessed potion and even ones a cursed potion, which makes 100 of each.
        object *o = potion(kind_potion_water, i % 2 ? 1 : -1);
        port_state = inventory_port_state{};
        // The wish is answered with "nothing", and the escapes close any questions that follow.
        // Port state is reset first so that answers left from the last round are not used here.
        answer("nothing\033\033\033\033\033\033");
        bottle_djinni(o);
        if (i % 2) wishes += said("\"I am in your debt.  I will grant one wish!\"");
        else angry += said("\"You disturbed me, fool!\"");
        // bottle_djinni leaves the potion in the pack, so the test uses it up.
        use_up_one(o);
        while (monster *m = fmon) {
            fmon = m->next;
            if (m->x) remove_monster_at(m->x, m->y);
            free_monster_record(m);
        }
        // Without this, said() would find the line of an earlier round and count it again.
        shown_lines().clear();
    }
    // Four in five of 100 is 80, so the bound of 60 leaves wide room for chance while still ruling
    // out an even split.
    EXPECT_GT(wishes, 60);
    EXPECT_GT(angry, 60);
    free_fruit_list();
}

TEST_F(Potions, CursedGainLevelWithNothingAboveTastesBad) {
    set_up_single_dungeon(10);
    dungeons[0].depth_start = 0;  // level 2 lies at depth 1, the top of the world
    hero.level = {0, 2};
    hero.experience_level = 3;
    drink_potion(potion(kind_potion_gain_level, -1));
    // The hero is on level 2, but with depth_start 0 nothing lies above it, so the rise fails and
    // neither the level nor the experience changes.
    EXPECT_TRUE(said("It tasted bad.")) << all_said();
    EXPECT_EQ(hero.level, (level_id{0, 2}));
    EXPECT_EQ(hero.experience_level, 3);
    EXPECT_FALSE(kind_has(kind_potion_gain_level, kf_name_known));

    // The dungeon now starts at depth 1 as usual. On its first level the potion gives a different
    // message, and again the hero stays where she is.
    dungeons[0].depth_start = 1;
    hero.level = {0, 1};  // the top level, without the Amulet
    drink_potion(potion(kind_potion_gain_level, -1));
    EXPECT_TRUE(said("You have an uneasy feeling.")) << all_said();
    EXPECT_EQ(hero.level, (level_id{0, 1}));
    clear_dungeon_structure();
}

TEST_F(Potions, CursedLevitationAwayFromStairsHitsTheCeiling) {
    object *helmet = carry(kind_orcish_helm);
    // The slot pointer is set directly and cleared at the end, because the helmet is freed with
    // the pack while the global pointer would live on.
    worn_helmet = helmet;
    hero.hp = 30;
    drink_potion(potion(kind_potion_levitation, -1));
    EXPECT_EQ(hero.hp, 29) << "a helmet takes all but 1: " << all_said();
    EXPECT_TRUE(hero_levitating());
    // Cursed levitation must not carry the bit that lets the hero end it at will; it lasts 10 to
    // 149 turns.
    EXPECT_FALSE(hero.properties[prop_levitation].intrinsic & under_control);
    uint32_t t = property_timeout(prop_levitation);
    EXPECT_GE(t, 10u);
    EXPECT_LT(t, 150u);
    worn_helmet = nullptr;
}

}  // namespace
