// Rooms of the ordinary level: placing random rooms into the free space
// left on the map with a margin of rock around each, drawing a room's floor,
// walls and light, subrooms inside a room, and the table's bookkeeping.

#include <algorithm>
#include <cstdlib>

#include "core/hero.h"
#include "core/random.h"
#include "dungeon/dungeon.h"
#include "dungeon/level_creation.h"

// Fills the level with rooms and keeps the table that describes them. place_rooms asks
// make_room_in_space for one room after another; that picks a free rectangle, has room_space_ok
// test random spots for a margin of stone, cuts the box out of the free space and passes it to
// append_room. Rooms and subrooms share one table, the subrooms from subroom_start on, and each
// run ends at a record whose hx is negative. init_room_record draws both sorts, and join_class
// starts each appended room in a class of its own.
int join_class[room_table_size];

namespace {

int current_depth() { return level_depth(hero.level); }

// Changes the terrain and the horizontal flag together and leaves the other flags alone, so light
// set earlier on a wall square survives.
void set_terrain(int x, int y, int terrain, bool horizontal) {
    map_cell &c = level_cell(x, y);
    c.terrain = static_cast<int8_t>(terrain);
    if (horizontal)
        c.flags |= cell_horizontal;
    else
        c.flags = static_cast<uint8_t>(c.flags & ~cell_horizontal);
}

}  // namespace

// Two scans are needed because the end marker after the ordinary rooms stops the first one before
// it reaches the subrooms.
bool square_in_shop(int x, int y) {
    for (int i = 0; i < room_table_size && room_table[i].hx >= 0; ++i)
        if (room_table[i].kind >= room_shop_base && inside_room_walls(&room_table[i], x, y)) return true;
    for (int i = subroom_start; i < room_table_size && room_table[i].hx >= 0; ++i)
        if (room_table[i].kind >= room_shop_base && inside_room_walls(&room_table[i], x, y)) return true;
    return false;
}

bool random_room_lit() {
    // Down to depth 9 the first roll cannot fail, as a die of at most 10 sides stays below 11,
    // leaving one room in 77 dark. At depth 19 a 20-sided die passes half the time.
    return roll_die(1 + std::abs(current_depth())) < 11 && rand_below(77) > 0;
}

// Width and height are spans here, one less than the number of squares: lx 10 with width 5 covers
// columns 10 to 15. On failure lx and ly may already have been changed, while width and height are
// written back on success alone.
bool room_space_ok(int *lx, int *width, int *ly, int *height, bool vault) {
    int xlim = 4 + (vault ? 1 : 0);
    int ylim = 3 + (vault ? 1 : 0);
    int hx = *lx + *width, hy = *ly + *height;
    if (*lx < 3) *lx = 3;
    if (*ly < 2) *ly = 2;
    if (hx > map_columns - 3) hx = map_columns - 3;
    if (hy > map_rows - 3) hy = map_rows - 3;
    for (;;) {
        // At least two squares must remain each way. A vault starts with a span of 1, so any
        // shrinking at all makes it fail.
        if (hx <= *lx || hy <= *ly) return false;
        bool shrunk = false;
        for (int x = *lx - xlim; x <= hx + xlim && !shrunk; ++x) {
            if (x <= 0 || x >= map_columns) continue;
            int y_end = std::min(hy + ylim, map_rows - 1);
            for (int y = std::max(*ly - ylim, 0); y <= y_end; ++y) {
                if (level_cell(x, y).terrain == terrain_stone) continue;
                // Each obstacle met has one chance in three of ending the attempt; otherwise the
                // box is pulled in and checked again from the start.
                if (rand_below(3) == 0) return false;
                // The near or far edge moves until the full margin fits beside the obstacle: with
                // xlim 4, one at column 8 moves lx from 10 to 13, leaving 9 to 12 clear. Every
                // such move shrinks the box, so the outer loop must end.
                if (x < *lx)
                    *lx = x + xlim + 1;
                else
                    hx = x - xlim - 1;
                if (y < *ly)
                    *ly = y + ylim + 1;
                else
                    hy = y - ylim - 1;
                shrunk = true;
                break;
            }
        }
        if (!shrunk) break;
    }
    *width = hx - *lx;
    *height = hy - *ly;
    return true;
}

