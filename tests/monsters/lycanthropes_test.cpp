// Were-creatures changing form by the time of day and the moon, the
// protection that holds them in human form, the howl heard from afar, and
// the infected hero's change.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <ctime>
#include <string>

#include "core/calendar.h"
#include "core/random.h"
#include "magic/magic.h"
#include "monsters/monster_turn.h"
#include "tests/core/movement_fixture.h"

namespace {

// Pins the game's clock and moon, then runs the were-creatures' form check, their call for animals
// and the infected hero's change. local_hour() turns an hour of one fixed day into a time,
// fix_calendar_time() makes the game use it, and gflags.moon_phase is set by hand, so results do
// not depend on when the tests run. Protection from shape changers is a further input, set through
// the hero's properties. TearDown replaces the pinned time before the next test.
std::time_t local_hour(int hour) {
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 5;
    when.tm_mday = 10;
    when.tm_hour = hour;
    // A negative value lets mktime work out whether daylight saving applies, so the hour is the
    // local wall clock hour in any time zone.
    when.tm_isdst = -1;
    return std::mktime(&when);
}

class Lycanthropes : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        // -1 means that the hero is not infected; the last test stores a monster kind here
        // instead.
        hero.lycanthropy_kind = -1;
        lit_room(10, 5, 20, 10);
        place_hero(12, 7);
    }
    void TearDown() override {
        fix_calendar_time(0);
        MovementLevel::TearDown();
    }
    // How many of the checks change a human werewolf, put back each time.
    int changes_in(int trials, int hour, int moon) {
        fix_calendar_time(local_hour(hour));
        gflags.moon_phase = moon;
        monster *m = put_monster(mk_human_werewolf, 15, 7);
        int changed = 0;
        for (int i = 0; i < trials; ++i) {
            // Without this reset a changed monster would start the next check as an animal and
            // could be counted again.
            set_monster_kind(m, kind_of(mk_human_werewolf), 0);
            lycanthrope_change_check(m);
            if (m->kind == kind_of(mk_werewolf)) ++changed;
        }
        return changed;
    }
    bool heard(const char *text) const {
        for (const std::string &l : movement_lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Lycanthropes, TheHumanFormChangesByNightAndMoon) {
    std::time_t night = local_hour(23);
    // The two cases at hour 23 rest on the game counting that hour as night.
    ASSERT_TRUE(is_night_of(*std::localtime(&night)));
    struct {
        int hour, moon, one_in;
    } cases[] = {{23, 4, 3}, {23, 1, 30}, {12, 4, 10}, {12, 1, 50}};
    for (const auto &c : cases) {
        const int trials = 6000;
        int changed = changes_in(trials, c.hour, c.moon);
        double expected = double(trials) / c.one_in;
        // The odds give 2000, 200, 600 and 120 changes in 6000 trials. The extra 10 widens the
        // margin where counts are small: for 120 it accepts 80 to 160.
        EXPECT_NEAR(changed, expected, expected * 0.25 + 10) << "hour " << c.hour << " moon " << c.moon;
    }
}

TEST_F(Lycanthropes, ProtectionHoldsTheHumanFormAndForcesTheAnimalBack) {
    hero.properties[prop_protection_from_shape_changers].intrinsic = from_outside;
    // Hour 23 with moon 4 is the pair with the best odds in the table above, one in three, so 200
    // checks without a change point to the protection.
    fix_calendar_time(local_hour(23));
    gflags.moon_phase = 4;
    monster *human = put_monster(mk_human_wererat, 15, 7);
    for (int i = 0; i < 200; ++i) lycanthrope_change_check(human);
    EXPECT_EQ(human->kind, kind_of(mk_human_wererat));
    monster *animal = put_monster(mk_werejackal, 16, 7);
    // A single check is enough: under protection the return to human form is not left to chance.
    lycanthrope_change_check(animal);
    EXPECT_EQ(animal->kind, kind_of(mk_human_werejackal));
}

TEST_F(Lycanthropes, AnUnseenWolfHowlsAndARatNever) {
    fix_calendar_time(local_hour(23));
    gflags.moon_phase = 4;
    // Far outside the lit room: the hero does not see them.
    monster *wolf = put_monster(mk_human_werewolf, 60, 15);
    monster *rat = put_monster(mk_human_wererat, 62, 15);
    // Repeats until the change comes, with a cap so that a rat that cannot change fails the ASSERT
    // instead of looping for ever.
    for (int i = 0; i < 300 && rat->kind != kind_of(mk_wererat); ++i) lycanthrope_change_check(rat);
    ASSERT_EQ(rat->kind, kind_of(mk_wererat));
    // This has to come before the wolf's turn, because the lines are not cleared and a later howl
    // would be found here too.
    EXPECT_FALSE(heard("howling"));
    for (int i = 0; i < 300 && wolf->kind != kind_of(mk_werewolf); ++i) lycanthrope_change_check(wolf);
    ASSERT_EQ(wolf->kind, kind_of(mk_werewolf));
    EXPECT_TRUE(heard("You hear a wolf howling at the moon."));
}

// A were-creature's call brings one to five animals of its own, named by
// the plain word of its animal; protection from shape changers stops the
// call unless the animals come tame.
TEST_F(Lycanthropes, SummonedAnimalsByTheCallersKindAndTheProtection) {
    struct {
        int caller;
        bool tame, shielded;
        std::vector<int> kinds;
        const char *word;
    } rows[] = {
        {mk_werejackal, false, false, {mk_jackal}, "jackal"},
        {mk_human_werewolf, false, false, {mk_wolf, mk_winter_wolf}, "wolf"},
        {mk_wererat, false, false, {mk_sewer_rat, mk_giant_rat, mk_rabid_rat}, "rat"},
        {mk_wererat, false, true, {}, ""},
        {mk_wererat, true, true, {mk_sewer_rat, mk_giant_rat, mk_rabid_rat}, "rat"},
    };
    for (const auto &row : rows) {
        // Set for every row, so the shield of one row does not carry over to the next.
        hero.properties[prop_protection_from_shape_changers].intrinsic = row.shielded ? from_outside : 0;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            seed_random(seed);
            monster *before = fmon;
            char word[32] = "";
            // Starts at a value the call would not give, so the check for at least 0 shows that
            // the count was really written.
            int seen = -1;
            int made = summon_were_animals(row.caller, row.tame, &seen, word, sizeof word);
            int counted = 0;
            // Takes the new animals off the head of the list until the old head is back. relmon()
            // must unlink the monster before its record is freed, or fmon would point at freed
            // memory and the loop could not end.
            while (fmon != before) {
                monster *m = fmon;
                ++counted;
                EXPECT_NE(std::find(row.kinds.begin(), row.kinds.end(), monsndx(m->kind)), row.kinds.end())
                    << m->kind->name;
                EXPECT_EQ(m->tameness > 0, row.tame) << m->kind->name;
                remove_monster_at(m->x, m->y);
                relmon(m);
                free_monster_record(m);
            }
            EXPECT_EQ(made, counted);
            // Of the animals made, the hero may see none, some or all, so the bound is the number
            // made.
            EXPECT_GE(seen, 0);
            EXPECT_LE(seen, made);
            if (row.kinds.empty()) {
                EXPECT_EQ(made, 0);
            } else {
                EXPECT_GE(made, 1);
                EXPECT_LE(made, 5);
                EXPECT_STREQ(word, row.word);
            }
        }
    }
    hero.properties[prop_protection_from_shape_changers].intrinsic = 0;
}

TEST_F(Lycanthropes, TheInfectedHeroChangesUnlessControlSaysNo) {
    hero.lycanthropy_kind = mk_werewolf;
    hero.properties[prop_polymorph_control].intrinsic = from_outside;
    std::string asked;
    // The answering function captures nothing, so it reaches the local string through this static
    // pointer.
    static std::string *question = &asked;
    active_port.query_answer_key = [](const char *q, const char *, int) {
        *question = q;
        return static_cast<int>('n');
    };
    hero_lycanthropy_change();
    EXPECT_EQ(asked, "Do you want to change into a werewolf? ");
    EXPECT_EQ(hero_form(), kind_of(mk_human));
    hero.properties[prop_polymorph_control].intrinsic = 0;
    // With control taken away the change goes through, even though the prompt would still answer
    // 'n'.
    hero_lycanthropy_change();
    EXPECT_EQ(hero_form(), kind_of(mk_werewolf));
    // Takes the hero out of the wolf's form before the level is torn down.
    revert_to_own_form();
}

}  // namespace
