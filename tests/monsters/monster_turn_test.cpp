// Monsters alive: movement points and the driver, the candidate squares, the
// turn's waking, fleeing and attacking, the choice of a step with its doors,
// psychic waves, eating and picking up, and long worms.

#include <algorithm>
#include <string>

#include "combat/combat.h"
#include "core/bytes.h"
#include "core/text_utils.h"
#include "frontend/map_effects.h"
#include "monsters/monster_turn.h"
#include "monsters/worms.h"
#include "tests/core/movement_fixture.h"

namespace {

// The tests share a lit room of columns 10 to 30 and rows 5 to 12, and mostly call single stages
// of a monster's turn directly, so that one rule can be checked without the rest. Worm tails are
// kept in global tables indexed by worm number, apart from the monster records, which is why this
// fixture has a teardown of its own.
class MonsterLife : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        light_room(10, 5, 30, 12);
    }
    // The worm tables outlive the test. Left filled, they would keep numbers taken and break the
    // checks on free_worm_number() in later tests.
    void TearDown() override {
        free_all_worms();
        MovementLevel::TearDown();
    }
    // A lit room of floor, so that the hero and the monsters see each other.
    void light_room(int lx, int ly, int hx, int hy) {
        room(lx, ly, hx, hy);
        // The loops run one square past the floor on each side, so that the walls, and doors later
        // set in them, are lit too.
        for (int x = lx - 1; x <= hx + 1; ++x)
            for (int y = ly - 1; y <= hy + 1; ++y) level_cell(x, y).flags |= cell_lit;
    }
    monster *awake(int kind, int x, int y) {
        monster *m = put_monster(kind, x, y);
        // Twelve points pay for one action, as the driver test below shows with 24 points for two.
        m->movement = 12;
        return m;
    }
    // A long worm with its number and a tail of that many segments laid out around it.
    monster *worm_with_tail(int number, int length, int x, int y) {
        monster *worm = put_monster(mk_long_worm, x, y);
        // The number comes first because the tail is stored under it. The caller must pick one
        // that no other worm holds, or the two would share a tail.
        worm->worm_number = static_cast<uint8_t>(number);
        init_worm(worm, length);
        place_worm_tail_randomly(worm, x, y);
        return worm;
    }
    int candidates(monster *m, uint32_t permissions, uint32_t *info_out = nullptr) {
        // candidate_squares is not told how long the arrays are, so both must have room for
        // max_candidates entries.
        candidate_square squares[max_candidates];
        uint32_t info[max_candidates];
        int n = candidate_squares(m, squares, info, permissions);
        // Only the first square's flags are handed back, and info_out keeps its old value when
        // there is no candidate at all.
        if (info_out && n) *info_out = info[0];
        return n;
    }
};

// ---------------------------------------------------------------------------
// Movement points and the driver

TEST_F(MonsterLife, SpeedGainBySpeedState) {
    // Slow gives about two thirds and fast about four thirds: 12 becomes 8 or 16, and 15 becomes
    // 20 when fast. Speed 1 still gains 1 when slowed instead of rounding away to nothing, and 0
    // stays 0 even when fast.
    struct {
        int kind_speed;
        uint8_t speed;
        int gain;
    } cases[] = {
        {12, speed_slow, 8}, {12, speed_fast, 16}, {12, speed_normal, 12},
        {15, speed_fast, 20}, {1, speed_slow, 1},  {0, speed_fast, 0},
    };
    for (const auto &c : cases) {
        // The kind is copied because the table entry is shared by all jackals; changing its speed
        // in place would leak into other tests. The monster itself is a bare record that never
        // enters the level.
        monster_kind kind = *kind_of(mk_jackal);
        kind.speed = static_cast<int8_t>(c.kind_speed);
        monster m{};
        m.kind = &kind;
        m.speed = c.speed;
        EXPECT_EQ(monster_speed_gain(&m), c.gain) << "speed " << c.kind_speed << " state " << int(c.speed);
    }
}

TEST_F(MonsterLife, TwentyFourPointsActInTwoConsecutiveCalls) {
    place_hero(12, 7);
    monster *m = put_monster(mk_jackal, 25, 10);
    m->can_move = false;  // held still: its actions change nothing but the points
    m->movement = 24;
    // A call takes 12 points from a monster that can pay and reports whether one could act again:
    // 24 leaves 12 and true, then 12 leaves 0 and false. The third call shows that points do not
    // go below 0.
    EXPECT_TRUE(move_all_monsters()) << "12 points are left: another round is worthwhile";
    EXPECT_EQ(m->movement, 12);
    EXPECT_FALSE(move_all_monsters());
    EXPECT_EQ(m->movement, 0);
    EXPECT_FALSE(move_all_monsters()) << "nothing can act any more";
    EXPECT_EQ(m->movement, 0);
}

