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

}  // namespace
