// The headless backend: its script language, virtual clock, frames and trace.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

// Tests the headless platform by feeding it scripts and reading back the events, the virtual
// clock, the trace and the frames it saves as PNG. A script goes in through headless_add_script or
// an environment variable, waits as pending items, and comes out of plat_wait_event; peeking
// leaves it alone. The backend's state is global to the process, so the fixture restarts it around
// each test, and tests that need other environment settings shut it down and start it again
// themselves. The Png tests need no backend and exercise only the reader and writer.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        // Shutdown comes before the reset, and both before the variables are set, so that
        // plat_init starts from a clean state with the settings below.
        plat_shutdown();
        headless_reset();
        setenv("TROXDELVE_HEADLESS", "1", 1);
        // A script named in the surrounding environment would otherwise put its own events ahead
        // of the test's.
        unsetenv("TROXDELVE_SCRIPT");
        ASSERT_TRUE(plat_init());
        ASSERT_TRUE(plat_is_headless());
    }
    void TearDown() override { plat_shutdown(); }

    // The pending count is checked before each wait: waiting on a used-up script yields a close
    // event that nobody scripted, and waiting further ends the process.
    std::vector<plat_event> drain() {
        std::vector<plat_event> events;
        plat_event ev;
        // The script is delivered to waits only, as to a program waiting for input.
        while (headless_pending_script_items() > 0 && plat_wait_event(&ev)) events.push_back(ev);
        return events;
    }
};

// The SDL backend is a module that only the real window loads: a headless
// program has no SDL library in its address space.
TEST_F(Headless, AHeadlessProgramLoadsNoSdl) {
    // Linux lists each file mapped into the process here, so a loaded library would show up by its
    // path.
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps);
    std::string line;
    while (std::getline(maps, line)) {
        EXPECT_EQ(line.find("libSDL2"), std::string::npos) << line;
        EXPECT_EQ(line.find("troxdelve_sdl"), std::string::npos) << line;
    }
}

TEST_F(Headless, ScriptLinesBecomeEvents) {
    std::string error;
    ASSERT_TRUE(headless_add_script("# a comment\n"
                                    "char a\n"
                                    "char ^C\n"
                                    "char enter\n"
                                    "char 0x41\n"
                                    "alt q\n"
                                    "key left shift numlock keypad\n"
                                    "command 202\n"
                                    "close\n"
                                    "menu\n"
                                    "text hi there\n",
                                    &error))
        << error;
    std::vector<plat_event> ev = drain();
    // Four chars, one alt, a key's down and up, a command, a close and a menu make 10; the 8
    // characters of "hi there" bring it to 18.
    ASSERT_EQ(ev.size(), 18u);
    EXPECT_EQ(ev[0].kind, PLAT_EV_CHAR);
    EXPECT_EQ(ev[0].code, 'a');
    // Control characters count from the letter's place in the alphabet, so ^C is 3; enter is the
    // carriage return, 13.
    EXPECT_EQ(ev[1].code, 3);
    EXPECT_EQ(ev[2].code, 13);
    EXPECT_EQ(ev[3].code, 'A');
    EXPECT_EQ(ev[4].kind, PLAT_EV_ALT_CHAR);
    EXPECT_EQ(ev[4].code, 'q');
    EXPECT_EQ(ev[5].kind, PLAT_EV_KEY_DOWN);
    EXPECT_EQ(ev[5].key, PLAT_KEY_LEFT);
    // Modifiers named on the line are set on the event, and ctrl, which is not named, stays clear.
    EXPECT_TRUE(ev[5].shift && ev[5].num_lock && ev[5].keypad && !ev[5].ctrl && ev[5].key_held);
    // A single "key" line yields a press and a release, hence the second event for the same key.
    EXPECT_EQ(ev[6].kind, PLAT_EV_KEY_UP);
    EXPECT_FALSE(ev[6].key_held);
    EXPECT_EQ(ev[7].kind, PLAT_EV_COMMAND);
    EXPECT_EQ(ev[7].code, 202);
    EXPECT_EQ(ev[8].kind, PLAT_EV_CLOSE);
    EXPECT_EQ(ev[9].kind, PLAT_EV_MENU_OPEN);
    std::string typed;
    // The text line is spread over events 10 to 17, one character each.
    for (size_t i = 10; i < ev.size(); ++i) typed += static_cast<char>(ev[i].code);
    EXPECT_EQ(typed, "hi there");
}

