#pragma once
// What the monsters' item routines share: the choice a find routine makes
// and its use routine reads at once, the mishap check before an item is
// used, the announcements of zapping, reading and drinking, and the beam of
// a monster's non-ray wand. The find and use routines themselves are
// declared in monsters/monster_turn.h.

#include <cstdint>

struct monster;
struct object;
struct level_trap;

// One record for the three kinds of choice; each find routine overwrites
// its own part. Scratch of one action, never saved.
struct item_choice {
    object *offensive_item;
    object *defensive_item;
    object *misc_item;
    int offense;
    int defense;
    int misc;
    int trap_x, trap_y;  // the chosen trap's square
    bool zap_seen;       // the hero saw the zapper
};
extern item_choice monster_choice;

// Before an item is used: a ghost or djinni in the bottle, a cursed wand
// exploding. 0 go on, 1 the monster died, 2 the turn is used up.
int item_mishap_check(monster *m, object *o);
void monster_zap_message(monster *m, object *wand, bool at_self);
void monster_read_message(monster *m, object *scroll);
void monster_quaff_message(monster *m, object *potion);
// The trap at x, y beside the monster that it may step onto: on the map, not
// a grid bug's diagonal, not behind a boulder it cannot pass, not on a
// square that scares it; none otherwise.
level_trap *usable_trap_beside(const monster *m, int x, int y);
// The monster moves onto the square beside it (a chosen trap's); a worm's
// tail follows.
void step_onto(monster *m, int x, int y);
// The step distance (the larger of the two offsets) between two squares.
int step_distance(int x1, int y1, int x2, int y2);

// The offensive use of the chosen item; 0 nothing done, 1 the monster
// died, 2 done.
int use_offensive_item(monster *m);
// The path of a monster's non-ray wand toward its believed hero position:
// range squares, each creature met costing 3 more and a pile that reports
// a hit 1 more.
using monster_beam_creature_effect = int (*)(monster *target, object *wand);
using monster_beam_object_effect = int (*)(object *o, object *wand);
void monster_beam(monster *m, int range, monster_beam_creature_effect creature_effect,
                  monster_beam_object_effect object_effect, object *wand);
// The beam's effect on one creature (the hero's own record for the hero).
int monster_beam_hits(monster *target, object *wand);
