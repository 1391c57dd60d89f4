// Monsters attacking the hero: the to-hit number and the slot dice, the
// engulfed hero, the displaced image, armour that cancels a blow's effect,
// acid and stun blows, weapon choice and wielding, the swallow timer and the
// ways out of an engulfer.

#include <string>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/calendar.h"
#include "storage/game_end.h"
#include "display/monster_names.h"
#include "magic/magic.h"
#include "monsters/monster_turn.h"
#include "objects/object_names.h"
#include "objects/artifacts.h"
#include "core/game.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "core/light_sources.h"
#include "dungeon/doors.h"
#include "dungeon/level.h"
#include "objects/inventory.h"
#include "tests/core/movement_fixture.h"

namespace {

// The hero stands at (15, 8) in a lit room and the usual attacker at (16, 8). Most tests either
// run a whole round through monster_attacks_hero or apply one slot through
// monster_hit_effect_on_hero, which leaves out the to-hit roll.
class MonsterAttacks : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(10, 5, 30, 12);
        place_hero(15, 8);
    }
    // A monster next to the hero that knows where the hero is, with the
    // attacks given (the rest of its kind a jackal's).
    monster *attacker(std::initializer_list<attack_spec> attacks, int level = 0) {
        // The kind is copied so that changing its attacks leaves the shared table alone.
        kind = *kind_of(mk_jackal);
        // The jackal's own attacks are wiped first, so slots that the caller does not list stay
        // empty.
        for (attack_spec &a : kind.attacks) a = attack_spec{};
        int i = 0;
        // The list is copied slot by slot from the front, so it must not be longer than the kind's
        // attack array.
        for (const attack_spec &a : attacks) kind.attacks[i++] = a;
        monster *m = put_monster(mk_jackal, 16, 8);
        m->kind = &kind;
        m->level = static_cast<uint8_t>(level);
        // The attack is aimed at the believed square. It is set to the hero's real one here, and
        // the displaced image test moves it away.
        m->believed_x = 15;
        m->believed_y = 8;
        m->hit_points = m->max_hit_points = 50;
        return m;
    }
    // The monster points at this member and holds no copy of it. A test can therefore change an
    // attack of a monster already placed, and a second call of attacker changes the kind of the
    // first monster too.
    monster_kind kind{};
};

// The target is 10 plus the monster's level plus the armour class, so level 3 against class 10
// gives 10 + 3 + 10 = 23.
TEST_F(MonsterAttacks, ToHitFollowsTheArmourClassWithAFloorOfOne) {
    monster *m = attacker({{attack_bite, damage_physical, 1, 2}}, 3);
    hero.armour_class = 10;
    EXPECT_EQ(monster_to_hit(m), 23);
    hero.armour_class = 0;
    EXPECT_EQ(monster_to_hit(m), 13);
    // A negative armour class takes off a random part of itself, from 1 to 10 here. At level 0
    // that leaves 9 down to 0, and the 0 is raised to 1.
    hero.armour_class = -10;
    m->level = 0;
    int lowest = 99, highest = -99;
    for (int i = 0; i < 400; ++i) {
        int t = monster_to_hit(m);
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
    }
    EXPECT_EQ(lowest, 1) << "10 - 10 is raised to 1";
    EXPECT_EQ(highest, 9);
    multi_turns = -3;
    hero.armour_class = 10;
    // Level 0 against class 10 gives 20, and the helpless hero adds 4.
    EXPECT_EQ(monster_to_hit(m), 24) << "a helpless hero is easier to hit";
    multi_turns = 0;
    m->trapped = true;
    m->can_see = false;
    // Back at the base of 20, the two handicaps together take off 4.
    EXPECT_EQ(monster_to_hit(m), 16) << "blind and trapped: two subtractions";
}

TEST_F(MonsterAttacks, TheFirstSlotRollsATwentySidedDieAndAnEqualRollJustMisses) {
    // To-hit 20 against slot 0's d20: only a 20 fails, as a near miss.
    monster *m = attacker({{attack_bite, damage_physical, 1, 1}});
    int near = 0;
    for (int i = 0; i < 300; ++i) {
        // The lines are cleared before each round so that said() answers for this attack only.
        movement_lines().clear();
        hero.hp = 30;
        monster_attacks_hero(m);
        ASSERT_FALSE(said("The jackal misses.")) << "slot 0 cannot roll above 20";
        if (said("The jackal just misses!")) ++near;
        else EXPECT_TRUE(said("The jackal bites!")) << all_lines();
    }
    // One roll in twenty is a near miss, so about 15 are expected in 300, and the limits are wide
    // on both sides.
    EXPECT_GT(near, 3);
    EXPECT_LT(near, 40);
    // In slot 5 the die goes to 25: the same to-hit misses outright too.
    monster *late = attacker({{}, {}, {}, {}, {}, {attack_bite, damage_physical, 1, 1}});
    bool missed = false;
    for (int i = 0; i < 300 && !missed; ++i) {
        movement_lines().clear();
        hero.hp = 30;
        monster_attacks_hero(late);
        missed = said("The jackal misses.");
    }
    EXPECT_TRUE(missed);
}

// A second disease attack is turned into a stun only when an earlier slot with disease has landed.
// The changed attack goes into scratch, so the kind itself keeps its disease slots.
TEST_F(MonsterAttacks, DiseaseAfterALandedDiseaseSlotStunsInstead) {
    monster_kind k{};
    k.attacks[0] = {attack_touch, damage_disease, 2, 4};
    k.attacks[1] = {attack_touch, damage_disease, 2, 4};
    attack_spec scratch;
    // Only slot 0 is marked as landed; the remaining entries are zero.
    int landed[kind_attack_count] = {1};
    int missed[kind_attack_count] = {0};
    EXPECT_EQ(effective_attack(&k, 1, landed, &scratch)->damage, damage_stun);
    // The damage type is replaced but the dice stay those of the original slot.
    EXPECT_EQ(effective_attack(&k, 1, landed, &scratch)->dice, 2);
    EXPECT_EQ(effective_attack(&k, 1, missed, &scratch)->damage, damage_disease);
    // Slot 0 has no earlier slot to look back on, so it stays a disease even when its own entry
    // says that it landed.
    EXPECT_EQ(effective_attack(&k, 0, landed, &scratch)->damage, damage_disease);
}

TEST_F(MonsterAttacks, AnEngulfedHeroIsAttackedOnlyByTheEngulfersEngulfSlots) {
    monster *engulfer = put_monster(mk_fog_cloud, 15, 8);
    monster *other = attacker({{attack_bite, damage_physical, 1, 4}});
    // Being engulfed takes three fields that belong together: the state bit, the holder and the
    // number of turns left.
    hero.state_bits |= state_engulfed;
    hero.holder = engulfer;
    hero.engulfed_turns = 10;
    // Any monster but the holder does nothing at all, neither a blow nor a line.
    EXPECT_EQ(monster_attacks_hero(other), 0);
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
    EXPECT_EQ(hero.hp, 30);
    monster_attacks_hero(engulfer);
    // The timer goes from 10 to 9 in the engulfer's own attack, so the attack round is what moves
    // the hero towards release.
    EXPECT_EQ(hero.engulfed_turns, 9) << "one engulf slot counts the timer down";
    hero.state_bits |= state_invulnerable;
    multi_turns = -3;  // praying
    monster_attacks_hero(engulfer);
    EXPECT_EQ(hero.engulfed_turns, 9) << "a praying hero is not attacked at all";
    // The state was set by hand, so it is taken back by hand before the fixture closes the level.
    hero.state_bits = 0;
    hero.holder = nullptr;
    multi_turns = 0;
}

