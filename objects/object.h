#pragma once
// The object record and the location chains every object lives on.
//
// An object is one heap block: the record below followed by its tail, the
// attached data (data_length bytes), its own name (name_length bytes with the
// terminating zero) and 4 bytes of slack that are zero when it is made. An
// object is on exactly one chain at a time, or free; every move between chains
// takes it off to free first and then puts it on. Putting an object that is
// not free on a chain ends the game (panic), as does any other violation of
// the chains: nothing is repaired.

#include <cstdint>
#include <string>
#include <vector>

#include "core/map_geometry.h"

struct monster;
struct byte_writer;
struct byte_reader;

// Where an object is; the words are those the chain check prints.
enum : uint8_t {
    loc_free = 0,
    loc_floor = 1,      // fobj and the square's pile
    loc_contained = 2,  // the container's contents
    loc_invent = 3,     // the hero's inventory
    loc_minvent = 4,    // a monster's inventory
    loc_migrating = 5,
    loc_buried = 6,
    loc_onbill = 7,     // used-up goods kept for the shop bill
};
constexpr int location_count = 8;
// The word of a location value; "unknown" outside 0..7.
const char *object_location_word(int location);

// attached_kind
constexpr uint8_t attached_none = 0;
constexpr uint8_t attached_monster_record = 1;
constexpr uint8_t attached_monster_id = 2;

struct object {
    object *next;           // the chain the object is on
    object *nexthere;       // floor: the next object of the square's pile
    object *container;      // contained: the holding container
    monster *carrier;       // minvent: the carrying monster
    object *contents;       // containers and statues: first object inside
    uint32_t id;            // never 0
    int8_t x, y;            // floor and buried: the square
    int16_t kind;           // row of object_kinds
    uint32_t weight;        // cached total weight, always set from object_weight
    int32_t quantity;       // items in the stack, at least 1
    int8_t enchantment;     // also charges, the lit-able mark, the fruit id...
    uint8_t object_class;   // a copy of the kind's class
    char letter;            // inventory letter
    uint8_t artifact;       // 1..35, 0 none
    uint8_t location;       // loc_*
    uint8_t timer_count;    // timers of the timer queue that name the object
    // flags A
    bool cursed, blessed, unpaid, no_charge, known, appearance_seen, blessing_known, proofing_known;
    // flags B
    uint8_t erosion;        // 0..3
    uint8_t erosion2;       // 0..3; a statue's pose; a corpse's no-revive mark
    bool erodeproof, locked, broken;
    bool trapped;           // a trapped box; weapons: poisoned
    // flags C
    uint8_t recharged;      // 0..7; a corpse's value 1 is its on-ice mark
    bool lit, greased;
    uint8_t attached_kind;  // attached_*
    bool in_use;
    // flags D
    bool bypass;
    int32_t corpse_kind;    // monster kind of a corpse, statue, figurine, egg or tin; -1 none
    int32_t eaten;          // remaining nutrition of partly eaten food, 0 untouched
    int32_t age;            // creation time; the burning time of lamps, candles, oil
    uint8_t name_length;    // with the zero, 0 = no name
    int16_t data_length;
    uint32_t worn_mask;
};

// The tail of the block.
inline uint8_t *object_data(object *o) { return reinterpret_cast<uint8_t *>(o + 1); }
inline const uint8_t *object_data(const object *o) { return reinterpret_cast<const uint8_t *>(o + 1); }
// The own name, or null when the object has none.
inline const char *object_own_name(const object *o) {
    return o->name_length ? reinterpret_cast<const char *>(object_data(o) + o->data_length) : nullptr;
}
constexpr int object_slack = 4;
// The longest own name (without its zero).
constexpr int object_name_max = 62;

// The worn-mask bit of the dragon scales merged into the hero's skin (the
// other worn bits are those of the hero's properties, core/hero.h).
constexpr uint32_t worn_skin_armor = 0x10000000;

// The poisoned bit of weapons is the trapped bit.
inline bool is_poisoned(const object *o) { return o->trapped; }

// The current level's objects: the floor list, the pile of each square (its
// top object, then through nexthere), the buried list; and the lists that go
// with the game: the hero's inventory, the migrating objects, the used-up
// goods on shop bills.
// fobj, object_piles, buried_objects and bill_objects are fields of
// current_level (dungeon/level.h) and are defined there.
extern object *&fobj;
extern object *(&object_piles)[map_columns][map_rows];
extern object *&buried_objects;
extern object *&bill_objects;
extern object *invent;
extern object *migrating_objects;

