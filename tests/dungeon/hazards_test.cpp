// The hero's body in danger: coming down from levitation, water, lava, the
// anti-magic drain and being out cold.

#include "core/encumbrance.h"
#include "core/timeouts.h"
#include "dungeon/dungeon.h"
#include "objects/inventory.h"
#include "storage/game_end.h"
#include "tests/core/movement_fixture.h"

namespace {

// Puts the hero through one bodily danger after another on a small lit level and checks what is
// told and what becomes of the hero. A test writes the hero's properties, form or energy and the
// terrain straight into the game's state, calls a single hazard function, then reads back its
// result, the messages and the same state. SetUp gives a fixed start, the hero on square 20, 8
// with 100 hit points, which the lava tests count from. Messages pile up within a test, so they
// are cleared wherever an older line could satisfy a later check. Flags and counters that outlive
// a test are put back by hand.
class Hazards : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(10, 5, 30, 12);
        place_hero(20, 8);
        hero.hp = hero.hp_max = 100;
    }
    // One word holds both the source bit and the turns left, here 20, which is why the tests end
    // it with timeout_mask and from_outside together.
    void levitate() { hero.properties[prop_levitation].intrinsic = from_outside | 20; }
};

TEST_F(Hazards, AFloatingFormStaysUpWhenLevitationEnds) {
    levitate();
    // The form is kept in two places, the kind's number and the hero's own monster record, and
    // both must agree.
    hero.polyform_kind = mk_floating_eye;
    hero_monster.kind = kind_of(mk_floating_eye);
    // The first argument names the intrinsic bits to take away, the second the extrinsic ones. The
    // result is 0 when the hero stays up and 1 on landing.
    EXPECT_EQ(end_levitation(timeout_mask | from_outside, 0), 0);
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
}

TEST_F(Hazards, LandingMessagesAndTheTrapBelow) {
    levitate();
    EXPECT_EQ(end_levitation(timeout_mask | from_outside, 0), 1);
    EXPECT_TRUE(said("You float gently to the floor.")) << all_lines();

    // Leaving a floating steed (the saddle's bit) lands without a word.
    movement_lines().clear();
    hero.properties[prop_levitation].extrinsic = worn_bit_saddle;
    EXPECT_EQ(end_levitation(0, worn_bit_saddle), 1);
    EXPECT_TRUE(movement_lines().empty()) << all_lines();

    // The trap under the hero acts on landing.
    movement_lines().clear();
    levitate();
    // The board goes on the hero's own square while the hero still floats, so only the landing can
    // set it off.
    put_trap(trap_squeaky_board, hero.x, hero.y, false);
    end_levitation(timeout_mask | from_outside, 0);
    EXPECT_TRUE(said("A board beneath you squeaks loudly.")) << all_lines();
}

TEST_F(Hazards, BeginningToFloatFreesTheHeroFromAPit) {
    hero.trap_turns = 4;
    hero.trap_type = hold_pit;
    levitate();
    begin_levitation();
    EXPECT_TRUE(said("You float up, out of the pit!")) << all_lines();
    EXPECT_EQ(hero.trap_turns, 0);

    // The levitation given above still holds, so only the trap is set anew. Unlike the pit, a bear
    // trap keeps its count of 4.
    movement_lines().clear();
    hero.trap_turns = 4;
    hero.trap_type = hold_bear_trap;
    begin_levitation();
    EXPECT_TRUE(said("You float up, only your leg is still stuck.")) << all_lines();
    EXPECT_EQ(hero.trap_turns, 4);
}

TEST_F(Hazards, TheAntiMagicDrainTakesFromTheMaximumWhenEnergyRunsOut) {
    struct row {
        int energy, maximum, drain, energy_after, maximum_after;
        bool told;
    };
    // What energy cannot pay comes off the maximum: a drain of 8 from 5 is 3 short, so 20 falls to
    // 17. In the last row 9 from 1 is 8 short, and a maximum of 2 stops at 0, not below. With no
    // maximum at all, nothing is drained or told.
    const row rows[] = {
        {5, 20, 8, 0, 17, true},
        {10, 20, 4, 6, 20, true},
        {0, 0, 5, 0, 0, false},
        {1, 2, 9, 0, 0, true},
    };
    for (const row &r : rows) {
        movement_lines().clear();
        hero.energy = r.energy;
        hero.energy_max = r.maximum;
        drain_hero_energy(r.drain);
        EXPECT_EQ(hero.energy, r.energy_after);
        EXPECT_EQ(hero.energy_max, r.maximum_after);
        EXPECT_EQ(said("You feel your magical energy drain away!"), r.told);
    }
}

