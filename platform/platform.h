#pragma once
// What the game needs of the operating system and the desktop: one window with
// a 640x432 client area and a small command menu, an event pump, timers that
// fire only inside dispatch, presentation of a 32-bit bitmap, WAV playback,
// background music, a message box and a few system services.
//
// Two backends implement it: the SDL backend (a real window and sound) and the
// headless backend (scripted events, a virtual clock, frame dumps and a trace),
// chosen once by plat_init: headless when TROXDELVE_HEADLESS is set.

#include <cstddef>
#include <cstdint>

// Client area of the game window, in pixels.
constexpr int plat_client_width = 640;
constexpr int plat_client_height = 432;

// Keys the front end translates itself; everything else arrives as characters.
// The keypad gives the same ids as the dedicated keys when Num Lock is off.
enum plat_key : uint8_t {
    PLAT_KEY_NONE,
    PLAT_KEY_INSERT,
    PLAT_KEY_END,
    PLAT_KEY_DOWN,
    PLAT_KEY_PAGE_DOWN,
    PLAT_KEY_LEFT,
    PLAT_KEY_CLEAR,  // keypad 5
    PLAT_KEY_RIGHT,
    PLAT_KEY_HOME,
    PLAT_KEY_UP,
    PLAT_KEY_PAGE_UP,
    PLAT_KEY_DELETE,
    PLAT_KEY_OTHER,  // any other key, reported so the pump's order is kept
};

enum plat_event_kind : uint8_t {
    PLAT_EV_NONE,
    PLAT_EV_KEY_DOWN,   // key, with the modifier state at the time
    PLAT_EV_KEY_UP,
    PLAT_EV_CHAR,       // code: printable ASCII, 13 Enter, 8 Backspace, 9 Tab, 27 Escape, 1..26 Ctrl+letter
    PLAT_EV_ALT_CHAR,   // code: the character typed with Alt held
    PLAT_EV_CLOSE,      // the person asked to close the window
    PLAT_EV_COMMAND,    // code: menu command id
    PLAT_EV_MENU_OPEN,  // a menu is about to be shown
    PLAT_EV_PAINT,      // the window needs its bitmap again
    PLAT_EV_TIMER,      // code: timer id; dispatch runs the timer's callback
    PLAT_EV_QUIT,       // code: exit code; ends the pump
};

struct plat_event {
    plat_event_kind kind = PLAT_EV_NONE;
    plat_key key = PLAT_KEY_NONE;
    int code = 0;
    bool shift = false;
    bool ctrl = false;
    bool num_lock = false;
    bool keypad = false;    // key events: the key is on the numeric keypad, not a dedicated cursor key
    bool key_held = false;  // key events: the key is down now (false for a release)
};

// Receives every dispatched event except timers, whose callbacks run instead.
using plat_event_handler = void (*)(const plat_event &event);
using plat_timer_callback = void (*)(int timer_id);

// Select and start the backend. False when no window system could be had.
bool plat_init();
bool plat_is_headless();
void plat_shutdown();

// With TROXDELVE_RECORD naming a file, plat_init starts recording the session
// into it as a headless key script: every input event the game is given, one
// line each, after a wait for the time spent waiting for it (paint requests
// are left out). The script's head says the calendar time the session runs
// at, which a replay passes as TROXDELVE_TIME. False when nothing is recorded.
bool plat_recording_time(int64_t *seconds);

// The window. The menu is a row of popups, each a list of items; the backend
// shows it above the client area. Item check marks follow plat_check_menu_item.
struct plat_menu_item {
    const char *text;
    int command;
};
struct plat_menu {
    const char *title;
    const plat_menu_item *items;
    int item_count;
};
bool plat_open_window(const char *title, const plat_menu *menus, int menu_count);
void plat_close_window();
// Within the commands first..last, show the check mark only on checked.
void plat_check_menu_radio(int first, int last, int checked);
void plat_set_event_handler(plat_event_handler handler);

// The event pump. wait blocks until an event is pending and removes it; it
// returns false for the quit event (its code is the exit code). peek removes a
// pending event when there is one. dispatch hands it to the handler, or runs
// the timer callback for a timer event.
bool plat_wait_event(plat_event *event);
bool plat_peek_event(plat_event *event);
void plat_dispatch_event(const plat_event &event);
void plat_post_quit(int exit_code);

// Timers by id. Setting restarts the period; killing an idle timer is harmless.
void plat_set_timer(int timer_id, uint32_t period_ms, plat_timer_callback callback);
void plat_kill_timer(int timer_id);

// 640x432 pixels, top row first, red in bits 16..23, green 8..15, blue 0..7.
// The buffer must stay alive, holding that frame, until the next present:
// the backends show the frame from there again (the headless one keeps no
// copy; the SDL one fills a lost texture from it). changed false says the
// pixels are those of the last present, from the same buffer, so they need
// not be copied into the window again.
// finish, when given, completes the buffer's pixels, which are not all
// there yet: the backend calls it before it reads them. The window shows
// every frame and calls it at once; the headless backend calls it only when
// a frame is read (a snap, the last frame, headless_last_frame), so that a
// run nobody watches converts only the frames looked at. It must leave the
// buffer holding the frame as it was presented, whatever the program drew
// since.
using plat_frame_finish = void (*)();
void plat_present(const uint32_t *pixels, bool changed = true, plat_frame_finish finish = nullptr);

// Sound: a WAV image in memory, played asynchronously (returns at once and
// replaces what plays) or synchronously (returns when it ends). Images that
// cannot be decoded are silent.
enum plat_sound_mode : uint8_t { PLAT_SOUND_ASYNC, PLAT_SOUND_SYNC };
void plat_play_wav(const uint8_t *data, size_t size, plat_sound_mode mode);
void plat_stop_sound();
void plat_play_wav_file(const char *path);

// Background music: one file under the alias "music". The file name is used
// whole as a path, never parsed.
void plat_music_open(const char *path);
void plat_music_play_repeat();
void plat_music_pause();
void plat_music_resume();
void plat_music_stop();
void plat_music_close();

// A modal box with an OK button.
void plat_message_box(const char *text, const char *title);

// System services.
bool plat_executable_path(char *buffer, size_t size);
uint32_t plat_process_id();
uint32_t plat_tick_count();  // milliseconds, wrapping at 32 bits
void plat_sleep(uint32_t milliseconds);
// Waits in real time in every backend: for another process, such as the
// holder of a lock, which a headless run's virtual clock does not move.
void plat_sleep_real(uint32_t milliseconds);
bool plat_login_name(char *buffer, size_t size);
void plat_console_write(const char *text);
// The one way the program ends on purpose: everything that ends the game's
// process comes here. A test or benchmark program puts its own handler in
// front (a game ending inside a unit test is a failure of that test); the
// handler must not return, and one that does falls through to the real end.
[[noreturn]] void plat_exit(int status);
using plat_exit_handler = void (*)(int status);
plat_exit_handler plat_set_exit_handler(plat_exit_handler handler);  // returns the one it replaced
[[noreturn]] void plat_abort();
