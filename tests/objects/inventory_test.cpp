// The hero's inventory: worn slots and the property bits they keep, letters,
// merging, the purse, the object prompt, the listings and identification,
// played through the scripted port.

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/encumbrance.h"
#include "core/hero.h"
#include "core/roles.h"
#include "objects/inventory.h"
#include "objects/object_names.h"
#include "tests/objects/object_fixture.h"
#include "tests/objects/scripted_port.h"

namespace {

// Exercises the hero's pack with real objects and a scripted port. carry puts an object into
// invent and Setworn files it in a slot; the tests then check that the slot pointer, the object's
// worn_mask and the property bits agree. Prompts are answered ahead of time: keys, typed lines and
// menu picks are queued before the call that reads them, and the questions, menus and messages are
// looked at afterwards. The fixture fixes the role and the display options, and objects that are
// not on invent are handed to kept, which holds them on the made list.
class Inventory : public ScriptedObjectTest {
protected:
    void SetUp() override {
        ScriptedObjectTest::SetUp();
        saved_role = hero_role;
        hero_role = role_table[role_valkyrie];
        gflags.fixinv = true;
        gflags.verbose = true;
        gflags.sortpack = true;
        gflags.menustyle = 3;
        iflags.hidechoices = false;
    }
    void TearDown() override {
        // The base teardown still runs under the role the test used; the old role comes back last.
        ScriptedObjectTest::TearDown();
        hero_role = saved_role;
    }

public:
    // Has the record rebuilt with room for the name and its null, hence the + 1. The record may
    // move, so the caller must go on with the returned pointer and drop the one passed in.
    object *named(object *o, const char *name) {
        return resize_object_record(o, 0, nullptr, static_cast<int>(std::strlen(name)) + 1, name);
    }

