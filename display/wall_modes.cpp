// Wall modes and the wall symbol by what the hero has seen.

#include "display/wall_modes.h"

#include "core/commands.h"
#include "core/messages.h"
#include "display/glyphs.h"
#include "dungeon/level.h"

namespace {

// The masks in this code run clockwise from north-west: 0x01 nw, 0x02 n, 0x04 ne, 0x08 e, 0x10 se,
// 0x20 s, 0x40 sw, 0x80 w. Moving the bits four places is therefore a half turn, so 0x10 (se)
// becomes 0x01 (nw). The mask with 255 drops what the left shift pushed past the eighth bit.
unsigned rot4(unsigned s) { return (s >> 4 | s << 4) & 255; }
// A quarter turn anticlockwise: 0x08 (e) becomes 0x02 (n), and the low bits wrap, so 0x01 (nw)
// becomes 0x40 (sw).
unsigned rot_right2(unsigned s) { return (s >> 2 | s << 6) & 255; }
// The opposite quarter turn: 0x80 (w) becomes 0x02 (n).
unsigned rot_left2(unsigned s) { return (s >> 6 | s << 2) & 255; }
// Some bit of mask is set and none outside it.
bool only(unsigned s, unsigned mask) { return (s & mask) && !(s & ~mask); }

uint8_t mode_of(const map_cell &c) { return c.flags & wall_mode_mask; }

// Replaces the mode bits and keeps the other flags, because the direction of a secret door is
// stored in the same byte.
void set_mode(int x, int y, int mode) {
    map_cell &c = level_cell(x, y);
    c.flags = static_cast<uint8_t>((c.flags & ~wall_mode_mask) | (mode & wall_mode_mask));
}

// A straight wall: first and second are the two sides' neighbours.
int straight_mode(int x1, int y1, int x2, int y2) {
    // One solid side gives its own number, 1 or 2. Rock on both sides or on neither gives 0, so a
    // wall with rock on the left and a room on the right gets 1 + 0 = 1.
    int a = wall_neighbour_solid(x1, y1, 1), b = wall_neighbour_solid(x2, y2, 2);
    return (a && b) ? 0 : a + b;
}

struct corner_shape {
    int outer[3][2];
    int inner[2];
};
// Offsets of the three outer neighbours and the inner diagonal of each corner.
const corner_shape tl_corner = {{{-1, -1}, {0, -1}, {-1, 0}}, {1, 1}};
const corner_shape tr_corner = {{{0, -1}, {1, -1}, {1, 0}}, {-1, 1}};
const corner_shape bl_corner = {{{0, 1}, {-1, 1}, {-1, 0}}, {1, -1}};
const corner_shape br_corner = {{{1, 0}, {1, 1}, {0, 1}}, {-1, -1}};

int corner_mode(int x, int y, const corner_shape &c) {
    // A solid inner diagonal decides the mode before the outer squares are looked at. Otherwise
    // the mode is 1 only if all three outer squares are solid; a single open one makes it 0.
    if (wall_neighbour_solid(x + c.inner[0], y + c.inner[1], 1)) return 2;
    for (const auto &o : c.outer)
        if (!wall_neighbour_solid(x + o[0], y + o[1], 1)) return 0;
    return 1;
}

// p1, p2, p3 of each T-wall.
const int tu_points[3][2] = {{0, 1}, {1, -1}, {-1, -1}};
// The points of the four tables are ordered so that, after the turn wall_angle gives the seen
// bits, p1 lies north, p2 south-west and p3 south-east. Changing the order here breaks the masks
// in twall_angle.
const int td_points[3][2] = {{0, -1}, {-1, 1}, {1, 1}};
const int tl_points[3][2] = {{1, 0}, {-1, -1}, {-1, 1}};
const int tr_points[3][2] = {{-1, 0}, {1, 1}, {1, -1}};

int twall_mode(int x, int y, const int points[3][2]) {
    int sum = 0, solid = 0;
    for (int i = 0; i < 3; ++i) {
        int v = wall_neighbour_solid(x + points[i][0], y + points[i][1], i + 1);
        if (v) ++solid;
        sum += v;
    }
    // The count is needed because the sum alone is ambiguous: p1 and p2 both solid give 1 + 2 = 3,
    // which would pass for p3 alone.
    return solid > 1 ? 0 : sum;
}

int crosswall_mode(int x, int y) {
    bool tl = wall_neighbour_solid(x - 1, y - 1, 1), tr = wall_neighbour_solid(x + 1, y - 1, 1);
    bool br = wall_neighbour_solid(x + 1, y + 1, 1), bl = wall_neighbour_solid(x - 1, y + 1, 1);
    int solid = tl + tr + br + bl;
    // With one solid quadrant the mode names it: 1 tl, 2 tr, 3 bl, 4 br.
    if (solid <= 1) {
        if (tl) return 1;
        if (tr) return 2;
        if (br) return 4;
        if (bl) return 3;
        return 0;
    }
    // Two solid quadrants matter only when they are opposite; adjacent pairs, three or four give
    // 0.
    if (solid == 2 && tl && br) return 5;
    if (solid == 2 && tr && bl) return 6;
    return 0;
}

const char *twall_name(int terrain) {
    switch (terrain) {
        case terrain_tuwall: return "tuwall";
        case terrain_tdwall: return "tdwall";
        case terrain_tlwall: return "tlwall";
        case terrain_trwall: return "trwall";
        default: return "unknown";
    }
}

int vertical_angle(unsigned s, int m) {
    switch (m) {
        case 0: return s ? symbol_vwall : symbol_stone;
        // Rock is on the left, so the wall shows when seen from n, ne, e, se or s. Mode 2 below is
        // the mirror image.
        case 1: return (s & 0x3E) ? symbol_vwall : symbol_stone;
        case 2: return (s & 0xE3) ? symbol_vwall : symbol_stone;
        default: impossible("wall_angle: unknown vwall mode %d", m); return symbol_stone;
    }
}

int horizontal_angle(unsigned s, int m) {
    switch (m) {
        case 0: return s ? symbol_hwall : symbol_stone;
        // Rock is above, so the wall shows from e round by south to w; mode 2 takes e round by
        // north to w.
        case 1: return (s & 0xF8) ? symbol_hwall : symbol_stone;
        case 2: return (s & 0x8F) ? symbol_hwall : symbol_stone;
        default: impossible("wall_angle: unknown hwall mode %d", m); return symbol_stone;
    }
}

// A corner in mode 1 shows when one of its inner sides was seen; in mode 2
// unless only the inner diagonal was.
int corner_angle(unsigned s, int m, int symbol, unsigned inner_sides, unsigned diagonal, const char *name) {
    switch (m) {
        // Unlike a straight wall, a corner in mode 0 is shown whatever the seen bits are, even 0.
        case 0: return symbol;
        case 1: return (s & inner_sides) ? symbol : symbol_stone;
        case 2: return (s == 0 || s == diagonal) ? symbol_stone : symbol;
        default: impossible("wall_angle: unknown %s mode %d", name, m); return symbol_stone;
    }
}

// Works on seen bits turned so that the T points down, which lets one set of masks serve four wall
// types. The index chosen here picks the symbol from the caller's row, where the difference
// between the types lies.
int twall_angle(const map_cell &cell, unsigned r, int m, const int row[5]) {
    int index = 0;
    switch (m) {
        case 0:
            // Seen from one lower diagonal alone, the wall gives away just that side. Seen from
            // the top side it takes column 3, unless a lower diagonal was seen too: 0x06 gives 3,
            // 0x16 gives 4.
            if (r == seen_se) index = 1;
            else if (r == seen_sw) index = 2;
            else if ((r & 0xA8) || ((r & seen_se) && (r & seen_sw))) index = 4;
            else if (r & 0x07) index = (r & 0x50) ? 4 : 3;
            else report_twall_case(cell);
            break;
        case 1:
            // The flat side is solid here, so bits from 0x07 alone are accepted quietly and leave
            // column 0; a vector of 0 is reported.
            if ((r & 0x18) && !(r & 0xE0)) index = 1;
            else if ((r & 0xC0) && !(r & 0x38)) index = 2;
            else if ((r & seen_s) || ((r & 0x18) && (r & 0xC0))) index = 4;
            else if (!only(r, 0x07)) report_twall_case(cell);
            break;
        case 2:
            // The south-west is solid, so being seen from there alone gives column 0.
            if (only(r, 0x30)) index = 1;
            else if ((r & 0x87) && !(r & 0x38)) index = 3;
            else if (r == seen_sw) index = 0;
            else index = 4;
            break;
        case 3:
            // The left-right mirror of mode 2: 0x30 becomes 0x60, 0x87 becomes 0x0F, and the lone
            // diagonal is south-east.
            if (only(r, 0x60)) index = 2;
            else if ((r & 0x0F) && !(r & 0xE0)) index = 3;
            else if (r == seen_se) index = 0;
            else index = 4;
            break;
        default: impossible("wall_angle: unknown T wall mode %d", m); break;
    }
    return row[index];
}

int crosswall_angle(unsigned s, int m) {
    static const int rows[4][6] = {
        {5, 3, 4, 11, 9, 7},
        {3, 4, 6, 9, 10, 7},
        {6, 5, 3, 8, 11, 7},
        {4, 6, 5, 10, 8, 7},
    };
    switch (m) {
        case 0:
            if (s == seen_nw) return symbol_brcorner;
            if (s == seen_ne) return symbol_blcorner;
            if (s == seen_se) return symbol_tlcorner;
            if (s == seen_sw) return symbol_trcorner;
            // The lone diagonals have returned already. Here 5 is nw with ne, which together
            // reveal the upper stem just as n does; 20, 80 and 65 are the matching pairs of the
            // other three sides.
            if (!(s & ~0x07u) && ((s & seen_n) || s == 5)) return symbol_tuwall;
            if (!(s & ~0x1Cu) && ((s & seen_e) || s == 20)) return symbol_trwall;
            if (!(s & ~0x70u) && ((s & seen_s) || s == 80)) return symbol_tdwall;
            if (!(s & ~0xC1u) && ((s & seen_w) || s == 65)) return symbol_tlwall;
            return symbol_crosswall;
        case 1:
        case 2:
        case 3:
        case 4: {
            // Turns the bits so that the solid quadrant lies south-east. In mode 1 (tl solid) a
            // square seen from nw, 0x01, becomes 0x10 and shows stone; one seen from se becomes
            // 0x01 and takes column 1.
            unsigned r = m == 1 ? rot4(s) : m == 2 ? rot_left2(s) : m == 3 ? rot_right2(s) : s;
            if (r == seen_se) return symbol_stone;
            // The south-east bit says nothing more once other sides were seen, so it is dropped
            // before the column is chosen.
            unsigned q = r & ~seen_se;
            int index;
            if (q == seen_nw) index = 1;
            else if (q & 0x0C) index = (q & 0xE0) ? 5 : (q & 0x03) ? 4 : 2;
            else if (q & 0x60) index = (q & 0x0E) ? 5 : (q & 0x81) ? 3 : 0;
            else if (q & seen_n) index = (q & seen_w) ? 5 : 4;
            else if (q & seen_w) index = 3;
            else {
                impossible("wall_angle: bottom of crwall check");
                index = 5;
            }
            return rows[m - 1][index];
        }
        case 5:
            // Rock lies nw and se. Seen from the ne side alone, or from the sw side alone, the
            // crossing shows the corner facing that room; seen from the two rock diagonals alone
            // it shows stone.
            if ((s & 0x0E) && !(s & 0xF1)) return symbol_blcorner;
            if ((s & 0xE0) && !(s & 0x1F)) return symbol_trcorner;
            if ((s & 0x11) && !(s & 0xEE)) return symbol_stone;
            return symbol_crosswall;
        case 6:
            if ((s & 0x83) && !(s & 0x7C)) return symbol_brcorner;
            if ((s & 0x38) && !(s & 0xC7)) return symbol_tlcorner;
            if ((s & 0x44) && !(s & 0xBB)) return symbol_stone;
            return symbol_crosswall;
        default: impossible("wall_angle: unknown crosswall mode"); return symbol_stone;
    }
}

}  // namespace

