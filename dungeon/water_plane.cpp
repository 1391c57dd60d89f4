// The plane of water: bubbles of air drifting through deep water, each
// carrying the objects, monsters, traps and the hero inside it one step a
// turn, bouncing off the plane's edges; their saving with the level; the
// currents that push the hero's step; and the word for a body of water.

#include <cstdlib>
#include <string>

#include "core/bytes.h"
#include "core/record_codec.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/ball_and_chain.h"
#include "dungeon/dungeon.h"
#include "dungeon/special_levels.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/worms.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "storage/game_end.h"

// Moves a list of air bubbles over a map of water in two passes a turn. The first pass turns each
// bubble's squares back to water and notes what stood on them in the bubble's contents; the second
// shifts each bubble, paints its squares as air and sets the contents down by the same shift. All
// bubbles must be emptied before the first is moved, or a later one could pick up what was just
// set down. Setup, movement, saving and restoring share the bounds, the bubble list and the
// walking direction.
bool water_plane_active = false;

namespace {

// Bit i of rows[j] says whether column i of row j belongs to the bubble, so a shape is at most 8
// wide and 4 high. In {4, 3, {6, 15, 6}} the 6 has bits 1 and 2 set and leaves the corners out,
// while 15 fills columns 0 to 3.
struct bubble_shape {
    uint8_t width, height;
    uint8_t rows[4];
};
constexpr bubble_shape bubble_shapes[] = {
    {2, 1, {3}},
    {3, 2, {7, 7}},
    {4, 3, {6, 15, 6}},
    {5, 3, {14, 31, 14}},
    {6, 4, {30, 63, 63, 30}},
    {7, 4, {62, 127, 127, 62}},
    {8, 4, {126, 255, 255, 126}},
};
constexpr int bubble_shape_count = sizeof bubble_shapes / sizeof bubble_shapes[0];
// setup_water_level rolls its shape with a plain 7, and saved levels store positions in this
// table, so changing the number or order of shapes affects both.
static_assert(bubble_shape_count == 7);

// What a bubble carries while it moves.
struct carried_thing {
    int8_t x, y;   // the square it was taken from
    int kind;      // 0 a pile, 1 a monster, 2 the hero, 3 a trap
    // Linked through nexthere in the order the objects were lifted. Only the pointer that fits
    // kind is set; for the hero all three stay null.
    object *pile;
    monster *creature;
    level_trap *trap;
};
enum { carried_pile = 0, carried_monster = 1, carried_hero = 2, carried_trap = 3 };

// x and y are the top left corner of the shape's rectangle; dx and dy are the lasting heading,
// from -1 to 1, which the step taken in a turn may differ from. The contents are filled by
// take_contents and emptied by mv_bubble within one turn.
struct bubble {
    int8_t x, y, dx, dy;
    int shape;
    std::vector<carried_thing> contents;
};

std::vector<bubble> bubbles;
// Bubbles keep one square inside these bounds: columns 4 to 77 and rows 2 to 19 with the values
// here.
int xmin = 3, ymin = 1, xmax = 78, ymax = 20;
bool walk_up = false;
// Points into the level's own trap list and is not owned; free_bubbles resets it along with the
// bubbles.
level_trap *plane_portal = nullptr;

// The most bubbles a plane of these bounds can hold; a saved count above it is damage.
constexpr int max_bubbles = 200;

const bubble_shape &shape_of(const bubble &b) { return bubble_shapes[b.shape]; }

bool in_shape(const bubble &b, int i, int j) { return shape_of(b).rows[j] & (1 << i); }

// Takes the first magic portal in the list. Without one the pointer stays null, and the next
// movebubbles searches again.
void set_wportal() {
    for (level_trap *t = current_level.traps; t; t = t->next)
        if (t->kind == trap_magic_portal) {
            plane_portal = t;
            return;
        }
    impossible("set_wportal(): no portal!");
}

// Shifts the bubble by at most one square on each axis, paints it, sets its contents down and
// settles the heading for the next turn. A step of 0, 0 draws a new or restored bubble where it
// is; initial then prevents a reroll of the heading, though an edge still reverses it.
void mv_bubble(bubble &b, int dx, int dy, bool initial) {
    const bubble_shape &s = shape_of(b);
    // movebubbles can pass a 2, so only the sign of a larger step counts.
    if (dx < -1 || dx > 1) dx = sign_of(dx);
    if (dy < -1 || dy > 1) dy = sign_of(dy);
    // Adds 2 for a side edge and 1 for the top or bottom, judged before the step. A shape 8 wide
    // at x 70 ends in column 77, which is xmax - 1, so it gets 2.
    int colli = 0;
    if (b.x <= xmin + 1 || b.x + s.width - 1 >= xmax - 1) colli |= 2;
    if (b.y <= ymin + 1 || b.y + s.height - 1 >= ymax - 1) colli |= 1;
    if (b.x < xmin + 1) {
        show_message("bubble xmin: x = %d, xmin = %d", b.x, xmin);
        b.x = static_cast<int8_t>(xmin + 1);
    }
    if (b.y < ymin + 1) {
        show_message("bubble ymin: y = %d, ymin = %d", b.y, ymin);
        b.y = static_cast<int8_t>(ymin + 1);
    }
    if (b.x + s.width - 1 > xmax - 1) {
        show_message("bubble xmax: x = %d, xmax = %d", b.x + s.width - 1, xmax);
        b.x = static_cast<int8_t>(xmax - s.width);
    }
    if (b.y + s.height - 1 > ymax - 1) {
        show_message("bubble ymax: y = %d, ymax = %d", b.y + s.height - 1, ymax);
        b.y = static_cast<int8_t>(ymax - s.height);
    }
    // At an edge the step turns back at once: 8 wide at x 70 with dx 1 gives 70 + 8 == 78, so dx
    // becomes -1 and the bubble goes to 69. The contents below use this final step, which keeps
    // them inside the bubble.
    if ((dx < 0 && b.x == xmin + 1) || (dx > 0 && b.x + s.width == xmax)) dx = -dx;
    if ((dy < 0 && b.y == ymin + 1) || (dy > 0 && b.y + s.height == ymax)) dy = -dy;
    b.x = static_cast<int8_t>(b.x + dx);
    b.y = static_cast<int8_t>(b.y + dy);
    for (int j = 0; j < s.height; ++j)
        for (int i = 0; i < s.width; ++i) {
            if (!in_shape(b, i, j)) continue;
            int x = b.x + i, y = b.y + j;
            if (!on_playable_map(x, y)) continue;
            map_cell &c = level_cell(x, y);
            c.terrain = terrain_air;
            c.flags |= cell_lit;
            mark_sight_clear(x, y);
        }
    for (carried_thing &t : b.contents) {
        int x = t.x + dx, y = t.y + dy;
        switch (t.kind) {
        case carried_pile:
            while (object *o = t.pile) {
                // The next object is read first, because nexthere is cleared before the object is
                // handed on.
                t.pile = o->nexthere;
                o->nexthere = nullptr;
                place_object(o, x, y);
            }
            break;
        case carried_monster: put_monster_at(t.creature, x, y); break;
        case carried_hero: {
            int ox = hero.x, oy = hero.y;
            hero.x = static_cast<int8_t>(x);
            hero.y = static_cast<int8_t>(y);
            update_square(ox, oy);
            // The hero keeps the square; a monster already there, perhaps set down by an
            // overlapping bubble, has to make way.
            if (monster *m = monster_at(x, y); m && !m->buried) move_monster_near_hero(m);
            break;
        }
        case carried_trap:
            t.trap->x = static_cast<int8_t>(x);
            t.trap->y = static_cast<int8_t>(y);
            break;
        default: impossible("mv_bubble: unknown bubble contents"); break;
        }
    }
    b.contents.clear();
    if (colli == 1) {
        b.dy = static_cast<int8_t>(-b.dy);
    } else if (colli == 2) {
        b.dx = static_cast<int8_t>(-b.dx);
    } else if (colli == 3) {
        b.dx = static_cast<int8_t>(-b.dx);
        b.dy = static_cast<int8_t>(-b.dy);
    } else if (!initial) {
        // Away from the edges a drifting bubble picks a new heading one time in 20, a resting one
        // one time in 5. 1 - rand_below(3) gives 1, 0 or -1.
        bool resting = !b.dx && !b.dy;
        if (rand_below(resting ? 5 : 20) == 0) {
            b.dx = static_cast<int8_t>(1 - rand_below(3));
            b.dy = static_cast<int8_t>(1 - rand_below(3));
        }
    }
}

void mk_bubble(int x, int y, int n) {
    if (x >= xmax - 1 || y >= ymax - 1) return;
    if (n >= bubble_shape_count) {
        impossible("n too large (mk_bubble)");
        n = bubble_shape_count - 1;
    }
    const bubble_shape &s = bubble_shapes[n];
    bubble b;
    b.shape = n;
    // Shape 6 is 8 wide: at x 74 it would end in column 81, so it is put at 78 - 8 = 70 and ends
    // in 77.
    b.x = static_cast<int8_t>(x + s.width - 1 > xmax - 1 ? xmax - s.width : x);
    b.y = static_cast<int8_t>(y + s.height - 1 > ymax - 1 ? ymax - s.height : y);
    b.dx = static_cast<int8_t>(1 - rand_below(3));
    b.dy = static_cast<int8_t>(1 - rand_below(3));
    bubbles.push_back(b);
    mv_bubble(bubbles.back(), 0, 0, true);
}

// Every square of the bubble goes back to water; what was on it rides along.
void take_contents(bubble &b) {
    // Objects and monsters leave the map here, so of two overlapping bubbles the first one visited
    // gets them. The hero and traps keep their coordinates until mv_bubble, so both bubbles can
    // list them, and the one moved last decides where they end up.
    const bubble_shape &s = shape_of(b);
    for (int j = 0; j < s.height; ++j)
        for (int i = 0; i < s.width; ++i) {
            if (!in_shape(b, i, j)) continue;
            int x = b.x + i, y = b.y + j;
            if (!on_playable_map(x, y)) {
                impossible("movebubbles: bad pos (%d,%d)", x, y);
                continue;
            }
            if (object *pile = current_level.objects[x][y]) {
                carried_thing t{static_cast<int8_t>(x), static_cast<int8_t>(y), carried_pile, nullptr, nullptr, nullptr};
                object *last = nullptr;
                // Hanging each object behind the last keeps the pile's order. The loop relies on
                // obj_extract_self to unlink the object from the square.
                while (object *o = current_level.objects[x][y]) {
                    obj_extract_self(o);
                    o->nexthere = nullptr;
                    if (last) last->nexthere = o;
                    else t.pile = o;
                    last = o;
                }
                (void)pile;
                b.contents.push_back(t);
            }
            if (monster *m = monster_at(x, y); m && !m->buried) {
                // The tail lies on squares of its own, so it is taken off the map before the head
                // is lifted.
                if (m->worm_number) remove_worm_tail_from_map(m);
                current_level.monsters[x][y] = nullptr;
                update_square(x, y);
                m->x = m->y = 0;
                b.contents.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y), carried_monster, nullptr, m, nullptr});
            }
            if (hero.x == x && hero.y == y && !hero_engulfed())
                b.contents.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y), carried_hero, nullptr, nullptr, nullptr});
            if (level_trap *t = trap_at_spot(x, y))
                b.contents.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y), carried_trap, nullptr, nullptr, t});
            // The plane's water square: both glyphs water, nothing else kept.
            map_cell &c = level_cell(x, y);
            c.remembered = c.background = glyph_cmap_base + symbol_water;
            c.terrain = terrain_water;
            c.seen_from = 0;
            c.flags = 0;
            c.room = 0;
            mark_sight_blocked(x, y);
        }
}

