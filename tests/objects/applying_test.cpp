// The apply command: which handler each kind reaches, what the prompt
// offers, the repeat count, and the small handlers of eyewear, the tin
// opener, the eucalyptus leaf and the horn of plenty.

#include <map>

#include "combat/combat.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "objects/inventory.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Drives the apply command through the tool fixture: a test puts an object in the pack, queues its
// letter with any further keys through answer(), calls apply_command() and then checks the result,
// the lines shown and the object itself. Two figurine tests skip the command and call
// fig_transform() directly, and the dispatch test asks only for handler names. Keys must be queued
// before the call that reads them, and shown lines are cleared between steps so that an earlier
// message cannot satisfy a later check. Where an outcome is random, a test loops over seeds.
class Applying : public ToolTest {};

// The handler of every kind of the table, and the class and skill rules for
// the rest; anything else is refused.
TEST_F(Applying, EveryKindReachesTheHandlerOfItsRow) {
    // Both ends are included, so a single kind has first equal to last. A range relies on the
    // kinds between its ends being numbered in sequence; a new kind inserted there joins the row
    // unnoticed.
    struct row {
        int first, last;
        const char *handler;
    };
    const row rows[] = {
        {kind_bullwhip, kind_bullwhip, "apply_bullwhip"},
        {kind_large_box, kind_bag_of_holding, "open_container"},
        {kind_bag_of_tricks, kind_bag_of_tricks, "use_bag_of_tricks"},
        {kind_skeleton_key, kind_credit_card, "pick_lock"},
        {kind_tallow_candle, kind_wax_candle, "apply_candle"},
        {kind_brass_lantern, kind_magic_lamp, "apply_lamp"},
        {kind_expensive_camera, kind_expensive_camera, "apply_camera"},
        {kind_mirror, kind_mirror, "apply_mirror"},
        {kind_crystal_ball, kind_crystal_ball, "gaze_into_crystal_ball"},
        {kind_lenses, kind_blindfold, "eyewear"},
        {kind_towel, kind_towel, "apply_towel"},
        {kind_saddle, kind_saddle, "apply_saddle"},
        {kind_leash, kind_leash, "apply_leash"},
        {kind_stethoscope, kind_stethoscope, "apply_stethoscope"},
        {kind_tinning_kit, kind_tinning_kit, "apply_tinning_kit"},
        {kind_tin_opener, kind_tin_opener, "tin_opener"},
        {kind_can_of_grease, kind_can_of_grease, "apply_grease"},
        {kind_figurine, kind_figurine, "apply_figurine"},
        {kind_magic_marker, kind_magic_marker, "write_with_marker"},
        {kind_land_mine, kind_beartrap, "apply_trap_object"},
        {kind_tin_whistle, kind_tin_whistle, "apply_tin_whistle"},
        {kind_magic_whistle, kind_magic_whistle, "apply_magic_whistle"},
        {kind_wooden_flute, kind_fire_horn, "play_instrument"},
        {kind_horn_of_plenty, kind_horn_of_plenty, "horn_of_plenty"},
        {kind_wooden_harp, kind_magic_harp, "play_instrument"},
        {kind_bell, kind_bell, "apply_bell"},
        {kind_bugle, kind_drum_of_earthquake, "play_instrument"},
        {kind_pick_axe, kind_pick_axe, "apply_digging_tool"},
        {kind_grappling_hook, kind_grappling_hook, "apply_grappling_hook"},
        {kind_unicorn_horn, kind_unicorn_horn, "use_unicorn_horn"},
        {kind_candelabrum, kind_candelabrum, "apply_candelabrum"},
        {kind_bell_of_opening, kind_bell_of_opening, "apply_bell"},
        {kind_eucalyptus_leaf, kind_eucalyptus_leaf, "eucalyptus"},
        {kind_cream_pie, kind_cream_pie, "apply_cream_pie"},
        {kind_potion_oil, kind_potion_oil, "light_oil_potion"},
        {kind_luckstone, kind_flint, "apply_touchstone"},
        {kind_dwarvish_mattock, kind_dwarvish_mattock, "apply_digging_tool"},
    };
    // Ranges are spread to one entry per kind. If two rows overlapped, the later one would
    // silently win.
    std::map<int, std::string> expected;
    for (const row &r : rows)
        for (int k = r.first; k <= r.last; ++k) expected[k] = r.handler;
    int by_skill = 0;
    for (int kind = 0; kind < object_kind_count; ++kind) {
        // A kind may have no name, and a null pointer must not reach the trace message, hence the
        // question mark.
        SCOPED_TRACE(kind_actual_name(kind) ? kind_actual_name(kind) : "?");
        // Left empty, this means the kind must be refused.
        std::string want;
        int object_class = object_kinds[kind].object_class, skill = object_kinds[kind].skill;
        // The order of the tests matters: wands go by class before the table is consulted, and the
        // skill is looked at only for weapons and tools that have no row. The pick-axe and the
        // mattock have rows, so they are not counted as found by skill.
        if (object_class == wand_class) {
            want = "break_wand";
        } else if (expected.count(kind)) {
            want = expected[kind];
        } else if (object_class == weapon_class || object_class == tool_class) {
            if (skill == skill_polearms || skill == skill_lance) want = "apply_polearm";
            else if (skill == skill_pick_axe || skill == skill_axe) want = "apply_digging_tool";
            if (!want.empty()) ++by_skill;
        }
        const char *got = apply_handler_name(kind);
        // A null handler is turned into an empty string, so a refused kind compares equal to an
        // empty expectation.
        EXPECT_EQ(got ? got : "", want);
    }
    // The polearms, the lance and the axes go by their skill.
    EXPECT_GE(by_skill, 10);
    // Named examples pin the skill rule without relying on the loop's own copy of it; the long
    // sword is a weapon whose skill gives it no handler.
    EXPECT_STREQ(apply_handler_name(kind_lance), "apply_polearm");
    EXPECT_STREQ(apply_handler_name(kind_battle_axe), "apply_digging_tool");
    EXPECT_EQ(apply_handler_name(kind_long_sword), nullptr);
}

