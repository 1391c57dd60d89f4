// The abilities of the hero's monster forms: their energy costs, the gazes,
// webs over traps, hiding, the call of were kin, and golem forms healed by
// their element.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/commands.h"
#include "core/options.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster_kinds.h"
#include "objects/object_kinds.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Puts the hero into a monster form, calls the routine behind one of its abilities and checks the
// result, the energy spent and the message. The routines give 1 for an action carried out and 0
// for one that was refused or came to nothing. Forms are set by writing the hero's fields
// directly, without a real polymorph, so a test can switch forms at will. Monsters and traps hang
// on the global lists fmon and current_level.traps, which TearDown empties before the base fixture
// takes its own turn.
class FormAbilities : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        hero.own_kind = mk_human;
        hero.lycanthropy_kind = -1;
        hero.experience_level = 1;
        gflags.confirm = false;
    }
    void TearDown() override {
        while (monster *m = fmon) {
            // The list moves on before the record is freed, because the link to the next monster
            // lies inside that record.
            fmon = m->next;
            // An x of 0 means the monster stands on no square, so there is nothing to take off the
            // map.
            if (m->x) remove_monster_at(m->x, m->y);
            free_monster_record(m);
        }
        while (level_trap *t = current_level.traps) {
            current_level.traps = t->next;
            // trap_here gets its records from calloc, so they go back through std::free.
            std::free(t);
        }
        ToolTest::TearDown();
    }
    // The form is held in two places, the hero's kind number and the row of the hero's own monster
    // record, and both must name the same kind. The 40 hit points are the same for each form.
    void become(int kind) {
        hero.polyform_kind = kind;
        hero_monster.kind = kind_of(kind);
        hero.polyform_hp = hero.polyform_hp_max = 40;
    }
    level_trap *trap_here(int kind) {
        // Zeroed memory leaves the fields not set here at zero, so made_by_hero starts out false.
        // The square is not checked for an older trap, so a caller has to remove that one first.
        level_trap *t = static_cast<level_trap *>(std::calloc(1, sizeof(level_trap)));
        t->x = hero.x;
        t->y = hero.y;
        t->kind = static_cast<uint8_t>(kind);
        t->next = current_level.traps;
        current_level.traps = t;
        return t;
    }
};

TEST_F(FormAbilities, BreathingCostsFifteenEnergy) {
    become(mk_winter_wolf);
    // One point short of the price: nothing is spent. With exactly 15 the breath succeeds and
    // leaves 0.
    hero.energy = 14;
    answer("l");
    EXPECT_EQ(breathe_as_monster(), 0);
    EXPECT_EQ(hero.energy, 14) << "refused at no cost";
    EXPECT_TRUE(said("You don't have enough energy to breathe!")) << all_said();
    hero.energy = 15;
    answer("l");
    EXPECT_EQ(breathe_as_monster(), 1);
    EXPECT_EQ(hero.energy, 0);
    hero.energy = 30;
    // The 30 energy would pay for two breaths, so this refusal can only come from the strangling,
    // and it is free.
    hero.properties[prop_strangled].intrinsic = 3;
    EXPECT_EQ(breathe_as_monster(), 0);
    EXPECT_EQ(hero.energy, 30);
    EXPECT_TRUE(said("You can't breathe.  Sorry."));
}

TEST_F(FormAbilities, AFieryGazeBurnsScrollsByTheHerosLevel) {
    become(mk_pyrolisk);
    int burnt_by_level[2] = {0, 0};
    const int levels[2] = {1, 20};
    for (int i = 0; i < 2; ++i) {
        hero.experience_level = levels[i];
        for (int n = 0; n < 150; ++n) {
            monster *m = put_monster(mk_jackal, hero.x + 2, hero.y);
            // Enough hit points to outlive the gaze, so that its pack can still be counted
            // afterwards.
            m->hit_points = m->max_hit_points = 1000;
            m->can_see = true;
            object *scrolls = make_object(kind_scroll_light, false, false);
            scrolls->quantity = 30;
            add_to_minv(m, scrolls);
            // Refilled before each gaze, so that none is refused for lack of energy and the
            // assertion below holds.
            hero.energy = 15;
            see_everything();
            ASSERT_EQ(gaze_as_monster(), 1) << all_said();
            int left = 0;
            for (object *o = m->minvent; o; o = o->next) left += o->kind == kind_scroll_light ? o->quantity : 0;
            // Adds one for a gaze that burnt anything, whether one scroll or all 30. At one in 20,
            // about 7 or 8 of 150 gazes should count at level 1.
            burnt_by_level[i] += left < 30;
            // Moving fmon past this jackal unlinks it, which works only because it is at the head
            // of the list.
            fmon = m->next;
            if (m->x) remove_monster_at(m->x, m->y);
            free_monster_record(m);
        }
    }
    EXPECT_LT(burnt_by_level[0], 25) << "about one gaze in 20 at level 1";
    EXPECT_GT(burnt_by_level[0], 0);
    EXPECT_EQ(burnt_by_level[1], 150) << "every gaze at level 20";
}

