// Shopkeepers and their bills: the keeper's extension and its stored form,
// finding keepers, peace and anger with the price surcharge, credit and
// debt, the bill entries and the used-up goods kept for them, and the
// listings of the inventory and count-gold commands.

#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/bones_load.h"
#include "core/bytes.h"
#include "core/record_codec.h"
#include "core/flags.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/status.h"
#include "core/timers.h"
#include "core/window_port.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/tools.h"
#include "storage/game_end.h"

// The extension is the stored bytes themselves: its layout must be the file's.
static_assert(std::endian::native == std::endian::little, "the keeper's extension is stored little-endian");
static_assert(sizeof(bill_entry) == 16);
// check_stored_keeper_ext finds the fields of an entry in raw bytes by these offsets.
static_assert(offsetof(bill_entry, used_up) == 4 && offsetof(bill_entry, price) == 8 &&
              offsetof(bill_entry, quantity) == 12);
// A length of at least shopkeeper_extension_size therefore means that the whole structure is
// there, which has_keeper_ext relies on.
static_assert(sizeof(shopkeeper_ext) == shopkeeper_extension_size);
// The entries run from 36 to 3236, which is 3200 bytes or 200 entries of 16.
static_assert(offsetof(shopkeeper_ext, credit) == 4 && offsetof(shopkeeper_ext, debt) == 8 &&
              offsetof(shopkeeper_ext, gold_debt) == 12 && offsetof(shopkeeper_ext, shop_kind) == 16 &&
              offsetof(shopkeeper_ext, shop_room) == 20 && offsetof(shopkeeper_ext, pursuing) == 22 &&
              offsetof(shopkeeper_ext, surcharged) == 23 && offsetof(shopkeeper_ext, post_x) == 24 &&
              offsetof(shopkeeper_ext, door_x) == 26 && offsetof(shopkeeper_ext, shop_dungeon) == 28 &&
              offsetof(shopkeeper_ext, bill_count) == 32 && offsetof(shopkeeper_ext, entries) == 36 &&
              offsetof(shopkeeper_ext, active_bill) == 3236 && offsetof(shopkeeper_ext, visits) == 3240 &&
              offsetof(shopkeeper_ext, customer_name) == 3244 && offsetof(shopkeeper_ext, keeper_name) == 3276);

// Only a cast: the result points into the monster's own extension, so writes change what is
// stored. Callers must already know that the monster has a full keeper's extension, as
// has_keeper_ext tells.
shopkeeper_ext *keeper_ext(monster *keeper) { return reinterpret_cast<shopkeeper_ext *>(monster_extension(keeper)); }
const shopkeeper_ext *keeper_ext(const monster *keeper) {
    return reinterpret_cast<const shopkeeper_ext *>(monster_extension(keeper));
}

// Returns null when the bytes are acceptable, otherwise a phrase naming the first problem. The
// length comes first because each later read depends on it.
const char *check_stored_keeper_ext(const uint8_t *ext, int length) {
    if (length < shopkeeper_extension_size) return "its shopkeeper extension is cut short";
    // The stored bytes may lie anywhere in a file's buffer: read them field by field.
    auto i32_at = [ext](size_t offset) {
        int32_t v;
        std::memcpy(&v, ext + offset, sizeof v);
        return v;
    };
    int32_t count = i32_at(offsetof(shopkeeper_ext, bill_count));
    // Must come before the loop, which uses the count as its bound and would otherwise read beyond
    // the entries.
    if (count < 0 || count > bill_size) return "its shopkeeper's bill count is out of range";
    for (int32_t i = 0; i < count; ++i) {
        // Entry 2, for example, starts at 36 + 2 * 16 = 68.
        size_t entry = offsetof(shopkeeper_ext, entries) + static_cast<size_t>(i) * sizeof(bill_entry);
        if (ext[entry + offsetof(bill_entry, used_up)] > 1) return "a bill entry's used-up mark is neither 0 nor 1";
        if (i32_at(entry + offsetof(bill_entry, quantity)) < 1) return "a bill entry's quantity is below 1";
    }
    return nullptr;
}

// Makes freshly loaded bytes usable. Of active_bill only the keeper_away mark means something
// after a load, so any other value becomes 0, and both names get a terminator because they are
// later printed as strings.
void rebuild_keeper_ext(monster *keeper) {
    shopkeeper_ext *e = keeper_ext(keeper);
    e->active_bill = e->active_bill == keeper_away ? keeper_away : 0;
    e->customer_name[sizeof e->customer_name - 1] = '\0';
    e->keeper_name[sizeof e->keeper_name - 1] = '\0';
}

// A monster without a full keeper's extension gives a static string instead of null, so the result
// can go straight into a message.
const char *shopkeeper_name(const monster *shopkeeper) {
    static char none[1] = "";
    if (!shopkeeper->shopkeeper || shopkeeper->extension_length < shopkeeper_extension_size) return none;
    return keeper_ext(shopkeeper)->keeper_name;
}

