/*
 * Checks the map's bounds tests, its two distance measures, the straight-line test and the sign
 * function against hand-worked values. There is no fixture and no shared state, so the tests can
 * run in any order. The bounds rows describe an array of columns 0 to 79 and rows 0 to 20, with
 * column 0 outside the playable part.
 */
#include "core/map_geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MapGeometry, TheTwoBoundsTestsDifferOnlyInColumnZero) {
    struct edge_case { int x, y; bool in_array, playable; };
    const edge_case cases[] = {
        // x    y    array  playable
        {0,    0,   true,  false},
        {0,    20,  true,  false},
        {1,    0,   true,  true},
        {79,   20,  true,  true},
        {80,   10,  false, false},
        {40,   21,  false, false},
        {40,   -1,  false, false},
        {-1,   5,   false, false},
    };
    for (const edge_case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(within_map_array(c.x, c.y), c.in_array);
        EXPECT_EQ(on_playable_map(c.x, c.y), c.playable);
    }
}

TEST(MapGeometry, DistancesAndLines) {
    // For the last row the steps are 7 across and 3 down: the larger is 7, the squares add up to
    // 49 + 9 = 58, and unequal steps make no line.
    const struct {
        int x1, y1, x2, y2, chebyshev, squared;
        bool in_line;
    } cases[] = {
        {5, 5, 5, 5, 0, 0, true},
        {1, 1, 4, 1, 3, 9, true},     // same row
        {2, 0, 2, 20, 20, 400, true},  // same column
        {3, 3, 6, 6, 3, 18, true},     // falling diagonal
        {3, 6, 6, 3, 3, 18, true},     // rising diagonal
        {0, 0, 2, 1, 2, 5, false},     // a knight's move
        {10, 4, 3, 7, 7, 58, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(chebyshev_distance(c.x1, c.y1, c.x2, c.y2), c.chebyshev);
        EXPECT_EQ(chebyshev_distance(c.x2, c.y2, c.x1, c.y1), c.chebyshev);
        EXPECT_EQ(squared_distance(c.x1, c.y1, c.x2, c.y2), c.squared);
        EXPECT_EQ(in_line_with(c.x1, c.y1, c.x2, c.y2), c.in_line) << c.x1 << ',' << c.y1 << " " << c.x2 << ',' << c.y2;
    }
}

TEST(MapGeometry, SignsOfSteps) {
    EXPECT_EQ(sign_of(-9), -1);
    EXPECT_EQ(sign_of(0), 0);
    EXPECT_EQ(sign_of(INT_MAX), 1);
    // INT_MIN has no positive counterpart in an int, so a sign worked out by negating would
    // overflow here.
    EXPECT_EQ(sign_of(INT_MIN), -1);
}

}  // namespace
