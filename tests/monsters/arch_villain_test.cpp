// The covetous monsters' choice of strategy and their moves, the
// arch-villain's death and harassment countdown, its curses and the
// waking of a whole level.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/light_sources.h"
#include "core/random.h"
#include "monsters/monster_death.h"
#include "monsters/spellcasting.h"
#include "monsters/monster_turn.h"
#include "objects/object_kinds.h"
#include "tests/core/movement_fixture.h"

namespace {

// Drives the covetous monsters' strategy, moves, summoning, cursing and waking by calling those
// functions directly, with no game turns in between. The hero stands at (10, 8) and villain() puts
// its monster at (35, 12), so a monster found beside the hero was moved there by the call under
// test. Tests set the hero's and the game's flags by hand first, then read the outcome from the
// monster, the flags or the message lines. Random outcomes are judged by counts over repeated
// trials or seeds.
class ArchVillain : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(5, 3, 40, 15);
        place_hero(10, 8);
    }
    bool next_to_hero(const monster *m) const { return std::abs(m->x - hero.x) <= 1 && std::abs(m->y - hero.y) <= 1; }
    monster *villain(int hp, int max) {
        monster *m = put_monster(mk_wizard_of_vadova, 35, 12);
        m->arch_villain = true;
        m->hit_points = hp;
        m->max_hit_points = max;
        return m;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int lines_containing(const char *text) const {
        int n = 0;
        for (const std::string &l : movement_lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(ArchVillain, AHealthyCovetousMonsterWithNothingToCovetHarassesOneTimeInFive) {
    monster *m = put_monster(mk_dark_one, 35, 12);
    m->hit_points = m->max_hit_points = 40;
    const int trials = 3000;
    int came = 0;
    for (int i = 0; i < trials; ++i) {
        // A monster that came to harass stays beside the hero, so without this step back the next
        // trial would count it again.
        move_monster_to(m, 35, 12);
        EXPECT_EQ(covetous_tactics(m), 0);
        if (next_to_hero(m)) ++came;
    }
    EXPECT_EQ(covetous_strategy(m), 0u);
    // 3000 / 5 gives 600 expected visits with a tolerance of 120, so 480 to 720 pass.
    EXPECT_NEAR(came, trials / 5, trials / 5 * 0.2);
}

TEST_F(ArchVillain, WoundedTheVillainStillGoesForTheHeldAmuletWhereOthersHeal) {
    gflags.made_special_amulet = true;
    hero.carried_specials = carry_amulet | carry_quest_artifact;
    // Just below two thirds of its hit points: the ratio class 1.
    monster *m = villain(19, 30);
    // The plan packs four fields: goal bits in the low byte, then y, then x, then a three-bit
    // place code from bit 24. With the hero at (10, 8) holding the amulet, the checked fields read
    // together as 0x010A0801.
    uint32_t plan = covetous_strategy(m);
    EXPECT_EQ(plan & 0xFF, 1u) << "the goal amulet's bit";
    EXPECT_EQ(plan >> 24 & 7, 1u) << "held by the hero";
    EXPECT_EQ(plan >> 16 & 0xFF, static_cast<uint32_t>(hero.x));
    EXPECT_EQ(plan >> 8 & 0xFF, static_cast<uint32_t>(hero.y));
    covetous_tactics(m);
    EXPECT_TRUE(next_to_hero(m));

    monster *other = put_monster(mk_dark_one, 30, 12);
    other->hit_points = 19;
    other->max_hit_points = 30;
    // The same 19 of 30 hit points as the villain, yet the whole plan is to heal, although the
    // hero still carries both coveted things.
    EXPECT_EQ(covetous_strategy(other), strategy_heal);
    // At two thirds and above both go for what they want; the villain
    // takes the amulet before the artifact.
    other->hit_points = 20;
    // 16 is the artifact's bit. The amulet's bit 1 must be clear as well, since the whole low byte
    // is compared.
    EXPECT_EQ(covetous_strategy(other) & 0xFF, 16u);
    m->hit_points = 30;
    EXPECT_EQ(covetous_strategy(m) & 0xFF, 1u);
    // Nearly dead, anyone heals.
    m->hit_points = 5;
    EXPECT_EQ(covetous_strategy(m), strategy_heal);
}

TEST_F(ArchVillain, TheCovetedItemOnTheFloorIsPickedUp) {
    monster *m = villain(100, 100);
    hero.event_bits2 = 0;
    object *bell = put(kind_bell_of_opening, 20, 10);
    uint32_t plan = covetous_strategy(m);
    EXPECT_EQ(plan & 0xFF, 2u);
    EXPECT_EQ(plan >> 24 & 7, 4u) << "on the floor";
    // Returns 1 when the item was taken, against 0 in the harassment test. One call covers the
    // whole way from (35, 12) to (20, 10).
    EXPECT_EQ(covetous_tactics(m), 1);
    EXPECT_EQ(m->x, 20);
    EXPECT_EQ(m->y, 10);
    // Comparing pointers shows that the very object from the floor changed hands, and that it
    // heads the monster's inventory.
    EXPECT_EQ(m->minvent, bell);
    EXPECT_EQ(lines_containing("picks up"), 1);
}

// Nasties come hostile and awake; one of the caster's alignment (chaotic
// without a summoner) ends its group, the others stay. A summoner never
// calls a spellcaster as strong as itself.
TEST_F(ArchVillain, SummonedNastiesStayAndOnlyAFittingOneEndsItsGroup) {
    hero.experience_level = 1;  // one group
    monster *lich = put_monster(mk_lich, 30, 12);
    lich->believed_x = static_cast<uint8_t>(hero.x);
    lich->believed_y = static_cast<uint8_t>(hero.y);
    int made_total = 0, fitting_total = 0;
    for (monster *summoner : {static_cast<monster *>(nullptr), lich}) {
        // Without a summoner the group is matched as chaotic, which is a negative alignment.
        const int caster = summoner ? summoner->kind->alignment : -1;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            seed_random(seed);
            // New monsters enter at the head of fmon, so walking from the head to the old head
            // collects just those of this call.
            monster *before = fmon;
            int groups = summon_nasties(summoner);
            EXPECT_GE(groups, 0);
            EXPECT_LE(groups, 1);
            std::vector<monster *> made;  // newest first
            for (monster *m = fmon; m != before; m = m->next) made.push_back(m);
            EXPECT_LE(made.size(), 20u);
            for (size_t i = 0; i < made.size(); ++i) {
                monster *m = made[i];
                int a = m->kind->alignment;
                // Alignments match by sign, and -128 fits any caster. For a caster of -1, a nasty
                // of -7 fits, while 0 fails the second test and 5 fails both.
                bool fits = a == -128 || ((a > 0) == (caster > 0) && (a < 0) == (caster < 0));
                // Only the newest can be the fitting one, and only when the group ended.
                EXPECT_EQ(fits, i == 0 && groups == 1) << m->kind->name << " seed " << seed;
                if (summoner && has_attack_type(m->kind, attack_magic)) {
                    EXPECT_LT(kind_difficulty[monsndx(m->kind)], kind_difficulty[mk_lich]) << m->kind->name;
                }
            }
            made_total += static_cast<int>(made.size());
            fitting_total += groups;
            // The next seed needs the monsters gone from both map and list. The record is freed
            // last because the steps before it still use it, and the loop walks the vector, so no
            // freed next pointer is followed.
            for (monster *m : made) {
                remove_monster_at(m->x, m->y);
                relmon(m);
                // A nasty that shines takes its light along.
                drop_light_sources_of(light_owner_monster, m);
                free_monster_record(m);
            }
        }
    }
    // The checks inside the loops would pass if nothing had ever been summoned; these totals rule
    // that out.
    EXPECT_GT(fitting_total, 0);
    EXPECT_GT(made_total, fitting_total) << "some nasties of other alignments stayed";
}

TEST_F(ArchVillain, HarassmentStartsFiftyToThreeHundredTurnsAfterTheFirstDeath) {
    int low = 1000, high = 0;
    for (int seed = 1; seed <= 400; ++seed) {
        seed_random(seed);
        // With the demigod flag still set this would count as a later death and the countdown
        // would not be drawn anew.
        hero.event_bits2 = 0;
        gflags.villain_created = 1;
        arch_villain_died();
        EXPECT_EQ(gflags.villain_created, 0);
        EXPECT_TRUE(hero.event_bits2 & event2_demigod);
        low = std::min(low, hero.harassment_countdown);
        high = std::max(high, hero.harassment_countdown);
    }
    EXPECT_GE(low, 50);
    EXPECT_LE(high, 299);
    // Draws from 50 to 299 can lie at most 249 apart, so more than 200 over 400 seeds needs values
    // near both ends.
    EXPECT_GT(high - low, 200) << "the whole range is drawn";
    // A later death leaves the countdown running.
    hero.harassment_countdown = 7;
    arch_villain_died();
    EXPECT_EQ(hero.harassment_countdown, 7);
    EXPECT_EQ(gflags.villain_created, 0) << "never below none";
}

TEST_F(ArchVillain, RousingWakesEveryoneAndFreesSomeOfTheParalysed) {
    int freed = 0;
    for (int i = 0; i < 200; ++i) {
        // Fills rows of 30 from (6, 4) on, so that no two jackals share a square: i = 199 goes to
        // (25, 10).
        monster *m = put_monster(mk_jackal, 6 + i % 30, 4 + i / 30);
        m->asleep = true;
        m->can_move = i % 2 == 0;
        if (!m->can_move) m->paralysis_timer = 10;
    }
    rouse_all_monsters();
    for (monster *m : monsters) {
        EXPECT_FALSE(m->asleep);
        // Counts the 100 jackals that could move from the start along with the recovered ones,
        // hence the 100 taken off below. Recovery needs both the flag set and the timer cleared.
        if (m->can_move && m->paralysis_timer == 0) ++freed;
    }
    // 100 could move, and about a fifth of the other 100 recover.
    EXPECT_NEAR(freed - 100, 20, 12);
}

TEST_F(ArchVillain, TheVillainCursesInItsOwnWords) {
    monster *m = villain(100, 100);
    hero.hp = 30;
    for (int i = 0; i < 200; ++i) cuss_hero(m);
    int laughs = lines_containing("laughs fiendishly.");
    // One curse in five is a laugh: 40 of 200, with 20 to 60 accepted.
    EXPECT_NEAR(laughs, 40, 20);
    EXPECT_EQ(lines_containing("Relinquish"), 0) << "only while the hero holds the amulet";
    EXPECT_GT(lines_containing("Thou art doomed,"), 0);
    for (const std::string &l : movement_lines())
        EXPECT_TRUE(l.find("laughs fiendishly.") != std::string::npos || (l.front() == '"' && l.back() == '"')) << l;
}

TEST_F(ArchVillain, TheCreepyFeelingComesWhenAFarVillainWakes) {
    hero.carried_specials = carry_amulet;
    monster *m = villain(100, 100);
    m->asleep = true;
    gflags.villain_created = 1;
    // Waking is left to chance, so the turn is repeated until it happens. The cap of 2000 makes a
    // villain that sleeps on fail the check below instead of hanging the test.
    for (int i = 0; i < 2000 && m->asleep; ++i) arch_villain_amulet_turn();
    EXPECT_FALSE(m->asleep);
    EXPECT_EQ(lines_containing("You get the creepy feeling that somebody noticed your taking the Amulet."), 1);
}

}  // namespace
