// The special-level loader: the sample levels of both kinds built, damaged
// files refused before the level changes, the record creators' codes, the
// level regions, and the cave generator.

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/datalib.h"
#include "core/file_areas.h"
#include "dungeon/special_level_file.h"
#include "dungeon/special_levels.h"
#include "monsters/monster_transfers.h"
#include "tests/dungeon/level_creation_fixture.h"

namespace {

// Takes special levels through the loader and checks what they leave in the globals:
// current_level, the stairs, room_table and the messages. A level starts as the bytes of a sample
// file or as a lev::level_file filled in by hand; bytes pass through read_special_level, then
// build_special_level makes the map and special_level_fixups finishes it. Some tests call one
// stage directly, such as place_level_region or make_cave_map. As the level is shared, each test
// that builds in a loop first empties it with free_level_contents and clear_level_state. Tests
// that need a part's position run lev::place_parts again on the same file.
std::vector<uint8_t> level_bytes(const char *name) {
    std::ifstream in(std::string(TROX_LEVEL_DIR) + "/" + name + ".lev", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SpecialLevels : public LevelCreation {
protected:
    void SetUp() override {
        LevelCreation::SetUp();
        // The base class's set-up may leave a level behind; these tests start from bare stone so
        // that whatever they find was put there by the loader.
        free_level_contents();
        clear_level_state();
        // Dungeon 0, level 12. The portal and landmark tests below depend on this place.
        hero.level = {0, 12};
    }
    // Builds the level from a file as build_maze_level does after loading it.
    void build(const lev::level_file &file) {
        // A failed ASSERT leaves only this helper, so the fix-ups are skipped but the calling test
        // goes on to its own checks.
        ASSERT_TRUE(build_special_level(file));
        special_level_fixups();
    }
    lev::level_file read(const std::vector<uint8_t> &bytes) {
        lev::level_file file;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        // After a failure the caller gets the file as far as it was filled.
        EXPECT_TRUE(read_special_level(bytes.data(), bytes.size(), &file, &error)) << error;
        return file;
    }
    static lev::level_file empty_maze() {
        lev::level_file file;
        file.kind = lev::kind_maze;
        lev::map_part part;
        part.x_align = part.y_align = 3;
        part.width = 9;
        part.height = 5;
        // One terrain for each square, 9 times 5; the map's length has to match width and height.
        part.map.assign(45, terrain_room);
        file.parts.push_back(part);
        return file;
    }
};

TEST_F(SpecialLevels, TheSampleRoomsLevelIsBuiltWithEveryContent) {
    lev::level_file file = read(level_bytes("sample-rooms"));
    build(file);
    EXPECT_FALSE(current_level.level_flags.features & level_is_maze);
    EXPECT_TRUE(current_level.level_flags.features & level_hard_floor);
    // An ASSERT, since the checks that follow make sense only if the rooms were built.
    ASSERT_GE(room_count, 2);
    EXPECT_EQ(subroom_count, 1);
    EXPECT_NE(up_stairs.x, 0);
    EXPECT_NE(down_stairs.x, 0);
    // The three altars of codes -1, -2, -3 take the three shuffled alignments.
    std::set<int> masks;
    int fountains = 0;
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            // The set drops repeats, so it reaches three entries only if the altars differ in
            // alignment. The mask keeps other bits of flags out of the comparison.
            if (level_cell(x, y).terrain == terrain_altar) masks.insert(level_cell(x, y).flags & altar_alignment_mask);
            fountains += level_cell(x, y).terrain == terrain_fountain;
        }
    EXPECT_EQ(masks, (std::set<int>{altar_chaotic, altar_neutral, altar_lawful}));
    EXPECT_EQ(fountains, 1);
    // The level keeps its own count of fountains beside the map, and the two must agree.
    EXPECT_EQ(current_level.level_flags.fountain_count, 1);
    // The box holds the two objects that follow it.
    object *box = nullptr;
    // Without a break the last box in the list is kept, which is enough for a level with one box.
    for (object *o = current_level.fobj; o; o = o->next)
        if (o->kind == kind_large_box) box = o;
    ASSERT_TRUE(box);
    int inside = 0;
    for (object *o = box->contents; o; o = o->next) ++inside;
    EXPECT_EQ(inside, 2);
    bool jackal = false;
    // True only if there is a jackal and it sleeps; one that is awake leaves the flag false.
    for (monster *m = current_level.fmon; m; m = m->next)
        if (m->kind == kind_of(mk_jackal)) jackal = m->asleep;
    EXPECT_TRUE(jackal);
    // The arrival message is shown by the fix-ups.
    bool greeted = false;
    for (const std::string &line : level_messages()) greeted = greeted || line == "You enter a quiet pair of rooms.";
    EXPECT_TRUE(greeted);
}

TEST_F(SpecialLevels, TheSampleMazeLevelIsBuiltAroundItsPart) {
    // The maze and the places in it depend on the random numbers, so one seed would show only one
    // layout.
    for (uint32_t seed : {1u, 5u, 9u}) {
        free_level_contents();
        clear_level_state();
        seed_random(seed);
        lev::level_file file = read(level_bytes("sample-maze"));
        build(file);
        EXPECT_TRUE(current_level.level_flags.features & level_is_maze);
        EXPECT_NE(up_stairs.x, 0);
        EXPECT_NE(down_stairs.x, 0);
        // The keep's up stairs region is its top corridor row (level rows 7..).
        EXPECT_EQ(level_cell(up_stairs.x, up_stairs.y).terrain, terrain_stairs);
        // The teleport region fills both arrival areas and places nothing.
        EXPECT_NE(arrival_from_below.lx, 0);
        EXPECT_EQ(arrival_from_below.lx, arrival_from_above.lx);
        // The walk carved a maze from the gate: the maze outside is open.
        int open = 0;
        // Steps of two from 3 visit just the odd squares, the cells of the maze. The squares
        // between them are passages or walls and are left out of the count.
        for (int x = 3; x <= current_level.maze_max_x; x += 2)
            for (int y = 3; y <= current_level.maze_max_y; y += 2) open += level_cell(x, y).terrain == terrain_room;
        EXPECT_GT(open, 100);
        // Walls are shaped: no rough wall is left without its corners.
        bool corners = false;
        for (int x = 0; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) corners = corners || level_cell(x, y).terrain == terrain_tlcorner;
        EXPECT_TRUE(corners);
    }
}

TEST_F(SpecialLevels, BothSampleLevelsLoadFromTheGameArchive) {
    set_area_prefix(TROX_GAME_DIR "/", data_area);
    // An archive that is already open is closed first, so that datalib_init opens the one under
    // the new prefix.
    datalib_shutdown();
    ASSERT_TRUE(datalib_init());
    for (const char *name : {"sample-rooms", "sample-maze"}) {
        free_level_contents();
        clear_level_state();
        level_messages().clear();
        build_maze_level(name);
        // Stairs alone would not prove that the named level was loaded, so the messages are
        // searched for the report of a failed load.
        for (const std::string &line : level_messages()) EXPECT_EQ(line.find("Couldn't load"), std::string::npos) << line;
        EXPECT_NE(up_stairs.x, 0) << name;
        EXPECT_NE(down_stairs.x, 0) << name;
    }
    // The maze sample was built last, so this looks at that level only.
    EXPECT_TRUE(current_level.level_flags.features & level_is_maze);
    // The archive and the prefix are global; both are put back so that other tests do not read
    // from this folder.
    datalib_shutdown();
    clear_area_prefix(data_area);
}

TEST_F(SpecialLevels, DamagedFilesAreRefusedAndTheLevelStaysAsItWas) {
    std::vector<uint8_t> bytes = level_bytes("sample-maze");
    ASSERT_FALSE(bytes.empty());
    // A mark on the map: if any refused file had begun to build, the fountain could be gone by the
    // check at the end.
    level_cell(40, 10).terrain = terrain_fountain;
    // Cuts the file after 0, 7, 14 and so on bytes. The full length is never tried, so each of
    // these reads must fail.
    for (size_t n = 0; n < bytes.size(); n += 7) {
        lev::level_file file;
        std::string error;
        EXPECT_FALSE(read_special_level(bytes.data(), n, &file, &error)) << n;
        EXPECT_FALSE(error.empty());
    }
    // Each row changes one value in a good file and names the exact message it must give. The
    // lambdas capture nothing, so they fit a plain function pointer.
    struct value_damage {
        const char *what;
        void (*damage)(lev::level_file *);
        const char *message;
    };
    const value_damage cases[] = {
        {"a map terrain", [](lev::level_file *f) { f->parts[0].map[0] = 60; }, "an unknown terrain in a map"},
        {"a walk direction", [](lev::level_file *f) { f->parts[0].walks.push_back({1, 1, 3}); },
         "load_maze: bad MAZEWALK direction"},
        {"a random place", [](lev::level_file *f) { f->parts[0].stairs.push_back({-4, -4, 1}); },
         "a random place beyond its list"},
        {"a level region's random place, placed before its part's list is read",
         [](lev::level_file *f) {
             // Each corner is the code -1, the first entry of the place list, and the list does
             // hold one entry. The refusal comes from the order alone: level regions are placed
             // while that list has not been read yet.
             lev::level_region_record &r = f->parts[0].level_regions[0];
             r.area_in_level = 0;
             r.area[0] = r.area[1] = r.area[2] = r.area[3] = -1;
             f->parts[0].places_x.assign(1, 1);
             f->parts[0].places_y.assign(1, 1);
         },
         "a random place beyond its list"},
        {"a monster kind", [](lev::level_file *f) { f->parts[0].monsters[0].kind = 999; }, "an unknown monster kind"},
        {"a monster class", [](lev::level_file *f) { f->parts[0].monsters[0].monster_class = '!'; },
         "an unknown monster class"},
        {"an object kind", [](lev::level_file *f) { f->parts[0].objects[0].kind = 500; }, "an unknown object kind"},
        {"a region kind", [](lev::level_file *f) { f->parts[0].level_regions[0].kind = 9; },
         "an unknown level-region kind"},
        {"a door state", [](lev::level_file *f) { f->parts[0].doors[0].state = 64; }, "an unknown door state"},
    };
    for (const value_damage &c : cases) {
        // Every case begins with a fresh good copy, so damage does not carry over. Encoding it
        // again gives a file that is whole in form, which leaves the value check as the reason for
        // the refusal.
        lev::level_file file = read(bytes);
        c.damage(&file);
        std::vector<uint8_t> damaged = lev::encode_level_file(file);
        lev::level_file back;
        std::string error;
        EXPECT_FALSE(read_special_level(damaged.data(), damaged.size(), &back, &error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
    EXPECT_EQ(level_cell(40, 10).terrain, terrain_fountain);
}

TEST_F(SpecialLevels, ARoomsFileWithoutRoomsAndOneJoiningCorridorMakesNothing) {
    lev::level_file file;
    file.kind = lev::kind_rooms;
    // A source room of -1 asks for the rooms to be joined to one another. With no rooms there is
    // nothing to index, and the map must stay stone.
    file.corridors.push_back({-1, 0, 0, 0, 0, 0});
    build(file);
    EXPECT_EQ(room_count, 0);
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) EXPECT_EQ(level_cell(x, y).terrain, terrain_stone);
}

TEST_F(SpecialLevels, ACorridorToADoorTheWallDoesNotHaveIsNotDug) {
    lev::level_file file;
    file.kind = lev::kind_rooms;
    for (int i = 0; i < 2; ++i) {
        lev::room_record r;
        r.x = static_cast<int8_t>(1 + 4 * i);
        r.y = 2;
        r.width = 4;
        r.height = 3;
        r.x_align = r.y_align = 3;
        // The first field is the wall: room 0 has its only door in wall 4, room 1 its only door in
        // wall 8.
        r.doors.push_back({static_cast<int8_t>(i ? 8 : 4), 1, 0, 0});
        file.rooms.push_back(r);
    }
    // Read in threes: from room 0, wall 4, door 1 to room 1, wall 8, door 0. Doors count from 0,
    // so door 1 would be a second one.
    file.corridors.push_back({0, 4, 1, 1, 8, 0});  // door 1 of a wall with one door
    build(file);
    ASSERT_EQ(room_count, 2);
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) EXPECT_NE(level_cell(x, y).terrain, terrain_corridor);
    clear_level_state();
    // The only change from the first build. That a corridor now appears shows that the missing
    // door alone had stopped it.
    file.corridors[0].source_door = 0;
    build(file);
    int corridor = 0;
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) corridor += level_cell(x, y).terrain == terrain_corridor;
    EXPECT_GT(corridor, 0);
}

TEST_F(SpecialLevels, ARandomPlaceCodeTakesBothCoordinatesOfOneEntry) {
    // No x and no y occurs twice, so a mix of two entries, such as (1, 2), is not in the set and
    // is caught.
    const std::set<std::pair<int, int>> pairs = {{1, 1}, {4, 2}, {7, 3}};
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        free_level_contents();
        clear_level_state();
        seed_random(seed);
        lev::level_file file = empty_maze();
        for (auto [x, y] : pairs) {
            file.parts[0].places_x.push_back(static_cast<int8_t>(x));
            file.parts[0].places_y.push_back(static_cast<int8_t>(y));
        }
        // The code -3 stands for an entry of the list in both coordinates. Any of the three pairs
        // is accepted, as long as x and y come from the same one.
        file.parts[0].fountains.push_back({-3, -3});
        build(file);
        std::vector<lev::part_origin> origins;
        // The part's place follows from the file, so this second call gives the origin that the
        // build used.
        ASSERT_TRUE(lev::place_parts(file, 78, 20, &origins, nullptr));
        int found = 0;
        for (int x = 0; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y)
                if (level_cell(x, y).terrain == terrain_fountain) {
                    ++found;
                    // Taking the origin away turns level coordinates back into the part's own: a
                    // fountain at origin + (4, 2) gives the pair (4, 2).
                    EXPECT_EQ(pairs.count({x - origins[0].x, y - origins[0].y}), 1u) << x << "," << y;
                }
        EXPECT_EQ(found, 1);
    }
}

TEST_F(SpecialLevels, ARoleKindOfTheUnalignedCodeIsAKittedPlayerMonster) {
    lev::level_file file = empty_maze();
    lev::monster_record r;
    r.monster_class = '@';
    r.kind = mk_samurai;
    // With this alignment code a role's kind is made as a player monster, with the level, hit
    // points and weapon checked below.
    r.alignment = -12;
    r.x = 4;
    r.y = 2;
    file.parts[0].monsters.push_back(r);
    build(file);
    monster *samurai = nullptr;
    for (monster *m = current_level.fmon; m; m = m->next)
        if (m->kind == kind_of(mk_samurai)) samurai = m;
    ASSERT_NE(samurai, nullptr);
    EXPECT_FALSE(samurai->peaceful);
    EXPECT_EQ(monster_own_name(samurai), nullptr) << "the loader never asks for a special one";
    EXPECT_GE(samurai->level, 1);
    EXPECT_LE(samurai->level, 16);
    // The least hit points grow with the level: a samurai of level 5 must have 35 or more.
    EXPECT_GE(samurai->hit_points, 30 + samurai->level);
    bool armed = false;
    for (object *o = samurai->minvent; o; o = o->next) armed = armed || o->object_class == weapon_class;
    EXPECT_TRUE(armed);
}

TEST_F(SpecialLevels, TwoStairsOfOnePartLieAtLeastNineApart) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        free_level_contents();
        clear_level_state();
        seed_random(seed);
        lev::level_file file = empty_maze();
        lev::map_part &p = file.parts[0];
        p.width = 40;
        p.height = 9;
        // 40 times 9 squares, all floor, so there is plenty of room for two stairs far apart.
        p.map.assign(360, terrain_room);
        // The two records ask for a random place and differ only in their last field, the
        // direction, so one gives the up stairs and the other the down stairs.
        p.stairs.push_back({-11, -11, 1});
        p.stairs.push_back({-11, -11, 0});
        build(file);
        ASSERT_NE(up_stairs.x, 0);
        ASSERT_NE(down_stairs.x, 0);
        int dx = std::abs(up_stairs.x - down_stairs.x), dy = std::abs(up_stairs.y - down_stairs.y);
        // The distance is the larger of the two differences, so 9 columns and 0 rows pass. The
        // part is nine rows high and dy can be 8 at most, which means that the columns have to
        // supply the distance.
        EXPECT_GT(dx > dy ? dx : dy, 8) << "seed " << seed;
    }
}

