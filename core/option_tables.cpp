// The option tables, their defaults and start-up's setup_options, the mode
// setters and the window-capability tests.

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/config_file.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/option_handlers.h"
#include "core/options.h"
#include "core/random.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "objects/objects.h"

namespace {
// These three values fill the mode column of the two option tables below. set_option_mod_status
// accepts the range from option_mode_initial to option_mode_in_game, so m0 and m3 are also the
// lowest and highest mode a caller may set later.
constexpr int m0 = option_mode_initial;
// Rows that start at this mode do not stay there for good: the mode column is writable, and the
// setters at the end of the file can move a row up to m3 or down to m0 while the program runs.
constexpr int m2 = option_mode_shown;
constexpr int m3 = option_mode_in_game;
}  // namespace

// Boolean options in the order of the options menu and the option help.
bool_option bool_options[] = {
    // name             flag                     default  mode
    {"altmeta",         nullptr,                 true,    m2},
    {"ascii_map",       &iflags.ascii_map,       true,    m3},
    {"asksavedisk",     nullptr,                 false,   m0},
    {"autodig",         &gflags.autodig,         false,   m3},
    {"autopickup",      &gflags.autopickup,      true,    m3},
    {"autoquiver",      &gflags.autoquiver,      false,   m3},
    {"BIOS",            nullptr,                 false,   m0},
    {"checkpoint",      &gflags.checkpoint,      true,    m3},
    {"checkspace",      nullptr,                 false,   m0},
    {"cmdassist",       &iflags.cmdassist,       true,    m3},
    {"color",           &iflags.color,           true,    m3},
    {"confirm",         &gflags.confirm,         true,    m3},
    {"DECgraphics",     &iflags.DECgraphics,     false,   m3},
    {"eight_bit_tty",   &iflags.eight_bit_tty,   false,   m3},
    {"extmenu",         nullptr,                 false,   m0},
    {"fast_map",        nullptr,                 true,    m0},
    {"female",          &gflags.female,          false,   m2},
    {"fixinv",          &gflags.fixinv,          true,    m3},
    {"flush",           nullptr,                 false,   m0},
    {"fullscreen",      &iflags.fullscreen,      false,   m0},
    {"help",            &gflags.help,            true,    m3},
    {"hilite_pet",      &iflags.hilite_pet,      false,   m3},
    {"hidechoices",     &iflags.hidechoices,     false,   m3},
    {"IBMgraphics",     &iflags.IBMgraphics,     false,   m3},
    {"ignintr",         &gflags.ignintr,         false,   m3},
    {"large_font",      &iflags.large_font,      false,   m0},
    {"legacy",          &gflags.legacy,          true,    m2},
    {"lit_corridor",    &gflags.lit_corridor,    false,   m3},
    {"lootabc",         &iflags.lootabc,         false,   m3},
    {"Macgraphics",     nullptr,                 false,   m0},
    {"mail",            nullptr,                 true,    m0},
    {"menu_tab_sep",    &iflags.menu_tab_sep,    false,   m3},
    {"mouse_support",   &iflags.mouse_support,   true,    m2},
    {"news",            &iflags.news,            true,    m2},
    {"null",            &gflags.null_padding,    true,    m3},
    {"page_wait",       nullptr,                 false,   m0},
    {"perm_invent",     &gflags.perm_invent,     false,   m3},
    {"popup_dialog",    &iflags.popup_dialog,    false,   m3},
    {"prayconfirm",     &gflags.prayconfirm,     true,    m3},
    {"preload_tiles",   &iflags.preload_tiles,   true,    m2},
    {"pushweapon",      &gflags.pushweapon,      false,   m3},
    {"rasterskip",      &iflags.rasterskip,      true,    m3},
    {"rawio",           nullptr,                 false,   m0},
    {"rest_on_space",   &gflags.rest_on_space,   false,   m3},
    {"safe_pet",        &gflags.safe_pet,        true,    m3},
    {"sanity_check",    &iflags.sanity_check,    false,   m3},
    {"showexp",         &gflags.showexp,         false,   m3},
    {"showrace",        &iflags.showrace,        false,   m3},
    {"showscore",       nullptr,                 false,   m0},
    {"silent",          &gflags.silent,          true,    m3},
    {"softkeyboard",    &iflags.softkeyboard,    false,   m0},
    {"sortpack",        &gflags.sortpack,        true,    m3},
    {"sound",           &gflags.sound,           true,    m3},
    {"sparkle",         &gflags.sparkle,         true,    m3},
    {"standout",        &gflags.standout,        false,   m3},
    {"splash_screen",   &iflags.splash_screen,   true,    m2},
    {"tiled_map",       &iflags.tiled_map,       false,   m2},
    {"time",            &gflags.time,            false,   m3},
    {"timed_delay",     nullptr,                 false,   m3},
    {"tombstone",       &gflags.tombstone,       true,    m3},
    {"toptenwin",       &gflags.toptenwin,       false,   m3},
    {"travel",          &iflags.travel,          true,    m3},
    {"use_inverse",     &iflags.use_inverse,     false,   m3},
    {"verbose",         &gflags.verbose,         true,    m3},
    {"wraptext",        &iflags.wraptext,        false,   m3},
    {nullptr,           nullptr,                 false,   m0},
};
// The extra 1 is the closing row with the null name. The loops over this table stop at that name
// and not at a count, so a new option goes above the closing row, and bool_option_count must grow
// with it or the build stops here.
static_assert(std::size(bool_options) == bool_option_count + 1);

