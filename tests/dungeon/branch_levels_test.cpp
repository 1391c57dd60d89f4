// The designed levels of the branches and the endgame: the mines, Dovarod,
// Vlad's Tower, Fort Ludios and the planes. Each file is built clean from
// its seed with every staircase, ladder and portal in reach and its
// drawing unchanged; then the contract each keeps with the code that
// reads it.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/dungeon/designed_levels.h"

namespace {

using designed::designed_level;
using designed::DesignedLevels;

class BranchLevels : public DesignedLevels {};

int monsters_of_kind(int kind) {
    int n = 0;
    for (monster *m = current_level.fmon; m; m = m->next) n += m->kind == kind_of(kind);
    return n;
}

bool all_peaceful(int kind) {
    for (monster *m = current_level.fmon; m; m = m->next)
        if (m->kind == kind_of(kind) && !m->peaceful) return false;
    return true;
}

monster *first_of_kind(int kind) {
    for (monster *m = current_level.fmon; m; m = m->next)
        if (m->kind == kind_of(kind)) return m;
    return nullptr;
}

bool pile_holds(int x, int y, int kind) {
    for (object *o = current_level.objects[x][y]; o; o = o->nexthere)
        if (o->kind == kind) return true;
    return false;
}

std::string terrain_text() {
    std::string out;
    for (int y = 0; y < map_rows; ++y)
        for (int x = 0; x < map_columns; ++x) out += designed::terrain_symbol(level_cell(x, y).terrain);
    return out;
}

int objects_of_kind(int kind) {
    int n = 0;
    for (object *o = current_level.fobj; o; o = o->next) n += o->kind == kind;
    return n;
}

TEST_F(BranchLevels, TheMinesTownsHaveTheirLampMakerTempleAndWatch) {
    for (int variant : {1, 2}) {
        SCOPED_TRACE(variant);
        check_designed_level({.name = "minetn", .variant = variant});
        special_level_info *s = find_special_level(hero.level);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->flags & dungeon_flag_town);
        // The lighting store is made only here; its keeper stands inside its one door.
        const room_info *lights = designed::first_room_of_kind(room_shop_base + 10);
        ASSERT_TRUE(lights);
        EXPECT_EQ(lights->door_count, 1);
        const room_info *temple = designed::first_room_of_kind(room_temple);
        ASSERT_TRUE(temple);
        EXPECT_EQ(designed::count_terrain_in(temple, terrain_altar), 1);
        EXPECT_EQ(monsters_of_kind(mk_watch_captain), 1);
        EXPECT_GE(monsters_of_kind(mk_watchman), 4);
        EXPECT_TRUE(all_peaceful(mk_watchman) && all_peaceful(mk_watch_captain));
        EXPECT_EQ(current_level.level_flags.fountain_count, 1);
    }
}

TEST_F(BranchLevels, TheMinesEndsHideTheirLuckstone) {
    for (int variant : {1, 2}) {
        SCOPED_TRACE(variant);
        check_designed_level({.name = "minend", .variant = variant});
        EXPECT_EQ(down_stairs.x, 0);
        EXPECT_EQ(objects_of_kind(kind_luckstone), 1);
    }
}

// The filler is grown anew on every level: two levels from one seed differ.
TEST_F(BranchLevels, TheMinesFillerIsACaveOfItsOwnOnEveryLevel) {
    check_designed_level({.name = "", .dungeon = "The Gnomish Mines", .level = 1});
    EXPECT_TRUE(current_level.level_flags.layout & level_cavernous);
    EXPECT_NE(branch_stairs.x, 0);
    EXPECT_NE(down_stairs.x, 0);
    std::string first = terrain_text();
    check_designed_level({.name = "", .dungeon = "The Gnomish Mines", .level = 2});
    EXPECT_NE(up_stairs.x, 0);
    EXPECT_NE(down_stairs.x, 0);
    EXPECT_NE(terrain_text(), first);
}

