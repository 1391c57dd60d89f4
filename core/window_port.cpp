// The window-port registry: the active port, its state, and the choice of a
// port among those the front end offers.

#include "core/window_port.h"

#include <strings.h>

#include <cstdio>

#include "core/messages.h"
#include "core/system_glue.h"
#include "storage/game_end.h"

// Holds the one active port and fills it by copying the chosen row's record, so later calls need
// no table lookup. Until a choice is made its operations are null.
window_port active_port = {};
bool windows_up = false;
int answer_count = 0;

namespace {

// The end row alone, so a search stops at once.
const port_choice no_ports[] = {{nullptr, nullptr}};

void console_line(const char *text) {
    console_printf("%s\n", text);
}

int never_waiting() { return 0; }

}  // namespace

const port_choice *port_choices = no_ports;

int (*key_waiting)() = never_waiting;

void choose_window_port(const char *name) {
    for (const port_choice *row = port_choices; row->port; ++row) {
        if (name && strcasecmp(name, row->port->name) == 0) {
            active_port = *row->port;
            if (row->init) row->init();
            return;
        }
    }
    // With no port active, the list of choices still needs somewhere to go.
    if (!active_port.raw_text) active_port.raw_text = console_line;
    raw_print_formatted("Window type %s not recognized.  Choices are:", name ? name : "");
    for (const port_choice *row = port_choices; row->port; ++row)
        raw_print_formatted("        %s", row->port->name);
    // Still on the console fallback means no usable port, so the program ends; a port chosen
    // earlier stays active.
    if (active_port.raw_text == console_line) finish_and_exit(0);
    if (active_port.wait_output) active_port.wait_output();
}
