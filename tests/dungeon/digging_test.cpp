// Digging: the dig down's pit and hole thresholds, what each sideways target
// becomes, the refusals of the tool and the square, the shop's hard walls,
// liquid flowing into a hole, a hole under a hero who does not fall, the
// dug-up grave, and the digging beam up, down, across and in a maze.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "core/text_utils.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/glyphs.h"
#include "display/glyph_buffer.h"
#include "display/vision.h"
#include "dungeon/drawbridge.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/worn_items.h"
#include "tests/display/port_recorder.h"
#include "tests/dungeon/lit_floor.h"
#include "tests/dungeon/level_change_fixture.h"
#include "tests/support/fresh_game.h"

namespace {

// Drives the digging code with scripted key answers and fixed random seeds, then checks the map,
// the hero and the recorded messages. A test puts its direction keys in this queue,
// apply_digging_tool takes them through answer_key, and the test calls dig_turn itself until it
// returns zero. Digging works on a bare lit floor, DiggingBeam lays rock across it for the zaps,
// and DiggingDown takes its level from LevelChange, because a fall needs a level below. The hero,
// the level, the dig context and the port are globals, so the fixtures set them up and take them
// down around each test.
std::deque<int> keys;
// Ignores the question, the choices and the default, and gives the next queued key. With the queue
// empty it answers escape, so a prompt the test did not expect is called off instead of waiting
// for input.
int answer_key(const char *, const char *, int) {
    if (keys.empty()) return '\033';
    int k = keys.front();
    keys.pop_front();
    return k;
}

// A lit level of room floor with the hero in its middle, and a tool.
class Digging : public ::testing::Test {
protected:
    // The middle square leaves room on every side: the beam tests need two squares of floor to the
    // east and a long row of rock beyond them.
    static constexpr int hx = 40, hy = 10;
    object *tool = nullptr;