template <class F>
void each_bubble_in_order(F f) {
    if (walk_up) {
        for (bubble &b : bubbles) f(b);
    } else {
        for (auto b = bubbles.rbegin(); b != bubbles.rend(); ++b) f(*b);
    }
}

}  // namespace

// Sets the glyphs and adds bubbles to the list; it neither empties the list first nor changes the
// terrain outside the bubbles.
void setup_water_level() {
    xmin = 3;
    ymin = 1;
    xmax = 78;
    ymax = 20;
    for (int x = xmin; x <= xmax; ++x)
        for (int y = ymin; y <= ymax; ++y)
            level_cell(x, y).remembered = level_cell(x, y).background = glyph_cmap_base + symbol_water;
    // The spacing is 10 to 19 columns and 4 to 7 rows. The closest gives 8 columns of 5 bubbles,
    // 40 in all, and the widest 4 of 3, which is 12, both well below max_bubbles.
    int xs = rand_below(10) + 10, ys = rand_below(4) + 4;
    for (int x = 4; x <= 77; x += xs)
        for (int y = 2; y <= 19; y += ys) mk_bubble(x, y, rand_below(7));
}

void free_bubbles() {
    bubbles.clear();
    plane_portal = nullptr;
}

void movebubbles() {
    if (!on_water_level() || bubbles.empty()) return;
    if (!plane_portal) set_wportal();
    recompute_vision(2);
    bool punished = worn_ball && worn_chain;
    // Lifted before the piles are gathered and laid again once the hero has been moved, so that no
    // bubble carries them off as part of a pile.
    if (punished) lift_ball_and_chain();
    each_bubble_in_order([](bubble &b) {
        if (!b.contents.empty()) panic("movebubbles: cons != null");
        take_contents(b);
    });
    // Flipped between the passes, so bubbles are moved in the opposite order to their emptying.
    // With three bubbles and walk_up false they are emptied 2, 1, 0 and moved 0, 1, 2; the next
    // turn empties 0, 1, 2 and moves 2, 1, 0.
    walk_up = !walk_up;
    each_bubble_in_order([](bubble &b) {
        int step[2] = {b.dx, b.dy};
        for (int &d : step) {
            // Without a heading on this axis the step is 1, 0 or -1. With one, a roll of 0 adds 1:
            // heading 1 gives 2, which mv_bubble cuts back to 1, and heading -1 gives 0, a pause
            // on this axis.
            int r = rand_below(3);
            if (d == 0) d = 1 - r;
            else if (r == 0) d = d + 1;
        }
        mv_bubble(b, step[0], step[1], false);
    });
    if (punished) lay_ball_and_chain();
    vision_recalc_pending = 1;
}

