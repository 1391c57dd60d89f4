// The beam walker: how far each mode goes and where it stops, what it does
// with the monsters it meets, the map's edge, the boomerang's curve and
// catch, and the hit and miss lines.

#include <string>

#include "combat/combat.h"
#include "display/glyphs.h"
#include "display/monster_names.h"
#include "dungeon/drawbridge.h"
#include "magic/beams.h"
#include "tests/core/movement_fixture.h"

namespace {

// The tests walk a beam or an object along row 9 of a lit room whose floor spans columns 10 to 40,
// with the hero at (20, 9). walk() calls walk_beam, which returns the monster that stopped it or
// null; the square where it ended is read from beam_hit_position through ended_x() and ended_y().
// Zaps report each monster they meet to count_monster, which collects them in monsters_met. The
// boomerang tests call boomerang_path instead and read the same end position. Placing terrain or
// monsters between walks changes what the next walk meets, so the order of steps within a test
// matters.
class BeamWalker : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(10, 3, 40, 15);
        place_hero(20, 9);
        monsters_met.clear();
    }
    void TearDown() override {
        // The pointer is cleared before the object is freed, so the body runs at most once and
        // nothing is left pointing at freed memory when the base class tears down.
        while (object *o = walking_object) {
            walking_object = nullptr;
            dealloc_obj(o);
        }
        MovementLevel::TearDown();
    }
    // A free object to throw, kick or zap.
    object *free_object(int kind) {
        // The fixture owns one loose object at a time. Asking for another frees the last one, so a
        // test can go from one wand to the next without cleaning up itself.
        if (walking_object) dealloc_obj(walking_object);
        walking_object = make_object(kind, false, false);
        return walking_object;
    }
    monster *walk(int dx, int dy, int range, int mode) {
        // Only a zap gets a monster callback; the other modes pass null and are judged by the
        // returned monster. The address of walking_object is passed, so if the walker clears the
        // pointer, free_object and TearDown see that and do not free the object again.
        return walk_beam(dx, dy, range, mode, mode == zapped_wand ? count_monster : nullptr, nullptr,
                         &walking_object);
    }
    int ended_x() const { return beam_hit_position.x; }
    int ended_y() const { return beam_hit_position.y; }

    // It is handed over as a plain function with no fixture object behind it, so the list it fills
    // has to be static too, and SetUp must empty that list for each test.
    static int count_monster(monster *m, object *) {
        monsters_met.push_back(m);
        return 1;
    }
    static std::vector<monster *> monsters_met;
    object *walking_object = nullptr;
};
std::vector<monster *> BeamWalker::monsters_met;

TEST_F(BeamWalker, AZapPassingAMonsterOnItsFirstSquareSpendsFourOfItsSixSteps) {
    free_object(kind_wand_striking);
    EXPECT_EQ(walk(1, 0, 6, zapped_wand), nullptr);
    EXPECT_EQ(ended_x(), 26) << "no monster: six squares";
    EXPECT_EQ(ended_y(), 9);

    // The jackal at 21 costs the first step and three more, leaving two of the six: the zap goes
    // on to 22 and 23. The newt at 25 lies within the plain range of six but is not reached, so
    // only the jackal is recorded.
    monster *first = put_monster(mk_jackal, 21, 9);
    monster *beyond = put_monster(mk_newt, 25, 9);
    EXPECT_EQ(walk(1, 0, 6, zapped_wand), nullptr) << "a zap stops at no monster";
    EXPECT_EQ(ended_x(), 23) << "the first square costs its step and three more";
    ASSERT_EQ(monsters_met.size(), 1u);
    EXPECT_EQ(monsters_met[0], first);
    EXPECT_NE(beyond, nullptr);
}

