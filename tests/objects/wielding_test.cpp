// Wielding, exchanging, the quiver, two-weapon combat, welded weapons and
// the enchanting of the wielded weapon.

#include "core/random.h"
#include "tests/objects/worn_items_fixture.h"

namespace {

class Wielding : public WornTest {
protected:
    void SetUp() override {
        WornTest::SetUp();
        // The form decides whether two weapons may be used. The quiver test needs this one to pass
        // can_use_two_weapons, and TwoWeaponRefusals swaps in mk_human to be refused, so the
        // hero's kinds and hero_monster.kind have to change together.
        hero.own_kind = hero.polyform_kind = mk_valkyrie;
        hero_monster.kind = kind_of(mk_valkyrie);
        object_kinds[kind_dagger].flags |= kf_name_known;
        object_kinds[kind_long_sword].flags |= kf_name_known;
    }
};

TEST_F(Wielding, ACursedDaggerWeldsAndHoldsTheHand) {
    object *dagger = carry(kind_dagger, 0, true);
    // Cleared by hand, so that the check further down proves that the welding itself reveals the
    // curse.
    dagger->blessing_known = false;
    object *sword = carry(kind_long_sword);
    EXPECT_EQ(wield_object(dagger), 1);
    EXPECT_TRUE(said("The dagger welds itself to your hand!")) << all_said();
    EXPECT_TRUE(dagger->blessing_known);
    EXPECT_EQ(worn_weapon, dagger);

    shown_lines().clear();
    set_secondary_weapon(sword);
    EXPECT_EQ(swap_weapon_command(), 0);
    EXPECT_TRUE(said("Your dagger is welded to your hand!")) << all_said();
    EXPECT_EQ(worn_weapon, dagger);

    // The welded message is expected a second time. Without this clearing, the check below would
    // pass on the line left by the refused exchange.
    shown_lines().clear();
    // With the sword still in the secondary slot, choosing it would be an exchange. Emptying the
    // slot makes wield_command face the weld on the plain wielding path.
    set_secondary_weapon(nullptr);
    answer(std::string(1, sword->letter));
    EXPECT_EQ(wield_command(), 0);
    EXPECT_TRUE(said("Your dagger is welded to your hand!")) << all_said();
    EXPECT_EQ(worn_weapon, dagger);
}

TEST_F(Wielding, BareHandsAndTheShieldRule) {
    EXPECT_EQ(wield_object(nullptr), 0);
    EXPECT_TRUE(said("You are already empty handed.")) << all_said();
    Setworn(carry(kind_small_shield), worn_bit_shield);
    object *big = carry(kind_two_handed_sword);
    EXPECT_EQ(wield_object(big), 0);
    EXPECT_TRUE(said("You cannot wield a two-handed sword while wearing a shield.")) << all_said();
    EXPECT_EQ(worn_weapon, nullptr);
}

TEST_F(Wielding, WieldingTheSecondaryExchangesAndPushweaponKeepsTheOld) {
    object *dagger = carry(kind_dagger);
    object *sword = carry(kind_long_sword);
    wield_object(dagger);
    set_secondary_weapon(sword);
    // The chosen letter belongs to the secondary, so the two slots trade places: dagger and sword
    // become sword and dagger, and the dagger does not drop out of both.
    answer(std::string(1, sword->letter));
    EXPECT_EQ(wield_command(), 1);
    EXPECT_EQ(worn_weapon, sword);
    EXPECT_EQ(worn_alt_weapon, dagger);

    // The axe is in neither slot, so this is no exchange. With pushweapon on, the sword that
    // leaves the hand takes the secondary slot and pushes the dagger out of it.
    gflags.pushweapon = true;
    object *axe = carry(kind_axe);
    answer(std::string(1, axe->letter));
    wield_command();
    EXPECT_EQ(worn_weapon, axe);
    EXPECT_EQ(worn_alt_weapon, sword);
}

TEST_F(Wielding, ExchangingWithAnEmptySecondaryLeavesBareHands) {
    object *dagger = carry(kind_dagger);
    wield_object(dagger);
    shown_lines().clear();
    EXPECT_EQ(swap_weapon_command(), 1);
    EXPECT_EQ(worn_weapon, nullptr);
    EXPECT_EQ(worn_alt_weapon, dagger);
    EXPECT_TRUE(said("You are empty handed.")) << all_said();
    EXPECT_TRUE(bashing_pending);
}

TEST_F(Wielding, ARefusedExchangeLeavesBothSlotsAsTheyWere) {
    // Empty hands, a shield, and a two-handed sword readied as the secondary.
    Setworn(carry(kind_small_shield), worn_bit_shield);
    object *big = carry(kind_two_handed_sword);
    set_secondary_weapon(big);
    shown_lines().clear();
    EXPECT_EQ(swap_weapon_command(), 0);
    EXPECT_TRUE(said("You cannot wield a two-handed sword while wearing a shield.")) << all_said();
    EXPECT_EQ(worn_weapon, nullptr);
    EXPECT_EQ(worn_alt_weapon, big) << "the secondary stays readied";

    // The same refusal with a weapon in hand: the dagger must not have left the hand by the time
    // the two-handed sword is turned down.
    object *dagger = carry(kind_dagger);
    wield_object(dagger);
    EXPECT_EQ(swap_weapon_command(), 0);
    EXPECT_EQ(worn_weapon, dagger);
    EXPECT_EQ(worn_alt_weapon, big);
}

TEST_F(Wielding, TheQuiverTakesNoTimeAndEndsTwoWeaponCombatForTheSecondary) {
    object *dagger = carry(kind_dagger);
    object *other = carry(kind_elven_dagger);
    wield_object(dagger);
    set_secondary_weapon(other);
    ASSERT_TRUE(can_use_two_weapons()) << all_said();
    // Set directly instead of through a command; the assertion above makes sure that this state is
    // one the hero could really be in.
    hero.two_weapon = 1;
    answer(std::string(1, other->letter));
    EXPECT_EQ(quiver_command(), 0);
    EXPECT_EQ(worn_quiver, other);
    EXPECT_EQ(worn_alt_weapon, nullptr);
    EXPECT_EQ(hero.two_weapon, 0);
    EXPECT_TRUE(said("You can no longer use two weapons at once.")) << all_said();

    answer(std::string(1, dagger->letter));
    EXPECT_EQ(quiver_command(), 0);
    EXPECT_TRUE(said("That is already being used as a weapon!")) << all_said();
    answer("-");
    quiver_command();
    EXPECT_EQ(worn_quiver, nullptr);
    EXPECT_TRUE(said("You now have no ammunition readied.")) << all_said();
}

TEST_F(Wielding, TwoWeaponRefusals) {
    object *dagger = carry(kind_dagger);
    wield_object(dagger);
    EXPECT_FALSE(can_use_two_weapons());
    EXPECT_TRUE(said("Your left hand is empty.")) << all_said();
    object *big = carry(kind_two_handed_sword);
    set_secondary_weapon(big);
    EXPECT_FALSE(can_use_two_weapons());
    EXPECT_TRUE(said("Your two-handed sword isn't one-handed.")) << all_said();
    // A form with one weapon attack never fights with two.
    set_secondary_weapon(carry(kind_elven_dagger));
    hero.own_kind = hero.polyform_kind = mk_human;
    hero_monster.kind = kind_of(mk_human);
    EXPECT_FALSE(can_use_two_weapons());
    EXPECT_TRUE(said("Valkyries aren't able to use two weapons at once.")) << all_said();
}

TEST_F(Wielding, EnchantingPastFiveMayEvaporate) {
    int evaporated = 0;
    for (int trial = 0; trial < 300; ++trial) {
        object *dagger = carry(kind_dagger, 6);
        wield_object(dagger);
        enchant_wielded_weapon(nullptr, 1);
        if (worn_weapon) {
            EXPECT_EQ(worn_weapon->enchantment, 7);
            object *left = worn_weapon;
            // The slot is emptied first so that it never points at a freed object, and the dagger
            // leaves the inventory chain before it is freed. The next trial then starts with bare
            // hands.
            set_primary_weapon(nullptr);
            obj_extract_self(left);
            dealloc_obj(left);
        } else {
            ++evaporated;
        }
    }
    // The bounds lie evenly around 200, which is two in three of the 300 trials. The standard
    // deviation at that rate is about 8, so chance alone rarely breaks them.
    EXPECT_GT(evaporated, 170);
    EXPECT_LT(evaporated, 230);

    object *five = carry(kind_dagger, 5, true);
    // The curse is lifted while the dagger is wielded, so that it does not weld, and is put back
    // afterwards for the enchanting to remove. At exactly +5 the dagger must survive and reach +6.
    five->cursed = false;
    wield_object(five);
    five->cursed = true;
    EXPECT_EQ(enchant_wielded_weapon(nullptr, 1), 1);
    EXPECT_EQ(five->enchantment, 6);
    EXPECT_FALSE(five->cursed);
    EXPECT_TRUE(said("Your dagger glows blue for a moment.")) << all_said();
}

TEST_F(Wielding, EnchantingWithoutAWeaponIsAnOddFeeling) {
    EXPECT_EQ(enchant_wielded_weapon(nullptr, 1), 0);
    // A worm tooth changes kind instead of gaining the amount passed in. The object stays the same
    // one, so the old pointer is still good for checking the new kind and the lifted curse.
    object *tooth = carry(kind_worm_tooth, 0, true);
    wield_object(tooth);
    EXPECT_EQ(enchant_wielded_weapon(nullptr, 2), 1);
    EXPECT_EQ(tooth->kind, kind_crysknife);
    EXPECT_FALSE(tooth->cursed);
    EXPECT_TRUE(said("Your weapon seems sharper now.")) << all_said();
}

}  // namespace
