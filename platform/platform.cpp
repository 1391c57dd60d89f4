// The platform front door: picks the backend, owns the event handler, the
// timers and the quit request, and forwards the rest to the backend.

#include "platform/platform.h"

#include <cstdlib>

#include "platform/backend.h"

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

bool take_quit_event(plat_event *event) {
    if (!quit_pending) return false;
    *event = plat_event{};
    event->kind = PLAT_EV_QUIT;
    event->code = quit_code;
    return true;
}

}  // namespace

bool plat_init() {
    if (backend) return true;
    const char *headless = std::getenv("TROXDELVE_HEADLESS");
    const plat_backend *chosen = (headless && *headless) ? &headless_backend : &sdl_backend;
    if (!chosen->init()) return false;
    backend = chosen;
    quit_pending = false;
    for (timer_slot &t : timers) t = timer_slot{};
    return true;
}

bool plat_is_headless() { return backend == &headless_backend; }

void plat_shutdown() {
    if (!backend) return;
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
        if (backend->next_input(event, wait_budget(backend->tick_count()))) return true;
    }
}

bool plat_peek_event(plat_event *event) {
    if (!backend) return false;
    if (take_quit_event(event)) {
        quit_pending = false;
        return true;
    }
    if (take_timer_event(event)) return true;
    return backend->next_input(event, 0);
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

void plat_present(const uint32_t *pixels, bool changed) {
    if (backend) backend->present(pixels, changed);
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

bool plat_login_name(char *buffer, size_t size) {
    if (!buffer || size == 0) return false;
    return backend ? backend->login_name(buffer, size) : posix_login_name(buffer, size);
}
