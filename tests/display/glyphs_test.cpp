// The glyph model: the ranges, the terrain, beam and swallow glyphs, the map
// symbol table and the symbol sets, and the random glyphs of hallucination.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "dungeon/level.h"
#include "objects/object_kinds.h"
#include "port_recorder.h"
#include "tests/support/fresh_game.h"

namespace {

// Every test here works on shared game state: the level, the hero, the flags, the random generator
// and the current symbol arrays. The fixture resets that state on both sides of a test and records
// port output in port_recorder::lines, so a test can check that a report was made, or that a valid
// input made none.
class Glyphs : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_for_test();
        port_recorder::install();
        clear_level_state();
        // Terrain checks expect an unlit corridor to use the plain corridor symbol, so the option
        // starts off and a test that wants the lit form turns it on itself.
        gflags.lit_corridor = false;
        // A fixed seed makes the hallucination loops draw the same sequence on each run, so a
        // failure can be repeated.
        seed_random(7);
    }
    void TearDown() override {
        port_recorder::remove();
        reset_game_for_test();
        clear_level_state();
        // Selecting set 0 restores the symbols but does not touch these two flags, so they are
        // cleared by hand. Otherwise a test that chose set 1 or 2 would leave its graphics mode on
        // for the next one.
        iflags.IBMgraphics = iflags.DECgraphics = false;
        select_symbol_set(0);
    }
    // Gives the hero the property through its intrinsic value. Glyph functions that consult it
    // then draw random kinds until the game is reset.
    void hallucinate() { hero.properties[prop_hallucination].intrinsic = 100; }
};

// Each base is the previous base plus the size of its range, so growing one range shifts all later
// ones. With 381 monster kinds, four frames each take 381 * 4 = 1524 glyphs, a corpse range takes
// 4954 - 4573 = 381, and the swallow range takes 381 * 8 = 3048, which leads from 7088 to 10136.
// The literal numbers are deliberate: comparing against the same constants would not notice a
// shift.
TEST_F(Glyphs, RangesFollowOneAnotherAndNameThemselvesInReports) {
    EXPECT_EQ(glyph_pet_base, 1524);
    EXPECT_EQ(glyph_invisible, 3048);
    EXPECT_EQ(glyph_detected_base, 3049);
    EXPECT_EQ(glyph_corpse_base, 4573);
    EXPECT_EQ(glyph_ridden_base, 4954);
    EXPECT_EQ(glyph_object_base, 6478);
    EXPECT_EQ(glyph_cmap_base, 6910);
    EXPECT_EQ(glyph_explosion_base, 6993);
    EXPECT_EQ(glyph_zap_base, 7056);
    EXPECT_EQ(glyph_swallow_base, 7088);
    EXPECT_EQ(glyph_warning_base, 10136);
    EXPECT_EQ(glyph_statue_base, 10142);
    EXPECT_EQ(glyph_hallucination_base, 11666);

    struct row {
        int glyph;
        const char *label;
        int offset;
    };
    // The rows take first glyphs of ranges and some last ones, such as 1523 and 1524 on the two
    // sides of the pet base. Statues and hallucination images have no label of their own: they
    // count on from the warning base, so 10142 gives offset 6 and 11697 gives 11697 - 10136 =
    // 1561.
    const row rows[] = {
        {0, "monster", 0},           {1523, "monster", 1523},       {1524, "pet", 0},
        {3048, "invisible mon", 0},  {3049, "detected mon", 0},     {4573, "corpse", 0},
        {4954, "ridden mon", 0},     {6478, "object", 0},           {6909, "object", 431},
        {6910, "cmap_index", 0},     {6992, "cmap_index", 82},      {6993, "explosion", 0},
        {7056, "zap beam", 0},       {7088, "swallow border", 0},   {10136, "warning", 0},
        {10142, "warning", 6},       {11697, "warning", 1561},
    };
    for (const row &r : rows) {
        // Starting at -1 makes a label returned without its offset fail, even in the rows that
        // expect 0.
        int offset = -1;
        EXPECT_STREQ(glyph_range_label(r.glyph, &offset), r.label) << r.glyph;
        EXPECT_EQ(offset, r.offset) << r.glyph;
    }
}

