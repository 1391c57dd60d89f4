// A shop's life around its keeper: making a shop, the greeting and the
// deserted shop, leaving owing, damage and its repair, the pack grabbed,
// the Kops and the keeper's death. The fixture's general store: door (4, 5)
// on the west wall, the post (5, 5), floor from (5, 3) to (15, 8).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/movement.h"
#include "core/bytes.h"
#include "core/random.h"
#include "dungeon/dungeon.h"
#include "core/turn_cycle.h"
#include "monsters/monster_death.h"
#include "monsters/monster_turn.h"
#include "objects/object_kinds.h"
#include "tests/monsters/shop_fixture.h"

namespace {

// Plays one shop through stocking, entry, robbery, damage and repair, a fall through the floor,
// the Kops and a save, calling the game's functions directly instead of running whole turns. A
// test places hero and keeper by hand, sets globals such as hero.shops_here and turn_count, makes
// the call, then reads the keeper's extension, the level cells and the lines shown. The damage
// tests depend on the clock, which SetUp pins at turn 100, and the random draws start from a fixed
// seed. Clock and deserted-shop record outlive a test, so TearDown puts them back.
class ShopLifeTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        saved_turn = turn_count;
        // The damage tests count from this value: a record made now carries turn 100, so a repair
        // that is due after five turns is refused at 104 and done at 105.
        turn_count = 100;
        reset_deserted_shops();
        seed_random(11);
    }
    void TearDown() override {
        turn_count = saved_turn;
        reset_deserted_shops();
        ShopTest::TearDown();
    }
    // Counts lines, not occurrences: a line that holds the text twice still adds one. This lets a
    // test demand that a message came exactly once, which said_part cannot tell.
    int count_said(const std::string &part) const {
        int n = 0;
        for (const std::string &line : shown_lines())
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
    int pile_size(int x, int y) const {
        int n = 0;
        // Objects on one square are chained through nexthere. The next link, used below for a
        // monster's inventory, belongs to another chain and would give a wrong count here.
        for (object *o = object_piles[x][y]; o; o = o->nexthere) ++n;
        return n;
    }
    int64_t saved_turn = 0;
};

// ---------------------------------------------------------------------------
// The name tables and the making of a shop

TEST(ShopNameTables, EveryTableHoldsItsRowsOfShortDistinctNames) {
    // The expected row counts stand in the order of shop_types. Entries 2 and 9 are both 26
    // because those two shops share one table, so a name added there changes two numbers here.
    const int counts[shop_type_count] = {30, 30, 26, 30, 31, 32, 32, 31, 34, 26, 32};
    for (int t = 0; t < shop_type_count; ++t) {
        const keeper_name_table &table = shop_types[t].keeper_names;
        // A wrong count ends the test at once, because the loop below uses the count as its bound
        // when it reads the names.
        ASSERT_EQ(table.count, counts[t]) << shop_types[t].name;
        std::set<std::string> seen;
        int female = 0;
        for (int i = 0; i < table.count; ++i) {
            std::string name = table.names[i];
            // The limit of 31 characters leaves room for the terminating zero in a 32-byte name,
            // the size the other shop tests use when they write keeper_name. A leading mark counts
            // towards it.
            EXPECT_LE(name.size(), 31u) << name;
            EXPECT_TRUE(seen.insert(name).second) << name;
            // A leading underscore marks a female keeper's name. It belongs to the table only; the
            // naming test below checks that it is gone from the name the keeper bears.
            if (name[0] == '_') ++female;
        }
        EXPECT_EQ(female, t == hardware_store ? 1 : 0) << shop_types[t].name;
    }
    // Both book shops share a table.
    EXPECT_EQ(shop_types[2].keeper_names.names, shop_types[9].keeper_names.names);
    EXPECT_STREQ(shop_types[general_store].keeper_names.names[0], "Hebiwerie");
}

