// Monsters attacking from afar: lining up, the retreating hero, the size of
// a volley, the hit roll against the hero, what breaks where it lands, and
// breath with its cough and its rest.

#include <string>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "magic/beams.h"
#include "objects/inventory.h"
#include "objects/objects.h"
#include "tests/core/movement_fixture.h"

namespace {

// Fixture for shots along the rows of a lit room with the hero at (20, 9). What a monster threw is
// read back from the message lines, so a test has to clear them before each shot it wants to
// count.
class MonsterMissiles : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(10, 3, 40, 15);
        place_hero(20, 9);
        // An unchanged previous position means the hero isn't retreating, so monsters fire without
        // the reduced odds that a retreat brings.
        hero.prev_x = hero.x;
        hero.prev_y = hero.y;
        hero.hp = hero.hp_max = 5000;
    }
    monster *archer(int kind, int x, int y) {
        monster *m = put_monster(kind, x, y);
        // Monsters aim at where they believe the hero is, so that belief has to match the real
        // square.
        m->believed_x = static_cast<uint8_t>(hero.x);
        m->believed_y = static_cast<uint8_t>(hero.y);
        return m;
    }
    object *give(monster *m, int kind, int quantity) {
        object *o = make_object(kind, false, false);
        o->quantity = quantity;
        o->cursed = false;
        // The weight depends on the quantity, so it is worked out again after the stack size is
        // set.
        o->weight = static_cast<uint32_t>(object_weight(o));
        add_to_minv(m, o);
        return o;
    }
    void clear_floor() {
        while (object *o = fobj) {
            // Each object is unlinked before it is freed, which moves fobj to the next one and
            // lets the loop end.
            obj_extract_self(o);
            dealloc_obj(o);
        }
    }
    // How many the last volley held, from its message (0: none thrown).
    int volley_thrown(const char *who) {
        for (const std::string &l : movement_lines()) {
            std::string head = std::string(who) + " throws ";
            // Searching from position 0 only accepts lines that begin with the thrower's name.
            if (l.rfind(head, 0) != 0) continue;
            std::string rest = l.substr(head.size());
            // A volley of several starts with its number, so "2 daggers" gives 2, while "a dagger"
            // has no digit and gives 1.
            return rest[0] >= '2' && rest[0] <= '9' ? rest[0] - '0' : 1;
        }
        return 0;
    }
};

// The reach includes the seventh square, and a shot needs a row, a column or an exact diagonal.
// The hero's own square gives no direction, so it isn't lined up either.
TEST_F(MonsterMissiles, ALineOfSevenSquaresIsLinedUpAndOneOfEightIsNot) {
    EXPECT_TRUE(lined_up(hero.x, hero.y, hero.x + 7, hero.y));
    EXPECT_FALSE(lined_up(hero.x, hero.y, hero.x + 8, hero.y));
    EXPECT_TRUE(lined_up(hero.x, hero.y, hero.x - 5, hero.y - 5)) << "a diagonal";
    EXPECT_FALSE(lined_up(hero.x, hero.y, hero.x + 2, hero.y + 1)) << "no straight line";
    EXPECT_FALSE(lined_up(hero.x, hero.y, hero.x, hero.y)) << "the same square";
    EXPECT_EQ(target_direction.dx, 0);
}

TEST_F(MonsterMissiles, AMonsterTheHeroCouldNotSeeDoesNotFire) {
    for (int y = 3; y <= 15; ++y) set(25, y, terrain_vwall, cell_lit);
    place_hero(20, 9);
    monster *m = archer(mk_hill_orc, 28, 9);
    // Plenty of daggers, so that an empty hand can't be the reason nothing is thrown.
    give(m, kind_dagger, 20);
    EXPECT_FALSE(monster_lined_up_with_hero(m));
    for (int i = 0; i < 20; ++i) monster_fires_at_hero(m);
    EXPECT_EQ(volley_thrown("The hill orc"), 0) << all_lines();
}

