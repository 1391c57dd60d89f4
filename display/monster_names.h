#pragma once
// Monster phrases for messages, each in a buffer the next call overwrites.

struct monster;
// The monster's name with "the".
const char *monster_the_name(const monster *m);

// A name for a new ghost.
const char *random_ghost_name();
// The monster's name without an article ("jackal", or its own name).
const char *monster_plain_name(const monster *m);
// The monster's name with "a" or "an" (its own name without one).
const char *monster_a_name(const monster *m);
