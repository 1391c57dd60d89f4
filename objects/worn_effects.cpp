// What each worn slot's item does as it goes on and comes off: messages,
// identification, attribute bonuses, timeouts, levitation, invisibility and
// sight. The property bits themselves come and go with Setworn; these
// routines add what the bits alone do not do.

#include <cstdio>

#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

// Applies and undoes the side effects of worn items, with a pair of functions for each slot. The
// armour and amulet functions that run as an item goes on expect it to be in its slot already and
// read it from there; rings and eyewear are passed in, and eyewear is placed in its slot here.
// Removal reads the item first and then empties the slot, before or after undoing the effect
// depending on whether the work needs the item still worn or its property bits gone. When
// armor_change_cancelled is set, removing boots, a helmet or gloves skips part of the undoing.
bool armor_change_cancelled = false;

namespace {

// The intrinsic field of a property holds a countdown under timeout_mask as well as source bits.
// This mask picks out role, race and outside sources, so a running countdown does not count as
// lasting.
constexpr uint32_t lasting_sources = from_role_level | from_race_level | from_outside;

hero_property &prop(int p) { return hero.properties[p]; }
// Another worn or carried item grants the property.
bool granted_elsewhere(int p, uint32_t own_bits) { return (prop(p).extrinsic & ~own_bits) != 0; }
bool lasting(int p) { return (prop(p).intrinsic & lasting_sources) != 0; }

void identify(int kind) { record_discovery(kind, true, true); }

void redraw_hero() { update_square(hero.x, hero.y); }

const monster_kind *form() { return kind_of(hero.polyform_kind); }

bool naturally_invisible_form() { return hero.polyform_kind == mk_stalker || hero.polyform_kind == mk_black_light; }


// Fast: a speed timeout or another item, with the lasting source counted apart.
bool very_fast_elsewhere(uint32_t own_bits) {
    // Lasting speed is left out on purpose of the test, because the boots still add something to
    // it. Callers use lasting() to choose the wording instead.
    return (prop(prop_fast).intrinsic & timeout_mask) || granted_elsewhere(prop_fast, own_bits);
}

void sight_changed() {
    // The vision work is only flagged here, to be done later. Monsters are redrawn at once if
    // telepathy or infravision may show them differently now that blindness has changed.
    vision_recalc_pending = 1;
    gflags.status_redraw = true;
    if (hero_telepathic() || hero_has_infravision()) redisplay_monsters();
}

// The attribute bonus of a ring, told when the effective value changed.
void ring_attribute(object *ring, int attribute, int delta, bool putting_on) {
    int before = effective_attribute(attribute);
    // Taking the ring off passes the negated enchantment, so a +3 ring adds 3 and later takes 3
    // away. This balances only if any change of enchantment in between also moved the bonus.
    hero.attributes.attr_bonus[attribute] = static_cast<int8_t>(hero.attributes.attr_bonus[attribute] + delta);
    int after = effective_attribute(attribute);
    // The effective value is compared, not the bonus, because the hero learns only from what
    // shows. If a +2 ring leaves the effective value as it was, the bonus is still stored but the
    // ring may stay unidentified.
    bool tell = after != before;
    // When the kind is already known, seeing no change on putting the ring on is informative too,
    // and the ring's enchantment becomes known. Values of 3 and 25 are excluded from this.
    if (putting_on && !tell && kind_has(ring->kind, kf_name_known) && before != 3 && before != 25) tell = true;
    if (!tell) return;
    gflags.status_redraw = true;
    identify(ring->kind);
    ring->known = true;
    notify_inventory_changed();
}

void protection_ring_noticed(object *ring, bool putting_on) {
    // A +0 ring shows nothing, unless its kind is already known as it goes on: then the lack of
    // change gives the enchantment away. Only knowledge and the status line are handled here; no
    // bonus is stored.
    if (ring->enchantment == 0 && !(putting_on && kind_has(ring->kind, kf_name_known))) return;
    gflags.status_redraw = true;
    identify(ring->kind);
    ring->known = true;
    notify_inventory_changed();
}

void take_fumbling_away(uint32_t own_bit) {
    // Fumbling stays untouched while another item or a lasting source supplies it. Otherwise both
    // fields are cleared, which also stops the countdown. Pass the slot's bit if the item is still
    // worn, or 0 once its slot is empty.
    if (granted_elsewhere(prop_fumbling, own_bit) || lasting(prop_fumbling)) return;
    prop(prop_fumbling).extrinsic = 0;
    prop(prop_fumbling).intrinsic = 0;
}

void add_fumbling(uint32_t own_bit) {
    // The countdown is started only by the first source of fumbling. A second item adds nothing,
    // so putting on fumbling gloves over fumbling boots does not lengthen it.
    if (granted_elsewhere(prop_fumbling, own_bit) || lasting(prop_fumbling)) return;
    add_timeout_value(prop(prop_fumbling).intrinsic, roll_die(20));
}

void unknown_kind(const char *what, const object *o) {
    // A null object is reported as kind -1, the same value the removal functions use for an empty
    // slot.
    impossible("Unknown type of %s (%d)", what, o ? static_cast<int>(o->kind) : -1);
}

// The slot's item comes off: off the list of items being taken off, and
// out of the slot with its property bits.
void empty_slot(uint32_t slot) {
    // The pending take-off bit goes together with the item, so that no request remains for a slot
    // that is now empty.
    takeoff_mask &= ~slot;
    Setworn(nullptr, slot);
}

}  // namespace

