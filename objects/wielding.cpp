// The hero's three weapon slots: w wields, x exchanges the primary and the
// secondary weapon, Q readies missiles, M-2 toggles two-weapon combat; the
// slot setters every subsystem goes through, welding of cursed weapons,
// wielding a tool to apply it, and enchanting the wielded weapon.

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

// Set when the primary hand becomes empty or holds what serves as no melee
// weapon; combat tells the hero how it now fights and clears it.
bool bashing_pending = false;

namespace {

// These are the slots whose objects may not be wielded or readied. The three weapon slots are left
// out because the commands below handle them case by case; wield_tool takes the saddle bit back
// out, so a worn saddle passes its check.
constexpr uint32_t worn_as_gear = worn_bit_armor | worn_bit_cloak | worn_bit_helmet | worn_bit_shield |
                                  worn_bit_gloves | worn_bit_boots | worn_bit_shirt | worn_bit_amulet |
                                  worn_bit_left_ring | worn_bit_right_ring | worn_bit_eyewear | worn_bit_saddle;

// The number comes from the kind table and may be negative; non_weapon_in_hand tests ranges on
// both sides of zero. For a tool, zero means that it does not count as a weapon.
int skill_of(const object *o) { return object_kinds[o->kind].skill; }

// Narrower than is_weldable: a ball or a chain can weld to the hand yet fails here. Two-weapon
// combat asks this of both weapons, enchanting asks it of the wielded one.
bool weapon_or_tool_weapon(const object *o) {
    return o->object_class == weapon_class || (o->object_class == tool_class && skill_of(o) != 0);
}

const char *hand_word(bool both) {
    const char *hand = hero_body_part(body_hand);
    return both ? plural_of(hand) : hand;
}

// Too small or without hands to wield or hold a weapon.
bool form_cannot_wield() {
    // Either condition is enough, so a tiny form is refused even if it has hands.
    const monster_kind *form = hero_form();
    return kind_has1(form, mf1::no_hands) || form->size == size_tiny;
}

// Works on its argument and not on worn_weapon, because set_primary_weapon calls it when the slot
// has already changed and primary_weapon_gone calls it before. Objects for which
// artifact_gives_light is false, such as an ordinary burning lamp, stay lit.
void end_weapon_light(object *weapon) {
    if (!weapon || !artifact_gives_light(weapon) || !weapon->lit) return;
    end_burn(weapon, true);
    if (!hero_blind()) show_message("%s glowing.", the_name_with_verb(weapon, "stop"));
}

// The weapon leaves the primary slot for the quiver or armour: bare hands.
bool non_weapon_in_hand(const object *o) {
    // Empty hands count as no weapon; the test also protects the reads of the object below.
    if (!o) return true;
    if (o->object_class == weapon_class) {
        int s = skill_of(o);
        // Belonging to the weapon class is not enough. Skills 22 to 24 and -27 to -22 (the two
        // negative ranges meet) count as no melee weapon, while 17 and 21 depend on the mount:
        // with skill 17 the hero bashes on foot and fights properly with hero.steed set.
        if ((s >= 22 && s <= 24) || (s >= -24 && s <= -22) || (s >= -27 && s <= -25)) return true;
        return (s == 17 || s == 21) && !hero.steed;
    }
    if (o->object_class == tool_class) return skill_of(o) == 0;
    // What is neither weapon nor tool, a potion or a corpse for instance, can be held but serves
    // as no weapon.
    return true;
}

}  // namespace

// The sword test comes first and looks at the skill, so name_axe has a say only outside skills 5
// to 10. The shield refusal in wield_object passes false and therefore says "sword" or "weapon".
const char *weapon_word(const object *o, bool name_axe) {
    int s = skill_of(o);
    if (o->object_class == weapon_class && s >= 5 && s <= 10) return "sword";
    if (name_axe && o->kind == kind_battle_axe) return "axe";
    return "weapon";
}

// Tells whether the object is of a sort that can stick. The curse and the slot are left to the
// callers, since wield_object has to ask before the object is in the hand.
bool is_weldable(const object *o) {
    return o->object_class == weapon_class || (o->object_class == tool_class && skill_of(o) != 0) ||
           o->object_class == ball_class || o->object_class == chain_class || o->kind == kind_tin_opener;
}

