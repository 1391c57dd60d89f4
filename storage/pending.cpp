// The least the end of the game does until saving and ending are built.

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "core/flags.h"
#include "frontend/window_port.h"
#include "core/file_areas.h"
#include "frontend/system_glue.h"
#include "storage/game_end.h"
#include "storage/save_io.h"

// Will free the game's data first; for now ends through the final wait.
void finish_and_exit(int status) { end_program(status); }

// Will draw the tombstone with the player's name, gold, death and year.
void compose_tombstone(int, int) {}

// Will run life saving, the disclosure questions, bones, the tombstone and
// the score list; for now tells how the hero died, deletes the level files
// and ends.
void end_game(int cause) {
    game_over = true;
    if (cause < 11) {
        char text[killer_text_size + 32];
        death_description(cause, text, sizeof text);
        if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
        std::strncat(text, ".", sizeof text - std::strlen(text) - 1);
        // The cause stays on the screen, with its more-marker, until the player has seen it.
        if (iflags.windows_ready && active_port.message_with_key) active_port.message_with_key(0, 2, text);
        else raw_print_formatted("%s", text);
    }
    level_files_delete_all();
    finish_and_exit(0);
}

// Will ask "Really quit?"; for now ends the game at once.
int quit_command() {
    end_game(cause_quit);
    return 0;
}


// Will read the score list; nothing is found until then.
object *name_from_score_file(object *) { return nullptr; }

// Will look for a bones file of the current level and load it; none until then.
bool load_bones() { return false; }
