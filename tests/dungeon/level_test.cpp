// The level record: clearing, room numbering, room questions, random spots
// in rooms with subrooms, door insertion, the room-table section of level
// files, and the terrain tests.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/random.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "objects/object.h"

namespace {

// The record starts zeroed, so kind, doors, subrooms and resident are empty until a test sets
// them.
room_info make_room(int lx, int ly, int hx, int hy) {
    room_info r = {};
    r.lx = static_cast<int8_t>(lx);
    r.ly = static_cast<int8_t>(ly);
    r.hx = static_cast<int8_t>(hx);
    r.hy = static_cast<int8_t>(hy);
    return r;
}

// Gives each test an empty level and helpers that fill the global room table by hand. Rooms grow
// from index 0 and subrooms from subroom_start, and each half ends with an entry whose hx is -1,
// so the helpers must move that marker whenever they append.
class Level : public ::testing::Test {
protected:
    void SetUp() override {
        clear_level_state();
        // Wipes the whole table, not just the counts, so that nothing from an earlier test is left
        // behind the end markers. The cast tells the compiler that overwriting the raw bytes is
        // intended.
        std::memset(static_cast<void *>(room_table), 0, sizeof room_table);
        room_count = subroom_count = door_count = 0;
        room_table[0].hx = -1;
        room_table[subroom_start].hx = -1;
        // A fixed seed makes the tests that draw random spots repeatable.
        seed_random(42);
    }
    void TearDown() override { clear_level_state(); }

    // Appends a room to the front half (rooms) and keeps the end marker.
    room_info *add_room(int lx, int ly, int hx, int hy) {
        room_info *r = &room_table[room_count++];
        *r = make_room(lx, ly, hx, hy);
        // The new room's doors will start at the present end of the door table, so a room's doors
        // should be added before the next room is, unless the test is about shifting.
        r->first_door = static_cast<int8_t>(door_count);
        room_table[room_count].hx = -1;
        return r;
    }
    room_info *add_subroom(room_info *parent, int lx, int ly, int hx, int hy) {
        // A subroom's first_door stays 0 here; a test that gives doors to subrooms must set it
        // first.
        room_info *r = &room_table[subroom_start + subroom_count++];
        *r = make_room(lx, ly, hx, hy);
        room_table[subroom_start + subroom_count].hx = -1;
        // The parent keeps a pointer into the table, which stays good because the table is a fixed
        // array and entries do not move.
        parent->subrooms[parent->subroom_count++] = r;
        return r;
    }
    // Floor over a box, walls around it.
    void dig_room(const room_info &r) {
        // Goes one square beyond the box on each side, so the box must not touch the edge of the
        // map. A parent has to be dug before its subroom, whose walls replace some of the parent's
        // floor.
        for (int x = r.lx - 1; x <= r.hx + 1; ++x)
            for (int y = r.ly - 1; y <= r.hy + 1; ++y) {
                bool wall = x < r.lx || x > r.hx || y < r.ly || y > r.hy;
                level_cell(x, y).terrain = wall ? terrain_hwall : terrain_room;
            }
    }
};

TEST_F(Level, AFreshlyClearedLevelIsUnlitStoneWithNothingOnIt) {
    static monster someone;
    // Spoils the square with values other than the cleared ones, so that a field the clearing
    // forgets shows up below.
    level_cell(5, 5) = {7, 8, terrain_room, 0xFF, cell_lit | cell_waslit, 0x43};
    current_level.monsters[5][5] = &someone;
    current_level.fmon = &someone;
    current_level.level_flags.fountain_count = 3;
    current_level.level_flags.special_rooms = 0xFF;
    current_level.level_flags.layout = level_cavernous;
    add_room(2, 2, 4, 4);
    door_count = 5;
    up_stairs = {3, 3, {0, 1}, false, &room_table[0]};
    branch_stairs.x = 9;
    vault_corner = {10, 10};
    branch_placed = true;

    clear_level_state();

    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            const map_cell &c = level_cell(x, y);
            ASSERT_EQ(c.terrain, terrain_stone) << x << "," << y;
            // A cleared square does not remember zero, so filling the map with zero bytes would
            // not be enough to clear it.
            ASSERT_EQ(c.remembered, 6910);
            ASSERT_EQ(c.background, 0);
            ASSERT_EQ(c.flags, 0);
            ASSERT_EQ(c.room, 0);
            ASSERT_EQ(c.seen_from, 0);
            ASSERT_EQ(current_level.objects[x][y], nullptr);
            ASSERT_EQ(current_level.monsters[x][y], nullptr);
        }
    EXPECT_EQ(current_level.fmon, nullptr);
    EXPECT_EQ(current_level.fobj, nullptr);
    EXPECT_EQ(current_level.buried_objects, nullptr);
    EXPECT_EQ(current_level.level_flags.fountain_count, 0);
    EXPECT_EQ(current_level.level_flags.special_rooms, 0);
    EXPECT_EQ(current_level.level_flags.layout, 0);
    // This flag is on in a cleared level, unlike the other flag groups, which go back to 0.
    EXPECT_EQ(current_level.level_flags.features, level_keeps_memory);
    EXPECT_EQ(room_count, 0);
    EXPECT_EQ(room_table[0].hx, -1);
    EXPECT_EQ(subroom_count, 0);
    EXPECT_EQ(room_table[subroom_start].hx, -1);
    EXPECT_EQ(door_count, 0);
    EXPECT_EQ(up_stairs.x, 0);
    EXPECT_EQ(up_stairs.y, 0);
    EXPECT_EQ(branch_stairs.x, 0);
    // The vault corner uses -1 for none, whereas stairs use column 0.
    EXPECT_EQ(vault_corner.x, -1);
    EXPECT_FALSE(branch_placed);
}

