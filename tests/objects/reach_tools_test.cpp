// Reach tools: the whip's proficiency, the polearm's reach by skill, and
// the unskilled grappling hook that hooks the hero now and then.

#include "combat/combat.h"
#include "objects/reach_tools.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Drives the bullwhip, a halberd and the grappling hook from queued keys, then checks the
// messages, the hit points and the value returned. A test sets the hero's dexterity or skill,
// queues a direction key or cursor moves ended by a dot, calls the apply function and reads what
// the scripted port recorded. Keys come off one queue and an empty queue answers with escape, so
// they have to be queued before the call. The three tests of a rate count 400 tries against a band
// around the expected number, and restore position, steed or tameness so that one try does not
// colour the next.
class ReachTools : public ToolTest {
public:
    object *wielded(int kind) {
        object *o = carry(kind);
        Setworn(o, worn_bit_weapon);
        return o;
    }
};

// The rows hold both ends of the range 0 to 3. Dexterity 10 gives 0, or 1 to an archeologist; 16
// gives 2 and 18 gives 3, and an archeologist at 18 gets no more than 3. At dexterity 5 the result
// stays 0 with the role's help or with fumbling.
TEST_F(ReachTools, WhipProficiencyByRoleDexAndFumbling) {
    struct row {
        bool archeologist;
        int dex;
        bool fumbling;
        int p;
    } rows[] = {
        {true, 17, false, 3}, {false, 5, true, 0}, {false, 10, false, 0}, {true, 10, false, 1},
        {false, 16, false, 2}, {false, 18, false, 3}, {true, 18, true, 3}, {true, 5, false, 0},
    };
    for (const row &r : rows) EXPECT_EQ(whip_proficiency(r.archeologist, r.dex, r.fumbling), r.p) << r.dex;
}

TEST_F(ReachTools, TheWhipCrackedDownHitsTheFootAndSideways) {
    object *whip = wielded(kind_bullwhip);
    hero.hp = 50;
    answer(">");
    EXPECT_EQ(apply_bullwhip(whip), 1);
    EXPECT_TRUE(said("You hit your foot with your bullwhip.")) << all_said();
    EXPECT_LT(hero.hp, 50);
    // Nothing stands to the east, so the whip only snaps.
    answer("l");
    EXPECT_EQ(apply_bullwhip(whip), 1);
    EXPECT_TRUE(said("Snap!")) << all_said();
    answer("<");
    apply_bullwhip(whip);
    EXPECT_TRUE(said("You flick a bug off of the ceiling.")) << all_said();
}

// Off the floor (levitating, or in the saddle), the whip cracked down
// snares what lies below when it can; with nothing it can snare there, or
// too clumsy a hand (p 0) to snare it, it strikes the hero's foot.
TEST_F(ReachTools, TheWhipCrackedDownOffTheFloorSnaresOrFindsTheFoot) {
    object *whip = wielded(kind_bullwhip);
    struct down_case {
        const char *name;
        int dex;           // 10 gives p 0, 17 p 3
        int floor_kind;    // -1: nothing below
        bool horse;
        const char *line;
        bool hurt;
    };
    const down_case cases[] = {
        {"empty floor", 17, -1, false, "You hit your foot with your bullwhip.", true},
        {"a rock, p 0", 10, kind_rock, false, "You hit your foot with your bullwhip.", true},
        {"a rock, p 3", 17, kind_rock, false, "You wrap your bullwhip around a rock on the floor.", false},
        {"a dead horse", 10, kind_corpse, true, "Why beat a dead horse?", false},
    };
    // Levitation is switched on through the property alone, with no boots worn, so it has to be
    // switched off by hand at the end.
    hero.properties[prop_levitation].extrinsic = worn_bit_boots;
    for (const down_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Current and maximum are set together, so the hero never stands above or below the
        // maximum while p is worked out.
        hero.attributes.attr_current[attr_dex] = static_cast<int8_t>(c.dex);
        hero.attributes.attr_max[attr_dex] = static_cast<int8_t>(c.dex);
        object *below = nullptr;
        if (c.floor_kind >= 0) {
            below = plain(c.floor_kind);
            if (c.horse) below->corpse_kind = mk_horse;
            place_object(below, hero.x, hero.y);
        }
        hero.hp = 50;
        shown_lines().clear();
        answer(">");
        EXPECT_EQ(apply_bullwhip(whip), 1);
        EXPECT_TRUE(said(c.line)) << all_said();
        EXPECT_EQ(hero.hp < 50, c.hurt);
        // A thing still on the floor is unlinked before it is freed, so the next case finds only
        // its own object below. One that the whip moved elsewhere has another owner by now and
        // must not be freed here.
        if (below && below->location == loc_floor) {
            obj_extract_self(below);
            free_object_tree(below);
        }
    }
    hero.properties[prop_levitation].extrinsic = 0;
}

