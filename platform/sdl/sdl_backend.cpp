// The SDL backend: a real window, keyboard and sound through SDL2 and
// SDL2_mixer.
//
// The window is a menu bar drawn here (SDL has no native menus) above the
// game's 640x432 picture. The bar shows the popup titles in a small built-in
// font; a click on a title first hands out a PLAT_EV_MENU_OPEN event, so the
// game can set the check marks, and the dropdown is drawn on the next call
// for input. Releasing the button on an item gives PLAT_EV_COMMAND with its
// command; a click elsewhere, Escape or the window losing focus closes the
// dropdown. When the window is enlarged, bar and picture grow by the largest
// whole factor that fits, nearest-neighbour, centred with black around.
//
// Keys (sdl_keys.cpp): Insert, End, Down, Page Down, Left, Clear (keypad 5),
// Right, Home, Up, Page Up and Delete give key-down and key-up events, the
// keypad giving the same ids while Num Lock is off; any other key but Shift,
// Ctrl, Alt and the like gives key events for PLAT_KEY_OTHER so the order of
// presses is kept. Characters are the printable ASCII of SDL's text input,
// plus Enter, Backspace, Tab, Escape and Ctrl+letter (1..26) from the
// key-downs. With Alt held, a letter or a digit of the main rows gives one
// PLAT_EV_ALT_CHAR, a movement key its key events, and every other key nothing.
//
// Sound is optional: when no audio device opens, sounds and music are silent.
// One WAV chunk plays at a time on channel 0; music is one SDL_mixer music.

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstring>

#include "platform/backend.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_menu_bar.h"