// Vaults and fully random requests are fitted into a random free rectangle. Other requests use a
// place on a five by five grid, where -1 stands for a value to be rolled.
bool make_room_in_space(int x, int y, int width, int height, int x_align, int y_align, int kind, int lit) {
    bool vault = kind == room_vault;
    int xlim = 4 + (vault ? 1 : 0);
    int ylim = 3 + (vault ? 1 : 0);
    if (kind == -1) kind = room_ordinary;
    if (lit == -1) lit = random_room_lit();
    bool all_random = x < 0 && y < 0 && width < 0 && x_align < 0 && y_align < 0;
    free_rect *chosen = nullptr;
    free_rect box = {};
    int xabs = 0, yabs = 0, wtmp = 0, htmp = 0;
    for (int tries = 0; tries <= 100 && !chosen; ++tries) {
        if (vault || all_random) {
            free_rect *r = random_free_rect();
            if (!r) return false;
            int lx = r->lx, ly = r->ly, hx = r->hx, hy = r->hy;
            int dx, dy;
            if (vault) {
                dx = dy = 1;
            } else {
                dx = 2 + rand_below(hx - lx < 29 ? 8 : 12);
                dy = 2 + rand_below(4);
                // Limits large rooms: spans of 13 by 5 make 65, so dy becomes 50 / 13, which is 3.
                if (dx * dy > 50) dy = 50 / dx;
            }
            // A rectangle with neighbours on both sides needs a margin on each; one touching the
            // map's edge needs less.
            int xborder = (lx > 0 && hx < map_columns - 1) ? 2 * xlim : xlim + 1;
            int yborder = (ly > 0 && hy < map_rows - 1) ? 2 * ylim : ylim + 1;
            // The extra 3 also keeps the roll below valid: with lx at 0 the start moves to column
            // 3, and rand_below still gets at least 1.
            if (hx - lx < dx + xborder + 3 || hy - ly < dy + yborder + 3) continue;
            xabs = lx + (lx > 0 ? xlim : 3) + rand_below(hx - (lx > 0 ? lx : 3) - dx - xborder + 1);
            yabs = ly + (ly > 0 ? ylim : 2) + rand_below(hy - (ly > 0 ? ly : 2) - dy - yborder + 1);
            // In a free rectangle of full height, a room reaching past the middle is moved up to
            // rows 2 to 4. This is certain for the first room and becomes rarer as rooms are
            // added.
            if (ly == 0 && hy >= map_rows - 1 && (room_count == 0 || rand_below(room_count) == 0) &&
                yabs + dy > map_rows / 2) {
                yabs = rand_below(3) + 2;
                if (room_count < 4 && dy > 1) --dy;
            }
            if (!room_space_ok(&xabs, &dx, &yabs, &dy, vault)) continue;
            // Turns the span into a count and puts the walls in the box: xabs 10 with dx 4 gives 5
            // columns, 10 to 14, and a box from 9 to 15.
            wtmp = dx + 1;
            htmp = dy + 1;
            box = {static_cast<int8_t>(xabs - 1), static_cast<int8_t>(yabs - 1), static_cast<int8_t>(xabs + wtmp),
                   static_cast<int8_t>(yabs + htmp)};
            chosen = r;
        } else {
            int gx = x, gy = y;
            bool random_place = false;
            if (gx < 0 && gy < 0) {
                gx = roll_die(5);
                gy = roll_die(5);
                random_place = true;
            }
            wtmp = width;
            htmp = height;
            // If either size is missing both are rolled, giving 3 to 17 columns by 2 to 9 rows.
            if (wtmp < 0 || htmp < 0) {
                wtmp = rand_below(15) + 3;
                htmp = rand_below(8) + 2;
            }
            int xa = x_align == -1 ? roll_die(3) : x_align;
            int ya = y_align == -1 ? roll_die(3) : y_align;
            xabs = (gx - 1) * map_columns / 5 + 1;
            yabs = (gy - 1) * map_rows / 5 + 1;
            // Alignment 3 centres the room in its grid cell and 5 pushes it to the far side; other
            // values leave it at the near side.
            if (xa == 3) xabs += (map_columns / 5 - wtmp) / 2;
            if (xa == 5) xabs += map_columns / 5 - wtmp;
            if (ya == 3) yabs += (map_rows / 5 - htmp) / 2;
            if (ya == 5) yabs += map_rows / 5 - htmp;
            if (xabs + wtmp - 1 > map_columns - 2) xabs = map_columns - wtmp - 3;
            if (xabs < 2) xabs = 2;
            if (yabs + htmp - 1 > map_rows - 2) yabs = map_rows - htmp - 3;
            if (yabs < 2) yabs = 2;
            int extra = random_place ? 1 : 0;
            int bx1 = xabs - 1, by1 = yabs - 1, bx2 = xabs + wtmp + extra, by2 = yabs + htmp + extra;
            // A box that cannot lie on the map holds no room.
            if (bx2 >= map_columns || by2 >= map_rows || bx1 < 0 || by1 < 0) continue;
            box = {static_cast<int8_t>(bx1), static_cast<int8_t>(by1), static_cast<int8_t>(bx2),
                   static_cast<int8_t>(by2)};
            chosen = free_rect_containing(box);
        }
    }
    if (!chosen) return false;
    // The space is taken before the room is recorded, so it is spent even if append_room then
    // finds the table full.
    split_free_rect(*chosen, box);
    if (vault) {
        // A vault is not drawn or counted here. Its corner is left in the record after the last
        // room, where place_rooms picks it up.
        if (room_count < room_table_size) {
            room_table[room_count].lx = static_cast<int8_t>(xabs);
            room_table[room_count].ly = static_cast<int8_t>(yabs);
        }
        return true;
    }
    return append_room(xabs, yabs, xabs + wtmp - 1, yabs + htmp - 1, lit != 0, kind, false);
}

