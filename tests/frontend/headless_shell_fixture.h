#pragma once
// The shell on the headless backend as the front end's tests start it: a
// fresh backend whose events go to the shell's window procedure, an empty key
// ring and the game marked running. A fixture sets the options its screen
// depends on, then makes the bitmap (create_bitmap) and opens what it tests.

#include <gtest/gtest.h>

#include <stdlib.h>

#include "frontend/shell.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

// Call it through ASSERT_NO_FATAL_FAILURE: a backend that does not start
// fails the test there.
inline void start_headless_shell() {
    setenv("TROXDELVE_HEADLESS", "1", 1);
    plat_shutdown();
    headless_reset();
    ASSERT_TRUE(plat_init());
    plat_set_event_handler(window_procedure);
    key_ring = key_ring_state{};
    game_running = true;
}

inline void stop_headless_shell() {
    game_running = false;
    plat_shutdown();
}
