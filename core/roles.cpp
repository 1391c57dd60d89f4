// Roles, races, genders and alignments: the tables, the compatibility rules,
// the name parsers, the random completion of a choice, the selection-prompt
// texts, and the settling of the choice into hero_role and hero_race.

#include "core/roles.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/artifacts.h"
#include "objects/object_kinds.h"

// Describes the playable roles, races, genders and alignments, decides which of them go together,
// and turns a partial choice into a settled hero. Five parallel row tables are joined by index at
// compile time into role_table. Compatibility rests on the allow words: a bit mask for race,
// gender and alignment, where two rows agree on a subject if their words share a bit of it. Codes
// after the player's name go into gflags, complete_random_choices may fill in more there, and
// apply_role_choice settles the rest. That last step copies the chosen rows into hero_role and
// hero_race, which the hero queries and greetings read, so it has to run before them.
role_info hero_role;
// A copy of the chosen race_table row, replaced whole each time apply_role_choice runs.
race_info hero_race;
// Works in both directions: apply_role_choice reads it as a role name when gflags holds no valid
// role, then overwrites it with the male name of the role that was settled.
char role_choice_text[role_choice_text_size] = "";

namespace {

// Negative so that a plain >= 0 test tells whether a role has such a kind; apply_role_choice
// relies on this before it touches a kind's row.
constexpr int16_t mk_none = -1;  // no monster kind

// Monster-kind bits changed for the quest's inhabitants.
constexpr uint32_t kind2_peaceful = 0x200000;
// Three separate bits, 0x2000000, 0x1000000 and 0x100000. None of them is the peaceful bit
// 0x200000, so setting these and clearing that one in a single call cannot conflict.
constexpr uint32_t kind2_nemesis_bits = 0x3100000;  // hostile, follows, nasty
constexpr uint32_t kind3_leader_bits = 0x80;
constexpr uint32_t kind3_nemesis_bits = 0x50;
// Copied from the race's monster kind to the role's own kinds at the end of apply_role_choice, if
// the race's kind has it.
constexpr uint32_t kind3_race_bit = 0x100;

// The words of each role.
struct role_words {
    // name_female is null where one name serves both genders. The phrase builder takes a non-null
    // one to mean that the name itself shows the gender.
    const char *name_male, *name_female, *file_code;
    // A null first entry, as in the Priest's row, means the role has no gods of its own and takes
    // those of the role in gflags.pantheon.
    const char *gods[3];
    const char *home_base, *quest_goal_place;
};
// name_male        name_female   code   gods (lawful, neutral, chaotic)                         home base / goal place
constexpr role_words role_word_rows[] = {
    {"Archeologist", nullptr, "Arc", {"Quetzalcoatl", "Camaxtli", "Huhetotl"}, "the College of Archeology", "the Tomb of the Toltec Kings"},
    {"Barbarian", nullptr, "Bar", {"Mitra", "Crom", "Set"}, "the Camp of the Duali Tribe", "the Duali Oasis"},
    {"Caveman", "Cavewoman", "Cav", {"Anu", "_Ishtar", "Anshar"}, "the Caves of the Ancestors", "the Dragon's Lair"},
    {"Healer", nullptr, "Hea", {"_Athena", "Hermes", "Poseidon"}, "the Temple of Epidaurus", "the Temple of Coeus"},
    {"Knight", nullptr, "Kni", {"Lugh", "_Brigit", "Manannan Mac Lir"}, "Camelot Castle", "the Isle of Glass"},
    {"Monk", nullptr, "Mon", {"Shan Lai Ching", "Chih Sung-tzu", "Huan Ti"}, "the Monastery of Chan-Sune", "the Monastery of the Earth-Lord"},
    {"Priest", "Priestess", "Pri", {nullptr, nullptr, nullptr}, "the Great Temple", "the Temple of Nalzok"},
    {"Rogue", nullptr, "Rog", {"Issek", "Mog", "Kos"}, "the Thieves' Guild Hall", "the Assassins' Guild Hall"},
    {"Ranger", nullptr, "Ran", {"Mercury", "_Venus", "Mars"}, "Orion's camp", "the cave of the wumpus"},
    {"Samurai", nullptr, "Sam", {"_Amaterasu Omikami", "Raijin", "Susanowo"}, "the Castle of the Taro Clan", "the Shogun's Castle"},
    {"Tourist", nullptr, "Tou", {"Blind Io", "_The Lady", "Offler"}, "Ankh-Morpork", "the Thieves' Guild Hall"},
    {"Valkyrie", nullptr, "Val", {"Tyr", "Odin", "Loki"}, "the Shrine of Destiny", "the cave of Surtur"},
    {"Wizard", nullptr, "Wiz", {"Ptah", "Thoth", "Anhur"}, "the Lonely Tower", "the Tower of Darkness"},
};
// The array has no written size, so this counts the rows really present. It checks the number
// only, not the order: row r must mean the same role in all five tables, and a role that is moved
// must be moved in each of them.
static_assert(sizeof role_word_rows / sizeof role_word_rows[0] == role_count);

// The monster kinds and the quest of each role.
struct role_kinds {
    // Any of these may be mk_none. A female kind of mk_none means that the role's own kind serves
    // for both genders.
    int16_t own, female, pet, leader, guardian, nemesis, enemy1, enemy2;
    int8_t enemy1_class, enemy2_class;
    int16_t artifact;
};
// own              female          pet            leader                guardian      nemesis                enemy1              enemy2             classes  artifact
constexpr role_kinds role_kind_rows[] = {
    {mk_archeologist, mk_none, mk_none, mk_lord_carnarvon, mk_student, mk_minion_of_huhetotl, mk_none, mk_human_mummy, 45, 39, 23},
    {mk_barbarian, mk_none, mk_none, mk_pelias, mk_chieftain, mk_thoth_amon, mk_ogre, mk_troll, 41, 46, 24},
    {mk_caveman, mk_cavewoman, mk_little_dog, mk_shaman_karnov, mk_neanderthal, mk_chromatic_dragon, mk_bugbear, mk_hill_giant, 8, 34, 25},
    {mk_healer, mk_none, mk_none, mk_hippocrates, mk_attendant, mk_cyclops, mk_giant_rat, mk_snake, 18, 51, 26},
    {mk_knight, mk_none, mk_pony, mk_king_arthur, mk_page, mk_ixoth, mk_quasit, mk_ochre_jelly, 9, 10, 27},
    {mk_monk, mk_none, mk_none, mk_grand_master, mk_abbot, mk_master_kaen, mk_earth_elemental, mk_xorn, 31, 50, 28},
    {mk_priest, mk_priestess, mk_none, mk_arch_priest, mk_acolyte, mk_nalzok, mk_human_zombie, mk_wraith, 52, 49, 29},
    {mk_rogue, mk_none, mk_none, mk_master_of_thieves, mk_thug, mk_master_assassin, mk_leprechaun, mk_guardian_naga, 14, 40, 31},
    {mk_ranger, mk_none, mk_little_dog, mk_orion, mk_hunter, mk_scorpius, mk_forest_centaur, mk_scorpion, 29, 19, 30},
    {mk_samurai, mk_none, mk_little_dog, mk_lord_sato, mk_roshi, mk_ashikaga_takauji, mk_wolf, mk_stalker, 4, 31, 32},
    {mk_tourist, mk_none, mk_none, mk_twoflower, mk_guide, mk_master_of_thieves, mk_giant_spider, mk_forest_centaur, 19, 29, 33},
    {mk_valkyrie, mk_none, mk_none, mk_norn, mk_warrior, mk_lord_surtur, mk_fire_ant, mk_fire_giant, 1, 34, 34},
    {mk_wizard, mk_none, mk_kitten, mk_neferet_the_green, mk_apprentice, mk_dark_one, mk_vampire_bat, mk_xorn, 28, 49, 35},
};
// A missing row here would make assemble_role pair the kinds of one role with the name of another,
// or read past the end; the count catches the missing row.
static_assert(sizeof role_kind_rows / sizeof role_kind_rows[0] == role_count);

// The numbers of each role.
struct role_numbers {
    // Bit mask of the races, genders and alignments open to the role, laid out like the allow
    // words of the other tables. For example 0x202e, the Valkyrie's, lacks the 0x1000 bit that the
    // other rows have, which leaves that role a single gender.
    uint16_t allow;
    // Both arrays run Str, Int, Wis, Dex, Con, Cha. The attr_dist values of a row must add up to
    // 100, which is checked at compile time below.
    int8_t attr_base[6], attr_dist[6];
    advance_rule hp, energy;
    int8_t cutoff, record;
};
// allow   attr_base (Str Int Wis Dex Con Cha)   attr_dist                  hp advance              energy advance        cutoff record
constexpr role_numbers role_number_rows[] = {
    {0x306e, {7, 10, 10, 7, 7, 7}, {20, 20, 20, 10, 20, 10}, {11, 0, 0, 8, 1, 0}, {1, 0, 0, 1, 0, 1}, 14, 10},
    {0x308b, {16, 7, 7, 15, 16, 6}, {30, 6, 7, 20, 30, 7}, {14, 0, 0, 10, 2, 0}, {1, 0, 0, 1, 0, 1}, 10, 10},
    {0x306e, {10, 7, 7, 7, 8, 6}, {30, 6, 7, 20, 30, 7}, {14, 0, 0, 8, 2, 0}, {1, 0, 0, 1, 0, 1}, 10, 0},
    {0x304a, {7, 7, 13, 7, 11, 16}, {15, 20, 20, 15, 25, 5}, {11, 0, 0, 8, 1, 0}, {1, 4, 0, 1, 0, 2}, 20, 10},
    {0x300c, {13, 7, 14, 8, 10, 17}, {30, 15, 15, 10, 20, 10}, {14, 0, 0, 8, 2, 0}, {1, 4, 0, 1, 0, 2}, 10, 10},
    {0x300f, {10, 7, 8, 8, 7, 7}, {25, 10, 20, 20, 15, 10}, {12, 0, 0, 8, 1, 0}, {2, 2, 0, 2, 0, 2}, 10, 10},
    {0x301f, {7, 7, 10, 7, 7, 7}, {15, 10, 30, 15, 20, 10}, {12, 0, 0, 8, 1, 0}, {4, 3, 0, 2, 0, 2}, 10, 0},
    {0x3089, {7, 7, 7, 10, 7, 6}, {20, 10, 10, 30, 20, 10}, {10, 0, 0, 8, 1, 0}, {1, 0, 0, 1, 0, 1}, 11, 10},
    {0x30db, {13, 13, 13, 9, 13, 7}, {30, 10, 10, 20, 20, 10}, {13, 0, 0, 6, 1, 0}, {1, 0, 0, 1, 0, 1}, 12, 10},
    {0x300c, {10, 8, 7, 10, 17, 6}, {30, 10, 8, 30, 14, 8}, {13, 0, 0, 8, 1, 0}, {1, 0, 0, 1, 0, 1}, 11, 10},
    {0x300a, {7, 10, 6, 7, 7, 10}, {15, 10, 10, 15, 30, 20}, {8, 0, 0, 8, 0, 0}, {1, 0, 0, 1, 0, 1}, 14, 0},
    {0x202e, {10, 7, 7, 7, 10, 7}, {30, 6, 7, 20, 30, 7}, {14, 0, 0, 8, 2, 0}, {1, 0, 0, 1, 0, 1}, 10, 0},
    {0x30db, {7, 10, 7, 7, 7, 7}, {10, 30, 10, 20, 20, 10}, {10, 0, 0, 8, 1, 0}, {4, 3, 0, 2, 0, 3}, 12, 0},
};
static_assert(sizeof role_number_rows / sizeof role_number_rows[0] == role_count);

// The spell-failure figures of each role.
struct role_spell {
    // heal is added to the figures as a signed number: the rows hold both negative values, such as
    // -3 for the Healer, and positive ones, such as 2 for the Ranger.
    int32_t base, heal, shield, armour, stat, special, special_bonus;
};
// base heal shield armour stat      special kind                      special bonus
constexpr role_spell role_spell_rows[] = {
    {5, 0, 2, 10, attr_int, kind_spellbook_magic_mapping, -4},
    {14, 0, 0, 8, attr_int, kind_spellbook_haste_self, -4},
    {12, 0, 1, 8, attr_int, kind_spellbook_dig, -4},
    {3, -3, 2, 10, attr_wis, kind_spellbook_cure_sickness, -4},
    {8, -2, 0, 9, attr_wis, kind_spellbook_turn_undead, -4},
    {8, -2, 2, 20, attr_wis, kind_spellbook_restore_ability, -4},
    {3, -2, 2, 10, attr_wis, kind_spellbook_remove_curse, -4},
    {8, 0, 1, 9, attr_int, kind_spellbook_detect_treasure, -4},
    {9, 2, 1, 10, attr_int, kind_spellbook_invisibility, -4},
    {10, 0, 0, 8, attr_int, kind_spellbook_clairvoyance, -4},
    {5, 1, 2, 10, attr_int, kind_spellbook_charm_monster, -4},
    {10, -2, 0, 9, attr_wis, kind_spellbook_cone_of_cold, -4},
    {1, 0, 3, 10, attr_int, kind_spellbook_magic_missile, -4},
};
static_assert(sizeof role_spell_rows / sizeof role_spell_rows[0] == role_count);

constexpr const char *same = nullptr;  // the female rank title is the male one
// Rank titles for experience levels 1-2, 3-5, 6-9, 10-13, 14-17, 18-21, 22-25, 26-29, 30: {male, female}.
constexpr rank_title rank_title_rows[][rank_count] = {
    {{"Digger", same}, {"Field Worker", same}, {"Investigator", same}, {"Exhumer", same}, {"Excavator", same}, {"Spelunker", same}, {"Speleologist", same}, {"Collector", same}, {"Curator", same}},
    {{"Plunderer", "Plunderess"}, {"Pillager", same}, {"Bandit", same}, {"Brigand", same}, {"Raider", same}, {"Reaver", same}, {"Slayer", same}, {"Chieftain", "Chieftainess"}, {"Conqueror", "Conqueress"}},
    {{"Troglodyte", same}, {"Aborigine", same}, {"Wanderer", same}, {"Vagrant", same}, {"Wayfarer", same}, {"Roamer", same}, {"Nomad", same}, {"Rover", same}, {"Pioneer", same}},
    {{"Rhizotomist", same}, {"Empiric", same}, {"Embalmer", same}, {"Dresser", same}, {"Medicus ossium", "Medica ossium"}, {"Herbalist", same}, {"Magister", "Magistra"}, {"Physician", same}, {"Chirurgeon", same}},
    {{"Gallant", same}, {"Esquire", same}, {"Bachelor", same}, {"Sergeant", same}, {"Knight", same}, {"Banneret", same}, {"Chevalier", "Chevaliere"}, {"Seignieur", "Dame"}, {"Paladin", same}},
    {{"Candidate", same}, {"Novice", same}, {"Initiate", same}, {"Student:Stones", same}, {"Student:Waters", same}, {"Student:Metals", same}, {"Student:Winds", same}, {"Student:Fire", same}, {"Master", same}},
    {{"Aspirant", same}, {"Acolyte", same}, {"Adept", same}, {"Priest", "Priestess"}, {"Curate", same}, {"Canon", "Canoness"}, {"Lama", same}, {"Patriarch", "Matriarch"}, {"High Priest", "High Priestess"}},
    {{"Footpad", same}, {"Cutpurse", same}, {"Rogue", same}, {"Pilferer", same}, {"Robber", same}, {"Burglar", same}, {"Filcher", same}, {"Magsman", "Magswoman"}, {"Thief", same}},
    {{"Tenderfoot", same}, {"Lookout", same}, {"Trailblazer", same}, {"Reconnoiterer", "Reconnoiteress"}, {"Scout", same}, {"Arbalester", same}, {"Archer", same}, {"Sharpshooter", same}, {"Marksman", "Markswoman"}},
    {{"Hatamoto", same}, {"Ronin", same}, {"Ninja", "Kunoichi"}, {"Joshu", same}, {"Ryoshu", same}, {"Kokushu", same}, {"Daimyo", same}, {"Kuge", same}, {"Shogun", same}},
    {{"Rambler", same}, {"Sightseer", same}, {"Excursionist", same}, {"Peregrinator", "Peregrinatrix"}, {"Traveler", same}, {"Journeyer", same}, {"Voyager", same}, {"Explorer", same}, {"Adventurer", same}},
    {{"Stripling", same}, {"Skirmisher", same}, {"Fighter", same}, {"Man-at-arms", "Woman-at-arms"}, {"Warrior", same}, {"Swashbuckler", same}, {"Hero", "Heroine"}, {"Champion", same}, {"Lord", "Lady"}},
    {{"Evoker", same}, {"Conjurer", same}, {"Thaumaturge", same}, {"Magician", same}, {"Enchanter", "Enchantress"}, {"Sorcerer", "Sorceress"}, {"Necromancer", same}, {"Wizard", same}, {"Mage", same}},
};
// Checks only the number of roles. A role with fewer than rank_count titles would still compile,
// and its last titles would be null pointers.
static_assert(sizeof rank_title_rows / sizeof rank_title_rows[0] == role_count);

// Gathers row r of the five tables into one role_info. Being constexpr, it lets role_table be
// built by the compiler, so no start-up order is involved. A field added to one of the small
// structs reaches role_table only if it is also copied here.
constexpr role_info assemble_role(int r) {
    const role_words &w = role_word_rows[r];
    const role_kinds &k = role_kind_rows[r];
    const role_numbers &n = role_number_rows[r];
    const role_spell &s = role_spell_rows[r];
    // The braces clear every field first, so one that is not assigned below is zero or null rather
    // than indeterminate, which a constant expression requires under older standards.
    role_info row{};
    row.name_male = w.name_male;
    row.name_female = w.name_female;
    for (int i = 0; i < rank_count; ++i) row.rank_titles[i] = rank_title_rows[r][i];
    for (int i = 0; i < 3; ++i) row.gods[i] = w.gods[i];
    row.file_code = w.file_code;
    row.home_base = w.home_base;
    row.quest_goal_place = w.quest_goal_place;
    row.monster_kind = k.own;
    row.female_monster_kind = k.female;
    row.pet_kind = k.pet;
    row.quest_leader = k.leader;
    row.quest_guardian = k.guardian;
    row.quest_nemesis = k.nemesis;
    row.quest_enemy1 = k.enemy1;
    row.quest_enemy2 = k.enemy2;
    row.quest_enemy1_class = k.enemy1_class;
    row.quest_enemy2_class = k.enemy2_class;
    row.quest_artifact = k.artifact;
    row.allow = n.allow;
    for (int i = 0; i < 6; ++i) {
        row.attr_base[i] = n.attr_base[i];
        row.attr_dist[i] = n.attr_dist[i];
    }
    row.hp_advance = n.hp;
    row.energy_advance = n.energy;
    row.level_cutoff = n.cutoff;
    row.initial_record = n.record;
    row.spell_base = s.base;
    row.spell_heal = s.heal;
    row.spell_shield = s.shield;
    row.spell_armour = s.armour;
    row.spell_stat = s.stat;
    row.spell_special = s.special;
    row.spell_special_bonus = s.special_bonus;
    return row;
}

// Adds up attr_dist for each role; the first row gives 20+20+20+10+20+10 = 100. The sum is kept in
// an int, so it cannot overflow the int8_t of the single values.
constexpr bool distributions_sum_to_100() {
    for (const role_numbers &n : role_number_rows) {
        int sum = 0;
        for (int8_t d : n.attr_dist) sum += d;
        if (sum != 100) return false;
    }
    return true;
}
// Stops the build when an edit to one figure of attr_dist is not balanced by another in the same
// row.
static_assert(distributions_sum_to_100());

// True when text is a beginning of name, whatever the case: "arc" fits "Archeologist". An empty
// text would fit any name, because zero characters are compared, so the parsers turn empty input
// away first. A null name, such as a missing female name, never fits.
bool is_prefix_nocase(const char *text, const char *name) {
    return name && strncasecmp(name, text, std::strlen(text)) == 0;
}

bool equals_nocase(const char *text, const char *name) { return name && strcasecmp(name, text) == 0; }

// -2 for the words that ask for a random choice, else -1.
int random_or_none(const char *text) {
    // The sign has to stand alone: "*" asks for a random choice, but "*x" does not.
    if ((text[0] == '*' || text[0] == '@') && text[1] == '\0') return choice_random;
    // Any beginning of "random" counts, down to "r". The parsers call this only after their table
    // has failed to match, so for a role "r" finds Rogue and "ran" finds Ranger, while "rand"
    // means random.
    if (is_prefix_nocase(text, "random")) return choice_random;
    return choice_none;
}

bool empty_text(const char *text) { return !text || !*text; }

bool valid_race(int race) { return race >= 0 && race < race_count; }
// Bounded by choosable_gender_count rather than by gender_count, the size of the table; having a
// row in gender_table does not by itself make a gender a valid choice.
bool valid_gender(int gender) { return gender >= 0 && gender < choosable_gender_count; }
bool valid_alignment(int alignment) { return alignment >= 0 && alignment < choosable_alignment_count; }
// Tells only that the value is neither of the two special ones. It does not check the range, so
// callers that go on to index a table pair it with valid_race, valid_gender or valid_alignment.
bool choice_given(int choice) { return choice != choice_none && choice != choice_random; }

// These four readers index their tables without a check, so the caller must have tested the index
// or be looping within the row count.
uint16_t role_allow(int role) { return role_table[role].allow; }
uint16_t race_allow(int race) { return race_table[race].allow; }
uint16_t gender_allow(int gender) { return gender_table[gender].allow; }
uint16_t alignment_allow(int alignment) { return alignment_table[alignment].allow; }

// Tests one role against whatever else is chosen. A choice out of range, which includes "none" and
// "random", skips its test and so rules nothing out. The role is compared with each choice
// separately; whether the race and the alignment suit each other is not looked at here.
bool role_row_passes(int r, int race, int gender, int alignment) {
    uint16_t a = role_allow(r);
    // A race's allow word holds its own race bit, so the AND is nonzero just when the role admits
    // that race. The Samurai's 0x300c and the elf's 0x3011 share 0x3000, but no race bit, and the
    // race mask removes 0x3000.
    if (valid_race(race) && !(a & race_allow(race) & race_bits)) return false;
    if (valid_gender(gender) && !(a & gender_allow(gender) & gender_bits)) return false;
    if (valid_alignment(alignment) && !(a & alignment_allow(alignment) & alignment_bits)) return false;
    return true;
}

// The mirror image for one race. Here it is the race that is compared with gender and alignment,
// so this finds clashes that role_row_passes does not, such as an elf with an alignment the elf's
// word lacks.
bool race_row_passes(int role, int r, int gender, int alignment) {
    uint16_t a = race_allow(r);
    if (valid_role(role) && !(role_allow(role) & a & race_bits)) return false;
    if (valid_gender(gender) && !(a & gender_allow(gender) & gender_bits)) return false;
    if (valid_alignment(alignment) && !(a & alignment_allow(alignment) & alignment_bits)) return false;
    return true;
}

// The alignment takes no part, because no allow word ties a gender to an alignment.
bool gender_row_passes(int role, int race, int g) {
    uint16_t a = gender_allow(g);
    if (valid_role(role) && !(role_allow(role) & a & gender_bits)) return false;
    if (valid_race(race) && !(race_allow(race) & a & gender_bits)) return false;
    return true;
}

bool alignment_row_passes(int role, int race, int al) {
    uint16_t a = alignment_allow(al);
    if (valid_role(role) && !(role_allow(role) & a & alignment_bits)) return false;
    if (valid_race(race) && !(race_allow(race) & a & alignment_bits)) return false;
    return true;
}

// The r-th of the n rows that pass, drawn uniformly; -1 when none passes,
// and with how = 1 also when more than one does.
template <typename Passes>
int pick_among(int rows, int how, Passes passes) {
    // The rows are gone through twice, first to count and then to find the drawn one, so passes
    // must give the same answer for the same row both times.
    int n = 0;
    for (int i = 0; i < rows; ++i)
        if (passes(i)) ++n;
    // Leaving before the draw also keeps rand_below from being called with 0. With how = 1 the
    // result is a choice that was forced, never a preference among several.
    if (n == 0 || (how == 1 && n > 1)) return choice_none;
    int r = rand_below(n);
    // r goes down only on rows that pass, since && stops before r-- on the others. If rows 2, 5
    // and 7 pass and r is 1, row 2 lowers it to 0 and row 5 is returned.
    for (int i = 0; i < rows; ++i)
        if (passes(i) && r-- == 0) return i;
    return choice_none;
}

// The same among the allowed rows, falling back to all rows.
template <typename Allowed>
int random_allowed(int rows, Allowed allowed) {
    // With how = 0 a negative result can only mean that no row was allowed, for instance because
    // the role was invalid. The caller then still gets a usable index, though not a compatible
    // one.
    int picked = pick_among(rows, 0, allowed);
    return picked >= 0 ? picked : rand_below(rows);
}

int count_bits(uint16_t word) {
    int n = 0;
    // word & (word - 1) clears the lowest set bit, so the loop runs once per bit: 7 becomes 6,
    // then 4, then 0, which counts 3.
    for (; word; word &= static_cast<uint16_t>(word - 1)) ++n;
    return n;
}

// Appends a word to the phrase, with a blank before all but the first.
void add_word(char *buffer, size_t size, const char *word) {
    // The phrase is its own record of how far it has got, so the buffer must be terminated before
    // the first call. A word that does not fit is cut short, and when the buffer is full further
    // words are dropped.
    size_t used = std::strlen(buffer);
    if (used >= size - 1) return;
    std::snprintf(buffer + used, size - used, "%s%s", used ? " " : "", word);
}

// What the selection phrase leaves to be chosen.
struct phrase_gaps {
    // True for a choice the player still has to make, which is not the same as one not given: a
    // choice that the role or race already decides is no gap.
    bool alignment, gender, race, role;
    int count;
};

// The role phrase into buffer (always terminated), and what it lacks.
phrase_gaps compose_role_phrase(char *buffer, size_t size, int role, int race, int gender, int alignment) {
    phrase_gaps gaps{};
    buffer[0] = '\0';
    // Race, gender and alignment need the range test as well as choice_given, since their tables
    // are indexed below.
    bool role_valid = valid_role(role);
    bool race_given = choice_given(race) && valid_race(race);
    if (choice_given(alignment) && valid_alignment(alignment)) {
        add_word(buffer, size, alignment_table[alignment].adjective);
    } else if (!race_given || (race_compatible(role, race, choice_none, choice_none) && race_alignment_count(race) > 1)) {
        // Asked for only if the race is open or allows several alignments. An elf, whose word
        // 0x3011 carries a single alignment bit, leaves nothing to ask.
        gaps.alignment = true;
    }
    if (choice_given(gender) && valid_gender(gender)) {
        // The adjective is left out where it would say nothing new: the role has one gender, or
        // its name differs by gender. So a female Healer gives "female Healer", but a female
        // Priest just "Priestess".
        if (!role_valid || (role_gender_count(role) > 1 && !role_table[role].name_female))
            add_word(buffer, size, gender_table[gender].adjective);
    } else if (!role_valid || role_gender_count(role) > 1) {
        gaps.gender = true;
    }
    if (!race_given) {
        gaps.race = true;
    } else if (role_valid) {
        // The race is used as an adjective because the role name follows as the noun, as in "elven
        // Ranger". A race that does not fit the role, gender or alignment is left out and counted
        // as still to be chosen.
        if (race_compatible(role, race, gender, alignment)) add_word(buffer, size, race_table[race].adjective);
        else gaps.race = true;
    } else {
        // Without a role the race itself is the noun, as in "chaotic female elf".
        add_word(buffer, size, race_table[race].noun);
    }
    if (role_valid) {
        const role_info &row = role_table[role];
        char both[64];
        // Gender still open and two names exist, so both are shown: "Caveman/Cavewoman".
        if (!(choice_given(gender) && valid_gender(gender)) && row.name_female) {
            std::snprintf(both, sizeof both, "%s/%s", row.name_male, row.name_female);
            add_word(buffer, size, both);
        } else if (gender == gender_female && row.name_female) {
            add_word(buffer, size, row.name_female);
        } else {
            add_word(buffer, size, row.name_male);
        }
    } else if (role == choice_none) {
        // Only "none" makes a gap here. A random role is neither named nor listed as missing.
        gaps.role = true;
    }
    // Gives the phrase a noun when neither role nor race has supplied one.
    if (!race_given && !role_valid) add_word(buffer, size, "character");
    gaps.count = gaps.alignment + gaps.gender + gaps.race + gaps.role;
    return gaps;
}

// Begins with a blank, unlike a phrase that has been built, and is returned in place of the
// caller's buffer.
constexpr const char *no_phrase = " character's";
constexpr const char *short_prompt = "Shall I pick a character for you? [ynq] ";
constexpr size_t prompt_minimum = 128;
constexpr size_t phrase_work_size = 256;

}  // namespace

