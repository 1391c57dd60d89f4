// The line-of-sight engine: the clear map and its runs, the row scanners,
// the straight-line test, and the recomputation that compares the new sight
// array with the previous one and redraws the squares that changed.

#include "display/vision.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "storage/game_end.h"

static_assert(map_columns == map_columns && map_rows == map_rows);

namespace {

// A buffer whose row table already points at its own rows, so that the
// queries work before setup_vision has run.
template <size_t... row>
constexpr vision_buffer buffer_with_rows(vision_buffer &self, std::index_sequence<row...>) {
    return vision_buffer{{}, {self.cells[row]...}, {}, {}};
}

}  // namespace

vision_buffer vision_buffers[2] = {
    buffer_with_rows(vision_buffers[0], std::make_index_sequence<map_rows>{}),
    buffer_with_rows(vision_buffers[1], std::make_index_sequence<map_rows>{}),
};
sight_array current_sight = {vision_buffers[0].rows, vision_buffers[0].sight_row_left,
                             vision_buffers[0].sight_row_right};

uint8_t sight_clear_map[map_rows][map_columns];
uint8_t sight_run_left[map_rows][map_columns];
uint8_t sight_run_right[map_rows][map_columns];

uint8_t vision_recalc_pending = 0;

square_redraw vision_redraw_square = update_square;

// clang-format off
// half-widths for row distance 0, 1, ... r, one radius per line
const uint8_t circle_widths[] = {
    1, 1,                                                          // radius 1, start 0
    2, 2, 1,                                                       // radius 2, start 2
    3, 3, 2, 1,                                                    // radius 3, start 5
    4, 4, 4, 3, 2,                                                 // radius 4, start 9
    5, 5, 5, 4, 3, 2,                                              // radius 5, start 14
    6, 6, 6, 5, 5, 4, 2,                                           // radius 6, start 20
    7, 7, 7, 6, 6, 5, 4, 2,                                        // radius 7, start 27
    8, 8, 8, 7, 7, 6, 6, 4, 2,                                     // radius 8, start 35
    9, 9, 9, 9, 8, 8, 7, 6, 5, 3,                                  // radius 9, start 44
    10, 10, 10, 10, 9, 9, 8, 7, 6, 5, 3,                           // radius 10, start 54
    11, 11, 11, 11, 10, 10, 9, 9, 8, 7, 5, 3,                      // radius 11, start 65
    12, 12, 12, 12, 11, 11, 10, 10, 9, 8, 7, 5, 3,                 // radius 12, start 77
    13, 13, 13, 13, 12, 12, 12, 11, 10, 10, 9, 7, 6, 3,            // radius 13, start 90
    14, 14, 14, 14, 13, 13, 13, 12, 12, 11, 10, 9, 8, 6, 3,        // radius 14, start 104
    15, 15, 15, 15, 14, 14, 14, 13, 13, 12, 11, 10, 9, 8, 6, 3,    // radius 15, start 119
    16,                                                            // closes the last radius
};
// where each radius's entries begin; radius 0 is not used
const uint8_t circle_start[] = {
    0, 0, 2, 5, 9, 14, 20, 27, 35, 44, 54, 65, 77, 90, 104, 119,
};
// clang-format on
static_assert(sizeof circle_widths == 136 && sizeof circle_start == 16);

// rows: the square below, level with, above the hero; columns: left of,
// level with, right of the hero.
const uint8_t seen_from_bits[3][3] = {
    {0x04, 0x02, 0x01},
    {0x08, 0xFF, 0x80},
    {0x10, 0x20, 0x40},
};

