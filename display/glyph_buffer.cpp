// The screen glyph buffer and its flush, the temporary overlays, the full
// redraw and the engulfed, under-water and buried views.

#include "display/glyph_buffer.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/status.h"
#include "core/window_port.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"

// Holds the glyph chosen for each map square and sends only the changed squares to the window
// port. show_glyph writes a cell, widens the changed range of its row and sets the row's bit;
// flush_glyph_buffer walks the bits, then the ranges, then the changed flags, and resets them all.
// tmp_at puts beams and flying things on top through show_glyph and hands the squares back to
// update_square when they end. redraw_map chooses between the three restricted views and a rebuild
// from the remembered glyphs.
glyph_buffer_cell glyph_buffer[map_rows][map_columns];
glyph_row_range glyph_row_ranges[map_rows];
bool delay_flushing = false;
bool flushing_now = false;

namespace {

// Unchanged as well as dark, so clearing the buffer queues nothing for the next flush.
const glyph_buffer_cell blank_cell = {0, glyph_cmap_base + symbol_stone};

// Needed before the first show_glyph: zeroed ranges would read as 0..0, not as clean, and glyph 0
// lies in the monster range. The constructor may use empty_ranges and rows_with_changes, defined
// further down, because both are constant-initialised before any constructor runs.
struct buffer_initialiser {
    buffer_initialiser() { clear_glyph_buffer(); }
} initialise_buffer;

// Every row without a change, copied over the ranges at once.
constexpr std::array<glyph_row_range, map_rows> make_empty_ranges() {
    std::array<glyph_row_range, map_rows> ranges{};
    // First lies above last, so the first column shown sets both ends: x = 12 turns the row into
    // 12..12, and a later x = 9 into 9..12.
    for (glyph_row_range &r : ranges) r = {map_columns - 1, 0};
    return ranges;
}
constexpr std::array<glyph_row_range, map_rows> empty_ranges = make_empty_ranges();
static_assert(sizeof empty_ranges == sizeof glyph_row_ranges);

// The rows whose range holds a square (bit y for row y), so that a flush
// looks at those rows alone.
static_assert(map_rows <= 32);
// Must agree with glyph_row_ranges: a row whose bit is missing is not flushed, whatever its range
// says.
uint32_t rows_with_changes = 0;

void reset_row_ranges() {
    std::memcpy(glyph_row_ranges, empty_ranges.data(), sizeof glyph_row_ranges);
    rows_with_changes = 0;
}

// Port calls that a port may leave out.
void port_draw_glyph(int x, int y, int glyph) {
    if (active_port.draw_glyph) active_port.draw_glyph(map_window_id, x, y, glyph);
}
void port_place_cursor(int x, int y) {
    if (active_port.place_cursor) active_port.place_cursor(map_window_id, x, y);
}
void port_show_window(int id) {
    if (active_port.show_window) active_port.show_window(id, false);
}

// Every on-map square of the 3x3 block around (x, y) shows dark part of a room.
void blank_block(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (on_playable_map(x + dx, y + dy)) show_glyph(x + dx, y + dy, cmap_to_glyph(symbol_stone));
}

}  // namespace

void show_glyph(int x, int y, int glyph) {
    if (!on_playable_map(x, y)) {
        if (x == 0) return;
        int offset;
        // Called before impossible() rather than inside its argument list, because offset must be
        // filled in before it is passed and arguments have no fixed order of evaluation.
        const char *label = glyph_range_label(glyph, &offset);
        impossible("show_glyph:  bad pos %d %d with glyph %d [%s %d].", x, y, glyph, label, offset);
        return;
    }
    if (glyph < 0 || glyph >= glyph_limit) {
        impossible("show_glyph:  bad glyph %d [max %d] at (%d,%d).", glyph, glyph_limit, x, y);
        return;
    }
    glyph_buffer[y][x].glyph = glyph;
    // Set even when the glyph is the same as before, so showing a square again always sends it
    // again.
    glyph_buffer[y][x].changed = 1;
    glyph_row_range &r = glyph_row_ranges[y];
    // Two separate tests, not an else: on a clean row a single column usually has to move both
    // ends.
    if (x < r.first) r.first = static_cast<uint8_t>(x);
    if (x > r.last) r.last = static_cast<uint8_t>(x);
    rows_with_changes |= uint32_t{1} << y;
}

// Does not touch the port. The window must be blanked as well, as clear_map_window does, or it
// keeps squares that the buffer holds as dark and unchanged.
void clear_glyph_buffer() {
    for (auto &row : glyph_buffer)
        for (glyph_buffer_cell &c : row) c = blank_cell;
    reset_row_ranges();
}

