// Trap records: making and changing traps, the hero held by them, the
// rolling boulder's launch spot, the land mine's pit, floor traps destroyed
// by other effects, and the kinds of random traps.

#include <set>

#include "level_creation_fixture.h"
#include "monsters/monster_creation.h"
#include "objects/objects.h"
#include "objects/random_objects.h"

namespace {

using Traps = LevelCreation;

TEST_F(Traps, NewTrapsAreHiddenExceptHolesAndGoOnTheHeadOfTheList) {
    for (int x = 10; x <= 20; ++x) level_cell(x, 5).terrain = terrain_room;
    // The order of these two calls matters: the hole is made last, so it must be the head of the
    // list with the arrow trap behind it.
    level_trap *a = create_trap_at(10, 5, trap_arrow);
    level_trap *h = create_trap_at(12, 5, trap_hole);
    ASSERT_TRUE(a && h);
    EXPECT_FALSE(a->seen);
    EXPECT_TRUE(h->seen);
    EXPECT_EQ(current_level.traps, h);
    EXPECT_EQ(h->next, a);
    EXPECT_EQ(trap_at_spot(10, 5), a);
    EXPECT_EQ(trap_at_spot(11, 5), nullptr);
    // In a new trap -1 stands for no destination and no launch spot.
    EXPECT_EQ(a->destination.dungeon, -1);
    EXPECT_EQ(a->launch_x, -1);
    // Changing a trap keeps its record and place in the list.
    level_trap *again = create_trap_at(10, 5, trap_dart);
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->kind, trap_dart);
    EXPECT_EQ(h->next, a);
    // Seen is set through reveal_trap here, since the change of kind before it says nothing about
    // whether the trap is known.
    reveal_trap(a);
    EXPECT_TRUE(a->seen);
    remove_trap(h);
    EXPECT_EQ(current_level.traps, a);
    EXPECT_EQ(trap_at_spot(12, 5), nullptr);
}

TEST_F(Traps, AStatueTakesWhatItsMonsterCarriedAndTheMonsterGoes) {
    for (int x = 10; x <= 20; ++x) level_cell(x, 5).terrain = terrain_room;
    monster *orc = spawn_monster(mk_hill_orc, 12, 5, spawn::no_inventory);
    ASSERT_NE(orc, nullptr);
    object *helm = make_object(kind_orcish_helm, false, false);
    add_to_minv(orc, helm);
    // Marked as worn by hand, so that the check below can show the mark being cleared when the
    // helmet moves into the statue.
    helm->worn_mask = worn_bit_helmet;
    object *statue = make_corpse_or_statue(kind_statue, nullptr, mk_hill_orc, 14, 5, false);
    ASSERT_NE(statue, nullptr);
    // Taken before the move, because the statue's weight must grow with its contents and agree
    // with a fresh object_weight.
    const uint32_t empty_weight = statue->weight;

    statue_takes_monster_items(statue, orc);
    // The very same object is moved, not a copy, and the orc was made without inventory, so the
    // helmet heads the contents.
    EXPECT_EQ(statue->contents, helm);
    EXPECT_EQ(helm->worn_mask, 0u);
    EXPECT_EQ(statue->weight, static_cast<uint32_t>(object_weight(statue)));
    EXPECT_GT(statue->weight, empty_weight);
    EXPECT_EQ(current_level.monsters[12][5], nullptr);
    EXPECT_EQ(object_piles[12][5], nullptr) << "no corpse";
}

TEST_F(Traps, AMagicPortalIsNeverReplaced) {
    level_cell(30, 10).terrain = terrain_room;
    level_trap *p = create_trap_at(30, 10, trap_magic_portal);
    ASSERT_TRUE(p);
    p->destination = {2, 1};
    // The refusal is a null result, so callers of create_trap_at have to expect one. The portal
    // keeps its kind and its destination.
    EXPECT_EQ(create_trap_at(30, 10, trap_pit), nullptr);
    EXPECT_EQ(p->kind, trap_magic_portal);
    EXPECT_EQ(p->destination.dungeon, 2);
}

TEST_F(Traps, ChangingTheTrapUnderAHeldHero) {
    // The hold survives only where the new trap holds in the same way: the two kinds of pit may
    // change into each other, and a kind may be replaced by itself. Any other change in the rows
    // frees the hero.
    struct row {
        int held_by, old_kind, new_kind;
        bool still_held;
    };
    const row rows[] = {
        {hold_bear_trap, trap_bear, trap_pit, false},
        {hold_pit, trap_pit, trap_spiked_pit, true},
        {hold_pit, trap_spiked_pit, trap_pit, true},
        {hold_pit, trap_pit, trap_web, false},
        {hold_web, trap_web, trap_web, true},
        {hold_bear_trap, trap_bear, trap_bear, true},
    };
    level_cell(40, 10).terrain = terrain_room;
    hero.x = 40;
    hero.y = 10;
    for (const row &r : rows) {
        // Starts each row without traps, so the first create_trap_at makes a new trap and the
        // second one changes it under the hero.
        free_level_contents();
        create_trap_at(40, 10, r.old_kind);
        hero.trap_turns = 5;
        hero.trap_type = r.held_by;
        create_trap_at(40, 10, r.new_kind);
        EXPECT_EQ(hero.trap_turns != 0, r.still_held) << r.old_kind << " -> " << r.new_kind;
    }
}

