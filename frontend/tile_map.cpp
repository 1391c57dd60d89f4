// The tile map: the remembered tiles of every square, the 9x9 view drawn from
// them around the view origin, the minimap with its view box, the animation
// timer that plays the monsters' step frames, and the overview map.

#include "frontend/tile_map.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "core/game.h"
#include "core/hero_view.h"
#include "core/random.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "dungeon/level.h"
#include "frontend/message_window.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/tile_images.h"
#include "frontend/tile_selection.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "platform/platform.h"

namespace {
square_tile written_square_tiles[map_columns][map_rows];
}  // namespace
const square_tile (&square_tiles)[map_columns][map_rows] = written_square_tiles;
uint8_t minimap_colours[map_columns][map_rows];
tile_view_state tile_view = {};

namespace {

// The squares whose tiles were written since a show last looked at them:
// bit y of a column's word for square (x, y).
static_assert(map_rows <= 32);
uint32_t written_squares[map_columns] = {};

void note_square_written(int x, int y) { written_squares[x] |= uint32_t{1} << y; }

constexpr int tile_rows = tile_height;
constexpr int tile_plain_black = 16;

// Before anything is known every square is dark, and black on the minimap.
bool tiles_start_blank = [] {
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            written_square_tiles[x][y] = square_tile{0, tile_plain_black, tile_dark_look};
            minimap_colours[x][y] = minimap_black;
        }
    return true;
}();
constexpr int tile_bytes = tile_width / 8;  // 5


const uint8_t *foreground_image(uint32_t tile) {
    if (tile >= static_cast<uint32_t>(foreground_tile_count)) tile = 0;
    return foreground_tile_images[tile];
}

const uint8_t *background_image(uint32_t tile) {
    if (tile >= static_cast<uint32_t>(background_tile_count)) tile = tile_plain_black;
    return background_tile_images[tile];
}

// The offset of the view position's first byte in a plane.
int view_offset(int i, int j) { return (view_top + tile_height * j) * plane_row_bytes + view_left / 8 + tile_bytes * i; }

