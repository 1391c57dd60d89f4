// The cave generator: a level of random noise smoothed by neighbour counts,
// its regions found by flood fill, the tiny ones dropped and the others made
// irregular rooms joined by winding passages, then walls and light.

#include <cstdlib>
#include <cstring>

#include "core/messages.h"
#include "core/random.h"
#include "dungeon/level_creation.h"
#include "dungeon/special_levels.h"

namespace {

// The inclusive area that is seeded and smoothed: 77 columns by 19 rows, or 1463 squares.
constexpr int cave_min_x = 2, cave_max_x = 78, cave_min_y = 1, cave_max_y = 19;

// Squares beyond the edge count as background, so the rim of the cave sees fewer foreground
// neighbours and tends to close up.
int terrain_or_default(int x, int y, int bg) {
    if (x <= 0 || x > cave_max_x || y < 0 || y >= map_rows - 1) return bg;
    return level_cell(x, y).terrain;
}

int foreground_neighbours(int x, int y, int bg, int fg) {
    int n = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx || dy) && terrain_or_default(x + dx, y + dy, bg) == fg) ++n;
    return n;
}

// Turns 624 different squares to foreground, about 43 percent of the 1463. A draw that hits a
// square already changed is repeated, so the area must hold at least 624 background squares at the
// start, or the inner loop would not end.
void seed_cave_fill(int bg, int fg) {
    for (int n = 0; n < 624; ++n) {
        int x, y;
        do {
            x = rand_below(77) + 2;
            y = roll_die(19);
        } while (level_cell(x, y).terrain != bg);
        level_cell(x, y).terrain = static_cast<int8_t>(fg);
    }
}

// Works in place, so a square sees the new values of those before it and the scan order affects
// the result. Up to 2 foreground neighbours give background, 5 or more give foreground, and 3 or 4
// leave the square alone.
void cave_smooth_pass_one(int bg, int fg) {
    for (int x = cave_min_x; x <= cave_max_x; ++x)
        for (int y = cave_min_y; y <= cave_max_y; ++y) {
            int n = foreground_neighbours(x, y, bg, fg);
            if (n <= 2) level_cell(x, y).terrain = static_cast<int8_t>(bg);
            else if (n >= 5) level_cell(x, y).terrain = static_cast<int8_t>(fg);
        }
}

// The buffered passes compute every new value from the old map first.
template <class Rule>
void buffered_pass(int bg, int fg, Rule rule) {
    // Only the cave area is written and read back, so values left from an earlier pass do no harm.
    static int8_t scratch[map_columns][map_rows];
    for (int x = cave_min_x; x <= cave_max_x; ++x)
        for (int y = cave_min_y; y <= cave_max_y; ++y)
            scratch[x][y] = static_cast<int8_t>(rule(foreground_neighbours(x, y, bg, fg), level_cell(x, y).terrain));
    for (int x = cave_min_x; x <= cave_max_x; ++x)
        for (int y = cave_min_y; y <= cave_max_y; ++y) level_cell(x, y).terrain = scratch[x][y];
}

// Only a count of exactly 5 clears a square: with 4 or 6 foreground neighbours it keeps its
// terrain.
void cave_smooth_pass_two(int bg, int fg) {
    buffered_pass(bg, fg, [bg](int n, int t) { return n == 5 ? bg : t; });
}

// Clears squares with 0 to 2 foreground neighbours and never adds foreground. Clearing one square
// lowers its neighbours' counts, so a second run can clear more.
void cave_smooth_pass_three(int bg, int fg) {
    buffered_pass(bg, fg, [bg](int n, int t) { return n < 3 ? bg : t; });
}

// The any-room test relies on the order of the terrain values: everything from terrain_room
// upwards counts.
bool matches(int x, int y, int start_terrain, bool any_room) {
    int t = level_cell(x, y).terrain;
    return any_room ? t >= terrain_room : t == start_terrain;
}

bool carries(int x, int y, int number) { return (level_cell(x, y).room & room_number_mask) == number; }

// Only walls and doors are marked. One that does not already carry this number becomes
// shared_room, even if it had no number before.
void mark_edge(int x, int y, int number, bool lit) {
    if (!within_map_array(x, y)) return;
    map_cell &c = level_cell(x, y);
    if (!is_wall_type(c.terrain) && c.terrain != terrain_door) return;
    c.room |= room_edge;
    if (lit) c.flags |= cell_lit;
    if ((c.room & room_number_mask) != number)
        c.room = static_cast<uint8_t>((c.room & ~room_number_mask) | shared_room);
}