// Compound options in the order of the options menu and the option help,
// with the parser's rule for each: the shortest prefix that names the option
// and its handler. The font rows are taken by the parser's rule for every
// name beginning with "font", the menu keys by its menu-key rule.
compound_option compound_options[] = {
    // name                  description                                                    max  mode  min  handler
    {"align",                "your starting alignment (lawful, neutral, or chaotic)",         8, m2,   5, option_align},
    {"align_message",        "where the message window sits beside the map",                 20, m2,  13, option_align_message},
    {"align_status",         "where the status window sits beside the map",                  20, m2,  12, option_align_status},
    {"altkeyhandler",        "the alternative keyboard handler",                             20, m2,   4, option_altkeyhandler},
    {"boulder",              "the symbol to use for displaying boulders",                     1, m3,   7, option_boulder},
    {"catname",              "the name of your (first) cat (e.g., catname:Tabby)",           63, m2,   3, option_catname},
    {"disclose",             "the kinds of information to disclose at end of game",          12, m3,   7, option_disclose},
    {"dogname",              "the name of your (first) dog (e.g., dogname:Fang)",            63, m2,   3, option_dogname},
    {"dungeon",              "the symbols of the dungeon's features",                        42, m0,   2, option_dungeon},
    {"effects",              "the symbols of beams, sparkles and explosions",                30, m0,   2, option_effects},
    {"font_map",             "the font of the map window",                                   40, m2,   0, nullptr},
    {"font_menu",            "the font of menus",                                            40, m2,   0, nullptr},
    {"font_message",         "the font of the message window",                               40, m2,   0, nullptr},
    {"font_size_map",        "the size of the map window's font",                            20, m2,   0, nullptr},
    {"font_size_menu",       "the size of the menus' font",                                  20, m2,   0, nullptr},
    {"font_size_message",    "the size of the message window's font",                        20, m2,   0, nullptr},
    {"font_size_status",     "the size of the status window's font",                         20, m2,   0, nullptr},
    {"font_size_text",       "the size of the text windows' font",                           20, m2,   0, nullptr},
    {"font_status",          "the font of the status window",                                40, m2,   0, nullptr},
    {"font_text",            "the font of text windows",                                     40, m2,   0, nullptr},
    {"fruit",                "the name of a fruit you enjoy eating",                         32, m3,   2, option_fruit},
    {"gender",               "your starting gender (male or female)",                         8, m2,   4, option_gender},
    {"horsename",            "the name of your (first) horse (e.g., horsename:Silver)",      63, m2,   5, option_horsename},
    {"map_mode",             "how the map window draws the map",                             20, m2,   8, option_map_mode},
    {"menustyle",            "user interface for object selection",                          13, m3,   4, option_menustyle},
    {"menu_deselect_all",    "menu key that unselects every item",                            4, m0,   0, nullptr},
    {"menu_deselect_page",   "menu key that unselects the items on the page",                 4, m0,   0, nullptr},
    {"menu_first_page",      "menu key that shows the first page",                            4, m0,   0, nullptr},
    {"menu_headings",        "how menu headings stand out (bold, inverse or underline)",      9, m3,  12, option_menu_headings},
    {"menu_invert_all",      "menu key that flips every item",                                4, m0,   0, nullptr},
    {"menu_invert_page",     "menu key that flips the items on the page",                     4, m0,   0, nullptr},
    {"menu_last_page",       "menu key that shows the last page",                             4, m0,   0, nullptr},
    {"menu_next_page",       "menu key that shows the next page",                             4, m0,   0, nullptr},
    {"menu_previous_page",   "menu key that shows the page before",                           4, m0,   0, nullptr},
    {"menu_search",          "menu key that looks for an item by its text",                   4, m0,   0, nullptr},
    {"menu_select_all",      "menu key that selects every item",                              4, m0,   0, nullptr},
    {"menu_select_page",     "menu key that selects the items on the page",                   4, m0,   0, nullptr},
    {"monsters",             "the symbols of the monster classes",                           61, m0,   8, option_monsters},
    {"moretype",             "type of more",                                                  0, m3,   3, option_moretype},
    {"msghistory",           "number of top line messages to save",                           5, m2,   3, option_msghistory},
    {"msg_window",           "the kind of message window",                                    1, m0,   4, option_msg_window},
    {"name",                 "your character's name (e.g., name:Merlin-W)",                  32, m2,   4, option_name},
    {"number_pad",           "use the number pad",                                            1, m3,  10, option_number_pad},
    {"objects",              "the symbols of the object classes",                            18, m0,   7, option_objects},
    {"packorder",            "the inventory order of the items in your pack",                18, m3,   4, option_packorder},
    {"pettype",              "your preferred initial pet type",                               4, m2,   3, option_pettype},
    {"pickup_burden",        "maximum burden picked up before prompt",                       20, m3,   8, option_pickup_burden},
    {"pickup_types",         "types of objects to pick up automatically",                    18, m3,   8, option_pickup_types},
    {"player_selection",     "choose the character by dialog or by prompts",                 12, m2,  16, option_player_selection},
    {"race",                 "your starting race (e.g., Human, Elf)",                        32, m2,   4, option_race},
    {"role",                 "your starting role (e.g., Barbarian, Valkyrie)",               32, m2,   4, option_role},
    {"runmode",              "display frequency when `running' or `travelling'",              9, m3,   4, option_runmode},
    {"scores",               "the parts of the score list you wish to see",                  32, m3,   4, option_scores},
    {"scroll_amount",        "how many squares the map scrolls at its margin",               20, m2,  13, option_scroll_amount},
    {"scroll_margin",        "how near the edge the hero comes before the map scrolls",      20, m2,  13, option_scroll_margin},
    {"suppress_alert",       "suppress alerts about version-specific features",               8, m3,   4, option_suppress_alert},
    {"tile_width",           "the width of a tile in pixels",                                20, m2,  10, option_tile_width},
    {"tile_height",          "the height of a tile in pixels",                               20, m2,  11, option_tile_height},
    {"tile_file",            "the file that holds the tiles",                                70, m2,   9, option_tile_file},
    {"traps",                "the symbols of the traps",                                     23, m0,   2, option_traps},
    {"vary_msgcount",        "how many messages the message window shows at once",           20, m2,  13, option_vary_msgcount},
    {"windowcolors",         "the foreground and background colours of the windows",         80, m2,   7, option_windowcolors},
    {"windowtype",           "the window port to use",                                       16, m2,   3, option_windowtype},
    {"BGMfile",              "name of BGM file (played by MCI)",                             63, m2,   3, option_bgmfile},
    {nullptr,                nullptr,                                                         0, m0,   0, nullptr},
};
// As with the boolean table, the closing null row is counted on top of compound_option_count.
// set_option_mod_status walks the rows until it meets that null name, so without it the search for
// an unknown name would run off the end of the array.
static_assert(std::size(compound_options) == compound_option_count + 1);

