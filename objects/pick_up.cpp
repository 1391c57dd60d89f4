// Picking up: the objects at the hero's square (or in the engulfer) going
// into the inventory, by menu, by class question, with a count or after a
// move; gold straight into the purse; the lifting limit with its questions;
// and the messages of every change of the load class.

#include <cstdio>
#include <cstring>

#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/look_commands.h"
#include "display/map_memory.h"
#include "display/object_naming.h"
#include "dungeon/level.h"
#include "dungeon/dungeon.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

// The load class the last report left the hero in.
int reported_load = load_unencumbered;
// Objects taken during the pick-up under way.
int taken_in_pick_up = 0;

// Indexed by the load class the lift would lead to, as lift_check works it out, so a class added
// beyond the sixth needs a sentence here too.
const char *const load_sentences[] = {
    "You have a little trouble lifting",
    "You have a little trouble lifting",
    "You have a little trouble lifting",
    "You have much trouble lifting",
    "You have extreme difficulty lifting",
    "You have extreme difficulty lifting",
};

// Rounds to the nearest hundred coins: 49 weigh 0, while 50 to 149 weigh 1. Because of the
// rounding, two heaps weighed apart can differ from the same coins weighed together.
int32_t gold_weight(int32_t amount) { return (amount + 50) / 100; }

// The source of the pick-up: the engulfer's inventory or the pile here.
object *pick_up_source() {
    // The two sources are linked differently, the engulfer's inventory through next and the pile
    // through nexthere, so walk the result with next_of.
    if (hero_engulfed() && hero.holder) return hero.holder->minvent;
    return object_piles[hero.x][hero.y];
}

object *next_of(object *o) { return hero_engulfed() ? o->next : o->nexthere; }

int count_here_but_chain() {
    int n = 0;
    // The chain fastened to the hero lies in the pile but cannot be picked up, so it does not
    // count as something to see here.
    for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere)
        if (is_not_attached_chain(o)) ++n;
    return n;
}

// The weight of count items of the object, its quantity put back after.
int32_t weight_of_count(object *o, int32_t count) {
    // object_weight reads the quantity from the object itself, so the stack is altered for the one
    // call. The stored weight field is not touched.
    int32_t saved = o->quantity;
    o->quantity = count;
    int32_t w = object_weight(o);
    o->quantity = saved;
    return w;
}

// What leaving the carried container takes off its weight.
int32_t container_share(const object *container, int32_t item_weight) {
    // An item inside a carried container is already part of the hero's load. Callers subtract this
    // share from the item's full weight to get the net change. An item of weight 100 gives 100
    // from an ordinary container, and from a bag of holding 51, or 26 if blessed, or 200 if
    // cursed.
    if (!container || container->location != loc_invent) return 0;
    if (container->kind != kind_bag_of_holding) return item_weight;
    if (container->cursed) return item_weight * 2;
    if (container->blessed) return item_weight / 4 + 1;
    return item_weight / 2 + 1;
}

// A scroll of scare monster already picked up once, or cursed, crumbles.
int scare_monster_dust(object *o, bool telekinesis) {
    bool several = o->quantity > 1;
    msg_the("scroll%s %s to dust as you %s %s up.", several ? "s" : "", several ? "turn" : "turns",
            telekinesis ? "raise" : "pick", several ? "them" : "it");
    // The naming question comes before the scroll is used up, because it still needs the object.
    if (!(object_kinds[o->kind].flags & kf_name_known) && !object_kinds[o->kind].user_name) call_object_kind(o);
    // The whole stack goes, whatever count was asked for, and the object must not be used
    // afterwards. The result 1 lets the pick-up go on to the next object, yet taken_in_pick_up is
    // not raised, since nothing reached the inventory.
    use_up_floor_object(o, o->quantity);
    return 1;
}

