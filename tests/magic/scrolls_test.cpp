// Reading: the read command's refusals, blind and confused readings, and the
// scroll effects whose blessing, rolls and state change what they do.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/random.h"
#include "core/roles.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster_kinds.h"
#include "objects/object_kinds.h"
#include "objects/inventory.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"
#include "magic/zap.h"
#include "tests/magic/reading_fixture.h"

namespace {

using Reading = ReadingTest;

// Each refusal here is told apart by its message, and 0 returned means that no turn passes. The
// cases build on each other: the pack grows step by step, and the blindness set halfway stays on
// for the book.
TEST_F(Reading, WhatCannotBeReadTakesNoTime) {
    object *rock = carry(kind_rock);
    EXPECT_EQ(read_command(), 0);
    EXPECT_TRUE(said("You don't have anything to read.")) << all_said();
    // With only a rock in the pack the command gives up before it asks for an item. A readable
    // item has to be carried as well before the rock can be chosen and refused by itself.
    scroll(kind_scroll_light);
    EXPECT_EQ(read(rock), 0);
    EXPECT_TRUE(said("That is a silly thing to read.")) << all_said();

    object *shirt = carry(kind_t_shirt);
    hero.properties[prop_blinded].intrinsic = 10;
    EXPECT_EQ(read(shirt), 0);
    EXPECT_TRUE(said("You can't feel any Braille writing.")) << all_said();

    object *book = carry(kind_spellbook_light);
    EXPECT_EQ(read(book), 0);
    EXPECT_TRUE(said("Being blind, you cannot read the mystic runes.")) << all_said();
    // The hero's literacy conduct counts readings that took place. After all the refusals above it
    // must still be 0.
    EXPECT_EQ(hero.conduct[conduct_literacy], 0);
}

TEST_F(Reading, ABlindHeroReadsOnlyALabelSeenBefore) {
    hero.properties[prop_blinded].intrinsic = 10;
    // Two scrolls are stacked so that the object outlives one successful reading. The pointer
    // stays valid, and the quantity shows whether a scroll was spent: 2 after the refusal, 1 after
    // the reading.
    object *unseen = scroll(kind_scroll_light, 0, 2);
    unseen->appearance_seen = false;
    EXPECT_EQ(read(unseen), 0);
    EXPECT_TRUE(said("Being blind, you cannot read the formula on the scroll.")) << all_said();
    EXPECT_EQ(unseen->quantity, 2);

    unseen->appearance_seen = true;
    EXPECT_EQ(read(unseen), 1);
    EXPECT_TRUE(said("As you pronounce the formula on it, the scroll disappears.")) << all_said();
    EXPECT_EQ(unseen->quantity, 1);
    EXPECT_EQ(hero.conduct[conduct_literacy], 1);
}

// A blessed scroll of punishment suits this test, since it has a visible message but leaves no
// ball chained to the hero. The score is noted beforehand because only the difference of 10 for
// the discovery matters, not the starting value.
TEST_F(Reading, AScrollThatShowsItsEffectBecomesKnownWithItsScore) {
    object *o = scroll(kind_scroll_punishment, 1);
    int32_t score = hero.score_experience;
    EXPECT_EQ(read(o), 1);
    EXPECT_TRUE(said("As you read the scroll, it disappears.")) << all_said();
    EXPECT_TRUE(said("You feel guilty."));
    EXPECT_TRUE(kind_has(kind_scroll_punishment, kf_name_known));
    EXPECT_EQ(hero.score_experience, score + 10);
    EXPECT_EQ(worn_ball, nullptr) << "a blessed scroll only makes the hero feel guilty";
}

// The scroll is uncursed, so the guilty feeling, which the blessed scroll gives in the test
// before, comes from the confusion here.
TEST_F(Reading, ConfusedReadingIsTold) {
    hero.properties[prop_confused].intrinsic = 20;
    object *o = scroll(kind_scroll_punishment, 0);
    read(o);
    EXPECT_TRUE(said("Being confused, you mispronounce the magic words...")) << all_said();
    EXPECT_TRUE(said("You feel guilty."));
}

// The scroll is read once on a suit at +3, where success is certain, and then 300 times on fresh
// suits at +4, where the outcome is random and only its frequency can be checked.
TEST_F(Reading, EnchantingArmourUpToItsLimitAndPastIt) {
    object *suit = worn_suit(3);
    read(scroll(kind_scroll_enchant_armor));
    EXPECT_EQ(suit->enchantment, 4) << "s = 3 is not past the limit of 3";
    EXPECT_TRUE(said("Your leather armor glows silver for a moment.")) << all_said();

    // At +4 it evaporates unless a roll below 4 is 0.
    int spared = 0, trials = 300;
    for (int i = 0; i < trials; ++i) {
        object *piece = worn_suit(4);
        read(scroll(kind_scroll_enchant_armor));
        // The suit may have evaporated during the reading, so the pointer is only compared with
        // those in the pack. Its fields may be looked at only after this has shown that it is
        // still there.
        if (carried(piece)) {
            ++spared;
            EXPECT_EQ(piece->enchantment, 5);
            // The armour slot is emptied before the suit is used up, so that worn_armor does not
            // go on pointing at an object that is gone. It also leaves the hero unarmoured for the
            // next trial.
            Setworn(nullptr, worn_bit_armor);
            use_up_one(piece);
        } else {
            EXPECT_EQ(worn_armor, nullptr);
        }
        // The suit from the first part stays in the pack until the end of the first trial. It is
        // removed once, and the pointer is then cleared so that later trials do not follow it to a
        // used-up object.
        if (suit && carried(suit)) {
            Setworn(nullptr, worn_bit_armor);
            use_up_one(suit);
        }
        suit = nullptr;
    }
    // One suit in four should survive, which is 75 of 300. The bounds are half and double that, 37
    // and 150, wide enough that chance alone should hardly ever fail the test.
    EXPECT_GT(spared, trials / 4 / 2);
    EXPECT_LT(spared, trials / 4 * 2);
    EXPECT_TRUE(said("Your leather armor violently glows silver for a while, then evaporates.")) << all_said();
}

TEST_F(Reading, NoArmourToEnchantUsesTheScrollUpAtOnce) {
    // The stack of two lets the first reading be checked through the object itself. The second
    // reading uses up the last scroll, after which the pointer may no longer be followed, so the
    // test counts the pack instead.
    object *o = scroll(kind_scroll_enchant_armor, 0, 2);
    EXPECT_EQ(read(o), 1);
    EXPECT_TRUE(said("Your skin glows then fades.")) << all_said();
    EXPECT_EQ(o->quantity, 1);
    // The last scroll is gone once the feeling has passed; what is left of
    // the reading must not look at it again (the sanitizer build sees that).
    auto carried_count = [] {
        int n = 0;
        for (object *i = invent; i; i = i->next) ++n;
        return n;
    };
    int before = carried_count();
    EXPECT_EQ(read(o), 1);
    EXPECT_EQ(carried_count(), before - 1);
}

TEST_F(Reading, BlessedIdentifyCountsByItsRollAndLuck) {
    // Five different unidentified kinds are carried so that the possible results can be told
    // apart: with fewer items, a scroll that identifies three or four could not be distinguished
    // from one that identifies everything.
    const int kinds[] = {kind_scroll_light, kind_scroll_fire, kind_scroll_earth, kind_scroll_taming,
                         kind_scroll_create_monster};
    for (int kind : kinds) carry(kind)->known = false;
    // How many items one blessed scroll identifies, as the menus asked for
    // them one at a time; 0 when it identified everything without asking.
    auto identified = [&]() {
        for (int kind : kinds) forget_object_kind(kind);
        port_state.menus.clear();
        port_state.menu_picks.clear();
        for (int i = 0; i < 5; ++i) port_state.menu_picks.push_back({1});
        read(scroll(kind_scroll_identify, 1));
        int menus = static_cast<int>(port_state.menus.size());
        if (menus == 0) {
            for (int kind : kinds) EXPECT_TRUE(kind_has(kind, kf_name_known));
        }
        return menus;
    };
    // The index is the number of menus, from 0 to 5. With good luck a roll of 1 is raised to 2, so
    // nothing lands in seen[1]. If the rolls are equally likely, seen[2] gathers two of them
    // against one for seen[3], and should come out about twice as large.
    int seen[6] = {};
    hero.luck = 1;
    for (int i = 0; i < 150; ++i) ++seen[identified()];
    EXPECT_EQ(seen[1], 0) << "a roll of 1 with good luck identifies two";
    EXPECT_GT(seen[0], 0) << "a roll of 0 identifies everything";
    EXPECT_GT(seen[2], seen[3]) << "rolls of 1 and 2 both give two";
    // The same count without luck shows that the raise depends on it. Only the presence of ones is
    // checked, as their exact number is random.
    hero.luck = 0;
    int ones = 0;
    for (int i = 0; i < 150; ++i) ones += identified() == 1;
    EXPECT_GT(ones, 0) << "without good luck a roll of 1 identifies one";
    EXPECT_TRUE(said("This is an identify scroll.")) << all_said();
}

TEST_F(Reading, ABlessedTeleportDeclinedLeavesTheHeroWhereItWas) {
    object *o = scroll(kind_scroll_teleportation, 1, 2);
    // Both keys are queued before the command runs, because the item prompt and the teleport
    // question are asked within the same call: the letter picks the scroll and 'n' declines.
    answer(std::string(1, o->letter) + "n");
    EXPECT_EQ(read_command(), 1);
    EXPECT_EQ(o->quantity, 1) << "the scroll is used up all the same";
    EXPECT_EQ(hero.x, 10);
    EXPECT_EQ(hero.y, 5);
    EXPECT_EQ(last_question(), "Do you wish to teleport?");
}

// This is the only item carried, so an empty pack proves that the scroll was used up. Being
// confused, the hero loses a single hit point instead of facing a full blaze.
TEST_F(Reading, AConfusedScrollOfFireIsGoneBeforeItBurns) {
    object *o = scroll(kind_scroll_fire, 0, 1);
    hero.properties[prop_confused].intrinsic = 20;
    int hp = hero.hp;
    EXPECT_EQ(read(o), 1);
    EXPECT_EQ(invent, nullptr);
    EXPECT_TRUE(said("The scroll catches fire and you burn your hands.")) << all_said();
    EXPECT_EQ(hero.hp, hp - 1);
    EXPECT_TRUE(kind_has(kind_scroll_fire, kf_name_known));
}

// How many spells are forgotten may vary, so only one is known here. That leaves a single possible
// result, a count of 0.
TEST_F(Reading, AmnesiaWithOneKnownSpellForgetsExactlyIt) {
    add_starting_spell(kind_spellbook_healing);
    object *o = scroll(kind_scroll_amnesia, 0);
    read(o);
    EXPECT_EQ(known_spell_count(), 0);
    EXPECT_TRUE(kind_has(kind_scroll_amnesia, kf_name_known));
}

TEST_F(Reading, ABlessedScrollOfAmnesiaKeepsTheSpells) {
    add_starting_spell(kind_spellbook_healing);
    add_starting_spell(kind_spellbook_knock);
    read(scroll(kind_scroll_amnesia, 1));
    EXPECT_EQ(known_spell_count(), 2);
}

// The first reading needs two letters, one for the scroll and one for the wand to charge. The wand
// starts at 0 charges, so what it holds afterwards came from the scroll, and its recharge count
// goes up to 1.
TEST_F(Reading, ChargingAsksForSomethingChargeable) {
    object *w = carry(kind_wand_digging);
    w->enchantment = 0;
    object *o = scroll(kind_scroll_charging, 1);
    answer(std::string(1, o->letter) + std::string(1, w->letter));
    read_command();
    EXPECT_TRUE(said("This is a charging scroll.")) << all_said();
    EXPECT_GE(w->enchantment, 4);
    EXPECT_EQ(w->recharged, 1);

    // Confused, the scroll works on the hero and not on an item, so no second letter is queued
    // although the wand is still in the pack. Energy starts at 3, below the maximum of 10, so that
    // the refill shows.
    hero.energy = 3;
    hero.energy_max = 10;
    hero.properties[prop_confused].intrinsic = 20;
    read(scroll(kind_scroll_charging, 0));
    EXPECT_TRUE(said("You feel charged up!")) << all_said();
    EXPECT_EQ(hero.energy, 10);
}

TEST_F(Reading, ConfusedGenocideTakesTheHerosOwnKind) {
    // The own kind, the current form and the hero's monster record must agree, for this is how the
    // game sees a hero who is not polymorphed. Nothing is typed, as the confused scroll picks the
    // kind without asking.
    hero.own_kind = hero.polyform_kind = mk_valkyrie;
    hero_monster.kind = kind_of(mk_valkyrie);
    hero.properties[prop_confused].intrinsic = 20;
    read(scroll(kind_scroll_genocide, 0));
    EXPECT_TRUE(said("You have found a scroll of genocide!"));
    EXPECT_TRUE(kind_genocided(mk_valkyrie));
    // The fixture answers the debug mode's death question with no and keeps the cause, so the test
    // can go on and check what would have killed the hero.
    EXPECT_EQ(death_text(), "genocidal confusion") << all_said();
}

// Here the current form differs from the own kind, so wiping out the latter does not kill at once.
// An empty death text shows that the death question was never asked.
TEST_F(Reading, ConfusedGenocideOfAPolymorphedHeroLeavesItDeadInside) {
    hero.own_kind = mk_valkyrie;
    hero.polyform_kind = mk_jackal;
    hero_monster.kind = kind_of(mk_jackal);
    hero.properties[prop_confused].intrinsic = 20;
    read(scroll(kind_scroll_genocide, 0));
    EXPECT_TRUE(said("You feel dead inside.")) << all_said();
    EXPECT_TRUE(death_text().empty());
}

TEST_F(Reading, GenocideByNameAndItsReverse) {
    // One stack serves both halves: the first scroll is read uncursed, and the remaining two are
    // then cursed together through the same object. The third is a spare that keeps the pointer
    // valid after the second reading.
    object *o = scroll(kind_scroll_genocide, 0, 3);
    port_state.lines_typed.push_back("jackal");
    read(o);
    EXPECT_TRUE(kind_genocided(mk_jackal));
    EXPECT_TRUE(said("Wiped out all jackals.")) << all_said();

    o->cursed = true;
    port_state.lines_typed.push_back("newt");
    read(o);
    EXPECT_FALSE(kind_genocided(mk_newt));
    EXPECT_TRUE(said("Sent in some newts.")) << all_said();
    // The test itself places no newts, so those counted on the level were sent in by the cursed
    // scroll.
    int newts = 0;
    for (monster *m = fmon; m; m = m->next) newts += monsndx(m->kind) == mk_newt;
    EXPECT_GE(newts, 4);
    EXPECT_LE(newts, 6);
}

TEST_F(Reading, ABlessedGenocideTakesAWholeClass) {
    put_monster(mk_jackal, hero.x + 2, hero.y);
    port_state.lines_typed.push_back("d");
    read(scroll(kind_scroll_genocide, 1));
    EXPECT_TRUE(kind_genocided(mk_jackal) && kind_genocided(mk_coyote));
    EXPECT_TRUE(said("Wiped out all jackals.")) << all_said();
    EXPECT_EQ(monster_at(hero.x + 2, hero.y), nullptr) << "the level's jackal is gone";

    // Asked again: a symbol of no monster, then the class already gone.
    port_state.lines_typed.push_back("(");
    port_state.lines_typed.push_back("d");
    port_state.lines_typed.push_back("none");
    read(scroll(kind_scroll_genocide, 1));
    EXPECT_TRUE(said("That symbol does not represent any monster.")) << all_said();
    EXPECT_TRUE(said("All such monsters are already nonexistent.")) << all_said();
}

TEST_F(Reading, TheHerosOwnClassGoesWithEveryRefusalNamed) {
    // The race is global and is put back at the end so that the change does not reach later tests.
    // As a dwarf, the hero belongs to the class typed below only through the role's kind, which
    // must be enough to bring death.
    race_info kept_race = hero_race;
    hero_race = race_table[race_dwarf];  // the role's kind is the class's; the race's is not
    port_state.lines_typed.push_back("@");
    read(scroll(kind_scroll_genocide, 1));
    EXPECT_TRUE(kind_genocided(mk_nurse) && kind_genocided(mk_valkyrie));
    EXPECT_FALSE(kind_genocided(mk_shopkeeper));
    // Unique kinds by their one name, "the " before all but the high
    // priest and proper names; the rest by their plural.
    for (const char *line : {"Wiped out all nurses.", "You aren't permitted to genocide shopkeepers.",
                             "You aren't permitted to genocide the Oracle.",
                             "You aren't permitted to genocide high priest.", "You die."})
        EXPECT_TRUE(said(line)) << line << "\n" << all_said();
    EXPECT_EQ(death_text(), "scroll of genocide");
    hero_race = kept_race;
}

// No line is queued, so none of the questions gets a name. The five recorded questions show that
// the reading gives up by itself and does not ask forever.
TEST_F(Reading, AClosedWindowEndsTheGenocideQuestionAfterFiveTries) {
    read(scroll(kind_scroll_genocide, 1));
    EXPECT_EQ(port_state.line_questions.size(), 5u);
    EXPECT_TRUE(said("That's enough tries!")) << all_said();
}

// Boulders (or rocks) around the hero's square and on it.
struct fallen_rocks {
    int around = 0, on_hero = 0;
};
// Counts squares and not objects: a square holding several of the kind adds one. The result is
// thus at most 8 around the hero and 1 on the hero's own square.
fallen_rocks rocks_fallen(int kind) {
    fallen_rocks seen;
    for (int x = hero.x - 1; x <= hero.x + 1; ++x)
        for (int y = hero.y - 1; y <= hero.y + 1; ++y)
            if (object_of_kind_at(kind, x, y)) ++(x == hero.x && y == hero.y ? seen.on_hero : seen.around);
    return seen;
}

TEST_F(Reading, TheScrollOfEarthDropsBouldersAroundOrOnTheReaderByItsBlessing) {
    struct earth_case {
        const char *what;
        int sign;
        bool rogue_level;
        int around, on_hero;
    } cases[] = {
        {"blessed: around, not on the reader", 1, false, 8, 0},
        {"uncursed: around and on the reader", 0, false, 8, 1},
        {"cursed: on the reader alone", -1, false, 0, 1},
        {"on the rogue level: nothing falls", 0, true, 0, 0},
    };
    // Each case clears the level and the shown lines first, or boulders and messages from the case
    // before would be counted again. The hit points are raised to 100 so that the hero can take a
    // boulder and the loss can be seen.
    for (const earth_case &c : cases) {
        free_level_contents();
        shown_lines().clear();
        hero.level = {0, 5};
        // The reading counts as being on the rogue level when this landmark equals the hero's
        // level. The empty id differs from {0, 5}, so the other cases take place on an ordinary
        // level.
        dungeon_landmarks.rogue = c.rogue_level ? hero.level : level_id{};
        hero.hp = hero.hp_max = 100;
        object *o = scroll(kind_scroll_earth, c.sign);
        read(o);
        EXPECT_EQ(invent, nullptr) << c.what << ": the scroll is used up";
        fallen_rocks seen = rocks_fallen(kind_boulder);
        EXPECT_EQ(seen.around, c.around) << c.what;
        EXPECT_EQ(seen.on_hero, c.on_hero) << c.what;
        EXPECT_EQ(said("You are hit by a boulder!"), c.on_hero == 1) << c.what << ": " << all_said();
        EXPECT_EQ(hero.hp < 100, c.on_hero == 1) << c.what;
    }
    dungeon_landmarks.rogue = {};
}

// The three readings share the same two jackal and newt records, and each starts from the state
// the last one left. The cursed scroll needs the flight that the first one caused, and the last
// needs both monsters turned into pets.
TEST_F(Reading, ScareMonsterPutsTheMonstersInSightToFlightAndACursedOneCallsThemBack) {
    monster *near = put_monster(mk_jackal, hero.x + 1, hero.y);
    monster *far = put_monster(mk_newt, hero.x + 6, hero.y + 2);
    read(scroll(kind_scroll_scare_monster, 0));
    EXPECT_TRUE(near->fleeing && far->fleeing) << "both in sight flee";
    // A timer of 0 together with the fleeing flag means flight without an end, not flight that is
    // over.
    EXPECT_EQ(near->flee_timer, 0) << "with no time limit";
    EXPECT_TRUE(said("You hear maniacal laughter close by.")) << all_said();

    near->asleep = true;
    read(scroll(kind_scroll_scare_monster, -1));
    EXPECT_FALSE(near->fleeing || far->fleeing) << "a cursed scroll ends the flight";
    EXPECT_FALSE(near->asleep);
    EXPECT_TRUE(said("You hear sad wailing close by.")) << all_said();

    far->tameness = near->tameness = 5;
    read(scroll(kind_scroll_scare_monster, 0));
    EXPECT_TRUE(said("You hear maniacal laughter in the distance.")) << "pets are not counted: " << all_said();
}

// The three jackals stand 1, 3 and 6 squares from the hero. The plain scroll may reach only the
// first, the confused one also the second, and the third lies just outside the larger reach of 5.
TEST_F(Reading, TamingReachesOneSquareOrFiveWhenConfused) {
    // Taming gives the record its pet part, so the monsters are looked up anew.
    auto tame_at = [](int x, int y) {
        const monster *m = monster_at(x, y);
        return m && m->tameness > 0;
    };
    put_monster(mk_jackal, hero.x + 1, hero.y + 1);
    put_monster(mk_jackal, hero.x + 3, hero.y);
    put_monster(mk_jackal, hero.x - 6, hero.y);
    read(scroll(kind_scroll_taming, 0));
    EXPECT_TRUE(tame_at(hero.x + 1, hero.y + 1));
    EXPECT_FALSE(tame_at(hero.x + 3, hero.y));

    hero.properties[prop_confused].intrinsic = 20;
    read(scroll(kind_scroll_taming, 0));
    EXPECT_TRUE(tame_at(hero.x + 3, hero.y));
    EXPECT_FALSE(tame_at(hero.x - 6, hero.y));
}

TEST_F(Reading, MagicMappingMapsTheLevelButACursedScrollOnlyPartsOfIt) {
    // A square counts as mapped when it is marked as seen from all sides, with every bit of
    // seen_from set. The marks are cleared before each reading so that the squares of one do not
    // count for the next.
    auto mapped = [] {
        int n = 0;
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) n += level_cell(x, y).seen_from == 0xFF;
        return n;
    };
    auto forget = [] {
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) level_cell(x, y).seen_from = 0;
    };
    const int squares = (map_columns - 1) * map_rows;
    forget();
    read(scroll(kind_scroll_magic_mapping, 0));
    EXPECT_TRUE(said("A map coalesces in your mind!")) << all_said();
    EXPECT_EQ(mapped(), squares);

    forget();
    read(scroll(kind_scroll_magic_mapping, -1));
    EXPECT_TRUE(said("Unfortunately, you can't grasp the details.")) << all_said();
    EXPECT_GT(mapped(), 0);
    // The bound of a third is more than double the expected share of one in seven, so the random
    // choice of squares has room while a full map still fails.
    EXPECT_LT(mapped(), squares / 3) << "about one square in seven";
    EXPECT_FALSE(hero_confused()) << "the confusion lasts only while it maps";

    forget();
    // The flag is set for this one reading and removed before the checks. This case comes last
    // because it leaves the hero confused, which would spoil further readings.
    current_level.level_flags.features |= level_no_magic_map;
    read(scroll(kind_scroll_magic_mapping, 0));
    current_level.level_flags.features &= ~level_no_magic_map;
    EXPECT_TRUE(said("Your mind is filled with crazy lines!")) << all_said();
    EXPECT_TRUE(said("Your head spins in bewilderment.")) << all_said();
    EXPECT_EQ(mapped(), 0);
    EXPECT_TRUE(hero_confused());
}

