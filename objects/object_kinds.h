#pragma once
// Object kinds: the static table of every kind of object with its actual
// name and its appearance, the class numbers, the per-game shuffle of the
// appearances, the probabilities, the discoveries list, and the saving and
// restoring of all of it with the game.
//
// A kind is referred to by its row number in `object_kinds`; the constants
// below name the rows the rest of the game uses (each is checked against the
// row's name where the table is defined).

#include <array>
#include <cstdint>
#include <string>

#include "dungeon/level_id.h"

struct byte_writer;
struct byte_reader;

// Object classes. Class 0 stands for any class where a class is asked for.
constexpr int any_class = 0;
constexpr int illegal_class = 1;
constexpr int weapon_class = 2;
constexpr int armor_class = 3;
constexpr int ring_class = 4;
constexpr int amulet_class = 5;
constexpr int tool_class = 6;
constexpr int food_class = 7;
constexpr int potion_class = 8;
constexpr int scroll_class = 9;
constexpr int spellbook_class = 10;
constexpr int wand_class = 11;
constexpr int coin_class = 12;
constexpr int gem_class = 13;
constexpr int rock_class = 14;  // boulders and statues
constexpr int ball_class = 15;
constexpr int chain_class = 16;
constexpr int venom_class = 17;
constexpr int class_count = 18;  // 0 .. 17

// The map symbol and the list heading of each class (index 0 unused).
extern const char class_symbols[class_count];
extern const char *const class_headings[class_count];

// Materials, with their words in `material_words`.
constexpr uint8_t mat_mysterious = 0;
constexpr uint8_t mat_liquid = 1;
constexpr uint8_t mat_wax = 2;
constexpr uint8_t mat_organic = 3;
constexpr uint8_t mat_flesh = 4;
constexpr uint8_t mat_paper = 5;
constexpr uint8_t mat_cloth = 6;
constexpr uint8_t mat_leather = 7;
constexpr uint8_t mat_wooden = 8;
constexpr uint8_t mat_bone = 9;
constexpr uint8_t mat_dragonhide = 10;
constexpr uint8_t mat_iron = 11;
constexpr uint8_t mat_metal = 12;
constexpr uint8_t mat_copper = 13;
constexpr uint8_t mat_silver = 14;
constexpr uint8_t mat_gold = 15;
constexpr uint8_t mat_platinum = 16;
constexpr uint8_t mat_mithril = 17;
constexpr uint8_t mat_plastic = 18;
constexpr uint8_t mat_glass = 19;
constexpr uint8_t mat_gemstone = 20;
constexpr uint8_t mat_stone = 21;
constexpr int material_count = 22;
extern const char *const material_words[material_count];

// Display colours, with their words in `colour_words`.
constexpr uint8_t clr_black = 0;
constexpr uint8_t clr_red = 1;
constexpr uint8_t clr_green = 2;
constexpr uint8_t clr_brown = 3;
constexpr uint8_t clr_blue = 4;
constexpr uint8_t clr_magenta = 5;
constexpr uint8_t clr_cyan = 6;
constexpr uint8_t clr_gray = 7;
constexpr uint8_t clr_transparent = 8;
constexpr uint8_t clr_orange = 9;
constexpr uint8_t clr_bright_green = 10;
constexpr uint8_t clr_yellow = 11;
constexpr uint8_t clr_bright_blue = 12;
constexpr uint8_t clr_bright_magenta = 13;
constexpr uint8_t clr_bright_cyan = 14;
constexpr uint8_t clr_white = 15;
extern const char *const colour_words[16];

// Kind flags (the `flags` byte).
constexpr uint8_t kf_name_known = 0x01;
constexpr uint8_t kf_merges = 0x02;
constexpr uint8_t kf_uses_known = 0x04;  // enchantment or charges must be learned
constexpr uint8_t kf_pre_known = 0x08;   // known from the start of the game
constexpr uint8_t kf_magic = 0x10;
constexpr uint8_t kf_charged = 0x20;     // carries an enchantment or charges
constexpr uint8_t kf_unique = 0x40;
constexpr uint8_t kf_no_wish = 0x80;

