// The line-of-sight engine on small map pictures: what the hero sees in lit
// and dark rooms, through doors and past boulders, blind, engulfed, under
// water and in a pit; the area scans at the map's edges; the clear map's
// runs after incremental changes; the straight-line test; the fatal ranges.
//
// A picture is drawn with its first character in column 1 of row 0:
//   ' ' stone   '|' '-' walls   '.' room floor   '#' corridor
//   '+' closed door   '\'' open door   'D' empty doorway   '0' boulder
//   '~' pool   '@' the hero, on room floor unless the test says otherwise
// With lit set every square but stone and corridor is lit.
// The sight bits come back as a picture of the same size:
//   '@' the hero   '*' in sight   'c' could be seen, not in sight   '.' neither

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/flags.h"
#include "core/hero.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "tests/support/fresh_game.h"

namespace {

// Redraw requests counted per square, row index first. The engine's hook is a plain function
// without a context argument, so callback and fixture share this global. A test that counts has to
// start from zeroed counters, which build leaves behind.
int redraws[map_rows][map_columns];

// Takes the place of update_square while a test runs. ASSERT_TRUE returns from the function when
// it fails, which it can do because the function returns void, so a square off the map fails the
// test and is not used as an index.
void count_redraw(int x, int y) {
    ASSERT_TRUE(within_map_array(x, y)) << x << "," << y;
    ++redraws[y][x];
}

// Sets up a human hero with a night vision of one square on an empty level. A test calls build to
// draw a picture and compute vision, then changes the hero or the level and calls recompute_vision
// itself. The engine works on globals, so what a test changes there outlives the fixture object
// unless SetUp or TearDown puts it back.
class Vision : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_for_test();
        hero.own_kind = hero.polyform_kind = mk_human;
        hero.night_vision_range = 1;
        // A negative range leaves x-ray vision off; the x-ray test sets its own range after
        // building.
        hero.xray_range = -1;
        // The zeroed level holds no object or monster pointers. It is wiped before the deque is
        // emptied, so that no pile points at a destroyed boulder.
        std::memset(&current_level, 0, sizeof current_level);
        making_level = false;
        boulders.clear();
        setup_vision();
        vision_redraw_square = count_redraw;
        clear_redraws();
    }
    // The fixture is destroyed after this, and the boulders with it, so the piles pointing into
    // the deque have to be wiped here. The normal redraw hook goes back as well, or later tests
    // would go on calling the counter.
    void TearDown() override {
        std::memset(&current_level, 0, sizeof current_level);
        vision_redraw_square = update_square;
        iflags.vision_ready = false;
        setup_vision();
    }

    static void clear_redraws() { std::memset(redraws, 0, sizeof redraws); }

    // Builds the level from the picture, resets the clear map and computes
    // vision once.
    void build(const char *picture, bool lit, int hero_terrain = terrain_room) {
        // A test may build several pictures, so the old one goes first: the level, then the deque
        // its piles point into, then the size, which the loop below can only raise.
        std::memset(&current_level, 0, sizeof current_level);
        boulders.clear();
        width = height = 0;
        // Pictures start at column 1 because column 0 blocks sight whatever is done to it.
        int x = 1, y = 0;
        for (const char *p = picture; *p; ++p) {
            if (*p == '\n') {
                ++y;
                x = 1;
                continue;
            }
            // The hero moves only when an '@' is met. A picture without one leaves him where he
            // was.
            place(x, y, *p, lit, hero_terrain);
            // Columns count from 1, so the largest column is also the length of the longest row.
            // Rows may differ in length: "#####" above "  @" gives width 5 and height 2, and the
            // squares past the short row keep their zeroed cells.
            if (x > width) width = x;
            if (y + 1 > height) height = y + 1;
            ++x;
        }
        // The clear map is derived from the terrain and boulders just placed, and the
        // recomputation works from the clear map, so neither call can move up. Clearing the
        // counters last leaves a test with the redraws of its own recomputations.
        reset_sight_map();
        recompute_vision(0);
        clear_redraws();
    }

    // Turns one character into a cell. The door cases assign the whole flag byte and the light bit
    // is ORed in at the end; the other way round the door state would wipe the light. A character
    // without a case becomes stone, as the space does.
    void place(int x, int y, char c, bool lit, int hero_terrain) {
        map_cell &cell = level_cell(x, y);
        switch (c) {
        case '|': cell.terrain = terrain_vwall; break;
        case '-': cell.terrain = terrain_hwall; break;
        case '.': cell.terrain = terrain_room; break;
        case '#': cell.terrain = terrain_corridor; break;
        case '+': cell.terrain = terrain_door; cell.flags = door_closed; break;
        case '\'': cell.terrain = terrain_door; cell.flags = door_open; break;
        case 'D': cell.terrain = terrain_door; cell.flags = door_none; break;
        case '~': cell.terrain = terrain_pool; break;
        // A boulder is an object lying on floor, not a kind of terrain, so the square gets a room
        // cell and a pile with the rock at its head. The pile array is indexed column first, the
        // sight rows row first.
        case '0': {
            cell.terrain = terrain_room;
            boulders.push_back(object{});
            object &rock = boulders.back();
            rock.kind = kind_boulder;
            rock.x = static_cast<int8_t>(x);
            rock.y = static_cast<int8_t>(y);
            current_level.objects[x][y] = &rock;
            break;
        }
        case '@':
            cell.terrain = static_cast<int8_t>(hero_terrain);
            hero.x = static_cast<int8_t>(x);
            hero.y = static_cast<int8_t>(y);
            break;
        default: cell.terrain = terrain_stone; break;
        }
        // The check looks at the terrain, so hero_terrain also decides the light on the hero's
        // square: in a lit picture he stands in the dark on a corridor, but in the light on a door
        // or a pool.
        if (lit && cell.terrain != terrain_stone && cell.terrain != terrain_corridor) cell.flags |= cell_lit;
    }

    // The sight bits of the picture's area.
    std::string sight_picture() const {
        // The hero's mark wins over both bits and '*' wins over 'c'. The picture therefore shows
        // neither the hero's own bits nor whether a square in sight also has the could-see bit;
        // squares_with can tell both.
        std::string out;
        for (int y = 0; y < height; ++y) {
            if (y) out += '\n';
            for (int x = 1; x <= width; ++x) {
                if (x == hero.x && y == hero.y)
                    out += '@';
                else if (is_in_sight(x, y))
                    out += '*';
                else if (is_could_see(x, y))
                    out += 'c';
                else
                    out += '.';
            }
        }
        return out;
    }

    // Every square of the whole map with the bit set.
    static std::set<std::pair<int, int>> squares_with(uint8_t bit) {
        // The argument is a mask: with two bits given, a square having either one is included. The
        // pairs are (x, y) although the rows are indexed y first.
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < map_rows; ++y)
            for (int x = 0; x < map_columns; ++x)
                if (current_sight.rows[y][x] & bit) out.insert({x, y});
        return out;
    }

    // Size of the picture last built, which bounds what sight_picture prints.
    int width = 0, height = 0;
    std::deque<object> boulders;  // stays in place as it grows: the piles point into it
};

