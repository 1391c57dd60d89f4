#pragma once
#include <cstdint>
// Line of sight: what the hero can see from where the hero stands.

// Nonzero: the next chance to recompute vision must do so.
extern uint8_t vision_recalc_pending;

// Recomputes what the hero sees; control 0 normal, 1 after a level change,
// 2 blank (the hero sees nothing).
void recompute_vision(int control);
// Start-up: clears the vision buffers and the recalculation flag.
void setup_vision();
