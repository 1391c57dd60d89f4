// The platform front door: picks the backend, owns the event handler, the
// timers and the quit request, and forwards the rest to the backend.

#include "platform/platform.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/backend.h"

const script_key_name script_key_names[script_key_name_count] = {
    {"insert", PLAT_KEY_INSERT}, {"end", PLAT_KEY_END},           {"down", PLAT_KEY_DOWN},
    {"pagedown", PLAT_KEY_PAGE_DOWN}, {"left", PLAT_KEY_LEFT},    {"clear", PLAT_KEY_CLEAR},
    {"right", PLAT_KEY_RIGHT},   {"home", PLAT_KEY_HOME},         {"up", PLAT_KEY_UP},
    {"pageup", PLAT_KEY_PAGE_UP}, {"delete", PLAT_KEY_DELETE},    {"other", PLAT_KEY_OTHER},
};

namespace {

const plat_backend *backend = nullptr;
plat_event_handler event_handler = nullptr;

bool quit_pending = false;
int quit_code = 0;

struct timer_slot {
    bool active;
    int id;
    uint32_t period;
    uint32_t due;
    plat_timer_callback callback;
};
constexpr int max_timers = 8;
timer_slot timers[max_timers];

// Milliseconds from now until t, negative when t has passed (wrap-safe).
int32_t until(uint32_t t, uint32_t now) { return static_cast<int32_t>(t - now); }

// The earliest timer that is due at or before now, or -1.
int due_timer(uint32_t now) {
    int best = -1;
    for (int i = 0; i < max_timers; ++i) {
        if (!timers[i].active || until(timers[i].due, now) > 0) continue;
        if (best < 0 || until(timers[i].due, timers[best].due) < 0) best = i;
    }
    return best;
}

// How long a blocking wait may last before the next timer falls due.
uint32_t wait_budget(uint32_t now) {
    uint32_t budget = plat_forever;
    for (const timer_slot &t : timers) {
        if (!t.active) continue;
        int32_t left = until(t.due, now);
        uint32_t ms = left <= 0 ? 0 : static_cast<uint32_t>(left);
        if (ms < budget) budget = ms;
    }
    return budget;
}

// A timer event for a due timer (rescheduled for its next period), else false.
bool take_timer_event(plat_event *event) {
    uint32_t now = backend->tick_count();
    int i = due_timer(now);
    if (i < 0) return false;
    timer_slot &t = timers[i];
    t.due += t.period;
    if (until(t.due, now) <= 0) t.due = now + t.period;  // fell behind: skip the missed ticks
    *event = plat_event{};
    event->kind = PLAT_EV_TIMER;
    event->code = t.id;
    return true;
}

// The session being recorded as a key script (TROXDELVE_RECORD), or none.
struct session_recording {
    FILE *file = nullptr;
    int64_t seconds = 0;   // the calendar time the session runs at
    uint32_t waited = 0;   // milliseconds spent waiting for input since the last line
};
session_recording recording;

// The longest wait a script line may hold.
constexpr uint32_t longest_script_wait = 86400000;

void start_recording(bool headless) {
    const char *path = std::getenv("TROXDELVE_RECORD");
    if (!path || !*path) return;
    recording = session_recording{};
    recording.seconds = static_cast<int64_t>(std::time(nullptr));
    if (const char *fixed = std::getenv("TROXDELVE_TIME"); fixed && headless)
        recording.seconds = std::strtoll(fixed, nullptr, 10);
    recording.file = std::fopen(path, "w");
    if (!recording.file) {
        std::fprintf(stderr, "Troxdelve: cannot record the session to %s\n", path);
        return;
    }
    std::fprintf(recording.file,
                 "# A session recorded by Troxdelve. Replay it headless with\n"
                 "# TROXDELVE_HEADLESS=1 TROXDELVE_TIME=%lld TROXDELVE_SCRIPT=<this file>\n",
                 static_cast<long long>(recording.seconds));
    std::fflush(recording.file);
}

void stop_recording() {
    if (recording.file) std::fclose(recording.file);
    recording = session_recording{};
}

// A character as the script writes it: itself when it is printable, a name,
// ^X for a control code, else its code in hexadecimal.
void script_char_word(int code, char *word, size_t size) {
    switch (code) {
        case ' ': std::snprintf(word, size, "space"); return;
        case 13: std::snprintf(word, size, "enter"); return;
        case 27: std::snprintf(word, size, "esc"); return;
        case 8: std::snprintf(word, size, "backspace"); return;
        case 9: std::snprintf(word, size, "tab"); return;
        default: break;
    }
    if (code > ' ' && code < 0x7F)
        std::snprintf(word, size, "%c", code);
    else if (code >= 1 && code <= 26)
        std::snprintf(word, size, "^%c", 'A' + code - 1);
    else
        std::snprintf(word, size, "0x%02x", code & 0xFF);
}

const char *script_key_word(plat_key key) {
    for (const script_key_name &k : script_key_names)
        if (k.key == key) return k.name;
    return nullptr;
}

// One line of the key script for an input event, after the wait that led to
// it. Paint requests change nothing the game holds and are left out.
void record_event(const plat_event &event) {
    if (event.kind == PLAT_EV_PAINT || event.kind == PLAT_EV_NONE) return;
    FILE *f = recording.file;
    if (recording.waited) {
        std::fprintf(f, "wait %u\n", recording.waited < longest_script_wait ? recording.waited : longest_script_wait);
        recording.waited = 0;
    }
    char word[8];
    switch (event.kind) {
        case PLAT_EV_KEY_DOWN:
        case PLAT_EV_KEY_UP:
            if (const char *name = script_key_word(event.key))
                std::fprintf(f, "%s %s%s%s%s\n", event.kind == PLAT_EV_KEY_DOWN ? "keydown" : "keyup", name,
                             event.shift ? " shift" : "", event.ctrl ? " ctrl" : "", event.num_lock ? " numlock" : "");
            break;
        case PLAT_EV_CHAR:
        case PLAT_EV_ALT_CHAR:
            script_char_word(event.code, word, sizeof word);
            std::fprintf(f, "%s %s\n", event.kind == PLAT_EV_CHAR ? "char" : "alt", word);
            break;
        case PLAT_EV_COMMAND: std::fprintf(f, "command %d\n", event.code); break;
        case PLAT_EV_CLOSE: std::fprintf(f, "close\n"); break;
        case PLAT_EV_MENU_OPEN: std::fprintf(f, "menu\n"); break;
        default: break;
    }
    // Kept on disk at once: a session that ends in a crash keeps the keys
    // that led to it.
    std::fflush(f);
}

// The backend's next input event, recorded when a session is.
bool next_input(plat_event *event, uint32_t timeout_ms) {
    if (!recording.file) return backend->next_input(event, timeout_ms);
    uint32_t before = backend->tick_count();
    bool got = backend->next_input(event, timeout_ms);
    uint32_t waited = backend->tick_count() - before;
    recording.waited = recording.waited + waited < recording.waited ? longest_script_wait : recording.waited + waited;
    if (got) record_event(*event);
    return got;
}

bool take_quit_event(plat_event *event) {
    if (!quit_pending) return false;
    *event = plat_event{};
    event->kind = PLAT_EV_QUIT;
    event->code = quit_code;
    return true;
}

// The SDL backend, from its module beside the executable; nullptr, with the
// reason on the standard error, when it cannot be loaded. The module stays
// loaded for the rest of the program.
const plat_backend *load_sdl_backend() {
    static const plat_backend *loaded = nullptr;
    if (loaded) return loaded;
    char path[4096];
    char *slash = plat_executable_path(path, sizeof path) ? std::strrchr(path, '/') : nullptr;
    size_t room = slash ? sizeof path - static_cast<size_t>(slash + 1 - path) : 0;
    if (!slash || std::snprintf(slash + 1, room, "%s", sdl_module_name) >= static_cast<int>(room)) {
        std::fprintf(stderr, "Cannot find the window backend %s beside the program.\n", sdl_module_name);
        return nullptr;
    }
    void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "Cannot load the window backend: %s\n", dlerror());
        return nullptr;
    }
    loaded = static_cast<const plat_backend *>(dlsym(module, "sdl_backend"));
    if (!loaded) std::fprintf(stderr, "The window backend %s is damaged: %s\n", path, dlerror());
    return loaded;
}

}  // namespace

