// Charging: what a scroll of charging, an artifact or a throne does to a
// wand, a ring or a tool, with the overcharged wand and ring that explode
// and the marker that can be filled only once.

#include <algorithm>
#include <cstdlib>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/window_port.h"
#include "display/monster_names.h"
#include "magic/magic.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

namespace {

// Routes an object by class from recharge_object to the wand, ring or tool routine. The sign of
// how picks the strength: negative drains, zero is a plain charging, positive a strong one.
// Charges live in enchantment and the count of past chargings in recharged, which raises a wand's
// risk and stops a marker's second filling. Wands and rings may end in use_up_one, so a caller
// must not count on the object afterwards.
bool charged_kind(const object *o) { return kind_has(o->kind, kf_charged); }

// Clamping first keeps a large sum from wrapping when it is narrowed to eight bits: 130 is stored
// as 127, not as a negative number.
void set_charges(object *o, int charges) { o->enchantment = static_cast<int8_t>(std::clamp(charges, -128, 127)); }

void loss_feeling() { msg_you("have a feeling of loss."); }

// The wand's charges after a charging that does not make it explode.
void recharge_wand(object *wand, int how) {
    // A wand at -1 is raised to 0 below, so it is then treated like any empty wand.
    bool wishing = wand->kind == kind_wand_wishing;
    if (wand->enchantment == -1) wand->enchantment = 0;
    int n = wand->recharged;
    // The risk is n cubed out of 343, which is 7 cubed: 1 in 343 after one charging, 27 in 343
    // after three, certain after seven. A wand of wishing charged once before always explodes.
    if (n > 0 && (wishing || rand_below(343) < n * n * n)) {
        overcharged_wand_explodes(wand);
        return;
    }
    // Counted before the drain below, so a charging that only strips the wand still raises the
    // later risk.
    if (wand->recharged < 7) ++wand->recharged;
    if (how < 0) {
        strip_charges(wand);
        return;
    }
    // Directional wands get a k of 4 to 8, undirected ones 11 to 15. A plain charging then rolls a
    // die of k sides, so it usually gives less.
    int limit = wishing ? 3 : kind_direction(wand->kind) == dir_none ? 15 : 8;
    int k = wishing ? 3 : limit - 4 + rand_below(5);
    if (how == 0) k = roll_die(k);
    // Charges rise to k, or by one when already there: with k at 6, a wand with 2 goes to 6 and
    // one with 7 goes to 8. A wand of wishing holding 3 reaches 4 and explodes just below.
    set_charges(wand, wand->enchantment < k ? k : wand->enchantment + 1);
    if (wishing && wand->enchantment > 3) {
        overcharged_wand_explodes(wand);
        return;
    }
    if (wand->enchantment < limit) charge_glimmer_message(wand);
    else armor_glow_message(wand, "blue");
}

// The explosion is decided on the old enchantment, before change is applied, so draining a ring
// carries the same risk as charging it.
void recharge_ring(object *ring, int how) {
    int change = how > 0 ? roll_die(3) : how == 0 ? 1 : -roll_die(2);
    int enchantment = ring->enchantment;
    // A ring at +3 explodes 3 times in 7 and one at +7 or more always. From 0 down to -4 it
    // cannot, and at -5 or below it must. The damage die therefore has at least three sides.
    if (rand_below(7) < enchantment || enchantment <= -5) {
        queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
        msg_your("%s %s momentarily, then %s!", object_short_name(ring), verb_for_object(ring, "pulsate"),
                 verb_for_object(ring, "explode"));
        // A worn ring is taken out of its slot before it is used up. The damage further down uses
        // the saved enchantment, as the ring is gone by then.
        if (ring->worn_mask & (worn_bit_left_ring | worn_bit_right_ring)) ring_destroyed(ring);
        use_up_one(ring);
        take_damage(roll_die(3 * std::abs(enchantment)), "exploding ring", 0);
        return;
    }
    msg_your("%s spins %sclockwise for a moment.", object_short_name(ring), change < 0 ? "counter" : "");
    // A worn ring is removed at its old enchantment and donned again at the new one, so that its
    // effects follow the change. The slot is saved first so it returns to the same hand.
    uint32_t slot = ring->worn_mask & (worn_bit_left_ring | worn_bit_right_ring);
    if (slot) {
        ring_removed(ring);
        set_charges(ring, ring->enchantment + change);
        Setworn(ring, slot);
        ring_donned(ring);
    } else {
        set_charges(ring, ring->enchantment + change);
    }
}

// Adds to the charges up to a most, with the glimmer or a blue glow.
void add_charges(object *o, int amount, int most, bool glow_blue) {
    // The limit also lowers: an object above most drops to it.
    set_charges(o, std::min(o->enchantment + amount, most));
    if (glow_blue) armor_glow_message(o, "blue");
    else charge_glimmer_message(o);
}

void recharge_tool(object *tool, int how) {
    // Kept because the next line may raise the count, while the marker must be judged by what it
    // was before.
    int old_count = tool->recharged;
    if (charged_kind(tool) && tool->recharged < 7) ++tool->recharged;
    switch (tool->kind) {
        case kind_bag_of_tricks:
        case kind_can_of_grease:
        case kind_horn_of_plenty:
            // Strong charging adds 6 to 15, or 6 to 10 when more than 10 charges are left; plain
            // charging adds 1 to 5. Neither passes 50.
            if (how < 0) strip_charges(tool);
            else if (how > 0) add_charges(tool, 6 + rand_below(tool->enchantment > 10 ? 5 : 10), 50, true);
            else add_charges(tool, roll_die(5), 50, false);
            return;
        case kind_brass_lantern:
        case kind_oil_lamp:
            if (how < 0) {
                strip_charges(tool);
                // A lit lamp goes out whether or not strip_charges changed it.
                if (tool->lit) {
                    if (!hero_blind()) show_message("%s out!", the_name_with_verb(tool, "go"));
                    end_burn(tool, true);
                }
            } else if (how > 0) {
                tool->enchantment = 1;
                tool->age = 1500;
                armor_glow_message(tool, "blue");
            } else {
                tool->enchantment = 1;
                // Plain charging adds 750 turns of fuel up to 1500: 300 becomes 1050, 900 becomes
                // 1500.
                tool->age = std::min(tool->age + 750, 1500);
                charge_glimmer_message(tool);
            }
            return;
        case kind_expensive_camera:
        case kind_tinning_kit:
        case kind_magic_marker: {
            // A second try fails whatever how is, so not even a draining touches the marker. The
            // count is put back to 1.
            if (tool->kind == kind_magic_marker && old_count > 0) {
                tool->recharged = 1;
                if (tool->enchantment < 3) msg_your("marker seems permanently dried out.");
                else show_message("Nothing happens.");
                return;
            }
            if (how < 0) {
                strip_charges(tool);
                return;
            }
            int charges = tool->enchantment;
            int sum = charges + (how > 0 ? 15 + rand_below(16) : 10 + rand_below(11));
            // Totals up to 50 are rounded up to 50, and a strong charging rounds 51 to 75 up to
            // 75. So 40 plus 22 gives 75 when strong, while 40 plus 15 stays 55 when plain. The
            // top is 127, the largest value the field holds.
            int filled = sum <= 50 ? 50 : how > 0 && sum <= 75 ? 75 : sum > 127 ? 127 : sum;
            set_charges(tool, filled);
            armor_glow_message(tool, how > 0 ? "blue" : "white");
            return;
        }
        case kind_crystal_ball:
            if (how < 0) {
                strip_charges(tool);
            } else if (how > 0) {
                // Only a strong charging reaches 6; plain ones stop at 5.
                tool->enchantment = 6;
                armor_glow_message(tool, "blue");
            } else if (tool->enchantment < 5) {
                ++tool->enchantment;
                charge_glimmer_message(tool);
            } else {
                show_message("Nothing happens.");
            }
            return;
        case kind_magic_flute:
        case kind_frost_horn:
        case kind_fire_horn:
        case kind_magic_harp:
        case kind_drum_of_earthquake:
            if (how < 0) strip_charges(tool);
            else if (how > 0) add_charges(tool, roll_dice(2, 4), 20, true);
            else add_charges(tool, roll_die(4), 20, false);
            return;
        case kind_bell_of_opening:
            if (how < 0) strip_charges(tool);
            else set_charges(tool, std::min(tool->enchantment + (how > 0 ? roll_die(3) : 1), 5));
            return;
        default:
            loss_feeling();
            return;
    }
}

}  // namespace

