// Pets: the pet extension's fields, the starting pet and its name, familiars
// from figurines, taming with and without food, the food scale, meals,
// starvation, abuse, wariness after a death, and the pet's move (fights,
// the leash's reach, a dead pet).

#include <algorithm>
#include <cstring>
#include <string>

#include "core/flags.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "monsters/temple_priests.h"
#include "objects/inventory.h"
#include "tests/objects/tools_fixture.h"

namespace {

// Each test builds a small scene on the level that ToolTest provides, calls one pet function or a
// full move, and reads the result from the monster's record, its extension fields, the map and the
// captured messages. The hero, the clocks, the option flags and the pet name buffers are shared
// globals, so set-up puts the pet-related ones into a known state. Calls that tame or name a
// monster hand back the record to use from then on, and the tests follow that pointer, not the old
// one. Where an outcome is random, the step is repeated and the outcomes are counted or awaited.
class Pets : public ToolTest {
protected:
    // The base set-up runs first, so the values assigned here are the ones a test starts with. The
    // fixed seed gives the counting tests the same starting point on each run.
    void SetUp() override {
        ToolTest::SetUp();
        seed_random(7);
        // Naming depends on how many starting pets the process has made, so without this reset an
        // earlier test could use up the one name.
        starting_pets_made = 0;
        preferred_pet = 0;
        hero_role.pet_kind = -1;
        cat_name[0] = dog_name[0] = horse_name[0] = '\0';
    }
    void TearDown() override {
        cat_name[0] = dog_name[0] = horse_name[0] = '\0';
        preferred_pet = 0;
        ToolTest::TearDown();
    }
    // A real pet of the kind at x, y: made through spawning with the pet
    // extension and set up by init_pet_ext.
    monster *pet(int kind, int x, int y) {
        // Spawning with pet_extension reserves the bytes that init_pet_ext then fills in, so the
        // two calls belong together in this order.
        monster *m = spawn_monster(kind, x, y, spawn::pet_extension | spawn::no_inventory);
        EXPECT_NE(m, nullptr);
        init_pet_ext(m);
        // Clearing the sleep and setting can_move lets a test that calls pet_step rely on the pet
        // acting.
        m->asleep = false;
        m->can_move = true;
        return m;
    }
    // Without a corpse_kind the object keeps whatever plain gave it; the -1 default marks that
    // case.
    object *food(int kind, int corpse_kind = -1) {
        object *o = plain(kind);
        if (corpse_kind >= 0) o->corpse_kind = corpse_kind;
        // Stamping the current clock makes the food fresh. A test that wants old food advances
        // world_clock after this call.
        o->age = static_cast<int32_t>(world_clock);
        return o;
    }
};

TEST_F(Pets, ANewPetsExtensionAndItsFieldsInTheirBytes) {
    monster *m = pet(mk_kitten, 12, 5);
    EXPECT_EQ(m->extension_length, pet_extension_size);
    EXPECT_EQ(m->tameness, 10) << "a domestic kind";
    EXPECT_TRUE(m->peaceful);
    EXPECT_EQ(pet_field(m, pet_drop_distance), 10000);
    EXPECT_EQ(pet_field(m, pet_training), 10);
    EXPECT_EQ(pet_field(m, pet_hunger_time), world_clock + 1000);
    // Map columns are not negative, so -1 cannot be mistaken for a real goal square.
    EXPECT_EQ(pet_goal_x(m), -1);
    EXPECT_EQ(pet_goal_y(m), -1);
    // The file format: hunger time at offset 16, little-endian.
    set_pet_field(m, pet_hunger_time, 0x01020304);
    const uint8_t *b = monster_extension(m);
    EXPECT_EQ(b[16], 0x04);
    EXPECT_EQ(b[19], 0x01);
    monster *wolf = pet(mk_jackal, 14, 5);
    EXPECT_EQ(wolf->tameness, 5) << "a kind that is not domestic";
}

TEST_F(Pets, OnlyTheFirstStartingPetOfTheProcessIsNamed) {
    preferred_pet = 'c';
    std::snprintf(cat_name, sizeof cat_name, "%s", "Mossy");
    monster *first = make_starting_pet();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, kind_of(mk_kitten));
    ASSERT_NE(monster_own_name(first), nullptr);
    EXPECT_STREQ(monster_own_name(first), "Mossy");
    EXPECT_TRUE(has_pet_extension(first));
    // The buffer still holds "Mossy" here, so a missing name on the second pet comes from the
    // count of pets made and not from an empty name.
    monster *second = make_starting_pet();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(monster_own_name(second), nullptr);
    // The letter n asks for no pet at all, and the result is then null.
    preferred_pet = 'n';
    EXPECT_EQ(make_starting_pet(), nullptr);
}

