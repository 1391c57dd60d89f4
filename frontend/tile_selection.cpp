// Tile selection: the background tile of every map symbol and the per-level
// tile sets, the tiles of monsters (from the monster tile words), of objects
// (by kind, potions by their shuffled colour) and of the hero (by outfit and
// facing), and the decoding of a square's glyph into the tiles, flags and
// minimap colour that the tile view stores.

#include "frontend/tile_selection.h"

#include <array>
#include <cstring>

#include "core/hero_view.h"
#include "core/movement.h"
#include "core/roles.h"
#include "display/glyphs.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/screen.h"
#include "frontend/tile_images.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

// ---------------------------------------------------------------------------
// Background tiles.

constexpr std::array<int, background_symbol_count> initial_background_tiles = {
    // tile   map symbol
    -1,    //  0 dark part of a room
    64,    //  1 vertical wall
    64,    //  2 horizontal wall
    64,    //  3 top-left corner
    64,    //  4 top-right corner
    64,    //  5 bottom-left corner
    64,    //  6 bottom-right corner
    64,    //  7 cross wall
    64,    //  8 T-wall up
    64,    //  9 T-wall down
    64,    // 10 T-wall left
    64,    // 11 T-wall right
    87,    // 12 doorway
    83,    // 13 open door, vertical wall
    83,    // 14 open door, horizontal wall
    81,    // 15 closed door, vertical wall
    81,    // 16 closed door, horizontal wall
    5,     // 17 iron bars
    76,    // 18 tree
    -1,    // 19 floor of a room
    -1,    // 20 corridor
    8,     // 21 lit corridor
    91,    // 22 staircase up
    90,    // 23 staircase down
    11,    // 24 ladder up
    9,     // 25 ladder down
    65,    // 26 altar
    62,    // 27 grave
    47,    // 28 throne
    120,   // 29 sink
    116,   // 30 fountain
    16,    // 31 water
    126,   // 32 ice
    124,   // 33 lava
    8,     // 34 lowered drawbridge, vertical
    8,     // 35 lowered drawbridge, horizontal
    10,    // 36 raised drawbridge, vertical
    10,    // 37 raised drawbridge, horizontal
    16,    // 38 air
    43,    // 39 cloud
    16,    // 40 water plane
    99,    // 41 arrow trap
    99,    // 42 dart trap
    99,    // 43 falling rock trap
    99,    // 44 squeaky board
    99,    // 45 bear trap
    99,    // 46 land mine
    99,    // 47 rolling boulder trap
    99,    // 48 sleeping gas trap
    99,    // 49 rust trap
    99,    // 50 fire trap
    99,    // 51 pit
    99,    // 52 spiked pit
    99,    // 53 hole
    99,    // 54 trap door
    99,    // 55 teleportation trap
    99,    // 56 level teleporter
    88,    // 57 magic portal
    99,    // 58 web
    99,    // 59 statue trap
    99,    // 60 magic trap
    99,    // 61 anti-magic field
    99,    // 62 polymorph trap
};
// The array's size is fixed by its type, so a missing row would compile with a zero at the end.
// Testing the last row for 99 catches that, and a row too many is a compile error by itself.
static_assert(initial_background_tiles[background_symbol_count - 1] == 99, "one row per background symbol");

// The working copy for the current level, rewritten by select_level_tileset. An entry of 0 or more
// is a background tile. A negative entry sends background_tile to work the tile out from the
// square.
std::array<int, background_symbol_count> background_tile_table = initial_background_tiles;

// Filled by build_object_tile_table and read by choose_square_tiles. Until the first build all
// entries are zero, so objects would show foreground tile 0.
int object_tile_table[object_tile_kinds];

