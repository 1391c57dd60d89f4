#pragma once
// Opening the game window, the window procedure, the key ring and the final wait.

#include <cstdint>

#include "platform/platform.h"

// 255 key codes at most: full when write + 1 == read (mod 256). 0 is never stored.
struct key_ring_state {
    uint8_t codes[256];
    uint8_t read;
    uint8_t write;
};
extern key_ring_state key_ring;

// Set from window creation until the final wait: while set, closing the window
// only asks the game to quit.
extern bool game_running;

constexpr int quit_command_key = 0xF1;  // Meta-q
// A close request (the close box, File > Quit, Alt+q) not yet taken by the
// command prompt.
extern bool close_requested;

// Menu commands.
constexpr int command_quit = 100;
constexpr int command_raster_double = 201;
constexpr int command_raster_skip = 202;
constexpr int command_about = 300;

void key_ring_push(int code);
bool key_ring_empty();
// The oldest code, or 0 when the ring is empty.
int key_ring_pop();

// The byte a translated key gives (0: none): the key's row, the column chosen
// by Ctrl, else Shift, else plain, the table by number_pad. The dedicated
// cursor keys ignore Num Lock; a keypad key gives its digit (Delete its '.')
// while Num Lock is on.
int translate_key(plat_key key, bool keypad, bool shift, bool ctrl, bool num_lock, bool number_pad);

// Splits a command line into at most 32 arguments, the first "Troxdelve.EXE";
// double quotes group words and are removed; empty arguments are dropped. The
// arguments point into line, which is changed in place.
constexpr int max_arguments = 32;
int split_command_line(char *line, char *argv[max_arguments]);

void window_procedure(const plat_event &event);
// Starts the platform layer and opens the game window for the command line,
// whose arguments land in argv (at least max_arguments + 1 entries); false
// when the window system or the window cannot be had. The process entry
// (frontend/process_entry.h) runs the game after it.
bool open_shell(const char *command_line, int *argc, char **argv);

// Window-port operations of the shell. read_key serves every wait for a key
// (more-markers, pagers, menus, prompts): a pending close request ends each
// of them as ESC, and before the game runs it ends the program.
// read_command_key serves the command prompt: a close request comes as the
// quit command.
int read_key();
int read_command_key();
void poll_window_events();
// Waits for a key or a close, then ends the process: with the quit event's
// code when it has one, else with status.
[[noreturn]] void final_exit_wait(int status = 0);
