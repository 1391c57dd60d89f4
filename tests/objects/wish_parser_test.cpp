// The wish parser: what a typed description makes, and the limits that a
// normal game puts on wishes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "artifact_fixture.h"
#include "core/options.h"
#include "objects/object_names.h"
#include "objects/wishing.h"

namespace {

class WishTest : public ArtifactTest {
protected:
    void SetUp() override {
        ArtifactTest::SetUp();
        init_object_kinds();
    }
    void TearDown() override {
        // The fruit test adds a name to a list that is not part of the fixture, so it has to be
        // emptied here or the name would reach later tests.
        free_fruit_list();
        ArtifactTest::TearDown();
    }

public:
    // The object the description makes, kept for freeing; the marker and
    // the zero object come back as they are.
    object *wish_for(const char *text, bool from_player = true) {
        // Four outcomes come back: a real object, the caller's own marker for a wish for nothing,
        // null for a text that names nothing known, and &blank_object when the wish was settled
        // without an object, as with gold, terrain or a refused artifact.
        object *o = object_from_description(text, &nothing, from_player);
        // Only a real object may be handed over for freeing. The marker is a member of this
        // fixture and blank_object is shared, so neither belongs to a single wish.
        if (o && o != &nothing && o != &blank_object) kept(o);
        return o;
    }
    // The kind the description makes, or -1 for none.
    int kind_of_wish(const char *text) {
        // The marker and blank_object also give -1, so a test that has to tell them from an
        // unknown text must call wish_for and compare addresses.
        object *o = wish_for(text);
        return o && o != &nothing && o != &blank_object ? o->kind : -1;
    }

