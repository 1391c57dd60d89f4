#pragma once
// The game proper's entry, its start-up state and the allocation routine.

#include <cstddef>
#include <cstdint>

// Start-up: choose the window port, find the game directory, read options
// and switches, take the lock, then restore a saved game or set up a new one.
void game_main(int argc, char **argv);
// The turn loop; it never returns (the game ends through the final exit wait).
[[noreturn]] void game_loop();

constexpr const char *program_name = "Murkdelve";

constexpr int player_name_size = 32;  // at most 31 characters
extern char player_name[player_name_size];
constexpr int lock_name_size = 256;
extern char lock_name[lock_name_size];
extern uint32_t game_pid;
// Raised when a game has been set up or restored; while nonzero a fatal
// error tries an emergency save.
extern int game_in_progress;

// The window ids of the game's fixed windows (-1 until opened).
extern int message_window;
extern int status_window;
extern int map_window;
extern int inventory_window;

// The player name that may enter debug mode: set at build time with
// -DTROX_DEBUG_NAME=\"...\", "quorin" by default. It is never shown or logged.
const char *configured_debug_name();
// Debug mode stays only for the debug name; any other name gets explore mode.
void apply_debug_name_rule();

void parse_switches(int argc, char **argv);
void print_usage();
void enter_game_directory(const char *dir, bool check_score_file);
// The folder of the running executable (with its separator), or "" when unknown.
const char *executable_folder(const char *argv0);
void open_game_windows();
void setup_new_game();
void greet_player(bool new_game);
// Allocates or ends the game with "Memory allocation failure; cannot get %u bytes".
void *checked_alloc(size_t n);
char *format_pointer(const void *p, char *buffer, size_t size);
void show_port_help();
// A player name replaced by another on entry (compared ignoring case), or
// the name itself.
const char *substitute_player_name(const char *name);
