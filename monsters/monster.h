#pragma once
// The monster record: every creature on a level other than the hero, with
// its optional extension area (pets, shopkeepers, temple priests, vault
// guards, minions) and optional name; the lists and the map grid that hold
// records; the per-kind birth and death counts; the operations that link,
// relink, resize, replace and free records; and the stored image of a record
// and of a chain of records in save, level and bones files.
//
// In memory a record is this struct followed by its tail: the extension
// (extension_length bytes) and the name (name_length bytes with its zero).
// Records are converted field by field when written and read; the stored
// layout is fixed by the file format (write_monster_image).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/map_geometry.h"
#include "monsters/monster_kinds.h"
// The quest's operations the rest of the game calls.
#include "monsters/quest.h"

struct object;
struct byte_writer;
struct byte_reader;

// One of the last squares a monster visited.
struct track_point {
    uint8_t x, y;
};
constexpr int track_length = 4;

// Shape-changer codes.
enum : uint8_t { shape_changer_none = 0, shape_changer_chameleon, shape_changer_doppelganger, shape_changer_sandestin };
// Speeds, current and permanent.
enum : uint8_t { speed_normal = 0, speed_slow = 1, speed_fast = 2 };
// What a disguised monster shows.
enum : uint8_t { disguise_none = 0, disguise_map_feature = 1, disguise_object = 2, disguise_monster = 3 };
// Strategy bits the creation sets from the kind.
constexpr uint32_t strategy_keep_near_post = 1u << 28;
constexpr uint32_t strategy_wait_for_hero = 1u << 29;
// The worn-mask bit of a wielded weapon.
constexpr uint32_t worn_weapon_bit = 0x100;

struct monster {
    monster *next;              // the list the record is on; none ends it
    const monster_kind *kind;   // what the monster is now
    uint32_t id;                // never 0
    int16_t kind_number;        // the kind it was created as
    int16_t movement;           // movement points; an action costs 12
    uint8_t level;              // at most 50
    int8_t alignment_value;     // the hero's alignment change when killing it
    uint8_t x, y;               // x 0: migrating or not placed
    uint8_t believed_x, believed_y;  // where it thinks the hero is; a migrant's destination
    track_point track[track_length];  // a migrant keeps arrival data in track[0..1]
    int32_t hit_points;         // 0 or below: dead, waiting for dmonsfree
    int32_t max_hit_points;
    int32_t disguise;           // map symbol, object kind or monster kind, by disguise_type
    uint8_t disguise_type;
    int8_t tameness;            // above 0 tame
    uint16_t resistances;       // mres bits
    int32_t ability_timer;      // turns until breath, summoning or a spell is ready
    // flags A
    bool female;
    bool invisible;
    bool invisibility_blocked;
    bool permanently_invisible;
    uint8_t shape_changer;      // shape_changer_*
    bool hidden;                // under an object or on the ceiling
    // flags B
    bool cancelled;
    bool buried;                // does not occupy its square
    uint8_t speed;              // speed_*
    uint8_t permanent_speed;
    bool revived;
    bool provoked;              // has robbed the hero: a Knight may strike it fleeing
    // flee, sight and move states: a flag and a 7-bit timer each
    bool fleeing;
    uint8_t flee_timer;         // 0: flees until told otherwise
    bool can_see;
    uint8_t blind_timer;
    bool can_move;
    uint8_t paralysis_timer;
    // flags C
    bool asleep;
    bool stunned;
    bool confused;
    bool peaceful;
    bool trapped;
    bool leashed;
    bool shopkeeper;            // the shopkeeper extension is present
    bool minion;                // the minion extension is present
    // flags D
    bool vault_guard;           // the guard extension is present
    bool temple_priest;         // the priest extension is present
    bool arch_villain;
    uint8_t worm_number;        // 1..31; a migrant's tail length
    // pose, read by the front end's tile choice
    bool facing_right;
    bool step_phase;
    uint32_t strategy;
    uint32_t known_traps;       // bit k-1: knows trap kind k
    int32_t last_move_turn;
    int32_t gold;
    object *minvent;            // the inventory chain
    object *wielded;            // one of minvent, or none
    uint32_t worn_mask;
    uint8_t weapon_check;
    uint8_t name_length;        // with the zero; 0 unnamed
    int16_t extension_length;
    int32_t eating_turns;
};

