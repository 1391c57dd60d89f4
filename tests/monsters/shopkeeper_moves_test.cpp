// The shopkeeper's turn, its door and its chat, in the fixture's general
// store: door (4, 5) on the west wall, the keeper's post (5, 5), floor from
// (5, 3) to (15, 8).

#include <gtest/gtest.h>

#include <cstring>

#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "monsters/monster_turn.h"
#include "objects/object_kinds.h"
#include "tests/monsters/shop_fixture.h"

namespace {

// Drives shopkeepers one turn at a time and checks where they stand, what they say and when they
// bar the door. A test places hero and keepers, sets the accounts in the keeper's extension, calls
// shopkeeper_turn or one of the door, chat and price functions, then compares grid, return value
// and shown lines. A return of 1 from a turn means that the keeper moved, 0 that it stayed. The
// turn counter and the turn of the last pay reminder are shared by the keepers and outlive a test,
// so both are handled in SetUp and TearDown.
class KeeperMovesTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        saved_turn = turn_count;
        reset_pay_reminder();
        seed_random(7);
    }
    void TearDown() override {
        turn_count = saved_turn;
        reset_pay_reminder();
        ShopTest::TearDown();
    }
    void move_keeper(monster *m, int x, int y) {
        // The old square is cleared first, through the monster's own coordinates, so the grid does
        // not show the keeper in two places.
        remove_monster_at(m->x, m->y);
        put_monster_at(m, x, y);
    }
    int count_said(const std::string &part) const {
        int n = 0;
        for (const std::string &line : shown_lines())
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
    int64_t saved_turn = 0;
};

TEST_F(KeeperMovesTest, TheForgotToPayReminderComesAtMostEveryFiveTurnsOverAllKeepers) {
    monster *other = second_keeper();
    move_keeper(keeper, hero.x - 1, hero.y);
    move_keeper(other, hero.x + 1, hero.y);
    for (monster *m : {keeper, other}) {
        std::snprintf(keeper_ext(m)->customer_name, 32, "%s", "tamsin");  // case does not matter
        keeper_ext(m)->pursuing = 1;
    }
    // The game's clock itself is the loop counter. With the reminder reset, the line is due at
    // turns 5 and 10 within these twelve. Whichever keeper speaks first uses up the turn for the
    // other, so two keepers still make two lines.
    for (turn_count = 1; turn_count <= 12; ++turn_count) {
        for (monster *m : {keeper, other}) {
            EXPECT_EQ(shopkeeper_turn(m), 0);
            remove_surcharge(m);  // the one chance in nine does not make it attack
        }
    }
    EXPECT_EQ(count_said("Didn't you forget to pay?"), 2);
    EXPECT_EQ(last_pay_reminder_turn, 10);
    // Next to the hero the pursuing keepers stayed where they were.
    EXPECT_EQ(keeper->x, hero.x - 1);
    EXPECT_EQ(other->x, hero.x + 1);
}

TEST_F(KeeperMovesTest, TheReminderIsAPlainLineThatShowsWithSoundOff) {
    gflags.sound = false;
    move_keeper(keeper, hero.x - 1, hero.y);
    std::snprintf(ext()->customer_name, 32, "%s", "tamsin");
    ext()->pursuing = 1;
    turn_count = 20;
    EXPECT_EQ(shopkeeper_turn(keeper), 0);
    ASSERT_EQ(count_said("Didn't you forget to pay?"), 1);
    for (const std::string &line : shown_lines()) {
        if (line.find("forget to pay") == std::string::npos) continue;
        // Speech is shown in quotation marks, and this line must not start with one. That is what
        // lets it appear while the sound option is off.
        EXPECT_NE(line.front(), '"') << line;
    }
}

TEST_F(KeeperMovesTest, AKeeperLookingForAnotherCustomerGivesUpThePursuit) {
    move_keeper(keeper, hero.x - 1, hero.y);
    // The recorded customer differs from the hero's name, Tamsin, so the keeper next to the hero
    // learns of its mistake and stops pursuing.
    std::snprintf(ext()->customer_name, 32, "%s", "Orvald");
    ext()->pursuing = 1;
    turn_count = 20;
    EXPECT_EQ(shopkeeper_turn(keeper), 0);
    EXPECT_TRUE(said_part("!  I was looking for Orvald."));
    EXPECT_EQ(ext()->pursuing, 0);
}

TEST_F(KeeperMovesTest, AKeeperOnItsPostDoesNotMoveWhileTheHeroInTheDoorCarriesAPickAxe) {
    hero.x = door_x;
    hero.y = door_y;
    carry(kind_pick_axe);
    // A keeper may stay put in one turn by chance, so thirty turns are played before the pick-axe
    // is held to be what keeps it on the post.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(shopkeeper_turn(keeper), 0);
        EXPECT_EQ(keeper->x, post_x);
        EXPECT_EQ(keeper->y, post_y);
    }
}

