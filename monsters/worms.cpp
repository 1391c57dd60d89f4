// Long worms: keeping, moving, growing and shrinking the tail segments,
// laying a tail out, cutting a worm in two, the tail's attacks, and the
// level file's part for the segments.

#include "monsters/worms.h"

#include <cstdlib>

#include "combat/combat.h"
#include "core/bytes.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_turn.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

// Keeps the body of each long worm as a singly linked list, indexed by the monster's worm number,
// with 0 meaning no worm. A list runs from the oldest segment in worm_tails to the one on the
// monster's own square in worm_heads, so growth appends at the head and shrinking frees at the
// tail. Every move adds a head segment, and worm_grow_time decides whether the oldest is dropped
// in exchange. Segments on the map also hold the monster's pointer in monster_grid, so list and
// grid must change together. A segment whose x is 0 is not on the map.
worm_segment *worm_tails[worm_number_limit] = {};
worm_segment *worm_heads[worm_number_limit] = {};
int32_t worm_grow_time[worm_number_limit] = {};

namespace {

constexpr int worm_hit_point_cap = 500;

worm_segment *new_segment(int x, int y) {
    worm_segment *s = static_cast<worm_segment *>(checked_alloc(sizeof(worm_segment)));
    s->next = nullptr;
    s->x = static_cast<uint8_t>(x);
    s->y = static_cast<uint8_t>(y);
    return s;
}

// Segments still waiting at 0, 0 own no square, so they are skipped and the grid is left alone for
// them.
void clear_segment_square(const worm_segment *s, bool redraw) {
    if (!s->x) return;
    remove_monster_at(s->x, s->y);
    if (redraw) update_square(s->x, s->y);
}

// Frees the segments from s up to (not including) stop.
void free_segments(worm_segment *s, const worm_segment *stop, bool redraw) {
    while (s && s != stop) {
        worm_segment *next = s->next;
        clear_segment_square(s, redraw);
        std::free(s);
        s = next;
    }
}

// Drops the oldest segment unless only the head is left.
void shorten_worm_tail(int w) {
    worm_segment *oldest = worm_tails[w];
    if (!oldest || oldest == worm_heads[w]) return;
    worm_tails[w] = oldest->next;
    clear_segment_square(oldest, true);
    std::free(oldest);
}

int segment_count(int w) {
    int n = 0;
    for (worm_segment *s = worm_tails[w]; s; s = s->next) ++n;
    return n;
}

// A random square next to x, y that stays on the map's playing area.
void random_neighbour_square(int *x, int *y) {
    int dx = *x <= 1 ? rand_below(2) : *x >= 80 ? -rand_below(2) : rand_below(3) - 1;
    int dy;
    if (dx == 0) dy = *y <= 1 ? 1 : *y > 20 ? -1 : (rand_below(2) ? 1 : -1);
    else dy = *y <= 1 ? rand_below(2) : *y > 20 ? -rand_below(2) : rand_below(3) - 1;
    *x += dx;
    *y += dy;
}

bool weapon_cuts(const object *weapon) {
    if (!weapon || weapon->object_class != weapon_class) return false;
    int skill = std::abs(object_kinds[weapon->kind].skill);
    return skill >= 1 && skill <= 10;
}

}  // namespace

// Finding a number does not reserve it: it counts as taken only once worm_tails holds a list for
// it. 0 means that all are in use.
int free_worm_number() {
    for (int w = 1; w < worm_number_limit; ++w)
        if (!worm_tails[w]) return w;
    return 0;
}

// Makes length + 1 segments: the head at the monster's square and the others at 0, 0. Each later
// move puts one more real square in the list while the placeholders, being oldest, are dropped
// first, so the body unrolls behind the head. Any list already under this number is freed first.
void init_worm(monster *m, int length) {
    int w = m->worm_number;
    if (!w || w >= worm_number_limit) return;
    free_segments(worm_tails[w], nullptr, false);
    worm_tails[w] = worm_heads[w] = nullptr;
    worm_segment *head = new_segment(m->x, m->y);
    worm_segment *first = head;
    for (int i = 0; i < length; ++i) {
        worm_segment *s = new_segment(0, 0);
        s->next = first;
        first = s;
    }
    worm_tails[w] = first;
    worm_heads[w] = head;
    worm_grow_time[w] = 0;
}