    // Only the address of this object matters: the parser returns it to say that the player asked
    // for nothing.
    object nothing{};
};

TEST_F(WishTest, NothingEmptyAndUnknownTexts) {
    EXPECT_EQ(wish_for("nothing"), &nothing);
    EXPECT_EQ(wish_for("  NIL "), &nothing);
    EXPECT_EQ(wish_for("none"), &nothing);
    EXPECT_EQ(wish_for("xyzzy plugh"), nullptr);
    EXPECT_EQ(wish_for("broken glass"), nullptr);
    // An empty text, or a count with no noun after it, is not an error: both give some random
    // object. Null is handled the same way below.
    for (const char *random : {"", "3"}) {
        object *o = wish_for(random);
        ASSERT_NE(o, nullptr) << random;
        ASSERT_NE(o, &nothing);
        ASSERT_NE(o, &blank_object);
        EXPECT_GE(o->object_class, weapon_class) << random;
    }
    object *no_text = wish_for(nullptr);
    ASSERT_NE(no_text, nullptr);
    EXPECT_NE(no_text, &blank_object);
}

// What each text names, outside debug mode.
TEST_F(WishTest, NamesKindsByEveryKindOfName) {
    struct named_kind {
        const char *text;
        int kind;
    };
    const named_kind cases[] = {
        {"long sword", kind_long_sword},
        {"LONG-SWORD", kind_long_sword},
        {"boots of speed", kind_speed_boots},
        {"speed boots", kind_speed_boots},
        {"dwarven mattock", kind_dwarvish_mattock},
        {"elvish dagger", kind_elven_dagger},
        {"elfin cloak", kind_elven_cloak},
        {"pickax", kind_pick_axe},
        {"grey dragon scales", kind_gray_dragon_scales},
        {"red dragon scales", kind_gray_dragon_scales + 2},
        {"silver dragon scale mail", kind_silver_dragon_scale_mail},
        {"scroll of enchant armour", kind_scroll_enchant_armor},
        {"scrolls of identify", kind_scroll_identify},
        {"potion of see invisible", kind_potion_see_invisible},
        {"spellbook of finger of death", kind_spellbook_finger_of_death},
        {"finger of death", kind_spellbook_finger_of_death},
        {"wand of wishing", kind_wand_wishing},
        {"ring mail", kind_ring_mail},
        {"food ration", kind_food_ration},
        {"ruby", kind_ruby},
        {"blue glass", kind_blue_glass},
        {"worthless piece of violet glass", kind_violet_glass},
        {"holy water", kind_potion_water},
        {"skeleton key", kind_skeleton_key},
        {"Master Key of Thievery", kind_skeleton_key},
        {"lichen corpse", kind_corpse},
        {"Amulet of Vadova", kind_fake_amulet},
        {"Bell of Opening", kind_bell},
        {"Book of the Dead", kind_spellbook_blank_paper},
        {"magic lamp", kind_oil_lamp},
        {"blank scroll", kind_scroll_blank_paper},
        {"unlabeled spellbook", kind_spellbook_blank_paper},
        {"blinding venom", -1},
    };
    // Outside debug mode some names yield a plainer kind than they ask for: the magic lamp becomes
    // an oil lamp, the Bell of Opening an ordinary bell and the Book of the Dead a blank
    // spellbook. The red scales row also relies on the scales being numbered in colour order, two
    // places after gray.
    for (const named_kind &c : cases) EXPECT_EQ(kind_of_wish(c.text), c.kind) << c.text;
    // The wand is searched for by its appearance instead of being named here. Zero means that no
    // wand has it, and the assertion then stops the test before a wrong comparison. A kind may
    // have no appearance, hence the null test ahead of strcmp.
    int aluminum = 0;
    for (int k = class_first_kind[wand_class]; k <= class_last_kind(wand_class); ++k)
        if (kind_appearance(k) && !std::strcmp(kind_appearance(k), "aluminum")) aluminum = k;
    ASSERT_GT(aluminum, 0);
    EXPECT_EQ(kind_of_wish("aluminium wand"), aluminum);
    int candle = kind_of_wish("Candelabrum of Invocation");
    // The wish may give either candle, so the test must accept both.
    EXPECT_TRUE(candle == kind_tallow_candle || candle == kind_wax_candle);
}

TEST_F(WishTest, ClassAndRangeWordsGiveAKindOfTheirClassOrRange) {
    struct range_case {
        const char *text;
        int object_class, first, last;
    };
    const range_case cases[] = {
        {"ring", ring_class, class_first_kind[ring_class], class_last_kind(ring_class)},
        {"!", potion_class, class_first_kind[potion_class], class_last_kind(potion_class)},
        {"armour", armor_class, class_first_kind[armor_class], class_last_kind(armor_class)},
        {"bag", tool_class, kind_sack, kind_bag_of_tricks},
        {"gray stone", gem_class, kind_luckstone, kind_flint},
        {"glass", gem_class, kind_white_glass, kind_violet_glass},
        {"sword", weapon_class, kind_short_sword, kind_katana},
        {"wand of frobozz", wand_class, class_first_kind[wand_class], class_last_kind(wand_class)},
    };
    // The kind within a range is drawn at random, so each text is tried four times and only the
    // bounds are checked. "gray stone" must stay between luckstone and flint, not just be a gem,
    // while "wand of frobozz" has an unknown name and falls back to the whole wand class.
    for (const range_case &c : cases)
        for (int round = 0; round < 4; ++round) {
            object *o = wish_for(c.text);
            ASSERT_NE(o, nullptr) << c.text;
            EXPECT_EQ(o->object_class, c.object_class) << c.text;
            EXPECT_GE(o->kind, c.first) << c.text;
            EXPECT_LE(o->kind, c.last) << c.text;
        }
    // The venom symbol is a class only in debug mode.
    EXPECT_EQ(wish_for("."), nullptr);
}

TEST_F(WishTest, AppearancesAndThePlayersNamesFindTheirKinds) {
    seed_random(11);
    shuffle_descriptions();
    // The label is read after the shuffle, so the test holds whichever label the teleportation
    // scroll has received.
    std::string label = std::string("scroll labeled ") + kind_appearance(kind_scroll_teleportation);
    EXPECT_EQ(kind_of_wish(label.c_str()), kind_scroll_teleportation);
    // A label that the shuffle gave to a nameless row makes nothing.
    for (int k = kind_scroll_stinking_cloud + 1; k < kind_scroll_blank_paper; ++k) {
        std::string nameless = std::string("scroll labeled ") + kind_appearance(k);
        EXPECT_EQ(wish_for(nameless.c_str()), nullptr) << nameless;
    }
    object_kinds[kind_potion_booze].user_name = strdup("fizz");
    // The player's own name for a kind is found after "called", in either case and with the class
    // word singular or plural.
    EXPECT_EQ(kind_of_wish("potion called fizz"), kind_potion_booze);
    EXPECT_EQ(kind_of_wish("potions called FIZZ"), kind_potion_booze);
}

TEST_F(WishTest, CountsFollowTheKindsRules) {
    object *arrows = wish_for("20 arrows");
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->quantity, 20);
    // Weight is that of the whole stack, so it has to be worked out again after the wish changes
    // the quantity.
    EXPECT_EQ(arrows->weight, static_cast<uint32_t>(object_weight(arrows)));