// Acts only while the object is the worn gloves or helmet, so on removal it has to be called
// before the slot is emptied. The caller passes the enchantment going on and its negative coming
// off: a +2 helm of brilliance raises intelligence and wisdom by 2 each, then lowers both by 2.
// With a delta of 0 nothing moves and the item is not identified.
void adjust_armor_attr_bonus(object *o, int delta) {
    bool dexterity = o == worn_gloves && o->kind == kind_gauntlets_of_dexterity;
    bool brilliance = o == worn_helmet && o->kind == kind_helm_of_brilliance;
    if (!dexterity && !brilliance) return;
    auto &bonus = hero.attributes.attr_bonus;
    if (dexterity) bonus[attr_dex] = static_cast<int8_t>(bonus[attr_dex] + delta);
    if (brilliance) {
        bonus[attr_int] = static_cast<int8_t>(bonus[attr_int] + delta);
        bonus[attr_wis] = static_cast<int8_t>(bonus[attr_wis] + delta);
    }
    if (delta) identify(o->kind);
    gflags.status_redraw = true;
}

// ---------------------------------------------------------------------------
// Boots

void boots_donned() {
    object *boots = worn_boots;
    if (!boots) return;
    switch (boots->kind) {
    case kind_low_boots:
    case kind_iron_shoes:
    case kind_high_boots:
    case kind_jumping_boots:
    case kind_kicking_boots:
        break;
    case kind_speed_boots:
        // The boots are in their slot by now and their own bit is set in the property, so it is
        // masked out to find out whether the hero was very fast without them.
        if (!very_fast_elsewhere(worn_bit_boots)) {
            identify(boots->kind);
            msg_you_feel("yourself speed up%s.", lasting(prop_fast) ? " a bit more" : "");
        }
        break;
    case kind_water_walking_boots:
        // A hero under water when the boots go on has the square's arrival effects run again,
        // since the boots may change what the water does.
        if (hero_under_water()) square_arrival_effects(1);
        break;
    case kind_elven_boots:
        // The boots give themselves away only if stealth is new to the hero and nothing blocks it.
        if (!granted_elsewhere(prop_stealth, worn_bit_boots) && !prop(prop_stealth).intrinsic &&
            !prop(prop_stealth).blocked) {
            identify(boots->kind);
            msg_you("walk very quietly.");
        }
        break;
    case kind_fumble_boots:
        add_fumbling(worn_bit_boots);
        break;
    case kind_levitation_boots:
        // An intrinsic source, a running countdown included, means that the hero is already
        // floating, so nothing visible happens and the boots stay unidentified.
        if (!granted_elsewhere(prop_levitation, worn_bit_boots) && !prop(prop_levitation).intrinsic) {
            identify(boots->kind);
            begin_levitation();
            square_arrival_effects(0);
        }
        break;
    default:
        unknown_kind("boots", boots);
    }
}

