#pragma once
// The glyph: one integer for everything the map can show at a square. The
// ranges follow one another; the front end decodes a glyph back into a tile.
//
//   0..1523       monster          kind*4 + facing*2 + step
//   1524..3047    pet              the same, tame
//   3048          unseen monster   the remembered marker
//   3049..4572    detected monster
//   4573..4953    corpse           by the corpse's monster kind
//   4954..6477    ridden monster
//   6478..6909    object           by object kind
//   6910..6992    map symbol       by map symbol index 0..82
//   6993..7055    explosion        type*9 + part of the 3x3 block
//   7056..7087    zap beam         beam type*4 + direction
//   7088..10135   swallow border   engulfer kind*8 + border position - 75
//   10136..10141  warning          level 0..5
//   10142..11665  statue           kind*4 + pose
//   11666..11697  hallucination image

#include <cstdint>

constexpr int glyph_monster_kinds = 381;
constexpr int glyph_object_kinds = 432;
constexpr int glyph_map_symbols = 83;   // map symbols that are glyphs
constexpr int explosion_parts = 9;
constexpr int explosion_types = 7;
constexpr int beam_types = 8;
constexpr int warning_levels = 6;
constexpr int hallucination_images = 32;

constexpr int glyph_monster_base = 0;
constexpr int glyph_pet_base = glyph_monster_base + glyph_monster_kinds * 4;        // 1524
constexpr int glyph_invisible = glyph_pet_base + glyph_monster_kinds * 4;           // 3048
constexpr int glyph_detected_base = glyph_invisible + 1;                             // 3049
constexpr int glyph_corpse_base = glyph_detected_base + glyph_monster_kinds * 4;     // 4573
constexpr int glyph_ridden_base = glyph_corpse_base + glyph_monster_kinds;           // 4954
constexpr int glyph_object_base = glyph_ridden_base + glyph_monster_kinds * 4;       // 6478
constexpr int glyph_cmap_base = glyph_object_base + glyph_object_kinds;              // 6910
constexpr int glyph_explosion_base = glyph_cmap_base + glyph_map_symbols;            // 6993
constexpr int glyph_zap_base = glyph_explosion_base + explosion_types * explosion_parts;  // 7056
constexpr int glyph_swallow_base = glyph_zap_base + beam_types * 4;                  // 7088
constexpr int glyph_warning_base = glyph_swallow_base + glyph_monster_kinds * 8;     // 10136
constexpr int glyph_statue_base = glyph_warning_base + warning_levels;               // 10142
constexpr int glyph_hallucination_base = glyph_statue_base + glyph_monster_kinds * 4;  // 11666
constexpr int glyph_limit = glyph_hallucination_base + hallucination_images;         // 11698
static_assert(glyph_limit == 11698);

// Map symbol indices: the rows of map_symbol_table.
enum : int {
    symbol_stone = 0,          // dark part of a room
    symbol_vwall = 1,
    symbol_hwall = 2,
    symbol_tlcorner = 3,
    symbol_trcorner = 4,
    symbol_blcorner = 5,
    symbol_brcorner = 6,
    symbol_crosswall = 7,
    symbol_tuwall = 8,
    symbol_tdwall = 9,
    symbol_tlwall = 10,
    symbol_trwall = 11,
    symbol_doorway = 12,
    symbol_vopen_door = 13,    // an open door in a vertical wall
    symbol_hopen_door = 14,
    symbol_vclosed_door = 15,
    symbol_hclosed_door = 16,
    symbol_iron_bars = 17,
    symbol_tree = 18,
    symbol_room = 19,
    symbol_corridor = 20,
    symbol_lit_corridor = 21,
    symbol_up_stairs = 22,
    symbol_down_stairs = 23,
    symbol_up_ladder = 24,
    symbol_down_ladder = 25,
    symbol_altar = 26,
    symbol_grave = 27,
    symbol_throne = 28,
    symbol_sink = 29,
    symbol_fountain = 30,
    symbol_pool = 31,
    symbol_ice = 32,
    symbol_lava = 33,
    symbol_vlowered_bridge = 34,
    symbol_hlowered_bridge = 35,
    symbol_vraised_bridge = 36,
    symbol_hraised_bridge = 37,
    symbol_air = 38,
    symbol_cloud = 39,
    symbol_water = 40,
    symbol_trap_base = 40,     // trap kind k (1..22) is 40 + k
    symbol_vbeam = 63,
    symbol_hbeam = 64,
    symbol_lslant = 65,        // down-right diagonal
    symbol_rslant = 66,
    symbol_dig_beam = 67,
    symbol_flash_beam = 68,
    symbol_boomerang_left = 69,
    symbol_boomerang_right = 70,
    symbol_sparkle_base = 71,  // four frames
    symbol_swallow_base = 75,  // 75 top left .. 82 bottom right
    symbol_explosion_base = 83,
};

