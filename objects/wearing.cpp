// The commands that put worn things on and take them off: W wears armour,
// P puts on an accessory, T takes off one armour piece, R removes one
// accessory, A takes off several things as an occupation. They decide
// whether an item may go on or come off now, in which slot, how long it
// takes and in which order several things come off; the slot routines of
// worn_effects.cpp do the rest.

#include <cstdio>
#include <cstring>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/commands.h"
#include "core/movement.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

// The commands share a little state here: takeoff_mask holds the slot bits still to come off, and
// takeoff_current the one being worked on now. Every removal command passes its choice through
// select_off, which either explains a refusal or sets a bit in the mask. T and R use that bit only
// as a yes and clear it again, while A leaves the bits for take_off to work through as an
// occupation. W and T charge a piece's delay differently: they make the hero helpless and leave a
// slot routine in after_helpless_action to finish the change.
uint32_t takeoff_mask = 0;
uint32_t takeoff_current = 0;
// Turns left before the slot in takeoff_current is emptied. take_off sets it afresh whenever it
// picks a slot, so a leftover value does no harm once takeoff_current is 0.
int takeoff_delay = 0;
// Completes both "You continue ..." and "You finish ...", so it has to stay set for as long as
// takeoff_mask has bits in it.
const char *takeoff_text = "";

namespace {

constexpr uint32_t armour_bits = worn_bit_armor | worn_bit_cloak | worn_bit_helmet | worn_bit_shield |
                                 worn_bit_gloves | worn_bit_boots | worn_bit_shirt;
constexpr uint32_t accessory_bits = worn_bit_amulet | worn_bit_left_ring | worn_bit_right_ring | worn_bit_eyewear;
// Weapons share the take-off machinery with worn things. This group serves to choose between the
// words "disarming" and "disrobing".
constexpr uint32_t weapon_bits = worn_bit_weapon | worn_bit_secondary_weapon | worn_bit_quiver;

// The order in which A takes things off.
constexpr uint32_t takeoff_order[] = {
    worn_bit_eyewear,    worn_bit_weapon, worn_bit_shield, worn_bit_gloves, worn_bit_left_ring,
    worn_bit_right_ring, worn_bit_cloak,  worn_bit_helmet, worn_bit_amulet, worn_bit_armor,
    worn_bit_shirt,      worn_bit_boots,  worn_bit_secondary_weapon, worn_bit_quiver, 0,
};

// Looks the kind up on each call, so the checks below follow the hero's present shape and not the
// one the hero was born with.
const monster_kind *form() { return kind_of(hero.polyform_kind); }
// Both flags are required: a shape without hands that still has limbs can wear rings.
bool limbless() { return kind_has1(form(), mf1::no_hands) && kind_has1(form(), mf1::no_limbs); }
// For armour the skill field of the kind table holds the slot category. Anything else gives -1,
// which matches no slot case and so lands in the default branch of the switches.
int category(const object *o) { return o->object_class == armor_class ? object_kinds[o->kind].skill : -1; }
// A null object counts as no delay, so callers may pass a slot pointer without testing it first.
int delay_of(const object *o) { return o ? object_kinds[o->kind].delay : 0; }
const char *finger_word(bool plural) {
    const char *f = hero_body_part(body_finger);
    return plural ? plural_of(f) : f;
}
// Joined directly to finger_word: a humanoid reads "ring-" plus the finger word, other shapes read
// the bare body part.
const char *ring_prefix() { return kind_has1(form(), mf1::humanoid) ? "ring-" : ""; }

void mark_curse_known(object *o) {
    if (o) o->blessing_known = true;
}

// The put-on routine that ends a multi-turn dressing.
void (*put_on_routine(const object *o, uint32_t slot))() {
    // The slot bit settles body armour before the category is looked at. The result is a plain
    // function pointer, which cancel_armor_change and armor_change_in_progress later compare to
    // tell what is under way.
    if (slot == worn_bit_armor) return body_armor_donned;
    switch (category(o)) {
    case slot_boots: return boots_donned;
    case slot_helmet: return helmet_donned;
    case slot_gloves: return gloves_donned;
    default: return body_armor_donned;
    }
}

}  // namespace

// Leaves takeoff_delay alone, because take_off ignores it while takeoff_current is 0 and sets it
// again with the next slot.
void reset_takeoff_state() {
    takeoff_mask = 0;
    takeoff_current = 0;
    takeoff_text = "";
}

// Goes further than reset_takeoff_state: it also clears the delay and two flags that live outside
// this code, so that no half-done change carries over.
void reset_worn_change_state() {
    reset_takeoff_state();
    takeoff_delay = 0;
    armor_change_cancelled = false;
    bashing_pending = false;
}

// Returns true when the item must stay on, after telling the player. Being refused teaches the
// hero about the curse, so blessing_known is set here and callers need not do it.
bool refuse_if_cursed(object *o) {
    // A wielded item is held by welding, not by the cursed flag alone, so the weapon slot asks
    // weapon_is_welded instead.
    bool stuck = o == worn_weapon ? weapon_is_welded(o) : o->cursed;
    if (!stuck) return false;
    // Boots and gloves are one object but are spoken of as a pair; a stack also takes the plural.
    bool plural = category(o) == slot_boots || category(o) == slot_gloves || o->quantity > 1;
    msg_you("can't.  %s cursed.", plural ? "They are" : "It is");
    o->blessing_known = true;
    return true;
}

