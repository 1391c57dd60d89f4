#pragma once
// The general timer queue: delayed events on objects, monsters, the level or
// the game, sorted by the turn they fall due. Each timer names its action by
// its row in the timer-function table, so that it can be written to save and
// level files and read back.

#include <cstdint>
#include <string>

struct object;
struct monster;
struct byte_writer;
struct byte_reader;

// The timer functions, by their row in the timer function table.
constexpr int timer_rot_organic = 0;
constexpr int timer_rot_corpse = 1;
constexpr int timer_revive_monster = 2;
constexpr int timer_burn_object = 3;
constexpr int timer_hatch_egg = 4;
constexpr int timer_fig_transform = 5;
constexpr int timer_function_count = 6;
// What a timer's argument is.
constexpr int timer_kind_level = 0;
constexpr int timer_kind_global = 1;
constexpr int timer_kind_object = 2;
constexpr int timer_kind_monster = 3;

// A timer's action and clean-up: called with the argument and the turn it
// fell due.
using timer_action = void (*)(void *argument, int64_t due);

// timer_entry flags: the argument is still the owner's stored id, waiting
// for relink_timers.
constexpr uint8_t timer_holds_id = 0x01;

struct timer_entry {
    timer_entry *next;
    int64_t due;          // the world clock's turn
    int32_t timer_id;     // serial number from timer_id_counter
    int16_t kind;         // timer_kind_*
    int16_t function;     // row of the timer function table
    void *argument;       // the object or monster, or a value for level and global timers
    uint32_t stored_id;   // with timer_holds_id: the owner's id read from a file
    uint8_t flags;
};

// The queue, earliest first; a timer started later comes first among equal
// due turns.
extern timer_entry *timer_queue;
// The next timer's serial number; starts at 1.
extern int32_t timer_id_counter;

// The name of a timer function's row ("rot_corpse"...), "unknown" outside the table.
const char *timer_function_name(int function);

// A timer of the function due in delay turns; an object timer is counted
// in the object's timer_count. A function outside the table ends the game.
bool start_timer(int32_t delay, int kind, int function, void *argument);
// Removes the first timer of the function with that argument, running its
// clean-up; the turn it would have fired, or 0 when there was none.
int64_t cancel_timer(int function, void *argument);
// Runs every timer whose turn has come, earliest first; an action may start
// or cancel timers.
void fire_due_timers();
// Every timer of the object goes (with its clean-ups), its count is 0.
void drop_object_timers(object *o);
// Each timer of from is started once more for to, due at the same turn.
void copy_object_timers(object *from, object *to);
// The timers of from now name to.
void obj_move_timers(object *from, object *to);

// Whether the object, the monster, the timer belong to the current level.
bool obj_is_local(const object *o);
bool mon_is_local(const monster *m);
bool timer_is_local(const timer_entry *t);

// The ranges of timers saved: the game's (those that are not local) and the
// current level's.
constexpr int timer_range_global = 1;
constexpr int timer_range_level = 0;
// save modes: bit 1 count, 2 write, 4 free.
constexpr int timer_save_count = 0x01;
constexpr int timer_save_write = 0x02;
constexpr int timer_save_free = 0x04;
constexpr int stored_timer_size = 24;

// The 24-byte stored record of one timer: an object's or monster's timer
// names its owner by id.
void write_timer(byte_writer &out, const timer_entry *t);
// The number of timers of the range, written when asked.
int count_or_write_timers(byte_writer *out, int range, bool write);
// The range's part of a file: for the game's range the id counter first,
// then the count and the records; with timer_save_free the range's timers
// go (their owners are being freed with them).
void save_timer_queue(byte_writer &out, int mode, int range);
// Reads a range's part into the queue; with adjust (a bones level) every due
// turn moves by delta. The owners' ids wait for relink_timers. Damaged bytes:
// false with a line in *error, nothing added.
bool load_timer_queue(byte_reader &in, int range, bool adjust, int64_t delta, std::string *error);
// Points every timer that holds an id at its object; translate (may be
// null) maps a bones level's ids to the restored ones. An owner that cannot
// be found, or a monster timer: false with a line in *error.
bool relink_timers(bool (*translate)(uint32_t stored, uint32_t *restored), std::string *error);
// Frees every timer, with no clean-ups.
void free_all_timers();

// The manifest rows: the level's timers and the game's.
void save_level_timers(byte_writer &out);
bool restore_level_timers(byte_reader &in, std::string *error);
void free_level_timers();
void save_global_timers(byte_writer &out);
bool restore_global_timers(byte_reader &in, std::string *error);
void reset_global_timers();

// Reports object timers whose object counts none.
void check_timer_sanity();

void schedule_egg_hatch(object *egg);
void cancel_egg_hatch(object *egg);
void hatch_egg(void *egg, int64_t due);
void schedule_figurine_change(object *figurine);

// The debug command "timeout": the timer queue; no time.
int show_timer_queue();
