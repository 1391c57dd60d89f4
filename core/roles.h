#pragma once
// Roles, races, genders and alignments: the four static tables, the rules of
// which rows go together (one allow mask per row), the name parsers of the
// command line, the options and the configuration file, the random
// completion of a partial choice, the texts of the selection prompt, and the
// settling of the choice into the hero's own copies of its role and race.
//
// The choice lives in gflags: initial_role, initial_race, initial_gender
// (0 male, 1 female), initial_alignment (0 lawful, 1 neutral, 2 chaotic),
// each -1 for none and -2 for random, and pantheon, the role whose gods the
// game uses (-1 until settled). All other code reads the role and race only
// through hero_role and hero_race.

#include <cstddef>
#include <cstdint>

struct monster;

// Allow-mask bits, in every row of all four tables.
constexpr uint16_t allow_chaotic = 0x0001;
constexpr uint16_t allow_neutral = 0x0002;
constexpr uint16_t allow_lawful = 0x0004;
constexpr uint16_t allow_human = 0x0008;
constexpr uint16_t allow_elf = 0x0010;
constexpr uint16_t allow_dwarf = 0x0020;
constexpr uint16_t allow_gnome = 0x0040;
constexpr uint16_t allow_orc = 0x0080;
constexpr uint16_t allow_male = 0x1000;
constexpr uint16_t allow_female = 0x2000;
constexpr uint16_t allow_neuter = 0x4000;
constexpr uint16_t race_bits = 0x0ff8;
constexpr uint16_t gender_bits = 0xf000;
constexpr uint16_t alignment_bits = 0x0007;

// Rows of the role table.
enum : int {
    role_archeologist = 0,
    role_barbarian,
    role_caveman,
    role_healer,
    role_knight,
    role_monk,
    role_priest,
    role_rogue,
    role_ranger,
    role_samurai,
    role_tourist,
    role_valkyrie,
    role_wizard,
};
constexpr int role_count = 13;

enum : int { race_human = 0, race_elf, race_dwarf, race_gnome, race_orc };
constexpr int race_count = 5;

enum : int { gender_male = 0, gender_female, gender_neuter };
constexpr int gender_count = 3;
constexpr int choosable_gender_count = 2;

enum : int { alignment_lawful = 0, alignment_neutral, alignment_chaotic, alignment_unaligned };
constexpr int alignment_count = 4;
constexpr int choosable_alignment_count = 3;

// The codes of a choice that names no row.
constexpr int choice_none = -1;
constexpr int choice_random = -2;

constexpr int rank_count = 9;
struct rank_title {
    const char *male;
    const char *female;  // null: the male title serves both
};

// Hit points or energy at the start and per level.
struct advance_rule {
    int8_t init_fixed, init_random;
    int8_t low_fixed, low_random;    // levels below the role's cutoff
    int8_t high_fixed, high_random;  // levels from the cutoff on
};

struct role_info {
    const char *name_male;
    const char *name_female;  // null when the role has one name
    rank_title rank_titles[rank_count];
    const char *gods[3];      // lawful, neutral, chaotic; a leading '_' marks a goddess; null for the Priest
    const char *file_code;    // "Arc" ...
    const char *home_base;
    const char *quest_goal_place;
    // Monster kinds, -1 none.
    int16_t monster_kind;
    int16_t female_monster_kind;
    int16_t pet_kind;         // -1: a random pet
    int16_t quest_leader, quest_guardian, quest_nemesis;
    int16_t quest_enemy1, quest_enemy2;
    int8_t quest_enemy1_class, quest_enemy2_class;
    int16_t quest_artifact;
    uint16_t allow;
    int8_t attr_base[6];      // Str, Int, Wis, Dex, Con, Cha
    int8_t attr_dist[6];      // percentage weights, summing to 100
    advance_rule hp_advance;
    advance_rule energy_advance;
    int8_t level_cutoff;      // experience level from which the high advance applies
    int8_t initial_record;    // starting alignment record
    // Figures of the spell-failure computation.
    int32_t spell_base, spell_heal, spell_shield, spell_armour, spell_stat, spell_special, spell_special_bonus;
};