TEST_F(MonsterLife, UpkeepCountsDownTheTimers) {
    place_hero(12, 7);
    monster *m = put_monster(mk_jackal, 25, 10);
    m->fleeing = true;
    // The first pass brings the flee timer from 1 to 0 and ends the flight, while the blind timer
    // goes from 2 to 1. The second pass brings that to 0 and gives sight back.
    m->flee_timer = 1;
    m->can_see = false;
    m->blind_timer = 2;
    monster *forever = put_monster(mk_jackal, 25, 8);
    forever->fleeing = true;
    forever->flee_timer = 0;
    monster_upkeep_pass();
    EXPECT_FALSE(m->fleeing) << "a running-out flee timer ends the flight";
    EXPECT_FALSE(m->can_see) << "one more turn of blindness";
    EXPECT_TRUE(forever->fleeing) << "a flee timer of 0 flees until told otherwise";
    monster_upkeep_pass();
    EXPECT_TRUE(m->can_see);
}

TEST_F(MonsterLife, AnIronGolemDrowningByRustLeavesTheWalkToTheNext) {
    place_hero(12, 7);
    set(20, 8, terrain_pool);
    monster *golem = put_monster(mk_iron_golem, 20, 8);
    // With one hit point left the first damage from rust kills. Rusting is a matter of chance,
    // hence the loop of up to 200 tries.
    golem->hit_points = 1;
    golem->movement = 12;
    monster *other = put_monster(mk_jackal, 28, 11);
    other->can_move = false;
    other->movement = 12;
    for (int tries = 0; tries < 200 && golem->hit_points > 0; ++tries) {
        golem->movement = 12;
        liquid_effects_on_monster(golem);
    }
    EXPECT_LE(golem->hit_points, 0) << "rust wears an iron golem in water away";
    EXPECT_EQ(monster_at(20, 8), nullptr);
    // The golem has to leave the fixture's list before the driver runs, or the list would hold a
    // pointer to a freed record. From here on golem must not be read.
    monsters.erase(std::find(monsters.begin(), monsters.end(), golem));  // the driver frees the dead
    move_all_monsters();
    // The chain now starts with the jackal, so the dead golem has been unlinked as well as
    // skipped.
    EXPECT_EQ(fmon, other);
    EXPECT_EQ(other->movement, 0) << "the driver went on past the dead one";
}

// ---------------------------------------------------------------------------
// Candidate squares

TEST_F(MonsterLife, CandidateSquaresKeepTheirRules) {
    place_hero(12, 7);
    monster *bug = put_monster(mk_grid_bug, 20, 8);
    EXPECT_EQ(candidates(bug, 0), 4) << "a grid bug never steps diagonally";
    monster *jackal = put_monster(mk_jackal, 25, 8);
    EXPECT_EQ(candidates(jackal, 0), 8);

    // Next to the hero: the hero's square needs its permission, unless confused.
    monster *next = put_monster(mk_jackal, 13, 7);
    // Of the eight neighbours of (13, 7) one is the hero's square (12, 7), which leaves seven.
    EXPECT_EQ(candidates(next, 0), 7);
    uint32_t info = 0;
    EXPECT_EQ(candidates(next, allow::hero_square), 8);
    next->confused = true;
    EXPECT_EQ(candidates(next, 0, &info), 8) << "a confused monster may blunder into the hero";
}

// The scare test runs where objects lie, and on every square while the hero
// is displaced: a bare engraved square then refuses the step as well.
TEST_F(MonsterLife, WhileTheHeroIsDisplacedEveryNeighbourGetsTheScareTest) {
    place_hero(12, 7);
    add_engraving(26, 8, "Roveviru", 0, engr_dust);
    monster *jackal = put_monster(mk_jackal, 25, 8);
    jackal->believed_x = 12;
    jackal->believed_y = 7;
    EXPECT_EQ(candidates(jackal, 0), 8) << "no objects there, the hero not displaced";
    hero.properties[prop_displaced].extrinsic = 1;
    // The square refused is (26, 8), directly east of the jackal. The allow::scary permission
    // brings it back, which shows that the engraving and nothing else removed it.
    EXPECT_EQ(candidates(jackal, 0), 7) << "displaced: the engraving is read";
    EXPECT_EQ(candidates(jackal, allow::scary), 8);
    hero.properties[prop_displaced].extrinsic = 0;
}

TEST_F(MonsterLife, BigOrLoadedMonstersCannotSqueezeBetweenRock) {
    // A diagonal gap: (40, 10) to (41, 11) with rock at (41, 10) and (40, 11).
    place_hero(12, 7);
    set(40, 10, terrain_corridor);
    set(41, 11, terrain_corridor);
    struct {
        int kind;
        int load;
        bool squeezes;
    } cases[] = {
        {mk_jackal, 0, true},
        {mk_jackal, 601, false},
        {mk_jackal, 600, true},
        {mk_ogre, 0, false},  // large
    };
    for (const auto &c : cases) {
        monster *m = put_monster(c.kind, 40, 10);
        // The boulder serves as a load of any size, its weight overwritten by the table. The limit
        // is tested on both sides: 600 still passes and 601 does not.
        if (c.load) {
            object *rock = make_object(kind_boulder, false, false);
            rock->weight = static_cast<uint32_t>(c.load);
            add_to_minv(m, rock);
        }
        // The far end of the gap is the one open square next to (40, 10), so the count is 1 or 0
        // and nothing else can hide a wrong answer.
        EXPECT_EQ(candidates(m, 0), c.squeezes ? 1 : 0) << m->kind->name << " carrying " << c.load;
        remove_monster_at(40, 10);
    }
}

