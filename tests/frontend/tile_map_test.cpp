// The tile map: the 9x9 view and its origin at the map's edges, the minimap
// blocks and the view box, the cursor's moves, the step-frame animation on
// the virtual clock, the hero's tile after an inventory change, and the
// overview map. Golden frames: a lit room with the hero, a pet and objects,
// and the overview map of the same level.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/frontend/tile_view_fixture.h"

namespace {

using tile_view_test::TileView;

class TileMap : public TileView {
protected:
    // A lit room of 9x5 squares with the hero, a pet and a few objects.
    void build_room_level() {
        room(30, 7, 38, 11);
        terrain(34, 6, terrain_door, symbol_doorway, cell_horizontal);
        for (int x = 34, y = 5; y >= 3; --y) terrain(x, y, terrain_corridor, symbol_corridor);
        terrain(35, 3, terrain_corridor, symbol_lit_corridor);
        terrain(37, 11, terrain_stairs, symbol_down_stairs, stairs_leads_down);
        hero.x = 33;
        hero.y = 9;
        hero.dx = 1;
        monster *dog = monster_on(mk_little_dog, 35, 9);
        dog->tameness = 10;
        dog->peaceful = true;
        dog->facing_right = false;
        floor_object(kind_long_sword, 31, 8);
        floor_object(kind_gold_piece, 37, 8);
        floor_object(kind_potion_water, 31, 10);
        floor_object(kind_heavy_iron_ball, 36, 10);
        show_level();
        show_square(33, 9, mk_human * 4);
        show_square(35, 9, glyph_pet_base + mk_little_dog * 4);
        show_square(31, 8, object_kind_glyph(kind_long_sword));
        show_square(37, 8, object_kind_glyph(kind_gold_piece));
        show_square(31, 10, object_kind_glyph(kind_potion_water));
        show_square(36, 10, object_kind_glyph(kind_heavy_iron_ball));
        centre_on_hero();
    }
public:
    // A one-line menu opened over the view and left with ESC once the pet's
    // step frames have been drawn beneath it.
    void menu_over_the_view() { run_one_line_menu("wait 350\nchar esc\n"); }

protected:
    // The hero's step to the east, shown.
    static void step_east() {
        show_square(hero.x, hero.y, level_cell(hero.x, hero.y).remembered);
        ++hero.x;
        show_square(hero.x, hero.y, mk_human * 4);
        centre_on_hero();
    }
    // The 8 rows of the overview cell of a square: P0, P1, P2 bytes.
    static std::vector<uint8_t> overview_cell(int x, int y) {
        std::vector<uint8_t> v;
        for (int p = 0; p < 3; ++p)
            for (int r = 0; r < 6; ++r) v.push_back(screen_planes[p][(53 + 6 * y + r) * plane_row_bytes + x]);
        return v;
    }
    static std::vector<uint8_t> overview_pattern(int p, int background) {
        std::vector<uint8_t> v(overview_background_patterns[background], overview_background_patterns[background] + 6);
        v.insert(v.end(), overview_foreground_patterns[p], overview_foreground_patterns[p] + 12);
        return v;
    }
};

TEST_F(TileMap, ViewAtTheLeftEdgeShowsTheOutsideTile) {
    room(2, 5, 6, 9);
    hero.x = 5;
    hero.y = 6;
    terrain(1, 6, terrain_door, symbol_doorway);
    show_level();
    show_square(5, 6, mk_human * 4);
    centre_on_hero();  // the view first shows the room where the outside will be
    hero.x = 1;
    show_square(1, 6, mk_human * 4);
    centre_on_hero();
    EXPECT_EQ(tile_view.x0, -3);
    EXPECT_EQ(tile_view.y0, 2);
    // Columns -3..0 are off the map (column 0 is never shown): the outside
    // tile on its own yellow ground, whatever the position showed before.
    std::vector<uint8_t> want(100, 0xFF);
    want.insert(want.end(), outside_map_tile, outside_map_tile + 200);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 9; ++j) ASSERT_EQ(view_tile_bytes(i, j), want) << i << "," << j;
    // Column 1 is drawn from its tiles: the hero's square has its background in P0.
    std::vector<uint8_t> hero_square = view_tile_bytes(4, 4);
    const square_tile &t = square_tiles[1][6];
    EXPECT_EQ(0, std::memcmp(hero_square.data(), background_tile_images[t.background], 5))
        << "the first row of the doorway's background";
}