// A ring counts only once this one is known or its kind has a name from the player.
// recharge_object does not ask this, so an unknown charged ring still recharges there.
bool is_chargeable(const object *o) {
    switch (o->object_class) {
        case wand_class: return true;
        case ring_class:
            return charged_kind(o) && (o->known || object_kinds[o->kind].user_name);
        case tool_class:
            return charged_kind(o) && !is_weapon_tool_object(o);
        default: return false;
    }
}

// Blessed objects resist the drain. Lamps lose their fuel too, as age holds it.
void strip_charges(object *o) {
    if (o->blessed || o->enchantment <= 0) {
        show_message("Nothing happens.");
        return;
    }
    o->enchantment = 0;
    if (o->kind == kind_oil_lamp || o->kind == kind_brass_lantern) o->age = 0;
    msg_your("%s %s briefly.", object_short_name(o), verb_for_object(o, "vibrate"));
}

void charge_glimmer_message(object *o) {
    msg_your("%s %s briefly.", object_short_name(o), verb_for_object(o, hero_blind() ? "vibrate" : "glow"));
}

void armor_glow_message(object *o, const char *colour) {
    bool seeing = !hero_blind();
    // For a blind hero both the blank and the colour are empty, leaving no double space.
    msg_your("%s %s%s%s for a moment.", object_short_name(o), verb_for_object(o, seeing ? "glow" : "vibrate"),
             seeing ? " " : "", seeing ? shown_colour_name(colour) : "");
}

void overcharged_wand_explodes(object *wand) {
    wand->in_use = true;
    queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
    msg_your("%s vibrates violently, and explodes!", object_short_name(wand));
    if (active_port.sound_bell) active_port.sound_bell();
    // Two thirds of the maximum hit points, rounded up: 40 gives 27. The die has at least one
    // side.
    int most = (2 * hero.hp_max + 2) / 3;
    int damage = roll_die(std::max(most, 1));
    // Cleared before the wand is used up, so that the global does not point at a spent object.
    // Damage comes last, since it may kill the hero.
    if (current_wand == wand) current_wand = nullptr;
    use_up_one(wand);
    record_exercise(attr_str, false);
    take_damage(damage, "exploding wand", 0);
}

// An uncharged ring fails the second test and, not being a tool, ends in the feeling of loss.
void recharge_object(object *o, int how) {
    if (o->object_class == wand_class) recharge_wand(o, how);
    else if (o->object_class == ring_class && charged_kind(o)) recharge_ring(o, how);
    else if (o->object_class != tool_class) loss_feeling();
    else recharge_tool(o, how);
}