TEST_F(SpecialLevels, AOneSquareStairsRegionReplacesATrapButNotAPortal) {
    for (int trap : {trap_arrow, trap_magic_portal}) {
        free_level_contents();
        clear_level_state();
        level_cell(20, 5).terrain = terrain_room;
        level_trap *t = create_trap_at(20, 5, trap);
        ASSERT_TRUE(t);
        // The region is the single square (20, 5), so there is no other place to fall back on when
        // a trap is in the way. The second area is the one to keep out of, empty here.
        const int8_t area[4] = {20, 5, 20, 5}, none[4] = {0, 0, 0, 0};
        level_messages().clear();
        place_level_region(area, none, lev::region_up_stairs, nullptr);
        // The arrow trap gives way: it is removed and the stairs take its square. A portal stays,
        // and as the region has no other square the loader reports that it could not place it.
        if (trap == trap_arrow) {
            EXPECT_EQ(level_cell(20, 5).terrain, terrain_stairs);
            EXPECT_FALSE(trap_at_spot(20, 5));
        } else {
            EXPECT_NE(level_cell(20, 5).terrain, terrain_stairs);
            bool reported = false;
            for (const std::string &line : level_messages())
                reported = reported || line == "Couldn't place lregion type 1!";
            EXPECT_TRUE(reported);
        }
    }
}

