// Arriving on designed levels: the castle's trap doors lead past the bottom
// of the dungeon into the valley, which greets the hero on the first step
// in; Dovarod's floors come already mapped, their traps and boulders known.

#include <algorithm>
#include <string>

#include "core/file_areas.h"
#include "core/game.h"
#include "display/map_memory.h"
#include "dungeon/traps.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "tests/dungeon/designed_levels.h"

namespace {

using designed::DesignedLevels;

// Builds designed levels through DesignedLevels and checks what the hero finds on arrival. One
// test travels from the castle with go_down_command and reads the messages; the other builds each
// floor of one dungeon in turn and inspects its traps and map memory. The level_area prefix is
// dropped before the base class deletes the directory it points into.
class DesignedArrivals : public DesignedLevels {
protected:
    void TearDown() override {
        clear_area_prefix(level_area);
        DesignedLevels::TearDown();
    }
};

TEST_F(DesignedArrivals, AKnownTrapDoorOfTheCastleLeadsIntoTheValley) {
    set_area_prefix((trouble.string() + "/").c_str(), level_area);
    make_lock_name("tester", "Faller", lock_name, sizeof lock_name);
    game_pid = 4545;
    new_dungeon(role_valkyrie, 5);
    // Has to follow new_dungeon, which turns debug mode on while it lays out the dungeon.
    gflags.debug_mode = false;
    std::memset(ledger_flags, 0, sizeof ledger_flags);
    level_id castle = dungeon_landmarks.castle;
    ASSERT_NE(castle.level, 0);
    build_at(castle, 0, 5);
    hero.prev_level = castle;
    // The loop keeps the last trap door in the list; any of them will do.
    level_trap *door = nullptr;
    for (level_trap *t = current_level.traps; t; t = t->next)
        if (t->kind == trap_trap_door) door = t;
    ASSERT_NE(door, nullptr) << "the castle has its trap doors";
    // build_at leaves the hero at 0,0, so it is moved onto the trap door by hand.
    put_hero_at(door->x, door->y);

    // Unseen, the trap door is no way down.
    door->seen = false;
    level_messages().clear();
    EXPECT_EQ(go_down_command(), 0);
    EXPECT_TRUE(same_level(hero.level, castle));

    door->seen = true;
    // Emptied again so that the lines searched below come from the jump alone.
    level_messages().clear();
    EXPECT_EQ(go_down_command(), 1);
    EXPECT_TRUE(same_level(hero.level, dungeon_landmarks.valley));
    const std::vector<std::string> &lines = level_messages();
    for (const char *text : {"You jump through the trap door.", "You arrive at the Valley of the Dead...",
                             "The odor of burnt flesh and decay pervades the air.",
                             "You hear groans and moans everywhere."})
        EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << text;
    EXPECT_EQ(std::find(lines.begin(), lines.end(), std::string("It is hot here.  You smell smoke...")), lines.end());
}

TEST_F(DesignedArrivals, DovarodsFloorsComeMappedWithTheirTrapsAndBoulders) {
    new_dungeon(role_valkyrie, 9);
    int d = dungeon_landmarks.dovarod_dungeon;
    ASSERT_GT(d, 0);
    // With a single floor the checks for level 2 at the end of the loop would be skipped
    // unnoticed.
    ASSERT_GE(dungeons[d].level_count, 2);
    for (int level = 1; level <= dungeons[d].level_count; ++level) {
        build_at({static_cast<int8_t>(d), static_cast<int8_t>(level)}, 0, 9);
        int traps = 0, boulders = 0;
        for (level_trap *t = current_level.traps; t; t = t->next) {
            ++traps;
            EXPECT_TRUE(t->seen) << "level " << level << " trap at " << int(t->x) << "," << int(t->y);
        }
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) {
                // All eight bits must be set on every square from column 1 on, though the hero has
                // not walked there.
                EXPECT_EQ(level_cell(x, y).seen_from, 0xFF);
                for (object *o = object_piles[x][y]; o; o = o->nexthere)
                    if (o->kind == kind_boulder) {
                        ++boulders;
                        EXPECT_EQ(level_cell(x, y).remembered, object_glyph(o)) << "level " << level;
                        // A square remembers one glyph, so only the first boulder in its pile is
                        // compared and counted: two stacked boulders add 1.
                        break;
                    }
            }
        // The checks above pass on a floor with no traps or boulders, so this floor must have
        // both; the others may lack them.
        if (level == 2) {
            EXPECT_GT(traps, 0);
            EXPECT_GT(boulders, 0);
        }
    }
}

}  // namespace
