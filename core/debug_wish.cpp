// The debug-mode wish (^W): a wish with the verbose option off for its
// duration, then the load message.

#include "core/debug_commands.h"
#include "core/flags.h"
#include "core/messages.h"
#include "magic/magic.h"
#include "objects/objects.h"

int debug_wish_command() {
    if (!gflags.debug_mode) {
        show_message("Unavailable command '^W'.");
        return 0;
    }
    bool verbose = gflags.verbose;
    gflags.verbose = false;
    grant_wish();
    gflags.verbose = verbose;
    report_encumbrance_change();
    return 0;
}
