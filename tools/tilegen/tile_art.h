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

// ---------------------------------------------------------------------------
// Reading the art files and building the tables.
//
// An art file holds entries. A header line starts each one and exactly 20
// rows of 40 characters follow it; lines starting with '#' and blank lines
// between entries are comments. Headers:
//   fg <number> <name words>   a foreground tile (foreground rows)
//   bg <number> <name words>   a background tile 0..127 (background rows)
//   part <name>                a named foreground part the hero outfits are
//                              composed from (foreground rows)
//   cursor <name words>        the box inverted onto the cursor's square
//   outside <name words>       the tile for view positions off the map

// The first foreground number the monster art owns, and the smaller ranges
// it owns below that (the female substitutes).
constexpr int art_monster_first_tile = 1160;
constexpr int art_monster_kinds = 381;  // one tile word for each monster kind
bool is_monster_tile_number(int number);

// The hero outfits: 850 + 96*armour + 32*shield + 8*weapon + facing + step,
// then 1138 + facing + step unarmed and unarmoured, 1146 + facing + step the
// hero who cannot see himself.
constexpr int hero_outfit_first_tile = 850;
constexpr int hero_plain_first_tile = 1138;
constexpr int hero_unseen_first_tile = 1146;
constexpr int hero_tile_end = 1154;

// What the art files hold besides the numbered tiles.
struct tile_art_extras {
    std::map<std::string, foreground_art> parts;
    std::map<int, std::string> foreground_names;
    std::map<int, std::string> background_names;
    bool have_cursor_box = false;
    bool have_outside = false;
    foreground_art cursor_box{};
    foreground_art outside{};
};

// Reads the entries of one art file's text into tiles and extras. On a fault
// error holds "<file_name>:<line>: <what is wrong>".
bool read_art_text(const std::string &text, const std::string &file_name, tile_art_set &tiles,
                   tile_art_extras &extras, std::string &error);

// Composes the 304 hero tiles from the parts named in data/tiles/hero.txt.
bool compose_hero_outfits(const tile_art_extras &extras, tile_art_set &tiles, std::string &error);

// Left-right mirror image of a foreground tile.
foreground_art mirror_foreground(const foreground_art &art);

// The 8 by 6 overview patterns: a foreground pattern is 6 rows of plane A
// then 6 of plane B, a background pattern 6 rows of P0; the most significant
// bit is the leftmost cell.
void reduce_foreground(const foreground_art &art, uint8_t out[12]);
void reduce_background(const background_art &art, uint8_t out[6]);

// The C++ source that defines everything frontend/tile_images.h declares.
bool format_tile_images(const tile_art_set &tiles, const tile_art_extras &extras, std::string &out,
                        std::string &error);

// One pixel of a foreground tile: 0 transparent, 1 white, 2 red, 3 black.
enum : int { art_clear = 0, art_white = 1, art_red = 2, art_black = 3 };
int foreground_pixel(const foreground_art &art, int x, int y);
void set_foreground_pixel(foreground_art &art, int x, int y, int colour);
