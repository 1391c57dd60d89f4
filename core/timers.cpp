// The timer queue: timers of the level, the game, objects and monsters, in
// the order they fall due, their stored form in save and level files, and the
// debug listing.

#include "core/timers.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "core/bones_load.h"
#include "core/bytes.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/record_codec.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "objects/floor.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/objects.h"
#include "storage/game_end.h"

// Keeps delayed actions in one linked list sorted by due turn, so fire_due_timers need only look
// at the head. start_timer allocates an entry, and the list owns it until it is fired, cancelled
// or freed. An object counts its timers in timer_count, which must change together with the list.
// In a file an owner is an id instead of a pointer; after loading, entries carry timer_holds_id
// until relink_timers finds the objects, and until then their argument must not be used. Saving
// and freeing work on one range at a time, level or global.
timer_entry *timer_queue = nullptr;
// The id the next timer gets. It is stored with the global range only, so loading a level leaves
// it alone.
int32_t timer_id_counter = 1;

namespace {

// The row number is what entries and files hold as the function, so reordering rows would change
// the meaning of stored timers.
struct timer_function {
    timer_action action;
    // Called when a timer is cancelled or its object's timers are dropped, not when it fires or
    // when a range is freed.
    timer_action cleanup;  // none for most
    const char *name;
};

// Adapts revive_mon to the timer_action signature; the due turn is not passed on.
void revive_corpse(void *argument, int64_t) { revive_mon(static_cast<object *>(argument)); }

// action              clean-up        name
const timer_function timer_functions[] = {
    {rot_organic,        nullptr,        "rot_organic"},
    {rot_corpse,         nullptr,        "rot_corpse"},
    {revive_corpse,      nullptr,        "revive_mon"},
    {burn_object,        cleanup_burn,   "burn_object"},
    {hatch_egg,          nullptr,        "hatch_egg"},
    {fig_transform,      nullptr,        "fig_transform"},
};
static_assert(sizeof timer_functions / sizeof timer_functions[0] == timer_function_count);

bool valid_function(int function) { return function >= 0 && function < timer_function_count; }

// Before the first entry due at or after the new one: of equal turns the
// newest comes first.
void insert_timer(timer_entry *t) {
    // link addresses the pointer that leads to an entry, so the head needs no case of its own,
    // here and in the removals below.
    timer_entry **link = &timer_queue;
    while (*link && (*link)->due < t->due) link = &(*link)->next;
    t->next = *link;
    *link = t;
}

object *timer_object(const timer_entry *t) { return static_cast<object *>(t->argument); }

void uncount_on_object(const timer_entry *t) {
    // With timer_holds_id set there is no object pointer to follow yet.
    if (t->kind != timer_kind_object || (t->flags & timer_holds_id)) return;
    object *o = timer_object(t);
    if (o->timer_count) --o->timer_count;
}

// Unlinks the entry behind link and returns it.
timer_entry *unlink_at(timer_entry **link) {
    timer_entry *t = *link;
    *link = t->next;
    t->next = nullptr;
    return t;
}

bool in_range(const timer_entry *t, int range) {
    bool local = timer_is_local(t);
    // The two ranges split the queue without overlap: an entry is in exactly one of them.
    return range == timer_range_global ? !local : local;
}

// The range's timers go without their clean-ups: their owners go with them.
void free_timer_range(int range) {
    for (timer_entry **link = &timer_queue; *link;) {
        // Judging the range may follow the owner's location, and uncounting writes to the object,
        // so owners must still exist when a range is freed.
        if (!in_range(*link, range)) {
            link = &(*link)->next;
            continue;
        }
        // link is not advanced after a removal, as it already leads to the next entry.
        timer_entry *t = unlink_at(link);
        uncount_on_object(t);
        std::free(t);
    }
}

const char *timer_kind_word(int kind) {
    switch (kind) {
        case timer_kind_level: return "level";
        case timer_kind_global: return "global";
        case timer_kind_object: return "object";
        case timer_kind_monster: return "monster";
        default: return "unknown";
    }
}

}  // namespace