    // More than 20 arrows: the quantity they were made with.
    seed_random(3);
    object *many = wish_for("21 arrows");
    seed_random(3);
    object *fresh = kept(make_object(kind_arrow, true, false));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->quantity, fresh->quantity);
    // Guards the comparison above: if the random quantity happened to be 21, it could not show
    // that the typed count was refused.
    EXPECT_NE(many->quantity, 21);

    // A spellbook never stacks; a pair of boots is one object.
    EXPECT_EQ(wish_for("2 spellbooks of sleep")->quantity, 1);
    EXPECT_EQ(wish_for("pair of speed boots")->kind, kind_speed_boots);

    // Debug mode takes the typed count as it is. A plural without a number asks for two.
    gflags.debug_mode = true;
    EXPECT_EQ(wish_for("7 daggers")->quantity, 7);
    EXPECT_EQ(wish_for("daggers")->quantity, 2);
}

TEST_F(WishTest, GoldGoesToThePurse) {
    hero.gold = 10;
    // Outside debug mode one wish gives at most 5000, so a purse of 10 becomes 5010. Coins are
    // added to hero.gold directly, which is why no object comes back.
    EXPECT_EQ(wish_for("6000 gold"), &blank_object);
    EXPECT_EQ(hero.gold, 5010);
    EXPECT_TRUE(shown("5000 gold pieces."));
    EXPECT_EQ(wish_for("zorkmid"), &blank_object);
    EXPECT_TRUE(shown("1 gold piece."));
    EXPECT_EQ(hero.gold, 5011);
    shown_lines().clear();
    // A wish that is not the player's still pays out its one coin, but shows no message. The lines
    // were cleared just before so that the empty check covers this call alone.
    EXPECT_EQ(wish_for("$", false), &blank_object);
    EXPECT_EQ(hero.gold, 5012);
    EXPECT_TRUE(shown_lines().empty());
    gflags.debug_mode = true;
    EXPECT_EQ(wish_for("6000 gold pieces"), &blank_object);
    EXPECT_EQ(hero.gold, 11012);
}

TEST_F(WishTest, ParenthesesSetChargesAndRecharges) {
    struct wand_case {
        const char *text;
        int recharged, charges;
    };
    // The form is (recharged:charges). In "(9:1)" the first number is cut to 7, and a lone "(2)"
    // is read as charges with no recharging. Parentheses that hold no numbers leave 0 charges in
    // spite of the +2 in front, and a name may still follow them.
    const wand_case cases[] = {
        {"wand of striking (5:3)", 5, 3},
        {"wand of striking (9:1)", 7, 1},
        {"wand of striking (2)", 0, 2},
        {"wand of striking (3:2) named zap", 3, 2},
        {"+2 wand of striking (junk)", 0, 0},
    };
    for (const wand_case &c : cases) {
        object *o = wish_for(c.text);
        ASSERT_NE(o, nullptr) << c.text;
        EXPECT_EQ(o->kind, kind_wand_striking) << c.text;
        EXPECT_FALSE(o->cursed) << c.text;
        EXPECT_EQ(o->recharged, c.recharged) << c.text;
        EXPECT_EQ(o->enchantment, c.charges) << c.text;
    }
    EXPECT_STREQ(object_own_name(wish_for("wand of striking (3:2) named zap")), "zap");
    EXPECT_TRUE(wish_for("lit oil lamp")->lit);
    // Parentheses can also hold a state word, which must work like the same word in front of the
    // name.
    EXPECT_TRUE(wish_for("oil lamp (lit)")->lit);
    EXPECT_FALSE(wish_for("oil lamp")->lit);
}

