// Mobile light sources: the list of objects and monsters that light the
// squares around them, which vision asks on every recalculation, their
// stored form in level and save files, and the burning of lamps, lanterns,
// candles and oil with its warnings as the fuel runs low.

#include "core/light_sources.h"

#include <cstdio>
#include <cstdlib>

#include "core/bytes.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/record_codec.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "combat/monster_combat.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "storage/game_end.h"

// Keeps one linked list of records, each tying a light's range to the object or monster that gives
// it. begin_burn adds the record and starts a timer; when it runs out, burn_object reports the
// state of the fuel and either calls begin_burn for the next stretch or ends the burning.
// do_light_sources finds where each owner stands and marks the squares it lights. Saved records
// name their owner by id, and loaded ones stay in the list in that form, marked light_holds_id and
// giving no light, until relink_light_sources finds the owners again.
light_record *light_sources = nullptr;

namespace {

// Valid for a record of the matching kind without light_holds_id; until relinking, a loaded record
// has a null owner.
object *owner_object(const light_record *ls) { return static_cast<object *>(ls->owner); }
monster *owner_monster(const light_record *ls) { return static_cast<monster *>(ls->owner); }

// Works before and after relinking, so a record whose owner has not been looked up yet can still
// be written out.
uint32_t owner_id(const light_record *ls) {
    if (ls->flags & light_holds_id) return ls->stored_id;
    return ls->kind == light_owner_object ? owner_object(ls)->id : owner_monster(ls)->id;
}

// The kinds that shine by burning or being switched on. Light-giving artifacts are not among them;
// object_emits_light asks about those separately.
bool light_giving_kind(int kind) {
    return is_candle_kind(kind) || kind == kind_brass_lantern || kind == kind_oil_lamp || kind == kind_magic_lamp ||
           kind == kind_candelabrum || kind == kind_potion_oil;
}

light_record *record_of(int kind, const void *owner) {
    for (light_record *ls = light_sources; ls; ls = ls->next)
        if (ls->kind == kind && ls->owner == owner && !(ls->flags & light_holds_id)) return ls;
    return nullptr;
}

// Takes over a record made by calloc, since the functions that remove records free them. It
// overwrites next, so a caller walking another list must have read that link first.
void push_record(light_record *ls) {
    ls->next = light_sources;
    light_sources = ls;
    vision_recalc_pending = 1;
}

// Splits the list in two for saving and freeing: one part goes with objects that are not local,
// the hero and monsters at x 0, the other stays with the level. A range other than
// light_range_migrating means the level part.
bool in_light_range(const light_record *ls, int range) {
    bool away;
    // There is no owner pointer to look at yet, so such a record counts as the level's.
    if (ls->flags & light_holds_id) away = false;
    else if (ls->kind == light_owner_object) away = !obj_is_local(owner_object(ls));
    else away = owner_monster(ls) == &hero_monster || owner_monster(ls)->x == 0;
    return range == light_range_migrating ? away : !away;
}

// Records the stored form cannot name are reported and left out.
bool storable(const light_record *ls, int range, const char *who) {
    // in_light_range takes a kind that is not an object for a monster, so an odd kind has to be
    // stopped here first.
    if (ls->kind != light_owner_object && ls->kind != light_owner_monster) {
        impossible("%s: bad type (%d) [range=%d]", who, ls->kind, range);
        return false;
    }
    // in_light_range reads through the owner; callers therefore test storable before it.
    if (!ls->owner && !(ls->flags & light_holds_id)) {
        impossible("%s: no id! [range=%d]", who, range);
        return false;
    }
    return true;
}

// The range's records go with their owners.
void free_light_range(int range) {
    // link is the address of the pointer leading to the current record, so the head needs no
    // special case. After a removal link stays where it is, because it already leads to the
    // following record.
    for (light_record **link = &light_sources; *link;) {
        light_record *ls = *link;
        if (!storable(ls, range, "save_light_sources") || !in_light_range(ls, range)) {
            link = &ls->next;
            continue;
        }
        *link = ls->next;
        std::free(ls);
    }
}

}  // namespace