    // The order matters: the game is reset first, the recorder is installed before its key answer
    // is replaced, and the random seed is set once the level exists. Several tests call TearDown
    // and SetUp in pairs inside a loop to get a fresh game for each row, so this must work any
    // number of times in one test.
    void SetUp() override {
        reset_game_for_test();
        port_recorder::install();
        active_port.query_answer_key = answer_key;
        keys.clear();
        // The hero's monster record starts blank, without a kind. A test whose effects look at
        // that kind has to set it first, as the booby-trapped door does.
        hero_monster = monster{};
        hero.x = hx;
        hero.y = hy;
        hero.level = {0, 1};
        hero.polyform_kind = hero.own_kind = mk_human;
        hero.hp = hero.hp_max = 30;
        for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = hero.attributes.attr_max[a] = 16;
        init_object_kinds();
        make_lit_floor_level();
        gflags.verbose = true;
        seed_random(5);
        clear_dig_context();
        current_occupation = nullptr;
    }
    // The occupation and the dig context refer to the level and the tool, so they are cleared
    // before the level is freed. The recorder goes last, after the calls that might still report
    // something.
    void TearDown() override {
        current_occupation = nullptr;
        clear_dig_context();
        free_lit_floor_level();
        reset_object_kinds();
        port_recorder::remove();
    }
    // Enchantment and curse are set to plain values because make_object may roll them, and both
    // change how a dig goes. The pointer addinv returns replaces the one passed in, and that is
    // the object wielded and later applied; a test that wants a cursed or worn tool changes it
    // after this call.
    void wield(int kind) {
        tool = make_object(kind, false, false);
        tool->enchantment = 0;
        tool->cursed = tool->blessed = false;
        tool = addinv(tool);
        set_primary_weapon(tool);
    }
    static bool said(const std::string &text) { return port_recorder::reported(text); }
    // Runs the occupation until it stops; the number of turns it went on.
    static int dig_until_done() {
        // Calls dig_turn directly, not through the occupation pointer. The turn that returns zero
        // is not counted, and a dig that would go on without end is cut off with a result of 1000.
        int turns = 0;
        while (dig_turn() && turns < 1000) ++turns;
        return turns;
    }
    // The square the key 'l' points at from the hero's place.
    static map_cell &east() { return level_cell(hx + 1, hy); }
};

// The last row shows where a refusal comes from: an undiggable wall is accepted by
// apply_digging_tool, which takes the turn and sets the occupation like the other rows, and it is
// dig_turn that then says the wall is too hard.
TEST_F(Digging, EachSidewaysTargetGivesWayAsItsKindSays) {
    struct row {
        int tool;
        int8_t terrain;
        uint8_t flags;
        int object;          // put on the target square, 0 none
        int8_t after;        // the terrain left
        const char *text;
    } rows[] = {
        {kind_pick_axe, terrain_stone, 0, 0, terrain_corridor, "You succeed in cutting away some rock."},
        {kind_pick_axe, terrain_vwall, 0, 0, terrain_door, "You make an opening in the wall."},
        {kind_pick_axe, terrain_door, door_closed, 0, terrain_door, "You break through the door."},
        {kind_pick_axe, terrain_sdoor, door_closed, 0, terrain_door, "You break through a secret door!"},
        {kind_axe, terrain_tree, 0, 0, terrain_room, "You cut down the tree."},
        {kind_axe, terrain_door, door_locked, 0, terrain_door, "You break through the door."},
        {kind_pick_axe, terrain_room, 0, kind_boulder, terrain_room, "The boulder falls apart."},
        {kind_pick_axe, terrain_vwall, wall_nondiggable, 0, terrain_vwall, "This wall is too hard to dig into."},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        // Ending the previous row's game before starting a new one keeps the calls balanced: the
        // framework's own SetUp comes before the first pair and its TearDown after the last.
        TearDown();
        SetUp();
        wield(r.tool);
        east().terrain = r.terrain;
        // Flags are written whole, so the lit bit goes unless the row names it, and on a door
        // these same bits hold its state.
        east().flags = r.flags;
        if (r.object) make_object_at(r.object, hx + 1, hy, false, false);
        keys = {'l'};
        ASSERT_EQ(apply_digging_tool(tool), 1);
        EXPECT_EQ(current_occupation, dig_turn);
        dig_until_done();
        EXPECT_TRUE(said(r.text));
        EXPECT_EQ(east().terrain, r.after);
        // Only squares that were doors beforehand end as broken ones. The plain wall also turns
        // into door terrain, but it had no door to break and its state is left unchecked here.
        if (r.terrain == terrain_door || r.terrain == terrain_sdoor) {
            EXPECT_EQ(east().flags & door_state_mask, door_broken);
        }
        // The terrain does not change for a boulder, so the proof is in the objects: the boulder
        // is gone and rocks lie in its place.
        if (r.object == kind_boulder) {
            EXPECT_EQ(object_of_kind_at(kind_boulder, hx + 1, hy), nullptr);
            EXPECT_NE(object_of_kind_at(kind_rock, hx + 1, hy), nullptr);
        }
    }
}

TEST_F(Digging, ATrappedDoorDugThroughBlowsUpAndKeepsItsLight) {
    wield(kind_pick_axe);
    hero_monster.kind = kind_of(mk_human);  // the blast stuns the hero
    east().terrain = terrain_door;
    east().flags = door_closed | door_trapped | cell_lit;
    keys = {'l'};
    ASSERT_EQ(apply_digging_tool(tool), 1);
    dig_until_done();
    EXPECT_TRUE(said("KABOOM!!  The door was booby-trapped!"));
    // Comparing the whole value checks three things at once: no door is left, not even a broken
    // one, the trap bit is gone, and the lit bit has survived the explosion.
    EXPECT_EQ(east().flags, door_none | cell_lit);
}

// A cursed pick on this level may bring down the ceiling, so the test repeats the dig with many
// seeds and checks each of the two endings by its own messages.
TEST_F(Digging, OnTheEarthLevelACursedPickBringsTheCeilingDownAndTheDigEnds) {
    const level_id kept = dungeon_landmarks.earth;
    int collapses = 0, cut = 0;
    for (int trial = 0; trial < 40; ++trial) {
        TearDown();
        SetUp();
        // SetUp seeds the generator with 5, so the trial's own seed has to come after it;
        // otherwise all 40 trials would play out the same.
        seed_random(100 + trial);
        // Pointing the landmark at the hero's level makes the plain floor count as the earth
        // level. The landmark is a global, which is why the real value is kept and put back after
        // the trials.
        dungeon_landmarks.earth = hero.level;
        wield(kind_pick_axe);
        tool->cursed = true;
        east().terrain = terrain_stone;
        keys = {'l'};
        ASSERT_EQ(apply_digging_tool(tool), 1);
        dig_until_done();
        if (said("Crash!  The ceiling collapses around you!")) {
            ++collapses;
            EXPECT_FALSE(said("The debris from your digging comes to life!")) << "the dig ended at the cave-in";
            EXPECT_FALSE(said("You succeed in cutting away some rock."));
            // The rock fills more than the squares touching the hero: one checked square is next
            // to him on the west, the other two columns east and one row down.
            EXPECT_EQ(level_cell(hx - 1, hy).terrain, terrain_stone);
            EXPECT_EQ(level_cell(hx + 2, hy + 1).terrain, terrain_stone);
            EXPECT_TRUE(is_in_sight(hx - 1, hy - 1));
        } else {
            EXPECT_TRUE(said("You succeed in cutting away some rock."));
            ++cut;
        }
        // Level -1 marks a context that belongs to no place. Both endings leave it so, and a later
        // dig in the same direction starts from nothing.
        EXPECT_EQ(dig_context.level.level, -1) << "not resumable";
    }
    dungeon_landmarks.earth = kept;
    // Each trial adds to one of the two counts, which sum to 40. Together the bounds ask for 4 to
    // 19 collapses: a real chance, but less than half.
    EXPECT_GT(collapses, 3);
    EXPECT_GT(cut, collapses);
}

// A refusal still returns 1, so the hero's turn is spent, but no occupation is set and nothing
// carries on in the next turn.
TEST_F(Digging, TheWrongToolOrTargetIsRefusedWithTime) {
    struct row {
        int tool;
        int key;
        int8_t terrain;
        const char *text;
    } rows[] = {
        {kind_axe, '>', terrain_room, "Your hand-axe merely scratches the floor."},
        {kind_axe, 'l', terrain_stone, "You need a pick to dig rock."},
        {kind_pick_axe, 'l', terrain_tree, "You need an axe to cut down a tree."},
        {kind_pick_axe, '<', terrain_room, "You can't reach the ceiling."},
        {kind_pick_axe, 'l', terrain_room, "You swing your pick-axe through thin air."},
        {kind_pick_axe, 'l', terrain_room, "Your pick-axe becomes entangled in the web."},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        TearDown();
        SetUp();
        wield(r.tool);
        east().terrain = r.terrain;
        // The last two rows have the same tool, key and terrain and differ only in the expected
        // message, so the message itself decides whether a web is put on the square.
        if (std::string(r.text).find("web") != std::string::npos) create_trap_at(hx + 1, hy, trap_web);
        keys = {r.key};
        EXPECT_EQ(apply_digging_tool(tool), 1);
        EXPECT_TRUE(said(r.text));
        EXPECT_EQ(current_occupation, nullptr);
    }
}

TEST_F(Digging, HittingYourselfHurtsAtLeastOnePoint) {
    wield(kind_pick_axe);
    // The low enchantment pulls the damage down as far as it can. Even so one point has to go,
    // which takes the hero from 30 to 29 or less.
    tool->enchantment = -5;
    keys = {'.'};
    EXPECT_EQ(apply_digging_tool(tool), 1);
    EXPECT_TRUE(said("You hit yourself with your pick-axe."));
    EXPECT_LE(hero.hp, 29);
}

// The shop covers columns 41 to 45 and rows 8 to 12, so the square east of the hero, at 41 and 10,
// lies on its left edge. The squares are undiggable because of the shop alone, as no row sets the
// nondiggable flag.
TEST_F(Digging, AShopsWallIsTooHardAndAShopsDoorToo) {
    room_info &shop = room_table[0];
    shop = room_info{};
    shop.lx = 41;
    shop.hx = 45;
    shop.ly = 8;
    shop.hy = 12;
    shop.kind = room_shop_base;
    // A negative hx ends a list of rooms. Both the rooms and the subrooms need such an end, or a
    // search would run on into stale entries after the one shop.
    room_table[1].hx = -1;
    room_table[subroom_start].hx = -1;
    room_count = 1;
    // Writes the room's number onto its squares, which is how a square is later traced to the
    // shop. The bounds have to be filled in first.
    number_room_squares(&shop);
    wield(kind_pick_axe);
    // A secret door looks like the wall it hides in.
    for (int8_t terrain : {terrain_vwall, terrain_door, terrain_sdoor}) {
        port_recorder::lines.clear();
        east().terrain = terrain;
        east().flags = terrain == terrain_door ? door_closed : 0;
        hero.x = hx;
        keys = {'l'};
        ASSERT_EQ(apply_digging_tool(tool), 1);
        // The very first turn ends the dig, before any effort could wear the wall down, and the
        // terrain checked below is unchanged.
        EXPECT_EQ(dig_turn(), 0);
        EXPECT_TRUE(said(terrain == terrain_door ? "This door seems too hard to dig into."
                                                 : "This wall seems too hard to dig into."));
        EXPECT_EQ(east().terrain, terrain);
    }
}

// A stunned digger's swing goes where it will, whatever the direction given.
TEST_F(Digging, AStunnedHeroDigsSidewaysInARandomDirection) {
    wield(kind_pick_axe);
    // Rock on all eight sides gives every stray direction something to dig, so the call can
    // succeed whichever way the swing goes.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) level_cell(hx + dx, hy + dy).terrain = terrain_stone;
    hero.properties[prop_stunned].intrinsic = 20;
    int away = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        seed_random(seed);
        clear_dig_context();
        current_occupation = nullptr;
        // The direction is set to east again for each seed, because the stunned swing may have
        // overwritten it in the round before.
        hero.dx = 1;
        hero.dy = hero.dz = 0;
        ASSERT_EQ(start_digging_direction(tool), 1);
        // A squared distance of 2 is a diagonal neighbour, 1 + 1, so the target has to lie within
        // one step of the hero.
        EXPECT_LE(squared_distance(dig_context.x, dig_context.y, hx, hy), 2);
        away += dig_context.x != hx + 1 || dig_context.y != hy;
    }
    EXPECT_GT(away, 0) << "the swing never strayed from east";
}

