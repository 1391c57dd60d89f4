// Regions and gas clouds: their shape, lifetime and expiry, who is inside,
// the damage inside, crossings of their borders, and their part of the
// level file with its damaged cases.

#include "core/regions.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "tests/core/movement_fixture.h"
#include "tests/support/damaged_bytes.h"

namespace {

// Fixture with a lit room and the hero at (12, 7), away from most of the clouds made below. Tests
// make regions through the game's own calls and read them from current_level; saved and load pass
// them through the level file's byte form and back.
class Regions : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(10, 5, 40, 15);
        place_hero(12, 7);
        // With both flags off, a new cloud counts as the hero's doing, which the diamond test
        // checks through region_not_heros_doing.
        gflags.monsters_moving = false;
        making_level = false;
    }
    void TearDown() override {
        // The regions go first, while the level set up by the base class is still there.
        clear_regions();
        MovementLevel::TearDown();
    }
    static int squares_of(const region_info *r) {
        int n = 0;
        // Scanning the whole map, and not just the region's box, also catches squares wrongly
        // counted far from the region.
        for (int x = 0; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) n += inside_region(r, x, y);
        return n;
    }
    std::vector<uint8_t> saved() {
        std::vector<uint8_t> bytes;
        byte_writer out{&bytes};
        save_regions(out);
        return bytes;
    }
    bool load(const std::vector<uint8_t> &bytes, std::string *error) {
        // Each call starts a new reader at the first byte, so one saved vector can be loaded many
        // times.
        byte_reader in(bytes.data(), bytes.size());
        return restore_regions(in, error);
    }
};

TEST_F(Regions, AGasCloudIsADiamondOfItsRadius) {
    // A square belongs to the cloud when its column and row distances from the centre add up to
    // less than the radius. That gives 2r(r - 1) + 1 squares: radius 3 gives 2 * 3 * 2 + 1 = 13,
    // and radius 1 is the centre alone.
    struct {
        int radius, squares;
    } cases[] = {{1, 1}, {2, 5}, {3, 13}, {4, 25}};
    for (const auto &c : cases) {
        region_info *cloud = create_gas_cloud(25, 10, c.radius, 8);
        EXPECT_EQ(squares_of(cloud), c.squares) << c.radius;
        EXPECT_TRUE(inside_region(cloud, 25, 10));
        EXPECT_EQ(inside_region(cloud, 25 + c.radius - 1, 10), true);
        EXPECT_FALSE(inside_region(cloud, 25 + c.radius, 10));
        EXPECT_FALSE(cloud->region_flags & region_not_heros_doing);  // the hero's, made in play
        remove_region(cloud);
    }
    EXPECT_EQ(current_level.region_count, 0);
}

TEST_F(Regions, ACloudLivesFourToSixTurnsThenTwoMoreAtHalfDamage) {
    region_info *cloud = create_gas_cloud(30, 12, 2, 8);
    // The lifetime is drawn at random, so the loop below runs for the value read here. It ends at
    // 0 with the cloud still present, because expiry comes on the next ageing call.
    int ttl = cloud->ttl;
    EXPECT_GE(ttl, 4);
    EXPECT_LE(ttl, 6);
    for (int i = 0; i < ttl; ++i) age_regions();
    ASSERT_EQ(current_level.region_count, 1);
    EXPECT_EQ(cloud->ttl, 0);
    age_regions();  // expires once: damage 4, two more turns
    ASSERT_EQ(current_level.region_count, 1);
    EXPECT_EQ(cloud->region_argument, 4);
    EXPECT_EQ(cloud->ttl, 1);  // set to 2, then aged this same turn
    // The first of these two calls takes the lifetime from 1 to 0 and the second removes the
    // cloud. A cloud that began with 4 turns thus takes 4 + 1 + 2 = 7 calls to go, and the pointer
    // must not be read after that.
    age_regions();
    age_regions();  // expired again with damage 4: gone
    EXPECT_EQ(current_level.region_count, 0);
}

