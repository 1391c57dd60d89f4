// The object record: weights, splitting, the location chains and their
// fatal violations, the attached data, and the stored image of one object.

#include <cstring>
#include <string>

#include "core/bytes.h"
#include "display/object_naming.h"
#include "tests/objects/object_fixture.h"

namespace {

using ObjectRecord = ObjectTest;

// Any exit will do: what matters is the panic's message.
bool any_exit(int) { return true; }

// Each weight is asked of object_weight directly, so the fields changed after creation count at
// once, whatever weight the record has stored.
TEST_F(ObjectRecord, WeightsFollowTheirRules) {
    struct bag_case {
        bool cursed, blessed;
        uint32_t weight;
    };
    // With 100 inside, the three figures fit an own weight of 15: cursed 15 + 2 * 100 = 215,
    // blessed 15 + 100 / 4 + 1 = 41, otherwise 15 + 100 / 2 + 1 = 66.
    const bag_case bags[] = {{true, false, 215}, {false, true, 41}, {false, false, 66}};
    for (const bag_case &c : bags) {
        object *bag = kept(plain(kind_bag_of_holding));
        object *rocks = plain(kind_rock, 10);  // 100 weight inside
        add_to_container(bag, rocks);
        bag->cursed = c.cursed;
        bag->blessed = c.blessed;
        EXPECT_EQ(static_cast<uint32_t>(object_weight(bag)), c.weight) << c.cursed << c.blessed;
    }
    struct gold_case {
        int32_t quantity, weight;
    };
    // The rows fit (quantity + 50) / 100 in whole numbers: 149 gives 199 / 100 = 1, 150 gives 200
    // / 100 = 2, and 49 gives 99 / 100 = 0.
    const gold_case gold[] = {{149, 1}, {150, 2}, {49, 0}, {1, 0}, {51, 1}};
    for (const gold_case &c : gold) {
        object *coins = kept(plain(kind_gold_piece, c.quantity));
        EXPECT_EQ(object_weight(coins), c.weight) << c.quantity;
    }
    // A kind of weight 0: half the items, rounded up.
    object *nothing = kept(plain(kind_corpse, 3));
    // With -1 the corpse has no monster to take a weight from, so the fallback applies: (3 + 1) /
    // 2 = 2.
    nothing->corpse_kind = -1;
    EXPECT_EQ(object_weight(nothing), 2);
    // A pile of corpses stops at 32767.
    object *corpses = kept(plain(kind_corpse, 30));
    corpses->corpse_kind = mk_human;
    EXPECT_EQ(object_weight(corpses), 32767);
    // Statues weigh half as much again as their monster's corpse.
    object *statue = kept(plain(kind_statue));
    statue->corpse_kind = mk_human;
    EXPECT_EQ(object_weight(statue), 3 * monster_kinds[mk_human].weight / 2);
    // Huge stacks stop at the largest weight rather than wrapping around.
    object *pile = kept(plain(kind_rock, 500000000));
    // At 10 a rock the true product is 5,000,000,000, more than twice INT32_MAX, so a plain 32-bit
    // multiplication could not hold it.
    EXPECT_EQ(object_weight(pile), INT32_MAX);
    // A box with the cat inside.
    object *box = kept(plain(kind_large_box));
    // The cat is a mark in enchantment and not an entry in contents, so its weight is added to the
    // box's own 350 separately.
    box->enchantment = 1;
    EXPECT_EQ(object_weight(box), 350 + monster_kinds[mk_housecat].weight);
}

TEST_F(ObjectRecord, ContainerWeightsAreRecomputedOutwardOnExtraction) {
    object *sack = kept(plain(kind_sack));
    object *bag = plain(kind_bag_of_holding);
    object *rocks = plain(kind_rock, 10);
    add_to_container(bag, rocks);
    // The inner bag is brought up to date before it goes into the sack, so the sack's sum finds 66
    // there and not the weight of an empty bag.
    update_container_weights(bag);
    add_to_container(sack, bag);
    update_container_weights(sack);
    EXPECT_EQ(sack->weight, 15u + 66u);
    // No update call follows: the extraction itself walks outward through the containers. The bag
    // falls to 15 + 0 / 2 + 1 = 16, and the sack, which holds only the bag, to 15 + 16 = 31.
    obj_extract_self(rocks);
    EXPECT_EQ(bag->weight, 16u);
    EXPECT_EQ(sack->weight, 15u + 16u);
    dealloc_obj(rocks);
}

TEST_F(ObjectRecord, SplittingLinksTheNewStackRightAfterTheOld) {
    object *far = plain(kind_dagger);
    // Placed first, this dagger ends up behind the pair in both the floor list and the pile, which
    // gives the split a successor to link to.
    place_object(far, 5, 5);
    object *daggers = plain(kind_dagger, 2);
    place_object(daggers, 5, 5);
    daggers->letter = 'a';
    // The returned record holds the number asked for and the old one keeps the rest. Both weights
    // are worked out again, so a pair weighing 20 becomes 10 and 10.
    object *one = splitobj(daggers, 1);
    EXPECT_EQ(daggers->quantity, 1);
    EXPECT_EQ(one->quantity, 1);
    EXPECT_EQ(daggers->weight, 10u);
    EXPECT_EQ(one->weight, 10u);
    EXPECT_NE(one->id, daggers->id);
    EXPECT_EQ(one->letter, 'a');
    // The new stack must be linked into both chains, the level-wide one through next and the
    // square's through nexthere; each now runs daggers, one, far.
    EXPECT_EQ(daggers->next, one);
    EXPECT_EQ(one->next, far);
    EXPECT_EQ(daggers->nexthere, one);
    EXPECT_EQ(one->nexthere, far);
    EXPECT_EQ(one->location, loc_floor);

    object *arrows = plain(kind_arrow, 20);
    // The arrows are linked into the inventory by hand, without addinv, so the split is tested on
    // that list alone: 20 arrows become 15 and 5.
    arrows->location = loc_invent;
    arrows->next = invent;
    invent = arrows;
    object *five = splitobj(arrows, 5);
    EXPECT_EQ(arrows->next, five);
    EXPECT_EQ(arrows->quantity, 15);
    EXPECT_EQ(five->quantity, 5);
    EXPECT_EQ(five->timer_count, 0);
    EXPECT_EQ(five->worn_mask, 0u);
}

// EXPECT_EXIT runs its statement in a child process and matches the text against what the child
// writes to stderr. The fatal calls therefore leave this process alone, and the same objects can
// serve one check after another.
TEST_F(ObjectRecord, BadSplitsAndChainViolationsEndTheGame) {
    object *arrows = kept(plain(kind_arrow, 2));
    // The number split off must be at least 1 and less than the stack's quantity. For two arrows
    // that leaves 1 as the sole valid number, so 0, 2 and -1 all end the game.
    EXPECT_EXIT(splitobj(arrows, 0), any_exit, "splitobj");
    EXPECT_EXIT(splitobj(arrows, 2), any_exit, "splitobj");
    EXPECT_EXIT(splitobj(arrows, -1), any_exit, "splitobj");
    object *box = kept(plain(kind_large_box, 2));
    add_to_container(box, plain(kind_rock));
    // One of two is a valid number, so it is the rock inside that forbids this split.
    EXPECT_EXIT(splitobj(box, 1), any_exit, "splitobj");

    object *placed = plain(kind_dagger);
    place_object(placed, 3, 3);
    // The calls that put an object somewhere, and dealloc_obj too, demand loc_free. An object has
    // to be taken off its present chain first, or that chain would go on pointing at it.
    EXPECT_EXIT(place_object(placed, 4, 4), any_exit, "place_object: obj not free");
    EXPECT_EXIT(add_to_container(box, placed), any_exit, "add_to_container: obj not free");
    EXPECT_EXIT(add_to_buried(placed), any_exit, "add_to_buried: obj not free");
    EXPECT_EXIT(add_to_migration(placed), any_exit, "add_to_migration: obj not free");
    EXPECT_EXIT(dealloc_obj(placed), any_exit, "dealloc_obj: obj not free");
    object *loose = kept(plain(kind_dagger));
    EXPECT_EXIT(remove_object(loose), any_exit, "remove_object: obj not on floor");
    // The floor list and the pile at (3,3) both hold the other dagger, so each search runs to the
    // end of a chain without meeting this one.
    EXPECT_EXIT(extract_nobj(loose, &fobj), any_exit, "extract_nobj: object lost");
    EXPECT_EXIT(extract_nexthere(loose, &object_piles[3][3]), any_exit, "extract_nexthere: object lost");
    // The dagger is free, so the location test passes and it is the column 80 that is refused.
    EXPECT_EXIT(place_object(loose, 80, 3), any_exit, "place_object");
    // The location is changed inside the child process, so the dagger here keeps its own; 8 is one
    // past the last known location.
    EXPECT_EXIT(
        {
            loose->location = 8;
            obj_extract_self(loose);
        },
        any_exit, "obj_extract_self");
}

TEST_F(ObjectRecord, ABoulderStaysOnTopOfItsPile) {
    object *boulder = plain(kind_boulder);
    place_object(boulder, 10, 4);
    object *dagger = plain(kind_dagger);
    place_object(dagger, 10, 4);
    object *arrow = plain(kind_arrow);
    place_object(arrow, 10, 4);
    // Later arrivals are linked in below the boulder, newest first, so the pile reads boulder,
    // arrow, dagger. The floor list knows no such exception.
    EXPECT_EQ(object_piles[10][4], boulder);
    EXPECT_EQ(boulder->nexthere, arrow);
    EXPECT_EQ(arrow->nexthere, dagger);
    EXPECT_EQ(fobj, arrow);  // the floor list takes new objects at the front
    remove_object(boulder);
    EXPECT_EQ(object_piles[10][4], arrow);
    EXPECT_EQ(boulder->location, loc_free);
    dealloc_obj(boulder);
}

// Cursing a carried figurine starts its change, whatever its monster (the
// first kind of the table too); lifting the curse stops it again, and one on
// the floor never starts.
TEST_F(ObjectRecord, CursingACarriedFigurineStartsItsChange) {
    // The giant ant's index is 0, so a test for a kind above 0 would wrongly pass it over; no
    // monster is marked by -1, as the blank figurine below shows.
    for (int kind : {static_cast<int>(mk_giant_ant), static_cast<int>(mk_jackal)}) {
        object *fig = plain(kind_figurine);
        fig->corpse_kind = kind;
        // From here on the record addinv returns is used, since that is the one being carried.
        fig = addinv(fig);
        curse_object(fig);
        EXPECT_EQ(fig->timer_count, 1) << kind;
        uncurse_object(fig);
        EXPECT_EQ(fig->timer_count, 0) << kind;
        object *lying = plain(kind_figurine);
        lying->corpse_kind = kind;
        // The same kind and the same curse, but on the floor: only the place differs, so the
        // missing timer is due to that.
        place_object(lying, 5, 5);
        curse_object(lying);
        EXPECT_EQ(lying->timer_count, 0) << kind;
    }
    // A figurine of no monster has nothing to become.
    object *blank = plain(kind_figurine);
    blank->corpse_kind = -1;
    blank = addinv(blank);
    curse_object(blank);
    EXPECT_EQ(blank->timer_count, 0);
}

TEST_F(ObjectRecord, IdentifiersNeverTakeZero) {
    // The first dagger takes the largest id. Adding one wraps the counter round to 0, which is
    // skipped, so the second dagger gets 1.
    gflags.next_id = 0xFFFFFFFFu;
    object *last = kept(plain(kind_dagger));
    object *after = kept(plain(kind_dagger));
    EXPECT_EQ(last->id, 0xFFFFFFFFu);
    EXPECT_EQ(after->id, 1u);
}

TEST_F(ObjectRecord, ReplacingTakesTheOldPlaceEverywhere) {
    object *first = plain(kind_dagger);
    place_object(first, 2, 2);
    object *old_one = plain(kind_arrow);
    place_object(old_one, 2, 2);
    object *fresh = plain(kind_spear);
    // The old arrow heads both the floor list and the pile, so the list heads must be changed as
    // well as the links. It comes back as loc_free, as dealloc_obj requires.
    replace_object(old_one, fresh);
    EXPECT_EQ(fobj, fresh);
    EXPECT_EQ(fresh->next, first);
    EXPECT_EQ(object_piles[2][2], fresh);
    EXPECT_EQ(fresh->nexthere, first);
    EXPECT_EQ(fresh->location, loc_floor);
    EXPECT_EQ(old_one->location, loc_free);
    dealloc_obj(old_one);

    object *bag = kept(plain(kind_sack));
    object *inside = plain(kind_apple);
    add_to_container(bag, inside);
    object *pear = plain(kind_pear);
    // In a container the head of contents is changed and the newcomer's container pointer is set;
    // without that pointer it could not find its way back to the bag.
    replace_object(inside, pear);
    EXPECT_EQ(bag->contents, pear);
    EXPECT_EQ(pear->container, bag);
    dealloc_obj(inside);
}

TEST_F(ObjectRecord, MonsterIdsAndOwnNamesLiveInTheTail) {
    object *leash = plain(kind_figurine);
    place_object(leash, 7, 7);
    // The tail needs room, so the object may move to a new record. Callers must go on with the
    // returned pointer and drop the one they passed.
    object *moved = attach_monster_id(leash, 0x01020304u);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->attached_kind, attached_monster_id);
    EXPECT_EQ(moved->data_length, 4);
    // The id is stored low byte first, so 0x01020304 begins with 0x04.
    EXPECT_EQ(object_data(moved)[0], 0x04);
    EXPECT_EQ(object_piles[7][7], moved);  // the new record holds the old one's place
    EXPECT_EQ(fobj, moved);
    // An id of 0 is refused with a null result, so the pointer already held must not be
    // overwritten unchecked.
    EXPECT_EQ(attach_monster_id(moved, 0), nullptr);
    EXPECT_EQ(attached_monster(moved, false), nullptr);  // an id is no record
}