TEST_F(BeamWalker, ThrownAndKickedObjectsStopAtTheFirstMonster) {
    monster *near = put_monster(mk_jackal, 21, 9);
    put_monster(mk_newt, 23, 9);
    free_object(kind_dagger);
    EXPECT_EQ(walk(1, 0, 8, thrown_weapon), near);
    EXPECT_EQ(ended_x(), 21);
    EXPECT_FALSE(not_on_head);

    // A kicked object starts beside the hero, on the jackal's own square:
    // its first step already goes one square further.
    EXPECT_EQ(walk(1, 0, 8, kicked_weapon), unburied_monster_at(23, 9));
    EXPECT_EQ(ended_x(), 23);
    remove_monster_at(21, 9);
    remove_monster_at(23, 9);
    // With both monsters gone only the range ends the walk. A kick with range 3 covers 21, 22 and
    // 23, its start square included; a throw takes three steps from 20 and ends on the same
    // square.
    EXPECT_EQ(walk(1, 0, 3, kicked_weapon), nullptr);
    EXPECT_EQ(ended_x(), 23) << "kicked with range 3: the start square counts as one";
    EXPECT_EQ(walk(1, 0, 3, thrown_weapon), nullptr);
    EXPECT_EQ(ended_x(), 23);
}

TEST_F(BeamWalker, AWallOrAShutDoorStopsTheWalkOnTheSquareBefore) {
    free_object(kind_dagger);
    // Range 40 from column 20 would reach column 60, so an end at 40 can only come from the wall.
    EXPECT_EQ(walk(1, 0, 40, thrown_weapon), nullptr);
    EXPECT_EQ(ended_x(), 40) << "the east wall is at 41";
    set(30, 9, terrain_door, door_closed);
    EXPECT_EQ(walk(1, 0, 40, thrown_weapon), nullptr);
    EXPECT_EQ(ended_x(), 29);
    set(30, 9, terrain_door, door_open);
    EXPECT_EQ(walk(1, 0, 40, thrown_weapon), nullptr);
    EXPECT_EQ(ended_x(), 40) << "an open door lets it through";
}

TEST_F(BeamWalker, AZapActsOnADoorBeforeTheDoorCanStopIt) {
    set(30, 9, terrain_door, door_locked);
    free_object(kind_wand_opening);
    EXPECT_EQ(walk(1, 0, 20, zapped_wand), nullptr);
    // The flags of a cell hold more than the door state, the lit bit among them, so the mask is
    // needed before comparing.
    EXPECT_EQ(level_cell(30, 9).flags & door_state_mask, door_closed) << "unlocked, still shut";
    EXPECT_EQ(ended_x(), 29);
    EXPECT_TRUE(kind_has(kind_wand_opening, kf_name_known)) << "the door was in sight";

    set(30, 9, terrain_door, door_open);
    free_object(kind_wand_locking);
    // The door is open when the zap reaches it, yet the walk ends at 29: the door is changed first
    // and only then tested as an obstacle. Closed or locked both satisfy the check.
    EXPECT_EQ(walk(1, 0, 20, zapped_wand), nullptr);
    EXPECT_NE(level_cell(30, 9).flags & (door_closed | door_locked), 0) << "the zap shut the open door";
    EXPECT_EQ(ended_x(), 29);
}

TEST_F(BeamWalker, OpeningLowersARaisedDrawbridgeAtItsPortcullisAndLockingRaisesIt) {
    set(30, 9, terrain_moat);
    set(31, 9, terrain_vwall);
    ASSERT_TRUE(create_drawbridge(30, 9, bridge_east, false));
    set(32, 9, terrain_room);
    for (int x = 30; x <= 32; ++x) level_cell(x, 9).flags |= cell_lit;
    // The hero is placed again after the new squares are lit, and the next line confirms that the
    // bridge is in sight; the later checks that the wands become known rely on that.
    place_hero(20, 9);
    ASSERT_TRUE(is_in_sight(30, 9));
    free_object(kind_wand_opening);
    // The span lies at 30 and its portcullis at 31. Range 8 from column 20 ends at 28, before
    // either; range 20 would reach 40 and so gets to the portcullis.
    walk(1, 0, 8, zapped_wand);
    EXPECT_EQ(level_cell(30, 9).terrain, terrain_drawbridge_up) << "the beam fell short of the portcullis";
    walk(1, 0, 20, zapped_wand);
    EXPECT_EQ(level_cell(30, 9).terrain, terrain_drawbridge_down);
    EXPECT_TRUE(kind_has(kind_wand_opening, kf_name_known));
    free_object(kind_wand_locking);
    walk(1, 0, 20, zapped_wand);
    EXPECT_EQ(level_cell(30, 9).terrain, terrain_drawbridge_up);
    EXPECT_TRUE(kind_has(kind_wand_locking, kf_name_known));
}