TEST_F(Applying, WithOilCarriedAnyObjectIsOfferedAndARingIsRefusedForNoTime) {
    carry(kind_potion_oil);
    object *ring = carry(kind_ring_adornment);
    // A nonzero count is needed beforehand, or its reset to 0 by the refusal would not show.
    multi_turns = 4;
    answer(std::string(1, ring->letter));
    EXPECT_EQ(apply_command(), 0);
    EXPECT_TRUE(said("Sorry, I don't know how to use that.")) << all_said();
    EXPECT_EQ(multi_turns, 0) << "the repeat count ends";
}

TEST_F(Applying, AWandGoesStraightToBreakingAndKeepsTheRepeatCount) {
    object *wand = carry(kind_wand_light);
    // The same count as in the ring test, but here it must survive the command.
    multi_turns = 4;
    answer(std::string(1, wand->letter));
    apply_command();
    EXPECT_EQ(multi_turns, 4);
}

TEST_F(Applying, TheTinOpenerNeverTakesTime) {
    object *opener = carry(kind_tin_opener);
    answer(std::string(1, opener->letter));
    EXPECT_EQ(apply_command(), 0);
    EXPECT_TRUE(said("You have no tin to open.")) << all_said();

    // The tin stays in the pack for the rest of the test, so the last two calls differ only in
    // whether the opener is wielded.
    carry(kind_tin);
    shown_lines().clear();
    answer(std::string(1, opener->letter));
    EXPECT_EQ(apply_command(), 0);
    EXPECT_TRUE(said("You cannot open a tin without eating or discarding its contents.")) << all_said();
    EXPECT_TRUE(said("In order to eat, use the 'e' command.")) << all_said();
    EXPECT_TRUE(said("Opening the tin will be much easier if you wield the tin opener.")) << all_said();

    set_primary_weapon(opener);
    // Without this, the advice about wielding from the previous call would still be found and the
    // check for its absence would fail.
    shown_lines().clear();
    answer(std::string(1, opener->letter));
    EXPECT_EQ(apply_command(), 0);
    EXPECT_FALSE(said("Opening the tin will be much easier if you wield the tin opener.")) << all_said();
}

