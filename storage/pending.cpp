// The least the saving subsystem does until the restore's clean-up is built.

#include "storage/game_end.h"

// Will finish the objects left in use when the game stopped.
void inven_inuse(bool) {}