// Clearing the occupation stands for an interruption: the dig context keeps the square and the
// effort. Applying the tool again towards the same square finds them, says so, and adds no effort
// of its own until the next dig_turn.
TEST_F(Digging, AnInterruptedDigContinuesWithItsEffort) {
    wield(kind_pick_axe);
    east().terrain = terrain_stone;
    keys = {'l'};
    ASSERT_EQ(apply_digging_tool(tool), 1);
    EXPECT_TRUE(said("You start digging."));
    ASSERT_EQ(dig_turn(), 1);
    int effort = dig_context.effort;
    EXPECT_GT(effort, 0);
    current_occupation = nullptr;
    // The first answer was used up by the first prompt, so the key has to be queued again.
    keys = {'l'};
    ASSERT_EQ(apply_digging_tool(tool), 1);
    EXPECT_TRUE(said("You continue digging."));
    EXPECT_EQ(dig_context.effort, effort);
}

TEST_F(Digging, TheFillOfAHoleFollowsTheLiquidAround) {
    // Two moat squares and nothing else: moat 2 times in 3.
    level_cell(hx - 1, hy).terrain = terrain_moat;
    level_cell(hx + 1, hy + 1).terrain = terrain_moat;
    int moat = 0;
    const int tries = 3000;
    for (int i = 0; i < tries; ++i) {
        int fill = fill_terrain_for_hole(hx, hy);
        ASSERT_TRUE(fill == terrain_moat || fill == terrain_room);
        moat += fill == terrain_moat;
    }
    // Two in three of 3000 is 2000. The spread of such a count is about 26, so a margin of 100
    // leaves room for chance but would still catch odds of one half or three quarters.
    EXPECT_NEAR(moat, tries * 2 / 3, 100);

    // Two pools count as none (a third of the pools), and lava outweighs them.
    level_cell(hx - 1, hy).terrain = terrain_pool;
    // The pools replace the two moat squares, so no moat is left to count. Two divided by three is
    // zero in whole numbers, which is why floor is the only result allowed in all 50 tries.
    level_cell(hx + 1, hy + 1).terrain = terrain_pool;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(fill_terrain_for_hole(hx, hy), terrain_room);
    level_cell(hx, hy - 1).terrain = terrain_lava;
    bool lava = false;
    for (int i = 0; i < 50; ++i) {
        int fill = fill_terrain_for_hole(hx, hy);
        // The pools are still there beside the lava, yet moat and pool stay ruled out: the result
        // is lava or dry floor.
        EXPECT_TRUE(fill == terrain_lava || fill == terrain_room);
        lava |= fill == terrain_lava;
    }
    EXPECT_TRUE(lava);
}

