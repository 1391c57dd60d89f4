#pragma once
// The zoomed tile view, the minimap and the tile animation.

void tile_map_blank();
void tile_map_show();
void tile_map_place_cursor(int x, int y);
void tile_map_draw_glyph(int x, int y, int glyph);
void tile_map_inventory_changed();
void start_tile_animation();
void stop_tile_animation();
// Maps each object kind to its tile by the appearance it now shows.
void build_object_tile_table();
