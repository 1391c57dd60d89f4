#pragma once
// The hero record: the one global record of the player's character.
//
// Every subsystem reads and changes `hero` in place. The save file stores it
// as one 1480-byte block whose field order and widths are fixed; the
// in-memory struct follows the same order, but only encode_hero_record and
// decode_hero_record know the stored layout (the monster references, for
// one, are pointers here and 32-bit identifiers in the file).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/hero_view.h"
#include "dungeon/level_id.h"

struct monster;
struct byte_writer;
struct byte_reader;

// ---------------------------------------------------------------------------
// Properties. Each property has three words: the worn slots whose items give
// it, the worn slots whose items suppress it, and an intrinsic word holding a
// timeout in its low 24 bits and the sources of a lasting intrinsic above.

enum : int {
    prop_none = 0,
    prop_fire_resistance = 1,
    prop_cold_resistance = 2,
    prop_sleep_resistance = 3,
    prop_disintegration_resistance = 4,
    prop_shock_resistance = 5,
    prop_poison_resistance = 6,
    prop_acid_resistance = 7,
    prop_stoning_resistance = 8,
    prop_adornment = 9,  // no intrinsic use: the extrinsic word marks worn rings of adornment
    prop_regeneration = 10,
    prop_searching = 11,
    prop_see_invisible = 12,
    prop_invisible = 13,
    prop_teleportitis = 14,
    prop_teleport_control = 15,
    prop_polymorphitis = 16,
    prop_polymorph_control = 17,
    prop_levitation = 18,
    prop_stealth = 19,
    prop_aggravate_monster = 20,
    prop_conflict = 21,
    prop_protection = 22,
    prop_protection_from_shape_changers = 23,
    prop_warning = 24,
    prop_telepathy = 25,
    prop_fast = 26,
    prop_stunned = 27,
    prop_confused = 28,
    prop_sick = 29,
    prop_blinded = 30,
    prop_sleepy = 31,
    prop_wounded_legs = 32,
    prop_stoned = 33,
    prop_strangled = 34,
    prop_hallucination = 35,
    prop_hallucination_resistance = 36,
    prop_fumbling = 37,
    prop_jumping = 38,
    prop_water_walking = 39,
    prop_hunger = 40,
    prop_slippery_fingers = 41,
    prop_reflection = 42,
    prop_life_saving = 43,
    prop_magic_resistance = 44,
    prop_displaced = 45,
    prop_clairvoyant = 46,
    prop_vomiting = 47,
    prop_energy_regeneration = 48,
    prop_magical_breathing = 49,
    prop_half_spell_damage = 50,
    prop_half_physical_damage = 51,
    prop_sickness_resistance = 52,
    prop_drain_resistance = 53,
    prop_warned_of_undead = 54,
    prop_invulnerable = 55,
    prop_free_action = 56,
    prop_swimming = 57,
    prop_slimed = 58,
    prop_fixed_abilities = 59,
    prop_flying = 60,
    prop_unchanging = 61,
    prop_passes_walls = 62,
    prop_slow_digestion = 63,
    prop_infravision = 64,
    prop_warned_of_monster = 65,  // the monster class warned of is kept by the monster code
    prop_detect_monsters = 66,
};
constexpr int property_count = 67;

