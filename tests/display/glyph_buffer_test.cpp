// The screen glyph buffer: what show_glyph keeps and refuses, what a flush
// sends to the window port, the temporary overlays, the full redraw and the
// engulfed and under-water views.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/flags.h"
#include "core/hero.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "port_recorder.h"
#include "tests/dungeon/lit_floor.h"
#include "tests/support/fresh_game.h"

namespace {

using port_recorder::call;

class GlyphBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_for_test();
        port_recorder::install();
        hero_monster = monster{};
        make_dark_floor_level();
        // These flags, like the overlays, outlive a test. A delay left on by a test that stopped
        // halfway would silence each flush in the next one.
        delay_flushing = flushing_now = false;
        tmp_at(tmp_free_all, 0);
        // Clearing comes after the overlays are dropped and the floor is built, so a test starts
        // with glyph 6910 in the cells and nothing marked as changed.
        clear_glyph_buffer();
        gflags.status_redraw = gflags.status_redraw_full = false;
    }
    void TearDown() override {
        // Overlays go first, while the recorder and the level that they may refer to are still in
        // place.
        tmp_at(tmp_free_all, 0);
        port_recorder::remove();
        forget_floor_level();
    }
    // Sight is stored row first, as [y][x], the reverse of level_cell(x, y). Setting adds two bits
    // and keeps the others, while out_of_sight clears them all.
    static void in_sight(int x, int y) { current_sight.rows[y][x] |= sight_in_sight | sight_could_see; }
    static void out_of_sight(int x, int y) { current_sight.rows[y][x] = 0; }
};

TEST_F(GlyphBuffer, OffMapPositionsAndBadGlyphsAreReportedAndDropped) {
    show_glyph(0, 5, 6929);
    EXPECT_TRUE(port_recorder::lines.empty()) << "column 0 is dropped silently";

    struct row {
        int x, y, glyph;
        const char *report;
    };
    // The report gives the glyph's class and its offset there: 6929 is index 19 of a class that
    // begins at 6910. Positions end at column 79 and row 20, so 80 and 21 are the first bad ones.
    // Glyph 11698 is the first above the valid range.
    const row rows[] = {
        {80, 5, 6929, "show_glyph:  bad pos 80 5 with glyph 6929 [cmap_index 19]."},
        {5, 21, 40, "show_glyph:  bad pos 5 21 with glyph 40 [monster 40]."},
        {-3, -1, 3048, "show_glyph:  bad pos -3 -1 with glyph 3048 [invisible mon 0]."},
        {200, 7, 10142, "show_glyph:  bad pos 200 7 with glyph 10142 [warning 6]."},
        {5, 5, 11698, "show_glyph:  bad glyph 11698 [max 11698] at (5,5)."},
        {5, 5, -1, "show_glyph:  bad glyph -1 [max 11698] at (5,5)."},
    };
    for (const row &r : rows) {
        port_recorder::lines.clear();
        show_glyph(r.x, r.y, r.glyph);
        EXPECT_TRUE(port_recorder::reported(r.report)) << r.report;
    }
    // A refused glyph must leave no trace: neither a changed mark nor a new glyph in any cell, so
    // the flush that follows has nothing to draw.
    for (int y = 0; y < map_rows; ++y)
        for (int x = 0; x < map_columns; ++x) {
            ASSERT_EQ(glyph_buffer[y][x].changed, 0) << x << "," << y;
            ASSERT_EQ(glyph_buffer[y][x].glyph, 6910);
        }
    flush_glyph_buffer(0);
    EXPECT_TRUE(port_recorder::draws().empty());
}

