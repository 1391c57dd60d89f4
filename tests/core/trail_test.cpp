// The hero's trail, the fumbling hero's mishaps and the air level's storms.

#include "core/trail.h"

#include "core/random.h"
#include "tests/core/movement_fixture.h"

namespace {

class HeroTrail : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        clear_hero_trail();
        lit_room(10, 5, 30, 12);
        place_hero(12, 7);
    }
};

TEST_F(HeroTrail, TheTrailKeepsTheLastFiftySquares) {
    for (int i = 0; i < 60; ++i) record_hero_trail(1 + i % 79, 3);
    EXPECT_EQ(trail_count, 50);
    // Newest first: the 60th square at slot 9, the 11th is the oldest kept.
    EXPECT_EQ(hero_trail[trail_index - 1].x, 60);
    EXPECT_EQ(hero_trail[trail_index % hero_trail_size].x, 11);
    int x = 0, y = 0;
    EXPECT_TRUE(trail_point_near(12, 4, &x, &y));
    EXPECT_EQ(x, 13);  // the newest of 11, 12 and 13 next to it
    EXPECT_FALSE(trail_point_near(9, 4, &x, &y));  // only the forgotten 8, 9 and 10 are next to it
    clear_hero_trail();
    EXPECT_FALSE(trail_point_near(12, 4, &x, &y));
}

TEST_F(HeroTrail, ThePointNearTheNewestSquareItselfIsNone) {
    record_hero_trail(20, 8);
    record_hero_trail(21, 8);
    int x = 0, y = 0;
    EXPECT_FALSE(trail_point_near(21, 8, &x, &y));  // the newest is at distance 0
    EXPECT_TRUE(trail_point_near(22, 9, &x, &y));
    EXPECT_EQ(x, 21);
    // The squares walked on away from it are skipped over, and the near one
    // behind them is still found.
    for (int x2 = 22; x2 <= 25; ++x2) record_hero_trail(x2, 8);
    EXPECT_TRUE(trail_point_near(19, 7, &x, &y));
    EXPECT_EQ(x, 20);
}

TEST_F(HeroTrail, TrippingOverWhatLiesHereNamesIt) {
    object *o = put(kind_rock, 12, 7);
    o->quantity = 3;
    slip_or_trip();
    EXPECT_TRUE(said("You trip over them.")) << all_lines();
    put(kind_rock, 12, 7);  // a second object: the top one is named
    movement_lines().clear();
    slip_or_trip();
    ASSERT_EQ(movement_lines().size(), 1u);
    EXPECT_EQ(movement_lines()[0].rfind("You trip over ", 0), 0u) << all_lines();
    EXPECT_NE(movement_lines()[0], "You trip over them.");
}

// Hallucinating, the thing tripped over bites, and the verb agrees with
// what the hero calls it.
TEST_F(HeroTrail, WhatBitesAHallucinatingHeroTakesTheRightVerb) {
    struct row {
        int top_kind, top_quantity;
        bool pile, blind;
        const char *line;
    };
    const row rows[] = {
        {kind_dart, 1, false, false, "Egads!  It bites your foot!"},
        {kind_dart, 5, false, false, "Egads!  They bite your foot!"},
        {kind_dart, 5, true, true, "Egads!  Something bites your foot!"},
        {kind_dart, 1, true, true, "Egads!  Something bites your foot!"},
        {kind_rock, 3, true, true, "Egads!  Some rocks bite your foot!"},
        {kind_rock, 1, true, true, "Egads!  A rock bites your foot!"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.line);
        TearDown();
        SetUp();
        hero.properties[prop_hallucination].intrinsic = 50;
        if (r.blind) hero.properties[prop_blinded].intrinsic = 50;
        if (r.pile) put(kind_apple, 12, 7)->appearance_seen = false;
        object *top = put(r.top_kind, 12, 7);
        top->quantity = r.top_quantity;
        top->appearance_seen = false;
        movement_lines().clear();
        slip_or_trip();
        ASSERT_EQ(movement_lines().size(), 1u) << all_lines();
        EXPECT_EQ(movement_lines()[0], r.line);
    }
}

TEST_F(HeroTrail, OnIceTheHeroSlipsTwoTimesInThree) {
    set(12, 7, terrain_ice);
    int on_ice = 0;
    for (int i = 0; i < 300; ++i) {
        movement_lines().clear();
        slip_or_trip();
        ASSERT_EQ(movement_lines().size(), 1u);
        const std::string &line = movement_lines()[0];
        if (line == "You slip on the ice." || line == "You slide on the ice.") ++on_ice;
        else EXPECT_TRUE(line == "You stumble." || line == "You flounder." || line == "You slip and nearly fall." ||
                         line.rfind("You trip over your own ", 0) == 0)
                << line;
    }
    EXPECT_GT(on_ice, 170);
    EXPECT_LT(on_ice, 230);
}

TEST_F(HeroTrail, AStormOnTheAirLevelStunsOnlyAHeroInTheClouds) {
    dungeon_landmarks.air = hero.level;
    set(12, 7, terrain_cloud);
    int kabooms = 0;
    for (int i = 0; i < 200 && !kabooms; ++i) {
        multi_turns = 0;
        air_level_storms();
        kabooms += said("Kaboom!!!  Boom!!  Boom!!");
    }
    ASSERT_EQ(kabooms, 1);
    EXPECT_EQ(multi_turns, -3);

    set(12, 7, terrain_room);
    movement_lines().clear();
    multi_turns = 0;
    for (int i = 0; i < 200 && movement_lines().empty(); ++i) air_level_storms();
    EXPECT_TRUE(said("You hear a rumbling noise.")) << all_lines();
    EXPECT_EQ(multi_turns, 0);

    // Elsewhere there are no storms.
    dungeon_landmarks = dungeon_landmark_set{};
    movement_lines().clear();
    for (int i = 0; i < 100; ++i) air_level_storms();
    EXPECT_TRUE(movement_lines().empty());
}

}  // namespace