TEST_F(TileMap, ViewAtTheBottomRightEdge) {
    hero.x = 79;
    hero.y = 20;
    terrain(79, 20, terrain_room, symbol_room);
    show_level();
    centre_on_hero();
    EXPECT_EQ(tile_view.x0, 75);
    EXPECT_EQ(tile_view.y0, 16);
    std::vector<uint8_t> got = view_tile_bytes(8, 8);
    EXPECT_EQ(std::vector<uint8_t>(got.begin() + 100, got.end()),
              std::vector<uint8_t>(outside_map_tile, outside_map_tile + 200));
    got = view_tile_bytes(4, 5);
    EXPECT_EQ(std::vector<uint8_t>(got.begin() + 100, got.end()),
              std::vector<uint8_t>(outside_map_tile, outside_map_tile + 200))
        << "row 21 lies below the map";
}

TEST_F(TileMap, MinimapBlocksAndBlanking) {
    hero.x = 40;
    hero.y = 10;
    centre_on_hero();
    // Far from the view box: the block of square (x, y) is at (432 + 2x, 167 + 2y).
    terrain(5, 3, terrain_stairs, symbol_up_stairs, stairs_leads_up);
    show_square(5, 3, cmap_to_glyph(symbol_up_stairs));
    terrain(6, 3, terrain_vwall, symbol_vwall);
    show_square(6, 3, cmap_to_glyph(symbol_vwall));
    monster_on(mk_little_dog, 7, 3);
    show_square(7, 3, mk_little_dog * 4);
    const struct {
        int x, y, colour;
    } cases[] = {{5, 3, minimap_red}, {6, 3, minimap_yellow}, {7, 3, minimap_white}};
    for (const auto &c : cases)
        for (int dx = 0; dx < 2; ++dx)
            for (int dy = 0; dy < 2; ++dy)
                EXPECT_EQ(pixel_class(432 + 2 * c.x + dx, 167 + 2 * c.y + dy), c.colour) << c.x;
    EXPECT_NE(pixel_class(432 + 2 * 5 - 1, 167 + 2 * 3), minimap_red) << "the block is 2 pixels wide";
    EXPECT_EQ(pixel_class(432 + 2 * 8, 167 + 2 * 3), minimap_black) << "a square never shown";

    active_port.blank_window(map_window_id);
    for (const auto &c : cases) EXPECT_EQ(pixel_class(432 + 2 * c.x, 167 + 2 * c.y), minimap_black);
    EXPECT_EQ(square_tiles[5][3].flags, tile_dark_look);
    EXPECT_EQ(square_tiles[5][3].background, 16u);
}

TEST_F(TileMap, TheTextScreenIsLeftAloneUntilTheMapIsShownAgain) {
    hero.x = 40;
    hero.y = 10;
    centre_on_hero();
    active_port.blank_window(text_screen_id);
    std::vector<uint8_t> text_screen[3];
    for (int p = 0; p < 3; ++p) text_screen[p].assign(screen_planes[p], screen_planes[p] + plane_bytes);
    terrain(5, 3, terrain_stairs, symbol_up_stairs, stairs_leads_up);
    show_square(5, 3, cmap_to_glyph(symbol_up_stairs));
    active_port.place_cursor(map_window_id, 41, 10);
    active_port.place_cursor(map_window_id, -1, -1);
    queue_map_effect(40, 9, map_effect_hit);
    start_map_effect(false);
    finish_map_effects();
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(0, std::memcmp(text_screen[p].data(), screen_planes[p], plane_bytes)) << "plane " << p;

    // Shown again: the frame, the minimap with what came meanwhile, one box.
    active_port.show_window(map_window_id, false);
    EXPECT_TRUE(map_frame_drawn);
    EXPECT_EQ(pixel_class(432 + 10, 167 + 6), minimap_red);
    int left = 432 + 2 * 36, top = 167 + 2 * 6;
    EXPECT_EQ(pixel_class(left, top), minimap_red);
    EXPECT_EQ(pixel_class(left + 1, top + 1), minimap_black);
}

TEST_F(TileMap, ViewBoxOutlinesTheViewWithoutAccumulating) {
    hero.x = 40;
    hero.y = 10;
    centre_on_hero();
    // The view is squares 36..44, 6..14: an 18x18 outline inverted over black.
    int left = 432 + 2 * 36, top = 167 + 2 * 6;
    EXPECT_EQ(pixel_class(left, top), minimap_red);
    EXPECT_EQ(pixel_class(left + 17, top + 17), minimap_red);
    EXPECT_EQ(pixel_class(left, top + 9), minimap_red);
    EXPECT_EQ(pixel_class(left + 1, top + 1), minimap_black) << "inside the box";
    std::vector<uint8_t> planes_before(screen_planes[1], screen_planes[1] + plane_bytes);

    // Moving the cursor one square right of the view shifts the view one column.
    active_port.place_cursor(map_window_id, 44, 10);
    EXPECT_EQ(tile_view.x0, 36);
    active_port.place_cursor(map_window_id, 45, 10);
    EXPECT_EQ(tile_view.x0, 37);
    EXPECT_EQ(tile_view.cursor_x, 45);
    EXPECT_EQ(pixel_class(left, top + 9), minimap_black) << "the old box is gone";
    EXPECT_EQ(pixel_class(left + 2, top + 9), minimap_red);
    // Above the view: the view moves by the cursor's own step, 8 rows up.
    active_port.place_cursor(map_window_id, 40, 2);
    EXPECT_EQ(tile_view.y0, -2);
    active_port.place_cursor(map_window_id, -1, 5);  // does nothing
    EXPECT_EQ(tile_view.y0, -2);
    EXPECT_EQ(tile_view.cursor_y, 2);

    for (int i = 0; i < 5; ++i) {
        active_port.place_cursor(map_window_id, 40, 10);
        active_port.place_cursor(map_window_id, -1, -1);
        show_square(41, 10, cmap_to_glyph(symbol_stone));
    }
    EXPECT_EQ(0, std::memcmp(planes_before.data(), screen_planes[1], plane_bytes));
}

