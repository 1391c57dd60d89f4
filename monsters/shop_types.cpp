// The shop types: what each kind of shop is called, the class of goods it
// shows itself by, and how often the level builder makes it.

#include "monsters/shops.h"
#include "objects/object_kinds.h"

// name                                class           percent
const shop_type_info shop_types[shop_type_count] = {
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
static_assert(sizeof shop_types / sizeof shop_types[0] == 11);