    role_info saved_role{};
};

// A zero closes each list. allow_none lets '-' stand for the bare hands.
const char weapon_classes[] = {allow_none, weapon_class, tool_class, 0};
// allow_count admits a number before the letter, allow_gold the '$', and allow_any an object of
// whatever class.
const char drop_classes[] = {allow_count, allow_gold, allow_any, 0};

// ---- Worn slots ----

TEST_F(Inventory, SetwornKeepsSlotsMasksAndPropertyBitsInLine) {
    object *cloak = carry(kind_cloak_of_protection);
    // Three records change together: the slot pointer, the mask on the object, and the same bit in
    // the extrinsic word of the property its kind grants.
    Setworn(cloak, worn_bit_cloak);
    EXPECT_EQ(worn_cloak, cloak);
    EXPECT_EQ(cloak->worn_mask, worn_bit_cloak);
    EXPECT_EQ(hero.properties[prop_protection].extrinsic, worn_bit_cloak);

    object *other = carry(kind_oilskin_cloak);
    Setworn(other, worn_bit_cloak);
    EXPECT_EQ(worn_cloak, other) << "the old occupant is taken out first";
    EXPECT_EQ(cloak->worn_mask, 0u);
    // The oilskin cloak does not grant protection, so a bit left here would be a property from a
    // cloak no longer worn.
    EXPECT_EQ(hero.properties[prop_protection].extrinsic, 0u);

    // Works from the object to the slot that holds it, whereas Setworn with a null object empties
    // a slot named by its mask.
    clear_worn_object(other);
    EXPECT_EQ(worn_cloak, nullptr);
    EXPECT_EQ(other->worn_mask, 0u);

    // A wrong mask is reported and the slot brought back in line.
    Setworn(cloak, worn_bit_cloak);
    // Breaks the agreement by hand: worn_cloak still points at this cloak while its mask says it
    // is not worn. The mismatch is reported, but the new cloak goes on all the same.
    cloak->worn_mask = 0;
    Setworn(other, worn_bit_cloak);
    EXPECT_TRUE(said("Setworn: mask = 2.")) << all_said();
    EXPECT_EQ(worn_cloak, other);
}

TEST_F(Inventory, OnlyWeaponsAndWeaponToolsGrantTheirPropertyFromTheHand) {
    object *potion = carry(kind_potion_oil);
    Setworn(potion, worn_bit_weapon);
    EXPECT_EQ(worn_weapon, potion);
    EXPECT_EQ(potion->worn_mask, worn_bit_weapon);
    // Being wielded and granting are separate matters: the potion fills the slot and carries the
    // mask, yet the weapon bit stays out of its property word.
    EXPECT_EQ(hero.properties[object_kinds[kind_potion_oil].property].extrinsic & worn_bit_weapon, 0u);

    // A tool with a weapon skill counts as a weapon; its kind's property word gets the bit.
    object *horn = carry(kind_unicorn_horn);
    int property = object_kinds[kind_unicorn_horn].property;
    Setworn(horn, worn_bit_weapon);
    EXPECT_EQ(hero.properties[property].extrinsic & worn_bit_weapon, worn_bit_weapon);
    EXPECT_EQ(potion->worn_mask, 0u);

    // The quiver and the secondary weapon never grant.
    clear_worn_object(horn);
    // The horn has just left the weapon slot, so the zero below speaks for the quiver alone.
    Setworn(horn, worn_bit_quiver);
    EXPECT_EQ(hero.properties[property].extrinsic, 0u);
}

// Fighting with two weapons needs both slots filled. Emptying either one must end it, by whichever
// of the two calls it is done.
TEST_F(Inventory, EmptyingAWeaponSlotEndsTwoWeaponCombat) {
    object *a = carry(kind_dagger), *b = carry(kind_knife);
    Setworn(a, worn_bit_weapon);
    Setworn(b, worn_bit_secondary_weapon);
    hero.two_weapon = 1;
    Setworn(nullptr, worn_bit_secondary_weapon);
    EXPECT_EQ(hero.two_weapon, 0);
    Setworn(b, worn_bit_secondary_weapon);
    hero.two_weapon = 1;
    clear_worn_object(a);
    EXPECT_EQ(hero.two_weapon, 0);
}

// Worn things can block a property as well as grant one, and the blocked word holds slot bits in
// the same way as the extrinsic word. For the cornuthaum the hero's role decides whether the bit
// is set.
TEST_F(Inventory, BlockingItemsByRoleAndSlot) {
    object *cap = carry(kind_cornuthaum);
    Setworn(cap, worn_bit_helmet);
    EXPECT_EQ(hero.properties[prop_clairvoyant].blocked, worn_bit_helmet) << "a valkyrie's cornuthaum blocks";
    clear_worn_object(cap);
    EXPECT_EQ(hero.properties[prop_clairvoyant].blocked, 0u);

    // The role changes while the cap is off, so no cap is put on under one role and taken off
    // under another.
    hero_role = role_table[role_wizard];
    Setworn(cap, worn_bit_helmet);
    EXPECT_EQ(hero.properties[prop_clairvoyant].blocked, 0u) << "a wizard's blocks nothing";

    object *wrapping = carry(kind_mummy_wrapping);
    Setworn(wrapping, worn_bit_cloak);
    EXPECT_EQ(hero.properties[prop_invisible].blocked, worn_bit_cloak);
    Setworn(nullptr, worn_bit_cloak);
    EXPECT_EQ(hero.properties[prop_invisible].blocked, 0u);
}

// With worn_skin_armor in the mask, the armor bit does not mean the body armor slot. Only
// worn_skin is set, and the object's own mask stays 0, so it does not pass for something worn.
TEST_F(Inventory, MergedSkinTouchesNoSlot) {
    object *scales = carry(kind_cloak_of_protection);
    Setworn(scales, worn_bit_armor | worn_skin_armor);
    EXPECT_EQ(worn_skin, scales);
    EXPECT_EQ(worn_armor, nullptr);
    EXPECT_EQ(scales->worn_mask, 0u);
}

TEST_F(Inventory, ARestoredInventoryWearsWhatItWoreAndFreeingEmptiesTheSlots) {
    object *sword = carry(kind_long_sword);
    object *cloak = carry(kind_cloak_of_protection);
    Setworn(sword, worn_bit_weapon);
    Setworn(cloak, worn_bit_cloak);
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_inventory(out);
    // The second jackal corpse matches the first in kind, and neither has a name yet.
    free_inventory();
    EXPECT_EQ(invent, nullptr);
    EXPECT_EQ(worn_weapon, nullptr);
    EXPECT_EQ(worn_cloak, nullptr);
    // Slots run from 0 for 'a' to 51 for 'Z'. With 51 as the last one given, the next search wraps
    // round to 'a'.
    EXPECT_EQ(last_inventory_slot, 51);

    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(restore_inventory(in, &error)) << error;
    // The old objects are gone, so the slot must point at a newly made one; comparing with the
    // earlier sword pointer would mean nothing.
    ASSERT_NE(worn_weapon, nullptr);
    EXPECT_EQ(worn_weapon->kind, kind_long_sword);
    ASSERT_NE(worn_cloak, nullptr);
    EXPECT_EQ(worn_cloak->kind, kind_cloak_of_protection);
    EXPECT_EQ(worn_cloak->letter, 'b');
    EXPECT_EQ(hero.properties[prop_protection].extrinsic, worn_bit_cloak);
}

// Putting a game away resets the hero before the inventory: the special items'
// carried bits are gone by then, and freeing them must not complain.
TEST_F(Inventory, PuttingAwayTheSpecialItemsAfterTheHeroIsResetIsQuiet) {
    carry(kind_bell_of_opening);
    carry(kind_candelabrum);
    carry(kind_book_of_the_dead);
    shown_lines().clear();
    reset_hero_state();
    free_inventory();
    EXPECT_EQ(invent, nullptr);
    EXPECT_EQ(all_said(), "");
}

// ---- Letters ----

TEST_F(Inventory, LettersRotateAndRunOutToHash) {
    // Fills 'a' to 'Y'. The kinds alternate and the enchantment rises every second time, so i of 0
    // and 1 give a +0 knife and a +0 dagger, 2 and 3 a +1 pair. No two are alike, none merge, and
    // each uses up a letter.
    for (int i = 0; i < 51; ++i) {
        object *o = plain(i % 2 ? kind_dagger : kind_knife);
        o->enchantment = static_cast<int8_t>(i / 2);
        addinv(o);
    }
    object *z = carry(kind_arrow);
    EXPECT_EQ(z->letter, 'Z');
    object *none = carry(kind_orcish_arrow);
    // With all 52 letters in use the object is still taken in, under '#' instead of a letter.
    EXPECT_EQ(none->letter, '#');
    EXPECT_EQ(invent, none) << "'#' sorts first";

    // Letters go on after the last one given, not back to the lowest free one.
    object *a = inventory_object_with_letter('a');
    // Opens gaps at 'a' and 'c'. The search goes on from 'Z', wraps to 'a', and the time after
    // that passes 'b', still in use, to reach 'c'.
    remove_from_inventory(a);
    kept(a);
    object *c = inventory_object_with_letter('c');
    remove_from_inventory(c);
    kept(c);
    object *fresh = carry(kind_silver_arrow);
    EXPECT_EQ(fresh->letter, 'a') << "the search after Z wraps to a";
    object *next = carry(kind_ya);
    EXPECT_EQ(next->letter, 'c');
}

// 'a' is free again once the dagger leaves, but the last letter given was 'b', so the spear gets
// 'c'. Only an object that already bears the letter 'a' goes back to it.
TEST_F(Inventory, ANewObjectTakesTheSlotAfterTheLastGiven) {
    object *a = carry(kind_dagger);
    carry(kind_knife);
    EXPECT_EQ(a->letter, 'a');
    remove_from_inventory(a);
    kept(a);
    EXPECT_EQ(carry(kind_spear)->letter, 'c');
    // An object that comes back keeps its letter while it is free.
    object *back = plain(kind_arrow);
    back->letter = 'a';
    EXPECT_EQ(addinv(back)->letter, 'a');
}

// Three or more neighbours shrink to first and last, while a pair stays as it is: "abcdefh" gives
// "a-fh". 'z' and 'A' are not neighbours, so "xyzABC" becomes two runs, and '$' stays outside
// them.
TEST_F(Inventory, LetterRunsAreCompressed) {
    struct run_case {
        const char *in, *out;
    };
    const run_case cases[] = {
        {"abcdf", "a-df"}, {"abcxyzABC", "a-cx-zA-C"}, {"abcdefh", "a-fh"}, {"ab", "ab"}, {"$abc", "$a-c"}, {"", ""},
    };
    for (const run_case &c : cases) {
        // The runs are shortened in place, so the text has to sit in a buffer that can be written
        // to.
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.in);
        compress_letter_runs(text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
}

// ---- Merging ----

TEST_F(Inventory, MergeRules) {
    object *a = carry(kind_dagger);
    object *b = plain(kind_dagger);
    // These two flags are set to match the carried dagger, leaving the blessing as the one thing
    // that decides.
    b->appearance_seen = b->known = true;
    b->blessing_known = false;
    EXPECT_FALSE(objects_can_merge(a, b)) << "known blessing apart";
    hero_role = role_table[role_priest];
    EXPECT_TRUE(objects_can_merge(a, b)) << "a priest knows every blessing";
    hero_role = role_table[role_valkyrie];
    kept(b);

    object *corpse = kept(plain(kind_corpse));
    corpse->corpse_kind = mk_jackal;
    object *other = kept(plain(kind_corpse));
    other->corpse_kind = mk_jackal;
    EXPECT_TRUE(objects_can_merge(corpse, other));
    corpse = named(corpse, "Rover");
    // Naming may have moved the record, so the list entry, second from the end, must be pointed at
    // the new one.
    made[made.size() - 2] = corpse;
    EXPECT_FALSE(objects_can_merge(corpse, other)) << "a named corpse joins no unnamed one";
    // Asked both ways round, because it must not matter which of the two has the name.
    EXPECT_FALSE(objects_can_merge(other, corpse));

    object *troll = kept(plain(kind_corpse)), *troll2 = kept(plain(kind_corpse));
    // Same kind and both unnamed, just like the jackals that could merge, so the kind of corpse
    // makes the difference.
    troll->corpse_kind = troll2->corpse_kind = mk_troll;
    EXPECT_FALSE(objects_can_merge(troll, troll2)) << "trolls may rise again";
}

TEST_F(Inventory, ANamedDaggerMergesWithAnUnnamedOneAndKeepsTheName) {
    object *plain_dagger = carry(kind_dagger);
    object *sting = plain(kind_dagger);
    // Without these flags the newcomer would differ from the carried dagger in what is known about
    // it, and the two would stay apart.
    sting->appearance_seen = sting->known = sting->blessing_known = true;
    sting = named(sting, "Pointy");
    // addinv returns the stack that survives. After a merge neither sting nor plain_dagger can be
    // relied on, so the checks go through stack. Unlike corpses, a named and an unnamed dagger do
    // join.
    object *stack = addinv(sting);
    ASSERT_EQ(inventory_count(), 1) << "one stack";
    EXPECT_EQ(stack->quantity, 2);
    ASSERT_NE(object_own_name(stack), nullptr);
    EXPECT_STREQ(object_own_name(stack), "Pointy");
    EXPECT_EQ(stack->letter, 'a');
    (void)plain_dagger;  // reallocated by the merge
}

TEST_F(Inventory, MergeOfWornStacks) {
    object *wielded = carry(kind_dagger, 2);
    Setworn(wielded, worn_bit_weapon);
    object *quivered = kept(plain(kind_dagger, 3));
    quivered->appearance_seen = quivered->known = quivered->blessing_known = true;
    // Linked by hand so that both stacks are carried and worn at once.
    quivered->location = loc_invent;
    // Put at the head of invent without addinv, which would have merged the two stacks at once.
    quivered->next = invent;
    invent = quivered;
    // The merge below absorbs this stack, so its entry must leave the made list or it would be
    // cleaned up a second time.
    made.pop_back();
    Setworn(quivered, worn_bit_quiver);
    object *keep = wielded, *absorb = quivered;
    // Takes the addresses of both pointers, since the merge may replace the surviving record as
    // well as do away with the other. keep has to be read afresh afterwards.
    ASSERT_TRUE(merge_objects(&keep, &absorb));
    EXPECT_EQ(keep->quantity, 5);
    // The hand wins over the quiver: 2 and 3 daggers become 5 wielded ones, and the quiver slot is
    // emptied.
    EXPECT_EQ(worn_weapon, keep);
    EXPECT_EQ(worn_quiver, nullptr);
    EXPECT_EQ(keep->worn_mask, worn_bit_weapon);

    // Stacks worn in slots other than the weapon slots cannot be one.
    object *darts = carry(kind_dart, 2);
    Setworn(darts, worn_bit_amulet);
    object *more = kept(plain(kind_dart));
    more->appearance_seen = more->known = more->blessing_known = true;
    // Only the mask is set by hand; Setworn was not called for this dart, which is not on invent
    // either.
    more->worn_mask = worn_bit_eyewear;
    keep = darts, absorb = more;
    made.pop_back();
    // The merge goes through in spite of the complaint.
    ASSERT_TRUE(merge_objects(&keep, &absorb));
    EXPECT_TRUE(said("merging strangely worn items (90000)")) << all_said();
    EXPECT_EQ(keep->worn_mask, worn_bit_amulet) << "the survivor keeps its own slots";
}

TEST_F(Inventory, CoinsGoToThePurse) {
    object *coins = plain(kind_gold_piece, 40);
    // Gold is added to hero.gold and the object handed back unlinked, so it still belongs to the
    // caller, who frees it below.
    object *result = addinv(coins);
    EXPECT_EQ(result, coins);
    EXPECT_EQ(hero.gold, 40);
    EXPECT_EQ(invent, nullptr);
    EXPECT_EQ(coins->location, loc_free);
    dealloc_obj(coins);

    // The way back: 15 of the 40 leave the purse and become a new coin object outside the pack.
    object *taken = gold_object_from_purse(15);
    EXPECT_EQ(taken->quantity, 15);
    EXPECT_EQ(hero.gold, 25);
    kept(taken);
}

TEST_F(Inventory, UsingUpAndDeleting) {
    object *darts = carry(kind_dart, 2);
    use_up_one(darts);
    EXPECT_EQ(darts->quantity, 1);
    Setworn(darts, worn_bit_quiver);
    // The last dart goes while it is still quivered, so it has to be taken out of its slot as well
    // as off the chain.
    use_up_one(darts);
    EXPECT_EQ(invent, nullptr);
    EXPECT_EQ(worn_quiver, nullptr) << "no slot keeps a stale pointer";

    object *amulet = carry(kind_amulet_of_vadova);
    EXPECT_TRUE(hero.carried_specials & carry_amulet);
    delete_object(amulet);
    EXPECT_EQ(invent, amulet) << "the special items are never deleted";
    // Since deleting is refused, the amulet is unlinked by hand, and that removal is what clears
    // its carried bit.
    remove_from_inventory(amulet);
    EXPECT_FALSE(hero.carried_specials & carry_amulet);
    kept(amulet);
}

// ---- The object prompt ----

TEST_F(Inventory, PromptLists) {
    carry(kind_dagger);
    carry(kind_knife);
    carry(kind_spear);
    answer("\033");
    EXPECT_EQ(choose_inventory_object(weapon_classes, "wield"), nullptr);
    // Three letters are written out in full, although compress_letter_runs would make them "a-c".
    // With six objects the drop question below does shorten them to "a-f".
    EXPECT_EQ(last_question(), "What do you want to wield? [- abc or ?*]");

    carry(kind_food_ration);
    carry(kind_apple);
    carry(kind_carrot);
    hero.gold = 12;
    answer("\033");
    choose_inventory_object(drop_classes, "drop");
    EXPECT_EQ(last_question(), "What do you want to drop? [$a-f or ?*]");

    const char both[] = {allow_gold, allow_none, weapon_class, 0};
    answer("\033");
    choose_inventory_object(both, "throw");
    // The food at 'd' to 'f' is left out because the list names only weapons, and '$' appears
    // because gold is allowed and the hero has some.
    EXPECT_EQ(last_question(), "What do you want to throw? [-$abc or ?*]");

    iflags.hidechoices = true;
    answer("\033");
    choose_inventory_object(both, "throw");
    EXPECT_EQ(last_question(), "What do you want to throw?");
}

// Leaves the stack below the caller full of letters, as an earlier call may.
[[gnu::noinline]] void scribble_on_the_stack() {
    // volatile makes the writes really happen, and noinline gives the array a frame of its own.
    // That frame is given up on return, so the next call's locals can lie over the letters.
    volatile char junk[8192];
    for (volatile char &c : junk) c = 'a';
}

// With '-' allowed and nothing listed the prompt shows "[- or ?*]", and '?'
// then lists no letters: none are read from past the end of the list.
TEST_F(Inventory, PromptWithOnlyTheHandsListsNoLettersOnQuestionMark) {
    carry(kind_leather_gloves);
    answer("?\033");
    // Comes straight before the prompt. The gloves bear the letter 'a', so a stray 'a' read past
    // the end of the list would bring them up as a menu line.
    scribble_on_the_stack();
    EXPECT_EQ(choose_inventory_object(weapon_classes, "wield"), nullptr);
    EXPECT_EQ(port_state.questions.front(), "What do you want to wield? [- or ?*]");
    // Searching backwards from position 0 matches only at the start, so just the lines that begin
    // with the gloves' letter are caught.
    for (const menu_record &menu : port_state.menus)
        for (const std::string &line : menu.lines) EXPECT_NE(line.rfind("a - ", 0), 0u) << line;
}

TEST_F(Inventory, PromptAnswers) {
    object *darts = carry(kind_dart, 10);
    object *ring = carry(kind_ring_adornment);
    object *sword = carry(kind_long_sword);

    // The number is typed ahead of the letter. Three of the ten darts are split off, 7 stay
    // behind, and the new part is what comes back.
    answer("3a");
    object *three = choose_inventory_object(drop_classes, "drop");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->quantity, 3);
    EXPECT_EQ(darts->quantity, 7);
    EXPECT_EQ(darts->next, three) << "the split part follows its stack";

    // A count of zero chooses nothing, which the caller sees as null.
    answer("0a");
    EXPECT_EQ(choose_inventory_object(drop_classes, "drop"), nullptr);
    shown_lines().clear();
    // Asking for more than there are is reported and the question put again, so an escape is
    // queued to end it.
    answer("99a\033");
    EXPECT_EQ(choose_inventory_object(drop_classes, "drop"), nullptr);
    EXPECT_TRUE(said("You don't have that many!  You have only 7.")) << all_said();

    const char armour[] = {allow_any, armor_class, 0};
    const char armour_only[] = {armor_class, 0};
    EXPECT_EQ(choose_inventory_object(armour_only, "wear"), nullptr);
    EXPECT_TRUE(said("You don't have anything to wear.")) << all_said();
    carry(kind_leather_gloves);
    answer(std::string(1, ring->letter));
    // The ring is no armor and this list lacks allow_any, so a hint about the right command comes
    // in place of the object.
    EXPECT_EQ(choose_inventory_object(armour_only, "wear"), nullptr);
    EXPECT_TRUE(said("Use the 'P' command to put that on.")) << all_said();
    answer(std::string(1, ring->letter));
    EXPECT_EQ(choose_inventory_object(armour, "wear"), ring) << "any object may be chosen";

    answer("-");
    // The bare hands come back as the address of the shared blank_object. A caller must tell that
    // apart from null, which means that nothing was chosen.
    EXPECT_EQ(choose_inventory_object(weapon_classes, "wield"), &blank_object);
    answer("2");
    shown_lines().clear();
    // Queued behind the 2: the digit is refused because weapon_classes lacks allow_count, and the
    // escape then ends the prompt.
    answer("\033");
    EXPECT_EQ(choose_inventory_object(weapon_classes, "wield"), nullptr);
    EXPECT_TRUE(said("No count allowed with this command.")) << all_said();

    const char thrown[] = {allow_count, weapon_class, 0};
    // allow_count lets the number through this time, but throwing still takes one item only, so
    // the 2 is turned down.
    answer("2a\033");
    shown_lines().clear();
    EXPECT_EQ(choose_inventory_object(thrown, "throw"), nullptr);
    EXPECT_TRUE(said("You can only throw one item at a time.")) << all_said();

    // weapon_classes lacks allow_gold, so '$' is refused with the prompt's own verb in the
    // message.
    answer("$");
    shown_lines().clear();
    EXPECT_EQ(choose_inventory_object(weapon_classes, "wield"), nullptr);
    EXPECT_TRUE(said("You cannot wield gold.")) << all_said();
    answer("z\033");
    shown_lines().clear();
    choose_inventory_object(weapon_classes, "wield");
    EXPECT_TRUE(said("You don't have that object.")) << all_said();
    (void)sword;
}

TEST_F(Inventory, PromptGoldAndTheCursedLoadstone) {
    hero.gold = 50;
    // Twenty of the 50 coins are taken from the purse as an object of their own, leaving 30 for
    // the second answer, which names no count.
    answer("20$");
    object *coins = choose_inventory_object(drop_classes, "drop");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->quantity, 20);
    EXPECT_EQ(hero.gold, 30);
    kept(coins);
    answer("$");
    coins = kept(choose_inventory_object(drop_classes, "drop"));
    EXPECT_EQ(coins->quantity, 30) << "no count: the whole purse";