// A refused spot for a figurine takes the turn; only a cancelled
// direction takes none.
TEST_F(Applying, AFigurineRefusedItsSpotStillTakesTheTurn) {
    struct figurine_case {
        const char *name;
        bool engulfed;
        const char *keys;  // after the figurine's letter
        bool took_time;
        // Null when the case expects no particular message.
        const char *line;
    };
    const figurine_case cases[] = {
        {"into the rock", false, "l", true, "You cannot place a figurine in solid rock!"},
        {"engulfed", true, "", true, "You don't have enough room in here."},
        {"direction cancelled", false, "\x1b", false, nullptr},
    };
    // The rock lies one square east of the hero, where the key "l" of the first case points.
    level_cell(hero.x + 1, hero.y).terrain = terrain_stone;
    for (const figurine_case &c : cases) {
        SCOPED_TRACE(c.name);
        object *fig = carry(kind_figurine);
        fig->corpse_kind = mk_jackal;
        if (c.engulfed) hero.state_bits |= state_engulfed;
        shown_lines().clear();
        // Set to true beforehand, so the cancelled case passes only if the command itself clears
        // the flag; the other two show that a refusal leaves it set.
        gflags.last_command_took_time = true;
        answer(std::string(1, fig->letter) + c.keys);
        apply_command();
        // Cleared before the next case, which must not start engulfed.
        hero.state_bits &= ~state_engulfed;
        EXPECT_EQ(gflags.last_command_took_time, c.took_time);
        if (c.line) {
            EXPECT_TRUE(said(c.line)) << all_said();
        }
        EXPECT_EQ(fig->location, loc_invent) << "the figurine stays in the pack";
        // Each case carries a new figurine, so the old one is unlinked from the pack before it is
        // freed.
        remove_from_inventory(fig);
        free_object_tree(fig);
    }
}

// A cursed figurine whose time comes with no room near the hero waits
// 1..5000 turns more.
TEST_F(Applying, AFigurineWithNoRoomToComeAliveTriesAgainLater) {
    // Solid rock everywhere but under the hero leaves no square for the jackal.
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y)
            if (x != hero.x || y != hero.y) level_cell(x, y).terrain = terrain_stone;
    object *fig = carry(kind_figurine);
    fig->corpse_kind = mk_jackal;
    fig_transform(fig, world_clock);
    EXPECT_EQ(fig->location, loc_invent);
    EXPECT_EQ(fmon, nullptr);
    const timer_entry *retry = nullptr;
    // The timer must match both the function and this very figurine; another object's timer would
    // prove nothing.
    for (const timer_entry *t = timer_queue; t; t = t->next)
        if (t->function == timer_fig_transform && t->argument == fig) retry = t;
    ASSERT_NE(retry, nullptr);
    // Strictly later than now, since a delay of 0 is not allowed: at clock 100 the retry falls
    // between 101 and 5100.
    EXPECT_GT(retry->due, world_clock);
    EXPECT_LE(retry->due, world_clock + 5000);
}

// A figurine that comes alive in the pack of a monster the hero cannot make
// out seems to drop out of thin air.
TEST_F(Applying, AFigurineComingAliveInAnUnseenPackDropsOutOfThinAir) {
    monster *carrier = put_monster(mk_hill_orc, hero.x + 3, hero.y);
    // Being invisible keeps the carrier unseen even though the hero is given sight of the level
    // below.
    carrier->invisible = true;
    object *fig = plain(kind_figurine);
    fig->corpse_kind = mk_jackal;
    add_to_minv(carrier, fig);
    see_everything();
    fig_transform(fig, world_clock);
    EXPECT_TRUE(said("You see a jackal drop out of thin air!")) << all_said();
}

TEST_F(Applying, EyewearGoesOnComesOffOrMeetsWhatIsWorn) {
    object *towel = carry(kind_towel);
    object *lenses = carry(kind_lenses);
    // The towel is put straight into the eyewear slot, without a command, and is emptied out the
    // same way below.
    Setworn(towel, worn_bit_eyewear);
    answer(std::string(1, lenses->letter));
    // The refusal still returns 1, unlike the tin opener's 0.
    EXPECT_EQ(apply_command(), 1);
    EXPECT_TRUE(said("You are already covered by a towel.")) << all_said();
    EXPECT_EQ(worn_eyewear, towel);
    Setworn(nullptr, worn_bit_eyewear);

    object *blindfold = carry(kind_blindfold);
    answer(std::string(1, blindfold->letter));
    EXPECT_EQ(apply_command(), 1);
    EXPECT_EQ(worn_eyewear, blindfold);
    EXPECT_TRUE(hero_blind());
    shown_lines().clear();
    answer(std::string(1, lenses->letter));
    apply_command();
    // The message names what is worn, not the lenses that were applied.
    EXPECT_TRUE(said("You are already wearing a blindfold.")) << all_said();

    // The worn one comes off, unless its curse holds it.
    blindfold->cursed = true;
    // Applying the worn blindfold asks for its removal, so the same letter that put it on now
    // tries to take it off.
    answer(std::string(1, blindfold->letter));
    apply_command();
    EXPECT_EQ(worn_eyewear, blindfold);
    blindfold->cursed = false;
    answer(std::string(1, blindfold->letter));
    apply_command();
    EXPECT_EQ(worn_eyewear, nullptr);
    EXPECT_FALSE(hero_blind());
}