TEST_F(TileMap, ViewBoxLeavesOutLinesOffTheMap) {
    // The view of squares 36..44 with y0 = -3: no top line, side pixels only
    // on the rows of map rows 0..20.
    int left = 432 + 2 * 36, top = 167 + 2 * -3;
    hero.x = 10;
    hero.y = 10;
    centre_on_hero();
    std::vector<int> before;
    for (int py = top; py < 167; ++py) before.push_back(pixel_class(left, py) * 8 + pixel_class(left + 5, py));
    hero.x = 40;
    hero.y = 1;
    centre_on_hero();
    std::vector<int> after;
    for (int py = top; py < 167; ++py) after.push_back(pixel_class(left, py) * 8 + pixel_class(left + 5, py));
    EXPECT_EQ(after, before) << "nothing drawn above the map";
    EXPECT_EQ(pixel_class(left, 167), minimap_red) << "a side pixel on map row 0";
    EXPECT_EQ(pixel_class(left + 5, 167), minimap_black) << "no top line";
    EXPECT_EQ(pixel_class(left + 5, top + 17), minimap_red) << "the bottom line";

    // y0 = 15: no bottom line, which would lie below row 20.
    int bottom = 167 + 2 * 15 + 17;
    hero.x = 10;
    hero.y = 19;
    centre_on_hero();
    std::vector<int> below;
    for (int py = 167 + 2 * 21; py <= bottom; ++py) below.push_back(pixel_class(left + 5, py) * 8 + pixel_class(left, py));
    hero.x = 40;
    centre_on_hero();
    EXPECT_EQ(pixel_class(left + 5, 167 + 2 * 15), minimap_red) << "the top line";
    EXPECT_EQ(pixel_class(left, 167 + 2 * 20 + 1), minimap_red) << "a side pixel on map row 20";
    std::vector<int> below_after;
    for (int py = 167 + 2 * 21; py <= bottom; ++py)
        below_after.push_back(pixel_class(left + 5, py) * 8 + pixel_class(left, py));
    EXPECT_EQ(below_after, below) << "nothing drawn below the map";
}

TEST_F(TileMap, StepFramesFollowTheSpeedOnTheVirtualClock) {
    build_room_level();
    monster *sleeper = monster_on(mk_little_dog, 36, 8);
    sleeper->asleep = true;
    show_square(36, 8, mk_little_dog * 4);
    terrain(32, 8, terrain_room, symbol_room, cell_lit);
    monster *walker = monster_on(mk_human, 32, 8);  // speed 12
    show_square(32, 8, mk_human * 4);
    centre_on_hero();
    uint32_t walker_tile = square_tiles[32][8].foreground;
    uint32_t sleeper_tile = square_tiles[36][8].foreground;
    (void)walker;
    std::vector<int> flips;
    uint32_t last = walker_tile;
    for (int tick = 1; tick <= 15; ++tick) {
        plat_sleep(100);
        active_port.poll_window_events();
        uint32_t now = square_tiles[32][8].foreground;
        if (now != last) flips.push_back(tick);
        last = now;
        EXPECT_EQ(now & ~1u, walker_tile & ~1u) << "only the step frame changes";
        ASSERT_EQ(square_tiles[36][8].foreground, sleeper_tile) << "an asleep monster never moves";
    }
    // Period 4: the countdown runs 4, 3, 2, 1, 0 and the frame changes when
    // it would go below 0, so each frame stays 5 ticks.
    EXPECT_EQ(flips, (std::vector<int>{5, 10, 15}));
    // The frame shown is the one stored.
    std::vector<uint8_t> drawn = view_tile_bytes(32 - tile_view.x0, 8 - tile_view.y0);
    const uint8_t *image = foreground_tile_images[square_tiles[32][8].foreground];
    EXPECT_EQ(0, std::memcmp(drawn.data() + 100, image, 100));

    // A menu or the cursor stops the animation; the flush's recentring starts it again.
    active_port.place_cursor(map_window_id, 34, 9);
    last = square_tiles[32][8].foreground;
    for (int tick = 0; tick < 8; ++tick) {
        plat_sleep(100);
        active_port.poll_window_events();
    }
    EXPECT_EQ(square_tiles[32][8].foreground, last);
    active_port.place_cursor(map_window_id, -1, -1);
    EXPECT_TRUE(tile_view.animating);
}

