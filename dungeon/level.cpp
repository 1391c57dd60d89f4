// The current level record and its tables: clearing them for a new level,
// numbering the squares of rooms, questions about rooms, door insertion, and
// the room-table section of level files.

#include "dungeon/level.h"

#include "core/light_sources.h"
#include "monsters/worms.h"

#include <cstdlib>
#include <cstring>

#include "core/bytes.h"
#include "core/record_codec.h"
#include "core/random.h"
#include "core/regions.h"
#include "display/glyphs.h"
#include "dungeon/dungeon.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "objects/object.h"

// Keeps the level in play as one record, with the global names below bound to it as references, so
// a change through either spelling reaches the same storage. Room records point at one another and
// at slots of room_table, and a room's number on the map follows from its index there, so records
// must stay where they are. Scans of the table stop at a record with negative hx, which clearing
// and restoring put in place. The initializer sets vault_corner apart because zeroed memory would
// name column 0 instead of no vault.
level_state current_level = [] {
    level_state level{};
    level.vault_corner = {-1, 0};
    return level;
}();

room_info (&room_table)[room_table_size] = current_level.rooms;
int &room_count = current_level.room_count;
int &subroom_count = current_level.subroom_count;
map_pos (&door_table)[DOORMAX] = current_level.doors;
int &door_count = current_level.door_count;
stairway &up_stairs = current_level.up_stairs, &down_stairs = current_level.down_stairs,
         &up_ladder = current_level.up_ladder, &down_ladder = current_level.down_ladder,
         &branch_stairs = current_level.branch_stairs;
arrival_area &arrival_from_below = current_level.arrival_from_below,
             &arrival_from_above = current_level.arrival_from_above;
map_pos &vault_corner = current_level.vault_corner;
bool &branch_placed = current_level.branch_placed;

map_pos invocation_position = {0, 0};
bool making_level = false;
bool &level_building = making_level;

// The plain names of the level's chains, used all over the game.
object *&fobj = current_level.fobj;
object *&buried_objects = current_level.buried_objects;
object *&bill_objects = current_level.bill_objects;
object *(&object_piles)[map_columns][map_rows] = current_level.objects;
monster *&fmon = current_level.fmon;
monster *(&monster_grid)[map_columns][map_rows] = current_level.monsters;

namespace {

// The end marker of a half of room_table sits after its last used record.
void mark_end(int index) {
    // An index outside the table is ignored, which is why scans also carry their own upper bound.
    // Only hx changes; the rest of the record keeps its old contents.
    if (index >= 0 && index < room_table_size) room_table[index].hx = -1;
}


}  // namespace

void free_level_contents() {
    // The level's light sources go first, while the objects and monsters
    // they belong to are still there.
    free_level_light_sources();
    free_all_worms();
    // The head moves to the next trap before the free, as t->next cannot be read afterwards.
    while (level_trap *t = current_level.traps) {
        current_level.traps = t->next;
        std::free(t);
    }
    free_engravings();
    while (monster *m = current_level.fmon) {
        current_level.fmon = m->next;
        free_monster_items(m);
        drop_light_sources_of(light_owner_monster, m);
        free_monster_record(m);
    }
    // The loop rereads the head on each pass, so it ends only because obj_extract_self takes the
    // object off its chain. That has to happen before the object is freed, while its links can
    // still be read.
    for (object **head : {&current_level.fobj, &current_level.buried_objects, &current_level.bill_objects})
        while (object *o = *head) {
            obj_extract_self(o);
            free_object_tree(o);
        }
    // The squares hold plain pointers to the records just freed, so they are emptied before
    // anything looks at them again.
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            current_level.objects[x][y] = nullptr;
            current_level.monsters[x][y] = nullptr;
        }
}

