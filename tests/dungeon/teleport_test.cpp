// Teleportation: the borders teleports may not cross, the hero's teleport
// with and without control, the level-teleport prompt and the change it
// schedules, magic portals, ^T's refusals, the random depth, and monsters
// relocated without crossing the tower's border.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/map_geometry.h"
#include "core/regions.h"
#include "dungeon/traps.h"
#include "tests/dungeon/level_change_fixture.h"

namespace {

// Drives teleports with scripted input and checks the hero's square, the messages and the pending
// level change. Tests fill typed_lines and picking_keys before a call, the callbacks set in SetUp
// use them up from the front, and line_prompts records what was asked. These live at namespace
// scope because the callbacks capture nothing. A teleport within the level moves the hero at once;
// a level change may instead wait in hero.pending_level and its flags until
// run_scheduled_level_change carries it out.
std::deque<std::string> typed_lines;
std::vector<std::string> line_prompts;
std::deque<int> picking_keys;

class Teleport : public LevelChange {
protected:
    void SetUp() override {
        // The base goes first: the lines below replace callbacks in active_port and use the down
        // stairs of the level it leaves.
        LevelChange::SetUp();
        // The queues outlive a test, so input left over from one would otherwise answer the
        // prompts of the next.
        typed_lines.clear();
        line_prompts.clear();
        picking_keys.clear();
        active_port.read_line = [](const char *prompt, char *buffer, size_t size) {
            line_prompts.push_back(prompt);
            // With nothing scripted the answer is an escape, so an unexpected prompt is cancelled
            // and the test does not run dry on an empty queue.
            std::string answer = typed_lines.empty() ? "\033" : typed_lines.front();
            if (!typed_lines.empty()) typed_lines.pop_front();
            std::snprintf(buffer, size, "%s", answer.c_str());
        };
        active_port.read_key_or_click = [](int *, int *, int *) -> int {
            if (picking_keys.empty()) return '\033';
            int key = picking_keys.front();
            picking_keys.pop_front();
            return key;
        };
        active_port.keep_in_view = [](int, int) {};
        active_port.place_cursor = [](int, int, int) {};
        active_port.blank_window = [](int) {};
        hero.attributes.attr_current[attr_str] = 16;
        hero.prev_level = hero.level;
        hero_monster.x = 0;
        put_hero_at(down_stairs.x, down_stairs.y);
    }
    bool said(const std::string &line) {
        // The whole line must match, including trailing spaces, but it may stand anywhere in the
        // log.
        for (const std::string &m : level_messages())
            if (m == line) return true;
        return false;
    }
    void give_teleport_control() { hero.properties[prop_teleport_control].intrinsic = from_outside; }
    // Level 3 made with a portal back to level 1 on the hero's arrival square.
    static void far_portal_on_level_three(map_pos *far_end, level_trap **back) {
        // This leaves the hero on level 3, and callers travel back to level 1 themselves. They
        // touch the returned trap only before leaving and look it up again by its square after
        // returning.
        goto_level({0, 3}, false, false, false);
        // A failed ASSERT only leaves this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(hero.level.level, 3);
        *far_end = {hero.x, hero.y};
        *back = create_trap_at(hero.x, hero.y, trap_magic_portal);
        ASSERT_NE(*back, nullptr);
        (*back)->destination = {0, 1};
    }
};

TEST_F(Teleport, TheTowerBorderIsNeitherEnteredNorLeft) {
    // The last four numbers are the box, x 30..40 and y 5..10 with its edges. A move is allowed
    // when both ends lie on the same side: (30, 5) is inside and (29, 5) outside, so even that
    // single step is refused.
    arrival_from_above = arrival_area{1, 0, 79, 20, 30, 5, 40, 10};
    struct move_case {
        int x1, y1, x2, y2;
        bool allowed;
    } cases[] = {
        {10, 2, 60, 15, true},    // outside to outside
        {32, 6, 38, 9, true},     // inside to inside
        {35, 7, 60, 15, false},   // inside to outside
        {60, 15, 35, 7, false},   // outside to inside
        {30, 5, 29, 5, false},    // the box's edge belongs to it
    };
    for (const move_case &c : cases)
        EXPECT_EQ(teleport_region_allows(c.x1, c.y1, c.x2, c.y2), c.allowed)
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    clear_arrival_areas();
    // The same pair was refused while the box was set, so the clearing alone makes the difference.
    EXPECT_TRUE(teleport_region_allows(35, 7, 60, 15)) << "no box, no border";
}

TEST_F(Teleport, ANoTeleportLevelKeepsTheHeroInPlace) {
    current_level.level_flags.features |= level_no_teleport;
    int x = hero.x, y = hero.y;
    teleport_hero();
    EXPECT_TRUE(said("A mysterious force prevents you from teleporting!"));
    EXPECT_EQ(hero.x, x);
    EXPECT_EQ(hero.y, y);
}

TEST_F(Teleport, ARandomTeleportLandsOnAValidSquareOffItsStart) {
    int x = hero.x, y = hero.y;
    teleport_hero();
    EXPECT_FALSE(hero.x == x && hero.y == y);
    // The hero already stands here, so passing hero_monster must keep the hero's own presence from
    // ruling the square out.
    EXPECT_TRUE(spot_is_valid_for(hero.x, hero.y, &hero_monster, 0));
}

// A teleport tells the regions where the hero now is: the one left no longer
// holds the hero, the one arrived in does, and neither runs its actions.
TEST_F(Teleport, TheRegionsKnowWhereTheTeleportedHeroIs) {
    auto region_around = [](int x, int y) {
        // Both corners are the same square, so the region covers just that one. The casts are
        // needed because braces do not allow narrowing an int to int8_t.
        region_rect r = {static_cast<int8_t>(x), static_cast<int8_t>(y), static_cast<int8_t>(x), static_cast<int8_t>(y)};
        region_info *region = create_region(&r, 1);
        add_region(region);
        return region;
    };
    int sx = hero.x, sy = hero.y;
    region_info *left = region_around(sx, sy);
    // The region was added around a hero who was already there, so the flag is set by hand to
    // match.
    left->region_flags |= region_hero_inside;
    int tx = 0, ty = 0;
    // tx doubles as the found mark that ends both loops. Column 0 is skipped, so a found square
    // never has tx 0. Plain floor without a trap or monster keeps the arrival free of other
    // effects.
    for (int x = 1; x < map_columns && !tx; ++x)
        for (int y = 0; y < map_rows && !tx; ++y)
            if ((x != sx || y != sy) && level_cell(x, y).terrain == terrain_room && !trap_at_spot(x, y) &&
                !unburied_monster_at(x, y))
                tx = x, ty = y;
    ASSERT_NE(tx, 0);
    region_info *entered = region_around(tx, ty);
    move_hero_to_spot(tx, ty, false);
    ASSERT_EQ(hero.x, tx);
    EXPECT_FALSE(left->region_flags & region_hero_inside);
    EXPECT_TRUE(entered->region_flags & region_hero_inside);
    // On the way back the flag of the first region is set by the move itself, not by hand as
    // above.
    move_hero_to_spot(sx, sy, false);
    EXPECT_TRUE(left->region_flags & region_hero_inside);
    EXPECT_FALSE(entered->region_flags & region_hero_inside);
    // Both regions are removed so they do not outlast the test.
    clear_regions();
}

TEST_F(Teleport, AControlledTeleportOntoATrapBecomesRandom) {
    give_teleport_control();
    int x = hero.x, y = hero.y;
    ASSERT_NE(create_trap_at(x, y, trap_squeaky_board), nullptr);
    // The full stop accepts the cursor where it starts, on the hero's own square, which now holds
    // the trap.
    picking_keys = {'.'};
    teleport_hero();
    EXPECT_TRUE(said("To what position do you want to be teleported?"));
    EXPECT_TRUE(said("Sorry..."));
    EXPECT_FALSE(hero.x == x && hero.y == y) << "the random teleport moved the hero";
}

TEST_F(Teleport, ACancelledPositionCostsNoTeleport) {
    give_teleport_control();
    int x = hero.x, y = hero.y;
    picking_keys = {'\033'};
    teleport_hero();
    EXPECT_EQ(hero.x, x);
    EXPECT_EQ(hero.y, y);
    // This line would mean the choice was turned down and a random teleport followed; an escape
    // must end the attempt instead.
    EXPECT_FALSE(said("Sorry..."));
}

TEST_F(Teleport, TheLevelPromptTakesTheHeroToTheLevelTyped) {
    give_teleport_control();
    // The first answer is no number, so the prompt comes again with its hint, and the second is
    // accepted.
    typed_lines = {"xyzzy", "4"};
    level_teleport_hero();
    ASSERT_EQ(line_prompts.size(), 2u);
    EXPECT_EQ(line_prompts[0], "To what level do you want to teleport?");
    EXPECT_EQ(line_prompts[1], "To what level do you want to teleport? [type a number]");
    EXPECT_EQ(hero.level.level, 4);
    // No monsters are moving, so the change has already run inside the call and nothing is left
    // pending.
    EXPECT_EQ(hero.pending_level_flags, 0);
    EXPECT_TRUE(level_file_there(1));
}

TEST_F(Teleport, GoingToNowhereNeedsAYes) {
    give_teleport_control();
    // Refusing and quitting must both leave the level and the pending flags alone, which also lets
    // the second pass start from the same state.
    for (char answer : {'n', 'q'}) {
        typed_lines = {"0"};
        next_answer = answer;
        level_teleport_hero();
        EXPECT_EQ(last_question, "Go to Nowhere.  Are you sure?");
        EXPECT_EQ(hero.level.level, 1) << answer;
        EXPECT_EQ(hero.pending_level_flags, 0);
    }
}

TEST_F(Teleport, AnEscapeAtTheLevelPromptDoesNothing) {
    give_teleport_control();
    typed_lines = {"\033"};
    level_teleport_hero();
    EXPECT_EQ(hero.level.level, 1);
    // A single prompt shows that the escape is not handled like a word that is no number, which
    // would be asked again.
    EXPECT_EQ(line_prompts.size(), 1u);
}

TEST_F(Teleport, CloudNineWithLevitationFloatsOutOfTheDungeon) {
    give_teleport_control();
    // Levitation decides how the hero comes down: floating gently, as the message below expects.
    hero.properties[prop_levitation].intrinsic = 50;
    typed_lines = {"-9"};
    // While monsters move the change waits for them (else the game would end here).
    gflags.monsters_moving = true;
    level_teleport_hero();
    // The flag is global, so it is lowered as soon as the call returns.
    gflags.monsters_moving = false;
    // The trailing space belongs to the message, since said() compares whole lines.
    EXPECT_TRUE(said("(In fact, you're on Cloud 9!) "));
    EXPECT_TRUE(said("You float gently down to earth."));
    EXPECT_TRUE(hero.pending_level_flags & pending_set);
    EXPECT_EQ(hero.pending_level.level, 0) << "the way out of the dungeon is scheduled";
}

// Above the clouds a hero who flies, by an item or in a flying form, flies
// down to the ground.
TEST_F(Teleport, AboveTheCloudsAFlyingHeroFliesDown) {
    struct row {
        const char *how;
        bool worn;
        int form;
    };
    const row rows[] = {{"worn flying", true, -1}, {"a flying form", false, mk_raven}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.how);
        // Both rows expect the same lines, so messages left from the first would let the second
        // pass unearned.
        level_messages().clear();
        give_teleport_control();
        // The second row has no worn source, so only the raven form can supply the flying there.
        hero.properties[prop_flying].extrinsic = r.worn ? worn_bit_cloak : 0;
        if (r.form >= 0) {
            // The form is held twice, as a number in hero and as a kind in hero_monster, and both
            // have to agree.
            hero.polyform_kind = r.form;
            hero_monster.kind = kind_of(r.form);
        }
        typed_lines = {"-5"};
        gflags.monsters_moving = true;
        level_teleport_hero();
        gflags.monsters_moving = false;
        EXPECT_TRUE(said("You are now high above the clouds..."));
        EXPECT_TRUE(said("You fly down to the ground."));
        EXPECT_FALSE(said("Unfortunately, you don't know how to fly."));
        // The source of flight, the form and the pending change are all undone, so the next row
        // has to fly and schedule by its own means.
        hero.properties[prop_flying].extrinsic = 0;
        hero.polyform_kind = hero.own_kind;
        hero_monster.kind = kind_of(hero.own_kind);
        hero.pending_level_flags = 0;
    }
}

