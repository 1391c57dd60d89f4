#pragma once
// Wall modes: which sides of a wall square are solid, stored once when a
// level is made, and the symbol a wall shows from the sides the hero has
// seen it from, so that a wall seen from one side gives nothing away about
// what lies behind it.

struct map_cell;

// value when the square is off the map or rock, wall or corridor; else 0.
int wall_neighbour_solid(int x, int y, int value);
// Stores the wall mode of every wall square of the level.
void compute_wall_modes();
// The map symbol index of a wall square by its mode and seen vector.
int wall_angle(const map_cell &cell);
// Reports a T-wall seen from an unexpected set of sides.
void report_twall_case(const map_cell &cell);
