#pragma once
// The shared machinery for the tests of our designed levels: a level named
// by the dungeon description is built from a fixed seed the way the game
// builds it (the real description and the packed archive, the loader and
// the fix-ups), the internal-error reports are caught, the walk from where
// the hero arrives is checked to reach every staircase, ladder and portal,
// and a text dump of the designed squares is compared with its golden file
// under tests/golden/levels/designed/ (TROXDELVE_UPDATE_GOLDEN=1 rewrites it).
//
// A test file of levels holds a table of designed_level rows and runs
//     check_designed_level(row)
// in a DesignedLevels test for each; the contract of a level (the castle's
// east squares are floor, the sanctum's high altar, ...) is then checked on
// the built level through the helpers below.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/datalib.h"
#include "core/file_areas.h"
#include "core/roles.h"
#include "dungeon/special_level_file.h"
#include "dungeon/special_levels.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "tests/dungeon/level_creation_fixture.h"

namespace designed {

// A box of level squares, both corners included.
struct square_box {
    int x1, y1, x2, y2;
    bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

struct designed_level {
    // The special level's name in the dungeon description ("castle",
    // "x-strt" for the quest's), or empty: then the level of the dungeon
    // named below (a negative level counts from the bottom).
    const char *name;
    int variant = 0;              // the file name-variant of a level with variants; 0 the only file
    uint32_t seed = 1;
    bool crossing = false;        // water, lava, moat, raised bridges and portcullises do not stop the walk
    bool from_below = false;      // the hero comes up into this level
    std::vector<square_box> sealed = {};  // areas entered another way: their targets reach each other
    int role = -1;                // the hero's role for the quest's levels
    const char *dungeon = "";
    int level = 0;
};

// The name of the row for messages and its golden file: the level's file name.
inline std::string row_label(const designed_level &row) {
    std::string label = row.name && *row.name ? row.name : std::string(row.dungeon) + "-" + std::to_string(row.level);
    if (row.role >= 0 && row.role < role_count) label = std::string(role_table[row.role].file_code) + "-" + label;
    if (row.variant) label += "-" + std::to_string(row.variant);
    for (char &c : label)
        if (c == ' ' || c == '\'') c = '_';
    return label;
}

// One character per terrain for the dumps: walls by their run, doors as
// doors whatever their state.
inline char terrain_symbol(int terrain) {
    static constexpr std::array<char, terrain_type_count> symbols = {
        ' ', '|', '-', '-', '-', '-', '-', '-', '-', '-', '|', '|', '%', 'T', 'S', 'H', 'P', '}',
        'W', 'D', 'L', 'F', '+', '#', '.', '<', '=', '{', '\\', 'K', 'G', '_', 'I', 'd', 'A', 'C'};
    return terrain >= 0 && terrain < terrain_type_count ? symbols[static_cast<size_t>(terrain)] : '?';
}

inline bool passable(int x, int y, bool crossing) {
    int t = level_cell(x, y).terrain;
    switch (t) {
        case terrain_stone: case terrain_tree: case terrain_iron_bars: return false;
        case terrain_sdoor: case terrain_scorr: return true;  // found by searching
        case terrain_pool: case terrain_moat: case terrain_water: case terrain_lava: case terrain_drawbridge_up:
        case terrain_dbwall:
            return crossing;
        default: return !is_wall_type(t);
    }
}

// A door that stands in a wall lets nobody through diagonally.
inline bool blocks_diagonal(int x, int y) {
    const map_cell &c = level_cell(x, y);
    if (c.terrain == terrain_sdoor) return true;
    if (c.terrain != terrain_door) return false;
    int state = c.flags & door_state_mask;
    return state != door_none && state != door_broken;
}

// Squares reachable by walking from the starts.
struct reach_map {
    std::array<std::array<bool, map_rows>, map_columns> reached{};
    bool at(int x, int y) const { return x >= 0 && x < map_columns && y >= 0 && y < map_rows && reached[x][y]; }
};

inline reach_map walk_from(const std::vector<map_pos> &starts, bool crossing) {
    reach_map r;
    std::vector<map_pos> queue;
    for (map_pos p : starts)
        if (within_map_array(p.x, p.y) && !r.reached[p.x][p.y]) {
            r.reached[p.x][p.y] = true;
            queue.push_back(p);
        }
    for (size_t i = 0; i < queue.size(); ++i) {
        map_pos p = queue[i];
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                int x = p.x + dx, y = p.y + dy;
                if ((!dx && !dy) || x < 1 || x >= map_columns || y < 0 || y >= map_rows || r.reached[x][y]) continue;
                if (!passable(x, y, crossing)) continue;
                if (dx && dy && (blocks_diagonal(x, y) || blocks_diagonal(p.x, p.y))) continue;
                r.reached[x][y] = true;
                queue.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y)});
            }
    }
    return r;
}

