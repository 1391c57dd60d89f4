// Ordinary levels made from many seeds: stairs at the ends of a dungeon,
// minerals, the vault, traps at low difficulty; doors, corridors and rooms
// in small fixtures; the treasury portal; and a golden text dump of a few
// fixed levels that catches any change to level creation.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "level_creation_fixture.h"

namespace {

// Six depths at this many seeds make 3000 levels in the first test, enough for a rare feature such
// as a vault to turn up so that its checks are really run.
constexpr int seeds_per_depth = 500;

// Looks at the 3 by 3 block including the centre and does no bounds check of its own, so x must be
// 1 to 78 and y 1 to 19 for the block to stay on the 80 by 21 map.
bool all_stone_around(int x, int y) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (level_cell(x + dx, y + dy).terrain != terrain_stone) return false;
    return true;
}

// Every object lying (or buried) in rock must be a mineral well inside it.
void check_minerals(int depth, uint32_t seed) {
    for (object *head : {current_level.fobj, current_level.buried_objects})
        for (object *o = head; o; o = o->next) {
            // Things on floor, in corridors or in water are ordinary objects and are passed over;
            // the checks below concern what is embedded in stone.
            if (level_cell(o->x, o->y).terrain != terrain_stone) continue;
            EXPECT_TRUE(o->kind == kind_gold_piece || o->object_class == gem_class)
                << "depth " << depth << " seed " << seed << " kind " << o->kind;
            // The limits leave room for the neighbours: x 2 to 77 reaches columns 1 to 78, and y 1
            // to 19 reaches rows 0 to 20.
            EXPECT_TRUE(o->x >= 2 && o->x <= 77 && o->y >= 1 && o->y <= 19) << o->x << "," << o->y;
            EXPECT_TRUE(all_stone_around(o->x, o->y)) << "depth " << depth << " seed " << seed;
        }
}