// Options that only mean something when the window port offers the bit of
// its first capability word.
const capability_option capability_options[] = {
    // name                 bit
    {"ascii_map",           0x4},
    {"color",               0x1},
    {"eight_bit_tty",       0x4000000},
    {"hilite_pet",          0x2},
    {"popup_dialog",        0x1000000},
    {"player_selection",    0x40000000},
    {"preload_tiles",       0x10},
    {"tiled_map",           0x8},
    {"tile_file",           0x80},
    {"tile_width",          0x20},
    {"tile_height",         0x40},
    {"use_inverse",         0x100},
    {"align_message",       0x200},
    {"align_status",        0x400},
    {"font_map",            0x1000},
    {"font_menu",           0x8000},
    {"font_message",        0x2000},
    {"font_size_map",       0x20000},
    {"font_size_menu",      0x100000},
    {"font_size_message",   0x40000},
    {"font_size_status",    0x80000},
    {"font_size_text",      0x200000},
    {"font_status",         0x4000},
    {"font_text",           0x10000},
    {"map_mode",            0x10000000},
    {"scroll_amount",       0x2000000},
    {"scroll_margin",       0x400000},
    {"splash_screen",       0x800000},
    {"vary_msgcount",       0x800},
    {"windowcolors",        0x20000000},
    {"mouse_support",       0x80000000},
};
// There is no closing null row here, hence no extra 1: this table is walked with range-based loops
// that know its size. A row with a null name would be passed to strcmp by the lookups below.
static_assert(std::size(capability_options) == capability_option_count);

