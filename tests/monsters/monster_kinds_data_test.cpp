// The monster-kinds table against every fact the game's design fixes about
// it: the complete rows, the class sizes, the member counts and member lists
// of the flags, the grown-up pairs, the other spellings, the difficulty
// values, and the ranges of every column. Any edit that breaks one of them
// fails here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "monsters/monster_kinds.h"

namespace {

// The row of that exact name (the first, for the were-creatures' shared names).
int row_named(const char *name) {
    // The scan runs in table order and compares whole names with case, so "priest" does not match
    // "aligned priest". A name shared by two rows gives the lower one: for rows 15 and 258 the
    // result is 15, and row 258 can then be reached only by its number.
    for (int k = 0; k < monster_kind_count; ++k)
        if (std::strcmp(monster_kinds[k].name, name) == 0) return k;
    // ADD_FAILURE marks the running test as failed but does not leave the function, so the caller
    // still gets an answer.
    ADD_FAILURE() << "no kind is named " << name;
    // Row numbers start at 0, so -1 cannot be mistaken for a kind.
    return -1;
}

// Each name becomes one row number, and a name given twice counts once. Because row_named returns
// only the first match, the were-creatures can't be listed in full this way; the lists below give
// them as 15, 21, 90, 257, 258 and 259 instead.
std::set<int> rows_named(const std::vector<const char *> &names) {
    std::set<int> rows;
    for (const char *n : names) rows.insert(row_named(n));
    return rows;
}

// The scan covers the whole table, quest rows at the end included. Asking for the class of the
// dragons therefore also gives the Chromatic Dragon and Ixoth, which lie far from the other
// dragons.
std::set<int> rows_of_class(int mclass) {
    std::set<int> rows;
    for (int k = 0; k < monster_kind_count; ++k)
        if (monster_kinds[k].mclass == mclass) rows.insert(k);
    return rows;
}

// Both ends belong to the result: 342 to 354 gives 13 rows. If first is greater than last the set
// is empty.
std::set<int> rows_between(int first, int last) {
    std::set<int> rows;
    for (int k = first; k <= last; ++k) rows.insert(k);
    return rows;
}

// The union of the parts; a row found in several parts is kept once. A part may be a call such as
// rows_of_class or a plain braced list of row numbers, which converts to a set, so the two can be
// mixed in one call.
std::set<int> join(std::initializer_list<std::set<int>> parts) {
    std::set<int> all;
    for (const auto &p : parts) all.insert(p.begin(), p.end());
    return all;
}

// The kinds with any of the bits of a flag word (1, 2, 3; 0 the generation word).
std::set<int> rows_with(int word, uint32_t bits) {
    std::set<int> rows;
    // A row is taken if at least one of the given bits is set, not all of them. The callers below
    // pass one flag at a time, which makes the two the same.
    for (int k = 0; k < monster_kind_count; ++k) {
        const monster_kind &m = monster_kinds[k];
        // The generation word also holds the kind's frequency, so with word 0 the bits must be
        // flag bits, or the frequency of a kind would be taken for a flag. Any word other than 0,
        // 1 or 2 reads flags3.
        uint32_t v = word == 0 ? m.generation : word == 1 ? m.flags1 : word == 2 ? m.flags2 : m.flags3;
        if (v & bits) rows.insert(k);
    }
    return rows;
}

// Builds the text of the failure messages. The set is sorted, so the names come out in table
// order, with a comma before each name but the first. An empty set gives an empty string.
std::string names_of(const std::set<int> &rows) {
    std::string s;
    for (int k : rows) s += std::string(s.empty() ? "" : ", ") + monster_kinds[k].name;
    return s;
}

// The rows of a that are not in b, so the order of the arguments matters. The tests use it in two
// ways: an empty minus(a, b) means that a lies wholly within b, and minus(a, minus(a, b)) is what
// the two have in common.
std::set<int> minus(const std::set<int> &a, const std::set<int> &b) {
    std::set<int> d;
    for (int k : a)
        if (!b.count(k)) d.insert(k);
    return d;
}

// These sets are built before main runs. They come from plain numbers and do not read
// monster_kinds, so they do not depend on when that table is initialised. They do depend on row
// positions: a row inserted before 342 shifts leaders, nemeses and guardians alike. This one has
// 13 rows.
const std::set<int> leaders = rows_between(342, 354);
// Twelve rows, directly after the leaders. With the Wizard of Vadova they make up the 13 kinds
// that covet the quest artifact.
const std::set<int> nemeses = rows_between(355, 366);
// Fourteen rows, ending with the apprentice, which is the last kind in the table.
const std::set<int> guardians = rows_between(367, 380);
const std::set<int> spheres = {29, 30, 31};
// Only these nine rows are expected to lay eggs, while flying and thick hide are expected of the
// whole dragon class, which also holds the baby dragons.
const std::set<int> adult_dragons = rows_between(141, 149);
// Narrower than the elf flag, which elf mummy and elf zombie bear too. Use this set for what only
// living elves are expected to have, such as seeing invisible things.
const std::set<int> living_elves = {260, 261, 262, 263, 264, 265};
// The class can't stand in for this set: the stalker, row 150, is in class 31 as well, but it is
// not mindless.
const std::set<int> elementals = {151, 152, 153, 154};

// ---------------------------------------------------------------------------

struct complete_row {
    // The fields are filled by position, so their order here must stay the order of the values in
    // complete_rows. Swapping two int fields would still compile and would compare the wrong
    // columns.
    int number;
    const char *name;
    int mclass, level, speed, ac, mr, alignment, frequency;
    // Kept apart from the frequency so that a row stays readable; the table packs both into one
    // word, and the comparison joins them again with a bitwise or.
    uint16_t generation_flags;
    // Only the attacks in use are written down. The comparison fills up the remaining slots with
    // empty entries, so a short list still checks all of them.
    std::vector<attack_spec> attacks;
    int weight, nutrition, extension, sound, size;
    uint8_t resistances, conveyed;
    uint32_t flags1, flags2;
    uint16_t flags3;
    // The difficulty is not a column of monster_kinds. It is compared with the parallel array
    // kind_difficulty at the same row number.
    int colour, difficulty;
};

// To read a row, take the queen bee: row 5, class 1, level 9, speed 24, armour class -4, magic
// resistance 0, alignment 0, frequency 0, then the generation flags. Her one attack {6, 7, 1, 8}
// is type 6, damage 7, one die of eight sides. Weight 1, nutrition 5, extension 0, sound 8 and
// size 0 follow, then resistances, conveyed and the three flag words, and last colour 5 and
// difficulty 12.
const complete_row complete_rows[] = {
    {0, "giant ant", 1, 2, 18, 3, 0, 0, 3, mgen::genocidable | mgen::small_groups, {{2, 0, 1, 4}}, 10, 10, 0, 0, 0, 0, 0, mf1::no_hands | mf1::animal | mf1::lays_eggs | mf1::carnivore, mf2::hostile, 0, 3, 4},
    {5, "queen bee", 1, 9, 24, -4, 0, 0, 0, mgen::genocidable | mgen::not_random, {{6, 7, 1, 8}}, 1, 5, 0, 8, 0, mres::poison, mres::poison, mf1::flies | mf1::no_hands | mf1::animal | mf1::lays_eggs | mf1::poisonous, mf2::prince | mf2::female | mf2::hostile, 0, 5, 12},
    {12, "jackal", 4, 0, 12, 7, 0, 0, 3, mgen::genocidable | mgen::small_groups, {{2, 0, 1, 2}}, 300, 250, 0, 1, 1, 0, 0, mf1::no_hands | mf1::animal | mf1::carnivore, mf2::hostile, mf3::infravisible, 3, 1},
    {16, "little dog", 4, 2, 18, 6, 0, 0, 1, mgen::genocidable, {{2, 0, 1, 6}}, 150, 150, 0, 1, 1, 0, 0, mf1::no_hands | mf1::animal | mf1::carnivore, mf2::domestic, mf3::infravisible, 15, 3},
    {27, "gas spore", 5, 1, 3, 10, 0, 0, 1, mgen::no_corpse | mgen::genocidable, {{14, 0, 4, 6}}, 10, 10, 0, 0, 1, 0, 0, mf1::flies | mf1::breathless | mf1::no_hands | mf1::no_limbs | mf1::no_head | mf1::mindless, mf2::neuter | mf2::hostile, 0, 7, 2},
    {28, "floating eye", 5, 2, 1, 9, 10, 0, 5, mgen::genocidable, {{0, 14, 0, 70}}, 10, 10, 0, 0, 1, 0, 0, mf1::flies | mf1::amphibious | mf1::no_take | mf1::no_hands | mf1::no_limbs | mf1::no_head, mf2::neuter | mf2::hostile, mf3::infravisible, 4, 3},
    {39, "gremlin", 7, 5, 12, 2, 25, -9, 2, mgen::genocidable, {{1, 0, 1, 6}, {1, 0, 1, 6}, {2, 0, 1, 4}, {1, 253, 0, 0}}, 100, 20, 0, 17, 1, mres::poison, mres::poison, mf1::swims | mf1::humanoid | mf1::poisonous, mf2::follows, mf3::infravisible, 2, 8},
    {113, "long worm", 23, 8, 3, 5, 10, 0, 2, mgen::genocidable, {{2, 0, 1, 4}}, 1500, 500, 0, 0, 7, 0, 0, mf1::no_take | mf1::no_hands | mf1::no_limbs | mf1::animal | mf1::slithers | mf1::lays_eggs | mf1::carnivore, mf2::hostile | mf2::nasty | mf2::strong, 0, 3, 9},
    {122, "Angel", 27, 14, 10, -4, 55, 12, 1, mgen::no_corpse | mgen::never_in_hell, {{254, 0, 1, 6}, {254, 0, 1, 6}, {1, 0, 1, 4}, {255, 1, 2, 6}}, 1450, 400, 6, 29, 2, mres::cold | mres::sleep | mres::electricity | mres::poison, 0, mf1::flies | mf1::humanoid | mf1::sees_invisible, mf2::no_polymorph | mf2::minion_kind | mf2::follows | mf2::nasty | mf2::strong | mf2::likes_objects, mf3::infravision | mf3::infravisible, 15, 19},
    {150, "stalker", 31, 8, 12, 3, 0, 0, 3, mgen::genocidable, {{1, 0, 4, 4}}, 900, 400, 0, 0, 3, 0, 0, mf1::flies | mf1::animal | mf1::sees_invisible, mf2::hostile | mf2::wanders | mf2::follows | mf2::strong, mf3::infravision, 15, 9},
    {151, "air elemental", 31, 8, 36, 2, 30, 0, 1, mgen::no_corpse, {{11, 0, 1, 10}}, 0, 0, 0, 0, 4, mres::poison | mres::stoning, 0, mf1::flies | mf1::no_eyes | mf1::no_hands | mf1::no_limbs | mf1::no_head | mf1::mindless | mf1::unsolid, mf2::neuter | mf2::strong, 0, 6, 10},
    {245, "straw golem", 55, 3, 12, 10, 0, 0, 1, mgen::no_corpse, {{1, 0, 1, 2}, {1, 0, 1, 2}}, 400, 0, 0, 0, 3, mres::sleep | mres::poison, 0, mf1::breathless | mf1::mindless | mf1::humanoid, mf2::neuter | mf2::hostile, 0, 11, 4},
    {256, "human", 53, 0, 12, 10, 0, 0, 0, mgen::not_random, {{254, 0, 1, 6}}, 1450, 400, 0, 20, 2, 0, 0, mf1::humanoid | mf1::carnivore | mf1::herbivore, mf2::no_polymorph | mf2::human | mf2::strong | mf2::likes_objects, mf3::infravisible, 15, 2},
    {266, "doppelganger", 53, 9, 12, 5, 20, 0, 1, mgen::genocidable, {{254, 0, 1, 12}}, 1450, 400, 0, 19, 2, mres::sleep, 0, mf1::humanoid | mf1::carnivore | mf1::herbivore, mf2::no_polymorph | mf2::human | mf2::hostile | mf2::strong | mf2::likes_objects, mf3::infravisible, 15, 11},
    {268, "shopkeeper", 53, 12, 18, 0, 50, 0, 0, mgen::not_random, {{254, 0, 4, 4}, {254, 0, 4, 4}}, 1450, 400, 3308, 34, 2, 0, 0, mf1::humanoid | mf1::carnivore | mf1::herbivore, mf2::no_polymorph | mf2::human | mf2::peaceful | mf2::strong | mf2::likes_objects | mf2::likes_magic, mf3::infravisible, 15, 15},
    {269, "guard", 53, 12, 12, 10, 40, 10, 0, mgen::not_random, {{254, 0, 4, 10}}, 1450, 400, 324, 23, 2, 0, 0, mf1::humanoid | mf1::carnivore | mf1::herbivore, mf2::no_polymorph | mf2::human | mf2::mercenary | mf2::peaceful | mf2::strong | mf2::likes_objects, mf3::infravisible, 4, 14},
    {272, "aligned priest", 53, 12, 12, 10, 50, 0, 0, mgen::not_random, {{254, 0, 4, 10}, {3, 0, 1, 4}, {255, 240, 0, 0}}, 1450, 400, 6, 36, 2, mres::electricity, 0, mf1::humanoid | mf1::carnivore | mf1::herbivore, mf2::no_polymorph | mf2::human | mf2::lord | mf2::peaceful | mf2::likes_objects, mf3::infravisible, 15, 15},
    {281, "Wizard of Vadova", 53, 30, 12, -8, 100, -128, 0, mgen::not_random | mgen::unique, {{1, 252, 2, 12}, {255, 241, 0, 0}}, 1450, 400, 0, 29, 2, mres::fire | mres::poison, mres::fire | mres::poison, mf1::flies | mf1::breathless | mf1::humanoid | mf1::regenerates | mf1::sees_invisible | mf1::teleports | mf1::teleport_control | mf1::carnivore | mf1::herbivore, mf2::no_polymorph | mf2::human | mf2::prince | mf2::male | mf2::hostile | mf2::nasty | mf2::strong | mf2::likes_magic, mf3::covets_amulet | mf3::covets_bell | mf3::covets_book | mf3::covets_candelabrum | mf3::covets_quest_artifact | mf3::waits | mf3::infravisible, 5, 34},
    {283, "ghost", 54, 10, 3, -5, 50, -5, 0, mgen::no_corpse | mgen::not_random, {{5, 0, 1, 1}}, 1450, 0, 0, 0, 2, mres::cold | mres::sleep | mres::disintegration | mres::poison | mres::stoning, 0, mf1::flies | mf1::passes_walls | mf1::breathless | mf1::humanoid | mf1::unsolid, mf2::no_polymorph | mf2::undead | mf2::hostile | mf2::follows, mf3::infravision, 7, 12},
    {307, "Death", 56, 30, 12, -5, 100, 0, 0, mgen::not_random | mgen::unique, {{5, 37, 8, 8}, {5, 37, 8, 8}}, 1450, 1, 0, 30, 2, mres::fire | mres::cold | mres::sleep | mres::electricity | mres::poison | mres::stoning, 0, mf1::flies | mf1::humanoid | mf1::regenerates | mf1::sees_invisible | mf1::teleport_control, mf2::no_polymorph | mf2::proper_name | mf2::hostile | mf2::follows | mf2::nasty | mf2::strong, mf3::infravision | mf3::infravisible, 5, 34},
    {323, "chameleon", 58, 6, 5, 6, 10, 0, 2, mgen::genocidable, {{2, 0, 4, 2}}, 100, 100, 0, 0, 0, 0, 0, mf1::no_hands | mf1::animal | mf1::carnivore, mf2::no_polymorph | mf2::hostile, 0, 3, 7},
    {326, "long worm tail", 59, 0, 0, 0, 0, 0, 0, mgen::no_corpse | mgen::not_random | mgen::unique, {}, 0, 0, 0, 0, 0, 0, 0, 0, mf2::no_polymorph, 0, 3, 1},
    {327, "archeologist", 53, 10, 12, 10, 1, 3, 0, mgen::not_random, {{254, 0, 1, 6}, {254, 0, 1, 6}}, 1450, 400, 0, 20, 2, 0, 0, mf1::tunnels | mf1::needs_pick | mf1::humanoid | mf1::carnivore | mf1::herbivore, mf2::no_polymorph | mf2::human | mf2::strong | mf2::likes_objects, mf3::infravisible, 15, 12},
    {342, "Lord Carnarvon", 53, 20, 12, 0, 30, 20, 0, mgen::not_random | mgen::unique, {{254, 0, 1, 6}}, 1450, 400, 0, 31, 2, 0, 0, mf1::tunnels | mf1::needs_pick | mf1::humanoid | mf1::carnivore | mf1::herbivore, mf2::no_polymorph | mf2::human | mf2::male | mf2::proper_name | mf2::peaceful | mf2::strong | mf2::likes_objects | mf2::likes_magic, mf3::stays_close | mf3::infravisible, 5, 22},
    {355, "Minion of Huhetotl", 56, 16, 12, -2, 75, -14, 0, mgen::no_corpse | mgen::not_random | mgen::unique, {{254, 0, 8, 4}, {254, 0, 4, 6}, {255, 241, 0, 0}, {1, 252, 2, 6}}, 1450, 400, 0, 32, 3, mres::fire | mres::poison | mres::stoning, 0, mf1::flies | mf1::sees_invisible | mf1::poisonous, mf2::no_polymorph | mf2::demon | mf2::hostile | mf2::follows | mf2::nasty | mf2::strong | mf2::likes_objects, mf3::covets_quest_artifact | mf3::waits | mf3::infravision | mf3::infravisible, 1, 23},
    {380, "apprentice", 53, 5, 12, 10, 30, 0, 0, mgen::not_random, {{254, 0, 1, 6}, {255, 241, 0, 0}}, 1450, 400, 0, 33, 2, 0, 0, mf1::humanoid | mf1::carnivore | mf1::herbivore, mf2::no_polymorph | mf2::human | mf2::peaceful | mf2::strong | mf2::likes_objects | mf2::likes_magic, mf3::infravisible, 15, 8},
};

TEST(MonsterKindsData, TheCompleteRowsMatchCellForCell) {
    // The checks are EXPECT and not ASSERT, so one run reports every wrong cell of every listed
    // row instead of stopping at the first.
    for (const complete_row &r : complete_rows) {
        // Adds the kind's name to each failure in this pass; without it a message would show two
        // numbers and not whose they are.
        SCOPED_TRACE(r.name);
        // The row is fetched by number, not looked up by name, so the name check that follows also
        // proves that the kind stands at its fixed position.
        const monster_kind &k = monster_kinds[r.number];
        EXPECT_STREQ(k.name, r.name);
        EXPECT_EQ(k.mclass, r.mclass);
        EXPECT_EQ(k.level, r.level);
        EXPECT_EQ(k.speed, r.speed);
        EXPECT_EQ(k.armour_class, r.ac);
        EXPECT_EQ(k.magic_resistance, r.mr);
        EXPECT_EQ(k.alignment, r.alignment);
        // The giant ant, for example, must hold exactly 3 | genocidable | small_groups. As the
        // whole word is compared, a stray extra flag fails just as a missing one does.
        EXPECT_EQ(k.generation, r.frequency | r.generation_flags);
        for (int i = 0; i < kind_attack_count; ++i) {
            // Slots beyond the listed attacks are compared with an empty attack_spec. The long
            // worm tail lists none, so all its slots must be empty; the Angel lists four, so slots
            // 0 to 3 are compared with those and any later ones must be empty. The cast keeps the
            // comparison between signed values.
            attack_spec want = i < static_cast<int>(r.attacks.size()) ? r.attacks[i] : attack_spec{};
            EXPECT_EQ(k.attacks[i].type, want.type) << "attack " << i;
            EXPECT_EQ(k.attacks[i].damage, want.damage) << "attack " << i;
            EXPECT_EQ(k.attacks[i].dice, want.dice) << "attack " << i;
            EXPECT_EQ(k.attacks[i].sides, want.sides) << "attack " << i;
        }
        EXPECT_EQ(k.weight, r.weight);
        EXPECT_EQ(k.nutrition, r.nutrition);
        EXPECT_EQ(k.extension_length, r.extension);
        EXPECT_EQ(k.sound, r.sound);
        EXPECT_EQ(k.size, r.size);
        EXPECT_EQ(k.resistances, r.resistances);
        EXPECT_EQ(k.conveyed, r.conveyed);
        EXPECT_EQ(k.flags1, r.flags1);
        EXPECT_EQ(k.flags2, r.flags2);
        EXPECT_EQ(k.flags3, r.flags3);
        EXPECT_EQ(k.colour, r.colour);
        EXPECT_EQ(kind_difficulty[r.number], r.difficulty);
    }
}

TEST(MonsterKindsData, TheRowsHaveTheirNamesAndTheTableEnds) {
    // Landmarks spread over the table. A row added or removed moves all later names by one, so the
    // first landmark that fails shows roughly where the shift began. The number is written as text
    // because both halves of a pair share one array of strings.
    const char *some[][2] = {{"0", "giant ant"},   {"110", "fire vortex"}, {"163", "gnome lord"},
                             {"256", "human"},     {"263", "Grey-elf"},    {"326", "long worm tail"},
                             {"350", "Master of Thieves"}, {"380", "apprentice"}};
    for (auto &s : some) EXPECT_STREQ(monster_kinds[std::atoi(s[0])].name, s[1]);
    for (int k = 0; k < monster_kind_count; ++k) {
        // This one must be an ASSERT: strlen on the next line would read through a null pointer if
        // the test went on.
        ASSERT_NE(monster_kinds[k].name, nullptr) << k;
        EXPECT_GT(std::strlen(monster_kinds[k].name), 0u) << k;
    }
    // The table has one row more than monster_kind_count. That row has a null name and class 0,
    // which no real kind has, and it must stay last when kinds are added.
    const monster_kind &end = monster_kinds[monster_kind_count];
    EXPECT_EQ(end.name, nullptr);
    EXPECT_EQ(end.mclass, 0);
    // Joining the words with a bitwise or lets one check prove that they are all zero.
    EXPECT_EQ(end.flags1 | end.flags2 | end.flags3 | end.generation, 0u);
    // The were-creatures' two forms share a name: the animal first.
    for (auto [animal, human] : {std::pair{15, 258}, {21, 259}, {90, 257}}) {
        // In each pair the animal has the lower number, and row_named depends on that: moving a
        // human form ahead of its animal would change what a search by name finds.
        EXPECT_STREQ(monster_kinds[animal].name, monster_kinds[human].name);
        EXPECT_EQ(monster_kinds[human].mclass, mclass_human);
    }
    // The class is what tells the two forms apart, since the name can't. Two of the animals are
    // dogs and the third is a rodent.
    EXPECT_EQ(monster_kinds[15].mclass, mclass_dog);
    EXPECT_EQ(monster_kinds[21].mclass, mclass_dog);
    EXPECT_EQ(monster_kinds[90].mclass, mclass_rodent);
}

TEST(MonsterKindsData, EachClassHasItsNumberOfKinds) {
    // Indexed by class number; entry 0 stands for no class. The counts add up to 381, which is
    // rows 0 to 380. Classes 35 and 60 have no kinds at all, and class 59 has just the long worm
    // tail. A new kind needs its class raised by one here.
    const int counts[monster_class_count] = {0, 6, 3, 3, 15, 5, 7, 3, 7, 6, 3, 4, 1, 3, 3, 8, 3, 7, 6, 5, 2,
                                             6, 6, 4, 2, 2, 1, 5, 4, 3, 20, 5, 7, 4, 11, 0, 1, 4, 4, 8, 8, 3,
                                             4, 1, 2, 6, 5, 1, 3, 3, 1, 6, 10, 74, 2, 11, 29, 6, 8, 1, 0};
    // The position in the string is the class number, so 'a' is class 1, 'A' is 27 and '@' is 53.
    // The first blank only fills place 0, but the blank after '@' is a real symbol: it belongs to
    // class 54, the class of the ghost.
    const char symbols[] = " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ@ '&;:~]";
    for (int c = 1; c < monster_class_count; ++c) {
        // The same number is held against two sources: the rows actually found in monster_kinds,
        // and the kind_count that monster_classes declares. Adding a kind without updating the
        // declared count fails the second check only.
        EXPECT_EQ(static_cast<int>(rows_of_class(c).size()), counts[c]) << "class " << c;
        EXPECT_EQ(monster_classes[c].kind_count, counts[c]) << "class " << c;
        EXPECT_EQ(monster_classes[c].symbol, symbols[c]) << "class " << c;
    }
    // The quest's nemeses belong to the classes of what they are.
    for (auto [name, mclass] : {std::pair{"Minion of Huhetotl", (int)mclass_demon}, {"Chromatic Dragon", mclass_dragon},
                                {"Cyclops", mclass_giant}, {"Ixoth", mclass_dragon}, {"Nalzok", mclass_demon},
                                {"Scorpius", mclass_spider}, {"Lord Surtur", mclass_giant}})
        EXPECT_EQ(monster_kinds[row_named(name)].mclass, mclass) << name;
}

TEST(MonsterKindsData, KindsChosenByClassAreGroupedByClass) {
    // Creation by class walks from the first kind of the class below 326.
    std::set<int> finished;
    // The walk remembers the class of the run it is in, and in finished the classes whose run is
    // over. For classes 1, 1, 2, 1 the step to 2 puts 1 into finished, and the return to 1 then
    // fails.
    int current = monster_kinds[0].mclass;
    // The bound matters. From row 327 on the table returns to class 53, which the human at row 256
    // already belongs to, with other classes in between. Rows from 326 on are therefore outside
    // the grouping rule.
    for (int k = 1; k < 326; ++k) {
        int c = monster_kinds[k].mclass;
        if (c == current) continue;
        EXPECT_FALSE(finished.count(c)) << monster_kinds[k].name << " is apart from its class";
        finished.insert(current);
        current = c;
    }
}

struct counted_flag {
    const char *name;
    // The selector that rows_with takes: 1, 2 or 3 for the flag words, 0 for the generation word.
    int word;
    uint32_t bit;
    int count;
};

TEST(MonsterKindsData, EveryFlagHasItsNumberOfMembers) {
    // The counts cover the flags for which the next test knows only examples, so a gained or lost
    // member is noticed there too. Some can be checked by hand: stays_close is the prisoner and 13
    // leaders, 14 in all; unique is 18 named kinds, 13 leaders and 12 nemeses, 43 in all. A new
    // kind raises the count of each flag it bears.
    const counted_flag flags[] = {
        {"flies", 1, mf1::flies, 78},          {"swims", 1, mf1::swims, 24},
        {"amorphous", 1, mf1::amorphous, 15},  {"passes_walls", 1, mf1::passes_walls, 4},
        {"clings", 1, mf1::clings, 6},         {"tunnels", 1, mf1::tunnels, 9},
        {"needs_pick", 1, mf1::needs_pick, 6}, {"hides_under", 1, mf1::hides_under, 8},
        {"hides", 1, mf1::hides, 8},           {"amphibious", 1, mf1::amphibious, 14},
        {"breathless", 1, mf1::breathless, 76}, {"no_take", 1, mf1::no_take, 39},
        {"no_eyes", 1, mf1::no_eyes, 37},      {"no_hands", 1, mf1::no_hands, 155},
        {"no_limbs", 1, mf1::no_limbs, 65},    {"no_head", 1, mf1::no_head, 40},
        {"mindless", 1, mf1::mindless, 62},    {"humanoid", 1, mf1::humanoid, 197},
        {"animal", 1, mf1::animal, 98},        {"slithers", 1, mf1::slithers, 26},
        {"unsolid", 1, mf1::unsolid, 11},      {"thick_hide", 1, mf1::thick_hide, 51},
        {"lays_eggs", 1, mf1::lays_eggs, 38},  {"regenerates", 1, mf1::regenerates, 27},
        {"sees_invisible", 1, mf1::sees_invisible, 52}, {"teleports", 1, mf1::teleports, 7},
        {"teleport_control", 1, mf1::teleport_control, 5}, {"acidic", 1, mf1::acidic, 14},
        {"poisonous", 1, mf1::poisonous, 85},  {"carnivore", 1, mf1::carnivore, 234},
        {"herbivore", 1, mf1::herbivore, 134}, {"eats_metal", 1, mf1::eats_metal, 3},
        {"no_polymorph", 2, mf2::no_polymorph, 107}, {"undead", 2, mf2::undead, 30},
        {"were", 2, mf2::were, 6},             {"human", 2, mf2::human, 71},
        {"elf", 2, mf2::elf, 8},               {"dwarf", 2, mf2::dwarf, 5},
        {"gnome", 2, mf2::gnome, 6},           {"orc", 2, mf2::orc, 10},
        {"demon", 2, mf2::demon, 24},          {"mercenary", 2, mf2::mercenary, 7},
        {"lord", 2, mf2::lord, 12},            {"prince", 2, mf2::prince, 15},
        {"minion_kind", 2, mf2::minion_kind, 6}, {"giant", 2, mf2::giant, 10},
        {"male", 2, mf2::male, 43},            {"female", 2, mf2::female, 17},
        {"neuter", 2, mf2::neuter, 41},        {"proper_name", 2, mf2::proper_name, 30},
        {"hostile", 2, mf2::hostile, 251},     {"peaceful", 2, mf2::peaceful, 33},
        {"domestic", 2, mf2::domestic, 9},     {"wanders", 2, mf2::wanders, 24},
        {"follows", 2, mf2::follows, 83},      {"nasty", 2, mf2::nasty, 75},
        {"strong", 2, mf2::strong, 198},       {"throws_boulders", 2, mf2::throws_boulders, 9},
        {"likes_gold", 2, mf2::likes_gold, 45}, {"likes_gems", 2, mf2::likes_gems, 52},
        {"likes_objects", 2, mf2::likes_objects, 138}, {"likes_magic", 2, mf2::likes_magic, 48},
        {"covets_amulet", 3, mf3::covets_amulet, 9}, {"covets_bell", 3, mf3::covets_bell, 1},
        {"covets_book", 3, mf3::covets_book, 4}, {"covets_candelabrum", 3, mf3::covets_candelabrum, 2},
        {"covets_quest_artifact", 3, mf3::covets_quest_artifact, 13}, {"waits", 3, mf3::waits, 19},
        {"stays_close", 3, mf3::stays_close, 14}, {"unique", 0, mgen::unique, 43},
    };
    // A mismatch gives the flag and the two totals but no kinds. For a flag with a complete list,
    // the failure of the next test names the rows.
    for (const counted_flag &f : flags)
        EXPECT_EQ(static_cast<int>(rows_with(f.word, f.bit).size()), f.count) << f.name;
}

struct listed_flag {
    const char *name;
    int word;
    uint32_t bit;
    // May be put together from names, whole classes or row numbers. A part given as a class grows
    // with that class: a new snake, for instance, is at once expected to swim and to slither.
    std::set<int> members;
    bool complete;  // otherwise the members are examples the flag must include
};

TEST(MonsterKindsData, TheFlagsHaveTheirListedMembers) {
    // The lists are built while the test runs, so a misspelt name is reported as a failure of this
    // test. Were-creatures appear by number because their names would give only the animal forms.
    const listed_flag lists[] = {
        {"amorphous", 1, mf1::amorphous,
         rows_named({"acid blob", "blue jelly", "spotted jelly", "ochre jelly", "small mimic", "large mimic",
                     "giant mimic", "fog cloud", "yellow light", "black light", "gray ooze", "brown pudding",
                     "black pudding", "green slime", "Juiblex"}), true},
        {"passes_walls", 1, mf1::passes_walls, rows_named({"earth elemental", "xorn", "ghost", "shade"}), true},
        {"clings", 1, mf1::clings,
         rows_named({"large mimic", "giant mimic", "rock piercer", "iron piercer", "glass piercer", "wumpus"}), true},
        {"tunnels", 1, mf1::tunnels,
         rows_named({"dwarf", "dwarf lord", "dwarf king", "rock mole", "woodchuck", "limber hulk", "archeologist",
                     "Lord Carnarvon", "student"}), true},
        {"needs_pick", 1, mf1::needs_pick,
         rows_named({"dwarf", "dwarf lord", "dwarf king", "archeologist", "Lord Carnarvon", "student"}), true},
        {"hides_under", 1, mf1::hides_under,
         rows_named({"cave spider", "centipede", "scorpion", "garter snake", "snake", "water moccasin", "pit viper",
                     "cobra"}), true},
        {"hides", 1, mf1::hides,
         rows_named({"small mimic", "large mimic", "giant mimic", "rock piercer", "iron piercer", "glass piercer",
                     "lurker above", "trapper"}), true},
        {"amphibious", 1, mf1::amphibious,
         rows_named({"floating eye", "water elemental", "Medusa", "Juiblex", "jellyfish", "piranha", "shark",
                     "giant eel", "electric eel", "kraken", "newt", "baby crocodile", "crocodile", "Orion"}), true},
        {"unsolid", 1, mf1::unsolid,
         rows_named({"fog cloud", "energy vortex", "steam vortex", "fire vortex", "yellow light", "black light",
                     "air elemental", "fire elemental", "wraith", "ghost", "shade"}), true},
        {"teleports", 1, mf1::teleports,
         rows_named({"tengu", "leprechaun", "wood nymph", "water nymph", "mountain nymph", "quantum mechanic",
                     "Wizard of Vadova"}), true},
        {"teleport_control", 1, mf1::teleport_control,
         rows_named({"tengu", "Wizard of Vadova", "Death", "Pestilence", "Famine"}), true},
        {"acidic", 1, mf1::acidic,
         rows_named({"acid blob", "gelatinous cube", "spotted jelly", "ochre jelly", "baby yellow dragon",
                     "yellow dragon", "green mold", "black naga hatchling", "black naga", "gray ooze", "brown pudding",
                     "black pudding", "green slime", "Juiblex"}), true},
        {"eats_metal", 1, mf1::eats_metal, rows_named({"rock mole", "rust monster", "xorn"}), true},
        {"slithers", 1, mf1::slithers,
         join({rows_of_class(mclass_worm), rows_of_class(mclass_naga), rows_of_class(mclass_snake),
               rows_named({"marilith", "Geryon"}), rows_of_class(mclass_sea)}), true},
        {"undead", 2, mf2::undead,
         join({rows_of_class(mclass_lich), rows_of_class(mclass_mummy), rows_of_class(mclass_vampire),
               rows_of_class(mclass_wraith), rows_of_class(mclass_zombie), rows_named({"ghost", "shade"})}), true},
        {"were", 2, mf2::were, {15, 21, 90, 257, 258, 259}, true},
        {"elf", 2, mf2::elf,
         rows_named({"elf mummy", "elf zombie", "elf", "Woodland-elf", "Green-elf", "Grey-elf", "elf-lord",
                     "Elvenking"}), true},
        {"dwarf", 2, mf2::dwarf, rows_named({"dwarf", "dwarf lord", "dwarf king", "dwarf mummy", "dwarf zombie"}), true},
        {"gnome", 2, mf2::gnome,
         rows_named({"gnome", "gnome lord", "gnomish wizard", "gnome king", "gnome mummy", "gnome zombie"}), true},
        {"orc", 2, mf2::orc,
         rows_named({"goblin", "hobgoblin", "orc", "hill orc", "Mordor orc", "Uruk-hai", "orc shaman", "orc-captain",
                     "orc mummy", "orc zombie"}), true},
        {"mercenary", 2, mf2::mercenary,
         rows_named({"guard", "soldier", "sergeant", "lieutenant", "captain", "watchman", "watch captain"}), true},
        {"lord", 2, mf2::lord,
         rows_named({"winged gargoyle", "dwarf lord", "kobold lord", "ki-rin", "Archon", "gnome lord", "ogre lord",
                     "vampire lord", "elf-lord", "aligned priest", "Juiblex", "Yeenoghu"}), true},
        {"prince", 2, mf2::prince,
         rows_named({"queen bee", "dwarf king", "gnome king", "ogre king", "Vlad the Impaler", "Elvenking",
                     "high priest", "Wizard of Vadova", "Croesus", "Orcus", "Geryon", "Dispater", "Baalzebub",
                     "Asmodelis", "Demogorgon"}), true},
        {"minion_kind", 2, mf2::minion_kind,
         rows_named({"coliati", "Aleax", "Angel", "ki-rin", "Archon", "high priest"}), true},
        {"giant", 2, mf2::giant,
         rows_named({"giant", "stone giant", "hill giant", "fire giant", "frost giant", "storm giant", "giant mummy",
                     "giant zombie", "Cyclops", "Lord Surtur"}), true},
        {"domestic", 2, mf2::domestic,
         rows_named({"little dog", "dog", "large dog", "kitten", "housecat", "large cat", "pony", "horse",
                     "warhorse"}), true},
        {"throws_boulders", 2, mf2::throws_boulders,
         rows_named({"giant", "stone giant", "hill giant", "fire giant", "frost giant", "storm giant", "titan",
                     "Cyclops", "Lord Surtur"}), true},
        {"covets_amulet", 3, mf3::covets_amulet,
         rows_named({"Wizard of Vadova", "Juiblex", "Yeenoghu", "Orcus", "Geryon", "Dispater", "Baalzebub",
                     "Asmodelis", "Demogorgon"}), true},
        {"covets_bell", 3, mf3::covets_bell, rows_named({"Wizard of Vadova"}), true},
        {"covets_book", 3, mf3::covets_book, rows_named({"master lich", "arch-lich", "Wizard of Vadova", "Orcus"}), true},
        {"covets_candelabrum", 3, mf3::covets_candelabrum, rows_named({"Vlad the Impaler", "Wizard of Vadova"}), true},
        {"covets_quest_artifact", 3, mf3::covets_quest_artifact, join({rows_named({"Wizard of Vadova"}), nemeses}), true},
        {"stays_close", 3, mf3::stays_close, join({rows_named({"prisoner"}), leaders}), true},
        // Members named as examples.
        {"large_groups", 0, mgen::large_groups,
         rows_named({"killer bee", "manes", "lemure", "orc", "hill orc", "Mordor orc", "Uruk-hai", "Keystone Kop",
                     "garter snake", "water moccasin"}), false},
        {"never_in_hell", 0, mgen::never_in_hell,
         rows_named({"winter wolf cub", "winter wolf", "freezing sphere", "ice vortex", "coliati", "Aleax", "Angel",
                     "ki-rin", "Archon", "frost giant", "ice troll"}), false},
        {"unique", 0, mgen::unique,
         join({rows_named({"Vlad the Impaler", "Oracle", "high priest", "Medusa", "Wizard of Vadova", "Croesus",
                           "Juiblex", "Yeenoghu", "Orcus", "Geryon", "Dispater", "Baalzebub", "Asmodelis",
                           "Demogorgon", "Death", "Pestilence", "Famine", "long worm tail"}),
               leaders, nemeses}), true},
        {"flies", 1, mf1::flies,
         join({rows_named({"killer bee", "floating eye", "bat", "giant bat", "vampire bat"}), spheres,
               rows_of_class(mclass_dragon)}), false},
        {"swims", 1, mf1::swims,
         join({rows_named({"gremlin", "water nymph", "giant eel", "electric eel"}), rows_of_class(mclass_snake)}), false},
        {"breathless", 1, mf1::breathless,
         join({rows_named({"acid blob", "gas spore", "gargoyle", "winged gargoyle"}), rows_of_class(mclass_vortex),
               rows_of_class(mclass_golem)}), false},
        {"no_take", 1, mf1::no_take,
         join({rows_named({"floating eye", "brown mold", "yellow mold", "green mold", "red mold"}),
               rows_of_class(mclass_jelly), rows_of_class(mclass_piercer)}), false},
        {"no_eyes", 1, mf1::no_eyes,
         join({rows_of_class(mclass_blob), rows_of_class(mclass_jelly), rows_of_class(mclass_mimic),
               rows_of_class(mclass_piercer), rows_of_class(mclass_vortex)}), false},
        {"no_hands", 1, mf1::no_hands,
         join({rows_of_class(mclass_ant), rows_of_class(mclass_dog), rows_of_class(mclass_feline),
               rows_of_class(mclass_dragon)}), false},
        {"no_limbs", 1, mf1::no_limbs,
         join({rows_of_class(mclass_blob), spheres, rows_of_class(mclass_jelly), rows_of_class(mclass_snake),
               rows_of_class(mclass_worm)}), false},
        {"no_head", 1, mf1::no_head,
         join({rows_of_class(mclass_blob), spheres, rows_of_class(mclass_jelly), rows_of_class(mclass_vortex)}), false},
        {"mindless", 1, mf1::mindless,
         join({rows_of_class(mclass_blob), rows_of_class(mclass_vortex), elementals, rows_of_class(mclass_golem),
               rows_of_class(mclass_zombie)}), false},
        {"humanoid", 1, mf1::humanoid,
         join({rows_named({"hobbit", "dwarf", "dwarf lord", "dwarf king", "human"}), rows_of_class(mclass_orc),
               living_elves}), false},
        {"animal", 1, mf1::animal,
         join({rows_of_class(mclass_ant), rows_of_class(mclass_dog), rows_of_class(mclass_feline),
               rows_named({"pony", "horse", "warhorse"})}), false},
        {"thick_hide", 1, mf1::thick_hide,
         join({rows_named({"gargoyle", "winged gargoyle"}), rows_of_class(mclass_mimic), rows_of_class(mclass_dragon)}),
         false},
        {"lays_eggs", 1, mf1::lays_eggs,
         join({rows_of_class(mclass_ant), rows_named({"cockatrice", "cave spider", "giant spider"}), adult_dragons,
               rows_named({"red naga", "black naga", "golden naga", "guardian naga"})}), false},
        {"regenerates", 1, mf1::regenerates,
         join({{15, 21, 90, 257, 258, 259}, rows_named({"imp", "Death", "Pestilence", "Famine"}),
               rows_of_class(mclass_troll), rows_of_class(mclass_vampire)}), false},
        {"sees_invisible", 1, mf1::sees_invisible,
         join({rows_named({"mind flayer", "master mind flayer"}), rows_of_class(mclass_angel),
               rows_of_class(mclass_dragon), living_elves}), false},
        {"poisonous", 1, mf1::poisonous,
         join({rows_named({"killer bee", "soldier ant"}), rows_of_class(mclass_kobold)}), false},
        {"no_polymorph", 2, mf2::no_polymorph,
         join({rows_named({"human", "elf", "dwarf", "orc", "gnome", "shopkeeper", "guard", "aligned priest",
                           "high priest"}),
               {15, 21, 90, 257, 258, 259}, rows_of_class(mclass_angel)}), false},
        {"human", 2, mf2::human,
         join({rows_of_class(mclass_kop), rows_named({"human"}), rows_between(327, 341)}), false},
        {"female", 2, mf2::female,
         join({rows_named({"killer bee", "queen bee", "Medusa", "succubus"}), rows_of_class(mclass_nymph)}), false},
    };
    for (const listed_flag &f : lists) {
        // The set the table really has. Both comparisons below work on it, so a failure names the
        // kinds at fault and not just a count.
        std::set<int> have = rows_with(f.word, f.bit);
        std::set<int> missing = minus(f.members, have);
        EXPECT_TRUE(missing.empty()) << f.name << " lacks " << names_of(missing);
        // A complete list must match in both directions. If a second kind gained covets_bell,
        // nothing would be missing, but that kind would appear in extra. For a list of examples
        // further members are expected, so only the first direction is checked.
        if (f.complete) {
            std::set<int> extra = minus(have, f.members);
            EXPECT_TRUE(extra.empty()) << f.name << " also has " << names_of(extra);
        }
    }
}

TEST(MonsterKindsData, FlagsBoundedByWhatTheyDescribe) {
    // Demons: class 56, the Minion of Huhetotl and Nalzok among them.
    std::set<int> demons = rows_with(2, mf2::demon);
    // Only this direction holds. The class has 29 kinds and the flag 24: Death, for one, is in
    // class 56 without being a demon.
    EXPECT_TRUE(minus(demons, rows_of_class(mclass_demon)).empty()) << names_of(minus(demons, rows_of_class(mclass_demon)));
    EXPECT_TRUE(demons.count(row_named("Minion of Huhetotl")) && demons.count(row_named("Nalzok")));
    // Proper names are the named uniques.
    std::set<int> proper = rows_with(2, mf2::proper_name);
    // The reverse is not true: the Wizard of Vadova is unique, yet has no proper_name flag, and
    // the counts are 30 against 43.
    EXPECT_TRUE(minus(proper, rows_with(0, mgen::unique)).empty()) << names_of(minus(proper, rows_with(0, mgen::unique)));
    // The always-peaceful kinds are the shop, guard, prison, oracle, temple,
    // watch and quest people.
    std::set<int> peaceful_people = join({rows_named({"shopkeeper", "guard", "prisoner", "Oracle", "aligned priest",
                                                      "high priest", "watchman", "watch captain"}),
                                          leaders, guardians});
    std::set<int> peaceful = rows_with(2, mf2::peaceful);
    // The list is an upper limit, not an exact membership: it has 35 rows, and the flag is counted
    // on 33. A peaceful kind from outside it fails here.
    EXPECT_TRUE(minus(peaceful, peaceful_people).empty()) << names_of(minus(peaceful, peaceful_people));
    // The leaders are the one group that must be peaceful without exception.
    EXPECT_TRUE(minus(leaders, peaceful).empty());
    // Always peaceful and always hostile exclude each other; so do the sexes.
    EXPECT_TRUE(minus(peaceful, rows_with(2, mf2::hostile)) == peaceful);
    for (auto [a, b] : {std::pair{mf2::male, mf2::female}, {mf2::male, mf2::neuter}, {mf2::female, mf2::neuter}}) {
        // Taking from a what is left of it without b leaves the rows with both flags. If a is {1,
        // 2, 3} and b is {3, 4}, the inner result is {1, 2} and the outer one {3}.
        std::set<int> both = minus(rows_with(2, a), minus(rows_with(2, a), rows_with(2, b)));
        EXPECT_TRUE(both.empty()) << names_of(both);
    }
    // The role kinds' male and female rows.
    EXPECT_TRUE(monster_kinds[row_named("caveman")].flags2 & mf2::male);
    // The lookup needs the exact name, so this is the role's own row and not one of the temple
    // priests.
    EXPECT_TRUE(monster_kinds[row_named("priest")].flags2 & mf2::male);
    EXPECT_TRUE(monster_kinds[row_named("cavewoman")].flags2 & mf2::female);
    EXPECT_TRUE(monster_kinds[row_named("priestess")].flags2 & mf2::female);
}

TEST(MonsterKindsData, SoundsAndExtensionsTheCoreReads) {
    for (int k = 0; k < monster_kind_count; ++k) {
        const monster_kind &m = monster_kinds[k];
        SCOPED_TRACE(m.name);
        // Comparing two truth values checks both directions at once: each leader must have this
        // sound, and no other kind may have it. The nemeses and the two temple priests are held to
        // their sounds in the same way.
        EXPECT_EQ(m.sound == sound_leader, leaders.count(k) == 1);
        EXPECT_EQ(m.sound == sound_nemesis, nemeses.count(k) == 1);
        EXPECT_EQ(m.sound == sound_priest, k == row_named("aligned priest") || k == row_named("high priest"));
        // One direction only: whoever has the guardian sound must be a guardian, but a guardian
        // may have another sound.
        if (m.sound == sound_guardian) {
            EXPECT_TRUE(guardians.count(k));
        }
        // The sound alone does not make a kind a demon prince, so both flags are required of any
        // row that has it. The count after the loop fixes how many such rows there are.
        if (m.sound == sound_bribe) {
            EXPECT_TRUE((m.flags2 & mf2::demon) && (m.flags2 & mf2::prince));
        }
        // Just five kinds carry an extension. The final 0 is checked as strictly as the other
        // values, so giving any further kind an extension fails until it is added here.
        int extension = k == row_named("shopkeeper")                      ? 3308
                        : k == row_named("guard")                          ? 324
                        : k == row_named("aligned priest") || k == row_named("high priest") ||
                                  k == row_named("Angel")
                            ? 6
                            : 0;
        EXPECT_EQ(m.extension_length, extension);
    }
    int bribable = 0;
    // Each comparison adds 0 or 1. Without this total the check in the loop above would also pass
    // if no kind had the sound.
    for (int k = 0; k < monster_kind_count; ++k) bribable += monster_kinds[k].sound == sound_bribe;
    EXPECT_EQ(bribable, 4);
    for (const char *soldier : {"soldier", "sergeant", "lieutenant", "captain"})
        EXPECT_EQ(monster_kinds[row_named(soldier)].sound, sound_soldier) << soldier;
}

TEST(MonsterKindsData, EveryColumnStaysInItsRange) {
    // The values 8, 9 and 17 to 253 are not accepted. 0 has to be in the set because the unused
    // slots are checked against it too, and because a real attack may have type 0.
    const std::set<int> attack_types = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 254, 255};
    // The scale has a gap: 5 and 6 are not used, while 7 is, for example by the long worm.
    const std::set<int> sizes = {0, 1, 2, 3, 4, 7};
    for (int k = 0; k < monster_kind_count; ++k) {
        const monster_kind &m = monster_kinds[k];
        SCOPED_TRACE(m.name);
        // Class 0 is kept for the closing row, so a real kind starts at 1.
        EXPECT_GE(m.mclass, 1);
        EXPECT_LE(m.mclass, 60);
        EXPECT_GE(m.level, 0);
        EXPECT_LE(m.level, 106);
        EXPECT_GE(m.speed, 0);
        EXPECT_GE(m.armour_class, -8);
        EXPECT_LE(m.armour_class, 10);
        EXPECT_GE(m.magic_resistance, 0);
        EXPECT_LE(m.magic_resistance, 100);
        // The one exception to the band of -20 to 20. The Wizard is held to his exact value, so
        // the wider range is open to no other kind.
        if (k == row_named("Wizard of Vadova")) {
            EXPECT_EQ(m.alignment, -128);
        } else {
            EXPECT_TRUE(m.alignment >= -20 && m.alignment <= 20);
        }
        // The frequency is masked out of the packed generation word before it is compared. The
        // floating eye reaches the limit of 5.
        EXPECT_LE(m.generation & mgen::frequency_mask, 5);
        // What remains after clearing the frequency and the listed flag bits must be zero. Bit
        // 0x100 is not on the list, so setting it fails; a new generation flag has to be added
        // here first.
        EXPECT_EQ(m.generation & ~(mgen::frequency_mask | 0x10 | 0x20 | 0x40 | 0x80 | 0x200 | 0x400 | 0x800 | 0x1000), 0);
        EXPECT_TRUE(sizes.count(m.size));
        EXPECT_LE(m.sound, 39);
        EXPECT_LE(m.colour, 15);
        // The mask 0x3df is 0x3ff without 0x20, so it lets through the ten lowest bits except that
        // one.
        EXPECT_EQ(m.flags3 & ~0x3df, 0) << "bit 0x20 and bits above 0x200 are clear";
        bool ended = false;
        for (const attack_spec &a : m.attacks) {
            // An entry is empty only if all four values are zero. The floating eye's {0, 14, 0,
            // 70} has type 0 and no dice but is still an attack, so testing the type alone would
            // end the list too early.
            bool empty = a.type == 0 && a.damage == 0 && a.dice == 0 && a.sides == 0;
            // Once an empty entry has been seen, the rest must be empty as well, so attacks lie
            // together at the front of the array. The flag is set after this check, which lets the
            // first empty entry itself pass.
            if (ended) {
                EXPECT_TRUE(empty) << "an entry after the last attack";
            }
            if (empty) ended = true;
            // The cast makes the message print a number; a byte-sized type would be printed as a
            // character.
            EXPECT_TRUE(attack_types.count(a.type)) << int(a.type);
            EXPECT_TRUE(a.damage != 9 && a.damage != 10) << int(a.damage);
        }
        // Both ends are reached: the jackal has 1 and Demogorgon has 57. A stronger or weaker new
        // kind would need the limits moved.
        EXPECT_GE(kind_difficulty[k], 1);
        EXPECT_LE(kind_difficulty[k], 57);
        // Kinds past the ordinary ones are never chosen at random.
        if (k >= 326) {
            // Either a zero frequency or the not_random flag is enough. The apprentice, for
            // example, has both.
            EXPECT_TRUE((m.generation & mgen::frequency_mask) == 0 || (m.generation & mgen::not_random));
        }
    }
}

