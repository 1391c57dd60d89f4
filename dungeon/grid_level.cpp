// The grid level: the map cut into 3 by 3 cells, each holding a room or only
// a corridor crossing, joined by a random walk over the grid with corridors
// of three straight legs, in the manner of the old dungeon this level
// remembers; and the ghost that sleeps in one of its rooms with its kit.

#include <cstdint>

#include "core/messages.h"
#include "core/random.h"
#include "display/monster_names.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

// The cells of the grid level being built, indexed [column][row].
grid_cell grid_cells[3][3];

// The corner of cell (cx, cy) lies at column 26 * cx + 1 and row 7 * cy, so cells start at columns
// 1, 27 and 53 and at rows 0, 7 and 14. The x and y kept in a grid_cell are offsets from that
// corner. The ranges rolled in make_grid_level are fitted to these two sizes and have to change
// with them.
constexpr int cell_width = 26;
constexpr int cell_height = 7;

int column_start(int cx) { return cx * cell_width + 1; }
int row_start(int cy) { return cy * cell_height; }

grid_cell &cell(int cx, int cy) { return grid_cells[cx][cy]; }

int opposite(int side) {
    switch (side) {
    case grid_up: return grid_down;
    case grid_down: return grid_up;
    case grid_left: return grid_right;
    default: return grid_left;
    }
}

// A door on the wall square of the cell's room; false when the square is
// no wall (the report is made, and the door still goes there).
void wall_door(int x, int y, int cx, int cy, const char *side) {
    // The room index comes from the cell, so the rooms must have been appended before a door is
    // asked for.
    if (!is_wall_type(level_cell(x, y).terrain)) impossible("%s: no wall at %d,%d?", side, x, y);
    add_random_door(x, y, &room_table[cell(cx, cy).room]);
}

// In a cell without a room, x and y name the single square where its corridors meet: cell (1, 2)
// with x 5 and y 3 gives column 32, row 17.
map_pos crossing_point(int cx, int cy) {
    return {static_cast<int8_t>(column_start(cx) + cell(cx, cy).x), static_cast<int8_t>(row_start(cy) + cell(cx, cy).y)};
}

// One leg of a corridor along a row or a column, both ends included.
void corridor_leg(int x1, int y1, int x2, int y2) {
    // Both ends must share a row or a column, since the loop stops on exact arrival at (x2, y2),
    // which a slanting step could pass by. With equal ends both steps are 0 and one square is
    // laid.
    int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0;
    int dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    for (int x = x1, y = y1;; x += dx, y += dy) {
        grid_corridor_square(x, y);
        if (x == x2 && y == y2) break;
    }
}

// A random number from a to b inclusive, whichever is larger.
int between(int a, int b) { return a <= b ? a + rand_below(b - a + 1) : b + rand_below(a - b + 1); }

}  // namespace

void grid_corridor_square(int x, int y) {
    if (!within_map_array(x, y)) return;
    map_cell &c = level_cell(x, y);
    // One square in 50 becomes terrain_scorr. Whatever terrain stood here is overwritten and its
    // flags are dropped.
    c.terrain = rand_below(50) ? terrain_corridor : terrain_scorr;
    c.flags = 0;
}

// The middle leg lies at a random column or row between the ends. From (10, 4) to (14, 9),
// horizontal first with m 12, it lays row 4 from column 10 to 12, column 12 from row 4 to 9, then
// row 9 from column 12 to 14. When m falls on an end, that outer leg shrinks to one square.
void grid_corridor_path(int x1, int y1, int x2, int y2, bool horizontal_first) {
    if (horizontal_first) {
        int m = between(x1, x2);
        corridor_leg(x1, y1, m, y1);
        corridor_leg(m, y1, m, y2);
        corridor_leg(m, y2, x2, y2);
    } else {
        int m = between(y1, y2);
        corridor_leg(x1, y1, x1, m);
        corridor_leg(x1, m, x2, m);
        corridor_leg(x2, m, x2, y2);
    }
}

