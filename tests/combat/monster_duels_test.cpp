// Monsters fighting monsters: the round's reach and to-hit, its slots and
// where it stops, the noises of an unseen fight, conflict and a held hero,
// the effects of blows on a monster with kills and digestion, the passive
// answers of a monster and of the polymorphed hero, and sleep.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/roles.h"
#include "display/monster_names.h"
#include "magic/magic.h"
#include "monsters/pets.h"
#include "monsters/monster_turn.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"
#include "tests/combat/fight_fixture.h"

namespace {

// Fixture for fights staged by hand: a test puts down attacker and defender, then calls a whole
// round or the effect of one blow directly. In the results of rounds and blows, bit 1 is a hit,
// bit 2 a dead defender and bit 4 a dead attacker; the passive answers use their own values.
class MonsterDuels : public FightLevel {
protected:
    void SetUp() override {
        FightLevel::SetUp();
        // Several tests turn this on to get the lines of a watched fight, so each test starts
        // again from an unwatched one.
        fight_seen = false;
    }
    // A monster of the kind with a big pool of hit points.
    monster *fighter(int kind, int x, int y, int hp = 500) {
        // The pool of 500 lets one monster take blows through many seeds without dying; tests
        // about killing pass a small number instead.
        monster *m = put_monster(kind, x, y);
        m->hit_points = m->max_hit_points = hp;
        return m;
    }
    // A monster with the attacks given (the rest of its kind a jackal's);
    // each call makes a kind of its own.
    monster *armed_with(std::initializer_list<attack_spec> attacks, int x, int y, int level = 0) {
        // The copy keeps the jackal's name and other traits, so messages still say "the jackal"
        // while the shared jackal kind stays untouched.
        kinds.push_back(*kind_of(mk_jackal));
        monster_kind &k = kinds.back();
        // The copied bite must be blanked first, or it would stay in use when the list is empty.
        // The list must fit the kind's slots, as nothing here checks its length.
        for (attack_spec &a : k.attacks) a = attack_spec{};
        int i = 0;
        for (const attack_spec &a : attacks) k.attacks[i++] = a;
        monster *m = fighter(mk_jackal, x, y);
        // The monster is placed as a real jackal and only then pointed at its private kind. The
        // level is also set afterwards, so the default of 0 overrides whatever placement gave it.
        m->kind = &k;
        m->level = static_cast<uint8_t>(level);
        return m;
    }
    // A jackal-like defender of the armour class given.
    monster *defender_with_ac(int ac, int x, int y) {
        kinds.push_back(*kind_of(mk_jackal));
        // The value is narrowed to eight signed bits, so it has to lie between -128 and 127.
        kinds.back().armour_class = static_cast<int8_t>(ac);
        // With no attacks left, the defender can't strike back and disturb the counts.
        for (attack_spec &a : kinds.back().attacks) a = attack_spec{};
        monster *m = fighter(mk_jackal, x, y);
        m->kind = &kinds.back();
        return m;
    }
    // Writes the polymorphed state straight into the hero without running a transformation. The
    // form is held twice, as a number in hero and as a kind pointer in hero_monster, and the two
    // must agree.
    void become(int kind) {
        hero.polyform_kind = static_cast<int16_t>(kind);
        hero_monster.kind = kind_of(kind);
        hero.polyform_hp = hero.polyform_hp_max = 200;
        hero.polymorph_turns = 500;
    }
    // Monsters keep pointers to these entries. A deque doesn't move its elements on push_back,
    // whereas a growing vector would leave the earlier monsters with dangling kind pointers.
    std::deque<monster_kind> kinds;
};

TEST_F(MonsterDuels, AGridBugNeverAttacksDiagonally) {
    monster *bug = armed_with({{attack_bite, damage_physical, 1, 1}}, 14, 7, 30);
    // Only the level of 30 survives from the line before: the real grid bug kind replaces the
    // made-up one, attacks included. The high level makes later misses unlikely, so the zeros on
    // the diagonal come from the movement rule.
    bug->kind = kind_of(mk_grid_bug);
    monster *diagonal = fighter(mk_jackal, 15, 8);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        // Zero means no bit at all, so not even a hit that did no damage.
        EXPECT_EQ(monster_attacks_monster(bug, diagonal), 0);
    }
    EXPECT_EQ(diagonal->hit_points, 500);
    EXPECT_TRUE(movement_lines().empty()) << all_lines();