namespace {

constexpr int tile_rogue_wall = 63;
constexpr int tile_rogue_marker = 60;  // the rogue level's stairs and portal
constexpr int tile_plain_black = 16;
constexpr int tile_standard_wall = 64;
constexpr int tile_endgame_wall = 66;
constexpr int tile_cave_wall = 68;
// For a wall with rock or wall above it and open ground below.
constexpr int tile_cave_wall_ledge = 70;
constexpr int tile_cave_corner_left = 71;
constexpr int tile_cave_corner_right = 72;
constexpr int tile_shop_floor = 85;
constexpr int tile_floor_checker = 86;  // and 87
constexpr int tile_air_checker = 6;     // and 7
// Used where wall entries are computed: 1 for a wall that cannot be dug, 0 for the rest.
constexpr int tile_wall_undiggable = 1;

// Traps are counted from the base, so the portal's entry lies among the trap rows but has its own
// tile and the red minimap colour.
constexpr int symbol_magic_portal = symbol_trap_base + 17;  // 57


// Rock or a wall: terrain types up to the drawbridge wall.
bool rock_or_wall_at(int x, int y) { return level_cell(x, y).terrain <= terrain_dbwall; }

// The cell's room field holds a number that starts at room_number_offset for the first table
// entry. Smaller numbers give a negative index, which means the square belongs to no listed room
// and has no shop floor.
bool shop_floor_at(int x, int y) {
    if (!on_playable_map(x, y)) return false;
    int number = level_cell(x, y).room & room_number_mask;
    int index = number - room_number_offset;
    if (index < 0 || index >= room_table_size) return false;
    return room_table[index].kind >= room_shop_base;
}

// Chooses a cave wall from its neighbours, for the four symbols that select_level_tileset marks
// with cave_wall_tile. A neighbour off the map counts as neither rock nor open ground, so at the
// map's edge the plain tile 68 is used.
int cave_wall_tile_at(int symbol, int x, int y) {
    switch (symbol) {
        case symbol_vwall:
        case symbol_hwall:
            // rock_or_wall_at does no range check, so each on_playable_map test must come before
            // it. A wall at (10, 5) with rock at (10, 4) and floor at (10, 6) gives the ledge, 70;
            // with rock on both sides it gives 68.
            if (on_playable_map(x, y - 1) && rock_or_wall_at(x, y - 1) && on_playable_map(x, y + 1) && !rock_or_wall_at(x, y + 1))
                return tile_cave_wall_ledge;
            return tile_cave_wall;
        case symbol_blcorner:
            // The square tested is the one inside the angle of the corner, up and to the right.
            // The bottom-right corner below mirrors this with the square up and to the left.
            return on_playable_map(x + 1, y - 1) && rock_or_wall_at(x + 1, y - 1) ? tile_cave_corner_left : tile_cave_wall;
        case symbol_brcorner:
            return on_playable_map(x - 1, y - 1) && rock_or_wall_at(x - 1, y - 1) ? tile_cave_corner_right : tile_cave_wall;
        default:
            return tile_cave_wall;
    }
}

// Minimap class of a symbol whose tile comes straight from the table. Ways off the level are red
// and things that block the way are yellow. The rest, such as open doors, fountains and other
// traps, are blue.
int fixed_tile_colour(int symbol) {
    if ((symbol >= symbol_up_stairs && symbol <= symbol_down_ladder) || symbol == symbol_magic_portal)
        return minimap_red;
    if (symbol <= symbol_trwall || (symbol >= symbol_vclosed_door && symbol <= symbol_tree) ||
        symbol == symbol_vraised_bridge || symbol == symbol_hraised_bridge)
        return minimap_yellow;
    return minimap_blue;
}

// ---------------------------------------------------------------------------
// Monster tiles.

constexpr uint32_t word_no_step = 1u << 16;
// Set for a kind whose images do not depend on facing; monster_tile then leaves out the glyph's
// facing bit. The low 16 bits of a word are the kind's first tile, and the bits from 16 up are
// these switches.
constexpr uint32_t word_no_facing = 1u << 17;
constexpr uint32_t word_statue_look = 1u << 18;
constexpr uint32_t word_colour_swap = 1u << 19;

constexpr int player_monster_first = mk_archeologist;  // 327
constexpr int player_monster_last = mk_wizard;         // 341
// A foreground tile, with its second step at 61. The equal number of tile_rogue_marker indexes the
// background images and has nothing to do with it.
constexpr int tile_player_monster = 60;

// Four consecutive glyphs belong to a kind: bit 0 is the step and bit 1 the facing. Glyph 1310 is
// 327 * 4 + 2, so kind 327, facing bit set, step 0. A kind outside the table becomes 0, which
// keeps the lookups in monster_tile_table within bounds.
int glyph_kind(int glyph) {
    int kind = glyph / 4;
    return kind >= 0 && kind < monster_tile_kinds ? kind : 0;
}

// Tiles of male kinds whose female has her own images.
int female_tile(int tile) {
    // The whole group of four moves together, so a step and facing already added are kept: 126
    // becomes 634.
    if (tile >= 124 && tile <= 127) return tile + (632 - 124);
    // The same with a downward shift: 557 becomes 393.
    if (tile >= 556 && tile <= 559) return tile - (556 - 392);
    return tile;
}

// Ticks between two frames; faster kinds step more often. A speed of 12 gives 4 ticks, 5 when
// slowed and 3 when hastened. The result lies between 0 and 7 and so fits the four-bit period and
// countdown fields of the flags.
int animation_period(const monster_kind *kind, const monster *m) {
    int speed = kind->speed;
    int period = speed < 10 ? 6 : speed < 20 ? 4 : speed < 30 ? 2 : 1;
    if (m->speed == speed_slow) ++period;
    if (m->speed == speed_fast) --period;
    return period < 0 ? 0 : period;
}

// ---------------------------------------------------------------------------
// The hero's outfit.


int armour_index(const object *armour) {
    if (!armour) return 0;
    int k = armour->kind;
    // Tested before the material, which would otherwise decide these kinds too and could give them
    // no more than 1.
    if ((k >= kind_gray_dragon_scale_mail && k <= kind_yellow_dragon_scale_mail) || k == kind_plate_mail ||
        k == kind_crystal_plate_mail || k == kind_bronze_plate_mail)
        return 2;
    int material = kind_material(k);
    // The material constants are compared as a range, so this relies on the metals from iron to
    // mithril being numbered next to each other.
    return material >= mat_iron && material <= mat_mithril ? 1 : 0;
}

// Unlike the armour and weapon indices, having none is 2 here, not 0. With a shield the index is 0
// for a bonus below 2 and 1 from 2 up.
int shield_index(const object *shield) {
    if (!shield) return 2;
    return object_kinds[shield->kind].bonus >= 2 ? 1 : 0;
}

// Weapon skills of the kinds table: 1 dagger, 2 knife, 3 axe, 4 pick-axe,
// 5..10 short sword through saber.
int wielded_index(const object *weapon) {
    // An empty hand shares index 0 with the swords.
    if (!weapon) return 0;
    const object_kind &k = object_kinds[weapon->kind];
    bool weapon_or_tool = k.object_class == weapon_class || k.object_class == tool_class;
    // Tools are let in for this test because digging and chopping implements may be of either
    // class. The sword and knife tests below accept weapons alone.
    if (weapon_or_tool && (k.skill == 3 || k.skill == 4)) return 2;
    if (k.object_class == weapon_class && k.skill >= 5 && k.skill <= 10) return 0;
    if (k.object_class == weapon_class && (k.skill == 1 || k.skill == 2)) return 3;
    // Whatever is left: other weapon skills, other tools and wielded objects that are no weapon at
    // all.
    return 1;
}

// ---------------------------------------------------------------------------
// Object tiles: runs of kinds sharing one tile, in kind order. The potions'
// run is marked: their tiles go by their shuffled colour.

struct object_tile_run {
    // Both ends belong to the run.
    int16_t first, last;
    int16_t tile;
};
// Not a tile: build_object_tile_table replaces it with the result of potion_tile for each kind of
// the run.
constexpr int potion_run_tile = -1;

// A run must start right after the previous one ends. That is why the kinds between the last wand
// and the gold piece have a row of their own, with tile 0. A new object kind has to be put into a
// run, or the coverage check below fails.
constexpr object_tile_run object_tile_runs[] = {
    // first kind                  last kind                        tile
    {kind_strange_object,          kind_strange_object,             548},
    {kind_arrow,                   kind_trident,                    15},
    {kind_dagger,                  kind_crysknife,                  13},
    {kind_axe,                     kind_battle_axe,                 14},
    {kind_short_sword,             kind_runesword,                  13},
    {kind_partisan,                kind_voulge,                     15},
    {kind_dwarvish_mattock,        kind_dwarvish_mattock,           36},
    {kind_fauchard,                kind_bec_de_corbin,              15},
    {kind_mace,                    kind_club,                       24},
    {kind_rubber_hose,             kind_crossbow,                   15},
    {kind_elven_leather_helm,      kind_helm_of_telepathy,          19},
    {kind_gray_dragon_scale_mail,  kind_t_shirt,                    17},
    {kind_mummy_wrapping,          kind_cloak_of_displacement,      39},
    {kind_small_shield,            kind_shield_of_reflection,       18},
    {kind_leather_gloves,          kind_gauntlets_of_dexterity,     28},
    {kind_low_boots,               kind_levitation_boots,           27},
    {kind_ring_adornment,          kind_ring_protection_from_shape_changers, 40},
    {kind_amulet_of_esp,           kind_amulet_of_magical_breathing, 56},
    {kind_fake_amulet,             kind_amulet_of_vadova,           25},
    {kind_large_box,               kind_ice_box,                    6},
    {kind_sack,                    kind_bag_of_tricks,              10},
    {kind_skeleton_key,            kind_credit_card,                42},
    {kind_tallow_candle,           kind_wax_candle,                 43},
    {kind_brass_lantern,           kind_magic_lamp,                 33},
    {kind_expensive_camera,        kind_expensive_camera,           37},
    {kind_mirror,                  kind_mirror,                     46},
    {kind_crystal_ball,            kind_crystal_ball,               30},
    {kind_lenses,                  kind_towel,                      31},
    {kind_saddle,                  kind_leash,                      45},
    {kind_stethoscope,             kind_stethoscope,                31},
    {kind_tinning_kit,             kind_tinning_kit,                37},
    {kind_tin_opener,              kind_tin_opener,                 45},
    {kind_can_of_grease,           kind_can_of_grease,              37},
    {kind_figurine,                kind_figurine,                   45},
    {kind_magic_marker,            kind_magic_marker,               47},
    {kind_land_mine,               kind_beartrap,                   45},
    {kind_tin_whistle,             kind_drum_of_earthquake,         41},
    {kind_pick_axe,                kind_pick_axe,                   36},
    {kind_grappling_hook,          kind_unicorn_horn,               15},
    {kind_candelabrum,             kind_candelabrum,                54},
    {kind_bell_of_opening,         kind_bell_of_opening,            55},
    {kind_tripe_ration,            kind_corpse,                     51},
    {kind_egg,                     kind_egg,                        12},
    {kind_meatball,                kind_meat_stick,                 51},
    {kind_huge_chunk_of_meat,      kind_huge_chunk_of_meat,         50},
    {kind_meat_ring,               kind_meat_ring,                  51},
    {kind_kelp_frond,              kind_tin,                        12},
    {kind_potion_gain_ability,     kind_potion_water,               potion_run_tile},
    {kind_scroll_enchant_armor,    kind_scroll_blank_paper,         16},
    {kind_spellbook_dig,           kind_book_of_the_dead,           26},
    {kind_wand_light,              kind_wand_lightning,             29},
    {kind_wand_lightning + 1,      kind_gold_piece - 1,             0},
    {kind_gold_piece,              kind_gold_piece,                 11},
    {kind_dilithium_crystal,       kind_diamond,                    35},
    {kind_ruby,                    kind_jacinth,                    52},
    {kind_sapphire,                kind_turquoise,                  34},
    {kind_citrine,                 kind_citrine,                    52},
    {kind_aquamarine,              kind_aquamarine,                 34},
    {kind_amber,                   kind_topaz,                      52},
    {kind_jet,                     kind_jet,                        34},
    {kind_opal,                    kind_opal,                       35},
    {kind_chrysoberyl,             kind_fluorite,                   52},
    {kind_obsidian,                kind_obsidian,                   34},
    {kind_agate,                   kind_agate,                      52},
    {kind_jade,                    kind_jade,                       34},
    {kind_white_glass,             kind_white_glass,                35},
    {kind_blue_glass,              kind_blue_glass,                 34},
    {kind_red_glass,               kind_yellow_glass,               52},
    {kind_black_glass,             kind_violet_glass,               34},
    {kind_luckstone,               kind_rock,                       35},
    {kind_boulder,                 kind_boulder,                    58},
    {kind_statue,                  kind_statue,                     tile_statue_object},
    {kind_heavy_iron_ball,         kind_heavy_iron_ball,            710},
    {kind_iron_chain,              kind_iron_chain,                 769},
    {kind_blinding_venom,          kind_blinding_venom,             849},
    {kind_acid_venom,              kind_acid_venom,                 848},
};
static_assert(sizeof object_tile_runs / sizeof object_tile_runs[0] == 76);

// The runs cover every kind once, in order.
constexpr bool runs_cover_all_kinds() {
    // The kind at which the next run has to start. A gap, an overlap or a reversed run breaks the
    // chain, and the last run must end at object_tile_kinds - 1. This lets build_object_tile_table
    // write each entry once and stay inside the table.
    int next = 0;
    for (const object_tile_run &r : object_tile_runs) {
        if (r.first != next || r.last < r.first) return false;
        next = r.last + 1;
    }
    return next == object_tile_kinds;
}
static_assert(runs_cover_all_kinds());

// The colour must match the text from kind_appearance exactly, so "dark" and "dark green" need a
// row each.
struct potion_colour_tile {
    const char *colour;
    int16_t tile;
};
constexpr potion_colour_tile potion_colour_tiles[] = {
    // colour            tile
    {"dark green",       20},
    {"black",            20},
    {"murky",            20},
    {"dark",             20},
    {"ruby",             32},
    {"pink",             32},
    {"bubbly",           32},
    {"orange",           32},
    {"emerald",          44},
    {"cyan",             44},
    {"brilliant blue",   44},
    {"sky blue",         44},
    {"yellow",           53},
    {"brown",            53},
    {"swirly",           53},
    {"golden",           53},
    {"magenta",          57},
    {"purple-red",       57},
    {"effervescent",     57},
    {"fizzy",            57},
    {"puce",             57},
};
static_assert(sizeof potion_colour_tiles / sizeof potion_colour_tiles[0] == 21);
// Shown for colours missing from the table, such as "white", and for a kind without an appearance
// text.
constexpr int tile_other_potion = 21;

// Looks the tile up by colour text because the kind number says nothing about a potion's look once
// colours are shuffled. The answer holds for the appearance at the time of the call.
int potion_tile(int kind) {
    const char *colour = kind_appearance(kind);
    if (colour)
        for (const potion_colour_tile &p : potion_colour_tiles)
            if (std::strcmp(p.colour, colour) == 0) return p.tile;
    return tile_other_potion;
}

// ---------------------------------------------------------------------------
// Corpses.

constexpr int tile_small_corpse = 51;
constexpr int tile_large_corpse = 50;
constexpr int tile_residue = 22;  // what is left of a creature without flesh

// Flesh is tested first, so a heavy creature without flesh still leaves residue. Otherwise weight
// decides: 349 gives the small corpse, 51, and 350 the large one, 50.
int corpse_tile(int kind_number) {
    const monster_kind *k = kind_of(kind_number);
    if (!kind_is_fleshy(k)) return tile_residue;
    return k->weight >= 350 ? tile_large_corpse : tile_small_corpse;
}

// Map symbols 63 and above shown as foreground: beams, flashes, the
// boomerang and the sparkle.
int effect_symbol_tile(int symbol) {
    switch (symbol) {
        case symbol_dig_beam:
        case symbol_flash_beam: return 2;
        case symbol_boomerang_left: return 700;
        case symbol_boomerang_right: return 702;
        // The four sparkle symbols alternate between two images, so stepping through them in order
        // makes the sparkle flicker.
        case symbol_sparkle_base:
        case symbol_sparkle_base + 2: return 846;
        case symbol_sparkle_base + 1:
        case symbol_sparkle_base + 3: return 847;
        default: return 49;
    }
}

constexpr int tile_explosion = 68;
// This offset and the next tie a run of glyphs to a run of images of the same length and order. If
// the glyph ranges move, both numbers have to move with them; here the first glyph is 6288 + 768 =
// 7056.
constexpr int zap_tile_offset = 6288;            // glyph - offset = 768..799
constexpr int hallucination_tile_offset = 10866;  // glyph - offset = 800..831

// A statue glyph tells the kind but not the sex, so that is taken from the monster stored with the
// statue. The first statue in the square's pile decides, even if others lie under it. Without a
// stored monster the male images are used.
bool statue_is_female(int x, int y) {
    for (object *o = current_level.objects[x][y]; o; o = o->nexthere) {
        if (o->kind != kind_statue) continue;
        monster *stored = attached_monster(o, false);
        return stored && stored->female;
    }
    return false;
}


// A monster-range glyph shown for a monster that is not the hero.
void monster_square(int x, int y, int glyph, square_tile *tile) {
    // Collected apart from the tile's own flags because monster_tile overwrites what it is given.
    // They are merged at the end, which keeps the flags set by the background.
    uint32_t flags = 0;
    int t = monster_tile(glyph, &flags);
    monster *m = current_level.monsters[x][y];
    // Without a monster on the square the kind's flags stand as they are,
    // with no period: an animated one changes its frame on every tick.
    if (m && (m->asleep || !m->can_move)) {
        // A sleeping or helpless monster holds its present frame. It gets no period either.
        flags &= ~tile_animated;
    } else if (m) {
        // A random flip needs images for both facings, so kinds with a single facing are left out.
        if ((m->stunned || m->confused) && has_facing_frames(glyph)) flags |= tile_random_facing;
        int period = animation_period(&monster_kinds[glyph_kind(glyph)], m);
        // The period goes in twice: as the interval in bits 4 to 7 and as the starting countdown
        // in bits 0 to 3. A period of 4 gives 0x44, so the first change comes one full period
        // after drawing.
        flags |= static_cast<uint32_t>(period) << tile_period_shift | static_cast<uint32_t>(period);
    }
    // Done after step and facing were added, since female_tile tests the finished tile number.
    if (m && m->female) t = female_tile(t);
    tile->foreground = static_cast<uint32_t>(t);
    tile->flags |= flags;
}

}  // namespace

