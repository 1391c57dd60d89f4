// Roles, races, genders and alignments: the tables, the name parsers, the
// compatibility rules, the settling of a choice, and the prompt texts.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/game.h"
#include "core/roles.h"
#include "monsters/monster_kinds.h"
#include "tests/core/character_fixture.h"

namespace {

using character_test::HeroCharacter;

// The hero named K with these choices, settled as a new game settles them.
void settle_choice(int role, int race, int gender, int alignment) {
    // The name has no dash, so it holds no code that could compete with the choices set below.
    // apply_role_choice takes no arguments and reads them from gflags, so they must all be stored
    // before the call.
    player_name[0] = 'K';
    player_name[1] = '\0';
    gflags.initial_role = role;
    gflags.initial_race = race;
    gflags.initial_gender = gender;
    gflags.initial_alignment = alignment;
    apply_role_choice();
}

TEST(RoleTables, CountsEndRowsAndNamedRows) {
    // Each table has one row past its count whose name is null, so a walk can stop at the null
    // instead of knowing the count.
    EXPECT_EQ(role_table[role_count].name_male, nullptr);
    EXPECT_EQ(race_table[race_count].noun, nullptr);
    EXPECT_STREQ(role_table[role_archeologist].file_code, "Arc");
    EXPECT_STREQ(role_table[role_wizard].name_male, "Wizard");
    EXPECT_STREQ(role_table[role_caveman].name_female, "Cavewoman");
    // The Priest's row has no gods of its own. They are copied into hero_role from another role's
    // row when the choice is settled.
    EXPECT_EQ(role_table[role_priest].gods[0], nullptr);
    EXPECT_STREQ(role_table[role_caveman].gods[1], "_Ishtar");
    EXPECT_EQ(role_table[role_valkyrie].allow, 0x202e);
    EXPECT_STREQ(role_table[role_healer].rank_titles[4].female, "Medica ossium");
    EXPECT_STREQ(role_table[role_ranger].home_base, "Orion's camp");
    EXPECT_EQ(role_table[role_wizard].monster_kind, 341);
    EXPECT_EQ(role_table[role_priest].female_monster_kind, 335);
    EXPECT_EQ(role_table[role_knight].pet_kind, 102);  // the pony
    EXPECT_EQ(role_table[role_tourist].quest_nemesis, role_table[role_rogue].quest_leader);
    EXPECT_EQ(role_table[role_wizard].quest_artifact, 35);
    EXPECT_EQ(role_table[role_barbarian].hp_advance.low_random, 10);
    EXPECT_EQ(role_table[role_wizard].energy_advance.high_random, 3);
    EXPECT_EQ(role_table[role_healer].level_cutoff, 20);
    EXPECT_EQ(race_table[race_human].attr_max[attr_str], 118);
    EXPECT_EQ(race_table[race_gnome].attr_max[attr_int], 19);
    EXPECT_STREQ(race_table[race_dwarf].adjective, "dwarven");
    EXPECT_EQ(race_table[race_orc].hate_mask, 0x0038);
    EXPECT_STREQ(gender_table[gender_neuter].possessive, "its");
    EXPECT_EQ(alignment_table[alignment_unaligned].value, -128);
    EXPECT_EQ(alignment_table[alignment_chaotic].allow, allow_chaotic);
    // The attribute weights of a role act as percentages, so each row must add up to 100; a
    // changed weight needs another one to make up for it. Every rank also needs a male title,
    // because that is the one used where a rank has no female form, such as the Priest's rank 4.
    for (int r = 0; r < role_count; ++r) {
        int sum = 0;
        for (int a = 0; a < attribute_count; ++a) sum += role_table[r].attr_dist[a];
        EXPECT_EQ(sum, 100) << role_table[r].name_male;
        for (int i = 0; i < rank_count; ++i) EXPECT_NE(role_table[r].rank_titles[i].male, nullptr);
    }
}

TEST(RoleNames, LookupsByPrefixCodeAndRandomWords) {
    // The four parsers share one signature, so a pointer to the parser lets one table of cases
    // serve them all.
    struct lookup_case {
        int (*lookup)(const char *);
        const char *text;
        int expected;
    };
    // A text matches when it is a prefix of a name, whatever its case, and the first matching row
    // wins. The text may not be longer than the name, so "Valkyries" finds nothing. "ran" is a
    // prefix of both Ranger and random and gives the Ranger, so the rows are tried before the
    // words for a random choice; "rand" fits only the latter.
    const lookup_case cases[] = {
        {role_index_by_name, "val", role_valkyrie},
        {role_index_by_name, "Val", role_valkyrie},
        {role_index_by_name, "Valkyries", choice_none},
        {role_index_by_name, "Cavewoman", role_caveman},
        {role_index_by_name, "PRIESTESS", role_priest},
        {role_index_by_name, "wiz", role_wizard},
        {role_index_by_name, "r", role_rogue},  // the Rogue's row comes first
        {role_index_by_name, "ran", role_ranger},
        {role_index_by_name, "rand", choice_random},
        {role_index_by_name, "*", choice_random},
        {role_index_by_name, "@", choice_random},
        {role_index_by_name, "**", choice_none},
        {role_index_by_name, "", choice_none},
        {role_index_by_name, nullptr, choice_none},
        {race_index_by_name, "elf", race_elf},
        {race_index_by_name, "DWA", race_dwarf},
        {race_index_by_name, "hum", race_human},
        {race_index_by_name, "elves", choice_none},
        {gender_index_by_name, "fem", gender_female},
        {gender_index_by_name, "m", gender_male},
        {gender_index_by_name, "neuter", choice_none},  // not choosable
        {gender_index_by_name, "random", choice_random},
        {alignment_index_by_name, "cha", alignment_chaotic},
        {alignment_index_by_name, "Neu", alignment_neutral},
        {alignment_index_by_name, "law", alignment_lawful},
        {alignment_index_by_name, "unaligned", choice_none},
    };
    // Streaming a null character pointer is not allowed, so the null case gets a text of its own
    // for the failure message.
    for (const lookup_case &c : cases) EXPECT_EQ(c.lookup(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST_F(HeroCharacter, NameSuffixSetsTheChoicesAndCutsTheName) {
    // The name ends at the first dash, and each code after it sets the item whose parser knows it:
    // wiz the role, elf the race, fem the gender, cha the alignment.
    std::snprintf(player_name, sizeof player_name, "%s", "Kel-wiz-elf-fem-cha");
    parse_name_suffix();
    EXPECT_STREQ(player_name, "Kel");
    EXPECT_EQ(gflags.initial_role, role_wizard);
    EXPECT_EQ(gflags.initial_race, race_elf);
    EXPECT_EQ(gflags.initial_gender, gender_female);
    EXPECT_EQ(gflags.initial_alignment, alignment_chaotic);

    // The role is cleared so that the value checked below must come from this second name. The
    // word random would suit any of the four items, and the role takes it first.
    gflags.initial_role = choice_none;
    std::snprintf(player_name, sizeof player_name, "%s", "Kel-xyzzy-random");
    parse_name_suffix();
    EXPECT_STREQ(player_name, "Kel");
    EXPECT_EQ(gflags.initial_role, choice_random) << "a code naming nothing is ignored";

    // A comma does not start a code; it turns into a space and stays part of the name.
    std::snprintf(player_name, sizeof player_name, "%s", "Sir,Kel");
    parse_name_suffix();
    EXPECT_STREQ(player_name, "Sir Kel");
}

std::string name_from_port;
// Like a real port's prompt, this writes its answer into player_name and returns nothing.
// name_from_port lets each step choose the answer.
void port_gives_name() { std::snprintf(player_name, sizeof player_name, "%s", name_from_port.c_str()); }

TEST_F(HeroCharacter, AnEmptyNameIsAskedForAgain) {
    name_from_port = "Ada-val";
    active_port.prompt_player_name = port_gives_name;
    // Nothing stands before the dash, so cutting the code off leaves an empty name and the port is
    // asked. Its answer goes through the same parsing, and the val in it replaces the role set by
    // wiz.
    std::snprintf(player_name, sizeof player_name, "%s", "-wiz");
    parse_name_suffix();
    EXPECT_STREQ(player_name, "Ada");
    EXPECT_EQ(gflags.initial_role, role_valkyrie) << "the asked name's codes count too";

    // The port now answers with an empty name each time, so the asking must give up after some
    // tries; an unlimited loop would never return here.
    name_from_port = "";
    player_name[0] = '\0';
    parse_name_suffix();  // a port that never gives a name does not hold the game
    EXPECT_STREQ(player_name, "");
}

TEST(RoleRules, SingleTestsAndCounts) {
    EXPECT_TRUE(race_allowed_for_role(role_wizard, race_orc));
    EXPECT_FALSE(race_allowed_for_role(role_knight, race_elf));
    // race_count is the index of the end row, one past the last race, and has to be refused like a
    // forbidden race.
    EXPECT_FALSE(race_allowed_for_role(role_knight, race_count));
    EXPECT_FALSE(gender_allowed(role_valkyrie, race_human, gender_male));
    EXPECT_TRUE(gender_allowed(role_valkyrie, race_dwarf, gender_female));
    // Neuter and unaligned have rows in their tables but cannot be chosen, so the single tests
    // refuse them whatever the role and race.
    EXPECT_FALSE(gender_allowed(role_valkyrie, race_human, gender_neuter));
    EXPECT_TRUE(alignment_allowed(role_wizard, race_elf, alignment_chaotic));
    EXPECT_FALSE(alignment_allowed(role_wizard, race_elf, alignment_lawful));
    EXPECT_FALSE(alignment_allowed(role_wizard, race_elf, alignment_unaligned));
    EXPECT_EQ(role_gender_count(role_valkyrie), 1);
    EXPECT_EQ(role_gender_count(role_wizard), 2);
    EXPECT_EQ(race_alignment_count(race_human), 3);
    EXPECT_EQ(race_alignment_count(race_orc), 1);
    // choice_random is not a row index, so the count must be 0 without a table read.
    EXPECT_EQ(race_alignment_count(choice_random), 0);
}

TEST(RoleRules, OpenArgumentsMeanAnyValue) {
    // An open argument asks whether at least one value would fit. Knight and human share lawful,
    // so this passes; Knight and orc below share no alignment, so the same question fails.
    EXPECT_TRUE(alignment_compatible(role_knight, race_human, choice_none)) << "lawful passes";
    EXPECT_FALSE(alignment_compatible(role_knight, race_orc, choice_none)) << "no row suits both";
    // With the race open, some race has to suit both the role and the alignment. Neutral works for
    // a Wizard through the gnome, for one, while lawful fails because the role itself does not
    // allow it.
    EXPECT_TRUE(alignment_compatible(role_wizard, choice_random, alignment_neutral));
    EXPECT_FALSE(alignment_compatible(role_wizard, choice_random, alignment_lawful));
    EXPECT_TRUE(role_compatible(choice_none, race_orc, gender_female, alignment_chaotic));
    EXPECT_FALSE(role_compatible(role_valkyrie, choice_none, gender_male, choice_none));
    EXPECT_TRUE(race_compatible(role_samurai, choice_none, choice_none, choice_none));
    EXPECT_FALSE(race_compatible(role_samurai, race_elf, choice_none, choice_none));
    EXPECT_TRUE(gender_compatible(role_valkyrie, race_human, choice_none));
    EXPECT_FALSE(gender_compatible(role_valkyrie, race_human, gender_male));
}

TEST_F(HeroCharacter, PicksMakeOnlyForcedChoicesWhenAsked) {
    // A last argument of 1 asks for a value only when a single candidate is left, and choice_none
    // means that the player still has to decide. With 0 the pick is drawn from all the candidates.
    EXPECT_EQ(pick_gender(role_valkyrie, race_human, choice_none, 1), gender_female);
    EXPECT_EQ(pick_race(role_samurai, choice_none, choice_none, 1), race_human);
    EXPECT_EQ(pick_alignment(role_wizard, race_orc, choice_none, 1), alignment_chaotic);
    EXPECT_EQ(pick_race(role_wizard, choice_none, choice_none, 1), choice_none) << "two or more candidates";
    // Even a free pick gives choice_none when nothing fits, so callers have to handle that value
    // in both modes.
    EXPECT_EQ(pick_alignment(role_knight, race_orc, choice_none, 0), choice_none) << "no candidate";
    // The draw is random, so it is repeated 50 times and checked against the set of chaotic races
    // a Wizard may have. A gnome or dwarf in any round would fail.
    for (int i = 0; i < 50; ++i) {
        int race = pick_race(role_wizard, choice_none, alignment_chaotic, 0);
        EXPECT_TRUE(race == race_human || race == race_elf || race == race_orc) << race;
    }
}

TEST_F(HeroCharacter, RandomCompletionSettlesTheForcedItems) {
    // The role is drawn first and has to respect the race already chosen. The alignment then
    // follows without a draw, because an orc has just one.
    gflags.initial_role = choice_random;
    gflags.initial_race = race_orc;
    complete_random_choices();
    ASSERT_TRUE(valid_role(gflags.initial_role));
    EXPECT_TRUE(race_allowed_for_role(gflags.initial_role, race_orc));
    EXPECT_EQ(gflags.initial_alignment, alignment_chaotic) << "orcs are chaotic";

    // choice_none is not choice_random: the role stays undecided, and without a role the race is
    // not filled in either.
    gflags.initial_role = choice_none;
    gflags.initial_race = gflags.initial_alignment = choice_none;
    complete_random_choices();
    EXPECT_EQ(gflags.initial_race, choice_none) << "nothing more without a role";
}

TEST_F(HeroCharacter, SettlingTheChoiceFixesWhatTheRoleForbids) {
    struct settle_case {
        int role, race, gender, alignment;
        int race_after, gender_after;
        bool female_after;
    };
    // The first row has a gender its role forbids and the second a race; both are replaced by the
    // one allowed value. The third is legal and stays. It also shows that gflags.female is not
    // copied from the chosen gender: the choice is female, yet the flag stays false, whereas the
    // Valkyrie's rule sets it.
    const settle_case cases[] = {
        {role_valkyrie, race_human, gender_male, alignment_neutral, race_human, gender_female, true},
        {role_knight, race_elf, gender_male, alignment_lawful, race_human, gender_male, false},
        {role_wizard, race_elf, gender_female, alignment_chaotic, race_elf, gender_female, false},
    };
    for (const settle_case &c : cases) {
        // The framework runs SetUp once per test, so it is called again here to keep one row's
        // settled choices out of the next.
        SetUp();
        settle_choice(c.role, c.race, c.gender, c.alignment);
        EXPECT_EQ(gflags.initial_race, c.race_after) << c.role;
        EXPECT_EQ(gflags.initial_gender, c.gender_after) << c.role;
        EXPECT_EQ(gflags.female, c.female_after) << c.role << " (the female option follows only the rule)";
        EXPECT_STREQ(hero_role.name_male, role_table[c.role].name_male);
        EXPECT_STREQ(hero_race.noun, race_table[c.race_after].noun);
        // The option text is rewritten to the full name of the role that was settled on, and a
        // role with gods of its own is its own pantheon.
        EXPECT_STREQ(role_choice_text, role_table[c.role].name_male);
        EXPECT_EQ(gflags.pantheon, c.role);
    }
}

TEST_F(HeroCharacter, ARoleNamedByTheOptionOrNoneAtAll) {
    player_name[0] = 'K';
    player_name[1] = '\0';
    // No role index is set here, so the option text decides, and it goes through the same prefix
    // matching as a code in the name. Race and alignment are left open and must come out as values
    // the role allows.
    std::snprintf(role_choice_text, sizeof role_choice_text, "%s", "sam");
    apply_role_choice();
    EXPECT_EQ(gflags.initial_role, role_samurai);
    EXPECT_STREQ(role_choice_text, "Samurai");
    EXPECT_TRUE(race_allowed_for_role(role_samurai, gflags.initial_race));
    EXPECT_TRUE(alignment_allowed(role_samurai, gflags.initial_race, gflags.initial_alignment));

    SetUp();
    player_name[0] = 'K';
    // A text that names no role does not stop the game; the role is then drawn at random.
    std::snprintf(role_choice_text, sizeof role_choice_text, "%s", "nonsense");
    apply_role_choice();
    EXPECT_TRUE(valid_role(gflags.initial_role)) << "a random role";
}

TEST_F(HeroCharacter, APriestServesTheGodsOfAnotherRole) {
    std::set<std::string> pantheons;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SetUp();
        // Seeding comes after SetUp, so that nothing SetUp might draw can shift the sequence, and
        // each seed gives the same pantheon on every run.
        seed_random(seed);
        player_name[0] = 'P';
        player_name[1] = '\0';
        gflags.initial_role = role_priest;
        apply_role_choice();
        ASSERT_TRUE(valid_role(gflags.pantheon));
        // The Priest's own row holds null gods, so drawing it would leave the hero without any.
        // That also matters below, where a std::string is built from the first god's name and a
        // null pointer is not allowed.
        EXPECT_NE(gflags.pantheon, role_priest);
        for (int i = 0; i < 3; ++i) EXPECT_STREQ(hero_role.gods[i], role_table[gflags.pantheon].gods[i]);
        pantheons.insert(hero_role.gods[0]);
    }
    // Forty seeds must give at least four different first gods, which a fixed or barely varying
    // choice would not.
    EXPECT_GT(pantheons.size(), 3u) << "the pantheon is drawn at random";
    // The gods were written into hero_role, which is a copy. Writing them to the table would carry
    // one game's pantheon over into the next.
    EXPECT_EQ(role_table[role_priest].gods[0], nullptr) << "the table itself is unchanged";
}

// The role settled marks its quest's kinds in the game's copy of the kinds
// table: the leader and guardian take the hero's alignment three times
// over, the nemesis is the quest's enemy, and the race's infravision goes
// to the role's own kind. Settling another role makes the rows again first.
TEST_F(HeroCharacter, TheRoleMarksItsQuestsKindsInTheGamesCopy) {
    struct mark_case {
        int role, race, alignment;
    };
    const mark_case cases[] = {
        {role_wizard, race_elf, alignment_chaotic},
        {role_archeologist, race_dwarf, alignment_lawful},
        {role_valkyrie, race_human, alignment_neutral},
        {role_priest, race_elf, alignment_chaotic},  // a role with a female kind
    };
    // These values are read before any role is settled, so they are the unmarked ones that later
    // rows are compared with.
    const int wizard_leader = role_table[role_wizard].quest_leader;
    const int8_t leader_as_made = kind_of(wizard_leader)->alignment;
    const uint16_t wizard_kind_as_made = kind_of(role_table[role_wizard].monster_kind)->flags3;
    for (const mark_case &c : cases) {
        SCOPED_TRACE(role_table[c.role].name_male);
        SetUp();
        // Female suits every role in the table, including the Valkyrie, which allows nothing else.
        // The assertion after it makes sure that the alignment was not replaced, since the
        // expected marks are worked out from it.
        settle_choice(c.role, c.race, gender_female, c.alignment);
        ASSERT_EQ(gflags.initial_alignment, c.alignment);
        // The alignment's table value is tripled for the leader and the guardian, so its sign, and
        // with it the side they are on, stays the same.
        const int aligned = 3 * alignment_table[c.alignment].value;
        // The kinds are looked up through hero_role after settling, because the marks are written
        // during settling.
        const monster_kind *leader = kind_of(hero_role.quest_leader);
        const monster_kind *guardian = kind_of(hero_role.quest_guardian);
        const monster_kind *nemesis = kind_of(hero_role.quest_nemesis);
        EXPECT_EQ(leader->sound, sound_leader);
        EXPECT_EQ(leader->alignment, aligned);
        EXPECT_TRUE(kind_has2(leader, mf2::peaceful));
        EXPECT_TRUE(kind_has3(leader, mf3::stays_close));
        EXPECT_EQ(guardian->alignment, aligned);
        EXPECT_TRUE(kind_has2(guardian, mf2::peaceful));
        EXPECT_EQ(nemesis->sound, sound_nemesis);
        // Peaceful has to be taken away as well as hostile added, since a kind with both bits
        // would contradict itself.
        EXPECT_FALSE(kind_has2(nemesis, mf2::peaceful));
        // Masking before the comparison demands all three bits at once while ignoring any others
        // the kind has. A plain test for non-zero would pass with just one of them.
        EXPECT_EQ(nemesis->flags2 & (mf2::hostile | mf2::follows | mf2::nasty), mf2::hostile | mf2::follows | mf2::nasty);
        EXPECT_EQ(nemesis->flags3 & (mf3::covets_quest_artifact | mf3::waits), mf3::covets_quest_artifact | mf3::waits);
        // The race's kind decides whether there is anything to pass on, so the check applies only
        // to races with infravision. A negative female kind means that the role has a single kind,
        // and looking it up would be out of range.
        if (kind_has3(kind_of(race_table[c.race].monster_kind), mf3::infravision)) {
            EXPECT_TRUE(kind_has3(kind_of(hero_role.monster_kind), mf3::infravision));
            if (hero_role.female_monster_kind >= 0) {
                EXPECT_TRUE(kind_has3(kind_of(hero_role.female_monster_kind), mf3::infravision));
            }
        }
        // The wizard's row comes first, so each later row would find its marks if settling did not
        // remake the rows. Both a changed alignment and a changed flag word are compared, on the
        // leader and on the role's own kind.
        if (c.role != role_wizard) {
            EXPECT_EQ(kind_of(wizard_leader)->alignment, leader_as_made) << "the wizard's marks are gone";
            EXPECT_EQ(kind_of(role_table[role_wizard].monster_kind)->flags3, wizard_kind_as_made);
        }
    }
    // The last row's marks are still in place here; this puts the kinds back so that later tests
    // do not see them.
    restore_kinds_as_made();
    EXPECT_EQ(kind_of(wizard_leader)->alignment, leader_as_made);
}

TEST(RolePrompt, PhrasesAndPrompts) {
    char out[256];
    struct prompt_case {
        int role, race, gender, alignment;
        const char *phrase;
        const char *prompt;
    };
    // The phrase names what is fixed and the prompt lists what is still open. An item with one
    // possible value is not asked for: the elven Priest lacks only a gender, as an elf is chaotic.
    // With the gender open both names of the role appear. The orcish Knight is an impossible pair,
    // so the race is left out of the phrase and asked for again.
    const prompt_case cases[] = {
        {role_wizard, choice_none, choice_none, choice_none, "Wizard",
         "Shall I pick your Wizard race, gender and alignment for you? [ynq] "},
        {choice_none, choice_none, choice_none, choice_none, "character",
         "Shall I pick a character race, role, gender and alignment for you? [ynq] "},
        {role_wizard, race_gnome, gender_female, alignment_neutral, "neutral female gnomish Wizard",
         "Shall I pick your neutral female gnomish Wizard for you? [ynq] "},
        {role_priest, race_elf, choice_none, choice_none, "elven Priest/Priestess",
         "Shall I pick your elven Priest/Priestess gender for you? [ynq] "},
        {role_caveman, race_human, gender_female, choice_none, "human Cavewoman",
         "Shall I pick your human Cavewoman alignment for you? [ynq] "},
        {role_caveman, race_dwarf, gender_female, choice_none, "dwarven Cavewoman",
         "Shall I pick your dwarven Cavewoman for you? [ynq] "},  // dwarves are lawful
        {choice_none, race_elf, choice_none, alignment_chaotic, "chaotic elf",
         "Shall I pick your chaotic elf role and gender for you? [ynq] "},
        {role_knight, race_orc, gender_male, choice_none, "male Knight",
         "Shall I pick your male Knight race for you? [ynq] "},
    };
    for (const prompt_case &c : cases) {
        // The returned pointer is checked and not the buffer, because the function may answer with
        // a fixed text and not with out.
        EXPECT_STREQ(build_role_phrase(out, sizeof out, c.role, c.race, c.gender, c.alignment), c.phrase);
        EXPECT_STREQ(build_pick_prompt(out, sizeof out, c.role, c.race, c.gender, c.alignment), c.prompt);
    }
    // A buffer that is too small, or null, gives a fixed phrase with a leading space instead of a
    // cut one.
    EXPECT_STREQ(build_role_phrase(out, 4, role_wizard, choice_none, choice_none, choice_none), " character's");
    EXPECT_STREQ(build_role_phrase(nullptr, 0, role_wizard, choice_none, choice_none, choice_none), " character's");
    // The Wizard prompt would fit into 127 bytes, so it is the size of the buffer, not the length
    // of the text, that leads to the general question here.
    EXPECT_STREQ(build_pick_prompt(out, 127, role_wizard, choice_none, choice_none, choice_none),
                 "Shall I pick a character for you? [ynq] ");
}

TEST_F(HeroCharacter, GreetingsAndFarewellsFollowTheRole) {
    struct word_case {
        int role;
        const char *greeting, *to_shopkeeper, *farewell;
    };
    // The Samurai is the one row whose greeting changes for a shopkeeper; the equal pairs check
    // that no other listed role picks up a special form.
    const word_case cases[] = {
        {role_knight, "Salutations", "Salutations", "Fare thee well"},
        {role_samurai, "Konnichi wa", "Irasshaimase", "Sayonara"},
        {role_tourist, "Aloha", "Aloha", "Aloha"},
        {role_valkyrie, "Velkommen", "Velkommen", "Farvel"},
        {role_wizard, "Hello", "Hello", "Goodbye"},
    };
    monster shopkeeper{};
    shopkeeper.shopkeeper = true;
    for (const word_case &c : cases) {
        become(c.role, race_human);
        // Null stands for no particular listener and gives the general greeting. The second call
        // differs only in the shopkeeper flag, as the rest of that monster is zeroed.
        EXPECT_STREQ(role_greeting(nullptr), c.greeting);
        EXPECT_STREQ(role_greeting(&shopkeeper), c.to_shopkeeper);
        EXPECT_STREQ(role_farewell(), c.farewell);
    }
}

}  // namespace
