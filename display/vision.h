#pragma once
// Line of sight: which squares of the current level the hero could see if
// they were lit, which the hero sees now, and which a light source lights.
//
// A map of the squares that let sight through (the clear map) with the runs
// of clear and blocking squares of every row lets the two scanners skip a
// whole run in one step. Every recomputation fills the buffer that is not
// current, swaps the two, and asks the map display to redraw exactly the
// squares whose perception changed. The tables are row-major: [y][x].

#include <cstdint>

#include "core/map_geometry.h"

struct map_cell;


// The sight bits of one square.
constexpr uint8_t sight_could_see = 0x1;  // a straight, unobstructed line from the hero reaches it
constexpr uint8_t sight_in_sight = 0x2;   // the hero sees it now
constexpr uint8_t sight_lit = 0x4;        // lit by a light source

// One sight buffer: a byte per square, a pointer to each row, and for each
// row the smallest and largest column that the last computation touched.
struct vision_buffer {
    uint8_t cells[map_rows][map_columns];
    uint8_t *rows[map_rows];
    uint8_t sight_row_left[map_rows];
    uint8_t sight_row_right[map_rows];
};
// One is current, the other the work area of the next computation.
extern vision_buffer vision_buffers[2];

// The current buffer's rows and row limits.
struct sight_array {
    uint8_t **rows;
    uint8_t *sight_row_left;
    uint8_t *sight_row_right;
};
extern sight_array current_sight;

// Queries about the current sight array; false off the 80 by 21 grid.
inline bool is_could_see(int x, int y) { return within_map_array(x, y) && (current_sight.rows[y][x] & sight_could_see); }
inline bool is_in_sight(int x, int y) { return within_map_array(x, y) && (current_sight.rows[y][x] & sight_in_sight); }
inline bool is_lit_by_light(int x, int y) { return within_map_array(x, y) && (current_sight.rows[y][x] & sight_lit); }

// 1 where the square lets sight through, 0 where it blocks (column 0
// always blocks). For a blocking square sight_run_left/right hold the first
// and last column of its blocking run; for a clear square the blocking
// columns that bound its clear run (0 when the run starts in column 0, 79
// for the last run of the row).
extern uint8_t sight_clear_map[map_rows][map_columns];
extern uint8_t sight_run_left[map_rows][map_columns];
extern uint8_t sight_run_right[map_rows][map_columns];

// Nonzero: the next chance to recompute vision must do so.
extern uint8_t vision_recalc_pending;

// The half-widths of the discs of radius 1..15: for radius r the entries
// circle_widths[circle_start[r] + d], d = 0..r, are the largest column
// distance of a square at row distance d inside the disc. Each radius's
// entries are followed by a larger number (the next radius's first entry,
// and 16 after radius 15); the scanners stop at the disc's edge on it.
constexpr int circle_width_count = 136;
constexpr int circle_start_count = 16;
constexpr int max_sight_range = 15;
extern const uint8_t circle_widths[];
extern const uint8_t circle_start[];
// The bit a square in sight adds to its seen-from bits, by its row relative
// to the hero (below, same, above) and column (left, same, right).
extern const uint8_t seen_from_bits[3][3];

// Called with each seen square of an area scan.
using sight_callback = void (*)(int x, int y, void *arg);

// The routine vision calls for each square whose perception changed; the
// map display's update_square unless a test counts the calls.
using square_redraw = void (*)(int x, int y);
extern square_redraw vision_redraw_square;

// Start-up: points the row tables at their rows, makes the first buffer
// current, clears both buffers and the recalculation flag.
void setup_vision();
// On every new or restored level: clears both buffers, rebuilds the clear
// map and its runs from the level, sets vision_ready and asks for a
// recomputation.
void reset_sight_map();
// Whether the square blocks sight: rock, a shut door, a cloud, water, moat
// while the hero is under water, a boulder, or a perceived mimic shown as a
// closed door or a boulder.
bool blocks_sight(int x, int y, const map_cell *cell);
// A square starts or stops blocking sight (a boulder placed or taken away,
// a door opened or shut); asks for a recomputation when the square was seen.
void mark_sight_blocked(int x, int y);
void mark_sight_clear(int x, int y);
// Recomputes what the hero sees; control 0 normal, 1 after a level change,
// 2 blank (the hero sees nothing: leaving a level, saving, engulfing...).
void recompute_vision(int control);
// What can be seen from (col, row): without a callback sets the could-see
// bit in rows and widens row_left/row_right; with one calls it for each seen
// square instead (a square may be reported more than once). range 0 is
// unlimited, 1..15 the disc of that radius; another range is fatal.
void view_from(int row, int col, uint8_t **rows, uint8_t *row_left, uint8_t *row_right, int range,
               sight_callback callback, void *arg);
// Calls callback for every square of the disc of radius range around (x, y)
// that could be seen from there; for the hero's square from the current
// sight array (range 1..15, else fatal).
void do_clear_area(int x, int y, int range, sight_callback callback, void *arg);
// Whether every square strictly between the two on the straight line from
// the first to the second is clear. The line is directional.
bool sight_line_clear(int col1, int row1, int col2, int row2);
