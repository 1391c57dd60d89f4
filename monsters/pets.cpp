// Pets: the pet extension and everything that makes and keeps a pet (the
// starting pet, familiars, taming, the food scale, meals, hunger, abuse and
// wariness after a death); the pet-name options.

#include "monsters/pets.h"

#include "core/turn_cycle.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"

char dog_name[pet_name_size] = "";
char cat_name[pet_name_size] = "";
char horse_name[pet_name_size] = "";
char preferred_pet = 0;

int starting_pets_made = 0;

namespace {

uint8_t *pet_bytes(monster *m) { return monster_extension(m) + (m->extension_length - pet_extension_size); }
const uint8_t *pet_bytes(const monster *m) {
    return monster_extension(m) + (m->extension_length - pet_extension_size);
}

}  // namespace

bool has_pet_extension(const monster *m) {
    return m && !m->minion && !m->shopkeeper && !m->vault_guard && m->extension_length >= pet_extension_size;
}

int32_t pet_field(const monster *m, int offset) {
    const uint8_t *b = pet_bytes(m) + offset;
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

void set_pet_field(monster *m, int offset, int32_t value) {
    uint8_t *b = pet_bytes(m) + offset;
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

int pet_goal_x(const monster *m) { return static_cast<int8_t>(pet_bytes(m)[pet_goal_x_offset]); }
int pet_goal_y(const monster *m) { return static_cast<int8_t>(pet_bytes(m)[pet_goal_y_offset]); }
void set_pet_goal(monster *m, int x, int y) {
    pet_bytes(m)[pet_goal_x_offset] = static_cast<uint8_t>(static_cast<int8_t>(x));
    pet_bytes(m)[pet_goal_y_offset] = static_cast<uint8_t>(static_cast<int8_t>(y));
}
bool pet_killed_by_hero_mark(const monster *m) { return pet_bytes(m)[pet_flags_offset] & pet_killed_by_hero; }
void set_pet_killed_by_hero(monster *m, bool on) {
    uint8_t &flags = pet_bytes(m)[pet_flags_offset];
    flags = static_cast<uint8_t>(on ? flags | pet_killed_by_hero : flags & ~pet_killed_by_hero);
}

void init_pet_ext(monster *m) {
    m->tameness = kind_has2(m->kind, mf2::domestic) ? 10 : 5;
    m->peaceful = true;
    m->grudge = false;
    set_kill_alignment_value(m);
    m->leashed = false;
    m->eating_turns = 0;
    if (!has_pet_extension(m)) return;
    uint8_t *b = pet_bytes(m);
    for (int i = 0; i < pet_extension_size; ++i) b[i] = 0;
    set_pet_field(m, pet_drop_distance, 10000);
    set_pet_field(m, pet_training, 10);
    set_pet_field(m, pet_hunger_time, static_cast<int32_t>(world_clock + 1000));
    set_pet_goal(m, -1, -1);
}