TEST_F(MonsterLife, SeaMonstersKeepToTheWater) {
    place_hero(12, 7);
    set(21, 8, terrain_pool);
    set(21, 9, terrain_pool);
    // Both pool squares touch (20, 8), so the eel is offered exactly those two and none of the
    // land around it.
    monster *eel = put_monster(mk_giant_eel, 20, 8);
    EXPECT_EQ(candidates(eel, 0), 2) << "on land next to water: only the water";
    monster *dry = put_monster(mk_giant_eel, 26, 10);
    EXPECT_EQ(candidates(dry, 0), 8) << "no water about: the land will do";
}

// ---------------------------------------------------------------------------
// Fleeing and waking

TEST_F(MonsterLife, FleeTimers) {
    place_hero(12, 7);
    monster *m = put_monster(mk_jackal, 20, 8);
    // Successive timers add up: 1 is stored as 2, and 2 + 126 = 128 is cut to 127. A time of 0
    // then replaces the count with a flight without end, which a later 30 must not turn back into
    // a limited one.
    make_monster_flee(m, 1, false, false);
    EXPECT_TRUE(m->fleeing);
    EXPECT_EQ(m->flee_timer, 2) << "a timer of exactly 1 becomes 2";
    make_monster_flee(m, 126, false, false);
    EXPECT_EQ(m->flee_timer, 127) << "the sum stops at 127";
    make_monster_flee(m, 0, false, false);
    EXPECT_EQ(m->flee_timer, 0);
    make_monster_flee(m, 30, false, false);
    EXPECT_EQ(m->flee_timer, 0) << "fleeing indefinitely stays indefinite";
    monster *other = put_monster(mk_jackal, 22, 8);
    other->fleeing = true;
    other->flee_timer = 5;
    make_monster_flee(other, 10, true, false);
    EXPECT_EQ(other->flee_timer, 5) << "first: a monster already fleeing is left alone";
    // The last argument asks for the message, which the earlier calls leave out.
    make_monster_flee(put_monster(mk_jackal, 24, 8), 3, false, true);
    EXPECT_TRUE(said("The jackal turns to flee!")) << all_lines();
}

TEST_F(MonsterLife, ASleeperElevenSquaresAwayNeverWakes) {
    place_hero(12, 7);
    hero.properties[prop_aggravate_monster].intrinsic = from_outside;
    monster *far = put_monster(mk_jackal, 23, 7);  // squared distance 121
    monster *near = put_monster(mk_jackal, 22, 7); // squared distance 100
    far->asleep = near->asleep = true;
    // Waking may depend on chance, so one quiet call would prove little; fifty are made for the
    // far sleeper. The near one must wake at the first call.
    for (int i = 0; i < 50; ++i) monster_disturbed(far);
    EXPECT_TRUE(far->asleep);
    EXPECT_EQ(monster_disturbed(near), 1) << "an aggravating hero wakes it at 10 squares";
}

TEST_F(MonsterLife, AWaiterStaysUntilHurt) {
    // room() is used instead of light_room() so that the squares stay dark and the waiting jackal
    // is not disturbed by seeing the hero.
    room(40, 14, 50, 18);  // dark, and out of the hero's sight
    place_hero(12, 7);
    monster *m = awake(mk_jackal, 45, 16);
    m->strategy |= strategy_wait_for_hero;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(monster_turn(m), 0);
        EXPECT_EQ(m->x, 45);
    }
    // One point below the maximum is enough to count as hurt. The bit is cleared within the turn
    // itself.
    m->hit_points = m->max_hit_points - 1;
    monster_turn(m);
    EXPECT_FALSE(m->strategy & strategy_wait_for_hero) << "hurt, it stops waiting";
}

TEST_F(MonsterLife, WhereAMonsterBelievesTheHeroIs) {
    place_hero(12, 7);
    // An invisible hero is guessed at, near the real square.
    hero.properties[prop_invisible].intrinsic = from_outside;
    monster *m = put_monster(mk_jackal, 20, 8);
    int misses = 0;
    for (int i = 0; i < 60; ++i) {
        // The belief is wiped before each guess. If guess_hero_position did nothing, the column
        // would stay 0, twelve away from the hero, and the limits below would fail.
        m->believed_x = m->believed_y = 0;
        guess_hero_position(m);
        EXPECT_LE(std::abs(m->believed_x - hero.x), 1);
        EXPECT_LE(std::abs(m->believed_y - hero.y), 1);
        // The comparison adds 0 or 1, so misses counts the guesses that were off in either
        // direction.
        misses += m->believed_x != hero.x || m->believed_y != hero.y;
    }
    EXPECT_GT(misses, 0) << "an unseen hero is sometimes guessed wrong";
    // A xorn smells the gold the hero carries.
    hero.gold = 5;
    monster *xorn = put_monster(mk_xorn, 22, 8);
    // The hero is still invisible here, so exact guesses thirty times running come from the gold
    // and not from sight.
    for (int i = 0; i < 30; ++i) {
        xorn->believed_x = xorn->believed_y = 0;
        guess_hero_position(xorn);
        EXPECT_EQ(xorn->believed_x, hero.x);
        EXPECT_EQ(xorn->believed_y, hero.y);
    }
}

