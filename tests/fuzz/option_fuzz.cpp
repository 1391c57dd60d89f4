// Fuzz entry for the option parser and the configuration-file reader.
//
// The first byte chooses how the rest is read: bit 2 set, as the lines of a
// configuration file; otherwise as an option text, with bit 0 meaning before
// the game starts (else during play) and bit 1 meaning from the file. Every
// input starts from the defaults of setup_options, with every file area
// pointed at a folder that does not exist, so nothing is read or written.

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

namespace option_fuzz {

constexpr const char *nowhere = "/nonexistent-troxdelve-fuzz/";

void quiet_text(const char *) {}
void quiet_window_text(int, int, const char *) {}
void quiet_wait() {}
void quiet_keypad(int) {}
void escape_answer(const char *, char *buffer, size_t size) {
    if (size >= 2) {
        buffer[0] = '\033';
        buffer[1] = '\0';
    } else if (size == 1) {
        buffer[0] = '\0';
    }
}

void install_quiet_port() {
    active_port = window_port{};
    active_port.raw_text = quiet_text;
    active_port.write_text = quiet_window_text;
    active_port.wait_output = quiet_wait;
    active_port.keypad_mode_changed = quiet_keypad;
    active_port.read_line = escape_answer;
}

void release_option_state() {
    std::free(iflags.tile_file);
    for (char *&text : iflags.window_colours) std::free(text);
    for (char *&text : iflags.font_names) std::free(text);
    std::free(user_sound_directory);
    user_sound_directory = nullptr;
    set_option_dup_tracking(false);
    free_fruit_list();
    clear_menu_key_map();
    gflags = game_flags{};
    iflags = interface_flags{};
    player_name[0] = '\0';
    dog_name[0] = cat_name[0] = horse_name[0] = '\0';
    preferred_pet = 0;
    bgm_file[0] = '\0';
    role_choice_text[0] = '\0';
    option_race_letter = 0;
    debug_kit_name[0] = '\0';
    std::snprintf(config_file_name, sizeof config_file_name, "%s", "defaults.md");
}

void start_fresh() {
    install_quiet_port();
    for (int area = 0; area < file_area_count; ++area) set_area_prefix(nowhere, area);
    unsetenv("MURKDELVEOPTIONS");
    unsetenv("DELVEOPTIONS");
    release_option_state();
    setup_options();
}

}  // namespace option_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    option_fuzz::start_fresh();
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const size_t length = size - 1;
    char *text = static_cast<char *>(std::malloc(length + 1));
    if (!text) return 0;
    std::memcpy(text, data + 1, length);
    text[length] = '\0';
    if (mode & 4) {
        if (length > 0) {
            if (FILE *file = fmemopen(text, length, "r")) {
                read_config_lines(file);
                std::fclose(file);
            }
        }
    } else {
        iflags.windows_ready = !(mode & 1);
        apply_option_string(text, (mode & 1) != 0, (mode & 2) != 0);
    }
    std::free(text);
    option_fuzz::start_fresh();
    return 0;
}