// In the saddle, the whip cracked down spurs the steed 1 time in p + 2.
TEST_F(ReachTools, TheWhipCrackedDownWhileRidingSpursTheSteedNowAndThen) {
    object *whip = wielded(kind_bullwhip);
    hero.attributes.attr_current[attr_dex] = hero.attributes.attr_max[attr_dex] = 10;  // p 0
    monster *pony = put_monster(mk_pony, hero.x + 5, hero.y, 20);
    // Enough hit points to outlast hundreds of blows to the foot.
    hero.hp = hero.hp_max = 100000;
    int spurred = 0;
    const int cracks = 400;
    for (int i = 0; i < cracks; ++i) {
        // The steed and its tameness are set again before each crack, so whatever the last crack
        // did to them cannot change the odds of this one.
        hero.steed = pony;
        pony->tameness = 20;
        shown_lines().clear();
        answer(">");
        EXPECT_EQ(apply_bullwhip(whip), 1);
        if (said("You whip the pony!")) {
            ++spurred;
        } else {
            EXPECT_TRUE(said("You hit your foot with your bullwhip.")) << all_said();
        }
    }
    hero.steed = nullptr;
    // With p 0 the chance is 1 in 2, so 200 of the 400 cracks are expected; 141 to 259 pass.
    EXPECT_GT(spurred, cracks / 2 - 60);
    EXPECT_LT(spurred, cracks / 2 + 60);
}

// A cursed weapon stays welded to the monster's hand; its curse is learnt.
TEST_F(ReachTools, TheWhipCannotPullAWeldedWeapon) {
    object *whip = wielded(kind_bullwhip);
    hero.attributes.attr_current[attr_dex] = hero.attributes.attr_max[attr_dex] = 17;  // p 3
    monster *orc = put_monster(mk_hill_orc, hero.x + 1, hero.y);
    object *sword = plain(kind_long_sword);
    sword->cursed = true;
    add_to_minv(orc, sword);
    // Inventory, wielded pointer and worn mask are set to agree that the orc holds this sword.
    orc->wielded = sword;
    sword->worn_mask = worn_bit_weapon;
    answer("l");
    EXPECT_EQ(apply_bullwhip(whip), 1);
    EXPECT_TRUE(said("You wrap your bullwhip around the hill orc's long sword.")) << all_said();
    // The orc's gender is not chosen here, so the pronoun is taken from its record.
    EXPECT_TRUE(said(std::string("It is welded to ") + possessive_pronoun(orc) + " hand!")) << all_said();
    EXPECT_TRUE(said("The bullwhip slips free.")) << all_said();
    EXPECT_EQ(orc->wielded, sword);
    EXPECT_TRUE(sword->blessing_known);
}

