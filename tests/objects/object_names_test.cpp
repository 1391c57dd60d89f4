// Object names as the hero knows them: a table of objects with what the
// hero knows of them and the full description each must read, and the
// naming rules that are not a matter of one line.

#include <cstring>

#include "display/object_naming.h"
#include "objects/object_names.h"
#include "tests/objects/object_fixture.h"

namespace {

// Builds objects in a chosen state of knowledge and compares the text the naming functions return
// with the exact words expected. Objects come from the fixture's plain() and kept(), and seen()
// also sets the flag for a known appearance. Much of what a name depends on lies outside the
// object, in the global hero and the object_kinds table, which tests write to directly. A test
// that runs several cases in a row therefore resets object_kinds before each case. full() returns
// a std::string, so EXPECT_EQ compares characters and not pointers.
class ObjectNames : public ObjectTest {
public:
    // An object as the hero has seen it.
    object *seen(int kind, int quantity = 1) {
        object *o = kept(plain(kind, quantity));
        o->appearance_seen = true;
        return o;
    }
    std::string full(object *o) { return object_full_name(o); }
};

TEST_F(ObjectNames, FullDescriptions) {
    // make is a plain function pointer, so the lambdas can't capture anything and get the fixture
    // as a parameter instead.
    struct name_case {
        const char *expected;
        object *(*make)(ObjectNames &);
    };
    const name_case cases[] = {
        {"a +0 dagger",
         [](ObjectNames &t) {
             object *o = t.seen(kind_dagger);
             // With both flags set, the dagger shows its +0 and drops the word "uncursed", while
             // the ring mail in the next row keeps it.
             o->known = o->blessing_known = true;
             return o;
         }},
        {"an uncursed +0 ring mail",
         [](ObjectNames &t) {
             object *o = t.seen(kind_ring_mail);
             o->known = o->blessing_known = true;
             return o;
         }},
        {"a uranium wand", [](ObjectNames &t) { return t.seen(kind_wand_probing); }},
        {"an uncursed uranium wand",
         [](ObjectNames &t) {
             object *o = t.seen(kind_wand_probing);
             // Here known stays unset, so no charges are shown and "uncursed" does appear.
             o->blessing_known = true;
             return o;
         }},
        {"a wand of digging (0:5)",
         [](ObjectNames &t) {
             // The flag belongs to the kind, not the object, and switches the text from the wand's
             // appearance to its real name. The 5 in "(0:5)" comes from enchantment, which holds a
             // wand's charges.
             object_kinds[kind_wand_digging].flags |= kf_name_known;
             object *o = t.seen(kind_wand_digging);
             o->known = true;
             o->enchantment = 5;
             return o;
         }},
        {"a cursed -1 ring mail",
         [](ObjectNames &t) {
             object *o = t.seen(kind_ring_mail);
             o->known = o->blessing_known = o->cursed = true;
             o->enchantment = -1;
             return o;
         }},
        {"3 +0 arrows",
         [](ObjectNames &t) {
             // A quantity above one puts the number where the article would be and makes the noun
             // plural. Since blessing_known is unset, nothing is said of a blessing or curse.
             object *o = t.seen(kind_arrow, 3);
             o->known = true;
             return o;
         }},
        {"a poisoned +2 dart",
         [](ObjectNames &t) {
             object *o = t.seen(kind_dart);
             // On a dart the trapped flag reads as "poisoned".
             o->known = o->blessing_known = o->trapped = true;
             o->enchantment = 2;
             return o;
         }},
        {"a very rusty +0 long sword (weapon in hand)",
         [](ObjectNames &t) {
             object *o = t.seen(kind_long_sword);
             o->known = true;
             // Erosion of 2 gives "very rusty".
             o->erosion = 2;
             o->worn_mask = worn_bit_weapon;
             return o;
         }},
        {"a rustproof two-handed sword (weapon in hands)",
         [](ObjectNames &t) {
             object *o = t.seen(kind_two_handed_sword);
             // Both flags are set for "rustproof" to show. With known unset the +0 is missing, and
             // the two-handed sword turns "hand" into "hands".
             o->erodeproof = o->proofing_known = true;
             o->worn_mask = worn_bit_weapon;
             return o;
         }},
        {"a ruby potion", [](ObjectNames &t) { return t.seen(kind_potion_gain_ability); }},
        {"2 potions of healing",
         [](ObjectNames &t) {
             object_kinds[kind_potion_healing].flags |= kf_name_known;
             return t.seen(kind_potion_healing, 2);
         }},
        {"a potion called sweet",
         [](ObjectNames &t) {
             // The hero's own word for a kind follows "called" and replaces the appearance. strdup
             // gives the table a heap copy, not a pointer to a literal.
             object_kinds[kind_potion_booze].user_name = strdup("sweet");
             return t.seen(kind_potion_booze);
         }},
        {"a potion of holy water",
         [](ObjectNames &t) {
             object_kinds[kind_potion_water].flags |= kf_name_known;
             object *o = t.seen(kind_potion_water);
             // Blessed water whose blessing is known becomes "holy water", with no separate
             // "blessed" in front.
             o->blessed = o->blessing_known = true;
             return o;
         }},
        {"a scroll labeled ZELGO MER", [](ObjectNames &t) { return t.seen(kind_scroll_enchant_armor); }},
        {"an unlabeled scroll", [](ObjectNames &t) { return t.seen(kind_scroll_blank_paper); }},
        {"a red gem", [](ObjectNames &t) { return t.seen(kind_ruby); }},
        {"a ruby",
         [](ObjectNames &t) {
             object_kinds[kind_ruby].flags |= kf_name_known;
             return t.seen(kind_ruby);
         }},
        {"a turquoise stone",
         [](ObjectNames &t) {
             // A known turquoise keeps the word "stone", unlike the known ruby above, which stands
             // alone.
             object_kinds[kind_turquoise].flags |= kf_name_known;
             return t.seen(kind_turquoise);
         }},
        {"a gray stone", [](ObjectNames &t) { return t.seen(kind_luckstone); }},
        {"a pair of combat boots", [](ObjectNames &t) { return t.seen(kind_speed_boots); }},
        {"a pair of boots called fast",
         [](ObjectNames &t) {
             object_kinds[kind_speed_boots].user_name = strdup("fast");
             return t.seen(kind_speed_boots);
         }},
        {"a smooth shield",
         [](ObjectNames &t) {
             // seen() would set appearance_seen and spoil this row, so the shield is made without
             // it. The blindness set next is still in force when the loop asks for the name, as it
             // is cleared only at the start of a row.
             object *o = t.kept(t.plain(kind_shield_of_reflection));
             hero.properties[prop_blinded].intrinsic = 5;  // not seen while blind
             return o;
         }},
        {"a set of gray dragon scales", [](ObjectNames &t) { return t.seen(kind_gray_dragon_scales); }},
        {"a +2 ring of protection (on left hand)",
         [](ObjectNames &t) {
             object_kinds[kind_ring_protection].flags |= kf_name_known;
             object *o = t.seen(kind_ring_protection);
             o->known = true;
             o->enchantment = 2;
             o->worn_mask = worn_bit_left_ring;
             return o;
         }},
        {"a black onyx ring", [](ObjectNames &t) { return t.seen(kind_ring_protection); }},
        {"a lamp (lit)",
         [](ObjectNames &t) {
             object *o = t.seen(kind_oil_lamp);
             o->lit = true;
             o->age = 1000;
             return o;
         }},
        {"a partly used candle",
         [](ObjectNames &t) {
             object *o = t.seen(kind_tallow_candle);
             // The age of 150 makes the candle "partly used"; lit is left alone, so no "(lit)"
             // follows.
             o->age = 150;
             return o;
         }},
        {"a human corpse",
         [](ObjectNames &t) {
             object *o = t.seen(kind_corpse);
             o->corpse_kind = mk_human;
             return o;
         }},
        {"a statue of a newt",
         [](ObjectNames &t) {
             object *o = t.seen(kind_statue);
             // The article inside the phrase follows the monster's name: "a newt" here, "an orc"
             // for the figurine below.
             o->corpse_kind = mk_newt;
             return o;
         }},
        {"a figurine of an orc",
         [](ObjectNames &t) {
             object *o = t.seen(kind_figurine);
             o->corpse_kind = mk_orc;
             return o;
         }},
        {"the Amulet of Vadova", [](ObjectNames &t) { return t.seen(kind_fake_amulet); }},
        {"a spellbook called pages",
         [](ObjectNames &t) {
             object_kinds[kind_spellbook_dig].user_name = strdup("pages");
             return t.seen(kind_spellbook_dig);
         }},
        {"a parchment spellbook", [](ObjectNames &t) { return t.seen(kind_spellbook_dig); }},
        {"a heavy iron ball (chained to you)",
         [](ObjectNames &t) {
             object *o = t.seen(kind_heavy_iron_ball);
             o->worn_mask = worn_bit_ball;
             return o;
         }},
        {"12 gold pieces", [](ObjectNames &t) { return t.seen(kind_gold_piece, 12); }},
    };
    for (const name_case &c : cases) {
        // Both resets must come before make(), which may blind the hero or change a kind. Without
        // them the name "fast" given to the speed boots, for instance, would outlive its row.
        hero.properties[prop_blinded].intrinsic = 0;
        reset_object_kinds();
        object *o = c.make(*this);
        EXPECT_EQ(full(o), c.expected);
    }
}

TEST_F(ObjectNames, APriestNeverSeesUncursed) {
    // The test never sets blessing_known itself: asking for the name does so when the hero is a
    // priest, so naming can change the object.
    hero.own_kind = mk_priest;
    object *mail = kept(plain(kind_ring_mail));
    mail->known = true;
    EXPECT_EQ(full(mail), "a +0 ring mail");  // a priest knows the blessing at a look
    EXPECT_TRUE(mail->blessing_known);
    // The blessing is already known by now, so the curse shows in the very next name.
    mail->cursed = true;
    EXPECT_EQ(full(mail), "a cursed +0 ring mail");
    hero.own_kind = mk_priestess;
    object *wand = kept(plain(kind_wand_probing));
    EXPECT_EQ(full(wand), "a uranium wand");
}

TEST_F(ObjectNames, ASamuraiUsesTheNativeNames) {
    hero.own_kind = mk_samurai;
    object *sword = kept(plain(kind_short_sword));
    EXPECT_EQ(full(sword), "a wakizashi");
    object *booze = kept(plain(kind_potion_booze));
    object_kinds[kind_potion_booze].flags |= kf_name_known;
    EXPECT_EQ(full(booze), "a potion of sake");
    // A kind without a native name gives a null pointer, so callers must test for it before using
    // the text.
    EXPECT_EQ(native_kind_name(kind_dagger), nullptr);
}

TEST_F(ObjectNames, ANamedArtifactTakesThe) {
    object *sword = plain(kind_long_sword);
    // set_object_name returns the object to use from here on, so kept() is given that result and
    // not the earlier pointer.
    sword = kept(set_object_name(sword, "Excalibur"));
    sword->artifact = 1;
    sword->known = sword->appearance_seen = true;
    EXPECT_TRUE(has_proper_name(sword));
    EXPECT_EQ(full(sword), "the +0 Excalibur");
    // The artifact field, not the name alone, decides the form. Once it is zero, the same object
    // goes back to its kind's name, with "named Excalibur" after it.
    sword->artifact = 0;
    EXPECT_EQ(full(sword), "a +0 long sword named Excalibur");
}

TEST_F(ObjectNames, TheNameForDeathIsFullyIdentifiedAndChangesNothing) {
    object *o = kept(plain(kind_wand_digging));
    o->cursed = true;
    // The real name is given though the kind is not known, and the curse is left out. The checks
    // below make sure that the kind's flag and the object's curse are as they were.
    EXPECT_STREQ(object_name_for_death(o), "a wand of digging");
    EXPECT_FALSE(kind_has(kind_wand_digging, kf_name_known));
    EXPECT_TRUE(o->cursed);
    EXPECT_FALSE(o->appearance_seen && o->known);
    object *arrows = kept(plain(kind_orcish_arrow, 4));
    // A stack of 4 gets the plural with neither number nor article.
    EXPECT_STREQ(object_name_for_death(arrows), "orcish arrows");
}

TEST_F(ObjectNames, KindTextsOfTheDiscoveriesList) {
    struct kind_case {
        int kind;
        bool known;
        const char *user;
        const char *expected;
    };
    const kind_case cases[] = {
        {kind_potion_healing, true, nullptr, "potion of healing (purple-red)"},
        {kind_potion_healing, false, "red stuff", "potion called red stuff (purple-red)"},
        {kind_amulet_of_esp, false, nullptr, "amulet (circular)"},
        {kind_speed_boots, true, nullptr, "speed boots (combat boots)"},
        {kind_speed_boots, false, "zoom", "combat boots called zoom"},
        {kind_ruby, false, nullptr, "red gem"},
        {kind_luckstone, true, nullptr, "luckstone (gray)"},
        {kind_book_of_the_dead, true, nullptr, "Book of the Dead (papyrus)"},
    };
    for (const kind_case &c : cases) {
        // Kinds such as the speed boots come up twice, first known and then called "zoom", so the
        // known flag must not carry over.
        reset_object_kinds();
        if (c.known) object_kinds[c.kind].flags |= kf_name_known;
        if (c.user) object_kinds[c.kind].user_name = strdup(c.user);
        EXPECT_STREQ(kind_name_text(c.kind), c.expected);
    }
    object_kinds[kind_potion_sleeping].user_name = strdup("nap");
    // The base name ignores the hero's word "nap" and gives the bare class of object.
    EXPECT_STREQ(kind_base_name(kind_potion_sleeping), "potion");
}

TEST_F(ObjectNames, PrefixesAndFruitReportTheirFaults) {
    char *buffer = next_name_buffer();
    // The text starts name_prefix_room bytes into the buffer, which leaves space in front for
    // prepend_prefix to write into. The size passed to snprintf shrinks by the same amount.
    char *text = buffer + name_prefix_room;
    std::snprintf(text, name_buffer_size - name_prefix_room, "%s", "thing");
    std::string long_prefix(81, 'x');
    // A prefix of 81 characters doesn't fit, so the same pointer comes back and a message is
    // shown. The later "a thing" proves that the text was left intact.
    EXPECT_EQ(prepend_prefix(text, long_prefix.c_str()), text);
    EXPECT_EQ(shown_lines().front(), "PREFIX too short (for 81).");
    EXPECT_STREQ(prepend_prefix(text, "a "), "a thing");

    // front() reads the oldest message, so the prefix complaint has to go before the next check.
    shown_lines().clear();
    object *mold = kept(plain(kind_slime_mold));
    // For a slime mold, enchantment holds the number of the fruit. An unknown number gives an
    // empty string and a message, not a null pointer.
    mold->enchantment = 99;
    EXPECT_STREQ(object_short_name(mold), "");
    EXPECT_EQ(shown_lines().front(), "Bad fruit #99?");
}

TEST_F(ObjectNames, LongNamesStayWithinTheirBuffer) {
    // The 200 letters are used twice, as the kind's called name and as the object's own name.
    std::string long_name(200, 'n');
    object_kinds[kind_potion_booze].user_name = strdup(long_name.c_str());
    object *o = plain(kind_potion_booze, 20);
    o = kept(set_object_name(o, long_name.c_str()));
    o->appearance_seen = o->blessing_known = o->unpaid = true;
    std::string name = object_full_name(o);
    // One byte of the buffer is kept for the terminating zero.
    EXPECT_LE(name.size(), static_cast<size_t>(name_buffer_size - 1));
    // rfind with position 0 tests for a prefix: the start of the name must survive whatever is
    // cut.
    EXPECT_EQ(name.rfind("20 uncursed potions called ", 0), 0u);
}

TEST_F(ObjectNames, CorpseAndPossessiveNames) {
    object *corpses = kept(plain(kind_corpse, 2));
    corpses->corpse_kind = mk_jackal;
    EXPECT_STREQ(corpse_name(corpses, false), "jackal corpses");
    // The second argument forces the singular although the stack holds 2.
    EXPECT_STREQ(corpse_name(corpses, true), "jackal corpse");
    // name_as_single takes the naming function as an argument and gets the singular from it for
    // the same stack of 2.
    EXPECT_STREQ(name_as_single(corpses, object_short_name), "jackal corpse");
    // The possessive follows location: "your" for the inventory, and "The" for the same corpses
    // once they are loc_free.
    corpses->location = loc_invent;
    EXPECT_STREQ(possessive_object_name(corpses), "your jackal corpses");
    corpses->location = loc_free;
    EXPECT_STREQ(possessive_object_name_cap(corpses), "The jackal corpses");
    // A null cloak is allowed and gives the general word.
    EXPECT_STREQ(cloak_word(nullptr), "cloak");
    object *smock = kept(plain(kind_alchemy_smock));
    EXPECT_STREQ(cloak_word(smock), "apron");
}

}  // namespace
