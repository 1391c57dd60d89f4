// Platform glue: the port registry, the login name, paths, the temp-folder
// hint and the program's ends.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/system_glue.h"
#include "frontend/window_port.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/frontend/headless_shell_fixture.h"
#include "tests/support/screen_text.h"

namespace {

// Exercises the glue calls on the headless backend. Tests on the Glue fixture get a started shell,
// a bitmap and an empty active_port, the global that choose_window_port fills; the path, hint and
// key tests do without that setup. Calls that end the program run in a death-test child, so the
// test process goes on with its own state.
class Glue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_headless_shell());
        // The port is a global, so a choice made by an earlier test in the same process would
        // otherwise still be in place.
        active_port = window_port{};
        create_bitmap();
    }
    void TearDown() override { stop_headless_shell(); }
};

TEST_F(Glue, PortNamesCompareIgnoringCase) {
    choose_window_port("TROXWIN");
    EXPECT_STREQ(active_port.name, "troxwin");
    // Emptied again so that the second spelling has to fill the port itself and can't pass on what
    // the first left.
    active_port = window_port{};
    choose_window_port("TroxWin");
    EXPECT_EQ(active_port.read_key, troxwin_port.read_key);
}

TEST_F(Glue, UnknownPortIsReportedOnTheScreen) {
    choose_window_port("troxwin");
    choose_window_port("xyz");
    EXPECT_STREQ(active_port.name, "troxwin") << "the port in use stays";
    // The text up to "Choices" is exactly 40 characters and fills the row; the rest wraps with its
    // leading space kept.
    EXPECT_EQ(plane_row_text(0), "Window type xyz not recognized.  Choices");
    EXPECT_EQ(plane_row_text(1), " are:");
    EXPECT_EQ(plane_row_text(2), "        troxwin");
}

TEST_F(Glue, UnknownPortWithoutAnyPortEndsTheGame) {
    // EXPECT_EXIT matches its pattern against the child's stderr only, so the child points stdout
    // there first. An unknown port ends with status 0, unlike fatal_error_exit's 1.
    EXPECT_EXIT(
        {
            dup2(2, 1);  // the console output goes where the test can read it
            choose_window_port("xyz");
        },
        ::testing::ExitedWithCode(0),
        "Window type xyz not recognized.  Choices are:\n        troxwin\n");
}

TEST_F(Glue, LoginNameFallsBackToMurkdelve) {
    size_t length = 0;
    headless_set_login_name("wanderer");
    EXPECT_STREQ(login_user_name(&length), "wanderer");
    EXPECT_EQ(length, 8u);
    headless_set_login_name(nullptr);
    EXPECT_STREQ(login_user_name(&length), "Murkdelve");
    EXPECT_EQ(length, 9u);
    headless_set_login_name(std::string(300, 'n').c_str());
    EXPECT_STREQ(login_user_name(nullptr), "Murkdelve") << "a name longer than 255 characters is not had";
}

TEST(Paths, AppendPathSeparator) {
    struct path_case {
        const char *in, *out;
    };
    // A separator is added only after a plain name: on an empty path it would name the root, and
    // "C:/" is another place than "C:".
    const path_case cases[] = {
        {"", ""},           {"save", "save/"},     {"save/", "save/"},
        {"C:", "C:"},       {"dir\\", "dir\\"},     {"/var/games/trox", "/var/games/trox/"},
    };
    for (const path_case &c : cases) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s", c.in);
        append_path_separator(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
    // Four characters and the terminator fill all 5 bytes; a separator would need a sixth.
    char full[5] = "abcd";
    append_path_separator(full, sizeof full);
    EXPECT_STREQ(full, "abcd") << "no room, no change";
    change_drive_of_path("D:\\games");
}

TEST(TempFolderHint, OnlyForDataFilesMissingFromATemporaryFolder) {
    struct hint_case {
        int reason;
        const char *name, *directory, *temp;
        bool hint;
    };
    const hint_case cases[] = {
        {1, "dungeon", "C:\\WINDOWS\\TEMP\\x", nullptr, true},
        {1, "dungeon", "/home/me/Temp/unpacked", nullptr, true},
        {1, "dungeon", "/scratch/area51/game", "/scratch/AREA51", true},
        {1, "dungeon", "/home/me/games", "/scratch", false},
        {1, "dungeon", "/home/me/games", std::string(129, 'x').c_str(), false},
        {2, "dungeon", "/tmp/TEMP", nullptr, false},
        {1, nullptr, "/tmp/TEMP", nullptr, false},
        {1, "dungeon", nullptr, nullptr, false},
    };
    for (const hint_case &c : cases) {
        // Set or cleared on each row, so one row's folder can't decide the next.
        if (c.temp) setenv("TEMP", c.temp, 1);
        else unsetenv("TEMP");
        note_temp_folder_hint(c.reason, c.name, c.directory);
        std::string hint = temp_folder_hint();
        if (c.hint) {
            EXPECT_NE(hint.find(c.directory), std::string::npos) << c.directory;
            EXPECT_NE(hint.find("archive"), std::string::npos);
        } else if (c.directory) {
            // A row with a null directory has no text to look for and only exercises the call.
            EXPECT_EQ(hint.find(c.directory), std::string::npos) << c.directory;
        }
    }
    unsetenv("TEMP");
}

TEST_F(Glue, FatalErrorExitEndsWithStatusOne) {
    choose_window_port("troxwin");
    // The empty pattern matches any output, so only the status is checked here.
    EXPECT_EXIT(fatal_error_exit("Cannot open %s.", "MDPERM"), ::testing::ExitedWithCode(1), "");
    active_port = window_port{};
    EXPECT_EXIT(
        {
            dup2(2, 1);
            fatal_error_exit("%s", "no port at all");
        },
        ::testing::ExitedWithCode(1), "no port at all");
}

TEST(KeyWaiting, AlwaysNo) { EXPECT_EQ(key_waiting(), 0); }

}  // namespace
