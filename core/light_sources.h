#pragma once
// Light sources of the level: objects and monsters that light the squares
// around them, their stored form, and the burning of lamps, candles and oil.

#include <cstdint>
#include <string>

struct object;
struct monster;
struct byte_writer;
struct byte_reader;

// Owners of a light source.
constexpr int light_owner_object = 0;
constexpr int light_owner_monster = 1;

// light_record flags.
constexpr uint16_t light_shining = 0x01;   // lights squares in the current recalculation
constexpr uint16_t light_holds_id = 0x02;  // the owner is still its stored id

struct light_record {
    light_record *next;
    int8_t x, y;          // the source's square at the last recalculation
    int16_t range;        // 1..15
    uint16_t flags;
    int16_t kind;         // light_owner_*
    void *owner;          // the object or monster
    uint32_t stored_id;   // with light_holds_id: the owner's id from a file
};
// The list, newest first.
extern light_record *light_sources;
constexpr int stored_light_size = 16;

// Adds a light source of range 1..15 at x, y and flags a vision update.
void new_light_source(int x, int y, int range, int owner_kind, void *owner);
void del_light_source(int owner_kind, void *owner);
// Every light source of the owner goes without a word: the owner is being
// freed with its level.
void drop_light_sources_of(int owner_kind, const void *owner);
// Whether the object is a burning light source now: lit, and of a
// light-giving kind or a light-giving artifact.
bool object_emits_light(const object *o);
// The burning absorb merges into keep: absorb goes out (unless it is keep,
// whose candles changed), keep's light takes the range of the joined stack.
void merge_lit_stacks(object *absorb, object *keep);
// The split-off part to gets a copy of each light source of from and is lit;
// split candles light by their new quantities.
void obj_split_light_source(object *from, object *to);
// The object's light sources now belong to to; from is no longer lit.
void obj_move_light_source(object *from, object *to);
// The monster's light source now belongs to the record that replaces it.
void move_monster_light_source(monster *from, monster *to);
// The radius of a lit candle stack or candelabrum; 3 for anything else.
int candle_light_range(const object *o);

// Sets the lit-by-light bit (4) of rows[y][x] for every square a shining
// light source lights; rows are the 21 rows of a sight buffer whose
// could-see bits are already computed.
void do_light_sources(uint8_t **rows);

// The debug command "lightsources": the mobile light sources; no time.
int show_light_sources();
// Whether the level has any light source.
bool any_light_sources();
// The first burning object at x, y goes out.
void extinguish_lights_at(int x, int y);

// The monster of that id: 0 is the hero's own record; where: 1 the level's
// living monsters, 2 the migrating ones, 4 those following the hero.
monster *find_monster_by_id(uint32_t id, int where);

// The stored form. Range 1 takes the light sources whose owner is not on
// this level (carried, migrating), range 0 those of the level. save modes as
// the timers': 1 count, 2 write, 4 free.
constexpr int light_range_migrating = 1;
constexpr int light_range_level = 0;
void write_ls(byte_writer &out, const light_record *ls);
int maybe_write_ls(byte_writer *out, int range, bool write);
void save_light_sources(byte_writer &out, int mode, int range);
// Damaged bytes: false with a line in *error, nothing added.
bool load_light_sources(byte_reader &in, std::string *error);
// Points every record that holds an id at its owner; translate (may be
// null) maps a bones level's ids. An owner not found: false with a line in
// *error.
bool relink_light_sources(bool (*translate)(uint32_t stored, uint32_t *restored), std::string *error);
void free_all_light_sources();

// The manifest rows: the level's light sources and the game's.
void save_level_light_sources(byte_writer &out);
bool restore_light_sources(byte_reader &in, std::string *error);
void free_level_light_sources();
void save_global_light_sources(byte_writer &out);

// Burning. begin_burn lights the object (already_lit: it was burning
// before, as when a stage ends) with its burn timer to its next warning;
// end_burn puts it out, with its timer when it has one.
void begin_burn(object *o, bool already_lit);
void end_burn(object *o, bool timer_attached);
// The burn timer's action and clean-up (the argument is the object).
void burn_object(void *argument, int64_t due);
void cleanup_burn(void *argument, int64_t due);