TEST_F(GlyphBuffer, AFlushSendsEachChangedCellOnceAndPlacesTheCursor) {
    hero.x = 7;
    hero.y = 3;
    // The cells are filled out of order on purpose. The flush goes by rows and from left to right
    // within a row, so (1, 0) is drawn first, (3, 4) comes before (12, 4), and (79, 20) is last.
    show_glyph(12, 4, 100);
    show_glyph(3, 4, 200);
    show_glyph(3, 4, 201);  // the last glyph shown wins
    show_glyph(79, 20, 6929);
    show_glyph(1, 0, 6930);
    port_recorder::calls.clear();
    flush_glyph_buffer(1);
    const std::vector<call> expected = {
        {"draw", map_window_id, 1, 0, 6930},   {"draw", map_window_id, 3, 4, 201},
        {"draw", map_window_id, 12, 4, 100},   {"draw", map_window_id, 79, 20, 6929},
        {"cursor", map_window_id, 7, 3, 0},    {"cursor", map_window_id, -1, -1, 0},
        {"show", map_window_id, 0, 0, 0},
    };
    EXPECT_EQ(port_recorder::calls, expected);
    // A clean row is kept as an empty range, with its first column greater than its last.
    for (const glyph_row_range &r : glyph_row_ranges) EXPECT_GT(r.first, r.last) << "every row is clean again";

    // Nothing changed: nothing is drawn; without the cursor flag no cursor calls.
    port_recorder::calls.clear();
    flush_glyph_buffer(0);
    EXPECT_EQ(port_recorder::calls, (std::vector<call>{{"show", map_window_id, 0, 0, 0}}));

    // The same glyph again is sent again: the buffer never compares.
    show_glyph(12, 4, 100);
    port_recorder::calls.clear();
    flush_glyph_buffer(0);
    EXPECT_EQ(port_recorder::draws(), (std::vector<call>{{"draw", map_window_id, 12, 4, 100}}));
    EXPECT_EQ(screen_glyph_at(12, 4), 100);
}

TEST_F(GlyphBuffer, DelayingAndReentry) {
    hero.x = 2;
    hero.y = 2;
    show_glyph(5, 5, 300);
    port_recorder::calls.clear();
    // An argument of -1 switches the delay over instead of flushing, so calls with it must come in
    // pairs.
    flush_glyph_buffer(-1);  // delaying on: nothing goes out
    EXPECT_TRUE(port_recorder::calls.empty());
    EXPECT_TRUE(delay_flushing);
    // An ordinary flush during the delay is dropped, but the changed cell stays marked and goes
    // out when the delay ends.
    flush_glyph_buffer(1);
    EXPECT_TRUE(port_recorder::calls.empty());
    flush_glyph_buffer(-1);  // off again: one flush with the cursor on the hero
    EXPECT_FALSE(delay_flushing);
    const std::vector<call> expected = {
        {"draw", map_window_id, 5, 5, 300},
        {"cursor", map_window_id, 2, 2, 0},
        {"cursor", map_window_id, -1, -1, 0},
        {"show", map_window_id, 0, 0, 0},
    };
    EXPECT_EQ(port_recorder::calls, expected);

    // A port that flushes from inside draw_glyph gets nothing twice.
    static int draws = 0;
    draws = 0;
    // Each draw calls the flush again while the outer one is running. The inner call must return
    // at once; otherwise cells would be sent twice or the calls would nest without end.
    active_port.draw_glyph = [](int, int, int, int) {
        ++draws;
        flush_glyph_buffer(1);
    };
    show_glyph(5, 5, 300);
    show_glyph(6, 5, 301);
    flush_glyph_buffer(0);
    EXPECT_EQ(draws, 2);
    EXPECT_FALSE(flushing_now);
}

TEST_F(GlyphBuffer, AFlushRedrawsTheStatusWhenAsked) {
    gflags.status_redraw = true;
    flush_glyph_buffer(0);
    EXPECT_FALSE(gflags.status_redraw);
}