void boots_removed() {
    // The pointer and kind are saved because emptying the slot clears worn_boots. With the slot
    // emptied first, the boots' bits are gone and the tests below can pass 0 as the bits to
    // ignore.
    object *boots = worn_boots;
    int kind = boots ? boots->kind : -1;
    empty_slot(worn_bit_boots);
    // The flag is copied and cleared at once, so a cancelled change affects this removal alone and
    // not the next one.
    bool cancelled = armor_change_cancelled;
    armor_change_cancelled = false;
    switch (kind) {
    case kind_low_boots:
    case kind_iron_shoes:
    case kind_high_boots:
    case kind_jumping_boots:
    case kind_kicking_boots:
        break;
    case kind_speed_boots:
        if (!cancelled && !very_fast_elsewhere(0)) {
            identify(kind);
            msg_you_feel("yourself slow down%s.", lasting(prop_fast) ? " a bit" : "");
        }
        break;
    case kind_water_walking_boots:
        // Losing the boots matters only on water, and only if nothing else keeps the hero up:
        // levitation, a floating eye form, flight, a flying steed or a clinging form. Otherwise
        // they come off without a sign and are not identified.
        if (!cancelled && is_water_square(hero.x, hero.y) && !hero_levitating() && form()->mclass != mclass_eye &&
            !prop(prop_flying).extrinsic && !kind_has1(form(), mf1::flies) &&
            !(hero.steed && kind_has1(hero.steed->kind, mf1::flies)) && !kind_has1(form(), mf1::clings)) {
            identify(kind);
            square_arrival_effects(1);
        }
        break;
    case kind_elven_boots:
        if (!cancelled && !granted_elsewhere(prop_stealth, 0) && !prop(prop_stealth).intrinsic &&
            !prop(prop_stealth).blocked) {
            identify(kind);
            msg_you("sure are noisy.");
        }
        break;
    case kind_fumble_boots:
        // The slot is already empty, so there is no own bit to leave out.
        take_fumbling_away(0);
        break;
    case kind_levitation_boots:
        // If a ring or a countdown still holds the hero up, levitation goes on and the boots
        // reveal nothing.
        if (!cancelled && !granted_elsewhere(prop_levitation, 0) && !prop(prop_levitation).intrinsic) {
            end_levitation(0, 0);
            identify(kind);
        }
        break;
    default:
        unknown_kind("boots", boots);
    }
}

// ---------------------------------------------------------------------------
// Cloaks

void cloak_donned() {
    object *cloak = worn_cloak;
    if (!cloak) return;
    switch (cloak->kind) {
    case kind_mummy_wrapping:
        // The sources of invisibility are read directly, along with forms that are invisible by
        // nature, and not through hero_is_invisible(). A blind hero notices no change in either
        // direction.
        if (!hero_blind() && (prop(prop_invisible).intrinsic || prop(prop_invisible).extrinsic ||
                              naturally_invisible_form())) {
            redraw_hero();
            msg_you("can %s!", hero_sees_invisible() ? "no longer see through yourself" : "see yourself");
        }
        break;
    case kind_elven_cloak:
    case kind_cloak_of_protection:
    case kind_cloak_of_displacement:
        identify(cloak->kind);
        break;
    case kind_oilskin_cloak:
        show_message("%s very tightly.", the_name_with_verb(cloak, "fit"));
        break;
    case kind_alchemy_smock:
        // This resistance is set by hand under the cloak's bit, apart from the bits Setworn
        // handles, so cloak_removed has to clear it by hand as well.
        prop(prop_acid_resistance).extrinsic |= worn_bit_cloak;
        break;
    case kind_cloak_of_invisibility:
        // A hero who was already invisible, or who is blind, sees no difference, so the cloak is
        // not identified.
        if (!granted_elsewhere(prop_invisible, worn_bit_cloak) && !prop(prop_invisible).intrinsic && !hero_blind()) {
            identify(cloak->kind);
            redraw_hero();
            show_message("Suddenly you can%s yourself.", hero_sees_invisible() ? " see through" : "not see");
        }
        break;
    default:
        // Cloaks with no effect of their own pass through quietly. The test relies on the cloak
        // kinds being numbered together, from the mummy wrapping to the cloak of displacement.
        if (cloak->kind < kind_mummy_wrapping || cloak->kind > kind_cloak_of_displacement) unknown_kind("cloak", cloak);
    }
}