// The per-object question of the traditional style: 1 take count items, 0
// skip, -1 stop; 'a' sets *all.
int ask_pick_up(object *o, int32_t *count, bool *all) {
    // The 10 covers the fixed text around the name: eight characters of "Pick up ", the question
    // mark and the closing zero. Change it together with the question below.
    const char *name = safe_qbuf("", 10, object_full_name(o), with_article_a(kind_base_name(o->kind)), "something");
    char question[message_line_size];
    std::snprintf(question, sizeof question, "Pick up %s?", name);
    // A number is offered as an answer only for a stack, since a single object has nothing to
    // divide.
    int answer = ask_choice(question, o->quantity > 1 ? "yn#aq" : "ynaq", 'y');
    *count = o->quantity;
    switch (answer) {
    case '#':
        // A typed count of zero or less skips the object, and one above the stack size is cut to
        // the stack: 9 typed for 5 arrows takes 5.
        if (answer_count <= 0) return 0;
        *count = answer_count < o->quantity ? answer_count : o->quantity;
        return 1;
    case 'a': *all = true; return 1;
    case 'y': return 1;
    case 'q': return -1;
    default: return 0;
    }
}

// The traditional style: a single object or a class question and then one
// question per object. False when the player gave no answer.
bool pick_up_traditional(object *source, int32_t count, int *tried, bool *stopped) {
    int n = 0;
    for (object *o = source; o; o = next_of(o)) ++n;
    bool all_objects = false, all_types = false;
    int classes[class_count + 1] = {0};
    // A count typed with the command answers everything for a lone object, so it is taken without
    // a question. Without a count, a lone object falls to the last branch below, which sets both
    // flags and takes the full stack.
    if (n == 1 && count) {
        int32_t take = count < source->quantity ? count : source->quantity;
        ++*tried;
        if (pickup_object(source, take, false) < 0) *stopped = true;
        return true;
    }
    if (n >= 2) {
        msg_there("are %s objects here.", n < 11 ? "several" : "many");
        int menu_code = 0;
        // When this fails, menu_code tells why: 0 means the player gave no answer, and another
        // value means a menu is wanted instead of letters.
        if (!class_letter_prompt(classes, &all_types, &all_objects, "pick up", source, !hero_engulfed(), false,
                                 &menu_code)) {
            if (!menu_code) return false;
            object_pick *picks = nullptr;
            // Code -2 lists the objects without grouping by class, and code -3 keeps the grouping
            // but shows only what passes the class filter.
            int flags = (hero_engulfed() ? 0 : olm_pile) | (menu_code == -2 ? 0 : olm_by_class);
            int picked = object_list_menu("Pick up what?", source, flags, &picks, pick_any,
                                          menu_code == -3 ? matches_class_filter : nullptr);
            for (int i = 0; i < picked && !*stopped; ++i) {
                ++*tried;
                if (pickup_object(picks[i].item, picks[i].count, false) < 0) *stopped = true;
            }
            delete[] picks;
            return true;
        }
    } else {
        all_objects = true;
        all_types = true;
    }
    int only_class = 0;
    for (object *o = source; o && !*stopped;) {
        // The successor is read first, because picking up unlinks the object from this list and
        // may delete it.
        object *following = next_of(o);
        // With all types chosen everything qualifies until an 'a' answer sets only_class.
        // Otherwise the object's class must be among the zero-terminated letters in classes.
        bool wanted = all_types ? (!only_class || o->object_class == only_class) : false;
        for (int i = 0; !all_types && classes[i]; ++i) wanted = wanted || classes[i] == o->object_class;
        if (!wanted) {
            o = following;
            continue;
        }
        int32_t take = o->quantity;
        if (!all_objects) {
            bool all_after = false;
            int answer = ask_pick_up(o, &take, &all_after);
            if (answer < 0) break;
            if (answer == 0) {
                o = following;
                continue;
            }
            if (all_after) {
                all_objects = true;
                // After 'a' at a potion with all types chosen, the later potions are taken without
                // a question and the other classes are passed over. When class letters were given,
                // the rest of those classes is taken instead.
                if (all_types) only_class = o->object_class;
            }
        }
        ++*tried;
        if (pickup_object(o, take, false) < 0) *stopped = true;
        o = following;
    }
    return true;
}

}  // namespace