TEST_F(BeamWalker, ABeamLeavingTheMapEndsOnTheLastSquareInside) {
    // An open row to the east edge and an open column to the north edge.
    for (int x = 20; x < map_columns; ++x) set(x, 9, terrain_room);
    for (int y = 0; y <= 9; ++y) set(20, y, terrain_room);
    free_object(kind_wand_striking);
    struct edge_case {
        int dx, dy, x, y;
    };
    // Range 100 is more than the 59 squares to the east edge or the 9 to the north edge, so the
    // map's border has to end each walk, in every one of the three modes.
    for (const edge_case &c : {edge_case{1, 0, 79, 9}, edge_case{0, -1, 20, 0}}) {
        for (int mode : {zapped_wand, thrown_weapon, invisible_beam}) {
            SCOPED_TRACE(mode);
            EXPECT_EQ(walk(c.dx, c.dy, 100, mode), nullptr);
            EXPECT_EQ(ended_x(), c.x);
            EXPECT_EQ(ended_y(), c.y);
        }
    }
}

TEST_F(BeamWalker, TheCameraFlashStopsAtTheFirstVisibleMonsterAndPassesInvisibleOnes) {
    monster *unseen = put_monster(mk_jackal, 22, 9);
    unseen->invisible = true;
    monster *seen = put_monster(mk_newt, 25, 9);
    put_monster(mk_jackal, 27, 9);
    free_object(kind_expensive_camera);
    // The invisible jackal at 22 is passed and the newt at 25 ends the flash, so the jackal at 27
    // plays no part.
    EXPECT_EQ(walk(1, 0, 80, flashed_light), seen);
    EXPECT_EQ(ended_x(), 25);
    EXPECT_EQ(walking_object->x, hero.x) << "the flash comes from the hero's square";
    // A hero who sees invisible sees the first one, and the flash stops there.
    hero.properties[prop_see_invisible].intrinsic = from_outside;
    EXPECT_EQ(walk(1, 0, 80, flashed_light), unseen);
}

TEST_F(BeamWalker, TheMirrorsProbeReturnsAMonsterTheHeroPerceivesOrCannotSee) {
    monster *unseen = put_monster(mk_jackal, 22, 9);
    unseen->invisible = true;
    monster *seen = put_monster(mk_newt, 25, 9);
    free_object(kind_mirror);
    EXPECT_EQ(walk(1, 0, 80, invisible_beam), seen) << "an unseen monster on a square in sight is passed";
    // Out of sight, behind a door: the probe returns whatever stands there.
    remove_monster_at(25, 9);
    set(30, 9, terrain_door, door_none);
    // The corridor overwrites the lit floor of the room beyond the doorway. The newt at 38 is then
    // out of the hero's sight, which the assertion below confirms before the probe is sent; the
    // doorway has no door, so it does not stop the probe.
    for (int x = 31; x < 40; ++x) set(x, 9, terrain_corridor);
    set(41, 9, terrain_room);
    place_hero(20, 9);
    put_monster(mk_newt, 38, 9);
    ASSERT_FALSE(is_in_sight(38, 9));
    EXPECT_EQ(walk(1, 0, 80, invisible_beam), unburied_monster_at(38, 9));
    EXPECT_NE(unseen, nullptr);
}

