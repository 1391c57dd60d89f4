#pragma once
// The game lock: one running game per player name.

// Returns only when the game may go on; every other outcome ends the program.
void acquire_game_lock();