// Compares the present load class with the last one reported and speaks only on a difference. A
// jump over several classes gives one message, the one for the class reached. Calling it again
// without a change in load is silent.
int report_encumbrance_change() {
    int now = current_encumbrance();
    if (now == reported_load) return now;
    if (now > reported_load) {
        switch (now) {
        case load_burdened: msg_your("movements are slowed slightly because of your load."); break;
        case load_stressed: msg_you("rebalance your load.  Movement is difficult."); break;
        case load_strained:
            msg_you("%s under your heavy load.  Movement is very hard.", stagger_verb(hero_form(), "stagger"));
            break;
        case load_overtaxed: msg_you("%s move a handspan with this load!", "can barely"); break;
        default: msg_you("%s move a handspan with this load!", "can't even"); break;
        }
    } else {
        switch (now) {
        case load_unencumbered: msg_your("movements are now unencumbered."); break;
        case load_burdened: msg_your("movements are only slowed slightly by your load."); break;
        case load_stressed: msg_you("rebalance your load.  Movement is still difficult."); break;
        case load_strained:
            msg_you("%s under your load.  Movement is still very hard.", stagger_verb(hero_form(), "stagger"));
            break;
        // Dropping to a class above strained has no message of its own, but it is still recorded
        // below, so the next report compares with it.
        default: break;
        }
    }
    gflags.status_redraw = true;
    reported_load = now;
    return now;
}

// After this the next report measures from no load at all, so a hero already burdened gets the
// message for it.
void reset_reported_load() { reported_load = load_unencumbered; }
// Takes over the present class without a message, so the next report speaks only of changes from
// here on.
void settle_reported_load() { reported_load = current_encumbrance(); }
int last_reported_load() { return reported_load; }

// Returns 1 when the pick-up may go on and -1 when touching the corpse turned the hero to stone.
// Gloves, telekinesis and stoning resistance are checked before the change of form, so that form
// is taken only when the touch would really petrify.
int touch_petrifying_corpse(object *o, bool telekinesis) {
    bool petrifying = is_petrifying_corpse(o);
    if (!petrifying || worn_gloves || telekinesis || hero_resists(prop_stoning_resistance, mres::stoning)) return 1;
    // A form that can become a stone golem changes instead of dying, and the corpse may then be
    // handled. If the change fails, the petrification below goes ahead.
    if (turns_to_stone_golem(hero_form()) && take_monster_form(mk_stone_golem)) return 1;
    show_message("Touching %s is a fatal mistake.", with_article_a(corpse_name(o, true)));
    char cause[128];
    std::snprintf(cause, sizeof cause, "touching %s", with_article_a(corpse_name(o, true)));
    hero_turns_to_stone(cause);
    // Reached only if the hero outlives the petrification, and even then the whole pick-up ends.
    return -1;
}

