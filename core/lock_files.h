#pragma once
// Lock files: a file shared between games (the score list, the log, the game
// lock) is guarded by "<name>_lock" in the lock area, held open exclusively.

// Nonzero when the lock is held; at most attempts - 1 tries, 50 ms apart.
int lock_named_file(const char *name, int area, int attempts);
void unlock_named_file(const char *name);