void cloak_removed() {
    object *cloak = worn_cloak;
    int kind = cloak ? cloak->kind : -1;
    // Emptied before the switch so that the visibility tests below describe the hero without the
    // cloak.
    empty_slot(worn_bit_cloak);
    switch (kind) {
    case kind_mummy_wrapping:
        if (hero_is_invisible() && !hero_blind()) {
            redraw_hero();
            msg_you("can %s.", hero_sees_invisible() ? "see through yourself" : "no longer see yourself");
        }
        break;
    case kind_alchemy_smock:
        // Clears only the cloak's bit, leaving acid resistance from other items in place.
        prop(prop_acid_resistance).extrinsic &= ~worn_bit_cloak;
        break;
    case kind_cloak_of_invisibility:
        if (!granted_elsewhere(prop_invisible, 0) && !prop(prop_invisible).intrinsic && !hero_blind()) {
            identify(kind);
            redraw_hero();
            show_message("Suddenly you can %s.",
                         hero_sees_invisible() ? "no longer see through yourself" : "see yourself");
        }
        break;
    default:
        if (kind < kind_mummy_wrapping || kind > kind_cloak_of_displacement) unknown_kind("cloak", cloak);
    }
}

// ---------------------------------------------------------------------------
// Helmets

namespace {
// The glow or vibration is shown before the curse is laid, while the helmet still has its old
// state; one that was already cursed gives no such sign. Hallucination replaces the closing
// message and also skips the identification. A dunce cap is never identified here, only hinted at.
void cursing_helmet(object *helmet) {
    if (!helmet->cursed) {
        if (!hero_blind()) show_message("%s %s for a moment.", the_name_with_verb(helmet, "glow"), shown_colour_name("black"));
        else show_message("%s for a moment.", the_name_with_verb(helmet, "vibrate"));
    }
    curse_object(helmet);
    gflags.status_redraw = true;
    if (hero_hallucinating()) {
        show_message("My brain hurts!");
        return;
    }
    if (helmet->kind == kind_dunce_cap) {
        const auto &a = hero.attributes;
        // The hero's own intelligence is summed from its parts and compared with the effective
        // value. A sum of 5 against an effective 6 feels giddy, while an equal or greater sum
        // feels like sitting in a corner.
        int own = a.attr_current[attr_int] + a.attr_bonus[attr_int] + a.attr_temp[attr_int];
        msg_you_feel("%s.", own < effective_attribute(attr_int) ? "giddy" : "like sitting in a corner");
    } else {
        msg_your("mind oscillates briefly.");
        identify(helmet->kind);
    }
}
}  // namespace

void helmet_donned() {
    object *helmet = worn_helmet;
    if (!helmet) return;
    bool wizard = hero_role.monster_kind == mk_wizard;
    switch (helmet->kind) {
    case kind_cornuthaum:
        // Wizards gain a point of charisma and everyone else loses one. The removal applies the
        // opposite sign, so the two expressions must be kept in step.
        hero.attributes.attr_bonus[attr_cha] = static_cast<int8_t>(hero.attributes.attr_bonus[attr_cha] + (wizard ? 1 : -1));
        gflags.status_redraw = true;
        identify(helmet->kind);
        break;
    case kind_helm_of_brilliance:
        adjust_armor_attr_bonus(helmet, helmet->enchantment);
        break;
    case kind_helm_of_opposite_alignment:
        // A nonzero alignment is negated, while a neutral 0 becomes 1 or -1 at random. The base
        // alignment is left alone, which is what lets the removal restore the original.
        hero.alignment_type = static_cast<int8_t>(hero.alignment_type ? -hero.alignment_type : rand_below(2) ? 1 : -1);
        hero.divine_protection = 0;
        cursing_helmet(helmet);
        break;
    case kind_dunce_cap:
        cursing_helmet(helmet);
        break;
    default:
        if (helmet->kind < kind_elven_leather_helm || helmet->kind > kind_helm_of_telepathy)
            unknown_kind("helmet", helmet);
    }
}