int wall_neighbour_solid(int x, int y, int value) {
    // Off the map counts as solid, and the test must come before level_cell is given the
    // coordinates. The caller's value is returned so that modes can be built by adding.
    if (!on_playable_map(x, y)) return value;
    int t = level_cell(x, y).terrain;
    return (is_solid_type(t) || t == terrain_corridor) ? value : 0;
}

void compute_wall_modes() {
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            const map_cell &c = level_cell(x, y);
            int t = c.terrain;
            // A secret door gets the mode of the straight wall it imitates.
            if (t == terrain_sdoor) t = (c.flags & cell_horizontal) ? terrain_hwall : terrain_vwall;
            switch (t) {
                case terrain_vwall: set_mode(x, y, straight_mode(x - 1, y, x + 1, y)); break;
                case terrain_hwall: set_mode(x, y, straight_mode(x, y - 1, x, y + 1)); break;
                case terrain_tlcorner: set_mode(x, y, corner_mode(x, y, tl_corner)); break;
                case terrain_trcorner: set_mode(x, y, corner_mode(x, y, tr_corner)); break;
                case terrain_blcorner: set_mode(x, y, corner_mode(x, y, bl_corner)); break;
                case terrain_brcorner: set_mode(x, y, corner_mode(x, y, br_corner)); break;
                case terrain_tuwall: set_mode(x, y, twall_mode(x, y, tu_points)); break;
                case terrain_tdwall: set_mode(x, y, twall_mode(x, y, td_points)); break;
                case terrain_tlwall: set_mode(x, y, twall_mode(x, y, tl_points)); break;
                case terrain_trwall: set_mode(x, y, twall_mode(x, y, tr_points)); break;
                case terrain_crosswall: set_mode(x, y, crosswall_mode(x, y)); break;
                default: break;
            }
        }
}

