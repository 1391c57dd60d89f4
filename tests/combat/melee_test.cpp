// The hero's melee: pets in the way, peaceful monsters, the to-hit roll,
// the damage and its messages, and the kill.

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/combat.h"
#include "core/roles.h"
#include "display/glyphs.h"
#include "monsters/monster_turn.h"
#include "objects/inventory.h"
#include "objects/objects.h"
#include "core/turn_cycle.h"
#include "objects/object_kinds.h"
#include "tests/core/movement_fixture.h"

namespace {

// The answer lives in a function-local static because the lambda that SetUp installs captures
// nothing and cannot see the fixture. A test writes 'y' or 'n' through the returned reference
// before the step that asks.
char &answer_key() {
    static char key = 'n';
    return key;
}
// The prompt is held the same way. It keeps the latest question until SetUp clears it, so a test
// reads it right after the step that asked.
std::string &last_question() {
    static std::string q;
    return q;
}

// The hero stands at (12, 7) and a foe at (13, 7), so step(1, 0) is a blow at it. Tests that loop
// over seeds or cases mostly call SetUp and TearDown by hand for a fresh level each round; they
// end with one more SetUp, because the framework still runs its own TearDown after the body.
class Melee : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        // A fixed role and race keep the to-hit and damage numbers comparable between tests. A
        // test that needs a monk or a knight replaces hero_role after this has run.
        hero_role = role_table[role_valkyrie];
        hero_race = race_table[race_human];
        last_question().clear();
        answer_key() = 'n';
        // The choices and the default answer are ignored: whatever is asked gets the key set by
        // the test, and the prompt is kept for comparison.
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            last_question() = prompt;
            return static_cast<int>(answer_key());
        };
        // The square at (14, 7), behind the usual foe, is also floor of this room. The knock-back
        // tests need it free.
        room(10, 5, 20, 10);
        place_hero(12, 7);
        // With every skill at Basic and no practice, any practice above zero found later was
        // earned by the blows of the test itself.
        for (hero_skill &s : hero.skills) s = {skill_basic, skill_expert, 0};
    }
    // Tests that compare hit points with 10 without setting them first rely on put_monster handing
    // out monsters with 10.
    monster *foe(int kind = mk_jackal) { return put_monster(kind, 13, 7); }
    // Every blow lands (the to-hit is far above 20) or none does.
    void sure_hit() { hero.luck = 10, hero.experience_level = 20; }
    // AToHitOfOneOrLessNeverHits asserts before each blow that these values bring the target down
    // to 1 or less, so a change in the to-hit sum shows up there as a failed precondition.
    void sure_miss() { hero.luck = -10, hero.extra_luck = -3, hero.experience_level = 1; }
    // Comparing rfind at position 0 with 0 matches only a line that begins with the text, so the
    // way the joust line ends makes no difference.
    bool joust_told() const {
        for (const std::string &l : movement_lines())
            if (l.rfind("You joust the hill orc", 0) == 0) return true;
        return false;
    }
};

// Walking into a pet is settled by a random roll, so thirty seeds are played and both outcomes are
// counted. Whichever comes up, the pet must keep its 10 hit points.
TEST_F(Melee, AVisiblePetIsSwappedOrInTheWayButNeverHit) {
    int swapped = 0, blocked = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        // A swap leaves the hero on 13 and the pet on 12, so the next seed cannot go on from the
        // same level.
        SetUp();
        monster *pet = foe();
        pet->tameness = 10;
        seed_random(seed);
        step(1, 0);
        EXPECT_EQ(pet->hit_points, 10) << "seed " << seed << ": " << all_lines();
        // The hero's column tells the outcomes apart: 13 after a swap, still 12 when the pet stood
        // in the way.
        if (hero.x == 13) {
            ++swapped;
            EXPECT_EQ(pet->x, 12) << "the pet takes the hero's square";
        } else if (said("You stop.  Your jackal is in the way!")) {
            ++blocked;
            EXPECT_TRUE(pet->fleeing) << "a pet in the way flees for a while";
        }
        TearDown();
    }
    // One time in seven makes about 4 blocked steps in 30 against 26 swaps. Only the order of the
    // two counts is checked, which leaves plenty of room for chance.
    EXPECT_GT(swapped, blocked) << "six times in seven the pet is swapped";
    EXPECT_GT(blocked, 0);
    SetUp();
}