// Water flows in only by chance, so the hole is dug up to 20 times. A dry try leaves a trap
// behind; the square is made floor again and the trap removed, so that each try starts alike.
// Levitation also keeps the hero from dropping through the holes of the dry tries.
TEST_F(Digging, LiquidThatFlowsInBringsBuriedThingsUp) {
    for (int x = hx - 1; x <= hx + 1; ++x) level_cell(x, hy - 1).terrain = terrain_moat;
    object *buried = make_object(kind_dagger, false, false);
    buried->x = hx;
    buried->y = hy;
    add_to_buried(buried);
    hero.properties[prop_levitation].extrinsic = worn_bit_cloak;  // stays up, dry
    bool flooded = false;
    for (int i = 0; i < 20 && !flooded; ++i) {
        level_cell(hx, hy).terrain = terrain_room;
        flooded = dig_hole_here(false) && level_cell(hx, hy).terrain == terrain_moat;
        if (level_trap *t = trap_at_spot(hx, hy)) remove_trap(t);
    }
    ASSERT_TRUE(flooded);
    EXPECT_TRUE(said("As you dig, the hole fills with water!"));
    EXPECT_EQ(buried_objects, nullptr);
    // The same object is expected, not a copy: it moves from the buried list to the floor of the
    // flooded square.
    EXPECT_EQ(object_of_kind_at(kind_dagger, hx, hy), buried);
}

// The argument true asks for a pit at most. The hero is put back in the pit before each try with 3
// turns to go, since a dry try may change his hold. Once water comes, both the pit and the hold
// have to go, or he would be stuck in a trap that no longer exists.
TEST_F(Digging, WaterFlowingIntoAPitLetsGoOfTheHeroInIt) {
    for (int x = hx - 1; x <= hx + 1; ++x) level_cell(x, hy - 1).terrain = terrain_moat;
    hero.properties[prop_water_walking].extrinsic = worn_bit_boots;  // stays on the water
    bool flooded = false;
    for (int i = 0; i < 20 && !flooded; ++i) {
        level_cell(hx, hy).terrain = terrain_room;
        if (!trap_at_spot(hx, hy)) create_trap_at(hx, hy, trap_pit);
        hero.trap_turns = 3;
        hero.trap_type = hold_pit;
        flooded = dig_hole_here(true) && level_cell(hx, hy).terrain == terrain_moat;
    }
    ASSERT_TRUE(flooded);
    EXPECT_EQ(trap_at_spot(hx, hy), nullptr);
    EXPECT_EQ(hero.trap_turns, 0);
}

// The hero stands in the doorway to the west of the span. A pit there is refused with a message,
// while a hole, asked for with false, destroys the bridge and leaves the moat that lay under it.
TEST_F(Digging, DiggingDownInALoweredBridgesDoorwayWrecksTheBridge) {
    level_cell(hx, hy).terrain = terrain_vwall;
    // The moat has to be in place before the bridge is made, because it is the terrain that shows
    // again once the bridge is gone.
    level_cell(hx + 1, hy).terrain = terrain_moat;
    ASSERT_TRUE(create_drawbridge(hx + 1, hy, bridge_west, true));
    // create_drawbridge turned the wall into the doorway; this makes sure the hero is standing in
    // it before he digs.
    ASSERT_EQ(level_cell(hx, hy).terrain, terrain_door);
    hero.properties[prop_passes_walls].extrinsic = worn_bit_cloak;  // the debris flies through the hero
    EXPECT_FALSE(dig_hole_here(true));
    EXPECT_TRUE(said("The drawbridge seems too hard to dig through."));
    EXPECT_TRUE(dig_hole_here(false));
    EXPECT_EQ(level_cell(hx + 1, hy).terrain, terrain_moat);
}

// Asks check_dig_spot directly, with the hero as digger and messages on, so no effort or tool is
// involved. The rows share one level, and the closing check on bare floor shows that the refusals
// came from the terrain or the boulder.
TEST_F(Digging, TheSquareRefusesAPitOrHoleWithItsReason) {
    struct row {
        int8_t terrain;
        int object;
        const char *text;
    } rows[] = {
        {terrain_stairs, 0, "The stairs are too hard to dig in."},
        {terrain_ladder, 0, "The ladder resists your effort."},
        {terrain_throne, 0, "The throne is too hard to break apart."},
        {terrain_altar, 0, "The altar is too hard to break apart."},
        {terrain_room, kind_boulder, "There isn't enough room to dig in here."},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        port_recorder::lines.clear();
        level_cell(hx, hy).terrain = r.terrain;
        object *o = r.object ? make_object_at(r.object, hx, hy, false, false) : nullptr;
        EXPECT_FALSE(check_dig_spot(&hero_monster, true, hx, hy));
        EXPECT_TRUE(said(r.text));
        // The boulder has to go before the last check, which expects the same square to be
        // accepted.
        if (o) delete_object(o);
    }
    level_cell(hx, hy).terrain = terrain_room;
    EXPECT_TRUE(check_dig_spot(&hero_monster, true, hx, hy));
}

// No hole appears in either case, although one is asked for: the boulder goes into the pit
// instead. It may settle, which turns the spiked pit into a plain one, or fall in and fill the pit
// completely.
TEST_F(Digging, ABoulderOnTheDigSpotIsUsedUpEitherWay) {
    int settled = 0, fell = 0;
    for (int i = 0; i < 40; ++i) {
        level_trap *pit = create_trap_at(hx, hy, trap_spiked_pit);
        make_object_at(kind_boulder, hx, hy, false, false);
        port_recorder::lines.clear();
        EXPECT_TRUE(dig_hole_here(false));
        EXPECT_EQ(object_of_kind_at(kind_boulder, hx, hy), nullptr);
        if (said("The boulder settles into the pit.")) {
            ++settled;
            // The pointer is used only in this branch. In the other the trap no longer exists, so
            // the square is looked up afresh. Removing the pit here lets both branches leave an
            // empty square for the next round.
            EXPECT_EQ(pit->kind, trap_pit);
            remove_trap(pit);
        } else {
            EXPECT_TRUE(said("KADOOM! The boulder falls in!"));
            EXPECT_EQ(trap_at_spot(hx, hy), nullptr);
            ++fell;
        }
    }
    EXPECT_GT(settled, 0);
    EXPECT_GT(fell, 0);
}

