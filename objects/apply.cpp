// The apply command: the object chosen decides what applying it does. Each
// kind of tool that can be applied has its own handler with its owner.

#include "core/messages.h"
#include "core/turn_cycle.h"
#include "dungeon/doors.h"
#include "dungeon/dungeon.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

int apply_command() {
    static const char allowed[] = {allow_any, tool_class, weapon_class, 0};
    object *o = choose_inventory_object(allowed, "use or apply");
    if (!o || o == &blank_object) return 0;
    if (is_pick(o) || is_axe(o)) return apply_digging_tool(o);
    switch (o->kind) {
        case kind_skeleton_key:
        case kind_lock_pick:
        case kind_credit_card: return apply_lock_tool(o);
        default: break;
    }
    show_message("Sorry, I don't know how to use that.");
    return 0;
}