// Worn-slot bits of a property's extrinsic and blocked words (the same bits
// make up an object's worn mask).
constexpr uint32_t worn_bit_armor = 0x1;
constexpr uint32_t worn_bit_cloak = 0x2;
constexpr uint32_t worn_bit_helmet = 0x4;
constexpr uint32_t worn_bit_shield = 0x8;
constexpr uint32_t worn_bit_gloves = 0x10;
constexpr uint32_t worn_bit_boots = 0x20;
constexpr uint32_t worn_bit_shirt = 0x40;
constexpr uint32_t worn_bit_weapon = 0x100;
constexpr uint32_t worn_bit_quiver = 0x200;
constexpr uint32_t worn_bit_secondary_weapon = 0x400;
constexpr uint32_t worn_bit_artifact = 0x1000;          // carried artifact
constexpr uint32_t worn_bit_invoked_artifact = 0x2000;
constexpr uint32_t worn_bit_amulet = 0x10000;
constexpr uint32_t worn_bit_left_ring = 0x20000;
constexpr uint32_t worn_bit_right_ring = 0x40000;
constexpr uint32_t worn_bit_eyewear = 0x80000;
constexpr uint32_t worn_bit_saddle = 0x100000;          // on a steed; levitation from it ends on leaving
constexpr uint32_t worn_bit_ball = 0x200000;
constexpr uint32_t worn_bit_chain = 0x400000;

// The intrinsic word.
constexpr uint32_t timeout_mask = 0x00FFFFFF;      // turns left; counted down each turn
constexpr uint32_t from_role_level = 0x01000000;   // gained by the role at an experience level
constexpr uint32_t from_race_level = 0x02000000;   // gained by the race at an experience level
constexpr uint32_t from_outside = 0x04000000;      // eating, potions, prayer, start of game
constexpr uint32_t from_form = 0x08000000;         // given by the current (polymorphed) form
constexpr uint32_t under_control = 0x10000000;     // the hero can end it at will (levitation)

struct hero_property {
    uint32_t extrinsic;
    uint32_t blocked;
    uint32_t intrinsic;
};

// ---------------------------------------------------------------------------
// Bit fields and small enumerations of the record.

// state_bits
constexpr uint8_t state_engulfed = 0x01;
constexpr uint8_t state_under_water = 0x02;
constexpr uint8_t state_hiding = 0x04;
constexpr uint8_t state_female_own_form = 0x08;  // kept while polymorphed
constexpr uint8_t state_invulnerable = 0x10;     // during prayer
constexpr uint8_t state_buried = 0x20;
constexpr uint8_t state_senses_harmful_food = 0x40;
constexpr uint8_t state_attack_pose = 0x80;      // shown by the front end

// event_bits
constexpr uint8_t event_minor_oracle = 0x01;
constexpr uint8_t event_major_oracle = 0x02;
constexpr uint8_t event_quest_entry_shown = 0x04;
constexpr uint8_t event_quest_flag_1 = 0x08;     // meaning set by the quest code
constexpr uint8_t event_quest_flag_2 = 0x10;     // meaning set by the quest code
constexpr uint8_t event_passtune_mask = 0x60;    // two-bit knowledge of the passtune
constexpr int event_passtune_shift = 5;
constexpr uint8_t event_drawbridge_opened = 0x80; // the castle drawbridge was opened or destroyed

// values of the passtune knowledge
constexpr int passtune_unknown = 0;
constexpr int passtune_heard_of = 1;
constexpr int passtune_known = 2;

// event_bits2
constexpr uint8_t event2_invoked = 0x01;         // the invocation was performed
constexpr uint8_t event2_entered_gate = 0x02;    // the gate to the lower region was entered
constexpr uint8_t event2_crowning_mask = 0x0c;   // 0 not crowned, 1..3 which title
constexpr int event2_crowning_shift = 2;
constexpr uint8_t event2_demigod = 0x10;
constexpr uint8_t event2_ascended = 0x20;

// carried_specials: kept by adding to and removing from the inventory
constexpr uint8_t carry_amulet = 0x01;
constexpr uint8_t carry_bell = 0x02;
constexpr uint8_t carry_book = 0x04;
constexpr uint8_t carry_candelabrum = 0x08;
constexpr uint8_t carry_quest_artifact = 0x10;

// sickness_kinds
constexpr uint8_t sick_food_poisoning = 0x01;
constexpr uint8_t sick_illness = 0x02;

// ball_chain_order
constexpr int ball_chain_apart = 0;   // on different squares, or the ball carried
constexpr int chain_on_ball = 1;
constexpr int ball_on_chain = 2;

