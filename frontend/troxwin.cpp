// The "troxwin" window port: the record of 39 operations, the window records
// of the menu and text windows, and the operations of the text screen.

#include "frontend/troxwin.h"

#include <cstdlib>
#include <cstring>

#include "core/game.h"
#include "frontend/menus.h"
#include "frontend/message_window.h"
#include "frontend/prompts.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/status_panel.h"
#include "frontend/tile_map.h"
#include "frontend/window_port.h"
#include "platform/platform.h"
#include "storage/game_end.h"

// Slot i holds the window with id first_menu_window_id + i. A slot is free exactly when its kind
// is window_kind_free, which is 0, so the zeroed array starts with all slots free. A slot in use
// owns its calloc'ed lines until free_window_record releases them.
window_record window_records[menu_window_count];
// Lowered wherever the whole screen is cleared, in close_port and blank_window, so that it does
// not claim a frame that has been wiped.
bool map_frame_drawn = false;

namespace {

const char *const banner[] = {
    "Troxdelve v0.03",
    "Down through the dark to the Amulet,",
    "and back up into the light.",
    "Good luck, and mind the stairs.",
};

// Works on a free slot too, since free does nothing with a null pointer. Assigning an empty record
// drops the stale pointer and marks the slot free in one step.
void free_window_record(window_record &w) {
    std::free(w.lines);
    w = window_record{};
}

void open_port(int *, char **) {
    for (const char *line : banner) troxwin_raw_text(line);
    // An empty string still uses up a row: write_text_screen blanks a whole row for it.
    troxwin_raw_text("");
    // Menus left from an earlier opening are dropped here, so their old ids no longer resolve in
    // menu_window_record.
    for (window_record &w : window_records) free_window_record(w);
    windows_up = true;
}

void close_port(const char *final_text) {
    for (window_record &w : window_records)
        if (w.kind != window_kind_free) free_window_record(w);
    windows_up = false;
    // The cleared screen holds no map: the view's animation stops with it.
    stop_tile_animation();
    map_frame_drawn = false;
    clear_screen();
    if (final_text && *final_text) {
        // The raw text presents the screen itself; only without a text does the cleared screen
        // need its own present.
        troxwin_raw_text(final_text);
    } else {
        present();
    }
}

void do_nothing() {}

// The message and status windows use their type as their id and the map has one fixed id; only
// menu and text windows take a slot. The result is -1 for an unknown type, when all slots are
// taken, or when memory runs out.
int open_window(int type) {
    switch (type) {
        case window_type_message:
        case window_type_status:
            return type;
        case window_type_map:
            tile_map_open();
            return map_window_id;
        case window_type_menu:
        case window_type_text:
            for (int i = 0; i < menu_window_count; ++i) {
                window_record &w = window_records[i];
                if (w.kind != window_kind_free) continue;
                // The lines are allocated before the slot is written, so a failed allocation
                // leaves the slot free.
                auto *lines = static_cast<menu_line *>(std::calloc(window_initial_capacity, sizeof(menu_line)));
                if (!lines) return -1;
                // The window type is stored directly as the record's kind; it must not be 0, or
                // the slot would still count as free.
                w = window_record{type, 0, 0, window_initial_capacity, 0, lines};
                return first_menu_window_id + i;
            }
            return -1;
        default:
            return -1;
    }
}

void blank_window(int id) {
    switch (id) {
        case message_window_id: message_window_blank(); break;
        case status_window_id: status_panel_blank(); break;
        case map_window_id: tile_map_blank(); break;
        case text_screen_id:
            place_text_cursor(-1, 0);
            clear_screen();
            map_frame_drawn = false;
            break;
        default:
            break;
    }
    if (id <= text_screen_id) present();
}

void show_window(int id, bool) {
    if (id == message_window_id) message_window_show();
    else if (id == map_window_id) tile_map_show();
    else if (menu_window_record(id)) menu_show(id);
}

// After this the slot can be handed out again by open_window, so a closed id may soon name a
// different window.
void close_window(int id) {
    if (window_record *w = menu_window_record(id)) free_window_record(*w);
    else if (id == map_window_id) stop_tile_animation();
}

void place_cursor(int id, int x, int y) {
    if (id == map_window_id) tile_map_place_cursor(x, y);
    else if (id == text_screen_id) place_text_cursor(x, y);
}

// The text at the cursor, the rest of its row blanked, then the next row.
void write_text_screen(int attribute, const char *text) {
    // text_out moves the cursor, and the test below relies on that. Column 0 after a non-empty
    // text means the row was filled exactly, and blanking then would wipe the following row.
    text_out(text, attribute ? text_inverse : 0);
    if (text_cursor.byte_column != 0 || *text == '\0') {
        char blanks[text_columns + 1];
        // The cursor counts bytes, two to a column, so half of the remaining bytes is the number
        // of blanks. The buffer relies on half of plane_row_bytes being no more than text_columns.
        int n = (plane_row_bytes - text_cursor.byte_column) / 2;
        std::memset(blanks, ' ', static_cast<size_t>(n));
        blanks[n] = '\0';
        text_out(blanks, 0);
    }
    present();
}

void write_text(int id, int attribute, const char *text) {
    if (!text) return;
    if (id == message_window_id) message_window_write(attribute, text);
    else if (id == status_window_id) status_panel_write(attribute, text);
    else if (id == text_screen_id) write_text_screen(attribute, text);
    else if (menu_window_record(id)) menu_write_line(id, attribute, text);
}

void draw_glyph(int id, int x, int y, int glyph) {
    if (id == map_window_id) tile_map_draw_glyph(x, y, glyph);
}

void keep_in_view(int, int) {}
void keypad_mode_changed(int) {}
void option_changed(const char *) {}

// Only keys are delivered; the three output parameters stay untouched.
int read_key_or_click(int *, int *, int *) { return read_command_key(); }

// The pause is cut into five short sleeps so that window events are still handled during it.
void pause_output() {
    for (int i = 0; i < 5; ++i) {
        poll_window_events();
        plat_sleep(10);
    }
}

}  // namespace

