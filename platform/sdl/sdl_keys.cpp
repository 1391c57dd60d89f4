// Keyboard translation for the SDL backend (see sdl_keys.h).
//
// A key-down gives, in this order:
//   - a key event: the movement key's id (Insert, End, Down, Page Down, Left,
//     Clear, Right, Home, Up, Page Up, Delete; the keypad gives the same ids
//     while Num Lock is off), or PLAT_KEY_OTHER for any other non-modifier
//     key pressed without Alt;
//   - a character for Enter (13), Backspace (8), Tab (9), Escape (27), and
//     Ctrl+letter (1..26) when Alt is not held;
//   - with Alt held, an Alt character for a letter (lower case) or a digit of
//     the main rows, and nothing else.
// Printable characters come from the text event that follows the key-down,
// unless the key-down was one of the cases above.

#include "platform/sdl/sdl_keys.h"

namespace {

struct movement_entry {
    SDL_Scancode scancode;
    plat_key key;
    bool keypad;
};

const movement_entry movement_keys[] = {
    {SDL_SCANCODE_INSERT, PLAT_KEY_INSERT, false},
    {SDL_SCANCODE_END, PLAT_KEY_END, false},
    {SDL_SCANCODE_DOWN, PLAT_KEY_DOWN, false},
    {SDL_SCANCODE_PAGEDOWN, PLAT_KEY_PAGE_DOWN, false},
    {SDL_SCANCODE_LEFT, PLAT_KEY_LEFT, false},
    {SDL_SCANCODE_CLEAR, PLAT_KEY_CLEAR, false},
    {SDL_SCANCODE_RIGHT, PLAT_KEY_RIGHT, false},
    {SDL_SCANCODE_HOME, PLAT_KEY_HOME, false},
    {SDL_SCANCODE_UP, PLAT_KEY_UP, false},
    {SDL_SCANCODE_PAGEUP, PLAT_KEY_PAGE_UP, false},
    {SDL_SCANCODE_DELETE, PLAT_KEY_DELETE, false},
    {SDL_SCANCODE_KP_0, PLAT_KEY_INSERT, true},
    {SDL_SCANCODE_KP_1, PLAT_KEY_END, true},
    {SDL_SCANCODE_KP_2, PLAT_KEY_DOWN, true},
    {SDL_SCANCODE_KP_3, PLAT_KEY_PAGE_DOWN, true},
    {SDL_SCANCODE_KP_4, PLAT_KEY_LEFT, true},
    {SDL_SCANCODE_KP_5, PLAT_KEY_CLEAR, true},
    {SDL_SCANCODE_KP_6, PLAT_KEY_RIGHT, true},
    {SDL_SCANCODE_KP_7, PLAT_KEY_HOME, true},
    {SDL_SCANCODE_KP_8, PLAT_KEY_UP, true},
    {SDL_SCANCODE_KP_9, PLAT_KEY_PAGE_UP, true},
    {SDL_SCANCODE_KP_PERIOD, PLAT_KEY_DELETE, true},
    {SDL_SCANCODE_KP_CLEAR, PLAT_KEY_CLEAR, true},
};

bool is_modifier_key(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
        case SDL_SCANCODE_MODE:
            return true;
        default:
            return false;
    }
}

// Enter, Backspace, Tab and Escape as characters; 0 for other keys.
int control_character(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

// The character a key gives with Alt: a letter of the layout (lower case) or
// a digit of the main rows, found by position when the layout puts other
// symbols there. 0 for every other key, the keypad and function keys included.
int alt_character(SDL_Keycode sym, SDL_Scancode scancode) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<int>(sym);
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<int>(sym);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    return 0;
}

plat_event key_event(plat_key key, bool keypad, uint16_t mod, bool down) {
    plat_event event{};
    event.kind = down ? PLAT_EV_KEY_DOWN : PLAT_EV_KEY_UP;
    event.key = key;
    event.keypad = keypad;
    event.shift = (mod & KMOD_SHIFT) != 0;
    event.ctrl = (mod & KMOD_CTRL) != 0;
    event.num_lock = (mod & KMOD_NUM) != 0;
    event.key_held = down;
    return event;
}

plat_event char_event(plat_event_kind kind, int code) {
    plat_event event{};
    event.kind = kind;
    event.code = code;
    return event;
}

}  // namespace

bool sdl_queue_push(sdl_event_queue *queue, const plat_event &event) {
    if (queue->count >= sdl_queue_capacity) return false;
    queue->items[(queue->head + queue->count) % sdl_queue_capacity] = event;
    ++queue->count;
    return true;
}

bool sdl_queue_pop(sdl_event_queue *queue, plat_event *event) {
    if (queue->count == 0) return false;
    *event = queue->items[queue->head];
    queue->head = (queue->head + 1) % sdl_queue_capacity;
    --queue->count;
    return true;
}

void sdl_queue_clear(sdl_event_queue *queue) {
    queue->head = 0;
    queue->count = 0;
}

bool sdl_keypad_scancode(SDL_Scancode scancode) {
    for (const movement_entry &entry : movement_keys)
        if (entry.scancode == scancode) return entry.keypad;
    return false;
}

plat_key sdl_movement_key(SDL_Scancode scancode, uint16_t mod) {
    bool num_lock = (mod & KMOD_NUM) != 0;
    for (const movement_entry &entry : movement_keys)
        if (entry.scancode == scancode) return (entry.keypad && num_lock) ? PLAT_KEY_NONE : entry.key;
    return PLAT_KEY_NONE;
}

void sdl_keyboard_key(sdl_keyboard *keyboard, sdl_event_queue *queue, SDL_Keycode sym,
                      SDL_Scancode scancode, uint16_t mod, bool down) {
    bool alt = (mod & KMOD_ALT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    // The text event that follows belongs to this key-down: keep it only when
    // the key is an ordinary character key typed without Ctrl or Alt.
    if (down) keyboard->drop_next_text = true;

    plat_key key = sdl_movement_key(scancode, mod);
    if (key != PLAT_KEY_NONE) {
        sdl_queue_push(queue, key_event(key, sdl_keypad_scancode(scancode), mod, down));
        return;
    }
    if (alt) {
        int c = down ? alt_character(sym, scancode) : 0;
        if (c) sdl_queue_push(queue, char_event(PLAT_EV_ALT_CHAR, c));
        return;
    }
    if (is_modifier_key(scancode)) {
        if (down) keyboard->drop_next_text = false;
        return;
    }
    sdl_queue_push(queue, key_event(PLAT_KEY_OTHER, false, mod, down));
    if (!down) return;
    if (int c = control_character(sym)) {
        sdl_queue_push(queue, char_event(PLAT_EV_CHAR, c));
        return;
    }
    if (ctrl) {
        if (sym >= SDLK_a && sym <= SDLK_z)
            sdl_queue_push(queue, char_event(PLAT_EV_CHAR, static_cast<int>(sym - SDLK_a) + 1));
        return;
    }
    keyboard->drop_next_text = false;
}

void sdl_keyboard_text(sdl_keyboard *keyboard, sdl_event_queue *queue, const char *text) {
    if (keyboard->drop_next_text) {
        keyboard->drop_next_text = false;
        return;
    }
    for (const char *p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c <= 0x7E) sdl_queue_push(queue, char_event(PLAT_EV_CHAR, c));
    }
}
