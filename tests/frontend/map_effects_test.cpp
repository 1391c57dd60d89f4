// Map effects: flashes queued before a message and played with it (the two
// slots, the dropped third, an effect outside the view, a missing sound
// file), their timing on the virtual clock, the spell-cast flash, the moving
// door, and the death animation.

#include <gtest/gtest.h>

#include <cstring>

#include "frontend/message_window.h"
#include "storage/game_end.h"
#include "tests/frontend/tile_view_fixture.h"

namespace {

using tile_view_test::async_sound;
using tile_view_test::sync_sound;
using tile_view_test::TileView;
namespace fs = std::filesystem;

// Plays map effects on a small room with the hero in it and checks them through the trace of
// sounds, the virtual clock, the bytes on the screen planes and the tiles kept in square_tiles.
// Queued effects take one path: queue_map_effect fills a slot, message_window_write or
// start_map_effect plays it, and finish_map_effects waits out what is left and takes the flash
// back. The spell, door and death effects are called directly and play at once. The slots, the
// palette mode and the music file name are globals, so tests that change them depend on what state
// they leave.
class MapEffects : public TileView {
protected:
    void SetUp() override {
        // The base fixture goes first, because the room, the hero and the view are set up on top
        // of what it starts.
        TileView::SetUp();
        room(30, 7, 38, 11);
        hero.x = 33;
        hero.y = 9;
        show_level();
        show_square(33, 9, mk_human * 4);
        centre_on_hero();
    }
    // The search resumes one character after the last match, so a sound is not counted twice.
    static size_t sounds_in(const std::string &trace) {
        size_t n = 0;
        for (size_t at = 0; (at = trace.find("sound async", at)) != std::string::npos; ++at) ++n;
        return n;
    }
    // Turns map coordinates into view coordinates, so the square must lie inside the view. In the
    // result, the first 100 bytes hold the background and the next 200 the foreground, as the
    // comparisons with the tile images below show.
    static std::vector<uint8_t> square_bytes(int x, int y) { return view_tile_bytes(x - tile_view.x0, y - tile_view.y0); }
};

TEST_F(MapEffects, TwoSlotsAndTheThirdIsDropped) {
    queue_map_effect(31, 8, map_effect_hit);
    queue_map_effect(32, 8, map_effect_kill);
    queue_map_effect(34, 8, map_effect_hero_hurt);
    EXPECT_EQ(map_effect_slots[0].x, 31);
    EXPECT_EQ(map_effect_slots[1].kind, map_effect_kill);

    // The trace only grows. Remembering its length lets trace_since return just what this message
    // caused.
    size_t mark = headless_trace().size();
    uint32_t start = plat_tick_count();
    message_window_write(0, "You hit it.  You kill it!");
    std::string trace = trace_since(mark);
    EXPECT_EQ(sounds_in(trace), 2u) << trace;
    EXPECT_EQ(count_lines(trace, async_sound(0)), 1u) << trace;
    EXPECT_EQ(count_lines(trace, async_sound(1)), 1u) << trace;
    EXPECT_EQ(count_lines(trace, async_sound(2)), 0u) << "the third was dropped";
    EXPECT_LT(trace.find(async_sound(0)), trace.find(async_sound(1))) << "in the order queued";
    // The message waits out both: 250 ms for the hit, 400 for the kill.
    EXPECT_EQ(plat_tick_count() - start, 650u);
    // Column 0 marks a free slot, which is also why a request for column 0 has to be refused.
    EXPECT_EQ(map_effect_slots[0].x, 0);
    EXPECT_EQ(map_effect_slots[1].x, 0);

    // The slots are free again.
    queue_map_effect(35, 8, map_effect_hero_hurt);
    EXPECT_EQ(map_effect_slots[0].x, 35);
}

TEST_F(MapEffects, HitFlashInvertsTheCursorBoxAndIsTakenBack) {
    std::vector<uint8_t> plain = square_bytes(31, 8);
    queue_map_effect(31, 8, map_effect_hit);
    start_map_effect(false);
    std::vector<uint8_t> flashed = square_bytes(31, 8);
    for (int k = 0; k < 100; ++k) {
        // The flash is an exclusive-or with the cursor box, so applying the same bytes again
        // restores the square. The background's 100 bytes are left out of this loop, but the
        // comparison after the finish covers them too.
        ASSERT_EQ(flashed[100 + k], plain[100 + k] ^ cursor_box_tile[k]);
        ASSERT_EQ(flashed[200 + k], plain[200 + k] ^ cursor_box_tile[100 + k]);
    }
    finish_map_effects();
    EXPECT_EQ(square_bytes(31, 8), plain);
}

TEST_F(MapEffects, FlashOverAfterItsTimeIsStillTakenBack) {
    std::vector<uint8_t> plain = square_bytes(31, 8);
    queue_map_effect(31, 8, map_effect_hit);
    start_map_effect(false);
    // Sleeping moves the clock without handling events, so the 250 ms pass while the flash is
    // still on the screen. Finishing must then skip the wait but not the restoring.
    plat_sleep(1000);  // the time is over, no timer ran
    uint32_t before = plat_tick_count();
    finish_map_effects();
    EXPECT_EQ(plat_tick_count(), before) << "no more waiting";
    EXPECT_EQ(square_bytes(31, 8), plain);
}

TEST_F(MapEffects, TheTimerEndsTheFlashWhileTheGameWaitsForKeys) {
    // The frame is copied because later drawing would change what the backend's pointer shows.
    std::vector<uint32_t> before(headless_last_frame(), headless_last_frame() + bitmap_pixels);
    queue_map_effect(31, 8, map_effect_hit);
    queue_map_effect(32, 8, map_effect_hero_hurt);
    // A long message waits at its marker; the timer fires inside that wait,
    // ends the hit and plays the second effect.
    keys("wait 300\nsnap reading\nwait 500\nchar space\n");
    message_window_write(0,
                         "This message is long enough to need a second page of text, so the player is asked to "
                         "press a key before the rest of it is shown at all.");
    EXPECT_EQ(map_effect_slots[0].x, 0);
    EXPECT_EQ(map_effect_slots[1].x, 0);
    std::vector<uint32_t> reading = snap_pixels("reading");
    // Compares one map square between the two frames. A bitmap line takes two frame rows, so line
    // n of the bitmap is read at row 2 * n, and columns are not doubled.
    auto region_same = [&](int x, int y) {
        int i = x - tile_view.x0, j = y - tile_view.y0;
        for (int r = 0; r < tile_height; ++r)
            for (int px = 0; px < tile_width; ++px) {
                size_t at = static_cast<size_t>(2 * (view_top + tile_height * j + r)) * bitmap_width + view_left +
                            tile_width * i + px;
                if (reading[at] != before[at]) return false;
            }
        return true;
    };
    EXPECT_TRUE(region_same(31, 8)) << "the hit is over while the first page is read";
    EXPECT_FALSE(region_same(32, 8)) << "the second effect is shown then";
}

TEST_F(MapEffects, KillFlashLeavesTileOneUntilTheSquareIsShownAgain) {
    monster_on(mk_little_dog, 32, 8);
    show_square(32, 8, mk_little_dog * 4);
    queue_map_effect(32, 8, map_effect_kill);
    message_window_write(0, "You kill the little dog!");
    // Unlike the hit, which is taken back, a kill replaces the square's foreground with tile 1 in
    // square_tiles itself. A redraw from there would keep showing it until show_square puts a new
    // glyph in its place.
    EXPECT_EQ(square_tiles[32][8].foreground, 1u);
    EXPECT_EQ(square_tiles[32][8].flags, 0u) << "only the dark look would be kept";
    EXPECT_EQ(0, std::memcmp(square_bytes(32, 8).data() + 100, foreground_tile_images[1], 200));
    show_square(32, 8, cmap_to_glyph(symbol_room));
    EXPECT_EQ(square_tiles[32][8].foreground, 0u);
}

TEST_F(MapEffects, AnEffectOutsideTheViewOnlyPlaysItsSound) {
    std::vector<uint8_t> planes_before(screen_planes[1], screen_planes[1] + plane_bytes);
    square_tile far_before = square_tiles[60][15];
    queue_map_effect(60, 15, map_effect_kill);
    size_t mark = headless_trace().size();
    start_map_effect(false);
    EXPECT_EQ(count_lines(trace_since(mark), async_sound(1)), 1u);
    EXPECT_EQ(0, std::memcmp(planes_before.data(), screen_planes[1], plane_bytes));
    EXPECT_EQ(square_tiles[60][15].foreground, far_before.foreground);
    // Ends the effect started above, so that it does not stay active in the shared slots.
    finish_map_effects();
}

TEST_F(MapEffects, MissingKillSoundStillFlashes) {
    fs::remove(out / "se" / "kill.wav");
    // The sounds were loaded in SetUp, so removing the file has an effect only once they are freed
    // and loaded again.
    free_sound_effects();
    load_sound_effects();
    EXPECT_FALSE(sound_effect_loaded(sound_kill));
    EXPECT_TRUE(sound_effect_loaded(sound_hit));
    monster_on(mk_little_dog, 32, 8);
    show_square(32, 8, mk_little_dog * 4);
    queue_map_effect(32, 8, map_effect_kill);
    size_t mark = headless_trace().size();
    uint32_t start = plat_tick_count();
    message_window_write(0, "You kill the little dog!");
    EXPECT_EQ(sounds_in(trace_since(mark)), 0u) << trace_since(mark);
    EXPECT_EQ(square_tiles[32][8].foreground, 1u) << "the flash is shown";
    // The 400 ms are the same as for a kill with its sound, so the wait comes from the effect and
    // not from the sound.
    EXPECT_EQ(plat_tick_count() - start, 400u);
}

TEST_F(MapEffects, BadRequestsAreIgnored) {
    // The first three lie outside the map, with 80 and 21 being the first column and row past its
    // end. The last two are valid squares with kinds on either side of the range 0 to 2.
    queue_map_effect(0, 5, map_effect_hit);
    queue_map_effect(80, 5, map_effect_hit);
    queue_map_effect(5, 21, map_effect_hit);
    queue_map_effect(5, 5, 3);
    queue_map_effect(5, 5, -1);
    EXPECT_FALSE(map_effect_queued());
    size_t mark = headless_trace().size();
    // With nothing queued, starting and finishing must both do nothing, not even leave a line in
    // the trace.
    start_map_effect(true);
    finish_map_effects();
    EXPECT_EQ(trace_since(mark), "");
}

TEST_F(MapEffects, SpellCastFlashesInTheSpellPalette) {
    size_t mark = headless_trace().size();
    int presents = headless_present_count();
    spell_cast_effect();
    std::string trace = trace_since(mark);
    size_t first = trace.find(sync_sound(6)), second = trace.find(sync_sound(7));
    ASSERT_NE(first, std::string::npos) << trace;
    ASSERT_NE(second, std::string::npos) << trace;
    EXPECT_LT(first, second);
    EXPECT_EQ(headless_present_count() - presents, 2);
    EXPECT_EQ(palette_mode, 0);
    EXPECT_TRUE(tile_view.animating);

    // The palette goes back to what it was: the rogue level's stays.
    palette_mode = 1;
    spell_cast_effect();
    EXPECT_EQ(palette_mode, 1);
}

TEST_F(MapEffects, DoorFrameSoundAndPause) {
    terrain(34, 6, terrain_door, symbol_vclosed_door);
    show_square(34, 6, cmap_to_glyph(symbol_vclosed_door));
    // The frame chosen depends on the closed door's tile number: 64 and above gives 82, below 64
    // gives 18. This makes sure that the first half tests the upper set.
    ASSERT_GE(square_tiles[34][6].background, 64u);
    size_t mark = headless_trace().size();
    uint32_t start = plat_tick_count();
    door_open_effect(34, 6);
    EXPECT_EQ(square_tiles[34][6].background, 82u);
    EXPECT_EQ(count_lines(trace_since(mark), async_sound(8)), 1u);
    EXPECT_EQ(plat_tick_count() - start, 150u);
    EXPECT_EQ(0, std::memcmp(square_bytes(34, 6).data(), background_tile_images[82], 100)) << "the view is redrawn";

    // A tile set below 64 gets the other frame.
    square_tile lower = square_tiles[34][6];
    lower.background = 19;
    // The tile is stored directly, because showing the door's glyph again would bring back one of
    // the upper set.
    set_square_tile(34, 6, lower);
    door_open_effect(34, 6);
    EXPECT_EQ(square_tiles[34][6].background, 18u);
}

TEST_F(MapEffects, DeathAnimationSpinsTheHeroAndEndsFacingSouth) {
    size_t mark = headless_trace().size();
    uint32_t start = plat_tick_count();
    int presents = headless_present_count();
    // Starts him facing sideways, so that facing south at the end is the work of the animation.
    hero.dx = 1;
    death_animation(3);
    // 12 frames of 200 ms, then 1800 ms with the death sound.
    EXPECT_EQ(plat_tick_count() - start, 12u * 200 + 1800);
    // One present for each of the 12 turning frames and one for the final figure, over 2400 + 1800
    // = 4200 ms.
    EXPECT_EQ(headless_present_count() - presents, 13);
    EXPECT_EQ(hero.dx, 0);
    EXPECT_EQ(hero.dy, 1);
    EXPECT_EQ(hero_facing(), 6);
    EXPECT_EQ(square_tiles[33][9].foreground, 48u);
    EXPECT_FALSE(square_tiles[33][9].flags & tile_animated);
    EXPECT_EQ(count_lines(trace_since(mark), async_sound(5)), 1u);
    EXPECT_TRUE(tile_view.animating);

    // The drawn hero keeps his end: a later redraw of a dead hero's square changes nothing.
    hero.hp = 0;
    show_square(33, 9, mk_human * 4);
    EXPECT_EQ(square_tiles[33][9].foreground, 48u);
}

TEST_F(MapEffects, AHeroWhoSurvivesHisDeathIsDrawnAliveAgain) {
    death_animation(3);
    ASSERT_EQ(square_tiles[33][9].foreground, 48u);
    hero.hp = 0;
    hero.hp_max = 12;
    // Saving his life raises the hit points from 0 to the maximum of 12 and must also redraw him,
    // since the figure from the animation would otherwise remain in square_tiles.
    save_life(cause_died);  // "Die?" answered no, or an amulet of life saving
    EXPECT_EQ(hero.hp, 12);
    EXPECT_NE(square_tiles[33][9].foreground, 48u) << "no dead hero's figure stays behind";
}

TEST_F(MapEffects, DeathBySlimeStoneAndUnknownCauses) {
    size_t mark = headless_trace().size();
    death_animation(9);
    // The low 16 bits of a table entry are the tile number, so the rest is masked off before
    // comparing.
    EXPECT_EQ(square_tiles[33][9].foreground, monster_tile_table[mk_green_slime] & 0xFFFF);
    EXPECT_EQ(square_tiles[33][9].flags, 0x144u);
    EXPECT_EQ(count_lines(trace_since(mark), async_sound(5)), 1u);

    // Puts the hero's own figure back after the slime, because turning to stone keeps the tile
    // that is there and changes its look.
    show_square(33, 9, mk_human * 4);
    death_animation(8);
    EXPECT_TRUE(square_tiles[33][9].flags & tile_statue_look);
    EXPECT_FALSE(square_tiles[33][9].flags & tile_animated);
    EXPECT_EQ(square_tiles[33][9].foreground, 1138u + 6) << "the hero's own tile, turned to stone";

    mark = headless_trace().size();
    uint32_t start = plat_tick_count();
    // A cause without an animation returns at once: no sound, no present in the trace and no time
    // spent.
    death_animation(11);
    EXPECT_EQ(trace_since(mark), "");
    EXPECT_EQ(plat_tick_count(), start);
}

TEST_F(MapEffects, DeathAnimationPausesTheMusic) {
    std::snprintf(bgm_file, sizeof bgm_file, "%s", "dirge.mid");
    size_t mark = headless_trace().size();
    death_animation(1);
    EXPECT_EQ(count_lines(trace_since(mark), "music pause music"), 1u);
    // An empty name means that no music is playing, so there is nothing to pause. It also keeps
    // the name from reaching later tests.
    bgm_file[0] = '\0';
    mark = headless_trace().size();
    death_animation(1);
    EXPECT_EQ(trace_since(mark).find("music"), std::string::npos);
}

}  // namespace
