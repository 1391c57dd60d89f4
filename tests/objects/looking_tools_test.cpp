// The tools that show, hear and call: the stethoscope's free use of a turn
// and what a Healer hears in statues, the towel's order of wiping, the
// mirror's frozen floating eye, and the magic whistle calling the pets.

#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/pets.h"
#include "objects/looking_tools.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Uses each tool through its apply function and checks the returned cost, the messages and the
// state left on the hero, the monsters or the tool. A result of 0 stands for a use that costs no
// action and 1 for one that does. Directions are queued as movement keys before the call: h is
// left, l right and j down, which is why the targets stand on those lines from the hero. Several
// tests run both sides of a rule in one loop and clear the messages between rounds.
class LookingTools : public ToolTest {
public:
    // Queues the key first, because apply_stethoscope asks for its direction while it runs.
    int listen(object *stethoscope, char direction) {
        answer(std::string(1, direction));
        return apply_stethoscope(stethoscope);
    }
};

TEST_F(LookingTools, TheStethoscopeIsFreeOnceATurn) {
    object *stethoscope = carry(kind_stethoscope);
    put_monster(mk_jackal, hero.x + 1, hero.y);
    EXPECT_EQ(listen(stethoscope, 'l'), 0);
    // The free use is spent, so the same act in the same turn now costs 1.
    EXPECT_EQ(listen(stethoscope, 'l'), 1);
    ++turn_count;
    EXPECT_EQ(listen(stethoscope, 'l'), 0);
    // The turn count stays as it is and only the movement left changes, yet the next use is free
    // again: a free use is bound to the turn and the movement together.
    hero_monster.movement = static_cast<int16_t>(hero_monster.movement - 12);
    EXPECT_EQ(listen(stethoscope, 'h'), 0);
    EXPECT_TRUE(said("You hear nothing special.")) << all_said();
    // A cancelled direction is never a use.
    port_state.answers.push_back(27);
    // 27 is the escape key. The free use of this moment was already spent, so the 0 shows that
    // cancelling costs nothing, and the 1 after it shows that cancelling gives nothing back.
    EXPECT_EQ(apply_stethoscope(stethoscope), 0);
    EXPECT_EQ(listen(stethoscope, 'h'), 1);
}

TEST_F(LookingTools, AHealerHearsTheStatuesHealth) {
    hero_role = role_table[role_healer];
    object *stethoscope = carry(kind_stethoscope);
    object *statue = plain(kind_statue);
    statue->corpse_kind = mk_jackal;
    place_object(statue, hero.x + 1, hero.y);
    listen(stethoscope, 'l');
    EXPECT_TRUE(said("The jackal appears to be in excellent health for a statue.")) << all_said();
    // The trap's own statue lies on top of the pile now.
    ASSERT_NE(create_trap_at(hero.x + 1, hero.y, trap_statue), nullptr);
    ++turn_count;
    shown_lines().clear();
    listen(stethoscope, 'l');
    // Only the end of the line is compared, since the monster a trap's statue shows is not set
    // here; the size check makes sure that the plain statue beneath is not reported as well.
    ASSERT_EQ(shown_lines().size(), 1u);
    EXPECT_TRUE(shown_lines()[0].ends_with(" appears to be in extraordinary health for a statue.")) << all_said();

    object *corpse = plain(kind_corpse);
    corpse->corpse_kind = mk_jackal;
    place_object(corpse, hero.x, hero.y + 1);
    ++turn_count;
    listen(stethoscope, 'j');
    EXPECT_TRUE(said("You determine that that unfortunate being is dead.")) << all_said();
}