// A true answer also makes the curse known to the hero, so call this where the hero really tries
// to free the hand, not as a silent question. A cursed weapon in the secondary slot or the quiver
// gives false.
bool weapon_is_welded(object *o) {
    if (!o || o != worn_weapon || !o->cursed || !is_weldable(o)) return false;
    o->blessing_known = true;
    return true;
}

void welded_message(object *o) {
    msg_your("%s %s welded to your %s!", object_short_name(o), verb_for_object(o, "are"),
             hand_word(is_two_handed(o)));
}

// Null empties the hand. The early return keeps a repeated wield from putting out the light of the
// weapon that stays and from setting bashing_pending again. Curse, shield and body form are not
// looked at here; callers must have done that.
void set_primary_weapon(object *o) {
    object *old = worn_weapon;
    if (o == old) return;
    Setworn(o, worn_bit_weapon);
    end_weapon_light(old);
    bashing_pending = non_weapon_in_hand(o);
}

// The weapon put back in the hand by a restore is taken up again as the
// wielding above would: what serves as no melee weapon, and a pick-axe or a
// grappling hook too, leave the hero to be told how it now fights.
void settle_restored_weapon() {
    const object *o = worn_weapon;
    // With empty hands the first test is already true, so o->kind is read only when there is an
    // object.
    bashing_pending = non_weapon_in_hand(o) || o->kind == kind_pick_axe || o->kind == kind_grappling_hook;
}

// Null empties the slot here and in set_quiver. Neither setter has a light to end or a fighting
// style to announce, which is why they do less than set_primary_weapon.
void set_secondary_weapon(object *o) { Setworn(o, worn_bit_secondary_weapon); }
void set_quiver(object *o) { Setworn(o, worn_bit_quiver); }

// For a weapon that leaves the hand with nothing to replace it. The light is ended while
// worn_weapon still points at the object, for Setworn clears that pointer.
void primary_weapon_gone() {
    if (!worn_weapon) return;
    end_weapon_light(worn_weapon);
    Setworn(nullptr, worn_bit_weapon);
    bashing_pending = true;
}

void secondary_weapon_gone() {
    if (worn_alt_weapon) Setworn(nullptr, worn_bit_secondary_weapon);
}

void quiver_gone() {
    if (worn_quiver) Setworn(nullptr, worn_bit_quiver);
}

void end_two_weapon() {
    // Does nothing when the flag is clear, so wield_command can call it without asking first.
    if (!hero.two_weapon) return;
    msg_you("can no longer use two weapons at once.");
    hero.two_weapon = 0;
    notify_inventory_changed();
}

