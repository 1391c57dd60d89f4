// Minions and demons: the kinds the pickers give as kinds die out, the
// servants gods send, the help demons call, and the demon princes' bribe.

#include <cstdio>
#include <cstring>
#include <deque>
#include <set>
#include <string>

#include "core/hero.h"
#include "dungeon/dungeon.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_turn.h"
#include "monsters/temple_priests.h"
#include "objects/artifacts.h"
#include "objects/inventory.h"
#include "tests/core/movement_fixture.h"
#include "tests/monsters/made_monsters.h"

namespace {

// Asks the pickers for minion and demon kinds, has gods and demons send help, and plays through a
// demon's demand for gold. Which kinds are left is kept in the global kind_vitals, so it is reset
// around each test and between rounds that create Orcus again. Spawned monsters hang on fmon and
// are freed by clear_made(). Typed answers come from a queue, so a test pushes its line before the
// call that prompts for it.
class Minions : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        room(3, 2, 40, 18);
        place_hero(20, 10);
        hero.alignment_type = 1;
        reset_kind_vitals();
        answer_line_prompts_from_queue();
    }
    void TearDown() override {
        // Runs before the base class's TearDown, so that the base finds no pointers to freed
        // monsters in its list.
        clear_made();
        reset_kind_vitals();
        MovementLevel::TearDown();
    }
    void clear_made() {
        free_made_monsters();
        // The fixture's own list could still point at records just freed from fmon, so it is
        // emptied too.
        monsters.clear();
    }
    static void make_gone(int kind) { kind_vitals[kind].flags |= vital_extinct; }
    static bool said(const char *text) {
        for (const std::string &line : movement_lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // The demand of the last bribe asked for, or -1 when none was asked.
    static long last_demand() {
        long demand = -1;
        // A later demand overwrites an earlier one. If no number follows the word, sscanf stores
        // nothing and the value stays as it was.
        for (const std::string &line : movement_lines())
            if (const char *at = std::strstr(line.c_str(), " demands ")) std::sscanf(at, " demands %ld", &demand);
        return demand;
    }
    // A peaceful money-taking prince standing beside the hero.
    monster *prince_beside_hero() {
        monster *m = spawn_monster(mk_orcus, hero.x + 1, hero.y, 0);
        m->peaceful = true;
        // The hero must be able to see the prince, since tests look for lines that name Orcus.
        m->invisible = m->permanently_invisible = false;
        return m;
    }
};

TEST_F(Minions, PrincesGiveWayToLordsAndLordsToOrdinaryDemons) {
    const int princes[] = {mk_orcus, mk_geryon, mk_dispater, mk_baalzebub, mk_asmodelis, mk_demogorgon};
    std::set<int> seen;
    // Picking alone does not use a kind up: nothing is born here, so the six princes stay
    // available through all 200 picks. Comparing sets also rules out any seventh kind.
    for (int i = 0; i < 200; ++i) seen.insert(pick_demon_prince(alignment_none));
    EXPECT_EQ(seen, std::set<int>(std::begin(princes), std::end(princes)));

    // Each unique kind is gone once it has been born.
    for (int k : princes) count_birth(k, true, false);
    for (int i = 0; i < 50; ++i) {
        int k = pick_demon_prince(alignment_none);
        EXPECT_TRUE(k == mk_juiblex || k == mk_yeenoghu) << k;
    }
    make_gone(mk_juiblex);
    make_gone(mk_yeenoghu);
    for (int i = 0; i < 50; ++i) {
        int k = pick_demon_prince(alignment_none);
        // A negative result means that no kind was found, which is allowed once princes and lords
        // are gone.
        if (k < 0) continue;
        EXPECT_TRUE(kind_has2(kind_of(k), mf2::demon));
        EXPECT_FALSE(kind_has2(kind_of(k), mf2::lord | mf2::prince)) << kind_of(k)->name;
    }
}

TEST_F(Minions, PickersKeepToTheAlignmentAsked) {
    for (int i = 0; i < 100; ++i) {
        int k = pick_demon_kind(-1);
        if (k >= 0) {
            EXPECT_LT(kind_of(k)->alignment, 0) << kind_of(k)->name;
        }
        k = pick_lawful_minion();
        // Unlike the demon picker above, this one may not come back empty. ASSERT also keeps a
        // negative number out of kind_of().
        ASSERT_GE(k, 0);
        EXPECT_EQ(kind_of(k)->mclass, mclass_angel);
        EXPECT_FALSE(kind_has2(kind_of(k), mf2::lord));
    }
    EXPECT_EQ(pick_lawful_lord(), mk_archon);
    // With its first choice extinct the picker must answer something else, be it another kind or
    // none.
    make_gone(mk_archon);
    EXPECT_NE(pick_lawful_lord(), mk_archon);
}

TEST_F(Minions, ANeutralGodAlwaysSendsAnElemental) {
    const std::set<int> elementals = {mk_air_elemental, mk_fire_elemental, mk_earth_elemental, mk_water_elemental};
    for (int i = 0; i < 40; ++i) {
        monster *m = send_god_minion(0, false);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(elementals.count(monsndx(m->kind))) << m->kind->name;
        EXPECT_TRUE(m->minion);
        EXPECT_FALSE(m->peaceful);
        // The length is checked before the first byte is read. That byte holds the god's alignment
        // and is read as signed, since alignments go below zero.
        ASSERT_EQ(m->extension_length, minion_extension_size);
        EXPECT_EQ(static_cast<int8_t>(monster_extension(m)[0]), 0);
        EXPECT_LE(std::abs(m->x - hero.x), 1);
        EXPECT_LE(std::abs(m->y - hero.y), 1);
        // The servant must appear within one square of the hero, and 40 of them left standing
        // would not fit there.
        clear_made();
    }
}

TEST_F(Minions, AnAngryGodAnnouncesItsServant) {
    hero.alignment_type = -1;
    monster *m = send_god_minion(1, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind->mclass, mclass_angel);
    EXPECT_TRUE(m->minion);
    EXPECT_EQ(static_cast<int8_t>(monster_extension(m)[0]), 1);
    EXPECT_TRUE(said(" booms:"));
    EXPECT_TRUE(said("\"Thou shalt pay for thy indiscretion!\""));
    EXPECT_TRUE(said("appears before you."));
    EXPECT_FALSE(m->peaceful);
}

TEST_F(Minions, ADemonCallsItsOwnKindOrOtherDemons) {
    monster *summoner = spawn_monster(mk_hezrou, hero.x + 2, hero.y, 0);
    ASSERT_NE(summoner, nullptr);
    int made = 0;
    // A single call may bring nothing, so the sum over 30 calls is what must be above zero.
    for (int i = 0; i < 30; ++i) made += summon_minion_help(summoner);
    EXPECT_GT(made, 0);
    // The walk covers the summoner as well, which is itself a demon.
    for (monster *m = fmon; m; m = m->next) EXPECT_TRUE(kind_has2(m->kind, mf2::demon)) << m->kind->name;
    // A summoner of no side calls nothing.
    clear_made();
    monster *jackal = spawn_monster(mk_jackal, hero.x - 2, hero.y, 0);
    ASSERT_NE(jackal, nullptr);
    EXPECT_EQ(summon_minion_help(jackal), 0);
}

// With 100 gold, a demon of the other side asks 1 to 80, one of the hero's
// side 0 to 40 (nothing at all at 0).
TEST_F(Minions, TheBribeDemandFollowsTheSideAndThePurse) {
    for (int coaligned = 0; coaligned < 2; ++coaligned) {
        // Both start outside the possible demands, so the first demand replaces them.
        long low = 1000, high = -1;
        int none = 0;  // a demand of 0 asks nothing
        for (int i = 0; i < 150; ++i) {
            movement_lines().clear();
            hero.gold = 100;
            monster *m = prince_beside_hero();
            // Orcus has a negative alignment, so a hero of -1 is on its side and a hero of 1 is
            // not.
            hero.alignment_type = coaligned ? -1 : 1;
            ASSERT_LT(m->kind->alignment, 0);
            // In a round without a demand this line stays in the queue. That does not disturb
            // later rounds, because they type the same 0.
            typed_lines().push_back("0");
            EXPECT_EQ(demon_demands_bribe(m), 0);
            EXPECT_FALSE(m->peaceful);
            long demand = last_demand();
            if (demand < 0) {
                ++none;
            } else {
                low = std::min(low, demand);
                high = std::max(high, demand);
                EXPECT_TRUE(said("You refuse."));
                EXPECT_TRUE(said("gets angry..."));
            }
            clear_made();
            // Orcus is unique and counts as gone once born, so its birth must be wiped before the
            // next round.
            reset_kind_vitals();
        }
        // The upper limits are tested from both sides: the highest demand must fall in 31 to 40
        // for the hero's side and in 61 to 80 for the other.
        if (coaligned) {
            EXPECT_LE(high, 40);
            EXPECT_GT(high, 30);
        } else {
            EXPECT_GE(low, 1);
            EXPECT_LE(high, 80);
            EXPECT_GT(high, 60);
            EXPECT_EQ(none, 0);
        }
    }
}

TEST_F(Minions, APaidDemonLeavesWithTheGold) {
    hero.gold = 100;
    monster *m = prince_beside_hero();
    // An offer above the purse is cut down to it: 500 typed with 100 in hand pays 100.
    typed_lines().push_back("500");
    EXPECT_EQ(demon_demands_bribe(m), 1);
    EXPECT_TRUE(said("You give Orcus all your gold."));
    EXPECT_TRUE(said("vanishes, laughing about cowardly mortals."));
    EXPECT_EQ(hero.gold, 0);
    // The demon's record can still be read here, as it is not freed until clear_made() runs.
    EXPECT_LE(m->hit_points, 0) << "taken out of play";
}

TEST_F(Minions, OffersAreReadAsNumbers) {
    struct {
        const char *typed;
        long paid;
        const char *line;
    } rows[] = {
        {"-5", 0, "You try to shortchange Orcus, but fumble."},
        {"lots", 0, "You refuse."},
        {"\033", 0, "You refuse."},
        {"30", 30, "You give Orcus 30 zorkmids."},
        {"100", 100, "You give Orcus all your gold."},
    };
    for (const auto &row : rows) {
        movement_lines().clear();
        hero.gold = 100;
        monster *m = prince_beside_hero();
        typed_lines().push_back(row.typed);
        // The return value is the gold that really moved. For "30" the hero keeps 70 and the demon
        // holds 30; a negative offer or one that is no number moves nothing.
        EXPECT_EQ(offer_bribe(m), row.paid) << row.typed;
        EXPECT_EQ(hero.gold, 100 - row.paid);
        EXPECT_EQ(m->gold, row.paid);
        EXPECT_TRUE(said(row.line)) << row.typed;
        clear_made();
        reset_kind_vitals();
    }
}

TEST_F(Minions, ExcaliburAndADemonFormChangeTheTalk) {
    hero.gold = 100;
    monster *m = prince_beside_hero();
    // Becomes the artifact just by setting the field on an ordinary long sword. The test owns it
    // and must free it and clear worn_weapon, or the global would point at freed memory.
    worn_weapon = make_object(kind_long_sword, false, false);
    worn_weapon->artifact = art_excalibur;
    EXPECT_EQ(demon_demands_bribe(m), 0);
    EXPECT_TRUE(said("looks very angry."));
    EXPECT_FALSE(m->peaceful);
    dealloc_obj(worn_weapon);
    worn_weapon = nullptr;

    // The sword turned the demon hostile, so it is made peaceful again before the second talk.
    m->peaceful = true;
    hero.polyform_kind = mk_hezrou;
    gflags.female = true;
    // Returns 1 as after a paid bribe, but no gold changes hands, which the purse of 100 below
    // confirms.
    EXPECT_EQ(demon_demands_bribe(m), 1);
    EXPECT_TRUE(said("Orcus says, \"Good hunting, Sister.\""));
    EXPECT_EQ(hero.gold, 100);
    hero.polyform_kind = mk_human;
}

}  // namespace