TEST_F(MonsterAttacks, AMonsterAimingAtADisplacedImageMissesWildly) {
    monster *m = attacker({{attack_claw, damage_physical, 1, 4}, {attack_bite, damage_physical, 1, 4}});
    hero.properties[prop_displaced].intrinsic = from_outside;
    // The monster stands at 16 and believes the hero to be at 17, so it strikes away from the real
    // hero at 15.
    m->believed_x = 17;  // next to the monster, not the hero's square
    m->believed_y = 8;
    monster_attacks_hero(m);
    // Each of the two slots wastes its blow and tells so, which makes two equal lines for one
    // round.
    EXPECT_EQ(times_said("The jackal strikes at your displaced image and misses you!"), 2) << all_lines();
    EXPECT_EQ(hero.hp, 30);
}

TEST_F(MonsterAttacks, ArmourCancelsTheEffectButOneTimeInFiftyItGetsThrough) {
    monster *m = attacker({{attack_touch, damage_cold, 1, 4}});
    // True means that the special effect gets through.
    EXPECT_TRUE(blow_uncancelled(m)) << "no armour worn: nothing cancels";
    object *cloak = carry(kind_cloak_of_protection);
    ASSERT_EQ(object_kinds[cloak->kind].aux_level, 3);
    // The mask is set directly, without Setworn, because the cancellation level is read from what
    // is marked as worn.
    cloak->worn_mask = worn_bit_cloak;
    EXPECT_EQ(armor_cancellation_level(&hero_monster), 3);
    int through = 0;
    // Each true counts as 1. One in fifty of 20000 is 400, well inside the limits of 250 and 560.
    for (int i = 0; i < 20000; ++i) through += blow_uncancelled(m);
    EXPECT_GT(through, 250);
    EXPECT_LT(through, 560);
    cloak->worn_mask = 0;
    // The cloak is off again by now, so the attacker's own cancellation is the only thing left to
    // stop the effect.
    m->cancelled = true;
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(blow_uncancelled(m)) << "a cancelled attacker never gets through";
}

TEST_F(MonsterAttacks, AcidBurnsWithATabInTheMessageUnlessResisted) {
    // Two dice of one side always give 2, so the damage is known although the effect itself is a
    // matter of chance.
    monster *m = attacker({{attack_bite, damage_acid, 2, 1}});
    bool burned = false;
    // The acid does not burn with each blow, so the loop goes on until the line appears and gives
    // up after 100 tries. Hit points are refilled each time, which makes the check below count the
    // last blow only.
    for (int i = 0; i < 100 && !burned; ++i) {
        hero.hp = 30;
        movement_lines().clear();
        monster_hit_effect_on_hero(m, &kind.attacks[0]);
        burned = said("You're covered in acid!\tIt burns!");
    }
    ASSERT_TRUE(burned);
    EXPECT_EQ(hero.hp, 28);
    hero.properties[prop_acid_resistance].intrinsic = from_outside;
    bool harmless = false;
    for (int i = 0; i < 100 && !harmless; ++i) {
        hero.hp = 30;
        movement_lines().clear();
        monster_hit_effect_on_hero(m, &kind.attacks[0]);
        harmless = said("You're covered in acid, but it seems harmless.");
        // The resistant hero loses nothing in any of the blows, including those that tell no line.
        ASSERT_EQ(hero.hp, 30);
    }
    EXPECT_TRUE(harmless);
}

// Seven one-sided dice fix the damage at 7. A blow that does not stun takes the hero from 30 to
// 23; the one that stuns is halved by integer division, 7 / 2 = 3, and leaves 27.
TEST_F(MonsterAttacks, AStunningBlowHalvesItsDamage) {
    monster *m = attacker({{attack_claw, damage_stun, 7, 1}});
    for (int i = 0; i < 100 && !hero_stunned(); ++i) {
        hero.hp = 30;
        monster_hit_effect_on_hero(m, &kind.attacks[0]);
        if (!hero_stunned()) {
            EXPECT_EQ(hero.hp, 23);
        }
    }
    ASSERT_TRUE(hero_stunned());
    EXPECT_EQ(hero.hp, 27) << "7 halved is 3";
}

TEST_F(MonsterAttacks, APriestsQuestHelmetHalvesWhatUndeadAndDemonsDo) {
    hero_role = role_table[role_priest];
    object *helm = make_object(kind_helmet, false, false);
    // Carrying the quest artifact's number is enough to make this ordinary helmet the artifact.
    helm->artifact = static_cast<uint8_t>(hero_role.quest_artifact);
    helm = addinv(helm);
    Setworn(helm, worn_bit_helmet);
    hero.armour_class = 5;
    // The damage is always 8, and it is halved to 4 only when the attacker is undead or a demon,
    // the hero is a priest and the helmet is the quest artifact. The last three rows each break
    // one of these conditions.
    struct { uint32_t flags2; bool priest; bool quest_helm; int lost; } cases[] = {
        {mf2::demon, true, true, 4},
        {mf2::undead, true, true, 4},
        {0, true, true, 8},
        {mf2::demon, false, true, 8},
        {mf2::demon, true, false, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags2 << c.priest << c.quest_helm);
        monster *m = attacker({{attack_claw, damage_physical, 8, 1}});
        // The flags are set after attacker() has run, because that call copies the jackal's kind
        // afresh.
        kind.flags2 = c.flags2;
        hero_role = role_table[c.priest ? role_priest : role_valkyrie];
        helm->artifact = c.quest_helm ? static_cast<uint8_t>(role_table[role_priest].quest_artifact) : 0;
        if ((c.flags2 & mf2::undead) && is_midnight()) continue;  // the undead hit twice at midnight
        hero.hp = hero.hp_max = 50;
        monster_hit_effect_on_hero(m, &kind.attacks[0]);
        EXPECT_EQ(50 - hero.hp, c.lost);
        // The square is emptied so that the next case can put its attacker there.
        remove_monster_at(16, 8);
    }
}

