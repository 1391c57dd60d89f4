#pragma once
// Light sources of the level: objects and monsters that light the squares
// around them.

struct object;

// Owners of a light source.
constexpr int light_owner_object = 0;
constexpr int light_owner_monster = 1;

// Adds a light source of range 1..15 at x, y and flags a vision update.
void new_light_source(int x, int y, int range, int owner_kind, void *owner);
void del_light_source(int owner_kind, void *owner);
// Whether the object is a burning light source now.
bool object_emits_light(const object *o);
#include <cstdint>
// The burn timer's action and clean-up (the argument is the object).
void burn_object(void *argument, int64_t due);
void cleanup_burn(void *argument, int64_t due);
// The burning absorb merges into keep: its light source goes to keep.
void merge_lit_stacks(object *absorb, object *keep);
// The new object gets a copy of each light source of the object and is lit.
void copy_light_source(object *from, object *to);
// The object's light sources now belong to to; from is no longer lit.
void obj_move_light_source(object *from, object *to);
// The monster's light source now belongs to the record that replaces it.
struct monster;
void move_monster_light_source(monster *from, monster *to);

#include <cstdint>
// Sets the lit-by-light bit (4) of rows[y][x] for every square a shining
// light source lights; rows are the 21 rows of a sight buffer whose
// could-see bits are already computed.
void do_light_sources(uint8_t **rows);

// The debug command "lightsources": the mobile light sources; no time.
int show_light_sources();
// Whether the level has any light source.
bool any_light_sources();
// The burning objects at x, y go out.
void extinguish_lights_at(int x, int y);
