// The traps of the current level: finding, making, revealing and removing
// them, the floor traps that other effects destroy, a boulder settling into
// a pit, the land-mine explosion, the launch spot of a rolling boulder trap,
// and the kind of a random trap made with a new level.

#include "dungeon/traps.h"

#include <cstdlib>

#include "core/commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "display/map_memory.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/random_objects.h"

// Keeps the current level's traps on one singly linked list headed by current_level.traps, which
// the lookup, creation, removal, save and restore code here all share. A trap's square is its
// identity: creation first looks the square up and changes a trap found there in place, so
// creating traps this way keeps at most one per square. Making a trap can also reshape the
// terrain, put a filled statue down or roll out a launch spot for a boulder. Records come from
// checked_alloc and go back through free, so a pointer to a trap is dead once it has been removed.
// Saving walks the list into fixed-size records, and restoring builds a complete new list before
// the old one is let go.
level_trap *trap_at_spot(int x, int y) {
    for (level_trap *t = current_level.traps; t; t = t->next)
        if (t->x == x && t->y == y) return t;
    return nullptr;
}

namespace {

constexpr level_id no_destination = {-1, -1};

// True when a hero held by held_by may stay held after the trap under them becomes the given kind.
// A hold that is none of the three trap holds counts as matching, so changing the trap does not
// release the hero from it. Plain and spiked pits are interchangeable here.
bool holds_like(int held_by, int kind) {
    switch (held_by) {
    case hold_bear_trap: return kind == trap_bear;
    case hold_web: return kind == trap_web;
    case hold_pit: return is_pit_kind(kind);
    default: return true;
    }
}

// A pit or hole opens the square: doors and walls give way, rock becomes
// a corridor, and what was buried there comes up.
void open_square_for_pit(int x, int y, int kind) {
    map_cell &c = level_cell(x, y);
    // Worked out before the terrain changes below, because the shop charge depends on what the
    // square was.
    bool door_or_wall = is_wall_type(c.terrain) || c.terrain == terrain_door;
    // In a shop, a hole or trap door is recorded whatever the square was, but a pit only when it
    // breaks a door or wall. The cost is 200 for a door or wall broken outside the monsters' turn,
    // otherwise 0.
    if (square_in_shop(x, y) && (kind == trap_hole || kind == trap_trap_door || door_or_wall))
        add_shop_damage(x, y, door_or_wall && !gflags.monsters_moving ? 200 : 0);
    // Clears the low five bits, which hold a door's state, so that no old state carries over to
    // the new terrain.
    c.flags = static_cast<uint8_t>(c.flags & ~0x1F);
    if (c.terrain >= terrain_room) {
        c.terrain = terrain_room;
    } else if (c.terrain == terrain_stone || c.terrain == terrain_scorr) {
        c.terrain = terrain_corridor;
    } else if (is_wall_type(c.terrain) || c.terrain == terrain_sdoor) {
        if (current_level.level_flags.features & level_is_maze)
            c.terrain = terrain_room;
        else if (current_level.level_flags.layout & level_cavernous)
            c.terrain = terrain_corridor;
        else
            c.terrain = terrain_door;
    }
    unbury_objects_at(x, y);
}

// A statue of a random figure holding what such a monster would carry.
void make_statue_trap_statue(int x, int y) {
    object *statue = make_corpse_or_statue(kind_statue, nullptr, random_figure_kind(), x, y, false);
    if (!statue) return;
    // The monster exists only to be given an inventory: statue_takes_monster_items empties it into
    // the statue and then removes it. If none can be made, the statue stays as it was created.
    if (monster *m = spawn_monster(statue->corpse_kind, 0, 0, 0)) statue_takes_monster_items(statue, m);
}

bool is_floor_trap(int kind) {
    switch (kind) {
    case trap_squeaky_board: case trap_bear: case trap_land_mine: case trap_fire: case trap_pit:
    case trap_spiked_pit: case trap_hole: case trap_trap_door: case trap_teleport: case trap_level_teleport:
    case trap_web: case trap_magic: case trap_anti_magic:
        return true;
    default:
        return false;
    }
}

// The square's glyph is recomputed only for a level in play; a level being
// made is shown whole when the hero arrives.
void redraw(int x, int y) {
    if (!making_level) update_square(x, y);
}

}  // namespace

