// File areas: completed names, the safe encoding of names, level files and
// the exclusive hold on level file 0, and the recovery of an interrupted game.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/messages.h"
#include "frontend/window_port.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines;
void to_window(int, int, const char *text) { lines.push_back(text); }
void to_raw(const char *text) { lines.push_back(text); }

std::string read_all(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_all(const fs::path &p, const std::string &bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("troxdelve_files_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string prefix = dir.string() + "/";
        for (int area = 0; area < file_area_count; ++area) set_area_prefix(prefix.c_str(), area);
        std::snprintf(lock_name, sizeof lock_name, "%s", "me-Tester");
        lines.clear();
        active_port = window_port{};
        active_port.write_text = to_window;
        active_port.raw_text = to_raw;
        iflags.windows_ready = true;
    }
    void TearDown() override {
        close_exclusive_level_file();
        for (int area = 0; area < file_area_count; ++area) set_area_prefix("", area);
        iflags.windows_ready = false;
        active_port = window_port{};
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(Files, CompletedNames) {
    char buffer[file_name_size];
    EXPECT_EQ(std::string(fqname("record", score_area, buffer)), dir.string() + "/record");
    set_area_prefix("", score_area);
    EXPECT_STREQ(fqname("record", score_area, buffer), "record") << "no prefix: the current folder";
    EXPECT_STREQ(fqname("record", 9, buffer), "record");
    set_area_prefix(std::string(500, 'p').c_str(), score_area);
    EXPECT_STREQ(fqname(std::string(20, 'n').c_str(), score_area, buffer), std::string(20, 'n').c_str());
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("fqname too long: ", 0), 0u);
}

TEST(FileNames, Encoding) {
    const char *safe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-";
    struct encode_case {
        const char *text, *encoded;
    };
    const encode_case cases[] = {
        {"Joe Smith", "Joe%20Smith"}, {"100%", "100%25"}, {"caf\xe9", "caf%E9"},
        {"A.x", "A%2Ex"},             {"me-Bob_2", "me-Bob_2"},
    };
    for (const encode_case &c : cases) {
        char out[256];
        EXPECT_STREQ(encode_file_name(safe, '%', c.text, out, sizeof out), c.encoded) << c.text;
    }
    char small[8];
    std::memset(small, 'x', sizeof small);
    encode_file_name(safe, '%', "abc def", small, sizeof small);
    EXPECT_STREQ(small, "abc%20") << "goes on only while more than 4 places are free";
    encode_file_name(safe, '%', "abc def", small, 7);
    EXPECT_STREQ(small, "abc");
}

TEST(FileNames, LevelSuffix) {
    char name[64] = "me-Tester";
    set_level_file_suffix(name, sizeof name, 3);
    EXPECT_STREQ(name, "me-Tester.3");
    set_level_file_suffix(name, sizeof name, 12);
    EXPECT_STREQ(name, "me-Tester.12");
}

TEST_F(Files, SaveNameMustFit) {
    std::snprintf(lock_name, sizeof lock_name, "%s", std::string(50, 'a').c_str());
    EXPECT_TRUE(save_file_name_fits());
    set_save_file_name();
    EXPECT_EQ(std::string(save_file_name()), std::string(50, 'a') + ".Murkdelve-saved-game");
    std::snprintf(lock_name, sizeof lock_name, "%s", std::string(51, 'a').c_str());
    EXPECT_FALSE(save_file_name_fits());
}

TEST_F(Files, LevelFilesAndTheirMarks) {
    char error[600];
    int fd = level_file_create(3, error, sizeof error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_EQ(write(fd, "L3", 2), 2);
    level_file_close(fd);
    EXPECT_EQ(read_all(dir / "me-Tester.3"), "L3");
    write_all(dir / "me-Tester.5", "not ours");
    level_file_delete(5);
    EXPECT_TRUE(fs::exists(dir / "me-Tester.5")) << "no mark: not deleted";
    level_file_delete(3);
    EXPECT_FALSE(fs::exists(dir / "me-Tester.3"));
    EXPECT_LT(level_file_open(9, error, sizeof error), 0);
    EXPECT_EQ(std::string(error), "Cannot open file \"me-Tester.9\" for level 9 (errno 2).");
}

TEST_F(Files, LevelZeroIsHeldAgainstOtherProcesses) {
    char error[600];
    int fd = level_file_create(0, error, sizeof error);
    ASSERT_GE(fd, 0) << error;
    level_file_close(fd);  // closed, and still held
    std::string path = (dir / "me-Tester.0").string();
    pid_t child = fork();
    if (child == 0) {
        int other = open(path.c_str(), O_RDONLY);
        _exit(other >= 0 && flock(other, LOCK_EX | LOCK_NB) == 0 ? 0 : 7);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 7) << "another process cannot hold it";
    level_file_delete(0);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Files, UnusableAreasAreListed) {
    set_area_prefix("/nonexistent/troxdelve/", save_area);
    set_area_prefix("/nonexistent/troxdelve/", lock_area);
    set_area_prefix("/nonexistent/troxdelve/", data_area);  // not checked
    char result[256];
    EXPECT_FALSE(check_file_areas(result, sizeof result));
    EXPECT_STREQ(result, "savedir, lockdir");
    std::string log = read_all(dir / "paniclog");
    EXPECT_NE(log.find("Invalid savedir \"/nonexistent/troxdelve/\", (2)"), std::string::npos) << log;
    set_area_prefix((dir.string() + "/").c_str(), save_area);
    set_area_prefix((dir.string() + "/").c_str(), lock_area);
    EXPECT_TRUE(check_file_areas(result, sizeof result));
    EXPECT_FALSE(fs::exists(dir / "validate"));
}

std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

TEST_F(Files, RecoveryNeedsACheckpoint) {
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
    save_field.resize(save_name_size, '\0');
    write_all(dir / "me-Tester.0", le32(1234) + le32(2) + save_field + version + "STATE");
    write_all(dir / "me-Tester.2", "L2");
    write_all(dir / "me-Tester.5", "L5");
    write_all(dir / "me-Tester.7", std::string(1500, 'z'));  // several blocks
    ASSERT_TRUE(recover_interrupted_game());
    EXPECT_EQ(read_all(dir / "me-Tester.Murkdelve-saved-game"),
              version + "L2" + "STATE" + "\x05" + "L5" + "\x07" + std::string(1500, 'z'));
    for (const char *gone : {"me-Tester.0", "me-Tester.2", "me-Tester.5", "me-Tester.7"})
        EXPECT_FALSE(fs::exists(dir / gone)) << gone;
}

TEST_F(Files, RecoveryWithoutTheCheckpointLevelKeepsEverything) {
    std::string save_field(save_name_size, '\0');
    write_all(dir / "me-Tester.0", le32(1) + le32(4) + save_field + std::string(16, 'V'));
    write_all(dir / "me-Tester.1", "L1");
    EXPECT_FALSE(recover_interrupted_game());
    EXPECT_TRUE(fs::exists(dir / "me-Tester.0"));
    EXPECT_TRUE(fs::exists(dir / "me-Tester.1"));
    EXPECT_FALSE(fs::exists(dir / "me-Tester.Murkdelve-saved-game")) << "a failed recovery leaves no save";
}

}  // namespace