TEST_F(SpecialLevels, APortalRegionNamedByNumberLeadsToThatLevel) {
    for (int x = 10; x <= 12; ++x) level_cell(x, 5).terrain = terrain_room;
    const int8_t area[4] = {10, 5, 12, 5}, none[4] = {0, 0, 0, 0};
    // The name is read as a number and means a level of the hero's own dungeon, so "3" leads to
    // dungeon 0, level 3.
    place_level_region(area, none, lev::region_portal, "3");
    level_trap *portal = nullptr;
    for (level_trap *t = current_level.traps; t; t = t->next)
        if (t->kind == trap_magic_portal) portal = t;
    ASSERT_TRUE(portal);
    EXPECT_EQ(portal->destination.dungeon, 0);
    EXPECT_EQ(portal->destination.level, 3);
}

TEST_F(SpecialLevels, CavesDropTinyRegionsAndJoinTheRest) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        free_level_contents();
        clear_level_state();
        seed_random(seed);
        make_cave_map({terrain_room, terrain_stone, true, true, 0, true});
        ASSERT_GT(room_count, 0);
        EXPECT_LE(room_count, cave_room_limit);
        // Every region of floor is a room of at least 4 squares.
        for (int i = 0; i < room_count; ++i) {
            int squares = 0;
            for (int x = room_table[i].lx; x <= room_table[i].hx; ++x)
                for (int y = room_table[i].ly; y <= room_table[i].hy; ++y)
                    squares += (level_cell(x, y).room & room_number_mask) == room_number_offset + i;
            EXPECT_GE(squares, 4) << "seed " << seed << " room " << i;
            EXPECT_TRUE(room_table[i].irregular);
        }
        // Walled and joined: a cavernous level, no longer a maze.
        EXPECT_TRUE(current_level.level_flags.layout & level_cavernous);
        // Every floor square is reached from the first room's.
        std::vector<std::pair<int, int>> todo;
        // Squares are marked when they are put on the list, not when taken off. Each then enters
        // once, and reached can be compared with a plain count of the floor.
        bool seen[map_columns][map_rows] = {};
        // Both loops end as soon as the list has its first square, so the walk starts from one
        // place only.
        for (int x = 1; x < map_columns && todo.empty(); ++x)
            for (int y = 0; y < map_rows && todo.empty(); ++y)
                if (level_cell(x, y).terrain == terrain_room) todo.push_back({x, y}), seen[x][y] = true;
        int reached = 0, floor = 0;
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            ++reached;
            // The walk takes diagonal steps too, so caves that touch at a corner count as joined.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    int nx = x + dx, ny = y + dy;
                    // The bounds test comes first, as seen must not be indexed outside the map.
                    if (!within_map_array(nx, ny) || seen[nx][ny] || level_cell(nx, ny).terrain != terrain_room) continue;
                    seen[nx][ny] = true;
                    todo.push_back({nx, ny});
                }
        }
        for (int x = 0; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) floor += level_cell(x, y).terrain == terrain_room;
        // If two caves were left apart, the walk would stay in the first and reached would fall
        // short of floor.
        EXPECT_EQ(reached, floor) << "seed " << seed;
    }
}

