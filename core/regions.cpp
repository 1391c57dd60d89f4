// Regions of the current level and the gas clouds made of them: their
// squares, who is inside, their ageing each turn, the crossings of their
// borders by the hero and by monsters, and their part of the level file.

#include "core/regions.h"

#include <cstdlib>
#include <cstring>

#include "core/bones_load.h"
#include "core/bytes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/turn_cycle.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "storage/game_end.h"

namespace {

// The accessors hand out references into current_level, so the code below grows, shrinks and
// replaces the level's own region list rather than a copy. Slots below the count hold regions the
// list owns. Their order carries no meaning, because a removal moves the last region into the gap.
region_info **&regions() { return current_level.regions; }
int &region_count() { return current_level.region_count; }
int &region_capacity() { return current_level.region_capacity; }

// Memory comes back zeroed, and the rest leans on that: a fresh region has null messages, no
// monsters, no attachment and is not visible. A request for 0 bytes still gets one byte, so a null
// result can only mean failure, which panics.
void *allocate(size_t n) {
    void *p = std::calloc(1, n ? n : 1);
    if (!p) panic("regions: out of memory");
    return p;
}

// Widens the box just enough to hold r as well. It only ever grows, so a box built this way covers
// every rectangle fed to it.
void grow_box(region_rect &box, const region_rect &r) {
    if (r.lx < box.lx) box.lx = r.lx;
    if (r.ly < box.ly) box.ly = r.ly;
    if (r.hx > box.hx) box.hx = r.hx;
    if (r.hy > box.hy) box.hy = r.hy;
}

using region_action = bool (*)(region_info *, monster *);
// action
const region_action region_actions[] = {
    gas_cloud_inside,
    gas_cloud_expire,
};
// The position in the table is the action number used by the region_gas_cloud constants and
// written to level files, so a new action belongs at the end. The assertion compares only the
// number of rows, not their order.
static_assert(sizeof region_actions / sizeof region_actions[0] == region_action_count);

// A number outside the table, region_no_action included, answers true. What true means depends on
// the caller: the step is allowed, the region may go, or the monster leaves the list of those
// inside.
bool run_action(int16_t index, region_info *region, monster *m) {
    if (index < 0 || index >= region_action_count) return true;
    return region_actions[index](region, m);
}

// Redraws the region's squares that the hero sees.
void redraw_region(const region_info *region) {
    // The bounding box only limits the search. Squares in it that no rectangle covers are skipped,
    // as are those out of the hero's sight.
    const region_rect &b = region->bounding_box;
    for (int x = b.lx; x <= b.hx; ++x)
        for (int y = b.ly; y <= b.hy; ++y)
            if (within_map_array(x, y) && inside_region(region, x, y) && is_in_sight(x, y)) update_square(x, y);
}

// Off the list first, so that its squares show what is under them again.
void remove_region_at(int index) {
    region_info *region = regions()[index];
    // The last region fills the gap, so removing index 1 of 4 puts the old region 3 at index 1. A
    // loop that removes as it goes must therefore run from the end, where the region moved in has
    // already been visited.
    regions()[index] = regions()[--region_count()];
    regions()[region_count()] = nullptr;
    if (region->visible) redraw_region(region);
    free_region(region);
}

void show_message_text(const char *text) {
    if (text) show_message("%s", text);
}

// Whether the step from inside (or outside) to (x, y) is let through by the
// region's can-enter and can-leave actions, for the hero (m none) or m.
bool crossing_allowed(region_info *region, bool inside, int x, int y, monster *m) {
    // Where the walker was comes from the caller's record, and only the destination is tested by
    // geometry. A step that stays inside or stays outside crosses no border and asks no action.
    bool to_inside = inside_region(region, x, y);
    if (!inside && to_inside && region->can_enter_action != region_no_action)
        return run_action(region->can_enter_action, region, m);
    if (inside && !to_inside && region->can_leave_action != region_no_action)
        return run_action(region->can_leave_action, region, m);
    return true;
}

// The region goes at the end of the level's list, which grows by 10.
void append_region(region_info *region) {
    // The capacity is 0 on a cleared level, so the first region allocates room for 10. The copy is
    // skipped when there is nothing to copy, since the old array may be null then.
    if (region_count() == region_capacity()) {
        int capacity = region_capacity() + 10;
        region_info **more = static_cast<region_info **>(allocate(sizeof(region_info *) * static_cast<size_t>(capacity)));
        if (region_count()) std::memcpy(more, regions(), sizeof(region_info *) * static_cast<size_t>(region_count()));
        std::free(regions());
        regions() = more;
        region_capacity() = capacity;
    }
    // The list takes ownership here: the region is later freed by its removal or by clear_regions.
    regions()[region_count()++] = region;
}

}  // namespace