// Two separate ways of turning the swap off are tried, one in each variant: clearing safe_pet and
// setting the fight prefix.
TEST_F(Melee, WithoutSafePetOrWithTheFightPrefixThePetIsAttacked) {
    for (int variant = 0; variant < 2; ++variant) {
        SetUp();
        sure_hit();
        monster *pet = foe();
        pet->tameness = 10;
        if (variant == 0) gflags.safe_pet = false;
        else gflags.fight_prefix = true;
        step(1, 0);
        // The hero staying on 12 rules out a swap, and the lost hit points below rule out a pet
        // that was merely in the way.
        EXPECT_EQ(hero.x, 12) << "variant " << variant;
        EXPECT_LT(pet->hit_points, 10) << "variant " << variant << ": " << all_lines();
        TearDown();
    }
    SetUp();
}

// The same jackal is walked into twice, first with the fixture's answer 'n' and then with 'y', so
// the answer is the only thing the test changes between the steps.
TEST_F(Melee, DecliningToAttackAPeacefulMonsterTakesNoTime) {
    gflags.confirm = true;
    sure_hit();
    monster *m = foe();
    m->peaceful = true;
    step(1, 0);
    EXPECT_EQ(last_question(), "Really attack the jackal?");
    // A refusal must leave everything as it was: no turn spent, no damage, no move into the
    // square.
    EXPECT_FALSE(gflags.last_command_took_time);
    EXPECT_EQ(m->hit_points, 10);
    EXPECT_EQ(hero.x, 12);

    answer_key() = 'y';
    step(1, 0);
    EXPECT_TRUE(gflags.last_command_took_time);
    EXPECT_LT(m->hit_points, 10) << all_lines();
    EXPECT_FALSE(m->peaceful) << "the blow angers it";
}

// The blow lands only when the target is above the die roll. A target of 1 therefore already fails
// against the lowest roll, 1.
TEST_F(Melee, AToHitOfOneOrLessNeverHits) {
    sure_miss();
    monster *m = foe();
    m->kind = kind_of(mk_jackal);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        // The target is asked again before each blow, since the turns played in between could
        // change it; without this a later hit could not be told from a bad setup.
        ASSERT_LE(hero_to_hit_target(m), 1);
        step(1, 0);
    }
    EXPECT_EQ(m->hit_points, 10);
    // Forty blows must give forty miss lines, so neither a silent miss nor a different wording
    // gets by.
    EXPECT_EQ(times_said("You miss the jackal."), 40) << all_lines();
}

// Damage that falls below 1 after the penalty is raised to 1: a roll of 1 with strength 3 would
// give 1 - 1 = 0, yet the jackal must lose a point. The shade, which ordinary blows pass through,
// is exempt from that minimum.
TEST_F(Melee, WeakBlowsDoAtLeastOneExceptAgainstAShade) {
    sure_hit();
    hero.attributes.attr_current[attr_str] = 3;  // -1 damage
    monster *m = foe();
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        // Refilling before each blow keeps the jackal alive through all ten and makes 10 minus the
        // rest the damage of this blow alone.
        m->hit_points = 10;
        seed_random(seed);
        step(1, 0);
        EXPECT_GE(10 - m->hit_points, 1) << "seed " << seed;
    }
    EXPECT_TRUE(said("You hit the jackal.")) << all_lines();

    m->hit_points = 0;
    // The jackal is taken out of the way before the second half, so the lines and numbers that
    // follow belong to the shade.
    remove_monster_at(13, 7);
    monster *shade = put_monster(mk_shade, 13, 8);
    // An invisible shade would be found rather than struck, as AnUnseenMonsterIsFoundInsteadOfHit
    // shows, and the harmless line would not come.
    shade->invisible = false;
    step(1, 1);
    EXPECT_EQ(shade->hit_points, 10);
    EXPECT_TRUE(said("Your attack passes harmlessly through the shade.")) << all_lines();
}

// A shape-changer in a shade's form is a shade while it keeps that form.
TEST_F(Melee, AShapeChangerInAShadesFormIsHitAsAShade) {
    sure_hit();
    monster *shade = put_monster(mk_shade, 13, 8);
    shade->invisible = false;
    // Only kind_number changes here; kind still points at the shade. The immunity therefore has to
    // be read from the form the monster has now and not from what it is underneath.
    shade->kind_number = mk_chameleon;
    step(1, 1);
    EXPECT_EQ(shade->hit_points, 10);
    EXPECT_TRUE(said("Your attack passes harmlessly through the shade.")) << all_lines();
}

// The penalty is measured as a difference, with the same armour worn for both roles, so the test
// does not depend on the rest of the to-hit sum.
TEST_F(Melee, AMonkInBodyArmourIsToldAndHitsTwentyWorse) {
    monster *m = foe();
    hero_role = role_table[role_valkyrie];
    Setworn(carry(kind_leather_armor), worn_bit_armor);
    int plain = hero_to_hit_target(m);
    hero_role = role_table[role_monk];
    // hero_to_hit_target does more than compute: for the monk it also tells the armour line
    // checked next, so calling it has effects the player can see.
    EXPECT_EQ(hero_to_hit_target(m), plain - 20);
    EXPECT_TRUE(said("Your armor is rather cumbersome...")) << all_lines();
}

