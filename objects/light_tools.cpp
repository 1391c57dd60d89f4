// Light sources in the hero's hands: lighting and snuffing candles, lamps,
// the lantern, the Candelabrum and potions of oil, attaching candles to the
// Candelabrum, rubbing a lamp, and the lighting and putting out of a light
// source by fire, water or force. The burning itself is the timed world's
// (begin_burn and end_burn).

#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "display/vision.h"
#include "magic/magic.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/tools.h"
#include "objects/worn_items.h"

namespace {

// Compares enum positions, so every kind listed from the brass lantern to the magic lamp counts as
// a lamp. A new kind placed between them would be treated as one throughout this code.
bool is_lamp_kind(int kind) { return kind >= kind_brass_lantern && kind <= kind_magic_lamp; }
const char *candle_word(long n) { return n == 1 ? "candle" : "candles"; }
const char *it_or_them(long n) { return n == 1 ? "it" : "them"; }
const char *the_name(object *o) { return with_article_the(object_short_name(o)); }

// Whether the hero sees the object catch light or go out: one a monster
// carries when its square is in sight, any other when the hero can see.
bool change_seen(const object *o, int x, int y) {
    // For a carried light the monster's own square decides. Otherwise only blindness matters, so x
    // and y go unused.
    if (o->location == loc_minvent) return is_in_sight(x, y);
    return !hero_blind();
}

}  // namespace

// Toggles a lamp, and also serves candles passed on by apply_candle. The tests run in a fixed
// order: already lit, out of fuel, spoiled by a curse, then lighting. A lit source can therefore
// be put out whatever its fuel or curse.
void apply_lamp(object *o) {
    if (hero_under_water()) {
        show_message("This is not a diving lamp.");
        return;
    }
    if (o->lit) {
        if (is_lamp_kind(o->kind)) show_message("%s lamp is now off.", object_owner_word_cap(o));
        else msg_you("snuff out %s.", possessive_object_name(o));
        end_burn(o, true);
        return;
    }
    // Fuel is kept in different fields: a magic lamp is empty at enchantment 0, any other lamp at
    // age 0. Candles are exempt here and are not refused for their age.
    bool no_fuel = o->kind == kind_magic_lamp ? o->enchantment == 0 : !is_candle_kind(o->kind) && o->age == 0;
    if (no_fuel) {
        if (o->kind == kind_brass_lantern) msg_your("lamp has run out of power.");
        else show_message("This %s has no oil.", object_short_name(o));
        return;
    }
    // A cursed source fails half the time. This comes before any shop charge, so a failed try
    // costs nothing and leaves it unlit.
    if (o->cursed && !rand_below(2)) {
        show_message("%s for a moment, then %s.", the_name_with_verb(o, "flicker"), verb_for_object(o, "die"));
        return;
    }
    if (is_lamp_kind(o->kind)) {
        // A shop's lamp is charged as use, since it can be handed back. The other branch bills for
        // the goods themselves.
        charge_unpaid_usage(o);
        show_message("%s lamp is now on.", object_owner_word_cap(o));
    } else {
        show_message("%s flame%s %s%s", make_possessive(possessive_object_name_cap(o)), o->quantity > 1 ? "s" : "",
                     verb_for_object(o, "burn"), hero_blind() ? "." : " brightly!");
        // Fresh means age still stands at 20 times the kind's cost, for example 200 for a cost of
        // 10. Once the age has dropped below that, lighting an unpaid one no longer bills it here.
        bool fresh = o->age == 20L * object_kinds[o->kind].cost;
        if (o->unpaid && fresh && on_shop_floor_for_sale(hero.x, hero.y)) {
            msg_quoted_speech("You burn %s, you bought %s!", it_or_them(o->quantity), it_or_them(o->quantity));
            shop_bill_copy(o);
        }
    }
    begin_burn(o, false);
}

