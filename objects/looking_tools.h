#pragma once
// The tools that show, hear or call (objects/looking_tools.cpp); their
// apply handlers are declared with the others in objects/tools.h.

#include <cstdint>

// When the stethoscope was last used: a use at the same turn and movement
// points takes time, any other is free.
struct stethoscope_use {
    int64_t turn;
    int32_t movement;
};
extern stethoscope_use last_stethoscope_use;
void reset_stethoscope_use();

// The stethoscope on the corpses and statues at x, y: true when it told
// something (a hallucinating hero may set *result, the time taken, to 1).
bool stethoscope_object(int x, int y, int *result);
