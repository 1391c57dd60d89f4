// Paying, theft and the end of the game in a shop: the pay command with its
// choice of payee, the debts and the bill paid line by line (used-up goods
// first), goods carried off or destroyed booked against the hero, and the
// keepers settling with the hero's possessions when the game ends.

#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_names.h"
#include "core/light_sources.h"
#include "objects/objects.h"
#include "objects/tools.h"

namespace {

// Where the possessions a keeper took are put: set at the end of the game,
// read by move_possessions_to_spot. Scratch of the end of the game.
map_pos inheritance_spot{0, 0};

// Results of pay_bill_line as read by dopay: bought drops the bill entry, partly bought keeps it
// with a smaller quantity, skipped moves on to the next one, and the other two end the billing.
enum : int { line_cannot_pay = 0, line_bought = 1, line_partly_bought = 2, line_skipped = -1, line_out_of_money = -2 };

// Squared distance, so no root is needed. A limit of 2 means the same or a neighbouring square: a
// diagonal step gives 1 + 1 = 2, two squares straight give 4.
int hero_distance2(const monster *m) {
    int dx = m->x - hero.x, dy = m->y - hero.y;
    return dx * dx + dy * dy;
}

// The first test keeps a room number of 0, the hero being in no shop, from matching anything. Only
// the first entry of shops_here counts.
bool keeper_is_resident(const monster *k) {
    return hero.shops_here[0] && in_own_shop(k) && keeper_ext(k)->shop_room == hero.shops_here[0];
}

// The payee of the pay command, or none (the reason already told).
monster *choose_payee(monster **resident_out) {
    int count = 0, seen = 0;
    monster *hostile_near = nullptr, *last_seen = nullptr, *resident = nullptr;
    for (monster *k = next_shopkeeper(fmon, false); k; k = next_shopkeeper(k->next, false)) {
        ++count;
        // If several hostile keepers are adjacent, the one latest in the monster list wins.
        if (!k->peaceful && hero_distance2(k) <= 2) hostile_near = k;
        if (hero_perceives_monster(k)) {
            ++seen;
            last_seen = k;
        }
        if (keeper_is_resident(k)) resident = k;
    }
    *resident_out = resident;
    // An adjacent hostile keeper goes before every other choice, perceived or not.
    if (hostile_near) return hostile_near;
    bool senses = hero_blind() && has_property(prop_telepathy);
    // A blind hero without telepathy cannot know that the level has no keeper, so that case falls
    // through to the "can't see" answer below.
    if (!count && (!hero_blind() || senses)) {
        msg_there("appears to be no shopkeeper here to receive your payment.");
        return nullptr;
    }
    // Keepers may exist here without being perceived. A hero who can see gets the same words as
    // for an empty level, so their presence isn't given away.
    if (!seen) {
        if (!hero_blind()) msg_there("appears to be no shopkeeper here to receive your payment.");
        else msg_you_cant("see...");
        return nullptr;
    }
    // The resident is exempt from the distance limit and can be paid from anywhere in the shop.
    // The test above has already made sure that this keeper is perceived.
    if (count == 1 && resident) return resident;
    // With exactly one keeper perceived, last_seen is that keeper and cannot be null. There may
    // still be others the hero doesn't notice.
    if (seen == 1) {
        if (last_seen != resident && hero_distance2(last_seen) > 2) {
            show_message("%s is not near enough to receive your payment.", monster_the_name_cap(last_seen));
            return nullptr;
        }
        return last_seen;
    }
    show_message("Pay whom?");
    map_pos pos{static_cast<int8_t>(hero.x), static_cast<int8_t>(hero.y)};
    if (pick_map_position(&pos, 0, "the creature you want to pay") < 0) return nullptr;
    // The position is checked before it is used to look up a monster.
    if (!on_playable_map(pos.x, pos.y)) {
        show_message("Try again...");
        return nullptr;
    }
    if (pos.x == hero.x && pos.y == hero.y) {
        msg_you("are generous to yourself.");
        return nullptr;
    }
    monster *m = unburied_monster_at(pos.x, pos.y);
    if (!m || !hero_perceives_monster(m)) {
        msg_there("is no one there to receive your payment.");
        return nullptr;
    }
    // Both the flag and the extension size are tested, because the callers go on to read the
    // monster's data through keeper_ext.
    if (!m->shopkeeper || m->extension_length < shopkeeper_extension_size) {
        show_message("%s is not interested in your payment.", monster_the_name_cap(m));
        return nullptr;
    }
    if (m != resident && hero_distance2(m) > 2) {
        show_message("%s is too far to receive your payment.", monster_the_name_cap(m));
        return nullptr;
    }
    return m;
}

const char *seem_to(bool hidden) { return hidden ? "seem to " : ""; }

// A peaceful keeper that came after the hero: what was stolen is paid.
int pay_following_keeper(monster *k, bool hidden) {
    // Amount owed and gold are read once, before any payment, so the later tests compare what the
    // hero had at the start and not what is left.
    shopkeeper_ext *e = keeper_ext(k);
    long s = e->stolen_goods_value, g = hero.gold;
    if (!s) {
        msg_you("do not owe %s anything.", monster_the_name(k));
        return 1;
    }
    if (!g) {
        msg_you("%shave no money.", seem_to(hidden));
        if (hidden) show_message("But you have some gold stashed away.");
        return 1;
    }
    // With exactly the right sum the other branch runs, since paying it means giving all the gold.
    if (g > s) {
        msg_you("give %s the %ld gold piece%s %s asked for.", monster_the_name(k), s, s == 1 ? "" : "s", subject_pronoun(k));
        pay_shopkeeper(s, k);
    } else {
        msg_you("give %s all your%s gold.", monster_the_name(k), hidden ? " openly kept" : "");
        pay_shopkeeper(g, k);
        if (hidden) show_message("But you have hidden gold!");
    }
    // Half the sum is enough unless gold is hidden in containers; then any shortfall leaves the
    // keeper unsatisfied. For s = 101 the integer half is 50, so 50 gold pacifies and 49 does not.
    // The gold has changed hands either way.
    if (g < s / 2 || (g < s && hidden)) show_message("Unfortunately, %s doesn't look satisfied.", subject_pronoun(k));
    else pacify_shopkeeper(k, false);
    return 1;
}

void no_money_or_not_enough(monster *k, bool hidden) {
    if (!hero.gold) show_message("Moreover, you%s have no money.", hidden ? " seem to" : "");
    else show_message("Besides, you don't have enough to interest %s.", objective_pronoun(k));
}

// A keeper owed nothing on its bill: a robbery made good, or an angry
// keeper appeased.
int pay_without_bill(monster *k, bool hidden) {
    shopkeeper_ext *e = keeper_ext(k);
    long s = e->stolen_goods_value, g = hero.gold;
    if (!s && k->peaceful) {
        msg_you("do not owe %s anything.", monster_the_name(k));
        if (!g) show_message("Moreover, you%s have no money.", hidden ? " seem to" : "");
        return 1;
    }
    if (s) {
        show_message("%s is after blood, not money!", monster_the_name_cap(k));
        // The same threshold as for a following keeper, but here it is checked before paying, so a
        // hero with too little keeps the gold.
        if (g < s / 2 || (g < s && hidden)) {
            no_money_or_not_enough(k, hidden);
            return 1;
        }
        show_message("But since %s shop has been robbed recently,", possessive_pronoun(k));
        msg_you("%scompensate %s for %s losses.", g < s ? "partially " : "", monster_the_name(k), possessive_pronoun(k));
        // Pays the smaller of the two sums. For s = 200 and g = 120 the keeper gets 120 and is
        // still pacified, as 120 is at least half.
        pay_shopkeeper(g < s ? g : s, k);
        pacify_shopkeeper(k, false);
        return 1;
    }
    show_message("%s is after your hide, not your money!", monster_the_name_cap(k));
    // The price of appeasement is fixed at 1000; a smaller sum is not taken at all.
    if (g < 1000) {
        no_money_or_not_enough(k, hidden);
        return 1;
    }
    char angry[monster_phrase_size];
    // The phrase is copied into a local buffer, so the message doesn't depend on what the later
    // name calls do with the returned text.
    std::snprintf(angry, sizeof angry, "%s", monster_phrase(k, article_the, "angry", 0, false));
    msg_you("try to appease %s by giving %s 1000 gold pieces.", angry, objective_pronoun(k));
    pay_shopkeeper(1000, k);
    // A keeper whose current customer is someone else is always pacified. For the current customer
    // it takes a nonzero draw, and the 1000 gold is gone even if that fails.
    if (!is_current_customer(e) || rand_below(3)) pacify_shopkeeper(k, false);
    else show_message("But %s is as angry as ever.", monster_the_name(k));
    return 1;
}

// The debt for usage and gold; false when the hero cannot pay it.
bool pay_debt(monster *k, bool hidden) {
    shopkeeper_ext *e = keeper_ext(k);
    long debt = e->debt;
    // gold_debt is the part of the debt that comes from gold picked up: equal to the debt it is
    // the whole reason, nonzero but different it is one of two, and zero leaves only usage.
    const char *what = e->gold_debt == debt ? "you picked up in the store."
                       : e->gold_debt        ? "for gold picked up and the use of merchandise."
                                             : "for the use of merchandise.";
    show_message("You owe %s %ld %s %s", shopkeeper_name(k), debt, currency_word(debt), what);
    if (e->credit + hero.gold < debt) {
        show_message("But you don't%s have enough gold%s.", hidden ? " seem to" : "", e->credit ? " or credit" : "");
        return false;
    }
    if (e->credit >= debt) {
        e->credit -= static_cast<int32_t>(debt);
        msg_your("debt is covered by your credit.");
    } else {
        long rest = debt;
        if (e->credit) {
            show_message("That debt is partially offset by your credit.");
            msg_you("pay the remainder.");
            // For a debt of 100 and a credit of 30, the credit drops to 0 and 70 is taken in gold.
            // The check above guarantees that the gold covers this rest.
            rest -= e->credit;
            e->credit = 0;
        } else {
            msg_you("pay that debt.");
        }
        hero.gold -= static_cast<int32_t>(rest);
        k->gold += static_cast<int32_t>(rest);
        gflags.status_redraw = true;
    }
    // Both fields are cleared together, as gold_debt only describes a share of debt.
    e->debt = e->gold_debt = 0;
    return true;
}

}  // namespace