// Call this after m->x and m->y hold the new position; the head segment still has the old one.
void worm_moved(monster *m) {
    int w = m->worm_number;
    worm_segment *head = worm_heads[w];
    if (!head) return;
    if (head->x) {
        // The square just left becomes body, so it must point to the worm again.
        monster_grid[head->x][head->y] = m;
        update_square(head->x, head->y);
    }
    worm_segment *fresh = new_segment(m->x, m->y);
    head->next = fresh;
    worm_heads[w] = fresh;
    // Not yet time to grow: the new head is paid for with the oldest segment and the length stays
    // the same.
    if (worm_grow_time[w] > turn_count) {
        shorten_worm_tail(w);
        return;
    }
    // The first growth sets the next time 1 to 5 turns ahead. Later ones add 3 to 17 to the stored
    // time, not to the current turn, so a worm that has fallen behind may grow on several moves in
    // a row.
    if (worm_grow_time[w] == 0) worm_grow_time[w] = static_cast<int32_t>(turn_count + roll_die(5));
    else worm_grow_time[w] += 3 + rand_below(15);
    m->hit_points += 3;
    if (m->hit_points > worm_hit_point_cap) m->hit_points = worm_hit_point_cap;
    if (m->max_hit_points < m->hit_points) m->max_hit_points = m->hit_points;
}

// A worm that does not move loses its oldest segment and 3 hit points, but this never kills it: 10
// becomes 7, while 3 or less becomes 1.
void worm_stood_still(monster *m) {
    int w = m->worm_number;
    if (!worm_heads[w]) return;
    shorten_worm_tail(w);
    m->hit_points = m->hit_points > 3 ? m->hit_points - 3 : 1;
}

void cutworm(monster *m, int x, int y, const object *weapon, bool by_monster) {
    int w = m->worm_number;
    // A hit on the head's own square cuts nothing, which also keeps the head from being split off
    // its list below.
    if (!w || (x == m->x && y == m->y)) return;
    // A cut needs 17 or more: 4 rolls in 20 normally, but 14 in 20 with a cutting weapon, where a
    // 7 is enough.
    int chance = roll_die(20) + (weapon_cuts(weapon) ? 10 : 0);
    if (chance < 17) return;
    worm_segment *before = nullptr, *cut = worm_tails[w];
    while (cut && !(cut->x == x && cut->y == y)) {
        before = cut;
        cut = cut->next;
    }
    if (!cut) {
        impossible("cutworm: no segment at (%d,%d)", x, y);
        return;
    }
    // The oldest segment was hit, so nothing lies behind it to split off; it is dropped without a
    // message or loss of hit points.
    if (!before) {
        shorten_worm_tail(w);
        return;
    }
    (void)before;
    // Splits the list after the cut segment. The part from the oldest segment to the cut one is
    // detached, and m keeps the newer part up to its head.
    worm_segment *cut_tail = worm_tails[w];
    worm_tails[w] = cut->next;
    cut->next = nullptr;

    int fresh = free_worm_number();
    // One time in three, if a number is free, the detached part becomes a worm of its own with the
    // cut segment as its head. The square is emptied first so that the copy can be made there.
    if (!rand_below(3) && fresh) {
        remove_monster_at(x, y);
        monster *copy = clone_monster(m, x, y);
        if (copy) {
            // Both worms get the lowered level, at least 3: level 8 gives 6 and level 4 gives 3.
            // The copy rolls its hit points from it; the old worm only has its current ones capped
            // at a newly rolled maximum, and only if its level was above 3.
            int level = m->level > 3 ? m->level - 2 : m->level;
            if (level < 3) level = 3;
            bool reroll = m->level > 3;
            m->level = copy->level = static_cast<uint8_t>(level);
            copy->hit_points = copy->max_hit_points = roll_dice(level, 8);
            if (reroll) {
                m->max_hit_points = roll_dice(level, 8);
                if (m->hit_points > m->max_hit_points) m->hit_points = m->max_hit_points;
            }
            copy->worm_number = static_cast<uint8_t>(fresh);
            worm_tails[fresh] = cut_tail;
            worm_heads[fresh] = cut;
            worm_grow_time[fresh] = 0;
            // The detached squares still point to the old worm in the grid; this hands them to the
            // copy.
            place_worm_segments(copy);
            if (by_monster) show_message("%s is cut in half.", monster_the_name_cap(m));
            else msg_you("cut %s in half.", monster_the_name(m));
            return;
        }
        // No copy was made, so the square returns to m and the detached part is freed below like
        // any other cut tail.
        monster_grid[x][y] = m;
    }
    if (by_monster) show_message("Part of the tail of %s is cut off.", monster_the_name(m));
    else msg_you("cut part of the tail off of %s.", monster_the_name(m));
    free_segments(cut_tail, nullptr, true);
    // Only a worm that lost its tail without splitting is halved: 9 becomes 4, and 1 stays 1.
    if (m->hit_points > 1) m->hit_points /= 2;
}

