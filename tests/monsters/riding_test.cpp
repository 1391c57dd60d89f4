// Steeds and riding: the saddling chance, mounting and its refusals, the
// Knight's steady hand, dismounting with nowhere to stand, and the riding
// skill's practice; figurines set down beside the hero.

#include <algorithm>

#include "combat/combat.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_transfers.h"
#include "monsters/pets.h"
#include "objects/inventory.h"
#include "objects/objects.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Drives mounting, dismounting, riding practice and figurines against the live game state, then
// compares the hero's fields, the monster grid and the message lines. Tests that ride build a
// mount with saddled_pony and usually put the hero on it through climb_onto_steed, whose second
// argument forces the mount so that no roll can refuse it. The number given to dismount_hero picks
// the way off: 6 is getting down by choice, 2 is being thrown. The hero and the level outlive a
// single pass, so tests that loop put back terrain, position and steed before going round again.
// The fixture fixes the random seed and unseats the hero at the end.
class Riding : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        seed_random(11);
        hero_role.pet_kind = -1;
        hero.ride_turns = 0;
    }
    void TearDown() override {
        hero.steed = nullptr;
        ToolTest::TearDown();
    }
    // A saddled tame pony next to the hero.
    monster *saddled_pony(int x, int y) {
        monster *m = spawn_monster(mk_pony, x, y, spawn::pet_extension | spawn::no_inventory);
        EXPECT_NE(m, nullptr);
        init_pet_ext(m);
        m->asleep = false;
        m->can_move = true;
        // The saddle is recorded on both sides, as a bit in the pony's worn mask and as the
        // object's own mask. It has to be in the pony's inventory first, because the masks only
        // describe an object already carried.
        object *saddle = plain(kind_saddle);
        monster_takes_object(m, saddle);
        m->worn_mask |= worn_bit_saddle;
        saddle->worn_mask = worn_bit_saddle;
        return m;
    }
    // Walls on every square around the hero but the pony's.
    void wall_in(int keep_x, int keep_y) {
        // The arguments are map coordinates, not offsets. With 0, 0 no square is spared unless the
        // hero stands beside that corner, so all eight neighbours turn to wall while the hero's
        // own square keeps its terrain.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if ((dx || dy) && !(hero.x + dx == keep_x && hero.y + dy == keep_y))
                    level_cell(hero.x + dx, hero.y + dy).terrain = terrain_vwall;
    }
};

TEST_F(Riding, TheSaddlingChanceOfAHostileLevelTenMonster) {
    monster *m = put_monster(mk_pony, hero.x + 1, hero.y);
    m->level = 10;
    hero.experience_level = 1;
    hero.attributes.attr_current[attr_dex] = hero.attributes.attr_current[attr_cha] = 10;
    hero.skills[skill_riding].level = skill_basic;
    // 10 + 5 + 0 + 5 - 100, before the skill.
    EXPECT_EQ(saddle_chance(m), -80);
    // Unskilled costs 20 against Basic: -80 - 20 = -100. The chance is not clamped at zero, which
    // lets the terms be checked even where saddling is hopeless.
    hero.skills[skill_riding].level = skill_unskilled;
    EXPECT_EQ(saddle_chance(m), -100);
}

TEST_F(Riding, MountingAndDismountingByChoice) {
    monster *pony = saddled_pony(hero.x + 1, hero.y);
    // This mount is not forced and so may fail; high tameness and a high hero level keep the
    // outcome from hanging on a roll.
    pony->tameness = 20;
    hero.experience_level = 20;
    ASSERT_TRUE(climb_onto_steed(pony, false)) << all_said();
    EXPECT_EQ(hero.steed, pony);
    EXPECT_EQ(hero.x, pony->x);
    EXPECT_NE(unburied_monster_at(hero.x, hero.y), pony) << "off the grid while ridden";
    EXPECT_TRUE(said("You mount the saddled pony.")) << all_said();

    // Walls all round: the hero stays mounted.
    wall_in(0, 0);
    dismount_hero(6);
    EXPECT_TRUE(said("You can't. There isn't anywhere for you to stand.")) << all_said();
    EXPECT_EQ(hero.steed, pony);

    // With a single neighbour open the landing square is certain, so x + 1 can be expected
    // whatever order the squares are tried in.
    level_cell(hero.x + 1, hero.y).terrain = terrain_room;
    int x = hero.x;
    dismount_hero(6);
    EXPECT_EQ(hero.steed, nullptr);
    EXPECT_EQ(hero.x, x + 1);
    EXPECT_EQ(unburied_monster_at(x, hero.y), pony) << "the pony stays on the old square";
}

