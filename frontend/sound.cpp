// The nine sound effects, each a whole WAV file read into memory at window
// creation, and the background music named by the BGMfile option.

#include "frontend/sound.h"

#include <cstdio>
#include <cstdlib>

#include "core/flags.h"
#include "platform/platform.h"

namespace {

// Relative to the current directory, with the forward slash that every
// platform we build for takes as the folder separator (a backslash would be
// part of the file name here, and no effect would ever load).
const char *const effect_files[sound_effect_count] = {
    "se/hit.wav",   "se/kill.wav",  "se/mhit.wav",  "se/spmiss.wav",   "se/pickup.wav",
    "se/dead.wav",  "se/cast1.wav", "se/cast2.wav", "se/opendoor.wav",
};

// A sound effect larger than this is not a sound effect; it stays unloaded.
constexpr long largest_effect = 16L << 20;

struct loaded_sound {
    unsigned char *data;
    size_t size;
};
loaded_sound effects[sound_effect_count];

void load_one(loaded_sound &slot, const char *path) {
    slot = loaded_sound{nullptr, 0};
    FILE *f = std::fopen(path, "rb");
    if (!f) return;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size > 0 && size <= largest_effect && std::fseek(f, 0, SEEK_SET) == 0) {
        auto *data = static_cast<unsigned char *>(std::calloc(static_cast<size_t>(size), 1));
        if (data && std::fread(data, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size)) {
            slot = loaded_sound{data, static_cast<size_t>(size)};
        } else {
            std::free(data);
        }
    }
    std::fclose(f);
}

bool music_active() { return bgm_file[0] != '\0'; }

}  // namespace

void load_sound_effects() {
    for (int i = 0; i < sound_effect_count; ++i) load_one(effects[i], effect_files[i]);
}

void free_sound_effects() {
    plat_stop_sound();
    for (loaded_sound &slot : effects) {
        std::free(slot.data);
        slot = loaded_sound{nullptr, 0};
    }
}

bool sound_effect_loaded(int slot) {
    return slot >= 0 && slot < sound_effect_count && effects[slot].data != nullptr;
}

void frontend::play_sound_effect(int slot) {
    if (!sound_effect_loaded(slot)) return;
    plat_play_wav(effects[slot].data, effects[slot].size, PLAT_SOUND_ASYNC);
}

void play_sound_effect_wait(int slot) {
    if (!sound_effect_loaded(slot)) return;
    plat_play_wav(effects[slot].data, effects[slot].size, PLAT_SOUND_SYNC);
}

void frontend::play_wav_file(const char *file_name, int) {
    if (file_name && *file_name) plat_play_wav_file(file_name);
}

void start_music() {
    if (!music_active()) return;
    plat_music_open(bgm_file);
    plat_music_play_repeat();
}

void pause_music() {
    if (music_active()) plat_music_pause();
}

void frontend::resume_music() {
    if (music_active()) plat_music_resume();
}

void stop_music() {
    if (!music_active()) return;
    plat_music_stop();
    plat_music_close();
}
