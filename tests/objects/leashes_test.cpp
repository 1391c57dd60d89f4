// Leashes: tying and untying pets, the two-leash limit, pets kept up with
// the hero, the strain of a pet left behind, choking on a cursed leash, and
// a leash that holds a monster back from teleporting.

#include "core/roles.h"
#include "core/text_utils.h"
#include "dungeon/dungeon.h"
#include "objects/inventory.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Puts leashes in the hero's pack and monsters on the squares around him, ties them by applying a
// leash with a queued direction key, then calls the strain, keep-up, teleport and release
// functions directly. A tie is stored at both ends: the monster's leashed flag, and its id in the
// leash's corpse_kind, which is 0 while the leash is untied. The two must change together, so the
// tests look at both after a tie is made or broken. Shown messages pile up within a test, so
// shown_lines is cleared where an earlier line could spoil a later check.
class Leashes : public ToolTest {
public:
    // Applies the leash towards the direction key.
    void leash_towards(object *leash, char direction) {
        // The key must be queued before the leash is applied. A leash refused before the direction
        // is asked leaves its key in port_state.answers.
        answer(std::string(1, direction));
        see_everything();
        apply_leash(leash);
    }
    // Changes only the hero's coordinates. Pets stay where they stand and no strain or keep-up
    // check runs, so each test sets an exact distance and then calls the function it wants.
    static void move_hero(int x, int y) {
        hero.x = static_cast<int8_t>(x);
        hero.y = static_cast<int8_t>(y);
    }
};

TEST_F(Leashes, TyingUntyingAndWhatCannotBeTied) {
    object *leash = carry(kind_leash);
    monster *dog = put_monster(mk_little_dog, hero.x + 1, hero.y, 10);
    // Put to sleep first, so that the later check shows tying wakes the pet.
    dog->asleep = true;
    leash_towards(leash, 'l');
    EXPECT_TRUE(said("You slip the leash around your little dog.")) << all_said();
    EXPECT_TRUE(dog->leashed);
    EXPECT_EQ(static_cast<uint32_t>(leash->corpse_kind), dog->id);
    EXPECT_FALSE(dog->asleep);
    EXPECT_EQ(leash_of_monster(dog), leash);

    // Tied, the leash cannot be dropped.
    EXPECT_FALSE(check_can_release(leash, "drop"));
    EXPECT_TRUE(said("The leash is tied around your hand.")) << all_said();

    // A second leash finds the dog leashed; the first comes off again.
    object *second = carry(kind_leash);
    leash_towards(second, 'l');
    EXPECT_TRUE(said("This little dog is already leashed.")) << all_said();
    // Applying a tied leash towards its own monster takes it off. A curse stops that, keeps the
    // tie and becomes known to the hero, so it is lifted before the next try.
    leash->cursed = true;
    leash_towards(leash, 'l');
    EXPECT_TRUE(said("The leash would not come off!")) << all_said();
    EXPECT_TRUE(leash->blessing_known);
    leash->cursed = false;
    leash_towards(leash, 'l');
    EXPECT_TRUE(said("You remove the leash from your little dog.")) << all_said();
    EXPECT_FALSE(dog->leashed);
    EXPECT_EQ(leash->corpse_kind, 0);

    put_monster(mk_jackal, hero.x, hero.y + 1);
    leash_towards(leash, 'j');
    EXPECT_TRUE(said("The jackal cannot be leashed!")) << all_said();
    // The dog stands at x + 1 and the jackal at y + 1, so 'k' points at the empty square y - 1.
    leash_towards(leash, 'k');
    EXPECT_TRUE(said("There is no creature there.")) << all_said();
    leash_towards(leash, '.');
    EXPECT_TRUE(said("Leash yourself?  Very funny...")) << all_said();
}