    object *stone = carry(kind_loadstone, 5);
    stone->cursed = true;
    answer("2a");
    EXPECT_EQ(choose_inventory_object(drop_classes, "drop"), stone) << "the cursed stone does not split";
    // The count asked for is left in corpse_kind while the stack stays whole at 5, so the number
    // is not lost to the caller.
    EXPECT_EQ(stone->corpse_kind, 2);
    EXPECT_EQ(stone->quantity, 5);
}

TEST_F(Inventory, TakingOffWhenNothingIsWorn) {
    carry(kind_leather_gloves);
    const char worn_classes[] = {armor_class, 0};
    // The gloves are of the right class but not worn, so they do not count as something to take
    // off.
    EXPECT_EQ(choose_inventory_object(worn_classes, "take off"), nullptr);
    EXPECT_TRUE(said("You don't have anything else to take off.")) << all_said();
}

TEST_F(Inventory, QuestionMarkShowsTheListedObjectsAndTheMenuAnswers) {
    carry(kind_dagger);
    carry(kind_apple);
    object *knife = carry(kind_knife);
    const char weapons[] = {weapon_class, 0};
    answer("?");
    // Pick 2 is the knife, second under the heading. The apple at 'b' is no weapon and is left
    // out, so the lines go from 'a' to 'c'.
    port_state.menu_picks.push_back({2});
    EXPECT_EQ(choose_inventory_object(weapons, "wield"), knife);
    ASSERT_EQ(port_state.menus.size(), 1u);
    std::vector<std::string> expected = {"Weapons", "a - " + std::string(object_full_name(invent)),
                                         "c - " + std::string(object_full_name(knife))};
    EXPECT_EQ(port_state.menus[0].lines, expected);
}

