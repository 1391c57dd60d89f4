#pragma once
// Monster kinds: the static table of every kind of creature, its classes,
// the generation difficulty of each kind, the little and grown-up forms, the
// alternate spellings of names, and the look-ups and predicates over kinds
// that the whole game uses.
//
// A kind is referred to by its row in `monster_kinds` (a `const
// monster_kind *`) or by its kind number, the row index (`mndx`). The
// constants mk_* below name every row; the table's definition checks each of
// them against the row's name at compile time.

#include <cstdint>

// ---------------------------------------------------------------------------
// Attacks

// Attack types.
enum : uint8_t {
    attack_passive = 0,  // the response when the monster is hit or touched
    attack_claw = 1,
    attack_bite = 2,
    attack_kick = 3,
    attack_butt = 4,
    attack_touch = 5,
    attack_sting = 6,
    attack_hug = 7,  // a crushing hold
    attack_spit = 10,
    attack_engulf = 11,
    attack_breath = 12,
    attack_explode = 13,  // explodes at its target and dies
    attack_burst = 14,    // explodes when killed
    attack_gaze = 15,
    attack_tentacle = 16,
    attack_weapon = 254,  // a wielded-weapon blow, or missiles from afar
    attack_magic = 255,   // casts a spell
};

// Damage types.
enum : uint8_t {
    damage_physical = 0,
    damage_magic_missile = 1,
    damage_fire = 2,
    damage_cold = 3,
    damage_sleep = 4,
    damage_disintegrate = 5,
    damage_shock = 6,
    damage_poison_str = 7,
    damage_acid = 8,
    damage_blind = 11,
    damage_stun = 12,
    damage_slow = 13,
    damage_paralyse = 14,
    damage_drain_life = 15,
    damage_drain_energy = 16,
    damage_wound_legs = 17,
    damage_stone = 18,
    damage_stick = 19,
    damage_steal_gold = 20,
    damage_steal_item = 21,
    damage_seduce = 22,
    damage_teleport = 23,
    damage_rust = 24,
    damage_confuse = 25,
    damage_digest = 26,
    damage_heal = 27,
    damage_wrap = 28,
    damage_lycanthropy = 29,
    damage_poison_dex = 30,
    damage_poison_con = 31,
    damage_eat_brain = 32,
    damage_disease = 33,
    damage_decay = 34,
    damage_seduce_encounter = 35,
    damage_hallucinate = 36,
    damage_death = 37,
    damage_pestilence = 38,
    damage_famine = 39,
    damage_slime = 40,
    damage_disenchant = 41,
    damage_corrode = 42,
    damage_cleric_spell = 240,
    damage_mage_spell = 241,
    damage_random_breath = 242,
    damage_steal_amulet = 252,
    damage_curse = 253,
};

// One attack: its type, damage type and damage dice. In a passive entry a
// dice count of 0 stands for the holder's level + 1.
struct attack_spec {
    uint8_t type;
    uint8_t damage;
    uint8_t dice;
    uint8_t sides;
};
constexpr int kind_attack_count = 6;

// ---------------------------------------------------------------------------
// Columns

// Generation word: bits 0..2 the frequency (0 never at random), then flags.
namespace mgen {
constexpr uint16_t frequency_mask = 0x7;
constexpr uint16_t no_corpse = 0x10;
constexpr uint16_t genocidable = 0x20;
constexpr uint16_t large_groups = 0x40;
constexpr uint16_t small_groups = 0x80;
constexpr uint16_t not_random = 0x200;     // never chosen at random
constexpr uint16_t hell_only = 0x400;      // chosen at random only in the hell dungeon
constexpr uint16_t never_in_hell = 0x800;
constexpr uint16_t unique = 0x1000;
}  // namespace mgen

// Resistance bits, of a kind and of a monster record.
namespace mres {
constexpr uint8_t fire = 0x01;
constexpr uint8_t cold = 0x02;
constexpr uint8_t sleep = 0x04;
constexpr uint8_t disintegration = 0x08;
constexpr uint8_t electricity = 0x10;
constexpr uint8_t poison = 0x20;
constexpr uint8_t acid = 0x40;
constexpr uint8_t stoning = 0x80;
}  // namespace mres