// ---------------------------------------------------------------------------

int monster_tile(int glyph, uint32_t *flags) {
    // The glyph is expected relative to the start of its range, so that its low two bits are
    // facing and step. With a first tile of 124 and neither no-step nor no-facing set, low bits of
    // 3 give 124 + 2 + 1 = 127.
    int kind = glyph_kind(glyph);
    uint32_t word = monster_tile_table[kind];
    int step = glyph & 1;
    uint32_t out = 0;
    int tile;
    // On the astral level all player monsters share one look, so their own table word is not used
    // and the glyph's facing bit is ignored.
    if (kind >= player_monster_first && kind <= player_monster_last && on_astral_level()) {
        tile = tile_player_monster + step;
        out = tile_animated;
    } else {
        tile = static_cast<int>(word & 0xFFFF);
        // The masked value is 0 or 2, which is just the distance between the two facings' images.
        if (!(word & word_no_facing)) tile += glyph & 2;
        if (!(word & word_no_step)) {
            tile += step;
            out |= tile_animated;
        }
        if (word & word_statue_look) out |= tile_statue_look;
        if (word & word_colour_swap) out |= tile_colour_swap;
    }
    // The caller's flags are replaced, not added to. A caller that already holds flags passes a
    // separate variable and merges it.
    if (flags) *flags = out;
    return tile;
}

