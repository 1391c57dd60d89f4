// The least the game core does until its start-up, turn loop and message
// routines are built: open the port, echo keys, and end on the quit key.

#include <cstdarg>
#include <cstdio>

#include "core/game.h"
#include "core/messages.h"
#include "frontend/system_glue.h"
#include "frontend/window_port.h"

// Will run the whole start-up sequence; for now chooses and opens the port.
void game_main(int argc, char **argv) {
    choose_window_port("troxwin");
    active_port.open_port(&argc, argv);
}

// Will run the turn cycle; for now echoes each key until Meta-q or a close.
void game_loop() {
    constexpr int quit_key = 0xF1;
    for (;;) {
        int key = active_port.read_key();
        if (key == 0 || key == quit_key) end_program(0);
        char line[16];
        if (key >= 0x20 && key < 0x7F) std::snprintf(line, sizeof line, "%c", key);
        else if (key < 0x20) std::snprintf(line, sizeof line, "^%c", key + 0x40);
        else std::snprintf(line, sizeof line, "0x%02X", key);
        active_port.raw_text(line);
    }
}

// Will also honour the message history rules; formats into one 256-byte line.
void raw_print_formatted(const char *format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (active_port.raw_text) active_port.raw_text(line);
}