// The tail of a record.
inline uint8_t *monster_extension(monster *m) { return reinterpret_cast<uint8_t *>(m + 1); }
inline const uint8_t *monster_extension(const monster *m) { return reinterpret_cast<const uint8_t *>(m + 1); }
// The own name, or null when the monster has none.
inline const char *monster_own_name(const monster *m) {
    return m->name_length ? reinterpret_cast<const char *>(monster_extension(m) + m->extension_length) : nullptr;
}
inline object **monster_inventory_head(monster *m) { return &m->minvent; }
inline object *const *monster_inventory_head(const monster *m) { return &m->minvent; }
// The longest name (without its zero).
constexpr int monster_name_max = 62;
// The extension lengths the extension owners need.
constexpr int pet_extension_size = 40;
constexpr int shopkeeper_extension_size = 3308;
constexpr int priest_extension_size = 6;
constexpr int guard_extension_size = 324;
constexpr int minion_extension_size = 1;
// The most squares a vault guard's false corridor holds.
constexpr int guard_corridor_capacity = 101;

// The hero's own record: its kind is the hero's current form, its movement
// the hero's movement points.
extern monster hero_monster;
// The record is the hero's own.
inline bool is_hero_monster(const monster *m) { return m == &hero_monster; }
// The monster is of that kind (a kind number 0..380).
inline bool monster_is_kind(const monster *m, int kind) { return m->kind == kind_of(kind); }
// Whether the monster is a shade now (a shape-changer in that form counts).
inline bool is_shade(const monster *m) { return monster_is_kind(m, mk_shade); }
// Back to the empty record of a program in which no game has begun.
void reset_hero_monster();

// ---------------------------------------------------------------------------
// Lists and grid

// The current level's monsters; new and arriving records go at the head.
// fmon and monster_grid are fields of current_level (dungeon/level.h) and
// are defined there.
extern monster *&fmon;
// Records waiting to arrive on another level (saved with the game).
extern monster *migrating_monsters;
// Records that move with the hero to the next level.
extern monster *followers_list;
// Monsters between levels (monsters/monster_migration.cpp). The arrival
// kinds: where on its level a migrant arrives (any other value: anywhere).
enum : int {
    monster_arrives_random = 0,
    monster_arrives_near = 1,         // near the stored spot
    monster_arrives_exact = 2,        // on the stored spot, never wandering from it
    monster_arrives_up_stairs = 3,
    monster_arrives_down_stairs = 4,
    monster_arrives_up_ladder = 5,
    monster_arrives_down_ladder = 6,
    monster_arrives_branch_stairs = 7,
    monster_arrives_portal = 8,
    monster_arrives_with_hero = 9,
};
struct map_pos;
// Every living monster of the level: its last move is now (before the level
// is left).
void stamp_last_move_times();
// The monsters that go with the hero (only_tame: the tame ones) leave the
// level for followers_list: those next to the hero that follow it, the
// steed, the arch-villain after the Amulet; held back with their messages
// are a pet still eating or trapped and a carrier of the Amulet.
void gather_followers(bool only_tame);
// The monster leaves the level for the level of the ledger number, to
// arrive there as the kind says (near or exactly at spot; none: its own
// square). The destination's dungeon number, -1 when it cannot go.
int send_monster_to_level(monster *m, int ledger, int arrival_kind, const map_pos *spot);
// The monster joins the level: a follower on or next to the hero's square,
// a migrant by its arrival kind after catching up on the turns it was away.
// One for which no square is found leaves its goods and a corpse and is
// removed.
void mon_arrive(monster *m, bool with_hero);
// Every follower, then every monster migrating to the current level, arrives.
void arrive_followers();
// The monster spent n turns off its level: its timers, states, tameness and
// hit points are brought up to date.
void catch_up_monster(monster *m, int n);
// The monster on each square, index [x][y]; a buried monster's entry does not
// occupy its square.
extern monster *(&monster_grid)[map_columns][map_rows];
// The monster on the square, unless it is buried; none off the map.
monster *unburied_monster_at(int x, int y);
// Sets the monster's position and the grid entry.
void put_monster_at(monster *m, int x, int y);
// Clears the square's grid entry.
void remove_monster_at(int x, int y);