TEST_F(MonsterLife, AHiderOutOfSightHidesOnRoomFloor) {
    room(40, 14, 50, 18);  // dark, and out of the hero's sight
    place_hero(12, 7);
    monster *piercer = put_monster(mk_rock_piercer, 45, 16);
    EXPECT_TRUE(hider_stays_hidden(piercer));
    EXPECT_TRUE(piercer->hidden);
    // The piercer is uncovered by hand first, so that the second answer comes from its being
    // cancelled and not from its still being hidden.
    piercer->hidden = false;
    piercer->cancelled = true;
    EXPECT_FALSE(hider_stays_hidden(piercer)) << "a cancelled hider does not hide";
    set(46, 16, terrain_corridor);
    monster *other = put_monster(mk_rock_piercer, 46, 16);
    EXPECT_FALSE(hider_stays_hidden(other)) << "only on room floor";
}

// ---------------------------------------------------------------------------
// Approaching and attacking

TEST_F(MonsterLife, AHostileMonsterComesToTheHeroAndAttacks) {
    place_hero(12, 7);
    monster *m = awake(mk_jackal, 18, 7);
    // The jackal starts six columns away, at a squared distance of 36.
    int start = squared_distance(m->x, m->y, hero.x, hero.y);
    for (int i = 0; i < 4; ++i) monster_turn(m);
    EXPECT_LT(squared_distance(m->x, m->y, hero.x, hero.y), start);
    // Whether a bite lands is random, so any of the three lines counts as an attack.
    auto attacked = [&] { return said("The jackal bites!") || said("The jackal misses.") || said("The jackal just misses!"); };
    for (int i = 0; i < 10 && !attacked(); ++i) monster_turn(m);
    EXPECT_TRUE(monster_adjacent_to(m, hero.x, hero.y)) << m->x << "," << m->y;
    EXPECT_TRUE(attacked()) << all_lines();

    // Next to the hero it attacks without stepping.
    movement_lines().clear();
    // The lines have just been cleared, so attacked() now speaks of the coming turn alone. An
    // unchanged position shows that the attack took the place of a step.
    int x = m->x, y = m->y;
    monster_turn(m);
    EXPECT_EQ(m->x, x);
    EXPECT_EQ(m->y, y);
    EXPECT_TRUE(attacked()) << all_lines();
}

TEST_F(MonsterLife, AFleeingMonsterFourStepsAwayStillClosesIn) {
    place_hero(12, 7);
    monster *m = awake(mk_jackal, 16, 7);
    // The flight is set directly and monster_step is called without the rest of the turn, so the
    // result shows the choice of square alone. Its 20 turns are ample for the two steps.
    make_monster_flee(m, 20, false, false);
    EXPECT_EQ(monster_step(m, 0), step_moved);
    EXPECT_EQ(m->x, 15) << "four steps away it approaches";
    EXPECT_EQ(monster_step(m, 0), step_moved);
    EXPECT_EQ(m->x, 16) << "three steps away it flees";
}

TEST_F(MonsterLife, APeacefulMonsterNeverAttacks) {
    place_hero(12, 7);
    monster *m = awake(mk_jackal, 13, 7);
    m->peaceful = true;
    for (int i = 0; i < 20; ++i) monster_turn(m);
    EXPECT_FALSE(said("The jackal misses.")) << all_lines();
}

TEST_F(MonsterLife, AScaredMonsterFleesAndKeepsAway) {
    place_hero(12, 7);
    // The scroll lies under the hero, on the square the jackal would have to attack.
    put(kind_scroll_scare_monster, 12, 7);
    monster *m = awake(mk_jackal, 13, 7);
    monster_turn(m);
    EXPECT_TRUE(m->fleeing);
    EXPECT_FALSE(said("The jackal misses.")) << all_lines();
    for (int i = 0; i < 3; ++i) monster_turn(m);
    // A squared distance of 2 is a diagonal neighbour, so more than 2 means the jackal is out of
    // reach.
    EXPECT_GT(squared_distance(m->x, m->y, hero.x, hero.y), 2);
}

TEST_F(MonsterLife, TheScareTestAndWhoIgnoresIt) {
    put(kind_scroll_scare_monster, 20, 8);
    struct {
        int kind;
        bool scared;
    } cases[] = {{mk_jackal, true}, {mk_minotaur, false}, {mk_angel, false}, {mk_human, false}};
    for (const auto &c : cases) {
        // The monster stands beside the scroll, not on it: the question is whether (20, 8) would
        // keep it from stepping there. Minotaurs, angels and humans are not kept off.
        monster *m = put_monster(c.kind, 21, 8);
        EXPECT_EQ(square_scares_monster(20, 8, m), c.scared) << m->kind->name;
        remove_monster_at(21, 8);
    }
    monster *blind = put_monster(mk_jackal, 22, 8);
    blind->can_see = false;
    EXPECT_FALSE(square_scares_monster(20, 8, blind)) << "what it cannot see cannot scare it";
}

// ---------------------------------------------------------------------------
// Doors