bool plat_init() {
    if (backend) return true;
    const char *headless = std::getenv("TROXDELVE_HEADLESS");
    const plat_backend *chosen = (headless && *headless) ? &headless_backend : load_sdl_backend();
    if (!chosen || !chosen->init()) return false;
    backend = chosen;
    quit_pending = false;
    for (timer_slot &t : timers) t = timer_slot{};
    start_recording(chosen == &headless_backend);
    return true;
}

bool plat_is_headless() { return backend == &headless_backend; }

bool plat_recording_time(int64_t *seconds) {
    if (!recording.file) return false;
    *seconds = recording.seconds;
    return true;
}

void plat_shutdown() {
    if (!backend) return;
    stop_recording();
    backend->shutdown();
    backend = nullptr;
    event_handler = nullptr;
}

bool plat_open_window(const char *title, const plat_menu *menus, int menu_count) {
    return backend && backend->open_window(title, menus, menu_count);
}

void plat_close_window() {
    if (backend) backend->close_window();
}

void plat_check_menu_radio(int first, int last, int checked) {
    if (backend) backend->check_menu_radio(first, last, checked);
}

void plat_set_event_handler(plat_event_handler handler) { event_handler = handler; }

bool plat_wait_event(plat_event *event) {
    if (!backend) {
        *event = plat_event{};
        event->kind = PLAT_EV_QUIT;
        return false;
    }
    for (;;) {
        if (take_quit_event(event)) {
            quit_pending = false;
            return false;
        }
        if (take_timer_event(event)) return true;
        if (next_input(event, wait_budget(backend->tick_count()))) return true;
    }
}

