#pragma once
// Pets: the pet extension of a tame monster's record, the starting pet,
// familiars, taming, the food scale, meals, hunger, abuse and wariness after
// a death; the pet's move; steeds and riding.
//
// The pet extension is 40 bytes of the record's extension, written to save
// and level files byte for byte with the record, so its layout is a file
// format (little-endian, offsets from its start):
//   0 drop_time, 4 drop_distance, 8 training, 12 call_time, 16 hunger_time
//   (32-bit each), 20 remembered goal x and 21 y (8-bit signed), 22 two
//   reserved bytes, 24 abuse_count, 28 revival_count, 32 starvation_penalty
//   (32-bit each), 36 bit 0 killed_by_hero, 37 three reserved bytes.
// It is the last 40 bytes of the extension: a kind that carries bytes of its
// own (the Angel's and the aligned priest's alignment) keeps them in front of
// it, so that neither overlays the other.

#include <cstdint>

struct monster;
struct object;

enum pet_field_offset : int {
    pet_drop_time = 0,
    pet_drop_distance = 4,
    pet_training = 8,
    pet_call_time = 12,
    pet_hunger_time = 16,
    pet_abuse_count = 24,
    pet_revival_count = 28,
    pet_starvation_penalty = 32,
};
constexpr int pet_goal_x_offset = 20, pet_goal_y_offset = 21, pet_flags_offset = 36;
constexpr uint8_t pet_killed_by_hero = 0x01;

// The record carries a pet extension (a minion never has one).
bool has_pet_extension(const monster *m);
int32_t pet_field(const monster *m, int offset);
void set_pet_field(monster *m, int offset, int32_t value);
// The remembered goal square (x 0: none, -1 when new).
int pet_goal_x(const monster *m);
int pet_goal_y(const monster *m);
void set_pet_goal(monster *m, int x, int y);
// The source's pet extension into the other's, where each keeps its own
// (the last 40 bytes of the record's extension).
void copy_pet_extension(monster *to, const monster *from);
bool pet_killed_by_hero_mark(const monster *m);
void set_pet_killed_by_hero(monster *m, bool on);

// The food scale, lower is better.
enum : int {
    food_treat = 0,
    food_carrion = 1,
    food_acceptable = 2,
    food_people = 3,
    food_plaything = 4,
    food_poisonous = 5,
    food_uninteresting = 6,
    food_taboo = 7,
};

// A new pet extension and the pet's tameness and peace; the record has room.
void init_pet_ext(monster *m);
// The starting pet's kind: the role's own, else by the pettype option.
int pet_kind_for_role();
// A pet made from the figurine (none: by spell) at x, y, or none.
monster *create_familiar(object *figurine, int x, int y, bool quiet);
int pet_food_quality(const monster *m, const object *o);
// The nutrition the monster gets of the object; sets its eating turns.
int pet_meal_size(monster *m, const object *o);
// 1, or 2 when the pet died of it.
int pet_eats(monster *pet, object *o, int x, int y, bool devour);
// True when the pet starved to death.
bool pet_hunger_check(monster *pet);
// After life-saving (was_dead false) or a revival.
void wary_pet_after_death(monster *pet, bool was_dead);
// The starving pet begs the hero for food (its noise).
void pet_begs(monster *pet);
// Starting pets made in this process (only the first is named by the options).
extern int starting_pets_made;

bool cursed_object_at(int x, int y);
bool pet_may_enter(const monster *m, int x, int y);
bool pet_can_reach(const monster *m, int fx, int fy, int tx, int ty);
object *pet_droppable_object(monster *m);

// Riding (monsters/riding.cpp). The hero's steed is hero.steed; while riding
// it shares the hero's square and is off the monster grid.
// The percent chance of saddling the monster (before a cursed saddle's 50).
int saddle_chance(const monster *m);
// Mounts the monster (none: nobody there); force skips the checks a debug
// mount may skip. True when the hero rides it.
bool climb_onto_steed(monster *m, bool force);
// Kicking the steed: it rouses, gallops, or throws the hero.
void spur_steed();
void steed_reach_message();
struct map_pos;
// A square next to the hero to land on (force: the nearest free square for
// the hero's form when none is next to it).
bool find_landing_spot(map_pos *spot, int reason, bool force);
// Once per turn: one practice of the riding skill every 101 turns ridden
// (hero.ride_turns counts them).
void riding_practice_tick();