namespace {

// The context of one scan; the scanners are not re-entrant.
struct scan_context {
    int start_row, start_col;
    int step;                 // +1 scanning the rows below the start, -1 above
    uint8_t **rows;           // output without a callback
    uint8_t *row_left, *row_right;
    sight_callback callback;  // or a call per seen square
    void *arg;
};
scan_context scan;

// Marks columns from..to of the row seen.
void mark_seen(int row, int from, int to) {
    if (scan.callback) {
        for (int col = from; col <= to; ++col) scan.callback(col, row, scan.arg);
        return;
    }
    uint8_t *cells = scan.rows[row];
    for (int col = from; col <= to; ++col) cells[col] |= sight_could_see;
    if (from < scan.row_left[row]) scan.row_left[row] = static_cast<uint8_t>(from);
    if (to > scan.row_right[row]) scan.row_right[row] = static_cast<uint8_t>(to);
}

inline bool line_from_start(int col, int row) {
    return sight_line_clear(scan.start_col, scan.start_row, col, row);
}

// Whether the scan may go on to row + step: the row exists and, with a
// range, the disc has another row (the entries stop decreasing at its edge).
inline bool goes_deeper(int row, const uint8_t *limits) {
    int next = row + scan.step;
    if (next < 0 || next >= map_rows) return false;
    return !limits || limits[0] >= limits[1];
}

// Scans row rightward from left (a column at or right of the start's)
// through the squares the row nearer the start lets through, up to
// right_mark; recurses into the next row for each seen clear stretch.
// limits: the disc entry of this row's distance, or none.
void scan_right(int row, int left, int right_mark, const uint8_t *limits) {
    const int sc = scan.start_col;
    const bool deeper = goes_deeper(row, limits);
    int lim = map_columns - 1;
    if (limits) {
        lim = sc + limits[0];
        if (lim > map_columns - 1) lim = map_columns - 1;
        if (right_mark > lim) right_mark = lim;
    }
    const uint8_t *clear = sight_clear_map[row];
    const uint8_t *nearer = sight_clear_map[row - scan.step];
    const uint8_t *runs = sight_run_right[row];

    while (left <= right_mark) {
        int right_edge = runs[left];
        if (right_edge > lim) right_edge = lim;

        if (!clear[left]) {
            // A blocking run: seen up to the mark, and one past it when the
            // square at the mark on the nearer row lets sight through.
            if (right_edge > right_mark) right_edge = nearer[right_mark] ? right_mark + 1 : right_mark;
            mark_seen(row, left, right_edge);
            left = right_edge + 1;
            continue;
        }

        if (left != sc) {
            // Find the first square of the clear run a line reaches.
            while (left <= right_edge && !line_from_start(left, row)) ++left;
            if (left > lim) return;
            if (left == lim) {
                mark_seen(row, lim, lim);
                return;
            }
            if (left >= right_edge) {
                left = right_edge;
                continue;
            }
        }

        int right_end;
        if (right_mark < right_edge) {
            // Past the mark only as far as lines still reach.
            right_end = right_mark;
            if (!line_from_start(right_end, row)) {
                right_end = right_mark - 1;
            } else {
                while (right_end < right_edge && line_from_start(right_end + 1, row)) ++right_end;
            }
        } else {
            right_end = right_edge;
        }
        if (left > right_end) return;

        // Straight above or below the start the blocker beside it is seen.
        if (left == sc && right_end == sc && sc < map_columns - 1 && !clear[sc + 1]) right_end = sc + 1;
        if (right_end > lim) right_end = lim;
        mark_seen(row, left, right_end);
        if (deeper) scan_right(row + scan.step, left, right_end, limits ? limits + 1 : nullptr);
        left = right_end + 1;
    }
}

// The mirror image of scan_right: from right (a column at or left of the
// start's) leftward down to left_mark.
void scan_left(int row, int left_mark, int right, const uint8_t *limits) {
    const int sc = scan.start_col;
    const bool deeper = goes_deeper(row, limits);
    int lim = 0;
    if (limits) {
        lim = sc - limits[0];
        if (lim < 0) lim = 0;
        if (left_mark < lim) left_mark = lim;
    }
    const uint8_t *clear = sight_clear_map[row];
    const uint8_t *nearer = sight_clear_map[row - scan.step];
    const uint8_t *runs = sight_run_left[row];

    while (right >= left_mark) {
        int left_edge = runs[right];
        if (left_edge < lim) left_edge = lim;

        if (!clear[right]) {
            if (left_edge < left_mark) left_edge = nearer[left_mark] ? left_mark - 1 : left_mark;
            mark_seen(row, left_edge, right);
            right = left_edge - 1;
            continue;
        }

        if (right != sc) {
            while (right >= left_edge && !line_from_start(right, row)) --right;
            if (right < lim) return;
            if (right == lim) {
                mark_seen(row, lim, lim);
                return;
            }
            if (right <= left_edge) {
                right = left_edge;
                continue;
            }
        }

        int left_end;
        if (left_mark > left_edge) {
            left_end = left_mark;
            if (!line_from_start(left_end, row)) {
                left_end = left_mark + 1;
            } else {
                while (left_end > left_edge && line_from_start(left_end - 1, row)) --left_end;
            }
        } else {
            left_end = left_edge;
        }
        if (left_end > right) return;

        if (left_end == sc && right == sc && sc > 0 && !clear[sc - 1]) left_end = sc - 1;
        if (left_end < lim) left_end = lim;
        mark_seen(row, left_end, right);
        if (deeper) scan_left(row + scan.step, left_end, right, limits ? limits + 1 : nullptr);
        right = left_end - 1;
    }
}

// Writes the run tables of row y from its clear bits.
void build_row_runs(int y) {
    uint8_t *clear = sight_clear_map[y];
    uint8_t *left = sight_run_left[y];
    uint8_t *right = sight_run_right[y];
    clear[0] = 0;
    int a = 0;
    while (a < map_columns) {
        const uint8_t kind = clear[a];
        int b = a;
        while (b + 1 < map_columns && clear[b + 1] == kind) ++b;
        const bool last = b == map_columns - 1;
        const uint8_t run_left = static_cast<uint8_t>(kind ? (a == 0 ? 0 : a - 1) : a);
        const uint8_t run_right = static_cast<uint8_t>(last ? map_columns - 1 : (kind ? b + 1 : b));
        for (int x = a; x <= b; ++x) {
            left[x] = run_left;
            right[x] = run_right;
        }
        a = b + 1;
    }
}

// Blind: the blindness test (blindness, cream, a blindfold or towel, unless
// the eyewear that grants sight suppresses it), or a form without eyes
// unless that same eyewear is worn.
bool hero_cannot_see() {
    if (hero_blind()) return true;
    if (hero_sight_kept()) return false;
    return valid_kind_number(hero.polyform_kind) && kind_has1(kind_of(hero.polyform_kind), mf1::no_eyes);
}

inline void widen_limits(vision_buffer &b, int y, int from, int to) {
    if (from < b.sight_row_left[y]) b.sight_row_left[y] = static_cast<uint8_t>(from);
    if (to > b.sight_row_right[y]) b.sight_row_right[y] = static_cast<uint8_t>(to);
}

inline const uint8_t *disc_entries(int radius) { return circle_widths + circle_start[radius]; }

// The squares of the disc of radius r around the hero: calls visit(x, y)
// and widens each row's limits to the disc's extent on it.
template <typename Visit>
void for_disc_around_hero(vision_buffer &b, int radius, Visit visit) {
    if (radius > max_sight_range) radius = max_sight_range;
    const uint8_t *widths = disc_entries(radius);
    for (int y = hero.y - radius; y <= hero.y + radius; ++y) {
        if (y < 0 || y >= map_rows) continue;
        int w = widths[std::abs(y - hero.y)];
        int from = hero.x - w < 0 ? 0 : hero.x - w;
        int to = hero.x + w > map_columns - 1 ? map_columns - 1 : hero.x + w;
        for (int x = from; x <= to; ++x) visit(x, y);
        widen_limits(b, y, from, to);
    }
}

// The hero's own square seen from every side.
void see_hero_square(vision_buffer &b) {
    b.cells[hero.y][hero.x] |= sight_in_sight;
    level_cell(hero.x, hero.y).seen_from = 0xFF;
    widen_limits(b, hero.y, hero.x, hero.x);
}

// The 3 by 3 block around the hero, columns from min_col, gets bits 1 and 2.
void see_block_around_hero(vision_buffer &b, int min_col, bool set_limits) {
    int from = hero.x - 1 < min_col ? min_col : hero.x - 1;
    int to = hero.x + 1 > map_columns - 1 ? map_columns - 1 : hero.x + 1;
    for (int y = hero.y - 1; y <= hero.y + 1; ++y) {
        if (y < 0 || y >= map_rows) continue;
        for (int x = from; x <= to; ++x) b.cells[y][x] |= sight_could_see | sight_in_sight;
        if (set_limits) {
            b.sight_row_left[y] = static_cast<uint8_t>(from);
            b.sight_row_right[y] = static_cast<uint8_t>(to);
        } else {
            widen_limits(b, y, from, to);
        }
    }
}

// The tribute level sees whole rooms at once: the hero's room with its
// walls (in sight when lit), then the 3 by 3 block around the hero.
void room_at_once_vision(vision_buffer &b) {
    const int number = level_cell(hero.x, hero.y).room & room_number_mask;
    const int index = number - room_number_offset;
    if (number >= room_number_offset && index < room_table_size) {
        const room_info &room = room_table[index];
        const int lx = room.lx - 1 < 0 ? 0 : room.lx - 1;
        const int hx = room.hx + 1 > map_columns - 1 ? map_columns - 1 : room.hx + 1;
        const int ly = room.ly - 1 < 0 ? 0 : room.ly - 1;
        const int hy = room.hy + 1 > map_rows - 1 ? map_rows - 1 : room.hy + 1;
        for (int y = ly; y <= hy; ++y) {
            for (int x = lx; x <= hx; ++x) {
                if (room.lit) {
                    b.cells[y][x] |= sight_could_see | sight_in_sight;
                    level_cell(x, y).seen_from = 0xFF;
                } else {
                    b.cells[y][x] |= sight_could_see;
                }
            }
            if (lx <= hx) {
                b.sight_row_left[y] = static_cast<uint8_t>(lx);
                b.sight_row_right[y] = static_cast<uint8_t>(hx);
            }
        }
    }
    see_block_around_hero(b, 1, false);
    if (level_cell(hero.x, hero.y).terrain == terrain_door) {
        for (int y = hero.y - 1; y <= hero.y + 1; ++y) {
            for (int x = hero.x - 1; x <= hero.x + 1; ++x) {
                if (y < 0 || y >= map_rows || x < 1 || x >= map_columns) continue;
                if (x == hero.x || y == hero.y) vision_redraw_square(x, y);
            }
        }
    }
}

// Under water only the water squares around and under the hero are seen.
void under_water_vision(vision_buffer &b) {
    for (int y = hero.y - 1; y <= hero.y + 1; ++y) {
        for (int x = hero.x - 1; x <= hero.x + 1; ++x) {
            if (y < 0 || y >= map_rows || x < 1 || x >= map_columns) continue;
            if (!is_water_square(x, y)) continue;
            b.cells[y][x] |= sight_could_see | sight_in_sight;
            widen_limits(b, y, x, x);
        }
    }
}

// Whether a lit square that could be seen counts as in sight: a wall or
// door that blocks sight does only when its neighbour toward the hero is
// lit too, so that a lit room's wall is not seen from a dark corridor
// beside it.
bool lit_square_counts(const vision_buffer &b, int x, int y) {
    const int terrain = level_cell(x, y).terrain;
    const bool wall_like = is_wall_type(terrain) || terrain == terrain_sdoor || terrain == terrain_door;
    if (!wall_like || sight_clear_map[y][x]) return true;
    const int nx = x + sign_of(hero.x - x);
    const int ny = y + sign_of(hero.y - y);
    return (level_cell(nx, ny).flags & cell_lit) || (b.cells[ny][nx] & sight_lit);
}

}  // namespace

