// The designed levels of the main dungeon and of Gehennom: each file built
// clean from its seed with every staircase, ladder and portal in reach and
// its drawing unchanged, then the contract each landmark keeps with the
// code that relies on it.

#include <string>
#include <vector>

#include "tests/dungeon/designed_levels.h"

namespace {

using designed::designed_level;
using designed::DesignedLevels;

class MainDungeonLevels : public DesignedLevels {};

// The first monster of the kind named on the level, or none.
monster *find_monster(const char *kind_name) {
    for (monster *m = current_level.fmon; m; m = m->next)
        if (m->kind && m->kind->name && std::string(m->kind->name) == kind_name) return m;
    return nullptr;
}

bool in_room(const room_info *r, int x, int y) { return r && x >= r->lx && x <= r->hx && y >= r->ly && y <= r->hy; }

TEST_F(MainDungeonLevels, TheOracleSitsInHerCentreRoom) {
    for (uint32_t seed : {1u, 2u}) {
        check_designed_level({"oracle", 0, seed});
        const room_info *centre = designed::first_room_of_kind(room_oracle);
        ASSERT_TRUE(centre);
        monster *oracle = find_monster("Oracle");
        ASSERT_TRUE(oracle);
        EXPECT_TRUE(oracle->peaceful);
        EXPECT_TRUE(in_room(centre, oracle->x, oracle->y));
        EXPECT_EQ(designed::count_terrain_in(centre, terrain_fountain), 4);
    }
}

TEST_F(MainDungeonLevels, BothBigRoomsAreOpenHalls) {
    for (int variant : {1, 2}) {
        check_designed_level({"bigroom", variant});
        EXPECT_GT(designed::count_terrain(terrain_room), 900) << "bigroom-" << variant;
        EXPECT_NE(down_stairs.x, 0);
    }
}

// Medusa waits on the stairs down across the water, and her statues stand
// in the level's first room.
TEST_F(MainDungeonLevels, MedusasIslandLiesAcrossTheWaterWithHerStatues) {
    for (int variant : {1, 2}) {
        designed_level row{"medusa", variant};
        row.crossing = true;
        check_designed_level(row);
        std::string label = "medusa-" + std::to_string(variant);
        monster *medusa = find_monster("Medusa");
        ASSERT_TRUE(medusa) << label;
        EXPECT_TRUE(medusa->x == down_stairs.x && medusa->y == down_stairs.y) << label;
        ASSERT_GE(room_count, 1) << label;
        int statues = 0;
        for (object *o = current_level.fobj; o; o = o->next)
            statues += o->kind == kind_statue && in_room(&room_table[0], o->x, o->y);
        EXPECT_GE(statues, 1) << label << ": the fix-ups put statues in the first room";
        // Without crossing the water the stairs down stay out of reach.
        designed::reach_map dry = designed::walk_from(designed::arrival_squares(false), false);
        EXPECT_FALSE(dry.at(down_stairs.x, down_stairs.y)) << label;
    }
}

// The castle: the drawbridge's portcullis is a wall square, the moat rings
// the keep, trap doors and no stairs lead down, and the squares where a hero
// from below may arrive are plain floor.
TEST_F(MainDungeonLevels, TheCastleKeepsItsDrawbridgeMoatAndEastBank) {
    for (uint32_t seed : {1u, 7u}) {
        designed_level row{"castle", 0, seed};
        row.crossing = true;
        check_designed_level(row);
        EXPECT_EQ(designed::count_terrain(terrain_drawbridge_up), 1);
        EXPECT_EQ(designed::count_terrain(terrain_dbwall), 1);
        EXPECT_GT(designed::count_terrain(terrain_moat), 100);
        EXPECT_EQ(down_stairs.x, 0);
        EXPECT_GE(designed::count_traps(trap_trap_door), 3);
        EXPECT_TRUE(current_level.level_flags.features & level_graveyard);
        for (int x = 73; x <= 77; ++x)
            for (int y = 3; y <= 19; ++y) {
                EXPECT_EQ(level_cell(x, y).terrain, terrain_room) << x << "," << y;
                EXPECT_FALSE(trap_at_spot(x, y)) << x << "," << y;
            }
        designed::reach_map from_east = designed::walk_from({{75, 10}}, true);
        EXPECT_TRUE(from_east.at(up_stairs.x, up_stairs.y));
        designed::reach_map dry = designed::walk_from(designed::arrival_squares(false), false);
        bool trap_door_on_foot = false;
        for (level_trap *t = current_level.traps; t; t = t->next)
            trap_door_on_foot = trap_door_on_foot || (t->kind == trap_trap_door && dry.at(t->x, t->y));
        EXPECT_FALSE(trap_door_on_foot) << "the trap doors lie beyond the moat";
    }
}

}  // namespace