// noun       adjective    collective    code   individual        kinds (own, female, mummy, zombie)                         allow   self    love    hate    attr_min            attr_max                    hp advance          energy advance
constexpr race_info race_table[race_count + 1] = {
    {"human", "human", "humanity", "Hum", "man", "woman", mk_human, mk_none, mk_human_mummy, mk_human_zombie, 0x300f, 0x0008, 0x0000, 0x00c0, {3, 3, 3, 3, 3, 3}, {118, 18, 18, 18, 18, 18}, {2, 0, 0, 2, 1, 0}, {1, 0, 2, 0, 2, 0}},
    {"elf", "elven", "elvenkind", "Elf", nullptr, nullptr, mk_elf, mk_none, mk_elf_mummy, mk_elf_zombie, 0x3011, 0x0010, 0x0010, 0x0080, {3, 3, 3, 3, 3, 3}, {18, 20, 20, 18, 16, 18}, {1, 0, 0, 1, 1, 0}, {2, 0, 3, 0, 3, 0}},
    {"dwarf", "dwarven", "dwarvenkind", "Dwa", nullptr, nullptr, mk_dwarf, mk_none, mk_dwarf_mummy, mk_dwarf_zombie, 0x3024, 0x0020, 0x0060, 0x0080, {3, 3, 3, 3, 3, 3}, {118, 16, 16, 20, 20, 16}, {4, 0, 0, 3, 2, 0}, {0, 0, 0, 0, 0, 0}},
    {"gnome", "gnomish", "gnomehood", "Gno", nullptr, nullptr, mk_gnome, mk_none, mk_gnome_mummy, mk_gnome_zombie, 0x3042, 0x0040, 0x0060, 0x0008, {3, 3, 3, 3, 3, 3}, {68, 19, 18, 18, 18, 18}, {1, 0, 0, 1, 0, 0}, {2, 0, 2, 0, 2, 0}},
    {"orc", "orcish", "orcdom", "Orc", nullptr, nullptr, mk_orc, mk_none, mk_orc_mummy, mk_orc_zombie, 0x3081, 0x0080, 0x0000, 0x0038, {3, 3, 3, 3, 3, 3}, {68, 16, 16, 18, 18, 16}, {1, 0, 0, 1, 0, 0}, {1, 0, 1, 0, 1, 0}},
    {},
};

