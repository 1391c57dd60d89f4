// The attribute summary menu, the attribute description and the conduct
// list: their lines for given hero states, during play and at the end.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/attributes.h"
#include "core/game.h"
#include "core/roles.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "storage/game_end.h"
#include "tests/core/character_fixture.h"

namespace {

using character_test::shown;

struct menu_line_seen {
    int attribute;
    std::string text;
};
std::vector<menu_line_seen> menu_lines;
std::string menu_prompt;
int menu_answer = 0;
int windows_shown = 0;

class Enlightenment : public character_test::HeroCharacter {
protected:
    void SetUp() override {
        HeroCharacter::SetUp();
        menu_lines.clear();
        menu_prompt.clear();
        menu_answer = 0;
        windows_shown = 0;
        // Menus and text windows get different ids, though the callbacks below record lines
        // without regard to the id.
        active_port.open_window = [](int type) { return type == window_type_menu ? 8 : 9; };
        active_port.show_window = [](int, bool) { ++windows_shown; };
        active_port.close_window = [](int) {};
        active_port.menu_reset = [](int) {};
        active_port.menu_append_item = [](int, int, const menu_id *, char, char, int attribute, const char *text,
                                          bool) { menu_lines.push_back({attribute, text}); };
        active_port.menu_finish = [](int, const char *prompt) { menu_prompt = prompt; };
        // The pick array is never filled in, so a test may only answer 0, for a menu closed with
        // nothing picked, or -1 for a cancelled one. A positive count would promise picks that do
        // not exist.
        active_port.menu_run_pager = [](int, int, menu_pick **) { return menu_answer; };
        // This record and the prayer timeout of 300 come back as numbers in the debug-mode lines
        // of the luck test.
        hero.alignment_record = 10;
        hero.lycanthropy_kind = -1;
        hero.prayer_timeout = 300;
        std::snprintf(player_name, sizeof player_name, "%s", "Mira");
    }
    // Compares whole lines, not parts of them, so "You are levitating." is not found in "You are
    // levitating, at will." and the two wordings can be told apart.
    bool said(const std::string &text) const {
        for (const std::string &l : shown())
            if (l == text) return true;
        return false;
    }
    // Text for failure messages. The brackets make empty lines and trailing blanks visible.
    std::string all() const {
        std::string s;
        for (const std::string &l : shown()) s += "[" + l + "]";
        return s;
    }
};

TEST_F(Enlightenment, PietyFollowsTheAlignmentRecord) {
    struct row {
        int record;
        const char *line;
    };
    // The rows 4, 3 and 2 have three different wordings, so 3 is a value of its own between
    // "stridently" and "haltingly", as 0 is between "haltingly" and "strayed".
    const row rows[] = {
        {25, "You are piously aligned."},   {14, "You are devoutly aligned."},  {9, "You are fervently aligned."},
        {4, "You are stridently aligned."}, {3, "You are aligned."},            {2, "You are haltingly aligned."},
        {0, "You are nominally aligned."},  {-1, "You have strayed."},          {-4, "You have sinned."},
        {-9, "You have transgressed."},
    };
    for (const row &r : rows) {
        shown().clear();
        hero.alignment_record = r.record;
        describe_hero_attributes(0);
        ASSERT_GE(shown().size(), 3u);
        EXPECT_EQ(shown()[0], "Current Attributes:");
        // The piety line is the third: the title and one more line come before it.
        EXPECT_EQ(shown()[2], r.line) << r.record;
    }
    // Ten rows make ten windows, so each description shows exactly one.
    EXPECT_EQ(windows_shown, 10);
}

TEST_F(Enlightenment, LuckWordsAndTheLuckItemLines) {
    struct row {
        int luck;
        const char *line;
    };
    // The pair -9 and -10 sits on both sides of the step from "very" to "extremely".
    for (const row &r : {row{5, "You are very lucky."}, row{-10, "You are extremely unlucky."}, row{2, "You are lucky."},
                         row{-9, "You are very unlucky."}}) {
        shown().clear();
        hero.luck = static_cast<int8_t>(r.luck);
        describe_hero_attributes(0);
        EXPECT_TRUE(said(r.line)) << r.luck << all();
    }
    // An uncursed luckstone keeps both good and bad luck; zero luck is only
    // told in debug mode, with the numbers.
    object *stone = make_object(kind_luckstone, false, false);
    // The state is set by hand so that the lines do not depend on how the stone was made.
    stone->blessed = stone->cursed = false;
    addinv(stone);
    // The lines below need this bonus, which comes from adding the stone to the pack: a luck of -3
    // plus 3 is the zero they report, even though extra luck is present.
    ASSERT_EQ(hero.extra_luck, 3);
    hero.luck = -3;
    gflags.debug_mode = true;
    shown().clear();
    describe_hero_attributes(0);
    EXPECT_TRUE(said("Bad luck does not time out for you.")) << all();
    EXPECT_TRUE(said("Good luck does not time out for you.")) << all();
    EXPECT_TRUE(said("Your luck is zero.")) << all();
    EXPECT_TRUE(said("You have extra luck.")) << all();
    EXPECT_TRUE(said("Your alignment is 10.")) << all();
    EXPECT_TRUE(said("You can not safely pray (300).")) << all();
}

TEST_F(Enlightenment, TheEndSpeaksInThePastAndCountsTheDeaths) {
    hero.properties[prop_fire_resistance].intrinsic = from_outside;
    // The plain number is a time still to run, in contrast to the resistance above, which is held
    // through a source bit. Both kinds must be listed.
    hero.properties[prop_fumbling].intrinsic = 20;
    // The count is worded by the mode: 2 gives "2nd time" for a dead hero, 1 gives "once" for a
    // survivor, and 3 gives "thrice" in play. With a count of 0 the survivor's line has no
    // addition at all.
    hero.deaths_survived = 2;
    describe_hero_attributes(2);
    EXPECT_EQ(shown()[0], "Final Attributes:");
    EXPECT_TRUE(said("You were fire resistant.")) << all();
    EXPECT_TRUE(said("You fumbled.")) << all();
    EXPECT_TRUE(said("You are dead (2nd time!).")) << all();
    EXPECT_FALSE(said("You can safely pray.")) << "the prayer line is for play only";

    shown().clear();
    hero.deaths_survived = 1;
    describe_hero_attributes(1);
    EXPECT_TRUE(said("You survived after being killed once.")) << all();
    shown().clear();
    hero.deaths_survived = 3;
    describe_hero_attributes(0);
    EXPECT_TRUE(said("You are fire resistant.")) << all();
    EXPECT_TRUE(said("You fumble.")) << all();
    EXPECT_TRUE(said("You have been killed thrice.")) << all();
    shown().clear();
    hero.deaths_survived = 0;
    describe_hero_attributes(1);
    EXPECT_EQ(shown().back(), "You survived.");
}

TEST_F(Enlightenment, AFormGivesItsOwnAbilities) {
    hero.polyform_kind = mk_floating_eye;
    // The turns left are shown only in debug mode, so the first description must end without
    // "(40)" and the second with it.
    hero.polymorph_turns = 40;
    describe_hero_attributes(0);
    EXPECT_TRUE(said("You are telepathic.")) << all();
    EXPECT_TRUE(said("You are polymorphed into a floating eye.")) << all();
    EXPECT_TRUE(said("You can fly.")) << all();
    gflags.debug_mode = true;
    shown().clear();
    describe_hero_attributes(0);
    EXPECT_TRUE(said("You are polymorphed into a floating eye (40).")) << all();
}

// Levitation is at will when only the at-will bit (with the time it lasts)
// or an artifact holds the hero up.
TEST_F(Enlightenment, LevitationAtWillCountsOnlyItsOwnSources) {
    // The last row has the at-will bit as the first does, but the ring would hold the hero up
    // without it, so "at will" is left out.
    struct row {
        uint32_t intrinsic, extrinsic;
        const char *line;
    } rows[] = {
        {under_control | 250, 0, "You are levitating, at will."},
        {0, worn_bit_invoked_artifact, "You are levitating, at will."},
        {from_outside | 20, 0, "You are levitating."},
        {under_control | 20, worn_bit_left_ring, "You are levitating."},
    };
    for (const row &r : rows) {
        // Both words are written for each row, which leaves no source of levitation over from the
        // row before.
        hero.properties[prop_levitation].intrinsic = r.intrinsic;
        hero.properties[prop_levitation].extrinsic = r.extrinsic;
        shown().clear();
        describe_hero_attributes(0);
        EXPECT_TRUE(said(r.line)) << r.line << " " << all();
    }
}

// A form invisible by nature makes the hero invisible as the property does.
TEST_F(Enlightenment, AnInvisibleFormIsInvisible) {
    hero.polyform_kind = mk_stalker;
    hero.polymorph_turns = 40;
    describe_hero_attributes(0);
    // A form that sees invisible things can see itself, so the wording has "to others" added. The
    // kind's own flag picks the expected line, and the test holds whichever way the stalker is
    // defined.
    bool sees = kind_has1(kind_of(mk_stalker), mf1::sees_invisible);
    EXPECT_TRUE(said(sees ? "You are invisible to others." : "You are invisible.")) << all();
}

TEST_F(Enlightenment, BonusWords) {
    struct row {
        const char *what;
        int value;
        bool exact;
        const char *text;
    };
    // The size word goes by the distance from zero and the sign picks bonus or penalty: 2 is
    // small, -5 moderate, 12 large and -13 huge. Damage stands before the noun and "to hit" after
    // it. With exact set, the signed number replaces the size word.
    const row rows[] = {
        {"to hit", 2, false, "a small bonus to hit"},   {"damage", -5, false, "a moderate damage penalty"},
        {"to hit", 12, false, "a large bonus to hit"},  {"to hit", -13, false, "a huge penalty to hit"},
        {"damage", 8, true, "a +8 damage bonus"},       {"to hit", -2, true, "a -2 penalty to hit"},
    };
    char buffer[bonus_text_size];
    for (const row &r : rows) EXPECT_STREQ(bonus_text(r.what, r.value, r.exact, buffer), r.text);
    // The description uses the same words and, outside debug mode, not the number: 4 is moderate.
    hero.hit_bonus = 4;
    describe_hero_attributes(0);
    EXPECT_TRUE(said("You have a moderate bonus to hit.")) << all();
}

TEST_F(Enlightenment, AFreshConductListKeepsEveryChallenge) {
    list_conduct(0);
    // The whole list is compared, so an extra line fails as well. Going without food covers the
    // milder diets, and using no wishes covers artifact wishes, which is why neither has a line
    // here.
    const std::vector<std::string> expected = {
        "Voluntary challenges:",
        "",
        "You have gone without food.",
        "You have been an atheist.",
        "You have never hit with a wielded weapon.",
        "You have been a pacifist.",
        "You have been illiterate.",
        "You have never genocided any monsters.",
        "You have never polymorphed an object.",
        "You have never changed form.",
        "You have used no wishes.",
    };
    EXPECT_EQ(shown(), expected);
}

TEST_F(Enlightenment, ConductBrokenDuringPlayAndAtTheEnd) {
    // Food was eaten and some of it was not vegan, but none broke the vegetarian diet, so the
    // strictest diet still kept is vegetarian.
    hero.conduct[conduct_food] = 3;
    hero.conduct[conduct_non_vegan] = 1;
    hero.conduct[conduct_weapon_hits] = 1;
    hero.conduct[conduct_wishes] = 2;
    list_conduct(1);
    EXPECT_TRUE(said("You were vegetarian.")) << all();
    EXPECT_TRUE(said("You used 2 wishes.")) << all();
    EXPECT_TRUE(said("You did not wish for any artifacts.")) << all();
    EXPECT_FALSE(said("You used a wielded weapon 1 time.")) << "counts are for debug mode";

    shown().clear();
    gflags.debug_mode = true;
    // The counts of the first half stay in place. This one ends the last diet, so no diet line is
    // left, and the artifact wish removes the line that denied one.
    hero.conduct[conduct_non_vegetarian] = 1;
    hero.conduct[conduct_wishes] = 1;
    hero.conduct[conduct_artifact_wishes] = 1;
    list_conduct(0);
    EXPECT_FALSE(said("You have been vegetarian.")) << all();
    EXPECT_TRUE(said("You have used a wielded weapon 1 time.")) << all();
    EXPECT_TRUE(said("You have used 1 wish.")) << all();
    EXPECT_FALSE(said("You have not wished for any artifacts.")) << all();
}

TEST_F(Enlightenment, TheSummaryShowsStartNowAndThePantheon) {
    become(role_priest, race_human);
    // The gods are stored lawful, neutral, chaotic, but the menu lists them from chaotic to
    // lawful. The underscore before a name is a mark that is not shown, so "_Balance" appears as
    // "Balance".
    hero_role.gods[0] = "Roveviru";
    hero_role.gods[1] = "_Balance";
    hero_role.gods[2] = "Arioch";
    gflags.initial_gender = gender_female;
    gflags.female = true;
    // The form has a gender of its own, so this bit keeps the one that "gender (base)" reports.
    hero.state_bits |= state_female_own_form;
    // Birth and present alignment differ on purpose: 1 puts "(s)" behind the lawful god, and 0
    // puts "(c)" behind the neutral one.
    hero.alignment_at_birth = 1;
    hero.alignment_type = 0;
    hero.polyform_kind = mk_jackal;
    hero_monster.kind = kind_of(mk_jackal);
    EXPECT_TRUE(show_attribute_summary());
    std::vector<std::string> texts;
    for (const menu_line_seen &l : menu_lines) texts.push_back(l.text);
    // Labels are padded to 15 columns and values to 12, and the trailing blanks are part of the
    // comparison. The "(base)" rows appear because the hero is polymorphed.
    const std::vector<std::string> expected = {
        "Starting",
        "name           : Mira        ",
        "race           : human       ",
        "role           : Priestess   ",
        "gender         : female      ",
        "alignment      : lawful      ",
        "",
        "Current",
        "race           : jackal      ",
        "role (base)    : Priestess   ",
        "gender         : neuter      ",
        "gender (base)  : female      ",
        "alignment      : neutral     ",
        "",
        "Deities",
        "Chaotic        : Arioch      ",
        "Neutral        : Balance (c) ",
        "Lawful         : Roveviru (s)",
    };
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(menu_lines[0].attribute, 1) << "headings are bold";
    EXPECT_EQ(menu_prompt, "Base Attributes");

    // ^X shows the full description only in debug or explore mode, and not
    // after a cancelled summary.
    shown().clear();
    attribute_summary_command();
    EXPECT_TRUE(shown().empty());
    // The mode is now right and only the cancelled menu holds the description back. The answer 0
    // further down then lets it through.
    gflags.explore_mode = true;
    menu_answer = -1;
    attribute_summary_command();
    EXPECT_TRUE(shown().empty());
    menu_answer = 0;
    attribute_summary_command();
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown()[0], "Current Attributes:");
}

}  // namespace