TEST_F(Pets, AFigurineRollOfZeroOneOrTwoIgnoresItsBlessing) {
    struct figurine_case {
        bool blessed, cursed;
        int most_common;  // 0 tame, 1 peaceful, 2 hostile
    };
    const figurine_case cases[] = {{true, false, 0}, {false, false, 1}, {false, true, 2}};
    for (const figurine_case &c : cases) {
        // With 300 rolls the favoured outcome should come up about 240 times (seven tenths plus
        // its own tenth) and each of the others about 30 times. The bounds of 200 and 10 leave
        // wide room for chance.
        int outcomes[3] = {};
        for (int i = 0; i < 300; ++i) {
            object *fig = plain(kind_figurine);
            fig->corpse_kind = mk_jackal;
            fig->blessed = c.blessed;
            fig->cursed = c.cursed;
            monster *m = create_familiar(fig, 20, 10, true);
            // create_familiar leaves the figurine with the caller, so it is freed here on every
            // round, before the assertion that could return early.
            free_object_tree(fig);
            ASSERT_NE(m, nullptr);
            // Tameness is looked at first because a tame monster is peaceful too and would
            // otherwise be counted as merely peaceful.
            ++outcomes[m->tameness > 0 ? 0 : m->peaceful ? 1 : 2];
            // The familiar is taken away each round so that the same square is free for the next
            // one.
            remove_monster_no_corpse(m);
            dmonsfree();
        }
        // Seven rolls in ten follow the blessing, one in ten each gives each outcome.
        for (int k = 0; k < 3; ++k) {
            if (k == c.most_common) EXPECT_GT(outcomes[k], 200);
            else EXPECT_GT(outcomes[k], 10) << "outcome " << k << " for blessed " << c.blessed << " cursed " << c.cursed;
        }
    }
}

TEST_F(Pets, TheFoodScaleByEaterAndFood) {
    struct scale_case {
        int eater;
        int food_kind;
        int corpse_kind;
        bool starving;
        int quality;
    };
    const scale_case cases[] = {
        // eater          food                 corpse        starving  quality
        {mk_kitten,       kind_apple,          -1,           false,    food_people},
        {mk_kitten,       kind_apple,          -1,           true,     food_acceptable},
        {mk_pony,         kind_apple,          -1,           false,    food_treat},
        {mk_kitten,       kind_tripe_ration,   -1,           false,    food_treat},
        {mk_pony,         kind_tripe_ration,   -1,           false,    food_people},
        {mk_kitten,       kind_corpse,         mk_jackal,    false,    food_carrion},
        {mk_kitten,       kind_corpse,         mk_cockatrice, false,   food_taboo},
        {mk_kitten,       kind_corpse,         mk_lichen,    false,    food_people},
        {mk_pony,         kind_corpse,         mk_lichen,    false,    food_carrion},
        {mk_kitten,       kind_clove_of_garlic, -1,          false,    food_people},
    };
    for (const scale_case &c : cases) {
        monster *m = pet(c.eater, 30, 10);
        // A non-zero starvation penalty is what marks a pet as starving to the food scale. It
        // alone moves the kitten's apple from food_people to food_acceptable.
        if (c.starving) set_pet_field(m, pet_starvation_penalty, 5);
        object *o = food(c.food_kind, c.corpse_kind);
        EXPECT_EQ(pet_food_quality(m, o), c.quality) << kind_of(c.eater)->name << " and kind " << c.food_kind;
        free_object_tree(o);
        remove_monster_no_corpse(m);
        dmonsfree();
    }
}