TEST_F(Headless, BadScriptLinesAreReportedWithTheirLine) {
    struct bad_case {
        const char *script;
        const char *message;
    };
    const bad_case cases[] = {
        {"char a\nfrobnicate\n", "line 2: unknown script line"},
        {"key sideways\n", "line 1: unknown key"},
        {"key left hyper\n", "line 1: unknown modifier"},
        {"char\n", "line 1: 'char' takes one character"},
        {"char 300\n", "line 1: 'char' takes one character"},
        {"wait -5\n", "line 1: 'wait' takes one number"},
        {"command x\n", "line 1: 'command' takes one number"},
        {"snap ../escape\n", "line 1: a snap name"},
    };
    for (const bad_case &c : cases) {
        std::string error;
        EXPECT_FALSE(headless_add_script(c.script, &error)) << c.script;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.script << " gave " << error;
    }
    // Holds for the first case too, whose opening line was valid: a script is taken whole or not
    // at all.
    EXPECT_EQ(headless_pending_script_items(), 0) << "a bad script adds nothing";
}

TEST_F(Headless, WaitAdvancesTheClockOnlyWhenBlocking) {
    ASSERT_TRUE(headless_add_script("wait 250\nchar x\n", nullptr));
    plat_event ev;
    // The wait item stands in front of the character, and a peek may not step over it.
    EXPECT_FALSE(plat_peek_event(&ev)) << "peeking does not let time pass";
    EXPECT_EQ(headless_clock(), 0u);
    ASSERT_TRUE(plat_wait_event(&ev));
    EXPECT_EQ(ev.code, 'x');
    EXPECT_EQ(headless_clock(), 250u);
    plat_sleep(40);
    // 250 from the scripted wait plus 40 from the sleep; both move the same virtual clock.
    EXPECT_EQ(plat_tick_count(), 290u);
}

TEST_F(Headless, UsedUpScriptClosesThenGivesUpWritingTheLastFrame) {
    std::filesystem::path last = std::filesystem::temp_directory_path() / "troxdelve_given_up_last.png";
    std::filesystem::remove(last);
    // Must stay set until the child process below has ended, since it inherits the variable and
    // writes the file there.
    setenv("TROXDELVE_LAST_FRAME", last.c_str(), 1);
    std::vector<uint32_t> frame(static_cast<size_t>(plat_client_width) * plat_client_height, 0x336699u);
    plat_present(frame.data());
    plat_event ev;
    // With no script left, the first wait offers a close, giving the program a chance to leave by
    // itself.
    ASSERT_TRUE(plat_wait_event(&ev));
    EXPECT_EQ(ev.kind, PLAT_EV_CLOSE);
    EXPECT_FALSE(plat_peek_event(&ev)) << "peeking never invents a close";
    // The statement runs in a child process, so the endless loop ends that child with code 3 and
    // the test goes on. The child's memory is separate, but the PNG it writes stays on disk for
    // the check below.
    EXPECT_EXIT(
        {
            for (;;) plat_wait_event(&ev);
        },
        ::testing::ExitedWithCode(3), "script ended");
    unsetenv("TROXDELVE_LAST_FRAME");
    std::vector<uint32_t> back;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(read_png_file(last.c_str(), &back, &w, &h, &error)) << "the give-up keeps the last frame: " << error;
    EXPECT_EQ(back, frame);
    std::filesystem::remove(last);
}

