// The least the rest of the game core does until the code that owns each
// operation is written: files in the game folder, default options, and two
// commands (rest and quit).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/config_file.h"
#include "core/datalib.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/options.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/timeouts.h"
#include "core/timers.h"
#include "core/trail.h"
#include "core/turn_cycle.h"
#include "core/version.h"
#include "frontend/window_port.h"
#include "objects/object.h"
#include "storage/game_end.h"

// Will show the options' help text in a text window.
void show_option_help() {}
// Will ask with a menu of the classes; for now answers as if cancelled.
int choose_classes_menu(const char *, int, bool, const char *, char *) { return -1; }

#include "core/attributes.h"
#include "core/debug_commands.h"
#include "frontend/system_glue.h"
#include "core/light_sources.h"
#include "core/options.h"
#include "core/timers.h"
// Will show the options menu.
int options_menu_command() { show_message("The options menu is not available yet."); return 0; }
// Will sit with the options command: switches autopickup on or off.
int toggle_autopickup_command() {
    gflags.autopickup = !gflags.autopickup;
    if (!gflags.autopickup) {
        show_message("Autopickup: %s.", "OFF");
        return 0;
    }
    char classes[sizeof gflags.pickup_types + 1] = "";
    if (gflags.pickup_types[0]) oc_to_str(gflags.pickup_types, classes);
    char state[80];
    std::snprintf(state, sizeof state, "ON, for %s objects%s", classes[0] ? classes : "all", "");
    show_message("Autopickup: %s.", state);
    return 0;
}