// The lines of a picture joined into one text.
std::string lines(std::initializer_list<const char *> rows) {
    // The line break goes in once there is text before it, so the result has no break at the end
    // and compares equal to what sight_picture returns. An empty first row would lose its line
    // break.
    std::string out;
    for (const char *row : rows) {
        if (!out.empty()) out += '\n';
        out += row;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Rooms, doors, boulders and gaps

const char *const small_room =
    "         \n"
    " ------- \n"
    " |.....| \n"
    " |..@..| \n"
    " |.....| \n"
    " ------- \n"
    "         ";

// The hero is at (5,3), and the room with its walls covers columns 2 to 8 and rows 1 to 5. The
// stone around it must not even get the could-see bit, which would show as 'c'.
TEST_F(Vision, LitRoomIsSeenWholeAndNothingBeyondItsWalls) {
    build(small_room, true);
    EXPECT_EQ(sight_picture(), lines({
                                   ".........",
                                   ".*******.",
                                   ".*******.",
                                   ".***@***.",
                                   ".*******.",
                                   ".*******.",
                                   ".........",
                               }));
    // Every square in sight has been seen from the hero's side.
    EXPECT_EQ(level_cell(2, 1).seen_from, 0x10);  // hero to the south-east
    // The bit names the side of the square on which the hero stands, not the direction he looks
    // in. (5,1) is straight above him at (5,3), so he is south of it. The values run clockwise:
    // 0x01 north-west, 0x08 east, 0x10 south-east, 0x20 south.
    EXPECT_EQ(level_cell(5, 1).seen_from, 0x20);  // south
    EXPECT_EQ(level_cell(8, 5).seen_from, 0x01);  // north-west
    EXPECT_EQ(level_cell(2, 3).seen_from, 0x08);  // east
    EXPECT_EQ(level_cell(5, 3).seen_from, 0xFF);  // the hero's own square
}

// Light separates the two bits. The lines to floor and walls are clear, so these squares keep
// could-see, but without light only those within the night vision of 1 are in sight.
TEST_F(Vision, DarkRoomShowsOnlyTheHerosNeighbours) {
    build(small_room, false);
    EXPECT_EQ(sight_picture(), lines({
                                   ".........",
                                   ".ccccccc.",
                                   ".cc***cc.",
                                   ".cc*@*cc.",
                                   ".cc***cc.",
                                   ".ccccccc.",
                                   ".........",
                               }));
    // A corner remembered lit is now seen dark: it forgets being lit and is
    // redrawn. Nothing else changed, so only it and the hero's square are.
    level_cell(2, 1).flags |= cell_waslit;
    // The counters were zeroed by build, so they hold this one pass. The eight neighbours were in
    // sight before and still are, with nothing new to show, so they are not redrawn. (2,1) is not
    // in sight at all, yet its changed memory is enough for a redraw.
    recompute_vision(0);
    EXPECT_FALSE(level_cell(2, 1).flags & cell_waslit);
    for (int y = 0; y < map_rows; ++y)
        for (int x = 0; x < map_columns; ++x) {
            const int expected = (x == 2 && y == 1) || (x == hero.x && y == hero.y) ? 1 : 0;
            EXPECT_EQ(redraws[y][x], expected) << x << "," << y;
        }
}

TEST_F(Vision, WallOfALitRoomSeenFromADarkCorridorNeedsLitFloorBeforeIt) {
    // The hero at (4,6) looks up column 4 through the lit doorway at (4,3). The corridor square
    // (4,5) is next to him and in sight; (4,4) has a clear line too, but it is dark and beyond his
    // night vision, so it stays could-see.
    build("-------\n"
          "|.....|\n"
          "|.....|\n"
          "---D---\n"
          "   #\n"
          "   #\n"
          "   @",
          true, terrain_corridor);
    // The far wall has lit floor on the hero's side; the walls beside the
    // doorway have the dark corridor there and stay could-see only.
    EXPECT_EQ(sight_picture(), lines({
                                   "..***..",
                                   "...*...",
                                   "...*...",
                                   "..c*c..",
                                   "..ccc..",
                                   "..***..",
                                   "..*@*..",
                               }));
}

TEST_F(Vision, StandingInADoorwaySeesIntoTheRoomAndTheCorridor) {
    // Row 4 is corridor and stays dark in a lit picture. Its squares in columns 3 to 5 touch the
    // hero at (4,3) and are in sight by night vision, while columns 2 and 6 are could-see only.
    // The lit room needs no such nearness and is seen up to its far wall.
    build("-------\n"
          "|.....|\n"
          "|.....|\n"
          "---@---\n"
          "#######",
          true, terrain_door);
    EXPECT_EQ(sight_picture(), lines({
                                   "*******",
                                   "*******",
                                   ".*****.",
                                   "..*@*..",
                                   ".c***c.",
                                   }));
}

TEST_F(Vision, ShutDoorsBlockAndOpenOnesDoNot) {
    struct door_case {
        uint8_t state;
        bool room_seen;
    };
    // A door blocks by its closed or locked state. The trapped bit is combined with closed in the
    // last case to show that an extra bit does not hide that state.
    const door_case cases[] = {
        {door_none, true},    {door_broken, true},  {door_open, true},
        {door_closed, false}, {door_locked, false}, {door_closed | door_trapped, false},
    };
    for (const door_case &c : cases) {
        build("-------\n"
              "|.....|\n"
              "|.....|\n"
              "---D---\n"
              "   @",
              true, terrain_corridor);
        // This replaces the whole flag byte, so the light bit has to be given again. The clear map
        // still describes the empty doorway drawn by build; without the rebuild a closed door
        // would let sight through.
        level_cell(4, 3).flags = static_cast<uint8_t>(c.state | cell_lit);
        reset_sight_map();
        recompute_vision(0);
        // A blocking square hides what lies behind it, not itself, so the door next to the hero at
        // (4,4) is seen in each state. (4,2) is the first floor square behind it and (4,0) the far
        // wall on the same line.
        EXPECT_TRUE(is_in_sight(4, 3)) << int(c.state);  // the door itself
        EXPECT_EQ(is_in_sight(4, 2), c.room_seen) << int(c.state);
        EXPECT_EQ(is_in_sight(4, 0), c.room_seen) << int(c.state);
    }
}

TEST_F(Vision, BoulderBlocksSightButIsItselfSeen) {
    // With the hero at (6,2) and the boulder at (6,1), column 6 is the one square of row 0 between
    // the could-see stretches that is hidden. The boulder is in sight in the dark because it is
    // next to him.
    build("###########\n"
          "#####0#####\n"
          "     @",
          false, terrain_corridor);
    EXPECT_EQ(sight_picture(), lines({
                                   ".cccc.cccc.",
                                   "...c***c...",
                                   "....*@*....",
                               }));
}

TEST_F(Vision, MimicsBlockOnlyWhileThePerceivedDisguiseIsAShutDoorOrABoulder) {
    // The mimic will stand at (3,0), on a corridor square that does not block by itself, so a
    // blocked result can come only from the mimic.
    build("#####\n"
          "  @", false, terrain_corridor);
    struct mimic_case {
        uint8_t disguise_type;
        int32_t disguise;
        bool invisible, buried, hero_sees_invisible;
        bool blocks;
    };
    const mimic_case cases[] = {
        {disguise_map_feature, 15, false, false, false, true},  // closed door, vertical
        {disguise_map_feature, 16, false, false, false, true},  // closed door, horizontal
        {disguise_map_feature, 14, false, false, false, false}, // open door
        {disguise_object, kind_boulder, false, false, false, true},
        {disguise_object, kind_boulder - 1, false, false, false, false},
        {disguise_none, 0, false, false, false, false},
        {disguise_map_feature, 15, true, false, false, false},  // unseen: it does not block
        {disguise_map_feature, 15, true, false, true, true},
        {disguise_map_feature, 15, false, true, false, false},  // buried
    };
    for (const mimic_case &c : cases) {
        // The level gets a pointer to this local, so the square has to be emptied again before the
        // loop body ends. EXPECT_EQ does not return on failure, so that line is reached in any
        // case.
        monster mimic{};
        mimic.x = 3;
        mimic.y = 0;
        mimic.disguise_type = c.disguise_type;
        mimic.disguise = c.disguise;
        mimic.invisible = c.invisible;
        mimic.buried = c.buried;
        // Set in both directions for each case, since the property belongs to the global hero and
        // would otherwise carry over to the next row.
        set_property_timeout(prop_see_invisible, c.hero_sees_invisible ? 10 : 0);
        current_level.monsters[3][0] = &mimic;
        // The function is asked directly and finds the mimic through the level, so the clear map
        // need not be rebuilt between cases.
        EXPECT_EQ(blocks_sight(3, 0, &level_cell(3, 0)), c.blocks)
            << int(c.disguise_type) << " " << c.disguise << " " << c.invisible << c.buried << c.hero_sees_invisible;
        current_level.monsters[3][0] = nullptr;
    }
}

TEST_F(Vision, AOneSquareGapShowsTheBlockerBesideTheSquareStraightAhead) {
    // Looking up a one-square-wide file of floor whose right (then left)
    // neighbour blocks every other row: the topmost blocker is seen only
    // because it stands beside the square straight above the hero.
    struct gap_case {
        const char *picture;
        std::string seen;
    };
    // In the first picture the hero is at (2,5). The blocker at (3,3) hides (3,2), yet the next
    // blocker (3,1) is in sight beside (2,1). The second picture is the mirror case with the hero
    // at (5,5): (4,2) is hidden and (4,1) is in sight.
    const gap_case cases[] = {
        {"----\n"
         "|.|.\n"
         "|...\n"
         "|.|.\n"
         "|...\n"
         "|@..\n"
         "----",
         lines({"***.", "***.", "**..", "****", "****", "*@**", "****"})},
        {".----\n"
         ".|.|.\n"
         ".|...\n"
         ".|.|.\n"
         ".|...\n"
         ".|..@\n"
         ".----",
         lines({"...**", "...**", ".*..*", ".****", ".****", ".***@", ".****"})},
    };
    for (const gap_case &c : cases) {
        build(c.picture, true);
        EXPECT_EQ(sight_picture(), c.seen);
    }
}

// ---------------------------------------------------------------------------
// Blindness, engulfing, water, pits, x-ray

TEST_F(Vision, BlindHeroSeesNothingAndEveryFormerlySeenSquareIsRedrawnOnce) {
    build(small_room, true);
    // Has to be taken before the hero goes blind, as it is the list of squares that must be
    // redrawn once they drop out of sight.
    const auto seen_before = squares_with(sight_in_sight);
    set_property_timeout(prop_blinded, 20);
    recompute_vision(0);
    EXPECT_EQ(sight_picture(), lines({
                                   ".........",
                                   ".ccccccc.",
                                   ".ccccccc.",
                                   ".ccc@ccc.",
                                   ".ccccccc.",
                                   ".ccccccc.",
                                   ".........",
                               }));
    // Checks the whole map, not just the picture's area. The could-see bits survive blindness,
    // since they depend on clear lines and not on eyes.
    EXPECT_TRUE(squares_with(sight_in_sight).empty());
    for (int y = 0; y < map_rows; ++y)
        for (int x = 0; x < map_columns; ++x) {
            // A square that was in sight is redrawn once for leaving it. The hero's square was in
            // sight too, so it comes to 1 + 1 = 2.
            int expected = seen_before.count({x, y}) ? 1 : 0;
            if (x == hero.x && y == hero.y) ++expected;  // the hero is always redrawn last
            EXPECT_EQ(redraws[y][x], expected) << x << "," << y;
        }
}

// Runs in three steps: full sight, no sight in a form without eyes, then blindness added on top of
// that form together with the eyewear bit. The last step must bring back the very first picture
// although both causes still hold.
TEST_F(Vision, EyewearThatGrantsSightOutweighsBlindnessAndAnEyelessForm) {
    build(small_room, true);
    const std::string sighted = sight_picture();
    hero.polyform_kind = mk_acid_blob;  // no eyes
    recompute_vision(0);
    EXPECT_TRUE(squares_with(sight_in_sight).empty());
    set_property_timeout(prop_blinded, 20);
    hero.properties[prop_blinded].blocked = worn_bit_eyewear;
    recompute_vision(0);
    EXPECT_EQ(sight_picture(), sighted);
}

TEST_F(Vision, ControlValuesAndEngulfing) {
    struct blank_case {
        const char *what;
        int control;
        bool engulfed;
        bool blank;
    };
    const blank_case cases[] = {
        {"normal", 0, false, false},
        {"level change", 1, false, false},
        {"blank", 2, false, true},
        {"engulfed", 0, true, true},
    };
    build(small_room, true);
    const std::string sighted = sight_picture();
    for (const blank_case &c : cases) {
        // The case before may have left the map blank, so full sight is computed again to get a
        // baseline. This relies on the engulfed case being the last row: state_bits is set further
        // down, and a row after it would take its baseline while still engulfed.
        reset_sight_map();
        recompute_vision(0);
        const auto seen_before = squares_with(sight_in_sight);
        clear_redraws();
        hero.state_bits = c.engulfed ? state_engulfed : 0;
        recompute_vision(c.control);
        if (!c.blank) {
            EXPECT_EQ(sight_picture(), sighted) << c.what;
            continue;
        }
        // Both bits must be gone here, unlike with blindness, which leaves could-see in place.
        EXPECT_TRUE(squares_with(sight_could_see | sight_in_sight).empty()) << c.what;
        for (const auto &[x, y] : seen_before) {
            // The hero's square counts 2: one redraw for dropping out of sight and one for the
            // hero, who is redrawn at the end of each pass.
            const int expected = x == hero.x && y == hero.y ? 2 : 1;
            EXPECT_EQ(redraws[y][x], expected) << c.what << " " << x << "," << y;
        }
    }
}

TEST_F(Vision, RecomputationWaitsWhileALevelIsMadeOrVisionIsNotReady) {
    build(small_room, true);
    const auto seen_before = squares_with(sight_in_sight);
    // Being engulfed would blank the map if vision were computed, so an unchanged set of seen
    // squares proves that the computation was skipped.
    hero.state_bits = state_engulfed;
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 has a level in the making with vision ready; pass 1 has no level in the making
        // and vision not ready. Each condition is thus tested by itself.
        making_level = pass == 0;
        iflags.vision_ready = pass == 0;
        vision_recalc_pending = 1;
        recompute_vision(0);
        // The request is cleared even though nothing was computed.
        EXPECT_EQ(vision_recalc_pending, 0);
        EXPECT_EQ(squares_with(sight_in_sight), seen_before) << pass;
    }
    making_level = false;
}

TEST_F(Vision, UnderWaterOnlyTheAdjacentWaterIsSeen) {
    build("~~~~~~\n"
          "~~~~..\n"
          "~~@.~~\n"
          "~~~~~~\n"
          "......",
          true, terrain_pool);
    // The state is set after build, so this pass also has to take away what the normal view had
    // shown. Floor at (4,2) touches the hero at (3,2) but is not water and vanishes; water at
    // (5,2) is not adjacent and vanishes too.
    hero.state_bits = state_under_water;
    recompute_vision(0);
    EXPECT_EQ(sight_picture(), lines({
                                   "......",
                                   ".***..",
                                   ".*@...",
                                   ".***..",
                                   "......",
                               }));
}

TEST_F(Vision, InAPitOnlyTheBlockAroundIsSeen) {
    build(small_room, true);
    // The pit acts through both fields, the turns left and the kind of hold. The room is lit and
    // its lines are clear, yet everything outside the 3x3 block loses even the could-see bit.
    hero.trap_turns = 5;
    hero.trap_type = hold_pit;
    recompute_vision(0);
    EXPECT_EQ(sight_picture(), lines({
                                   ".........",
                                   ".........",
                                   "...***...",
                                   "...*@*...",
                                   "...***...",
                                   ".........",
                                   ".........",
                               }));
    // Held by a bear trap the view is whole again.
    hero.trap_type = hold_bear_trap;
    recompute_vision(0);
    // The room's corner lies well outside the 3x3 block around (5,3), so it tells the full view
    // from the pit's view.
    EXPECT_TRUE(is_in_sight(2, 1));
}

TEST_F(Vision, XRaySeesTheDiscThroughRock) {
    build("       \n"
          "       \n"
          "       \n"
          "   @   \n"
          "       \n"
          "       \n"
          "       ",
          false, terrain_corridor);
    // A radius of 2 reaches two columns in the hero's row and in the rows next to it, but one
    // column two rows away, which gives the cut corners of the picture.
    hero.xray_range = 2;
    recompute_vision(0);
    EXPECT_EQ(sight_picture(), lines({
                                   ".......",
                                   "..***..",
                                   ".*****.",
                                   ".**@**.",
                                   ".*****.",
                                   "..***..",
                                   ".......",
                               }));
    // A square seen by x-ray is marked as seen from all eight sides at once, not just from the
    // hero's side as in the lit room.
    EXPECT_EQ(level_cell(3, 1).seen_from, 0xFF);
}

TEST_F(Vision, DiscTableHasOneRowPerRadiusEachClosedByALargerEntry) {
    // The row for radius r has r + 1 entries, one for each distance 0 to r from the centre row,
    // holding how many columns the disc reaches there. The entry after it is the first of the next
    // radius, r + 1, which is larger than the last width. For radius 6 the widths end in 2 and the
    // next entry is 7.
    for (int r = 1; r <= max_sight_range; ++r) {
        const uint8_t *row = circle_widths + circle_start[r];
        EXPECT_EQ(row[0], r) << r;  // the centre row reaches the radius
        for (int d = 1; d <= r; ++d) EXPECT_LE(row[d], row[d - 1]) << r << " " << d;
        EXPECT_GT(row[r + 1], row[r]) << r;  // where the scanners stop
        if (r < max_sight_range) {
            EXPECT_EQ(circle_start[r + 1], circle_start[r] + r + 1) << r;
        }
    }
    // The largest radius has no row after it, so the table ends with an extra 16 that closes it in
    // the same way.
    EXPECT_EQ(circle_widths[circle_width_count - 1], 16);
    const uint8_t radius_6[] = {6, 6, 6, 5, 5, 4, 2};
    const uint8_t radius_15[] = {15, 15, 15, 15, 14, 14, 14, 13, 13, 12, 11, 10, 9, 8, 6, 3};
    EXPECT_EQ(0, std::memcmp(circle_widths + circle_start[6], radius_6, sizeof radius_6));
    EXPECT_EQ(0, std::memcmp(circle_widths + circle_start[15], radius_15, sizeof radius_15));
}

// ---------------------------------------------------------------------------
// Area scans

struct visit_log {
    // Keeps repeated visits, so that comparing its size with that of a set reveals squares visited
    // twice.
    std::vector<std::pair<int, int>> squares;
};

void log_square(int x, int y, void *arg) { static_cast<visit_log *>(arg)->squares.push_back({x, y}); }

TEST_F(Vision, ClearAreaAtTheMapsCornersVisitsOnlySquaresOfTheMapWithinTheDisc) {
    std::memset(&current_level, 0, sizeof current_level);
    // Column 0 stays rock, and all the rest is lit floor. Nothing blocks inside the map, so its
    // edges and the disc alone limit the scan.
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            level_cell(x, y).terrain = terrain_room;
            level_cell(x, y).flags = cell_lit;
        }
    struct corner_case {
        int x, y;  // the centre
        bool hero_there;
        std::vector<std::pair<int, int>> inside, outside;
    };
    // (68,10) lies 11 columns and 10 rows from (79,20), and the radius 15 disc is 11 wide at
    // distance 10, so it is just inside; (12,10) is the same offset from (1,0). (64,5) is 15 away
    // both ways, where the disc is only 3 wide, so it is outside.
    const corner_case cases[] = {
        {79, 20, true, {{79, 20}, {64, 20}, {79, 5}, {68, 10}}, {{64, 5}, {63, 20}, {79, 4}}},
        {1, 0, false, {{1, 0}, {16, 0}, {1, 15}, {12, 10}}, {{16, 15}, {17, 0}, {1, 16}}},
        {79, 0, false, {{79, 0}, {64, 0}, {79, 15}}, {{63, 0}, {79, 16}}},
    };
    for (const corner_case &c : cases) {
        hero.x = static_cast<int8_t>(c.hero_there ? c.x : 40);
        hero.y = static_cast<int8_t>(c.hero_there ? c.y : 10);
        // The hero has been moved, so his view is computed anew: a scan centred on his square
        // reads the current sight arrays.
        reset_sight_map();
        recompute_vision(0);
        visit_log log;
        do_clear_area(c.x, c.y, 15, log_square, &log);
        std::set<std::pair<int, int>> visited(log.squares.begin(), log.squares.end());
        for (const auto &[x, y] : log.squares) {
            EXPECT_TRUE(within_map_array(x, y)) << x << "," << y;
            EXPECT_LE(std::abs(x - c.x), 15);
            EXPECT_LE(std::abs(y - c.y), 15);
        }
        // From the hero's square each square is visited once.
        if (c.hero_there) {
            EXPECT_EQ(visited.size(), log.squares.size());
        }
        for (const auto &sq : c.inside) EXPECT_TRUE(visited.count(sq)) << c.x << "," << c.y << ": " << sq.first << "," << sq.second;
        for (const auto &sq : c.outside) EXPECT_FALSE(visited.count(sq)) << c.x << "," << c.y << ": " << sq.first << "," << sq.second;
    }
}