// A hero in another form: a kick on a thick hide does nothing and says
// nothing; an armed monster keeps its bare slots off a cockatrice unless it
// is confused.
TEST_F(MonsterAttacks, AFormsHideAndTouchDecideWhichSlotsAct) {
    // Suitable kinds are looked up by their properties and not named: the first one with a thick
    // hide, and the first that strikes with a weapon in slot 0 and also has a physical claw.
    int thick = -1, armed_clawer = -1;
    for (int k = 0; k < monster_kind_count; ++k) {
        const monster_kind *mk = kind_of(k);
        if (thick < 0 && kind_has1(mk, mf1::thick_hide)) thick = k;
        bool weapon = false, claw = false;
        for (const attack_spec &a : mk->attacks) {
            weapon |= a.type == attack_weapon;
            claw |= a.type == attack_claw && a.damage == damage_physical;
        }
        if (armed_clawer < 0 && weapon && claw && mk->attacks[0].type == attack_weapon) armed_clawer = k;
    }
    ASSERT_GE(thick, 0);
    ASSERT_GE(armed_clawer, 0);
    std::string clawer = kind_of(armed_clawer)->name;

    // A pony kicks and bites: on a thick hide only the bite shows.
    hero.polyform_kind = static_cast<int16_t>(thick);
    hero_monster.kind = kind_of(thick);
    // A hero in another form loses that form's hit points first, so 500 keep the form through all
    // the blows.
    hero.polyform_hp = hero.polyform_hp_max = 500;
    hero.armour_class = 10;
    monster *pony = put_monster(mk_pony, 16, 8);
    // Level 30 against armour class 10 gives a target of 50, beyond any slot's die. The pony
    // cannot miss, so a kick without a line was stopped by the hide.
    pony->level = 30;
    pony->believed_x = 15;
    pony->believed_y = 8;
    for (int i = 0; i < 5; ++i) monster_attacks_hero(pony);
    EXPECT_EQ(all_lines().find("kicks"), std::string::npos) << all_lines();
    EXPECT_EQ(all_lines().find("misses"), std::string::npos) << all_lines();
    EXPECT_NE(all_lines().find("bites"), std::string::npos) << all_lines();
    // The next part starts each round with its own SetUp, so the level used so far is closed here.
    TearDown();

    for (bool confused : {false, true}) {
        SCOPED_TRACE(confused ? "confused" : "clear-headed");
        SetUp();
        hero.polyform_kind = mk_cockatrice;
        hero_monster.kind = kind_of(mk_cockatrice);
        hero.polyform_hp = hero.polyform_hp_max = 500;
        hero.armour_class = 10;
        monster *m = put_monster(armed_clawer, 16, 8);
        m->level = 30;
        m->believed_x = 15;
        m->believed_y = 8;
        m->hit_points = m->max_hit_points = 500;
        object *club = make_object(kind_club, false, false);
        club->cursed = false;
        add_to_minv(m, club);
        // The club is in hand from the start, so the armed monster has a weapon blow to use and
        // need not touch the cockatrice.
        m->wielded = club;
        club->worn_mask = worn_bit_weapon;
        m->weapon_check = 0;
        m->confused = confused;
        monster_attacks_hero(m);
        // Each weapon blow "swings" first; a bare slot's hit has no swing.
        int hits = 0, swings = 0;
        for (const std::string &l : movement_lines()) {
            hits += l.find(" hits!") != std::string::npos;
            swings += l.find(" swings ") != std::string::npos;
        }
        // A bare claw shows up as a hit without a swing, or as the monster turning to stone from
        // the touch. Two hits with two swings, for example, mean that no claw was used.
        bool clawed = hits > swings || all_lines().find("turns to stone") != std::string::npos;
        EXPECT_EQ(clawed, confused) << clawer << ": " << all_lines();
        TearDown();
    }
    SetUp();
}

