// The three-plane virtual screen, its text drawing and cursor, and its
// presentation in the window's 32-bit bitmap (the converters are in
// screen_convert.cpp).

#include "frontend/screen.h"

#include <bit>
#include <cstring>

#include "core/flags.h"
#include "frontend/font.h"
#include "frontend/status_panel.h"
#include "frontend/tile_map.h"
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
    int drawn = static_cast<int>(strnlen(text, count > 0 ? static_cast<size_t>(count) : 0));
    if (drawn > 0) mark_planes_changed(pixel_row, pixel_row + cell_height - 1, byte_column, byte_column + 2 * drawn - 1);
    // The planes drawn: those of the value mask get the glyph, the others 0.
    int planes[3], valued[3], plane_count = 0;
    for (int p = 0; p < 3; ++p)
        if (plane_mask & (1 << p)) {
            planes[plane_count] = p;
            valued[plane_count++] = value_mask & (1 << p);
        }
    int rows = screen_height - pixel_row < cell_height ? screen_height - pixel_row : cell_height;
    for (int i = 0; i < count && text[i]; ++i, byte_column += 2) {
        if (byte_column + 1 >= plane_row_bytes) break;
        const uint8_t *glyph = glyph_of(static_cast<unsigned char>(text[i]));
        for (int k = 0; k < plane_count; ++k) {
            uint8_t *at = screen_planes[planes[k]] + pixel_row * plane_row_bytes + byte_column;
            if (valued[k]) {
                for (int r = 0; r < rows; ++r, at += plane_row_bytes) {
                    at[0] = static_cast<uint8_t>(glyph[2 * r] ^ invert);
                    at[1] = static_cast<uint8_t>(glyph[2 * r + 1] ^ invert);
                }
            } else {
                for (int r = 0; r < rows; ++r, at += plane_row_bytes) at[0] = at[1] = 0;
            }
        }
    }
}

