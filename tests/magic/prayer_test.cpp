// Prayer and the gods: the troubles and their fixes, the weighing of a
// prayer, what angry and satisfied gods do, sacrifice, crowning and turning
// undead, each on a small lit room with a Samurai's pantheon.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/attributes.h"
#include "core/roles.h"
#include "magic/gods.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/temple_priests.h"
#include "objects/artifacts.h"
#include "objects/inventory.h"
#include "objects/worn_items.h"
#include "display/object_naming.h"
#include "storage/game_end.h"
#include "tests/magic/samurai_fixture.h"

namespace {

// Sets the hero's standing, luck, anger and troubles directly, then runs one stage of the religion
// code and checks what it changed. prayer_prospects weighs a prayer and leaves its verdict in
// prayer_state; god_rewards, god_punishes and divine_lightning act on the hero; pray_command joins
// these stages, with the outcome applied when resume_movement ends the prayer. The hero begins as
// a lawful Samurai with a record of 10 and no lycanthropy. Deaths are declined through the query
// callback and counted, so a test can go on after a fatal blow.
class Gods : public SamuraiLevel {
protected:
    void SetUp() override {
        SamuraiLevel::SetUp();
        // The debug mode's forcing of a prayer is declined.
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            // Answering no keeps the hero alive so that the test can look at the state afterwards.
            // The callback captures nothing, which is why the count and the cause live in static
            // functions.
            if (!std::strcmp(prompt, "Die?")) {
                deaths()++;
                death_cause() = killer_text;
                return static_cast<int>('n');
            }
            if (!std::strncmp(prompt, "Force", 5)) return static_cast<int>('n');
            // Other questions get a yes, so commands that ask for confirmation go ahead.
            return static_cast<int>('y');
        };
        // The counter is static and outlives a test, so it starts again from zero here.
        deaths() = 0;
        samurai_room(true);
        reset_prayer_state();
        // All three alignments are set together because a base that differs from the one at birth
        // marks a hero who has converted.
        hero.alignment_type = hero.alignment_base = hero.alignment_at_birth = 1;
        hero.alignment_record = 10;
        hero.lycanthropy_kind = -1;
        hero.highest_level = 1;
    }
    void TearDown() override {
        // Worn slots point at objects that are about to be freed, so they are emptied first.
        reset_worn_slots();
        // The demons and minions the gods sent are freed with the test's own.
        for (monster *m = fmon; m; m = m->next)
            if (std::find(monsters.begin(), monsters.end(), m) == monsters.end()) monsters.push_back(m);
        MovementLevel::TearDown();
    }
    // Written only when a death is asked about, so its text means something only together with a
    // positive deaths().
    static std::string &death_cause() {
        static std::string text;
        return text;
    }
    static int &deaths() {
        static int n;
        return n;
    }
    // Turns the square under the hero into an altar; the mask, with any shrine or other bits, is
    // stored in the flags of the cell.
    void altar_here(int mask) { set(hero.x, hero.y, terrain_altar, static_cast<uint8_t>(mask)); }
    // Goes through Setworn so that the matching worn pointer, such as worn_cloak, is filled in as
    // well as the object's own mask.
    object *wear(int kind, uint32_t slot) {
        object *o = carry(kind);
        Setworn(o, slot);
        return o;
    }
    // This line reports an internal error, so its presence or absence shows whether the code met a
    // value it does not handle.
    bool in_disorder() const { return said("Program in disorder - perhaps you'd better #quit."); }
    // For lines with a part that varies, such as the name of a god or of an item.
    bool said_containing(const std::string &part) const {
        for (const std::string &l : movement_lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // The age is the turn on which the corpse was made and not how long it has lain there:
    // turn_count - 51 gives a corpse 51 turns old.
    object *corpse_here(int kind, int age) {
        object *o = put(kind_corpse, hero.x, hero.y);
        o->corpse_kind = kind;
        o->age = age;
        return o;
    }
};

// ---- Troubles ----

TEST_F(Gods, LowHitPointsAreATroubleAtFiveOrAtOneSeventhOfTheMaximum) {
    // Five or fewer is trouble whatever the maximum. Above that, seven times the hit points must
    // not exceed the maximum: 6 * 7 = 42 is trouble with 42 but not with 41.
    struct {
        int hp, most;
        bool trouble;
    } cases[] = {{5, 100, true}, {6, 42, true}, {6, 41, false}, {30, 30, false}};
    for (const auto &c : cases) {
        hero.hp = c.hp;
        hero.hp_max = c.most;
        EXPECT_EQ(worst_trouble() == trouble_low_hit_points, c.trouble) << c.hp << " of " << c.most;
    }
}

TEST_F(Gods, BlindnessWithOneTurnLeftIsNoTrouble) {
    set_property_timeout(prop_blinded, 1);
    EXPECT_EQ(worst_trouble(), trouble_none);
    set_property_timeout(prop_blinded, 2);
    EXPECT_EQ(worst_trouble(), trouble_blind);
}

TEST_F(Gods, TheMajorOfTwoTroublesComesFirstAndTheStarvingFixGivesStrengthBack) {
    hero.hunger_state = hunger_hungry;
    hero.hp = 3;
    EXPECT_EQ(worst_trouble(), trouble_low_hit_points);
    // With the hit points restored, the next trouble down the list shows; weakness from hunger
    // counts as major where plain hunger is minor.
    hero.hp = hero.hp_max;
    hero.hunger_state = hunger_weak;
    hero.attributes.attr_current[attr_str] = 10;
    hero.attributes.attr_max[attr_str] = 16;
    EXPECT_EQ(worst_trouble(), trouble_starving);
    fix_worst_trouble(trouble_starving);
    // The fix gives back one point of Strength, from 10 to 11, and does not refill it to the
    // maximum of 16.
    EXPECT_EQ(hero.attributes.attr_current[attr_str], 11);
    EXPECT_EQ(hero.nutrition, 900);
    EXPECT_EQ(hero.hunger_state, hunger_not_hungry);
    EXPECT_TRUE(said("Your stomach feels content.")) << all_lines();
}

TEST_F(Gods, TheWorstMinorTroubleIsTheBallAndChain) {
    // Three minor troubles are stacked to show their order: hunger ranks above confusion and the
    // ball and chain above hunger. Once the chain is gone, hunger is the worst again.
    hero.hunger_state = hunger_hungry;
    set_property_timeout(prop_confused, 5);
    EXPECT_EQ(worst_trouble(), trouble_hungry);
    wear(kind_heavy_iron_ball, worn_bit_ball);
    EXPECT_EQ(worst_trouble(), trouble_punished);
    fix_worst_trouble(trouble_punished);
    EXPECT_TRUE(said("Your chain disappears.")) << all_lines();
    EXPECT_EQ(worst_trouble(), trouble_hungry);
}

TEST_F(Gods, CursedWornThingsAreUncursedWithAnAmberGlow) {
    object *cloak = wear(kind_leather_cloak, worn_bit_cloak);
    cloak->cursed = true;
    EXPECT_EQ(most_troublesome_cursed_item(), cloak);
    EXPECT_EQ(worst_trouble(), trouble_cursed_items);
    fix_worst_trouble(trouble_cursed_items);
    EXPECT_FALSE(cloak->cursed);
    // The glow was seen, so the hero also learns the blessing state of the cloak.
    EXPECT_TRUE(cloak->blessing_known);
    EXPECT_TRUE(said_containing("softly glows amber.")) << all_lines();
    EXPECT_EQ(worst_trouble(), trouble_none);
}

TEST_F(Gods, TheSteedsCursedSaddleGlowsAmberOnTheSteed) {
    monster *steed = put_monster(mk_pony, 15, 7);
    steed->tameness = 10;
    object *saddle = make_object(kind_saddle, false, false);
    saddle->cursed = true;
    add_to_minv(steed, saddle);
    // The saddle and the steed each carry a worn mask, and both have to agree for the saddle to
    // count as worn.
    saddle->worn_mask = worn_bit_saddle;
    steed->worn_mask |= worn_bit_saddle;
    // A ridden steed is not on the map by itself, so it leaves its square before it becomes
    // hero.steed.
    remove_monster_at(steed->x, steed->y);
    hero.steed = steed;
    EXPECT_EQ(worst_trouble(), trouble_cursed_saddle);
    fix_worst_trouble(trouble_cursed_saddle);
    EXPECT_FALSE(saddle->cursed);
    EXPECT_TRUE(said("Your pony's saddle softly glows amber.")) << all_lines();
    // The record belongs to the fixture and is freed with the other monsters, so the hero must let
    // go of it first.
    hero.steed = nullptr;
}

// ---- Weighing a prayer ----

TEST_F(Gods, APrayerIsTooSoonPastTheTimeoutItsTroubleAllows) {
    // The longest timeout that still allows a prayer is 200 with a major trouble, 100 with a minor
    // one and 0 with none. Each limit is tested at its value and one above it.
    struct {
        int trouble_hp;  // hit points that make the major trouble, or 0
        bool minor;
        int timeout;
        int outcome;
    } cases[] = {
        {3, false, 200, prayer_good}, {3, false, 201, prayer_too_soon}, {0, true, 100, prayer_good},
        {0, true, 101, prayer_too_soon}, {0, false, 0, prayer_good},    {0, false, 1, prayer_too_soon},
    };
    for (const auto &c : cases) {
        hero.hp = c.trouble_hp ? c.trouble_hp : hero.hp_max;
        hero.hunger_state = c.minor ? hunger_hungry : hunger_not_hungry;
        hero.prayer_timeout = c.timeout;
        // The verdict is read from prayer_state. The call returns whether praying is possible at
        // all, which the demon form test checks.
        prayer_prospects(false);
        EXPECT_EQ(prayer_state.outcome, c.outcome) << "timeout " << c.timeout << " hp " << hero.hp;
    }
}

TEST_F(Gods, TheStandingAtAnotherAltarIsNegatedOrHalved) {
    // A record of 3 becomes -3 before the opposite god, which is naughty, and 3 / 2 = 1 before the
    // neutral one, which is still positive and so only a prayer at the wrong altar.
    hero.alignment_record = 3;
    altar_here(altar_chaotic);  // the opposite god: standing -3
    prayer_prospects(false);
    EXPECT_EQ(prayer_state.outcome, prayer_naughty);
    altar_here(altar_neutral);  // another god: standing 1
    prayer_prospects(false);
    EXPECT_EQ(prayer_state.outcome, prayer_cross_altar);
    EXPECT_EQ(prayer_state.alignment, 0);
}

TEST_F(Gods, ADemonFormMayPrayOnlyToAChaoticGod) {
    // The form is held both in polyform_kind and in the hero's monster record, and the two are
    // changed together.
    hero.polyform_kind = mk_succubus;
    hero_monster.kind = kind_of(mk_succubus);
    // An unaligned altar has no god of the three, so the refusal names the hero's own, lawful god.
    altar_here(altar_unaligned);
    EXPECT_FALSE(prayer_prospects(true));
    EXPECT_TRUE(said("The very idea of praying to a lawful god is repugnant to you.")) << all_lines();
    altar_here(altar_neutral);
    EXPECT_FALSE(prayer_prospects(true));
    EXPECT_TRUE(said("The very idea of praying to a neutral god is repugnant to you.")) << all_lines();
    altar_here(altar_chaotic);
    movement_lines().clear();
    EXPECT_TRUE(prayer_prospects(true));
    EXPECT_TRUE(said_containing("You begin praying to ")) << all_lines();
}

TEST_F(Gods, APrayerInGoodStandingHealsTheHeroWhenItsTurnsEnd) {
    hero.hp = 2;
    hero.hp_max = 20;
    ASSERT_EQ(pray_command(), 1);
    // The command only begins the prayer: the hero is helpless for three turns and cannot be hurt.
    // The god acts when those turns end, which the test brings about by calling resume_movement
    // itself.
    EXPECT_EQ(multi_turns, -3);
    EXPECT_TRUE(hero_invulnerable());
    EXPECT_TRUE(said("You are surrounded by a shimmering light.")) << all_lines();
    resume_movement(nullptr);
    EXPECT_TRUE(said("You finish your prayer.")) << all_lines();
    EXPECT_FALSE(hero_invulnerable());
    EXPECT_TRUE(said("You feel much better.")) << all_lines();
    EXPECT_EQ(hero.hp, hero.hp_max);
    EXPECT_GT(hero.prayer_timeout, 0);
    EXPECT_EQ(hero.conduct[conduct_religious], 1);
}

TEST_F(Gods, APrayerTooSoonCostsLuckAndAngersTheGod) {
    // Without any trouble the timeout would have to be 0, so 500 is far too soon. Such a prayer
    // gives no protection while it lasts, costs 3 luck and raises the anger from 0 to 1.
    hero.prayer_timeout = 500;
    ASSERT_EQ(pray_command(), 1);
    EXPECT_FALSE(hero_invulnerable());
    resume_movement(nullptr);
    EXPECT_EQ(hero.luck, -3);
    EXPECT_EQ(hero.god_anger, 1);
}

// ---- Anger ----

TEST_F(Gods, TheAngerScaleStaysWithinOneAndFifteen) {
    // Worked through: luck -10 with anger 10 gives 3 * 10 + 10 = 40, cut to 15. For another god
    // luck 6 gives -2, raised to 1, and a record of 10 gives 10 / 2 = 5.
    struct {
        int luck, record, anger, alignment, scale;
    } cases[] = {
        {3, 10, 0, 1, 1},     // -1 for the own god, raised to 1
        {0, 0, 0, 1, 1},      // a calm god with a plain standing
        {-6, 0, 0, 1, 6},     // bad luck counts whole
        {0, 0, 3, 1, 9},      // three times the anger
        {-10, 0, 10, 1, 15},  // never above 15
        {0, 10, 0, 0, 5},     // another god: half the record
        {6, 0, 0, 0, 1},      // good luck counts a third
    };
    for (const auto &c : cases) {
        hero.luck = static_cast<int8_t>(c.luck);
        hero.alignment_record = c.record;
        hero.god_anger = c.anger;
        EXPECT_EQ(god_anger_scale(c.alignment), c.scale) << c.luck << " " << c.record << " " << c.anger;
    }
}

TEST_F(Gods, APunishedHeroWhoDrawsTheBallGetsCursesInstead) {
    wear(kind_heavy_iron_ball, worn_bit_ball);
    hero.god_anger = 3;  // scale 9
    uint32_t seed = 1;
    for (; seed < 1000; ++seed) {
        seed_random(seed);
        // Looks for a seed whose first draw on the scale of 9 is 6, the punishment with the ball.
        // Seeding again below makes god_punishes draw the same number, as long as that is its
        // first random call.
        if (rand_below(god_anger_scale(1)) == 6) break;
    }
    ASSERT_LT(seed, 1000u);
    seed_random(seed);
    god_punishes(1);
    EXPECT_TRUE(said_containing("Thou hast angered me.")) << all_lines();
    // The hero is chained already, so the ball would add nothing and curses come in its place.
    EXPECT_TRUE(said("A black glow surrounds you.")) << all_lines();
    EXPECT_GT(hero.prayer_timeout, 0);
}

TEST_F(Gods, DisintegrationTakesTheCloakThenTheBodyArmour) {
    hero.properties[prop_shock_resistance].intrinsic = from_outside;
    wear(kind_leather_cloak, worn_bit_cloak);
    wear(kind_leather_armor, worn_bit_armor);
    // Shock resistance turns aside the lightning, hence the line that it has no effect. The
    // disintegration that follows destroys both cloak and armour and is then fatal, which gives
    // the one death counted.
    divine_lightning(1);
    EXPECT_EQ(worn_cloak, nullptr);
    EXPECT_EQ(worn_armor, nullptr);
    EXPECT_TRUE(said("It seems not to affect you.")) << all_lines();
    EXPECT_TRUE(said("You fry to a crisp.")) << all_lines();
    EXPECT_EQ(deaths(), 1);
    EXPECT_EQ(death_cause(), "the wrath of " + std::string(god_name_of(1)));
}

TEST_F(Gods, ArmourThatGivesTheResistanceIsKept) {
    hero.properties[prop_shock_resistance].intrinsic = from_outside;
    wear(kind_leather_cloak, worn_bit_cloak);
    object *armour = wear(kind_leather_armor, worn_bit_armor);
    // The resistance is tied to the bit of the body armour slot, as if that armour gave it. Such
    // armour survives and protects its wearer, while the cloak, which gives nothing, is still
    // lost.
    hero.properties[prop_disintegration_resistance].extrinsic |= worn_bit_armor;
    divine_lightning(1);
    EXPECT_EQ(worn_cloak, nullptr);
    EXPECT_EQ(worn_armor, armour);
    EXPECT_TRUE(said("You bask in its black glow for a minute...")) << all_lines();
    EXPECT_EQ(deaths(), 0);
}

// ---- Favour ----

TEST_F(Gods, AGoodPrayerFixesTheMajorTroubleBeforeTheMinor) {
    hero.hp = 2;
    hero.hunger_state = hunger_hungry;
    hero.alignment_record = 5;
    hero.luck = 0;  // off an altar the god does at most the fixing of action 3
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        // Both troubles are renewed for each seed because the god has just cured one of them.
        // Hunger has to remain every time, since only the major trouble is fixed.
        hero.hp = 2;
        hero.hunger_state = hunger_hungry;
        god_rewards(1);
        EXPECT_EQ(hero.hp, hero.hp_max) << seed;
        EXPECT_EQ(hero.hunger_state, hunger_hungry) << seed;
    }
}

TEST_F(Gods, AGodAtAnotherAltarOnlyLowersTheStandingAndLeavesTheTimeout) {
    altar_here(altar_neutral);
    hero.hp = 2;
    hero.prayer_timeout = 50;
    prayer_prospects(false);
    ASSERT_EQ(prayer_state.outcome, prayer_cross_altar);
    god_rewards(prayer_state.alignment);
    // The standing drops by one from 10. Timeout and hit points stay as they were, so the hero
    // gains nothing from praying at the wrong altar.
    EXPECT_EQ(hero.alignment_record, 9);
    EXPECT_EQ(hero.prayer_timeout, 50);
    EXPECT_EQ(hero.hp, 2);
}

TEST_F(Gods, AHeroStuckInRockWithNowhereToGoDoesNotHangTheGod) {
    // Every square but the hero's is rock: the fix cannot take the hero away.
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) set(x, y, terrain_stone);
    set(hero.x, hero.y, terrain_room);
    // The hero's own square is the only one that is not rock, so this trouble is still there after
    // every attempt to fix it.
    ASSERT_EQ(worst_trouble(), trouble_stuck_in_rock);
    hero.alignment_record = 5;
    hero.luck = 10;
    // Coming out of this loop is itself the main check: fixing troubles until none is left would
    // never end here.
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        seed_random(seed);
        god_rewards(1);
    }
    EXPECT_TRUE(said("Your surroundings change.")) << all_lines();
}

