// Mazes: the entry for every level not made of random rooms (a special-level
// file, or a random maze stocked with objects, boulders, minotaurs, monsters,
// gold and traps), the maze carver, the random open maze square, the shaping
// of rough walls into corners and T-walls, and the invocation area of the
// invocation level.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level_creation.h"
#include "dungeon/special_levels.h"
#include "dungeon/traps.h"
#include "magic/rays.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

namespace {

// Only the low five flag bits are cleared and the upper three survive, so flags of 0xE5 become
// 0xE0.
void set_floor(int x, int y) {
    map_cell &c = level_cell(x, y);
    c.terrain = terrain_room;
    c.flags = static_cast<uint8_t>(c.flags & ~0x1F);
}

// A wall, secret door, iron bars or door: what a wall's spine may join.
bool joins_walls(int t) {
    return is_wall_type(t) || t == terrain_sdoor || t == terrain_iron_bars || t == terrain_door;
}

// A square off the map counts as solid here, while wall_for_spine says no for the same square. A
// wall on the map's edge is therefore treated as backed by rock, but it never grows a spine
// pointing off the map.
bool solid_for_walls(int x, int y) {
    if (!within_map_array(x, y)) return true;
    int t = level_cell(x, y).terrain;
    return t == terrain_stone || joins_walls(t);
}

bool wall_for_spine(int x, int y) { return within_map_array(x, y) && joins_walls(level_cell(x, y).terrain); }

// Tells whether the wall at (x, y) joins its neighbour on the dx side, where dx is 1 or -1. The
// neighbour must be a wall, and the pair must have open space somewhere along its upper or lower
// side. If all four squares above and below the two are solid, the join would be buried and is
// refused.
bool spine_sideways(int x, int y, int dx) {
    if (!wall_for_spine(x + dx, y)) return false;
    if (solid_for_walls(x, y - 1) && solid_for_walls(x, y + 1))
        return !(solid_for_walls(x + dx, y - 1) && solid_for_walls(x + dx, y + 1));
    return true;
}

// Applies the same rule as spine_sideways, turned a quarter: the join is refused only when the
// squares left and right of both walls are all solid.
bool spine_vertical(int x, int y, int dy) {
    if (!wall_for_spine(x, y + dy)) return false;
    return !(solid_for_walls(x - 1, y) && solid_for_walls(x + 1, y) && solid_for_walls(x - 1, y + dy) &&
             solid_for_walls(x + 1, y + dy));
}

// Terrain by spine bits: up 8, down 4, right 2, left 1; -1 keeps the terrain.
constexpr int8_t wall_by_spines[16] = {
    -1,
    terrain_hwall, terrain_hwall, terrain_hwall,
    terrain_vwall,
    terrain_trcorner, terrain_tlcorner, terrain_tdwall,
    terrain_vwall,
    terrain_brcorner, terrain_blcorner, terrain_tuwall,
    terrain_vwall,
    terrain_tlwall, terrain_trwall, terrain_crosswall,
};

bool on_invocation_level() { return is_invocation_level(hero.level); }

// Needs carved floor, since mazexy panics without it. Positions are drawn afresh for each item and
// are not checked against earlier ones, so several things may share a square.
void stock_random_maze() {
    map_pos m;
    // rand_below(n) gives 0 to n - 1, so this loop runs 11 to 18 times; by the same reading there
    // are 2 to 11 boulders and at most 2 minotaurs.
    for (int n = rand_below(8) + 11; n > 0; --n) {
        mazexy(&m);
        make_random_object_at(rand_below(2) ? gem_class : 0, m.x, m.y, true);
    }
    for (int n = rand_below(10) + 2; n > 0; --n) {
        mazexy(&m);
        make_object_at(kind_boulder, m.x, m.y, true, false);
    }
    for (int n = rand_below(3); n > 0; --n) {
        mazexy(&m);
        spawn_monster(mk_minotaur, m.x, m.y, 0);
    }
    for (int n = rand_below(5) + 7; n > 0; --n) {
        mazexy(&m);
        spawn_monster(-1, m.x, m.y, 0);
    }
    for (int n = rand_below(6) + 7; n > 0; --n) {
        mazexy(&m);
        make_gold_at(0, m.x, m.y);
    }
    for (int n = rand_below(6) + 7; n > 0; --n) {
        mazexy(&m);
        place_random_trap(0, true, nullptr, &m);
    }
}

// Measures from the up stairs, so they must be placed first. If no draw fits, the position stays
// at (0, 0).
void choose_invocation_square() {
    invocation_position = {0, 0};
    int ux = up_stairs.x, uy = up_stairs.y;
    int mx = current_level.maze_max_x, my = current_level.maze_max_y;
    // A map too small for the rule has no square to offer; the draws stop
    // after a bound that a full-size map never comes near.
    for (int tries = 0; tries < 100000; ++tries) {
        // The margins match the bounds in mkinvpos. The smallest x is 7 and ring 4 reaches four
        // columns out, to 3; the smallest y is 6 and ring 4 reaches three rows out, also to 3. The
        // far sides end at mx - 1 and my - 1 in the same way, so the rings that must fit do fit.
        int x = rand_below(mx - 11) + 7, y = rand_below(my - 9) + 6;
        int dx = std::abs(x - ux), dy = std::abs(y - uy);
        int distance = dx > dy ? dx : dy;
        // The square may not share a row, column or diagonal with the stairs, and the longer of
        // the two offsets must be at least 12. With stairs at (5, 5), (17, 9) passes on offsets 12
        // and 4, while (17, 17) fails because it lies on the diagonal.
        if (x != ux && y != uy && dx != dy && distance > 11 && level_cell(x, y).terrain > terrain_door &&
            !square_occupied(x, y)) {
            invocation_position = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
            return;
        }
    }
}

}  // namespace

