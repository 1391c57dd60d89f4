// Buying, selling and usage fees: goods the hero takes in a shop go on the
// bill with the keeper's quote, the hero's own goods dropped there are
// bought for gold or credit (or refused), and using unpaid goods costs a fee.

#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "display/monster_names.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"

namespace {

// The sell mode of the drop sequence under way, the answer remembered for
// the rest of it (0 none, 'y', 'n', 'a') and whether credit is always
// taken. Scratch of one drop sequence.
int sell_mode = 0;
int sell_answer = 0;
bool always_take_credit = false;

bool is_container(const object *o) { return is_container_kind(o->kind); }

// Searches nested containers too, but does not look at the unpaid flag of the container it is
// given; callers test that themselves when it matters.
bool has_unpaid_inside(const object *container) {
    for (const object *o = container->contents; o; o = o->next)
        if (o->unpaid || (o->contents && has_unpaid_inside(o))) return true;
    return false;
}

const char *plural_s(long n) { return n == 1 ? "" : "s"; }

// The honorific of a quote: "good sir", "scum", ...
void quote_opening(const monster *keeper, char *text, size_t size) {
    static const char *const honorifics[] = {"good", "honored", "most gracious", "esteemed",
                                             "most renowned and sacred"};
    // The text opens with a quotation mark that the caller's message has to close.
    if (!keeper->peaceful) {
        std::snprintf(text, size, "\"For you, scum ");
        return;
    }
    // Picks one of the first four honorifics, or, for a hero with the demigod event set, one of
    // the last four, so "most renowned and sacred" is kept for that hero.
    int pick = rand_below(4) + ((hero.event_bits2 & event2_demigod) ? 1 : 0);
    const char *who = kind_has2(hero_form(), mf2::human) ? (gflags.female ? " lady" : " sir") : " creature";
    std::snprintf(text, size, "\"For you, %s%s", honorifics[pick], who);
}

// The sale line with the object's name, amount and tail filled in.
void sale_text(char *out, size_t size, const char *format, const char *name, long amount, const char *tail) {
    // The formats are this file's own: a name, an amount, its plural and a tail.
    std::snprintf(out, size, format, name, amount, plural_s(amount), tail);
}

}  // namespace

// Starts a drop sequence. Mode 0 presets 'a', which sell_for_gold turns into 'y', so goods are
// sold without a question; the other modes begin with no remembered answer.
void reset_sell_answer(int mode) {
    sell_mode = mode;
    sell_answer = mode == 0 ? 'a' : 0;
    always_take_credit = false;
}

void reset_sell_state() { reset_sell_answer(0); }

// ---------------------------------------------------------------------------
// Containers

void bill_contents(object *container, bool quote, bool used_up, monster *keeper) {
    // Coins are left out because the caller charges for them separately. Nested contents are
    // handled before the container's own flags are tested, so chargeable goods inside a box that
    // is itself free or already unpaid still reach the bill.
    for (object *o = container->contents; o; o = o->next) {
        if (o->object_class == coin_class) continue;
        if (o->contents) bill_contents(o, quote, used_up, keeper);
        if (o->unpaid || o->no_charge) continue;
        bill_object(o, used_up);
    }
}

// Marks the hero's own goods inside as free of charge, at every depth; unpaid items are left
// alone. With after_sale set, items the shop deals in are not marked either, since they have just
// been sold and now belong to the keeper.
void mark_contents_no_charge(object *container, monster *keeper, bool after_sale) {
    for (object *o = container->contents; o; o = o->next) {
        if (o->object_class == coin_class) continue;
        if (!o->unpaid && !(after_sale && shop_accepts_object(keeper, o))) o->no_charge = true;
        if (o->contents) mark_contents_no_charge(o, keeper, after_sale);
    }
}

// Counts just the gold inside carried items that have contents; coins lying loose in the pack are
// not included.
int32_t gold_in_containers() {
    long gold = 0;
    for (object *o = invent; o; o = o->next)
        if (o->contents) gold += coins_inside(o);
    return static_cast<int32_t>(gold);
}

// ---------------------------------------------------------------------------
// Buying

