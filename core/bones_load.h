#pragma once
// While a bones file is read into the current level: every object and monster
// it holds gets a new id of this game (the map from stored to new ids serves
// the links read back by id), its times are shifted by the turns since the
// level was written, and its slime molds take this game's numbers for their
// fruits' names.

#include <cstdint>

struct object;
struct fruit_record;

// Begins a bones load with the fruit list read from the file's head (taken
// over, freed by end_bones_load); the id map starts empty.
void begin_bones_load(fruit_record *bones_fruits);
// Ends it: the map and the fruit list are freed.
void end_bones_load();
bool bones_loading();

// The maximum hit points that mark a monster read from the bones whose kind
// can no longer exist in this game (extinct or genocided): the loader takes
// it out of play.
constexpr int32_t bones_vanished_hit_points = -100;

// A new id from the shared counter for a stored id, recorded in the map.
uint32_t give_restored_id(uint32_t stored);
// The new id of a stored one; false when the file gave it to nothing. It
// has the form the timer and light-source relinkers take.
bool lookup_restored_id(uint32_t stored, uint32_t *restored);

// The turns between the writing of the level being read and now; 0 outside
// a bones load. The level-time reader sets it as soon as it is known.
void set_bones_time_shift(int64_t turns);
int64_t bones_time_shift();

// A slime mold read from the bones: its fruit number becomes this game's
// number for the same fruit name ("no old fruit?" when the file's list has
// no such fruit, and the number stays).
void remap_fruit_id(object *o);