// ---------------------------------------------------------------------------
// Set-up and the clear map

void setup_vision() {
    for (vision_buffer &b : vision_buffers) {
        for (int y = 0; y < map_rows; ++y) b.rows[y] = b.cells[y];
        std::memset(b.cells, 0, sizeof b.cells);
        std::memset(b.sight_row_left, 0, sizeof b.sight_row_left);
        std::memset(b.sight_row_right, 0, sizeof b.sight_row_right);
    }
    current_sight = {vision_buffers[0].rows, vision_buffers[0].sight_row_left, vision_buffers[0].sight_row_right};
    vision_recalc_pending = 0;
}

bool blocks_sight(int x, int y, const map_cell *cell) {
    const int terrain = cell->terrain;
    if (is_solid_type(terrain)) return true;
    if (terrain == terrain_door && (cell->flags & (door_closed | door_locked | door_trapped))) return true;
    if (terrain == terrain_cloud || terrain == terrain_water) return true;
    if (terrain == terrain_moat && hero_under_water()) return true;
    if (!within_map_array(x, y)) return false;
    for (const object *o = current_level.objects[x][y]; o; o = o->nexthere)
        if (o->kind == kind_boulder) return true;
    const monster *m = current_level.monsters[x][y];
    if (m && !m->buried && (!m->invisible || hero_sees_invisible())) {
        if (m->disguise_type == disguise_map_feature &&
            (m->disguise == symbol_vclosed_door || m->disguise == symbol_hclosed_door))
            return true;
        if (m->disguise_type == disguise_object && m->disguise == kind_boulder) return true;
    }
    return false;
}