TEST_F(MonsterLife, DoorsOpenedUnlockedOrBroken) {
    // The room's east wall gets a door at (31, 8); the hero waits beyond it.
    light_room(33, 6, 40, 10);
    set(32, 8, terrain_corridor, cell_lit);
    struct {
        int kind;
        uint8_t door;
        bool key;
        const char *line;
        uint8_t after;
    } cases[] = {
        {mk_hill_orc, door_closed, false, "You see a door open.", door_open},
        {mk_hill_orc, door_locked, true, "You see a door unlock and open.", door_open},
        {mk_hill_giant, door_locked, false, "You see a door crash open.", 0},
    };
    for (const auto &c : cases) {
        // Each case starts on a fresh level, because a door opened or smashed by the case before
        // would decide this one. The room beyond, the door and the corridor are therefore laid
        // again.
        SetUp();
        light_room(33, 6, 40, 10);
        set(31, 8, terrain_door, c.door | cell_lit);
        set(32, 8, terrain_corridor, cell_lit);
        place_hero(36, 8);
        monster *m = awake(c.kind, 30, 8);
        if (c.key) add_to_minv(m, make_object(kind_skeleton_key, false, false));
        // Opening the door and stepping into it may take separate turns, so up to three are
        // allowed, stopping once the monster stands in the doorway.
        for (int i = 0; i < 3 && m->x != 31; ++i) monster_turn(m);
        EXPECT_EQ(m->x, 31) << m->kind->name;
        EXPECT_TRUE(said(c.line)) << all_lines();
        // Door state and light share one flags byte. The mask picks out the door, and the check
        // below makes sure that changing it did not wipe the light.
        uint8_t state = level_cell(31, 8).flags & door_state_mask;
        // A 0 in the table stands for a smashed door, which may end up as either broken or no door
        // at all.
        if (c.after) EXPECT_EQ(state, c.after);
        else EXPECT_TRUE(state == door_none || state == door_broken) << int(state);
        EXPECT_TRUE(level_cell(31, 8).flags & cell_lit) << "the square keeps its light";
        TearDown();
    }
}

TEST_F(MonsterLife, AJackalStopsAtAClosedDoor) {
    set(31, 8, terrain_door, door_closed);
    place_hero(12, 7);
    monster *m = put_monster(mk_jackal, 30, 8);
    candidate_square squares[max_candidates];
    uint32_t info[max_candidates];
    int n = candidate_squares(m, squares, info, 0);
    for (int i = 0; i < n; ++i) EXPECT_FALSE(squares[i].x == 31 && squares[i].y == 8);
    // With permission to open doors the same jackal on the same square gets more candidates, so
    // the door had been withheld by rule and not by its position.
    EXPECT_GT(candidate_squares(m, squares, info, allow::open_doors), n);

    // An open door is never entered or left diagonally; a broken one is.
    set(31, 8, terrain_door, door_open | cell_lit);
    remove_monster_at(30, 8);
    // From (30, 7) the door at (31, 8) is a diagonal step. From (30, 8) it would be straight, and
    // the rule about diagonals would not be tested.
    put_monster_at(m, 30, 7);
    auto offers_door = [&]() {
        int count = candidate_squares(m, squares, info, 0);
        for (int i = 0; i < count; ++i)
            if (squares[i].x == 31 && squares[i].y == 8) return true;
        return false;
    };
    EXPECT_FALSE(offers_door());
    set(31, 8, terrain_door, door_broken | cell_lit);
    EXPECT_TRUE(offers_door());
}

TEST_F(MonsterLife, AnOchreJellyOozesUnderDoorsWithLittleGold) {
    monster *jelly = put_monster(mk_ochre_jelly, 20, 8);
    add_to_minv(jelly, make_object(kind_dagger, false, false));
    // The limit on gold is tested at its edge: 100 still passes and 101 does not. The dagger is
    // carried in both cases, so it is small enough to fit.
    jelly->gold = 100;
    EXPECT_TRUE(can_ooze_under_door(jelly));
    jelly->gold = 101;
    EXPECT_FALSE(can_ooze_under_door(jelly));
    // The gold goes back to 0 so that the sword alone can be the reason for the next refusal.
    jelly->gold = 0;
    add_to_minv(jelly, make_object(kind_long_sword, false, false));
    EXPECT_FALSE(can_ooze_under_door(jelly)) << "a long sword does not fit under a door";
    EXPECT_FALSE(can_ooze_under_door(put_monster(mk_jackal, 22, 8))) << "only amorphous kinds";

    // A closed door is no obstacle to its step, and the hero sees it ooze.
    set(31, 8, terrain_door, door_closed);
    light_room(33, 6, 40, 10);
    set(31, 8, terrain_door, door_closed);
    place_hero(32, 8);
    monster *ooze = awake(mk_ochre_jelly, 30, 8);
    ooze->can_see = true;
    monster_step(ooze, 0);
    EXPECT_EQ(ooze->x, 31);
    EXPECT_TRUE(said("The ochre jelly oozes under the door.")) << all_lines();
    EXPECT_EQ(level_cell(31, 8).flags & door_state_mask, door_closed) << "the door stays shut";
}

// ---------------------------------------------------------------------------
// Mind flayers