TEST_F(Teleport, TheRandomDepthSkipsTheCurrentOneExceptOneTimeInFive) {
    for (int level : {1, 5, 25}) {
        make_level(level, 3);
        int same = 0;
        // One time in five over 400 seeds is 80. The limits of 40 and 130 leave wide room for
        // chance, yet a depth that is always skipped, or picked every other time, would fail.
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            seed_random(seed);
            int depth = random_teleport_depth();
            ASSERT_GE(depth, 1);
            ASSERT_LE(depth, main_levels);
            if (depth == level) ++same;
        }
        EXPECT_GT(same, 40) << level;
        EXPECT_LT(same, 130) << level;
    }
}

TEST_F(Teleport, APortalSchedulesItsDestinationWithItsAfterText) {
    // Level 3 is made first, with the other end of the portal.
    map_pos far_end{};
    level_trap *back = nullptr;
    ASSERT_NO_FATAL_FAILURE(far_portal_on_level_three(&far_end, &back));
    // The far portal starts unseen, so the check after the arrival proves that arriving reveals
    // it.
    back->seen = false;
    // The hero leaves level 3 from its stairs and not from the portal, so landing on far_end later
    // is the work of the portal change.
    put_hero_at(down_stairs.x, down_stairs.y);
    goto_level({0, 1}, false, false, false);
    ASSERT_EQ(hero.level.level, 1);
    level_trap *portal = create_trap_at(hero.x, hero.y, trap_magic_portal);
    ASSERT_NE(portal, nullptr);
    portal->destination = {0, 3};
    enter_magic_portal(portal);
    EXPECT_TRUE(said("You activated a magic portal!"));
    ASSERT_TRUE(hero.pending_level_flags & pending_portal);
    EXPECT_EQ(hero.level.level, 1) << "nothing moves before the action ends";
    // The log is emptied between scheduling and running, so the dizzy message can only come from
    // the run.
    level_messages().clear();
    run_scheduled_level_change();
    EXPECT_EQ(hero.level.level, 3);
    EXPECT_EQ(hero.x, far_end.x) << "the hero arrives on the portal's other end";
    EXPECT_EQ(hero.y, far_end.y);
    ASSERT_NE(trap_at_spot(far_end.x, far_end.y), nullptr);
    EXPECT_TRUE(trap_at_spot(far_end.x, far_end.y)->seen);
    EXPECT_TRUE(said("You feel dizzy for a moment, but the sensation passes."));
    EXPECT_EQ(hero.pending_level_flags, 0);
}

