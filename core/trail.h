#pragma once
// The hero's trail of recent squares, the fumbling hero's slips and trips,
// and the air level's storms.

#include <cstdint>

// The last positions the hero stood on, newest at trail_index - 1.
constexpr int hero_trail_size = 50;
struct trail_point {
    int8_t x, y;
};
extern trail_point hero_trail[hero_trail_size];
extern int32_t trail_count;  // entries filled, 0..50
extern int32_t trail_index;  // the slot the next position goes into, 0..50

void clear_hero_trail();
// Once a turn: the hero's square joins the trail, the oldest giving way.
void record_hero_trail(int x, int y);
// The newest square of the trail next to x, y; false when none is.
bool trail_point_near(int x, int y, int *out_x, int *out_y);
// The mishap of a fumbling hero: a slip on the ice, a trip over what lies
// here or over nothing, or a fall from the saddle.
void slip_or_trip();
// On the air level, now and then lightning from the clouds.
void air_level_storms();