// Finds how many of count items fit under the weight limit, tells the player if that is fewer, and
// returns a number from 0 to count. The two excess pointers may be null. When set, they receive
// the excess before the lift and the excess if the full count were taken.
int32_t max_liftable_count(object *o, object *container, int32_t count, bool telekinesis, int *excess_before,
                           int *excess_after) {
    bool coins = o->object_class == coin_class;
    int before = weight_beyond_limit();
    int32_t item_weight = weight_of_count(o, count);
    int after = before + item_weight - container_share(container, item_weight);
    // Coins join the purse, so their weight is that of the sum, not the sum of two rounded
    // weights. With 30 in the purse and 30 more, each heap weighs 0 but the 60 together weigh 1,
    // and this adds the missing 1.
    if (coins)
        after -= gold_weight(hero.gold) + gold_weight(count) - gold_weight(hero.gold + count);
    if (excess_before) *excess_before = before;
    if (excess_after) *excess_after = after;
    // The limit is strict: an excess of exactly 0 is already too much.
    if (after < 0) return count;

    int32_t n = 0;
    if (!coins) {
        // A lone item that did not fit as a whole cannot be divided, so n stays 0.
        if (!(count < 2 && o->quantity <= count)) {
            for (int32_t k = 1; k <= count; ++k) {
                int32_t w = weight_of_count(o, k);
                // Tries growing counts and keeps the last that fits, as the weight is worked out
                // afresh for each count, with the container's share taken off.
                if (before + w - container_share(container, w) >= 0) break;
                n = k;
            }
        }
    } else if (!container || container->location != loc_invent) {
        int32_t without_purse = before - gold_weight(hero.gold);
        // Solves the rounding of gold_weight for the largest count that stays under the limit.
        // With an empty purse and an excess of -10, n is 1000 - 50 - 1 = 949, which weighs 9 and
        // leaves -1. One coin more would weigh 10 and reach 0.
        n = -100 * without_purse - (hero.gold + 50) - 1;
    } else {
        int32_t without_purse = before - gold_weight(hero.gold);
        // Purse weight rises when the total passes 49, 149, 249 and so on, so only counts ending
        // there are tried. With 30 coins the first step is 19, making 49. With 60 it is 89, making
        // 149.
        int32_t step = 49 - hero.gold % 100;
        if (step < 0) step = 149 - hero.gold % 100;
        for (; step <= count; step += 100) {
            int32_t w = gold_weight(hero.gold + step);
            if (without_purse + w - container_share(container, weight_of_count(o, step)) >= 0) break;
            n = step;
        }
    }
    // The coin formula can give a negative number or one above the count asked for, so both ends
    // are cut.
    if (n < 0) n = 0;
    if (n > count) n = count;

    if (n < count) {
        const char *name = object_full_name(o);
        char place[message_line_size];
        const char *verb;
        if (container) {
            std::snprintf(place, sizeof place, "in %s", with_article_the(object_short_name(container)));
            verb = "carry";
        } else {
            std::snprintf(place, sizeof place, "%s", n == 0 ? "here" : "lying here");
            verb = telekinesis ? "acquire" : "lift";
        }
        if (n == 0) {
            // A hero with nothing to put down is told the thing is too heavy, and one with
            // belongings that he cannot lift any more: "There is a boulder here, but it is too
            // heavy for you to lift."
            bool nothing_carried = !invent && !hero.gold;
            msg_there("%s %s %s, but %s%s%s%s.", o->quantity == 1 ? "is" : "are", name, place,
                      nothing_carried ? (o->quantity == 1 ? "it " : "even one ") : "you cannot ",
                      nothing_carried ? "is too heavy for you to " : "", verb, nothing_carried ? "" : " any more");
            return 0;
        }
        msg_you("can only %s %s of the %s %s.", verb, n == 1 ? "one" : "some", name, place);
    }
    return n;
}

// Decides whether the object may be taken: 1 yes, 0 skip it, -1 end the pick-up. On the way *count
// may be lowered to what the hero can lift, so callers must use the changed value.
int lift_check(object *o, object *container, int32_t *count, bool telekinesis) {
    int result;
    if (o->kind == kind_boulder && hero_in_dovarod()) {
        msg_you("cannot get your %s around this %s.", hero_body_part(body_hand), object_short_name(o));
        return -1;
    }
    // These skip the weight limit, the slot limit and the question, and *count stays as it was.
    if (o->kind == kind_loadstone || (o->kind == kind_boulder && kind_has2(hero_form(), mf2::throws_boulders)))
        return 1;
    *count = max_liftable_count(o, container, *count, telekinesis, nullptr, nullptr);
    if (*count <= 0) {
        result = -1;
    } else if (o->object_class != coin_class && inventory_count() >= slot_total && !find_merge_partner(invent, o)) {
        // A full knapsack refuses only what needs a slot of its own; coins and an object that
        // merges with a held stack were let through by the test above.
        msg_your("knapsack cannot accommodate any more items.");
        result = -1;
    } else {
        int32_t w = weight_of_count(o, *count);
        int next = encumbrance_level(w - container_share(container, w));
        int current = current_encumbrance();
        // The question is due only when the lift goes beyond both the present class and the
        // player's pickup_burden. A hero who is already stressed is not asked about things that
        // leave him stressed.
        int allowed = current > gflags.pickup_burden ? current : gflags.pickup_burden;
        if (next <= allowed) {
            result = 1;
        } else if (telekinesis) {
            // Telekinesis asks nothing and just leaves an object that would weigh too much.
            result = 0;
        } else {
            char sentence[message_line_size];
            std::snprintf(sentence, sizeof sentence, "%s", load_sentences[next]);
            // The question names the part that would be taken, not the whole stack.
            int32_t whole = o->quantity;
            o->quantity = *count;
            // The 13 covers the space after the sentence, the eleven characters of ". Continue?"
            // and the closing zero.
            const char *name =
                safe_qbuf(sentence, 13, object_full_name(o), with_article_a(kind_base_name(o->kind)), "something");
            o->quantity = whole;
            char question[message_line_size * 2];
            std::snprintf(question, sizeof question, "%s %s. Continue?", sentence, name);
            int answer = ask_choice(question, "ynq", 'q');
            result = answer == 'n' ? 0 : answer == 'q' ? -1 : 1;
            if (active_port.blank_window) active_port.blank_window(message_window_id);
        }
    }
    // pickup_object marks the scroll before calling here. As it stays on the floor, the mark is
    // wiped, or the next attempt would turn it to dust without its having been carried.
    if (result < 1 && o->kind == kind_scroll_scare_monster && o->location == loc_floor) o->enchantment = 0;
    return result;
}