// The three conditions together are worth 6. The plain number is taken first because the second
// call changes the monster.
TEST_F(Melee, TheHelplessMonsterIsEasierToHit) {
    monster *m = foe();
    int plain = hero_to_hit_target(m);
    m->stunned = true;
    m->fleeing = true;
    m->asleep = true;
    EXPECT_EQ(hero_to_hit_target(m), plain + 6);
    // Working out the target clears the sleep, so a second call would find the monster awake and
    // leave out what sleep had added.
    EXPECT_FALSE(m->asleep) << "the sleeper wakes";
}

// With 1 hit point left any landed blow kills, and the kill line must then stand in place of the
// hit line.
TEST_F(Melee, TheKillingBlowKillsWithoutAHitLine) {
    sure_hit();
    monster *m = foe(mk_newt);
    m->hit_points = 1;
    step(1, 0);
    EXPECT_TRUE(said("You kill the newt!")) << all_lines();
    EXPECT_FALSE(said("You hit the newt."));
    // The dead newt must be off the map as well as reported dead, while the hero does not step
    // into the square it leaves.
    EXPECT_EQ(monster_at(13, 7), nullptr);
    EXPECT_EQ(hero.conduct[conduct_kills], 1);
    EXPECT_EQ(hero.x, 12) << "the hero stays where the blow was struck";
}

// Practice must go to the skill of the weapon in hand and to no bare-handed skill.
TEST_F(Melee, HitsWithTheWieldedWeaponTrainItsSkill) {
    sure_hit();
    hero.attributes.attr_current[attr_str] = 18;
    object *sword = carry(kind_long_sword);
    Setworn(sword, worn_bit_weapon);
    monster *m = foe(mk_hill_giant);
    // The giant has to outlive twenty blows, or the later steps would walk into an empty square
    // and the count of weapon hits would fall short.
    m->hit_points = m->max_hit_points = 1000;
    hero.skills[skill_long_sword].practice = 0;
    for (int i = 0; i < 20; ++i) step(1, 0);
    EXPECT_GT(hero.skills[skill_long_sword].practice, 0);
    EXPECT_EQ(hero.skills[skill_bare_hands].practice, 0);
    // Each of the twenty blows lands under sure_hit, so the conduct counter can be compared
    // exactly and not just with zero.
    EXPECT_EQ(hero.conduct[conduct_weapon_hits], 20);
}

// hero_hits_monster_with is called directly, as for a missile that has already hit, so no to-hit
// roll takes part. It returns whether the monster is still alive.
TEST_F(Melee, APoisonedMissileSometimesKillsOutrightUnlessResisted) {
    hero_role = role_table[role_valkyrie];
    hero.alignment_type = 0;  // no conduct message
    int deadly = 0, hurt = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SetUp();
        hero.alignment_type = 0;
        monster *m = foe();
        // A dart and ordinary poison damage cannot use up 100 hit points, so a false return can
        // only mean the deadly case.
        m->hit_points = m->max_hit_points = 100;
        object *dart = carry(kind_dart);
        dart->trapped = true;  // poisoned
        // Seeding comes after the monster and the dart are made, so the rolls they use up cannot
        // shift those of the blow.
        seed_random(seed);
        bool alive = hero_hits_monster_with(m, dart, true);
        if (!alive) {
            ++deadly;
            EXPECT_TRUE(said("The poison was deadly...")) << all_lines();
            EXPECT_FALSE(said("You kill the jackal!")) << "no kill message after the deadly poison";
        } else {
            ++hurt;
        }
        TearDown();
    }
    EXPECT_GT(deadly, 0);
    // One in ten of 60 is about 6 deaths against 54 survivors. The check holds for up to 14
    // deaths: 46 is above 42, whereas 15 deaths would give 45 against 45.
    EXPECT_GT(hurt, deadly * 3) << "one time in ten";

    // The last round ended in a TearDown, so the resistant kobold needs a new level. This SetUp is
    // also the one that the framework's TearDown closes.
    SetUp();
    monster *resistant = foe(mk_kobold);
    resistant->resistances |= mres::poison;
    resistant->hit_points = resistant->max_hit_points = 100;
    object *dart = carry(kind_dart);
    dart->trapped = true;
    EXPECT_TRUE(hero_hits_monster_with(resistant, dart, true));
    EXPECT_TRUE(said("The poison doesn't seem to affect the kobold.")) << all_lines();
}