// Thrown with no square anywhere to land, the hero stays where it was and
// the steed, with no room of its own either, dies at the hero's hand; with
// one free square further off the hero lands there and the steed stays.
TEST_F(Riding, AThrownRiderWithNowhereToLandKeepsTheSquareAndTheSteedDies) {
    for (bool far_square : {false, true}) {
        monster *pony = saddled_pony(hero.x + 1, hero.y);
        ASSERT_TRUE(climb_onto_steed(pony, true));
        int x = hero.x, y = hero.y;
        // Walling the neighbours would not be enough, since a thrown rider may land further away.
        // The whole map but the hero's square becomes stone, and this happens after mounting,
        // which needs the pony's square.
        for (int cx = 0; cx < map_columns; ++cx)
            for (int cy = 0; cy < map_rows; ++cy)
                if (cx != x || cy != y) level_cell(cx, cy).terrain = terrain_stone;
        if (far_square) level_cell(x + 3, y).terrain = terrain_room;
        hero.hp = hero.hp_max = 100;
        int record = hero.alignment_record;
        dismount_hero(2);
        EXPECT_TRUE(said("You are thrown off of your pony!")) << all_said();
        EXPECT_EQ(hero.steed, nullptr);
        if (!far_square) {
            EXPECT_EQ(hero.x, x);
            EXPECT_LE(pony->hit_points, 0) << "no square for the pony either";
            EXPECT_LT(hero.alignment_record, record);
        } else {
            EXPECT_EQ(hero.x, x + 3);
            EXPECT_GT(pony->hit_points, 0);
            EXPECT_EQ(unburied_monster_at(x, y), pony);
        }
        // A pony that survived still stands on the grid and must leave it before the next pass;
        // one that died may hold no square, hence the identity check.
        if (unburied_monster_at(pony->x, pony->y) == pony) remove_monster_at(pony->x, pony->y);
        for (int cx = 0; cx < map_columns; ++cx)
            for (int cy = 0; cy < map_rows; ++cy) level_cell(cx, cy).terrain = terrain_room;
        hero.x = x;
        hero.y = y;
        // A throw can hurt the legs, and that would carry over into the next pass's mounting.
        hero.properties[prop_wounded_legs] = {};
        shown_lines().clear();
    }
}

// Getting off over water leaves the steed in it: one that cannot swim
// drowns at the hero's hand and costs a point of alignment; a swimmer lives.
TEST_F(Riding, DismountingOverWaterDrownsASteedThatCannotSwim) {
    for (bool swims : {false, true}) {
        monster *pony = saddled_pony(hero.x + 1, hero.y);
        ASSERT_TRUE(climb_onto_steed(pony, true));
        // The kind changes only once the hero is mounted, so both passes mount the same saddled
        // pony and differ just in whether the steed can swim.
        if (swims) pony->kind = kind_of(mk_crocodile);
        int x = hero.x, y = hero.y;
        level_cell(x, y).terrain = terrain_pool;
        int record = hero.alignment_record;
        dismount_hero(6);
        EXPECT_EQ(hero.steed, nullptr);
        // Both coordinates are folded into one number, so a move along either axis shows.
        // Different squares get different numbers as long as y stays below 100.
        EXPECT_NE(hero.x * 100 + hero.y, x * 100 + y) << "the hero is on dry land";
        EXPECT_NE(all_said().find(" falls into the water!"), std::string::npos) << all_said();
        EXPECT_EQ(pony->hit_points > 0, swims);
        if (swims) EXPECT_EQ(hero.alignment_record, record);
        else EXPECT_LT(hero.alignment_record, record);
        if (unburied_monster_at(pony->x, pony->y) == pony) remove_monster_at(pony->x, pony->y);
        level_cell(x, y).terrain = terrain_room;
        hero.x = x;
        hero.y = y;
        shown_lines().clear();
    }
}

TEST_F(Riding, AKnightNeverLosesTamenessTryingToMount) {
    struct mount_case {
        int role;
        int lost;
    };
    for (const mount_case &c : {mount_case{role_knight, 0}, mount_case{role_valkyrie, 1}}) {
        // The whole role is copied over the fixture's, pet_kind included, which is why both are
        // set again after the loop.
        hero_role = role_table[c.role];
        monster *pony = saddled_pony(hero.x + 1, hero.y);
        pony->tameness = 10;
        // Fumbling makes the unforced attempt fail, but tameness is charged before that: the
        // Valkyrie's pony goes from 10 to 9, the Knight's stays at 10.
        hero.properties[prop_fumbling].intrinsic = 100;  // every try slips
        climb_onto_steed(pony, false);
        EXPECT_EQ(pony->tameness, 10 - c.lost) << role_table[c.role].name_male;
        hero.properties[prop_fumbling].intrinsic = 0;
        hero.steed = nullptr;
        remove_monster_no_corpse(pony);
        // Removed monsters stay on the list until this call releases them; the next pass then
        // places its pony on the same square.
        dmonsfree();
        hero.hp = 100;
    }
    hero_role = role_info{};
    hero_role.pet_kind = -1;
    // The try that brings tameness to 0 fails with "resists".
    monster *pony = saddled_pony(hero.x + 1, hero.y);
    // One point is lost for trying, 1 - 1 = 0, and a pony with no tameness left refuses before any
    // slip is considered.
    pony->tameness = 1;
    EXPECT_FALSE(climb_onto_steed(pony, false));
    EXPECT_TRUE(said("The saddled pony resists!")) << all_said();
}