// A view position's picture is put in place a pixel row (five bytes) at a
// time, each row written into the planes and into the planes as the bitmap
// shows them. The bytes of each row that come out otherwise than the bitmap
// shows them are noted for the next present, which converts them without
// comparing them again. The view lies well inside every plane row, so a word
// from any of its bytes stays within the row.
uint64_t load_word(const uint8_t *at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

static_assert(view_left / 8 + view_squares * tile_bytes + 8 <= plane_row_bytes, "a word at a view byte stays in its row");
static_assert(std::endian::native == std::endian::little, "a row's five bytes are a word's low bytes");
static_assert(tile_plane_bytes == tile_rows * tile_bytes);
constexpr uint64_t row_mask = (uint64_t{1} << (8 * tile_bytes)) - 1;

void store_word(uint8_t *at, uint64_t word) { std::memcpy(at, &word, sizeof word); }

// Writes the low five bytes of each plane's word at the plane offset, each
// as a whole word whose other three bytes are those already there, into the
// planes and the planes as shown; bit k of the result is set when byte k
// came out otherwise than the bitmap shows. With the planes known to hold
// what the bitmap shows there (`kept`), a row that comes out as shown is
// left as it is.
template <bool kept>
[[gnu::always_inline]] inline uint8_t put_view_row(int at, const uint64_t rows[3]) {
    uint8_t *s0 = shown_planes[0] + at, *s1 = shown_planes[1] + at, *s2 = shown_planes[2] + at;
    uint64_t shown0 = load_word(s0), shown1 = load_word(s1), shown2 = load_word(s2);
    uint64_t differ = ((shown0 ^ rows[0]) | (shown1 ^ rows[1]) | (shown2 ^ rows[2])) & row_mask;
    if (kept && !differ) return 0;
    uint8_t *d0 = screen_planes[0] + at, *d1 = screen_planes[1] + at, *d2 = screen_planes[2] + at;
    store_word(s0, (shown0 & ~row_mask) | rows[0]);
    store_word(d0, (load_word(d0) & ~row_mask) | rows[0]);
    store_word(s1, (shown1 & ~row_mask) | rows[1]);
    store_word(d1, (load_word(d1) & ~row_mask) | rows[1]);
    store_word(s2, (shown2 & ~row_mask) | rows[2]);
    store_word(d2, (load_word(d2) & ~row_mask) | rows[2]);
    return static_cast<uint8_t>(nonzero_bytes(differ));
}
uint8_t put_view_row(int at, const uint64_t rows[3]) { return put_view_row<false>(at, rows); }

// Notes for the present the bytes of the position's rows that came out otherwise.
void note_position_otherwise(int i, int j, const uint8_t otherwise[tile_rows]) {
    note_rows_shown_otherwise(view_top + tile_height * j, tile_rows, view_left / 8 + tile_bytes * i, otherwise);
}

// The five bytes of an image row; the last row is read without reading past
// the image.
template <bool last_row>
uint64_t image_row_of(const uint8_t *image, int r) {
    if constexpr (!last_row) return load_word(image + r * tile_bytes) & row_mask;
    uint64_t word = 0;
    std::memcpy(&word, image + r * tile_bytes, tile_bytes);
    return word;
}
uint64_t image_row(const uint8_t *image, int r) {
    return r + 1 < tile_rows ? image_row_of<false>(image, r) : image_row_of<true>(image, r);
}

// A square's planes from its images, for one combination of the look flags
// (chosen once a square, not once a byte): the colour swap exchanges white
// and red, the statue look draws red white, the dark look has no background
// and draws the black lines blue.
template <bool kept, bool swap, bool statue, bool dark, bool last_row>
[[gnu::always_inline]] inline uint8_t draw_tile_row(int base, const uint8_t *fg, const uint8_t *bg, int r) {
    uint64_t a = image_row_of<last_row>(fg, r), bb = image_row_of<last_row>(fg + tile_plane_bytes, r);
    if constexpr (swap) a ^= bb;
    if constexpr (statue) a |= bb;
    uint64_t rows[3];
    if constexpr (dark) {
        rows[0] = 0;
        rows[1] = (~a ^ bb) & row_mask;
    } else {
        rows[0] = image_row_of<last_row>(bg, r);
        rows[1] = a;
    }
    rows[2] = bb;
    return put_view_row<kept>(base + r * plane_row_bytes, rows);
}

template <bool kept, bool swap, bool statue, bool dark>
void draw_tile_planes(int base, const uint8_t *fg, const uint8_t *bg, uint8_t otherwise[tile_rows]) {
    for (int r = 0; r + 1 < tile_rows; ++r)
        otherwise[r] = draw_tile_row<kept, swap, statue, dark, false>(base, fg, bg, r);
    otherwise[tile_rows - 1] = draw_tile_row<kept, swap, statue, dark, true>(base, fg, bg, tile_rows - 1);
}

using tile_planes_drawer = void (*)(int, const uint8_t *, const uint8_t *, uint8_t *);
// By swap, statue and dark look: bit 0, 1 and 2 of the index; bit 3 with
// the planes known to hold what the bitmap shows in the view.
constexpr tile_planes_drawer tile_planes_drawers[16] = {
    draw_tile_planes<false, false, false, false>, draw_tile_planes<false, true, false, false>,
    draw_tile_planes<false, false, true, false>,  draw_tile_planes<false, true, true, false>,
    draw_tile_planes<false, false, false, true>,  draw_tile_planes<false, true, false, true>,
    draw_tile_planes<false, false, true, true>,   draw_tile_planes<false, true, true, true>,
    draw_tile_planes<true, false, false, false>,  draw_tile_planes<true, true, false, false>,
    draw_tile_planes<true, false, true, false>,   draw_tile_planes<true, true, true, false>,
    draw_tile_planes<true, false, false, true>,   draw_tile_planes<true, true, false, true>,
    draw_tile_planes<true, false, true, true>,    draw_tile_planes<true, true, true, true>,
};

// With `kept`, the view's bytes of the planes are known to be those of the
// planes as shown (nothing but the tile view drew there since they were):
// rows that come out as shown need no writing.
void draw_square_at(int i, int j, const square_tile &t, bool kept = false) {
    int look = ((t.flags & tile_colour_swap) ? 1 : 0) | ((t.flags & tile_statue_look) ? 2 : 0) |
               ((t.flags & tile_dark_look) ? 4 : 0) | (kept ? 8 : 0);
    uint8_t otherwise[tile_rows];
    tile_planes_drawers[look](view_offset(i, j), foreground_image(t.foreground), background_image(t.background),
                              otherwise);
    note_position_otherwise(i, j, otherwise);
}

// The outside of the map on a ground of its own (P0 set), so that every
// off-map position looks the same whatever it showed before.
void draw_outside_at(int i, int j) {
    int base = view_offset(i, j);
    uint8_t otherwise[tile_rows];
    for (int r = 0; r < tile_rows; ++r) {
        uint64_t rows[3] = {row_mask, image_row(outside_map_tile, r), image_row(outside_map_tile + tile_plane_bytes, r)};
        otherwise[r] = put_view_row(base + r * plane_row_bytes, rows);
    }
    note_position_otherwise(i, j, otherwise);
}

void invert_cursor_at(int i, int j) {
    int base = view_offset(i, j);
    uint8_t otherwise[tile_rows];
    for (int r = 0; r < tile_rows; ++r) {
        int at = base + r * plane_row_bytes;
        uint64_t rows[3] = {load_word(screen_planes[0] + at) & row_mask,
                            (load_word(screen_planes[1] + at) ^ image_row(cursor_box_tile, r)) & row_mask,
                            (load_word(screen_planes[2] + at) ^ image_row(cursor_box_tile + tile_plane_bytes, r)) &
                                row_mask};
        otherwise[r] = put_view_row(at, rows);
    }
    note_position_otherwise(i, j, otherwise);
}

bool is_hero_square(int x, int y) {
    const hero_view h = current_hero_view();
    return x == h.x && y == h.y;
}
bool is_cursor_square(int x, int y) { return x == tile_view.cursor_x && y == tile_view.cursor_y; }

// What a view position's picture is made of: the outside tile, or a square's
// tiles with the flags that change how they are drawn, and the cursor box.
// Two positions with the same make-up look the same, so a show draws only the
// positions whose make-up differs from the one they were last drawn with.
// The make-up is three words, compared at once: the foreground and
// background tiles, and the look flags with the bits below.
struct position_picture {
    uint32_t foreground, background, look;  // the two tiles side by side, as in square_tile
    bool operator==(const position_picture &) const = default;
};
static_assert(offsetof(position_picture, background) == 4 && offsetof(square_tile, background) == 4);
constexpr uint32_t look_flags = tile_colour_swap | tile_statue_look | tile_dark_look;
constexpr uint32_t picture_known = 0x10000;  // absent: not drawn as a show draws it, or drawn over since
constexpr uint32_t picture_outside = 0x20000;
constexpr uint32_t picture_cursor = 0x40000;
static_assert(((picture_known | picture_outside | picture_cursor) & look_flags) == 0);
position_picture shown_pictures[view_squares][view_squares] = {};  // [j][i]

bool picture_is_outside(const position_picture &p) { return p.look & picture_outside; }
bool picture_has_cursor(const position_picture &p) { return p.look & picture_cursor; }

position_picture square_picture(const square_tile &t) {
    return position_picture{t.foreground, t.background, picture_known | (t.flags & look_flags)};
}

position_picture wanted_picture(int i, int j) {
    int x = tile_view.x0 + i, y = tile_view.y0 + j;
    if (!on_playable_map(x, y)) return position_picture{0, 0, picture_known | picture_outside};
    position_picture p = square_picture(square_tiles[x][y]);
    if (is_cursor_square(x, y) && !is_hero_square(x, y)) p.look |= picture_cursor;
    return p;
}

// Draws the view position as a show does and remembers its make-up (see
// draw_square_at for `kept`).
void draw_position(int i, int j, const position_picture &picture, bool kept = false) {
    if (picture_is_outside(picture)) {
        draw_outside_at(i, j);
    } else {
        int x = tile_view.x0 + i, y = tile_view.y0 + j;
        draw_square_at(i, j, square_tiles[x][y], kept);
        if (picture_has_cursor(picture)) invert_cursor_at(i, j);
    }
    shown_pictures[j][i] = picture;
}

// What the positions' make-up was last looked at with: while the view's
// origin, its cursor square and whether the cursor box is drawn there stay
// the same, a position's make-up can change only through its square's tiles,
// so a show needs to look only at the squares written since (the view wholly
// on the map). Anything else has every position looked at.
struct view_look_record {
    bool valid;
    int x0, y0, cursor_x, cursor_y;
    uint32_t cursor_look;
};
view_look_record last_look = {};

void forget_position(int i, int j) {
    shown_pictures[j][i].look &= ~picture_known;
    int x = tile_view.x0 + i, y = tile_view.y0 + j;
    if (on_playable_map(x, y)) note_square_written(x, y);
    else last_look.valid = false;
}

void forget_shown_pictures() {
    for (int j = 0; j < view_squares; ++j)
        for (int i = 0; i < view_squares; ++i) shown_pictures[j][i].look &= ~picture_known;
    last_look.valid = false;
}

// ---------------------------------------------------------------------------
// The minimap.

// Where the view box stands on the screen, so that removing it inverts
// exactly what drawing it inverted.
struct minimap_box_state {
    bool shown;
    int x0, y0;
};
minimap_box_state minimap_box = {};

// Inverts the pixel's white and red (P1 and P2); its caller marks it.
void flip_pixel(int px, int py) {
    if (px < 0 || px >= screen_width || py < 0 || py >= screen_height) return;
    int at = py * plane_row_bytes + px / 8;
    uint8_t bit = static_cast<uint8_t>(0x80 >> (px % 8));
    screen_planes[1][at] ^= bit;
    screen_planes[2][at] ^= bit;
}

// The outline of the minimap area of the view's squares: its first and last
// pixel rows in full, its side pixels on the rows between. Lines that would
// lie above or below the map are left out. The box the pixels span is
// marked once.
void invert_view_box(int x0, int y0) {
    const int size = 2 * view_squares;  // 18 pixels
    int left = minimap_left + 2 * x0, top = minimap_top + 2 * y0;
    int map_top = minimap_top, map_bottom = minimap_top + 2 * map_rows - 1;
    bool top_line = y0 >= 0, bottom_line = y0 <= map_rows - view_squares;
    int first = top_line ? top : top + 1 > map_top ? top + 1 : map_top;
    int last = bottom_line ? top + size - 1 : top + size - 2 < map_bottom ? top + size - 2 : map_bottom;
    if (first <= last) mark_planes_changed(first, last, left / 8, (left + size - 1) / 8);
    if (top_line)
        for (int px = left; px < left + size; ++px) flip_pixel(px, top);
    if (bottom_line)
        for (int px = left; px < left + size; ++px) flip_pixel(px, top + size - 1);
    for (int py = top + 1; py < top + size - 1; ++py) {
        if (py < map_top || py > map_bottom) continue;
        flip_pixel(left, py);
        flip_pixel(left + size - 1, py);
    }
}

// While the map screen is not up (the text screen is), nothing of the map is
// drawn: the colours are kept and shown with the next frame.
void remove_view_box() {
    if (!minimap_box.shown) return;
    if (map_frame_drawn) invert_view_box(minimap_box.x0, minimap_box.y0);
    minimap_box.shown = false;
}

void draw_view_box() {
    if (minimap_box.shown || !map_frame_drawn) return;
    minimap_box = {true, tile_view.x0, tile_view.y0};
    invert_view_box(tile_view.x0, tile_view.y0);
}

// A block that already shows the colour is left as it is, unmarked (most
// glyphs drawn leave their square's colour class as it was).
void paint_minimap_block(int x, int y, int colour) {
    if (!map_frame_drawn) return;
    int px = minimap_left + 2 * x;
    uint8_t bits = static_cast<uint8_t>(0xC0 >> (px % 8));
    int top = (minimap_top + 2 * y) * plane_row_bytes + px / 8, bottom = top + plane_row_bytes;
    // The block's bits of each plane as the colour sets them.
    uint8_t set[3];
    uint8_t differ = 0;
    for (int p = 0; p < 3; ++p) {
        set[p] = (colour & (1 << p)) ? bits : 0;
        differ |= static_cast<uint8_t>(((screen_planes[p][top] & bits) ^ set[p]) | ((screen_planes[p][bottom] & bits) ^ set[p]));
    }
    if (!differ) return;
    mark_planes_changed(minimap_top + 2 * y, minimap_top + 2 * y + 1, px / 8, px / 8);
    for (int p = 0; p < 3; ++p) {
        screen_planes[p][top] = static_cast<uint8_t>((screen_planes[p][top] & ~bits) | set[p]);
        screen_planes[p][bottom] = static_cast<uint8_t>((screen_planes[p][bottom] & ~bits) | set[p]);
    }
}

// Puts the view box where the view now stands; a box already there stays
// as it is (taking it off and putting it back would give the same pixels).
void move_view_box() {
    if (minimap_box.shown && minimap_box.x0 == tile_view.x0 && minimap_box.y0 == tile_view.y0) return;
    remove_view_box();
    draw_view_box();
}

// Whether the pixel lies on the view box's outline as invert_view_box draws it.
bool on_view_box_outline(int px, int py, int x0, int y0) {
    const int size = 2 * view_squares;
    int left = minimap_left + 2 * x0, top = minimap_top + 2 * y0;
    int map_top = minimap_top, map_bottom = minimap_top + 2 * map_rows - 1;
    bool across = px >= left && px < left + size;
    if (py == top) return y0 >= 0 && across;
    if (py == top + size - 1) return y0 <= map_rows - view_squares && across;
    if (py < top + 1 || py > top + size - 2 || py < map_top || py > map_bottom) return false;
    return px == left || px == left + size - 1;
}

// Draws the frame and shows the remembered minimap in it.
void draw_frame_and_minimap() {
    draw_map_frame();
    map_frame_drawn = true;
    minimap_box.shown = false;
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) paint_minimap_block(x, y, minimap_colours[x][y]);
    draw_view_box();
}