// The squares reached from the arrival when no pit may be stepped into and
// no boulder moved: a puzzle whose way on is open without them is no puzzle.
designed::reach_map reached_without_pushing(bool from_below) {
    std::vector<std::pair<map_pos, int8_t>> kept;
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            level_trap *t = trap_at_spot(x, y);
            if ((t && t->kind == trap_pit) || pile_holds(x, y, kind_boulder)) {
                kept.push_back({{static_cast<int8_t>(x), static_cast<int8_t>(y)}, level_cell(x, y).terrain});
                level_cell(x, y).terrain = terrain_stone;
            }
        }
    designed::reach_map r = designed::walk_from(designed::arrival_squares(from_below), false);
    for (const auto &[at, terrain] : kept) level_cell(at.x, at.y).terrain = terrain;
    return r;
}

// The floor's shape, cut to its bounds: '#' a wall, '.' what may be walked,
// ' ' rock; and the same read back to front, upside down, or both.
std::vector<std::string> floor_shape(bool flip_x, bool flip_y) {
    int x1 = map_columns, x2 = 0, y1 = map_rows, y2 = -1;
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y)
            if (level_cell(x, y).terrain != terrain_stone) {
                x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
    std::vector<std::string> rows;
    for (int j = 0; j <= y2 - y1; ++j) {
        std::string row;
        for (int i = 0; i <= x2 - x1; ++i) {
            int t = level_cell(flip_x ? x2 - i : x1 + i, flip_y ? y2 - j : y1 + j).terrain;
            row += t == terrain_stone ? ' ' : is_wall_type(t) ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(BranchLevels, DovarodsFloorsArePuzzlesOfBouldersAndPits) {
    struct floor {
        int level, variant;
    };
    // Each floor in all four of its readings, to show that no floor is
    // another one turned about.
    std::vector<std::vector<std::vector<std::string>>> shapes;
    for (floor f : {floor{4, 1}, floor{4, 2}, floor{3, 1}, floor{3, 2}, floor{2, 0}, floor{1, 0}}) {
        SCOPED_TRACE(f.level * 10 + f.variant);
        std::string name = "dovarod" + std::to_string(f.level);
        check_designed_level({.name = name.c_str(), .variant = f.variant, .from_below = true});
        EXPECT_TRUE(current_level.level_flags.features & level_no_teleport);
        EXPECT_TRUE(current_level.level_flags.features & level_hard_floor);
        // More boulders than pits, so that a boulder stuck in a corner does not end the climb.
        EXPECT_GT(objects_of_kind(kind_boulder), designed::count_traps(trap_pit));
        EXPECT_GE(designed::count_traps(trap_pit), 5);
        // The whole floor is known on arrival.
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) {
                if (level_cell(x, y).terrain == terrain_room) {
                    ASSERT_EQ(level_cell(x, y).seen_from, 0xFF) << x << "," << y;
                }
            }
        // The way on, and on the top floor the prize, lie beyond the pits.
        designed::reach_map r = reached_without_pushing(true);
        EXPECT_EQ(up_stairs.x != 0, f.level > 1);
        if (up_stairs.x) {
            EXPECT_FALSE(r.at(up_stairs.x, up_stairs.y));
        }
        for (object *o = current_level.fobj; o; o = o->next) {
            if (o->kind == kind_bag_of_holding) {
                EXPECT_FALSE(r.at(o->x, o->y));
            }
        }
        EXPECT_EQ(objects_of_kind(kind_bag_of_holding), f.level == 1 ? 1 : 0);
        std::vector<std::vector<std::string>> readings;
        for (int flips = 0; flips < 4; ++flips) readings.push_back(floor_shape(flips & 1, flips & 2));
        for (size_t other = 0; other < shapes.size(); ++other)
            for (const std::vector<std::string> &reading : readings)
                EXPECT_NE(reading, shapes[other][0]) << "the same design as floor " << other;
        shapes.push_back(readings);
    }
}

TEST_F(BranchLevels, TheTreasuryHidesItsGoldBehindTheMoatWithCroesus) {
    check_designed_level({.name = "knox"});
    EXPECT_TRUE(first_of_kind(mk_croesus));
    EXPECT_TRUE(current_level.level_flags.features & level_no_teleport);
    // The room of graves became an ordinary room with gold on every floor square.
    EXPECT_FALSE(designed::first_room_of_kind(room_graveyard));
    EXPECT_FALSE(current_level.level_flags.features & level_graveyard);
    const room_info *hoard = designed::first_room_of_kind(room_ordinary);
    ASSERT_TRUE(hoard);
    int traps = 0;
    for (int x = hoard->lx; x <= hoard->hx; ++x)
        for (int y = hoard->ly; y <= hoard->hy; ++y) {
            if (level_cell(x, y).terrain == terrain_room) {
                EXPECT_TRUE(pile_holds(x, y, kind_gold_piece)) << x << "," << y;
            }
            traps += trap_at_spot(x, y) != nullptr;
        }
    EXPECT_GT(traps, 0);
    // The gate is a raised drawbridge across the moat.
    EXPECT_EQ(designed::count_terrain(terrain_drawbridge_up), 1);
}

TEST_F(BranchLevels, VladsTowerClimbsToVladAndTheCandelabrum) {
    for (int level : {3, 2, 1}) {
        SCOPED_TRACE(level);
        check_designed_level({.name = "", .from_below = true, .dungeon = "Vlad's Tower", .level = level});
        EXPECT_TRUE(current_level.level_flags.features & level_no_teleport);
        EXPECT_TRUE(current_level.level_flags.features & level_hard_floor);
        EXPECT_EQ(up_stairs.x != 0, level > 1);
    }
    // The foot's way out leads down into Gehennom; Vlad keeps the top.
    monster *vlad = first_of_kind(mk_vlad_the_impaler);
    ASSERT_TRUE(vlad);
    bool candelabrum = false;
    for (object *o = vlad->minvent; o; o = o->next) candelabrum = candelabrum || o->kind == kind_candelabrum;
    EXPECT_TRUE(candelabrum);
    check_designed_level({.name = "", .from_below = true, .dungeon = "Vlad's Tower", .level = 3});
    ASSERT_NE(branch_stairs.x, 0);
    EXPECT_FALSE(branch_stairs.up);
}

// Each plane's portal leads to the next, up to the astral plane.
TEST_F(BranchLevels, ThePlanesChainByTheirPortals) {
    struct plane {
        const char *name;
        const level_id *next;
        bool crossing;
    };
    const plane planes[] = {
        {"earth", &dungeon_landmarks.air, false},
        {"air", &dungeon_landmarks.fire, false},
        {"fire", &dungeon_landmarks.water, false},
        {"water", &dungeon_landmarks.astral, true},
    };
    for (const plane &p : planes) {
        SCOPED_TRACE(p.name);
        check_designed_level({.name = p.name, .crossing = p.crossing, .from_below = true});
        EXPECT_EQ(designed::count_traps(trap_magic_portal), 1);
        for (level_trap *t = current_level.traps; t; t = t->next) {
            if (t->kind == trap_magic_portal) {
                EXPECT_TRUE(same_level(t->destination, *p.next));
            }
        }
        EXPECT_TRUE(current_level.level_flags.features & level_no_teleport);
    }
}

TEST_F(BranchLevels, ThePlaneOfWaterIsWaterWithItsBubbles) {
    check_designed_level({.name = "water", .crossing = true, .from_below = true});
    EXPECT_TRUE(water_plane_active);
    EXPECT_GT(bubble_count(), 4);
    EXPECT_GT(designed::count_terrain(terrain_water), 1000);
    // The bubbles drift without losing the portal.
    for (int turn = 0; turn < 30; ++turn) movebubbles();
    EXPECT_EQ(designed::count_traps(trap_magic_portal), 1);
    clear_bubbles();
}

TEST_F(BranchLevels, TheAstralPlaneHasAHighAltarForEachGod) {
    check_designed_level({.name = "astral", .from_below = true});
    int temples = 0, alignments = 0;
    for (int i = 0; i < room_count; ++i) {
        if (room_table[i].kind != room_temple) continue;
        ++temples;
        for (int x = room_table[i].lx; x <= room_table[i].hx; ++x)
            for (int y = room_table[i].ly; y <= room_table[i].hy; ++y) {
                const map_cell &c = level_cell(x, y);
                if (c.terrain != terrain_altar) continue;
                EXPECT_TRUE(c.flags & altar_shrine);
                alignments |= c.flags & altar_alignment_mask;
            }
    }
    EXPECT_EQ(temples, 3);
    EXPECT_EQ(alignments, altar_chaotic | altar_neutral | altar_lawful);
    EXPECT_EQ(designed::count_traps(trap_magic_portal), 0);
}

}  // namespace