TEST_F(Reading, LightReachesNineSquaresOnlyFromABlessedScroll) {
    auto lit = [](int x, int y) { return (level_cell(x, y).flags & cell_lit) != 0; };
    auto darken = [] {
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) level_cell(x, y).flags &= static_cast<uint8_t>(~cell_lit);
    };
    // Two distances tell the reaches apart: the square 4 away must be lit in every case, the one 7
    // away only by the blessed scroll. The blessed wand shows that the blessing alone does not
    // widen the light.
    struct light_case {
        int kind, sign;
        bool reaches_seven;
        const char *what;
    };
    const light_case cases[] = {
        {kind_scroll_light, 1, true, "a blessed scroll"},
        {kind_scroll_light, 0, false, "an uncursed scroll"},
        {kind_wand_light, 1, false, "a blessed wand"},
    };
    for (const light_case &c : cases) {
        darken();
        see_everything();
        // The scroll helper merely carries an object and sets its blessing, so it serves for the
        // wand too.
        object *o = scroll(c.kind, c.sign);
        if (c.kind == kind_scroll_light) {
            read(o);
        } else {
            zap_nondirectional(o);
        }
        EXPECT_TRUE(said("A lit field surrounds you!")) << all_said();
        EXPECT_TRUE(lit(hero.x + 4, hero.y)) << c.what;
        EXPECT_EQ(lit(hero.x + 7, hero.y), c.reaches_seven) << c.what;
    }
    // Cursed, it darkens: the lights the hero carries go out too.
    see_everything();
    object *candle = carry(kind_wax_candle);
    // The candle must really burn beforehand, or the last check would pass without the scroll
    // having put anything out. The loop above also left the surroundings lit, so the dark square
    // next to the hero is the cursed scroll's work.
    ASSERT_TRUE(ignite_light_source(candle));
    read(scroll(kind_scroll_light, -1));
    EXPECT_TRUE(said("You are surrounded by darkness!")) << all_said();
    EXPECT_FALSE(lit(hero.x + 1, hero.y));
    EXPECT_FALSE(candle->lit);
}

