// Dipping: an object dipped into a fountain, the water around, or a potion.
// Holy and unholy water change blessings, water dilutes, blanks and rusts,
// potions mix by the mixing table or explode, oil burns, greases and fills
// lamps, sickness poisons missiles, and polymorph changes what is dipped.

#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "magic/beam_effects.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/pets.h"
#include "monsters/shops.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "objects/tools.h"

namespace {

bool is_kind(const object *o, int kind) { return o && o->kind == kind; }

// Used before an object is altered, so that the hero is charged for spoiling goods while standing
// in the shop that sells them.
bool in_shop_for_sale(const object *o) { return o->unpaid && on_shop_floor_for_sale(hero.x, hero.y); }

// "Your dagger glows" and its kin, with the owner in front.
const char *owned_name_with_verb(object *o, const char *verb) {
    char *text = next_name_buffer();
    std::snprintf(text, name_buffer_size, "%s %s", object_owner_word_cap(o), counted_name_with_verb(o, verb));
    return text;
}

const char *colour_of_kind(int kind) { return shown_colour_name(kind_appearance(kind) ? kind_appearance(kind) : "clear"); }

bool unknown_unnamed(int kind) { return !kind_has(kind, kf_name_known) && !object_kinds[kind].user_name; }

bool is_missile(const object *o) { return o->object_class == weapon_class && kind_is_missile(o->kind); }

// The skill range includes both ends, -24 and -22. oil_on_weapon uses this test to keep oil from
// lessening the rust on such objects.
bool is_ammunition(const object *o) {
    int skill = object_kinds[o->kind].skill;
    return o->object_class == weapon_class && skill >= -24 && skill <= -22;
}

// The holy or unholy water's glow on the object; true when it changed.
bool blessing_water(object *o, object *water) {
    bool sees = !hero_blind();
    const char *verb = water->blessed ? "softly glow" : "glow";
    const char *colour = nullptr;
    bool aura = false;
    // Water moves an object one step at a time. A cursed object dipped in blessed water becomes
    // uncursed with an amber glow, and only a second potion makes it blessed with a light blue
    // aura; cursed water goes down by the same steps. An object already in the water's own state
    // matches no branch, so colour stays null and the caller learns that nothing changed.
    if (water->blessed && o->cursed) {
        colour = "amber";
        o->cursed = false;
    } else if (water->blessed && !o->blessed) {
        colour = "light blue";
        aura = true;
        o->blessed = true;
    } else if (water->cursed && o->blessed) {
        colour = "brown";
        o->blessed = false;
    } else if (water->cursed && !o->cursed) {
        colour = "black";
        aura = true;
        o->cursed = true;
    }
    if (!colour) return false;
    // The change itself does not depend on sight. Only a seeing hero gets the message and learns
    // the new state; for a blind one blessing_known stays as it was.
    if (sees) {
        const char *shown = shown_colour_name(colour);
        if (aura)
            show_message("%s with a%s %s aura.", owned_name_with_verb(o, verb), std::strchr("aeiou", shown[0]) ? "n" : "",
                         shown);
        else
            show_message("%s %s.", owned_name_with_verb(o, verb), shown);
        o->blessing_known = true;
    }
    notify_inventory_changed();
    return true;
}

// The common end of a change made by water: its kind may be named, and one
// is used up.
int water_used(object *water) {
    // Naming reads the potion's kind and must come before use_up_one, which may take away the last
    // one. Despite the parameter's name, dip_remaining and the polymorph branch also end here with
    // other potions.
    if (unknown_unnamed(water->kind)) call_object_kind(water);
    use_up_one(water);
    return 1;
}

// A potion dipped into another: an explosion, or the mixture.
int mix_dipped_potion(object *o, object *potion) {
    msg_the("potions mix...");
    // The explosion is settled before the mixing table is consulted. It is certain when o is
    // cursed or acid, and otherwise happens one time in ten. It costs one potion from each side
    // and 1 to 10 points of damage.
    if (o->cursed || o->kind == kind_potion_acid || !rand_below(10)) {
        queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
        show_message("BOOM!  They explode!");
        record_exercise(attr_str, false);
        // The vapour spares only a form that has neither breath nor eyes; having either one is
        // enough to be affected.
        if (!(kind_has1(hero_form(), mf1::breathless) && kind_has1(hero_form(), mf1::no_eyes)))
            inhale_potion_vapour(o);
        use_up_one(o);
        use_up_one(potion);
        take_damage(roll_die(10), "alchemic blast", 0);
        return 1;
    }
    o->blessed = o->cursed = o->blessing_known = false;
    if (hero_blind() || hero_hallucinating()) o->appearance_seen = false;
    int mixture = mix_potions(o, potion);
    if (!mixture) {
        // This runs when the table has no entry. If o is already diluted the result is water.
        // Otherwise the roll of eight gives water on 1, sickness on 2 or 3 and a random kind on 4,
        // while 5 to 8 evaporate one potion from each side, so half of the rolls leave no mixture.
        switch (o->erosion ? 1 : roll_die(8)) {
        case 1: mixture = kind_potion_water; break;
        case 2:
        case 3: mixture = kind_potion_sickness; break;
        case 4:
            // The random potion is made only to borrow its kind, so it is freed as soon as that
            // has been read.
            if (object *random = make_random_object(potion_class, false)) {
                mixture = random->kind;
                dealloc_obj(random);
            } else {
                mixture = kind_potion_water;
            }
            break;
        default:
            if (!hero_blind()) msg_the("mixture glows brightly and evaporates.");
            use_up_one(o);
            use_up_one(potion);
            return 1;
        }
    }
    // The whole stack in o takes the new kind, although only one of the other potion is used up. A
    // result other than water is marked diluted through erosion, so a later mixture that is not in
    // the table turns to water.
    o->kind = static_cast<int16_t>(mixture);
    o->erosion = mixture != kind_potion_water ? 1 : 0;
    if (mixture == kind_potion_water && !hero_hallucinating())
        msg_the("mixture bubbles%s.", hero_blind() ? "" : ", then clears");
    else if (!hero_blind())
        msg_the("mixture looks %s.", colour_of_kind(mixture));
    notify_inventory_changed();
    use_up_one(potion);
    return 1;
}

// Oil on a weapon or a weapon-like tool: the oily sheen, or less rust.
int oil_on_weapon(object *o, object *oil) {
    bool eroded = false;
    int material = kind_material(o->kind);
    // Erosion holds the rust and erosion2 the corrosion. One dip lowers both by a single step:
    // rust 2 with corrosion 1 becomes 1 and 0. The message is built first, because after the
    // decrements a cleared kind of damage could no longer be named.
    if ((material == mat_iron || material == mat_copper) && !is_ammunition(o) && (o->erosion || o->erosion2)) {
        eroded = true;
        const char *what = o->erosion && o->erosion2 ? "corroded and rusty" : o->erosion ? "rusty" : "corroded";
        show_message("%s less %s.", owned_name_with_verb(o, "are"), what);
        if (o->erosion) --o->erosion;
        if (o->erosion2) --o->erosion2;
    } else {
        show_message("%s with an oily sheen.", owned_name_with_verb(o, "gleam"));
    }
    record_exercise(attr_wis, eroded);
    record_discovery(kind_potion_oil, true, true);
    use_up_one(oil);
    notify_inventory_changed();
    return 1;
}

// Lit oil meets the object; cursed oil spills on the hands.
int oil_dip(object *o, object *oil) {
    bool removed = false;
    if (oil->lit) {
        // Something that can be lit from the flame takes no damage; the burning rules apply only
        // when ignite_light_source refuses.
        if (!ignite_light_source(o)) {
            if (o->erodeproof || object_resist_roll(o, 5, 95) || !object_can_burn(o) || o->object_class == food_class) {
                show_message("%s %s to burn for a moment.", possessive_object_name_cap(o), verb_for_object(o, "seem"));
            } else {
                int material = kind_material(o->kind);
                // Paper and plastic that are not artifacts jump to max_erosion, so the next test
                // destroys them in one dip. Other burnable things lose one step per dip and are
                // destroyed only if they were at the maximum already, which keeps erosion from
                // passing its limit.
                if ((material == mat_paper || material == mat_plastic) && !o->artifact) o->erosion = max_erosion;
                bool destroyed = o->erosion == max_erosion;
                msg_the("burning oil %s %s.", destroyed ? "destroys" : "damages", possessive_object_name(o));
                if (destroyed) {
                    destroy_inventory_object(o);
                    // After this the object must not be touched again; the flag also skips the
                    // inventory notice at the end.
                    removed = true;
                } else {
                    if (o->unpaid) {
                        msg_quoted_speech("You burnt it, you bought it!");
                        shop_bill_copy(o);
                    }
                    ++o->erosion;
                }
            }
        }
    } else if (oil->cursed) {
        msg_the("potion spills and covers your %s with oil.", plural_of(hero_body_part(body_hand)));
        // Adds 2 to 20 to the timed part of slippery fingers, on top of what is already running.
        add_timeout_value(hero.properties[prop_slippery_fingers].intrinsic, roll_dice(2, 10));
    } else if (o->object_class == weapon_class || (o->object_class == tool_class && object_kinds[o->kind].skill)) {
        return oil_on_weapon(o, oil);
    } else {
        return -1;
    }
    record_exercise(attr_wis, false);
    record_discovery(kind_potion_oil, true, true);
    use_up_one(oil);
    if (!removed) notify_inventory_changed();
    return 1;
}

// Returns 1 on every path, so trying to fill a lamp takes a turn even when it is full. A flame on
// either side uses up the oil and sets off an explosion of 6 to 36 points instead of filling
// anything.
int fill_lamp(object *lamp, object *oil) {
    if (lamp->lit || oil->lit) {
        use_up_one(oil);
        explode_at(hero.x, hero.y, 11, roll_dice(6, 6), 0, 5);
        record_exercise(attr_wis, false);
        return 1;
    }
    // A magic lamp with enchantment 0 becomes an ordinary, empty oil lamp first, so the fullness
    // test and the sum below work on an age of 0.
    if (lamp->kind == kind_magic_lamp && lamp->enchantment == 0) {
        lamp->kind = kind_oil_lamp;
        lamp->age = 0;
    }
    // Age counts the fuel left, and above 1000 no oil is taken. Otherwise the lamp gains twice the
    // oil's own age, up to 1500: a lamp at 900 given oil of age 400 would reach 1700 and is held
    // at 1500.
    if (lamp->age > 1000) {
        show_message("%s full.", owned_name_with_verb(lamp, "are"));
        oil->in_use = false;
    } else {
        msg_you("fill %s with oil.", possessive_object_name(lamp));
        // The charge is made while the oil still exists, since use_up_one may take the last of it.
        if (oil->unpaid) charge_unpaid_usage(oil);
        lamp->age += 2 * oil->age;
        if (lamp->age > 1500) lamp->age = 1500;
        use_up_one(oil);
        record_exercise(attr_wis, true);
    }
    record_discovery(kind_potion_oil, true, true);
    lamp->enchantment = 1;
    notify_inventory_changed();
    return 1;
}

// A unicorn horn or an amethyst turns one potion of the stack.
int stone_or_horn_dip(object *o, object *potion, int mixture) {
    int old_kind = potion->kind;
    bool old_seen = potion->appearance_seen;
    char old_colour[80] = "";
    // The old colour is written down before the kind changes, because the message below describes
    // the potion by what it looked like before.
    if (old_seen) std::snprintf(old_colour, sizeof old_colour, "%s ", colour_of_kind(old_kind));
    bool split = potion->quantity > 1;
    // Only one potion is changed; the rest of the stack stays in the pack under its old kind. For
    // a single potion no split is made and single is the potion itself.
    object *single = split ? splitobj(potion, 1) : potion;
    if (in_shop_for_sale(single)) {
        msg_you("use it, you pay for it.");
        // The shop's bill copy is made before the change, so it records the goods as they were on
        // sale.
        shop_bill_copy(single);
    }
    single->kind = static_cast<int16_t>(mixture);
    single->blessed = false;
    if (mixture == kind_potion_water) {
        single->cursed = false;
        single->erosion = 0;
    } else {
        // Water comes out uncursed and undiluted, while any other result takes over the curse of
        // the horn or stone.
        single->cursed = o->cursed;
    }
    single->blessing_known = false;
    if (hero_blind()) {
        single->appearance_seen = false;
    } else {
        single->appearance_seen = !hero_hallucinating();
        char change[96];
        if (mixture == kind_potion_water && single->appearance_seen) std::snprintf(change, sizeof change, "clears");
        else std::snprintf(change, sizeof change, "turns %s", colour_of_kind(mixture));
        msg_the("%spotion%s %s.", old_colour, split ? " that you dipped into" : "", change);
        if (old_seen && unknown_unnamed(old_kind)) {
            // The real potion already has its new kind, so a temporary object carrying the old
            // kind is built to let the hero name what was there before.
            object named{};
            named.kind = static_cast<int16_t>(old_kind);
            named.object_class = potion_class;
            named.appearance_seen = true;
            named.quantity = 1;
            call_object_kind(&named);
        }
    }
    // Taking the potion out and adding it again files it under its new kind. Its name is copied
    // beforehand for the message used if the pack cannot hold it.
    remove_from_inventory(single);
    char name[message_line_size];
    std::snprintf(name, sizeof name, "%s", object_full_name(single));
    take_or_drop_object(single, "You juggle and drop %s!", name, nullptr);
    notify_inventory_changed();
    return 1;
}

// Step 7 of dipping: missiles, oil, lamps, horns and stones, else nothing.
int dip_remaining(object *o, object *potion) {
    if (is_missile(o)) {
        // The poison coating is kept in the trapped flag. One potion coats or cleans the whole
        // stack of missiles, since the flag belongs to the stack.
        if (potion->kind == kind_potion_sickness && !is_poisoned(o)) {
            char potion_name[name_buffer_size];
            if (potion->quantity > 1)
                std::snprintf(potion_name, sizeof potion_name, "One of %s", with_article_the(object_short_name(potion)));
            else
                std::snprintf(potion_name, sizeof potion_name, "%s", with_article_the_cap(object_short_name(potion)));
            show_message("%s forms a coating on %s.", potion_name, with_article_the(object_short_name(o)));
            o->trapped = true;
            return water_used(potion);
        }
        if (is_poisoned(o) && (potion->kind == kind_potion_healing || potion->kind == kind_potion_extra_healing ||
                               potion->kind == kind_potion_full_healing)) {
            show_message("A coating wears off %s.", with_article_the(object_short_name(o)));
            o->trapped = false;
            return water_used(potion);
        }
    }
    if (potion->kind == kind_potion_oil) {
        if (is_kind(o, kind_oil_lamp) || is_kind(o, kind_magic_lamp)) return fill_lamp(o, potion);
        // A negative answer means that the oil had no effect and was not spent, so control falls
        // through to the closing steps.
        int done = oil_dip(o, potion);
        if (done >= 0) return done;
    }
    // From here the potion is not used up, so the mark set by dip_command is taken off again. A
    // horn or stone changes the potion rather than spending it.
    potion->in_use = false;
    if (is_kind(o, kind_unicorn_horn) || is_kind(o, kind_amethyst))
        if (int mixture = mix_potions(o, potion)) return stone_or_horn_dip(o, potion, mixture);
    show_message("Interesting...");
    return 1;
}

}  // namespace