TEST_F(Gods, TheCastleTuneIsHintedTwiceAndThenNoMore) {
    std::strcpy(level_tune, "CEGAB");
    hero.luck = 10;
    hero.extra_luck = 3;
    hero.alignment_record = 15;
    int first = -1, second = -1, hints = 0;
    // State carries over from seed to seed, as the hints depend on what the hero knows already.
    // The loop runs on after the second hint to show that no third one comes.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        movement_lines().clear();
        seed_random(seed);
        god_rewards(1);
        if (said("\"To enter the castle, thou must play the right tune!\"")) {
            // Seeds begin at 1, so -1 stands for a hint not given yet. The second hint must come
            // under a later seed than the first, which means in a separate favour.
            if (first < 0) first = static_cast<int>(seed);
            ++hints;
        }
        if (said("It sounds like:  \"CEGAB\".")) {
            if (second < 0) second = static_cast<int>(seed);
            ++hints;
        }
    }
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    EXPECT_EQ(hints, 2);
    EXPECT_EQ(hero_passtune_knowledge(), passtune_known);
}

TEST_F(Gods, WithTheMostLuckTheFavourReachesCrowning) {
    hero.luck = 10;
    hero.extra_luck = 3;
    hero.alignment_record = 25;
    bool crowned = false;
    // Crowning depends on the roll, so seeds are tried until it happens. The loop stops there, as
    // a crowned hero would be treated differently.
    for (uint32_t seed = 1; seed <= 200 && !crowned; ++seed) {
        seed_random(seed);
        god_rewards(1);
        crowned = hero_crowning() != 0;
    }
    EXPECT_TRUE(crowned);
    EXPECT_EQ(hero_crowning(), 1);
    EXPECT_FALSE(in_disorder()) << all_lines();
    EXPECT_TRUE(said("\"I crown thee...  The Hand of Roveviru!\"")) << all_lines();
}