TEST_F(Hazards, WhoIsUnconscious) {
    struct row {
        int multi;
        const char *wake;
        bool unconscious;
    };
    // A negative count alone means helpless, and the waking message tells which kind: none, or one
    // about consciousness, counts as out cold, while "You can move again." is mere paralysis.
    const row rows[] = {
        {0, nullptr, false},
        {-3, nullptr, true},
        {-3, "You regain consciousness.", true},
        {-3, "You are conscious again.", true},
        {-3, "You can move again.", false},
    };
    for (const row &r : rows) {
        multi_turns = r.multi;
        wake_message = r.wake;
        EXPECT_EQ(hero_is_unconscious(), r.unconscious) << (r.wake ? r.wake : "(none)");
    }
    // Both are globals, and a helpless hero must not carry over into the next test.
    multi_turns = 0;
    wake_message = nullptr;
}

TEST_F(Hazards, AFireResistantHeroSinksIntoLavaAndIsHeld) {
    set(hero.x, hero.y, terrain_lava);
    hero.properties[prop_fire_resistance].intrinsic = from_outside;
    // The hero stays in the lava throughout, so the eight calls cost eight points, 100 down to 92,
    // and each sets the hold afresh.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        seed_random(seed);
        EXPECT_FALSE(hero_in_lava());
        EXPECT_EQ(hero.trap_type, hold_lava);
        // trap_turns packs two counts: 4 to 7 in the low byte and 12 to 15 above it. The smallest
        // pair, 12 and 4, is stored as 12 * 256 + 4 = 3076.
        EXPECT_GE(hero.trap_turns & 0xFF, 4);
        EXPECT_LE(hero.trap_turns & 0xFF, 7);
        EXPECT_GE(hero.trap_turns >> 8, 12);
        EXPECT_LE(hero.trap_turns >> 8, 15);
    }
    EXPECT_TRUE(said("You sink into the lava, but it only burns slightly!")) << all_lines();
    EXPECT_EQ(hero.hp, 92) << "one point each time";
}

// Walking on the lava, a fire-resistant hero neither sinks in nor is burnt;
// only what can burn in the pack still does.
TEST_F(Hazards, AFireResistantHeroWalkingOnLavaDoesNotSinkIn) {
    set(hero.x, hero.y, terrain_lava);
    hero.properties[prop_fire_resistance].intrinsic = from_outside;
    hero.properties[prop_water_walking].intrinsic = from_outside;
    EXPECT_FALSE(hero_in_lava());
    EXPECT_EQ(hero.trap_turns, 0);
    EXPECT_FALSE(said("You sink into the lava, but it only burns slightly!")) << all_lines();
    EXPECT_EQ(hero.hp, 100);
}

// A hero without fire resistance dies in lava: what is organic burns up
// first, the rest is kept; a survivor of explore mode is put back on land.
TEST_F(Hazards, LavaBurnsTheHeroToACrispWithWhatCanBurn) {
    set(hero.x, hero.y, terrain_lava);
    // Explore mode lets the hero refuse death, and the answer 'n' does so, so the test can go on
    // and look at the pack.
    gflags.explore_mode = true;
    active_port.query_answer_key = [](const char *, const char *, int) -> int { return 'n'; };
    object *club = addinv(make_object(kind_club, false, false));
    object *dagger = addinv(make_object(kind_dagger, false, false));
    // The ids are noted beforehand because the club is destroyed, and its pointer must not be
    // followed afterwards.
    uint32_t club_id = club->id, dagger_id = dagger->id;
    set_primary_weapon(club);
    EXPECT_TRUE(hero_in_lava());
    bool club_kept = false, dagger_kept = false;
    for (const object *o = invent; o; o = o->next) {
        club_kept |= o->id == club_id;
        dagger_kept |= o->id == dagger_id;
    }
    EXPECT_FALSE(club_kept) << "wood burns";
    EXPECT_TRUE(dagger_kept) << "iron does not";
    // The burnt club was wielded, so the weapon slot has to be emptied with it.
    EXPECT_EQ(worn_weapon, nullptr);
    EXPECT_TRUE(said("You fall into the lava!")) << all_lines();
    EXPECT_TRUE(all_lines().find("into flame!") != std::string::npos) << all_lines();
    EXPECT_TRUE(said("You burn to a crisp...")) << all_lines();
    EXPECT_TRUE(said("OK, so you don't die.")) << all_lines();
    EXPECT_NE(level_cell(hero.x, hero.y).terrain, terrain_lava) << "back on solid ground";
    gflags.explore_mode = false;
    free_inventory();
}

// What the end of the game would write of a death in water or lava: a
// drowning names the water with its article, lava stands without one.
std::string told_death;
// The answering lambda captures nothing, so the cause goes in and the text comes out through these
// two variables.
int told_cause = 0;