// ---------------------------------------------------------------------------
// Records

// A zeroed record with room for the tail; not on any list, id 0.
monster *allocate_monster_record(int extension_length, int name_length);
// A new record of the kind: zeroed, with the next id, the kind's
// resistances, kind_number and extension_length set. Not on any list.
monster *create_monster_record(const monster_kind *kind, int extension_length);
// Releases a record that is on no list.
void free_monster_record(monster *m);
// Mode 0 replaces the resistances by the kind's, 1 adds them, -1 keeps them.
monster *set_monster_kind(monster *m, const monster_kind *kind, int mode);
// Clears the grid entry and unlinks the record from fmon; a record missing
// from the list, or an empty list, is fatal.
void relmon(monster *m);
// Puts `replacement` (a copy of `old` with other tail lengths) in old's place
// everywhere and frees old.
void replace_monster_record(monster *old, monster *replacement);
// A record with these tail lengths in m's place: the head and as much of the
// extension as fits are copied (the rest zero), the name kept when it fits.
// The old pointer is dead afterwards; m itself comes back when nothing
// changes.
monster *resize_monster_record(monster *m, int extension_length, int name_length);
// Names the monster (cut to 62 characters; an empty text removes the name).
// Returns the record to use from then on.
monster *set_monster_name(monster *m, const char *name);
// Frees every record of fmon with 0 or fewer hit points and checks the
// count against the pending-removal counter.
void dmonsfree();
// Pose bit 0 after a move from old_x to new_x.
void set_monster_facing(monster *m, int old_x, int new_x);

// ---------------------------------------------------------------------------
// Per-kind births and deaths

struct kind_vital {
    uint8_t born;   // counts to 255 and stops
    uint8_t died;
    uint8_t flags;  // vital_*
};
constexpr uint8_t vital_extinct = 0x01;
constexpr uint8_t vital_genocided = 0x02;
// The hero has seen the kind's eggs hatch, or laid them: they are named.
constexpr uint8_t vital_eggs_known = 0x04;
constexpr uint8_t vital_no_corpse = 0x10;
extern kind_vital kind_vitals[monster_kind_count];
// Clears the counts and sets each kind's no-corpse bit from its generation word.
void reset_kind_vitals();
inline bool kind_genocided(int kind) { return kind_vitals[kind].flags & vital_genocided; }
// Genocided or extinct: no more of the kind are made.
inline bool kind_gone(int kind) { return kind_vitals[kind].flags & (vital_extinct | vital_genocided); }
inline bool kind_leaves_corpse_now(int kind) { return !(kind_vitals[kind].flags & vital_no_corpse); }
// The 1143 stored bytes: born, died, flags for each kind.
void write_kind_vitals(byte_writer &out);
bool read_kind_vitals(byte_reader &in, std::string *error);

// ---------------------------------------------------------------------------
// Stored images

// The fixed part of a stored record and its trailing reserved bytes.
constexpr int monster_image_head_size = 96;
constexpr int monster_image_slack = 4;
// The stored address of row 0 of the kinds table that this program writes.
constexpr uint32_t kinds_table_stored_address = 0x00400000;

// One record, 100 + extension_length + name_length bytes. A kind reference is
// stored as kinds_base + row * 60; a record without a kind stores 0.
void write_monster_image(byte_writer &out, const monster *m, uint32_t kinds_base);
// Reads one record whose tail (extension and name) measures tail_length
// bytes. Every field is checked: the kind reference against kinds_base and
// the table, the kind number, the coordinates, the tail lengths against the
// kind and the bytes left, the extension against what its owner bits need,
// and the name's terminator. None, with a message in error, for a damaged
// record. The new record is on no list and has no inventory.
monster *read_monster_image(byte_reader &in, int32_t tail_length, uint32_t kinds_base, std::string *error);
// A chain: the kinds base, then per record its tail length, its image and its
// inventory chain; -1 ends it.
void write_monster_chain(byte_writer &out, const monster *head);
// Reads a chain written by write_monster_chain into *head (in stored order).
// On a damaged chain nothing is kept, *head is none and error says what is
// wrong.
bool read_monster_chain(byte_reader &in, monster **head, std::string *error);