// A monster hiding under an object comes out when it strikes: told unless
// telepathy showed it, with "something" for what a blind hero never saw.
TEST_F(MonsterAttacks, AHiderComingOutToStrikeIsToldUnlessTelepathyShowedIt) {
    struct {
        const char *how;
        bool blind, telepathic, object_seen;
        const char *line;  // none: no line
    } cases[] = {
        {"seeing", false, false, true, "A snake was hidden under a dagger!"},
        {"blind, the dagger seen before", true, false, true, "A snake was hidden under a dagger!"},
        {"blind, the dagger never seen", true, false, false, "A snake was hidden under something!"},
        {"blind and telepathic", true, true, true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        SetUp();
        hero.hp = hero.hp_max = 100;
        object *dagger = put(kind_dagger, 16, 8);
        // Whether the hero has seen the dagger before decides if a blind hero is told "a dagger"
        // or "something".
        dagger->appearance_seen = c.object_seen;
        monster *m = put_monster(mk_snake, 16, 8);
        m->hidden = true;
        if (c.blind) hero.properties[prop_blinded].intrinsic = 100;
        if (c.telepathic) hero.properties[prop_telepathy].intrinsic = from_outside;
        // The effect is applied directly, so the coming out is tested without a to-hit roll that
        // could miss.
        monster_hit_effect_on_hero(m, &m->kind->attacks[0]);
        EXPECT_FALSE(m->hidden);
        bool any = all_lines().find("was hidden under") != std::string::npos;
        if (c.line) {
            EXPECT_TRUE(said(c.line)) << all_lines();
        } else {
            EXPECT_FALSE(any) << all_lines();
        }
        hero.properties[prop_blinded].intrinsic = 0;
        hero.properties[prop_telepathy].intrinsic = 0;
        TearDown();
    }
    SetUp();
}

// Two things must agree: the table of types that have an effect on the hero, and what the blow
// costs. A type without an effect deals nothing, even though its dice would give 5.
TEST_F(MonsterAttacks, EachDamageTypeHasItsEffectAndTheOthersDealNothing) {
    struct row {
        int damage;
        bool made;
    };
    const row rows[] = {
        {damage_physical, true},      {damage_fire, true},         {damage_poison_con, true},
        {damage_corrode, true},       {damage_steal_amulet, true}, {damage_curse, true},
        {damage_magic_missile, false}, {damage_disintegrate, false}, {9, false},
        {damage_digest, false},       {damage_hallucinate, false}, {damage_mage_spell, false},
        {damage_random_breath, false}, {254, false},                {-1, false},
        {256, false},
    };
    // The rows go beyond the byte in which a kind stores its damage type. Neither -1 nor 256 may
    // be taken for a known type, though 256 cut down to a byte would be 0.
    for (const row &r : rows) EXPECT_EQ(hero_blow_effect_made(r.damage), r.made) << "damage type " << r.damage;

    monster *m = attacker({{attack_bite, damage_digest, 5, 1}, {attack_bite, damage_rust, 3, 1}});
    hero.hp = 30;
    EXPECT_EQ(monster_hit_effect_on_hero(m, &kind.attacks[0]), blow_done);
    EXPECT_EQ(hero.hp, 30) << "a type without an effect on the hero deals no damage";
    // Three one-sided dice take 3 of the 30 hit points, with no armour worn that could rust.
    EXPECT_EQ(monster_hit_effect_on_hero(m, &kind.attacks[1]), blow_done);
    EXPECT_EQ(hero.hp, 27) << "rust wears armour and leaves the blow's damage as it is";
}

// The blows that wear and rob: by damage type, what the blow changes on an
// unprotected hero, and that the protection named stops it.
TEST_F(MonsterAttacks, RustCorrosionAndRotWearTheArmourUnlessItIsProofOrTheAttackerCancelled) {
    struct row {
        int damage;
        int armour_kind;
        uint32_t slot;
        bool secondary;  // rot and corrosion raise the second erosion level
    } rows[] = {
        {damage_rust, kind_helmet, worn_bit_helmet, false},
        {damage_corrode, kind_helmet, worn_bit_helmet, true},
        {damage_decay, kind_leather_armor, worn_bit_armor, true},
    };
    // One attacker serves all the rows. Its kind is the fixture's member, so writing the damage
    // type in the loop changes the monster already on the map.
    monster *m = attacker({{attack_touch, damage_rust, 1, 1}});
    for (const row &r : rows) {
        kind.attacks[0].damage = static_cast<uint8_t>(r.damage);
        m->cancelled = false;
        object *piece = carry(r.armour_kind);
        Setworn(piece, r.slot);
        // Forty blows are enough to wear the piece down to level 3, where it stays however many
        // more land.
        for (int i = 0; i < 40; ++i) {
            hero.hp = 30;
            monster_hit_effect_on_hero(m, &kind.attacks[0]);
        }
        EXPECT_EQ(r.secondary ? piece->erosion2 : piece->erosion, 3) << "damage type " << r.damage;
        EXPECT_EQ(r.secondary ? piece->erosion : piece->erosion2, 0) << "damage type " << r.damage;

        object *proof = carry(r.armour_kind);
        // The slot is emptied before the next piece goes in, so the worn-out one is properly taken
        // off first.
        Setworn(nullptr, r.slot);
        Setworn(proof, r.slot);
        proof->erodeproof = true;
        m->cancelled = false;
        for (int i = 0; i < 40; ++i) {
            hero.hp = 30;
            monster_hit_effect_on_hero(m, &kind.attacks[0]);
        }
        EXPECT_EQ(proof->erosion + proof->erosion2, 0) << "an erosion-proof piece never wears";
        // The proofing is removed so that in the last part only the cancelled attacker can be the
        // reason for a whole piece.
        proof->erodeproof = false;
        m->cancelled = true;
        for (int i = 0; i < 40; ++i) {
            hero.hp = 30;
            monster_hit_effect_on_hero(m, &kind.attacks[0]);
        }
        EXPECT_EQ(proof->erosion + proof->erosion2, 0) << "a cancelled attacker wears nothing";
        Setworn(nullptr, r.slot);
    }
}

// The same bite is tried on bare legs, through iron shoes, from a cancelled attacker and at a
// levitating hero, and each situation has a line of its own.
TEST_F(MonsterAttacks, WoundedLegsByWhatCoversThem) {
    monster *m = attacker({{attack_bite, damage_wound_legs, 1, 1}});
    hero.hp = 30;
    monster_hit_effect_on_hero(m, &kind.attacks[0]);
    EXPECT_TRUE(said("The jackal pricks your right leg!") || said("The jackal pricks your left leg!")) << all_lines();
    EXPECT_TRUE(has_property(prop_wounded_legs));

    // Boots scratch four times in five with no damage; iron shoes leave a part bare.
    object *boots = carry(kind_iron_shoes);
    Setworn(boots, worn_bit_boots);
    int scratched = 0, through = 0, exposed = 0;
    // Half of the 400 bites find the exposed part, which makes 200. Of the other 200 one in five
    // goes through, which makes 40, and the remaining 160 only scratch.
    for (int i = 0; i < 400; ++i) {
        movement_lines().clear();
        hero.hp = 30;
        monster_hit_effect_on_hero(m, &kind.attacks[0]);
        if (all_lines().find("scratches your") != std::string::npos) {
            ++scratched;
            EXPECT_EQ(hero.hp, 30);
        }
        if (all_lines().find("pricks through your") != std::string::npos) ++through;
        if (all_lines().find("pricks the exposed part of your") != std::string::npos) ++exposed;
    }
    EXPECT_NEAR(exposed, 200, 40);
    EXPECT_NEAR(through, 40, 20);
    EXPECT_NEAR(scratched, 160, 35);

    movement_lines().clear();
    // The shoes are still worn, but a cancelled attacker does not get as far as testing them.
    m->cancelled = true;
    hero.hp = 30;
    monster_hit_effect_on_hero(m, &kind.attacks[0]);
    EXPECT_NE(all_lines().find("nuzzles against your"), std::string::npos) << all_lines();
    m->cancelled = false;
    movement_lines().clear();
    // A levitating hero's legs are out of reach, so the cancellation is lifted first and the
    // failure is due to the height alone.
    hero.properties[prop_levitation].intrinsic = from_outside;
    hero.hp = 30;
    monster_hit_effect_on_hero(m, &kind.attacks[0]);
    EXPECT_NE(all_lines().find("tries to reach your"), std::string::npos) << all_lines();
    EXPECT_EQ(hero.hp, 30);
    hero.properties[prop_levitation].intrinsic = 0;
}

TEST_F(MonsterAttacks, TenBrainEatingBlowsCostIntelligenceUnlessAHelmetBlocksThem) {
    monster *m = attacker({{attack_tentacle, damage_eat_brain, 1, 1}});
    hero.attributes.attr_current[attr_int] = hero.attributes.attr_max[attr_int] = 18;
    for (int i = 0; i < 10; ++i) {
        hero.hp = 30;
        monster_hit_effect_on_hero(m, &kind.attacks[0]);
    }
    // Ten blows at one point or more each bring 18 down to 8 or lower.
    EXPECT_LE(hero.attributes.attr_current[attr_int], 8) << "each blow costs 1 or 2";
    EXPECT_TRUE(said("Your brain is eaten!"));

    hero.attributes.attr_current[attr_int] = 18;
    object *helmet = carry(kind_helmet);
    Setworn(helmet, worn_bit_helmet);
    int blocked = 0;
    for (int i = 0; i < 160; ++i) {
        movement_lines().clear();
        hero.hp = 30;
        // Intelligence is set back before each blow, so a blow that gets through cannot add up
        // with later ones and the blocked case can be compared with 18.
        hero.attributes.attr_current[attr_int] = 18;
        monster_hit_effect_on_hero(m, &kind.attacks[0]);
        if (said("Your helmet blocks the attack to your head.")) {
            ++blocked;
            EXPECT_EQ(hero.attributes.attr_current[attr_int], 18);
        }
    }
    // Seven in eight of 160 is 140.
    EXPECT_NEAR(blocked, 140, 15) << "seven times in eight";

    // A greased helmet lets the tentacles slip.
    helmet->greased = true;
    // Only one blow is tried here, so the helmet is made uncursed to let the grease work without
    // fail.
    helmet->cursed = false;
    movement_lines().clear();
    hero.hp = 30;
    monster_hit_effect_on_hero(m, &kind.attacks[0]);
    EXPECT_NE(all_lines().find("grabs you, but cannot hold onto your greased"), std::string::npos) << all_lines();
}

// Two separate rules share one attacker: grease on a cloak defeats a hug, and the gremlin's curse
// depends on the time of day.
TEST_F(MonsterAttacks, AGreasedCloakLetsAHugSlipAndAGremlinCursesOnlyByNight) {
    monster *m = attacker({{attack_hug, damage_physical, 1, 1}});
    object *cloak = carry(kind_leather_cloak);
    Setworn(cloak, worn_bit_cloak);
    cloak->greased = true;
    bool slipped = false;
    for (int i = 0; i < 40 && !slipped; ++i) {
        movement_lines().clear();
        // The hold is cleared before each hug so that each try starts with a free hero and the
        // check after it speaks for that hug alone.
        hero.holder = nullptr;
        hero.hp = 30;
        monster_hit_effect_on_hero(m, &kind.attacks[0]);
        slipped = all_lines().find("grabs you, but cannot hold onto your greased") != std::string::npos;
        EXPECT_EQ(hero.holder, nullptr) << "a greased cloak is never held";
    }
    EXPECT_TRUE(slipped);
    hero.holder = nullptr;

    m->kind = kind_of(mk_gremlin);
    // The curse is given as a separate attack, because the monster now points at the gremlin's
    // entry in the kind table and not at the fixture's member.
    const attack_spec curse{attack_claw, damage_curse, 1, 1};
    for (int i = 0; i < 200; ++i) {
        movement_lines().clear();
        hero.hp = 30;
        monster_hit_effect_on_hero(m, &curse);
        // The hour comes from the calendar, so this check takes effect only when the test runs by
        // day.
        if (!is_night()) {
            ASSERT_FALSE(said("The gremlin chuckles.")) << "a gremlin's curse works only at night";
        }
    }
}

TEST_F(MonsterAttacks, MedusasGazeComesBackFromAReflectingHeroAndStonesHer) {
    // Medusa stands three squares away: a gaze needs sight and no contact.
    monster *medusa = put_monster(mk_medusa, 18, 8);
    medusa->hit_points = medusa->max_hit_points = 40;
    const attack_spec *gaze = nullptr;
    // The gaze is looked up by its type, so the test does not depend on which slot holds it.
    for (const attack_spec &a : medusa->kind->attacks)
        if (a.type == attack_gaze) gaze = &a;
    ASSERT_NE(gaze, nullptr);
    object *amulet = carry(kind_amulet_of_reflection);
    Setworn(amulet, worn_bit_amulet);
    // Reflection is confirmed before the gaze, because without it the hero would be the one turned
    // to stone.
    ASSERT_TRUE(has_property(prop_reflection));
    hero.hp = 30;
    // A hero stoned here would end the game, and with it the test.
    int result = gaze_at_hero(medusa, gaze);
    EXPECT_TRUE(said("Medusa's gaze is reflected by your medallion.")) << all_lines();
    EXPECT_TRUE(said("Medusa is turned to stone!")) << all_lines();
    EXPECT_EQ(result, blow_attacker_died);
}

// A flesh golem is not killed by petrification but changes into a stone golem, so the gaze works
// without ending the game.
TEST_F(MonsterAttacks, AGolemHeroMeetingMedusasGazeBecomesAStoneGolem) {
    monster *medusa = put_monster(mk_medusa, 18, 8);
    const attack_spec *gaze = nullptr;
    for (const attack_spec &a : medusa->kind->attacks)
        if (a.type == attack_gaze) gaze = &a;
    ASSERT_NE(gaze, nullptr);
    hero.hp = hero.hp_max = 500;
    ASSERT_TRUE(take_monster_form(mk_flesh_golem));
    // The change of form tells lines of its own, which are cleared so that only those of the gaze
    // are left.
    movement_lines().clear();
    // A hero stoned here would end the game, and with it the test.
    gaze_at_hero(medusa, gaze);
    EXPECT_TRUE(said("You meet Medusa's gaze.")) << all_lines();
    EXPECT_EQ(hero.polyform_kind, mk_stone_golem) << all_lines();
    EXPECT_FALSE(said("You turn to stone...")) << all_lines();
}

// The bare hand and the Frost Brand must both let the fire through. The second shows that wielding
// some artifact is not enough; it has to be one that guards against this kind of damage.
TEST_F(MonsterAttacks, AWieldedArtifactGuardingAgainstTheBlastShieldsTheHero) {
    struct {
        const char *artifact;
        bool unaffected;
    } cases[] = {
        {nullptr, false},
        {"Frost Brand", false},
        {"Fire Brand", true},
    };
    // Sword and name are kept across the rounds, because one sword serves both artifact cases.
    object *sword = nullptr;
    const char *named = nullptr;
    for (const auto &c : cases) {
        hero.hp = hero.hp_max = 500;
        if (c.artifact) {
            if (!sword) {
                sword = carry(kind_long_sword);
                Setworn(sword, worn_bit_weapon);
            }
            // The earlier artifact name is taken off before the next is given, so the sword is
            // never two artifacts at once.
            if (named) set_artifact_by_name(sword, named, false);
            set_artifact_by_name(sword, c.artifact, true);
            named = c.artifact;
        }
        monster *sphere = put_monster(mk_flaming_sphere, 16, 8);
        ASSERT_EQ(sphere->kind->attacks[0].type, attack_explode);
        movement_lines().clear();
        monster_explodes_at_hero(sphere, &sphere->kind->attacks[0], true);
        EXPECT_EQ(said("You seem unaffected by it."), c.unaffected) << (c.artifact ? c.artifact : "bare") << all_lines();
        // The line and the hit points have to agree: full health exactly when the hero is told of
        // being unaffected.
        EXPECT_EQ(hero.hp == 500, c.unaffected) << all_lines();
    }
}

TEST_F(MonsterAttacks, AWieldedArtifactGuardingAgainstLycanthropyKeepsTheBiteFromTakingHold) {
    for (bool guarded : {false, true}) {
        // A value of -1 stands for a hero without lycanthropy, so each round starts uninfected.
        hero.lycanthropy_kind = -1;
        object *saber = carry(kind_silver_saber);
        if (guarded) set_artifact_by_name(saber, "Werebane", true);
        Setworn(saber, worn_bit_weapon);
        monster *wolf = put_monster(mk_werewolf, 16, 8);
        const attack_spec *bite = &wolf->kind->attacks[0];
        ASSERT_EQ(bite->damage, damage_lycanthropy);
        int fevers = 0;
        // The bite takes hold only some of the time, so up to 40 seeds are tried, ending at the
        // first infection. With the guarding sword all 40 must pass without one.
        for (uint32_t seed = 1; seed <= 40 && hero.lycanthropy_kind < 0; ++seed) {
            seed_random(seed);
            hero.hp = hero.hp_max = 500;
            movement_lines().clear();
            monster_hit_effect_on_hero(wolf, bite);
            fevers += said("You feel feverish.");
        }
        EXPECT_EQ(fevers > 0, !guarded) << all_lines();
        EXPECT_EQ(hero.lycanthropy_kind >= 0, !guarded);
        // The werewolf, the wielded sword and the artifact name are all undone, since both rounds
        // share one level.
        remove_monster_at(16, 8);
        Setworn(nullptr, worn_bit_weapon);
        if (guarded) set_artifact_by_name(saber, "Werebane", false);
    }
}

TEST_F(MonsterAttacks, AnEnergyDrainingBlowTellsTheHeroAndEatsIntoHerMaximum) {
    // Four one-sided dice always drain 4, one more than the 3 points of energy the hero is given.
    monster *m = attacker({{attack_touch, damage_drain_energy, 4, 1}});
    bool drained = false;
    for (uint32_t seed = 1; seed <= 40 && !drained; ++seed) {
        seed_random(seed);
        hero.hp = hero.hp_max = 500;
        hero.energy = 3;
        hero.energy_max = 30;
        movement_lines().clear();
        monster_hit_effect_on_hero(m, &kind.attacks[0]);
        // Not each blow drains, so the energy is watched and the loop ends at the first loss, with
        // the hero's values still those of that blow.
        drained = hero.energy < 3;
    }
    ASSERT_TRUE(drained);
    EXPECT_TRUE(said("You feel your magical energy drain away!")) << all_lines();
    // Four points against three: the one more comes off the maximum.
    EXPECT_EQ(hero.energy, 0);
    EXPECT_EQ(hero.energy_max, 29);
}

TEST_F(MonsterAttacks, ANurseSparesADressedHealerWithAWordAndHitsAnyoneElseDressed) {
    struct {
        int role;
        long turn;
        bool spoken;
        bool hurt;
    } cases[] = {
        {role_healer, 10, true, false},
        {role_healer, 11, false, false},  // the word comes every fifth turn only
        {role_valkyrie, 10, false, true},
    };
    // Armour is worn in all three cases. It is what keeps the nurse from healing, so only the role
    // and the turn decide what follows.
    object *armour = carry(kind_leather_armor);
    Setworn(armour, worn_bit_armor);
    // The nurse's words are heard only with sound on.
    gflags.sound = true;
    for (const auto &c : cases) {
        hero_role = role_table[c.role];
        // Turn 10 is a multiple of five and turn 11 is not, which is the only difference between
        // the first two rows.
        turn_count = c.turn;
        monster *nurse = put_monster(mk_nurse, 16, 8);
        const attack_spec *touch = &nurse->kind->attacks[0];
        ASSERT_EQ(touch->damage, damage_heal);
        hero.hp = hero.hp_max = 500;
        hero.armour_class = 10;
        bool hurt = false;
        // The loop stops at the first wound. For the healer none may come in ten tries, and each
        // harmless touch has to match the expected words or silence.
        for (uint32_t seed = 1; seed <= 10 && !hurt; ++seed) {
            seed_random(seed);
            movement_lines().clear();
            monster_hit_effect_on_hero(nurse, touch);
            hurt = hero.hp < 500;
            if (!hurt) {
                EXPECT_EQ(said("\"Doc, I can't help you unless you cooperate.\""), c.spoken) << all_lines();
            }
        }
        EXPECT_EQ(hurt, c.hurt) << c.role << all_lines();
        remove_monster_at(16, 8);
    }
}

TEST_F(MonsterAttacks, AFireBlowThatGetsThroughBurnsTheSlimeAway) {
    monster *m = attacker({{attack_touch, damage_fire, 1, 1}});
    // The loop below applies the blow directly and plays no turns, so the slime cannot simply run
    // out while the test is waiting for the fire.
    set_property_timeout(prop_slimed, 8);
    m->cancelled = true;
    hero.hp = 30;
    monster_hit_effect_on_hero(m, &kind.attacks[0]);
    EXPECT_TRUE(has_property(prop_slimed)) << "a cancelled blow burns nothing";
    m->cancelled = false;
    // Fire resistance protects the hero's hit points but not the slime, which must burn away all
    // the same.
    hero.properties[prop_fire_resistance].intrinsic = from_outside;
    for (int i = 0; i < 60 && has_property(prop_slimed); ++i) {
        hero.hp = 30;
        monster_hit_effect_on_hero(m, &kind.attacks[0]);
    }
    EXPECT_FALSE(has_property(prop_slimed));
    EXPECT_TRUE(said("The slime that covers you is burned away!")) << all_lines();
}

// Three things have to come together for the drowning: the attacker stands in water, it already
// holds the hero, and the hero cannot breathe water. The attack type decides and not the kind,
// which is why a jackal can do it.
TEST_F(MonsterAttacks, AnEelHoldingTheHeroFromTheWaterDrownsItUnlessItSwims) {
    monster *m = attacker({{attack_touch, damage_wrap, 1, 1}});
    set(16, 8, terrain_pool);
    hero.holder = m;
    hero.properties[prop_magical_breathing].intrinsic = from_outside;
    hero.hp = 30;
    monster_hit_effect_on_hero(m, &kind.attacks[0]);
    EXPECT_FALSE(said("The jackal drowns you...")) << "breathing water, the hero lives";
    // Taking the breathing away is the only change between the blow that is survived and the one
    // that kills.
    hero.properties[prop_magical_breathing].intrinsic = 0;
    hero.hp = 30;
    // The drowning ends the game, and the test's exit point reports it.
    EXPECT_THROW(monster_hit_effect_on_hero(m, &kind.attacks[0]), std::exception);
    EXPECT_TRUE(said("The jackal drowns you...")) << all_lines();
    // The cause of death names both the water and the attacker, and it can still be read after the
    // exception.
    EXPECT_STREQ(killer_text, "pool of water by a jackal");
}

TEST_F(MonsterAttacks, AnEngulferBlindingAnAlreadyBlindHeroAddsATurn) {
    // The hero is blind before the attack, so the single turn from the 1d1 blow must be added to
    // the 100 and must not replace them.
    set_blindness(100, false);
    monster *m = attacker({{attack_engulf, damage_blind, 1, 1}});
    hero.hp = 30;
    engulf_hero(m, &kind.attacks[0]);
    EXPECT_GE(property_timeout(prop_blinded), 100u) << "a long blindness is never cut short";
}

TEST_F(MonsterAttacks, WeaponChoiceAndWielding) {
    monster *m = put_monster(mk_hill_orc, 20, 8);
    object *corpse = make_object(kind_corpse, false, false);
    corpse->corpse_kind = mk_cockatrice;
    add_to_minv(m, corpse);
    // The corpse is the only thing carried, so refusing it leaves no choice at all.
    EXPECT_EQ(choose_melee_weapon(m), nullptr) << "no gloves: never the cockatrice corpse";
    // Marking the gloves as worn in the monster's mask is enough for the choice; no glove object
    // is needed.
    m->worn_mask |= worn_bit_gloves;
    EXPECT_EQ(choose_melee_weapon(m), corpse);
    m->worn_mask = 0;
    object *dagger = make_object(kind_dagger, false, false);
    dagger->cursed = false;
    add_to_minv(m, dagger);
    m->weapon_check = 3;
    // The expected line is built before the dagger is wielded, so the name in it is the one the
    // dagger has at that moment.
    std::string wields = std::string(monster_the_name_cap(m)) + " wields " + object_full_name(dagger) + "!";
    EXPECT_EQ(monster_wields_chosen(m), 1);
    EXPECT_EQ(m->wielded, dagger);
    EXPECT_EQ(m->weapon_check, 1);
    EXPECT_EQ(last_message, wields);
    // Wielding it again changes nothing.
    m->weapon_check = 3;
    // The result 1 above stands for a change of weapon; 0 means that the chosen one was already in
    // hand.
    EXPECT_EQ(monster_wields_chosen(m), 0);
}

// What a monster throws or fires: a cursed weapon stuck in its hand keeps
// it from all ammunition but that of the stuck launcher, and the stuck
// weapon and artifacts are never thrown.
TEST_F(MonsterAttacks, AStuckCursedWeaponLeavesOnlyWhatNeedsNoOtherLauncher) {
    struct Case {
        const char *what;
        int wielded;        // cursed and stuck (weapon_check 0); -1 none
        // Empty places are skipped, so a row may list fewer than three things.
        int carried[3];     // 0 ends
        int artifact_kind;  // one carried kind made an artifact, or 0
        int chosen;         // the kind chosen, or -1 for none
    };
    const Case cases[] = {
        {"arrows and a bow under a stuck dagger", kind_dagger, {kind_arrow, kind_bow, 0}, 0, -1},
        {"arrows and a spear under a stuck dagger", kind_dagger, {kind_arrow, kind_bow, kind_spear}, 0, kind_spear},
        {"arrows for the stuck bow itself", kind_bow, {kind_arrow, 0, 0}, 0, kind_arrow},
        {"only the stuck dagger", kind_dagger, {0, 0, 0}, 0, -1},
        {"an artifact dagger", -1, {kind_dagger, 0, 0}, kind_dagger, -1},
        {"a plain dagger", -1, {kind_dagger, 0, 0}, 0, kind_dagger},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        monster *m = put_monster(mk_hill_orc, 20, 8);
        // The orc believes the hero to be in its own row, five squares off, so a missile has a
        // straight line to follow.
        m->believed_x = 15;
        m->believed_y = 8;
        for (int k : c.carried) {
            if (!k) continue;
            object *o = make_object(k, false, false);
            // Carried things are made uncursed so that only the wielded weapon of a row can be
            // stuck.
            o->cursed = false;
            if (k == c.artifact_kind) o->artifact = 1;
            add_to_minv(m, o);
        }
        if (c.wielded >= 0) {
            object *w = make_object(c.wielded, false, false);
            w->cursed = true;
            add_to_minv(m, w);
            m->wielded = w;
            w->worn_mask = worn_bit_weapon;
            // The curse, the worn mask and this value together make the weapon count as stuck.
            m->weapon_check = 0;
        }
        object *choice = choose_ranged_weapon(m);
        if (c.chosen < 0) {
            EXPECT_EQ(choice, nullptr);
        } else {
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->kind, c.chosen);
            // The stuck weapon may decide what can be shot, as the bow does for its arrows, but it
            // must not be the missile itself.
            EXPECT_NE(choice, m->wielded);
        }
        remove_monster_at(20, 8);
    }
}