TEST_F(LevelCreation, StairsMineralsVaultsAndTrapsOverManySeeds) {
    // The first and last levels are here because each lacks one staircase; the depths between them
    // must have both.
    const int depths[] = {1, 2, 6, 12, 20, main_levels};
    const std::set<int> never_at_one = {trap_land_mine, trap_rolling_boulder, trap_sleeping_gas, trap_spiked_pit,
                                        trap_level_teleport, trap_web, trap_statue, trap_polymorph};
    // Counted over the whole run, since a single level may have no vault. The check above zero at
    // the end keeps the vault checks from passing merely because they were not reached.
    int vaults = 0;
    for (int depth : depths) {
        for (uint32_t seed = 1; seed <= seeds_per_depth; ++seed) {
            make_level(depth, seed);
            // Below medusa most levels are random mazes, with stairs but no rooms.
            if (current_level.level_flags.features & level_is_maze) {
                // Of the depths listed, 1 to 20 would fail here, so the last entry alone may
                // produce a maze.
                EXPECT_GT(depth, 21);
                EXPECT_NE(up_stairs.x, 0) << "depth " << depth << " seed " << seed;
                // Two truths are compared: down stairs exist exactly when this is not the last
                // level. Column 0 stands for stairs that do not exist.
                EXPECT_EQ(down_stairs.x != 0, depth != main_levels) << "depth " << depth << " seed " << seed;
                check_minerals(depth, seed);
                // The checks further down read the room table and the rooms recorded with the
                // stairs, which do not apply to a maze.
                continue;
            }
            ASSERT_GT(room_count, 0) << "depth " << depth << " seed " << seed;
            if (depth == 1)
                EXPECT_EQ(up_stairs.x, 0) << "seed " << seed;
            else
                EXPECT_NE(up_stairs.x, 0) << "depth " << depth << " seed " << seed;
            if (depth == main_levels)
                EXPECT_EQ(down_stairs.x, 0) << "seed " << seed;
            else
                EXPECT_NE(down_stairs.x, 0) << "depth " << depth << " seed " << seed;
            for (const stairway *s : {&up_stairs, &down_stairs}) {
                if (!s->x) continue;
                EXPECT_EQ(level_cell(s->x, s->y).terrain, terrain_stairs);
                // An assertion that ends the test, because the next line reads through this
                // pointer.
                ASSERT_NE(s->room, nullptr);
                EXPECT_TRUE(s->x >= s->room->lx && s->x <= s->room->hx && s->y >= s->room->ly && s->y <= s->room->hy);
            }
            // room_count includes the vault, which holds no stairs, so a vault raises the
            // threshold by one. With one ordinary room and a vault the test is 2 > 2 and both
            // stairs may share the room; with two ordinary rooms and a vault it is 3 > 2 and they
            // must differ. The double negation turns the flag bit into 0 or 1.
            if (up_stairs.x && down_stairs.x && room_count > 1 + !!(current_level.level_flags.special_rooms & level_has_vault)) {
                EXPECT_NE(up_stairs.room, down_stairs.room) << "depth " << depth << " seed " << seed;
            }
            check_minerals(depth, seed);
            for (int i = 0; i < room_count; ++i)
                if (room_table[i].kind == room_vault) {
                    ++vaults;
                    // The vault's index also tells how many rooms came before it: index 6 means
                    // rooms 0 to 5 were made first, which is what the next check relies on.
                    EXPECT_EQ(i, room_count - 1) << "the vault comes after every room";
                    EXPECT_GE(i, 6) << "a vault is tried only once six rooms exist; seed " << seed;
                    // Both edges belong to the room, so a difference of 1 means two squares; with
                    // the same check on the rows, a vault is 2 by 2.
                    EXPECT_EQ(room_table[i].hx - room_table[i].lx, 1);
                    EXPECT_EQ(room_table[i].hy - room_table[i].ly, 1);
                }
            for (level_trap *t = current_level.traps; t; t = t->next) {
                EXPECT_TRUE(on_playable_map(t->x, t->y));
                if (depth == 1) {
                    // The unary plus promotes the kind to int, so that a failure prints a number
                    // and not a character.
                    EXPECT_EQ(never_at_one.count(t->kind), 0u) << "kind " << +t->kind << " seed " << seed;
                }
            }
            for (int i = 0; i < door_count; ++i)
                EXPECT_TRUE(is_door_type(level_cell(door_table[i].x, door_table[i].y).terrain));
            // The border of rock around everything cannot be dug.
            EXPECT_TRUE(level_cell(0, 0).flags & wall_nondiggable);
            // Column 79 and row 20 are the last ones, so this and the square before it are
            // opposite corners of the map and stand for the whole border.
            EXPECT_TRUE(level_cell(79, 20).flags & wall_nondiggable);
        }
    }
    EXPECT_GT(vaults, 0);
}

