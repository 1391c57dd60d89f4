// Studying spellbooks: how long a study takes, when a book is too hard or
// warns a Wizard, learning and refreshing a spell, the faint book, and a
// study broken off by confusion.

#include <gtest/gtest.h>

#include <string>

#include "core/turn_cycle.h"
#include "magic/magic.h"
#include "objects/object_kinds.h"
#include "tests/magic/reading_fixture.h"

namespace {

// A study lives in globals: reading a book sets studied_book and a negative study_delay, and
// learn_spell_step then runs once a turn until it returns 0. Tests drive those steps by hand, so
// the study state is reset around each test and the occupation that reading leaves behind is
// halted.
class Spellbooks : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        reset_study_state();
    }
    void TearDown() override {
        reset_study_state();
        halt_occupation();
        ReadingTest::TearDown();
    }
    // The sign is 1 for a blessed book, 0 for an uncursed one and -1 for a cursed one.
    object *book(int kind, int sign = 0) { return scroll(kind, sign); }
    // The study's last turn for the book.
    int finish_study(object *o) {
        // Setting the book and a zero delay by hand skips the difficulty check and the waiting
        // turns, so the single step goes straight to the outcome.
        studied_book = o;
        study_delay = 0;
        return learn_spell_step();
    }
    void become_wizard(int intelligence) {
        hero_role = role_table[role_wizard];
        // Current and maximum are set together so that the score is not left above its own
        // maximum.
        hero.attributes.attr_current[attr_int] = hero.attributes.attr_max[attr_int] = static_cast<int8_t>(intelligence);
    }
};

TEST_F(Spellbooks, StudyTimeGrowsWithTheLevel) {
    struct row {
        int kind, turns;
    } rows[] = {
        {kind_spellbook_force_bolt, 2},      // level 1, delay 2
        {kind_spellbook_cause_fear, 6},      // level 3: 2 x 3
        {kind_spellbook_magic_mapping, 35},  // level 5: 5 x 7
        {kind_spellbook_finger_of_death, 80} // level 7: 8 x 10
    };
    for (const row &r : rows) {
        // Halting the occupation does not forget the study, so each row must clear what the row
        // before left in studied_book and study_delay.
        reset_study_state();
        object *o = book(r.kind, 1);
        EXPECT_EQ(read(o), 1);
        // The delay is kept negative and reaches 0 when the study is due to end, so 35 turns are
        // stored as -35.
        EXPECT_EQ(study_delay, -r.turns) << kind_actual_name(r.kind);
        EXPECT_EQ(studied_book, o);
        EXPECT_TRUE(said("You begin to memorize the runes.")) << all_said();
        halt_occupation();
    }
}

TEST_F(Spellbooks, TheStudyEndsInANewSpell) {
    object *o = book(kind_spellbook_healing, 1);
    read(o);
    // Counts the steps that return nonzero. The step that teaches the spell returns 0 and is not
    // counted, so two waiting turns take three calls.
    int turns = 0;
    while (learn_spell_step()) ++turns;
    EXPECT_EQ(turns, 2);
    ASSERT_EQ(known_spell_count(), 1);
    EXPECT_EQ(known_spells[0].kind, kind_spellbook_healing);
    EXPECT_EQ(known_spells[0].turns_remembered, 20000);
    EXPECT_TRUE(said("You learn the \"healing\" spell.")) << all_said();
    EXPECT_TRUE(kind_has(kind_spellbook_healing, kf_name_known));
    // For a spellbook the enchantment field counts the times it was studied, which later decides
    // when it is too faint.
    EXPECT_EQ(o->enchantment, 1) << "studied once";
    EXPECT_EQ(studied_book, nullptr);

    // Healing is already in the list by now, so this second spell is announced as an addition.
    finish_study(book(kind_spellbook_knock, 1));
    EXPECT_TRUE(said("You add the \"knock\" spell to your repertoire.")) << all_said();
}

TEST_F(Spellbooks, ASpellIsRefreshedOnlyWhenItFades) {
    add_starting_spell(kind_spellbook_healing);
    record_discovery(kind_spellbook_healing, true, false);
    object *o = book(kind_spellbook_healing);
    // One turn above the limit: at 1001 the spell is still fresh enough to be refused, at 1000 it
    // is renewed to 20000.
    known_spells[0].turns_remembered = 1001;
    finish_study(o);
    EXPECT_TRUE(said("You know \"healing\" quite well already.")) << all_said();
    EXPECT_EQ(known_spells[0].turns_remembered, 1001);
    // A refused refresh does not wear the book; the count goes up only when the reading did
    // something.
    EXPECT_EQ(o->enchantment, 0);

    known_spells[0].turns_remembered = 1000;
    finish_study(o);
    EXPECT_TRUE(said("Your knowledge of \"healing\" is keener.")) << all_said();
    EXPECT_EQ(known_spells[0].turns_remembered, 20000);
    EXPECT_EQ(o->enchantment, 1);
}