// Lays the existing segments out again from x, y, each next to the one before. Old coordinates are
// overwritten without clearing their squares, so a tail still on the map must go through
// remove_worm_tail_from_map first. The head's own grid square is not set here.
void place_worm_tail_randomly(monster *m, int x, int y) {
    int w = m->worm_number;
    if (!w) return;
    if (!worm_tails[w] || !worm_heads[w]) {
        impossible("place_worm_tail_randomly: wormno is set without a tail!");
        return;
    }
    // Reverse the list: the old oldest segment becomes the head at x, y.
    worm_segment *old_order = worm_tails[w];
    worm_segment *head = old_order;
    worm_segment *rest = head->next;
    head->next = nullptr;
    head->x = static_cast<uint8_t>(x);
    head->y = static_cast<uint8_t>(y);
    worm_tails[w] = worm_heads[w] = head;
    int px = x, py = y;
    while (rest) {
        worm_segment *s = rest;
        rest = rest->next;
        bool found = false;
        int nx = px, ny = py;
        for (int tries = 0; tries < 50; ++tries) {
            nx = px;
            ny = py;
            random_neighbour_square(&nx, &ny);
            if (spot_is_valid_for(nx, ny, m, 0)) {
                found = true;
                break;
            }
        }
        // After 50 failed tries the worm is boxed in: this segment and all those not yet placed
        // are freed, leaving it shorter.
        if (!found) {
            std::free(s);
            while (rest) {
                worm_segment *next = rest->next;
                std::free(rest);
                rest = next;
            }
            break;
        }
        s->x = static_cast<uint8_t>(nx);
        s->y = static_cast<uint8_t>(ny);
        monster_grid[nx][ny] = m;
        // Prepending makes the segment placed last the oldest, so the list again runs from tail
        // end to head.
        s->next = worm_tails[w];
        worm_tails[w] = s;
        update_square(nx, ny);
        px = nx;
        py = ny;
    }
}

// Clears the head's square too, but keeps the segments and their coordinates.
void remove_worm_tail_from_map(monster *m) {
    int w = m->worm_number;
    for (worm_segment *s = worm_tails[w]; s; s = s->next) clear_segment_square(s, true);
}

void worm_gone(monster *m) {
    int w = m->worm_number;
    if (!w || w >= worm_number_limit) return;
    m->worm_number = 0;
    // The head's square is the worm's own; its death code clears it.
    for (worm_segment *s = worm_tails[w]; s;) {
        worm_segment *next = s->next;
        if (s != worm_heads[w]) clear_segment_square(s, true);
        std::free(s);
        s = next;
    }
    worm_tails[w] = worm_heads[w] = nullptr;
    worm_grow_time[w] = 0;
}

void show_worm_tail(monster *m) {
    int w = m->worm_number;
    for (worm_segment *s = worm_tails[w]; s && s != worm_heads[w]; s = s->next)
        if (s->x) update_square(s->x, s->y);
}

void place_worm_segments(monster *m) {
    int w = m->worm_number;
    for (worm_segment *s = worm_tails[w]; s && s != worm_heads[w]; s = s->next)
        if (s->x) monster_grid[s->x][s->y] = m;
}