TEST_F(Leashes, AThirdLeashCannotBeTiedButATiedOneStillComesOff) {
    object *first = carry(kind_leash);
    object *second = carry(kind_leash);
    object *third = carry(kind_leash);
    monster *a = put_monster(mk_little_dog, hero.x + 1, hero.y, 10);
    monster *b = put_monster(mk_little_dog, hero.x - 1, hero.y, 10);
    // A third dog stands where 'j' points, so the refusal comes from the limit and not from an
    // empty square.
    put_monster(mk_little_dog, hero.x, hero.y + 1, 10);
    leash_towards(first, 'l');
    leash_towards(second, 'h');
    EXPECT_EQ(count_used_leashes(), 2);
    shown_lines().clear();
    leash_towards(third, 'j');
    EXPECT_TRUE(said("You cannot leash any more pets.")) << all_said();
    EXPECT_EQ(third->corpse_kind, 0);
    EXPECT_EQ(port_state.answers.size(), 1u) << "no direction was asked";
    // The limit is tested before the direction is asked, so the 'j' is still queued. Left there,
    // it would get in the way of the 'h' for the next leash.
    port_state.answers.clear();
    leash_towards(second, 'h');
    EXPECT_FALSE(b->leashed);
    EXPECT_TRUE(a->leashed);
    EXPECT_EQ(count_used_leashes(), 1);
}

TEST_F(Leashes, APetTwoSquaresOffDiagonallyIsBroughtNextToTheHero) {
    object *leash = carry(kind_leash);
    monster *dog = put_monster(mk_little_dog, hero.x + 1, hero.y + 1, 10);
    leash_towards(leash, 'n');
    ASSERT_TRUE(dog->leashed);
    move_hero(hero.x - 1, hero.y - 1);
    // The dog is now two squares off on both axes: 4 + 4 = 8. Next to the hero means at most 2,
    // which is 1 + 1 on a diagonal.
    ASSERT_EQ(squared_distance(dog->x, dog->y, hero.x, hero.y), 8);
    EXPECT_EQ(leashed_pets_keep_up(), 1);
    EXPECT_LE(squared_distance(dog->x, dog->y, hero.x, hero.y), 2);
    EXPECT_TRUE(dog->leashed);
}

TEST_F(Leashes, WithNoRoomNextToTheHeroAnUncursedLeashGoesSlackAndACursedOneHolds) {
    object *leash = carry(kind_leash);
    monster *dog = put_monster(mk_little_dog, hero.x + 1, hero.y, 10);
    leash_towards(leash, 'l');
    // Walls all round the hero, the dog far off.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) level_cell(hero.x + dx, hero.y + dy).terrain = terrain_stone;
    // The dog is taken off its old square before it is placed on the new one, so the map never
    // holds it twice.
    remove_monster_at(dog->x, dog->y);
    put_monster_at(dog, hero.x + 5, hero.y);
    leash->cursed = true;
    // A result of 0 means the hero is held back, 1 that he may go on. Only the curse differs
    // between the two calls.
    EXPECT_EQ(leashed_pets_keep_up(), 0);
    EXPECT_TRUE(dog->leashed);
    leash->cursed = false;
    EXPECT_EQ(leashed_pets_keep_up(), 1);
    EXPECT_TRUE(said("You feel the leash go slack.")) << all_said();
    EXPECT_FALSE(dog->leashed);
    EXPECT_EQ(leash->corpse_kind, 0);
}

TEST_F(Leashes, MovingAwayPullsAtFourSquaresAndSnapsAtSix) {
    object *leash = carry(kind_leash);
    monster *dog = put_monster(mk_little_dog, hero.x + 1, hero.y, 10);
    leash_towards(leash, 'l');
    int dog_x = dog->x;
    // Three squares off is still close enough; moving closer never strains.
    move_hero(dog_x - 4, hero.y);
    // The arguments are the square the hero has just left. He went from 3 squares off to 4, which
    // is away from the dog and far enough to pull.
    check_leash_strain(dog_x - 3, hero.y);
    EXPECT_TRUE(said("You pull on the leash.")) << all_said();
    EXPECT_TRUE(dog->leashed);
    shown_lines().clear();
    // Still 4 squares off, but coming from 5, so he is getting closer and nothing is said.
    check_leash_strain(dog_x - 5, hero.y);
    EXPECT_TRUE(shown_lines().empty()) << all_said();

    move_hero(dog_x - 6, hero.y);
    // From 5 squares to 6: the leash breaks and both ends are untied.
    check_leash_strain(dog_x - 5, hero.y);
    EXPECT_TRUE(said(std::string(make_possessive(monster_the_name_cap(dog))) + " leash snaps loose!")) << all_said();
    EXPECT_FALSE(dog->leashed);
    EXPECT_EQ(leash->corpse_kind, 0);
}