// All four edges belong to the rectangle, so one with equal corners covers a single square.
bool inside_rect(const region_rect &r, int x, int y) { return x >= r.lx && x <= r.hx && y >= r.ly && y <= r.hy; }

// The box is a quick refusal; a square inside it still has to lie in one of the rectangles.
// Rectangles may overlap, and a null region holds nothing.
bool inside_region(const region_info *region, int x, int y) {
    if (!region || !inside_rect(region->bounding_box, x, y)) return false;
    for (int i = 0; i < region->rect_count; ++i)
        if (inside_rect(region->rects[i], x, y)) return true;
    return false;
}

region_info *create_region(const region_rect *rects, int count) {
    region_info *region = static_cast<region_info *>(allocate(sizeof(region_info)));
    // The box starts inside out so that the first rectangle replaces all four edges: (5,3)-(7,4)
    // turns 99,99,0,0 into 5,3,7,4. With no rectangles it stays inside out and contains no square.
    region->bounding_box = {99, 99, 0, 0};
    region->rects = static_cast<region_rect *>(allocate(sizeof(region_rect) * static_cast<size_t>(count)));
    region->rect_count = static_cast<int16_t>(count);
    for (int i = 0; i < count; ++i) {
        region->rects[i] = rects[i];
        grow_box(region->bounding_box, rects[i]);
    }
    // Zeroed memory would mean an expired region whose six actions are all the first row of the
    // table, so the lifetime and the actions must be set to -1 explicitly.
    region->ttl = -1;
    region->expire_action = region->can_enter_action = region->enter_action = region_no_action;
    region->can_leave_action = region->leave_action = region->inside_action = region_no_action;
    region->region_flags = region_not_heros_doing;
    return region;
}

// The array is reallocated for each added rectangle, so pointers into the old one become invalid.
// Neither the monsters inside nor the hero's mark is brought up to date, so growing a region
// already on the level needs a resync afterwards.
void add_rect(region_info *region, const region_rect &r) {
    region_rect *more = static_cast<region_rect *>(allocate(sizeof(region_rect) * static_cast<size_t>(region->rect_count + 1)));
    if (region->rect_count) std::memcpy(more, region->rects, sizeof(region_rect) * static_cast<size_t>(region->rect_count));
    std::free(region->rects);
    region->rects = more;
    region->rects[region->rect_count++] = r;
    // Without this the new squares could fall outside the box, and inside_region would refuse them
    // before looking at the rectangles.
    grow_box(region->bounding_box, r);
}

bool mon_in_region(const region_info *region, const monster *m) {
    for (int i = 0; i < region->monster_count; ++i)
        if (region->monsters_inside[i] == m->id) return true;
    return false;
}

// No check is made for an id already listed; the crossing and resync code asks mon_in_region
// first. A doubled id would suffer the inside action twice a turn. Ids are stored instead of
// pointers, so the list can be saved and looked up again later.
void add_mon_to_region(region_info *region, const monster *m) {
    if (region->monster_count == region->monster_capacity) {
        int capacity = region->monster_capacity + 5;
        uint32_t *more = static_cast<uint32_t *>(allocate(sizeof(uint32_t) * static_cast<size_t>(capacity)));
        if (region->monster_count)
            std::memcpy(more, region->monsters_inside, sizeof(uint32_t) * static_cast<size_t>(region->monster_count));
        std::free(region->monsters_inside);
        region->monsters_inside = more;
        region->monster_capacity = static_cast<int16_t>(capacity);
    }
    region->monsters_inside[region->monster_count++] = m->id;
}