TEST_F(Glyphs, NamedGlyphs) {
    EXPECT_EQ(object_kind_glyph(kind_boulder), 6904);
    // Trap kinds count from 1 and their symbols start at row 41 of the map symbol table, so kind 1
    // is 6910 + 41 = 6951 and kind 22 is 6972. A row inserted before the traps would move them
    // all.
    for (int k = 1; k <= 22; ++k) {
        EXPECT_EQ(trap_to_glyph(k), 6950 + k);
        EXPECT_TRUE(glyph_is_trap(trap_to_glyph(k)));
    }
    // Map symbols that are not traps must be refused although they share the cmap range, so
    // glyph_is_trap has to test both ends of the trap rows.
    EXPECT_FALSE(glyph_is_trap(cmap_to_glyph(symbol_water)));
    EXPECT_FALSE(glyph_is_trap(cmap_to_glyph(symbol_vbeam)));
    EXPECT_EQ(cmap_to_glyph(symbol_room), 6929);
    EXPECT_EQ(cmap_to_glyph(symbol_corridor), 6930);
    EXPECT_EQ(cmap_to_glyph(symbol_lit_corridor), 6931);
}

TEST_F(Glyphs, ZapDirections) {
    struct row {
        int dx, dy, direction;
    };
    // The direction number depends on the line of travel, not on its sense, so opposite steps
    // share a glyph: 0 for vertical, 1 for horizontal, 2 when dx equals dy and 3 when they are
    // opposite. A step of (0, 0) has equal parts and therefore counts as 2.
    const row rows[] = {{0, 0, 2}, {1, 1, 2}, {-1, -1, 2}, {1, -1, 3}, {-1, 1, 3}, {1, 0, 1}, {-1, 0, 1},
                        {0, 1, 0}, {0, -1, 0}};
    for (const row &r : rows) {
        EXPECT_EQ(zapdir_to_glyph(r.dx, r.dy, 0), 7056 + r.direction) << r.dx << "," << r.dy;
        // Each beam type owns four glyphs, so type 7, the last valid one, starts at 7056 + 7 * 4 =
        // 7084.
        EXPECT_EQ(zapdir_to_glyph(r.dx, r.dy, 7), 7056 + 28 + r.direction) << r.dx << "," << r.dy;
    }
    // This has to come before the illegal type below, which adds a report on purpose.
    EXPECT_TRUE(port_recorder::lines.empty());
    // Type 8 is one past the end. It is reported and then drawn as type 0, so the horizontal step
    // gives 7056 + 0 + 1 = 7057 instead of running into the swallow range.
    EXPECT_EQ(zapdir_to_glyph(1, 0, 8), 7057);
    EXPECT_TRUE(port_recorder::reported("zapdir_to_glyph:  illegal beam type"));
}

TEST_F(Glyphs, SwallowBorders) {
    // A swallower has eight border pieces, for symbols 75 to 82. The glyph is base + kind * 8 +
    // (symbol - 75), so kind 10 spans 7088 + 80 to 7088 + 87, and symbol 78 is piece 3.
    EXPECT_EQ(swallow_to_glyph(10, 75), 7088 + 80);
    EXPECT_EQ(swallow_to_glyph(10, 82), 7088 + 87);
    EXPECT_EQ(swallow_to_glyph(380, 78), 7088 + 380 * 8 + 3);
    EXPECT_TRUE(port_recorder::lines.empty());
    // The values lie just below, just above and far outside 75 to 82. Each is reported and falls
    // back to the last piece, 10 * 8 + 7 = 87, which keeps the glyph inside the same kind's block.
    for (int bad : {74, 83, -1}) {
        // An earlier round's report would satisfy the check below, so the recorder is emptied for
        // each value.
        port_recorder::lines.clear();
        EXPECT_EQ(swallow_to_glyph(10, bad), 7088 + 87) << bad;
        EXPECT_TRUE(port_recorder::reported("swallow_to_glyph: bad swallow location")) << bad;
    }
    // While hallucinating, the kind passed in is replaced but the piece is kept: symbol 76 is
    // piece 1, so the remainder by 8 stays 1 for any kind drawn.
    hallucinate();
    for (int i = 0; i < 200; ++i) {
        int g = swallow_to_glyph(10, 76);
        ASSERT_GE(g, glyph_swallow_base);
        ASSERT_LT(g, glyph_warning_base);
        ASSERT_EQ((g - glyph_swallow_base) % 8, 1) << "the position stays, the kind is random";
    }
}