TEST_F(Digging, TheDugUpGraveBecomesFloorAndTheLawfulHeroFeelsIt) {
    // A lawful hero with a record of 5 makes the cost visible: digging up the grave takes one
    // point and leaves 4.
    hero.alignment_type = 1;
    hero.alignment_record = 5;
    level_cell(hx, hy).terrain = terrain_grave;
    ASSERT_TRUE(dig_hole_here(true));
    EXPECT_TRUE(said("You dig a pit in the grave."));
    EXPECT_TRUE(said("You have violated the sanctity of this grave!"));
    EXPECT_EQ(hero.alignment_record, 4);
    EXPECT_EQ(level_cell(hx, hy).terrain, terrain_room);
    level_trap *pit = trap_at_spot(hx, hy);
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit->kind, trap_pit);
    EXPECT_TRUE(pit->made_by_hero);
}

TEST_F(Digging, ShopkeepersCountTheTurnsToTheHole) {
    // SetUp cleared the dig context, so no dig is under way, and -1 is the answer for that.
    EXPECT_EQ(turns_until_hole(), -1);
}

// The digging beam. The hero zaps east along row hy from hx; the square
// under test is two squares east and stone lies beyond it, so the corridor
// the beam leaves beyond tells how much of its depth the square used.
class DiggingBeam : public Digging {
protected:
    static constexpr int target_x = hx + 2;
    // Static because the pause callback captures nothing, so it can reach only a counter that
    // exists without the fixture object. SetUp has to zero it, since it outlives each test.
    static inline int pauses = 0;
    // The base SetUp installs the recorder, so the pause callback is replaced after it. The rock
    // is laid before see_row, which works out sight from the terrain as it stands.
    void SetUp() override {
        Digging::SetUp();
        pauses = 0;
        active_port.pause_output = [] { ++pauses; };
        for (int x = target_x + 1; x < map_columns; ++x) {
            level_cell(x, hy).terrain = terrain_stone;
            level_cell(x, hy).flags = 0;
        }
        see_row();
    }
    // Sight as the level now stands, with the hero seeing up to the target.
    static void see_row() {
        // Resetting comes first, as it rebuilds what blocks sight from the terrain. The squares
        // from the hero to the target are then marked as seen by hand; those further east get no
        // mark, so the beam is not drawn there.
        reset_sight_map();
        for (int x = hx; x <= target_x; ++x) current_sight.rows[hy][x] |= sight_in_sight | sight_could_see;
    }
    // Zaps east; the beam's depth, drawn as the beam draws it.
    static int zap_east(uint32_t seed) {
        // Learns the depth without asking the beam: it makes the same draw, 0 to 17 plus 8, so 8
        // to 25, then seeds again so that digging_zap draws the same number. This holds only while
        // that draw is the first one digging_zap makes; a random call added before it would break
        // the expected lengths.
        seed_random(seed);
        int depth = rand_below(18) + 8;
        seed_random(seed);
        hero.dx = 1;
        hero.dy = hero.dz = 0;
        digging_zap();
        return depth;
    }
    // The corridor squares the beam dug beyond the target square.
    static int corridor_beyond() {
        // The column is checked before the cell is read, so a corridor reaching the edge of the
        // map ends the count.
        int n = 0;
        while (target_x + 1 + n < map_columns && level_cell(target_x + 1 + n, hy).terrain == terrain_corridor) ++n;
        return n;
    }
    // A dz of -1 aims at the ceiling and 1 at the floor. No seed is set here, so repeated zaps go
    // on through the same random sequence.
    static void zap(int dz) {
        hero.dx = hero.dy = 0;
        hero.dz = static_cast<int8_t>(dz);
        digging_zap();
    }
};

TEST_F(DiggingBeam, AcrossTheLevelEachSquareTakesItsShareOfTheDepth) {
    struct row {
        const char *what;
        int8_t terrain;
        uint8_t flags;
        uint8_t layout;       // level layout bits
        int8_t after;         // the target square's terrain afterwards
        int extra;            // the depth it costs beyond the one of its square; -1 the beam stops
        const char *text;     // said, or "" for nothing
    } rows[] = {
        {"closed door", terrain_door, door_closed, 0, terrain_door, 2, "The door is razed!"},
        {"trapped locked door", terrain_door, door_locked | door_trapped, 0, terrain_door, 2, "The door is razed!"},
        {"secret door", terrain_sdoor, door_closed, 0, terrain_door, 2, ""},
        {"open door", terrain_door, door_open, 0, terrain_door, 0, ""},
        {"wall", terrain_vwall, 0, 0, terrain_door, 2, ""},
        {"cavern wall", terrain_vwall, 0, level_cavernous, terrain_corridor, 2, ""},
        {"tree", terrain_tree, 0, 0, terrain_room, 2, ""},
        {"stone", terrain_stone, 0, 0, terrain_corridor, 1, ""},
        {"undiggable wall", terrain_vwall, wall_nondiggable, 0, terrain_vwall, -1, ""},
    };
    uint32_t seed = 11;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        TearDown();
        SetUp();
        // Set after SetUp, which makes a new level. It is the cavernous bit that makes a wall
        // leave a corridor instead of a doorway.
        current_level.level_flags.layout = r.layout;
        map_cell &c = level_cell(target_x, hy);
        c.terrain = r.terrain;
        c.flags = static_cast<uint8_t>(r.flags | cell_lit);
        int depth = zap_east(++seed);
        EXPECT_EQ(c.terrain, r.after);
        EXPECT_TRUE(c.flags & cell_lit) << "the square stays lit";
        if (r.after == terrain_door) {
            // The trap bit is part of the comparison, so a razed door has to lose its trap as
            // well. An open door lets the beam by and stays open.
            EXPECT_EQ(c.flags & (door_state_mask | door_trapped), r.flags == door_open ? door_open : door_none);
        }
        if (*r.text) EXPECT_TRUE(said(r.text));
        else EXPECT_FALSE(said("The door is razed!"));
        // Beyond, each square of rock costs two.
        int expected = r.extra < 0 ? 0 : (depth - 2 - r.extra + 1) / 2;
        // The floor square before the target costs 1, the target 1 plus its extra. With depth 13
        // and a wall, 13 - 2 - 2 leaves 9, and at two a square that digs 5: the last unit still
        // opens a square, hence the rounding up. The hard wall leaves none.
        EXPECT_EQ(corridor_beyond(), expected) << "depth " << depth;
        EXPECT_EQ(pauses, 2 + expected) << "one pause a square";
    }
}