bool move_in_direction(int *x, int *y, int direction) {
    switch (direction) {
    case maze_up: --*y; return true;
    case maze_right: ++*x; return true;
    case maze_down: ++*y; return true;
    case maze_left: --*x; return true;
    default: panic("move: bad direction");
    }
}

// Looks two squares ahead, because maze cells lie two apart with a wall square between them. The
// coordinates are copies, so the caller's position stays put. Stone marks a cell not yet carved,
// and the bounds are tested before the map is read.
bool maze_step_ok(int x, int y, int direction) {
    move_in_direction(&x, &y, direction);
    move_in_direction(&x, &y, direction);
    if (x < 3 || y < 3 || x > current_level.maze_max_x || y > current_level.maze_max_y) return false;
    return level_cell(x, y).terrain == terrain_stone;
}

void maze_walk_from(int x, int y) {
    // The walk keeps its own stack instead of recursing, so a long maze
    // cannot run the program's stack out. A caller's position moves with
    // the step it takes, and when the walk it started returns it goes on
    // from that new cell, so each frame holds the cell it stands on.
    struct cell {
        int8_t x, y;
    };
    cell stack[map_columns * map_rows];
    int depth = 0;
    auto enter = [&](int cx, int cy) {
        // A door keeps its terrain, so a walk may start from one without destroying it.
        if (level_cell(cx, cy).terrain != terrain_door) set_floor(cx, cy);
        stack[depth++] = {static_cast<int8_t>(cx), static_cast<int8_t>(cy)};
    };
    enter(x, y);
    while (depth > 0) {
        int cx = stack[depth - 1].x, cy = stack[depth - 1].y;
        int choices[4], count = 0;
        for (int d = 0; d < 4; ++d)
            if (maze_step_ok(cx, cy, d)) choices[count++] = d;
        if (count == 0) {
            --depth;
            continue;
        }
        int d = choices[rand_below(count)];
        move_in_direction(&cx, &cy, d);
        level_cell(cx, cy).terrain = terrain_room;
        move_in_direction(&cx, &cy, d);
        // The current frame moves to the new cell and enter then pushes that cell again. From (3,
        // 3) going right, (4, 3) and (5, 3) are opened and (5, 3) is on the stack twice. The upper
        // copy walks on; the lower one tries the remaining directions once everything above it has
        // been popped.
        stack[depth - 1] = {static_cast<int8_t>(cx), static_cast<int8_t>(cy)};
        // Every push carves a stone cell, so the stack never outgrows the map.
        enter(cx, cy);
    }
}

// Both coordinates come out odd, which is where the cells of the grid lie. With maze_max_x at 76
// the draw is 0 to 36, giving x from 3 to 75.
void random_maze_cell(map_pos *out) {
    int x = rand_below(current_level.maze_max_x / 2 - 1) * 2 + 3;
    int y = rand_below(current_level.maze_max_y / 2 - 1) * 2 + 3;
    *out = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
}

// Tries random cells first and then scans the cells in column order, so a maze with little floor
// still yields a square. It panics only when no odd-numbered cell is room floor.
void mazexy(map_pos *out) {
    for (int tries = 0; tries < 100; ++tries) {
        random_maze_cell(out);
        if (tries < 99 && level_cell(out->x, out->y).terrain == terrain_room) return;
    }
    for (int x = 3; x <= current_level.maze_max_x; x += 2)
        for (int y = 3; y <= current_level.maze_max_y; y += 2)
            if (level_cell(x, y).terrain == terrain_room) {
                *out = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
                return;
            }
    panic("mazexy: can't find a place!");
}

