// Throwing and firing from the keyboard: the refusals, the volley's size and
// count, the quiver filled for the fire key, how far a missile flies by
// strength and weight, slips of cursed missiles and thrown gold.

#include <deque>
#include <string>

#include "combat/combat.h"
#include "core/commands.h"
#include "core/roles.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "objects/inventory.h"
#include "tests/core/movement_fixture.h"
#include "tests/support/queued_answers.h"

namespace {

// The fixture puts a human Archeologist of Strength 18 at (20, 9) in a wide lit room. Tests enter
// at different depths: through the throw and fire commands with queued keys, through throw_volley
// with a direction key, or through fly_thrown_object with hero.dx set by hand. The results are
// read from the floor, the inventory and the message lines.
class Throwing : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        // The queue is shared by all tests, so keys left unread by one would answer the questions
        // of the next. TearDown empties it as well.
        answers().clear();
        active_port.query_answer_key = [](const char *, const char *, int) { return next_queued_answer(); };
        hero_role = role_table[role_archeologist];
        hero_race = race_table[race_human];
        // Strength is fixed because the distances checked below depend on it.
        hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 18;
        lit_room(10, 3, 60, 15);
        place_hero(20, 9);
    }
    void TearDown() override {
        answers().clear();
        MovementLevel::TearDown();
    }
    // Each character answers one question, in the order asked: first the object's letter, if it is
    // asked for, then the direction, with "l" for east.
    void keys(const std::string &k) {
        for (char c : k) answers().push_back(c);
    }
    // A made object may come cursed or enchanted, so those are set to plain values. The weight is
    // worked out after the quantity is set, because it covers the whole stack and shortens the
    // flight.
    object *carry_stack(int kind, int count) {
        object *o = make_object(kind, false, false);
        o->quantity = count;
        o->cursed = o->blessed = false;
        o->enchantment = 0;
        o->appearance_seen = true;
        o->weight = static_cast<uint32_t>(object_weight(o));
        // The result replaces the pointer, as addinv need not give back the object it was handed.
        // Letter and return value belong to the one now in the inventory.
        o = addinv(o);
        assign_inventory_letter(o);
        return o;
    }
    // Where one object of the kind lands thrown east from the hero.
    int landing_column(object *o) {
        // Read before the flight, because a levitating hero is pushed back by the throw. The
        // distance counts from where the hero stood when throwing.
        int from = hero.x;
        hero.dx = 1;
        hero.dy = hero.dz = 0;
        // fly_thrown_object takes an object that is in no list, so it leaves the inventory first.
        remove_from_inventory(o);
        fly_thrown_object(o, 0, false);
        // Once the flight is over the global must be empty and the object must lie on the floor.
        EXPECT_EQ(object_in_flight, nullptr);
        EXPECT_EQ(o->location, loc_floor);
        int x = o->x;
        // Taken off the floor and freed, so that one throw leaves nothing behind for the next. The
        // column has to be read before this.
        obj_extract_self(o);
        dealloc_obj(o);
        return x - from;
    }
    void drop_all_but_the_launcher() {
        for (object *o = invent; o;) {
            // The next link is read before the object is freed, since it cannot be read
            // afterwards.
            object *next = o->next;
            if (o != worn_weapon) {
                remove_from_inventory(o);
                dealloc_obj(o);
            }
            o = next;
        }
    }
    int floor_count(int kind) {
        int n = 0;
        // Adds quantities and not objects, because several missiles may lie together as one stack.
        for (object *o = fobj; o; o = o->next) n += o->kind == kind ? o->quantity : 0;
        return n;
    }
};

TEST_F(Throwing, AmmunitionMatchesOnlyItsOwnLauncher) {
    object *arrow = put(kind_arrow, 1, 1), *bolt = put(kind_crossbow_bolt, 1, 1), *flint = put(kind_flint, 1, 1);
    object *dagger = put(kind_dagger, 1, 1);
    object *bow = put(kind_bow, 1, 1), *crossbow = put(kind_crossbow, 1, 1), *sling = put(kind_sling, 1, 1);
    EXPECT_TRUE(is_launcher_ammunition(arrow));
    EXPECT_TRUE(is_launcher_ammunition(bolt));
    EXPECT_TRUE(is_launcher_ammunition(flint)) << "a gem for the sling";
    EXPECT_FALSE(is_launcher_ammunition(dagger)) << "a missile, thrown by hand";
    EXPECT_FALSE(is_launcher_ammunition(bow));
    EXPECT_FALSE(is_launcher_ammunition(nullptr));
    EXPECT_TRUE(ammunition_matches(arrow, bow));
    EXPECT_FALSE(ammunition_matches(arrow, crossbow));
    EXPECT_TRUE(ammunition_matches(bolt, crossbow));
    EXPECT_TRUE(ammunition_matches(flint, sling));
    EXPECT_FALSE(ammunition_matches(flint, bow));
    // No launcher at all is a valid argument and matches nothing.
    EXPECT_FALSE(ammunition_matches(arrow, nullptr));
}