long bill_picked_up_object(object *o, bool per_unit, bool used_up, bool silent) {
    // The return value is the price of the object alone, while the messages below speak of the
    // price with contents. A box at 16 holding goods worth 100 is announced at 116 but returns 16.
    monster *keeper = hero_shopkeeper();
    if (!keeper || !bill_takes(o, keeper)) return 0;
    if (o->object_class == coin_class) {
        pick_up_shop_gold(o->x, o->y, o->quantity);
        return 0;
    }
    long price = 0;
    // An item marked free is the hero's own: the mark is cleared and nothing is billed. A
    // container goes on with a price of 0, because there may be shop goods inside it.
    if (!o->no_charge) price = buying_price(o, keeper);
    else if (!is_container(o)) {
        o->no_charge = false;
        return 0;
    }
    long unit = price;
    if (!is_container(o)) {
        bill_object(o, used_up);
    } else if (!o->contents) {
        if (o->no_charge) {
            o->no_charge = false;
            return 0;
        }
        bill_object(o, used_up);
    } else {
        // The order matters: bill_contents reads the no_charge marks to skip the hero's things, so
        // they may be cleared only after it has run. The value of the contents is likewise taken
        // while the marks still stand.
        long contents = contained_value(o, keeper, 0, false, false);
        long gold = coins_inside(o);
        if (price) bill_object(o, used_up);
        if (contents) bill_contents(o, per_unit, used_up, keeper);
        clear_contents_no_charge(o);
        if (gold) {
            // A container that is not on the floor may hold no valid map position; the hero's
            // square then stands in for it.
            bool placed = within_map_array(o->x, o->y);
            pick_up_shop_gold(placed ? o->x : hero.x, placed ? o->y : hero.y, gold);
            if (!price && !contents) {
                o->no_charge = false;
                return 0;
            }
        }
        o->no_charge = false;
        price += contents;
    }
    if (silent) return unit;
    // By now the goods are on the bill, so a sleeping or immobile keeper changes the message, not
    // the charge.
    if (!keeper->can_move || keeper->asleep) {
        if (!price) show_message("%s does not notice.", monster_the_name_cap(keeper));
        else
            msg_the("list price of %s is %ld %s%s.", with_article_the(object_short_name(o)), price,
                    currency_word(price), o->quantity > 1 ? " each" : "");
        return unit;
    }
    if (!price) {
        show_message("%s has no interest in %s.", monster_the_name_cap(keeper), with_article_the(object_short_name(o)));
        return unit;
    }
    if (per_unit) {
        char opening[96];
        quote_opening(keeper, opening, sizeof opening);
        // The count is set to 1 for a moment so that the name comes out in the singular, and is
        // restored before the message uses it to choose between "per" and "for this".
        int32_t quantity = o->quantity;
        o->quantity = 1;
        char name[message_line_size];
        std::snprintf(name, sizeof name, "%s", object_short_name(o));
        o->quantity = quantity;
        show_message("%s; only %ld %s %s %s.\"", opening, price, currency_word(price), quantity > 1 ? "per" : "for this",
                     name);
    } else {
        show_message("%s will cost you %ld %s%s.", with_article_the_cap(object_short_name(o)), price,
                     currency_word(price), o->quantity > 1 ? " each" : "");
    }
    return unit;
}

// ---------------------------------------------------------------------------
// Selling

void report_sale(monster *keeper, object *o, const char *format, long amount, const char *tail) {
    // Read before the flag is set on the next line; otherwise an object seen for the first time
    // would never count as news.
    bool learned = !o->appearance_seen;
    o->appearance_seen = true;
    int c = o->object_class;
    // Selling ordinary goods in a shop that deals in them also reveals their kind. Magical kinds
    // are left out, so a sale does not identify them.
    if (shop_accepts_object(keeper, o) && !kind_has(o->kind, kf_magic) &&
        (c == weapon_class || c == armor_class || c == scroll_class || c == spellbook_class || o->kind == kind_mirror) &&
        !kind_has(o->kind, kf_name_known)) {
        record_discovery(o->kind, true, false);
        learned = true;
    }
    char line[message_line_size * 2];
    // When something was learned, the full name is given first and the sale line refers back to it
    // with a pronoun, in the form "<name>; you sold it for 50 gold pieces."
    if (learned) {
        char rest[message_line_size];
        sale_text(rest, sizeof rest, format, o->quantity > 1 ? "them" : "it", amount, tail);
        std::snprintf(line, sizeof line, "%s; you %s", object_full_name_cap(o), rest);
        show_message("%s", line);
    } else {
        sale_text(line, sizeof line, format, object_full_name(o), amount, tail);
        msg_you("%s", line);
    }
}