TEST_F(Vision, ClearAreaStopsAtWalls) {
    // From the hero's square (current array) and from another square (a scan
    // of its own) the same room is visited, and nothing behind its walls.
    build(small_room, true);
    // The hero stands at column 5. The three squares that must not be visited are within five
    // columns and rows of either centre, so it is the walls that keep them out, not the range.
    for (int centre_x : {5, 6}) {
        visit_log log;
        do_clear_area(centre_x, 3, 5, log_square, &log);
        std::set<std::pair<int, int>> visited(log.squares.begin(), log.squares.end());
        EXPECT_TRUE(visited.count({2, 1})) << centre_x;
        EXPECT_TRUE(visited.count({8, 5})) << centre_x;
        EXPECT_FALSE(visited.count({1, 3})) << centre_x;
        EXPECT_FALSE(visited.count({5, 0})) << centre_x;
        EXPECT_FALSE(visited.count({9, 3})) << centre_x;
    }
}

// Raw prints (a panic's report) go to the error stream for the death tests.
bool any_exit(int) { return true; }

// EXPECT_EXIT runs the call in a child process and matches what that process writes to the error
// stream, so the test goes on after each fatal call. Ranges just past the limits are used: 16
// above and -1 or 0 below. view_from takes the row first, so 3, 5 is the hero's square (5,3).
TEST_F(Vision, IllegalRangesAreFatal) {
    build(small_room, true);
    active_port = window_port{};
    active_port.raw_text = [](const char *text) { std::fprintf(stderr, "%s\n", text); };
    EXPECT_EXIT(view_from(3, 5, vision_buffers[1].rows, vision_buffers[1].sight_row_left,
                          vision_buffers[1].sight_row_right, 16, nullptr, nullptr),
                any_exit, "view_from called with range 16");
    EXPECT_EXIT(view_from(3, 5, nullptr, nullptr, nullptr, -1, log_square, nullptr), any_exit,
                "view_from called with range -1");
    EXPECT_EXIT(do_clear_area(hero.x, hero.y, 16, log_square, nullptr), any_exit, "do_clear_area:  illegal range 16");
    EXPECT_EXIT(do_clear_area(hero.x, hero.y, 0, log_square, nullptr), any_exit, "do_clear_area:  illegal range 0");
    active_port = window_port{};
}