TEST_F(Gods, AWizardWieldingStormbringerIsCrownedWithoutASpellbook) {
    hero_role = role_table[role_wizard];
    hero.alignment_type = hero.alignment_base = hero.alignment_at_birth = -1;
    // Naming may hand back another object, so the returned pointer is the one that is wielded. The
    // name makes the runesword the artifact that a chaotic champion receives.
    object *blade = set_object_name(carry(kind_runesword), "Stormbringer");
    Setworn(blade, worn_bit_weapon);
    crown_champion();
    // The value depends on the alignment: 3 for this chaotic hero, 1 for the lawful one in the
    // test before.
    EXPECT_EQ(hero_crowning(), 3);
    EXPECT_FALSE(said_containing("A spellbook")) << all_lines();
    EXPECT_TRUE(said_containing("hums ominously!")) << all_lines();
    // A gift appears on the floor under the hero, so the pile there is searched and not the pack.
    for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere) EXPECT_NE(o->object_class, spellbook_class);
    EXPECT_TRUE(worn_weapon->blessed);
}

TEST_F(Gods, AWizardWithoutAGreatBladeIsGivenTheBook) {
    // The alignment stays lawful from the set-up and nothing is wielded, so the wizard gets the
    // blessed book in place of an improved blade.
    hero_role = role_table[role_wizard];
    crown_champion();
    bool book = false;
    for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere)
        book |= o->kind == kind_spellbook_finger_of_death && o->blessed;
    EXPECT_TRUE(book);
    EXPECT_TRUE(said("A spellbook appears at your feet!")) << all_lines();
}