TEST_F(GlyphBuffer, ClearingAndScreenGlyphs) {
    show_glyph(5, 5, 300);
    clear_glyph_buffer();
    EXPECT_EQ(screen_glyph_at(5, 5), 6910);
    port_recorder::calls.clear();
    flush_glyph_buffer(0);
    EXPECT_TRUE(port_recorder::draws().empty());
    // Each position is one step outside one edge of the map. The answer there is 6929, not the
    // 6910 of an empty cell.
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{-1, 0}, {0, -1}, {80, 0}, {0, 21}}) EXPECT_EQ(screen_glyph_at(x, y), 6929);

    port_recorder::calls.clear();
    gflags.status_redraw_full = false;
    clear_map_window();
    EXPECT_EQ(port_recorder::calls, (std::vector<call>{{"show", message_window_id, 0, 0, 0},
                                                       {"blank", map_window_id, 0, 0, 0}}));
    EXPECT_TRUE(gflags.status_redraw_full);
}

// ---------------------------------------------------------------------------
// Temporary overlays.

TEST_F(GlyphBuffer, AFlashMovesOneGlyphAndRestoresWhereItWas) {
    // tmp_at takes either a command with a glyph or a position. The first tmp_at below opens the
    // overlay, the next three move it, and tmp_end closes it. The middle square is out of sight,
    // to separate restoring the old place from showing the new one.
    in_sight(10, 5);
    out_of_sight(11, 5);
    in_sight(12, 5);
    level_cell(11, 5).remembered = cmap_to_glyph(symbol_corridor);
    tmp_at(tmp_flash, 7000);
    tmp_at(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), 7000);
    tmp_at(11, 5);  // out of sight: the old square is restored, nothing is shown
    EXPECT_EQ(screen_glyph_at(10, 5), cmap_to_glyph(symbol_room));
    // The corridor remembered here is not painted either: the skipped square keeps what the screen
    // had, which is still 6910.
    EXPECT_EQ(screen_glyph_at(11, 5), 6910);
    tmp_at(12, 5);
    EXPECT_EQ(screen_glyph_at(12, 5), 7000);
    tmp_at(tmp_end, 0);
    EXPECT_EQ(screen_glyph_at(12, 5), cmap_to_glyph(symbol_room));
    EXPECT_TRUE(port_recorder::lines.empty());
}

TEST_F(GlyphBuffer, AnAlwaysOverlayShowsOutOfSightToo) {
    out_of_sight(11, 5);
    level_cell(11, 5).remembered = cmap_to_glyph(symbol_corridor);
    tmp_at(tmp_always, 7001);
    tmp_at(11, 5);
    EXPECT_EQ(screen_glyph_at(11, 5), 7001);
    // The new glyph counts only from the next position on. What is already on the screen stays
    // until it is moved or ended.
    tmp_at(tmp_change_glyph, 7002);
    EXPECT_EQ(screen_glyph_at(11, 5), 7001) << "changing the glyph shows nothing";
    tmp_at(tmp_end, 0);
    // Out of sight, the square is restored from memory, so the corridor comes back and not the
    // floor that is really there.
    EXPECT_EQ(screen_glyph_at(11, 5), cmap_to_glyph(symbol_corridor));
}

TEST_F(GlyphBuffer, ABeamLeavesItsTrailUntilItEnds) {
    for (int x = 10; x <= 14; ++x) in_sight(x, 8);
    out_of_sight(15, 8);
    // Unlike a flash, a beam does not restore the previous square when it moves, so the five
    // squares in sight all hold its glyph, 7065, until the end.
    tmp_at(tmp_beam, zapdir_to_glyph(1, 0, 2));
    for (int x = 10; x <= 15; ++x) tmp_at(x, 8);
    for (int x = 10; x <= 14; ++x) EXPECT_EQ(screen_glyph_at(x, 8), 7065) << x;
    EXPECT_EQ(screen_glyph_at(15, 8), 6910) << "not in sight: not shown";

    // A nested flash ends back in the beam.
    tmp_at(tmp_flash, 7100);
    tmp_at(12, 8);
    tmp_at(tmp_end, 0);
    // The first end closed the flash and this one closes the beam. Overlays end in the reverse of
    // the order in which they were opened, and each needs its own tmp_end.
    tmp_at(tmp_end, 0);
    for (int x = 10; x <= 14; ++x) EXPECT_EQ(screen_glyph_at(x, 8), cmap_to_glyph(symbol_room)) << x;
    EXPECT_TRUE(port_recorder::lines.empty());

    // No overlay is open any more, so a bare position is reported and the square keeps its floor
    // glyph.
    tmp_at(13, 8);
    EXPECT_TRUE(port_recorder::reported("tmp_at: tglyph not initialized"));
    EXPECT_EQ(screen_glyph_at(13, 8), cmap_to_glyph(symbol_room));
}