TEST_F(Regions, TheGasHurtsTheHeroInsideUnlessTheHeroResistsOrNeedsNoAir) {
    // The cloud is centred on the hero, so the hero is inside from its creation without crossing a
    // border. Its lifetime of at least 4 turns outlasts the three ageing calls below, so the
    // damage is not halved in between.
    region_info *cloud = create_gas_cloud(12, 7, 2, 6);
    ASSERT_TRUE(cloud->region_flags & region_hero_inside);
    int hp = hero.hp;
    age_regions();
    // The loss ranges from the cloud's argument, 6, to 5 points more.
    EXPECT_LE(hero.hp, hp - 6);
    EXPECT_GE(hero.hp, hp - 11);
    EXPECT_TRUE(said("Something is burning your lungs!")) << all_lines();
    EXPECT_TRUE(said("You cough and spit blood!")) << all_lines();
    EXPECT_TRUE(hero_blind());

    hero.properties[prop_poison_resistance].intrinsic = from_outside;
    hp = hero.hp;
    // Lines from the earlier turn are dropped so that the check sees only what this turn says.
    // Poison resistance stops the damage but not the cough.
    movement_lines().clear();
    age_regions();
    EXPECT_EQ(hero.hp, hp);
    EXPECT_TRUE(said("You cough!")) << all_lines();

    // Poison resistance stays set from the step above; not needing air silences the cough as well.
    hero.properties[prop_magical_breathing].extrinsic = worn_bit_amulet;
    movement_lines().clear();
    age_regions();
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
}

TEST_F(Regions, AMonsterKilledInTheCloudLeavesItsListThatTurn) {
    monster *weak = put_monster(mk_jackal, 26, 10);
    // One hit point is less than the least damage of this cloud, while 100 is far above what one
    // turn can do, so exactly one of the two dies.
    weak->hit_points = 1;
    monster *tough = put_monster(mk_jackal, 25, 10);
    tough->hit_points = 100;
    // Both monsters are placed before the cloud is made, so creation itself lists them. Radius 2
    // reaches (26, 10), one step from the centre.
    region_info *cloud = create_gas_cloud(25, 10, 2, 4);
    ASSERT_EQ(cloud->monster_count, 2);
    age_regions();
    EXPECT_LE(weak->hit_points, 0);
    ASSERT_EQ(cloud->monster_count, 1);
    // The list holds monster ids, not pointers, and the survivor must stand in the first slot
    // after the dead one is taken out.
    EXPECT_EQ(cloud->monsters_inside[0], tough->id);
    EXPECT_LT(tough->hit_points, 100);
}

TEST_F(Regions, CrossingABorderAddsAndRemoves) {
    region_info *cloud = create_gas_cloud(20, 10, 2, 4);
    EXPECT_FALSE(cloud->region_flags & region_hero_inside);
    // On row 10 the cloud covers columns 19 to 21. The crossing call gets the target square as
    // arguments and updates who is inside, so no actual move is needed here.
    EXPECT_TRUE(hero_crosses_regions(19, 10));
    EXPECT_TRUE(cloud->region_flags & region_hero_inside);
    EXPECT_TRUE(hero_crosses_regions(17, 10));
    EXPECT_FALSE(cloud->region_flags & region_hero_inside);

    // A monster stepping into a cloud the hero stands in is listed like any other.
    hero.x = 20;
    hero.y = 10;
    // The coordinates were written directly, with no crossing call, so the inside flag has to be
    // worked out again from the hero's square.
    update_hero_regions();
    ASSERT_TRUE(cloud->region_flags & region_hero_inside);
    monster *m = put_monster(mk_jackal, 22, 10);
    EXPECT_TRUE(monster_crosses_regions(m, 21, 10));
    EXPECT_TRUE(mon_in_region(cloud, m));
    EXPECT_TRUE(monster_crosses_regions(m, 23, 10));
    EXPECT_FALSE(mon_in_region(cloud, m));
}

TEST_F(Regions, ASavedCloudLosesTheTurnsTheLevelWasLeft) {
    turn_count = 500;
    region_info *cloud = create_gas_cloud(30, 12, 3, 8);
    cloud->ttl = 5;
    monster *m = put_monster(mk_jackal, 30, 12);
    // The cloud existed before the monster was put down, so the monster has to be listed by hand.
    add_mon_to_region(cloud, m);
    std::vector<uint8_t> bytes = saved();
    std::vector<uint8_t> again;

    // The saved turn is 500, and the turns since then come off the lifetime of 5: after 3 turns 2
    // are left. A result of 0 already drops the region on loading, unlike in age_regions, where 0
    // lasts until the next call.
    struct {
        int later, ttl;  // turns until re-entered; the lifetime left, -1 gone
    } cases[] = {{0, 5}, {3, 2}, {5, -1}, {10, -1}};
    for (const auto &c : cases) {
        turn_count = 500 + c.later;
        std::string error;
        ASSERT_TRUE(load(bytes, &error)) << error;
        if (c.ttl < 0) {
            EXPECT_EQ(current_level.region_count, 0) << c.later;
            continue;
        }
        // A count of one also shows that loading replaces the regions of the previous round and
        // does not add to them.
        ASSERT_EQ(current_level.region_count, 1) << c.later;
        region_info *back = current_level.regions[0];
        EXPECT_EQ(back->ttl, c.ttl);
        EXPECT_EQ(squares_of(back), 13);
        EXPECT_EQ(back->monster_count, 1);
        EXPECT_EQ(back->region_argument, 8);
        EXPECT_EQ(back->glyph, 6949);
        if (c.later == 0) {
            turn_count = 500;
            again = saved();
        }
    }
    EXPECT_EQ(again, bytes);  // read and written again unchanged
}