TEST_F(MonsterLife, AFarMindFlayerOnlyGivesAFaintWave) {
    light_room(10, 5, 30, 12);
    place_hero(12, 7);
    // Nine columns from the hero gives 81, too far for a real blast, while the 36 used further
    // down is near enough.
    monster *flayer = put_monster(mk_mind_flayer, 21, 7);  // squared distance 81
    monster *peaceful = put_monster(mk_jackal, 14, 7);
    peaceful->peaceful = true;
    int hp = hero.hp, other_hp = peaceful->hit_points;
    // Twenty blasts are sent so that a rare strong one would show up as lost hit points or as the
    // wrong line.
    for (int i = 0; i < 20; ++i) psychic_blast(flayer);
    EXPECT_TRUE(said("You sense a faint wave of psychic energy.")) << all_lines();
    EXPECT_FALSE(said("A wave of psychic energy pours over you!"));
    EXPECT_EQ(hero.hp, hp);
    EXPECT_EQ(peaceful->hit_points, other_hp) << "no monster is blasted from afar";

    movement_lines().clear();
    remove_monster_at(21, 7);
    put_monster_at(flayer, 18, 7);  // squared distance 36
    // Locking on to the hero is a matter of chance, so the loop goes on until hit points drop, and
    // stops at once when they do.
    for (int i = 0; i < 40 && hero.hp == hp; ++i) {
        // Clearing the slots before each blast means that slot 0 afterwards holds the flash of the
        // last one, which is the blast that hurt.
        for (map_effect_slot &slot : map_effect_slots) slot = {};
        psychic_blast(flayer);
    }
    EXPECT_TRUE(said("A wave of psychic energy pours over you!")) << all_lines();
    EXPECT_TRUE(said("It locks on to your mind!")) << all_lines();
    EXPECT_LT(hero.hp, hp);
    // The lock-on flashes the hero's square as hurt.
    EXPECT_EQ(map_effect_slots[0].x, hero.x);
    EXPECT_EQ(map_effect_slots[0].y, hero.y);
    EXPECT_EQ(map_effect_slots[0].kind, map_effect_hero_hurt);
    // The slots are global, so the flash is wiped before another test can find it.
    for (map_effect_slot &slot : map_effect_slots) slot = {};
}

// ---------------------------------------------------------------------------
// Objects

TEST_F(MonsterLife, CarryingLimits) {
    monster *dwarf = put_monster(mk_dwarf, 20, 8);
    object *pick = put(kind_pick_axe, 20, 8);
    EXPECT_TRUE(monster_can_carry(dwarf, pick));
    dwarf->peaceful = true;
    EXPECT_FALSE(monster_can_carry(dwarf, pick)) << "a peaceful monster takes nothing";
    EXPECT_FALSE(monster_picks_up_classes(dwarf, nullptr));
    dwarf->peaceful = false;
    EXPECT_GT(monster_max_load(dwarf), 0);
    // The divisions are done in order and each drops its remainder, so the expected value must be
    // written the same way: a weight of 300 would give 206 and then 103.
    EXPECT_EQ(monster_max_load(put_monster(mk_jackal, 22, 8)), kind_of(mk_jackal)->weight * 1000 / 1450 / 2);
}

TEST_F(MonsterLife, AGreedyMonsterPicksUpGoldAndWeapons) {
    place_hero(12, 7);
    monster *orc = awake(mk_hill_orc, 20, 8);
    object *coins = put(kind_gold_piece, 20, 8);
    coins->quantity = 30;
    put(kind_dagger, 20, 8);
    // Picked-up gold becomes a number on the monster and not an object in its inventory. The check
    // on minvent further down can therefore be met by the dagger alone.
    monster_picks_up_gold(orc);
    EXPECT_EQ(orc->gold, 30);
    // The second argument is a string with one object class per character; its single entry covers
    // the dagger.
    EXPECT_TRUE(monster_picks_up_classes(orc, "\x02"));
    EXPECT_NE(orc->minvent, nullptr);
    EXPECT_EQ(object_piles[20][8], nullptr);
}

TEST_F(MonsterLife, ARustMonsterEatsIron) {
    place_hero(12, 7);
    monster *rust = put_monster(mk_rust_monster, 20, 8);
    // One hit point out of 40 leaves plenty of room for the healing that the meal must bring.
    rust->hit_points = 1;
    rust->max_hit_points = 40;
    put(kind_dagger, 20, 8);  // iron
    EXPECT_EQ(monster_eats_metal(rust), 1);
    // The meal may leave a rock behind, so an empty square is not required, only that the dagger
    // is gone.
    EXPECT_EQ(object_piles[20][8] == nullptr || object_piles[20][8]->kind == kind_rock, true);
    EXPECT_GT(rust->hit_points, 1);
    EXPECT_GT(rust->eating_turns, 0);
    int turns = rust->eating_turns;
    // While eating_turns is above 0 a step is spent on the meal: the count drops by one and the
    // result says that no attack may follow.
    EXPECT_EQ(monster_step(rust, 0), step_stayed_no_attack) << "still eating";
    EXPECT_EQ(rust->eating_turns, turns - 1);
}

// ---------------------------------------------------------------------------
// Predicates

