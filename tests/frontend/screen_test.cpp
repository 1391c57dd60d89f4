// The virtual screen: the palette of every mode, the converters, text output
// with wrapping and scrolling, and the text cursor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/flags.h"
#include "frontend/font.h"
#include "frontend/screen.h"
#include "frontend/window_port.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/support/screen_text.h"

namespace {

constexpr uint32_t white = 0xFFFFFF, red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, yellow = 0xFFFF00,
                   black = 0x000000;

struct palette_case {
    bool p0, p1, p2;
    uint32_t colour[3];  // modes 0, 1, 2
};

const palette_case palette[] = {
    // P0     P1     P2     mode 0  mode 1  mode 2
    {false, true, true, {white, white, white}},
    {true, true, true, {white, white, white}},
    {false, false, true, {red, red, red}},
    {true, false, true, {red, red, red}},
    {false, true, false, {black, black, black}},
    {true, true, false, {black, black, black}},
    {true, false, false, {yellow, green, white}},
    {false, false, false, {blue, blue, green}},
};

std::vector<uint32_t> convert(int mode, bool skip) {
    std::vector<uint32_t> pixels(bitmap_pixels, 0x123456);
    convert_planes(screen_planes, pixels.data(), mode, skip);
    return pixels;
}

TEST(Palette, EveryPlaneCombinationInEveryMode) {
    for (const palette_case &c : palette) {
        std::memset(screen_planes[0], c.p0 ? 0xFF : 0, plane_bytes);
        std::memset(screen_planes[1], c.p1 ? 0xFF : 0, plane_bytes);
        std::memset(screen_planes[2], c.p2 ? 0xFF : 0, plane_bytes);
        for (int mode = 0; mode < 3; ++mode) {
            std::vector<uint32_t> px = convert(mode, false);
            EXPECT_EQ(px[0], c.colour[mode]) << "P0 " << c.p0 << " P1 " << c.p1 << " P2 " << c.p2 << " mode " << mode;
            EXPECT_EQ(px[bitmap_pixels - 1], c.colour[mode]);
        }
    }
}

// Each pixel of random planes, converted one at a time through the palette table.
TEST(Palette, ConvertersAgreeWithThePalettePixelByPixel) {
    std::mt19937 random(12345);
    for (auto &plane : screen_planes)
        for (uint8_t &b : plane) b = static_cast<uint8_t>(random());
    for (int mode = 0; mode < 3; ++mode) {
        for (bool skip : {false, true}) {
            std::vector<uint32_t> px = convert(mode, skip);
            for (int y = 0; y < screen_height; ++y) {
                for (int x = 0; x < screen_width; ++x) {
                    int at = y * plane_row_bytes + x / 8;
                    uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
                    bool p0 = screen_planes[0][at] & bit, p1 = screen_planes[1][at] & bit,
                         p2 = screen_planes[2][at] & bit;
                    uint32_t want = 0;
                    for (const palette_case &c : palette)
                        if (c.p0 == p0 && c.p1 == p1 && c.p2 == p2) want = c.colour[mode];
                    ASSERT_EQ(px[2 * y * bitmap_width + x], want) << "mode " << mode << " at " << x << "," << y;
                    ASSERT_EQ(px[(2 * y + 1) * bitmap_width + x], skip ? 0x123456u : want)
                        << "Skip leaves the odd rows as they were";
                }
            }
        }
    }
}

class TextScreen : public ::testing::Test {
protected:
    void SetUp() override {
        plat_shutdown();
        headless_reset();
        setenv("TROXDELVE_HEADLESS", "1", 1);
        ASSERT_TRUE(plat_init());
        map_frame_drawn = false;
        palette_mode = 0;
        iflags.rasterskip = true;
        place_text_cursor(-1, 0);
        create_bitmap();
    }
    void TearDown() override { plat_shutdown(); }
};

TEST_F(TextScreen, TextWrapsPastColumn39) {
    std::string text = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh";  // 44 characters
    text_out(text.c_str(), 0);
    EXPECT_EQ(plane_row_text(0), text.substr(0, 40));
    EXPECT_EQ(plane_row_text(1), "efgh");
    EXPECT_EQ(text_cursor.row, 1);
    EXPECT_EQ(text_cursor.byte_column, 8);
}

TEST_F(TextScreen, ExactlyAFullRowWithNewLineMovesDownOnce) {
    text_out(std::string(40, 'x').c_str(), text_new_line);
    EXPECT_EQ(text_cursor.row, 1);
    EXPECT_EQ(text_cursor.byte_column, 0);
}

TEST_F(TextScreen, WritingPastTheLastRowScrollsEverything) {
    for (int row = 0; row < text_rows; ++row) text_out(("line " + std::to_string(row)).c_str(), text_new_line);
    // Row 26 was written; the new line scrolled once.
    EXPECT_EQ(text_cursor.row, 26);
    EXPECT_EQ(plane_row_text(0), "line 1");
    EXPECT_EQ(plane_row_text(25), "line 26");
    EXPECT_EQ(plane_row_text(26), "");
    // The new bottom row is black: P1 set, P0 and P2 clear.
    for (int y = 208; y < screen_height; ++y)
        for (int x = 0; x < plane_row_bytes; ++x) {
            ASSERT_EQ(screen_planes[0][y * plane_row_bytes + x], 0);
            ASSERT_EQ(screen_planes[1][y * plane_row_bytes + x], 0xFF);
            ASSERT_EQ(screen_planes[2][y * plane_row_bytes + x], 0);
        }
}

TEST_F(TextScreen, InverseVideo) {
    text_out("Ab", text_inverse);
    EXPECT_EQ(plane_row_text(0), "Ab");
    EXPECT_TRUE(plane_cell_inverse(0, 0));
    EXPECT_TRUE(plane_cell_inverse(1, 0));
    EXPECT_FALSE(plane_cell_inverse(2, 0));
}

TEST_F(TextScreen, DrawTextCellsHonoursThePlaneAndValueMasks) {
    clear_screen();
    // P0 gets the glyph, P1 is cleared, P2 is left alone.
    std::memset(screen_planes[2], 0xA5, plane_bytes);
    draw_text_cells("W", 1, 10, 40, plane_p0 | plane_p1, plane_p0);
    const uint8_t *glyph = font_glyphs['W' - font_first_code];
    for (int r = 0; r < 8; ++r) {
        int at = (40 + r) * plane_row_bytes + 10;
        EXPECT_EQ(screen_planes[0][at], glyph[2 * r]);
        EXPECT_EQ(screen_planes[0][at + 1], glyph[2 * r + 1]);
        EXPECT_EQ(screen_planes[1][at], 0);
        EXPECT_EQ(screen_planes[2][at], 0xA5);
    }
    // Never past byte column 79, never below the last pixel row.
    draw_text_cells("XYZ", 3, 78, 212, plane_p2, plane_p2);
    draw_text_cells("XYZ", 3, 79, 0, plane_p2, plane_p2);
    draw_text_cells("XYZ", 3, 0, 216, plane_p2, plane_p2);
    draw_text_cells("\x01\x7f\xff", 3, 0, 100, plane_p2, plane_p2);  // codes without glyphs draw blank
    for (int r = 0; r < 8; ++r) EXPECT_EQ(screen_planes[2][(100 + r) * plane_row_bytes], 0);
}

TEST_F(TextScreen, PlaceCursorOutOfRangeGoesToZero) {
    place_text_cursor(45, 3);
    EXPECT_EQ(text_cursor.byte_column, 0);
    EXPECT_EQ(text_cursor.row, 3);
    place_text_cursor(12, 27);
    EXPECT_EQ(text_cursor.byte_column, 24);
    EXPECT_EQ(text_cursor.row, 0);
    place_text_cursor(39, 26);
    EXPECT_EQ(text_cursor.byte_column, 78);
    EXPECT_EQ(text_cursor.row, 26);
}

TEST_F(TextScreen, CursorBlinksOnTheTimerAndHidesWhileDrawing) {
    place_text_cursor(5, 4);
    place_text_cursor(-1, 1);
    EXPECT_TRUE(text_cursor.visible);
    int bar = (4 * 8 + 7) * plane_row_bytes + 10;
    EXPECT_EQ(screen_planes[2][bar], 0xFF);

    text_out("hi", 0);
    EXPECT_TRUE(text_cursor.visible) << "restored after drawing";
    EXPECT_EQ(plane_row_text(4).substr(0, 7), "     hi");
    EXPECT_EQ(screen_planes[2][bar], 0x00 | font_glyphs['h' - font_first_code][14]) << "old bar position is clean";

    int presents = headless_present_count();
    plat_sleep(600);
    plat_event ev;
    ASSERT_TRUE(plat_peek_event(&ev));
    plat_dispatch_event(ev);
    EXPECT_FALSE(text_cursor.visible);
    EXPECT_EQ(headless_present_count(), presents + 1);

    place_text_cursor(-1, 0);
    EXPECT_FALSE(text_cursor.blink_enabled);
    plat_sleep(6000);
    EXPECT_FALSE(plat_peek_event(&ev)) << "the blink timer is stopped";
}

TEST_F(TextScreen, CursorStaysOverTheMapScreenBelowRow1) {
    place_text_cursor(0, 5);
    place_text_cursor(-1, 1);
    map_frame_drawn = true;
    EXPECT_TRUE(text_cursor_toggle(0));
    EXPECT_TRUE(text_cursor.visible) << "not hidden over the map screen";
    map_frame_drawn = false;
    text_cursor_toggle(0);
    EXPECT_FALSE(text_cursor.visible);
}

TEST_F(TextScreen, SaveAndRestore) {
    text_out("keep me", 0);
    save_screen();
    clear_screen();
    EXPECT_EQ(plane_row_text(0), "");
    restore_screen();
    EXPECT_EQ(plane_row_text(0), "keep me");
}

TEST_F(TextScreen, ClearMessageRowsLeavesTheRest) {
    text_out("one", text_new_line);
    text_out("two", text_new_line);
    text_out("three", text_new_line);
    clear_message_rows();
    EXPECT_EQ(plane_row_text(0), "");
    EXPECT_EQ(plane_row_text(1), "");
    EXPECT_EQ(plane_row_text(2), "three");
    EXPECT_EQ(text_cursor.row, 0);
}

TEST_F(TextScreen, MapFrameColoursInModeZero) {
    draw_map_frame();
    std::vector<uint32_t> px(bitmap_pixels);
    convert_planes(screen_planes, px.data(), 0, false);
    auto at = [&](int x, int y) { return px[2 * y * bitmap_width + x]; };
    EXPECT_EQ(at(100, 5), black) << "message rows";
    EXPECT_EQ(at(200, 100), yellow) << "tile view background";
    EXPECT_EQ(at(15, 100), black) << "tile view edge";
    EXPECT_EQ(at(500, 60), yellow) << "panel ground";
    EXPECT_EQ(at(501, 60), yellow) << "panel ground";
    EXPECT_EQ(at(500, 61), yellow) << "panel ground";
    EXPECT_EQ(at(391, 60), black) << "panel edge";
    EXPECT_EQ(at(500, 190), black) << "minimap well";
    EXPECT_EQ(at(500, 164), red) << "minimap border";
}

TEST_F(TextScreen, PresentNeedsTheBitmap) {
    free_bitmap();
    int presents = headless_present_count();
    present();
    EXPECT_EQ(headless_present_count(), presents);
    create_bitmap();
    present();
    EXPECT_EQ(headless_present_count(), presents + 1);
}

}  // namespace

