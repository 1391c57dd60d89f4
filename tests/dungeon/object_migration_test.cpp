// Objects between levels: which ways down take an object and where to, the
// ladder that always takes it and the up ladder it arrives on, breakage on
// the way, and the objects a falling hero takes along.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/map_geometry.h"
#include "dungeon/dungeon.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "display/vision.h"
#include "monsters/monster_kinds.h"
#include "tests/dungeon/level_change_fixture.h"

namespace {

// Sends objects off the level, through send_object_downstairs, drop_objects_below or by hand, and
// follows them through migrating_objects, the global list where they wait. While an object waits
// there, its x holds the dungeon number, its y the level number and its worn_mask the arrival
// code, so these fields do not have their usual meaning. The list empties when the hero reaches
// the level or deliver_migrated_objects is called. The ladder tests call make_down_ladder first,
// which needs the level's down stairs to be in place.
class ObjectMigration : public LevelChange {
protected:
    // A floor square of a room next to the down stairs made into a ladder.
    void make_down_ladder() {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                int x = down_stairs.x + dx, y = down_stairs.y + dy;
                // The map bounds are tested before level_cell is read, as a neighbour of the
                // stairs may lie off the map. Monsters and traps are ruled out so that nothing but
                // the ladder acts on an object there.
                if ((dx || dy) && on_playable_map(x, y) && level_cell(x, y).terrain == terrain_room &&
                    !unburied_monster_at(x, y) && !trap_at_spot(x, y)) {
                    level_cell(x, y).terrain = terrain_ladder;
                    // The terrain alone does not make a way down: down_ladder has to name the same
                    // square, and the tests take their coordinates from it. The false here is true
                    // for the up ladder further on.
                    down_ladder = stairway{static_cast<int8_t>(x), static_cast<int8_t>(y), {}, false, nullptr};
                    return;
                }
            }
        // FAIL leaves only this helper, so the calling test goes on with down_ladder as it was.
        FAIL() << "no floor next to the down stairs";
    }
    // Counts list entries, not pieces: a stack of five rocks counts once.
    int migrating_count() {
        int n = 0;
        for (object *o = migrating_objects; o; o = o->next) ++n;
        return n;
    }
    // The whole line must match, and any line since the messages were last cleared will do.
    bool said(const std::string &line) {
        for (const std::string &m : level_messages())
            if (m == line) return true;
        return false;
    }
};

TEST_F(ObjectMigration, WaysDownAndWhereTheyLead) {
    ASSERT_NE(down_stairs.x, 0);
    int sx = down_stairs.x, sy = down_stairs.y;
    // down_exit_kind returns the arrival code and also sets gate_phrase, so the phrase is checked
    // straight after the call that set it.
    EXPECT_EQ(down_exit_kind(sx, sy), arrival_up_stairs);
    EXPECT_STREQ(gate_phrase, "down the stairs");
    level_id to;
    ASSERT_TRUE(where_objects_fall(&to, arrival_up_stairs));
    EXPECT_EQ(to.level, 2);

    // A trap door counts only once it has been seen.
    int tx = sx, ty = sy - 1;
    // Stairs in the top row of a room have wall above them; the square below is used then.
    if (level_cell(tx, ty).terrain != terrain_room) ty = sy + 1;
    level_trap *door = create_trap_at(tx, ty, trap_trap_door);
    ASSERT_NE(door, nullptr);
    door->seen = false;
    EXPECT_EQ(down_exit_kind(tx, ty), arrival_nowhere);
    door->seen = true;
    EXPECT_EQ(down_exit_kind(tx, ty), int(migrate_to_random_place));
    EXPECT_STREQ(gate_phrase, "through the trap door");
    ASSERT_TRUE(where_objects_fall(&to, migrate_to_random_place));
    EXPECT_EQ(to.level, 2);

    object *o = make_object(kind_rock, true, false);
    door->seen = false;
    EXPECT_FALSE(send_object_downstairs(o, tx, ty, false)) << "an unseen trap door keeps what lands on it";
    // A refused object still belongs to the caller, who has to free it.
    dealloc_obj(o);

    // Nothing falls from the bottom level through a hole.
    make_level(main_levels, 7);
    EXPECT_FALSE(where_objects_fall(&to, migrate_to_random_place));
    EXPECT_EQ(down_exit_kind(0, 0), arrival_nowhere);
}

TEST_F(ObjectMigration, StairsTakeAboutOneObjectInThree) {
    int fell = 0;
    for (int i = 0; i < 300; ++i) {
        object *o = make_object(kind_rock, true, false);
        // True means the object was taken over, and the caller must let go of it. False leaves it
        // with the caller.
        if (send_object_downstairs(o, down_stairs.x, down_stairs.y, false)) ++fell;
        else dealloc_obj(o);
    }
    // One in three of 300 is 100 on average with a spread of about 8, so the bounds of 70 and 130
    // leave room for chance but would catch a rate of a half or a sixth.
    EXPECT_GT(fell, 70);
    EXPECT_LT(fell, 130);
    EXPECT_EQ(migrating_count(), fell);
    for (object *o = migrating_objects; o; o = o->next) {
        // Dungeon 0, level 2: the level below the one the stairs are on.
        EXPECT_EQ(o->x, 0);
        EXPECT_EQ(o->y, 2);
        EXPECT_EQ(o->worn_mask, uint32_t(arrival_up_stairs));
    }
}