// The range later picks an entry of circle_start, so one outside 1..max_sight_range is reported
// and no record is made.
void new_light_source(int x, int y, int range, int owner_kind, void *owner) {
    if (range < 1 || range > max_sight_range) {
        impossible("new_light_source:  illegal range %d", range);
        return;
    }
    // Zeroed memory means the record starts with no flags: not shining, and with a real owner
    // pointer rather than an id.
    light_record *ls = static_cast<light_record *>(std::calloc(1, sizeof(light_record)));
    if (!ls) panic("new_light_source: out of memory");
    ls->x = static_cast<int8_t>(x);
    ls->y = static_cast<int8_t>(y);
    ls->range = static_cast<int16_t>(range);
    ls->kind = static_cast<int16_t>(owner_kind);
    ls->owner = owner;
    push_record(ls);
}

// Removes the first matching record and reports when there is none. It reads the owner's id, so
// the owner must still exist.
void del_light_source(int owner_kind, void *owner) {
    uint32_t id = 0;
    if (owner) id = owner_kind == light_owner_object ? static_cast<object *>(owner)->id : static_cast<monster *>(owner)->id;
    for (light_record **link = &light_sources; *link; link = &(*link)->next) {
        light_record *ls = *link;
        if (ls->kind != owner_kind) continue;
        // A record not yet relinked has no pointer to compare, so it is matched by id instead.
        bool match = (ls->flags & light_holds_id) ? ls->stored_id == id : ls->owner == owner;
        if (!match) continue;
        *link = ls->next;
        std::free(ls);
        vision_recalc_pending = 1;
        return;
    }
    impossible("del_light_source: not found type=%d, id=0x%lx", owner_kind, static_cast<unsigned long>(id));
}

// Compares the pointer without reading through it, removes every match and stays silent when there
// is none, unlike del_light_source. Records still holding an id are left alone.
void drop_light_sources_of(int owner_kind, const void *owner) {
    for (light_record **link = &light_sources; *link;) {
        light_record *ls = *link;
        if (ls->kind != owner_kind || ls->owner != owner || (ls->flags & light_holds_id)) {
            link = &ls->next;
            continue;
        }
        *link = ls->next;
        std::free(ls);
        vision_recalc_pending = 1;
    }
}

bool any_light_sources() { return light_sources != nullptr; }

// where is a set of bits: 1 searches the level's monsters and skips those without hit points, 2
// searches the migrating ones. Id 0 stands for the hero whatever the bits say.
monster *find_monster_by_id(uint32_t id, int where) {
    if (id == 0) return &hero_monster;
    if (where & 1)
        for (monster *m = fmon; m; m = m->next)
            if (m->id == id && m->hit_points > 0) return m;
    if (where & 2)
        for (monster *m = migrating_monsters; m; m = m->next)
            if (m->id == id) return m;
    // No monsters follow the hero outside a level change.
    return nullptr;
}

// ---------------------------------------------------------------------------
// The squares lit.

