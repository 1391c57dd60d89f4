// Special rooms: which depths make which rooms, shops and vaults as level
// creation leaves them, the filling of a room around its door, swamps, the
// soldiers of barracks and the undead that rise around a square.

#include <map>
#include <set>

#include "level_creation_fixture.h"
#include "monsters/shops.h"

namespace {

// Runs the room code and reads the result back from global state: map cells, object piles, the
// monster list and the level flags. The depth sweep builds whole levels with make_level; most
// other tests call one_room, set a kind, a seed or a staircase, and then call a single routine
// directly. one_room comes before that routine because it supplies the terrain, the room record,
// the door and the hero's level that the routine works from.
class SpecialRooms : public LevelCreation {
protected:
    // One ordinary lit room with its walls, floor x 10..16, y 5..9, and a
    // door in its left wall at (9, 7).
    room_info *one_room() {
        for (int x = 9; x <= 17; ++x)
            for (int y = 4; y <= 10; ++y) level_cell(x, y).terrain = terrain_vwall;
        append_room(10, 5, 16, 9, true, room_ordinary, false);
        // Entry 0 is taken as the room just appended, so this helper must be the first to add a
        // room in a test.
        room_info *room = &room_table[0];
        make_door_at(9, 7, room, terrain_door);
        number_room_squares(room);
        hero.level = {0, 12};
        return room;
    }
    static bool has_gold(int x, int y) {
        // An empty square has a null pile head and gives false. The walk stops at the first gold,
        // so the amount is not judged here.
        for (object *o = current_level.objects[x][y]; o; o = o->nexthere)
            if (o->kind == kind_gold_piece) return true;
        return false;
    }
};

TEST_F(SpecialRooms, EachKindAppearsOnlyBelowItsDepth) {
    // The deepest depth at which each kind may not yet appear.
    const std::map<int, int> above = {
        {room_shop_base, 1},   {room_throne, 4},    {room_leprechaun_hall, 5}, {room_zoo, 6},
        {room_temple, 8},      {room_beehive, 9},   {room_graveyard, 11},      {room_ant_hole, 12},
        {room_barracks, 14},   {room_swamp, 15},    {room_cockatrice_nest, 16},
    };
    std::map<int, int> shallowest;
    int shops = 0, vaults = 0;
    for (int depth = 1; depth <= 20; ++depth)
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            // Depth stays far below 7919, so each pair of depth and seed gets its own value: depth
            // 1 with seed 1 gives 7920.
            make_level(depth, seed * 7919 + depth);
            for (int i = 0; i < room_count; ++i) {
                const room_info &r = room_table[i];
                // Shop kinds run upward from room_shop_base. Folding them into one key lets a
                // single table row and a single branch below cover them all.
                int kind = r.kind >= room_shop_base ? static_cast<int>(room_shop_base) : static_cast<int>(r.kind);
                if (kind == room_ordinary) continue;
                // The count comes first because operator[] would insert a 0, and no depth is lower
                // than that.
                if (!shallowest.count(kind) || depth < shallowest[kind]) shallowest[kind] = depth;
                if (kind == room_shop_base) {
                    ++shops;
                    EXPECT_EQ(r.door_count, 1) << "a shop at depth " << depth << " seed " << seed;
                    EXPECT_TRUE(current_level.level_flags.special_rooms & level_has_shop);
                }
                // Vaults have no row in the table above, so their depth is not compared; what is
                // checked is gold on every floor square.
                if (kind == room_vault) {
                    ++vaults;
                    for (int x = r.lx; x <= r.hx; ++x)
                        for (int y = r.ly; y <= r.hy; ++y) {
                            EXPECT_TRUE(has_gold(x, y)) << x << "," << y;
                        }
                }
            }
        }
    for (auto [kind, depth] : above) {
        // Stopping here keeps the lookup below from inserting a 0 for a kind that was never seen
        // and reporting it as a depth.
        ASSERT_TRUE(shallowest.count(kind)) << "kind " << kind << " never made";
        EXPECT_GT(shallowest[kind], depth) << "kind " << kind;
    }
    EXPECT_GT(shops, 0);
    // Without at least one vault the gold checks in the loop would have passed without running.
    EXPECT_GT(vaults, 0);
}

TEST_F(SpecialRooms, AZooLeavesTheRowByItsDoorEmptyAndPutsGoldEverywhereElse) {
    room_info *room = one_room();
    room->kind = room_zoo;
    populate_room(room);
    for (int x = room->lx; x <= room->hx; ++x)
        for (int y = room->ly; y <= room->hy; ++y) {
            // The door is at x 9, so the aisle is the column x 10, five squares. The other 30
            // squares must each hold gold.
            bool aisle = x == room->lx;  // the door is in the left wall
            EXPECT_EQ(has_gold(x, y), !aisle) << x << "," << y;
            if (aisle) {
                EXPECT_EQ(monster_at(x, y), nullptr) << x << "," << y;
            }
        }
    // The inhabitants sleep (the companions of a group may not).
    ASSERT_TRUE(monster_at(room->lx + 1, room->ly));
    EXPECT_TRUE(monster_at(room->lx + 1, room->ly)->asleep);
    EXPECT_TRUE(current_level.level_flags.special_rooms & level_has_zoo);
}

