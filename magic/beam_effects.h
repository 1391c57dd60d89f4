#pragma once
// What an immediate wand or spell does to the monster or object it meets,
// and the transformations those effects use: polymorphing objects (with the
// golems that rise from a shuddering pile), reviving corpses and eggs, and
// probing.

struct monster;
struct object;

// The beam's effect on a monster (also the hero's engulfer or steed);
// always 0, so the walker never stops for it.
int beam_hits_monster(monster *m, object *zapped);
// The beam's effect on one object; 1 when it was affected.
int bhito(object *o, object *zapped);

// Set whenever an object shudders; the zap reports "shuddering vibrations."
extern bool objects_shuddered;

// The object shudders rather than changing: its chance by blessing and
// quantity.
bool object_shudders(object *o);
// The shuddering object (or a part of its stack) is destroyed; it may
// choose the material of a golem that rises from the pile.
void shudder_object(object *o);
// A golem of the material rises from the pile, consuming what it is made of.
void golem_from_pile(object *pile, int material);
// The object becomes another of the kind (0: a random kind of its class);
// the object that took its place.
object *polymorph_object(object *o, int kind);

// The enchantment or charges go (-1 for wands), scrolls become blank,
// potions water; the object is neither blessed nor cursed afterwards.
void cancel_object(object *o);

// An egg of a living species gets its hatching timer.
void revive_egg(object *egg);
// The corpses in the target's pack come alive, eggs get their timers; the
// number that rose. The hero's own record for the hero.
int revive_carried_corpses(monster *target);

// Where the monster is on the map: the hero's square for the hero's own
// record; false for a monster off the map, or buried unless allowed.
bool monster_map_position(const monster *m, int *x, int *y, bool allow_buried);
// The outermost container holding the object: its location, the depth
// counted on the way up, and the carrying monster when that container is
// in a monster's pack (else none).
monster *outermost_container(object *o, int *location, int *depth);
