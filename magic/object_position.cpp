// Where an object is on the map, wherever it is kept.

#include "core/hero.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "objects/object.h"

// Climbs from a contained object through its containers until one has a square of its own; on
// failure *x and *y stay unchanged. The value 1 in flags admits contained objects and 2 buried
// ones, so an item in a buried chest needs 3.
bool object_map_position(const object *o, int *x, int *y, int flags) {
    for (;;) {
        switch (o->location) {
            case loc_floor:
                *x = o->x;
                *y = o->y;
                return true;
            case loc_invent:
                *x = hero.x;
                *y = hero.y;
                return true;
            case loc_minvent:
                // A carrier with x 0 counts as off the map.
                if (!o->carrier || o->carrier->x == 0) return false;
                *x = o->carrier->x;
                *y = o->carrier->y;
                return true;
            case loc_buried:
                if (!(flags & 2)) return false;
                *x = o->x;
                *y = o->y;
                return true;
            case loc_contained:
                if (!(flags & 1) || !o->container) return false;
                o = o->container;
                continue;
            default: return false;
        }
    }
}