TEST_F(Pets, ALichenCorpseNeverGoesBadAndAnOldOneIsPoisonForOthers) {
    monster *pony = pet(mk_pony, 30, 10);
    object *lichen = food(kind_corpse, mk_lichen);
    object *jackal = food(kind_corpse, mk_jackal);
    // Both corpses were stamped before this step, so both are now 500 turns old. The pony's own
    // hunger time still lies 500 turns ahead, so hunger does not affect its rating.
    world_clock += 500;
    // This is the same rating a pony gives a fresh lichen corpse. The jackal corpse below, carrion
    // to a kitten when fresh, has dropped to poisonous at the same age.
    EXPECT_EQ(pet_food_quality(pony, lichen), food_carrion);
    monster *kitten = pet(mk_kitten, 32, 10);
    EXPECT_EQ(pet_food_quality(kitten, jackal), food_poisonous);
    free_object_tree(lichen);
    free_object_tree(jackal);
}

TEST_F(Pets, AHungryPetTakesFoodAndAFedOneOnlyTreats) {
    monster *m = pet(mk_kitten, hero.x + 1, hero.y);
    // Fed: its hunger time lies ahead; a food ration (acceptable) is refused.
    object *ration = food(kind_food_ration);
    EXPECT_EQ(tame_monster(m, ration), nullptr);
    // A refused item remains loose and still belongs to the caller, which is why it can be offered
    // again further down.
    EXPECT_EQ(ration->location, loc_free);
    // A treat is taken all the same.
    object *tripe = food(kind_tripe_ration);
    // The kitten already has a pet extension, so the same record comes back and m stays valid.
    EXPECT_EQ(tame_monster(m, tripe), m);
    EXPECT_TRUE(said("Your kitten catches the tripe ration.") || said("The kitten catches the tripe ration."))
        << all_said();
    // Hungry now, the ration is eaten.
    m->eating_turns = 0;
    // One turn past the hunger time is enough to count as hungry.
    set_pet_field(m, pet_hunger_time, static_cast<int32_t>(world_clock - 1));
    EXPECT_EQ(tame_monster(m, ration), m);
}

TEST_F(Pets, ADevouredMealTakesHalfTheTurnsAndThreeQuartersOfTheNutrition) {
    monster *m = pet(mk_kitten, 12, 5);
    // A corpse that takes 6 turns to eat: of a kind weighing 192..255.
    int kind = -1;
    for (int k = 0; k < monster_kind_count && kind < 0; ++k)
        if (monster_kinds[k].weight / 64 + 3 == 6 && !kind_has1(&monster_kinds[k], mf1::poisonous | mf1::acidic))
            kind = k;
    ASSERT_GE(kind, 0);
    object *meal = food(kind_corpse, kind);
    // The call returns the nutrition and also sets eating_turns as a side effect, which the next
    // line relies on. pet_eats later sets the turns anew, giving 6 / 2 = 3.
    int n = pet_meal_size(m, meal);
    ASSERT_EQ(m->eating_turns, 6);
    // Starting the hunger time exactly at the clock means the field afterwards shows just the
    // nutrition gained.
    set_pet_field(m, pet_hunger_time, static_cast<int32_t>(world_clock));
    place_object(meal, m->x, m->y);
    EXPECT_EQ(pet_eats(m, meal, m->x, m->y, true), 1);
    EXPECT_EQ(m->eating_turns, 3);
    EXPECT_EQ(pet_field(m, pet_hunger_time), world_clock + n * 3 / 4);
    // 200 nutrition becomes 150.
    EXPECT_EQ(200 * 3 / 4, 150);
}