struct race_info {
    const char *noun;
    const char *adjective;
    const char *collective;
    const char *file_code;
    const char *individual_male;    // null: the noun serves
    const char *individual_female;
    int16_t monster_kind, female_monster_kind, mummy_kind, zombie_kind;
    uint16_t allow, self_mask, love_mask, hate_mask;
    int8_t attr_min[6];
    int8_t attr_max[6];             // strength 18/xx is 18 + xx
    advance_rule hp_advance;
    advance_rule energy_advance;
};

struct gender_info {
    const char *adjective;
    const char *subject;     // "he"
    const char *object;      // "him"
    const char *possessive;  // "his"
    const char *file_code;
    uint16_t allow;
};

struct alignment_info {
    const char *noun;
    const char *adjective;
    const char *file_code;
    uint16_t allow;
    int8_t value;            // what the hero record's alignment type holds
};

// Each of the first two tables ends with a row whose first name is null.
extern const role_info role_table[role_count + 1];
extern const race_info race_table[race_count + 1];
extern const gender_info gender_table[gender_count];
extern const alignment_info alignment_table[alignment_count];

// The hero's copies of the chosen rows, filled by apply_role_choice.
extern role_info hero_role;
extern race_info hero_race;

// The role named by -p, the role option or the configuration file; the
// chosen role's male name once the choice is settled.
constexpr int role_choice_text_size = 32;  // at most 31 characters
extern char role_choice_text[role_choice_text_size];

bool valid_role(int role);
int pick_any_role();

// Index of the row the text names (a prefix of its name, ignoring case, or
// its file code); -2 for "*", "@" or a prefix of "random"; -1 otherwise and
// for an empty or null text. Gender and alignment search only the choosable
// rows.
int role_index_by_name(const char *name);
int race_index_by_name(const char *name);
int gender_index_by_name(const char *name);
int alignment_index_by_name(const char *name);

// Single tests; false for an index out of range.
bool race_allowed_for_role(int role, int race);
bool gender_allowed(int role, int race, int gender);
bool alignment_allowed(int role, int race, int alignment);
// A uniform pick among the allowed rows, or among all choosable rows when
// none is allowed.
int random_race_for_role(int role);
int random_gender_for(int role, int race);
int random_alignment_for(int role, int race);

// Tests with open arguments: an argument out of its choosable range means
// any value; when the tested item is out of range, whether any choosable row
// of its table passes.
bool role_compatible(int role, int race, int gender, int alignment);
bool race_compatible(int role, int race, int gender, int alignment);
bool gender_compatible(int role, int race, int gender);
bool alignment_compatible(int role, int race, int alignment);
// A uniform choice among the compatible rows; -1 when there is none, and
// with how = 1 also when there are two or more.
int pick_role(int race, int gender, int alignment, int how);
int pick_race(int role, int gender, int alignment, int how);
int pick_gender(int role, int race, int alignment, int how);
int pick_alignment(int role, int race, int gender, int how);
// Settles a random role and the forced race, alignment and gender.
void complete_random_choices();
int role_gender_count(int role);
int race_alignment_count(int race);

// The words of the selection prompt ("neutral female gnomish Wizard"), or
// " character's" when out is missing or too small.
const char *build_role_phrase(char *out, size_t size, int role, int race, int gender, int alignment);
// "Shall I pick your Wizard race, gender and alignment for you? [ynq] ".
const char *build_pick_prompt(char *out, size_t size, int role, int race, int gender, int alignment);

// Takes "-role-race-gender-alignment" codes off the end of player_name.
void parse_name_suffix();
// Settles every character choice (random ones included) into hero_role and
// hero_race, with the quest's monster kinds and the pantheon.
void apply_role_choice();

// The row of hero_role and hero_race in their tables (-1 when none matches).
int hero_role_index();
int hero_race_index();
// Whether the hero's role is that row of the role table.
bool hero_role_is(int role);

// "Salutations", "Konnichi wa" ("Irasshaimase" to a shopkeeper), "Aloha",
// "Velkommen" or "Hello" by the hero's role; `addressed` may be null.
const char *role_greeting(const monster *addressed);
// "Fare thee well", "Sayonara", "Aloha", "Farvel" or "Goodbye".
const char *role_farewell();
