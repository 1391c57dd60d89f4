#pragma once
// A whole game played inside the test program: what ends it so that another
// game played in the same process before or after begins afresh. The window
// port closes, the environment the game was started with and the options it
// read go, the game is reset with its hold on level file 0, and no close or
// key of the last script is waiting, and the game's windows are closed (the
// next game opens its own) and the message window keeps no line, prompt
// state or history of the last game.

#include <cstdlib>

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
    reset_message_window();
    headless_reset();
}