TEST_F(Glyphs, MapSymbolTableRows) {
    struct row {
        int index;
        char symbol;
        const char *explanation;
        int colour;
    };
    // Rows are addressed by number elsewhere, in glyph offsets and symbol sets, so these samples
    // pin the order of the table as well as its contents. Several rows share a symbol and
    // explanation, such as 31 and 40 for water, and are told apart by index alone.
    const row rows[] = {
        {0, ' ', "dark part of a room", 8}, {1, '|', "wall", 7},          {11, '|', "wall", 7},
        {13, '-', "open door", 3},          {16, '+', "closed door", 3},  {19, '.', "floor of a room", 7},
        {28, '\\', "opulent throne", 11},   {31, '}', "water", 4},        {33, '}', "molten lava", 1},
        {40, '}', "water", 4},              {41, '^', "arrow trap", 6},   {51, '^', "pit", 0},
        {58, '"', "web", 7},                {62, '^', "polymorph trap", 10}, {66, '/', "wall", 7},
        {67, '*', "", 15},                  {74, '*', "", 12},            {82, '/', "", 2},
        {87, ' ', "", 9},                   {91, '/', "", 9},
    };
    for (const row &r : rows) {
        EXPECT_EQ(map_symbol_table[r.index].symbol, r.symbol) << r.index;
        EXPECT_STREQ(map_symbol_table[r.index].explanation, r.explanation) << r.index;
        EXPECT_EQ(map_symbol_table[r.index].colour, r.colour) << r.index;
    }
}

// ---------------------------------------------------------------------------
// Terrain glyphs.

TEST_F(Glyphs, TerrainGlyphs) {
    struct row {
        int terrain;
        uint8_t flags;
        int symbol;
    };
    // The flags byte means something different for each terrain: orientation for walls, state plus
    // orientation for doors, direction for stairs, and what lies underneath for a raised
    // drawbridge. The extra low bits in two drawbridge rows check that they do not disturb the
    // choice. For corridors it is cell_waslit, not cell_lit, that selects the lit symbol.
    const row rows[] = {
        {terrain_stone, 0, symbol_stone},
        {terrain_scorr, 0, symbol_stone},
        {terrain_tree, 0, symbol_tree},
        {terrain_vwall, 0, symbol_stone},  // never seen
        {terrain_sdoor, cell_horizontal, symbol_stone},
        {terrain_dbwall, cell_horizontal, symbol_hraised_bridge},
        {terrain_dbwall, 0, symbol_vraised_bridge},
        {terrain_drawbridge_down, cell_horizontal, symbol_hlowered_bridge},
        {terrain_drawbridge_down, 0, symbol_vlowered_bridge},
        {terrain_pool, 0, symbol_pool},
        {terrain_moat, 0, symbol_pool},
        {terrain_water, 0, symbol_water},
        {terrain_lava, 0, symbol_lava},
        {terrain_iron_bars, 0, symbol_iron_bars},
        {terrain_ice, 0, symbol_ice},
        {terrain_air, 0, symbol_air},
        {terrain_cloud, 0, symbol_cloud},
        {terrain_drawbridge_up, drawbridge_under_moat | 2, symbol_pool},
        {terrain_drawbridge_up, drawbridge_under_lava, symbol_lava},
        {terrain_drawbridge_up, drawbridge_under_ice, symbol_ice},
        {terrain_drawbridge_up, drawbridge_under_floor | 1, symbol_room},
        {terrain_door, door_none, symbol_doorway},
        {terrain_door, door_broken | cell_horizontal, symbol_doorway},
        {terrain_door, door_open | cell_horizontal, symbol_hopen_door},
        {terrain_door, door_open, symbol_vopen_door},
        {terrain_door, door_closed | cell_horizontal, symbol_hclosed_door},
        {terrain_door, door_locked | door_trapped, symbol_vclosed_door},
        {terrain_corridor, 0, symbol_corridor},
        {terrain_corridor, cell_lit, symbol_corridor},
        {terrain_corridor, cell_waslit, symbol_lit_corridor},
        {terrain_stairs, stairs_leads_up, symbol_up_stairs},
        {terrain_stairs, stairs_leads_down, symbol_down_stairs},
        {terrain_ladder, stairs_leads_up, symbol_up_ladder},
        {terrain_ladder, stairs_leads_down, symbol_down_ladder},
        {terrain_fountain, 0, symbol_fountain},
        {terrain_throne, 0, symbol_throne},
        {terrain_sink, 0, symbol_sink},
        {terrain_grave, 0, symbol_grave},
        {terrain_altar, altar_lawful, symbol_altar},
        {terrain_room, 0, symbol_room},
    };
    // One cell is reused for all rows, so both fields are written each time. Its seen_from stays
    // zero throughout, which is why the plain wall comes out as stone.
    for (const row &r : rows) {
        level_cell(10, 10).terrain = static_cast<int8_t>(r.terrain);
        level_cell(10, 10).flags = r.flags;
        EXPECT_EQ(back_to_glyph(10, 10), cmap_to_glyph(r.symbol)) << r.terrain << "/" << int(r.flags);
    }
    EXPECT_TRUE(port_recorder::lines.empty());

    level_cell(10, 10).terrain = terrain_corridor;
    level_cell(10, 10).flags = 0;
    // The option alone is enough: this corridor has no flag set and still shows as lit.
    gflags.lit_corridor = true;
    EXPECT_EQ(back_to_glyph(10, 10), cmap_to_glyph(symbol_lit_corridor));
    gflags.lit_corridor = false;

    level_cell(10, 10).terrain = terrain_stone;
    // On an arboreal level unexplored rock looks like trees, and a secret corridor must look the
    // same as the rock around it or the map would give it away.
    current_level.level_flags.layout = level_arboreal;
    EXPECT_EQ(back_to_glyph(10, 10), cmap_to_glyph(symbol_tree));
    level_cell(10, 10).terrain = terrain_scorr;
    EXPECT_EQ(back_to_glyph(10, 10), cmap_to_glyph(symbol_tree));

    level_cell(10, 10).terrain = terrain_vwall;
    level_cell(10, 10).seen_from = seen_e;
    EXPECT_EQ(back_to_glyph(10, 10), cmap_to_glyph(symbol_vwall)) << "a seen wall asks its wall mode";
}