TEST_F(TileMap, PeriodsOfNoneAndOneTickAndTheCursorBoxRedrawn) {
    build_room_level();
    // A hasted monster of speed 30 or more has period 0: a new frame every
    // tick; a detected image with no monster under it has no period either.
    int fast = -1;
    for (int k = 0; k < monster_kind_count && fast < 0; ++k)
        if (monster_kinds[k].speed >= 30 && !(monster_tile_table[k] & (1u << 16))) fast = k;
    ASSERT_GE(fast, 0);
    terrain(32, 8, terrain_room, symbol_room, cell_lit);
    monster *m = monster_on(fast, 32, 8);
    show_square(32, 8, fast * 4);
    EXPECT_EQ(square_tiles[32][8].flags & 0xFFu, 0x11u) << "period 1, countdown 1";
    m->speed = speed_fast;
    show_square(32, 8, fast * 4);
    EXPECT_EQ(square_tiles[32][8].flags & 0xFFu, 0u);
    terrain(36, 8, terrain_room, symbol_room, cell_lit);
    show_square(36, 8, glyph_detected_base + fast * 4);
    EXPECT_TRUE(square_tiles[36][8].flags & tile_animated);
    EXPECT_EQ(square_tiles[36][8].flags & 0xFFu, 0u) << "no monster there: no period";
    // The cursor left on the detected image (as a look command leaves it).
    tile_view.cursor_x = 36;
    tile_view.cursor_y = 8;

    uint32_t hasted = square_tiles[32][8].foreground, detected = square_tiles[36][8].foreground;
    for (int tick = 1; tick <= 3; ++tick) {
        plat_sleep(100);
        active_port.poll_window_events();
        EXPECT_EQ(square_tiles[32][8].foreground, hasted ^ (tick & 1)) << tick;
        EXPECT_EQ(square_tiles[36][8].foreground, detected ^ (tick & 1)) << tick;
    }
    // The cursor square is drawn again with its box.
    std::vector<uint8_t> drawn = view_tile_bytes(36 - tile_view.x0, 8 - tile_view.y0);
    const uint8_t *image = foreground_tile_images[square_tiles[36][8].foreground];
    for (int k = 0; k < 100; ++k) ASSERT_EQ(drawn[200 + k], image[100 + k] ^ cursor_box_tile[100 + k]) << k;
}

TEST_F(TileMap, RandomFacingFlipsAreDrawnColumnByColumn) {
    build_room_level();
    int kind = -1;
    for (int k = 0; k < monster_kind_count && kind < 0; ++k)
        if (!(monster_tile_table[k] & (3u << 16)) && monster_kinds[k].speed >= 30) kind = k;
    ASSERT_GE(kind, 0);
    // Two confused monsters: the left one lower down, so that a scan row by
    // row would meet the right one first.
    const int at[2][2] = {{31, 11}, {36, 7}};
    for (const auto &p : at) {
        terrain(p[0], p[1], terrain_room, symbol_room, cell_lit);
        monster *m = monster_on(kind, p[0], p[1]);
        m->confused = true;
        m->speed = speed_fast;  // a new frame on every tick
    }
    // A seed whose first two halves differ tells the orders apart.
    uint32_t seed = 1;
    for (;; ++seed) {
        seed_random(seed);
        int a = rand_below(2), b = rand_below(2);
        if (a != b) break;
    }
    seed_random(seed);
    int first = rand_below(2), second = rand_below(2);
    uint32_t before[2];
    for (int n = 0; n < 2; ++n) {
        show_square(at[n][0], at[n][1], kind * 4);
        before[n] = square_tiles[at[n][0]][at[n][1]].foreground;
        ASSERT_TRUE(square_tiles[at[n][0]][at[n][1]].flags & tile_random_facing);
    }
    seed_random(seed);
    plat_sleep(100);
    active_port.poll_window_events();
    EXPECT_EQ(square_tiles[31][11].foreground, before[0] ^ 1u ^ (first ? 2u : 0u)) << "the left column draws first";
    EXPECT_EQ(square_tiles[36][7].foreground, before[1] ^ 1u ^ (second ? 2u : 0u));
}

TEST_F(TileMap, AnimationStartsOnlyWithAMapWindow) {
    stop_tile_animation();
    map_window = -1;
    start_tile_animation();
    EXPECT_FALSE(tile_view.animating);
    map_window = map_window_id;
    start_tile_animation();
    EXPECT_TRUE(tile_view.animating);
    active_port.close_window(map_window_id);
    EXPECT_FALSE(tile_view.animating);
}