// In any-room mode the run and the rows above and below take every room-type
// square, as the backing up does: a run of the start's terrain alone would be
// empty when the backing up stops on a fountain or stairs, leaving the
// start itself outside its room.
void fill_from(int sx, int sy, int number, bool lit, bool any_room, int start_terrain, flood_fill_bounds *b) {
    // Back up to the left end of the run, then number it towards the right. A further call is made
    // only for a matching square without the number, which is what ends the recursion.
    int x = sx;
    while (x > 0 && matches(x - 1, sy, start_terrain, any_room) && !carries(x - 1, sy, number)) --x;
    int start = x < 1 ? 1 : x;
    if (start < b->min_x) b->min_x = start;
    if (sy < b->min_y) b->min_y = sy;
    int end = start;
    for (x = start; x <= cave_max_x && matches(x, sy, start_terrain, any_room); ++x) {
        map_cell &c = level_cell(x, sy);
        c.room = static_cast<uint8_t>((c.room & ~room_number_mask) | number);
        if (lit) c.flags |= cell_lit;
        else c.flags = static_cast<uint8_t>(c.flags & ~cell_lit);
        if (any_room) {
            // The square and its eight neighbours; the first square of the
            // run also the column to their left.
            for (int dx = x == start ? -2 : -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) mark_edge(x + dx, sy + dy, number, lit);
        }
        ++b->filled;
        end = x;
    }
    for (int ny : {sy - 1, sy + 1}) {
        if (ny < 0 || ny >= map_rows) continue;
        for (int cx = start; cx <= end; ++cx) {
            if (matches(cx, ny, start_terrain, any_room)) {
                if (!carries(cx, ny, number)) fill_from(cx, ny, number, lit, any_room, start_terrain, b);
            } else {
                // Looking one column to each side makes the fill pass through corners. With a run
                // at columns 10 to 12, a blocked square above 12 still lets the fill reach column
                // 13 of that row.
                for (int dx : {-1, 1}) {
                    int ex = cx + dx;
                    if (ex < 1 || ex > cave_max_x) continue;
                    if (dx < 0 && ex < start && !within_map_array(ex, ny)) continue;
                    if (matches(ex, ny, start_terrain, any_room) && !carries(ex, ny, number))
                        fill_from(ex, ny, number, lit, any_room, start_terrain, b);
                }
            }
        }
    }
    if (end > b->max_x) b->max_x = end;
    if (sy > b->max_y) b->max_y = sy;
}

void join_map(int bg, int fg) {
    for (int x = cave_min_x; x <= cave_max_x && room_count < cave_room_limit; ++x)
        for (int y = cave_min_y; y <= cave_max_y && room_count < cave_room_limit; ++y) {
            map_cell &c = level_cell(x, y);
            if (c.terrain != fg || (c.room & room_number_mask)) continue;
            // This is the number the next appended room will have, since room n owns the squares
            // numbered n + room_number_offset.
            int number = room_count + room_number_offset;
            flood_fill_bounds b;
            begin_flood_fill(&b, x, y);
            flood_fill_room(x, y, number, false, false, &b);
            // Regions of 1 to 3 squares go back to background. Their number is cleared too,
            // because room_count has not moved and the next region will use it again. The bounds
            // may enclose squares of other regions, hence the test for the number.
            if (b.filled < 4) {
                for (int i = b.min_x; i <= b.max_x; ++i)
                    for (int j = b.min_y; j <= b.max_y; ++j)
                        if (carries(i, j, number)) {
                            level_cell(i, j).terrain = static_cast<int8_t>(bg);
                            level_cell(i, j).room = static_cast<uint8_t>(level_cell(i, j).room & ~room_number_mask);
                        }
                continue;
            }
            if (append_room(b.min_x, b.min_y, b.max_x, b.max_y, false, room_ordinary, true))
                room_table[room_count - 1].irregular = true;
        }
    if (room_count < 2) return;
    room_info *a = &room_table[0];
    for (int i = 1; i < room_count; ++i) {
        room_info *b = &room_table[i];
        map_pos from, to;
        if (!random_room_spot(a, &from) || !random_room_spot(b, &to)) {
            impossible("No start/end room loc in join_map.");
            // The middle of the bounds stands in for a random spot; in an irregular room it may
            // lie outside the room itself.
            from = {static_cast<int8_t>((a->lx + a->hx) / 2), static_cast<int8_t>((a->ly + a->hy) / 2)};
            to = {static_cast<int8_t>((b->lx + b->hx) / 2), static_cast<int8_t>((b->ly + b->hy) / 2)};
        }
        carve_corridor(from, to, false, fg, bg);
        // Each later room is linked to a, which moves on to b if it ends left of b, or in 2 of 3
        // cases if their rows do not overlap. With a at columns 5 to 20 and b at 25 to 40 it moves
        // on; otherwise a also serves the next room.
        if (a->hx < b->lx || ((a->hy < b->ly || b->hy < a->ly) && rand_below(3))) a = b;
    }
}

