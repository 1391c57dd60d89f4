#pragma once
// Every loss of the hero's hit points, and the load: the carrying capacity
// from Strength and Constitution, the inventory's weight against it and the
// load class that slows the hero and refuses some actions.

#include <cstdint>

// Load classes.
enum : int {
    load_unencumbered = 0,
    load_burdened = 1,
    load_stressed = 2,
    load_strained = 3,
    load_overtaxed = 4,
    load_overloaded = 5,
};

// The turn of the last low-health warning (0 at the start; not saved).
extern int64_t last_health_warning_turn;
void reset_health_warning_turn();

// The hero loses n hit points (a negative n heals, raising the maximum past
// it); the cause's form is that of killer_format. Dies, or leaves the
// polymorphed form, at 0.
void take_damage(int n, const char *cause, int format);
// 0 .. 1000.
int carry_capacity();
// The inventory's weight less the carrying capacity (negative below it);
// also caches the capacity.
int excess_inventory_weight();
// The load class with an extra weight added.
int encumbrance_level(int extra);
int current_encumbrance();
// The inventory's weight less three times the capacity: positive means too
// heavy to lift more.
int weight_beyond_limit();
// True, with the message (or "You can't do that while carrying so much
// stuff."), from the overtaxed class on.
bool refuse_if_overloaded(const char *message);
// The entries of the inventory chain.
int inventory_count();
