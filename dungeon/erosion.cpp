// Erosion of objects: one object burning, rusting, rotting or corroding,
// grease taking the blow, fire reaching worn armour, and fire and water
// meeting every object of a chain or a pile.

#include "dungeon/erosion.h"

#include <cstdio>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"

namespace {

// The verb tells of a fresh step of damage; the state word is used once the object can't erode
// further. The rows are indexed by the erode_ kind, so their order must match those values, while
// the assertion checks only their number.
struct erosion_words {
    const char *verb;
    const char *state;
};
// kind: the verb and the state word
const erosion_words erosion_table[] = {
    {"smoulder", "burnt"},
    {"rust", "rusted"},
    {"rot", "rotten"},
    {"corrode", "corroded"},
};
static_assert(sizeof erosion_table / sizeof erosion_table[0] == erosion_kind_count);

bool vulnerable_to(const object *o, int kind) {
    int material = kind_material(o->kind);
    switch (kind) {
    case erode_burn: return object_can_burn(o);
    case erode_rust: return material == mat_iron;
    case erode_rot: return object_can_rot(o);
    case erode_corrode: return material == mat_iron || material == mat_copper;
    default: return false;
    }
}

// Burning and rusting share one counter, rotting and corroding the other. An object that has
// rusted once and then burns therefore goes from level 1 to 2. The reference lets the caller raise
// the counter in place.
uint8_t &erosion_counter(object *o, int kind) {
    return kind == erode_burn || kind == erode_rust ? o->erosion : o->erosion2;
}

// Takes the level before the new damage: 0 gives "rusts", 1 "rusts further", 2 "rusts completely".
const char *adverb_for_level(int level) {
    switch (level) {
    case 1: return " further";
    case 2: return " completely";
    default: return "";
    }
}

// A blessed object shrugs the damage off when a luck-adjusted roll below 4 is 0.
bool blessing_spares(const object *o) { return o->blessed && luck_adjusted_random(4) == 0; }

}  // namespace

// Returns true when the attempt was dealt with, even if grease, a blessing or immunity left the
// object unharmed, and false when there was nothing to do. erode_worn_armor depends on this to
// decide whether to try another slot.
bool erode_object(object *o, const char *description, int kind, bool tell, monster *victim) {
    if (!o || kind < 0 || kind >= erosion_kind_count) return false;
    bool hero_owner = is_hero_monster(victim);
    bool seen = victim && !hero_owner && hero_sees_monster(victim);
    bool vulnerable = vulnerable_to(o, kind);
    uint8_t &level = erosion_counter(o, kind);
    // A silent attempt on something that can't be damaged further is refused here, before any
    // message or roll. With tell set, the same cases go on to their messages and return true.
    if (!tell && (!vulnerable || o->erodeproof || level >= max_erosion)) return false;
    const char *are = verb_for_subject(description, "are");
    if (!vulnerable) {
        if (gflags.verbose) {
            if (hero_owner)
                msg_your("%s %s not affected.", description, are);
            else if (seen)
                show_message("%s's %s %s not affected.", monster_the_name_cap(victim), description, are);
        }
        return true;
    }
    if (level < max_erosion) {
        // Grease stops only rust and corrosion; fire and rot ignore it. It is tested before
        // erodeproof, so with tell set even an erodeproof object can lose its grease.
        if ((kind == erode_rust || kind == erode_corrode) && o->greased) {
            grease_shields_object(o, description, victim);
        } else if (o->erodeproof || blessing_spares(o)) {
            // Erodeproof objects and lucky blessed ones give the same message, so the player can't
            // tell which protection worked.
            if (gflags.verbose) {
                if (hero_owner)
                    show_message("Somehow, your %s %s not affected.", description, are);
                else if (seen)
                    show_message("Somehow, %s's %s %s not affected.", monster_the_name(victim), description, are);
            }
        } else {
            const char *verb = verb_for_subject(description, erosion_table[kind].verb);
            const char *adverb = adverb_for_level(level);
            if (hero_owner)
                msg_your("%s %s%s!", description, verb, adverb);
            else if (seen)
                show_message("%s's %s %s%s!", monster_the_name_cap(victim), description, verb, adverb);
            // Raised only after the messages, because the adverb must describe the level before
            // this step.
            ++level;
            notify_inventory_changed();
        }
        return true;
    }
    // Only attempts with tell set get this far with a fully eroded object, since silent ones were
    // refused at the top.
    if (gflags.verbose) {
        if (hero_owner)
            msg_your("%s %s completely %s.", description, verb_for_subject(description, hero_blind() ? "feel" : "look"),
                     erosion_table[kind].state);
        else if (seen)
            show_message("%s's %s %s completely %s.", monster_the_name_cap(victim), description,
                         verb_for_subject(description, "look"), erosion_table[kind].state);
    }
    return true;
}