// Body and ability bits.
namespace mf1 {
constexpr uint32_t flies = 0x1;
constexpr uint32_t swims = 0x2;
constexpr uint32_t amorphous = 0x4;         // flows under doors
constexpr uint32_t passes_walls = 0x8;
constexpr uint32_t clings = 0x10;           // to the ceiling
constexpr uint32_t tunnels = 0x20;          // digs through rock
constexpr uint32_t needs_pick = 0x40;       // digs only with a pick
constexpr uint32_t hides_under = 0x80;      // under objects
constexpr uint32_t hides = 0x100;           // conceals itself
constexpr uint32_t amphibious = 0x200;
constexpr uint32_t breathless = 0x400;
constexpr uint32_t no_take = 0x800;         // cannot pick up objects
constexpr uint32_t no_eyes = 0x1000;
constexpr uint32_t no_hands = 0x2000;
constexpr uint32_t no_limbs = 0x4000;
constexpr uint32_t no_head = 0x8000;
constexpr uint32_t mindless = 0x10000;
constexpr uint32_t humanoid = 0x20000;
constexpr uint32_t animal = 0x40000;
constexpr uint32_t slithers = 0x80000;
constexpr uint32_t unsolid = 0x100000;
constexpr uint32_t thick_hide = 0x200000;
constexpr uint32_t lays_eggs = 0x400000;
constexpr uint32_t regenerates = 0x800000;
constexpr uint32_t sees_invisible = 0x1000000;
constexpr uint32_t teleports = 0x2000000;
constexpr uint32_t teleport_control = 0x4000000;
constexpr uint32_t acidic = 0x8000000;      // to eat
constexpr uint32_t poisonous = 0x10000000;  // to eat
constexpr uint32_t carnivore = 0x20000000;
constexpr uint32_t herbivore = 0x40000000;
constexpr uint32_t eats_metal = 0x80000000;
}  // namespace mf1

// Race, role and behaviour bits.
namespace mf2 {
constexpr uint32_t no_polymorph = 0x1;      // never a random polymorph form
constexpr uint32_t undead = 0x2;
constexpr uint32_t were = 0x4;
constexpr uint32_t human = 0x8;
constexpr uint32_t elf = 0x10;
constexpr uint32_t dwarf = 0x20;
constexpr uint32_t gnome = 0x40;
constexpr uint32_t orc = 0x80;
constexpr uint32_t demon = 0x100;
constexpr uint32_t mercenary = 0x200;
constexpr uint32_t lord = 0x400;
constexpr uint32_t prince = 0x800;
constexpr uint32_t minion_kind = 0x1000;
constexpr uint32_t giant = 0x2000;
constexpr uint32_t male = 0x10000;
constexpr uint32_t female = 0x20000;
constexpr uint32_t neuter = 0x40000;
constexpr uint32_t proper_name = 0x80000;
constexpr uint32_t hostile = 0x100000;
constexpr uint32_t peaceful = 0x200000;
constexpr uint32_t domestic = 0x400000;     // can be tamed with food
constexpr uint32_t wanders = 0x800000;
constexpr uint32_t follows = 0x1000000;     // to other levels
constexpr uint32_t nasty = 0x2000000;
constexpr uint32_t strong = 0x4000000;
constexpr uint32_t throws_boulders = 0x8000000;
constexpr uint32_t likes_gold = 0x10000000;
constexpr uint32_t likes_gems = 0x20000000;
constexpr uint32_t likes_objects = 0x40000000;
constexpr uint32_t likes_magic = 0x80000000;
}  // namespace mf2

// Covet and vision bits.
namespace mf3 {
constexpr uint16_t covets_amulet = 0x1;
constexpr uint16_t covets_bell = 0x2;
constexpr uint16_t covets_book = 0x4;
constexpr uint16_t covets_candelabrum = 0x8;
constexpr uint16_t covets_quest_artifact = 0x10;
constexpr uint16_t covets_any = 0x1f;
constexpr uint16_t waits = 0x40;            // until the hero comes near
constexpr uint16_t stays_close = 0x80;      // keeps near its post
constexpr uint16_t infravision = 0x100;
constexpr uint16_t infravisible = 0x200;
}  // namespace mf3

