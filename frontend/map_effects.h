#pragma once
// Effects that game code plays on the tile view directly: the flash of a hit,
// a kill or the hero being hurt (queued, and played with the next message),
// the spell-cast flash, the moving door and the death animation.

#include <cstdint>

#include "core/front_end.h"

// x 0: the slot is empty.
struct map_effect_slot {
    int x, y, kind;
};
constexpr int map_effect_slot_count = 2;
extern map_effect_slot map_effect_slots[map_effect_slot_count];

// How long each kind is shown, in milliseconds.
extern const uint32_t map_effect_durations[map_effect_kinds];
// The one-shot window timer that ends the effect being shown.
constexpr int map_effect_timer_id = 2;

// Whether an effect waits to be shown.
bool map_effect_queued();
// Shows the first slot's effect and plays its sound; with_timer starts the
// timer that ends it while the game waits for keys.
void start_map_effect(bool with_timer);
// Waits out the effect being shown, plays the second one, and empties both.
void finish_map_effects();

// The front end's side of the game's map-effect operations (core/front_end.h).
namespace frontend {
void queue_map_effect(int x, int y, int kind);
void spell_cast_effect();
void door_open_effect(int x, int y);
void death_animation(int cause);
}  // namespace frontend
