// The shell: key translation, the key ring, the window procedure's handling
// of Alt characters, closes and menu commands, and the command-line split.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/flags.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/frontend/headless_shell_fixture.h"

namespace {

// Follows keys, closes and menu commands from platform events to the codes a game loop reads. The
// Shell tests hand events straight to window_procedure or script them into the headless backend,
// then look at what the key ring, read_key or read_command_key gives back. The fixture sets the
// globals those functions share, such as close_requested and iflags, because they outlive a single
// test. The tables for translate_key and split_command_line need no backend and so are plain tests
// without the fixture.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT inside the helper returns only from the helper. The wrapper makes SetUp return
        // as well, so create_bitmap is not reached without a backend.
        ASSERT_NO_FATAL_FAILURE(start_headless_shell());
        close_requested = false;
        iflags.number_pad = false;
        // The raster test depends on this starting value: its first command is seen to clear the
        // option.
        iflags.rasterskip = true;
        create_bitmap();
    }
    void TearDown() override {
        close_requested = false;
        // SetUp does not touch windows_ready, so a test that sets it must have it cleared here, or
        // the next test would meet a close under the wrong rule.
        iflags.windows_ready = false;
        stop_headless_shell();
    }

    // The event is zeroed first, so key and key_held stay empty unless a test fills them in. The
    // code is a character for character events and a command number for menu commands.
    static plat_event ev(plat_event_kind kind, int code = 0) {
        plat_event e{};
        e.kind = kind;
        e.code = code;
        return e;
    }
    // Empties the ring as it reads, so a second call in the same test gives just the keys pushed
    // since the first.
    std::vector<int> ring() {
        std::vector<int> codes;
        while (!key_ring_empty()) codes.push_back(key_ring_pop());
        return codes;
    }
    // Takes events off the queue up to and including the first quit and throws the others away. A
    // second call therefore answers for a new quit, not for the one already seen.
    bool quit_posted() {
        plat_event e;
        while (plat_peek_event(&e))
            if (e.kind == PLAT_EV_QUIT) return true;
        return false;
    }
};

// Keeps the low five bits, as a terminal does for control letters: 'H' is 0x48, and 0x48 & 0x1F is
// 8.
constexpr int C(char c) { return c & 0x1F; }

// The keypad flag comes last with a default so that rows for the dedicated keys can leave it out.
// translate_key takes it second, so the order here is not the order of the call.
struct translation_case {
    plat_key key;
    bool shift, ctrl, num_lock, number_pad;
    int code;
    bool keypad = false;
};