bool plat_peek_event(plat_event *event) {
    if (!backend) return false;
    if (take_quit_event(event)) {
        quit_pending = false;
        return true;
    }
    if (take_timer_event(event)) return true;
    return next_input(event, 0);
}

void plat_dispatch_event(const plat_event &event) {
    if (event.kind == PLAT_EV_TIMER) {
        for (const timer_slot &t : timers) {
            if (t.active && t.id == event.code) {
                if (t.callback) t.callback(t.id);
                return;
            }
        }
        return;  // killed after it fell due
    }
    if (event.kind == PLAT_EV_QUIT || event.kind == PLAT_EV_NONE) return;
    if (event_handler) event_handler(event);
}

void plat_post_quit(int exit_code) {
    quit_pending = true;
    quit_code = exit_code;
}

void plat_set_timer(int timer_id, uint32_t period_ms, plat_timer_callback callback) {
    if (!backend) return;
    if (period_ms == 0) period_ms = 1;
    timer_slot *slot = nullptr;
    for (timer_slot &t : timers)
        if (t.active && t.id == timer_id) slot = &t;
    for (timer_slot &t : timers)
        if (!slot && !t.active) slot = &t;
    if (!slot) return;  // more timers than the front end ever uses
    *slot = timer_slot{true, timer_id, period_ms, backend->tick_count() + period_ms, callback};
}

void plat_kill_timer(int timer_id) {
    for (timer_slot &t : timers)
        if (t.active && t.id == timer_id) t.active = false;
}

void plat_present(const uint32_t *pixels, bool changed, plat_frame_finish finish) {
    if (backend) backend->present(pixels, changed, finish);
}

void plat_play_wav(const uint8_t *data, size_t size, plat_sound_mode mode) {
    if (backend && data && size) backend->play_wav(data, size, mode);
}
void plat_stop_sound() {
    if (backend) backend->stop_sound();
}
void plat_play_wav_file(const char *path) {
    if (backend && path) backend->play_wav_file(path);
}

void plat_music_open(const char *path) {
    if (backend && path) backend->music_open(path);
}
void plat_music_play_repeat() {
    if (backend) backend->music_play_repeat();
}
void plat_music_pause() {
    if (backend) backend->music_pause();
}
void plat_music_resume() {
    if (backend) backend->music_resume();
}
void plat_music_stop() {
    if (backend) backend->music_stop();
}
void plat_music_close() {
    if (backend) backend->music_close();
}

void plat_message_box(const char *text, const char *title) {
    if (backend) backend->message_box(text ? text : "", title ? title : "");
}

uint32_t plat_tick_count() { return backend ? backend->tick_count() : 0; }

void plat_sleep(uint32_t milliseconds) {
    if (backend) backend->sleep(milliseconds);
}

void plat_sleep_real(uint32_t milliseconds) {
    timespec left = {static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

bool plat_login_name(char *buffer, size_t size) {
    if (!buffer || size == 0) return false;
    return backend ? backend->login_name(buffer, size) : posix_login_name(buffer, size);
}
