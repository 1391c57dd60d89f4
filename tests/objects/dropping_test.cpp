// Dropping: gold by menu through the purse's coin object, what cannot be let
// go of, rings down a sink, altars, and what a landing object meets:
// boulders filling pools, lava and pits, splashes in water.

#include "core/random.h"
#include "dungeon/traps.h"
#include "objects/object_names.h"
#include "tests/objects/floor_fixture.h"

namespace {

// Lets objects go through the drop commands, and calls the landing effects directly where a
// command would add too much around them. Gold, terrain and traps are global state, which the
// tests set up first and read back afterwards. flooreffects answers true when the landing used the
// object up; on false the object still belongs to the caller, which is why some tests free it
// themselves. boulder_into_pool uses 1 and 0 in the same way.
class Dropping : public FloorTest {
protected:
    void TearDown() override {
        while (level_trap *t = trap_at_spot(hero.x, hero.y)) remove_trap(t);
        // Resets only the three squares at hero.y + 1; the boulder tests set their own squares
        // back in the body.
        for (int dx = -1; dx <= 1; ++dx) level_cell(hero.x + dx, hero.y + 1).terrain = 0;
        FloorTest::TearDown();
    }

public:
    void blind() { hero.properties[prop_blinded].intrinsic = 50; }
};

// The purse is a number, so its coins are lent to the inventory as an object while the menu is up.
// Of 150 coins 100 go to the floor, 50 return to the purse, and the lent object must not stay in
// the chain.
TEST_F(Dropping, PartOfThePurseByMenuLeavesTheRestInIt) {
    hero.gold = 150;
    carry(kind_dagger);
    // The menu lists the dagger, then the coins; 100 of them are picked.
    port_state.menu_picks.push_back({2});
    port_state.menu_counts.push_back({100});
    EXPECT_EQ(drop_by_menu(-2), 1);
    EXPECT_EQ(hero.gold, 50);
    object *pile = object_piles[hero.x][hero.y];
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->object_class, coin_class);
    EXPECT_EQ(pile->quantity, 100);
    ASSERT_NE(invent, nullptr);
    EXPECT_EQ(invent->kind, kind_dagger) << "the coin object left the chain";
    EXPECT_EQ(invent->next, nullptr);
}

TEST_F(Dropping, AMenuThatDropsNothingLeavesThePurseWhole) {
    hero.gold = 150;
    carry(kind_dagger);
    // Row 1 is the dagger. The lent coins are not picked, so they have to go back in full: a purse
    // below 150 or a coin object left in the chain would mean that the return was missed.
    port_state.menu_picks.push_back({1});
    EXPECT_EQ(drop_by_menu(-2), 1);
    EXPECT_EQ(hero.gold, 150);
    EXPECT_EQ(invent, nullptr);
    ASSERT_NE(object_piles[hero.x][hero.y], nullptr);
    EXPECT_EQ(object_piles[hero.x][hero.y]->kind, kind_dagger);
}

TEST_F(Dropping, WhatTheHeroCannotLetGoOf) {
    object *stone = carry(kind_loadstone, 2);
    stone->cursed = true;
    EXPECT_EQ(drop_one_object(stone), 0);
    EXPECT_TRUE(said("For some reason, you cannot drop the stones!")) << all_said();
    EXPECT_TRUE(stone->blessing_known);
    // With a count typed at the prompt the stone carries it.
    stone->corpse_kind = 1;
    drop_one_object(stone);
    EXPECT_TRUE(said("For some reason, you cannot drop any of the stones!")) << all_said();
    EXPECT_EQ(stone->corpse_kind, 0);
    EXPECT_EQ(stone->location, loc_invent);

    object *cloak = carry(kind_oilskin_cloak);
    Setworn(cloak, worn_bit_cloak);
    EXPECT_EQ(drop_one_object(cloak), 0);
    EXPECT_TRUE(said("You cannot drop something you are wearing.")) << all_said();
    // An empty text asks for the answer alone; the refusal itself does not depend on there being a
    // message.
    EXPECT_FALSE(check_can_release(cloak, "")) << "refused without a word too";
    clear_worn_object(cloak);
}

TEST_F(Dropping, ADroppedObjectLandsAndMergesWithThePile) {
    object *pile = floor_object(kind_dagger, 2);
    // Stacks merge only when what the hero knows of them agrees, so the pile gets the same
    // knowledge that the +0 in the message shows for the carried daggers.
    pile->appearance_seen = pile->known = pile->blessing_known = true;
    object *daggers = carry(kind_dagger, 3);
    EXPECT_EQ(drop_one_object(daggers), 1);
    EXPECT_TRUE(said("You drop 3 +0 daggers.")) << all_said();
    EXPECT_EQ(pile_count(), 1);
    // Read from the pile, because merging absorbs one of the two records: 2 + 3 = 5.
    EXPECT_EQ(object_piles[hero.x][hero.y]->quantity, 5);
}

