// Potions breaking: the vapour the hero breathes and a potion shattering on
// a monster or on the hero.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/roles.h"
#include "combat/combat.h"
#include "magic/magic.h"
#include "monsters/monster_kinds.h"
#include "objects/grammar.h"
#include "tests/core/movement_fixture.h"

namespace {

// Breaks potions through potion_shatters_on, inhale_potion_vapour and once through a full throw,
// then reads the outcome from the monster, the hero's globals and the collected lines. The fixture
// gives each test a lit room with a Valkyrie at (12, 7), and monsters are put on squares near her.
// Results that depend on a roll are tested over several seeds or against a range. The hero's state
// is global, so a test that blinds the hero or has her engulfed puts that back before it ends.
class PotionVapours : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        hero_role = role_table[role_valkyrie];
        hero.lycanthropy_kind = -1;
        lit_room(10, 5, 20, 10);
        place_hero(12, 7);
    }
    // A positive sign makes the potion blessed, a negative one cursed and 0 neither; both flags
    // are written, whatever make_object chose. The object is not put in the pack. Tests that only
    // inhale from it free it with dealloc_obj, while those that shatter it leave it alone
    // afterwards.
    object *potion(int kind, int sign = 0) {
        object *o = make_object(kind, false, false);
        o->blessed = sign > 0;
        o->cursed = sign < 0;
        o->appearance_seen = false;  // no naming question
        return o;
    }
    // Breaks a potion the hero threw on the monster.
    void shatter(monster *m, int kind, int sign = 0) { potion_shatters_on(m, potion(kind, sign), true); }
    // Dead gremlins can still be linked in fmon, so only those with hit points left are counted.
    int gremlins() const {
        int n = 0;
        for (monster *m = fmon; m; m = m->next) n += m->kind == kind_of(mk_gremlin) && m->hit_points > 0;
        return n;
    }
};

// Water sets no wake: the gremlin is not angered (its asleep bit alone is
// cleared, as for every potion that does not wake).
TEST_F(PotionVapours, WaterOnAGremlinSplitsItWithoutAngeringIt) {
    for (int seed = 1; seed <= 10; ++seed) {
        seed_random(seed);
        for (monster *m : monsters) m->hit_points = 0;  // the last round's gremlins are out of the count
        monster *g = put_monster(mk_gremlin, 16, 7);
        g->max_hit_points = g->hit_points = 21;
        g->peaceful = true;
        // Counted after g is placed, so g itself is included and a split must add exactly one.
        int before = gremlins();
        shatter(g, kind_potion_water);
        EXPECT_TRUE(g->peaceful) << "seed " << seed;
        ASSERT_EQ(gremlins(), before + 1) << all_lines();
        monster *copy = nullptr;
        // Of 21 maximum hit points the copy gets 21 / 2 = 10 and the original keeps 11, so a
        // maximum of 10 tells the copy from g.
        for (monster *m = fmon; m; m = m->next)
            if (m != g && m->kind == g->kind && m->hit_points > 0 && m->max_hit_points == 10) copy = m;
        ASSERT_NE(copy, nullptr) << "the copy takes half of 21";
        monsters.push_back(copy);  // freed with the fixture's own
        EXPECT_EQ(g->max_hit_points, 11);
        copy->hit_points = g->hit_points = 0;
    }
}

TEST_F(PotionVapours, ASleepingPotionThrownByTheHeroAngersItsTarget) {
    monster *m = put_monster(mk_jackal, 13, 7);
    m->peaceful = true;
    shatter(m, kind_potion_sleeping);
    EXPECT_FALSE(m->peaceful) << "woken and angered: " << all_lines();
    EXPECT_TRUE(said("The jackal falls asleep.")) << all_lines();
    EXPECT_FALSE(m->can_move) << "still unable to move for the rolled time";
}

// The last argument says whether the hero threw the potion. With false the jackal stays peaceful,
// where the hero's own throw in the test before angers it.
TEST_F(PotionVapours, ASleepingPotionFromAMonsterOnlyClearsTheAsleepBit) {
    monster *m = put_monster(mk_jackal, 13, 7);
    m->peaceful = true;
    m->asleep = true;
    potion_shatters_on(m, potion(kind_potion_sleeping), false);
    EXPECT_TRUE(m->peaceful);
    EXPECT_FALSE(m->asleep);
}

TEST_F(PotionVapours, HealingPotionsHealAMonsterWithoutAngeringIt) {
    monster *m = put_monster(mk_jackal, 13, 7);
    m->peaceful = true;
    m->hit_points = 3;
    shatter(m, kind_potion_extra_healing);
    EXPECT_EQ(m->hit_points, m->max_hit_points);
    EXPECT_TRUE(m->peaceful);
    EXPECT_TRUE(said("The jackal looks sound and hale again.")) << all_lines();
}

TEST_F(PotionVapours, PolymorphShatteringOnAMonsterActsAsThePolymorphBeam) {
    // Magic resistance turns it aside with a sparkle.
    monster *resistant = put_monster(mk_baby_gray_dragon, 14, 7);
    // With the resistance bits cleared, what is left to protect the dragon is the magic resistance
    // of its kind.
    resistant->resistances = 0;
    potion_shatters_on(resistant, potion(kind_potion_polymorph), false);
    EXPECT_EQ(resistant->kind, kind_of(mk_baby_gray_dragon));
    // A newt in sight changes (or dies of the shock), and the kind is learnt.
    bool changed = false;
    // A roll may leave the newt a newt, so up to 20 seeds are tried and the loop stops at the
    // first one that changes or kills it.
    for (uint32_t seed = 1; seed <= 20 && !changed; ++seed) {
        seed_random(seed);
        monster *newt = put_monster(mk_newt, 15, 7);
        newt->hit_points = newt->max_hit_points = 30;
        potion_shatters_on(newt, potion(kind_potion_polymorph), false);
        changed = newt->kind != kind_of(mk_newt) || newt->hit_points <= 0;
        // A survivor is taken off (15, 7) so that the next seed can put its newt on the same
        // square.
        if (newt->hit_points > 0) remove_monster_at(newt->x, newt->y);
    }
    EXPECT_TRUE(changed);
    EXPECT_TRUE(kind_has(kind_potion_polymorph, kf_name_known));
}

