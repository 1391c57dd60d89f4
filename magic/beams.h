#pragma once
// The beam walker: something moving in a straight line from the hero, one
// square at a time (an immediate wand or spell, a thrown or kicked object,
// a camera flash, the mirror's unseen probe), the boomerang's curve, and
// the hit and miss lines that beams, missiles and melee share.

#include <cstdint>

struct monster;
struct object;

// The square the moving thing has reached; it stays on the last square
// reached when the walk ends, where callers find the landing square or the
// beam's end. Scratch of one action, never saved.
struct beam_position {
    int8_t x, y;
};
extern beam_position beam_hit_position;

// What walks.
enum : int {
    zapped_wand = 0,     // an immediate wand or spell, with its callbacks
    thrown_weapon = 1,   // a thrown or fired object
    kicked_weapon = 2,   // a kicked object, starting beside the hero
    flashed_light = 3,   // a camera's flash
    invisible_beam = 4,  // an undisplayed probe of the line
};

// What a zapped beam does to a monster it passes, and to one object of a
// pile it crosses; each returns nonzero when it had an effect.
using beam_monster_effect = int (*)(monster *m, object *zapped);
using beam_object_effect = int (*)(object *o, object *zapped);

// Walks from the hero by dx, dy for at most range squares. The callbacks
// serve zapped_wand only (the other modes pass none). *walking is the wand,
// spellbook or moving object; it becomes none when the object broke on the
// way. The monster that stopped a thrown or kicked object, the flash or the
// probe (or the shopkeeper who caught a digging tool), else none.
// One step of a moving thing shown: the window port's short pause (beams,
// rays, explosions and missiles).
void pause_one_step();

monster *walk_beam(int dx, int dy, int range, int mode, beam_monster_effect monster_effect,
                   beam_object_effect object_effect, object **walking);
// A thrown boomerang's curve from the hero: the monster it hit, the hero's
// own record when the hero caught it, else none.
monster *boomerang_path(int dx, int dy);

// "The <word> hits the jackal!" and "The <word> misses it.": the word names
// what struck ("wand", "spell" or an object's name); punctuation comes from
// damage_punctuation.
void report_hit(const char *word, monster *m, const char *punctuation);
void report_miss(const char *word, monster *m);

// Every object of the pile at x, y meets the zapped beam; the sum of what
// the effect returned.
int beam_hits_pile(object *zapped, beam_object_effect effect, int x, int y);
