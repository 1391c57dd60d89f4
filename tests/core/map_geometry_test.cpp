#include "core/map_geometry.h"

#include <gtest/gtest.h>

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

}  // namespace