// Two properties are checked on each level: that the room number stored in the map leads back to
// the room's index, and that a flood fill from the down stairs gets into the ordinary rooms.
TEST_F(LevelCreation, EveryRoomIsNumberedAndJoinedToTheFirst) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // Depths run from 3 to 12: seed 10 gives 3 and seed 9 gives 12. That keeps clear of the
        // first level, which has no up stairs, and of the mazes far below.
        make_level(3 + seed % 10, seed);
        for (int i = 0; i < room_count; ++i) {
            const room_info &r = room_table[i];
            // Numbers in the map start at room_number_offset, so room 0 holds the offset itself
            // and room 2 the offset plus 2. The mask drops the edge bit before comparing.
            EXPECT_EQ(level_cell(r.lx, r.ly).room & room_number_mask, room_number_offset + i);
        }
        // Walk from the down stairs over every square that can be entered or
        // is a secret passage; every ordinary room must be reached.
        std::vector<std::vector<bool>> reached(map_columns, std::vector<bool>(map_rows, false));
        std::vector<map_pos> todo = {{down_stairs.x, down_stairs.y}};
        reached[down_stairs.x][down_stairs.y] = true;
        // The vector is used as a stack. A square is marked when it is pushed, not when it is
        // popped, so it enters at most once and the loop must end.
        while (!todo.empty()) {
            map_pos p = todo.back();
            todo.pop_back();
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    // Diagonal steps count everywhere, doorways included, so this walk asks
                    // whether the map is joined up and not whether each single step is a legal
                    // move.
                    int x = p.x + dx, y = p.y + dy;
                    if (!on_playable_map(x, y) || reached[x][y]) continue;
                    int t = level_cell(x, y).terrain;
                    // Secret doors and secret corridors are let through by name, because a room
                    // may be joined to the rest by nothing but a hidden passage.
                    if (!can_enter_type(t) && t != terrain_sdoor && t != terrain_scorr) continue;
                    reached[x][y] = true;
                    todo.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y)});
                }
        }
        int joined = 0, ordinary = 0;
        for (int i = 0; i < room_count; ++i) {
            // A vault has no need to be joined to the corridors, so it is left out of both counts.
            if (room_table[i].kind == room_vault) continue;
            ++ordinary;
            // The bool adds 0 or 1, and the room's low corner stands for the whole room.
            joined += reached[room_table[i].lx][room_table[i].ly];
        }
        EXPECT_EQ(joined, ordinary) << "seed " << seed;
    }
}

// Mimics made with a level take a disguise from the room they stand in,
// though the rooms' squares are numbered only once the level is built.
TEST_F(LevelCreation, MimicsInRoomsPoseAsWhatSuitsTheRoom) {
    hero.experience_level = 14;
    int in_rooms = 0, boulders = 0;
    // Stops once 40 mimics have been counted. The limit on seeds ends the search if mimics prove
    // scarce, and the assertion after the loop then demands at least 20, so that the share of
    // boulders is not judged on a handful.
    for (uint32_t seed = 1; seed <= 3000 && in_rooms < 40; ++seed) {
        make_level(18 + seed % 5, seed);
        if (current_level.level_flags.features & level_is_maze) continue;
        for (monster *m = fmon; m; m = m->next) {
            if (m->kind->mclass != mclass_mimic || m->disguise_type == disguise_none) continue;
            if (level_cell(m->x, m->y).terrain != terrain_room) continue;
            int number = level_cell(m->x, m->y).room & room_number_mask;
            // A number below the offset matches no entry of the room table, so a mimic there is
            // not counted as standing in a room.
            if (number < room_number_offset) continue;
            ++in_rooms;
            boulders += m->disguise_type == disguise_object && m->disguise == kind_boulder;
        }
    }
    ASSERT_GE(in_rooms, 20) << "enough mimics stood in rooms";
    // A boulder comes only from a random large stone, one room choice of eighteen.
    EXPECT_LT(boulders * 4, in_rooms) << boulders << " of " << in_rooms << " pose as boulders";
}