TEST_F(ObjectMigration, AnObjectOnADownLadderArrivesOnTheUpLadderBelow) {
    // Level 2 gets an up ladder, kept in its level file.
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    ASSERT_EQ(hero.level.level, 2);
    int lx = 0, ly = 0;
    // Both loops stop once lx is set. Since x starts at 1, an lx of 0 can only mean that no square
    // was found.
    for (int x = 1; x < map_columns && !lx; ++x)
        for (int y = 0; y < map_rows && !lx; ++y)
            if (level_cell(x, y).terrain == terrain_room && !is_stair_square(x, y) && !trap_at_spot(x, y) &&
                !unburied_monster_at(x, y) && !current_level.objects[x][y] && (x != hero.x || y != hero.y))
                lx = x, ly = y;
    ASSERT_NE(lx, 0);
    level_cell(lx, ly).terrain = terrain_ladder;
    // The ladder has to be complete, terrain and up_ladder both, before the hero leaves, because
    // leaving is what stores level 2.
    up_ladder = stairway{static_cast<int8_t>(lx), static_cast<int8_t>(ly), {}, true, nullptr};
    ASSERT_EQ(go_up_command(), 1);
    ASSERT_EQ(hero.level.level, 1);

    make_down_ladder();
    int sent = 0;
    for (int i = 0; i < 12; ++i) {
        object *o = make_object(i % 2 ? kind_rock : kind_boulder, true, false);
        // Twelve objects in a row would pass at the one in three of the stairs only about once in
        // 530,000 tries, so a ladder treated like stairs would fail here.
        ASSERT_TRUE(send_object_downstairs(o, down_ladder.x, down_ladder.y, false)) << "a ladder always takes it";
        EXPECT_EQ(o->worn_mask, uint32_t(arrival_up_ladder));
        // Pieces are summed rather than objects, so stacks may join or split while they scatter
        // without upsetting the comparison with what is found below.
        sent += o->quantity;
    }
    put_hero_at(down_ladder.x, down_ladder.y);
    ASSERT_EQ(go_down_command(), 1);
    ASSERT_EQ(hero.level.level, 2);
    EXPECT_EQ(hero.x, lx);
    EXPECT_EQ(migrating_count(), 0);
    // Each arrival is scattered from the ladder by a blast of 1 or 2.
    int here = 0;
    // Two squares each way covers the longest blast, a square of 5 by 5 around the ladder, clipped
    // at the map's edge.
    for (int x = lx - 2; x <= lx + 2; ++x)
        for (int y = ly - 2; y <= ly + 2; ++y)
            if (within_map_array(x, y))
                for (object *o = current_level.objects[x][y]; o; o = o->nexthere) {
                    // The arrival code must be gone by now, or the object would look as if it were
                    // worn.
                    EXPECT_EQ(o->worn_mask, 0u);
                    if (o->kind == kind_rock || o->kind == kind_boulder) here += o->quantity;
                }
    // The new level may hold rocks of its own near the ladder too.
    EXPECT_GE(here, sent) << "every object lies at most two squares from the up ladder";
}

TEST_F(ObjectMigration, WhatBreaksOnTheWayIsHeardAndGone) {
    make_down_ladder();
    struct break_case {
        int kind;
        const char *heard;
        int luck_change;
    } cases[] = {
        {kind_egg, "You hear a muffled splat.", 0},
        {kind_mirror, "You hear a muffled crash.", -2},
    };
    for (const break_case &c : cases) {
        hero.luck = 0;
        level_messages().clear();
        // Seeding again for each case makes its draws independent of the cases before it.
        seed_random(5);
        object *o = make_object(c.kind, true, false);
        // A broken object also gives true, as it has left the caller's hands; o must not be used
        // after this.
        ASSERT_TRUE(send_object_downstairs(o, down_ladder.x, down_ladder.y, false));
        EXPECT_TRUE(said(c.heard)) << c.heard;
        EXPECT_EQ(hero.luck, c.luck_change);
        EXPECT_EQ(migrating_count(), 0) << "it never arrives below";
    }
}

// Eggs the hero laid, of a kind the hero knows, cost luck as they break on
// the way down: one a egg, at most five.
TEST_F(ObjectMigration, TheHerosOwnEggsCostLuckAsTheyBreak) {
    make_down_ladder();
    // Three eggs stay under the limit and cost 3, eight would cost 8 but stop at 5, and three that
    // the hero did not lay cost nothing.
    struct egg_case {
        bool laid_by_hero;
        int quantity;
        int luck_change;
    } cases[] = {{true, 3, -3}, {true, 8, -5}, {false, 3, 0}};
    for (const egg_case &c : cases) {
        hero.luck = 0;
        seed_random(5);
        object *egg = make_object(kind_egg, true, false);
        egg->quantity = c.quantity;
        // On an egg, an enchantment of 1 marks it as laid by the hero.
        egg->enchantment = c.laid_by_hero ? 1 : 0;
        egg->corpse_kind = mk_human;
        level_messages().clear();
        ASSERT_TRUE(send_object_downstairs(egg, down_ladder.x, down_ladder.y, false));
        EXPECT_TRUE(said("You hear a muffled splat."));
        EXPECT_EQ(hero.luck, c.luck_change) << c.quantity << (c.laid_by_hero ? " laid by the hero" : "");
    }
}