bool has_facing_frames(int glyph) { return !(monster_tile_table[glyph_kind(glyph)] & word_no_facing); }

// Offset of the facing within a set of eight images, two steps for each of four directions.
// Sideways movement wins over vertical, so a diagonal move shows a side view. Standing still gives
// 6, the same as moving down.
int hero_facing() {
    const hero_view h = current_hero_view();
    if (h.dx < 0) return 0;
    if (h.dx > 0) return 2;
    if (h.dy < 0) return 4;
    return 6;
}

// Gives the first step's image; choose_square_tiles adds the glyph's step bit.
int hero_tile() {
    int f = hero_facing();
    // Comes before the outfit, so a hero who cannot perceive himself shows no gear.
    if (!hero_perceives_self()) return tile_hero_unseen + f;
    const hero_outfit outfit = current_hero_outfit();
    const object *armour = outfit.armour, *shield = outfit.shield, *weapon = outfit.weapon;
    if (!weapon && !armour && !shield) return tile_hero_plain + f;
    // The images are laid out as armour (3) by shield (3) by wielded (4) by 8 facing and step
    // images, hence the strides 8, 4 * 8 = 32 and 3 * 32 = 96. Metal armour, no shield, a dagger
    // and dx > 0 give 96 + 64 + 24 + 2 = 186. The largest offset, step included, is 287.
    return tile_hero_outfit + 96 * armour_index(armour) + 32 * shield_index(shield) + 8 * wielded_index(weapon) + f;
}