// Resets the record for a new level. The chain heads are simply set to null, so an object, monster
// or trap still linked here would be lost, not freed; free_level_contents has to come first when
// the old level is being thrown away.
void clear_level_state() {
    clear_level_map();
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            current_level.objects[x][y] = nullptr;
            current_level.monsters[x][y] = nullptr;
        }
    current_level.fobj = nullptr;
    current_level.buried_objects = nullptr;
    current_level.bill_objects = nullptr;
    current_level.fmon = nullptr;
    free_all_worms();
    current_level.damage = nullptr;
    current_level.traps = nullptr;
    // Engravings belong to nothing else, so what is left of them goes here.
    free_engravings();
    clear_level_flags();
    clear_room_table();
    clear_door_table();
    clear_stairways();
    clear_arrival_areas();
    current_level.saved_time = 0;
    // Clearing the lowest bit rounds down to an even number: with 80 columns 79 becomes 78, and
    // with 21 rows 20 stays 20.
    current_level.maze_max_x = (map_columns - 1) & ~1;
    current_level.maze_max_y = (map_rows - 1) & ~1;
    reset_free_rects();
    vault_corner = {-1, 0};
    branch_placed = false;
    clear_regions();
}

void number_room_squares(room_info *room) {
    // An irregular room fills only part of its box, so numbering the whole box would claim squares
    // that are not its own.
    if (!room || room->irregular) return;
    // Index 0 gives 3 and the first subroom slot, 41, gives 44. The mask keeps the number clear of
    // the room_edge bit.
    uint8_t number = static_cast<uint8_t>((room_number_offset + room_index(room)) & room_number_mask);
    // A room whose first floor square already bears its number is left alone, subrooms included.
    // Going over it again would find the room's own number in its walls and turn them into shared
    // ones.
    if (within_map_array(room->lx, room->ly) && (level_cell(room->lx, room->ly).room & room_number_mask) == number) return;
    for (int x = room->lx; x <= room->hx; ++x)
        for (int y = room->ly; y <= room->hy; ++y)
            if (within_map_array(x, y)) level_cell(x, y).room = number;
    // A wall square with no number yet takes this room's; one that has a number becomes shared.
    // For room number 3 a fresh wall gets 0x43, and a wall met by a second room gets 0x41.
    auto wall = [number](int x, int y) {
        if (!within_map_array(x, y)) return;
        map_cell &c = level_cell(x, y);
        uint8_t here = (c.room & room_number_mask) ? static_cast<uint8_t>(shared_room) : number;
        c.room = static_cast<uint8_t>(here | room_edge);
    };
    // These two rows include the corners, and the side columns below leave them out. A corner
    // visited twice would see its own number and be marked shared.
    for (int x = room->lx - 1; x <= room->hx + 1; ++x) {
        wall(x, room->ly - 1);
        wall(x, room->hy + 1);
    }
    for (int y = room->ly; y <= room->hy; ++y) {
        wall(room->lx - 1, y);
        wall(room->hx + 1, y);
    }
    // Subrooms come after the parent's floor, which would otherwise overwrite their numbers. Their
    // walls then land on numbered floor and so become shared.
    for (int i = 0; i < room->subroom_count && i < max_subrooms; ++i) number_room_squares(room->subrooms[i]);
}

room_info *find_room_of_type(int kind) {
    auto matches = [kind](const room_info &r) {
        if (kind == any_special_room) return r.kind != room_ordinary;
        if (kind == any_shop) return r.kind >= room_shop_base;
        return r.kind == kind;
    };
    // Each half has its own end marker, so a single loop would stop at the first one and miss the
    // subrooms.
    for (int i = 0; i < subroom_start && room_table[i].hx >= 0; ++i)
        if (matches(room_table[i])) return &room_table[i];
    for (int i = subroom_start; i < room_table_size && room_table[i].hx >= 0; ++i)
        if (matches(room_table[i])) return &room_table[i];
    return nullptr;
}

// The box is widened by one on each side to take in the walls: lx 5 and hx 8 accept columns 4 to
// 9.
bool inside_room_walls(const room_info *room, int x, int y) {
    return x >= room->lx - 1 && x <= room->hx + 1 && y >= room->ly - 1 && y <= room->hy + 1;
}

// The scan stops at the first end marker, so normally only the first half is searched and a square
// in a subroom yields the room around it. On a wall common to two rooms the lower index wins.
room_info *room_containing(int x, int y) {
    for (int i = 0; i < room_table_size && room_table[i].hx >= 0; ++i)
        if (inside_room_walls(&room_table[i], x, y)) return &room_table[i];
    return nullptr;
}

// The box includes both ends, hence the added 1: lx 5 and hx 8 ask for one of 4 columns.
int random_room_x(const room_info *room) { return room->lx + rand_below(room->hx - room->lx + 1); }
int random_room_y(const room_info *room) { return room->ly + rand_below(room->hy - room->ly + 1); }

