// Reading a command (count, key, second key of a prefix), deciding whether
// it moves the hero, and running it from the key command table; the shared
// direction and one-key questions.

#include "core/commands.h"

#include <cstdio>
#include <cstring>

#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/help_texts.h"
#include "display/map_memory.h"
#include "monsters/monster_kinds.h"
#include "objects/objects.h"

// Turns keys into actions. read_count_and_command collects a count and one or two keys through
// next_command_char, leaves the keys in saved_command and puts the remaining repeats in
// multi_turns. dispatch_command works on a copy: classify_movement looks for a movement and sets
// hero.dx, dy, dz and the run flags, after which either hero_step moves the hero or a row of the
// key table runs. Questions asked by the handlers use the same direction decoding and also store
// their answers, so that ^A can replay a command together with them.
char saved_command[saved_command_size] = "";
// Points into a string held elsewhere, which has to live until it is read to its end.
// next_command_char advances it and sets it to null only on the call that meets the terminator.
const char *pending_command = nullptr;
// Digits are not stored among the remembered keys; this value stands in for them in a replay. A
// count typed before ^A overwrites it first, so the replay uses the new count.
int last_count = 0;
void (*hero_step)() = perform_move;

namespace {

// The largest count; more digits than fit leave it here.
constexpr int max_count = 32767;
// The room a one-key question has in the port's 128-byte buffer.
constexpr int query_buffer_size = 128;

// Changes only 'A' to 'Z'. Digits, control keys and Meta keys pass through, so callers may apply
// it with either direction key string.
int to_lower_key(int key) { return key >= 'A' && key <= 'Z' ? key + ('a' - 'A') : key; }

bool in_grid_bug_form() { return hero.polyform_kind == mk_grid_bug; }

const char *active_direction_keys() {
    return iflags.number_pad ? number_pad_direction_keys : letter_direction_keys;
}

void clear_message_window() {
    if (active_port.blank_window) active_port.blank_window(message_window);
}

// Has to agree with classify_movement: a key it treats as a prefix needs its second key read
// beforehand. With number_pad off, '5' is a count digit and '-' no prefix.
bool is_prefix_key(int key) {
    if (key == 'F' || key == 'G' || key == 'M' || key == 'g' || key == 'm') return true;
    return iflags.number_pad && (key == '5' || key == '-');
}


// The command written printably into at most 7 characters: Meta keys as
// "M-" and the key, control keys as "^" and the letter. A Meta key whose
// plain key is a control key (the travel key 0x90) is written "M-^P" rather
// than with the raw control byte, which the message line cannot show.
void printable_command(const char *command, char out[8]) {
    size_t length = 0;
    auto put = [&](char c) {
        // Drops what does not fit and keeps the eighth byte for the terminator.
        if (length < 7) out[length++] = c;
    };
    for (const char *p = command; *p; ++p) {
        int c = static_cast<unsigned char>(*p);
        if (c & 0x80) {
            put('M');
            put('-');
            // Removing the Meta bit before the next test lets 0x90 become 0x10 and go on to the
            // control branch, which adds "^P".
            c &= 0x7F;
        }
        if (c < 0x20 || c == 0x7F) {
            put('^');
            // Flipping bit 0x40 turns 0x10 into 'P' and 0x7F into '?'.
            put(static_cast<char>(c ^ 0x40));
        } else {
            put(static_cast<char>(c));
        }
    }
    out[length] = '\0';
}

void write_line(int window, const char *text) { active_port.write_text(window, 0, text); }

// The key diagram of the direction help for the hero's form and number_pad.
void write_direction_diagram(int window) {
    // This form gets a diagram without diagonals because key_to_direction refuses them.
    if (in_grid_bug_form()) {
        if (iflags.number_pad) {
            write_line(window, "Valid direction keys in your current form (with number_pad on) are:");
            write_line(window, "             8   ");
            write_line(window, "             |   ");
            write_line(window, "          4- . -6");
            write_line(window, "             |   ");
            write_line(window, "             2   ");
        } else {
            write_line(window, "Valid direction keys in your current form are:");
            write_line(window, "             k   ");
            write_line(window, "             |   ");
            write_line(window, "          h- . -l");
            write_line(window, "             |   ");
            write_line(window, "             j   ");
        }
    } else if (iflags.number_pad) {
        write_line(window, "Valid direction keys (with number_pad on) are:");
        write_line(window, "          7  8  9");
        write_line(window, "           \\ | / ");
        write_line(window, "          4- . -6");
        write_line(window, "           / | \\ ");
        write_line(window, "          1  2  3");
    } else {
        write_line(window, "Valid direction keys are:");
        write_line(window, "          y  k  u");
        write_line(window, "           \\ | / ");
        write_line(window, "          h- . -l");
        write_line(window, "           / | \\ ");
        write_line(window, "          b  j  n");
    }
}

// What the first key of a command asks of the movement code.
enum class movement_kind { none, walk, run, prefix_without_direction };

// Classifies the command and sets the run mode, direction and the fight and
// no-pick-up flags that the movement code reads. May replace command[0]
// (m with an up or down key goes on as that key).
movement_kind classify_movement(char command[3]) {
    // The order of the tests matters for plain keys: the exact match comes before the lowered one,
    // or 'h' would run instead of walk. key_to_direction is both test and setter here, so a
    // successful test has already stored the direction. A result of none may still leave hero.dz
    // set, as for a plain '<'.
    int key = static_cast<unsigned char>(command[0]);
    // Zero unless the first key was read as a prefix; key_to_direction rejects zero.
    int second = static_cast<unsigned char>(command[1]);
    bool np = iflags.number_pad;

    if (key == 'F' || (np && key == '-')) {
        if (key_to_direction(second)) {
            gflags.fight_prefix = true;
            return movement_kind::walk;
        }
        return movement_kind::prefix_without_direction;
    }
    if (key == 'g') {
        if (key_to_direction(second)) {
            gflags.run_mode = 2;
            return movement_kind::run;
        }
        return movement_kind::prefix_without_direction;
    }
    if (key == 'G' || (np && key == '5')) {
        // The second key may be shifted: "GH" runs west just as "Gh" does. F and g take their
        // second key as typed.
        if (key_to_direction(to_lower_key(second))) {
            gflags.run_mode = 3;
            return movement_kind::run;
        }
        return movement_kind::prefix_without_direction;
    }
    if (key == 'M') {
        if (key_to_direction(to_lower_key(second))) {
            gflags.run_mode = 1;
            gflags.no_pickup = true;
            return movement_kind::run;
        }
        return movement_kind::prefix_without_direction;
    }
    if (key == 'm') {
        bool horizontal = key_to_direction(second);
        // key_to_direction returns 0 for '<' and '>' too, so hero.dz tells them from a key that is
        // no direction.
        if (horizontal || hero.dz) {
            gflags.run_mode = 0;
            gflags.no_pickup = true;
            if (horizontal) return movement_kind::walk;
            // "m<" becomes "<" and returns none, so the caller finds the climbing command in the
            // key table with no_pickup already set.
            command[0] = command[1];  // m< and m> climb without picking up
            command[1] = '\0';
            return movement_kind::none;
        }
        return movement_kind::prefix_without_direction;
    }
    // No direction is set here. With the travel option off, the key passes the remaining tests and
    // finds no table row, so it ends as an unknown command.
    if (key == travel_key && iflags.travel) {
        gflags.travel_in_progress = true;
        iflags.travel_first_step = true;
        gflags.run_mode = 8;
        gflags.no_pickup = true;
        return movement_kind::run;
    }
    if (key_to_direction(key)) {
        gflags.run_mode = 0;
        return movement_kind::walk;
    }
    // With number_pad on, Meta-4 (0xB4) loses its high bit and becomes '4', a run west. With it
    // off, 'H' becomes 'h', while Meta keys stay above 0x7F and go on to the table.
    if (key_to_direction(np ? (key & 0x7F) : to_lower_key(key))) {
        gflags.run_mode = 1;
        return movement_kind::run;
    }
    // ^H is 8, and 8 + 0x60 is 'h'. The digit string holds no letters, so with number_pad on this
    // test fails and ^L reaches its redraw row.
    if (key >= 1 && key <= 26 && key_to_direction(key + 0x60)) {
        gflags.run_mode = 3;
        return movement_kind::run;
    }
    return movement_kind::none;
}

}  // namespace