// ---------------------------------------------------------------------------
// The clear map

struct clear_tables {
    uint8_t clear[map_rows][map_columns];
    uint8_t left[map_rows][map_columns];
    uint8_t right[map_rows][map_columns];
    // Compares by content over all rows, so a change that spills into another row is noticed as
    // well.
    bool operator==(const clear_tables &o) const {
        return !std::memcmp(clear, o.clear, sizeof clear) && !std::memcmp(left, o.left, sizeof left) &&
               !std::memcmp(right, o.right, sizeof right);
    }
};

// A full copy, which stays as it is when the engine's tables are rebuilt or changed. The sizes
// come from the copy, so the engine's tables must have the same element type and dimensions.
clear_tables snapshot() {
    clear_tables t;
    std::memcpy(t.clear, sight_clear_map, sizeof t.clear);
    std::memcpy(t.left, sight_run_left, sizeof t.left);
    std::memcpy(t.right, sight_run_right, sizeof t.right);
    return t;
}

// A row's runs as text: for each column its clear bit, left and right.
std::string row_runs(int y) {
    // Given as the failure message where tables are compared, since EXPECT_TRUE on the comparison
    // does not say which column differs.
    std::string out;
    char part[24];
    for (int x = 0; x < map_columns; ++x) {
        std::snprintf(part, sizeof part, "%d:%d/%d/%d ", x, sight_clear_map[y][x], sight_run_left[y][x],
                      sight_run_right[y][x]);
        out += part;
    }
    return out;
}

