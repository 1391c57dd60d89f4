// The real executable, started headless with a key script: start-up and its
// switches, a new game that rests and quits, the save file kept aside, the
// menu commands, and bad input of every kind.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"
#include "tests/support/level_file_bytes.h"

namespace fs = std::filesystem;

namespace {

class Game : public game_run_fixture {
protected:
    // Every run names its player, so no name prompt comes unless a test wants one.
    int run(const std::string &script, std::vector<std::string> args = {}) {
        return finish(start(script, std::move(args)));
    }
    pid_t start(const std::string &script, std::vector<std::string> args = {}) {
        if (args.empty()) args.push_back("-uTester");
        return game_run_fixture::start(script, args);
    }
    std::vector<uint32_t> frame(const char *name) { return frame_pixels(name); }
};

// The screen of the game's end covers the map for good: the tile view's
// animation, which goes on in real time, draws nothing over it however long
// the player waits (here an elf's pet and a newt, both animated, are in view).
TEST_F(Game, NoMapTileIsDrawnOverTheScoreList) {
    extra_environment = {"TROXDELVE_TIME=1700300240"};
    ASSERT_EQ(run("char esc\nalt q\nchar y\nchar n\nchar n\nchar n\nchar n\nchar n\nchar space\n"
                  "wait 2000\nsnap end\nchar x\n",
                  {"-utester-ran-elf-mal-cha"}),
              0)
        << output();
    std::vector<uint32_t> end = frame("end");
    ASSERT_TRUE(frame_contains(end.data(), "Press any key to exit")) << frame_rows("end");
    // Below the score list's few rows the screen is black.
    for (int y = 140; y < 432; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(end[y * 640 + x], 0u) << x << "," << y;
}

// With the legacy option (on unless turned off) a new game opens with the
// introduction in a window of its own, and the greeting follows it.
TEST_F(Game, TheLegacyIntroductionOpensANewGame) {
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news\n";
    int status = run("snap intro\nchar space\nsnap greeted\nalt q\nchar y\nchar q\nchar x\n",
                     {"-uKel-wiz-elf-fem-cha"});
    EXPECT_EQ(status, 0) << output();
    std::vector<uint32_t> intro = frame("intro");
    EXPECT_TRUE(frame_contains(intro.data(), "Long before the lamps")) << frame_text(intro.data())[0];
    EXPECT_TRUE(frame_contains(intro.data(), "Anhur")) << "the god of the hero's alignment";
    EXPECT_TRUE(frame_contains(frame("greeted").data(), "Hello Kel, welcome to Murkdelve!"));
}

TEST_F(Game, NewGameGreetsRestsAndQuits) {
    // Every choice is given in the name, so no pick prompt comes.
    pid_t pid = start("snap greeted\n"
                      "char space\n"
                      "snap second\n"
                      "text ...\n"
                      "hold release\n"
                      "alt q\n"
                      "char y\n"
                      "char q\n"
                      "snap exit\n"
                      "char x\n",
                      {"-uKel-wiz-elf-fem-cha"});
    // While the game runs, level file 0 begins with its process id; once the
    // first checkpoint is written, the saved game follows it. The lock is
    // made first with an id of 0 and the real id written a moment later, so
    // the file is read until it holds an id.
    fs::path level_zero = player_file("Kel", ".0");
    std::vector<uint8_t> bytes;
    auto holds_id = [&] { return bytes.size() >= 4 && (bytes[0] | bytes[1] | bytes[2] | bytes[3]) != 0; };
    for (int i = 0; i < 3000 && !holds_id(); ++i) {
        usleep(10000);
        std::ifstream in(level_zero, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(dir / "release") << "go";
    int status = finish(pid);
    EXPECT_EQ(status, 0) << output();
    ASSERT_GE(bytes.size(), 4u) << level_zero;
    uint32_t stored = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t{bytes[3]} << 24);
    EXPECT_EQ(stored, static_cast<uint32_t>(pid));
    EXPECT_FALSE(fs::exists(level_zero)) << "the end of the game removes its level files";

    std::vector<uint32_t> greeted = frame("greeted");
    EXPECT_TRUE(frame_contains(greeted.data(), "Hello Kel, welcome to Murkdelve!  You")) << frame_text(greeted.data())[0];
    EXPECT_TRUE(frame_contains(greeted.data(), "are a chaotic female elven")) << frame_text(greeted.data())[1];
    EXPECT_TRUE(frame_contains(frame("second").data(), "Wizard."));

    std::vector<uint32_t> exit_frame = frame("exit");
    EXPECT_TRUE(frame_contains(exit_frame.data(), "Press any key to exit"));
    // Skip mode: every odd row is black.
    for (int y = 1; y < 432; y += 2)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(exit_frame[y * 640 + x], 0u) << x << "," << y;

    // The exit screen looks exactly as it should.
    expect_golden_frame("exit", "exit_screen.png");
}

// A session recorded as a key script, replayed, plays the same game to the
// same last frame: the way a fault seen in the window becomes a test.
TEST_F(Game, ARecordedSessionReplaysToTheSameScreen) {
    fs::path recorded = dir / "recorded.txt";
    extra_environment = {"TROXDELVE_RECORD=" + recorded.string()};
    ASSERT_EQ(run("char space\ntext llljjj\nwait 300\nkey right shift\ntext 5s\nchar ^X\nchar esc\n"
                  "alt q\nchar y\nchar q\nchar x\n"),
              0)
        << output();
    std::vector<uint32_t> played = frame("last");
    std::ifstream in(recorded);
    std::string keys((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(keys.find("wait 300\nkeydown right shift\nkeyup right shift\n"), std::string::npos) << keys;

    extra_environment.clear();
    ASSERT_EQ(run(keys), 0) << output();
    EXPECT_TRUE(frame("last") == played) << "the replay ends on another screen";
}

TEST_F(Game, StartUpSwitches) {
    struct switch_case {
        std::vector<std::string> args;
        int status;
        std::vector<const char *> shown;
        // Early exits end on the first key; games pick a character, read the
        // greeting and quit.
        const char *script = "snap early\nchar y\nsnap picked\nchar space\nsnap running\nalt q\nchar y\nchar q\nchar x\n";
    };
    const switch_case cases[] = {
        {{"-s"}, 0, {"-s is not supported for the Graphical", "Press any key to exit"}},
        {{"-?"}, 0, {"Usage:", "Murkdelve [-d dir] [-u name]"}},
        {{"/?"}, 0, {"Usage:"}},
        {{"-uBob", "-zzz"}, 0, {"Unknown switch: -zzz", "Usage:"}},
        {{"-d"}, 1, {"Flag -d must be followed by a directory"}},
        {{"-d="}, 1, {"Flag -d must be followed by a directory"}},
        {{"-d", "/nowhere", "-s"}, 0, {"-s is not supported"}},
        {{"-dec", "-uBob"}, 0, {"Hello Bob, welcome to Murkdelve!"}},
        {{"-D", "-u", "Bob"}, 0, {"discovery mode."}},
        {{"-u"}, 0, {"Player name expected after -u", "Hello Zed, welcome"},
         "snap early\ntext Zed\nchar enter\nchar y\nsnap picked\nchar space\nsnap running\nalt q\nchar y\nchar q\nchar x\n"},
    };
    for (const switch_case &c : cases) {
        std::string shown_args;
        for (const std::string &a : c.args) shown_args += a + " ";
        int status = run(c.script, c.args);
        EXPECT_EQ(status, c.status) << shown_args << output();
        std::vector<std::vector<uint32_t>> frames;
        for (const char *name : {"last", "early", "picked", "running"})
            if (fs::exists(dir / (std::string(name) + ".png"))) frames.push_back(frame(name));
        for (const char *text : c.shown) {
            bool seen = output().find(text) != std::string::npos;
            for (const std::vector<uint32_t> &f : frames) seen = seen || frame_contains(f.data(), text);
            EXPECT_TRUE(seen) << shown_args << ": " << text;
        }
        for (const char *name : {"last", "early", "picked", "running"}) fs::remove(dir / (std::string(name) + ".png"));
    }
}

TEST_F(Game, ASaveFileThatCannotBeReadIsKeptAside) {
    fs::path save = player_file("Keeper", ".Murkdelve-saved-game");
    std::ofstream(save, std::ios::binary) << "this is not a save file of this version";
    EXPECT_EQ(run("snap told\nchar y\nchar esc\nalt q\nchar y\nchar q\nchar x\n", {"-uKeeper"}), 0) << output();
    EXPECT_FALSE(fs::exists(save));
    fs::path aside = save.string() + ".bad";
    ASSERT_TRUE(fs::exists(aside));
    std::ifstream in(aside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "this is not a save file of this version");

    // A second bad save does not overwrite the first one kept aside.
    std::ofstream(save, std::ios::binary) << "another";
    EXPECT_EQ(run("snap told\nchar y\nchar esc\nalt q\nchar y\nchar q\nchar x\n", {"-uKeeper"}), 0) << output();
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_TRUE(fs::exists(save.string() + ".bad.1"));
    std::vector<uint32_t> told = frame("last");
    EXPECT_TRUE(frame_contains(told.data(), "Press any key to exit"));
}

TEST_F(Game, OneGamePerPlayerAndInterruptedGamesAreRecovered) {
    // A first game holds its lock while it runs.
    pid_t first = start("hold never\n", {"-uLocke"});
    fs::path level_zero = player_file("Locke", ".0");
    for (int i = 0; i < 3000; ++i) {
        std::ifstream in(level_zero, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() == 4 && bytes != std::string(4, '\0')) break;
        usleep(10000);
    }
    EXPECT_EQ(run("char x\n", {"-uLocke"}), 1);
    std::vector<uint32_t> refused = frame("last");
    EXPECT_TRUE(frame_contains(refused.data(), "The files are locked or inaccessible."))
        << frame_text(refused.data())[2];

    // The first game dies before its first checkpoint: its files stay, and
    // the next start says that nothing can be rebuilt from them.
    kill(first, SIGKILL);
    finish(first);
    ASSERT_TRUE(fs::exists(level_zero));
    std::ofstream(player_file("Locke", ".4"), std::ios::binary) << "LEVEL4";  // a level it left too
    EXPECT_EQ(run("snap asked\nchar n\nchar x\n", {"-uLocke"}), 1);
    std::vector<uint32_t> asked = frame("asked");
    EXPECT_TRUE(frame_contains(asked.data(), "Nothing can be rebuilt")) << frame_text(asked.data())[0];
    EXPECT_TRUE(frame_contains(asked.data(), "Remove that game's files and start a new"));
    EXPECT_TRUE(frame_contains(frame("last").data(), "Cannot start a new game."));
    EXPECT_TRUE(fs::exists(level_zero)) << "refusing keeps the old files";

    // Agreeing clears them away and a new game begins.
    EXPECT_EQ(run("char y\nchar y\nchar esc\nalt q\nchar y\nchar q\nchar x\n", {"-uLocke"}), 0) << output();
    EXPECT_FALSE(fs::exists(level_zero));
    EXPECT_FALSE(fs::exists(player_file("Locke", ".4")));

    // With a checkpoint and a level file, answering y rebuilds the save file.
    std::string header(4 + 4 + 72 + 16, '\0');
    header[4] = 1;  // the checkpoint level
    std::ofstream(level_zero, std::ios::binary) << header << "STATE";
    const std::string level_one = level_file_bytes(0, 1);  // of the game of process id 0, as the header says
    std::ofstream(player_file("Locke", ".1"), std::ios::binary) << level_one;
    EXPECT_EQ(run("char y\nchar y\nchar esc\nalt q\nchar y\nchar q\nchar x\n", {"-uLocke"}), 0) << output();
    fs::path save = player_file("Locke", ".Murkdelve-saved-game");
    fs::path kept = fs::exists(save) ? save : fs::path(save.string() + ".bad");
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(16, '\0') + level_one + "STATE");
    EXPECT_FALSE(fs::exists(player_file("Locke", ".1")));
    EXPECT_FALSE(fs::exists(level_zero)) << "the new game ended and removed its own lock";
}

TEST_F(Game, EightGamesEndingAtOnceAreAllLoggedAndListed) {
    // The script was played without a starting pet, which would take and
    // block what the script expects to reach.
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:none\n";
    // Each waits for the others' locks in real time, which a headless run's
    // clock does not pass for it.
    // Each game earns its points by digging down to the second level, which
    // the hour chosen here lets the archeologist do undisturbed.
    constexpr int games = 8;
    extra_environment = {"TROXDELVE_TIME=" + std::to_string(1773144000 + 7 * 3600)};
    const std::string dig = "char a\nchar e\nchar >\nchar esc\nchar esc\n";
    const std::string script = "char space\nchar l\nchar a\nchar e\nchar space\nchar space\nchar >\nchar esc\n" + dig +
                               dig + "hold go\nalt q\nchar y\nchar q\nchar x\n";
    std::vector<pid_t> running;
    for (int i = 0; i < games; ++i) {
        std::string name = "Racer" + std::string(1, static_cast<char>('A' + i));
        running.push_back(start(script, {"-u" + name + "-arc-gno-mal-neu"}));
        // Started one by one, so that each has read its script before the
        // next start writes it again; they end together.
        fs::path level_zero = player_file(name.c_str(), ".0");
        for (int tries = 0; tries < 3000 && !(fs::exists(level_zero) && fs::file_size(level_zero) > 4); ++tries)
            usleep(10000);
    }
    std::ofstream(dir / "go") << "";
    for (pid_t pid : running) EXPECT_EQ(finish(pid), 0) << output();
    auto lines_of = [&](const char *name) {
        std::ifstream in(dir / name);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    std::vector<std::string> log = lines_of("logfile"), record = lines_of("record");
    EXPECT_EQ(log.size(), size_t{games});
    EXPECT_EQ(record.size(), size_t{games});
    for (int i = 0; i < games; ++i) {
        std::string name = " Racer" + std::string(1, static_cast<char>('A' + i)) + ",";
        int logged = 0, listed = 0;
        for (const std::string &line : log) logged += line.find(name) != std::string::npos;
        for (const std::string &line : record)
            listed += line.find(name) != std::string::npos && line.rfind("3.4.3 50 ", 0) == 0;
        EXPECT_EQ(logged, 1) << name;
        EXPECT_EQ(listed, 1) << name;
    }
}

TEST_F(Game, NoFileTheGameWritesIsReachedThroughALinkOrWaitsOnAFifo) {
    // A link in the game folder, named as a file the game writes, points at
    // a file elsewhere; whatever the game does, that file stays as it was.
    fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    const std::string quit = "alt q\nchar y\nchar q\nchar x\n";
    const std::string saved = "char S\nchar y\nchar esc\nchar esc\n";
    struct row {
        const char *what;
        std::string link;  // the name in the game folder
        std::string options;
        std::vector<std::string> args;
        std::string script;
    };
    const std::string base_of_saver = player_file("Linker", "").filename().string();
    const std::string base_of_debug = player_file("quorin", "").filename().string();
    const std::vector<row> rows = {
        {"start: the folder check", "validate", "!news", {"-uLinker"}, "char y\nchar esc\n" + quit},
        {"start and end: the score list", "record", "!news", {"-uLinker"}, "char y\nchar esc\n" + quit},
        {"the checkpoint's temporary file", base_of_saver + ".0.new", "!news,checkpoint", {"-uLinker"},
         "char y\nchar esc\nchar esc\n" + quit},
        {"the save's temporary file", base_of_saver + ".Murkdelve-saved-game.new", "!news", {"-uLinker"},
         "char y\nchar esc\n" + saved + quit},
        {"end of game: the log", "logfile", "!news", {"-uLinker"}, "char y\nchar esc\n" + quit},
        {"panic: the panic log", "paniclog", "!news", {"-D", "-uquorin"},
         "char y\nchar esc\nchar #\ntext panic\nchar enter\nchar y\nchar esc\nchar x\n"},
        {"panic: the emergency save's temporary file", base_of_debug + ".Murkdelve-saved-game.e.new", "!news",
         {"-D", "-uquorin"}, "char y\nchar esc\nchar #\ntext panic\nchar enter\nchar y\nchar esc\nchar x\n"},
    };
    const std::string kept = "a file of someone else's\n";
    for (const row &r : rows) {
        // The same names as FIFOs: opened as the game's files are, they
        // never hold up the game, and are left as they are.
        for (bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(r.what) + (fifo ? ", a FIFO" : ", a link"));
            for (const auto &entry : fs::directory_iterator(dir)) {
                std::string name = entry.path().filename().string();
                if (name != "mddat" && name != "elsewhere") fs::remove_all(entry.path());
            }
            fs::path target = elsewhere / "target";
            std::ofstream(target) << kept;
            if (fifo) ASSERT_EQ(mkfifo((dir / r.link).c_str(), 0600), 0);
            else fs::create_symlink(target, dir / r.link);
            std::ofstream(dir / "defaults.md") << "OPTIONS=" << r.options << "\n";
            int code = run(r.script, r.args);
            EXPECT_NE(code, -1) << output();
            std::ifstream in(target);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept) << output();
            // At this player's own temporary names the start removes it, as
            // it would stop every write there; elsewhere it stays as it is.
            bool temporary = r.link.size() > 4 && r.link.compare(r.link.size() - 4, 4, ".new") == 0;
            if (temporary) EXPECT_FALSE(fs::exists(fs::symlink_status(dir / r.link))) << output();
            else if (fifo) EXPECT_TRUE(fs::is_fifo(dir / r.link));
            else EXPECT_TRUE(fs::is_symlink(dir / r.link)) << "the link is left as it is, never written through";
        }
    }
}

TEST_F(Game, LevelFolderFromTheConfigurationFile) {
    // The value is cut at its first ';' and gets its path separator.
    fs::create_directories(dir / "lv");
    for (const std::string &value : {(dir / "lv").string(), (dir / "lv").string() + ";junk"}) {
        std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy\nLEVELDIR=" << value << "\n";
        pid_t pid = start("hold release\nchar y\nchar esc\nalt q\nchar y\nchar q\nchar x\n", {"-uLevy"});
        fs::path expected = dir / "lv" / player_file("Levy", ".0").filename();
        bool seen = false;
        for (int i = 0; i < 3000 && !seen; ++i) {
            seen = fs::exists(expected);
            if (!seen) usleep(10000);
        }
        std::ofstream(dir / "release") << "go";
        EXPECT_EQ(finish(pid), 0) << value << output();
        EXPECT_TRUE(seen) << value << ": level file 0 not in " << (dir / "lv");
        fs::remove(dir / "release");
        for (const auto &entry : fs::directory_iterator(dir))
            EXPECT_FALSE(entry.is_regular_file() && entry.path().filename().string().rfind("lv", 0) == 0)
                << entry.path() << ": the folder's name became part of a file name";
    }
}

TEST_F(Game, EveryLegalNameCanPlay) {
    // 31 characters that each take three in a file name, and the same with
    // another last character: both play, each with files of its own.
    const std::string first(31, '%'), second = std::string(30, '%') + "&";
    fs::path first_lock = player_file(first.c_str(), ".0"), second_lock = player_file(second.c_str(), ".0");
    EXPECT_NE(first_lock, second_lock);
    pid_t running = start("hold never\n", {"-u" + first});
    for (int i = 0; i < 3000 && !fs::exists(first_lock); ++i) usleep(10000);
    ASSERT_TRUE(fs::exists(first_lock)) << output();
    EXPECT_EQ(run("char y\nchar esc\nalt q\nchar y\nchar q\nchar x\n", {"-u" + second}), 0) << output();
    kill(running, SIGKILL);
    finish(running);
}

TEST_F(Game, MenuCommandsWorkWhileRunning) {
    int status = run("char y\nchar esc\n"
                       "command 201\n"
                       "snap double\n"
                       "command 300\n"
                       "command 12345\n"
                       "menu\n"
                       "command 100\n"
                       "char y\n"
                       "char q\n"
                       "char x\n");
    EXPECT_EQ(status, 0) << output();
    std::vector<uint32_t> doubled = frame("double");
    EXPECT_NE(std::find(doubled.begin(), doubled.end(), 0xFFFF00u), doubled.end()) << "the map frame is shown";
    for (int y = 0; y < 432; y += 2)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(doubled[y * 640 + x], doubled[(y + 1) * 640 + x]);
    std::ifstream trace(dir / "trace.txt");
    std::string text((std::istreambuf_iterator<char>(trace)), {});
    EXPECT_NE(text.find("box About: Troxdelve v0.03"), std::string::npos) << text;
}

TEST_F(Game, AltQAndWindowCloseQuit) {
    EXPECT_EQ(run("char y\nchar esc\nalt q\nchar y\nchar q\nchar x\n"), 0) << output();
    // A close asks the game to quit; once quitting, a close in the final wait ends it too.
    EXPECT_EQ(run("char y\nchar esc\nclose\nchar y\nchar q\nclose\n"), 0) << output();
}

// A close (the close box, File > Quit or Alt+q) at any wait for a key:
// before the game runs it ends the program; once it runs the wait ends as
// ESC would and the game asks at the command prompt whether to quit.
TEST_F(Game, ACloseEndsEveryWait) {
    struct close_case {
        const char *where;
        std::vector<std::string> args;
        const char *options;
        const char *script;
        bool game_ran;
    };
    const close_case cases[] = {
        {"the name prompt", {"-n"}, "OPTIONS=!news,!legacy\n", "close\n", false},
        {"the character choice", {"-uTester"}, "OPTIONS=!news,!legacy\n", "command 100\n", false},
        {"a more-marker", {"-uTester"}, "OPTIONS=!news,!legacy\n", "char y\nsnap waiting\nalt q\nsnap asked\nchar y\nchar q\nsnap after\n", true},
        {"the news at the start", {"-uTester"}, "", "char y\nsnap waiting\nclose\nsnap asked\nchar y\nchar q\nsnap after\n", true},
        {"a menu", {"-uTester"}, "OPTIONS=!news,!legacy\n",
         "char y\nchar esc\nchar #\nchar ?\nchar enter\nsnap waiting\nclose\nsnap asked\nchar y\nchar q\nsnap after\n", true},
    };
    for (const close_case &c : cases) {
        std::ofstream(dir / "defaults.md") << c.options;
        std::vector<std::string> args = c.args;
        EXPECT_EQ(run(c.script, args), 0) << c.where << ": " << output();
        EXPECT_EQ(output().find("script ended"), std::string::npos) << c.where << ": the close was not ignored";
        EXPECT_FALSE(fs::exists(player_file("Tester", ".0"))) << c.where << ": no level file is left behind";
        if (c.game_ran) {
            EXPECT_FALSE(frame_contains(frame("waiting").data(), "Press any key to exit")) << c.where;
            EXPECT_TRUE(frame_contains(frame("asked").data(), "Really quit?")) << c.where;
            EXPECT_TRUE(frame_contains(frame("after").data(), "Press any key to exit")) << c.where;
            fs::remove(dir / "waiting.png");
            fs::remove(dir / "asked.png");
            fs::remove(dir / "after.png");
        }
    }
}

TEST_F(Game, AFatalErrorWaitsInTheWindowUntilAKey) {
    EXPECT_EQ(run("snap fatal\nchar x\n", {"-d"}), 1) << output();
    std::vector<uint32_t> shown = frame("fatal");
    EXPECT_TRUE(frame_contains(shown.data(), "Flag -d must be followed")) << frame_text(shown.data())[5];
    EXPECT_TRUE(frame_contains(shown.data(), "Press any key to exit"));
}

TEST_F(Game, HostileCommandLineAndKeyFloodsAreHarmless) {
    std::vector<std::string> args = {"-uTester"};
    for (int i = 0; i < 200; ++i) args.push_back(i % 3 ? "\"%s%n\"" : std::string(5000, 'a' + i % 26));
    args.push_back("");
    args.push_back("\"");
    std::string flood = "char y\nchar esc\n";
    for (int i = 0; i < 2000; ++i) flood += "char " + std::to_string(1 + i % 255) + "\nkey up shift\n";
    // Whatever prompt the flood left open, Enter or Escape leaves it (a full
    // line of input takes only Enter).
    flood += "char enter\n";
    for (int i = 0; i < 20; ++i) flood += "char esc\n";
    flood += "alt q\nchar esc\nalt q\nchar y\nchar q\nchar x\n";
    EXPECT_EQ(run(flood, args), 0) << output();
}

TEST_F(Game, BrokenSoundFilesAreSilent) {
    fs::create_directories(dir / "se");
    std::ofstream(dir / "se" / "hit.wav") << "RIFF not really a wave";
    std::ofstream(dir / "se" / "kill.wav");  // empty
    EXPECT_EQ(run("char y\nchar esc\nchar a\nclose\nchar y\nchar q\nchar x\n"), 0) << output();
}

TEST_F(Game, ABadScriptIsReported) {
    EXPECT_NE(run("dance\n"), 0);
    EXPECT_NE(output().find("line 1"), std::string::npos) << output();
}

}  // namespace