void clear_map_window() {
    port_show_window(message_window_id);
    gflags.status_redraw_full = true;
    if (active_port.blank_window) active_port.blank_window(map_window_id);
    clear_glyph_buffer();
}

int screen_glyph_at(int x, int y) {
    // Column 0 passes this test although show_glyph never writes it, so it reads as dark stone;
    // positions outside the array read as room floor.
    if (x < 0 || y < 0 || x >= map_columns || y >= map_rows) return cmap_to_glyph(symbol_room);
    return glyph_buffer[y][x].glyph;
}

void flush_glyph_buffer(int cursor) {
    // The first -1 starts the delay and returns below; the second ends it and flushes everything
    // gathered meanwhile. As -1 is nonzero, that flush also places the cursor on the hero.
    if (cursor == -1) delay_flushing = !delay_flushing;
    if (delay_flushing || flushing_now) return;
    flushing_now = true;
    // Each turn takes the lowest set bit and then removes it: rows 0b1010 gives y = 1, then y = 3.
    for (uint32_t rows = rows_with_changes; rows; rows &= rows - 1) {
        int y = __builtin_ctz(rows);
        const glyph_row_range r = glyph_row_ranges[y];
        for (int x = r.first; x <= r.last; ++x) {
            glyph_buffer_cell &c = glyph_buffer[y][x];
            if (!c.changed) continue;
            port_draw_glyph(x, y, c.glyph);
            c.changed = 0;
        }
    }
    if (cursor) {
        port_place_cursor(hero.x, hero.y);
        port_place_cursor(-1, -1);  // the front end recentres its view on the hero
    }
    port_show_window(map_window_id);
    reset_row_ranges();
    flushing_now = false;
    // Runs after flushing_now is cleared, so a flush reached from the status update is not turned
    // away.
    if (gflags.status_redraw || gflags.status_redraw_full) update_status_lines();
}

void redraw_map() {
    if (hero.x == 0) return;
    if (hero_engulfed()) {
        show_engulfed_view(1);
        return;
    }
    if (hero_under_water() && !on_water_level()) {
        show_underwater_view(1);
        return;
    }
    if (hero_buried()) {
        show_buried_view(1);
        return;
    }
    recompute_vision(2);
    clear_map_window();
    const int dark = cmap_to_glyph(symbol_stone);
    // The buffer was just blanked to dark stone, so squares remembered as dark are already right
    // and need no port call.
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y)
            if (level_cell(x, y).remembered != dark) show_glyph(x, y, level_cell(x, y).remembered);
    recompute_vision(0);
    // Has to follow the loop above, which would otherwise write remembered glyphs over the
    // monsters.
    redisplay_monsters();
    gflags.status_redraw_full = true;
}

int redraw_command() {
    redraw_map();
    return 0;
}

// ---------------------------------------------------------------------------
// Temporary overlays.

namespace {

constexpr int overlay_positions = 80;
// One overlay, linked to the one it interrupted. A beam records each square it shows; the other
// styles use positions[0] alone, with count 0 or 1.
struct temp_glyph_record {
    map_pos positions[overlay_positions];
    int32_t count;
    int32_t style;
    int32_t glyph;
    temp_glyph_record *previous;
};
// Serves the first overlay without an allocation; only nested ones come from checked_alloc, so
// pop_overlay must not free this one.
temp_glyph_record outermost_overlay;
temp_glyph_record *active_overlay = nullptr;

void pop_overlay() {
    temp_glyph_record *done = active_overlay;
    active_overlay = done->previous;
    if (done != &outermost_overlay) std::free(done);
}

}  // namespace

