// Monster phrases: what the hero can tell of a monster, own names,
// shopkeepers, titles, articles, the end of the game, hallucination, and
// the random names.

#include <cstring>
#include <set>
#include <string>

#include "core/status.h"
#include "display/monster_names.h"
#include "storage/game_end.h"
#include "tests/core/movement_fixture.h"

namespace {

// Checks, by exact string, the phrases built from a monster's state and from what the hero can
// sense. A test puts a monster near the hero in a lit room, changes flags, properties or hero
// fields, and asks several phrase functions about the same record. Naming can move a monster to
// another record, so the fixture keeps its own list of monsters in step and tests carry on with
// the returned pointer. The tests at the end need no level: they seed the generator, draw many
// names, and check which names turn up and how often.
class MonsterPhrases : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        game_over = false;
        lit_room(10, 5, 30, 12);
        place_hero(12, 7);
    }
    void TearDown() override {
        game_over = false;
        MovementLevel::TearDown();
    }
    // Returns the record to use from now on, since set_monster_name may give back a different one.
    // The old pointer is swapped for the new one in the fixture's list, which would otherwise keep
    // an address that no longer stands for the monster.
    monster *named(monster *m, const char *name) {
        monster *fresh = set_monster_name(m, name);
        for (monster *&kept : monsters)
            if (kept == m) kept = fresh;
        return fresh;
    }
    monster *shopkeeper(int kind, const char *name) {
        // The record is created with room for the shopkeeper extension, because the name is
        // written inside it at byte offset 3276. An ordinary monster record would have no such
        // space to write to.
        monster *m = create_monster_record(kind_of(kind), shopkeeper_extension_size);
        m->hit_points = m->max_hit_points = 10;
        m->shopkeeper = true;
        std::snprintf(reinterpret_cast<char *>(monster_extension(m) + 3276), 32, "%s", name);
        put_monster_at(m, 14, 7);
        // The new monster is linked by hand at the head of fmon and also added to the fixture's
        // list, so a shopkeeper made here is on both, and named() can find it.
        m->next = fmon;
        fmon = m;
        monsters.push_back(m);
        return m;
    }
};

TEST_F(MonsterPhrases, WhatTheHeroCannotTellIsIt) {
    monster *jackal = put_monster(mk_jackal, 14, 7);
    EXPECT_STREQ(monster_the_name(jackal), "the jackal");
    EXPECT_STREQ(monster_a_name_cap(jackal), "A jackal");
    EXPECT_STREQ(monster_bare_name(jackal), "jackal");

    // Without see invisible the article forms all fall back to "it", while the "sure" forms ignore
    // what the hero can see. The bare name carries neither article nor adjective in either state.
    jackal->invisible = true;
    EXPECT_STREQ(monster_the_name(jackal), "it");
    EXPECT_STREQ(monster_the_name_cap(jackal), "It");
    EXPECT_STREQ(monster_a_name(jackal), "it");
    EXPECT_STREQ(monster_the_name_sure(jackal), "the invisible jackal");
    EXPECT_STREQ(monster_the_name_sure_cap(jackal), "The invisible jackal");
    EXPECT_STREQ(monster_bare_name(jackal), "jackal");

    // Seen through see invisible, the phrase says so.
    set_property_timeout(prop_see_invisible, 20);
    EXPECT_STREQ(monster_the_name(jackal), "the invisible jackal");
    EXPECT_STREQ(monster_adj_name_cap(jackal, "poor"), "The poor invisible jackal");

    // The steed and the engulfer are always named.
    set_property_timeout(prop_see_invisible, 0);
    // The timeout is back at 0, so being the steed is the one thing that can turn "it" into a full
    // phrase here.
    hero.steed = jackal;
    EXPECT_STREQ(monster_the_name(jackal), "the invisible jackal");
    // The steed is cleared first, so that the next expectation rests on the engulfing alone. That
    // case is set up with both the holder pointer and the engulfed bit.
    hero.steed = nullptr;
    hero.holder = jackal;
    hero.state_bits |= state_engulfed;
    EXPECT_STREQ(monster_the_name(jackal), "the invisible jackal");
}