// The last, empty row marks the end of the table. A new role needs its own assemble_role call
// before that row; if it is forgotten, the empty row lands on a real index.
constexpr role_info role_table[role_count + 1] = {
    assemble_role(0), assemble_role(1), assemble_role(2),  assemble_role(3),  assemble_role(4),
    assemble_role(5), assemble_role(6), assemble_role(7),  assemble_role(8),  assemble_role(9),
    assemble_role(10), assemble_role(11), assemble_role(12), role_info{},
};

// adjective  subject  object  possessive  code   allow
constexpr gender_info gender_table[gender_count] = {
    {"male", "he", "him", "his", "Mal", allow_male},
    {"female", "she", "her", "her", "Fem", allow_female},
    {"neuter", "it", "it", "its", "Ntr", allow_neuter},
};

// noun       adjective    code   allow           value
constexpr alignment_info alignment_table[alignment_count] = {
    {"law", "lawful", "Law", allow_lawful, 1},
    {"balance", "neutral", "Neu", allow_neutral, 0},
    {"chaos", "chaotic", "Cha", allow_chaotic, -1},
    {"evil", "unaligned", "Una", 0, -128},
};
// Looks at both sides of the end: the last real role must have a name and the row after it must
// not. This catches role_count being raised without the matching assemble_role call.
static_assert(role_table[role_count - 1].name_male && !role_table[role_count].name_male);
static_assert(race_table[race_count - 1].noun && !race_table[race_count].noun);
// These two tables have no empty end row, so it is enough that the last row is filled; too few
// rows would leave a null adjective there.
static_assert(gender_table[gender_count - 1].adjective && alignment_table[alignment_count - 1].adjective);