// Offers and charges one bill entry. Pass 0 charges what was used up, pass 1 what the hero still
// holds. The object's quantity and unpaid mark are changed for the time of the sale, so each way
// out must restore them or set their final values. The caller removes the entry when line_bought
// is returned.
int pay_bill_line(monster *k, bill_entry *entry, object *o, int pass, bool itemized) {
    shopkeeper_ext *e = keeper_ext(k);
    // Reporting the line as bought makes dopay drop the inconsistent entry without charging for
    // it.
    if (!o->unpaid && !entry->used_up) {
        impossible("Paid object on bill??");
        return line_bought;
    }
    bool hidden = gold_in_containers() > 0;
    if (itemized && !hero.gold && !e->credit) {
        msg_you("%shave no money or credit left.", seem_to(hidden));
        return line_out_of_money;
    }
    // The quantity still in hand: none for a used-up entry.
    int32_t in_hand = entry->used_up ? 0 : o->quantity;
    // With 5 on the bill and 3 still in hand, pass 0 charges 5 - 3 = 2 and pass 1 charges 3. An
    // entry used up completely has nothing in hand, so pass 0 charges all 5.
    int32_t quantity = pass == 1 ? in_hand : in_hand ? entry->quantity - in_hand : entry->quantity;
    long amount = static_cast<long>(quantity) * entry->price;
    int32_t kept_quantity = o->quantity;
    bool kept_unpaid = o->unpaid;
    // The object temporarily carries the charged quantity, so that the names in the question and
    // in the sale report speak of that number.
    o->quantity = quantity;
    o->unpaid = false;
    // Every refusal after this point goes through here; a plain return would leave the object with
    // the charged quantity and marked as paid.
    auto refuse = [&](int result) {
        o->quantity = kept_quantity;
        o->unpaid = kept_unpaid;
        return result;
    };
    if (itemized) {
        char name[message_line_size];
        std::snprintf(name, sizeof name, "%s", quantity == 1 ? object_full_name_cap(o) : object_full_name(o));
        char question[message_line_size * 2];
        std::snprintf(question, sizeof question, "%s for %ld %s.  Pay?", name, amount, currency_word(amount));
        if (ask_choice(question, "yn", 'n') != 'y') return refuse(line_skipped);
        // In pass 1 a bill quantity above the one in hand means that the used-up part was not paid
        // in pass 0. The rest isn't sold until it is.
        if (pass == 1 && in_hand < entry->quantity) {
            o->quantity = entry->quantity - in_hand;
            char used[message_line_size];
            std::snprintf(used, sizeof used, "%s", object_short_name(o));
            msg_quoted_speech("%s for the other %s before buying %s.", k->peaceful ? "Please pay" : "Pay", used,
                              kept_quantity > 1 ? "these" : "this one");
            return refuse(line_skipped);
        }
    }
    if (e->credit + hero.gold < amount) {
        msg_you("don't%s have gold%s enough to pay for %s.", hidden ? " seem to" : "", e->credit > 0 ? " or credit" : "",
                object_full_name(o));
        // When itemizing, a line that is too dear is only passed over, as a cheaper one may still
        // be affordable. Otherwise the whole billing stops.
        return refuse(itemized ? line_skipped : line_cannot_pay);
    }
    pay_shopkeeper(amount, k);
    report_sale(k, o, pass == 0 ? "paid for %s at a cost of %ld gold piece%s.%s" : "bought %s for %ld gold piece%s.%s",
                amount, "");
    o->quantity = kept_quantity;
    // The used part is paid and the rest stays for sale: the entry shrinks to the quantity in hand
    // and the object is marked unpaid again, ready for pass 1.
    if (pass == 0 && in_hand) {
        entry->quantity = in_hand;
        entry->used_up = 0;
        o->unpaid = true;
        return line_partly_bought;
    }
    // The object of a used-up entry exists only for the bill. It is unlinked before being freed,
    // and the caller must not touch it afterwards.
    if (entry->used_up) {
        obj_extract_self(o);
        dealloc_obj(o);
    } else if (pass == 1 && itemized) {
        notify_inventory_changed();
    }
    return line_bought;
}