    // Under conflict the diagonal neighbour is the only one: no fight either.
    hero.properties[prop_conflict].extrinsic = worn_bit_right_ring;
    EXPECT_EQ(conflict_fight(bug), 0);
    EXPECT_EQ(diagonal->hit_points, 500);

    // Beside it, orthogonally, it bites.
    monster *beside = fighter(mk_jackal, 14, 8);
    int hits = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        // Masking with 1 counts a round once if it hit, whatever other bits came back.
        hits += monster_attacks_monster(bug, beside) & 1;
    }
    EXPECT_GT(hits, 0);
    EXPECT_EQ(diagonal->hit_points, 500);
}

// To-hit is worked out from armour class, level and a bonus of four for a helpless defender, and a
// roll must be below it. Here that gives 1 + 0 = 1 awake and 1 + 4 = 5 asleep.
TEST_F(MonsterDuels, AHelplessDefenderIsHitAtFourMoreAndWokenEvenByAMiss) {
    monster *biter = armed_with({{attack_bite, damage_physical, 1, 1}}, 14, 7);
    // Armour class 1 and a level 0 attacker: to-hit 1, which no roll is below.
    monster *awake = defender_with_ac(1, 15, 7);
    int hits = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        seed_random(seed);
        hits += monster_attacks_monster(biter, awake) & 1;
    }
    EXPECT_EQ(hits, 0);
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        seed_random(seed);
        // Put back to sleep on each pass, because the attack before has woken it, hit or miss.
        awake->asleep = true;
        // The count carries on from the first loop, which must have left it at zero for the bounds
        // below to mean anything.
        hits += monster_attacks_monster(biter, awake) & 1;
        EXPECT_FALSE(awake->asleep);
    }
    EXPECT_GT(hits, 5) << "asleep, rolls 1 to 4 are below 5";
    // Four rolls in twenty hit, so about 20 of the 100 are expected; the bounds of 5 and 40 leave
    // wide room for chance.
    EXPECT_LT(hits, 40);

    // Far below any roll even asleep: every bite misses and still wakes it.
    monster *armoured = defender_with_ac(-30, 14, 8);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        // The seeds mix the two kinds of helplessness: 1 is asleep only, 2 neither, 3 asleep and
        // unable to move, 6 unable to move only. Even with the bonus, to-hit is -30 + 4 = -26,
        // below every roll.
        armoured->asleep = seed % 2;
        armoured->can_move = !(seed % 3 == 0);
        EXPECT_EQ(monster_attacks_monster(biter, armoured), 0);
        EXPECT_FALSE(armoured->asleep);
    }
    EXPECT_EQ(armoured->hit_points, 500);
}

// The hug makes no roll of its own: it follows from the results of the two slots before it. The
// middle slot is varied to show that an attack which wasn't tried, or a gaze that was, breaks the
// chain.
TEST_F(MonsterDuels, AThirdSlotHugHitsOnlyAfterTwoPlainHits) {
    struct {
        attack_spec second;
        bool squeezes;
    } cases[] = {
        {{attack_claw, damage_physical, 1, 2}, true},
        {{attack_breath, damage_fire, 1, 2}, false},   // no attempt: 0
        {{attack_gaze, damage_blind, 1, 2}, false},    // a gaze never counts as a hit
    };
    for (const auto &c : cases) {
        movement_lines().clear();
        // Level 40 lifts to-hit above any roll, so the claws land without a chosen seed and only
        // the middle slot decides the outcome.
        monster *bear = armed_with({{attack_claw, damage_physical, 1, 2}, c.second, {attack_hug, damage_physical, 2, 4}},
                                   14, 7, 40);
        monster *victim = fighter(mk_jackal, 15, 7);
        monster_attacks_monster(bear, victim);
        EXPECT_EQ(said("The jackal squeezes the jackal."), c.squeezes) << all_lines();
        // Both squares are emptied so the next case can place its own pair there.
        remove_monster_at(14, 7);
        remove_monster_at(15, 7);
    }
}