TEST_F(SpecialLevels, ACaveWalledButNotJoinedStaysAMazeAndLavaIsLit) {
    // Set by hand, as the level was cleared, to show that a cave that is not joined leaves the
    // flag alone.
    current_level.level_flags.features |= level_is_maze;
    make_cave_map({terrain_lava, terrain_stone, false, false, 0, true});
    EXPECT_TRUE(current_level.level_flags.features & level_is_maze);
    EXPECT_FALSE(current_level.level_flags.layout & level_cavernous);
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y)
            if (level_cell(x, y).terrain == terrain_lava) {
                // The light argument above is 0, so the lit cells come from the lava itself.
                EXPECT_TRUE(level_cell(x, y).flags & cell_lit);
            }
}

TEST_F(SpecialLevels, ObjectsMadeOnOneSquareMergeIntoItsPile) {
    lev::level_file file = empty_maze();
    lev::object_record rocks;
    // A record holds the class as its map symbol, not as an index, so the index is looked up in
    // class_symbols.
    rocks.object_class = class_symbols[gem_class];
    rocks.kind = kind_rock;
    rocks.x = 4;
    rocks.y = 2;
    // Two equal records on one square; only a merge can leave one object there.
    file.parts[0].objects = {rocks, rocks};
    build(file);
    std::vector<lev::part_origin> origins;
    ASSERT_TRUE(lev::place_parts(file, 78, 20, &origins, nullptr));
    int objects = 0;
    for (object *o = current_level.objects[origins[0].x + 4][origins[0].y + 2]; o; o = o->nexthere) ++objects;
    EXPECT_EQ(objects, 1) << "the second heap of rocks joins the first";
}