void animation_timer(int) { tile_animation_tick(); }

void draw_overview_bands() {
    static const uint8_t band[8] = {0x00, 0x7E, 0x42, 0x5A, 0x5A, 0x42, 0x7E, 0x00};
    const int band_rows[2] = {37, 180};
    for (int top : band_rows) {
        mark_rows_changed(top, top + 7);
        for (int r = 0; r < 8; ++r) {
            uint8_t *p0 = screen_planes[0] + (top + r) * plane_row_bytes;
            uint8_t *p1 = screen_planes[1] + (top + r) * plane_row_bytes;
            uint8_t *p2 = screen_planes[2] + (top + r) * plane_row_bytes;
            for (int b = 0; b < plane_row_bytes; ++b) {
                // Red diamonds on the gold of P0 set, P1 clear.
                p0[b] = 0xFF;
                p1[b] = 0;
                p2[b] = band[r];
            }
        }
    }
}

// What the overview shows of a creature: any glyph of something alive.
bool creature_glyph(int g) {
    return (g >= glyph_monster_base && g < glyph_corpse_base) || (g >= glyph_ridden_base && g < glyph_object_base) ||
           (g >= glyph_warning_base && g < glyph_statue_base) || (g >= glyph_hallucination_base && g < glyph_limit);
}