void remove_mon_from_region(region_info *region, const monster *m) {
    for (int i = 0; i < region->monster_count; ++i)
        if (region->monsters_inside[i] == m->id) {
            // The last id takes the free slot, so the order of the ids changes. When the monster
            // is not listed, nothing happens.
            region->monsters_inside[i] = region->monsters_inside[--region->monster_count];
            return;
        }
}

// Frees the region and the four blocks it owns but leaves the level's list alone, so a listed
// region goes through remove_region instead. Null is accepted, and so is a half-read region, whose
// unread pointers are still null.
void free_region(region_info *region) {
    if (!region) return;
    std::free(region->rects);
    std::free(region->enter_message);
    std::free(region->leave_message);
    std::free(region->monsters_inside);
    std::free(region);
}

// Expects a region with an empty monster list that is not yet on the level, and takes ownership of
// it. Those already standing there are marked as inside without any message, permission check or
// enter action.
void add_region(region_info *region) {
    append_region(region);
    const region_rect &b = region->bounding_box;
    for (int x = b.lx; x <= b.hx; ++x)
        for (int y = b.ly; y <= b.hy; ++y) {
            // The map check comes first because x and y index the monster grid on the next line.
            if (!within_map_array(x, y) || !inside_region(region, x, y)) continue;
            monster *m = current_level.monsters[x][y];
            if (m && !m->buried) add_mon_to_region(region, m);
        }
    if (region->visible) redraw_region(region);
    if (inside_region(region, hero.x, hero.y)) region->region_flags |= region_hero_inside;
    else region->region_flags &= static_cast<uint8_t>(~region_hero_inside);
}

// The region is freed, so the caller's pointer is dead afterwards. A region that is not on the
// list is left as it is.
void remove_region(region_info *region) {
    for (int i = 0; i < region_count(); ++i)
        if (regions()[i] == region) {
            remove_region_at(i);
            return;
        }
}

// Frees without redrawing or running expire actions. The pointer, count and capacity are reset
// together, so the next append starts from an empty list.
void clear_regions() {
    for (int i = 0; i < region_count(); ++i) free_region(regions()[i]);
    std::free(regions());
    regions() = nullptr;
    region_count() = region_capacity() = 0;
}

// Two passes: the first deals with regions that had already reached 0, the second lowers the
// others. A region with 1 turn left drops to 0 here, still acts on those inside, and is removed or
// renewed on the next call.
void age_regions() {
    for (int i = region_count() - 1; i >= 0; --i) {
        region_info *region = regions()[i];
        if (region->ttl != 0) continue;
        // An expire action that returns false keeps the region and has to set a new lifetime
        // itself; left at 0, it would be asked again next turn.
        if (region->expire_action == region_no_action || run_action(region->expire_action, region, nullptr))
            remove_region_at(i);
    }
    for (int i = 0; i < region_count(); ++i) {
        region_info *region = regions()[i];
        if (region->ttl > 0) --region->ttl;
        // This skip is needed for more than speed: running the missing action would answer true,
        // and the loop below would then strike every monster off the list.
        if (region->inside_action == region_no_action) continue;
        // The hero's result is ignored; only for monsters does true mean removal.
        if (region->region_flags & region_hero_inside) run_action(region->inside_action, region, nullptr);
        // k moves on only when the id stays, because a removal puts an id not yet looked at into
        // the same slot.
        for (int k = 0; k < region->monster_count;) {
            monster *m = find_monster_by_id(region->monsters_inside[k], 1);
            if (m && m->hit_points > 0 && !run_action(region->inside_action, region, m)) {
                ++k;
                continue;
            }
            // Gone, or dead of it: the last id takes the slot, looked at next.
            region->monsters_inside[k] = region->monsters_inside[--region->monster_count];
        }
    }
}