void statue_takes_monster_items(object *statue, monster *m) {
    // Extracting the head object is what moves minvent on, so the loop ends when the monster
    // carries nothing.
    while (object *o = m->minvent) {
        obj_extract_self(o);
        o->worn_mask = 0;
        add_to_container(statue, o);
    }
    // Weighed after the loop, so that the contents count.
    statue->weight = static_cast<uint32_t>(object_weight(statue));
    remove_monster_no_corpse(m);
}

// Returns the new or changed trap, or null when a magic portal holds the square. The kind is
// stored before the switch because place_boulder_launch_spot reads it from the trap. A new trap is
// linked last, so trap_at_spot does not find it while its square is being prepared.
level_trap *create_trap_at(int x, int y, int kind) {
    level_trap *t = trap_at_spot(x, y);
    bool is_new = t == nullptr;
    if (t) {
        if (t->kind == trap_magic_portal) return nullptr;
        // A hero held in a bear trap that becomes a web is set free, while one in a pit that
        // becomes a spiked pit stays held.
        if (hero.x == x && hero.y == y && hero.trap_turns > 0 && !holds_like(hero.trap_type, kind))
            hero.trap_turns = 0;
    } else {
        t = static_cast<level_trap *>(checked_alloc(sizeof(level_trap)));
        *t = level_trap{};
        t->x = static_cast<int8_t>(x);
        t->y = static_cast<int8_t>(y);
        t->launch_x = -1;
        t->launch_y = -1;
    }
    t->kind = static_cast<uint8_t>(kind);
    switch (kind) {
    case trap_rolling_boulder:
        place_boulder_launch_spot(t, x, y, kind_boulder, 1);
        break;
    case trap_pit: case trap_spiked_pit: case trap_hole: case trap_trap_door:
        open_square_for_pit(x, y, kind);
        break;
    case trap_statue:
        make_statue_trap_statue(x, y);
        break;
    default:
        break;
    }
    // A hole is known from the start; other kinds begin hidden, even when they replace a trap the
    // hero knew.
    t->seen = kind == trap_hole;
    t->once = false;
    t->made_by_hero = false;
    t->destination = no_destination;
    if (is_new) {
        t->next = current_level.traps;
        current_level.traps = t;
    }
    return t;
}

void reveal_trap(level_trap *trap) {
    if (!trap || trap->seen) return;
    trap->seen = true;
    redraw(trap->x, trap->y);
}

void remove_trap(level_trap *trap) {
    // Walks the links rather than the records, so the head needs no special case. A trap that is
    // not on the list is neither unlinked nor freed.
    for (level_trap **link = &current_level.traps; *link; link = &(*link)->next)
        if (*link == trap) {
            *link = trap->next;
            free(trap);
            return;
        }
}

bool destroy_floor_trap(level_trap *trap) {
    if (!trap || !is_floor_trap(trap->kind)) return false;
    // Whoever is held is released while the trap can still be read, since remove_trap frees it. A
    // monster is looked for only when the hero is not on the square.
    if (hero.x == trap->x && hero.y == trap->y) {
        hero.trap_turns = 0;
        hero.trap_type = 0;
    } else if (monster *m = unburied_monster_at(trap->x, trap->y)) {
        m->trapped = false;
    }
    remove_trap(trap);
    return true;
}

bool settle_boulder_in_pit(int x, int y) {
    level_trap *t = trap_at_spot(x, y);
    if (!t || !is_pit_kind(t->kind)) return false;
    object *boulder = nullptr;
    for (object *o = current_level.objects[x][y]; o && !boulder; o = o->nexthere)
        if (o->kind == kind_boulder) boulder = o;
    if (!boulder) return false;
    obj_extract_self(boulder);
    // A true result means the boulder has been taken, so the pointer is not used again.
    if (flooreffects(boulder, x, y, "settle")) return true;
    // Nothing took it: the boulder stays where it lay rather than being lost.
    place_object(boulder, x, y);
    return false;
}