void grease_shields_object(object *o, const char *description, monster *victim) {
    bool hero_owner = is_hero_monster(victim);
    bool seen = victim && !hero_owner && hero_sees_monster(victim);
    const char *words = "protected by the layer of grease!";
    // Without a description the object's own counted name is used, with the verb already joined to
    // it.
    if (description) {
        const char *are = verb_for_subject(description, "are");
        if (hero_owner)
            msg_your("%s %s %s", description, are, words);
        else if (seen)
            show_message("%s's %s %s %s", monster_the_name_cap(victim), description, are, words);
    } else {
        const char *named = counted_name_with_verb(o, "are");
        if (hero_owner)
            msg_your("%s %s", named, words);
        else if (seen)
            show_message("%s's %s %s", monster_the_name_cap(victim), named, words);
    }
    // The grease gives way half the time, but it has absorbed this attack either way. The message
    // and the inventory update are only for objects the hero carries.
    if (rand_below(2)) {
        o->greased = false;
        if (o->location == loc_invent) {
            msg_the("grease dissolves.");
            notify_inventory_changed();
        }
    }
}

namespace {

// The victim's worn piece in the slot: the hero's slot pointer, or the
// object of the monster's inventory worn there.
object *worn_piece(monster *victim, uint32_t slot) {
    // The hero's worn pieces have pointers of their own, while a monster's are found by the worn
    // bit in its inventory. The victim must not be null.
    if (is_hero_monster(victim)) {
        switch (slot) {
        case worn_bit_helmet: return worn_helmet;
        case worn_bit_cloak: return worn_cloak;
        case worn_bit_armor: return worn_armor;
        case worn_bit_shirt: return worn_shirt;
        case worn_bit_shield: return worn_shield;
        case worn_bit_gloves: return worn_gloves;
        case worn_bit_boots: return worn_boots;
        default: return nullptr;
        }
    }
    for (object *o = victim->minvent; o; o = o->next)
        if (o->worn_mask & slot) return o;
    return nullptr;
}

}  // namespace

// Rolls one of five places until an attempt counts, and returns true when it was the body and
// false when another piece took it. An empty or immune slot leads to a new roll. The body case
// always returns, so even a victim wearing nothing gets out of the loop, with a 1 in 5 chance each
// round.
bool erode_worn_armor(monster *victim, int kind, bool tell_body) {
    if (!victim) return false;
    for (;;) {
        object *piece;
        const char *description;
        switch (rand_below(5)) {
        case 0: {
            piece = worn_piece(victim, worn_bit_helmet);
            description = "helmet";
            // The material is read only for a helmet that exists. For an empty slot the plain word
            // is enough, as erode_object turns down a null object before using it.
            if (piece) {
                char *buffer = next_name_buffer();
                std::snprintf(buffer, name_buffer_size, "%s helmet", material_words[kind_material(piece->kind)]);
                description = buffer;
            }
            break;
        }
        case 1:
            // The outermost layer takes the attempt: a cloak covers the armour and armour covers
            // the shirt. The result is ignored, so an immune cloak still protects what is under
            // it.
            if ((piece = worn_piece(victim, worn_bit_cloak)) != nullptr) {
                erode_object(piece, cloak_word(piece), kind, tell_body, victim);
            } else if ((piece = worn_piece(victim, worn_bit_armor)) != nullptr) {
                erode_object(piece, object_short_name(piece), kind, tell_body, victim);
            } else if ((piece = worn_piece(victim, worn_bit_shirt)) != nullptr) {
                erode_object(piece, "shirt", kind, tell_body, victim);
            }
            return true;
        case 2:
            piece = worn_piece(victim, worn_bit_shield);
            description = kind == erode_burn ? "wooden shield" : "shield";
            break;
        case 3:
            piece = worn_piece(victim, worn_bit_gloves);
            description = "gloves";
            break;
        default:
            piece = worn_piece(victim, worn_bit_boots);
            description = "boots";
            break;
        }
        // Slots other than the body are tried silently whatever tell_body says. A false result
        // means nothing there could be damaged, and the loop rolls again.
        if (erode_object(piece, description, kind, false, victim)) return false;
    }
}

