// The location chains: the floor list and square piles, the inventories,
// container contents and the migrating, buried and bill lists; moving
// objects on and off them, releasing records, and the debug check of all
// chains.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "combat/combat.h"
#include "core/bytes.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/timers.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

// Keeps each object on the chain that its location field names, and moves it from one chain to
// another. An object is taken off first, which sets its location to loc_free, and then put on the
// next chain; the adding methods panic on an object that is not free. obj_extract_self picks the
// way off from the location, so callers need not know where an object is. Floor objects are linked
// twice, through next in fobj and through nexthere in the pile of their square, and both links
// must change together. Releasing a record needs it free and emptied first. The save and restore
// methods at the end write the chains out and rebuild them.
object *invent = nullptr;
object *migrating_objects = nullptr;
// A reference, not a copy: setting bypass_flag sets the field in gflags.
bool &bypass_flag = gflags.bypass_marks_in_use;

// The words are indexed by location value, so their order must follow the loc_ constants. A value
// out of range gives "unknown" instead of reading past the table, which lets the debug check print
// damaged records.
const char *object_location_word(int location) {
    static const char *const words[location_count] = {"free",     "floor",     "contained", "invent",
                                                      "minvent",  "migrating", "buried",    "onbill"};
    return location >= 0 && location < location_count ? words[location] : "unknown";
}

namespace {


// Links o into the chain through next right after `after`.
void link_after(object *after, object *o) {
    // o takes over the old successor before `after` is changed; the other way round o would end up
    // pointing at itself.
    o->next = after->next;
    after->next = o;
}

}  // namespace

// Searches from the top of the pile and gives the first coin object. Null means no coins there, or
// a square off the map.
object *gold_pile_at(int x, int y) {
    if (!within_map_array(x, y)) return nullptr;
    for (object *o = object_piles[x][y]; o; o = o->nexthere)
        if (o->object_class == coin_class) return o;
    return nullptr;
}

// Contents are handled before the object itself, at any depth, so a crysknife inside a bag is
// changed as well when the bag is put down.
void release_held_object(object *o) {
    for (object *inside = o->contents; inside; inside = inside->next) release_held_object(inside);
    // A crysknife that leaves a hand turns back into a worm tooth; a fixed
    // one keeps its form nine times in ten.
    if (o->kind == kind_crysknife && (!o->erodeproof || rand_below(10) == 0)) {
        o->kind = kind_worm_tooth;
        o->object_class = object_kinds[kind_worm_tooth].object_class;
        o->erodeproof = false;
        // Worked out after the kind has changed, so that the weight is that of the tooth.
        o->weight = static_cast<uint32_t>(object_weight(o));
    }
}

// Puts a free object on the floor of a square, in the pile as well as in fobj. Both checks come
// before anything is changed, so a refused object has not been half linked.
void place_object(object *o, int x, int y) {
    if (o->location != loc_free) panic("place_object: obj not free");
    if (!within_map_array(x, y)) panic("place_object: position %d,%d off the map", x, y);
    release_held_object(o);
    object **pile = &object_piles[x][y];
    if (o->kind == kind_boulder) mark_sight_blocked(x, y);
    // With a pile of boulder, dagger, a ring put down gives boulder, ring, dagger. A second
    // boulder takes the other branch and becomes the new top.
    if (*pile && (*pile)->kind == kind_boulder && o->kind != kind_boulder) {
        // A boulder stays on top: the object goes right under it.
        o->nexthere = (*pile)->nexthere;
        (*pile)->nexthere = o;
    } else {
        o->nexthere = *pile;
        *pile = o;
    }
    o->x = static_cast<int8_t>(x);
    o->y = static_cast<int8_t>(y);
    o->location = loc_floor;
    // The floor chain takes each new object at its front, even one that went under a boulder, so
    // chain order and pile order can differ.
    o->next = fobj;
    fobj = o;
    // Done last, when the object already has its new square and location.
    if (o->timer_count) retime_corpse_for_ice(o, x, y, 0);
}