void tmp_at(int a, int b) {
    if (a == tmp_beam || a == tmp_flash || a == tmp_always) {
        temp_glyph_record *r = active_overlay
                                   ? static_cast<temp_glyph_record *>(checked_alloc(sizeof(temp_glyph_record)))
                                   : &outermost_overlay;
        r->previous = active_overlay;
        // The static record is reused, so it may still hold the count of an earlier overlay.
        r->count = 0;
        r->style = a;
        r->glyph = b;
        active_overlay = r;
        // Brings the screen up to date before the first overlay square appears.
        flush_glyph_buffer(0);
        return;
    }
    if (a == tmp_free_all) {
        while (active_overlay) pop_overlay();
        return;
    }
    temp_glyph_record *r = active_overlay;
    if (!r) {
        impossible("tmp_at: tglyph not initialized");
        return;
    }
    if (a == tmp_end) {
        // The squares still covered: all of a beam's, or the single last one of a flash, which is
        // none if it ended out of sight.
        int shown = r->style == tmp_beam ? r->count : (r->count ? 1 : 0);
        for (int i = 0; i < shown; ++i) update_square(r->positions[i].x, r->positions[i].y);
        pop_overlay();
        return;
    }
    if (a == tmp_change_glyph) {
        // Affects later positions only; squares already shown keep the old glyph.
        r->glyph = b;
        return;
    }
    // A position. Positions off the map are reported by show_glyph and never recorded.
    int x = a, y = b;
    if (!on_playable_map(x, y)) {
        show_glyph(x, y, r->glyph);
        return;
    }
    if (r->style == tmp_beam) {
        if (!is_in_sight(x, y)) return;
        // A beam keeps at most 80 squares; the callers' beams stay shorter.
        if (r->count >= overlay_positions) return;
        r->positions[r->count++] = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
    } else {
        // The old square is restored before the sight test, so a flash that moves from (5,5) to an
        // unseen (6,5) vanishes. Count 0 then keeps tmp_end from restoring (5,5) a second time.
        if (r->count) {
            update_square(r->positions[0].x, r->positions[0].y);
            r->count = 0;
        }
        if (!is_in_sight(x, y) && r->style != tmp_always) return;
        r->positions[0] = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
        r->count = 1;
    }
    show_glyph(x, y, r->glyph);
    flush_glyph_buffer(0);
}

// ---------------------------------------------------------------------------
// Special views.

namespace {

map_pos last_engulfed_position = {0, 0};
map_pos last_underwater_position = {0, 0};
// Set by mode 2. The next call that gets past the early return clears the map and draws, whatever
// its mode, even another 2.
bool underwater_deferred_clear = false;
bool buried_deferred_clear = false;

}  // namespace

void show_engulfed_view(int first) {
    if (first) clear_map_window();
    else blank_block(last_engulfed_position.x, last_engulfed_position.y);
    int kind = 0;
    if (hero.holder && hero.holder->kind) kind = static_cast<int>(hero.holder->kind - monster_kinds);
    int hx = hero.x, hy = hero.y;
    // Near the map's edge part of the ring falls outside; those pieces are skipped here so that
    // show_glyph does not report them.
    auto border = [kind](int x, int y, int position) {
        if (on_playable_map(x, y)) show_glyph(x, y, swallow_to_glyph(kind, position));
    };
    border(hx - 1, hy - 1, symbol_swallow_base + 0);
    border(hx, hy - 1, symbol_swallow_base + 1);
    border(hx + 1, hy - 1, symbol_swallow_base + 2);
    border(hx - 1, hy, symbol_swallow_base + 3);
    if (on_playable_map(hx, hy)) show_glyph(hx, hy, hero_or_steed_glyph());
    border(hx + 1, hy, symbol_swallow_base + 4);
    border(hx - 1, hy + 1, symbol_swallow_base + 5);
    border(hx, hy + 1, symbol_swallow_base + 6);
    border(hx + 1, hy + 1, symbol_swallow_base + 7);
    last_engulfed_position = {hero.x, hero.y};
}

void show_underwater_view(int mode) {
    if (on_water_level() || hero_engulfed()) return;
    if (mode == 1 || underwater_deferred_clear) {
        clear_map_window();
        underwater_deferred_clear = false;
    } else if (mode == 2) {
        underwater_deferred_clear = true;
        return;
    } else {
        blank_block(last_underwater_position.x, last_underwater_position.y);
    }
    bool blind = hero_blind();
    for (int x = hero.x - 1; x <= hero.x + 1; ++x)
        for (int y = hero.y - 1; y <= hero.y + 1; ++y) {
            // Squares that are not water are left dark, so the hero sees only the adjoining water.
            if (!on_playable_map(x, y) || !is_water_square(x, y)) continue;
            if (blind && !(x == hero.x && y == hero.y)) show_glyph(x, y, cmap_to_glyph(symbol_stone));
            else update_square(x, y);
        }
    last_underwater_position = {hero.x, hero.y};
}

// A call that clears draws nothing itself; the hero's square appears with the next mode 0 call.
void show_buried_view(int mode) {
    if (hero_engulfed()) return;
    if (mode == 1 || buried_deferred_clear) {
        clear_map_window();
        buried_deferred_clear = false;
    } else if (mode == 2) {
        buried_deferred_clear = true;
    } else {
        update_square(hero.x, hero.y);
    }
}
