// tilegen: compiles the tile art of data/tiles into the C++ tables behind
// frontend/tile_images.h.
//
//   tilegen <tile directory> <out.cpp>
//
// It reads every *.txt file directly in the directory (in name order), adds
// the monster art from its monsters/ folder, composes the hero outfits and
// derives the overview patterns. On any problem it prints
// "tilegen: <file>:<line>: <what is wrong>" and exits with 1. The output is
// written to <out.cpp>.tmp and renamed into place, so a failed run never
// leaves a partial table behind.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tilegen/tile_art.h"
#include "tools/source_names.h"

namespace {

int fail(const std::string &what) {
    std::fprintf(stderr, "tilegen: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tilegen <tile directory> <out.cpp>\n");
        return 1;
    }
    const std::string directory = argv[1];
    const std::string out_path = argv[2];

    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) return fail(directory + ": not a directory");
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(directory, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path().string());
    }
    if (ec) return fail(directory + ": " + ec.message());
    std::sort(files.begin(), files.end());

    tile_art_set tiles;
    tile_art_extras extras;
    std::string error;
    for (const std::string &path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return fail(data_relative_name(path) + ": cannot open: " + std::strerror(errno));
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) return fail(data_relative_name(path) + ": read error");
        if (!read_art_text(text.str(), data_relative_name(path), tiles, extras, error)) return fail(error);
    }
    if (!compose_hero_outfits(extras, tiles, error)) return fail(error);
    // The monster art comes last: it owns its own numbers and refuses ours.
    if (!add_monster_tiles(directory + "/monsters", tiles, error)) return fail(error);

    std::string output;
    if (!format_tile_images(tiles, extras, output, error)) return fail(error);

    const std::string tmp_path = out_path + ".tmp";
    std::FILE *out = std::fopen(tmp_path.c_str(), "wb");
    if (!out) return fail(tmp_path + ": cannot create: " + std::strerror(errno));
    bool written = std::fwrite(output.data(), 1, output.size(), out) == output.size();
    written = std::fclose(out) == 0 && written;
    if (!written) {
        std::remove(tmp_path.c_str());
        return fail(tmp_path + ": write error");
    }
    if (std::rename(tmp_path.c_str(), out_path.c_str()) != 0) {
        int saved = errno;
        std::remove(tmp_path.c_str());
        return fail(out_path + ": cannot rename the output into place: " + std::strerror(saved));
    }
    return 0;
}