void reset_sight_map() {
    for (vision_buffer &b : vision_buffers) {
        std::memset(b.cells, 0, sizeof b.cells);
        std::memset(b.sight_row_left, map_columns - 1, sizeof b.sight_row_left);
        std::memset(b.sight_row_right, 0, sizeof b.sight_row_right);
    }
    current_sight = {vision_buffers[0].rows, vision_buffers[0].sight_row_left, vision_buffers[0].sight_row_right};
    std::memset(sight_clear_map, 0, sizeof sight_clear_map);
    for (int y = 0; y < map_rows; ++y) {
        for (int x = 1; x < map_columns; ++x)
            sight_clear_map[y][x] = blocks_sight(x, y, &level_cell(x, y)) ? 0 : 1;
        build_row_runs(y);
    }
    iflags.vision_ready = true;
    vision_recalc_pending = 1;
}

// Column 0 always blocks and is left alone. Rebuilding the row's runs
// touches only the runs around the square: the others come out the same.
void mark_sight_blocked(int x, int y) {
    if (x < 1 || !within_map_array(x, y) || !sight_clear_map[y][x]) return;
    sight_clear_map[y][x] = 0;
    build_row_runs(y);
    if (current_sight.rows[y][x]) vision_recalc_pending = 1;
}

void mark_sight_clear(int x, int y) {
    if (x < 1 || !within_map_array(x, y) || sight_clear_map[y][x]) return;
    sight_clear_map[y][x] = 1;
    build_row_runs(y);
    if (current_sight.rows[y][x]) vision_recalc_pending = 1;
}

