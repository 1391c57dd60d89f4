// Goods for sale that fall down the stairs from a shop's floor: a customer
// standing in the shop owes the keeper for them; from outside the shop it is
// a theft, and the keeper, who saw it, turns on the hero.

#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "dungeon/dungeon.h"
#include "objects/object_kinds.h"
#include "tests/monsters/shop_fixture.h"

namespace {

class ShopGoodsFalling : public ShopTest {
protected:
    static constexpr int stairs_x = 12, stairs_y = 6;
    void SetUp() override {
        ShopTest::SetUp();
        down_stairs = stairway{stairs_x, stairs_y, {0, 2}, false, nullptr};
        level_cell(stairs_x, stairs_y).terrain = terrain_stairs;
    }
    void TearDown() override {
        down_stairs = stairway{};
        free_migrating_objects();
        ShopTest::TearDown();
    }
    // A dozen daggers for sale on the stairs; false when none fell.
    bool drop_the_pile() {
        for (int i = 0; i < 12; ++i) {
            object *o = for_sale(kind_dagger);
            remove_object(o);
            place_object(o, stairs_x, stairs_y);
        }
        seed_random(3);
        drop_objects_below(nullptr, stairs_x, stairs_y, 0);
        return migrating_objects != nullptr;
    }
};

TEST_F(ShopGoodsFalling, ACustomerInTheShopOwesForWhatFell) {
    ASSERT_TRUE(on_shop_floor_for_sale(hero.x, hero.y));
    ASSERT_TRUE(drop_the_pile());
    EXPECT_GT(ext()->debt, 0);
    EXPECT_EQ(ext()->stolen_goods_value, 0);
    EXPECT_TRUE(keeper->peaceful);
    EXPECT_TRUE(said_part("You owe Quillibrand " + std::to_string(ext()->debt) + " zorkmids for goods lost."))
        << all_said();
    EXPECT_FALSE(said_part("thief")) << all_said();
}

TEST_F(ShopGoodsFalling, FromOutsideTheShopItIsATheft) {
    hero.x = door_x - 2;
    hero.y = door_y;
    level_cell(hero.x, hero.y).terrain = terrain_corridor;
    current_sight.rows[hero.y][hero.x] |= sight_in_sight | sight_could_see;
    hero.shops_here[0] = 0;
    ASSERT_FALSE(on_shop_floor_for_sale(hero.x, hero.y));
    ASSERT_TRUE(drop_the_pile());
    EXPECT_EQ(ext()->debt, 0);
    long taken = ext()->stolen_goods_value;
    EXPECT_GT(taken, 0);
    EXPECT_TRUE(said_part("You removed " + std::to_string(taken) + " zorkmids worth of goods!")) << all_said();
    EXPECT_TRUE(said_part("\"Tamsin, you are a thief!\"") || said_part("You hear a scream, \"Thief!\"")) << all_said();
    EXPECT_FALSE(keeper->peaceful) << "the keeper pursues the thief";
    level_cell(hero.x, hero.y).terrain = 0;
}

}  // namespace
