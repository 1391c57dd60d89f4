#pragma once
// The zoomed tile view, the minimap and the tile animation.
//
// Every map square keeps a foreground tile, a background tile and flags
// (square_tiles); draw_glyph stores them and nothing reaches the view until
// the view is shown. The view shows 9x9 squares from the view origin, each a
// 40x20 tile at (16 + 40i, 26 + 20j); the minimap shows every square as a
// 2x2 block at (432 + 2x, 167 + 2y) with a box around the view's squares.

#include <cstdint>

#include "core/map_geometry.h"

constexpr int view_squares = 9;
constexpr int view_left = 16;        // pixels
constexpr int view_top = 26;
constexpr int tile_width = 40;
constexpr int tile_height = 20;
constexpr int minimap_left = 432;
constexpr int minimap_top = 167;

// Flags of a square.
constexpr uint32_t tile_countdown_mask = 0x0F;   // ticks to the next frame
constexpr int tile_period_shift = 4;
constexpr uint32_t tile_period_mask = 0xF0;      // ticks between frames
constexpr uint32_t tile_animated = 0x100;
constexpr uint32_t tile_random_facing = 0x200;   // facing flips at random on a frame
constexpr uint32_t tile_colour_swap = 0x400;     // white and red exchanged
constexpr uint32_t tile_statue_look = 0x800;     // red drawn white
constexpr uint32_t tile_dark_look = 0x1000;      // no background; black lines blue

// Minimap colour classes: bit 0 P0, bit 1 P1, bit 2 P2 (the normal palette's
// colours named).
constexpr int minimap_blue = 0;
constexpr int minimap_yellow = 1;
constexpr int minimap_black = 2;
constexpr int minimap_red = 4;
constexpr int minimap_white = 6;

struct square_tile {
    uint32_t foreground;  // index into the foreground tile images
    uint32_t background;  // index into the background tile images
    uint32_t flags;       // tile_* bits
};
// Read-only: every write goes through set_square_tile, so that a show looks
// again only at the squares written since.
extern const square_tile (&square_tiles)[map_columns][map_rows];
void set_square_tile(int x, int y, const square_tile &t);
// The minimap colour class of every square, kept so that a redrawn frame can
// show the minimap again.
extern uint8_t minimap_colours[map_columns][map_rows];

struct tile_view_state {
    int x0, y0;              // the view's top-left square; may lie off the map
    int cursor_x, cursor_y;  // the cursor square
    bool animating;          // the animation timer runs
};
extern tile_view_state tile_view;

// The window timer of the animation, 100 ms.
constexpr int tile_animation_timer_id = 3;
constexpr int tile_animation_period_ms = 100;

// Port operations of the map window. Opening draws the map screen's frame
// with the minimap and its view box and starts the animation.
void tile_map_open();
void tile_map_blank();
void tile_map_show();
void tile_map_place_cursor(int x, int y);
void tile_map_draw_glyph(int x, int y, int glyph);
void tile_map_inventory_changed();
void start_tile_animation();
void stop_tile_animation();
// Maps each object kind to its tile by the appearance it now shows.
void build_object_tile_table();

// Whether a square lies within the 9x9 view.
bool square_in_view(int x, int y);
// Draws a square of the map into its view position (nothing outside the view).
void draw_view_square(int x, int y);
// Inverts the cursor box onto the square's view position (nothing outside).
void invert_cursor_box(int x, int y);
// Sets a square's minimap block, keeping the view box whole.
void set_minimap_colour(int x, int y, int colour);
// The animation timer's tick: the next frame of every animated square in view.
void tile_animation_tick();

// The overview command: the whole level at 8x6 pixels a square until a key
// is pressed. Takes no game time.
int show_overview_map();
