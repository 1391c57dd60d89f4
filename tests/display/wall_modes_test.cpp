// Wall modes: the modes stored from a wall's solid neighbours, and the
// symbol a wall shows by its mode and the sides it was seen from.

#include <gtest/gtest.h>

#include <string>

#include "display/glyphs.h"
#include "display/wall_modes.h"
#include "dungeon/level.h"
#include "port_recorder.h"

namespace {

// Offers two ways into the code under test: mode_with goes through the level and
// compute_wall_modes, while angle hands a loose cell to wall_angle. Reports are caught by
// port_recorder, so a test can require one or require that there was none.
class WallModes : public ::testing::Test {
protected:
    void SetUp() override {
        port_recorder::install();
        clear_level_state();
    }
    void TearDown() override {
        port_recorder::remove();
        clear_level_state();
    }
    // A 3x3 neighbourhood around (10, 10): '#' solid rock, '.' room floor;
    // the centre gets the wall type.
    int mode_with(int terrain, const char *rows[3]) {
        // All nine squares are written on each call, so nothing is left from the previous picture.
        // The middle character is irrelevant, as the centre is overwritten with the wall type
        // below.
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                level_cell(9 + dx, 9 + dy).terrain = rows[dy][dx] == '#' ? terrain_stone : terrain_room;
        level_cell(10, 10).terrain = static_cast<int8_t>(terrain);
        // Two bits outside the mode mask are set beforehand, so the check after the computation
        // notices if they are lost. cell_horizontal also makes a secret door count as part of a
        // horizontal wall.
        level_cell(10, 10).flags = wall_nondiggable | cell_horizontal;
        compute_wall_modes();
        EXPECT_EQ(level_cell(10, 10).flags & ~wall_mode_mask, wall_nondiggable | cell_horizontal)
            << "the other bits stay";
        return level_cell(10, 10).flags & wall_mode_mask;
    }
    // The cell is not part of the level, so the symbol can depend only on the terrain, flags and
    // seen sides given here. The extra bits share the flag byte with the mode and are ORed in.
    int angle(int terrain, int mode, int seen, uint8_t extra = 0) {
        map_cell c = {};
        c.terrain = static_cast<int8_t>(terrain);
        c.flags = static_cast<uint8_t>(mode | extra);
        c.seen_from = static_cast<uint8_t>(seen);
        return wall_angle(c);
    }
};

TEST_F(WallModes, ModesFromSolidNeighbours) {
    struct row {
        const char *name;
        int terrain;
        const char *rows[3];
        int mode;
    };
    // Straight walls get 1 or 2 for the one side that is rock, and 0 for both or neither. A corner
    // needs its whole outer bend solid for 1, while 2 comes from the single square inside the
    // bend. A T-wall gets 1 for its flat side and 2 or 3 for a corner beside the stem. A cross
    // numbers its corners 1 to 4 by rows and has 5 and 6 for the diagonals. Combinations that fit
    // none of these, such as three solid corners of a cross, give 0.
    const row rows[] = {
        {"vertical, rock left", terrain_vwall, {"#..", "#..", "#.."}, 1},
        {"vertical, rock right", terrain_vwall, {"..#", "..#", "..#"}, 2},
        {"vertical, rock both sides", terrain_vwall, {"#.#", "#.#", "#.#"}, 0},
        {"vertical, between rooms", terrain_vwall, {"...", "...", "..."}, 0},
        {"horizontal, rock above", terrain_hwall, {"###", "...", "..."}, 1},
        {"horizontal, rock below", terrain_hwall, {"...", "...", "###"}, 2},
        {"horizontal secret door", terrain_sdoor, {"###", "...", "..."}, 1},
        {"top-left corner, outside rock", terrain_tlcorner, {"###", "#..", "#.."}, 1},
        {"top-left corner, inner rock", terrain_tlcorner, {"...", "...", "..#"}, 2},
        {"top-left corner, open outside", terrain_tlcorner, {"#.#", "#..", "#.."}, 0},
        {"bottom-right corner, outside rock", terrain_brcorner, {"...", "..#", ".##"}, 1},
        {"T down, rock above", terrain_tdwall, {".#.", "...", "..."}, 1},
        {"T down, rock below left", terrain_tdwall, {"...", "...", "#.."}, 2},
        {"T down, rock below right", terrain_tdwall, {"...", "...", "..#"}, 3},
        {"T down, two solid", terrain_tdwall, {".#.", "...", "#.."}, 0},
        {"T left, rock right", terrain_tlwall, {"...", "..#", "..."}, 1},
        {"T right, rock above right", terrain_trwall, {"..#", "...", "..."}, 3},
        {"T up, rock below", terrain_tuwall, {"...", "...", ".#."}, 1},
        {"cross, top left", terrain_crosswall, {"#..", "...", "..."}, 1},
        {"cross, top right", terrain_crosswall, {"..#", "...", "..."}, 2},
        {"cross, bottom right", terrain_crosswall, {"...", "...", "..#"}, 4},
        {"cross, bottom left", terrain_crosswall, {"...", "...", "#.."}, 3},
        {"cross, top left and bottom right", terrain_crosswall, {"#..", "...", "..#"}, 5},
        {"cross, top right and bottom left", terrain_crosswall, {"..#", "...", "#.."}, 6},
        {"cross, three", terrain_crosswall, {"#.#", "...", "#.."}, 0},
    };
    for (const row &r : rows) {
        // The row is const, so its array holds const pointers, which cannot be passed to a
        // parameter of type const char *[3]. The local copy can.
        const char *pic[3] = {r.rows[0], r.rows[1], r.rows[2]};
        EXPECT_EQ(mode_with(r.terrain, pic), r.mode) << r.name;
    }
}

TEST_F(WallModes, TheMapEdgeAndCorridorsCountAsSolid) {
    // A solid neighbour returns the third argument unchanged and an open one returns 0. Column 0
    // counts as outside the map just as 80 does, and so do rows -1 and 21.
    EXPECT_EQ(wall_neighbour_solid(0, 5, 7), 7);
    EXPECT_EQ(wall_neighbour_solid(80, 5, 7), 7);
    EXPECT_EQ(wall_neighbour_solid(5, -1, 7), 7);
    EXPECT_EQ(wall_neighbour_solid(5, 21, 7), 7);
    struct row {
        int terrain;
        bool solid;
    };
    // Solid here is not the same as blocking sight or movement: a corridor counts as solid, while
    // iron bars, a raised drawbridge and a door do not.
    const row rows[] = {{terrain_stone, true},      {terrain_trwall, true},  {terrain_dbwall, true},
                        {terrain_tree, true},       {terrain_scorr, true},   {terrain_corridor, true},
                        {terrain_pool, false},      {terrain_iron_bars, false}, {terrain_door, false},
                        {terrain_drawbridge_up, false}, {terrain_room, false}, {terrain_altar, false}};
    for (const row &r : rows) {
        level_cell(5, 5).terrain = static_cast<int8_t>(r.terrain);
        // A value other than the 7 above shows that the argument is passed through and is not a
        // fixed result.
        EXPECT_EQ(wall_neighbour_solid(5, 5, 2), r.solid ? 2 : 0) << r.terrain;
    }
}

TEST_F(WallModes, WallSymbolsBySeenSides) {
    struct row {
        const char *name;
        int terrain, mode, seen;
        int symbol;
        uint8_t extra;
    };
    // The rule behind the rows is that the hero knows just the parts of a wall that face where he
    // has stood. From the room north-west of a cross he sees that room's bottom-right corner. A
    // side that is rock by the mode adds nothing, and if only such sides were seen the wall shows
    // as stone. In cross mode 4 the bottom-right quarter is rock, so from the east just the
    // top-right room remains and shows its bottom-left corner, while from the west both rooms are
    // open and give a T-wall.
    const row rows[] = {
        {"vertical, rock left, seen from the west", terrain_vwall, 1, seen_w, symbol_stone, 0},
        {"vertical, rock left, seen from the east", terrain_vwall, 1, seen_e, symbol_vwall, 0},
        {"vertical, rock right, seen from the east", terrain_vwall, 2, seen_e, symbol_stone, 0},
        {"vertical, rock right, seen from the west", terrain_vwall, 2, seen_w, symbol_vwall, 0},
        {"horizontal, rock above, seen from above", terrain_hwall, 1, seen_n, symbol_stone, 0},
        {"horizontal, rock above, seen from below", terrain_hwall, 1, seen_s, symbol_hwall, 0},
        {"horizontal, rock below, seen from above", terrain_hwall, 2, seen_n, symbol_hwall, 0},
        {"horizontal secret door", terrain_sdoor, 1, seen_s, symbol_hwall, cell_horizontal},
        {"vertical secret door", terrain_sdoor, 1, seen_e, symbol_vwall, 0},
        {"top-left corner, mode 0", terrain_tlcorner, 0, seen_nw, symbol_tlcorner, 0},
        {"top-left corner, outer, seen inside", terrain_tlcorner, 1, seen_se, symbol_tlcorner, 0},
        {"top-left corner, outer, seen outside", terrain_tlcorner, 1, seen_nw, symbol_stone, 0},
        {"top-left corner, inner, only the diagonal", terrain_tlcorner, 2, seen_se, symbol_stone, 0},
        {"top-left corner, inner, more", terrain_tlcorner, 2, seen_se | seen_nw, symbol_tlcorner, 0},
        {"top-right corner, outer", terrain_trcorner, 1, seen_w, symbol_trcorner, 0},
        {"bottom-left corner, outer", terrain_blcorner, 1, seen_ne, symbol_blcorner, 0},
        {"bottom-right corner, inner, only the diagonal", terrain_brcorner, 2, seen_nw, symbol_stone, 0},
        {"bottom-right corner, inner, more", terrain_brcorner, 2, seen_n, symbol_brcorner, 0},
        {"T down, mode 0, from the south-east", terrain_tdwall, 0, seen_se, symbol_tlcorner, 0},
        {"T down, mode 0, from the south-west", terrain_tdwall, 0, seen_sw, symbol_trcorner, 0},
        {"T down, mode 0, from the north", terrain_tdwall, 0, seen_n, symbol_hwall, 0},
        {"T down, mode 0, from the south", terrain_tdwall, 0, seen_s, symbol_tdwall, 0},
        {"T down, mode 0, north and south-east", terrain_tdwall, 0, seen_n | seen_se, symbol_tdwall, 0},
        {"T down, mode 1, from the east", terrain_tdwall, 1, seen_e, symbol_tlcorner, 0},
        {"T down, mode 1, from the north", terrain_tdwall, 1, seen_n, symbol_stone, 0},
        {"T down, mode 2, from the south-east", terrain_tdwall, 2, seen_se, symbol_tlcorner, 0},
        {"T down, mode 2, from the north", terrain_tdwall, 2, seen_n, symbol_hwall, 0},
        {"T down, mode 2, only the south-west", terrain_tdwall, 2, seen_sw, symbol_stone, 0},
        {"T down, mode 3, from the south-west", terrain_tdwall, 3, seen_sw, symbol_trcorner, 0},
        {"T down, mode 3, only the south-east", terrain_tdwall, 3, seen_se, symbol_stone, 0},
        {"T up, mode 0, from the north-west", terrain_tuwall, 0, seen_nw, symbol_brcorner, 0},
        {"T up, mode 0, from the south", terrain_tuwall, 0, seen_s, symbol_hwall, 0},
        {"T left, mode 0, from the east", terrain_tlwall, 0, seen_e, symbol_vwall, 0},
        {"T left, mode 0, from the west", terrain_tlwall, 0, seen_w, symbol_tlwall, 0},
        {"T right, mode 0, from the west", terrain_trwall, 0, seen_w, symbol_vwall, 0},
        {"T right, mode 0, from the north-east", terrain_trwall, 0, seen_ne, symbol_blcorner, 0},
        {"cross, mode 0, only the north-west", terrain_crosswall, 0, seen_nw, symbol_brcorner, 0},
        {"cross, mode 0, only the north-east", terrain_crosswall, 0, seen_ne, symbol_blcorner, 0},
        {"cross, mode 0, only the south-east", terrain_crosswall, 0, seen_se, symbol_tlcorner, 0},
        {"cross, mode 0, only the south-west", terrain_crosswall, 0, seen_sw, symbol_trcorner, 0},
        {"cross, mode 0, north-west and north-east", terrain_crosswall, 0, seen_nw | seen_ne, symbol_tuwall, 0},
        {"cross, mode 0, from the east", terrain_crosswall, 0, seen_e, symbol_trwall, 0},
        {"cross, mode 0, from the south", terrain_crosswall, 0, seen_s, symbol_tdwall, 0},
        {"cross, mode 0, from the west", terrain_crosswall, 0, seen_w, symbol_tlwall, 0},
        {"cross, mode 0, all round", terrain_crosswall, 0, 255, symbol_crosswall, 0},
        {"cross, mode 1, only what it rotates to the south-east", terrain_crosswall, 1, seen_nw, symbol_stone, 0},
        {"cross, mode 4, from the north-west", terrain_crosswall, 4, seen_nw, symbol_brcorner, 0},
        {"cross, mode 4, from the east", terrain_crosswall, 4, seen_e, symbol_blcorner, 0},
        {"cross, mode 4, east and west", terrain_crosswall, 4, seen_e | seen_w, symbol_crosswall, 0},
        {"cross, mode 4, from the north", terrain_crosswall, 4, seen_n, symbol_tuwall, 0},
        {"cross, mode 4, from the west", terrain_crosswall, 4, seen_w, symbol_tlwall, 0},
        {"cross, mode 4, from the south", terrain_crosswall, 4, seen_s, symbol_trcorner, 0},
        {"cross, mode 5, from the north", terrain_crosswall, 5, seen_n, symbol_blcorner, 0},
        {"cross, mode 5, from the west", terrain_crosswall, 5, seen_w, symbol_trcorner, 0},
        {"cross, mode 5, from the north-west", terrain_crosswall, 5, seen_nw, symbol_stone, 0},
        {"cross, mode 5, mixed", terrain_crosswall, 5, seen_nw | seen_n, symbol_crosswall, 0},
        {"cross, mode 6, from the north-west", terrain_crosswall, 6, seen_nw, symbol_brcorner, 0},
        {"cross, mode 6, from the east", terrain_crosswall, 6, seen_e, symbol_tlcorner, 0},
        {"cross, mode 6, from the north-east", terrain_crosswall, 6, seen_ne, symbol_stone, 0},
        {"cross, mode 6, mixed", terrain_crosswall, 6, seen_nw | seen_ne, symbol_crosswall, 0},
    };
    // The extra value matters for the secret doors: they share one terrain, and the
    // cell_horizontal bit picks the horizontal symbol.
    for (const row &r : rows) EXPECT_EQ(angle(r.terrain, r.mode, r.seen, r.extra), r.symbol) << r.name;
    // The streamed text is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(port_recorder::lines.empty()) << port_recorder::lines.front();
}

TEST_F(WallModes, UnexpectedCasesAreReportedAndShowStone) {
    struct row {
        int terrain, mode, seen;
        const char *report;
        int symbol;
    };
    // Being seen from no side at all is reported for a T-wall and a cross. The cross is the
    // exception to the rule of showing stone: it falls through to the full cross symbol. The last
    // two reports contain the number of the terrain, so they change if the terrain values are
    // renumbered.
    const row rows[] = {
        {terrain_vwall, 3, seen_e, "wall_angle: unknown vwall mode 3", symbol_stone},
        {terrain_hwall, 5, seen_n, "wall_angle: unknown hwall mode 5", symbol_stone},
        {terrain_brcorner, 3, seen_n, "wall_angle: unknown brcorn mode 3", symbol_stone},
        {terrain_tdwall, 0, 0, "wall_angle: tdwall: case 0: seenv = 0x0", symbol_stone},
        {terrain_tlwall, 4, seen_e, "wall_angle: unknown T wall mode 4", symbol_stone},
        {terrain_crosswall, 7, seen_e, "wall_angle: unknown crosswall mode", symbol_stone},
        {terrain_crosswall, 4, 0, "wall_angle: bottom of crwall check", symbol_crosswall},
        {terrain_room, 0, seen_e, "wall_angle: unexpected wall type 24", symbol_stone},
        {terrain_dbwall, 0, seen_e, "wall_angle: unexpected wall type 12", symbol_stone},
    };
    for (const row &r : rows) {
        // Emptied for each row, so that a report left by an earlier row cannot satisfy the check.
        port_recorder::lines.clear();
        EXPECT_EQ(angle(r.terrain, r.mode, r.seen), r.symbol) << r.report;
        EXPECT_TRUE(port_recorder::reported(r.report)) << r.report;
    }
    // A T-wall in mode 1 seen only from its flat side is stone without a report.
    port_recorder::lines.clear();
    // For a T-wall pointing down the flat side is the north, which mode 1 declares to be rock.
    // Having been seen from there is an ordinary case, so stone is shown silently; with no seen
    // side at all, as in the next call, the same symbol comes with a report.
    EXPECT_EQ(angle(terrain_tdwall, 1, seen_nw | seen_n), symbol_stone);
    EXPECT_TRUE(port_recorder::lines.empty());
    EXPECT_EQ(angle(terrain_tdwall, 1, 0), symbol_stone);
    EXPECT_TRUE(port_recorder::reported("wall_angle: tdwall: case 1: seenv = 0x0"));
}

}  // namespace