void helmet_removed() {
    object *helmet = worn_helmet;
    // The helmet stays in its slot during the switch because adjust_armor_attr_bonus checks that
    // it is still worn. The slot is emptied afterwards.
    int kind = helmet ? helmet->kind : -1;
    bool wizard = hero_role.monster_kind == mk_wizard;
    switch (kind) {
    case kind_cornuthaum:
        if (!armor_change_cancelled) {
            hero.attributes.attr_bonus[attr_cha] =
                static_cast<int8_t>(hero.attributes.attr_bonus[attr_cha] + (wizard ? -1 : 1));
            gflags.status_redraw = true;
        }
        break;
    case kind_dunce_cap:
        gflags.status_redraw = true;
        break;
    case kind_helm_of_brilliance:
        // A cancelled change leaves the attribute bonuses as they are.
        if (!armor_change_cancelled) adjust_armor_attr_bonus(helmet, -helmet->enchantment);
        break;
    case kind_helm_of_opposite_alignment:
        hero.alignment_type = hero.alignment_base;
        // Divine protection is lost when the helm comes off as well as when it goes on.
        hero.divine_protection = 0;
        gflags.status_redraw = true;
        break;
    case kind_helm_of_telepathy:
        // This kind empties the slot early, since monsters must be redrawn without the telepathy
        // the helm was giving.
        empty_slot(worn_bit_helmet);
        redisplay_monsters();
        return;
    default:
        if (kind < kind_elven_leather_helm || kind > kind_helm_of_telepathy) unknown_kind("helmet", helmet);
    }
    empty_slot(worn_bit_helmet);
    armor_change_cancelled = false;
}

// ---------------------------------------------------------------------------
// Gloves

void gloves_donned() {
    object *gloves = worn_gloves;
    if (!gloves) return;
    switch (gloves->kind) {
    case kind_leather_gloves:
        break;
    case kind_gauntlets_of_fumbling:
        add_fumbling(worn_bit_gloves);
        break;
    case kind_gauntlets_of_power:
        identify(gloves->kind);
        // No bonus is stored for this kind, so removal has none to subtract; the status line just
        // needs drawing again.
        gflags.status_redraw = true;
        break;
    case kind_gauntlets_of_dexterity:
        adjust_armor_attr_bonus(gloves, gloves->enchantment);
        break;
    default:
        unknown_kind("gloves", gloves);
    }
}

void gloves_removed() {
    object *gloves = worn_gloves;
    int kind = gloves ? gloves->kind : -1;
    // The gloves are still worn throughout this switch, as the dexterity adjustment requires, and
    // the slot is emptied after it.
    switch (kind) {
    case kind_leather_gloves:
        break;
    case kind_gauntlets_of_fumbling:
        // The gloves' own bit is still set here, unlike in boots_removed, so it has to be passed
        // to be ignored.
        take_fumbling_away(worn_bit_gloves);
        break;
    case kind_gauntlets_of_power:
        identify(kind);
        gflags.status_redraw = true;
        break;
    case kind_gauntlets_of_dexterity:
        if (!armor_change_cancelled) adjust_armor_attr_bonus(gloves, -gloves->enchantment);
        break;
    default:
        unknown_kind("gloves", gloves);
    }
    empty_slot(worn_bit_gloves);
    armor_change_cancelled = false;
    // Run once the slot is empty, so the load is judged for a hero without the gloves.
    report_encumbrance_change();
    bool resists = hero_resists(prop_stoning_resistance, mres::stoning);
    auto petrifying = [](const object *o) {
        return is_petrifying_corpse(o);
    };
    // The rest deals with bare hands touching a petrifying corpse. Resistance is asked for after
    // the gloves are gone, and a resistant hero can keep holding the corpse.
    if (resists) return;
    if (petrifying(worn_weapon)) {
        object *corpse = worn_weapon;
        msg_you("wield the %s in your bare %s.", corpse_name(corpse, true), plural_of(hero_body_part(body_hand)));
        hero_turns_to_stone(with_article_a(corpse_name(corpse, true)));
        // Reached only if the hero comes through the petrification. The corpse then leaves the
        // hand, so it cannot act a second time.
        primary_weapon_gone();
    }
    // The other hand's object counts as held only while fighting with two weapons, so a corpse
    // merely kept ready there does no harm.
    if (hero.two_weapon && petrifying(worn_alt_weapon)) {
        object *corpse = worn_alt_weapon;
        msg_you("wield the %s in your bare %s.", corpse_name(corpse, true), hero_body_part(body_hand));
        hero_turns_to_stone(with_article_a(corpse_name(corpse, true)));
        secondary_weapon_gone();
    }
}

// ---------------------------------------------------------------------------
// Shield, shirt and suit