const char *timer_function_name(int function) { return valid_function(function) ? timer_functions[function].name : "unknown"; }

bool start_timer(int32_t delay, int kind, int function, void *argument) {
    // The number indexes timer_functions when the timer fires, so a bad one stops the game here
    // rather than later.
    if (!valid_function(function)) panic("start_timer");
    timer_entry *t = static_cast<timer_entry *>(std::calloc(1, sizeof(timer_entry)));
    if (!t) panic("start_timer: out of memory");
    // A delay of 0 or less is due at once and runs at the next fire_due_timers. Nothing looks for
    // an equal timer, so the same function and argument can be queued twice.
    t->due = world_clock + delay;
    t->timer_id = timer_id_counter++;
    t->kind = static_cast<int16_t>(kind);
    t->function = static_cast<int16_t>(function);
    t->argument = argument;
    insert_timer(t);
    // Balanced by uncount_on_object when the timer fires, is cancelled or is freed with its range.
    if (kind == timer_kind_object) ++static_cast<object *>(argument)->timer_count;
    return true;
}

// Removes the first match, which is the one due soonest, and returns its due turn, or 0 if there
// is none. Further matches stay queued.
int64_t cancel_timer(int function, void *argument) {
    for (timer_entry **link = &timer_queue; *link; link = &(*link)->next) {
        timer_entry *t = *link;
        if (t->function != function || t->argument != argument || (t->flags & timer_holds_id)) continue;
        // Taken out before the clean-up runs, so the clean-up no longer meets this entry in the
        // queue.
        unlink_at(link);
        uncount_on_object(t);
        int64_t due = t->due;
        if (valid_function(t->function) && timer_functions[t->function].cleanup)
            timer_functions[t->function].cleanup(t->argument, due);
        std::free(t);
        return due;
    }
    return 0;
}

void fire_due_timers() {
    // The head is read afresh each time round, because an action may start or cancel timers. At
    // clock 100, timers due at 98 and 100 fire and one due at 103 stays. A timer started by an
    // action and already due fires in this same call, so an action that keeps restarting itself
    // with delay 0 would never let the loop end.
    while (timer_queue && timer_queue->due <= world_clock) {
        timer_entry *t = unlink_at(&timer_queue);
        // An owner never found again is no timer of this game any more.
        if (!(t->flags & timer_holds_id)) {
            // Counted off before the action, which may destroy the object.
            uncount_on_object(t);
            // The action gets the planned turn, which is earlier than the clock if the timer fires
            // late.
            if (valid_function(t->function)) timer_functions[t->function].action(t->argument, t->due);
        }
        std::free(t);
    }
}

void drop_object_timers(object *o) {
    for (timer_entry **link = &timer_queue; *link;) {
        timer_entry *t = *link;
        if (t->kind != timer_kind_object || t->argument != o || (t->flags & timer_holds_id)) {
            link = &t->next;
            continue;
        }
        unlink_at(link);
        if (valid_function(t->function) && timer_functions[t->function].cleanup)
            timer_functions[t->function].cleanup(t->argument, t->due);
        std::free(t);
    }
    // The loop does not count down one by one; the total is cleared here instead.
    o->timer_count = 0;
}

// Copies keep the turns left: a timer due at 130 with the clock at 100 is started with delay 30
// and is due at 130 again, under a new id. start_timer also counts it on the receiving object.
void copy_object_timers(object *from, object *to) {
    // The copies go in before entries due at the same turn, never behind the
    // walk, so each original is met once.
    for (timer_entry *t = timer_queue; t; t = t->next)
        if (t->kind == timer_kind_object && t->argument == from && !(t->flags & timer_holds_id))
            start_timer(static_cast<int32_t>(t->due - world_clock), timer_kind_object, t->function, to);
}

