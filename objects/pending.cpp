// The least objects and the inventory do until they are built: none exist.

#include "objects/objects.h"

// Will shuffle the kinds' descriptions and set their probabilities.
void init_object_kinds() {}
// Will clear the artifact-exists flags and the discovered artifacts.
void reset_artifact_state() {}
// Will run the put-on effects of every worn armour piece.
void reapply_worn_armor() {}
// Will pick up objects at the hero's square.
int pick_up_objects(int) { return 0; }
// Will recompute the armour class from form and worn items.
void compute_hero_ac() {}
// Will compare the load with the one last reported; nothing is carried yet.
int report_encumbrance_change() { return 0; }
// Will clear every object's bypass mark.
void reset_bypass_marks() {}
// Will drop slipping rings and weapons.
void slippery_fingers() {}
// Will move leashed pets next to the hero.
int leashed_pets_keep_up() { return 1; }
// Will strain or snap leashes.
void check_leash_strain(int, int) {}
// Will check every object chain.
void check_object_chains() {}

#include <cstdio>
// Will know the irregular plurals; for now adds an "s".
const char *plural_of(const char *noun) {
    static char plural[256];
    std::snprintf(plural, sizeof plural, "%ss", noun);
    return plural;
}