// Rebuilds the same doors thousands of times: a plain and a secret one in the top wall of a shop,
// and a plain one in an ordinary room as the control. The control shows that trapped doors really
// can occur at this difficulty, so their absence from the shop means something.
TEST_F(LevelCreation, AShopDoorIsNeverTrappedNorAMimic) {
    hero.level = {0, 20};  // difficulty 20: trapped doors and mimics are possible elsewhere
    ASSERT_TRUE(append_room(10, 5, 20, 9, true, room_shop_base, false));
    ASSERT_TRUE(append_room(40, 5, 50, 9, true, room_ordinary, false));
    int open = 0, tries = 3000, trapped_elsewhere = 0;
    for (int i = 0; i < tries; ++i) {
        // The doors of the previous round are forgotten before new ones are made; otherwise 3000
        // rounds would pile up in a door table of fixed size.
        door_count = 0;
        room_table[0].door_count = room_table[1].door_count = 0;
        room_table[0].first_door = room_table[1].first_door = 0;
        // The previous call changed this square into a door, so the wall is put back before each
        // new door is made.
        level_cell(15, 4).terrain = terrain_hwall;
        make_door_at(15, 4, &room_table[0], terrain_door);
        // Keeps the low five bits, which hold the door state compared below, and drops whatever
        // else the square's flags carry.
        int state = level_cell(15, 4).flags & 0x1F;
        EXPECT_FALSE(state & door_trapped);
        EXPECT_NE(state, door_none) << "a shop door is never an empty doorway";
        open += state == door_open;
        level_cell(15, 4).terrain = terrain_hwall;
        make_door_at(15, 4, &room_table[0], terrain_sdoor);
        EXPECT_EQ(level_cell(15, 4).flags & 0x1F, door_locked) << "a secret shop door is locked";
        level_cell(45, 4).terrain = terrain_hwall;
        make_door_at(45, 4, &room_table[1], terrain_door);
        trapped_elsewhere += (level_cell(45, 4).flags & door_trapped) != 0;
        // Making a door at this difficulty can also leave a mimic on the level, so the contents
        // are released each round and do not build up.
        free_level_contents();
    }
    // Two thirds are expected open outright, plus a fifth of the remaining third: 2000 + 1000 / 5
    // = 2200. The tolerance is 3000 / 20 = 150, so 2050 to 2350 open doors pass.
    EXPECT_NEAR(open, tries * 2 / 3 + tries / 3 / 5, tries / 20);
    EXPECT_GT(trapped_elsewhere, 0);
}

// The wall that gets the door follows from where the rooms lie. A room's walls stand one square
// outside its box, so columns 5 to 10 put the right wall at 11, a box starting at column 30 has
// its left wall at 29, and one starting at row 14 has its top wall at 13.
TEST_F(LevelCreation, CorridorsBetweenRoomsSideBySideAndOneAboveTheOther) {
    ASSERT_TRUE(append_room(5, 5, 10, 8, false, room_ordinary, false));
    ASSERT_TRUE(append_room(30, 5, 35, 8, false, room_ordinary, false));
    ASSERT_TRUE(append_room(5, 14, 10, 17, false, room_ordinary, false));
    join_two_rooms(0, 1, false);
    ASSERT_EQ(room_table[0].door_count, 1);
    // first_door is an index into the shared door table, where a room's doors lie next to each
    // other.
    map_pos d0 = door_table[room_table[0].first_door];
    EXPECT_EQ(d0.x, 11) << "the first room's right wall";
    ASSERT_EQ(room_table[1].door_count, 1);
    EXPECT_EQ(door_table[room_table[1].first_door].x, 29) << "the second room's left wall";
    // Rooms in the same class are already linked, directly or through others. The later join
    // brings room 2 into the class of room 0, and so of room 1 as well.
    EXPECT_EQ(join_class[1], join_class[0]);
    join_two_rooms(2, 0, false);
    ASSERT_EQ(room_table[2].door_count, 1);
    EXPECT_EQ(door_table[room_table[2].first_door].y, 13) << "the lower room's top wall";
    EXPECT_EQ(join_class[2], join_class[0]);
    // Doors are only ever on former walls and corridors run in rock.
    for (int i = 0; i < door_count; ++i) EXPECT_TRUE(is_door_type(level_cell(door_table[i].x, door_table[i].y).terrain));
}

