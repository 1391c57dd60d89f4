// The ray engine: where a ray goes (its range, bounces off walls and
// corners, shut doors), what it costs to hit, the hero's fireball, the hero
// on the ray's square, and a few of the effects on monsters and the hero.
// The ray's path is read from the webs it burns: fire burns a web on every
// square it crosses and costs no range for it.

#include <cstdlib>
#include <set>
#include <utility>

#include "combat/combat.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "objects/inventory.h"
#include "objects/objects.h"
#include "tests/core/movement_fixture.h"

namespace {

using square = std::pair<int, int>;

class RayEngine : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(10, 3, 40, 15);
        place_hero(12, 14);
    }
    // A web on every floor square of the room.
    void spin_webs() {
        for (int x = 10; x <= 40; ++x)
            for (int y = 3; y <= 15; ++y)
                if (!(x == hero.x && y == hero.y)) put_trap(trap_web, x, y);
    }
    std::set<square> burnt() {
        std::set<square> out;
        for (int x = 10; x <= 40; ++x)
            for (int y = 3; y <= 15; ++y)
                if (!trap_at_spot(x, y) && !(x == hero.x && y == hero.y)) out.insert({x, y});
        return out;
    }
    // The range the next ray will draw from the generator as it stands.
    int next_range(int seed) {
        seed_random(seed);
        int range = 7 + rand_below(7);
        seed_random(seed);
        return range;
    }
};

TEST_F(RayEngine, AStraightRayBouncesBackFromAWallAndEachBounceCostsOneSquare) {
    spin_webs();
    int range = next_range(11);
    // From (39, 9) east: 40, the wall at 41 (a step and the bounce), then
    // west for what is left.
    fire_ray(-31, 6, 39, 9, 1, 0);
    int steps_back = range - 2 - 1;
    std::set<square> row;
    for (square s : burnt()) {
        EXPECT_EQ(s.second, 9) << "a straight ray stays on its row";
        row.insert(s);
    }
    int westmost = 41 - steps_back;
    EXPECT_TRUE(row.count({westmost, 9})) << "range " << range;
    EXPECT_FALSE(row.count({westmost - 1, 9})) << "the bounce cost one square";
    EXPECT_TRUE(said("Bolt of fire bounces!")) << all_lines();
}

TEST_F(RayEngine, ADiagonalRayIntoACornerTurnsStraightBackAndAlongAWallMirrors) {
    spin_webs();
    seed_random(3);
    fire_ray(-31, 6, 38, 5, 1, -1);  // (39,4) (40,3) and the corner at (41,2)
    std::set<square> back = burnt();
    for (square s : back) EXPECT_EQ(s.first - 38, 5 - s.second) << "back along its own diagonal";
    EXPECT_TRUE(back.count({37, 6}));

    while (level_trap *t = current_level.traps) {
        current_level.traps = t->next;
        std::free(t);
    }
    movement_lines().clear();
    spin_webs();
    seed_random(3);
    fire_ray(-31, 6, 30, 5, 1, -1);  // (31,4) (32,3) and the wall at (33,2)
    std::set<square> path = burnt();
    EXPECT_TRUE(path.count({31, 4}));
    EXPECT_TRUE(path.count({32, 3}));
    EXPECT_TRUE(path.count({34, 3})) << "mirrored: it goes on east, now downwards";
    EXPECT_TRUE(path.count({35, 4}));
    EXPECT_FALSE(path.count({29, 6})) << "not reversed";
}

TEST_F(RayEngine, AShutDoorEndsEveryRayWhetherItBreaksOrAbsorbsIt) {
    set(41, 9, terrain_door, door_closed | cell_lit);
    set(42, 9, terrain_corridor);
    set(43, 9, terrain_corridor);
    put_trap(trap_web, 42, 9);
    place_hero(12, 14);
    seed_random(1);
    fire_ray(1, 6, 38, 9, 1, 0);
    EXPECT_EQ(level_cell(41, 9).flags & door_state_mask, door_none) << "fire consumes it";
    EXPECT_TRUE(said("The door is consumed in flames!")) << all_lines();
    EXPECT_NE(trap_at_spot(42, 9), nullptr) << "the ray ends at the door";

    set(41, 9, terrain_door, door_locked | cell_lit);
    place_hero(12, 14);
    fire_ray(0, 2, 38, 9, 1, 0);
    EXPECT_EQ(level_cell(41, 9).flags & door_state_mask, door_locked);
    EXPECT_TRUE(said("The door absorbs your bolt!")) << all_lines();
    EXPECT_FALSE(said("The magic missile bounces!")) << "an absorbing door is no wall to bounce from";

    set(41, 9, terrain_door, door_closed | cell_lit);
    place_hero(12, 14);
    fire_ray(-35, 6, 38, 9, 1, 0);
    EXPECT_EQ(level_cell(41, 9).flags & door_state_mask, door_broken);
    EXPECT_TRUE(said("The door splinters!"));
}