// ---- Listings ----

TEST_F(Inventory, EmptyListings) {
    struct listing_case {
        int (*command)();
        const char *said;
    };
    const listing_case cases[] = {
        {inventory_command, "Not carrying anything except gold."},
        {show_weapons_command, "You are empty handed."},
        {show_armour_command, "You are not wearing any armor."},
        {show_rings_command, "You are not wearing any rings."},
        {show_amulet_command, "You are not wearing an amulet."},
        {show_tools_command, "You are not using any tools."},
        {show_worn_command, "You are not wearing or wielding anything."},
        {wallet_command, "Your wallet contains 7 gold pieces."},
    };
    // Seven coins serve two rows: the first must mention gold and the last must count it. The run
    // with an empty purse below shows the shorter wording.
    hero.gold = 7;
    for (const listing_case &c : cases) {
        shown_lines().clear();
        // Looking at a list returns 0, whatever it has to show.
        EXPECT_EQ(c.command(), 0);
        EXPECT_TRUE(said(c.said)) << c.said << ": " << all_said();
    }
    hero.gold = 0;
    shown_lines().clear();
    inventory_command();
    EXPECT_TRUE(said("Not carrying anything.")) << all_said();
}

TEST_F(Inventory, OneSlotListings) {
    object *sword = carry(kind_long_sword);
    object *shield = carry(kind_small_shield);
    object *helmet = carry(kind_orcish_helm);
    Setworn(sword, worn_bit_weapon);
    show_weapons_command();
    // A single wielded object makes one message line that ends in a period; the one for armor
    // below has none.
    EXPECT_EQ(shown_lines().back(), std::string("a - ") + object_full_name(sword) + ".");

    Setworn(shield, worn_bit_shield);
    shown_lines().clear();
    show_armour_command();
    EXPECT_EQ(shown_lines().back(), std::string("b - ") + object_full_name(shield)) << "one piece: one line";

    // A second piece of armor turns the single line into a menu under a class heading.
    Setworn(helmet, worn_bit_helmet);
    show_armour_command();
    ASSERT_FALSE(port_state.menus.empty());
    std::vector<std::string> expected = {"Armor", "b - " + std::string(object_full_name(shield)),
                                         "c - " + std::string(object_full_name(helmet))};
    EXPECT_EQ(port_state.menus.back().lines, expected);
}

