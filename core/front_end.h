#pragma once
// What the game asks of the front end beside the window port: the sound
// effects and the music, the effects played on the tile view, and what the
// game tells the front end's insides. The game calls the functions below;
// they go through the record front_end, which the front end fills when it is
// connected (connect_front_end). Until then, and for an operation left
// unset, a call does nothing (the overview map takes no time) and the
// program's ends go without the final wait.

#include <cstdint>

// The sound effects held in memory.
constexpr int sound_effect_count = 9;
enum sound_effect_slot {
    sound_hit,
    sound_kill,
    sound_hero_hurt,
    sound_spell_miss,
    sound_pickup,
    sound_death,
    sound_cast_first,
    sound_cast_second,
    sound_door,
};

// The flashes queued on the tile view.
enum : int {
    map_effect_hit = 0,
    map_effect_kill = 1,
    map_effect_hero_hurt = 2,
};
constexpr int map_effect_kinds = 3;

// Causes of death the death animation tells apart.
constexpr int death_turned_to_stone = 8;
constexpr int death_turned_to_slime = 9;
constexpr int death_last_animated_cause = 10;

struct front_end_operations {
    void (*play_sound_effect)(int slot);
    void (*play_wav_file)(const char *file_name, int volume);
    void (*resume_music)();
    void (*queue_map_effect)(int x, int y, int kind);
    void (*spell_cast_effect)();
    void (*door_open_effect)(int x, int y);
    void (*death_animation)(int cause);
    void (*object_kinds_changed)();
    void (*level_tileset_changed)();
    void (*clear_screen_for_redraw)();
    int (*show_overview_map_window)();
    // Whether the game's window is up, so that a fatal error waits for a key.
    bool (*window_waits_at_end)();
    // Waits for a key or a close, then ends the process; never returns.
    void (*final_exit_wait)(int status);
};
extern front_end_operations front_end;

void play_sound_effect(int slot);
void play_wav_file(const char *file_name, int volume);
void resume_music();

// Queues a flash on the square; while both slots are full it is dropped.
void queue_map_effect(int x, int y, int kind);
void spell_cast_effect();
// Before the door's new state is shown: a moving-door frame and its sound.
void door_open_effect(int x, int y);
// The end of the game's animation of the hero, by the cause of death.
void death_animation(int cause);

// The object kinds were set up, shuffled or restored: the tile view's table
// of object tiles follows them.
void object_kinds_changed();
// What decides the current level's tile set changed: it is chosen again.
void level_tileset_changed();
// The raster mode changed: the screen bitmap is cleared, to be drawn anew.
void clear_screen_for_redraw();
// The overview map of the level; returns when the player leaves it.
int show_overview_map_window();
