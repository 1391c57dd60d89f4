// The bones load's id map, time shift and fruit list.

#include "core/bones_load.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "core/flags.h"
#include "core/messages.h"
#include "core/options.h"
#include "objects/object.h"

namespace {

bool active = false;
int64_t time_shift = 0;
std::unordered_map<uint32_t, uint32_t> restored_ids;
fruit_record *file_fruits = nullptr;

void free_file_fruits() {
    while (fruit_record *f = file_fruits) {
        file_fruits = f->next;
        std::free(f);
    }
}

}  // namespace

void begin_bones_load(fruit_record *bones_fruits) {
    // Drops the list and map of a load that was never ended. It has to run before file_fruits
    // takes the new list, which it would otherwise free.
    end_bones_load();
    active = true;
    file_fruits = bones_fruits;
}

void end_bones_load() {
    active = false;
    time_shift = 0;
    restored_ids.clear();
    free_file_fruits();
}

bool bones_loading() { return active; }

uint32_t give_restored_id(uint32_t stored) {
    uint32_t id = take_next_id();
    // A stored id given twice keeps the later new id, so links read back afterwards lead to the
    // second holder.
    restored_ids[stored] = id;
    return id;
}

bool lookup_restored_id(uint32_t stored, uint32_t *restored) {
    // On a miss the caller's *restored stays as it was.
    auto found = restored_ids.find(stored);
    if (found == restored_ids.end()) return false;
    *restored = found->second;
    return true;
}

// A shift set before begin_bones_load is dropped to 0, so the load must begin first.
void set_bones_time_shift(int64_t turns) { time_shift = active ? turns : 0; }
int64_t bones_time_shift() { return active ? time_shift : 0; }

// For a slime mold the enchantment field holds the fruit number, which is why it is matched and
// rewritten here.
void remap_fruit_id(object *o) {
    for (fruit_record *f = file_fruits; f; f = f->next)
        if (f->number == o->enchantment) {
            char name[fruit_name_size];
            std::snprintf(name, sizeof name, "%s", f->name);
            o->enchantment = static_cast<int8_t>(add_fruit_name(name));
            return;
        }
    impossible("no old fruit?");
}