// Both distances fit odds of one in eight minus the distance: 8 - 1 = 7 gives one in seven beside
// the orc, and 8 - 7 = 1 gives a throw each time at seven squares.
TEST_F(MonsterMissiles, ARetreatingHeroIsFiredAtLessTheNearerItIs) {
    monster *near = archer(mk_hill_orc, 21, 9);
    // The stack is large enough that 700 tries can't run it out.
    give(near, kind_dagger, 2000);
    hero.prev_x = static_cast<int8_t>(hero.x + 1);  // it stood beside the orc before
    int thrown = 0;
    seed_random(9);
    for (int i = 0; i < 700; ++i) {
        movement_lines().clear();
        monster_fires_at_hero(near);
        thrown += volley_thrown("The hill orc") > 0;
        hero.hp = 5000;
    }
    // 700 tries at one in seven come to about 100 volleys.
    EXPECT_GT(thrown, 60) << "one time in seven";
    EXPECT_LT(thrown, 145);

    clear_floor();
    monster *far = archer(mk_hill_orc, 27, 9);
    give(far, kind_dagger, 50);
    hero.prev_x = static_cast<int8_t>(hero.x + 1);
    for (int i = 0; i < 20; ++i) {
        movement_lines().clear();
        monster_fires_at_hero(far);
        EXPECT_EQ(volley_thrown("The hill orc"), 1) << "seven squares away: every time";
    }
}

TEST_F(MonsterMissiles, LordsThrowUpToTwoPrincesUpToThreeAndTheConfusedOne) {
    struct row {
        int kind;
        const char *who;
        bool confused;
        int most;
    } rows[] = {
        {mk_gnome_lord, "The gnome lord", false, 2},
        {mk_gnome_king, "The gnome king", false, 3},
        {mk_gnome_king, "The gnome king", true, 1},
    };
    for (const row &r : rows) {
        int seen_most = 0;
        for (int i = 0; i < 60; ++i) {
            monster *m = archer(r.kind, 24, 9);
            m->confused = r.confused;
            // Three daggers are as many as the largest volley allowed, so the thrower's rank or
            // confusion sets the limit and not the supply.
            give(m, kind_dagger, 3);
            movement_lines().clear();
            monster_fires_at_hero(m);
            int n = volley_thrown(r.who);
            EXPECT_GE(n, 1) << r.who;
            EXPECT_LE(n, r.most) << r.who;
            if (n > seen_most) seen_most = n;
            remove_monster_at(24, 9);
            hero.hp = 5000;
            clear_floor();
        }
        // The loop checks that the limit isn't passed; this checks that it is reached at least
        // once in sixty volleys.
        EXPECT_EQ(seen_most, r.most) << r.who;
    }
}

TEST_F(MonsterMissiles, AgainstArmourClassTenAToHitLevelOfEightHitsOnSeventeenOrLess) {
    object *arrow = carry(kind_arrow);
    // Out of the inventory the arrow belongs to the test, which frees it at the end.
    obj_extract_self(arrow);
    int hits = 0;
    // Armour class 10 plus 8 is 18, and a roll of twenty must be below it, so 1 to 17 hit. That is
    // about 1700 of 2000, and at 1 damage each the hero's 5000 hit points outlast them.
    for (int i = 0; i < 2000; ++i) hits += thitu(8, 1, arrow, nullptr);
    EXPECT_GT(hits, 1600) << "17 in 20";
    EXPECT_LT(hits, 1800);
    gflags.verbose = true;
    movement_lines().clear();
    // 8 - 40 is far below any roll, so both shots after this are sure to miss and only the wording
    // is tested.
    hero.armour_class = -40;
    thitu(8, 1, arrow, nullptr);
    EXPECT_TRUE(said("You are almost hit by an arrow.")) << all_lines();
    // A blinded hero can't tell what flew past, so the line no longer names the arrow.
    set_property_timeout(prop_blinded, 50);
    thitu(8, 1, arrow, nullptr);
    EXPECT_TRUE(said("It misses.")) << all_lines();
    dealloc_obj(arrow);
}

TEST_F(MonsterMissiles, AMissileAtAMonsterRollsAgainstItsWornArmour) {
    monster *m = put_monster(mk_hill_orc, 25, 9);
    int bare_hits = 0, armoured_hits = 0;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            object *plate = give(m, kind_plate_mail, 1);
            plate->enchantment = 12;
            plate->worn_mask = worn_bit_armor;
            // The armour counts only when the plate and the monster both record it as worn.
            m->worn_mask |= worn_bit_armor;
            ASSERT_LT(mon_armor_class(m), -5);
        }
        for (int i = 0; i < 200; ++i) {
            // Refilled before each arrow, so anything under 10000 afterwards means that this one
            // hit.
            m->hit_points = m->max_hit_points = 10000;
            object *arrow = make_object(kind_arrow, false, false);
            // Clears any random enchantment, which could change the roll.
            arrow->enchantment = 0;
            beam_hit_position = {25, 9};
            bool stopped = missile_hits_monster(m, arrow, 1, false);
            if (m->hit_points < 10000) ++(pass ? armoured_hits : bare_hits);
            // A missile that was stopped has been dealt with by the function; one that flew on is
            // still the test's to free. Those dropped on the floor go with clear_floor.
            if (!stopped) dealloc_obj(arrow);
            clear_floor();
        }
    }
    EXPECT_GT(bare_hits, 100);
    EXPECT_EQ(armoured_hits, 0) << "an armour class of -7 or less is never reached";
}

