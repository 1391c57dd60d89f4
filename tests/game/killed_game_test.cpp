// A game killed between any two changes of its files (an open for writing,
// a write, a cut, a rename, an unlink) leaves what the next start takes up:
// the game as it was or as it became, never a refusal, and no file that
// stays for good.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/game_runner.h"

namespace fs = std::filesystem;

namespace {

const std::string quit = "alt q\nchar y\nchar q\nchar x\n";
// Whatever the killed session left, the next one answers a question or two
// (recover, clear an ended game's files, pick the hero) and quits.
const std::string answer_and_quit = "char y\nchar y\nchar esc\nchar esc\n" + quit;
// The name debug mode is allowed to.
const std::string debug_player = "quorin";
const std::string debug_start = "char y\nchar esc\nchar esc\n";
const std::string wish_for_amulet = "char ^W\ntext Amulet of Vadova\nchar enter\nchar esc\n";

class KilledGame : public game_run_fixture {
protected:
    void SetUp() override {
        game_run_fixture::SetUp();
        // No pet to follow the hero down; short messages keep each prompt
        // alone on the message lines.
        std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,!verbose,pettype:none\n";
    }
    // The steps the session makes, as the preloaded library logs them.
    std::vector<std::string> steps_of(const std::string &script) {
        fs::path log = dir / "steps.txt";
        fs::remove(log);
        run_with_kill(script, 0, log);
        std::vector<std::string> steps;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) steps.push_back(line);
        fs::remove(log);
        return steps;
    }
    std::string player = "Killer";
    std::string role;  // appended to the player's name on the command line
    // The status of a run killed before its step at (0: never), as waitpid gives it.
    int run_with_kill(const std::string &script, long at, const fs::path &log = {}) {
        std::vector<std::string> saved = extra_environment;
        extra_environment.push_back(std::string("LD_PRELOAD=") + TROX_KILL_SHIM);
        // The sanitizers' runtime, where the game has one, comes after the
        // preloaded library: it is told that this is meant.
        const char *sanitizer = std::getenv("ASAN_OPTIONS");
        extra_environment.push_back(std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") +
                                    (sanitizer && *sanitizer ? ":" : "") + "verify_asan_link_order=0");
        extra_environment.push_back("TROX_KILL_AT_STEP=" + std::to_string(at));
        if (!log.empty()) extra_environment.push_back("TROX_KILL_STEP_LOG=" + log.string());
        extra_environment.push_back("TROXDELVE_JOURNAL=" + (dir / "journal.txt").string());
        std::vector<std::string> args = {"-u" + player + role};
        if (player == debug_player) args.insert(args.begin(), "-D");
        pid_t pid = start(script, args);
        extra_environment = saved;
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }
    // What a game that ended may leave in its folder besides bones (and,
    // in debug mode, the save it was restored from, which stays).
    std::string files_left() {
        static const std::set<std::string> kept = {"mddat",    "defaults.md", "record",   "logfile", "keys.txt",
                                                   "output.txt", "trace.txt",  "last.png", "journal.txt"};
        std::string left;
        for (const auto &e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            if (player == debug_player && e.path() == save_file()) continue;
            if (!kept.count(name) && name.rfind("bon", 0) != 0) left += " " + name;
        }
        return left;
    }
    // The number of the step that cuts level file 0 first after a rename
    // of a checkpoint into place (the game's end, after a start), or 0.
    long first_cut_after_checkpoint(const std::vector<std::string> &steps) {
        const std::string checkpoint = " " + player_file(player.c_str(), ".0").string();
        bool checkpointed = false;
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::string &step = steps[i];
            if (step.find(" rename ") != std::string::npos && step.size() >= checkpoint.size() &&
                step.compare(step.size() - checkpoint.size(), checkpoint.size(), checkpoint) == 0)
                checkpointed = true;
            else if (checkpointed && step.find(" ftruncate ") != std::string::npos)
                return static_cast<long>(i + 1);
        }
        return 0;
    }
    static std::string read_file(const fs::path &path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    static void write_file(const fs::path &path, const std::string &bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    fs::path save_file() { return player_file(player.c_str(), ".Murkdelve-saved-game"); }
    // Whether the folder holds a game to go on with: a save, or a level file
    // 0 that holds more than the process id of its game.
    bool holds_a_game() {
        fs::path zero = player_file(player.c_str(), ".0");
        return fs::is_regular_file(save_file()) ||
               (fs::is_regular_file(zero) && fs::file_size(zero) > 4);
    }
    void lay_out_afresh() {
        for (const auto &e : fs::directory_iterator(dir))
            if (e.path().filename() != "mddat" && e.path().filename() != "defaults.md") fs::remove_all(e.path());
    }
};

TEST_F(KilledGame, AKillAtAnyChangeOfTheFilesLeavesAGameTheNextStartTakesUp) {
    struct row {
        const char *what;
        std::string player, role;
        std::string before;  // a session played first, when given
        bool before_killed;  // killed at its game's end, once it has a checkpoint
        std::string killed;  // the session killed at each of its steps in turn
    };
    const std::string new_game = "char y\nchar esc\nchar esc\n";
    const std::string save = "char S\nchar y\nchar esc\nchar esc\n";
    std::string flush;
    for (int i = 0; i < 12; ++i) flush += "char esc\n";
    // Down to the fifth level by a level teleport and the stairs, and a
    // death there: a wished-for wand of death zapped at the hero, the death
    // agreed to by the debug answer to its question, and the bones kept.
    const std::string down_and_die = "char y\n" + flush + "char ^W\ntext wand of death\nchar enter\n" + flush +
                                     "char ^V\ntext 4\nchar enter\n" + flush + "char ^F\n" +
                                     flush + "char ^T\nchar >\nchar .\n" + flush + "char >\n" + flush +
                                     "char z\nchar e\nchar .\nchar space\nchar y\nchar q\nchar y\n" + flush + flush;
    const row rows[] = {
        {"a new game that quits", "Killer", "", "", false, new_game + quit},
        {"a new game that saves", "Killer", "", "", false, new_game + save},
        {"a restored game that quits", "Killer", "", new_game + save, false, "char esc\nchar esc\n" + quit},
        {"a recovery", "Killer", "", new_game + quit, true, answer_and_quit},
        // Up the stairs of the first level with the Amulet: the planes.
        {"entering the planes", debug_player, "", "", false,
         debug_start + wish_for_amulet + "char <\nchar y\nchar esc\n" + quit},
        {"level changes, a death and its bones", debug_player, "-val-hum-fem-neu", "", false, down_and_die},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        player = r.player;
        role = r.role;
        lay_out_afresh();
        if (r.before_killed) {
            long end = first_cut_after_checkpoint(steps_of(r.before));
            ASSERT_GT(end, 0);
            lay_out_afresh();
            int killed = run_with_kill(r.before, end);
            ASSERT_TRUE(WIFSIGNALED(killed)) << output();
            ASSERT_TRUE(holds_a_game());
        } else if (!r.before.empty()) {
            ASSERT_EQ(run_with_kill(r.before, 0), 0) << output();
        }
        // The steps are counted on a copy of the folder as the session finds it.
        fs::path start_state = dir.parent_path() / "killed_game_start";
        fs::remove_all(start_state);
        fs::copy(dir, start_state, fs::copy_options::recursive);
        std::vector<std::string> steps = steps_of(r.killed);
        ASSERT_GE(steps.size(), 3u) << "the session changes its files";
        for (long at = 1; at <= static_cast<long>(steps.size()); ++at) {
            // A kill leaves what was written with the system whether or not
            // it was synced or closed: before an fsync or a close, the files
            // are as before the change that follows, which has its own kill.
            const std::string &step = steps[static_cast<size_t>(at - 1)];
            if (step.find(" fsync ") != std::string::npos || step.find(" close ") != std::string::npos) continue;
            SCOPED_TRACE("killed before step " + step);
            fs::remove_all(dir);
            fs::copy(start_state, dir, fs::copy_options::recursive);
            int killed = run_with_kill(r.killed, at);
            ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << output();
            bool kept_a_game = holds_a_game();
            fs::remove(dir / "journal.txt");
            int next = run_with_kill(answer_and_quit, 0);
            std::ifstream journal(dir / "journal.txt");
            std::string said((std::istreambuf_iterator<char>(journal)), {});
            EXPECT_TRUE(WIFEXITED(next) && WEXITSTATUS(next) == 0) << said;
            // A game left on the disk is the game the next start goes on with.
            if (kept_a_game) {
                EXPECT_NE(said.find("welcome back"), std::string::npos) << said;
                EXPECT_EQ(said.find("ended before it"), std::string::npos) << "a question that hides the game:\n"
                                                                           << said;
            }
            EXPECT_EQ(said.find("Couldn't recover"), std::string::npos) << said;
            EXPECT_EQ(said.find("The files of that game are kept"), std::string::npos) << "a recovery failed:\n" << said;
            EXPECT_EQ(said.find("Cannot start a new game"), std::string::npos) << said;
            EXPECT_EQ(files_left(), "") << said;
            if (HasFailure()) break;
        }
        fs::remove_all(start_state);
        if (HasFailure()) break;
    }
}

TEST_F(KilledGame, ALinkOrAFifoAtATemporaryNameStopsNoSaveRecoveryOrRestore) {
    // Put at one of the player's own temporary names before each start: the
    // start removes it, never writing through it, and the game saves, is
    // killed, is recovered and restored as with nothing there.
    fs::path elsewhere = dir.parent_path() / "elsewhere";
    const std::string kept = "a file of someone else's\n";
    const std::string base = player_file(player.c_str(), "").filename().string();
    const char *const names[] = {".Murkdelve-saved-game.new", ".Murkdelve-saved-game.e.new", ".0.new", ".1.new",
                                 ".bn"};
    const std::string save_it = "char y\nchar esc\nchar esc\nchar S\nchar y\nchar esc\nchar esc\n";
    const std::string restore_and_quit = "char esc\nchar esc\n" + quit;
    for (const char *name : names) {
        for (bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(name) + (fifo ? ", a FIFO" : ", a link"));
            fs::path at = dir / (base + name), target = elsewhere / "target";
            auto put_in_the_way = [&] {
                fs::remove_all(elsewhere);
                fs::create_directories(elsewhere);
                std::ofstream(target) << kept;
                fs::remove(at);
                if (fifo) ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
                else fs::create_symlink(target, at);
            };
            auto said = [&] {
                std::ifstream journal(dir / "journal.txt");
                return std::string((std::istreambuf_iterator<char>(journal)), {});
            };
            auto target_kept = [&] {
                std::ifstream in(target);
                return std::string((std::istreambuf_iterator<char>(in)), {}) == kept;
            };
            lay_out_afresh();
            put_in_the_way();
            ASSERT_EQ(run_with_kill(save_it, 0), 0) << said();
            EXPECT_TRUE(fs::is_regular_file(save_file())) << said();
            EXPECT_TRUE(target_kept());
            // Restored, and killed at the end of the game's first change of
            // its files after the restore's checkpoint: the game's end.
            put_in_the_way();
            std::vector<std::string> steps = steps_of(restore_and_quit);
            ASSERT_FALSE(HasFailure());
            lay_out_afresh();
            put_in_the_way();
            ASSERT_EQ(run_with_kill(save_it, 0), 0) << said();
            put_in_the_way();
            long end = first_cut_after_checkpoint(steps);
            ASSERT_GT(end, 0) << "the game's end cuts level file 0";
            fs::remove(dir / "journal.txt");
            int killed = run_with_kill(restore_and_quit, end);
            ASSERT_TRUE(WIFSIGNALED(killed)) << said();
            EXPECT_NE(said().find("welcome back"), std::string::npos) << said();
            EXPECT_TRUE(holds_a_game()) << "the restore's checkpoint is on the disk";
            put_in_the_way();
            fs::remove(dir / "journal.txt");
            EXPECT_EQ(run_with_kill(answer_and_quit, 0), 0) << said();
            EXPECT_NE(said().find("welcome back"), std::string::npos) << "recovered and restored:\n" << said();
            EXPECT_EQ(said().find("Couldn't recover"), std::string::npos) << said();
            EXPECT_TRUE(target_kept());
            EXPECT_EQ(files_left(), "") << said();
            if (HasFailure()) return;
        }
    }
}