// The same against the port's second capability word.
const capability_option capability2_options[] = {
    // name            bit
    {"fullscreen",     0x1},
    {"softkeyboard",   0x2},
    {"wraptext",       0x4},
};
// The bits of this table belong to a different word from those above, so equal values do not
// clash: 0x1 is fullscreen here but color in the first table, and 0x4 is wraptext here but
// ascii_map there. A mask must go to the setter of its own word.
static_assert(std::size(capability2_options) == capability2_option_count);

// Menu command keys and their default keys.
const menu_key_option menu_key_options[] = {
    // name                  key
    {"menu_first_page",      '^'},
    {"menu_last_page",       '|'},
    {"menu_next_page",       '>'},
    {"menu_previous_page",   '<'},
    {"menu_select_all",      '.'},
    {"menu_deselect_all",    '-'},
    {"menu_invert_all",      '@'},
    {"menu_select_page",     ','},
    {"menu_deselect_page",   '\\'},
    {"menu_invert_page",     '~'},
    {"menu_search",          ':'},
};
// The count has to match exactly, with no closing row. The names repeat those of the compound
// table, whose menu key rows have no handler, so a menu key that is added or renamed needs the
// same change in both places.
static_assert(std::size(menu_key_options) == menu_key_option_count);

// Coins, amulets, weapons, armour, food, scrolls, spellbooks, potions,
// rings, wands, tools, gems, boulders and statues, iron balls, chains.
const uint8_t default_pack_order[18] = {12, 5, 2, 3, 7, 9, 10, 8, 4, 11, 6, 13, 14, 15, 16, 0, 0, 0};

namespace {

// Tells whether name begins with text, taking ASCII capitals and small letters as equal. The
// arguments are not interchangeable: the full option name comes first and the possibly shortened
// one second. So "font_map" matches the text "FONT", but "time" does not match the text "timed".
// Neither pointer may be null.
bool same_ignoring_case_prefix(const char *name, const char *text) {
    // Only the length of text limits the comparison. An empty text gives n = 0, the loop does not
    // run, and the answer is true for whatever name was passed.
    size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i) {
        char a = name[i], b = text[i];
        // Folding by hand covers A to Z only and does not depend on the locale. Other bytes, such
        // as digits, underscores and accented letters, have to be equal as they stand.
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        // This also ends the comparison when name is the shorter one: its closing 0 differs from
        // the character of text at that place, so nothing behind the end of name is read. For
        // "time" against "timed" that happens at i = 4, with 0 against 'd'.
        if (a != b) return false;
        if (a == '\0') break;
    }
    return true;
}

// Reads the options variable and the configuration file it calls for.
void read_option_sources() {
    // The first variable that is set wins, and the second is looked up only when the first does
    // not exist. A first variable that is set but empty still counts as set: it hides the second
    // and goes on to the last two calls of this function with an empty string.
    const char *value = std::getenv("MURKDELVEOPTIONS");
    if (!value) value = std::getenv("DELVEOPTIONS");
    if (!value) {
        load_config_file(nullptr);
        return;
    }
    // The first character decides whether the value names a file or lists options. A slash or
    // backslash is part of the path and is kept, while '@' is only a marker and is skipped:
    // "@my.cfg" loads "my.cfg". A relative name, or one that begins with a drive letter, therefore
    // needs the '@', or it is taken as a list of options.
    if (*value == '/' || *value == '\\' || *value == '@') {
        if (*value == '@') ++value;
        // A name this long would not fit the file name buffers: no file at all.
        if (std::strlen(value) < 128) load_config_file(value);
        // A value that names a file replaces the default configuration file and is not parsed as
        // options. This return is also reached when the name has 128 characters or more, and then
        // the defaults from setup_options stand.
        return;
    }
    // The file comes first and the variable's own options second, so that where both set the same
    // thing the variable has the last word. Swapping the two calls would let the file override it.
    load_config_file(nullptr);
    apply_option_string(value, true, false);
}

}  // namespace

