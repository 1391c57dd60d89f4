// The port's questions: a one-key answer with an optional typed count, a
// line of text, and an extended-command name completed as it is typed, all
// in the message rows with the blinking text cursor; and, before a game, the
// player's name and the character's role, race, gender and alignment on the
// text screen and through menus.

#include "frontend/prompts.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "frontend/menus.h"
#include "frontend/message_window.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/system_glue.h"

namespace {

constexpr int key_escape = 27;
constexpr int key_backspace = 8;
constexpr int key_delete = 127;

bool is_enter(int key) { return key == '\r' || key == '\n'; }
bool is_backspace(int key) { return key == key_backspace || key == key_delete; }

void echo(int key) {
    char text[2] = {static_cast<char>(key), '\0'};
    text_out(text, 0);
    present();
}

// Erases the n cells before the text cursor and moves it back over them.
void erase_back(int n) {
    for (int i = 0; i < n && text_cursor.byte_column >= 2; ++i) {
        bool was = text_cursor_toggle(0);
        text_cursor.byte_column = static_cast<uint8_t>(text_cursor.byte_column - 2);
        draw_text_cells(" ", 1, text_cursor.byte_column, text_cursor.row * cell_height, plane_p2, plane_p2);
        text_cursor_toggle(was ? 1 : 0);
    }
    present();
}

// The text cursor goes right after the message on the rows.
void cursor_after_message() {
    int length = message_length > 0 ? message_length : 0;
    int row = length / text_columns;
    int column = length % text_columns;
    if (row > 1) {
        row = 1;
        column = text_columns - 1;
    }
    place_text_cursor(column, row);
}

// Whether the key read is the Escape that a pending close of the window gives.
bool closing(int key) { return key == key_escape && close_requested; }

// How the line editor ended.
enum class line_end { enter, escape, closed };

line_end edit_line(char *buffer, size_t size) {
    int room = (78 - text_cursor.byte_column) / 2;
    if (room < 0) room = 0;
    if (static_cast<size_t>(room) > size - 1) room = static_cast<int>(size - 1);
    int n = 0;
    line_end end = line_end::enter;
    place_text_cursor(-1, 1);
    present();
    for (;;) {
        int key = read_key();
        if (key == 0) {
            // The window is gone: no key will ever come.
            n = 0;
            end = line_end::closed;
            break;
        }
        if (is_enter(key)) break;
        if (is_backspace(key) && n > 0) {
            --n;
            erase_back(1);
            continue;
        }
        // A full line takes only Enter and backspace, but a close of the
        // window ends it as it ends every other wait: the close stays at the
        // front of the ring, so ignoring it would wait for it for ever.
        if (n >= room && !closing(key)) continue;
        if (key == key_escape || key == quit_command_key) {
            n = 0;
            end = line_end::escape;
            break;
        }
        if (key < 32 || key > 126) continue;
        buffer[n++] = static_cast<char>(key);
        echo(key);
    }
    buffer[n] = '\0';
    place_text_cursor(-1, 0);
    return end;
}

// Draws the text at column 0 of a text-screen row, blanking the rest of it.
void write_row(int row, const char *text) {
    char line[text_columns + 1];
    std::snprintf(line, sizeof line, "%-40s", text);
    bool was = text_cursor_toggle(0);
    draw_text_cells(line, text_columns, 0, row * cell_height, plane_p2, plane_p2);
    text_cursor_toggle(was ? 1 : 0);
    present();
}

int find_extended_command(const char *typed, size_t length) {
    if (length == 0) return -1;
    for (int i = 0; i < extended_command_rows && extended_commands[i].name; ++i)
        if (strncasecmp(extended_commands[i].name, typed, length) == 0) return i;
    return -1;
}

int last_extended_command = -1;

}  // namespace

void read_text_line(char *buffer, size_t size) {
    if (!buffer || size == 0) return;
    edit_line(buffer, size);
}