constexpr int overview_hero = 1;
constexpr int overview_hostile = 2;
constexpr int overview_peaceful = 3;
constexpr int overview_statue = 60;
constexpr int overview_dim_corridor_background = 127;
constexpr int overview_top = 53;
constexpr int overview_cell_rows = 6;

void draw_overview_square(int x, int y) {
    const square_tile &t = square_tiles[x][y];
    uint32_t p = t.foreground;
    uint32_t bg = t.background;
    if (p == static_cast<uint32_t>(tile_dim_corridor)) {
        p = 0;
        bg = overview_dim_corridor_background;
    }
    // Creatures are told by the glyph the square shows, not by a range of
    // tile numbers: the tiles above 58 hold objects too (the strange object,
    // the iron ball and chain, the venoms) and effects, which the overview
    // draws as what they are rather than as monsters.
    if (creature_glyph(screen_glyph_at(x, y))) {
        monster *m = current_level.monsters[x][y];
        p = m && m->peaceful ? overview_peaceful : overview_hostile;
    } else if (p >= overview_hero && p <= overview_peaceful) {
        // Those patterns mark the hero and creatures; the few other tiles with
        // these numbers (the kill flash, beams) show no foreground here.
        p = 0;
    }
    int remembered = level_cell(x, y).remembered;
    if (remembered >= glyph_statue_base && remembered < glyph_hallucination_base) p = overview_statue;
    if (is_hero_square(x, y) && !current_hero_view().engulfed) p = overview_hero;
    if (p >= static_cast<uint32_t>(foreground_tile_count)) p = 0;
    if (bg >= static_cast<uint32_t>(background_tile_count)) bg = tile_plain_black;
    const uint8_t *fg = overview_foreground_patterns[p];
    const uint8_t *back = overview_background_patterns[bg];
    mark_planes_changed(overview_top + overview_cell_rows * y, overview_top + overview_cell_rows * (y + 1) - 1, x, x);
    for (int r = 0; r < overview_cell_rows; ++r) {
        int at = (overview_top + overview_cell_rows * y + r) * plane_row_bytes + x;
        uint8_t a = fg[r], b = fg[overview_cell_rows + r];
        if (t.flags & tile_dark_look) {
            screen_planes[0][at] = 0;
            screen_planes[1][at] = static_cast<uint8_t>(~a ^ b);
        } else {
            screen_planes[0][at] = back[r];
            screen_planes[1][at] = a;
        }
        screen_planes[2][at] = b;
    }
}

}  // namespace

