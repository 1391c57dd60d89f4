// The SDL backend end to end on SDL's dummy video and audio drivers: it
// starts and opens its window without a display or a sound device, turns
// SDL events into the game's events, and stays silent on bad sound input.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_menu_bar.h"

namespace {

// Pushes raw SDL events into SDL's queue and checks which game events the backend's next_input
// hands out, and also tries drawing, sound and restarting. The fixture starts the backend on the
// dummy drivers, opens a window with the menus below and empties the queue, so that a test sees
// only what it pushed. A test then pushes input, collects the answers with take_all and compares
// them in order. The backend is one global object, so each test must leave it shut down for the
// next.
const plat_menu_item file_items[] = {{"Quit", 100}};
const plat_menu_item raster_items[] = {{"Double", 201}, {"Skip", 202}};
const plat_menu_item help_items[] = {{"About...", 300}};
// The last value is the number of items and must match the array named before it. The menu tests
// count menus and items from 0, so menu 1 is "Raster".
const plat_menu game_menus[] = {{"File", file_items, 1}, {"Raster", raster_items, 2}, {"Help", help_items, 1}};

class SdlBackend : public ::testing::Test {
protected:
    sdl_menu_bar layout;  // the same menus, for click positions

    void SetUp() override {
        // SDL picks its drivers when it is initialised, so both variables must be set before init.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(sdl_backend.init());
        ASSERT_TRUE(sdl_backend.open_window("Troxdelve", game_menus, 3));
        // Built from the same menus as the window, so that a click computed from this layout lands
        // where the backend has the title or item.
        sdl_menu_bar_set(&layout, game_menus, 3);
        drain_window_events();
    }
    void TearDown() override { sdl_backend.shutdown(); }

    // What the window system says about a new window (paint requests) is
    // not part of any test.
    void drain_window_events() {
        plat_event e;
        // A timeout of 0 takes what is queued without waiting, and the limit of 20 ends the loop
        // even if paint requests keep coming. The assertion needs a function that returns nothing.
        for (int i = 0; i < 20 && sdl_backend.next_input(&e, 0); ++i) ASSERT_EQ(e.kind, PLAT_EV_PAINT);
    }

    // Stops at 50 events, so a backend that keeps producing them fails a count instead of hanging
    // the test.
    static std::vector<plat_event> take_all() {
        std::vector<plat_event> out;
        plat_event e;
        while (out.size() < 50 && sdl_backend.next_input(&e, 0)) out.push_back(e);
        return out;
    }

    static void push_key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&e);
    }
    static void push_text(const char *text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // Copies at most one byte less than the field holds; as the event starts zeroed, the text
        // stays terminated even when cut short.
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    // A left click at the centre of r (bar units; the window is at its base size).
    static void push_click(const sdl_rect &r) {
        // Both halves of the click are queued, press before release, at the same point.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = r.x + r.w / 2;
            e.button.y = r.y + r.h / 2;
            SDL_PushEvent(&e);
        }
    }
};

std::vector<uint32_t> test_picture() {
    std::vector<uint32_t> pixels(static_cast<size_t>(plat_client_width) * plat_client_height);
    // The top byte is forced to 0xFF: pixel 1 is 0x9E3779B1 and becomes 0xFF3779B1.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u) | 0xFF000000u;
    return pixels;
}

TEST_F(SdlBackend, PresentsAndWaitsQuietlyWithoutInput) {
    std::vector<uint32_t> picture = test_picture();
    sdl_backend.present(picture.data(), true, nullptr);
    sdl_backend.present(picture.data(), false, nullptr);  // the same frame again: shown without a copy
    plat_event e;
    EXPECT_FALSE(sdl_backend.next_input(&e, 0));
    uint32_t start = sdl_backend.tick_count();
    EXPECT_FALSE(sdl_backend.next_input(&e, 20));
    // A wide limit for a wait of 20 milliseconds, so a busy machine passes while a wait that
    // ignores its timeout does not.
    EXPECT_LT(sdl_backend.tick_count() - start, 2000u);
}

