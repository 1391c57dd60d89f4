// A whole game in this process: the first level of a debug game holds a
// general store (the SHOPTYPE choice); the hero, set down on goods for sale,
// picks them up and pays for them with the game's own commands.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/game.h"
#include "core/hero.h"
#include "core/movement.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/shell.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "platform/headless/headless.h"
#include "tests/support/in_process_game.h"

namespace fs = std::filesystem;

namespace {

// Plays a purchase through the real game loop, with scripted keys as input and a journal file as
// the record of what was shown. SetUp prepares a private directory and the environment, which must
// be in place before start launches the game and runs its opening script. After that play queues
// more keys and runs the loop until they are used up, so the game's state can be inspected between
// commands.
class ShopGame : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The process number keeps test processes running at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("troxdelve_shop_game_" + std::to_string(getpid()));
        prepare_in_process_game(dir, fs::path(TROX_GAME_EXECUTABLE).parent_path() / "mddat");
        point_in_process_game_at(dir, "1773144000");
        setenv("TROXDELVE_JOURNAL", (dir / "journal.txt").c_str(), 1);
        setenv("SHOPTYPE", "g", 1);
    }
    void TearDown() override {
        end_the_game_in_this_process();
        // The game ends before its environment and directory are taken away, since it may still
        // use both. After a failure the directory is kept so that the journal can be read.
        unsetenv("SHOPTYPE");
        unsetenv("TROXDELVE_JOURNAL");
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
    bool start(const std::string &script) {
        if (!start_in_process_game("-uquorin -D -pvalkyrie", script)) return false;
        start_game_loop();
        play_out();
        return true;
    }
    void play(const std::string &script) {
        std::string error;
        ASSERT_TRUE(headless_add_script(script, &error)) << error;
        play_out();
    }
    void play_out() {
        while (headless_pending_script_items() > 0) run_loop_iteration();
    }
    std::string journal() const {
        std::ifstream in(dir / "journal.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ShopGame, TheHeroBuysAnObjectInTheFirstLevelsGeneralStore) {
    ASSERT_TRUE(start("char y\nchar esc\nchar esc\nchar esc\n"));
    room_info *shop = nullptr;
    for (int i = 0; i < room_count; ++i)
        if (room_table[i].kind >= room_shop_base) shop = &room_table[i];
    ASSERT_NE(shop, nullptr) << "no shop on the first level";
    monster *keeper = shop->resident;
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(in_own_shop(keeper));
    const shopkeeper_ext *e = keeper_ext(keeper);
    EXPECT_EQ(keeper->x, e->post_x);
    EXPECT_EQ(keeper->y, e->post_y);

    // The goods: an object alone on its square of the shop floor.
    object *goods = nullptr;
    // An object alone on its square, with no coins, monster or stack involved, lets one pick-up
    // command take exactly this object without a menu to choose from.
    for (object *o = fobj; o && !goods; o = o->next)
        if (o->object_class != coin_class && on_shop_floor_for_sale(o->x, o->y) && !o->nexthere &&
            object_piles[o->x][o->y] == o && !unburied_monster_at(o->x, o->y) && o->quantity == 1)
            goods = o;
    ASSERT_NE(goods, nullptr);
    EXPECT_TRUE(level_cell(goods->x, goods->y).flags & cell_lit) << "a shop is lit";
    move_hero_to_spot(goods->x, goods->y, false);
    // Setting the hero down directly bypasses walking in through the door, so the entry messages,
    // with the keeper's welcome, are asked for here.
    enter_room_messages(0);
    EXPECT_NE(journal().find("!  Welcome to "), std::string::npos) << journal();
    hero.gold = 20000;

    play("char ,\nchar esc\nchar esc\n");
    ASSERT_EQ(goods->location, loc_invent) << journal();
    EXPECT_TRUE(goods->unpaid);
    EXPECT_EQ(keeper_ext(keeper)->bill_count, 1);
    // Price and keeper's gold are read while the goods are still on the bill; once they are paid
    // for there is no unpaid cost left to compare with.
    long price = unpaid_cost(goods);
    int32_t keeper_gold = keeper->gold;

    play("char p\nchar y\nchar esc\nchar esc\n");
    EXPECT_FALSE(goods->unpaid) << journal();
    EXPECT_EQ(keeper_ext(keeper)->bill_count, 0);
    EXPECT_EQ(hero.gold, 20000 - price);
    EXPECT_EQ(keeper->gold, keeper_gold + price);
    EXPECT_NE(journal().find("You bought "), std::string::npos) << journal();
}

}  // namespace
