// Mazes: the shaping of rough walls, the random maze with its boulder,
// stairs and invocation square, the file names of special levels, the
// fallback when a file cannot be loaded, and the invocation area's rings.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/vision.h"
#include "dungeon/special_levels.h"
#include "tests/dungeon/level_creation_fixture.h"

namespace {

// Rough input: '-' a wall, '.' floor, ' ' stone, '+' a door. Shaped output:
// '|' '-' walls, a b c d the corners (top-left, top-right, bottom-left,
// bottom-right), t u the T-walls with the stem down and up, l r with the
// stem left and right, '*' a cross wall.
void draw(int x0, int y0, const std::vector<std::string> &rows) {
    // The row index becomes the y offset and the position within the string the x offset, so
    // rows[2][1] drawn at 10,5 lands on 11,7. Only the terrain is written; flags keep whatever the
    // cell held.
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i) {
            int8_t t = terrain_stone;
            switch (rows[j][i]) {
            // All rough walls go in as horizontal ones, upright stretches included, so a '|',
            // corner, tee or cross read back later can only come from wallification.
            case '-': t = terrain_hwall; break;
            case '.': t = terrain_room; break;
            case '+': t = terrain_door; break;
            default: break;
            }
            level_cell(x0 + static_cast<int>(i), y0 + static_cast<int>(j)).terrain = t;
        }
}