namespace {

constexpr int sound_channel = 0;

// Colours, 0xRRGGBB.
constexpr uint32_t colour_bar = 0xC8C8C8;
constexpr uint32_t colour_bar_rule = 0x808080;
constexpr uint32_t colour_text = 0x000000;
constexpr uint32_t colour_highlight = 0x283048;
constexpr uint32_t colour_highlight_text = 0xFFFFFF;
constexpr uint32_t colour_dropdown = 0xE0E0E0;
constexpr uint32_t colour_dropdown_border = 0x404040;
constexpr uint32_t colour_separator = 0x909090;

struct sdl_state {
    bool video = false;
    bool audio = false;
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    bool have_frame = false;
    // The buffer of the last present, which stays alive until the next one:
    // a lost texture is filled again from it.
    const uint32_t *frame = nullptr;
    bool repaint_pending = false;
    bool dropdown_deferred = false;  // a dropdown opened; it is drawn once the game had its say
    bool escape_taken = false;       // Escape closed a dropdown; its release is not the game's either
    sdl_event_queue queue;
    sdl_keyboard keyboard;
    Mix_Chunk *chunk = nullptr;
    Mix_Music *music = nullptr;
};

sdl_state st;
sdl_menu_bar bar;

// ---- drawing ----

// Filled rectangles in window pixels, sent to the renderer in batches.
struct rect_batch {
    SDL_Rect rects[256];
    int count = 0;
};

void flush(rect_batch *batch) {
    if (batch->count) SDL_RenderFillRects(st.renderer, batch->rects, batch->count);
    batch->count = 0;
}

void add_rect(rect_batch *batch, int x, int y, int w, int h) {
    if (batch->count == static_cast<int>(sizeof batch->rects / sizeof batch->rects[0])) flush(batch);
    batch->rects[batch->count++] = SDL_Rect{x, y, w, h};
}

void set_colour(uint32_t rgb) {
    SDL_SetRenderDrawColor(st.renderer, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255);
}

// A rectangle in bar units.
void fill_box(const sdl_rect &box, int scale, uint32_t rgb) {
    set_colour(rgb);
    SDL_Rect r{box.x * scale, box.y * scale, box.w * scale, box.h * scale};
    SDL_RenderFillRect(st.renderer, &r);
}

// Text with its top-left corner at (x, y) in bar units.
void draw_text(const char *text, int x, int y, int scale, uint32_t rgb) {
    set_colour(rgb);
    rect_batch batch;
    for (const char *p = text; *p; ++p, x += sdl_font_advance)
        for (int row = 0; row < sdl_font_height; ++row)
            for (int col = 0; col < sdl_font_width; ++col)
                if (sdl_font_pixel(*p, col, row))
                    add_rect(&batch, (x + col) * scale, (y + row) * scale, scale, scale);
    flush(&batch);
}

void draw_check(int x, int y, int scale, uint32_t rgb) {
    set_colour(rgb);
    rect_batch batch;
    for (int row = 0; row < sdl_check_height; ++row)
        for (int col = 0; col < sdl_check_width; ++col)
            if (sdl_check_pixel(col, row)) add_rect(&batch, (x + col) * scale, (y + row) * scale, scale, scale);
    flush(&batch);
}

void draw_bar(const sdl_window_layout &layout, int width) {
    int scale = layout.scale;
    int units = width / scale + 1;
    fill_box(sdl_rect{0, 0, units, sdl_bar_height - 1}, scale, colour_bar);
    fill_box(sdl_rect{0, sdl_bar_height - 1, units, 1}, scale, colour_bar_rule);
    for (int m = 0; m < bar.menu_count; ++m) {
        sdl_rect title = sdl_menu_title_rect(bar, m);
        bool lit = m == bar.open || (bar.open < 0 && m == bar.hot_title);
        if (lit) fill_box(title, scale, colour_highlight);
        draw_text(bar.menus[m].title, title.x + sdl_title_padding, sdl_bar_text_top, scale,
                  lit ? colour_highlight_text : colour_text);
    }
}

void draw_dropdown(const sdl_window_layout &layout, int width) {
    int scale = layout.scale;
    int units = width / scale;
    const sdl_bar_menu &menu = bar.menus[bar.open];
    sdl_rect box = sdl_menu_dropdown_rect(bar, bar.open, units);
    fill_box(box, scale, colour_dropdown_border);
    fill_box(sdl_rect{box.x + 1, box.y + 1, box.w - 2, box.h - 2}, scale, colour_dropdown);
    for (int i = 0; i < menu.item_count; ++i) {
        const sdl_bar_item &item = menu.items[i];
        sdl_rect r = sdl_menu_item_rect(bar, bar.open, i, units);
        if (!item.text[0]) {
            fill_box(sdl_rect{r.x + 3, r.y + r.h / 2, r.w - 6, 1}, scale, colour_separator);
            continue;
        }
        bool lit = i == bar.hot_item;
        if (lit) fill_box(r, scale, colour_highlight);
        uint32_t ink = lit ? colour_highlight_text : colour_text;
        if (item.checked)
            draw_check(r.x + (sdl_item_gutter - 1 - sdl_check_width) / 2, r.y + sdl_item_text_top, scale, ink);
        draw_text(item.text, box.x + sdl_item_gutter, r.y + sdl_item_text_top, scale, ink);
    }
}

void repaint() {
    st.repaint_pending = false;
    if (!st.renderer) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(st.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    sdl_window_layout layout = sdl_layout_window(w, h);
    SDL_SetRenderDrawColor(st.renderer, 0, 0, 0, 255);
    SDL_RenderClear(st.renderer);
    if (st.have_frame && st.texture) {
        SDL_Rect dst{layout.picture.x, layout.picture.y, layout.picture.w, layout.picture.h};
        SDL_RenderCopy(st.renderer, st.texture, nullptr, &dst);
    }
    draw_bar(layout, w);
    if (bar.open >= 0 && st.dropdown_deferred) st.repaint_pending = true;  // drawn on the next input call
    else if (bar.open >= 0) draw_dropdown(layout, w);
    SDL_RenderPresent(st.renderer);
}

bool make_texture() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    st.texture = SDL_CreateTexture(st.renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   plat_client_width, plat_client_height);
    if (!st.texture) return false;
    SDL_SetTextureBlendMode(st.texture, SDL_BLENDMODE_NONE);
    if (st.have_frame)
        SDL_UpdateTexture(st.texture, nullptr, st.frame, plat_client_width * static_cast<int>(sizeof(uint32_t)));
    return true;
}

// ---- input ----

void push_simple(plat_event_kind kind, int code = 0) {
    plat_event event{};
    event.kind = kind;
    event.code = code;
    sdl_queue_push(&st.queue, event);
}

// A mouse position in bar units and the window's width in bar units.
struct bar_point {
    int x, y, width;
};

bar_point to_bar_units(int window_x, int window_y) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(st.window, &ww, &wh);
    if (SDL_GetRendererOutputSize(st.renderer, &ow, &oh) != 0) ow = ww, oh = wh;
    if (ww <= 0 || wh <= 0) ww = ow, wh = oh;
    int px = ww > 0 ? window_x * ow / ww : window_x;
    int py = wh > 0 ? window_y * oh / wh : window_y;
    sdl_window_layout layout = sdl_layout_window(ow, oh);
    return bar_point{px / layout.scale, py / layout.scale, ow / layout.scale};
}