// The chains as sections of save and level files, each with its freeing
// (records and inventories). The level's chain read back puts every monster
// on its square; the readers refuse a damaged chain, keeping the one they had.
void save_level_monsters(byte_writer &out);
bool restore_level_monsters(byte_reader &in, std::string *error);
void free_level_monsters();
void save_migrating_monsters(byte_writer &out);
bool restore_migrating_monsters(byte_reader &in, std::string *error);
void free_migrating_monsters();

// The record image a corpse or statue carries: the stored image with the
// list link, the kind reference and the inventory cleared, and the current
// kind's number in kind_number.
void monster_record_copy(const monster *m, std::vector<uint8_t> *image);
// The record an object carries. With copy set a new record the caller owns;
// otherwise a view that stays valid until the next such call. None for a
// damaged image.
monster *monster_from_record_copy(const uint8_t *data, size_t length, bool copy);

// ---------------------------------------------------------------------------
// Predicates over a monster

// For the hero's own record in the own form the race's kind, else the kind.
const monster_kind *effective_kind(const monster *m);
// 2 for neuter kinds, else 1 female or 0 male.
int monster_gender(const monster *m);
// 0 he, 1 she, 2 it.
int pronoun_class(const monster *m);
// The monster's pronouns: "he", "him" and "his" (or "she", "her", "her";
// "it", "it", "its").
const char *subject_pronoun(const monster *m);
const char *objective_pronoun(const monster *m);
const char *possessive_pronoun(const monster *m);
// The most damage the monster's first passive entry can do to the attacker.
int max_passive_damage(const monster *m, const monster *attacker);
// Whether the hero sees the monster: its square (or a tail segment's) in
// sight, or seen warm by infravision; not invisible unless the hero sees
// invisible, not hidden or buried, and the hero not buried.
bool hero_sees_monster(const monster *m);
// Whether the hero sees or senses the monster.
bool hero_perceives_monster(const monster *m);
// Whether something at x, y (a scroll of scare monster, the scaring word
// engraved, an altar for a vampire) keeps the monster away.
bool square_scares_monster(int x, int y, const monster *m);

// ---------------------------------------------------------------------------
// The monster driver and the per-turn operations the game core calls

// Every monster with at least 12 points acts once; nonzero when one can still act.
int move_all_monsters();
void monster_upkeep_pass();
int monster_speed_gain(monster *m);
// A new monster of the kind (-1: random) at x, y (0, 0: a random place);
// flags are the spawn:: bits of monsters/monster_creation.h.
monster *spawn_monster(int kind, int x, int y, int flags);
void move_monster_near_hero(monster *m);
// Sets where the monster believes the hero is (believed_x, believed_y).
void guess_hero_position(monster *m);
// The hero's first pet of a new game, or none (monsters/pets.cpp).
monster *make_starting_pet();
void hero_lycanthropy_change();
// Purify: the affliction ends. Either way a hero in a were form returns to
// the own form (unless unchanging, or choosing under polymorph control to
// stay).
void cure_hero_lycanthropy(bool purify);
// 1d5 animals of the were kind's own come to the hero (tame when asked;
// none under protection from shape changers unless tame): the number made,
// with how many the hero sees and the animals' name (when a buffer of
// name_size is given).
int summon_were_animals(int were_kind, bool tame, int *seen, char *name, int name_size = 0);
// Each turn: the fountains', sinks' and special rooms' sounds (one room
// line at most), none while the sound option is off.
void level_ambient_sounds();
// Whether the room of the monster's square is of that room type.
bool monster_in_room_type(const monster *m, int type);
// What the monster says when talked to: 1 when that took the hero's time.
int monster_speaks(monster *m);
// Asks for a direction and talks to whoever is there; the time taken.
int talk_in_direction();
void vault_guard_check();
// At the end of the game: the vault guard takes back the vault's gold.
void settle_vault_gold();
// At the end of the game: the temple priests of other levels leave play.
void remove_offlevel_priests();
// Each turn the hero carries the goal amulet: its warmth near a magic
// portal, and a sleeping arch-villain may wake to it.
void arch_villain_amulet_turn();
// When the harassment countdown after the arch-villain's first death runs out.
void arch_villain_harasses();
// The arch-villain comes back from the migrating list, or anew when none lives.
void arch_villain_returns();
// Whether a monster next to the hero breaks off the hero's long action: it
// must be able to strike (not buried, disguised, hidden, asleep or stuck,
// with attacks), be hostile or seem so to a hallucinating hero, not be kept
// away by what lies at the hero's square, and be seen or sensed.
bool monster_interrupts_hero(const monster *m);
// The hero's current form's speed, and whether it regenerates, teleports,
// is a sea monster or resists hallucination.
int hero_form_speed();
bool hero_form_regenerates();
bool hero_form_teleports();
// Whether the hero's current form has no hands (it cannot open, loot or
// hold a tool).
bool hero_form_has_no_hands();
bool hero_form_is_sea_monster();
// Of the hero's current form: whether it sticks to what it attacks, its
// level, whether it resists hallucination, and whether it is stunned by
// nature (a stalker or a bat).
bool hero_form_sticks();
int hero_form_level();
bool hero_form_resists_hallucination();
bool hero_form_always_stunned();