int next_command_char() {
    if (pending_command) {
        // Pending characters come before both the queue and the port, so a command of several keys
        // is not split by other input.
        if (*pending_command) return static_cast<unsigned char>(*pending_command++);
        pending_command = nullptr;
    }
    // While replaying this is the ^A queue (then the keyboard). Otherwise it
    // is the queue of keys pushed back during an occupation: they are read
    // before the keyboard, as they would otherwise never be read at all.
    int key = next_queued_key();
    if (key) return key;
    // Once the remembered keys run out, a replay reads plain keys, without the click handling
    // below.
    if (replaying) return active_port.read_key ? active_port.read_key() : 0;
    if (!active_port.read_key_or_click) return 0;
    int x = 0, y = 0, modifiers = 0;
    key = active_port.read_key_or_click(&x, &y, &modifiers);
    // A click on the map comes as key 0 with its square; a 0 without one
    // (the window is going away) stays 0 and only rings the bell.
    if (key == 0 && on_playable_map(x, y)) {
        const char *clicked = click_to_command(x, y, modifiers);
        if (clicked && *clicked) {
            // A click may stand for several keys: the first is returned now and the rest wait for
            // the next calls.
            pending_command = clicked + 1;
            return static_cast<unsigned char>(*clicked);
        }
    }
    return key;
}