TEST_F(TileMap, InventoryChangeRecomputesTheHerosTile) {
    build_room_level();
    EXPECT_EQ(square_tiles[33][9].foreground, 1138u + 2);
    worn(kind_plate_mail, worn_bit_armor);
    worn(kind_large_shield, worn_bit_shield);
    worn(kind_long_sword, worn_bit_weapon);
    hero_monster.step_phase = true;
    active_port.inventory_changed();
    EXPECT_EQ(square_tiles[33][9].foreground, 1076u + 1);
    std::vector<uint8_t> drawn = view_tile_bytes(4, 4);
    EXPECT_EQ(0, std::memcmp(drawn.data() + 200, foreground_tile_images[1077] + 100, 100)) << "and it is shown";

    // Riding or polymorphed: the square keeps its tile.
    hero.polyform_kind = mk_little_dog;
    worn(kind_helmet, worn_bit_helmet);
    free_objects();
    active_port.inventory_changed();
    EXPECT_EQ(square_tiles[33][9].foreground, 1076u + 1);
}

TEST_F(TileMap, TheCursorBoxMarksTheCursorSquare) {
    build_room_level();
    std::vector<uint8_t> plain = view_tile_bytes(5, 4);
    active_port.place_cursor(map_window_id, 34, 9);
    active_port.show_window(map_window_id, false);
    std::vector<uint8_t> boxed = view_tile_bytes(5, 4);
    for (int k = 0; k < 100; ++k) {
        ASSERT_EQ(boxed[100 + k], plain[100 + k] ^ cursor_box_tile[k]);
        ASSERT_EQ(boxed[200 + k], plain[200 + k] ^ cursor_box_tile[100 + k]);
    }
    // Not on the hero's own square.
    active_port.place_cursor(map_window_id, 33, 9);
    std::vector<uint8_t> hero_plain = view_tile_bytes(4, 4);
    active_port.show_window(map_window_id, false);
    EXPECT_EQ(view_tile_bytes(4, 4), hero_plain);
}

TEST_F(TileMap, DarkLookDrawsNoBackground) {
    hero.x = 40;
    hero.y = 10;
    centre_on_hero();
    std::vector<uint8_t> dark = view_tile_bytes(2, 2);  // square 38, 8: never seen
    for (int k = 0; k < 100; ++k) {
        ASSERT_EQ(dark[k], 0) << "no P0";
        ASSERT_EQ(dark[200 + k], foreground_tile_images[0][100 + k]);
        ASSERT_EQ(dark[100 + k], static_cast<uint8_t>(~foreground_tile_images[0][k] ^ foreground_tile_images[0][100 + k]));
    }
}

TEST_F(TileMap, RoomGoldenFrame) {
    build_room_level();
    expect_golden("tile_view_room", headless_last_frame());
}

TEST_F(TileMap, OverviewGoldenFrameAndItsCreatures) {
    build_room_level();
    // A hostile monster beside objects whose tiles lie above 58: the iron
    // ball (710), the chain (769) and the venoms (848, 849).
    terrain(32, 10, terrain_room, symbol_room, cell_lit);
    monster_on(mk_human, 32, 10);
    show_square(32, 10, mk_human * 4);
    terrain(38, 10, terrain_room, symbol_room, cell_lit);
    show_square(38, 10, object_kind_glyph(kind_iron_chain));
    terrain(38, 7, terrain_room, symbol_room, cell_lit);
    show_square(38, 7, object_kind_glyph(kind_acid_venom));
    std::vector<uint8_t> view_before(screen_planes[0], screen_planes[0] + plane_bytes);
    tile_view.animating = false;
    keys("snap overview\nchar x\n");
    EXPECT_EQ(show_overview_map(), 0);
    EXPECT_TRUE(tile_view.animating) << "the animation starts again";
    EXPECT_EQ(0, std::memcmp(view_before.data() + 16 * plane_row_bytes, screen_planes[0] + 16 * plane_row_bytes,
                             plane_bytes - 16 * plane_row_bytes))
        << "the screen below the message rows comes back";
    std::vector<uint32_t> frame = snap_pixels("overview");
    expect_golden("overview_map", frame.data());
}

