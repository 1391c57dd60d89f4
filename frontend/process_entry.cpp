// The process entry: the front end is connected, the game window opened for
// the command line, and the game's main and its loop run with the music on.

#include "frontend/process_entry.h"

#include "core/game.h"
#include "frontend/shell.h"
#include "frontend/sound.h"
#include "frontend/system_glue.h"

int process_entry(const char *command_line) {
    char *argv[max_arguments + 1] = {};
    int argc = 0;
    connect_front_end();
    if (!open_shell(command_line, &argc, argv)) return 1;
    game_main(argc, argv);
    start_music();
    game_loop();
}
