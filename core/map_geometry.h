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

// -1, 0 or 1: the direction of a step along one axis.
constexpr int sign_of(int n) { return (n > 0) - (n < 0); }
// The larger of the column and row distances: the moves between two squares.
constexpr int chebyshev_distance(int x1, int y1, int x2, int y2) {
    int dx = x1 > x2 ? x1 - x2 : x2 - x1, dy = y1 > y2 ? y1 - y2 : y2 - y1;
    return dx > dy ? dx : dy;
}
// dx * dx + dy * dy.
constexpr int squared_distance(int x1, int y1, int x2, int y2) {
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}
// True when the squares share a row, a column or a diagonal.
constexpr bool in_line_with(int x1, int y1, int x2, int y2) {
    return x1 == x2 || y1 == y2 || x1 - x2 == y1 - y2 || x1 + y1 == x2 + y2;
}