// An impossible value must still yield a drawable symbol, so each case expects both the floor
// symbol and a report that names the value.
TEST_F(Glyphs, StrangeTerrainIsReportedAndShowsFloor) {
    EXPECT_EQ(drawbridge_under_symbol(5), symbol_room);
    EXPECT_TRUE(port_recorder::reported("Strange db-under: 5"));

    port_recorder::lines.clear();
    level_cell(10, 10).terrain = terrain_drawbridge_up;
    // Lava and floor together make 20, which equals none of the single values for what lies under
    // a bridge, so no case matches and the report prints the combined number.
    level_cell(10, 10).flags = drawbridge_under_lava | drawbridge_under_floor;
    EXPECT_EQ(back_to_glyph(10, 10), cmap_to_glyph(symbol_room));
    EXPECT_TRUE(port_recorder::reported("Strange db-under: 20"));

    port_recorder::lines.clear();
    level_cell(10, 10).terrain = 36;
    EXPECT_EQ(back_to_glyph(10, 10), cmap_to_glyph(symbol_room));
    EXPECT_TRUE(port_recorder::reported("back_to_glyph:  unknown level type [ = 36 ]"));
}

// ---------------------------------------------------------------------------
// Symbol sets.

TEST_F(Glyphs, SymbolSetsLoadOverEveryRow) {
    // The arguments are the text, its length, the number of rows to fill and the first row, so
    // this puts X, Y and Z in rows 20, 21 and 22. The checks on rows 20 to 22 below then prove
    // that selecting a set overwrites them.
    load_map_symbols("XYZ", 3, 3, 20);  // a user's symbols, replaced by any set
    select_symbol_set(1);
    EXPECT_TRUE(iflags.IBMgraphics);
    EXPECT_FALSE(iflags.DECgraphics);
    EXPECT_EQ(current_symbol_set, 1);
    // Symbols above 127 may be negative as plain char, so they are compared as unsigned bytes.
    EXPECT_EQ(static_cast<uint8_t>(current_map_symbols[1]), 179);
    EXPECT_EQ(static_cast<uint8_t>(current_map_symbols[20]), 176);
    EXPECT_EQ(static_cast<uint8_t>(current_map_symbols[40]), 247);
    EXPECT_EQ(current_map_symbols[0], ' ') << "a zero byte keeps the default";
    EXPECT_EQ(current_map_symbols[22], '<');
    EXPECT_EQ(static_cast<uint8_t>(current_map_symbols[21]), 177);

    // Going straight from set 1 to set 2 shows that choosing one graphics mode switches the other
    // off.
    select_symbol_set(2);
    EXPECT_TRUE(iflags.DECgraphics);
    EXPECT_FALSE(iflags.IBMgraphics);
    EXPECT_EQ(current_symbol_set, 2);
    EXPECT_EQ(static_cast<uint8_t>(current_map_symbols[1]), 248);
    EXPECT_EQ(static_cast<uint8_t>(current_map_symbols[24]), 249);
    EXPECT_EQ(current_map_symbols[20], '#') << "the DEC set has no corridor symbol";

    select_symbol_set(0);
    EXPECT_TRUE(iflags.DECgraphics) << "the plain set leaves the flags alone";
    EXPECT_EQ(current_symbol_set, 0);
    EXPECT_EQ(std::memcmp(current_map_symbols, default_map_symbols, map_symbol_count), 0);
}