bool burn_worn_armor(monster *victim) { return erode_worn_armor(victim, erode_burn, false); }

namespace {

// What burns or soaks as a container: the large box through the bag of
// holding; a bag of tricks goes as any other object.
bool burns_and_soaks_as_container(int kind) { return kind >= kind_large_box && kind <= kind_bag_of_holding; }

// scorch_object lights these instead of destroying them, before any luck roll and even when
// forced.
bool catches_light(const object *o) {
    switch (o->kind) {
    case kind_tallow_candle: case kind_wax_candle: case kind_oil_lamp: case kind_magic_lamp: case kind_potion_oil:
        return true;
    default:
        return false;
    }
}

// Unless forced, fire and water spare an object when a number below size
// is below luck + 5.
bool luck_spares(bool forced, int size) { return !forced && rand_below(size) < hero_luck() + 5; }

// Objects on a square are linked through nexthere, those in an inventory or container through
// next. Following the wrong link would leave the intended set.
object *next_of(const object *o, bool in_pile) { return in_pile ? o->nexthere : o->next; }

}  // namespace

// Returns how many objects were destroyed; a stack counts as one, and objects merely lit or
// scorched don't count. The luck rolls use the hero's luck even for a monster's belongings.
int scorch_object(object *chain, bool forced, bool in_pile, int x, int y) {
    bool in_sight = !hero_blind() && is_could_see(x, y);
    int destroyed = 0;
    for (object *o = chain, *following; o; o = following) {
        // Taken before the object is handled, because it may be deleted below.
        following = next_of(o, in_pile);
        if (catches_light(o)) {
            ignite_light_source(o);
            continue;
        }
        if (burns_and_soaks_as_container(o->kind)) {
            if (o->kind == kind_ice_box) continue;
            // A larger size makes a lucky escape rarer. At luck 0 the roll must be below 5: 5 in
            // 40 for a chest, 5 in 30 for a large box, 5 in 20 for a bag. At luck -5 or lower
            // nothing is spared.
            int size = o->kind == kind_chest ? 40 : o->kind == kind_large_box ? 30 : 20;
            if (luck_spares(forced, size)) continue;
            if (in_sight) show_message("%s catches fire and burns.", possessive_object_name_cap(o));
            if (o->contents) {
                if (in_sight) show_message("Its contents fall out.");
                while (object *inside = o->contents) {
                    // Taking each object out shortens the contents list, which ends the loop. They
                    // must all be out before the container is deleted. An object that flooreffects
                    // has dealt with must not be placed again.
                    obj_extract_self(inside);
                    if (!flooreffects(inside, x, y, "")) place_object(inside, x, y);
                }
                update_square(x, y);
            }
            delete_object(o);
            ++destroyed;
            continue;
        }
        if (luck_spares(forced, 20)) continue;
        if (o->object_class == scroll_class || o->object_class == spellbook_class) {
            // The fire scroll and the fireball book never burn, even when forced; the book of the
            // dead only smokes.
            if (o->kind == kind_scroll_fire || o->kind == kind_spellbook_fireball) continue;
            if (o->kind == kind_book_of_the_dead) {
                if (in_sight) show_message("Smoke rises from %s.", with_article_the(object_short_name(o)));
                continue;
            }
            if (in_sight)
                show_message("%s %s.", possessive_object_name_cap(o),
                             o->quantity == 1 ? "catches fire and burns" : "catch fire and burn");
            delete_object(o);
            ++destroyed;
        } else if (o->object_class == potion_class) {
            if (in_sight)
                show_message("%s %s.", possessive_object_name_cap(o),
                             o->quantity == 1 ? "boils and explodes" : "boil and explode");
            delete_object(o);
            ++destroyed;
        } else if (object_can_burn(o) && o->erosion < max_erosion && !o->erodeproof) {
            if (blessing_spares(o)) continue;
            if (in_sight)
                show_message("%s %s%s.", possessive_object_name_cap(o), verb_for_object(o, "burn"),
                             adverb_for_level(o->erosion));
            ++o->erosion;
        }
    }
    // When the hero couldn't see the fire, one message covers the whole chain, and only if
    // something was destroyed.
    if (destroyed && !in_sight) msg_you("smell smoke.");
    return destroyed;
}