// ---- Sacrifice ----

TEST_F(Gods, ACorpseOlderThanFiftyTurnsIsWorthNothingButAnAcidBlob) {
    altar_here(altar_lawful);
    // A positive timeout gives the offering something to lower; the acid blob must bring it down
    // although it is just as old as the jackal.
    hero.prayer_timeout = 300;
    corpse_here(mk_jackal, static_cast<int>(turn_count) - 51);
    ASSERT_EQ(offer_command(), 1);
    EXPECT_TRUE(said("Nothing happens.")) << all_lines();
    movement_lines().clear();
    corpse_here(mk_acid_blob, static_cast<int>(turn_count) - 51);
    ASSERT_EQ(offer_command(), 1);
    EXPECT_FALSE(said("Nothing happens.")) << all_lines();
    EXPECT_TRUE(said("You have a hopeful feeling.")) << all_lines();
    EXPECT_LT(hero.prayer_timeout, 300);
}

TEST_F(Gods, OfferingOnesOwnRaceAtAChaoticAltar) {
    // A chaotic hero: luck and standing rise.
    hero.alignment_type = hero.alignment_base = hero.alignment_at_birth = -1;
    hero.alignment_record = 0;
    altar_here(altar_chaotic);
    corpse_here(mk_human, static_cast<int>(turn_count));
    ASSERT_EQ(offer_command(), 1);
    // For a chaotic hero luck goes from 0 to 2 and the record from 0 to 5, and the altar stays.
    EXPECT_EQ(hero.luck, 2);
    EXPECT_EQ(hero.alignment_record, 5);
    EXPECT_TRUE(said("The blood covers the altar!")) << all_lines();
    EXPECT_EQ(level_cell(hero.x, hero.y).terrain, terrain_altar);
    // A lawful hero: the altar is gone.
    hero.alignment_type = hero.alignment_base = hero.alignment_at_birth = 1;
    // The alignment at birth is changed along with the rest, so the hero does not count as a
    // convert here.
    hero.alignment_record = 10;
    corpse_here(mk_human, static_cast<int>(turn_count));
    ASSERT_EQ(offer_command(), 1);
    EXPECT_EQ(level_cell(hero.x, hero.y).terrain, terrain_room);
    // The low five bits hold the altar's alignment and shrine, and they must be cleared together
    // with the terrain. The record falls by 5 from 10, and the anger rises to 3.
    EXPECT_EQ(level_cell(hero.x, hero.y).flags & 0x1f, 0);
    EXPECT_EQ(hero.alignment_record, 5);
    EXPECT_EQ(hero.god_anger, 3);
}