// Every region is asked before any mark changes, so a refusal leaves all marks, messages and
// effects untouched. After that all leavings come before all enterings: stepping from one cloud
// straight into another shows the first one's leave message, then the second one's enter message.
bool hero_crosses_regions(int x, int y) {
    for (int i = 0; i < region_count(); ++i) {
        region_info *region = regions()[i];
        if (!region->attached_to_hero &&
            !crossing_allowed(region, region->region_flags & region_hero_inside, x, y, nullptr))
            return false;
    }
    for (int i = 0; i < region_count(); ++i) {
        region_info *region = regions()[i];
        if (region->attached_to_hero) continue;
        if ((region->region_flags & region_hero_inside) && !inside_region(region, x, y)) {
            // The mark changes before the message and the action run, so an action that reads it
            // sees the hero as already gone. Entering follows the same order.
            region->region_flags &= static_cast<uint8_t>(~region_hero_inside);
            show_message_text(region->leave_message);
            if (region->leave_action != region_no_action) run_action(region->leave_action, region, nullptr);
        }
    }
    for (int i = 0; i < region_count(); ++i) {
        region_info *region = regions()[i];
        if (region->attached_to_hero) continue;
        if (!(region->region_flags & region_hero_inside) && inside_region(region, x, y)) {
            region->region_flags |= region_hero_inside;
            show_message_text(region->enter_message);
            if (region->enter_action != region_no_action) run_action(region->enter_action, region, nullptr);
        }
    }
    return true;
}

// Same three passes as for the hero: permission, leaving, entering. The monster list stands in for
// the hero's flag, and no messages are shown. A region attached to this monster is passed over, so
// the monster neither leaves nor enters it.
bool monster_crosses_regions(monster *m, int x, int y) {
    auto attached = [m](const region_info *region) { return region->attached_monster == m->id; };
    for (int i = 0; i < region_count(); ++i) {
        region_info *region = regions()[i];
        if (!attached(region) && !crossing_allowed(region, mon_in_region(region, m), x, y, m)) return false;
    }
    for (int i = 0; i < region_count(); ++i) {
        region_info *region = regions()[i];
        // Being listed means the monster was inside before the step, so only a listed monster
        // whose new square lies outside is leaving.
        if (attached(region) || !mon_in_region(region, m) || inside_region(region, x, y)) continue;
        remove_mon_from_region(region, m);
        if (region->leave_action != region_no_action) run_action(region->leave_action, region, m);
    }
    for (int i = 0; i < region_count(); ++i) {
        region_info *region = regions()[i];
        if (attached(region) || mon_in_region(region, m) || !inside_region(region, x, y)) continue;
        add_mon_to_region(region, m);
        if (region->enter_action != region_no_action) run_action(region->enter_action, region, m);
    }
    return true;
}

// The flag is worked out from the hero's present position, so this must run after the hero has
// been moved.
void update_hero_regions() {
    for (int i = 0; i < region_count(); ++i) {
        region_info *region = regions()[i];
        if (inside_region(region, hero.x, hero.y)) region->region_flags |= region_hero_inside;
        else region->region_flags &= static_cast<uint8_t>(~region_hero_inside);
    }
}

// Uses the monster's own coordinates, so they must already be the new ones. The list is touched
// only where it disagrees with the position, which keeps an id from being added twice.
void resync_monster_regions(monster *m) {
    for (int i = 0; i < region_count(); ++i) {
        region_info *region = regions()[i];
        bool listed = mon_in_region(region, m);
        bool inside = inside_region(region, m->x, m->y);
        if (listed && !inside) remove_mon_from_region(region, m);
        else if (!listed && inside) add_mon_to_region(region, m);
    }
}

region_info *visible_region_at(int x, int y) {
    for (int i = 0; i < region_count(); ++i) {
        region_info *region = regions()[i];
        // A region with no turns left stays on the list until the next ageing but is no longer
        // reported here; -1, meaning forever, passes the test.
        if (region->visible && region->ttl != 0 && inside_region(region, x, y)) return region;
    }
    return nullptr;
}

void show_region(region_info *region, int x, int y) { show_glyph(x, y, region->glyph); }

// ---------------------------------------------------------------------------
// The level file's part, field by field:
//   turn at saving (4), count (4), then per region: bounding box (4),
//   rect count (2), each rectangle (4), attached to hero (1), attached
//   monster (4), enter and leave messages (length 4, 0 none, then the
//   characters), ttl and the six actions (7 x 2), flags (1), monster count
//   (2), each id (4), visible (1), glyph (4), argument (4).

