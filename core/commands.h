#pragma once
// Reading and running commands: the key command table, counts and movement
// prefixes, directions, one-key questions, the extended commands typed after
// '#', and the two key queues behind ^A (do it again) and pushed-back keys.

#include <cstdint>

#include "core/map_geometry.h"

// ---------------------------------------------------------------------------
// Keys (core/commands.cpp).

// A control key's code (1..26) and a Meta key's (0x80 + the character).
constexpr int control_key(char c) { return c & 0x1F; }
constexpr int meta_key(char c) { return 0x80 | static_cast<unsigned char>(c); }
constexpr int escape_key = 0x1B;

// One row of the key command table.
struct command_entry {
    uint8_t key;                  // 0 ends the table
    bool allowed_buried;          // the command may be used while buried
    int (*handler)();             // nonzero when the command took time
    const char *occupation_text;  // set: with a count the command is an occupation
};
// 95 rows in the documented order, then the end row.
constexpr int key_command_count = 95;
extern const command_entry key_commands[];

// The direction tables, indexed by direction number: 0..7 the compass
// directions from west clockwise, 8 down ('>'), 9 up ('<').
constexpr int direction_count = 10;
extern const char letter_direction_keys[];      // "hykulnjb><"
extern const char number_pad_direction_keys[];  // "47896321><"
extern const int8_t direction_dx[direction_count];
extern const int8_t direction_dy[direction_count];
extern const int8_t direction_dz[direction_count];

// The last command: its key, the second key of a prefix, and the
// terminator. The main loop runs it again while a count lasts.
constexpr int saved_command_size = 256;
extern char saved_command[saved_command_size];
// Characters read before any key (the travel command's travel key, a map
// click's command); null when none are waiting.
extern const char *pending_command;
// The count of the last command, for ^A.
extern int last_count;
// The step the movement keys take: perform_move. Tests may record the steps
// in its place.
extern void (*hero_step)();

// Runs a command: the given one, or one read by read_count_and_command when
// none is given. Whether it took time goes to the main loop through
// gflags.last_command_took_time, a repeat through multi_turns.
void dispatch_command(const char *command);
// Reads a count, a command key and the second key of a prefix; returns the
// command (saved_command).
const char *read_count_and_command();
// The next character of a command: a pending command, then the key queues,
// then the window port.
int next_command_char();

// Sets hero.dx, hero.dy and hero.dz from a direction key of the active key
// string. 1 for a compass direction; 0 for up or down (dz set), for a key
// that is no direction (dz 0) and for a diagonal in grid-bug form.
int key_to_direction(int key);
// The direction number 0..7 whose dx and dy match, else -1.
int direction_index(int dx, int dy);
// Writes dx and dy of direction number i (0..7) into out[0] and out[1].
void direction_delta(int8_t out[2], int i);
// Replaces hero.dx, hero.dy with a random direction (an orthogonal one in
// grid-bug form).
void scramble_direction();
// The hero is stunned for direction purposes: a stun timeout, or a form
// that always staggers (the stalker and the bats).
bool staggering();
// Asks for a direction ("In what direction?" when prompt is null or begins
// with '^'); 1 with hero.dx, dy, dz set, 0 when cancelled or not a direction.
int ask_direction(const char *prompt);
// Asks for a direction and gives the square next to (x, y) that way in
// *out_x, *out_y: 0 with "Never mind." when cancelled, 0 with message (when
// given) when the square is off the map, else 1.
int pick_adjacent_square(const char *prompt, const char *message, int x, int y, int *out_x, int *out_y);
// Inside the playing area: columns 1..79, rows 0..20.
// A one-key question through the window port; returns the key. A query too
// long for the port's buffer is logged and cut. The answer is remembered for
// ^A; while ^A replays, the remembered answer is given without asking.
int ask_choice(const char *query, const char *choices, int default_answer);
// The text window that explains the direction keys, with the message and
// the control-key hint for key when given; false when no window opens.
bool show_direction_help(int key, const char *message);

// ---------------------------------------------------------------------------
// Extended commands and the key queues (core/extended_commands.cpp).

// One row of the extended commands, typed by name after '#'.
struct ext_command_entry {
    const char *name;  // null: the end of the table
    const char *help;
    int (*handler)();  // nonzero when the command took time
    bool allowed_buried;
};
// 23 rows in alphabetical order ending with "?", then 11 spare rows that the
// debug commands fill; the first row without a name ends the table.
constexpr int extended_command_base_rows = 23;
constexpr int extended_command_rows = 34;
extern ext_command_entry extended_commands[];
// The 10 debug-mode rows and their end row.
constexpr int wizard_command_count = 10;
extern const ext_command_entry wizard_commands[];
// Inserts the debug rows in alphabetical order before "?"; once, in debug mode.
void add_wizard_commands();

// The '#' command: asks for a name and runs its row.
int extended_command();
// The list of extended commands in a text window (row "?" and key M-?).
int show_extended_commands();

// Set while ^A replays the keys of the last command.
extern bool replaying;
constexpr int key_queue_size = 20;
// The next queued key: 0 while an occupation runs; while replaying the next
// remembered key, else the next pushed-back key; 0 when there is none.
int next_queued_key();
// next_queued_key, or a key from the window port when none is queued.
int get_command_key();
// Pushes a key back to be read as the next command key; 0 empties the queue.
void push_key(int key);
// Remembers a key of the current command for ^A (nothing while replaying);
// 0 empties both queues.
void remember_key(int key);
// Starts a replay: the remembered keys are read again from the first one.
// False when nothing is remembered.
bool rewind_remembered_keys();
// Empties the queue of keys pushed back for the next command.
void clear_pushed_keys();
// Empties both key queues: the pushed-back keys and the repeat keys.
void clear_key_queues();

// The small commands: the current form's special ability (M-m, #monster),
// explore mode (X) and the previous message (^P).
int monster_ability_command();
int explore_mode_command();
int previous_message_command();
