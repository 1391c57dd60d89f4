// The least the saving subsystem does until bones and the restore's
// clean-up are built.

#include "storage/game_end.h"

// Will look for a bones file of the current level and load it; none until then.
bool load_bones() { return false; }
// Will tell whether this level may become bones; none are made until then.
bool can_make_bones() { return false; }
// Will write the current level as a bones file.
void savebones() {}
// Will finish the objects left in use when the game stopped.
void inven_inuse(bool) {}