namespace {

constexpr uint32_t longest_region_message = 255;
constexpr int most_region_rects = 1000;

// The fixed runs of a region's record, between its variable parts.
template <class IO, class R>
constexpr void walk_rect_fields(IO &io, R &r) {
    io.i8(r.lx);
    io.i8(r.ly);
    io.i8(r.hx);
    io.i8(r.hy);
}
static_assert(walked_size<region_rect>([](auto &io, auto &r) { walk_rect_fields(io, r); }) == 4);

// In memory this struct may have padding; walking the fields stores exactly 1 + 4 bytes.
struct stored_attachment {
    uint8_t to_hero;
    uint32_t monster;
};
template <class IO, class R>
constexpr void walk_attachment_fields(IO &io, R &r) {
    io.u8(r.to_hero);
    io.u32(r.monster);
}
static_assert(walked_size<stored_attachment>([](auto &io, auto &r) { walk_attachment_fields(io, r); }) == 5);

// The lifetime and the six actions, the flags and the count of monsters inside.
struct stored_region_acts {
    int16_t ttl, expire, can_enter, enter, can_leave, leave, inside;
    uint8_t flags;
    int16_t monster_count;
};
template <class IO, class R>
constexpr void walk_region_acts(IO &io, R &r) {
    io.i16(r.ttl);
    io.i16(r.expire);
    io.i16(r.can_enter);
    io.i16(r.enter);
    io.i16(r.can_leave);
    io.i16(r.leave);
    io.i16(r.inside);
    io.u8(r.flags);
    io.i16(r.monster_count);
}
// Seven two-byte numbers, one flag byte and a two-byte count: 14 + 1 + 2 = 17.
static_assert(walked_size<stored_region_acts>([](auto &io, auto &r) { walk_region_acts(io, r); }) == 17);

struct stored_region_look {
    uint8_t visible;
    int32_t glyph, argument;
};
template <class IO, class R>
constexpr void walk_region_look(IO &io, R &r) {
    io.u8(r.visible);
    io.i32(r.glyph);
    io.i32(r.argument);
}
static_assert(walked_size<stored_region_look>([](auto &io, auto &r) { walk_region_look(io, r); }) == 9);

// Null and an empty string are both written as length 0, so either one comes back as null. The
// terminating zero is not stored.
void put_message(field_writer &io, const char *text) {
    uint32_t n = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    io.u32(n);
    if (n) io.bytes(text, n);
}
bool get_message(field_reader &io, char **text, std::string *error) {
    uint32_t n = 0;
    io.u32(n);
    if (!io.ok) return set_codec_error(error, "regions: cut short");
    // The length is checked before memory is taken for it, so a damaged file cannot ask for a huge
    // block.
    if (n > longest_region_message || n > io.r.remaining())
        return set_codec_error(error, "regions: a message of %u characters", n);
    if (n == 0) return true;
    *text = static_cast<char *>(allocate(n + 1));
    // The text already hangs on the region at this point, so on failure the caller's free_region
    // releases it.
    io.bytes(*text, n);
    if (!io.ok) return set_codec_error(error, "regions: cut short");
    (*text)[n] = '\0';
    // An embedded zero would end the text early and make its real length differ from the stored
    // one.
    if (std::strlen(*text) != n) return set_codec_error(error, "regions: a message with a zero inside");
    return true;
}

// Accepts -1 up to region_action_count - 1. Loading is stricter than run_action, which quietly
// answers true to an unknown number.
bool valid_action(int16_t index) { return index == region_no_action || (index >= 0 && index < region_action_count); }

// One region's bytes; the region is the caller's to free on failure.
bool read_region(field_reader &io, region_info *region, std::string *error) {
    region_rect box{};
    int16_t rect_count = 0;
    walk_rect_fields(io, box);
    io.i16(rect_count);
    if (!io.ok) return set_codec_error(error, "regions: cut short");
    // Each rectangle takes 4 bytes, so a count of 10 with 30 bytes left is refused before anything
    // is allocated.
    if (rect_count < 0 || rect_count > most_region_rects || static_cast<size_t>(rect_count) * 4 > io.r.remaining())
        return set_codec_error(error, "regions: %d rectangles", rect_count);
    region->rects = static_cast<region_rect *>(allocate(sizeof(region_rect) * static_cast<size_t>(rect_count)));
    region->bounding_box = {99, 99, 0, 0};
    for (int i = 0; i < rect_count; ++i) {
        region_rect &r = region->rects[i];
        walk_rect_fields(io, r);
        if (!io.ok) return set_codec_error(error, "regions: cut short");
        // Both corners must be in order and on the map, because squares of the region are later
        // used to index map arrays.
        if (r.lx < 0 || r.lx > r.hx || r.hx >= map_columns || r.ly < 0 || r.ly > r.hy || r.hy >= map_rows)
            return set_codec_error(error, "regions: a rectangle off the map (%d,%d)-(%d,%d)", r.lx, r.ly, r.hx, r.hy);
        ++region->rect_count;
        // The box is the rectangles' own: a stored one that disagrees is not trusted.
        grow_box(region->bounding_box, r);
    }
    stored_attachment attachment{};
    walk_attachment_fields(io, attachment);
    if (!io.ok) return set_codec_error(error, "regions: cut short");
    if (attachment.to_hero > 1) return set_codec_error(error, "regions: attached-to-hero byte %u", attachment.to_hero);
    region->attached_to_hero = attachment.to_hero;
    region->attached_monster = attachment.monster;
    if (!get_message(io, &region->enter_message, error) || !get_message(io, &region->leave_message, error)) return false;
    stored_region_acts acts{};
    walk_region_acts(io, acts);
    if (!io.ok) return set_codec_error(error, "regions: cut short");
    // -1 is the only negative lifetime with a meaning; a lower one would never count down and
    // never equal 0.
    if (acts.ttl < -1) return set_codec_error(error, "regions: a lifetime of %d", acts.ttl);
    for (int16_t action : {acts.expire, acts.can_enter, acts.enter, acts.can_leave, acts.leave, acts.inside})
        if (!valid_action(action)) return set_codec_error(error, "regions: no action %d", action);
    region->ttl = acts.ttl;
    region->expire_action = acts.expire;
    region->can_enter_action = acts.can_enter;
    region->enter_action = acts.enter;
    region->can_leave_action = acts.can_leave;
    region->leave_action = acts.leave;
    region->inside_action = acts.inside;
    region->region_flags = acts.flags;
    // Only the two known bits may be set, so a file with any other bit is refused instead of
    // having the bit dropped.
    if (region->region_flags & ~(region_hero_inside | region_not_heros_doing))
        return set_codec_error(error, "regions: unknown flag bits 0x%02x", region->region_flags);
    const int16_t monsters = acts.monster_count;
    if (monsters < 0 || static_cast<size_t>(monsters) * 4 > io.r.remaining())
        return set_codec_error(error, "regions: %d monsters inside", monsters);
    region->monsters_inside = static_cast<uint32_t *>(allocate(sizeof(uint32_t) * static_cast<size_t>(monsters)));
    // Capacity equals the stored count, so the next monster to enter makes add_mon_to_region
    // enlarge the array.
    region->monster_capacity = monsters;
    for (int i = 0; i < monsters; ++i) {
        io.u32(region->monsters_inside[i]);
        if (!io.ok) return set_codec_error(error, "regions: cut short");
        ++region->monster_count;
    }
    stored_region_look look{};
    walk_region_look(io, look);
    if (!io.ok) return set_codec_error(error, "regions: cut short");
    if (look.visible > 1) return set_codec_error(error, "regions: visible byte %u", look.visible);
    region->visible = look.visible;
    region->glyph = look.glyph;
    region->region_argument = look.argument;
    // The glyph is later passed to show_glyph, so it has to lie from 0 up to glyph_limit - 1.
    if (region->glyph < 0 || region->glyph >= glyph_limit) return set_codec_error(error, "regions: glyph %d", region->glyph);
    return true;
}

}  // namespace