// The pets' names given by the options (at most 62 characters each), and the
// preferred kind of the starting pet: 'c' cat, 'd' dog, 'n' none, 0 unset.
constexpr int pet_name_size = 63;
extern char dog_name[pet_name_size];
extern char cat_name[pet_name_size];
extern char horse_name[pet_name_size];
extern char preferred_pet;
// The folder of the player's own sound files (a heap text, or null: the
// current folder).
extern char *user_sound_directory;
// A rule that plays a sound file whenever a shown message matches its
// pattern ('*' and '?' wildcards) at the volume given.
struct sound_mapping {
    char *pattern;
    char *path;  // the sound folder and the file name
    int volume;
    sound_mapping *next;
};
// The rules of the configuration file's SOUND lines, the newest first.
extern sound_mapping *sound_mappings;
// Reads one SOUND line: MESG "pattern" "file" volume. 1 when a rule was
// added; a bad line, an overlong name or an unreadable file is reported and
// adds nothing.
int parse_sound_option(const char *value);
void free_sound_mappings();
// Plays the file of every rule whose pattern matches the shown message,
// the newest rule first; nothing while the sound option is off.
void play_message_sounds(const char *text);

// The monster (or the hero's own record) resists level drain, magic
// missiles and magic, or cannot be blinded: by its kind, its state, its
// wielded artifact, its worn things and its carried artifacts.
bool resists_level_drain(const monster *m);
bool resists_magic(const monster *m);
bool resists_blinding(const monster *m);
// The hero resists magic: from any source, or by a polymorphed form that
// resists it.
bool hero_magic_resistant();
// The narrower test: magic resistance from worn or carried things only, or a
// polymorphed form that resists magic.
bool hero_shielded_from_magic_attacks();
// Whether the monster carries the Amulet of Vadova.
bool carries_the_amulet(const monster *m);
// The monster flees for that many turns (0: until told otherwise); first:
// only when not fleeing already; with a message when tell.
void make_monster_flee(monster *m, int turns, bool first, bool tell);
// The cached random-generation weights of the kinds are rebuilt on the next
// random choice (-1: all of them).
int reset_kind_weight_cache(int kind);
// The equipment, form changes, taming and dying that creation calls on.
// The kind's starting weapons, then its other starting items.
void give_starting_weapons(monster *m);
void give_starting_items(monster *m);
// A new object of the kind (0: nothing), fitted to the monster, put in its
// inventory; the enchantment it was given (0 when nothing was given).
int give_item(monster *m, int object_kind);
// A stack of 3..n+2 missiles of the kind (orcish arrows poisoned).
void give_missiles(monster *m, int object_kind, int n);
// The monster takes the form of the kind; false when it did not change.
// None: a shape-changer's own choice. Silent: no messages about the form; tell: "%s turns into %s!".
bool change_monster_form(monster *m, const monster_kind *kind, bool silent, bool tell);
// adjust 2 makes the monster fast for good, -2 slow for good, 1 and -1 one
// step now; cause is the object that did it, or none for silence.
void change_monster_speed(monster *m, int adjust, const object *cause);
// The stoning monster eats what cures it; true when it did.
bool monster_cures_stoning(monster *m, bool by_hero);
// Shape-changers on the level take their own shapes and stay in them (the
// hero put on protection from shape changers), or may change again.
void restore_shape_changers();
void restart_shape_changers();
// Reflection of a gaze, ray or spell: the monster's shield, weapon, amulet,
// armour or scales; the hero's by the sources of its reflection, or the
// silver dragon form. The format, when given, names the owner (the monster's
// possessive, or the subject given for the hero) and the thing.
bool monster_has_reflection(monster *m, const char *format);
// The thing of the monster's that reflects ("shield", "weapon", "amulet",
// "armor", "scales"), made known where it shows; none when nothing does.
const char *monster_reflection_source(monster *m);
bool hero_reflects(const char *format, const char *subject);
// Whether the hero reflects (extrinsic reflection or the silver dragon form), with no message.
bool hero_has_reflection();
// Makes the monster a pet (food: what tamed it, or none). The record to use
// from then on, or none when it did not become tame.
monster *tame_monster(monster *m, object *food);
// The monster dies and may leave a corpse.
void monster_dies_maybe_corpse(monster *m);
// The gold inside the containers the hero carries.
int32_t gold_in_containers();
// Sleeping monsters within the squared distance of x, y wake.
void wake_monsters_around(int x, int y, int distance);
// The monster leaves play without dying or leaving a corpse.
void remove_monster_no_corpse(monster *m);