void invert_cursor_bar() {
    int column = text_cursor.byte_column;
    if (column + 1 >= plane_row_bytes) return;
    int top = text_cursor.row * cell_height;
    mark_planes_changed(top + cell_height - 2, top + cell_height - 1, column, column + 1);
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
void clear_rows(int first, int last);

void new_text_line() {
    text_cursor.byte_column = 0;
    if (text_cursor.row + 1 < text_rows) {
        ++text_cursor.row;
        return;
    }
    constexpr size_t line = static_cast<size_t>(cell_height) * plane_row_bytes;
    for (auto &plane : screen_planes) std::memmove(plane, plane + line, plane_bytes - line);
    mark_screen_changed();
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

// What the last present converted: while palette mode and raster mode stay
// the same, the bitmap already holds the picture of the planes but for the
// bytes marked changed since.
struct converted_record {
    bool valid;
    bool clear_first;  // the bitmap is to be black before the next conversion
    int palette_mode;
    bool skip;
};
converted_record converted = {};

// The bytes of each pixel row marked changed since the last present, one
// bit a byte (bytes 0..63 in the first word, 64..79 in the second), so that
// changes far apart on one row (a tile of the view and a number of the
// status panel) are converted apart: in `bits` those to compare with what
// the bitmap shows, in `known` those that a writer of shown_planes found
// to differ from it. The rows with marks of either kind have their bit in
// `rows`, one a row.
constexpr int row_words = plane_row_words;
struct changed_bytes_record {
    bool any;
    uint64_t rows[row_words];
    uint64_t marked_rows[row_words];  // the rows with bits, one a row
    uint64_t bits[screen_height][2];
    uint64_t known[screen_height][2];
};
changed_bytes_record changed_bytes = {};

// Anything but the tile view drew into the tile view's area; anything but
// the status panel into the panel's text area.
bool view_overdrawn = true;
bool panel_overdrawn = true;
// The status panel is drawing its own text.
bool panel_drawing = false;
// Anything drew into the two message rows.
bool message_rows_overdrawn = true;
constexpr int message_rows_last = 2 * cell_height - 1;

// The tile view's area in pixel rows and plane bytes.
constexpr int view_first_row = view_top;
constexpr int view_last_row = view_top + view_squares * tile_height - 1;
constexpr int view_first_byte = view_left / 8;
constexpr int view_last_byte = (view_left + view_squares * tile_width - 1) / 8;

// Whether the box reaches into the tile view's area, or the panel's text area.
bool reaches_view(int first_row, int last_row, int first_byte, int last_byte) {
    return first_row <= view_last_row && last_row >= view_first_row && first_byte <= view_last_byte &&
           last_byte >= view_first_byte;
}
bool reaches_panel(int first_row, int last_row, int first_byte, int last_byte) {
    return first_row <= status_panel_bottom && last_row >= status_panel_top &&
           first_byte <= status_panel_right / 8 && last_byte >= status_panel_left / 8;
}

// Tells the tile view and the status panel when the box (on the screen)
// reaches into their areas.
void note_drawn_over(int first_row, int last_row, int first_byte, int last_byte) {
    if (first_row <= message_rows_last) message_rows_overdrawn = true;
    if (!panel_drawing && reaches_panel(first_row, last_row, first_byte, last_byte)) panel_overdrawn = true;
    if (reaches_view(first_row, last_row, first_byte, last_byte)) view_overdrawn = true;
}

// Clips the marked box to the screen; false when nothing of it is left.
bool clip_box(int *first_row, int *last_row, int *first_byte, int *last_byte) {
    if (*first_row < 0) *first_row = 0;
    if (*last_row >= screen_height) *last_row = screen_height - 1;
    if (*first_byte < 0) *first_byte = 0;
    if (*last_byte >= plane_row_bytes) *last_byte = plane_row_bytes - 1;
    return *first_row <= *last_row && *first_byte <= *last_byte;
}

// The bits of bytes first..last within the word of bytes base..base+63.
uint64_t byte_bits(int first, int last, int base) {
    if (first < base) first = base;
    if (last > base + 63) last = base + 63;
    if (first > last) return 0;
    int count = last - first + 1;
    uint64_t run = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    return run << (first - base);
}

void note_changed_bytes(int first_row, int last_row, int first_byte, int last_byte) {
    uint64_t low = byte_bits(first_byte, last_byte, 0), high = byte_bits(first_byte, last_byte, 64);
    for (int row = first_row; row <= last_row; ++row) {
        changed_bytes.bits[row][0] |= low;
        changed_bytes.bits[row][1] |= high;
        changed_bytes.rows[row / 64] |= uint64_t{1} << (row % 64);
        changed_bytes.marked_rows[row / 64] |= uint64_t{1} << (row % 64);
    }
    changed_bytes.any = true;
}

void forget_changed_bytes() {
    for (auto &row : changed_bytes.bits) row[0] = row[1] = 0;
    for (auto &row : changed_bytes.known) row[0] = row[1] = 0;
    for (uint64_t &w : changed_bytes.rows) w = 0;
    for (uint64_t &w : changed_bytes.marked_rows) w = 0;
    changed_bytes.any = false;
}

uint64_t load_word(const uint8_t *at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

void store_word(uint8_t *at, uint64_t word) { std::memcpy(at, &word, sizeof word); }

static_assert(std::endian::native == std::endian::little, "a word's bytes are read low address first");

// Leaves in the row's known bytes those known to differ from what the
// bitmap shows and those marked changed that do, keeps them as shown, and
// clears the row's marks; false when none differ. The marked bytes are
// looked at in the row's ten aligned words of eight bytes, each word with
// marks compared at once and copied whole: its bytes without marks are as
// shown already.
bool find_row_differences(int row) {
    static_assert(plane_row_bytes % 8 == 0, "a row is whole words");
    uint64_t *bits = changed_bytes.bits[row];
    uint64_t *known = changed_bytes.known[row];
    size_t base = static_cast<size_t>(row) * plane_row_bytes;
    for (int w = 0; w < 2; ++w) {
        uint64_t marks = bits[w];
        bits[w] = 0;
        while (marks) {
            int shift = __builtin_ctzll(marks) & ~7;
            marks &= ~(uint64_t{0xFF} << shift);
            size_t at = base + static_cast<size_t>(64 * w + shift);
            uint64_t otherwise = 0;
            for (int p = 0; p < 3; ++p) {
                uint64_t now = load_word(screen_planes[p] + at);
                otherwise |= now ^ load_word(shown_planes[p] + at);
                store_word(shown_planes[p] + at, now);
            }
            known[w] |= nonzero_bytes(otherwise) << shift;
        }
    }
    return known[0] | known[1];
}

// Finds the bytes known or marked changed that differ from what the bitmap
// shows (a square drawn again with much of it as before, a text line redrawn
// for one changed number), left in changed_bytes.known, and their rows, set
// in differing; false when none did.
bool find_changed_bytes(uint64_t differing[row_words]) {
    for (int w = 0; w < row_words; ++w) differing[w] = 0;
    if (!changed_bytes.any) return false;
    bool any = false;
    for (int w = 0; w < row_words; ++w) {
        // Rows with bytes known alone need no comparing.
        for (uint64_t marked = changed_bytes.marked_rows[w]; marked; marked &= marked - 1) {
            int bit = __builtin_ctzll(marked);
            if (find_row_differences(64 * w + bit)) differing[w] |= uint64_t{1} << bit;
        }
        differing[w] |= changed_bytes.rows[w] & ~changed_bytes.marked_rows[w];
        changed_bytes.rows[w] = changed_bytes.marked_rows[w] = 0;
        any = any || differing[w];
    }
    changed_bytes.any = false;
    return any;
}

void forget_known_bytes(const uint64_t rows[row_words]) {
    for (int w = 0; w < row_words; ++w)
        for (uint64_t set = rows[w]; set; set &= set - 1) {
            uint64_t *known = changed_bytes.known[64 * w + __builtin_ctzll(set)];
            known[0] = known[1] = 0;
        }
}

// Converts the bytes that differ from what the bitmap shows, all the rows in
// one pass; false when none did.
bool convert_changed_bytes() {
    uint64_t differing[row_words];
    if (!find_changed_bytes(differing)) return false;
    convert_plane_byte_sets(screen_planes, screen_bitmap.pixels, converted.palette_mode, converted.skip, differing,
                            changed_bytes.known);
    forget_known_bytes(differing);
    return true;
}

// A headless run converts a frame only when it is read (see plat_present):
// a present keeps the rows it changed as they were presented, and what waits
// for conversion, until a read or a present that converts everything.
struct waiting_conversion_record {
    bool whole;        // the whole of presented_planes, the bitmap black first if clear_first
    bool clear_first;
    bool any;          // the bytes of `bytes` in the rows of `rows`
    int palette_mode;  // those of every conversion waiting
    bool skip;
    uint64_t rows[row_words];
    uint64_t bytes[screen_height][2];
};
waiting_conversion_record waiting = {};
// The planes as last presented, in the rows a conversion waits for.
uint8_t presented_planes[3][plane_bytes];

// Converts what waits, leaving the bitmap as the presents would have.
void finish_frame() {
    if (waiting.whole) {
        if (waiting.clear_first) std::memset(bitmap_storage, 0, sizeof bitmap_storage);
        convert_planes(presented_planes, bitmap_storage, waiting.palette_mode, waiting.skip);
    } else if (waiting.any) {
        convert_plane_byte_sets(presented_planes, bitmap_storage, waiting.palette_mode, waiting.skip, waiting.rows,
                                waiting.bytes);
    }
    for (int w = 0; w < row_words; ++w) {
        for (uint64_t set = waiting.rows[w]; set; set &= set - 1) {
            uint64_t *bytes = waiting.bytes[64 * w + __builtin_ctzll(set)];
            bytes[0] = bytes[1] = 0;
        }
        waiting.rows[w] = 0;
    }
    waiting.whole = waiting.clear_first = waiting.any = false;
}

// Copies into presented_planes the words of the row (its bytes at `base`)
// that hold its known bytes (bytes 0..63 in k0, 64..79 in k1): each word
// starts at the first known byte not yet copied, or ends at the row's end.
// Bytes that are not known are as presented already, so that a word may
// take them along.
void keep_known_words(size_t base, uint64_t k0, uint64_t k1) {
    constexpr int last_start = plane_row_bytes - 8;
    while (k0) {
        int b = __builtin_ctzll(k0);  // the bits below it are clear
        for (int p = 0; p < 3; ++p) store_word(presented_planes[p] + base + b, load_word(screen_planes[p] + base + b));
        k0 = b + 8 >= 64 ? 0 : k0 & (~uint64_t{0} << (b + 8));
        if (b + 8 > 64) k1 &= ~uint64_t{0} << (b + 8 - 64);
    }
    while (k1) {
        int b = 64 + __builtin_ctzll(k1);
        if (b > last_start) b = last_start;
        for (int p = 0; p < 3; ++p) store_word(presented_planes[p] + base + b, load_word(screen_planes[p] + base + b));
        int end = b + 8 - 64;
        k1 = end >= 64 ? 0 : k1 & (~uint64_t{0} << end);
    }
}

// Keeps the changed bytes for the conversion when the frame is read: the
// words they are in as they are now, their bytes added to those waiting.
// Only changed bytes ever differ from what was presented before
// (shown_planes change in them alone), so presented_planes hold every byte
// as shown.
bool keep_changed_bytes() {
    uint64_t differing[row_words];
    if (!find_changed_bytes(differing)) return false;
    for (int w = 0; w < row_words; ++w) {
        for (uint64_t set = differing[w]; set; set &= set - 1) {
            int row = 64 * w + __builtin_ctzll(set);
            uint64_t *known = changed_bytes.known[row];
            uint64_t k0 = known[0], k1 = known[1];
            known[0] = known[1] = 0;
            waiting.bytes[row][0] |= k0;
            waiting.bytes[row][1] |= k1;
            keep_known_words(static_cast<size_t>(row) * plane_row_bytes, k0, k1);
        }
        waiting.rows[w] |= differing[w];
    }
    waiting.any = true;
    waiting.palette_mode = converted.palette_mode;
    waiting.skip = converted.skip;
    return true;
}

// A black pixel row of each plane (P1 set).
struct black_row_planes {
    uint8_t rows[3][plane_row_bytes];
};
constexpr black_row_planes make_black_rows() {
    black_row_planes t{};
    for (uint8_t &b : t.rows[1]) b = 0xFF;
    return t;
}
constexpr black_row_planes black_planes = make_black_rows();
constexpr auto &black_rows = black_planes.rows;

// Rows that are black already are left unmarked (the message rows are
// cleared for every message, and the second is mostly empty), and of the
// others only the bytes that were not black are marked changed.
void clear_rows(int first, int last) {
    for (int row = first; row <= last; ++row) {
        size_t at = static_cast<size_t>(row) * plane_row_bytes;
        if (std::memcmp(screen_planes[0] + at, black_rows[0], plane_row_bytes) == 0 &&
            std::memcmp(screen_planes[1] + at, black_rows[1], plane_row_bytes) == 0 &&
            std::memcmp(screen_planes[2] + at, black_rows[2], plane_row_bytes) == 0)
            continue;
        uint64_t lit[2] = {0, 0};
        for (int w = 0; w < plane_row_bytes / 8; ++w) {
            size_t k = at + static_cast<size_t>(8 * w);
            uint64_t colour = load_word(screen_planes[0] + k) | ~load_word(screen_planes[1] + k) |
                              load_word(screen_planes[2] + k);
            lit[w / 8] |= nonzero_bytes(colour) << (8 * (w % 8));
        }
        for (int p = 0; p < 3; ++p) std::memcpy(screen_planes[p] + at, black_rows[p], plane_row_bytes);
        // What drew over the tile view or the status panel is told as for
        // the whole row.
        note_drawn_over(row, row, 0, plane_row_bytes - 1);
        for (int w = 0; w < 2; ++w) changed_bytes.bits[row][w] |= lit[w];
        changed_bytes.rows[row / 64] |= uint64_t{1} << (row % 64);
        changed_bytes.marked_rows[row / 64] |= uint64_t{1} << (row % 64);
        changed_bytes.any = true;
    }
}

}  // namespace

screen_bitmap_record screen_bitmap = {false, bitmap_storage};
uint8_t shown_planes[3][plane_bytes];

void mark_planes_changed(int first_row, int last_row, int first_byte, int last_byte) {
    if (!clip_box(&first_row, &last_row, &first_byte, &last_byte)) return;
    note_drawn_over(first_row, last_row, first_byte, last_byte);
    note_changed_bytes(first_row, last_row, first_byte, last_byte);
}

void note_rows_shown_otherwise(int first_row, int row_count, int first_byte, const uint8_t *bytes) {
    if (first_byte < 0 || first_byte >= plane_row_bytes || first_row < 0 || row_count <= 0 ||
        first_row + row_count > screen_height)
        return;
    // Bytes past the row's end are not the row's.
    uint64_t in_row = first_byte + 8 <= plane_row_bytes ? 0xFF : (uint64_t{1} << (plane_row_bytes - first_byte)) - 1;
    if (first_row <= message_rows_last) message_rows_overdrawn = true;
    int w = first_byte < 64 ? 0 : 1, shift = first_byte - 64 * w;
    bool spills = w == 0 && shift > 56;  // the bytes reach into the second word
    // The rows with bytes noted, a bit a row from first_row on, go into the
    // rows' words 64 rows at a time.
    for (int start = 0; start < row_count; start += 64) {
        int count = row_count - start < 64 ? row_count - start : 64;
        const uint8_t *in = bytes + start;
        uint64_t (*known)[2] = changed_bytes.known + first_row + start;
        uint64_t noted = 0;
        for (int r = 0; r < count; ++r) {
            uint64_t b = in[r] & in_row;
            if (!b) continue;
            known[r][w] |= b << shift;
            if (spills) known[r][1] |= b >> (64 - shift);
            noted |= uint64_t{1} << r;
        }
        if (!noted) continue;
        int row = first_row + start, word = row / 64, bit = row % 64;
        changed_bytes.rows[word] |= noted << bit;
        if (bit > 0 && word + 1 < row_words) changed_bytes.rows[word + 1] |= noted >> (64 - bit);
        changed_bytes.any = true;
    }
}

bool take_view_overdrawn() {
    bool was = view_overdrawn;
    view_overdrawn = false;
    return was;
}

void begin_panel_drawing() { panel_drawing = true; }
void end_panel_drawing() { panel_drawing = false; }

bool take_message_rows_overdrawn() {
    bool was = message_rows_overdrawn;
    message_rows_overdrawn = false;
    return was;
}

bool take_panel_overdrawn() {
    bool was = panel_overdrawn;
    panel_overdrawn = false;
    return was;
}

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
void restore_screen() {
    std::memcpy(screen_planes, screen_backup, sizeof screen_planes);
    mark_screen_changed();
}

void draw_map_frame() {
    static const uint8_t lattice[cell_height] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    mark_screen_changed();
    std::memset(screen_planes[0], 0xFF, plane_bytes);
    std::memset(screen_planes[2], 0x00, plane_bytes);
    std::memset(screen_planes[1], 0xFF, 2 * cell_height * plane_row_bytes);
    for (int y = 2 * cell_height; y < screen_height; ++y)
        std::memset(screen_planes[1] + y * plane_row_bytes, lattice[y % cell_height], plane_row_bytes);

    // The tile view: plain background edged in black.
    fill_plane(1, 16, 26, 375, 205, false);
    outline_plane(1, 15, 25, 376, 206, 1, true);

    // The status panel: a plain yellow ground edged in black (P0 is already set).
    fill_plane(1, 392, 20, 631, 211, false);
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

// The bitmap keeps the frame last shown until the next present, as the
// backend may show it from there again; that present starts from black.
void clear_screen_bitmap() {
    converted.valid = false;
    converted.clear_first = true;
}

void present() {
    if (!screen_bitmap.exists) return;
    bool skip = iflags.rasterskip;
    bool deferred = plat_is_headless();
    bool changed;
    if (converted.valid && converted.palette_mode == palette_mode && converted.skip == skip) {
        changed = deferred ? keep_changed_bytes() : convert_changed_bytes();
    } else {
        if (deferred) {
            // What waits is converted in the old modes first: a skipped
            // raster's odd rows keep it.
            finish_frame();
            std::memcpy(presented_planes, screen_planes, sizeof presented_planes);
            waiting.whole = true;
            waiting.clear_first = converted.clear_first;
            waiting.palette_mode = palette_mode;
            waiting.skip = skip;
        } else {
            if (converted.clear_first) std::memset(bitmap_storage, 0, sizeof bitmap_storage);
            convert_planes(screen_planes, screen_bitmap.pixels, palette_mode, skip);
        }
        converted.clear_first = false;
        std::memcpy(shown_planes, screen_planes, sizeof shown_planes);
        forget_changed_bytes();
        converted.palette_mode = palette_mode;
        converted.skip = skip;
        converted.valid = true;
        changed = true;
    }
    plat_present(screen_bitmap.pixels, changed, deferred ? finish_frame : nullptr);
}