// Reach is a squared distance. The cursor starts on the hero: "ll" is 2 across, 4; "llj" is 2 and
// 1, 5; "lljj" is 2 and 2, 8. So Basic (4) takes the first and refuses the second, Skilled (5)
// takes the second and refuses the third, and Expert (8) takes all three. A plain "l" is 1, too
// close even for an Expert.
TEST_F(ReachTools, APolearmReachesBySkill) {
    EXPECT_EQ(reach_by_skill(skill_basic), 4);
    EXPECT_EQ(reach_by_skill(skill_unskilled), 4);
    EXPECT_EQ(reach_by_skill(skill_skilled), 5);
    EXPECT_EQ(reach_by_skill(skill_expert), 8);

    object *pole = wielded(kind_halberd);
    struct row {
        int level;
        std::string cursor;
        const char *refusal;  // none: the swing lands
    } rows[] = {
        {skill_basic, "ll", nullptr},       {skill_basic, "llj", "Too far!"},
        {skill_skilled, "llj", nullptr},    {skill_skilled, "lljj", "Too far!"},
        {skill_expert, "lljj", nullptr},    {skill_expert, "l", "Too close!"},
    };
    for (const row &r : rows) {
        hero.skills[skill_polearms].level = static_cast<int8_t>(r.level);
        shown_lines().clear();
        answer(r.cursor + ".");
        see_everything();
        // A refused target returns 0, while a swing at an empty square returns 1 although nothing
        // happens.
        EXPECT_EQ(apply_polearm(pole), r.refusal ? 0 : 1) << r.cursor;
        if (r.refusal) {
            EXPECT_TRUE(said(r.refusal)) << r.cursor << all_said();
        } else {
            EXPECT_TRUE(said("Nothing happens.")) << r.cursor << all_said();
        }
    }
    // A monster in reach is struck.
    hero.skills[skill_polearms].level = skill_basic;
    monster *jackal = put_monster(mk_jackal, hero.x + 2, hero.y);
    // With 200 hit points the jackal survives a blow, so its record can still be read afterwards.
    // A swing may miss, hence up to 20 tries, ending at the first wound.
    jackal->hit_points = jackal->max_hit_points = 200;
    for (int i = 0; i < 20 && jackal->hit_points == 200; ++i) {
        answer("ll.");
        see_everything();
        apply_polearm(pole);
    }
    EXPECT_LT(jackal->hit_points, 200) << all_said();
}

// At Expert the hook goes where the menu says 19 times in 20.
TEST_F(ReachTools, AnExpertGrapplingHookHonoursTheMenu) {
    object *hook = wielded(kind_grappling_hook);
    hero.skills[object_skill_index(hook)].level = skill_expert;
    int yanked = 0;
    const int casts = 400;
    for (int i = 0; i < casts; ++i) {
        // A yank may move the hero, so each cast starts from the same square.
        hero.x = 10;
        hero.y = 5;
        shown_lines().clear();
        port_state.menus.clear();
        // The pick is the item's number, not its place in the list: the floor is the third line
        // shown, yet its number is 4.
        port_state.menu_picks.push_back({4});  // the floor
        answer("ll.");
        see_everything();
        EXPECT_EQ(apply_grappling_hook(hook), 1);
        if (said("You are yanked toward the floor!")) ++yanked;
    }
    // Stops the test here if no menu was opened, since back() on an empty vector is undefined.
    ASSERT_FALSE(port_state.menus.empty());
    EXPECT_EQ(port_state.menus.back().prompt, "Aim for what?");
    const std::vector<std::string> items = {"a - an object on the floor", "b - a monster", "c - the floor"};
    EXPECT_EQ(port_state.menus.back().lines, items);
    // 19 in 20 by the choice, and a quarter of the rest by chance.
    EXPECT_GT(yanked, casts * 96 / 100 - 20);
    // The chance is 0.95 + 0.05 / 4 = 0.9625, about 385 of 400. The sum 400 * 96 / 100 is 384, so
    // 365 to 397 pass; a hook that obeyed the menu every time would reach 400 and fail.
    EXPECT_LT(yanked, casts * 96 / 100 + 14);
}

TEST_F(ReachTools, AnUnskilledGrapplingHookHurtsOneTimeInFive) {
    object *hook = wielded(kind_grappling_hook);
    hero.hp = hero.hp_max = 100000;
    int hooked = 0;
    const int casts = 400;
    for (int i = 0; i < casts; ++i) {
        hero.x = 10;
        hero.y = 5;
        // Taken anew for each cast, so the loss measured is that of one cast: 10 to 19 when the
        // hero is hooked, nothing otherwise.
        int before = hero.hp;
        shown_lines().clear();
        // One square away is a valid target for the hook, unlike for the polearm.
        answer("l.");
        see_everything();
        EXPECT_EQ(apply_grappling_hook(hook), 1);
        if (said("You hook yourself!")) {
            ++hooked;
            EXPECT_GE(before - hero.hp, 10);
            EXPECT_LE(before - hero.hp, 19);
        } else {
            EXPECT_EQ(hero.hp, before) << all_said();
        }
    }
    // One in five of 400 is 80; 41 to 119 pass.
    EXPECT_GT(hooked, casts / 5 - 40);
    EXPECT_LT(hooked, casts / 5 + 40);

    // Four squares across is a squared distance of 16, out of reach, and the refusal returns 0.
    answer("llll.");
    see_everything();
    EXPECT_EQ(apply_grappling_hook(hook), 0);
    EXPECT_TRUE(said("Too far!")) << all_said();
}

}  // namespace
