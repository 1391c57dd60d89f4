// The front end's glue to the game: the ports it offers, the program's ends
// after the final wait, and what the game tells the front end's insides.

#include "frontend/system_glue.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>

#include "core/messages.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/tile_map.h"
#include "frontend/window_port.h"
#include "platform/platform.h"

namespace {

const port_choice front_end_ports[] = {
    {&troxwin_port, nullptr},
    {nullptr, nullptr},
};

}  // namespace

void connect_front_end() { port_choices = front_end_ports; }

void fatal_error_exit(const char *format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (windows_up && active_port.screen_end) active_port.screen_end();
    bool tty_port = active_port.name && strncasecmp(active_port.name, "tty", 3) == 0;
    if (!tty_port && active_port.raw_text) {
        raw_print_formatted("%s\n", text);
    } else {
        console_printf("\n%s\n", text);
    }
    // In the game's window the message stays until a key or a close.
    if (game_running) final_exit_wait(1);
    plat_exit(1);
}

void end_program(int status) {
    std::fflush(stdout);
    final_exit_wait(status);
}

void object_kinds_changed() { build_object_tile_table(); }

void clear_screen_for_redraw() { clear_screen_bitmap(); }

int show_overview_map_window() { return show_overview_map(); }