// Turns a map symbol into its background tile, and sets a foreground overlay, flags and minimap
// class with it. Each of the three pointers may be null. A symbol outside the table is treated as
// stone.
int background_tile(int symbol, int x, int y, int *foreground, uint32_t *flags, int *colour) {
    if (symbol < 0 || symbol >= background_symbol_count) symbol = symbol_stone;
    int fg = 0, cls = minimap_blue, tile;
    uint32_t fl = 0;
    int value = background_tile_table[symbol];
    bool wall = symbol >= symbol_vwall && symbol <= symbol_trwall;
    if (value >= 0) {
        tile = value;
        cls = fixed_tile_colour(symbol);
    } else if (wall) {
        cls = minimap_yellow;
        // The two negative markers part here: cave walls look at their neighbours, other computed
        // walls at whether they can be dug.
        if (value == cave_wall_tile) {
            tile = cave_wall_tile_at(symbol, x, y);
        } else {
            bool undiggable = false;
            if (on_playable_map(x, y)) {
                const map_cell &c = level_cell(x, y);
                // A secret door gets the undiggable tile without a look at its flags; for other
                // terrain the flag counts on real wall types alone.
                undiggable = c.terrain == terrain_sdoor || (is_wall_type(c.terrain) && (c.flags & wall_nondiggable));
            }
            tile = undiggable ? tile_wall_undiggable : 0;
        }
    } else {
        switch (symbol) {
            case symbol_stone:
                tile = tile_plain_black;
                fl = tile_dark_look;
                cls = minimap_black;
                break;
            case symbol_corridor:
                // A dim corridor is the lit corridor's tile with an overlay in the foreground, so
                // it follows whatever lit tile the level uses.
                tile = background_tile_table[symbol_lit_corridor];
                // Keeps a negative marker from being returned as a tile number.
                if (tile < 0) tile = tile_plain_black;
                fg = tile_dim_corridor;
                break;
            case symbol_room:
                // Squares alternate like a chessboard: (4, 6) gives 4 ^ 6 = 2, low bit 0, tile 86,
                // and its neighbour (5, 6) gives 3, low bit 1, tile 87. A shop's floor is the same
                // all over.
                tile = shop_floor_at(x, y) ? tile_shop_floor : tile_floor_checker + ((x ^ y) & 1);
                break;
            case symbol_air:
                tile = tile_air_checker + ((x ^ y) & 1);
                cls = minimap_black;
                break;
            // Any other symbol with a negative entry is drawn plain black.
            default:
                tile = tile_plain_black;
                break;
        }
    }
    if (foreground) *foreground = fg;
    if (flags) *flags = fl;
    if (colour) *colour = cls;
    return tile;
}