TEST_F(MonsterAttacks, APoleWeaponWithinThirteenSquaredAndInSight) {
    struct Case {
        int x, y;
        bool walled;
        bool pole;
    } cases[] = {
        {18, 10, false, true},   // 3 and 2: 13
        {19, 8, false, false},   // 4 and 0: 16, the nearest beyond
        {18, 10, true, false},   // 13, behind stone
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.walled ? " walled" : ""));
        SetUp();
        if (c.walled)
            for (int y = 7; y <= 11; ++y) set(17, y, terrain_stone);
        place_hero(15, 8);
        monster *m = put_monster(mk_hill_giant, c.x, c.y);
        m->believed_x = 15;
        m->believed_y = 8;
        object *halberd = make_object(kind_halberd, false, false);
        halberd->cursed = false;
        add_to_minv(m, halberd);
        object *choice = choose_ranged_weapon(m);
        EXPECT_EQ(choice == halberd, c.pole);
        if (c.pole) {
            // The choice has a second result besides the returned object: chosen_launcher names
            // what must be in hand for the attack, which for a pole weapon is the weapon itself.
            EXPECT_EQ(chosen_launcher, halberd) << "wielded to be used";
        }
        TearDown();
    }
    SetUp();
}

// The giant's pack grows step by step: a two-handed sword alone is taken, with a shield it is
// refused, and a club then fills the free hand.
TEST_F(MonsterAttacks, AShieldedGiantStillTakesAClubButNoTwoHandedSword) {
    monster *giant = put_monster(mk_hill_giant, 20, 8);
    object *sword = make_object(kind_two_handed_sword, false, false);
    sword->cursed = false;
    add_to_minv(giant, sword);
    EXPECT_EQ(choose_melee_weapon(giant), sword) << "strong and unshielded";
    object *shield = make_object(kind_large_shield, false, false);
    add_to_minv(giant, shield);
    // The shield counts as worn through two masks, its own and the monster's, and both are set by
    // hand.
    shield->worn_mask = worn_bit_shield;
    giant->worn_mask |= worn_bit_shield;
    EXPECT_EQ(choose_melee_weapon(giant), nullptr) << "a shield leaves no hand for it";
    object *club = make_object(kind_club, false, false);
    club->cursed = false;
    add_to_minv(giant, club);
    EXPECT_EQ(choose_melee_weapon(giant), club);
}

