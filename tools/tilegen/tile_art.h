#pragma once
// The tile images as the tile compiler holds them while it builds the tables.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr int art_tile_width = 40;
constexpr int art_tile_height = 20;
constexpr int art_plane_bytes = 100;  // 20 rows of 5 bytes, most significant bit leftmost

// A foreground tile: (A, B) = (1, 1) white, (0, 1) red, (1, 0) black,
// (0, 0) transparent.
struct foreground_art {
    uint8_t a[art_plane_bytes];
    uint8_t b[art_plane_bytes];
};
// A background tile: a set bit shows yellow, a clear one blue (normal palette).
struct background_art {
    uint8_t p0[art_plane_bytes];
};

struct tile_art_set {
    std::map<int, foreground_art> foreground;  // by foreground tile number
    std::map<int, background_art> background;  // by background tile number 0..127
    std::vector<uint32_t> monster_words;       // one per monster kind, 381
};

// Text art rows are 40 characters, 20 of them. Foreground: '.' transparent,
// 'W' white, 'R' red, 'K' black. Background: '.' blue, 'Y' yellow.
bool parse_foreground_rows(const std::vector<std::string> &rows, foreground_art &out, std::string &error);
bool parse_background_rows(const std::vector<std::string> &rows, background_art &out, std::string &error);

// Adds every monster kind's frames to tiles.foreground and fills
// tiles.monster_words, reading the monster art under art_directory.
bool add_monster_tiles(const std::string &art_directory, tile_art_set &tiles, std::string &error);