// A region with two rectangles, both messages and a monster inside, stored
// field by field as the level file lays it out.
TEST_F(Regions, ARegionIsStoredFieldByField) {
    // The two low bytes differ, so the stored form shows that the low byte comes first.
    turn_count = 0x0102;
    const region_rect rects[] = {{20, 6, 22, 8}, {24, 7, 25, 7}};
    // The box is not given; it must come out as the smallest one around both rectangles, 20, 6 to
    // 25, 8.
    region_info *r = create_region(rects, 2);
    r->attached_monster = 0x0A0B0C0D;
    r->enter_message = strdup("in");
    r->leave_message = strdup("out");
    r->ttl = 7;
    // Of the six two-byte action slots this fills the last; the five before it keep -1 and are
    // stored as 0xFF bytes.
    r->inside_action = 1;
    r->visible = true;
    r->glyph = 0x1234;
    r->region_argument = -2;
    add_region(r);
    add_mon_to_region(r, put_monster(mk_jackal, 21, 7));
    // The id and the flags are set by the game's code, so the expected bytes take them from the
    // region.
    const uint32_t id = r->monsters_inside[0];
    const uint8_t flags = r->region_flags;
    const std::vector<uint8_t> want = {
        0x02, 0x01, 0, 0,  1, 0, 0, 0,                   // turn, count
        20, 6, 25, 8,  2, 0,  20, 6, 22, 8,  24, 7, 25, 7,  // box, rectangles
        0,  0x0D, 0x0C, 0x0B, 0x0A,                      // attached to hero, monster
        2, 0, 0, 0, 'i', 'n',  3, 0, 0, 0, 'o', 'u', 't',  // messages
        7, 0,  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0,  // ttl, actions
        flags,  1, 0,                                    // flags, monsters inside
        static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
        static_cast<uint8_t>(id >> 24),
        1,  0x34, 0x12, 0, 0,  0xFE, 0xFF, 0xFF, 0xFF,   // visible, glyph, argument
    };
    EXPECT_EQ(saved(), want);
    std::string error;
    ASSERT_TRUE(load(want, &error)) << error;
    EXPECT_EQ(saved(), want);
}

TEST_F(Regions, DamagedRegionBytesAreRefused) {
    create_gas_cloud(30, 12, 2, 8);
    std::vector<uint8_t> good = saved();
    // The level has to be without regions before the damaged loads, because each refusal is
    // checked by finding a region count of 0.
    clear_regions();
    // Offsets: 8 the box, 12 the rect count, 14 and 18 the two rectangles,
    // 22 attached, 23 the monster, 27 and 31 the messages, 35 ttl, 37 the
    // actions, 49 flags, 50 monster count, 52 visible, 53 glyph.
    const std::vector<byte_damage> cases = {
        {"count past the bytes left", 4, 9, "does not fit"},
        {"too many rectangles", 12, 0xff, "rectangles"},
        {"a rectangle off the map", 16, 90, "off the map"},
        {"a turned rectangle", 14, 50, "off the map"},
        {"an attached byte", 22, 2, "attached"},
        {"a message longer than the file", 27, 200, "a message"},
        {"no such action", 37, 9, "no action"},
        {"a lifetime below -1", 36, 0x80, "lifetime"},
        {"unknown flags", 49, 0x10, "flag bits"},
        {"monsters past the bytes left", 50, 100, "monsters inside"},
        {"a visible byte", 52, 3, "visible"},
        {"a glyph past the table", 56, 0x7f, "glyph"},
    };
    // Each row gives an offset, the byte put there and a part of the expected error. For example,
    // 50 as the left edge at offset 14 is a column on the map but lies right of the rectangle's
    // right edge, which is at most 31.
    expect_each_damage_refused(
        good, cases, [this](const std::vector<uint8_t> &bytes, std::string *error) { return load(bytes, error); },
        [] { EXPECT_EQ(current_level.region_count, 0); });
    // Every shorter prefix, from no bytes up to one byte less than the full size, must be refused
    // too.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(cut));
        std::string error;
        EXPECT_FALSE(load(bytes, &error)) << cut;
    }
}

}  // namespace