// The bounds are inclusive. Buried walls are turned to stone in a full pass before any shape is
// chosen, because wall_for_spine does not join stone and the shapes depend on which walls remain.
void wallification(int x1, int y1, int x2, int y2) {
    if (x1 < 0 || x2 >= map_columns || x2 < x1 || y1 < 0 || y2 > map_rows - 1 || y2 < y1)
        panic("wallification: bad bounds (%d,%d) to (%d,%d)", x1, y1, x2, y2);
    for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y) {
            map_cell &c = level_cell(x, y);
            if (c.terrain < terrain_vwall || c.terrain > terrain_trwall) continue;
            bool enclosed = true;
            for (int dx = -1; dx <= 1 && enclosed; ++dx)
                for (int dy = -1; dy <= 1 && enclosed; ++dy) {
                    if (!dx && !dy) continue;
                    enclosed = !within_map_array(x + dx, y + dy) || level_cell(x + dx, y + dy).terrain <= terrain_dbwall;
                }
            if (enclosed) c.terrain = terrain_stone;
        }
    for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y) {
            map_cell &c = level_cell(x, y);
            if (c.terrain < terrain_vwall || c.terrain > terrain_trwall) continue;
            int bits = (spine_vertical(x, y, -1) ? 8 : 0) | (spine_vertical(x, y, 1) ? 4 : 0) |
                       (spine_sideways(x, y, 1) ? 2 : 0) | (spine_sideways(x, y, -1) ? 1 : 0);
            // A wall joined below and to the right has bits 4 + 2 = 6 and becomes a top left
            // corner. With no joins the entry is -1 and the old shape stays.
            if (wall_by_spines[bits] >= 0) c.terrain = wall_by_spines[bits];
        }
}

// Leaves out empty when there is neither a name nor a dungeon prefix, which build_maze_level takes
// as a call for a random maze. A prefix of "abc" on level 3 with four variants gives "abc3-1" to
// "abc3-4"; a dungeon of one level omits the level number.
void special_level_file_name(const char *name, char *out, size_t size) {
    out[0] = 0;
    special_level_info *special = find_special_level(hero.level);
    int variants = special ? special->variant_count : 0;
    int d = hero.level.dungeon;
    const char *prefix = d >= 0 && d < dungeon_count ? dungeons[d].prefix : "";
    if (name && *name) {
        if (variants) std::snprintf(out, size, "%s-%d", name, roll_die(variants));
        else std::snprintf(out, size, "%s", name);
    } else if (prefix[0]) {
        if (dungeons[d].level_count < 2) {
            if (variants) std::snprintf(out, size, "%s-%d", prefix, roll_die(variants));
            else std::snprintf(out, size, "%s", prefix);
        } else if (variants) {
            std::snprintf(out, size, "%s%d-%d", prefix, hero.level.level, roll_die(variants));
        } else {
            std::snprintf(out, size, "%s%d", prefix, hero.level.level);
        }
    }
    if (!out[0] || !variants || !gflags.debug_mode) return;
    const char *choice = std::getenv("SPLEVTYPE");
    if (!choice) return;
    // The file name up to and including its last dash, and the variant.
    const char *dash = std::strrchr(out, '-');
    if (!dash) return;
    size_t stem = static_cast<size_t>(dash - out) + 1;
    for (const char *entry = choice; *entry;) {
        const char *end = std::strchr(entry, ',');
        size_t length = end ? static_cast<size_t>(end - entry) : std::strlen(entry);
        // The first entry with the same stem settles the matter. If its number is out of range,
        // the search still ends and the rolled variant stands.
        if (length >= stem && std::strncmp(entry, out, stem) == 0) {
            int n = std::atoi(entry + stem);
            if (n >= 1 && n <= variants) std::snprintf(out + stem, size - stem, "%d", n);
            return;
        }
        if (!end) break;
        entry = end + 1;
    }
}

void build_maze_level(const char *name) {
    char file[64];
    special_level_file_name(name, file, sizeof file);
    if (file[0]) {
        char with_extension[72];
        // The name has at most 63 characters, so with the extension and the closing zero it needs
        // 68 of the 72 bytes.
        std::snprintf(with_extension, sizeof with_extension, "%s.lev", file);
        if (load_special_level_file(with_extension)) {
            special_level_fixups();
            if (iflags.dead_monsters) dmonsfree();
            return;
        }
        impossible("Couldn't load \"%s\" - making a maze.", with_extension);
    }
    make_random_maze();
}