// The reverse of place_object. extract_nexthere takes the object off its pile and extract_nobj
// takes it off fobj and marks it free; x and y still hold the old square afterwards.
void remove_object(object *o) {
    if (o->location != loc_floor) panic("remove_object: obj not on floor");
    int x = o->x, y = o->y;
    if (!within_map_array(x, y)) panic("remove_object: position %d,%d off the map", x, y);
    if (o->kind == kind_boulder) mark_sight_clear(x, y);
    extract_nexthere(o, &object_piles[x][y]);
    extract_nobj(o, &fobj);
    if (o->timer_count) retime_corpse_for_ice(o, x, y, 0);
}

// Walks with a pointer to the link instead of to the object, so the head needs no case of its own.
// With A, B, C and o being B, link stops at A's next field, which then gets C. The container or
// carrier pointer is not cleared here; that is left to the caller. An object that is not on the
// chain ends in panic.
void extract_nobj(object *o, object **head) {
    for (object **link = head; *link; link = &(*link)->next) {
        if (*link == o) {
            *link = o->next;
            o->next = nullptr;
            o->location = loc_free;
            return;
        }
    }
    panic("extract_nobj: object lost");
}

// Takes the object off its square's pile and nothing more: next and location stay as they are, so
// extract_nobj has to be called too.
void extract_nexthere(object *o, object **head) {
    for (object **link = head; *link; link = &(*link)->nexthere) {
        if (*link == o) {
            *link = o->nexthere;
            o->nexthere = nullptr;
            return;
        }
    }
    panic("extract_nexthere: object lost");
}

// Takes an object off whatever chain its location names and leaves it free. For one that is
// already free it does nothing. The location must be right, since the wrong chain would be
// searched otherwise and extract_nobj would panic.
void obj_extract_self(object *o) {
    switch (o->location) {
        case loc_free: break;
        case loc_floor: remove_object(o); break;
        case loc_contained: {
            // The holder is kept in a local because o's own pointer is cleared before the weights
            // are updated. The update comes after the unlinking, so that o no longer counts.
            object *container = o->container;
            extract_nobj(o, &container->contents);
            o->container = nullptr;
            update_container_weights(container);
            break;
        }
        case loc_invent: remove_from_inventory(o); break;
        case loc_minvent:
            // The carrier is needed to find the chain, so it is cleared only after the unlinking.
            extract_nobj(o, monster_inventory_head(o->carrier));
            o->carrier = nullptr;
            break;
        case loc_migrating: extract_nobj(o, &migrating_objects); break;
        case loc_buried: extract_nobj(o, &buried_objects); break;
        case loc_onbill: extract_nobj(o, &bill_objects); break;
        default: panic("obj_extract_self"); break;
    }
}

// Gives 1 when a carried stack took the object in, and 0 when it was linked as a record of its own
// at the front. After a 1 the caller cannot count on its own pointer.
int add_to_minv(monster *m, object *o) {
    if (o->location != loc_free) panic("add_to_minv: obj not free");
    object **head = monster_inventory_head(m);
    for (object *carried = *head; carried; carried = carried->next)
        if (merge_objects(&carried, &o)) return 1;
    o->location = loc_minvent;
    o->carrier = m;
    o->next = *head;
    *head = o;
    return 0;
}

// Returns the object that now stands for o: the stack it merged into, or o itself. Callers should
// go on with the result. When o is linked, the container's weight is not recomputed here, while
// obj_extract_self does so on the way out.
object *add_to_container(object *container, object *o) {
    if (o->location != loc_free) panic("add_to_container: obj not free");
    // Only the container's own location is looked at, so a bag lying inside a carried bag counts
    // as not held.
    if (container->location != loc_invent && container->location != loc_minvent) release_held_object(o);
    for (object *inside = container->contents; inside; inside = inside->next)
        if (merge_objects(&inside, &o)) return inside;
    o->location = loc_contained;
    o->container = container;
    o->next = container->contents;
    container->contents = o;
    return o;
}

// Links at the front without trying to merge, so every object keeps its own record on the way.
void add_to_migration(object *o) {
    if (o->location != loc_free) panic("add_to_migration: obj not free");
    o->location = loc_migrating;
    o->next = migrating_objects;
    migrating_objects = o;
}