// Lays the square's background first, then lets the glyph replace or add to foreground, flags and
// colour. On false neither the tile nor the colour has been touched, and the caller should leave
// the square as it is. The colour pointer may be null.
bool choose_square_tiles(int x, int y, int glyph, square_tile *tile, int *colour) {
    const hero_view h = current_hero_view();
    bool hero_square = x == h.x && y == h.y;
    // A dead hero's square keeps what the death animation left on it.
    if (hero_square && glyph >= glyph_monster_base && glyph < glyph_pet_base && !h.polymorphed && h.dead)
        return false;

    int fg = 0, cls = 0;
    uint32_t flags = 0;
    int background_glyph = level_cell(x, y).background;
    // The background comes from the level cell, not from the glyph being drawn, so terrain shows
    // beneath monsters and objects. A stored glyph that is no map symbol counts as stone.
    int symbol = glyph_is_cmap(background_glyph) ? glyph_to_cmap(background_glyph) : symbol_stone;
    int bg = background_tile(symbol, x, y, &fg, &flags, &cls);
    tile->foreground = static_cast<uint32_t>(fg);
    tile->background = static_cast<uint32_t>(bg);
    tile->flags = flags;
    // Stored already here because a glyph outside every range returns on the next test.
    if (colour) *colour = cls;
    // A glyph outside every range shows the background alone.
    if (glyph < 0 || glyph >= glyph_limit) return true;

    // From here the ranges are tested in rising order and most branches check just the upper
    // bound. A branch moved out of order would take glyphs that belong to another range.
    if (glyph >= glyph_monster_base && glyph < glyph_pet_base && hero_square) {
        if (h.polymorphed) {
            uint32_t f = 0;
            // Kinds without facing frames repeat their image in the east
            // slots, so the plain "+ 2" shows them unchanged.
            int t = monster_tile(glyph, &f);
            if (h.dx > 0) t += 2;
            tile->foreground = static_cast<uint32_t>(t);
            // The animation flag is dropped so the timer leaves the hero alone; his step changes
            // with the glyph.
            tile->flags |= f & ~tile_animated;
        } else {
            tile->foreground = static_cast<uint32_t>(hero_tile() + (glyph & 1));
        }
        if (h.engulfed) tile->flags |= tile_dark_look;
        cls = minimap_red;
    } else if (glyph < glyph_invisible) {
        // The ranges below the invisible marker repeat the same layout of kinds, so the remainder
        // brings a pet's glyph back to its kind, facing and step.
        monster_square(x, y, glyph % (glyph_monster_kinds * 4), tile);
        cls = minimap_white;
    } else if (glyph == glyph_invisible) {
        // The minimap class stays that of the background here, as it does for corpses and objects.
        tile->foreground = tile_unseen_monster;
    } else if (glyph < glyph_corpse_base) {
        monster_square(x, y, glyph - glyph_detected_base, tile);
        cls = minimap_white;
    } else if (glyph < glyph_ridden_base) {
        tile->foreground = static_cast<uint32_t>(corpse_tile(glyph - glyph_corpse_base));
    } else if (glyph < glyph_object_base) {
        int g = glyph - glyph_ridden_base;
        // Replaces the steed's facing bit with the hero's and keeps kind and step. For g = 41,
        // kind 10 at step 1, dx > 0 gives 40 | 2 | 1 = 43; otherwise it stays 41.
        g = (g & ~3) | (h.dx > 0 ? 2 : 0) | (g & 1);
        uint32_t f = 0;
        tile->foreground = static_cast<uint32_t>(monster_tile(g, &f));
        tile->flags |= f;
        cls = minimap_red;
    } else if (glyph < glyph_cmap_base) {
        tile->foreground = static_cast<uint32_t>(object_tile_table[glyph - glyph_object_base]);
    } else if (glyph < glyph_explosion_base) {
        int shown = glyph - glyph_cmap_base;
        // Symbols below the beams are terrain, so the tiles already taken from the level cell
        // stand, including a dim corridor's overlay.
        if (shown >= symbol_vbeam) tile->foreground = static_cast<uint32_t>(effect_symbol_tile(shown));
    } else if (glyph < glyph_zap_base) {
        tile->foreground = tile_explosion;
    } else if (glyph < glyph_swallow_base) {
        tile->foreground = static_cast<uint32_t>(glyph - zap_tile_offset);
    } else if (glyph < glyph_warning_base) {
        tile->foreground = 0;
        tile->background = tile_plain_black;
        // Assigned, not added: inside an engulfer the square's own terrain must leave no trace in
        // the tile.
        tile->flags = tile_dark_look;
    } else if (glyph < glyph_statue_base) {
        tile->foreground = tile_unseen_monster;
        tile->flags |= tile_colour_swap;
        cls = minimap_white;
    } else if (glyph < glyph_hallucination_base) {
        uint32_t f = 0;
        int t = monster_tile(glyph - glyph_statue_base, &f);
        // The sex comes from the objects on the square, since no living monster stands behind a
        // statue glyph.
        if (statue_is_female(x, y)) t = female_tile(t);
        tile->foreground = static_cast<uint32_t>(t);
        // A statue stands still: its kind's step frames are not played.
        tile->flags |= (f & ~tile_animated) | tile_statue_look;
    } else if (glyph < glyph_limit) {
        tile->foreground = static_cast<uint32_t>(glyph - hallucination_tile_offset);
        cls = minimap_red;
    }
    // Replaces the background's class stored earlier, now that the glyph may have chosen another.
    if (colour) *colour = cls;
    return true;
}