bool valid_role(int role) { return role >= 0 && role < role_count; }

int pick_any_role() { return rand_below(role_count); }

// Returns a row index, choice_random, or choice_none for empty or unknown text. The first fitting
// row wins, so a short form goes to the earlier role: "r" is Rogue and not Ranger.
int role_index_by_name(const char *name) {
    if (empty_text(name)) return choice_none;
    for (int i = 0; i < role_count; ++i) {
        const role_info &row = role_table[i];
        if (is_prefix_nocase(name, row.name_male) || is_prefix_nocase(name, row.name_female) ||
            equals_nocase(name, row.file_code))
            return i;
    }
    return random_or_none(name);
}

int race_index_by_name(const char *name) {
    if (empty_text(name)) return choice_none;
    for (int i = 0; i < race_count; ++i)
        if (is_prefix_nocase(name, race_table[i].noun) || equals_nocase(name, race_table[i].file_code)) return i;
    return random_or_none(name);
}

int gender_index_by_name(const char *name) {
    if (empty_text(name)) return choice_none;
    for (int i = 0; i < choosable_gender_count; ++i)
        if (is_prefix_nocase(name, gender_table[i].adjective) || equals_nocase(name, gender_table[i].file_code))
            return i;
    return random_or_none(name);
}

// Alignments are known by adjective and code, not by noun: "cha" and "chaotic" are found, while
// "chaos" gives choice_none.
int alignment_index_by_name(const char *name) {
    if (empty_text(name)) return choice_none;
    for (int i = 0; i < choosable_alignment_count; ++i)
        if (is_prefix_nocase(name, alignment_table[i].adjective) || equals_nocase(name, alignment_table[i].file_code))
            return i;
    return random_or_none(name);
}