void report_was_wearing(object *o) {
    if (gflags.verbose) msg_you("were wearing %s.", object_full_name(o));
}

void report_now_wearing(object *o) {
    if (!gflags.verbose) return;
    // An artifact with a proper name takes "the"; everything else takes "a" or "an".
    const char *name = o->artifact && has_proper_name(o) ? with_article_the(object_short_name(o))
                                                         : with_article_a(object_short_name(o));
    char around[64] = "";
    if (o->kind == kind_towel) std::snprintf(around, sizeof around, " around your %s", hero_body_part(body_head));
    msg_you("are now wearing %s%s.", name, around);
}

void already_wearing_message(const char *what) {
    // The bare word "that" ends in an exclamation mark; a named item such as "a helmet" ends in a
    // full stop.
    msg_you("are already wearing %s%c", what, std::strcmp(what, "that") ? '.' : '!');
}

void wear_blocked_message(const char *what, const char *there) {
    msg_you_cant("wear %s because you're wearing %s there already.", what, there);
}

// Decides whether a piece may go on now and which slot bit it would take, without changing
// anything worn. With noisy false it refuses silently. The general obstacles come first, then
// those of the single slot.
bool can_wear_object(object *o, bool noisy, uint32_t *slot) {
    int cat = category(o);
    // Only the three body layers get a name here. For helmets, shields, boots and gloves it stays
    // null, which skips the test of body shape below.
    const char *layer = cat == slot_cloak ? "cloak" : cat == slot_shirt ? "shirt" : cat == slot_body ? "suit" : nullptr;
    if (layer && (armor_bursts_on(form()) || armor_slips_off(form())) &&
        !(cat == slot_cloak && form()->size == size_small) && !elven_armor_fits_hobbit(nullptr, o)) {
        if (noisy) msg_the("%s will not fit on your body.", layer);
        return false;
    }
    // Must come before the slot checks, or a piece already on would be refused with the message
    // for a second item of its type.
    if (o->worn_mask & armour_bits) {
        if (noisy) already_wearing_message("that");
        return false;
    }
    // A two-handed weapon that cannot be let go blocks pulling a suit or shirt over the arms. A
    // cloak is not stopped by it, nor is a welded one-handed weapon.
    if (welded_weapon() && is_two_handed(worn_weapon) && (cat == slot_body || cat == slot_shirt)) {
        if (noisy) msg_you("cannot do that while holding your %s.", weapon_word(worn_weapon, false));
        return false;
    }
    uint32_t bit = 0;
    switch (cat) {
    case slot_helmet:
        if (worn_helmet) {
            if (noisy) already_wearing_message("a helmet");
            return false;
        }
        // Horns matter only while the hero is in another shape, which is what the two differing
        // kinds show. Flimsy headgear goes on over them all the same.
        if (hero.own_kind != hero.polyform_kind && horn_count(form()) > 0 && !is_flimsy(o)) {
            if (noisy) msg_the("%s won't fit over your horn%s.", "helmet", horn_count(form()) == 1 ? "" : "s");
            return false;
        }
        bit = worn_bit_helmet;
        break;
    case slot_shield:
        if (worn_shield) {
            if (noisy) already_wearing_message("a shield");
            return false;
        }
        if (is_two_handed(worn_weapon)) {
            if (noisy) msg_you("cannot wear a shield while wielding a two-handed %s.", weapon_word(worn_weapon, true));
            return false;
        }
        if (hero.two_weapon) {
            if (noisy) msg_you("cannot wear a shield while wielding two weapons.");
            return false;
        }
        bit = worn_bit_shield;
        break;
    case slot_boots:
        if (worn_boots) {
            if (noisy) already_wearing_message("boots");
            return false;
        }
        if (hero.own_kind != hero.polyform_kind && kind_has1(form(), mf1::slithers)) {
            if (noisy) msg_you("have no feet...");
            return false;
        }
        if (hero.own_kind != hero.polyform_kind && form()->mclass == mclass_centaur) {
            if (noisy) show_message("You have too many hooves to wear %s.", "boots");
            return false;
        }
        // trap_type has a meaning only while trap_turns is not zero, so both are tested, here and
        // in select_off.
        if (hero.trap_turns && hero.trap_type == hold_bear_trap) {
            if (noisy) msg_your("%s is trapped!", hero_body_part(body_foot));
            return false;
        }
        if (hero.trap_turns && hero.trap_type == hold_stuck_in_floor) {
            if (noisy)
                msg_your("%s are stuck in the %s!", plural_of(hero_body_part(body_foot)), surface_word(hero.x, hero.y));
            return false;
        }
        bit = worn_bit_boots;
        break;
    case slot_gloves:
        if (worn_gloves) {
            if (noisy) already_wearing_message("gloves");
            return false;
        }
        // Stricter than the rule for suits: any welded weapon keeps gloves off, one-handed ones
        // included.
        if (welded_weapon()) {
            if (noisy) msg_you("cannot wear gloves over your %s.", weapon_word(worn_weapon, false));
            return false;
        }
        bit = worn_bit_gloves;
        break;
    case slot_shirt:
        // The shirt is the innermost layer, so the suit and the cloak slots must be empty as well
        // as its own.
        if (!worn_armor && !worn_cloak && !worn_shirt) {
            bit = worn_bit_shirt;
            break;
        }
        if (noisy) {
            // Names the outermost thing in the way: with both a suit and a cloak on, the message
            // speaks of the cloak.
            if (worn_shirt) already_wearing_message("a shirt");
            else msg_you_cant("wear that over your %s.", worn_cloak || !worn_armor ? cloak_word(worn_cloak) : "armor");
        }
        return false;
    case slot_cloak:
        if (!worn_cloak) {
            bit = worn_bit_cloak;
            break;
        }
        if (noisy) already_wearing_message(with_article_a(cloak_word(worn_cloak)));
        return false;
    case slot_body:
        // The cloak is checked before the suit, so a hero wearing both is told about the cloak
        // first.
        if (worn_cloak) {
            if (noisy) msg_you("cannot wear armor over a %s.", cloak_word(worn_cloak));
            return false;
        }
        if (worn_armor) {
            if (noisy) already_wearing_message("some armor");
            return false;
        }
        bit = worn_bit_armor;
        break;
    default:
        if (noisy) silly_thing_message("wear", o);
        return false;
    }
    // Written only on success, so a caller must not read the slot after a false result. A null
    // pointer asks for the yes or no alone.
    if (slot) *slot = bit;
    return true;
}

