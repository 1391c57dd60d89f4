#pragma once
// Sound effects held in memory and the background music.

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

void load_sound_effects();
void free_sound_effects();
bool sound_effect_loaded(int slot);
void play_sound_effect(int slot);
void play_sound_effect_wait(int slot);
void play_wav_file(const char *file_name, int volume);

void start_music();
void pause_music();
void resume_music();
void stop_music();