void shield_donned() {}
// Shields and shirts have no effects beyond their property bits, so coming off is only a matter of
// emptying the slot.
void shield_removed() {
    empty_slot(worn_bit_shield);
}
void shirt_donned() {}
void shirt_removed() {
    empty_slot(worn_bit_shirt);
}
// Empty, but still called by reapply_worn_armor, so an effect for suits can be added here without
// touching the callers.
void body_armor_donned() {}
void body_armor_removed() {
    empty_slot(worn_bit_armor);
    // The flag is not consulted, as there is nothing to undo, but it is cleared so that it cannot
    // leak into the next removal.
    armor_change_cancelled = false;
}
void body_armor_destroyed() {
    takeoff_mask &= ~worn_bit_armor;
    // Destruction goes through clear_worn_object with the suit itself, where an ordinary removal
    // sets the slot to null.
    clear_worn_object(worn_armor);
    armor_change_cancelled = false;
}

// ---------------------------------------------------------------------------
// Amulets

void amulet_donned() {
    object *amulet = worn_amulet;
    if (!amulet) return;
    switch (amulet->kind) {
    case kind_amulet_of_strangulation:
        identify(amulet->kind);
        show_message("It constricts your throat!");
        // Starts the strangling countdown at 6. It sits in the intrinsic field, apart from the
        // amulet's own bit, so removal has to stop it separately.
        set_timeout_value(prop(prop_strangled).intrinsic, 6);
        break;
    case kind_amulet_of_restful_sleep:
        set_timeout_value(prop(prop_sleepy).intrinsic, roll_die(100));
        break;
    case kind_amulet_of_change: {
        // An unchanging hero is not affected, and the amulet is neither identified nor used up.
        if (has_property(prop_unchanging)) break;
        int gender = hero_form_gender();
        change_hero_sex();
        // The gender of the current form is compared before and after, because a change of the
        // hero's sex need not show in the present form. If it does not show, the amulet remains
        // unidentified.
        bool unchanged = gender == hero_form_gender();
        if (unchanged) {
            msg_you("don't feel like yourself.");
        } else {
            identify(amulet->kind);
            msg_you("are suddenly very %s!", gflags.female ? "feminine" : "masculine");
            gflags.status_redraw = true;
        }
        msg_the("amulet disintegrates!");
        // Offers to name the kind when the player saw it vanish without learning what it was,
        // unless it is already known or named. This must come before use_up_one, after which the
        // object may no longer exist.
        if (unchanged && amulet->appearance_seen && !kind_has(amulet->kind, kf_name_known) &&
            !object_kinds[amulet->kind].user_name)
            call_object_kind(amulet);
        use_up_one(amulet);
        break;
    }
    case kind_amulet_of_unchanging:
        // Putting this on stops a turn into slime that is already under way.
        if (property_timeout(prop_slimed)) {
            set_property_timeout(prop_slimed, 0);
            gflags.status_redraw = true;
        }
        break;
    default:
        break;
    }
}

void amulet_removed() {
    object *amulet = worn_amulet;
    int kind = amulet ? amulet->kind : -1;
    // Only the take-off bit is cleared here. Each case decides when to empty the slot, and those
    // that do not return early leave it to the last line.
    takeoff_mask &= ~worn_bit_amulet;
    switch (kind) {
    case kind_amulet_of_esp:
        // The slot is emptied before the redraw so that the amulet's telepathy no longer shows
        // monsters.
        Setworn(nullptr, worn_bit_amulet);
        redisplay_monsters();
        return;
    case kind_amulet_of_strangulation:
        // With no countdown running there is nothing to relieve and no message.
        if (property_timeout(prop_strangled)) {
            msg_you("can breathe more easily!");
            set_property_timeout(prop_strangled, 0);
        }
        break;
    case kind_amulet_of_restful_sleep:
        Setworn(nullptr, worn_bit_amulet);
        // With the amulet's bit gone, any extrinsic bit left belongs to another item, and the
        // sleep countdown must then keep running for it.
        if (!prop(prop_sleepy).extrinsic) set_property_timeout(prop_sleepy, 0);
        return;
    case kind_amulet_of_magical_breathing:
        if (hero_under_water()) {
            // Emptied first so that has_property answers for the hero without the amulet. The hero
            // is fine if the form needs no air, lives in water or swims, if magical breathing has
            // another source, or if the steed swims.
            Setworn(nullptr, worn_bit_amulet);
            const monster_kind *f = form();
            bool fine = kind_has1(f, mf1::breathless) || kind_has1(f, mf1::amphibious) || kind_has1(f, mf1::swims) ||
                        has_property(prop_magical_breathing) ||
                        (hero.steed && kind_has1(hero.steed->kind, mf1::swims));
            if (!fine) {
                msg_you("suddenly inhale an unhealthy amount of water!");
                fall_into_water();
            }
            return;
        }
        break;
    default:
        break;
    }
    Setworn(nullptr, worn_bit_amulet);
}