// Picks the payee, sends keepers without an ordinary bill to their own routines, then settles the
// debt before the bill. Credit spent on the debt is therefore no longer available for goods.
int dopay() {
    multi_turns = 0;
    monster *resident = nullptr;
    monster *k = choose_payee(&resident);
    if (!k) return 0;
    shopkeeper_ext *e = keeper_ext(k);
    // Done before the test below, so that the test sees the keeper's state after this call.
    if (e->stolen_goods_value || e->bill_count || e->debt) wake_shopkeeper(k, true);
    if (!k->can_move || k->asleep) {
        show_message("%s %s.", monster_the_name_cap(k), rand_below(2) ? "seems to be napping" : "doesn't respond");
        return 0;
    }
    bool hidden = gold_in_containers() > 0;
    if (k->peaceful && k != resident) return pay_following_keeper(k, hidden);
    if (!e->bill_count && !e->debt) return pay_without_bill(k, hidden);
    if (k != resident) {
        impossible("dopay: not to shopkeeper?");
        if (resident) clear_all_unpaid(resident);
        return 0;
    }
    bool paid = false, paid_debt = false;
    if (e->debt) {
        // An unpaid debt blocks the bill as well.
        if (!pay_debt(k, hidden)) return 1;
        paid = paid_debt = true;
    }
    if (e->bill_count) {
        if (!hero.gold && !e->credit) {
            msg_you("%shave no money or credit%s.", seem_to(hidden), paid_debt ? " left" : "");
            return paid_debt ? 1 : 0;
        }
        // If even the cheapest line is out of reach, there is no point in asking about any of
        // them.
        if (hero.gold + e->credit < lowest_bill_line(k)) {
            bool several = e->bill_count > 1;
            msg_you("don't have enough money to buy%s the item%s you picked.", several ? " any of" : "",
                    several ? "s" : "");
            if (hidden) show_message("Maybe you have some gold stashed away?");
            return paid_debt ? 1 : 0;
        }
        // A single entry is always itemized, so the hero is still asked before it is bought.
        bool itemized = e->bill_count == 1 || ask_choice("Itemized billing?", "yn", 'n') == 'y';
        bool stop = false;
        // Used-up goods come first for the whole bill, and only then the goods in hand.
        for (int pass = 0; pass < 2 && !stop; ++pass) {
            int i = 0;
            // bill_count is read anew each turn because a bought line shortens the bill.
            while (i < e->bill_count && !stop) {
                bill_entry *entry = &e->entries[i];
                object *o = bill_entry_object(entry);
                if (!o) {
                    impossible("Shopkeeper administration out of order.");
                    clear_all_unpaid(k);
                    return 1;
                }
                // For a used-up entry the bill, not the object, holds the valid quantity.
                if (entry->used_up) o->quantity = entry->quantity;
                bool partly_used = !entry->used_up && o->quantity < entry->quantity;
                // A used-up entry declined in pass 0 isn't offered again in pass 1; it stays on
                // the bill.
                bool wanted = pass == 0 ? entry->used_up || partly_used : !entry->used_up;
                if (!wanted) {
                    ++i;
                    continue;
                }
                switch (pay_bill_line(k, entry, o, pass, itemized)) {
                    // The last entry fills the gap and i stays put, so the moved entry is looked
                    // at next. With 4 entries and i = 1, entry 3 moves to slot 1 and the count
                    // becomes 3. Advancing i here would skip it.
                    case line_bought:
                        *entry = e->entries[--e->bill_count];
                        e->entries[e->bill_count] = bill_entry{};
                        paid = true;
                        if (itemized) gflags.status_redraw = true;
                        break;
                    // i stays put here too. On the next turn the entry matches the quantity in
                    // hand, is not wanted in pass 0 and is stepped over.
                    case line_partly_bought:
                        paid = true;
                        if (itemized) gflags.status_redraw = true;
                        break;
                    case line_skipped: ++i; break;
                    case line_cannot_pay: stop = true; pass = 2; break;
                    default: stop = true; break;
                }
            }
        }
        // Itemized purchases refresh the inventory one by one; a bill paid as a whole does it once
        // here, also when the money ran out midway.
        if (!itemized) notify_inventory_changed();
    }
    if (k->peaceful && paid)
        msg_quoted_speech("Thank you for shopping in %s %s!", make_possessive(shopkeeper_name(k)), shop_type_name(e));
    return 1;
}