TEST_F(Gods, AHeroWhoConvertedOnceIsRejected) {
    // A negative record at another god's altar makes the offering a conversion. It changes the
    // type and the base to neutral, while the alignment at birth stays lawful.
    hero.alignment_record = -1;
    altar_here(altar_neutral);
    corpse_here(mk_jackal, static_cast<int>(turn_count));
    ASSERT_EQ(offer_command(), 1);
    EXPECT_EQ(hero.alignment_type, 0);
    EXPECT_EQ(hero.alignment_base, 0);
    EXPECT_TRUE(said_containing("accepts your allegiance.")) << all_lines();
    // Converted: the next god's altar rejects the offering.
    hero.alignment_record = -1;
    altar_here(altar_chaotic);
    corpse_here(mk_jackal, static_cast<int>(turn_count));
    ASSERT_EQ(offer_command(), 1);
    // The hero stays neutral: the base already differs from the one at birth, so a second
    // conversion is refused even though the record is negative again.
    EXPECT_EQ(hero.alignment_type, 0);
    EXPECT_TRUE(said_containing("rejects your sacrifice!")) << all_lines();
}

TEST_F(Gods, AUnicornOfTheAltarsOwnAlignmentIsAnInsult) {
    // The white unicorn is lawful like the altar, and the insult goes by those two alone: a lawful
    // and a chaotic hero get the same line.
    for (int hero_alignment : {1, -1}) {
        movement_lines().clear();
        hero.alignment_type = hero.alignment_base = hero.alignment_at_birth = static_cast<int8_t>(hero_alignment);
        altar_here(altar_lawful);
        corpse_here(mk_white_unicorn, static_cast<int>(turn_count));
        ASSERT_EQ(offer_command(), 1);
        EXPECT_TRUE(said("Such an action is an insult to law!")) << hero_alignment << all_lines();
    }
}

