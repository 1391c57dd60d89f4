// Damage to what is carried and worn: a weapon or other object rusting or
// corroding one step (a scroll fading).

#include <cstring>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

// Who sees the object's damage: 0 nobody, 1 the hero's own, 2 a seen
// monster's, 3 a floor object in sight.
enum { seen_by_nobody = 0, seen_own = 1, seen_monster = 2, seen_floor = 3 };

}  // namespace

// Works in stages, each of which can end the call: find the owner and who can see it, let grease
// take the hit, blank a scroll, then test the material. The seen value picks the wording of every
// message below, and when it stays at nobody the damage still happens in silence.
void rust_or_corrode_object(object *o, bool corrode, bool fade) {
    if (!o) return;
    monster *owner = nullptr;
    int seen = seen_by_nobody;
    if (o->location == loc_invent) {
        owner = &hero_monster;
        seen = seen_own;
    } else if (o->location == loc_minvent) {
        owner = o->carrier;
        // The owner is tested first because a null carrier leaves seen at nobody, so the monster
        // wordings further down always have a real owner to name.
        if (owner && hero_sees_monster(owner)) seen = seen_monster;
    } else if (o->location == loc_floor && is_in_sight(hit_position.x, hit_position.y)) {
        seen = seen_floor;
    }
    // Grease comes before the scroll and material tests, so a greased object neither fades nor
    // erodes here.
    if (o->greased) {
        grease_shields_object(o, nullptr, owner);
        return;
    }
    if (o->object_class == scroll_class) {
        // A scroll is changed only when the caller asked for fading, and blank paper has nothing
        // left to lose.
        if (!fade || o->kind == kind_scroll_blank_paper) return;
        if (!hero_blind()) {
            const char *faded = counted_name_with_verb(o, "fade");
            if (seen == seen_own)
                msg_your("%s.", faded);
            else if (seen == seen_monster)
                show_message("%s's %s.", monster_the_name_cap(owner), faded);
            else if (seen == seen_floor)
                msg_the("%s.", faded);
        }
        // The kind changes after the message is built, since the name comes from the object and
        // would otherwise describe blank paper. A blind hero gets no message but the scroll is
        // blanked all the same.
        o->kind = kind_scroll_blank_paper;
        o->enchantment = 0;
        return;
    }
    int material = kind_material(o->kind);
    // Iron suffers from both kinds of damage, copper from corrosion alone.
    bool right_material = material == mat_iron || (corrode && material == mat_copper);
    // Rust and corrosion are counted apart. The reference lets the increment below write straight
    // into whichever field applies.
    uint8_t &level = corrode ? o->erosion2 : o->erosion;
    const char *name = object_short_name(o);
    if (right_material && !o->erodeproof) {
        if (level < max_erosion) {
            const char *verb = verb_for_object(o, corrode ? "corrode" : "rust");
            // Read before the level goes up: an object at 0 just rusts, at 1 it rusts further, at
            // 2 it rusts completely.
            const char *adverb = level == 2 ? " completely" : level == 1 ? " further" : "";
            if (seen == seen_own)
                msg_your("%s %s%s!", name, verb, adverb);
            else if (seen == seen_monster)
                show_message("%s's %s %s%s!", monster_the_name_cap(owner), name, verb, adverb);
            else if (seen == seen_floor)
                msg_the("%s %s%s!", name, verb, adverb);
            ++level;
        } else if (gflags.verbose) {
            const char *state = corrode ? "corroded" : "rusty";
            if (seen == seen_own)
                msg_your("%s completely %s.", counted_name_with_verb(o, hero_blind() ? "feel" : "look"), state);
            else if (seen == seen_monster)
                show_message("%s's %s completely %s.", monster_the_name_cap(owner), counted_name_with_verb(o, "look"),
                             state);
            else if (seen == seen_floor)
                msg_the("%s completely %s.", counted_name_with_verb(o, "look"), state);
        }
    } else if (gflags.verbose || !right_material || !o->proofing_known) {
        const char *named = counted_name_with_verb(o, "are");
        if (seen == seen_own)
            msg_your("%s not affected.", named);
        else if (seen == seen_monster)
            show_message("%s's %s not affected.", monster_the_name_cap(owner), named);
        if (o->erodeproof) o->proofing_known = true;
    }
    if (o->location == loc_invent) notify_inventory_changed();
}
