#pragma once
// The two option records. gflags belongs to the game and is saved with it
// (its field order is part of the save format); iflags describes the
// interface and lives for the run only.

#include <cstddef>
#include <cstdint>
#include <string>

struct byte_writer;
struct byte_reader;

struct game_flags {
    bool autodig;
    bool autoquiver;
    bool novice;                 // set at creation, cleared by the first experience
    bool status_redraw;          // partial status redraw requested
    bool status_redraw_full;     // full status redraw requested
    bool confirm;
    bool debug_mode;
    bool scores_own;
    bool explore_mode;
    bool female;
    bool fight_prefix;           // the current command attacks whatever stands there
    bool friday_13th;
    bool help;
    bool ignintr;
    bool checkpoint;
    bool fixinv;
    bool legacy;
    bool lit_corridor;
    bool made_special_amulet;    // object creation made the one amulet the arch-villain wants
    bool monsters_moving;        // the monster driver is running
    bool last_command_took_time;
    bool running;                // the repeat count is a run or rush, not a command repeat
    bool bypass_marks_in_use;
    bool no_pickup;              // the current command was prefixed not to pick up
    bool null_padding;
    bool perm_invent;
    bool autopickup;
    bool pushweapon;
    bool rest_on_space;
    bool safe_pet;
    bool showexp;
    bool silent;
    bool sortpack;
    bool sound;
    bool sparkle;
    bool standout;
    bool time;
    bool tombstone;
    bool toptenwin;
    bool verbose;
    bool prayconfirm;
    int32_t scores_top;          // score-list entries shown from the top (default 3)
    int32_t scores_around;       // entries shown around the player's own (default 2)
    uint32_t next_id;            // next identifier of objects and monsters
    int32_t moon_phase;
    int32_t suppress_alert;
    int32_t villain_created;     // arch-villains alive: those created less those dead
    bool travel_in_progress;
    int32_t run_mode;            // 0 not running, 1 rush, 2 run, 3 number-pad run, 8 travel
    uint32_t warned_of_flags;    // monster-kind flags the hero is warned of
    int32_t warning_level;       // default 1
    int32_t djinn_created;
    int32_t ghosts_created;
    int32_t pickup_burden;       // 0 unencumbered .. 5 overloaded (default 2)
    uint8_t packorder[18];       // object classes, zero-terminated
    uint8_t pickup_types[18];    // object classes, zero-terminated; empty means all
    uint8_t disclose[6];         // inventory, attributes, vanquished, genocides, conduct; spare
    int32_t menustyle;           // 0 traditional, 1 combination, 2 partial, 3 full
    int32_t initial_role;        // -1 not chosen, -2 random, else the index
    int32_t initial_race;
    int32_t initial_gender;
    int32_t initial_alignment;
    bool random_character;
    int32_t pantheon;            // the role whose gods are the game's gods, -1 until chosen
};

// Indexes of the per-window font names and sizes in interface_flags.
constexpr int window_font_map = 0;
constexpr int window_font_message = 1;
constexpr int window_font_status = 2;
constexpr int window_font_menu = 3;
constexpr int window_font_text = 4;
constexpr int font_window_count = 5;
// Indexes of the window colours: foreground then background of each window.
constexpr int colour_menu_fg = 0;
constexpr int colour_menu_bg = 1;
constexpr int colour_message_fg = 2;
constexpr int colour_message_bg = 3;
constexpr int colour_status_fg = 4;
constexpr int colour_status_bg = 5;
constexpr int colour_text_fg = 6;
constexpr int colour_text_bg = 7;
constexpr int window_colour_count = 8;

struct interface_flags {
    bool DECgraphics;
    bool IBMgraphics;
    int32_t msghistory;          // default 20
    bool number_pad;             // the keypad moves; digits are directions
    bool news;
    bool windows_ready;          // the window port has opened its windows
    bool vision_ready;
    bool menu_tab_sep;
    bool pickup_prefix;          // a movement prefix came before the pick-up command
    bool number_pad_variant;     // number_pad was set to 2
    int32_t menu_headings;       // 1 bold, 4 underline, 7 inverse (default)
    int32_t dead_monsters;       // dead monsters waiting to be removed
    int *opt_booldup;            // repeat counters of the boolean options while a file is read
    int *opt_compdup;            // the same for the compound options
    uint8_t boulder_symbol;      // 0: the default symbol
    bool travel_first_step;
    uint8_t travel_x, travel_y;  // 255: none
    bool sanity_check;
    bool debug_choose_polymorph;
    bool rasterskip;             // black scan lines between plane rows
    bool hidechoices;
    int32_t moretype;            // 0 normal, 1 short, 2 minimum
    bool color;
    bool hilite_pet;
    bool ascii_map;
    bool tiled_map;
    bool preload_tiles;
    int32_t tile_width;
    int32_t tile_height;
    char *tile_file;             // heap copy, or null
    bool use_inverse;
    int32_t align_status;        // 1 left, 2 right, 3 top, 4 bottom; 0 default
    int32_t align_message;
    int32_t vary_msgcount;
    char *window_colours[window_colour_count];  // heap texts, or null (colour_* order)
    char *font_names[font_window_count];         // heap copies, or null (window_font_* order)
    int32_t font_sizes[font_window_count];
    int32_t scroll_amount;
    int32_t scroll_margin;
    int32_t map_mode;            // 0 tiles, 1 ascii4x6 .. 9 ascii10x18, 10 fit_to_screen
    int32_t player_selection;    // 0 dialog, 1 prompts
    bool splash_screen;
    bool popup_dialog;
    bool eight_bit_tty;
    bool mouse_support;
    bool fullscreen;
    bool softkeyboard;
    bool wraptext;
    bool cmdassist;
    bool large_font;
    bool lootabc;
    bool showrace;
    bool travel;
    int32_t runmode;             // 0 teleport, 1 run (default), 2 walk, 3 crawl
};

extern game_flags gflags;
extern interface_flags iflags;

// The background music file named by the BGMfile option (at most 62 characters).
constexpr int bgm_file_size = 63;
extern char bgm_file[bgm_file_size];

// The next identifier for an object or a monster (one counter for both, kept
// in gflags and saved with the game); 0 is never handed out.
uint32_t take_next_id();

// The game-state row of gflags: its 164 stored bytes. The reader refuses a
// short block, counters and modes out of range and class lists without their
// terminating zero, leaving gflags as it was.
constexpr size_t stored_game_flags_size = 164;
void save_game_flags(byte_writer &out);
bool restore_game_flags(byte_reader &in, std::string *error);
// Clears what play changes in gflags (the turn's marks, the shared id
// counter, the counts of made monsters, the pantheon) and keeps the options
// and the character choice, which are set before a game begins.
void reset_game_flag_counters();