object *take_from_floor(object *o) {
    // From an engulfer's inventory: what it wields leaves its hand first.
    if (o->location == loc_minvent && o->carrier && o->carrier->wielded == o) monster_unwields_object(o->carrier, o);
    // The object leaves its list first, but its x and y are still read below for the shop and the
    // redraw.
    obj_extract_self(o);
    if (!hero_engulfed() && o != worn_ball && on_shop_floor_for_sale(o->x, o->y)) {
        // Goods taken from afar are billed as if the hero stood in their shop.
        char shops[sizeof hero.shops_here];
        // The billing code reads the hero's shop rooms, so they are swapped for those of the
        // object's square during the call and put back before the robbery check.
        std::memcpy(shops, hero.shops_here, sizeof shops);
        bool from_afar = !hero_in_shop_of(o->x, o->y);
        if (from_afar) std::snprintf(hero.shops_here, sizeof hero.shops_here, "%s", rooms_at_square(o->x, o->y, room_shop_base));
        bill_picked_up_object(o, true, false, false);
        std::memcpy(hero.shops_here, shops, sizeof shops);
        if (from_afar) check_remote_robbery(o->x, o->y);
    }
    o->no_charge = false;
    // Drawn before addinv, which may merge the object into a held stack. From there on the
    // returned pointer is the one to use.
    if (!hero_engulfed()) update_square(o->x, o->y);
    return addinv(o);
}