// Two charges are enough to show both rules: the first touch brings them from 2 to 1, and the
// second blow, on a monster already confused, leaves them at 1.
TEST_F(Melee, AConfusingTouchConfusesAndFades) {
    sure_hit();
    hero.confuse_touch_charges = 2;
    monster *m = foe();
    // The jackal must survive two blows for the second rule to be tested.
    m->hit_points = m->max_hit_points = 100;
    step(1, 0);
    EXPECT_TRUE(m->confused);
    EXPECT_TRUE(said("The jackal appears confused.")) << all_lines();
    EXPECT_EQ(hero.confuse_touch_charges, 1);
    EXPECT_TRUE(said("Your hands no longer glow so brightly red.")) << all_lines();
    step(1, 0);
    EXPECT_EQ(hero.confuse_touch_charges, 1) << "a confused monster uses up no charge";
}

// The first step only discovers the monster and leaves a marker on its square; the second one
// finds that marker and strikes. Both steps are the same command, so the remembered glyph is what
// decides.
TEST_F(Melee, AnUnseenMonsterIsFoundInsteadOfHit) {
    sure_hit();
    monster *m = foe();
    m->invisible = true;
    step(1, 0);
    EXPECT_TRUE(said("Wait!  There's something there you can't see!")) << all_lines();
    EXPECT_EQ(m->hit_points, 10);
    // This remembered glyph carries the discovery over to the next step.
    EXPECT_EQ(level_cell(13, 7).remembered, glyph_invisible);
    step(1, 0);
    EXPECT_LT(m->hit_points, 10) << "the remembered marker is attacked at once: " << all_lines();
}

// A monster hiding under an object is found, not hit, unless telepathy
// showed it: monster detection does not count.
TEST_F(Melee, AHiddenMonsterIsFoundUnlessTelepathyShowedIt) {
    struct {
        const char *how;
        int property;
        bool blind;
        bool attacked;
    } cases[] = {
        {"unaided", -1, false, false},
        {"by monster detection", prop_detect_monsters, false, false},
        {"blind with telepathy", prop_telepathy, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        SetUp();
        sure_hit();
        // The dagger is laid down first, so the snake has something to hide under when its hidden
        // flag is set.
        put(kind_dagger, 13, 7);
        monster *m = foe(mk_snake);
        m->hit_points = m->max_hit_points = 100;
        m->hidden = true;
        if (c.property >= 0) hero.properties[c.property].intrinsic = from_outside;
        if (c.blind) hero.properties[prop_blinded].intrinsic = 100;
        step(1, 0);
        EXPECT_EQ(m->hit_points < 100, c.attacked) << all_lines();
        if (!c.attacked && !c.blind) {
            EXPECT_TRUE(said("Wait!  There's a snake hiding under a dagger!")) << all_lines();
        }
        // The snake is out of hiding either way, whether it was struck or only found.
        EXPECT_FALSE(m->hidden);
        hero.properties[prop_blinded].intrinsic = 0;
        if (c.property >= 0) hero.properties[c.property].intrinsic = 0;
        TearDown();
    }
    SetUp();
}

// Walking into a disguised mimic: what the hero took it for decides the line,
// a blind hero without telepathy only meets "a monster", and it wakes.
TEST_F(Melee, BumpingIntoADisguisedMimicTellsWhatItReallyWas) {
    struct Case {
        int remembered;
        bool blind;
        const char *line;
    };
    const Case cases[] = {
        {cmap_to_glyph(symbol_vclosed_door), false, "The door actually was a large mimic!"},
        {cmap_to_glyph(symbol_hclosed_door), false, "The door actually was a large mimic!"},
        {object_kind_glyph(kind_gold_piece), false, "That gold was a large mimic!"},
        {object_kind_glyph(kind_gold_piece + 1), false, "Wait!  That's a large mimic!"},
        {object_kind_glyph(kind_gold_piece), true, "Wait!  That's a monster!"},
    };
    // This loop stays on one level, so each round undoes its own changes: the hold on the hero,
    // the blindness and the mimic itself.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        monster *m = foe(mk_large_mimic);
        // The disguise is the same in every case, even those with a door. Only the remembered
        // glyph differs, so the line has to come from what the hero believed was there and not
        // from the mimic's disguise field.
        m->disguise_type = disguise_object;
        m->disguise = kind_gold_piece;
        m->asleep = true;
        level_cell(13, 7).remembered = c.remembered;
        hero.properties[prop_blinded].intrinsic = c.blind ? 100 : 0;
        movement_lines().clear();
        step(1, 0);
        EXPECT_TRUE(said(c.line)) << all_lines();
        EXPECT_EQ(m->disguise_type, disguise_none);
        EXPECT_FALSE(m->asleep);
        EXPECT_EQ(hero.holder, m) << "a mimic sticks to the hero who bumps into it";
        // The holder points at this mimic, so it is cleared before the record is freed below.
        hero.holder = nullptr;
        hero.properties[prop_blinded].intrinsic = 0;
        relmon(m);
        // The entry leaves the list before the record is freed, so the list keeps no pointer to
        // released memory and the next case can use the same square.
        monsters.erase(std::find(monsters.begin(), monsters.end(), m));
        free_monster_record(m);
    }
}


