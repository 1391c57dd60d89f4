// Breaking: which objects break, the lines that tell of it, what breaking
// costs (luck, vapours next to the hero), the glass and eggs inside a box
// that landed hard, and flying objects meeting iron bars.

#include <string>

#include "magic/beams.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "tests/combat/thrown_fixture.h"

namespace {

// The tests make objects with the fixture's make, hand them straight to the breaking and flying
// routines, and judge the outcome by the message lines, hero.luck and what is left of the object.
// Message lines pile up from call to call, so they are cleared before a check that needs silence
// or an exact count. Ownership differs by routine: object_is_breakable and report_breakage leave
// the object for the test to free, while break_object_effects uses it up. Where chance decides,
// the tests repeat the event or accept a range instead of one exact result.
class Breaking : public ThrownLevel {
protected:
    // How many of n objects of the kind break when thrown at the floor.
    int broken_of(int kind, int n, bool artifact = false) {
        int broken = 0;
        for (int i = 0; i < n; ++i) {
            object *o = make(kind);
            if (artifact) o->artifact = 1;
            // The answer is a random roll, so a fresh object is asked on every turn and the bool
            // adds 0 or 1 to the count.
            bool breaks = object_is_breakable(o);
            broken += breaks;
            dealloc_obj(o);
        }
        return broken;
    }
};

TEST_F(Breaking, GlassPotionsAndSoftFoodBreakButArtifactsAndGemsNever) {
    // With 1 in 100 spared, about 990 of 1000 should break. The floor of 970 lies some six
    // standard deviations lower, so chance alone hardly ever fails it. The rows with 0 and 0 allow
    // no break at all.
    struct { int kind; bool artifact; int low, high; } cases[] = {
        {kind_mirror, false, 970, 1000},    // spared 1 time in 100
        {kind_mirror, true, 0, 0},          // artifact glass never
        {kind_potion_water, false, 970, 1000},
        {kind_egg, false, 970, 1000},
        {kind_cream_pie, false, 970, 1000},
        {kind_dagger, false, 0, 0},
        {kind_rock, false, 0, 0},
    };
    for (const auto &c : cases) {
        // The last digit tells the two mirror rows apart in a failure: 1 for the artifact, 0 for
        // the ordinary one.
        SCOPED_TRACE(c.kind * 10 + c.artifact);
        int n = broken_of(c.kind, 1000, c.artifact);
        EXPECT_GE(n, c.low);
        EXPECT_LE(n, c.high);
    }
}

TEST_F(Breaking, TheBreakageLineFollowsTheKindAndWhatTheHeroSees) {
    struct { int kind; bool in_view; const char *line; } cases[] = {
        {kind_egg, true, "Splat!"},
        {kind_melon, false, "Splat!"},
        {kind_cream_pie, true, "What a mess!"},
        {kind_blinding_venom, true, "Splash!"},
        {kind_potion_water, false, "You hear something shatter!"},
        {kind_mirror, false, "You hear something shatter!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        movement_lines().clear();
        object *o = make(c.kind);
        report_breakage(o, c.in_view);
        EXPECT_TRUE(said(c.line)) << all_lines();
        dealloc_obj(o);
    }
    object *pie = make(kind_cream_pie);
    movement_lines().clear();
    report_breakage(pie, false);
    EXPECT_TRUE(movement_lines().empty()) << "an unseen pie makes no sound";
    dealloc_obj(pie);

    object *mirror = make(kind_mirror);
    movement_lines().clear();
    report_breakage(mirror, true);
    // The size must be asserted before index 0 is read, since an empty list would make that read
    // invalid.
    ASSERT_EQ(movement_lines().size(), 1u);
    EXPECT_NE(movement_lines()[0].find("shatters into a thousand pieces!"), std::string::npos) << all_lines();
    dealloc_obj(mirror);
}

TEST_F(Breaking, AMirrorOrAHeroLaidEggBrokenByTheHeroCostsLuck) {
    break_object_effects(make(kind_mirror), 21, 9, true, false);
    EXPECT_EQ(hero.luck, -2);
    break_object_effects(make(kind_mirror), 21, 9, false, false);
    // The luck is still the -2 of the first mirror, because it is not reset in between; a second
    // loss would show as -4.
    EXPECT_EQ(hero.luck, -2) << "not the hero's doing";

    hero.luck = 0;
    // Seven eggs are more than the cap, so the loss stops at 5 and a missing cap would show up.
    object *eggs = make(kind_egg, 7);
    eggs->enchantment = 1;  // laid by the hero
    eggs->corpse_kind = mk_jackal;
    break_object_effects(eggs, 21, 9, true, false);
    EXPECT_EQ(hero.luck, -5) << "at most 5";

    hero.luck = 0;
    object *plain = make(kind_egg, 3);
    // The eggs carry the same corpse_kind as the laid ones, so it takes more than that to cost
    // luck; here enchantment is 0.
    plain->enchantment = 0;
    plain->corpse_kind = mk_jackal;
    break_object_effects(plain, 21, 9, true, false);
    EXPECT_EQ(hero.luck, 0);
}

TEST_F(Breaking, APotionsVapourReachesTheHeroOnlyFromTheNextSquare) {
    struct { int x, y; bool smelt; } cases[] = {
        {21, 9, true}, {21, 10, true}, {22, 9, false}, {22, 11, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x * 100 + c.y);
        movement_lines().clear();
        // This counts on the kind just before water being a potion too. The assertion below stops
        // the test if the order of kinds changes.
        object *potion = make(kind_potion_water - 1);  // a potion that is not water
        ASSERT_EQ(potion->object_class, potion_class);
        // The potion lies on the map first, so that the empty pile afterwards proves it was taken
        // off its square as well as broken.
        place_object(potion, c.x, c.y);
        break_object_effects(potion, c.x, c.y, false, false);
        EXPECT_EQ(said("You smell a peculiar odor..."), c.smelt) << all_lines();
        EXPECT_EQ(object_piles[c.x][c.y], nullptr) << "the potion is gone";
    }
    // Water has no smell.
    movement_lines().clear();
    // The square is one where the other potion was smelt, so the silence comes from the water and
    // not from distance.
    break_object_effects(make(kind_potion_water), 21, 9, false, false);
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
}

TEST_F(Breaking, SmallThingsPassIronBarsAndTheRestStopWithASound) {
    struct { int kind; int material_override; bool stops; const char *sound; } cases[] = {
        {kind_arrow, -1, false, nullptr},
        {kind_dart, -1, false, nullptr},
        {kind_dagger, -1, true, "Clonk!"},
        {kind_silver_dagger, -1, true, "Clink!"},
        {kind_boulder, -1, true, "Whang!"},
        {kind_heavy_iron_ball, -1, true, "Whang!"},
        {kind_gold_piece, -1, false, nullptr},
        {kind_leather_gloves, -1, false, nullptr},
        {kind_skeleton_key, -1, false, nullptr},
        {kind_pick_axe, -1, true, "Clonk!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        movement_lines().clear();
        object *o = make(c.kind);
        object *held = o;
        // With -1 as the last argument the call gives its verdict silently; with 1 it gives the
        // same verdict and makes the sound.
        EXPECT_EQ(object_hits_bars(&held, 21, 9, false, -1), c.stops) << "the test alone";
        EXPECT_TRUE(movement_lines().empty());
        EXPECT_EQ(object_hits_bars(&held, 21, 9, false, 1), c.stops);
        // Even a stopped object stays with the caller here, which is why it can still be freed
        // below.
        EXPECT_EQ(held, o);
        if (c.sound) EXPECT_TRUE(said(c.sound)) << all_lines();
        else EXPECT_TRUE(movement_lines().empty()) << all_lines();
        dealloc_obj(o);
    }
    // Stopped by force, a potion breaks and the caller's pointer is cleared.
    object *potion = make(kind_potion_water);
    object *held = potion;
    EXPECT_TRUE(object_hits_bars(&held, 21, 9, true, 0));
    EXPECT_EQ(held, nullptr);
}

TEST_F(Breaking, AnArrowFliesThroughIronBarsAndADaggerStopsInFrontOfThem) {
    hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 18;
    for (int x = 10; x <= 60; ++x) set(x, 8, terrain_room, cell_lit);
    set(23, 9, terrain_iron_bars, cell_lit);
    place_hero(20, 9);
    struct { int kind; int lands_at; const char *sound; } cases[] = {
        {kind_dagger, 22, "Clonk!"},
    };
    for (const auto &c : cases) {
        object *o = make(c.kind);
        // The throw takes its direction from the hero's fields, not from an argument. Here it runs
        // from x 20 towards the bars at 23, so a stopped dagger lands at 22.
        hero.dx = 1;
        hero.dy = hero.dz = 0;
        movement_lines().clear();
        fly_thrown_object(o, 0, false);
        EXPECT_EQ(o->location, loc_floor);
        EXPECT_EQ(o->x, c.lands_at);
        EXPECT_TRUE(said(c.sound)) << all_lines();
    }
    // An arrow by hand flies 4: it lands past the bars, unless they catch
    // it anyway (1 time in 5 past the first square).
    int passed = 0;
    for (int i = 0; i < 100; ++i) {
        object *arrow = make(kind_arrow);
        hero.dx = 1;
        hero.dy = hero.dz = 0;
        fly_thrown_object(arrow, 0, false);
        ASSERT_EQ(arrow->location, loc_floor);
        // A free flight ends at 20 + 4 = 24, and a caught arrow drops at 22, the square before the
        // bars.
        ASSERT_TRUE(arrow->x == 24 || arrow->x == 22) << arrow->x;
        passed += arrow->x == 24;
    }
    // About 80 of 100 should pass, and the bounds leave some three and a half standard deviations
    // on either side.
    EXPECT_GT(passed, 65);
    EXPECT_LT(passed, 95);
}

TEST_F(Breaking, AThrownPotionShattersWhereItLands) {
    object *potion = make(kind_potion_water);
    hero.dx = 1;
    hero.dy = hero.dz = 0;
    hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 18;
    int before = 0;
    // The floor list is counted before and after the throw: an equal count means the potion is
    // gone, while one more means it was spared and landed.
    for (object *o = fobj; o; o = o->next) ++before;
    fly_thrown_object(potion, 0, false);
    int after = 0;
    for (object *o = fobj; o; o = o->next) ++after;
    // Almost always it shatters (1 in 100 is spared and lands).
    if (after == before) {
        EXPECT_NE(all_lines().find("shatter"), std::string::npos) << all_lines();
    }
    EXPECT_EQ(object_in_flight, nullptr);
}

TEST_F(Breaking, GlassInABoxThatLandsHardShattersMuffled) {
    object *box = make(kind_large_box);
    // Ten different kinds are used, so the potions do not merge into one stack that could lose
    // only a single potion.
    for (int i = 0; i < 10; ++i) add_to_container(box, make(kind_potion_water - i));
    object *stack = add_to_container(box, make(kind_mirror, 6));
    add_to_container(box, make(kind_dagger));
    place_object(box, 25, 9);
    break_container_contents(box, 25, 9);
    int shattered = times_said("You hear a muffled shatter.");
    int potions = 0, mirrors = 0;
    for (object *o = box->contents; o; o = o->next) {
        if (o->object_class == potion_class) potions += o->quantity;
        if (o->kind == kind_mirror) mirrors = o->quantity;
    }
    EXPECT_GE(mirrors, 5) << "a stack loses one at most";
    // Ten potions and six mirrors make 16, and each one lost must have its own line. With 7
    // potions and 5 mirrors left, 4 lines are due. The dagger is not counted.
    EXPECT_EQ(potions + mirrors + shattered, 16) << all_lines();
    EXPECT_GT(shattered, 2);
    EXPECT_EQ(hero.luck, mirrors == 5 ? -2 : 0) << "a broken mirror costs luck";
    // The box stores its weight, so it must be brought up to date when contents vanish.
    EXPECT_EQ(box->weight, static_cast<uint32_t>(object_weight(box)));
    (void)stack;
    // The box lies on the floor and has to be unlinked before it is freed, or the floor lists
    // would keep a dangling pointer. The bag below was never placed and needs no such step.
    obj_extract_self(box);
    free_object_tree(box);

    // A bag of holding keeps its glass whole.
    object *bag = make(kind_bag_of_holding);
    add_to_container(bag, make(kind_potion_water, 5));
    movement_lines().clear();
    break_container_contents(bag, 25, 9);
    EXPECT_TRUE(movement_lines().empty());
    free_object_tree(bag);
}

}  // namespace