TEST_F(Level, ThePlainChainNamesAreTheLevelsFields) {
    static monster m;
    // Written through one name and read through the other, which works only if both are the same
    // storage; the address comparisons below show the same for the arrays.
    fmon = &m;
    EXPECT_EQ(current_level.fmon, &m);
    // The monster's address merely serves as a recognisable value and is not read as an object.
    current_level.fobj = reinterpret_cast<object *>(&m);
    EXPECT_EQ(static_cast<void *>(fobj), static_cast<void *>(&m));
    EXPECT_EQ(&object_piles[3][4], &current_level.objects[3][4]);
    EXPECT_EQ(&monster_grid[3][4], &current_level.monsters[3][4]);
    EXPECT_EQ(&buried_objects, &current_level.buried_objects);
    EXPECT_EQ(&level_building, &making_level);
    // The made-up chains are taken off again before TearDown clears the level.
    fmon = nullptr;
    current_level.fobj = nullptr;
}

TEST_F(Level, RoomsSharingAWallNumberItShared) {
    room_info *a = add_room(2, 2, 4, 4);
    room_info *b = add_room(6, 2, 8, 4);  // column 5 is the wall between them
    number_room_squares(a);
    number_room_squares(b);

    // A room's number is its index plus 3, so the first room has 3 and the second 4. Wall squares
    // carry the edge bit as well.
    EXPECT_EQ(level_cell(3, 3).room, 3);
    EXPECT_EQ(level_cell(7, 3).room, 4);
    // Rows 1 to 5 take in the corners, so the whole wall between the rooms must be marked as
    // shared, not just the part beside the floor.
    for (int y = 1; y <= 5; ++y) EXPECT_EQ(level_cell(5, y).room, shared_room | room_edge) << "row " << y;
    EXPECT_EQ(level_cell(1, 3).room, 3 | room_edge);
    EXPECT_EQ(level_cell(3, 1).room, 3 | room_edge);
    EXPECT_EQ(level_cell(9, 5).room, 4 | room_edge);
    // The second room's right wall is column 9, so column 10 is outside and must stay unnumbered.
    EXPECT_EQ(level_cell(10, 3).room, 0);

    map_cell before[map_columns][map_rows];
    std::memcpy(before, current_level.map, sizeof before);
    // On the second pass the walls already hold a number. A room must recognise its own there and
    // leave shared squares as they are, or its whole outline would turn into shared wall.
    number_room_squares(a);
    number_room_squares(b);
    EXPECT_EQ(std::memcmp(before, current_level.map, sizeof before), 0) << "numbering twice changes nothing";
}