void obj_move_timers(object *from, object *to) {
    int moved = 0;
    for (timer_entry *t = timer_queue; t; t = t->next)
        if (t->kind == timer_kind_object && t->argument == from && !(t->flags & timer_holds_id)) {
            // Only the owner changes. Due turn, id and place in the queue stay, so the list need
            // not be sorted again.
            t->argument = to;
            ++to->timer_count;
            ++moved;
        }
    // A count read from a damaged file may disagree: reported, and the
    // timers that really moved are the ones counted.
    if (moved != from->timer_count) impossible("obj_move_timers: moved %d timers, the object counted %d", moved, from->timer_count);
    from->timer_count = 0;
}

// ---------------------------------------------------------------------------
// Whether a timer belongs to the current level.

bool mon_is_local(const monster *m) {
    // Migrating, or following the hero off the level being left.
    for (const monster *list : {migrating_monsters, followers_list})
        for (const monster *w = list; w; w = w->next)
            if (w == m) return false;
    // A monster found on neither list counts as being on the level.
    return true;
}

// Follows containers outward until the outermost object's location decides: a thing in a bag that
// the hero carries goes from loc_contained to loc_invent and is not local. An object carried by a
// monster goes where the monster goes.
bool obj_is_local(const object *o) {
    for (;;) {
        switch (o->location) {
            case loc_floor:
            case loc_buried:
            case loc_onbill: return true;
            case loc_contained:
                if (!o->container) return true;
                o = o->container;
                continue;
            case loc_minvent: return !o->carrier || mon_is_local(o->carrier);
            case loc_invent:
            case loc_migrating:
            // Made and not placed yet: its maker places or frees it.
            case loc_free: return false;
            default: panic("obj_is_local");
        }
    }
}

// Decides which file a timer is saved in and when it is freed, so a timer travels with its owner.
bool timer_is_local(const timer_entry *t) {
    // An owner not relinked yet was read with the level it came from.
    if (t->flags & timer_holds_id) return true;
    switch (t->kind) {
        case timer_kind_level: return true;
        case timer_kind_global: return false;
        case timer_kind_object: return obj_is_local(timer_object(t));
        case timer_kind_monster: return mon_is_local(static_cast<const monster *>(t->argument));
        default: panic("timer_is_local");
    }
}

// ---------------------------------------------------------------------------
// The stored form: 24 bytes a timer, little-endian.
//   0 next (0)   4 due   8 id   12 kind   14 function   16 argument or owner id
//   20 flags     21 padding (3)

struct stored_timer {
    uint32_t next_mark;  // always 0
    // Narrowed to 32 bits from the entry's wider turn.
    int32_t due;
    int32_t id;
    int16_t kind;
    int16_t function;
    // The owner's id for object and monster timers, otherwise the plain value cut to 32 bits.
    uint32_t argument;
    uint8_t flags;
};

// One walk serves writing, reading and the size check below, so the three cannot drift apart. The
// order of the calls is the file layout.
template <class IO, class T>
constexpr void walk_timer_fields(IO &io, T &t) {
    io.u32(t.next_mark);
    io.i32(t.due);
    io.i32(t.id);
    io.i16(t.kind);
    io.i16(t.function);
    io.u32(t.argument);
    io.u8(t.flags);
    io.pad(3);
}
// 4 + 4 + 4 + 2 + 2 + 4 + 1 + 3 = 24 bytes.
static_assert(walked_size<stored_timer>([](auto &io, auto &t) { walk_timer_fields(io, t); }) == stored_timer_size);

void write_timer(byte_writer &out, const timer_entry *t) {
    uint32_t argument;
    // The flag is set on this copy only. The entry in the queue keeps its pointer, so play can go
    // on after a save.
    uint8_t flags = t->flags;
    if (t->kind == timer_kind_object || t->kind == timer_kind_monster) {
        // An owner not relinked yet already has its id at hand and is written back as it was read.
        if (flags & timer_holds_id) {
            argument = t->stored_id;
        } else {
            argument = t->kind == timer_kind_object ? timer_object(t)->id : static_cast<const monster *>(t->argument)->id;
            flags |= timer_holds_id;
        }
    } else if (t->kind == timer_kind_level || t->kind == timer_kind_global) {
        argument = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t->argument));
    } else {
        panic("write_timer");
    }
    const stored_timer s{0, static_cast<int32_t>(t->due), t->timer_id, t->kind, t->function, argument, flags};
    field_writer io{out};
    walk_timer_fields(io, s);
}

