// Prices: the list price of an object, what a keeper asks and offers, the
// value of a container's contents and of goods taken or destroyed, and the
// fee for using unpaid goods. Whole zorkmids: every division drops its
// fraction.

#include "core/attributes.h"
#include "core/hero.h"
#include "core/roles.h"
#include "core/random.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/artifacts.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

// The two gems each colour of worthless glass is priced as while the hero
// does not know it for glass.
// glass                       first gem          second gem
struct glass_gems {
    int glass, first, second;
};
// buying_price indexes this table by kind number minus kind_white_glass, so the rows must keep the
// order of the glass kinds; the assertion below checks just their number.
constexpr glass_gems glass_table[] = {
    {kind_white_glass,           kind_opal,         kind_diamond},
    {kind_blue_glass,            kind_aquamarine,   kind_sapphire},
    {kind_red_glass,             kind_jasper,       kind_ruby},
    {kind_yellowish_brown_glass, kind_topaz,        kind_amber},
    {kind_orange_glass,          kind_agate,        kind_jacinth},
    {kind_yellow_glass,          kind_chrysoberyl,  kind_citrine},
    {kind_black_glass,           kind_jet,          kind_black_opal},
    {kind_green_glass,           kind_jade,         kind_emerald},
    {kind_violet_glass,          kind_fluorite,     kind_amethyst},
};
static_assert(sizeof glass_table / sizeof glass_table[0] == kind_violet_glass - kind_white_glass + 1);

bool identified_kind(const object *o) { return o->appearance_seen && kind_has(o->kind, kf_name_known); }

// The bands are tested from the highest down. A price of 100 becomes 50 at charisma 19 or more, 67
// at 18, 75 at 16 or 17, 100 from 11 to 15, 133 from 8 to 10, 150 at 6 or 7 and 200 below that.
long divided_by_charisma(long p) {
    int c = effective_attribute(attr_cha);
    if (c >= 19) return p / 2;
    if (c == 18) return p - p / 3;
    if (c >= 16) return p - p / 4;
    if (c >= 11) return p;
    if (c >= 8) return p + p / 3;
    if (c >= 6) return p + p / 2;
    return 2 * p;
}

}  // namespace

bool hero_is_sucker() {
    if (hero_role_is(role_tourist) && hero.experience_level <= 14) return true;
    if (worn_shirt && !worn_armor && !worn_cloak) return true;
    return worn_helmet && worn_helmet->kind == kind_dunce_cap;
}

bool candle_burnt_down(const object *o) { return is_candle_kind(o->kind) && o->age < 20L * object_kinds[o->kind].cost; }

// Prices one piece, whatever the quantity. keeper_buying is true when the keeper buys from the
// hero. A result of 0 is valid; buying_price lifts it to 5.
long base_price(const object *o, bool keeper_buying) {
    long p = object_kinds[o->kind].cost;
    if (o->artifact) {
        p = artifact_base_cost(o);
        if (keeper_buying) p /= 4;
    }
    switch (o->object_class) {
        case weapon_class:
        case armor_class:
            // An enchantment of 3 adds 30; a negative one takes nothing off.
            if (o->enchantment > 0) p += 10L * o->enchantment;
            break;
        case tool_class:
            if (candle_burnt_down(o)) p /= 2;
            break;
        case food_class:
            // Hunger raises the price asked and leaves the keeper's offer alone. Partly eaten food
            // ends at 0 whatever the hunger, because that test comes last.
            if (hero.hunger_state >= hunger_hungry && !keeper_buying) p *= hero.hunger_state;
            if (o->eaten) p = 0;
            break;
        case potion_class:
            if (o->kind == kind_potion_water && !o->blessed && !o->cursed) p = 0;
            break;
        case wand_class:
            if (o->enchantment == -1) p = 0;
            break;
        default: break;
    }
    return p;
}

// Price asked for one piece; callers multiply by the quantity. Each step rounds its own result, so
// the order matters: a base of 100 on an unidentified object whose id divides by 4 becomes 133,
// then 177 for a sucker, 236 at charisma 8 and 315 with a surcharge.
long buying_price(const object *o, const monster *keeper) {
    long p = base_price(o, false);
    if (p == 0) p = 5;
    if (!identified_kind(o)) {
        if (o->object_class == gem_class && kind_material(o->kind) == mat_glass &&
            o->kind >= kind_white_glass && o->kind <= kind_violet_glass) {
            const glass_gems &g = glass_table[o->kind - kind_white_glass];
            long k = o->kind;
            // The remainder depends on the hero's birth time and the kind alone, so all glass of
            // one colour poses as the same gem. With a kind number of 440, remainders 0 to 219
            // pick the first gem and 220 to 439 the second.
            long t = static_cast<uint32_t>(hero.birth_time);
            p = object_kinds[t % k < k / 2 ? g.first : g.second].cost;
        } else if (o->id % 4 == 0) {
            p += p / 3;
        }
    }
    if (hero_is_sucker()) p += p / 3;
    p = divided_by_charisma(p);
    if (p <= 0) p = 1;
    else if (o->artifact) p *= 4;
    // Adding 2 rounds the surcharge up: a price of 10 gains 4.
    if (keeper && keeper->shopkeeper && keeper_ext(keeper)->surcharged) p += (p + 2) / 3;
    return p;
}