// Kind bits (the 16-bit `bits` word): big, tough, direction, material.
constexpr uint16_t kb_big = 0x0001;    // two-handed weapon, bulky armour
constexpr uint16_t kb_tough = 0x0002;  // hard gem
constexpr int kb_direction_shift = 2;  // 2 bits
constexpr int kb_material_shift = 4;   // 5 bits

// Direction codes of wands and spellbooks; blows of weapons.
constexpr int dir_none = 1;
constexpr int dir_immediate = 2;
constexpr int dir_ray = 3;
constexpr int blow_blunt = 0;
constexpr int blow_pierce = 1;
constexpr int blow_slash = 2;
constexpr int blow_both = 3;

// Armour slots (the `skill` field of armour).
constexpr int slot_body = 0;
constexpr int slot_shield = 1;
constexpr int slot_helmet = 2;
constexpr int slot_gloves = 3;
constexpr int slot_boots = 4;
constexpr int slot_cloak = 5;
constexpr int slot_shirt = 6;

// One row of the kinds table. Its stored image is 28 bytes (see
// write_object_kind_row); the layout in memory is free.
struct object_kind {
    int16_t name_index;        // row of kind_texts giving the actual name (the own row)
    int16_t appearance_index;  // row of kind_texts whose appearance the kind shows
    char *user_name;           // the player's own name for the kind, or null
    uint8_t flags;
    uint16_t bits;
    int8_t skill;              // weapon skill; armour slot; spell school
    uint8_t property;          // hero property conveyed while worn or carried
    int8_t object_class;
    int8_t delay;
    uint8_t colour;
    int16_t probability;       // per mille within the class
    uint16_t weight;
    int16_t cost;
    int8_t small_damage;
    int8_t large_damage;
    int8_t bonus;              // weapon to-hit, armour class bonus
    int8_t aux_level;          // magic cancellation; spell level
    uint16_t nutrition;
};

struct kind_text {
    const char *name;        // actual name, or null
    const char *appearance;  // or null
};

constexpr int object_kind_count = 432;               // used rows
constexpr int object_kind_rows = object_kind_count + 1;  // with the empty end row
constexpr int object_kind_image_size = 28;

extern std::array<object_kind, object_kind_rows> object_kinds;
// Mutable only for the fruit row, whose name the options may make generic.
extern std::array<kind_text, object_kind_rows> kind_texts;
// The table as it stands before any game changes it.
extern const std::array<object_kind, object_kind_rows> pristine_object_kinds;

// First row of each class (index 0 stays 0); the table's layout, set again by
// init_object_kinds and restored with the game.
extern int32_t class_first_kind[class_count];
// The discoveries: the slots from class_first_kind[c] up to the next class's
// first row belong to class c, filled from the front; the first 0 ends them.
extern int16_t disco[object_kind_count];

inline bool kind_has(int kind, uint8_t flag) { return (object_kinds[kind].flags & flag) != 0; }
// The kind's name is known, or the player has named the kind.
inline bool kind_identified_or_named(int kind) { return kind_has(kind, kf_name_known) || object_kinds[kind].user_name; }
inline int kind_material(int kind) { return (object_kinds[kind].bits >> kb_material_shift) & 0x1F; }
// Made of a metal: iron up to mithril.
inline bool kind_is_metallic(int kind) { return kind_material(kind) >= mat_iron && kind_material(kind) <= mat_mithril; }
inline int kind_direction(int kind) { return (object_kinds[kind].bits >> kb_direction_shift) & 0x3; }
inline bool kind_is_big(int kind) { return (object_kinds[kind].bits & kb_big) != 0; }
inline bool kind_is_tough(int kind) { return (object_kinds[kind].bits & kb_tough) != 0; }
// The actual name and the shown appearance of a kind (either may be null).
inline const char *kind_actual_name(int kind) { return kind_texts[object_kinds[kind].name_index].name; }
inline const char *kind_appearance(int kind) { return kind_texts[object_kinds[kind].appearance_index].appearance; }
// Whether the kind is a missile or ammunition (skill -26 .. -22).
inline bool kind_is_missile(int kind) { return object_kinds[kind].skill >= -26 && object_kinds[kind].skill <= -22; }
// The last row of a class (the row before the next class's first).
int class_last_kind(int object_class);