int query_answer_key(const char *prompt, const char *choices, int default_answer) {
    if (!prompt) prompt = "";
    bool has_choices = choices && *choices;
    char text[message_line_size];
    if (!has_choices || iflags.hidechoices) {
        std::snprintf(text, sizeof text, "%s ", prompt);
    } else {
        // Choices after an ESC among them are accepted but not shown.
        int shown = static_cast<int>(std::strcspn(choices, "\033"));
        if (default_answer)
            std::snprintf(text, sizeof text, "%s [%.*s] (%c) ", prompt, shown, choices, default_answer);
        else
            std::snprintf(text, sizeof text, "%s [%.*s] ", prompt, shown, choices);
    }
    bool counting = has_choices && std::strchr(choices, '#');
    int quit_answer = default_answer;
    if (has_choices && std::strchr(choices, 'q')) quit_answer = 'q';
    else if (has_choices && std::strchr(choices, 'n')) quit_answer = 'n';

    acknowledge_pending_message();
    message_window_write_question(text);
    cursor_after_message();
    place_text_cursor(-1, 1);
    present();

    int digits_allowed = (78 - text_cursor.byte_column) / 2;
    if (digits_allowed < 9 && text_cursor.row == 0) {
        place_text_cursor(0, 1);
        digits_allowed = (78 - text_cursor.byte_column) / 2;
    }
    if (digits_allowed > 9) digits_allowed = 9;

    int answer = 0;
    int count = 0;
    int digits = 0;
    for (;;) {
        int key = read_key();
        if (!has_choices) {
            answer = key ? key : key_escape;
            if (answer >= 32 && answer <= 126) echo(answer);
            break;
        }
        if (is_enter(key) || key == ' ') {
            answer = default_answer;
            break;
        }
        if (key == 0 || key == key_escape || key == quit_command_key) {
            answer = quit_answer;
            count = 0;
            break;
        }
        if (key == '#') continue;
        int lower = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
        if (lower < 0x80 && std::strchr(choices, lower)) {
            answer = lower;
            if (answer >= 32 && answer <= 126) echo(answer);
            break;
        }
        if (!counting) continue;
        if (key >= '0' && key <= '9') {
            if (digits < digits_allowed) {
                count = count * 10 + (key - '0');
                ++digits;
                echo(key);
            }
        } else if (is_backspace(key)) {
            if (digits > 0) {
                count /= 10;
                --digits;
                erase_back(1);
            }
        } else {
            erase_back(digits);
            count = 0;
            digits = 0;
        }
    }
    place_text_cursor(-1, 0);
    // Raw text that follows (an error before the game) starts below the rows.
    place_text_cursor(0, 2);
    if (counting) {
        if (count == 0) count = -1;
        else answer = '#';
    }
    answer_count = count;
    end_question();
    return answer;
}

void read_line(const char *prompt, char *buffer, size_t size) {
    if (!buffer || size == 0) return;
    acknowledge_pending_message();
    char text[message_line_size];
    std::snprintf(text, sizeof text, "%s ", prompt ? prompt : "");
    message_window_write_question(text);
    cursor_after_message();
    if (text_cursor.row == 0) place_text_cursor(0, 1);
    edit_line(buffer, size);
    if (!buffer[0] && size >= 2) {
        buffer[0] = key_escape;
        buffer[1] = '\0';
    }
    message_window_blank();
    present();
}

int read_extended_command() {
    if (replaying) return last_extended_command;
    message_window_blank();
    place_text_cursor(0, 0);
    text_out("#", 0);
    place_text_cursor(-1, 1);
    present();

    int room = (78 - text_cursor.byte_column) / 2;
    char typed[text_columns + 1] = "";
    int n = 0;
    int result = -1;
    for (;;) {
        int key = read_key();
        if (key == 0) {
            n = 0;
            result = -1;
            break;
        }
        if (is_enter(key)) break;
        if (is_backspace(key)) {
            if (n > 0) --n;
        } else if (n < room || closing(key)) {
            if (key == key_escape || key == quit_command_key) {
                n = 0;
                result = -1;
                break;
            }
            if (key < 32 || key > 126) continue;
            typed[n++] = static_cast<char>(key);
        } else {
            continue;
        }
        typed[n] = '\0';
        result = find_extended_command(typed, static_cast<size_t>(n));
        // The row shows the whole name the typed letters complete.
        char line[message_line_size];
        std::snprintf(line, sizeof line, "#%-39s", result >= 0 ? extended_commands[result].name : typed);
        bool was = text_cursor_toggle(0);
        draw_text_cells(line, text_columns, 0, 0, plane_p2, plane_p2);
        text_cursor.byte_column = static_cast<uint8_t>(2 * (1 + n));
        text_cursor.row = 0;
        text_cursor_toggle(was ? 1 : 0);
        present();
    }
    place_text_cursor(-1, 0);
    typed[n] = '\0';
    if (n > 0) {
        end_question();  // the typed command stays on the row until what it does is drawn
        collapse_spaces(typed);
        if (result < 0) show_message("%s: unknown extended command.", typed);
    } else {
        message_window_blank();
        present();
    }
    last_extended_command = result;
    return result;
}

void prompt_player_name() {
    int row = text_cursor.row;
    if (row > text_rows - 2) row = text_rows - 2;
    for (;;) {
        write_row(row, "Your Name?");
        place_text_cursor(11, row);
        line_end end = edit_line(player_name, player_name_size);
        place_text_cursor(0, row + 1);
        if (player_name[0] || end == line_end::closed) break;
        write_row(row + 1, "Enter a name for your character...");
    }
}