TEST_F(Gods, OfferingOnesOwnRaceStainsALawfulOrNeutralAltarChaotic) {
    // Bit 0x40 lies above the five altar bits. Staining must replace the alignment below it and
    // leave this bit set.
    altar_here(altar_neutral | 0x40);
    corpse_here(mk_human, static_cast<int>(turn_count));
    ASSERT_EQ(offer_command(), 1);
    EXPECT_TRUE(said("You'll regret this infamous offense!")) << all_lines();
    EXPECT_TRUE(said("The altar is stained with human blood.")) << all_lines();
    EXPECT_EQ(level_cell(hero.x, hero.y).terrain, terrain_altar);
    EXPECT_EQ(level_cell(hero.x, hero.y).flags & 0x1f, altar_chaotic);
    EXPECT_TRUE(level_cell(hero.x, hero.y).flags & 0x40) << "the high flag bits stay";
    EXPECT_EQ(hero.alignment_record, 5);
    EXPECT_EQ(hero.god_anger, 3);
}

TEST_F(Gods, AFormerPetsCorpseOffendsTheGod) {
    altar_here(altar_lawful);
    monster *pet = tame_monster(put_monster(mk_little_dog, 15, 7), nullptr);
    ASSERT_NE(pet, nullptr);
    // The fixture frees what is in monsters, so the entry must name the record that is alive now
    // and not the one that taming replaced.
    monsters.back() = pet;  // taming made a new record with the pet's data
    object *corpse = corpse_here(mk_little_dog, static_cast<int>(turn_count));
    // The attached record is how the corpse is known to be from a tame animal. Attaching may
    // return a different object, so the pointer is taken anew.
    corpse = attach_monster_record(corpse, pet);
    ASSERT_EQ(offer_command(), 1);
    EXPECT_TRUE(said("So this is how you repay loyalty?")) << all_lines();
    EXPECT_EQ(hero.alignment_record, 7);
    // The bit from_outside makes the aggravation a lasting property and not one with a timeout.
    // The record also falls by 3, from 10 to 7.
    EXPECT_TRUE(hero.properties[prop_aggravate_monster].intrinsic & from_outside);
    EXPECT_FALSE(said("Nothing happens.")) << "a value of -1 offends the god" << all_lines();
}