// Takes count items of the object: 1 when they were taken or crumbled, 0 when they were left, -1
// when the whole pick-up must stop. After a result other than 0 the pointer may be stale. The
// touch effects come before the weight check, so they strike even if the object proves too heavy.
int pickup_object(object *o, int32_t count, bool telekinesis) {
    const char *place = o->location == loc_floor && o->x == hero.x && o->y == hero.y ? "here" : "there";
    if (count > o->quantity) {
        impossible("pickup_object: count %ld > quan %ld?", static_cast<long>(count), static_cast<long>(o->quantity));
        return 0;
    }
    if (!hero_blind()) o->appearance_seen = true;
    if (o == worn_chain) return 0;
    if (o->artifact && !artifact_touch_test(o, &hero_monster)) return 0;

    if (o->object_class == coin_class) {
        // The same sum as in max_liftable_count, with the purse's own weight taken out first. With
        // an excess of -10 without the purse and 200 coins in it, room is 1000 - 200 - 51 = 749,
        // giving 949 coins of weight 9.
        int32_t room = -100 * (weight_beyond_limit() - gold_weight(hero.gold)) - hero.gold - 51;
        if (room > 0 && room < count) {
            msg_you("can only %s %s of the %ld gold pieces lying %s.", telekinesis ? "acquire" : "carry",
                    room == 1 ? "one" : "some", static_cast<long>(o->quantity), place);
            show_message("%s %ld gold piece%s.", "You have much trouble lifting", static_cast<long>(room),
                         room == 1 ? "" : "s");
            hero.gold += room;
            o->quantity -= room;
            o->weight = static_cast<uint32_t>(object_weight(o));
            pick_up_shop_gold(o->x, o->y, room);
        } else if (room >= count) {
            // The purse grows before the load class is read, so the message reflects the load with
            // the new gold.
            hero.gold += count;
            int load = current_encumbrance();
            if (load >= load_burdened) {
                show_message("%s %ld gold piece%s.",
                             load == load_burdened ? "You have a little trouble lifting" : "You have much trouble lifting",
                             static_cast<long>(count), count == 1 ? "" : "s");
            } else {
                print_inventory_line(nullptr, o, count);
            }
            // The shop is told first, because the pile may be deleted next and its position is
            // needed here.
            pick_up_shop_gold(o->x, o->y, count);
            if (count == o->quantity) {
                delete_object(o);
            } else {
                o->quantity -= count;
                o->weight = static_cast<uint32_t>(object_weight(o));
            }
        } else {
            show_message("There %s %ld gold piece%s %s, but you cannot carry any more.",
                         o->quantity == 1 ? "is" : "are", static_cast<long>(o->quantity),
                         o->quantity == 1 ? "" : "s", place);
            // Too much gold is no reason to stop: 0 lets the loop try the other objects.
            return 0;
        }
        gflags.status_redraw = true;
        if (gflags.running) set_multi_count(0);
        ++taken_in_pick_up;
        return 1;
    }

    if (o->kind == kind_corpse) {
        if (touch_petrifying_corpse(o, telekinesis) < 0) return -1;
        if (is_rider_kind(o->corpse_kind)) {
            show_message("At your %s, the corpse suddenly moves...", telekinesis ? "attempted acquisition" : "touch");
            // The corpse is turned back into a monster, so the object is finished with, and -1
            // keeps the loop from going on through the pile.
            revive_corpse(o);
            record_exercise(attr_wis, false);
            return -1;
        }
    }

    if (o->kind == kind_scroll_scare_monster) {
        // The enchantment field serves as the mark of an earlier pick-up. A blessed, unmarked
        // scroll loses its blessing the first time, is marked the second and crumbles the third,
        // while an uncursed one crumbles at the second.
        if (o->blessed) {
            o->blessed = false;
        } else if (o->cursed || o->enchantment != 0) {
            return scare_monster_dust(o, telekinesis);
        } else {
            o->enchantment = 1;
        }
    }

    int checked = lift_check(o, nullptr, &count, telekinesis);
    if (checked < 1) return checked;
    // Only the part being taken is split off; the rest keeps its place. Loadstones are exempt, so
    // the whole stack comes along.
    if (count < o->quantity && o->kind != kind_loadstone) o = splitobj(o, count);
    object *held = take_from_floor(o);
    // The flag is meant for the one inventory line below and is cleared straight after it, so that
    // later names are not affected.
    if (held == worn_weapon) naming_merged_weapon = true;
    print_inventory_line(current_encumbrance() == load_burdened ? "You have a little trouble lifting" : nullptr,
                         held, count);
    naming_merged_weapon = false;
    ++taken_in_pick_up;
    return 1;
}

// Returns the number of objects autopickup wants and an array that the caller must release with
// delete[]. With none wanted, *picks stays null.
int autopickup_list(object *source, bool pile, object_pick **picks) {
    *picks = nullptr;
    auto wanted = [](const object *o) {
        // An empty type list means that everything is wanted.
        if (!gflags.pickup_types[0]) return true;
        return std::strchr(reinterpret_cast<const char *>(gflags.pickup_types), o->object_class) != nullptr;
    };
    int n = 0;
    for (object *o = source; o; o = pile ? o->nexthere : o->next)
        if (wanted(o)) ++n;
    if (!n) return 0;
    *picks = new object_pick[static_cast<size_t>(n)];
    int i = 0;
    // This second walk must use the same filter and links as the counting walk, or it would
    // overrun the array.
    for (object *o = source; o; o = pile ? o->nexthere : o->next)
        if (wanted(o)) (*picks)[i++] = {o, o->quantity};
    return n;
}

