// Detection and magic mapping: what each detection shows while the map is
// held, what it leaves in memory, its messages when it finds nothing or only
// what lies under the hero, the confused and cursed variants, and mapping.

#include <gtest/gtest.h>

#include <string>

#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "display/detection.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "port_recorder.h"
#include "tests/display/floor_level_fixture.h"
#include "tests/dungeon/lit_floor.h"
#include "tests/support/fresh_game.h"

namespace {

// The glyphs of the map at the moment a detection holds it for the player.
int held[map_columns][map_rows];
// Tests that expect no display set this back to zero first. held itself is not cleared between
// tests, so it means something only after a hold.
int holds = 0;
// The recorder still gets the call, so replacing the port function loses nothing. The screen has
// to be copied here, inside the blocking show, because the tests look at held only after the
// detection has returned, when the map may have been redrawn.
void hold_map(int id, bool blocking) {
    port_recorder::show_window(id, blocking);
    if (id != map_window_id || !blocking) return;
    ++holds;
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) held[x][y] = screen_glyph_at(x, y);
}

class Detection : public FloorLevelTest {
protected:
    // The level's lists point straight at these members, so the fixture must outlive their use;
    // the level is forgotten in TearDown, before the members go away.
    monster m = {};
    level_trap trap = {};
    object items[4] = {};

    void SetUp() override {
        start_on_floor(40, 10, false, 3);
        // This must follow start_on_floor, which installs the recorder's own functions and would
        // otherwise replace hold_map.
        active_port.show_window = hold_map;
        holds = 0;
        gflags.novice = false;
        current_level.level_flags.features |= level_keeps_memory;
        m = monster{};
        m.kind = &monster_kinds[mk_jackal];
        m.hit_points = 5;
    }
    // A floor object of the kind at (x, y), alone on its square.
    object *floor_object(int i, int kind, int x, int y) {
        // Slots 0 to 2 are for the floor, as cause() reuses slot 3. A slot still on the floor list
        // must not be filled again: if it were the head, its next pointer would lead back to
        // itself.
        object &o = items[i];
        o = object{};
        o.kind = static_cast<int16_t>(kind);
        o.quantity = 1;
        o.corpse_kind = -1;
        o.x = static_cast<int8_t>(x);
        o.y = static_cast<int8_t>(y);
        o.location = loc_floor;
        // The object becomes the new head of the level's list, but the pile entry below is simply
        // overwritten, so a second object on the same square would push the first out of its pile.
        o.next = fobj;
        fobj = &o;
        object_piles[x][y] = &o;
        return &o;
    }
    void put_monster(int x, int y) { put_own_monster(m, x, y); }
    // Returns the same record each time, filled afresh and linked to no list, so a detection
    // cannot find its own cause on the floor.
    object *cause(int kind, bool blessed, bool cursed) {
        object &o = items[3];
        o = object{};
        o.kind = static_cast<int16_t>(kind);
        o.quantity = 1;
        o.quantity = 2;  // what the odd feeling uses up leaves one
        o.corpse_kind = -1;
        o.blessed = blessed;
        o.cursed = cursed;
        return &o;
    }
    // Both the list and the pile grid are emptied, because either one alone would still lead to
    // the old objects.
    void unlink_floor() {
        fobj = nullptr;
        for (auto &column : object_piles)
            for (auto &pile : column) pile = nullptr;
    }
};

TEST_F(Detection, GoldFoundElsewhereIsShownAndRememberedGoldUnderfootIsOnlyNoticed) {
    floor_object(0, kind_gold_piece, 10, 5);
    // The monster's own gold must be found too, and it shows as a gold piece on the monster's
    // square, not as the monster.
    m.gold = 30;
    put_monster(60, 15);
    EXPECT_EQ(detect_gold(nullptr), 0);
    EXPECT_TRUE(port_recorder::reported("You feel very greedy, and sense gold!"));
    ASSERT_EQ(holds, 1);
    EXPECT_EQ(held[10][5], object_kind_glyph(kind_gold_piece));
    EXPECT_EQ(held[60][15], object_kind_glyph(kind_gold_piece)) << "the monster's purse";
    EXPECT_EQ(level_cell(10, 5).remembered, object_kind_glyph(kind_gold_piece));

    // Only the gold under the hero: no display, the feet.
    unlink_floor();
    // The monster has to leave both the list and the grid. Its 30 gold would otherwise still count
    // as gold found elsewhere, and the message about the feet would not come.
    fmon = nullptr;
    current_level.monsters[60][15] = nullptr;
    floor_object(1, kind_gold_piece, hero.x, hero.y);
    port_recorder::lines.clear();
    holds = 0;
    EXPECT_EQ(detect_gold(nullptr), 0);
    EXPECT_TRUE(port_recorder::reported("You notice some gold between your feet."));
    EXPECT_EQ(holds, 0);
}