TEST_F(Pets, TamingReplacesTheRecordWithRoomForTheExtensionAndTheName) {
    monster *jackal = put_monster(mk_jackal, 20, 5);
    // Naming may need a larger record, so the returned pointer replaces the old one.
    jackal = set_monster_name(jackal, "Scruff");
    // The id is saved beforehand because taming may replace the record, after which the old
    // pointer must not be read.
    uint32_t id = jackal->id;
    monster *tame = tame_monster(jackal, nullptr);
    ASSERT_NE(tame, nullptr);
    EXPECT_EQ(tame->id, id);
    EXPECT_EQ(tame->extension_length, pet_extension_size);
    ASSERT_NE(monster_own_name(tame), nullptr);
    EXPECT_STREQ(monster_own_name(tame), "Scruff");
    // The map must lead to the new record, or later lookups on this square would reach the
    // replaced one.
    EXPECT_EQ(unburied_monster_at(20, 5), tame);
    EXPECT_GT(tame->tameness, 0);
    EXPECT_EQ(pet_field(tame, pet_training), 10);

    // An Angel keeps its own alignment byte in front of the pet extension.
    monster *angel = spawn_monster(mk_angel, 24, 5, spawn::no_inventory);
    ASSERT_NE(angel, nullptr);
    angel->minion = false;
    int own = angel->extension_length;
    ASSERT_GE(own, 1);
    // Stored as the byte 255, this reads back as -1 through int8_t. Pet fields written from offset
    // 0 would overwrite it.
    monster_extension(angel)[0] = static_cast<uint8_t>(-1);
    monster *tame_angel = tame_monster(angel, nullptr);
    ASSERT_NE(tame_angel, nullptr);
    // The pet block follows the monster's own bytes, so code must reach it through the pet_field
    // helpers and not at a fixed offset from the start.
    EXPECT_EQ(tame_angel->extension_length, own + pet_extension_size);
    EXPECT_EQ(static_cast<int8_t>(monster_extension(tame_angel)[0]), -1) << "the alignment is not overlaid";
    EXPECT_EQ(pet_field(tame_angel, pet_drop_distance), 10000);

    // The untamable stay as they are (and peaceful).
    monster *human = put_monster(mk_human, 26, 5);
    // A null result leaves the old record in place, so human may still be used on the next line.
    EXPECT_EQ(tame_monster(human, nullptr), nullptr);
    EXPECT_TRUE(human->peaceful);
}

TEST_F(Pets, AStarvingPetLosesTwoThirdsOfItsMaximumUntilItEats) {
    monster *m = pet(mk_kitten, 12, 5);
    m->max_hit_points = m->hit_points = 10;
    // At 501 turns overdue the pet weakens but lives: 10 / 3 gives a maximum of 3, and the lost 7
    // is kept as the penalty. Eating adds it back, 3 + 7 = 10.
    set_pet_field(m, pet_hunger_time, static_cast<int32_t>(world_clock - 501));
    EXPECT_FALSE(pet_hunger_check(m));
    EXPECT_EQ(m->max_hit_points, 3);
    EXPECT_EQ(m->hit_points, 3);
    EXPECT_EQ(pet_field(m, pet_starvation_penalty), 7);
    EXPECT_TRUE(m->confused);
    EXPECT_TRUE(said("Your kitten is confused from hunger.") || said("The kitten is confused from hunger."))
        << all_said();
    object *tripe = food(kind_tripe_ration);
    place_object(tripe, m->x, m->y);
    pet_eats(m, tripe, m->x, m->y, false);
    EXPECT_EQ(m->max_hit_points, 10);
    EXPECT_EQ(pet_field(m, pet_starvation_penalty), 0);
    EXPECT_FALSE(m->confused);

    // Starved past its time it dies.
    set_pet_field(m, pet_hunger_time, static_cast<int32_t>(world_clock - 501));
    // This call puts the penalty in place again, so the next one finds an already weakened pet,
    // now 751 turns overdue, and reports its death by returning true.
    EXPECT_FALSE(pet_hunger_check(m));
    set_pet_field(m, pet_hunger_time, static_cast<int32_t>(world_clock - 751));
    EXPECT_TRUE(pet_hunger_check(m));
    EXPECT_LE(m->hit_points, 0);
}

