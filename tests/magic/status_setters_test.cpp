// The hero's timed afflictions: the timeout word, sickness and its kinds,
// blindness under what covers the eyes, confusion and hallucination.

#include <gtest/gtest.h>

#include <cstring>

#include "display/vision.h"
#include "magic/magic.h"
#include "objects/inventory.h"
#include "objects/worn_items.h"
#include "core/flags.h"
#include "tests/objects/artifact_fixture.h"

namespace {

// An affliction is one 32-bit word that holds the turns left in its low bits and the sources of
// the property above them. The setters change that word, show a line and raise
// gflags.status_redraw or vision_recalc_pending. SetUp therefore lowers both flags, and tests
// lower them again, with the shown lines, before the next call they check.
class StatusTest : public ArtifactTest {
protected:
    void SetUp() override {
        ArtifactTest::SetUp();
        vision_recalc_pending = 0;
        gflags.status_redraw = false;
        gflags.novice = false;
    }
    void TearDown() override {
        reset_worn_slots();
        ArtifactTest::TearDown();
    }

public:
    // Public, like word(), because the plain lambdas of the immunity test call it through a
    // StatusTest pointer, which protected access would not allow. The two kinds must be set
    // together so that the hero and hero_monster agree on the form.
    void form(int kind) {
        hero.polyform_kind = kind;
        hero_monster.kind = kind_of(kind);
    }
    // Hands out a reference, so a test can read the whole word or overwrite it, turns and source
    // bits at once.
    uint32_t &word(int p) { return hero.properties[p].intrinsic; }
    const std::string &only_line() {
        EXPECT_EQ(shown_lines().size(), 1u);
        // Static, so the returned reference stays valid when no line was shown; the failed
        // expectation above does not stop the test, and back() on an empty list is undefined.
        static const std::string none;
        return shown_lines().empty() ? none : shown_lines().back();
    }
};

TEST_F(StatusTest, TimeoutsAreBoundedAndKeepTheSourceBits) {
    struct timeout_case {
        int64_t asked;
        int32_t stored;
    };
    // The bound is 16777215, or 2^24 - 1, the most that the low 24 bits can hold. Larger requests
    // stop there and negative ones become 0.
    const timeout_case cases[] = {
        {20000000, 16777215}, {16777215, 16777215}, {16777214, 16777214}, {1, 1}, {0, 0}, {-5, 0},
    };
    const uint32_t sources = from_role_level | from_outside | under_control;
    for (const timeout_case &c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(clamp_timeout(c.asked), c.stored);
        // The old 77 turns must vanish entirely: asking for 1 leaves 1, not 78, with the sources
        // as they were.
        uint32_t w = sources | 77;
        EXPECT_EQ(set_timeout_value(w, c.asked), c.stored);
        EXPECT_EQ(w, sources | static_cast<uint32_t>(c.stored));
    }
    // Incrementing counts the turns only, never the source bits.
    uint32_t w = sources | 16777200;
    // Only computes 16777200 + 5; the word itself is left alone, as the next check shows.
    EXPECT_EQ(timeout_incremented(w, 5), 16777205);
    EXPECT_EQ(w, sources | 16777200);
    // 16777200 + 100 would run over into the source bits, so the turns stop at 16777215. The large
    // negative step then ends at 0 instead of borrowing from those bits.
    add_timeout_value(w, 100);
    EXPECT_EQ(w, sources | 16777215);
    add_timeout_value(w, -20000000);
    EXPECT_EQ(w, sources);
}

TEST_F(StatusTest, ASecondSicknessReplacesTheFirstAndSaysHowMuchWorse) {
    set_sickness(100, "a bad meal", true, sick_food_poisoning);
    EXPECT_EQ(only_line(), "You feel deathly sick.");
    EXPECT_TRUE(gflags.status_redraw);
    EXPECT_STREQ(hero.sickness_cause, "a bad meal");

    struct worse_case {
        uint32_t old_turns;
        int32_t timeout;
        const char *line;
    };
    // The new timeout is weighed against half of the old one: 50 is no more than half of 100 or
    // 101 and reads as much worse, 51 is over half of 100 and reads as even worse. A longer
    // timeout, 400, still counts as worse.
    const worse_case cases[] = {
        {100, 50, "You feel much worse."},
        {100, 51, "You feel even worse."},
        {101, 50, "You feel much worse."},
        {100, 400, "You feel even worse."},
    };
    for (const worse_case &c : cases) {
        SCOPED_TRACE(c.timeout);
        // A lasting source bit must not count as turns in the comparison.
        word(prop_sick) = from_outside | c.old_turns;
        shown_lines().clear();
        set_sickness(c.timeout, nullptr, true, sick_illness);
        EXPECT_EQ(only_line(), c.line);
        // The new timeout replaces the old turns, even when it is longer; nothing is added up.
        EXPECT_EQ(word(prop_sick), from_outside | static_cast<uint32_t>(c.timeout));
        // A null cause blanks the field, so the meal named earlier is not blamed for the new
        // illness.
        EXPECT_EQ(hero.sickness_cause[0], '\0');
    }
    // Kinds gather while the hero is sick: the illness joined the food poisoning.
    EXPECT_EQ(hero.sickness_kinds, sick_food_poisoning | sick_illness);

    // Without talk the worsening is silent, the start never is.
    shown_lines().clear();
    set_sickness(20, nullptr, false, sick_illness);
    EXPECT_TRUE(shown_lines().empty());
    // With no turns left the next call counts as a new sickness, which is announced even when talk
    // is off.
    word(prop_sick) = 0;
    set_sickness(20, nullptr, false, sick_illness);
    EXPECT_EQ(only_line(), "You feel deathly sick.");
}

TEST_F(StatusTest, CuringOneKindOfSicknessDoublesTheTimeoutCuringTheLastEndsIt) {
    // The extra bit 0x80 is there to show that a cure clears only the kinds it was given.
    hero.sickness_kinds = sick_food_poisoning | sick_illness | 0x80;
    word(prop_sick) = 40;
    // A timeout of 0 asks for a cure of the kinds in the last argument. Another kind remains here,
    // so the hero stays sick with 40 turns doubled to 80.
    set_sickness(0, nullptr, true, sick_food_poisoning);
    EXPECT_EQ(only_line(), "You feel somewhat better.");
    EXPECT_EQ(word(prop_sick), 80u);
    EXPECT_EQ(hero.sickness_kinds, sick_illness | 0x80);

    // Curing a kind the hero does not have changes nothing.
    shown_lines().clear();
    set_sickness(0, nullptr, true, sick_food_poisoning);
    EXPECT_TRUE(shown_lines().empty());
    EXPECT_EQ(word(prop_sick), 80u);

    // The doubling is bounded.
    hero.sickness_kinds = sick_food_poisoning | sick_illness;
    // Doubled, this would be 32000000, so it is held to 16777215.
    word(prop_sick) = 16000000;
    set_sickness(0, nullptr, false, sick_illness);
    EXPECT_EQ(word(prop_sick), 16777215u);

    shown_lines().clear();
    // Put back by hand so that the check below can see the full cure blank it.
    std::snprintf(hero.sickness_cause, sizeof hero.sickness_cause, "%s", "a bad meal");
    // Only food poisoning is left at this point; naming a kind that is already gone does no harm,
    // and with no kind remaining the turns drop to 0.
    set_sickness(0, nullptr, true, sick_food_poisoning | sick_illness);
    EXPECT_EQ(only_line(), "What a relief!");
    EXPECT_EQ(word(prop_sick), 0u);
    EXPECT_EQ(hero.sickness_cause[0], '\0');
}

TEST_F(StatusTest, SomeFormsAndResistancesCannotFallSick) {
    struct immune_case {
        const char *name;
        // A plain function pointer, so the lambdas cannot capture and are handed the fixture
        // instead.
        void (*arrange)(StatusTest *);
    };
    const immune_case cases[] = {
        {"resistant", [](StatusTest *t) { t->word(prop_sickness_resistance) = from_race_level; }},
        {"lichen form", [](StatusTest *t) { t->form(mk_lichen); }},
        {"ghoul form", [](StatusTest *t) { t->form(mk_ghoul); }},
    };
    for (const immune_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the row before, so that each immunity has to work by itself.
        word(prop_sickness_resistance) = 0;
        form(mk_human);
        shown_lines().clear();
        gflags.status_redraw = false;
        c.arrange(this);
        set_sickness(50, "a cause", true, sick_illness);
        EXPECT_TRUE(shown_lines().empty());
        EXPECT_EQ(word(prop_sick), 0u);
        EXPECT_EQ(hero.sickness_kinds, 0);
        // An immune hero is turned away before anything changes, so there is nothing to redraw.
        EXPECT_FALSE(gflags.status_redraw);
    }
}

TEST_F(StatusTest, TheSicknessCauseIsCutToItsField) {
    std::string long_cause(200, 'x');
    set_sickness(10, long_cause.c_str(), true, sick_illness);
    // Of 200 characters 82 are kept, and strlen can find that length only because the cut text
    // still ends in a zero byte.
    EXPECT_EQ(std::strlen(hero.sickness_cause), 82u);
}

TEST_F(StatusTest, BlindnessFallsAndLiftsWithVisionRecomputed) {
    set_blindness(30, true);
    EXPECT_EQ(only_line(), "A cloud of darkness falls upon you.");
    EXPECT_TRUE(hero_blind());
    EXPECT_EQ(vision_recalc_pending, 1);
    EXPECT_TRUE(gflags.status_redraw);

    shown_lines().clear();
    vision_recalc_pending = 0;
    set_blindness(0, true);
    EXPECT_EQ(only_line(), "You can see again.");
    EXPECT_EQ(vision_recalc_pending, 1);

    // Helpless, the hero is told nothing, but sight still comes back.
    set_blindness(30, false);
    shown_lines().clear();
    vision_recalc_pending = 0;
    hero.sleep_start_turn = 90;
    // Talk is on in this call, so the silence comes from sleep_start_turn being set and not from
    // the argument.
    set_blindness(0, true);
    EXPECT_TRUE(shown_lines().empty());
    EXPECT_FALSE(hero_blind());
    EXPECT_EQ(vision_recalc_pending, 1);
}

TEST_F(StatusTest, BlindnessUnderCoveredEyesOnlyTwitchesThem) {
    object *blindfold = carried(plain(kind_blindfold));
    gflags.verbose = true;
    shown_lines().clear();
    blindfold_donned(blindfold);
    ASSERT_TRUE(hero_blind()) << "a worn blindfold blinds by itself";
    ASSERT_FALSE(shown_lines().empty());
    EXPECT_EQ(shown_lines().back(), "You can't see any more.");

    struct eye_case {
        int kind;
        const char *starts;
        const char *ends;
    };
    const eye_case cases[] = {
        {mk_human, "Your eyes momentarily twitch.", "Your eyes momentarily itch."},
        {mk_cyclops, "Your eye momentarily twitches.", "Your eye momentarily itches."},
    };
    // The blindfold stays on through both forms. Starting or ending the timed blindness then
    // changes nothing the hero sees, so no vision is recomputed, and the form only decides between
    // "eyes" and "eye".
    for (const eye_case &c : cases) {
        SCOPED_TRACE(c.kind);
        form(c.kind);
        shown_lines().clear();
        vision_recalc_pending = 0;
        set_blindness(20, true);
        EXPECT_EQ(only_line(), c.starts);
        EXPECT_EQ(vision_recalc_pending, 0);
        shown_lines().clear();
        set_blindness(0, true);
        EXPECT_EQ(only_line(), c.ends);
        EXPECT_EQ(vision_recalc_pending, 0);
    }
    form(mk_human);
    shown_lines().clear();
    // The timed blindness was ended in the loop, so the blindfold is the last thing that blinds
    // and taking it off brings sight back.
    blindfold_removed(blindfold);
    EXPECT_FALSE(hero_blind());
    ASSERT_FALSE(shown_lines().empty());
    EXPECT_EQ(shown_lines().back(), "You can see again.");
}

TEST_F(StatusTest, ConfusionAndStunSayWhenTheyEnd) {
    // Ending a confusion that was not there shows nothing and asks for no redraw.
    set_confusion(0, true);
    EXPECT_TRUE(shown_lines().empty());
    EXPECT_FALSE(gflags.status_redraw);

    set_confusion(12, true);
    EXPECT_TRUE(shown_lines().empty());  // the cause says it
    EXPECT_TRUE(gflags.status_redraw);
    gflags.status_redraw = false;
    // Going from 12 to 30 turns leaves the hero confused as before; only starting or ending calls
    // for a redraw.
    set_confusion(30, true);
    EXPECT_FALSE(gflags.status_redraw);
    set_confusion(0, true);
    EXPECT_EQ(only_line(), "You feel less confused now.");
    EXPECT_TRUE(gflags.status_redraw);

    shown_lines().clear();
    set_stun(5, true);
    EXPECT_EQ(only_line(), "You stagger...");
    shown_lines().clear();
    // The closing line of a stun keeps its plain wording while the hero hallucinates.
    word(prop_hallucination) = 10;
    set_stun(0, true);
    EXPECT_EQ(only_line(), "You feel less wobbly now.");

    shown_lines().clear();
    word(prop_vomiting) = 3;
    set_nausea(0, true);
    EXPECT_EQ(only_line(), "You feel much less nauseated now.");
}

TEST_F(StatusTest, HallucinationTellsOfTheChangeUnlessItIsBlocked) {
    // With a last argument of 0 the first one is the new timeout. The result tells whether what
    // the hero sees has changed, so prolonging the state returns false.
    EXPECT_TRUE(set_hallucination(40, true, 0));
    EXPECT_EQ(only_line(), "Oh wow!  Everything looks so cosmic!");
    EXPECT_TRUE(hero_hallucinating());
    EXPECT_FALSE(set_hallucination(60, true, 0));  // still hallucinating

    // A worn blocker: the change is in what the hero perceives.
    shown_lines().clear();
    // With a worn bit as the last argument the first one is a switch: 0 sets that bit in the
    // resistance and 1 takes it away. The 60 turns keep running behind the blocker.
    EXPECT_TRUE(set_hallucination(0, true, worn_bit_amulet));
    EXPECT_EQ(hero.properties[prop_hallucination_resistance].extrinsic, worn_bit_amulet);
    EXPECT_EQ(only_line(), "Everything looks SO boring now.");

    // Ending behind the blocker changes nothing seen.
    shown_lines().clear();
    // Back to the timeout meaning: the hidden hallucination ends, a line is shown, yet the result
    // is false because the view was already normal.
    EXPECT_FALSE(set_hallucination(0, true, 0));
    EXPECT_EQ(only_line(), "Your vision seems to flatten for a moment but is normal now.");
    EXPECT_EQ(word(prop_hallucination), 0u);

    // Removing the blocker while not hallucinating changes nothing either.
    shown_lines().clear();
    EXPECT_FALSE(set_hallucination(1, true, worn_bit_amulet));
    EXPECT_EQ(hero.properties[prop_hallucination_resistance].extrinsic, 0u);
    EXPECT_TRUE(shown_lines().empty());
}

TEST_F(StatusTest, TheOddFeelingIgnoresTheTextForABeginner) {
    odd_feeling_message(nullptr, "You hear a faint hum.");
    EXPECT_EQ(only_line(), "You hear a faint hum.");
    shown_lines().clear();
    // For a novice the text passed in gives way to a fixed, general sentence.
    gflags.novice = true;
    odd_feeling_message(nullptr, "You hear a faint hum.");
    EXPECT_EQ(only_line(), "You have a strange feeling for a moment, then it passes.");
}

TEST_F(StatusTest, HealingRaisesTheMaximumOfTheCurrentFormAndCures) {
    hero.hp = 50;
    hero.hp_max = 60;
    // 50 + 20 passes the maximum of 60, so the maximum grows by the allowed 3 and the hit points
    // stop at 63.
    heal_hero(20, 3, false, false);
    EXPECT_EQ(hero.hp, 63);
    EXPECT_EQ(hero.hp_max, 63);

    form(mk_jackal);
    hero.polyform_hp = 2;
    hero.polyform_hp_max = 8;
    word(prop_blinded) = 10;
    word(prop_sick) = 10;
    hero.sickness_kinds = sick_illness;
    // In another form the healing goes to that form: 2 + 4 = 6 stays below 8, so its maximum need
    // not grow, and the hero's own 63 is untouched. The two flags clear the sickness and the
    // blindness.
    heal_hero(4, 1, true, true);
    EXPECT_EQ(hero.polyform_hp, 6);
    EXPECT_EQ(hero.hp, 63);
    EXPECT_EQ(word(prop_blinded), 0u);
    EXPECT_EQ(word(prop_sick), 0u);
    EXPECT_TRUE(gflags.status_redraw);
}

}  // namespace