TEST_F(SdlBackend, KeyAndTextEventsBecomeGameEvents) {
    push_key(SDL_KEYDOWN, SDLK_1, SDL_SCANCODE_1, KMOD_LALT);
    push_text("1");
    push_key(SDL_KEYUP, SDLK_1, SDL_SCANCODE_1, KMOD_LALT);
    push_text("hi");
    push_key(SDL_KEYDOWN, SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE);
    push_key(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
    std::vector<plat_event> got = take_all();
    // Alt+1 gives one event, and its text "1" and its release give none; "hi" gives two; keypad 8
    // without num lock gives the up arrow; Ctrl+C gives a key press and then the character 3. That
    // makes 1 + 2 + 1 + 2 = 6.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].kind, PLAT_EV_ALT_CHAR);
    EXPECT_EQ(got[0].code, '1');
    EXPECT_EQ(got[1].kind, PLAT_EV_CHAR);
    EXPECT_EQ(got[1].code, 'h');
    EXPECT_EQ(got[2].code, 'i');
    EXPECT_EQ(got[3].kind, PLAT_EV_KEY_DOWN);
    EXPECT_EQ(got[3].key, PLAT_KEY_UP);
    EXPECT_TRUE(got[3].key_held);
    EXPECT_EQ(got[4].kind, PLAT_EV_KEY_DOWN);
    EXPECT_EQ(got[4].key, PLAT_KEY_OTHER);
    EXPECT_EQ(got[5].kind, PLAT_EV_CHAR);
    EXPECT_EQ(got[5].code, 3);
}

TEST_F(SdlBackend, MenuClicksAnnounceTheMenuThenGiveTheCommand) {
    push_click(sdl_menu_title_rect(layout, 1));
    std::vector<plat_event> got = take_all();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, PLAT_EV_MENU_OPEN);
    // Called while the dropdown is open: the next click must still find the item in its place.
    sdl_backend.check_menu_radio(201, 202, 201);

    // Item 1 of menu 1 is "Skip", whose command is 202. Choosing it also closes the dropdown, so
    // the title click further down opens it anew.
    push_click(sdl_menu_item_rect(layout, 1, 1, sdl_window_base_width));
    got = take_all();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, PLAT_EV_COMMAND);
    EXPECT_EQ(got[0].code, 202);

    // Escape closes an open dropdown and is neither typed nor pressed for the
    // game; the item's place is then only the picture.
    push_click(sdl_menu_title_rect(layout, 1));
    push_key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE);
    push_key(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE);
    // The same spot that gave command 202 before. With the dropdown closed it must give nothing,
    // which leaves the menu opening as the one event.
    push_click(sdl_menu_item_rect(layout, 1, 1, sdl_window_base_width));
    got = take_all();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, PLAT_EV_MENU_OPEN);
}

TEST_F(SdlBackend, WindowRequestsBecomeCloseAndPaint) {
    struct window_case {
        Uint32 type;
        Uint8 window_event;
        plat_event_kind expected;
    };
    const window_case cases[] = {
        {SDL_QUIT, 0, PLAT_EV_CLOSE},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, PLAT_EV_CLOSE},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, PLAT_EV_PAINT},
    };
    for (const window_case &c : cases) {
        SDL_Event e{};
        e.type = c.type;
        // Matters for the window events only; a quit event has no such field, and its row holds 0.
        e.window.event = c.window_event;
        SDL_PushEvent(&e);
        // Taken after each push, so that one request must give exactly one event and cannot borrow
        // another's.
        std::vector<plat_event> got = take_all();
        ASSERT_EQ(got.size(), 1u) << "SDL event " << c.type << "/" << int(c.window_event);
        EXPECT_EQ(got[0].kind, c.expected);
    }
}

