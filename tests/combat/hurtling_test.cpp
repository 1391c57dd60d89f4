// Hurtling: the line walker, the hero pushed back by its own throw with
// what stops it and what it costs, and monsters flung by a heavy blow.

#include <string>
#include <vector>

#include "objects/inventory.h"
#include "tests/combat/thrown_fixture.h"

namespace {

// Sends the hero, monsters and a bare line walk across the map and checks where each one stops and
// what the flight costs. The line walker is tried alone, with a tracer that records the squares
// offered to it; the other tests call hero_recoils or monster_hurtles directly, or throw an object
// and let the push follow from levitate. The hero starts at 20,9, and position, hit points and
// multi_turns carry over from one push to the next within a test. Tests that push more than once
// therefore rely on the last landing square or set these again.
class Hurtling : public ThrownLevel {
protected:
    void levitate() { hero.properties[prop_levitation].intrinsic = from_outside; }
};

struct traced_square {
    int x, y;
};

// Records the squares it is called with and refuses the one named.
struct tracer {
    std::vector<traced_square> seen;
    int refuse_at = -1;
    // The walker passes its argument back as an untyped pointer, so the tracer travels through it
    // and the function can be static.
    static bool step(void *argument, int x, int y) {
        tracer &t = *static_cast<tracer *>(argument);
        t.seen.push_back({x, y});
        // The refused index counts from 0, and the square is recorded before the answer: refuse_at
        // 2 leaves three squares in seen. The default -1 matches no index, so every square is
        // accepted.
        return static_cast<int>(t.seen.size()) - 1 != t.refuse_at;
    }
};

TEST(LineWalk, VisitsEverySquareAfterTheStartAndReportsARefusal) {
    tracer none;
    // The end point is passed by address because the walker rewrites it when a square is refused,
    // so it is set again before a new walk.
    int ex = 5, ey = 5;
    EXPECT_TRUE(trace_line_with_callback(5, 5, &ex, &ey, tracer::step, &none)) << "a line of no length";
    EXPECT_TRUE(none.seen.empty());

    tracer flat;
    ex = 9;
    ey = 7;  // mostly horizontal: four steps, y rising twice
    EXPECT_TRUE(trace_line_with_callback(5, 5, &ex, &ey, tracer::step, &flat));
    ASSERT_EQ(flat.seen.size(), 4u);
    EXPECT_EQ(flat.seen.back().x, 9);
    EXPECT_EQ(flat.seen.back().y, 7);

    tracer steep;
    ex = 4;
    ey = 1;  // mostly vertical, up and left
    EXPECT_TRUE(trace_line_with_callback(5, 5, &ex, &ey, tracer::step, &steep));
    ASSERT_EQ(steep.seen.size(), 4u);
    // From 5,5 to 4,1 the rows visited are 4, 3, 2 and 1, one step per row.
    for (size_t i = 0; i < steep.seen.size(); ++i) EXPECT_EQ(steep.seen[i].y, 4 - static_cast<int>(i));
    EXPECT_EQ(steep.seen.back().x, 4);

    tracer refused;
    // The walk offers columns 6, 7 and 8. Index 2 is column 8, so the end is pulled back to 7.
    refused.refuse_at = 2;
    ex = 10;
    ey = 5;
    EXPECT_FALSE(trace_line_with_callback(5, 5, &ex, &ey, tracer::step, &refused));
    EXPECT_EQ(refused.seen.size(), 3u) << "nothing after the refusal";
    EXPECT_EQ(ex, 7) << "the end becomes the last square accepted";
    EXPECT_EQ(ey, 5);

    tracer first;
    first.refuse_at = 0;
    // Only ex needs setting again; ey is still the 5 that the refused walk left behind.
    ex = 10;
    EXPECT_FALSE(trace_line_with_callback(5, 5, &ex, &ey, tracer::step, &first));
    EXPECT_EQ(ex, 5) << "refused at once: the start";
}

TEST_F(Hurtling, AWallHurtsByTheDistanceLeftAndTheHeroStaysPut) {
    // The west wall is at 9, right next to the hero at 10: flung 3, the
    // wall takes roll_die(5); flung 1, roll_die(3). Helpless the whole
    // distance all the same.
    struct { int distance; int most; } cases[] = {{3, 5}, {1, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.distance);
        // Both start outside the possible losses, so the first round replaces them.
        int lowest = 99, highest = 0;
        // Two hundred throws make it all but certain that both the lowest and the highest face of
        // the die turn up, which the exact checks after the loop need.
        for (int i = 0; i < 200; ++i) {
            place_hero(10, 9);
            hero.hp = hero.hp_max = 50;
            multi_turns = 0;
            movement_lines().clear();
            // The -4 gives a direction, not a length; the distance is the third argument.
            hero_recoils(-4, 0, c.distance, false);
            ASSERT_EQ(hero.x, 10);
            ASSERT_TRUE(said("Ouch!")) << all_lines();
            ASSERT_EQ(multi_turns, -c.distance);
            int lost = 50 - hero.hp;
            lowest = lost < lowest ? lost : lowest;
            highest = lost > highest ? lost : highest;
        }
        EXPECT_EQ(lowest, 1);
        EXPECT_EQ(highest, c.most);
    }
    // The helpless count is not the hero's own field and would otherwise be left at -1 when the
    // test ends.
    multi_turns = 0;
}

TEST_F(Hurtling, OneSquareFloatsAndMoreHurtle) {
    hero_recoils(1, 0, 1, true);
    EXPECT_TRUE(said("You float in the opposite direction.")) << all_lines();
    EXPECT_EQ(hero.x, 21);
    // The push is 0,3 with distance 2, and the row goes from 9 to 11: two squares, not six.
    hero_recoils(0, 3, 2, true);
    EXPECT_TRUE(said("You hurtle in the opposite direction.")) << all_lines();
    EXPECT_EQ(hero.y, 11);
    EXPECT_EQ(hero.x, 21);

    // Nothing moves a hero held fast, tied to the ball, or with no push.
    place_hero(20, 9);
    hero.trap_turns = 5;
    hero.trap_type = hold_web;
    hero_recoils(1, 0, 3, true);
    EXPECT_TRUE(said("You are anchored by the web.")) << all_lines();
    EXPECT_EQ(hero.x, 20);
    // Freed from the web, the hero can move again, so the two calls that follow test a zero
    // direction and a zero distance rather than the web.
    hero.trap_turns = 0;
    hero_recoils(0, 0, 3, true);
    hero_recoils(1, 0, 0, true);
    EXPECT_EQ(hero.x, 20);
}

TEST_F(Hurtling, WhatStandsInTheWayStopsTheFlight) {
    // From column 20 the hero passes 21 and stops at 22, beside the jackal, with the rest of the
    // five squares lost.
    put_monster(mk_jackal, 23, 9);
    hero_recoils(1, 0, 5, false);
    EXPECT_EQ(hero.x, 22);
    EXPECT_TRUE(said("You bump into a jackal.")) << all_lines();

    place_hero(30, 9);
    put(kind_boulder, 32, 9);
    hero.hp = 50;
    hero_recoils(1, 0, 5, false);
    EXPECT_EQ(hero.x, 31);
    EXPECT_TRUE(said("You bump into a boulder.  Ouch!")) << all_lines();
    EXPECT_LT(hero.hp, 50);

    place_hero(40, 9);
    set(42, 9, terrain_iron_bars);
    hero_recoils(1, 0, 5, false);
    EXPECT_EQ(hero.x, 41);
    EXPECT_TRUE(said("You crash into some iron bars.  Ouch!")) << all_lines();

    // A seen trap on the way is passed over.
    place_hero(20, 12);
    put_trap(trap_arrow, 21, 12, true);
    // Two squares carry the hero across the trap at 21 to land at 22; a push of one would end on
    // the trap instead.
    hero_recoils(1, 0, 2, false);
    EXPECT_EQ(hero.x, 22);
    EXPECT_TRUE(said("You pass right over an arrow trap.")) << all_lines();
}

TEST_F(Hurtling, APhasingHeroFliesThroughRockToTheEdgeOfTheMap) {
    place_hero(12, 9);
    hero.properties[prop_passes_walls].intrinsic = from_outside;
    hero.hp = 50;
    // Twenty squares west of 12 would be column -8; the flight ends at column 1, and unlike a wall
    // the edge costs no hit points.
    hero_recoils(-1, 0, 20, false);
    EXPECT_TRUE(said("You feel the spirits holding you back.")) << all_lines();
    EXPECT_EQ(hero.x, 1);
    EXPECT_EQ(hero.hp, 50);
}

TEST_F(Hurtling, ALevitatingThrowPushesTheHeroBackAndStopsTheVolley) {
    levitate();
    object *dagger = carry(kind_dagger);
    dagger->quantity = 1;
    // The weight is stored in the object, so it has to be worked out again after the quantity is
    // changed by hand.
    dagger->weight = static_cast<uint32_t>(object_weight(dagger));
    hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 18;
    // The thrown object must be out of the inventory before it flies, and the direction is read
    // from hero.dx, dy and dz.
    remove_from_inventory(dagger);
    hero.dx = 1;
    hero.dy = hero.dz = 0;
    fly_thrown_object(dagger, 0, false);
    EXPECT_EQ(hero.x, 19) << "pushed one square back";
    EXPECT_TRUE(said("You float in the opposite direction.")) << all_lines();

    // A volley of three: the push stops it after the first.
    hero_role = role_table[role_ranger];
    hero.skills[skill_dart].level = skill_expert;
    bool stopped = false;
    // Up to 60 throws are allowed for the message to appear once, while the count must end at 1 on
    // each throw made.
    for (int i = 0; i < 60 && !stopped; ++i) {
        place_hero(30, 9);
        // Darts left from the last round are freed first. The head of the list is read again each
        // time, because the object just handled no longer exists.
        while (object *o = invent) {
            remove_from_inventory(o);
            dealloc_obj(o);
        }
        object *darts = carry(kind_dart);
        darts->quantity = 10;
        darts->cursed = darts->greased = false;
        darts->weight = static_cast<uint32_t>(object_weight(darts));
        movement_lines().clear();
        hero.dx = 1;
        hero.dy = hero.dz = 0;
        volley_state = volley_record{3, 1, kind_dart, false};
        // One dart leaves the stack of ten as an object of its own; the other nine stay carried.
        object *one = splitobj(darts, 1);
        remove_from_inventory(one);
        fly_thrown_object(one, 0, false);
        stopped = said("You stop throwing after the first toss.");
        EXPECT_EQ(volley_state.count, 1) << "no more missiles leave";
    }
    EXPECT_TRUE(stopped);
}

TEST_F(Hurtling, AFlungMonsterIsStunnedAndMovedUnlessItIsHuge) {
    monster *jackal = put_monster(mk_jackal, 30, 9);
    // A movement of 12 beforehand makes the 0 afterwards a real effect of the flight.
    jackal->movement = 12;
    monster_hurtles(jackal, 5, 0, 3);
    EXPECT_EQ(jackal->x, 33);
    // The map and the monster's own coordinates must agree, and the old square must be empty.
    EXPECT_EQ(monster_at(33, 9), jackal);
    EXPECT_EQ(monster_at(30, 9), nullptr);
    EXPECT_TRUE(jackal->stunned);
    EXPECT_EQ(jackal->movement, 0);

    monster *giant = put_monster(mk_titan, 40, 12);
    // The case rests on the titan being huge, so that is checked before the push.
    ASSERT_GE(giant->kind->size, size_huge);
    monster_hurtles(giant, 1, 0, 3);
    EXPECT_EQ(giant->x, 40);
    EXPECT_TRUE(giant->stunned);

    // A wall ends the flight on the last free square.
    monster *other = put_monster(mk_jackal, 58, 5);
    // Column 60 is the last free one: two squares are flown and the other three are dropped.
    monster_hurtles(other, 1, 0, 5);
    EXPECT_EQ(other->x, 60);
}

TEST_F(Hurtling, AMonsterATrapKillsOrHoldsOnTheWayIsNotMovedOn) {
    // A pit holds it: the flight ends in the pit.
    monster *held = put_monster(mk_jackal, 30, 5);
    // Enough hit points that the fall into the pit holds the jackal but does not kill it.
    held->hit_points = held->max_hit_points = 100;
    put_trap(trap_pit, 31, 5, true);
    monster_hurtles(held, 1, 0, 4);
    EXPECT_EQ(held->x, 31);
    EXPECT_TRUE(held->trapped);
    EXPECT_EQ(monster_at(31, 5), held);
    for (int x = 32; x <= 34; ++x) EXPECT_EQ(monster_at(x, 5), nullptr) << x;

    // A land mine (set off 1 time in 3) kills it: it is never placed again.
    bool killed = false;
    for (int i = 0; i < 39 && !killed; ++i) {
        // Each try gets a lane of its own: i / 13 picks column 12, 20 or 28 and i % 13 picks a row
        // from 3 to 15. For i = 30 that is column 28, row 7.
        int x = 12 + (i / 13) * 8, y = 3 + i % 13;
        // Row 5 still holds the jackal in its pit.
        if (y == 5) continue;
        monster *jackal = put_monster(mk_jackal, x, y);
        jackal->hit_points = 1;
        put_trap(trap_land_mine, x + 1, y, true);
        monster_hurtles(jackal, 1, 0, 4);
        if (jackal->hit_points > 0) continue;
        killed = true;
        // The sweep covers the start, the mine, the square four along where the flight would have
        // ended, and one more.
        for (int along = x; along <= x + 5; ++along) EXPECT_NE(monster_at(along, y), jackal) << along;
    }
    EXPECT_TRUE(killed);
}

}  // namespace
