// The iron ball and chain: which of the two a step moves, the knight's
// move around a wall, the load that keeps the ball from being dragged, the
// tug of a hole under the chain, the thrown ball pulling the hero, the ball
// falling on the hero, dragging down stairs, teleports and level changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>

#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/glyph_buffer.h"
#include "display/vision.h"
#include "dungeon/ball_and_chain.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "frontend/window_port.h"
#include "magic/magic.h"
#include "combat/monster_combat.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "tests/display/port_recorder.h"
#include "tests/dungeon/lit_floor.h"
#include "tests/dungeon/level_change_fixture.h"
#include "tests/support/fresh_game.h"

namespace {

// Makes the hero punished with the chain and ball at the squares (ball_x 0:
// the ball is carried).
void punish(int chain_x, int chain_y, int ball_x, int ball_y) {
    object *chain = make_object(kind_iron_chain, false, false);
    object *ball = make_object(kind_heavy_iron_ball, false, false);
    Setworn(chain, worn_bit_chain);
    place_object(chain, chain_x, chain_y);
    if (ball_x) {
        Setworn(ball, worn_bit_ball);
        place_object(ball, ball_x, ball_y);
    } else {
        ball = addinv(ball);
        Setworn(ball, worn_bit_ball);
    }
}

class BallAndChain : public ::testing::Test {
protected:
    static constexpr int hx = 40, hy = 10;
    void SetUp() override {
        reset_game_for_test();
        port_recorder::install();
        // Looking at the pile the hero is pulled onto opens a text window.
        active_port.open_window = [](int) { return 7; };
        active_port.close_window = [](int) {};
        hero_monster = monster{};
        hero_monster.kind = kind_of(mk_human);
        hero.x = hx;
        hero.y = hy;
        hero.level = {0, 1};
        hero.polyform_kind = hero.own_kind = mk_human;
        hero.hp = hero.hp_max = 60;
        for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = hero.attributes.attr_max[a] = 16;
        init_object_kinds();
        make_lit_floor_level();
        gflags.verbose = true;
        seed_random(11);
    }
    void TearDown() override {
        // A lifted ball or chain is on no chain at all: free it here.
        for (object *o : {worn_ball, worn_chain})
            if (o && o->location == loc_free) {
                clear_worn_object(o);
                dealloc_obj(o);
            }
        Setworn(nullptr, worn_bit_ball | worn_bit_chain);
        free_lit_floor_level();
        reset_object_kinds();
        port_recorder::remove();
    }
    static bool said(const std::string &text) { return port_recorder::reported(text); }
    struct drag_result {
        bool allowed;
        int control, bx, by, cx, cy;
        bool delay;
    };
    // Drags toward x, y and moves the hero there as a step does.
    static drag_result step_to(int x, int y) {
        drag_result r = {};
        r.allowed = drag_iron_ball(x, y, &r.control, &r.bx, &r.by, &r.cx, &r.cy, &r.delay, true);
        if (r.allowed) {
            hero.x = static_cast<int8_t>(x);
            hero.y = static_cast<int8_t>(y);
            shift_ball_and_chain(false, r.control, r.bx, r.by, r.cx, r.cy);
        }
        return r;
    }
    static void expect_at(const object *o, int x, int y) {
        ASSERT_EQ(o->location, loc_floor);
        EXPECT_EQ(o->x, x);
        EXPECT_EQ(o->y, y);
    }
};

TEST_F(BallAndChain, AStepNextToTheChainMovesNothingAndAFartherOneTheChain) {
    punish(41, 10, 42, 10);
    drag_result r = step_to(41, 11);
    EXPECT_TRUE(r.allowed);
    EXPECT_EQ(r.control, 0);
    expect_at(worn_chain, 41, 10);
    expect_at(worn_ball, 42, 10);

    // Two squares diagonally from the ball: the chain takes the middle.
    r = step_to(40, 12);
    EXPECT_TRUE(r.allowed);
    EXPECT_EQ(r.control, 2);
    expect_at(worn_chain, 41, 11);
    EXPECT_FALSE(r.delay);

    // Out of the chain's reach: the ball is dragged and the step is slow.
    r = step_to(39, 13);
    EXPECT_TRUE(r.allowed);
    EXPECT_EQ(r.control, 3);
    EXPECT_TRUE(r.delay);
    expect_at(worn_ball, 41, 11);
    expect_at(worn_chain, 40, 12);
}

TEST_F(BallAndChain, AKnightsMoveGoesRoundAWallUnlessTheHeroCutsTheCorner) {
    // The chain takes the open one of the two middle squares.
    punish(40, 10, 40, 10);
    hero.x = 41;
    hero.y = 11;
    level_cell(41, 10).terrain = terrain_vwall;
    drag_result r = step_to(42, 11);
    EXPECT_TRUE(r.allowed);
    EXPECT_EQ(r.control, 2);
    expect_at(worn_chain, 41, 11);
    expect_at(worn_ball, 40, 10);

    // Stepping across the wall's corner drags the ball instead.
    TearDown();
    SetUp();
    punish(40, 11, 40, 10);
    hero.x = 41;
    hero.y = 12;
    level_cell(41, 11).terrain = terrain_vwall;
    r = step_to(42, 11);
    EXPECT_TRUE(r.allowed);
    EXPECT_EQ(r.control, 3);
    expect_at(worn_ball, 40, 11);
    expect_at(worn_chain, 41, 12);
}

TEST_F(BallAndChain, AStressedHeroCannotDragTheBall) {
    punish(41, 10, 42, 10);
    for (int i = 0; i < 12 && current_encumbrance() < 2; ++i) addinv(make_object(kind_boulder, false, false));
    ASSERT_GE(current_encumbrance(), 2);
    multi_turns = 5;
    drag_result r = step_to(39, 10);
    EXPECT_FALSE(r.allowed);
    EXPECT_TRUE(said("You cannot carry all that and also drag the heavy iron ball."));
    EXPECT_EQ(multi_turns, 0);
    expect_at(worn_ball, 42, 10);
}

TEST_F(BallAndChain, AChainOnAHoleTugsAtALevitatingHeroAndJerksBackAWalkingOne) {
    punish(41, 10, 42, 10);
    level_trap *hole = create_trap_at(41, 10, trap_hole);
    hole->seen = false;
    hero.properties[prop_levitation].extrinsic = worn_bit_cloak;
    drag_result r = step_to(39, 10);
    EXPECT_TRUE(said("You feel a tug from the iron ball."));
    EXPECT_TRUE(hole->seen);
    EXPECT_TRUE(r.allowed);
    EXPECT_EQ(r.control, 3);

    TearDown();
    SetUp();
    punish(41, 10, 42, 10);
    create_trap_at(41, 10, trap_pit);
    r = step_to(39, 10);
    EXPECT_FALSE(r.allowed);
    EXPECT_TRUE(said("You are jerked back by the iron ball!"));
    EXPECT_EQ(hero.x, 41) << "the hero is pulled onto the chain's square";
    expect_at(worn_ball, 41, 10);
}

TEST_F(BallAndChain, AThrownBallPullsTheHeroAfterIt) {
    punish(hx, hy, 0, 0);
    object *ball = worn_ball;
    remove_from_inventory(ball);
    place_object(ball, 45, 10);
    hero.dx = 1;
    hero.dy = 0;
    yank_hero_to_ball(45, 10);
    EXPECT_EQ(hero.x, 44) << "onto the square before the ball";
    expect_at(worn_chain, 44, 10);

    // Into the pit where it landed.
    remove_object(ball);
    place_object(ball, 48, 10);
    create_trap_at(48, 10, trap_pit);
    yank_hero_to_ball(48, 10);
    EXPECT_EQ(hero.x, 48);
}

// A punished hero who falls into a pit has the ball and chain come down
// into the pit too: both lie on the hero's square afterwards.
TEST_F(BallAndChain, FallingIntoAPitBringsTheBallAndChainDownToTheHero) {
    punish(hx + 1, hy, hx + 2, hy);
    hero.hp = hero.hp_max = 200;
    level_trap *pit = create_trap_at(hx, hy, trap_pit);
    ASSERT_NE(pit, nullptr);
    dotrap(pit, 0);
    EXPECT_TRUE(said("You fall into a pit!"));
    expect_at(worn_chain, hx, hy);
    expect_at(worn_ball, hx, hy);
}

TEST_F(BallAndChain, TheBallFallsOnTheHerosHeadUnlessItIsWielded) {
    punish(hx, hy, 0, 0);
    set_primary_weapon(worn_ball);
    ball_falls_on_hero();
    EXPECT_TRUE(said("Startled, you drop the iron ball."));
    EXPECT_EQ(hero.hp, 60) << "a wielded ball never hits";
    expect_at(worn_ball, hx, hy);

    object *helmet = addinv(make_object(kind_dwarvish_iron_helm, false, false));
    Setworn(helmet, worn_bit_helmet);
    int hits = 0;
    for (int i = 0; i < 50; ++i) {
        lift_ball_and_chain();
        int before = hero.hp;
        ball_falls_on_hero();
        if (hero.hp < before) {
            ++hits;
            EXPECT_EQ(before - hero.hp, 3);
        }
        hero.hp = 60;
    }
    EXPECT_GT(hits, 30);
    EXPECT_LT(hits, 50);
    EXPECT_TRUE(said("Fortunately, you are wearing a hard helmet."));
}

TEST_F(BallAndChain, AWieldedBallDragsTheHeroDownstairsFiveTimesInSix) {
    int dragged = 0;
    for (int i = 0; i < 600; ++i) {
        TearDown();
        SetUp();
        seed_random(static_cast<uint32_t>(100 + i));
        punish(hx, hy, 0, 0);
        set_primary_weapon(worn_ball);
        drag_down_stairs();
        EXPECT_TRUE(said("You lose your grip on the iron ball."));
        dragged += said("The iron ball drags you downstairs!");
    }
    EXPECT_NEAR(dragged, 500, 40);
}

TEST_F(BallAndChain, ATeleportLaysTheBallAndChainAtTheNewSquare) {
    punish(41, 10, 42, 10);
    move_hero_to_spot(10, 5, false);
    expect_at(worn_chain, 10, 5);
    expect_at(worn_ball, 10, 5);
    EXPECT_EQ(bc_order(), chain_on_ball);
    EXPECT_EQ(object_piles[41][10], nullptr);
    EXPECT_EQ(object_piles[42][10], nullptr);
}

TEST_F(BallAndChain, LiftingAndLayingKeepTheOrder) {
    punish(hx, hy, hx, hy);
    lift_ball_and_chain();
    EXPECT_EQ(worn_ball->location, loc_free);
    EXPECT_EQ(worn_chain->location, loc_free);
    lay_ball_and_chain();
    EXPECT_EQ(object_piles[hx][hy], worn_chain) << "the chain lies on top";
    EXPECT_EQ(bc_order(), chain_on_ball);
    remove_object(worn_chain);
    place_object(worn_chain, hx, hy);
    remove_object(worn_ball);
    place_object(worn_ball, hx, hy);
    EXPECT_EQ(bc_order(), ball_on_chain);
}

// Swallowed, the punished hero's ball and chain leave the floor; let go,
// the hero lands on the engulfer's square and they are laid out there.
TEST_F(BallAndChain, AnEngulferLiftsTheBallAndChainAndTheReleaseLaysThemAgain) {
    punish(41, 10, 42, 10);
    monster *vortex = create_monster_record(kind_of(mk_fog_cloud), 0);
    vortex->hit_points = vortex->max_hit_points = 20;
    put_monster_at(vortex, 39, 10);
    const attack_spec *engulf = nullptr;
    for (const attack_spec &a : vortex->kind->attacks)
        if (a.type == attack_engulf) engulf = &a;
    ASSERT_NE(engulf, nullptr);
    engulf_hero(vortex, engulf);
    ASSERT_TRUE(hero_engulfed());
    EXPECT_EQ(worn_ball->location, loc_free);
    EXPECT_EQ(worn_chain->location, loc_free);
    EXPECT_EQ(object_piles[41][10], nullptr);
    EXPECT_EQ(object_piles[42][10], nullptr);

    remove_monster_at(vortex->x, vortex->y);
    put_monster_at(vortex, 38, 11);
    release_held_hero(vortex);
    EXPECT_FALSE(hero_engulfed());
    EXPECT_EQ(hero.x, 38);
    expect_at(worn_chain, 38, 11);
    expect_at(worn_ball, 38, 11);
    remove_monster_at(vortex->x, vortex->y);
    free_monster_record(vortex);
}

TEST_F(LevelChange, ThePunishedHeroFallsDownTheStairsWithTheBall) {
    port_recorder::install();
    // The ball and chain lie where the hero lands: looking at them opens a window.
    active_port.open_window = [](int) { return 7; };
    active_port.close_window = [](int) {};
    put_hero_at(down_stairs.x, down_stairs.y);
    hero.hp = hero.hp_max = 50;
    punish(hero.x, hero.y, hero.x, hero.y);
    hero.dz = 1;
    ASSERT_EQ(go_down_command(), 1);
    EXPECT_EQ(hero.level.level, 2);
    EXPECT_TRUE(port_recorder::reported("You fall down the stairs."));
    ASSERT_EQ(worn_chain->location, loc_floor);
    EXPECT_EQ(worn_chain->x, hero.x);
    EXPECT_EQ(worn_chain->y, hero.y);
    EXPECT_EQ(worn_ball->x, hero.x);
    Setworn(nullptr, worn_bit_ball | worn_bit_chain);
}

// A freed record leaves no slot naming it: the ball and chain freed with the
// floor they lie on leave their slots empty.
TEST_F(BallAndChain, FreeingTheBallAndChainEmptiesTheirSlots) {
    punish(41, 10, 42, 10);
    for (object *o : {worn_chain, worn_ball}) {
        remove_object(o);
        dealloc_obj(o);
    }
    EXPECT_EQ(worn_chain, nullptr);
    EXPECT_EQ(worn_ball, nullptr);
}

// A restore reads the level in play, frees it while it reads the others and
// reads it once more: the slots then name the ball and chain of that last
// reading, and the hero drags them along as before the save.
TEST_F(LevelChange, ARestoredPunishedHeroDragsTheBallAndChainOfTheRestoredLevel) {
    struct restore_case {
        const char *what;
        int ball_dx;  // the ball's column from the hero's; 0: carried
    };
    const restore_case cases[] = {
        {"the ball on the floor beside the chain", 1},
        {"the ball carried", 0},
    };
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);  // a second level for the restore to read
    // A room square with two open squares west of it and one east, where no
    // monster stands: the hero drags the ball there.
    auto open_floor = [](int x, int y) {
        return on_playable_map(x, y) && level_cell(x, y).terrain == terrain_room && !monster_grid[x][y];
    };
    bool placed = false;
    for (int y = 1; y < map_rows && !placed; ++y)
        for (int x = 3; x < map_columns - 1 && !placed; ++x)
            if (open_floor(x - 2, y) && open_floor(x - 1, y) && open_floor(x, y) && open_floor(x + 1, y)) {
                put_hero_at(x, y);
                placed = true;
            }
    ASSERT_TRUE(placed) << "the test needs open floor";
    for (const restore_case &c : cases) {
        SCOPED_TRACE(c.what);
        int hx = hero.x, hy = hero.y;
        punish(hx, hy, c.ball_dx ? hx + c.ball_dx : 0, hy);
        std::vector<uint8_t> after_version;
        std::string why;
        ASSERT_TRUE(save_image_after_version(&after_version, &why)) << why;
        ASSERT_TRUE(restore_from_bytes(after_version, &why)) << why;

        auto on_floor = [](int kind) -> object * {
            for (object *o = fobj; o; o = o->next)
                if (o->kind == kind) return o;
            return nullptr;
        };
        object *chain = on_floor(kind_iron_chain);
        ASSERT_NE(chain, nullptr);
        ASSERT_EQ(worn_chain, chain) << "the chain's slot names the restored chain";
        EXPECT_EQ(chain->x, hx);
        if (c.ball_dx) {
            ASSERT_EQ(worn_ball, on_floor(kind_heavy_iron_ball)) << "the ball's slot names the restored ball";
        } else {
            ASSERT_NE(worn_ball, nullptr);
            EXPECT_EQ(worn_ball->location, loc_invent);
        }

        // Two steps away: the chain follows the hero.
        int floor_count = 0;
        for (object *o = fobj; o; o = o->next) ++floor_count;
        int dy = 0;  // west: the hero was put where two squares west are open
        for (int step = 1; step <= 2; ++step) {
            int tx = hx - step, ty = hy + step * dy;
            int control, bx, by, cx, cy;
            bool delay;
            ASSERT_TRUE(drag_iron_ball(tx, ty, &control, &bx, &by, &cx, &cy, &delay, true));
            hero.x = static_cast<int8_t>(tx);
            hero.y = static_cast<int8_t>(ty);
            shift_ball_and_chain(false, control, bx, by, cx, cy);
        }
        ASSERT_EQ(worn_chain->location, loc_floor);
        EXPECT_LE(std::max(std::abs(worn_chain->x - hero.x), std::abs(worn_chain->y - hero.y)), 1);
        EXPECT_NE(worn_chain->x, hx) << "the chain was dragged";
        int after_count = 0;
        for (object *o = fobj; o && after_count <= floor_count; o = o->next) ++after_count;
        EXPECT_EQ(after_count, floor_count) << "each object once on the floor chain";

        object *ball = worn_ball;
        remove_ball_and_chain();
        delete_object(ball);
        put_hero_at(hx, hy);
    }
}

}  // namespace