// With the door at (23, 9) in the north wall the keeper's post is (23, 10), just inside. The whole
// row y = 10 must then stay free of goods, while the three rows below it are stocked.
TEST_F(ShopLifeTest, ARectangularShopWithANorthDoorLeavesItsTopRowEmpty) {
    // A second room: floor (20, 10)..(26, 13), its door in the north wall.
    room_info &r = room_table[1];
    r = room_info{};
    r.lx = 20, r.hx = 26, r.ly = 10, r.hy = 13;
    r.kind = static_cast<int8_t>(room_shop_base + general_store);
    r.door_count = 1;
    r.first_door = 0;
    // The entry after the last room carries hx = -1 as its end mark. Adding room 1 moves the mark
    // to entry 2, and the clean-up at the end puts it back into entry 1.
    room_table[2].hx = -1;
    room_count = 2;
    for (int x = 19; x <= 27; ++x)
        for (int y = 9; y <= 14; ++y) {
            // The loops run one square beyond the floor on each side, so the ring x = 19 or 27, y
            // = 9 or 14 becomes wall and the 7 by 4 squares inside become floor.
            bool edge = x < 20 || x > 26 || y < 10 || y > 13;
            level_cell(x, y).terrain = edge ? terrain_hwall : terrain_room;
            // A cell stores the room's index plus room_number_offset. Wall squares carry the same
            // number with the room_edge bit added, which tells them from the floor of the room.
            level_cell(x, y).room = static_cast<uint8_t>((room_number_offset + 1) | (edge ? room_edge : 0));
        }
    // The door has to be cut after the loops, which would otherwise write wall over it. Its
    // position goes into door_table[0], the entry that r.first_door names.
    level_cell(23, 9).terrain = terrain_door;
    level_cell(23, 9).flags = door_none;
    door_table[0] = map_pos{23, 9};
    EXPECT_EQ(stock_shop(general_store, &r), 0);
    monster *k = r.resident;
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->x, 23);
    EXPECT_EQ(k->y, 10);
    EXPECT_TRUE(k->peaceful && k->shopkeeper && !k->asleep);
    EXPECT_GE(k->gold, 1030);
    EXPECT_LE(k->gold, 4000);
    EXPECT_EQ(keeper_ext(k)->shop_room, room_number_offset + 1);
    EXPECT_EQ(level_cell(23, 9).flags & door_state_mask, door_open);  // the empty doorway got its door
    EXPECT_NE(keeper_ext(k)->keeper_name[0], 0);
    for (int x = 20; x <= 26; ++x) {
        EXPECT_EQ(pile_size(x, 10), 0) << x;
        // A stocked square holds one object or, now and then, a mimic in place of the goods, so a
        // monster standing there counts as stock too.
        for (int y = 11; y <= 13; ++y)
            EXPECT_TRUE(pile_size(x, y) == 1 || unburied_monster_at(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(current_level.level_flags.special_rooms & level_has_shop);
    for (int x = 19; x <= 27; ++x)
        for (int y = 9; y <= 14; ++y) {
            // Extracting the head of the pile brings the next object to the front, which ends the
            // loop once the square is empty. Freeing an object before unlinking it would leave the
            // pile pointing at freed memory.
            while (object *o = object_piles[x][y]) {
                obj_extract_self(o);
                obfree(o, nullptr);
            }
            level_cell(x, y) = map_cell{};
        }
    room_table[1] = room_info{};
    room_table[1].hx = -1;
}

TEST_F(ShopLifeTest, ALockedShopDoorGetsTheNoticeOutside) {
    room_info &r = room_table[0];
    r.door_count = 1;
    r.first_door = 0;
    door_table[0] = map_pos{door_x, door_y};
    // The door starts both locked and trapped. Stocking must keep the lock and take away the trap,
    // and the mask in the check below covers both bits, so one comparison proves both.
    level_cell(door_x, door_y).flags = door_locked | door_trapped;
    remove_monster_at(keeper->x, keeper->y);  // the old keeper gives up the post
    EXPECT_EQ(stock_shop(general_store, &r), 0);
    EXPECT_EQ(level_cell(door_x, door_y).flags & (door_state_mask | door_trapped), door_locked);
    // The door is in the west wall, so the square outside it is one to the left, (3, 5), where a
    // customer arriving would read the notice.
    engraving *notice = engraving_at(door_x - 1, door_y);
    ASSERT_NE(notice, nullptr);
    EXPECT_STREQ(notice->text, "Closed for inventory");
    del_engr(notice);
}

TEST_F(ShopLifeTest, AJewelersKeeperCarriesATouchstone) {
    room_info &r = room_table[0];
    r.kind = static_cast<int8_t>(room_shop_base + jewelers_shop);
    r.door_count = 1;
    r.first_door = 0;
    door_table[0] = map_pos{door_x, door_y};
    // The fixture's keeper stands on the post that the new keeper is to take, so the square has to
    // be emptied before the call.
    remove_monster_at(keeper->x, keeper->y);
    ASSERT_EQ(place_shopkeeper(jewelers_shop, &r), 0);
    monster *jeweler = r.resident;
    ASSERT_NE(jeweler, nullptr);
    bool touchstone = false;
    // The touchstone may lie anywhere in the keeper's inventory, so the whole chain is walked and
    // one hit is enough.
    for (object *o = jeweler->minvent; o; o = o->next) touchstone = touchstone || o->kind == kind_touchstone;
    EXPECT_TRUE(touchstone);
}

TEST_F(ShopLifeTest, KeepersOfOneTableBearDistinctNamesAndTheMarkMakesAFemale) {
    std::set<std::string> names;
    bool marked = false;
    for (int i = 0; i < 12; ++i) {
        monster *m = create_monster_record(kind_of(mk_shopkeeper), shopkeeper_extension_size);
        m->shopkeeper = m->peaceful = true;
        m->hit_points = 10;
        // Linking the record into the monster list before naming it means that, from the second
        // round on, the earlier keepers and their names are on the level when a new name is
        // chosen.
        m->next = fmon;
        fmon = m;
        name_shopkeeper(m, shop_types[hardware_store].keeper_names);
        const char *name = keeper_ext(m)->keeper_name;
        EXPECT_NE(name[0], '_');
        EXPECT_TRUE(names.insert(name).second) << name;
        // Twelve keepers do not use up a table of at least 26 names, so the marked name may not
        // come up. The sex is checked for whichever names are drawn, and the marked one is not
        // demanded.
        if (std::strcmp(name, "Tessavine") == 0) {
            marked = true;
            EXPECT_TRUE(m->female);
        } else {
            EXPECT_FALSE(m->female) << name;
        }
    }
    (void)marked;
}

TEST_F(ShopLifeTest, TheStockFollowsThePercentagesOfItsRows) {
    int candles = 0, tallow = 0, other = 0;
    for (int i = 0; i < 2000; ++i) {
        // A negative result names one object kind, a positive one a whole object class. The
        // hardware store checked below returns tool_class each time.
        int item = pick_stock_item(lighting_store);
        if (item == -kind_wax_candle) ++candles;
        else if (item == -kind_tallow_candle) ++tallow;
        else ++other;
    }
    // The expected numbers are shares of 2000 draws: 640 is 32 percent, 1000 is 50 percent and 360
    // is 18 percent. The margins are more than four standard deviations wide, so an honest change
    // in the draws rarely fails the test.
    EXPECT_NEAR(candles, 640, 90);
    EXPECT_NEAR(tallow, 1000, 100);
    EXPECT_NEAR(other, 360, 80);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(pick_stock_item(hardware_store), tool_class);
}

// ---------------------------------------------------------------------------
// Entering and leaving

TEST_F(ShopLifeTest, TheKeeperWelcomesTheHeroAtTheDoorAndAgainLater) {
    // A zero in shops_here means that the hero is in no shop yet. The first call is made on the
    // square outside, the second on the door, and the greeting must be there after the second.
    hero.shops_here[0] = 0;
    hero.x = door_x - 1;
    hero.y = door_y;
    enter_room_messages(0);
    hero.prev_x = hero.x;
    hero.prev_y = hero.y;
    hero.x = door_x;
    enter_room_messages(0);
    EXPECT_TRUE(said_part("!  Welcome to Quillibrand's general store!")) << all_said();
    EXPECT_EQ(ext()->visits, 1);
    EXPECT_STREQ(ext()->customer_name, "Tamsin");
    // Clearing the entry makes the next call count as a new arrival although the hero has not
    // moved. One visit is on record by then, so the greeting says "again".
    hero.shops_here[0] = 0;
    enter_room_messages(0);
    EXPECT_TRUE(said_part("!  Welcome again to Quillibrand's general store!")) << all_said();
}

TEST_F(ShopLifeTest, ADigOrTheSteedAtTheDoorIsAskedToStayOutside) {
    hero.shops_here[0] = 0;
    hero.prev_x = door_x - 1;
    hero.prev_y = door_y;
    hero.x = door_x;
    hero.y = door_y;
    // Two pick-axes are carried so that the keeper's request must use the plural, "pick-axes".
    carry(kind_pick_axe);
    carry(kind_pick_axe);
    enter_room_messages(0);
    EXPECT_TRUE(said("\"Will you please leave your pick-axes outside?\"")) << all_said();
    EXPECT_EQ(keeper->x, post_x);  // the keeper keeps the way barred
}

TEST_F(ShopLifeTest, ADesertedShopIsSaidOncePerVisitAndBillsNothing) {
    remove_monster_at(keeper->x, keeper->y);
    put_monster_at(keeper, door_x - 2, door_y);  // out of its shop
    hero.shops_here[0] = 0;
    hero.prev_x = door_x - 1;
    hero.prev_y = door_y;
    hero.x = door_x;
    hero.y = door_y;
    enter_room_messages(0);
    // Three steps follow the arrival on the door, through x = 5, 6 and 7, so the deserted line has
    // four calls in which to appear and must appear in one.
    for (int step = 1; step <= 3; ++step) {
        hero.prev_x = hero.x;
        hero.prev_y = hero.y;
        hero.x = static_cast<int8_t>(door_x + step);
        enter_room_messages(0);
    }
    EXPECT_EQ(count_said("This shop appears to be deserted."), 1) << all_said();
    EXPECT_EQ(ext()->active_bill, keeper_away);
    EXPECT_EQ(hero.shops_here[0], 0);
    object *o = pick_up(for_sale(kind_apple));
    EXPECT_FALSE(o->unpaid);
}

TEST_F(ShopLifeTest, LeavingWithCreditThatCoversTheBillUsesItAndIsNoRobbery) {
    int kind = known_kind_costing(armor_class, 100);
    pick_up(for_sale(kind));
    ext()->credit = 500;
    // False means that the hero left without robbing the shop. A credit of 500 covers the bill,
    // which is then empty, and the keeper stays peaceful.
    EXPECT_FALSE(left_without_paying(keeper));
    EXPECT_TRUE(said("Your credit of 500 zorkmids is used to cover your shopping bill.")) << all_said();
    EXPECT_TRUE(keeper->peaceful);
    EXPECT_EQ(ext()->stolen_goods_value, 0);
    EXPECT_EQ(ext()->bill_count, 0);
}

TEST_F(ShopLifeTest, LeavingOwingMoreThanTheCreditIsARobbery) {
    int kind = known_kind_costing(armor_class, 100);
    object *o = pick_up(for_sale(kind));
    // The price is read while the object is still on the bill, since leaving takes the unpaid mark
    // off. The credit is used first: a price of 100 with a credit of 30 books 70 as stolen.
    long price = unpaid_cost(o);
    ext()->credit = 30;
    EXPECT_TRUE(left_without_paying(keeper));
    EXPECT_TRUE(said("You escaped the shop without paying!")) << all_said();
    EXPECT_EQ(ext()->stolen_goods_value, price - 30);
    EXPECT_FALSE(keeper->peaceful);
    EXPECT_EQ(ext()->pursuing, 1);
    EXPECT_FALSE(o->unpaid);
}

TEST_F(ShopLifeTest, SteppingOntoTheDoorOwingDrawsTheWarning) {
    pick_up(for_sale(kind_apple));
    hero.prev_x = door_x + 1;
    hero.prev_y = door_y;
    hero.x = door_x;
    hero.y = door_y;
    enter_room_messages(0);
    EXPECT_TRUE(said("\"Tamsin!  Please pay before leaving.\"")) << all_said();
}

TEST_F(ShopLifeTest, AKeeperKilledInItsShopLeavesNoUnpaidMarks) {
    object *o = pick_up(for_sale(kind_apple));
    ASSERT_TRUE(o->unpaid);
    shopkeeper_removed(keeper);
    EXPECT_FALSE(o->unpaid);
    EXPECT_EQ(room_table[0].resident, nullptr);
    EXPECT_EQ(hero.shops_here[0], 0);
}

// ---------------------------------------------------------------------------
// Damage and repair

TEST_F(ShopLifeTest, TheSameSquareDamagedTwiceInATurnIsOneRecordWithTheSummedCost) {
    // The square (10, 2) lies in the north wall. Both calls fall in turn 100, so the second adds
    // its cost to the first record, 200 + 150 = 350, instead of linking a new one.
    add_shop_damage(10, ly - 1, 200);
    add_shop_damage(10, ly - 1, 150);
    ASSERT_NE(current_level.damage, nullptr);
    EXPECT_EQ(current_level.damage->next, nullptr);
    EXPECT_EQ(current_level.damage->cost, 350);
    EXPECT_EQ(current_level.damage->terrain, terrain_hwall);
    EXPECT_EQ(current_level.damage->turn, 100);
    // A door that is not the keeper's is not the shop's to charge.
    level_cell(hx + 1, 6).terrain = terrain_door;
    add_shop_damage(hx + 1, 6, 400);
    EXPECT_EQ(current_level.damage->next, nullptr);
}

TEST_F(ShopLifeTest, ABrokenShopDoorIsRepairedFiveTurnsLaterWhenNobodyStandsInIt) {
    add_shop_damage(door_x, door_y, 400);
    level_cell(door_x, door_y).flags = door_broken;
    // Four turns have passed since the damage, one too few. At 105 the repair is due, but it waits
    // as long as the hero stands in the doorway.
    turn_count = 104;
    repair_shop_damage(keeper, false);
    EXPECT_EQ(level_cell(door_x, door_y).flags & door_state_mask, door_broken);
    turn_count = 105;
    hero.x = door_x;
    hero.y = door_y;
    repair_shop_damage(keeper, false);
    EXPECT_EQ(level_cell(door_x, door_y).flags & door_state_mask, door_broken) << "the hero stands in it";
    hero.x = 10;
    hero.y = 5;
    repair_shop_damage(keeper, false);
    EXPECT_EQ(level_cell(door_x, door_y).flags & door_state_mask, door_closed);
    EXPECT_EQ(current_level.damage, nullptr);
    EXPECT_TRUE(said("Suddenly, the shop door reappears!")) << all_said();
}

TEST_F(ShopLifeTest, ABoulderInADugShopWallIsDestroyedOnRepairAndOtherThingsGoInside) {
    int x = 10, y = ly - 1;
    // The damage is recorded while the wall still stands, because the record takes the terrain it
    // finds there and the repair writes that terrain back. Recording after the cell is changed
    // would restore a door.
    add_shop_damage(x, y, 200);
    level_cell(x, y).terrain = terrain_door;
    level_cell(x, y).flags = door_none;
    place_object(plain(kind_boulder, 1), x, y);
    object *dagger = plain(kind_dagger, 1);
    place_object(dagger, x, y);
    turn_count = 110;
    repair_shop_damage(keeper, false);
    EXPECT_EQ(level_cell(x, y).terrain, terrain_hwall);
    EXPECT_EQ(object_piles[x][y], nullptr);
    EXPECT_EQ(dagger->y, ly);  // on the shop's floor beside the wall
    EXPECT_LE(std::abs(dagger->x - x), 1);
    // The boulder must not have been moved along with the dagger. Together with the empty pile on
    // the wall square this shows that it was destroyed.
    EXPECT_EQ(object_of_kind_at(kind_boulder, dagger->x, dagger->y), nullptr);
    EXPECT_TRUE(said("Suddenly, a section of wall closes up!")) << all_said();
}

TEST_F(ShopLifeTest, AKeeperThatLeavesPlayForgetsOnlyTheDamageNoOtherShopShares) {
    add_shop_damage(10, ly - 1, 200);
    shopkeeper_removed(keeper);
    // One shop alone borders on this wall square, so with its keeper gone nobody is left to mend
    // it and the record is dropped.
    EXPECT_EQ(current_level.damage, nullptr);
}

TEST_F(ShopLifeTest, ThisTurnsDamageDrawsTheKeepersDemand) {
    add_shop_damage(10, ly - 1, 200);
    hero.gold = 0;  // nothing to pay with
    // The phrase is set into the keeper's line as it stands, giving "How dare you dig into my
    // shop?". With no gold to offer, the hero turns the keeper hostile and is pursued.
    demand_damage_payment("dig into", true);
    EXPECT_TRUE(said_part("How dare you dig into my shop?")) << all_said();
    EXPECT_FALSE(keeper->peaceful);
    EXPECT_EQ(ext()->pursuing, 1);
}

// Paying for the damage takes the gold at once, and the status panel shows
// the new sum before the keeper's line is read.
TEST_F(ShopLifeTest, PayingForDamageRedrawsTheGoldWithTheKeepersLine) {
    remove_monster_at(keeper->x, keeper->y);
    put_monster_at(keeper, hero.x - 1, hero.y);
    add_shop_damage(10, ly - 1, 200);
    hero.gold = 300;
    // Both redraw requests are cleared, so a status line that appears later comes from the payment
    // and not from the set-up.
    gflags.status_redraw = gflags.status_redraw_full = false;
    answer("y");
    const int saved_status_window = status_window;
    const auto saved_write = active_port.write_text;
    status_window = 7;
    // The replacement writes the gold at the moment the status window is drawn, in the same list
    // as the messages. The order of the list then shows whether the panel was redrawn before the
    // keeper spoke.
    active_port.write_text = [](int window, int, const char *text) {
        if (window == 7) shown_lines().push_back("[status: gold " + std::to_string(hero.gold) + "]");
        else shown_lines().push_back(text);
    };
    demand_damage_payment("dig into", true);
    // The port is put back before the checks, because a failing ASSERT leaves the test at once and
    // would otherwise leave the replacement in use for later tests.
    status_window = saved_status_window;
    active_port.write_text = saved_write;
    EXPECT_EQ(hero.gold, 100);
    const std::vector<std::string> &lines = shown_lines();
    auto paid = std::find(lines.begin(), lines.end(), "Mollified, Quillibrand accepts your restitution.");
    ASSERT_NE(paid, lines.end()) << all_said();
    // The search stops at the keeper's line, and find returns that end when nothing matches. A
    // redraw after the line therefore does not count; the gold shown must be 300 - 200 = 100.
    EXPECT_NE(std::find(lines.begin(), paid, "[status: gold 100]"), paid) << all_said();
}

// A shop square holds a mimic instead of goods one time in a hundred per
// level of depth; at depth 10 every mimic keeps the disguise it chose
// itself, at depth 2 eight in ten are made to look like the strange object
// (and some of the other two chose it themselves).
TEST_F(ShopLifeTest, ShopMimicsComeByDepthAndShowTheStrangeObjectOnShallowLevels) {
    struct {
        // The deeper row has to come first, because it measures how often a mimic picks the
        // strange object itself and the second row needs that share. The rows expect about 300
        // mimics in 3000 squares and 160 in 8000.
        int depth, squares;
        double mimics, forced;  // the share of squares with a mimic, of mimics made strange
    } rows[] = {{10, 3000, 0.10, 0.0}, {2, 8000, 0.02, 0.8}};
    double own_strange = 0;  // the share of mimics that chose the strange object themselves
    init_object_kinds();
    const level_id saved_level = hero.level;
    const int x = 12, y = 7;
    for (const auto &row : rows) {
        hero.level = level_id{0, static_cast<int8_t>(row.depth)};
        // A level number counts from the top of its dungeon, so the depth is converted: with
        // depth_start 1, depth 10 is level 10; with depth_start 5 it would be level 6.
        if (dungeon_count > 0) hero.level.level = static_cast<int8_t>(row.depth - dungeons[0].depth_start + 1);
        ASSERT_EQ(level_depth(hero.level), row.depth);
        int mimics = 0, strange = 0;
        for (int i = 0; i < row.squares; ++i) {
            if (i % 100 == 0) reset_kind_vitals();  // no mimic kind runs out of births
            make_shop_object_at(10, x, y);  // candles and lamps: no random class needed
            if (monster *m = unburied_monster_at(x, y)) {
                ASSERT_EQ(m->kind->mclass, mclass_mimic);
                EXPECT_EQ(object_piles[x][y], nullptr) << "no goods under a mimic";
                ++mimics;
                if (m->disguise_type == disguise_object && m->disguise == kind_strange_object) ++strange;
                // A mimic leaves the grid and then the monster list before its record is freed, so
                // neither keeps a pointer to it and the next round finds the square empty.
                remove_monster_at(x, y);
                relmon(m);
                free_monster_record(m);
            }
            delete_objects_at(x, y);
        }
        EXPECT_NEAR(mimics, row.mimics * row.squares, row.mimics * row.squares / 4) << row.depth;
        ASSERT_GT(mimics, 0);
        if (row.forced == 0) own_strange = static_cast<double>(strange) / mimics;
        // Mimics not forced into the disguise may still choose it. If a tenth do so by themselves,
        // the shallow row expects 0.8 + 0.2 * 0.1 = 0.82.
        double expected = row.forced + (1 - row.forced) * own_strange;
        EXPECT_NEAR(static_cast<double>(strange) / mimics, expected, 0.12) << row.depth;
    }
    hero.level = saved_level;
}

// ---------------------------------------------------------------------------
// Falling through the floor

TEST_F(ShopLifeTest, FallingThroughTheFloorSixSquaresFromTheKeeperLosesNothing) {
    object *o = pick_up(for_sale(kind_apple));
    hero.x = post_x + 6;
    shopkeeper_grabs_pack();
    EXPECT_EQ(o->location, loc_invent);
    EXPECT_FALSE(said_part("backpack")) << all_said();
}

TEST_F(ShopLifeTest, FallingNextToTheKeeperOwingLosesThePackButWhatIsWorn) {
    object *o = pick_up(for_sale(kind_apple));
    object *sword = own(kind_dagger);
    // A wielded thing counts as worn here. The keeper takes the unpaid apple, whose mark is
    // cleared as it changes hands, but leaves the dagger in the hero's inventory.
    Setworn(sword, worn_bit_weapon);
    hero.x = post_x + 1;
    shopkeeper_grabs_pack();
    EXPECT_TRUE(said("Quillibrand grabs your backpack!")) << all_said();
    EXPECT_EQ(o->location, loc_minvent);
    EXPECT_EQ(o->carrier, keeper);
    EXPECT_FALSE(o->unpaid);
    EXPECT_EQ(sword->location, loc_invent);
}

// ---------------------------------------------------------------------------
// The Kops

TEST(KopSwarm, TheRanksFollowTheDepthAndTheRoll) {
    struct {
        int depth, roll;
        int counts[4];
    } cases[] = {
        {10, 3, {13, 5, 2, 1}},
        {1, 1, {2, 1, 0, 0}},
        {-4, 5, {9, 4, 1, 1}},
    };
    for (const auto &c : cases) {
        int counts[4];
        // The expected rows fit n = |depth| + roll, then n, n/3 + 1, n/6 and n/9 with fractions
        // dropped. Depth 10 and roll 3 give 13, 5, 2, 1; depth -4 and roll 5 give 9, 4, 1, 1.
        kop_swarm_counts(c.depth, c.roll, counts);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(counts[i], c.counts[i]) << c.depth << " " << c.roll << " rank " << i;
    }
}

TEST_F(ShopLifeTest, TheKopsVanishWhenEveryKeeperIsContent) {
    monster *kop = spawn_monster(mk_keystone_kop, 12, 7, 0);
    ASSERT_NE(kop, nullptr);
    kops_vanish(false);
    // The record can still be read after the Kop is gone: its death shows in the hit points.
    EXPECT_LE(kop->hit_points, 0);
    EXPECT_TRUE(said("The Kop (disappointed) vanishes into thin air.")) << all_said();
}

}  // namespace

namespace {

TEST_F(ShopLifeTest, AKeeperReadBackWithItsLevelKeepsItsShop) {
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_level_monsters(out);
    // The resident is cleared between saving and restoring, so the room can get its keeper back
    // through the restored record alone and not through a pointer left from before.
    room_table[0].resident = nullptr;
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(restore_level_monsters(in, &error)) << error;
    monster *back = shopkeeper_of_room(room);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(keeper_ext(back)->keeper_name, "Quillibrand");
    EXPECT_TRUE(in_own_shop(back));
    // The fixture's pointer is moved to the restored record, which is the one that now stands on
    // the level.
    keeper = back;
}

}  // namespace