// Things that are no weapons, wielded and swung: what each does to the
// monster, what becomes of the thing, and the line told.
TEST_F(Melee, OddThingsSwungDoWhatTheyAre) {
    // A null prepare or check means that the case needs none. Prepare shapes the object or the
    // target before the blow, and check looks at the monster afterwards.
    struct Case {
        const char *what;
        int kind;
        int target;
        void (*prepare)(object *, monster *);
        const char *line;
        bool used_up;
        void (*check)(monster *);
    };
    const Case cases[] = {
        {"a cream pie", kind_cream_pie, mk_jackal, nullptr, "The cream pie splashes over the jackal's face!", true,
         [](monster *m) {
             EXPECT_FALSE(m->can_see);
             EXPECT_GE(m->blind_timer, 21);
             EXPECT_LE(m->blind_timer, 45);
             EXPECT_EQ(m->hit_points, 10) << "a pie does no damage";
         }},
        {"blinding venom", kind_blinding_venom, mk_jackal, nullptr, "The venom blinds the jackal!", true,
         [](monster *m) {
             EXPECT_FALSE(m->can_see);
             EXPECT_EQ(m->hit_points, 10);
         }},
        {"acid venom", kind_acid_venom, mk_hill_giant, nullptr, "Your venom burns the hill giant!", true,
         [](monster *m) { EXPECT_LT(m->hit_points, 10); }},
        {"acid venom on the resistant", kind_acid_venom, mk_hill_giant,
         [](object *, monster *m) { m->resistances |= mres::acid; }, "Your venom hits the hill giant harmlessly.", true,
         [](monster *m) { EXPECT_EQ(m->hit_points, 10); }},
        {"a camera", kind_expensive_camera, mk_jackal, nullptr,
         "You succeed in destroying your camera.  Congratulations!", true,
         [](monster *m) { EXPECT_EQ(m->hit_points, 10); }},
        {"a mirror", kind_mirror, mk_jackal, nullptr, "You break your mirror.  That's bad luck!", true,
         [](monster *m) {
             // sure_hit set the luck to 10, so the broken mirror's cost of 2 leaves 8.
             EXPECT_EQ(hero.luck, 8);
             EXPECT_EQ(m->hit_points, 9) << "one point, no bonus";
         }},
        {"an egg", kind_egg, mk_jackal, [](object *o, monster *) { o->corpse_kind = -1; }, "You hit the jackal with an egg.",
         true, [](monster *m) { EXPECT_EQ(m->hit_points, 9); }},
        {"a cockatrice egg", kind_egg, mk_jackal, [](object *o, monster *) { o->corpse_kind = mk_cockatrice; },
         "Splat! You hit the jackal with a petrifying egg!", true,
         [](monster *) {
             // A petrified monster has left its square, so the map is asked here and not the
             // monster passed in.
             EXPECT_EQ(monster_at(13, 7), nullptr) << "turned to stone";
             EXPECT_TRUE(egg_kind_seen(mk_cockatrice));
         }},
        {"a cockatrice corpse", kind_corpse, mk_jackal,
         [](object *o, monster *) {
             o->corpse_kind = mk_cockatrice;
             o->appearance_seen = true;
         },
         "You hit the jackal with the cockatrice corpse.", false,
         [](monster *) { EXPECT_EQ(monster_at(13, 7), nullptr) << "turned to stone"; }},
        {"a cockatrice corpse on the resistant", kind_corpse, mk_jackal,
         [](object *o, monster *m) {
             o->corpse_kind = mk_cockatrice;
             m->resistances |= mres::stoning;
         },
         "You hit the jackal with the cockatrice corpse.", false,
         [](monster *m) { EXPECT_EQ(m->hit_points, 9 - strength_damage_bonus()) << "one point and the bonus"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sure_hit();
        // Gloves are worn in each case so that wielding a cockatrice corpse does not petrify the
        // hero.
        object *gloves = carry(kind_leather_gloves);
        Setworn(gloves, worn_bit_gloves);
        monster *m = foe(c.target);
        object *o = carry(c.kind);
        // The corpse or egg kind has to be set before the object is wielded and swung, since the
        // swing acts on it.
        if (c.prepare) c.prepare(o, m);
        Setworn(o, worn_bit_weapon);
        // The blow may destroy the object, so its id is copied now. The search afterwards compares
        // ids and does not look through the old pointer.
        uint32_t id = o->id;
        seed_random(3);
        step(1, 0);
        EXPECT_TRUE(said(c.line)) << all_lines();
        bool still_carried = false;
        for (object *i = invent; i; i = i->next) still_carried |= i->id == id;
        EXPECT_EQ(still_carried, !c.used_up);
        // After a petrification the square is empty and m is passed instead. The checks of those
        // cases leave the argument unnamed and do not read it.
        if (c.check) c.check(monster_at(13, 7) ? monster_at(13, 7) : m);
        TearDown();
    }
    SetUp();
}

TEST_F(Melee, AFreshEggStruckOnACockatriceTurnsToStone) {
    sure_hit();
    // The resistance keeps contact with the cockatrice from petrifying the hero and ending the
    // test.
    hero.properties[prop_stoning_resistance].intrinsic = 1;
    monster *m = foe(mk_cockatrice);
    object *egg = carry(kind_egg);
    egg->corpse_kind = -1;
    // An age equal to the world clock makes the egg new, which the change to stone depends on.
    egg->age = world_clock;
    Setworn(egg, worn_bit_weapon);
    step(1, 0);
    EXPECT_TRUE(said("The egg isn't alive any more...")) << all_lines();
    // The egg is changed in place: the same object gets a new kind and class and stays in the
    // inventory, so the pointer remains good.
    EXPECT_EQ(egg->kind, kind_rock);
    EXPECT_EQ(egg->object_class, gem_class);
    EXPECT_EQ(egg->location, loc_invent);
    EXPECT_EQ(m->hit_points, 9);
}

// A stack gives up one potion for each blow: 3 become 2 and the hand still holds the same object.
TEST_F(Melee, AWieldedPotionBreaksOnTheMonsterOneOfTheStack) {
    sure_hit();
    monster *m = foe();
    object *potions = carry(kind_potion_water);
    potions->quantity = 3;
    Setworn(potions, worn_bit_weapon);
    step(1, 0);
    EXPECT_EQ(potions->quantity, 2) << all_lines();
    EXPECT_EQ(hero_wielded_weapon(), potions) << "the rest of the stack stays in hand" << all_lines();
    EXPECT_LT(m->hit_points, 10) << "one point of damage";

    potions->quantity = 1;
    step(1, 0);
    // Only the hand is looked at here, because the last potion is used up and its pointer should
    // no longer be read.
    EXPECT_EQ(hero_wielded_weapon(), nullptr) << "the last one leaves the hand";
}

// A two-handed weapon at Skilled shatters the monster's weapon on a die roll
// of exactly 2, when the weapon fails its roll; at Basic it never does.
TEST_F(Melee, ASkilledTwoHandedBlowShattersTheMonstersWeapon) {
    for (int level : {skill_basic, skill_skilled}) {
        int shattered = 0;
        // A roll of exactly 2 on a twenty-sided die comes about 15 times in 300, and the weapon
        // may still withstand it, so many seeds are needed to see a few shattered swords.
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            SetUp();
            sure_hit();
            object *sword = carry(kind_two_handed_sword);
            hero.skills[object_skill_index(sword)].level = static_cast<uint8_t>(level);
            Setworn(sword, worn_bit_weapon);
            monster *m = foe(mk_hill_orc);
            m->hit_points = m->max_hit_points = 500;
            object *theirs = make_object(kind_long_sword, false, false);
            // The weapon is put in the orc's pack and then linked from both sides, by the wielded
            // pointer and the object's worn mask, as a wielded weapon has to be.
            add_to_minv(m, theirs);
            m->wielded = theirs;
            theirs->worn_mask = worn_weapon_bit;
            seed_random(seed);
            step(1, 0);
            // The orc's empty hand is the sign of a shattered weapon; the other checks then
            // confirm the roll, the line and the empty pack.
            if (!m->wielded) {
                ++shattered;
                EXPECT_EQ(melee_die_roll, 2);
                EXPECT_TRUE(said("The hill orc's long sword shatters from the force of your blow!")) << all_lines();
                EXPECT_EQ(m->minvent, nullptr) << "the pieces are gone";
                EXPECT_EQ(m->weapon_check, weapon_check_any);
            }
            TearDown();
        }
        if (level == skill_basic) EXPECT_EQ(shattered, 0);
        else EXPECT_GT(shattered, 0);
    }
    SetUp();
}

TEST_F(Melee, ALanceFromTheSaddleJoustsAndKnocksBack) {
    int jousts = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SetUp();
        sure_hit();
        hero.skills[skill_lance].level = skill_expert;
        object *lance = carry(kind_lance);
        Setworn(lance, worn_bit_weapon);
        // The pony is placed on a square of its own and made the steed through the pointer alone,
        // without mounting.
        monster *pony = put_monster(mk_pony, 11, 9);
        hero.steed = pony;
        monster *m = foe(mk_hill_orc);
        m->hit_points = m->max_hit_points = 200;
        seed_random(seed);
        step(1, 0);
        if (joust_told()) {
            ++jousts;
            EXPECT_EQ(m->x, 14) << "knocked a square back: " << all_lines();
        }
        // The steed pointer is dropped before the level goes, so it cannot outlast the pony.
        hero.steed = nullptr;
        TearDown();
    }
    // Four in five of 40 is 32. More than 20 shows that jousting is common, and fewer than 40 that
    // it can fail.
    EXPECT_GT(jousts, 20) << "an expert jousts four times in five";
    EXPECT_LT(jousts, 40);
    SetUp();
}

