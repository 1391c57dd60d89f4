#pragma once
// The executable's shell: the process entry, which connects the front end,
// opens the game window for the command line and runs the game.

// Runs the game for the command line; returns only when the game window
// cannot be opened.
int process_entry(const char *command_line);