// Unlike race_compatible, the *_allowed checks treat an unset choice as a failure, which lets
// apply_role_choice use one test for "missing" and "does not fit".
bool race_allowed_for_role(int role, int race) {
    return valid_role(role) && valid_race(race) && (role_allow(role) & race_allow(race) & race_bits);
}

bool gender_allowed(int role, int race, int gender) {
    return valid_role(role) && valid_race(race) && valid_gender(gender) &&
           (role_allow(role) & race_allow(race) & gender_allow(gender) & gender_bits);
}

bool alignment_allowed(int role, int race, int alignment) {
    return valid_role(role) && valid_race(race) && valid_alignment(alignment) &&
           (role_allow(role) & race_allow(race) & alignment_allow(alignment) & alignment_bits);
}

// Race, gender and alignment are meant to be drawn in turn, since the next two functions need a
// settled race; with an invalid one nothing is allowed and they draw from all rows.
int random_race_for_role(int role) {
    return random_allowed(race_count, [role](int r) { return race_allowed_for_role(role, r); });
}

int random_gender_for(int role, int race) {
    return random_allowed(choosable_gender_count, [role, race](int g) { return gender_allowed(role, race, g); });
}

int random_alignment_for(int role, int race) {
    return random_allowed(choosable_alignment_count,
                          [role, race](int a) { return alignment_allowed(role, race, a); });
}

