#pragma once
// The turn cycle's shared state: the turn counters, the multi-turn count,
// the occupation and the end of helplessness.

#include <cstdint>
#include <string>

struct byte_writer;
struct byte_reader;

// The turn number shown on the status line, and the one timers and object
// ages compare with; both grow by one a turn.
extern int64_t turn_count;
extern int64_t world_clock;

// Positive: the command repeats or the run goes on that many more times (80
// is never counted down); 0: a new command is read; negative: helpless.
extern int32_t multi_turns;
constexpr int32_t run_without_count = 80;
// The hero cannot act (asleep, paralysed, fainted from hunger, praying...).
inline bool hero_helpless() { return multi_turns < 0; }

// The occupation: called once per hero action; nonzero to continue.
using occupation_fn = int (*)();
extern occupation_fn current_occupation;
extern const char *occupation_text;
extern occupation_fn occupation_inner;
extern int32_t occupation_turns;

// Shown when helplessness ends ("You can move again." when none).
extern const char *wake_message;
// The hero's helplessness is sleep (so a noise or a blow may end it).
extern bool helpless_asleep;
// Run once when helplessness ends, then cleared.
extern void (*after_helpless_action)();

void start_occupation(occupation_fn fn, const char *text, bool counted);
void halt_occupation();
int set_multi_count(int n);
void resume_movement(const char *text);
int hostile_adjacent();

// The hero's movement gain for a new turn before the load class, and the
// load class's reduction of a gain.
int hero_movement_gain();
int reduce_gain_by_load(int gain, int load_class);
// One new turn: the world's and the hero's once-per-turn work.
void run_new_turn(int load_class);
// The monsters' phase after an action that took time.
void run_monster_phase();
// One pass of the loop body after the monsters' phase.
void run_loop_iteration();
// The work done once before the loop starts.
void start_game_loop();

// The turn counters as a section of the saved game state (32 bits each),
// and their values at the start of a game.
void save_turn_counters(byte_writer &out);
bool restore_turn_counters(byte_reader &in, std::string *error);
void reset_turn_counters();
// No count, occupation or helplessness under way and no shape change
// waiting: the state between turns at the start of a game.
void reset_occupation_state();
