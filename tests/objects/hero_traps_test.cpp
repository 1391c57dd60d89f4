// Traps set by the hero: the arming time by Dex, Str and sight, resuming on
// the same square, the squares where no trap can be set, and a riding
// hero's failed reach that sets the land mine off.

#include "core/turn_cycle.h"
#include "dungeon/traps.h"
#include "objects/hero_traps.h"
#include "objects/objects.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Plays the setting of a trap from the apply command to the trap on the level. apply_trap_object
// starts or resumes the work and records it in the shared arming state; arm_trap_step then carries
// it on one turn per call and returns 0 when it is over, whether finished, abandoned or set off.
// The tests write the hero's attributes, position, luck and steed directly, since the length and
// the outcome of the work depend on them.
class HeroTraps : public ToolTest {
public:
    // Steps the arming occupation to its end; the steps taken.
    static int run_arming() {
        // Starts at 1 because the call that returns 0 is a turn too, though the loop body does not
        // count it: two turns give 1, then 0, and the result is 2.
        int steps = 1;
        while (arm_trap_step()) ++steps;
        return steps;
    }
    // Current value and maximum are set alike, so neither attribute stands above or below its
    // limit.
    void set_attributes(int dex, int str) {
        hero.attributes.attr_current[attr_dex] = hero.attributes.attr_max[attr_dex] = static_cast<int8_t>(dex);
        hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = static_cast<int8_t>(str);
    }
};

// The 12 and 13 rows lie on either side of a step: the same sighted hero's bear trap takes 6
// turns, then 4.
TEST_F(HeroTraps, ArmingTakesTurnsByDexStrAndSight) {
    struct row {
        int dex, str;
        bool blind, beartrap;
        int turns;
    } rows[] = {
        {18, 18, false, true, 2}, {7, 7, true, true, 14}, {7, 7, false, false, 5},
        {12, 12, false, true, 6}, {13, 13, false, true, 4}, {17, 8, true, false, 6},
    };
    for (const row &r : rows) EXPECT_EQ(arming_turns(r.dex, r.str, r.blind, r.beartrap), r.turns) << r.dex;

    // The quickest row is now played out, so run_arming must count the same 2 turns.
    set_attributes(18, 18);
    object *trap = carry(kind_beartrap);
    apply_trap_object(trap);
    EXPECT_TRUE(said("You begin setting your bear trap.")) << all_said();
    EXPECT_EQ(run_arming(), 2);
    EXPECT_TRUE(said("You finish arming the bear trap.")) << all_said();
    level_trap *armed_trap = trap_at_spot(hero.x, hero.y);
    ASSERT_NE(armed_trap, nullptr);
    EXPECT_EQ(armed_trap->kind, trap_bear);
    EXPECT_TRUE(armed_trap->seen);
    EXPECT_TRUE(armed_trap->made_by_hero);
    EXPECT_EQ(carried_object_of_kind(kind_beartrap), nullptr);
}

// With Dex and Str at 7 a sighted hero needs 5 turns for the mine. Two steps leave 3, and applying
// it again keeps that 3 instead of starting over.
TEST_F(HeroTraps, ResumingOnTheSameSquareOnly) {
    set_attributes(7, 7);
    object *mine = carry(kind_land_mine);
    apply_trap_object(mine);
    EXPECT_EQ(arm_trap_step(), 1);
    EXPECT_EQ(arm_trap_step(), 1);
    apply_trap_object(mine);
    EXPECT_TRUE(said("You resume setting your land mine.")) << all_said();
    EXPECT_EQ(arming.turns_left, 3);

    // Walking away ends the occupation; a new square starts over.
    hero.x = 12;
    // The step itself makes the check and lets go of the mine, so the next apply finds nothing to
    // resume and sets the full 5 turns.
    EXPECT_EQ(arm_trap_step(), 0);
    EXPECT_EQ(arming.armed, nullptr);
    apply_trap_object(mine);
    EXPECT_EQ(arming.turns_left, 5);
    EXPECT_EQ(arming.x, 12);
}

// The door's flags count as well as the terrain: a closed door refuses the trap, an open one
// accepts it.
TEST_F(HeroTraps, WhereNoTrapCanBeSet) {
    object *mine = carry(kind_land_mine);
    level_cell(hero.x, hero.y).terrain = terrain_door;
    level_cell(hero.x, hero.y).flags = door_closed;
    apply_trap_object(mine);
    EXPECT_TRUE(said("You can't set a trap here!")) << all_said();
    EXPECT_EQ(arming.armed, nullptr);

    level_cell(hero.x, hero.y).flags = door_open;
    apply_trap_object(mine);
    EXPECT_EQ(arming.armed, mine);
    // Drops the work that the open door let begin, so the cases below do not start with a mine
    // half set.
    reset_trap_arming();
    level_cell(hero.x, hero.y).terrain = terrain_room;
    level_cell(hero.x, hero.y).flags = 0;

    ASSERT_NE(create_trap_at(hero.x, hero.y, trap_trap_door), nullptr);
    shown_lines().clear();
    apply_trap_object(mine);
    EXPECT_TRUE(said("You can't set a trap here!")) << all_said();

    // The trap door is still under the hero, yet the message about being stunned must come out.
    set_property_timeout(prop_stunned, 5);
    apply_trap_object(mine);
    EXPECT_TRUE(said("You can't set a trap while stunned!")) << all_said();
}

TEST_F(HeroTraps, ARidingHerosFailedReachSetsTheMineOff) {
    hero.steed = put_monster(mk_pony, hero.x, hero.y, 10);
    hero.luck = -10;  // the reach fails
    // Enough hit points to outlive the blast, so that the loss can be measured below.
    hero.hp = hero.hp_max = 200;
    object *mine = carry(kind_land_mine);
    answer("y");
    apply_trap_object(mine);
    EXPECT_TRUE(said("You aren't very skilled at reaching from the pony.")) << all_said();
    EXPECT_EQ(last_question(), "Continue your attempt to set the land mine?");
    EXPECT_TRUE(arming.set_off);
    // set_off makes the very first step answer 0, hence a count of 1.
    EXPECT_EQ(run_arming(), 1);
    for (const std::string &line : shown_lines()) EXPECT_NE(line.find("finish arming"), 0u) << line;
    EXPECT_FALSE(said("You finish arming the land mine.")) << all_said();
    EXPECT_LT(hero.hp, 200);
    hero.steed = nullptr;

    // A beartrap's failed reach drops it.
    hero.x = 14;
    object *beartrap = carry(kind_beartrap);
    hero.steed = put_monster(mk_pony, hero.x, hero.y, 10);
    answer("y");
    apply_trap_object(beartrap);
    EXPECT_TRUE(said("You drop the bear trap!")) << all_said();
    EXPECT_EQ(arming.armed, nullptr);
    hero.steed = nullptr;
}

}  // namespace