// The time is a die of 25 less the level, halved, plus 10 less the armour class, and at least 2.
// For level 25 and class 0 nothing is left of the die, so the result is 0 + 10 = 10 each time.
TEST_F(MonsterAttacks, TheSwallowTimerByLevelAndArmourClass) {
    struct {
        int level, armour_class, lowest, highest;
    } cases[] = {
        {0, 10, 2, 12},    // d25 halved, at least 2
        {0, -10, 20, 32},  // the same plus 20
        {30, 10, 2, 2},    // minus (d5 halved): always the floor
        {25, 0, 10, 10},
    };
    for (const auto &c : cases) {
        int lowest = 99, highest = -99;
        // The lowest and highest values are compared exactly, so enough draws are made for both
        // ends of the range to turn up.
        for (int i = 0; i < 500; ++i) {
            int t = swallow_time(c.level, c.armour_class);
            lowest = std::min(lowest, t);
            highest = std::max(highest, t);
        }
        EXPECT_EQ(lowest, c.lowest) << "level " << c.level << " AC " << c.armour_class;
        EXPECT_EQ(highest, c.highest) << "level " << c.level << " AC " << c.armour_class;
    }
}

TEST_F(MonsterAttacks, ExpulsionMessagesByTheEngulfersKind) {
    struct {
        int kind;
        const char *text;
    } cases[] = {
        {mk_ice_vortex, "You get expelled from the ice vortex in a blast of frost!"},
        {mk_energy_vortex, "You get expelled from the energy vortex in a shower of sparks!"},
        {mk_fog_cloud, "You get expelled from the fog cloud!"},
        {mk_lurker_above, "You get expelled from the lurker above with a squelch!"},
        {mk_purple_worm, "You get regurgitated!"},
    };
    for (const auto &c : cases) {
        // The engulfer shares the hero's square, as it does after a real swallowing, and the state
        // bit and the holder are set to match.
        monster *m = put_monster(c.kind, hero.x, hero.y);
        hero.state_bits |= state_engulfed;
        hero.holder = m;
        movement_lines().clear();
        expel_hero(m, m->kind, true);
        EXPECT_TRUE(said(c.text)) << all_lines();
        EXPECT_FALSE(hero_engulfed());
        // The hero's square must no longer name the engulfer on the map, whichever of the two has
        // been moved.
        EXPECT_NE(monster_grid[hero.x][hero.y], m) << "the engulfer stands beside the hero again";
        // The engulfer is removed from where it stands now, which is not the square it was put on.
        remove_monster_at(m->x, m->y);
    }
}

