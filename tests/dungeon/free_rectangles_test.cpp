// The free-rectangle table: the reset, splitting around a room's reserved
// box, the pieces too small to keep, and the full table.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/messages.h"
#include "dungeon/dungeon.h"
#include "dungeon/level_creation.h"
#include "frontend/window_port.h"

namespace {

// Checks the table of free map rectangles, held in the shared array free_rects with its length in
// free_rect_count. Nothing resets it between tests, so each one first resets it or writes the
// entries and the count itself. After splitting, inserting or removing, a test compares the
// entries by their four inclusive edges, usually through a copied snapshot that is also printed
// when a check fails.
bool same(const free_rect &a, const free_rect &b) {
    return a.lx == b.lx && a.ly == b.ly && a.hx == b.hx && a.hy == b.hy;
}

// Copies only the entries below the count; slots beyond it may hold stale rectangles.
std::vector<free_rect> table() { return std::vector<free_rect>(free_rects, free_rects + free_rect_count); }

std::string describe(const std::vector<free_rect> &t) {
    std::string s;
    for (const free_rect &r : t)
        s += "(" + std::to_string(r.lx) + "," + std::to_string(r.ly) + "," + std::to_string(r.hx) + "," +
             std::to_string(r.hy) + ")";
    return s;
}

TEST(FreeRectangles, AResetLeavesTheWholeMap) {
    // A wrong count is planted first, to show that the reset doesn't depend on what was there.
    free_rect_count = 7;
    reset_free_rects();
    ASSERT_EQ(free_rect_count, 1);
    EXPECT_TRUE(same(free_rects[0], {0, 0, 79, 20}));
    free_rect_count = 0;
    clear_level_state();
    EXPECT_EQ(free_rect_count, 1);
}

// The expected pieces may stand in any order in the table.
struct split_case {
    const char *what;
    free_rect box;
    std::vector<free_rect> pieces;
};

// Pieces stop two squares from the box: for columns 30 to 45 the left one ends at 28 and the right
// one begins at 47. They run the full length of the map and so overlap at the corners. With the
// box on row 10 the upper piece has rows 0 to 8 and is kept; with rows 8 to 12 it would have only
// 0 to 6 and is dropped.
TEST(FreeRectangles, SplittingTheWholeMapKeepsOnlyPiecesThatCanHoldARoom) {
    const split_case cases[] = {
        {"a thin box in the middle leaves all four sides",
         {30, 10, 45, 10},
         {{0, 0, 79, 8}, {0, 0, 28, 20}, {0, 12, 79, 20}, {47, 0, 79, 20}}},
        {"rows above and below too low to keep", {30, 8, 45, 12}, {{0, 0, 28, 20}, {47, 0, 79, 20}}},
        {"a box on the left edge leaves no left piece",
         {0, 10, 15, 10},
         {{0, 0, 79, 8}, {0, 12, 79, 20}, {17, 0, 79, 20}}},
        {"a box over the whole map leaves nothing", {0, 0, 79, 20}, {}},
    };
    for (const split_case &c : cases) {
        reset_free_rects();
        split_free_rect(free_rects[0], c.box);
        auto t = table();
        // Equal size together with the search below means the table holds the expected pieces and
        // no others.
        EXPECT_EQ(t.size(), c.pieces.size()) << c.what << ": " << describe(t);
        for (const free_rect &p : c.pieces)
            EXPECT_TRUE(std::any_of(t.begin(), t.end(), [&](const free_rect &e) { return same(e, p); }))
                << c.what << ": " << describe(t);
    }
}

TEST(FreeRectangles, EveryRectangleTheBoxOverlapsIsSplit) {
    free_rects[0] = {0, 0, 50, 20};
    free_rects[1] = {30, 0, 79, 20};
    free_rect_count = 2;
    free_rect box = {35, 10, 45, 10};
    // Only the first rectangle is named, but the box also lies within the second, which must be
    // cut by the same call.
    split_free_rect(free_rects[0], box);
    free_rect overlap;
    for (const free_rect &r : table()) EXPECT_FALSE(intersect_rects(r, box, &overlap)) << describe(table());
    // An empty table would pass the loop above without checking anything.
    EXPECT_GT(free_rect_count, 0);
}

TEST(FreeRectangles, LookupsAndRemoval) {
    reset_free_rects();
    insert_free_rect({10, 2, 30, 8});  // inside the map's rectangle: not added
    EXPECT_EQ(free_rect_count, 1);
    // Written straight into the array, since inserting refuses a rectangle that lies inside
    // another.
    free_rects[1] = {10, 2, 30, 8};
    free_rect_count = 2;
    EXPECT_EQ(free_rect_index({10, 2, 30, 8}), 1);
    // The lookup wants all four edges equal; one row of difference is a miss.
    EXPECT_EQ(free_rect_index({10, 2, 30, 9}), -1);
    // Both entries contain this box, and the earlier one is returned.
    EXPECT_EQ(free_rect_containing({12, 3, 20, 7}), &free_rects[0]);
    remove_free_rect({0, 0, 79, 20});
    ASSERT_EQ(free_rect_count, 1);
    // Removal leaves no gap: the second entry now stands in slot 0.
    EXPECT_TRUE(same(free_rects[0], {10, 2, 30, 8}));
    EXPECT_EQ(free_rect_containing({0, 0, 5, 5}), nullptr);
    free_rect_count = 0;
    EXPECT_EQ(random_free_rect(), nullptr);
    free_rect r;
    // Edges are inclusive, so columns 5 and 6 are neighbours and share no square.
    EXPECT_FALSE(intersect_rects({0, 0, 5, 5}, {6, 0, 9, 5}, &r));
    ASSERT_TRUE(intersect_rects({0, 0, 5, 5}, {3, 2, 9, 9}, &r));
    // The overlap takes the larger of the low edges and the smaller of the high ones: 3 and 2,
    // then 5 and 5.
    EXPECT_TRUE(same(r, {3, 2, 5, 5}));
}

// The write_text hook captures nothing, so it reaches the collected lines through this function.
std::vector<std::string> &lines() {
    static std::vector<std::string> shown;
    return shown;
}

TEST(FreeRectangles, TheFiftyFirstPieceIsDroppedWithADebugMessage) {
    lines().clear();
    active_port = window_port{};
    active_port.write_text = [](int, int, const char *text) { lines().push_back(text); };
    iflags.windows_ready = true;
    gflags.debug_mode = true;
    free_rect_count = 0;
    // Fifty one-square rectangles, none inside another.
    for (int i = 0; i < MAXRECT; ++i) insert_free_rect({static_cast<int8_t>(i), 0, static_cast<int8_t>(i), 0});
    ASSERT_EQ(free_rect_count, MAXRECT);
    // Lies apart from the row 0 squares, so only the full table can be the reason for refusing it.
    insert_free_rect({60, 5, 70, 9});
    EXPECT_EQ(free_rect_count, MAXRECT);
    EXPECT_EQ(free_rect_index({60, 5, 70, 9}), -1);
    EXPECT_TRUE(std::any_of(lines().begin(), lines().end(),
                            [](const std::string &s) { return s.find("MAXRECT may be too small.") != std::string::npos; }));
    gflags.debug_mode = false;
    lines().clear();
    // The same refusal with debug mode off must stay silent.
    insert_free_rect({60, 5, 70, 9});
    EXPECT_TRUE(lines().empty());
    // There is no fixture to clean up, so the shared port, flag and table are put back here.
    iflags.windows_ready = false;
    active_port = window_port{};
    reset_free_rects();
}

}  // namespace