TEST_F(Traps, PitsOpenTheSquareTheyAreDugIn) {
    struct row {
        int terrain;
        uint8_t features, layout;
        int becomes;
    };
    const row rows[] = {
        {terrain_stone, 0, 0, terrain_corridor},
        {terrain_scorr, 0, 0, terrain_corridor},
        {terrain_fountain, 0, 0, terrain_room},
        {terrain_hwall, 0, 0, terrain_door},
        {terrain_sdoor, level_is_maze, 0, terrain_room},
        {terrain_vwall, 0, level_cavernous, terrain_corridor},
        {terrain_corridor, 0, 0, terrain_corridor},
    };
    for (const row &r : rows) {
        free_level_contents();
        // The level flags decide what an opened wall becomes: a door on a plain level, room floor
        // in a maze, a corridor in a cavern.
        current_level.level_flags.features = r.features;
        current_level.level_flags.layout = r.layout;
        level_cell(20, 8).terrain = static_cast<int8_t>(r.terrain);
        // Fills the low state bits along with the light. Digging must clear the first and keep the
        // second, or the new terrain would read the old one's state as its own.
        level_cell(20, 8).flags = 0x1F | cell_lit;
        create_trap_at(20, 8, trap_pit);
        EXPECT_EQ(level_cell(20, 8).terrain, r.becomes) << r.terrain;
        EXPECT_EQ(level_cell(20, 8).flags, cell_lit) << "state bits cleared";
    }
}

TEST_F(Traps, ARollingBoulderInAShortCorridorLaunchesFromItself) {
    // A corridor three squares long: no direction has two clear squares on both sides.
    for (int x = 30; x <= 32; ++x) level_cell(x, 10).terrain = terrain_corridor;
    level_trap *t = create_trap_at(31, 10, trap_rolling_boulder);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->launch_x, 31);
    EXPECT_EQ(t->launch_y, 10);
    // Both ends are the trap's own square, packed as 31 + 10 * 256 = 2591. This is the form that
    // springs without a boulder.
    EXPECT_EQ(t->launch_data, (31 | (10 << 8)));
    EXPECT_EQ(current_level.objects[31][10], nullptr) << "no boulder";
}

TEST_F(Traps, ARollingBoulderInALongCorridorGetsABoulderAndAFarEnd) {
    // The trap at 35 has 25 clear squares on either side, so the rolled distance is never cut
    // short by the corridor's ends.
    for (int x = 10; x <= 60; ++x) level_cell(x, 10).terrain = terrain_corridor;
    level_trap *t = create_trap_at(35, 10, trap_rolling_boulder);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->launch_y, 10);
    int distance = std::abs(t->launch_x - 35);
    EXPECT_GE(distance, 2);
    EXPECT_LE(distance, 8);
    // Unpacks the far end, x from the low byte and y from the next.
    int far_x = t->launch_data & 0xFF, far_y = (t->launch_data >> 8) & 0xFF;
    EXPECT_EQ(far_y, 10);
    // The trap lies midway between both ends: a launch spot at x 30 goes with a far end at x 40.
    EXPECT_EQ(far_x - 35, 35 - t->launch_x) << "the far end lies opposite the launch spot";
    object *boulder = current_level.objects[t->launch_x][t->launch_y];
    ASSERT_NE(boulder, nullptr);
    EXPECT_EQ(boulder->kind, kind_boulder);
}

TEST_F(Traps, ALandMineLeavesARevealedPitThatIsNotTheHeros) {
    level_cell(25, 7).terrain = terrain_door;
    level_cell(25, 7).flags = door_closed | cell_horizontal;
    level_trap *t = create_trap_at(25, 7, trap_land_mine);
    ASSERT_TRUE(t);
    t->made_by_hero = true;
    // Set beforehand to show what the change into a pit keeps: once stays, while made_by_hero is
    // dropped.
    t->once = true;
    explode_land_mine(t);
    EXPECT_EQ(t->kind, trap_pit);
    EXPECT_TRUE(t->seen);
    EXPECT_TRUE(t->once);
    EXPECT_FALSE(t->made_by_hero);
    // Only the door's state changes to broken; its direction bit shares the same flags and must
    // survive.
    EXPECT_EQ(level_cell(25, 7).flags & door_state_mask, door_broken);
    EXPECT_TRUE(level_cell(25, 7).flags & cell_horizontal);
}

