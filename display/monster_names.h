#pragma once
// Monster phrases for messages, each in a buffer the next call overwrites.

struct monster;
// The monster's name with "the".
const char *monster_the_name(const monster *m);