// The result does not say whether o ended up in the hand: a failed artifact touch returns 1 as a
// successful wield does. A caller that needs to know compares worn_weapon with o, as
// swap_weapon_command does. Welding of the old weapon and the hero's form must be checked
// beforehand.
int wield_object(object *o) {
    if (!o) {
        if (!worn_weapon) {
            msg_you("are already empty %s.", hero_body_part(body_handed));
            return 0;
        }
        msg_you("are empty %s.", hero_body_part(body_handed));
        set_primary_weapon(nullptr);
        return 1;
    }
    // Gloves or resistance to stoning avert this. If the hero comes through it after all, the
    // function still returns without having changed the slot.
    if (!worn_gloves && !hero_resists(prop_stoning_resistance, mres::stoning) && is_petrifying_corpse(o)) {
        msg_you("wield the %s corpse in your bare %s.", kind_of(o->corpse_kind)->name, hand_word(true));
        char cause[128];
        std::snprintf(cause, sizeof cause, "%s corpse", kind_of(o->corpse_kind)->name);
        hero_turns_to_stone(with_article_a(cause));
        return 0;
    }
    if (worn_shield && is_two_handed(o)) {
        msg_you("cannot wield a two-handed %s while wearing a shield.", weapon_word(o, false));
        return 0;
    }
    if (o->artifact && !artifact_touch_test(o, &hero_monster)) return 1;
    // The weld is announced before the slot changes, so weapon_is_welded cannot be used: it would
    // answer false for an object not yet in the hand. For the same reason the curse is marked as
    // known here.
    if (o->cursed && is_weldable(o)) {
        const char *short_name = object_short_name(o);
        // A name that already begins with "The ", or a proper name, must not get a second article
        // in front.
        bool bare = !std::strncmp(short_name, "The ", 4) || has_proper_name(o);
        show_message("%s%s %s to your %s!", bare ? "" : "The ", counted_name_with_verb(o, "weld"),
                     o->quantity == 1 ? "itself" : "themselves", hand_word(is_two_handed(o)));
        o->blessing_known = true;
    } else {
        // The inventory line is printed before the slot really changes, so the weapon bit is lent
        // to the mask to have the object described as wielded. It is taken back at once, because
        // setting it for good is the work of Setworn.
        uint32_t was = o->worn_mask;
        o->worn_mask |= worn_bit_weapon;
        print_inventory_line(nullptr, o, 0);
        o->worn_mask = was;
    }
    set_primary_weapon(o);
    if (artifact_has_flag(o, af::speaks)) artifact_speaks(o);
    // Comes after set_primary_weapon, which has put out the light of the former weapon. One that
    // is already lit is not started a second time.
    if (artifact_gives_light(o) && !o->lit) {
        begin_burn(o, false);
        if (!hero_blind()) show_message("%s to glow brilliantly!", the_name_with_verb(o, "begin"));
    }
    if (o->unpaid) {
        if (monster *keeper = shopkeeper_at(hero.x, hero.y); keeper && hero_in_shop_of(hero.x, hero.y))
            show_message("%s says \"You be careful with my %s!\"", shopkeeper_name(keeper), object_short_name(o));
    }
    return 1;
}

int wield_command() {
    multi_turns = 0;
    if (form_cannot_wield()) {
        show_message("Don't be ridiculous!");
        return 0;
    }
    static const char allowed[] = {allow_any, allow_none, weapon_class, tool_class, 0};
    object *o = choose_inventory_object(allowed, "wield");
    if (!o) return 0;
    if (o == worn_weapon) {
        msg_you("are already wielding that!");
        // A restore can leave the notice pending for a pick-axe; choosing the tool in hand once
        // more withdraws it, provided that the tool has a weapon skill.
        if (weapon_or_tool_weapon(o) && o->object_class == tool_class) bashing_pending = false;
        return 0;
    }
    // Asked only after an object was chosen, since the question reveals the curse: a cancelled
    // choice teaches the hero nothing.
    if (worn_weapon && weapon_is_welded(worn_weapon)) {
        welded_message(worn_weapon);
        reset_takeoff_state();
        return 0;
    }
    // From here null means bare hands, whereas the null returned by the chooser meant that no
    // choice was made. The branches that follow keep one object from filling two weapon slots.
    if (o == &blank_object) o = nullptr;
    else if (o == worn_alt_weapon) return swap_weapon_command();
    else if (o == worn_quiver) set_quiver(nullptr);
    else if (o->worn_mask & worn_as_gear) {
        msg_you("cannot wield that!");
        return 0;
    }
    object *previous = worn_weapon;
    // The slot change itself ends two-weapon combat silently; the message
    // comes after the wield's own.
    bool two_weapons = hero.two_weapon;
    int result = wield_object(o);
    // The former weapon is pushed back only if the hand really changed. After a refused wield
    // previous is still in the primary slot and would otherwise be entered in both.
    if (gflags.pushweapon && previous && worn_weapon != previous) set_secondary_weapon(previous);
    if (two_weapons) hero.two_weapon = 1;
    end_two_weapon();
    return result;
}

