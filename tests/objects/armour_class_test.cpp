// The hero's armour class, rust and corrosion of worn things, and the
// monsters' choice of armour with the properties and speed it gives.

#include "core/random.h"
#include "tests/objects/worn_items_fixture.h"

namespace {

using ArmourClass = WornTest;

// For each row the suit goes on, the class is computed twice, with and without it, and the result
// is compared. Starting from 10, the class drops by the kind's value plus the enchantment, less
// the erosion. Plate mail is worth 7, so +3 gives 10 - 10 = 0, erosion 3 brings that back up to 3,
// and -2 gives 10 - 5 = 5. On the jacket, erosion eats up the kind's own value but leaves the +2,
// hence 10 - 2 = 8.
TEST_F(ArmourClass, WornPiecesRingsAndProtectionLowerIt) {
    struct row {
        int kind, enchantment, erosion, erosion2, expected;
    } rows[] = {
        {kind_plate_mail, 3, 0, 0, 0},
        {kind_plate_mail, 3, 3, 0, 3},
        {kind_plate_mail, 3, 1, 3, 3},  // the worse of the two erosions counts
        {kind_leather_jacket, 2, 3, 0, 8},  // erosion never takes more than the kind's value
        {kind_plate_mail, -2, 0, 0, 5},
    };
    for (const row &r : rows) {
        object *suit = carry(r.kind, r.enchantment);
        suit->erosion = static_cast<uint8_t>(r.erosion);
        suit->erosion2 = static_cast<uint8_t>(r.erosion2);
        Setworn(suit, worn_bit_armor);
        // Cleared before both computations, so the check at the end of the pass shows that at
        // least one of them asked for the status line to be redrawn.
        gflags.status_redraw = false;
        EXPECT_EQ(compute_hero_ac(), r.expected) << r.kind << " " << r.enchantment << " " << r.erosion;
        EXPECT_EQ(hero.armour_class, r.expected);
        // Taking the suit off brings back the bare hero's 10 and keeps one row's armour out of the
        // next.
        Setworn(nullptr, worn_bit_armor);
        EXPECT_EQ(compute_hero_ac(), 10);
        EXPECT_TRUE(gflags.status_redraw);
    }
}

// The steps build on one another, since nothing is taken off or reset between them: the rings
// first, then divine protection, then the spell's.
TEST_F(ArmourClass, RingsDivineAndSpellProtection) {
    Setworn(carry(kind_ring_protection, 2), worn_bit_left_ring);
    Setworn(carry(kind_ring_protection, -1), worn_bit_right_ring);
    // The enchantments add up with their signs: 10 - 2 + 1 = 9.
    EXPECT_EQ(compute_hero_ac(), 9);
    // Divine protection counts only while the protection property has a
    // lasting source; the rings alone do not bring it in.
    hero.divine_protection = 4;
    EXPECT_EQ(compute_hero_ac(), 9);
    hero.properties[prop_protection].intrinsic |= from_outside;
    // Now that the property has an intrinsic source the 4 points count: 9 - 4 = 5.
    EXPECT_EQ(compute_hero_ac(), 5);
    hero.spell_protection = 3;
    EXPECT_EQ(compute_hero_ac(), 2);
    hero.spell_protection = 200;
    // The plain sum would be 5 - 200 = -195. The result stops at -128, the lowest value a signed
    // 8-bit number can hold.
    EXPECT_EQ(compute_hero_ac(), -128);
}

TEST_F(ArmourClass, RustAndCorrosionByMaterialAndProofing) {
    // The messages checked below call the piece a "helmet", so its kind is marked as known by name
    // first.
    object_kinds[kind_helmet].flags |= kf_name_known;
    object *helmet = carry(kind_helmet);  // iron
    Setworn(helmet, worn_bit_helmet);
    // With false as the second argument iron rusts. The three calls take the erosion from 0 to 3
    // one step at a time, and each step has its own wording.
    rust_or_corrode_object(helmet, false, false);
    rust_or_corrode_object(helmet, false, false);
    rust_or_corrode_object(helmet, false, false);
    EXPECT_EQ(helmet->erosion, 3);
    EXPECT_TRUE(said("Your helmet rusts!")) << all_said();
    EXPECT_TRUE(said("Your helmet rusts further!"));
    EXPECT_TRUE(said("Your helmet rusts completely!"));
    shown_lines().clear();
    // Erosion is already at its top value of 3, so a fourth call leaves the number alone and only
    // reports the state.
    rust_or_corrode_object(helmet, false, false);
    EXPECT_EQ(helmet->erosion, 3);
    EXPECT_TRUE(said("Your helmet looks completely rusty.")) << all_said();

    // A proofed piece: told once with verbose off, silent once the proofing is known.
    gflags.verbose = false;
    object *proofed = carry(kind_dwarvish_iron_helm);
    proofed->erodeproof = true;
    rust_or_corrode_object(proofed, false, false);
    // "not affected." is 13 characters long, so finding it at size - 13 means that the last line
    // ends with it. The name given to the helm is left out of the check, as its kind was not
    // marked as known.
    EXPECT_EQ(shown_lines().back().find("not affected."), shown_lines().back().size() - 13) << all_said();
    EXPECT_TRUE(proofed->proofing_known);
    // The first call has set proofing_known. With verbose still off the second must add no line,
    // which is checked by comparing the number of lines.
    size_t told = shown_lines().size();
    rust_or_corrode_object(proofed, false, false);
    EXPECT_EQ(shown_lines().size(), told);
    EXPECT_EQ(proofed->erosion, 0);

    // Leather never rusts; copper corrodes but does not rust.
    object *cloak = carry(kind_leather_cloak);
    // Verbose is still off, yet the cloak's line is shown: the silence above needs a piece whose
    // proofing is known.
    rust_or_corrode_object(cloak, false, false);
    EXPECT_EQ(cloak->erosion, 0);
    EXPECT_TRUE(said("Your leather cloak is not affected.")) << all_said();
}

// The third argument decides whether a scroll fades. The object is changed in place, so its first
// kind is stored before the calls. Subtracting 1 picks the kind numbered just before blank paper,
// so that the change can be seen.
TEST_F(ArmourClass, ScrollsFadeOnlyWhenAsked) {
    object *scroll = carry(kind_scroll_blank_paper - 1);
    int kind = scroll->kind;
    rust_or_corrode_object(scroll, false, false);
    EXPECT_EQ(scroll->kind, kind);
    rust_or_corrode_object(scroll, false, true);
    EXPECT_EQ(scroll->kind, kind_scroll_blank_paper);
}

TEST_F(ArmourClass, TheHerosBootsAreNeverErodedButAMonstersAre) {
    Setworn(carry(kind_iron_shoes), worn_bit_boots);
    // A null monster means the hero. Twenty calls are made rather than one, so that erosion that
    // struck the boots only now and then would very likely show.
    for (int i = 0; i < 20; ++i) erode_worn_armor(nullptr, false);
    EXPECT_EQ(worn_boots->erosion, 0);

    monster *m = creature(mk_hill_orc);
    object *shoes = give(m, kind_iron_shoes);
    // Being worn is recorded twice, in the object's mask and in the monster's. Both are set by
    // hand here because mon_wear_armor is not used, and they have to agree.
    shoes->worn_mask = worn_bit_boots;
    m->worn_mask = worn_bit_boots;
    erode_worn_armor(m, false);
    EXPECT_EQ(shoes->erosion, 1);
}

TEST_F(ArmourClass, RandomPieceIsTheOuterLayerOrAnotherSlot) {
    Setworn(carry(kind_plate_mail), worn_bit_armor);
    Setworn(carry(kind_leather_cloak), worn_bit_cloak);
    // The cloak covers the mail, so the mail is not picked while the cloak is on.
    EXPECT_EQ(random_worn_armor(nullptr), worn_cloak);
    Setworn(carry(kind_helmet), worn_bit_helmet);
    int helmets = 0;
    // The bounds lie 40 either side of 100, a quarter of the 400 picks, so the helmet is expected
    // about one time in four. The spread of such a count is about 8.7, which makes a chance
    // failure very unlikely, while an even split would give about 200 and fail.
    for (int i = 0; i < 400; ++i) {
        object *pick = random_worn_armor(nullptr);
        EXPECT_TRUE(pick == worn_cloak || pick == worn_helmet);
        helmets += pick == worn_helmet;
    }
    EXPECT_GT(helmets, 60);
    EXPECT_LT(helmets, 140);
}

using MonsterArmour = WornTest;

// A piece is judged by its kind's value plus its enchantment. Studded leather is worth 3, so at +3
// it reaches 6 and loses to plain plate mail at 7. At +4 it also reaches 7, and then the order in
// the monster's inventory decides.
TEST_F(MonsterArmour, TheBestValueWinsAndTiesKeepTheFirstFound) {
    monster *m = creature(mk_hill_orc);
    give(m, kind_studded_leather_armor, 3);
    object *plate = give(m, kind_plate_mail, 0);
    mon_wear_armor(m, true);
    EXPECT_EQ(mon_worn_in_slot(m, worn_bit_armor), plate);
    EXPECT_EQ(mon_armor_class(m), m->kind->armour_class - 7);

    monster *other = creature(mk_hill_orc);
    object *first = give(other, kind_plate_mail, 0);
    give(other, kind_studded_leather_armor, 4);
    mon_wear_armor(other, true);
    // add_to_minv puts new objects at the head: the studded armour is met first.
    object *met_first = other->minvent;
    EXPECT_EQ(mon_worn_in_slot(other, worn_bit_armor), met_first);
    EXPECT_NE(first, nullptr);
}

// By enchantment the shoes at +2 beat the boots at -3, so the boots can win only through the extra
// weight given to speed. A monster that is already fast gains nothing from them and takes the
// shoes.
TEST_F(MonsterArmour, SpeedBootsCountMoreForTheNotYetFast) {
    monster *m = creature(mk_hill_orc);
    object *speed = give(m, kind_speed_boots, -3);
    give(m, kind_iron_shoes, 2);
    mon_wear_armor(m, true);
    EXPECT_EQ(mon_worn_in_slot(m, worn_bit_boots), speed);
    EXPECT_EQ(m->speed, speed_fast);
    // The boots change only the speed in force. The permanent speed keeps its old value, which is
    // what the monster falls back to without them.
    EXPECT_EQ(m->permanent_speed, speed_normal);

    monster *fast = creature(mk_hill_orc);
    fast->permanent_speed = fast->speed = speed_fast;
    give(fast, kind_speed_boots, -3);
    object *shoes = give(fast, kind_iron_shoes, 2);
    mon_wear_armor(fast, true);
    EXPECT_EQ(mon_worn_in_slot(fast, worn_bit_boots), shoes);

    // Losing the boots leaves a permanently fast monster fast, a normal one normal.
    mon_worn_property(m, speed, false, true);
    m->worn_mask &= ~worn_bit_boots;
    speed->worn_mask = 0;
    // The 0 asks for no step up or down, it only settles the speed afresh. It comes after both
    // masks are cleared, so that the boots no longer count as worn.
    change_monster_speed(m, 0, nullptr);
    EXPECT_EQ(m->speed, speed_normal);
}

// Both worn pieces are put on by hand, and a rival is given for each slot. The +3 iron helm would
// be the better helmet, but the cursed one blocks its slot, and a worn amulet is not exchanged for
// another.
TEST_F(MonsterArmour, CursedPiecesAndAmuletsStay) {
    monster *m = creature(mk_hill_orc);
    object *cursed = give(m, kind_orcish_helm, 0);
    cursed->cursed = true;
    cursed->worn_mask = worn_bit_helmet;
    m->worn_mask |= worn_bit_helmet;
    give(m, kind_dwarvish_iron_helm, 3);
    object *amulet = give(m, kind_amulet_of_reflection);
    amulet->worn_mask = worn_bit_amulet;
    m->worn_mask |= worn_bit_amulet;
    object *saving = give(m, kind_amulet_of_life_saving);
    mon_wear_armor(m, true);
    EXPECT_EQ(mon_worn_in_slot(m, worn_bit_helmet), cursed);
    EXPECT_EQ(mon_worn_in_slot(m, worn_bit_amulet), amulet);
    EXPECT_EQ(saving->worn_mask, 0u);
}

TEST_F(MonsterArmour, PuttingOnTakesTheDelaysButNotAtCreation) {
    monster *m = creature(mk_hill_orc);
    object *cloak = give(m, kind_orcish_cloak);
    cloak->worn_mask = worn_bit_cloak;
    m->worn_mask = worn_bit_cloak;
    give(m, kind_plate_mail);
    // One slot is filled directly, with the creation argument false, so that the timer holds the
    // delay of this single change.
    mon_wear_slot(m, worn_bit_armor, false, false);
    EXPECT_FALSE(m->can_move);
    EXPECT_EQ(m->paralysis_timer, 7);  // 2 for the cloak over it, 5 for the mail
    // Still busy: nothing more goes on.
    give(m, kind_elven_leather_helm);
    mon_wear_slot(m, worn_bit_helmet, false, false);
    EXPECT_EQ(mon_worn_in_slot(m, worn_bit_helmet), nullptr);

    // The same cloak and mail at creation: the mail still goes on under the cloak, but no delay is
    // charged.
    monster *born = creature(mk_hill_orc);
    object *bc = give(born, kind_orcish_cloak);
    bc->worn_mask = worn_bit_cloak;
    born->worn_mask = worn_bit_cloak;
    give(born, kind_plate_mail);
    mon_wear_armor(born, true);
    EXPECT_EQ(born->paralysis_timer, 0);
    EXPECT_NE(mon_worn_in_slot(born, worn_bit_armor), nullptr);
}

TEST_F(MonsterArmour, WhoWearsWhat) {
    // Animals and handless kinds wear nothing; a mindless one only a mummy or
    // the skeleton, and only at creation.
    for (int kind : {static_cast<int>(mk_jackal), static_cast<int>(mk_human_zombie)}) {
        monster *m = creature(kind);
        give(m, kind_leather_armor);
        mon_wear_armor(m, true);
        EXPECT_EQ(m->worn_mask, 0u) << kind;
    }
    monster *skeleton = creature(mk_skeleton);
    give(skeleton, kind_leather_armor);
    // The refusal has to be tried first, because the creation call that follows leaves the armour
    // on.
    mon_wear_armor(skeleton, false);
    EXPECT_EQ(skeleton->worn_mask, 0u);
    mon_wear_armor(skeleton, true);
    EXPECT_EQ(skeleton->worn_mask, worn_bit_armor);
}

TEST_F(MonsterArmour, WornResistancesComeAndGo) {
    monster *m = creature(mk_hill_orc);
    object *smock = give(m, kind_alchemy_smock);
    object *amulet = give(m, kind_amulet_versus_poison);
    smock->worn_mask = worn_bit_cloak;
    amulet->worn_mask = worn_bit_amulet;
    m->worn_mask = worn_bit_cloak | worn_bit_amulet;
    // The masks were set by hand, so the resistance has to be switched on separately for each
    // piece.
    mon_worn_property(m, smock, true, true);
    mon_worn_property(m, amulet, true, true);
    EXPECT_TRUE(m->resistances & mres::poison);
    // Another worn source keeps the resistance; the last one takes it.
    mon_drop_worn_item(m, smock);
    EXPECT_TRUE(m->resistances & mres::poison);
    mon_drop_worn_item(m, amulet);
    EXPECT_FALSE(m->resistances & mres::poison);
    EXPECT_EQ(m->worn_mask, 0u);
    EXPECT_EQ(amulet->location, loc_floor);

    // A resistance of the kind itself stays.
    monster *dwarf = creature(mk_dwarf);
    dwarf->resistances |= mres::fire;
    object *ring = give(dwarf, kind_ring_fire_resistance);
    mon_worn_property(dwarf, ring, false, true);
    // The fire bit was set by hand on this one monster. Taking the ring's property away must leave
    // just what the kind itself has, so the check compares with the kind's record and not with a
    // fixed answer.
    EXPECT_EQ((dwarf->resistances & mres::fire) != 0, (dwarf->kind->resistances & mres::fire) != 0);
}

// Each call starts from the speed the last one left: 2 makes it fast, -3 takes that back to
// normal, -2 makes it slow, and 1 lifts slow only as far as normal.
TEST_F(MonsterArmour, LastingSpeedChangesNeverTalk) {
    monster *m = creature(mk_hill_orc);
    change_monster_speed(m, 2, nullptr);
    EXPECT_EQ(m->speed, speed_fast);
    change_monster_speed(m, -3, nullptr);
    EXPECT_EQ(m->permanent_speed, speed_normal);
    change_monster_speed(m, -2, nullptr);
    EXPECT_EQ(m->speed, speed_slow);
    change_monster_speed(m, 1, nullptr);
    EXPECT_EQ(m->speed, speed_normal);
    EXPECT_TRUE(shown_lines().empty());
}

// Each refusal differs from the fitting pair in one point: first the piece is not elven, then the
// wearer is no hobbit.
TEST_F(MonsterArmour, ElvenPiecesFitHobbits) {
    monster *hobbit = creature(mk_hobbit);
    monster *orc = creature(mk_hill_orc);
    object *coat = kept(plain(kind_elven_mithril_coat));
    object *plate = kept(plain(kind_plate_mail));
    EXPECT_TRUE(elven_armor_fits_hobbit(hobbit, coat));
    EXPECT_FALSE(elven_armor_fits_hobbit(hobbit, plate));
    EXPECT_FALSE(elven_armor_fits_hobbit(orc, coat));
}

}  // namespace