// Meta digits are the digit with the top bit set: '1' is 0x31 and gives 0xB1, '8' is 0x38 and
// gives 0xB8.
TEST(KeyTranslation, Table) {
    const translation_case cases[] = {
        // number_pad off: letters, capitals, control letters
        {PLAT_KEY_LEFT, false, false, false, false, 'h'},
        {PLAT_KEY_LEFT, true, false, false, false, 'H'},
        {PLAT_KEY_LEFT, false, true, false, false, C('H')},
        {PLAT_KEY_LEFT, true, true, false, false, C('H')},  // Ctrl wins over Shift
        // the dedicated cursor keys ignore Num Lock
        {PLAT_KEY_LEFT, false, false, true, false, 'h'},
        {PLAT_KEY_UP, true, false, true, false, 'K'},
        {PLAT_KEY_HOME, false, true, true, false, C('Y')},
        {PLAT_KEY_INSERT, false, false, true, false, 'i'},
        {PLAT_KEY_DELETE, false, false, true, false, '.'},
        {PLAT_KEY_PAGE_DOWN, false, false, true, true, '3'},
        // the keypad follows the table with Num Lock off and gives digits with it on
        {PLAT_KEY_LEFT, false, false, false, false, 'h', true},
        {PLAT_KEY_LEFT, false, false, true, false, '4', true},
        {PLAT_KEY_LEFT, true, false, true, true, '4', true},
        {PLAT_KEY_INSERT, false, false, true, false, '0', true},
        {PLAT_KEY_CLEAR, false, false, true, false, '5', true},
        {PLAT_KEY_PAGE_UP, false, true, true, false, '9', true},
        {PLAT_KEY_DELETE, false, false, true, false, '.', true},
        {PLAT_KEY_END, true, false, false, true, 0xB1, true},
        {PLAT_KEY_END, false, false, false, false, 'b'},
        {PLAT_KEY_DOWN, false, false, false, false, 'j'},
        {PLAT_KEY_PAGE_DOWN, true, false, false, false, 'N'},
        {PLAT_KEY_RIGHT, false, true, false, false, C('L')},
        {PLAT_KEY_HOME, false, false, false, false, 'y'},
        {PLAT_KEY_UP, false, false, false, false, 'k'},
        {PLAT_KEY_PAGE_UP, false, true, false, false, C('U')},
        {PLAT_KEY_INSERT, false, false, false, false, 'i'},
        {PLAT_KEY_INSERT, false, true, false, false, C('I')},
        {PLAT_KEY_DELETE, false, false, false, false, '.'},
        {PLAT_KEY_DELETE, true, false, false, false, ':'},
        {PLAT_KEY_DELETE, false, true, false, false, ':'},
        {PLAT_KEY_CLEAR, false, false, false, false, 'g'},
        {PLAT_KEY_CLEAR, true, false, false, false, 'g'},
        {PLAT_KEY_CLEAR, false, true, false, false, 'g'},
        {PLAT_KEY_CLEAR, true, true, false, false, 'g'},
        // number_pad on: digits, Meta digits with Shift, plain digits with Ctrl
        {PLAT_KEY_END, false, false, false, true, '1'},
        {PLAT_KEY_END, true, false, false, true, 0xB1},
        {PLAT_KEY_END, false, true, false, true, '1'},
        {PLAT_KEY_LEFT, false, false, false, true, '4'},
        {PLAT_KEY_UP, true, false, false, true, 0xB8},
        {PLAT_KEY_PAGE_UP, false, false, false, true, '9'},
        {PLAT_KEY_CLEAR, false, false, false, true, 'g'},
        {PLAT_KEY_CLEAR, true, false, false, true, 'G'},
        {PLAT_KEY_CLEAR, false, true, false, true, 'g'},
        {PLAT_KEY_INSERT, true, false, false, true, 'I'},
        {PLAT_KEY_DELETE, false, false, false, true, '.'},
        {PLAT_KEY_END, true, false, true, true, 0xB1},
        // keys the table does not know give nothing
        {PLAT_KEY_OTHER, false, false, false, false, 0},
        {PLAT_KEY_NONE, true, true, true, true, 0},
    };
    // A failed EXPECT lets the loop go on, so one run reports all the wrong rows. The message
    // spells out the inputs because the rows have no names.
    for (const translation_case &c : cases) {
        EXPECT_EQ(translate_key(c.key, c.keypad, c.shift, c.ctrl, c.num_lock, c.number_pad), c.code)
            << "key " << int(c.key) << " keypad " << c.keypad << " shift " << c.shift << " ctrl " << c.ctrl << " numlock " << c.num_lock
            << " number_pad " << c.number_pad;
    }
}

TEST_F(Shell, RingKeepsOrderAndDropsThe256thKey) {
    // The codes run from 1 to 200 and start over, which avoids 0. Of the 300 pushed, the first 255
    // stay, ending with 1 + 254 % 200 = 55, so a full ring refuses new keys and does not overwrite
    // old ones.
    for (int i = 0; i < 300; ++i) key_ring_push(1 + i % 200);
    std::vector<int> got = ring();
    ASSERT_EQ(got.size(), 255u);
    for (int i = 0; i < 255; ++i) ASSERT_EQ(got[i], 1 + i % 200) << i;
    key_ring_push(0);
    key_ring_push(0x100);  // low byte 0
    EXPECT_TRUE(key_ring_empty()) << "code 0 is never stored";
}

TEST_F(Shell, ReadKeyPumpsUntilAKeyArrives) {
    // The paint and the wait produce no key, so read_key has to go on pumping past both. The up
    // key then passes through translation and gives 'k', while the character arrives as it is.
    ASSERT_TRUE(headless_add_script("paint\nwait 50\nkey up\nchar x\n", nullptr));
    EXPECT_EQ(read_key(), 'k');
    EXPECT_EQ(read_key(), 'x');
}

TEST_F(Shell, ReadKeyGivesZeroOnQuit) {
    plat_post_quit(0);
    EXPECT_EQ(read_key(), 0);
}

