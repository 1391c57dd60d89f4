#pragma once
// Artifacts: the static table of the 35 named one-of-a-kind objects, the
// game-wide record of which of them exist and which the hero has
// identified, their creation and look-ups by name, and their powers: the
// properties they give while wielded, worn or carried, the blast of the
// wrong hands, the special attack's to-hit and damage, and the signature
// hit effects (brands, life drain, beheading, the magic-absorbing blade).
//
// An artifact is an ordinary object whose `artifact` field holds its row
// number in `artifacts`.

#include <array>
#include <cstdint>
#include <string>

struct object;
struct monster;
struct byte_writer;
struct byte_reader;

// Effect flags, of the `effects` and `carried_effects` words.
namespace af {
constexpr uint32_t no_gen = 1u << 0;      // never made at random
constexpr uint32_t restricted = 1u << 1;  // not made by naming; blasts the wrong alignment
constexpr uint32_t intelligent = 1u << 2; // refuses the wrong role or race
constexpr uint32_t speaks = 1u << 3;
constexpr uint32_t warns = 1u << 5;
constexpr uint32_t attack_bonus = 1u << 6; // an elemental special attack, limited by resistances
constexpr uint32_t drains_life = 1u << 8;
constexpr uint32_t searching = 1u << 9;
constexpr uint32_t beheads = 1u << 10;
constexpr uint32_t hallucination_resistance = 1u << 11;
constexpr uint32_t telepathy = 1u << 12;
constexpr uint32_t stealth = 1u << 13;
constexpr uint32_t regeneration = 1u << 14;
constexpr uint32_t energy_regeneration = 1u << 15;
constexpr uint32_t half_spell_damage = 1u << 16;
constexpr uint32_t half_physical_damage = 1u << 17;
constexpr uint32_t teleport_control = 1u << 18;
constexpr uint32_t luck = 1u << 19;
constexpr uint32_t target_kind = 1u << 20;
constexpr uint32_t target_class = 1u << 21;
constexpr uint32_t target_flags1 = 1u << 22;
constexpr uint32_t target_flags2 = 1u << 23;
constexpr uint32_t target_cross_aligned = 1u << 24;
constexpr uint32_t xray = 1u << 25;
constexpr uint32_t reflection = 1u << 26;
constexpr uint32_t any_target = target_kind | target_class | target_flags1 | target_flags2 | target_cross_aligned;
}  // namespace af

// An attack or a defence: {attack type (always 0), damage type, dice,
// sides}. For the attack, dice is the die of the to-hit bonus and sides the
// die of the damage bonus (0: the base damage again); a defence counts only
// by its damage type.
struct artifact_attack {
    uint8_t type;
    uint8_t damage;
    uint8_t dice;
    uint8_t sides;
};

// One-shot invoked powers (below them: a hero property switched on and off).
enum : uint8_t {
    invoke_none = 0,
    invoke_taming = 67,
    invoke_healing = 68,
    invoke_energy_boost = 69,
    invoke_untrap = 70,
    invoke_charge_object = 71,
    invoke_level_teleport = 72,
    invoke_create_portal = 73,
    invoke_enlightening = 74,
    invoke_create_ammo = 75,
};

constexpr int8_t artifact_unaligned = -128;

struct artifact_info {
    int16_t kind;             // object kind the artifact is made of
    const char *name;         // null in rows 0 and 36
    uint32_t effects;         // af:: while wielded or worn
    uint32_t carried_effects; // af:: while carried
    uint32_t target;          // monster kind, class or flag bits the special attack is aimed at
    artifact_attack attack;
    artifact_attack defence;
    artifact_attack carried_defence;
    uint8_t invoke_power;     // a property below 67, or invoke_*
    int8_t alignment;         // 1 lawful, 0 neutral, -1 chaotic, -128 none
    int16_t role;             // the role's monster kind, -1 none
    int16_t race;             // the race's monster kind, -1 none
    int32_t cost;
};

// Row numbers.
enum : int {
    art_none = 0,
    art_excalibur = 1,
    art_stormbringer = 2,
    art_mjollnir = 3,
    art_cleaver = 4,
    art_grimtooth = 5,
    art_orcrist = 6,
    art_sting = 7,
    art_magicbane = 8,
    art_frost_brand = 9,
    art_fire_brand = 10,
    art_dragon_slayer = 11,
    art_demonbane = 12,
    art_werebane = 13,
    art_grayswandir = 14,
    art_giant_slayer = 15,
    art_ogresmasher = 16,
    art_trollsbane = 17,
    art_vorpal_weapon = 18,
    art_murasame_blade = 19,
    art_luck_blade = 20,
    art_sunsword = 21,
    art_disrupt_mace = 22,
    art_orb_of_detection = 23,
    art_heart_of_ahriman = 24,
    art_sceptre_of_might = 25,
    art_staff_of_aesculapius = 26,
    art_magic_mirror_of_merlin = 27,
    art_eyes_of_the_overworld = 28,
    art_mitre_of_holiness = 29,
    art_longbow_of_diana = 30,
    art_master_key_of_thievery = 31,
    art_tsurugi_of_muramasa = 32,
    art_platinum_express_card = 33,
    art_orb_of_fate = 34,
    art_eye_of_the_aethiopica = 35,
};
constexpr int artifact_count = 35;                 // rows 1..35
constexpr int artifact_rows = artifact_count + 2;  // with the empty row 0 and the end row