// Returns false with *out untouched when no square is found. Irregular rooms go by the numbers on
// the map, plain rooms by the box alone, and rooms with subrooms by repeated tries.
bool random_room_spot(const room_info *room, map_pos *out) {
    if (room->irregular) {
        uint8_t number = static_cast<uint8_t>((room_number_offset + room_index(room)) & room_number_mask);
        auto fits = [number](int x, int y) {
            if (!within_map_array(x, y)) return false;
            uint8_t r = level_cell(x, y).room;
            return (r & room_number_mask) == number && !(r & room_edge);
        };
        for (int tries = 0; tries < 100; ++tries) {
            int x = random_room_x(room), y = random_room_y(room);
            if (fits(x, y)) {
                *out = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
                return true;
            }
        }
        // After 100 misses the box is searched in order, so an irregular room fails only if no
        // square carries its number without the edge bit.
        for (int x = room->lx; x <= room->hx; ++x)
            for (int y = room->ly; y <= room->hy; ++y)
                if (fits(x, y)) {
                    *out = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
                    return true;
                }
        return false;
    }
    if (room->subroom_count <= 0) {
        *out = {static_cast<int8_t>(random_room_x(room)), static_cast<int8_t>(random_room_y(room))};
        return true;
    }
    // There is no full search behind these tries, so a room nearly filled by subrooms can return
    // false although a free square remains. Callers must be ready for that.
    for (int tries = 0; tries < 100; ++tries) {
        int x = random_room_x(room), y = random_room_y(room);
        if (within_map_array(x, y) && is_wall_type(level_cell(x, y).terrain)) continue;
        bool in_subroom = false;
        // Subrooms are tested with their walls, so their doorways are refused too, which the wall
        // test above does not catch.
        for (int i = 0; i < room->subroom_count && i < max_subrooms && !in_subroom; ++i)
            in_subroom = room->subrooms[i] && inside_room_walls(room->subrooms[i], x, y);
        if (in_subroom) continue;
        *out = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
        return true;
    }
    return false;
}

// A room holds stairs only when they exist (x 0 is none), whatever room a
// record left from an earlier level still names.
bool is_down_stairs_room(const room_info *room) {
    if (!room) return false;
    // The branch stairs count here only when they lead down; is_up_stairs_room takes them when
    // they lead up. Ladders count in neither.
    return (down_stairs.x && down_stairs.room == room) ||
           (branch_stairs.x && branch_stairs.room == room && !branch_stairs.up);
}

bool is_up_stairs_room(const room_info *room) {
    if (!room) return false;
    return (up_stairs.x && up_stairs.room == room) || (branch_stairs.x && branch_stairs.room == room && branch_stairs.up);
}

// The floor must exceed 20 squares: 5 by 4 is not big, 7 by 3 is. For an irregular room the whole
// box is counted.
bool is_big_room(const room_info *room) { return (room->hx - room->lx + 1) * (room->hy - room->ly + 1) > 20; }

bool square_occupied(int x, int y) {
    if (trap_at_spot(x, y)) return true;
    if (within_map_array(x, y)) {
        int t = level_cell(x, y).terrain;
        // The terrain values from stairs to altar are contiguous, 25 to 31, so the test relies on
        // the order of that enum.
        if (t >= terrain_stairs && t <= terrain_altar) return true;
    }
    if (is_water_square(x, y) || is_lava_square(x, y)) return true;
    // An x of 0 means the level has no invocation square, so (0, 0) must not match.
    return invocation_position.x != 0 && x == invocation_position.x && y == invocation_position.y;
}