void place_rooms() {
    bool tried_vault = false;
    while (room_count < max_rooms && free_rect_count > 0) {
        // One vault is tried at most, once six rooms exist and a coin toss allows it. Its failure
        // does not stop the loop, but the failure of an ordinary room does.
        if (room_count >= 6 && !tried_vault && rand_below(2) == 1) {
            tried_vault = true;
            if (make_room_in_space(-1, -1, 2, 2, -1, -1, room_vault, 1)) {
                vault_corner = {room_table[room_count].lx, room_table[room_count].ly};
                // The borrowed record goes back to being the end marker.
                room_table[room_count].hx = -1;
            }
        } else if (!make_room_in_space(-1, -1, -1, -1, -1, -1, room_ordinary, -1)) {
            return;
        }
    }
}

void init_room_record(room_info *room, int lx, int ly, int hx, int hy, bool lit, int kind, bool special,
                      bool is_room) {
    if (lx == 0) lx = 1;
    if (ly == 0) ly = 1;
    if (hx > map_columns - 2) hx = map_columns - 2;
    if (hy > map_rows - 2) hy = map_rows - 2;
    // Both corners collapse onto one square inside the map, which keeps the loops below within
    // bounds, walls included.
    if (lx < 1 || ly < 1 || hx < lx || hy < ly) {
        // A box that does not fit the map: an empty record.
        hx = lx = std::clamp(lx, 1, map_columns - 2);
        hy = ly = std::clamp(ly, 1, map_rows - 2);
    }
    if (lit) {
        for (int x = lx - 1; x <= hx + 1; ++x)
            for (int y = ly - 1; y <= hy + 1; ++y) level_cell(x, y).flags |= cell_lit;
    }
    room->lit = lit;
    room->lx = static_cast<int8_t>(lx);
    room->hx = static_cast<int8_t>(hx);
    room->ly = static_cast<int8_t>(ly);
    room->hy = static_cast<int8_t>(hy);
    room->kind = static_cast<int8_t>(kind);
    room->door_count = 0;
    // Doors added later follow those already counted, so the room's run begins at the present
    // count.
    room->first_door = static_cast<int8_t>(door_count);
    room->irregular = false;
    room->subroom_count = 0;
    for (room_info *&s : room->subrooms) s = nullptr;
    room->resident = nullptr;
    // A special room gets its record and light but no terrain.
    if (special) return;
    for (int x = lx - 1; x <= hx + 1; ++x) {
        set_terrain(x, ly - 1, terrain_hwall, true);
        set_terrain(x, hy + 1, terrain_hwall, true);
    }
    for (int y = ly; y <= hy; ++y) {
        set_terrain(lx - 1, y, terrain_vwall, false);
        set_terrain(hx + 1, y, terrain_vwall, false);
    }
    for (int x = lx; x <= hx; ++x)
        for (int y = ly; y <= hy; ++y) level_cell(x, y).terrain = terrain_room;
    if (is_room) {
        // Corners replace the ends of the horizontal walls just drawn and keep their horizontal
        // flag.
        level_cell(lx - 1, ly - 1).terrain = terrain_tlcorner;
        level_cell(hx + 1, ly - 1).terrain = terrain_trcorner;
        level_cell(lx - 1, hy + 1).terrain = terrain_blcorner;
        level_cell(hx + 1, hy + 1).terrain = terrain_brcorner;
    } else {
        // A subroom may share walls with its parent, so fixed corner pieces would not fit; the
        // walls are joined to what surrounds them.
        wallification(lx - 1, ly - 1, hx + 1, hy + 1);
    }
}