namespace {

// What the hero keeps of a drop the keeper does not buy: the paid contents
// and the object stay the hero's, the unpaid parts go back on the shelves.
void keep_unsold(object *o, monster *keeper) {
    // The marks are set before the objects come off the bill, while the unpaid flag still
    // separates the shop's goods from the hero's.
    if (o->contents) mark_contents_no_charge(o, keeper, false);
    if (!o->unpaid) o->no_charge = true;
    remove_from_bill_tree(o, keeper);
}

// Makes an offer in gold and, if it is taken, completes the sale. False means the hero refused and
// the caller must settle what happens to the object. The offer is capped by the keeper's purse:
// 500 against 120 gold becomes "only 120".
bool sell_for_gold(object *o, monster *keeper, long offer, bool contents_only, bool mixed) {
    bool only = false;
    if (offer > keeper->gold) {
        offer = keeper->gold;
        only = true;
    }
    int answer = sell_answer;
    // 'a' is stored as 'y', so later drops of the sequence sell without asking. Below, 'q' is
    // stored as 'n' and refuses the rest, while a plain 'n' applies to this object alone.
    if (answer == 'a') answer = sell_answer = 'y';
    if (!answer) {
        char keeper_name[monster_phrase_size];
        std::snprintf(keeper_name, sizeof keeper_name, "%s", monster_the_name_cap(keeper));
        char question[message_line_size * 2];
        std::snprintf(question, sizeof question, "%s offers%s %ld gold piece%s for%s %s %s.  Sell %s?", keeper_name,
                      only ? " only" : "", offer, plural_s(offer),
                      contents_only ? (mixed ? " your items in" : " the contents of") : "",
                      o->unpaid ? "the" : "your", short_name_or_corpse(o),
                      o->quantity > 1 || mixed ? "them" : "it");
        answer = ask_choice(question, "ynaq", 'y');
        if (answer == 'a') answer = sell_answer = 'y';
        else if (answer == 'q') sell_answer = 'n';
    }
    switch (answer) {
        case 'y': break;
        case 'n':
        case 'q': return false;
        default: impossible("invalid sell response"); return true;
    }
    if (o->contents) mark_contents_no_charge(o, keeper, true);
    // If the shop bought the contents but does not deal in the container, the container stays the
    // hero's and is marked so that taking it back costs nothing.
    if (is_container(o) && !shop_accepts_object(keeper, o)) o->no_charge = true;
    remove_from_bill_tree(o, keeper);
    // The negative amount makes the payment run from the keeper to the hero.
    pay_shopkeeper(-offer, keeper);
    if (sell_mode == 0)
        report_sale(keeper, o, "relinquish %s and receive %ld gold piece%s in compensation.%s", offer, "");
    else if (contents_only && mixed)
        report_sale(keeper, o, "sold some items inside %s for %ld gold piece%s.%s", offer, "");
    else
        report_sale(keeper, o, "sold %s for %ld gold piece%s.%s", offer, "");
    return true;
}

// Used when the keeper has no gold. Credit is nine tenths of the offer, rounded down, with 1 added
// for offers below 2: 100 gives 90, 2 gives 1, and 1 gives 0 + 1 = 1.
bool sell_for_credit(object *o, monster *keeper, long offer) {
    shopkeeper_ext *e = keeper_ext(keeper);
    long credit = offer * 9 / 10 + (offer < 2 ? 1 : 0);
    bool yes = sell_mode == 0 || always_take_credit;
    if (!yes) {
        if (sell_answer == 'n') return false;
        show_message("%s cannot pay you at present.", monster_the_name_cap(keeper));
        char question[message_line_size * 2];
        std::snprintf(question, sizeof question, "Will you accept %ld %s in credit for %s?", credit,
                      currency_word(credit), object_full_name(o));
        int answer = ask_choice(question, "ynaq", 'y');
        if (answer == 'a') always_take_credit = true;
        // Stored in the answer shared with sell_for_gold, so quitting here also turns down gold
        // offers later in the same sequence.
        if (answer == 'q') sell_answer = 'n';
        yes = answer == 'y' || answer == 'a';
    }
    if (!yes) return false;
    // Chosen before the new credit is added, so that the word reflects what the hero had until
    // now.
    const char *additional = e->credit > 0 ? "additional " : "";
    if (sell_mode == 0) report_sale(keeper, o, "relinquish %s and acquire %ld zorkmid%s in %scredit.", credit, additional);
    else report_sale(keeper, o, "traded %s for %ld zorkmid%s in %scredit.", credit, additional);
    e->credit += static_cast<int32_t>(credit);
    remove_from_bill_tree(o, keeper);
    return true;
}

}  // namespace

