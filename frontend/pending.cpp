// The least the message window, status panel, tile view, menus and prompts do
// until they are built.

#include <cstdio>
#include <cstring>

#include "frontend/shell.h"

#include "frontend/menus.h"
#include "frontend/message_window.h"
#include "frontend/prompts.h"
#include "frontend/screen.h"
#include "frontend/status_panel.h"
#include "frontend/tile_map.h"

// Will blank the two message rows and reset the message state.
void message_window_blank() { clear_message_rows(); }
// Will make the next message show the more-prompt first.
void message_window_show() {}
// Will show the line with the more-prompt rules; for now draws it on row 0.
void message_window_write(int, const char *text) {
    clear_message_rows();
    draw_text_cells(text, static_cast<int>(std::strlen(text)), 0, 0, plane_p2, plane_p2);
    present();
}
// Will wait for the dismissing key; for now shows the text as a message.
int message_with_key(int, int, const char *text) {
    message_window_write(0, text);
    return 0;
}
// Will page back through the message history.
int recall_message() { return 0; }

// Will blank the status panel.
void status_panel_blank() {}
// Will draw the hero's status from the game state.
void status_panel_write(int, const char *) {}

// Will blank the remembered tiles and the view.
void tile_map_blank() {}
// Will redraw the 9x9 view around the hero.
void tile_map_show() {}
// Will centre the view on the square.
void tile_map_place_cursor(int, int) {}
// Will store the square's tile, class and flags and mark the minimap.
void tile_map_draw_glyph(int, int, int) {}
// Will recompute the hero's outfit tile and redraw the view.
void tile_map_inventory_changed() {}
// Will start the 100 ms tile animation timer.
void start_tile_animation() {}
// Will stop the tile animation timer.
void stop_tile_animation() {}

// Will show a help or data file page by page.
void show_text_file(const char *, bool) {}
// Will empty the menu's lines.
void menu_reset(int) {}
// Will add a selectable or plain line.
void menu_append_item(int, int, const menu_id *, char, char, int, const char *, bool) {}
// Will assign accelerators and store the prompt.
void menu_finish(int, const char *) {}
// Will run the pager and return the chosen items.
int menu_run_pager(int, int, menu_pick **result) {
    if (result) *result = nullptr;
    return 0;
}
// Will add a line to a menu or text window.
void menu_write_line(int, int, const char *) {}
// Will show the window's lines in the pager without choosing.
void menu_show(int) {}

// Will run the role, race, gender and alignment selection screens.
void choose_character() {}
// Will ask for the player's name on the text screen.
void prompt_player_name() {}
// Will lay out the prompt by the message rules; for now shows it and waits
// for one of the choices (Enter, space or ESC take the default).
int query_answer_key(const char *prompt, const char *choices, int default_answer) {
    char line[128];
    std::snprintf(line, sizeof line, "%s [%s] ", prompt ? prompt : "", choices ? choices : "");
    message_window_write(0, line);
    for (;;) {
        int key = read_key();
        if (key == 0) return default_answer;
        if (!choices || !*choices) return key;
        if (key == 27 || key == 13 || key == ' ') {
            if (default_answer) return default_answer;
            continue;
        }
        if (std::strchr(choices, key)) return key;
    }
}
// Will edit a line after the prompt; for now answers as if ESC was typed.
void read_line(const char *, char *buffer, size_t size) {
    if (size >= 2) {
        buffer[0] = 27;
        buffer[1] = '\0';
    } else if (size == 1) {
        buffer[0] = '\0';
    }
}
// Will read an extended command name with completion; for now none.
int read_extended_command() { return -1; }
