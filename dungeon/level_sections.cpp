// The level record's own sections of a level file: the map as runs of equal
// cells, the level's saved time, the five stairways, the two arrival areas,
// the level flags and the door table; and the clearing of each.

#include <cstring>

#include "core/bones_load.h"
#include "core/record_codec.h"
#include "core/turn_cycle.h"
#include "display/glyphs.h"
#include "dungeon/level.h"

namespace {


// Saving and restoring share this walk: the io type decides whether a field is written or read.
// The order here is therefore the file format, and changing it makes existing level files
// unreadable.
template <class IO, class C>
void walk_map_cell(IO &io, C &c) {
    io.i32(c.remembered);
    io.i32(c.background);
    io.i8(c.terrain);
    io.u8(c.seen_from);
    io.u8(c.flags);
    io.u8(c.room);
}

// Has to compare every field walk_map_cell writes; one left out would let cells that differ in it
// merge into a run, and the difference would be lost on restoring.
bool same_cell(const map_cell &a, const map_cell &b) {
    return a.remembered == b.remembered && a.background == b.background && a.terrain == b.terrain &&
           a.seen_from == b.seen_from && a.flags == b.flags && a.room == b.room;
}

// A run length is stored in one byte, and restore_level_map refuses anything above this limit.
constexpr int longest_run = 254;
constexpr int cell_count = map_columns * map_rows;

// The room pointer is not written, since an address means nothing in a file; restore_stairways
// finds the room again from the map.
template <class IO, class S>
void walk_stairway(IO &io, S &s) {
    io.i8(s.x);
    io.i8(s.y);
    io.i8(s.destination.dungeon);
    io.i8(s.destination.level);
    io.flag(s.up);
}

template <class IO, class A>
void walk_arrival_area(IO &io, A &a) {
    io.i8(a.lx);
    io.i8(a.ly);
    io.i8(a.hx);
    io.i8(a.hy);
    io.i8(a.exclude_lx);
    io.i8(a.exclude_ly);
    io.i8(a.exclude_hx);
    io.i8(a.exclude_hy);
}

template <class IO, class F>
void walk_level_flags(IO &io, F &f) {
    io.u8(f.fountain_count);
    io.u8(f.sink_count);
    io.u8(f.special_rooms);
    io.u8(f.features);
    io.u8(f.layout);
    io.bytes(f.unused, sizeof f.unused);
}

// The order of the stairways in the file. The array of five in restore_stairways is matched to it
// by index, so a new entry needs a change there too.
stairway *const stairway_order[] = {&up_stairs, &down_stairs, &up_ladder, &down_ladder, &branch_stairs};

}  // namespace

// ---- The map ----

void save_level_map(byte_writer &out) {
    field_writer io{out};
    const map_cell *run_cell = nullptr;
    int run = 0;
    // Writes the run collected so far. At the first cell there is none yet, so it does nothing.
    auto end_run = [&] {
        if (!run) return;
        io.u8(static_cast<uint8_t>(run));
        walk_map_cell(io, *run_cell);
    };
    // Goes row by row with x running fastest, the order in which restore_level_map turns its count
    // back into squares.
    for (int y = 0; y < map_rows; ++y)
        for (int x = 0; x < map_columns; ++x) {
            const map_cell &c = current_level.map[x][y];
            // run is tested first because run_cell is null until the first run begins. A stretch
            // of 300 equal cells is written as 254 and then 46.
            if (run && run < longest_run && same_cell(c, *run_cell)) {
                ++run;
                continue;
            }
            end_run();
            run_cell = &c;
            run = 1;
        }
    end_run();
}

// Reads into a separate array and copies it only when every run has passed its checks, so a
// failure leaves the level's map and the caller's reader as they were.
bool restore_level_map(byte_reader &in, std::string *error) {
    // Old contents do not matter: the runs must add up to exactly cell_count, so each cell is
    // written again before the copy.
    static map_cell cells[map_columns][map_rows];
    field_reader io{in};
    int filled = 0;
    while (filled < cell_count) {
        uint8_t run = 0;
        map_cell c{};
        io.u8(run);
        walk_map_cell(io, c);
        // Must precede the other checks, since a cut-short read leaves values that say nothing
        // about the file.
        if (!io.ok) return set_codec_error(error, "level map: cut short after %d squares", filled);
        if (run < 1 || run > longest_run) return set_codec_error(error, "level map: a run of %d squares", run);
        // Checked before the cells are filled, because a run past the end would write outside the
        // array.
        if (run > cell_count - filled) return set_codec_error(error, "level map: runs pass the last square");
        if (c.terrain < 0 || c.terrain >= terrain_type_count)
            return set_codec_error(error, "level map: terrain %d is unknown", c.terrain);
        if (c.remembered < 0 || c.remembered >= glyph_limit || c.background < 0 || c.background >= glyph_limit)
            return set_codec_error(error, "level map: a glyph outside 0..%d", glyph_limit - 1);
        // Columns come from the remainder and rows from the quotient: with 80 columns, cell 165 is
        // x 5, y 2.
        for (int i = 0; i < run; ++i, ++filled) cells[filled % map_columns][filled / map_columns] = c;
    }
    in = io.r;
    std::memcpy(current_level.map, cells, sizeof cells);
    return true;
}

void clear_level_map() {
    map_cell blank = {};
    blank.remembered = cmap_to_glyph(symbol_stone);
    blank.terrain = terrain_stone;
    for (auto &column : current_level.map)
        for (map_cell &c : column) c = blank;
}

// ---- The level's saved time: the clock when the level was written ----