TEST_F(Pets, AbuseAndDistrustAfterADeath) {
    monster *m = pet(mk_kitten, hero.x + 1, hero.y);
    m->tameness = 1;
    m->leashed = true;
    abuse_pet(m);
    EXPECT_EQ(m->tameness, 0) << "untamed at tameness 1";
    EXPECT_FALSE(m->leashed);
    int growls = 0;
    for (const std::string &line : shown_lines())
        growls += line.size() > 8 && line.compare(line.size() - 8, 8, " hisses!") == 0;
    EXPECT_EQ(growls, 1) << "a kitten's growl is a hiss";

    // Tameness 1, neither killed by the hero nor much abused: always hostile.
    for (int i = 0; i < 20; ++i) {
        m->tameness = 1;
        m->peaceful = true;
        // Alternating the second argument shows that the result is the same with and without a
        // revival.
        wary_pet_after_death(m, i % 2 == 0);
        EXPECT_EQ(m->tameness, 0);
        EXPECT_FALSE(m->peaceful);
    }
    // A revived pet that stays tame forgets its training.
    m->tameness = 20;
    set_pet_field(m, pet_abuse_count, 1);
    // Whether the pet stays tame is random, so tameness is put back to 20 and the call repeated
    // until one leaves it above zero.
    while (m->tameness == 20 || m->tameness == 0) {
        m->tameness = 20;
        wary_pet_after_death(m, true);
        if (m->tameness > 0) break;
    }
    EXPECT_EQ(pet_field(m, pet_training), 5);
    // The count is 1 although ten calls in the loop above also passed true, so a revival that ends
    // the tameness is not counted.
    EXPECT_EQ(pet_field(m, pet_revival_count), 1);
    EXPECT_EQ(pet_field(m, pet_abuse_count), 0);
}

// Water and iron bars are not rock: a swimming pet reaches a square across
// a pool, one that cannot swim does not, and rock stops both.
TEST_F(Pets, APathAcrossWaterIsOpenToASwimmingPetOnly) {
    const int y = hero.y + 3;
    for (int x = 20; x <= 24; ++x) level_cell(x, y).terrain = terrain_room;
    // This overwrites the middle of the floor strip with water three squares wide and three high,
    // leaving floor at columns 20 and 24 on row y.
    for (int x = 21; x <= 23; ++x)
        for (int dy = -1; dy <= 1; ++dy) level_cell(x, y + dy).terrain = terrain_pool;
    monster *swimmer = pet(mk_giant_eel, 21, y);
    monster *walker = pet(mk_kitten, 20, y);
    // The path is judged between the coordinates passed in, not from where the pet stands: the eel
    // is at column 21 but is asked about column 20.
    EXPECT_TRUE(pet_can_reach(swimmer, 20, y, 24, y));
    EXPECT_FALSE(pet_can_reach(walker, 20, y, 24, y));
    // Stone fills the whole column, so no detour above or below remains.
    for (int row = 0; row < map_rows; ++row) level_cell(22, row).terrain = terrain_stone;
    EXPECT_FALSE(pet_can_reach(swimmer, 20, y, 24, y)) << "rock still stops it";
}