void soak_object(object *chain, bool forced, bool in_pile) {
    for (object *o = chain, *following; o; o = following) {
        following = next_of(o, in_pile);
        if (o->lit) extinguish_light_source(o);
        if (o->kind == kind_can_of_grease && o->enchantment > 0) continue;
        // Grease takes the whole soaking for the object, whether or not it washes off. Forced
        // water always removes it, other water half the time.
        if (o->greased) {
            if (forced || rand_below(2)) o->greased = false;
            continue;
        }
        // Large boxes and chests are left out, so water doesn't reach their contents and they go
        // on to the tests for ordinary objects.
        if (burns_and_soaks_as_container(o->kind) && o->kind != kind_large_box && o->kind != kind_chest) {
            // An oilskin sack keeps water out, but a cursed one leaks one time in three. Contents
            // are linked through next, so the recursive call passes false for in_pile.
            bool sealed = o->kind == kind_oilskin_sack && (!o->cursed || rand_below(3) != 0);
            if (!sealed) soak_object(o->contents, forced, false);
            continue;
        }
        if (luck_spares(forced, 20)) continue;
        if (o->object_class == scroll_class) {
            o->kind = kind_scroll_blank_paper;
            o->enchantment = 0;
        } else if (o->object_class == spellbook_class) {
            if (o->kind == kind_book_of_the_dead)
                show_message("Steam rises from %s.", with_article_the(object_short_name(o)));
            else
                o->kind = kind_spellbook_blank_paper;
        } else if (o->object_class == potion_class) {
            // Potions use the erosion field as a dilution mark: the first soaking sets it to 1,
            // the second turns the potion into plain water with no blessing or curse. Acid is
            // tested first, as it explodes at once, and undiluted water is left alone.
            if (o->kind == kind_potion_acid) {
                show_message("A potion explodes!");
                delete_object(o);
            } else if (o->erosion) {
                o->kind = kind_potion_water;
                o->erosion = 0;
                o->blessed = o->cursed = false;
            } else if (o->kind != kind_potion_water) {
                o->erosion = 1;
            }
        } else if (kind_material(o->kind) == mat_iron && o->erosion < max_erosion && !o->erodeproof) {
            if (blessing_spares(o)) continue;
            // An oilskin cloak shields the hero's worn armour from rust; a cursed one fails one
            // time in three.
            if (o == worn_armor && worn_cloak && worn_cloak->kind == kind_oilskin_cloak &&
                (!worn_cloak->cursed || rand_below(3) != 0))
                continue;
            ++o->erosion;
        }
    }
    // Sent after every call, whoever owns the chain, and also after the nested calls for container
    // contents.
    notify_inventory_changed();
}

void soak_monster_inventory(monster *m) { soak_object(m->minvent, false, false); }

// The monster's square decides whether the hero sees the fire and where the contents of burnt
// containers land. The count of destroyed objects is dropped.
void scorch_monster_inventory(monster *m) { scorch_object(m->minvent, false, false, m->x, m->y); }
