#pragma once
// The end of the game.

// Frees the game's data and ends the process through the front end's final wait.
[[noreturn]] void finish_and_exit(int status);
// Writes the tombstone picture into a text window.
void compose_tombstone(int window, int cause);
// An unrecoverable state: reports the formatted message, logs it, tries an
// emergency save and ends the game. Callers pass the program's own formats.
[[noreturn]] void panic(const char *format, ...) __attribute__((format(printf, 1, 2)));