void add_cave_walls() {
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            if (level_cell(x, y).terrain != terrain_stone) continue;
            int wall = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dy) continue;
                    if (!within_map_array(x + dx, y + dy)) continue;
                    // The last floor neighbour found decides, and the row below is scanned last.
                    // Floor to the left alone gives a vertical wall; floor to the left and lower
                    // left gives a horizontal one.
                    if (level_cell(x + dx, y + dy).terrain == terrain_room) wall = dy == 0 ? terrain_vwall : terrain_hwall;
                }
            if (wall) level_cell(x, y).terrain = static_cast<int8_t>(wall);
        }
}

void finish_cave_map(int fg, int bg, bool lit, bool walled) {
    // Walls come before the lighting so that a lit cave lights them as well.
    if (walled) add_cave_walls();
    if (lit) {
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) {
                int t = level_cell(x, y).terrain;
                if ((t == fg && !is_solid_type(fg)) || (t == bg && !is_solid_type(bg)) || (t == bg && bg == terrain_tree) ||
                    (walled && is_wall_type(t)))
                    level_cell(x, y).flags |= cell_lit;
            }
        for (int i = 0; i < room_count; ++i) room_table[i].lit = true;
    }
    // Lava is lit even in a dark cave.
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y)
            if (level_cell(x, y).terrain == terrain_lava) level_cell(x, y).flags |= cell_lit;
}

}  // namespace

void fill_map_with(int terrain) {
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) level_cell(x, y).terrain = static_cast<int8_t>(terrain);
}

// Must precede flood_fill_room, which only widens the bounds and adds to the count, never
// resetting them.
void begin_flood_fill(flood_fill_bounds *b, int x, int y) {
    b->min_x = b->max_x = x;
    b->min_y = b->max_y = y;
    b->filled = 0;
}

void flood_fill_room(int x, int y, int number, bool lit, bool any_room, flood_fill_bounds *bounds) {
    if (!on_playable_map(x, y)) return;
    fill_from(x, y, number, lit, any_room, level_cell(x, y).terrain, bounds);
}

void make_cave_map(const cave_settings &s) {
    fill_map_with(s.background);
    seed_cave_fill(s.background, s.foreground);
    cave_smooth_pass_one(s.background, s.foreground);
    cave_smooth_pass_two(s.background, s.foreground);
    if (s.smoothed) {
        cave_smooth_pass_three(s.background, s.foreground);
        cave_smooth_pass_three(s.background, s.foreground);
    }
    // Joining comes before the walls, while dropped regions and new passages can still change
    // where floor meets stone.
    if (s.joined) join_map(s.background, s.foreground);
    finish_cave_map(s.foreground, s.background, s.lit != 0, s.walled);
    if (s.walled && s.joined) {
        current_level.level_flags.features = static_cast<uint8_t>(current_level.level_flags.features & ~level_is_maze);
        current_level.level_flags.layout |= level_cavernous;
    }
}

// The last room moves into the gap, so room indexes held elsewhere may go stale. Removing room 1
// of 5 moves room 4 to index 1 and renumbers its squares to match.
void remove_room(int n) {
    if (n < 0 || n >= room_count) return;
    --room_count;
    if (n != room_count) {
        // room_count is already lowered, so it is now the index of the last room.
        int old_number = room_count + room_number_offset;
        room_table[n] = room_table[room_count];
        room_info &r = room_table[n];
        for (int x = r.lx; x <= r.hx; ++x)
            for (int y = r.ly; y <= r.hy; ++y)
                if (within_map_array(x, y) && (level_cell(x, y).room & room_number_mask) == old_number)
                    level_cell(x, y).room =
                        static_cast<uint8_t>((level_cell(x, y).room & ~room_number_mask) | (n + room_number_offset));
    }
    room_table[room_count].hx = -1;
}

void remove_rooms_in_area(int left, int top, int right, int bottom) {
    // Going backwards matters: remove_room fills slot i with the last room, which has already been
    // looked at, whereas a forward loop would skip it.
    for (int i = room_count - 1; i >= 0; --i) {
        const room_info &r = room_table[i];
        if (r.hx < left || r.lx >= right || r.hy < top || r.ly >= bottom) continue;
        // right and bottom are exclusive. For left 10 and right 20, a room at columns 10 to 19
        // fits; one reaching 20 only overlaps, and stays.
        if (r.lx >= left && r.hx < right && r.ly >= top && r.hy < bottom) {
            remove_room(i);
        } else if (!r.irregular) {
            impossible("regular room in joined map");
        }
    }
}