// Returns 0 when nothing happened and 1 when the attempt counts, including an artifact that
// refuses the touch and the helm that is stopped at the last moment.
int wear_command() {
    if (form()->size == size_tiny || kind_has1(form(), mf1::no_hands)) {
        show_message("Don't even bother.");
        return 0;
    }
    static const char allowed[] = {armor_class, 0};
    object *o = choose_inventory_object(allowed, "wear");
    uint32_t slot = 0;
    if (!o || !can_wear_object(o, true, &slot)) return 0;
    if (o->artifact && !artifact_touch_test(o, &hero_monster)) return 1;
    // Stopped before Setworn, so the helm never takes effect here. The hero still pays: divine
    // protection drops to 0, the kind becomes known and the attempt returns 1.
    if (o->kind == kind_helm_of_opposite_alignment && in_quest_dungeon(hero.level)) {
        if (hero.alignment_type == hero.alignment_at_birth) msg_you("narrowly avoid losing all chance at your goal.");
        else msg_you("are suddenly overcome with shame and change your mind.");
        hero.divine_protection = 0;
        record_discovery(o->kind, true, true);
        gflags.status_redraw = true;
        return 1;
    }
    o->known = true;
    // An object about to enter an armour slot first leaves any weapon or quiver slot it holds, so
    // that it does not fill two places at once.
    if (o == worn_weapon) set_primary_weapon(nullptr);
    if (o == worn_alt_weapon) set_secondary_weapon(nullptr);
    if (o == worn_quiver) set_quiver(nullptr);
    // The piece enters its slot before the delay starts, not after it. armor_change_in_progress
    // relies on this, since it finds a piece by comparing the slot pointers.
    Setworn(o, slot);
    int d = delay_of(o);
    if (d) {
        // A negative count makes the hero helpless: a delay of 5 gives -5, and the stored routine
        // runs once those turns are over. That branch ends with the wake message in place of
        // report_now_wearing.
        set_multi_count(-d);
        after_helpless_action = put_on_routine(o, slot);
        wake_message = "You finish your dressing maneuver.";
    } else {
        switch (category(o)) {
        case slot_cloak: cloak_donned(); break;
        case slot_shield: shield_donned(); break;
        case slot_shirt: shirt_donned(); break;
        default: break;
        }
        report_now_wearing(o);
    }
    // Dressing drops whatever an interrupted A had left to do, so the next A starts with a fresh
    // choice.
    takeoff_current = 0;
    takeoff_mask = 0;
    return 1;
}