TEST_F(Hazards, DrowningAndLavaTellTheirDeathsInTheirOwnWords) {
    gflags.explore_mode = true;
    active_port.query_answer_key = [](const char *prompt, const char *, int) -> int {
        char text[killer_text_size + 32];
        death_description(told_cause, text, sizeof text);
        // The death is described while "Die?" is being asked; other questions are refused without
        // touching the text.
        if (std::string(prompt) == "Die?") told_death = text;
        return 'n';
    };
    // Water all around, so that the hero cannot crawl out.
    for (int x = hero.x - 1; x <= hero.x + 1; ++x)
        for (int y = hero.y - 1; y <= hero.y + 1; ++y) set(x, y, terrain_pool);
    told_cause = cause_drowned;
    // Emptied before each death, so that one never asked about cannot pass on older words.
    told_death.clear();
    EXPECT_TRUE(fall_into_water());
    EXPECT_TRUE(said("You drown.")) << all_lines();
    EXPECT_EQ(told_death, "drowned in a pool of water");

    // Back to the middle of the flooded squares, so that the loop below dries all nine.
    place_hero(20, 8);
    for (int x = hero.x - 1; x <= hero.x + 1; ++x)
        for (int y = hero.y - 1; y <= hero.y + 1; ++y) set(x, y, terrain_room);
    set(hero.x, hero.y, terrain_lava);
    told_cause = cause_burned;
    told_death.clear();
    EXPECT_TRUE(hero_in_lava());
    EXPECT_EQ(told_death, "burned by molten lava");
    gflags.explore_mode = false;
}

TEST_F(Hazards, AnAmphibiousHeroTouchesBottom) {
    set(hero.x, hero.y, terrain_pool);
    hero.properties[prop_magical_breathing].intrinsic = from_outside;
    // False means the hero stays in the water; drowning and crawling out both give true.
    EXPECT_FALSE(fall_into_water());
    EXPECT_TRUE(said("You fall into the water.")) << all_lines();
    EXPECT_TRUE(said("But you aren't drowning."));
    EXPECT_TRUE(said("You touch bottom."));
    EXPECT_TRUE(hero_under_water());
}

TEST_F(Hazards, ADrowningHeroCrawlsOutWhenLightEnough) {
    set(hero.x, hero.y, terrain_pool);
    object *scroll = carry(kind_scroll_light);
    scroll->blessed = false;
    // Only this one square is water, so there is dry land next to it to crawl to.
    EXPECT_TRUE(fall_into_water());
    EXPECT_TRUE(said("You sink like a rock.")) << all_lines();
    EXPECT_TRUE(said("You try to crawl out of the water."));
    EXPECT_TRUE(said("Pheew!  That was close."));
    EXPECT_NE(level_cell(hero.x, hero.y).terrain, terrain_pool) << "the hero is on dry land";
}

// A form that controls its teleports tries the spell whatever the luck.
TEST_F(Hazards, ADrowningFormWithTeleportControlAlwaysTriesTheSpell) {
    set(hero.x, hero.y, terrain_pool);
    // Teleporting is barred on the level, so the attempt is bound to fail, and its two messages
    // show that it was made.
    current_level.level_flags.features |= level_no_teleport;
    hero.polyform_kind = mk_tengu;
    hero_monster.kind = kind_of(mk_tengu);
    hero.luck = -10;
    EXPECT_TRUE(hero_has_teleport_control());
    fall_into_water();
    EXPECT_TRUE(said("You attempt a teleport spell.")) << all_lines();
    EXPECT_TRUE(said("The attempted teleport spell fails."));
}

TEST_F(Hazards, DroppingGearToCrawlKeepsACursedLoadstone) {
    object *stone = carry(kind_loadstone);
    stone->cursed = true;
    for (int i = 0; i < 3; ++i) carry(kind_plate_mail);
    // Without a load above 1 there would be nothing to drop, and the checks below would prove
    // nothing.
    ASSERT_GT(current_encumbrance(), 1);
    bool lost = false;
    EXPECT_TRUE(drop_gear_to_crawl(&lost));
    EXPECT_TRUE(lost);
    EXPECT_EQ(carried_object_of_kind(kind_loadstone), stone);
    EXPECT_LE(current_encumbrance(), 1);

    // Too weak to carry the stone at all: the purse goes, and it is in vain.
    for (int a : {attr_str, attr_con}) hero.attributes.attr_current[a] = 3;
    // With strength and constitution at 3 the stone alone is too much. The gold goes as well, yet
    // the load stays too heavy, so the result is false.
    hero.gold = 40;
    lost = false;
    EXPECT_FALSE(drop_gear_to_crawl(&lost));
    EXPECT_TRUE(said("In desperation, you drop your purse.")) << all_lines();
    EXPECT_EQ(hero.gold, 0);
    EXPECT_EQ(carried_object_of_kind(kind_loadstone), stone);
}

}  // namespace
