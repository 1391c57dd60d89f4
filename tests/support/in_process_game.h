#pragma once
// A whole game played inside the test program: what ends it so that another
// game played in the same process before or after begins afresh. The window
// port closes, the environment the game was started with and the options it
// read go, the game is reset with its hold on level file 0, and no close or
// key of the last script is waiting.

#include <cstdlib>

#include "core/options.h"
#include "frontend/shell.h"
#include "frontend/window_port.h"
#include "platform/headless/headless.h"
#include "tests/support/fresh_game.h"

inline void end_the_game_in_this_process() {
    if (windows_up && active_port.close_port) active_port.close_port("");
    active_port = window_port{};
    for (const char *name : {"MURKDELVEDIR", "TROXDELVE_TIME", "TZ"}) unsetenv(name);
    clear_option_state();
    reset_game_for_test();
    close_requested = false;
    headless_reset();
}