int put_on_command() {
    // Only when all four accessory places are taken is there no point in asking for an item; a
    // single full place is dealt with after the choice.
    if (worn_left_ring && worn_right_ring && worn_amulet && worn_eyewear) {
        msg_your("%s%s are full, and you're already wearing an amulet and %s.", ring_prefix(), finger_word(true),
                 worn_eyewear->kind == kind_lenses ? "some lenses" : "a blindfold");
        return 0;
    }
    // Food is on the list for the meat ring, which is handled as a ring below although its class
    // is food.
    static const char allowed[] = {ring_class, amulet_class, tool_class, food_class, 0};
    object *o = choose_inventory_object(allowed, "put on");
    if (!o) return 0;
    if (o->worn_mask & accessory_bits) {
        already_wearing_message("that");
        return 0;
    }
    // Tested before the weapon slots are emptied, as a welded item must not slip out of the hand
    // by being put on.
    if (o == worn_weapon && weapon_is_welded(o)) {
        welded_message(o);
        return 0;
    }
    if (o == worn_weapon) set_primary_weapon(nullptr);
    if (o == worn_alt_weapon) set_secondary_weapon(nullptr);
    if (o == worn_quiver) set_quiver(nullptr);
    if (o->object_class == ring_class || o->kind == kind_meat_ring) {
        if (limbless()) {
            msg_you("cannot make the ring stick to your body.");
            return 0;
        }
        // Set on every path that goes on: with one ring worn the free hand is taken without
        // asking, and only with both hands free does the player choose.
        uint32_t hand;
        if (worn_left_ring && worn_right_ring) {
            msg_there("are no more %s%s to fill.", ring_prefix(), finger_word(true));
            return 0;
        } else if (worn_left_ring) {
            hand = worn_bit_right_ring;
        } else if (worn_right_ring) {
            hand = worn_bit_left_ring;
        } else {
            char question[80];
            std::snprintf(question, sizeof question, "Which %s%s, Right or Left?", ring_prefix(), finger_word(false));
            for (;;) {
                int key = ask_choice(question, "rl", 0);
                // Escape gives the question's default, which is none.
                if (!key || key == '\033') return 0;
                if (key == 'l' || key == 'L') hand = worn_bit_left_ring;
                else if (key == 'r' || key == 'R') hand = worn_bit_right_ring;
                else continue;
                break;
            }
        }
        // A ring goes under the gloves. Gloves that could come off are passed over without a word,
        // while cursed ones block the ring and are now known to be so.
        if (worn_gloves && worn_gloves->cursed) {
            worn_gloves->blessing_known = true;
            msg_you("cannot remove your gloves to put on the ring.");
            return 0;
        }
        if (welded_weapon() && is_two_handed(worn_weapon)) {
            msg_you("cannot free your weapon hands to put on the ring.");
            return 0;
        }
        // The right hand is the weapon hand. A welded one-handed weapon therefore blocks the right
        // ring only, while a two-handed one has already blocked both above.
        if (welded_weapon() && hand == worn_bit_right_ring) {
            msg_you("cannot free your weapon hand to put on the ring.");
            return 0;
        }
        // Made after all the refusals, so an artifact is not touched for a ring that could not go
        // on anyway. A failed touch returns 1, unlike those refusals.
        if (o->artifact && !artifact_touch_test(o, &hero_monster)) return 1;
        Setworn(o, hand);
        ring_donned(o);
    } else if (o->object_class == amulet_class) {
        if (worn_amulet) {
            already_wearing_message("an amulet");
            return 0;
        }
        if (o->artifact && !artifact_touch_test(o, &hero_monster)) return 1;
        // Noted before amulet_donned runs, because this kind may be gone afterwards. The check
        // that follows compares pointers only and does not look into the object.
        bool change = o->kind == kind_amulet_of_change;
        Setworn(o, worn_bit_amulet);
        amulet_donned();
        if (change && worn_amulet != o) return 1;
    } else {
        bool eyewear = o->kind == kind_blindfold || o->kind == kind_towel || o->kind == kind_lenses;
        // A towel, a blindfold and lenses share one slot, so the message depends on the pair:
        // lenses over a blindfold are blocked by it, while a second blindfold is simply already
        // worn.
        if (worn_eyewear) {
            if (worn_eyewear->kind == kind_towel) {
                msg_your("%s is already covered by a towel.", hero_body_part(body_face));
            } else if (worn_eyewear->kind == kind_blindfold) {
                if (o->kind == kind_lenses) wear_blocked_message("lenses", "a blindfold");
                else already_wearing_message("a blindfold");
            } else if (worn_eyewear->kind == kind_lenses) {
                if (o->kind == kind_blindfold) wear_blocked_message("a blindfold", "some lenses");
                else already_wearing_message("some lenses");
            } else {
                already_wearing_message("something");
            }
            return 0;
        }
        if (!eyewear) {
            msg_you_cant("wear that!");
            return 0;
        }
        if (!o->artifact || artifact_touch_test(o, &hero_monster)) blindfold_donned(o);
        return 1;
    }
    if (o->worn_mask & (worn_bit_left_ring | worn_bit_right_ring | worn_bit_amulet))
        print_inventory_line(nullptr, o, 0);
    return 1;
}

namespace {

// The armour piece's take-off with its delay (T).
int start_armor_doff(object *o) {
    if (refuse_if_cursed(o)) return 0;
    int d = delay_of(o);
    if (d > 0) {
        // As in dressing, a delay of 3 becomes -3 helpless turns. The routine is chosen now by
        // category and takes no argument, so it has to work from the slot itself.
        set_multi_count(-d);
        switch (category(o)) {
        case slot_helmet:
            after_helpless_action = helmet_removed;
            wake_message = "You finish taking off your helmet.";
            break;
        case slot_gloves:
            after_helpless_action = gloves_removed;
            wake_message = "You finish taking off your gloves.";
            break;
        case slot_boots:
            after_helpless_action = boots_removed;
            wake_message = "You finish taking off your boots.";
            break;
        default:
            after_helpless_action = body_armor_removed;
            wake_message = "You finish taking off your suit.";
            break;
        }
    } else {
        // Without a delay the slot is emptied at once. Cloaks and shields go through their own
        // routines; other pieces are simply cleared from the bits they hold.
        if (category(o) == slot_cloak) cloak_removed();
        else if (category(o) == slot_shield) shield_removed();
        else Setworn(nullptr, o->worn_mask & armour_bits);
        report_was_wearing(o);
    }
    // The T command replaces any unfinished A, so its remaining choices are dropped.
    takeoff_current = 0;
    takeoff_mask = 0;
    return 1;
}

}  // namespace