TEST_F(ObjectMigration, AFallingHeroTakesPartOfThePileAlong) {
    int x = down_stairs.x, y = down_stairs.y;
    for (int i = 0; i < 60; ++i) make_object_at(kind_rock, x, y, true, false);
    // The last argument is the level the objects go to and comes back as their y.
    drop_objects_below(nullptr, x, y, 5);
    int fell = migrating_count();
    // The bounds count heaps, so the rocks must lie as separate entries in the pile; merged into
    // one heap they could add no more than one.
    EXPECT_GT(fell, 5);
    EXPECT_LT(fell, 40);
    for (object *o = migrating_objects; o; o = o->next) {
        EXPECT_EQ(o->y, 5);
        EXPECT_EQ(o->worn_mask, uint32_t(arrival_with_hero));
    }
}

TEST_F(ObjectMigration, AnArrivalStaysOnItsSquareAndPushesWhatLayThereAside) {
    // The hero's square, as for objects falling with the hero.
    put_hero_at(down_stairs.x, down_stairs.y);
    int sx = hero.x, sy = hero.y;
    ASSERT_NE(sx, 0);
    // The head is read again on each pass because obj_extract_self takes the object out of the
    // pile; it has to be out before it is freed.
    while (object *o = current_level.objects[sx][sy]) {
        obj_extract_self(o);
        dealloc_obj(o);
    }
    int pushed_aside = 0, arrival_stayed = 0;
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 6; ++i) place_object(make_object(kind_dagger, true, false), sx, sy);
        object *arrival = make_object(kind_crystal_ball, true, false);
        add_to_migration(arrival);
        // The destination is the hero's present level, so the delivery below takes the object at
        // once, with no change of level.
        arrival->x = hero.level.dungeon;
        arrival->y = hero.level.level;
        arrival->worn_mask = uint32_t(arrival_with_hero);
        deliver_migrated_objects();
        EXPECT_EQ(migrating_count(), 0);
        bool found = false;
        for (object *o = current_level.objects[sx][sy]; o; o = o->nexthere) {
            if (o == arrival) found = true;
            else if (o->kind == kind_dagger) --pushed_aside;
        }
        EXPECT_TRUE(found) << "the arrival is never scattered";
        arrival_stayed += found;
        // Daggers still on the square were subtracted in the loop, so adding the six placed leaves
        // those that moved: with two still there, -2 + 6 = 4.
        pushed_aside += 6;
        // Clear the stairs and the squares around for the next round.
        for (int x = sx - 2; x <= sx + 2; ++x)
            for (int y = sy - 2; y <= sy + 2; ++y)
                if (within_map_array(x, y))
                    for (object *o = current_level.objects[x][y], *next; o; o = next) {
                        // The next link is saved first, since o may be freed before the loop moves
                        // on.
                        next = o->nexthere;
                        if (o == arrival || o->kind == kind_dagger) {
                            obj_extract_self(o);
                            dealloc_obj(o);
                        }
                    }
    }
    EXPECT_EQ(arrival_stayed, 10);
    // The sum covers all ten rounds, so a single round may leave every dagger in place.
    EXPECT_GT(pushed_aside, 0) << "what lay there is flung aside";
}

// The line a seen object falling down the ladder gives: "The" in front of
// its name, also for the corpse of a unique kind without a personal name.
TEST_F(ObjectMigration, TheFallingLineNamesTheObjectWithItsArticle) {
    make_down_ladder();
    // The line is given for a seen object only, so the square is put in sight by hand. The rows
    // are indexed y first, the other way round from level_cell.
    current_sight.rows[down_ladder.y][down_ladder.x] |= sight_in_sight | sight_could_see;
    ASSERT_TRUE(is_in_sight(down_ladder.x, down_ladder.y));
    struct corpse_case {
        int kind;
        bool article;
    } cases[] = {{mk_human, true}, {mk_oracle, true}};
    for (const corpse_case &c : cases) {
        object *corpse = make_object(kind_corpse, false, false);
        ASSERT_NE(corpse, nullptr);
        corpse->corpse_kind = c.kind;
        // The expected line is put together before the corpse is sent, while the test still owns
        // it.
        std::string line = std::string(c.article ? "The " : "") + object_short_name(corpse) + " falls down the ladder.";
        level_messages().clear();
        ASSERT_TRUE(send_object_downstairs(corpse, down_ladder.x, down_ladder.y, false));
        EXPECT_TRUE(said(line)) << line << " / " << (level_messages().empty() ? "" : level_messages().back());
    }
}

}  // namespace