TEST_F(GlyphBuffer, OverlayPositionsOffTheMapAreReportedAndNotKept) {
    tmp_at(tmp_always, 7001);
    tmp_at(81, 3);
    EXPECT_TRUE(port_recorder::reported("show_glyph:  bad pos 81 3 with glyph 7001 [explosion 8]."));
    tmp_at(tmp_end, 0);  // nothing recorded, nothing to restore
    // Two overlays are open at once and a single tmp_free_all drops both. The complaint from the
    // tmp_end below proves that none was left.
    tmp_at(tmp_beam, 7056);
    tmp_at(tmp_flash, 7056);
    tmp_at(tmp_free_all, 0);
    port_recorder::lines.clear();
    tmp_at(tmp_end, 0);
    EXPECT_TRUE(port_recorder::reported("tmp_at: tglyph not initialized"));
}

// ---------------------------------------------------------------------------
// Redraw and the special views.

TEST_F(GlyphBuffer, ARedrawShowsEveryRememberedSquare) {
    // The hero needs a column other than 0, since redraw_map does nothing for a hero who is not
    // placed, as the end of this test shows.
    hero.x = 40;
    hero.y = 10;
    hero.polyform_kind = mk_human;
    level_cell(3, 3).remembered = cmap_to_glyph(symbol_fountain);
    level_cell(70, 18).remembered = cmap_to_glyph(symbol_corridor);
    level_cell(40, 10).remembered = cmap_to_glyph(symbol_room);
    port_recorder::calls.clear();
    redraw_map();
    EXPECT_TRUE(gflags.status_redraw_full);
    flush_glyph_buffer(0);
    EXPECT_EQ(port_recorder::calls.front(), (call{"show", message_window_id, 0, 0, 0}));
    std::vector<call> draws = port_recorder::draws();
    // Three squares are remembered, and the hero stands on one of them. That square is drawn once,
    // with the hero's glyph in place of the floor, so there are three draws and not four.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0], (call{"draw", map_window_id, 3, 3, cmap_to_glyph(symbol_fountain)}));
    EXPECT_EQ(draws[1], (call{"draw", map_window_id, 40, 10, mk_human * 4})) << "the hero over the floor";
    EXPECT_EQ(draws[2], (call{"draw", map_window_id, 70, 18, cmap_to_glyph(symbol_corridor)}));

    // No hero placed: nothing at all.
    hero.x = 0;
    port_recorder::calls.clear();
    redraw_map();
    EXPECT_TRUE(port_recorder::calls.empty());
}

