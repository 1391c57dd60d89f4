#pragma once
// The screen glyph buffer: the glyph last computed for every map square,
// with a changed flag, and per row the range of changed columns. show_glyph
// writes it; flush_glyph_buffer sends the changed cells to the window port
// before the game waits for input or prints messages. Beside it: the
// temporary overlays of beams and flying things, the full redraw, and the
// restricted views while engulfed, under water or buried.

#include <cstdint>

#include "core/map_geometry.h"

struct glyph_buffer_cell {
    uint8_t changed;
    int32_t glyph;
};
extern glyph_buffer_cell glyph_buffer[map_rows][map_columns];
// The first and last changed column of each row; first > last: clean.
struct glyph_row_range {
    uint8_t first, last;
};
extern glyph_row_range glyph_row_ranges[map_rows];
// Toggled by flush_glyph_buffer(-1); while set nothing is flushed.
extern bool delay_flushing;
// Set while a flush runs, so that a flush reached again from the port returns.
extern bool flushing_now;

// Puts the glyph into the square's cell and marks it changed. A glyph out of
// range or a position off the map is reported and dropped (column 0 is
// dropped silently).
void show_glyph(int x, int y, int glyph);
// Sends every changed square to the port; a nonzero cursor puts the map
// cursor on the hero afterwards; -1 first toggles delay_flushing.
void flush_glyph_buffer(int cursor);
inline void flush_with_hero_cursor() { flush_glyph_buffer(1); }
// Forgets every buffered square.
void clear_glyph_buffer();
// Shows the message window, asks for a full status redraw, blanks the map
// window and clears the glyph buffer.
void clear_map_window();
// Redraws the whole map from memory (or the special view the hero is in).
void redraw_map();
// The redraw command; takes no time.
int redraw_command();

// Temporary overlays. a -1 beam, -2 flash, -3 always: begin an overlay with
// glyph b; -4 change its glyph to b; -5 end it; -6 free every overlay; any
// other a: show the overlay at (a, b).
constexpr int tmp_beam = -1;
constexpr int tmp_flash = -2;
constexpr int tmp_always = -3;
constexpr int tmp_change_glyph = -4;
constexpr int tmp_end = -5;
constexpr int tmp_free_all = -6;
void tmp_at(int a, int b);

// The special views. first / mode 1 clears the map first; mode 2 defers
// the clear of the under-water and buried views to their next update.
void show_engulfed_view(int first);
void show_underwater_view(int mode);
void show_buried_view(int mode);
