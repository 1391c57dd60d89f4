// At the shop door: the greeting (or the threats) when the hero comes in,
// the deserted shop, the digging tools and steeds that must stay outside,
// the warning on the shop's edge, the robbery of a hero who leaves owing,
// and the keeper's references when it leaves play or comes back.

#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// The shops the hero last found deserted, so that their line is not repeated.
char deserted_shops[room_list_size] = {};

// Ending the string at its first character is enough, since the list is read as a string and the
// bytes after the terminator don't count.
void reset_deserted_shops() { deserted_shops[0] = 0; }

namespace {

// The bounds test comes first because level_cell is read next. The edge flag alone does not do:
// the square must also belong to a shop, which shows as a non-empty room list.
bool is_shop_edge(int x, int y) {
    return within_map_array(x, y) && (level_cell(x, y).room & room_edge) && rooms_at_square(x, y, room_shop_base)[0];
}

// Compares the lists of shops at two squares as strings, so the same rooms in another order count
// as different. A square off the map has an empty list. The first list is copied before the second
// lookup, so the comparison holds even if rooms_at_square reuses its storage.
bool same_shop_sets(int x1, int y1, int x2, int y2) {
    char first[room_list_size];
    std::snprintf(first, sizeof first, "%s", within_map_array(x1, y1) ? rooms_at_square(x1, y1, room_shop_base) : "");
    const char *second = within_map_array(x2, y2) ? rooms_at_square(x2, y2, room_shop_base) : "";
    return std::strcmp(first, second) == 0;
}

// The hero walked into a shop without its keeper: the line once, and the
// hero counts as outside any shop, where nothing is billed.
void enter_deserted_shop(int room) {
    // Needs a nonzero room, because strchr would find the terminator for 0; greet_shop_entry sees
    // to that. The second test keeps the line from coming up on a step between squares of the same
    // shop.
    if (!std::strchr(deserted_shops, room) && !same_shop_sets(hero.x, hero.y, hero.prev_x, hero.prev_y))
        show_message("This shop appears to be deserted.");
    // Has to run before the next line empties hero.shops_here, or there would be nothing to
    // remember.
    std::snprintf(deserted_shops, sizeof deserted_shops, "%s", hero.shops_here);
    hero.shops_here[0] = 0;
}

// Counts entries in the hero's own list, without looking inside containers or at an entry's
// quantity.
int count_carried(int kind) {
    int n = 0;
    for (const object *o = invent; o; o = o->next)
        if (o->kind == kind) ++n;
    return n;
}

// In the doorway the keeper asks for the digging tools and the steed to stay
// outside; true when it then takes an extra turn to bar the way.
bool keeper_bars_doorway(monster *keeper) {
    // Both counts are needed to choose the wording: one of each gives "digging tools", two
    // pick-axes give "pick-axes", a single mattock gives "mattock".
    int picks = count_carried(kind_pick_axe), mattocks = count_carried(kind_dwarvish_mattock);
    if (picks || mattocks) {
        char tool[64];
        std::snprintf(tool, sizeof tool, "%s%s", picks && mattocks ? "digging tool" : picks ? "pick-axe" : "mattock",
                      picks + mattocks > 1 ? "s" : "");
        if (keeper->peaceful) msg_quoted_speech("Will you please leave your %s outside?", tool);
        else msg_quoted_speech("Leave the %s outside.", tool);
        if (mattocks && !hero_blind()) record_discovery(kind_dwarvish_mattock, true, true);
        return true;
    }
    if (hero.steed) {
        char steed[message_line_size];
        std::snprintf(steed, sizeof steed, "%s", monster_your_name(hero.steed));
        if (keeper->peaceful) msg_quoted_speech("Will you please leave %s outside?", steed);
        else msg_quoted_speech("Leave %s outside.", steed);
        return true;
    }
    // Nothing is said here. A fast hero standing on a digging tool in the doorway could pick it up
    // and still get past, so the keeper takes its extra turn anyway.
    return has_property(prop_fast) && (object_of_kind_at(kind_pick_axe, hero.x, hero.y) ||
                                       object_of_kind_at(kind_dwarvish_mattock, hero.x, hero.y));
}

}  // namespace

