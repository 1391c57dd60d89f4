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

#include "storage/save_io.h"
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
    // A save's sections as the game wrote them, before they were coded.
    static std::vector<uint8_t> decoded_save(const std::string &bytes) {
        std::vector<uint8_t> plain;
        std::string why;
        EXPECT_GT(bytes.size(), size_t{16});
        if (bytes.size() <= 16) return plain;
        const uint8_t *coded = reinterpret_cast<const uint8_t *>(bytes.data()) + 16;
        EXPECT_TRUE(zero_run_decode(coded, bytes.size() - 16, size_t{1} << 26, &plain, &why)) << why;
        return plain;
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

// A save file that cannot be made (a folder stands at the name it is
// written under) is said so, and the game goes on.
TEST_F(SaveGame, ASaveThatCannotBeMadeSaysSoAndTheGameGoesOn) {
    new_game_saved();
    fs::create_directories(save_file().string() + ".new");
    extra_environment = {"TROXDELVE_JOURNAL=" + (dir / "journal.txt").string()};
    ASSERT_EQ(play("char esc\nchar esc\nchar S\nchar y\nchar y\nchar esc\nchar esc\nalt q\nchar y\nchar q\nchar x\n"), 0)
        << output();
    std::string said = read_file(dir / "journal.txt");
    EXPECT_NE(said.find("message Cannot open save file."), std::string::npos) << said;
    EXPECT_NE(said.find("The game goes on; the old save file, if any, is kept."), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(save_file())) << "the restored game's save was taken up, and none was made";
}

TEST_F(SaveGame, ARestoredGameWelcomesBackAndSavesTheSameBytes) {
    new_game_saved();
    std::string first = read_file(save_file());
    ASSERT_EQ(play("snap back\nchar esc\nchar S\nchar y\nchar esc\nchar esc\nchar x\n"), 0) << output();
    EXPECT_TRUE(shows("back", "welcome back to Murkdelve!")) << screen("back");
    // Apart from the process ids of the level sections, the sections are the
    // same once restored and saved twice (a restore reverses the traps of
    // every level and the fruits; a second puts them back). They are
    // compared before their coding, which runs of zero bytes shorten: a
    // process id with a zero byte codes to another length.
    std::vector<uint8_t> before = decoded_save(first), once = decoded_save(read_file(save_file()));
    EXPECT_EQ(before.size(), once.size());
    ASSERT_EQ(play("char esc\nchar S\nchar y\nchar esc\nchar esc\nchar x\n"), 0) << output();
    std::vector<uint8_t> after = decoded_save(read_file(save_file()));
    ASSERT_EQ(before.size(), after.size());
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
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

// A save of the layout before monsters carrying nothing lost their empty
// inventory chains is refused with the reader's message, never misread.
TEST_F(SaveGame, ASaveOfTheEarlierMonsterLayoutIsRefused) {
    new_game_saved();
    const std::string head = read_file(save_file()).substr(0, 16);  // this build's version record
    const std::string older =
        read_file(fs::path(TROX_SOURCE_DIR) / "tests/fuzz/corpus/save_game/damaged_end_marks_of_empty_inventories");
    ASSERT_FALSE(older.empty());
    std::ofstream(save_file(), std::ios::binary | std::ios::trunc) << head << older;
    ASSERT_EQ(play("snap told\nchar esc\nchar y\nchar esc\nsnap fresh\nalt q\nchar y\nchar q\nchar x\n"), 0) << output();
    EXPECT_TRUE(shows("told", "Cannot restore")) << screen("told");
    EXPECT_TRUE(shows("fresh", "welcome to Murkdelve!")) << screen("fresh");
    EXPECT_EQ(read_file(save_file()), head + older) << "the refused save stays as it was";
}

TEST_F(SaveGame, AGameKilledDuringPlayIsRecoveredFromItsCheckpoint) {
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,checkpoint\n";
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

TEST_F(SaveGame, AWindowClosedAtTheRecoveryQuestionKeepsTheGameAndLetsGoOfTheLock) {
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,checkpoint\n";
    pid_t first = start("char y\nchar esc\nhold never\n", {"-uSaver"});
    fs::path level_zero = player_file("Saver", ".0");
    for (int i = 0; i < 3000 && !(fs::exists(level_zero) && fs::file_size(level_zero) > 96); ++i) usleep(10000);
    kill(first, SIGKILL);
    finish(first);
    const std::string kept = read_file(level_zero);

    EXPECT_EQ(play("snap asked\nclose\n"), 0) << output();
    EXPECT_TRUE(shows("asked", "Recover?")) << screen("asked");
    EXPECT_EQ(read_file(level_zero), kept) << "the interrupted game's files stay for a later start";
    EXPECT_TRUE(fs::exists(player_file("Saver", ".1")));
    for (const auto &entry : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("_lock"), std::string::npos) << entry.path();

    // The next start is asked again and recovers the game.
    ASSERT_EQ(play("char y\nsnap back\nchar esc\nchar S\nchar y\nchar esc\nchar x\n"), 0) << output();
    EXPECT_TRUE(shows("back", "welcome back to Murkdelve!")) << screen("back");
}

TEST_F(SaveGame, AFullNameStartShowsThatADamagedSaveWasMovedAside) {
    // A version record this build does not read: the save is moved aside and
    // the player, asked nothing before play, reads why in the message window.
    fs::path save = player_file("Noted", ".Murkdelve-saved-game");
    std::ofstream(save, std::ios::binary) << std::string(16, '\x7f') << "the rest of an old game";
    std::string script;
    for (int i = 0; i < 6; ++i) script += "snap told" + std::to_string(i) + "\nchar space\n";
    ASSERT_EQ(play(script + "char esc\nalt q\nchar y\nchar q\nchar x\n", "-uNoted-arc-gno-mal-neu"), 0) << output();
    std::string all;
    for (int i = 0; i < 6; ++i) all += screen(("told" + std::to_string(i)).c_str());
    EXPECT_NE(all.find("damaged"), std::string::npos) << all;
    EXPECT_NE(all.find(".bad"), std::string::npos) << all;
    EXPECT_TRUE(fs::exists(save.string() + ".bad")) << "the damaged save is kept";
}

// A level file of another game found where the game left its own: the game
// is void; debug mode says why and goes on with the level as it is.
TEST_F(SaveGame, ALevelFileOfAnotherGameIsTrickery) {
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,!verbose,pettype:none\n";
    extra_environment = {"TROXDELVE_JOURNAL=" + (dir / "journal.txt").string()};
    std::string flush;
    for (int i = 0; i < 12; ++i) flush += "char esc\n";
    // Waits, while the game holds at its script's hold, for a file to be there.
    auto wait_for = [](const fs::path &file) {
        for (int tries = 0; tries < 3000 && !(fs::exists(file) && fs::file_size(file) > 0); ++tries) usleep(10000);
        return fs::exists(file);
    };
    pid_t other = start("char y\nchar esc\nhold release\nalt q\nchar y\nchar q\nchar x\n", {"-uOther"});
    ASSERT_TRUE(wait_for(player_file("Other", ".1")));
    const std::string foreign = read_file(player_file("Other", ".1"));
    std::ofstream(dir / "release") << "go";
    EXPECT_EQ(finish(other), 0) << output();
    fs::remove(dir / "release");

    // Down to the second level, then up the stairs to the first again.
    pid_t game = start("char y\n" + flush + "char ^V\ntext 2\nchar enter\n" + flush + "char ^F\n" + flush + "hold release\n" +
                           "char ^T\nchar <\nchar .\n" + flush + "char <\n" + flush + "alt q\nchar y\nchar q\n" +
                           flush,
                       {"-D", "-uquorin"});
    ASSERT_TRUE(wait_for(player_file("quorin", ".2")));
    std::ofstream(player_file("quorin", ".1"), std::ios::binary | std::ios::trunc) << foreign;
    std::ofstream(dir / "release") << "go";
    EXPECT_EQ(finish(game), 0) << "debug mode plays on, and the game is quit";
    std::string said = read_file(dir / "journal.txt");
    EXPECT_NE(said.find("message You are a very tricky wizard, it seems."), std::string::npos) << said;
    EXPECT_NE(said.find("message PID ("), std::string::npos) << said;
    for (const char *line : {"Strange, this map is not as I remember it.", "Somebody is trying some trickery here...",
                             "This game is void."})
        EXPECT_NE(said.find(std::string("message ") + line), std::string::npos) << line << "\n" << said;
    EXPECT_EQ(said.find("Probably someone removed it."), std::string::npos) << said;
}

TEST_F(SaveGame, AFailedRecoveryKeepsTheSaveAndOffersToRemoveTheDeadGame) {
    // A checkpoint that names a level whose file is gone, beside a save.
    std::string header(4 + 4 + 72 + 16, '\0');
    header[0] = 1;
    header[4] = 3;  // the checkpoint level, which has no file
    fs::path level_zero = player_file("Saver", ".0");
    std::ofstream(level_zero, std::ios::binary) << header << "STATE";
    std::ofstream(player_file("Saver", ".1"), std::ios::binary) << "LEVEL1";
    const std::string old_save = "an earlier save of this player";
    std::ofstream(save_file(), std::ios::binary) << old_save;

    // Refusing the removal ends the start and leaves everything.
    EXPECT_EQ(play("char y\nsnap offered\nchar n\nchar x\n"), 1) << output();
    EXPECT_TRUE(shows("offered", "Remove that game's files and start a new")) << screen("offered");
    EXPECT_TRUE(shows("last", "Couldn't recover old game.")) << screen("last");
    EXPECT_EQ(read_file(save_file()), old_save);
    EXPECT_TRUE(fs::exists(level_zero));
    EXPECT_TRUE(fs::exists(player_file("Saver", ".1")));

    // Agreeing removes the dead game's files; the save is then read as any
    // save is (this one is no save of this version, so it is set aside).
    EXPECT_EQ(play("char y\nchar y\nchar y\nchar esc\nalt q\nchar y\nchar q\nchar x\n"), 0) << output();
    EXPECT_FALSE(fs::exists(player_file("Saver", ".1")));
    EXPECT_EQ(read_file(save_file().string() + ".bad"), old_save);
}

// A kill anywhere in the end of a save: the save is renamed into place,
// level file 0 is cut to its process id, then the level files go, level
// file 0 last. Each state such a kill can leave is built from the files of
// a game just before its save, and the next start goes on with the save.
class SaveTail : public SaveGame {
protected:
    fs::path player(const std::string &suffix) { return player_file("quorin", suffix.c_str()); }
    fs::path debug_save() { return player(".Murkdelve-saved-game"); }

    // Plays to the last level of the list, keeps a copy of every level file
    // as it stands before the save, then saves. The level files' copies keep
    // their times, as the files would after a kill.
    void play_and_save(const std::vector<int> &levels, fs::path kept) {
        std::string script = "char y\nchar esc\n";
        for (int level : levels) script += "char ^V\ntext " + std::to_string(level) + "\nchar enter\nchar esc\n";
        // Escapes close whatever a monster's coming left open, so that the
        // save key comes to the command line.
        script += "text 20s\nchar esc\nchar esc\nchar esc\nsnap ready\nhold copied\nchar S\nchar y\nchar esc\nchar x\n";
        fs::create_directories(kept);
        pid_t game = start(script, {"-D", "-uquorin"});
        for (int i = 0; i < 3000 && !fs::exists(dir / "ready.png"); ++i) usleep(10000);
        ASSERT_TRUE(fs::exists(dir / "ready.png")) << output();
        for (int level = 0; level <= 5; ++level) {
            fs::path file = player("." + std::to_string(level));
            if (!fs::exists(file)) continue;
            fs::copy_file(file, kept / file.filename());
            fs::last_write_time(kept / file.filename(), fs::last_write_time(file));
        }
        std::ofstream(dir / "copied") << "";
        ASSERT_EQ(finish(game), 0) << output();
        ASSERT_TRUE(fs::exists(debug_save())) << output();
    }
};

TEST_F(SaveTail, EveryStateAKillLeavesStartsWithTheSave) {
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,checkpoint\n";
    // Two minutes past the usual start: the same levels for every row.
    extra_environment = {"TROXDELVE_TIME=" + std::to_string(1773144000 + 120)};
    struct row {
        const char *what;
        std::vector<int> levels;  // visited in this order; the hero stays on the last
        bool checkpoint_kept;     // level file 0 still claims its checkpoint
        int levels_deleted;       // of the files 1..n, the first this many are gone
        bool level_zero_left;
    };
    const std::vector<row> rows = {
        {"just after the rename", {3, 2}, true, 0, true},
        {"checkpoint cut, no level file gone yet", {3, 2}, false, 0, true},
        {"one level file gone, the hero's level not deepest", {3, 2}, false, 1, true},
        {"past the hero's level, not deepest", {3, 2}, false, 2, true},
        {"one level file gone, the hero's level deepest", {2, 3}, false, 1, true},
        {"all but the hero's deepest level gone", {2, 3}, false, 2, true},
        {"just before level file 0 goes", {2, 3}, false, 3, true},
        {"an old order: files gone before the checkpoint", {2, 3}, true, 2, true},
    };
    fs::path kept = dir / "kept";
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(kept);
        fs::remove(dir / "ready.png");
        fs::remove(dir / "copied");
        fs::remove(debug_save());
        play_and_save(r.levels, kept);
        if (HasFatalFailure()) return;
        std::string saved = read_file(debug_save());
        // The state the kill left.
        for (const auto &entry : fs::directory_iterator(kept)) {
            std::string name = entry.path().filename().string();
            int level = std::stoi(name.substr(name.rfind('.') + 1));
            if (level == 0 ? !r.level_zero_left : level <= r.levels_deleted) continue;
            fs::path file = dir / name;
            fs::copy_file(entry.path(), file, fs::copy_options::overwrite_existing);
            fs::last_write_time(file, fs::last_write_time(entry.path()));
            if (level == 0 && !r.checkpoint_kept) fs::resize_file(file, 4);
        }
        ASSERT_EQ(play("snap back\nchar esc\nsnap keep\nchar n\nchar esc\nchar S\nchar y\nchar esc\nchar x\n", "-uquorin"), 0)
            << output();
        // The greeting names the restored hero, so where its line breaks
        // depends on the role; its end is the same for every one.
        EXPECT_TRUE(shows("back", "back to Murkdelve!")) << screen("back");
        for (int level = 0; level <= 5; ++level)
            EXPECT_FALSE(fs::exists(player("." + std::to_string(level)))) << "level file " << level << " is left";
        // Saved again at once, the game is the one the save held: the same
        // turn and the same levels. A restore reads the traps of every level
        // and the fruits each in front of the last, so those come back
        // reversed, and back as they were after a second round. It also
        // brings the levels left behind up to the save's turn, their
        // monsters catching up on the turns since the hero left them, so
        // from the first restore on two rounds give the same bytes but for
        // the process ids.
        std::vector<uint8_t> before = decoded_save(saved), once = decoded_save(read_file(debug_save()));
        EXPECT_EQ(once.size(), before.size());
        const std::string again = "char esc\nchar n\nchar esc\nchar S\nchar y\nchar esc\nchar x\n";
        ASSERT_EQ(play(again, "-uquorin"), 0) << output();
        std::vector<uint8_t> twice = decoded_save(read_file(debug_save()));
        ASSERT_EQ(twice.size(), before.size());
        ASSERT_EQ(play(again, "-uquorin"), 0) << output();
        std::vector<uint8_t> thrice = decoded_save(read_file(debug_save()));
        ASSERT_EQ(thrice.size(), once.size());
        size_t differing = 0;
        for (size_t i = 0; i < once.size(); ++i) differing += once[i] != thrice[i];
        EXPECT_LE(differing, 4u * (r.levels.size() + 1));
    }
}

}  // namespace