TEST_F(MonsterPhrases, PetsByNameOrAsYours) {
    monster *dog = put_monster(mk_dog, 14, 7);
    EXPECT_STREQ(monster_your_name(dog), "the dog");  // not tame
    // Tameness above zero is what turns "the dog" into "your dog". Once the dog has a name of its
    // own, the name replaces article and kind alike.
    dog->tameness = 10;
    EXPECT_STREQ(monster_your_name(dog), "your dog");
    dog = named(dog, "Fido");
    EXPECT_STREQ(monster_your_name(dog), "Fido");
    EXPECT_STREQ(monster_the_name(dog), "Fido");
    EXPECT_STREQ(monster_a_name(dog), "Fido");
    EXPECT_STREQ(monster_called_name(dog), "dog called Fido");
    // A pet out of sight is still "your".
    dog->invisible = true;
    // The two functions part ways here: the plain phrase depends on sight and gives "it", while
    // the "your" phrase still names the pet and puts the adjective before the name, with no
    // article.
    EXPECT_STREQ(monster_the_name(dog), "it");
    EXPECT_STREQ(monster_your_name(dog), "invisible Fido");
}

TEST_F(MonsterPhrases, SaddleShownOnlyWhenUnnamedAndSeen) {
    monster *pony = put_monster(mk_pony, 14, 7);
    pony->worn_mask |= worn_bit_saddle;
    EXPECT_STREQ(monster_the_name(pony), "the saddled pony");
    EXPECT_STREQ(monster_bare_name(pony), "pony");
    hero.steed = pony;
    // The "your" phrase leaves the saddle out, and as this pony is not tame it begins with "the"
    // even though the hero rides it.
    EXPECT_STREQ(monster_your_name(pony), "the pony");
    hero.steed = nullptr;
    pony = named(pony, "Clover");
    EXPECT_STREQ(monster_the_name(pony), "Clover");
}

TEST_F(MonsterPhrases, ShopkeepersByName) {
    monster *plain = shopkeeper(mk_shopkeeper, "Grimsby");
    EXPECT_STREQ(monster_the_name(plain), "Grimsby");
    EXPECT_STREQ(monster_a_name_cap(plain), "Grimsby");
    // An added adjective brings the article back, so the same shopkeeper goes from "Grimsby" to
    // "The angry Grimsby".
    EXPECT_STREQ(monster_adj_name_cap(plain, "angry"), "The angry Grimsby");
    plain->invisible = true;
    set_property_timeout(prop_see_invisible, 20);
    // The kind is left out for a plain visible shopkeeper, but "invisible" needs a noun to lean
    // on, so "the invisible shopkeeper" follows the name. A shopkeeper of another kind has the
    // kind added even when visible, as with Olaf.
    EXPECT_STREQ(monster_the_name(plain), "Grimsby the invisible shopkeeper");

    monster *dwarf = shopkeeper(mk_dwarf, "Olaf");
    EXPECT_STREQ(monster_the_name(dwarf), "Olaf the dwarf");
}

TEST_F(MonsterPhrases, GhostsTitlesAndUniques) {
    monster *ghost = named(put_monster(mk_ghost, 14, 7), "Agatha");
    EXPECT_STREQ(monster_the_name(ghost), "Agatha's ghost");

    monster *valkyrie = put_monster(mk_valkyrie, 15, 7);
    valkyrie->female = true;
    valkyrie->level = 1;
    // The expected title is computed from the same level and sex that the monster was given, then
    // put in lower case, so the test does not depend on the wording of the title table.
    std::string title = role_rank_title(1, mk_valkyrie, true);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    for (char &c : title) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(monster_the_name(valkyrie)), "the " + title);

    // A title in the name keeps the adjectives after " the ".
    valkyrie = named(valkyrie, "Hild the Fearless");
    valkyrie->invisible = true;
    set_property_timeout(prop_see_invisible, 20);
    EXPECT_STREQ(monster_the_name(valkyrie), "Hild the invisible Fearless");

    monster *wizard = put_monster(mk_wizard_of_vadova, 16, 7);
    // Asking for "a" still gives "the" for a unique monster whose name is a description, while a
    // personal name such as Medusa takes no article at all.
    EXPECT_STREQ(monster_a_name(wizard), "the Wizard of Vadova");
    monster *medusa = put_monster(mk_medusa, 17, 7);
    EXPECT_STREQ(monster_the_name(medusa), "Medusa");
}

TEST_F(MonsterPhrases, AfterTheGameNeverItNeverHallucinated) {
    monster *jackal = put_monster(mk_jackal, 14, 7);
    jackal->invisible = true;
    set_property_timeout(prop_hallucination, 50);
    // Makes sure the hero really hallucinates before the game ends; otherwise the plain names
    // below would prove nothing about game_over.
    ASSERT_TRUE(hero_hallucinating());
    game_over = true;
    EXPECT_STREQ(monster_the_name(jackal), "the invisible jackal");
    jackal->invisible = false;
    EXPECT_STREQ(monster_the_name(jackal), "the jackal");
}