TEST_F(Throwing, TheRangeFollowsStrengthWeightAndTheLauncher) {
    // The numbers here and below fit one rule: half of Strength 18 is 9, less one for each full 40
    // of weight. A weight of 10 takes nothing off and 40 takes one, giving 8. The arrow thrown by
    // hand gets 9 / 2 = 4, and from the bow 9 + 1 = 10.
    EXPECT_EQ(landing_column(carry_stack(kind_dagger, 1)), 9) << "Strength 18, weight 10";
    object *heavy = carry_stack(kind_dagger, 1);
    heavy->weight = 40;
    EXPECT_EQ(landing_column(heavy), 8);
    EXPECT_EQ(landing_column(carry_stack(kind_arrow, 1)), 4) << "an arrow by hand flies half";
    // The bow is wielded only now, because the arrow thrown by hand just above must find no
    // launcher. It stays in hand for the last throw.
    set_primary_weapon(carry_stack(kind_bow, 1));
    EXPECT_EQ(landing_column(carry_stack(kind_arrow, 1)), 10) << "fired from a bow, one more";
}

TEST_F(Throwing, AGiantsBoulderFliesTwentySquares) {
    // The form is kept in two places, the kind's number and the kind of the hero's own monster
    // record. Both are set so that they agree.
    hero.polyform_kind = mk_hill_giant;
    hero_monster.kind = kind_of(mk_hill_giant);
    EXPECT_EQ(landing_column(carry_stack(kind_boulder, 1)), 20);

    // Anyone else finds it too heavy, and the try takes the turn.
    hero.polyform_kind = mk_human;
    hero_monster.kind = kind_of(mk_human);
    object *boulder = carry_stack(kind_boulder, 1);
    keys("l");
    EXPECT_EQ(throw_volley(boulder, 0), 1);
    EXPECT_TRUE(said("It's too heavy.")) << all_lines();
    // The turn is spent, yet the boulder is still in the inventory.
    EXPECT_EQ(invent, boulder);
}

TEST_F(Throwing, LevitatingTheHeroPutsPartOfThePushIntoItself) {
    hero.properties[prop_levitation].intrinsic = from_outside;
    // The 8 counts from column 20, where the hero stood. Of the usual 9 squares one went into
    // pushing the hero back to 19.
    EXPECT_EQ(landing_column(carry_stack(kind_dagger, 1)), 8);
    EXPECT_EQ(hero.x, 19) << "and the hero floats one square back";
}

TEST_F(Throwing, TheThrowKeyAsksForAnObjectAndADirection) {
    object *dagger = carry_stack(kind_dagger, 1);
    // The letter answers the question for the object and "l" the one for the direction.
    keys(std::string(1, dagger->letter) + "l");
    EXPECT_EQ(throw_command(), 1);
    EXPECT_EQ(floor_count(kind_dagger), 1);
    EXPECT_EQ(invent, nullptr);
}

TEST_F(Throwing, OnlyACountAnnouncesASingleThrow) {
    // The command reader keeps the command it read whether counted or not.
    saved_command[0] = 't';
    last_count = 0;
    // Two rocks, so that after the first throw one is left under the same letter for the second.
    object *rocks = carry_stack(kind_rock, 2);  // no volley bonus: one at a time
    char letter = rocks->letter;
    keys(std::string(1, letter) + "l");
    EXPECT_EQ(throw_command(), 1);
    EXPECT_FALSE(said("You throw 1 rock.")) << "no count, no announcement";
    last_count = 1;  // "1t": no turns left to repeat, but a count all the same
    keys(std::string(1, letter) + "l");
    EXPECT_EQ(throw_command(), 1);
    EXPECT_TRUE(said("You throw 1 rock.")) << all_lines();
    // The count is a global and would otherwise make later throws look counted.
    last_count = 0;
}