TEST_F(Leashes, ACursedLeashChokesABreathingPetButNeverABreathlessOne) {
    object *leash = carry(kind_leash);
    leash->cursed = true;
    monster *zombie = put_monster(mk_kobold_zombie, hero.x + 1, hero.y, 10);
    ASSERT_TRUE(kind_has1(zombie->kind, mf1::breathless));
    leash_towards(leash, 'l');
    int zx = zombie->x;
    move_hero(zx - 4, hero.y);
    check_leash_strain(zx - 3, hero.y);
    EXPECT_TRUE(said("You pull on the leash.")) << all_said();
    EXPECT_EQ(zombie->hit_points, 10);
    move_hero(zx - 6, hero.y);
    check_leash_strain(zx - 5, hero.y);
    EXPECT_FALSE(zombie->leashed) << "it snaps as an uncursed leash does";
    EXPECT_GT(zombie->hit_points, 0);

    // The snapped leash is free again and still cursed. The dog is placed beside the hero's new
    // position, six squares from the zombie.
    monster *dog = put_monster(mk_little_dog, hero.x + 1, hero.y, 10);
    leash_towards(leash, 'l');
    int dx = dog->x;
    move_hero(dx - 4, hero.y);
    shown_lines().clear();
    check_leash_strain(dx - 3, hero.y);
    EXPECT_TRUE(said(std::string(monster_the_name_cap(dog)) + " chokes on the leash!")) << all_said();
    // One choke at 4 squares costs 1 or 2 of 10 hit points, leaving 9 or 8.
    EXPECT_GE(dog->hit_points, 8);
    EXPECT_LE(dog->hit_points, 9);

    int32_t kills = hero.conduct[conduct_kills];
    // The name is taken while the dog is alive, because the message is compared after the choking
    // has killed it.
    std::string name = monster_the_name(dog);
    move_hero(dx - 6, hero.y);
    check_leash_strain(dx - 5, hero.y);
    EXPECT_TRUE(said("Your leash chokes " + name + " to death!")) << all_said();
    EXPECT_LE(dog->hit_points, 0);
    EXPECT_EQ(hero.conduct[conduct_kills], kills + 1);
}

// A pet its amulet brings back from the leash's choking was never killed.
TEST_F(Leashes, APetSavedFromChokingKeepsThePacifistCount) {
    object *leash = carry(kind_leash);
    leash->cursed = true;
    monster *dog = put_monster(mk_little_dog, hero.x + 1, hero.y, 10);
    object *amulet = plain(kind_amulet_of_life_saving);
    add_to_minv(dog, amulet);
    // The amulet has to be marked as worn on the object and on the monster; carrying it is not the
    // same as wearing it.
    amulet->worn_mask = worn_bit_amulet;
    dog->worn_mask |= worn_bit_amulet;
    leash_towards(leash, 'l');
    int32_t kills = hero.conduct[conduct_kills];
    int dx = dog->x;
    move_hero(dx - 6, hero.y);
    check_leash_strain(dx - 5, hero.y);
    // The death message is shown even though the amulet then revives the dog, so only hit points
    // and the kill count tell the two outcomes apart.
    EXPECT_TRUE(said("Your leash chokes " + std::string(monster_the_name(dog)) + " to death!")) << all_said();
    EXPECT_GT(dog->hit_points, 0) << "the amulet saves it";
    EXPECT_EQ(hero.conduct[conduct_kills], kills);
}

