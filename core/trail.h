#pragma once
// The hero's trail of recent squares and the air level's storms.

void clear_hero_trail();
void record_hero_trail(int x, int y);
void air_level_storms();
// The newest square of the trail next to x, y; false when none is.
bool trail_point_near(int x, int y, int *out_x, int *out_y);
