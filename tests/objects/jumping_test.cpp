// Jumping: the knight's move of an ability from the role, the reach of
// boots and of the spell, the refusals of the command that the spell only
// fumbles through, leaving traps, wounded legs and Dovarod's luck.

#include "core/attributes.h"
#include "core/movement.h"
#include "dungeon/dungeon.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "objects/objects.h"
#include "tests/objects/tools_fixture.h"

namespace {

class Jumping : public ToolTest {
public:
    void SetUp() override {
        ToolTest::SetUp();
        hero.nutrition = 900;
        hero.luck = 0;
    }
    // The jump (level 0 for the command) with the cursor moved by the keys.
    int jump(int level, const std::string &cursor) {
        answer(cursor + ".");
        see_everything();
        return jump_to_spot(level);
    }
    static void role_jumping() { hero.properties[prop_jumping].intrinsic = from_role_level; }
};

TEST_F(Jumping, AnAbilityFromTheRoleOnlyMakesAKnightsMove) {
    role_jumping();
    EXPECT_EQ(jump(0, "ll"), 0);
    EXPECT_TRUE(said("Illegal move!")) << all_said();
    EXPECT_EQ(hero.x, 10);

    EXPECT_EQ(jump(0, "llj"), 1);
    EXPECT_EQ(hero.x, 12);
    EXPECT_EQ(hero.y, 6);
    EXPECT_EQ(multi_turns, -1);
    EXPECT_LT(hero.nutrition, 900);
}

TEST_F(Jumping, BootsAndTheSpellReachByTheirStrength) {
    struct row {
        int level;
        bool boots;
        std::string cursor;
        bool lands;
    } rows[] = {
        {0, true, "lll", true},    // 9: the boots' whole reach
        {0, true, "lllj", false},  // 10
        {0, true, "lj", true},     // 2: boots allow any square in reach
        {2, false, "llj", true},   // 5 with no ability at all
        {2, false, "lllj", true},  // 10
        {2, false, "llljj", false},  // 13: beyond the spell's 12
        {1, false, "lll", true},   // 9, the spell at 1 reaching exactly so far
        {1, false, "lllj", false},
    };
    for (const row &r : rows) {
        hero.x = 10;
        hero.y = 5;
        hero.properties[prop_jumping] = {};
        if (r.boots) hero.properties[prop_jumping].extrinsic = worn_bit_boots;
        shown_lines().clear();
        int result = jump(r.level, r.cursor);
        bool moved = hero.x != 10 || hero.y != 5;
        EXPECT_EQ(moved, r.lands) << r.level << " " << r.cursor << all_said();
        EXPECT_EQ(result, r.lands ? 1 : 0) << r.cursor;
        if (!r.lands) {
            EXPECT_TRUE(said("Too far!")) << all_said();
        }
    }
    EXPECT_EQ(jump_range_squared(2), 12);
}

TEST_F(Jumping, TheCommandRefusesWhatTheSpellFumbles) {
    // Without any ability the command is refused; the spell needs none.
    EXPECT_EQ(jump(0, "lj"), 0);
    EXPECT_TRUE(said("You can't jump very far.")) << all_said();

    role_jumping();
    hero.properties[prop_levitation].intrinsic = 10;
    EXPECT_EQ(jump(0, "llj"), 0);
    EXPECT_TRUE(said("You don't have enough traction to jump.")) << all_said();
    EXPECT_EQ(jump(2, "llj"), 1);
    EXPECT_TRUE(said("You flail around a little.")) << all_said();
    EXPECT_EQ(hero.x, 10);
    hero.properties[prop_levitation].intrinsic = 0;

    hero.nutrition = 100;
    EXPECT_EQ(jump(0, "llj"), 0);
    EXPECT_TRUE(said("You lack the strength to jump!")) << all_said();
    hero.nutrition = 900;

    // Wounded legs, told by side.
    hero.properties[prop_wounded_legs].intrinsic = 50;
    hero.properties[prop_wounded_legs].extrinsic = worn_bit_left_ring;
    EXPECT_EQ(jump(0, "llj"), 0);
    EXPECT_TRUE(said("Your left leg is in no shape for jumping.")) << all_said();
    hero.properties[prop_wounded_legs].extrinsic = worn_bit_left_ring | worn_bit_right_ring;
    EXPECT_EQ(jump(2, "llj"), 0);
    EXPECT_TRUE(said("Your legs are in no shape for jumping.")) << all_said();
    hero.properties[prop_wounded_legs] = {};

    // A cancelled picking costs nothing.
    port_state.answers.push_back(27);
    EXPECT_EQ(jump_to_spot(0), 0);
    EXPECT_EQ(hero.x, 10);
}

TEST_F(Jumping, LeavingTrapsAndBeingStuck) {
    role_jumping();
    hero.trap_turns = 5;
    hero.trap_type = hold_bear_trap;
    hero.hp = 100;
    EXPECT_EQ(jump(0, "llj"), 1);
    EXPECT_TRUE(said("You rip yourself free of the bear trap!  Ouch!")) << all_said();
    EXPECT_GE(hero.hp, 90);
    EXPECT_LT(hero.hp, 100);
    EXPECT_GE(property_timeout(prop_wounded_legs), 500u);
    EXPECT_EQ(hero.x, 12);
    EXPECT_EQ(hero.trap_turns, 0);
    hero.properties[prop_wounded_legs] = {};

    for (int hold : {hold_lava, hold_stuck_in_floor}) {
        hero.x = 10;
        hero.y = 5;
        hero.trap_turns = 5;
        hero.trap_type = hold;
        EXPECT_EQ(jump(0, "llj"), 1);
        EXPECT_EQ(hero.x, 10) << hold;
        hero.properties[prop_wounded_legs] = {};
    }
    EXPECT_TRUE(said("You pull yourself above the lava!")) << all_said();
    EXPECT_TRUE(said("You strain your legs, but you're still stuck in the floor.")) << all_said();
}

TEST_F(Jumping, EachJumpInDovarodCostsLuck) {
    dungeon_landmarks.dovarod_dungeon = 4;
    hero.level.dungeon = 4;
    role_jumping();
    EXPECT_EQ(jump(0, "llj"), 1);
    EXPECT_EQ(jump(0, "hhk"), 1);
    EXPECT_EQ(hero.luck, -2);
}

}  // namespace