TEST_F(KilledGame, ARecoveryTakesInNoLevelOfAnotherGameOrADamagedOneAndKeepsTheFiles) {
    std::string flush;
    for (int i = 0; i < 12; ++i) flush += "char esc\n";
    // Another game, killed at its end: its first level's file.
    const std::string new_game = "char y\nchar esc\nchar esc\n";
    player = "Other";
    long end = first_cut_after_checkpoint(steps_of(new_game + quit));
    ASSERT_GT(end, 0);
    lay_out_afresh();
    ASSERT_TRUE(WIFSIGNALED(run_with_kill(new_game + quit, end)));
    std::string foreign = read_file(player_file("Other", ".1"));
    lay_out_afresh();
    // This game: from the first level to the fourth, killed at its end.
    player = debug_player;
    const std::string walk = "char y\n" + flush + "char ^V\ntext 4\nchar enter\n" + flush + quit;
    end = first_cut_after_checkpoint(steps_of(walk));
    ASSERT_GT(end, 0);
    lay_out_afresh();
    ASSERT_TRUE(WIFSIGNALED(run_with_kill(walk, end)));
    const fs::path zero = player_file(player.c_str(), ".0"), first = player_file(player.c_str(), ".1"),
                   fourth = player_file(player.c_str(), ".4");
    const std::string own_first = read_file(first), own_fourth = read_file(fourth), checkpoint = read_file(zero);
    ASSERT_FALSE(own_first.empty());
    ASSERT_GT(own_fourth.size(), 40u);
    ASSERT_GT(checkpoint.size(), 96u);
    write_file(first, foreign);
    write_file(fourth, own_fourth.substr(0, own_fourth.size() / 2));

    // Asked to recover, then declining to remove the files it keeps.
    fs::remove(dir / "journal.txt");
    run_with_kill("char y\nchar n\n", 0);
    std::string said = read_file(dir / "journal.txt");
    EXPECT_NE(said.find("The file of level 1 is not taken in:\nmessage PID ("), std::string::npos) << said;
    EXPECT_NE(said.find("The file of level 4 is not taken in:\nmessage The file of level 4 is damaged"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Couldn't recover old game."), std::string::npos) << said;
    EXPECT_EQ(read_file(zero), checkpoint);
    EXPECT_EQ(read_file(first), foreign);
    EXPECT_EQ(read_file(fourth), own_fourth.substr(0, own_fourth.size() / 2));
    EXPECT_FALSE(fs::exists(save_file()));

    // With its own files back, the game is recovered and restored.
    write_file(first, own_first);
    write_file(fourth, own_fourth);
    fs::remove(dir / "journal.txt");
    EXPECT_EQ(run_with_kill(answer_and_quit, 0), 0);
    said = read_file(dir / "journal.txt");
    EXPECT_NE(said.find("welcome back"), std::string::npos) << said;
}

}  // namespace