// Command handlers (nonzero when time passed): M-c and #chat, #ride.
int chat_command();
int ride_command();
// Every monster of the level wakes.
void rouse_all_monsters();

// What the hero's step and arrival need of the monster code.
// Pet abuse bookkeeping, and the noises of a pet pushed about.
void abuse_pet(monster *m);
void monster_yelps(monster *m);
void monster_growls(monster *m);
// The verb of the kind's growl.
const char *growl_word(const monster *m);
void monster_whimpers(monster *m);
// Applying a saddle to an adjacent monster; nonzero when time passed.
int apply_saddle(object *saddle);
// The water or lava under the monster; nonzero when it died.
int liquid_effects_on_monster(monster *m);
// The hero leaves the steed (reason dismount_*), with its damage and placement.
enum : int {
    dismount_generic = 0,
    dismount_fell = 1,
    dismount_thrown = 2,
    dismount_polymorphed = 3,
    dismount_engulfed = 4,  // plucked off by an engulfer
    dismount_bones = 5,     // leaving a bones file
    dismount_by_choice = 6,
};
void dismount_hero(int reason);
// Whether the hero's levitation lifts a steed that neither floats nor flies:
// levitation the hero may end at will (the at-will bit, a timeout allowed, or
// the carried-artifact bit) with no other source, in a form that does not
// float by nature. Asked when mounting and when the hero starts to float.
bool levitation_takes_the_steed_along();
// The hero kicks the steed on: it may speed up, or buck the hero off.
void spur_steed();
// Riding without Basic skill in riding: the floor is out of the hero's reach.
bool riding_unskilled();
// True while a dismount is under way (its own arrival checks come later).
bool hero_dismounting();
// The temple's priest greets, or warns, a hero entering the temple (room number).
void enter_temple(int room);
// The name of a temple priest or a minion in messages ("the priest of ...");
// hallucinated gives the random names, show_invisible adds "invisible ".
const char *priest_phrase(const monster *m, char *buffer, int size, bool hallucinated, bool show_invisible);
// A corpse comes back to life where it lies, with the messages of where it
// lay; the new monster, or none (the corpse stays). Built with the floor code.
monster *revive_corpse(object *corpse);
// The corpse's monster made again and the corpse taken away; none when it
// cannot come back (the corpse stays).
monster *corpse_to_monster(object *corpse);


// The monster can wear a saddle; the hero can ride it.
bool can_wear_saddle(const monster *m);
bool can_be_ridden(const monster *m);
// The monster's object is used up (one of a stack), worn or wielded.
void monster_uses_up_object(monster *m, object *o);
// The shopkeeper of the shop the hero falls out of keeps the hero's pack.
void shopkeeper_grabs_pack();
// The shopkeeper warns the hero who starts digging down in the shop.
void shopkeeper_dig_warning();
// The priest of the temple the hero is in wakes and turns angry.
void anger_temple_priest();