TEST_F(Level, SubroomsAreNumberedAndIrregularRoomsAreLeftAlone) {
    room_info *big = add_room(2, 2, 12, 8);
    room_info *inner = add_subroom(big, 5, 4, 6, 5);
    number_room_squares(big);
    // Subrooms use the same rule with their place in the table, so the first one has subroom_start
    // + 3. Numbering the parent is enough to number it too.
    EXPECT_EQ(level_cell(5, 4).room, subroom_start + 3);
    EXPECT_EQ(level_cell(4, 4).room, shared_room | room_edge) << "a subroom's wall lies on its parent's floor";
    EXPECT_EQ(level_cell(3, 3).room, 3);
    (void)inner;

    room_info *odd = add_room(20, 2, 24, 6);
    odd->irregular = true;
    number_room_squares(odd);
    // An irregular room does not fill its box, so the box cannot be used for numbering and the
    // square keeps 0.
    EXPECT_EQ(level_cell(22, 4).room, 0);
}

TEST_F(Level, RoomQuestions) {
    room_info *a = add_room(2, 2, 4, 4);     // 9 squares
    room_info *b = add_room(10, 2, 14, 6);   // 25 squares
    b->kind = room_zoo;
    room_info *c = add_room(20, 2, 22, 4);
    c->kind = room_shop_base + 3;
    room_info *s = add_subroom(c, 21, 3, 21, 3);
    s->kind = room_temple;

    EXPECT_EQ(find_room_of_type(room_zoo), b);
    // The general question returns the first match in table order: the plain room at index 0 is
    // skipped, and the zoo at index 1 comes before the shop at index 2.
    EXPECT_EQ(find_room_of_type(any_special_room), b);
    EXPECT_EQ(find_room_of_type(any_shop), c);
    EXPECT_EQ(find_room_of_type(room_temple), s) << "subrooms come after the rooms";
    EXPECT_EQ(find_room_of_type(room_vault), nullptr);

    EXPECT_EQ(room_containing(1, 1), a) << "walls count";
    // The box 2 to 4 widened by its walls covers 1 to 5, so (5, 5) is still in and (6, 6) is not.
    EXPECT_EQ(room_containing(5, 5), a);
    EXPECT_EQ(room_containing(6, 6), nullptr);
    EXPECT_EQ(room_containing(15, 7), b);
    // Nine squares are too few and 25 are enough; the limit itself is not tested here.
    EXPECT_FALSE(is_big_room(a));
    EXPECT_TRUE(is_big_room(b));

    down_stairs = {3, 3, {}, false, a};
    // Branch stairs count as up or down stairs according to their own flag, so turning that flag
    // over below moves the same room from one answer to the other.
    branch_stairs = {15, 7, {}, true, b};
    EXPECT_TRUE(is_down_stairs_room(a));
    EXPECT_FALSE(is_down_stairs_room(b));
    EXPECT_TRUE(is_up_stairs_room(b));
    EXPECT_FALSE(is_up_stairs_room(c));
    branch_stairs.up = false;
    EXPECT_TRUE(is_down_stairs_room(b));
    // Stairs that do not exist (x 0) are in no room, whatever room they name.
    down_stairs.x = 0;
    branch_stairs.x = 0;
    EXPECT_FALSE(is_down_stairs_room(a));
    EXPECT_FALSE(is_down_stairs_room(b));
    clear_level_state();
    EXPECT_EQ(down_stairs.room, nullptr);
}