TEST_F(Throwing, ThrowingAtOneselfIsRefusedWithoutTime) {
    object *dagger = carry_stack(kind_dagger, 1);
    keys(std::string(1, dagger->letter) + ".");
    EXPECT_EQ(throw_command(), 0);
    EXPECT_TRUE(said("You cannot throw an object at yourself.")) << all_lines();
    EXPECT_EQ(invent, dagger);

    // No direction at all: nothing happens either.
    keys(std::string(1, dagger->letter));
    // Only the letter was queued, so the question for a direction finds no key. The dagger must
    // stay in the inventory and no time may pass.
    EXPECT_EQ(throw_command(), 0);
    EXPECT_EQ(invent, dagger);
}

TEST_F(Throwing, AFormWithoutHandsCannotThrowOrFire) {
    hero.polyform_kind = mk_acid_blob;
    hero_monster.kind = kind_of(mk_acid_blob);
    carry_stack(kind_dagger, 1);
    // No keys are queued, because the refusal has to come before any question.
    EXPECT_EQ(throw_command(), 0);
    EXPECT_TRUE(said("You are physically incapable of throwing anything.")) << all_lines();
    EXPECT_EQ(fire_command(), 0);
    EXPECT_TRUE(said("You are physically incapable of doing that.")) << all_lines();
}

TEST_F(Throwing, AnExpertRangersMatchedArrowsGoOneToFourAtATime) {
    hero_role = role_table[role_ranger];
    hero.skills[skill_bow].level = skill_expert;
    set_primary_weapon(carry_stack(kind_bow, 1));
    // Indexed by the number of arrows shot. The two assertions in the loop keep that number
    // between 1 and 4, so the index stays inside the array.
    int seen[6] = {};
    // The size of a volley is random; two hundred rounds are enough for each size from one to four
    // to turn up.
    for (int i = 0; i < 200; ++i) {
        object *arrows = carry_stack(kind_arrow, 10);
        keys("l");
        // Arrows pile up on the floor over the rounds, so a volley is measured as the growth of
        // the count.
        int before = floor_count(kind_arrow);
        ASSERT_EQ(throw_volley(arrows, 0), 1);
        int shot = floor_count(kind_arrow) - before;
        ASSERT_GE(shot, 1);
        ASSERT_LE(shot, 4);
        ++seen[shot];
        // The unshot arrows go, so that each round starts with a stack of ten. The bow is spared
        // because the next round needs it in hand.
        drop_all_but_the_launcher();
    }
    for (int n = 1; n <= 4; ++n) EXPECT_GT(seen[n], 0) << n;
    EXPECT_EQ(volley_state.count, 0) << "the volley record is cleared";

    // One arrow is one arrow, and a confused archer shoots one at a time.
    object *one = carry_stack(kind_arrow, 1);
    keys("l");
    movement_lines().clear();
    EXPECT_EQ(throw_volley(one, 0), 1);
    // A single missile is not announced, so no "You shoot" line may appear.
    EXPECT_EQ(all_lines().find("You shoot"), std::string::npos) << all_lines();
    set_property_timeout(prop_confused, 20);
    for (int i = 0; i < 20; ++i) {
        object *arrows = carry_stack(kind_arrow, 10);
        keys("l");
        int before = floor_count(kind_arrow);
        throw_volley(arrows, 0);
        // The bow, the role and the skill are as before, so confusion alone brings the volley down
        // to one.
        ASSERT_EQ(floor_count(kind_arrow) - before, 1);
    }
}

TEST_F(Throwing, ACountBeforeFireLimitsTheVolleyAndIsAnnounced) {
    hero_role = role_table[role_ranger];
    hero.skills[skill_bow].level = skill_expert;
    set_primary_weapon(carry_stack(kind_bow, 1));
    bool announced_two = false;
    // The count is only an upper limit and the roll may still give one arrow. The loop therefore
    // runs until two have been shot, and sixty rounds are allowed for it.
    for (int i = 0; i < 60 && !announced_two; ++i) {
        set_quiver(carry_stack(kind_arrow, 20));
        movement_lines().clear();
        // The volley's limit is one more than what is left here: 1 stands for a typed count of 2.
        // The count must be used up by the throw, or the command would be repeated.
        multi_turns = 1;  // a count of 2, lowered by one as the reader does
        keys("l");
        int before = floor_count(kind_arrow);
        EXPECT_EQ(fire_command(), 1);
        int shot = floor_count(kind_arrow) - before;
        ASSERT_LE(shot, 2);
        EXPECT_EQ(multi_turns, 0) << "a counted throw is never repeated";
        if (shot == 2) {
            EXPECT_TRUE(said("You shoot 2 arrows.")) << all_lines();
            announced_two = true;
        } else {
            EXPECT_TRUE(said("You shoot 1 arrow.")) << all_lines();
        }
    }
    EXPECT_TRUE(announced_two);
}