TEST_F(Shell, KeyTranslationAppliesOnlyWhileTheKeyIsDown) {
    plat_event down = ev(PLAT_EV_KEY_DOWN);
    down.key = PLAT_KEY_HOME;
    down.key_held = true;
    // The release carries the same key as the press, so the two codes expected at the end show
    // that it added nothing. Changing number_pad between the presses shows that the option is
    // looked up at the time of the press: 'y' first, then '7'.
    plat_event up = down;
    up.kind = PLAT_EV_KEY_UP;
    up.key_held = false;
    window_procedure(down);
    window_procedure(up);
    iflags.number_pad = true;
    window_procedure(down);
    EXPECT_EQ(ring(), (std::vector<int>{'y', '7'}));
}

TEST_F(Shell, AltCharactersBecomeMetaKeys) {
    window_procedure(ev(PLAT_EV_ALT_CHAR, 'q'));
    EXPECT_EQ(ring(), std::vector<int>{quit_command_key}) << "Alt+q is a close request";
    EXPECT_TRUE(close_requested);
    // Draining the ring did not clear the request, so it is dropped by hand before the ordinary
    // Alt characters.
    close_requested = false;
    window_procedure(ev(PLAT_EV_ALT_CHAR, '5'));
    window_procedure(ev(PLAT_EV_ALT_CHAR, 'X'));
    window_procedure(ev(PLAT_EV_ALT_CHAR, 18));
    window_procedure(ev(PLAT_EV_ALT_CHAR, '#'));
    // A digit keeps its value under the Meta bit and a capital is lowered first, so 'X' gives 'x'
    // | 0x80. The code 18 and '#' are neither letter nor digit and leave nothing.
    EXPECT_EQ(ring(), (std::vector<int>{'5' | 0x80, 'x' | 0x80}));
    EXPECT_FALSE(quit_posted());
}

TEST_F(Shell, CloseWhileRunningAsksTheGameToQuit) {
    window_procedure(ev(PLAT_EV_CLOSE));
    EXPECT_EQ(ring(), std::vector<int>{quit_command_key});
    EXPECT_FALSE(quit_posted()) << "the window stays";
    EXPECT_TRUE(screen_bitmap.exists);
    // The menu's quit command goes the same way as a close, and it queues the key again although
    // the first request has not been answered.
    window_procedure(ev(PLAT_EV_COMMAND, command_quit));
    EXPECT_EQ(ring(), std::vector<int>{quit_command_key});
}

// Every wait for a key that meets a close request ends as ESC, until the
// command prompt takes the quit command.
TEST_F(Shell, ACloseEndsEachWaitAsEscapeUntilTheCommandPrompt) {
    // With this off, a wait that meets the close would end the program, as the test of a close
    // before the game shows.
    iflags.windows_ready = true;
    key_ring_push('a');
    window_procedure(ev(PLAT_EV_CLOSE));
    key_ring_push('b');
    EXPECT_EQ(read_key(), 'a') << "keys typed before the close come first";
    EXPECT_EQ(read_key(), 27) << "a more-marker, pager, menu or prompt ends as ESC";
    EXPECT_EQ(read_key(), 27) << "and so does the next one";
    // read_key answers ESC without using up the request, which is why it can do so twice. Taking
    // the quit key here clears it, and the 'b' typed after the close becomes readable.
    EXPECT_EQ(read_command_key(), quit_command_key) << "the command prompt quits";
    EXPECT_FALSE(close_requested);
    EXPECT_EQ(read_key(), 'b');

    // Meta-q typed with no close pending is an ordinary key to a wait.
    key_ring_push(quit_command_key);
    EXPECT_EQ(read_key(), quit_command_key);
}

