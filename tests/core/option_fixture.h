#pragma once
// A fake window port that records what the option code prints, and a fresh
// option state (the defaults of setup_options with no options variable and
// an empty configuration folder) for the option and configuration tests.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/config_file.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/options.h"
#include "core/roles.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "tests/support/option_reset.h"

namespace option_test {

inline std::vector<std::string> raw_lines;
inline std::vector<std::string> window_lines;
inline std::vector<std::string> prompts;
inline std::vector<int> keypad_states;
inline int waits = 0;
inline std::string line_answer = "\033";

inline void to_raw(const char *text) { raw_lines.push_back(text); }
inline void to_window(int, int, const char *text) { window_lines.push_back(text); }
inline void count_wait() { ++waits; }
inline void note_keypad(int state) { keypad_states.push_back(state); }
inline void answer_line(const char *prompt, char *buffer, size_t size) {
    prompts.push_back(prompt);
    std::snprintf(buffer, size, "%s", line_answer.c_str());
}

inline void install_fake_port() {
    active_port = window_port{};
    active_port.capabilities = wc_hilite_pet | wc_player_selection;
    active_port.raw_text = to_raw;
    active_port.write_text = to_window;
    active_port.wait_output = count_wait;
    active_port.keypad_mode_changed = note_keypad;
    active_port.read_line = answer_line;
}

inline void clear_output() {
    raw_lines.clear();
    window_lines.clear();
    prompts.clear();
    keypad_states.clear();
    waits = 0;
    line_answer = "\033";
}

// Everything the options can set, back to nothing (heap texts released).
inline void reset_option_state() { reset_all_option_state(); }

class OptionState : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("troxdelve_options_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string prefix = dir.string() + "/";
        set_area_prefix(prefix.c_str(), config_area);
        set_area_prefix(prefix.c_str(), trouble_area);  // the internal-error log
        unsetenv("MURKDELVEOPTIONS");
        unsetenv("DELVEOPTIONS");
        unsetenv("WIZKIT");
        install_fake_port();
        reset_option_state();
        setup_options();
        clear_output();
    }

    void TearDown() override {
        reset_option_state();
        clear_area_prefix(config_area);
        clear_area_prefix(trouble_area);
        active_port = window_port{};
        unsetenv("MURKDELVEOPTIONS");
        unsetenv("DELVEOPTIONS");
        unsetenv("WIZKIT");
        std::filesystem::remove_all(dir);
    }

    // Options as the options variable gives them, as an OPTIONS line of the
    // file gives them, and as the options command applies them during play.
    void before_start(const char *text) {
        iflags.windows_ready = false;
        apply_option_string(text, true, false);
    }
    void from_file(const char *text) {
        iflags.windows_ready = false;
        apply_option_string(text, true, true);
    }
    void during_play(const char *text) {
        iflags.windows_ready = true;
        apply_option_string(text, false, false);
    }

    std::string write_file(const char *name, const std::string &contents) {
        std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    static std::string last(const std::vector<std::string> &lines) { return lines.empty() ? "" : lines.back(); }
};

}  // namespace option_test
