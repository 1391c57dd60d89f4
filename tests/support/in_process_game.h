#pragma once
// A whole game played inside the test program: what ends it so that another
// game played in the same process before or after begins afresh. The window
// port closes, the environment the game was started with and the options it
// read go, the game is reset with its hold on level file 0, and no close or
// key of the last script is waiting, and the game's windows are closed (the
// next game opens its own) and the message window keeps no line, prompt
// state or history of the last game.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/game.h"
#include "core/options.h"
#include "frontend/message_window.h"
#include "frontend/shell.h"
#include "frontend/window_port.h"
#include "platform/headless/headless.h"
#include "tests/support/fresh_game.h"

inline void end_the_game_in_this_process() {
    if (windows_up && active_port.close_port) active_port.close_port("");
    active_port = window_port{};
    message_window = status_window = map_window = inventory_window = -1;
    for (const char *name : {"MURKDELVEDIR", "TROXDELVE_TIME", "TZ"}) unsetenv(name);
    clear_option_state();
    reset_game_for_test();
    close_requested = false;
    key_ring = {};
    reset_message_window();
    headless_reset();
}

// A fresh game folder for a game played in this process: the data archive
// copied from the game directory of the build, and options without the news,
// the legacy text and a starting pet (the scripts were played without one).
inline void prepare_in_process_game(const std::filesystem::path &dir, const std::filesystem::path &archive) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(archive, dir / "mddat");
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:none\n";
}

// The game pointed at the folder, headless, at the calendar time given.
inline void point_in_process_game_at(const std::filesystem::path &dir, const char *time) {
    setenv("TROXDELVE_HEADLESS", "1", 1);
    setenv("MURKDELVEDIR", dir.c_str(), 1);
    setenv("TROXDELVE_TIME", time, 1);
    setenv("TZ", "UTC", 1);
    unsetenv("MURKDELVEOPTIONS");
    unsetenv("DELVEOPTIONS");
}

// Starts the game proper with the command line and the key script; false
// when the shell cannot open or the script is refused.
inline bool start_in_process_game(const char *arguments, const std::string &script) {
    static char line[128];
    std::snprintf(line, sizeof line, "%s", arguments);
    static char *argv[max_arguments + 1] = {};
    int argc = 0;
    if (!open_shell(line, &argc, argv)) return false;
    std::string error;
    if (!headless_add_script(script, &error)) return false;
    game_main(argc, argv);
    return true;
}