// Inserts the door at the end of the room's slice so that each slice stays in one run. With slices
// starting at 0 (two doors) and 2 (one door), a door for the first room goes in at 2, the old
// entry 2 moves to 3, and the second room's first_door becomes 3. The room must be a record inside
// room_table, since its index comes from its address.
void add_door_to_room(int x, int y, room_info *room) {
    int index = room_index(room);
    int half_end = index < subroom_start ? subroom_start : room_table_size;
    room->door_count = static_cast<int8_t>(room->door_count + 1);
    int at = door_count;
    // The next room's first door marks the end of this room's slice. The last room of a half has
    // no such neighbour and appends at door_count.
    if (index + 1 < half_end && room_table[index + 1].hx >= 0) at = room_table[index + 1].first_door;
    if (at < 0) at = 0;
    if (at > door_count) at = door_count;
    // Entries move from the top down, so none is overwritten before it has been copied.
    for (int i = door_count; i > at; --i)
        if (i < DOORMAX) door_table[i] = door_table[i - 1];
    if (at < DOORMAX) door_table[at] = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
    ++door_count;
    for (int i = index + 1; i < half_end && room_table[i].hx >= 0; ++i)
        room_table[i].first_door = static_cast<int8_t>(room_table[i].first_door + 1);
}

// ---------------------------------------------------------------------------
// The room-table section: the room count, then each room's 112-byte record
// followed depth first by its subrooms.

namespace {

// The stored fields of a room record; the subroom and resident references
// mean nothing outside this run and are stored as zeros.
struct stored_room {
    int8_t lx, hx, ly, hy;
    int8_t kind;
    bool lit;
    int8_t door_count, first_door, subroom_count;
    bool irregular;
};

// One list of fields serves writing, reading and the size check below, so the order of the bytes
// cannot differ between them.
template <class IO, class R>
constexpr void walk_room_fields(IO &io, R &r) {
    io.i8(r.lx);
    io.i8(r.hx);
    io.i8(r.ly);
    io.i8(r.hy);
    io.i8(r.kind);
    io.flag(r.lit);
    io.i8(r.door_count);
    io.i8(r.first_door);
    io.i8(r.subroom_count);
    io.flag(r.irregular);
    io.pad(2);
    // Room for 24 subroom references and the resident at 4 bytes each, 100 bytes; with the 10
    // fields and 2 bytes of padding that makes 112.
    io.pad(4 * max_subrooms + 4);
}
static_assert(walked_size<stored_room>([](auto &io, auto &r) { walk_room_fields(io, r); }) == stored_room_size);

void write_room(field_writer &io, const room_info &r) {
    const stored_room s{r.lx, r.hx, r.ly, r.hy, r.kind, r.lit, r.door_count, r.first_door, r.subroom_count, r.irregular};
    walk_room_fields(io, s);
    for (int i = 0; i < r.subroom_count && i < max_subrooms; ++i)
        if (r.subrooms[i]) write_room(io, *r.subrooms[i]);
}

struct room_reader {
    field_reader io;
    const char *error = nullptr;
    // One past the highest door slot any room read so far has claimed; it becomes door_count at
    // the end.
    int doors_used = 0;

    bool fail(const char *why) {
        // The first reason is kept, and the false result lets callers fail and return in one
        // statement.
        if (!error) error = why;
        return false;
    }

    // Reads one record into r, then its subrooms into the next free subroom slots.
    bool read_room(room_info &r, int depth) {
        if (depth > max_rooms) return fail("rooms nested too deep");
        stored_room s{};
        walk_room_fields(io, s);
        if (!io.ok) return fail("room table cut short");
        const int lx = s.lx, hx = s.hx, ly = s.ly, hy = s.hy;
        const int8_t door_n = s.door_count, first = s.first_door, sub_n = s.subroom_count;
        if (lx < 0 || hx < lx || hx >= map_columns || ly < 0 || hy < ly || hy >= map_rows)
            return fail("room box off the map");
        if (s.kind < 0) return fail("bad room kind");
        // The sum is done in int, so 100 + 100 gives 200 and is refused instead of wrapping in 8
        // bits.
        if (door_n < 0 || first < 0 || first + door_n > DOORMAX) return fail("room doors outside the door table");
        if (sub_n < 0 || sub_n > max_subrooms) return fail("bad subroom count");
        r = room_info{};
        r.lx = s.lx;
        r.hx = s.hx;
        r.ly = s.ly;
        r.hy = s.hy;
        r.kind = s.kind;
        r.lit = s.lit;
        r.door_count = door_n;
        r.first_door = first;
        if (first + door_n > doors_used) doors_used = first + door_n;
        r.irregular = s.irregular;
        r.resident = nullptr;
        for (int i = 0; i < sub_n; ++i) {
            int slot = subroom_start + subroom_count;
            // Room count and subrooms share the table; the last record stays for the end marker.
            if (slot >= room_table_size - 1 || slot <= room_count) return fail("too many subrooms");
            // The slot is claimed before the recursion, so subrooms nested deeper take later slots
            // and not this one.
            ++subroom_count;
            r.subrooms[i] = &room_table[slot];
            // The count grows along with the pointers, so it never covers a subroom that has not
            // been linked.
            r.subroom_count = static_cast<int8_t>(i + 1);
            if (!read_room(room_table[slot], depth + 1)) return false;
            room_table[slot].resident = nullptr;
        }
        return true;
    }
};

}  // namespace