// A valid role is judged itself. For an unset one the question becomes whether at least one role
// fits the other choices.
bool role_compatible(int role, int race, int gender, int alignment) {
    if (valid_role(role)) return role_row_passes(role, race, gender, alignment);
    for (int r = 0; r < role_count; ++r)
        if (role_row_passes(r, race, gender, alignment)) return true;
    return false;
}

bool race_compatible(int role, int race, int gender, int alignment) {
    if (valid_race(race)) return race_row_passes(role, race, gender, alignment);
    for (int r = 0; r < race_count; ++r)
        if (race_row_passes(role, r, gender, alignment)) return true;
    return false;
}

bool gender_compatible(int role, int race, int gender) {
    if (valid_gender(gender)) return gender_row_passes(role, race, gender);
    for (int g = 0; g < choosable_gender_count; ++g)
        if (gender_row_passes(role, race, g)) return true;
    return false;
}

bool alignment_compatible(int role, int race, int alignment) {
    if (valid_alignment(alignment)) return alignment_row_passes(role, race, alignment);
    for (int a = 0; a < choosable_alignment_count; ++a)
        if (alignment_row_passes(role, race, a)) return true;
    return false;
}

// The lambda passes r as a valid index, so role_compatible judges that row alone. how is 0 to draw
// among all the fitting rows and 1 to accept a row only if it is the sole one.
int pick_role(int race, int gender, int alignment, int how) {
    return pick_among(role_count, how,
                      [=](int r) { return role_compatible(r, race, gender, alignment); });
}