TEST_F(Inventory, InventoryMenuGroupsByPackOrder) {
    const uint8_t order[] = {food_class, weapon_class, 0};
    // The closing zero is copied as well, so the order ends after two classes. Food comes first,
    // which puts the apple at 'b' ahead of the dagger at 'a'.
    std::memcpy(gflags.packorder, order, sizeof order);
    object *dagger = carry(kind_dagger);
    object *apple = carry(kind_apple);
    // An empty pick closes the menu without choosing anything.
    port_state.menu_picks.push_back({});
    // The class headings are bold, whatever the menus' heading option says.
    iflags.menu_headings = 7;
    // The lambda below captures nothing, so what it fills has to be static, and a static must be
    // emptied by hand.
    static std::vector<int> heading_attributes;
    heading_attributes.clear();
    active_port.menu_append_item = [](int, int, const menu_id *id, char accelerator, char, int attribute,
                                      const char *text, bool) {
        // A null or zero id marks a line that cannot be picked, which here is a class heading.
        if (!id || !*id) heading_attributes.push_back(attribute);
        std::string line = id && *id ? std::string(1, accelerator ? accelerator : '?') + " - " + text : text;
        port_state.menus.back().lines.push_back(line);
    };
    inventory_command();
    ASSERT_EQ(port_state.menus.size(), 1u);
    std::vector<std::string> expected = {"Comestibles", "b - " + std::string(object_full_name(apple)), "Weapons",
                                         "a - " + std::string(object_full_name(dagger))};
    EXPECT_EQ(port_state.menus[0].lines, expected);
    EXPECT_EQ(heading_attributes, (std::vector<int>{text_attribute_bold, text_attribute_bold}));
}