TEST_F(SdlBackend, BadSoundAndMusicAreSilent) {
    uint8_t garbage[257];
    // Computed, not random, so each run plays the same bytes: 11, 48, 85 and so on.
    for (size_t i = 0; i < sizeof garbage; ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    sdl_backend.play_wav(garbage, sizeof garbage, PLAT_SOUND_SYNC);
    sdl_backend.play_wav(garbage, sizeof garbage, PLAT_SOUND_ASYNC);
    // The header claims a size of 0x7FFFFFFF in a buffer of 257 bytes. The length 20 is given
    // because the text contains zero bytes.
    std::memcpy(garbage, "RIFF\xff\xff\xff\x7fWAVEfmt \x10\0\0\0", 20);  // a header that lies
    sdl_backend.play_wav(garbage, sizeof garbage, PLAT_SOUND_ASYNC);
    // Cut off right after "WAVE", before any format chunk.
    sdl_backend.play_wav(garbage, 12, PLAT_SOUND_SYNC);
    sdl_backend.play_wav(nullptr, 0, PLAT_SOUND_ASYNC);
    sdl_backend.stop_sound();
    sdl_backend.play_wav_file("/nonexistent/troxdelve/sound.wav");
    sdl_backend.play_wav_file("");
    sdl_backend.music_open("/nonexistent/troxdelve/music file.mid");
    sdl_backend.music_play_repeat();
    sdl_backend.music_pause();
    sdl_backend.music_resume();
    sdl_backend.music_stop();
    sdl_backend.music_close();
    // A second close, and a play after it, must be accepted with no music open.
    sdl_backend.music_close();
    sdl_backend.music_play_repeat();

    // A real, short sound played synchronously comes back.
    const int frames = 441;
    // A header of 44 bytes and 441 samples of 2 bytes make 926. The zeros are silence, and at
    // 44100 samples a second they last 10 milliseconds.
    std::vector<uint8_t> wav(44 + frames * 2, 0);
    // Writes the low byte first, as WAV files need on any machine: 44100 is 0xAC44 and is stored
    // as 44 AC 00 00.
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    std::memcpy(&wav[0], "RIFF", 4);
    // The size leaves out the first 8 bytes of the file: 926 - 8 = 918.
    put(4, static_cast<uint32_t>(wav.size() - 8), 4);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);  // PCM
    put(22, 1, 2);  // mono
    put(24, 44100, 4);
    // Bytes per second: 44100 samples of 2 bytes in one channel.
    put(28, 88200, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    std::memcpy(&wav[36], "data", 4);
    put(40, frames * 2, 4);
    uint32_t start = sdl_backend.tick_count();
    sdl_backend.play_wav(wav.data(), wav.size(), PLAT_SOUND_SYNC);
    // Far above the 10 milliseconds of sound; it catches a synchronous play that does not return.
    EXPECT_LT(sdl_backend.tick_count() - start, 3000u);
    sdl_backend.play_wav(wav.data(), wav.size(), PLAT_SOUND_ASYNC);
    sdl_backend.stop_sound();

    plat_event e;
    // Playing and stopping sounds must not leave an event for the game.
    EXPECT_FALSE(sdl_backend.next_input(&e, 0));
}

TEST_F(SdlBackend, ClosesAndStartsAgain) {
    sdl_backend.close_window();
    std::vector<uint32_t> picture = test_picture();
    sdl_backend.present(picture.data(), true, nullptr);  // no window: nothing to draw on
    // Closing the window does not end the backend, so a new one opens without another init.
    ASSERT_TRUE(sdl_backend.open_window("Again", game_menus, 3));
    sdl_backend.present(picture.data(), true, nullptr);
    sdl_backend.shutdown();
    plat_event e;
    // After a shutdown, input and drawing must still return quietly. A later start needs init
    // first and then the window.
    EXPECT_FALSE(sdl_backend.next_input(&e, 0));
    sdl_backend.present(picture.data(), true, nullptr);
    ASSERT_TRUE(sdl_backend.init());
    ASSERT_TRUE(sdl_backend.open_window("Troxdelve", game_menus, 3));
    drain_window_events();
    char name[64];
    // Whether there is a name depends on the machine, so only a name that is given gets checked.
    if (sdl_backend.login_name(name, sizeof name)) {
        EXPECT_GT(std::strlen(name), 0u);
    }
}

// Does without the fixture, whose SetUp would ask for the dummy driver by name.
TEST(SdlBackendStart, NeverSettlesForAWindowNobodySees) {
    // With no display to be had, SDL falls back to its offscreen driver; the
    // backend refuses it unless it is asked for by name.
    const char *names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // The values are copied because changing the environment can invalidate what getenv returned;
    // had tells an unset variable from an empty one.
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char *v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
        unsetenv(names[i]);
    }
    // Either outcome is accepted, as a machine may offer a display without these variables. Only a
    // successful start has a driver to check.
    if (sdl_backend.init()) {
        const char *driver = SDL_GetCurrentVideoDriver();
        ASSERT_NE(driver, nullptr);
        EXPECT_STRNE(driver, "offscreen");
        EXPECT_STRNE(driver, "dummy");
        sdl_backend.shutdown();
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_TRUE(sdl_backend.init());
    sdl_backend.shutdown();
    // Puts back what was there, including the absence of a variable, so that later tests see the
    // environment unchanged.
    for (int i = 0; i < 3; ++i) {
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
        else unsetenv(names[i]);
    }
}

}  // namespace
