#pragma once
// Drawbridges: a span over moat, lava, ice or floor and its portcullis, a
// wall square beside it. Raised, the span counts as what lies under it and
// the portcullis is a wall; lowered, the span is walkable and the portcullis
// an open doorway. Whoever stands on the two squares when the bridge moves
// or breaks may be crushed, thrown, drowned or burned.
// locate_drawbridge and lower_drawbridge are declared in dungeon/dungeon.h.

// The direction from a span to its portcullis.
enum : int { bridge_north = 0, bridge_south = 1, bridge_east = 2, bridge_west = 3 };

// A raised portcullis.
bool is_bridge_wall_square(int x, int y);
// For a door or portcullis square, the direction stored in the span that
// belongs to it; -1 when none does.
int bridge_span_direction(int x, int y);
// Moves (*x, *y) from a span to its portcullis.
void drawbridge_wall_of(int *x, int *y);
// The special-level loader's drawbridge at the span (x, y) with its
// portcullis one square away in the direction; false unless that square is
// a wall.
bool create_drawbridge(int x, int y, int direction, bool lowered);
// At the span's position; each does nothing when the bridge is not in the
// state it needs.
void raise_drawbridge(int x, int y);
void wreck_drawbridge(int x, int y);
