// Fountains and sinks: drying up and the town watch's warning, Excalibur,
// the water demon's wish by the level's difficulty, looted fountains and
// the sink that breaks into a fountain.

#include <cstdio>
#include <string>

#include "core/options.h"
#include "display/vision.h"
#include "level_creation_fixture.h"
#include "objects/artifacts.h"
#include "objects/inventory.h"

namespace {

// Runs the fountain and sink routines on a small prepared level and judges them by the terrain
// left behind, the level's counters, the hero's state and the message log. The outcomes are
// random, so the tests either repeat a call and count the results or step through seeds until the
// wanted outcome turns up. A call may use up the fountain, which is why the loops put a new one
// down with make_fountain before a try. Creatures that appear are given zero hit points and swept
// up with dmonsfree, so that they don't crowd the level for later tries.
class Fountains : public LevelCreation {
protected:
    void SetUp() override {
        LevelCreation::SetUp();
        // The attribute report of the self-knowledge draught writes a text window.
        active_port.open_window = [](int type) { return type; };
        active_port.blank_window = [](int) {};
        active_port.show_window = [](int, bool) {};
        active_port.close_window = [](int) {};
        hero_on_floor_patch();
        hero.level = {0, 1};
        hero.hp = hero.hp_max = 500;
        hero.nutrition = 900;
        make_fountain(hero.x, hero.y);
    }
    void TearDown() override {
        // special_levels may point at this fixture's own town record, so the pointer is dropped
        // before the fixture is destroyed.
        special_levels = nullptr;
        LevelCreation::TearDown();
    }
    // Wipes the flags, so a test that wants a looted or warned fountain must set the bit after
    // this call. The count is set to 1, not raised, so a single drying brings it to 0 however
    // often this was called before.
    static void make_fountain(int x, int y) {
        level_cell(x, y).terrain = terrain_fountain;
        level_cell(x, y).flags = 0;
        current_level.level_flags.fountain_count = 1;
    }
    // Counts log lines that hold the text, not occurrences within a line. The log grows until a
    // test clears it, so a count covers everything since the last clear.
    static int count_messages(const std::string &text) {
        int n = 0;
        for (const std::string &m : level_messages())
            if (m.find(text) != std::string::npos) ++n;
        return n;
    }
    // The hero's level becomes a town (with no subrooms the whole level is one).
    void make_town() {
        // Starts from a blank record and copies the hero's current level, so hero.level must be
        // set before this call; a later change of level would leave the town behind.
        town = special_level_info{};
        town.placed = hero.level;
        town.flags = dungeon_flag_town;
        special_levels = &town;
    }
    // Held by the fixture because special_levels keeps pointing at it after make_town returns.
    special_level_info town{};
};

TEST_F(Fountains, DriesOneTimeInThreeAndAWarnedOneAlways) {
    int dried = 0;
    const int trials = 3000;
    for (int i = 0; i < trials; ++i) {
        make_fountain(12, 5);
        maybe_dry_fountain(12, 5, true);
        if (level_cell(12, 5).terrain != terrain_fountain) {
            ++dried;
            EXPECT_EQ(level_cell(12, 5).terrain, terrain_room);
            EXPECT_EQ(current_level.level_flags.fountain_count, 0);
        }
    }
    // 3000 trials at one in three give about 1000 dryings with a standard deviation near 26, so a
    // margin of 90 is about three and a half deviations.
    EXPECT_NEAR(dried, trials / 3, 90);

    for (int i = 0; i < 20; ++i) {
        make_fountain(12, 5);
        // The lit bit is set beside the warned one to show that drying clears only the fountain's
        // own bits.
        level_cell(12, 5).flags = fountain_warned | cell_lit;
        maybe_dry_fountain(12, 5, false);
        ASSERT_EQ(level_cell(12, 5).terrain, terrain_room);
        EXPECT_EQ(level_cell(12, 5).flags, cell_lit) << "the lighting stays, the fountain's bits go";
    }
    level_cell(13, 5).terrain = terrain_sink;
    // If a sink dried at a fountain's rate, it would survive 20 calls only about 3 times in 10000.
    for (int i = 0; i < 20; ++i) maybe_dry_fountain(13, 5, true);
    EXPECT_EQ(level_cell(13, 5).terrain, terrain_sink) << "only fountains dry up";
}

TEST_F(Fountains, InATownTheFirstDryingOnlyWarns) {
    make_town();
    gflags.sound = true;
    monster *watchman = spawn_monster(mk_watchman, 14, 5, 0);
    ASSERT_NE(watchman, nullptr);
    watchman->peaceful = true;
    // Sight is indexed by row and then column, so this marks the watchman's square (14, 5) as one
    // the hero could see. The shouted warning depends on it.
    current_sight.rows[5][14] |= sight_could_see;
    // A warned fountain always dries, so the first check that fires warns
    // and the next one dries the fountain and angers the watch.
    while (!(level_cell(hero.x, hero.y).flags & fountain_warned)) maybe_dry_fountain(hero.x, hero.y, true);
    // The loop stops as soon as the warned bit appears, so the fountain must still be standing and
    // the watchman still calm.
    EXPECT_EQ(level_cell(hero.x, hero.y).terrain, terrain_fountain);
    EXPECT_EQ(count_messages("Hey, stop using that fountain!"), 1);
    EXPECT_EQ(count_messages("yells:"), 1);
    EXPECT_TRUE(watchman->peaceful);

    // One call is enough here, since the warned bit takes chance out of the drying.
    maybe_dry_fountain(hero.x, hero.y, true);
    EXPECT_EQ(level_cell(hero.x, hero.y).terrain, terrain_room);
    EXPECT_FALSE(watchman->peaceful) << "drying a town's fountain angers the watch";

    // Without a watchman in view the warning is the trickle.
    level_messages().clear();
    // Putting the fountain back also clears its warned bit; without that the loop below would not
    // run at all.
    make_fountain(hero.x, hero.y);
    // The watchman stays on the level and only the sight of his square is taken away, which
    // separates being seen from merely being present.
    current_sight.rows[5][14] = 0;
    while (!(level_cell(hero.x, hero.y).flags & fountain_warned)) maybe_dry_fountain(hero.x, hero.y, true);
    EXPECT_EQ(count_messages("The flow reduces to a trickle."), 1);
    EXPECT_EQ(count_messages("Hey, stop"), 0);
}

TEST_F(Fountains, ExcaliburOnceAndOnlyFromLevelFive) {
    hero.level = {0, 25};  // deep enough that the water demon grants no wish
    hero.alignment_type = 1;
    // Dips the sword lying at (20, 5), making one only when none is there. A sword that became an
    // artifact is removed, so the next dip starts with an ordinary one and a second gift would
    // show up in the messages.
    auto dip_swords = [&](int times) {
        for (int i = 0; i < times; ++i) {
            make_fountain(hero.x, hero.y);
            object *sword = object_of_kind_at(kind_long_sword, 20, 5);
            if (!sword) sword = make_object_at(kind_long_sword, 20, 5, false, false);
            dip_into_fountain(sword);
            // The square is searched again after the dip, and only a sword that turned into an
            // artifact is taken away.
            if (object *s = object_of_kind_at(kind_long_sword, 20, 5); s && s->artifact) {
                // The object must be unlinked from the floor before its memory is released, or the
                // level's lists would still point to it.
                obj_extract_self(s);
                dealloc_obj(s);
            }
        }
    };
    // One level short of the requirement: 300 dips by an otherwise fitting hero must bring neither
    // the message nor the artifact flag.
    hero.experience_level = 4;
    dip_swords(300);
    EXPECT_EQ(count_messages("a hand reaches up"), 0);
    EXPECT_EQ(artifact_made_flags[art_excalibur], 0);

    hero.experience_level = 5;
    dip_swords(300);
    // Exactly one over 300 dips, though ordinary swords kept coming after the gift. Destroying the
    // first Excalibur does not clear its made flag, so no other follows.
    EXPECT_EQ(count_messages("From the murky depths, a hand reaches up to bless the sword."), 1);
    EXPECT_EQ(count_messages("As the hand retreats, the fountain disappears!"), 1);
    EXPECT_EQ(artifact_made_flags[art_excalibur], 1);
}

TEST_F(Fountains, TheSwordOfAHeroNotLawfulIsCursed) {
    hero.level = {0, 25};
    hero.experience_level = 10;
    hero.alignment_type = -1;
    object *sword = make_object_at(kind_long_sword, 20, 5, false, false);
    // Set beforehand so that its loss can be seen; a new sword made without it would pass the
    // later check for nothing.
    sword->erodeproof = true;
    for (int i = 0; i < 300 && !sword->cursed; ++i) {
        make_fountain(hero.x, hero.y);
        dip_into_fountain(sword);
        // Stopping at the first mist keeps the message count at one and leaves the hero's square
        // as that dip left it, since the next round would put a new fountain there.
        if (count_messages("freezing mist")) break;
    }
    ASSERT_EQ(count_messages("A freezing mist rises from the water and envelopes the sword."), 1);
    EXPECT_TRUE(sword->cursed);
    EXPECT_FALSE(sword->erodeproof);
    EXPECT_EQ(sword->artifact, 0);
    EXPECT_EQ(level_cell(hero.x, hero.y).terrain, terrain_room);
}

TEST_F(Fountains, TheWaterDemonsWishByDifficulty) {
    // Calls the demon 400 times at one depth and returns the number of wishes. The log is cleared
    // first, so the counts of different depths don't add up.
    auto wishes_at = [&](int depth) {
        hero.level = {0, static_cast<int8_t>(depth)};
        level_messages().clear();
        for (int i = 0; i < 400; ++i) {
            reset_kind_vitals();  // no end of water demons
            fountain_water_demon();
            // The demons are marked dead before dmonsfree runs, because it is the dead that it
            // removes from the list.
            for (monster *m = fmon; m; m = m->next) m->hit_points = 0;
            dmonsfree();
        }
        return count_messages("grants you a wish!");
    };
    // 19 in 100 over 400 calls is 76 wishes on average, so a floor of 40 leaves room for chance.
    EXPECT_GT(wishes_at(1), 40) << "about one time in five on the first level, 19 in 100";
    EXPECT_EQ(wishes_at(20), 0);
    EXPECT_EQ(wishes_at(25), 0);
}

TEST_F(Fountains, ALootedFountainGivesNoGemAndTheBathFreesTheCoins) {
    hero.level = {0, 25};
    level_cell(hero.x, hero.y).flags = fountain_looted;
    hero.gold = 0;
    for (int i = 0; i < 600; ++i) {
        make_fountain(hero.x, hero.y);
        // Must follow make_fountain, which clears the flags.
        level_cell(hero.x, hero.y).flags = fountain_looted;
        hero.hp = hero.hp_max = 500;  // contaminated water wears a hero down over 600 draughts
        hero.nutrition = 900;
        quaff_from_fountain();
        for (monster *m = fmon; m; m = m->next) m->hit_points = 0;
        dmonsfree();
    }
    EXPECT_EQ(count_messages("spot a gem"), 0);
    // Shows that special outcomes did come up during the 600 draughts, so the absence of gems is
    // not just a run of plain water.
    EXPECT_GT(count_messages("You attract") + count_messages("A large bubble"), 0);

    hero.gold = 1000;
    object *rock = make_object_at(kind_flint, 20, 5, false, false);
    // Ends at the first loss, so the purse afterwards shows the effect of one bath only.
    for (int i = 0; i < 2000 && !count_messages("lost some of your gold"); ++i) {
        make_fountain(hero.x, hero.y);
        level_cell(hero.x, hero.y).flags = fountain_looted;
        hero.hp = hero.hp_max = 500;
        hero.nutrition = 900;
        dip_into_fountain(rock);
        for (monster *m = fmon; m; m = m->next) m->hit_points = 0;
        dmonsfree();
    }
    ASSERT_EQ(count_messages("You lost some of your gold in the fountain!"), 1);
    EXPECT_LT(hero.gold, 1000);
    // Together with the check above, a single bath takes between 1 and 100 of the 1000 coins, at
    // most a tenth.
    EXPECT_GE(hero.gold, 900);
}

TEST_F(Fountains, ASinkBreaksIntoAFountain) {
    level_cell(12, 5).terrain = terrain_sink;
    // A bit is left in the flags on purpose, to show that the new fountain starts with none.
    level_cell(12, 5).flags = 0x04;
    // The counters start at one sink and no fountain, so the exchange must show in both of them.
    current_level.level_flags.sink_count = 1;
    current_level.level_flags.fountain_count = 0;
    break_sink(12, 5);
    EXPECT_EQ(level_cell(12, 5).terrain, terrain_fountain);
    EXPECT_EQ(level_cell(12, 5).flags, 0);
    EXPECT_EQ(current_level.level_flags.sink_count, 0);
    EXPECT_EQ(current_level.level_flags.fountain_count, 1);

    // Drinking from a sink leaves it a sink unless the pipes break.
    level_cell(hero.x, hero.y).terrain = terrain_sink;
    current_level.level_flags.sink_count = 1;
    for (int i = 0; i < 400; ++i) {
        bool breaks = false;
        if (level_cell(hero.x, hero.y).terrain != terrain_sink) break;
        // Cleared on each round so that the search for broken pipes concerns this draught alone.
        level_messages().clear();
        hero.nutrition = 900;  // fed between draughts: 400 of them would starve the hero
        hero.hunger_state = hunger_not_hungry;
        quaff_from_sink();
        breaks = count_messages("pipes break") > 0;
        // Checked in both directions: the sink is gone if the message came, and still there if it
        // did not.
        EXPECT_EQ(level_cell(hero.x, hero.y).terrain == terrain_sink, !breaks);
        for (monster *m = fmon; m; m = m->next) m->hit_points = 0;
        dmonsfree();
    }
    // Also requires that the pipes broke within the 400 draughts; otherwise the square would still
    // be a sink.
    EXPECT_EQ(level_cell(hero.x, hero.y).terrain, terrain_fountain);
}

// A form that resists fire or poison is spared the scalding sink and the
// contaminated fountain as a resistant hero is.
TEST_F(Fountains, AResistantFormIsSparedHotAndFoulWater) {
    // The first text tells that the wanted outcome came up, and the second is the line a resistant
    // form must then get.
    struct row {
        int form;
        bool sink;
        const char *first, *spared;
    };
    // The runoff message names the favourite fruit, so it is fixed here to match the text in the
    // table.
    std::snprintf(favourite_fruit, sizeof favourite_fruit, "%s", "quince");
    const row rows[] = {
        {mk_fire_elemental, true, "You take a sip of scalding hot water.", "It seems quite tasty."},
        {mk_killer_bee, false, "The water is contaminated!", "Perhaps it is runoff from the nearby quince farm."},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.first);
        bool met = false;
        for (uint32_t seed = 1; seed < 400 && !met; ++seed) {
            // Toxic waste from the sink may have changed the form: set it anew.
            hero.polyform_kind = r.form;
            // The form is held in two places, the number and the hero's monster record, and both
            // are set to agree.
            hero_monster.kind = kind_of(r.form);
            if (r.sink) {
                level_cell(hero.x, hero.y).terrain = terrain_sink;
                level_cell(hero.x, hero.y).flags = 0;
            } else {
                make_fountain(hero.x, hero.y);
            }
            // Seeded just before the draught, so the seed decides which outcome this try gets.
            seed_random(seed);
            level_messages().clear();
            hero.hp = hero.hp_max = 500;
            hero.nutrition = 900;
            // Restored on each try, because an earlier draught could have changed it and spoiled
            // the comparison with 16.
            hero.attributes.attr_current[attr_str] = 16;
            if (r.sink) quaff_from_sink();
            else quaff_from_fountain();
            for (monster *m = fmon; m; m = m->next) m->hit_points = 0;
            dmonsfree();
            if (count_messages(r.first) == 0) continue;
            met = true;
            EXPECT_EQ(count_messages(r.spared), 1);
            EXPECT_EQ(hero.attributes.attr_current[attr_str], 16) << "no strength is lost";
        }
        // Without this the row would pass silently if no seed led to the wanted outcome.
        EXPECT_TRUE(met);
    }
}