// Puts the options in their start-up state in three stages: built-in defaults, then the user's
// sources through read_option_sources, then the steps that need the final fruit name. A new
// default belongs in the first stage; set after the sources are read, it would wipe out the user's
// choice.
void setup_options() {
    seed_random_from_clock();
    iflags.opt_booldup = nullptr;
    iflags.opt_compdup = nullptr;
    // Rows with a null flag are listed options without a variable behind them, so their default is
    // not stored anywhere. The other rows point into gflags and iflags; clear_option_state assigns
    // new values to those same objects, so the pointers stay good after it. Only the flags are set
    // here, and a mode changed by the setters below is left as it is.
    for (const bool_option *row = bool_options; row->name; ++row)
        if (row->flag) *row->flag = row->default_value;

    // The compound table has no column for defaults, so the starting values of options that are
    // not boolean are written out one by one from here on. A new compound option that needs a
    // starting value gets it here, before read_option_sources is called.
    gflags.scores_own = false;
    gflags.scores_top = 3;
    gflags.scores_around = 2;
    iflags.runmode = 1;
    iflags.msghistory = 20;
    iflags.menu_headings = 7;
    gflags.initial_role = gflags.initial_race = gflags.initial_gender = gflags.initial_alignment = -1;

    // The working tables are overwritten whole from the default ones, and each size is taken from
    // the destination, so a default table must be at least as large as its working table. Copying
    // after the sources are read would discard any symbol set there.
    std::memcpy(object_class_symbols, default_object_class_symbols, sizeof object_class_symbols);
    std::memcpy(monster_class_symbols, default_monster_class_symbols, sizeof monster_class_symbols);
    std::memcpy(warning_symbols, default_warning_symbols, sizeof warning_symbols);

    iflags.boulder_symbol = 0;
    iflags.travel_x = iflags.travel_y = 255;
    gflags.warning_level = 1;
    gflags.warned_of_flags = 0;

    // The size is that of the destination, so gflags.packorder must not be larger than the 18
    // bytes of default_pack_order. The table names 15 classes and fills the last three bytes with
    // 0, which mark the end of the order.
    std::memcpy(gflags.packorder, default_pack_order, sizeof gflags.packorder);
    std::memset(gflags.pickup_types, 0, sizeof gflags.pickup_types);
    gflags.pickup_burden = 2;
    // The order of these two calls matters: the whole array is zeroed first and then its first
    // five bytes become 'n', which leaves "nnnnn" with zeros in whatever follows. The other way
    // round, the zeros would erase the five answers.
    std::memset(gflags.disclose, 0, sizeof gflags.disclose);
    std::memset(gflags.disclose, 'n', 5);

    select_symbol_set(0);
    gflags.menustyle = 3;

    // The favourite fruit starts as the game's own fruit name, fetched after this call with false.
    // The matching call with true comes at the very end, once the sources have been read and the
    // favourite has been added.
    name_fruit_kind(false);
    const char *own = fruit_kind_name();
    // strcspn gives the position of the first comma, or the whole length when there is none, so
    // the name is cut before a comma: "fig,ripe" gives n = 3 and leaves "fig".
    size_t n = std::strcspn(own, ",");
    // A longer name is shortened to leave one byte for the closing 0. memcpy does not write that 0
    // itself, so the store at favourite_fruit[n] is needed, and this limit keeps it inside the
    // buffer.
    if (n > fruit_name_size - 1) n = fruit_name_size - 1;
    std::memcpy(favourite_fruit, own, n);
    favourite_fruit[n] = '\0';

    // Everything above is a default that this call may replace, and what follows uses the result.
    // The favourite fruit is the clearest case: it already holds the game's own name, so it is
    // usable even when no source names another.
    read_option_sources();

    // Added only now, because the name may have changed while the sources were read. Added
    // earlier, the default name would be entered in place of the one the user chose.
    add_fruit_name(favourite_fruit);
    name_fruit_kind(true);
}

