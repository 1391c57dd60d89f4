#pragma once
// The front end's glue to the game: connecting the front end gives the game
// the ports it offers.

#include "core/system_glue.h"
#include "core/window_port.h"

// Offers the game the front end's window ports. The executable's entry and
// the test programs call it before anything else.
void connect_front_end();
