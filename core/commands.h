#pragma once
// Reading and running commands.

// Reads one command (or repeats the saved one) and runs it; sets the flag
// that says whether it took time.
void dispatch_command(const char *saved_command);
// The last command, kept for counted repeats.
constexpr int saved_command_size = 256;
extern char saved_command[saved_command_size];
void add_wizard_commands();
// Empties the queue of keys pushed back for the next command.
void clear_pushed_keys();
// Empties both key queues: the pushed-back keys and the repeat keys.
void clear_key_queues();

// Inside the playing area: columns 1..79, rows 0..20.
inline bool within_map(int x, int y) { return x >= 1 && x <= 79 && y >= 0 && y <= 20; }
// Pushes a key back to be read as the next command key.
void push_command_key(int key);
// A one-key question through the window port; returns the key.
int ask_choice(const char *query, const char *choices, int default_answer);

// One row of the extended commands, typed by name after '#'.
struct ext_command_entry {
    const char *name;  // null: the end of the table
    const char *help;
    int (*handler)();  // nonzero when the command took time
    bool allowed_buried;
};
// 23 rows in alphabetical order ending with "?", then spare rows that the
// debug commands fill; the first row without a name ends the table.
constexpr int extended_command_rows = 34;
extern ext_command_entry extended_commands[extended_command_rows];
// Set while ^A replays the keys of the last command.
extern bool replaying;