// ---- The stored image ----

std::vector<uint8_t> image_of(const object *o) {
    std::vector<uint8_t> bytes;
    // The writer gets the vector's address and fills it, so the vector is declared first and
    // outlives it.
    byte_writer out{&bytes};
    write_object_image(out, o);
    return bytes;
}

TEST_F(ObjectRecord, TheStoredImageIsTheDocumentedLayout) {
    object *o = kept(plain(kind_dagger, 3));
    o->id = 0x11223344u;
    o->x = 5;
    o->y = -2;
    o->enchantment = -3;
    o->letter = 'q';
    o->cursed = o->known = o->blessing_known = true;
    o->erosion = 2;
    o->erosion2 = 1;
    o->trapped = true;
    o->recharged = 5;
    o->greased = true;
    o->bypass = true;
    o->corpse_kind = -1;
    o->eaten = 7;
    o->age = 0x01020304;
    o->worn_mask = 0x100;
    std::vector<uint8_t> b = image_of(o);
    // That is 60 bytes of fields and 4 of slack. A tail goes in between, at offset 60, so an
    // object with a 6-byte name takes 70.
    ASSERT_EQ(b.size(), 64u);
    // Reads four bytes, lowest first. The top byte is made unsigned before the shift, because
    // shifting 0x80 or more by 24 places does not fit in a signed int.
    auto u32 = [&](size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24; };
    EXPECT_EQ(u32(12), 0x11223344u);
    EXPECT_EQ(b[16], 5);
    // Negative fields are stored in two's complement: -2 is 0xFE in one byte, the enchantment -3
    // is 0xFD, and the corpse kind -1 fills four bytes with 0xFF.
    EXPECT_EQ(b[17], 0xFE);
    EXPECT_EQ(b[18] | b[19] << 8, kind_dagger);
    EXPECT_EQ(u32(20), 30u);
    EXPECT_EQ(u32(24), 3u);
    EXPECT_EQ(b[28], 0xFD);
    EXPECT_EQ(b[29], weapon_class);
    EXPECT_EQ(b[30], 'q');
    EXPECT_EQ(b[34], 0x01 | 0x10 | 0x40);
    // Several small fields share a byte: erosion 2 in the low bits, erosion2 of 1 shifted up by
    // two, and the trapped bit, 2 + 4 + 128 = 0x86. The next byte holds recharged 5 and the
    // greased bit, 0x15.
    EXPECT_EQ(b[35], 2 | 1 << 2 | 0x80);
    EXPECT_EQ(b[36], 5 | 0x10);
    EXPECT_EQ(b[37], 1);
    EXPECT_EQ(u32(40), 0xFFFFFFFFu);
    EXPECT_EQ(u32(44), 7u);
    EXPECT_EQ(u32(48), 0x01020304u);
    EXPECT_EQ(b[52], 0);
    EXPECT_EQ(b[54] | b[55] << 8, 0);
    EXPECT_EQ(u32(56), 0x100u);
    EXPECT_EQ(u32(60), 0u);  // the slack

    byte_reader in(b.data(), b.size());
    // Starts as true so that the check below proves the reader has set it.
    bool has_contents = true;
    std::string error;
    object *back = kept(read_object_image(in, 0, &has_contents, &error));
    ASSERT_NE(back, nullptr) << error;
    EXPECT_FALSE(has_contents);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back->id, o->id);
    EXPECT_EQ(back->enchantment, -3);
    EXPECT_EQ(back->erosion2, 1);
    EXPECT_TRUE(back->trapped);
    EXPECT_FALSE(back->bypass);  // cleared on reading
    EXPECT_EQ(back->age, o->age);
    back->location = loc_free;
}

