#pragma once
// Long worms: the tail segments of each worm on the level.

struct monster;

// The worm's tail segments now belong to the record that replaces it.
void relink_worm_segments(monster *old, monster *replacement);
// Redraws the worm's tail segments, each through update_square.
void show_worm_tail(monster *m);

// A free worm number 1..31, or 0 when every number is taken.
int take_worm_number();
// Gives the worm a tail of that many segments, all at its head's square.
void make_worm_tail(monster *m, int segments);
// Spreads the worm's tail over the squares around its head.
void lay_out_worm_tail(monster *m);
// Whether the hero sees the worm's head or one of its tail segments.
bool worm_segment_visible(const monster *m);
