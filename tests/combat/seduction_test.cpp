// The demon lovers' encounter: the rings, the questions a charming hero is
// asked, a garment kept on, the outcomes by Charisma and Intelligence, and
// the payment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/roles.h"
#include "objects/inventory.h"
#include "storage/game_end.h"
#include "tests/combat/fight_fixture.h"

namespace {

// The question hook captures nothing and so cannot reach the fixture. The list it fills is a
// function static that the hook and the tests both get through this call.
std::vector<std::string> &questions() {
    static std::vector<std::string> asked;
    return asked;
}

// The fixture answers every question with 'n' and records its text. A test sets the hero's
// attributes, clothes and gold, calls seduce_hero, then judges the encounter by the questions
// asked, the lines said, and where the garments and rings ended up.
class Seduction : public FightLevel {
protected:
    void SetUp() override {
        FightLevel::SetUp();
        // The list outlives each test, so the questions of the one before must go.
        questions().clear();
        active_port.query_answer_key = [](const char *q, const char *, int) {
            questions().push_back(q);
            return static_cast<int>('n');
        };
        hero.alignment_type = 0;
    }
    void TearDown() override {
        // The slots are emptied first, so that they do not go on pointing at garments once the
        // level is torn down.
        reset_worn_slots();
        FightLevel::TearDown();
    }
    void set_attribute(int a, int value) {
        // Current value and maximum are set together, so the two never disagree.
        hero.attributes.attr_current[a] = hero.attributes.attr_max[a] = static_cast<int8_t>(value);
    }
    // The garment is put in the inventory and then in the slot named by the bit, so seduce_hero
    // finds it as something really worn.
    object *wear(int kind, uint32_t bit) {
        object *o = carry(kind);
        Setworn(o, bit);
        return o;
    }
    monster *lover(int kind) {
        monster *m = put_monster(kind, 13, 7);
        // The sex follows the kind, female for a succubus and male for an incubus; the hero's own
        // sex has to be set to suit.
        m->female = kind == mk_succubus;
        return m;
    }
    bool said_starting(const char *prefix) const {
        for (const std::string &l : movement_lines())
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // True for any of the four lines that belong to the payment, whether money is asked for,
    // waived or refused.
    bool paid_or_refused() const {
        for (const std::string &l : movement_lines())
            if (l.find("services rendered") != std::string::npos || l.find("demands that you pay") != std::string::npos ||
                l.find("on the house") != std::string::npos || l.find("take your money") != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(Seduction, ACharmingHeroIsAskedEveryStepAndNoKeepsEverything) {
    // At Charisma 3 a question comes only on a roll below 3; at 20 it comes at every step. The
    // assertion below makes sure the effective value is that high too.
    set_attribute(attr_cha, 20);
    ASSERT_GE(effective_attribute(attr_cha), 20);
    object *ring = carry(kind_ring_adornment);
    object *cloak = wear(kind_elven_cloak, worn_bit_cloak);
    object *boots = wear(kind_low_boots, worn_bit_boots);
    object *gloves = wear(kind_leather_gloves, worn_bit_gloves);
    object *helmet = wear(kind_orcish_helm, worn_bit_helmet);
    monster *m = lover(mk_succubus);
    EXPECT_TRUE(seduce_hero(m));
    // One question for the ring and one each for cloak, boots, gloves and helmet. It is an
    // assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(questions().size(), 5u);
    EXPECT_EQ(questions()[0].rfind("\"That ", 0), 0u) << questions()[0];
    EXPECT_NE(questions()[0].find("looks pretty.  May I have it?\""), std::string::npos);
    for (size_t i = 1; i < questions().size(); ++i)
        EXPECT_EQ(questions()[i].rfind("\"Shall I remove your ", 0), 0u) << questions()[i];
    EXPECT_EQ(ring->location, loc_invent);
    EXPECT_EQ(worn_cloak, cloak);
    EXPECT_EQ(worn_boots, boots);
    EXPECT_EQ(worn_gloves, gloves);
    EXPECT_EQ(worn_helmet, helmet);
    EXPECT_TRUE(said("\"You're such a nice guy; I wish...\"")) << all_lines();
    EXPECT_FALSE(said_starting("Time stands still"));
    EXPECT_FALSE(paid_or_refused());
}

TEST_F(Seduction, AKeptCloakEndsTheEncounterWithoutOutcomeOrPayment) {
    gflags.female = true;
    set_attribute(attr_cha, 20);
    wear(kind_elven_cloak, worn_bit_cloak);
    // With gold in the purse a payment would show, so the unchanged sum tells something.
    hero.gold = 1000;
    monster *m = lover(mk_incubus);
    EXPECT_TRUE(seduce_hero(m));
    EXPECT_TRUE(said("\"You're such a sweet lady; I wish...\"")) << all_lines();
    EXPECT_FALSE(said_starting("Time stands still"));
    EXPECT_FALSE(paid_or_refused());
    EXPECT_EQ(hero.gold, 1000);
    // The timer is still 0: an encounter broken off does not tire the lover.
    EXPECT_EQ(m->ability_timer, 0);
}

TEST_F(Seduction, AHeroWithoutGoldIsServedOnTheHouse) {
    set_attribute(attr_cha, 3);
    hero.gold = 0;
    int free_of_charge = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        movement_lines().clear();
        monster *m = lover(mk_succubus);
        EXPECT_TRUE(seduce_hero(m));
        free_of_charge += said("\"It's on the house!\"");
        for (const std::string &l : movement_lines()) EXPECT_EQ(l.find("services rendered"), std::string::npos) << l;
        // Each round puts a new succubus on the same square, so the old one has to leave it first.
        remove_monster_at(m->x, m->y);
    }
    EXPECT_GT(free_of_charge, 10);
}

TEST_F(Seduction, CharismaAndIntelligenceOf34AlwaysLetTheHeroEnjoyItMore) {
    // Charisma 18 and Intelligence 16 make the 34 of the test's name. At that sum no seed may
    // bring the bad outcome.
    set_attribute(attr_cha, 18);
    set_attribute(attr_int, 16);
    hero.gold = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        seed_random(seed);
        movement_lines().clear();
        monster *m = lover(mk_succubus);
        EXPECT_TRUE(seduce_hero(m));
        EXPECT_TRUE(said("You seem to have enjoyed it more than the succubus...")) << all_lines();
        // A finished encounter leaves the lover tired for 1 to 100 turns; while the timer runs, a
        // further try ends in a headache.
        EXPECT_GE(m->ability_timer, 1);
        EXPECT_LE(m->ability_timer, 100);
        remove_monster_at(m->x, m->y);
    }
}

TEST_F(Seduction, TheSuccubusTakesRingsAndTheIncubusPutsThemOn) {
    set_attribute(attr_cha, 3);
    set_attribute(attr_int, 18);
    // Rolls that ask nothing: Charisma 3 is asked only on a roll below 3.
    seed_random(7);
    object *ring = carry(kind_ring_adornment);
    monster *incubus = lover(mk_incubus);
    incubus->cancelled = false;
    EXPECT_TRUE(seduce_hero(incubus));
    // If the seed did bring a question, its 'n' keeps the ring off the finger, so these two checks
    // apply only when none was asked. The check after them holds either way.
    if (questions().empty()) {
        EXPECT_EQ(worn_right_ring, ring) << all_lines();
        EXPECT_TRUE(said_starting("The incubus puts the ring"));
    }
    EXPECT_EQ(ring->location, loc_invent) << "the incubus never takes a ring";

    questions().clear();
    monster *succubus = put_monster(mk_succubus, 14, 8);
    succubus->female = true;
    // The loop stops as soon as the ring has left the hero's inventory, and twenty seeds are ample
    // for that.
    for (uint32_t seed = 1; seed <= 20 && ring->location == loc_invent; ++seed) {
        seed_random(seed);
        // An encounter under an earlier seed may have set the timer, and a tired lover would only
        // plead a headache.
        succubus->ability_timer = 0;
        seduce_hero(succubus);
    }
    EXPECT_EQ(ring->location, loc_minvent) << all_lines();
    EXPECT_FALSE(worn_right_ring);
    EXPECT_FALSE(worn_left_ring);
}

TEST_F(Seduction, ACancelledOrTiredLoverOnlyHasAHeadache) {
    monster *m = lover(mk_succubus);
    m->cancelled = true;
    EXPECT_FALSE(seduce_hero(m));
    EXPECT_TRUE(said("The succubus acts as though she has got a severe headache.")) << all_lines();
    // Cancellation is lifted before the timer is set, so the second refusal comes from tiredness
    // alone and loses the word "severe".
    m->cancelled = false;
    m->ability_timer = 5;
    EXPECT_FALSE(seduce_hero(m));
    EXPECT_TRUE(said("The succubus acts as though she has got a headache.")) << all_lines();
}

}  // namespace
