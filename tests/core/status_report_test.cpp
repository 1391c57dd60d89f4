// The status report: the values the panel shows and the status words the
// game chooses for it, in their order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "core/hero.h"
#include "core/roles.h"
#include "core/status.h"
#include "monsters/monster_kinds.h"

namespace {

// Sets up a hero by hand, has build_status_report fill a report and checks the values and words in
// it. SetUp starts with a fed hero in its own form, so a status word can only come from what the
// test then changes.
class StatusReport : public ::testing::Test {
protected:
    void SetUp() override {
        hero = hero_record{};
        hero_role = role_table[role_wizard];
        hero.own_kind = hero.polyform_kind = hero_role.monster_kind;
        hero.level = level_id{0, 1};
        hero.experience_level = 1;
        hero.hp = 9;
        hero.hp_max = 12;
        hero.hunger_state = hunger_not_hungry;
        hero.alignment_type = 1;
    }
    void TearDown() override { hero = hero_record{}; }

    // Only the first word_count entries are valid, so the rest of the array is not read.
    static std::vector<std::string> words(const status_report &r) {
        return std::vector<std::string>(r.words, r.words + r.word_count);
    }
};

TEST_F(StatusReport, TheWordsComeInTheirOrderAndOnlyForWhatHolds) {
    status_report r;
    build_status_report(&r);
    EXPECT_TRUE(words(r).empty());
    EXPECT_EQ(r.alignment, 1);
    EXPECT_STREQ(r.name, player_name);

    hero.hunger_state = hunger_hungry;
    // Blindness is set before confusion, yet Conf must come first: the order is the report's own.
    hero.properties[prop_blinded].intrinsic = 5;
    hero.properties[prop_confused].intrinsic = 5;
    build_status_report(&r);
    EXPECT_EQ(words(r), (std::vector<std::string>{"Hungry", "Conf", "Blind"}));
    EXPECT_EQ(std::string(r.level_label).rfind("Dlvl:1", 0), 0u) << r.level_label;
}

TEST_F(StatusReport, APolymorphedHeroShowsTheFormsNameAndPointsAndABatFlutters) {
    hero.polyform_kind = mk_bat;
    hero.polyform_hp = 3;
    hero.polyform_hp_max = 7;
    status_report r;
    build_status_report(&r);
    EXPECT_STREQ(r.title, kind_of(mk_bat)->name);
    EXPECT_EQ(r.hp, 3);
    EXPECT_EQ(r.hp_max, 7);
    // No stun property was set; the word comes from the bat form alone.
    EXPECT_EQ(words(r), std::vector<std::string>{"Stun"});

    // The form's points stay at 3 and 7, so the report must choose by comparing the two kinds, not
    // by whether form points are left.
    hero.polyform_kind = hero.own_kind;
    build_status_report(&r);
    EXPECT_EQ(r.hp, 9);
    EXPECT_EQ(r.hp_max, 12);
    EXPECT_STRNE(r.title, kind_of(mk_bat)->name);
}

}  // namespace