void water_turbulence() {
    bool swims = has_property(prop_swimming) || (kind_of(hero.polyform_kind)->flags1 & mf1::swims) ||
                 (hero.steed && (hero.steed->kind->flags1 & mf1::swims));
    // A hero who swims, by property, form or steed, is left alone three times out of four.
    if (swims && rand_below(4)) return;
    bool changed = false;
    // A straight step is disturbed one time in 3. A diagonal one has 1 in 6 here and then 1 in 5
    // of the remaining 5 in 6 below, which is 1 in 6 for each axis and again 1 in 3 together.
    if (hero.dx && rand_below(hero.dy ? 6 : 3) == 0) {
        int d;
        // Rolls until d is 0 or leads to a water square. A 0 is accepted at once, so the loop can
        // end even with no water beside the hero, who then loses the step.
        do {
            d = rand_below(3) - 1;
        } while (d && !(on_playable_map(hero.x, hero.y + d) && level_cell(hero.x, hero.y + d).terrain == terrain_water));
        hero.dx = 0;
        hero.dy = static_cast<int8_t>(d);
        changed = true;
    } else if (hero.dy && rand_below(hero.dx ? 5 : 3) == 0) {
        int d;
        do {
            d = rand_below(3) - 1;
        } while (d && !(on_playable_map(hero.x + d, hero.y) && level_cell(hero.x + d, hero.y).terrain == terrain_water));
        hero.dy = 0;
        hero.dx = static_cast<int8_t>(d);
        changed = true;
    }
    if (changed) show_message("Water turbulence affects your movements.");
}