void make_random_maze() {
    current_level.level_flags.features |= level_is_maze;
    int mx = current_level.maze_max_x, my = current_level.maze_max_y;
    // Squares with two odd coordinates start as stone cells and the rest as walls: (3, 3) is a
    // cell, (4, 3) and (4, 4) are wall.
    for (int x = 2; x <= mx; ++x)
        for (int y = 2; y <= my; ++y) level_cell(x, y).terrain = (x % 2 && y % 2) ? terrain_stone : terrain_hwall;
    map_pos start;
    random_maze_cell(&start);
    // Carving must come before wallification, which turns buried walls into stone that
    // maze_step_ok would take for uncarved cells.
    maze_walk_from(start.x, start.y);
    make_object_at(kind_boulder, start.x, start.y, true, false);
    wallification(2, 2, mx, my);

    map_pos m;
    mazexy(&m);
    mkstairs(m.x, m.y, true, nullptr);
    // The invocation level gets no down stairs here; make_invocation_area adds them later.
    if (on_invocation_level()) {
        choose_invocation_square();
    } else {
        mazexy(&m);
        mkstairs(m.x, m.y, false, nullptr);
    }
    place_branch_exit(find_level_branch(hero.level), 0, 0);
    stock_random_maze();
}

// ---------------------------------------------------------------------------
// The invocation area.

void mkinvpos(int x, int y, int distance) {
    int mx = current_level.maze_max_x, my = current_level.maze_max_y;
    // Rings 0 to 4 must lie wholly inside the maze, while squares of rings 5 and 6 that fall
    // outside are skipped.
    if (x < 3 || x > mx - 1 || y < 3 || y > my - 1) {
        if (distance < 5) panic("mkinvpos: <%d,%d> (%d) off map edge!", x, y, distance);
        return;
    }
    if (level_trap *t = trap_at_spot(x, y)) remove_trap(t);
    // At these distances the first boulder on the square breaks into rocks and any others vanish.
    // On the fire and moat rings all boulders vanish.
    bool first = distance == 0 || distance == 2 || distance == 3 || distance == 6;
    for (object *o = current_level.objects[x][y], *next; o; o = next) {
        next = o->nexthere;
        if (o->kind != kind_boulder) continue;
        if (first) {
            first = false;
            shatter_to_rocks(o);
        } else {
            obj_extract_self(o);
            dealloc_obj(o);
        }
    }
    mark_sight_clear(x, y);
    map_cell &c = level_cell(x, y);
    c.seen_from = 0;
    c.flags = 0;
    if (distance < 6) c.flags |= cell_lit;
    c.flags |= cell_waslit;
    // Sight is set by hand so that update_square can show the change at once; the full
    // recalculation is requested only after the last ring.
    current_sight.rows[y][x] |= sight_could_see;
    if (distance <= 5) current_sight.rows[y][x] |= sight_in_sight;
    if (distance > 6) impossible("mkinvpos called with dist %d", distance);
    if (distance == 1) {
        if (c.terrain != terrain_water) {
            c.terrain = terrain_room;
            if (level_trap *t = create_trap_at(x, y, trap_fire)) t->seen = true;
        }
    } else if (distance == 4 || distance == 5) {
        c.terrain = terrain_moat;
    } else {
        c.terrain = terrain_room;
    }
    update_square(x, y);
}

void make_invocation_area() {
    int x = invocation_position.x, y = invocation_position.y;
    msg_the("floor shakes violently under you!");
    msg_the("walls around you begin to bend and crumble!");
    if (active_port.show_window) active_port.show_window(message_window_id, true);
    mkinvpos(x, y, 0);
    int xmin = x, xmax = x, ymin = y, ymax = y;
    for (int distance = 1; distance <= 6; ++distance) {
        --xmin;
        ++xmax;
        // Ring 3 widens the area without making it taller, so the finished shape reaches six
        // columns and five rows from the centre, 13 by 11. The rows leave out the corners and the
        // columns include them, so each square is handled once.
        if (distance != 3) {
            --ymin;
            ++ymax;
            for (int i = xmin + 1; i < xmax; ++i) {
                mkinvpos(i, ymin, distance);
                mkinvpos(i, ymax, distance);
            }
        }
        for (int i = ymin; i <= ymax; ++i) {
            mkinvpos(xmin, i, distance);
            mkinvpos(xmax, i, distance);
        }
        flush_glyph_buffer(1);
        if (active_port.pause_output) active_port.pause_output();
    }
    msg_you("are standing at the top of a stairwell leading down!");
    // The stairs come after the rings because mkinvpos would turn their square back into plain
    // floor.
    mkstairs(hero.x, hero.y, false, nullptr);
    update_square(hero.x, hero.y);
    vision_recalc_pending = 1;
}