TEST_F(WishTest, AWandOfWishingIsAlmostEmptyAndRechargedOnce) {
    bool saw_empty = false, saw_cancelled = false;
    // The charge is either -1 or 0 at random, whatever was typed. The rounds are there for both
    // values to turn up, and the recharge mark of 1 must be present each time.
    for (int round = 0; round < 40; ++round) {
        object *o = wish_for("wand of wishing (0:3)");
        ASSERT_EQ(o->kind, kind_wand_wishing);
        EXPECT_TRUE(o->enchantment == -1 || o->enchantment == 0);
        EXPECT_EQ(o->recharged, 1);
        saw_cancelled |= o->enchantment == -1;
        saw_empty |= o->enchantment == 0;
    }
    EXPECT_TRUE(saw_empty && saw_cancelled);
    gflags.debug_mode = true;
    object *o = wish_for("wand of wishing (0:3)");
    // In debug mode both typed numbers are kept, so "(0:3)" gives three charges and no earlier
    // recharge.
    EXPECT_EQ(o->enchantment, 3);
    EXPECT_EQ(o->recharged, 0);
}

TEST_F(WishTest, EnchantmentOutsideDebugMode) {
    // A weapon keeps +2 unless the roll of d5 falls below it while the
    // sword was made below it; the kind's other rules never raise it.
    for (int round = 0; round < 20; ++round) {
        int8_t value = wish_for("+2 long sword")->enchantment;
        // The value is an int8_t, which a stream would print as a character, hence the conversion
        // to int in the failure text.
        EXPECT_TRUE(value == 2 || value == 0) << int(value);
    }
    // An unlucky hero's +3 turns negative (or to 0), and the curse follows.
    hero.luck = -1;
    for (int round = 0; round < 10; ++round) {
        object *o = wish_for("+3 long sword");
        EXPECT_LE(o->enchantment, 0);
        if (o->enchantment < 0) {
            EXPECT_TRUE(o->cursed);
        }
    }
    hero.luck = 0;
    // Other classes: never above the made value; a negative sign at most -1 for wands.
    object *striking = wish_for("wand of striking (0:99)");
    EXPECT_LE(striking->enchantment, 8);
    // Minus five is raised to -1, the lowest a wish can bring a wand to here, while the ring below
    // may go as far as the -3 that was typed.
    EXPECT_EQ(wish_for("-5 wand of striking")->enchantment, -1);
    object *cursed = wish_for("-3 ring of protection");
    EXPECT_GE(cursed->enchantment, -3);
    EXPECT_TRUE(cursed->cursed);
    gflags.debug_mode = true;
    EXPECT_EQ(wish_for("+7 long sword")->enchantment, 7);
    // The number is held at the top of int8_t. Stored without that limit, 300 would normally wrap
    // round to 44, that is 300 - 256.
    EXPECT_EQ(wish_for("long sword (300)")->enchantment, 127);
}

TEST_F(WishTest, BlessingErosionAndStateWords) {
    object *holy = wish_for("holy water");
    EXPECT_TRUE(holy->blessed);
    object *unholy = wish_for("potion of unholy water");
    EXPECT_TRUE(unholy->cursed);
    EXPECT_TRUE(wish_for("uncursed long sword")->cursed == false);
    EXPECT_TRUE(wish_for("cursed long sword")->cursed);

    // The adverb sets the degree: "very" gives 2 and "thoroughly" 3. Rust is kept in erosion and
    // corrosion in erosion2, so each check has to read the field of its own kind of damage.
    object *shoes = wish_for("very rusty iron shoes");
    EXPECT_EQ(shoes->erosion, 2);
    object *mail = wish_for("thoroughly corroded bronze plate mail");
    EXPECT_EQ(mail->erosion2, 3);
    EXPECT_TRUE(wish_for("rustproof long sword")->erodeproof);
    // Rust and proofing exclude each other in one wish: with both words typed, the proofing is
    // dropped.
    EXPECT_FALSE(wish_for("rustproof rusty long sword")->erodeproof);
    EXPECT_TRUE(wish_for("greased leather armour")->greased);
    // Fields are shared between classes: erosion marks a diluted potion, and trapped marks a
    // poisoned weapon in the next check.
    EXPECT_EQ(wish_for("diluted potion of healing")->erosion, 1);
    EXPECT_TRUE(wish_for("poisoned darts")->trapped);
    // "very" adds 160 to the weight of an ordinary ball. A second ball is wished for to supply the
    // base weight, so the test does not depend on the number in the kind table.
    EXPECT_EQ(wish_for("very heavy iron ball")->weight, static_cast<uint32_t>(object_weight(wish_for("heavy iron ball")) + 160));

    // An unlucky hero's blessing turns to a curse, and proofing fails.
    hero.luck = -2;
    object *sword = wish_for("blessed rustproof long sword");
    EXPECT_TRUE(sword->cursed);
    EXPECT_FALSE(sword->blessed);
    EXPECT_FALSE(sword->erodeproof);
    EXPECT_FALSE(wish_for("poisoned darts")->trapped);
}