// Walks at random until no side is open, marking both ends of each step. The position moves before
// the recursive call, so once the inner walk is stuck this one goes on from the cell it had
// stepped to, and side branches grow backward along the path. It ends because each step uses up
// one of the grid's twelve cell borders.
void grid_maze_walk(int cx, int cy) {
    for (;;) {
        int sides[4];
        int count = 0;
        // The inside test comes first, so a neighbour beyond the grid is not looked up. A
        // neighbour that already has connections is offered one time in ten, rolled anew on each
        // round, which gives the grid its occasional loops.
        auto open = [&](int side, bool inside, int nx, int ny) {
            if (inside && !(cell(cx, cy).connections & side) &&
                (cell(nx, ny).connections == 0 || rand_below(10) == 0))
                sides[count++] = side;
        };
        open(grid_left, cx > 0, cx - 1, cy);
        open(grid_right, cx < 2, cx + 1, cy);
        open(grid_up, cy > 0, cx, cy - 1);
        open(grid_down, cy < 2, cx, cy + 1);
        if (count == 0) return;
        int side = sides[rand_below(count)];
        cell(cx, cy).connections |= side;
        switch (side) {
        case grid_left: --cx; break;
        case grid_right: ++cx; break;
        case grid_up: --cy; break;
        default: ++cy; break;
        }
        cell(cx, cy).connections |= opposite(side);
        grid_maze_walk(cx, cy);
    }
}

// Draws one corridor from the upper or left cell of a pair and clears the connection bit at both
// ends, so that make_grid_level can tell afterwards whether a bit was left without a partner.
void join_grid_cells(int cx, int cy, int direction) {
    map_pos from, to;
    grid_cell &here = cell(cx, cy);
    if (direction == grid_down) {
        here.connections &= ~grid_down;
        if (here.real) {
            int x = column_start(cx) + here.x + rand_below(here.width);
            // y + height is the first row past the floor, the bottom wall. A room at y 1 with
            // height 3 in the top row has floor on rows 1 to 3, its door on row 4, and the
            // corridor starts on row 5.
            int y = row_start(cy) + here.y + here.height;
            wall_door(x, y, cx, cy, "down");
            from = {static_cast<int8_t>(x), static_cast<int8_t>(y + 1)};
        } else {
            from = crossing_point(cx, cy);
        }
        // grid_maze_walk opens no downward side in the bottom row, so this catches other callers
        // before a row outside the grid is read.
        if (cy >= 2) {
            impossible("down door from %d,%d going nowhere?", cx, cy);
            return;
        }
        grid_cell &below = cell(cx, cy + 1);
        below.connections &= ~grid_up;
        if (below.real) {
            int x = column_start(cx) + below.x + rand_below(below.width);
            int y = row_start(cy + 1) + below.y - 1;
            wall_door(x, y, cx, cy + 1, "up");
            to = {static_cast<int8_t>(x), static_cast<int8_t>(y - 1)};
        } else {
            to = crossing_point(cx, cy + 1);
        }
        // Vertical first, so that the corridor leaves and meets the doors head on and makes its
        // sideways leg between them.
        grid_corridor_path(from.x, from.y, to.x, to.y, false);
    } else if (direction == grid_right) {
        here.connections &= ~grid_right;
        if (here.real) {
            int x = column_start(cx) + here.x + here.width;
            int y = row_start(cy) + here.y + rand_below(here.height);
            wall_door(x, y, cx, cy, "right");
            from = {static_cast<int8_t>(x + 1), static_cast<int8_t>(y)};
        } else {
            from = crossing_point(cx, cy);
        }
        if (cx >= 2) {
            impossible("right door from %d,%d going nowhere?", cx, cy);
            return;
        }
        grid_cell &beside = cell(cx + 1, cy);
        beside.connections &= ~grid_left;
        if (beside.real) {
            int x = column_start(cx + 1) + beside.x - 1;
            int y = row_start(cy) + beside.y + rand_below(beside.height);
            wall_door(x, y, cx + 1, cy, "left");
            to = {static_cast<int8_t>(x - 1), static_cast<int8_t>(y)};
        } else {
            to = crossing_point(cx + 1, cy);
        }
        // Horizontal first, for the doors here are in side walls.
        grid_corridor_path(from.x, from.y, to.x, to.y, true);
    } else {
        impossible("corridor in direction %d?", direction);
    }
}