TEST_F(Spellbooks, TheFifthReadingFindsTheBookTooFaint) {
    add_starting_spell(kind_spellbook_healing);
    object *o = book(kind_spellbook_healing);
    known_spells[0].turns_remembered = 500;
    // Three studies are already counted, so the next one is the fourth and still works, and the
    // one after it is the fifth.
    o->enchantment = 3;
    finish_study(o);
    EXPECT_EQ(known_spells[0].turns_remembered, 20000) << "read a fourth time it still refreshes";
    // Faded again so that a refresh would be due; the 500 still there at the end shows that the
    // faint book gave nothing.
    known_spells[0].turns_remembered = 500;
    finish_study(o);
    EXPECT_TRUE(said("This spellbook is too faint to be read any more.")) << all_said();
    EXPECT_EQ(o->kind, kind_spellbook_blank_paper);
    EXPECT_EQ(known_spells[0].turns_remembered, 500);
}

TEST_F(Spellbooks, AWizardIsWarnedOfADifficultBook) {
    // Ability: Int + 4 + level / 2 - 2 x the spell's level, here Int + 2.
    become_wizard(18);
    object *o = book(kind_spellbook_force_bolt);
    read(o);
    // Other questions may have been asked, so only a last question about difficulty counts as a
    // failure.
    EXPECT_TRUE(port_state.questions.empty() || port_state.questions.back().find("difficult") == std::string::npos)
        << "ability 20 asks nothing";
    EXPECT_EQ(studied_book, o) << "and a roll of 1d20 never exceeds it";
    halt_occupation();
    reset_study_state();

    // The same sum with Int 9 gives 11, low enough for the "very difficult" wording.
    become_wizard(9);
    object *hard = book(kind_spellbook_sleep);
    // The first key picks the book at the read prompt, the second declines the warning.
    answer(std::string(1, hard->letter) + "n");
    // Declining still returns 1, but no study begins and the book is no longer marked as in use.
    EXPECT_EQ(read_command(), 1);
    EXPECT_EQ(last_question(), "This spellbook is very difficult to comprehend. Continue?");
    EXPECT_EQ(studied_book, nullptr);
    EXPECT_FALSE(hard->in_use);
}

TEST_F(Spellbooks, ABlessedBookIsNeverTooHardACursedOneAlways) {
    // For this level 7 book the ability is 3 + 4 + 0 - 14 = -7, which any roll of 1d20 exceeds, so
    // only the blessing can let the study start.
    hero.attributes.attr_current[attr_int] = 3;
    // Repeated because the difficulty check is a die roll, and one lucky pass would prove little.
    for (int i = 0; i < 20; ++i) {
        reset_study_state();
        object *o = book(kind_spellbook_finger_of_death, 1);
        read(o);
        EXPECT_EQ(studied_book, o);
        halt_occupation();
        use_up_one(o);
    }
    // Int 25 gives an ability of 27, beyond a 1d20 roll, so the failure below can come only from
    // the curse.
    hero.attributes.attr_current[attr_int] = 25;
    reset_study_state();
    object *cursed = book(kind_spellbook_force_bolt, -1);
    read(cursed);
    EXPECT_EQ(studied_book, nullptr) << "a cursed book is always too hard";
    EXPECT_EQ(study_delay, 0);
    EXPECT_LT(multi_turns, 0) << "the hero is helpless for the study time";
}

TEST_F(Spellbooks, ConfusionBreaksTheStudyOff) {
    object *o = book(kind_spellbook_magic_mapping, 1);
    read(o);
    ASSERT_EQ(studied_book, o);
    // Confusion comes after the study has begun, with most of its 35 turns still to go, so the
    // next step has to notice it.
    hero.properties[prop_confused].intrinsic = 10;
    EXPECT_EQ(learn_spell_step(), 0);
    EXPECT_EQ(studied_book, nullptr);
    EXPECT_EQ(study_delay, 0);
    EXPECT_LT(multi_turns, 0);
    // A finished study also returns 0 and clears studied_book; the empty spell list tells the two
    // endings apart.
    EXPECT_EQ(known_spell_count(), 0);
}

TEST_F(Spellbooks, AnInterruptedStudyGoesOnWhereItStopped) {
    object *o = book(kind_spellbook_magic_mapping, 1);
    read(o);
    // One step moves the delay off the -35 of a fresh start, so a study that began again would
    // show in the last check.
    learn_spell_step();
    int8_t left = study_delay;
    halt_occupation();
    read(o);
    EXPECT_TRUE(said("You continue your efforts to memorize the spell.")) << all_said();
    EXPECT_EQ(study_delay, left);
}

