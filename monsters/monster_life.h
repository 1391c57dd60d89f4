#pragma once
// The lives of monster kinds as the object code sees them: the level's
// random choice of a kind, the living kind of an undead one, and eggs.

struct monster_kind;

// A random kind for the current level, or none.
const monster_kind *rndmonst();
// The living kind whose corpse a zombie, mummy or vampire kind leaves; any
// other kind is itself.
int undead_corpse_kind(int kind);
// The kind an egg of the kind hatches into, or -1.
int hatchable_kind(int kind);