std::vector<std::string> read_back(int x0, int y0, int width, int height) {
    std::vector<std::string> rows;
    for (int j = 0; j < height; ++j) {
        std::string row;
        for (int i = 0; i < width; ++i) {
            // A terrain outside the table stays '?', a mark no expected drawing uses, so an
            // unforeseen result fails the comparison instead of passing for stone.
            char c = '?';
            switch (level_cell(x0 + i, y0 + j).terrain) {
            case terrain_stone: c = ' '; break;
            case terrain_room: c = '.'; break;
            case terrain_door: c = '+'; break;
            case terrain_vwall: c = '|'; break;
            case terrain_hwall: c = '-'; break;
            case terrain_tlcorner: c = 'a'; break;
            case terrain_trcorner: c = 'b'; break;
            case terrain_blcorner: c = 'c'; break;
            case terrain_brcorner: c = 'd'; break;
            case terrain_tdwall: c = 't'; break;
            case terrain_tuwall: c = 'u'; break;
            case terrain_tlwall: c = 'l'; break;
            case terrain_trwall: c = 'r'; break;
            case terrain_crosswall: c = '*'; break;
            default: break;
            }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

using Mazes = LevelCreation;

TEST_F(Mazes, WallificationShapesCornersTeesAndCrossesAndDropsBuriedWalls) {
    struct shape_case {
        const char *what;
        std::vector<std::string> rough, shaped;
    };
    const shape_case cases[] = {
        {"two rooms side by side: T-walls where the middle wall meets the outer ones",
         {"-----", "-.-.-", "-----"},
         {"a-t-b", "|.|.|", "c-u-d"}},
        {"four rooms: a cross wall in the middle, T-walls on the sides",
         {"-----", "-.-.-", "-----", "-.-.-", "-----"},
         {"a-t-b", "|.|.|", "r-*-l", "|.|.|", "c-u-d"}},
        {"a door in a wall joins it like a wall",
         {"-----", "-...-", "--+--", "-...-", "-----"},
         {"a---b", "|...|", "r-+-l", "|...|", "c---d"}},
        {"a wall with only rock around it becomes rock",
         {"     ", "  -  ", "     "},
         {"     ", "     ", "     "}},
    };
    // The cases share the same spot on the map, so without the clearing a larger earlier drawing
    // would surround a smaller one and change which neighbours its walls join. In the first case
    // the square at 12,5 has wall to the left, right and below but not above, and must turn into
    // 't'.
    for (const shape_case &c : cases) {
        clear_level_state();
        draw(10, 5, c.rough);
        wallification(1, 0, 79, 20);
        EXPECT_EQ(read_back(10, 5, static_cast<int>(c.shaped[0].size()), static_cast<int>(c.shaped.size())), c.shaped)
            << c.what;
    }
}

// Every open square of the maze is reached from every other: the carver
// made one connected maze over the whole grid of cells.
int open_squares_reached_from(int sx, int sy) {
    // A square is marked when it is pushed, not when it is popped; otherwise two neighbours could
    // both push it and it would be counted twice.
    bool seen[map_columns][map_rows] = {};
    std::vector<std::pair<int, int>> todo{{sx, sy}};
    seen[sx][sy] = true;
    int reached = 0;
    while (!todo.empty()) {
        // Taking from the back makes this a depth-first walk, but the count does not depend on the
        // order. The starting square is counted without a terrain test, so the caller must pass an
        // open one.
        auto [x, y] = todo.back();
        todo.pop_back();
        ++reached;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto &s : steps) {
            int nx = x + s[0], ny = y + s[1];
            // The bounds test has to come first, because it guards the index into seen.
            if (!within_map_array(nx, ny) || seen[nx][ny]) continue;
            // Only terrain blocks the walk. Objects are not looked at, so the boulder on the start
            // does not cut anything off.
            if (!can_enter_type(level_cell(nx, ny).terrain)) continue;
            seen[nx][ny] = true;
            todo.push_back({nx, ny});
        }
    }
    return reached;
}

TEST_F(Mazes, RandomMazeIsOneConnectedMazeWithABoulderOnItsStart) {
    for (uint32_t seed : {3u, 17u, 4242u}) {
        // The contents of the previous seed's level are freed before its state is cleared, the
        // order free_lit_floor_level keeps too.
        free_level_contents();
        clear_level_state();
        hero.level = {0, 12};
        // Seeding twice with the same value replays the random numbers: the first run reveals the
        // starting cell, the second builds the maze from it. This holds only while
        // make_random_maze draws its start before anything else random.
        seed_random(seed);
        map_pos start;
        random_maze_cell(&start);
        seed_random(seed);
        make_random_maze();
        EXPECT_TRUE(current_level.level_flags.features & level_is_maze);
        bool boulder = false;
        for (object *o = current_level.objects[start.x][start.y]; o; o = o->nexthere)
            boulder = boulder || o->kind == kind_boulder;
        EXPECT_TRUE(boulder) << "seed " << seed;
        // The count takes in the whole map, so one pocket cut off from the start makes it larger
        // than the number of squares reached.
        int open = 0;
        for (int x = 0; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) open += can_enter_type(level_cell(x, y).terrain);
        EXPECT_EQ(open_squares_reached_from(start.x, start.y), open) << "seed " << seed;
        // Every cell of the grid was carved.
        for (int x = 3; x <= current_level.maze_max_x; x += 2)
            for (int y = 3; y <= current_level.maze_max_y; y += 2)
                EXPECT_TRUE(can_enter_type(level_cell(x, y).terrain)) << x << "," << y;
        EXPECT_NE(up_stairs.x, 0);
        EXPECT_NE(down_stairs.x, 0);
    }
}

TEST_F(Mazes, InvocationLevelHasNoDownStairsAndItsSquareFarFromTheUpStairs) {
    dungeons[0].flags |= dungeon_flag_hellish;
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        free_level_contents();
        clear_level_state();
        hero.level = {0, static_cast<int8_t>(main_levels - 1)};
        // Checked before building, since the expectations below hold only for the invocation
        // level.
        ASSERT_TRUE(is_invocation_level(hero.level));
        seed_random(seed);
        make_random_maze();
        EXPECT_EQ(down_stairs.x, 0) << "seed " << seed;
        int ix = invocation_position.x, iy = invocation_position.y;
        // An x of 0 means the position was not set, and the distances below would then mean
        // nothing.
        ASSERT_NE(ix, 0);
        int dx = std::abs(ix - up_stairs.x), dy = std::abs(iy - up_stairs.y);
        // The distance is the larger of the two offsets: 12 across and 3 down passes, 11 and 11
        // does not.
        EXPECT_GT(dx > dy ? dx : dy, 11);
        // Equal offsets would put the square on a diagonal from the up stairs, which is ruled out
        // at any distance.
        EXPECT_NE(dx, dy);
        // This compares enumerator values, so moving a terrain to the other side of terrain_door
        // changes what the test accepts.
        EXPECT_GT(level_cell(ix, iy).terrain, terrain_door);
    }
}

TEST_F(Mazes, SpecialLevelFileNamesFromNamePrefixLevelAndVariant) {
    static special_level_info special{};
    struct name_case {
        const char *name;
        const char *prefix;
        int levels, level, variants;
        const char *expected;  // a trailing '*' stands for the variant number
    };
    // A given name stands without a level number, even in a dungeon of 25 levels. A prefix gets
    // the number only when the dungeon has more than one level, hence "tower2" but "knox". A
    // variant count above zero adds a dash and a number, and with neither name nor prefix the
    // result is empty.
    const name_case cases[] = {
        {"oracle", "", 25, 5, 0, "oracle"},
        {"bigroom", "", 25, 10, 3, "bigroom-*"},
        {"", "tower", 3, 2, 0, "tower2"},
        {"", "tower", 3, 2, 4, "tower2-*"},
        {"", "knox", 1, 1, 0, "knox"},
        {"", "knox", 1, 1, 2, "knox-*"},
        {"", "", 25, 3, 0, ""},
    };
    for (const name_case &c : cases) {
        std::snprintf(dungeons[0].prefix, sizeof dungeons[0].prefix, "%s", c.prefix);
        dungeons[0].level_count = static_cast<int8_t>(c.levels);
        hero.level = {0, static_cast<int8_t>(c.level)};
        special = special_level_info{};
        special.placed = hero.level;
        special.variant_count = static_cast<uint8_t>(c.variants);
        special_levels = &special;
        char out[64];
        special_level_file_name(c.name, out, sizeof out);
        std::string expected = c.expected, got = out;
        if (!expected.empty() && expected.back() == '*') {
            expected.pop_back();
            // The prefix must match before the number is read, because the offset into got would
            // otherwise run past the end of a shorter name. If no digits follow, atoi gives 0 and
            // the lower bound fails.
            ASSERT_EQ(got.substr(0, expected.size()), expected) << c.expected;
            int variant = std::atoi(got.c_str() + expected.size());
            EXPECT_GE(variant, 1);
            EXPECT_LE(variant, c.variants);
        } else {
            EXPECT_EQ(got, expected);
        }
    }
    special_levels = nullptr;
}

TEST_F(Mazes, DebugModeSplevtypeChoosesTheVariant) {
    static special_level_info special{};
    hero.level = {0, 10};
    special = special_level_info{};
    special.placed = hero.level;
    special.variant_count = 4;
    special_levels = &special;
    gflags.debug_mode = true;
    struct choice_case {
        const char *setting;
        const char *expected;  // "" when the random variant stays
    };
    // With four variants, an entry for another level is passed over, as "oracle-2" is, and the
    // first entry for the level asked for wins, so "bigroom-2,bigroom-3" gives 2.
    const choice_case cases[] = {
        {"bigroom-3", "bigroom-3"},
        {"oracle-2,bigroom-4", "bigroom-4"},
        {"bigroom-9", ""},          // out of range: the drawn variant stays
        {"bigroom-2,bigroom-3", "bigroom-2"},
    };
    for (const choice_case &c : cases) {
        setenv("SPLEVTYPE", c.setting, 1);
        char out[64];
        special_level_file_name("bigroom", out, sizeof out);
        // When the setting is refused the variant is random, so only the eight characters of
        // "bigroom-" are compared.
        if (c.expected[0]) EXPECT_STREQ(out, c.expected) << c.setting;
        else EXPECT_EQ(std::strncmp(out, "bigroom-", 8), 0) << c.setting;
    }
    // The environment variable, the debug flag and the list head are global and would carry over
    // into later tests.
    unsetenv("SPLEVTYPE");
    gflags.debug_mode = false;
    special_levels = nullptr;
}

TEST_F(Mazes, MissingFileIsReportedAndAMazeFollows) {
    hero.level = {0, 12};
    clear_level_state();
    build_maze_level("nosuchlevel");
    bool reported = false;
    for (const std::string &line : level_messages())
        reported = reported || line.find("Couldn't load \"nosuchlevel.lev\" - making a maze.") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_TRUE(current_level.level_flags.features & level_is_maze);
    // A staircase shows that the fallback went on to furnish the maze, not merely to set its flag.
    EXPECT_NE(up_stairs.x, 0);
}

TEST_F(Mazes, InvocationAreaRingsOfFireAndMoat) {
    dungeons[0].flags |= dungeon_flag_hellish;
    hero.level = {0, static_cast<int8_t>(main_levels - 1)};
    // Corridor is a terrain that none of the rings nor the centre ends up with, so a square left
    // untouched can be told from one that was changed.
    clear_level_state();
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) level_cell(x, y).terrain = terrain_corridor;
    const int ix = 40, iy = 10;
    invocation_position = {ix, iy};
    hero.x = ix;
    hero.y = iy;
    make_invocation_area();
    auto ring_of = [](int dx, int dy) {
        // Rings grow a column each side every time, and a row each side
        // except at ring 3.
        static const int ring_of_row[] = {0, 1, 2, 4, 5, 6};
        // The table skips 3, so three rows away is already ring 4: the square at 0,3 is moat,
        // while 3,0 is ring 3 and plain floor. It has six entries, so dy may not go beyond 5
        // either way.
        int col_ring = std::abs(dx), row_ring = ring_of_row[std::abs(dy)];
        return col_ring > row_ring ? col_ring : row_ring;
    };
    for (int dx = -6; dx <= 6; ++dx)
        for (int dy = -5; dy <= 5; ++dy) {
            int x = ix + dx, y = iy + dy, ring = ring_of(dx, dy);
            const map_cell &c = level_cell(x, y);
            level_trap *t = trap_at_spot(x, y);
            if (ring == 1) {
                EXPECT_EQ(c.terrain, terrain_room) << dx << "," << dy;
                ASSERT_TRUE(t) << dx << "," << dy;
                EXPECT_EQ(t->kind, trap_fire);
            } else if (ring == 4 || ring == 5) {
                EXPECT_EQ(c.terrain, terrain_moat) << dx << "," << dy;
            } else if (dx || dy) {
                EXPECT_EQ(c.terrain, terrain_room) << dx << "," << dy;
                EXPECT_FALSE(t);
            }
            // Light reaches through ring 5, centre included; ring 6 is floor as well but stays
            // dark.
            EXPECT_EQ(static_cast<bool>(c.flags & cell_lit), ring < 6) << dx << "," << dy;
        }
    // Outside the box nothing changed.
    EXPECT_EQ(level_cell(ix + 7, iy).terrain, terrain_corridor);
    EXPECT_EQ(level_cell(ix, iy + 6).terrain, terrain_corridor);
    // The centre is left out of the ring checks because it becomes the staircase down, which the
    // level lacks until now.
    EXPECT_EQ(level_cell(ix, iy).terrain, terrain_stairs);
    EXPECT_EQ(down_stairs.x, ix);
}

}  // namespace