// Turns the mine into a pit in place, so the caller's pointer stays valid and the trap keeps its
// position in the list. It does not go through create_trap_at, so of the terrain only a door is
// changed, to a broken one.
void explode_land_mine(level_trap *trap) {
    if (!trap) return;
    int x = trap->x, y = trap->y;
    scatter_objects(x, y, 4, 31, nullptr);
    delete_engraving_at(x, y);
    wake_monsters_around(x, y, 400);
    map_cell &c = level_cell(x, y);
    if (c.terrain == terrain_door) c.flags = static_cast<uint8_t>((c.flags & ~0x1F) | door_broken);
    trap->kind = trap_pit;
    trap->made_by_hero = false;
    // The pit is known whatever was known of the mine.
    trap->seen = false;
    // reveal_trap returns early for a trap already seen, so seen has to be cleared first for the
    // square to be redrawn.
    reveal_trap(trap);
}

// The starting square itself is not tested, and *spot is left alone on failure.
bool launch_path_clear(map_pos *spot, int steps, int dx, int dy) {
    int x = spot->x, y = spot->y;
    for (int i = 0; i < steps; ++i) {
        x += dx;
        y += dy;
        // Comes before the cell is read, since a step may leave the map.
        if (!on_playable_map(x, y)) return false;
        const map_cell &c = level_cell(x, y);
        if (c.terrain < terrain_pool) return false;
        if (c.terrain == terrain_door && (c.flags & (door_closed | door_locked))) return false;
    }
    spot->x = static_cast<int8_t>(x);
    spot->y = static_cast<int8_t>(y);
    return true;
}

