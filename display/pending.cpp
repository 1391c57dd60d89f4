// The least the map display does until it is built.

#include <vector>
#include <cstdio>
#include "display/map_memory.h"

// Will map the level around the hero.
void map_vicinity() {}
// Will find hidden doors, passages, traps and monsters next to the hero.
void search_adjacent(int) {}

#include "display/monster_names.h"
// Will name the monster as the hero perceives it.
const char *monster_the_name(const monster *) { return "it"; }

#include <cstring>
#include "display/object_naming.h"
#include "objects/object.h"
// Will refuse and recognise artifact names; for now stores the name, cut to 62 characters.
object *set_object_name(object *o, const char *name) {
    char own[object_name_max + 1] = "";
    if (name) std::snprintf(own, sizeof own, "%s", name);
    int length = own[0] ? static_cast<int>(std::strlen(own)) + 1 : 0;
    std::vector<uint8_t> data(object_data(o), object_data(o) + o->data_length);
    uint8_t kind = o->attached_kind;
    object *fresh = resize_object_record(o, static_cast<int>(data.size()), data.data(), length, own);
    if (!data.empty()) fresh->attached_kind = kind;
    return fresh;
}