TEST_F(RayEngine, ARayStraightUpOrDownActsOnItsOwnSquareOnlyAndMayHitTheHero) {
    put_trap(trap_web, hero.x, hero.y);
    put_trap(trap_web, hero.x + 1, hero.y);
    fire_ray(1, 1, hero.x, hero.y, 0, 0);
    EXPECT_EQ(trap_at_spot(hero.x, hero.y), nullptr) << "the web under the hero burns";
    EXPECT_NE(trap_at_spot(hero.x + 1, hero.y), nullptr) << "range 1: nothing beyond";
    EXPECT_TRUE(said("Bolt of fire hits you!") || said("Bolt of fire whizzes by you!")) << all_lines();
}

TEST_F(RayEngine, EveryHitOrReflectionCostsTwoSquaresOfRange) {
    // A monster that reflects every ray it is hit by: the reflection
    // reverses the ray, and the two squares it costs show in how far back
    // the ray comes.
    spin_webs();
    monster *target = put_monster(mk_newt, 30, 9);
    object *amulet = make_object(kind_amulet_of_reflection, false, false);
    add_to_minv(target, amulet);
    amulet->worn_mask = worn_bit_amulet;
    target->worn_mask |= worn_bit_amulet;
    for (int seed = 1; seed < 40; ++seed) {
        for (int x = 10; x <= 40; ++x)
            for (int y = 3; y <= 15; ++y)
                if (!trap_at_spot(x, y)) put_trap(trap_web, x, y);
        int range = next_range(seed);
        movement_lines().clear();
        fire_ray(-31, 6, 27, 9, 1, 0);  // 28, 29, then the newt at 30
        if (!said("But it reflects from the newt's amulet!")) continue;
        // Three squares reached, two for the reflection: range - 5 back from 30.
        int westmost = 30 - (range - 5);
        std::set<square> path = burnt();
        EXPECT_TRUE(path.count({westmost, 9})) << "seed " << seed << " range " << range;
        EXPECT_FALSE(path.count({westmost - 1, 9})) << "seed " << seed;
        return;
    }
    FAIL() << "no ray hit the newt";
}

TEST_F(RayEngine, TheHerosFireballNeverBouncesAndBurstsBeforeTheWallOrOnTheFirstMonster) {
    monster *beside_end = put_monster(mk_newt, 39, 8);
    monster *farther = put_monster(mk_newt, 37, 8);
    fire_ray(ray_hero_fireball, 6, 36, 9, 1, 0);
    EXPECT_LT(beside_end->hit_points, 10) << "the burst at (40, 9) reaches (39, 8)";
    EXPECT_EQ(farther->hit_points, 10);
    EXPECT_FALSE(said("The fireball bounces!"));

    monster *first = put_monster(mk_jackal, 32, 5);
    monster *behind = put_monster(mk_jackal, 34, 5);
    fire_ray(ray_hero_fireball, 6, 30, 5, 1, 0);
    EXPECT_LT(first->hit_points, 10) << "the first monster stops it and is in the burst";
    EXPECT_EQ(behind->hit_points, 10) << "two squares beyond the burst's centre";
}

TEST_F(RayEngine, LightningBlindsTheHeroOnItsSquareEvenWhenReflectedOrMissed) {
    hero.properties[prop_reflection].extrinsic = worn_bit_amulet;
    hero.armour_class = 0;  // hit four times in five
    bool reflected = false, missed = false;
    for (int seed = 1; seed < 60 && !(reflected && missed); ++seed) {
        seed_random(seed);
        movement_lines().clear();
        set_property_timeout(prop_blinded, 0);
        fire_ray(-35, 2, 16, 14, -1, 0);  // west along the hero's row from (16, 14)
        bool hit = said("Bolt of lightning hits you!");
        bool whizzed = said("Bolt of lightning whizzes by you!");
        if (!hit && !whizzed) continue;
        EXPECT_TRUE(said("You are blinded by the flash!")) << all_lines();
        EXPECT_GT(property_timeout(prop_blinded), 0u);
        EXPECT_EQ(hero.hp, 30) << "a reflection or a miss does no harm";
        if (hit) {
            reflected = true;
            EXPECT_TRUE(said("But it reflects from your medallion!")) << all_lines();
        }
        if (whizzed) missed = true;
    }
    EXPECT_TRUE(reflected && missed);
}