int take_off_command() {
    // The body layers count as one candidate, the outermost. A helmet with a cloak over a suit
    // makes 2 and asks; a cloak over a suit alone makes 1, and the cloak comes off without a
    // question.
    object *candidates[5] = {worn_helmet, worn_shield, worn_gloves, worn_boots,
                             worn_cloak ? worn_cloak : worn_armor ? worn_armor : worn_shirt};
    int count = 0;
    object *only = nullptr;
    for (object *c : candidates)
        if (c) ++count, only = c;
    if (!count) {
        // Scales merged with the skin are not among the candidates, so a hero with nothing else on
        // gets this explanation in place of "Not wearing any armor."
        if (worn_skin) {
            msg_the("%s merged with your skin!", worn_skin->kind >= kind_gray_dragon_scale_mail &&
                                                         worn_skin->kind <= kind_yellow_dragon_scale_mail
                                                     ? "dragon scale mail is"
                                                     : "dragon scales are");
        } else {
            show_message("Not wearing any armor.%s", iflags.cmdassist && (worn_left_ring || worn_right_ring ||
                                                                         worn_amulet || worn_eyewear)
                                                         ? "  Use 'R' command to remove accessories."
                                                         : "");
        }
        return 0;
    }
    object *o = only;
    if (count > 1) {
        static const char allowed[] = {armor_class, 0};
        o = choose_inventory_object(allowed, "take off");
        if (!o) return 0;
    }
    // The prompt filters by class alone, so the player can pick armour that is merely carried.
    if (!(o->worn_mask & armour_bits)) {
        msg_you("are not wearing that.");
        return 0;
    }
    // T refuses an inner layer outright. A is more lenient: it accepts a suit under a cloak that
    // is not cursed and charges extra turns for it in take_off.
    if (o == worn_skin || (o == worn_armor && worn_cloak) || (o == worn_shirt && (worn_cloak || worn_armor))) {
        msg_you_cant("take that off.");
        return 0;
    }
    // select_off returns 0 whatever happens, so the answer is read from the mask. It must be empty
    // beforehand, or a bit left by an earlier A would pass for consent.
    reset_takeoff_state();
    select_off(o);
    if (!takeoff_mask) return 0;
    reset_takeoff_state();
    return start_armor_doff(o);
}

int remove_accessory_command() {
    // The double negation turns each pointer into 0 or 1, so the sum is the number of accessories
    // worn.
    int count = !!worn_left_ring + !!worn_right_ring + !!worn_amulet + !!worn_eyewear;
    if (!count) {
        show_message("Not wearing any accessories.%s",
                     iflags.cmdassist && wears_any_armour() ? "  Use 'T' command to take off armor." : "");
        return 0;
    }
    // Right as it stands when just one accessory is worn; with more, the player's choice replaces
    // it.
    object *o = worn_left_ring ? worn_left_ring : worn_right_ring ? worn_right_ring : worn_amulet ? worn_amulet
                                                                                                  : worn_eyewear;
    if (count > 1) {
        static const char allowed[] = {ring_class, amulet_class, tool_class, food_class, 0};
        o = choose_inventory_object(allowed, "remove");
        if (!o) return 0;
    }
    if (!(o->worn_mask & accessory_bits)) {
        msg_you("are not wearing that.");
        return 0;
    }
    // The same use of the mask as in take_off_command: empty it, let select_off decide, then clear
    // the bit, since the removal follows here directly and not through take_off.
    reset_takeoff_state();
    select_off(o);
    if (!takeoff_mask) return 0;
    reset_takeoff_state();
    if (o == worn_left_ring || o == worn_right_ring) {
        report_was_wearing(o);
        ring_removed(o);
    } else if (o == worn_amulet) {
        amulet_removed();
        report_was_wearing(o);
    } else if (o == worn_eyewear) {
        blindfold_removed(o);
    } else {
        impossible("removing strange accessory?");
    }
    return 1;
}