TEST_F(Inventory, InventoryLineFormats) {
    object *darts = carry(kind_dart, 4);
    std::string name = object_full_name(darts);
    // The letter passed in gives way to the object's own, 'x' becoming 'a', while '>' in the next
    // call stands as given. The true adds the closing period.
    EXPECT_EQ(std::string(inventory_line_text(darts, nullptr, 'x', true, 0, 0)), "a - " + name + ".")
        << "the own letter";
    EXPECT_EQ(std::string(inventory_line_text(darts, nullptr, '>', false, 0, 0)), "> - " + name);
    char priced[128];
    // A price pads the name to 45 columns and sets the number right-aligned in 6, so that prices
    // in a list line up.
    std::snprintf(priced, sizeof priced, "a - %-45s %6ld %s", name.c_str(), 10L, "zorkmids");
    EXPECT_STREQ(inventory_line_text(darts, nullptr, 'a', false, 10, 0), priced);
    // The last argument replaces the quantity in the text only: four darts are worded as one.
    std::string one = inventory_line_text(darts, nullptr, 'a', false, 0, 1);
    EXPECT_EQ(one.find(" 4 "), std::string::npos) << one;
    EXPECT_EQ(darts->quantity, 4) << "the count only names";
    object *coins = kept(plain(kind_gold_piece, 1));
    // Coins get no letter in front, even though '$' was passed.
    EXPECT_STREQ(inventory_line_text(coins, nullptr, '$', true, 0, 0), "1 gold piece.");
}