// ball_chain_felt
constexpr int32_t felt_ball = 1;
constexpr int32_t felt_chain = 2;

// trap_type: what holds the hero while trap_turns > 0
enum : int {
    hold_bear_trap = 0,
    hold_pit = 1,
    hold_web = 2,
    hold_lava = 3,
    hold_stuck_in_floor = 4,
};
constexpr int hold_kind_count = 5;

// hunger_state
enum : int {
    hunger_satiated = 0,
    hunger_not_hungry = 1,
    hunger_hungry = 2,
    hunger_weak = 3,
    hunger_fainting = 4,
    hunger_fainted = 5,
    hunger_starved = 6,
};
constexpr int hunger_state_count = 7;

// Attribute indices, the columns of every row of the attribute block.
enum : int { attr_str = 0, attr_int, attr_wis, attr_dex, attr_con, attr_cha };
constexpr int attribute_count = 6;

// Rows of the conduct counters; each stays 0 while its challenge is kept.
enum : int {
    conduct_non_vegetarian = 0,  // non-vegetarian food eaten
    conduct_non_vegan,           // non-vegan food eaten
    conduct_food,                // food eaten at all
    conduct_religious,           // prayers and other religious acts
    conduct_weapon_hits,         // hits with a wielded weapon
    conduct_kills,               // monsters killed
    conduct_literacy,            // items read, engravings made
    conduct_polymorphed_objects,
    conduct_form_changes,
    conduct_wishes,
    conduct_artifact_wishes,
};
constexpr int conduct_count = 11;

constexpr int room_list_size = 5;        // up to 4 room numbers (room index + 3) and a 0
constexpr int sickness_cause_size = 83;  // at most 82 characters and a 0
constexpr int skill_count = 40;          // the last rows: bare hands, two-weapon, riding
constexpr int skill_record_size = 60;
constexpr int max_experience_level = 30;

// Six rows of six signed bytes, columns Str, Int, Wis, Dex, Con, Cha.
// Strength uses the 3..125 scale: 19..118 stand for 18/01..18/100, 119..125
// for 19..25.
struct attribute_block {
    int8_t attr_current[attribute_count];    // base value
    int8_t attr_exercise[attribute_count];   // exercise counter, -50..50
    int8_t attr_bonus[attribute_count];      // from worn items
    int8_t attr_max[attribute_count];
    int8_t attr_temp[attribute_count];       // temporary change
    int8_t attr_temp_timer[attribute_count]; // turns to the next step back toward 0
};

struct hero_skill {
    int8_t level;
    int8_t maximum;
    uint16_t practice;
};

