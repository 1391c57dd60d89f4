// Disarming: the failure roll by the hero's state, a disarmed arrow trap's
// arrows, checking a box for traps, the trapped box's surprises by luck,
// and the booby-trapped door.

#include <deque>

#include "magic/magic.h"
#include "objects/inventory.h"
#include "tests/core/movement_fixture.h"
#include "tests/support/queued_answers.h"

namespace {

// Every test starts in a lit room with the hero at (20, 8), so the answer 'l' means the square
// (21, 8) to the east and '.' the hero's own. Prompts are answered from the queue that SetUp
// empties.
class Disarming : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(10, 5, 30, 12);
        place_hero(20, 8);
        // A large, known total: the chest test refills to it before each trap, and the door test
        // measures the blast against it.
        hero.hp = hero.hp_max = 500;
        answers().clear();
        active_port.query_answer_key = [](const char *, const char *, int fallback) {
            return next_queued_answer(fallback);
        };
    }
    // Finds the top of the roll's range by sampling. With thirty equally likely values, 600 rolls
    // miss the highest about once in a billion runs, so the exact comparisons below hold in
    // practice.
    int max_roll(level_trap *trap) {
        int most = -1;
        for (int i = 0; i < 600; ++i) most = std::max(most, untrap_failure_roll(trap));
        return most;
    }
    bool said_part(const std::string &part) const {
        for (const std::string &l : movement_lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Disarming, TheFailureRollGrowsWithTheHerosTroubles) {
    level_trap *arrow = put_trap(trap_arrow, 21, 8);
    level_trap *web = put_trap(trap_web, 22, 8);
    // The maximum is one less than the size of the range: three values give 2. The three
    // afflictions below widen it to seven, giving 6, and fumbling doubles that to fourteen, giving
    // 13.
    EXPECT_EQ(max_roll(arrow), 2);
    EXPECT_EQ(max_roll(web), 29) << "webs are hard for all but spiders";
    arrow->made_by_hero = true;
    EXPECT_EQ(max_roll(arrow), 1) << "the hero's own trap is easier";
    arrow->made_by_hero = false;
    set_property_timeout(prop_confused, 5);
    set_property_timeout(prop_blinded, 5);
    set_property_timeout(prop_stunned, 5);
    EXPECT_EQ(max_roll(arrow), 6);
    hero.properties[prop_fumbling].intrinsic = from_outside;
    EXPECT_EQ(max_roll(arrow), 13) << "fumbling doubles it";
}

TEST_F(Disarming, ADisarmedArrowTrapLeavesUpToFiftyArrows) {
    bool disarmed = false;
    // Success depends on the roll, so up to 39 seeds are tried and the loop stops at the first
    // disarmed trap, leaving its arrows on the square for the checks below.
    for (uint32_t seed = 1; seed < 40 && !disarmed; ++seed) {
        seed_random(seed);
        movement_lines().clear();
        level_trap *t = trap_at_spot(21, 8);
        // A trap that outlasted a failed try is used again; a new one is laid only when the square
        // has none.
        if (!t) t = put_trap(trap_arrow, 21, 8);
        answers() = {'l'};
        untrap_at(false);
        disarmed = said("You disarm the trap.");
    }
    ASSERT_TRUE(disarmed) << all_lines();
    EXPECT_FALSE(trap_at_spot(21, 8));
    object *arrows = object_of_kind_at(kind_arrow, 21, 8);
    ASSERT_TRUE(arrows);
    EXPECT_GE(arrows->quantity, 1);
    EXPECT_LE(arrows->quantity, 50);
}

TEST_F(Disarming, AConfusedHeroMayFindATrapThatIsNotThere) {
    set_property_timeout(prop_confused, 50);
    bool told = false;
    for (uint32_t seed = 1; seed < 40 && !told; ++seed) {
        seed_random(seed);
        movement_lines().clear();
        object *box = object_of_kind_at(kind_large_box, hero.x, hero.y);
        if (!box) box = put(kind_large_box, hero.x, hero.y);
        // Cleared on every pass because the same box is reused, and the message under test must
        // come from a box that truly has no trap.
        box->trapped = false;
        answers() = {'.', 'y', 'y'};
        int took_time = untrap_at(false);
        told = said("That large box was not trapped.");
        if (told) {
            EXPECT_EQ(took_time, 1);
        }
    }
    EXPECT_TRUE(told) << all_lines();
}

TEST_F(Disarming, GoodLuckMakesEveryRealChestTrapTheGas) {
    // The two add up to a luck of 13.
    hero.luck = 10;
    hero.extra_luck = 3;
    int sprung = 0, gas = 0;
    seed_random(11);
    for (int i = 0; i < 300; ++i) {
        movement_lines().clear();
        object *box = put(kind_chest, hero.x, hero.y);
        box->trapped = true;
        hero.hp = 500;
        spring_container_trap(box, body_finger, false);
        // Stunning, hallucination and lost turns would otherwise carry over from one chest to the
        // next.
        set_property_timeout(prop_stunned, 0);
        set_property_timeout(prop_hallucination, 0);
        multi_turns = 0;
        if (said_part("But luckily the ")) {
            EXPECT_FALSE(box->trapped);
        } else {
            ++sprung;
            gas += said_part(" gas billows from ") && !said_part("noxious");
        }
        // The chest is looked up again instead of going through box, because a sprung trap may
        // have destroyed it. Removing it keeps chests from piling up on the square.
        if (object *left = object_of_kind_at(kind_chest, hero.x, hero.y)) delete_object(left);
    }
    ASSERT_GT(sprung, 40);
    // A percentage in whole numbers: with 60 sprung traps the right side is 5100, so at least 51
    // must be the gas. The check above makes sure the sample isn't too small.
    EXPECT_GE(gas * 100, sprung * 85) << gas << " of " << sprung;
}

TEST_F(Disarming, ABoobyTrappedDoorExplodesAndStuns) {
    booby_trap_blast("door", body_finger);
    EXPECT_TRUE(said("KABOOM!!  The door was booby-trapped!")) << all_lines();
    EXPECT_LT(hero.hp, 500);
    EXPECT_GT(property_timeout(prop_stunned), 0u);
}

TEST_F(Disarming, TheUntrapCommandRefusesTheHandless) {
    // The polymorphed form is recorded in two places, and both are set so that they agree.
    hero.polyform_kind = mk_jackal;
    hero_monster.kind = kind_of(mk_jackal);
    EXPECT_EQ(untrap_command(), 0);
    EXPECT_TRUE(said("And just how do you expect to do that?")) << all_lines();
}

}  // namespace