// The gate in front of every removal command. It looks for what holds the item in place, then for
// a curse on the item itself, and on success adds the slot's bit to takeoff_mask. The return value
// is 0 throughout and says nothing; it lets the function serve as the callback of
// choose_by_class_prompt.
int select_off(object *o) {
    if (!o) return 0;
    bool ring = o == worn_left_ring || o == worn_right_ring;
    if (ring) {
        if (limbless()) {
            msg_the("ring is stuck.");
            return 0;
        }
        char blocker[80] = "";
        object *cause = nullptr;
        // The right ring is held by any welded weapon, the left one by a two-handed one only. With
        // a welded one-handed weapon and cursed gloves, the left ring is therefore blamed on the
        // gloves.
        if (welded_weapon() && (o == worn_right_ring || is_two_handed(worn_weapon))) {
            std::snprintf(blocker, sizeof blocker, "free a weapon %s", hero_body_part(body_hand));
            cause = worn_weapon;
        } else if (worn_gloves && worn_gloves->cursed) {
            std::snprintf(blocker, sizeof blocker, "take off your %s", "gloves");
            cause = worn_gloves;
        }
        if (cause) {
            msg_you("cannot %s to remove the ring.", blocker);
            // The thing in the way gives itself away by blocking, so its curse becomes known, not
            // that of the ring.
            mark_curse_known(cause);
            return 0;
        }
    } else if (o == worn_gloves) {
        // Comes before the test for slippery fingers, so a welded weapon is the reason given when
        // both apply.
        if (welded_weapon()) {
            msg_you("are unable to take off your %s while wielding that %s.", "gloves", weapon_word(worn_weapon, false));
            mark_curse_known(worn_weapon);
            return 0;
        }
        if (has_property(prop_slippery_fingers)) {
            msg_you_cant("take off the slippery %s with your slippery %s.", "gloves", finger_word(true));
            return 0;
        }
    } else if (o == worn_boots) {
        if (hero.trap_turns && hero.trap_type == hold_bear_trap) {
            msg_the("bear trap prevents you from pulling your %s out.", hero_body_part(body_foot));
            return 0;
        }
        if (hero.trap_turns && hero.trap_type == hold_stuck_in_floor) {
            msg_you("are stuck in the %s, and cannot pull your %s out.", surface_word(hero.x, hero.y),
                    plural_of(hero_body_part(body_foot)));
            return 0;
        }
    } else if (o == worn_armor || o == worn_shirt) {
        char blocker[80] = "";
        object *cause = nullptr;
        // Searches from the outside in: cursed cloak, then a cursed suit over a shirt, then a
        // welded two-handed weapon. Layers that are not cursed do not refuse; take_off pays for
        // them in turns.
        if (worn_cloak && worn_cloak->cursed) {
            std::snprintf(blocker, sizeof blocker, "remove your %s", cloak_word(worn_cloak));
            cause = worn_cloak;
        } else if (o == worn_shirt && worn_armor && worn_armor->cursed) {
            std::snprintf(blocker, sizeof blocker, "remove your %s", "suit");
            cause = worn_armor;
        } else if (welded_weapon() && is_two_handed(worn_weapon)) {
            std::snprintf(blocker, sizeof blocker, "release your %s", weapon_word(worn_weapon, true));
            cause = worn_weapon;
        }
        if (cause) {
            msg_you("cannot %s to take off %s.", blocker, with_article_the(object_short_name(o)));
            mark_curse_known(cause);
            return 0;
        }
    }
    // A curse does not hold quivered things, nor an alternate weapon that is merely readied. The
    // alternate weapon is checked only while fighting with two weapons.
    if (o != worn_quiver && !(o == worn_alt_weapon && !hero.two_weapon) && refuse_if_cursed(o)) return 0;
    // Built anew on each call, since it copies the slot pointers as they are at this moment.
    const struct {
        object *slot;
        uint32_t bit;
    } slots[] = {{worn_armor, worn_bit_armor},           {worn_cloak, worn_bit_cloak},
                 {worn_boots, worn_bit_boots},           {worn_gloves, worn_bit_gloves},
                 {worn_helmet, worn_bit_helmet},         {worn_shield, worn_bit_shield},
                 {worn_shirt, worn_bit_shirt},           {worn_left_ring, worn_bit_left_ring},
                 {worn_right_ring, worn_bit_right_ring}, {worn_amulet, worn_bit_amulet},
                 {worn_eyewear, worn_bit_eyewear},       {worn_weapon, worn_bit_weapon},
                 {worn_alt_weapon, worn_bit_secondary_weapon}, {worn_quiver, worn_bit_quiver}};
    for (const auto &s : slots) {
        if (s.slot == o) {
            takeoff_mask |= s.bit;
            return 0;
        }
    }
    // Reached only if the object sits in none of the slots, which means that a caller offered
    // something not worn.
    impossible("select_off: %s???", object_full_name(o));
    return 0;
}

// Empties the slot in takeoff_current. It returns the piece for the caller to report, or null when
// nothing came off or the message has already been given.
object *do_takeoff() {
    object *off = nullptr;
    switch (takeoff_current) {
    case worn_bit_weapon:
        // The curse is tested again here, as turns have passed since select_off agreed. The weapon
        // cases leave off null and so return before the second switch.
        if (!worn_weapon || refuse_if_cursed(worn_weapon)) break;
        msg_you("are empty %s.", hero_body_part(body_handed));
        set_primary_weapon(nullptr);
        hero.two_weapon = 0;
        break;
    case worn_bit_secondary_weapon:
        set_secondary_weapon(nullptr);
        msg_you("no longer have a second weapon readied.");
        hero.two_weapon = 0;
        break;
    case worn_bit_quiver:
        set_quiver(nullptr);
        msg_you("no longer have ammunition readied.");
        break;
    case worn_bit_armor: off = worn_armor; break;
    case worn_bit_cloak: off = worn_cloak; break;
    case worn_bit_boots: off = worn_boots; break;
    case worn_bit_gloves: off = worn_gloves; break;
    case worn_bit_helmet: off = worn_helmet; break;
    case worn_bit_shield: off = worn_shield; break;
    case worn_bit_shirt: off = worn_shirt; break;
    case worn_bit_left_ring: off = worn_left_ring; break;
    case worn_bit_right_ring: off = worn_right_ring; break;
    case worn_bit_amulet: off = worn_amulet; break;
    case worn_bit_eyewear: off = worn_eyewear; break;
    default: impossible("do_takeoff: taking off %lx", static_cast<unsigned long>(takeoff_current));
    }
    // The slot may have been emptied while the delay ran; then there is nothing to remove and
    // nothing to report.
    if (!off) return nullptr;
    if (refuse_if_cursed(off)) return nullptr;
    switch (takeoff_current) {
    case worn_bit_armor: body_armor_removed(); break;
    case worn_bit_cloak: cloak_removed(); break;
    case worn_bit_boots: boots_removed(); break;
    case worn_bit_gloves: gloves_removed(); break;
    case worn_bit_helmet: helmet_removed(); break;
    case worn_bit_shield: shield_removed(); break;
    case worn_bit_shirt: shirt_removed(); break;
    case worn_bit_left_ring:
    case worn_bit_right_ring: ring_removed(off); break;
    case worn_bit_amulet: amulet_removed(); break;
    case worn_bit_eyewear:
        // The eyewear's routine reports itself.
        blindfold_removed(off);
        return nullptr;
    default: break;
    }
    return off;
}