TEST_F(WishTest, MonsterKindsTinsAndFruit) {
    object *corpse = wish_for("lichen corpse");
    EXPECT_EQ(corpse->corpse_kind, mk_lichen);
    object *figurine = wish_for("figurine of a gnome lord");
    EXPECT_EQ(figurine->corpse_kind, mk_gnome_lord);
    object *statue = wish_for("historic statue of a newt");
    EXPECT_EQ(statue->corpse_kind, mk_newt);
    // For a statue, enchantment holds the historic mark, not a bonus. The statue must also come
    // without anything inside it.
    EXPECT_EQ(statue->enchantment, 1);
    EXPECT_EQ(statue->contents, nullptr);
    // An egg holds the kind that hatches from it: the little form of the layer.
    struct {
        const char *text;
        int kind;
    } eggs[] = {{"egg of a cockatrice", mk_chickatrice}, {"newt egg", mk_newt}, {"egg of a jackal", -1}};
    for (const auto &row : eggs) {
        object *egg = wish_for(row.text);
        ASSERT_EQ(egg->kind, kind_egg) << row.text;
        EXPECT_EQ(egg->corpse_kind, row.kind) << row.text;
        EXPECT_EQ(egg->timer_count != 0, row.kind >= 0) << row.text << ": only a hatching egg has a timer";
    }
    object *mail = wish_for("black dragon scale mail");
    // Dragon kinds and their mails are numbered in the same colour order, so the distance from
    // gray to black among the monsters is also the distance among the mails.
    EXPECT_EQ(mail->kind, kind_gray_dragon_scale_mail + (mk_black_dragon - mk_gray_dragon));

    object *spinach = wish_for("tin of spinach");
    EXPECT_EQ(spinach->kind, kind_tin);
    // Spinach and an empty tin both have corpse_kind -1; only enchantment, 1 or 0, tells them
    // apart. A tin of meat names its monster in corpse_kind instead.
    EXPECT_EQ(spinach->enchantment, 1);
    EXPECT_EQ(spinach->corpse_kind, -1);
    object *empty = wish_for("empty tin");
    EXPECT_EQ(empty->enchantment, 0);
    EXPECT_EQ(empty->corpse_kind, -1);
    object *newt_tin = wish_for("tin of newt meat");
    EXPECT_EQ(newt_tin->corpse_kind, mk_newt);

    char fruit[] = "kumquat";
    // The id returned for the new fruit is what a slime mold carries in enchantment, so the fruit
    // must be added before the wish that names it.
    int id = add_fruit_name(fruit);
    gflags.debug_mode = true;
    object *kumquats = wish_for("3 blessed kumquats");
    EXPECT_EQ(kumquats->kind, kind_slime_mold);
    EXPECT_EQ(kumquats->enchantment, id);
    EXPECT_EQ(kumquats->quantity, 3);
    EXPECT_TRUE(kumquats->blessed);

    object *eaten = wish_for("partly eaten food ration");
    // The field holds half of the kind's full nutrition, rounded down by the integer division.
    EXPECT_EQ(eaten->eaten, object_kinds[kind_food_ration].nutrition / 2);
}

