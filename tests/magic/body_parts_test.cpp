// The body-part words of each shape of creature, and the gender of the
// hero's current form.

#include <gtest/gtest.h>

#include <string>

#include "core/flags.h"
#include "core/hero.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"

namespace {

// Each test gives the hero a form by pointing hero_monster at a monster kind, then asks for the
// words or the gender that follow from that form. Both hero_monster and gflags.female are global,
// so SetUp resets them, and TearDown clears the form again.
class BodyPartTest : public ::testing::Test {
protected:
    void SetUp() override {
        hero_monster = monster{};
        gflags.female = false;
    }
    void TearDown() override { hero_monster = monster{}; }
    void form(int kind) { hero_monster.kind = kind_of(kind); }
};

TEST_F(BodyPartTest, EachShapeNamesThePartsInItsOwnWords) {
    struct part_case {
        int kind;
        int part;
        const char *word;
    };
    // Kinds recur with different parts because one creature can mix special words with ordinary
    // ones: the jellyfish has a tentacle for a toe but a plain stomach, and the troll has a claw
    // for a hand but a plain foot.
    const part_case cases[] = {
        {mk_jackal, body_hand, "paw"},
        {mk_jackal, body_handed, "pawed"},
        {mk_jackal, body_foot, "rear claw"},
        {mk_troll, body_hand, "claw"},
        {mk_troll, body_foot, "foot"},
        {mk_human, body_hand, "hand"},
        {mk_stone_golem, body_hand, "hand"},
        {mk_acid_blob, body_hand, "grasp"},
        {mk_yellow_light, body_hand, "ray"},
        {mk_yellow_light, body_handed, "rayed"},
        {mk_yellow_light, body_eye, "beam"},
        {mk_raven, body_hand, "wing"},
        {mk_raven, body_nose, "bill"},
        {mk_mumak, body_nose, "trunk"},
        {mk_shark, body_hair, "skin"},
        {mk_shark, body_hand, "pectoral fin"},
        {mk_jellyfish, body_toe, "tentacle"},
        {mk_jellyfish, body_stomach, "stomach"},
        {mk_acid_blob, body_head, "cerebral area"},
        {mk_floating_eye, body_eye, "cornea"},
        {mk_floating_eye, body_stomach, "interior"},
        {mk_dust_vortex, body_stomach, "interior"},
        {mk_fog_cloud, body_handed, "swirled"},
        {mk_lichen, body_neck, "stalk"},
        {mk_rothe, body_foot, "rear hoof"},
        {mk_rothe, body_hair, "fur"},
    };
    for (const part_case &c : cases) {
        SCOPED_TRACE(std::string(kind_of(c.kind)->name) + " part " + std::to_string(c.part));
        form(c.kind);
        EXPECT_STREQ(hero_body_part(c.part), c.word);
        // The hero's form lives in hero_monster, so asking about that monster must give the same
        // word as asking about the hero.
        EXPECT_STREQ(monster_body_part(&hero_monster, c.part), c.word);
    }
}

TEST_F(BodyPartTest, APartOutsideTheTableHasNoWord) {
    form(mk_human);
    EXPECT_STREQ(hero_body_part(-1), "");
    // The two bad indexes lie just outside the valid range, -1 below it and body_part_count one
    // past its end. Both give an empty string, not null, so the result can still be printed.
    EXPECT_STREQ(hero_body_part(body_part_count), "");
    EXPECT_STREQ(hero_body_part(body_stomach), "stomach");
}

TEST_F(BodyPartTest, TheFormsGenderIsNeuterForANonHumanoid) {
    form(mk_human);
    EXPECT_EQ(hero_form_gender(), 0);
    gflags.female = true;
    EXPECT_EQ(hero_form_gender(), 1);
    // The female flag is still set from the step before, so the 2 shows that a form which is not
    // humanoid overrides it.
    form(mk_jackal);
    EXPECT_EQ(hero_form_gender(), 2);
}

}  // namespace
