#pragma once
// Sound effects held in memory and the background music.

#include "core/front_end.h"

void load_sound_effects();
void free_sound_effects();
bool sound_effect_loaded(int slot);
void play_sound_effect_wait(int slot);

void start_music();
void pause_music();
void stop_music();

// The front end's side of the game's sound operations (core/front_end.h).
namespace frontend {
void play_sound_effect(int slot);
void play_wav_file(const char *file_name, int volume);
void resume_music();
}  // namespace frontend