TEST_F(Reading, AStinkingCloudStandsOnlyWithinReachOfSight) {
    object *near = scroll(kind_scroll_stinking_cloud, 0);
    // After the scroll's letter, each 'l' moves the cursor one square to the right and '.' accepts
    // the spot, here two squares from the hero.
    answer(std::string(1, near->letter) + "ll.");
    read_command();
    EXPECT_TRUE(said("You have found a scroll of stinking cloud!")) << all_said();
    EXPECT_TRUE(said("Where do you want to center the cloud?")) << all_said();
    EXPECT_EQ(current_level.region_count, 1);

    object *far = scroll(kind_scroll_stinking_cloud, 0);
    answer(std::string(1, far->letter) + "llllll.");
    read_command();
    EXPECT_TRUE(said("You smell rotten eggs.")) << all_said();
    // The count is still 1 from the first cloud, which shows that the refused scroll added none.
    // The cancelled reading below is checked in the same way.
    EXPECT_EQ(current_level.region_count, 1) << "six squares off: too far";

    object *cancelled = scroll(kind_scroll_stinking_cloud, 0);
    answer(std::string(1, cancelled->letter) + "\x1b");
    read_command();
    EXPECT_TRUE(said("Never mind.")) << all_said();
    EXPECT_EQ(current_level.region_count, 1);
}

TEST_F(Reading, AFortuneCookieAndAShirt) {
    object *shirt = carry(kind_t_shirt);
    // The id is set by hand to 93 because the shirt's text depends on it. With the id it was given
    // when created, the expected words would not be certain.
    shirt->id = 16 * 5 + 13;
    EXPECT_EQ(read(shirt), 1);
    EXPECT_TRUE(said("\"Don't Panic\"")) << all_said();
    EXPECT_EQ(hero.conduct[conduct_literacy], 1);
}

}  // namespace
