// The fatal-error path: the report, the emergency save of a game worth
// saving under the save name marked with ".e", the panic log, and the end.

#include <cstdarg>
#include <cstdio>

#include "core/file_areas.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/system_glue.h"
#include "core/window_port.h"
#include "dungeon/dungeon.h"
#include "storage/game_end.h"
#include "storage/save_game.h"

namespace {

int panic_entries = 0;
// The emergency save failed: the level files are all that is left of the game.
bool emergency_save_failed = false;

// Where the report of a panic is to be sent.
constexpr const char *bug_report_address = "the Troxdelve developers";

}  // namespace

bool game_worth_saving() {
    return !game_over && save_file_name()[0] && ledger_count() > 0 && hero.level.level > 0;
}

bool panic_in_progress() { return panic_entries > 0; }

bool panic_keeps_level_files() { return panic_entries > 0 && emergency_save_failed; }

void panic(const char *format, ...) {
    // A panic inside the panic (the emergency save failing hard, say) ends
    // at once: the level files stay for the recovery at the next start.
    if (panic_entries++) abort_game_process();
    if (windows_up) {
        raw_print_formatted("\r\nOops...");
        if (active_port.close_port) active_port.close_port(nullptr);
        windows_up = false;
    }
    // A panic while the save itself is written makes no second save: the
    // old save file and the level files are kept as they are.
    bool worth = game_worth_saving() && !save_in_progress();
    raw_print_formatted("%s", game_over ? "Postgame wrapup disrupted."
                              : !worth  ? "Program initialization has failed."
                                        : "Suddenly, the dungeon collapses.");
    if (!gflags.debug_mode) raw_print_formatted("Report the following error to \"%s\".", bug_report_address);
    else if (worth) raw_print_formatted("\nError save file being written.\n");
    game_over = true;
    bool saved = false;
    if (worth) {
        mark_emergency_save_name();
        saved = save_game_file() == 1;
        emergency_save_failed = !saved;
    }
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    raw_print_formatted("%s", line);
    write_panic_log("panic", line);
    if (worth) {
        if (saved) raw_print_formatted("The game was saved as %s.", save_file_name());
        else raw_print_formatted("The game could not be saved; its level files are kept for the next start.");
    }
    print_temp_folder_hint(0);
    if (gflags.debug_mode) abort_game_process();
    // The end writes the log line; after a failed save it keeps the level
    // files, which the next start rebuilds the game from.
    end_game(cause_panicked);
    finish_and_exit(1);
}
