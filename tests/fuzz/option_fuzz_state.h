#pragma once
// The option state every option fuzz input starts from and leaves behind:
// the defaults of setup_options, a port that shows nothing and answers every
// question with Escape, and every file area pointed at a folder that does
// not exist, so that nothing is read or written by accident.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/config_file.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/options.h"
#include "core/roles.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "tests/support/option_reset.h"

namespace option_fuzz {

// Everything here is shared by several fuzz entries and their corpus tests.

constexpr const char *nowhere = "/nonexistent-troxdelve-fuzz/";

inline void quiet_text(const char *) {}
inline void quiet_window_text(int, int, const char *) {}
inline void quiet_wait() {}
inline void quiet_keypad(int) {}
inline void escape_answer(const char *, char *buffer, size_t size) {
    if (size >= 2) {
        buffer[0] = '\033';
        buffer[1] = '\0';
    } else if (size == 1) {
        buffer[0] = '\0';
    }
}

inline void install_quiet_port() {
    active_port = window_port{};
    active_port.raw_text = quiet_text;
    active_port.write_text = quiet_window_text;
    active_port.wait_output = quiet_wait;
    active_port.keypad_mode_changed = quiet_keypad;
    active_port.read_line = escape_answer;
}

inline void release_option_state() { reset_all_option_state(); }

inline void start_fresh() {
    install_quiet_port();
    for (int area = 0; area < file_area_count; ++area) set_area_prefix(nowhere, area);
    unsetenv("MURKDELVEOPTIONS");
    unsetenv("DELVEOPTIONS");
    release_option_state();
    setup_options();
}

}  // namespace option_fuzz