// The turn is stored first so that loading can work out how long the level was left. The order
// here must match load_regions and read_region step for step.
void save_regions(byte_writer &out) {
    field_writer io{out};
    io.i32(static_cast<int32_t>(turn_count));
    io.i32(region_count());
    for (int i = 0; i < region_count(); ++i) {
        const region_info *r = regions()[i];
        walk_rect_fields(io, r->bounding_box);
        io.i16(r->rect_count);
        for (int k = 0; k < r->rect_count; ++k) walk_rect_fields(io, r->rects[k]);
        const stored_attachment attachment{static_cast<uint8_t>(r->attached_to_hero ? 1 : 0), r->attached_monster};
        walk_attachment_fields(io, attachment);
        put_message(io, r->enter_message);
        put_message(io, r->leave_message);
        const stored_region_acts acts{r->ttl,          r->expire_action, r->can_enter_action, r->enter_action,
                                      r->can_leave_action, r->leave_action, r->inside_action,  r->region_flags,
                                      r->monster_count};
        walk_region_acts(io, acts);
        for (int k = 0; k < r->monster_count; ++k) io.u32(r->monsters_inside[k]);
        const stored_region_look look{static_cast<uint8_t>(r->visible ? 1 : 0), r->glyph, r->region_argument};
        walk_region_look(io, look);
    }
}