TEST_F(MonsterLife, WhatCanBlind) {
    monster *attacker = put_monster(mk_jackal, 20, 8);
    monster *eyed = put_monster(mk_jackal, 21, 8);
    monster *eyeless = put_monster(mk_ochre_jelly, 22, 8);
    // These three are never placed on the level or in an inventory, so nobody else owns them and
    // the test frees them itself at the end.
    object *pie = make_object(kind_cream_pie, false, false);
    object *potion = make_object(kind_potion_blindness, false, false);
    object *dagger = make_object(kind_dagger, false, false);
    // For a weapon attack the object decides: a pie or a potion blinds and a dagger does not. A
    // claw needs no object but does need eyes to hit, and a spit without an object does nothing.
    struct {
        monster *defender;
        int type;
        object *o;
        bool blinds;
    } cases[] = {
        {eyed, attack_claw, nullptr, true},     {eyeless, attack_claw, nullptr, false},
        {eyed, attack_weapon, pie, true},       {eyed, attack_weapon, potion, true},
        {eyed, attack_weapon, dagger, false},   {eyed, attack_spit, nullptr, false},
        {eyed, attack_touch, nullptr, true},    {eyed, attack_gaze, nullptr, true},
        {eyed, attack_bite, nullptr, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(blindable_by_attack(attacker, c.defender, c.type, c.o), c.blinds)
            << c.defender->kind->name << " attack type " << c.type;
    attacker->cancelled = true;
    EXPECT_FALSE(blindable_by_attack(attacker, eyed, attack_touch, nullptr)) << "a cancelled touch";
    EXPECT_FALSE(blindable_by_attack(attacker, eyed, attack_gaze, nullptr)) << "a cancelled gaze";
    // The attacker is restored before the victim is put to sleep, so that each refusal below has a
    // single cause.
    attacker->cancelled = false;
    eyed->asleep = true;
    EXPECT_FALSE(blindable_by_attack(attacker, eyed, attack_gaze, nullptr)) << "closed eyes resist a gaze";
    EXPECT_FALSE(blindable_by_attack(attacker, eyed, attack_engulf, nullptr)) << "a sleeper engulfed";
    // The hero's eyewear keeps claws off.
    object *blindfold = carry(kind_blindfold);
    // The mask alone is set, without a slot, and cleared again afterwards. The blindfold came from
    // carry(), so it belongs to the inventory and is left out of the freeing below.
    blindfold->worn_mask = worn_bit_eyewear;
    EXPECT_FALSE(blindable_by_attack(attacker, &hero_monster, attack_claw, nullptr));
    blindfold->worn_mask = 0;
    for (object *o : {pie, potion, dagger}) dealloc_obj(o);
}

TEST_F(MonsterLife, WhoFollowsTheHero) {
    monster *pet = put_monster(mk_little_dog, 20, 8);
    pet->tameness = 10;
    EXPECT_TRUE(monster_follows_hero(pet));
    monster *jackal = put_monster(mk_jackal, 21, 8);
    EXPECT_FALSE(monster_follows_hero(jackal));
    monster *flayer = put_monster(mk_mind_flayer, 22, 8);  // a follower by kind
    EXPECT_TRUE(monster_follows_hero(flayer));
    flayer->fleeing = true;
    EXPECT_FALSE(monster_follows_hero(flayer)) << "not while it flees";
    // The flayer is still fleeing at this point, so the hero's Amulet outweighs the flight.
    hero.carried_specials |= carry_amulet;
    EXPECT_TRUE(monster_follows_hero(flayer)) << "unless the hero carries the Amulet";
    // The pet is as tame as before and the hero's flag is still set, so its own load alone makes
    // it stay.
    add_to_minv(pet, make_object(kind_amulet_of_vadova, false, false));
    EXPECT_FALSE(monster_follows_hero(pet)) << "one that carries the Amulet stays";
}

// ---------------------------------------------------------------------------
// Long worms

TEST_F(MonsterLife, AWormGrowsMovesAndShrinks) {
    place_hero(12, 7);
    // With no worm on the level the first number is 1. A result of 0 means that none is left, as
    // the test with every number taken shows.
    ASSERT_EQ(free_worm_number(), 1);
    monster *worm = worm_with_tail(1, 3, 20, 8);
    EXPECT_EQ(worm_tail_length(worm), 3);
    // The squares of the tail lead to the same record as the head, so looking up any segment finds
    // the worm.
    for (worm_segment *s = worm_tails[1]; s; s = s->next) EXPECT_EQ(monster_at(s->x, s->y), worm);

    // Growth is put off by 100 turns so that the first move shows plain movement: a segment is
    // added behind the head and the oldest dropped, leaving three.
    worm_grow_time[1] = static_cast<int32_t>(turn_count + 100);  // not yet
    remove_monster_at(20, 8);
    put_monster_at(worm, 21, 8);
    // worm_moved expects the head on its new square already, which is why the removal and placing
    // above come first.
    worm_moved(worm);
    EXPECT_EQ(worm_tail_length(worm), 3) << "moving keeps the length";
    worm_grow_time[1] = static_cast<int32_t>(turn_count);  // due now
    int hp = worm->hit_points;
    remove_monster_at(21, 8);
    put_monster_at(worm, 22, 8);
    worm_moved(worm);
    EXPECT_EQ(worm_tail_length(worm), 4) << "a due growth keeps the old tail";
    // Growing is worth 3 hit points, and standing still takes back both the segment and those 3.
    // The worm thus returns to a length of 3 and its earlier hit points.
    EXPECT_EQ(worm->hit_points, hp + 3);
    worm_stood_still(worm);
    EXPECT_EQ(worm_tail_length(worm), 3);
    EXPECT_EQ(worm->hit_points, hp);

    // Hitting the oldest segment only shortens it, silently.
    movement_lines().clear();
    // A hit does not cut each time, so it is repeated. The oldest segment is looked up afresh for
    // each try, and the loop ends with the first cut.
    for (int tries = 0; tries < 200 && worm_tail_length(worm) == 3; ++tries)
        cutworm(worm, worm_tails[1]->x, worm_tails[1]->y, nullptr, false);
    EXPECT_EQ(worm_tail_length(worm), 2);
    EXPECT_TRUE(movement_lines().empty()) << all_lines();

    // The tail is released along with the number, so number 1 can be given out again.
    worm_gone(worm);
    EXPECT_EQ(worm->worm_number, 0);
    EXPECT_EQ(free_worm_number(), 1);
}

TEST_F(MonsterLife, WithEveryWormNumberTakenACutMakesNoNewWorm) {
    place_hero(12, 7);
    // Numbers 2..31 belong to worms elsewhere.
    for (int w = 2; w < worm_number_limit; ++w) {
        // One empty segment serves as both tail and head, which is enough to mark the number as
        // taken. No monster belongs to it; free_all_worms releases it in TearDown.
        worm_tails[w] = worm_heads[w] = static_cast<worm_segment *>(checked_alloc(sizeof(worm_segment)));
        *worm_tails[w] = worm_segment{};
    }
    EXPECT_EQ(free_worm_number(), 1);
    monster *worm = worm_with_tail(1, 6, 20, 8);
    worm->level = 8;
    ASSERT_EQ(free_worm_number(), 0);
    // New monsters are looked for in two places, the fixture's own list and the game's chain from
    // fmon, since a worm born from a cut need not appear in both.
    size_t before = monsters.size();
    int count_before = 0;
    for (monster *m = fmon; m; m = m->next) ++count_before;
    for (int i = 0; i < 300 && worm_tail_length(worm) > 2; ++i) {
        // This is the segment after the oldest, so a cut here severs a piece of tail that could
        // have become a worm. The loop condition keeps more than two segments, so next is there to
        // be followed.
        worm_segment *middle = worm_tails[1]->next;
        cutworm(worm, middle->x, middle->y, nullptr, false);
    }
    int count_after = 0;
    for (monster *m = fmon; m; m = m->next) ++count_after;
    EXPECT_EQ(count_after, count_before) << "no second worm";
    EXPECT_EQ(monsters.size(), before);
    EXPECT_TRUE(said("You cut part of the tail off of the long worm.")) << all_lines();
}

TEST_F(MonsterLife, ANamedWormKeepsItsTail) {
    place_hero(12, 7);
    monster *worm = worm_with_tail(2, 3, 20, 8);
    ASSERT_EQ(worm_tail_length(worm), 3);
    monster *named = set_monster_name(worm, "Wriggles");
    ASSERT_NE(named, worm) << "a name needs a bigger record";
    // The name moved the worm into a new record, so the fixture's list must follow it to the new
    // address.
    std::replace(monsters.begin(), monsters.end(), worm, named);
    // The squares of the tail had held the old record's address; each must now lead to the new
    // one, or looking up a segment would find a stale pointer.
    for (worm_segment *s = worm_tails[2]; s; s = s->next) EXPECT_EQ(monster_at(s->x, s->y), named);
}

TEST_F(MonsterLife, WormSegmentsSurviveTheLevelFile) {
    place_hero(12, 7);
    monster *worm = worm_with_tail(3, 2, 20, 8);
    worm_grow_time[3] = 777;
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_worms(out);
    // That is 31 values of four bytes, three segments of two bytes and 32 more values of four
    // bytes: 124 + 6 + 128 = 258. A tail of 2 writes three segments because the one under the head
    // is stored too, though it is not counted in the length.
    EXPECT_EQ(bytes.size(), 31u * 4 + 3u * 2 + 32u * 4);
    // The tables are emptied so that what is found afterwards can only have come from the bytes.
    // The worm keeps its number 3, by which it finds its tail again.
    free_all_worms();
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(restore_worms(in, &error)) << error;
    EXPECT_EQ(worm_tail_length(worm), 2);
    EXPECT_EQ(worm_heads[3]->x, 20);
    EXPECT_EQ(worm_grow_time[3], 777);

    // A damaged part keeps nothing.
    bytes[0] = 0xff;
    bytes[1] = 0xff;
    byte_reader bad(bytes.data(), bytes.size());
    EXPECT_FALSE(restore_worms(bad, &error));
    // The good tail restored just before must be gone too: a failed restore leaves the table empty
    // instead of mixing old and new.
    EXPECT_EQ(worm_tails[3], nullptr);
    // Ten bytes end long before the part does, so reading has to fail on the missing data.
    byte_reader short_part(bytes.data() + 4, 10);
    EXPECT_FALSE(restore_worms(short_part, &error));
    // Number 3 has no segments any more, so the worm must stop claiming it before the level is
    // taken down.
    worm->worm_number = 0;
}

}  // namespace
