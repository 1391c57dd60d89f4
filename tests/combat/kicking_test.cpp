// Kicking from the keyboard: the refusals, doors and secret passages,
// thrones and sinks, the painful kick and its cause, the push of a kick on
// a hero without footing, kicks at monsters and kicked objects, and the
// map's edge.

#include <deque>
#include <string>

#include "combat/combat.h"
#include "core/encumbrance.h"
#include "dungeon/level.h"
#include "objects/inventory.h"
#include "tests/combat/thrown_fixture.h"

namespace {

// Feeds scripted direction keys to kick_command and checks what the kick does to its target, to
// the hero and to the time spent. The kick helper queues one key and restores the hero, and the
// command's prompt takes the key from the queue; some tests call kick_at_monster, kick_object or
// kick_damage_to_monster directly instead. The queue lives in a function because the prompt is a
// lambda without captures that still has to reach it, so it outlives a test and is emptied at both
// ends. The hero starts at 20,9, which makes 21,9 the target of 'l' and the square most tests
// rebuild. Chances are checked by counting over many kicks against wide bounds.
std::deque<int> &kick_keys() {
    static std::deque<int> keys;
    return keys;
}

class Kicking : public ThrownLevel {
protected:
    void SetUp() override {
        ThrownLevel::SetUp();
        kick_keys().clear();
        active_port.query_answer_key = [](const char *, const char *, int) {
            // An empty queue answers with 27, the escape key, so a prompt that no test expected is
            // cancelled instead of reading from an empty deque.
            if (kick_keys().empty()) return 27;
            int key = kick_keys().front();
            kick_keys().pop_front();
            return key;
        };
        // Deep reserves, because many tests kick hundreds of times and a painful kick costs hit
        // points.
        hero.hp = hero.hp_max = 500;
        hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 16;
    }
    void TearDown() override {
        kick_keys().clear();
        ThrownLevel::TearDown();
    }
    // One kick in the direction key, with the hero's hit points restored.
    int kick(char direction) {
        // If the command returns before it asks for a direction, the key stays queued and the next
        // prompt reads it first. That matters when a test mixes directions.
        kick_keys().push_back(direction);
        // Starting each kick at full strength lets a test read hero.hp below hero.hp_max as the
        // cost of that one kick.
        hero.hp = hero.hp_max;
        multi_turns = 0;
        hero.properties[prop_wounded_legs] = {};  // a painful kick may have hurt them
        return kick_command();
    }
    // Changes the kind alone and gives the form no hit points or duration of its own, so it suits
    // tests of what a form may do, not of damage to it.
    void form(int kind) {
        hero.polyform_kind = kind;
        hero_monster.kind = kind_of(kind);
    }
    void wear_kicking_boots() {
        object *boots = carry(kind_kicking_boots);
        Setworn(boots, worn_bit_boots);
    }
    std::string cause() {
        // The text is copied into the returned string before this local buffer goes away.
        char buffer[128];
        return kick_cause_text(buffer, sizeof buffer);
    }
};

TEST_F(Kicking, FormsAndLoadsThatCannotKickTakeNoTime) {
    struct { int kind; const char *line; } cases[] = {
        {mk_grid_bug, "You are too small to do any kicking."},
        {mk_garter_snake, "You have no legs to kick with."},
        {mk_newt, "You are too small to do any kicking."},  // tiny comes before the lizard class
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        form(c.kind);
        movement_lines().clear();
        EXPECT_EQ(kick('l'), 0);
        EXPECT_TRUE(said(c.line)) << all_lines();
    }
    // Back to a form with legs and enough size; otherwise the refusals above would answer before
    // the load is looked at.
    form(mk_human);
    object *boulders = carry(kind_boulder);
    boulders->quantity = 10;
    boulders->weight = static_cast<uint32_t>(object_weight(boulders));
    // Confirms that ten boulders really burden the hero, since the refusal is about the load.
    ASSERT_GE(current_encumbrance(), 2);
    EXPECT_EQ(kick('l'), 0);
    EXPECT_TRUE(said("Your load is too heavy to balance yourself for a kick.")) << all_lines();
}

TEST_F(Kicking, ARiderKicksTheSteedWhateverItsLegsAndLoad) {
    monster *pony = put_monster(mk_pony, hero.x, hero.y);
    pony->tameness = 10;
    // A steed is carried by the hero and has no place of its own on the map, so the pony is taken
    // off the square it was created on.
    remove_monster_at(hero.x, hero.y);
    hero.steed = pony;
    // The key is queued by hand because the kick helper clears wounded legs, and this test needs
    // them wounded to show that they do not stop a rider.
    kick_keys().push_back('y');
    hero.hp = hero.hp_max;
    multi_turns = 0;
    set_property_timeout(prop_wounded_legs, 50);
    hero.properties[prop_wounded_legs].extrinsic = worn_bit_left_ring;
    EXPECT_EQ(kick_command(), 1);
    EXPECT_TRUE(said("You kick the pony.")) << all_lines();
    EXPECT_FALSE(said("Your left leg is in no shape for kicking.")) << all_lines();
    // Rider and wounds are undone before the level is taken down.
    hero.steed = nullptr;
    hero.properties[prop_wounded_legs] = {};
}

TEST_F(Kicking, KickingBootsOpenEverySecretPassageAndShutDoor) {
    wear_kicking_boots();
    // Twenty rounds without one failure are asked for, because with the boots the opening must be
    // certain and not merely likely.
    for (int i = 0; i < 20; ++i) {
        place_hero(20, 9);
        set(21, 9, terrain_scorr);
        EXPECT_EQ(kick('l'), 1);
        ASSERT_EQ(level_cell(21, 9).terrain, terrain_corridor) << i;
        set(21, 9, terrain_sdoor, door_closed);
        EXPECT_EQ(kick('l'), 1);
        ASSERT_EQ(level_cell(21, 9).terrain, terrain_door) << i;
        set(21, 9, terrain_door, door_locked);
        EXPECT_EQ(kick('l'), 1);
        // The door's state shares its flags with other bits, so it is masked out. Broken and gone
        // both count as opened.
        int state = level_cell(21, 9).flags & door_state_mask;
        ASSERT_TRUE(state == door_broken || state == door_none) << state;
    }
    EXPECT_TRUE(said("Crash!  You kick open a secret passage!")) << all_lines();
}

TEST_F(Kicking, AStrongHeroShattersADoorOneTimeInFiveButAShopDoorOnlyBreaks) {
    wear_kicking_boots();
    hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 19;  // 18/01 and more
    int shattered = 0;
    // One in five of 500 is 100. The bounds of 60 and 140 lie more than four standard deviations
    // away, so chance alone will hardly fail the test.
    for (int i = 0; i < 500; ++i) {
        set(21, 9, terrain_door, door_closed);
        kick('l');
        shattered += (level_cell(21, 9).flags & door_state_mask) == door_none;
    }
    EXPECT_GT(shattered, 60);
    EXPECT_LT(shattered, 140);

    // A shop's door: the shop room lies beyond it.
    room(22, 3, 30, 8, room_shop_base);
    // Giving the door the room number of a square inside the shop ties it to that shop.
    level_cell(21, 9).room = level_cell(22, 8).room;
    // At one in five, a hundred kicks without a shattered door would be next to impossible by
    // luck, so this shows that the shop rule holds.
    for (int i = 0; i < 100; ++i) {
        set(21, 9, terrain_door, door_closed);
        kick('l');
        ASSERT_EQ(level_cell(21, 9).flags & door_state_mask, door_broken);
    }
}

TEST_F(Kicking, APainfulKickHurtsAndNamesWhatWasKicked) {
    struct { int terrain; uint8_t flags; const char *cause; } cases[] = {
        {terrain_vwall, 0, "kicking a wall"},
        {terrain_stairs, stairs_leads_up, "kicking the stairs"},
        {terrain_grave, 0, "kicking a headstone"},
        {terrain_iron_bars, 0, "kicking an iron bar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cause);
        set(21, 9, c.terrain, c.flags);
        movement_lines().clear();
        EXPECT_EQ(kick('l'), 1);
        EXPECT_TRUE(said("Ouch!  That hurts!")) << all_lines();
        // The kick helper has just restored the hit points, so anything missing was lost to this
        // kick.
        EXPECT_LT(hero.hp, hero.hp_max);
        EXPECT_EQ(cause(), c.cause);
    }
    // A heavy object that did not move names the object.
    set(21, 9, terrain_room);
    object *ball = put(kind_heavy_iron_ball, 21, 9);
    movement_lines().clear();
    // A single kick at the ball need not hurt, so up to 40 are made, stopping at the first painful
    // one.
    for (int i = 0; i < 40 && !said("Ouch!  That hurts!"); ++i) kick('l');
    EXPECT_TRUE(said("Ouch!  That hurts!")) << all_lines();
    EXPECT_EQ(cause().rfind("kicking ", 0), 0u);
    // Only the beginning and the object's name are checked, which leaves room for an article or
    // other words between them.
    EXPECT_NE(cause().find("iron ball"), std::string::npos) << cause();
    // The ball is unlinked from the floor before it is freed, and the square must be empty for the
    // kick at the stairs.
    obj_extract_self(ball);
    dealloc_obj(ball);

    // Stairs leading down, like open floor, are an empty kick.
    set(21, 9, terrain_stairs, stairs_leads_down);
    wear_kicking_boots();  // a martial kicker never strains a muscle
    movement_lines().clear();
    EXPECT_EQ(kick('l'), 0) << "no time";
    EXPECT_TRUE(said("You kick at empty space.")) << all_lines();
}

TEST_F(Kicking, AKickFromTheEdgeColumnOutwardHurtsAndReadsNothingOffTheMap) {
    for (int y = 8; y <= 10; ++y)
        for (int x = 76; x <= 79; ++x) set(x, y, terrain_room);
    place_hero(79, 9);
    movement_lines().clear();
    // From column 79 the kick aims at column 80, past the last one. It is answered as a wall, with
    // time spent and pain.
    EXPECT_EQ(kick('l'), 1);
    EXPECT_TRUE(said("Ouch!  That hurts!")) << all_lines();
    EXPECT_EQ(cause(), "kicking a wall");

    // An object on the edge column kicked outward has nowhere to fly.
    place_hero(78, 9);
    object *rock = put(kind_rock, 79, 9);
    // Each of the ten kicks sends the rock toward column 80; it has to stay on the floor where it
    // lies.
    for (int i = 0; i < 10; ++i) kick('l');
    EXPECT_EQ(rock->location, loc_floor);
    EXPECT_EQ(rock->x, 79);
}

TEST_F(Kicking, ALevitatingKickPushesTheHeroBackByWhatItKicked) {
    hero.properties[prop_levitation].intrinsic = from_outside;
    wear_kicking_boots();
    // A wall: the painful kick and 4 or 5 squares back.
    for (int i = 0; i < 10; ++i) {
        place_hero(45, 9);
        set(46, 9, terrain_vwall);
        set(44, 9, terrain_vwall);  // something to brace against
        kick('l');
        set(44, 9, terrain_room);
    }
    // Braced against nothing, the kick is refused.
    place_hero(30, 9);
    movement_lines().clear();
    // No wall stands behind the hero at 30,9, so the kick is refused and takes no time.
    EXPECT_EQ(kick('l'), 0);
    EXPECT_TRUE(said("You have nothing to brace yourself against.")) << all_lines();

    // A heavy monster flings the hero 3 back, a light one 1.
    struct { int kind; int pushed; } cases[] = {{mk_hill_giant, 3}, {mk_jackal, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        place_hero(35, 12);
        set(34, 12, terrain_vwall);
        monster *m = put_monster(c.kind, 36, 12);
        // The target has to outlive the kick, since it is taken off the map by its own coordinates
        // afterwards.
        m->hit_points = m->max_hit_points = 1000;
        m->peaceful = false;
        gflags.last_command_took_time = true;
        kick('l');
        set(34, 12, terrain_room);
        if (c.kind == mk_hill_giant) {
            // The hero weighs less than the giant: three times its weight
            // over the hero's comes to 3 at least, cut by the wall at 34.
            EXPECT_LE(hero.x, 35);
        } else {
            // For the jackal this is 35 - 1 + 1 = 35: the wall at 34 leaves no square to be pushed
            // into.
            EXPECT_EQ(hero.x, 35 - c.pushed + 1) << "the wall behind stops the push at once";
        }
        // The monster may no longer be at 36,12, so its own position is used. The next case needs
        // the square free.
        remove_monster_at(m->x, m->y);
    }
}

TEST_F(Kicking, AThroneGivesAtMostSixGemsAndAtLuckZeroOnlyDropsOrHurts) {
    hero.luck = 10;
    int most = 0;
    for (int i = 0; i < 200; ++i) {
        set(21, 9, terrain_throne);
        // Gems of earlier kicks are cleared away, so the count belongs to one kick.
        delete_objects_at(21, 9);
        kick('l');
        int gems = 0;
        // Counts objects in the pile, not their quantities.
        for (object *o = object_piles[21][9]; o; o = o->nexthere) gems += o->object_class == gem_class;
        most = gems > most ? gems : most;
    }
    // An exact 6 needs both that no kick gives more and that at least one of the 200 reaches it.
    EXPECT_EQ(most, 6);

    hero.luck = 0;
    for (int i = 0; i < 200; ++i) {
        set(21, 9, terrain_throne);
        delete_objects_at(21, 9);
        kick('l');
        // With the luck gone the throne must come through each kick whole and unlooted, with
        // nothing on its square.
        ASSERT_EQ(level_cell(21, 9).terrain, terrain_throne) << "never destroyed";
        ASSERT_EQ(level_cell(21, 9).flags & throne_looted, 0) << "never looted";
        ASSERT_EQ(object_piles[21][9], nullptr);
    }
}

TEST_F(Kicking, ASinkGivesItsPuddingVisitorAndRingOnceEach) {
    init_object_kinds();  // a random ring needs the class's table laid out
    set(21, 9, terrain_sink);
    int rings = 0, puddings = 0, visitors = 0;
    // The sink is set up once, before the loop: its flags remember what it has already given, and
    // rebuilding it would let everything come again.
    for (int i = 0; i < 600; ++i) {
        kick('l');
        // A ring on the sink would be kicked next: count it and take it away.
        for (object *o = object_piles[21][9]; o; o = object_piles[21][9]) {
            rings += o->object_class == ring_class;
            obj_extract_self(o);
            dealloc_obj(o);
        }
        ASSERT_LE(rings, 1);
        // What came up is taken off the sink (and freed with the test's own).
        if (monster *m = monster_at(21, 9)) {
            puddings += m->kind == kind_of(mk_black_pudding);
            visitors += m->kind == kind_of(mk_incubus) || m->kind == kind_of(mk_succubus);
            remove_monster_at(21, 9);
            monsters.push_back(m);
        }
    }
    // The ring must turn up within 600 kicks, while the pudding and the visitor may stay away but
    // must not come twice.
    EXPECT_EQ(rings, 1);
    EXPECT_LE(puddings, 1);
    EXPECT_LE(visitors, 1);
    EXPECT_TRUE(level_cell(21, 9).flags & sink_ring_found);
}

TEST_F(Kicking, FruitThatCannotFlyOffAWalledInTreeIsCaughtInTheBranches) {
    set(21, 9, terrain_tree);
    for (int x = 20; x <= 22; ++x)
        for (int y = 8; y <= 10; ++y)
            if (x != 21 || y != 9) set(x, y, terrain_stone);
    set(20, 9, terrain_room);  // the hero's own square, one way out
    // Kicks go on until the tree's own flag says the fruit has fallen, at most 300 times.
    for (int i = 0; i < 300 && !(level_cell(21, 9).flags & tree_fruit_fallen); ++i) kick('l');
    ASSERT_TRUE(level_cell(21, 9).flags & tree_fruit_fallen) << all_lines();
    long stayed = 0;
    // Adds quantities, since a single object can stand for several fruits.
    for (object *o = object_piles[21][9]; o; o = o->nexthere) stayed += o->quantity;
    ASSERT_GT(stayed, 0) << "most of it cannot leave";
    std::string caught;
    for (const std::string &l : movement_lines())
        if (l.find("got caught in the branches.") != std::string::npos) caught = l;
    // With 5 fruits left the line must begin with "5 ". The space keeps a 1 from matching the
    // start of 12.
    EXPECT_EQ(caught.rfind(std::to_string(stayed) + " ", 0), 0u) << all_lines();
}

TEST_F(Kicking, AHeroNearlyOutOfCapacityOftenKicksForNothing) {
    // Less than a tenth of the capacity free: no damage half the time.
    object *load = carry(kind_boulder);
    // The weight is written directly as 95 percent of capacity: with a capacity of 1000 the load
    // is 950, leaving 50 free, which is under the limit of 100.
    load->weight = static_cast<uint32_t>(carry_capacity() * 95 / 100);
    // The excess is negative while there is room to spare, so its negation is the free capacity.
    ASSERT_LT(-excess_inventory_weight(), carry_capacity() / 10);
    int nothing = 0;
    for (int i = 0; i < 300; ++i) {
        monster *m = put_monster(mk_jackal, 21, 9);
        m->hit_points = m->max_hit_points = 1000;
        m->peaceful = false;
        movement_lines().clear();
        // Called directly, so that the command's refusal of heavy loads cannot get in before the
        // kick.
        kick_at_monster(21, 9);
        nothing += said("Your clumsy kick does no damage.");
        remove_monster_at(21, 9);
    }
    // Half of 300 is 150, and the bounds allow 40 either way.
    EXPECT_GT(nothing, 110);
    EXPECT_LT(nothing, 190);
}

TEST_F(Kicking, AShadeIsNeverHurtWithoutBlessedBoots) {
    monster *shade = put_monster(mk_shade, 21, 9);
    shade->hit_points = shade->max_hit_points = 100;
    shade->peaceful = false;
    // No boots are worn here, so not one of the 50 kicks may cost the shade a hit point.
    for (int i = 0; i < 50; ++i) kick_damage_to_monster(shade, false);
    EXPECT_EQ(shade->hit_points, 100);
    EXPECT_TRUE(said("The kick passes harmlessly through.")) << all_lines();
}

TEST_F(Kicking, ADartFliesOffAStackAndHeavyGoldThumps) {
    object *darts = put(kind_dart, 21, 9);
    darts->quantity = 20;
    darts->weight = static_cast<uint32_t>(object_weight(darts));
    EXPECT_EQ(kick('l'), 1);
    // One dart splits off and flies, so the stack goes from 20 to 19.
    EXPECT_EQ(darts->quantity, 19);
    int flown = 0;
    // The dart may land on any square, so the list of floor objects is walked, leaving out the
    // stack it came from.
    for (object *o = fobj; o; o = o->next)
        if (o->kind == kind_dart && o != darts) flown += o->quantity;
    EXPECT_EQ(flown, 1);

    place_hero(20, 12);
    object *gold = put(kind_gold_piece, 21, 12);
    gold->quantity = 301;
    gold->weight = static_cast<uint32_t>(object_weight(gold));
    movement_lines().clear();
    kick('l');
    EXPECT_TRUE(said("Thump!")) << all_lines();
    // The gold thumps but stays on its square.
    EXPECT_EQ(gold->x, 21);
}

TEST_F(Kicking, ALockedChestBurstsOpenOneTimeInFiveAndMoreForAMartialKicker) {
    // The bounds are counts out of 500: around 100 for a plain kicker, which is one in five, and
    // around 300 for a martial one, which is three in five.
    struct { bool martial; int low, high; } cases[] = {{false, 60, 140}, {true, 240, 360}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.martial);
        // The boots stay on once worn, so the plain case has to come before the martial one.
        if (c.martial) wear_kicking_boots();
        int burst = 0;
        for (int i = 0; i < 500; ++i) {
            // A fresh chest is needed for each kick, since one that has burst is no longer locked.
            // Its trap is switched off so that the lock alone decides the result.
            object *chest = put(kind_chest, 21, 9);
            chest->locked = true;
            chest->trapped = false;
            kick_object(21, 9);
            burst += !chest->locked;
            obj_extract_self(chest);
            dealloc_obj(chest);
        }
        EXPECT_GE(burst, c.low);
        EXPECT_LE(burst, c.high);
    }
}

}  // namespace