TEST(MonsterKindsData, TheGivenDifficulties) {
    // Most of these kinds also stand in complete_rows, where the difficulty is found by row
    // number. Here it is found by name, and Asmodelis and Demogorgon add the top of the scale.
    const std::pair<const char *, int> values[] = {
        {"jackal", 1},           {"long worm tail", 1},  {"human", 2},          {"gas spore", 2},
        {"little dog", 3},       {"floating eye", 3},    {"giant ant", 4},      {"gremlin", 8},
        {"long worm", 9},        {"stalker", 9},         {"air elemental", 10}, {"doppelganger", 11},
        {"queen bee", 12},       {"ghost", 12},          {"guard", 14},         {"shopkeeper", 15},
        {"aligned priest", 15},  {"Angel", 19},          {"Lord Carnarvon", 22}, {"Minion of Huhetotl", 23},
        {"Wizard of Vadova", 34}, {"Death", 34},         {"Asmodelis", 53},     {"Demogorgon", 57},
    };
    for (auto [name, value] : values) EXPECT_EQ(kind_difficulty[row_named(name)], value) << name;
}

TEST(MonsterKindsData, GrownUpPairsInTheirOrder) {
    // Each pair leads one step up, so longer growth is a chain: little dog to dog, then dog to
    // large dog. No kind stands twice on the left, so growing up has one answer. Going back may
    // have several, as four kinds of orc all lead to the orc-captain. The grown-up form can have
    // the lower row number: the apprentice is the last row, and the wizard comes before it.
    const char *pairs[][2] = {
        {"chickatrice", "cockatrice"}, {"little dog", "dog"}, {"dog", "large dog"}, {"hell hound pup", "hell hound"},
        {"winter wolf cub", "winter wolf"}, {"kitten", "housecat"}, {"housecat", "large cat"}, {"pony", "horse"},
        {"horse", "warhorse"}, {"kobold", "large kobold"}, {"large kobold", "kobold lord"}, {"gnome", "gnome lord"},
        {"gnome lord", "gnome king"}, {"dwarf", "dwarf lord"}, {"dwarf lord", "dwarf king"},
        {"mind flayer", "master mind flayer"}, {"orc", "orc-captain"}, {"hill orc", "orc-captain"},
        {"Mordor orc", "orc-captain"}, {"Uruk-hai", "orc-captain"}, {"sewer rat", "giant rat"},
        {"cave spider", "giant spider"}, {"ogre", "ogre lord"}, {"ogre lord", "ogre king"}, {"elf", "elf-lord"},
        {"Woodland-elf", "elf-lord"}, {"Green-elf", "elf-lord"}, {"Grey-elf", "elf-lord"}, {"elf-lord", "Elvenking"},
        {"lich", "demilich"}, {"demilich", "master lich"}, {"master lich", "arch-lich"}, {"vampire", "vampire lord"},
        {"bat", "giant bat"}, {"baby gray dragon", "gray dragon"}, {"baby silver dragon", "silver dragon"},
        {"baby red dragon", "red dragon"}, {"baby white dragon", "white dragon"}, {"baby orange dragon", "orange dragon"},
        {"baby black dragon", "black dragon"}, {"baby blue dragon", "blue dragon"}, {"baby green dragon", "green dragon"},
        {"baby yellow dragon", "yellow dragon"}, {"red naga hatchling", "red naga"},
        {"black naga hatchling", "black naga"}, {"golden naga hatchling", "golden naga"},
        {"guardian naga hatchling", "guardian naga"}, {"small mimic", "large mimic"}, {"large mimic", "giant mimic"},
        {"baby long worm", "long worm"}, {"baby purple worm", "purple worm"}, {"baby crocodile", "crocodile"},
        {"soldier", "sergeant"}, {"sergeant", "lieutenant"}, {"lieutenant", "captain"}, {"watchman", "watch captain"},
        {"aligned priest", "high priest"}, {"student", "archeologist"}, {"attendant", "healer"}, {"page", "knight"},
        {"acolyte", "priest"}, {"apprentice", "wizard"}, {"manes", "lemure"}, {"Keystone Kop", "Kop Sergeant"},
        {"Kop Sergeant", "Kop Lieutenant"}, {"Kop Lieutenant", "Kop Kaptain"},
    };
    // Checked at compile time. It keeps the loop from running past this list, and it stops the
    // build when a pair is added to the table but not here.
    static_assert(sizeof pairs / sizeof pairs[0] == grown_up_pair_count);
    for (int i = 0; i < grown_up_pair_count; ++i) {
        // Pairs are compared place by place, so the right pairs in another order fail as well.
        EXPECT_EQ(grown_up_pairs[i].little, row_named(pairs[i][0])) << i;
        EXPECT_EQ(grown_up_pairs[i].grown_up, row_named(pairs[i][1])) << i;
    }
    // The array has one entry more than the count, closed by a negative row number, which no kind
    // can have. New pairs must go in before it.
    EXPECT_LT(grown_up_pairs[grown_up_pair_count].little, 0);
}

