#pragma once
// Land mines and beartraps armed by the hero (objects/hero_traps.cpp); the
// apply handler and reset_trap_arming are declared in objects/tools.h and
// objects/objects.h.

#include <cstdint>

struct object;

// The arming under way, kept so that an interrupted one can be resumed.
struct trap_arming {
    object *armed;     // being armed, or none
    int8_t x, y;       // where the arming began
    int turns_left;
    bool set_off;      // the trap goes off on the hero when done
};
extern trap_arming arming;

// The occupation's step: 1 goes on, 0 ends.
int arm_trap_step();
// The turns arming takes by the effective Dex and Str.
int arming_turns(int dex, int str, bool blind, bool beartrap);
