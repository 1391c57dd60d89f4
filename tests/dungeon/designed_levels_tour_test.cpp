// The tour of the designed levels: in debug mode, from several seeds, every
// special level of every dungeon (each of its variants), every level of the
// dungeons read by their prefix, the mines' filler and every level of each
// role's quest is built with nothing reported; and every level source in
// data/levels is a file the game reads somewhere.

#include <filesystem>
#include <set>
#include <string>

#include "tests/dungeon/designed_levels.h"

namespace {

using designed::DesignedLevels;
using designed::reach_map;

class DesignedLevelsTour : public DesignedLevels {
protected:
    std::set<std::string> visited;   // the files the tour read
    std::set<std::string> awaiting;  // files the game asks for that are not designed yet

    static bool has_source(const std::string &file) {
        return std::filesystem::exists(std::string(TROX_LEVEL_SOURCE_DIR) + "/" + file + ".des");
    }

    // Builds the level and checks what was reported; a file the game asks
    // for that has no source yet is noted, not failed.
    void visit(level_id id, int variant, uint32_t seed) {
        std::string file = build_at(id, variant, seed);
        std::string where = file.empty() ? "dungeon " + std::to_string(id.dungeon) + " level " + std::to_string(id.level)
                                         : file;
        if (!file.empty() && !has_source(file)) {
            awaiting.insert(file);
            return;
        }
        if (!file.empty()) visited.insert(file);
        for (const std::string &fault : reported_faults()) ADD_FAILURE() << where << " (seed " << seed << "): " << fault;
        EXPECT_FALSE(designed::arrival_squares(false).empty() && designed::arrival_squares(true).empty())
            << where << ": nowhere to arrive";
    }

    void visit_special(const special_level_info &s, uint32_t seed) {
        if (!s.variant_count) return visit(s.placed, 0, seed);
        for (int v = 1; v <= s.variant_count; ++v) visit(s.placed, v, seed);
    }
};

TEST_F(DesignedLevelsTour, EveryDesignedLevelIsBuiltCleanFromSeveralSeeds) {
    for (uint32_t seed : {3u, 17u, 41u}) {
        new_dungeon(role_valkyrie, seed);
        int quest = dungeon_landmarks.quest_dungeon;
        for (special_level_info *s = special_levels; s; s = s->next)
            if (s->placed.dungeon != quest) visit_special(*s, seed);
        for (int d = 0; d < dungeon_count; ++d) {
            level_id first{static_cast<int8_t>(d), 1};
            if (dungeons[d].prefix[0]) {
                for (int l = 1; l <= dungeons[d].level_count; ++l)
                    if (!find_special_level({static_cast<int8_t>(d), static_cast<int8_t>(l)}))
                        visit({static_cast<int8_t>(d), static_cast<int8_t>(l)}, 0, seed);
            } else if (in_mines_branch(first)) {
                for (int l = 1; l <= dungeons[d].level_count; ++l) {
                    level_id id{static_cast<int8_t>(d), static_cast<int8_t>(l)};
                    if (!find_special_level(id)) {
                        visit(id, 0, seed);
                        break;
                    }
                }
            }
        }
        // Each role's quest, every level of it.
        for (int role = 0; role < role_count; ++role) {
            new_dungeon(role, seed);
            int d = dungeon_landmarks.quest_dungeon;
            for (int l = 1; l <= dungeons[d].level_count; ++l) {
                level_id id{static_cast<int8_t>(d), static_cast<int8_t>(l)};
                special_level_info *s = find_special_level(id);
                if (s) visit_special(*s, seed);
                else visit(id, 0, seed);
            }
        }
    }
    if (!awaiting.empty()) {
        std::string list;
        for (const std::string &f : awaiting) list += " " + f;
        std::printf("levels the game asks for that are not designed yet:%s\n", list.c_str());
    }
    // Every source is read by the game: a file named apart from what the
    // dungeon description asks for would never be seen in play.
    for (const auto &entry : std::filesystem::directory_iterator(TROX_LEVEL_SOURCE_DIR)) {
        std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".des" || stem.rfind("sample-", 0) == 0) continue;
        EXPECT_TRUE(visited.count(stem)) << stem << ".des is never read by the game";
    }
}

// The walk the reachability checks rely on: walls stop it, a secret door
// does not, water only when crossing is allowed, and a closed door is never
// passed diagonally.
TEST_F(DesignedLevels, TheWalkFollowsTheRulesOfMovement) {
    free_level_contents();
    clear_level_state();
    auto row = [](int y, const char *text) {
        for (int x = 0; text[x]; ++x) {
            int t = terrain_room;
            switch (text[x]) {
                case '|': t = terrain_vwall; break;
                case 'S': t = terrain_sdoor; break;
                case '}': t = terrain_moat; break;
                case '+': t = terrain_door; break;
                case ' ': t = terrain_stone; break;
            }
            level_cell(x + 1, y).terrain = static_cast<int8_t>(t);
            level_cell(x + 1, y).flags = t == terrain_door ? door_closed : 0;
        }
    };
    row(1, "..|..|..}..");
    row(2, "..S..|..}..");
    row(3, "..|..|.|}..");
    row(4, "|||||||+|||");
    row(5, "       .   ");
    reach_map dry = designed::walk_from({{1, 1}}, false);
    EXPECT_TRUE(dry.at(4, 1)) << "through the secret door";
    EXPECT_FALSE(dry.at(7, 1)) << "a wall stops the walk";
    reach_map wet = designed::walk_from({{7, 1}}, true);
    EXPECT_TRUE(wet.at(11, 3)) << "across the moat when crossing";
    EXPECT_FALSE(designed::walk_from({{7, 1}}, false).at(10, 1));
    EXPECT_FALSE(dry.at(8, 5) || wet.at(8, 5)) << "the door is only reached diagonally";
    EXPECT_TRUE(designed::walk_from({{8, 5}}, false).at(8, 4)) << "the door straight above";
}

}  // namespace