// joust_outcome is asked directly here. No steed is set and the jousts still come, so being in the
// saddle is for its caller to check.
TEST_F(Melee, JoustingNeedsTheLanceInHandAndAClearHead) {
    object *lance = carry(kind_lance);
    monster *m = foe();
    hero.skills[skill_lance].level = skill_expert;
    EXPECT_EQ(joust_outcome(m, lance), 0) << "a lance not in hand";
    Setworn(lance, worn_bit_weapon);
    int rolls[3] = {0, 0, 0};
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        seed_random(seed);
        // The outcome runs from -1 to 1, so adding 1 turns it into an index: rolls[2] counts the
        // successful jousts.
        ++rolls[joust_outcome(m, lance) + 1];
    }
    // Four in five of 200 is 160, with a margin of 30 to either side.
    EXPECT_GT(rolls[2], 130);
    EXPECT_LT(rolls[2], 190);
    hero.properties[prop_fumbling].intrinsic = 1;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        EXPECT_EQ(joust_outcome(m, lance), 0) << "a fumbling hero never jousts";
    }
}

// The first check costs the knight a point, 10 to 9, for striking at a fleeing monster. Once the
// monster is marked as provoked, the same check tells nothing and the record stays at 9.
TEST_F(Melee, AKnightMayStrikeAFleeingThiefThatProvokedHim) {
    hero_role = role_table[role_knight];
    hero.alignment_type = 1;
    hero.alignment_record = 10;
    monster *m = foe();
    m->fleeing = true;
    knight_conduct_check(m);
    EXPECT_TRUE(said("You caitiff!"));
    EXPECT_EQ(hero.alignment_record, 9);
    movement_lines().clear();
    m->provoked = true;
    knight_conduct_check(m);
    EXPECT_FALSE(said("You caitiff!")) << all_lines();
    EXPECT_EQ(hero.alignment_record, 9);
}