// Decides what becomes of an object dropped on the shop floor. The cases are taken in order:
// returned goods, nothing to sell, an angry keeper, a robbed shop, gold against debt, and last an
// offer in gold or credit. Each earlier case may end the matter.
void sell_dropped_object(object *o, int x, int y) {
    monster *keeper = shopkeeper_at(x, y);
    if (!keeper || !in_own_shop(keeper) || !on_shop_floor_for_sale(x, y) || !hero.shops_here[0]) return;
    shopkeeper_ext *e = keeper_ext(keeper);
    bool container = is_container(o);
    bool gold = o->object_class == coin_class;
    // A plain unpaid object is simply being put back, so it comes off the bill. A container goes
    // on, since it can hold goods of both the hero and the shop.
    if (o->unpaid && !container && !gold) {
        sub_one_frombill(o, keeper);
        return;
    }
    long contents_value = container ? contained_value(o, keeper, 0, true, false) : 0;
    long gold_inside = container ? coins_inside(o) : 0;
    bool accepted = shop_accepts_object(keeper, o);
    // Zero for gold, for unpaid objects and for kinds the shop does not deal in, so the offer for
    // a container can rest on its contents alone.
    long own_value = !gold && !o->unpaid && accepted ? selling_price(o, keeper) : 0;
    long offer = own_value + contents_value;
    bool unpaid_involved = o->unpaid || (container && has_unpaid_inside(o));

    // Mode 2 comes through here whatever the object is worth: it stays unsold, and the keeper
    // makes no remark.
    if ((!offer && !gold && !gold_inside) || sell_mode == 2) {
        if (o->contents) mark_contents_no_charge(o, keeper, false);
        if (!container || (!accepted && !o->unpaid)) o->no_charge = !o->unpaid;
        remove_from_bill_tree(o, keeper);
        if (!unpaid_involved && sell_mode != 2) show_message("%s seems uninterested.", monster_the_name_cap(keeper));
        return;
    }
    wake_shopkeeper(keeper, true);
    // An angry keeper takes the goods and pays nothing for them.
    if (!keeper->peaceful) {
        show_message("Thank you, scum!");
        remove_from_bill_tree(o, keeper);
        return;
    }
    // After a theft, goods and gold go towards the loss without payment. With 300 stolen, a drop
    // worth 120 leaves 180; one worth 500 leaves 0, and the surplus 200 is not paid out.
    if (e->stolen_goods_value > 0) {
        long worth = offer + (gold ? o->quantity : gold_inside);
        long rest = e->stolen_goods_value - worth;
        e->stolen_goods_value = static_cast<int32_t>(rest < 0 ? 0 : rest);
        if (worth) msg_quoted_speech("Thank you for your contribution to restock this recently plundered shop.");
        remove_from_bill_tree(o, keeper);
        return;
    }
    long coins = gold ? o->quantity : gold_inside;
    if (coins) {
        // Gold pays off debt before it becomes credit. With a debt of 100, of which gold_debt is
        // 30, dropping 50 leaves a debt of 50 and a gold_debt of 0.
        if (coins <= e->debt) {
            bool exact = coins == e->debt;
            e->debt -= static_cast<int32_t>(coins);
            e->gold_debt = static_cast<int32_t>(e->gold_debt > coins ? e->gold_debt - coins : 0);
            msg_your("debt is %spaid off.", exact ? "" : "partially ");
        } else {
            // Worked out before the debt is cleared: 150 coins against a debt of 100 give 50
            // credit.
            long excess = coins - e->debt;
            e->credit += static_cast<int32_t>(excess);
            if (e->debt) {
                e->debt = e->gold_debt = 0;
                msg_your("debt is paid off.");
            }
            show_message("%ld %s %s added to your credit.", excess, currency_word(excess), excess == 1 ? "is" : "are");
        }
        // Loose coins are done here; a container goes on, as the goods inside may still be sold.
        if (gold) return;
        if (!offer) {
            mark_contents_no_charge(o, keeper, false);
            if (!accepted) o->no_charge = true;
            remove_from_bill_tree(o, keeper);
            return;
        }
    }
    // The last hurdle before an offer. Even in a shop that deals in them, partly eaten food,
    // burnt-down candles and the iron ball and chain are refused, as is everything once the bill
    // is full. A container the shop does not want passes if its contents are worth something.
    bool buys = (accepted || (container && contents_value > 0)) && e->bill_count < bill_size &&
                o->kind != kind_heavy_iron_ball && o->kind != kind_iron_chain &&
                !(o->object_class == food_class && o->eaten) && !candle_burnt_down(o) && offer > 0;
    if (!buys) {
        show_message("%s seems uninterested%s.", monster_the_name_cap(keeper), gold_inside ? " in the rest" : "");
        if (o->contents) mark_contents_no_charge(o, keeper, false);
        if (!o->unpaid) o->no_charge = true;
        return;
    }
    // These two choose the wording of the question and the sale line: contents_only when nothing
    // is offered for the container itself, mixed when some of the goods inside are the shop's own.
    bool contents_only = !own_value && contents_value > 0;
    bool mixed = contents_only && has_unpaid_inside(o);
    // A keeper with any gold at all offers gold, however little; credit comes up when the purse is
    // empty.
    bool sold = keeper->gold > 0 ? sell_for_gold(o, keeper, offer, contents_only, mixed)
                                 : sell_for_credit(o, keeper, offer);
    if (!sold) keep_unsold(o, keeper);
}