TEST_F(Level, RandomSpotsAvoidSubroomsAndTheirWalls) {
    room_info *big = add_room(2, 2, 20, 10);
    room_info *inner = add_subroom(big, 8, 4, 12, 7);
    dig_room(*big);
    dig_room(*inner);
    for (int i = 0; i < 500; ++i) {
        map_pos p;
        ASSERT_TRUE(random_room_spot(big, &p));
        // The subroom's box is 8 to 12 by 4 to 7, and with its walls it rules out 7 to 13 by 3 to
        // 8.
        EXPECT_FALSE(inside_room_walls(inner, p.x, p.y)) << int(p.x) << "," << int(p.y);
        EXPECT_FALSE(is_wall_type(level_cell(p.x, p.y).terrain));
        EXPECT_TRUE(p.x >= big->lx && p.x <= big->hx && p.y >= big->ly && p.y <= big->hy);
    }

    // A room whose floor lies wholly under a subroom and its walls has no spot.
    room_info *small = add_room(30, 2, 34, 6);
    // The subroom's walls reach 30 to 34 by 2 to 6, which is the parent's box exactly, so none of
    // the 25 squares is left. Nothing was dug here, so the boxes alone decide.
    add_subroom(small, 31, 3, 33, 5);
    map_pos p;
    // Failure is reported by the return value, so a caller must check it before using the
    // position.
    EXPECT_FALSE(random_room_spot(small, &p));

    // Without subrooms any square of the box will do.
    room_info *plain = add_room(40, 2, 41, 3);
    ASSERT_TRUE(random_room_spot(plain, &p));
    EXPECT_TRUE(p.x >= 40 && p.x <= 41 && p.y >= 2 && p.y <= 3);
}

TEST_F(Level, RandomSpotsOfIrregularRoomsKeepToTheirOwnSquares) {
    // The box holds 29 * 14 = 406 squares, of which one qualifies. Random tries alone would
    // usually miss it, so the function must fall back on searching the box.
    room_info *cave = add_room(2, 2, 30, 15);
    cave->irregular = true;
    const uint8_t number = 3;
    level_cell(17, 9).room = number;               // the one floor square of the room
    // The comparison must be with the whole room value: masking off the edge bit would let this
    // square through.
    level_cell(18, 9).room = number | room_edge;   // its edge does not count
    level_cell(19, 9).room = 4;                    // another room's square
    for (int i = 0; i < 20; ++i) {
        map_pos p = {};
        ASSERT_TRUE(random_room_spot(cave, &p)) << "the scan finds it when the tries miss";
        EXPECT_EQ(p.x, 17);
        EXPECT_EQ(p.y, 9);
    }
    level_cell(17, 9).room = 0;
    map_pos p;
    EXPECT_FALSE(random_room_spot(cave, &p));
}

TEST_F(Level, AddingADoorShiftsTheLaterRoomsSlices) {
    room_info *a = add_room(2, 2, 4, 4);
    add_door_to_room(5, 3, a);
    // Rooms and doors are added in turn, since a new room takes the current door count as its
    // first door. The slices become 0 for a, 1 and 2 for b, and 3 for c.
    room_info *b = add_room(10, 2, 12, 4);
    add_door_to_room(9, 3, b);
    add_door_to_room(13, 3, b);
    room_info *c = add_room(20, 2, 22, 4);
    add_door_to_room(19, 3, c);
    ASSERT_EQ(door_count, 4);
    ASSERT_EQ(b->first_door, 1);
    ASSERT_EQ(c->first_door, 3);

    // The new door goes at the end of a's slice, index 1, and the later doors move up one. First
    // doors go from 1 to 2 for b and from 3 to 4 for c, so b and c still find their own doors.
    add_door_to_room(3, 1, a);

    EXPECT_EQ(door_count, 5);
    EXPECT_EQ(a->door_count, 2);
    EXPECT_EQ(a->first_door, 0);
    EXPECT_EQ(b->first_door, 2);
    EXPECT_EQ(c->first_door, 4);
    const int expected[5][2] = {{5, 3}, {3, 1}, {9, 3}, {13, 3}, {19, 3}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(door_table[i].x, expected[i][0]) << i;
        EXPECT_EQ(door_table[i].y, expected[i][1]) << i;
    }

    // A subroom's door shifts only the later subrooms, not the rooms.
    room_info *s1 = add_subroom(a, 3, 3, 3, 3);
    // Both subrooms start with an empty slice at index 5. The door given to s1 takes index 5,
    // which pushes s2 to 6, while c keeps 4.
    s1->first_door = static_cast<int8_t>(door_count);
    room_info *s2 = add_subroom(a, 4, 4, 4, 4);
    s2->first_door = static_cast<int8_t>(door_count);
    add_door_to_room(3, 2, s1);
    EXPECT_EQ(s1->door_count, 1);
    EXPECT_EQ(s2->first_door, 6);
    EXPECT_EQ(c->first_door, 4);
    EXPECT_EQ(door_table[5].x, 3);
}