// Like add_to_migration, without merging; x and y are left as they were.
void add_to_buried(object *o) {
    if (o->location != loc_free) panic("add_to_buried: obj not free");
    o->location = loc_buried;
    o->next = buried_objects;
    buried_objects = o;
}

// Frees one record. Contents are not looked at, so a container has to be emptied first, as
// free_object_tree does.
void dealloc_obj(object *o) {
    if (o->location != loc_free) panic("dealloc_obj: obj not free");
    // Whatever may still name the record is told before the memory goes: the meal, the book being
    // read, timers, the light source, the object in flight and the worn slots.
    forget_eaten_object(o);
    clear_studied_book_if(o);
    if (o->timer_count) drop_object_timers(o);
    if (o->lit) del_light_source(light_owner_object, o);
    if (object_in_flight == o) object_in_flight = nullptr;
    // No slot may go on naming a freed record: a restore frees the level in
    // play while it reads the others, the ball and chain lying on it too.
    if (o->worn_mask) move_worn_slots(o, nullptr);
    std::free(o);
}

// Each pass takes the first object out, which moves contents on to the next, until the container
// is empty. o itself must already be free, or dealloc_obj panics.
void free_object_tree(object *o) {
    while (object *inside = o->contents) {
        // Needed before the recursion, because dealloc_obj refuses an object that is still
        // contained.
        obj_extract_self(inside);
        free_object_tree(inside);
    }
    dealloc_obj(o);
}

// The light is dropped here and lit cleared, so that dealloc_obj does not call del_light_source
// for it again.
void put_away_object(object *o) {
    if (o->lit) {
        drop_light_sources_of(light_owner_object, o);
        o->lit = false;
    }
    dealloc_obj(o);
}

namespace {

// Goes through the contents like free_object_tree, but ends each record with put_away_object and
// its way of dropping lights.
void put_away_object_tree(object *o) {
    while (object *inside = o->contents) {
        obj_extract_self(inside);
        put_away_object_tree(inside);
    }
    put_away_object(o);
}

}  // namespace

void free_monster_items(monster *m) {
    object **head = monster_inventory_head(m);
    // The head is read afresh on each pass: extracting an object moves it on, and obfree may leave
    // nothing of the record to step from.
    while (*head) {
        object *o = *head;
        obj_extract_self(o);
        obfree(o, nullptr);
    }
}

// Puts new_object exactly where old_object was and leaves the old one free but not released. The
// new object must not be on a chain yet, as its links are overwritten. Migrating, buried and
// billed objects are not handled and end in panic.
void replace_object(object *old_object, object *new_object) {
    new_object->location = old_object->location;
    switch (old_object->location) {
        case loc_free: break;
        case loc_floor: {
            int x = old_object->x, y = old_object->y;
            new_object->x = old_object->x;
            new_object->y = old_object->y;
            // Linking after the old object and then removing that one keeps the position: A, old,
            // B becomes A, old, new, B and then A, new, B. The pile is treated the same way
            // through nexthere.
            link_after(old_object, new_object);
            new_object->nexthere = old_object->nexthere;
            old_object->nexthere = new_object;
            extract_nobj(old_object, &fobj);
            extract_nexthere(old_object, &object_piles[x][y]);
            break;
        }
        case loc_contained:
            new_object->container = old_object->container;
            link_after(old_object, new_object);
            extract_nobj(old_object, &old_object->container->contents);
            old_object->container = nullptr;
            break;
        case loc_minvent:
            new_object->carrier = old_object->carrier;
            link_after(old_object, new_object);
            extract_nobj(old_object, monster_inventory_head(old_object->carrier));
            old_object->carrier = nullptr;
            break;
        case loc_invent:
            link_after(old_object, new_object);
            // Unlinked directly, without going through remove_from_inventory as obj_extract_self
            // would.
            extract_nobj(old_object, &invent);
            break;
        default: panic("replace_object: obj position"); break;
    }
    old_object->location = loc_free;
}

// ---- The debug check ----