// Also entered from wield_command and wield_tool, so success has to be read from the slots
// afterwards and not from the result.
int swap_weapon_command() {
    multi_turns = 0;
    if (form_cannot_wield()) {
        show_message("Don't be ridiculous!");
        return 0;
    }
    if (worn_weapon && weapon_is_welded(worn_weapon)) {
        welded_message(worn_weapon);
        return 0;
    }
    object *primary = worn_weapon, *secondary = worn_alt_weapon;
    // The slot is emptied first so that the object is not in two slots while wield_object takes it
    // up; both pointers were saved above. With both slots empty, wield_object(nullptr) changes
    // nothing and the branch for success reports that no secondary weapon is readied.
    set_secondary_weapon(nullptr);
    int result = wield_object(secondary);
    if (worn_weapon != secondary) {
        // Refused (a shield against a two-handed weapon, say): both slots
        // stay as they were, even with empty hands.
        set_secondary_weapon(secondary);
    } else {
        set_secondary_weapon(primary);
        if (worn_alt_weapon) print_inventory_line(nullptr, worn_alt_weapon, 0);
        else msg_you("have no secondary weapon readied.");
    }
    // The new pair may be unfit. can_use_two_weapons tells the reason, then end_two_weapon tells
    // the consequence.
    if (hero.two_weapon && !can_use_two_weapons()) end_two_weapon();
    return result;
}

int quiver_command() {
    multi_turns = 0;
    if (gflags.suppress_alert < 0x3030000) show_message("Note: Please use #quit if you wish to exit the game.");
    bool sling = (worn_weapon && worn_weapon->kind == kind_sling) ||
                 (worn_alt_weapon && worn_alt_weapon->kind == kind_sling);
    static const char plain[] = {allow_any, allow_none, weapon_class, 0};
    static const char with_gems[] = {allow_any, allow_none, gem_class, weapon_class, 0};
    object *o = choose_inventory_object(sling ? with_gems : plain, "ready");
    if (!o) return 0;
    if (o == &blank_object) {
        if (worn_quiver) {
            msg_you("now have no ammunition readied.");
            set_quiver(nullptr);
        } else {
            msg_you("already have no ammunition readied!");
        }
        return 0;
    }
    if (o == worn_quiver) {
        show_message("That ammunition is already readied!");
        return 0;
    }
    // Refused and not moved, so that the object cannot be wielded and readied at once.
    if (o == worn_weapon) {
        bool several = o->quantity > 1 || (o->artifact && o->kind == kind_lenses);
        show_message("%s already being used as a weapon!", several ? "They are" : "That is");
        return 0;
    }
    if (o->worn_mask & worn_as_gear) {
        msg_you("cannot ready that!");
        return 0;
    }
    if (o == worn_alt_weapon) {
        // Ended while the flag still stands, because end_two_weapon is silent once it has been
        // cleared.
        end_two_weapon();
        set_secondary_weapon(nullptr);
    }
    uint32_t was = o->worn_mask;
    // The quiver bit is lent for the printed line and taken back, as in wield_object; set_quiver
    // then makes the real change.
    o->worn_mask |= worn_bit_quiver;
    print_inventory_line(nullptr, o, 0);
    o->worn_mask = was;
    set_quiver(o);
    return 0;
}

// More than a question: a refusal shows its reason, and the last test can make the secondary
// weapon slip from the hand. Call it when two-weapon combat is about to begin or to go on. The
// first test that fails ends it, so one reason is given at a time.
bool can_use_two_weapons() {
    const monster_kind *form = hero_form();
    if (form->attacks[1].type != attack_weapon) {
        if (!hero_polymorphed()) {
            const char *role = gflags.female && hero_role.name_female ? hero_role.name_female
                                                                                      : hero_role.name_male;
            show_message("%s aren't able to use two weapons at once.", plural_of(role));
        } else {
            msg_you_cant("use two weapons in your current form.");
        }
        return false;
    }
    if (!worn_weapon || !worn_alt_weapon) {
        // With only the primary weapon held the pieces read "Your left hand is empty."; with
        // neither held they read "Your hands are empty."
        const char *which = worn_weapon ? "left " : worn_alt_weapon ? "right " : "";
        msg_your("%s%s%s empty.", which, hero_body_part(body_hand), worn_weapon || worn_alt_weapon ? " is" : "s are");
        return false;
    }
    for (object *o : {worn_weapon, worn_alt_weapon}) {
        if (!weapon_or_tool_weapon(o)) {
            bool several = o->quantity > 1 || (o->artifact && o->kind == kind_lenses);
            show_message("%s %s.", possessive_object_name_cap(o), several ? "aren't weapons" : "isn't a weapon");
            return false;
        }
    }
    if (is_two_handed(worn_weapon) || is_two_handed(worn_alt_weapon)) {
        object *big = is_two_handed(worn_weapon) ? worn_weapon : worn_alt_weapon;
        show_message("%s isn't one-handed.", possessive_object_name_cap(big));
        return false;
    }
    if (worn_shield) {
        msg_you_cant("use two weapons while wearing a shield.");
        return false;
    }
    // Only the second weapon is tested; an artifact may still be the primary one.
    if (worn_alt_weapon->artifact) {
        show_message("%s %s being held second to another weapon!", possessive_object_name_cap(worn_alt_weapon),
                     verb_for_object(worn_alt_weapon, "resist"));
        return false;
    }
    if (!worn_gloves && !hero_resists(prop_stoning_resistance, mres::stoning) && is_petrifying_corpse(worn_alt_weapon)) {
        const char *kind = kind_of(worn_alt_weapon->corpse_kind)->name;
        msg_you("wield the %s corpse with your bare %s.", kind, hand_word(true));
        char cause[128];
        std::snprintf(cause, sizeof cause, "%s corpse", kind);
        hero_turns_to_stone(with_article_a(cause));
        return false;
    }
    // This test comes last because failing it costs the weapon: slippery fingers or a curse on the
    // second weapon make it drop. The curse is marked as known before the object leaves the hero.
    if (!has_property(prop_slippery_fingers) && !worn_alt_weapon->cursed) return true;
    if (worn_alt_weapon->cursed) worn_alt_weapon->blessing_known = true;
    drop_secondary_weapon();
    return false;
}