// ---------------------------------------------------------------------------

bool square_in_view(int x, int y) {
    return x >= tile_view.x0 && x < tile_view.x0 + view_squares && y >= tile_view.y0 &&
           y < tile_view.y0 + view_squares;
}

void draw_view_square(int x, int y) {
    if (!map_frame_drawn || !on_playable_map(x, y) || !square_in_view(x, y)) return;
    int i = x - tile_view.x0, j = y - tile_view.y0;
    // What a show draws for the square without the cursor box; the next show
    // looks at the square again (the cursor box may belong there).
    draw_square_at(i, j, square_tiles[x][y]);
    shown_pictures[j][i] = square_picture(square_tiles[x][y]);
    note_square_written(x, y);
}

void invert_cursor_box(int x, int y) {
    if (!map_frame_drawn || !square_in_view(x, y)) return;
    int i = x - tile_view.x0, j = y - tile_view.y0;
    invert_cursor_at(i, j);
    forget_position(i, j);
}

void set_minimap_colour(int x, int y, int colour) {
    if (x < 0 || x >= map_columns || y < 0 || y >= map_rows) return;
    minimap_colours[x][y] = static_cast<uint8_t>(colour & 7);
    // With the box standing where the view is, taking it off, painting and
    // putting it back comes to painting the block and inverting those of its
    // pixels that the outline crosses.
    if (map_frame_drawn && minimap_box.shown && minimap_box.x0 == tile_view.x0 && minimap_box.y0 == tile_view.y0) {
        paint_minimap_block(x, y, colour & 7);
        int px = minimap_left + 2 * x, py = minimap_top + 2 * y;
        // Only a block within the box's bounds can have outline pixels.
        int left = minimap_left + 2 * minimap_box.x0, top = minimap_top + 2 * minimap_box.y0;
        if (px + 1 < left || px > left + 2 * view_squares - 1 || py + 1 < top || py > top + 2 * view_squares - 1)
            return;
        // The outline runs along the box's outer blocks alone: a block inside them has none of its pixels.
        int bx = x - minimap_box.x0, by = y - minimap_box.y0;
        if (bx > 0 && bx < view_squares - 1 && by > 0 && by < view_squares - 1) return;
        bool flipped = false;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (on_view_box_outline(px + dx, py + dy, minimap_box.x0, minimap_box.y0)) {
                    flip_pixel(px + dx, py + dy);
                    flipped = true;
                }
        if (flipped) mark_planes_changed(py, py + 1, px / 8, (px + 1) / 8);
        return;
    }
    remove_view_box();
    paint_minimap_block(x, y, colour & 7);
    draw_view_box();
}