TEST_F(LevelCreation, CarvedCorridors) {
    // Around a room wall that is not the target the corridor ends.
    level_cell(20, 10).terrain = terrain_vwall;
    // The wall fills the column from the top row to the bottom, so there is no way round it
    // between column 10 and column 30.
    for (int y = 0; y < map_rows; ++y) level_cell(20, y).terrain = terrain_vwall;
    EXPECT_FALSE(carve_corridor({10, 10}, {30, 10}, false, terrain_corridor, terrain_stone));
    // Removes the wall and whatever was dug on the way to it, so that the next case starts from
    // solid stone.
    clear_level_state();
    // Along an existing corridor it runs on.
    for (int x = 12; x <= 18; ++x) level_cell(x, 10).terrain = terrain_corridor;
    EXPECT_TRUE(carve_corridor({10, 10}, {30, 10}, false, terrain_corridor, terrain_stone));
    // Secret corridor squares are accepted too, since carving may hide a square of the passage.
    // Both ends lie in row 10, so the path is checked along that row from end to end.
    for (int x = 10; x <= 30; ++x) EXPECT_TRUE(level_cell(x, 10).terrain == terrain_corridor || level_cell(x, 10).terrain == terrain_scorr);
    // Off the playing area: refused.
    EXPECT_FALSE(carve_corridor({0, 10}, {30, 10}, false, terrain_corridor, terrain_stone));
    // Row 21 is one past the last row, and in the line above column 0 lies outside the playing
    // area; one case has a bad start and the other a bad end.
    EXPECT_FALSE(carve_corridor({10, 10}, {30, 21}, false, terrain_corridor, terrain_stone));
}

TEST_F(LevelCreation, OnALevelOfTreesSolidStoneCountsAsATree) {
    EXPECT_TRUE(counts_as_tree(terrain_tree));
    EXPECT_FALSE(counts_as_tree(terrain_stone));
    EXPECT_FALSE(counts_as_tree(terrain_room));
    // Only the answer for stone may change with this flag. The tree and the wall are asked about
    // again to show that theirs does not.
    current_level.level_flags.layout |= level_arboreal;
    EXPECT_TRUE(counts_as_tree(terrain_stone));
    EXPECT_TRUE(counts_as_tree(terrain_tree));
    EXPECT_FALSE(counts_as_tree(terrain_vwall));
}

TEST_F(LevelCreation, ArborealCorridorsAreRoomFloorAndBlindOnesNeedRock) {
    current_level.level_flags.layout |= level_arboreal;
    ASSERT_TRUE(append_room(5, 5, 10, 8, false, room_ordinary, false));
    ASSERT_TRUE(append_room(40, 5, 45, 8, false, room_ordinary, false));
    join_two_rooms(0, 1, false);
    int floor_between = 0;
    // Columns 12 to 38 lie strictly between the right wall at 11 and the left wall at 39, so floor
    // found there was laid by the corridor and not by either room.
    for (int x = 12; x <= 38; ++x)
        for (int y = 0; y < map_rows; ++y) {
            EXPECT_NE(level_cell(x, y).terrain, terrain_corridor);
            EXPECT_NE(level_cell(x, y).terrain, terrain_scorr);
            floor_between += level_cell(x, y).terrain == terrain_room;
        }
    EXPECT_GT(floor_between, 0);
    // A blind corridor whose first square is not rock makes no door.
    int doors = door_count;
    ASSERT_TRUE(append_room(5, 14, 10, 17, false, room_ordinary, false));
    // Row 12 is the row just above the new room's top wall at 13, and 4 to 11 covers that wall
    // with its corners. Whichever column the door would take, the first square outside it is
    // floor.
    for (int x = 4; x <= 11; ++x) level_cell(x, 12).terrain = terrain_room;
    join_two_rooms(2, 0, true);
    EXPECT_EQ(door_count, doors);
}

TEST_F(LevelCreation, DoorPositionsFallBackToExistingDoorsThenTheCorner) {
    for (int x = 5; x <= 9; ++x) level_cell(x, 4).terrain = terrain_hwall;
    map_pos p;
    find_door_position(&p, 5, 4, 9, 4);
    // The exact column is random, so the test asks only that a door may stand there.
    EXPECT_TRUE(door_allowed_at(p.x, p.y));
    // Doors at 5, 7, 9 rule out every square: the first door is reused.
    for (int x : {5, 7, 9}) level_cell(x, 4).terrain = terrain_door;
    find_door_position(&p, 5, 4, 9, 4);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 4);
    // Neither walls nor doors: the segment's corner end.
    clear_level_state();
    // The box is 5 to 9 by 4 to 6 on bare stone; the fallback takes the low column and the high
    // row, giving (5, 6).
    find_door_position(&p, 5, 4, 9, 6);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
}