void save_level_time(byte_writer &out) {
    field_writer io{out};
    io.i32(static_cast<int32_t>(world_clock));
}

bool restore_level_time(byte_reader &in, std::string *error) {
    int32_t when = 0;
    field_reader io{in};
    io.i32(when);
    if (!io.ok) return set_codec_error(error, "level time: cut short");
    in = io.r;
    if (when < 0) return set_codec_error(error, "level time: %d is before the game began", when);
    current_level.saved_time = when;
    // The shift is the time passed since the level was written: a clock of 5000 and a level saved
    // at 4200 give 800.
    set_bones_time_shift(world_clock - when);
    return true;
}

// ---- Stairways ----

void save_stairways(byte_writer &out) {
    field_writer io{out};
    for (const stairway *s : stairway_order) walk_stairway(io, *s);
}

// Needs the map to be restored already. All five stairways are read and checked before any is
// stored, so a bad record changes none of them.
bool restore_stairways(byte_reader &in, std::string *error) {
    stairway read[5] = {};
    field_reader io{in};
    for (stairway &s : read) walk_stairway(io, s);
    if (!io.ok) return set_codec_error(error, "stairways: cut short");
    for (stairway &s : read) {
        // Column 0 marks a stairway the level lacks; it has no square to check, and its room stays
        // null.
        if (s.x == 0) continue;
        if (!within_map_array(s.x, s.y)) return set_codec_error(error, "stairways: %d,%d is off the map", s.x, s.y);
        // The room they stand in, by the room number of the square (the map is read first).
        int number = current_level.map[s.x][s.y].room & room_number_mask;
        // Room numbers on the map begin at room_number_offset, so with an offset of 3, number 5 is
        // room_table[2]. Numbers that mean no room fall outside the table and give null.
        int index = number - room_number_offset;
        s.room = index >= 0 && index < room_table_size ? &room_table[index] : nullptr;
    }
    in = io.r;
    for (int i = 0; i < 5; ++i) *stairway_order[i] = read[i];
    return true;
}

void clear_stairways() {
    for (stairway *s : stairway_order) *s = stairway{};
}

// ---- Arrival areas: first the one for arrivals going up, then going down ----

void save_arrival_areas(byte_writer &out) {
    field_writer io{out};
    walk_arrival_area(io, current_level.arrival_from_below);
    walk_arrival_area(io, current_level.arrival_from_above);
}

// As with the stairways, nothing is stored until both areas have passed. The file holds the one
// from below first.
bool restore_arrival_areas(byte_reader &in, std::string *error) {
    arrival_area read[2] = {};
    field_reader io{in};
    for (arrival_area &a : read) walk_arrival_area(io, a);
    if (!io.ok) return set_codec_error(error, "arrival areas: cut short");
    for (const arrival_area &a : read) {
        // A left edge of 0 means no area is given, so there are no edges to check.
        if (a.lx == 0) continue;
        if (!within_map_array(a.lx, a.ly) || !within_map_array(a.hx, a.hy) || a.hx < a.lx || a.hy < a.ly)
            return set_codec_error(error, "arrival areas: the area %d,%d..%d,%d is not on the map", a.lx, a.ly, a.hx,
                                   a.hy);
    }
    in = io.r;
    current_level.arrival_from_below = read[0];
    current_level.arrival_from_above = read[1];
    return true;
}

void clear_arrival_areas() {
    current_level.arrival_from_below = arrival_area{};
    current_level.arrival_from_above = arrival_area{};
}

// ---- Level flags ----

void save_level_flags(byte_writer &out) {
    field_writer io{out};
    walk_level_flags(io, current_level.level_flags);
}

bool restore_level_flags(byte_reader &in, std::string *error) {
    level_flag_set f{};
    field_reader io{in};
    walk_level_flags(io, f);
    if (!io.ok) return set_codec_error(error, "level flags: cut short");
    in = io.r;
    current_level.level_flags = f;
    return true;
}

// A cleared level starts out keeping its memory; special_level_fixups takes that flag away again
// on the water plane.
void clear_level_flags() {
    current_level.level_flags = level_flag_set{};
    current_level.level_flags.features = level_keeps_memory;
}

// ---- The door table: every entry, used or not ----

namespace {
template <class IO, class P>
constexpr void walk_door_fields(IO &io, P &d) {
    io.i8(d.x);
    io.i8(d.y);
}
// Fixes a door entry at two bytes in the file, so a field added to the walk stops the build
// instead of silently changing the format.
static_assert(walked_size<map_pos>([](auto &io, auto &d) { walk_door_fields(io, d); }) == 2);
}  // namespace

void save_door_table(byte_writer &out) {
    field_writer io{out};
    for (const map_pos &d : door_table) walk_door_fields(io, d);
}

bool restore_door_table(byte_reader &in, std::string *error) {
    // Left unset at first, so the entries may be looked at only after io.ok shows that all of them
    // were read.
    map_pos read[DOORMAX];
    field_reader io{in};
    for (map_pos &d : read) walk_door_fields(io, d);
    if (!io.ok) return set_codec_error(error, "door table: cut short");
    for (const map_pos &d : read)
        if (!within_map_array(d.x, d.y)) return set_codec_error(error, "door table: %d,%d is off the map", d.x, d.y);
    in = io.r;
    std::memcpy(door_table, read, sizeof read);
    // The doors in use are the rooms' slices; rooms are read after the table.
    door_count = 0;
    return true;
}

// Table and count are cleared together, so no door of the level before remains in use.
void clear_door_table() {
    std::memset(door_table, 0, sizeof door_table);
    door_count = 0;
}