namespace {

void report_object(const char *tag, const object *o) {
    char address[32];
    format_pointer(o, address, sizeof address);
    show_message("%s obj %s %s: %s\n", tag, address, object_location_word(o->location),
                 object_full_name(const_cast<object *>(o)));
}

// Checks the location first and the back pointer only when that is right, so an object gives at
// most one message. It then goes down into the object's own contents in either case.
void check_contents(const object *container) {
    char address[32], holder[32];
    for (const object *inside = container->contents; inside; inside = inside->next) {
        format_pointer(inside, address, sizeof address);
        if (inside->location != loc_contained)
            show_message("contained %s obj %s: %s\n", object_location_word(inside->location), address,
                         object_full_name(const_cast<object *>(inside)));
        else if (inside->container != container) {
            format_pointer(container, holder, sizeof holder);
            show_message("%s obj %s not in container %s\n", object_location_word(inside->location), address, holder);
        }
        check_contents(inside);
    }
}

void check_list(const object *head, uint8_t location, const char *tag, bool contents_too) {
    for (const object *o = head; o; o = o->next) {
        if (o->location != location) report_object(tag, o);
        if (contents_too && o->contents) check_contents(o);
    }
}

}  // namespace

// Does nothing outside debug mode. It only shows messages and repairs nothing, so a broken chain
// stays as it was found.
void check_object_chains() {
    if (!gflags.debug_mode) return;
    char address[32];
    for (const object *o = fobj; o; o = o->next) {
        if (o->location != loc_floor) {
            format_pointer(o, address, sizeof address);
            show_message("%s obj %s %s@(%d,%d): %s\n", "fobj sanity", address, object_location_word(o->location), o->x,
                         o->y, object_full_name(const_cast<object *>(o)));
        }
        if (o->contents) check_contents(o);
    }
    for (int x = 0; x < map_columns; ++x) {
        for (int y = 0; y < map_rows; ++y) {
            // The piles are walked apart from fobj, as an object may have left one and not the
            // other. The square shown is that of the pile, not the object's own x and y.
            for (const object *o = object_piles[x][y]; o; o = o->nexthere) {
                if (o->location == loc_floor) continue;
                format_pointer(o, address, sizeof address);
                show_message("%s obj %s %s@(%d,%d): %s\n", "location sanity", address,
                             object_location_word(o->location), x, y, object_full_name(const_cast<object *>(o)));
            }
        }
    }
    check_list(invent, loc_invent, "invent sanity", true);
    check_list(migrating_objects, loc_migrating, "migrating sanity", true);
    check_list(buried_objects, loc_buried, "buried sanity", true);
    // Contents are left out here because a billed object should have none; the loop below reports
    // any that does.
    check_list(bill_objects, loc_onbill, "bill sanity", false);
    for (const object *o = bill_objects; o; o = o->next) {
        if (!o->contents) continue;
        format_pointer(o, address, sizeof address);
        show_message("%s obj %s contains %s! %s\n", "bill sanity", address, "something",
                     object_full_name(const_cast<object *>(o)));
    }
    for (monster *m = fmon; m; m = m->next) {
        char holder[32];
        for (const object *o = *monster_inventory_head(m); o; o = o->next) {
            if (o->location != loc_minvent) report_object("minvent sanity", o);
            // The back pointer is checked too, since obj_extract_self finds the chain through it.
            if (o->carrier != m) {
                format_pointer(o, address, sizeof address);
                format_pointer(m, holder, sizeof holder);
                show_message("%s obj %s (%s) not held by mon %s (%s)\n", "minvent sanity", address,
                             object_full_name(const_cast<object *>(o)), holder, m->kind ? m->kind->name : "?");
            }
            if (o->contents) check_contents(o);
        }
    }
}

// ---------------------------------------------------------------------------
// The object chains of save and level files: the level's floor, buried and
// bill chains, the hero's inventory and the objects migrating between levels.