TEST_F(MonsterAttacks, AnEngulferSwallowsTheHeroAndLetsItGoWhenTheTimeRunsOut) {
    monster *m = put_monster(mk_fog_cloud, 16, 8);
    m->believed_x = 15;
    m->believed_y = 8;
    m->level = 20;  // the engulfing roll cannot miss
    monster_attacks_hero(m);
    ASSERT_TRUE(hero_engulfed()) << all_lines();
    EXPECT_TRUE(said("The fog cloud engulfs you!"));
    EXPECT_EQ(hero.holder, m);
    // Swallowing moves the engulfer onto the hero's square, so the two share their coordinates
    // from then on.
    EXPECT_EQ(m->x, hero.x);
    // Each further attack counts the swallow timer down by one. The limit of 60 only keeps the
    // loop from running on if the hero is not let go.
    for (int i = 0; i < 60 && hero_engulfed(); ++i) monster_attacks_hero(m);
    EXPECT_FALSE(hero_engulfed());
    EXPECT_TRUE(said("You get expelled!")) << all_lines();
}

// Swallowed from the saddle with a lit lamp, a pet on the leash and a lock
// half picked: plucked off, the leash snaps, the lamp goes out, the lock's
// work is forgotten.
TEST_F(MonsterAttacks, BeingEngulfedPlucksTheRiderOffSnapsLeashesAndPutsOutLamps) {
    monster *steed = put_monster(mk_pony, hero.x, hero.y);
    steed->tameness = 10;
    hero.steed = steed;
    // A ridden pony has no square of its own, so it leaves the map while the steed pointer keeps
    // it.
    remove_monster_at(hero.x, hero.y);
    monster *dog = put_monster(mk_little_dog, 14, 8);
    dog->tameness = 10;
    object *leash = make_object(kind_leash, false, false);
    leash = addinv(leash);
    // Leash and dog are tied from both sides: the leash stores the dog's id in corpse_kind, and
    // the dog has its own flag. The snapping has to undo both.
    leash->corpse_kind = static_cast<int32_t>(dog->id);
    dog->leashed = true;
    object *lamp = addinv(make_object(kind_oil_lamp, false, false));
    begin_burn(lamp, false);
    ASSERT_TRUE(lamp->lit);
    // A number of turns already spent stands for a lock half picked, and it must be back at 0
    // afterwards.
    lockpick_context.turns_used = 3;

    kind = *kind_of(mk_dust_vortex);
    // The flag goes into the fixture's copy of the vortex kind, so the vortex in the shared table
    // does not change.
    kind.flags1 |= mf1::animal;  // an animal engulfer plucks the rider off
    monster *m = put_monster(mk_dust_vortex, 16, 8);
    m->kind = &kind;
    m->believed_x = 15;
    m->believed_y = 8;
    m->level = 20;
    monster_attacks_hero(m);
    ASSERT_TRUE(hero_engulfed()) << all_lines();
    EXPECT_TRUE(said("The dust vortex lunges forward and plucks you off the pony!")) << all_lines();
    EXPECT_EQ(hero.steed, nullptr);
    // The map has to name the engulfer here, although the rider's pony and the hero were on this
    // square just before.
    EXPECT_EQ(current_level.monsters[hero.x][hero.y], m) << "the engulfer holds the hero's square";
    EXPECT_NE(steed->x == hero.x && steed->y == hero.y, true) << "the pony is set down beside";
    EXPECT_TRUE(said("The leash snaps loose.")) << all_lines();
    EXPECT_FALSE(dog->leashed);
    EXPECT_EQ(leash->corpse_kind, 0);
    EXPECT_FALSE(lamp->lit);
    EXPECT_EQ(lockpick_context.turns_used, 0);
}

