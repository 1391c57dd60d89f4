// The three-plane virtual screen, its text drawing and cursor, and the
// converters that turn the planes into the window's 32-bit bitmap.

#include "frontend/screen.h"

#include <cstring>

#include "core/flags.h"
#include "frontend/font.h"
#include "frontend/window_port.h"
#include "platform/platform.h"

uint8_t screen_planes[3][plane_bytes];
uint8_t screen_backup[3][plane_bytes];
int palette_mode = 0;
text_cursor_state text_cursor = {0, 0, false, false};

namespace {

uint32_t bitmap_storage[bitmap_pixels];

constexpr int cursor_timer_id = 1;
constexpr uint32_t cursor_blink_ms = 600;

const uint8_t blank_glyph[font_bytes_per_glyph] = {};

const uint8_t *glyph_of(unsigned char code) {
    if (code < font_first_code || code > font_last_code) return blank_glyph;
    return font_glyphs[code - font_first_code];
}

void draw_cells(const char *text, int count, int byte_column, int pixel_row, int plane_mask,
                int value_mask, uint8_t invert) {
    if (byte_column < 0 || pixel_row < 0 || pixel_row >= screen_height) return;
    for (int i = 0; i < count && text[i]; ++i, byte_column += 2) {
        if (byte_column + 1 >= plane_row_bytes) break;
        const uint8_t *glyph = glyph_of(static_cast<unsigned char>(text[i]));
        for (int r = 0; r < cell_height && pixel_row + r < screen_height; ++r) {
            int at = (pixel_row + r) * plane_row_bytes + byte_column;
            for (int p = 0; p < 3; ++p) {
                if (!(plane_mask & (1 << p))) continue;
                bool value = value_mask & (1 << p);
                screen_planes[p][at] = value ? static_cast<uint8_t>(glyph[2 * r] ^ invert) : 0;
                screen_planes[p][at + 1] = value ? static_cast<uint8_t>(glyph[2 * r + 1] ^ invert) : 0;
            }
        }
    }
}

void invert_cursor_bar() {
    int column = text_cursor.byte_column;
    if (column + 1 >= plane_row_bytes) return;
    for (int r = cell_height - 2; r < cell_height; ++r) {
        int at = (text_cursor.row * cell_height + r) * plane_row_bytes + column;
        screen_planes[2][at] ^= 0xFF;
        screen_planes[2][at + 1] ^= 0xFF;
    }
}

void blink_cursor(int) {
    text_cursor_toggle(-1);
    present();
}

// Clears pixel rows first..last of all planes to black (P1 set).
void clear_rows(int first, int last) {
    size_t at = static_cast<size_t>(first) * plane_row_bytes;
    size_t n = static_cast<size_t>(last - first + 1) * plane_row_bytes;
    std::memset(screen_planes[0] + at, 0x00, n);
    std::memset(screen_planes[1] + at, 0xFF, n);
    std::memset(screen_planes[2] + at, 0x00, n);
}

void new_text_line() {
    text_cursor.byte_column = 0;
    if (text_cursor.row + 1 < text_rows) {
        ++text_cursor.row;
        return;
    }
    constexpr size_t line = static_cast<size_t>(cell_height) * plane_row_bytes;
    for (auto &plane : screen_planes) std::memmove(plane, plane + line, plane_bytes - line);
    clear_rows(screen_height - cell_height, screen_height - 1);
}

// Sets or clears one plane over the pixel rectangle x0..x1, y0..y1 (inclusive).
void fill_plane(int plane, int x0, int y0, int x1, int y1, bool set) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            uint8_t &byte = screen_planes[plane][y * plane_row_bytes + x / 8];
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            byte = set ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
        }
}

void outline_plane(int plane, int x0, int y0, int x1, int y1, int width, bool set) {
    fill_plane(plane, x0, y0, x1, y0 + width - 1, set);
    fill_plane(plane, x0, y1 - width + 1, x1, y1, set);
    fill_plane(plane, x0, y0, x0 + width - 1, y1, set);
    fill_plane(plane, x1 - width + 1, y0, x1, y1, set);
}

