// sfxgen FOLDER: writes the game's nine sound effects into FOLDER (made when
// missing).

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/sfxgen/sound_synth.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen FOLDER\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot make %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    std::string error;
    if (!write_effect_files(argv[1], &error)) {
        std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