void report_twall_case(const map_cell &cell) {
    // Prints the seen bits as stored in the cell, not the turned ones twall_angle tested.
    impossible("wall_angle: %s: case %d: seenv = 0x%x", twall_name(cell.terrain), mode_of(cell), cell.seen_from);
}

int wall_angle(const map_cell &cell) {
    unsigned s = cell.seen_from;
    int m = mode_of(cell);
    static const int tu_row[5] = {0, 6, 5, 2, 8};
    static const int td_row[5] = {0, 3, 4, 2, 9};
    static const int tl_row[5] = {0, 4, 6, 1, 10};
    static const int tr_row[5] = {0, 5, 3, 1, 11};
    switch (cell.terrain) {
        case terrain_vwall: return vertical_angle(s, m);
        case terrain_hwall: return horizontal_angle(s, m);
        // Takes the same path as a plain wall of that direction, so the symbol does not betray the
        // door.
        case terrain_sdoor: return (cell.flags & cell_horizontal) ? horizontal_angle(s, m) : vertical_angle(s, m);
        // The side mask is the inner diagonal with its two neighbours: 0x38 is e, se and s.
        case terrain_tlcorner: return corner_angle(s, m, symbol_tlcorner, 0x38, seen_se, "tlcorn");
        case terrain_trcorner: return corner_angle(s, m, symbol_trcorner, 0xE0, seen_sw, "trcorn");
        case terrain_blcorner: return corner_angle(s, m, symbol_blcorner, 0x0E, seen_ne, "blcorn");
        case terrain_brcorner: return corner_angle(s, m, symbol_brcorner, 0x83, seen_nw, "brcorn");
        case terrain_tuwall: return twall_angle(cell, rot4(s), m, tu_row);
        case terrain_tdwall: return twall_angle(cell, s, m, td_row);
        case terrain_tlwall: return twall_angle(cell, rot_right2(s), m, tl_row);
        case terrain_trwall: return twall_angle(cell, rot_left2(s), m, tr_row);
        case terrain_crosswall: return crosswall_angle(s, m);
        default: impossible("wall_angle: unexpected wall type %d", cell.terrain); return symbol_stone;
    }
}