namespace {

using MonsterFormChange = WornTest;

TEST_F(MonsterFormChange, AVortexLosesCloakAndBootsToTheFloor) {
    monster *m = creature(mk_hill_orc);
    // The monster needs a place on the map, since the pieces end up on the floor.
    m->x = 10;
    m->y = 5;
    object *cloak = give(m, kind_orcish_cloak);
    object *boots = give(m, kind_iron_shoes);
    object *helmet = give(m, kind_orcish_helm);
    mon_wear_armor(m, true);
    ASSERT_EQ(m->worn_mask, worn_bit_cloak | worn_bit_boots | worn_bit_helmet);
    set_monster_kind(m, kind_of(mk_dust_vortex), 0);
    // The new kind is set first, because the fit of each worn piece is judged against the form the
    // monster now has.
    mon_armor_size_change(m, false);
    EXPECT_EQ(cloak->location, loc_floor);
    EXPECT_EQ(boots->location, loc_floor);
    EXPECT_EQ(helmet->location, loc_floor);  // no hands: the helmet falls too
    EXPECT_EQ(m->worn_mask, 0u);
    EXPECT_EQ(m->minvent, nullptr);
}

TEST_F(MonsterFormChange, ADragonKeepsNoArmourButItsOwnHideGoesQuietly) {
    monster *m = creature(mk_hill_orc);
    m->x = 10;
    m->y = 5;
    give(m, kind_gray_dragon_scale_mail);
    mon_wear_armor(m, true);
    ASSERT_EQ(m->worn_mask, worn_bit_armor);
    set_monster_kind(m, kind_of(mk_gray_dragon), 0);
    mon_armor_size_change(m, false);
    // Its own scales are not burst: nothing is heard breaking, but the
    // dragon takes them in and neither wears nor carries them.
    EXPECT_FALSE(said("You hear a cracking sound.")) << all_said();
    EXPECT_EQ(mon_worn_in_slot(m, worn_bit_armor), nullptr);
    EXPECT_EQ(m->worn_mask, 0u);
    EXPECT_EQ(m->minvent, nullptr);
    monster *other = creature(mk_hill_orc);
    other->x = 11;
    other->y = 5;
    object *plate = give(other, kind_plate_mail);
    mon_wear_armor(other, true);
    set_monster_kind(other, kind_of(mk_gray_dragon), 0);
    mon_armor_size_change(other, false);
    // This case has to follow the quiet one, whose check would fail if the sound were already
    // among the shown lines.
    EXPECT_TRUE(said("You hear a cracking sound.")) << all_said();
    EXPECT_EQ(mon_worn_in_slot(other, worn_bit_armor), nullptr);
    (void)plate;
}

}  // namespace