// What must be reached: the stairways, ladders and magic portals.
struct target {
    std::string what;
    map_pos at;
};
inline std::vector<target> level_targets() {
    std::vector<target> out;
    auto add = [&](const char *what, const stairway &s) {
        if (s.x) out.push_back({what, {s.x, s.y}});
    };
    add("up stairs", up_stairs);
    add("down stairs", down_stairs);
    add("up ladder", up_ladder);
    add("down ladder", down_ladder);
    add("branch stairs", branch_stairs);
    for (level_trap *t = current_level.traps; t; t = t->next)
        if (t->kind == trap_magic_portal) out.push_back({"magic portal", {t->x, t->y}});
    return out;
}

// Where the hero arrives: on the stairs or ladder it comes by, else in the
// arrival area the level gives for that way.
inline std::vector<map_pos> arrival_squares(bool from_below) {
    const stairway &by = from_below ? down_stairs : up_stairs;
    const stairway &ladder = from_below ? down_ladder : up_ladder;
    if (by.x) return {{by.x, by.y}};
    if (ladder.x) return {{ladder.x, ladder.y}};
    if (branch_stairs.x) return {{branch_stairs.x, branch_stairs.y}};
    const arrival_area &a = from_below ? arrival_from_below : arrival_from_above;
    std::vector<map_pos> out;
    if (!a.lx) return out;
    for (int x = a.lx; x <= a.hx; ++x)
        for (int y = a.ly; y <= a.hy; ++y) {
            bool excluded = x >= a.exclude_lx && x <= a.exclude_hx && y >= a.exclude_ly && y <= a.exclude_hy;
            if (!excluded && within_map_array(x, y) && passable(x, y, false) && !is_wall_type(level_cell(x, y).terrain))
                out.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y)});
        }
    return out;
}

