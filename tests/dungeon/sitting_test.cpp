// Sitting: what the hero sits on and whether it takes time, the throne's
// healing, cursing random items and losing a random intrinsic.

#include <gtest/gtest.h>

#include <string>

#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/glyph_buffer.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "tests/display/port_recorder.h"
#include "tests/dungeon/lit_floor.h"
#include "tests/support/fresh_game.h"

namespace {

// Puts a hero on a lit floor, runs the sit command or the throne, curse and intrinsic functions
// behind it, and checks the hero's state and the messages caught by port_recorder. The hero,
// inventory, traps and map are globals, so SetUp fills them in afresh and TearDown empties them
// again. Messages gather in port_recorder::lines until a test clears them, so a test that repeats
// an action clears them first when it must know which round spoke. Where chance decides, a test
// repeats the action under many seeds or rounds.
class Sitting : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_for_test();
        port_recorder::install();
        hero_monster = monster{};
        hero_monster.kind = kind_of(mk_human);
        hero.x = 40;
        hero.y = 10;
        hero.own_kind = hero.polyform_kind = mk_human;
        hero.hp = hero.hp_max = 20;
        for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = hero.attributes.attr_max[a] = 16;
        make_lit_floor_level();
        gflags.verbose = true;
        seed_random(5);
    }
    void TearDown() override {
        while (object *o = invent) {
            // The object is cut from the chain and marked loc_free before it is freed, so invent
            // never points at released memory.
            invent = o->next;
            o->next = nullptr;
            o->location = loc_free;
            dealloc_obj(o);
        }
        free_floor_objects();
        free_level_traps();
        clear_level_state();
        port_recorder::remove();
        reset_game_for_test();
        setup_vision();
    }
    static bool said(const std::string &text) { return port_recorder::reported(text); }
    // Joins the recorded lines as [one][two], to show in a failure what was said instead.
    static std::string all() {
        std::string s;
        for (const std::string &l : port_recorder::lines) s += "[" + l + "]";
        return s;
    }
    object *carried(int kind) {
        object *o = make_object(kind, false, false);
        // make_object may bless or curse what it makes, so both flags are cleared to give a known
        // start.
        o->blessed = o->cursed = false;
        return addinv(o);
    }
};

TEST_F(Sitting, WhatIsUnderfootAndWhetherItTakesTime) {
    struct row {
        int terrain;
        const char *message;
    };
    const row rows[] = {
        {terrain_stairs, "You sit on the stairs."},
        {terrain_grave, "You sit on the grave."},
        {terrain_sink, "You sit on the sink."},
        {terrain_drawbridge_down, "You sit on the drawbridge."},
    };
    for (const row &r : rows) {
        // Without this, a message from an earlier row could still satisfy a later one.
        port_recorder::lines.clear();
        level_cell(hero.x, hero.y).terrain = static_cast<int8_t>(r.terrain);
        EXPECT_EQ(sit_command(), 1) << r.message;
        EXPECT_TRUE(said(r.message)) << all();
        if (r.terrain == terrain_sink) {
            EXPECT_TRUE(said("Your rump gets wet.")) << all();
        }
    }
    level_cell(hero.x, hero.y).terrain = terrain_room;
    port_recorder::lines.clear();
    EXPECT_EQ(sit_command(), 1);
    EXPECT_TRUE(said("Having fun sitting on the floor?")) << all();

    // An object: always time, and only a box or cloth is comfortable.
    object *rock = make_object_at(kind_rock, hero.x, hero.y, false, false);
    ASSERT_NE(rock, nullptr);
    port_recorder::lines.clear();
    EXPECT_EQ(sit_command(), 1);
    EXPECT_TRUE(said("It's not very comfortable...")) << all();
}

// Sitting in water rusts the hero's iron armour now and then, and the hero
// is told so.
TEST_F(Sitting, SittingInWaterRustsTheArmourAndSaysSo) {
    // Paired with reset_object_kinds at the end of the test, so the kind table is left as it was
    // found.
    init_object_kinds();
    level_cell(hero.x, hero.y).terrain = terrain_pool;
    object *mail = make_object(kind_plate_mail, false, false);
    // The mail may come out of make_object protected by chance, and erodeproof or greased mail
    // would keep the rust off.
    mail->erodeproof = mail->blessed = mail->cursed = mail->greased = false;
    mail->erosion = mail->erosion2 = 0;
    mail = addinv(mail);
    worn_armor = mail;
    bool rusted = false;
    // Stops at the first seed that rusts the mail. As the lines are cleared on each pass, those
    // left after the loop belong to that one sitting.
    for (uint32_t seed = 1; seed < 200 && !rusted; ++seed) {
        seed_random(seed);
        port_recorder::lines.clear();
        EXPECT_EQ(sit_command(), 1);
        EXPECT_TRUE(said("You sit in the water."));
        rusted = mail->erosion > 0;
    }
    ASSERT_TRUE(rusted);
    EXPECT_TRUE(said("Your armor rusts!"));
    // TearDown frees the mail with the rest of the inventory, so worn_armor must stop pointing at
    // it first.
    worn_armor = nullptr;
    reset_object_kinds();
}