// ---------------------------------------------------------------------------
// The room-table section.

class RoomFile : public Level {
protected:
    // The saved section, kept between save and restore so that a test can inspect or damage it.
    std::vector<uint8_t> bytes;
    void save() {
        bytes.clear();
        byte_writer out{&bytes};
        save_rooms(out);
    }
    bool restore(std::string *error) {
        // A new reader starts at the first byte each time, so one saved section can be restored
        // repeatedly.
        byte_reader in(bytes.data(), bytes.size());
        return restore_rooms(in, error);
    }
};

TEST_F(RoomFile, RoomsWithSubroomsComeBackWithTheirBoxesKindsDoorsAndLinks) {
    static monster priest;
    room_info *a = add_room(2, 2, 20, 12);
    a->kind = room_temple;
    a->lit = true;
    a->resident = &priest;
    room_info *b = add_room(30, 3, 35, 8);
    b->kind = room_shop_base + 2;
    room_info *s1 = add_subroom(a, 4, 4, 9, 9);
    room_info *s2 = add_subroom(a, 12, 4, 15, 6);
    // Appended last, so it sits in the third subroom slot, but saving goes depth first and it
    // comes back in the second. The links must therefore be rebuilt from the order in the file and
    // not from old indexes.
    room_info *s11 = add_subroom(s1, 6, 6, 7, 7);  // nested: its record follows s1's
    s1->kind = room_zoo;
    s11->irregular = true;
    s2->resident = &priest;
    add_door_to_room(21, 5, a);
    add_door_to_room(29, 4, b);
    add_door_to_room(36, 5, b);

    save();
    // Four bytes of count and then one record for each of the two rooms and three subrooms.
    EXPECT_EQ(bytes.size(), 4u + 5 * stored_room_size);

    struct box {
        // Ten ints leave no padding between them, which is what makes the memcmp further down
        // valid.
        int lx, hx, ly, hy, kind, lit, doors, first, subs, irregular;
    };
    auto of = [](const room_info &r) {
        return box{r.lx, r.hx, r.ly, r.hy, r.kind, r.lit, r.door_count, r.first_door, r.subroom_count, r.irregular};
    };
    // Copies are taken now because the pointers lead into the table, which is about to be
    // overwritten.
    box want_a = of(*a), want_b = of(*b), want_s1 = of(*s1), want_s2 = of(*s2), want_s11 = of(*s11);

    // Filled with rubbish and not zeros, so that a field the restore fails to set is noticed.
    std::memset(static_cast<void *>(room_table), 0x5A, sizeof room_table);
    room_count = subroom_count = 0;
    std::string error;
    ASSERT_TRUE(restore(&error)) << error;

    ASSERT_EQ(room_count, 2);
    ASSERT_EQ(subroom_count, 3);
    auto same = [](const box &x, const box &y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    EXPECT_TRUE(same(of(room_table[0]), want_a));
    EXPECT_TRUE(same(of(room_table[1]), want_b));
    // Depth first: s1, its own subroom, then s2.
    EXPECT_TRUE(same(of(room_table[subroom_start]), want_s1));
    EXPECT_TRUE(same(of(room_table[subroom_start + 1]), want_s11));
    EXPECT_TRUE(same(of(room_table[subroom_start + 2]), want_s2));
    EXPECT_EQ(room_table[0].subrooms[0], &room_table[subroom_start]);
    EXPECT_EQ(room_table[0].subrooms[1], &room_table[subroom_start + 2]);
    EXPECT_EQ(room_table[subroom_start].subrooms[0], &room_table[subroom_start + 1]);
    // Residents were set before saving, but an address means nothing in a file, so they must come
    // back null.
    for (int i : {0, 1, subroom_start, subroom_start + 1, subroom_start + 2})
        EXPECT_EQ(room_table[i].resident, nullptr) << i;
    // Restoring must also put an end marker after the last entry in both halves.
    EXPECT_EQ(room_table[2].hx, -1);
    EXPECT_EQ(room_table[subroom_start + 3].hx, -1);
}

// The stored bytes of a room with one subroom, field by field: the count,
// then each 112-byte record (box, kind, lit, doors, first door, subrooms,
// irregular, two padding bytes, the 100 bytes of references stored as zero).
TEST_F(RoomFile, ARoomAndItsSubroomAreStoredAsTheirFixedImages) {
    static monster keeper;
    room_info *a = add_room(2, 3, 20, 12);
    a->kind = room_shop_base + 1;
    a->lit = true;
    a->resident = &keeper;
    room_info *s = add_subroom(a, 4, 5, 9, 9);
    s->irregular = true;
    add_door_to_room(21, 5, a);
    add_door_to_room(21, 7, a);
    save();
    // The count is stored low byte first and covers top-level rooms only: it is 1 here although
    // two records follow.
    std::vector<uint8_t> want = {1, 0, 0, 0};
    auto record = [&](std::initializer_list<uint8_t> head) {
        // Ten bytes are listed per record and the rest of the 112, 102 bytes, is zero. That
        // includes the place of the resident, which was set above.
        want.insert(want.end(), head);
        want.insert(want.end(), stored_room_size - head.size(), 0);
    };
    // The box is stored as left, right, top, bottom, while add_room takes left, top, right,
    // bottom.
    record({2, 20, 3, 12, static_cast<uint8_t>(room_shop_base + 1), 1, 2, 0, 1, 0});
    record({4, 9, 5, 9, 0, 0, 0, static_cast<uint8_t>(s->first_door), 0, 1});
    EXPECT_EQ(bytes, want);
}

TEST_F(RoomFile, ADamagedSectionIsRefusedAndLeavesNoRooms) {
    add_room(2, 2, 6, 6);
    save();
    const std::vector<uint8_t> good = bytes;
    // Offsets in the first record: 4 + field.
    struct damage {
        const char *what;
        size_t offset;  // SIZE_MAX: cut the file there instead
        int value;
    };
    // Each value sits just past a limit. The good record has the box 2 to 6 both ways; a right
    // edge of 80 is one past the last column, a right edge of 1 is left of the left edge 2, and a
    // bottom of 21 is one past the last row. Two subrooms are announced in the last case with no
    // records behind them.
    const damage cases[] = {
        {"cut short", good.size() - 1, -1000},
        {"negative count", 0, -1},
        {"count past the table", 0, 81},
        {"right edge past the map", 4 + 1, 80},
        {"box turned over", 4 + 1, 1},
        {"bottom past the map", 4 + 3, 21},
        {"negative door count", 4 + 6, -1},
        {"door slice past the table", 4 + 7, 118},
        {"subroom count past 24", 4 + 8, 25},
        {"subrooms missing", 4 + 8, 2},
    };
    for (const damage &d : cases) {
        // Every case starts again from the good bytes, so just one kind of damage is present at a
        // time.
        bytes = good;
        if (d.value == -1000) bytes.resize(d.offset);
        else if (d.offset == 0) {
            bytes[0] = static_cast<uint8_t>(d.value);
            // Fills the upper bytes of the count: 81 needs zeros there, and -1 needs all four
            // bytes to be 0xFF.
            bytes[1] = bytes[2] = bytes[3] = d.value < 0 ? 0xFF : 0;
        } else bytes[d.offset] = static_cast<uint8_t>(d.value);
        if (d.offset == 4 + 7) bytes[4 + 6] = 3;  // 118 + 3 doors > 120
        std::string error;
        EXPECT_FALSE(restore(&error)) << d.what;
        EXPECT_FALSE(error.empty()) << d.what;
        // The first case starts with the room added above still in the table, so a refused section
        // must empty the table and not leave the old rooms or half of the new ones.
        EXPECT_EQ(room_count, 0) << d.what;
        EXPECT_EQ(subroom_count, 0) << d.what;
        EXPECT_EQ(room_table[0].hx, -1) << d.what;
    }
}

// ---------------------------------------------------------------------------
// Terrain.

TEST(Terrain, ClassesByType) {
    // The four answers are independent and not opposites. Iron bars are neither solid nor open to
    // entry, a tree is solid without being a wall, and a raised drawbridge counts as liquid.
    struct row {
        int type;
        bool wall, solid, liquid, enter;
    };
    const row rows[] = {
        {terrain_stone, false, true, false, false},      {terrain_vwall, true, true, false, false},
        {terrain_dbwall, true, true, false, false},      {terrain_tree, false, true, false, false},
        {terrain_scorr, false, true, false, false},      {terrain_pool, false, false, true, false},
        {terrain_lava, false, false, true, false},       {terrain_iron_bars, false, false, false, false},
        {terrain_door, false, false, false, true},       {terrain_cloud, false, false, false, true},
        {terrain_drawbridge_up, false, false, true, false},
    };
    for (const row &r : rows) {
        EXPECT_EQ(is_wall_type(r.type), r.wall) << r.type;
        EXPECT_EQ(is_solid_type(r.type), r.solid) << r.type;
        EXPECT_EQ(is_liquid_type(r.type), r.liquid) << r.type;
        EXPECT_EQ(can_enter_type(r.type), r.enter) << r.type;
    }
}

TEST_F(Level, WaterLavaAndIceCountADrawbridgeByWhatLiesUnderIt) {
    struct row {
        int type;
        uint8_t flags;
        bool water, lava, ice;
    };
    // For a raised drawbridge the flags tell what lies beneath. The extra bit in the first such
    // row shows that other bits in the flags must not disturb the answer.
    const row rows[] = {
        {terrain_pool, 0, true, false, false},
        {terrain_moat, 0, true, false, false},
        {terrain_water, 0, true, false, false},
        {terrain_lava, 0, false, true, false},
        {terrain_ice, 0, false, false, true},
        {terrain_drawbridge_up, drawbridge_under_moat | 1, true, false, false},
        {terrain_drawbridge_up, drawbridge_under_lava, false, true, false},
        {terrain_drawbridge_up, drawbridge_under_ice, false, false, true},
        {terrain_drawbridge_up, drawbridge_under_floor, false, false, false},
        {terrain_room, 0, false, false, false},
    };
    for (const row &r : rows) {
        level_cell(10, 10).terrain = static_cast<int8_t>(r.type);
        level_cell(10, 10).flags = r.flags;
        EXPECT_EQ(is_water_square(10, 10), r.water) << r.type << "/" << int(r.flags);
        EXPECT_EQ(is_lava_square(10, 10), r.lava) << r.type << "/" << int(r.flags);
        EXPECT_EQ(is_ice_square(10, 10), r.ice) << r.type << "/" << int(r.flags);
    }
    // Squares off the map give false and must not be looked up in the array; 80 and 21 are one
    // past the last column and row.
    EXPECT_FALSE(is_water_square(-1, 5));
    EXPECT_FALSE(is_water_square(80, 5));
    EXPECT_FALSE(is_lava_square(5, 21));
}

TEST_F(Level, OccupiedSquares) {
    level_cell(10, 5).terrain = terrain_room;
    EXPECT_FALSE(square_occupied(10, 5));
    for (int t : {terrain_stairs, terrain_ladder, terrain_fountain, terrain_altar, terrain_pool, terrain_lava}) {
        level_cell(10, 5).terrain = static_cast<int8_t>(t);
        EXPECT_TRUE(square_occupied(10, 5)) << t;
    }
    // Ice is terrain one can build on, unlike pools and lava, so it does not make a square
    // occupied.
    level_cell(10, 5).terrain = terrain_ice;
    EXPECT_FALSE(square_occupied(10, 5));

    level_trap trap = {};
    trap.x = 12;
    trap.y = 5;
    trap.kind = trap_pit;
    // The trap is a local variable hung on the level's chain by hand, so it has to be taken off
    // before the test ends and TearDown clears the level.
    current_level.traps = &trap;
    EXPECT_TRUE(square_occupied(12, 5));
    current_level.traps = nullptr;

    invocation_position = {14, 5};
    EXPECT_TRUE(square_occupied(14, 5));
    // The position is a global of its own. Moving it away frees the square again, which shows that
    // nothing else had made it occupied.
    invocation_position = {0, 0};
    EXPECT_FALSE(square_occupied(14, 5));
}

}  // namespace