// Per byte of a channel mask, its eight pixels with that channel at full
// intensity: the converters OR three of these rows together.
struct channel_tables {
    uint32_t red[256][8];
    uint32_t green[256][8];
    uint32_t blue[256][8];
};

constexpr channel_tables make_channel_tables() {
    channel_tables t{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i) {
            bool on = b & (0x80 >> i);
            t.red[b][i] = on ? 0xFF0000u : 0;
            t.green[b][i] = on ? 0x00FF00u : 0;
            t.blue[b][i] = on ? 0x0000FFu : 0;
        }
    return t;
}
constexpr channel_tables channels = make_channel_tables();

template <int mode>
inline void channel_masks(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t *r, uint8_t *g, uint8_t *b) {
    uint8_t white = p1 & p2;
    uint8_t only_p0 = p0 & static_cast<uint8_t>(~(p1 | p2));
    uint8_t none = static_cast<uint8_t>(~(p0 | p1 | p2));
    if constexpr (mode == 0) {
        *b = none | white;
        *r = p2 | only_p0;
        *g = white | only_p0;
    } else if constexpr (mode == 1) {
        *b = none | white;
        *r = p2;
        *g = white | only_p0;
    } else {
        *b = white | only_p0;
        *r = p2 | only_p0;
        *g = static_cast<uint8_t>(~(p1 ^ p2));
    }
}

template <int mode, bool skip>
void convert(const uint8_t planes[3][plane_bytes], uint32_t *pixels) {
    for (int row = 0; row < screen_height; ++row) {
        const uint8_t *p0 = planes[0] + row * plane_row_bytes;
        const uint8_t *p1 = planes[1] + row * plane_row_bytes;
        const uint8_t *p2 = planes[2] + row * plane_row_bytes;
        uint32_t *out = pixels + static_cast<size_t>(2 * row) * bitmap_width;
        for (int x = 0; x < plane_row_bytes; ++x) {
            uint8_t r, g, b;
            channel_masks<mode>(p0[x], p1[x], p2[x], &r, &g, &b);
            uint32_t *o = out + 8 * x;
            for (int i = 0; i < 8; ++i) o[i] = channels.red[r][i] | channels.green[g][i] | channels.blue[b][i];
        }
        if constexpr (!skip) std::memcpy(out + bitmap_width, out, bitmap_width * sizeof(uint32_t));
    }
}

using converter = void (*)(const uint8_t planes[3][plane_bytes], uint32_t *pixels);
const converter converters[6] = {
    convert<0, false>, convert<0, true>, convert<1, false>,
    convert<1, true>,  convert<2, false>, convert<2, true>,
};

}  // namespace

screen_bitmap_record screen_bitmap = {false, bitmap_storage};

void draw_text_cells(const char *text, int count, int byte_column, int pixel_row, int plane_mask,
                     int value_mask) {
    draw_cells(text, count, byte_column, pixel_row, plane_mask, value_mask, 0x00);
}

void draw_text_cells_inverse(const char *text, int count, int byte_column, int pixel_row,
                             int plane_mask, int value_mask) {
    draw_cells(text, count, byte_column, pixel_row, plane_mask, value_mask, 0xFF);
}

void text_out(const char *text, int flags) {
    bool was_visible = text_cursor_toggle(0);
    size_t left = std::strlen(text);
    while (left > 0) {
        int room = (plane_row_bytes - text_cursor.byte_column) / 2;
        int chunk = left < static_cast<size_t>(room) ? static_cast<int>(left) : room;
        draw_cells(text, chunk, text_cursor.byte_column, text_cursor.row * cell_height, plane_p2, plane_p2,
                   (flags & text_inverse) ? 0xFF : 0x00);
        text += chunk;
        left -= static_cast<size_t>(chunk);
        text_cursor.byte_column = static_cast<uint8_t>(text_cursor.byte_column + 2 * chunk);
        if (text_cursor.byte_column > 78 && left > 0) new_text_line();
    }
    if (text_cursor.byte_column > 78 || (flags & text_new_line)) new_text_line();
    text_cursor_toggle(was_visible ? 1 : 0);
}