// Gives nullptr both for ids outside the menu range and for closed windows, so show, write and
// close requests for a stale id fall through without effect.
window_record *menu_window_record(int id) {
    if (id < first_menu_window_id || id > last_menu_window_id) return nullptr;
    window_record &w = window_records[id - first_menu_window_id];
    return w.kind == window_kind_free ? nullptr : &w;
}

namespace {

// Raw text may hold line breaks (the usage text does): each part is a line.
void raw_lines(const char *text, int attribute) {
    if (!text) text = "";
    char line[text_columns * 8];
    for (;;) {
        const char *end = std::strchr(text, '\n');
        size_t n = end ? static_cast<size_t>(end - text) : std::strlen(text);
        // A longer line is cut to fit the buffer, and the rest of it up to the next break is lost,
        // because text then moves on past that break.
        if (n >= sizeof line) n = sizeof line - 1;
        std::memcpy(line, text, n);
        line[n] = '\0';
        // Each line blanks the rest of its row, as text written to the text screen does.
        write_text_screen(attribute, line);
        // A text ending in a break yields one more, empty line: "a\n" writes "a" and then a blank
        // row.
        if (!end) break;
        text = end + 1;
    }
    present();
}

}  // namespace

void troxwin_raw_text(const char *text) { raw_lines(text, 0); }

void troxwin_raw_text_bold(const char *text) { raw_lines(text, 1); }

// The entries are matched to the members of window_port by position alone, so their order must
// follow that struct.
const window_port troxwin_port = {
    "troxwin",
    wc_hilite_pet | wc_player_selection,
    0,
    open_port,
    choose_character,
    prompt_player_name,
    poll_window_events,
    close_port,
    do_nothing,  // pause_port
    do_nothing,  // continue_port
    open_window,
    blank_window,
    show_window,
    close_window,
    place_cursor,
    write_text,
    show_text_file,
    menu_reset,
    menu_append_item,
    menu_finish,
    menu_run_pager,
    message_with_key,
    tile_map_inventory_changed,
    do_nothing,  // mark_output
    do_nothing,  // wait_output
    keep_in_view,
    draw_glyph,
    troxwin_raw_text,
    troxwin_raw_text_bold,
    read_key,
    read_key_or_click,
    do_nothing,  // sound_bell
    recall_message,
    query_answer_key,
    read_line,
    read_extended_command,
    keypad_mode_changed,
    pause_output,
    do_nothing,  // screen_begin
    do_nothing,  // screen_end
    compose_tombstone,
    option_changed,
};