TEST_F(KeeperMovesTest, WithoutTheToolTheKeeperOwedNothingWandersInLineWithTheDoor) {
    hero.x = door_x;
    hero.y = door_y;
    bool moved = false;
    // The loop ends with the first move, since one is enough to show that without the tool the
    // keeper leaves its post. The square it chose must still be shop floor and in line with the
    // hero in the doorway.
    for (int i = 0; i < 30 && !moved; ++i) {
        moved = shopkeeper_turn(keeper) == 1;
        if (moved) {
            EXPECT_TRUE(in_line_with(keeper->x, keeper->y, hero.x, hero.y));
            EXPECT_EQ(level_cell(keeper->x, keeper->y).terrain, terrain_room);
        }
    }
    EXPECT_TRUE(moved);
}

TEST_F(KeeperMovesTest, AKeeperOwedNothingOnItsPostWandersOverTheShopFloorOnly) {
    hero.x = 12;
    hero.y = post_y;  // in line with the post
    int moves = 0;
    for (int i = 0; i < 40; ++i) {
        if (shopkeeper_turn(keeper) == 1) ++moves;
        EXPECT_GE(level_cell(keeper->x, keeper->y).terrain, terrain_room);
        EXPECT_EQ(monster_grid[keeper->x][keeper->y], keeper);
    }
    // Without a single move the checks in the loop would pass for a keeper that just stands on its
    // post.
    EXPECT_GT(moves, 0);
}

TEST_F(KeeperMovesTest, AKeeperAwayFromItsPostWalksBackToIt) {
    move_keeper(keeper, 9, 7);
    hero.x = 7;  // near the post: the keeper need not keep in line with the hero
    hero.y = 3;
    ext()->debt = 20;  // owed something: it keeps its post rather than wander
    // From (9, 7) to the post at (5, 5) takes at least four steps, so ten turns leave room for
    // turns lost on the way, and the keeper must still be there at the end.
    for (int i = 0; i < 10; ++i) shopkeeper_turn(keeper);
    EXPECT_EQ(keeper->x, post_x);
    EXPECT_EQ(keeper->y, post_y);
}

TEST_F(KeeperMovesTest, TheStepperReachesItsGoalAndStopsThere) {
    move_keeper(keeper, 8, 5);
    // The last two numbers are the goal and the two before them the keeper's present square. With
    // both the same, nothing moves and the result is 0; with the goal at (12, 5) a call takes one
    // step, from 8 to 9.
    EXPECT_EQ(stationary_monster_step(keeper, true, true, false, false, 8, 5, 8, 5), 0);
    EXPECT_EQ(stationary_monster_step(keeper, true, true, false, false, 8, 5, 12, 5), 1);
    EXPECT_EQ(keeper->x, 9);
    EXPECT_TRUE(keeper->facing_right);
    EXPECT_EQ(monster_grid[8][5], nullptr);
}

// Diagonal steps onto the door are refused only while the keeper on its
// post is owed something; orthogonal steps never.
TEST_F(KeeperMovesTest, TheKeeperBlocksADiagonalStepOutOnlyWhenOwed) {
    // The hero stands at (5, 4), next to the post and diagonal to the door at (4, 5), so leaving
    // from here is a slanting step past the keeper.
    hero.x = door_x + 1;
    hero.y = door_y - 1;
    struct {
        int debt;
        bool keeper_on_post;
        bool blocked;
    } cases[] = {{0, true, false}, {15, true, true}, {15, false, false}};
    for (const auto &c : cases) {
        ext()->debt = c.debt;
        move_keeper(keeper, c.keeper_on_post ? post_x : 9, c.keeper_on_post ? post_y : 7);
        // The function speaks as well as answers, so the lines of the case before are dropped.
        // Otherwise the unblocked third case would still find the line from the second.
        shown_lines().clear();
        EXPECT_EQ(keeper_blocks_door(door_x, door_y), c.blocked) << c.debt << c.keeper_on_post;
        EXPECT_EQ(said("Quillibrand blocks your way!"), c.blocked);
    }
    // Through the movement code: the diagonal is refused, a straight step
    // onto the door (from the post's row) is not.
    ext()->debt = 15;
    move_keeper(keeper, post_x, post_y);
    EXPECT_FALSE(can_step_to(hero.x, hero.y, -1, 1, step_test));
    // The hero is about to stand on the post itself, (5, 5), so the keeper has to leave that
    // square first.
    move_keeper(keeper, 9, 7);
    hero.x = door_x + 1;
    hero.y = door_y;
    EXPECT_TRUE(can_step_to(hero.x, hero.y, -1, 0, step_test));
}

