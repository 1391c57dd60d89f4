#pragma once
// Objects passing between a monster and the level: given to a monster,
// dropped by it one at a time, all dropped at once (a death, a pet
// unloading), and the special items that may not leave the level with it.

struct monster;
struct object;

// The free object goes to the monster: coins join its gold (the coin object
// is freed, result 1); anything else is added to its inventory, 1 when it
// merged into a stack there.
int monster_takes_object(monster *m, object *o);
// The free object, already off the monster's chain, lands on its square;
// 1 when it was used up by the square (water, lava, a hole).
int monster_drops_object(monster *m, object *o, bool verbose);
// Everything but what a pet keeps drops on the square, then the gold.
void monster_drops_all(monster *m, bool show, bool is_pet);
// The objects that may not leave the level drop on the monster's square.
void drop_special_objects(monster *m);
