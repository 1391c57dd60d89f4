/*
 * Defines the four global window numbers, which start at -1.
 */
#include "core/game.h"

int message_window = -1;
int status_window = -1;
int map_window = -1;
int inventory_window = -1;