TEST_F(Dropping, RingsDownTheSink) {
    level_cell(hero.x, hero.y).terrain = terrain_sink;
    // With the kinds identified, the messages name the rings and can be compared word for word.
    for (int kind : {kind_ring_searching, kind_ring_hunger}) object_kinds[kind].flags |= kf_name_known;
    object *searching = carry(kind_ring_searching);
    EXPECT_EQ(drop_one_object(searching), 1);
    EXPECT_TRUE(said("You thought your ring of searching got lost in the sink, but there it is!")) << all_said();
    // The very same record comes back, and its in_use mark has to be off again.
    EXPECT_EQ(object_piles[hero.x][hero.y], searching);
    EXPECT_FALSE(searching->in_use);

    shown_lines().clear();
    object *hunger = carry(kind_ring_hunger);
    drop_one_object(hunger);
    // The second ring makes another object in the sink vanish, here the first ring, so searching
    // must not be used after this.
    EXPECT_TRUE(said("Suddenly, an uncursed ring of searching vanishes from the sink!")) << all_said();
    object *left = object_piles[hero.x][hero.y];
    // Whether the drain keeps the dropped ring is left to chance; both endings are allowed, but
    // nothing else may lie there.
    EXPECT_TRUE(left == nullptr || (left == hunger && !left->nexthere)) << "the drain kept or returned the ring";
}

TEST_F(Dropping, AnAltarTellsTheBlessingUnlessHallucinating) {
    level_cell(hero.x, hero.y).terrain = terrain_altar;
    object *dagger = plain(kind_dagger);
    // Set before addinv, so the dagger enters the inventory already blessed.
    dagger->blessed = true;
    dagger->appearance_seen = true;
    addinv(dagger);
    drop_one_object(dagger);
    // The line says a dagger and not a blessed dagger, as the hero learns of the blessing only
    // through this flash.
    EXPECT_TRUE(said("There is an amber flash as a dagger hits the altar.")) << all_said();
    EXPECT_TRUE(dagger->blessing_known);
    EXPECT_EQ(hero.conduct[conduct_religious], 1);

    object *plain_one = carry(kind_knife);
    plain_one->blessing_known = false;
    drop_one_object(plain_one);
    EXPECT_TRUE(said("A +0 knife lands on the altar.")) << all_said();
    // An uncursed object gives no flash, and that too tells the hero its state.
    EXPECT_TRUE(plain_one->blessing_known);

    hero.properties[prop_hallucination].intrinsic = 50;
    object *cursed = carry(kind_orcish_dagger);
    cursed->cursed = true;
    cursed->blessing_known = false;
    drop_one_object(cursed);
    EXPECT_FALSE(cursed->blessing_known);
}

TEST_F(Dropping, BouldersFillWaterNineTimesInTenAndLavaOneInTen) {
    struct row {
        int terrain;
        int low, high;
    };
    // Of 200 boulders about 180 should fill the pool and about 20 the lava. The limits lie well to
    // both sides, so chance rarely breaks them.
    const row rows[] = {{terrain_pool, 160, 200}, {terrain_lava, 5, 40}};
    // Far enough from the hero that the lava does not splash on it.
    const int x = hero.x + 5, y = hero.y;
    for (const row &r : rows) {
        int filled = 0;
        for (int i = 0; i < 200; ++i) {
            // Set anew for each boulder, since a filled square has turned into room floor.
            level_cell(x, y).terrain = static_cast<uint8_t>(r.terrain);
            object *boulder = plain(kind_boulder);
            // The result is 1 whether or not the square was filled: the boulder is gone either
            // way, so the caller must not use it again.
            EXPECT_EQ(boulder_into_pool(boulder, x, y, false), 1);
            if (level_cell(x, y).terrain == terrain_room) ++filled;
        }
        EXPECT_GE(filled, r.low) << r.terrain;
        EXPECT_LE(filled, r.high) << r.terrain;
    }
    level_cell(x, y).terrain = 0;
    EXPECT_EQ(boulder_into_pool(kept(plain(kind_boulder)), x, y, false), 0) << "dry ground takes no boulder";
}

