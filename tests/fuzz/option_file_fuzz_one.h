#pragma once
// One run of the options file named by the options variable ("@file"),
// read the way the start does it, through setup_options: the bytes become
// the file, and whatever they hold, nothing may crash, nothing of them may
// be left in the option state afterwards, and every file area ends where
// the file put it or where it was. Shared by the libFuzzer target and the
// corpus test.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/fuzz/fuzz_folder.h"
#include "tests/fuzz/option_fuzz_state.h"

// True when the run kept the state sound.
inline bool option_file_fuzz_one(const uint8_t *data, size_t size) {
    static fuzz_folder made("troxdelve_option_file_fuzz");
    if (made.path.empty()) return true;
    made.empty();
    std::string path = made.path + "options.md";
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return true;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);

    option_fuzz::start_fresh();
    setenv("MURKDELVEOPTIONS", ("@" + path).c_str(), 1);
    option_fuzz::release_option_state();
    setup_options();
    bool sound = config_file_name == path;  // the file opened, so the messages name it
    for (int area = 0; area < file_area_count; ++area) {
        const char *prefix = area_prefix(area);
        size_t length = std::strlen(prefix);
        // A folder the file named is cut at its ';' and ends in a separator,
        // unless it is too long for any name to fit in it.
        bool separated = length > 0 && std::strchr("/\\:", prefix[length - 1]);
        if (length == 0 || std::strchr(prefix, ';') || (!separated && length < file_name_size - 1)) sound = false;
    }
    option_fuzz::start_fresh();
    if (fruit_list && fruit_list->next) sound = false;
    if (sound_mappings || user_sound_directory) sound = false;
    return sound;
}
