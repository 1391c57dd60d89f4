// The options command: one menu of the booleans, the compound options and
// the file areas with their current values; picked booleans are toggled
// and picked compound options asked for a new value, by a menu of their own
// or as text for the option parser. Also the autopickup toggle, the option
// help text and the class menu that pickup_types uses. None takes time.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/roles.h"
#include "core/version.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object_kinds.h"

namespace {

// Room for the rebuilt format: with the widest field allowed, "%s%-30s [%s]" is 12 characters and
// the end zero. The initial text, with its trailing spaces, needs 16 bytes.
constexpr int compound_format_size = 32;
// The compound line format: the name field grows to the longest name shown
// once the options menu has been built.
char compound_format[compound_format_size] = "%s%-15s [%s]   ";

// A word's place is the value stored in gflags.pickup_burden, 0 to 5. The value text and the pick
// menu both read this array, so reordering it changes what a stored number means. The menustyle,
// runmode and map_mode words below are tied to their values in the same way.
const char *const burden_words[] = {"unencumbered", "burdened", "stressed", "strained", "overtaxed", "overloaded"};
const char *const menustyle_words[] = {"traditional", "combination", "partial", "full"};
const char *const runmode_words[] = {"teleport", "run", "walk", "crawl"};
const char *const map_mode_words[] = {"tiles",     "ascii4x6",  "ascii6x8",   "ascii8x8",   "ascii16x8",    "ascii7x12",
                                      "ascii8x12", "ascii16x12", "ascii12x16", "ascii10x18", "fit_to_screen"};
// Runs parallel to disclose_letters and to the slots of gflags.disclose: slot 2 is "vanquished"
// with letter v. A change of order must be made in all of them.
const char *const disclose_names[] = {"inventory", "attributes", "vanquished", "genocides", "conduct"};
constexpr char disclose_letters[] = "iavgc";

// The moretype menu's texts: the short and minimum prompts are drawn with
// the font's own glyphs.
const char *const moretype_words[] = {"normal(--more--)", "short(\x83\x84\x85\x86)", "minimum(\x87\x88)"};

// A value outside the array gives an empty text, which compound_option_value_text later turns into
// "unknown".
const char *word_of(const char *const *words, int count, int value) {
    return value >= 0 && value < count ? words[value] : "";
}

// Treats a null pointer and an empty text alike, so callers may pass names that were never set.
const char *text_or(const char *text, const char *otherwise) { return text && *text ? text : otherwise; }

// Row index by exact name, or -1 when the table has no such row. add_compound_menu_line builds the
// menu identifier from it.
int compound_row(const char *name) {
    for (int i = 0; compound_options[i].name; ++i)
        if (std::strcmp(compound_options[i].name, name) == 0) return i;
    return -1;
}

// The capability tables act as a filter: a name found in neither passes, and a name found in one
// needs the port's bit for it. tell_port_of_change is stricter and requires the name to be in a
// table.
bool offered_by_port(const char *name) {
    if (in_capability_table(name) && !port_supports_option(name)) return false;
    if (in_capability_table2(name) && !port_supports_option2(name)) return false;
    return true;
}

// *area is written only when a name matches, so the caller must test the result before using it.
bool is_file_area_keyword(const char *name, int *area) {
    for (int a = 0; a < file_area_count; ++a)
        if (std::strcmp(file_area_menu_name(a), name) == 0) {
            *area = a;
            return true;
        }
    return false;
}

// The choice of a role, race, gender or alignment table row.
const char *choice_text(int32_t choice, const char *row_name) {
    // Random is tested first because -2 would otherwise fall under the negative values shown as
    // "(none)". Callers pass a null row name for an index outside their table, which also ends as
    // "(none)".
    if (choice == -2) return "random";
    if (choice < 0 || !row_name) return "(none)";
    return row_name;
}

// A window of the port, or -1 when it has none to give.
int open_port_window(int type) { return active_port.open_window ? active_port.open_window(type) : -1; }

// Adds text after what the buffer holds, cut to fit size. The buffer must already be
// zero-terminated, since its length is measured first.
void append(char *buffer, size_t size, const char *text) {
    size_t used = std::strlen(buffer);
    if (used < size) std::snprintf(buffer + used, size - used, "%s", text);
}

}  // namespace