const char *read_count_and_command() {
    multi_turns = 0;
    // Assumed until shown otherwise; the branches of dispatch_command that use no time clear it.
    gflags.last_command_took_time = true;
    flush_with_hero_cursor();

    // With number_pad on the digits move, so a count begins with 'n'.
    int key = next_command_char();
    bool counting = !iflags.number_pad;
    if (iflags.number_pad && key == 'n') {
        counting = true;
        key = next_command_char();
    }
    int count = 0;
    bool cancelled = false;
    while (counting && key >= '0' && key <= '9') {
        count = count * 10 + (key - '0');
        // Typing 40000 passes through 4000 and stops at 32767. Capping at each digit also keeps
        // the next multiplication by ten within an int.
        if (count < 0 || count >= max_count) count = max_count;
        // Later digits do not undo this: "05" still counts as cancelled.
        if (count == 0) cancelled = true;  // a count that begins with 0
        if (count > 9) {
            clear_message_window();
            show_message("Count: %d", count);
            if (active_port.mark_output) active_port.mark_output();
        }
        last_count = count;
        key = next_command_char();
    }

    if (key == escape_key) {
        clear_message_window();
        count = 0;
        last_count = 0;
    } else if (key == control_key('a') || replaying) {
        // For ^A itself and for the replayed command the count comes from the earlier command, or
        // from digits typed just before ^A.
        count = last_count;
    } else {
        // An ordinary command starts the memory afresh: the queues are emptied before its key is
        // stored, so keys of the command before it cannot be replayed with it.
        last_count = count;
        clear_key_queues();
        remember_key(key);
    }

    if (count) {
        // "5s" leaves 4 here, the repeats still to come after this one.
        multi_turns = count - 1;  // the command runs once now
    }
    saved_command[0] = static_cast<char>(key);
    saved_command[1] = '\0';
    saved_command[2] = '\0';
    if (is_prefix_key(key)) {
        int second = next_command_char();
        // Stored after the first key, so a replayed prefix finds its second key next in the queue.
        remember_key(second);
        saved_command[1] = static_cast<char>(second);
    }

    clear_message_window();
    if (cancelled) {
        // The keys were still read, so the command letter of a cancelled count is not left over as
        // a new command. The escape makes dispatch_command return without acting.
        saved_command[0] = static_cast<char>(escape_key);
        saved_command[1] = '\0';
    }
    return saved_command;
}