// The squares of the level that its file draws: those of its map parts
// that are not plain rock, which the maze around may carve (all of a
// rooms-kind or cave level, whose rooms lie where they fall).
struct drawn_mask {
    std::array<std::array<bool, map_rows>, map_columns> drawn{};
    std::array<std::array<int8_t, map_rows>, map_columns> drawn_as{};  // the file's terrain, -1 for none
};
inline drawn_mask drawn_squares(const std::string &file_name) {
    drawn_mask out;
    std::ifstream in(std::string(TROX_LEVEL_DIR) + "/" + file_name + ".lev", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lev::level_file file;
    std::string error;
    std::vector<lev::part_origin> origins;
    bool parts = read_special_level(bytes.data(), bytes.size(), &file, &error) && file.kind == lev::kind_maze &&
                 lev::place_parts(file, (map_columns - 1) & ~1, (map_rows - 1) & ~1, &origins, &error);
    for (size_t i = 0; parts && i < file.parts.size() && i < origins.size(); ++i)
        if (lev::part_is_whole_level(file, file.parts[i])) parts = false;
    for (auto &column : out.drawn_as) column.fill(-1);
    if (!parts) {
        for (auto &column : out.drawn) column.fill(true);
        return out;
    }
    for (size_t i = 0; i < file.parts.size() && i < origins.size(); ++i) {
        const lev::map_part &p = file.parts[i];
        for (int j = 0; j < p.height; ++j)
            for (int k = 0; k < p.width; ++k) {
                int x = origins[i].x + k, y = origins[i].y + j;
                int8_t t = p.map[static_cast<size_t>(j) * p.width + k];
                if (!within_map_array(x, y)) continue;
                out.drawn[x][y] = t != terrain_stone;
                out.drawn_as[x][y] = t;
            }
    }
    return out;
}

// One line per map row: the terrain of the drawn squares, blank elsewhere.
// What falls differently with the monsters and objects made before it is
// left out, so that the dump changes only with the design: stairs and
// ladders show the floor they stand on (the walk checks them), a hidden
// door the fix-ups cut into a drawn wall shows the wall, and a square under
// a trap (which may have melted its ice) shows what the map drew.
inline std::string dump_drawn_level(const drawn_mask &mask) {
    std::string out;
    for (int y = 0; y < map_rows; ++y) {
        std::string row;
        for (int x = 0; x < map_columns; ++x) {
            int t = level_cell(x, y).terrain;
            int drawn_as = mask.drawn_as[x][y];
            if (t == terrain_stairs || t == terrain_ladder) t = terrain_room;
            if (t == terrain_sdoor && drawn_as >= 0 && is_wall_type(drawn_as)) t = drawn_as;
            if (trap_at_spot(x, y) && drawn_as >= 0) t = drawn_as;
            row += mask.drawn[x][y] ? terrain_symbol(t) : ' ';
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out += row + "\n";
    }
    return out;
}

inline std::filesystem::path golden_path(const std::string &label) {
    return std::filesystem::path(TROX_SOURCE_DIR) / "tests" / "golden" / "levels" / "designed" /
           (label + ".txt");
}

inline bool updating_goldens() {
    const char *update = std::getenv("TROXDELVE_UPDATE_GOLDEN");
    return update && *update && std::string(update) != "0";
}

// The texts of the internal-error reports that a designed level must never cause.
inline constexpr const char *level_faults[] = {"Couldn't load", "Couldn't place lregion type", "No boundary for Wizard's Tower?",
                                              "set_wportal(): no portal!", "Program in disorder"};

// A game's whole dungeon from the game directory's archive, in debug mode
// so that every optional level and dungeon exists; each test builds levels
// on it and sees what was reported while they were built.
class DesignedLevels : public LevelCreation {
protected:
    std::filesystem::path trouble;

    void SetUp() override {
        LevelCreation::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "troxdelve_designed_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        trouble = pattern;
        set_area_prefix((trouble.string() + "/").c_str(), trouble_area);
        // The statues of Medusa's level are named from the score list: a new
        // game directory's empty one.
        std::ofstream(trouble / "record").flush();
        set_area_prefix((trouble.string() + "/").c_str(), score_area);
        set_area_prefix(TROX_GAME_DIR "/", data_area);
        datalib_shutdown();
        ASSERT_TRUE(datalib_init());
    }
    void TearDown() override {
        unsetenv("SPLEVTYPE");
        datalib_shutdown();
        clear_area_prefix(data_area);
        clear_area_prefix(trouble_area);
        clear_area_prefix(score_area);
        std::filesystem::remove_all(trouble);
        LevelCreation::TearDown();
    }

    // A new game's dungeon for the role (its quest levels) from the seed.
    void new_dungeon(int role, uint32_t seed) {
        free_level_contents();
        clear_dungeon_structure();
        hero_role = role_table[role >= 0 && role < role_count ? role : role_valkyrie];
        // A new game: no unique monster has been made yet.
        reset_kind_vitals();
        gflags.debug_mode = true;
        seed_random(seed);
        init_dungeons();
    }

    // The level the row names in the current dungeon, or {0, 0}.
    static level_id row_level(const designed_level &row) {
        if (row.name && *row.name) {
            std::string name = row.name;
            if (name.rfind("x-", 0) == 0) name = std::string(hero_role.file_code) + name.substr(1);
            special_level_info *s = find_special_level_by_name(name.c_str());
            return s ? s->placed : level_id{0, 0};
        }
        int d = dungeon_number_by_name(row.dungeon);
        if (d < 0 || d >= dungeon_count) return {0, 0};
        int level = row.level < 0 ? dungeons[d].level_count + row.level + 1 : row.level;
        return {static_cast<int8_t>(d), static_cast<int8_t>(level)};
    }

    // The file a level without a special record of its own is read from:
    // the fillers of the mines and of the quest (above or below its locate
    // level); empty for the levels made at random.
    static std::string filler_name(level_id id) {
        if (in_mines_branch(id)) return "minefill";
        if (!in_quest_branch(id)) return "";
        std::string code = hero_role.file_code ? hero_role.file_code : "";
        special_level_info *locate = find_special_level_by_name((code + "-loca").c_str());
        bool above = locate && id.level < locate->placed.level;
        return code + (above ? "-fila" : "-filb");
    }

    // Builds the level at id from the seed (the variant chosen as the debug
    // mode's SPLEVTYPE chooses it) and gives the file name it was read from.
    std::string build_at(level_id id, int variant, uint32_t seed) {
        free_level_contents();
        clear_level_state();
        level_messages().clear();
        std::filesystem::remove(trouble / "paniclog");
        hero.level = id;
        hero.x = hero.y = 0;
        // Between two levels of a game the monsters' turns have removed the
        // dead, and the arrival worked out the random kinds anew.
        iflags.dead_monsters = 0;
        reset_kind_weight_cache(-1);
        char file[64];
        special_level_info *s = find_special_level(id);
        special_level_file_name(s ? s->name : "", file, sizeof file);
        std::string name = file;
        // The grid level of the rogue landmark is never read from a file.
        if (s && same_level(id, dungeon_landmarks.rogue)) name.clear();
        if (variant && s && s->variant_count) {
            name = std::string(s->name) + "-" + std::to_string(variant);
            setenv("SPLEVTYPE", name.c_str(), 1);
        } else {
            unsetenv("SPLEVTYPE");
        }
        if (!s && !file[0]) name = filler_name(id);
        seed_random(seed);
        create_level();
        return name;
    }

    // The internal-error reports of the last build: the panic log's lines and
    // the messages that name a fault of a level.
    std::vector<std::string> reported_faults() const {
        std::vector<std::string> out;
        std::ifstream log(trouble / "paniclog");
        for (std::string line; std::getline(log, line);) out.push_back("paniclog: " + line);
        for (const std::string &m : level_messages())
            for (const char *fault : level_faults)
                if (m.find(fault) != std::string::npos) out.push_back(m);
        return out;
    }

    // Every stairway, ladder and portal is reached from the arrival, those in
    // a sealed area from the first target inside it.
    static void expect_targets_reached(const designed_level &row, const std::string &label) {
        std::vector<map_pos> starts = arrival_squares(row.from_below);
        ASSERT_FALSE(starts.empty()) << label << ": nowhere to arrive";
        reach_map from_arrival = walk_from(starts, row.crossing);
        std::vector<target> targets = level_targets();
        for (const square_box &box : row.sealed) {
            std::vector<map_pos> inside;
            for (const target &t : targets)
                if (box.holds(t.at.x, t.at.y)) inside.push_back(t.at);
            if (inside.empty()) continue;
            reach_map from_inside = walk_from({inside.front()}, row.crossing);
            for (const target &t : targets) {
                if (!box.holds(t.at.x, t.at.y)) continue;
                EXPECT_TRUE(from_inside.at(t.at.x, t.at.y)) << label << ": the " << t.what << " at " << int(t.at.x) << ","
                                                            << int(t.at.y) << " is cut off inside its area";
            }
        }
        for (const target &t : targets) {
            bool sealed = false;
            for (const square_box &box : row.sealed) sealed = sealed || box.holds(t.at.x, t.at.y);
            if (sealed) continue;
            EXPECT_TRUE(from_arrival.at(t.at.x, t.at.y)) << label << ": the " << t.what << " at " << int(t.at.x) << ","
                                                         << int(t.at.y) << " cannot be reached from the arrival";
        }
    }

    // Compares (or with TROXDELVE_UPDATE_GOLDEN rewrites) the row's golden dump.
    static void expect_golden(const std::string &label, const std::string &dump) {
        std::filesystem::path file = golden_path(label);
        if (updating_goldens()) {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << dump;
            return;
        }
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << "missing " << file << "; run with TROXDELVE_UPDATE_GOLDEN=1";
        std::stringstream expected;
        expected << in.rdbuf();
        if (expected.str() != dump) {
            std::filesystem::path actual = std::filesystem::path(::testing::TempDir()) / (label + ".actual.txt");
            std::ofstream(actual, std::ios::binary) << dump;
            ADD_FAILURE() << label << " changed; the built level is in " << actual;
        }
    }

    // The whole check of one row: it is built from its file with nothing
    // reported, every target is reached, and its drawing is the golden one.
    // The level stays built for the row's own contract checks.
    void check_designed_level(const designed_level &row) {
        std::string label = row_label(row);
        new_dungeon(row.role, row.seed);
        level_id id = row_level(row);
        ASSERT_NE(id.level, 0) << label << ": the dungeon description places no such level";
        std::string file = build_at(id, row.variant, row.seed);
        for (const std::string &fault : reported_faults()) ADD_FAILURE() << label << ": " << fault;
        expect_targets_reached(row, label);
        // The drawing is the design's: the same golden from every seed.
        expect_golden(label, dump_drawn_level(drawn_squares(file)));
    }
};

// Contract helpers on the built level.
inline int count_terrain(int terrain) {
    int n = 0;
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) n += level_cell(x, y).terrain == terrain;
    return n;
}
inline int count_traps(int kind) {
    int n = 0;
    for (level_trap *t = current_level.traps; t; t = t->next) n += t->kind == kind;
    return n;
}
inline int count_terrain_in(const room_info *r, int terrain) {
    int n = 0;
    for (int x = r->lx; x <= r->hx; ++x)
        for (int y = r->ly; y <= r->hy; ++y) n += level_cell(x, y).terrain == terrain;
    return n;
}
inline const room_info *first_room_of_kind(int kind) {
    for (int i = 0; i < room_count && room_table[i].hx >= 0; ++i)
        if (room_table[i].kind == kind) return &room_table[i];
    return nullptr;
}

}  // namespace designed