// Changes the mode of one option, named in full or by its beginning and in either case. The first
// row that matches is changed and the search ends, so "font_size" reaches font_size_map and none
// of the other font sizes. A name that fits no row is ignored without a message.
void set_option_mod_status(const char *name, int mode) {
    // The mode is checked before the name, so a bad mode is reported even when name is null. The
    // test is a plain range, which relies on option_mode_initial being the lowest mode and
    // option_mode_in_game the highest.
    if (mode < option_mode_initial || mode > option_mode_in_game) {
        impossible("set_option_mod_status: status out of range %d.", mode);
        return;
    }
    if (!name) return;
    // Full names find their own row because a name that begins another one stands before it:
    // "time" comes before "timed_delay", as "align" comes before "align_message" in the compound
    // table. Keep that order when adding rows, or the shorter name will change the longer option.
    for (bool_option *row = bool_options; row->name; ++row) {
        if (same_ignoring_case_prefix(row->name, name)) {
            row->mode = mode;
            return;
        }
    }
    // Reached only when no boolean row matched, so the boolean table wins for a shared beginning:
    // "tile" changes tiled_map and leaves tile_width, tile_height and tile_file alone.
    for (compound_option *row = compound_options; row->name; ++row) {
        if (same_ignoring_case_prefix(row->name, name)) {
            row->mode = mode;
            return;
        }
    }
}

// Sets the mode of the options whose bits are in mask, by looking up their names and handing each
// to set_option_mod_status. The mode is checked here as well, so a bad one is reported once under
// this function's name, even for an empty mask, and not once for each matching row.
void set_wc_option_mod_status(uint32_t mask, int mode) {
    if (mode < option_mode_initial || mode > option_mode_in_game) {
        impossible("set_wc_option_mod_status: status out of range %d.", mode);
        return;
    }
    // The loop goes through the whole table because mask may hold several bits: 0x60 changes both
    // tile_width (0x20) and tile_height (0x40). Bits that have no row are passed over.
    for (const capability_option &row : capability_options)
        if (mask & row.bit) set_option_mod_status(row.name, mode);
}

// Works like set_wc_option_mod_status, but on the second capability word. The same number means
// other options here: a mask of 0x3 changes fullscreen and softkeyboard, where the first word
// would give color and hilite_pet.
void set_wc2_option_mod_status(uint32_t mask, int mode) {
    if (mode < option_mode_initial || mode > option_mode_in_game) {
        impossible("set_wc2_option_mod_status: status out of range %d.", mode);
        return;
    }
    for (const capability_option &row : capability2_options)
        if (mask & row.bit) set_option_mod_status(row.name, mode);
}

// Tells whether an option depends on the first capability word at all, whatever the active port
// offers. Unlike the mode setters it wants the full name in the exact case, so "Color" and "col"
// are both not found.
bool in_capability_table(const char *name) {
    for (const capability_option &row : capability_options)
        if (name && std::strcmp(row.name, name) == 0) return true;
    // A null name ends here too, since the loop tests the pointer before each strcmp.
    return false;
}

// Tells whether the active port offers the option's bit. With capabilities of 0x5 the answer is
// true for color (0x1) and ascii_map (0x4) and false for hilite_pet (0x2). The port is read at
// each call, so the answer changes when active_port does.
bool port_supports_option(const char *name) {
    for (const capability_option &row : capability_options)
        if (name && std::strcmp(row.name, name) == 0 && (active_port.capabilities & row.bit)) return true;
    // False has two meanings: the port lacks the bit, or the option is not in the table, as with
    // "autopickup", which needs no capability. A caller that must tell them apart asks
    // in_capability_table first.
    return false;
}

// Covers only the options of the second word. An option that depends on the first word, such as
// "color", gives false here, so a caller that wants to know about either word has to ask both
// functions.
bool in_capability_table2(const char *name) {
    for (const capability_option &row : capability2_options)
        if (name && std::strcmp(row.name, name) == 0) return true;
    return false;
}

// The name must be in the second table and its bit in capabilities2; the first word is not looked
// at. With capabilities2 of 0x4, wraptext is supported and fullscreen is not.
bool port_supports_option2(const char *name) {
    for (const capability_option &row : capability2_options)
        if (name && std::strcmp(row.name, name) == 0 && (active_port.capabilities2 & row.bit)) return true;
    return false;
}