bool append_room(int lx, int ly, int hx, int hy, bool lit, int kind, bool special) {
    // The record after the rooms holds the end marker; with subrooms in use
    // the rooms must also stay clear of their half.
    int limit = subroom_count > 0 ? subroom_start : room_table_size;
    if (room_count + 1 >= limit) return false;
    init_room_record(&room_table[room_count], lx, ly, hx, hy, lit, kind, special, true);
    join_class[room_count] = room_count;
    ++room_count;
    room_table[room_count].hx = -1;
    return true;
}

bool append_subroom(room_info *parent, int lx, int ly, int hx, int hy, bool lit, int kind, bool special) {
    int slot = subroom_start + subroom_count;
    // Nothing is changed on refusal. The slot after the new record must also exist, since it takes
    // the end marker.
    if (!parent || parent->subroom_count >= max_subrooms || slot + 1 >= room_table_size) return false;
    room_info *room = &room_table[slot];
    init_room_record(room, lx, ly, hx, hy, lit, kind, special, false);
    parent->subrooms[parent->subroom_count++] = room;
    ++subroom_count;
    room_table[slot + 1].hx = -1;
    return true;
}

bool make_subroom_in(room_info *parent, int x, int y, int width, int height, int kind, int lit) {
    int pw = parent->hx - parent->lx + 1;
    int ph = parent->hy - parent->ly + 1;
    // Sizes are rolled up to three less than the parent's, so a parent of three squares or fewer
    // either way has nothing to roll.
    if (pw <= 3 || ph <= 3) return false;
    if (width == -1) width = roll_die(pw - 3);
    if (height == -1) height = roll_die(ph - 3);
    // A size given by a level file may leave no room to choose a place in.
    if (x == -1) x = pw - width - 1 >= 1 ? roll_die(pw - width - 1) - 1 : 0;
    if (y == -1) y = ph - height - 1 >= 1 ? roll_die(ph - height - 1) - 1 : 0;
    // At offset 1 the subroom's wall would stand right beside the parent's; moving to 0 makes them
    // share one.
    if (x == 1) x = 0;
    if (y == 1) y = 0;
    // The same at the far side: with pw 10, width 4 and x 5, the wall would fall on the parent's
    // last column, so x becomes 6 and the parent's wall serves.
    if (x + width + 1 == pw) ++x;
    if (y + height + 1 == ph) ++y;
    if (kind == -1) kind = room_ordinary;
    if (lit == -1) lit = random_room_lit();
    return append_subroom(parent, parent->lx + x, parent->ly + y, parent->lx + x + width - 1,
                          parent->ly + y + height - 1, lit != 0, kind, false);
}

void sort_rooms() {
    // Subroom records lie outside the sorted range, so the parents' pointers to them stay good.
    // join_class is not reordered along with the rooms, so sorting belongs before any classes are
    // merged.
    std::stable_sort(room_table, room_table + room_count,
                     [](const room_info &a, const room_info &b) { return a.lx < b.lx; });
}