// A noise is told again only if more than ten turns have passed since the last one told, or if it
// changes between near and far. The steps below run at turns 100, 110, 112, 113 and 124.
TEST_F(MonsterDuels, AnUnseenExplosionIsHeardOnceInTenTurnsUnlessItsDistanceChanges) {
    place_hero(19, 7);
    // Behind the east wall, near the hero; and far off in the dark.
    monster *near_spore = fighter(mk_freezing_sphere, 22, 7, 1);
    // With 5000 hit points it outlives all the blasts, while each sphere has 1 and is used up by
    // its own.
    monster *near_victim = fighter(mk_jackal, 23, 7, 5000);
    monster *far_spore = fighter(mk_freezing_sphere, 50, 15, 1);
    monster *far_victim = fighter(mk_jackal, 51, 15, 5000);
    // If the square were in sight, the explosion would be watched rather than heard and the counts
    // below would be about something else.
    ASSERT_FALSE(is_in_sight(22, 7));
    const attack_spec *blast = &kind_of(mk_freezing_sphere)->attacks[0];
    ASSERT_EQ(blast->type, attack_explode);

    turn_count = 100;
    // Bit 4 shows that the exploding attacker died of its own attack.
    EXPECT_TRUE(monster_explodes_at_monster(near_spore, near_victim, blast) & 4);
    EXPECT_EQ(times_said("You hear an explosion."), 1) << all_lines();

    // The first sphere is gone, so every further blast needs a new one, each on a fresh square
    // beside the same victim.
    near_spore = fighter(mk_freezing_sphere, 22, 8, 1);
    turn_count = 110;
    monster_explodes_at_monster(near_spore, near_victim, blast);
    EXPECT_EQ(times_said("You hear an explosion."), 1) << "ten turns later the same sound is not told";

    turn_count = 112;
    // Only two turns after the suppressed noise and twelve after the told one, and in the far
    // class. Its line differs from the near one, so it doesn't add to the near count.
    monster_explodes_at_monster(far_spore, far_victim, blast);
    EXPECT_TRUE(said("You hear an explosion in the distance.")) << all_lines();

    near_spore = fighter(mk_freezing_sphere, 22, 9, 1);
    // One turn after the far noise, so elapsed time alone would keep it silent.
    turn_count = 113;
    monster_explodes_at_monster(near_spore, near_victim, blast);
    EXPECT_EQ(times_said("You hear an explosion."), 2) << "the distance class changed";

    near_spore = fighter(mk_freezing_sphere, 22, 6, 1);
    // The last noise told was at turn 113, and 124 - 113 = 11 is just over the limit of ten. The
    // turn 110 noise was exactly ten after the first and stayed silent.
    turn_count = 124;
    monster_explodes_at_monster(near_spore, near_victim, blast);
    EXPECT_EQ(times_said("You hear an explosion."), 3) << "eleven turns later it is heard again";
    EXPECT_EQ(last_noise_turn, 124);
    EXPECT_FALSE(last_noise_far);
}

TEST_F(MonsterDuels, AConflictedHolderKeepsItsHoldThreeTimesInFour) {
    hero.properties[prop_conflict].extrinsic = worn_bit_right_ring;
    monster *holder = fighter(mk_jackal, 13, 7);
    monster *other = fighter(mk_jackal, 14, 7);
    int kept = 0, released = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        seed_random(seed);
        // A release clears the hold, so it has to be restored before each try.
        hero.holder = holder;
        movement_lines().clear();
        int before = other->hit_points;
        int r = conflict_fight(holder);
        // The surviving pointer is what tells the two outcomes apart. Keeping the hold uses up the
        // chance to fight, so the result is 0, the neighbour is unhurt and nothing is said.
        if (hero.holder == holder) {
            ++kept;
            EXPECT_EQ(r, 0);
            EXPECT_EQ(other->hit_points, before) << "a holder that keeps its hold does not attack";
            EXPECT_TRUE(movement_lines().empty()) << all_lines();
        } else {
            ++released;
            EXPECT_TRUE(said("The jackal releases you!")) << all_lines();
        }
    }
    // Three in four of 200 tries gives about 150 kept and 50 released; the bounds sit well to
    // either side.
    EXPECT_GT(kept, 120);
    EXPECT_GT(released, 25);
    // The hero must not be left pointing at a monster that belongs to this test.
    hero.holder = nullptr;
}

TEST_F(MonsterDuels, APurpleWormsBiteNeverKillsAShrieker) {
    monster *worm = fighter(mk_purple_worm, 14, 7);
    // The bite is applied on its own, without a round, so no swallowing slot can run and remove
    // the shrieker.
    const attack_spec *bite = &kind_of(mk_purple_worm)->attacks[0];
    ASSERT_EQ(bite->type, attack_bite);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        // A fresh victim with just 2 hit points for each seed, so that ordinary bite damage would
        // be enough to kill it. It has to come out with at least 1.
        monster *shrieker = fighter(mk_shrieker, 15, 7, 2);
        int r = monster_hit_effect_on_monster(worm, shrieker, bite);
        EXPECT_EQ(r & 2, 0);
        EXPECT_GE(shrieker->hit_points, 1);
        remove_monster_at(15, 7);
    }
}