namespace {

constexpr menu_id quit_choice = -1;
constexpr int phrase_size = 128;

[[noreturn]] void quit_character_selection() {
    level_files_delete_all();
    active_port.close_port("");
    end_program(0);
}

// One menu of the selection screens: its items, then "Random" and "Quit".
struct choice_menu {
    int id = -1;
    char previous = 0;
};

bool open_choice_menu(choice_menu *menu) {
    clear_screen();
    present();
    menu->id = active_port.open_window ? active_port.open_window(window_type_menu) : -1;
    menu->previous = 0;
    return menu->id >= 0;
}

// accelerator_from_name: the first letter in lower case, in upper case when
// the item before has that letter already.
void add_choice(choice_menu *menu, int index, const char *text, bool accelerator_from_name) {
    char accelerator = text[0];
    if (accelerator_from_name) {
        accelerator = to_lower_char(text[0]);
        if (accelerator == menu->previous) accelerator = to_upper_char(accelerator);
    }
    menu->previous = accelerator;
    menu_id identifier = index + 1;
    menu_append_item(menu->id, 0, &identifier, accelerator, 0, 0, text, false);
}

// Shows the menu and returns the index chosen; quits on anything but one
// pick of an item or "Random".
int run_choice_menu(choice_menu *menu, int random_index, const char *prompt) {
    menu_id random_id = random_index + 1;
    menu_id quit_id = quit_choice;
    menu_append_item(menu->id, 0, &random_id, '*', 0, 0, "Random", false);
    menu_append_item(menu->id, 0, &quit_id, 'q', 0, 0, "Quit", false);
    menu_finish(menu->id, prompt);
    menu_pick *picks = nullptr;
    int n = menu_run_pager(menu->id, 1, &picks);
    active_port.close_window(menu->id);
    menu_id chosen = n == 1 && picks ? picks[0].identifier : quit_choice;
    std::free(picks);
    clear_screen();
    present();
    if (chosen == quit_choice || chosen <= 0) quit_character_selection();
    return chosen - 1;
}

bool gender_given(int gender) { return gender == gender_male || gender == gender_female; }

const char *role_menu_text(int role, int gender, char *out, size_t size) {
    const role_info &r = role_table[role];
    if (gender == gender_female && r.name_female) return r.name_female;
    if (!gender_given(gender) && r.name_female) {
        std::snprintf(out, size, "%s/%s", r.name_male, r.name_female);
        return out;
    }
    return r.name_male;
}

// One step of the character selection: a choice among count items, of which
// those allowed with the choices made so far are offered. With settled_by_fit
// the only allowed item is taken without asking, and with none allowed the
// random choice is.
struct choice_step {
    int count;
    bool (*allowed)(int index);
    const char *(*item_text)(int index, char *out, size_t size);
    bool accelerator_from_name;
    bool settled_by_fit;
};

// The index chosen: asked in a menu headed by the prompt, unless the choice is
// at random, the step settles it, or no menu window can be opened.
int choose_one(const choice_step &step, int random_choice, bool at_random, const char *prompt) {
    int valid = 0, only = -1;
    for (int i = 0; i < step.count; ++i)
        if (step.allowed(i)) {
            ++valid;
            only = i;
        }
    if (step.settled_by_fit && valid == 1 && !at_random) return only;
    choice_menu menu;
    if (at_random || (step.settled_by_fit && valid == 0) || !open_choice_menu(&menu)) return random_choice;
    for (int i = 0; i < step.count; ++i) {
        if (!step.allowed(i)) continue;
        char text[64];
        add_choice(&menu, i, step.item_text(i, text, sizeof text), step.accelerator_from_name);
    }
    return run_choice_menu(&menu, random_choice, prompt);
}

int choose_role(bool at_random) {
    int race = gflags.initial_race, gender = gflags.initial_gender, alignment = gflags.initial_alignment;
    int random_role = pick_role(race, gender, alignment, 0);
    if (random_role < 0) random_role = pick_any_role();
    char phrase[phrase_size], prompt[phrase_size + 32];
    std::snprintf(prompt, sizeof prompt, "Pick a role for your %s",
                  build_role_phrase(phrase, sizeof phrase, choice_none, race, gender, alignment));
    const choice_step step = {
        role_count,
        [](int role) {
            return role_compatible(role, gflags.initial_race, gflags.initial_gender, gflags.initial_alignment);
        },
        [](int role, char *out, size_t size) { return role_menu_text(role, gflags.initial_gender, out, size); },
        true, false};
    return choose_one(step, random_role, at_random, prompt);
}

int choose_race(bool at_random) {
    int role = gflags.initial_role, gender = gflags.initial_gender, alignment = gflags.initial_alignment;
    int random_race = pick_race(role, gender, alignment, 0);
    if (random_race < 0) random_race = random_race_for_role(role);
    char phrase[phrase_size], prompt[phrase_size + 32];
    std::snprintf(prompt, sizeof prompt, "Pick the race of your %s",
                  build_role_phrase(phrase, sizeof phrase, role, choice_none, gender, alignment));
    const choice_step step = {
        race_count,
        [](int race) {
            return race_compatible(gflags.initial_role, race, gflags.initial_gender, gflags.initial_alignment);
        },
        [](int race, char *, size_t) { return race_table[race].noun; }, false, true};
    return choose_one(step, random_race, at_random, prompt);
}

int choose_gender(bool at_random) {
    int role = gflags.initial_role, race = gflags.initial_race, alignment = gflags.initial_alignment;
    int random_gender = pick_gender(role, race, alignment, 0);
    if (random_gender < 0) random_gender = random_gender_for(role, race);
    char phrase[phrase_size], prompt[phrase_size + 32];
    std::snprintf(prompt, sizeof prompt, "Pick the gender of your %s",
                  build_role_phrase(phrase, sizeof phrase, role, race, choice_none, alignment));
    const choice_step step = {
        choosable_gender_count,
        [](int gender) { return gender_compatible(gflags.initial_role, gflags.initial_race, gender); },
        [](int gender, char *, size_t) { return gender_table[gender].adjective; }, false, true};
    return choose_one(step, random_gender, at_random, prompt);
}

int choose_alignment(bool at_random) {
    int role = gflags.initial_role, race = gflags.initial_race, gender = gflags.initial_gender;
    int random_alignment = pick_alignment(role, race, gender, 0);
    if (random_alignment < 0) random_alignment = random_alignment_for(role, race);
    char phrase[phrase_size], prompt[phrase_size + 32];
    std::snprintf(prompt, sizeof prompt, "Pick the alignment of your %s",
                  build_role_phrase(phrase, sizeof phrase, role, race, gender, choice_none));
    const choice_step step = {
        choosable_alignment_count,
        [](int alignment) { return alignment_compatible(gflags.initial_role, gflags.initial_race, alignment); },
        [](int alignment, char *, size_t) { return alignment_table[alignment].adjective; }, false, true};
    return choose_one(step, random_alignment, at_random, prompt);
}

// Asks whether the game should pick the rest; 'y', 'n' or 'q'.
int ask_pick_for_me() {
    char prompt[phrase_size];
    build_pick_prompt(prompt, sizeof prompt, gflags.initial_role, gflags.initial_race, gflags.initial_gender,
                      gflags.initial_alignment);
    text_out("", text_new_line);
    text_out(prompt, 0);
    present();
    int answer;
    for (;;) {
        int key = read_key();
        // A closed window (or its Meta-q) quits.
        if (key == 0 || key == quit_command_key) {
            answer = 'q';
            break;
        }
        if (key == ' ' || is_enter(key) || key == key_escape) {
            answer = 'y';
            break;
        }
        int lower = to_lower_char(static_cast<char>(key));
        if (lower == 'y' || lower == 'n' || lower == 'q') {
            answer = lower;
            break;
        }
    }
    clear_screen();
    present();
    return answer;
}

}  // namespace