TEST_F(Throwing, FireWithAnEmptyQuiverFillsItOrFallsBackToThrow) {
    carry_stack(kind_arrow, 5);
    // With automatic filling off, the refusal must cost no time and leave the quiver empty, though
    // arrows are at hand.
    gflags.autoquiver = false;
    EXPECT_EQ(fire_command(), 0);
    EXPECT_TRUE(said("You have no ammunition readied!")) << all_lines();
    EXPECT_EQ(worn_quiver, nullptr);

    gflags.autoquiver = true;
    // Only a direction is queued: the quiver is filled without a question, so the object is never
    // asked for.
    keys("l");
    EXPECT_EQ(fire_command(), 1);
    EXPECT_NE(all_lines().find("You fill your quiver:"), std::string::npos) << all_lines();
    EXPECT_GE(floor_count(kind_arrow), 1);
}

TEST_F(Throwing, AWieldedSlingFillsTheQuiverWithTheLastStone) {
    set_primary_weapon(carry_stack(kind_sling, 1));
    carry_stack(kind_arrow, 5);
    // Arrows and darts are carried along with the stones, to show that the wielded sling decides
    // for the stones.
    carry_stack(kind_rock, 3);
    object *last = carry_stack(kind_rock, 2);
    last->cursed = true;  // keeps the two stacks apart
    carry_stack(kind_dart, 4);
    fill_empty_quiver();
    EXPECT_EQ(worn_quiver, last);

    // Without the sling the darts come first; a full quiver stays as it is.
    set_quiver(nullptr);
    set_primary_weapon(nullptr);
    fill_empty_quiver();
    ASSERT_NE(worn_quiver, nullptr);
    EXPECT_EQ(worn_quiver->kind, kind_dart);
    // The same stack must still be readied after another call.
    object *kept = worn_quiver;
    fill_empty_quiver();
    EXPECT_EQ(worn_quiver, kept);
}

TEST_F(Throwing, ACursedDartSlipsAboutOneThrowInSeven) {
    int slips = 0;
    for (int i = 0; i < 700; ++i) {
        object *dart = carry_stack(kind_dart, 1);
        dart->cursed = true;
        movement_lines().clear();
        hero.dx = 1;
        hero.dy = hero.dz = 0;
        // The dart is taken out and thrown directly, with no question and no volley, so each round
        // is exactly one throw.
        remove_from_inventory(dart);
        fly_thrown_object(dart, 0, false);
        slips += said("The dart slips as you throw it!");
    }
    // One in seven of 700 throws is 100. The limits of 60 and 150 lie far enough from it to allow
    // for chance.
    EXPECT_GT(slips, 60);
    EXPECT_LT(slips, 150);
}

TEST_F(Throwing, GoldThrownAtAWallRightInFrontLandsAtTheHerosFeet) {
    place_hero(10, 9);  // the west wall is at 9
    hero.gold = 0;
    // The gold is made on its own and not taken from the purse, so hero.gold stays 0 until a throw
    // gives something back.
    object *gold = make_object(kind_gold_piece, false, false);
    gold->quantity = 50;
    gold->weight = static_cast<uint32_t>(object_weight(gold));
    hero.dx = -1;
    hero.dy = hero.dz = 0;
    EXPECT_EQ(throw_gold(gold), 1);
    // The very first square to the west is wall, so the gold has nowhere to fly and lies on the
    // hero's own square.
    EXPECT_EQ(gold->x, 10);
    EXPECT_EQ(gold->y, 9);

    object *more = make_object(kind_gold_piece, false, false);
    more->quantity = 5;
    // No direction in any of the three axes means the hero as the target. The throw is refused
    // without time, and the 5 pieces go into the empty purse.
    hero.dx = hero.dy = hero.dz = 0;
    EXPECT_EQ(throw_gold(more), 0);
    EXPECT_EQ(hero.gold, 5) << "back into the purse";
    EXPECT_TRUE(said("You cannot throw gold at yourself.")) << all_lines();
}