// Sizes.
enum : uint8_t {
    size_tiny = 0,
    size_small = 1,
    size_medium = 2,  // a human
    size_large = 3,
    size_huge = 4,
    size_gigantic = 7,
};

// The sound column: a kind's noise and speech style.
enum : uint8_t {
    sound_silent = 0,
    sound_bark = 1,
    sound_mew = 2,
    sound_roar = 3,
    sound_growl = 4,
    sound_squeak = 5,
    sound_squawk = 6,
    sound_hiss = 7,
    sound_buzz = 8,
    sound_grunt = 9,
    sound_neigh = 10,
    sound_wail = 11,
    sound_gurgle = 12,
    sound_burble = 13,
    sound_animal = 14,  // no kind uses it
    sound_shriek = 15,
    sound_rattle = 16,
    sound_laugh = 17,
    sound_mumble = 18,
    sound_imitate = 19,
    sound_humanoid = 20,
    sound_arrest = 21,
    sound_soldier = 22,
    sound_guard = 23,
    sound_djinni = 24,
    sound_nurse = 25,
    sound_seduce = 26,
    sound_vampire = 27,
    sound_bribe = 28,
    sound_cuss = 29,
    sound_rider = 30,
    sound_leader = 31,
    sound_nemesis = 32,
    sound_guardian = 33,
    sound_sell = 34,
    sound_oracle = 35,
    sound_priest = 36,
    sound_spell = 37,
    sound_were = 38,
    sound_boast = 39,
};

// ---------------------------------------------------------------------------
// Classes

enum : uint8_t {
    mclass_ant = 1,         // a ants and bees
    mclass_blob,            // b
    mclass_cockatrice,      // c
    mclass_dog,             // d
    mclass_eye,             // e eyes and spheres
    mclass_feline,          // f
    mclass_gremlin,         // g gremlins and gargoyles
    mclass_dwarf,           // h dwarves, hobbits, mind flayers
    mclass_imp,             // i
    mclass_jelly,           // j
    mclass_kobold,          // k
    mclass_leprechaun,      // l
    mclass_mimic,           // m
    mclass_nymph,           // n
    mclass_orc,             // o
    mclass_piercer,         // p
    mclass_quadruped,       // q
    mclass_rodent,          // r
    mclass_spider,          // s
    mclass_trapper,         // t
    mclass_unicorn,         // u horses and unicorns
    mclass_vortex,          // v
    mclass_worm,            // w
    mclass_grid_bug,        // x
    mclass_light,           // y
    mclass_zruty,           // z
    mclass_angel,           // A angelic beings
    mclass_bat,             // B bats and birds
    mclass_centaur,         // C
    mclass_dragon,          // D
    mclass_elemental,       // E elementals and the stalker
    mclass_fungus,          // F
    mclass_gnome,           // G
    mclass_giant,           // H
    mclass_unseen,          // I the remembered-unseen marker; no kinds
    mclass_jabberwock,      // J
    mclass_kop,             // K
    mclass_lich,            // L
    mclass_mummy,           // M
    mclass_naga,            // N
    mclass_ogre,            // O
    mclass_pudding,         // P
    mclass_quantum,         // Q
    mclass_rust_monster,    // R
    mclass_snake,           // S
    mclass_troll,           // T
    mclass_umber,           // U limber hulk
    mclass_vampire,         // V
    mclass_wraith,          // W
    mclass_xorn,            // X
    mclass_ape,             // Y
    mclass_zombie,          // Z
    mclass_human,           // @ humans and elves
    mclass_ghost,           // blank
    mclass_golem,           // '
    mclass_demon,           // &
    mclass_sea,             // ; sea monsters
    mclass_lizard,          // :
    mclass_worm_tail,       // ~
    mclass_mimic_disguise,  // ] no kinds
};
constexpr int monster_class_count = 61;  // 0 unused, 1..60

// The class table: display letter, a short description, and the number of
// kinds of the class.
struct monster_class_info {
    char symbol;
    const char *description;
    uint8_t kind_count;
};
extern const monster_class_info monster_classes[monster_class_count];

// ---------------------------------------------------------------------------
// The kinds table