TEST_F(Shell, ACloseBeforeTheGameRunsEndsTheProgram) {
    iflags.windows_ready = false;  // the name prompt or the character choice
    window_procedure(ev(PLAT_EV_COMMAND, command_quit));
    // The statement runs in a child process, so the exit ends the child and the test program can
    // check its status.
    EXPECT_EXIT(read_key(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Shell, AfterTheGameAnyKeyOrCloseEndsThePump) {
    // With the game over nothing reads the ring, so a key posts a quit instead. The close needs
    // its own quit to pass, since the first check has already consumed the key's.
    game_running = false;
    window_procedure(ev(PLAT_EV_CHAR, 'a'));
    EXPECT_TRUE(quit_posted());
    window_procedure(ev(PLAT_EV_CLOSE));
    EXPECT_TRUE(quit_posted());
    EXPECT_FALSE(screen_bitmap.exists) << "a close now destroys the window";
}

TEST_F(Shell, RasterCommandsRedrawTheBitmap) {
    std::memset(screen_planes, 0xFF, sizeof screen_planes);  // all white
    window_procedure(ev(PLAT_EV_COMMAND, command_raster_double));
    EXPECT_FALSE(iflags.rasterskip);
    const uint32_t *frame = headless_last_frame();
    ASSERT_NE(frame, nullptr);
    // Row 1 is an odd row, which stays black while rows are skipped. White here shows that the
    // picture's lines are doubled.
    EXPECT_EQ(frame[bitmap_width * 1 + 5], 0xFFFFFFu);

    window_procedure(ev(PLAT_EV_COMMAND, command_raster_skip));
    EXPECT_TRUE(iflags.rasterskip);
    frame = headless_last_frame();
    for (int y = 0; y < bitmap_height; ++y) {
        // Even rows carry the picture and odd rows stay black; sampling one column in 37 keeps the
        // loop short.
        uint32_t expected = (y % 2) ? 0u : 0xFFFFFFu;
        for (int x = 0; x < bitmap_width; x += 37)
            ASSERT_EQ(frame[y * bitmap_width + x], expected) << "row " << y << " column " << x;
    }
}

TEST_F(Shell, AboutAndUnknownCommands) {
    window_procedure(ev(PLAT_EV_COMMAND, command_about));
    window_procedure(ev(PLAT_EV_COMMAND, 200));
    window_procedure(ev(PLAT_EV_COMMAND, -7));
    window_procedure(ev(PLAT_EV_COMMAND, 65535));
    window_procedure(ev(PLAT_EV_MENU_OPEN));
    // The whole trace is compared, so a call made by the unknown numbers or by the opened menu
    // would show up here.
    EXPECT_EQ(headless_trace(), "box About: Troxdelve v0.03\n");
    EXPECT_TRUE(key_ring_empty());
}

std::vector<std::string> split(const char *line) {
    // split_command_line takes a writable buffer, so it gets a copy with the terminating zero. The
    // arguments are turned into strings before that copy goes away.
    std::vector<char> copy(line, line + std::strlen(line) + 1);
    char *argv[max_arguments + 1] = {};
    int argc = split_command_line(copy.data(), argv);
    return std::vector<std::string>(argv, argv + argc);
}

TEST(CommandLine, Split) {
    using v = std::vector<std::string>;
    // The program name fills the first place even for a blank line. In the cases below, quotes
    // join the text around them and disappear, an empty pair standing alone gives no argument, and
    // an unclosed quote runs to the end of the line.
    EXPECT_EQ(split(""), v{"Troxdelve.EXE"});
    EXPECT_EQ(split("   \t "), v{"Troxdelve.EXE"});
    EXPECT_EQ(split("word \"\" \"two words\""), (v{"Troxdelve.EXE", "word", "two words"}));
    EXPECT_EQ(split("-u\"Sir Bob\" -p  Wiz"), (v{"Troxdelve.EXE", "-uSir Bob", "-p", "Wiz"}));
    EXPECT_EQ(split("\"unclosed quote here"), (v{"Troxdelve.EXE", "unclosed quote here"}));
    EXPECT_EQ(split("a\"\"b"), (v{"Troxdelve.EXE", "ab"}));

    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "w" + std::to_string(i) + " ";
    v many = split(forty.c_str());
    // The limit of 32 includes the program name, which leaves room for 31 words: w0 lands at index
    // 1, w30 at index 31, and w31 to w39 are dropped.
    ASSERT_EQ(many.size(), 32u);
    EXPECT_EQ(many[31], "w30");
}

TEST(CommandLine, AnyLengthAndContentIsSafe) {
    std::string line;
    // The values lie between 1 and 255, so no zero byte cuts the line short. 7919 shares no factor
    // with 255, so all 255 values, quotes and blanks among them, come up before the pattern
    // repeats.
    for (int i = 0; i < 100000; ++i) line += static_cast<char>(1 + (i * 7919) % 255);
    for (const std::string &arg : split(line.c_str())) EXPECT_EQ(arg.find('"'), std::string::npos);
}

}  // namespace