TEST_F(Gods, AStaleUndeadCorpseIsWorthOneToAllButAChaoticHero) {
    struct row {
        int alignment, altar;
        bool worthless;
    };
    // The corpse is 51 turns old in both rows, so a bonus for undead is all it can be worth. The
    // timeout drops for the lawful hero and stays at 300 for the chaotic one.
    for (row r : {row{1, altar_lawful, false}, row{-1, altar_chaotic, true}}) {
        movement_lines().clear();
        hero.alignment_type = hero.alignment_base = hero.alignment_at_birth = static_cast<int8_t>(r.alignment);
        hero.prayer_timeout = 300;
        altar_here(r.altar);
        corpse_here(mk_kobold_zombie, static_cast<int>(turn_count) - 51);
        ASSERT_EQ(offer_command(), 1);
        EXPECT_EQ(said("Nothing happens."), r.worthless) << r.alignment << all_lines();
        EXPECT_EQ(hero.prayer_timeout < 300, !r.worthless) << r.alignment;
    }
}

TEST_F(Gods, OfferingNeedsAnAltar) {
    EXPECT_EQ(offer_command(), 0);
    EXPECT_TRUE(said("You are not standing on an altar.")) << all_lines();
}

// ---- Turning undead and desecration ----

TEST_F(Gods, TurningUndeadWhileConfusedOnlyWakesThem) {
    hero_role = role_table[role_priest];
    // The gods are copied into the hero's role so that a Priest still has the Samurai pantheon.
    hero_role.gods[0] = role_table[role_samurai].gods[0];
    hero_role.gods[1] = role_table[role_samurai].gods[1];
    hero_role.gods[2] = role_table[role_samurai].gods[2];
    monster *zombie = put_monster(mk_kobold_zombie, 15, 7);
    zombie->asleep = true;
    // Set so that the test can see it cleared: while confused the attempt rouses the zombie and
    // does it no harm, and the hero is helpless for 5 turns.
    zombie->fleeing = true;
    set_property_timeout(prop_confused, 10);
    ASSERT_EQ(turn_undead_command(), 1);
    EXPECT_TRUE(said("Unfortunately, your voice falters.")) << all_lines();
    EXPECT_FALSE(zombie->asleep);
    EXPECT_FALSE(zombie->fleeing);
    EXPECT_GT(zombie->hit_points, 0);
    EXPECT_EQ(multi_turns, -5);
}