TEST_F(Dropping, ABoulderPushedIntoLavaBesideTheHeroBurns) {
    hero.hp = hero.hp_max = 100;
    level_cell(hero.x + 1, hero.y).terrain = terrain_lava;
    seed_random(1);
    // Try until a push leaves the lava unfilled.
    for (int i = 0; i < 20 && level_cell(hero.x + 1, hero.y).terrain == terrain_lava; ++i) {
        shown_lines().clear();
        object *boulder = floor_object(kind_boulder);
        // floor_object puts the boulder on the hero's square. It is taken off that pile before it
        // is placed on the far side, or it would be linked in two places.
        obj_extract_self(boulder);
        place_object(boulder, hero.x + 2, hero.y);
        boulder_into_pool(boulder, hero.x + 1, hero.y, true);
        if (level_cell(hero.x + 1, hero.y).terrain == terrain_lava) break;
        level_cell(hero.x + 1, hero.y).terrain = terrain_lava;
    }
    EXPECT_TRUE(said("You are hit by molten lava!")) << all_said();
    EXPECT_LT(hero.hp, 100);
    level_cell(hero.x + 1, hero.y).terrain = 0;
}

TEST_F(Dropping, ABoulderFillsAPitOrPlugsAHole) {
    struct row {
        int trap;
        bool on_hero;
        const char *heard;
    };
    const row rows[] = {
        {trap_pit, true, "You hear a CRASH! beneath you."},
        {trap_hole, false, "You hear the boulder drops."},
    };
    // A blind hero gets the messages for what is heard, which the rows expect.
    blind();
    for (const row &r : rows) {
        shown_lines().clear();
        int x = r.on_hero ? hero.x : hero.x + 3;
        level_cell(x, hero.y).terrain = terrain_room;
        create_trap_at(x, hero.y, r.trap);
        object *boulder = plain(kind_boulder);
        EXPECT_TRUE(flooreffects(boulder, x, hero.y, "drop"));
        EXPECT_TRUE(said(r.heard)) << all_said();
        // The trap goes along with the boulder: the pit is filled and the hole is plugged.
        EXPECT_EQ(trap_at_spot(x, hero.y), nullptr);
        level_cell(x, hero.y).terrain = 0;
    }
}

TEST_F(Dropping, ObjectsFallingIntoWaterSplashOrPlop) {
    level_cell(hero.x, hero.y).terrain = terrain_pool;
    gflags.sound = true;
    // Levitation keeps the hero above the water, as the pool is on the hero's own square.
    hero.properties[prop_levitation].intrinsic = 20;
    object *boulder_size = plain(kind_large_box);
    // Water does not use these objects up, so the result is false and the test frees both at the
    // end.
    EXPECT_FALSE(flooreffects(boulder_size, hero.x, hero.y, "drop"));
    EXPECT_TRUE(said("Splash!")) << all_said();
    object *ring = plain(kind_ring_adornment);
    flooreffects(ring, hero.x, hero.y, "drop");
    EXPECT_TRUE(said("Plop!")) << all_said();
    dealloc_obj(boulder_size);
    dealloc_obj(ring);
}

TEST_F(Dropping, ATumbleIntoASeenPitHere) {
    level_trap *pit = create_trap_at(hero.x, hero.y, trap_pit);
    // The tumble is told for a pit the hero knows of. Unlike a boulder, the dagger leaves the pit
    // in place, and TearDown removes it.
    pit->seen = true;
    object *dagger = plain(kind_dagger);
    dagger->appearance_seen = true;
    EXPECT_FALSE(flooreffects(dagger, hero.x, hero.y, "drop"));
    EXPECT_TRUE(said("The dagger tumbles into the pit.")) << all_said();
    dealloc_obj(dagger);
}

}  // namespace

namespace {

TEST_F(Dropping, ALaidDownCrysknifeTurnsBackIntoAToothUnlessItIsFixed) {
    // Inside this test the counter hides the helper of the same name.
    int kept = 0;
    for (int i = 0; i < 40; ++i) {
        object *plain_knife = plain(kind_crysknife);
        // The change happens in place_object itself, to the same record, so the pointer stays good
        // and its kind can be read at once.
        place_object(plain_knife, hero.x, hero.y);
        EXPECT_EQ(plain_knife->kind, kind_worm_tooth) << "an unfixed crysknife always turns back";
        object *fixed = plain(kind_crysknife);
        fixed->erodeproof = true;
        place_object(fixed, hero.x, hero.y);
        if (fixed->kind == kind_crysknife) {
            ++kept;
            EXPECT_TRUE(fixed->erodeproof);
        } else {
            EXPECT_FALSE(fixed->erodeproof) << "a tooth is no longer fixed";
        }
    }
    // Of 40 fixed knives about 36 should keep their form, so 28 leaves ample room for chance.
    EXPECT_GE(kept, 28) << "a fixed one keeps its form nine times in ten";
}

}  // namespace
