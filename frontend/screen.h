#pragma once
// The virtual screen: three 1-bit planes of 640x216 pixels, the text font's
// drawing, the text cursor, and presentation into the 640x432 window bitmap.

#include <cstdint>

constexpr int screen_width = 640;
constexpr int screen_height = 216;
constexpr int plane_row_bytes = screen_width / 8;                 // 80
constexpr int plane_bytes = plane_row_bytes * screen_height;      // 17280
constexpr int bitmap_width = 640;
constexpr int bitmap_height = 432;
constexpr int bitmap_pixels = bitmap_width * bitmap_height;       // 276480
constexpr int text_columns = 40;
constexpr int text_rows = 27;
constexpr int cell_height = 8;

// Plane bits, as plane and value masks of draw_text_cells.
constexpr int plane_p0 = 1;
constexpr int plane_p1 = 2;
constexpr int plane_p2 = 4;

// P0, P1, P2; within a byte the most significant bit is the leftmost pixel.
extern uint8_t screen_planes[3][plane_bytes];
extern uint8_t screen_backup[3][plane_bytes];

// 0 normal, 1 the rogue level's colours, 2 the spell-cast flash.
extern int palette_mode;

struct text_cursor_state {
    uint8_t byte_column;  // 2 * text column
    uint8_t row;          // text row 0..26
    bool blink_enabled;
    bool visible;
};
extern text_cursor_state text_cursor;

// The window bitmap: 640x432 32-bit pixels, top row first.
struct screen_bitmap_record {
    bool exists;
    uint32_t *pixels;
};
extern screen_bitmap_record screen_bitmap;

void draw_text_cells(const char *text, int count, int byte_column, int pixel_row, int plane_mask,
                     int value_mask);
void draw_text_cells_inverse(const char *text, int count, int byte_column, int pixel_row,
                             int plane_mask, int value_mask);

constexpr int text_inverse = 1;
constexpr int text_new_line = 2;
void text_out(const char *text, int flags);

// how -1 inverts the bar, 0 hides a visible one, 1 shows a hidden one; the
// result is whether it was visible before.
bool text_cursor_toggle(int how);
// The text screen's place_cursor: (-1, non-zero) starts blinking, (-1, 0)
// stops it, otherwise moves the cursor (out-of-range values become 0).
void place_text_cursor(int column, int row);

void clear_screen();
void clear_message_rows();
void save_screen();
void restore_screen();
void draw_map_frame();

// Every writer into the planes but the tile view (which notes what it
// changed, below) marks what it changed: pixel rows
// first_row..last_row, plane bytes first_byte..last_byte of each row
// (inclusive; clipped to the screen). The next present converts only those
// of them that differ from what the bitmap shows. A change that reaches into
// the tile view's area also tells the tile view that its picture there is
// gone, so that it draws every square at its next show (the status panel's
// text area likewise).
void mark_planes_changed(int first_row, int last_row, int first_byte, int last_byte);
inline void mark_rows_changed(int first_row, int last_row) {
    mark_planes_changed(first_row, last_row, 0, plane_row_bytes - 1);
}
inline void mark_screen_changed() { mark_rows_changed(0, screen_height - 1); }
// The planes as the bitmap shows them, byte for byte, while the presents
// convert only what changed (see present). A writer that compares what it
// writes with these bytes, writes it into both these and screen_planes, and
// notes the bytes that came out otherwise (note_rows_shown_otherwise) needs
// no other mark: the next present converts those bytes without comparing
// them. Only a writer whose bytes are final fits that (the tile view's
// squares): one that clears and then draws would note bytes that end up as
// they were.
extern uint8_t shown_planes[3][plane_bytes];
// Bit k of bytes[r] set: byte first_byte + k of pixel row first_row + r was
// written into shown_planes and differs from what the bitmap shows. Rows
// that reach off the screen are not noted at all, bytes past a row's end
// are left out.
void note_rows_shown_otherwise(int first_row, int row_count, int first_byte, const uint8_t *bytes);
// One bit for each of the eight bytes of the word that is not zero, the
// byte at the lowest address first (the words are read little-endian).
inline uint64_t nonzero_bytes(uint64_t word) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    uint64_t high = (word | ((word & low7) + low7)) & ~low7;  // the high bit of each non-zero byte
    return ((high >> 7) * 0x0102040810204080ULL) >> 56;
}
// Whether anything but the tile view drew into the tile view's area since
// the last call.
bool take_view_overdrawn();
// Whether anything drew into the two message rows (pixel rows 0..15) since
// the last call: the message window keeps what it drew there as long as
// nothing did.
bool take_message_rows_overdrawn();
// The status panel's own drawing of its text, between these two, is not
// drawing over it; whether anything else drew into the panel's text area
// since the last call.
void begin_panel_drawing();
void end_panel_drawing();
bool take_panel_overdrawn();

void create_bitmap();
void free_bitmap();
void clear_screen_bitmap();
// Converts the planes into the bitmap and shows it. While palette mode and
// raster mode are those of the last present, only the bytes marked changed
// since that differ from what the bitmap shows are converted, and a bitmap
// with no change is shown as it is (the backend is told, so it need not copy
// or repaint it).
void present();

// Converts the planes into pixels for one palette mode and raster mode
// (skip: plane rows on even bitmap rows only, odd rows untouched).
void convert_planes(const uint8_t planes[3][plane_bytes], uint32_t *pixels, int mode, bool skip);
// The same for the bytes first..first+count-1 of one plane row (8 pixels a byte).
void convert_plane_bytes(const uint8_t planes[3][plane_bytes], uint32_t *pixels, int mode, bool skip, int row,
                         int first, int count);
// The same for the bytes of the rows whose bits are set in `rows` (row r:
// bit r % 64 of rows[r / 64]), of each such row those whose bits are set in
// bytes[row] (bytes 0..63 in the first word, 64..79 in the second); the
// bytes between set ones close together are converted with them.
constexpr int plane_row_words = (screen_height + 63) / 64;
void convert_plane_byte_sets(const uint8_t planes[3][plane_bytes], uint32_t *pixels, int mode, bool skip,
                             const uint64_t rows[plane_row_words], const uint64_t bytes[screen_height][2]);