TEST_F(LookingTools, TheTowelTakesSlipperyFingersBeforeGoop) {
    object *towel = carry(kind_towel);
    set_property_timeout(prop_slippery_fingers, 10);
    // Goop and blindness get the same 8 turns, so wiping the goop off later ends the blindness
    // completely.
    hero.creamed_turns = 8;
    set_property_timeout(prop_blinded, 8);
    EXPECT_EQ(apply_towel(towel), 1);
    EXPECT_TRUE(said("You wipe off your hands.")) << all_said();
    EXPECT_EQ(property_timeout(prop_slippery_fingers), 0u);
    // One use cleans one thing: the goop is untouched until the towel is applied again.
    EXPECT_EQ(hero.creamed_turns, 8);

    EXPECT_EQ(apply_towel(towel), 1);
    EXPECT_TRUE(said("You've got the glop off.")) << all_said();
    EXPECT_EQ(hero.creamed_turns, 0);
    EXPECT_FALSE(hero_blind());

    EXPECT_EQ(apply_towel(towel), 0);
    EXPECT_TRUE(said("Your face and hands are already clean.")) << all_said();

    // Goop over a longer blindness leaves the rest of it.
    hero.creamed_turns = 5;
    set_property_timeout(prop_blinded, 30);
    EXPECT_EQ(apply_towel(towel), 1);
    EXPECT_TRUE(said("Your face feels clean now.")) << all_said();
    // Only the goop's share is taken off the blindness: 30 - 5 = 25.
    EXPECT_EQ(property_timeout(prop_blinded), 25u);
}

TEST_F(LookingTools, AFloatingEyeFrozenByTheMirrorStaysFrozenAtMost127Turns) {
    object *mirror = carry(kind_mirror);
    monster *eye = put_monster(mk_floating_eye, hero.x + 2, hero.y);
    // The mirror works through the monster's own sight, so the test makes sure that the eye can
    // see.
    eye->can_see = true;
    // Freezing adds up over repeated uses, so 40 rounds press the timer against its cap; the fatal
    // check inside stops at the first value above 127.
    for (int i = 0; i < 40; ++i) {
        answer("l");
        EXPECT_EQ(apply_mirror(mirror), 1);
        ASSERT_LE(eye->paralysis_timer, 127);
    }
    EXPECT_FALSE(eye->can_move);
    EXPECT_EQ(eye->paralysis_timer, 127);
    EXPECT_TRUE(said("The floating eye is frozen by its reflection.")) << all_said();

    monster *jackal = put_monster(mk_jackal, hero.x, hero.y + 2);
    jackal->asleep = true;
    answer("j");
    apply_mirror(mirror);
    EXPECT_TRUE(said("The jackal is too tired to look at your mirror.")) << all_said();
}

// Medusa shown the mirror meets her own gaze, unless her shield of
// reflection turns it away.
TEST_F(LookingTools, MedusaIsStonedByTheMirrorUnlessHerShieldReflects) {
    // The bare Medusa comes first and is expected to die, which leaves the square for the shielded
    // one of the second round.
    for (bool shielded : {false, true}) {
        SCOPED_TRACE(shielded ? "shield of reflection" : "no shield");
        object *mirror = carry(kind_mirror);
        monster *medusa = put_monster(mk_medusa, hero.x + 2, hero.y);
        medusa->can_see = true;
        if (shielded) {
            object *shield = plain(kind_shield_of_reflection);
            add_to_minv(medusa, shield);
            // Merely carrying the shield is not wearing it: the bit is set on the object and on
            // the monster so that the two agree.
            shield->worn_mask = worn_bit_shield;
            medusa->worn_mask |= worn_bit_shield;
        }
        shown_lines().clear();
        answer("l");
        EXPECT_EQ(apply_mirror(mirror), 1);
        EXPECT_EQ(said("The gaze is reflected away by Medusa's shield!"), shielded) << all_said();
        EXPECT_EQ(said("Medusa is turned to stone!"), !shielded) << all_said();
        // The record is still read after the stoning, so it has to outlive the call that kills
        // her.
        EXPECT_EQ(medusa->hit_points > 0, shielded);
    }
}

