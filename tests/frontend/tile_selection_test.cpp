// Tile selection: the hero's outfit tiles, the object tile table with the
// potions' shuffled colours, the background tiles of the map symbols, the
// per-level tile sets and palette, and the decoding of glyphs into tiles.

#include <gtest/gtest.h>

#include <cstring>

#include "core/roles.h"
#include "tests/frontend/tile_view_fixture.h"

namespace {

using tile_view_test::TileView;

// Shared helpers for the tests of glyph decoding, table lookups and tile sets. The tests change
// game globals directly (hero, terrain, monsters, tile tables) and then ask the front end for tile
// numbers, so a test that compares two states has to undo or overwrite the first before it checks
// the second.
class TileSelection : public TileView {
protected:
    // What draw_glyph stores for the glyph at the square.
    static square_tile tiles_of(int x, int y, int glyph, int *colour = nullptr) {
        // The square starts zeroed, so a flag seen by a test was set by this one call. A false
        // return is recorded as a failure but does not stop the test, and the zeroed tiles then go
        // on to the caller's checks. A test that expects a refusal must therefore call
        // choose_square_tiles itself.
        square_tile t{};
        int c = -1;
        EXPECT_TRUE(choose_square_tiles(x, y, glyph, &t, &c));
        if (colour) *colour = c;
        return t;
    }
    // The low 16 bits of a word are the kind's first tile and the bits above are flags, so the
    // mask has to come off before arithmetic. Within a kind's group of four, + 1 is the other step
    // frame and + 2 the other facing.
    static int base_tile(int kind) { return static_cast<int>(monster_tile_table[kind] & 0xFFFF); }
    // The first kind whose word has (or lacks) the bits.
    static int kind_with(uint32_t set, uint32_t clear) {
        // A kind must have all the bits of set and none of the bits of clear. The result is -1
        // when no kind qualifies, so callers must check it before using it as an index or
        // multiplying it into a glyph.
        for (int k = 0; k < monster_tile_kinds; ++k)
            if ((monster_tile_table[k] & set) == set && !(monster_tile_table[k] & clear)) return k;
        return -1;
    }
};

// ---------------------------------------------------------------------------
// The hero.

struct outfit_case {
    const char *what;
    int armour, shield, weapon;  // object kinds, -1 for none
    // Copied into the hero's facing. From the expected tiles, west adds 0, east 2, north 4 and
    // south 6, which leaves the odd numbers free for the second step frame.
    int dx, dy;
    int tile;
};

TEST_F(TileSelection, HeroTileFollowsOutfitAndFacing) {
    // A dressed hero's tile is 850 + 96 * a + 32 * s + 8 * w + facing. The first case gives 850 +
    // 192 + 32 + 0 + 2 = 1076. The largest sum, a 2, s 2, w 3 facing south, is 1136, so with the
    // step frame the block ends at 1137, just below the naked hero's tiles at 1138. Empty hands
    // count as w 0 and no armour as a 0, but the naked block needs all three slots empty: a shield
    // alone already gives 850 + 32 + 2.
    const outfit_case cases[] = {
        // plate mail (a 2), a large shield (2 armour class: s 1), a long sword (w 0), east
        {"plate, large shield, long sword", kind_plate_mail, kind_large_shield, kind_long_sword, 1, 0, 1076},
        {"naked, north", -1, -1, -1, 0, -1, 1142},
        {"naked, west", -1, -1, -1, -1, 0, 1138},
        {"naked, south", -1, -1, -1, 0, 1, 1144},
        // no shield is s 2
        {"plate mail alone, south", kind_plate_mail, -1, -1, 0, 1, 850 + 192 + 64 + 6},
        {"gray dragon scale mail, west", kind_gray_dragon_scale_mail, -1, -1, -1, 0, 850 + 192 + 64},
        // iron armour is a 1; a small shield gives 1: s 0; a dagger is w 3
        {"chain mail, small shield, dagger", kind_chain_mail, kind_small_shield, kind_dagger, -1, 0, 850 + 96 + 24},
        {"elven mithril, knife", kind_elven_mithril_coat, -1, kind_knife, 1, 0, 850 + 96 + 64 + 24 + 2},
        // leather is a 0; axes and the pick-axe (a tool) are w 2
        {"leather armor, battle-axe", kind_leather_armor, -1, kind_battle_axe, 0, -1, 850 + 64 + 16 + 4},
        {"pick-axe only", -1, -1, kind_pick_axe, 1, 0, 850 + 64 + 16 + 2},
        {"dwarvish mattock", -1, -1, kind_dwarvish_mattock, 1, 0, 850 + 64 + 16 + 2},
        // a saber is a sword: w 0; a mace or a bow is anything else: w 1
        {"silver saber", -1, -1, kind_silver_saber, 1, 0, 850 + 64 + 2},
        {"mace", -1, -1, kind_mace, 1, 0, 850 + 64 + 8 + 2},
        {"a shield alone", -1, kind_shield_of_reflection, -1, 1, 0, 850 + 32 + 2},
    };
    for (const outfit_case &c : cases) {
        // The cases share one hero, so the previous outfit has to go first. A slot of -1 is merely
        // skipped below and would not take anything off.
        free_objects();
        if (c.armour >= 0) worn(c.armour, worn_bit_armor);
        if (c.shield >= 0) worn(c.shield, worn_bit_shield);
        if (c.weapon >= 0) worn(c.weapon, worn_bit_weapon);
        hero.dx = static_cast<int8_t>(c.dx);
        hero.dy = static_cast<int8_t>(c.dy);
        EXPECT_EQ(hero_tile(), c.tile) << c.what;
    }
}

TEST_F(TileSelection, HeroWhoCannotSeeHimselfGetsTheUnseenTile) {
    // East adds 2 to either block, so each result here is 1138 + 2 for the naked hero or 1146 + 2
    // for the unseen one. A non-zero facing also shows that the unseen tile still turns with him.
    hero.dx = 1;
    hero.properties[prop_invisible].intrinsic = from_outside;
    EXPECT_EQ(hero_tile(), 1146 + 2) << "invisible, without see invisible";

    hero.properties[prop_see_invisible].intrinsic = from_outside;
    EXPECT_EQ(hero_tile(), 1138 + 2) << "sees himself again";
    // See invisible is still set from the step above, so this shows that it does not help against
    // hiding.
    hero.state_bits |= state_hiding;
    EXPECT_EQ(hero_tile(), 1146 + 2) << "hiding";

    hero.properties[prop_telepathy].extrinsic = worn_bit_helmet;
    EXPECT_EQ(hero_tile(), 1138 + 2) << "extrinsic telepathy shows him";
    // Telepathy is taken away before blindness is added, so that blindness alone must account for
    // the hero being shown. He is still both invisible and hiding at this point.
    hero.properties[prop_telepathy].extrinsic = 0;
    hero.properties[prop_blinded].intrinsic = 5;
    EXPECT_EQ(hero_tile(), 1138 + 2) << "a blind hero";
}

// Seeing invisible through the current form counts as the property does.
TEST_F(TileSelection, AnInvisibleHeroWhoseFormSeesInvisibleSeesHimself) {
    int form = -1;
    // Takes the first form that sees invisible and has eyes, leaving out two kinds by number. The
    // assertion after the loop stops the test when nothing qualifies, before form is used as a
    // kind.
    for (int k = 0; k < monster_kind_count && form < 0; ++k)
        if (kind_has1(kind_of(k), mf1::sees_invisible) && !kind_has1(kind_of(k), mf1::no_eyes) && k != mk_stalker &&
            k != mk_black_light)
            form = k;
    ASSERT_GE(form, 0);
    hero.dx = 1;
    hero.properties[prop_invisible].intrinsic = from_outside;
    EXPECT_EQ(hero_tile(), 1146 + 2) << "in his own form";
    hero.polyform_kind = form;
    // hero_tile() still answers with the outfit block while the hero is polymorphed: the form
    // decides whether he sees himself, not which picture comes back. The form's own tile is chosen
    // in choose_square_tiles, as the next test shows.
    EXPECT_EQ(hero_tile(), 1138 + 2) << kind_of(form)->name;
}

TEST_F(TileSelection, HeroSquareGetsHeroTileStepBitAndRedOnTheMinimap) {
    hero.x = 10;
    hero.y = 5;
    hero.dy = -1;
    terrain(10, 5, terrain_room, symbol_room);
    int colour = -1;
    // The + 1 in the glyph is the step bit, and it is carried over to the hero's tile: 1142 for
    // naked and facing north, plus 1. The facing comes from the hero, not from the glyph.
    square_tile t = tiles_of(10, 5, mk_human * 4 + 1, &colour);
    EXPECT_EQ(t.foreground, 1142u + 1);
    // 10 ^ 5 is 15, which is odd, so the floor under him is 87.
    EXPECT_EQ(t.background, 86u + ((10 ^ 5) & 1));
    EXPECT_EQ(colour, minimap_red);

    hero.state_bits |= state_engulfed;
    EXPECT_TRUE(tiles_of(10, 5, mk_human * 4).flags & tile_dark_look);
    hero.state_bits = 0;

    // Polymorphed: the form's tile, turned east, never animated.
    hero.polyform_kind = mk_little_dog;
    // The glyph below carries no facing bit, so the + 2 in the expected tile can come only from
    // the hero's own direction.
    hero.dx = 1;
    t = tiles_of(10, 5, mk_little_dog * 4);
    EXPECT_EQ(static_cast<int>(t.foreground), base_tile(mk_little_dog) + 2);
    EXPECT_FALSE(t.flags & tile_animated);
    // A form without facing frames gets the + 2 as well: its east slots
    // repeat the west image.
    int symmetric = kind_with(1u << 17, 0);
    // Bit 17 marks a kind without facing frames. For an ordinary monster of such a kind
    // monster_tile drops the facing bit, but for the hero's form it is kept, so the art must hold
    // a usable picture in that slot.
    ASSERT_GE(symmetric, 0);
    hero.polyform_kind = symmetric;
    t = tiles_of(10, 5, symmetric * 4, &colour);
    EXPECT_EQ(static_cast<int>(t.foreground), base_tile(symmetric) + 2);
    // Checks the art itself: the slot two further on must hold the same 200 bytes as the base
    // tile. If the tile data were redrawn without that copy, a hero in such a form would change
    // picture when turning east.
    EXPECT_EQ(0, std::memcmp(foreground_tile_images[t.foreground], foreground_tile_images[base_tile(symmetric)], 200));
    EXPECT_EQ(colour, minimap_red);

    // A dead hero's square keeps what it shows.
    hero.polyform_kind = hero.own_kind;
    hero.hp = 0;
    // Called directly because tiles_of counts a false return as a failure. False tells the caller
    // that there is nothing new to store for this square.
    square_tile kept{};
    int c = 0;
    EXPECT_FALSE(choose_square_tiles(10, 5, mk_human * 4, &kept, &c));
}

// ---------------------------------------------------------------------------
// Objects.

TEST_F(TileSelection, ObjectTilesByKind) {
    // Expected tiles for representatives of the object classes and for the exceptions within them.
    // Quite different kinds may share a picture: the egg and the tin are both 12, and the mattock,
    // though a weapon, looks like the pick-axe at 36. The fake amulet has the same 25 as
    // kind_amulet_of_vadova, so the map does not tell them apart. The entries just after
    // kind_wand_lightning and just before kind_gold_piece are expected to be 0.
    const struct {
        int kind, tile;
    } cases[] = {
        {kind_strange_object, 548}, {kind_arrow, 15},         {kind_crysknife, 13},      {kind_axe, 14},
        {kind_long_sword, 13},      {kind_voulge, 15},        {kind_dwarvish_mattock, 36}, {kind_club, 24},
        {kind_crossbow, 15},        {kind_helmet, 19},        {kind_t_shirt, 17},        {kind_robe, 39},
        {kind_large_shield, 18},    {kind_leather_gloves, 28}, {kind_speed_boots, 27},   {kind_ring_conflict, 40},
        {kind_amulet_of_esp, 56},   {kind_fake_amulet, 25},   {kind_amulet_of_vadova, 25}, {kind_chest, 6},
        {kind_bag_of_holding, 10},  {kind_lock_pick, 42},     {kind_wax_candle, 43},     {kind_magic_lamp, 33},
        {kind_stethoscope, 31},     {kind_can_of_grease, 37}, {kind_beartrap, 45},       {kind_magic_marker, 47},
        {kind_bugle, 41},           {kind_pick_axe, 36},      {kind_unicorn_horn, 15},   {kind_candelabrum, 54},
        {kind_bell_of_opening, 55}, {kind_corpse, 51},        {kind_egg, 12},            {kind_huge_chunk_of_meat, 50},
        {kind_meat_ring, 51},       {kind_tin, 12},           {kind_scroll_identify, 16}, {kind_book_of_the_dead, 26},
        {kind_wand_death, 29},      {kind_wand_lightning + 1, 0}, {kind_gold_piece - 1, 0}, {kind_gold_piece, 11},
        {kind_diamond, 35},         {kind_ruby, 52},          {kind_citrine, 52},        {kind_jet, 34},
        {kind_jade, 34},            {kind_white_glass, 35},   {kind_yellow_glass, 52},   {kind_violet_glass, 34},
        {kind_flint, 35},           {kind_rock, 35},          {kind_boulder, 58},        {kind_statue, 1},
        {kind_heavy_iron_ball, 710}, {kind_iron_chain, 769},  {kind_blinding_venom, 849}, {kind_acid_venom, 848},
    };
    // Reads the table without building it, so it relies on the table having been filled before the
    // test body runs.
    for (const auto &c : cases) EXPECT_EQ(object_tile_table[c.kind], c.tile) << kind_actual_name(c.kind);
}

TEST_F(TileSelection, PotionsGoByTheirShuffledColour) {
    // Finds the potion that currently has the given look. Water is the last row searched, so once
    // it has borrowed a colour the search still meets the colour's first owner before it.
    auto row_showing = [](const char *colour) {
        for (int k = kind_potion_gain_ability; k <= kind_potion_water; ++k)
            if (std::string(kind_appearance(k)) == colour) return k;
        return -1;
    };
    // Give the water the look of another potion, as a shuffle does.
    const struct {
        const char *colour;
        int tile;
    } cases[] = {{"puce", 57}, {"murky", 20}, {"bubbly", 32}, {"sky blue", 44}, {"golden", 53}, {"milky", 21}};
    for (const auto &c : cases) {
        int shown = row_showing(c.colour);
        ASSERT_GE(shown, 0) << c.colour;
        // Only the index is copied, so two potions now share one look. The tile table is worked
        // out from these indexes in advance, which is why it has to be rebuilt after each change
        // before it is read.
        object_kinds[kind_potion_water].appearance_index = object_kinds[shown].appearance_index;
        build_object_tile_table();
        EXPECT_EQ(object_tile_table[kind_potion_water], c.tile) << c.colour;
    }
    // The table is what draw_glyph shows for an object glyph.
    terrain(4, 4, terrain_room, symbol_room);
    // Water still has the look from the last case, milky, hence 21. Reordering the cases above
    // would change this number.
    EXPECT_EQ(tiles_of(4, 4, object_kind_glyph(kind_potion_water)).foreground, 21u);
}

// ---------------------------------------------------------------------------
// Backgrounds.

TEST_F(TileSelection, RoomFloorIsTheShopTileInShopsAndACheckerboardElsewhere) {
    room_table[0] = room_info{};
    room_table[0].lx = 10;
    room_table[0].hx = 14;
    room_table[0].ly = 3;
    room_table[0].hy = 6;
    room_table[0].kind = room_shop_base + 2;
    room_table[1] = room_info{};
    room_table[1].kind = room_ordinary;
    for (int x = 10; x <= 14; ++x)
        for (int y = 3; y <= 6; ++y) {
            // A square names its room by the index in room_table plus room_number_offset, so room
            // 0 is stored as the offset itself. That number leads to the room's kind and so to the
            // shop tile.
            level_cell(x, y).room = room_number_offset + 0;
            EXPECT_EQ(background_tile(symbol_room, x, y, nullptr, nullptr, nullptr), 85) << x << "," << y;
        }
    // The starting values are ones the function should not leave behind, so the checks below prove
    // that it writes all three outputs, even when the result is a plain 0. The output pointers are
    // optional, as the nullptr calls show.
    int fg = -1, colour = -1;
    uint32_t flags = 99;
    for (int x = 30; x <= 33; ++x)
        for (int y = 8; y <= 9; ++y) {
            level_cell(x, y).room = room_number_offset + 1;
            // The last bit of x ^ y is the parity of x + y, so neighbours along a row or column
            // always differ. For example 31 ^ 8 is 23, odd, giving 87, while 32 ^ 8 is 40, even,
            // giving 86. The two checks after the loop state these numbers outright, without the
            // formula.
            EXPECT_EQ(background_tile(symbol_room, x, y, &fg, &flags, &colour), 86 + ((x ^ y) & 1)) << x << "," << y;
            EXPECT_EQ(fg, 0);
            EXPECT_EQ(flags, 0u);
            EXPECT_EQ(colour, minimap_blue);
        }
    EXPECT_EQ(background_tile(symbol_room, 31, 8, nullptr, nullptr, nullptr), 87);
    EXPECT_EQ(background_tile(symbol_room, 32, 8, nullptr, nullptr, nullptr), 86);
}

TEST_F(TileSelection, BackgroundTilesOfTheSymbols) {
    // Each row gives the background tile and the three side outputs. Most symbols yield a tile
    // straight from the table. The corridor differs by using the lit corridor's tile 8 with a
    // dimming tile laid over it as foreground, and stone by setting the dark look. The portal is
    // red on the minimap like stairs and ladders, while the other trap listed is blue like the
    // floor.
    const struct {
        int symbol;
        int tile, foreground;
        uint32_t flags;
        int colour;
    } cases[] = {
        {symbol_stone, 16, 0, tile_dark_look, minimap_black},
        {symbol_hwall, 64, 0, 0, minimap_yellow},
        {symbol_doorway, 87, 0, 0, minimap_blue},
        {symbol_vclosed_door, 81, 0, 0, minimap_yellow},
        {symbol_tree, 76, 0, 0, minimap_yellow},
        {symbol_corridor, 8, tile_dim_corridor, 0, minimap_blue},  // the lit corridor's tile, dimmed
        {symbol_lit_corridor, 8, 0, 0, minimap_blue},
        {symbol_up_stairs, 91, 0, 0, minimap_red},
        {symbol_down_ladder, 9, 0, 0, minimap_red},
        {symbol_fountain, 116, 0, 0, minimap_blue},
        {symbol_hraised_bridge, 10, 0, 0, minimap_yellow},
        {symbol_air, 16, 0, 0, minimap_blue},  // computed on the water level only
        {symbol_trap_base + 17, 88, 0, 0, minimap_red},  // the magic portal
        {symbol_trap_base + 1, 99, 0, 0, minimap_blue},
        {-5, 16, 0, tile_dark_look, minimap_black},   // outside the table: as symbol 0
        {63, 16, 0, tile_dark_look, minimap_black},
    };
    for (const auto &c : cases) {
        int fg = -1, colour = -1;
        uint32_t flags = 99;
        // The square itself is not prepared, so these rows suit symbols whose tile does not depend
        // on the terrain around them. Walls with computed entries have their own test.
        EXPECT_EQ(background_tile(c.symbol, 7, 2, &fg, &flags, &colour), c.tile) << c.symbol;
        EXPECT_EQ(fg, c.foreground) << c.symbol;
        EXPECT_EQ(flags, c.flags) << c.symbol;
        EXPECT_EQ(colour, c.colour) << c.symbol;
    }
}

TEST_F(TileSelection, ComputedWallsFollowTheSquare) {
    // Value -1: undiggable walls and secret doors get tile 1.
    background_tile_table[symbol_vwall] = computed_tile;
    // With computed_tile in the table the answer comes from the square: 0 for an ordinary wall, 1
    // once it is marked undiggable.
    terrain(5, 5, terrain_vwall, symbol_vwall);
    EXPECT_EQ(background_tile(symbol_vwall, 5, 5, nullptr, nullptr, nullptr), 0);
    level_cell(5, 5).flags = wall_nondiggable;
    EXPECT_EQ(background_tile(symbol_vwall, 5, 5, nullptr, nullptr, nullptr), 1);
    // A secret door is drawn with the wall symbol, so only the terrain type of the square sets it
    // apart from the ordinary wall above.
    terrain(6, 5, terrain_sdoor, symbol_vwall);
    EXPECT_EQ(background_tile(symbol_vwall, 6, 5, nullptr, nullptr, nullptr), 1);

    // Value -68: a cave wall with rock above and open ground below shows its ledge.
    background_tile_table[symbol_hwall] = cave_wall_tile;
    background_tile_table[symbol_blcorner] = cave_wall_tile;
    background_tile_table[symbol_brcorner] = cave_wall_tile;
    // Three squares in a column: rock at row 9, the wall at row 10, open floor at row 11. Both
    // neighbours must fit to get the ledge, 70. The next checks spoil one of them at a time and
    // get the plain cave wall, 68.
    terrain(20, 9, terrain_stone, symbol_stone);
    terrain(20, 10, terrain_hwall, symbol_hwall);
    terrain(20, 11, terrain_room, symbol_room);
    int colour = -1;
    EXPECT_EQ(background_tile(symbol_hwall, 20, 10, nullptr, nullptr, &colour), 70);
    EXPECT_EQ(colour, minimap_yellow);
    terrain(20, 11, terrain_hwall, symbol_hwall);
    EXPECT_EQ(background_tile(symbol_hwall, 20, 10, nullptr, nullptr, nullptr), 68) << "a wall below";
    terrain(21, 9, terrain_room, symbol_room);
    terrain(21, 10, terrain_hwall, symbol_hwall);
    terrain(21, 11, terrain_room, symbol_room);
    EXPECT_EQ(background_tile(symbol_hwall, 21, 10, nullptr, nullptr, nullptr), 68) << "open above";
    // The top row has no square above it.
    terrain(22, 0, terrain_hwall, symbol_hwall);
    // Open ground below would satisfy half of the rule, but row 0 has no row above to look at. The
    // lookup must settle for 68 here rather than read outside the map.
    terrain(22, 1, terrain_room, symbol_room);
    EXPECT_EQ(background_tile(symbol_hwall, 22, 0, nullptr, nullptr, nullptr), 68);

    // A bottom corner looks at the diagonal square inside its angle. For the left corner at 30,5
    // that is one right and one up, and for the right corner at 32,5 one left and one up, so both
    // look at 31,4. Stone there gives 71 and 72, and floor gives 68 for both.
    terrain(31, 4, terrain_stone, symbol_stone);
    EXPECT_EQ(background_tile(symbol_blcorner, 30, 5, nullptr, nullptr, nullptr), 71);
    EXPECT_EQ(background_tile(symbol_brcorner, 32, 5, nullptr, nullptr, nullptr), 72);
    terrain(31, 4, terrain_room, symbol_room);
    EXPECT_EQ(background_tile(symbol_blcorner, 30, 5, nullptr, nullptr, nullptr), 68);
    EXPECT_EQ(background_tile(symbol_brcorner, 32, 5, nullptr, nullptr, nullptr), 68);
}

// ---------------------------------------------------------------------------
// Tile sets.

class LevelTileset : public TileSelection {
protected:
    // The role, the landmarks and the dungeon count are globals that select_level_tileset depends
    // on. They are kept here so that the made-up dungeon below does not leak into later tests.
    dungeon_landmark_set saved_landmarks{};
    role_info saved_role{};
    int saved_dungeon_count = 0;
    void SetUp() override {
        TileSelection::SetUp();
        saved_role = hero_role;
        saved_landmarks = dungeon_landmarks;
        saved_dungeon_count = dungeon_count;
        // The levels' tests read the landmarks of a described dungeon.
        dungeon_count = 6;
        // All landmarks are cleared first, so that a level has a special role only if it is named
        // here or in the test. A level is written as dungeon number and level number: {0, 15} is
        // level 15 of dungeon 0.
        dungeon_landmarks = dungeon_landmark_set{};
        dungeon_landmarks.mines_dungeon = 2;
        dungeon_landmarks.quest_dungeon = 3;
        dungeon_landmarks.rogue = {0, 15};
        dungeon_landmarks.water = {5, 3};
    }
    void TearDown() override {
        // Undoes this class's changes before the base class tears down, the reverse of the order
        // in SetUp.
        dungeon_landmarks = saved_landmarks;
        dungeon_count = saved_dungeon_count;
        hero_role = saved_role;
        TileSelection::TearDown();
    }
    // Checks the set used on ordinary levels. The tests call it after leaving a special level,
    // since each selection changes the shared tables in place and a forgotten entry would keep the
    // special level's tile. The text passed in says which level came before.
    static void expect_standard(const char *when) {
        for (int s = symbol_vwall; s <= symbol_trwall; ++s) EXPECT_EQ(background_tile_table[s], 64) << when << s;
        EXPECT_EQ(background_tile_table[symbol_up_stairs], 91) << when;
        EXPECT_EQ(background_tile_table[symbol_down_stairs], 90) << when;
        EXPECT_EQ(background_tile_table[symbol_room], computed_tile) << when;
        EXPECT_EQ(background_tile_table[symbol_doorway], 87) << when;
        EXPECT_EQ(background_tile_table[symbol_vopen_door], 83) << when;
        EXPECT_EQ(background_tile_table[symbol_hclosed_door], 81) << when;
        EXPECT_EQ(background_tile_table[symbol_lit_corridor], 8) << when;
        EXPECT_EQ(background_tile_table[symbol_corridor], computed_tile) << when;
        EXPECT_EQ(background_tile_table[symbol_trap_base + 17], 88) << when;
        EXPECT_EQ(palette_mode, 0) << when;
    }
};

TEST_F(LevelTileset, RogueLevelAndBack) {
    select_level_tileset({0, 15});
    for (int s = symbol_vwall; s <= symbol_trwall; ++s) EXPECT_EQ(background_tile_table[s], 63) << s;
    // The magic portal is expected to share the stairs' picture on this level, so it is listed
    // with them.
    for (int s : {int{symbol_up_stairs}, int{symbol_down_stairs}, symbol_trap_base + 17}) EXPECT_EQ(background_tile_table[s], 60);
    for (int s : {int{symbol_room}, int{symbol_doorway}, int{symbol_lit_corridor}, int{symbol_corridor}})
        EXPECT_EQ(background_tile_table[s], 16) << s;
    EXPECT_EQ(palette_mode, 1);

    // The floor and corridors are plain there: no checkerboard, no dimming overlay.
    int fg = -1;
    // The table entry for floor is a fixed 16 here instead of computed_tile, so the parity of the
    // square no longer matters: 3 ^ 4 is odd and would otherwise give 87, as it does again after
    // the switch back. The same holds for the corridor, whose overlay must come back as 0.
    EXPECT_EQ(background_tile(symbol_room, 3, 4, &fg, nullptr, nullptr), 16);
    EXPECT_EQ(background_tile(symbol_corridor, 3, 4, &fg, nullptr, nullptr), 16);
    EXPECT_EQ(fg, 0);

    select_level_tileset({0, 16});
    expect_standard("after the rogue level: ");
    EXPECT_EQ(background_tile(symbol_room, 3, 4, nullptr, nullptr, nullptr), 87);
}

TEST_F(LevelTileset, MinesAreCavesAndTheWaterLevelKeepsThePreviousSet) {
    select_level_tileset({2, 3});
    // Just these four walls are worked out per square, because their look depends on the rock
    // around them. The other corners and crossings get the fixed cave tile, 68.
    EXPECT_EQ(background_tile_table[symbol_vwall], cave_wall_tile);
    EXPECT_EQ(background_tile_table[symbol_hwall], cave_wall_tile);
    EXPECT_EQ(background_tile_table[symbol_blcorner], cave_wall_tile);
    EXPECT_EQ(background_tile_table[symbol_brcorner], cave_wall_tile);
    EXPECT_EQ(background_tile_table[symbol_tlcorner], 68);
    EXPECT_EQ(background_tile_table[symbol_crosswall], 68);
    EXPECT_EQ(background_tile_table[symbol_lit_corridor], 126);
    EXPECT_EQ(background_tile_table[symbol_down_stairs], 90);

    // Must follow directly on the mines: the water level changes the entry for air and leaves the
    // rest, so the cave walls checked below are left over from the selection before it.
    select_level_tileset({5, 3});
    EXPECT_EQ(background_tile_table[symbol_air], computed_tile);
    EXPECT_EQ(background_tile_table[symbol_vwall], cave_wall_tile) << "the rest stays";
    EXPECT_EQ(background_tile_table[symbol_lit_corridor], 126);
    // Air is now computed, and these two neighbours alternate: 2 ^ 2 is even and gives 6, 3 ^ 2 is
    // odd and gives 7.
    EXPECT_EQ(background_tile(symbol_air, 2, 2, nullptr, nullptr, nullptr), 6);
    EXPECT_EQ(background_tile(symbol_air, 3, 2, nullptr, nullptr, nullptr), 7);

    select_level_tileset({1, 2});
    expect_standard("after the mines: ");
}

TEST_F(LevelTileset, QuestLevelsByRoleAndTheQuestStairs) {
    // The landmarks split the quest into parts: the start at level 1, the locate level at 3 and
    // the goal at 5. Which parts are caves depends on the hero's role.
    dungeon_landmarks.quest_start = {3, 1};
    dungeon_landmarks.quest_locate = {3, 3};
    dungeon_landmarks.quest_goal = {3, 5};
    // The leader has not let the hero in: the start level's stairs down are 15.
    hero_role = role_table[role_tourist];
    select_level_tileset({3, 1});
    EXPECT_EQ(background_tile_table[symbol_vwall], 64) << "the tourist's start level is standard";
    // The stairs tile is chosen apart from the wall style. The tourist's start level has standard
    // walls and the caveman's, further down, has cave walls, yet both show 15 instead of the usual
    // 90.
    EXPECT_EQ(background_tile_table[symbol_down_stairs], 15);
    select_level_tileset({3, 2});
    EXPECT_EQ(background_tile_table[symbol_vwall], cave_wall_tile);
    select_level_tileset({3, 5});
    EXPECT_EQ(background_tile_table[symbol_vwall], 64);

    hero_role = role_table[role_caveman];
    select_level_tileset({3, 1});
    EXPECT_EQ(background_tile_table[symbol_vwall], cave_wall_tile);
    EXPECT_EQ(background_tile_table[symbol_down_stairs], 15);
    select_level_tileset({3, 5});
    EXPECT_EQ(background_tile_table[symbol_vwall], 64);
}

TEST_F(LevelTileset, TowerEndgameInvocationAndTheOtherQuestRoles) {
    // The fixture does not keep this entry, so the test saves it and puts it back in its last
    // line. The checks in between are EXPECTs, which record a failure and go on, so the restore is
    // still reached. An ASSERT added here would skip it.
    dungeon_info saved_hell = dungeons[4];
    dungeons[4].flags = dungeon_flag_hellish;
    dungeons[4].level_count = 9;
    dungeon_landmarks.wizard2 = {4, 3};
    dungeon_landmarks.astral = {5, 5};
    dungeon_landmarks.water = {5, 3};
    dungeon_landmarks.quest_start = {3, 1};
    dungeon_landmarks.quest_locate = {3, 3};
    dungeon_landmarks.quest_goal = {3, 5};

    // The wizard's tower: walls worked out per square, its own door frames.
    select_level_tileset({4, 3});
    for (int s = symbol_vwall; s <= symbol_trwall; ++s) EXPECT_EQ(background_tile_table[s], computed_tile) << s;
    EXPECT_EQ(background_tile_table[symbol_vopen_door], 19);
    EXPECT_EQ(background_tile_table[symbol_hopen_door], 19);
    EXPECT_EQ(background_tile_table[symbol_vclosed_door], 13);
    EXPECT_EQ(background_tile_table[symbol_hclosed_door], 13);
    EXPECT_EQ(background_tile_table[symbol_down_stairs], 90);
    // The invocation level is the last but one of a hellish dungeon.
    select_level_tileset({4, 8});
    // With nine levels the last but one is level 8. The walls and doors are back to 64 and 81,
    // which also shows that nothing of the tower's set selected just before stays behind.
    EXPECT_EQ(background_tile_table[symbol_down_stairs], 78);
    EXPECT_EQ(background_tile_table[symbol_vwall], 64);
    EXPECT_EQ(background_tile_table[symbol_vclosed_door], 81);
    // The endgame's planes other than water.
    select_level_tileset({5, 5});
    EXPECT_EQ(background_tile_table[symbol_vwall], 66);
    EXPECT_EQ(background_tile_table[symbol_down_stairs], 90);

    // Cave-style quest levels of the other two roles, by quest level 1..5.
    const struct {
        int role;
        // Indexed by quest level minus one. With start 1, locate 3 and goal 5, the tourist has
        // caves on the levels between landmarks, 2 and 4, and the caveman on all levels above the
        // goal. The knight has none and stands for the roles without a cave rule.
        bool cave[5];
    } roles[] = {
        {role_barbarian, {false, false, false, true, true}},  // below the locate level
        {role_ranger, {false, false, false, true, false}},    // strictly between locate and goal
        {role_tourist, {false, true, false, true, false}},
        {role_caveman, {true, true, true, true, false}},
        {role_knight, {false, false, false, false, false}},
    };
    for (const auto &r : roles) {
        hero_role = role_table[r.role];
        for (int n = 1; n <= 5; ++n) {
            select_level_tileset({3, static_cast<int8_t>(n)});
            // The vertical wall serves as the mark of the cave set, so one comparison per level is
            // enough. Going through all five levels in turn also checks that each selection
            // replaces the one before.
            EXPECT_EQ(background_tile_table[symbol_vwall] == cave_wall_tile, r.cave[n - 1]) << r.role << " level " << n;
        }
    }
    dungeons[4] = saved_hell;
}

// ---------------------------------------------------------------------------
// Glyphs.

TEST_F(TileSelection, MonsterTileWords) {
    // Neither bit 16 (no step frames) nor bit 17 (no facing frames) is set, so both low bits of
    // the glyph reach the tile: kind * 4 + 3 becomes base + 3.
    int plain = kind_with(0, (1u << 16) | (1u << 17));
    ASSERT_GE(plain, 0);
    uint32_t flags = 0;
    EXPECT_EQ(monster_tile(plain * 4 + 3, &flags), base_tile(plain) + 3);
    EXPECT_EQ(flags & tile_animated, tile_animated);
    EXPECT_TRUE(has_facing_frames(plain * 4));

    int still = kind_with(1u << 16, 1u << 17);
    // The current art may have no kind with this combination of bits, in which case the check is
    // skipped instead of failing.
    if (still >= 0) {
        // The glyph asks for facing and step, 2 + 1. Without step frames the 1 is dropped and the
        // 2 stays, and the animation flag goes as well.
        EXPECT_EQ(monster_tile(still * 4 + 3, &flags), base_tile(still) + 2) << "no step frames";
        EXPECT_FALSE(flags & tile_animated);
    }
    int one_way = kind_with(1u << 17, 1u << 16);
    if (one_way >= 0) {
        // The opposite case: the facing 2 is dropped and the step 1 stays.
        EXPECT_EQ(monster_tile(one_way * 4 + 3, &flags), base_tile(one_way) + 1) << "no facing frames";
        EXPECT_FALSE(has_facing_frames(one_way * 4));
    }
    int swapped = kind_with(1u << 19, 0);
    if (swapped >= 0) {
        monster_tile(swapped * 4, &flags);
        EXPECT_TRUE(flags & tile_colour_swap);
    }
}

TEST_F(TileSelection, MonsterSquaresAnimateByTheirState) {
    terrain(10, 10, terrain_room, symbol_room);
    monster *dog = monster_on(mk_little_dog, 10, 10);  // speed 18
    // The period is packed into the flags word beside the on/off flags, so it is masked out and
    // shifted down before it is compared.
    auto period = [](const square_tile &t) { return (t.flags & tile_period_mask) >> tile_period_shift; };
    int colour = -1;
    square_tile t = tiles_of(10, 10, glyph_pet_base + mk_little_dog * 4 + 2, &colour);
    EXPECT_EQ(static_cast<int>(t.foreground), base_tile(mk_little_dog) + 2);
    EXPECT_TRUE(t.flags & tile_animated);
    EXPECT_EQ(period(t), 4u);
    // The countdown starts at the full period, so the first step comes one whole period after the
    // square is drawn.
    EXPECT_EQ(t.flags & tile_countdown_mask, 4u);
    EXPECT_EQ(colour, minimap_white);

    // The monster's own pace shifts the period by one tick from the 4 of its kind: fast gives 3
    // and slow gives 5.
    dog->speed = speed_fast;
    EXPECT_EQ(period(tiles_of(10, 10, mk_little_dog * 4)), 3u);
    dog->speed = speed_slow;
    EXPECT_EQ(period(tiles_of(10, 10, mk_little_dog * 4)), 5u);
    dog->speed = speed_normal;

    dog->confused = true;
    EXPECT_TRUE(tiles_of(10, 10, mk_little_dog * 4).flags & tile_random_facing);
    // Confusion is cleared before sleep is set, so that each state is tested alone.
    dog->confused = false;
    dog->asleep = true;
    t = tiles_of(10, 10, mk_little_dog * 4);
    EXPECT_FALSE(t.flags & (tile_animated | tile_random_facing));
    dog->asleep = false;
    dog->can_move = false;
    EXPECT_FALSE(tiles_of(10, 10, mk_little_dog * 4).flags & tile_animated);

    // Periods by speed: below 10: 6, below 20: 4, below 30: 2, else 1 tick.
    const struct {
        int low, high, period;
    } bands[] = {{1, 9, 6}, {10, 19, 4}, {20, 29, 2}, {30, 127, 1}};
    // One kind from each band is put on the same square in turn. The bands start at 1, so a kind
    // with speed 0 is never picked for the lowest one.
    for (const auto &b : bands) {
        int kind = -1;
        for (int k = 0; k < monster_kind_count && kind < 0; ++k)
            if (monster_kinds[k].speed >= b.low && monster_kinds[k].speed <= b.high) kind = k;
        ASSERT_GE(kind, 0);
        terrain(12, 10, terrain_room, symbol_room);
        monster_on(kind, 12, 10);
        EXPECT_EQ(period(tiles_of(12, 10, kind * 4)), static_cast<uint32_t>(b.period)) << monster_kinds[kind].name;
        // The monster has to leave the list and the map before its record is freed, or both would
        // keep a pointer to freed memory. The next round also needs the square empty. Taking the
        // last entry relies on monster_on adding at the end.
        monster *m = monsters.back();
        monsters.pop_back();
        remove_monster_at(12, 10);
        free_monster_record(m);
    }
}

TEST_F(TileSelection, FemaleMonstersAndStatuesUseTheirOwnImages) {
    int male = -1, shopkeeper_like = -1;
    for (int k = 0; k < monster_tile_kinds; ++k) {
        // The kinds are found by the tiles the art gives them, because the female images are tied
        // to these tile groups and not to kind numbers.
        if (base_tile(k) == 124) male = k;
        if (base_tile(k) == 556) shopkeeper_like = k;
    }
    ASSERT_GE(male, 0) << "the art gives some kind the tiles 124..127";
    ASSERT_GE(shopkeeper_like, 0) << "the art gives some kind the tiles 556..559";
    terrain(10, 10, terrain_room, symbol_room);
    monster *m = monster_on(male, 10, 10);
    EXPECT_EQ(tiles_of(10, 10, male * 4 + 1).foreground, 125u);
    m->female = true;
    // The glyph is the same as before, so the change comes from the monster record on the square.
    // The low bits carry over into the female group: 124 + 1 becomes 632 + 1, and for the other
    // kind below 556 + 2 becomes 392 + 2.
    EXPECT_EQ(tiles_of(10, 10, male * 4 + 1).foreground, 633u);
    monster *s = monster_on(shopkeeper_like, 11, 10);
    terrain(11, 10, terrain_room, symbol_room);
    s->female = true;
    EXPECT_EQ(tiles_of(11, 10, shopkeeper_like * 4 + 2).foreground, 394u);

    // A statue: the kind's tile in the statue look, never walking, female
    // when the monster it holds is.
    terrain(20, 10, terrain_room, symbol_room);
    square_tile t = tiles_of(20, 10, statue_glyph(male, 1));
    EXPECT_EQ(t.foreground, 125u);
    EXPECT_TRUE(t.flags & tile_statue_look);
    EXPECT_FALSE(t.flags & tile_animated);
    object *statue = floor_object(kind_statue, 20, 10);
    // The attached record is m, which was made female above, so the same glyph now gives 633
    // instead of 125. The object pointer is taken back from the call, as the statue must be
    // reached through what it returns.
    statue = attach_monster_record(statue, m);
    EXPECT_EQ(tiles_of(20, 10, statue_glyph(male, 1)).foreground, 633u);
}

TEST_F(TileSelection, GlyphRangesDecode) {
    terrain(30, 8, terrain_room, symbol_room);
    terrain(31, 8, terrain_room, symbol_room);
    int floor_colour = -1;
    // The floor's minimap colour is read from a plain room glyph, so the cases marked -1 compare
    // with what the game itself gives and not with a fixed number.
    tiles_of(30, 8, cmap_to_glyph(symbol_room), &floor_colour);
    struct glyph_case {
        const char *what;
        int glyph;
        uint32_t foreground;
        uint32_t flags_set;
        int colour;  // -1: the background's
    };
    // Needed by the ridden case: the + 2 in its expected tile is the hero's facing, while the + 1
    // is the step bit in the glyph.
    hero.dx = 1;
    // Each row tests one range of glyph numbers. An ordinary corpse is large, 50, from a weight of
    // 350 and small, 51, below it, whereas the kinds expected at 22 have a picture of their own.
    // Sparkles alternate between 846 and 847. A zap has four tiles per type from 768: type 2
    // starts at 776 and this direction adds 1, giving 777.
    const glyph_case cases[] = {
        {"unseen monster", glyph_invisible, 59, 0, -1},
        {"jelly corpse", corpse_glyph(55), 22, 0, -1},           // blue jelly
        {"stalker corpse", corpse_glyph(mk_stalker), monster_kinds[mk_stalker].weight >= 350 ? 50u : 51u, 0, -1},
        {"air elemental corpse", corpse_glyph(151), 22, 0, -1},
        {"flesh golem corpse", corpse_glyph(mk_flesh_golem), monster_kinds[mk_flesh_golem].weight >= 350 ? 50u : 51u, 0, -1},
        {"straw golem corpse", corpse_glyph(245), 22, 0, -1},
        {"black pudding corpse", corpse_glyph(mk_black_pudding), monster_kinds[mk_black_pudding].weight >= 350 ? 50u : 51u, 0, -1},
        {"brown pudding corpse", corpse_glyph(204), 22, 0, -1},
        {"ghost corpse", corpse_glyph(283), 22, 0, -1},
        {"human corpse", corpse_glyph(mk_human), monster_kinds[mk_human].weight >= 350 ? 50u : 51u, 0, -1},
        {"dig beam", cmap_to_glyph(symbol_dig_beam), 2, 0, -1},
        {"flash", cmap_to_glyph(symbol_flash_beam), 2, 0, -1},
        {"boomerang", cmap_to_glyph(symbol_boomerang_left), 700, 0, -1},
        {"boomerang turned", cmap_to_glyph(symbol_boomerang_right), 702, 0, -1},
        {"sparkle 1", cmap_to_glyph(symbol_sparkle_base), 846, 0, -1},
        {"sparkle 2", cmap_to_glyph(symbol_sparkle_base + 1), 847, 0, -1},
        {"sparkle 3", cmap_to_glyph(symbol_sparkle_base + 2), 846, 0, -1},
        {"sparkle 4", cmap_to_glyph(symbol_sparkle_base + 3), 847, 0, -1},
        {"beam", cmap_to_glyph(symbol_hbeam), 49, 0, -1},
        {"swallow symbol", cmap_to_glyph(symbol_swallow_base), 49, 0, -1},
        {"a symbol below 63", cmap_to_glyph(symbol_fountain), 0, 0, -1},
        {"explosion", explosion_glyph(3, 4), 68, 0, -1},
        {"zap", zapdir_to_glyph(1, 0, 2), 768 + 2 * 4 + 1, 0, -1},
        {"warning", warning_glyph(3), 59, tile_colour_swap, minimap_white},
        {"hallucination", glyph_hallucination_base + 5, 805, 0, minimap_red},
        {"ridden", glyph_ridden_base + mk_little_dog * 4 + 1,
         static_cast<uint32_t>(base_tile(mk_little_dog) + 2 + 1), 0, minimap_red},
    };
    for (const glyph_case &c : cases) {
        int colour = -2;
        square_tile t = tiles_of(31, 8, c.glyph, &colour);
        EXPECT_EQ(t.foreground, c.foreground) << c.what;
        // Whatever lies on top, the floor beneath is still worked out from the square: 31 ^ 8 is
        // 23, odd, so 87.
        EXPECT_EQ(t.background, 86u + ((31 ^ 8) & 1)) << c.what;
        // Only the bits named in the case are compared, so other flags may be set as well.
        EXPECT_EQ(t.flags & c.flags_set, c.flags_set) << c.what;
        EXPECT_EQ(colour, c.colour < 0 ? floor_colour : c.colour) << c.what;
    }
    // Numbers outside the glyph range, including glyph_limit itself as the first one past the end,
    // must not reach a table. They show the bare floor with no foreground and the floor's own
    // colour.
    for (int bad : {-1, -1524, glyph_limit, 1 << 30}) {
        int colour = -2;
        square_tile t = tiles_of(31, 8, bad, &colour);
        EXPECT_EQ(t.foreground, 0u) << bad;
        EXPECT_EQ(t.background, 86u + ((31 ^ 8) & 1)) << bad;
        EXPECT_EQ(colour, floor_colour) << bad;
    }
    // Inside a monster the floor of the square is not shown. The background is the dark stone tile
    // 16, and the flags are compared as a whole word, so nothing but the dark look may be set.
    square_tile inside = tiles_of(31, 8, swallow_to_glyph(mk_little_dog, 77));
    EXPECT_EQ(inside.foreground, 0u);
    EXPECT_EQ(inside.background, 16u);
    EXPECT_EQ(inside.flags, tile_dark_look);
}

}  // namespace
