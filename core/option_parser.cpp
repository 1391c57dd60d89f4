// The option-string parser: one comma-separated text of options applied to
// the option records, with each option's value rule and messages; and the
// small services it uses (escape decoding, the fruit list, the menu key map,
// the repeat counters of the configuration file).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/config_file.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/option_handlers.h"
#include "core/options.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/version.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "objects/objects.h"

// Turns a comma-separated option text into settings in gflags, iflags and the name, symbol and
// fruit tables. apply_option_string stores the mode of the call, copies the text and hands its
// parts, last first, to apply_option_part, which strips blanks and negations and offers the part
// to the special and compound handlers, then to the menu keys, then to the booleans. The handlers
// share value_of and the report helpers, whose wording and refusals depend on parsing_initial and
// parsing_from_file, so those two flags must be set before a handler runs. The fruit list and the
// menu key map kept here are filled by options and by direct calls alike.
bool need_redraw = false;
fruit_record *fruit_list = nullptr;
// add_fruit_name compares against the address of this buffer: passing the buffer itself, not an
// equal text, makes the name the current fruit.
char favourite_fruit[fruit_name_size] = "";
// The number of a fruit record, not its place in the list; 0 means none, since record numbers
// start at 1.
int current_fruit = 0;
// The first character of the last accepted race value, in the case it was typed; 0 until there is
// one.
char option_race_letter = 0;

namespace {

// How the current text is parsed: before the game starts or during play,
// from the configuration file or not.
bool parsing_initial = false;
// Chooses which source a syntax error names and, together with parsing_initial, whether repeats
// are counted. Both flags keep their values after a parse, so a helper called later still sees the
// mode of the last one.
bool parsing_from_file = false;

// A part longer than this is refused whole.
constexpr size_t option_part_limit = 128;

// The menu key map: keys typed and the command keys they stand for.
char menu_keys_typed[menu_key_map_size + 1];
// Parallel to menu_keys_typed: the same index in both makes one pair. The extra byte in each
// leaves room for the terminator when the map is full.
char menu_keys_command[menu_key_map_size + 1];
// Runs from 0 to menu_key_map_size; entries at or beyond it are not searched.
int menu_key_pairs = 0;

// The counters are indexed by row number in the option tables, with one element more than the
// declared number of options.
constexpr int counter_rows_bool = bool_option_count + 1;
constexpr int counter_rows_compound = compound_option_count + 1;

// A fixed set, so the answer does not change with the locale, and a char with a negative value is
// simply no space, where std::isspace would need a cast first.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Compares at most n characters ignoring the case of letters; both texts
// may end earlier. True when they agree.
bool same_nocase(const char *a, const char *b, size_t n) {
    // Both texts are read in step, and a terminator in only one of them is a mismatch, so neither
    // is read past its end.
    for (size_t i = 0; i < n; ++i) {
        char x = to_lower_char(a[i]), y = to_lower_char(b[i]);
        if (x != y) return false;
        if (x == '\0') return true;
    }
    // The first n characters agree, whatever follows them; n = 0 gives true for any two texts.
    return true;
}

// Unlike same_nocase this needs equal lengths: "none" equals "NONE" but not "no".
bool equal_nocase(const char *a, const char *b) {
    for (;; ++a, ++b) {
        if (to_lower_char(*a) != to_lower_char(*b)) return false;
        if (*a == '\0') return true;
    }
}

// The length compared is the word's, so the text may run on: "status_x" begins with "status", but
// "stat" does not.
bool begins_nocase(const char *text, const char *word) { return same_nocase(text, word, std::strlen(word)); }

// A window port may leave this hook null; then the call does nothing.
void wait_for_output() {
    if (active_port.wait_output) active_port.wait_output();
}

// The decimal number at the start of the text, like atoi but held within
// the range of an int.
int number_of(const char *text) {
    while (is_space(*text)) ++text;
    // One sign is taken and the digits must follow it at once, so "- 5" gives 0, as does a text
    // with no digits.
    bool minus = false;
    if (*text == '-' || *text == '+') minus = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Stopping as soon as the limit is passed keeps the next multiplication by ten from
        // overflowing. 99999999999 ends at 2147483647, and with a minus sign at -2147483647.
        if (value > 2147483647LL) {
            value = 2147483647LL;
            break;
        }
    }
    return static_cast<int>(minus ? -value : value);
}

// Copies the text up to a comma, at most size - 1 characters.
void copy_name_part(char *to, size_t size, const char *from) {
    // size must be at least 1: size - 1 is unsigned, and the terminator is written in any case.
    size_t n = std::strcspn(from, ",");
    if (n > size - 1) n = size - 1;
    std::memcpy(to, from, n);
    to[n] = '\0';
}