// Objects are described if there are any besides the chain, and a repeated command is stopped so
// that the list can be read. Otherwise the engraving is described.
void look_here_after_pickup(bool taken) {
    if (int count = count_here_but_chain()) {
        set_multi_count(0);
        flush_glyph_buffer(1);
        describe_objects_here(count, taken);
    } else {
        describe_engraving_at(hero.x, hero.y);
    }
}

// A positive how means the pick-up after a move, 0 the plain command, and a negative value a typed
// count, so -5 asks for 5. The result is 1 once an object was tried, even if none was taken, and 0
// otherwise.
int pick_up_objects(int how) {
    bool automatic = how > 0;
    int32_t count = how < 0 ? -how : 0;
    if (!hero_engulfed()) {
        const int x = hero.x, y = hero.y;
        if (automatic) {
            bool water_here = is_water_square(x, y) && !hero_under_water();
            if (gflags.no_pickup || !object_piles[x][y] || water_here || is_lava_square(x, y)) {
                describe_engraving_at(hero.x, hero.y);
                return 0;
            }
        }
        bool repeating = multi_turns && !gflags.running;
        if (!floor_within_reach()) {
            if (repeating || (automatic && !gflags.autopickup)) describe_engraving_at(hero.x, hero.y);
            return 0;
        }
        level_trap *trap = trap_at_spot(x, y);
        // What lies in a known pit is out of reach unless the hero is down in it.
        if (trap && trap->seen && is_pit_kind(trap->kind) &&
            !(hero.trap_turns && hero.trap_type == hold_pit)) {
            describe_engraving_at(hero.x, hero.y);
            return 0;
        }
        if (repeating || (automatic && !gflags.autopickup)) {
            look_here_after_pickup(false);
            return 0;
        }
        if (kind_has1(hero_form(), mf1::no_take)) {
            if (!automatic) msg_you("are physically incapable of picking anything up.");
            else look_here_after_pickup(false);
            return 0;
        }
        // Objects on the square end a run, except in run mode 8 or with pick-up switched off.
        if (object_piles[x][y] && gflags.running && gflags.run_mode != 8 && !gflags.no_pickup) set_multi_count(0);
    }

    add_class_filter(0);
    object *source = pick_up_source();
    bool pile = !hero_engulfed();
    int tried = 0;
    // pickup_object only adds to this counter, so it has to start from 0 for each pick-up.
    taken_in_pick_up = 0;
    bool stopped = false;

    if (automatic || gflags.menustyle != 0 || iflags.pickup_prefix) {
        object_pick *picks = nullptr;
        int picked;
        if (automatic) {
            picked = autopickup_list(source, pile, &picks);
        } else if (count) {
            char prompt[64];
            std::snprintf(prompt, sizeof prompt, "Pick %d of what?", static_cast<int>(count));
            // Set before the menu opens, since the call hands its filter no count.
            wanted_count = count;
            picked = object_list_menu(prompt, source, (pile ? olm_pile : 0) | olm_single_at_once | olm_by_class,
                                      &picks, pick_one, has_at_least_count);
            for (int i = 0; i < picked; ++i) picks[i].count = count;
        } else {
            picked = object_list_menu("Pick up what?", source,
                                      (pile ? olm_pile : 0) | olm_single_at_once | olm_by_class | olm_feel_cockatrice,
                                      &picks, pick_any, is_not_attached_chain);
        }
        for (int i = 0; i < picked && !stopped; ++i) {
            ++tried;
            if (pickup_object(picks[i].item, picks[i].count, false) < 0) stopped = true;
        }
        delete[] picks;
    } else if (!pick_up_traditional(source, count, &tried, &stopped)) {
        return 0;
    }

    bool taken = taken_in_pick_up > 0;
    if (taken) play_sound_effect(sound_pickup);
    if (!hero_engulfed()) {
        // With the pile gone there is nothing left to hide under.
        if (!object_piles[hero.x][hero.y]) hero.state_bits &= static_cast<uint8_t>(~state_hiding);
        if (taken) update_square(hero.x, hero.y);
        if (automatic) look_here_after_pickup(taken);
    }
    // Tried and not taken decides, so a refused or failed lift still counts as an action.
    return tried > 0;
}