struct monster_kind {
    const char *name;        // lower case, or a capitalised proper name
    uint8_t mclass;          // 1..60
    int8_t level;            // base level
    int8_t speed;            // movement gained per turn; 12 normal, 0 never moves
    int8_t armour_class;     // -8..10, lower is better
    int8_t magic_resistance; // 0..100
    int8_t alignment;        // -20..20; -128 unaligned
    uint16_t generation;     // mgen
    attack_spec attacks[kind_attack_count];
    uint16_t weight;         // corpse weight
    uint16_t nutrition;      // corpse nutrition
    int16_t extension_length;
    uint8_t sound;
    uint8_t size;
    uint8_t resistances;     // mres
    uint8_t conveyed;        // mres bits that eating the corpse may give
    uint32_t flags1;         // mf1
    uint32_t flags2;         // mf2
    uint16_t flags3;         // mf3
    uint8_t colour;          // display colour 0..15
};

constexpr int monster_kind_count = 381;
// Kinds 0..380 and an all-zero row 381 that ends the table: the game's copy,
// in which the role chosen marks its quest's kinds (apply_role_choice).
extern monster_kind (&monster_kinds)[monster_kind_count + 1];
// Makes the copy again from the rows as the game is made.
void restore_kinds_as_made();
// Changes to the game's copy of a kind's row (a kind number out of range
// is left alone): its sound, flag word 1, 2 or 3 (set, then clear), and
// alignment.
void set_kind_sound(int kind, int sound);
void change_kind_flags(int kind, int word, uint32_t set, uint32_t clear);
void set_kind_alignment(int kind, int alignment);
// The generation difficulty of each kind, 1..57.
extern const int32_t kind_difficulty[];
// The size of one row in a file's address arithmetic: a stored kind
// reference is the table's stored base plus row * this.
constexpr uint32_t kind_row_file_size = 60;

// The kind number of a row; a reference outside the table ends the game
// ("monsndx - could not index monster (%lx)").
int monsndx(const monster_kind *kind);
// The row of a kind number 0..380.
inline const monster_kind *kind_of(int number) { return &monster_kinds[number]; }
inline bool valid_kind_number(int number) { return number >= 0 && number < monster_kind_count; }

inline int kind_frequency(const monster_kind *k) { return k->generation & mgen::frequency_mask; }
inline bool kind_is_unique(const monster_kind *k) { return k->generation & mgen::unique; }
inline bool kind_leaves_corpse(const monster_kind *k) { return !(k->generation & mgen::no_corpse); }

// The kind number for a name typed by the player or read from a data file,
// or -1. Plurals ("dwarves", "fire vortices"), a leading article, the
// alternate spellings and role rank titles are understood.
int kind_from_name(const char *text);

// The grown-up (little) partner of kind n, or n itself.
int grown_up_kind(int n);
int little_kind(int n);

struct grown_up_pair {
    int16_t little;
    int16_t grown_up;
};
constexpr int grown_up_pair_count = 66;
// The pairs, ended by an entry of -1.
extern const grown_up_pair grown_up_pairs[];

struct alternate_kind_name {
    const char *text;
    int16_t kind;
};
constexpr int alternate_kind_name_count = 27;
// Ended by an entry with an empty text.
extern const alternate_kind_name alternate_kind_names[];

// ---------------------------------------------------------------------------
// Attack look-ups

// The first attack of that type (and damage type, unless -1), or none.
const attack_spec *find_attack(const monster_kind *kind, int type, int damage);
// The first attack of that damage type (and attack type, unless -1), or none.
const attack_spec *find_attack_by_damage(const monster_kind *kind, int damage, int type);
bool has_attack_type(const monster_kind *kind, int type);
bool has_damage_type(const monster_kind *kind, int damage);

// ---------------------------------------------------------------------------
// Predicates over kinds

inline bool kind_has1(const monster_kind *k, uint32_t bits) { return (k->flags1 & bits) != 0; }
inline bool kind_has2(const monster_kind *k, uint32_t bits) { return (k->flags2 & bits) != 0; }
inline bool kind_has3(const monster_kind *k, uint16_t bits) { return (k->flags3 & bits) != 0; }
// Flag word 1, 2 or 3 of kind number n (0 for another word).
uint32_t kind_flags(int n, int word);