// Offers to attach the candles to a carried Candelabrum with room left, and otherwise lights them
// through apply_lamp. The pointer is taken by reference and becomes null when the whole stack is
// attached, so callers must check it afterwards.
void apply_candle(object *&o) {
    if (hero_engulfed()) {
        msg_you("don't have enough elbow-room to maneuver.");
        return;
    }
    if (hero_under_water()) {
        show_message("Sorry, fire and water don't mix.");
        return;
    }
    object *candelabrum = carried_object_of_kind(kind_candelabrum);
    if (candelabrum && candelabrum->enchantment < 7) {
        char question[message_line_size];
        std::snprintf(question, sizeof question, "Attach %s", the_name(o));
        // The 5 reserves room for what the next snprintf adds around the holder's name: four
        // characters of " to " and the question mark.
        const char *holder = safe_qbuf(question, 5, the_name(candelabrum), kind_base_name(candelabrum->kind), "it");
        size_t used = std::strlen(question);
        std::snprintf(question + used, sizeof question - used, " to %s?", holder);
        if (ask_choice(question, "yn", 'n') != 'n') {
            int held = candelabrum->enchantment;
            object *attached = o;
            // The Candelabrum holds at most seven. With 5 held and a stack of 4, the sum 9 fails
            // the test, so 2 are split off and o keeps the other 2. With a stack of 2 the sum is
            // 7, so all go and o becomes null.
            if (held + o->quantity < 8) o = nullptr;
            else attached = splitobj(o, 7 - held);
            long count = attached->quantity;
            msg_you("attach %ld%s %s to %s.", count, held ? " more" : "", candle_word(count), the_name(candelabrum));
            // One age serves all attached candles, so the shortest wins: 300 joined by 180 gives
            // 180. An empty Candelabrum's own age is ignored, as no candle stands behind it.
            if (held == 0 || attached->age < candelabrum->age) candelabrum->age = attached->age;
            candelabrum->enchantment = static_cast<int8_t>(held + count);
            if (candelabrum->lit && !attached->lit)
                msg_the("new %s magically %s!", candle_word(count), count == 1 ? "ignites" : "ignite");
            else if (!candelabrum->lit && attached->lit)
                show_message("%s out.", count == 1 ? "It goes" : "They go");
            if (attached->unpaid)
                msg_quoted_speech("You %s %s, you bought %s!", candelabrum->lit ? "burn" : "use", it_or_them(count),
                                  it_or_them(count));
            // Said only when this stack completes an earlier set; attaching seven at once skips
            // it.
            if (count < 7 && candelabrum->enchantment == 7)
                show_message("%s now has seven%s candles attached.", the_name_with_verb(candelabrum, nullptr),
                             candelabrum->lit ? " lit" : "");
            // Runs after the count was raised, so the light is worked out from the new number of
            // candles.
            if (candelabrum->lit) merge_lit_stacks(candelabrum, candelabrum);
            // A lit stack must stop burning before it is destroyed, or its burning would outlast
            // the object.
            if (attached->lit) end_burn(attached, true);
            destroy_inventory_object(attached);
            return;
        }
        if (!o->lit) msg_you("try to light %s...", the_name(o));
    }
    apply_lamp(o);
}