// ---------------------------------------------------------------------------
// Scanning

bool sight_line_clear(int col1, int row1, int col2, int row2) {
    if (!within_map_array(col1, row1) || !within_map_array(col2, row2)) return false;
    const int dx = std::abs(col2 - col1), dy = std::abs(row2 - row1);
    const int sx = sign_of(col2 - col1), sy = sign_of(row2 - row1);
    int x = col1, y = row1;
    if (dy > dx) {
        int err = 2 * dx - dy;
        for (int steps = dy - 1; steps > 0; --steps) {
            if (err >= 0) {
                x += sx;
                err -= 2 * dy;
            }
            y += sy;
            err += 2 * dx;
            if (!sight_clear_map[y][x]) return false;
        }
    } else {
        int err = 2 * dy - dx;
        for (int steps = dx - 1; steps > 0; --steps) {
            if (err >= 0) {
                y += sy;
                err -= 2 * dx;
            }
            x += sx;
            err += 2 * dy;
            if (!sight_clear_map[y][x]) return false;
        }
    }
    return true;
}

void view_from(int row, int col, uint8_t **rows, uint8_t *row_left, uint8_t *row_right, int range,
               sight_callback callback, void *arg) {
    if (range < 0 || range > max_sight_range) panic("view_from called with range %d", range);
    if (!within_map_array(col, row) || (!callback && !rows)) return;
    scan = {row, col, 1, rows, row_left, row_right, callback, arg};

    // The start row: the start's clear run with the blockers that bound it,
    // or for a blocking start the runs beside it.
    const uint8_t *clear = sight_clear_map[row];
    int left, right;
    if (clear[col]) {
        left = sight_run_left[row][col];
        right = sight_run_right[row][col];
    } else {
        if (col == 0)
            left = 0;
        else
            left = clear[col - 1] ? sight_run_left[row][col - 1] : col - 1;
        if (col == map_columns - 1)
            right = map_columns - 1;
        else
            right = clear[col + 1] ? sight_run_right[row][col + 1] : col + 1;
    }
    const uint8_t *limits = nullptr;
    if (range) {
        if (left < col - range) left = col - range;
        if (right > col + range) right = col + range;
        limits = disc_entries(range) + 1;
    }
    if (callback) {
        for (int c = left; c <= right; ++c) callback(c, row, arg);
    } else {
        for (int c = left; c <= right; ++c) rows[row][c] |= sight_could_see;
        row_left[row] = static_cast<uint8_t>(left);
        row_right[row] = static_cast<uint8_t>(right);
    }

    for (int step : {1, -1}) {
        const int next = row + step;
        if (next < 0 || next >= map_rows) continue;
        scan.step = step;
        if (col < map_columns - 1) scan_right(next, col, right, limits);
        if (col != 0) scan_left(next, left, col, limits);
    }
}

