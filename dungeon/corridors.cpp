// Corridors between the rooms of an ordinary level: neighbours in
// left-to-right order first, then every second room, then whatever is still
// unconnected, then a few extra corridors that may end blind. The digger
// itself is shared with the other level builders.

#include <cstdlib>

#include "core/random.h"
#include "dungeon/level_creation.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {


// The digger may step on uncut rock, on its own kind of floor and on a hidden corridor square, so
// corridors can run into and share one another. There is no bounds test here: carve_corridor asks
// only about neighbours of a square it has already kept off the map's edge.
bool passable_for_digger(int x, int y, int floor_terrain, int rock_terrain) {
    int t = level_cell(x, y).terrain;
    return t == rock_terrain || t == floor_terrain || t == terrain_scorr;
}

}  // namespace

bool next_to_door(int x, int y) {
    static const int8_t dx[4] = {1, -1, 0, 0};
    static const int8_t dy[4] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
        int nx = x + dx[i], ny = y + dy[i];
        if (!within_map_array(nx, ny) || nx == 0) continue;
        if (is_door_type(level_cell(nx, ny).terrain)) return true;
    }
    return false;
}

bool door_allowed_at(int x, int y) {
    if (!within_map_array(x, y)) return false;
    int t = level_cell(x, y).terrain;
    // Doors on the diagonals do not count as neighbours, and once door_count reaches DOORMAX no
    // wall square qualifies any more.
    return (t == terrain_hwall || t == terrain_vwall) && door_count < DOORMAX && !next_to_door(x, y);
}

// Tries one random square of the strip, then scans it for a square that may take a door, then
// settles for a door already there, and at last for the corner (xl, yh). The caller gets a
// position in every case, but not one that is sure to pass door_allowed_at.
void find_door_position(map_pos *out, int xl, int yl, int xh, int yh) {
    auto give = [out](int x, int y) { *out = {static_cast<int8_t>(x), static_cast<int8_t>(y)}; };
    int x = xl >= xh ? xl : xl + rand_below(xh - xl + 1);
    int y = yl >= yh ? yl : yl + rand_below(yh - yl + 1);
    if (door_allowed_at(x, y)) return give(x, y);
    for (x = xl; x <= xh; ++x)
        for (y = yl; y <= yh; ++y)
            if (door_allowed_at(x, y)) return give(x, y);
    for (x = xl; x <= xh; ++x)
        for (y = yl; y <= yh; ++y)
            if (within_map_array(x, y) && is_door_type(level_cell(x, y).terrain)) return give(x, y);
    give(xl, yh);
}

bool carve_corridor(map_pos from, map_pos to, bool blind, int floor_terrain, int rock_terrain) {
    int xx = from.x, yy = from.y, tx = to.x, ty = to.y;
    if (xx <= 0 || yy <= 0 || tx <= 0 || ty <= 0 || xx > map_columns - 1 || tx > map_columns - 1 ||
        yy > map_rows - 1 || ty > map_rows - 1)
        return false;
    int dx = 0, dy = 0;
    if (tx > xx)
        dx = 1;
    else if (ty > yy)
        dy = 1;
    else if (tx < xx)
        dx = -1;
    else
        dy = -1;
    // Stepping back once makes the first pass land on the origin, which is then tested and carved
    // like the rest. With origin and target both (10, 5), dy is -1, the walk starts at (10, 6) and
    // its single step carves (10, 5).
    xx -= dx;
    yy -= dy;
    int steps = 0;
    while (xx != tx || yy != ty) {
        // The step limit ends a walk that circles without arriving. Squares carved before any of
        // these failures stay carved.
        if (steps++ > 500 || (blind && rand_below(35) == 0)) return false;
        xx += dx;
        yy += dy;
        if (xx >= map_columns - 1 || xx <= 0 || yy <= 0 || yy >= map_rows - 1) return false;
        map_cell &c = level_cell(xx, yy);
        if (c.terrain == rock_terrain) {
            // One square in a hundred becomes a hidden corridor, but only where the floor being
            // laid is ordinary corridor.
            if (floor_terrain != terrain_corridor || rand_below(100)) {
                c.terrain = static_cast<int8_t>(floor_terrain);
                if (blind && rand_below(50) == 0) make_object_at(kind_boulder, xx, yy, true, false);
            } else {
                c.terrain = terrain_scorr;
            }
        } else if (c.terrain != floor_terrain && c.terrain != terrain_scorr) {
            return false;
        }
        int dix = std::abs(xx - tx), diy = std::abs(yy - ty);
        // Turns onto the axis with more distance left: moving vertically with 6 columns and 2 rows
        // to go, the digger turns sideways if that neighbour is passable, and otherwise tries
        // straight on.
        if (dy && dix > diy) {
            int ddx = xx > tx ? -1 : 1;
            if (passable_for_digger(xx + ddx, yy, floor_terrain, rock_terrain)) {
                dx = ddx;
                dy = 0;
                continue;
            }
        } else if (dx && diy > dix) {
            int ddy = yy > ty ? -1 : 1;
            if (passable_for_digger(xx, yy + ddy, floor_terrain, rock_terrain)) {
                dy = ddy;
                dx = 0;
                continue;
            }
        }
        if (passable_for_digger(xx + dx, yy + dy, floor_terrain, rock_terrain)) continue;
        if (dx) {
            dx = 0;
            dy = ty < yy ? -1 : 1;
        } else {
            dy = 0;
            dx = tx < xx ? -1 : 1;
        }
        if (passable_for_digger(xx + dx, yy + dy, floor_terrain, rock_terrain)) continue;
        // With the way ahead and the turn towards the target both blocked, the digger takes the
        // opposite turn untested; the next pass checks that square and gives up if it cannot be
        // carved.
        dy = -dy;
        dx = -dx;
    }
    return true;
}