// A followed script is read as it grows: each time it is used up while the
// program waits, the backend tells how many of its bytes it has dealt with,
// and takes the whole lines appended after them (a line still being written
// waits for its end); the clock does not move while it waits. A wrong line
// appended ends the following, as the script's end does.
TEST_F(Headless, AFollowedScriptIsReadAsItGrows) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time from sharing a script.
    fs::path script = fs::temp_directory_path() / ("troxdelve_followed_" + std::to_string(getpid()));
    fs::path report = script.string() + ".read";
    // A report left from an earlier run could match the awaited byte count too soon.
    fs::remove(report);
    // The unnamed stream closes at the end of the statement, so the line is in the file before the
    // backend starts.
    std::ofstream(script) << "char a\n";
    // SetUp already started the backend without a script; only a new start takes up the two
    // variables set here.
    plat_shutdown();
    headless_reset();
    setenv("TROXDELVE_SCRIPT", script.c_str(), 1);
    setenv("TROXDELVE_SCRIPT_FOLLOW", report.c_str(), 1);
    ASSERT_TRUE(plat_init());
    unsetenv("TROXDELVE_SCRIPT");
    unsetenv("TROXDELVE_SCRIPT_FOLLOW");

    std::vector<long> reported;
    // A second thread has to do the writing, because this one is blocked in plat_wait_event until
    // the script grows.
    std::thread player([&] {
        // Waits (five seconds at most) for the report of the bytes so far, then appends.
        auto after = [&](long bytes, const std::string &text) {
            // 5000 tries with 1000 microseconds between them give the five seconds. The report is
            // opened afresh each time to see its newest content.
            for (int tries = 0; tries < 5000; ++tries) {
                long dealt_with = -1;
                if (std::ifstream(report) >> dealt_with && dealt_with == bytes) break;
                usleep(1000);
            }
            // Read once more after the loop: if the time ran out, the wrong number lands in
            // reported and fails the test, which then still runs to its end.
            long dealt_with = -1;
            std::ifstream(report) >> dealt_with;
            reported.push_back(dealt_with);
            std::ofstream(script, std::ios::app) << text;
        };
        // "char a" with its newline is 7 bytes. The text appended here ends in the middle of a
        // line, which must not be taken as a complete "char".
        after(7, "char b\nchar");
        // Leaves the backend 20 milliseconds in which to meet the unfinished line.
        usleep(20000);
        std::ofstream(script, std::ios::app) << " c\n";
        // 7 bytes, then 7 for "char b", then 7 for "char c" once its end is written: 21. The wrong
        // line follows only after that report.
        after(21, "bogus line\n");
    });
    uint32_t clock = plat_tick_count();
    plat_event ev;
    std::string got;
    // Three characters and a close make four events; the close is noted as '!' so that its place
    // in the order shows.
    for (int i = 0; i < 4 && plat_wait_event(&ev); ++i) got += ev.kind == PLAT_EV_CLOSE ? '!' : static_cast<char>(ev.code);
    // The thread writes to reported and to the script, so it must end before either is checked or
    // removed.
    player.join();
    EXPECT_EQ(got, "abc!") << "the appended keys, then the end of the following";
    EXPECT_EQ(reported, (std::vector<long>{7, 21}));
    EXPECT_EQ(plat_tick_count(), clock);
    fs::remove(script);
    fs::remove(report);
}

TEST_F(Headless, QuitEndsTheWait) {
    ASSERT_TRUE(headless_add_script("char a\n", nullptr));
    // Posted after the script was queued, yet delivered first: a quit goes ahead of pending script
    // items.
    plat_post_quit(7);
    plat_event ev;
    // False means quit here, not the lack of an event: ev is still filled in, with the exit code
    // in it.
    EXPECT_FALSE(plat_wait_event(&ev));
    EXPECT_EQ(ev.kind, PLAT_EV_QUIT);
    EXPECT_EQ(ev.code, 7);
    ASSERT_TRUE(plat_wait_event(&ev)) << "the quit is taken once";
    EXPECT_EQ(ev.code, 'a');
}

TEST_F(Headless, TraceRecordsSoundMusicAndBoxes) {
    // These bytes are no sound file; the trace notes just the mode and the length, 4.
    const uint8_t wav[4] = {1, 2, 3, 4};
    plat_play_wav(wav, sizeof wav, PLAT_SOUND_ASYNC);
    plat_play_wav(wav, sizeof wav, PLAT_SOUND_SYNC);
    plat_stop_sound();
    // The space and the semicolon must stay part of the name: the trace has to show one open line
    // and no separate stop.
    plat_music_open("tunes/a b;stop music.mid");
    plat_music_play_repeat();
    plat_music_pause();
    plat_music_resume();
    plat_music_stop();
    plat_music_close();
    // The text comes first in the call and the title second, while the trace puts the title first.
    plat_message_box("Troxdelve v0.03", "About");
    EXPECT_EQ(headless_trace(),
              "sound async 4\n"
              "sound sync 4\n"
              "sound stop\n"
              "music open tunes/a b;stop music.mid alias music\n"
              "music play music repeat\n"
              "music pause music\n"
              "music resume music\n"
              "music stop music\n"
              "music close music\n"
              "box About: Troxdelve v0.03\n");
}