TEST_F(ObjectRecord, AStoredImageWithANameReadsBack) {
    object *o = plain(kind_long_sword);
    // Naming may hand back a different record, so only the returned one is kept.
    o = set_object_name(o, "Biter");
    kept(o);
    std::vector<uint8_t> b = image_of(o);
    // The name's 6 bytes are five letters and the closing zero.
    ASSERT_EQ(b.size(), 64u + 6u);
    EXPECT_EQ(b[52], 6);
    EXPECT_EQ(0, std::memcmp(b.data() + 60, "Biter", 6));
    byte_reader in(b.data(), b.size());
    bool has_contents;
    std::string error;
    // The tail length comes from the caller as well as from the image, and the two must agree; a 9
    // in place of this 6 is refused further down.
    object *back = kept(read_object_image(in, 6, &has_contents, &error));
    ASSERT_NE(back, nullptr) << error;
    EXPECT_STREQ(object_own_name(back), "Biter");
}

TEST_F(ObjectRecord, ADamagedImageIsRefused) {
    object *o = plain(kind_long_sword);
    o = kept(set_object_name(o, "Biter"));
    const std::vector<uint8_t> good = image_of(o);
    struct damage {
        const char *what;
        // The length handed to the reader, apart from the lengths in the image itself; 6 is the
        // right one here.
        int32_t tail;
        void (*spoil)(std::vector<uint8_t> &);
    };
    // Each row breaks one rule. The kind becomes 0x01B0, that is 432; byte 65 is the zero closing
    // a name that starts at 60, and 61 its second letter; two bytes of 0xFF read as -1. Clearing
    // byte 24 is enough to make the quantity 0, since one sword needs just the low byte.
    const damage cases[] = {
        {"a tail longer than the bytes", 6, [](std::vector<uint8_t> &b) { b.resize(b.size() - 1); }},
        {"a tail length that disagrees", 9, [](std::vector<uint8_t> &) {}},
        {"a negative tail length", -3, [](std::vector<uint8_t> &) {}},
        {"a kind past the table", 6, [](std::vector<uint8_t> &b) { b[18] = 0xB0, b[19] = 0x01; }},
        {"a class not the kind's", 6, [](std::vector<uint8_t> &b) { b[29] = potion_class; }},
        {"a location past the list", 6, [](std::vector<uint8_t> &b) { b[32] = 8; }},
        {"no items", 6, [](std::vector<uint8_t> &b) { b[24] = 0; }},
        {"a name without its zero", 6, [](std::vector<uint8_t> &b) { b[65] = 'x'; }},
        {"a zero inside the name", 6, [](std::vector<uint8_t> &b) { b[61] = 0; }},
        {"a negative data length", 6, [](std::vector<uint8_t> &b) { b[54] = 0xFF, b[55] = 0xFF; }},
    };
    for (const damage &d : cases) {
        SCOPED_TRACE(d.what);
        // Each row spoils a fresh copy, so no damage carries over to the next.
        std::vector<uint8_t> bytes = good;
        d.spoil(bytes);
        byte_reader in(bytes.data(), bytes.size());
        bool has_contents;
        std::string error;
        EXPECT_EQ(read_object_image(in, d.tail, &has_contents, &error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(in.pos, 0u);  // nothing consumed
    }
}

TEST_F(ObjectRecord, TheChainCheckReportsMisplacedObjects) {
    gflags.debug_mode = true;
    object *dagger = plain(kind_dagger);
    place_object(dagger, 4, 4);
    check_object_chains();
    EXPECT_TRUE(shown_lines().empty());
    // The dagger stays linked in the floor list while its location says buried. That is reported
    // twice, once for the list it is found in and once for the location.
    dagger->location = loc_buried;
    check_object_chains();
    ASSERT_EQ(shown_lines().size(), 2u);
    // rfind with start 0 can match only at the front, so a result of 0 means the line begins with
    // this text.
    EXPECT_EQ(shown_lines()[0].rfind("fobj sanity obj ", 0), 0u);
    EXPECT_NE(shown_lines()[0].find(" buried@(4,4): "), std::string::npos);
    EXPECT_EQ(shown_lines()[1].rfind("location sanity obj ", 0), 0u);
    // The dagger still lies on the floor list, so its location is put right again before the test
    // ends.
    dagger->location = loc_floor;
    EXPECT_STREQ(object_location_word(8), "unknown");
}

}  // namespace