// Tries the eight directions in turn from a random one, first at a distance of 4 to 8, then one
// square nearer after each full round. A rolling boulder needs a clear path of equal length on
// both sides of the trap and may come down to 2; other launches need one side and stop at 4.
// Starting at 4, a rolling boulder gets 24 tries, at 4, 3 and 2. If all fail, no object is made
// and the launch spot is the trap's own square.
void place_boulder_launch_spot(level_trap *trap, int x, int y, int object_kind, int quantity) {
    // West, north-west, north, north-east, east, south-east, south, south-west.
    static const int8_t dirx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    static const int8_t diry[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    bool rolling = trap->kind == trap_rolling_boulder;
    int minimum = rolling ? 2 : 4;
    int distance = 4 + rand_below(5);
    int dir = rand_below(8);
    int failures = 0;
    map_pos here = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
    map_pos launch = here, far_end = here;
    bool found = false;
    while (distance >= minimum) {
        int dx = dirx[dir], dy = diry[dir];
        bool ok = true;
        if (rolling && is_water_square(x + distance * dx, y + distance * dy)) ok = false;
        map_pos a = here, b = here;
        if (ok) ok = launch_path_clear(&a, distance, dx, dy);
        if (ok && rolling) ok = launch_path_clear(&b, distance, -dx, -dy);
        if (ok) {
            launch = a;
            far_end = b;
            found = true;
            break;
        }
        // The mask wraps direction 7 round to 0.
        dir = (dir + 1) & 7;
        if (++failures % 8 == 0) --distance;
    }
    if (found) {
        object *o = make_object(object_kind, true, false);
        if (o) {
            o->quantity = quantity;
            o->weight = static_cast<uint32_t>(object_weight(o));
            place_object(o, launch.x, launch.y);
        }
    }
    trap->launch_x = launch.x;
    trap->launch_y = launch.y;
    // A rolling boulder packs its far end here, x in the low byte and y in the high one: 10,5
    // becomes 10 + 5 * 256 = 1290. Other launchers store the object kind instead, so the trap's
    // kind must be known before this field is read.
    if (rolling)
        trap->launch_data = static_cast<int16_t>((far_end.x & 0xFF) | ((far_end.y & 0xFF) << 8));
    else
        trap->launch_data = static_cast<int16_t>(object_kind);
    redraw(launch.x, launch.y);
}

// Draws kinds until one suits the level: a continue inside the switch draws again, a break
// accepts. Arrow traps and several others have no condition, so an acceptable kind exists at any
// difficulty. At difficulty 5, for example, a spiked pit passes but a land mine is drawn again.
int random_level_trap_kind() {
    if (on_rogue_level()) {
        static const uint8_t rogue_kinds[7] = {trap_bear, trap_arrow, trap_dart, trap_trap_door,
                                               trap_pit, trap_sleeping_gas, trap_rust};
        return rogue_kinds[rand_below(7)];
    }
    bool hellish = in_hellish_dungeon(hero.level);
    // Fire gets this one chance in five ahead of the ordinary draw, where it can come up again;
    // outside the hellish dungeon it is refused.
    if (hellish && rand_below(5) == 0) return trap_fire;
    int lvl = generation_difficulty();
    bool no_teleport = current_level.level_flags.features & level_no_teleport;
    for (;;) {
        int kind = roll_die(trap_kind_count);
        switch (kind) {
        case trap_magic_portal: continue;
        case trap_land_mine: if (lvl < 6) continue; break;
        case trap_rolling_boulder: case trap_sleeping_gas: if (lvl < 2) continue; break;
        case trap_fire: if (!hellish) continue; break;
        case trap_spiked_pit: if (lvl < 5) continue; break;
        // Six holes in seven are drawn again, making them rarer than the other kinds.
        case trap_hole: if (rand_below(7)) continue; break;
        case trap_teleport: if (no_teleport) continue; break;
        case trap_level_teleport: if (lvl < 5 || no_teleport) continue; break;
        case trap_web: if (lvl < 7) continue; break;
        case trap_statue: case trap_polymorph: if (lvl < 8) continue; break;
        default: break;
        }
        return kind;
    }
}

// ---------------------------------------------------------------------------
// The traps section of level files: each trap's 16-byte image in list order,
// then a zero record. The reader builds the list front first, reversing it.

namespace {

constexpr size_t stored_trap_size = 16;

// The one description of the record, used for writing, reading and the size check, so the order of
// these calls is the file format. The bytes add up as 4 for the mark, 8 for the single-byte fields
// and packed flags, 2 for launch_data and 2 of padding: 16.
template <class IO, class T>
constexpr void walk_trap_fields(IO &io, T &t, uint32_t &next_mark) {
    io.u32(next_mark);
    io.i8(t.x);
    io.i8(t.y);
    io.i8(t.destination.dungeon);
    io.i8(t.destination.level);
    io.i8(t.launch_x);
    io.i8(t.launch_y);
    io.u8(t.kind);
    io.packed_u8(bit(t.seen), bit(t.once), bit(t.made_by_hero));
    io.i16(t.launch_data);
    io.pad(2);
}
static_assert(walked_size<level_trap>([](auto &io, auto &t) {
                  uint32_t next_mark = 0;
                  walk_trap_fields(io, t, next_mark);
              }) == stored_trap_size);

}  // namespace

void save_traps(byte_writer &out) {
    field_writer io{out};
    for (const level_trap *t = current_level.traps; t; t = t->next) {
        // Pointers mean nothing in a file, so the link is stored only as whether another trap
        // follows.
        uint32_t next_mark = t->next ? 1 : 0;
        walk_trap_fields(io, *t, next_mark);
    }
    // Written for an empty list too, since the reader stops only at this record or on an error.
    out.put_zeros(stored_trap_size);
}

// Each trap read goes in front of those read before it, so the list comes
// back in the reverse of its stored order (and a second round puts it back).
bool restore_traps(byte_reader &in, std::string *error) {
    level_trap *first = nullptr;
    // Frees the traps read so far; the level's own list has not been touched at this point.
    auto fail = [&](const char *why, int x, int y) {
        while (level_trap *t = first) {
            first = t->next;
            std::free(t);
        }
        return set_codec_error(error, "traps: %s (%d,%d)", why, x, y);
    };
    field_reader io{in};
    for (;;) {
        level_trap t{};
        uint32_t next_mark = 0;
        walk_trap_fields(io, t, next_mark);
        if (!io.ok) return fail("cut short", 0, 0);
        // Real kinds start at 1, so a stored trap cannot be mistaken for the end. A record of kind
        // 0 with a mark or a position set is refused by the next check.
        if (t.kind == 0 && next_mark == 0 && t.x == 0 && t.y == 0) break;
        if (t.kind < 1 || t.kind > trap_kind_count) return fail("a trap of no known kind", t.x, t.y);
        if (!on_playable_map(t.x, t.y)) return fail("a trap off the map", t.x, t.y);
        level_trap *kept = static_cast<level_trap *>(checked_alloc(sizeof(level_trap)));
        *kept = t;
        kept->next = first;
        first = kept;
    }
    in = io.r;
    // The old list goes only once the whole section has been read and checked.
    free_level_traps();
    current_level.traps = first;
    return true;
}

void free_level_traps() {
    // The head moves on before each record is freed, which leaves the list empty rather than
    // pointing at freed memory.
    while (level_trap *t = current_level.traps) {
        current_level.traps = t->next;
        std::free(t);
    }
}
