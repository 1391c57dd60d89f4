// A cream pie pushed into the hero's face in a shop: the keeper bills the
// pie as used up, and no time passes.

#include "objects/tools.h"
#include "tests/monsters/shop_fixture.h"

namespace {

TEST_F(ShopTest, ACreamPieAppliedInTheShopIsBilledAndTakesNoTime) {
    object *pies = pick_up(for_sale(kind_cream_pie, 2));
    ASSERT_TRUE(pies->unpaid);
    ASSERT_EQ(ext()->bill_count, 1);
    EXPECT_EQ(apply_cream_pie(pies), 0);
    EXPECT_NE(all_said().find("You used it, you bought it!"), std::string::npos) << all_said();
    // The pie left and the one used up are billed apart.
    ASSERT_EQ(ext()->bill_count, 2);
    int used_up = 0;
    for (int i = 0; i < ext()->bill_count; ++i) used_up += ext()->entries[i].used_up;
    EXPECT_EQ(used_up, 1);
    ASSERT_NE(bill_objects, nullptr);
    EXPECT_EQ(bill_objects->kind, kind_cream_pie);
    object *left = carried_object_of_kind(kind_cream_pie);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->quantity, 1);
    EXPECT_TRUE(left->unpaid);
    clear_all_unpaid(keeper);
}

}  // namespace