TEST_F(MonsterDuels, KillsReturnTwoAndASwallowedWraithMakesThePetGrow) {
    // An ordinary kill: 2, the attacker alive.
    monster *biter = fighter(mk_jackal, 14, 7);
    // The high level makes the blow land for certain, so no seed is needed for the kill.
    biter->level = 40;
    monster *weak = fighter(mk_newt, 15, 7, 1);
    EXPECT_EQ(monster_attacks_monster(biter, weak), 2);
    EXPECT_GT(biter->hit_points, 0);

    monster *pet = fighter(mk_trapper, 14, 9);
    pet->level = 40;
    pet->tameness = 10;
    // Read before the fight, since the swallowed wraith raises it.
    int level = pet->level;
    monster *wraith = fighter(mk_wraith, 15, 9, 20);
    EXPECT_EQ(monster_attacks_monster(pet, wraith), 2);
    EXPECT_LE(wraith->hit_points, 0);
    EXPECT_EQ(pet->level, level + 1);
    // The pet began on (14, 9) and must now be found on the wraith's square, (15, 9).
    EXPECT_EQ(unburied_monster_at(15, 9), pet) << "the swallower stays where its meal was";
}

TEST_F(MonsterDuels, AShapeChangerSwallowedInAWraithsFormChangesTheSwallower) {
    monster *pet = fighter(mk_trapper, 14, 9);
    pet->level = 40;
    pet->tameness = 10;
    monster *wraith = fighter(mk_wraith, 15, 9, 20);
    // The only difference from the wraith in the test before: it is a chameleon wearing that form,
    // so what is swallowed is a shape changer and the level gain must not happen.
    wraith->shape_changer = shape_changer_chameleon;
    // The new kind is drawn at random and could in principle be a trapper again, which would fail
    // the check below. A fixed seed keeps the draw the same on each run.
    seed_random(5);
    monster_attacks_monster(pet, wraith);
    EXPECT_LE(wraith->hit_points, 0);
    EXPECT_NE(pet->kind, kind_of(mk_trapper)) << "a random kind, not a level grown";
    EXPECT_NE(pet->level, 41);
}

TEST_F(MonsterDuels, APetThatSwallowsItsPreyIsFedAsByItsCorpse) {
    monster *wild = fighter(mk_trapper, 14, 9);
    monster *pet = tame_monster(wild, nullptr);
    ASSERT_NE(pet, nullptr);
    // Taming can hand back a different monster object in place of the wild one, so the list must
    // be made to hold the tame one or it would keep a stale pointer.
    std::replace(monsters.begin(), monsters.end(), wild, pet);
    // The hunger time lives in this extension and is read through pet_field below, so the test
    // stops here without it.
    ASSERT_TRUE(has_pet_extension(pet));
    pet->level = 40;
    // A swallowed jackal leaves a corpse only some of the time: some of
    // ten feed the pet, and only those.
    int fed = 0;
    for (int i = 0; i < 10; ++i) {
        const int32_t hunger = pet_field(pet, pet_hunger_time);
        monster *prey = fighter(mk_jackal, 15, 9, 1);
        // Called directly, so no to-hit roll stands between the pet and its meal.
        monster_engulfs_monster(pet, prey, &pet->kind->attacks[0]);
        ASSERT_LE(prey->hit_points, 0);
        // Being fed pushes the hunger time later; with no corpse it stays as it was.
        if (pet_field(pet, pet_hunger_time) > hunger) ++fed;
        // Swallowing has moved the pet onto the prey's square. It goes back to (14, 9) and (15, 9)
        // is cleared, ready for the next jackal.
        put_monster_at(pet, 14, 9);
        remove_monster_at(15, 9);
        // Ends the meal at once, so one pass doesn't leave the pet still eating in the next.
        pet->eating_turns = 0;
    }
    EXPECT_GT(fed, 0) << "a jackal's corpse feeds it";
}