TEST_F(Melee, AFormThatCouldSeduceMissesByPretendingFriendship) {
    monster *m = foe(mk_hill_orc);
    m->female = false;
    // The hero's form is kept in two places, the kind number here and the kind pointer in
    // hero_monster, and both are set so that they agree.
    hero.polyform_kind = mk_water_nymph;
    hero_monster.kind = kind_of(mk_water_nymph);
    gflags.female = true;
    hero_miss_message(m, &kind_of(mk_water_nymph)->attacks[0]);
    EXPECT_TRUE(said("You pretend to be friendly to the hill orc.")) << all_lines();
    // Without an attack there is nothing to seduce with, so the plain miss line comes even though
    // the form is the same.
    hero_miss_message(m, nullptr);
    EXPECT_TRUE(said("You miss the hill orc.")) << all_lines();
}

TEST_F(Melee, AThrownObjectThatHitsIsNamedAsTheHitter) {
    sure_hit();
    monster *m = foe();
    m->hit_points = m->max_hit_points = 100;
    object *dagger = carry(kind_dagger);
    // The last argument marks the dagger as thrown, which is what makes the line name the dagger
    // and not the hero.
    EXPECT_TRUE(hero_hits_monster_with(m, dagger, true));
    EXPECT_TRUE(said("The dagger hits the jackal.") || said("The dagger hits the jackal!")) << all_lines();
    EXPECT_FALSE(said("You hit the jackal.")) << all_lines();
}