// A change through a portal scheduled to remove its trap (the way an
// expelled hero leaves the quest) arrives on the far portal and takes it away.
TEST_F(Teleport, APortalChangeThatRemovesItsTrapLeavesNoPortalBehind) {
    map_pos far_end{};
    level_trap *back = nullptr;
    ASSERT_NO_FATAL_FAILURE(far_portal_on_level_three(&far_end, &back));
    put_hero_at(down_stairs.x, down_stairs.y);
    goto_level({0, 1}, false, false, false);
    ASSERT_EQ(hero.level.level, 1);
    // The portal argument of -1 asks for arrival by portal with the trap removed afterwards, as
    // the flag below shows. The null texts mean no message before or after.
    schedule_level_change({0, 3}, false, false, -1, nullptr, nullptr);
    EXPECT_TRUE(hero.pending_level_flags & pending_remove_trap);
    run_scheduled_level_change();
    ASSERT_EQ(hero.level.level, 3);
    EXPECT_EQ(hero.x, far_end.x);
    EXPECT_EQ(hero.y, far_end.y);
    EXPECT_EQ(trap_at_spot(far_end.x, far_end.y), nullptr) << "the portal is gone";
    EXPECT_EQ(hero.pending_level_flags, 0);
}

TEST_F(Teleport, AScheduledChangeToTheCurrentLevelShowsNothingAndIsCleared) {
    // Both texts are given so the test can tell that neither is shown and that both are emptied,
    // even though no travel takes place.
    schedule_level_change(hero.level, false, false, 0, "before", "after");
    level_messages().clear();
    run_scheduled_level_change();
    EXPECT_TRUE(level_messages().empty());
    EXPECT_EQ(hero.pending_level_flags, 0);
    EXPECT_STREQ(scheduled_before_text(), "");
    EXPECT_STREQ(scheduled_after_text(), "");
}