bool text_cursor_toggle(int how) {
    bool was = text_cursor.visible;
    if (how < 0) {
        invert_cursor_bar();
        text_cursor.visible = !was;
    } else if (how == 0) {
        if (!was || !text_cursor.blink_enabled) return was;
        if (map_frame_drawn && text_cursor.row >= 2) return was;
        invert_cursor_bar();
        text_cursor.visible = false;
    } else if (!was) {
        invert_cursor_bar();
        text_cursor.visible = true;
    }
    return was;
}

void place_text_cursor(int column, int row) {
    if (column == -1) {
        if (row != 0) {
            text_cursor.blink_enabled = true;
            text_cursor_toggle(1);
            plat_set_timer(cursor_timer_id, cursor_blink_ms, blink_cursor);
        } else {
            text_cursor_toggle(0);
            plat_kill_timer(cursor_timer_id);
            text_cursor.blink_enabled = false;
        }
        return;
    }
    if (column < 0 || column >= text_columns) column = 0;
    if (row < 0 || row >= text_rows) row = 0;
    bool was_visible = text_cursor_toggle(0);
    text_cursor.byte_column = static_cast<uint8_t>(2 * column);
    text_cursor.row = static_cast<uint8_t>(row);
    text_cursor_toggle(was_visible ? 1 : 0);
}

void clear_screen() {
    clear_rows(0, screen_height - 1);
    text_cursor.byte_column = 0;
    text_cursor.row = 0;
    text_cursor.visible = false;
}

void clear_message_rows() {
    clear_rows(0, 2 * cell_height - 1);
    text_cursor.byte_column = 0;
    text_cursor.row = 0;
    text_cursor.visible = false;
}

void save_screen() { std::memcpy(screen_backup, screen_planes, sizeof screen_planes); }
void restore_screen() { std::memcpy(screen_planes, screen_backup, sizeof screen_planes); }

void draw_map_frame() {
    static const uint8_t lattice[cell_height] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    std::memset(screen_planes[0], 0xFF, plane_bytes);
    std::memset(screen_planes[2], 0x00, plane_bytes);
    std::memset(screen_planes[1], 0xFF, 2 * cell_height * plane_row_bytes);
    for (int y = 2 * cell_height; y < screen_height; ++y)
        std::memset(screen_planes[1] + y * plane_row_bytes, lattice[y % cell_height], plane_row_bytes);

    // The tile view: plain background edged in black.
    fill_plane(1, 16, 26, 375, 205, false);
    outline_plane(1, 15, 25, 376, 206, 1, true);

    // The status panel: blue and yellow dots edged in black.
    fill_plane(1, 392, 20, 631, 211, false);
    for (int y = 20; y <= 211; ++y)
        for (int x = 392 / 8; x <= 631 / 8; ++x)
            screen_planes[0][y * plane_row_bytes + x] = (y % 2) ? 0xAA : 0x55;
    outline_plane(1, 391, 19, 632, 212, 1, true);

    // The minimap well: black inside a red border.
    fill_plane(0, 396, 164, 631, 211, false);
    fill_plane(1, 398, 166, 629, 209, true);
    outline_plane(2, 396, 164, 631, 211, 2, true);
}

void create_bitmap() {
    screen_bitmap.exists = true;
    clear_screen_bitmap();
    clear_screen();
}

void free_bitmap() { screen_bitmap.exists = false; }

void clear_screen_bitmap() { std::memset(bitmap_storage, 0, sizeof bitmap_storage); }

void convert_planes(const uint8_t planes[3][plane_bytes], uint32_t *pixels, int mode, bool skip) {
    if (mode < 0 || mode > 2) mode = 0;
    converters[2 * mode + (skip ? 1 : 0)](planes, pixels);
}

void present() {
    if (!screen_bitmap.exists) return;
    convert_planes(screen_planes, screen_bitmap.pixels, palette_mode, iflags.rasterskip);
    plat_present(screen_bitmap.pixels);
}