void dispatch_command(const char *given) {
    iflags.pickup_prefix = false;
    // A command that is passed in is taken as a repeat: no keys are read, and no_pickup and the
    // run counters set when it was first read stay as they are.
    bool read_here = given == nullptr;
    if (read_here) {
        gflags.no_pickup = false;
        given = read_count_and_command();
    }
    // A copy, because classify_movement and the code below may rewrite it while saved_command must
    // remain as typed for the repeats. The test on given[0] avoids reading past the terminator of
    // an empty command.
    char command[3] = {given[0], given[0] ? given[1] : '\0', '\0'};
    int key = static_cast<unsigned char>(command[0]);

    if (key == escape_key) {
        gflags.last_command_took_time = false;
        return;
    }
    // The nested call reads the remembered keys in place of new ones, and the replaying test stops
    // a ^A from nesting again. With nothing remembered, the key goes on and is reported as
    // unknown, since the table has no row for it.
    if (key == control_key('a') && !replaying && rewind_remembered_keys()) {
        replaying = true;
        dispatch_command(nullptr);
        replaying = false;
        return;
    }
    // 0xFF is what a key of -1 becomes once stored in a char.
    if (key == 0 || key == 0xFF) {
        if (active_port.sound_bell) active_port.sound_bell();
        gflags.last_command_took_time = false;
        return;
    }
    // Done before classification, which then sees only the replaced key. In this variant "54"
    // becomes 'g' with '4', run mode 2, instead of run mode 3. The second key was already read,
    // since '5' is a prefix key.
    if (iflags.number_pad && iflags.number_pad_variant) {
        if (key == 0xB0) command[0] = 'I';
        else if (key == 0xB5) command[0] = 'G';
        else if (key == '5') command[0] = 'g';
        key = static_cast<unsigned char>(command[0]);
    }

    // Both marks are cleared for each command, and classify_movement sets them again only for the
    // travel key.
    iflags.travel_first_step = false;
    gflags.travel_in_progress = false;
    if (key == '0' && iflags.number_pad) {
        inventory_command();
        gflags.last_command_took_time = false;
        multi_turns = 0;
        return;
    }
    movement_kind movement = classify_movement(command);
    // Read again because "m<" may have become "<".
    key = static_cast<unsigned char>(command[0]);
    bool prefix_seen = movement == movement_kind::prefix_without_direction;
    // The comma is no direction, so "m," arrives here as a prefix without one. It goes on to the
    // pick-up row with the flag set for its handler.
    if (prefix_seen && command[1] == ',') {
        iflags.pickup_prefix = true;
        command[0] = ',';
        command[1] = '\0';
        key = ',';
    }

    if (movement == movement_kind::walk) {
        if (multi_turns) gflags.running = true;
        hero_step();
        // Holds for a single step. A repeat passes through classify_movement again, where its F
        // prefix sets the flag anew.
        gflags.fight_prefix = false;
        return;
    }
    if (movement == movement_kind::run) {
        // Only the first step of a run sets these; resetting them on each repeat would keep the
        // run from reaching its end. A typed count stays as the limit.
        if (read_here) {
            if (!multi_turns) multi_turns = run_without_count;
            hero.run_corner_count = 0;
        }
        gflags.running = true;
        hero_step();
        return;
    }
    // Escape after a prefix cancels without a message.
    if (prefix_seen && command[1] == escape_key) {
        gflags.last_command_took_time = false;
        multi_turns = 0;
        return;
    }

    // With the option off, a space skips the table and is reported as unknown.
    if (key != ' ' || gflags.rest_on_space) {
        for (const command_entry *row = key_commands; row->key; ++row) {
            if (row->key != key) continue;
            if (hero_buried() && !row->allowed_buried) {
                msg_you_cant("do that while you are buried!");
                gflags.last_command_took_time = false;
                multi_turns = 0;
                return;
            }
            // "20s" has 19 repeats left, enough to start the occupation, and the handler below
            // still runs once for the present turn. An occupation already under way is not started
            // a second time.
            if (row->occupation_text && !current_occupation && multi_turns)
                start_occupation(row->handler, row->occupation_text, true);
            // Zero means no time passed, and then the count is dropped as well: "5i" shows the
            // inventory once.
            if (!row->handler()) {
                gflags.last_command_took_time = false;
                multi_turns = 0;
            }
            return;
        }
    }

    char shown[8];
    printable_command(command, shown);
    if (prefix_seen && iflags.cmdassist) {
        show_direction_help(0, "Invalid direction key!");
    } else {
        show_message_once("Unknown command '%s'.", shown);
    }
    gflags.last_command_took_time = false;
    multi_turns = 0;
}

