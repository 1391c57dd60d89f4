#pragma once
// Keyboard translation for the SDL backend: SDL key-down, key-up and text
// events become the game's key, character and Alt-character events. It looks
// only at the fields of the SDL events, so it runs without a display.
//
// A key press reaches SDL as a key-down followed, for most keys, by a text
// event with the typed characters. Keys that the game receives another way
// (movement keys, Enter, Ctrl+letter, Alt+letter) mark the text event that may
// follow them to be dropped, so one press never gives two events.

#include <SDL.h>

#include <cstdint>

#include "platform/platform.h"

// Events waiting to be handed out, oldest first. One SDL event gives at most
// one text event's worth of characters (fewer than 32), so the queue never
// fills in practice; when it would, the newest event is dropped.
constexpr int sdl_queue_capacity = 64;
struct sdl_event_queue {
    plat_event items[sdl_queue_capacity];
    int head = 0;
    int count = 0;
};
bool sdl_queue_push(sdl_event_queue *queue, const plat_event &event);
bool sdl_queue_pop(sdl_event_queue *queue, plat_event *event);
void sdl_queue_clear(sdl_event_queue *queue);

// What the keyboard translation remembers between SDL events.
struct sdl_keyboard {
    bool drop_next_text = false;  // the last key-down was delivered as a key or control character
};

// The movement key for a scancode: the dedicated keys always, the keypad
// only while Num Lock is off. PLAT_KEY_NONE for everything else.
plat_key sdl_movement_key(SDL_Scancode scancode, uint16_t mod);
// Whether the scancode is a key of the numeric keypad among the movement keys.
bool sdl_keypad_scancode(SDL_Scancode scancode);

// One SDL key-down (down) or key-up. mod is the SDL modifier state with the
// event (KMOD_*). Appends the resulting events, if any, to queue.
void sdl_keyboard_key(sdl_keyboard *keyboard, sdl_event_queue *queue, SDL_Keycode sym,
                      SDL_Scancode scancode, uint16_t mod, bool down);

// One SDL text event (UTF-8). Each printable ASCII byte becomes a character
// event; other bytes are dropped.
void sdl_keyboard_text(sdl_keyboard *keyboard, sdl_event_queue *queue, const char *text);