TEST_F(PotionVapours, APotionBreakingOnTheHerosHead) {
    hero.hp = 30;
    potion_shatters_on(&hero_monster, potion(kind_potion_fruit_juice), false);
    // The shards cost 1 or 2 hit points: 30 becomes 29 or 28.
    EXPECT_GE(hero.hp, 28);
    EXPECT_LE(hero.hp, 29);
    bool shards = false;
    for (const std::string &l : movement_lines())
        shards |= l.find("crashes on your head and breaks into shards.") != std::string::npos;
    EXPECT_TRUE(shards) << all_lines();
    // Matches the end of a line, because the words before it vary. The ending has 12 characters;
    // the size test comes first so that size() - 12 cannot wrap below zero.
    auto evaporated = [] {
        for (const std::string &l : movement_lines())
            if (l.size() > 12 && l.compare(l.size() - 12, 12, " evaporates.") == 0) return true;
        return false;
    };
    EXPECT_TRUE(evaporated()) << all_lines();

    // A blind hero feels the shards but does not see the potion evaporate.
    movement_lines().clear();
    // The blindness is written straight into the property, so vision has to be recomputed by hand
    // before the potion breaks. The lines were cleared first, or the evaporation seen earlier
    // would still be found.
    hero.properties[prop_blinded].intrinsic = 50;
    recompute_vision(0);
    potion_shatters_on(&hero_monster, potion(kind_potion_fruit_juice), false);
    EXPECT_FALSE(evaporated()) << all_lines();
    hero.properties[prop_blinded].intrinsic = 0;
}

TEST_F(PotionVapours, HealingVapoursRoundsByKind) {
    struct row {
        int kind;
        int gain;
    } rows[] = {{kind_potion_healing, 1}, {kind_potion_extra_healing, 2}, {kind_potion_full_healing, 3}};
    // Hit points go back to 10 for each row so that gains do not add up: the expected results are
    // 11, 12 and 13, well under the maximum of 30.
    for (const row &r : rows) {
        hero.hp = 10;
        hero.hp_max = 30;
        object *o = potion(r.kind);
        inhale_potion_vapour(o);
        dealloc_obj(o);
        EXPECT_EQ(hero.hp, 10 + r.gain) << r.kind;
    }
}

// From 4 hit points the vapour takes the hero to 1 and no lower. The same potion is then inhaled
// again as a Healer, who keeps all 20; inhaling does not use the object up, so the test frees it
// at the end.
TEST_F(PotionVapours, SicknessVapourSparesAHealerAndStopsAtOne) {
    object *o = potion(kind_potion_sickness);
    hero.hp = 4;
    inhale_potion_vapour(o);
    EXPECT_EQ(hero.hp, 1);
    hero.hp = 20;
    hero_role = role_table[role_healer];
    inhale_potion_vapour(o);
    EXPECT_EQ(hero.hp, 20);
    dealloc_obj(o);
}

TEST_F(PotionVapours, ConfusionVapourDizzies) {
    object *o = potion(kind_potion_booze);
    inhale_potion_vapour(o);
    EXPECT_TRUE(said("You feel somewhat dizzy.")) << all_lines();
    EXPECT_TRUE(hero_confused());
    // Taken after the first breath, so the second must add to a confusion that is already running,
    // this time without the message.
    uint32_t before = property_timeout(prop_confused);
    movement_lines().clear();
    inhale_potion_vapour(o);
    EXPECT_FALSE(said("You feel somewhat dizzy.")) << "already confused";
    EXPECT_GT(property_timeout(prop_confused), before);
    dealloc_obj(o);
}

TEST_F(PotionVapours, APotionThrownIntoAnEngulferAlwaysBreaksOnIt) {
    monster *engulfer = put_monster(mk_jackal, 13, 7);
    engulfer->hit_points = 2;
    // Being engulfed is set up by hand and takes both the holder pointer and the state bit.
    hero.holder = engulfer;
    hero.state_bits |= state_engulfed;
    object *o = potion(kind_potion_healing);
    // The throw takes its direction from the hero's dx, dy and dz, not from an argument.
    hero.dx = 1;
    hero.dy = hero.dz = 0;
    fly_thrown_object(o, 0, false);
    EXPECT_EQ(object_in_flight, nullptr);
    EXPECT_EQ(engulfer->hit_points, engulfer->max_hit_points) << all_lines();
    EXPECT_EQ(engulfer->minvent, nullptr) << "the potion broke; nothing ends up inside";
    // The holder is freed with the fixture's monsters, so the hero must not go on pointing at it.
    // The complement is computed as an int, hence the cast back to the width of state_bits.
    hero.holder = nullptr;
    hero.state_bits &= static_cast<uint8_t>(~state_engulfed);
}

TEST_F(PotionVapours, BottleWordsAreAllReached) {
    std::set<std::string> seen;
    // If the seven words are equally likely, the chance that 400 draws miss a given one is
    // (6/7)^400, practically zero. Comparing whole sets also catches a word that does not belong.
    for (int i = 0; i < 400; ++i) seen.insert(random_bottle_word());
    EXPECT_EQ(seen, (std::set<std::string>{"bottle", "phial", "flagon", "carafe", "flask", "jar", "vial"}));
}

}  // namespace