int key_to_direction(int key) {
    // Cleared before anything can fail, so callers may read dz after a 0. In contrast, dx and dy
    // keep their old values when the key is no direction.
    hero.dz = 0;
    // strchr would match a key of 0 at the terminator, position 10, one past the end of the step
    // arrays.
    if (key <= 0 || key > 0x7F) return 0;
    const char *keys = active_direction_keys();
    const char *at = std::strchr(keys, key);
    if (!at) return 0;
    int i = static_cast<int>(at - keys);
    hero.dx = direction_dx[i];
    hero.dy = direction_dy[i];
    hero.dz = direction_dz[i];
    if (hero.dx && hero.dy && in_grid_bug_form()) {
        hero.dx = hero.dy = 0;
        return 0;
    }
    // '>' sets dz to 1 and gives 0, like a wrong key; a caller that accepts stairs has to look at
    // hero.dz as well.
    return !hero.dz;
}

int direction_index(int dx, int dy) {
    // Stops before the two vertical entries, whose dx and dy are both zero, so (0, 0) gives -1.
    // Example: (1, -1) gives 3.
    for (int i = 0; i < 8; ++i)
        if (direction_dx[i] == dx && direction_dy[i] == dy) return i;
    return -1;
}

void direction_delta(int8_t out[2], int i) {
    // Leaves out untouched, so a caller that may pass the -1 of direction_index needs to fill it
    // beforehand.
    if (i < 0 || i >= 8) return;
    out[0] = direction_dx[i];
    out[1] = direction_dy[i];
}

void scramble_direction() {
    // Doubling 0 to 3 gives 0, 2, 4 or 6, the four orthogonal directions.
    int i = in_grid_bug_form() ? 2 * rand_below(4) : rand_below(8);
    hero.dx = direction_dx[i];
    hero.dy = direction_dy[i];
}

namespace {
// The one-key question itself, cut to fit the port's buffer.
int ask_port(const char *query, const char *choices, int default_answer) {
    if (!query) query = "";
    if (!active_port.query_answer_key) return default_answer ? default_answer : escape_key;
    // Room kept for what goes with the query. For the choices "yn" it is 16, so a query shorter
    // than 112 characters passes whole.
    int reserve = choices ? static_cast<int>(std::strlen(choices)) + 14 : 9;
    if (static_cast<int>(std::strlen(query)) < query_buffer_size - reserve)
        return active_port.query_answer_key(query, choices, default_answer);
    write_panic_log("Query truncated: ", query);
    // With the same choices 108 characters stay, and the dots make 111, again under the limit of
    // 112.
    int keep = query_buffer_size - 4 - reserve;
    // A long choices string could make this negative, and printf treats a negative precision as
    // none at all.
    if (keep < 0) keep = 0;
    char cut[query_buffer_size];
    std::snprintf(cut, sizeof cut, "%.*s...", keep, query);
    return active_port.query_answer_key(cut, choices, default_answer);
}
}  // namespace

bool staggering() {
    if (hero_stunned()) return true;
    if (hero.polyform_kind == mk_stalker) return true;
    return valid_kind_number(hero.polyform_kind) && kind_of(hero.polyform_kind)->mclass == mclass_bat;
}