// Returns the kind made by the pair, or 0 when there is no entry. It changes neither object, so
// callers decide what becomes of them. Some entries draw a random number, so the same pair can
// give different answers.
int mix_potions(object *a, object *b) {
    switch (b->kind) {
    case kind_potion_gain_level:
    case kind_potion_gain_energy:
    case kind_potion_healing:
    case kind_potion_extra_healing:
    case kind_potion_full_healing:
    case kind_potion_enlightenment:
    case kind_potion_fruit_juice:
        // The second potion moves to the front when its kind has a list of its own below. Gain
        // level dipped into healing is swapped to healing with gain level and gives extra healing.
        // A horn or amethyst is not a potion, so it keeps its place as the first object.
        if (a->object_class == potion_class) std::swap(a, b);
        break;
    default: break;
    }
    int second = b->kind;
    bool raiser = second == kind_potion_gain_level || second == kind_potion_gain_energy;
    // The healing cases fall through on purpose: each tests its own upgrade, then all share the
    // unicorn horn's cures. Healing with sickness therefore passes every upgrade test and ends as
    // fruit juice, just as a horn would make it.
    switch (a->kind) {
    case kind_potion_healing:
        if (raiser || second == kind_potion_speed) return kind_potion_extra_healing;
        [[fallthrough]];
    case kind_potion_extra_healing:
        if (raiser) return kind_potion_full_healing;
        [[fallthrough]];
    case kind_potion_full_healing:
        if (raiser) return kind_potion_gain_ability;
        [[fallthrough]];
    case kind_unicorn_horn:
        if (second == kind_potion_sickness) return kind_potion_fruit_juice;
        if (second == kind_potion_hallucination || second == kind_potion_blindness || second == kind_potion_confusion)
            return kind_potion_water;
        return 0;
    case kind_amethyst: return second == kind_potion_booze ? kind_potion_fruit_juice : 0;
    case kind_potion_gain_level:
    case kind_potion_gain_energy:
        switch (second) {
        case kind_potion_confusion: return rand_below(3) ? kind_potion_booze : kind_potion_enlightenment;
        case kind_potion_healing: return kind_potion_extra_healing;
        case kind_potion_extra_healing: return kind_potion_full_healing;
        case kind_potion_full_healing: return kind_potion_gain_ability;
        case kind_potion_fruit_juice: return kind_potion_see_invisible;
        case kind_potion_booze: return kind_potion_hallucination;
        default: return 0;
        }
    case kind_potion_fruit_juice:
        switch (second) {
        case kind_potion_sickness: return kind_potion_sickness;
        case kind_potion_speed: return kind_potion_booze;
        case kind_potion_gain_level:
        case kind_potion_gain_energy: return kind_potion_see_invisible;
        default: return 0;
        }
    case kind_potion_enlightenment:
        switch (second) {
        // Two times in three this gives gain level. The remaining 0 counts as no entry, so
        // mix_dipped_potion then rolls for a result.
        case kind_potion_levitation: return rand_below(3) ? kind_potion_gain_level : 0;
        case kind_potion_fruit_juice: return kind_potion_booze;
        case kind_potion_booze: return kind_potion_confusion;
        default: return 0;
        }
    default: return 0;
    }
}