TEST_F(WishTest, WishedArtifactsAreNamedOrTakenBack) {
    object *sword = wish_for("Excalibur");
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->kind, kind_long_sword);
    EXPECT_EQ(sword->artifact, art_excalibur);
    // Counted separately from ordinary wishes, and already raised by the parser itself, since no
    // grant_wish takes part here.
    EXPECT_EQ(hero.conduct[conduct_artifact_wishes], 1);
    // It exists now: a second one is a plain long sword.
    object *second = wish_for("long sword named Excalibur");
    EXPECT_EQ(second->artifact, 0);

    // The role's own quest artifact is never granted.
    int quest = hero_role.quest_artifact;
    ASSERT_GT(quest, 0);
    EXPECT_EQ(wish_for(artifacts[quest].name), &blank_object);
    EXPECT_TRUE(shown("For a moment, you feel something in your hands, but it disappears!"));
    // A refused artifact must not stay marked as made, or the game would treat it as existing
    // although nobody received it.
    EXPECT_FALSE(artifact_made_flags[quest]);

    // With many artifacts in the game, most wishes for one fail.
    for (int a = 1; a <= 20; ++a) artifact_made_flags[a] = 1;
    int taken = 0;
    // The comparison is done before the addition, so each wish adds 1 if it was taken back and 0
    // otherwise. More than half of the ten must fail.
    for (int round = 0; round < 10; ++round) taken += wish_for("Sunsword") == &blank_object;
    EXPECT_GT(taken, 5);
}

TEST_F(WishTest, EveryArtifactCanBeWishedForByName) {
    gflags.debug_mode = true;
    // The table counts from 1, because 0 in an object's artifact field means that it is none.
    // Debug mode is needed since the loop also reaches the role's own quest artifact, which the
    // test above sees refused.
    for (int a = 1; a <= artifact_count; ++a) {
        object *o = wish_for(artifacts[a].name);
        ASSERT_NE(o, nullptr) << artifacts[a].name;
        EXPECT_EQ(o->artifact, a) << artifacts[a].name;
    }
}

TEST(WishNames, MatchingRules) {
    struct match_case {
        const char *typed, *table;
        bool swap, debug, matches;
    };
    // Swapping around "of" works in both directions, but only when swap is set. Spaces and hyphens
    // are normally ignored, with two exceptions: "alu minium" is not taken for the other spelling
    // of aluminum, and in debug mode "bear trap" must not match the tool, because there it means
    // the trap.
    const match_case cases[] = {
        {"Speed-Boots", "speed boots", false, false, true},
        {"boots of speed", "speed boots", true, false, true},
        {"boots of speed", "speed boots", false, false, false},
        {"speed boots", "boots of speed", true, false, true},
        {"dwarven mattock", "dwarvish mattock", false, false, true},
        {"dwarven cloak", "dwarvish mattock", false, false, false},
        {"elvish mithril-coat", "elven mithril-coat", false, false, true},
        {"elfin dagger", "elven dagger", false, false, true},
        {"aluminium", "aluminum", false, false, true},
        {"alu minium", "aluminum", false, false, false},
        {"bear trap", "beartrap", false, false, true},
        {"bear trap", "beartrap", false, true, false},
        {"beartrap", "beartrap", false, true, true},
    };
    for (const match_case &c : cases) {
        gflags.debug_mode = c.debug;
        EXPECT_EQ(wish_name_matches(c.typed, c.table, c.swap), c.matches) << c.typed << " / " << c.table;
    }
    // This test has no fixture to restore the flag, and the loop leaves it as the last row set it.
    gflags.debug_mode = false;
}

}  // namespace

// ---------------------------------------------------------------------------
// What reads descriptions: the debug-mode kit and the granted wish.

#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/config_file.h"
#include "core/debug_commands.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "scripted_port.h"

namespace {

// The port callbacks below capture nothing, so what they record has to live outside the fixture.
// SetUp empties it before each test.
std::vector<std::string> &raw_lines() {
    static std::vector<std::string> lines;
    return lines;
}
int waits = 0;

class KitAndWishTest : public WishTest {
protected:
    void SetUp() override {
        WishTest::SetUp();
        port_state = inventory_port_state{};
        // The whole port is assigned first and the two callbacks replaced afterwards; the other
        // way round, the assignment would overwrite them.
        active_port = inventory_port();
        raw_lines().clear();
        waits = 0;
        active_port.raw_text = [](const char *text) { raw_lines().push_back(text); };
        active_port.wait_output = [] { ++waits; };
        // The process id keeps test processes that run at the same time from sharing one kit file.
        kit_path = std::filesystem::temp_directory_path() / ("trox_kit_" + std::to_string(getpid()) + ".txt");
    }
    void TearDown() override {
        unsetenv("WIZKIT");
        debug_kit_name[0] = '\0';
        // Tests that wrote no kit come through here too; removing a path that does not exist only
        // returns false.
        std::filesystem::remove(kit_path);
        WishTest::TearDown();
    }

public:
    void write_kit(const std::string &text) {
        FILE *file = std::fopen(kit_path.c_str(), "w");
        // A failure here leaves only this helper, not the calling test, and the variable is then
        // not set to the new file.
        ASSERT_NE(file, nullptr);
        std::fputs(text.c_str(), file);
        std::fclose(file);
        setenv("WIZKIT", kit_path.c_str(), 1);
    }
    std::vector<object *> inventory() const {
        std::vector<object *> all;
        for (object *o = invent; o; o = o->next) all.push_back(o);
        return all;
    }