namespace {

// The flag alone is not enough: a short extension would make keeper_ext's fields run beyond its
// bytes.
bool has_keeper_ext(const monster *m) { return m->shopkeeper && m->extension_length >= shopkeeper_extension_size; }

// The surcharge follows the peaceful bit when other code changed the bit alone.
void sync_surcharge(monster *keeper) {
    shopkeeper_ext *e = keeper_ext(keeper);
    // The mark says whether the prices are raised now, so comparing it with the peaceful bit
    // adjusts them once and does nothing on later calls.
    if (keeper->peaceful && e->surcharged) remove_surcharge(keeper);
    else if (!keeper->peaceful && !e->surcharged) add_surcharge(keeper);
}

}  // namespace

// A kind outside the table is called a general store.
const char *shop_type_name(const shopkeeper_ext *e) {
    int type = e->shop_kind - room_shop_base;
    return type >= 0 && type < shop_type_count ? shop_types[type].name : shop_types[general_store].name;
}

namespace {

// The last entry fills the gap: removing entry 1 of 4 moves entry 3 into its place and leaves 3.
// The order changes, and a pointer held to the last entry no longer points at a live one.
void remove_entry(shopkeeper_ext *e, bill_entry *b) {
    *b = e->entries[--e->bill_count];
    e->entries[e->bill_count] = bill_entry{};
}

// Calls f on each object before its contents, at any depth. The next link is read after f returns,
// so f must not unlink or free the object.
template <class F>
void for_each_tree(object *head, F &&f) {
    for (object *o = head; o; o = o->next) {
        f(o);
        if (o->contents) for_each_tree(o->contents, f);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Keepers

monster *next_shopkeeper(monster *m, bool with_bill) {
    // The search starts with m itself, so a caller going through the list passes m->next to move
    // on. Each living keeper passed has its surcharge brought into line first, so its prices match
    // its mood.
    for (; m; m = m->next) {
        if (m->hit_points <= 0 || !has_keeper_ext(m)) continue;
        sync_surcharge(m);
        if (!with_bill || keeper_ext(m)->bill_count) return m;
    }
    return nullptr;
}

monster *shopkeeper_of_room(int room) {
    // Room numbers carry an offset; index 0 of the table is the room numbered room_number_offset.
    int index = room - room_number_offset;
    if (index < 0 || index >= room_table_size) return nullptr;
    monster *m = room_table[index].resident;
    if (!m || m->hit_points <= 0 || !has_keeper_ext(m)) return nullptr;
    sync_surcharge(m);
    return m;
}

bool in_own_shop(const monster *keeper) {
    if (!has_keeper_ext(keeper)) return false;
    const shopkeeper_ext *e = keeper_ext(keeper);
    // Room numbers mean something only on their own level, so the level is compared before the
    // square. A shop_room of 0 must be refused here, because strchr would find it in the string's
    // terminator.
    if (!e->shop_room || !same_level(level_id{e->shop_dungeon, e->shop_level_number}, hero.level)) return false;
    if (!within_map_array(keeper->x, keeper->y)) return false;
    return std::strchr(rooms_at_square(keeper->x, keeper->y, 0), e->shop_room) != nullptr;
}

bool room_keeper_in_shop(const room_info *room) { return room->resident && in_own_shop(room->resident); }

int shop_room_at(int x, int y) {
    if (!within_map_array(x, y)) return 0;
    uint8_t cell = level_cell(x, y).room;
    // Edge squares belong to no shop here, even where the room bits name one.
    if (cell & room_edge) return 0;
    int room = cell & room_number_mask;
    int index = room - room_number_offset;
    if (index < 0 || index >= room_table_size) return 0;
    // The number returned still has its offset, as shopkeeper_of_room expects.
    return room_table[index].kind >= room_shop_base ? room : 0;
}

monster *hero_shopkeeper() {
    if (!hero.shops_here[0]) return nullptr;
    // Only the first of the hero's shops counts. The cast keeps a room number above 127 from
    // turning negative where char is signed.
    monster *keeper = shopkeeper_of_room(static_cast<unsigned char>(hero.shops_here[0]));
    return keeper && in_own_shop(keeper) ? keeper : nullptr;
}

// Unlike hero_shopkeeper this does not ask that the keeper be at home, and it looks only at the
// first shop of the square.
monster *shopkeeper_at(int x, int y) {
    const char *rooms = rooms_at_square(x, y, room_shop_base);
    return rooms[0] ? shopkeeper_of_room(static_cast<unsigned char>(rooms[0])) : nullptr;
}

bool hero_in_shop_of(int x, int y) {
    // A square may belong to several shops; one shared with the hero is enough.
    for (const char *p = rooms_at_square(x, y, room_shop_base); *p; ++p)
        if (std::strchr(hero.shops_here, *p)) return true;
    return false;
}

bool shopkeeper_inside_shop(int x, int y) {
    monster *keeper = shopkeeper_at(x, y);
    return keeper && in_own_shop(keeper);
}

bool shopkeeper_in_own_shop(const monster *m) { return in_own_shop(m); }

// Goods are for sale only inside a shop whose living keeper is at home, and not on the keeper's
// own post. The level flag spares the room lookups on levels without a shop.
bool on_shop_floor_for_sale(int x, int y) {
    if (!(current_level.level_flags.special_rooms & level_has_shop)) return false;
    int room = shop_room_at(x, y);
    if (!room) return false;
    monster *keeper = shopkeeper_of_room(room);
    if (!keeper || !in_own_shop(keeper)) return false;
    const shopkeeper_ext *e = keeper_ext(keeper);
    return !(x == e->post_x && y == e->post_y);
}

// Prices are per piece, so each is multiplied by the quantity; the debt is left out, unlike in
// owed_total.
long bill_total(const monster *keeper) {
    const shopkeeper_ext *e = keeper_ext(keeper);
    long total = 0;
    for (int i = 0; i < e->bill_count; ++i) total += static_cast<long>(e->entries[i].price) * e->entries[i].quantity;
    return total;
}

// Bill and debt together: 3 pieces at 10 and a debt of 5 make 35. Credit is not subtracted.
long owed_total(const shopkeeper_ext *e) {
    long total = e->debt;
    for (int i = 0; i < e->bill_count; ++i) total += static_cast<long>(e->entries[i].price) * e->entries[i].quantity;
    return total;
}

void set_shop_resident(monster *keeper, bool clear) {
    if (!has_keeper_ext(keeper)) return;
    const shopkeeper_ext *e = keeper_ext(keeper);
    // room_table describes the level in play, so a keeper whose shop is elsewhere must not be
    // written into it.
    if (!same_level(level_id{e->shop_dungeon, e->shop_level_number}, hero.level)) return;
    int index = e->shop_room - room_number_offset;
    if (index < 0 || index >= room_table_size) return;
    room_table[index].resident = clear ? nullptr : keeper;
}

// old is only compared, never followed, so its memory need not be valid any more.
void relink_shopkeeper(monster *old, monster *replacement) {
    for (int i = 0; i < room_table_size; ++i)
        if (room_table[i].resident == old) room_table[i].resident = replacement;
}

// ---------------------------------------------------------------------------
// Surcharge, peace and anger

void add_surcharge(monster *keeper) {
    keeper->peaceful = false;
    shopkeeper_ext *e = keeper_ext(keeper);
    // The mark keeps a second call from raising the prices again.
    if (e->surcharged) return;
    e->surcharged = 1;
    // Adds a third, rounded up: 100 becomes 134 and 10 becomes 14.
    for (int i = 0; i < e->bill_count; ++i) e->entries[i].price += (e->entries[i].price + 2) / 3;
}

void remove_surcharge(monster *keeper) {
    keeper->peaceful = true;
    shopkeeper_ext *e = keeper_ext(keeper);
    if (!e->surcharged) return;
    e->surcharged = 0;
    // Undoes the raise exactly: a quarter of the raised price, rounded up, is the third that was
    // added. 134 loses 34 and is 100 again; 14 loses 4 and is 10.
    for (int i = 0; i < e->bill_count; ++i) e->entries[i].price -= (e->entries[i].price + 3) / 4;
}

void wake_shopkeeper(monster *keeper, bool tell) {
    if (keeper->can_move && !keeper->asleep) return;
    // The message comes before the flags change, since its wording depends on whether the keeper
    // was asleep.
    if (tell && hero_perceives_monster(keeper))
        show_message("%s %s.", monster_the_name_cap(keeper), keeper->asleep ? "wakes up" : "can move again");
    keeper->asleep = false;
    keeper->can_move = true;
    keeper->paralysis_timer = 0;
}

void shopkeeper_pursues(monster *keeper) {
    if (!has_keeper_ext(keeper)) return;
    add_surcharge(keeper);
    shopkeeper_ext *e = keeper_ext(keeper);
    // The name of the customer is kept with the keeper, cut to fit its field.
    std::snprintf(e->customer_name, sizeof e->customer_name, "%s", player_name);
    e->pursuing = 1;
}

void anger_shopkeeper(monster *keeper, int x, int y) {
    shopkeeper_ext *e = keeper_ext(keeper);
    if (e->bill_count || e->debt || e->gold_debt || e->credit) {
        // Summed before clear_all_unpaid wipes the bill, debt and credit. A bill of 120, a debt of
        // 30 and a credit of 50 add 100; a credit larger than all the rest gives 0. The bill
        // counts at its prices before this anger raises them.
        long stolen = e->stolen_goods_value + bill_total(keeper) + e->debt - e->credit;
        e->stolen_goods_value = static_cast<int32_t>(stolen < 0 ? 0 : stolen);
        clear_all_unpaid(keeper);
    }
    // The keeper is named as if it stood where the trouble is when only that square is seen.
    bool seen_elsewhere = within_map_array(x, y) && is_in_sight(x, y) && !is_in_sight(keeper->x, keeper->y);
    show_message("%s %s!", seen_elsewhere ? monster_the_name_sure_cap(keeper) : monster_the_name_cap(keeper),
                 keeper->peaceful ? "gets angry" : "is furious");
    // Comes after the message, which needs the old peaceful bit to choose its words.
    shopkeeper_pursues(keeper);
}

void send_shopkeeper_home(monster *keeper, bool quiet_kops) {
    const shopkeeper_ext *e = keeper_ext(keeper);
    int x = e->post_x, y = e->post_y;
    if (within_map_array(x, y)) {
        monster *there = unburied_monster_at(x, y);
        // Another monster on the post is moved away first, so the keeper can take the square.
        if (there && there != keeper) rloc(there, false);
        // The grid is cleared only where it really holds this keeper; a keeper not placed on the
        // map, or a square held by another, is left alone.
        if (keeper->x && within_map_array(keeper->x, keeper->y) && monster_grid[keeper->x][keeper->y] == keeper)
            remove_monster_at(keeper->x, keeper->y);
        put_monster_at(keeper, x, y);
    }
    // on_shop_floor_for_sale gives up at once without this flag, so it is set again when the
    // keeper returns.
    current_level.level_flags.special_rooms |= level_has_shop;
    if (quiet_kops) {
        kops_vanish(true);
        pacify_town_watch();
    }
    restore_active_bill(keeper);
}

bool any_angry_shopkeeper() {
    for (monster *m = next_shopkeeper(fmon, false); m; m = next_shopkeeper(m->next, false))
        if (!m->peaceful) return true;
    return false;
}

void pacify_shopkeeper(monster *keeper, bool quiet_kops) {
    // Read first, because remove_surcharge sets the peaceful bit.
    bool was_hostile = !keeper->peaceful;
    remove_surcharge(keeper);
    shopkeeper_ext *e = keeper_ext(keeper);
    e->pursuing = 0;
    e->stolen_goods_value = 0;
    // The argument is the sign of the hero's alignment type: 1, -1 or 0.
    if (!hero_role_is(role_rogue)) change_alignment_record(hero.alignment_type > 0 ? 1 : hero.alignment_type < 0 ? -1 : 0);
    if (in_own_shop(keeper)) {
        if (was_hostile) show_message("%s calms down.", monster_the_name_cap(keeper));
    } else {
        char name[monster_phrase_size];
        // Copied now, while the keeper is still where the hero may perceive it; the message that
        // uses it comes after the move.
        std::snprintf(name, sizeof name, "%s", monster_the_name(keeper));
        bool vanished = false;
        if (same_level(level_id{e->shop_dungeon, e->shop_level_number}, hero.level)) {
            bool seen_before = hero_sees_monster(keeper);
            send_shopkeeper_home(keeper, false);
            // On the same level the keeper vanishes from view only if it was seen before the move
            // and is not seen after it.
            vanished = seen_before && !hero_sees_monster(keeper);
        } else {
            vanished = hero_perceives_monster(keeper);
            drop_special_objects(keeper);
            // The shop's door is the place near which the keeper arrives on its own level.
            map_pos door{e->door_x, e->door_y};
            send_monster_to_level(keeper, ledger_number(level_id{e->shop_dungeon, e->shop_level_number}),
                                  monster_arrives_near, &door);
        }
        if (vanished) show_message("Satisfied, %s suddenly disappears!", name);
    }
    // Other keepers may still be angry, and then the Kops and the watch stay as they are.
    if (!any_angry_shopkeeper()) {
        kops_vanish(quiet_kops);
        pacify_town_watch();
    }
}

// ---------------------------------------------------------------------------
// Credit and gold

long apply_credit(long amount, monster *keeper) {
    shopkeeper_ext *e = keeper_ext(keeper);
    if (e->credit <= 0) return amount;
    // Returns what is left to pay in gold. With a credit of 30, a price of 100 leaves 70 and no
    // credit; a price of 20 leaves nothing to pay and a credit of 10.
    if (e->credit < amount) {
        msg_the("price is partially covered by your credit.");
        long rest = amount - e->credit;
        e->credit = 0;
        return rest;
    }
    msg_the("price is deducted from your credit.");
    e->credit -= static_cast<int32_t>(amount);
    return 0;
}

long pay_shopkeeper(long amount, monster *keeper) {
    shopkeeper_ext *e = keeper_ext(keeper);
    long moved = amount;
    // Credit is used only for payments to the keeper. A negative amount skips it and moves gold
    // the other way: -40 gives the hero 40.
    if (amount > 0) moved = apply_credit(amount, keeper);
    hero.gold -= static_cast<int32_t>(moved);
    keeper->gold += static_cast<int32_t>(moved);
    gflags.status_redraw = true;
    if (e->stolen_goods_value) {
        // Reduced by the full amount and not only by the gold moved, so the part covered by credit
        // counts as well. With 100 stolen, a payment of 60 leaves 40.
        long rest = e->stolen_goods_value - amount;
        e->stolen_goods_value = static_cast<int32_t>(rest < 0 ? 0 : rest);
    }
    return moved;
}

void pick_up_shop_gold(int x, int y, long amount) {
    if (amount <= 0 || !on_shop_floor_for_sale(x, y)) return;
    monster *keeper = shopkeeper_at(x, y);
    if (!keeper) return;
    shopkeeper_ext *e = keeper_ext(keeper);
    // Credit pays for the gold first, and when it is enough no debt arises.
    if (e->credit >= amount) {
        e->credit -= static_cast<int32_t>(amount);
        if (e->credit) msg_your("credit is reduced by %ld %s.", amount, currency_word(amount));
        else msg_your("credit is erased.");
        return;
    }
    if (e->credit) {
        // What credit does not cover becomes debt: taking 100 with a credit of 30 adds 70.
        amount -= e->credit;
        e->credit = 0;
        msg_your("credit is erased.");
    }
    // Read before the debt grows, as it chooses between the two messages.
    bool had_debt = e->debt != 0;
    e->debt += static_cast<int32_t>(amount);
    // The same sum is kept apart as the share of the debt that comes from gold.
    e->gold_debt += static_cast<int32_t>(amount);
    if (had_debt) msg_your("debt increases by %ld %s.", amount, currency_word(amount));
    else msg_you("owe %s %ld %s.", shopkeeper_name(keeper), amount, currency_word(amount));
}

// ---------------------------------------------------------------------------
// The bill

bool bill_takes(object *o, monster *keeper) {
    // An object has at most one entry on a bill, so one already there is not taken again.
    if (onbill(o, keeper, true)) return false;
    if (o->object_class == food_class && o->eaten) return false;
    // The entries have a fixed size; goods beyond it cannot be recorded and cost nothing.
    if (keeper_ext(keeper)->bill_count >= bill_size) {
        msg_you("got that for free!");
        return false;
    }
    return true;
}

long bill_object(object *o, bool used_up) {
    monster *keeper = hero_shopkeeper();
    if (!keeper || !bill_takes(o, keeper)) return 0;
    shopkeeper_ext *e = keeper_ext(keeper);
    // A no-charge object loses its mark and goes unbilled this time.
    if (o->no_charge) {
        o->no_charge = false;
        return 0;
    }
    long price = buying_price(o, keeper);
    // The price recorded is for one piece, and later sums multiply it by the quantity. The slot is
    // cleared first so that no field keeps an old value.
    bill_entry &b = e->entries[e->bill_count++];
    b = bill_entry{};
    b.object_id = o->id;
    b.quantity = o->quantity;
    b.used_up = used_up ? 1 : 0;
    b.price = static_cast<int32_t>(price);
    o->unpaid = true;
    // The list of used-up goods now owns the object, so the caller must not free it. The object
    // must be free of any other list, or add_to_billobjs panics.
    if (used_up) add_to_billobjs(o);
    return price;
}

// Finds the entry by object id; a null keeper finds none. silent holds back only the complaint
// about an unpaid object without an entry. The pointer is good until remove_entry shifts the
// entries.
bill_entry *onbill(const object *o, monster *keeper, bool silent) {
    if (keeper) {
        shopkeeper_ext *e = keeper_ext(keeper);
        for (int i = 0; i < e->bill_count; ++i) {
            if (e->entries[i].object_id != o->id) continue;
            if (!o->unpaid) impossible("onbill: paid obj on bill?");
            return &e->entries[i];
        }
    }
    if (o->unpaid && !silent) impossible("onbill: unpaid obj not on bill?");
    return nullptr;
}

namespace {

// The keeper whose bill holds the object and its entry.
bill_entry *entry_anywhere(const object *o, monster **keeper) {
    // Only living keepers on the level's monster list with something on their bill are searched.
    // keeper is written only on success, so a caller's default survives a failed search.
    for (monster *k = next_shopkeeper(fmon, true); k; k = next_shopkeeper(k->next, true))
        if (bill_entry *b = onbill(o, k, true)) {
            if (keeper) *keeper = k;
            return b;
        }
    return nullptr;
}

}  // namespace

long unpaid_cost(const object *o) {
    // Uses the quantity on the bill, which can be larger than what is left of the object.
    if (bill_entry *b = entry_anywhere(o, nullptr)) return static_cast<long>(b->quantity) * b->price;
    impossible("unpaid_cost: object wasn't on any bill!");
    return 0;
}

bool same_price(const object *a, const object *b) {
    monster *ka = nullptr, *kb = nullptr;
    bill_entry *ea = entry_anywhere(a, &ka), *eb = entry_anywhere(b, &kb);
    if (!ea || !eb) {
        impossible("same_price: object wasn't on any bill!");
        return false;
    }
    // Equal prices with different keepers do not count as the same, since one entry cannot belong
    // to two bills.
    return ka == kb && ea->price == eb->price;
}

void splitbill(object *o, object *split_off) {
    monster *keeper = hero_shopkeeper();
    if (!keeper) {
        impossible("splitbill: no resident shopkeeper??");
        return;
    }
    shopkeeper_ext *e = keeper_ext(keeper);
    bill_entry *b = onbill(o, keeper, false);
    if (!b) {
        impossible("splitbill: not on bill?");
        return;
    }
    if (b->quantity < split_off->quantity) impossible("Negative quantity on bill??");
    if (b->quantity == split_off->quantity) impossible("Zero quantity on bill??");
    // A billed stack of 5 with 2 split off becomes an entry of 3 and a new one of 2 at the same
    // price.
    b->quantity -= split_off->quantity;
    if (e->bill_count >= bill_size) {
        // With no room for another entry the split part leaves the bill, and its mark must go too,
        // or onbill would complain of an unpaid object without an entry.
        split_off->unpaid = false;
        return;
    }
    int32_t price = b->price;
    bill_entry &fresh = e->entries[e->bill_count++];
    fresh = bill_entry{};
    fresh.object_id = split_off->id;
    fresh.quantity = split_off->quantity;
    fresh.price = price;
}

void sub_one_frombill(object *o, monster *keeper) {
    bill_entry *b = keeper ? onbill(o, keeper, true) : nullptr;
    if (!b) {
        if (o->unpaid) {
            impossible("sub_one_frombill: unpaid object not on bill");
            o->unpaid = false;
        }
        return;
    }
    o->unpaid = false;
    // If the whole billed quantity is still there, nothing is owed and the entry goes.
    if (o->quantity >= b->quantity) {
        remove_entry(keeper_ext(keeper), b);
        return;
    }
    // Part of the billed stack was used up: a copy stands for that part.
    object *copy = static_cast<object *>(checked_alloc(static_cast<size_t>(object_block_size(0, 0))));
    std::memset(static_cast<void *>(copy), 0, static_cast<size_t>(object_block_size(0, 0)));
    // Only the fixed part is copied. The links, contents, name, extra data, timers and worn state
    // belong to the original, so they are cleared below; otherwise two objects would claim them.
    std::memcpy(static_cast<void *>(copy), o, sizeof(object));
    copy->next = copy->nexthere = copy->container = copy->contents = nullptr;
    copy->carrier = nullptr;
    copy->location = loc_free;
    // Entries are found by id, so the copy needs one of its own.
    copy->id = take_next_id();
    // With 5 billed and 3 left, the copy stands for the 2 that remain owed.
    copy->quantity = b->quantity - o->quantity;
    copy->weight = 0;
    copy->name_length = 0;
    copy->data_length = 0;
    copy->attached_kind = attached_none;
    copy->timer_count = 0;
    copy->lit = false;
    copy->worn_mask = 0;
    copy->unpaid = true;
    // The old entry is turned over to the copy and keeps its price, so no free slot is needed.
    b->object_id = copy->id;
    b->quantity = copy->quantity;
    b->used_up = 1;
    add_to_billobjs(copy);
}

// Goes through containers at any depth; coins have no entry of their own to remove.
void remove_from_bill_tree(object *o, monster *keeper) {
    sub_one_frombill(o, keeper);
    for (object *inside = o->contents; inside; inside = inside->next)
        if (inside->object_class != coin_class) remove_from_bill_tree(inside, keeper);
}

void remove_from_bill_tree(object *o) {
    monster *keeper = hero_shopkeeper();
    // Another keeper's bill may hold the object; if none does, the hero's keeper stays as the
    // default.
    if (o->unpaid) entry_anywhere(o, &keeper);
    remove_from_bill_tree(o, keeper);
}

void add_to_billobjs(object *o) {
    if (o->location != loc_free) panic("add_to_billobjs: obj not free");
    // Used-up goods must not have timers go off while they wait on the bill.
    if (o->timer_count) drop_object_timers(o);
    o->next = bill_objects;
    bill_objects = o;
    o->location = loc_onbill;
}

void free_container_contents(object *container) {
    // Takes the head each time, since extraction changes the list. Each object goes through
    // obfree, so an unpaid one moves to the used-up goods instead of being released.
    while (object *inside = container->contents) {
        obj_extract_self(inside);
        obfree(inside, nullptr);
    }
}

// Ends an object's life. One still owed for is kept on the used-up goods, or its entry joins that
// of merged_into; others are released. The caller must not use the pointer afterwards.
void obfree(object *o, object *merged_into) {
    if (o->kind == kind_leash && o->corpse_kind) detach_leash(o);
    // Kept on the used-up goods or released, it is eaten or read no more.
    forget_eaten_object(o);
    clear_studied_book_if(o);
    if (o->contents) free_container_contents(o);
    monster *keeper = nullptr;
    bill_entry *b = nullptr;
    if (o->unpaid) b = entry_anywhere(o, &keeper);
    if (!b) {
        // An object without an unpaid mark may still have an entry with the keeper of the hero's
        // shop, so that bill is searched as well.
        keeper = hero.shops_here[0] ? shopkeeper_of_room(static_cast<unsigned char>(hero.shops_here[0])) : nullptr;
        if (keeper) b = onbill(o, keeper, true);
    }
    if (b) {
        if (!merged_into) {
            b->used_up = 1;
            o->unpaid = false;
            add_to_billobjs(o);
            return;
        }
        bill_entry *target = onbill(merged_into, keeper, true);
        if (!target) {
            impossible("obfree: not on bill??");
            return;
        }
        // Entries of 3 and 2 become one of 5. The addition comes before remove_entry, which may
        // move the target into the freed slot.
        target->quantity += b->quantity;
        remove_entry(keeper_ext(keeper), b);
    }
    dealloc_obj(o);
}

// Used-up goods are searched only in their own list, others wherever they lie. Null means that the
// entry's object is gone.
object *bill_entry_object(const bill_entry *entry) {
    if (entry->used_up) {
        for (object *o = bill_objects; o; o = o->next)
            if (o->id == entry->object_id) return o;
        return nullptr;
    }
    return find_object_anywhere(entry->object_id);
}

void clear_all_unpaid(monster *keeper) {
    auto unmark = [](object *o) { o->unpaid = false; };
    // Marks go from the hero's pack, the floor and buried things, with their contents, whichever
    // keeper they belong to.
    for (object *head : {invent, fobj, buried_objects}) for_each_tree(head, unmark);
    for (monster *list : {fmon, migrating_monsters})
        for (monster *m = list; m; m = m->next) for_each_tree(m->minvent, unmark);
    // Handled apart because for_each_tree would also follow the object's own next link.
    if (object_in_flight) {
        object_in_flight->unpaid = false;
        for_each_tree(object_in_flight->contents, unmark);
    }
    while (object *o = bill_objects) {
        obj_extract_self(o);
        free_object_tree(o);
    }
    // keeper may be null: then only the marks and the used-up goods are cleared.
    if (keeper) {
        shopkeeper_ext *e = keeper_ext(keeper);
        e->bill_count = 0;
        e->credit = e->debt = e->gold_debt = 0;
    }
}

// ---------------------------------------------------------------------------
// Listings

int doinvbill(int list) {
    monster *keeper = hero_shopkeeper();
    if (!keeper) {
        if (list) impossible("doinvbill: no shopkeeper?");
        return 0;
    }
    shopkeeper_ext *e = keeper_ext(keeper);
    if (!list) {
        int count = 0;
        for (int i = 0; i < e->bill_count; ++i) {
            const bill_entry &b = e->entries[i];
            object *o = b.used_up ? nullptr : bill_entry_object(&b);
            // An entry not used up still counts when fewer pieces are left than were billed, such
            // as 3 of 5.
            if (b.used_up || (o && o->quantity < b.quantity)) ++count;
        }
        return count + (e->debt ? 1 : 0);
    }
    int window = active_port.open_window(window_type_text);
    active_port.write_text(window, 0, "Unpaid articles already used up:");
    active_port.write_text(window, 0, "");
    long total = 0;
    int listed = 0;
    for (int i = 0; i < e->bill_count; ++i) {
        const bill_entry &b = e->entries[i];
        object *o = bill_entry_object(&b);
        if (!o) {
            impossible("Bad shopkeeper administration.");
            break;
        }
        // For a partly used stack only the missing pieces are listed; the rest is still in hand.
        int32_t used = b.used_up ? b.quantity : b.quantity - o->quantity;
        if (used <= 0) continue;
        int32_t kept_quantity = o->quantity;
        bool kept_unpaid = o->unpaid;
        // The object stands in for the used pieces while its line is written, and both fields are
        // put back right after.
        o->quantity = used;
        o->unpaid = false;  // the price stands in its own column
        long price = static_cast<long>(b.price) * used;
        total += price;
        active_port.write_text(window, 0, inventory_line_text(o, object_full_name(o), 'x', false, price, 0));
        o->quantity = kept_quantity;
        o->unpaid = kept_unpaid;
        ++listed;
    }
    if (e->debt) {
        if (listed) active_port.write_text(window, 0, "");
        char line[128];
        std::snprintf(line, sizeof line, "%c - %-45s %6ld %s", '$', "usage charges and/or other fees",
                      static_cast<long>(e->debt), currency_word(e->debt));
        active_port.write_text(window, 0, line);
        total += e->debt;
    }
    active_port.write_text(window, 0, "");
    char line[128];
    std::snprintf(line, sizeof line, "%c - %-45s %6ld %s", '*', "Total:", total, currency_word(total));
    active_port.write_text(window, 0, line);
    active_port.show_window(window, true);
    active_port.close_window(window);
    // The debt line is not counted, though its sum is part of the total.
    return listed;
}

void report_shop_credit() {
    monster *resident = hero_shopkeeper();
    // Only the keeper of the hero's shop also reports that there is no credit or no debt; others
    // speak of what exists.
    auto report = [](monster *keeper, bool current) {
        const shopkeeper_ext *e = keeper_ext(keeper);
        long owed = owed_total(e);
        if (e->credit)
            msg_you("have %ld %s credit at %s %s.", static_cast<long>(e->credit), currency_word(e->credit),
                    make_possessive(shopkeeper_name(keeper)), shop_type_name(e));
        else if (current) msg_you("have no credit in here.");
        if (owed) msg_you("owe %s %ld %s.", shopkeeper_name(keeper), owed, currency_word(owed));
        else if (current) msg_you("don't owe any money here.");
    };
    if (resident) {
        const shopkeeper_ext *e = keeper_ext(resident);
        if (!e->credit && !owed_total(e)) {
            msg_you("have no credit or debt in here.");
            resident = nullptr;  // treated like the other keepers from here on
        } else {
            report(resident, true);
        }
    }
    for (monster *k = next_shopkeeper(fmon, false); k; k = next_shopkeeper(k->next, false)) {
        // The resident was reported above and must not appear twice.
        if (k == resident) continue;
        const shopkeeper_ext *e = keeper_ext(k);
        if (e->credit || owed_total(e)) report(k, false);
    }
}

bool shopkeeper_follows_hero(const monster *m) { return has_keeper_ext(m) && keeper_ext(m)->pursuing; }

// ---------------------------------------------------------------------------
// Owner words

namespace {

// The possessive of the keeper whose goods the object is, or none.
const char *shop_owner_possessive(const object *o) {
    int x, y;
    if (!object_map_position(o, &x, &y, 0)) return nullptr;
    // An unpaid object is the shop's wherever it is found on the map; any other must be chargeable
    // and lie on a floor for sale.
    if (!o->unpaid && (o->no_charge || !on_shop_floor_for_sale(x, y))) return nullptr;
    monster *keeper = shopkeeper_at(x, y);
    // Without a keeper at the square there is no name to use, so the plain article serves.
    return keeper ? make_possessive(shopkeeper_name(keeper)) : "the";
}

const char *carrier_possessive(const object *o) {
    if (o->location != loc_minvent || !o->carrier) return nullptr;
    return make_possessive(monster_the_name(o->carrier));
}

}  // namespace

const char *object_owner_word(const object *o) {
    // The shop comes first, so unpaid goods in the hero's pack are called the keeper's and not the
    // hero's.
    if (const char *word = shop_owner_possessive(o)) return word;
    if (const char *word = carrier_possessive(o)) return word;
    return o->location == loc_invent ? "your" : "the";
}

const char *object_owner_word_cap(const object *o) {
    // One buffer serves all calls, so a result must be used or copied before the next one.
    static char word[possessive_size + 1];
    std::snprintf(word, sizeof word, "%s", object_owner_word(o));
    if (word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// ---------------------------------------------------------------------------
// The shop-damage list in level files

namespace {

// The stored record: a link (only a mark), the turn, the cost, the square,
// the terrain before and a reserved byte.
template <class IO, class R>
constexpr void walk_shop_damage_fields(IO &io, R &r, uint32_t &link) {
    // One walk serves writing, reading and measuring, which keeps the order of fields the same in
    // all three. The bytes are 4 + 4 + 4 + 1 + 1 + 1 + 1 = 16.
    io.u32(link);
    io.i32(r.turn);
    io.i32(r.cost);
    io.i8(r.x);
    io.i8(r.y);
    io.u8(r.terrain);
    io.pad(1);
}
// A change to the walk that alters the record's size stops the build.
static_assert(walked_size<shop_damage>([](auto &io, auto &r) {
                  uint32_t link = 0;
                  walk_shop_damage_fields(io, r, link);
              }) == shop_damage_image_size);

}  // namespace

void save_shop_damage(byte_writer &out) {
    // The list keeps no length, so a first pass counts it for the number that goes ahead of the
    // records.
    int32_t count = 0;
    for (const shop_damage *d = current_level.damage; d; d = d->next) ++count;
    out.put_i32(count);
    field_writer io{out};
    for (const shop_damage *d = current_level.damage; d; d = d->next) {
        uint32_t link = d->next ? 1 : 0;
        walk_shop_damage_fields(io, *d, link);
    }
}

namespace {

// Whether a keeper at home in one of the shops holding the damaged square
// has repaired it in the time the level was left (a catch-up repair, with
// no display work).
bool repaired_while_away(shop_damage *d) {
    char rooms[room_table_size + 1];
    // Copied because in_own_shop calls rooms_at_square again inside the loop.
    std::snprintf(rooms, sizeof rooms, "%s", rooms_at_square(d->x, d->y, room_shop_base));
    for (const char *room = rooms; *room; ++room) {
        monster *keeper = shopkeeper_of_room(static_cast<unsigned char>(*room));
        if (keeper && in_own_shop(keeper) && repair_one_square(keeper, d, true)) return true;
    }
    return false;
}

}  // namespace

// Read back, each record goes in front of the list (so the list comes back
// reversed), a bones level's records shifted by the time since it was saved.
// With a game in play, a keeper at home in its shop repairs what it would
// have repaired while the hero was away, and that record is dropped.
bool restore_shop_damage(byte_reader &in, std::string *error) {
    // The old list goes first, so a failed read leaves the level with none.
    free_shop_damage();
    field_reader io{in};
    int32_t count = 0;
    io.i32(count);
    if (!io.ok) return set_codec_error(error, "cut short");
    if (count < 0 || static_cast<size_t>(count) > io.r.remaining() / shop_damage_image_size)
        return set_codec_error(error, "%ld records do not fit the bytes left", static_cast<long>(count));
    // Records are gathered here first; in moves on and the level's list grows only when all have
    // passed the checks.
    std::vector<shop_damage> read;
    for (int32_t i = 0; i < count; ++i) {
        shop_damage d{};
        uint32_t link = 0;
        walk_shop_damage_fields(io, d, link);
        if (!io.ok) return set_codec_error(error, "cut short");
        if (!on_playable_map(d.x, d.y)) return set_codec_error(error, "a square off the map");
        read.push_back(d);
    }
    in = io.r;
    // Level number 0 means that no hero is placed yet, and then no keeper is asked to repair.
    const bool game_in_play = hero.level.level != 0;
    for (shop_damage &d : read) {
        d.turn = static_cast<int32_t>(d.turn + bones_time_shift());
        if (game_in_play && repaired_while_away(&d)) continue;
        auto *record = static_cast<shop_damage *>(checked_alloc(sizeof(shop_damage)));
        *record = d;
        // Set after the copy, which would overwrite the link.
        record->next = current_level.damage;
        current_level.damage = record;
    }
    return true;
}

void free_shop_damage() {
    while (shop_damage *d = current_level.damage) {
        // The head moves on before the record is freed, as its link cannot be read afterwards.
        current_level.damage = d->next;
        std::free(d);
    }
}
