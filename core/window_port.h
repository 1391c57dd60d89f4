#pragma once
// The window port: the one record of operations through which the game
// reaches the screen and the keyboard. The front end offers its ports when it
// is connected (connect_front_end); the game picks one by name
// (choose_window_port) and calls it through active_port.

#include <cstddef>
#include <cstdint>

// Window ids.
constexpr int message_window_id = 1;
constexpr int status_window_id = 2;
constexpr int map_window_id = 3;
constexpr int text_screen_id = 6;
constexpr int first_menu_window_id = 7;
constexpr int menu_window_count = 20;
constexpr int last_menu_window_id = first_menu_window_id + menu_window_count - 1;  // 26

// Window type codes of open_window.
constexpr int window_type_message = 1;
constexpr int window_type_status = 2;
constexpr int window_type_map = 3;
constexpr int window_type_menu = 4;
constexpr int window_type_text = 5;

// A caller's identifier of a menu item; 0 marks a line that cannot be chosen.
using menu_id = int32_t;
// One chosen item: its identifier and count (-1: all).
struct menu_pick {
    menu_id identifier;
    int32_t count;
};

// Capability bits of the first window-capability word.
constexpr uint32_t wc_hilite_pet = 1u << 1;
constexpr uint32_t wc_player_selection = 1u << 30;

// The text attribute of a bold line (the menus' heading option uses the same
// numbers: 1 bold, 4 underline, 7 inverse).
constexpr int text_attribute_bold = 1;

struct window_port {
    const char *name;
    uint32_t capabilities;
    uint32_t capabilities2;
    void (*open_port)(int *argc, char **argv);
    void (*choose_character)();
    void (*prompt_player_name)();
    void (*poll_window_events)();
    void (*close_port)(const char *final_text);
    void (*pause_port)();
    void (*continue_port)();
    int (*open_window)(int type);
    void (*blank_window)(int id);
    void (*show_window)(int id, bool blocking);
    void (*close_window)(int id);
    void (*place_cursor)(int id, int x, int y);
    void (*write_text)(int id, int attribute, const char *text);
    void (*show_text_file)(const char *file_name, bool complain);
    void (*menu_reset)(int id);
    void (*menu_append_item)(int id, int glyph, const menu_id *identifier, char accelerator,
                             char group_accelerator, int attribute, const char *text, bool preselected);
    void (*menu_finish)(int id, const char *prompt);
    int (*menu_run_pager)(int id, int how, menu_pick **result);
    int (*message_with_key)(int key, int how, const char *text);
    void (*inventory_changed)();
    void (*mark_output)();
    void (*wait_output)();
    void (*keep_in_view)(int x, int y);
    void (*draw_glyph)(int id, int x, int y, int glyph);
    void (*raw_text)(const char *text);
    void (*raw_text_bold)(const char *text);
    int (*read_key)();
    int (*read_key_or_click)(int *x, int *y, int *modifiers);
    void (*sound_bell)();
    int (*recall_message)();
    int (*query_answer_key)(const char *prompt, const char *choices, int default_answer);
    // The buffer holds size bytes; the answer is cut to fit.
    void (*read_line)(const char *prompt, char *buffer, size_t size);
    int (*read_extended_command)();
    void (*keypad_mode_changed)(int state);
    void (*pause_output)();
    void (*screen_begin)();
    void (*screen_end)();
    void (*draw_tombstone)(int window, int cause);
    void (*option_changed)(const char *option_name);
};

// The copy of the chosen port every call goes through.
extern window_port active_port;

// Port state.
extern bool windows_up;  // between open_port and close_port
// The count typed before the answer of the last query_answer_key whose
// choices hold '#': -1 when no digit was typed.
extern int answer_count;

// A port the front end offers, with what it sets up once chosen.
struct port_choice {
    const window_port *port;
    void (*init)();
};
// The ports on offer, ended by a row without a port; the front end sets it
// when it is connected. None are offered before that.
extern const port_choice *port_choices;

// Makes the port of that name (compared ignoring case) the active port.
void choose_window_port(const char *name);

// Asks whether a key is already waiting; this port always answers no.
extern int (*key_waiting)();