TEST_F(DiggingBeam, FromARoomThroughItsWallADoorlessDoorwayAndACorridor) {
    for (int y = hy - 1; y <= hy + 1; ++y) {
        level_cell(hx + 3, y).terrain = terrain_vwall;
        level_cell(hx + 3, y).flags = cell_lit;
    }
    level_cell(target_x, hy).terrain = terrain_room;
    // The wall was put up after SetUp worked out sight, so it is done again; only then does the
    // next check show that the wall blocks the view before the zap.
    see_row();
    ASSERT_FALSE(sight_clear_map[hy][hx + 3]);
    int depth = zap_east(3);
    EXPECT_EQ(level_cell(hx + 1, hy).terrain, terrain_room);
    EXPECT_EQ(level_cell(hx + 3, hy).terrain, terrain_door);
    EXPECT_EQ(level_cell(hx + 3, hy).flags & door_state_mask, door_none);
    EXPECT_EQ(level_cell(hx + 3, hy - 1).terrain, terrain_vwall) << "only the row of the beam opens";
    int corridor = 0;
    while (level_cell(hx + 4 + corridor, hy).terrain == terrain_corridor) ++corridor;
    // With depth 10, two floor squares and the wall use 1 + 1 + 3, and the 5 left dig three
    // squares of rock at 2, 2 and 1, which is (10 - 4) / 2.
    EXPECT_EQ(corridor, (depth - 4) / 2) << "two floor squares, the wall for three, then rock for two a square";
    EXPECT_EQ(level_cell(hx + 4 + corridor, hy).terrain, terrain_stone);
    EXPECT_TRUE(sight_clear_map[hy][hx + 3] && sight_clear_map[hy][hx + 4]) << "the opened squares let sight through";
}

TEST_F(DiggingBeam, TheOverlayTrailsTheBeamInSightAndIsWipedAtTheEnd) {
    const int beam = cmap_to_glyph(symbol_dig_beam);
    level_cell(target_x, hy).terrain = terrain_room;
    port_recorder::calls.clear();
    int depth = zap_east(7);
    // Glyphs wait in a buffer until they are flushed. Without this the recorder could miss the
    // last changes, including those that wipe the beam.
    flush_glyph_buffer(0);
    // Walking the draws in order gives two views: beam_at lists where the beam was shown and in
    // what order, while last_at keeps the final glyph of each column, which must no longer be the
    // beam.
    std::vector<int> beam_at, last_at(map_columns, -1);
    for (const port_recorder::call &c : port_recorder::draws()) {
        if (c.y != hy) continue;
        if (c.glyph == beam) beam_at.push_back(c.x);
        last_at[c.x] = c.glyph;
    }
    EXPECT_EQ(beam_at, (std::vector<int>{hx + 1, hx + 2})) << "squares out of sight show no beam";
    EXPECT_NE(last_at[hx + 1], beam);
    EXPECT_NE(last_at[hx + 2], beam);
    EXPECT_EQ(pauses, 2 + (depth - 1) / 2) << "every square of the beam pauses once";
}

