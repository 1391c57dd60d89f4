// The shop types: what each kind of shop is called, the class of goods it
// shows itself by, and how often the level builder makes it.

#include "monsters/shops.h"
#include "objects/object_kinds.h"

// name                                class           percent
constexpr shop_type_info shop_types[shop_type_count] = {
    {"general store",                   any_class,       44},
    {"used armor dealership",           armor_class,     14},
    {"second-hand bookstore",           scroll_class,    10},
    {"liquor emporium",                 potion_class,    10},
    {"antique weapons outlet",          weapon_class,     5},
    {"delicatessen",                    food_class,       5},
    {"jewelers",                        ring_class,       3},
    {"quality apparel and accessories", wand_class,       3},
    {"hardware store",                  tool_class,       3},
    {"rare books",                      spellbook_class,  3},
    {"lighting store",                  tool_class,       0},
};
// The header fixes the bound, so a short list would still compile: the last
// row must be filled.
static_assert(shop_type_count == 11 && shop_types[shop_type_count - 1].name != nullptr, "11 shop types");