// A tame minion under the hero's conflict rebukes the hero and leaves; its
// words are speech, heard only with the sound option on.
TEST_F(Pets, AMinionUnderConflictLeavesWithSpokenWords) {
    hero.properties[prop_conflict].extrinsic = 1;
    const bool saved_sound = gflags.sound;
    for (bool sound : {true, false}) {
        gflags.sound = sound;
        bool left = false;
        // Leaving is a matter of chance on each step, so a new minion is tried up to 200 times
        // until one goes.
        for (int tries = 0; tries < 200 && !left; ++tries) {
            monster *m = create_roaming_minion(mk_angel, hero.alignment_type, hero.x + 1, hero.y, 1);
            ASSERT_NE(m, nullptr);
            m->tameness = 10;
            // Only the messages of the current step may count, or words from an earlier try could
            // satisfy the checks.
            shown_lines().clear();
            left = pet_step(m, 0) == step_died;
            if (!left) {
                // A minion that stayed is cleared away in order: off the map, out of the monster
                // list, then freed, so that neither still points at released memory. One that left
                // is not touched again.
                remove_monster_at(m->x, m->y);
                relmon(m);
                free_monster_record(m);
            }
        }
        ASSERT_TRUE(left);
        EXPECT_NE(all_said().find("rebukes you, saying:"), std::string::npos) << all_said();
        // The quoted words must appear exactly when sound is on, while the line announcing the
        // rebuke appears either way.
        EXPECT_EQ(said("\"Since you desire conflict, have some more!\""), sound) << all_said();
        for (monster *m = fmon; m; m = m->next)
            if (m->hit_points > 0 && m->x) remove_monster_at(m->x, m->y);
        dmonsfree();
    }
    gflags.sound = saved_sound;
    hero.properties[prop_conflict].extrinsic = 0;
}

TEST_F(Pets, ALeashedPetNeverStraysBeyondTheLeash) {
    // Two squares away in a straight line is a squared distance of 4, the very limit checked
    // below. Two across and one down would already be 5.
    monster *m = pet(mk_kitten, hero.x + 2, hero.y);
    m->leashed = true;
    for (int turn = 0; turn < 200; ++turn) {
        m->movement = 12;
        int r = pet_step(m, 0);
        ASSERT_NE(r, step_died);
        EXPECT_LE(squared_distance(m->x, m->y, hero.x, hero.y), 4) << "turn " << turn;
        // The hero wanders about too.
        if (turn % 10 == 0) {
            // The ranges are columns 5 to 64 and rows 2 to 16. An occupied square is skipped,
            // which also keeps the hero off the pet's own square.
            int nx = 5 + rand_below(60), ny = 2 + rand_below(15);
            if (!unburied_monster_at(nx, ny)) {
                hero.x = static_cast<int8_t>(nx);
                hero.y = static_cast<int8_t>(ny);
                // The pull brings it back next to the hero.
                pet_step(m, 0);
                EXPECT_LE(squared_distance(m->x, m->y, hero.x, hero.y), 4);
            }
        }
    }
}

// A pet next to a weaker monster fights it where it stands (the move
// reports the fight); next to one two levels above its own it moves on.
TEST_F(Pets, APetFightsAWeakerMonsterAndLeavesAStrongerOne) {
    monster *m = pet(mk_kitten, hero.x + 3, hero.y);
    m->level = 3;
    m->hit_points = m->max_hit_points = 30;
    struct fight_case {
        int level;
        bool fights;
    };
    for (const fight_case &c : {fight_case{1, true}, fight_case{5, false}}) {
        monster *foe = put_monster(mk_newt, m->x + 1, m->y);
        foe->level = static_cast<uint8_t>(c.level);
        // So many hit points keep the foe alive through all forty rounds.
        foe->hit_points = foe->max_hit_points = 1000;
        int stayed = 0;
        for (int i = 0; i < 40; ++i) {
            m->eating_turns = 0;
            if (pet_step(m, 0) == step_stayed && m->x == hero.x + 3 && m->y == hero.y) ++stayed;
            // A pet that walked off is put back, so each round starts next to the foe.
            if (m->x != hero.x + 3 || m->y != hero.y) move_monster_to(m, hero.x + 3, hero.y);
        }
        // The weak foe must be fought in every round. For the strong one a single departure is
        // enough, since a pet may also stay put by its own choice.
        if (c.fights) EXPECT_EQ(stayed, 40) << "level " << c.level;
        else EXPECT_LT(stayed, 40) << "level " << c.level;
        remove_monster_no_corpse(foe);
        dmonsfree();
    }
}