// ---- Several objects ----

TEST_F(Inventory, TraditionalQuestionRunsTheActionForEachYes) {
    gflags.menustyle = 0;
    carry(kind_dagger);
    carry(kind_knife);
    carry(kind_apple);
    static int acted;
    acted = 0;
    // The typed ')' narrows the choice to weapons, so the two key answers go to the dagger and the
    // knife, and the apple is passed over.
    port_state.lines_typed.push_back(")");
    answer("yn");
    // The action counts its own call and returns 1, and those returns add up to the total.
    int total = choose_by_class_prompt("drop", [](object *) { return ++acted, 1; }, 0, false, nullptr);
    EXPECT_EQ(total, 1);
    EXPECT_EQ(acted, 1);
    ASSERT_FALSE(port_state.line_questions.empty());
    EXPECT_EQ(port_state.line_questions[0], "What kinds of thing do you want to drop? [)% Uaim]");
    EXPECT_TRUE(said("That was all.")) << all_said();

    // An 'm' in the line gives a negative code instead of a total: -3 with a class typed beside
    // it, -2 alone. A caller must check for these before treating the result as a number of
    // objects.
    port_state.lines_typed.push_back(")m");
    EXPECT_EQ(choose_by_class_prompt("drop", [](object *) { return 1; }, 0, false, nullptr), -3);
    port_state.lines_typed.push_back("m");
    EXPECT_EQ(choose_by_class_prompt("drop", [](object *) { return 1; }, 0, false, nullptr), -2);
    port_state.lines_typed.push_back("a");
    acted = 0;
    EXPECT_EQ(choose_by_class_prompt("drop", [](object *) { return ++acted, 1; }, 0, false, nullptr), 3);
    EXPECT_EQ(acted, 3) << "'a' asks about no object";
}