TEST_F(Spellbooks, AmnesiaTakesTheLastSpellsLearnt) {
    for (int kind : {kind_spellbook_healing, kind_spellbook_knock, kind_spellbook_sleep})
        add_starting_spell(kind);
    forget_recent_spells();
    // How many spells are lost is left to chance, so the checks hold for any count from 0 to 2.
    int left = known_spell_count();
    EXPECT_LT(left, 3);
    // The survivors must stand together at the front, since an empty entry ends the list.
    for (int i = 0; i < left; ++i) EXPECT_NE(known_spells[i].kind, 0);
    if (left) {
        EXPECT_EQ(known_spells[0].kind, kind_spellbook_healing) << "the first learnt goes last";
    }
}

TEST_F(Spellbooks, ACursedBookHurtsByARollBelowItsLevel) {
    struct cursed_case {
        int roll;
        // Rolls 2 and 5 have no line here and are judged by the hero's state in the switch below.
        const char *text;  // a line the effect shows, or empty
        bool destroys;
    } cases[] = {
        {0, "You feel a wrenching sensation.", false},
        {1, "You feel threatened.", false},
        {2, "", false},
        {3, "You notice you have no gold!", false},
        {4, "These runes were just too much to comprehend.", false},
        {5, "", false},
        {6, "As you read the book, it radiates explosive energy in your face!", true},
    };
    // One book serves all the rolls, so the roll that destroys it comes last.
    object *o = book(kind_spellbook_finger_of_death, -1);  // level 7: rolls 0..6
    gflags.debug_mode = false;  // a debug hero controls the teleport
    for (const cursed_case &c : cases) {
        shown_lines().clear();
        // Each effect alters part of this state, so all of it is set again; otherwise blindness or
        // lost strength from one roll would show up in the next.
        hero.x = 10, hero.y = 5;
        hero.hp = hero.hp_max = 100;
        hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 16;
        hero.properties[prop_blinded].intrinsic = 0;
        hero.properties[prop_confused].intrinsic = 0;
        hero.gold = 50;
        // Picks a seed whose roll under 7 is the wanted one. It must stay right before the effect,
        // as any draw in between would use up that roll.
        seed_until(7, [&](int roll) { return roll == c.roll; });
        EXPECT_EQ(cursed_book_effect(o), c.destroys) << c.roll;
        if (*c.text) {
            EXPECT_TRUE(said(c.text)) << c.roll << ": " << all_said();
        }
        switch (c.roll) {
            case 0: EXPECT_FALSE(hero.x == 10 && hero.y == 5) << "teleported"; break;
            // The durations are partly random, so only their lower bounds are checked.
            case 2: EXPECT_GE(property_timeout(prop_blinded), 250u); break;
            case 3: EXPECT_EQ(hero.gold, 0); break;
            case 4: EXPECT_GE(property_timeout(prop_confused), 16u); break;
            case 5:
                EXPECT_LT(hero.attributes.attr_current[attr_str], 16) << "no gloves: the poison takes strength";
                EXPECT_LT(hero.hp, 100);
                break;
            // The explosion takes at least 7 hit points, leaving 93 or fewer of 100.
            case 6: EXPECT_LE(hero.hp, 100 - 7); break;
            default: break;
        }
    }
}

TEST_F(Spellbooks, TheBookOfTheDeadAwayFromTheInvocationSquare) {
    // Uncursed: one of three lines, nothing else.
    object *dead = book(kind_book_of_the_dead, 0);
    read_dead_book(dead);
    EXPECT_TRUE(said("You turn the pages of the Book of the Dead...")) << all_said();
    // Which of the three lines appears is random, so any one will do.
    EXPECT_TRUE(said("Your ancestors are annoyed with you!") || said("The headstones in the cemetery begin to move!") ||
                said("Oh my!  Your name appears in the book!"))
        << all_said();
    EXPECT_TRUE(kind_has(kind_book_of_the_dead, kf_name_known));
    EXPECT_FALSE(said("You raised the dead!"));

    // Cursed: the dead rise around the reader.
    dead->cursed = true;
    read_dead_book(dead);
    EXPECT_TRUE(said("You raised the dead!")) << all_said();
    int undead = 0;
    // Most of the risen are known by their undead flag; a nalfeshnee is accepted by its kind as
    // well.
    for (const monster *m = fmon; m; m = m->next) undead += kind_has2(m->kind, mf2::undead) || m->kind == kind_of(mk_nalfeshnee);
    EXPECT_GT(undead, 0);
}

TEST_F(Spellbooks, SchoolNames) {
    // spell_school_of gives a number for the book's school and spell_school_name turns that number
    // into text.
    EXPECT_STREQ(spell_school_name(spell_school_of(kind_spellbook_force_bolt)), "attack");
    EXPECT_STREQ(spell_school_name(spell_school_of(kind_spellbook_jumping)), "escape");
    EXPECT_STREQ(spell_school_name(36), "matter");
}

}  // namespace