// Counts the segments besides the head, including those still off the map.
int worm_tail_length(const monster *m) {
    int w = m->worm_number;
    if (!w || w >= worm_number_limit || !worm_tails[w]) return 0;
    return segment_count(w) - 1;
}

bool worm_segment_visible(const monster *m) {
    int w = m->worm_number;
    for (worm_segment *s = worm_tails[w]; s; s = s->next)
        if (s->x && is_in_sight(s->x, s->y)) return true;
    return false;
}

void worm_tail_attacks(monster *m) {
    int w = m->worm_number;
    for (worm_segment *s = worm_tails[w]; s; s = s->next) {
        // Below 3 means the same or a neighbouring square: a diagonal step gives 2, two squares
        // straight give 4.
        if (s->x && squared_distance(s->x, s->y, hero.x, hero.y) < 3) {
            // Stops before s->next is read once the worm is dead, since worm_gone frees the list.
            if (monster_attacks_hero(m) || m->hit_points <= 0) return;
        }
        if (s == worm_heads[w]) break;
    }
}

// Changes only squares that still hold old; the worm number itself is not passed on here.
void relink_worm_segments(monster *old, monster *replacement) {
    int w = old->worm_number;
    if (!w || w >= worm_number_limit) return;
    for (worm_segment *s = worm_tails[w]; s; s = s->next)
        if (s->x && monster_grid[s->x][s->y] == old) monster_grid[s->x][s->y] = replacement;
}

void free_all_worms() {
    for (int w = 1; w < worm_number_limit; ++w) {
        free_segments(worm_tails[w], nullptr, false);
        worm_tails[w] = worm_heads[w] = nullptr;
        worm_grow_time[w] = 0;
    }
}

namespace {

// A segment's square, as stored: x then y, one byte each.
struct stored_segment {
    uint8_t x, y;
};
// Saving and restoring share this one field order, so the two cannot drift apart.
template <class IO, class R>
constexpr void walk_segment_fields(IO &io, R &r) {
    io.u8(r.x);
    io.u8(r.y);
}
static_assert(walked_size<stored_segment>([](auto &io, auto &r) { walk_segment_fields(io, r); }) == 2);

}  // namespace

// Numbers from 1 on each store a count and then their segments, oldest first. The grow times
// follow for the whole array, slot 0 included, and restore_worms must read the same layout.
void save_worms(byte_writer &out) {
    field_writer io{out};
    for (int w = 1; w < worm_number_limit; ++w) {
        io.u32(static_cast<uint32_t>(worm_tails[w] ? segment_count(w) : 0));
        for (worm_segment *s = worm_tails[w]; s; s = s->next) {
            const stored_segment stored{static_cast<uint8_t>(s->x), static_cast<uint8_t>(s->y)};
            walk_segment_fields(io, stored);
        }
    }
    for (int w = 0; w < worm_number_limit; ++w) io.i32(worm_grow_time[w]);
}

// Rebuilds only the lists; the grid gets the segments back through place_worm_segments. On damaged
// input everything read so far is freed, so no half-built worm remains.
bool restore_worms(byte_reader &in, std::string *error) {
    free_all_worms();
    field_reader io{in};
    auto fail = [error](const char *what) {
        free_all_worms();
        return set_codec_error(error, "damaged worm %s", what);
    };
    for (int w = 1; w < worm_number_limit; ++w) {
        uint32_t count = 0;
        io.u32(count);
        // The count is checked before any segment is allocated, so a damaged one cannot ask for
        // more segments than the map has squares.
        if (!io.ok || count > static_cast<uint32_t>(map_columns * map_rows)) return fail("segments");
        for (uint32_t i = 0; i < count; ++i) {
            stored_segment stored{};
            walk_segment_fields(io, stored);
            if (!io.ok || stored.x >= map_columns || stored.y >= map_rows) return fail("segments");
            worm_segment *s = new_segment(stored.x, stored.y);
            if (worm_heads[w]) worm_heads[w]->next = s;
            else worm_tails[w] = s;
            worm_heads[w] = s;
        }
    }
    for (int w = 0; w < worm_number_limit; ++w) io.i32(worm_grow_time[w]);
    if (!io.ok) return fail("grow times");
    in = io.r;
    return true;
}