// The caller owns the copy and releases it with std::free, as replace_heap_text does.
char *heap_copy(const char *text) {
    size_t n = std::strlen(text);
    char *copy = static_cast<char *>(checked_alloc(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

// The slot must hold null or a heap text, because its old content is freed first. The new text may
// not be the slot's own, which would be gone before it was copied.
void replace_heap_text(char **slot, const char *text) {
    std::free(*slot);
    *slot = heap_copy(text);
}

// ---- Reports ----

void report_bad_syntax(const char *text) {
    // In play a text starting with a small 'h' or a '?' counts as a request for help, so an
    // unknown option "hxyz" brings up the help as well. Before the game the same text is reported
    // like any other.
    if (!parsing_initial) {
        if (text[0] == 'h' || text[0] == '?')
            show_option_help();
        else
            show_message("Bad syntax: %s.  Enter \"?g\" for help.", text);
        return;
    }
    // Before play the two sources, configuration file and environment, get different wordings, so
    // that the player knows where to correct the text.
    if (parsing_from_file)
        print_notice("Bad syntax in OPTIONS in %s: %s.", config_file_name, text);
    else
        print_notice("Bad syntax in MURKDELVEOPTIONS: %s.", text);
    wait_for_output();
}

void reject_during_play(const char *name) {
    show_message("%s can be set only from MURKDELVEOPTIONS or %s.", name, config_file_name);
}

// with_value true produces "may not both have a value and be negated", false the plain "may not be
// negated".
void report_bad_negation(const char *name, bool with_value) {
    msg_the("%s option may not %sbe negated.", name, with_value ? "both have a value and " : "");
}

// The text after the first ':' or '=', or nullptr (reporting bad syntax for
// the whole part unless the value is optional) when there is none.
char *value_of(char *part, bool optional) {
    char *colon = std::strchr(part, ':');
    char *equals = std::strchr(part, '=');
    // Whichever separator comes first counts, so "name:a=b" has the value "a=b".
    if (!colon || (equals && equals < colon)) colon = equals;
    // The test itself steps past the separator. An empty value counts as none: for "name:" the
    // step lands on the terminator.
    if (!colon || !*++colon) {
        if (!optional) report_bad_syntax(part);
        return nullptr;
    }
    // The result points into the part and is neither empty nor owned by the caller; a handler that
    // keeps the text has to copy it.
    return colon;
}

// The value of an option that only the configuration sources may set.
char *initial_value_of(const char *name, char *part, bool optional) {
    // Tested before the part is searched, so in play even an option without a value gets this
    // refusal and not a syntax message.
    if (!parsing_initial) {
        reject_during_play(name);
        return nullptr;
    }
    return value_of(part, optional);
}

// ---- Value rules ----

// packorder: the classes named first, then the rest in their current order.
bool change_pack_order(const char *value) {
    // The new order is built aside and copied only at the end, so a refused value leaves the
    // current one alone. The first 0 ends the list, which is why n + 1 has to stay below the
    // array's size.
    uint8_t order[sizeof gflags.packorder] = {};
    size_t n = 0;
    auto in_list = [](const uint8_t *list, size_t size, int cls) {
        for (size_t i = 0; i < size && list[i]; ++i)
            if (list[i] == cls) return true;
        return false;
    };
    // Unless the value names '$' itself, class 12 is placed in front of everything the player
    // listed.
    if (!std::strchr(value, '$')) order[n++] = 12;
    for (const char *sp = value; *sp; ++sp) {
        int cls = object_class_of_symbol(*sp);
        // Refused are a symbol without a class, a class missing from the current order, a symbol
        // that comes again later in the value, and one more than fits.
        if (cls >= object_class_symbol_count || !in_list(gflags.packorder, sizeof gflags.packorder, cls) ||
            std::strchr(sp + 1, *sp) || n + 1 >= sizeof order)
            return false;
        order[n++] = static_cast<uint8_t>(cls);
    }
    // Classes not named follow in their former order. If the current order is 12, 3, 4, 5 and the
    // value names only class 5, the result is 12, 5, 3, 4.
    for (size_t i = 0; i < sizeof gflags.packorder && gflags.packorder[i]; ++i)
        if (!in_list(order, n, gflags.packorder[i]) && n + 1 < sizeof order) order[n++] = gflags.packorder[i];
    std::memcpy(gflags.packorder, order, sizeof order);
    return true;
}

// windowcolors: "window fg/bg" triples separated by white space.
bool set_window_colours(const char *value) {
    static const char *const long_names[] = {"menu", "message", "status", "text"};
    static const char *const short_names[] = {"mnu", "msg", "sts", "txt"};
    // The copy is cut up with terminators while the caller still needs the whole part for its
    // error report. A part has at most 128 characters, so nothing is lost in these 258 bytes.
    char text[option_part_limit * 2 + 2];
    std::snprintf(text, sizeof text, "%s", value);
    char *p = collapse_spaces(text);
    while (*p) {
        while (*p && is_space(*p)) ++p;
        if (!*p) return false;
        char *window = p;
        while (*p && !is_space(*p)) ++p;
        // A value that breaks off inside a triple is refused, but the triples before it have been
        // stored by then.
        if (!*p) return false;
        *p++ = '\0';
        while (*p && is_space(*p)) ++p;
        if (!*p) return false;
        char *foreground = p;
        while (*p && *p != '/') ++p;
        if (!*p) return false;
        *p++ = '\0';
        while (*p && is_space(*p)) ++p;
        if (!*p) return false;
        char *background = p;
        while (*p && !is_space(*p)) ++p;
        // The separator is skipped only if there is one, so the outer loop still finds the
        // terminator after the last triple.
        if (*p) *p++ = '\0';
        // Window w owns slots 2w and 2w + 1, foreground and background: "status" is w = 2 and uses
        // slots 4 and 5. A window name in neither list is passed over without a report.
        for (int w = 0; w < 4; ++w) {
            if (!equal_nocase(window, long_names[w]) && !equal_nocase(window, short_names[w])) continue;
            // The foreground runs up to the slash and may therefore hold a blank, as in "red
            // /blue"; such a colour is skipped and the slot keeps its old text.
            if (!std::strchr(foreground, ' ')) replace_heap_text(&iflags.window_colours[2 * w], foreground);
            if (!std::strchr(background, ' ')) replace_heap_text(&iflags.window_colours[2 * w + 1], background);
            break;
        }
    }
    return true;
}

void set_disclose(char *part, bool negated) {
    // Looked up as optional, because the option's name alone is a complete setting.
    char *value = value_of(part, true);
    if (value && negated) {
        report_bad_negation("disclose", true);
        return;
    }
    // No value means all five categories: 'y' for each, or '-' when negated. "none" is turned into
    // the negated form; a real negation cannot meet a value here, as that pair was refused above.
    if (!value || equal_nocase(value, "all") || equal_nocase(value, "none")) {
        if (value && equal_nocase(value, "none")) negated = true;
        for (int k = 0; k < 5; ++k) gflags.disclose[k] = negated ? '-' : 'y';
        return;
    }
    // The position of a letter here is its index in gflags.disclose, so this order is tied to that
    // array: 'v' is slot 2.
    static const char categories[] = "iavgc";
    static const char answers[] = "yn+-";
    char prefix = 0;
    bool bad = false;
    for (const char *p = value; *p; ++p) {
        char c = to_lower_char(*p);
        if (c == 'k') c = 'v';  // killed: vanquished
        if (const char *category = c ? std::strchr(categories, c) : nullptr) {
            // An answer character holds for the next category only, and '+' is used without one.
            // "yi -v a" sets slot 0 to 'y', slot 2 to '-' and slot 1 to '+'.
            gflags.disclose[category - categories] = static_cast<uint8_t>(prefix ? prefix : '+');
            prefix = 0;
        } else if (c && std::strchr(answers, c)) {
            // A second answer before a category replaces the first.
            prefix = c;
        } else if (c != ' ') {
            // Noted and reported once at the end; the valid categories around the bad character
            // still take effect.
            bad = true;
        }
    }
    if (bad) report_bad_syntax(part);
}

void set_scores(char *part, bool negated) {
    if (negated) {
        report_bad_negation("scores", false);
        return;
    }
    char *p = value_of(part, false);
    if (!p) return;
    while (*p) {
        // Each item starts from 1, so "top" without a number sets scores_top to 1. The value "5
        // top/2 around/!own" gives 5, 2 and false.
        int count = 1;
        if (is_digit_char(*p)) {
            // number_of does not move p, so the digits are skipped separately.
            count = number_of(p);
            while (is_digit_char(*p)) ++p;
        } else if (*p == '!') {
            // Only the 'o' item reads this flag; the two counts ignore it.
            negated = !negated;
            ++p;
        }
        while (*p == ' ') ++p;
        switch (*p) {
            case 't': case 'T': gflags.scores_top = count; break;
            case 'a': case 'A': gflags.scores_around = count; break;
            case 'o': case 'O': gflags.scores_own = !negated; break;
            // Items before the bad one keep their effect.
            default: report_bad_syntax(part); return;
        }
        // The first letter decides the item; the rest of its word, blanks and one slash are
        // skipped to reach the next.
        ++p;
        while (is_letter_char(*p) || *p == ' ') ++p;
        if (*p == '/') ++p;
    }
}

void set_suppress_alert(char *part, bool negated) {
    const char *name = "suppress_alert";
    // Optional when negated, so that "!suppress_alert" draws only the negation message and not a
    // syntax report as well.
    char *value = value_of(part, negated);
    if (negated) {
        report_bad_negation(name, false);
        return;
    }
    if (!value) return;
    uint32_t version = parse_version_string(value);
    // A version of 0 changes nothing and gives no message.
    if (version == 0) return;
    // The first number of a version lies in the highest byte and the later ones below it, so
    // comparing the packed integers compares the versions.
    if (version > version_number()) {
        if (!parsing_initial) {
            msg_you_cant("disable new feature alerts for future versions.");
        } else {
            char text[option_part_limit * 2 + 64];
            std::snprintf(text, sizeof text, "\n%s=%s Invalid reference to a future version ignored", name, value);
            report_bad_syntax(text);
        }
        return;
    }
    gflags.suppress_alert = static_cast<int32_t>(version);
    if (!parsing_initial) {
        char text[40];
        // Unpacks the three highest bytes: 0x01020300 reads 1.2.3. The lowest byte is not shown.
        std::snprintf(text, sizeof text, "%lu.%lu.%lu", static_cast<unsigned long>(version >> 24),
                      static_cast<unsigned long>((version >> 16) & 0xFF),
                      static_cast<unsigned long>((version >> 8) & 0xFF));
        show_message("Feature change alerts disabled for Murkdelve %s features and prior.", text);
    }
}

void set_pickup_types(char *part, bool negated) {
    // Taken before the list is cleared below. The prompt and the menu start from this text, and an
    // empty or escaped answer in play uses it as the value again.
    char saved[object_class_symbol_count + 2];
    oc_to_str(gflags.pickup_types, saved);
    std::memset(gflags.pickup_types, 0, sizeof gflags.pickup_types);
    // Six characters is the length of "pickup": a part this short and without a value only
    // switches autopickup.
    bool bare = std::strlen(part) <= 6;
    const char *value = value_of(part, bare || !parsing_initial);
    char answer[message_line_size];
    char picked[object_class_symbol_count + 2];
    if (!value) {
        // Past this point the game is in play and the option came without value or negation, so
        // the player is asked.
        if (bare || negated || parsing_initial) {
            gflags.autopickup = !negated;
            return;
        }
        char classes[object_class_symbol_count + 2];
        oc_to_str(gflags.packorder, classes);
        bool use_menu = true;
        // Menu styles 0 and 1 ask on a line first and open the menu only for the answer 'm'; the
        // other styles go straight to the menu.
        if (gflags.menustyle == 0 || gflags.menustyle == 1) {
            use_menu = false;
            char prompt[message_line_size];
            std::snprintf(prompt, sizeof prompt, "New pickup_types: [%s am] (%s)", classes, *saved ? saved : "all");
            // Emptied first, so a port without a line reader acts like an empty answer and the
            // saved classes are kept.
            answer[0] = '\0';
            if (active_port.read_line) active_port.read_line(prompt, answer, sizeof answer);
            value = collapse_spaces(answer);
            if (answer[0] == '\0' || answer[0] == '\033')
                value = saved;
            else if (answer[0] == 'm')
                use_menu = true;
        }
        if (use_menu) {
            // The menu receives the old classes in picked and hands the new choice back in the
            // same buffer.
            std::snprintf(picked, sizeof picked, "%s", saved);
            choose_classes_menu("Auto-Pickup what?", 1, true, classes, picked);
            value = picked;
        }
    }
    if (negated) {
        report_bad_negation("pickup_types", true);
        return;
    }
    while (*value == ' ') ++value;
    // The answer for all classes: the list was emptied above, and an empty list is what the prompt
    // shows as "all".
    if (*value == 'a' || *value == 'A') return;
    bool bad = false;
    size_t n = 0;
    for (; *value; ++value) {
        int cls = object_class_of_symbol(*value);
        // Unknown symbols, repeats and whatever does not fit are left out and lead to one report
        // at the end. A 0 follows each stored class at once, so the list is terminated after each
        // step.
        if (cls < object_class_symbol_count && !std::memchr(gflags.pickup_types, cls, n) &&
            n + 1 < sizeof gflags.pickup_types) {
            gflags.pickup_types[n++] = static_cast<uint8_t>(cls);
            gflags.pickup_types[n] = 0;
        } else {
            bad = true;
        }
    }
    if (bad) report_bad_syntax(part);
}

// Numbers with the usual negation rule: negated without a value gives the
// negated value, plain with a value the number, negated with a value the
// bad-negation message.
void set_number(char *part, bool negated, const char *name, int32_t *field, int32_t negated_value) {
    // With a negated value of 5, "!scroll_margin" stores 5, "scroll_margin:3" stores 3 and
    // "!scroll_margin:3" is refused. A plain name without a value matches no branch, since
    // value_of has already reported it.
    char *value = value_of(part, negated);
    if (negated && !value)
        *field = negated_value;
    else if (!negated && value)
        *field = number_of(value);
    else if (negated)
        report_bad_negation(name, true);
}

// One of a list of words compared over the word's own length.
void set_word_choice(char *part, bool negated, const char *name, int32_t *field, const char *const *words,
                     const int *values, int count) {
    char *value = value_of(part, negated);
    if (value && !negated) {
        for (int k = 0; k < count; ++k) {
            // The word's length is compared, so the value may run on: "topmost" selects "top". The
            // first match wins; if one word began another, the longer would have to stand first.
            if (begins_nocase(value, words[k])) {
                *field = values[k];
                return;
            }
        }
        report_bad_syntax(part);
    } else if (negated) {
        // Negation sets nothing here, with or without a value. A plain name without a value has
        // been reported by value_of.
        report_bad_negation(name, true);
    }
}

// A value that must be a prefix of one of the words; -1 when none.
int prefix_choice(const char *value, const char *const *words, int count) {
    // The reverse of set_word_choice: here the value may be shorter than the word. "r" finds
    // "run", and when several words share the beginning the earliest is taken. value_of yields no
    // empty value, which would fit the first word.
    size_t n = std::strlen(value);
    for (int k = 0; k < count; ++k)
        if (same_nocase(value, words[k], n) && n <= std::strlen(words[k])) return k;
    return -1;
}

// An option whose value is a prefix of one of the words: negated it takes the
// first word, otherwise the word the value names (bad syntax for none).
void set_prefix_choice(char *part, bool negated, const char *const *words, int count, int32_t *target) {
    // A value after a negated name is not looked at: "!runmode:walk" stores 0.
    if (negated) {
        *target = 0;
        return;
    }
    char *value = value_of(part, false);
    if (!value) return;
    int k = prefix_choice(value, words, count);
    if (k < 0) report_bad_syntax(part);
    else *target = k;
}

bool handle_font(char *part, bool negated) {
    // True tells the caller that the part belongs to the font family, even when all that came of
    // it was an error report.
    if (!begins_nocase(part, "font")) return false;
    const char *rest = part + 4;
    static const char *const plain[] = {"map", "message", "text", "menu", "status"};
    // Parallel to plain: entry k here is the window for word k there.
    static const int windows[] = {window_font_map, window_font_message, window_font_text, window_font_menu,
                                  window_font_status};
    for (int k = 0; k < 5; ++k) {
        // Both spellings are taken, "fontmap" as well as "font_map".
        char underscored[16];
        std::snprintf(underscored, sizeof underscored, "_%s", plain[k]);
        if (begins_nocase(rest, plain[k]) || begins_nocase(rest, underscored)) {
            if (char *value = value_of(part, false)) replace_heap_text(&iflags.font_names[windows[k]], value);
            return true;
        }
    }
    // None of the window words begins with "size", so the loop above lets these parts through.
    if (begins_nocase(rest, "_size")) {
        for (int k = 0; k < 5; ++k) {
            char sized[24];
            std::snprintf(sized, sizeof sized, "_size_%s", plain[k]);
            if (!begins_nocase(rest, sized)) continue;
            // A negated size leaves the stored size as it was.
            if (!negated)
                if (char *value = value_of(part, false)) iflags.font_sizes[windows[k]] = number_of(value);
            return true;
        }
    }
    report_bad_syntax(part);
    return true;
}

void set_fruit(char *part, bool negated) {
    // Lets the negated form go through the same copying and default name as a typed value.
    char empty[1] = "";
    char *value = value_of(part, negated);
    if (negated) {
        if (value) {
            report_bad_negation("fruit", true);
            return;
        }
        value = empty;
    } else {
        if (!value) return;
        if (!parsing_initial) {
            char name[fruit_name_size];
            copy_name_part(name, sizeof name, value);
            int count = 0;
            bool known = false;
            // The limit of 100 records holds only for new names during play; a name already in the
            // list can be chosen again at any time.
            for (fruit_record *f = fruit_list; f && !known; f = f->next, ++count) known = std::strcmp(name, f->name) == 0;
            if (!known && count >= 100) {
                show_message("Doing that so many times isn't very fruitful.");
                return;
            }
        }
    }
    copy_name_part(favourite_fruit, sizeof favourite_fruit, value);
    // Reached with an empty name by the negated form, which so returns to the default fruit.
    if (!favourite_fruit[0]) std::snprintf(favourite_fruit, sizeof favourite_fruit, "%s", "slime mold");
    // The buffer itself is passed on purpose: by its address add_fruit_name knows to set
    // current_fruit and may change the text. Before play the name is only stored.
    if (!parsing_initial) add_fruit_name(favourite_fruit);
}

// The escape-decoded value of a symbols option, into value (room for
// option_part_limit + 1): a negation and bad escapes are reported, and
// false means no value. Most such options are read only from the initial
// options; initial_only false also takes a change in play.
bool decoded_symbols_value(char *part, bool negated, const char *name, char *value, bool initial_only = true) {
    if (negated) {
        report_bad_negation(name, false);
        return false;
    }
    char *text = initial_only ? initial_value_of(name, part, false) : value_of(part, false);
    if (!text) return false;
    // Decoding never lengthens a text, as each output character uses up at least one input
    // character; so a buffer of the part limit plus terminator is enough.
    if (!decode_escapes(text, value)) {
        report_bad_syntax(part);
        return false;
    }
    return true;
}

// graphics, dungeon, traps, effects: escape-decoded symbols over the map symbols.
void set_map_symbols(char *part, bool negated, const char *name, int count, int start) {
    char value[option_part_limit + 1];
    if (!decoded_symbols_value(part, negated, name, value)) return;
    // A decoded 0 ends the value as in any C string, so symbols after it are not used.
    int length = static_cast<int>(std::strlen(value));
    // Symbols beyond the group's size are dropped, which keeps one option from running into the
    // next group.
    if (length > count) length = count;
    load_map_symbols(value, length, count, start);
}

// objects, monsters: escape-decoded symbols over the class symbols from class 1.
void set_class_symbols(char *part, bool negated, const char *name, char *symbols, int count) {
    char value[option_part_limit + 1];
    if (!decoded_symbols_value(part, negated, name, value)) return;
    // Slot 0 is skipped: the first character goes to class 1. A short value leaves the classes
    // after its end unchanged.
    for (int k = 0; k < count && value[k]; ++k) symbols[1 + k] = value[k];
}

void set_warnings(char *part, bool negated) {
    char value[option_part_limit + 1];
    if (!decoded_symbols_value(part, negated, "warnings", value)) return;
    size_t length = std::strlen(value);
    uint8_t symbols[warning_symbol_count];
    // Unlike the class symbols, a short value is filled up from the defaults: "ab" sets slots 0
    // and 1 and puts the others back to their default.
    for (int k = 0; k < warning_symbol_count; ++k)
        symbols[k] = static_cast<uint8_t>(static_cast<size_t>(k) < length ? value[k] : default_warning_symbols[k]);
    set_warning_symbols(symbols);
}

void set_boulder(char *part, bool negated) {
    char value[option_part_limit + 1];
    // The false lets this option be changed in play too, unlike the other symbol options.
    if (!decoded_symbols_value(part, negated, "boulder", value, false)) return;
    const char *clash = nullptr;
    // Any result but monster_class_symbol_count is taken as a monster class. A symbol in use
    // there, or a digit from 1 to 5, is refused, since the map could not show the two apart.
    if (monster_class_of_symbol(value[0]) != monster_class_symbol_count)
        clash = "monster";
    else if (value[0] >= '1' && value[0] <= '5')
        clash = "warning";
    if (clash)
        show_message("Badoption - boulder symbol '%c' conflicts with a %s symbol.", value[0], clash);
    else
        iflags.boulder_symbol = static_cast<uint8_t>(value[0]);
    // Boulders already on the map need the new symbol; before the game there is no map to draw
    // again.
    if (!parsing_initial) need_redraw = true;
}

void set_number_pad(char *part, bool negated) {
    // Ten characters is the length of "number_pad" itself, so the name or a shorter form may stand
    // without a value.
    bool bare = std::strlen(part) <= 10;
    if (active_port.keypad_mode_changed) active_port.keypad_mode_changed(iflags.number_pad ? 1 : 0);
    char *value = value_of(part, bare || !parsing_initial);
    if (!value) {
        // In play a longer part whose value is empty, such as "number_pad:", changes nothing.
        if (bare || negated || parsing_initial) {
            iflags.number_pad = !negated;
            if (iflags.number_pad) iflags.number_pad_variant = false;
        }
        return;
    }
    if (negated) {
        report_bad_negation("number_pad", true);
        return;
    }
    // Only the first character is read: '1' and '2' both switch the pad on, and '2' also sets the
    // variant.
    if (*value == '1' || *value == '2') {
        iflags.number_pad = true;
        iflags.number_pad_variant = *value == '2';
    } else if (*value == '0') {
        iflags.number_pad = false;
        iflags.number_pad_variant = false;
    } else {
        report_bad_syntax(part);
    }
}

void set_menustyle(char *part, bool negated) {
    // Up to five characters the name may stand alone and means 'f'; a longer plain name must bring
    // a value.
    bool required = std::strlen(part) > 5 && !negated;
    char *value = value_of(part, !required);
    char letter;
    if (!value) {
        if (required) return;
        letter = negated ? 'n' : 'f';
    } else {
        letter = to_lower_char(*value);
    }
    switch (letter) {
        // 'n' is also the letter a bare negation produces, so negating gives the same style as
        // 't'.
        case 'n': case 't': gflags.menustyle = 0; break;
        case 'c': gflags.menustyle = 1; break;
        case 'p': gflags.menustyle = 2; break;
        case 'f': gflags.menustyle = 3; break;
        default: report_bad_syntax(part);
    }
}

// A name field that only the options before the game starts may set.
void set_name_field(char *part, bool negated, const char *name, char *field, size_t size) {
    if (negated) {
        report_bad_negation(name, false);
    } else if (char *value = initial_value_of(name, part, false)) {
        // A name too long for its field is cut, not refused.
        copy_name_part(field, size, value);
    }
}

void set_gender_flag(bool negated, bool female) {
    // Reduces both options to one question: "female" and "!male" give true, "male" and "!female"
    // give false.
    bool wants_female = female != negated;
    // In play only a change is refused; naming the present gender again is accepted.
    if (!parsing_initial && gflags.female != wants_female) {
        show_message("That is not anatomically possible.");
    } else {
        gflags.female = wants_female;
        gflags.initial_gender = gflags.female ? 1 : 0;
    }
}

}  // namespace

// The compound options' handlers, named in the compound table.

void option_pettype(char *part, bool negated) {
    // The value is optional when negated, so "!pettype" reaches the last branch without a syntax
    // report.
    if (char *value = initial_value_of("pettype", part, negated)) {
        if (negated) {
            report_bad_negation("pettype", true);
        } else {
            switch (*value) {
                case 'd': case 'D': preferred_pet = 'd'; break;
                case 'c': case 'C': case 'f': case 'F': preferred_pet = 'c'; break;
                case 'n': case 'N': preferred_pet = 'n'; break;
                default: show_message("Unrecognized pet type '%s'.", value); break;
            }
        }
    } else if (negated && parsing_initial) {
        // In play initial_value_of has refused the option and also returned null, so the mode is
        // tested again to leave the pet choice alone.
        preferred_pet = 'n';
    }
}

void option_bgmfile(char *part, bool negated) { set_name_field(part, negated, "BGMfile", bgm_file, sizeof bgm_file); }
void option_catname(char *part, bool negated) { set_name_field(part, negated, "catname", cat_name, sizeof cat_name); }
void option_dogname(char *part, bool negated) { set_name_field(part, negated, "dogname", dog_name, sizeof dog_name); }
void option_horsename(char *part, bool negated) {
    set_name_field(part, negated, "horsename", horse_name, sizeof horse_name);
}
void option_name(char *part, bool negated) {
    set_name_field(part, negated, "name", player_name, sizeof player_name);
}

void option_number_pad(char *part, bool negated) { set_number_pad(part, negated); }

void option_runmode(char *part, bool negated) {
    static const char *const words[] = {"teleport", "run", "walk", "crawl"};
    // The position of a word is the stored value, so reordering the words would change what
    // iflags.runmode means. Negated, the option gives "teleport", 0.
    set_prefix_choice(part, negated, words, 4, &iflags.runmode);
}

void option_moretype(char *part, bool negated) {
    static const char *const words[] = {"normal", "short", "minimum"};
    set_prefix_choice(part, negated, words, 3, &iflags.moretype);
}

void option_msghistory(char *part, bool negated) {
    if (!parsing_initial) {
        reject_during_play("msghistory");
        return;
    }
    // The rule of set_number with 0 for the negated form: "msghistory:50" stores 50 and
    // "!msghistory" stores 0.
    char *value = value_of(part, negated);
    if ((negated && !value) || (!negated && value))
        iflags.msghistory = negated ? 0 : number_of(value);
    else if (negated)
        report_bad_negation("msghistory", true);
}

// Takes the option in any form and changes nothing, so a configuration that names it still parses
// without an error.
void option_msg_window(char *, bool) {}

void option_fruit(char *part, bool negated) { set_fruit(part, negated); }
// These three groups lie end to end in the map symbols: dungeon 0 to 40, traps 41 to 62, effects
// 63 to 91. A change to one count moves the start of the groups after it.
void option_dungeon(char *part, bool negated) { set_map_symbols(part, negated, "dungeon", 41, 0); }
void option_traps(char *part, bool negated) { set_map_symbols(part, negated, "traps", 22, 41); }
void option_effects(char *part, bool negated) { set_map_symbols(part, negated, "effects", 29, 63); }
void option_objects(char *part, bool negated) {
    // One less than the number of classes, because set_class_symbols starts at class 1.
    set_class_symbols(part, negated, "objects", object_class_symbols, object_class_symbol_count - 1);
}
void option_monsters(char *part, bool negated) {
    set_class_symbols(part, negated, "monsters", monster_class_symbols, monster_class_symbol_count - 1);
}
void option_boulder(char *part, bool negated) { set_boulder(part, negated); }

namespace {

// role, race, gender and align: a name the look-up knows becomes the
// initial choice, before the game starts only; an unknown name is bad
// syntax. The value when the choice was made.
char *set_initial_choice(char *part, bool negated, const char *name, int (*lookup)(const char *), int32_t *choice) {
    if (negated) {
        report_bad_negation(name, false);
        return nullptr;
    }
    char *value = initial_value_of(name, part, false);
    if (!value) return nullptr;
    *choice = lookup(value);
    // The result is stored before it is tested, so an unknown name leaves choice_none and not an
    // earlier choice.
    if (*choice != choice_none) return value;
    report_bad_syntax(part);
    return nullptr;
}

}  // namespace

// role, or its other name character.
void option_role(char *part, bool negated) {
    // The first letter is enough to tell the two names apart; the result serves only the messages.
    const char *name = begins_nocase(part, "c") ? "character" : "role";
    // The text is kept as typed, and only after the look-up has accepted it.
    if (char *value = set_initial_choice(part, negated, name, role_index_by_name, &gflags.initial_role))
        copy_name_part(role_choice_text, sizeof role_choice_text, value);
}

void option_race(char *part, bool negated) {
    if (char *value = set_initial_choice(part, negated, "race", race_index_by_name, &gflags.initial_race))
        option_race_letter = *value;
}

void option_gender(char *part, bool negated) {
    // gflags.female follows an accepted value only; a refused or unknown one leaves it as it was.
    if (set_initial_choice(part, negated, "gender", gender_index_by_name, &gflags.initial_gender))
        gflags.female = gflags.initial_gender == gender_female;
}

void option_altkeyhandler(char *part, bool negated) {
    // The value must be present but is not used here: value_of is called only for its report when
    // it is missing.
    if (negated)
        report_bad_negation("altkeyhandler", false);
    else
        value_of(part, false);
}

namespace {
const char *const placement_words[] = {"left", "top", "right", "bottom"};
// Parallel to placement_words, and not in counting order: "top" stores 3 and "right" 2.
const int placement_values[] = {1, 3, 2, 4};
}  // namespace

void option_align_status(char *part, bool negated) {
    set_word_choice(part, negated, "align_status", &iflags.align_status, placement_words, placement_values, 4);
}
void option_align_message(char *part, bool negated) {
    set_word_choice(part, negated, "align_message", &iflags.align_message, placement_words, placement_values, 4);
}

void option_align(char *part, bool negated) {
    // The result can be ignored, because set_initial_choice has written the alignment and made any
    // report.
    set_initial_choice(part, negated, "align", alignment_index_by_name, &gflags.initial_alignment);
}

void option_packorder(char *part, bool negated) {
    if (negated) {
        report_bad_negation("packorder", false);
        return;
    }
    // value_of and not initial_value_of, so the order can also be changed during play.
    char *value = value_of(part, false);
    if (value && !change_pack_order(value)) report_bad_syntax(part);
}

void option_pickup_burden(char *part, bool negated) {
    if (negated) {
        report_bad_negation("pickup_burden", false);
    } else if (char *value = initial_value_of("pickup_burden", part, false)) {
        // The first letter decides, and the levels rise from 0 to 5; 'o' and 't' share level 4.
        switch (to_lower_char(*value)) {
            case 'u': gflags.pickup_burden = 0; break;
            case 'b': gflags.pickup_burden = 1; break;
            case 's': gflags.pickup_burden = 2; break;
            case 'n': gflags.pickup_burden = 3; break;
            case 'o': case 't': gflags.pickup_burden = 4; break;
            case 'l': gflags.pickup_burden = 5; break;
            default: report_bad_syntax(part); break;
        }
    }
}

void option_pickup_types(char *part, bool negated) { set_pickup_types(part, negated); }

void option_player_selection(char *part, bool negated) {
    static const char *const words[] = {"dialog", "prompt"};
    static const int values[] = {0, 1};
    set_word_choice(part, negated, "player_selection", &iflags.player_selection, words, values, 2);
}

void option_disclose(char *part, bool negated) { set_disclose(part, negated); }
void option_scores(char *part, bool negated) { set_scores(part, negated); }
void option_suppress_alert(char *part, bool negated) { set_suppress_alert(part, negated); }

void option_map_mode(char *part, bool negated) {
    // No word here begins another, so the first match in set_word_choice is also the only one.
    static const char *const words[] = {"tiles",      "ascii4x6",   "ascii6x8",     "ascii8x8",
                                        "ascii16x8",  "ascii7x12",  "ascii8x12",    "ascii16x12",
                                        "ascii12x16", "ascii10x18", "fit_to_screen"};
    static const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    set_word_choice(part, negated, "map_mode", &iflags.map_mode, words, values, 11);
}

void option_scroll_amount(char *part, bool negated) {
    // The last argument is what the negated form stores, and it is not 0 for each option:
    // "!scroll_amount" gives 1 and "!scroll_margin" gives 5.
    set_number(part, negated, "scroll_amount", &iflags.scroll_amount, 1);
}
void option_scroll_margin(char *part, bool negated) {
    set_number(part, negated, "scroll_margin", &iflags.scroll_margin, 5);
}
void option_tile_width(char *part, bool negated) { set_number(part, negated, "tile_width", &iflags.tile_width, 0); }
void option_tile_height(char *part, bool negated) { set_number(part, negated, "tile_height", &iflags.tile_height, 0); }
void option_vary_msgcount(char *part, bool negated) {
    set_number(part, negated, "vary_msgcount", &iflags.vary_msgcount, 0);
}

void option_tile_file(char *part, bool) {
    if (char *value = value_of(part, false)) replace_heap_text(&iflags.tile_file, value);
}

void option_windowtype(char *part, bool negated) {
    if (negated) {
        report_bad_negation("windowtype", false);
    } else if (char *value = initial_value_of("windowtype", part, false)) {
        // The name is cut to 15 characters before the port is chosen.
        char name[16];
        copy_name_part(name, sizeof name, value);
        choose_window_port(name);
    }
}

void option_windowcolors(char *part, bool negated) {
    if (char *value = value_of(part, false)) {
        if (!set_window_colours(value)) report_bad_syntax(part);
    } else if (negated) {
        report_bad_negation("windowcolors", true);
    }
}

void option_menustyle(char *part, bool negated) { set_menustyle(part, negated); }

void option_menu_headings(char *part, bool negated) {
    if (negated) {
        report_bad_negation("menu_headings", false);
    } else if (char *value = initial_value_of("menu_headings", part, false)) {
        // The whole word is required, in any case of letters; unlike runmode, no abbreviation is
        // taken.
        if (equal_nocase(value, "bold"))
            iflags.menu_headings = 1;
        else if (equal_nocase(value, "inverse"))
            iflags.menu_headings = 7;
        else if (equal_nocase(value, "underline"))
            iflags.menu_headings = 4;
        else
            report_bad_syntax(part);
    }
}

namespace {

bool handle_menu_key(char *part, bool negated) {
    for (int row_index = 0; row_index < menu_key_option_count; ++row_index) {
        const menu_key_option &row = menu_key_options[row_index];
        // The minimum is the full length of the name, so menu key options cannot be abbreviated.
        if (!option_name_matches(part, row.name, static_cast<int>(std::strlen(row.name)), true)) continue;
        if (negated) {
            report_bad_negation(row.name, false);
            return true;
        }
        char *value = value_of(part, false);
        if (!value) return true;
        char decoded[option_part_limit + 1];
        bool ok = decode_escapes(value, decoded);
        char c = decoded[0];
        // Only the first decoded character is used. A plain "a" is refused as a letter, while "^a"
        // decodes to code 1 and passes this line.
        bool bad = !ok || c == 0 || c == '\r' || c == '\n' || c == '\033' || c == ' ' || is_digit_char(c) ||
                   (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // The default object class symbols are refused as well; the test starts at class 1 and is
        // skipped once the key is known to be bad.
        for (int k = 1; k < object_class_symbol_count && !bad; ++k)
            if (c == default_object_class_symbols[k]) bad = true;
        if (bad)
            report_bad_syntax(part);
        else
            add_menu_key_alias(c, row.key);
        // True after an error too, so that the part is not offered to the booleans and reported a
        // second time.
        return true;
    }
    return false;
}

bool handle_boolean(char *part, bool negated) {
    for (const bool_option *row = bool_options; row->name; ++row) {
        // Three letters are enough, and the first fitting row wins, so table order settles a
        // shared abbreviation. A part with a value does not fit, because the separator is compared
        // as part of the name.
        if (!option_name_matches(part, row->name, 3, false)) continue;
        // A row without a flag is a known option with nothing to set. It is taken silently before
        // play or when negated, so one configuration can serve different set-ups.
        if (!row->flag) {
            if (!parsing_initial && !negated) msg_the("\"%s\" option is not available.", row->name);
            return true;
        }
        if (!parsing_initial && row->mode == option_mode_initial) {
            reject_during_play(row->name);
            return true;
        }
        *row->flag = !negated;
        count_option_repeat(row->name, false);

        if (row->flag == &iflags.DECgraphics || row->flag == &iflags.IBMgraphics) {
            // The rogue level's own symbols are put away before the set is switched and brought
            // back after it. on_rogue_level is asked only in play.
            bool rogue = !parsing_initial && on_rogue_level();
            if (rogue) rogue_level_symbols(false);
            need_redraw = true;
            // The flag that was just changed picks the set: 2 or 1 when it was switched on, 0 when
            // it was switched off.
            if (row->flag == &iflags.DECgraphics)
                select_symbol_set(iflags.DECgraphics ? 2 : 0);
            else
                select_symbol_set(iflags.IBMgraphics ? 1 : 0);
            if (rogue) rogue_level_symbols(true);
        }
        // What follows refreshes a running game: status line, inventory, map and vision. At
        // start-up storing the flag is enough.
        if (parsing_initial) return true;

        if (row->flag == &gflags.time || row->flag == &gflags.showexp) {
            gflags.status_redraw = true;
        } else if (row->flag == &gflags.fixinv) {
            // Letters are reassigned only when fixed ones are switched on.
            if (gflags.fixinv) reassign_inventory_letters();
        } else if (row->flag == &iflags.rasterskip) {
            clear_screen_for_redraw();
            redraw_map();
        } else if (row->flag == &gflags.lit_corridor) {
            // Whether corridors count as lit changes what the hero sees, so vision is computed
            // anew and marked as pending.
            recompute_vision(2);
            vision_recalc_pending = 1;
        } else if (row->flag == &iflags.use_inverse || row->flag == &iflags.showrace ||
                   row->flag == &iflags.hilite_pet || row->flag == &iflags.color) {
            need_redraw = true;
        }
        return true;
    }
    return false;
}

void option_female(char *, bool negated) { set_gender_flag(negated, true); }
void option_male(char *, bool negated) { set_gender_flag(negated, false); }
void option_graphics(char *part, bool negated) { set_map_symbols(part, negated, "graphics", map_symbol_count, 0); }
// Without a negation the part is accepted and has no effect.
void option_subkeyvalue(char *, bool negated) {
    if (negated) report_bad_negation("subkeyvalue", false);
}
// The result is not needed: the table's match has already made sure that the part begins with
// "font".
void option_font(char *part, bool negated) { handle_font(part, negated); }

}  // namespace

// The minimum is the shortest abbreviation taken: "fem" is enough for "female", but "male" must be
// written out. For the font row it is not read, since that match compares the full name.
const special_option special_options[] = {
    // name           minimum  match                             handler
    {"female",        3,       special_match::whole_part,        option_female},
    {"male",          4,       special_match::whole_part,        option_male},
    {"graphics",      2,       special_match::name_part,         option_graphics},
    {"warnings",      5,       special_match::name_part,         set_warnings},
    {"character",     4,       special_match::name_part,         option_role},
    {"subkeyvalue",   5,       special_match::name_part,         option_subkeyvalue},
    {"font",          4,       special_match::part_begins_with,  option_font},
};
// The header's constant lets other code walk the table; a row added here without raising it stops
// the build.
static_assert(std::size(special_options) == special_option_count);

namespace {


bool special_matches(const special_option &row, const char *part) {
    switch (row.match) {
        // The whole part is measured, so "female:x" does not match, whereas name_part below leaves
        // the value out.
        case special_match::whole_part: return option_name_matches(part, row.name, row.minimum, false);
        case special_match::name_part: return option_name_matches(part, row.name, row.minimum, true);
        case special_match::part_begins_with: return begins_nocase(part, row.name);
    }
    return false;
}

// The special names, then the compound options by their own handlers. No
// part can select two of them (a test holds the tables to that), so the
// order in which they are tried does not matter. True when one took the part.
bool handle_compound(char *part, bool negated) {
    for (const special_option &row : special_options) {
        if (!special_matches(row, part)) continue;
        // The part counts as taken even if the handler only reported an error, so it gets no
        // second report.
        row.handler(part, negated);
        return true;
    }
    for (const compound_option *row = compound_options; row->name; ++row) {
        // A row without a handler is passed over, and its part goes on to the menu keys and the
        // booleans.
        if (!row->handler || !option_name_matches(part, row->name, row->minimum, true)) continue;
        row->handler(part, negated);
        return true;
    }
    return false;
}

// One option of the text: the part between two commas (changed in place).
void apply_option_part(char *part) {
    // Measured before blanks are trimmed, so padding counts. The decoding buffers of
    // option_part_limit + 1 bytes depend on this limit.
    if (std::strlen(part) > option_part_limit) {
        report_bad_syntax("option too long");
        return;
    }
    while (is_space(*part)) ++part;
    char *end = part + std::strlen(part);
    while (end > part && is_space(end[-1])) *--end = '\0';
    // An empty part, as between two commas in a row, is no error.
    if (!*part) return;

    bool negated = false;
    // Each prefix flips the sense, so "!noname" is a plain "name". Because the letters are
    // stripped first, no option can have a name that itself begins with "no".
    while (*part == '!' || same_nocase(part, "no", 2)) {
        part += *part == '!' ? 1 : 2;
        negated = !negated;
    }
    // The shortest match, "colou", takes six bytes with its terminator, exactly as many as are
    // written here.
    if (option_name_matches(part, "colour", 5, false)) std::memcpy(part, "color", 6);  // never longer

    // subkeyvalue may be given many times, so it is left out of the repeat count.
    if (!option_name_matches(part, "subkeyvalue", 11, true)) count_option_repeat(part, true);

    // Each step returns true once it recognises the name, so a compound name goes before a menu
    // key and both go before a boolean.
    if (handle_compound(part, negated)) return;
    if (handle_menu_key(part, negated)) return;
    if (handle_boolean(part, negated)) return;
    report_bad_syntax(part);
}

// True for a name that would read as something else: a food kind, a number, an object with a
// prefix, a tin, a corpse or an egg. add_fruit_name then puts "candied " in front.
bool fruit_name_ambiguous(const char *name) {
    size_t length = std::strlen(name);
    auto begins = [name](const char *word) { return std::strncmp(name, word, std::strlen(word)) == 0; };
    auto names_kind_before = [name, length](size_t suffix) {
        char kind[fruit_name_size];
        // Both callers check first that the name is at least as long as the suffix, so this cannot
        // wrap. "newt corpse" has 11 characters; without the last 7, "newt" is looked up.
        size_t n = length - suffix;
        if (n >= sizeof kind) return false;
        std::memcpy(kind, name, n);
        kind[n] = '\0';
        return kind_from_name(kind) >= 0;
    };
    if (names_food_kind(name)) return true;
    const char *c = name;
    while (*c >= '0' && *c <= '9') ++c;
    // "3 pies" and "12" read as a count, but "7up" does not, as its digits run straight into a
    // letter.
    if (c != name && (*c == ' ' || *c == '\t' || *c == '\0')) return true;
    if (begins("cursed ") || begins("uncursed ") || begins("blessed ") || begins("partly eaten ")) return true;
    // The seven characters of "tin of " are skipped to reach the contents.
    if (begins("tin of ") && (std::strcmp(name + 7, "spinach") == 0 || kind_from_name(name + 7) >= 0)) return true;
    if (std::strcmp(name, "empty tin") == 0) return true;
    if (length >= 7 && std::strcmp(name + length - 7, " corpse") == 0 && names_kind_before(7)) return true;
    if (length >= 4 && std::strcmp(name + length - 4, " egg") == 0 && names_kind_before(4)) return true;
    return false;
}

}  // namespace

void apply_option_string(const char *text, bool initial, bool from_file) {
    // Set even for a null text, so such a call still switches the mode that later reports and
    // repeat counts go by.
    parsing_initial = initial;
    parsing_from_file = from_file;
    if (!text) return;
    // A copy is parsed, so that the caller's text (the environment's own
    // memory, say) stays as it was. The parts go from the last to the first.
    size_t n = std::strlen(text);
    char *copy = static_cast<char *>(checked_alloc(n + 1));
    std::memcpy(copy, text, n + 1);
    char *end = copy + n;
    // For "a,b" the first round cuts out "b", then end moves onto the comma, which becomes the
    // terminator of "a". As the last part is applied first, the earlier of two conflicting
    // settings in a text wins.
    for (;;) {
        char *start = end;
        while (start > copy && start[-1] != ',') --start;
        *end = '\0';
        apply_option_part(start);
        if (start == copy) break;
        end = start - 1;
    }
    std::free(copy);
}

bool option_name_matches(const char *text, const char *name, int minimum, bool stop_at_value) {
    if (!text || !name) return false;
    size_t length = std::strlen(text);
    if (stop_at_value) {
        const char *colon = std::strchr(text, ':');
        const char *equals = std::strchr(text, '=');
        if (!colon || (equals && equals < colon)) colon = equals;
        // The value and the blanks before its separator do not count: "fruit : x" has length 5.
        if (colon) {
            while (colon > text && is_space(colon[-1])) --colon;
            length = static_cast<size_t>(colon - text);
        }
    }
    // A negative minimum counts as 0.
    if (length < static_cast<size_t>(minimum < 0 ? 0 : minimum)) return false;
    if (length > std::strlen(name)) return false;
    // The text may be an abbreviation of the name, never longer than it: "disc" matches "disclose"
    // if the minimum is 4 or less.
    return same_nocase(name, text, length);
}

void set_option_dup_tracking(bool on) {
    if (on) {
        if (iflags.opt_booldup)
            impossible("iflags.opt_booldup already on (memory leak)");
        else
            iflags.opt_booldup = static_cast<int *>(checked_alloc(counter_rows_bool * sizeof(int)));
        // Reached with a new array or, after the complaint, with the old one, whose counts start
        // again from 0.
        std::memset(iflags.opt_booldup, 0, counter_rows_bool * sizeof(int));
        if (iflags.opt_compdup)
            impossible("iflags.opt_compdup already on (memory leak)");
        else
            iflags.opt_compdup = static_cast<int *>(checked_alloc(counter_rows_compound * sizeof(int)));
        std::memset(iflags.opt_compdup, 0, counter_rows_compound * sizeof(int));
        return;
    }
    // Freeing null is allowed, so switching off twice does no harm. The null pointers then tell
    // count_option_repeat that tracking is off.
    std::free(iflags.opt_booldup);
    std::free(iflags.opt_compdup);
    iflags.opt_booldup = nullptr;
    iflags.opt_compdup = nullptr;
}

void count_option_repeat(const char *text, bool compound) {
    // Repeats matter only within the configuration file; an option from the environment or typed
    // in play may override at will.
    if (!parsing_initial || !parsing_from_file) return;
    if (!compound) {
        if (!iflags.opt_booldup) return;
        for (int k = 0; bool_options[k].name; ++k) {
            if (!option_name_matches(text, bool_options[k].name, 3, false)) continue;
            // Equality and not "at least": the warning comes at the second mention and not again
            // at the third.
            if (++iflags.opt_booldup[k] == 2) {
                print_notice("\nWarning - Boolean option specified multiple times: %s.\n", text);
                wait_for_output();
            }
            return;
        }
        return;
    }
    if (!iflags.opt_compdup) return;
    for (int k = 0; compound_options[k].name; ++k) {
        const char *name = compound_options[k].name;
        // Only names written in full are counted. apply_option_part sends nearly all its parts
        // here, and one that names no compound option simply runs off the end of the table.
        if (!option_name_matches(text, name, static_cast<int>(std::strlen(name)), true)) continue;
        if (++iflags.opt_compdup[k] == 2) {
            print_notice("\nWarning - compound option specified multiple times: %s.\n", name);
            wait_for_output();
        }
        return;
    }
}

bool decode_escapes(const char *source, char *destination) {
    static const char hex_digits[] = "0123456789abcdef";
    // Read as unsigned, so characters above 127 give 128 to 255 and not negative values.
    const unsigned char *cp = reinterpret_cast<const unsigned char *>(source);
    char *out = destination;
    bool fine = true;
    while (*cp) {
        int value = 0;
        bool meta = false;
        // Sets the high bit of the next character, which may be an escape itself: "\m\65" gives 65
        // + 128 = 193. A "\m" that ends the text is not taken here and becomes a plain 'm' below.
        if (cp[0] == '\\' && (cp[1] == 'm' || cp[1] == 'M') && cp[2]) {
            meta = true;
            cp += 2;
        }
        // Digits alone are decimal: "\65", "\x41" and "\o101" all give 'A'. cp[1] is tested first
        // because strchr would also find the terminator.
        if (cp[0] == '\\' && cp[1] && std::strchr("0123456789xXoO", cp[1])) {
            ++cp;
            int digits = 0;
            if (*cp == 'x' || *cp == 'X') {
                for (++cp; digits < 2; ++cp, ++digits) {
                    // The same guard against the terminator as above; a character that is no hex
                    // digit ends the number and is decoded on its own next.
                    const char *d = *cp ? std::strchr(hex_digits, to_lower_char(static_cast<char>(*cp))) : nullptr;
                    if (!d) break;
                    value = value * 16 + static_cast<int>(d - hex_digits);
                }
            } else if (*cp == 'o' || *cp == 'O') {
                for (++cp; digits < 3 && *cp >= '0' && *cp <= '7'; ++cp, ++digits) value = value * 8 + (*cp - '0');
            } else {
                for (; digits < 3 && *cp >= '0' && *cp <= '9'; ++cp, ++digits) value = value * 10 + (*cp - '0');
            }
            // Three decimal or octal digits can exceed a byte, as "\256" does. Decoding stops
            // there, leaving what came before, terminated, in the destination.
            if (value > 255) {
                fine = false;
                break;
            }
        } else if (cp[0] == '\\' && cp[1]) {
            ++cp;
            switch (*cp) {
                case '\\': value = '\\'; break;
                case 'b': value = '\b'; break;
                case 'n': value = '\n'; break;
                case 'r': value = '\r'; break;
                case 't': value = '\t'; break;
                // Any other character after a backslash stands for itself, so "\^" gives a plain
                // caret.
                default: value = *cp; break;
            }
            ++cp;
        } else if (cp[0] == '^' && cp[1]) {
            // Keeps the low five bits, so "^a" and "^A" both give 1 and "^[" gives 27.
            value = cp[1] & 0x1F;
            cp += 2;
        } else {
            // Every other character, and a backslash or caret that ends the
            // text, stands for itself.
            value = *cp++;
        }
        if (meta) value |= 0x80;
        *out++ = static_cast<char>(value);
    }
    *out = '\0';
    return fine;
}

// The class list must end in 0, and the destination needs one byte for each class and one for the
// terminator.
void oc_to_str(const uint8_t *classes, char *destination) {
    size_t n = 0;
    for (; *classes; ++classes) {
        int cls = *classes;
        if (cls < 1 || cls >= object_class_symbol_count) {
            impossible("oc_to_str:  illegal object class %d", cls);
            // An illegal class is reported and left out; the rest of the list is still converted.
            continue;
        }
        destination[n++] = default_object_class_symbols[cls];
    }
    destination[n] = '\0';
}

void set_warning_symbols(const uint8_t symbols[6]) {
    // A 0 entry leaves its symbol unchanged, so a caller can replace only some of them.
    for (int k = 0; k < warning_symbol_count; ++k)
        if (symbols[k]) warning_symbols[k] = static_cast<char>(symbols[k]);
}

int add_fruit_name(char *name) {
    // An address comparison, so only a call with the favourite_fruit buffer itself renames an
    // ambiguous name and sets current_fruit.
    bool favourite = name == favourite_fruit;
    if (favourite && fruit_name_ambiguous(favourite_fruit)) {
        char original[fruit_name_size];
        std::snprintf(original, sizeof original, "%s", favourite_fruit);
        // snprintf may not read from the buffer it writes, hence the copy. "candied " and 23
        // characters make at most 31 before the terminator.
        std::snprintf(favourite_fruit, sizeof favourite_fruit, "candied %.23s", original);
    }
    // Taken after the renaming; for the favourite, name is that same buffer, so the candied form
    // is what is looked up.
    char wanted[fruit_name_size];
    std::snprintf(wanted, sizeof wanted, "%s", name);
    int highest = 0;
    fruit_record *last = nullptr;
    int number = 0;
    for (fruit_record *f = fruit_list; f; f = f->next) {
        last = f;
        // The highest number and the last record are gathered on the same walk, ready for a new
        // record at the end of the list.
        if (f->number > highest) highest = f->number;
        if (std::strcmp(wanted, f->name) == 0) {
            number = f->number;
            break;
        }
    }
    // 0 can stand for "not found" because numbers are given out from highest + 1, starting at 1.
    if (number == 0) {
        // At 127 no further record is made; a random number takes the place of a new one, and the
        // wanted name is not stored.
        if (highest >= 127) {
            number = roll_die(127);
        } else {
            fruit_record *f = static_cast<fruit_record *>(checked_alloc(sizeof(fruit_record)));
            std::memcpy(f->name, wanted, sizeof f->name);
            f->number = highest + 1;
            f->next = nullptr;
            if (last)
                last->next = f;
            else
                fruit_list = f;
            number = f->number;
        }
    }
    if (favourite) current_fruit = number;
    return number;
}

void free_fruit_list() {
    while (fruit_record *f = fruit_list) {
        // The head moves on before the record is freed, since next cannot be read afterwards.
        fruit_list = f->next;
        std::free(f);
    }
    // The old number would refer to a record that no longer exists.
    current_fruit = 0;
}

bool add_menu_key_alias(char key, char command) {
    // A full map refuses the pair and keeps those it has.
    if (menu_key_pairs >= menu_key_map_size) return false;
    menu_keys_typed[menu_key_pairs] = key;
    menu_keys_command[menu_key_pairs] = command;
    ++menu_key_pairs;
    // The terminators move with the count, so both arrays stay valid C strings after each
    // addition.
    menu_keys_typed[menu_key_pairs] = '\0';
    menu_keys_command[menu_key_pairs] = '\0';
    return true;
}

char menu_command_for_key(char key) {
    // The pair added first wins when a key was mapped twice; a key without a pair stands for
    // itself.
    for (int k = 0; k < menu_key_pairs; ++k)
        if (menu_keys_typed[k] == key) return menu_keys_command[k];
    return key;
}

void clear_menu_key_map() {
    // Setting the count to 0 is enough to forget the pairs, and the terminators make both arrays
    // read as empty texts.
    menu_key_pairs = 0;
    menu_keys_typed[0] = menu_keys_command[0] = '\0';
}