long selling_price(const object *o, const monster *keeper) {
    long b = base_price(o, true), n = o->quantity;
    // Covers the whole stack, unlike buying_price. Multiplying first loses less to rounding: 3
    // pieces at 5 bring 7, where halving each would bring 6.
    long offer = hero_is_sucker() ? b * n / 3 : b * n / 2;
    if (identified_kind(o)) return offer;
    if (o->object_class == gem_class) {
        int material = kind_material(o->kind);
        if (material == mat_glass || material == mat_gemstone) {
            long i = keeper ? keeper->id : 0;
            // The offer ignores the stone's real value, so it does not give away which is glass.
            // The keeper's id picks a divisor of 4, 5 or 6: for id 7 it is 5, and kind 453 brings
            // 3 + 3 = 6 apiece.
            return ((o->kind % (6 - i % 3)) + 3) * n;
        }
        return offer;
    }
    if (offer > 1 && !rand_below(4)) offer -= offer / 4;
    return offer;
}

long contained_value(const object *container, const monster *keeper, long total, bool selling, bool unpaid_only) {
    for (const object *o = container->contents; o; o = o->next) {
        if (o->object_class == coin_class) continue;
        if (selling) {
            if (shop_accepts_object(keeper, o) && !o->unpaid && o->kind != kind_heavy_iron_ball &&
                !(o->object_class == food_class && o->eaten) && !candle_burnt_down(o))
                total += selling_price(o, keeper);
        } else if (!o->no_charge && (!unpaid_only || o->unpaid)) {
            total += buying_price(o, keeper) * o->quantity;
        }
        // The running sum is passed down and handed back, so the result replaces total and is not
        // added to it. A nested container is entered even when it was itself left out above.
        if (o->contents) total = contained_value(o, keeper, total, selling, unpaid_only);
    }
    return total;
}

long contained_value(const object *container, const monster *shopkeeper) {
    return contained_value(container, shopkeeper, 0, false, true);
}

long coins_inside(const object *container) {
    long coins = 0;
    for (const object *o = container->contents; o; o = o->next) {
        if (o->object_class == coin_class) coins += o->quantity;
        else if (o->contents) coins += coins_inside(o);
    }
    return coins;
}

// Unlike contained_value, this counts the container too. With unpaid_contents false it also clears
// the no_charge marks as it goes, so a second call could charge for goods the first left out.
long container_stolen_value(object *container, const monster *keeper, long total, bool unpaid_contents) {
    if (unpaid_contents) {
        if (container->unpaid) total += buying_price(container, keeper);
    } else {
        if (!container->no_charge) total += buying_price(container, keeper);
        container->no_charge = false;
    }
    for (object *o = container->contents; o; o = o->next) {
        if (o->object_class == coin_class) continue;
        if (o->contents) {
            total = container_stolen_value(o, keeper, total, unpaid_contents);
        } else if (unpaid_contents) {
            if (o->unpaid) total += buying_price(o, keeper) * o->quantity;
        } else if (!o->no_charge && !(o->object_class == food_class && o->eaten)) {
            total += buying_price(o, keeper) * o->quantity;
            o->no_charge = false;
        } else {
            o->no_charge = false;
        }
    }
    return total;
}

long lowest_bill_line(const monster *keeper) {
    const shopkeeper_ext *e = keeper_ext(keeper);
    long lowest = 0;
    for (int i = 0; i < e->bill_count; ++i) {
        long line = static_cast<long>(e->entries[i].price) * e->entries[i].quantity;
        if (i == 0 || line < lowest) lowest = line;
    }
    return lowest;
}

long usage_fee(const monster *keeper, const object *o, bool alternate) {
    if (!keeper || !in_own_shop(keeper)) return 0;
    long b = buying_price(o, keeper);
    switch (o->kind) {
        // Without alternate the fee is an oil lamp's list price, with none of buying_price's
        // adjustments; with it, a third over the full price.
        case kind_magic_lamp: return alternate ? b + b / 3 : object_kinds[kind_oil_lamp].cost;
        case kind_magic_marker: return b / 2;
        case kind_bag_of_tricks:
        case kind_horn_of_plenty: return b / 5;
        case kind_can_of_grease:
        case kind_tinning_kit:
        case kind_expensive_camera: return b / 10;
        case kind_potion_oil: return b / 5;
        default: break;
    }
    bool charged_tool = o->kind == kind_crystal_ball || o->kind == kind_oil_lamp || o->kind == kind_brass_lantern ||
                        (o->kind >= kind_magic_flute && o->kind <= kind_drum_of_earthquake);
    // With enchantment above 1, a price of 200 gives a fee of 50; at 1 or less the whole 200 is
    // due.
    if (charged_tool || o->object_class == wand_class) return o->enchantment > 1 ? b / 4 : b;
    if (o->object_class == spellbook_class) return b - b / 5;
    return b;
}

bool shop_accepts_object(const monster *keeper, const object *o) {
    if (!keeper || !keeper->shopkeeper) return false;
    int type = keeper_ext(keeper)->shop_kind - room_shop_base;
    if (type < 0 || type >= shop_type_count) return false;
    const shop_type_info &t = shop_types[type];
    if (t.object_class == any_class) return true;
    for (const shop_stock_row &row : t.stock) {
        if (row.percent == 0) break;
        // A negative item names one kind by its negated number, any other an object class; a row
        // of 0 percent ends the list.
        if (row.item < 0 ? o->kind == -row.item : o->object_class == row.item) return true;
    }
    return false;
}
