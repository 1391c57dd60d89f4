// The tour of the designed levels: in debug mode, from several seeds, every
// special level of every dungeon (each of its variants), every level of the
// dungeons read by their prefix, the mines' filler and every level of each
// role's quest is built with nothing reported; and every level source in
// data/levels is a file the game reads somewhere.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/file_areas.h"
#include "core/game.h"
#include "dungeon/special_levels.h"
#include "monsters/quest.h"
#include "storage/save_game.h"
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

    // The file the level at id is read from, its variant left out.
    static std::string build_file_name(level_id id) {
        special_level_info *s = find_special_level(id);
        if (s && same_level(id, dungeon_landmarks.rogue)) return "";
        if (s) return s->variant_count ? std::string(s->name) + "-1" : s->name;
        int d = id.dungeon;
        if (dungeons[d].prefix[0])
            return dungeons[d].level_count < 2 ? dungeons[d].prefix : dungeons[d].prefix + std::to_string(id.level);
        return filler_name(id);
    }

    // A game's first level, its files kept in the test's own folder.
    void start_game(uint32_t seed) {
        set_area_prefix((trouble.string() + "/").c_str(), level_area);
        make_lock_name("tester", "Tourist", lock_name, sizeof lock_name);
        game_pid = 4343;
        new_dungeon(role_valkyrie, seed);
        std::memset(ledger_flags, 0, sizeof ledger_flags);
        build_at({0, 1}, 0, seed);
        put_hero_on_up_stairs();
    }
    void TearDown() override {
        clear_area_prefix(level_area);
        DesignedLevels::TearDown();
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

// The same tour the way a player in debug mode takes it: level teleports
// from the first level to every landmark and every level of the dungeons
// read by their prefix, each arrival kept as a level file; the hero lands
// on a square he can stand on and nothing is reported (the tower's bounds
// are asked for on the way in and out of the wizard's levels).
TEST_F(DesignedLevelsTour, LevelTeleportsReachEveryLandmark) {
    for (uint32_t seed : {5u, 23u}) {
        start_game(seed);
        std::vector<level_id> stops;
        int quest = dungeon_landmarks.quest_dungeon;
        for (special_level_info *s = special_levels; s; s = s->next)
            if (s->placed.dungeon != quest) stops.push_back(s->placed);
        for (int d = 0; d < dungeon_count; ++d)
            if (dungeons[d].prefix[0])
                for (int l = 1; l <= dungeons[d].level_count; ++l) stops.push_back({static_cast<int8_t>(d), static_cast<int8_t>(l)});
        for (level_id stop : stops) {
            // The planes are entered only with the Amulet, at the first of
            // them; the tour above builds them.
            if (!has_source(build_file_name(stop)) || in_endgame_dungeon(stop)) continue;
            std::filesystem::remove(trouble / "paniclog");
            level_messages().clear();
            goto_level(stop, false, false, false);
            std::string where = build_file_name(stop) + " (seed " + std::to_string(seed) + ")";
            ASSERT_TRUE(same_level(hero.level, stop)) << where;
            EXPECT_TRUE(designed::passable(hero.x, hero.y, false)) << where << ": the hero lands at " << int(hero.x)
                                                                   << "," << int(hero.y);
            for (const std::string &fault : reported_faults()) ADD_FAILURE() << where << ": " << fault;
        }
    }
}

// Carrying the Amulet into the planes leaves the dungeon behind for good:
// the level left is not written, every level file of the dungeon is
// deleted, and the arch-villain follows the Amulet in. Within the planes
// the levels left are written as anywhere, and on each arrival on the water
// plane its bubbles drift once.
TEST_F(DesignedLevelsTour, TheAmuletTakesTheHeroIntoThePlanesForGood) {
    auto file_there = [](int ledger) {
        char path[file_name_size];
        return std::filesystem::exists(level_file_path(ledger, path));
    };
    auto bubbles = [] {
        std::vector<int> all;
        for (int i = 0; i < bubble_count(); ++i) {
            int b[5];
            bubble_at(i, &b[0], &b[1], &b[2], &b[3], &b[4]);
            all.insert(all.end(), b, b + 5);
        }
        return all;
    };
    start_game(11);
    goto_level({0, 3}, false, false, false);
    goto_level({0, 2}, false, false, false);
    ASSERT_TRUE(file_there(1) && file_there(3));
    hero.carried_specials |= carry_amulet;
    gflags.villain_created = 0;
    level_messages().clear();
    goto_level(dungeon_landmarks.astral, false, false, false);
    ASSERT_TRUE(same_level(hero.level, dungeon_landmarks.earth)) << "the planes are entered at their first";
    for (int ledger = 1; ledger < ledger_number(hero.level); ++ledger) {
        EXPECT_FALSE(file_there(ledger)) << "ledger " << ledger;
        EXPECT_FALSE(ledger_flags[ledger] & ledger_file_exists) << "ledger " << ledger;
    }
    std::vector<uint8_t> image;
    std::string why;
    EXPECT_TRUE(build_save_image(&image, &why)) << "a game saved in the planes holds no level left behind: " << why;
    bool booms = false, villain = false;
    for (const std::string &m : level_messages()) booms |= m == "A voice booms out...";
    for (monster *m = fmon; m; m = m->next) villain |= m->arch_villain && m->hit_points > 0;
    EXPECT_TRUE(booms && villain) << "the arch-villain returns";

    goto_level(dungeon_landmarks.water, false, false, false);
    ASSERT_TRUE(on_water_level());
    EXPECT_TRUE(ledger_flags[ledger_number(dungeon_landmarks.earth)] & ledger_file_exists)
        << "a plane left for another is kept";
    std::vector<int> left = bubbles();
    ASSERT_FALSE(left.empty());
    goto_level(dungeon_landmarks.fire, false, false, false);
    goto_level(dungeon_landmarks.water, false, false, false);
    ASSERT_TRUE(on_water_level());
    EXPECT_NE(bubbles(), left) << "the bubbles drift as the hero comes back";
    for (const std::string &fault : reported_faults()) ADD_FAILURE() << fault;
}

// Where a hero arrives by the ways the designed levels are made for.
TEST_F(DesignedLevelsTour, ArrivalsKeepToTheLevelsAreas) {
    for (uint32_t seed : {2u, 9u, 31u}) {
        start_game(seed);
        // Climbing the valley's stairs comes out on the castle's east bank.
        goto_level(find_special_level_by_name("valley")->placed, false, true, false);
        put_hero_at(branch_stairs.x, branch_stairs.y);
        ASSERT_EQ(go_up_command(), 1);
        ASSERT_TRUE(same_level(hero.level, dungeon_landmarks.castle));
        EXPECT_TRUE(hero.x >= 73 && hero.x <= 77 && hero.y >= 3 && hero.y <= 19)
            << "seed " << seed << ": " << int(hero.x) << "," << int(hero.y);
        // A level teleport onto Medusa's level lands on the shore, not in the
        // water; onto a tower level outside the tower, and from inside the
        // tower inside it.
        goto_level(dungeon_landmarks.medusa, false, false, false);
        EXPECT_EQ(level_cell(hero.x, hero.y).terrain, terrain_room) << "seed " << seed;
        goto_level(dungeon_landmarks.wizard2, false, false, false);
        EXPECT_FALSE(inside_tower(hero.x, hero.y, hero.level)) << "seed " << seed;
        put_hero_at(up_ladder.x, up_ladder.y);
        goto_level(dungeon_landmarks.wizard3, false, false, false);
        EXPECT_TRUE(inside_tower(hero.x, hero.y, hero.level)) << "seed " << seed;
        for (const std::string &fault : reported_faults()) ADD_FAILURE() << "seed " << seed << ": " << fault;
    }
}

// The greetings of arrival, from the code and from the levels' own files:
// each line once on the first arrival, none on a later one.
TEST_F(DesignedLevelsTour, EachGreetingComesOnceOnTheFirstArrivalAndNeverAgain) {
    start_game(7);
    load_qtlist();
    const level_id valley = dungeon_landmarks.valley;
    const level_id deep = {valley.dungeon, static_cast<int8_t>(valley.level + 2)};
    const level_id rogue = dungeon_landmarks.rogue;
    const level_id above_rogue = {rogue.dungeon, static_cast<int8_t>(rogue.level - 1)};
    ASSERT_NE(valley.level, 0);
    ASSERT_NE(rogue.level, 0);
    ASSERT_EQ(find_special_level(deep), nullptr) << "a plain level of Gehennom";
    struct row {
        const char *what;
        level_id from, to;
        bool falling;
        std::vector<std::string> lines;
    };
    const std::vector<row> rows = {
        {"valley", dungeon_landmarks.castle, valley, true,
         {"You arrive at the Valley of the Dead...", "The odor of burnt flesh and decay pervades the air.",
          "You hear groans and moans everywhere."}},
        {"Gehennom", {0, 2}, deep, false, {"It is hot here.  You smell smoke..."}},
        {"rogue", above_rogue, rogue, false, {"You enter what seems to be an older, more primitive world."}},
    };
    auto count = [](const std::string &text) {
        return std::count(level_messages().begin(), level_messages().end(), text);
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        for (bool first : {true, false}) {
            goto_level(r.from, false, false, false);
            ASSERT_TRUE(same_level(hero.level, r.from));
            level_messages().clear();
            goto_level(r.to, false, r.falling, false);
            ASSERT_TRUE(same_level(hero.level, r.to));
            for (const std::string &line : r.lines) EXPECT_EQ(count(line), first ? 1 : 0) << line;
        }
    }
    // The planes greet from their own files, each on the first arrival.
    hero.carried_specials |= carry_amulet;
    gflags.villain_created = 0;
    level_messages().clear();
    goto_level(dungeon_landmarks.astral, false, false, false);
    ASSERT_TRUE(same_level(hero.level, dungeon_landmarks.earth));
    EXPECT_EQ(count("You are surrounded by solid rock."), 1);
    for (bool first : {true, false}) {
        level_messages().clear();
        goto_level(dungeon_landmarks.air, false, false, false);
        EXPECT_EQ(count("You are floating in the open sky."), first ? 1 : 0);
        level_messages().clear();
        goto_level(dungeon_landmarks.earth, false, false, false);
        EXPECT_EQ(count("You are surrounded by solid rock."), 0);
    }
    for (const std::string &fault : reported_faults()) ADD_FAILURE() << fault;
    unload_qtlist();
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