// Puts the whole table back as it was built (the names, shuffles and
// probabilities of a game are lost; the player's names are released).
void reset_object_kinds();
// The same, keeping the fruit kind's name as the options left it: the
// discoveries' reset at the start of a game.
void reset_discoveries();
// Start of a new game: class rows, probabilities, gems, shuffles.
void init_object_kinds();
void shuffle_kind_range(int first, int last, bool with_materials);
void shuffle_descriptions();
// Gem probabilities for the depth of the level (none: the surface).
void set_gem_probabilities(const level_id *level);
// The same for a depth d: the first 9 - d/3 gems get nothing, the rest up
// to jade share 171 per mille.
void set_gem_probabilities_for_depth(int depth);
void set_level_gem_probabilities();
int find_snow_boots_kind();

// The stored form: class_first_kind (72 bytes), disco (864 bytes), the 432
// rows (12,096 bytes), then each player-given name as a 32-bit length with
// its zero and the text. Mode bits: 1 or 2 write, 4 release the names.
constexpr int save_mode_write = 1 | 2;
constexpr int save_mode_free = 4;
void save_object_kinds(byte_writer &out, int mode);
// Reads what save_object_kinds wrote. Every class row, discovery, name and
// appearance index is checked (an appearance index must stay a permutation
// within its class, a name is a terminated text of at most 255 characters);
// a damaged block changes nothing, puts the reason in *error and gives false.
bool restore_object_kinds(byte_reader &in, std::string *error);
// One row's 28-byte image, and its reading.
void write_object_kind_row(byte_writer &out, const object_kind &kind);
bool read_object_kind_row(byte_reader &in, object_kind *kind, bool *has_user_name);

void record_discovery(int kind, bool mark_known, bool credit_wisdom);
void remove_discovery(int kind);
bool discovery_listed(int kind);
int discoveries_command();

