// The apply command: the carried object chosen through the object prompt
// goes to the handler of its kind. Containers open, a bag of tricks lets
// out its monster, the lock tools pick a lock and picks and axes dig;
// every other object is refused until its handler exists.

#include "core/encumbrance.h"
#include "core/commands.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/turn_cycle.h"
#include "dungeon/doors.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "objects/floor.h"
#include "objects/objects.h"

namespace {

bool carries_kind(int kind) { return carried_object_of_kind(kind) != nullptr; }

// The handler of the object's kind; -1 when there is none.
int use_object(object *o) {
    switch (o->kind) {
    case kind_large_box: case kind_chest: case kind_ice_box: case kind_sack: case kind_oilskin_sack:
    case kind_bag_of_holding:
        return open_container(o, true);
    case kind_bag_of_tricks: use_bag_of_tricks(o); return 1;
    case kind_skeleton_key: case kind_lock_pick: case kind_credit_card: return apply_lock_tool(o);
    default: break;
    }
    if (is_pick(o) || is_axe(o)) return apply_digging_tool(o);
    return -1;
}

}  // namespace

int apply_command() {
    if (refuse_if_overloaded(nullptr)) return 0;
    char allowed[12];
    int n = 0;
    if (carries_kind(kind_potion_oil)) {
        allowed[n++] = allow_any;
        for (int c : {tool_class, potion_class, weapon_class, wand_class, gem_class}) allowed[n++] = static_cast<char>(c);
    } else {
        for (int c : {tool_class, weapon_class, wand_class}) allowed[n++] = static_cast<char>(c);
    }
    if (carries_kind(kind_cream_pie) || carries_kind(kind_eucalyptus_leaf)) allowed[n++] = food_class;
    allowed[n] = 0;
    object *o = choose_inventory_object(allowed, "use or apply");
    if (!o) return 0;
    if (o->artifact && !artifact_touch_test(o, &hero_monster)) return 1;
    int result = use_object(o);
    if (result < 0) {
        show_message("Sorry, I don't know how to use that.");
        result = 0;
    }
    set_multi_count(0);
    return result;
}
