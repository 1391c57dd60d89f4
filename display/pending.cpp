// The least the map display does until it is built.

#include <vector>
#include <cstdio>
#include "display/map_memory.h"


#include <cstring>
#include "display/object_naming.h"
#include "objects/artifacts.h"
#include "objects/object.h"
// Will also end two-weapon combat and apply a wielded artifact's powers; for
// now stores the name (cut to 62 characters) and makes the artifact it names.
object *set_object_name(object *o, const char *name) {
    char own[object_name_max + 1] = "";
    if (name) std::snprintf(own, sizeof own, "%s", name);
    if (o->artifact || artifact_name_taken(o->kind, own)) return o;
    int length = own[0] ? static_cast<int>(std::strlen(own)) + 1 : 0;
    std::vector<uint8_t> data(object_data(o), object_data(o) + o->data_length);
    uint8_t kind = o->attached_kind;
    object *fresh = resize_object_record(o, static_cast<int>(data.size()), data.data(), length, own);
    if (!data.empty()) fresh->attached_kind = kind;
    if (own[0]) set_artifact_by_name(fresh, own, true);
    return fresh;
}

#include "core/messages.h"
#include "display/look_commands.h"
#include "display/map_memory.h"
#include "display/object_naming.h"
#include "frontend/window_port.h"
// Will name a monster chosen on the map.
int name_monster_command() { show_message("Naming is not available yet."); return 0; }
// Will name an object or call a kind.
int name_command() { show_message("Naming is not available yet."); return 0; }
// Will ask for a name to call the object's kind.
void call_object_kind(object *) {}
#include "dungeon/level.h"
