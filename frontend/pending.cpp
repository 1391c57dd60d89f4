// The least the tile view does until it is built.

#include "frontend/tile_map.h"

// Will blank the remembered tiles and the view.
void tile_map_blank() {}
// Will redraw the 9x9 view around the hero.
void tile_map_show() {}
// Will centre the view on the square.
void tile_map_place_cursor(int, int) {}
// Will store the square's tile, class and flags and mark the minimap.
void tile_map_draw_glyph(int, int, int) {}
// Will recompute the hero's outfit tile and redraw the view.
void tile_map_inventory_changed() {}
// Will start the 100 ms tile animation timer.
void start_tile_animation() {}
// Will stop the tile animation timer.
void stop_tile_animation() {}

#include "frontend/tile_map.h"
// Will map each kind to its tile by its shuffled appearance.
void build_object_tile_table() {}