TEST_F(Headless, SnapWritesTheLastFrameAsPng) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "troxdelve_snap_test";
    std::filesystem::create_directories(dir);
    setenv("TROXDELVE_OUT", dir.c_str(), 1);
    std::vector<uint32_t> frame(static_cast<size_t>(plat_client_width) * plat_client_height);
    // Gives neighbouring pixels unlike values, so a shifted or swapped row would show. The product
    // is cut to 32 bits and the mask drops the top byte: pixel 1 is 0x9E3779B1, stored as
    // 0x3779B1.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    plat_present(frame.data());
    // The snap stands before the character, so the wait that returns 'a' has to carry it out on
    // the way.
    ASSERT_TRUE(headless_add_script("snap first\nchar a\n", nullptr));
    plat_event ev;
    EXPECT_FALSE(plat_peek_event(&ev)) << "a poll between actions leaves the script alone";
    ASSERT_TRUE(plat_wait_event(&ev));
    unsetenv("TROXDELVE_OUT");

    std::vector<uint32_t> back;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(read_png_file((dir / "first.png").c_str(), &back, &w, &h, &error)) << error;
    EXPECT_EQ(w, plat_client_width);
    EXPECT_EQ(h, plat_client_height);
    EXPECT_EQ(back, frame);
    // Saving a frame must not count as presenting one.
    EXPECT_EQ(headless_present_count(), 1);
    std::filesystem::remove_all(dir);
}

// Frames read back as written: a real frame of the game, an all-black one and
// noise, which packs worst.
TEST(Png, FramesReadBackAsWritten) {
    std::vector<uint32_t> real;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(read_png_file(TROX_SOURCE_DIR "/tests/golden/tile_view_room.png", &real, &w, &h, &error)) << error;
    ASSERT_EQ(w, plat_client_width);
    ASSERT_EQ(h, plat_client_height);
    std::vector<uint32_t> noise(real.size());
    // A fixed seed repeats the same noise on each run. It must not be zero, since shifts and
    // exclusive ors of zero stay zero.
    uint32_t x = 2463534242u;
    for (uint32_t &p : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        p = x & 0xFFFFFF;
    }
    const struct {
        const char *what;
        std::vector<uint32_t> pixels;
    } frames[] = {{"a real frame", real}, {"an all-black frame", std::vector<uint32_t>(real.size(), 0)}, {"noise", noise}};
    std::filesystem::path path = std::filesystem::temp_directory_path() / "troxdelve_round_trip.png";
    for (const auto &f : frames) {
        ASSERT_TRUE(write_png_file(path.c_str(), f.pixels.data(), w, h, &error)) << f.what << ": " << error;
        std::vector<uint32_t> back;
        int bw = 0, bh = 0;
        ASSERT_TRUE(read_png_file(path.c_str(), &back, &bw, &bh, &error)) << f.what << ": " << error;
        EXPECT_EQ(bw, w) << f.what;
        EXPECT_EQ(bh, h) << f.what;
        EXPECT_TRUE(back == f.pixels) << f.what << " reads back otherwise";
    }
    std::filesystem::remove(path);
}

TEST(Png, DamagedFilesAreRefused) {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "troxdelve_bad.png";
    // An empty file, a wrong signature, a signature followed by a chunk length of 0xFFFFFFFF, and
    // a header that announces 13 bytes but has 5. The explicit length 8 is needed where the text
    // holds zero bytes, at which a plain string would end.
    const std::vector<std::string> contents = {
        "", "not a png at all", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(12, '\xff'),
        std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) + "short",
    };
    for (const std::string &bytes : contents) {
        FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::vector<uint32_t> pixels;
        int w, h;
        std::string error;
        EXPECT_FALSE(read_png_file(path.c_str(), &pixels, &w, &h, &error));
        EXPECT_FALSE(error.empty());
    }
    std::filesystem::remove(path);
}