// Ammunition and rocks break only after a hit, in about two of three cases, or 200 of 300. Daggers
// and spears last, while pies and venom are always used up.
TEST_F(MonsterMissiles, WhatBreaksWhereAMissileLands) {
    struct row {
        int kind;
        bool hit;
        int least, most;  // broken out of 300
    } rows[] = {
        {kind_arrow, true, 160, 240},       {kind_crossbow_bolt, true, 160, 240}, {kind_dart, true, 160, 240},
        {kind_shuriken, true, 160, 240},    {kind_rock, true, 160, 240},          {kind_arrow, false, 0, 0},
        {kind_dagger, true, 0, 0},          {kind_spear, true, 0, 0},             {kind_cream_pie, false, 300, 300},
        {kind_acid_venom, false, 300, 300}, {kind_blinding_venom, true, 300, 300},
    };
    seed_random(2);
    for (const row &r : rows) {
        int broken = 0;
        for (int i = 0; i < 300; ++i) {
            object *o = make_object(r.kind, false, false);
            // New missiles can come as a stack, so each is cut to a single one before it lands.
            o->quantity = 1;
            o->weight = static_cast<uint32_t>(object_weight(o));
            broken += drop_missile(o, r.hit, 30, 5);
        }
        EXPECT_GE(broken, r.least) << r.kind << (r.hit ? " hit" : " missed");
        EXPECT_LE(broken, r.most) << r.kind << (r.hit ? " hit" : " missed");
        clear_floor();
    }
}

TEST_F(MonsterMissiles, ADragonBreathesARayAndACancelledOneCoughs) {
    monster *dragon = archer(mk_red_dragon, 25, 9);
    attack_spec fire = {attack_breath, damage_fire, 6, 6};
    bool breathed = false;
    for (int i = 0; i < 30 && !breathed; ++i) {
        // A breather that is still resting wouldn't try, so the rest is cancelled before each
        // attempt. Even then the breath depends on chance, hence the retries.
        dragon->ability_timer = 0;
        movement_lines().clear();
        monster_breathes_at_hero(dragon, &fire);
        breathed = said("The red dragon breathes fire!");
    }
    ASSERT_TRUE(breathed);
    // The lines hold just the successful attempt, since they are cleared before each try.
    EXPECT_TRUE(said("Blast of fire hits you!") || said("Blast of fire whizzes by you!")) << all_lines();

    dragon->cancelled = true;
    movement_lines().clear();
    // The cough comes on the first call, without the retries the breath needed, and counts as no
    // attack.
    EXPECT_EQ(monster_breathes_at_hero(dragon, &fire), 0);
    EXPECT_TRUE(said("The red dragon coughs.")) << all_lines();
    // Unseen, the dragon can't be named, so the same cough is only heard.
    dragon->invisible = true;
    movement_lines().clear();
    monster_breathes_at_hero(dragon, &fire);
    EXPECT_TRUE(said("You hear a cough.")) << all_lines();
}

TEST_F(MonsterMissiles, SleepGasLeavesTheBreatherResting) {
    monster *m = archer(mk_red_dragon, 25, 9);
    // The attack passed in decides the breath, not the dragon's kind, so a red dragon can breathe
    // sleep gas here.
    attack_spec sleep_gas = {attack_breath, damage_sleep, 2, 6};
    // The gas reflects from the hero, who stays awake and has no resistance.
    hero.properties[prop_reflection].extrinsic = worn_bit_amulet;
    int breaths = 0;
    for (int i = 0; i < 40; ++i) {
        m->ability_timer = 0;
        movement_lines().clear();
        monster_breathes_at_hero(m, &sleep_gas);
        // Tries on which the dragon didn't breathe say nothing about its rest.
        if (!said("The red dragon breathes sleep gas!")) continue;
        ++breaths;
        // The timer was zero before the call, so any value from 1 up was set by this breath.
        EXPECT_GE(m->ability_timer, 1);
        multi_turns = 0;
    }
    EXPECT_GT(breaths, 5);
}

}  // namespace