// ---------------------------------------------------------------------------
// Rings

void ring_donned(object *ring) {
    // A ring may have been wielded or readied when it was put on, so it is dropped from those
    // slots first.
    if (ring == worn_weapon) set_primary_weapon(nullptr);
    if (ring == worn_alt_weapon) set_secondary_weapon(nullptr);
    if (ring == worn_quiver) set_quiver(nullptr);
    // The ring must already be on a hand, since its own bit is read from its mask. Masking it out
    // lets the tests below see a second ring of the same kind.
    uint32_t own = ring->worn_mask & (worn_bit_left_ring | worn_bit_right_ring);
    switch (ring->kind) {
    case kind_ring_adornment: ring_attribute(ring, attr_cha, ring->enchantment, true); break;
    case kind_ring_gain_strength: ring_attribute(ring, attr_str, ring->enchantment, true); break;
    case kind_ring_gain_constitution: ring_attribute(ring, attr_con, ring->enchantment, true); break;
    case kind_ring_increase_accuracy: hero.hit_bonus = static_cast<int8_t>(hero.hit_bonus + ring->enchantment); break;
    case kind_ring_increase_damage:
        hero.damage_bonus = static_cast<int8_t>(hero.damage_bonus + ring->enchantment);
        break;
    case kind_ring_protection: protection_ring_noticed(ring, true); break;
    case kind_ring_levitation:
        if (!granted_elsewhere(prop_levitation, own) && !prop(prop_levitation).intrinsic) {
            // The hero floats before arrival effects are run, so that the square treats them as
            // someone in the air.
            begin_levitation();
            identify(ring->kind);
            square_arrival_effects(0);
        }
        break;
    case kind_ring_warning: redisplay_monsters(); break;
    case kind_ring_invisibility:
        // Besides other sources and blindness, a block on invisibility keeps the ring from showing
        // itself.
        if (!granted_elsewhere(prop_invisible, own) && !prop(prop_invisible).intrinsic &&
            !prop(prop_invisible).blocked && !hero_blind()) {
            identify(ring->kind);
            redraw_hero();
            invisible_self_remark();
        }
        break;
    case kind_ring_see_invisible:
        update_mimic_sight_blocks();
        redisplay_monsters();
        // Monsters are redrawn in every case, but the ring is identified only when an invisible
        // hero can now see themselves through this ring alone.
        if (hero_is_invisible() && !granted_elsewhere(prop_see_invisible, own) &&
            !prop(prop_see_invisible).intrinsic && !kind_has1(form(), mf1::sees_invisible) && !hero_blind()) {
            redraw_hero();
            show_message("Suddenly you are transparent, but there!");
            identify(ring->kind);
        }
        break;
    case kind_ring_protection_from_shape_changers: restore_shape_changers(); break;
    default: break;
    }
}