TEST_F(Inventory, ACountedAnswerSplitsTheStackAndARefusalMergesItBack) {
    object *darts = carry(kind_dart, 5);
    // A list with nothing before its closing zero rules out no class.
    const int all_classes[] = {0};
    answer("#");
    answer_count = 2;
    static int32_t acted_quantity;
    acted_quantity = 0;
    // The '#' answer comes with its count from the port.
    active_port.query_answer_key = [](const char *prompt, const char *, int) {
        port_state.questions.push_back(prompt);
        answer_count = 2;
        return static_cast<int>('#');
    };
    // The part acted on is merged back (and freed) once the action refuses.
    ask_each_object(&invent, all_classes, false, [](object *o) { return acted_quantity = o->quantity, -1; }, nullptr,
                    0, "drop");
    // Two of the five darts are split off and handed to the action. It answers -1, so 2 and 3 are
    // joined again and the chain holds one object, as before.
    EXPECT_EQ(acted_quantity, 2);
    EXPECT_EQ(darts->quantity, 5) << "merged back after the refusal";
    EXPECT_EQ(invent->next, nullptr);
}

// A counted answer splits a cursed wielded stack unless the hand is welded
// to it: rocks are no weapon and never weld, darts do.
TEST_F(Inventory, ACountedAnswerSplitsAWieldedStackUnlessItIsWelded) {
    struct stack_case {
        int kind;
        // 2 when the count is honoured and the stack splits; 5 when the welded stack goes to the
        // action whole.
        int32_t acted_on;
    };
    const stack_case cases[] = {{kind_rock, 2}, {kind_dart, 5}};
    for (const stack_case &c : cases) {
        object *stack = carry(c.kind, 5);
        stack->cursed = true;
        Setworn(stack, worn_bit_weapon);
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            port_state.questions.push_back(prompt);
            answer_count = 2;
            return static_cast<int>('#');
        };
        static int32_t acted_quantity;
        acted_quantity = 0;
        const int all_classes[] = {0};
        ask_each_object(&invent, all_classes, false, [](object *o) { return acted_quantity = o->quantity, -1; },
                        nullptr, 0, "drop");
        EXPECT_EQ(acted_quantity, c.acted_on) << c.kind;
        // The hand is emptied before the chain is freed, so worn_weapon is not left pointing at a
        // freed stack and the next row starts with nothing carried or wielded.
        Setworn(nullptr, worn_bit_weapon);
        free_chain(&invent);
    }
}

// The action takes each object off the inventory; the pass for the second
// class starts from the inventory as it is then, not from the first object,
// which the first pass took away.
TEST_F(Inventory, EachClassPassStartsFromTheChainAsItIsThen) {
    carry(kind_dagger);
    object *gloves = carry(kind_leather_gloves);
    static std::vector<object *> taken;
    taken.clear();
    const int classes[] = {weapon_class, armor_class, 0};
    // No answers are queued, since with true as the third argument the objects go to the action
    // unasked.
    int total = ask_each_object(&invent, classes, true,
                                [](object *o) {
                                    // Unlinks the object from the very chain being walked, so the
                                    // walk cannot count on its links once the action returns.
                                    remove_from_inventory(o);
                                    taken.push_back(o);
                                    return 1;
                                },
                                nullptr, 0, "drop");
    EXPECT_EQ(total, 2);
    EXPECT_EQ(invent, nullptr);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1], gloves);
    for (object *o : taken) kept(o);
}

// ---- Identification ----

TEST_F(Inventory, IdentifyByMenuAsksForTheNext) {
    object *a = plain(kind_wand_digging), *b = plain(kind_wand_striking);
    addinv(a);
    addinv(b);
    // Both picks are 1 because a menu offers only what is still unidentified: once the first wand
    // is done, the other moves up into its place.
    port_state.menu_picks.push_back({1});
    port_state.menu_picks.push_back({1});
    identify_inventory(2);
    ASSERT_EQ(port_state.menus.size(), 2u);
    EXPECT_EQ(port_state.menus[0].prompt, "What would you like to identify first?");
    EXPECT_EQ(port_state.menus[1].prompt, "What would you like to identify next?");
    EXPECT_FALSE(not_fully_identified(a));
    EXPECT_FALSE(not_fully_identified(b));
    // What is learned is recorded for the kind as well as on the single wand.
    EXPECT_TRUE(kind_has(kind_wand_digging, kf_name_known));
    shown_lines().clear();
    // Nothing is left to identify, so a message takes the place of a menu.
    identify_inventory(0);
    EXPECT_TRUE(said("You have already identified all of your possessions.")) << all_said();
}

}  // namespace