TEST_F(Vision, FullBuildWritesTheRunsOfEachRow) {
    build("..|||.", false);
    for (int x = 1; x < map_columns; ++x) level_cell(x, 1).terrain = terrain_room;
    // Row 1 was filled after build, so the tables have to be made again.
    reset_sight_map();
    struct run_case {
        int x, y, clear, left, right;
    };
    // For a blocked square, left and right are the ends of its own run: the walls at 3 to 5 give 3
    // and 5. For a clear square they are the blockers on either side: floor at 1 and 2 gives 0 and
    // 3. A clear run that reaches the map's edge has no blocker there and gives 79, which is then
    // a clear square.
    const run_case cases[] = {
        {0, 0, 0, 0, 0},  {1, 0, 1, 0, 3},   {2, 0, 1, 0, 3},   {3, 0, 0, 3, 5},   {5, 0, 0, 3, 5},
        {6, 0, 1, 5, 7},  {7, 0, 0, 7, 79},  {79, 0, 0, 7, 79},  // the last run is rock
        {0, 1, 0, 0, 0},  {1, 1, 1, 0, 79},  {79, 1, 1, 0, 79},   // the last run is clear
        {0, 2, 0, 0, 79}, {40, 2, 0, 0, 79},                        // a row of rock is one run
    };
    for (const run_case &c : cases) {
        EXPECT_EQ(sight_clear_map[c.y][c.x], c.clear) << c.x << "," << c.y;
        EXPECT_EQ(sight_run_left[c.y][c.x], c.left) << c.x << "," << c.y;
        EXPECT_EQ(sight_run_right[c.y][c.x], c.right) << c.x << "," << c.y;
    }
}