    std::filesystem::path kit_path;
};

TEST_F(KitAndWishTest, TheKitGivesOneObjectALineAndNamesTheBadOnes) {
    // Longer than the part of a line that the loader keeps. The words at its end must be dropped
    // with the rest and not read as an item of their own, so the inventory below has just one
    // wand.
    std::string long_line = std::string(300, 'x') + "wand of striking";
    // Blank lines and "nothing" pass without complaint, and the last line ends in a carriage
    // return that must not spoil the gold.
    write_kit("2 blessed daggers\n\nfrobnicator\nnothing\n   \n" + long_line + "\nwand of striking\n50 gold\r\n");
    gflags.debug_mode = false;
    load_wizard_kit();
    EXPECT_EQ(invent, nullptr) << "only in debug mode";

    gflags.debug_mode = true;
    load_wizard_kit();
    std::vector<object *> got = inventory();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->kind, kind_dagger);
    EXPECT_EQ(got[0]->quantity, 2);
    EXPECT_TRUE(got[0]->blessed);
    EXPECT_EQ(got[1]->kind, kind_wand_striking);
    EXPECT_EQ(hero.gold, 50);
    ASSERT_EQ(raw_lines().size(), 2u);
    EXPECT_EQ(raw_lines()[0], "Bad wizkit item: \"frobnicator\"");
    EXPECT_EQ(raw_lines()[1], "Bad wizkit item: \"" + std::string(60, 'x') + "\"");
    // One wait covers both complaints, so it comes once per kit and not once per bad line.
    EXPECT_EQ(waits, 1);

    // A kit with nothing wrong does not wait.
    free_chain(&invent);
    // The first kit's objects are released and the inventory state reset, so that the head of the
    // chain can only come from the second kit.
    reset_inventory_state();
    write_kit("arrow\n");
    raw_lines().clear();
    waits = 0;
    load_wizard_kit();
    EXPECT_TRUE(raw_lines().empty());
    EXPECT_EQ(waits, 0);
    ASSERT_NE(invent, nullptr);
    EXPECT_EQ(invent->kind, kind_arrow);
}

TEST_F(KitAndWishTest, AGrantedWishAsksUpToFiveTimes) {
    gflags.verbose = true;
    hero.prayer_timeout = 300;
    port_state.lines_typed = {"frobnicator", "long sword"};
    grant_wish();
    EXPECT_TRUE(shown("may wish for an object."));
    EXPECT_TRUE(shown("Nothing fitting that description exists in the game."));
    // Two questions, because the first answer matched nothing and the prompt came back.
    ASSERT_EQ(port_state.line_questions.size(), 2u);
    EXPECT_EQ(port_state.line_questions[0], "For what do you wish?");
    ASSERT_NE(invent, nullptr);
    EXPECT_EQ(invent->kind, kind_long_sword);
    EXPECT_EQ(hero.conduct[conduct_wishes], 1);
    // The wish adds between 50 and 149 to the prayer timeout of 300.
    EXPECT_GE(hero.prayer_timeout, 350);
    EXPECT_LT(hero.prayer_timeout, 450);

    // A wish for nothing is no wish; gold counts but leaves prayer alone.
    int32_t timeout = hero.prayer_timeout;
    port_state.lines_typed = {"nothing"};
    grant_wish();
    EXPECT_EQ(hero.conduct[conduct_wishes], 1);
    port_state.lines_typed = {"10 gold"};
    grant_wish();
    EXPECT_EQ(hero.conduct[conduct_wishes], 2);
    EXPECT_EQ(hero.gold, 10);
    EXPECT_EQ(hero.prayer_timeout, timeout);

    // Five misses: a random object all the same.
    port_state.lines_typed = {"a", "b", "c", "d", "e", "f"};
    int before = static_cast<int>(inventory().size());
    grant_wish();
    EXPECT_TRUE(shown("That's enough tries!"));
    EXPECT_EQ(port_state.lines_typed.size(), 1u);
    EXPECT_EQ(hero.conduct[conduct_wishes], 3);
    EXPECT_GE(static_cast<int>(inventory().size()), before);
}