TEST_F(Riding, TheFirstRidingPracticeComesOnThe101stTurn) {
    monster *pony = saddled_pony(hero.x + 1, hero.y);
    // Setting the field directly skips the mounting code, so the count starts from the zero stored
    // by SetUp.
    hero.steed = pony;
    hero.skills[skill_riding].level = skill_basic;
    int before = hero.skills[skill_riding].practice;
    // The count has to pass 100, not just reach it: a hundred ticks leave practice unchanged and
    // the next one adds a point.
    for (int turn = 1; turn <= 100; ++turn) riding_practice_tick();
    EXPECT_EQ(hero.skills[skill_riding].practice, before);
    riding_practice_tick();
    EXPECT_EQ(hero.skills[skill_riding].practice, before + 1);
    hero.steed = nullptr;
}

TEST_F(Riding, AFigurineOfAXornGoesIntoAWallAndOneOfAGiantOntoABoulder) {
    struct spot_case {
        int kind;
        bool wall, boulder;
        bool fits;
    };
    // Each obstacle is tried with a kind that can share the square and with a jackal that cannot,
    // so a refusal is due to the kind and not to the square alone.
    const spot_case cases[] = {
        {mk_xorn, true, false, true},
        {mk_jackal, true, false, false},
        {mk_giant, false, true, true},
        {mk_jackal, false, true, false},
    };
    for (const spot_case &c : cases) {
        map_pos at{static_cast<int8_t>(hero.x + 2), static_cast<int8_t>(hero.y)};
        level_cell(at.x, at.y).terrain = c.wall ? terrain_vwall : terrain_room;
        object *boulder = nullptr;
        if (c.boulder) {
            boulder = plain(kind_boulder);
            place_object(boulder, at.x, at.y);
        }
        object *fig = plain(kind_figurine);
        fig->corpse_kind = c.kind;
        EXPECT_EQ(check_figurine_spot(fig, &at, false), c.fits) << monster_kinds[c.kind].name;
        free_object_tree(fig);
        // The boulder lies on the floor and must be unlinked from its lists before it is freed.
        // The figurine was never placed, so it can be freed directly.
        if (boulder) {
            obj_extract_self(boulder);
            free_object_tree(boulder);
        }
        level_cell(at.x, at.y).terrain = terrain_room;
    }
    EXPECT_TRUE(said("You cannot place a figurine in solid rock!")) << all_said();
    EXPECT_TRUE(said("You cannot fit the figurine on the boulder.")) << all_said();
}

TEST_F(Riding, AnAppliedFigurineComesAlive) {
    object *fig = carry(kind_figurine);
    fig->corpse_kind = mk_jackal;
    // The reply is the direction key for east, which is why the jackal is looked for at x + 1.
    answer("l");
    EXPECT_EQ(apply_figurine(fig), 1);
    // The pointer is passed by reference and cleared when the figurine is used up, so the caller
    // is not left holding a freed object.
    EXPECT_EQ(fig, nullptr);
    EXPECT_TRUE(said("You set the figurine beside you and it transforms.")) << all_said();
    monster *m = unburied_monster_at(hero.x + 1, hero.y);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, kind_of(mk_jackal));
}

TEST_F(Riding, ACursedFigurineInThePackComesAliveNextToTheHeroByItsTimer) {
    object *fig = carry(kind_figurine);
    fig->corpse_kind = mk_jackal;
    fig->cursed = true;
    // The timer's action is called directly, with the current time as its due time, instead of
    // letting turns pass.
    fig_transform(fig, world_clock);
    EXPECT_TRUE(said("You see a jackal drop out of your pack!")) << all_said();
    for (const object *o = invent; o; o = o->next) EXPECT_NE(o->kind, kind_figurine) << "the figurine is gone";
    monster *near = nullptr;
    for (monster *m = fmon; m; m = m->next)
        if (m->kind == kind_of(mk_jackal)) near = m;
    ASSERT_NE(near, nullptr);
    // A squared distance of 2 is a diagonal neighbour, 1 + 1; two squares away in a straight line
    // would already give 4.
    EXPECT_LE(squared_distance(near->x, near->y, hero.x, hero.y), 2);
}

}  // namespace