struct hero_record {
    int8_t x, y;                    // position on the map
    int8_t dx, dy, dz;              // direction of the current command (dz: -1 up, 1 down)
    int8_t travel_x, travel_y;      // target square of the travel command
    int8_t prev_x, prev_y;          // position before the last move
    level_id level;                 // the current level
    level_id prev_level;            // the level left last
    level_id pending_level;         // destination of a scheduled level change
    uint8_t pending_level_flags;    // 0 when no change is pending
    uint8_t moved_this_turn;        // position changed during the current action
    int32_t run_corner_count;       // corridor turns of the current run, -2..2
    int32_t experience_level;       // 1..30
    int32_t highest_level;          // highest experience level reached
    int32_t trap_turns;             // turns still held, 0 free (lava: low byte held turns, each 256 one turn of sinking)
    int32_t trap_type;              // hold_* while held
    char rooms_here[room_list_size];
    char rooms_before[room_list_size];
    char rooms_entered[room_list_size];
    char shops_here[room_list_size];
    char shops_before[room_list_size];
    char shops_entered[room_list_size];
    char shops_left[room_list_size];
    int32_t nutrition;
    int32_t hunger_state;           // hunger_*
    hero_property properties[property_count];
    int32_t confuse_touch_charges;  // hits left that confuse the monster touched
    char sickness_cause[sickness_cause_size];
    uint8_t sickness_kinds;         // sick_*
    int32_t night_vision_range;
    int32_t xray_range;             // -1 none, else the radius seen through walls
    int32_t ball_glyph, chain_glyph;  // remembered glyphs under the ball and chain while blind
    int32_t ball_chain_order;       // ball_chain_apart, chain_on_ball, ball_on_chain
    int32_t ball_chain_felt;        // felt_ball | felt_chain
    int32_t own_kind;               // the hero's own monster kind (female variant when female)
    int32_t polyform_kind;          // the current form's kind; own_kind unless polymorphed
    int32_t polyform_hp, polyform_hp_max;
    int32_t polymorph_turns;
    int8_t saved_attr_base[attribute_count];  // own attributes kept while polymorphed
    int8_t saved_attr_max[attribute_count];
    int32_t lycanthropy_kind;       // -1 none
    int32_t creamed_turns;          // turns the face stays covered
    int32_t engulfed_turns;         // turns spent inside the current engulfer
    uint8_t state_bits;             // state_*
    int32_t harassment_countdown;   // turns to the next demigod harassment
    uint8_t event_bits;             // event_*
    uint8_t event_bits2;            // event2_*
    uint8_t carried_specials;       // carry_*
    int32_t conduct[conduct_count];
    attribute_block attributes;
    int8_t alignment_type;          // 1 lawful, 0 neutral, -1 chaotic
    int32_t alignment_record;       // standing with the god
    int8_t alignment_base;          // alignment without a helm of opposite alignment
    int8_t alignment_at_birth;
    int8_t luck;                    // -10..10
    int8_t extra_luck;              // -3, 0 or 3 from carried luck items
    int8_t hit_bonus;               // rings of increase accuracy
    int8_t damage_bonus;            // rings of increase damage
    int8_t armour_class;
    uint8_t spell_protection;       // armour bonus from the protection spell
    uint8_t spell_protection_countdown;  // turns to its next decay
    uint8_t spell_protection_interval;   // the decay interval
    int32_t hp, hp_max, energy, energy_max;
    int32_t god_anger;
    int32_t god_gifts;              // artifacts given by the god
    int32_t divine_protection;      // armour bonus bought or granted
    int32_t prayer_timeout;
    int32_t gold;
    int32_t starting_gold;
    int32_t experience;
    int32_t score_experience;
    int32_t cleansed_turn;          // turn a temple donation last reset a negative record
    int32_t sleep_start_turn;       // 0 awake
    int32_t vault_turns;
    monster *holder;                // holding or engulfing the hero, or none
    monster *steed;                 // ridden, or none
    int32_t gallop_turns;
    int32_t ride_turns;             // since the riding skill was last practised
    int32_t deaths_survived;
    int32_t grave_arise_kind;       // -1 none
    int32_t birth_time;             // calendar time the game began
    int32_t weapon_slots;           // free skill slots
    int32_t skills_advanced;        // advances made, entries used in skill_record
    uint8_t skill_record[skill_record_size];
    hero_skill skills[skill_count];
    uint8_t two_weapon;
};

extern hero_record hero;
// The luck in effect: the hero's own and that of the carried luck items.
inline int hero_luck() { return hero.luck + hero.extra_luck; }

// ---------------------------------------------------------------------------
// Property and condition tests.

// In effect: given by an intrinsic (timeout or source) or a worn item, and
// not suppressed by a worn item. False for a number outside 0..66.
bool has_property(int p);
// Held: an intrinsic (timeout or source) or a worn item gives it, whether or
// not a worn item suppresses it. False for a number outside 0..66.
bool property_words_set(int p);
// The turns left of the property's timeout (0 for a number out of range).
uint32_t property_timeout(int p);
// Sets the timeout, clamped to 0..timeout_mask, keeping the source bits.
void set_property_timeout(int p, int32_t turns);