// Cancelling stops the explosion before it starts, so the monster, which would otherwise die of
// it, keeps its hit points.
TEST_F(MonsterAttacks, ACancelledExploderNeitherExplodesNorDies) {
    monster *m = attacker({{attack_explode, damage_cold, 4, 6}});
    m->cancelled = true;
    EXPECT_EQ(monster_attacks_hero(m), 0);
    EXPECT_GT(m->hit_points, 0);
    EXPECT_EQ(hero.hp, 30);
}


// A hero in a mimic's form, disguised as a monster or as a thing, is found
// out by the monster that comes at it: nothing is struck.
TEST_F(MonsterAttacks, AMonsterFindsOutTheDisguisedHero) {
    // The form is set in both the kind number and the kind pointer, because the disguise is
    // discovered from the hero's monster record.
    hero.polyform_kind = mk_large_mimic;
    hero_monster.kind = kind_of(mk_large_mimic);
    monster *m = attacker({{attack_bite, damage_physical, 1, 4}}, 20);
    // The name is taken beforehand because the expected line quotes it as the one being warned.
    const std::string who = monster_bare_name(m);

    // A mimic form in any disguise (its own is a strange object) is found
    // out and stuck to.
    for (int disguise : {static_cast<int>(disguise_monster), static_cast<int>(disguise_object)}) {
        SCOPED_TRACE(disguise);
        movement_lines().clear();
        hero_monster.disguise_type = static_cast<uint8_t>(disguise);
        // What the number means depends on the disguise type: a monster kind for one, an object
        // kind for the other, with 0 as the strange object.
        hero_monster.disguise = disguise == disguise_monster ? mk_jackal : 0;
        // The discovery uses up the attack: the result is 0 and, as checked below, no hit points
        // are lost.
        EXPECT_EQ(monster_attacks_hero(m), 0);
        EXPECT_TRUE(said("Wait, " + who + "!  That's a large mimic named " + player_name + "!")) << all_lines();
        EXPECT_EQ(hero.holder, m) << "it sticks to the hero";
        EXPECT_EQ(hero_monster.disguise_type, disguise_none);
        EXPECT_EQ(hero.hp, 30);
        // The monster is released again so that the second disguise starts with a free hero.
        hero.holder = nullptr;
    }

    // A hero of another form mimicking gold (after a mimic's meal).
    hero.polyform_kind = mk_human;
    hero_monster.kind = kind_of(mk_human);
    hero_monster.disguise_type = disguise_object;
    hero_monster.disguise = kind_gold_piece;
    // The name of the mimicked thing has to be read before the attack, since the attack removes
    // the disguise it comes from.
    const std::string thing = mimicked_object_name(&hero_monster);
    // A negative count means that the hero is helpless for five more turns, as while mimicking;
    // being found out must end that.
    multi_turns = -5;
    EXPECT_EQ(monster_attacks_hero(m), 0);
    EXPECT_TRUE(said("Wait, " + who + "!  That " + thing + " is really a human named " + player_name + "!"))
        << all_lines();
    EXPECT_GE(multi_turns, 0) << "the helpless hero drops the disguise at once";
    EXPECT_EQ(hero.hp, 30);
    hero_monster.disguise_type = disguise_none;
}

// A piercer hiding on the ceiling drops on the monster below: the hero
// lands beside it, and the monster stands where the hero hung.
TEST_F(MonsterAttacks, AHiddenPiercerFallsOnItsAttacker) {
    hero.polyform_kind = mk_rock_piercer;
    hero_monster.kind = kind_of(mk_rock_piercer);
    // The hiding state is what sets off the fall; the form alone would leave the hero an ordinary
    // target.
    hero.state_bits |= state_hiding;
    monster *m = attacker({{attack_bite, damage_physical, 1, 4}}, 20);
    EXPECT_EQ(monster_attacks_hero(m), 0);
    EXPECT_TRUE(said("You fall from the ceiling!")) << all_lines();
    EXPECT_FALSE(hero_hiding());
    // The attacker ends on the hero's old square, so the fall makes the two change places on the
    // map and not just tell a line.
    EXPECT_EQ(m->x, 15);
    EXPECT_EQ(m->y, 8);
    EXPECT_FALSE(hero.x == 15 && hero.y == 8) << "the hero landed elsewhere";
    bool told = false;
    // Only the end of the line is compared, so the wording before it may vary with how the
    // attacker is named.
    for (const std::string &l : movement_lines()) told |= l.find("falling piercer (you)!") != std::string::npos;
    EXPECT_TRUE(told) << all_lines();
    EXPECT_EQ(hero.hp, 30);
}

// A were-creature at close quarters changes its shape now and then and
// calls for help; under protection from shape changers none comes.
TEST_F(MonsterAttacks, AWereCreatureInTheFightChangesAndCallsForHelp) {
    // With this protection a call for help brings nobody, so the level does not fill up with
    // jackals over the 80 rounds.
    hero.properties[prop_protection_from_shape_changers].extrinsic = 1;
    monster *m = put_monster(mk_human_werejackal, 16, 8);
    m->believed_x = 15;
    m->believed_y = 8;
    int calls = 0, changes = 0;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        seed_random(seed);
        hero.hp = hero.hp_max = 500;
        m->hit_points = m->max_hit_points = 50;
        // A change of shape swaps the kind pointer, so comparing it before and after the attack
        // shows the change without reading any line.
        const monster_kind *before = m->kind;
        movement_lines().clear();
        monster_attacks_hero(m);
        if (m->kind != before) ++changes;
        // The name is built after the attack, so it fits the shape the creature has by then.
        if (said(std::string(monster_the_name_cap(m)) + " summons help!")) {
            ++calls;
            EXPECT_TRUE(said("But none comes.")) << all_lines();
        }
    }
    EXPECT_GT(calls, 0);
    // One round in ten gives at most about 8 calls in 80, well under the limit of 30.
    EXPECT_LT(calls, 30) << "one round in ten";
    EXPECT_GT(changes, 0);
}

// A light-giving artifact shines while a monster wields it and goes dark
// when the monster lets go of it.
TEST_F(MonsterAttacks, ALightGivingArtifactGlowsInAMonstersHand) {
    monster *m = put_monster(mk_dwarf, 20, 8);
    object *sword = make_object(kind_long_sword, false, false);
    sword->cursed = false;
    set_artifact_by_name(sword, "Sunsword", true);
    // This confirms that the name was accepted; an ordinary sword would not light up and the
    // checks below would say little.
    ASSERT_EQ(sword->artifact, art_sunsword);
    add_to_minv(m, sword);
    m->weapon_check = 3;
    ASSERT_EQ(monster_wields_chosen(m), 1) << all_lines();
    ASSERT_EQ(m->wielded, sword);
    EXPECT_TRUE(sword->lit);
    EXPECT_NE(last_message[0], '\0');
    EXPECT_NE(std::string(last_message).find("brilliantly in"), std::string::npos) << all_lines();
    // Letting go has to switch the light off as well as empty the hand, since the light belongs to
    // the wielding and not to the sword lying in the pack.
    monster_unwields_object(m, sword);
    EXPECT_FALSE(sword->lit);
    EXPECT_NE(std::string(last_message).find("glowing."), std::string::npos) << all_lines();
}

}  // namespace
