// The shop types: what each kind of shop is called, the class of goods it
// shows itself by, and how often the level builder makes it.

#include "monsters/shops.h"
#include "objects/object_kinds.h"

// name                                class           percent  stock (percent, class or -kind)
constexpr shop_type_info shop_types[shop_type_count] = {
    {"general store",                   any_class,       44, {{100, any_class}}},
    {"used armor dealership",           armor_class,     14, {{90, armor_class}, {10, weapon_class}}},
    {"second-hand bookstore",           scroll_class,    10, {{90, scroll_class}, {10, spellbook_class}}},
    {"liquor emporium",                 potion_class,    10, {{100, potion_class}}},
    {"antique weapons outlet",          weapon_class,     5, {{90, weapon_class}, {10, armor_class}}},
    {"delicatessen",                    food_class,       5, {{83, food_class}, {5, -kind_potion_fruit_juice}, {4, -kind_potion_booze}, {5, -kind_potion_water}, {3, -kind_ice_box}}},
    {"jewelers",                        ring_class,       3, {{85, ring_class}, {10, gem_class}, {5, amulet_class}}},
    {"quality apparel and accessories", wand_class,       3, {{90, wand_class}, {5, -kind_leather_gloves}, {5, -kind_elven_cloak}}},
    {"hardware store",                  tool_class,       3, {{100, tool_class}}},
    {"rare books",                      spellbook_class,  3, {{90, spellbook_class}, {10, scroll_class}}},
    {"lighting store",                  tool_class,       0, {{32, -kind_wax_candle}, {50, -kind_tallow_candle}, {5, -kind_brass_lantern}, {10, -kind_oil_lamp}, {3, -kind_magic_lamp}}},
};
// The header fixes the bound, so a short list would still compile: the last
// row must be filled.
static_assert(shop_type_count == 11 && shop_types[shop_type_count - 1].name != nullptr, "11 shop types");

namespace {

constexpr int stock_total(const shop_type_info &t) {
    int sum = 0;
    for (const shop_stock_row &row : t.stock) sum += row.percent;
    return sum;
}

}  // namespace

// Each type's stock adds up to 100 percent.
static_assert([] {
    for (const shop_type_info &t : shop_types)
        if (stock_total(t) != 100) return false;
    return true;
}(), "every stock adds up to 100");