TEST_F(MonsterDuels, SwallowingARiderKillsTheSwallower) {
    struct {
        int rider;
        const char *line;
    } cases[] = {
        {mk_death, "The trapper vomits violently and drops dead!"},
        {mk_pestilence, "The trapper coughs spasmodically and collapses!"},
        {mk_famine, "The trapper belches feebly, shrivels up and dies!"},
    };
    fight_seen = true;  // the swallowing is watched, as a round in sight would be
    for (const auto &c : cases) {
        movement_lines().clear();
        monster *swallower = fighter(mk_trapper, 14, 7);
        monster *rider = fighter(c.rider, 15, 7);
        int r = monster_engulfs_monster(swallower, rider, &swallower->kind->attacks[0]);
        // Exactly 4: the attacker died, and neither a hit nor a dead defender is reported. The
        // rider keeps both its life and its square.
        EXPECT_EQ(r, 4);
        EXPECT_TRUE(said(c.line)) << all_lines();
        EXPECT_LE(swallower->hit_points, 0);
        EXPECT_GT(rider->hit_points, 0);
        EXPECT_EQ(unburied_monster_at(15, 7), rider);
        // Only the rider needs clearing away, since the dead swallower no longer holds (14, 7).
        remove_monster_at(15, 7);
    }
}

// The name holds what printf would take as conversions. It must be passed as an argument and never
// become part of a format string, so the line has to show it letter for letter.
TEST_F(MonsterDuels, ADefenderNamedWithPercentSignsReflectsAGazeWithoutHarm) {
    monster *eye = fighter(mk_floating_eye, 15, 7);
    monster *named = set_monster_name(eye, "100%s%n");
    // Naming can return a different monster object, so the list entry is renewed. This relies on
    // the eye being the last one placed, and so comes before the dragon is made.
    monsters.back() = named;
    monster *dragon = fighter(mk_silver_dragon, 14, 7);
    int reflected = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        movement_lines().clear();
        // The last two arguments say that the blow hit and that the defender didn't die, and the
        // result of 1 passes the hit back.
        int r = monster_passive_response(dragon, named, 1, 0);
        EXPECT_EQ(r, 1);
        EXPECT_TRUE(dragon->can_move);
        // The gaze answers only on some rolls, so the line is counted over forty seeds rather than
        // expected each time.
        reflected += said("100%s%n's gaze is reflected by the silver dragon's scales.");
    }
    EXPECT_GT(reflected, 10);
}

TEST_F(MonsterDuels, AMonstersPassiveAnswersOnlyWhileTheDefenderLives) {
    // The acid blob splashes even when it died of the blow, and only on a hit.
    monster *biter = fighter(mk_jackal, 14, 7, 1000);
    monster *blob = fighter(mk_acid_blob, 15, 7);
    int splashed = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        movement_lines().clear();
        EXPECT_EQ(monster_passive_response(biter, blob, 0, 0), 0);
        EXPECT_TRUE(movement_lines().empty());
        // The blob still has its hit points; only the last argument tells the function that the
        // blow killed it. The result 3 joins the hit and the death.
        EXPECT_EQ(monster_passive_response(biter, blob, 1, 1), 3);
        splashed += said("The jackal is splashed by the acid blob's acid!");
    }
    EXPECT_GT(splashed, 8);
    EXPECT_LT(biter->hit_points, 1000);

    // A brown mould's cold answers only while it lives.
    monster *mould = fighter(mk_brown_mold, 13, 8);
    // The acid has eaten into the pool, so it is refilled to make the final comparison speak of
    // the mould alone.
    biter->hit_points = 1000;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        monster_passive_response(biter, mould, 1, 2);
    }
    EXPECT_EQ(biter->hit_points, 1000);
    // The lines aren't cleared inside the loop, so this covers all twenty calls.
    EXPECT_FALSE(said("The jackal is suddenly very cold!"));
}

// A mask lists the worn pieces that must all be present to shield the attacker. -1 stands for
// attacks that make no contact, and 0 for those that no armour covers. The hug's 0x12 is 0x10 for
// gloves plus 0x2 for a cloak.
TEST_F(MonsterDuels, AttackProtectionNamesTheArmourThatShieldsEachAttack) {
    struct {
        int type;
        int32_t mask;
    } rows[] = {
        {attack_passive, -1}, {attack_spit, -1}, {attack_breath, -1}, {attack_explode, -1},
        {attack_burst, -1},   {attack_gaze, -1}, {attack_magic, -1},
        {attack_claw, 0x10},  {attack_touch, 0x10}, {attack_weapon, 0x10},
        {attack_kick, 0x20},  {attack_butt, 0x4},   {attack_hug, 0x12},
        {attack_bite, 0},     {attack_sting, 0},    {attack_engulf, 0}, {attack_tentacle, 0},
    };
    for (const auto &r : rows) EXPECT_EQ(attack_protection(r.type), r.mask) << "attack type " << r.type;
}