void choose_character() {
    bool random_request = gflags.random_character;
    bool any_unchosen = gflags.initial_role == choice_none || gflags.initial_race == choice_none ||
                        gflags.initial_gender == choice_none || gflags.initial_alignment == choice_none;
    bool pick_for_me = random_request;
    if (any_unchosen && !random_request) {
        int answer = ask_pick_for_me();
        if (answer == 'q') quit_character_selection();
        pick_for_me = answer == 'y';
    }

    if (!valid_role(gflags.initial_role))
        gflags.initial_role = choose_role(pick_for_me || gflags.initial_role == choice_random);
    int role = gflags.initial_role;

    int race = gflags.initial_race;
    if (race < 0 || race >= race_count ||
        !race_compatible(role, race, gflags.initial_gender, gflags.initial_alignment))
        gflags.initial_race = choose_race(pick_for_me || race == choice_random);
    race = gflags.initial_race;

    int gender = gflags.initial_gender;
    if (!gender_given(gender) || !gender_compatible(role, race, gender))
        gflags.initial_gender = choose_gender(pick_for_me || gender == choice_random);

    int alignment = gflags.initial_alignment;
    if (alignment < 0 || alignment >= choosable_alignment_count || !alignment_compatible(role, race, alignment))
        gflags.initial_alignment = choose_alignment(pick_for_me || alignment == choice_random);
}