int toggle_two_weapon() {
    if (hero.two_weapon) {
        msg_you("switch to your primary weapon.");
        hero.two_weapon = 0;
        notify_inventory_changed();
        return 0;
    }
    if (!can_use_two_weapons()) return 0;
    msg_you("begin two-weapon combat.");
    hero.two_weapon = 1;
    notify_inventory_changed();
    // Beginning costs a 1 when the die beats dexterity: at 18 only the rolls 19 and 20 do, one
    // time in ten. Switching back above returns 0 in any case.
    return roll_die(20) > effective_attribute(attr_dex) ? 1 : 0;
}

void drop_secondary_weapon() {
    object *o = worn_alt_weapon;
    if (!o) return;
    // The message names the object while it is still held; nothing touches o after the drop.
    msg_your("%s from your %s!", counted_name_with_verb(o, "slip"), hand_word(true));
    drop_from_hero(o);
}

// True promises that o is the primary weapon on return, whether it was there before, came by the
// exchange or was set directly. A null verb means "wield".
bool wield_tool(object *o, const char *verb) {
    if (!verb) verb = "wield";
    if (o == worn_weapon) return true;
    const char *short_name = object_short_name(o);
    bool plural = o->quantity > 1 || strcasestr(short_name, "pair of ") || strcasestr(short_name, "s of ");
    if (o->worn_mask & (worn_as_gear & ~worn_bit_saddle)) {
        msg_you_cant("%s %s %s while wearing %s.", verb, object_owner_word(o), short_name, plural ? "them" : "it");
        return false;
    }
    if (worn_weapon && weapon_is_welded(worn_weapon)) {
        if (gflags.verbose) {
            // A name with "pair of " takes "them" but also "that", as in "that pair of ...", hence
            // a second test beside plural.
            bool those = plural && !strcasestr(short_name, "pair of ");
            show_message("Since your weapon is welded to your %s, you cannot %s %s %s.",
                         hand_word(is_two_handed(worn_weapon)), verb, those ? "those" : "that", short_name);
        } else {
            msg_you_cant("do that.");
        }
        return false;
    }
    if (form_cannot_wield()) {
        msg_you_cant("hold %s strongly enough.", plural ? "them" : "it");
        return false;
    }
    if (worn_shield && is_two_handed(o)) {
        msg_you("cannot %s a two-handed %s while wearing a shield.", verb,
                o->object_class == weapon_class ? "weapon" : "tool");
        return false;
    }
    if (o == worn_quiver) set_quiver(nullptr);
    if (o == worn_alt_weapon) {
        swap_weapon_command();
        // The exchange can be refused inside; o still in the secondary slot shows that it was.
        if (o == worn_alt_weapon) return false;
    } else {
        msg_you("now wield %s.", object_full_name(o));
        set_primary_weapon(o);
    }
    if (o != worn_weapon) return false;
    if (hero.two_weapon) end_two_weapon();
    if (!weapon_or_tool_weapon(o)) bashing_pending = true;
    return true;
}