// Only the counts and the two end markers are reset. Old records stay in memory but scans no
// longer reach them.
void clear_room_table() {
    room_count = 0;
    subroom_count = 0;
    mark_end(0);
    mark_end(subroom_start);
}

void save_rooms(byte_writer &out) {
    field_writer io{out};
    io.i32(room_count);
    // Only top-level rooms are listed here; write_room reaches the subrooms through their parents.
    for (int i = 0; i < room_count && i < room_table_size; ++i) write_room(io, room_table[i]);
}

bool restore_rooms(byte_reader &in, std::string *error) {
    clear_room_table();
    int32_t count = 0;
    room_reader reader{field_reader{in}};
    reader.io.i32(count);
    bool ok = true;
    if (!reader.io.ok) {
        ok = reader.fail("room table cut short");
    } else if (count < 0 || count > room_table_size - 2) {
        ok = reader.fail("bad room count");
    } else {
        for (int i = 0; i < count && ok; ++i) {
            // Rooms may run on past index 40 only while there are no subrooms. With i at 40 the
            // end marker would fall on 41, the first subroom's slot.
            if (i + 1 >= subroom_start && subroom_count > 0) {
                ok = reader.fail("rooms overrun the subrooms");
                break;
            }
            // Set before the read because read_room compares new subroom slots with room_count.
            room_count = i + 1;
            ok = reader.read_room(room_table[i], 0);
            room_table[i].resident = nullptr;
        }
    }
    if (!ok) {
        // Wipes half-read records and their pointers. The markers must be set again afterwards,
        // since a zeroed hx counts as a room in use.
        std::memset(static_cast<void *>(room_table), 0, sizeof room_table);
        clear_room_table();
        return set_codec_error(error, "rooms: %s", reader.error);
    }
    in = reader.io.r;
    // The doors in use are the rooms' slices of the door table.
    door_count = reader.doors_used;
    mark_end(room_count);
    // A cave's rooms may run into the subroom half; its marker then follows the rooms.
    if (subroom_start + subroom_count >= room_count) mark_end(subroom_start + subroom_count);
    return true;
}

// ---------------------------------------------------------------------------
// Water, lava and ice, counting a raised drawbridge by what lies under its span.

namespace {

int drawbridge_under(const map_cell &c) { return c.flags & drawbridge_under_mask; }

}  // namespace

bool is_water_square(int x, int y) {
    if (!within_map_array(x, y)) return false;
    const map_cell &c = level_cell(x, y);
    if (c.terrain == terrain_pool || c.terrain == terrain_moat || c.terrain == terrain_water) return true;
    // The terrain is tested along with the bits because they mean other things on other terrain,
    // and the moat value is 0, which a cell with no flags would match as well.
    return c.terrain == terrain_drawbridge_up && drawbridge_under(c) == drawbridge_under_moat;
}

bool is_lava_square(int x, int y) {
    // A position off the map is answered with false, so callers may ask about neighbours of edge
    // squares.
    if (!within_map_array(x, y)) return false;
    const map_cell &c = level_cell(x, y);
    return c.terrain == terrain_lava ||
           (c.terrain == terrain_drawbridge_up && drawbridge_under(c) == drawbridge_under_lava);
}

bool is_ice_square(int x, int y) {
    if (!within_map_array(x, y)) return false;
    const map_cell &c = level_cell(x, y);
    // A lowered drawbridge is a terrain of its own and does not count as ice, whatever lies under
    // it.
    return c.terrain == terrain_ice ||
           (c.terrain == terrain_drawbridge_up && drawbridge_under(c) == drawbridge_under_ice);
}