TEST_F(KitAndWishTest, TheDebugWishKey) {
    gflags.verbose = true;
    EXPECT_EQ(debug_wish_command(), 0);
    EXPECT_TRUE(shown("Unavailable command '^W'."));
    EXPECT_TRUE(port_state.line_questions.empty());

    gflags.debug_mode = true;
    port_state.lines_typed = {"3 +2 daggers"};
    EXPECT_EQ(debug_wish_command(), 0);
    // The command silences the granting message by turning verbose off, and has to restore the
    // flag afterwards, as the next check shows.
    EXPECT_FALSE(shown("may wish for an object.")) << "verbose is off during the wish";
    EXPECT_TRUE(gflags.verbose);
    ASSERT_NE(invent, nullptr);
    EXPECT_EQ(invent->quantity, 3);
    EXPECT_EQ(invent->enchantment, 2);
}

TEST_F(KitAndWishTest, DebugWishesMakeTrapsAndTerrainAtTheHerosSquare) {
    gflags.debug_mode = true;
    hero.x = 10;
    hero.y = 5;
    struct feature_case {
        const char *text;
        int terrain;
        uint8_t flags;
        const char *said;
    };
    const feature_case cases[] = {
        {"fountain", terrain_fountain, 0, "A fountain."},
        {"magic fountain", terrain_fountain, fountain_magic, "A magic fountain."},
        {"throne", terrain_throne, 0, "A throne."},
        {"sink", terrain_sink, 0, "A sink."},
        {"pool", terrain_pool, 0, "A pool."},
        {"chaotic altar", terrain_altar, altar_chaotic, "A chaotic altar."},
        {"unaligned altar", terrain_altar, altar_unaligned, "An unaligned altar."},
        {"headstone", terrain_grave, 0, "A grave."},
        {"tree", terrain_tree, 0, "A tree."},
        {"iron bars", terrain_iron_bars, 0, "Iron bars."},
    };
    // Saved because the wishes below change the level's counters: the plain and the magic fountain
    // add two, the sink one. They are put back once checked.
    level_flag_set counts = current_level.level_flags;
    for (const feature_case &c : cases) {
        // Each case starts from plain room floor, so the feature made by the previous one cannot
        // affect it.
        level_cell(10, 5) = map_cell{};
        level_cell(10, 5).terrain = terrain_room;
        // This comes before the real wish, while the square is still bare floor. A text that is
        // not the player's own must find no object and fall through to null.
        EXPECT_EQ(wish_for(c.text, false), nullptr) << "only a real wish: " << c.text;
        EXPECT_EQ(wish_for(c.text), &blank_object) << c.text;
        EXPECT_EQ(level_cell(10, 5).terrain, c.terrain) << c.text;
        EXPECT_EQ(level_cell(10, 5).flags, c.flags) << c.text;
        EXPECT_TRUE(shown(c.said)) << c.text;
    }
    EXPECT_EQ(current_level.level_flags.fountain_count, counts.fountain_count + 2);
    EXPECT_EQ(current_level.level_flags.sink_count, counts.sink_count + 1);
    current_level.level_flags = counts;
    // The last case left iron bars on the square, and the trap needs an ordinary floor.
    level_cell(10, 5) = map_cell{};
    level_cell(10, 5).terrain = terrain_room;

    // "bear trap" is the trap, "beartrap" the tool.
    EXPECT_EQ(wish_for("bear trap"), &blank_object);
    level_trap *trap = trap_at_spot(10, 5);
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->kind, trap_bear);
    EXPECT_TRUE(trap->seen);
    EXPECT_TRUE(shown("A bear trap."));
    remove_trap(trap);
    EXPECT_EQ(kind_of_wish("beartrap"), kind_beartrap);
    level_cell(10, 5).terrain = 0;
}

}  // namespace
