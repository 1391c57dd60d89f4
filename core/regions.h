#pragma once
// Area-effect regions such as gas clouds.

void age_regions();

struct region_info;
// Frees every region of the level.
void clear_regions();
// The first visible region with time left that holds the square, or none.
region_info *visible_region_at(int x, int y);
// Puts the region's glyph into the square's cell of the glyph buffer.
void show_region(region_info *region, int x, int y);
// Whether the hero may step to (x, y): the regions left and entered agree,
// with their leave and enter effects.
bool hero_crosses_regions(int x, int y);
struct monster;
// Whether the monster may step to (x, y) as far as the regions go.
bool monster_crosses_regions(monster *m, int x, int y);