// ---- Kind numbers used by the rest of the game ----
constexpr int kind_strange_object = 0;
// Weapons
constexpr int kind_arrow = 1;
constexpr int kind_elven_arrow = 2;
constexpr int kind_orcish_arrow = 3;
constexpr int kind_silver_arrow = 4;
constexpr int kind_ya = 5;
constexpr int kind_crossbow_bolt = 6;
constexpr int kind_dart = 7;
constexpr int kind_shuriken = 8;
constexpr int kind_boomerang = 9;
constexpr int kind_spear = 10;
constexpr int kind_elven_spear = 11;
constexpr int kind_orcish_spear = 12;
constexpr int kind_dwarvish_spear = 13;
constexpr int kind_silver_spear = 14;
constexpr int kind_javelin = 15;
constexpr int kind_trident = 16;
constexpr int kind_dagger = 17;
constexpr int kind_elven_dagger = 18;
constexpr int kind_orcish_dagger = 19;
constexpr int kind_silver_dagger = 20;
constexpr int kind_athame = 21;
constexpr int kind_scalpel = 22;
constexpr int kind_knife = 23;
constexpr int kind_stiletto = 24;
constexpr int kind_worm_tooth = 25;
constexpr int kind_crysknife = 26;
constexpr int kind_axe = 27;  // the hand-axe
constexpr int kind_battle_axe = 28;
constexpr int kind_short_sword = 29;
constexpr int kind_elven_short_sword = 30;
constexpr int kind_orcish_short_sword = 31;
constexpr int kind_dwarvish_short_sword = 32;
constexpr int kind_scimitar = 33;
constexpr int kind_silver_saber = 34;
constexpr int kind_broadsword = 35;
constexpr int kind_elven_broadsword = 36;
constexpr int kind_long_sword = 37;
constexpr int kind_two_handed_sword = 38;
constexpr int kind_katana = 39;
constexpr int kind_tsurugi = 40;
constexpr int kind_runesword = 41;
constexpr int kind_partisan = 42;
constexpr int kind_ranseur = 43;
constexpr int kind_spetum = 44;
constexpr int kind_glaive = 45;
constexpr int kind_lance = 46;
constexpr int kind_halberd = 47;
constexpr int kind_bardiche = 48;
constexpr int kind_voulge = 49;
constexpr int kind_dwarvish_mattock = 50;
constexpr int kind_fauchard = 51;
constexpr int kind_guisarme = 52;
constexpr int kind_bill_guisarme = 53;
constexpr int kind_lucern_hammer = 54;
constexpr int kind_bec_de_corbin = 55;
constexpr int kind_mace = 56;
constexpr int kind_morning_star = 57;
constexpr int kind_war_hammer = 58;
constexpr int kind_club = 59;
constexpr int kind_rubber_hose = 60;
constexpr int kind_quarterstaff = 61;
constexpr int kind_aklys = 62;
constexpr int kind_flail = 63;
constexpr int kind_bullwhip = 64;
constexpr int kind_bow = 65;
constexpr int kind_elven_bow = 66;
constexpr int kind_orcish_bow = 67;
constexpr int kind_yumi = 68;
constexpr int kind_sling = 69;
constexpr int kind_crossbow = 70;
// Armour
constexpr int kind_elven_leather_helm = 71;
constexpr int kind_orcish_helm = 72;
constexpr int kind_dwarvish_iron_helm = 73;
constexpr int kind_fedora = 74;
constexpr int kind_cornuthaum = 75;
constexpr int kind_dunce_cap = 76;
constexpr int kind_dented_pot = 77;
constexpr int kind_helmet = 78;
constexpr int kind_helm_of_brilliance = 79;
constexpr int kind_helm_of_opposite_alignment = 80;
constexpr int kind_helm_of_telepathy = 81;
constexpr int kind_gray_dragon_scale_mail = 82;
constexpr int kind_silver_dragon_scale_mail = 83;
constexpr int kind_black_dragon_scale_mail = 87;
constexpr int kind_yellow_dragon_scale_mail = 90;
constexpr int kind_gray_dragon_scales = 91;
constexpr int kind_silver_dragon_scales = 92;
constexpr int kind_yellow_dragon_scales = 99;
constexpr int kind_plate_mail = 100;
constexpr int kind_crystal_plate_mail = 101;
constexpr int kind_bronze_plate_mail = 102;
constexpr int kind_splint_mail = 103;
constexpr int kind_banded_mail = 104;
constexpr int kind_dwarvish_mithril_coat = 105;
constexpr int kind_elven_mithril_coat = 106;
constexpr int kind_chain_mail = 107;
constexpr int kind_orcish_chain_mail = 108;
constexpr int kind_scale_mail = 109;
constexpr int kind_studded_leather_armor = 110;
constexpr int kind_ring_mail = 111;
constexpr int kind_orcish_ring_mail = 112;
constexpr int kind_leather_armor = 113;
constexpr int kind_leather_jacket = 114;
constexpr int kind_hawaiian_shirt = 115;
constexpr int kind_t_shirt = 116;
constexpr int kind_mummy_wrapping = 117;
constexpr int kind_elven_cloak = 118;
constexpr int kind_orcish_cloak = 119;
constexpr int kind_dwarvish_cloak = 120;
constexpr int kind_oilskin_cloak = 121;
constexpr int kind_robe = 122;
constexpr int kind_alchemy_smock = 123;
constexpr int kind_leather_cloak = 124;
constexpr int kind_cloak_of_protection = 125;
constexpr int kind_cloak_of_invisibility = 126;
constexpr int kind_cloak_of_magic_resistance = 127;
constexpr int kind_cloak_of_displacement = 128;
constexpr int kind_small_shield = 129;
constexpr int kind_elven_shield = 130;
constexpr int kind_uruk_hai_shield = 131;
constexpr int kind_orcish_shield = 132;
constexpr int kind_large_shield = 133;
constexpr int kind_dwarvish_roundshield = 134;
constexpr int kind_shield_of_reflection = 135;
constexpr int kind_leather_gloves = 136;
constexpr int kind_gauntlets_of_fumbling = 137;
constexpr int kind_gauntlets_of_power = 138;
constexpr int kind_gauntlets_of_dexterity = 139;
constexpr int kind_low_boots = 140;
constexpr int kind_iron_shoes = 141;
constexpr int kind_high_boots = 142;
constexpr int kind_speed_boots = 143;
constexpr int kind_water_walking_boots = 144;
constexpr int kind_jumping_boots = 145;
constexpr int kind_elven_boots = 146;
constexpr int kind_kicking_boots = 147;
constexpr int kind_fumble_boots = 148;
constexpr int kind_levitation_boots = 149;
// Rings
constexpr int kind_ring_adornment = 150;
constexpr int kind_ring_gain_strength = 151;
constexpr int kind_ring_gain_constitution = 152;
constexpr int kind_ring_increase_accuracy = 153;
constexpr int kind_ring_increase_damage = 154;
constexpr int kind_ring_protection = 155;
constexpr int kind_ring_regeneration = 156;
constexpr int kind_ring_searching = 157;
constexpr int kind_ring_stealth = 158;
constexpr int kind_ring_sustain_ability = 159;
constexpr int kind_ring_levitation = 160;
constexpr int kind_ring_hunger = 161;
constexpr int kind_ring_aggravate_monster = 162;
constexpr int kind_ring_conflict = 163;
constexpr int kind_ring_warning = 164;
constexpr int kind_ring_poison_resistance = 165;
constexpr int kind_ring_fire_resistance = 166;
constexpr int kind_ring_cold_resistance = 167;
constexpr int kind_ring_shock_resistance = 168;
constexpr int kind_ring_free_action = 169;
constexpr int kind_ring_slow_digestion = 170;
constexpr int kind_ring_teleportation = 171;
constexpr int kind_ring_teleport_control = 172;
constexpr int kind_ring_polymorph = 173;
constexpr int kind_ring_polymorph_control = 174;
constexpr int kind_ring_invisibility = 175;
constexpr int kind_ring_see_invisible = 176;
constexpr int kind_ring_protection_from_shape_changers = 177;
// Amulets
constexpr int kind_amulet_of_esp = 178;
constexpr int kind_amulet_of_life_saving = 179;
constexpr int kind_amulet_of_strangulation = 180;
constexpr int kind_amulet_of_restful_sleep = 181;
constexpr int kind_amulet_versus_poison = 182;
constexpr int kind_amulet_of_change = 183;
constexpr int kind_amulet_of_unchanging = 184;
constexpr int kind_amulet_of_reflection = 185;
constexpr int kind_amulet_of_magical_breathing = 186;
constexpr int kind_fake_amulet = 187;  // the cheap plastic imitation
constexpr int kind_amulet_of_vadova = 188;
// Tools
constexpr int kind_large_box = 189;
constexpr int kind_chest = 190;
constexpr int kind_ice_box = 191;
constexpr int kind_sack = 192;
constexpr int kind_oilskin_sack = 193;
constexpr int kind_bag_of_holding = 194;
constexpr int kind_bag_of_tricks = 195;
// The container kinds: the large box through the bag of tricks.
inline bool is_container_kind(int kind) { return kind >= kind_large_box && kind <= kind_bag_of_tricks; }
constexpr int kind_skeleton_key = 196;
constexpr int kind_lock_pick = 197;
constexpr int kind_credit_card = 198;
constexpr int kind_tallow_candle = 199;
constexpr int kind_wax_candle = 200;
constexpr int kind_brass_lantern = 201;
constexpr int kind_oil_lamp = 202;
constexpr int kind_magic_lamp = 203;
constexpr int kind_expensive_camera = 204;
constexpr int kind_mirror = 205;
constexpr int kind_crystal_ball = 206;
constexpr int kind_lenses = 207;
constexpr int kind_blindfold = 208;
constexpr int kind_towel = 209;
constexpr int kind_saddle = 210;
constexpr int kind_leash = 211;
constexpr int kind_stethoscope = 212;
constexpr int kind_tinning_kit = 213;
constexpr int kind_tin_opener = 214;
constexpr int kind_can_of_grease = 215;
constexpr int kind_figurine = 216;
constexpr int kind_magic_marker = 217;
constexpr int kind_land_mine = 218;
constexpr int kind_beartrap = 219;
constexpr int kind_tin_whistle = 220;
constexpr int kind_magic_whistle = 221;
constexpr int kind_wooden_flute = 222;
constexpr int kind_magic_flute = 223;
constexpr int kind_tooled_horn = 224;
constexpr int kind_frost_horn = 225;
constexpr int kind_fire_horn = 226;
constexpr int kind_horn_of_plenty = 227;
constexpr int kind_wooden_harp = 228;
constexpr int kind_magic_harp = 229;
constexpr int kind_bell = 230;
constexpr int kind_bugle = 231;
constexpr int kind_leather_drum = 232;
constexpr int kind_drum_of_earthquake = 233;
constexpr int kind_pick_axe = 234;
constexpr int kind_grappling_hook = 235;
constexpr int kind_unicorn_horn = 236;
constexpr int kind_candelabrum = 237;
constexpr int kind_bell_of_opening = 238;
// Food
constexpr int kind_tripe_ration = 239;
constexpr int kind_corpse = 240;
constexpr int kind_egg = 241;
constexpr int kind_meatball = 242;
constexpr int kind_meat_stick = 243;
constexpr int kind_huge_chunk_of_meat = 244;
constexpr int kind_meat_ring = 245;
constexpr int kind_kelp_frond = 246;
constexpr int kind_eucalyptus_leaf = 247;
constexpr int kind_apple = 248;
constexpr int kind_orange = 249;
constexpr int kind_pear = 250;
constexpr int kind_melon = 251;
constexpr int kind_banana = 252;
constexpr int kind_carrot = 253;
constexpr int kind_sprig_of_wolfsbane = 254;
constexpr int kind_clove_of_garlic = 255;
constexpr int kind_slime_mold = 256;
constexpr int kind_lump_of_royal_jelly = 257;
constexpr int kind_cream_pie = 258;
constexpr int kind_candy_bar = 259;
constexpr int kind_fortune_cookie = 260;
constexpr int kind_pancake = 261;
constexpr int kind_lembas_wafer = 262;
constexpr int kind_cram_ration = 263;
constexpr int kind_food_ration = 264;
constexpr int kind_k_ration = 265;
constexpr int kind_c_ration = 266;
constexpr int kind_tin = 267;
// Potions
constexpr int kind_potion_gain_ability = 268;
constexpr int kind_potion_restore_ability = 269;
constexpr int kind_potion_confusion = 270;
constexpr int kind_potion_blindness = 271;
constexpr int kind_potion_paralysis = 272;
constexpr int kind_potion_speed = 273;
constexpr int kind_potion_levitation = 274;
constexpr int kind_potion_hallucination = 275;
constexpr int kind_potion_invisibility = 276;
constexpr int kind_potion_see_invisible = 277;
constexpr int kind_potion_healing = 278;
constexpr int kind_potion_extra_healing = 279;
constexpr int kind_potion_gain_level = 280;
constexpr int kind_potion_enlightenment = 281;
constexpr int kind_potion_monster_detection = 282;
constexpr int kind_potion_object_detection = 283;
constexpr int kind_potion_gain_energy = 284;
constexpr int kind_potion_sleeping = 285;
constexpr int kind_potion_full_healing = 286;
constexpr int kind_potion_polymorph = 287;
constexpr int kind_potion_booze = 288;
constexpr int kind_potion_sickness = 289;
constexpr int kind_potion_fruit_juice = 290;
constexpr int kind_potion_acid = 291;
constexpr int kind_potion_oil = 292;
constexpr int kind_potion_water = 293;
// Scrolls
constexpr int kind_scroll_enchant_armor = 294;
constexpr int kind_scroll_destroy_armor = 295;
constexpr int kind_scroll_confuse_monster = 296;
constexpr int kind_scroll_scare_monster = 297;
constexpr int kind_scroll_remove_curse = 298;
constexpr int kind_scroll_enchant_weapon = 299;
constexpr int kind_scroll_create_monster = 300;
constexpr int kind_scroll_taming = 301;
constexpr int kind_scroll_genocide = 302;
constexpr int kind_scroll_light = 303;
constexpr int kind_scroll_teleportation = 304;
constexpr int kind_scroll_gold_detection = 305;
constexpr int kind_scroll_food_detection = 306;
constexpr int kind_scroll_identify = 307;
constexpr int kind_scroll_magic_mapping = 308;
constexpr int kind_scroll_amnesia = 309;
constexpr int kind_scroll_fire = 310;
constexpr int kind_scroll_earth = 311;
constexpr int kind_scroll_punishment = 312;
constexpr int kind_scroll_charging = 313;
constexpr int kind_scroll_stinking_cloud = 314;
constexpr int kind_scroll_blank_paper = 319;
// Spellbooks
constexpr int kind_spellbook_dig = 320;
constexpr int kind_spellbook_magic_missile = 321;
constexpr int kind_spellbook_fireball = 322;
constexpr int kind_spellbook_cone_of_cold = 323;
constexpr int kind_spellbook_sleep = 324;
constexpr int kind_spellbook_finger_of_death = 325;
constexpr int kind_spellbook_light = 326;
constexpr int kind_spellbook_detect_monsters = 327;
constexpr int kind_spellbook_healing = 328;
constexpr int kind_spellbook_knock = 329;
constexpr int kind_spellbook_force_bolt = 330;
constexpr int kind_spellbook_confuse_monster = 331;
constexpr int kind_spellbook_cure_blindness = 332;
constexpr int kind_spellbook_drain_life = 333;
constexpr int kind_spellbook_slow_monster = 334;
constexpr int kind_spellbook_wizard_lock = 335;
constexpr int kind_spellbook_create_monster = 336;
constexpr int kind_spellbook_detect_food = 337;
constexpr int kind_spellbook_cause_fear = 338;
constexpr int kind_spellbook_clairvoyance = 339;
constexpr int kind_spellbook_cure_sickness = 340;
constexpr int kind_spellbook_charm_monster = 341;
constexpr int kind_spellbook_haste_self = 342;
constexpr int kind_spellbook_detect_unseen = 343;
constexpr int kind_spellbook_levitation = 344;
constexpr int kind_spellbook_extra_healing = 345;
constexpr int kind_spellbook_restore_ability = 346;
constexpr int kind_spellbook_invisibility = 347;
constexpr int kind_spellbook_detect_treasure = 348;
constexpr int kind_spellbook_remove_curse = 349;
constexpr int kind_spellbook_magic_mapping = 350;
constexpr int kind_spellbook_identify = 351;
constexpr int kind_spellbook_turn_undead = 352;
constexpr int kind_spellbook_polymorph = 353;
constexpr int kind_spellbook_teleport_away = 354;
constexpr int kind_spellbook_create_familiar = 355;
constexpr int kind_spellbook_cancellation = 356;
constexpr int kind_spellbook_protection = 357;
constexpr int kind_spellbook_jumping = 358;
constexpr int kind_spellbook_stone_to_flesh = 359;
constexpr int kind_spellbook_blank_paper = 360;
constexpr int kind_book_of_the_dead = 361;
// Wands
constexpr int kind_wand_light = 362;
constexpr int kind_wand_secret_door_detection = 363;
constexpr int kind_wand_enlightenment = 364;
constexpr int kind_wand_create_monster = 365;
constexpr int kind_wand_wishing = 366;
constexpr int kind_wand_nothing = 367;
constexpr int kind_wand_striking = 368;
constexpr int kind_wand_make_invisible = 369;
constexpr int kind_wand_slow_monster = 370;
constexpr int kind_wand_speed_monster = 371;
constexpr int kind_wand_undead_turning = 372;
constexpr int kind_wand_polymorph = 373;
constexpr int kind_wand_cancellation = 374;
constexpr int kind_wand_teleportation = 375;
constexpr int kind_wand_opening = 376;
constexpr int kind_wand_locking = 377;
constexpr int kind_wand_probing = 378;
constexpr int kind_wand_digging = 379;
constexpr int kind_wand_magic_missile = 380;
constexpr int kind_wand_fire = 381;
constexpr int kind_wand_cold = 382;
constexpr int kind_wand_sleep = 383;
constexpr int kind_wand_death = 384;
constexpr int kind_wand_lightning = 385;
// Coins, gems and stones
constexpr int kind_gold_piece = 389;
constexpr int kind_dilithium_crystal = 390;
constexpr int kind_diamond = 391;
constexpr int kind_ruby = 392;
constexpr int kind_jacinth = 393;
constexpr int kind_sapphire = 394;
constexpr int kind_black_opal = 395;
constexpr int kind_emerald = 396;
constexpr int kind_turquoise = 397;
constexpr int kind_citrine = 398;
constexpr int kind_aquamarine = 399;
constexpr int kind_amber = 400;
constexpr int kind_topaz = 401;
constexpr int kind_jet = 402;
constexpr int kind_opal = 403;
constexpr int kind_chrysoberyl = 404;
constexpr int kind_garnet = 405;
constexpr int kind_amethyst = 406;
constexpr int kind_jasper = 407;
constexpr int kind_fluorite = 408;
constexpr int kind_obsidian = 409;
constexpr int kind_agate = 410;
constexpr int kind_jade = 411;  // the last valuable gem
constexpr int kind_white_glass = 412;
constexpr int kind_blue_glass = 413;
constexpr int kind_red_glass = 414;
constexpr int kind_yellowish_brown_glass = 415;
constexpr int kind_orange_glass = 416;
constexpr int kind_yellow_glass = 417;
constexpr int kind_black_glass = 418;
constexpr int kind_green_glass = 419;
constexpr int kind_violet_glass = 420;
constexpr int kind_luckstone = 421;
constexpr int kind_loadstone = 422;
constexpr int kind_touchstone = 423;
constexpr int kind_flint = 424;
constexpr int kind_rock = 425;
// Large stones, the ball, the chain, venoms
constexpr int kind_boulder = 426;
constexpr int kind_statue = 427;
constexpr int kind_heavy_iron_ball = 428;
constexpr int kind_iron_chain = 429;
constexpr int kind_blinding_venom = 430;
constexpr int kind_acid_venom = 431;

constexpr int kind_last_gem = kind_jade;

// A candle, tallow or wax.
constexpr bool is_candle_kind(int kind) { return kind == kind_tallow_candle || kind == kind_wax_candle; }
