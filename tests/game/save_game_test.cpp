// Saving and restoring whole games with the real executable: 'S' and its
// answers, the save file and the level files it leaves, a restore that
// welcomes the player back, and damaged save files that are kept while a new
// game begins.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SaveGame : public game_run_fixture {
protected:
    int play(const std::string &script, const char *name = "-uSaver") { return run(script, {name}); }
    fs::path save_file() { return player_file("Saver", ".Murkdelve-saved-game"); }
    std::string screen(const char *name) {
        std::vector<uint32_t> f = frame_pixels(name);
        std::string all;
        for (const std::string &row : frame_text(f.data())) all += row + "\n";
        return all;
    }
    bool shows(const char *name, const char *text) {
        std::vector<uint32_t> f = frame_pixels(name);
        return frame_contains(f.data(), text);
    }
    // Starts a new game and saves it.
    void new_game_saved() {
        ASSERT_EQ(play("char y\nchar esc\nchar S\nchar y\nchar esc\nchar esc\nchar x\n"), 0) << output();
        ASSERT_TRUE(fs::exists(save_file())) << output();
    }
};

TEST_F(SaveGame, SaveAsksSavesAndEnds) {
    ASSERT_EQ(play("char y\nchar esc\nchar S\nsnap asked\nchar n\nsnap declined\n"
                   "char S\nchar y\nsnap bye\nchar x\n"),
              0)
        << output();
    EXPECT_TRUE(shows("asked", "Really save?")) << screen("asked");
    EXPECT_FALSE(shows("declined", "Really save?")) << screen("declined");
    EXPECT_TRUE(shows("bye", "Be seeing you...")) << screen("bye");
    EXPECT_TRUE(fs::exists(save_file()));
    // The save holds every level: no level file and no lock stay behind.
    for (const auto &entry : fs::directory_iterator(dir))
        if (entry.path() != save_file()) {
            EXPECT_NE(entry.path().string().rfind(player_file("Saver", ".").string(), 0), 0u) << entry.path();
        }
}

TEST_F(SaveGame, ARestoredGameWelcomesBackAndSavesTheSameBytes) {
    new_game_saved();
    std::string first = read_file(save_file());
    ASSERT_EQ(play("snap back\nchar esc\nchar S\nchar y\nchar esc\nchar esc\nchar x\n"), 0) << output();
    EXPECT_TRUE(shows("back", "welcome back to Murkdelve!")) << screen("back");
    std::string second = read_file(save_file());
    ASSERT_EQ(first.size(), second.size());
    // Apart from the process ids of the level sections, the bytes are the same.
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); ++i) differing += first[i] != second[i];
    EXPECT_LE(differing, 8u);
}

TEST_F(SaveGame, ADamagedSaveIsKeptAndANewGameBegins) {
    new_game_saved();
    std::string whole = read_file(save_file());
    // Cut at several lengths after the version record, and with bytes flipped.
    std::vector<std::string> damaged;
    for (size_t cut : {size_t{17}, size_t{40}, whole.size() / 2, whole.size() - 1}) damaged.push_back(whole.substr(0, cut));
    std::string flipped = whole;
    for (size_t i = 20; i < flipped.size(); i += 97) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    damaged.push_back(flipped);
    for (const std::string &bytes : damaged) {
        std::ofstream(save_file(), std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_EQ(play("snap told\nchar esc\nchar y\nchar esc\nsnap fresh\nalt q\nchar y\nchar q\nchar x\n"), 0) << output();
        EXPECT_TRUE(shows("told", "Cannot restore")) << bytes.size() << "\n" << screen("told");
        EXPECT_TRUE(shows("fresh", "welcome to Murkdelve!")) << screen("fresh");
        EXPECT_EQ(read_file(save_file()), bytes) << "the damaged save stays as it was";
    }
}

TEST_F(SaveGame, AGameKilledDuringPlayIsRecoveredFromItsCheckpoint) {
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,checkpoint\n";
    pid_t first = start("char y\nchar esc\nhold never\n", {"-uSaver"});
    fs::path level_zero = player_file("Saver", ".0");
    // The new game's checkpoint: the raw head and the coded game state.
    for (int i = 0; i < 3000 && !(fs::exists(level_zero) && fs::file_size(level_zero) > 96); ++i) usleep(10000);
    ASSERT_TRUE(fs::exists(player_file("Saver", ".1"))) << "the level in play has its file";
    kill(first, SIGKILL);
    finish(first);

    ASSERT_EQ(play("snap asked\nchar y\nsnap back\nchar esc\nchar S\nchar y\nchar esc\nchar x\n"), 0) << output();
    EXPECT_TRUE(shows("back", "welcome back to Murkdelve!")) << screen("back");
    EXPECT_TRUE(fs::exists(save_file())) << "the recovered game was saved again";
    EXPECT_FALSE(fs::exists(level_zero));
}

}  // namespace