TEST_F(Throwing, ThrownWhileEngulfedItAlwaysHitsTheEngulfer) {
    monster *engulfer = put_monster(mk_jackal, 21, 9);
    // Enough hit points to live through thirty rocks, since all of them strike the same monster.
    engulfer->hit_points = engulfer->max_hit_points = 500;
    // Being engulfed takes both the holder and the state bit, so the test sets the two together.
    hero.holder = engulfer;
    hero.state_bits |= state_engulfed;
    for (int i = 0; i < 30; ++i) {
        object *rock = carry_stack(kind_rock, 1);
        movement_lines().clear();
        hero.dx = 1;
        hero.dy = hero.dz = 0;
        remove_from_inventory(rock);
        fly_thrown_object(rock, 0, false);
        EXPECT_EQ(all_lines().find("miss"), std::string::npos) << all_lines();
    }
    EXPECT_LT(engulfer->hit_points, 500);
    int inside = 0;
    // What survives the hit lands in the engulfer's inventory. Rocks may break on the way, so the
    // test asks only for more than none.
    for (object *o = engulfer->minvent; o; o = o->next) inside += o->kind == kind_rock ? o->quantity : 0;
    EXPECT_GT(inside, 0) << "what did not break ends up inside it";
    // Both are undone at the end, so that the hero is not left held by a monster when the level is
    // torn down.
    hero.holder = nullptr;
    hero.state_bits &= static_cast<uint8_t>(~state_engulfed);
}

TEST_F(Throwing, ArrowsBreakOnAHitByTheirEnchantmentAndABoomerangNever) {
    // The limits are broken missiles per thousand hits. One in four is 250 and three in four is
    // 750, each with 100 to spare on either side; the boomerang may not break even once.
    struct { int kind; int enchantment; int low, high; } cases[] = {
        {kind_arrow, 2, 150, 350},    // one in four
        {kind_arrow, -1, 650, 850},   // three in four
        {kind_boomerang, 0, 0, 0},
    };
    hero.hit_bonus = 40;  // every throw hits: only the breaking is counted
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.enchantment);
        int broken = 0, hit = 0;
        for (int i = 0; i < 1000; ++i) {
            monster *m = put_monster(mk_jackal, 21, 9);
            m->hit_points = m->max_hit_points = 1000;
            object *o = make_object(c.kind, false, false);
            o->enchantment = static_cast<int8_t>(c.enchantment);
            o->blessed = o->cursed = false;
            // Wear is removed as well, so that only the enchantment differs between the two arrow
            // cases.
            o->erosion = o->erosion2 = 0;
            o->weight = static_cast<uint32_t>(object_weight(o));
            int before = m->hit_points;
            // No flight takes place here. The meeting is called directly, so the position that a
            // flight would have left behind is set by hand.
            beam_hit_position = {21, 9};
            // True means that the object no longer exists. On false it still belongs to the test,
            // which frees it below.
            bool gone = thrown_object_meets_monster(m, o);
            // Lost hit points show a hit, and so does a missile that is gone, since it can break
            // only by hitting.
            if (m->hit_points < before || gone) ++hit;
            if (gone)
                ++broken;
            else
                dealloc_obj(o);
            remove_monster_at(21, 9);
        }
        // Nearly every throw must have hit, or the share worked out below would rest on too few of
        // them.
        ASSERT_GT(hit, 900);
        // Multiplied before dividing, so that whole numbers keep the precision: 240 broken in 980
        // hits give 244.
        int per_thousand_hits = broken * 1000 / hit;
        EXPECT_GE(per_thousand_hits, c.low);
        EXPECT_LE(per_thousand_hits, c.high);
    }
}

