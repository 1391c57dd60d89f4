// The SDL backend's display-free logic: keyboard translation, the menu bar's
// layout, hit-testing and mouse handling, and the whole-factor window layout.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_menu_bar.h"

namespace {

// ---- keyboard ----

// An event as the tests spell it: kind, key id and code.
struct ev {
    plat_event_kind kind;
    plat_key key;
    int code;
    // Compares kind, key and code, so whole event lists can be checked with one EXPECT_EQ.
    // Modifiers, the held flag and the keypad flag are not part of an ev; a test that cares about
    // them reads the raw events instead.
    bool operator==(const ev &) const = default;
};

// Spells a list for failure messages, with kinds and keys as their enum numbers. An empty list
// becomes "nothing", so that a press expected to give events but giving none still reads clearly.
std::string describe(const std::vector<ev> &events) {
    std::string s;
    for (const ev &e : events)
        s += "(" + std::to_string(e.kind) + "," + std::to_string(e.key) + "," + std::to_string(e.code) + ")";
    return s.empty() ? "nothing" : s;
}

// Key events are expected to carry code 0, and the character events below to carry PLAT_KEY_NONE.
// A stray value in the unused field therefore fails the comparison.
ev key_down(plat_key key) { return ev{PLAT_EV_KEY_DOWN, key, 0}; }
ev key_up(plat_key key) { return ev{PLAT_EV_KEY_UP, key, 0}; }
ev chr(int code) { return ev{PLAT_EV_CHAR, PLAT_KEY_NONE, code}; }
ev alt(int code) { return ev{PLAT_EV_ALT_CHAR, PLAT_KEY_NONE, code}; }

// One keyboard with its queue. The translation state lives in keyboard and carries over from one
// call to the next, so a test can check how one key affects the text that follows it.
struct keyboard_run {
    sdl_keyboard keyboard;
    sdl_event_queue queue;
    std::vector<plat_event> raw;