TEST_F(Detection, GoldThatIsGoneIsForgottenAndNothingFoundTellsOfThePurse) {
    // The square is remembered as gold although none lies there, so the detection has to correct
    // the memory even though it finds nothing and returns 1.
    level_cell(12, 4).remembered = object_kind_glyph(kind_gold_piece);
    EXPECT_EQ(detect_gold(cause(kind_gold_piece, false, false)), 1);
    EXPECT_NE(level_cell(12, 4).remembered, object_kind_glyph(kind_gold_piece)) << "stale gold is erased";
    EXPECT_TRUE(detection_known);
    EXPECT_TRUE(port_recorder::reported("You feel materially poor."));

    port_recorder::lines.clear();
    // Only the purse has changed since the last call, so the different message must depend on the
    // hero's own gold.
    hero.gold = 5;
    EXPECT_EQ(detect_gold(cause(kind_gold_piece, false, false)), 1);
    EXPECT_TRUE(port_recorder::reported("You feel worried about your future financial situation."));
}

TEST_F(Detection, FoodDetectionConfusedLooksForPotionsAndSaysSomething) {
    floor_object(0, kind_potion_object_detection, 8, 3);
    // While the hero is confused the potion counts as a find and the result is 0. The cause is a
    // scroll, so the potion on the map can only come from the floor.
    hero.properties[prop_confused].intrinsic = 10;
    EXPECT_EQ(detect_food(cause(kind_scroll_magic_mapping, false, false)), 0);
    EXPECT_TRUE(port_recorder::reported("Your nose tingles and you smell something."));
    EXPECT_EQ(held[8][3], object_kind_glyph(kind_potion_object_detection));

    // Food nowhere, no stale memory: the nose twitches through the odd feeling.
    hero.properties[prop_confused].intrinsic = 0;
    port_recorder::lines.clear();
    EXPECT_EQ(detect_food(nullptr), 1);
    EXPECT_TRUE(port_recorder::lines.empty()) << "without a cause nothing is said";
}

TEST_F(Detection, ObjectsMonstersAndTheirMessages) {
    floor_object(0, kind_boulder, 20, 6);
    EXPECT_EQ(object_detect(nullptr, 0), 0);
    EXPECT_TRUE(port_recorder::reported("You detect the presence of objects."));
    EXPECT_EQ(held[20][6], object_kind_glyph(kind_boulder));

    port_recorder::lines.clear();
    // The boulder is still there. With 0 as the second argument it was found, but with 8 it does
    // not match, so the result is 1 and the feeling is one of lack.
    EXPECT_EQ(object_detect(cause(kind_potion_object_detection, false, false), 8), 1);
    EXPECT_TRUE(port_recorder::reported("You feel a lack of something."));

    port_recorder::lines.clear();
    // No monster has been placed yet, so this is the case that finds nothing.
    EXPECT_EQ(detect_monsters(cause(kind_potion_object_detection, false, false), 0), 1);
    EXPECT_TRUE(port_recorder::reported("You feel threatened."));

    // The monster is put to sleep before it is placed, so that the check below can see the cursed
    // potion wake it.
    m.asleep = true;
    put_monster(70, 18);
    port_recorder::lines.clear();
    EXPECT_EQ(detect_monsters(cause(kind_potion_object_detection, false, true), 0), 0);
    // Monster glyphs lie four apart, so the kind is multiplied by 4 before the base is added.
    EXPECT_EQ(held[70][18], glyph_monster_base + mk_jackal * 4);
    EXPECT_TRUE(port_recorder::reported("You sense the presence of monsters."));
    EXPECT_TRUE(port_recorder::reported("Monsters sense the presence of you."));
    EXPECT_FALSE(m.asleep) << "a cursed cause wakes them";
    EXPECT_NE(level_cell(70, 18).remembered, held[70][18]) << "detected monsters are not remembered";
}