// A cursed bell calls a nymph now and then, never once one of the three
// nymph kinds is gone.
TEST_F(LookingTools, ACursedBellCallsNoNymphOnceANymphKindIsGone) {
    // Far more hit points than 200 rounds of bells and nymphs could take, so the hero's death
    // cannot cut the count short.
    hero.hp = hero.hp_max = 100000;
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "water nymphs extinct" : "every nymph kind left");
        if (gone) kind_vitals[mk_water_nymph].flags |= vital_extinct;
        int summoned = 0;
        for (int i = 0; i < 200; ++i) {
            object *bell = carry(kind_bell);
            bell->cursed = true;
            shown_lines().clear();
            apply_bell(bell);
            // Ringing may leave the hero helpless for some turns; zeroing this lets each round
            // start alike.
            multi_turns = 0;
            for (const std::string &line : shown_lines())
                if (line.rfind("You summon ", 0) == 0) ++summoned;
            // The bell can be gone after the call, with the pointer nulled, so it is freed only
            // when it is still there.
            if (bell) {
                remove_from_inventory(bell);
                free_object_tree(bell);
            }
        }
        if (gone) {
            EXPECT_EQ(summoned, 0);
        } else {
            EXPECT_GT(summoned, 20);
        }
        // Taken back in both rounds, so the kind is not left extinct for whatever runs next.
        kind_vitals[mk_water_nymph].flags &= static_cast<uint8_t>(~vital_extinct);
    }
}

// Without charges the Bell of Opening on the invocation square is silent,
// but the hero learns what it is.
TEST_F(LookingTools, TheBellOfOpeningWithoutChargesOnTheInvocationSquareIsSilent) {
    object *bell = carry(kind_bell_of_opening);
    bell->enchantment = 0;
    bell->age = 0;
    // Any turn but 0 will do: a recorded ringing would then show as a changed age.
    turn_count = 500;
    invocation_position = {hero.x, hero.y};
    apply_bell(bell);
    invocation_position = {0, 0};
    EXPECT_TRUE(said("But it makes no sound.")) << all_said();
    EXPECT_TRUE(object_kinds[kind_bell_of_opening].flags & kf_name_known);
    EXPECT_TRUE(bell->known);
    EXPECT_EQ(bell->age, 0) << "no ringing is recorded for the ritual";
}

TEST_F(LookingTools, TheMagicWhistleCallsThePets) {
    monster *dog = put_monster(mk_little_dog, hero.x + 8, hero.y + 4, 10);
    // A wild monster next to the dog shows that the whistle picks out pets and does not move
    // everything near.
    monster *wild = put_monster(mk_jackal, hero.x + 9, hero.y + 4);
    dog->trapped = true;
    object *whistle = carry(kind_magic_whistle);
    apply_magic_whistle(whistle);
    EXPECT_TRUE(said("You produce a strange whistling sound.")) << all_said();
    // A squared distance of at most 2 means one of the squares around the hero, as 1 + 1 = 2 on
    // the diagonal. The dog began at 64 + 16 = 80.
    EXPECT_LE(squared_distance(dog->x, dog->y, hero.x, hero.y), 2);
    EXPECT_FALSE(dog->trapped);
    EXPECT_EQ(wild->x, hero.x + 9);
    EXPECT_TRUE(object_kinds[kind_magic_whistle].flags & kf_name_known);
}

TEST_F(LookingTools, TheTinWhistleWakesAndCallsThePets) {
    monster *dog = tame_monster(put_monster(mk_little_dog, hero.x + 2, hero.y), nullptr);
    ASSERT_NE(dog, nullptr);
    // Fatal, because pet_field below reads the extension.
    ASSERT_TRUE(has_pet_extension(dog));
    dog->asleep = true;
    // A turn unlike the fixture's own 100 proves that the call time is written by the whistle.
    turn_count = 321;
    apply_tin_whistle(carry(kind_tin_whistle));
    EXPECT_TRUE(said("You produce a high whistling sound.")) << all_said();
    EXPECT_FALSE(dog->asleep);
    EXPECT_EQ(pet_field(dog, pet_call_time), 321);
}

}  // namespace
