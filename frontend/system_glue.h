#pragma once
// The front end's glue to the game: connecting the front end gives the game
// the ports it offers and fills the record of operations the game calls it
// by (core/front_end.h).

#include "core/system_glue.h"
#include "core/window_port.h"

// Offers the game the front end's window ports and operations. The
// executable's entry and the test and benchmark mains call it before
// anything else.
void connect_front_end();
