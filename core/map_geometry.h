#pragma once
// The map's geometry, the one place that fixes it: 80 columns by 21 rows.
// Every table over the map has a slot for each square, column 0 included,
// but column 0 is never part of the playing area. Two tests follow from
// that, and every bounds check of a map position is one of them:
//   within_map_array  a slot of such a table (0 <= x <= 79, 0 <= y <= 20);
//   on_playable_map   a valid position (1 <= x <= 79, 0 <= y <= 20).

constexpr int map_columns = 80;
constexpr int map_rows = 21;

constexpr bool within_map_array(int x, int y) { return x >= 0 && x < map_columns && y >= 0 && y < map_rows; }
constexpr bool on_playable_map(int x, int y) { return x >= 1 && x < map_columns && y >= 0 && y < map_rows; }