TEST_F(Sitting, HeldInABearTrapItStaysLonger) {
    // Being held takes three things that agree: the turns left, the kind of hold and the trap on
    // the square. Sitting adds one turn, 3 to 4.
    hero.trap_turns = 3;
    hero.trap_type = hold_bear_trap;
    create_trap_at(hero.x, hero.y, trap_bear);
    EXPECT_EQ(sit_command(), 1);
    EXPECT_EQ(hero.trap_turns, 4);
    EXPECT_TRUE(said("You can't sit down with your foot in the bear trap.")) << all();
}

TEST_F(Sitting, TheThronesHealing) {
    struct row {
        int hp, max, hp_after, max_after;
    };
    // At 10 of 14 the hero is nearly whole, so the maximum grows by 4 and hp fills to 18. At 8 of
    // 14 hp only fills to the old maximum of 14.
    for (row r : {row{10, 14, 18, 18}, row{8, 14, 14, 14}}) {
        hero.hp = r.hp;
        hero.hp_max = r.max;
        apply_throne_effect(4);
        EXPECT_EQ(hero.hp, r.hp_after) << r.hp << "/" << r.max;
        EXPECT_EQ(hero.hp_max, r.max_after) << r.hp << "/" << r.max;
    }
    EXPECT_TRUE(said("You feel much, much better!"));
    hero.gold = 55;
    apply_throne_effect(5);
    EXPECT_EQ(hero.gold, 0);
    EXPECT_TRUE(said("You notice you have no gold!"));
    // The first call took all the gold, so the same effect now finds none and gives its other
    // message.
    apply_throne_effect(5);
    EXPECT_TRUE(said("You feel a strange sensation."));
}

TEST_F(Sitting, AThroneMayVanishEvenAfterTheComfortableWords) {
    level_cell(hero.x, hero.y).terrain = terrain_throne;
    int vanished = 0;
    // The loop ends at the first vanishing, so vanished is 0 or 1, and 0 after 60 sittings fails
    // the test.
    for (int i = 0; i < 60 && !vanished; ++i) {
        port_recorder::lines.clear();
        // Topped up on each pass so that the throne's harmful effects cannot add up and kill the
        // hero before it vanishes.
        hero.hp = hero.hp_max = 500;
        hero.gold = 0;
        sit_command();
        EXPECT_TRUE(said("You sit on the opulent throne.")) << all();
        if (level_cell(hero.x, hero.y).terrain != terrain_throne) {
            ++vanished;
            // Whatever else the sitting said, the vanishing has to be its last line.
            EXPECT_EQ(port_recorder::lines.back(), "The throne vanishes in a puff of logic.") << all();
            EXPECT_EQ(level_cell(hero.x, hero.y).terrain, terrain_room);
        }
    }
    EXPECT_EQ(vanished, 1);
}

TEST_F(Sitting, MagicResistanceAndHalfSpellDamageCurseAtMostTwo) {
    object *cloak = carried(kind_cloak_of_magic_resistance);
    cloak->worn_mask = worn_bit_cloak;
    // The property is tied to the cloak by the same worn bit, as if the hero had put it on.
    hero.properties[prop_magic_resistance].extrinsic = worn_bit_cloak;
    hero.properties[prop_half_spell_damage].intrinsic = from_outside;
    // Different kinds cannot stack together, so with the cloak there are at least four entries to
    // curse and a count above two is possible.
    for (int i = 0; i < 10; ++i) carried(kind_dagger + i % 3)->blessed = false;
    for (int round = 0; round < 30; ++round) {
        // Curses of the last round are lifted, or they would add up past two.
        for (object *o = invent; o; o = o->next) o->cursed = o->blessed = false;
        curse_random_items();
        int cursed = 0;
        for (object *o = invent; o; o = o->next) cursed += o->cursed;
        EXPECT_LE(cursed, 2);
    }
    EXPECT_TRUE(said("You feel a malignant aura surround you."));
}

TEST_F(Sitting, LosingAnIntrinsicLooksOnlyFromItsStart) {
    hero.properties[prop_fire_resistance].intrinsic = from_outside;
    // Fire resistance comes before place 11 in the search order, so nothing is found and nothing
    // is said.
    lose_intrinsic_from(11);
    EXPECT_EQ(hero.properties[prop_fire_resistance].intrinsic, from_outside) << "the search does not wrap";
    EXPECT_TRUE(port_recorder::lines.empty());

    // One field holds both the source flags and a timeout, here 30 turns; losing the intrinsic
    // clears the flag and leaves the number.
    hero.properties[prop_fast].intrinsic = from_role_level | 30;
    // Starting at 2 passes over fire resistance, which the hero still has, and finds speed. Only
    // the start at 1 below reaches it.
    lose_intrinsic_from(2);
    EXPECT_EQ(hero.properties[prop_fast].intrinsic, 30u) << "the source goes, the timeout stays";
    EXPECT_TRUE(said("You feel slower.")) << all();
    lose_intrinsic_from(1);
    EXPECT_EQ(hero.properties[prop_fire_resistance].intrinsic, 0u);
    EXPECT_TRUE(said("You feel warmer.")) << all();
}

}  // namespace