TEST_F(Fountains, TheStalkingImageFindsABlindInvisibleFormTransparent) {
    // The black light has no eyes and is invisible without seeing invisible.
    struct row {
        int form;
        const char *felt;
    };
    const row rows[] = {
        {mk_black_light, "You feel transparent."},
        {mk_human, "You feel very self-conscious."},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.felt);
        bool met = false;
        for (uint32_t seed = 1; seed < 2000 && !met; ++seed) {
            hero.polyform_kind = r.form;
            hero_monster.kind = kind_of(r.form);
            // The human is blinded for the test, while the black light needs no timeout because it
            // has no eyes.
            set_property_timeout(prop_blinded, r.form == mk_human ? 50 : 0);
            // Cleared on each try so that an ability gained from an earlier draught cannot change
            // the message.
            hero.properties[prop_see_invisible].intrinsic = 0;
            make_fountain(hero.x, hero.y);
            seed_random(seed);
            level_messages().clear();
            hero.hp = hero.hp_max = 500;
            // A changed hero has separate hit points for the form, so both sets are refilled.
            hero.polyform_hp = hero.polyform_hp_max = 500;
            hero.nutrition = 900;
            quaff_from_fountain();
            for (monster *m = fmon; m; m = m->next) m->hit_points = 0;
            dmonsfree();
            // Either text shows that the image came up; only then is it checked that the form got
            // its own one.
            if (count_messages("self-conscious") + count_messages("transparent") == 0) continue;
            met = true;
            EXPECT_EQ(count_messages(r.felt), 1);
        }
        EXPECT_TRUE(met);
    }
    // Puts back by hand the form, blindness and sight that the loop set.
    hero.polyform_kind = mk_human;
    hero_monster.kind = kind_of(mk_human);
    set_property_timeout(prop_blinded, 0);
    hero.properties[prop_see_invisible].intrinsic = 0;
}

TEST_F(Fountains, LevitatingTheHeroOnlyFloatsAbove) {
    hero.properties[prop_levitation].intrinsic = 100;
    quaff_from_fountain();
    EXPECT_EQ(count_messages("You are floating high above the fountain."), 1);
    level_cell(hero.x, hero.y).terrain = terrain_sink;
    quaff_from_sink();
    EXPECT_EQ(count_messages("You are floating high above the sink."), 1);
    // One line from each call and nothing more, so neither draught had any further effect.
    EXPECT_EQ(level_messages().size(), 2u);
}

}  // namespace