// Returns true when the wetting used itself up on the object, which makes a dip into plain water
// spend the potion. False lets dip_remaining try further uses; grease, water on water and merely
// getting wet end that way.
bool wet_dipped_object(object *o) {
    if (o->lit && extinguish_light_source(o)) return true;
    if (o->greased) {
        grease_shields_object(o, nullptr, &hero_monster);
        return false;
    }
    switch (o->object_class) {
    case potion_class:
        if (o->kind == kind_potion_water) return false;
        if (o->kind == kind_potion_acid) {
            show_message("It boils vigorously!");
            queue_map_effect(hero.x, hero.y, map_effect_hit);
            msg_you("are caught in the explosion!");
            take_damage(roll_die(10), "elementary chemistry", 1);
            record_discovery(o->kind, true, true);
            notify_inventory_changed();
            return true;
        }
        show_message("%s%s.", owned_name_with_verb(o, "dilute"), o->erosion ? " further" : "");
        if (in_shop_for_sale(o)) {
            msg_you("dilute it, you pay for it.");
            shop_bill_copy(o);
        }
        // Dilution takes two steps: the first wetting sets erosion to 1, and the second turns the
        // whole stack into plain uncursed water with erosion back at 0.
        if (o->erosion) {
            o->kind = kind_potion_water;
            o->blessed = o->cursed = false;
            o->erosion = 0;
        } else {
            o->erosion = 1;
        }
        notify_inventory_changed();
        return true;
    case scroll_class:
        // Blank paper has nothing left to lose, so it leaves the switch and goes on to the general
        // rust and wetness tests; blank spellbooks do the same.
        if (o->kind == kind_scroll_blank_paper) break;
        if (!hero_blind()) msg_the("scroll%s %s.", o->quantity > 1 ? "s" : "", verb_for_object(o, "fade"));
        if (in_shop_for_sale(o)) {
            msg_you("erase it, you pay for it.");
            shop_bill_copy(o);
        }
        o->kind = kind_scroll_blank_paper;
        o->enchantment = 0;
        notify_inventory_changed();
        return true;
    case spellbook_class:
        if (o->kind == kind_spellbook_blank_paper) break;
        if (o->kind == kind_book_of_the_dead) {
            show_message("%s suddenly heats up; steam rises and it remains dry.",
                         with_article_the_cap(object_short_name(o)));
            // The book does not change, yet true is returned, so a potion of water is still spent
            // on it.
            return true;
        }
        if (!hero_blind()) msg_the("spellbook%s %s.", o->quantity > 1 ? "s" : "", verb_for_object(o, "fade"));
        if (in_shop_for_sale(o)) {
            msg_you("erase it, you pay for it.");
            shop_bill_copy(o);
        }
        o->kind = kind_spellbook_blank_paper;
        notify_inventory_changed();
        return true;
    default: break;
    }
    // Bare iron below max_erosion rusts one step on half of the dips; otherwise the object merely
    // gets wet.
    if (!o->erodeproof && kind_material(o->kind) == mat_iron && o->erosion < max_erosion && !rand_below(2)) {
        show_message("%s some%s.", owned_name_with_verb(o, "rust"), o->erosion ? " more" : "what");
        ++o->erosion;
        notify_inventory_changed();
        return true;
    }
    show_message("%s wet.", owned_name_with_verb(o, "get"));
    return false;
}

