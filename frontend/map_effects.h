#pragma once
// Effects that game code plays on the tile view directly: the flash of a hit,
// a kill or the hero being hurt (queued, and played with the next message),
// the spell-cast flash, the moving door and the death animation.

#include <cstdint>

enum : int {
    map_effect_hit = 0,
    map_effect_kill = 1,
    map_effect_hero_hurt = 2,
};
constexpr int map_effect_kinds = 3;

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

// Queues a flash on the square; while both slots are full it is dropped.
void queue_map_effect(int x, int y, int kind);
// Whether an effect waits to be shown.
bool map_effect_queued();
// Shows the first slot's effect and plays its sound; with_timer starts the
// timer that ends it while the game waits for keys.
void start_map_effect(bool with_timer);
// Waits out the effect being shown, plays the second one, and empties both.
void finish_map_effects();

void spell_cast_effect();
// Before the door's new state is shown: a moving-door frame and its sound.
void door_open_effect(int x, int y);
// The end of the game's animation of the hero, by the cause of death.
void death_animation(int cause);

// Causes of death the animation tells apart.
constexpr int death_turned_to_stone = 8;
constexpr int death_turned_to_slime = 9;
constexpr int death_last_animated_cause = 10;