TEST_F(TileMap, OverviewShowsObjectsAsObjectsAndCreaturesByTheirMood) {
    build_room_level();
    terrain(32, 10, terrain_room, symbol_room, cell_lit);
    monster *peaceful = monster_on(mk_human, 32, 10);
    peaceful->peaceful = true;
    show_square(32, 10, mk_human * 4);
    terrain(32, 8, terrain_room, symbol_room, cell_lit);
    monster_on(mk_little_dog, 32, 8);
    show_square(32, 8, glyph_detected_base + mk_little_dog * 4);
    terrain(38, 10, terrain_room, symbol_room, cell_lit);
    show_square(38, 10, object_kind_glyph(kind_iron_chain));
    terrain(38, 7, terrain_room, symbol_room, cell_lit);
    show_square(38, 7, object_kind_glyph(kind_blinding_venom));
    terrain(30, 9, terrain_room, symbol_room, cell_lit);
    show_square(30, 9, object_kind_glyph(kind_strange_object));
    level_cell(30, 11).remembered = statue_glyph(mk_little_dog, 0);
    show_square(30, 11, statue_glyph(mk_little_dog, 0));
    show_square(35, 8, glyph_invisible);

    // Planes as the overview draws them, read inside the key wait.
    static std::vector<std::vector<uint8_t>> cells;
    static const int squares[][2] = {{36, 10}, {38, 10}, {38, 7}, {30, 9}, {32, 10}, {32, 8}, {33, 9}, {30, 11}, {35, 8}, {35, 9}};
    cells.clear();
    plat_set_timer(9, 1, [](int) {
        plat_kill_timer(9);
        for (const auto &s : squares) cells.push_back(overview_cell(s[0], s[1]));
    });
    keys("wait 5\nchar x\n");
    show_overview_map();
    ASSERT_EQ(cells.size(), std::size(squares));
    auto bg = [](int x, int y) { return static_cast<int>(square_tiles[x][y].background); };
    EXPECT_EQ(cells[0], overview_pattern(710, bg(36, 10))) << "the iron ball is no monster";
    EXPECT_EQ(cells[1], overview_pattern(769, bg(38, 10))) << "the chain";
    EXPECT_EQ(cells[2], overview_pattern(849, bg(38, 7))) << "the venom";
    EXPECT_EQ(cells[3], overview_pattern(548, bg(30, 9))) << "the strange object";
    EXPECT_EQ(cells[4], overview_pattern(3, bg(32, 10))) << "a peaceful monster";
    EXPECT_EQ(cells[5], overview_pattern(2, bg(32, 8))) << "a detected hostile monster";
    EXPECT_EQ(cells[6], overview_pattern(1, bg(33, 9))) << "the hero";
    EXPECT_EQ(cells[7], overview_pattern(60, bg(30, 11))) << "a statue";
    EXPECT_EQ(cells[8], overview_pattern(2, bg(35, 8))) << "the unseen-monster marker";
    EXPECT_EQ(cells[9], overview_pattern(3, bg(35, 9))) << "the tame, peaceful pet";
}

TEST_F(TileMap, OverviewDimCorridorAndDarkSquares) {
    build_room_level();
    static std::vector<std::vector<uint8_t>> cells;
    cells.clear();
    plat_set_timer(9, 1, [](int) {
        plat_kill_timer(9);
        cells.push_back(overview_cell(34, 4));  // a dim corridor
        cells.push_back(overview_cell(10, 15));  // never seen: dark
    });
    keys("wait 5\nchar x\n");
    show_overview_map();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], overview_pattern(0, 127));
    std::vector<uint8_t> dark(6, 0);
    for (int r = 0; r < 6; ++r)
        dark.push_back(static_cast<uint8_t>(~overview_foreground_patterns[0][r] ^ overview_foreground_patterns[0][6 + r]));
    dark.insert(dark.end(), overview_foreground_patterns[0] + 6, overview_foreground_patterns[0] + 12);
    EXPECT_EQ(cells[1], dark);
}

// Minimap blocks painted in and around the view box, its outline crossing
// some of them: the minimap comes out as the frame drawn anew from the kept
// colours, with the box drawn once over them.
TEST_F(TileMap, MinimapBlocksUnderTheViewBoxKeepItWhole) {
    for (int hero_y : {9, 2, 18}) {  // the box whole, cut at the top, cut at the bottom
        hero.x = 33;
        hero.y = hero_y;
        centre_on_hero();
        int colour = 0;
        for (int x = tile_view.x0 - 1; x <= tile_view.x0 + view_squares; ++x)
            for (int y = tile_view.y0 - 1; y <= tile_view.y0 + view_squares; ++y) {
                set_minimap_colour(x, y, colour);
                colour = (colour + 3) % 7;
            }
        std::vector<uint8_t> painted;
        auto minimap_bytes = [](std::vector<uint8_t> &bytes) {
            bytes.clear();
            for (auto &plane : screen_planes)
                for (int y = 164; y <= 211; ++y)
                    bytes.insert(bytes.end(), plane + y * plane_row_bytes + 49, plane + y * plane_row_bytes + 80);
        };
        minimap_bytes(painted);
        tile_map_open();  // the frame, the minimap from its colours and the box, drawn anew
        std::vector<uint8_t> drawn;
        minimap_bytes(drawn);
        EXPECT_EQ(painted, drawn) << "hero at row " << hero_y;
    }
}