TEST_F(Glyphs, LoadingFewerSymbolsThanTheCountRestoresDefaults) {
    // Fills rows 0 to 6 with letters that differ from the defaults. The next call has two
    // characters for five rows: 0 and 1 become x and y, 2 to 4 return to the default wall symbol,
    // and 5 still holds F.
    load_map_symbols("ABCDEFG", 7, 7, 0);
    load_map_symbols("xy", 2, 5, 0);
    EXPECT_EQ(std::string(current_map_symbols, 5), "xy---") << "rows past the text take their defaults";
    EXPECT_EQ(current_map_symbols[5], 'F') << "rows past the count keep their values";
    // With no text every row in reach takes its default. Rows -10 to 189 are asked for, which
    // covers the whole table, so afterwards the arrays must be equal.
    load_map_symbols(nullptr, 0, 200, -10);  // out-of-range rows are skipped
    EXPECT_EQ(std::memcmp(current_map_symbols, default_map_symbols, map_symbol_count), 0);
}

TEST_F(Glyphs, SymbolLookupsUseTheDefaults) {
    EXPECT_EQ(object_class_of_symbol(')'), 2);
    EXPECT_EQ(object_class_of_symbol('.'), 17);
    EXPECT_EQ(object_class_of_symbol('`'), 14);
    // The lookup must not see this change: '@' still gives 18, the value for no such class. The
    // array is shared, so the entry is put back straight after.
    object_class_symbols[2] = '@';  // a user's symbol
    EXPECT_EQ(object_class_of_symbol('@'), 18);
    object_class_symbols[2] = ')';
    EXPECT_EQ(object_class_of_symbol('\0'), 18);

    EXPECT_EQ(monster_class_of_symbol('a'), 1);
    EXPECT_EQ(monster_class_of_symbol('H'), 34);
    EXPECT_EQ(monster_class_of_symbol('J'), 36);
    EXPECT_EQ(monster_class_of_symbol(']'), 60);
    EXPECT_EQ(monster_class_of_symbol('I'), 61) << "class 35 has no symbol";
    EXPECT_EQ(monster_class_of_symbol('\0'), 61);
}