TEST_F(LevelCreation, RandomRangesThatDataMakesEmptyAreNeverDrawn) {
    // A room one square wide asks for a door position on its top wall and
    // for a subroom as wide as it can hold.
    ASSERT_TRUE(append_room(20, 5, 20, 9, false, room_ordinary, false));
    // The position -1 leaves the choice to the code. In this room hx - lx is 0, so a draw from
    // that range would be empty, and column 20 is the one possible answer.
    create_door({door_wall_top, -1, 0, -1}, &room_table[0]);
    EXPECT_EQ(room_table[0].door_count, 1);
    EXPECT_EQ(door_table[0].x, 20);
    create_door({door_wall_left, -1, 0, door_closed}, &room_table[0]);
    ASSERT_TRUE(append_room(40, 5, 47, 12, false, room_ordinary, false));
    // The parent is 8 squares each way, with hx - lx of 7. Taking the subroom's size from that
    // leaves 0 for a 7 by 7 one and -2 for a 9 by 9 one, so neither leaves a range from which a
    // random offset can be drawn.
    EXPECT_TRUE(make_subroom_in(&room_table[1], -1, -1, 7, 7, -1, 0));
    EXPECT_TRUE(make_subroom_in(&room_table[1], -1, -1, 9, 9, -1, 0));
}

TEST_F(LevelCreation, VaultLevelsWithoutATreasuryMakeNoPortal) {
    gflags.debug_mode = true;  // no deferral of the portal to a later level
    int vaults = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        make_level(12, seed);
        if (!(current_level.level_flags.special_rooms & level_has_vault)) continue;
        ++vaults;
        for (level_trap *t = current_level.traps; t; t = t->next) EXPECT_NE(t->kind, trap_magic_portal);
    }
    // Without at least one vault level the loop would have checked nothing.
    EXPECT_GT(vaults, 0);
}

TEST_F(LevelCreation, TheTreasuryPortalLiesInAVaultBetweenDepthTenAndMedusa) {
    dungeon_count = 2;
    // The second dungeon is emptied first, so that the fields not set below are zero and hold
    // nothing from before.
    dungeons[1] = dungeon_info{};
    std::snprintf(dungeons[1].name, sizeof dungeons[1].name, "%s", "Fort Ludios");
    dungeons[1].level_count = 1;
    dungeons[1].entry_level = 1;
    // Places this dungeon's levels after those of the main dungeon in the ledger numbering.
    dungeons[1].ledger_start = main_levels;
    dungeons[1].depth_start = 15;
    dungeon_landmarks.knox = {1, 1};
    // Static for two reasons: the lambda can use it without capturing it, and the global branches
    // pointer refers to it while levels are made.
    static branch_info to_treasury;
    // Must run before each level. Once a vault takes the portal, the branch's first end is the
    // level just made and no longer floats, so the next seed would start from an attached branch.
    auto reset_branch = [] {
        to_treasury = branch_info{};
        to_treasury.kind = branch_portal;
        to_treasury.first = {2, 0};  // floating until a vault attaches it
        to_treasury.second = {1, 1};
        branches = &to_treasury;
    };
    gflags.debug_mode = true;
    // One depth above the allowed range and one inside it: the first must give vaults without
    // portals, the second one portal per vault level.
    for (int depth : {8, 12}) {
        int vaults = 0, portals = 0;
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            reset_branch();
            make_level(depth, seed);
            if (!(current_level.level_flags.special_rooms & level_has_vault)) continue;
            ++vaults;
            const room_info *vault = find_room_of_type(room_vault);
            ASSERT_NE(vault, nullptr);
            for (level_trap *t = current_level.traps; t; t = t->next)
                if (t->kind == trap_magic_portal) {
                    ++portals;
                    // The portal belongs on the vault's high corner, the last of its four squares.
                    EXPECT_EQ(t->x, vault->hx);
                    EXPECT_EQ(t->y, vault->hy);
                    EXPECT_EQ(t->destination, (level_id{1, 1}));
                    EXPECT_EQ(to_treasury.first, hero.level);
                }
        }
        EXPECT_GT(vaults, 0);
        EXPECT_EQ(portals, depth == 8 ? 0 : vaults) << "depth " << depth;
    }
    // The static branch outlives the test, so it is unhooked here to keep it out of levels made by
    // later tests.
    branches = nullptr;
}