// Handles the first room in the list only. The record of who the customer is gets settled before
// any of the silent returns, so a sleeping or pursuing keeper still knows whom it is dealing with.
void greet_shop_entry(const char *entered) {
    // The cast keeps a room number above 127 from turning negative where char is signed.
    int room = static_cast<unsigned char>(entered[0]);
    if (!room) return;
    monster *keeper = shopkeeper_of_room(room);
    if (!keeper) {
        enter_deserted_shop(room);
        return;
    }
    shopkeeper_ext *e = keeper_ext(keeper);
    if (!in_own_shop(keeper)) {
        // This mark is what restore_active_bill looks for once the keeper is back in its shop.
        e->active_bill = keeper_away;
        enter_deserted_shop(room);
        return;
    }
    e->active_bill = 0;
    // A keeper with no visits yet, or with another customer's name on record, starts afresh with
    // this hero. Visits counted under an empty name are kept.
    if ((!e->visits || e->customer_name[0]) && !is_current_customer(e)) {
        e->visits = 0;
        e->pursuing = 0;
        std::snprintf(e->customer_name, sizeof e->customer_name, "%s", player_name);
        remove_surcharge(keeper);
    }
    if (keeper->asleep || !keeper->can_move || e->pursuing) return;
    const char *name = shopkeeper_name(keeper);
    if (hero_is_invisible()) {
        show_message("%s senses your presence.", name);
        msg_quoted_speech("Invisible customers are not welcome!");
        return;
    }
    char owner[possessive_size];
    std::snprintf(owner, sizeof owner, "%s", make_possessive(name));
    if (!keeper->peaceful) {
        msg_quoted_speech("So, %s, you dare return to %s %s?!", player_name, owner, shop_type_name(e));
    } else if (e->stolen_goods_value) {
        show_message("%s mutters imprecations against shoplifters.", name);
    } else {
        msg_quoted_speech("%s, %s!  Welcome%s to %s %s!", role_greeting(keeper), player_name,
                          e->visits ? " again" : "", owner, shop_type_name(e));
        // Counted after the greeting, so the first welcome has no "again" and the second has.
        // Hostile or robbed keepers do not count the visit.
        ++e->visits;
    }
    // Past this point the hero stands in the doorway, not yet inside, where the keeper can still
    // bar the way.
    if (shop_room_at(hero.x, hero.y)) return;
    if (keeper_bars_doorway(keeper)) monster_turn(keeper);
}

// Settles the account of a hero who is gone and tells the caller whether a robbery took place.
// With a total of 100 and credit of 30 the loss is 70 and the result true; with credit of 100 or
// more the result is false and no alarm follows.
bool left_without_paying(monster *keeper) {
    shopkeeper_ext *e = keeper_ext(keeper);
    wake_shopkeeper(keeper, true);
    // The sums are taken before clear_all_unpaid runs, since the loss depends on the bill as it
    // stood.
    long total = bill_total(keeper) + e->debt, loss = 0;
    if (e->credit < total) {
        msg_you("escaped the shop without paying!");
        loss = total - e->credit;
    } else {
        msg_your("credit of %ld %s is used to cover your shopping bill.", static_cast<long>(e->credit),
                 currency_word(e->credit));
    }
    clear_all_unpaid(keeper);
    if (!loss) return false;
    e->stolen_goods_value = static_cast<int32_t>(e->stolen_goods_value + loss);
    msg_you("stole %ld %s worth of merchandise.", loss, currency_word(loss));
    if (!hero_role_is(role_rogue)) change_alignment_record(-sign_of(hero.alignment_type));
    shopkeeper_pursues(keeper);
    return true;
}