void apply_candelabrum(object *o) {
    if (hero_under_water()) {
        msg_you("cannot make fire under water.");
        return;
    }
    // For the Candelabrum, enchantment is the number of candles attached.
    int candles = o->enchantment;
    if (o->lit) {
        msg_you("snuff the %s.", candle_word(candles));
        end_burn(o, true);
        return;
    }
    if (candles <= 0) {
        show_message("This %s has no %s.", object_short_name(o), "candles");
        return;
    }
    // Unlike a cursed lamp, which fails half the time, a cursed Candelabrum never lights by hand.
    // A blind hero gets no message.
    if (hero_engulfed() || o->cursed) {
        if (!hero_blind())
            msg_the("%s %s for a moment, then %s.", candle_word(candles), candles == 1 ? "flickers" : "flicker",
                    candles == 1 ? "dies" : "die");
        return;
    }
    if (candles == 7) {
        show_message("%s's %s burn%s", the_name_with_verb(o, nullptr), "candles", hero_blind() ? "." : " brightly!");
    } else {
        msg_there("%s only %d %s in %s.", candles == 1 ? "is" : "are", candles, candle_word(candles), the_name(o));
        if (!hero_blind()) show_message("%s lit.  %s dimly.", candles == 1 ? "It is" : "They are", the_name_with_verb(o, "shine"));
    }
    if (is_invocation_square(hero.x, hero.y)) {
        if (candles == 7) {
            if (!hero_blind()) show_message("%s with a strange light!", the_name_with_verb(o, "glow"));
            else show_message("%s a strange warmth!", the_name_with_verb(o, "radiate"));
            o->known = true;
        }
    } else {
        msg_the("%s %s being rapidly consumed!", candle_word(candles), candles == 1 ? "is" : "are");
        // Away from the invocation square each lighting halves what is left, so 400 becomes 200
        // and then 100. It must precede begin_burn, so that the burn starts from the shortened
        // age. On that square nothing is halved, even with fewer than seven candles.
        o->age /= 2;
    }
    begin_burn(o, false);
}

void light_oil_potion(object *potion) {
    if (hero_engulfed()) {
        msg_you("don't have enough elbow-room to maneuver.");
        return;
    }
    // Tested before the water check, so a lit potion can still be snuffed under water.
    if (potion->lit) {
        msg_you("snuff the lit potion.");
        end_burn(potion, true);
        // Put out, it may join the unlit potions of its kind again.
        remove_from_inventory(potion);
        addinv(potion);
        return;
    }
    if (hero_under_water()) {
        msg_there("is not enough oxygen to sustain a fire.");
        return;
    }
    msg_you("light %s potion.%s", object_owner_word(potion), hero_blind() ? "" : "  It gives off a dim light.");
    // An unpaid potion is charged twice over: for its use, and as goods through the bill copy.
    if (potion->unpaid && on_shop_floor_for_sale(hero.x, hero.y)) {
        charge_unpaid_usage(potion);
        msg_quoted_speech("That's in addition to the cost of the potion, of course.");
        shop_bill_copy(potion);
    }
    record_discovery(kind_potion_oil, true, true);
    // A single potion burns where it is; only a larger stack has to be split.
    if (potion->quantity == 1) {
        begin_burn(potion, false);
        return;
    }
    // The lit one is kept apart, so that it never merges with the rest.
    object *lit = splitobj(potion, 1);
    begin_burn(lit, false);
    remove_from_inventory(lit);
    take_or_drop_object(lit, "You drop %s!", object_full_name(lit), nullptr);
}

// Returns 0 when the choice, the wielding or the gem comes to nothing, and 1 when rubbing was
// carried out, even without effect.
int rub_command() {
    static const char rubbable[] = {tool_class, gem_class, 0};
    object *o = choose_inventory_object(rubbable, "rub");
    if (!o) return 0;
    if (o->object_class == gem_class) {
        // Another range over the enum's order: the gray stones must stay together between
        // luckstone and flint.
        if (o->kind >= kind_luckstone && o->kind <= kind_flint) {
            apply_touchstone(o);
            return 1;
        }
        show_message("Sorry, I don't know how to use that.");
        return 0;
    }
    if (!wield_tool(o, "rub")) return 0;
    if (o->kind == kind_magic_lamp) {
        // A charged magic lamp gives up its djinni one time in three. For a hero who can see, the
        // failures split evenly between the two messages.
        if (o->enchantment < 1 || rand_below(3)) {
            if (hero_blind() || !rand_below(2)) show_message("Nothing happens.");
            else msg_you("see a puff of smoke.");
            return 1;
        }
        // The charge and the djinni come first, while the object is still a magic lamp; below it
        // becomes an ordinary oil lamp.
        charge_usage(o, true);
        bottle_djinni(o);
        record_discovery(kind_magic_lamp, true, true);
        o->kind = kind_oil_lamp;
        o->enchantment = 0;
        // Gives 1000 to 1499. The new kind takes its fuel from age, so without this apply_lamp
        // could find it empty.
        o->age = 1000 + rand_below(500);
        // The lamp now burns down: it takes a burn timer, keeping its light.
        if (o->lit) begin_burn(o, true);
        notify_inventory_changed();
    } else if (o->kind == kind_brass_lantern) {
        show_message("Rubbing the electric lamp is not particularly rewarding.");
        show_message("Anyway, nothing exciting happens.");
    } else {
        show_message("Nothing happens.");
    }
    return 1;
}

