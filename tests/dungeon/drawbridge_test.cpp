// Drawbridges: making one beside its portcullis, finding the span from
// either square, what raising, lowering and wrecking leave behind, a ghost
// the closing bridge passes through, and the castle's event bit.

#include <gtest/gtest.h>

#include "core/hero.h"
#include "core/random.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/drawbridge.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "tests/display/port_recorder.h"
#include "tests/display/floor_level_fixture.h"
#include "tests/dungeon/lit_floor.h"
#include "tests/support/fresh_game.h"

namespace {

// Fixture for a single bridge whose span is at (30, 10) and whose portcullis is at (31, 10). Each
// test builds the bridge with make_bridge, acts on it, then reads the two map cells and the
// recorded messages.
class Drawbridge : public FloorLevelTest {
protected:
    static constexpr int span_x = 30, span_y = 10;
    // Lives in the fixture, so a test that links it into the current level has to unlink it before
    // the fixture goes.
    monster ghost = {};

    void SetUp() override {
        start_on_floor(20, 10, false, 4);
        // Levels count from 1, so level 0 matches no real level and no bridge stands on the castle
        // unless a test says so.
        dungeon_landmarks.castle = level_id{0, 0};
    }
    void TearDown() override {
        FloorLevelTest::TearDown();
        // The landmarks are global; without this a castle set by one test would still be there for
        // the next.
        dungeon_landmarks.castle = level_id{0, 0};
    }
    // A moat span at (30, 10) with its portcullis east of it.
    static void make_bridge(bool lowered, int under_terrain = terrain_moat) {
        // The terrain must be in place before create_drawbridge runs, since the span's under bits
        // are taken from it.
        level_cell(span_x, span_y).terrain = static_cast<int8_t>(under_terrain);
        level_cell(span_x + 1, span_y).terrain = terrain_vwall;
        // A failed ASSERT here returns from this helper but not from the test that called it.
        ASSERT_TRUE(create_drawbridge(span_x, span_y, bridge_east, lowered));
    }
    // Sight rows are indexed [y][x], the other way round from current_level.monsters, which is
    // [x][y].
    static void in_sight(int x, int y) { current_sight.rows[y][x] |= sight_in_sight | sight_could_see; }
    // Joins the recorded lines so that a failed message check can print what was really reported.
    static std::string said() {
        std::string all;
        for (const std::string &l : port_recorder::lines) all += l + "\n";
        return all;
    }
};

TEST_F(Drawbridge, MadeOnlyBesideAWallWithItsDirectionUnderPartAndPortcullis) {
    EXPECT_FALSE(create_drawbridge(span_x, span_y, bridge_north, false)) << "no wall to the north";

    // Lava instead of the default moat, so the under bits and the lava check have to follow the
    // terrain given.
    make_bridge(false, terrain_lava);
    const map_cell &span = level_cell(span_x, span_y);
    const map_cell &wall = level_cell(span_x + 1, span_y);
    EXPECT_EQ(span.terrain, terrain_drawbridge_up);
    EXPECT_EQ(span.flags & drawbridge_direction_mask, bridge_east);
    EXPECT_EQ(span.flags & drawbridge_under_mask, drawbridge_under_lava);
    EXPECT_TRUE(span.flags & cell_horizontal) << "an east-west bridge is drawn horizontally";
    EXPECT_EQ(wall.terrain, terrain_dbwall);
    EXPECT_TRUE(wall.flags & wall_nondiggable);
    EXPECT_TRUE(is_lava_square(span_x, span_y)) << "a raised bridge counts as what lies under it";
    EXPECT_TRUE(is_bridge_wall_square(span_x + 1, span_y));

    // The locating calls move the coordinates in place: x goes from 31 to 30, then back to 31.
    // Column 33 belongs to neither square, so the lookup from there fails.
    int x = span_x + 1, y = span_y;
    EXPECT_EQ(bridge_span_direction(x, y), bridge_east);
    ASSERT_TRUE(locate_drawbridge(&x, &y));
    EXPECT_EQ(x, span_x) << "from the portcullis onto the span";
    drawbridge_wall_of(&x, &y);
    EXPECT_EQ(x, span_x + 1);
    x = span_x + 3;
    EXPECT_FALSE(locate_drawbridge(&x, &y));
}

TEST_F(Drawbridge, LoweringOpensThePortcullisAndOnTheCastleSetsTheEventBit) {
    make_bridge(false);
    // Lowering has to happen with the hero's own level as the castle for the event bit to be
    // expected.
    dungeon_landmarks.castle = hero.level;
    lower_drawbridge(span_x, span_y);
    EXPECT_EQ(level_cell(span_x, span_y).terrain, terrain_drawbridge_down);
    EXPECT_EQ(level_cell(span_x + 1, span_y).terrain, terrain_door);
    EXPECT_EQ(level_cell(span_x + 1, span_y).flags & door_state_mask, door_none);
    EXPECT_TRUE(hero.event_bits & event_drawbridge_opened);

    raise_drawbridge(span_x, span_y);
    EXPECT_EQ(level_cell(span_x, span_y).terrain, terrain_drawbridge_up);
    EXPECT_EQ(level_cell(span_x + 1, span_y).terrain, terrain_dbwall);
    raise_drawbridge(span_x, span_y);  // already raised: nothing happens
    EXPECT_EQ(level_cell(span_x + 1, span_y).terrain, terrain_dbwall);
}

TEST_F(Drawbridge, WreckingLeavesWhatLayUnderTheSpan) {
    struct row {
        int under_terrain;  // what the span square was made over
        uint8_t under_bits; // written over a moat bridge for ice and floor
        // Terrain expected on the span square after the wreck.
        int left;
    } rows[] = {
        {terrain_moat, drawbridge_under_moat, terrain_moat},
        {terrain_lava, drawbridge_under_lava, terrain_lava},
        {terrain_moat, drawbridge_under_ice, terrain_ice},
        {terrain_moat, drawbridge_under_floor, terrain_room},
    };
    for (const row &r : rows) {
        // Four rows, each raised and lowered, make eight bridges on the same two squares;
        // make_bridge rewrites both terrains every time.
        for (bool lowered : {false, true}) {
            make_bridge(lowered, r.under_terrain);
            map_cell &span = level_cell(span_x, span_y);
            // The old under bits are cleared first, or the moat's bits would mix with those of the
            // row.
            span.flags = static_cast<uint8_t>((span.flags & ~drawbridge_under_mask) | r.under_bits);
            wreck_drawbridge(span_x, span_y);
            EXPECT_EQ(span.terrain, r.left) << int(r.under_bits) << " lowered " << lowered;
            EXPECT_EQ(level_cell(span_x + 1, span_y).terrain, terrain_door);
            if (r.left == terrain_ice) {
                // The whole flag byte is compared, so no direction or under bit of the bridge may
                // survive in it.
                EXPECT_EQ(span.flags, ice_over_moat);
            }
        }
    }
}

TEST_F(Drawbridge, AGhostOnTheSpanPassesThroughTheClosingBridge) {
    make_bridge(true);
    ghost.kind = &monster_kinds[mk_ghost];
    ghost.hit_points = 10;
    ghost.can_move = true;
    ghost.x = span_x;
    ghost.y = span_y;
    // A monster is found both by its square and through the level's chain, so the ghost is entered
    // in both.
    current_level.monsters[span_x][span_y] = &ghost;
    current_level.fmon = &ghost;
    hero_monster.kind = &monster_kinds[mk_human];
    hero.properties[prop_see_invisible].intrinsic = from_outside;
    in_sight(span_x, span_y);
    in_sight(span_x + 1, span_y);
    raise_drawbridge(span_x, span_y);
    EXPECT_EQ(current_level.monsters[span_x][span_y], &ghost) << "it stays where it was";
    EXPECT_GT(ghost.hit_points, 0);
    EXPECT_TRUE(port_recorder::reported("The drawbridge passes through the ghost!"));
    // Both links point at the fixture's member and are cut before teardown.
    current_level.monsters[span_x][span_y] = nullptr;
    current_level.fmon = nullptr;
}

// A hero with the swimming property who jumps clear of the falling
// portcullis onto the closing span swims in the moat: it falls from the
// bridge and stays there, without being carried off as from a death.
TEST_F(Drawbridge, ASwimmerJumpingFromThePortcullisFallsFromTheBridgeAndStays) {
    make_bridge(true);
    hero_monster.kind = &monster_kinds[mk_human];
    hero.hp = hero.hp_max = 50;
    hero.properties[prop_swimming].intrinsic = from_outside;
    // The hero starts on the open portcullis at (31, 10), so a jump onto the span shows as x = 30.
    hero.x = span_x + 1;
    hero.y = span_y;
    in_sight(span_x, span_y);
    in_sight(span_x + 1, span_y);
    // A seed whose jump draw clears the portcullis.
    seed_random(21);
    raise_drawbridge(span_x, span_y);
    // Without the jump the later checks would say nothing about swimming, so the test stops here.
    ASSERT_EQ(hero.x, span_x) << "the jump lands on the span";
    EXPECT_TRUE(port_recorder::reported("You fall from the bridge.")) << said();
    EXPECT_FALSE(port_recorder::reported("A strange force teleports you away...")) << said();
    EXPECT_EQ(hero.x, span_x);
    EXPECT_EQ(hero.y, span_y);
}

}  // namespace