// ---------------------------------------------------------------------------
// Goods carried off or destroyed

bool keeper_peaceful_at(int x, int y) {
    monster *k = shopkeeper_at(x, y);
    return k && k->peaceful;
}

// Books goods or coins lost at x, y against the hero. With peaceful false the full value becomes
// stolen goods and the keeper gives chase; otherwise credit is used up first and the rest is added
// to the accounts. Nothing is booked when the keeper is away from the shop.
long charge_stolen_goods(object *o, int x, int y, bool peaceful, bool silent) {
    int room = shop_room_at(x, y);
    monster *k = room ? shopkeeper_of_room(room) : nullptr;
    if (!k || !in_own_shop(k)) return 0;
    shopkeeper_ext *e = keeper_ext(k);
    long value = 0;
    bool goods = true;
    if (o->object_class == coin_class) {
        value = o->quantity;
        goods = false;
    } else if (is_container_kind(o->kind)) {
        // The scan covers only the direct contents and stops at the first unpaid object. Coins
        // inside are added only if it finds none.
        bool unpaid_inside = false;
        for (const object *inside = o->contents; inside && !unpaid_inside; inside = inside->next)
            unpaid_inside = inside->unpaid;
        value = container_stolen_value(o, k, 0, unpaid_inside);
        if (!unpaid_inside) value += coins_inside(o);
    } else if (!o->no_charge && shop_accepts_object(k, o)) {
        value = buying_price(o, k) * o->quantity;
    }
    if (!value) return 0;
    // The caller's peaceful flag decides here, not the keeper's own mood; that mood matters only
    // further down, for where the rest is booked.
    if (!peaceful) {
        e->stolen_goods_value += static_cast<int32_t>(value);
        if (!silent) {
            if (is_in_sight(k->x, k->y))
                show_message_once("%s booms: \"%s, you are a thief!\"", monster_the_name_sure_cap(k), player_name);
            else
                show_message_once("You hear a scream, \"Thief!\"");
        }
        // The pursuit and the guards follow even when silent suppresses the shout.
        shopkeeper_pursues(k);
        anger_town_guards(false);
        return value;
    }
    bool had_credit = e->credit > 0;
    // With a credit of 30 and a value of 100, a rest of 70 goes to the debt of a peaceful keeper,
    // or to the stolen goods of an angry one.
    long rest = apply_credit(value, k);
    if (k->peaceful) e->debt += static_cast<int32_t>(rest);
    else e->stolen_goods_value += static_cast<int32_t>(rest);
    // The accounts are already updated at this point; silent only leaves out the messages.
    if (silent) return value;
    if (had_credit && e->credit > 0) {
        msg_you("have %ld %s credit remaining.", static_cast<long>(e->credit), currency_word(e->credit));
        return value;
    }
    if (had_credit && !rest) {
        msg_you("have no credit remaining.");
        return 0;
    }
    const char *still = had_credit ? "still " : "";
    if (goods)
        msg_you("%sowe %s %ld %s for %s!", still, monster_the_name(k), rest, currency_word(rest),
                o->quantity > 1 ? "them" : "it");
    else
        msg_you("%sowe %s %ld %s!", still, monster_the_name(k), rest, currency_word(rest));
    return value;
}

