#pragma once
// Lock files: a file shared between games (the score list, the log, the game
// lock) is guarded by "<name>_lock" in the lock area, held open exclusively.

// Nonzero when the lock is held; at most attempts - 1 tries, 50 ms apart.
int lock_named_file(const char *name, int area, int attempts);
void unlock_named_file(const char *name);
// Lets go of the lock held now, if any: for a start that ends while it
// holds one (the window closed at a question asked under the game lock).
void unlock_held_named_file();