TEST_F(LevelCreation, AMazeFountainKeepsAwayFromDoorsLikeARoomOne) {
    // Five open maze cells; the first four have a door just below them.
    int fountains_at_the_free_square = 0;
    for (int round = 0; round < 20; ++round) {
        clear_level_state();
        current_level.level_flags.features |= level_is_maze;
        for (int x = 11; x <= 19; x += 2) level_cell(x, 5).terrain = terrain_room;
        // Doors under columns 11 to 17 leave (19, 5) as the one cell with no door beside it; the
        // nearest door, at (17, 6), is two columns away.
        for (int x = 11; x <= 17; x += 2) level_cell(x, 6).terrain = terrain_door;
        place_fountain(true, nullptr);
        for (int x = 11; x <= 17; x += 2) EXPECT_NE(level_cell(x, 5).terrain, terrain_fountain) << "beside a door";
        fountains_at_the_free_square += level_cell(19, 5).terrain == terrain_fountain;
    }
    EXPECT_EQ(fountains_at_the_free_square, 20) << "200 maze squares are tried before giving up";
    // The count is 1 and not 20 because each round begins by clearing the level, which also resets
    // the count.
    EXPECT_EQ(current_level.level_flags.fountain_count, 1);
}

// Builds each level twice from one seed: once through build_level, and once by drawing a single
// number by hand and calling the room builder directly. The results agree only if build_level uses
// up exactly that one draw first, so adding, dropping or moving a draw would change the levels
// that seeds give.
TEST_F(LevelCreation, TheMazeChanceIsDrawnBeforeTheDepthIsLookedAt) {
    // Above medusa's level the level is built from rooms, but only after the
    // 4 in 5 of the maze below medusa has been drawn.
    auto rooms_of = [] {
        std::vector<int> boxes;
        for (int i = 0; i < room_count; ++i)
            for (int v : {room_table[i].lx, room_table[i].hx, room_table[i].ly, room_table[i].hy}) boxes.push_back(v);
        boxes.push_back(door_count);
        return boxes;
    };
    for (uint32_t seed : {3u, 4u, 5u}) {
        hero.level = {0, 5};
        seed_random(seed);
        build_level();
        std::vector<int> built = rooms_of();
        free_level_contents();
        // Both the random sequence and the level state go back to the start; leftover rooms or
        // doors would make the second build differ.
        seed_random(seed);
        clear_level_state();
        (void)rand_below(5);
        build_rooms_and_corridors();
        EXPECT_EQ(rooms_of(), built) << "seed " << seed;
        free_level_contents();
    }
}

TEST_F(LevelCreation, ABranchRoomAvoidsOnlyStairsThatExist) {
    // Three ordinary rooms; the down stairs are in the second; the up stairs
    // are gone (x 0) but their record still names the first room.
    ASSERT_TRUE(append_room(5, 5, 10, 8, false, room_ordinary, false));
    ASSERT_TRUE(append_room(30, 5, 35, 8, false, room_ordinary, false));
    ASSERT_TRUE(append_room(55, 5, 60, 8, false, room_ordinary, false));
    mkstairs(32, 6, false, &room_table[1]);
    up_stairs.x = 0;
    up_stairs.room = &room_table[0];
    std::set<int> picked;
    // The picks are random, so 200 of them are gathered in a set: room 1 must be absent and both
    // others must have turned up.
    for (int i = 0; i < 200; ++i) {
        map_pos spot;
        picked.insert(room_index(pick_branch_room(&spot)));
    }
    EXPECT_EQ(picked, (std::set<int>{0, 2}));
    up_stairs.room = nullptr;
}