void tile_map_draw_glyph(int x, int y, int glyph) {
    if (!on_playable_map(x, y)) return;
    square_tile t{};
    int colour = 0;
    if (!choose_square_tiles(x, y, glyph, &t, &colour)) return;
    set_square_tile(x, y, t);
    set_minimap_colour(x, y, colour);
}

void set_square_tile(int x, int y, const square_tile &t) {
    if (x < 0 || x >= map_columns || y < 0 || y >= map_rows) return;
    written_square_tiles[x][y] = t;
    note_square_written(x, y);
}

void tile_map_open() {
    draw_frame_and_minimap();
    start_tile_animation();
}

void tile_map_show() {
    if (!map_frame_drawn) draw_frame_and_minimap();
    // Only the tile view draws into the view's area but what marks it (and
    // has it taken as drawn over), and the tile view writes the planes and
    // the planes as shown alike: while nothing drew over it, the view's
    // bytes of the two are the same.
    bool kept = !take_view_overdrawn();
    if (!kept) forget_shown_pictures();
    int x0 = tile_view.x0, y0 = tile_view.y0;
    if (on_playable_map(x0, y0) && on_playable_map(x0 + view_squares - 1, y0 + view_squares - 1)) {
        // The whole view on the map (nearly every show): the squares' tiles
        // compared straight from the tile map, those written since the last
        // look alone when nothing else that makes up a position changed.
        int cx = tile_view.cursor_x - x0, cy = tile_view.cursor_y - y0;
        uint32_t cursor_look = is_hero_square(tile_view.cursor_x, tile_view.cursor_y) ? 0 : picture_cursor;
        view_look_record look_now = {true, x0, y0, tile_view.cursor_x, tile_view.cursor_y, cursor_look};
        bool all = !last_look.valid || last_look.x0 != x0 || last_look.y0 != y0 ||
                   last_look.cursor_x != look_now.cursor_x || last_look.cursor_y != look_now.cursor_y ||
                   last_look.cursor_look != cursor_look;
        constexpr uint32_t view_column = (uint32_t{1} << view_squares) - 1;
        for (int i = 0; i < view_squares; ++i) {
            uint32_t rows = all ? view_column : (written_squares[x0 + i] >> y0) & view_column;
            written_squares[x0 + i] &= ~(view_column << y0);
            const square_tile *column = square_tiles[x0 + i] + y0;
            for (; rows; rows &= rows - 1) {
                int j = __builtin_ctz(rows);
                const square_tile &t = column[j];
                const position_picture &shown = shown_pictures[j][i];
                uint32_t look = picture_known | (t.flags & look_flags) | (i == cx && j == cy ? cursor_look : 0);
                uint64_t tiles, shown_tiles;  // foreground and background together
                std::memcpy(&tiles, &t.foreground, sizeof tiles);
                std::memcpy(&shown_tiles, &shown.foreground, sizeof shown_tiles);
                if (tiles == shown_tiles && look == shown.look) continue;
                // A new foreground on the same ground in the same look (a
                // monster's next step) leaves many rows as they were: those
                // are looked for; a new ground changes nearly every row.
                bool rows_alike = kept && t.background == shown.background && look == shown.look;
                draw_position(i, j, position_picture{t.foreground, t.background, look}, rows_alike);
            }
        }
        last_look = look_now;
    } else {
        for (int j = 0; j < view_squares; ++j)
            for (int i = 0; i < view_squares; ++i) {
                position_picture picture = wanted_picture(i, j);
                if (!(shown_pictures[j][i] == picture)) draw_position(i, j, picture);
            }
        last_look.valid = false;
    }
    present();
}