// Runs those masks against a real touch. For example, a hug with gloves alone covers 0x10 of 0x12,
// so the cloak is missing and the orc turns to stone; a bite does so whatever is worn.
TEST_F(MonsterDuels, ACockatriceFormHeroPetrifiesWhatTouchesItBare) {
    become(mk_cockatrice);
    struct {
        int type;
        uint32_t worn;
        bool armed;
        bool petrified;
    } cases[] = {
        {attack_claw, 0, false, true},
        {attack_claw, worn_bit_gloves, false, false},
        {attack_claw, 0, true, false},              // the weapon counts as gloves
        {attack_bite, worn_bit_gloves | worn_bit_helmet, true, true},
        {attack_hug, worn_bit_gloves, false, true},   // a hug needs cloak and gloves
        {attack_hug, worn_bit_gloves | worn_bit_cloak, false, false},
        {attack_breath, 0, false, false},
        {attack_magic, 0, false, false},
    };
    for (const auto &c : cases) {
        movement_lines().clear();
        monster *m = fighter(mk_hill_orc, 13, 7);
        m->worn_mask = c.worn;
        object dagger{};
        if (c.armed) m->wielded = &dagger;
        attack_spec blow{static_cast<uint8_t>(c.type), damage_physical, 1, 4};
        int r = hero_passive_response(kind_of(mk_cockatrice), m, &blow);
        // The dagger is a local of this pass, so the orc must let go of it before it goes out of
        // scope.
        m->wielded = nullptr;
        EXPECT_EQ(said("The hill orc turns to stone!"), c.petrified) << "attack " << c.type << all_lines();
        // Here 2 means that the attacker was lost and 1 that it carries on, unlike a round between
        // monsters, where a dead attacker is bit 4.
        EXPECT_EQ(r, c.petrified ? 2 : 1);
        remove_monster_at(13, 7);
    }
}

TEST_F(MonsterDuels, AFloatingEyeHeroFreezesForAtMost127Turns) {
    become(mk_floating_eye);
    monster *m = fighter(mk_hill_orc, 13, 7);
    attack_spec claw{attack_claw, damage_physical, 1, 4};
    int frozen = 0, longest = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        seed_random(seed);
        // A freeze from the previous seed would still be in force, so the orc is made mobile and
        // whole again before each try.
        m->can_move = true;
        m->paralysis_timer = 0;
        m->hit_points = 500;
        int r = hero_passive_response(kind_of(mk_floating_eye), m, &claw);
        if (m->can_move) {
            EXPECT_EQ(r, 1);
            continue;
        }
        // A third value, apart from the 1 for an unharmed attacker and the 2 for one turned to
        // stone.
        EXPECT_EQ(r, 3);
        ++frozen;
        EXPECT_LE(m->paralysis_timer, 127);
        longest += m->paralysis_timer == 127;
    }
    EXPECT_GT(frozen, 100);
    // With 260 freezes, for instance, between 53 and 129 would have to reach the limit, around an
    // expected 65.
    EXPECT_GT(longest * 5, frozen) << "one freeze in four lasts the longest";
    EXPECT_LT(longest * 2, frozen);
    EXPECT_TRUE(said("The hill orc is frozen by your gaze!"));
}

TEST_F(MonsterDuels, EachDamageTypeActsOnTheDefender) {
    fight_seen = true;
    struct {
        int defender;
        attack_spec attack;
        const char *line;  // shown on every one of the seeds below
        int result;        // -1: not checked
    } cases[] = {
        {mk_straw_golem, {attack_bite, damage_fire, 1, 4}, "The straw golem burns completely!", 2},
        {mk_iron_golem, {attack_bite, damage_rust, 1, 4}, "The iron golem falls to pieces!", 2},
        {mk_jackal, {attack_bite, damage_cold, 1, 4}, "The jackal is covered in frost!", 1},
        {mk_jackal, {attack_bite, damage_shock, 1, 4}, "The jackal gets zapped!", 1},
        {mk_jackal, {attack_bite, damage_paralyse, 1, 4}, "The jackal is frozen by the hill orc.", 1},
        {mk_jackal, {attack_bite, damage_stun, 1, 4}, "The jackal staggers for a moment.", 1},
        {mk_jackal, {attack_bite, damage_blind, 1, 4}, "The jackal is blinded.", 0},
        {mk_jackal, {attack_bite, damage_hallucinate, 1, 4}, "The jackal looks confused.", 0},
    };
    for (const auto &c : cases) {
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            seed_random(seed);
            movement_lines().clear();
            monster *orc = fighter(mk_hill_orc, 14, 7);
            // The golems must be destroyed whatever their hit points, so 500 will do. The others
            // get 5000 so that damage can't turn the expected 0 or 1 into a death.
            monster *d = fighter(c.defender, 15, 7, c.result == 2 ? 500 : 5000);
            int r = monster_hit_effect_on_monster(orc, d, &c.attack);
            EXPECT_TRUE(said(c.line)) << c.line << all_lines();
            if (c.result >= 0) {
                // Only the hit and defender bits are compared. Blinding and hallucination give 0,
                // so these effects take hold without counting as a hit.
                EXPECT_EQ(r & 3, c.result) << c.line;
            }
            remove_monster_at(14, 7);
            remove_monster_at(15, 7);
        }
    }
}