// Counting and writing share the range test, so the count in front agrees with the entries behind
// it. Entries go out in queue order.
int count_or_write_timers(byte_writer *out, int range, bool write) {
    int count = 0;
    for (const timer_entry *t = timer_queue; t; t = t->next) {
        if (!in_range(t, range)) continue;
        ++count;
        if (write && out) write_timer(*out, t);
    }
    return count;
}

void save_timer_queue(byte_writer &out, int mode, int range) {
    if (mode & (timer_save_count | timer_save_write)) {
        if (range == timer_range_global) out.put_i32(timer_id_counter);
        out.put_i32(count_or_write_timers(nullptr, range, false));
        count_or_write_timers(&out, range, true);
    }
    // Last, because writing still needs the entries.
    if (mode & timer_save_free) free_timer_range(range);
}

bool load_timer_queue(byte_reader &in, int range, bool adjust, int64_t delta, std::string *error) {
    // Held aside until everything has been read: a failed load changes neither the counter nor the
    // queue.
    int32_t counter = timer_id_counter;
    if (range == timer_range_global) {
        if (!in.get_i32(&counter)) return set_codec_error(error, "timers: cut short");
        if (counter < 1) return set_codec_error(error, "timers: id counter %d", counter);
    }
    int32_t count;
    if (!in.get_i32(&count)) return set_codec_error(error, "timers: cut short");
    // Checked before any entry is allocated. With 100 bytes left at most 4 timers of 24 bytes fit,
    // so a count of 5 is refused.
    if (count < 0 || static_cast<size_t>(count) > in.remaining() / stored_timer_size)
        return set_codec_error(error, "timers: count %d does not fit the bytes left", count);
    timer_entry *read = nullptr;
    // Frees the entries read so far, which are not in the queue yet.
    auto fail = [&](const char *why, int value) {
        while (timer_entry *t = read) {
            read = t->next;
            std::free(t);
        }
        return set_codec_error(error, "timers: %s (%d)", why, value);
    };
    field_reader io{in};
    for (int32_t i = 0; i < count; ++i) {
        stored_timer s{};
        walk_timer_fields(io, s);
        if (!io.ok) return fail("cut short", i);
        const int32_t due = s.due, id = s.id;
        const int16_t kind = s.kind, function = s.function;
        const uint32_t argument = s.argument;
        const uint8_t flags = s.flags;
        if (kind < timer_kind_level || kind > timer_kind_monster) return fail("a timer of no known kind", kind);
        if (!valid_function(function)) return fail("a timer of no known function", function);
        if (flags & ~timer_holds_id) return fail("unknown flag bits", flags);
        bool owned = kind == timer_kind_object || kind == timer_kind_monster;
        // An owner is always stored as its id, a value never is.
        if (owned != ((flags & timer_holds_id) != 0)) return fail("an owner not stored as an id", kind);
        if (owned && argument == 0) return fail("an owner id of 0", kind);
        timer_entry *t = static_cast<timer_entry *>(std::calloc(1, sizeof(timer_entry)));
        if (!t) panic("load_timer_queue: out of memory");
        // Timers of a bones level move by delta: with a shift of 500, one due at 120 becomes due
        // at 620.
        t->due = adjust ? due + delta : due;
        t->timer_id = id;
        t->kind = kind;
        t->function = function;
        t->flags = flags;
        if (owned) t->stored_id = argument;
        else t->argument = reinterpret_cast<void *>(static_cast<uintptr_t>(argument));
        t->next = read;
        read = t;
    }
    in = io.r;
    // The read list is in reverse file order, and insert_timer puts the newest first among equal
    // turns, so the two reversals cancel. If A and B are both due at 50, B goes in first and A
    // lands before it, as in the file.
    while (timer_entry *t = read) {
        read = t->next;
        insert_timer(t);
    }
    timer_id_counter = counter;
    return true;
}