TEST_F(SpecialLevels, APartAfterAWholeLevelPartKeepsTheWholeLevelsPlace) {
    lev::level_file file = empty_maze();
    // Marks the file as one that begins by filling the level, which the whole-level part needs.
    file.init.present = 1;
    lev::map_part whole;
    // A part of one square stands for the whole level and is placed at (1, 0), whatever the part
    // before it did.
    whole.width = whole.height = 1;
    lev::map_part kept = file.parts[0];
    kept.x_align = kept.y_align = 0;  // keeps the place of the part before it
    // The order matters: the kept part takes its place from the part straight before it, so the
    // whole-level part has to come between the two.
    file.parts.push_back(whole);
    file.parts.push_back(kept);
    std::vector<lev::part_origin> origins;
    ASSERT_TRUE(lev::place_parts(file, 78, 20, &origins, nullptr));
    ASSERT_EQ(origins.size(), 3u);
    EXPECT_EQ(origins[1].x, 1);
    EXPECT_EQ(origins[1].y, 0);
    // (1, 0), its row grown to the odd 1.
    EXPECT_EQ(origins[2].x, 1);
    EXPECT_EQ(origins[2].y, 1);
}

TEST_F(SpecialLevels, LandmarkTouchesOfTheTreasuryAndOfOrcusTown) {
    // The treasury: every square of the vault gets gold, plain floor or not.
    dungeon_landmarks.knox = hero.level;
    for (int x = 10; x <= 13; ++x)
        for (int y = 5; y <= 7; ++y) level_cell(x, y).terrain = terrain_room;
    // A square that is not plain floor, to show that the gold does not depend on the terrain.
    level_cell(11, 6).terrain = terrain_fountain;
    // The vault comes in as a graveyard room, the first in the table; the fix-ups must turn it
    // into an ordinary one.
    ASSERT_TRUE(append_room(10, 5, 13, 7, true, room_graveyard, true));
    // The fix-ups also place the regions kept from loading. None were loaded here, so the list is
    // emptied of anything from before.
    loaded_level_regions.clear();
    special_level_fixups();
    EXPECT_EQ(room_table[0].kind, room_ordinary);
    for (int x = 10; x <= 13; ++x)
        for (int y = 5; y <= 7; ++y) {
            bool gold = false;
            for (object *o = current_level.objects[x][y]; o; o = o->nexthere) gold = gold || o->kind == kind_gold_piece;
            EXPECT_TRUE(gold) << x << "," << y;
        }

    // Orcus town: its shopkeepers go, leaving nothing behind.
    free_level_contents();
    clear_level_state();
    // Taken back before the second half, or the fix-ups would treat this level as the treasury
    // again.
    dungeon_landmarks.knox = {0, 0};
    dungeon_landmarks.orcus = hero.level;
    level_cell(20, 5).terrain = terrain_room;
    monster *keeper = spawn_monster(mk_gnome, 20, 5, 0);
    ASSERT_TRUE(keeper);
    // A gnome is enough, since the flag and not the kind makes it a shopkeeper for the fix-ups.
    keeper->shopkeeper = true;
    // The rock is there to be missed: a keeper that died in the usual way would drop it on the
    // square, while one that is simply removed takes it along.
    monster_takes_object(keeper, make_object(kind_rock, false, false));
    special_level_fixups();
    EXPECT_EQ(monster_at(20, 5), nullptr);
    EXPECT_EQ(current_level.objects[20][5], nullptr);
    dungeon_landmarks.orcus = {0, 0};
}

}  // namespace
