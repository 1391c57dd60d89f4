// The map symbols with their explanations and colours: a table of its own
// so that the build tools (the level compiler's trap and feature names) read
// the same rows as the game.

#include "display/glyphs.h"
#include "display/map_memory.h"

// clang-format off
// symbol, explanation, colour
constexpr map_symbol_row map_symbol_table[] = {
    {' ', "dark part of a room", colour_transparent},   // 0
    {'|', "wall", colour_gray},                          // 1 vertical wall
    {'-', "wall", colour_gray},                          // 2 horizontal wall
    {'-', "wall", colour_gray},                          // 3 top-left corner
    {'-', "wall", colour_gray},                          // 4 top-right corner
    {'-', "wall", colour_gray},                          // 5 bottom-left corner
    {'-', "wall", colour_gray},                          // 6 bottom-right corner
    {'-', "wall", colour_gray},                          // 7 cross wall
    {'-', "wall", colour_gray},                          // 8 T-wall pointing up
    {'-', "wall", colour_gray},                          // 9 T-wall pointing down
    {'|', "wall", colour_gray},                          // 10 T-wall pointing left
    {'|', "wall", colour_gray},                          // 11 T-wall pointing right
    {'.', "doorway", colour_gray},                       // 12
    {'-', "open door", colour_brown},                    // 13 in a vertical wall
    {'|', "open door", colour_brown},                    // 14 in a horizontal wall
    {'+', "closed door", colour_brown},                  // 15 in a vertical wall
    {'+', "closed door", colour_brown},                  // 16 in a horizontal wall
    {'#', "iron bars", colour_cyan},                     // 17
    {'#', "tree", colour_green},                         // 18
    {'.', "floor of a room", colour_gray},               // 19
    {'#', "corridor", colour_gray},                      // 20
    {'#', "lit corridor", colour_gray},                  // 21
    {'<', "staircase up", colour_gray},                  // 22
    {'>', "staircase down", colour_gray},                // 23
    {'<', "ladder up", colour_brown},                    // 24
    {'>', "ladder down", colour_brown},                  // 25
    {'_', "altar", colour_gray},                         // 26
    {'|', "grave", colour_gray},                         // 27
    {'\\', "opulent throne", colour_yellow},             // 28
    {'#', "sink", colour_gray},                          // 29
    {'{', "fountain", colour_blue},                      // 30
    {'}', "water", colour_blue},                         // 31 pool and moat
    {'.', "ice", colour_cyan},                           // 32
    {'}', "molten lava", colour_red},                    // 33
    {'.', "lowered drawbridge", colour_brown},           // 34 vertical
    {'.', "lowered drawbridge", colour_brown},           // 35 horizontal
    {'#', "raised drawbridge", colour_brown},            // 36 vertical
    {'#', "raised drawbridge", colour_brown},            // 37 horizontal
    {' ', "air", colour_cyan},                           // 38
    {'#', "cloud", colour_gray},                         // 39
    {'}', "water", colour_blue},                         // 40 the water plane
    {'^', "arrow trap", colour_cyan},                    // 41
    {'^', "dart trap", colour_cyan},                     // 42
    {'^', "falling rock trap", colour_gray},             // 43
    {'^', "squeaky board", colour_brown},                // 44
    {'^', "bear trap", colour_cyan},                     // 45
    {'^', "land mine", colour_red},                      // 46
    {'^', "rolling boulder trap", colour_gray},          // 47
    {'^', "sleeping gas trap", colour_bright_blue},      // 48
    {'^', "rust trap", colour_blue},                     // 49
    {'^', "fire trap", colour_orange},                   // 50
    {'^', "pit", colour_black},                          // 51
    {'^', "spiked pit", colour_black},                   // 52
    {'^', "hole", colour_brown},                         // 53
    {'^', "trap door", colour_brown},                    // 54
    {'^', "teleportation trap", colour_magenta},         // 55
    {'^', "level teleporter", colour_magenta},           // 56
    {'^', "magic portal", colour_bright_magenta},        // 57
    {'"', "web", colour_gray},                           // 58
    {'^', "statue trap", colour_gray},                   // 59
    {'^', "magic trap", colour_bright_blue},             // 60
    {'^', "anti-magic field", colour_bright_blue},       // 61
    {'^', "polymorph trap", colour_bright_green},        // 62
    {'|', "wall", colour_gray},                          // 63 vertical beam
    {'-', "wall", colour_gray},                          // 64 horizontal beam
    {'\\', "wall", colour_gray},                         // 65 down-right diagonal beam
    {'/', "wall", colour_gray},                          // 66 other diagonal beam
    {'*', "", colour_white},                             // 67 digging beam
    {'!', "", colour_white},                             // 68 flash
    {')', "", colour_brown},                             // 69 boomerang
    {'(', "", colour_brown},                             // 70 boomerang
    {'0', "", colour_bright_blue},                       // 71 shield sparkle
    {'#', "", colour_bright_blue},                       // 72
    {'@', "", colour_bright_blue},                       // 73
    {'*', "", colour_bright_blue},                       // 74
    {'/', "", colour_green},                             // 75 swallow top left
    {'-', "", colour_green},                             // 76 top
    {'\\', "", colour_green},                            // 77 top right
    {'|', "", colour_green},                             // 78 left
    {'|', "", colour_green},                             // 79 right
    {'\\', "", colour_green},                            // 80 bottom left
    {'-', "", colour_green},                             // 81 bottom
    {'/', "", colour_green},                             // 82 bottom right
    {'/', "", colour_orange},                            // 83 explosion top left
    {'-', "", colour_orange},                            // 84
    {'\\', "", colour_orange},                           // 85
    {'|', "", colour_orange},                            // 86
    {' ', "", colour_orange},                            // 87 centre
    {'|', "", colour_orange},                            // 88
    {'\\', "", colour_orange},                           // 89
    {'-', "", colour_orange},                            // 90
    {'/', "", colour_orange},                            // 91 bottom right
};
static_assert(sizeof map_symbol_table / sizeof map_symbol_table[0] == map_symbol_rows);
// clang-format on