// Colour numbers of the map symbols.
enum : uint8_t {
    colour_black = 0,
    colour_red = 1,
    colour_green = 2,
    colour_brown = 3,
    colour_blue = 4,
    colour_magenta = 5,
    colour_cyan = 6,
    colour_gray = 7,
    colour_transparent = 8,
    colour_orange = 9,
    colour_bright_green = 10,
    colour_yellow = 11,
    colour_bright_blue = 12,
    colour_bright_magenta = 13,
    colour_bright_cyan = 14,
    colour_white = 15,
};

struct map_symbol_row {
    char symbol;
    const char *explanation;
    uint8_t colour;
};
constexpr int map_symbol_rows = 92;
extern const map_symbol_row map_symbol_table[];
// The two alternative sets; a zero byte keeps the default symbol.
extern const uint8_t ibm_map_symbols[];
extern const uint8_t dec_map_symbols[];
// Object-class symbols of the rogue tribute level, plain and IBM.
extern const uint8_t rogue_object_class_symbols[18];
extern const uint8_t rogue_ibm_object_class_symbols[18];

// ---------------------------------------------------------------------------
// Glyph arithmetic.

inline int cmap_to_glyph(int symbol) { return glyph_cmap_base + symbol; }
inline int trap_to_glyph(int kind) { return cmap_to_glyph(symbol_trap_base + kind); }
inline int object_kind_glyph(int kind) { return glyph_object_base + kind; }
inline int corpse_glyph(int monster_kind) { return glyph_corpse_base + monster_kind; }
inline int statue_glyph(int monster_kind, int pose) { return glyph_statue_base + monster_kind * 4 + (pose & 3); }
inline int warning_glyph(int level) { return glyph_warning_base + level; }
inline int explosion_glyph(int type, int part) { return glyph_explosion_base + type * explosion_parts + part; }

inline bool glyph_is_cmap(int g) { return g >= glyph_cmap_base && g < glyph_explosion_base; }
inline int glyph_to_cmap(int g) { return g - glyph_cmap_base; }
inline bool glyph_is_trap(int g) {
    return g > cmap_to_glyph(symbol_trap_base) && g <= cmap_to_glyph(symbol_trap_base + 22);
}
inline int glyph_to_trap(int g) { return g - cmap_to_glyph(symbol_trap_base); }
inline bool glyph_is_object(int g) { return g >= glyph_object_base && g < glyph_cmap_base; }

// The terrain glyph of a square of the current level.
int back_to_glyph(int x, int y);
// The map symbol shown for a raised drawbridge's span by the under field of
// its flag byte (0 moat, 4 lava, 8 ice, 16 floor); any other value is
// reported and shows floor.
int drawbridge_under_symbol(int under);
// A border square (position 75..82) of the engulfer's inside.
int swallow_to_glyph(int monster_kind, int position);
// A beam of the type travelling in the direction dx, dy.
int zapdir_to_glyph(int dx, int dy, int beam_type);
// The glyph held by the screen glyph buffer; floor of a room off the map.
int screen_glyph_at(int x, int y);
// The range label and offset within its range used by the bad-position report.
const char *glyph_range_label(int glyph, int *offset);

// Random glyphs while the hero hallucinates. base is glyph_monster_base,
// glyph_detected_base or glyph_ridden_base.
int random_monster_glyph(int base);
int random_object_glyph();
int random_trap_glyph();
int random_warning_glyph();