// A chain of name tests in which the first match fills the buffer. The order matters where
// prefixes overlap: "font_size_" has to come before "font_", or "font_size_map" would be looked up
// as a font name with the suffix "size_map". A name that no branch takes leaves the buffer empty
// and ends as "unknown".
const char *compound_option_value_text(const char *name, char *buffer) {
    buffer[0] = 0;
    const size_t size = option_value_text_size;
    auto put = [&](const char *text) { std::snprintf(buffer, size, "%s", text ? text : ""); };
    // Zero stands for "not set" in these numeric options and is shown as "default".
    auto number_or_default = [&](int32_t n) {
        if (n) std::snprintf(buffer, size, "%d", static_cast<int>(n));
        else put("default");
    };
    int area = 0;
    if (!std::strcmp(name, "align_message") || !std::strcmp(name, "align_status")) {
        int32_t v = !std::strcmp(name, "align_message") ? iflags.align_message : iflags.align_status;
        // Indexed by the stored value: 1 left, 2 right, 3 top, 4 bottom. The values array in
        // run_dedicated_menu stores the same numbers, so the two must change together.
        static const char *const placements[] = {"default", "left", "right", "top", "bottom"};
        put(v >= 0 && v <= 4 ? placements[v] : "");
    } else if (!std::strcmp(name, "align")) {
        int32_t c = gflags.initial_alignment;
        // The range is checked before the table is read. Negative choices such as -2 therefore
        // pass a null row name, and choice_text decides the wording. Gender, race and role work
        // the same way.
        put(choice_text(c, c >= 0 && c < alignment_count ? alignment_table[c].adjective : nullptr));
    } else if (!std::strcmp(name, "gender")) {
        int32_t c = gflags.initial_gender;
        put(choice_text(c, c >= 0 && c < gender_count ? gender_table[c].adjective : nullptr));
    } else if (!std::strcmp(name, "race")) {
        int32_t c = gflags.initial_race;
        put(choice_text(c, c >= 0 && c < race_count ? race_table[c].noun : nullptr));
    } else if (!std::strcmp(name, "role")) {
        int32_t c = gflags.initial_role;
        put(choice_text(c, c >= 0 && c < role_count ? role_table[c].name_male : nullptr));
    } else if (!std::strcmp(name, "boulder")) {
        // With no symbol chosen, shows the symbol of the boulder's object class.
        char symbol = iflags.boulder_symbol ? static_cast<char>(iflags.boulder_symbol)
                                            : object_class_symbols[object_kinds[kind_boulder].object_class];
        std::snprintf(buffer, size, "%c", symbol);
    } else if (!std::strcmp(name, "catname")) {
        put(text_or(cat_name, "(none)"));
    } else if (!std::strcmp(name, "dogname")) {
        put(text_or(dog_name, "(none)"));
    } else if (!std::strcmp(name, "horsename")) {
        put(text_or(horse_name, "(none)"));
    } else if (!std::strcmp(name, "disclose")) {
        // Writes answer and category letter in pairs, with an unset slot shown as 'n'. With only
        // the first slot set to 'y' the text is "yi na nv ng nc". A pair takes at most a space,
        // two characters and the end zero, which fills the four bytes exactly.
        for (int i = 0; i < 5; ++i) {
            char pair[4];
            char answer = gflags.disclose[i] ? static_cast<char>(gflags.disclose[i]) : 'n';
            std::snprintf(pair, sizeof pair, "%s%c%c", i ? " " : "", answer, disclose_letters[i]);
            append(buffer, size, pair);
        }
    } else if (!std::strcmp(name, "dungeon") || !std::strcmp(name, "effects") || !std::strcmp(name, "traps") ||
               !std::strcmp(name, "monsters") || !std::strcmp(name, "objects") || !std::strncmp(name, "menu_", 5)) {
        // menu_headings shares the "menu_" prefix with the menu key options, so it has to be
        // picked out inside this branch to show its value.
        if (!std::strcmp(name, "menu_headings")) {
            int h = iflags.menu_headings;
            // The numbers are the text attributes that run_dedicated_menu stores and that
            // options_menu_command passes on when it adds its heading lines.
            put(h == 1 ? "bold" : h == 7 ? "inverse" : h == 4 ? "underline" : "unknown");
        } else {
            put("(to be done)");
        }
    } else if (!std::strncmp(name, "font_size_", 10)) {
        // The order of these words is the index into iflags.font_sizes; name + 10 skips the
        // "font_size_" prefix. A suffix that matches none of them leaves the buffer empty.
        static const char *const windows[] = {"map", "message", "status", "menu", "text"};
        for (int w = 0; w < font_window_count; ++w)
            if (!std::strcmp(name + 10, windows[w])) number_or_default(iflags.font_sizes[w]);
    } else if (!std::strncmp(name, "font_", 5)) {
        static const char *const windows[] = {"map", "message", "status", "menu", "text"};
        for (int w = 0; w < font_window_count; ++w)
            if (!std::strcmp(name + 5, windows[w])) put(text_or(iflags.font_names[w], "default"));
    } else if (!std::strcmp(name, "fruit")) {
        put(favourite_fruit);
    } else if (!std::strcmp(name, "msghistory")) {
        std::snprintf(buffer, size, "%u", static_cast<unsigned>(iflags.msghistory));
    } else if (!std::strcmp(name, "name")) {
        put(player_name);
    } else if (!std::strcmp(name, "map_mode")) {
        put(word_of(map_mode_words, 11, iflags.map_mode));
    } else if (!std::strcmp(name, "menustyle")) {
        put(word_of(menustyle_words, 4, gflags.menustyle));
    } else if (!std::strcmp(name, "number_pad")) {
        // Two flags make three states: off, on, and on with the variant. The variant is not looked
        // at while number_pad is off.
        put(!iflags.number_pad ? "0=off" : iflags.number_pad_variant ? "2=on, DOS compatible" : "1=on");
    } else if (!std::strcmp(name, "packorder")) {
        oc_to_str(gflags.packorder, buffer);
    } else if (!std::strcmp(name, "pickup_types")) {
        oc_to_str(gflags.pickup_types, buffer);
        // An empty class list means no restriction, so it reads "all" rather than falling through
        // to "unknown".
        if (!buffer[0]) put("all");
    } else if (!std::strcmp(name, "pettype")) {
        put(preferred_pet == 'c' ? "cat" : preferred_pet == 'd' ? "dog" : preferred_pet == 'n' ? "none" : "random");
    } else if (!std::strcmp(name, "pickup_burden")) {
        put(word_of(burden_words, 6, gflags.pickup_burden));
    } else if (!std::strcmp(name, "runmode")) {
        put(word_of(runmode_words, 4, iflags.runmode));
    } else if (!std::strcmp(name, "moretype")) {
        put(word_of(moretype_words, 3, iflags.moretype));
    } else if (!std::strcmp(name, "scores")) {
        // With 3 top, 2 around and own scores on, this reads "3 top/2 around/own".
        std::snprintf(buffer, size, "%d top/%d around%s", static_cast<int>(gflags.scores_top),
                      static_cast<int>(gflags.scores_around), gflags.scores_own ? "/own" : "");
    } else if (!std::strcmp(name, "scroll_amount")) {
        number_or_default(iflags.scroll_amount);
    } else if (!std::strcmp(name, "scroll_margin")) {
        number_or_default(iflags.scroll_margin);
    } else if (!std::strcmp(name, "tile_width")) {
        number_or_default(iflags.tile_width);
    } else if (!std::strcmp(name, "tile_height")) {
        number_or_default(iflags.tile_height);
    } else if (!std::strcmp(name, "vary_msgcount")) {
        number_or_default(iflags.vary_msgcount);
    } else if (!std::strcmp(name, "tile_file")) {
        put(text_or(iflags.tile_file, "default"));
    } else if (!std::strcmp(name, "player_selection")) {
        put(iflags.player_selection ? "prompts" : "dialog");
    } else if (!std::strcmp(name, "suppress_alert")) {
        // Three numbers are packed in the upper three bytes, highest first: 0x01020300 is shown as
        // "1.2.3". The lowest byte is not shown.
        uint32_t v = static_cast<uint32_t>(gflags.suppress_alert);
        if (!v) put("(none)");
        else std::snprintf(buffer, size, "%lu.%lu.%lu", (v >> 24) & 0xFFul, (v >> 16) & 0xFFul, (v >> 8) & 0xFFul);
    } else if (!std::strcmp(name, "windowtype")) {
        put(active_port.name);
    } else if (!std::strcmp(name, "windowcolors")) {
        // Unset entries become "def", so with no colours set the text is four pairs of "def/def".
        // The format below reads eight entries in table order.
        const char *c[window_colour_count];
        for (int i = 0; i < window_colour_count; ++i) c[i] = text_or(iflags.window_colours[i], "def");
        std::snprintf(buffer, size, "%s/%s %s/%s %s/%s %s/%s", c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    } else if (!std::strcmp(name, "BGMfile")) {
        put(text_or(bgm_file, "(none)"));
    } else if (is_file_area_keyword(name, &area)) {
        put(area_prefix(area));
    }
    // The one place where an empty result becomes "unknown". It covers unmatched names as well as
    // matched options whose text is empty, such as a fruit with no name.
    if (!buffer[0]) put("unknown");
    return buffer;
}

// Identifiers are the base plus row plus 1: with a base of 65, row 0 gives 66 and row 10 gives 76.
// options_menu_command undoes this sum to find the row again, so both sides must agree.
void add_compound_menu_line(int window, const char *name, int identifier_base) {
    char value[option_value_text_size];
    int row = compound_row(name);
    menu_id identifier = 0;
    if (identifier_base && row >= 0) identifier = identifier_base + row + 1;
    // A name without a table row keeps identifier 0 even when a base was given, so its line cannot
    // be picked. With a base of 0 the row is not needed, which lets file area names through to the
    // value text.
    if (identifier_base && row < 0) std::snprintf(value, sizeof value, "unknown");
    else compound_option_value_text(name, value);
    // Leaves 64 bytes beyond the longest value for the name, indent and brackets; longer text is
    // cut. compound_format must keep taking exactly three strings: indent, name and value.
    char line[option_value_text_size + 64];
    if (iflags.menu_tab_sep)
        std::snprintf(line, sizeof line, "%s\t[%s]", name, value);
    else
        std::snprintf(line, sizeof line, compound_format, identifier_base ? "" : "    ", name, value);
    active_port.menu_append_item(window, -1, &identifier, 0, 0, 0, line, false);
}

namespace {

// Identifier 0 marks a line that cannot be picked, which suits headings and blank lines.
void add_menu_text(int window, int attribute, const char *text) {
    menu_id none = 0;
    active_port.menu_append_item(window, -1, &none, 0, 0, attribute, text, false);
}

// Decides which booleans the menu shows. A row without a flag has no value to read and must be
// dropped here, because options_menu_command reads through the pointer straight after this test.
bool boolean_listed(const bool_option &o) {
    if (!o.flag) return false;
    if (!std::strcmp(o.name, "female")) return false;
    if (!gflags.debug_mode && (!std::strcmp(o.name, "sanity_check") || !std::strcmp(o.name, "menu_tab_sep")))
        return false;
    return offered_by_port(o.name);
}

// One pick from a menu of lettered items; the position of the pick counted
// from 1, or 0 when nothing was picked.
int pick_from(const char *prompt, const char *const *texts, int count, const char *letters) {
    // Having no window gives the same 0 as picking nothing, so callers simply leave the setting as
    // it was. letters must hold at least count characters.
    int window = open_port_window(window_type_menu);
    if (window < 0) return 0;
    active_port.menu_reset(window);
    for (int i = 0; i < count; ++i) {
        // Counting from 1 keeps the first item selectable, since 0 marks a plain line.
        menu_id id = i + 1;
        active_port.menu_append_item(window, -1, &id, letters[i], 0, 0, texts[i], false);
    }
    active_port.menu_finish(window, prompt);
    menu_pick *picks = nullptr;
    int n = active_port.menu_run_pager(window, 1, &picks);
    // The identifier is copied out before the pick array is freed. The array belongs to the caller
    // of menu_run_pager, and freeing a null pointer does nothing.
    int picked = n > 0 && picks ? picks[0].identifier : 0;
    std::free(picks);
    active_port.close_window(window);
    return picked >= 1 && picked <= count ? picked : 0;
}

// First a menu for several categories, then one question for each category picked. Cancelling one
// question leaves that category alone and goes on to the next.
void choose_disclosure() {
    int window = open_port_window(window_type_menu);
    if (window < 0) return;
    active_port.menu_reset(window);
    for (int i = 0; i < 5; ++i) {
        menu_id id = i + 1;
        active_port.menu_append_item(window, -1, &id, disclose_letters[i], 0, 0, disclose_names[i], false);
    }
    active_port.menu_finish(window, "Change which disclosure options categories:");
    menu_pick *picks = nullptr;
    int n = active_port.menu_run_pager(window, 2, &picks);
    // The category menu is closed before pick_from opens its own windows. The pick array outlives
    // the window and is freed after the loop.
    active_port.close_window(window);
    static const char *const answers[] = {"Never disclose and don't prompt", "Always disclose and don't prompt",
                                          "Prompt and default answer to \"No\"",
                                          "Prompt and default answer to \"Yes\""};
    // Parallel to answers: the first answer stores '-', the second '+', the third 'n' and the
    // fourth 'y'. These are the characters that compound_option_value_text shows before the
    // category letter.
    static constexpr char answer_letters[] = "-+ny";
    for (int i = 0; i < n && picks; ++i) {
        int category = picks[i].identifier - 1;
        if (category < 0 || category >= 5) continue;
        char prompt[80];
        std::snprintf(prompt, sizeof prompt, "Disclosure options for %s:", disclose_names[category]);
        int answer = pick_from(prompt, answers, 4, "abcd");
        if (answer) gflags.disclose[category] = static_cast<uint8_t>(answer_letters[answer - 1]);
    }
    std::free(picks);
}

// The compound options with a menu of their own; false for the others.
bool run_dedicated_menu(const char *name) {
    // Returning true means the option has a menu here, even if the player cancelled it, so the
    // caller does not go on to ask for text. In the branches that use pick_from, 0 skips the
    // assignment and a pick is turned into a stored value.
    int picked;
    if (!std::strcmp(name, "menustyle")) {
        // Picks count from 1 and stored values from 0: choosing "partial", the third item, stores
        // 2.
        if ((picked = pick_from("Select menustyle:", menustyle_words, 4, "tcpf"))) gflags.menustyle = picked - 1;
    } else if (!std::strcmp(name, "pickup_burden")) {
        if ((picked = pick_from("Select encumbrance level:", burden_words, 6, "ubsntl")))
            gflags.pickup_burden = picked - 1;
    } else if (!std::strcmp(name, "pickup_types")) {
        // The name goes to the parser without a value, and the parser's own question uses
        // choose_classes_menu.
        apply_option_string("pickup_types", false, false);
    } else if (!std::strcmp(name, "disclose")) {
        choose_disclosure();
    } else if (!std::strcmp(name, "runmode")) {
        if ((picked = pick_from("Select run/travel display mode:", runmode_words, 4, "trwc"))) iflags.runmode = picked - 1;
    } else if (!std::strcmp(name, "moretype")) {
        if ((picked = pick_from("Select more type:", moretype_words, 3, "nsm"))) iflags.moretype = picked - 1;
    } else if (!std::strcmp(name, "align_message") || !std::strcmp(name, "align_status")) {
        bool message = !std::strcmp(name, "align_message");
        char prompt[80];
        std::snprintf(prompt, sizeof prompt, "Select %s window placement relative to the map:",
                      message ? "message" : "status");
        static const char *const words[] = {"top", "bottom", "left", "right"};
        // Translates menu order into stored placement: "top" is pick 1, so values[0] stores 3,
        // which the value text shows as "top" again. The menu offers no way back to 0, the
        // default.
        static const int values[] = {3, 4, 1, 2};
        if ((picked = pick_from(prompt, words, 4, "tblr")))
            (message ? iflags.align_message : iflags.align_status) = values[picked - 1];
    } else if (!std::strcmp(name, "number_pad")) {
        static const char *const words[] = {"0 (off)", "1 (on)", "2 (on, DOS compatible)"};
        if ((picked = pick_from("Select number_pad mode:", words, 3, "abc"))) {
            // Pick 1 clears both flags, pick 2 sets number_pad alone and pick 3 sets both,
            // matching the three texts in compound_option_value_text.
            iflags.number_pad = picked > 1;
            iflags.number_pad_variant = picked == 3;
        }
    } else if (!std::strcmp(name, "menu_headings")) {
        static const char *const words[] = {"bold", "inverse", "underline"};
        // Attribute numbers in the order of the words above: choosing "inverse" stores 7.
        static const int values[] = {1, 7, 4};
        if ((picked = pick_from("How to highlight menu headings:", words, 3, "biu")))
            iflags.menu_headings = values[picked - 1];
    } else {
        // Tells options_menu_command to ask for the new value as a line of text.
        return false;
    }
    return true;
}

// Reports a change only for options listed in a capability table whose bit the port offers, and
// only if the port has a callback for it. Other options change without notice to the port.
void tell_port_of_change(const char *name) {
    bool listed = (in_capability_table(name) && port_supports_option(name)) ||
                  (in_capability_table2(name) && port_supports_option2(name));
    if (listed && active_port.option_changed) active_port.option_changed(name);
}

}  // namespace

// Builds the whole menu, runs it once, then applies the picks in the order returned. One
// identifier range serves both kinds of option: 1 to 65 for booleans, from 66 on for compounds,
// and 0 for lines that are just shown. Returning 0 means that no game time passes.
int options_menu_command() {
    int window = open_port_window(window_type_menu);
    if (window < 0) return 0;
    active_port.menu_reset(window);
    add_menu_text(window, iflags.menu_headings, "Booleans (selecting will toggle value):");
    char line[160];
    // The first pass lists options that can be seen but not changed, indented and with identifier
    // 0; the second lists those that can be picked.
    for (int pass = 0; pass < 2; ++pass) {
        int wanted = pass == 0 ? option_mode_shown : option_mode_in_game;
        for (int i = 0; bool_options[i].name; ++i) {
            const bool_option &o = bool_options[i];
            if (o.mode != wanted || !boolean_listed(o)) continue;
            const char *value = *o.flag ? "true" : "false";
            if (iflags.menu_tab_sep)
                std::snprintf(line, sizeof line, "%s\t[%s]", o.name, value);
            else
                std::snprintf(line, sizeof line, "%s%-13s [%s]", pass == 0 ? "    " : "", o.name, value);
            // The table index plus 1, not the position in the menu, so skipped rows do not disturb
            // the way back to the option.
            menu_id id = pass == 0 ? 0 : i + 1;
            active_port.menu_append_item(window, -1, &id, 0, 0, 0, line, false);
        }
    }
    add_menu_text(window, 0, "");
    add_menu_text(window, iflags.menu_headings, "Compounds (selecting will prompt for new value):");
    // The tab-separated layout needs no column width. Otherwise the name field is set before any
    // compound line is added, so that the lines align.
    if (!iflags.menu_tab_sep) {
        int longest = 0;
        for (int i = 0; compound_options[i].name; ++i) {
            const compound_option &c = compound_options[i];
            if (c.mode != option_mode_shown && c.mode != option_mode_in_game) continue;
            int n = static_cast<int>(std::strlen(c.name));
            // Names over 30 characters do not widen the field; they just overrun it on their own
            // line.
            if (n > longest && n <= 30) longest = n;
        }
        // Doubled percent signs survive as single ones: a longest name of 15 gives "%s%-15s [%s]".
        // The result stays in use after the menu closes.
        std::snprintf(compound_format, sizeof compound_format, "%%s%%-%ds [%%s]", longest);
    }
    // These four come first and cannot be picked, whatever their mode. The loop below skips them
    // so that they do not appear twice.
    for (const char *fixed : {"name", "role", "race", "gender"}) add_compound_menu_line(window, fixed, 0);
    for (int pass = 0; pass < 2; ++pass) {
        int wanted = pass == 0 ? option_mode_shown : option_mode_in_game;
        for (int i = 0; compound_options[i].name; ++i) {
            const compound_option &c = compound_options[i];
            if (c.mode != wanted || !offered_by_port(c.name)) continue;
            if (!std::strcmp(c.name, "name") || !std::strcmp(c.name, "role") || !std::strcmp(c.name, "race") ||
                !std::strcmp(c.name, "gender"))
                continue;
            // The base starts the compound identifiers right after the last possible boolean one,
            // which keeps the two ranges apart.
            add_compound_menu_line(window, c.name, pass == 0 ? 0 : bool_option_count);
        }
    }
    add_menu_text(window, 0, "");
    add_menu_text(window, iflags.menu_headings, "Variable playground locations:");
    for (int a = 0; a < file_area_count; ++a) add_compound_menu_line(window, file_area_menu_name(a), 0);

    active_port.menu_finish(window, "Set what options?");
    // Cleared before any pick is applied, so that the test at the end reacts to changes made
    // through this menu and not to an earlier one.
    need_redraw = false;
    menu_pick *picks = nullptr;
    int n = active_port.menu_run_pager(window, 2, &picks);
    // A negative count from a cancelled menu, or zero picks, skips the loop.
    for (int k = 0; k < n && picks; ++k) {
        int id = picks[k].identifier;
        if (id >= 1 && id <= bool_option_count) {
            const bool_option &o = bool_options[id - 1];
            if (!o.name || !o.flag) continue;
            // Toggling is done by building option text for the parser: a flag that is on gives
            // "!autopickup", one that is off gives "autopickup". The change thus follows the
            // parser's rules instead of being written here.
            std::snprintf(line, sizeof line, "%s%s", *o.flag ? "!" : "", o.name);
            apply_option_string(line, false, false);
            tell_port_of_change(o.name);
        } else if (id > bool_option_count && id <= bool_option_count + compound_option_count) {
            // Reverses the sum in add_compound_menu_line: identifier 66 gives row 0.
            const compound_option &c = compound_options[id - bool_option_count - 1];
            if (!run_dedicated_menu(c.name)) {
                char prompt[80], answer[128] = "";
                std::snprintf(prompt, sizeof prompt, "Set %s to what?", c.name);
                active_port.read_line(prompt, answer, sizeof answer);
                // A leading escape character abandons this option and continues with the next
                // pick, without telling the port. An empty answer is not a cancel; it reaches the
                // parser as the name and a colon.
                if (answer[0] == '\033') continue;
                // line holds 159 characters, so the longest answer of 127 and the colon leave 31
                // for the name.
                std::snprintf(line, sizeof line, "%s:%s", c.name, answer);
                apply_option_string(line, false, false);
            }
            // Also reached after a dedicated menu in which nothing was picked, so the port may be
            // told although the value is unchanged.
            tell_port_of_change(c.name);
        }
    }
    std::free(picks);
    active_port.close_window(window);
    // Waits until all picks are applied and the menu window is closed, so several changes cost one
    // redraw.
    if (need_redraw) redraw_command();
    return 0;
}

// Flips the flag first; the test after it therefore looks at the new state. The message names the
// classes picked up, or "all" when no class is listed.
int toggle_autopickup_command() {
    gflags.autopickup = !gflags.autopickup;
    if (!gflags.autopickup) {
        show_message("Autopickup: %s.", "OFF");
        return 0;
    }
    // Starts empty and is filled only when a class is set, so an empty text later selects the word
    // "all".
    char classes[sizeof gflags.pickup_types + 1] = "";
    if (gflags.pickup_types[0]) oc_to_str(gflags.pickup_types, classes);
    char state[80];
    std::snprintf(state, sizeof state, "ON, for %s objects%s", classes[0] ? classes : "all", "");
    show_message("Autopickup: %s.", state);
    return 0;
}

// Writes the help into a text window line by line. The option names and descriptions come from the
// tables, so a new row appears here without further work.
void show_option_help() {
    int window = open_port_window(window_type_text);
    if (window < 0) return;
    auto put = [&](const char *text) { active_port.write_text(window, 0, text); };
    char line[160];
    put("");
    put("                 Murkdelve Options Help:");
    put("");
    std::snprintf(line, sizeof line, "Set options as OPTIONS=<options> in %s", "defaults.md");
    put(line);
    put("or use `MURKDELVEOPTIONS=\"<options>\"' in your environment");
    put("(<options> is a list of options separated by commas)");
    put("or press \"O\" while playing and use the menu.");
    put("");
    put("Boolean options (which can be negated by prefixing them with '!' or \"no\"):");
    // The names joined with ", ", wrapped within 78 columns; the last
    // separator becomes a full stop.
    line[0] = 0;
    // Keeps an empty line from being written before the first name, however long that name is.
    bool first = true;
    for (int i = 0; bool_options[i].name; ++i) {
        const bool_option &o = bool_options[i];
        if (!o.flag) continue;
        if (!gflags.debug_mode && (!std::strcmp(o.name, "sanity_check") || !std::strcmp(o.name, "menu_tab_sep")))
            continue;
        // The 2 counts the separator that will follow the name: 70 characters and a name of 7 make
        // 79, so the line is written out and a new one begun.
        if (!first && std::strlen(line) + std::strlen(o.name) + 2 > 78) {
            put(line);
            line[0] = 0;
        }
        append(line, sizeof line, o.name);
        append(line, sizeof line, ", ");
        first = false;
    }
    size_t used = std::strlen(line);
    // Overwrites the last comma and ends the text there: "a, b, " becomes "a, b.". The length test
    // keeps the unsigned subtraction from wrapping when no name was listed.
    if (used >= 2) std::snprintf(line + used - 2, sizeof line - (used - 2), ".");
    put(line);
    put("");
    put("Compound options:");
    for (int i = 0; compound_options[i].name; ++i) {
        char quoted[48];
        std::snprintf(quoted, sizeof quoted, "`%s'", compound_options[i].name);
        // Looks one row ahead to end the list with a full stop. The row with the null name makes
        // that read valid for the last option.
        std::snprintf(line, sizeof line, "%-20s - %s%c", quoted, compound_options[i].description,
                      compound_options[i + 1].name ? ',' : '.');
        put(line);
    }
    put("");
    put("Some of the options can be set only before the game is started; those");
    put("items will not be selectable in the 'O' command's menu.");
    active_port.show_window(window, true);
    active_port.close_window(window);
}

// Builds one item per symbol and writes the picked symbols back as text. For a multiple choice,
// result is also input: it must hold a zero-terminated list on entry. It needs room for all picks
// and the end zero.
int choose_classes_menu(const char *prompt, int category, bool multiple, const char *symbols, char *result) {
    if (!prompt || !symbols) return 0;
    if (category != 0 && category != 1) {
        impossible("choose_classes_menu: invalid category %d", category);
        return 0;
    }
    int window = open_port_window(window_type_menu);
    // Having no window counts as cancelled, unlike the bad arguments above, which return 0.
    if (window < 0) return -1;
    active_port.menu_reset(window);
    // Object class items get the letters a to z, then A to Z. From the 53rd item on there is no
    // letter left, and the item keeps just its symbol as group key.
    char letter = 'a';
    bool letters_left = true;
    for (const char *s = symbols; *s; ++s) {
        // The symbol itself is the identifier, so no table is needed to translate picks back. The
        // unsigned cast keeps characters above 127 from becoming negative.
        menu_id id = static_cast<unsigned char>(*s);
        char text[80];
        char accelerator = 0, group = 0;
        if (category == 0) {
            int c = monster_class_of_symbol(*s);
            std::snprintf(text, sizeof text, "%s", c > 0 && c < monster_class_count ? monster_classes[c].description : "");
            // Monster classes are picked by their own symbol; object classes use a running letter
            // and carry the symbol as group key instead.
            accelerator = *s;
        } else {
            int c = object_class_of_symbol(*s);
            std::snprintf(text, sizeof text, "%c  %s", *s, c > 0 && c < class_count ? class_headings[c] : "");
            if (letters_left) {
                accelerator = letter;
                if (letter == 'z') letter = 'A';
                else if (letter == 'Z') letters_left = false;
                else ++letter;
            }
            group = *s;
        }
        // Reads the old contents of result, which are not overwritten until the menu has been run.
        bool preselected = multiple && result && std::strchr(result, *s);
        active_port.menu_append_item(window, -1, &id, accelerator, group, 0, text, preselected);
    }
    active_port.menu_finish(window, prompt);
    menu_pick *picks = nullptr;
    int n = active_port.menu_run_pager(window, multiple ? 2 : 1, &picks);
    active_port.close_window(window);
    // Cancelling leaves result as it was, whereas confirming with no picks empties it and returns
    // 0.
    if (n < 0) {
        std::free(picks);
        return -1;
    }
    if (result) {
        int k = 0;
        for (int i = 0; i < n && picks; ++i) result[k++] = static_cast<char>(picks[i].identifier);
        result[k] = 0;
    }
    std::free(picks);
    return n;
}