TEST(MonsterKindsData, AlternateSpellingsInTheirOrder) {
    // The left side is the other spelling and the right side the table's own name. Several
    // spellings may lead to one kind: "gray-elf", "grey elf" and "gray elf" all give the Grey-elf.
    // The list covers variant spelling, missing hyphens and irregular plurals such as "cavemen".
    const char *rows[][2] = {
        {"grey dragon", "gray dragon"}, {"baby grey dragon", "baby gray dragon"}, {"grey unicorn", "gray unicorn"},
        {"grey ooze", "gray ooze"}, {"gray-elf", "Grey-elf"}, {"ki rin", "ki-rin"}, {"uruk hai", "Uruk-hai"},
        {"orc captain", "orc-captain"}, {"woodland elf", "Woodland-elf"}, {"green elf", "Green-elf"},
        {"grey elf", "Grey-elf"}, {"gray elf", "Grey-elf"}, {"elf lord", "elf-lord"}, {"olog hai", "Olog-hai"},
        {"arch lich", "arch-lich"}, {"incubi", "incubus"}, {"succubi", "succubus"}, {"violet fungi", "violet fungus"},
        {"homunculi", "homunculus"}, {"baluchitheria", "baluchitherium"}, {"lurkers above", "lurker above"},
        {"cavemen", "caveman"}, {"cavewomen", "cavewoman"}, {"djinn", "djinni"}, {"mumakil", "mumak"},
        {"erinyes", "erinys"}, {"master of thief", "Master of Thieves"},
    };
    // As with the pairs, a spelling added to the table must be added here before the test
    // compiles.
    static_assert(sizeof rows / sizeof rows[0] == alternate_kind_name_count);
    for (int i = 0; i < alternate_kind_name_count; ++i) {
        EXPECT_STREQ(alternate_kind_names[i].text, rows[i][0]);
        // The table stores a row number, so the expected name is looked up first. If rows are
        // moved, this shows any spelling that still points to the old position.
        EXPECT_EQ(alternate_kind_names[i].kind, row_named(rows[i][1])) << rows[i][0];
    }
    // Reads the entry just past the count, so the array must keep one element more than
    // alternate_kind_name_count, and new spellings belong before it.
    EXPECT_STREQ(alternate_kind_names[alternate_kind_name_count].text, "");
}

}  // namespace