void join_two_rooms(int a, int b, bool blind) {
    if (a < 0 || b < 0 || a >= room_table_size || b >= room_table_size) return;
    room_info *from = &room_table[a], *to = &room_table[b];
    if (to->hx < 0 || from->hx < 0 || door_count >= DOORMAX) return;
    map_pos dd, tt;
    int dx = 0, dy = 0;
    // Picks the facing walls, each one square outside its room's bounds. If the first room ends at
    // column 10 and the second starts at 14, the doors lie in columns 11 and 13, and the corridor
    // starts and ends in column 12.
    if (to->lx > from->hx) {
        dx = 1;
        find_door_position(&dd, from->hx + 1, from->ly, from->hx + 1, from->hy);
        find_door_position(&tt, to->lx - 1, to->ly, to->lx - 1, to->hy);
    } else if (to->hy < from->ly) {
        dy = -1;
        find_door_position(&dd, from->lx, from->ly - 1, from->hx, from->ly - 1);
        find_door_position(&tt, to->lx, to->hy + 1, to->hx, to->hy + 1);
    } else if (to->hx < from->lx) {
        dx = -1;
        find_door_position(&dd, from->lx - 1, from->ly, from->lx - 1, from->hy);
        find_door_position(&tt, to->hx + 1, to->ly, to->hx + 1, to->hy);
    } else {
        dy = 1;
        find_door_position(&dd, from->lx, from->hy + 1, from->hx, from->hy + 1);
        find_door_position(&tt, to->lx, to->ly - 1, to->hx, to->ly - 1);
    }
    int ox = dd.x + dx, oy = dd.y + dy;
    if (!within_map_array(ox, oy)) return;
    // A blind corridor starts only in untouched stone, never from a square that is already dug.
    if (blind && level_cell(ox, oy).terrain != terrain_stone) return;
    if (door_allowed_at(dd.x, dd.y) || !blind) add_random_door(dd.x, dd.y, from);
    map_pos origin = {static_cast<int8_t>(ox), static_cast<int8_t>(oy)};
    map_pos target = {static_cast<int8_t>(tt.x - dx), static_cast<int8_t>(tt.y - dy)};
    bool arboreal = current_level.level_flags.layout & level_arboreal;
    if (!carve_corridor(origin, target, blind, arboreal ? terrain_room : terrain_corridor, terrain_stone)) return;
    if (door_allowed_at(tt.x, tt.y) || !blind) add_random_door(tt.x, tt.y, to);
    // Both rooms end with the lower of their two class numbers, which is how later passes know
    // they are joined.
    if (join_class[a] < join_class[b])
        join_class[b] = join_class[a];
    else
        join_class[a] = join_class[b];
}

void join_rooms_with_corridors() {
    int n = room_count;
    for (int a = 0; a < n - 1; ++a) {
        join_two_rooms(a, a + 1, false);
        if (rand_below(50) == 0) break;
    }
    for (int a = 0; a < n - 2; ++a)
        if (join_class[a] != join_class[a + 2]) join_two_rooms(a, a + 2, false);
    bool any = true;
    // Goes on to the next room only while the last one still found a room of another class.
    for (int a = 0; any && a < n; ++a) {
        any = false;
        for (int b = 0; b < n; ++b)
            if (join_class[a] != join_class[b]) {
                join_two_rooms(a, b, false);
                any = true;
            }
    }
    if (n > 2)
        for (int i = rand_below(n) + 4; i > 0; --i) {
            int a = rand_below(n);
            int b = rand_below(n - 2);
            // Skips room a and the one after it. With n = 5 and a = 2, b is drawn from 0 to 2 and
            // a drawn 2 becomes 4, so the partner is 0, 1 or 4.
            if (b >= a) b += 2;
            join_two_rooms(a, b, true);
        }
}