// A golem other than the stone golem, while the stone golem is not genocided.
bool turns_to_stone_golem(const monster_kind *kind);
// A weapon or spell attack, or spitting, breath or gaze.
bool kind_has_ranged_attack(const monster_kind *kind);
// Nothing but passive responses: a kind that never strikes first (an
// explosion when killed is such a response too).
bool kind_without_attacks(const monster_kind *kind);
bool silver_sensitive(const monster_kind *kind);
bool squeezes_through_bars(const monster_kind *kind);
bool can_track_hero(const monster_kind *kind);
bool armor_slips_off(const monster_kind *kind);
bool armor_bursts_on(const monster_kind *kind);
bool holds_on_to_target(const monster_kind *kind);
int horn_count(const monster_kind *kind);
bool on_home_elemental_plane(const monster_kind *kind);
// Such a monster carries a light source of range 1.
bool emits_light(const monster_kind *kind);
// Golems, vortices, the undead and the manes were never alive: they are
// destroyed rather than killed.
bool kind_is_nonliving(const monster_kind *kind);
// A kind with flesh: not a blob, jelly, fungus, vortex, light or ghost, not
// an elemental but the stalker, not a golem but the flesh and leather golems,
// not a pudding but the black pudding. What is left of one without flesh is
// residue, its tin is named by the kind and not as meat, and eating it keeps
// a vegetarian diet.
bool kind_is_fleshy(const monster_kind *kind);

// The kind's own word for walking (staggering) in place of the verb, with
// the verb's capitalisation; the verb itself when the kind has none.
const char *locomotion_verb(const monster_kind *kind, const char *verb);
const char *stagger_verb(const monster_kind *kind, const char *verb);
// The phrase for a monster of the kind caught in fire by the attack.
const char *on_fire_phrase(const monster_kind *kind, const attack_spec *attack);

// The fourteen movement words, each {lower case, capitalised}: two lists of
// seven read interleaved, entry 2k the walking word of row k and entry 2k+1
// its staggering word.
constexpr int movement_verb_count = 14;
extern const char *const movement_verbs[movement_verb_count][2];

// The start-up hooks of the kinds and difficulty tables; the tables are
// constant, so both do nothing.
void init_monster_kinds();
void init_kind_difficulty();

// ---------------------------------------------------------------------------
// Kind numbers