TEST_F(BeamWalker, AThrownObjectMarksAnUnseenMonsterItStops) {
    monster *unseen = put_monster(mk_jackal, 23, 9);
    unseen->invisible = true;
    free_object(kind_dagger);
    // Being invisible does not let the monster slip past a thrown object as it does past the
    // camera flash. The square then remembers the marker for an unseen monster.
    EXPECT_EQ(walk(1, 0, 8, thrown_weapon), unseen);
    EXPECT_EQ(level_cell(23, 9).remembered, glyph_invisible);
}

TEST_F(BeamWalker, AKickedObjectStopsInWaterAndAnythingFlyingStopsOnASink) {
    free_object(kind_dagger);
    set(24, 9, terrain_pool);
    EXPECT_EQ(walk(1, 0, 10, kicked_weapon), nullptr);
    EXPECT_EQ(ended_x(), 24);
    EXPECT_EQ(walk(1, 0, 10, thrown_weapon), nullptr);
    EXPECT_EQ(ended_x(), 30) << "a thrown object flies over water";
    set(24, 9, terrain_sink);
    EXPECT_EQ(walk(1, 0, 10, thrown_weapon), nullptr);
    EXPECT_EQ(ended_x(), 24);
    free_object(kind_expensive_camera);
    EXPECT_EQ(walk(1, 0, 10, flashed_light), nullptr);
    EXPECT_EQ(ended_x(), 30) << "the flash goes past a sink";
}

TEST_F(BeamWalker, AThrownIronBallStopsAtABoulder) {
    put(kind_boulder, 24, 9);
    free_object(kind_heavy_iron_ball);
    EXPECT_EQ(walk(1, 0, 10, thrown_weapon), nullptr);
    // The ball ends on the boulder's own square, not on the one before it as with a wall or a shut
    // door.
    EXPECT_EQ(ended_x(), 24);
    EXPECT_TRUE(said("The heavy iron ball hits a boulder.")) << all_lines();
}

// The boomerang thrown east: two steps east, then a turn after every step
// but the sixth, round to the hero's own square on the tenth.
constexpr int boomerang_east[10][2] = {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3},
                                       {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {0, 0}};

TEST_F(BeamWalker, ABoomerangThrownEastTurnsAtStepsOneToFourAndSixToNine) {
    // A newt is put on each of the first nine squares of the curve in turn and taken away again,
    // so every throw must run the curve up to that square and stop there. The tenth square is the
    // hero's own and is left to the catch below.
    for (int step = 0; step < 9; ++step) {
        SCOPED_TRACE(step);
        monster *m = put_monster(mk_newt, hero.x + boomerang_east[step][0], hero.y + boomerang_east[step][1]);
        EXPECT_EQ(boomerang_path(1, 0), m);
        EXPECT_EQ(ended_x(), m->x);
        EXPECT_EQ(ended_y(), m->y);
        remove_monster_at(m->x, m->y);
    }
    // Squares beside the curve are never reached.
    put_monster(mk_newt, hero.x + 3, hero.y);
    put_monster(mk_newt, hero.x + 1, hero.y + 1);
    // Dexterity 25 is above every roll below 20, so the catch is certain and the returned
    // &hero_monster shows that the whole curve was flown past both newts.
    hero.attributes.attr_current[attr_dex] = 25;
    EXPECT_EQ(boomerang_path(1, 0), &hero_monster);
}

