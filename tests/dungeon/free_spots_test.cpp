// Whether a creature may stand on a square, and the ring search for the
// nearest such square.

#include <set>
#include <utility>

#include "level_creation_fixture.h"

namespace {

class FreeSpots : public LevelCreation {
protected:
    void floor(int x, int y) { level_cell(x, y).terrain = terrain_room; }
    void floor_box(int x1, int y1, int x2, int y2) {
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y) floor(x, y);
    }
    // A blank record of the kind, as the search makes.
    static monster blank(int kind) {
        monster m = {};
        m.kind = kind_of(kind);
        m.hit_points = m.max_hit_points = 10;
        return m;
    }
};

struct nearest_case {
    const char *what;
    int cx, cy;                              // the centre asked for
    std::vector<std::pair<int, int>> open;   // the floor squares of the level
    std::set<std::pair<int, int>> results;   // the squares the search may give
};

TEST_F(FreeSpots, NearestFreeSpotTable) {
    const nearest_case cases[] = {
        {"the first ring with a square wins", 40, 10, {{41, 11}, {43, 10}}, {{41, 11}}},
        {"the centre itself is not a ring square", 40, 10, {{40, 10}, {42, 10}}, {{42, 10}}},
        {"near the top edge the clipped ring holds the centre", 40, 0, {{40, 0}}, {{40, 0}}},
        {"near the left edge the ring is clipped to column 1", 1, 10, {{1, 10}, {3, 10}}, {{1, 10}}},
        {"a square far away is found ring by ring", 2, 1, {{78, 19}}, {{78, 19}}},
        {"every square of one ring may be chosen", 40, 10, {{39, 9}, {41, 11}, {39, 11}}, {{39, 9}, {41, 11}, {39, 11}}},
    };
    for (const nearest_case &c : cases) {
        clear_level_state();
        for (auto [x, y] : c.open) floor(x, y);
        std::set<std::pair<int, int>> seen;
        for (int i = 0; i < 60; ++i) {
            map_pos out = {0, 0};
            ASSERT_TRUE(nearest_free_spot(&out, c.cx, c.cy, kind_of(mk_jackal))) << c.what;
            seen.insert({out.x, out.y});
        }
        EXPECT_EQ(seen, c.results) << c.what;
    }
}

TEST_F(FreeSpots, NoValidSquareFailsOnceTheRadiusPassesTheMap) {
    map_pos out = {7, 7};
    EXPECT_FALSE(nearest_free_spot(&out, 40, 10, kind_of(mk_jackal)));
    // Only the hero's square is open: refused for a monster.
    floor(41, 10);
    hero.x = 41;
    hero.y = 10;
    EXPECT_FALSE(nearest_free_spot(&out, 40, 10, kind_of(mk_jackal)));
}

TEST_F(FreeSpots, AtMostFifteenSquaresAreCollected) {
    // Ring 2 around (40, 10) is open and has 16 squares; its walk takes the
    // top row, the bottom row, the left column and then the right column
    // from the top, so the 16th square (42, 11) is never collected.
    for (int x = 38; x <= 42; ++x)
        for (int y = 8; y <= 12; ++y)
            if (std::max(std::abs(x - 40), std::abs(y - 10)) == 2) floor(x, y);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 600; ++i) {
        map_pos out;
        ASSERT_TRUE(nearest_free_spot(&out, 40, 10, kind_of(mk_jackal)));
        seen.insert({out.x, out.y});
    }
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_EQ(seen.count({42, 11}), 0u);
}

TEST_F(FreeSpots, TheHerosSquareIsOnlyForTheHeroAndTheSteed) {
    floor(20, 5);
    hero.x = 20;
    hero.y = 5;
    monster pony = blank(mk_pony);
    EXPECT_FALSE(spot_is_valid_for(20, 5, &pony, 0));
    EXPECT_FALSE(spot_is_valid_for(20, 5, nullptr, 0));
    EXPECT_TRUE(spot_is_valid_for(20, 5, &hero_monster, 0));
    hero.steed = &pony;
    EXPECT_TRUE(spot_is_valid_for(20, 5, &pony, 0));
    hero.steed = nullptr;
}

TEST_F(FreeSpots, WaterDoorsBouldersAndRock) {
    floor(10, 5);
    level_cell(11, 5).terrain = terrain_pool;
    level_cell(12, 5).terrain = terrain_door;
    level_cell(12, 5).flags = door_closed;
    level_cell(14, 5).terrain = terrain_vwall;
    monster jackal = blank(mk_jackal), eel = blank(mk_giant_eel), blob = blank(mk_acid_blob);
    EXPECT_TRUE(spot_is_valid_for(10, 5, &jackal, 0));
    EXPECT_FALSE(spot_is_valid_for(11, 5, &jackal, 0));
    EXPECT_TRUE(spot_is_valid_for(11, 5, &eel, 0));
    EXPECT_TRUE(spot_is_valid_for(11, 5, &jackal, 0x80)) << "water ignored";
    EXPECT_FALSE(spot_is_valid_for(12, 5, &jackal, 0)) << "shut door";
    EXPECT_TRUE(spot_is_valid_for(12, 5, &blob, 0)) << "amorphous under the door";
    EXPECT_FALSE(spot_is_valid_for(14, 5, &jackal, 0));
    EXPECT_FALSE(spot_is_valid_for(0, 5, nullptr, 0));
    // A monster on the square refuses it for others, not for itself.
    monster other = blank(mk_jackal);
    put_monster_at(&other, 10, 5);
    EXPECT_FALSE(spot_is_valid_for(10, 5, &jackal, 0));
    EXPECT_TRUE(spot_is_valid_for(10, 5, &other, 0));
    remove_monster_at(10, 5);
}

TEST_F(FreeSpots, AnEelOnDryLandOneTimeInThirteen) {
    floor(10, 5);
    monster eel = blank(mk_giant_eel);
    int accepted = 0, tries = 13000;
    for (int i = 0; i < tries; ++i) accepted += spot_is_valid_for(10, 5, &eel, 0);
    EXPECT_NEAR(accepted, tries / 13, 150);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(spot_is_valid_for(10, 5, &eel, 0x80));
}

}  // namespace