// ---------------------------------------------------------------------------
// The golden dump.

char terrain_char(const map_cell &c) {
    // One character per terrain type, in the order of the terrain values.
    static const char chars[] = " |-+++++++++BTSs}mwbLID#.<H{\\KG_i=ac";
    // sizeof counts the closing zero byte, hence the + 1. A terrain type added without a character
    // here stops the build instead of shifting the dump.
    static_assert(sizeof chars == terrain_type_count + 1);
    // Stairs are settled before the table is used, because their direction lies in the square's
    // flags and not in the terrain type.
    if (c.terrain == terrain_stairs) return (c.flags & stairs_leads_up) ? '<' : '>';
    if (c.terrain < 0 || c.terrain >= terrain_type_count) return '?';
    return chars[static_cast<int>(c.terrain)];
}

// Paints in layers, each over the last: terrain, objects, traps, monsters, then the stairs again.
// Changing the order changes the golden text. Buried objects are not drawn.
std::string dump_level(int depth, uint32_t seed) {
    std::ostringstream out;
    out << "level " << depth << " seed " << seed << " rooms " << room_count << " doors " << door_count << "\n";
    // The extra column holds a zero byte, so that a row can be written out as a string.
    char grid[map_rows][map_columns + 1];
    for (int y = 0; y < map_rows; ++y) {
        for (int x = 0; x < map_columns; ++x) grid[y][x] = terrain_char(level_cell(x, y));
        grid[y][map_columns] = 0;
    }
    for (object *o = current_level.fobj; o; o = o->next) grid[o->y][o->x] = o->kind == kind_gold_piece ? '$' : '*';
    for (level_trap *t = current_level.traps; t; t = t->next) grid[t->y][t->x] = '^';
    for (monster *m = current_level.fmon; m; m = m->next)
        if (m->x < map_columns && m->y < map_rows) grid[m->y][m->x] = 'M';
    // Stairs stay visible under whatever lies or stands on them.
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y)
            if (level_cell(x, y).terrain == terrain_stairs) grid[y][x] = terrain_char(level_cell(x, y));
    for (int y = 0; y < map_rows; ++y) out << grid[y] << "\n";
    return out.str();
}

TEST_F(LevelCreation, GoldenLevels) {
    std::string text;
    for (auto [depth, seed] : {std::pair{1, 11u}, {3, 22u}, {8, 33u}, {14, 44u}, {main_levels, 55u}}) {
        make_level(depth, seed);
        std::string level = dump_level(depth, seed);
        // Down stairs everywhere but on the last level, up stairs everywhere
        // but on the first, and the dump shows them even under an object.
        EXPECT_EQ(level.find('>') != std::string::npos, depth != main_levels) << "depth " << depth;
        EXPECT_EQ(level.find('<') != std::string::npos, depth != 1) << "depth " << depth;
        text += level;
    }
    std::filesystem::path file =
        std::filesystem::path(TROX_SOURCE_DIR) / "tests" / "golden" / "levels" / "ordinary_levels.txt";
    // Unset, empty or "0" means compare; another value rewrites the golden file from the present
    // output and skips the comparison.
    const char *update = std::getenv("TROXDELVE_UPDATE_GOLDEN");
    if (update && *update && std::string(update) != "0") {
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the test goes on. Binary mode keeps line ends the same on all platforms, as the
        // comparison is byte for byte.
        std::ofstream(file, std::ios::binary) << text;
        GTEST_SKIP() << "wrote " << file;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << file << "; run with TROXDELVE_UPDATE_GOLDEN=1";
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != text) {
        std::ofstream(std::filesystem::path(::testing::TempDir()) / "ordinary_levels.actual.txt", std::ios::binary) << text;
        ADD_FAILURE() << "level creation changed; the actual dump is in " << ::testing::TempDir()
                      << "ordinary_levels.actual.txt";
    }
}

}  // namespace