TEST_F(BeamWalker, TheHeroCatchesTheReturningBoomerangByDexterityUnlessFumbling) {
    hero.attributes.attr_current[attr_dex] = 25;
    EXPECT_EQ(boomerang_path(1, 0), &hero_monster);
    EXPECT_EQ(ended_x(), hero.x);
    EXPECT_EQ(ended_y(), hero.y);
    EXPECT_TRUE(said("You skillfully catch the boomerang.")) << all_lines();

    movement_lines().clear();
    // Dexterity is still 25 here, so fumbling alone is what spoils the catch.
    hero.properties[prop_fumbling].intrinsic = from_outside;
    EXPECT_EQ(boomerang_path(1, 0), nullptr);
    EXPECT_FALSE(said("You skillfully catch the boomerang."));
    EXPECT_TRUE(said("You are hit by a boomerang!") || said("You are hit by a boomerang.") ||
                said("You are almost hit by a boomerang."))
        << all_lines();

    // A clumsy hero catches it only when a roll below 20 is below Dexterity.
    hero.properties[prop_fumbling].intrinsic = 0;
    hero.attributes.attr_current[attr_dex] = 4;
    int caught = 0;
    for (int i = 0; i < 400; ++i) {
        // A boomerang that is not caught can hit the hero, so his hit points are restored before
        // each throw to keep damage from adding up over the 400.
        hero.hp = 30;
        caught += boomerang_path(1, 0) == &hero_monster;
    }
    // Dexterity 4 wins on rolls 0 to 3, 4 in 20, or about 80 of 400 throws. The bounds leave 30 on
    // either side for chance.
    EXPECT_GT(caught, 50);
    EXPECT_LT(caught, 110) << "about 4 in 20";
}

TEST_F(BeamWalker, ABoomerangStopsBeforeAWall) {
    // Thrown north from the room's top row: the wall is the first square.
    place_hero(20, 3);
    EXPECT_EQ(boomerang_path(0, -1), nullptr);
    EXPECT_EQ(ended_x(), 20);
    EXPECT_EQ(ended_y(), 3);
}

TEST_F(BeamWalker, DamagePunctuationByTheDamage) {
    struct punctuation_case {
        int damage;
        const char *mark;
    };
    // The change from a full stop to an exclamation mark falls between 4 and 5, so both sides of
    // it are tried; a negative damage gets a question mark.
    for (const punctuation_case &c : {punctuation_case{-1, "?"}, {0, "."}, {4, "."}, {5, "!"}, {40, "!"}})
        EXPECT_STREQ(damage_punctuation(c.damage), c.mark) << c.damage;
}

TEST_F(BeamWalker, HitAndMissLinesNameTheMonsterOnlyWhenItCanBeToldApart) {
    monster *m = put_monster(mk_jackal, 24, 9);
    beam_hit_position = {24, 9};
    struct line_case {
        bool verbose;
        bool in_sight;
        const char *hit;
        const char *miss;
    };
    const line_case cases[] = {
        {true, true, "The wand hits the jackal!", "The wand misses the jackal."},
        {false, true, "The wand hits it.", "The wand misses it."},
        {true, false, "The wand hits it.", "The wand misses it."},
    };
    for (const line_case &c : cases) {
        SCOPED_TRACE(c.hit);
        gflags.verbose = c.verbose;
        // Blindness and invisibility are not undone inside the loop, so the row that is out of
        // sight has to come last. The hero is placed again after he is blinded.
        if (!c.in_sight) {
            m->invisible = true;
            beam_hit_position = {24, 9};
            set(24, 9, terrain_room);
            hero.properties[prop_blinded].intrinsic = from_outside;
            place_hero(20, 9);
        }
        movement_lines().clear();
        report_hit("wand", m, "!");
        report_miss("wand", m);
        ASSERT_EQ(movement_lines().size(), 2u) << all_lines();
        EXPECT_EQ(movement_lines()[0], c.hit);
        EXPECT_EQ(movement_lines()[1], c.miss);
    }
    // Engulfed by it, the hero knows what was hit.
    hero.state_bits |= state_engulfed;
    // The monster is still invisible and the hero still blind, so only the engulfing can account
    // for the name and the kept exclamation mark.
    hero.holder = m;
    movement_lines().clear();
    gflags.verbose = true;
    report_hit("dagger", m, "!");
    EXPECT_EQ(movement_lines().back(), std::string("The dagger hits ") + monster_the_name(m) + "!")
        << "not the unseen line, which ends in a full stop";
    hero.state_bits = 0;
    hero.holder = nullptr;
}

}  // namespace