TEST_F(Teleport, TeleportCommandRefusals) {
    // Each step below removes the reason for the refusal before it. A result of 0 means no turn
    // was used.
    EXPECT_EQ(teleport_command(), 0);
    EXPECT_EQ(level_messages().back(), "You don't know that spell.");
    hero.properties[prop_teleportitis].intrinsic = from_outside;
    EXPECT_EQ(teleport_command(), 0);
    EXPECT_EQ(level_messages().back(), "You are not able to teleport at will.");
    // Level 12 and ample nutrition clear the other obstacles, which leaves the 5 points of energy
    // as the one reason to refuse.
    hero.experience_level = 12;
    hero.nutrition = 900;
    hero.energy = 5;
    EXPECT_EQ(teleport_command(), 1) << "trying costs the turn";
    EXPECT_EQ(level_messages().back(), "You lack the energy to teleport.");
}

TEST_F(Teleport, ARelocatedMonsterStaysOnItsSideOfTheTowerBorder) {
    monster *m = nullptr;
    // Takes the first monster with hit points left; the loop ends as soon as m is set.
    for (monster *each = fmon; each && !m; each = each->next)
        if (each->hit_points > 0) m = each;
    ASSERT_NE(m, nullptr);
    // A box of open floor in the middle of the map, the monster inside it.
    for (int x = 30; x <= 40; ++x)
        for (int y = 5; y <= 10; ++y) {
            level_cell(x, y).terrain = terrain_room;
            // Other monsters are taken out of the box so that its squares are free to land on.
            if (monster *other = unburied_monster_at(x, y); other && other != m) remove_monster_at(x, y);
        }
    arrival_from_above = arrival_area{1, 0, 79, 20, 30, 5, 40, 10};
    // The hero is moved out as well, so as not to take up a square of the box or stand where the
    // monster is put next.
    if (hero.x >= 30 && hero.x <= 40 && hero.y >= 5 && hero.y <= 10) put_hero_at(2, 2);
    move_monster_to(m, 35, 7);
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        seed_random(seed);
        // The box has 66 squares, a small part of the map, so a choice that ignored the border
        // would almost surely leave it within 30 seeds.
        ASSERT_TRUE(rloc(m, false));
        EXPECT_TRUE(m->x >= 30 && m->x <= 40 && m->y >= 5 && m->y <= 10) << int(m->x) << "," << int(m->y);
    }
}

}  // namespace