    void key(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod, bool down) {
        sdl_keyboard_key(&keyboard, &queue, sym, scancode, mod, down);
    }
    // A key-down, the text SDL sends with it (if any), and the key-up.
    void press(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod, const char *text) {
        // The order matters: whether a text is kept or dropped depends on the key-down that came
        // just before it, so the text must arrive between the down and the up.
        key(sym, scancode, mod, true);
        if (text) sdl_keyboard_text(&keyboard, &queue, text);
        key(sym, scancode, mod, false);
    }
    // Empties the queue into the short form. The full events are appended to raw, which is not
    // cleared between calls, so raw[0] is the first event taken since the run was made.
    std::vector<ev> take() {
        std::vector<ev> out;
        plat_event e;
        while (sdl_queue_pop(&queue, &e)) {
            raw.push_back(e);
            out.push_back(ev{e.kind, e.key, e.code});
        }
        return out;
    }
};

struct press_case {
    const char *name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    uint16_t mod;
    const char *text;  // what SDL's text input sends for the press, or nullptr
    std::vector<ev> expected;
};

// Each press must type its character exactly once, although SDL may report it twice, as a key and
// as text. Tab shows this: the key gives 9, and the "\t" text that follows adds nothing.
TEST(SdlKeyboard, PressesGiveTheirEvents) {
    const plat_key O = PLAT_KEY_OTHER;
    // Control letters give their place in the alphabet, so Ctrl+A is 1 and Ctrl+Z is 26. Alt
    // presses give a single ALT_CHAR and no key-down or key-up, or nothing at all where the key is
    // neither a letter nor a top-row digit. Alt digits go by scancode: the key at SDL_SCANCODE_1
    // gives '1' even when the layout puts '&' there.
    const press_case cases[] = {
        {"letter", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a", {key_down(O), chr('a'), key_up(O)}},
        {"shifted letter", SDLK_b, SDL_SCANCODE_B, KMOD_LSHIFT, "B", {key_down(O), chr('B'), key_up(O)}},
        {"digit", SDLK_7, SDL_SCANCODE_7, KMOD_NONE, "7", {key_down(O), chr('7'), key_up(O)}},
        {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, " ", {key_down(O), chr(' '), key_up(O)}},
        {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, {key_down(O), chr(13), key_up(O)}},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, nullptr, {key_down(O), chr(13), key_up(O)}},
        {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, nullptr, {key_down(O), chr(8), key_up(O)}},
        {"tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, "\t", {key_down(O), chr(9), key_up(O)}},
        {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, {key_down(O), chr(27), key_up(O)}},
        {"function key", SDLK_F5, SDL_SCANCODE_F5, KMOD_NONE, nullptr, {key_down(O), key_up(O)}},
        {"ctrl+a", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, "a", {key_down(O), chr(1), key_up(O)}},
        {"ctrl+z", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, nullptr, {key_down(O), chr(26), key_up(O)}},
        {"ctrl+shift+c", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LSHIFT, "C", {key_down(O), chr(3), key_up(O)}},
        {"ctrl+digit types nothing", SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL, "1", {key_down(O), key_up(O)}},
        {"ctrl+enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, nullptr, {key_down(O), chr(13), key_up(O)}},
        {"alt+letter", SDLK_x, SDL_SCANCODE_X, KMOD_LALT, "x", {alt('x')}},
        {"alt+shift+letter is lower case", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT | KMOD_LSHIFT, "Q", {alt('q')}},
        {"alt+digit once", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, "1", {alt('1')}},
        {"alt+shift+digit", SDLK_2, SDL_SCANCODE_2, KMOD_LALT | KMOD_LSHIFT, "@", {alt('2')}},
        {"alt+digit where the layout has a symbol", '&', SDL_SCANCODE_1, KMOD_LALT, "&", {alt('1')}},
        {"alt+zero where the layout has a symbol", 0xE0, SDL_SCANCODE_0, KMOD_LALT, "\xC3\xA0", {alt('0')}},
        {"ctrl+alt+letter", SDLK_k, SDL_SCANCODE_K, KMOD_LCTRL | KMOD_LALT, "k", {alt('k')}},
        {"alt+function key", SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT, nullptr, {}},
        {"alt+keypad digit", SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_LALT | KMOD_NUM, "1", {}},
        {"alt+punctuation", SDLK_PERIOD, SDL_SCANCODE_PERIOD, KMOD_LALT, ".", {}},
        {"alt+enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, nullptr, {}},
        {"keypad digit with num lock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, "8", {key_down(O), chr('8'), key_up(O)}},
        {"keypad period with num lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, ".", {key_down(O), chr('.'), key_up(O)}},
        {"keypad digit without num lock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, "8", {key_down(PLAT_KEY_UP), key_up(PLAT_KEY_UP)}},
        {"shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, nullptr, {}},
        {"alt alone", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, nullptr, {}},
        {"non-ASCII text is dropped", 0xE9, SDL_SCANCODE_2, KMOD_NONE, "\xC3\xA9", {key_down(O), key_up(O)}},
    };
    for (const press_case &c : cases) {
        // A fresh run for each case, so that a text still waiting to be dropped in one case cannot
        // affect the next.
        keyboard_run run;
        run.press(c.sym, c.scancode, c.mod, c.text);
        std::vector<ev> got = run.take();
        EXPECT_EQ(got, c.expected) << c.name << ": got " << describe(got);
    }
}

// The dedicated movement keys keep their meaning whatever Num Lock says. The keypad keys move only
// while Num Lock is off; with it on they must map to PLAT_KEY_NONE, because they then type digits
// or the period.
TEST(SdlKeyboard, MovementKeysByScancodeAndNumLock) {
    struct movement_case {
        SDL_Scancode scancode;
        plat_key key;
        bool keypad;
    };
    const movement_case cases[] = {
        {SDL_SCANCODE_INSERT, PLAT_KEY_INSERT, false},   {SDL_SCANCODE_END, PLAT_KEY_END, false},
        {SDL_SCANCODE_DOWN, PLAT_KEY_DOWN, false},       {SDL_SCANCODE_PAGEDOWN, PLAT_KEY_PAGE_DOWN, false},
        {SDL_SCANCODE_LEFT, PLAT_KEY_LEFT, false},       {SDL_SCANCODE_CLEAR, PLAT_KEY_CLEAR, false},
        {SDL_SCANCODE_RIGHT, PLAT_KEY_RIGHT, false},     {SDL_SCANCODE_HOME, PLAT_KEY_HOME, false},
        {SDL_SCANCODE_UP, PLAT_KEY_UP, false},           {SDL_SCANCODE_PAGEUP, PLAT_KEY_PAGE_UP, false},
        {SDL_SCANCODE_DELETE, PLAT_KEY_DELETE, false},   {SDL_SCANCODE_KP_0, PLAT_KEY_INSERT, true},
        {SDL_SCANCODE_KP_1, PLAT_KEY_END, true},         {SDL_SCANCODE_KP_2, PLAT_KEY_DOWN, true},
        {SDL_SCANCODE_KP_3, PLAT_KEY_PAGE_DOWN, true},   {SDL_SCANCODE_KP_4, PLAT_KEY_LEFT, true},
        {SDL_SCANCODE_KP_5, PLAT_KEY_CLEAR, true},       {SDL_SCANCODE_KP_6, PLAT_KEY_RIGHT, true},
        {SDL_SCANCODE_KP_7, PLAT_KEY_HOME, true},        {SDL_SCANCODE_KP_8, PLAT_KEY_UP, true},
        {SDL_SCANCODE_KP_9, PLAT_KEY_PAGE_UP, true},     {SDL_SCANCODE_KP_PERIOD, PLAT_KEY_DELETE, true},
    };
    for (const movement_case &c : cases) {
        EXPECT_EQ(sdl_movement_key(c.scancode, KMOD_NONE), c.key) << "scancode " << c.scancode;
        EXPECT_EQ(sdl_movement_key(c.scancode, KMOD_NUM), c.keypad ? PLAT_KEY_NONE : c.key)
            << "scancode " << c.scancode << " with Num Lock";
    }
    // The top-row 8 shares its digit with a keypad arrow, and plus and Enter sit on the keypad,
    // yet none of them is a movement key.
    for (SDL_Scancode other : {SDL_SCANCODE_A, SDL_SCANCODE_8, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_ENTER})
        EXPECT_EQ(sdl_movement_key(other, KMOD_NONE), PLAT_KEY_NONE) << "scancode " << other;
}

TEST(SdlKeyboard, KeyEventsCarryModifiersAndHeldState) {
    keyboard_run run;
    run.key(SDLK_HOME, SDL_SCANCODE_HOME, KMOD_LSHIFT | KMOD_RCTRL | KMOD_NUM, true);
    // The release comes with Shift and Ctrl already up, which shows that the modifiers are taken
    // from each event and not remembered from the key-down.
    run.key(SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NUM, false);
    run.key(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LALT, true);  // Alt does not hide a movement key
    run.key(SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, true);
    // An ASSERT, because the checks below index raw[0] to raw[3] and need those four events to
    // exist. It also fills raw, which stays empty until take() runs.
    ASSERT_EQ(run.take(), (std::vector<ev>{key_down(PLAT_KEY_HOME), key_up(PLAT_KEY_HOME), key_down(PLAT_KEY_LEFT),
                                           key_down(PLAT_KEY_LEFT)}));
    // These references point into raw's storage, so take() must not be called again while they are
    // in use: appending could move the vector's elements.
    const plat_event &down = run.raw[0], &up = run.raw[1];
    EXPECT_TRUE(down.shift && down.ctrl && down.num_lock && down.key_held);
    EXPECT_TRUE(!up.shift && !up.ctrl && up.num_lock && !up.key_held);
    // PLAT_KEY_LEFT comes from two physical keys here, the arrow in raw[2] and the keypad's 4 in
    // raw[3]. The keypad flag is what tells them apart.
    EXPECT_FALSE(down.keypad || run.raw[2].keypad) << "the dedicated keys";
    EXPECT_TRUE(run.raw[3].keypad) << "the keypad's 4";
}

TEST(SdlKeyboard, OnlyTheTextOfAHandledKeyIsDropped) {
    keyboard_run run;
    // Alt+1 with its text, then text with no key-down of its own (an input
    // method), then an ordinary press: only the first text is dropped.
    run.key(SDLK_1, SDL_SCANCODE_1, KMOD_LALT, true);
    // Alt+1 has already given its ALT_CHAR, so this text is the one to drop. Dropping it uses up
    // the pending drop, and the "ok" that follows gets through as two characters.
    sdl_keyboard_text(&run.keyboard, &run.queue, "1");
    sdl_keyboard_text(&run.keyboard, &run.queue, "ok");
    EXPECT_EQ(run.take(), (std::vector<ev>{alt('1'), chr('o'), chr('k')}));

    // A handled key whose text never comes must not swallow the next key's.
    run.key(SDLK_d, SDL_SCANCODE_D, KMOD_LCTRL, true);
    // By the time the next text arrives, Ctrl+D's pending drop must be gone. If it outlived this
    // key, the 'e' below would be lost.
    run.key(SDLK_d, SDL_SCANCODE_D, KMOD_NONE, false);
    run.key(SDLK_e, SDL_SCANCODE_E, KMOD_NONE, true);
    sdl_keyboard_text(&run.keyboard, &run.queue, "e");
    EXPECT_EQ(run.take(), (std::vector<ev>{key_down(PLAT_KEY_OTHER), chr(4), key_up(PLAT_KEY_OTHER),
                                           key_down(PLAT_KEY_OTHER), chr('e')}));
}

TEST(SdlKeyboard, TextKeepsPrintableAsciiInOrder) {
    keyboard_run run;
    // The edges of the printable range: '~' (0x7E) and space (0x20) stay, while 0x7F and 0x1F go,
    // as do the three bytes of the euro sign. The literal is split before "b" and "c" because both
    // are hex digits and would otherwise be read as part of the escape before them.
    sdl_keyboard_text(&run.keyboard, &run.queue, "A~ \x7F\x1F" "b\xE2\x82\xAC" "c");
    EXPECT_EQ(run.take(), (std::vector<ev>{chr('A'), chr('~'), chr(' '), chr('b'), chr('c')}));
}

TEST(SdlQueue, KeepsOrderAcrossWrapAndDropsWhenFull) {
    sdl_event_queue queue;
    plat_event e{};
    e.kind = PLAT_EV_CHAR;
    // Each round pushes and pops capacity - 10 events, so the next round starts that much further
    // along the ring. With a capacity above 20, the second round's events already run across the
    // end of the array.
    for (int round = 0; round < 3; ++round) {  // the head moves past the end of the array
        for (int i = 0; i < sdl_queue_capacity - 10; ++i) {
            e.code = i;
            ASSERT_TRUE(sdl_queue_push(&queue, e));
        }
        plat_event out;
        for (int i = 0; i < sdl_queue_capacity - 10; ++i) {
            ASSERT_TRUE(sdl_queue_pop(&queue, &out));
            ASSERT_EQ(out.code, i);
        }
        // Popping an empty queue must report false, which is also what ends the loop in
        // keyboard_run::take.
        EXPECT_FALSE(sdl_queue_pop(&queue, &out));
    }
    // The queue is empty again here, so exactly sdl_queue_capacity pushes must succeed; no slot is
    // held back to tell full from empty. The push after that is refused and leaves the count
    // alone.
    for (int i = 0; i < sdl_queue_capacity; ++i) ASSERT_TRUE(sdl_queue_push(&queue, e));
    EXPECT_FALSE(sdl_queue_push(&queue, e));
    EXPECT_EQ(queue.count, sdl_queue_capacity);
}

// ---- menu bar ----

const plat_menu_item file_items[] = {{"Quit", 100}};
// The entry with null text is a separator. It still takes up an index, so "Colour map 3" is item
// 3, not item 2.
const plat_menu_item raster_items[] = {{"Double", 201}, {"Skip", 202}, {nullptr, 0}, {"Colour map 3", 203}};
const plat_menu_item help_items[] = {{"About...", 300}};
// The last number is the length of the item array and must be kept in step with it by hand.
const plat_menu game_menus[] = {{"File", file_items, 1}, {"Raster", raster_items, 4}, {"Help", help_items, 1}};
// Positions in game_menus; reordering that array means changing these too.
constexpr int file_menu = 0, raster_menu = 1, help_menu = 2;
constexpr int width = sdl_window_base_width;

class SdlMenuBar : public ::testing::Test {
protected:
    sdl_menu_bar bar;
    // Runs before each test, so each starts with these three menus and no leftover open menu or
    // check mark.
    void SetUp() override { sdl_menu_bar_set(&bar, game_menus, 3); }

    // The centre of a rectangle, where a person would click.
    static int cx(const sdl_rect &r) { return r.x + r.w / 2; }
    static int cy(const sdl_rect &r) { return r.y + r.h / 2; }
    sdl_rect title(int menu) const { return sdl_menu_title_rect(bar, menu); }
    // Item rectangles depend on the window width, because a dropdown may be moved to stay inside
    // the window. The same width must be used for laying out and for hit-testing.
    sdl_rect item(int menu, int i) const { return sdl_menu_item_rect(bar, menu, i, width); }
    // Returns the outcome of the press, since a title acts when the button goes down. The release
    // is still sent, to complete the click, but its outcome is discarded.
    sdl_menu_outcome click_title(int menu) {
        sdl_menu_outcome o = sdl_menu_press(&bar, cx(title(menu)), cy(title(menu)), width);
        sdl_menu_release(&bar, cx(title(menu)), cy(title(menu)), width);
        return o;
    }
    // Returns the outcome of the release, the reverse of click_title: an item is chosen when the
    // button comes up over it.
    sdl_menu_outcome click_item(int menu, int i) {
        sdl_menu_press(&bar, cx(item(menu, i)), cy(item(menu, i)), width);
        return sdl_menu_release(&bar, cx(item(menu, i)), cy(item(menu, i)), width);
    }
};

TEST_F(SdlMenuBar, TitlesSitSideBySideInsideTheBar) {
    // x runs along the bar: each title must start exactly where the previous one ended, leaving
    // neither a gap nor an overlap.
    int x = sdl_bar_left;
    for (int m = 0; m < 3; ++m) {
        sdl_rect r = title(m);
        EXPECT_EQ(r.x, x) << "menu " << m;
        EXPECT_EQ(r.y, 0);
        EXPECT_LT(r.h, sdl_bar_height) << "the bottom rule is not part of a title";
        EXPECT_EQ(r.w, sdl_text_width(game_menus[m].title) + 2 * sdl_title_padding);
        x += r.w;
    }
    EXPECT_LT(x, width);
}

TEST_F(SdlMenuBar, PointsOnTheBarFindTheirTitle) {
    sdl_rect raster = title(raster_menu);
    struct point_case {
        int x, y, title;
    };
    // Rectangles are half-open: x and x + w - 1 belong to a title, x + w to its neighbour. Points
    // on no title give -1, including negative ones.
    const point_case cases[] = {
        {cx(title(file_menu)), 5, file_menu},
        {raster.x, 0, raster_menu},                       // first column of a title
        {raster.x - 1, 0, file_menu},                     // last column of the one before
        {raster.x + raster.w - 1, raster.h - 1, raster_menu},
        {cx(title(help_menu)), cy(title(help_menu)), help_menu},
        {0, 5, -1},                                       // the margin before the first title
        {cx(raster), sdl_bar_height - 1, -1},             // the rule under the bar
        {cx(raster), sdl_bar_height + 20, -1},            // the picture
        {title(help_menu).x + title(help_menu).w + 1, 5, -1},  // the empty bar after the titles
        {-3, -3, -1},
    };
    for (const point_case &c : cases)
        EXPECT_EQ(sdl_menu_title_at(bar, c.x, c.y), c.title) << "at " << c.x << "," << c.y;
}

TEST_F(SdlMenuBar, DropdownHangsUnderItsTitleAndHoldsItsItems) {
    sdl_rect box = sdl_menu_dropdown_rect(bar, raster_menu, width);
    EXPECT_EQ(box.x, title(raster_menu).x);
    EXPECT_EQ(box.y, sdl_bar_height);
    // The longest label in the menu, so the box must have room for it beside the gutter where the
    // check mark goes.
    int widest = sdl_text_width("Colour map 3");
    EXPECT_GE(box.w, sdl_item_gutter + widest);
    // The items start one pixel down, below the top border. Adding up their heights must end one
    // pixel short of the box's bottom edge, which is why y + 1 is compared there.
    int y = box.y + 1;
    for (int i = 0; i < 4; ++i) {
        sdl_rect r = item(raster_menu, i);
        EXPECT_EQ(r.y, y) << "items follow each other, item " << i;
        EXPECT_TRUE(r.x > box.x && r.x + r.w < box.x + box.w) << "inside the border, item " << i;
        y += r.h;
    }
    EXPECT_EQ(item(raster_menu, 2).h, sdl_separator_height);
    EXPECT_EQ(y + 1, box.y + box.h);
    // The one-item File menu is at least as wide as its title.
    EXPECT_GE(sdl_menu_dropdown_rect(bar, file_menu, width).w, title(file_menu).w);
}

TEST_F(SdlMenuBar, PointsInADropdownFindTheirItem) {
    sdl_rect box = sdl_menu_dropdown_rect(bar, raster_menu, width);
    sdl_rect skip = item(raster_menu, 1);
    struct point_case {
        int x, y, item;
    };
    // The first and last pixels of "Skip" are both tested, since an error of one pixel there would
    // pick the neighbouring item. The separator has a rectangle but can't be picked, so it gives
    // -1 like the border.
    const point_case cases[] = {
        {cx(item(raster_menu, 0)), cy(item(raster_menu, 0)), 0},
        {skip.x, skip.y, 1},
        {skip.x + skip.w - 1, skip.y + skip.h - 1, 1},
        {cx(item(raster_menu, 2)), cy(item(raster_menu, 2)), -1},  // the separator
        {cx(item(raster_menu, 3)), cy(item(raster_menu, 3)), 3},
        {box.x, cy(skip), -1},                                     // the border
        {cx(box), box.y + box.h, -1},                              // just below
        {cx(title(raster_menu)), cy(title(raster_menu)), -1},      // its title
    };
    for (const point_case &c : cases)
        EXPECT_EQ(sdl_menu_item_at(bar, raster_menu, c.x, c.y, width), c.item) << "at " << c.x << "," << c.y;
    EXPECT_EQ(sdl_menu_item_at(bar, -1, cx(skip), cy(skip), width), -1) << "no menu open";
}

TEST_F(SdlMenuBar, DropdownStaysInsideANarrowWindow) {
    // A window ending four pixels after the Help title, so the titles fit but there is little room
    // to spare on the right.
    int narrow = title(help_menu).x + title(help_menu).w + 4;
    sdl_rect box = sdl_menu_dropdown_rect(bar, raster_menu, narrow);
    EXPECT_LE(box.x + box.w, narrow);
    EXPECT_GE(box.x, 0);
    sdl_rect skip = sdl_menu_item_rect(bar, raster_menu, 1, narrow);
    // Hit-testing has to follow the same shift as the layout; otherwise a click would land on
    // something other than the item drawn there.
    EXPECT_EQ(sdl_menu_item_at(bar, raster_menu, cx(skip), cy(skip), narrow), 1);
    // Keeping the right edge inside a window of 10 would give a negative x. The left edge wins, so
    // the start of each label stays visible.
    EXPECT_EQ(sdl_menu_dropdown_rect(bar, raster_menu, 10).x, 0) << "wider than the window: flush left";
}

TEST_F(SdlMenuBar, RadioCheckMarksOnlyTheCheckedCommandInItsRange) {
    auto checked = [&](int menu, int i) { return bar.menus[menu].items[i].checked; };
    // The arguments are the first and last command of the group, then the one to check. With 201,
    // 202, 202, "Double" is cleared and "Skip" is checked.
    sdl_menu_bar_check_radio(&bar, 201, 202, 202);
    EXPECT_FALSE(checked(raster_menu, 0));
    EXPECT_TRUE(checked(raster_menu, 1));
    // A group of one, made to prove that the next call, for 201 to 202, leaves a mark outside its
    // range as it was.
    sdl_menu_bar_check_radio(&bar, 203, 203, 203);
    sdl_menu_bar_check_radio(&bar, 201, 202, 201);
    EXPECT_TRUE(checked(raster_menu, 0));
    EXPECT_FALSE(checked(raster_menu, 1));
    EXPECT_TRUE(checked(raster_menu, 3)) << "outside the range: kept";
    EXPECT_FALSE(checked(file_menu, 0));
    sdl_menu_bar_check_radio(&bar, 201, 202, 0);
    EXPECT_FALSE(checked(raster_menu, 0) || checked(raster_menu, 1)) << "a value outside the range clears the group";
}

TEST_F(SdlMenuBar, CopiesTheCallersMenus) {
    char title_text[] = "Game";
    char long_text[100];
    // Fills 99 characters and leaves the last byte for the terminator, giving a label too long for
    // the bar's own text buffer.
    std::memset(long_text, 'x', sizeof long_text - 1);
    long_text[sizeof long_text - 1] = '\0';
    plat_menu_item items[sdl_max_items + 5];
    for (int i = 0; i < sdl_max_items + 5; ++i) items[i] = plat_menu_item{long_text, 500 + i};
    plat_menu menus[sdl_max_menus + 2];
    // The menus share one item array and one title buffer, so the later edits to those would show
    // in the bar if it had kept pointers to them.
    for (plat_menu &m : menus) m = plat_menu{title_text, items, sdl_max_items + 5};
    sdl_menu_bar_set(&bar, menus, sdl_max_menus + 2);
    title_text[0] = 'L';  // the caller's text changes afterwards
    items[0].command = 1;

    // Extra menus, extra items and overlong text are cut to the limits and not refused. Text keeps
    // sdl_max_text - 1 characters, which leaves room for the terminator.
    EXPECT_EQ(bar.menu_count, sdl_max_menus);
    EXPECT_STREQ(bar.menus[0].title, "Game");
    EXPECT_EQ(bar.menus[0].item_count, sdl_max_items);
    EXPECT_EQ(bar.menus[0].items[0].command, 500);
    EXPECT_EQ(std::strlen(bar.menus[0].items[0].text), static_cast<size_t>(sdl_max_text - 1));
    EXPECT_EQ(bar.open, -1);

    // A null title becomes an empty string. A null item array counts as no items even though its
    // count says 3, and a negative count is treated as zero.
    plat_menu odd[] = {{nullptr, nullptr, 3}, {"Neg", items, -2}};
    sdl_menu_bar_set(&bar, odd, 2);
    EXPECT_STREQ(bar.menus[0].title, "");
    EXPECT_EQ(bar.menus[0].item_count, 0);
    EXPECT_EQ(bar.menus[1].item_count, 0);
    // A null menu array with a count of 4 gives an empty bar. It also replaces the earlier menus,
    // so no title can be hit any more.
    sdl_menu_bar_set(&bar, nullptr, 4);
    EXPECT_EQ(bar.menu_count, 0);
    EXPECT_EQ(sdl_menu_title_at(bar, 10, 5), -1);
}

TEST_F(SdlMenuBar, ClickingATitleThenAnItemChoosesIt) {
    sdl_menu_outcome o = click_title(raster_menu);
    EXPECT_EQ(o.kind, SDL_MENU_OPENED);
    EXPECT_TRUE(o.redraw);
    EXPECT_EQ(bar.open, raster_menu) << "releasing over the title keeps it open";
    o = click_item(raster_menu, 1);
    EXPECT_EQ(o.kind, SDL_MENU_CHOSEN);
    EXPECT_EQ(o.command, 202);
    EXPECT_EQ(bar.open, -1);
}

TEST_F(SdlMenuBar, DraggingFromTheTitleToAnItemChoosesIt) {
    sdl_rect t = title(help_menu), about = item(help_menu, 0);
    // One press and one release make the whole gesture: the button goes down on the title and
    // comes up on the item, with no second press in between.
    EXPECT_EQ(sdl_menu_press(&bar, cx(t), cy(t), width).kind, SDL_MENU_OPENED);
    EXPECT_EQ(sdl_menu_move(&bar, cx(about), cy(about), width).kind, SDL_MENU_NOTHING);
    // The move itself reports SDL_MENU_NOTHING; it just records the item under the mouse.
    EXPECT_EQ(bar.hot_item, 0);
    sdl_menu_outcome o = sdl_menu_release(&bar, cx(about), cy(about), width);
    EXPECT_EQ(o.kind, SDL_MENU_CHOSEN);
    EXPECT_EQ(o.command, 300);
}

TEST_F(SdlMenuBar, ClicksThatChooseNothing) {
    // The open title again closes it.
    click_title(file_menu);
    // The press does the closing, and the release over the same title must not open it again. The
    // redraw flag is set even though no command came out, because the dropdown has to be erased.
    sdl_menu_outcome o = click_title(file_menu);
    EXPECT_EQ(o.kind, SDL_MENU_NOTHING);
    EXPECT_TRUE(o.redraw);
    EXPECT_EQ(bar.open, -1);

    // A click on the picture closes it without a command.
    click_title(raster_menu);
    EXPECT_EQ(sdl_menu_press(&bar, 400, 300, width).kind, SDL_MENU_NOTHING);
    EXPECT_EQ(bar.open, -1);
    // The release that ends the closing click must stay quiet too, as the menu is already gone by
    // then.
    EXPECT_EQ(sdl_menu_release(&bar, 400, 300, width).kind, SDL_MENU_NOTHING);

    // The separator and the border keep it open and choose nothing.
    click_title(raster_menu);
    EXPECT_EQ(click_item(raster_menu, 2).kind, SDL_MENU_NOTHING);
    sdl_rect box = sdl_menu_dropdown_rect(bar, raster_menu, width);
    // box.x is the border column, which lies inside the dropdown but on no item. Such a click must
    // not count as one on the picture, which would close the menu.
    EXPECT_EQ(sdl_menu_press(&bar, box.x, box.y + 3, width).kind, SDL_MENU_NOTHING);
    EXPECT_EQ(sdl_menu_release(&bar, box.x, box.y + 3, width).kind, SDL_MENU_NOTHING);
    EXPECT_EQ(bar.open, raster_menu);

    // Where an item would be, with nothing open, is only the picture.
    sdl_menu_close(&bar);
    // The rectangle is worked out from the menu's index whether or not that menu is open, so the
    // release lands exactly where "Skip" would be.
    sdl_rect skip = item(raster_menu, 1);
    EXPECT_EQ(sdl_menu_release(&bar, cx(skip), cy(skip), width).kind, SDL_MENU_NOTHING);
}

TEST_F(SdlMenuBar, MovingOverTitlesHighlightsOrSwitchesMenus) {
    sdl_rect file = title(file_menu), help = title(help_menu);
    sdl_menu_outcome o = sdl_menu_move(&bar, cx(help), cy(help), width);
    EXPECT_EQ(o.kind, SDL_MENU_NOTHING) << "nothing opens by hovering";
    EXPECT_TRUE(o.redraw);
    EXPECT_EQ(bar.hot_title, help_menu);
    // A redraw is asked for only when the highlight changes, so small moves within a title cost
    // nothing.
    EXPECT_FALSE(sdl_menu_move(&bar, cx(help) + 1, cy(help), width).redraw) << "same title: no redraw";

    click_title(file_menu);
    // The same point as the first move, with a different result, because a menu is now open.
    o = sdl_menu_move(&bar, cx(help), cy(help), width);
    EXPECT_EQ(o.kind, SDL_MENU_OPENED) << "an open dropdown follows the mouse to another title";
    EXPECT_EQ(bar.open, help_menu);
    // Still on the title whose menu is open, so it isn't reported as opened a second time.
    EXPECT_EQ(sdl_menu_move(&bar, cx(help), cy(help) + 1, width).kind, SDL_MENU_NOTHING);
    EXPECT_EQ(sdl_menu_move(&bar, cx(file), cy(file), width).kind, SDL_MENU_OPENED);

    // The return value tells whether there was a menu to close, so a second call gives false.
    EXPECT_TRUE(sdl_menu_close(&bar));
    EXPECT_EQ(bar.open, -1);
    EXPECT_FALSE(sdl_menu_close(&bar));
}

TEST(SdlMenuFont, DrawsEveryMenuCharacter) {
    const char *labels = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.";
    for (const char *p = labels; *p; ++p) {
        ASSERT_TRUE(sdl_font_has_glyph(*p)) << *p;
        // Counts the lit pixels, as a glyph could be listed in the font and yet be blank.
        int lit = 0;
        for (int row = 0; row < sdl_font_height; ++row)
            for (int col = 0; col < sdl_font_width; ++col) lit += sdl_font_pixel(*p, col, row);
        EXPECT_GT(lit, 0) << *p;
    }
    EXPECT_TRUE(sdl_font_has_glyph(' '));
    for (int row = 0; row < sdl_font_height; ++row)
        for (int col = 0; col < sdl_font_width; ++col) EXPECT_FALSE(sdl_font_pixel(' ', col, row));
    EXPECT_TRUE(sdl_font_pixel('g', 1, 8)) << "descenders go below the baseline";
    // Pixels outside the character cell, and characters without a glyph, read as unlit, so drawing
    // code may ask for them without checking first.
    EXPECT_FALSE(sdl_font_pixel('A', sdl_font_width, 0));
    EXPECT_FALSE(sdl_font_pixel('A', 0, -1));
    EXPECT_FALSE(sdl_font_pixel('\x01', 2, 3));
    EXPECT_EQ(sdl_text_width(""), 0);
    EXPECT_EQ(sdl_text_width("A"), sdl_font_width);
    // Eight characters: seven full advances and then the bare width of the last glyph, with no gap
    // after it. A single "A" is therefore just one glyph wide.
    EXPECT_EQ(sdl_text_width("About..."), 7 * sdl_font_advance + sdl_font_width);
}

// ---- window layout ----

TEST(SdlWindowLayout, PictureGrowsByWholeFactorsCentredBelowTheBar) {
    struct layout_case {
        int w, h;
        int scale;
        sdl_rect picture;
    };
    const int b = sdl_bar_height;
    // The scale is the largest whole factor at which both 640 and 432 + b fit, but at least 1. At
    // 1920x1080 the width allows 3, but 3 * 432 = 1296 is already too tall, so it is 2 and x is
    // (1920 - 1280) / 2 = 320. Odd leftovers round down: (1279 - 640) / 2 gives 319. In a window
    // that is too small, x stays 0 and y stays b instead of going negative.
    const layout_case cases[] = {
        {640, 432 + b, 1, {0, b, 640, 432}},
        {1280, 2 * (432 + b), 2, {0, 2 * b, 1280, 864}},
        {1279, 2000, 1, {319, b + (2000 - b - 432) / 2, 640, 432}},  // one pixel short in width
        {2000, 2 * (432 + b) - 1, 1, {680, b + (2 * (432 + b) - 1 - b - 432) / 2, 640, 432}},
        {1300, 950, 2, {10, 2 * b + (950 - 2 * b - 864) / 2, 1280, 864}},
        {1920, 1080, 2, {320, 2 * b + (1080 - 2 * b - 864) / 2, 1280, 864}},
        {2560, 1440, 3, {320, 3 * b + (1440 - 3 * b - 1296) / 2, 1920, 1296}},
        {600, 400, 1, {0, b, 640, 432}},  // too small: the top-left part shows
        {0, 0, 1, {0, b, 640, 432}},
    };
    for (const layout_case &c : cases) {
        sdl_window_layout l = sdl_layout_window(c.w, c.h);
        EXPECT_EQ(l.scale, c.scale) << c.w << "x" << c.h;
        // The bar grows by the same factor as the picture, so the picture's y starts from b *
        // scale and not from b.
        EXPECT_EQ(l.bar_height, b * c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(l.picture.x, c.picture.x) << c.w << "x" << c.h;
        EXPECT_EQ(l.picture.y, c.picture.y) << c.w << "x" << c.h;
        EXPECT_EQ(l.picture.w, c.picture.w) << c.w << "x" << c.h;
        EXPECT_EQ(l.picture.h, c.picture.h) << c.w << "x" << c.h;
    }
}

}  // namespace
