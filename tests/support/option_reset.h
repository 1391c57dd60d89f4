#pragma once
// Every setting the options and the configuration file can change, back to
// nothing: shared by the option tests and the fuzz entries that read options.

#include <cstdio>
#include <cstdlib>

#include "core/config_file.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/options.h"
#include "core/roles.h"
#include "monsters/monster.h"

// Everything the options can set, back to nothing (heap texts released).
inline void reset_all_option_state() {
    std::free(iflags.tile_file);
    for (char *&text : iflags.window_colours) std::free(text);
    for (char *&text : iflags.font_names) std::free(text);
    std::free(user_sound_directory);
    user_sound_directory = nullptr;
    set_option_dup_tracking(false);
    free_fruit_list();
    free_sound_mappings();
    clear_menu_key_map();
    gflags = game_flags{};
    iflags = interface_flags{};
    player_name[0] = '\0';
    dog_name[0] = cat_name[0] = horse_name[0] = '\0';
    preferred_pet = 0;
    bgm_file[0] = '\0';
    role_choice_text[0] = '\0';
    option_race_letter = 0;
    favourite_fruit[0] = '\0';
    current_fruit = 0;
    need_redraw = false;
    debug_kit_name[0] = '\0';
    std::snprintf(config_file_name, sizeof config_file_name, "%s", "defaults.md");
}
