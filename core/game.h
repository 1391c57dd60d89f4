#pragma once
// The game proper's entry points, called by the front end's process entry.

// Start-up: choose the window port, find the game directory, read options,
// then restore a saved game or set up a new one.
void game_main(int argc, char **argv);
// The turn loop; it never returns (the game ends through the final exit wait).
[[noreturn]] void game_loop();

// The window ids of the game's fixed windows (-1 until opened).
extern int message_window;
extern int status_window;
extern int map_window;
extern int inventory_window;