// The table as it is in play: fit_artifacts_to_hero changes the alignment
// and role of some rows at the start of a game and after a restore.
extern std::array<artifact_info, artifact_rows> artifacts;
// The table as it is built.
extern const std::array<artifact_info, artifact_rows> pristine_artifacts;

// Game state, saved with the game: per row, 1 when the artifact has been
// made in this game; the artifact numbers the hero has identified, in order
// of discovery, ended by the first 0.
extern uint8_t artifact_made_flags[artifact_rows];
extern uint8_t discovered_artifacts[artifact_count];

// The stored state: the 37 made flags, then the 35 discovery slots.
constexpr int artifact_state_size = artifact_rows + artifact_count;
// A new game: both arrays cleared, the table fitted to the hero.
void reset_artifact_state();
void write_artifact_state(byte_writer &out);
// Refuses a short block, made flags other than 0 and 1 (or set on the empty
// and end rows) and discovery slots that name no artifact, list one twice or
// follow the first 0, with the reason in *error; a refused block changes
// nothing. The table is fitted to the restored hero by apply_role_choice,
// once the role is known again.
bool read_artifact_state(byte_reader &in, std::string *error);
// The table as built, then fitted to the hero's role and to the alignment
// the hero chose: the role's artifacts follow the hero's alignment,
// Excalibur keeps its role only for a knight.
void fit_artifacts_to_hero();

// The object's row, or none when it is no artifact.
const artifact_info *artifact_row(const object *o);
// Its name; "" outside 1..35.
const char *artifact_name_of(int artifact);
// A new artifact. With alignment -128 and an object: one of the object's
// kind (the object itself when none is left). Otherwise one of that
// alignment, made afresh (none when none is left); the result replaces the
// object given.
object *choose_new_artifact(object *o, int alignment);
// The stored name of the artifact so named (ignoring case and a leading
// "the " on either side) with its kind in *kind, or none.
const char *find_artifact_name(const char *name, int16_t *kind);
// Whether the artifact of that kind with exactly that name exists.
bool artifact_name_taken(int kind, const char *name);
// The object becomes (on) or stops being the artifact of its kind with
// exactly that name.
void set_artifact_by_name(object *o, const char *name, bool on);
int count_existing_artifacts();
bool artifact_has_flag(const object *o, uint32_t flags);
// A luckstone, or an artifact that carries luck.
bool carries_luck(const object *o);
bool artifact_gives_reflection(const object *o);
// Whether naming may not give the name to the object.
bool artifact_name_restricted(const object *o, const char *name);
bool artifact_attack_type_is(int damage_type, const object *o);
bool artifact_resists_type(int damage_type, const object *o);
bool artifact_carried_resists_type(int damage_type, const object *o);
uint32_t artifact_target(const object *o);
void record_artifact_discovery(int artifact);
bool artifact_undiscovered(int artifact);
// Writes the discovered artifacts into the window; the number of lines.
int list_discovered_artifacts(int window);
bool artifact_gives_light(const object *o);
bool artifact_invoke_prop_is(const object *o, int power);
int32_t artifact_base_cost(const object *o);

// ---------------------------------------------------------------------------
// Powers

// Whether the special attack applied in the last damage calculation.
extern bool special_attack_applied;

// Sets (on) or clears the properties the artifact gives for the worn-slot
// bit in mask (worn_artifact: carried).
void apply_artifact_properties(object *o, bool on, uint32_t mask);
// 1 when the toucher (the hero's own record for the hero) may hold the
// object, 0 when it is refused; the wrong hands may be blasted first.
int artifact_touch_test(object *o, monster *toucher);
// Whether the row's special attack works on the defender (the hero's own
// record for the hero).
bool artifact_attack_applies(const artifact_info &row, monster *defender);
int artifact_hit_bonus(object *o, monster *defender);
int artifact_damage_bonus(object *o, monster *defender, int base);
// The artifact's signature hit. attacker and defender: a monster, the
// hero's own record, or none for the attacker. *damage changes in place;
// die_roll is the attack's 1..20. 1 when something was reported or the
// damage was changed by an effect.
int artifact_special_hit(monster *attacker, monster *defender, object *weapon, int *damage, int die_roll);
// The magic-absorbing blade's hit; whether a message was shown.
bool magic_absorbing_hit(monster *attacker, monster *defender, object *weapon, int *damage, int die_roll,
                         bool defender_seen, const char *defender_name);