// The default symbol of every row, the same as map_symbol_table's.
constexpr char default_map_symbols[map_symbol_count] = {
    ' ',                                                      // 0 dark part of a room
    '|', '-', '-', '-', '-', '-', '-', '-', '-', '|', '|',    // 1..11 walls
    '.', '-', '|', '+', '+',                                  // 12..16 doorway, open and closed doors
    '#', '#', '.', '#', '#',                                  // 17..21 bars, tree, floor, corridors
    '<', '>', '<', '>',                                       // 22..25 stairs and ladders
    '_', '|', '\\', '#', '{', '}', '.', '}',                  // 26..33 altar .. lava
    '.', '.', '#', '#', ' ', '#', '}',                        // 34..40 drawbridges, air, cloud, water
    '^', '^', '^', '^', '^', '^', '^', '^', '^', '^', '^',    // 41..51 traps
    '^', '^', '^', '^', '^', '^', '"', '^', '^', '^', '^',    // 52..62 traps (58 web)
    '|', '-', '\\', '/',                                      // 63..66 beams
    '*', '!', ')', '(', '0', '#', '@', '*',                   // 67..74 effects
    '/', '-', '\\', '|', '|', '\\', '-', '/',                 // 75..82 swallow border
    '/', '-', '\\', '|', ' ', '|', '\\', '-', '/',            // 83..91 explosion
};

namespace {

constexpr bool default_symbols_agree() {
    for (int i = 0; i < map_symbol_rows; ++i)
        if (default_map_symbols[i] != map_symbol_table[i].symbol) return false;
    return true;
}

}  // namespace

static_assert(default_symbols_agree());