// The bypass loops' flag: while set, objects with their bypass mark are
// skipped. It is a field of gflags, saved with the game.
extern bool &bypass_flag;

// A new free object of the kind. With initialise the class's random set-up
// runs; with artifact_chance it may become an artifact. None (after an
// internal-error report) for a kind whose class is outside 2..17.
object *make_object(int kind, bool initialise, bool artifact_chance);
object *make_object_at(int kind, int x, int y, bool initialise, bool artifact_chance);
// Splits n items off the stack into a new object linked right after it.
object *splitobj(object *o, int32_t n);
void replace_object(object *old_object, object *new_object);
void shop_bill_copy(object *o);

void place_object(object *o, int x, int y);
void remove_object(object *o);
void obj_extract_self(object *o);
void extract_nobj(object *o, object **head);
void extract_nexthere(object *o, object **head);
// 1 when the object merged into a carried stack and is gone.
int add_to_minv(monster *m, object *o);
// The object that now holds the items.
object *add_to_container(object *container, object *o);
void add_to_migration(object *o);
void add_to_buried(object *o);
void dealloc_obj(object *o);
// Frees a free object and everything inside it.
void free_object_tree(object *o);
// Frees a free object put away with its chain when a level or the game is
// put away: its timers and light source belong to their own parts of the
// state, which may have freed them first, so a light already gone is no fault.
void put_away_object(object *o);
void free_monster_items(monster *m);

int32_t object_weight(const object *o);
int32_t update_container_weights(object *o);

void bless_object(object *o);
void unbless_object(object *o);
void curse_object(object *o);
void uncurse_object(object *o);
void maybe_bless_or_curse(object *o, int n);
int blessing_sign(const object *o);

// These may move the record: the result is the one to use from then on.
object *attach_monster_id(object *o, uint32_t monster_id);
object *attach_monster_record(object *o, const monster *m);
// The attached monster record (a fresh heap copy with copy set), or none.
monster *attached_monster(object *o, bool copy);
// A record of the same chain place with new attached data (none: no data,
// attached_kind cleared) and a new own name (none: no name). The old record
// is freed. Moves worn slots, timers and light sources along.
object *resize_object_record(object *o, int data_length, const void *data, int name_length, const char *name);

// The block size of an object: the record and its tail.
inline int object_block_size(int data_length, int name_length) {
    return static_cast<int>(sizeof(object)) + data_length + name_length + object_slack;
}

// The stored image of one object: the 60-byte fixed part, the attached data,
// the own name and 4 bytes of slack (64 + D + N bytes), little-endian, field
// by field. The pointer fields are stored only as marks: nonzero `contents`
// says that a contents chain follows.
constexpr int object_fixed_image_size = 60;
void write_object_image(byte_writer &out, const object *o);
// Reads one image whose attached data and name take tail_length = D + N
// bytes (the value stored before it). Refuses lengths that disagree with the
// image or the bytes left, kinds and classes out of range, and an own name
// that is not terminated where its length says, with the reason in *error;
// on success *has_contents tells whether the stored contents mark was set.
// The new object keeps its stored location and id but no links.
object *read_object_image(byte_reader &in, int32_t tail_length, bool *has_contents, std::string *error);
// A chain as files hold it: per object its tail length D + N (32-bit), its
// image, and its contents' chain when it has contents; -1 ends each chain.
void write_object_chain(byte_writer &out, const object *head);
// Reads a chain into *head in stored order. Each object gets the location
// (loc_*; the carrier for loc_minvent) and no other links; contents are
// contained in their container. A damaged chain keeps nothing: *head is none
// and *error says what is wrong.
bool read_object_chain(byte_reader &in, object **head, uint8_t location, monster *carrier, std::string *error);
// Frees every object of a chain that is on no list but its own, and their contents.
void free_object_chain(object *head);

// The chains as sections of save and level files, each with its freeing.
// A floor chain read back is put into the squares' piles in the order it was
// written; every reader refuses a damaged chain, keeping the one it had.
void save_floor_objects(byte_writer &out);
bool restore_floor_objects(byte_reader &in, std::string *error);
void free_floor_objects();
void save_buried_objects(byte_writer &out);
bool restore_buried_objects(byte_reader &in, std::string *error);
void free_buried_objects();
void save_bill_objects(byte_writer &out);
bool restore_bill_objects(byte_reader &in, std::string *error);
void free_bill_objects();
void save_inventory(byte_writer &out);
bool restore_inventory(byte_reader &in, std::string *error);
void free_inventory();
void save_migrating_objects(byte_writer &out);
bool restore_migrating_objects(byte_reader &in, std::string *error);
void free_migrating_objects();

void check_object_chains();
