#pragma once
// Objects and the hero's inventory: the operations the game core calls.

void init_object_kinds();
void reset_artifact_state();
void reapply_worn_armor();
// n > 0 automatic pick-up, 0 interactive, n < 0 up to -n objects; nonzero when time passed.
int pick_up_objects(int n);
void compute_hero_ac();
// The hero's load class 0..5, reporting a change since the last call.
int report_encumbrance_change();
void reset_bypass_marks();
void slippery_fingers();
// Brings leashed pets along; 0 when a cursed leash or the steed holds the hero back.
int leashed_pets_keep_up();
void check_leash_strain(int x, int y);
// Checks every object chain, reporting inconsistencies as internal errors.
void check_object_chains();
// The plural of a noun phrase, in a static buffer.
const char *plural_of(const char *noun);