// Presents after edits of every size and place, each marked as the plane
// writers mark theirs (or written into the planes as shown and noted, as the
// tile view does), with palette and raster changes between them: each
// frame shown is the whole conversion of the planes at that moment, however
// little the present converted itself.
TEST_F(TextScreen, EveryPresentShowsTheWholeConversion) {
    std::mt19937 random(99);
    for (auto &plane : screen_planes)
        for (uint8_t &b : plane) b = static_cast<uint8_t>(random());
    mark_screen_changed();
    // Marks the bytes at..at+count-1 of the planes, row by row.
    auto mark_run = [](int at, int count) {
        for (int first = at; first < at + count;) {
            int row = first / plane_row_bytes, last = std::min(at + count, (row + 1) * plane_row_bytes) - 1;
            mark_planes_changed(row, row, first % plane_row_bytes, last % plane_row_bytes);
            first = last + 1;
        }
    };
    auto expect_whole_conversion = [&](int step) {
        int presents = headless_present_count();
        present();
        ASSERT_EQ(headless_present_count(), presents + 1) << "an unchanged screen is presented all the same";
        std::vector<uint32_t> want(bitmap_pixels, 0);  // the bitmap is black after a raster change
        convert_planes(screen_planes, want.data(), palette_mode, iflags.rasterskip);
        ASSERT_EQ(std::memcmp(headless_last_frame(), want.data(), want.size() * sizeof(uint32_t)), 0)
            << "step " << step << ", mode " << palette_mode << ", skip " << iflags.rasterskip;
    };
    expect_whole_conversion(-1);
    for (int step = 0; step < 60; ++step) {
        switch (step % 6) {
            case 0:  // nothing changed
                break;
            case 1: {  // one byte of one plane: first, last, either side of a chunk edge, anywhere
                const int places[] = {0, plane_bytes - 1, 7, 8, 79, 80, static_cast<int>(random() % plane_bytes)};
                int at = places[(step / 6) % 7];
                screen_planes[random() % 3][at] ^= static_cast<uint8_t>(1 + random() % 255);
                mark_run(at, 1);
                break;
            }
            case 2: {  // a run of bytes across rows and chunks
                int at = static_cast<int>(random() % (plane_bytes - 300));
                for (int n = 0; n < 300; ++n) screen_planes[2][at + n] = static_cast<uint8_t>(random());
                mark_run(at, 300);
                break;
            }
            case 3:
                palette_mode = (palette_mode + 1) % 3;
                break;
            case 4:  // as the raster commands do
                iflags.rasterskip = !iflags.rasterskip;
                clear_screen_bitmap();
                break;
            case 5:  // a change undone before the present
                screen_planes[1][500] ^= 0xFF;
                screen_planes[1][500] ^= 0xFF;
                mark_run(500, 1);
                break;
        }
        if (step % 4 == 1) {
            // Eight bytes written into the planes and the planes as shown, as
            // the tile view writes its squares, and noted: at a row's start,
            // across its word boundary at byte 64, and past its end (cut).
            const int firsts[] = {0, 60, 76, 35};
            int first = firsts[(step / 4) % 4], row = static_cast<int>(random() % (screen_height - 3));
            uint8_t noted[3] = {};
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 8 && first + k < plane_row_bytes; ++k) {
                    int at = (row + r) * plane_row_bytes + first + k;
                    for (int p = 0; p < 3; ++p) {
                        uint8_t now = static_cast<uint8_t>(random());
                        if (now != shown_planes[p][at]) noted[r] |= static_cast<uint8_t>(1 << k);
                        screen_planes[p][at] = shown_planes[p][at] = now;
                    }
                }
            noted[2] = 0xFF;  // a byte noted that did not change is converted all the same
            note_rows_shown_otherwise(row, 3, first, noted);
        }
        expect_whole_conversion(step);
    }
    palette_mode = 0;
}