TEST_F(SpecialRooms, AZooSpendsItsBudgetFarFromTheDoorAndThenGivesLittle) {
    room_info *room = one_room();
    room->kind = room_zoo;
    populate_room(room);
    // Squares far from the door ask for the square of their squared
    // distance, so the budget of 500 x difficulty is soon spent; from then on
    // every square gets at most 5 x difficulty + 9 pieces.
    const int most = 5 * generation_difficulty() + 9;
    for (int y = room->ly; y <= room->hy; ++y) {
        long pieces = 0;
        for (object *o = current_level.objects[room->hx][y]; o; o = o->nexthere)
            if (o->kind == kind_gold_piece) pieces += o->quantity;
        EXPECT_GE(pieces, 10);
        EXPECT_LE(pieces, most) << "row " << y;
    }
}

TEST_F(SpecialRooms, AThroneRoomHasItsThroneAndItsChest) {
    room_info *room = one_room();
    room->kind = room_throne;
    populate_room(room);
    int thrones = 0, chests = 0;
    for (int x = room->lx; x <= room->hx; ++x)
        for (int y = room->ly; y <= room->hy; ++y) {
            if (level_cell(x, y).terrain == terrain_throne) {
                ++thrones;
                EXPECT_EQ(monster_at(x, y), nullptr) << "the throne stays free";
            }
            // Only a chest with enchantment 2 counts, so another chest in the room cannot stand in
            // for it.
            for (object *o = current_level.objects[x][y]; o; o = o->nexthere)
                if (o->kind == kind_chest && o->enchantment == 2) ++chests;
        }
    EXPECT_EQ(thrones, 1);
    EXPECT_EQ(chests, 1);
    for (const monster *m = current_level.fmon; m; m = m->next) EXPECT_FALSE(m->peaceful);
    EXPECT_TRUE(current_level.level_flags.special_rooms & level_has_throne_room);
}

TEST_F(SpecialRooms, ASwampKeepsItsDoorsAndObjectsDry) {
    room_info *room = one_room();
    room_count = 1;
    make_object_at(kind_large_box, 13, 6, true, false);  // x + y odd: would be a pool
    // make_swamp chooses by chance, so up to 19 seeds are tried. The loop ends once the kind
    // changes, which leaves the room flooded by one successful call.
    for (uint32_t seed = 1; seed < 20 && room->kind != room_swamp; ++seed) {
        seed_random(seed);
        make_swamp();
    }
    ASSERT_EQ(room->kind, room_swamp);
    EXPECT_NE(level_cell(13, 6).terrain, terrain_pool);
    // 10 + 7 is odd, so the checkerboard alone would flood this square; only the door beside it
    // keeps it dry.
    EXPECT_NE(level_cell(10, 7).terrain, terrain_pool) << "beside the door";
    int pools = 0;
    for (int x = room->lx; x <= room->hx; ++x)
        for (int y = room->ly; y <= room->hy; ++y)
            if (level_cell(x, y).terrain == terrain_pool) {
                ++pools;
                EXPECT_EQ((x + y) % 2, 1);
            }
    // Of the 35 floor squares 18 have an odd sum. The box and the door keep two of them dry, which
    // leaves 16.
    EXPECT_GT(pools, 10);
    EXPECT_TRUE(current_level.level_flags.features & level_has_swamp);
}

TEST_F(SpecialRooms, BarracksWithoutSoldiersGetRandomMonsters) {
    hero.level = {0, 20};
    std::set<int> kinds;
    for (int i = 0; i < 400; ++i) kinds.insert(barracks_monster_kind());
    EXPECT_EQ(kinds, (std::set<int>{mk_soldier, mk_sergeant, mk_lieutenant, mk_captain}));
    kind_vitals[mk_soldier].flags |= vital_genocided;
    kinds.clear();
    for (int i = 0; i < 400; ++i) kinds.insert(barracks_monster_kind());
    // A draw that lands on the genocided soldier gives -1 and is not repeated among the other
    // ranks, which still turn up as before.
    EXPECT_EQ(kinds, (std::set<int>{-1, mk_sergeant, mk_lieutenant, mk_captain}));
}

TEST_F(SpecialRooms, TheUpStairsRoomIsNeverChosen) {
    room_info *room = one_room();
    up_stairs.x = 12;
    up_stairs.y = 6;
    up_stairs.room = room;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(pick_special_room(false), nullptr);
    // The up stairs are cleared so that only the down stairs can decide the calls below.
    up_stairs = {};
    down_stairs.x = 12;
    down_stairs.y = 6;
    down_stairs.room = room;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(pick_special_room(true), nullptr) << "strict: not the down stairs";
    int taken = 0;
    // One in three of 300 draws is 100. The limits of 60 and 140 lie almost five standard
    // deviations away, so chance alone should not fail the test.
    for (int i = 0; i < 300; ++i) taken += pick_special_room(false) == room;
    EXPECT_GT(taken, 60) << "one time in three";
    EXPECT_LT(taken, 140);
}

TEST_F(SpecialRooms, UndeadRiseAroundTheSquare) {
    one_room();
    summon_undead_near(13, 7, false, 0);
    int undead = 0;
    for (const monster *m = current_level.fmon; m; m = m->next) {
        ++undead;
        EXPECT_LE(std::abs(m->x - 13) + std::abs(m->y - 7), 6);
    }
    EXPECT_GE(undead, 1);
    // Integer division: a difficulty of 12 gives 5 + 13 / 10, which is 6.
    EXPECT_LE(undead, 5 + (generation_difficulty() + 1) / 10);
    EXPECT_TRUE(current_level.level_flags.features & level_graveyard);
}

}  // namespace