// A blow whose knock-back kills (a falling rock on the square it is thrown
// onto) still tells what the silver did.
TEST_F(Melee, TheSilverLineShowsWhenTheKnockBackKills) {
    int kills = 0;
    for (uint32_t seed = 1; seed <= 600 && kills < 3; ++seed) {
        SetUp();
        sure_hit();
        hero.skills[skill_bare_hands].level = 100;  // every strong blow staggers
        hero.damage_bonus = -17;                    // the blow itself stays small
        hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 16;
        int silver_kind = 0;
        // The ring kinds are searched by material, up to the first silver one, so the test does
        // not assume which ring that is.
        for (int k = kind_ring_adornment; k < kind_ring_adornment + 28 && !silver_kind; ++k)
            if (kind_material(k) == mat_silver) silver_kind = k;
        ASSERT_NE(silver_kind, 0);
        object *ring = carry(silver_kind);
        Setworn(ring, worn_bit_left_ring);
        monster *m = foe(mk_manes);
        // Six hit points are meant to outlast the weakened blow yet give way to the rock behind.
        m->hit_points = m->max_hit_points = 6;
        put_trap(trap_falling_rock, 14, 7);
        // The blow is called directly and not through step, so the direction of the knock-back has
        // to be set by hand.
        hero.dx = 1;
        hero.dy = 0;
        seed_random(seed);
        bool alive = hero_hits_monster_with(m, nullptr, false);
        bool staggered = all_lines().find("from your powerful strike!") != std::string::npos;
        // Standing at 14 shows that the manes were pushed onto the trap before they died. Deaths
        // on 13 come from the blow itself and are not counted.
        if (staggered && !alive && m->x == 14) {
            ++kills;
            EXPECT_TRUE(said("Its flesh is seared!")) << "the hero no longer sees it: " << all_lines();
        }
        TearDown();
    }
    EXPECT_GT(kills, 0);
    SetUp();
}

// What a launcher, a boomerang and arrows do by the way they are used: the
// damage range on a sturdy jackal with a damage increment of 3, whether the
// strength bonus is added, and whether any skill is trained.
TEST_F(Melee, LaunchersBoomerangsAndArrowsByHandOrFired) {
    struct Case {
        const char *what;
        int kind;
        bool bow_wielded;  // a bow in hand (the object itself for the bow case)
        bool thrown;
        int low, high;      // the roll's range before the bonuses
        bool strength;      // the strength bonus is added
        bool trains;        // some skill gains practice
    };
    const Case cases[] = {
        {"a bow swung by hand", kind_bow, true, false, 1, 2, true, false},
        {"a boomerang swung by hand", kind_boomerang, false, false, 1, 3, true, false},  // 3: it splintered
        {"an arrow thrown by hand", kind_arrow, false, true, 1, 2, true, false},
        {"an arrow fired from a bow", kind_arrow, true, true, 1, 6, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 18;
        hero.damage_bonus = 3;
        int strength = strength_damage_bonus();
        // With a bonus of zero the rows with and without strength would expect the same numbers
        // and prove nothing.
        ASSERT_NE(strength, 0);
        object *bow = nullptr;
        if (c.bow_wielded) {
            bow = carry(kind_bow);
            Setworn(bow, worn_bit_weapon);
        }
        monster *m = foe();
        int lowest = 1000, highest = -1000;
        // Both ends of the range have to turn up, so each case strikes 300 times and keeps the
        // smallest and the largest loss.
        for (int i = 0; i < 300; ++i) {
            // The bow is the wielded one throughout. The other cases take a new object for each
            // blow, since a boomerang may splinter.
            object *o = c.kind == kind_bow ? bow : make_object(c.kind, false, false);
            // Enchantment and blessing could add to the damage, so they are cleared to leave only
            // the die and the bonuses.
            o->enchantment = 0;
            o->blessed = o->cursed = false;
            if (c.kind == kind_boomerang) {
                // addinv may hand back a different object from the one passed in, so its result is
                // used from here on.
                o = addinv(o);
                Setworn(o, worn_bit_weapon);
            }
            m->hit_points = m->max_hit_points = 1000;
            hero_hits_monster_with(m, o, c.thrown);
            int lost = 1000 - m->hit_points;
            lowest = std::min(lowest, lost);
            highest = std::max(highest, lost);
            // The arrow was never put in the inventory and still belongs to the test after the
            // blow.
            if (c.kind == kind_arrow) dealloc_obj(o);
            // A splintered boomerang has left the hand already. One that is still held is put
            // down, taken out of the pack and only then freed.
            if (c.kind == kind_boomerang && worn_weapon) {
                object *held = worn_weapon;
                set_primary_weapon(nullptr);
                remove_from_inventory(held);
                dealloc_obj(held);
            }
        }
        // An arrow fired from a bow gives 1 + 3 = 4 up to 6 + 3 = 9, without strength; the other
        // rows add the strength bonus as well.
        int bonus = 3 + (c.strength ? strength : 0);
        EXPECT_EQ(lowest, c.low + bonus);
        EXPECT_EQ(highest, c.high + bonus);
        int practice = 0;
        for (const hero_skill &sk : hero.skills) practice += sk.practice;
        EXPECT_EQ(practice > 0, c.trains);
        if (c.trains) {
            EXPECT_GT(hero.skills[skill_bow].practice, 0);
        }
        TearDown();
    }
    SetUp();
}

}  // namespace