// One step of the A occupation: it returns 1 while work remains and 0 when done. For an amulet
// alone, the first call picks it and cuts the delay from 1 to 0, and the second removes it, finds
// no further bit and says "You finish disrobing."
int take_off() {
    if (takeoff_current) {
        if (takeoff_delay > 0) {
            --takeoff_delay;
            return 1;
        }
        if (object *off = do_takeoff()) report_was_wearing(off);
        // The bit goes even if do_takeoff refused or found the slot empty. Otherwise the same slot
        // would be picked again and the occupation would never end.
        takeoff_mask &= ~takeoff_current;
        takeoff_current = 0;
    }
    takeoff_current = 0;
    // Searches the order from the top each time, so what was removed or interrupted before does
    // not matter. The order puts the weapon before the gloves, the gloves before the rings, and
    // cloak, suit and shirt from the outside in.
    for (const uint32_t *bit = takeoff_order; *bit; ++bit)
        if (takeoff_mask & *bit) {
            takeoff_current = *bit;
            break;
        }
    takeoff_delay = 0;
    if (!takeoff_current) {
        msg_you("finish %s.", takeoff_text);
        return 0;
    }
    switch (takeoff_current) {
    case worn_bit_weapon:
    case worn_bit_secondary_weapon:
    case worn_bit_quiver:
    case worn_bit_amulet:
    case worn_bit_left_ring:
    case worn_bit_right_ring: takeoff_delay = 1; break;
    case worn_bit_eyewear: takeoff_delay = 2; break;
    case worn_bit_armor:
        takeoff_delay = delay_of(worn_armor);
        // A cloak still on at this point was not chosen, or it would have gone first. Twice its
        // delay covers taking it off and putting it back: a suit of delay 5 under a cloak of delay
        // 1 gives 5 + 2 + 1 = 8.
        if (worn_cloak) takeoff_delay += 2 * delay_of(worn_cloak) + 1;
        break;
    case worn_bit_shirt:
        takeoff_delay = delay_of(worn_shirt);
        // Both outer layers are charged in the same way: a shirt of delay 0 under that suit and
        // cloak gives 0 + 10 + 3 = 13.
        if (worn_armor) takeoff_delay += 2 * delay_of(worn_armor);
        if (worn_cloak) takeoff_delay += 2 * delay_of(worn_cloak) + 1;
        break;
    case worn_bit_cloak: takeoff_delay = delay_of(worn_cloak); break;
    case worn_bit_boots: takeoff_delay = delay_of(worn_boots); break;
    case worn_bit_gloves: takeoff_delay = delay_of(worn_gloves); break;
    case worn_bit_helmet: takeoff_delay = delay_of(worn_helmet); break;
    case worn_bit_shield: takeoff_delay = delay_of(worn_shield); break;
    default:
        impossible("take_off: taking off %lx", static_cast<unsigned long>(takeoff_current));
        return 0;
    }
    // The present call already counts as one turn of the delay. A piece with delay 0 stays at 0
    // and comes off on the next call.
    if (takeoff_delay > 0) --takeoff_delay;
    start_occupation(take_off, takeoff_text, false);
    return 1;
}

// Only fills takeoff_mask through select_off; nothing comes off here. A mode of -2 lists
// everything worn, 0 asks first according to the menu style, and any other value relies on the
// class filter already set.
int take_off_menu(int mode) {
    bool all = mode == -2;
    if (!all && mode == 0) {
        if (gflags.menustyle == 3) {
            category_pick *picks = nullptr;
            int n = query_category("What type of things do you want to take off?", invent,
                                   qc_worn_only | qc_all_types, &picks, pick_any);
            if (n <= 0) {
                delete[] picks;
                return 0;
            }
            for (int i = 0; i < n; ++i) {
                // The entry -2 stands for all types and overrides the filter; the other picks each
                // add a class to it.
                if (picks[i].identifier == -2) all = true;
                else add_class_filter(picks[i].identifier);
            }
            delete[] picks;
        } else if (gflags.menustyle == 1) {
            int flags = 0;
            int answer = choose_by_class_prompt("take off", select_off, 0, true, &flags);
            // An answer of -2 widens the list to everything worn. Otherwise the list is shown only
            // for a positive answer with at least one class in the filter.
            if (answer == -2) all = true;
            else if (answer <= 0 || !class_filter_count) return 0;
        } else {
            all = true;
        }
    }
    // The list is allocated by the menu and released here on every path; deleting a null pointer
    // is harmless if nothing was allocated.
    object_pick *picks = nullptr;
    int n = object_list_menu("What do you want to take off?", invent,
                             olm_own_letters | olm_by_class | olm_minus_one_when_empty, &picks, pick_any,
                             all ? is_worn_object : worn_matches_class_filter);
    if (n > 0) {
        // Each pick is judged separately, so a refused item prints its reason and the others still
        // enter the mask.
        for (int i = 0; i < n; ++i) select_off(picks[i].item);
    } else if (n < 0 && gflags.menustyle != 1) {
        msg_there("is nothing else you can remove or unwield.");
    }
    delete[] picks;
    return 0;
}

