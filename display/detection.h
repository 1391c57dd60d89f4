#pragma once
// Detection and magic mapping: what potions, scrolls, spells and the crystal
// ball show of the level beyond the hero's sight. A detection clears the map
// window, draws its finds, holds the picture, then redraws the map from
// memory; found objects and traps stay remembered, found monsters do not.
// Each detection takes the object that caused it (none for a spell or the
// crystal ball) and returns 1 when it found nothing, 0 otherwise.

#include <cstdint>

struct object;
struct level_trap;
struct level_id;

// Set by gold and food detection: the detection counts as known, so the
// caller may identify the object that caused it.
extern bool detection_known;

// The object itself when it is of the class (or material), else the first
// such object found depth-first in its contents; none when there is none.
object *find_object_of_class(object *o, int object_class);
object *find_object_of_material(object *o, int material);
// Marks the object and everything it contains as seen.
void mark_appearance_seen(object *o);

// Whether the object shown at (x, y) is no longer there to be found by a
// detection of the class (20: any) or material (0: none).
bool stale_object_glyph(int x, int y, int object_class, int material);
// Forgets every stale object of the level; whether any square changed.
bool clear_stale_objects(int object_class, int material);

int detect_gold(object *cause);
int detect_food(object *cause);
// class 0 detects every object; 1..17 one class.
int object_detect(object *cause, int object_class);
// class 0 detects every monster; else one monster class.
int detect_monsters(object *cause, int monster_class);
int detect_traps(object *cause);
// Shows one detected trap, or a trapped box or door (trap none), at (x, y).
void sense_trap(level_trap *trap, int x, int y, bool cursed);

// How far the level is from the hero's: "just below", "far away"...
const char *level_distance_words(level_id level);
// The hero looks into the crystal ball.
void gaze_into_crystal_ball(object *ball);

// Magic mapping of one square, of the whole level, of the hero's vicinity
// (clairvoyance); and the mapping of a level known from its creation.
void map_one_square(int x, int y);
void map_whole_level();
void map_level_in_advance();
