#pragma once
// The operations a platform backend supplies. platform.cpp owns the event
// handler, the timers and the quit request, and asks the backend only for raw
// input, presentation, sound and the clock.

#include "platform/platform.h"

struct plat_backend {
    const char *name;
    bool (*init)();
    void (*shutdown)();
    bool (*open_window)(const char *title, const plat_menu *menus, int menu_count);
    void (*close_window)();
    void (*check_menu_radio)(int first, int last, int checked);
    // Next input event (key, character, close, command, menu, paint) within
    // timeout_ms (0: do not block; plat_forever: block). False when none came.
    bool (*next_input)(plat_event *event, uint32_t timeout_ms);
    void (*present)(const uint32_t *pixels, bool changed, plat_frame_finish finish);  // see plat_present
    void (*play_wav)(const uint8_t *data, size_t size, plat_sound_mode mode);
    void (*stop_sound)();
    void (*play_wav_file)(const char *path);
    void (*music_open)(const char *path);
    void (*music_play_repeat)();
    void (*music_pause)();
    void (*music_resume)();
    void (*music_stop)();
    void (*music_close)();
    void (*message_box)(const char *text, const char *title);
    uint32_t (*tick_count)();
    void (*sleep)(uint32_t milliseconds);
    bool (*login_name)(char *buffer, size_t size);
};

constexpr uint32_t plat_forever = 0xFFFFFFFFu;

// The SDL backend is defined in the module troxdelve_sdl.so (and linked
// into the SDL tests); plat_init loads the module for the real window.
extern const plat_backend sdl_backend;
extern const plat_backend headless_backend;
constexpr const char *sdl_module_name = "troxdelve_sdl.so";

// The key names of the headless key script, which the session recorder
// writes too.
struct script_key_name {
    const char *name;
    plat_key key;
};
constexpr int script_key_name_count = 12;
extern const script_key_name script_key_names[script_key_name_count];

// Shared by both backends: the operating system's own services.
bool posix_login_name(char *buffer, size_t size);