void do_light_sources(uint8_t **rows) {
    bool hero_square_met = false;
    int hero_square_range = 0;
    for (light_record *ls = light_sources; ls; ls = ls->next) {
        // Cleared for each record on every pass, so light_shining tells which sources were drawn
        // in the latest one.
        ls->flags &= static_cast<uint16_t>(~light_shining);
        if (ls->flags & light_holds_id) continue;
        int x = 0, y = 0;
        bool placed;
        if (ls->kind == light_owner_object) {
            placed = object_map_position(owner_object(ls), &x, &y, 0);
        } else {
            const monster *m = owner_monster(ls);
            // The hero's place comes from the hero record, not from hero_monster. For other
            // monsters x 0 means not on the map, and the source is passed over.
            placed = m == &hero_monster ? (x = hero.x, y = hero.y, true) : (x = m->x, y = m->y, m->x > 0);
        }
        // Must come before the position is stored in int8_t fields and used to reach into rows.
        if (!placed || !within_map_array(x, y)) continue;
        ls->x = static_cast<int8_t>(x);
        ls->y = static_cast<int8_t>(y);
        bool on_hero = x == hero.x && y == hero.y;
        // Of the sources the hero holds, only the widest lights.
        if (on_hero) {
            // The list is walked once, so a narrower source met before a wider one is drawn as
            // well. With ranges 2, 4, 3 on the hero's square, 2 and 4 are drawn and 3 is skipped.
            if (hero_square_met && ls->range <= hero_square_range) continue;
            hero_square_met = true;
            hero_square_range = ls->range;
        }
        ls->flags |= light_shining;
        int range = ls->range;
        for (int r = y - range; r <= y + range; ++r) {
            if (r < 0 || r >= map_rows) continue;
            int d = r > y ? r - y : y - r;
            // Half the width of the circle in this row, looked up by distance from the centre row.
            // For a source at y 10 with range 3, row 8 has d = 2 and is lit from x - w to x + w.
            int w = circle_widths[circle_start[range] + d];
            for (int c = x - w; c <= x + w; ++c) {
                if (c < 0 || c >= map_columns) continue;
                uint8_t &cell = rows[r][c];
                if (on_hero) {
                    // From the hero's own square the lines of sight are already worked out, so the
                    // bit in the cell is enough. The caller must have set sight_could_see in rows
                    // beforehand; sources elsewhere test a line for each square.
                    if (cell & sight_could_see) cell |= sight_lit;
                } else if ((c == x && r == y) || sight_line_clear(x, y, c, r)) {
                    cell |= sight_lit;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Moving, copying and merging with their objects.

bool object_emits_light(const object *o) {
    return o->lit && (light_giving_kind(o->kind) || artifact_gives_light(o));
}

// A candelabrum counts its candles in enchantment: up to 3 give 2, 4 to 6 give 3, 7 or more give
// 4. A stack of loose candles gains one for each division by 7 until nothing is left: 1 to 6
// candles give 2, 7 to 48 give 3, 49 give 4.
int candle_light_range(const object *o) {
    if (o->kind == kind_candelabrum) {
        int candles = o->enchantment;
        return candles < 4 ? 2 : candles > 6 ? 4 : 3;
    }
    if (!is_candle_kind(o->kind)) return 3;
    int range = 1;
    for (long n = o->quantity; n > 0; n /= 7) ++range;
    return range;
}

// Call it after the quantities have been divided, because both ranges are worked out from the new
// stack sizes. The burn timer is not touched here, and to is marked lit even if from had no
// record, so from should be a burning stack.
void obj_split_light_source(object *from, object *to) {
    light_record *last = light_sources;  // copies go in front; the walk stops at the old head's end
    for (light_record *ls = last; ls; ls = ls->next) {
        if (ls->kind != light_owner_object || ls->owner != from || (ls->flags & light_holds_id)) continue;
        light_record *copy = static_cast<light_record *>(std::calloc(1, sizeof(light_record)));
        if (!copy) panic("obj_split_light_source: out of memory");
        *copy = *ls;
        copy->owner = to;
        if (is_candle_kind(from->kind)) {
            ls->range = static_cast<int16_t>(candle_light_range(from));
            copy->range = static_cast<int16_t>(candle_light_range(to));
        }
        // The copy also took over the original's next link; pushing it replaces that link.
        push_record(copy);
    }
    to->lit = true;
}

// The records stay and just change owner, so there is no moment without light. Timers are not
// moved here.
void obj_move_light_source(object *from, object *to) {
    for (light_record *ls = light_sources; ls; ls = ls->next)
        if (ls->kind == light_owner_object && ls->owner == from && !(ls->flags & light_holds_id)) ls->owner = to;
    from->lit = false;
    to->lit = true;
}

void move_monster_light_source(monster *from, monster *to) {
    for (light_record *ls = light_sources; ls; ls = ls->next)
        if (ls->kind == light_owner_monster && ls->owner == from && !(ls->flags & light_holds_id)) ls->owner = to;
}

// keep must already hold the joined quantity, since its range is worked out anew from it. absorb
// must be lit; ending its burn through the timer also removes its own record. Passing the same
// object twice just refreshes the range.
void merge_lit_stacks(object *absorb, object *keep) {
    if (absorb != keep) end_burn(absorb, true);
    if (light_record *ls = record_of(light_owner_object, keep)) {
        ls->range = static_cast<int16_t>(candle_light_range(keep));
        vision_recalc_pending = 1;
    }
}

// Goes by the position kept in the record, which dates from its creation or the last
// do_light_sources pass. Light-giving artifacts are left burning.
void extinguish_lights_at(int x, int y) {
    for (light_record *ls = light_sources; ls; ls = ls->next) {
        if (ls->kind != light_owner_object || (ls->flags & light_holds_id) || ls->x != x || ls->y != y) continue;
        object *o = owner_object(ls);
        if (!object_emits_light(o) || artifact_gives_light(o)) continue;
        // A magic lamp burns without a timer, so there is none to cancel.
        end_burn(o, o->kind != kind_magic_lamp);
        // end_burn has freed ls, so its next link can no longer be read. One call therefore puts
        // out one source at most.
        return;
    }
}

// ---------------------------------------------------------------------------
// The stored form: 16 bytes a record.
//   0 next (0)   4 x   5 y   6 range   8 flags   10 kind   12 owner id

struct stored_light {
    uint32_t next_mark;  // always 0
    int8_t x, y;
    int16_t range;
    uint16_t flags;
    int16_t kind;
    uint32_t owner_id;
};

// One walk measures, writes and reads the record, so the order of the fields is set in a single
// place. Changing it changes the saved form.
template <class IO, class L>
constexpr void walk_light_fields(IO &io, L &l) {
    io.u32(l.next_mark);
    io.i8(l.x);
    io.i8(l.y);
    io.i16(l.range);
    io.u16(l.flags);
    io.i16(l.kind);
    io.u32(l.owner_id);
}
// load_light_sources divides by stored_light_size to check the count, so the size and the walk
// must agree.
static_assert(walked_size<stored_light>([](auto &io, auto &l) { walk_light_fields(io, l); }) == stored_light_size);

void write_ls(byte_writer &out, const light_record *ls) {
    if (ls->kind != light_owner_object && ls->kind != light_owner_monster) {
        impossible("write_ls: bad type (%d)", ls->kind);
        return;
    }
    // The id flag is set in the stored copy alone; the record in memory keeps its pointer. Loading
    // refuses a record without this flag.
    const stored_light s{0, ls->x, ls->y, ls->range, static_cast<uint16_t>(ls->flags | light_holds_id), ls->kind,
                         owner_id(ls)};
    field_writer io{out};
    walk_light_fields(io, s);
}

// Counts the records of the range and, with write set, also writes them. Counting and writing
// share the same tests, which is what makes the two totals agree.
int maybe_write_ls(byte_writer *out, int range, bool write) {
    int count = 0;
    for (const light_record *ls = light_sources; ls; ls = ls->next) {
        if (!storable(ls, range, "maybe_write_ls") || !in_light_range(ls, range)) continue;
        ++count;
        if (write && out) write_ls(*out, ls);
    }
    return count;
}

// Writes the count ahead of the records, so the list is walked twice. Freeing comes last because
// writing still needs the records, and the owners must still exist for the range to be told.
void save_light_sources(byte_writer &out, int mode, int range) {
    if (mode & (timer_save_count | timer_save_write)) {
        int count = maybe_write_ls(nullptr, range, false);
        out.put_i32(count);
        int written = maybe_write_ls(&out, range, true);
        // A wrong count would make the reader stop early or take other data for light records, so
        // the save is not allowed to go on.
        if (written != count) panic("counted %d light sources, wrote %d! [range=%d]", count, written, range);
    }
    if (mode & timer_save_free) free_light_range(range);
}

// Adds the stored records to the list with ids in place of owners; relink_light_sources must
// follow before they give light.
bool load_light_sources(byte_reader &in, std::string *error) {
    int32_t count;
    if (!in.get_i32(&count)) return set_codec_error(error, "light sources: cut short");
    // Bounds the count before anything is allocated: 40 bytes left hold two records of 16, so a
    // count of 3 is refused, as is a negative one.
    if (count < 0 || static_cast<size_t>(count) > in.remaining() / stored_light_size)
        return set_codec_error(error, "light sources: count %d does not fit the bytes left", count);
    // Records gather in a private list first, so a failure partway frees them and leaves
    // light_sources as it was.
    light_record *read = nullptr;
    auto fail = [&](const char *why, int value) {
        while (light_record *ls = read) {
            read = ls->next;
            std::free(ls);
        }
        return set_codec_error(error, "light sources: %s (%d)", why, value);
    };
    field_reader io{in};
    for (int32_t i = 0; i < count; ++i) {
        stored_light s{};
        walk_light_fields(io, s);
        if (!io.ok) return fail("cut short", i);
        const int16_t range = s.range, kind = s.kind;
        const uint16_t flags = s.flags;
        if (kind != light_owner_object && kind != light_owner_monster) return fail("a light source of no known kind", kind);
        // The range will pick an entry of circle_start, so a bad one from a file must not enter
        // the list.
        if (range < 1 || range > max_sight_range) return fail("a range outside 1..15", range);
        if (flags & ~(light_shining | light_holds_id)) return fail("unknown flag bits", flags);
        if (!(flags & light_holds_id)) return fail("an owner not stored as an id", flags);
        light_record *ls = static_cast<light_record *>(std::calloc(1, sizeof(light_record)));
        if (!ls) panic("load_light_sources: out of memory");
        ls->x = s.x;
        ls->y = s.y;
        ls->range = range;
        ls->flags = flags;
        ls->kind = kind;
        ls->stored_id = s.owner_id;
        // Putting each record in front turns the order round, and pushing them onto light_sources
        // turns it round again. Stored A, B, C stand here as C, B, A and end up as A, B, C ahead
        // of the older records.
        ls->next = read;
        read = ls;
    }
    in = io.r;
    // Each goes to the head of the list, so the stored order reverses.
    while (light_record *ls = read) {
        // Read before push_record, which overwrites next.
        read = ls->next;
        push_record(ls);
    }
    return true;
}

// Turns the stored ids back into pointers. translate maps a saved id to the one now in use;
// without it ids are taken as they are. On failure the records handled so far stay linked and the
// rest keep their ids.
bool relink_light_sources(bool (*translate)(uint32_t, uint32_t *), std::string *error) {
    for (light_record *ls = light_sources; ls; ls = ls->next) {
        if (!(ls->flags & light_holds_id)) continue;
        uint32_t id = ls->stored_id;
        if (translate && !translate(ls->stored_id, &id))
            return set_codec_error(error, "light sources: no id mapping for %u", ls->stored_id);
        void *owner;
        // 7 includes both bits that find_monster_by_id tests, so the level's and the migrating
        // monsters are searched.
        if (ls->kind == light_owner_monster) owner = find_monster_by_id(id, 7);
        else owner = find_object_anywhere(id);
        if (!owner)
            return set_codec_error(error, "light sources: cannot find %c_id %u",
                                   ls->kind == light_owner_monster ? 'm' : 'o', id);
        ls->owner = owner;
        ls->stored_id = 0;
        // With this flag cleared the record counts as linked, and the next do_light_sources pass
        // can draw it.
        ls->flags &= static_cast<uint16_t>(~light_holds_id);
    }
    return true;
}

void free_all_light_sources() {
    while (light_record *ls = light_sources) {
        light_sources = ls->next;
        std::free(ls);
    }
}

// Writes without freeing; free_level_light_sources is the separate second step. Both ranges share
// one stored form, so restore_light_sources reads either.
void save_level_light_sources(byte_writer &out) { save_light_sources(out, timer_save_write, light_range_level); }
bool restore_light_sources(byte_reader &in, std::string *error) { return load_light_sources(in, error); }
void free_level_light_sources() { free_light_range(light_range_level); }
void save_global_light_sources(byte_writer &out) { save_light_sources(out, timer_save_write, light_range_migrating); }

// ---------------------------------------------------------------------------
// The debug listing.

int show_light_sources() {
    // A front end without open_window, or one that fails to open it, gives -1 and the listing is
    // skipped.
    int window = active_port.open_window ? active_port.open_window(window_type_text) : -1;
    if (window < 0) return 0;
    char line[message_line_size];
    std::snprintf(line, sizeof line, "Mobile light sources: hero @ (%2d,%2d)", hero.x, hero.y);
    active_port.write_text(window, 0, line);
    active_port.write_text(window, 0, "");
    if (!light_sources) {
        active_port.write_text(window, 0, "<none>");
    } else {
        active_port.write_text(window, 0, "location range flags  type    id");
        active_port.write_text(window, 0, "-------- ----- ------ ----  -------");
        for (const light_record *ls = light_sources; ls; ls = ls->next) {
            const char *type = "???";
            if (ls->kind == light_owner_object) {
                type = "obj";
            } else if (ls->kind == light_owner_monster) {
                const monster *m = owner_monster(ls);
                // The flag is tested before m is read, because a record still holding an id has no
                // monster to look at.
                type = (ls->flags & light_holds_id) ? "<m>" : m == &hero_monster ? "you" : m->x > 0 ? "mon" : "<m>";
            }
            std::snprintf(line, sizeof line, "  %2d,%2d   %2d   0x%04x  %s  %p", ls->x, ls->y, ls->range, ls->flags, type,
                          ls->owner);
            active_port.write_text(window, 0, line);
        }
    }
    active_port.show_window(window, true);
    active_port.close_window(window);
    return 0;
}

// ---------------------------------------------------------------------------
// Burning.

namespace {

bool carried(const object *o) { return o->location == loc_invent; }

// "Your", or the carrying monster's capitalised possessive.
const char *owner_phrase(const object *o) {
    if (o->location == loc_minvent && o->carrier) return monster_possessive_cap(o->carrier);
    return "Your";
}

// A lantern held anywhere but on the floor, by the hero or by a monster dims without a word.
void lantern_dim_message(object *o) {
    if (o->location == loc_floor) {
        msg_you("see a lantern getting dim.");
    } else if (carried(o)) {
        msg_your("lantern is getting dim.");
        if (hero_hallucinating()) show_message("Batteries have not been invented yet.");
    } else if (o->location == loc_minvent && o->carrier) {
        show_message("%s lantern is getting dim.", monster_possessive_cap(o->carrier));
    }
}

void flicker_message(object *o, const char *how) {
    if (o->location == loc_floor) msg_you("see %s flicker%s.", with_article_a(object_short_name(o)), how);
    else if (carried(o) || o->location == loc_minvent) show_message("%s flickers%s.", possessive_object_name_cap(o), how);
}

// Runs when a stretch of burning ends. begin_burn took that stretch off age when it started, so
// age now stands exactly at one of the warning marks or at 0.
void burn_lamp(object *o, bool seen) {
    bool lamp = o->kind == kind_oil_lamp;
    bool floor = o->location == loc_floor;
    switch (o->age) {
        case 150:
        case 100:
        case 50:
            if (!seen) break;
            if (lamp) flicker_message(o, o->age == 50 ? " considerably" : "");
            else lantern_dim_message(o);
            break;
        case 25:
            if (!seen) break;
            if (!lamp) lantern_dim_message(o);
            else if (floor) msg_you("see %s about to go out.", with_article_a(object_short_name(o)));
            else show_message("%s %s seems about to go out.", owner_phrase(o), object_short_name(o));
            break;
        case 0:
            // The hero notices a carried lamp going out even when blind, whereas the earlier
            // warnings need sight.
            if (seen || carried(o)) {
                if (floor) {
                    if (lamp) msg_you("see %s go out.", with_article_a(object_short_name(o)));
                    else msg_you("see a lantern run out of power.");
                } else if (lamp) {
                    show_message("%s %s has gone out.", owner_phrase(o), object_short_name(o));
                } else {
                    show_message("%s lantern has run out of power.", owner_phrase(o));
                }
            }
            // The timer has just run out, so there is nothing to cancel and the light is removed
            // directly.
            end_burn(o, false);
            return;
        default: break;
    }
    // Starts the stretch to the next mark. Passing true keeps the existing light record instead of
    // adding a second one.
    if (o->age) begin_burn(o, true);
}

// Returns false when the object is gone.
bool burn_candles(object *o, bool seen, bool many) {
    bool candelabrum = o->kind == kind_candelabrum;
    bool floor = o->location == loc_floor;
    const char *holder = candelabrum ? "candelabrum's " : "";
    switch (o->age) {
        case 75:
            if (!seen) break;
            if (floor)
                msg_you("see %scandle%s getting short.", candelabrum ? "a candelabrum's " : many ? "some " : "a ",
                        many ? "s" : "");
            else
                show_message("%s %scandle%s getting short.", owner_phrase(o), holder, many ? "s are" : " is");
            break;
        case 15:
            if (!seen) break;
            if (floor)
                msg_you("see %scandle%s flame%s flicker low!", candelabrum ? "a candelabrum's " : many ? "some " : "a ",
                        many ? "s'" : "'s", many ? "s" : "");
            else
                show_message("%s %scandle%s flame%s flicker%s low!", owner_phrase(o), holder, many ? "s'" : "'s",
                             many ? "s" : "", many ? "" : "s");
            break;
        case 0:
            if (seen || carried(o)) {
                if (candelabrum) {
                    if (floor) msg_you("see a candelabrum's flame%s die.", many ? "s" : "");
                    else show_message("%s candelabrum's flame%s.", owner_phrase(o), many ? "s die" : " dies");
                } else {
                    if (floor) {
                        char name[256];
                        std::snprintf(name, sizeof name, "%s",
                                      many ? plural_of(object_short_name(o)) : with_article_a(object_short_name(o)));
                        msg_you("see %s%s consumed!", many ? "some " : "", name);
                    } else {
                        show_message("%s %s %s consumed!", owner_phrase(o), object_short_name(o), many ? "are" : "is");
                    }
                    if (hero_hallucinating()) show_message(many ? "They shriek!" : "It shrieks!");
                    else if (!hero_blind()) show_message(many ? "Their flames die." : "Its flame dies.");
                }
            }
            end_burn(o, false);
            if (candelabrum) {
                // A candelabrum outlives its candles and is left empty, while loose candles are
                // used up and deleted.
                o->enchantment = 0;
            } else {
                // end_burn has to come first, since the light record points at o. The false return
                // warns the caller not to touch o again.
                delete_object(o);
                return false;
            }
            return true;
        default: break;
    }
    if (o->age) begin_burn(o, true);
    return true;
}

}  // namespace

// Burns in stretches, each timer ending at the next mark where a warning is due. With already_lit
// the light record is left as it is, so later stretches neither add one nor change its radius.
void begin_burn(object *o, bool already_lit) {
    bool light_artifact = artifact_gives_light(o);
    // An object without fuel is left unlit and without a timer; magic lamps and light-giving
    // artifacts need no fuel.
    if (o->age == 0 && o->kind != kind_magic_lamp && !light_artifact) return;
    int radius = 3;
    int32_t turns = 0;
    bool timed = true;
    switch (o->kind) {
        case kind_magic_lamp: timed = false; break;
        case kind_potion_oil:
            turns = o->age;
            radius = 1;
            break;
        case kind_candelabrum:
        case kind_tallow_candle:
        case kind_wax_candle:
            // A candle with age 400 burns 325 turns down to 75, then 60 down to 15, then the last
            // 15.
            turns = o->age > 75 ? o->age - 75 : o->age > 15 ? o->age - 15 : o->age;
            radius = candle_light_range(o);
            break;
        case kind_brass_lantern:
        case kind_oil_lamp:
            // A lamp with age 1500 runs 1350 turns down to 150, then 50, 50, 25 and 25, stopping
            // at each mark that burn_lamp reports.
            turns = o->age > 150  ? o->age - 150
                    : o->age > 100 ? o->age - 100
                    : o->age > 50  ? o->age - 50
                    : o->age > 25  ? o->age - 25
                                   : o->age;
            break;
        default:
            if (light_artifact) {
                timed = false;
                radius = 2;
            } else {
                impossible("begin burn: unexpected %s", object_short_name(o));
                turns = o->age;
            }
            break;
    }
    if (timed) {
        if (start_timer(turns, timer_kind_object, timer_burn_object, o)) {
            o->lit = true;
            // The whole stretch is paid in advance, so while it burns age holds what will be left
            // at its end, not what is left now.
            o->age -= turns;
            if (carried(o) && !already_lit) notify_inventory_changed();
        } else {
            o->lit = false;
        }
    } else {
        if (carried(o) && !already_lit) notify_inventory_changed();
        o->lit = true;
    }
    if (o->lit && !already_lit) {
        int x, y;
        if (object_map_position(o, &x, &y, 1 | 2)) new_light_source(x, y, radius, light_owner_object, o);
        else impossible("begin_burn: can't get obj position");
    }
}

void end_burn(object *o, bool timer_attached) {
    if (!o->lit) {
        impossible("end_burn: obj %s not lit", object_short_name(o));
        return;
    }
    // These burn without a timer, so a caller that passes true still gets their light removed
    // directly.
    if (o->kind == kind_magic_lamp || artifact_gives_light(o)) timer_attached = false;
    if (timer_attached) {
        // The clean-up puts the light out and gives back the unburnt turns.
        if (cancel_timer(timer_burn_object, o) == 0) impossible("end_burn: obj %s not timed!", object_short_name(o));
        // The clean-up has already removed the record and cleared lit; going on would look for the
        // record a second time.
        return;
    }
    del_light_source(light_owner_object, o);
    o->lit = false;
    if (carried(o)) notify_inventory_changed();
}

void cleanup_burn(void *argument, int64_t due) {
    object *o = static_cast<object *>(argument);
    if (!o->lit) {
        impossible("cleanup_burn: obj %s not lit", object_short_name(o));
        return;
    }
    del_light_source(light_owner_object, o);
    // Gives back the part of the prepaid stretch not burnt. Lit at turn 1000 with age 1500, a lamp
    // has age 150 and falls due at 2350; put out at 1200 it gets 1150 back and stands at 1300, 200
    // turns used.
    o->age = static_cast<int32_t>(o->age + (due - world_clock));
    o->lit = false;
    if (carried(o)) notify_inventory_changed();
}

// The timer's action when a stretch ends. Due on the current turn, it gives the messages for that
// mark; overdue, it settles the missed turns silently.
void burn_object(void *argument, int64_t due) {
    object *o = static_cast<object *>(argument);
    bool candles = is_candle_kind(o->kind);
    bool many = o->kind == kind_candelabrum ? o->enchantment > 1 : o->quantity > 1;

    // Fell due while the object was away from the hero: the lost turns at once.
    if (due != world_clock) {
        int64_t elapsed = world_clock - due;
        // Due at 2350 with age 150 and handled at 2400, a lamp loses 50 turns and goes on from
        // 100. If the missed turns equal or exceed age, it has burnt out meanwhile.
        if (elapsed < o->age) {
            o->age = static_cast<int32_t>(o->age - elapsed);
            begin_burn(o, true);
        } else {
            o->age = 0;
            end_burn(o, false);
            // Candles and oil are used up and deleted, after end_burn has dropped the record
            // pointing at them; lamps and lanterns stay with age 0.
            if (o->kind == kind_candelabrum) o->enchantment = 0;
            else if (candles || o->kind == kind_potion_oil) delete_object(o);
        }
        return;
    }

    int x = 0, y = 0;
    // Position and floor state are taken now because o may be deleted below, while the redraw at
    // the end still needs them.
    bool placed = object_map_position(o, &x, &y, 0);
    bool seen = placed && !hero_blind() && is_in_sight(x, y);
    bool on_floor = o->location == loc_floor;

    switch (o->kind) {
        case kind_brass_lantern:
        case kind_oil_lamp: burn_lamp(o, seen); break;
        case kind_potion_oil:
            if (seen) {
                if (on_floor) msg_you("see a burning potion of oil go out.");
                else show_message("%s potion of oil has burnt away.", owner_phrase(o));
            }
            end_burn(o, false);
            delete_object(o);
            break;
        case kind_candelabrum:
        case kind_tallow_candle:
        case kind_wax_candle:
            if (!burn_candles(o, seen, many)) on_floor = false;  // delete_object redrew the square
            break;
        default:
            impossible("burn_object: unexpeced obj %s", object_short_name(o));
            return;
    }
    if (on_floor && placed) update_square(x, y);
}