// In a maze the beam ends at the first square it has to dig, whatever depth is left, and a wall
// becomes room floor, not a doorway. Hard squares answer with a message the hero has to see, so
// the blind row expects silence.
TEST_F(DiggingBeam, InAMazeWallsStopTheBeamAndHardOnesGlow) {
    struct row {
        const char *what;
        int8_t terrain;
        uint8_t flags;
        bool blind;
        int8_t after;
        const char *text;
    } rows[] = {
        {"wall", terrain_hwall, 0, false, terrain_room, ""},
        {"hard wall", terrain_hwall, wall_nondiggable, false, terrain_hwall, "The wall glows then fades."},
        {"hard wall, blind", terrain_hwall, wall_nondiggable, true, terrain_hwall, ""},
        {"tree", terrain_tree, 0, false, terrain_room, ""},
        {"hard tree", terrain_tree, wall_nondiggable, false, terrain_tree, "The tree shudders but is unharmed."},
        {"stone", terrain_stone, 0, false, terrain_corridor, ""},
        {"hard stone", terrain_stone, wall_nondiggable, false, terrain_stone, "The rock glows then fades."},
        {"closed door", terrain_door, door_closed, false, terrain_door, "The door is razed!"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        TearDown();
        SetUp();
        current_level.level_flags.features |= level_is_maze;
        if (r.blind) set_property_timeout(prop_blinded, 5);
        level_cell(target_x, hy).terrain = r.terrain;
        level_cell(target_x, hy).flags = r.flags;
        zap_east(21);
        EXPECT_EQ(level_cell(target_x, hy).terrain, r.after);
        if (*r.text) EXPECT_TRUE(said(r.text));
        else EXPECT_TRUE(port_recorder::lines.empty()) << port_recorder::lines.front();
        EXPECT_EQ(corridor_beyond(), 0) << "the beam stops at the square";
    }

    // Floor lets the beam through to the next wall of the maze.
    TearDown();
    SetUp();
    current_level.level_flags.features |= level_is_maze;
    // The target keeps its floor this time. The beam passes it, turns the first rock beyond into
    // corridor and stops, so the second rock is untouched.
    zap_east(21);
    EXPECT_EQ(level_cell(target_x + 1, hy).terrain, terrain_corridor);
    EXPECT_EQ(level_cell(target_x + 2, hy).terrain, terrain_stone);
}

// Both rounds run on one level without a reset, so 60 zaps with a bare head and 60 with the helmet
// drop 120 rocks on the hero's square. The damage runs from 1 to 6, and the helmet holds it to 2
// at most.
TEST_F(DiggingBeam, UpwardARockFallsAndAHardHelmetSoftensIt) {
    object *rock_pile = nullptr;
    for (bool helmet : {false, true}) {
        SCOPED_TRACE(helmet ? "iron helmet" : "bare head");
        if (helmet) {
            object *h = addinv(make_object(kind_dwarvish_iron_helm, false, false));
            Setworn(h, worn_bit_helmet);
        }
        int highest = 0, lowest = 99;
        for (int i = 0; i < 60; ++i) {
            // Full health before each zap makes 30 minus what is left the damage of that one rock,
            // and keeps 60 of them from killing the hero.
            hero.hp = hero.hp_max = 30;
            port_recorder::lines.clear();
            zap(-1);
            int damage = 30 - hero.hp;
            highest = std::max(highest, damage);
            lowest = std::min(lowest, damage);
        }
        EXPECT_EQ(lowest, 1);
        EXPECT_EQ(highest, helmet ? 2 : 6);
        EXPECT_TRUE(said("You loosen a rock from the ceiling."));
        EXPECT_TRUE(said("It falls on your head!"));
        EXPECT_FALSE(said("The beam bounces off the stairs and hits the ceiling."));
        rock_pile = object_of_kind_at(kind_rock, hx, hy);
    }
    ASSERT_NE(rock_pile, nullptr);
    EXPECT_EQ(rock_pile->quantity, 120) << "the rocks merge into one pile";
    EXPECT_TRUE(rock_pile->appearance_seen);
    EXPECT_EQ(trap_at_spot(hx, hy), nullptr);
}

// Stairs and ladders turn the downward beam back to the ceiling, so a rock falls as if he had
// zapped upward, and neither a hole nor a change of terrain follows.
TEST_F(DiggingBeam, DownOnStairsTheBeamBouncesAndUnderWaterNothingHappens) {
    for (int8_t stairs : {terrain_stairs, terrain_ladder}) {
        port_recorder::lines.clear();
        level_cell(hx, hy).terrain = stairs;
        zap(1);
        EXPECT_TRUE(said(stairs == terrain_ladder ? "The beam bounces off the ladder and hits the ceiling."
                                                  : "The beam bounces off the stairs and hits the ceiling."));
        EXPECT_TRUE(said("You loosen a rock from the ceiling."));
        EXPECT_EQ(level_cell(hx, hy).terrain, stairs);
        EXPECT_EQ(trap_at_spot(hx, hy), nullptr);
    }
    level_cell(hx, hy).terrain = terrain_room;
    port_recorder::lines.clear();
    hero.state_bits |= state_under_water;
    // Taken just before the zaps, because the rocks of the two bounces have already cost the hero
    // some health.
    int hp = hero.hp;
    zap(-1);
    zap(1);
    EXPECT_TRUE(port_recorder::lines.empty());
    EXPECT_EQ(hero.hp, hp);
    EXPECT_EQ(trap_at_spot(hx, hy), nullptr);
    hero.state_bits &= static_cast<uint8_t>(~state_under_water);
}

// The two swallowers that have a body to pierce are left with 1 hit point and let the hero out,
// each with its own message. The cloud and the elemental keep their 40 and hold him, without a
// word.
TEST_F(DiggingBeam, InsideAnEngulferTheBeamCutsItsWayOut) {
    struct row {
        int kind;
        bool out;
        const char *text;
    } rows[] = {
        {mk_purple_worm, true, "You pierce the purple worm's stomach wall!"},
        {mk_lurker_above, true, "You get expelled from the lurker above with a squelch!"},
        {mk_fog_cloud, false, ""},
        {mk_air_elemental, false, ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(kind_of(r.kind)->name);
        TearDown();
        SetUp();
        monster *m = spawn_monster(r.kind, hx + 1, hy, 0);
        ASSERT_NE(m, nullptr);
        m->hit_points = m->max_hit_points = 40;
        // Being engulfed takes both parts: the state bit and the monster that holds him. They are
        // set by hand here and cleared at the end of the row, before the next TearDown can free
        // the monster he would still point to.
        hero.state_bits |= state_engulfed;
        hero.holder = m;
        hero.dx = 1;
        hero.dy = hero.dz = 0;
        port_recorder::lines.clear();
        digging_zap();
        EXPECT_EQ(hero_engulfed(), !r.out);
        EXPECT_EQ(m->hit_points, r.out ? 1 : 40);
        if (*r.text) EXPECT_TRUE(said(r.text));
        else EXPECT_TRUE(port_recorder::lines.empty());
        EXPECT_FALSE(said("You get regurgitated!"));
        EXPECT_EQ(level_cell(hx + 2, hy).terrain, terrain_room) << "no beam crosses the level";
        hero.state_bits &= static_cast<uint8_t>(~state_engulfed);
        hero.holder = nullptr;
    }
}

// On a real level of the dungeon: the dig down with its thresholds, the
// fall to the level below, and the hole that a hero up in the air stays
// over.
class DiggingDown : public LevelChange {
protected:
    object *pick = nullptr;
    // The recorder and the key answer are set after LevelChange has prepared its own game. The
    // hero is moved to open floor before the tests dig, since each of them works on the square
    // under him.
    void SetUp() override {
        LevelChange::SetUp();
        port_recorder::install();
        active_port.query_answer_key = answer_key;
        keys.clear();
        for (int attribute = 0; attribute < attribute_count; ++attribute)
            hero.attributes.attr_current[attribute] = hero.attributes.attr_max[attribute] = 16;
        hero.hp = hero.hp_max = 20;
        pick = make_object(kind_pick_axe, false, false);
        pick->enchantment = 0;
        pick->cursed = pick->blessed = false;
        pick = addinv(pick);
        set_primary_weapon(pick);
        ASSERT_TRUE(find_open_floor());
        clear_dig_context();
    }
    void TearDown() override {
        current_occupation = nullptr;
        clear_dig_context();
        port_recorder::remove();
        LevelChange::TearDown();
    }
    bool find_open_floor() {
        // Takes the first plain floor square, column by column and away from the map's edges, and
        // moves the hero there. Traps, objects and monsters would change what digging does, and a
        // fill other than floor would put liquid where the tests expect a pit or a hole. If no
        // square fits it returns false and SetUp fails.
        for (int x = 2; x < map_columns - 1; ++x)
            for (int y = 1; y < map_rows - 1; ++y)
                if (level_cell(x, y).terrain == terrain_room && !trap_at_spot(x, y) && !object_piles[x][y] &&
                    !unburied_monster_at(x, y) && fill_terrain_for_hole(x, y) == terrain_room) {
                    put_hero_at(x, y);
                    return true;
                }
        return false;
    }
};

// The dig down stops twice. The turn that takes the effort past 50 makes the pit and ends the
// occupation, and the tool has to be applied again to go on to the hole.
TEST_F(DiggingDown, APitPastFiftyThenAHolePastTwoHundredFiftyDropsTheHero) {
    keys = {'>'};
    ASSERT_EQ(apply_digging_tool(pick), 1);
    EXPECT_TRUE(port_recorder::reported("You start digging downward."));
    int turns = 0;
    while (dig_turn()) {
        // Runs only after turns that let the dig go on, so it shows that no pit comes at 50 or
        // below. The check after the loop covers the turn that crossed the line.
        EXPECT_LE(dig_context.effort, 50);
        EXPECT_EQ(trap_at_spot(hero.x, hero.y), nullptr);
        ASSERT_LT(++turns, 100);
    }
    EXPECT_GT(dig_context.effort, 50) << "the pit comes on the first turn past 50";
    level_trap *pit = trap_at_spot(hero.x, hero.y);
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit->kind, trap_pit);
    EXPECT_TRUE(port_recorder::reported("You dig a pit in the floor."));
    EXPECT_EQ(hero.trap_type, hold_pit);
    EXPECT_GE(hero.trap_turns, 2);

    port_recorder::lines.clear();
    keys = {'>'};
    ASSERT_EQ(apply_digging_tool(pick), 1);
    EXPECT_TRUE(port_recorder::reported("You start digging downward."));
    int last = 0;
    while (dig_turn()) {
        EXPECT_LE(dig_context.effort, 250);
        // Kept from the last turn that went on, because finishing the hole clears the context and
        // its effort then reads 0. A value above 220 means that the next turn, adding up to 30,
        // could pass 250.
        last = dig_context.effort;
        ASSERT_LT(++turns, 200);
    }
    EXPECT_GT(last, 250 - 30) << "the hole needs more than 250";
    EXPECT_EQ(trap_at_spot(hero.x, hero.y)->kind, trap_hole);
    EXPECT_TRUE(port_recorder::reported("You dig a hole through the floor."));
    EXPECT_TRUE(port_recorder::reported("You fall through..."));
    EXPECT_EQ(dig_context.effort, 0);
    // The fall is only booked here: the hero's next level is set to 2, while the trap read above
    // is still on the level he is leaving.
    EXPECT_NE(hero.pending_level_flags, 0);
    EXPECT_EQ(hero.pending_level.level, 2);
}

TEST_F(DiggingDown, AHeroUpInTheAirStaysAndTheObjectsFallAlone) {
    hero.properties[prop_levitation].extrinsic = worn_bit_cloak;
    for (int i = 0; i < 30; ++i) {
        object *o = make_object(kind_dagger, false, false);
        o->enchantment = static_cast<int8_t>(i % 7);  // no two alike
        place_object(o, hero.x, hero.y);
    }
    // Makes the hole at once, without tool or effort, with the hero as the digger. Levitation
    // keeps him over it, so no change of level is booked for him.
    digactualhole(hero.x, hero.y, &hero_monster, trap_hole);
    EXPECT_TRUE(port_recorder::reported("You dig a hole through the floor."));
    EXPECT_FALSE(port_recorder::reported("You fall through..."));
    EXPECT_EQ(hero.pending_level_flags, 0);
    int gone = 0;
    // Objects that fall wait in this list for the level below. At least one has to be there; how
    // many of the 30 go is left open.
    for (object *o = migrating_objects; o; o = o->next) ++gone;
    EXPECT_GT(gone, 0);
}

// One zap downward makes the hole straight away, with no pit first and no dig_turn, and the fall
// is booked as after a dig by hand.
TEST_F(DiggingDown, TheBeamDownDigsAHoleAndTheHeroFallsThrough) {
    hero.dx = hero.dy = 0;
    hero.dz = 1;
    digging_zap();
    level_trap *hole = trap_at_spot(hero.x, hero.y);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->kind, trap_hole);
    EXPECT_TRUE(port_recorder::reported("You dig a hole through the floor."));
    EXPECT_TRUE(port_recorder::reported("You fall through..."));
    EXPECT_EQ(hero.pending_level.level, 2);
}

// No key is queued, so a question about the direction would be answered with escape. That the dig
// starts shows that the command itself supplies the way down when the hero wields a pick on plain
// floor.
TEST_F(DiggingDown, TheDownCommandDigsWithAutodig) {
    gflags.autodig = true;
    EXPECT_EQ(go_down_command(), 1);
    EXPECT_TRUE(port_recorder::reported("You start digging downward."));
    EXPECT_EQ(current_occupation, dig_turn);
    gflags.autodig = false;
}

}  // namespace