// A show draws only the view positions whose picture changed; whatever drew
// over the view in between makes it draw them all. Each row draws over the
// view (or changes what it should show) its own way, then the map is shown:
// the planes must be those that a full redraw of the view gives, and the
// frame shown the whole conversion of those planes.
TEST_F(TileMap, AShowAfterAnythingDrawnOverTheViewEqualsAFullRedraw) {
    struct overdraw_case {
        const char *what;
        void (*draw)(TileMap &test);
    };
    static const overdraw_case cases[] = {
        {"a menu over the view", [](TileMap &t) { t.menu_over_the_view(); }},
        {"a text window", [](TileMap &t) {
             int id = active_port.open_window(window_type_text);
             for (int i = 0; i < 30; ++i) active_port.write_text(id, 0, "some text across the whole width of the screen");
             t.keys("wait 350\nchar space\nchar esc\n");
             active_port.show_window(id, true);
             active_port.close_window(id);
         }},
        {"the overview map", [](TileMap &t) {
             t.keys("char x\n");
             show_overview_map();
         }},
        {"a restored screen", [](TileMap &t) {
             save_screen();
             clear_screen();
             for (int i = 0; i < 27; ++i) text_out("over the map", text_new_line);
             // A square shown anew before the restore brings back its old picture.
             t.show_square(32, 8, glyph_pet_base + mk_little_dog * 4);
             active_port.show_window(map_window_id, false);
             restore_screen();
         }},
        {"the text screen", [](TileMap &) {
             active_port.blank_window(text_screen_id);
             text_out("a line of the text screen", text_new_line);
         }},
        {"the cursor box moved off the hero", [](TileMap &) {
             active_port.place_cursor(map_window_id, 31, 8);
         }},
        {"the cursor box moved out of the view", [](TileMap &) {
             active_port.place_cursor(map_window_id, 40, 12);
         }},
        {"a hit flash", [](TileMap &) {
             queue_map_effect(35, 9, map_effect_hit);
             start_map_effect(false);
         }},
        {"a kill flash", [](TileMap &) {
             queue_map_effect(31, 8, map_effect_kill);
             start_map_effect(false);
         }},
        {"an animation tick", [](TileMap &) {
             for (int i = 0; i < 5; ++i) tile_animation_tick();
         }},
        {"squares that changed and the view recentred", [](TileMap &t) {
             t.show_square(32, 8, glyph_pet_base + mk_little_dog * 4);
             t.show_square(35, 9, level_cell(35, 9).remembered);
             hero.x = 31;
             t.show_square(31, 9, mk_human * 4);
             t.show_square(33, 9, level_cell(33, 9).remembered);
             active_port.place_cursor(map_window_id, hero.x, hero.y);
             active_port.place_cursor(map_window_id, -1, -1);
         }},
        {"the map blanked", [](TileMap &) { active_port.blank_window(map_window_id); }},
        {"a square written under the cursor box", [](TileMap &t) {
             active_port.place_cursor(map_window_id, 31, 8);
             active_port.show_window(map_window_id, false);
             t.show_square(31, 8, glyph_pet_base + mk_little_dog * 4);
         }},
        {"the hero stepped off the cursor square", [](TileMap &t) {
             hero.x = 32;
             t.show_square(32, 9, mk_human * 4);
             t.show_square(33, 9, level_cell(33, 9).remembered);
         }},
        {"a kill flash under the cursor box", [](TileMap &) {
             active_port.place_cursor(map_window_id, 35, 9);
             active_port.show_window(map_window_id, false);
             queue_map_effect(35, 9, map_effect_kill);
             start_map_effect(false);
             finish_map_effects();
         }},
        {"a hit flash shown, then its square written", [](TileMap &t) {
             queue_map_effect(35, 9, map_effect_hit);
             start_map_effect(false);
             t.show_square(35, 9, level_cell(35, 9).remembered);
         }},
        {"a menu over squares drawn since the last present", [](TileMap &t) {
             t.show_square(32, 8, glyph_pet_base + mk_little_dog * 4);
             draw_view_square(32, 8);
             int id = active_port.open_window(window_type_menu);
             menu_id identifier = 1;
             active_port.menu_append_item(id, 0, &identifier, 'a', 0, 0, "a line as wide as the whole box is", false);
             active_port.menu_finish(id, "Pick one of these");
             t.keys("char esc\n");
             menu_pick *picks = nullptr;
             active_port.menu_run_pager(id, 0, &picks);
             std::free(picks);
             active_port.close_window(id);
         }},
    };
    for (const overdraw_case &c : cases) {
        build_room_level();
        active_port.show_window(map_window_id, false);
        c.draw(*this);
        active_port.show_window(map_window_id, false);
        std::vector<uint8_t> shown(&screen_planes[0][0], &screen_planes[0][0] + sizeof screen_planes);
        // The full redraw, square by square (the view lies on the map in every row).
        for (int j = 0; j < view_squares; ++j)
            for (int i = 0; i < view_squares; ++i) {
                int x = tile_view.x0 + i, y = tile_view.y0 + j;
                ASSERT_TRUE(on_playable_map(x, y)) << c.what;
                draw_view_square(x, y);
                if (x == tile_view.cursor_x && y == tile_view.cursor_y && !(x == hero.x && y == hero.y))
                    invert_cursor_box(x, y);
            }
        EXPECT_EQ(std::memcmp(shown.data(), screen_planes, sizeof screen_planes), 0) << c.what;
        std::vector<uint32_t> whole(bitmap_pixels, 0);
        convert_planes(screen_planes, whole.data(), palette_mode, iflags.rasterskip);
        if (iflags.rasterskip)  // the rows between are never drawn
            for (int row = 1; row < bitmap_height; row += 2)
                std::memcpy(&whole[static_cast<size_t>(row) * bitmap_width],
                            headless_last_frame() + static_cast<size_t>(row) * bitmap_width, bitmap_width * 4);
        EXPECT_EQ(std::memcmp(whole.data(), headless_last_frame(), whole.size() * sizeof(uint32_t)), 0) << c.what;
        for (map_effect_slot &slot : map_effect_slots) slot = map_effect_slot{};
        active_port.blank_window(map_window_id);
        active_port.show_window(map_window_id, false);
    }
}