// ---------------------------------------------------------------------------
// The end of the game

void set_inheritance_spot(const shopkeeper_ext *e) {
    bool on_door = hero.x == e->door_x && hero.y == e->door_y;
    bool on_post = hero.x == e->post_x && hero.y == e->post_y;
    if (hero.shops_here[0] == e->shop_room && e->shop_room && !on_door && !on_post) {
        inheritance_spot = {static_cast<int8_t>(hero.x), static_cast<int8_t>(hero.y)};
        return;
    }
    auto sign = [](int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
    // One step past the post, away from the door. With the door at (10,5) and the post at (11,5),
    // the signs are 1 and 0, which gives (12,5).
    inheritance_spot = {static_cast<int8_t>(e->post_x + sign(e->post_x - e->door_x)),
                        static_cast<int8_t>(e->post_y + sign(e->post_y - e->door_y))};
}

// Settles one keeper's accounts at the end of the game. Only the first keeper, order 1, can take
// anything; later ones merely react to the corpse. In the main path the result tells whether all
// possessions were seized.
bool settle_with_keeper(monster *k, int order, bool died) {
    shopkeeper_ext *e = keeper_ext(k);
    bool drowsy = k->asleep || !k->can_move;
    // Noted before the keeper is woken or sent home, because the message depends on where it
    // stood.
    bool home = in_own_shop(k);
    if (order >= 2) {
        if (died && is_in_sight(k->x, k->y)) {
            const char *head = "";
            if (rand_below(2)) head = k->female ? ", shakes her head," : ", shakes his head,";
            show_message("%s %slooks at your corpse%s and %s.", monster_the_name_sure_cap(k), drowsy ? "wakes up, " : "",
                         head, home ? "sighs" : "disappears");
        }
        wake_shopkeeper(k, false);
        return home && e->shop_room == hero.shops_here[0];
    }
    bool resident = keeper_is_resident(k);
    bool carries = invent || hero.gold;
    bool taken = false;
    // With nothing owed, the resident of the hero's shop inherits: the spot is set, but taken
    // stays false because this is no seizure.
    if (resident && !e->bill_count && !e->stolen_goods_value && !e->debt && k->peaceful && !e->pursuing) {
        if (carries) show_message("%s gratefully inherits all your possessions.", shopkeeper_name(k));
        set_inheritance_spot(e);
    } else {
        long loss = resident ? bill_total(k) + e->debt : 0;
        // The larger of the two sums counts, not their total: a bill of 80 plus a debt of 20
        // against stolen goods of 150 gives a loss of 150.
        if (e->stolen_goods_value > loss) loss = e->stolen_goods_value;
        if (k->peaceful && !e->pursuing && loss <= 0) {
            // owed nothing: the accounts are simply closed below
        } else if (carries) {
            char act[64];
            std::snprintf(act, sizeof act, "%s%stakes", drowsy ? "wakes up and " : "", hero_distance2(k) > 2 ? "comes and " : "");
            // A keeper from another shop whose loss the gold covers takes just that sum, and the
            // hero keeps the rest. The resident, or a keeper who cannot be paid in full, takes
            // everything.
            if (!resident && loss > 0 && loss <= hero.gold) {
                show_message("%s %s the %ld %s %sowed %s.", monster_the_name_sure_cap(k), act, loss, currency_word(loss),
                             is_current_customer(e) ? "you " : "", k->female ? "her" : "him");
                hero.gold -= static_cast<int32_t>(loss);
                k->gold += static_cast<int32_t>(loss);
                remove_surcharge(k);
                e->pursuing = 0;
                e->stolen_goods_value = 0;
            } else {
                // Must be worked out before the gold is set to 0. Stolen goods of 300 against 120
                // gold leave 180; with 500 gold the result is held at 0.
                long rest = e->stolen_goods_value - hero.gold;
                e->stolen_goods_value = static_cast<int32_t>(rest < 0 ? 0 : rest);
                k->gold += hero.gold;
                hero.gold = 0;
                show_message("%s %s all your possessions.", shopkeeper_name(k), act);
                taken = true;
                set_inheritance_spot(e);
            }
        }
    }
    wake_shopkeeper(k, false);
    if (!in_own_shop(k)) send_shopkeeper_home(k, false);
    // Reached on every path for the first keeper, whether it took something or not.
    clear_all_unpaid(k);
    return taken;
}

// The keeper of the shop the hero stands in goes first, because only the first one settled may
// take the possessions. A negative how leaves everything as it is, and 1 means that the hero died.
bool settle_shops_at_end(int how) {
    if (how < 0) return false;
    // Cleared so that no spot from an earlier call is used when no keeper sets one.
    inheritance_spot = {0, 0};
    bool taken = false;
    int order = 0;
    monster *first = nullptr;
    if (hero.shops_here[0]) {
        monster *k = shopkeeper_of_room(static_cast<unsigned char>(hero.shops_here[0]));
        if (k && in_own_shop(k)) {
            first = k;
            taken |= settle_with_keeper(k, ++order, how == 1);
        }
    }
    for (monster *k = next_shopkeeper(fmon, false), *following; k; k = following) {
        // The next keeper is fetched before this one is handled, since removal may make its link
        // unusable.
        following = next_shopkeeper(k->next, false);
        if (k == first) continue;
        const shopkeeper_ext *e = keeper_ext(k);
        // A keeper whose shop lies on another level is removed without settling and without using
        // up a place in the order.
        if (!same_level(level_id{e->shop_dungeon, e->shop_level_number}, hero.level)) {
            remove_monster_no_corpse(k);
            continue;
        }
        taken |= settle_with_keeper(k, ++order, how == 1);
    }
    return order > 0 && taken;
}

// Empties the inventory onto the spot chosen by settle_shops_at_end, which must run first. If the
// spot is not on the playable map, the objects land where the hero is.
void move_possessions_to_spot() {
    clear_all_leashes();
    // The loop always takes the head of the inventory, so it ends only because each object is
    // removed further down.
    while (object *o = invent) {
        // Worn and burning states are ended while the object is still in the inventory, before it
        // is moved to the floor.
        if (o->worn_mask) clear_worn_object(o);
        if (o->lit) end_burn(o, true);
        // Most objects end up cursed; only a draw of 0 spares one.
        if (rand_below(5)) curse_object(o);
        remove_from_inventory(o);
        if (on_playable_map(inheritance_spot.x, inheritance_spot.y)) place_object(o, inheritance_spot.x, inheritance_spot.y);
        else place_object(o, hero.x, hero.y);
    }
}
