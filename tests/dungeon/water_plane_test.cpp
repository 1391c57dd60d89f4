// The water plane: bubbles made over the plane, their drift, what they
// carry, and their saving with the level mid-drift.

#include <string>
#include <vector>

#include "core/bytes.h"
#include "display/glyphs.h"
#include "dungeon/special_levels.h"
#include "storage/game_state.h"
#include "tests/dungeon/level_creation_fixture.h"

namespace {

// A copy of what bubble_at reports. The equality lets whole lists be compared before and after
// saving.
struct bubble_view {
    int x, y, dx, dy, shape;
    bool operator==(const bubble_view &o) const {
        return x == o.x && y == o.y && dx == o.dx && dy == o.dy && shape == o.shape;
    }
};

// Keeps the order of the indices, so comparing two lists also compares which bubble stands where.
std::vector<bubble_view> all_bubbles() {
    std::vector<bubble_view> out;
    for (int i = 0; i < bubble_count(); ++i) {
        bubble_view b{};
        bubble_at(i, &b.x, &b.y, &b.dx, &b.dy, &b.shape);
        out.push_back(b);
    }
    return out;
}

// Builds a water plane by hand: the hero's level is made the plane's, every square from column 1
// on is filled with water, and setup_water_level then puts the bubbles in.
class WaterPlane : public LevelCreation {
protected:
    void SetUp() override {
        LevelCreation::SetUp();
        free_level_contents();
        clear_level_state();
        dungeon_landmarks.water = {0, 20};
        hero.level = dungeon_landmarks.water;
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) level_cell(x, y).terrain = terrain_water;
        hero.x = 1;
        hero.y = 0;
        // A portal for the plane, as its level file gives it.
        create_trap_at(2, 0, trap_magic_portal);
        water_plane_active = true;
        setup_water_level();
    }
    void TearDown() override {
        // The bubbles are kept outside the level's squares, so they are dropped separately before
        // the base fixture cleans up.
        clear_bubbles();
        LevelCreation::TearDown();
    }
};

TEST_F(WaterPlane, BubblesStayInsideThePlaneAsTheyDrift) {
    ASSERT_GT(bubble_count(), 4);
    for (int turn = 0; turn < 200; ++turn) {
        movebubbles();
        for (const bubble_view &b : all_bubbles()) {
            EXPECT_GE(b.x, 4) << "turn " << turn;
            EXPECT_GE(b.y, 2) << "turn " << turn;
            // The shapes' sizes, widest last.
            static const int widths[7] = {2, 3, 4, 5, 6, 7, 8}, heights[7] = {1, 2, 3, 3, 4, 4, 4};
            // Checked first, because the shape is the index into both size tables.
            ASSERT_TRUE(b.shape >= 0 && b.shape < 7);
            // The last column is x + width - 1. The widest shape has 8 columns, so it may start no
            // further right than 70; being 4 rows high, it may start no lower than 16.
            EXPECT_LE(b.x + widths[b.shape] - 1, 77) << "turn " << turn;
            EXPECT_LE(b.y + heights[b.shape] - 1, 19) << "turn " << turn;
            EXPECT_TRUE(b.dx >= -1 && b.dx <= 1 && b.dy >= -1 && b.dy <= 1);
        }
    }
    // Guards against a plane whose bubbles have positions but are no longer drawn: some squares
    // must be air.
    int air = 0;
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) air += level_cell(x, y).terrain == terrain_air;
    EXPECT_GT(air, 0);
}

TEST_F(WaterPlane, WaterLeftBehindByABubbleIsPlainRememberedWater) {
    const int water = glyph_cmap_base + symbol_water;
    // The first pass looks at the plane as it was set up, the later ones at water that drifting
    // bubbles have left.
    for (int turn = 0; turn < 3; ++turn) {
        for (int x = 3; x <= 78; ++x)
            for (int y = 1; y <= 20; ++y) {
                const map_cell &c = level_cell(x, y);
                // Squares inside bubbles are air and may be lit, so only water is held to the
                // rule.
                if (c.terrain != terrain_water) continue;
                EXPECT_EQ(c.remembered, water) << x << "," << y << " turn " << turn;
                EXPECT_EQ(c.background, water) << x << "," << y << " turn " << turn;
                EXPECT_EQ(c.flags & cell_lit, 0) << x << "," << y << " turn " << turn;
            }
        movebubbles();
    }
}

TEST_F(WaterPlane, ABubbleCarriesTheObjectsInsideIt) {
    std::vector<bubble_view> before = all_bubbles();
    ASSERT_FALSE(before.empty());
    // An object on the first bubble's top-left square of its middle row.
    int x = before[0].x, y = before[0].y + (before[0].shape ? 1 : 0);
    ASSERT_EQ(level_cell(x, y).terrain, terrain_air);
    object *o = make_object_at(kind_rock, x, y, false, false);
    ASSERT_TRUE(o);
    movebubbles();
    // The first index has to name the same bubble after the drift, although the order in which
    // bubbles are moved changes from turn to turn.
    bubble_view after = all_bubbles()[0];
    int moved_x = after.x - before[0].x, moved_y = after.y - before[0].y;
    // The rock must move by exactly the bubble's own step, and the map's pile must agree with the
    // object's coordinates.
    EXPECT_EQ(o->x, x + moved_x);
    EXPECT_EQ(o->y, y + moved_y);
    EXPECT_EQ(current_level.objects[o->x][o->y], o);
}

