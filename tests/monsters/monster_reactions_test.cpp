// Monsters' reactions: anger and its alignment cost, waking, the town watch,
// moving a monster onto an occupied square, and poison.

#include <string>

#include "core/hero.h"
#include "core/text_utils.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "tests/core/movement_fixture.h"

namespace {

// Checks how monsters turn hostile, wake and make room for one another, and how poison acts on the
// hero. The hero stands in a lit room, with a second, dark room out of sight for what can only be
// heard. A test sets a monster's flags or the hero's values, calls a reaction and reads back the
// fields and the message lines; the lines pile up over a test, so they are cleared where a later
// check needs silence or a fresh line.
class MonsterReactions : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(10, 5, 30, 12);
        room(40, 5, 50, 12);  // dark and out of sight
        place_hero(12, 7);
    }
    void TearDown() override {
        for (monster *m : own) free_monster_record(m);
        MovementLevel::TearDown();
    }
    // Builds a peaceful temple priest by hand because the first extension byte must hold the
    // alignment. The hit points are set before put_monster_at, which refuses a monster without
    // them. The record goes on fmon and into own, from which TearDown frees it.
    monster *priest(int x, int y, int alignment) {
        monster *m = create_monster_record(kind_of(mk_aligned_priest), priest_extension_size);
        m->hit_points = m->max_hit_points = 10;
        m->can_move = true;
        m->temple_priest = true;
        m->peaceful = true;
        monster_extension(m)[0] = static_cast<uint8_t>(alignment);
        put_monster_at(m, x, y);
        m->next = fmon;
        fmon = m;
        own.push_back(m);
        return m;
    }
    bool said(const std::string &text) const {
        for (const std::string &line : movement_lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<monster *> own;
};

TEST_F(MonsterReactions, AngerTurnsPeacefulMonstersHostileAtTheirPrice) {
    monster *pet = put_monster(mk_little_dog, 14, 7);
    pet->tameness = 10;
    pet->strategy = strategy_keep_near_post | strategy_wait_for_hero | 1;
    hero.alignment_record = 10;
    anger_monster(pet);
    EXPECT_EQ(pet->strategy, 1u) << "only the two strategy bits change for a tame monster";
    EXPECT_EQ(pet->tameness, 10);
    EXPECT_EQ(hero.alignment_record, 10);

    // The hero's alignment is 1. Angering a priest of the same alignment costs 5 points, and
    // angering one of the opposite alignment, stored as the byte 0xff, earns 2.
    struct {
        int priest_alignment;
        int record_change;
    } rows[] = {{1, -5}, {-1, 2}};
    hero.alignment_type = 1;
    for (const auto &row : rows) {
        hero.alignment_record = 0;
        monster *p = priest(16, 8, row.priest_alignment);
        anger_monster(p);
        EXPECT_FALSE(p->peaceful);
        EXPECT_EQ(hero.alignment_record, row.record_change) << row.priest_alignment;
        remove_monster_at(16, 8);
    }
    EXPECT_TRUE(said("gets angry!"));
    hero.alignment_record = 3;
    monster *watcher = put_monster(mk_jackal, 20, 8);
    watcher->peaceful = true;
    // Waking a peaceful monster angers it as well, at the ordinary price of 1: the record goes
    // from 3 to 2.
    wake_monster(watcher);
    EXPECT_FALSE(watcher->peaceful);
    EXPECT_EQ(hero.alignment_record, 2);
}

TEST_F(MonsterReactions, TheTownWatchByWhatTheHeroSees) {
    EXPECT_FALSE(anger_town_guards(false)) << "no watch on the level";
    // From the hero at 12,7 the three guards are one step away, across the lit room, and in the
    // dark room, which gives one message each for near, seen and only heard.
    struct {
        int x, y;
        const char *message;
    } rows[] = {
        {13, 8, "The guard gets angry!"},
        {25, 10, "You see an angry guard approaching!"},
        {45, 8, "You hear the shrill sound of a guard's whistle."},
    };
    for (const auto &row : rows) {
        movement_lines().clear();
        monster *guard = put_monster(mk_watchman, row.x, row.y);
        guard->peaceful = true;
        EXPECT_TRUE(anger_town_guards(false));
        EXPECT_TRUE(said(row.message)) << row.message;
        EXPECT_FALSE(guard->peaceful);
        EXPECT_FALSE(anger_town_guards(false)) << "a hostile watch has nobody left to anger";
        remove_monster_at(row.x, row.y);
        // remove_monster_at clears the square but the record stays listed, so zero hit points keep
        // this guard from counting in later rounds.
        guard->hit_points = 0;
    }
    monster *sleeper = put_monster(mk_watch_captain, 20, 9);
    sleeper->peaceful = true;
    sleeper->asleep = true;
    movement_lines().clear();
    EXPECT_TRUE(anger_town_guards(true));
    EXPECT_TRUE(movement_lines().empty()) << "silent";
    EXPECT_FALSE(sleeper->asleep);
    pacify_town_watch();
    EXPECT_TRUE(sleeper->peaceful);
}

TEST_F(MonsterReactions, WakingAroundASquareOrTheWholeLevel) {
    monster *close = put_monster(mk_jackal, 20, 8);
    monster *distant = put_monster(mk_jackal, 28, 11);
    close->asleep = distant->asleep = true;
    // The second monster is 8 columns and 3 rows away, 64 + 9 = 73 squared, far beyond 10; a range
    // of 0 below means no limit.
    wake_monsters_around(20, 8, 10);
    EXPECT_FALSE(close->asleep);
    EXPECT_TRUE(distant->asleep);
    wake_monsters_around(20, 8, 0);
    EXPECT_FALSE(distant->asleep);
}

// A noise near the hero wakes sleepers within 20 times its level; it does
// not free a monster held by paralysis.
TEST_F(MonsterReactions, ANoiseNearTheHeroWakesSleepersButLeavesTheParalysed) {
    // At level 1 the limit is a squared distance of 20, so 16 is inside and 25 outside; the
    // paralysed one at 9 is in range and still stays held.
    hero.experience_level = 1;
    monster *sleeper = put_monster(mk_jackal, 16, 7);   // squared distance 16
    monster *held = put_monster(mk_jackal, 12, 10);     // squared distance 9
    monster *beyond = put_monster(mk_jackal, 17, 7);    // squared distance 25
    sleeper->asleep = beyond->asleep = true;
    held->can_move = false;
    held->paralysis_timer = 6;
    wake_monsters_near_hero();
    EXPECT_FALSE(sleeper->asleep);
    EXPECT_TRUE(beyond->asleep);
    EXPECT_FALSE(held->can_move);
    EXPECT_EQ(held->paralysis_timer, 6);
}

TEST_F(MonsterReactions, MovingOntoAnOccupiedSquareMovesTheOccupantAside) {
    monster *mover = put_monster(mk_jackal, 20, 8);
    monster *occupant = put_monster(mk_jackal, 24, 8);
    EXPECT_TRUE(move_monster_near(mover, 24, 8, true));
    EXPECT_EQ(unburied_monster_at(24, 8), mover);
    EXPECT_NE(occupant->x, 0);
    EXPECT_EQ(unburied_monster_at(occupant->x, occupant->y), occupant);
    EXPECT_LE(squared_distance(occupant->x, occupant->y, 24, 8), 2);
    EXPECT_FALSE(move_monster_near(mover, 24, 8, true)) << "already there";
}

TEST_F(MonsterReactions, PoisonByStrengthAndResistance) {
    // A weak poison of chance -10 draws 0..29: more than 5 (damage) 24 times in 30.
    hero.attributes.attr_current[attr_cha] = hero.attributes.attr_max[attr_cha] = 18;
    int damaged = 0;
    constexpr int trials = 3000;
    for (int i = 0; i < trials; ++i) {
        // Hit points and charisma are both restored in each round, since a low draw takes charisma
        // instead and the losses would add up over 3000 rounds.
        hero.hp = hero.hp_max = 100;
        hero.attributes.attr_current[attr_cha] = 18;
        poison_hero("dart", attr_cha, "poisoned dart", -10);
        damaged += hero.hp < 100;
        ASSERT_GE(hero.hp, 94) << "weak poison does 1d6 at most";
    }
    EXPECT_NEAR(damaged / double(trials), 24.0 / 30, 0.03);
    EXPECT_FALSE(said("dart was poisoned")) << "weak poison is not announced";

    // Charisma's poison never kills outright: chance 1 always draws 0.
    movement_lines().clear();
    hero.hp = 30;
    poison_hero("sting", attr_cha, "sting", 1);
    EXPECT_EQ(hero.hp, 30);
    // The loss is 3 to 5 points from 18, which leaves 13 to 15.
    EXPECT_LE(hero.attributes.attr_current[attr_cha], 15);
    EXPECT_GE(hero.attributes.attr_current[attr_cha], 13);
    EXPECT_TRUE(said("The sting was poisoned!"));
    EXPECT_TRUE(said("You break out in hives!"));

    movement_lines().clear();
    hero.properties[prop_poison_resistance].intrinsic = from_outside;
    // For strength a draw of 0 would be the deadly case, so unchanged hit points show that
    // resistance comes first.
    poison_hero("Spiders", attr_str, "spider", 1);
    EXPECT_TRUE(said("Spiders were poisoned!"));
    EXPECT_TRUE(said("The poison doesn't seem to affect you."));
    EXPECT_EQ(hero.hp, 30);
}

TEST_F(MonsterReactions, AttributeLossLines) {
    attribute_loss_message(attr_str);
    attribute_loss_message(attr_int);
    EXPECT_TRUE(said("You feel weaker."));
    EXPECT_TRUE(said("Your brain is on fire."));
}

}  // namespace