TEST_F(Headless, LoginNameCanBeWithheld) {
    char name[64];
    headless_set_login_name("delver");
    ASSERT_TRUE(plat_login_name(name, sizeof name));
    EXPECT_STREQ(name, "delver");
    // Null makes the name unavailable, so the call reports failure.
    headless_set_login_name(nullptr);
    EXPECT_FALSE(plat_login_name(name, sizeof name));
}

// A session recorded as a key script replays as the same events after the
// same waits; the script's head names the calendar time the session ran at.
TEST_F(Headless, ARecordedSessionReplaysAsTheSameEvents) {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "troxdelve_recorded_keys.txt";
    // Recording is chosen at start, so the backend that SetUp started has to go first.
    plat_shutdown();
    headless_reset();
    setenv("TROXDELVE_RECORD", path.c_str(), 1);
    setenv("TROXDELVE_TIME", "1700000000", 1);
    ASSERT_TRUE(plat_init());
    int64_t seconds = 0;
    ASSERT_TRUE(plat_recording_time(&seconds));
    EXPECT_EQ(seconds, 1700000000);
    std::string error;
    ASSERT_TRUE(headless_add_script("char a\nchar #\nchar space\nchar ^C\nchar enter\nchar 0xe9\nchar 0x7f\n"
                                    "wait 250\nalt q\nkey left shift numlock\nkeydown home ctrl\nkeyup home ctrl\n"
                                    "key other\ncommand 202\npaint\nmenu\nclose\ntext x y\n",
                                    &error))
        << error;
    std::vector<plat_event> played;
    // Paint events are not written to the recording, so they are left out of what the replay is
    // measured against.
    for (const plat_event &ev : drain())
        if (ev.kind != PLAT_EV_PAINT) played.push_back(ev);
    // Taken before the shutdown, for comparison with the clock at the end of the replay.
    uint32_t clock = plat_tick_count();
    // The session ends before the file is read, so that the recording is complete.
    plat_shutdown();
    unsetenv("TROXDELVE_RECORD");
    unsetenv("TROXDELVE_TIME");

    std::ifstream in(path);
    std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(recorded.find("TROXDELVE_TIME=1700000000"), std::string::npos) << recorded;
    // The wait must be recorded between its neighbours, or the replay would give the right events
    // at the wrong time.
    EXPECT_NE(recorded.find("char 0x7f\nwait 250\nalt q\n"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("paint"), std::string::npos) << recorded;

    // The second session starts with a fresh clock and no recording, so equal end times mean that
    // the recorded waits add up.
    headless_reset();
    ASSERT_TRUE(plat_init());
    EXPECT_FALSE(plat_recording_time(&seconds));
    ASSERT_TRUE(headless_add_script(recorded, &error)) << error;
    std::vector<plat_event> replayed = drain();
    ASSERT_EQ(replayed.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) {
        const plat_event &a = played[i], &b = replayed[i];
        EXPECT_TRUE(a.kind == b.kind && a.key == b.key && a.code == b.code && a.shift == b.shift &&
                    a.ctrl == b.ctrl && a.num_lock == b.num_lock && a.key_held == b.key_held)
            << "event " << i;
    }
    EXPECT_EQ(plat_tick_count(), clock);
    std::filesystem::remove(path);
}

// A file that cannot be written leaves the session unrecorded, not refused.
TEST_F(Headless, AnUnwritableRecordingIsSkipped) {
    plat_shutdown();
    setenv("TROXDELVE_RECORD", "/nonexistent-folder/keys.txt", 1);
    // The folder does not exist, so the file cannot be opened; the start succeeds all the same,
    // and asking for the recording time shows that nothing is recorded.
    EXPECT_TRUE(plat_init());
    int64_t seconds;
    EXPECT_FALSE(plat_recording_time(&seconds));
    unsetenv("TROXDELVE_RECORD");
}

}  // namespace