void tile_map_blank() {
    remove_view_box();
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            set_square_tile(x, y, square_tile{0, tile_plain_black, tile_dark_look});
            minimap_colours[x][y] = minimap_black;
            paint_minimap_block(x, y, minimap_black);
        }
    draw_view_box();
    present();
}

void tile_map_place_cursor(int x, int y) {
    if (x == -1) {
        if (y != -1) return;
        const hero_view h = current_hero_view();
        tile_view.x0 = h.x - 4;
        tile_view.y0 = h.y - 4;
        tile_view.cursor_x = h.x;
        tile_view.cursor_y = h.y;
        move_view_box();
        start_tile_animation();
        return;
    }
    stop_tile_animation();
    if (x < tile_view.x0 || x > tile_view.x0 + view_squares - 1) tile_view.x0 += x - tile_view.cursor_x;
    if (y < tile_view.y0 || y > tile_view.y0 + view_squares - 1) tile_view.y0 += y - tile_view.cursor_y;
    tile_view.cursor_x = x;
    tile_view.cursor_y = y;
    move_view_box();
}

void tile_map_inventory_changed() {
    const hero_view h = current_hero_view();
    if (!h.polymorphed && !h.riding && on_playable_map(h.x, h.y)) {
        square_tile t = square_tiles[h.x][h.y];
        t.foreground = static_cast<uint32_t>(hero_tile() + (h.step_phase ? 1 : 0));
        set_square_tile(h.x, h.y, t);
    }
    tile_map_show();
}

