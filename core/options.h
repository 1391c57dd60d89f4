#pragma once
// The options: the boolean, compound, window-capability and menu-key tables,
// their defaults (setup_options), the option-string parser with its value
// rules, the fruit list and the menu key map.

#include <cstddef>
#include <cstdint>
#include <string>

struct byte_writer;
struct byte_reader;

// Option modes.
constexpr int option_mode_initial = 0;  // only before the game starts
constexpr int option_mode_program = 1;  // set by the program only
constexpr int option_mode_shown = 2;    // shown in the options menu, not changeable
constexpr int option_mode_in_game = 3;  // settable during play

struct bool_option {
    const char *name;   // null on the end row
    bool *flag;         // null: recognised but not supported
    bool default_value;
    int mode;
};

// The parser's rule for one compound option: the option part (name and
// value, changed in place) and whether it was negated.
using option_handler = void (*)(char *part, bool negated);

struct compound_option {
    const char *name;   // null on the end row
    const char *description;
    int max_length;     // capacity of the field that receives the value
    int mode;
    int minimum;        // the shortest prefix of the name that selects the option
    option_handler handler;  // null: the parser takes the option by another rule
};

struct capability_option {
    const char *name;
    uint32_t bit;
};

struct menu_key_option {
    const char *name;
    char key;
};

// Each table ends with a row whose name is null.
constexpr int bool_option_count = 65;
constexpr int compound_option_count = 64;
constexpr int capability_option_count = 31;
constexpr int capability2_option_count = 3;
constexpr int menu_key_option_count = 11;
// Declared without their sizes, so that the tables' own files check their
// rows against the counts above.
extern bool_option bool_options[];
extern compound_option compound_options[];
extern const capability_option capability_options[];
extern const capability_option capability2_options[];
extern const menu_key_option menu_key_options[];
// The default inventory order: object class numbers, zero-terminated.
extern const uint8_t default_pack_order[18];

// Start-up: defaults, then the configuration file and the options variable.
void setup_options();
// The mode of the first boolean, else the first compound option whose name
// begins with the text (ignoring case).
void set_option_mod_status(const char *name, int mode);
// The same for every option of the first or second capability table whose
// bit is in the mask.
void set_wc_option_mod_status(uint32_t mask, int mode);
void set_wc2_option_mod_status(uint32_t mask, int mode);
// Whether the name is in a capability table, and whether the active window
// port offers its bit.
bool in_capability_table(const char *name);
bool port_supports_option(const char *name);
bool in_capability_table2(const char *name);
bool port_supports_option2(const char *name);

// Set when an option change needs the whole screen redrawn.
extern bool need_redraw;

// Applies a comma-separated option text: before the game starts (initial)
// or during play, from the configuration file or not. The options are
// applied from the last to the first; the text itself is not changed.
void apply_option_string(const char *text, bool initial, bool from_file);
// True when the text (with stop_at_value only up to the first ':' or '=',
// less trailing white space) has at least minimum characters and is a
// prefix of name, ignoring case.
bool option_name_matches(const char *text, const char *name, int minimum, bool stop_at_value);
// Allocates (on) or frees (off) the repeat counters of the options.
void set_option_dup_tracking(bool on);
// Counts an option named again in the configuration file and warns at the
// second time.
void count_option_repeat(const char *text, bool compound);
// Decodes backslash and caret escapes from source into destination (which
// may be source: the result is never longer). False when a numeric code is
// above 255; the destination then holds what was decoded before it.
bool decode_escapes(const char *source, char *destination);
// The default symbols of a zero-terminated string of object class numbers.
// destination holds at least as many bytes as classes does.
void oc_to_str(const uint8_t *classes, char *destination);
// The six warning symbols: each nonzero byte replaces the symbol at its place.
void set_warning_symbols(const uint8_t symbols[6]);

// The first letter of the race the race option named (0 when none did).
extern char option_race_letter;

// The fruits named in this game, each with its number.
constexpr int fruit_name_size = 32;  // at most 31 characters
struct fruit_record {
    char name[fruit_name_size];
    int number;
    fruit_record *next;
};
extern fruit_record *fruit_list;
extern char favourite_fruit[fruit_name_size];
extern int current_fruit;  // the number of the favourite fruit
// Adds a fruit name to the list and returns its number. Passing
// favourite_fruit itself first makes an ambiguous favourite "candied ..." and
// records the result as the current fruit.
int add_fruit_name(char *name);
void free_fruit_list();

// Sections of the saved game state: the role choice text, the favourite
// fruit's name and its number; and the fruit chain (fruits with a negative
// number are left out). The readers refuse damaged bytes and keep what was.
void save_choice_names(byte_writer &out);
bool restore_choice_names(byte_reader &in, std::string *error);
void save_fruit_chain(byte_writer &out);
bool restore_fruit_chain(byte_reader &in, std::string *error);
// Reads a fruit chain into a list of its own (a bones file's fruits); on
// damage nothing is kept and *error says why.
bool read_fruit_records(byte_reader &in, fruit_record **list, std::string *error);

// Everything the options and the configuration file set, back to nothing:
// both flag records, the names, the fruits, the menu key map, heap texts
// released.
void clear_option_state();

// The menu key map: up to 32 keys typed and the menu command keys they stand for.
constexpr int menu_key_map_size = 32;
// False when the map is full.
bool add_menu_key_alias(char key, char command);
// The command key of a typed key, or the key itself.
char menu_command_for_key(char key);
void clear_menu_key_map();

// The options command's help text and class menu (the parser's bad-syntax
// report and the pickup_types question use them).
void show_option_help();
// The current value of a compound option or file area as text ("unknown"
// when it would be empty); buffer holds option_value_text_size bytes.
constexpr int option_value_text_size = 128;
const char *compound_option_value_text(const char *name, char *buffer);
// One compound line of the options menu: with a base of 0 not selectable,
// else identified by the base plus the option's row counted from 1.
void add_compound_menu_line(int window, const char *name, int identifier_base);
// A menu of monster classes (category 0) or object classes (1) from symbols;
// picks go to result. Returns the number picked, 0, or -1 when cancelled.
int choose_classes_menu(const char *prompt, int category, bool multiple, const char *symbols, char *result);

// O: the options menu; @: autopickup on or off, with its message. Neither
// takes time.
int options_menu_command();
int toggle_autopickup_command();