// Replaces whatever regions the level had. On failure the list is left empty, with no half-loaded
// regions, and the caller's reader receives the new position only at the end, after success.
bool load_regions(byte_reader &in, bool ghostly, std::string *error) {
    clear_regions();
    int32_t saved_turn = 0, count = 0;
    field_reader io{in};
    io.i32(saved_turn);
    io.i32(count);
    if (!io.ok) return set_codec_error(error, "regions: cut short");
    // The smallest region takes 38 bytes.
    if (count < 0 || static_cast<size_t>(count) > io.r.remaining() / 38)
        return set_codec_error(error, "regions: count %d does not fit the bytes left", count);
    // A restore reads the level before the turn counters: no time has passed.
    int64_t elapsed = ghostly ? 0 : turn_count - saved_turn;
    if (elapsed < 0) elapsed = 0;
    for (int32_t i = 0; i < count; ++i) {
        region_info *region = static_cast<region_info *>(allocate(sizeof(region_info)));
        if (!read_region(io, region, error)) {
            free_region(region);
            clear_regions();
            return false;
        }
        // With 3 turns gone, a lifetime of 5 becomes 2; with 9 gone it becomes 0. Lifetimes of -1
        // are left alone, so permanent regions stay permanent.
        if (region->ttl >= 0) region->ttl = static_cast<int16_t>(region->ttl > elapsed ? region->ttl - elapsed : 0);
        if (ghostly) {
            // The saved mark belonged to the hero who left the bones, not to the present one. The
            // next line likewise keeps later deaths in the cloud from being credited to the
            // present hero.
            region->region_flags &= static_cast<uint8_t>(~region_hero_inside);
            region->region_flags |= region_not_heros_doing;
            // The monsters inside have ids of this game now; one the file
            // gave to nothing is no longer inside.
            for (int k = 0; k < region->monster_count;) {
                uint32_t id;
                // k moves on only after a successful lookup; otherwise the last id takes the slot
                // and is looked up in turn.
                if (lookup_restored_id(region->monsters_inside[k], &id)) region->monsters_inside[k++] = id;
                else region->monsters_inside[k] = region->monsters_inside[--region->monster_count];
            }
        }
        // Straight onto the list: the monsters inside came with it.
        append_region(region);
    }
    // Regions at 0 are dropped without their expire action, so a cloud that ran out while the hero
    // was away is not renewed. Running from the end keeps the moved-in region from being skipped.
    for (int i = region_count() - 1; i >= 0; --i)
        if (regions()[i]->ttl == 0) {
            free_region(regions()[i]);
            regions()[i] = regions()[--region_count()];
        }
    in = io.r;
    return true;
}

// Whether a bones level is being read decides the ghostly treatment: no ageing, ids translated and
// the hero's mark cleared.
bool restore_regions(byte_reader &in, std::string *error) { return load_regions(in, bones_loading(), error); }

// ---------------------------------------------------------------------------
// Gas clouds.

