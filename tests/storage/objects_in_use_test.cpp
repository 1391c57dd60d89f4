// What a restored game finishes: the things the hero was using when the game
// stopped are used up once, with a line unless quietly, and gold found loose
// in the pack is let go.

#include <gtest/gtest.h>

#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "storage/game_end.h"
#include "tests/core/movement_fixture.h"

namespace {

class ObjectsInUse : public MovementLevel {};

TEST_F(ObjectsInUse, AThingInUseIsFinishedOnceAndLooseGoldGoes) {
    object *potions = carry(class_first_kind[potion_class]);
    potions->quantity = 2;
    potions->in_use = true;
    object *dagger = carry(kind_dagger);
    object *gold = make_object(kind_gold_piece, false, false);
    gold->in_use = true;
    gold->location = loc_invent;
    gold->next = invent;
    invent = gold;

    std::string line = "Finishing off " + std::string(object_short_name(potions)) + "...";
    inven_inuse(false);
    EXPECT_EQ(potions->quantity, 1);
    EXPECT_TRUE(said(line)) << all_lines();
    EXPECT_EQ(dagger->quantity, 1);
    for (object *o = invent; o; o = o->next) EXPECT_NE(o->object_class, coin_class) << "the gold is gone";

    // Quietly, the last one goes without a word.
    potions->in_use = true;
    movement_lines().clear();
    inven_inuse(true);
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
    EXPECT_EQ(invent, dagger);
    EXPECT_EQ(dagger->next, nullptr);
}

}  // namespace