int take_off_all_command() {
    // Either value left over means that an earlier A was interrupted. It goes on with the old
    // choices and whatever delay remained, without asking again.
    if (takeoff_current || takeoff_mask) {
        msg_you("continue %s.", takeoff_text);
        start_occupation(take_off, takeoff_text, false);
        return 0;
    }
    if (!worn_weapon && !worn_alt_weapon && !worn_quiver && !worn_left_ring && !worn_right_ring && !worn_amulet &&
        !worn_eyewear && !wears_any_armour()) {
        msg_you("are not wearing anything.");
        return 0;
    }
    add_class_filter(0);
    if (gflags.menustyle != 0) {
        take_off_menu(0);
    } else {
        int flags = 0;
        int answer = choose_by_class_prompt("take off", select_off, 0, false, &flags);
        // The answer is handed on as the mode, so -2 arrives in take_off_menu as the wish to see
        // everything worn.
        if (answer < -1) take_off_menu(answer);
    }
    // Empty when the player chose nothing or every choice was refused; take_off would otherwise
    // announce the end of work never begun.
    if (!takeoff_mask) return 0;
    // One bit outside the weapon group is enough for "disrobing": a weapon and a quiver give
    // "disarming", a weapon and a ring "disrobing".
    takeoff_text = (takeoff_mask & ~weapon_bits) ? "disrobing" : "disarming";
    // Called directly the first time, to pick the first slot and its delay; it then installs
    // itself as the occupation.
    take_off();
    return 0;
}

// Drops the change under way without running its closing routine. takeoff_mask is kept, so a later
// A can go on with the remaining slots.
void cancel_armor_change() {
    // Must be worked out before the pointer is cleared below. It becomes true only for the four
    // delayed put-on routines, and false when a removal is being called off.
    armor_change_cancelled = after_helpless_action == boots_donned || after_helpless_action == helmet_donned ||
                             after_helpless_action == gloves_donned || after_helpless_action == body_armor_donned;
    after_helpless_action = nullptr;
    wake_message = nullptr;
    multi_turns = 0;
    takeoff_delay = 0;
    takeoff_current = 0;
}

// True if this very piece is going on or coming off, whether through a pending helpless action or
// as the current slot of A. Bits merely waiting in takeoff_mask do not count.
bool armor_change_in_progress(const object *o) {
    const struct {
        object *slot;
        uint32_t bit;
        void (*on)();
        void (*off)();
    } slots[] = {
        {worn_boots, worn_bit_boots, boots_donned, boots_removed},
        {worn_helmet, worn_bit_helmet, helmet_donned, helmet_removed},
        {worn_gloves, worn_bit_gloves, gloves_donned, gloves_removed},
        {worn_armor, worn_bit_armor, body_armor_donned, body_armor_removed},
        {worn_cloak, worn_bit_cloak, cloak_donned, cloak_removed},
        {worn_shield, worn_bit_shield, shield_donned, shield_removed},
        {worn_shirt, worn_bit_shirt, shirt_donned, shirt_removed},
    };
    for (const auto &s : slots) {
        // The null test matters because empty slots are null too; without it a null object would
        // match the first empty slot.
        if (!o || s.slot != o) continue;
        return after_helpless_action == s.on || after_helpless_action == s.off || takeoff_current == s.bit;
    }
    return false;
}

void take_off_worn_item(object *o) {
    if (!o) return;
    // A piece going on or coming off right now is taken off at once: the
    // change under way is called off, so its end does not come later for a
    // slot already empty.
    if (armor_change_in_progress(o)) cancel_armor_change();
    // Each slot goes through its own removal routine rather than simply being cleared. Curses are
    // not asked about here, so callers use this when the item has to come off regardless. Objects
    // in none of these slots fall through to clear_worn_object.
    if (o == worn_left_ring || o == worn_right_ring) ring_removed(o);
    else if (o == worn_amulet) amulet_removed();
    else if (o == worn_eyewear) blindfold_removed(o);
    else if (o == worn_boots) boots_removed();
    else if (o == worn_cloak) cloak_removed();
    else if (o == worn_helmet) helmet_removed();
    else if (o == worn_gloves) gloves_removed();
    else if (o == worn_shield) shield_removed();
    else if (o == worn_shirt) shirt_removed();
    else if (o == worn_armor) body_armor_removed();
    else clear_worn_object(o);
}