// An empty list means that the hero has not left yet and can only be warned; otherwise the hero is
// out and the robbery is settled.
void warn_unpaid_leaving(const char *left, bool noisy) {
    bool stepped_on_edge = !left[0];
    // Warns on the step from the inside onto the edge, not on each step along it.
    if (stepped_on_edge && !(is_shop_edge(hero.x, hero.y) && !is_shop_edge(hero.prev_x, hero.prev_y))) return;
    monster *keeper = shopkeeper_of_room(static_cast<unsigned char>(hero.shops_before[0]));
    if (!keeper || !in_own_shop(keeper)) return;
    shopkeeper_ext *e = keeper_ext(keeper);
    if (!e->bill_count && !e->debt) return;
    if (stepped_on_edge) {
        if (keeper->can_move && !keeper->asleep) {
            if (keeper->peaceful) msg_quoted_speech("%s!  Please pay before leaving.", player_name);
            else msg_quoted_speech("%s!  Don't you leave without paying!", player_name);
        }
        return;
    }
    // The second argument is true only for a quiet exit from an edge square; leaving from deeper
    // inside, or noisily, passes false.
    if (left_without_paying(keeper)) raise_alarm(keeper, !noisy && is_shop_edge(hero.prev_x, hero.prev_y));
}

// The square picks out the shop, not the hero, whose own position is not looked at. The same tests
// as for walking out apply: keeper at home and something owed.
void check_remote_robbery(int x, int y) {
    monster *keeper = shopkeeper_at(x, y);
    if (!keeper || !in_own_shop(keeper)) return;
    const shopkeeper_ext *e = keeper_ext(keeper);
    if (!e->bill_count && !e->debt) return;
    if (left_without_paying(keeper)) raise_alarm(keeper, false);
}

// The extension's length is checked before keeper_ext is used, and a keeper whose shop is on
// another level changes nothing here.
void shopkeeper_removed(monster *keeper) {
    if (!keeper->shopkeeper || keeper->extension_length < shopkeeper_extension_size) return;
    shopkeeper_ext *e = keeper_ext(keeper);
    if (!same_level(level_id{e->shop_dungeon, e->shop_level_number}, hero.level)) return;
    int room = e->shop_room, index = room - room_number_offset;
    if (index < 0 || index >= room_table_size) return;
    // Repairs come first, while the keeper is still the room's resident.
    repair_shop_damage(keeper, true);
    if (room_table[index].resident == keeper) room_table[index].resident = nullptr;
    bool shop_left = false;
    for (int i = 0; i < room_table_size && room_table[i].hx >= 0; ++i)
        if (room_table[i].kind >= room_shop_base) shop_left = true;
    if (!shop_left) current_level.level_flags.special_rooms &= static_cast<uint8_t>(~level_has_shop);
    // With no keeper left, the "no charge" marks in this room mean nothing and are cleared.
    for (object *o = fobj; o; o = o->next)
        if (within_map_array(o->x, o->y) && std::strchr(rooms_at_square(o->x, o->y, 0), room)) o->no_charge = false;
    if (char *here = std::strchr(hero.shops_here, room)) {
        clear_all_unpaid(nullptr);
        // Closes the gap left by one room and moves the terminator along: "AB" without A becomes
        // "B".
        std::memmove(here, here + 1, std::strlen(here + 1) + 1);
    }
}

// Called after each step the keeper takes in its turn. It acts once per absence, because the mark
// is cleared before the entry messages run.
void restore_active_bill(monster *keeper) {
    shopkeeper_ext *e = keeper_ext(keeper);
    if (e->active_bill != keeper_away || !in_own_shop(keeper)) return;
    e->active_bill = 0;
    if (std::strchr(rooms_at_square(hero.x, hero.y, room_shop_base), e->shop_room)) enter_room_messages(0);
}

// The length test must stay ahead of keeper_ext, so that a shopkeeper without its extension is
// simply not following.
bool is_following_shopkeeper(const monster *m) {
    return m->shopkeeper && m->extension_length >= shopkeeper_extension_size && keeper_ext(m)->pursuing;
}

void fix_restored_shopkeeper(monster *keeper, bool from_bones) {
    if (!keeper->shopkeeper || keeper->extension_length < shopkeeper_extension_size) return;
    // Comes before any field of the extension is read.
    rebuild_keeper_ext(keeper);
    shopkeeper_ext *e = keeper_ext(keeper);
    if (from_bones) {
        // The shop now belongs to the level the hero is on, so the stored numbers are replaced.
        // Without this, shopkeeper_removed would take the shop to be elsewhere.
        e->shop_dungeon = hero.level.dungeon;
        e->shop_level_number = hero.level.level;
        if (!keeper->peaceful && !is_current_customer(e)) remove_surcharge(keeper);
    }
    set_shop_resident(keeper, false);
}