// Has to run before objects are drawn, and again when potion appearances change, because the table
// keeps the tiles found at the time of the call.
void build_object_tile_table() {
    for (const object_tile_run &r : object_tile_runs)
        for (int k = r.first; k <= r.last; ++k)
            object_tile_table[k] = r.tile == potion_run_tile ? potion_tile(k) : r.tile;
}

namespace {

void set_walls(int tile) {
    // Covers all eleven wall symbols, 1 to 11. Callers that want another tile for some of them
    // must set it afterwards.
    for (int s = symbol_vwall; s <= symbol_trwall; ++s) background_tile_table[s] = tile;
}

// A landmark the dungeon description does not place is {0, 0}: no level.
bool is_landmark(level_id level, level_id landmark) { return landmark.level != 0 && level == landmark; }

// Each landmark goes through is_landmark, so a tower level that was not placed matches nothing.
bool on_wizard_tower_level(level_id level) {
    const dungeon_landmark_set &l = dungeon_landmarks;
    return is_landmark(level, l.wizard1) || is_landmark(level, l.wizard2) || is_landmark(level, l.wizard3);
}

// Quest levels that look like caves, by the hero's role.
bool cave_quest_level(level_id level) {
    // Checked first because the tests below partly compare bare level numbers, which mean
    // something within the quest dungeon alone.
    if (!in_quest_dungeon(level)) return false;
    const dungeon_landmark_set &l = dungeon_landmarks;
    int n = level.level;
    // Includes the goal level, unlike the ranger's test. With the locate level at 3 and the goal
    // at 6, the barbarian gets caves on 4 to 6 and the ranger on 4 and 5.
    if (hero_role_is(role_barbarian)) return n > l.quest_locate.level;
    if (hero_role_is(role_caveman)) return !(level == l.quest_goal);
    if (hero_role_is(role_ranger)) return n > l.quest_locate.level && n < l.quest_goal.level;
    if (hero_role_is(role_tourist))
        return !(level == l.quest_start) && !(level == l.quest_locate) && !(level == l.quest_goal);
    return false;
}

// On the quest's start level the stairs show whether the hero may go down. The answer is stored in
// the tile table, so a permission gained later shows once the tile set is selected again.
int quest_start_stairs_down(level_id level, int otherwise) {
    if (!is_landmark(level, dungeon_landmarks.quest_start)) return otherwise;
    return may_enter_quest() ? 9 : 15;
}

}  // namespace