int ask_direction(const char *prompt) {
    bool caret_prompt = prompt && prompt[0] == '^';
    int key;
    if (replaying || pending_command) {
        // Under ^A or a pending command the answer comes from the same source as the command,
        // without a question.
        key = next_command_char();
    } else {
        key = ask_port(prompt && !caret_prompt ? prompt : "In what direction?", nullptr, 0);
    }
    if (key) remember_key(key);  // a 0 (no key at all) would empty the queues

    if (key == '.' || key == 's') {
        hero.dx = hero.dy = hero.dz = 0;
    } else if (!key_to_direction(key) && !hero.dz) {
        // These keys cancel quietly; other wrong keys, and a diagonal in grid-bug form, get help
        // or the message.
        if (key == ' ' || key == '\r' || key == '\n' || key == escape_key) return 0;
        bool helped = iflags.cmdassist && show_direction_help(caret_prompt ? key : 0, nullptr);
        if (!helped) show_message("What a strange direction!");
        return 0;
    }
    // Applies to '.' too: a stunned hero who aims at himself may get a random direction. Up and
    // down are exempt.
    if (!hero.dz && (staggering() || (hero_confused() && !rand_below(5)))) scramble_direction();
    update_square(hero.x, hero.y);
    return 1;
}

int pick_adjacent_square(const char *prompt, const char *message, int x, int y, int *out_x, int *out_y) {
    if (!ask_direction(prompt)) {
        show_message("Never mind.");
        return 0;
    }
    // '.', '<' and '>' leave dx and dy at zero, so they yield (x, y) itself with a result of 1.
    // Callers tell them apart by hero.dz.
    int nx = x + hero.dx, ny = y + hero.dy;
    if (on_playable_map(nx, ny)) {
        if (out_x) *out_x = nx;
        if (out_y) *out_y = ny;
        return 1;
    }
    if (message) show_message("%s", message);
    return 0;
}

int ask_choice(const char *query, const char *choices, int default_answer) {
    if (replaying) {
        // The remembered answer, when it is one the question accepts.
        int key = next_queued_key();
        // An answer that does not fit the question is dropped and the port is asked instead.
        // Testing key first keeps strchr from matching the terminator.
        if (key && (!choices || !*choices || key == escape_key || std::strchr(choices, key))) return key;
    }
    int key = ask_port(query, choices, default_answer);
    // Remembered for ^A like every answer (a 0 would empty the queues).
    if (key) remember_key(key);
    return key;
}

bool show_direction_help(int key, const char *message) {
    int window = active_port.open_window ? active_port.open_window(window_type_text) : -1;
    // The caller falls back to a short message. A port that can open a window also has to supply
    // the write, show and close calls used below, which are not tested for null.
    if (window < 0) return false;
    char line[message_line_size];
    if (message) {
        std::snprintf(line, sizeof line, "cmdassist: %s", message);
        write_line(window, line);
        write_line(window, "");
    }
    bool letter = (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
    if (letter) {
        int upper = key & ~0x20;
        // For these letters the hint appears only in debug mode, and without the mention of the
        // Guidebook.
        bool guide_key = !std::strchr("EFGIOVW", upper);
        char description[key_description_size];
        if (key_description(control_key(static_cast<char>(upper)), description, sizeof description) &&
            (guide_key || gflags.debug_mode)) {
            std::snprintf(line, sizeof line, "Are you trying to use ^%c%s?", upper,
                          guide_key ? " as specified in the Guidebook" : "");
            write_line(window, line);
            write_line(window, "");
            write_line(window, description);
            write_line(window, "");
            write_line(window, "To use that command, you press");
            std::snprintf(line, sizeof line, "the <Ctrl> key, and the <%c> key at the same time.", upper);
            write_line(window, line);
            write_line(window, "");
        }
    }
    write_direction_diagram(window);
    write_line(window, "");
    write_line(window, "          <  up");
    write_line(window, "          >  down");
    write_line(window, "          .  direct at yourself");
    write_line(window, "");
    write_line(window, "(Suppress this message with !cmdassist in config file.)");
    active_port.show_window(window, true);
    active_port.close_window(window);
    return true;
}