TEST_F(Vision, BlockingAndClearingASquareEqualsAFullRebuild) {
    // Row 0: floor at 1..2, a wall at 3, floor to 78, floor at 79; row 1 is
    // floor but for a wall at 79.
    std::memset(&current_level, 0, sizeof current_level);
    for (int x = 1; x < map_columns; ++x) {
        // Row 0 has a second wall at 40, so it holds two inner walls with long clear runs between
        // and after them.
        level_cell(x, 0).terrain = x == 3 || x == 40 ? terrain_vwall : terrain_room;
        level_cell(x, 1).terrain = x == 79 ? terrain_vwall : terrain_room;
    }
    hero.x = 10;
    hero.y = 5;
    for (int y : {0, 1}) {
        // The columns sit where runs meet: next to column 0, on both sides of the walls at 3 and
        // 40, and at the right edge. In row 1 most of them fall inside one long run and split it.
        for (int x : {1, 2, 4, 39, 41, 78, 79}) {
            const int8_t floor = level_cell(x, y).terrain;
            reset_sight_map();
            const clear_tables before = snapshot();

            // The rebuild reads the terrain while the mark calls update the tables in place, so
            // both must be changed alike for the results to agree.
            level_cell(x, y).terrain = terrain_vwall;
            // True only for the wall at (79,1). It goes the other way round: blocked again,
            // cleared, compared with a rebuild, then blocked once more to get back to the start.
            if (floor == terrain_vwall) {
                mark_sight_blocked(x, y);  // already blocked: nothing changes
                EXPECT_TRUE(snapshot() == before) << x << "," << y;
                mark_sight_clear(x, y);
                level_cell(x, y).terrain = terrain_room;
                const clear_tables cleared = snapshot();
                reset_sight_map();
                EXPECT_TRUE(snapshot() == cleared) << x << "," << y << "\n" << row_runs(y);
                level_cell(x, y).terrain = floor;
                mark_sight_blocked(x, y);
                EXPECT_TRUE(snapshot() == before) << x << "," << y << "\n" << row_runs(y);
                continue;
            }
            // Blocking (2,0) joins it to the wall at 3: columns 2 and 3 become a blocked run with
            // ends 2 and 3, and the clear run before it shrinks to column 1 with ends 0 and 2.
            mark_sight_blocked(x, y);
            const clear_tables blocked = snapshot();
            reset_sight_map();
            EXPECT_TRUE(snapshot() == blocked) << x << "," << y << "\n" << row_runs(y);

            level_cell(x, y).terrain = floor;
            // Starts from the rebuilt tables, so clearing has to split and join the runs back into
            // exactly what they were.
            mark_sight_clear(x, y);
            EXPECT_TRUE(snapshot() == before) << x << "," << y << "\n" << row_runs(y);
        }
    }
}