TEST_F(Detection, CursedTrapDetectionShowsGoldAndToesTellWhatIsUnderfoot) {
    trap.kind = trap_rust;
    trap.x = 30;
    trap.y = 12;
    current_level.traps = &trap;
    // A cursed cause still counts as a success and returns 0, but the trap shows as gold and must
    // stay unseen, so the hero learns nothing true from it.
    EXPECT_EQ(detect_traps(cause(kind_scroll_magic_mapping, false, true)), 0);
    EXPECT_EQ(held[30][12], object_kind_glyph(kind_gold_piece));
    EXPECT_FALSE(trap.seen);
    EXPECT_TRUE(port_recorder::reported("You feel very greedy."));

    port_recorder::lines.clear();
    // Without a cause the same trap shows as itself and is marked as seen.
    EXPECT_EQ(detect_traps(nullptr), 0);
    EXPECT_TRUE(trap.seen);
    EXPECT_EQ(held[30][12], trap_to_glyph(trap_rust));
    EXPECT_TRUE(port_recorder::reported("You feel entrapped."));

    // The trap is moved by changing its record in place; the list still points to it. With nothing
    // to find except under the hero, the message changes but the result stays 0.
    trap.x = static_cast<int8_t>(hero.x);
    trap.y = static_cast<int8_t>(hero.y);
    port_recorder::lines.clear();
    EXPECT_EQ(detect_traps(nullptr), 0);
    EXPECT_TRUE(port_recorder::reported("Your toes itch."));
}

TEST_F(Detection, MappingKnowsTheTerrainAndConfusedMapsAboutOneSquareInSeven) {
    // Neither square is near the hero at (40, 10), so what the map knows of them comes from the
    // mapping and not from sight.
    level_cell(5, 5).terrain = terrain_scorr;
    level_cell(21, 10).terrain = terrain_vwall;
    map_whole_level();
    EXPECT_EQ(level_cell(5, 5).terrain, terrain_corridor) << "mapping opens hidden passages";
    EXPECT_EQ(level_cell(20, 10).seen_from, 0xFF);
    EXPECT_EQ(level_cell(21, 10).remembered, cmap_to_glyph(symbol_vwall));

    // The first mapping left seen_from at 0xFF, which would count as mapped below. Clearing the
    // level and filling it with one terrain makes all squares alike for the count.
    clear_level_state();
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) level_cell(x, y).terrain = terrain_corridor;
    hero.properties[prop_confused].intrinsic = 10;
    map_whole_level();
    int mapped = 0;
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) mapped += level_cell(x, y).seen_from == 0xFF;
    const int squares = (map_columns - 1) * map_rows;
    // There are 79 times 21, or 1659, squares, and a seventh of them is 237, so between 198 and
    // 276 may be mapped. The spread of such a draw is about 14 squares, which makes the margin
    // nearly three times that, and the fixed seed makes the result repeatable.
    EXPECT_GT(mapped, squares / 7 - 40);
    EXPECT_LT(mapped, squares / 7 + 40);
}

TEST_F(Detection, LevelDistanceWords) {
    struct row {
        int depth_difference;  // the given level's depth minus the hero's
        bool same_dungeon;
        const char *words;
    } rows[] = {
        {1, true, "just below"},     {1, false, "in the distance"}, {5, true, "below you"},
        {5, false, "away below you"}, {20, true, "far below"},       {20, false, "far away"},
        {0, true, "near you"},        {0, false, "in the distance"}, {-1, true, "just above"},
        {-5, true, "above you"},      {-5, false, "away above you"}, {-20, true, "far above"},
    };
    // Without a dungeon structure every level's depth is its number.
    hero.level = {0, 25};
    for (const row &r : rows) {
        // The other dungeon is number 1 while the hero is in 0. The same difference then chooses
        // other words: 20 is "far below" here but "far away" there.
        const level_id other = {static_cast<int8_t>(r.same_dungeon ? 0 : 1),
                                static_cast<int8_t>(25 + r.depth_difference)};
        EXPECT_STREQ(level_distance_words(other), r.words) << r.depth_difference << " " << r.same_dungeon;
    }
}

}  // namespace