void apply(const sdl_menu_outcome &outcome) {
    if (outcome.redraw) st.repaint_pending = true;
    if (outcome.kind == SDL_MENU_OPENED) {
        push_simple(PLAT_EV_MENU_OPEN);
        st.dropdown_deferred = true;
    }
    if (outcome.kind == SDL_MENU_CHOSEN) push_simple(PLAT_EV_COMMAND, outcome.command);
}

void close_menu() {
    if (sdl_menu_close(&bar)) st.repaint_pending = true;
}

void translate_window_event(const SDL_WindowEvent &w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE:
            push_simple(PLAT_EV_CLOSE);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            st.repaint_pending = true;
            push_simple(PLAT_EV_PAINT);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            st.repaint_pending = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            close_menu();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (bar.open < 0 && bar.hot_title >= 0) {
                bar.hot_title = -1;
                st.repaint_pending = true;
            }
            break;
        default:
            break;
    }
}

void translate(const SDL_Event &e) {
    switch (e.type) {
        case SDL_QUIT:
            push_simple(PLAT_EV_CLOSE);
            break;
        case SDL_WINDOWEVENT:
            translate_window_event(e.window);
            break;
        case SDL_KEYDOWN:
            if (bar.open >= 0 && e.key.keysym.sym == SDLK_ESCAPE) {
                close_menu();
                st.keyboard.drop_next_text = true;
                st.escape_taken = true;
                break;
            }
            sdl_keyboard_key(&st.keyboard, &st.queue, e.key.keysym.sym, e.key.keysym.scancode,
                             e.key.keysym.mod, true);
            break;
        case SDL_KEYUP:
            if (st.escape_taken && e.key.keysym.sym == SDLK_ESCAPE) {
                st.escape_taken = false;
                break;
            }
            sdl_keyboard_key(&st.keyboard, &st.queue, e.key.keysym.sym, e.key.keysym.scancode,
                             e.key.keysym.mod, false);
            break;
        case SDL_TEXTINPUT:
            sdl_keyboard_text(&st.keyboard, &st.queue, e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (st.window && e.button.button == SDL_BUTTON_LEFT) {
                bar_point p = to_bar_units(e.button.x, e.button.y);
                apply(e.type == SDL_MOUSEBUTTONDOWN ? sdl_menu_press(&bar, p.x, p.y, p.width)
                                                    : sdl_menu_release(&bar, p.x, p.y, p.width));
            }
            break;
        case SDL_MOUSEMOTION:
            if (st.window) {
                bar_point p = to_bar_units(e.motion.x, e.motion.y);
                apply(sdl_menu_move(&bar, p.x, p.y, p.width));
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            if (st.renderer) {
                if (st.texture) SDL_DestroyTexture(st.texture);
                st.texture = nullptr;
                make_texture();
                st.repaint_pending = true;
            }
            break;
        default:
            break;
    }
}

// ---- sound ----

void sdl_stop_sound() {
    if (!st.audio) return;
    Mix_HaltChannel(sound_channel);
    if (st.chunk) Mix_FreeChunk(st.chunk);
    st.chunk = nullptr;
}

// Plays a freshly loaded chunk in place of the last one; a synchronous play
// returns when it ends (or a little after its length, should the device stall).
void play_chunk(Mix_Chunk *chunk, bool wait) {
    sdl_stop_sound();
    if (!chunk) return;
    st.chunk = chunk;
    if (Mix_PlayChannel(sound_channel, chunk, 0) < 0) {
        sdl_stop_sound();
        return;
    }
    if (!wait) return;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    uint32_t limit = 10000;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        uint32_t bytes_per_second = static_cast<uint32_t>(frequency) * static_cast<uint32_t>(channels) *
                                    (SDL_AUDIO_BITSIZE(format) / 8u);
        if (bytes_per_second) limit = static_cast<uint32_t>(uint64_t{chunk->alen} * 1000u / bytes_per_second) + 1000u;
    }
    uint32_t start = SDL_GetTicks();
    while (Mix_Playing(sound_channel) && SDL_GetTicks() - start < limit) SDL_Delay(5);
}

void sdl_play_wav(const uint8_t *data, size_t size, plat_sound_mode mode) {
    if (!st.audio) return;
    sdl_stop_sound();
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return;
    SDL_RWops *rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return;
    play_chunk(Mix_LoadWAV_RW(rw, 1), mode == PLAT_SOUND_SYNC);
}

void sdl_play_wav_file(const char *path) {
    if (!st.audio) return;
    sdl_stop_sound();
    if (!path || !*path) return;
    play_chunk(Mix_LoadWAV(path), false);
}

void sdl_music_close() {
    if (!st.music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(st.music);
    st.music = nullptr;
}

void sdl_music_open(const char *path) {
    if (!st.audio) return;
    sdl_music_close();
    if (path && *path) st.music = Mix_LoadMUS(path);
}

void sdl_music_play_repeat() {
    if (st.music) Mix_PlayMusic(st.music, -1);
}
void sdl_music_pause() {
    if (st.music) Mix_PauseMusic();
}
void sdl_music_resume() {
    if (st.music) Mix_ResumeMusic();
}
void sdl_music_stop() {
    if (st.music) Mix_HaltMusic();
}

// ---- the table ----

void sdl_close_window() {
    if (st.texture) SDL_DestroyTexture(st.texture);
    if (st.renderer) SDL_DestroyRenderer(st.renderer);
    if (st.window) SDL_DestroyWindow(st.window);
    st.texture = nullptr;
    st.renderer = nullptr;
    st.window = nullptr;
    st.have_frame = false;
    st.frame = nullptr;
    st.repaint_pending = false;
    st.dropdown_deferred = false;
    sdl_menu_bar_set(&bar, nullptr, 0);
}

// True when SDL_VIDEODRIVER (a comma-separated list) names the driver.
bool driver_requested(const char *driver) {
    const char *list = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!list || !driver) return false;
    size_t n = std::strlen(driver);
    for (const char *p = list; *p;) {
        const char *end = std::strchr(p, ',');
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (len == n && SDL_strncasecmp(p, driver, n) == 0) return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

bool sdl_init() {
    if (st.video) return true;
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // the window's close box is PLAT_EV_CLOSE only
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");    // a turn-based game may sit idle
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return false;
    // Without a display SDL falls back to drivers whose windows nobody sees;
    // those count only when asked for by name.
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
        !driver_requested(driver)) {
        SDL_Quit();
        return false;
    }
    st = sdl_state{};
    st.video = true;
    sdl_menu_bar_set(&bar, nullptr, 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        Mix_Init(MIX_INIT_MID | MIX_INIT_OGG | MIX_INIT_MP3);
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            st.audio = true;
        } else {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    return true;
}

void sdl_shutdown() {
    if (!st.video) return;
    sdl_close_window();
    if (st.audio) {
        sdl_stop_sound();
        sdl_music_close();
        Mix_CloseAudio();
        Mix_Quit();
    }
    SDL_Quit();
    st.video = false;
    st.audio = false;
    sdl_queue_clear(&st.queue);
}

bool sdl_open_window(const char *title, const plat_menu *menus, int menu_count) {
    if (!st.video) return false;
    sdl_close_window();
    st.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 sdl_window_base_width, sdl_window_base_height, SDL_WINDOW_RESIZABLE);
    if (st.window) st.renderer = SDL_CreateRenderer(st.window, -1, 0);
    if (!st.renderer || !make_texture()) {
        sdl_close_window();
        return false;
    }
    SDL_SetWindowMinimumSize(st.window, sdl_window_base_width, sdl_window_base_height);
    sdl_menu_bar_set(&bar, menus, menu_count);
    SDL_StartTextInput();
    repaint();
    return true;
}

void sdl_check_menu_radio(int first, int last, int checked) {
    sdl_menu_bar_check_radio(&bar, first, last, checked);
    if (bar.open >= 0) st.repaint_pending = true;
}

bool sdl_next_input(plat_event *event, uint32_t timeout_ms) {
    if (!st.video) return false;
    // A dropdown announced by the last PLAT_EV_MENU_OPEN is drawn now that the
    // game has set its check marks. Other changes are drawn as they happen,
    // so a chosen command's dropdown is gone before the command runs.
    st.dropdown_deferred = false;
    if (st.repaint_pending) repaint();
    if (sdl_queue_pop(&st.queue, event)) return true;
    uint32_t start = SDL_GetTicks();
    for (;;) {
        SDL_Event e;
        int got;
        if (timeout_ms == 0) {
            got = SDL_PollEvent(&e);
        } else if (timeout_ms == plat_forever) {
            got = SDL_WaitEvent(&e);
            if (!got) {
                SDL_Delay(10);  // the wait failed; do not spin
                continue;
            }
        } else {
            uint32_t spent = SDL_GetTicks() - start;
            uint32_t left = spent >= timeout_ms ? 0 : timeout_ms - spent;
            if (left > static_cast<uint32_t>(INT_MAX)) left = INT_MAX;
            got = left ? SDL_WaitEventTimeout(&e, static_cast<int>(left)) : SDL_PollEvent(&e);
        }
        if (!got) {
            if (st.repaint_pending) repaint();
            return false;
        }
        translate(e);
        if (st.repaint_pending && !st.dropdown_deferred) repaint();
        if (sdl_queue_pop(&st.queue, event)) return true;
    }
}

// One copy per changed frame, straight into the texture. A frame with no
// change is not painted again unless the window asked for a repaint (an
// expose, a resize, the menu bar).
void sdl_present(const uint32_t *pixels, bool changed, plat_frame_finish finish) {
    if (finish) finish();
    if (!st.texture || !pixels) return;
    bool new_frame = changed || !st.have_frame || pixels != st.frame;
    if (new_frame)
        SDL_UpdateTexture(st.texture, nullptr, pixels, plat_client_width * static_cast<int>(sizeof(uint32_t)));
    st.frame = pixels;
    st.have_frame = true;
    if (new_frame || st.repaint_pending) repaint();
}

void sdl_message_box(const char *text, const char *title) {
    if (!st.video) return;
    if (sdl_menu_close(&bar) || st.repaint_pending) repaint();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title ? title : "", text ? text : "", st.window);
}

uint32_t sdl_tick_count() { return SDL_GetTicks(); }
void sdl_sleep(uint32_t milliseconds) { SDL_Delay(milliseconds); }
bool sdl_login_name(char *buffer, size_t size) { return posix_login_name(buffer, size); }

}  // namespace

const plat_backend sdl_backend = {
    "sdl",
    sdl_init,
    sdl_shutdown,
    sdl_open_window,
    sdl_close_window,
    sdl_check_menu_radio,
    sdl_next_input,
    sdl_present,
    sdl_play_wav,
    sdl_stop_sound,
    sdl_play_wav_file,
    sdl_music_open,
    sdl_music_play_repeat,
    sdl_music_pause,
    sdl_music_resume,
    sdl_music_stop,
    sdl_music_close,
    sdl_message_box,
    sdl_tick_count,
    sdl_sleep,
    sdl_login_name,
};