TEST_F(Traps, OnlyFloorTrapsAreDestroyedAndTheirCaptiveFreed) {
    for (int x = 10; x <= 14; ++x) level_cell(x, 5).terrain = terrain_room;
    level_trap *bear = create_trap_at(10, 5, trap_bear);
    level_trap *arrow = create_trap_at(11, 5, trap_arrow);
    hero.x = 10;
    hero.y = 5;
    hero.trap_turns = 4;
    hero.trap_type = hold_bear_trap;
    // An arrow trap is not a floor trap, so it is refused and left in the list.
    EXPECT_FALSE(destroy_floor_trap(arrow));
    EXPECT_EQ(trap_at_spot(11, 5), arrow);
    // The hero stands on this square, held by the trap, so destroying it must also end the hold.
    EXPECT_TRUE(destroy_floor_trap(bear));
    EXPECT_EQ(trap_at_spot(10, 5), nullptr);
    EXPECT_EQ(hero.trap_turns, 0);
    EXPECT_FALSE(destroy_floor_trap(nullptr));
}

TEST_F(Traps, ABoulderThatNothingTakesStaysOnThePit) {
    level_cell(15, 5).terrain = terrain_room;
    create_trap_at(15, 5, trap_pit);
    object *boulder = make_object(kind_boulder, false, false);
    place_object(boulder, 15, 5);
    bool settled = settle_boulder_in_pit(15, 5);
    // The boulder may be gone once the call returns true, so it is looked at only after a false
    // result.
    if (!settled) {
        EXPECT_EQ(current_level.objects[15][5], boulder) << "nothing took it: it stays";
    }
    // There is no pit on this square, so there is nothing to settle into.
    EXPECT_FALSE(settle_boulder_in_pit(16, 5));
}

TEST_F(Traps, RandomTrapsAtDifficultyOne) {
    hero.level = {0, 1};
    // The set below holds for difficulty 1 only, so the level chosen is checked before any draw.
    ASSERT_EQ(generation_difficulty(), 1);
    const std::set<int> never = {trap_land_mine, trap_rolling_boulder, trap_sleeping_gas, trap_spiked_pit,
                                 trap_level_teleport, trap_web, trap_statue, trap_polymorph,
                                 trap_magic_portal, trap_fire};
    std::set<int> made;
    // Enough draws to make chance misses negligible: at one in seven a hole should turn up about
    // 714 times.
    for (int i = 0; i < 5000; ++i) {
        int kind = random_level_trap_kind();
        ASSERT_GE(kind, 1);
        ASSERT_LE(kind, trap_kind_count);
        EXPECT_EQ(never.count(kind), 0u) << kind;
        made.insert(kind);
    }
    EXPECT_TRUE(made.count(trap_hole)) << "a hole stands one draw in seven";
    EXPECT_TRUE(made.count(trap_teleport));
    // Teleport traps were just shown to occur, so their absence from now on is due to this flag.
    current_level.level_flags.features |= level_no_teleport;
    for (int i = 0; i < 2000; ++i) EXPECT_NE(random_level_trap_kind(), trap_teleport);
}

TEST_F(Traps, PlacedTrapsKeepOffFurnitureAndHolesBecomeRocksWhereNothingFalls) {
    hero.level = {0, main_levels};  // the bottom: nothing falls through
    ASSERT_TRUE(append_room(10, 5, 14, 8, false, room_ordinary, false));
    level_cell(12, 6).terrain = terrain_fountain;
    // Trap doors are asked for, yet on the bottom level each one placed must come out as a falling
    // rock trap.
    for (int i = 0; i < 40; ++i) place_random_trap(trap_trap_door, false, &room_table[0], nullptr);
    int traps = 0;
    for (level_trap *t = current_level.traps; t; t = t->next, ++traps) {
        EXPECT_EQ(t->kind, trap_falling_rock);
        EXPECT_FALSE(t->x == 12 && t->y == 6);
        EXPECT_TRUE(t->x >= 10 && t->x <= 14 && t->y >= 5 && t->y <= 8);
    }
    // The number is left open. The room has 5 * 4 = 20 squares, one taken by the fountain, so 40
    // calls cannot give 40 separate traps.
    EXPECT_GT(traps, 0);
    // A given spot on water takes no trap.
    level_cell(30, 10).terrain = terrain_pool;
    map_pos water = {30, 10};
    // With a given position no room is needed, so the room is null here where the calls above
    // passed one and no position.
    place_random_trap(trap_arrow, false, nullptr, &water);
    EXPECT_EQ(trap_at_spot(30, 10), nullptr);
}

}  // namespace