void do_clear_area(int x, int y, int range, sight_callback callback, void *arg) {
    if (x == hero.x && y == hero.y) {
        if (range < 1 || range > max_sight_range) panic("do_clear_area:  illegal range %d", range);
        if (vision_recalc_pending) recompute_vision(0);
        const uint8_t *widths = disc_entries(range);
        const int top = y - range < 0 ? 0 : y - range;
        const int bottom = y + range > map_rows - 1 ? map_rows - 1 : y + range;
        for (int row = top; row <= bottom; ++row) {
            const int w = widths[std::abs(row - y)];
            const int from = x - w < 0 ? 0 : x - w;
            const int to = x + w > map_columns - 1 ? map_columns - 1 : x + w;
            for (int col = from; col <= to; ++col)
                if (is_could_see(col, row)) callback(col, row, arg);
        }
        return;
    }
    view_from(y, x, nullptr, nullptr, nullptr, range, callback, arg);
}

// ---------------------------------------------------------------------------
// Recomputation

void recompute_vision(int control) {
    vision_recalc_pending = 0;
    if (making_level || !iflags.vision_ready) return;

    vision_buffer &old = current_sight.rows == vision_buffers[0].rows ? vision_buffers[0] : vision_buffers[1];
    vision_buffer &fresh = &old == &vision_buffers[0] ? vision_buffers[1] : vision_buffers[0];
    std::memset(fresh.cells, 0, sizeof fresh.cells);
    std::memset(fresh.sight_row_left, map_columns - 1, sizeof fresh.sight_row_left);
    std::memset(fresh.sight_row_right, 0, sizeof fresh.sight_row_right);

    const bool hero_on_map = within_map_array(hero.x, hero.y);
    const sight_array fresh_sight = {fresh.rows, fresh.sight_row_left, fresh.sight_row_right};

    if (!hero_on_map || hero_engulfed() || control == 2) {
        // Nothing is seen; only light sources mark the new array.
    } else if (hero_cannot_see()) {
        // Could-see only; every square that was in sight is redrawn.
        view_from(hero.y, hero.x, fresh.rows, fresh.sight_row_left, fresh.sight_row_right, 0, nullptr, nullptr);
        current_sight = fresh_sight;
        for (int y = 0; y < map_rows; ++y) {
            int from = std::min(old.sight_row_left[y], fresh.sight_row_left[y]);
            int to = std::max(old.sight_row_right[y], fresh.sight_row_right[y]);
            for (int x = from; x <= to; ++x)
                if (old.cells[y][x] & sight_in_sight) vision_redraw_square(x, y);
        }
        if (!panic_in_progress()) vision_redraw_square(hero.x, hero.y);
        return;
    } else {
        bool under_water_view = false;
        if (on_rogue_level()) {
            room_at_once_vision(fresh);
        } else if (hero_under_water() && !on_water_level()) {
            under_water_vision(fresh);
            under_water_view = true;
        } else if (hero.trap_turns > 0 && hero.trap_type == hold_pit) {
            see_block_around_hero(fresh, 0, true);
        } else {
            view_from(hero.y, hero.x, fresh.rows, fresh.sight_row_left, fresh.sight_row_right, 0, nullptr, nullptr);
        }

        if (hero.xray_range > 0) {
            for_disc_around_hero(fresh, hero.xray_range, [&](int x, int y) {
                map_cell &cell = level_cell(x, y);
                const bool already = (fresh.cells[y][x] & sight_in_sight) && cell.seen_from == 0xFF;
                fresh.cells[y][x] |= sight_in_sight;
                cell.seen_from = 0xFF;
                if (!already) vision_redraw_square(x, y);
            });
        } else if (hero.xray_range == 0) {
            see_hero_square(fresh);
        }

        if (!under_water_view && hero.xray_range < hero.night_vision_range) {
            if (hero.night_vision_range == 0) {
                see_hero_square(fresh);
            } else {
                for_disc_around_hero(fresh, hero.night_vision_range, [&](int x, int y) {
                    if (fresh.cells[y][x]) fresh.cells[y][x] |= sight_in_sight;
                });
            }
        }
    }

    do_light_sources(fresh.rows);

    // Compare with the previous array and redraw what changed.
    current_sight = fresh_sight;
    if (hero_on_map) {
        for (int y = 0; y < map_rows; ++y) {
            const uint8_t *bits_row = seen_from_bits[y > hero.y ? 0 : (y == hero.y ? 1 : 2)];
            const int from = std::min(old.sight_row_left[y], fresh.sight_row_left[y]);
            const int to = std::max(old.sight_row_right[y], fresh.sight_row_right[y]);
            for (int x = from; x <= to; ++x) {
                const uint8_t b = bits_row[x < hero.x ? 0 : (x == hero.x ? 1 : 2)];
                const uint8_t was = old.cells[y][x];
                uint8_t &now = fresh.cells[y][x];
                if (!(was | now)) continue;  // never seen either time: nothing to do
                map_cell &cell = level_cell(x, y);
                bool seen = now & sight_in_sight;
                if (!seen && (now & sight_could_see) && ((cell.flags & cell_lit) || (now & sight_lit)) &&
                    lit_square_counts(fresh, x, y)) {
                    now |= sight_in_sight;
                    seen = true;
                }
                if (seen) {
                    const uint8_t before = cell.seen_from;
                    cell.seen_from |= b;
                    if (!(was & sight_in_sight) || cell.seen_from != before) vision_redraw_square(x, y);
                } else if ((now & sight_could_see) && (cell.flags & cell_waslit) &&
                           !((cell.flags & cell_lit) || (now & sight_lit))) {
                    cell.flags &= static_cast<uint8_t>(~cell_waslit);
                    vision_redraw_square(x, y);
                } else if ((was & sight_in_sight) || ((was ^ now) & sight_could_see)) {
                    vision_redraw_square(x, y);
                }
            }
        }
    } else {
        for (int y = 0; y < map_rows; ++y)
            for (int x = 0; x < map_columns; ++x)
                if ((old.cells[y][x] & sight_in_sight) || ((old.cells[y][x] ^ fresh.cells[y][x]) & sight_could_see))
                    vision_redraw_square(x, y);
    }

    if (hero_on_map && !panic_in_progress()) vision_redraw_square(hero.x, hero.y);
}