region_info *create_gas_cloud(int x, int y, int radius, int damage) {
    region_rect rects[max_sight_range * 2 + 1];
    int count = 0;
    int half_height = radius - 1;
    for (int i = 0; i < radius && count < static_cast<int>(sizeof rects / sizeof rects[0]); ++i, --half_height) {
        region_rect r{static_cast<int8_t>(x - i), static_cast<int8_t>(y - half_height), static_cast<int8_t>(x + i),
                      static_cast<int8_t>(y + half_height)};
        // Kept on the map.
        if (r.lx < 1) r.lx = 1;
        // Clipping happens for each rectangle, so a cloud by the map's edge loses only the part
        // that sticks out. Column 0 is kept out as well, since lx is held at 1 or more.
        if (r.hx > map_columns - 1) r.hx = map_columns - 1;
        if (r.ly < 0) r.ly = 0;
        if (r.hy > map_rows - 1) r.hy = map_rows - 1;
        rects[count++] = r;
    }
    region_info *cloud = create_region(rects, count);
    cloud->ttl = static_cast<int16_t>(rand_below(3) + 4);
    // create_region assumes the hero is not responsible. That is withdrawn only when the cloud
    // appears outside level creation and outside the monsters' moves; gas_cloud_inside uses the
    // flag to choose who gets the kill.
    if (!making_level && !gflags.monsters_moving) cloud->region_flags &= static_cast<uint8_t>(~region_not_heros_doing);
    cloud->inside_action = region_gas_cloud_inside;
    cloud->expire_action = region_gas_cloud_expire;
    cloud->region_argument = damage;
    cloud->visible = true;
    cloud->glyph = glyph_cmap_base + symbol_cloud;
    // Comes last because add_region redraws at once and needs visible and glyph already set.
    add_region(cloud);
    return cloud;
}

// Strong clouds thin out in stages: damage 10 becomes 5, then 2, and at 2 the cloud goes. Each
// renewal sets 2 turns before age_regions lowers lifetimes in the same call, so each weaker stage
// acts twice.
bool gas_cloud_expire(region_info *region, monster *) {
    if (region->region_argument < 5) return true;
    region->region_argument /= 2;
    region->ttl = 2;
    return false;
}

namespace {
// Golems, clouds and vortices, the undead, manes and the breathless take
// nothing from the gas.
bool kind_ignores_gas(const monster_kind *k) {
    // A null kind counts as affected by the gas.
    return k && (kind_is_nonliving(k) || kind_has1(k, mf1::breathless));
}
}  // namespace

// Called from age_regions once a turn for the hero (m null) and once for each listed monster. True
// tells it to strike the monster off the list, so a survivor must give false.
bool gas_cloud_inside(region_info *region, monster *m) {
    int damage = region->region_argument;
    if (!m) {
        if (kind_ignores_gas(hero_monster.kind) || has_property(prop_magical_breathing)) return false;
        // Blindness comes before the poison test: resistance spares the hero the damage but not
        // the eyes. Monsters are treated in the same order below.
        if (!hero_blind()) set_blindness(1, false);
        if (has_property(prop_poison_resistance) || (hero_monster.resistances & mres::poison)) {
            msg_you("cough!");
            return false;
        }
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        show_message("%s is burning your %s!", "Something", plural_of(hero_body_part(body_lung)));
        msg_you("cough and spit blood!");
        // The cloud's damage sets the size of the die and 5 is added flat, so even a thinned cloud
        // hurts by more than 5.
        take_damage(roll_die(damage) + 5, "gas cloud", 0);
        return false;
    }
    if (kind_ignores_gas(m->kind)) return false;
    if (is_in_sight(m->x, m->y)) show_message("%s coughs!", monster_the_name_cap(m));
    // Runs before the resistance test, so a monster that takes no damage is still angered, whoever
    // made the cloud.
    anger_monster(m);
    if (m->can_see && !kind_has1(m->kind, mf1::no_eyes)) {
        m->can_see = false;
        m->blind_timer = 1;
    }
    if (m->resistances & mres::poison) return false;
    m->hit_points -= roll_die(damage) + 5;
    if (m->hit_points >= 1) return false;
    // The flag decides between a death with no credit to the hero and a kill by the hero.
    if (region->region_flags & region_not_heros_doing) monster_killed_by(m, "gas cloud", 7);
    else hero_kills_monster(m);
    // Hit points are read again because the monster may have survived the killing call; if so, it
    // stays listed and is gassed again next turn.
    return m->hit_points <= 0;
}