TEST_F(RayEngine, TheHitRollFollowsTheArmourClass) {
    // A chance of 0 (one roll in 20) leaves it to a d10 below the armour
    // class; any other chance c hits when 3 - c is below it.
    int hits_ac10 = 0, hits_ac_low = 0;
    seed_random(7);
    for (int i = 0; i < 2000; ++i) {
        hits_ac10 += ray_hit_roll(10, 0);
        hits_ac_low += ray_hit_roll(-20, 0);
    }
    EXPECT_GT(hits_ac10, 1960) << "armour class 10: all but the d10 of 10 in one roll in 20";
    EXPECT_GT(hits_ac_low, 400) << "a negative class is rolled down to a number from -1 to -20";
    EXPECT_LT(hits_ac_low, 800);
}

TEST_F(RayEngine, AMonstersWornArmourTurnsRaysAside) {
    // A newt's own class of 8 lets a sleep ray miss only on the d10; in a
    // suit worth forty points it is hit only when the roll runs high.
    auto misses_of = [&](monster *target) {
        int misses = 0;
        seed_random(5);
        for (int i = 0; i < 60; ++i) {
            movement_lines().clear();
            target->asleep = false;
            target->can_move = true;
            target->paralysis_timer = 0;
            fire_ray(3, 6, 27, 9, 1, 0);
            misses += said("The sleep ray misses the newt.");
        }
        return misses;
    };
    monster *bare = put_monster(mk_newt, 30, 9);
    bare->hit_points = bare->max_hit_points = 500;
    int bare_misses = misses_of(bare);
    object *suit = make_object(kind_plate_mail, false, false);
    suit->enchantment = 33;
    add_to_minv(bare, suit);
    suit->worn_mask = worn_bit_armor;
    bare->worn_mask |= worn_bit_armor;
    ASSERT_LT(mon_armor_class(bare), -30);
    int armoured_misses = misses_of(bare);
    EXPECT_LT(bare_misses, 6);
    EXPECT_GT(armoured_misses, 30) << "the worn suit counts in the ray's hit roll";
}

TEST_F(RayEngine, ElementalRaysOnMonsters) {
    object *destroyed = nullptr;
    monster *snowy = put_monster(mk_newt, 20, 5);
    snowy->resistances = mres::cold;
    snowy->hit_points = 500;
    seed_random(4);
    int damage = ray_hits_monster(snowy, -31, 1, &destroyed);
    EXPECT_GE(damage, 8) << "fire on a cold-resistant monster: 1d6 + 7";
    EXPECT_LE(damage, 13);
    EXPECT_EQ(snowy->hit_points, 500 - damage);

    monster *fiery = put_monster(mk_newt, 22, 5);
    fiery->resistances = mres::fire;
    EXPECT_EQ(ray_hits_monster(fiery, -31, 6, &destroyed), 0) << "resisted";
    EXPECT_EQ(fiery->hit_points, 10);

    monster *death = put_monster(mk_death, 24, 5);
    death->hit_points = 100;
    death->max_hit_points = 100;
    EXPECT_EQ(ray_hits_monster(death, -34, 6, &destroyed), 0);
    EXPECT_EQ(death->max_hit_points, 150) << "Death grows by half on a death ray";
    EXPECT_EQ(death->hit_points, 150);

    monster *plain = put_monster(mk_jackal, 26, 5);
    EXPECT_EQ(ray_hits_monster(plain, -34, 6, &destroyed), 11) << "a death ray takes every hit point and one";
}

TEST_F(RayEngine, TheRayNamesAndTheirDamageKinds) {
    struct row {
        int type;
        const char *name;
        int kind;
    } rows[] = {
        {0, "magic missile", ray_magic_missile}, {11, "fireball", ray_fire},
        {-22, "blast of frost", ray_cold},       {-24, "blast of disintegration", ray_death},
        {-35, "bolt of lightning", ray_lightning}, {-15, "bolt of lightning", ray_lightning},
        {-27, "blast of acid", ray_acid},         {18, "", 8},
    };
    for (const row &r : rows) {
        EXPECT_STREQ(ray_name(r.type), r.name) << r.type;
        EXPECT_EQ(ray_damage_kind(r.type), r.kind) << r.type;
    }
}

}  // namespace
