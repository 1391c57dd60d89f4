// File areas: completed names, the safe encoding of names, level files and
// the exclusive hold on level file 0, and the recovery of an interrupted game.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/version.h"
#include "storage/save_io.h"
#include "frontend/window_port.h"
#include "tests/core/flock_hook.h"
#include "tests/support/level_file_bytes.h"

namespace fs = std::filesystem;

namespace {

// Tests the file functions on real files in a throwaway folder and collects the game's messages in
// lines. The Files fixture points every file area at that folder and sets the lock name to
// me-Tester, so level file n is me-Tester.n there. Tests write files byte by byte, call the
// function, and then read back what is on disk, what was said and what was returned. The hold on
// level file 0 outlasts the closing of its descriptor, so it is checked from forked processes and
// released in TearDown. The FileNames tests work on names alone and need no folder.
std::vector<std::string> lines;
// Window text and raw text go into the same list, so a test sees messages in the order they were
// given, whichever way they came.
void to_window(int, int, const char *text) { lines.push_back(text); }
void to_raw(const char *text) { lines.push_back(text); }

// A file that cannot be opened reads as an empty string, so tests check separately whether a file
// exists.
std::string read_all(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next call looks at it. Old contents are replaced.
void write_all(const fs::path &p, const std::string &bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs that go on at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("troxdelve_files_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The closing slash is part of the prefix, since a completed name is the prefix followed
        // directly by the file name.
        std::string prefix = dir.string() + "/";
        for (int area = 0; area < file_area_count; ++area) set_area_prefix(prefix.c_str(), area);
        std::snprintf(lock_name, sizeof lock_name, "%s", "me-Tester");
        lines.clear();
        // The port starts out blank and gets just the two text hooks, which is what the tested
        // functions need to report through.
        active_port = window_port{};
        active_port.write_text = to_window;
        active_port.raw_text = to_raw;
        iflags.windows_ready = true;
    }
    void TearDown() override {
        // The hold on level file 0 is process-wide state, so it has to go before the folder does
        // and before the next test starts.
        close_exclusive_level_file();
        for (int area = 0; area < file_area_count; ++area) clear_area_prefix(area);
        iflags.windows_ready = false;
        active_port = window_port{};
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(Files, CompletedNames) {
    char buffer[file_name_size];
    EXPECT_EQ(std::string(fqname("record", score_area, buffer)), dir.string() + "/record");
    clear_area_prefix(score_area);
    EXPECT_STREQ(fqname("record", score_area, buffer), "record") << "no prefix: the current folder";
    // SetUp gave every valid area a prefix and only score_area was cleared, so a bare name here
    // means that 9 is treated as no area at all.
    EXPECT_STREQ(fqname("record", 9, buffer), "record");
    // A prefix of 500 characters and a name of 20 do not fit the buffer together. The name then
    // comes back whole and without a folder, and a message is given.
    set_area_prefix(std::string(500, 'p').c_str(), score_area);
    EXPECT_STREQ(fqname(std::string(20, 'n').c_str(), score_area, buffer), std::string(20, 'n').c_str());
    ASSERT_GE(lines.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests how the message begins.
    EXPECT_EQ(lines[0].rfind("fqname too long: ", 0), 0u);
}

// The result is copied into a string, so it outlives the local buffer.
std::string lock_name_of(const char *user, const char *player) {
    char name[lock_name_size];
    make_lock_name(user, player, name, sizeof name);
    return name;
}

TEST(FileNames, LockNames) {
    struct encode_case {
        const char *player, *encoded;
    };
    // Letters, digits and '_' stay as they are; other bytes become '%' and two hex digits, as byte
    // E9 becomes "%E9". The '%' itself is escaped too, so a typed "%20" cannot pass for an escaped
    // space.
    const encode_case cases[] = {
        {"Joe Smith", "me-Joe%20Smith"}, {"100%", "me-100%25"}, {"caf\xe9", "me-caf%E9"},
        {"A.x", "me-A%2Ex"},             {"Bob_2", "me-Bob_2"},
    };
    for (const encode_case &c : cases) EXPECT_EQ(lock_name_of("me", c.player), c.encoded) << c.player;

    // The level number replaces what follows a name's last '.': two names
    // that differ only after a dot must still get files of their own.
    char first[lock_name_size], second[lock_name_size];
    make_lock_name("me", "a.b", first, sizeof first);
    make_lock_name("me", "a.c", second, sizeof second);
    // With plain dots both names would end up as "me-a.0". Escaped, they become "me-a%2Eb.0" and
    // "me-a%2Ec.0".
    set_level_file_suffix(first, sizeof first, 0);
    set_level_file_suffix(second, sizeof second, 0);
    EXPECT_STRNE(first, second);
}

TEST(FileNames, EveryLegalNameGetsASaveNameOfItsOwn) {
    const std::string long_user(32, 'u');
    // Escaping triples each of these, so 31 characters grow to 93 before the user's part is added,
    // and the name has to be shortened.
    const std::string escaped(31, '%');  // "%25" each
    // The long pairs differ in one place: the last character, the first, or one more letter in the
    // user's name. Shortening by a plain cut would make some of them equal.
    const std::string names[][2] = {
        {"me", escaped},
        {"me", escaped.substr(0, 30) + "&"},  // differs only in its last character
        {"me", escaped.substr(0, 30) + "a"},
        {"me", "a" + escaped.substr(1)},
        {long_user, std::string(31, 'a')},
        {long_user, std::string(30, 'a') + "b"},
        {long_user + "x", std::string(31, 'a')},
        {"me", std::string(31, 'a')},
    };
    std::vector<std::string> saves;
    for (const auto &pair : names) {
        std::string lock = lock_name_of(pair[0].c_str(), pair[1].c_str());
        EXPECT_LE(lock.size(), lock_name_limit) << lock;
        // The name must depend on the user and player alone, or a later run would not find the
        // save again.
        EXPECT_EQ(lock, lock_name_of(pair[0].c_str(), pair[1].c_str())) << "the same name every time";
        // No escape is cut in two: every '%' has its two hex digits.
        for (size_t at = lock.find('%'); at != std::string::npos; at = lock.find('%', at + 1))
            EXPECT_TRUE(at + 2 < lock.size() && std::isxdigit(lock[at + 1]) && std::isxdigit(lock[at + 2])) << lock;
        // set_save_file_name builds on the global lock_name, so that has to be filled in first,
        // and the emergency mark goes on last.
        std::snprintf(lock_name, sizeof lock_name, "%s", lock.c_str());
        set_save_file_name();
        mark_emergency_save_name();
        std::string save = save_file_name();
        // Strictly less, which leaves a place for the closing null.
        EXPECT_LT(save.size(), save_name_size) << save;
        EXPECT_EQ(save, lock + ".Murkdelve-saved-game.e") << "room for the emergency mark too";
        saves.push_back(save);
    }
    std::vector<std::string> sorted = saves;
    // Sorting brings equal names together, and unique can only find repeats that stand side by
    // side.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "two names share a save file";
    EXPECT_EQ(lock_name_of("me", std::string(31, 'a').c_str()), "me-" + std::string(31, 'a')) << "short names stay whole";
    EXPECT_EQ(lock_name_of("me", escaped.c_str()).rfind("me-%25%25", 0), 0u) << "a shortened name begins as it would";
}

TEST(FileNames, EncodingWithinItsBuffer) {
    const char *safe = "abcdefghijklmnopqrstuvwxyz";
    char small[8];
    std::memset(small, 'x', sizeof small);
    // After "abc" 5 of the 8 places are free, so the space is still encoded. That leaves 2, and
    // the encoding stops before 'd'.
    encode_file_name(safe, '%', "abc def", small, sizeof small);
    EXPECT_STREQ(small, "abc%20") << "goes on only while more than 4 places are free";
    // With 7 places only 4 are free after "abc", which is not more than 4, so nothing of "%20" is
    // written.
    encode_file_name(safe, '%', "abc def", small, 7);
    EXPECT_STREQ(small, "abc");
}

TEST(FileNames, LevelSuffix) {
    char name[64] = "me-Tester";
    set_level_file_suffix(name, sizeof name, 3);
    EXPECT_STREQ(name, "me-Tester.3");
    // The number takes the place of the old one; appending would give "me-Tester.3.12".
    set_level_file_suffix(name, sizeof name, 12);
    EXPECT_STREQ(name, "me-Tester.12");
}

TEST_F(Files, AreaPrefixes) {
    struct prefix_case {
        const char *value, *prefix;
    };
    // A prefix ends at the first ';' and gets a '/' unless it already ends in '/', '\' or ':'.
    // With nothing left before the ';' the value is ignored, and the earlier prefix stays.
    const prefix_case cases[] = {
        {"/x/lv", "/x/lv/"},     {"/x/lv;junk", "/x/lv/"}, {"/x/lv/;", "/x/lv/"}, {"C:", "C:"},
        {"d\\", "d\\"},          {";junk", "/kept/"},      {"", "/kept/"},
    };
    for (const prefix_case &c : cases) {
        // Set anew for each case, so an ignored value shows as "/kept/" and not as the case
        // before.
        set_area_prefix("/kept/", save_area);
        set_area_prefix(c.value, save_area);
        EXPECT_STREQ(area_prefix(save_area), c.prefix) << c.value;
    }
    // Cut to fit, a prefix would name another folder: too long, it names none.
    set_area_prefix(std::string(600, 'p').c_str(), save_area);
    char buffer[file_name_size];
    EXPECT_STREQ(fqname("x", save_area, buffer), "x");
    EXPECT_EQ(lines.front().rfind("fqname too long: ", 0), 0u);
    clear_area_prefix(save_area);
    EXPECT_STREQ(area_prefix(save_area), "");

    // The game directory is a folder's whole name: a ';' in it is no cut.
    set_game_directory_prefix("/games/a;b");
    for (int area = 0; area < file_area_count; ++area) EXPECT_STREQ(area_prefix(area), "/games/a;b/") << area;
    set_game_directory_prefix("/games/c/");
    EXPECT_STREQ(area_prefix(config_area), "/games/c/") << "no second separator";
    for (int area = 0; area < file_area_count; ++area) clear_area_prefix(area);
}

TEST_F(Files, LevelFilesAndTheirMarks) {
    char error[600];
    // Creating a level file also marks it as this game's own, and the mark is what lets
    // level_file_delete remove it later.
    int fd = level_file_create(3, error, sizeof error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_EQ(write(fd, "L3", 2), 2);
    level_file_close(fd);
    EXPECT_EQ(read_all(dir / "me-Tester.3"), "L3");
    // Written without level_file_create, so level 5 has no mark although the name fits.
    write_all(dir / "me-Tester.5", "not ours");
    level_file_delete(5);
    EXPECT_TRUE(fs::exists(dir / "me-Tester.5")) << "no mark: not deleted";
    level_file_delete(3);
    EXPECT_FALSE(fs::exists(dir / "me-Tester.3"));
    EXPECT_LT(level_file_open(9, error, sizeof error), 0);
    // The message gives the bare file name without its folder. Error 2 is ENOENT, no such file.
    EXPECT_EQ(std::string(error), "Cannot open file \"me-Tester.9\" for level 9 (errno 2).");
}

TEST_F(Files, ALevelFilePathLivesInTheCallersBuffer) {
    char buffer[file_name_size];
    EXPECT_EQ(std::string(level_file_path(4, buffer)), (dir / "me-Tester.4").string());
    clear_area_prefix(level_area);
    // Filled with 'x' so the name and its closing null must both have been written by this call.
    std::memset(buffer, 'x', sizeof buffer);
    const char *path = level_file_path(4, buffer);
    // Compares the two pointers, not the text: the result must not point at the global name.
    EXPECT_EQ(path, buffer) << "no prefix: the bare name, still in the caller's buffer";
    EXPECT_STREQ(buffer, "me-Tester.4");
}

TEST_F(Files, LevelZeroIsHeldAgainstOtherProcesses) {
    char error[600];
    int fd = level_file_create(0, error, sizeof error);
    ASSERT_GE(fd, 0) << error;
    level_file_close(fd);  // closed, and still held
    std::string path = (dir / "me-Tester.0").string();
    pid_t child = fork();
    if (child == 0) {
        // A flock belongs to the opened file, and a forked child shares the descriptors it
        // inherits. The child therefore opens the path itself, so that its request competes with
        // the parent's hold.
        int other = open(path.c_str(), O_RDONLY);
        // LOCK_NB makes a refused lock return at once, so the child cannot hang. _exit leaves
        // without running the parent's test cleanup in the child.
        _exit(other >= 0 && flock(other, LOCK_EX | LOCK_NB) == 0 ? 0 : 7);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 7) << "another process cannot hold it";
    level_file_delete(0);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Files, LevelZeroRemovedByItsHolderAsItIsOpenedIsNotHeld) {
    std::string path = (dir / "me-Tester.0").string();
    write_all(path, "an ended game's");
    // Between the open and the hold the game that had the file removes it
    // as it ends, and a new game makes and holds its own level file 0.
    std::unique_ptr<newcomer> other;
    // Runs after the file is opened and before it is locked. The descriptor then refers to a file
    // that has lost its name, while the path leads to the newcomer's file, so locking the
    // descriptor would prove nothing about the path.
    before_next_flock = [&](int, int) {
        unlink(path.c_str());
        other = std::make_unique<newcomer>(path);
    };
    char error[600];
    EXPECT_LT(level_file_open(0, error, sizeof error), 0) << "the file that counts is the new game's";
    EXPECT_EQ(errno, EACCES);
}

TEST_F(Files, FilesThatAreNoRegularFilesAreRefusedWithoutWaiting) {
    // If one of the calls below does wait, the alarm signal ends the process after 20 seconds, so
    // a failure shows and the run does not hang.
    alarm(20);  // opening a FIFO for reading or writing waits for the other end
    ASSERT_EQ(mkfifo((dir / "me-Tester.0").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "me-Tester.3").c_str(), 0600), 0);
    char error[600];
    EXPECT_LT(level_file_open(0, error, sizeof error), 0);
    EXPECT_EQ(errno, ENXIO);
    EXPECT_LT(level_file_create(3, error, sizeof error), 0);
    EXPECT_LT(level_file_open(3, error, sizeof error), 0);

    std::string save = (dir / "me-Tester.Murkdelve-saved-game").string();
    ASSERT_EQ(mkfifo(save.c_str(), 0600), 0);
    EXPECT_EQ(find_saved_game(), -1);
    // Cancelled, or the alarm would strike during a later test.
    alarm(0);
    // The whole list is compared, so the refused level files above must have added no message of
    // their own.
    EXPECT_EQ(lines, (std::vector<std::string>{"The save file " + save + " is not a regular file, so it is not read;",
                                               "it is left as it is, and a new game begins."}));
    EXPECT_TRUE(fs::is_fifo(save)) << "left where it is";
}

TEST_F(Files, UnusableAreasAreListed) {
    set_area_prefix("/nonexistent/troxdelve/", save_area);
    set_area_prefix("/nonexistent/troxdelve/", lock_area);
    set_area_prefix("/nonexistent/troxdelve/", data_area);  // not checked
    char result[256];
    EXPECT_FALSE(check_file_areas(result, sizeof result));
    // The names are joined with ", ", the save area first. The data area is just as unusable, but
    // it is missing because it is not checked.
    EXPECT_STREQ(result, "savedir, lockdir");
    // The details of each bad area go to a log in the folder that the remaining areas still use.
    std::string log = read_all(dir / "paniclog");
    EXPECT_NE(log.find("Invalid savedir \"/nonexistent/troxdelve/\", (2)"), std::string::npos) << log;
    set_area_prefix((dir.string() + "/").c_str(), save_area);
    set_area_prefix((dir.string() + "/").c_str(), lock_area);
    EXPECT_TRUE(check_file_areas(result, sizeof result));
    // The check tries an area by making a file in it, and that file must be gone afterwards.
    EXPECT_FALSE(fs::exists(dir / "validate"));
}

TEST_F(Files, AFifoNamedAsTheValidationFileIsRefusedWithoutWaiting) {
    set_area_prefix((dir.string() + "/").c_str(), level_area);
    ASSERT_EQ(mkfifo((dir / "validate").c_str(), 0600), 0);
    alarm(20);  // a plain open for writing would wait here for a reader
    char result[256];
    EXPECT_FALSE(check_file_areas(result, sizeof result));
    alarm(0);
    // Every area uses this same folder, so the FIFO can stand in the way of others too. The test
    // looks just for this one name in the list.
    EXPECT_NE(std::string(result).find("leveldir"), std::string::npos) << result;
    std::string log = read_all(dir / "paniclog");
    EXPECT_NE(log.find("validate there is not a regular file"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_fifo(dir / "validate")) << "left where it is";
}

// Puts the lowest byte first, as level file 0 stores its numbers: 1234 is 0x04D2 and becomes D2 04
// 00 00.
std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

TEST_F(Files, RecoveryNeedsACheckpoint) {
    // Holding a process id and nothing after it, level file 0 says that a game ran but wrote no
    // checkpoint. The empty file further down lacks even the id and gets a different message.
    write_all(dir / "me-Tester.0", le32(1234));
    write_all(dir / "me-Tester.1", "L1");
    EXPECT_FALSE(recover_interrupted_game());
    EXPECT_EQ(lines.back(), "\nCheckpointing was not in effect for me-Tester -- recovery impossible.\n");
    EXPECT_TRUE(fs::exists(dir / "me-Tester.0"));
    EXPECT_TRUE(fs::exists(dir / "me-Tester.1"));
    EXPECT_FALSE(fs::exists(dir / "me-Tester.Murkdelve-saved-game"));
    write_all(dir / "me-Tester.0", "");
    EXPECT_FALSE(recover_interrupted_game());
    EXPECT_EQ(lines.back(), "\nCheckpoint data incompletely written or subsequently clobbered. Recovery impossible.");
}

TEST_F(Files, RecoveryRebuildsTheSaveFile) {
    std::string version(16, 'V');
    std::string save_field = std::string("me-Tester.Murkdelve-saved-game");
    // The save name fills a field of fixed size, padded with nulls, so what follows it starts at a
    // known offset.
    save_field.resize(save_name_size, '\0');
    const std::string state = "STATE" + std::string(1500, 'z');  // several blocks
    // A full checkpoint holds the process id, the number of the current level, the save name, the
    // version record and then the game state.
    write_all(dir / "me-Tester.0", le32(1234) + le32(2) + save_field + version + state);
    const std::string l2 = level_file_bytes(1234, 2), l5 = level_file_bytes(1234, 5), l7 = level_file_bytes(1234, 7);
    write_all(dir / "me-Tester.2", l2);
    write_all(dir / "me-Tester.5", l5);
    write_all(dir / "me-Tester.7", l7);
    ASSERT_TRUE(recover_interrupted_game());
    // The save starts with the version record, the current level 2 without a number, and the
    // state. The other levels follow in rising order, each after one byte with its number.
    EXPECT_EQ(read_all(dir / "me-Tester.Murkdelve-saved-game"), version + l2 + state + "\x05" + l5 + "\x07" + l7);
    // The parts are removed once the save holds everything; the failed recoveries in the other
    // tests leave them in place.
    for (const char *gone : {"me-Tester.0", "me-Tester.2", "me-Tester.5", "me-Tester.7"})
        EXPECT_FALSE(fs::exists(dir / gone)) << gone;
}

TEST_F(Files, RecoveryRefusesACheckpointOfLevelZero) {
    // Level 0 is this file itself, not a level of the dungeon.
    std::string save_field(save_name_size, '\0');
    std::string lock = le32(1) + le32(0) + save_field + std::string(16, 'V') + "STATE";
    write_all(dir / "me-Tester.0", lock);
    write_all(dir / "me-Tester.1", "L1");
    EXPECT_FALSE(recover_interrupted_game());
    EXPECT_EQ(lines.back(), "\nThe checkpoint of me-Tester names level 0, which no game has -- can't recover.\n");
    // The refusal must come before anything is changed, so level file 0 is compared byte for byte.
    EXPECT_EQ(read_all(dir / "me-Tester.0"), lock);
    EXPECT_TRUE(fs::exists(dir / "me-Tester.1"));
    EXPECT_FALSE(fs::exists(dir / "me-Tester.Murkdelve-saved-game"));
}

TEST_F(Files, RecoveryWithoutTheCheckpointLevelKeepsEverything) {
    std::string save_field(save_name_size, '\0');
    // The checkpoint names level 4, and just level 1 has a file. Another level must not stand in
    // for the current one.
    write_all(dir / "me-Tester.0", le32(1) + le32(4) + save_field + std::string(16, 'V'));
    write_all(dir / "me-Tester.1", "L1");
    EXPECT_FALSE(recover_interrupted_game());
    EXPECT_TRUE(fs::exists(dir / "me-Tester.0"));
    EXPECT_TRUE(fs::exists(dir / "me-Tester.1"));
    EXPECT_FALSE(fs::exists(dir / "me-Tester.Murkdelve-saved-game")) << "a failed recovery leaves no save";
}

TEST_F(Files, ASaveSupersedesACheckpointItsGameWroteEarlierAndALevelFileZeroWithoutOne) {
    // A save as the game writes it: the version record, then the coded
    // current level, which begins with the writing game's process id.
    uint8_t version[version_record_size];
    encode_version_record(this_build_version_record(), version);
    // Builds a save that looks as if process pid had written it. The id goes in with its lowest
    // byte first.
    auto save_of = [&](uint32_t pid) {
        std::vector<uint8_t> coded;
        std::vector<uint8_t> level = {static_cast<uint8_t>(pid), static_cast<uint8_t>(pid >> 8),
                                      static_cast<uint8_t>(pid >> 16), static_cast<uint8_t>(pid >> 24), 2, 0, 0, 0, 7};
        // The level is stored coded, so the writer's id cannot be read straight from the file and
        // has to be decoded first.
        append_coded_section(level, coded);
        return std::string(reinterpret_cast<const char *>(version), sizeof version) +
               std::string(coded.begin(), coded.end());
    };
    std::string checkpoint = le32(1234) + le32(2) + std::string(save_name_size, '\0') + std::string(16, 'V') + "STATE";
    const fs::path zero = dir / "me-Tester.0", save = dir / "me-Tester.Murkdelve-saved-game";
    // With a whole checkpoint, a save wins only if the same process wrote it and it is newer. With
    // a cut or empty level file 0 there is nothing else to restore, so a readable save of this
    // version wins whatever its age or writer. A save that is missing, cut or of another version
    // does not win.
    struct row {
        const char *what;
        std::string level_zero;
        std::string save;  // empty: none
        bool save_is_older;
        bool supersedes;
    } rows[] = {
        {"the save written after the checkpoint by its game", checkpoint, save_of(1234), false, true},
        {"the checkpoint written after the save", checkpoint, save_of(1234), true, false},
        {"a save of another game", checkpoint, save_of(999), false, false},
        {"a cut checkpoint beside its game's save", le32(1234), save_of(1234), true, true},
        // A restore killed before its checkpoint: level file 0 holds the
        // restoring process's id, the save its writer's.
        {"a cut checkpoint beside another game's save", le32(1234), save_of(999), true, true},
        {"an empty level file 0 beside a save", "", save_of(999), true, true},
        {"a cut checkpoint beside a save of another version", le32(1234),
         std::string(16, 'x') + save_of(1234).substr(16), false, false},
        {"a cut checkpoint and no save", le32(1234), "", false, false},
        {"no save", checkpoint, "", false, false},
        {"a save of another version", checkpoint, std::string(16, 'x') + save_of(1234).substr(16), false, false},
        {"a save cut after its version record", checkpoint, save_of(1234).substr(0, 17), false, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The row before may have left a save, which would spoil the rows that have none.
        fs::remove(save);
        write_all(zero, r.level_zero);
        if (!r.save.empty()) write_all(save, r.save);
        // The times are set after both files are written, since writing changes them. Five seconds
        // either way keeps the order clear even where a file system stores times coarsely.
        auto earlier = fs::last_write_time(zero) - std::chrono::seconds(5);
        auto later = fs::last_write_time(zero) + std::chrono::seconds(5);
        if (!r.save.empty()) fs::last_write_time(save, r.save_is_older ? earlier : later);
        int fd = level_file_open(0, nullptr, 0);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(saved_game_supersedes_checkpoint(fd), r.supersedes);
        // Opening level file 0 also took the hold, which must be released before the next row
        // rewrites and opens the file.
        close_exclusive_level_file();
        EXPECT_EQ(read_all(zero), r.level_zero) << "only looked at";
    }
}

TEST_F(Files, AFailedRecoveryLeavesTheSaveInPlaceAndLevelFileZeroHeld) {
    std::string save_field(save_name_size, '\0');
    write_all(dir / "me-Tester.0", le32(1) + le32(4) + save_field + std::string(16, 'V') + "STATE");
    write_all(dir / "me-Tester.1", "L1");
    write_all(dir / "me-Tester.Murkdelve-saved-game", "an earlier save");
    EXPECT_FALSE(recover_interrupted_game());  // level 4 has no file
    EXPECT_EQ(read_all(dir / "me-Tester.Murkdelve-saved-game"), "an earlier save");
    // No half-made save may stay behind under the temporary name either.
    EXPECT_FALSE(fs::exists(dir / "me-Tester.Murkdelve-saved-game.new"));
    // Still held: another process cannot take level file 0 meanwhile.
    pid_t child = fork();
    if (child == 0) {
        int fd = open((dir / "me-Tester.0").c_str(), O_RDWR);
        // Here 1 means that the child got the lock and 0 that it did not, so the parent expects 0.
        _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed recovery let go of level file 0";
    // Cut to its process id, level file 0 claims no checkpoint.
    ASSERT_TRUE(forget_checkpoint());
    EXPECT_EQ(read_all(dir / "me-Tester.0"), le32(1));
}

}  // namespace