// Needs the objects to be loaded already, and has to run before timers are fired: a due entry that
// still holds an id is thrown away without its action.
bool relink_timers(bool (*translate)(uint32_t, uint32_t *), std::string *error) {
    for (timer_entry *t = timer_queue; t; t = t->next) {
        if (!(t->flags & timer_holds_id)) continue;
        // Monster timers are accepted by the loader, but owners are looked up among objects only.
        if (t->kind != timer_kind_object)
            return set_codec_error(error, "timers: a %s timer's owner cannot be found again", timer_kind_word(t->kind));
        // Without a translation the stored id is looked up unchanged.
        uint32_t id = t->stored_id;
        if (translate && !translate(t->stored_id, &id))
            return set_codec_error(error, "timers: object id %u has no restored id", t->stored_id);
        object *o = find_object_anywhere(id);
        if (!o) return set_codec_error(error, "timers: cannot find object id %u", id);
        // timer_count is not raised, as the object brings its count from the file. Clearing the
        // flag below makes the entry an ordinary one again.
        t->argument = o;
        t->stored_id = 0;
        t->flags &= static_cast<uint8_t>(~timer_holds_id);
    }
    return true;
}

// Does not touch the objects' counts or run clean-ups; reset_global_timers lowers the counts
// first.
void free_all_timers() {
    while (timer_entry *t = timer_queue) {
        timer_queue = t->next;
        std::free(t);
    }
}

// ---------------------------------------------------------------------------
// The manifest rows.

void save_level_timers(byte_writer &out) { save_timer_queue(out, timer_save_write, timer_range_level); }
bool restore_level_timers(byte_reader &in, std::string *error) {
    // Due turns are shifted only while a bones level is being loaded.
    return load_timer_queue(in, timer_range_level, bones_loading(), bones_time_shift(), error);
}
void free_level_timers() { free_timer_range(timer_range_level); }

void save_global_timers(byte_writer &out) { save_timer_queue(out, timer_save_write, timer_range_global); }
bool restore_global_timers(byte_reader &in, std::string *error) {
    return load_timer_queue(in, timer_range_global, false, 0, error);
}
// Every timer goes: the level's have gone with it already, or go with it now.
void reset_global_timers() {
    for (timer_entry *t = timer_queue; t; t = t->next) uncount_on_object(t);
    free_all_timers();
    timer_id_counter = 1;
}

// ---------------------------------------------------------------------------

void check_timer_sanity() {
    // Reports an object that has a timer but a count of zero; other mismatches go unnoticed here.
    for (const timer_entry *t = timer_queue; t; t = t->next)
        if (t->kind == timer_kind_object && !(t->flags & timer_holds_id) && timer_object(t)->timer_count == 0)
            impossible("timer sanity: untimed obj %p, timer %ld", t->argument, static_cast<long>(t->timer_id));
}

int show_timer_queue() {
    // A port without open_window is treated like a failed open: nothing is listed, and the result
    // is 0 either way.
    int window = active_port.open_window ? active_port.open_window(window_type_text) : -1;
    if (window < 0) return 0;
    char line[message_line_size];
    std::snprintf(line, sizeof line, "Current time = %ld.", static_cast<long>(world_clock));
    active_port.write_text(window, 0, line);
    active_port.write_text(window, 0, "");
    active_port.write_text(window, 0, "Active timeout queue:");
    active_port.write_text(window, 0, "");
    if (!timer_queue) {
        active_port.write_text(window, 0, "<empty>");
    } else {
        active_port.write_text(window, 0, "timeout  id   kind   call");
        for (const timer_entry *t = timer_queue; t; t = t->next) {
            std::snprintf(line, sizeof line, " %4ld   %4ld  %-6s %s(%p)", static_cast<long>(t->due),
                          static_cast<long>(t->timer_id), timer_kind_word(t->kind), timer_function_name(t->function),
                          t->argument);
            active_port.write_text(window, 0, line);
        }
    }
    active_port.show_window(window, true);
    active_port.close_window(window);
    return 0;
}