const char *water_body_word(int x, int y) {
    if (!on_playable_map(x, y)) return "drink";
    const map_cell &c = level_cell(x, y);
    int t = c.terrain;
    bool raised = t == terrain_drawbridge_up;
    int under = c.flags & drawbridge_under_mask;
    if (t == terrain_lava || (raised && under == drawbridge_under_lava)) return "lava";
    if (t == terrain_ice || (raised && under == drawbridge_under_ice)) return "ice";
    // A landmark whose level is 0 is not compared with the hero's level at all.
    bool medusa = dungeon_landmarks.medusa.level && hero.level == dungeon_landmarks.medusa;
    bool juiblex = dungeon_landmarks.juiblex.level && hero.level == dungeon_landmarks.juiblex;
    // On an ordinary level, terrain that is neither pool nor water is called a moat. On the
    // Medusa, Juiblex and water levels it goes on to the lines below, unless it is a raised
    // drawbridge over a moat.
    if ((t != terrain_pool && t != terrain_water && !medusa && !on_water_level() && !juiblex) ||
        (raised && under == drawbridge_under_moat))
        return "moat";
    if (t != terrain_pool && t != terrain_water && juiblex) return "swamp";
    if (t == terrain_pool) return "pool of water";
    return "water";
}

// The bubbles as a section of the level file: a present byte, then the
// count, the bounds and each bubble's 20 bytes (x, y, dx, dy, the shape's
// index in its 4 bytes and three zero words).
// The mark: 0 no plane, 1 the plane, 2 the plane whose last drift took the
// bubbles in the upward order (each drift takes the other order).
namespace {

struct stored_plane {
    int32_t count;
    int32_t bounds[4];  // xmin, ymin, xmax, ymax
};
// The same walk writes, reads and measures the record, so its order of calls is the file format.
template <class IO, class R>
constexpr void walk_plane_fields(IO &io, R &r) {
    io.i32(r.count);
    for (auto &v : r.bounds) io.i32(v);
}
static_assert(walked_size<stored_plane>([](auto &io, auto &r) { walk_plane_fields(io, r); }) == 20);

struct stored_bubble {
    int8_t x, y, dx, dy;
    uint32_t shape;
};
template <class IO, class R>
constexpr void walk_bubble_fields(IO &io, R &r) {
    io.i8(r.x);
    io.i8(r.y);
    io.i8(r.dx);
    io.i8(r.dy);
    io.u32(r.shape);
    io.pad(12);
}
static_assert(walked_size<stored_bubble>([](auto &io, auto &r) { walk_bubble_fields(io, r); }) == 20);

}  // namespace

