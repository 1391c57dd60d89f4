#pragma once
// How objects wear out: burning, rusting, rotting and corroding one object,
// grease as a shield, fire reaching a creature's worn armour, and fire and
// water meeting a whole chain or pile.

struct object;
struct monster;

// The four kinds of erosion. Burning and rusting raise the primary level,
// rotting and corroding the secondary one; 3 is the most either reaches.
enum : int { erode_burn = 0, erode_rust = 1, erode_rot = 2, erode_corrode = 3 };
constexpr int erosion_kind_count = 4;
constexpr int max_erosion = 3;

// One step of erosion of the kind on the object (none: nothing). The
// description is the word the messages use ("helmet", a cloak word); the
// victim is the hero's own record or the monster wearing or holding the
// object. Without tell an object that cannot erode further is passed over
// in silence. True when something was said or done.
bool erode_object(object *o, const char *description, int kind, bool tell, monster *victim);
// The grease takes the blow (half the time it is used up). Without a
// description the object's counted name is used.
void grease_shields_object(object *o, const char *description, monster *victim);
// Erosion of the kind reaches one worn piece of the victim, drawn at random
// until a piece takes it: the helmet, shield, gloves or boots when they can
// still erode (told in silence otherwise), or the body (cloak, else body
// armour, else shirt; told when tell_body). True when it went to the body.
bool erode_worn_armor(monster *victim, int kind, bool tell_body);
// Fire reaching one worn piece, the body told in silence.
bool burn_worn_armor(monster *victim);
// Fire on a chain (or, with in_pile, the pile at x, y): lamps are lit,
// containers, scrolls, books and potions may be destroyed, other burnable
// things burn one step. Forced fire spares nothing. The number destroyed.
int scorch_object(object *chain, bool forced, bool in_pile, int x, int y);
// Water on a chain (or the pile at the first object's square): lights go
// out, grease washes off, scrolls and books blank, potions dilute, iron
// rusts; open containers let the water in.
void soak_object(object *chain, bool forced, bool in_pile);
