// Digging: the dig in progress, which the hero's chewing through rock and
// doors shares.

#include "dungeon/dungeon.h"

dig_state dig_context = {};

void clear_dig_context() { dig_context = dig_state{}; }