// Rows noted as the tile view notes a square's twenty, across the boundaries
// of the rows' words (rows 64 and 128), at a row's word boundary (byte 60)
// and at the screen's last rows: each present shows the whole conversion.
TEST_F(TextScreen, NotedRowsAcrossTheRowWordsAreAllPresented) {
    present();
    const struct {
        int row, first_byte;
    } places[] = {{50, 60}, {120, 35}, {60, 0}, {196, 76}, {0, 20}, {100, 60}};
    uint8_t value = 1;
    for (const auto &place : places) {
        SCOPED_TRACE("row " + std::to_string(place.row) + ", byte " + std::to_string(place.first_byte));
        uint8_t noted[20] = {};
        for (int r = 0; r < 20; ++r) {
            if (r % 7 == 3) continue;  // rows that come out as shown are not noted
            for (int k = 0; k < 5 && place.first_byte + k < plane_row_bytes; ++k) {
                int at = (place.row + r) * plane_row_bytes + place.first_byte + k;
                for (int p = 0; p < 3; ++p) screen_planes[p][at] = shown_planes[p][at] = value++;
                noted[r] |= static_cast<uint8_t>(1 << k);
            }
        }
        note_rows_shown_otherwise(place.row, 20, place.first_byte, noted);
        present();
        std::vector<uint32_t> want(bitmap_pixels, 0);
        convert_planes(screen_planes, want.data(), palette_mode, iflags.rasterskip);
        ASSERT_EQ(std::memcmp(headless_last_frame(), want.data(), want.size() * sizeof(uint32_t)), 0);
    }
}