// Contents are not written, as they are empty between turns. The list order is kept because
// walk_up refers to it. With 30 bubbles the section takes 1 + 20 + 30 * 20 = 621 bytes.
void save_bubbles(byte_writer &out) {
    field_writer io{out};
    io.u8(!water_plane_active ? 0 : walk_up ? 2 : 1);
    if (!water_plane_active) return;
    const stored_plane plane{static_cast<int32_t>(bubbles.size()), {xmin, ymin, xmax, ymax}};
    walk_plane_fields(io, plane);
    for (const bubble &b : bubbles) {
        const stored_bubble sb{b.x, b.y, b.dx, b.dy, static_cast<uint32_t>(b.shape)};
        walk_bubble_fields(io, sb);
    }
}

// The caller's reader moves on only on success. Once the mark has been accepted the old bubbles
// are gone, so a later failure leaves an empty, inactive plane.
bool restore_bubbles(byte_reader &in, std::string *error) {
    auto fail = [error](const char *what) { return set_codec_error(error, "the water plane's bubbles: %s", what); };
    field_reader io{in};
    uint8_t present = 0;
    io.u8(present);
    if (!io.ok) return fail("the file ends early");
    if (present > 2) return fail("an unknown mark");
    free_bubbles();
    water_plane_active = false;
    if (!present) {
        in = io.r;
        return true;
    }
    stored_plane plane{};
    walk_plane_fields(io, plane);
    if (!io.ok) return fail("the file ends early");
    const int32_t count = plane.count, *bounds = plane.bounds;
    if (count < 0 || count > max_bubbles) return fail("a count out of range");
    // The least size leaves 9 columns and 5 rows inside the bounds, enough for the largest shape,
    // 8 by 4.
    if (bounds[0] < 1 || bounds[2] >= map_columns || bounds[1] < 0 || bounds[3] >= map_rows || bounds[0] + 10 > bounds[2] ||
        bounds[1] + 6 > bounds[3])
        return fail("bounds off the map");
    std::vector<bubble> read;
    for (int32_t i = 0; i < count; ++i) {
        stored_bubble sb{};
        walk_bubble_fields(io, sb);
        if (!io.ok) return fail("the file ends early");
        if (sb.shape >= static_cast<uint32_t>(bubble_shape_count)) return fail("an unknown shape");
        bubble b;
        b.x = sb.x;
        b.y = sb.y;
        b.dx = sb.dx;
        b.dy = sb.dy;
        b.shape = static_cast<int>(sb.shape);
        const bubble_shape &s = bubble_shapes[sb.shape];
        // A bubble on the bounds themselves is accepted; drawing it then pulls it one square
        // inward with a message.
        if (b.x < bounds[0] || b.y < bounds[1] || b.x + s.width - 1 > bounds[2] || b.y + s.height - 1 > bounds[3] ||
            b.dx < -1 || b.dx > 1 || b.dy < -1 || b.dy > 1)
            return fail("a bubble off the plane");
        read.push_back(b);
    }
    in = io.r;
    xmin = bounds[0];
    ymin = bounds[1];
    xmax = bounds[2];
    ymax = bounds[3];
    bubbles = std::move(read);
    walk_up = present == 2;
    // The level's traps and cells must be in place by now: this searches the traps, and the loop
    // below paints air into the cells.
    set_wportal();
    // Drawn where they were; a bubble against an edge keeps the heading it
    // was saved with (the drawing alone would turn it around).
    for (bubble &b : bubbles) {
        int8_t dx = b.dx, dy = b.dy;
        mv_bubble(b, 0, 0, true);
        b.dx = dx;
        b.dy = dy;
    }
    water_plane_active = true;
    return true;
}

// Unlike free_bubbles, this also switches the plane off and resets the walking order.
void clear_bubbles() {
    free_bubbles();
    water_plane_active = false;
    walk_up = false;
}

int bubble_count() { return static_cast<int>(bubbles.size()); }

// The index must be from 0 to bubble_count() - 1 and the five pointers must be valid; nothing is
// checked here.
void bubble_at(int index, int *x, int *y, int *dx, int *dy, int *shape) {
    const bubble &b = bubbles[static_cast<size_t>(index)];
    *x = b.x;
    *y = b.y;
    *dx = b.dx;
    *dy = b.dy;
    *shape = b.shape;
}