TEST_F(Pets, AStarvedPetReportsItsDeathToTheMoveAndIsNotMovedOn) {
    monster *m = pet(mk_kitten, hero.x + 3, hero.y);
    set_pet_field(m, pet_hunger_time, static_cast<int32_t>(world_clock - 1000));
    // With a penalty already standing and hunger 1000 turns overdue, this move ends in death and
    // not in a first weakening.
    set_pet_field(m, pet_starvation_penalty, 4);
    int x = m->x, y = m->y;
    // Going through monster_step, not pet_step, checks that the death is passed up to the general
    // move code.
    EXPECT_EQ(monster_step(m, 0), step_died);
    EXPECT_LE(m->hit_points, 0);
    EXPECT_EQ(m->x, x);
    EXPECT_EQ(m->y, y);
}

TEST_F(Pets, AStruckMonsterStrikesBackOnlyWithItsTurnUnused) {
    monster *m = pet(mk_kitten, hero.x + 3, hero.y);
    m->level = 6;
    struct back_case {
        int64_t last_fight;  // the foe's last fight, against the turn counter
        bool strikes_back;
    };
    for (const back_case &c : {back_case{-1, true}, back_case{0, false}}) {
        monster *foe = put_monster(mk_newt, m->x + 1, m->y);
        foe->hit_points = foe->max_hit_points = 1000;
        int struck = 0;
        for (int i = 0; i < 60; ++i) {
            // Restoring full health each round makes any value below 1000 a blow struck in that
            // round.
            m->hit_points = m->max_hit_points = 1000;
            m->eating_turns = 0;
            // The stamp is renewed every round, since a fight may change it. An offset of -1 means
            // the foe last fought on the previous turn, 0 that it has already fought on this one.
            foe->last_move_turn = static_cast<int32_t>(turn_count + c.last_fight);
            foe->can_move = true;
            foe->asleep = false;
            ASSERT_EQ(pet_step(m, 0), step_stayed);
            if (m->hit_points < 1000) ++struck;
        }
        // Hitting back depends on luck, so one blow in sixty rounds is enough; with the turn used
        // up there must be none.
        if (c.strikes_back) EXPECT_GT(struck, 0) << "a foe that has not fought this turn";
        else EXPECT_EQ(struck, 0) << "a foe that fought this turn";
        remove_monster_no_corpse(foe);
        dmonsfree();
    }
}

TEST_F(Pets, ASplitPetKeepsItsPetDataWhereverItsExtensionLies) {
    const bool moving = gflags.monsters_moving;
    gflags.monsters_moving = true;  // a split of the monsters' own making keeps the bond
    // An Angel's pet data lies behind its own alignment bytes.
    monster *angel = spawn_monster(mk_angel, 24, 5, spawn::no_inventory);
    ASSERT_NE(angel, nullptr);
    angel->minion = false;
    angel = tame_monster(angel, nullptr);
    ASSERT_NE(angel, nullptr);
    ASSERT_GT(angel->extension_length, pet_extension_size);
    angel->hit_points = angel->max_hit_points = 40;
    // These values differ from what a new pet gets, such as a training of 10, so finding them in
    // the copy proves they were carried over and not set afresh.
    set_pet_field(angel, pet_training, 17);
    set_pet_field(angel, pet_abuse_count, 2);
    set_pet_field(angel, pet_hunger_time, 4321);
    monster *copy = clone_monster(angel, 0, 0);
    // The flag is put back before the copy is checked, because a failed ASSERT returns at once.
    gflags.monsters_moving = moving;
    ASSERT_NE(copy, nullptr);
    ASSERT_GT(copy->tameness, 0);
    ASSERT_TRUE(has_pet_extension(copy));
    EXPECT_EQ(pet_field(copy, pet_training), 17);
    EXPECT_EQ(pet_field(copy, pet_abuse_count), 2);
    EXPECT_EQ(pet_field(copy, pet_hunger_time), 4321);
    EXPECT_EQ(pet_field(copy, pet_drop_distance), 10000);
}

}  // namespace