int pick_race(int role, int gender, int alignment, int how) {
    return pick_among(race_count, how, [=](int r) { return race_compatible(role, r, gender, alignment); });
}

int pick_gender(int role, int race, int alignment, int how) {
    (void)alignment;  // no gender depends on the alignment
    return pick_among(choosable_gender_count, how, [=](int g) { return gender_compatible(role, race, g); });
}

int pick_alignment(int role, int race, int gender, int how) {
    (void)gender;  // no alignment depends on the gender
    return pick_among(choosable_alignment_count, how, [=](int a) { return alignment_compatible(role, race, a); });
}

void complete_random_choices() {
    if (gflags.initial_role == choice_random) {
        int role = pick_role(gflags.initial_race, gflags.initial_gender, gflags.initial_alignment, 0);
        // Choices that exclude one another may leave no role, and then any role is taken, which
        // may clash with them.
        gflags.initial_role = role >= 0 ? role : pick_any_role();
    }
    // Without a role nothing more is deduced, so a player who has chosen nothing is still asked
    // for everything.
    if (gflags.initial_role == choice_none) return;
    int role = gflags.initial_role;
    // Only "none" is filled in, and only when one row fits; "random" stays for apply_role_choice
    // to draw. For a Samurai the word 0x300c has only the human race bit 0x0008, so the race
    // becomes human, but both genders remain and the gender stays open.
    if (gflags.initial_race == choice_none)
        gflags.initial_race = pick_race(role, gflags.initial_gender, gflags.initial_alignment, 1);
    // Comes after the race, because a race just deduced can narrow the alignments down to one.
    if (gflags.initial_alignment == choice_none)
        gflags.initial_alignment = pick_alignment(role, gflags.initial_race, gflags.initial_gender, 1);
    if (gflags.initial_gender == choice_none)
        gflags.initial_gender = pick_gender(role, gflags.initial_race, gflags.initial_alignment, 1);
}

int role_gender_count(int role) {
    if (!valid_role(role)) return 0;
    return count_bits(role_allow(role) & (allow_male | allow_female | allow_neuter));
}

int race_alignment_count(int race) {
    if (!valid_race(race)) return 0;
    return count_bits(race_allow(race) & (allow_chaotic | allow_neutral | allow_lawful));
}

const char *build_role_phrase(char *out, size_t size, int role, int race, int gender, int alignment) {
    char buffer[phrase_work_size];
    compose_role_phrase(buffer, sizeof buffer, role, race, gender, alignment);
    // The phrase is handed over whole or not at all; the extra 1 is for the terminating zero. On
    // failure out is left untouched, so callers must use the returned pointer and not their own
    // buffer.
    if (!out || size == 0 || std::strlen(buffer) + 1 > size) return no_phrase;
    std::snprintf(out, size, "%s", buffer);
    return out;
}

const char *build_pick_prompt(char *out, size_t size, int role, int race, int gender, int alignment) {
    // Also a fixed text rather than out, so here too only the return value may be relied on.
    if (!out || size < prompt_minimum) return short_prompt;
    char phrase[phrase_work_size];
    phrase_gaps gaps = compose_role_phrase(phrase, sizeof phrase, role, race, gender, alignment);
    // Chooses "your" once a race or a role is known; gender or alignment alone still reads "a", as
    // in "a lawful character".
    bool known = (choice_given(race) && valid_race(race)) || valid_role(role);
    std::snprintf(out, size, "Shall I pick %s%s", known ? "your " : "a ", phrase);
    const struct {
        bool missing;
        const char *word;
    } items[] = {{gaps.race, "race"}, {gaps.role, "role"}, {gaps.gender, "gender"}, {gaps.alignment, "alignment"}};
    int n = gaps.count;
    // k counts the words still to be written, n all of them; comparing the two tells the first,
    // the middle and the last word apart. For race, role and gender k is 3, 2, 1 on entry, which
    // gives " race", ", role" and " and gender".
    int k = n;
    for (const auto &item : items) {
        if (!item.missing) continue;
        // The comma needs k > 1 and "and " needs k to be 1, so they never meet. The longest result
        // is " and ", five characters and the zero.
        char separator[8] = "";
        if (k > 1 && k < n) std::strcat(separator, ",");
        std::strcat(separator, " ");
        if (--k == 0 && n > 1) std::strcat(separator, "and ");
        size_t used = std::strlen(out);
        std::snprintf(out + used, size - used, "%s%s", separator, item.word);
    }
    size_t used = std::strlen(out);
    std::snprintf(out + used, size - used, "%s", " for you? [ynq] ");
    return out;
}

void parse_name_suffix() {
    // A port that keeps giving empty names would hold the game here for
    // ever; after this many tries the name stays empty.
    constexpr int name_tries = 20;
    for (int tries = 0;; ++tries) {
        // Everything from the first dash on is cut from the name. "Ann-Val-Hum" leaves "Ann" and
        // the codes "Val" and "Hum", while "-Val" leaves an empty name but still sets the role.
        if (char *dash = std::strchr(player_name, '-')) {
            *dash = '\0';
            char *code = dash + 1;
            while (code) {
                char *next = std::strchr(code, '-');
                // Ends the current code in place and steps past the dash. Two dashes in a row
                // produce an empty code, which all four parsers answer with choice_none, so it is
                // passed over.
                if (next) *next++ = '\0';
                int found;
                // The first parser that knows the code takes it, so the order decides short forms:
                // "m" is read as Monk and not as male. The codes may come in any sequence, a later
                // one replacing an earlier one of the same sort, and unknown ones are ignored.
                if ((found = role_index_by_name(code)) != choice_none) gflags.initial_role = found;
                else if ((found = race_index_by_name(code)) != choice_none) gflags.initial_race = found;
                else if ((found = gender_index_by_name(code)) != choice_none) gflags.initial_gender = found;
                else if ((found = alignment_index_by_name(code)) != choice_none) gflags.initial_alignment = found;
                code = next;
            }
        }
        // A newly typed name goes round the loop again, so codes after a dash work there as well.
        // Without a prompt function the name is accepted even if empty.
        if (player_name[0] || !active_port.prompt_player_name || tries >= name_tries) break;
        active_port.prompt_player_name();
    }
    // Done after the loop, so that it covers a typed name too.
    for (char *p = player_name; *p; ++p)
        if (*p == ',') *p = ' ';
}

