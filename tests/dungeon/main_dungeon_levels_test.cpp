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

// The hidden doors in the room's walls.
int hidden_doors_of(const room_info *r) {
    int hidden = 0;
    for (int x = r->lx - 1; x <= r->hx + 1; ++x)
        for (int y = r->ly - 1; y <= r->hy + 1; ++y) hidden += level_cell(x, y).terrain == terrain_sdoor;
    return hidden;
}

TEST_F(MainDungeonLevels, TheOracleSitsInHerCentreRoom) {
    for (auto [variant, seed] : {std::pair{1, 1u}, {1, 2u}, {2, 1u}, {2, 5u}}) {
        check_designed_level({"oracle", variant, seed});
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
    for (auto [variant, seed] : {std::pair{1, 1u}, {1, 7u}, {2, 1u}, {2, 7u}}) {
        designed_level row{"castle", variant, seed};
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

// The squares of the wizard's tower on its three levels, walls included.
const designed::square_box wizards_tower{28, 6, 52, 16};

bool inside(const designed::square_box &b, const stairway &s) { return s.x && b.holds(s.x, s.y); }

level_trap *first_portal() {
    for (level_trap *t = current_level.traps; t; t = t->next)
        if (t->kind == trap_magic_portal) return t;
    return nullptr;
}

level_id placed_level(const char *name) {
    special_level_info *s = find_special_level_by_name(name);
    return s ? s->placed : level_id{0, 0};
}

// The lairs of Gehennom: each is built clean with its lord in it.
TEST_F(MainDungeonLevels, EachLairOfGehennomHoldsItsLord) {
    struct lair {
        const char *level;
        const char *lord;
    };
    for (const lair &l : {lair{"juiblex", "Juiblex"}, lair{"orcus", "Orcus"}, lair{"baalz", "Baalzebub"},
                          lair{"asmodeus", "Asmodelis"}})
        for (int variant : {1, 2}) {
            check_designed_level({l.level, variant});
            std::string label = std::string(l.level) + "-" + std::to_string(variant);
            EXPECT_TRUE(find_monster(l.lord)) << label;
            EXPECT_NE(up_stairs.x, 0) << label;
            EXPECT_NE(down_stairs.x, 0) << label;
        }
}

TEST_F(MainDungeonLevels, TheValleyClimbsBackToTheCastleAndHasItsTempleAndGraveyards) {
    for (int variant : {1, 2}) {
        check_designed_level({"valley", variant});
        EXPECT_NE(branch_stairs.x, 0) << variant;
        EXPECT_TRUE(branch_stairs.up) << variant;
        EXPECT_NE(down_stairs.x, 0) << variant;
        EXPECT_TRUE(designed::first_room_of_kind(room_temple)) << variant;
        EXPECT_TRUE(designed::first_room_of_kind(room_graveyard)) << variant;
        EXPECT_TRUE(current_level.level_flags.features & level_hard_floor) << variant;
    }
}

// Orcus Town's shops stand, and the fix-ups leave them without keepers.
TEST_F(MainDungeonLevels, OrcusTownHasShopsThatNobodyKeeps) {
    for (int variant : {1, 2}) {
        check_designed_level({"orcus", variant});
        int shops = 0;
        for (int i = 0; i < room_count && room_table[i].hx >= 0; ++i) {
            if (room_table[i].kind < room_shop_base) continue;
            ++shops;
            EXPECT_EQ(room_table[i].door_count, 1) << "orcus-" << variant << ": a shop has one door";
        }
        EXPECT_GE(shops, 4) << variant;
        for (monster *m = current_level.fmon; m; m = m->next) EXPECT_FALSE(m->shopkeeper) << variant;
    }
}

// The tower: its bounds are the arrival area's exclusion box, its ladders
// and the portal lie inside and reach each other, the stairs outside.
TEST_F(MainDungeonLevels, TheWizardsTowerStandsSealedOnItsThreeLevels) {
    for (auto [name, variant] : {std::pair{"wizard1", 1}, {"wizard1", 2}, {"wizard2", 1}, {"wizard2", 2},
                                 {"wizard3", 1}, {"wizard3", 2}}) {
        designed_level row{name, variant};
        row.sealed = {wizards_tower};
        check_designed_level(row);
        EXPECT_EQ(arrival_from_above.exclude_lx, wizards_tower.x1) << name;
        EXPECT_EQ(arrival_from_above.exclude_ly, wizards_tower.y1) << name;
        EXPECT_EQ(arrival_from_above.exclude_hx, wizards_tower.x2) << name;
        EXPECT_EQ(arrival_from_above.exclude_hy, wizards_tower.y2) << name;
        EXPECT_TRUE(inside_tower(40, 11, hero.level)) << name;
        EXPECT_FALSE(inside_tower(10, 11, hero.level)) << name;
        EXPECT_FALSE(wizards_tower.holds(up_stairs.x, up_stairs.y)) << name;
        EXPECT_FALSE(wizards_tower.holds(down_stairs.x, down_stairs.y)) << name;
        std::string level = name;
        EXPECT_EQ(inside(wizards_tower, down_ladder), level != "wizard3") << name;
        EXPECT_EQ(inside(wizards_tower, up_ladder), level != "wizard1") << name;
        // Whichever files were chosen, a ladder comes out on the ladder of the
        // level it leads to.
        auto at = [](const stairway &s, int x, int y) { return s.x == x && s.y == y; };
        bool lined_up = level == "wizard1"   ? at(down_ladder, 30, 14)
                        : level == "wizard2" ? at(up_ladder, 30, 14) && at(down_ladder, 50, 8)
                                             : at(up_ladder, 50, 8);
        EXPECT_TRUE(lined_up) << name << "-" << variant;
        if (level == "wizard1") {
            monster *wizard = find_monster("Wizard of Vadova");
            ASSERT_TRUE(wizard);
            EXPECT_TRUE(wizards_tower.holds(wizard->x, wizard->y));
            EXPECT_FALSE(rise_up_allowed(down_ladder.x, down_ladder.y, hero.level));
            // The crypt gets its hidden door from the fix-ups.
            const room_info *crypt = designed::first_room_of_kind(room_graveyard);
            ASSERT_TRUE(crypt);
            EXPECT_EQ(hidden_doors_of(crypt), 1);
        }
        if (level == "wizard3") {
            level_trap *portal = first_portal();
            ASSERT_TRUE(portal);
            EXPECT_TRUE(wizards_tower.holds(portal->x, portal->y));
            EXPECT_TRUE(same_level(portal->destination, placed_level("fakewiz1")));
        }
    }
}

// The fake tower holds the only way into the true one.
TEST_F(MainDungeonLevels, TheFakeTowerHoldsThePortalIntoTheTower) {
    for (int variant : {1, 2}) {
        check_designed_level({"fakewiz1", variant});
        level_trap *portal = first_portal();
        ASSERT_TRUE(portal) << variant;
        EXPECT_TRUE(same_level(portal->destination, placed_level("wizard3"))) << variant;
    }
}

// The sanctum: the high altar of no god in the temple, the temple's hidden
// door, and no way further down.
TEST_F(MainDungeonLevels, TheSanctumKeepsTheHighAltar) {
    for (int variant : {1, 2}) {
        check_designed_level({"sanctum", variant});
        const room_info *temple = designed::first_room_of_kind(room_temple);
        ASSERT_TRUE(temple) << variant;
        int altars = 0;
        for (int x = temple->lx; x <= temple->hx; ++x)
            for (int y = temple->ly; y <= temple->hy; ++y) {
                const map_cell &c = level_cell(x, y);
                if (c.terrain != terrain_altar) continue;
                ++altars;
                EXPECT_EQ(c.flags & altar_alignment_mask, altar_unaligned) << variant;
                EXPECT_TRUE(c.flags & altar_shrine) << variant;
            }
        EXPECT_EQ(altars, 1) << variant;
        EXPECT_EQ(hidden_doors_of(temple), 1) << variant;
        EXPECT_EQ(down_stairs.x, 0) << variant;
        EXPECT_TRUE(current_level.level_flags.features & level_no_teleport) << variant;
    }
}

}  // namespace