void ring_off_or_destroyed(object *ring, bool destroyed) {
    // The hand bits are saved before the ring is taken off, because both the take-off list and the
    // check below need them.
    uint32_t hands = ring->worn_mask & (worn_bit_left_ring | worn_bit_right_ring);
    takeoff_mask &= ~hands;
    // The ring's property should carry the bit of the hand it is on. A mismatch is reported, and
    // the removal goes on regardless.
    if ((prop(object_kinds[ring->kind].property).extrinsic & hands) != hands)
        impossible("Strange... I didn't know you had that ring.");
    // The ring leaves the hand before its effects are undone, so the questions asked below answer
    // for a hero without it. The switch still reads the ring, so even a destroyed one must remain
    // allocated until this function returns.
    if (destroyed) clear_worn_object(ring);
    else Setworn(nullptr, ring->worn_mask);
    switch (ring->kind) {
    case kind_ring_adornment: ring_attribute(ring, attr_cha, -ring->enchantment, false); break;
    case kind_ring_gain_strength: ring_attribute(ring, attr_str, -ring->enchantment, false); break;
    case kind_ring_gain_constitution: ring_attribute(ring, attr_con, -ring->enchantment, false); break;
    case kind_ring_increase_accuracy: hero.hit_bonus = static_cast<int8_t>(hero.hit_bonus - ring->enchantment); break;
    case kind_ring_increase_damage:
        hero.damage_bonus = static_cast<int8_t>(hero.damage_bonus - ring->enchantment);
        break;
    case kind_ring_protection: protection_ring_noticed(ring, false); break;
    case kind_ring_protection_from_shape_changers: restart_shape_changers(); break;
    case kind_ring_levitation:
        end_levitation(0, 0);
        // The ring is identified only if the hero really came down. Another source may still hold
        // them up, and a floating eye form would show no difference.
        if (!hero_levitating() && form()->mclass != mclass_eye) identify(ring->kind);
        break;
    case kind_ring_warning: redisplay_monsters(); break;
    case kind_ring_invisibility:
        // Asked with the ring gone, so a hero kept invisible by something else sees no change and
        // learns nothing.
        if (!hero_is_invisible() && !hero_blind()) {
            redraw_hero();
            msg_your("body seems to unfade%s.", hero_sees_invisible() ? " completely" : "..");
            identify(ring->kind);
        }
        break;
    case kind_ring_see_invisible:
        // If sight of the invisible has another source, the view stays as it was and no redraw is
        // needed.
        if (!hero_sees_invisible()) {
            update_mimic_sight_blocks();
            redisplay_monsters();
            if (hero_is_invisible() && !hero_blind()) {
                redraw_hero();
                show_message("Suddenly you cannot see yourself.");
                identify(ring->kind);
            }
        }
        break;
    default: break;
    }
}

void ring_removed(object *ring) { ring_off_or_destroyed(ring, false); }
void ring_destroyed(object *ring) { ring_off_or_destroyed(ring, true); }

// ---------------------------------------------------------------------------
// Eyewear

void blindfold_donned(object *o) {
    // Blindness is measured before and after the change, and the difference decides the message.
    // Both directions are possible, since eyewear can also restore sight.
    bool was_blind = hero_blind();
    if (o == worn_weapon) set_primary_weapon(nullptr);
    if (o == worn_alt_weapon) set_secondary_weapon(nullptr);
    if (o == worn_quiver) set_quiver(nullptr);
    // Unlike the other functions for putting things on, this one fills the slot itself, once the
    // item has been dropped from the weapon and quiver slots.
    Setworn(o, worn_bit_eyewear);
    report_now_wearing(o);
    bool blind = hero_blind();
    if (was_blind && !blind) {
        msg_you("can see!");
    } else if (!was_blind && blind) {
        if (gflags.verbose) msg_you_cant("see any more.");
        // With sight gone, what lies under the ball and chain has to be noted for later drawing.
        if (worn_ball) note_ball_chain_background();
    }
    if (was_blind != blind) sight_changed();
}

void blindfold_removed(object *o) {
    bool was_blind = hero_blind();
    takeoff_mask &= ~worn_bit_eyewear;
    Setworn(nullptr, o->worn_mask);
    report_was_wearing(o);
    bool blind = hero_blind();
    if (was_blind && !blind) {
        msg_you("can see again.");
    } else if (was_blind && blind) {
        // Lenses are left out of this message when they come off a hero who is blind anyway.
        if (o->kind != kind_lenses) msg_you("still cannot see.");
    } else if (!was_blind && blind) {
        // Taking eyewear off can itself blind the hero, if it was what allowed them to see.
        msg_you_cant("see anything now!");
        if (worn_ball) note_ball_chain_background();
    }
    if (was_blind != blind) sight_changed();
}

// Runs the effects again for armour already in place; amulets, rings and eyewear are not covered.
// Bonuses are added, not set, so they must have been reset beforehand: a +2 helm of brilliance
// would otherwise count as +4.
void reapply_worn_armor() {
    if (worn_shirt) shirt_donned();
    if (worn_armor) body_armor_donned();
    if (worn_cloak) cloak_donned();
    if (worn_boots) boots_donned();
    if (worn_gloves) gloves_donned();
    if (worn_helmet) helmet_donned();
    if (worn_shield) shield_donned();
}