// Applied down from the saddle, the leash goes around the steed.
TEST_F(Leashes, ALeashAppliedDownWhileRidingLeashesTheSteed) {
    object *leash = carry(kind_leash);
    // The pony is three squares away on the map, so '>' must find it through hero.steed and not by
    // looking at a neighbouring square.
    monster *pony = put_monster(mk_pony, hero.x + 3, hero.y, 10);
    hero.steed = pony;
    leash_towards(leash, '>');
    EXPECT_TRUE(said("You slip the leash around your pony.")) << all_said();
    EXPECT_TRUE(pony->leashed);
    EXPECT_EQ(static_cast<uint32_t>(leash->corpse_kind), pony->id);
    // Looking down without a steed is no use.
    hero.steed = nullptr;
    object *second = carry(kind_leash);
    leash_towards(second, '>');
    EXPECT_TRUE(said("Leash yourself?  Very funny...")) << all_said();
    EXPECT_EQ(second->corpse_kind, 0);
}

TEST_F(Leashes, ALeashWhoseMonsterIsGoneIsUntied) {
    object *leash = carry(kind_leash);
    // No monster is placed in this test, so this id matches none. The strain check clears it even
    // though the hero has not moved.
    leash->corpse_kind = 12345;
    check_leash_strain(hero.x, hero.y);
    EXPECT_EQ(leash->corpse_kind, 0);
}

TEST_F(Leashes, ALeashHoldsAMonsterBackFromTeleportingWhenCursed) {
    object *leash = carry(kind_leash);
    monster *dog = put_monster(mk_little_dog, hero.x + 1, hero.y, 10);
    leash_towards(leash, 'l');
    leash->cursed = true;
    // With the second argument false a cursed leash refuses and the tie stays; with true the
    // teleport goes ahead and the leash is untied.
    EXPECT_FALSE(leash_allows_teleport(dog, false));
    EXPECT_TRUE(dog->leashed);
    EXPECT_TRUE(leash_allows_teleport(dog, true));
    EXPECT_TRUE(said("Your leash goes slack.")) << all_said();
    EXPECT_FALSE(dog->leashed);
    EXPECT_EQ(leash->corpse_kind, 0);
    // The leash is still cursed, but once untied it no longer holds the dog.
    EXPECT_TRUE(leash_allows_teleport(dog, false));
}

TEST_F(Leashes, ReleasingAndClearingUntieBothSides) {
    object *first = carry(kind_leash);
    object *second = carry(kind_leash);
    monster *a = put_monster(mk_little_dog, hero.x + 1, hero.y, 10);
    monster *b = put_monster(mk_little_dog, hero.x - 1, hero.y, 10);
    leash_towards(first, 'l');
    leash_towards(second, 'h');
    see_everything();
    release_leashed_monster(a, true);
    EXPECT_TRUE(said(std::string(monster_the_name_cap(a)) + " pulls free of " + gender_table[pronoun_class(a)].possessive + " leash!")) << all_said();
    EXPECT_FALSE(a->leashed);
    EXPECT_EQ(first->corpse_kind, 0);
    EXPECT_TRUE(b->leashed);
    // The release above starts from the monster and this one from the leash; either way the other
    // end must be untied too, and the other pair left alone.
    detach_leash(second);
    EXPECT_FALSE(b->leashed);
    EXPECT_EQ(second->corpse_kind, 0);
    leash_towards(first, 'l');
    clear_all_leashes();
    EXPECT_FALSE(a->leashed);
    EXPECT_EQ(count_used_leashes(), 0);
}

TEST_F(Leashes, ASteedCarryingTheAmuletHoldsTheHeroBack) {
    monster *horse = put_monster(mk_pony, hero.x + 1, hero.y, 10);
    EXPECT_FALSE(carries_the_amulet(horse));
    object *amulet = plain(kind_amulet_of_vadova);
    add_to_minv(horse, amulet);
    EXPECT_TRUE(carries_the_amulet(horse));
    EXPECT_EQ(leashed_pets_keep_up(), 1) << "not while it is not ridden";
    hero.steed = horse;
    // No leash is in play here: the ridden pony carrying the amulet is enough to give 0.
    EXPECT_EQ(leashed_pets_keep_up(), 0);
    hero.steed = nullptr;
}

}  // namespace
