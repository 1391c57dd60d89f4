#pragma once
// Long worms: the tail segments of each worm on the level.

struct monster;

// The worm's tail segments now belong to the record that replaces it.
void relink_worm_segments(monster *old, monster *replacement);
// Redraws the worm's tail segments, each through update_square.
void show_worm_tail(monster *m);