void apply_role_choice() {
    parse_name_suffix();
    // Both "none" and "random" fail this test. role_choice_text gets the next say, and if it is
    // empty, unknown or itself random, any role is drawn.
    if (!valid_role(gflags.initial_role)) {
        int role = role_index_by_name(role_choice_text);
        gflags.initial_role = role >= 0 ? role : pick_any_role();
    }
    int role = gflags.initial_role;
    std::snprintf(role_choice_text, sizeof role_choice_text, "%s", role_table[role].name_male);
    // The order role, race, gender, alignment matters from here on: each check takes the values
    // settled before it and would fail on an unsettled one.
    if (!race_allowed_for_role(role, gflags.initial_race)) gflags.initial_race = random_race_for_role(role);
    int race = gflags.initial_race;
    // A pantheon of -1 marks a hero not yet settled, and only then may the gender be flipped to
    // suit the role. The pantheon is set further down, so this test has to stay above that.
    if (gflags.pantheon == -1 && !gender_allowed(role, race, gflags.female ? gender_female : gender_male))
        gflags.female = !gflags.female;
    // An unset or unsuitable gender follows gflags.female, which the step above has already
    // adjusted for a new hero.
    if (!gender_allowed(role, race, gflags.initial_gender))
        gflags.initial_gender = gflags.female ? gender_female : gender_male;
    if (!alignment_allowed(role, race, gflags.initial_alignment))
        gflags.initial_alignment = random_alignment_for(role, race);

    // A copy is needed because the gods may be filled in below, and the table row is constant.
    hero_role = role_table[role];
    hero_race = race_table[race];

    // The kinds' rows are made again first, so that no other role's marks
    // stay from an earlier game of this process.
    restore_kinds_as_made();
    // Turns the alignment's value into the strength given to the quest leader and guardian: 3 for
    // lawful, 0 for neutral, -3 for chaotic.
    int quest_alignment = 3 * alignment_table[gflags.initial_alignment].value;
    if (hero_role.quest_leader >= 0) {
        set_kind_sound(hero_role.quest_leader, sound_leader);
        change_kind_flags(hero_role.quest_leader, 2, kind2_peaceful, 0);
        change_kind_flags(hero_role.quest_leader, 3, kind3_leader_bits, 0);
        set_kind_alignment(hero_role.quest_leader, quest_alignment);
    }
    if (hero_role.quest_guardian >= 0) {
        change_kind_flags(hero_role.quest_guardian, 2, kind2_peaceful, 0);
        set_kind_alignment(hero_role.quest_guardian, quest_alignment);
    }
    // One kind can play different parts: mk_master_of_thieves is the Rogue's leader and the
    // Tourist's nemesis. Leader marks left from a Rogue would therefore spoil a Tourist's quest
    // without the restoring above.
    if (hero_role.quest_nemesis >= 0) {
        set_kind_sound(hero_role.quest_nemesis, sound_nemesis);
        // Passes the bits to set and then the bits to clear, so a nemesis gains the hostile marks
        // and loses the peaceful one together.
        change_kind_flags(hero_role.quest_nemesis, 2, kind2_nemesis_bits, kind2_peaceful);
        change_kind_flags(hero_role.quest_nemesis, 3, kind3_nemesis_bits, 0);
    }

    // A role with gods of its own is its own pantheon. For a Priest roles are drawn until one with
    // gods turns up; the loop ends because the other rows have them. Once set, the number is kept,
    // so calling this again gives a Priest the same gods.
    if (gflags.pantheon == -1) {
        gflags.pantheon = role;
        while (!role_table[gflags.pantheon].gods[0]) gflags.pantheon = pick_any_role();
    }
    if (!hero_role.gods[0])
        for (int i = 0; i < 3; ++i) hero_role.gods[i] = role_table[gflags.pantheon].gods[i];

    // The role's kinds take over this one trait from the race. It must follow the restoring of the
    // kinds, which would otherwise wipe it out.
    if (valid_kind_number(hero_race.monster_kind) && kind_has3(kind_of(hero_race.monster_kind), kind3_race_bit)) {
        change_kind_flags(hero_role.monster_kind, 3, kind3_race_bit, 0);
        if (hero_role.female_monster_kind >= 0) change_kind_flags(hero_role.female_monster_kind, 3, kind3_race_bit, 0);
    }
    // The role's artifacts follow the role and alignment settled here; a
    // restore comes here only once the hero is back.
    fit_artifacts_to_hero();
}

// Recognises the role by its monster kind, which differs from row to row. Comparing the gods would
// not do, since a Priest's copy holds borrowed ones.
int hero_role_index() {
    for (int i = 0; i < role_count; ++i)
        if (role_table[i].monster_kind == hero_role.monster_kind) return i;
    return -1;
}

int hero_race_index() {
    for (int i = 0; i < race_count; ++i)
        if (race_table[i].monster_kind == hero_race.monster_kind) return i;
    return -1;
}

// An index out of range gives false rather than reading beyond the table.
bool hero_role_is(int role) { return valid_role(role) && hero_role.monster_kind == role_table[role].monster_kind; }

const char *role_greeting(const monster *addressed) {
    if (hero_role_is(role_knight)) return "Salutations";
    // addressed may be null when nobody in particular is spoken to, so it is tested before
    // shopkeeper is read. The other roles greet everyone alike.
    if (hero_role_is(role_samurai)) return (addressed && addressed->shopkeeper) ? "Irasshaimase" : "Konnichi wa";
    if (hero_role_is(role_tourist)) return "Aloha";
    if (hero_role_is(role_valkyrie)) return "Velkommen";
    return "Hello";
}

const char *role_farewell() {
    if (hero_role_is(role_knight)) return "Fare thee well";
    if (hero_role_is(role_samurai)) return "Sayonara";
    if (hero_role_is(role_tourist)) return "Aloha";
    if (hero_role_is(role_valkyrie)) return "Farvel";
    return "Goodbye";
}