TEST_F(GlyphBuffer, ARedrawWhileEngulfedShowsTheHeroAndTheBorder) {
    // hero.holder keeps the address of this record until after the test body has returned, when
    // TearDown runs. A plain local would be gone by then.
    static monster engulfer;
    engulfer = monster{};
    engulfer.kind = &monster_kinds[mk_human];
    hero.x = 1;  // the west border lies off the map
    hero.y = 10;
    hero.polyform_kind = mk_human;
    hero.holder = &engulfer;
    hero.state_bits = state_engulfed;
    level_cell(30, 3).remembered = cmap_to_glyph(symbol_fountain);
    redraw_map();
    port_recorder::calls.clear();
    flush_glyph_buffer(0);
    // Each monster kind has eight border glyphs, numbered row by row around the hero with the
    // centre left out: 0 to 2 above, 3 and 4 beside, 5 to 7 below. With the hero in column 1,
    // pieces 0, 3 and 5 would fall in column 0 and are not drawn, which leaves five pieces and the
    // hero.
    const int base = glyph_swallow_base + mk_human * 8;
    const std::vector<call> expected = {
        {"draw", map_window_id, 1, 9, base + 1},  {"draw", map_window_id, 2, 9, base + 2},
        {"draw", map_window_id, 1, 10, mk_human * 4}, {"draw", map_window_id, 2, 10, base + 4},
        {"draw", map_window_id, 1, 11, base + 6}, {"draw", map_window_id, 2, 11, base + 7},
    };
    EXPECT_EQ(port_recorder::draws(), expected);

    // The next update blanks the old block before drawing around the new place.
    hero.x = 5;
    // The view has to remember where it was last drawn, because the hero's position has already
    // changed and no longer tells which squares to blank.
    show_engulfed_view(0);
    EXPECT_EQ(screen_glyph_at(1, 10), 6910);
    EXPECT_EQ(screen_glyph_at(2, 9), 6910);
    EXPECT_EQ(screen_glyph_at(4, 9), base + 0);
    EXPECT_EQ(screen_glyph_at(5, 10), mk_human * 4);
    // While engulfed only the hero's square is ever updated.
    update_square(30, 3);
    EXPECT_EQ(screen_glyph_at(30, 3), 6910);
}

TEST_F(GlyphBuffer, UnderWaterOnlyTheWaterNextToTheHeroIsShown) {
    hero.x = 20;
    hero.y = 10;
    hero.polyform_kind = mk_human;
    hero.state_bits = state_under_water;
    for (int x = 18; x <= 22; ++x)
        for (int y = 8; y <= 12; ++y) {
            level_cell(x, y).terrain = terrain_pool;
            level_cell(x, y).remembered = cmap_to_glyph(symbol_pool);
        }
    level_cell(21, 10).terrain = terrain_room;  // a dry square next to the hero
    level_cell(21, 10).remembered = cmap_to_glyph(symbol_room);
    // With all 25 squares out of sight, the water that appears next to the hero must come from the
    // underwater rule and not from ordinary sight.
    for (int x = 18; x <= 22; ++x)
        for (int y = 8; y <= 12; ++y) out_of_sight(x, y);

    redraw_map();
    EXPECT_EQ(screen_glyph_at(20, 10), mk_human * 4);
    EXPECT_EQ(screen_glyph_at(19, 9), cmap_to_glyph(symbol_pool));
    EXPECT_EQ(screen_glyph_at(21, 10), 6910) << "a dry square is not updated";
    EXPECT_EQ(screen_glyph_at(18, 10), 6910) << "two squares away";
    update_square(21, 10);
    EXPECT_EQ(screen_glyph_at(21, 10), 6910);

    // Blind, the water around is dark.
    hero.properties[prop_blinded].intrinsic = 50;
    show_underwater_view(1);
    EXPECT_EQ(screen_glyph_at(19, 9), 6910);
    EXPECT_EQ(screen_glyph_at(20, 10), mk_human * 4);

    // Mode 2 defers the clear to the next update.
    hero.properties[prop_blinded].intrinsic = 0;
    // This far glyph shows when the clear happens: it survives the call with mode 2 and disappears
    // at the call with mode 0, which also draws the water around the hero again.
    show_glyph(60, 15, 300);
    show_underwater_view(2);
    EXPECT_EQ(screen_glyph_at(60, 15), 300);
    show_underwater_view(0);
    EXPECT_EQ(screen_glyph_at(60, 15), 6910);
    EXPECT_EQ(screen_glyph_at(19, 9), cmap_to_glyph(symbol_pool));
}

}  // namespace