// Returns 1 when the dip takes a turn and 0 when a choice is cancelled or impossible. A refused
// fountain or pool leads on to the question of which potion to use.
int dip_command() {
    static const char any_object[] = {allow_any, 0};
    object *o = choose_inventory_object(any_object, "dip");
    if (!o || o == &blank_object) return 0;
    int terrain = level_cell(hero.x, hero.y).terrain;
    if (terrain == terrain_fountain) {
        if (ask_choice("Dip it into the fountain?", "yn", 'n') == 'y') {
            dip_into_fountain(o);
            return 1;
        }
    } else if (is_water_square(hero.x, hero.y)) {
        char query[message_line_size];
        std::snprintf(query, sizeof query, "Dip it into the %s?", water_body_word(hero.x, hero.y));
        if (ask_choice(query, "yn", 'n') == 'y') {
            if (hero_levitating() || hero_floating_form()) {
                floating_above(water_body_word(hero.x, hero.y));
            } else if (hero.steed && !kind_has1(hero.steed->kind, mf1::swims) &&
                       hero.skills[skill_riding].level < skill_basic) {
                steed_reach_message();
            } else {
                wet_dipped_object(o);
                // wet_dipped_object reports an acid explosion but leaves the potion in the pack,
                // so it is taken away here.
                if (o->kind == kind_potion_acid) use_up_one(o);
            }
            return 1;
        }
    }
    static const char potions_only[] = {static_cast<char>(potion_class), 0};
    object *potion = choose_inventory_object(potions_only, "dip into");
    if (!potion || potion == &blank_object) return 0;
    // A stack of two or more may be dipped into itself, since one potion can go into another; a
    // lone bottle cannot.
    if (potion == o && o->quantity == 1) {
        show_message("That is a potion bottle, not a Klein bottle!");
        return 0;
    }
    // Marks the potion while the dip is being settled. The paths that leave it unspent clear the
    // mark again.
    potion->in_use = true;

    if (potion->kind == kind_potion_water) {
        bool changed;
        if (potion->blessed || potion->cursed) changed = blessing_water(o, potion);
        else changed = wet_dipped_object(o);
        if (changed) return water_used(potion);
        return dip_remaining(o, potion);
    }

    if (o->kind == kind_potion_polymorph || potion->kind == kind_potion_polymorph) {
        // The resistance roll belongs to the partner of the polymorph potion. When both are
        // polymorph, the first test below already ends the matter, so no roll is made.
        object *resister = o->kind == kind_potion_polymorph ? potion : o;
        if ((o->kind == kind_potion_polymorph && potion->kind == kind_potion_polymorph) ||
            is_kind(o, kind_wand_polymorph) || is_kind(o, kind_spellbook_polymorph) || o == worn_ball ||
            o == worn_skin || object_resist_roll(resister, 5, 95)) {
            show_message("Nothing happens.");
            potion->in_use = false;
            return 1;
        }
        ++hero.conduct[conduct_polymorphed_objects];
        // The old kind and the wielding bits are saved before polymorph_object, which may hand
        // back a different object or none. They are needed afterwards to put the result back in
        // the hero's hand or quiver and to tell whether the kind changed.
        int old_kind = o->kind;
        uint32_t slots = o->worn_mask & (worn_bit_weapon | worn_bit_secondary_weapon | worn_bit_quiver);
        object *changed = polymorph_object(o, 0);
        if (changed && slots & worn_bit_weapon) set_primary_weapon(changed);
        else if (changed && slots & worn_bit_secondary_weapon) set_secondary_weapon(changed);
        else if (changed && slots & worn_bit_quiver) set_quiver(changed);
        if (changed && changed->kind != old_kind) {
            record_discovery(kind_potion_polymorph, true, true);
            use_up_one(potion);
            print_inventory_line(nullptr, changed, 0);
            return 1;
        }
        show_message("Nothing seems to happen.");
        return water_used(potion);
    }

    // Two potions of the same kind are not mixed and go on to the remaining uses.
    if (o->object_class == potion_class && o->kind != potion->kind) return mix_dipped_potion(o, potion);
    return dip_remaining(o, potion);
}