TEST_F(Glyphs, RogueLevelSymbolsAndBack) {
    // One map symbol and one object symbol are customised first, so that leaving the rogue level
    // can be seen to bring back the user's choices rather than the defaults.
    load_map_symbols("Q", 1, 1, 19);
    object_class_symbols[2] = 'W';
    rogue_level_symbols(true);
    EXPECT_EQ(current_map_symbols[12], '+');
    EXPECT_EQ(current_map_symbols[13], '+');
    EXPECT_EQ(current_map_symbols[22], '%');
    EXPECT_EQ(current_map_symbols[23], '%');
    // Row 19 was Q a moment ago: the rogue symbols start from the defaults, not from what the user
    // had loaded.
    EXPECT_EQ(current_map_symbols[19], '.');
    EXPECT_EQ(object_class_symbols[5], ',');
    EXPECT_EQ(object_class_symbols[7], ':');
    rogue_level_symbols(false);
    EXPECT_EQ(current_map_symbols[19], 'Q');
    EXPECT_EQ(object_class_symbols[2], 'W');
    object_class_symbols[2] = ')';

    // The second round covers the IBM variant, which uses other character codes. The flag must be
    // set before the switch, since it decides which codes are loaded.
    iflags.IBMgraphics = true;
    rogue_level_symbols(true);
    EXPECT_EQ(static_cast<uint8_t>(current_map_symbols[1]), 186);
    EXPECT_EQ(static_cast<uint8_t>(current_map_symbols[11]), 204);
    EXPECT_EQ(static_cast<uint8_t>(current_map_symbols[14]), 206);
    EXPECT_EQ(static_cast<uint8_t>(current_map_symbols[21]), 178);
    // Rows 41 to 62 are the 22 traps, and here they all share one character.
    for (int row = 41; row <= 62; ++row) EXPECT_EQ(current_map_symbols[row], 4) << row;
    EXPECT_EQ(monster_class_symbols[53], 1);
    EXPECT_EQ(static_cast<uint8_t>(object_class_symbols[8]), 173);
    rogue_level_symbols(false);
    EXPECT_EQ(monster_class_symbols[53], '@');
    EXPECT_EQ(object_class_symbols[8], '!');
}

// ---------------------------------------------------------------------------
// Hallucination.

TEST_F(Glyphs, HallucinatedObjectsAreAnyObjectButKindZero) {
    int corpses = 0;
    for (int i = 0; i < 20000; ++i) {
        int g = random_object_glyph();
        // A draw that lands on the corpse kind is replaced by a monster's corpse glyph, which lies
        // outside the object range and so must skip the range checks below.
        if (g >= glyph_corpse_base && g < glyph_ridden_base) {
            ++corpses;
            continue;
        }
        // Kind 0 would be exactly glyph_object_base, hence strictly greater.
        ASSERT_GT(g, glyph_object_base) << "never kind 0";
        ASSERT_LT(g, glyph_cmap_base);
        ASSERT_NE(g, object_kind_glyph(kind_corpse)) << "a corpse kind shows some monster's corpse";
    }
    EXPECT_GT(corpses, 0);
}

// A hallucinated monster draws, in order, the 2-in-3 chance, the kind and the
// frame: replaying the same draws by hand gives the same glyph.
TEST_F(Glyphs, HallucinatedMonsterDrawsTheKindBeforeTheFrame) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        int shown = random_monster_glyph(glyph_ridden_base);
        // Restarting from the same seed lets the steps below consume the very numbers the call
        // consumed, so an extra, missing or reordered draw shows up as a different glyph.
        seed_random(seed);
        int expected;
        if (rand_below(3)) {
            // Kind and frame are drawn in separate statements because C++ does not fix the order
            // of two calls within one sum, and the order is what is being tested.
            int kind = rand_below(glyph_monster_kinds);
            int frame = rand_below(4);
            expected = glyph_ridden_base + kind * 4 + frame;
        } else {
            expected = glyph_hallucination_base + rand_below(hallucination_images);
        }
        ASSERT_EQ(shown, expected) << "seed " << seed;
    }
}

TEST_F(Glyphs, HallucinatedMonstersTrapsAndWarnings) {
    // Both outcomes have to turn up, or the range checks in one of the branches could pass without
    // ever running.
    bool images = false, monsters = false;
    for (int i = 0; i < 3000; ++i) {
        int g = random_monster_glyph(glyph_detected_base);
        if (g >= glyph_hallucination_base) {
            ASSERT_LT(g, glyph_limit);
            images = true;
        } else {
            ASSERT_GE(g, glyph_detected_base);
            ASSERT_LT(g, glyph_detected_base + 1524);
            monsters = true;
        }
        int t = random_trap_glyph();
        ASSERT_TRUE(glyph_is_trap(t)) << t;
        // Warning level 0 is not drawn: the five possible glyphs are base + 1 to base + 5.
        int w = random_warning_glyph();
        ASSERT_GE(w, glyph_warning_base + 1);
        ASSERT_LE(w, glyph_warning_base + 5);
    }
    EXPECT_TRUE(images);
    EXPECT_TRUE(monsters);
}

}  // namespace