// Lights a source without the hero applying it, and returns true only if it caught. All refusals
// come before the message and the shop charge, so a false result has changed nothing.
bool ignite_light_source(object *o) {
    bool lightable = is_candle_kind(o->kind) || is_lamp_kind(o->kind) || o->kind == kind_candelabrum ||
                     o->kind == kind_potion_oil;
    if (o->lit || !lightable) return false;
    if ((o->kind == kind_magic_lamp || o->kind == kind_candelabrum) && o->enchantment == 0) return false;
    // Stricter than apply_lamp: candles with age 0 are refused here too.
    if (o->kind != kind_magic_lamp && o->age == 0) return false;
    int x, y;
    if (!object_map_position(o, &x, &y, 0)) return false;
    if (o->cursed && o->kind == kind_candelabrum) return false;
    // A cursed lamp resists half the time and a cursed Candelabrum always, while candles and oil
    // ignore their curse.
    if (o->cursed && is_lamp_kind(o->kind) && !rand_below(2)) return false;
    if (change_seen(o, x, y)) show_message("%s %s light!", possessive_object_name_cap(o), verb_for_object(o, "catch"));
    if (o->kind == kind_potion_oil) record_discovery(kind_potion_oil, true, true);
    if (o->unpaid && o->location == loc_invent && on_shop_floor_for_sale(hero.x, hero.y)) {
        charge_unpaid_usage(o);
        msg_quoted_speech("That's in addition to the cost of %s %s, of course.", possessive_object_name_cap(o),
                          o->quantity == 1 ? "itself" : "themselves");
        shop_bill_copy(o);
    }
    begin_burn(o, false);
    return true;
}

// Handles only lit candles and the Candelabrum, and returns false for anything else so that
// callers can try another way.
bool extinguish_candles(object *o) {
    bool candelabrum = o->kind == kind_candelabrum;
    if (!o->lit || !(candelabrum || is_candle_kind(o->kind))) return false;
    // The plural follows attached candles for a Candelabrum and stack size for loose ones.
    bool many = candelabrum ? o->enchantment > 1 : o->quantity > 1;
    int x = hero.x, y = hero.y;
    // The position matters only to the message; the flame goes out below even when no position is
    // found.
    if (object_map_position(o, &x, &y, 0) && change_seen(o, x, y))
        show_message("%s %scandle%s flame%s extinguished.", object_owner_word_cap(o), candelabrum ? "candelabrum's " : "",
                     many ? "s'" : "'s", many ? "s are" : " is");
    end_burn(o, true);
    return true;
}

// Tries the route with a message first, then ends the burning outright for a lit object that route
// does not cover.
void end_burning(object *o) {
    if (!o->lit) return;
    if (!extinguish_light_source(o)) end_burn(o, true);
}

int extinguish_light_source(object *o) {
    if (!o->lit) return 0;
    if (is_lamp_kind(o->kind) || o->kind == kind_potion_oil) {
        int x = hero.x, y = hero.y;
        if (object_map_position(o, &x, &y, 0) && change_seen(o, x, y))
            show_message("%s %s out!", possessive_object_name_cap(o), verb_for_object(o, "go"));
        end_burn(o, true);
        return 1;
    }
    return extinguish_candles(o) ? 1 : 0;
}