void make_grid_level() {
    int rooms = 0;
    for (int cy = 0; cy < 3; ++cy)
        for (int cx = 0; cx < 3; ++cx) {
            grid_cell &c = cell(cx, cy);
            // The grid outlives the level, and connections left from an earlier one would close
            // sides to the walk.
            c = grid_cell{};
            // While there is no room yet, a cell in the last column or row may not be a crossing.
            // If the first two cells are crossings, (2, 0) is therefore a room, and the level has
            // at least one.
            bool crossing = rand_below(5) == 0 && (rooms > 0 || (cx < 2 && cy < 2));
            if (crossing) {
                c.real = false;
                c.x = static_cast<int8_t>(rand_below(22) + 2);
                c.y = static_cast<int8_t>(rand_below(cy == 2 ? 4 : 3) + 2);
            } else {
                c.real = true;
                c.width = static_cast<int8_t>(rand_below(22) + 2);
                c.height = static_cast<int8_t>(rand_below(cy == 2 ? 4 : 3) + 2);
                // The offset leaves space for walls and corridors: x + width is at most 24, so the
                // right wall stays within offset 24 and column 25 is free. In the upper two rows y
                // + height is at most 5, which keeps row 6 free below the wall.
                c.x = static_cast<int8_t>(roll_die(24 - c.width));
                c.y = static_cast<int8_t>(roll_die((cy == 2 ? 5 : 4) - c.height + 1));
                ++rooms;
            }
        }
    int cx0 = rand_below(3);
    int cy0 = rand_below(3);
    grid_maze_walk(cx0, cy0);

    for (int cy = 0; cy < 3; ++cy)
        for (int cx = 0; cx < 3; ++cx) {
            grid_cell &c = cell(cx, cy);
            if (!c.real) continue;
            // Read before append_room, as this is the index the new room is to have.
            c.room = room_count;
            join_class[room_count] = room_count;
            int lx = column_start(cx) + c.x, ly = row_start(cy) + c.y;
            append_room(lx, ly, lx + c.width - 1, ly + c.height - 1, rand_below(7) == 0, room_ordinary, false);
        }

    for (int cy = 0; cy < 3; ++cy)
        for (int cx = 0; cx < 3; ++cx) {
            // A pair is joined from its upper or left cell, which this scan reaches first. By the
            // time a cell's own turn comes, its left and up bits should have been cleared by those
            // neighbours; one still set has no matching bit on the other side.
            if (cell(cx, cy).connections & grid_down) join_grid_cells(cx, cy, grid_down);
            if (cell(cx, cy).connections & grid_right) join_grid_cells(cx, cy, grid_right);
            if (cell(cx, cy).connections & grid_left) impossible("left end of %d, %d never connected?", cx, cy);
            if (cell(cx, cy).connections & grid_up) impossible("up end of %d, %d never connected?", cx, cy);
        }
}

void place_grid_ghost() {
    if (room_count <= 0) return;
    room_info *room = &room_table[rand_below(room_count)];
    int x = random_room_x(room);
    int y = random_room_y(room);
    // The kit is laid down even when no ghost could be made.
    if (monster *ghost = spawn_monster(mk_ghost, x, y, 0)) {
        ghost->asleep = true;
        set_monster_name(ghost, rogue_level_player_name());
    }
    auto kit = [x, y](int kind) { return make_object_at(kind, x, y, false, false); };
    auto maybe_curse = [](object *o) {
        // Three in four are cursed, rolled separately for each piece passed in; a piece that could
        // not be made is skipped.
        if (o && rand_below(4)) curse_object(o);
    };
    if (rand_below(4)) {
        if (object *food = kit(kind_food_ration)) {
            food->quantity = roll_die(7);
            // The weight was worked out for the old quantity and has to follow the new one.
            food->weight = static_cast<uint32_t>(object_weight(food));
        }
    }
    object *weapon;
    if (rand_below(2)) {
        weapon = kit(kind_mace);
        if (weapon) weapon->enchantment = static_cast<int8_t>(roll_die(3));
    } else {
        weapon = kit(kind_two_handed_sword);
        // From -1 to 3, where the mace gets 1 to 3.
        if (weapon) weapon->enchantment = static_cast<int8_t>(roll_die(5) - 2);
    }
    maybe_curse(weapon);
    object *bow = kit(kind_bow);
    if (bow) bow->enchantment = 1;
    maybe_curse(bow);
    object *arrows = kit(kind_arrow);
    if (arrows) {
        arrows->enchantment = 0;
        // A bundle of 25 to 34.
        arrows->quantity = rand_below(10) + 25;
        arrows->weight = static_cast<uint32_t>(object_weight(arrows));
    }
    maybe_curse(arrows);
    object *mail;
    if (rand_below(2)) {
        mail = kit(kind_ring_mail);
        if (mail) mail->enchantment = static_cast<int8_t>(rand_below(3));
    } else {
        mail = kit(kind_plate_mail);
        if (mail) mail->enchantment = static_cast<int8_t>(roll_die(5) - 2);
    }
    if (mail && rand_below(3) == 0) mail->erodeproof = true;
    maybe_curse(mail);
    if (rand_below(2))
        if (object *amulet = make_object_at(kind_fake_amulet, x, y, true, false)) amulet->known = true;
}