TEST_F(MonsterPhrases, HallucinationNamesAtRandom) {
    monster *jackal = put_monster(mk_jackal, 14, 7);
    set_property_timeout(prop_hallucination, 50);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(monster_bare_name(jackal));  // bare names are never hallucinated
    EXPECT_EQ(seen, std::set<std::string>{"jackal"});
    seen.clear();
    for (int i = 0; i < 200; ++i) seen.insert(monster_the_name(jackal));
    // The draws are collected in a set, so its size is the number of different names: over 50 from
    // 200 draws shows that the name is picked anew for each call.
    EXPECT_GT(seen.size(), 50u);
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // that the phrase starts with "the ".
    for (const std::string &s : seen) EXPECT_EQ(s.rfind("the ", 0), 0u) << s;
}

TEST(RandomMonsterNames, NeverProperNamedOrNeverGeneratedKinds) {
    seed_random(11);
    std::set<std::string> forbidden, made_up(hallucinatory_monster_names,
                                             hallucinatory_monster_names + hallucinatory_monster_name_count);
    for (int k = 0; k < mk_long_worm_tail; ++k) {
        const monster_kind *kind = kind_of(k);
        if ((kind->flags2 & mf2::proper_name) || (kind->generation & mgen::not_random)) forbidden.insert(kind->name);
    }
    // Kinds from mk_long_worm_tail onwards are forbidden whatever their flags say.
    for (int k = mk_long_worm_tail; k < monster_kind_count; ++k) forbidden.insert(kind_of(k)->name);
    // Names shared with an allowed kind (the were-creatures' two forms) are not forbidden.
    for (int k = 0; k < mk_long_worm_tail; ++k) {
        // This has to be a separate pass after all the inserts. The set holds names, not kinds, so
        // if the erasing were done in the first loop, a later forbidden kind could put a shared
        // name back.
        const monster_kind *kind = kind_of(k);
        if (!(kind->flags2 & mf2::proper_name) && !(kind->generation & mgen::not_random)) forbidden.erase(kind->name);
    }
    int made_up_seen = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string name = random_monster_name();
        EXPECT_EQ(forbidden.count(name), 0u) << name;
        made_up_seen += made_up.count(name) ? 1 : 0;
    }
    // About 87 in 413 of the draws are made-up creatures.
    EXPECT_GT(made_up_seen, 700);
    // With 5000 draws the expected count is 5000 * 87 / 413, about 1053, so the limits of 700 and
    // 1400 lie far beyond ordinary random spread.
    EXPECT_LT(made_up_seen, 1400);
}

TEST(RandomNames, ColoursGhostsAndTheTributeHero) {
    seed_random(3);
    hero = hero_record{};
    EXPECT_STREQ(shown_colour_name("black"), "black");
    std::set<std::string> colours;
    // With 16 colours, 400 draws leave almost no chance of missing one, so the exact size below
    // can be relied on.
    for (int i = 0; i < 400; ++i) colours.insert(random_colour_name());
    EXPECT_EQ(colours.size(), 16u);
    EXPECT_TRUE(colours.count("colorless"));
    EXPECT_FALSE(colours.count("transparent"));

    std::snprintf(player_name, sizeof player_name, "%s", "Rowan");
    int own = 0;
    // Adds 1 for each draw that equals the player's name. One in seven of 700 is 100, which sits
    // between the limits of 60 and 150.
    for (int i = 0; i < 700; ++i) own += std::strcmp(random_ghost_name(), "Rowan") == 0;
    EXPECT_GT(own, 60);  // about one in seven
    EXPECT_LT(own, 150);

    // The name is taken from the middle of a comma-separated option list, so the options before
    // and after it must not leak into the result.
    setenv("ROGUEOPTS", "color,name=Bilbo,nopet", 1);
    EXPECT_STREQ(rogue_level_player_name(), "Bilbo");
    // The variable has to go before the next loop, which checks the random choice: while it is
    // set, the name in it is used instead.
    unsetenv("ROGUEOPTS");
    std::set<std::string> names;
    for (int i = 0; i < 100; ++i) names.insert(rogue_level_player_name());
    EXPECT_EQ(names.size(), 3u);
}

}  // namespace