enum : int {
    mk_giant_ant = 0,
    mk_killer_bee = 1,
    mk_soldier_ant = 2,
    mk_fire_ant = 3,
    mk_giant_beetle = 4,
    mk_queen_bee = 5,
    mk_acid_blob = 6,
    mk_quivering_blob = 7,
    mk_gelatinous_cube = 8,
    mk_chickatrice = 9,
    mk_cockatrice = 10,
    mk_pyrolisk = 11,
    mk_jackal = 12,
    mk_fox = 13,
    mk_coyote = 14,
    mk_werejackal = 15,
    mk_little_dog = 16,
    mk_dog = 17,
    mk_large_dog = 18,
    mk_dingo = 19,
    mk_wolf = 20,
    mk_werewolf = 21,
    mk_warg = 22,
    mk_winter_wolf_cub = 23,
    mk_winter_wolf = 24,
    mk_hell_hound_pup = 25,
    mk_hell_hound = 26,
    mk_gas_spore = 27,
    mk_floating_eye = 28,
    mk_freezing_sphere = 29,
    mk_flaming_sphere = 30,
    mk_shocking_sphere = 31,
    mk_kitten = 32,
    mk_housecat = 33,
    mk_jaguar = 34,
    mk_lynx = 35,
    mk_panther = 36,
    mk_large_cat = 37,
    mk_tiger = 38,
    mk_gremlin = 39,
    mk_gargoyle = 40,
    mk_winged_gargoyle = 41,
    mk_hobbit = 42,
    mk_dwarf = 43,
    mk_bugbear = 44,
    mk_dwarf_lord = 45,
    mk_dwarf_king = 46,
    mk_mind_flayer = 47,
    mk_master_mind_flayer = 48,
    mk_manes = 49,
    mk_homunculus = 50,
    mk_imp = 51,
    mk_lemure = 52,
    mk_quasit = 53,
    mk_tengu = 54,
    mk_blue_jelly = 55,
    mk_spotted_jelly = 56,
    mk_ochre_jelly = 57,
    mk_kobold = 58,
    mk_large_kobold = 59,
    mk_kobold_lord = 60,
    mk_kobold_shaman = 61,
    mk_leprechaun = 62,
    mk_small_mimic = 63,
    mk_large_mimic = 64,
    mk_giant_mimic = 65,
    mk_wood_nymph = 66,
    mk_water_nymph = 67,
    mk_mountain_nymph = 68,
    mk_goblin = 69,
    mk_hobgoblin = 70,
    mk_orc = 71,
    mk_hill_orc = 72,
    mk_mordor_orc = 73,
    mk_uruk_hai = 74,
    mk_orc_shaman = 75,
    mk_orc_captain = 76,
    mk_rock_piercer = 77,
    mk_iron_piercer = 78,
    mk_glass_piercer = 79,
    mk_rothe = 80,
    mk_mumak = 81,
    mk_leocrotta = 82,
    mk_wumpus = 83,
    mk_titanothere = 84,
    mk_baluchitherium = 85,
    mk_mastodon = 86,
    mk_sewer_rat = 87,
    mk_giant_rat = 88,
    mk_rabid_rat = 89,
    mk_wererat = 90,
    mk_rock_mole = 91,
    mk_woodchuck = 92,
    mk_cave_spider = 93,
    mk_centipede = 94,
    mk_giant_spider = 95,
    mk_scorpion = 96,
    mk_lurker_above = 97,
    mk_trapper = 98,
    mk_white_unicorn = 99,
    mk_gray_unicorn = 100,
    mk_black_unicorn = 101,
    mk_pony = 102,
    mk_horse = 103,
    mk_warhorse = 104,
    mk_fog_cloud = 105,
    mk_dust_vortex = 106,
    mk_ice_vortex = 107,
    mk_energy_vortex = 108,
    mk_steam_vortex = 109,
    mk_fire_vortex = 110,
    mk_baby_long_worm = 111,
    mk_baby_purple_worm = 112,
    mk_long_worm = 113,
    mk_purple_worm = 114,
    mk_grid_bug = 115,
    mk_xan = 116,
    mk_yellow_light = 117,
    mk_black_light = 118,
    mk_zruty = 119,
    mk_coliati = 120,
    mk_aleax = 121,
    mk_angel = 122,
    mk_ki_rin = 123,
    mk_archon = 124,
    mk_bat = 125,
    mk_giant_bat = 126,
    mk_raven = 127,
    mk_vampire_bat = 128,
    mk_plains_centaur = 129,
    mk_forest_centaur = 130,
    mk_mountain_centaur = 131,
    mk_baby_gray_dragon = 132,
    mk_baby_silver_dragon = 133,
    mk_baby_red_dragon = 134,
    mk_baby_white_dragon = 135,
    mk_baby_orange_dragon = 136,
    mk_baby_black_dragon = 137,
    mk_baby_blue_dragon = 138,
    mk_baby_green_dragon = 139,
    mk_baby_yellow_dragon = 140,
    mk_gray_dragon = 141,
    mk_silver_dragon = 142,
    mk_red_dragon = 143,
    mk_white_dragon = 144,
    mk_orange_dragon = 145,
    mk_black_dragon = 146,
    mk_blue_dragon = 147,
    mk_green_dragon = 148,
    mk_yellow_dragon = 149,
    mk_stalker = 150,
    mk_air_elemental = 151,
    mk_fire_elemental = 152,
    mk_earth_elemental = 153,
    mk_water_elemental = 154,
    mk_lichen = 155,
    mk_brown_mold = 156,
    mk_yellow_mold = 157,
    mk_green_mold = 158,
    mk_red_mold = 159,
    mk_shrieker = 160,
    mk_violet_fungus = 161,
    mk_gnome = 162,
    mk_gnome_lord = 163,
    mk_gnomish_wizard = 164,
    mk_gnome_king = 165,
    mk_giant = 166,
    mk_stone_giant = 167,
    mk_hill_giant = 168,
    mk_fire_giant = 169,
    mk_frost_giant = 170,
    mk_storm_giant = 171,
    mk_ettin = 172,
    mk_titan = 173,
    mk_minotaur = 174,
    mk_jabberwock = 175,
    mk_keystone_kop = 176,
    mk_kop_sergeant = 177,
    mk_kop_lieutenant = 178,
    mk_kop_kaptain = 179,
    mk_lich = 180,
    mk_demilich = 181,
    mk_master_lich = 182,
    mk_arch_lich = 183,
    mk_kobold_mummy = 184,
    mk_gnome_mummy = 185,
    mk_orc_mummy = 186,
    mk_dwarf_mummy = 187,
    mk_elf_mummy = 188,
    mk_human_mummy = 189,
    mk_ettin_mummy = 190,
    mk_giant_mummy = 191,
    mk_red_naga_hatchling = 192,
    mk_black_naga_hatchling = 193,
    mk_golden_naga_hatchling = 194,
    mk_guardian_naga_hatchling = 195,
    mk_red_naga = 196,
    mk_black_naga = 197,
    mk_golden_naga = 198,
    mk_guardian_naga = 199,
    mk_ogre = 200,
    mk_ogre_lord = 201,
    mk_ogre_king = 202,
    mk_gray_ooze = 203,
    mk_brown_pudding = 204,
    mk_black_pudding = 205,
    mk_green_slime = 206,
    mk_quantum_mechanic = 207,
    mk_rust_monster = 208,
    mk_disenchanter = 209,
    mk_garter_snake = 210,
    mk_snake = 211,
    mk_water_moccasin = 212,
    mk_pit_viper = 213,
    mk_python = 214,
    mk_cobra = 215,
    mk_troll = 216,
    mk_ice_troll = 217,
    mk_rock_troll = 218,
    mk_water_troll = 219,
    mk_olog_hai = 220,
    mk_limber_hulk = 221,
    mk_vampire = 222,
    mk_vampire_lord = 223,
    mk_vlad_the_impaler = 224,
    mk_barrow_wight = 225,
    mk_wraith = 226,
    mk_nazgul = 227,
    mk_xorn = 228,
    mk_monkey = 229,
    mk_ape = 230,
    mk_owlbear = 231,
    mk_yeti = 232,
    mk_carnivorous_ape = 233,
    mk_sasquatch = 234,
    mk_kobold_zombie = 235,
    mk_gnome_zombie = 236,
    mk_orc_zombie = 237,
    mk_dwarf_zombie = 238,
    mk_elf_zombie = 239,
    mk_human_zombie = 240,
    mk_ettin_zombie = 241,
    mk_giant_zombie = 242,
    mk_ghoul = 243,
    mk_skeleton = 244,
    mk_straw_golem = 245,
    mk_paper_golem = 246,
    mk_rope_golem = 247,
    mk_gold_golem = 248,
    mk_leather_golem = 249,
    mk_wood_golem = 250,
    mk_flesh_golem = 251,
    mk_clay_golem = 252,
    mk_stone_golem = 253,
    mk_glass_golem = 254,
    mk_iron_golem = 255,
    mk_human = 256,
    mk_human_wererat = 257,
    mk_human_werejackal = 258,
    mk_human_werewolf = 259,
    mk_elf = 260,
    mk_woodland_elf = 261,
    mk_green_elf = 262,
    mk_grey_elf = 263,
    mk_elf_lord = 264,
    mk_elvenking = 265,
    mk_doppelganger = 266,
    mk_nurse = 267,
    mk_shopkeeper = 268,
    mk_guard = 269,
    mk_prisoner = 270,
    mk_oracle = 271,
    mk_aligned_priest = 272,
    mk_high_priest = 273,
    mk_soldier = 274,
    mk_sergeant = 275,
    mk_lieutenant = 276,
    mk_captain = 277,
    mk_watchman = 278,
    mk_watch_captain = 279,
    mk_medusa = 280,
    mk_wizard_of_vadova = 281,
    mk_croesus = 282,
    mk_ghost = 283,
    mk_shade = 284,
    mk_water_demon = 285,
    mk_horned_devil = 286,
    mk_succubus = 287,
    mk_incubus = 288,
    mk_erinys = 289,
    mk_barbed_devil = 290,
    mk_marilith = 291,
    mk_vrock = 292,
    mk_hezrou = 293,
    mk_bone_devil = 294,
    mk_ice_devil = 295,
    mk_nalfeshnee = 296,
    mk_pit_fiend = 297,
    mk_balrog = 298,
    mk_juiblex = 299,
    mk_yeenoghu = 300,
    mk_orcus = 301,
    mk_geryon = 302,
    mk_dispater = 303,
    mk_baalzebub = 304,
    mk_asmodelis = 305,
    mk_demogorgon = 306,
    mk_death = 307,
    mk_pestilence = 308,
    mk_famine = 309,
    mk_djinni = 310,
    mk_sandestin = 311,
    mk_jellyfish = 312,
    mk_piranha = 313,
    mk_shark = 314,
    mk_giant_eel = 315,
    mk_electric_eel = 316,
    mk_kraken = 317,
    mk_newt = 318,
    mk_gecko = 319,
    mk_iguana = 320,
    mk_baby_crocodile = 321,
    mk_lizard = 322,
    mk_chameleon = 323,
    mk_crocodile = 324,
    mk_salamander = 325,
    mk_long_worm_tail = 326,
    mk_archeologist = 327,
    mk_barbarian = 328,
    mk_caveman = 329,
    mk_cavewoman = 330,
    mk_healer = 331,
    mk_knight = 332,
    mk_monk = 333,
    mk_priest = 334,
    mk_priestess = 335,
    mk_ranger = 336,
    mk_rogue = 337,
    mk_samurai = 338,
    mk_tourist = 339,
    mk_valkyrie = 340,
    mk_wizard = 341,
    mk_lord_carnarvon = 342,
    mk_pelias = 343,
    mk_shaman_karnov = 344,
    mk_hippocrates = 345,
    mk_king_arthur = 346,
    mk_grand_master = 347,
    mk_arch_priest = 348,
    mk_orion = 349,
    mk_master_of_thieves = 350,
    mk_lord_sato = 351,
    mk_twoflower = 352,
    mk_norn = 353,
    mk_neferet_the_green = 354,
    mk_minion_of_huhetotl = 355,
    mk_thoth_amon = 356,
    mk_chromatic_dragon = 357,
    mk_cyclops = 358,
    mk_ixoth = 359,
    mk_master_kaen = 360,
    mk_nalzok = 361,
    mk_scorpius = 362,
    mk_master_assassin = 363,
    mk_ashikaga_takauji = 364,
    mk_lord_surtur = 365,
    mk_dark_one = 366,
    mk_student = 367,
    mk_chieftain = 368,
    mk_neanderthal = 369,
    mk_attendant = 370,
    mk_page = 371,
    mk_abbot = 372,
    mk_acolyte = 373,
    mk_hunter = 374,
    mk_thug = 375,
    mk_ninja = 376,
    mk_roshi = 377,
    mk_guide = 378,
    mk_warrior = 379,
    mk_apprentice = 380,
};

// The three unicorns, white, gray and black.
inline bool is_unicorn_kind(const monster_kind *k) {
    return k == kind_of(mk_white_unicorn) || k == kind_of(mk_gray_unicorn) || k == kind_of(mk_black_unicorn);
}

// Death, Pestilence and Famine, who come back whatever kills them.
constexpr bool is_rider_kind(int kind) { return kind == mk_death || kind == mk_pestilence || kind == mk_famine; }
inline bool is_rider_kind(const monster_kind *k) {
    return k == kind_of(mk_death) || k == kind_of(mk_pestilence) || k == kind_of(mk_famine);
}

// The cockatrice and the chickatrice, whose touch turns to stone: so do
// their corpses and eggs.
constexpr bool is_petrifying_kind(int kind) { return kind == mk_cockatrice || kind == mk_chickatrice; }
inline bool is_petrifying_kind(const monster_kind *k) {
    return k == kind_of(mk_cockatrice) || k == kind_of(mk_chickatrice);
}

// The fifteen role kinds, archeologist to wizard: the player-monsters.
inline bool is_player_monster_kind(int kind) { return kind >= mk_archeologist && kind <= mk_wizard; }