// Headless runs convert a frame only when it is read: each frame read (a
// snap, the frame a test reads) is the whole conversion of the planes at the
// present before it, however many presents came between two reads and
// whatever was drawn after the present. A stale frame (a conversion left
// out) or a late one (the planes converted as they are at the read) shows
// at one of the points.
TEST_F(TileMap, AFrameReadIsTheWholeConversionOfThePlanesPresented) {
    struct script_case {
        const char *what;
        std::vector<void (*)(TileMap &)> steps;  // a frame is read after each
    };
    const script_case cases[] = {
        {"a walk",
         {[](TileMap &) { step_east(); }, [](TileMap &) { step_east(), step_east(); },
          [](TileMap &) { step_east(); }}},
        {"a menu over the view",
         {[](TileMap &t) { t.menu_over_the_view(); },
          [](TileMap &) { active_port.show_window(map_window_id, false); }}},
        {"a map effect",
         {[](TileMap &) {
              queue_map_effect(35, 9, map_effect_kill);
              start_map_effect(false);
          },
          [](TileMap &) { finish_map_effects(); }}},
        {"a message appended on the top row",
         {[](TileMap &) { message_window_write(0, "The jackal bites!"); },
          [](TileMap &) { message_window_write(0, "The newt bites!"); }}},
    };
    int point = 0;
    for (const script_case &c : cases) {
        build_room_level();
        active_port.blank_window(message_window_id);
        for (auto step : c.steps) {
            SCOPED_TRACE(std::string(c.what) + ", point " + std::to_string(point));
            step(*this);
            present();
            std::vector<uint32_t> want(bitmap_pixels, 0);  // the rows the raster skips stay black
            convert_planes(screen_planes, want.data(), palette_mode, iflags.rasterskip);
            // Drawing after the present, as the next action starts: a text
            // line over the view (marked) and bytes written as shown, as the
            // tile view writes them (noted).
            draw_text_cells("drawn after the present", 23, 24, 90, plane_p0 | plane_p1 | plane_p2, plane_p0);
            uint8_t otherwise[4] = {0x1F, 0x1F, 0x1F, 0x1F};
            int first_row = view_top + 2 * tile_height, first_byte = view_left / 8 + 5;
            for (int r = 0; r < 4; ++r)
                for (int b = 0; b < 5; ++b)
                    for (int p = 0; p < 3; ++p) {
                        size_t at = static_cast<size_t>(first_row + r) * plane_row_bytes + first_byte + b;
                        screen_planes[p][at] = shown_planes[p][at] = static_cast<uint8_t>(~shown_planes[p][at]);
                    }
            note_rows_shown_otherwise(first_row, 4, first_byte, otherwise);

            std::string name = "point" + std::to_string(point);
            keys("snap " + name + "\nchar a\n");
            plat_event ev;
            while (headless_pending_script_items() > 0) ASSERT_TRUE(plat_wait_event(&ev));
            EXPECT_TRUE(snap_pixels(name) == want) << "the snap";
            ASSERT_NE(headless_last_frame(), nullptr);
            EXPECT_EQ(std::memcmp(headless_last_frame(), want.data(), want.size() * sizeof(uint32_t)), 0)
                << "the frame read";
            ++point;
        }
        for (map_effect_slot &slot : map_effect_slots) slot = map_effect_slot{};
        active_port.blank_window(map_window_id);
        active_port.show_window(map_window_id, false);
    }
}

}  // namespace