TEST_F(FormAbilities, GazingAtAFloatingEyeFreezesForTwoHundredTurnsOneTimeInFour) {
    become(mk_limber_hulk);
    int long_freezes = 0;
    const int trials = 400;
    for (int n = 0; n < trials; ++n) {
        monster *eye = put_monster(mk_floating_eye, hero.x + 1, hero.y);
        eye->can_see = true;
        // A negative count means helpless turns. It is cleared each time so that the value read
        // below comes from this gaze alone.
        multi_turns = 0;
        hero.energy = 15;
        see_everything();
        ASSERT_EQ(gaze_as_monster(), 1);
        ASSERT_LT(multi_turns, 0) << all_said();
        long_freezes += multi_turns == -200;
        fmon = eye->next;
        if (eye->x) remove_monster_at(eye->x, eye->y);
        free_monster_record(eye);
    }
    // A quarter of 400 is 100, so anything from 61 to 139 long freezes passes.
    EXPECT_GT(long_freezes, trials / 4 - 40);
    EXPECT_LT(long_freezes, trials / 4 + 40);
    hero.experience_level = 7;
    monster *eye = put_monster(mk_floating_eye, hero.x + 1, hero.y);
    eye->can_see = true;
    multi_turns = 0;
    hero.energy = 15;
    see_everything();
    gaze_as_monster();
    EXPECT_GT(multi_turns, -200) << "above level 6 the freeze is rolled";
    // With free action the same gaze costs no turns, and it is the eye that ends up confused.
    hero.properties[prop_free_action].extrinsic = worn_bit_left_ring;
    multi_turns = 0;
    hero.energy = 15;
    gaze_as_monster();
    EXPECT_EQ(multi_turns, 0);
    EXPECT_TRUE(eye->confused);
}

TEST_F(FormAbilities, WebsOverTraps) {
    become(mk_giant_spider);
    struct row {
        int trap;
        int took_time;
        bool trap_stays;
        const char *said;
    } rows[] = {
        {trap_magic_portal, 0, true, "Your webbing vanishes!"},
        {trap_teleport, 0, true, "Your webbing vanishes!"},
        {trap_squeaky_board, 1, false, "The squeaky board is muffled."},
        {trap_trap_door, 1, false, "You web over the trap door."},
        {trap_web, 1, true, "You make the web thicker."},
    };
    // Each row starts on a square with just its own trap and no old messages. A trap that outlasts
    // the webbing is removed by hand, while the squeaky board and the trap door are already gone.
    for (const row &r : rows) {
        trap_here(r.trap);
        shown_lines().clear();
        EXPECT_EQ(spin_web(), r.took_time) << r.trap;
        EXPECT_TRUE(said(r.said)) << r.trap << all_said();
        level_trap *t = trap_at_spot(hero.x, hero.y);
        EXPECT_EQ(t != nullptr, r.trap_stays) << r.trap;
        if (t) remove_trap(t);
    }
    // The square is bare after the last row, so this spins a new web and marks it as the hero's
    // own.
    EXPECT_EQ(spin_web(), 1);
    level_trap *web = trap_at_spot(hero.x, hero.y);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->kind, trap_web);
    EXPECT_TRUE(web->made_by_hero);
    hero.trap_turns = 3;
    EXPECT_EQ(spin_web(), 0);
    EXPECT_TRUE(said("You cannot spin webs while stuck in a trap."));
}

TEST_F(FormAbilities, HidingOnceAtATime) {
    become(mk_giant_spider + 0);
    // This replaces the spider form outright, so it is the pyrolisk that hides. The second attempt
    // fails because the first one still holds.
    become(mk_pyrolisk);  // any form; the command chooses, the routine hides
    EXPECT_EQ(hide_as_monster(), 1);
    EXPECT_TRUE(hero_hiding());
    EXPECT_EQ(hide_as_monster(), 0);
    EXPECT_TRUE(said("You are already hiding."));
}

TEST_F(FormAbilities, AWereFormCallsItsKinForTenEnergy) {
    init_object_kinds();
    become(mk_werewolf);
    hero.energy = 9;
    EXPECT_EQ(summon_help(), 0);
    EXPECT_EQ(hero.energy, 9);
    hero.energy = 10;
    EXPECT_EQ(summon_help(), 1);
    EXPECT_EQ(hero.energy, 0);
    int wolves = 0;
    // The test itself places no monster, so whatever is on the list answered the call.
    for (monster *m = fmon; m; m = m->next) {
        EXPECT_TRUE(m->kind == kind_of(mk_wolf) || m->kind == kind_of(mk_winter_wolf));
        ++wolves;
    }
    EXPECT_GE(wolves, 1);
    EXPECT_LE(wolves, 5);
    free_fruit_list();
}

TEST_F(FormAbilities, GolemFormsHealByTheirElement) {
    struct row {
        int form, type, damage, healed;
    } rows[] = {
        {mk_flesh_golem, damage_shock, 11, 1}, {mk_flesh_golem, damage_shock, 5, 0},
        {mk_flesh_golem, damage_fire, 12, 0},  {mk_iron_golem, damage_fire, 7, 7},
        {mk_iron_golem, damage_shock, 12, 0},
    };
    for (const row &r : rows) {
        become(r.form);
        // Half of the 40 maximum leaves room to heal. Shock gives a flesh golem little, 1 for 11
        // and nothing for 5, while fire heals an iron golem in full, 7 for 7.
        hero.polyform_hp = 20;
        golem_elemental_effect(r.type, r.damage);
        EXPECT_EQ(hero.polyform_hp, 20 + r.healed) << r.form << " " << r.type << " " << r.damage;
    }
}

}  // namespace