namespace {

// head must be the chain that the objects' location stands for: obj_extract_self goes by the
// location, and the loop ends only when that empties *head.
void free_chain_at(object **head) {
    while (object *o = *head) {
        obj_extract_self(o);
        put_away_object_tree(o);
    }
}

// A chain read back and put where it belongs; false (nothing kept) when damaged.
bool restore_chain(byte_reader &in, object **head, uint8_t location, const char *what, std::string *error) {
    object *read = nullptr;
    std::string why;
    if (!read_object_chain(in, &read, location, nullptr, &why))
        return set_codec_error(error, "%s: %s", what, why.c_str());
    // The old chain goes only after the new one has been read whole, so damaged data leaves it in
    // place.
    free_chain_at(head);
    *head = read;
    return true;
}

}  // namespace

// Only the floor chain is written. The piles are not stored and are built again from each object's
// x and y.
void save_floor_objects(byte_writer &out) { write_object_chain(out, fobj); }

bool restore_floor_objects(byte_reader &in, std::string *error) {
    object *read = nullptr;
    std::string why;
    if (!read_object_chain(in, &read, loc_floor, nullptr, &why))
        return set_codec_error(error, "floor objects: %s", why.c_str());
    // Every square is checked before the old floor is given up, because x and y index object_piles
    // below.
    for (object *o = read; o; o = o->next)
        if (!within_map_array(o->x, o->y)) {
            // The square is named before the chain (and o with it) is freed.
            int x = o->x, y = o->y;
            free_object_chain(read);
            return set_codec_error(error, "floor objects: %d,%d is off the map", x, y);
        }
    free_floor_objects();
    // Put back last first: each goes on top of its pile and to the front of
    // the chain, so chain and piles come back in the order they were.
    std::vector<object *> order;
    // The pointers are collected first, because the next loop overwrites the next fields that this
    // walk follows.
    for (object *o = read; o; o = o->next) order.push_back(o);
    // For a chain read as A, B, C the objects go back as C, B, A, which leaves fobj as A, B, C.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        object *o = *it;
        object **pile = &object_piles[o->x][o->y];
        // The boulder rule of place_object, repeated without its crysknife change, sight mark and
        // corpse retiming.
        if (*pile && (*pile)->kind == kind_boulder && o->kind != kind_boulder) {
            o->nexthere = (*pile)->nexthere;
            (*pile)->nexthere = o;
        } else {
            o->nexthere = *pile;
            *pile = o;
        }
        o->next = fobj;
        fobj = o;
    }
    return true;
}

// Each object leaves through remove_object, so the piles are emptied along with the chain.
void free_floor_objects() { free_chain_at(&fobj); }

void save_buried_objects(byte_writer &out) { write_object_chain(out, buried_objects); }
bool restore_buried_objects(byte_reader &in, std::string *error) {
    return restore_chain(in, &buried_objects, loc_buried, "buried objects", error);
}
void free_buried_objects() { free_chain_at(&buried_objects); }

void save_bill_objects(byte_writer &out) { write_object_chain(out, bill_objects); }
bool restore_bill_objects(byte_reader &in, std::string *error) {
    return restore_chain(in, &bill_objects, loc_onbill, "objects on bills", error);
}
void free_bill_objects() { free_chain_at(&bill_objects); }

void save_inventory(byte_writer &out) { write_object_chain(out, invent); }
// The worn slots are kept only as the objects' worn masks: they are put
// back from them once the chain is read.
bool restore_inventory(byte_reader &in, std::string *error) {
    // Emptied before the old inventory is freed, so that no slot goes on naming one of its
    // objects.
    reset_worn_slots();
    if (!restore_chain(in, &invent, loc_invent, "inventory", error)) return false;
    reset_inventory_state();
    rebuild_worn_slots();
    settle_restored_weapon();
    return true;
}
// The game is put away: the objects are unlinked without the effects of
// letting go of them, since the hero's record is reset on its own (and may
// already be, so that the special items' carried bits are gone).
void free_inventory() {
    reset_inventory_state();
    while (object *o = invent) {
        extract_nobj(o, &invent);
        put_away_object_tree(o);
    }
}

void save_migrating_objects(byte_writer &out) { write_object_chain(out, migrating_objects); }
bool restore_migrating_objects(byte_reader &in, std::string *error) {
    return restore_chain(in, &migrating_objects, loc_migrating, "migrating objects", error);
}
void free_migrating_objects() { free_chain_at(&migrating_objects); }