TEST_F(Throwing, AHammerComingBackBadlyLandsAtTheFeetOrStrikesTheArmWithItsLightning) {
    hero_role = role_table[role_valkyrie];
    hero.properties[prop_blinded].intrinsic = 100;  // blind: it never comes back cleanly
    int landed = 0, struck = 0;
    for (int i = 0; i < 40; ++i) {
        hero.hp = hero.hp_max = 500;
        object *hammer = carry_stack(kind_war_hammer, 1);
        hammer->artifact = 3;
        movement_lines().clear();
        hero.dx = 1;
        hero.dy = hero.dz = 0;
        remove_from_inventory(hammer);
        fly_thrown_object(hammer, 0, false);
        // The message must use the real plural, "feet", and not one made by adding an s.
        EXPECT_EQ(all_lines().find("foots"), std::string::npos) << all_lines();
        if (said("Something lands at your feet.")) ++landed;
        if (said("The war hammer hits your arm!") || said("Something hits your arm!") ||
            all_lines().find("hits your arm!") != std::string::npos) {
            // A hammer that strikes the arm must also have run its own special hit, so its line is
            // required along with the plain one.
            ++struck;
            EXPECT_NE(all_lines().find("massive hammer hits"), std::string::npos)
                << "the hammer's own hit strikes the thrower: " << all_lines();
        }
        // Only a hammer that ended on the floor is taken up and freed here.
        if (hammer->location == loc_floor) obj_extract_self(hammer), dealloc_obj(hammer);
    }
    hero.properties[prop_blinded].intrinsic = 0;
    EXPECT_GT(landed, 5);
    EXPECT_GT(struck, 5);
}

TEST_F(Throwing, AnArtifactFallingOnTheHeadHitsWithItsPowerAndTheHelmetLineYieldsToIt) {
    object *helmet = carry_stack(kind_dwarvish_iron_helm, 1);
    Setworn(helmet, worn_bit_helmet);
    int spoke = 0;
    for (int i = 0; i < 20; ++i) {
        hero.hp = hero.hp_max = 500;
        object *hammer = carry_stack(kind_war_hammer, 1);
        hammer->artifact = 3;
        remove_from_inventory(hammer);
        movement_lines().clear();
        // Called directly with the object already out of the inventory. The fall back onto the
        // head is part of the same call, so its lines can be read at once.
        toss_upward(hammer, true);
        bool hit = all_lines().find("massive hammer hits") != std::string::npos;
        spoke += hit;
        if (hit) {
            // The helmet is worn in every round, so its line would appear if the hammer's own hit
            // did not take its place.
            EXPECT_FALSE(said("Fortunately, you are wearing a hard helmet.")) << all_lines();
        }
        if (hammer->location == loc_floor) obj_extract_self(hammer), dealloc_obj(hammer);
    }
    EXPECT_EQ(spoke, 20) << "the falling artifact always runs its hit";
    // An ordinary object keeps the helmet's line.
    object *rock = carry_stack(kind_rock, 1);
    remove_from_inventory(rock);
    movement_lines().clear();
    toss_upward(rock, true);
    EXPECT_TRUE(said("Fortunately, you are wearing a hard helmet.")) << all_lines();
}

TEST_F(Throwing, ACockatriceCorpseFallingOnAGolemsHeadTurnsItToAStoneGolem) {
    hero.hp = hero.hp_max = 500;
    // The form is taken through the real change of shape; if that fails, the rest of the test
    // means nothing and it stops here.
    ASSERT_TRUE(take_monster_form(mk_flesh_golem));
    object *corpse = carry_stack(kind_corpse, 1);
    corpse->corpse_kind = mk_cockatrice;
    remove_from_inventory(corpse);
    movement_lines().clear();
    toss_upward(corpse, true);
    // For a flesh golem the touch changes the form instead of killing, so the new kind is checked
    // and the line of death must be absent.
    EXPECT_EQ(hero.polyform_kind, mk_stone_golem) << all_lines();
    EXPECT_FALSE(said("You turn to stone.")) << all_lines();
}

TEST_F(Throwing, ALevitatingHeroRecoilsWhenTheMissileBreaksOnIronBars) {
    set(23, 9, terrain_iron_bars);
    // Levitation is what makes the throw push back. The bars stand three squares east, well within
    // the range of a throw.
    hero.properties[prop_levitation].intrinsic = from_outside;
    object *mirror = carry_stack(kind_mirror, 1);
    hero.dx = 1;
    hero.dy = hero.dz = 0;
    remove_from_inventory(mirror);
    fly_thrown_object(mirror, 0, false);
    // The mirror was destroyed in the middle of its flight, and even then the global must not go
    // on pointing at it.
    EXPECT_EQ(object_in_flight, nullptr);
    EXPECT_EQ(floor_count(kind_mirror), 0) << "it broke on the bars: " << all_lines();
    // The push must come even though the flight ended early and there is no missile left to land.
    EXPECT_LT(hero.x, 20) << "and the hero floats back";
    hero.properties[prop_levitation].intrinsic = 0;
}

}  // namespace