TEST_F(WaterPlane, SavedBubblesComeBackWithPositionHeadingAndShape) {
    for (int turn = 0; turn < 7; ++turn) movebubbles();
    std::vector<bubble_view> drifting = all_bubbles();
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_bubbles(out);
    clear_bubbles();
    EXPECT_EQ(bubble_count(), 0);
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(restore_bubbles(in, &error)) << error;
    // Nothing may be left over, or whatever is read after this section would start at the wrong
    // byte.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(all_bubbles(), drifting);
    EXPECT_TRUE(water_plane_active);
    // Every cut of the section, and a bubble turned off the plane, is refused.
    for (size_t n = 1; n < bytes.size(); ++n) {
        byte_reader cut(bytes.data(), n);
        EXPECT_FALSE(restore_bubbles(cut, &error)) << n;
    }
    std::vector<uint8_t> damaged = bytes;
    // Column 90 lies beyond 77, the last one a bubble may cover.
    damaged[1 + 4 + 16] = 90;  // the first bubble's x
    byte_reader off(damaged.data(), damaged.size());
    EXPECT_FALSE(restore_bubbles(off, &error));
    EXPECT_EQ(error, "the water plane's bubbles: a bubble off the plane");
}

// Each drift takes the bubbles in the other order; the saved mark keeps the
// order of the last one, so a restored plane drifts on as it would have.
TEST_F(WaterPlane, TheOrderOfTheNextDriftIsSavedWithTheBubbles) {
    // Saving does not disturb the bubbles, so it can be called at any point to look at the mark,
    // which is the first byte.
    auto saved = [] {
        std::vector<uint8_t> bytes;
        byte_writer out{&bytes};
        save_bubbles(out);
        return bytes;
    };
    movebubbles();
    std::vector<uint8_t> odd = saved();
    movebubbles();
    std::vector<uint8_t> even = saved();
    ASSERT_FALSE(odd.empty());
    ASSERT_FALSE(even.empty());
    EXPECT_NE(odd[0], even[0]);
    for (const std::vector<uint8_t> &bytes : {odd, even}) {
        clear_bubbles();
        byte_reader in(bytes.data(), bytes.size());
        std::string error;
        ASSERT_TRUE(restore_bubbles(in, &error)) << error;
        // Saving straight after restoring must give the same mark, which shows that the order was
        // taken from the bytes and not left as it was before.
        EXPECT_EQ(saved()[0], bytes[0]);
    }
    std::vector<uint8_t> unknown = odd;
    // Starts from good bytes and changes only the mark, so the refusal can have no other cause.
    unknown[0] = 3;
    byte_reader in(unknown.data(), unknown.size());
    std::string error;
    EXPECT_FALSE(restore_bubbles(in, &error));
    EXPECT_EQ(error, "the water plane's bubbles: an unknown mark");
}

TEST_F(WaterPlane, TheLevelFileKeepsTheBubblesMidDrift) {
    for (int turn = 0; turn < 11; ++turn) movebubbles();
    std::vector<bubble_view> drifting = all_bubbles();
    ASSERT_FALSE(drifting.empty());
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    // Writes the level and frees it in one call, so the drifting bubbles have to be copied before
    // this.
    write_level_section(out, ledger_number(hero.level), section_write_and_free);
    // Leaving the level lets the bubbles go with it.
    EXPECT_EQ(bubble_count(), 0);
    EXPECT_FALSE(water_plane_active);
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(read_level_section(in, nullptr, nullptr, &error)) << error;
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(all_bubbles(), drifting);
    EXPECT_TRUE(water_plane_active);
    // Each is drawn where it was: the first square of its middle row is air.
    for (const bubble_view &b : drifting) EXPECT_EQ(level_cell(b.x, b.y + (b.shape ? 1 : 0)).terrain, terrain_air);
}

TEST_F(WaterPlane, ALevelWithoutThePlaneSavesOneByte) {
    clear_bubbles();
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_bubbles(out);
    // The single zero is the mark for no bubbles, so other levels carry no further data for the
    // plane.
    EXPECT_EQ(bytes, std::vector<uint8_t>{0});
}

TEST_F(WaterPlane, TheWordForWaterBySquareAndLevel) {
    level_cell(10, 5).terrain = terrain_pool;
    level_cell(11, 5).terrain = terrain_lava;
    level_cell(12, 5).terrain = terrain_ice;
    level_cell(13, 5).terrain = terrain_moat;
    EXPECT_STREQ(water_body_word(10, 5), "pool of water");
    EXPECT_STREQ(water_body_word(11, 5), "lava");
    EXPECT_STREQ(water_body_word(12, 5), "ice");
    // No terrain is set here: this is the plane's own water, which is plain "water" and not a pool
    // or a moat.
    EXPECT_STREQ(water_body_word(20, 10), "water");
    // Column 0 is not part of the map, and the word falls back to "drink".
    EXPECT_STREQ(water_body_word(0, 5), "drink");
    // The hero leaves the plane before the moat is asked about, because the word depends on the
    // level as well as on the square.
    hero.level = {0, 5};
    EXPECT_STREQ(water_body_word(13, 5), "moat");
}

}  // namespace