TEST_F(Applying, AHornOfPlentyWithOneChargeGivesOneThingThenNothing) {
    object *horn = carry(kind_horn_of_plenty);
    // The enchantment field holds the horn's charges.
    horn->enchantment = 1;
    answer(std::string(1, horn->letter));
    EXPECT_EQ(apply_command(), 1);
    EXPECT_EQ(horn->enchantment, 0);
    // No seed is set here, so either kind of gift is accepted.
    EXPECT_TRUE(said("Some food spills out.") || said("A potion spills out.")) << all_said();
    int objects = 0;
    for (object *o = invent; o; o = o->next) ++objects;
    // The horn and its one gift; the count must still be 2 after the empty horn is applied, which
    // returns 1 all the same.
    EXPECT_EQ(objects, 2) << all_said();

    shown_lines().clear();
    answer(std::string(1, horn->letter));
    EXPECT_EQ(apply_command(), 1);
    EXPECT_TRUE(said("Nothing happens.")) << all_said();
    objects = 0;
    for (object *o = invent; o; o = o->next) ++objects;
    EXPECT_EQ(objects, 2);
}

// What the horn gives takes its blessing; its potions are harmless ones, and
// a potion of oil made so burns as long as a new one.
TEST_F(Applying, AHornOfPlentysPotionsAreHarmlessAndTakeTheHornsBlessing) {
    object *horn = carry(kind_horn_of_plenty);
    horn->blessed = true;
    bool saw_oil = false;
    // Seeds are tried until one yields oil, and every gift on the way there is checked too.
    for (uint32_t seed = 1; seed <= 3000 && !saw_oil; ++seed) {
        seed_random(seed);
        // Each use spends the charge, so it is given back every round.
        horn->enchantment = 1;
        answer(std::string(1, horn->letter));
        apply_command();
        for (object *o = invent, *next; o; o = next) {
            // The next link is read first because the object is freed at the end of the pass.
            next = o->next;
            if (o == horn) continue;
            EXPECT_TRUE(o->blessed);
            if (o->object_class == potion_class) {
                // Booze, the run from fruit juice to water, and any potion without the magic flag
                // are allowed.
                EXPECT_TRUE(o->kind == kind_potion_booze || (o->kind >= kind_potion_fruit_juice && o->kind <= kind_potion_water) ||
                            !kind_has(o->kind, kf_magic))
                    << kind_actual_name(o->kind);
                if (o->kind == kind_potion_oil) {
                    saw_oil = true;
                    EXPECT_EQ(o->age, 400);
                }
            }
            remove_from_inventory(o);
            dealloc_obj(o);
        }
    }
    // Guards against a run without oil, in which the age check would never have been made.
    EXPECT_TRUE(saw_oil);
}

TEST_F(Applying, AnUnblessedLeafOnlyWhistlesAndABlessedOneMayWilt) {
    object *leaf = carry(kind_eucalyptus_leaf);
    answer(std::string(1, leaf->letter));
    EXPECT_EQ(apply_command(), 1);
    EXPECT_TRUE(said("You produce a high whistling sound.")) << all_said();

    int wilted = 0;
    for (uint32_t seed = 1; seed <= 490; ++seed) {
        seed_random(seed);
        // Wilting takes the blessing away, so it is restored for each seed; clearing the known
        // flag as well shows that wilting is what sets it.
        leaf->blessed = true;
        leaf->blessing_known = false;
        shown_lines().clear();
        answer(std::string(1, leaf->letter));
        apply_command();
        if (!leaf->blessed) {
            ++wilted;
            EXPECT_TRUE(leaf->blessing_known);
            EXPECT_TRUE(said("Your eucalyptus leaf glows brown.")) << all_said();
        }
    }
    // Accepts 4 to 24 wiltings in 490 tries, about 0.8 to 4.9 percent: rare, but neither absent
    // nor common.
    EXPECT_GT(wilted, 3);
    EXPECT_LT(wilted, 25);
}

}  // namespace