TEST_F(MonsterDuels, AnElementTheDefenderResistsDoesItNoHarm) {
    fight_seen = true;
    struct {
        int defender;
        int damage;
        const char *line;
    } cases[] = {
        {mk_red_mold, damage_fire, "The fire doesn't seem to burn the red mold!"},
        {mk_brown_mold, damage_cold, "The frost doesn't seem to chill the brown mold!"},
        {mk_energy_vortex, damage_shock, "The zap doesn't shock the energy vortex!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        movement_lines().clear();
        // Four dice of four sides do at least 4 damage, so if resistance let the roll through, the
        // hit points would show it.
        const attack_spec bite = {attack_bite, static_cast<uint8_t>(c.damage), 4, 4};
        monster *orc = fighter(mk_hill_orc, 14, 7);
        monster *d = fighter(c.defender, 15, 7);
        const int before = d->hit_points;
        // Only the effect of the bite runs, not a round, so the mould's passive answer stays out
        // of the test.
        monster_hit_effect_on_monster(orc, d, &bite);
        EXPECT_TRUE(said(c.line)) << all_lines();
        EXPECT_EQ(d->hit_points, before);
        remove_monster_at(14, 7);
        remove_monster_at(15, 7);
    }
}

TEST_F(MonsterDuels, AWeaponStrikingARustingOrCorrodingDefenderIsNamedAsItErodes) {
    struct {
        int defender;
        int erosion_before;
        const char *line;
    } cases[] = {
        {mk_rust_monster, 0, "The hill orc's long sword rusts!"},
        {mk_rust_monster, 1, "The hill orc's long sword rusts further!"},
        {mk_black_pudding, 0, "The hill orc's long sword corrodes!"},
    };
    for (const auto &c : cases) {
        movement_lines().clear();
        monster *orc = fighter(mk_hill_orc, 13, 7);
        monster *eroder = fighter(c.defender, 14, 7);
        object *sword = make_object(kind_long_sword, false, false);
        add_to_minv(orc, sword);
        // Wielding is recorded on both sides, in the orc's pointer and in the sword's worn mask,
        // and the sword must be in the orc's inventory first.
        orc->wielded = sword;
        sword->worn_mask = worn_weapon_bit;
        (c.defender == mk_black_pudding ? sword->erosion2 : sword->erosion) = static_cast<uint8_t>(c.erosion_before);
        // Rust and corrosion are kept in separate fields, so the earlier wear was written to the
        // one this defender works on. A level already at 1 is what turns "rusts" into "rusts
        // further".
        defender_erodes_weapon(orc, eroder, sword);
        EXPECT_TRUE(said(c.line)) << all_lines();
        remove_monster_at(13, 7);
        remove_monster_at(14, 7);
    }
}

TEST_F(MonsterDuels, ASlowMonsterIsNotToldToSlowDownAgain) {
    fight_seen = true;
    monster *orc = fighter(mk_hill_orc, 14, 7);
    monster *d = fighter(mk_jackal, 15, 7);
    attack_spec slowing{attack_bite, damage_slow, 1, 1};
    monster_hit_effect_on_monster(orc, d, &slowing);
    EXPECT_EQ(d->speed, speed_slow);
    EXPECT_TRUE(said("The jackal slows down.")) << all_lines();
    // The first line has to go, or the check after the second blow would find it again.
    movement_lines().clear();
    monster_hit_effect_on_monster(orc, d, &slowing);
    EXPECT_FALSE(said("The jackal slows down.")) << all_lines();
}

TEST_F(MonsterDuels, BareContactWithACockatricePetrifiesTheAttacker) {
    fight_seen = true;
    struct {
        attack_spec attack;
        uint32_t worn;
        bool armed;
        bool petrified;
    } cases[] = {
        {{attack_bite, damage_physical, 1, 2}, worn_bit_gloves, false, true},
        {{attack_claw, damage_physical, 1, 2}, 0, false, true},
        {{attack_claw, damage_physical, 1, 2}, worn_bit_gloves, false, false},
        {{attack_weapon, damage_physical, 1, 2}, 0, true, false},
        {{attack_kick, damage_physical, 1, 2}, worn_bit_boots, false, false},
    };
    for (const auto &c : cases) {
        movement_lines().clear();
        monster *orc = fighter(mk_hill_orc, 14, 7);
        orc->worn_mask = c.worn;
        object club{};
        club.kind = kind_dagger;
        // A round would set this weapon itself. The effect is called alone here, so the test
        // supplies it, and takes it away after the call because it points to a local object.
        duel_blow_weapon = c.armed ? &club : nullptr;
        monster *cockatrice = fighter(mk_cockatrice, 15, 7);
        int r = monster_hit_effect_on_monster(orc, cockatrice, &c.attack);
        duel_blow_weapon = nullptr;
        EXPECT_EQ(said("The hill orc turns to stone!"), c.petrified) << c.attack.type << all_lines();
        if (c.petrified) {
            // Petrifaction kills the attacker, so only bit 4 is set and the blow isn't reported as
            // a hit.
            EXPECT_EQ(r, 4);
            EXPECT_LE(orc->hit_points, 0);
        }
        remove_monster_at(14, 7);
        remove_monster_at(15, 7);
    }
}

TEST_F(MonsterDuels, AThiefTakesGoldAndIsGone) {
    fight_seen = true;
    monster *thief = fighter(mk_leprechaun, 14, 7);
    monster *d = fighter(mk_gnome, 15, 7);
    d->gold = 40;
    const attack_spec *claw = &kind_of(mk_leprechaun)->attacks[0];
    ASSERT_EQ(claw->damage, damage_steal_gold);
    // A theft returns 0, neither a hit nor a death, although all 40 gold pieces change hands.
    EXPECT_EQ(monster_hit_effect_on_monster(thief, d, claw), 0);
    EXPECT_EQ(d->gold, 0);
    EXPECT_EQ(thief->gold, 40);
    EXPECT_TRUE(said("The leprechaun steals some gold from the gnome.")) << all_lines();
}

// A positive number of turns paralyses with a timer of at most 127, while 0 puts the monster to
// sleep with no set end. The return value tells whether it took effect, which it doesn't on one
// already immobile or resistant.
TEST_F(MonsterDuels, SleepFreezesForTheTurnsOrUntilWoken) {
    monster *m = fighter(mk_jackal, 14, 7);
    EXPECT_TRUE(sleep_monster_for(m, 5, -1));
    EXPECT_FALSE(m->can_move);
    EXPECT_EQ(m->paralysis_timer, 5);
    EXPECT_FALSE(sleep_monster_for(m, 5, -1)) << "one that cannot move already";

    monster *n = fighter(mk_jackal, 15, 7);
    EXPECT_TRUE(sleep_monster_for(n, 0, -1));
    // An untimed sleeper keeps can_move set, so code that looks for helpless monsters has to test
    // both flags.
    EXPECT_TRUE(n->can_move);
    EXPECT_TRUE(n->asleep);

    monster *o = fighter(mk_jackal, 16, 7);
    EXPECT_TRUE(sleep_monster_for(o, 500, -1));
    EXPECT_EQ(o->paralysis_timer, 127);

    monster *elf = fighter(mk_woodland_elf, 17, 7);
    EXPECT_FALSE(sleep_monster_for(elf, 5, -1)) << "elves resist sleep";
    EXPECT_TRUE(elf->can_move);
}

TEST_F(MonsterDuels, AHolderPutToSleepLetsTheHeroGo) {
    monster *holder = fighter(mk_jackal, 13, 7);
    hero.holder = holder;
    monster *sleeper = armed_with({{attack_bite, damage_sleep, 1, 1}}, 14, 7);
    fight_seen = true;
    int released = 0;
    // The sleep doesn't take hold on each blow, so up to sixty seeds are tried and the loop ends
    // with the first release.
    for (uint32_t seed = 1; seed <= 60 && hero.holder; ++seed) {
        seed_random(seed);
        // A monster already helpless can't be put to sleep again, so both flags are reset before
        // the next blow.
        holder->can_move = true;
        holder->asleep = false;
        monster_hit_effect_on_monster(sleeper, holder, &sleeper->kind->attacks[0]);
        if (!hero.holder) released = 1;
    }
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(said("The jackal is put to sleep by the jackal.")) << all_lines();
    EXPECT_TRUE(said("The jackal's grip relaxes.")) << all_lines();
}

}  // namespace