// Invisible: the property from either source or a form of the stalker or the
// black light kind, unless invisibility is blocked.
bool hero_is_invisible();
// Invisible already as far as a new source of invisibility goes: in effect,
// or in a form invisible by nature even while worn things block it.
bool hero_already_invisible();
// Sees invisible things: the property from either source or a form that
// sees invisible.
bool hero_sees_invisible();
// Infravision: the property from either source or a form with infravision.
bool hero_has_infravision();
// Telepathic: the property from either source or a form of the floating eye,
// the mind flayer or the master mind flayer.
bool hero_telepathic();

bool hero_levitating();
bool hero_flying();
// A suppressing worn item keeps sight whatever blinds: the Eyes of the
// Overworld worn over the eyes, or a block on blindness.
bool hero_sight_kept();
// Blinded, the face covered by cream, or in an eyeless form, unless sight
// is kept (hero_sight_kept).
bool hero_blind();

// The hero's square flashes at the next message: a hit (a blow landed, a
// thing struck the hero) or the hero hurt (by a spell, a trap, a poison).
void hero_hit_flash();
void hero_hurt_flash();

bool hero_stunned();
bool hero_confused();
// Hallucination that the hallucination-resistance property does not cancel
// and that a form whose attacks cause it does not see through.
bool hero_hallucinating();

inline bool hero_engulfed() { return hero.state_bits & state_engulfed; }
inline bool hero_under_water() { return hero.state_bits & state_under_water; }
inline bool hero_hiding() { return hero.state_bits & state_hiding; }
// The own form's sex as kept while polymorphed (not kept otherwise).
inline bool kept_own_form_female() { return hero.state_bits & state_female_own_form; }
// The hero's own sex, polymorphed or not (the current form's may differ).
bool hero_is_female_own_form();
inline bool hero_invulnerable() { return hero.state_bits & state_invulnerable; }
inline bool hero_buried() { return hero.state_bits & state_buried; }
// passtune_unknown, passtune_heard_of or passtune_known.
inline int hero_passtune_knowledge() {
    return (hero.event_bits & event_passtune_mask) >> event_passtune_shift;
}
inline void set_hero_passtune_knowledge(int knowledge) {
    hero.event_bits = static_cast<uint8_t>((hero.event_bits & ~event_passtune_mask) |
                                           ((knowledge << event_passtune_shift) & event_passtune_mask));
}
// 0 not crowned, else which of the three titles.
inline int hero_crowning() {
    return (hero.event_bits2 & event2_crowning_mask) >> event2_crowning_shift;
}

// ---------------------------------------------------------------------------
// The stored image.

constexpr size_t hero_record_size = 1480;

// Appends the record's 1480 stored bytes: every field in order at its stored
// width, little-endian, padding as zeros. holder and steed are stored as the
// identifiers of the monsters they point at (0 for none). The last byte of
// each text field is written as 0 so that the stored text is always
// terminated.
void encode_hero_record(const hero_record &h, std::vector<uint8_t> *out);

// The monster identifiers a stored image names for holder and steed.
struct hero_monster_ids {
    uint32_t holder;
    uint32_t steed;
};

// Reads a 1480-byte image. Refuses a wrong size and values that later code
// would use as indices or radii beyond their tables (an unterminated text, a
// hold or hunger state out of range, an experience level outside 0..30, ...)
// with a message in *error, leaving *out unchanged. On success holder and
// steed are nullptr and their stored identifiers are in *ids (may be null),
// for the restore code to re-point once the monsters are back.
bool decode_hero_record(const uint8_t *data, size_t size, hero_record *out, hero_monster_ids *ids,
                        std::string *error);

// The game-state row of the hero: the image of `hero`; reading it back
// re-points holder and steed at the current level's monsters of those
// identifiers (refusing an identifier that names none); the reset empties
// the record.
void save_hero_state(byte_writer &out);
bool restore_hero_state(byte_reader &in, std::string *error);
void reset_hero_state();