TEST_F(Gods, OnlyPriestsAndKnightsTurnUndeadWithoutTheSpell) {
    // The hero is still a Samurai and has no such spell, so the command is refused and takes no
    // time.
    EXPECT_EQ(turn_undead_command(), 0);
    EXPECT_TRUE(said("You don't know how to turn undead!")) << all_lines();
}

TEST_F(Gods, DesecratingAnAltarAngersItsGod) {
    set(15, 7, terrain_altar, altar_chaotic);
    desecrated_altar_wrath(15, 7);
    // The altar belongs to another god, who takes one point of luck. The second altar is that of
    // the hero's own god, who speaks in different words.
    EXPECT_EQ(hero.luck, -1);
    EXPECT_TRUE(said("\"Thou shalt pay, infidel!\"")) << all_lines();
    set(16, 7, terrain_altar, altar_lawful);
    desecrated_altar_wrath(16, 7);
    EXPECT_TRUE(said_containing("\"How darest thou desecrate my altar!\"")) << all_lines();
}

// ---- Names ----

TEST_F(Gods, GodNamesVoicesAndAltars) {
    EXPECT_STREQ(god_name_of(unaligned_god), "Moloch");
    // No god has alignment 5. The answer is still a printable name, but the call also reports the
    // internal error checked next.
    EXPECT_STREQ(god_name_of(5), "someone");
    EXPECT_TRUE(in_disorder());
    for (int a : {-1, 0, 1}) {
        // Alignments 1, 0 and -1 map to the entries 0, 1 and 2. A leading underscore marks a
        // goddess and is not part of the name shown.
        const char *marked = hero_role.gods[1 - a];
        EXPECT_STREQ(god_name_of(a), marked[0] == '_' ? marked + 1 : marked);
        EXPECT_STREQ(god_noun(a), marked[0] == '_' ? "goddess" : "god");
        // Turning an alignment into a mask and back must give the same alignment for all three.
        EXPECT_EQ(altar_mask_alignment(altar_mask_of_alignment(a)), a);
    }
    EXPECT_EQ(altar_mask_of_alignment(unaligned_god), altar_unaligned);
    EXPECT_EQ(altar_god_here(), nullptr);
    // The shrine bit is added to show that it does not disturb finding the god.
    altar_here(altar_neutral | altar_shrine);
    EXPECT_STREQ(altar_god_here(), god_name_of(0));
    movement_lines().clear();
    god_voice_says(1, "Hark!");
    ASSERT_EQ(movement_lines().size(), 1u);
    // A result of 0 means that the line starts with this text. The verb after the name varies, so
    // only the beginning and the quoted words are compared.
    EXPECT_EQ(movement_lines()[0].rfind("The voice of " + std::string(god_name_of(1)) + " ", 0), 0u);
    EXPECT_NE(movement_lines()[0].find(": \"Hark!\""), std::string::npos);
}

}  // namespace
