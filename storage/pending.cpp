// The least the end of the game does until saving and ending are built.

#include <cstdarg>
#include <cstdio>

#include "core/messages.h"
#include "frontend/system_glue.h"
#include "storage/game_end.h"

// Will free the game's data first; for now ends through the final wait.
void finish_and_exit(int status) { end_program(status); }

// Will draw the tombstone with the player's name, gold, death and year.
void compose_tombstone(int, int) {}

// Will also log the panic and try an emergency save; for now reports and ends.
void panic(const char *format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    raw_print_formatted("%s", line);
    finish_and_exit(1);
}