// Rewrites the entries of background_tile_table that depend on the level, so it must run before
// the level's squares are chosen. The first matching case wins, and entries a case does not name
// keep their earlier value.
void select_level_tileset(level_id level) {
    // Reset first, so that leaving the rogue level restores the normal palette.
    palette_mode = 0;
    int *t = background_tile_table.data();
    if (is_landmark(level, dungeon_landmarks.rogue)) {
        set_walls(tile_rogue_wall);
        t[symbol_up_stairs] = t[symbol_down_stairs] = tile_rogue_marker;
        // Being real tile numbers, these switch off the computed looks: no floor pattern, no shop
        // floor and no dim corridor overlay.
        t[symbol_room] = t[symbol_doorway] = t[symbol_lit_corridor] = t[symbol_corridor] = tile_plain_black;
        t[symbol_magic_portal] = tile_rogue_marker;
        palette_mode = 1;
        return;
    }
    // A mines level with a special description of its own fails this test and gets the ordinary
    // set at the end.
    if ((in_mines_branch(level) && !find_special_level(level)) || cave_quest_level(level)) {
        set_walls(tile_cave_wall);
        // Must follow set_walls, which would overwrite the markers. The top corners, cross wall
        // and T-walls keep the plain cave tile.
        t[symbol_vwall] = t[symbol_hwall] = t[symbol_blcorner] = t[symbol_brcorner] = cave_wall_tile;
        t[symbol_up_stairs] = 91;
        t[symbol_down_stairs] = quest_start_stairs_down(level, 90);
        t[symbol_room] = computed_tile;
        t[symbol_vopen_door] = t[symbol_hopen_door] = 83;
        t[symbol_vclosed_door] = t[symbol_hclosed_door] = 81;
        t[symbol_doorway] = 87;
        // Dim corridors on cave levels are drawn over this tile too, since their entry is computed
        // from it.
        t[symbol_lit_corridor] = 126;
        t[symbol_corridor] = computed_tile;
        t[symbol_magic_portal] = 88;
        return;
    }
    if (is_landmark(level, dungeon_landmarks.water)) {
        // Air is given its checkered look here; the other entries are left alone.
        t[symbol_air] = computed_tile;
        return;
    }
    bool tower = on_wizard_tower_level(level);
    // The endgame is tested before the tower. Tower walls are computed, which shows whether each
    // can be dug.
    set_walls(in_endgame_dungeon(level) ? tile_endgame_wall : tower ? computed_tile : tile_standard_wall);
    t[symbol_up_stairs] = 91;
    // The tile for the invocation level is passed as the fallback, so the quest start's choice
    // comes first.
    t[symbol_down_stairs] = quest_start_stairs_down(level, is_invocation_level(level) ? 78 : 90);
    t[symbol_room] = computed_tile;
    t[symbol_vopen_door] = t[symbol_hopen_door] = tower ? 19 : 83;
    t[symbol_vclosed_door] = t[symbol_hclosed_door] = tower ? 13 : 81;
    t[symbol_doorway] = 87;
    t[symbol_lit_corridor] = 8;
    t[symbol_corridor] = computed_tile;
    t[symbol_magic_portal] = 88;
}
