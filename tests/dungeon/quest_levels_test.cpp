// The quest's levels of every role: each built clean from its seed with
// every staircase and the portal in reach and its drawing unchanged; the
// home level holds the leader among the guardians, the goal level the
// nemesis standing on the role's artifact, both within the hero's walk.

#include <cstring>
#include <string>
#include <vector>

#include "objects/artifacts.h"
#include "tests/dungeon/designed_levels.h"

namespace {

using designed::designed_level;
using designed::DesignedLevels;

class QuestLevels : public DesignedLevels {
protected:
    static const monster *first_of_kind(int kind) {
        for (const monster *m = current_level.fmon; m; m = m->next)
            if (m->kind == kind_of(kind)) return m;
        return nullptr;
    }
    static int count_of_kind(int kind) {
        int n = 0;
        for (const monster *m = current_level.fmon; m; m = m->next) n += m->kind == kind_of(kind);
        return n;
    }
    static const object *quest_artifact_on_floor() {
        const artifact_info &a = artifacts[hero_role.quest_artifact];
        for (const object *o = current_level.fobj; o; o = o->next)
            if (o->kind == a.kind && object_own_name(o) && std::strcmp(object_own_name(o), a.name) == 0) return o;
        return nullptr;
    }
};

// The roles whose quests are designed.
constexpr const char *designed_roles[] = {"Arc", "Bar", "Cav", "Hea", "Kni", "Mon", "Pri", "Rog", "Ran", "Sam", "Tou", "Val", "Wiz"};

// The quest's levels: the home level (walked from its stairs down, as the
// portal back is one of the targets), the locate and goal levels, and the
// fillers above and below the locate level.
enum class quest_part { home, filler_above, locate, filler_below, goal };

TEST_F(QuestLevels, EveryQuestLevelIsBuiltWithItsCharacters) {
    for (const char *code : designed_roles) {
        int role = role_index_by_name(code);
        ASSERT_GE(role, 0) << code;
        for (quest_part part : {quest_part::home, quest_part::filler_above, quest_part::locate, quest_part::filler_below,
                                quest_part::goal}) {
            designed_level row{"", 0, 1};
            row.role = role;
            switch (part) {
            case quest_part::home: row.name = "x-strt", row.from_below = true; break;
            case quest_part::locate: row.name = "x-loca"; break;
            case quest_part::goal: row.name = "x-goal"; break;
            // The locate level is the quest's 3rd or 4th: its 2nd is always
            // above it; below it, the level over the goal, in the first
            // game whose quest has one there.
            case quest_part::filler_above: row.dungeon = "The Quest", row.level = 2; break;
            case quest_part::filler_below:
                row.dungeon = "The Quest";
                for (row.seed = 1; row.seed < 20; ++row.seed) {
                    new_dungeon(role, row.seed);
                    if (dungeon_landmarks.quest_goal.level - 1 > dungeon_landmarks.quest_locate.level) break;
                }
                row.level = -2;
                break;
            }
            std::string label = designed::row_label(row);
            check_designed_level(row);
            if (part == quest_part::filler_above || part == quest_part::filler_below) {
                std::string wanted = std::string(code) + (part == quest_part::filler_above ? "-fila" : "-filb");
                EXPECT_EQ(filler_name(hero.level), wanted) << label;
            }
            designed::reach_map walk = designed::walk_from(designed::arrival_squares(row.from_below), false);
            if (part == quest_part::home) {
                EXPECT_EQ(designed::count_traps(trap_magic_portal), 1) << label << ": the portal back";
                const monster *leader = first_of_kind(hero_role.quest_leader);
                ASSERT_TRUE(leader) << label;
                EXPECT_TRUE(walk.at(leader->x, leader->y)) << label << ": the leader is out of reach";
                EXPECT_GE(count_of_kind(hero_role.quest_guardian), 6) << label;
            } else {
                EXPECT_EQ(designed::count_traps(trap_magic_portal), 0) << label;
            }
            EXPECT_EQ(down_stairs.x == 0, part == quest_part::goal) << label;
            if (part == quest_part::goal) {
                const monster *nemesis = first_of_kind(hero_role.quest_nemesis);
                ASSERT_TRUE(nemesis) << label;
                EXPECT_TRUE(walk.at(nemesis->x, nemesis->y)) << label << ": the nemesis is out of reach";
                const object *artifact = quest_artifact_on_floor();
                ASSERT_TRUE(artifact) << label << ": " << artifacts[hero_role.quest_artifact].name;
                EXPECT_EQ(artifact->x, nemesis->x) << label;
                EXPECT_EQ(artifact->y, nemesis->y) << label;
            }
        }
    }
}

}  // namespace