void start_tile_animation() {
    if (map_window == -1) return;
    plat_set_timer(tile_animation_timer_id, tile_animation_period_ms, animation_timer);
    tile_view.animating = true;
}

void stop_tile_animation() {
    plat_kill_timer(tile_animation_timer_id);
    tile_view.animating = false;
}

void tile_animation_tick() {
    // While the text screen covers the map nothing of the view is drawn.
    if (!tile_view.animating || !map_frame_drawn) return;
    bool redrawn = false;
    // Column by column, like every scan of the map: the order of the random
    // facing flips follows it.
    for (int i = 0; i < view_squares; ++i)
        for (int j = 0; j < view_squares; ++j) {
            int x = tile_view.x0 + i, y = tile_view.y0 + j;
            if (!on_playable_map(x, y)) continue;
            square_tile t = square_tiles[x][y];
            if (!(t.flags & tile_animated)) continue;
            // The frame changes when the countdown goes below 0, and the
            // countdown starts again from the period: a period of p shows
            // each frame for p + 1 ticks.
            int countdown = static_cast<int>(t.flags & tile_countdown_mask) - 1;
            if (countdown >= 0) {
                t.flags = (t.flags & ~tile_countdown_mask) | static_cast<uint32_t>(countdown);
                set_square_tile(x, y, t);
                continue;
            }
            if ((t.flags & tile_random_facing) && rand_below(2)) t.foreground ^= 2;
            t.foreground ^= 1;
            set_square_tile(x, y, t);
            draw_position(i, j, wanted_picture(i, j));
            uint32_t period = (t.flags & tile_period_mask) >> tile_period_shift;
            t.flags = (t.flags & ~tile_countdown_mask) | period;
            set_square_tile(x, y, t);
            redrawn = true;
        }
    if (redrawn) present();
}

int show_overview_map() {
    stop_tile_animation();
    save_screen();
    const int first = 36, last = 186;
    std::memset(screen_planes[0] + first * plane_row_bytes, 0, (last - first + 1) * plane_row_bytes);
    std::memset(screen_planes[1] + first * plane_row_bytes, 0xFF, (last - first + 1) * plane_row_bytes);
    std::memset(screen_planes[2] + first * plane_row_bytes, 0, (last - first + 1) * plane_row_bytes);
    mark_rows_changed(first, last);
    draw_overview_bands();
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) draw_overview_square(x, y);
    present();
    read_key();
    restore_screen();
    message_window_blank();
    present();
    start_tile_animation();
    return 0;
}