// The scroll may be null and matters only for what the hero learns about its kind. The result is 0
// only when there was no weapon to work on; 1 also covers a weapon that was destroyed, so callers
// must not use the old pointer after it.
int enchant_wielded_weapon(object *scroll, int amount) {
    const char *colour = shown_colour_name(amount < 0 ? "black" : "blue");
    object *w = worn_weapon;
    if (!w || !weapon_or_tool_weapon(w)) {
        char text[128];
        std::snprintf(text, sizeof text, "Your %s %s.", hand_word(true), amount < 0 ? "itch" : "twitch");
        odd_feeling_message(nullptr, text);
        record_exercise(attr_dex, amount >= 0);
        return 0;
    }
    // The change of kind takes the place of the enchantment: amount is not added, and a negative
    // amount turns a crysknife back below.
    if (amount > 0 && w->kind == kind_worm_tooth) {
        w->kind = kind_crysknife;
        w->erodeproof = false;
        uncurse_object(w);
        msg_your("weapon seems sharper now.");
        if (scroll) record_discovery(scroll->kind, true, true);
        return 1;
    }
    if (amount < 0 && w->kind == kind_crysknife) {
        w->kind = kind_worm_tooth;
        w->erodeproof = false;
        msg_your("weapon seems duller now.");
        // After a negative amount the scroll's kind is learned only if its blessing was known
        // beforehand; the ordinary case further down keeps the same rule.
        if (scroll && scroll->blessing_known) record_discovery(scroll->kind, true, true);
        return 1;
    }
    if (amount < 0 && artifact_has_flag(w, af::restricted)) {
        if (!hero_blind()) msg_your("%s %s.", counted_name_with_verb(w, "faintly glow"), colour);
        return 1;
    }
    // The risk depends on the value before this change. A +5 weapon given 3 reaches +8 without
    // danger, but the next try destroys it two times in three. An amount of 0 counts with the
    // positive side.
    if ((w->enchantment > 5 && amount >= 0) || (w->enchantment < -5 && amount < 0)) {
        if (rand_below(3) != 0) {
            if (!hero_blind())
                msg_your("%s %s for a while and then %s.", counted_name_with_verb(w, "violently glow"), colour,
                         verb_for_object(w, "evaporate"));
            else msg_your("%s.", counted_name_with_verb(w, "evaporate"));
            destroy_inventory_object(w);
            return 1;
        }
    }
    if (!hero_blind())
        msg_your("%s %s for a %s.", counted_name_with_verb(w, amount == 0 ? "violently glow" : "glow"), colour,
                 amount == 1 || amount == -1 ? "moment" : "while");
    if (scroll && w->known && (amount > 0 || (amount < 0 && scroll->blessing_known)))
        record_discovery(scroll->kind, true, true);
    w->enchantment = static_cast<int8_t>(w->enchantment + amount);
    if (amount > 0) uncurse_object(w);
    // The word is put together from its parts: an amount of 2 that reaches at least +2 gives
    // "flinches", an amount of 1 gives "itches".
    if (w->artifact == art_magicbane && w->enchantment >= 0)
        msg_your("right %s %sches!", hero_body_part(body_hand),
                 amount >= 2 && w->enchantment >= 2 ? "flin" : "it");
    // Warns that the weapon has entered the range where another positive enchantment may destroy
    // it. Artifacts and the elven kinds listed give the warning whenever they are above 5, others
    // one time in seven.
    if (w->enchantment > 5) {
        bool always = w->artifact || w->kind == kind_elven_arrow || w->kind == kind_elven_spear ||
                      w->kind == kind_elven_dagger || w->kind == kind_elven_short_sword ||
                      w->kind == kind_elven_broadsword || w->kind == kind_elven_bow;
        if (always || rand_below(7) == 0)
            msg_your("%s unexpectedly.", counted_name_with_verb(w, "suddenly vibrate"));
    }
    return 1;
}
