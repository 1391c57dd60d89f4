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
#include "display/help_texts.h"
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
// Will explain a symbol or a chosen square.
int whatis_command() { show_message("Looking is not available yet."); return 0; }
// Will explain a chosen square.
int quick_whatis_command() { return whatis_command(); }
// Will name the kind of a trap next to the hero.
int identify_trap_command() { show_message("I can't see a trap there."); return 0; }
// Will describe what lies on the hero's square.
int look_here_command() { show_message("Looking is not available yet."); return 0; }
// Will read the key's line from "cmdhelp".
bool key_description(int, char *out, size_t size) {
    if (out && size) out[0] = '\0';
    return false;
}
// Will ask for a key and describe it.
int whatdoes_command() { show_message("I've never heard of such commands."); return 0; }
// Will show the help menu and its topics; for now the file "help".
int help_command() {
    active_port.show_text_file("help", true);
    return 0;
}
// Will move to the help code: shows the file "history".
int history_command() {
    active_port.show_text_file("history", true);
    return 0;
}

#include "dungeon/level.h"