// ---------------------------------------------------------------------------
// Usage fees

void charge_usage(object *o, bool alternate) {
    // Using the hero's own goods, or using goods outside a shop, costs nothing.
    if (!o->unpaid || !hero.shops_here[0]) return;
    // An object of a charged kind with no charges left gives no use to bill for.
    if (kind_has(o->kind, kf_charged) && o->enchantment <= 0) return;
    monster *keeper = hero_shopkeeper();
    long fee = usage_fee(keeper, o, alternate);
    if (!fee) return;
    shopkeeper_ext *e = keeper_ext(keeper);
    char line[message_line_size];
    if (o->object_class == spellbook_class) {
        const char *front = rand_below(2) ? "This is no free library, cad!  " : "";
        std::snprintf(line, sizeof line, "%sYou owe%s %ld %s.", front, e->debt > 0 ? " an additional" : "", fee,
                      currency_word(fee));
    } else if (o->kind == kind_potion_oil) {
        std::snprintf(line, sizeof line, "%s%sThat will cost you %ld %s (Vadovaian Fuel Tax).", "", "", fee,
                      currency_word(fee));
    } else {
        // The two interjections are drawn separately, each one time in three, so about one fee in
        // nine opens with both.
        const char *hey = !rand_below(3) ? "Hey!  " : "";
        const char *ahem = !rand_below(3) ? "Ahem.  " : "";
        std::snprintf(line, sizeof line, "%s%sUsage fee, %ld %s.", hey, ahem, fee, currency_word(fee));
    }
    if (keeper->can_move || !keeper->asleep) msg_quoted_speech("%s", line);
    // The fee goes on the debt, not on the bill, so it stays owed even if the object is put back,
    // and whether or not the keeper spoke.
    e->debt += static_cast<int32_t>(fee);
    record_exercise(attr_wis, true);
}

void charge_unpaid_usage(object *o) { charge_usage(o, false); }