TEST_F(KeeperMovesTest, FromABrokenDoorTheKeeperBlocksOnlyADiggerStepping) {
    level_cell(door_x, door_y).flags = door_broken;
    hero.x = door_x;
    hero.y = door_y;
    EXPECT_FALSE(keeper_blocks_entry(door_x + 1, door_y + 1));
    carry(kind_pick_axe);
    EXPECT_TRUE(keeper_blocks_entry(door_x + 1, door_y + 1));
    // With no door in the doorway the same step is free even with the pick-axe in the pack, so the
    // tool alone does not make the keeper block.
    level_cell(door_x, door_y).flags = door_none;
    EXPECT_FALSE(keeper_blocks_entry(door_x + 1, door_y + 1));
}

TEST_F(KeeperMovesTest, ChatTellsTheFirstOfTheAccountsAndThenTheBusiness) {
    struct {
        int bill_debt, credit, stolen, gold;
        const char *line;
    } cases[] = {
        {0, 0, 0, 4001, "Quillibrand says that business is good."},
        {0, 0, 0, 4000, "Quillibrand talks about the problem of shoplifters."},
        {0, 0, 0, 49, "Quillibrand complains that business is bad."},
        {0, 0, 30, 4001, "Quillibrand complains about a recent robbery."},
        {0, 12, 30, 4001, "Quillibrand encourages you to use your 12 zorkmids of credit."},
        {1, 12, 30, 4001, "Quillibrand reminds you that you owe him 1 zorkmid."},
    };
    // Two of the expected lines call the keeper "him" or "he", so its sex is fixed before the
    // cases run.
    keeper->female = false;
    for (const auto &c : cases) {
        ext()->debt = c.bill_debt;
        ext()->credit = c.credit;
        ext()->stolen_goods_value = c.stolen;
        keeper->gold = c.gold;
        shown_lines().clear();
        shopkeeper_chat(keeper);
        EXPECT_TRUE(said(c.line)) << c.line << " / " << all_said();
    }
    ext()->stolen_goods_value = 5;
    // Debt 1 and credit 12 are still set from the last case, so this also shows that an angry
    // keeper's complaint comes before the accounts.
    add_surcharge(keeper);
    shown_lines().clear();
    shopkeeper_chat(keeper);
    EXPECT_TRUE(said("Quillibrand mentions how much he dislikes non-paying customers."));
}

TEST_F(KeeperMovesTest, TheTownLightingKeeperChatsFromItsOwnLines) {
    ext()->shop_kind = room_shop_base + lighting_store;
    std::snprintf(ext()->keeper_name, 32, "%s", "Tobrek");
    keeper->gold = 2000;
    shopkeeper_chat(keeper);
    bool found = false;
    // The keeper picks its line at random, so a match with one of the nine is enough. Not each
    // line need mention the name: printf ignores an argument that its format does not use. Row 9
    // is the end of the list and gives null.
    for (int row = 0; row < 9; ++row) {
        char line[256];
        std::snprintf(line, sizeof line, lighting_keeper_line(row), "Tobrek");
        found = found || said(line);
    }
    EXPECT_TRUE(found) << all_said();
    EXPECT_EQ(lighting_keeper_line(9), nullptr);
}

}  // namespace

namespace {

TEST_F(KeeperMovesTest, OneObjectForSaleIsPricedInAMessageAndOwnGoodsAreFree) {
    object *o = for_sale(kind_apple);
    ASSERT_EQ(priced_object_at(hero.x, hero.y), o);
    long price = buying_price(o, nullptr);
    show_price_list(object_piles[hero.x][hero.y]);
    char start[128];
    std::snprintf(start, sizeof start, "an apple, price %ld zorkmid%s", price, price == 1 ? "" : "s");
    // The line must begin with the name and the price. Only the start is compared, because a
    // flourish may follow the price.
    EXPECT_EQ(all_said().find(std::string("[") + start), 0u) << all_said();
    o->no_charge = true;
    shown_lines().clear();
    show_price_list(object_piles[hero.x][hero.y]);
    EXPECT_TRUE(said("an apple, no charge!")) << all_said();
    // An angry keeper quotes nothing.
    add_surcharge(keeper);
    EXPECT_EQ(priced_object_at(hero.x, hero.y), nullptr);
}

TEST_F(KeeperMovesTest, TheFlourishOfFoodPraisesOnlyADearPrice) {
    object *o = for_sale(kind_apple);
    int praised_cheap = 0, praised_dear = 0;
    // The praise comes by chance, hence 300 tries. At a price of 5 it must not come once, at 700
    // it must come at least once.
    for (int i = 0; i < 300; ++i) {
        if (std::string(price_flourish(o, 5)) == ", gourmets' delight!") ++praised_cheap;
        if (std::string(price_flourish(o, 700)) == ", gourmets' delight!") ++praised_dear;
    }
    EXPECT_EQ(praised_cheap, 0);
    EXPECT_GT(praised_dear, 0);
}

}  // namespace