TEST_F(Vision, ChangingASeenSquareAsksForARecomputation) {
    build(small_room, true);
    vision_recalc_pending = 0;
    mark_sight_blocked(20, 10);  // never seen
    EXPECT_EQ(vision_recalc_pending, 0);
    EXPECT_TRUE(is_in_sight(3, 3));
    // The cell's terrain stays floor; only the clear map changes. That (3,3) disappears after the
    // next pass shows that the recomputation works from the clear map and does not rebuild it.
    mark_sight_blocked(4, 3);  // seen floor beside the hero
    EXPECT_EQ(vision_recalc_pending, 1);
    recompute_vision(0);
    EXPECT_FALSE(is_could_see(3, 3)) << sight_picture();  // behind the new blocker
    mark_sight_clear(4, 3);
    // The blocker was itself in sight, so clearing it asks for a recomputation just as blocking it
    // did.
    EXPECT_EQ(vision_recalc_pending, 1);
    // Column 0 always blocks.
    mark_sight_clear(0, 3);
    EXPECT_EQ(sight_clear_map[3][0], 0);
}

TEST_F(Vision, StraightLineTestChecksOnlyTheSquaresBetween) {
    struct line_case {
        int c1, r1, c2, r2;
        std::vector<std::pair<int, int>> blockers;
        bool clear;
    };
    // Where the line falls halfway between two squares it takes the one nearer the end point. From
    // (10,5) to (14,7) it is at row 5.5 in column 11 and takes row 6; coming back it takes row 5.
    // So the two directions may give different answers.
    const line_case cases[] = {
        {10, 5, 10, 5, {{10, 5}}, true},             // the same square
        {10, 5, 11, 6, {{10, 6}, {11, 5}}, true},    // neighbours: nothing between
        {10, 5, 14, 5, {{10, 5}, {14, 5}}, true},    // the ends are not tested
        {10, 5, 14, 5, {{12, 5}}, false},
        {10, 5, 14, 7, {{11, 6}}, false},            // the line goes 11,6 12,6 13,7
        {14, 7, 10, 5, {{11, 6}}, true},             // back it goes 13,6 12,6 11,5
        {14, 7, 10, 5, {{11, 5}}, false},
        {10, 5, 11, 9, {{10, 7}}, true},             // steep: 10,6 11,7 11,8
        {10, 5, 11, 9, {{11, 7}}, false},
        {10, 5, 10, 9, {{10, 8}}, false},
        {-1, 5, 3, 5, {}, false},                    // off the grid
    };
    for (const line_case &c : cases) {
        // Starts from an all-clear grid, column 0 included, so the listed blockers are the only
        // ones. The level plays no part here.
        std::memset(sight_clear_map, 1, sizeof sight_clear_map);
        for (const auto &[x, y] : c.blockers) sight_clear_map[y][x] = 0;
        EXPECT_EQ(sight_line_clear(c.c1, c.r1, c.c2, c.r2), c.clear)
            << c.c1 << "," << c.r1 << " -> " << c.c2 << "," << c.r2;
    }
}

}  // namespace
