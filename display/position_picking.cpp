// Picking a map position with the cursor: the direction keys move it (their
// capitals eight squares at a time), a map symbol jumps to the next square
// that shows it, and one of ".,;:" accepts the square.

#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "dungeon/level.h"

namespace {

constexpr char accept_keys[] = ".,;:";
constexpr int compass_directions = 8;
constexpr int long_step = 8;

// Whether the message window holds something of the picking's own, to be
// cleared when the picking ends.
bool messages_written = false;

void show_cursor(const map_pos &at) {
    active_port.keep_in_view(at.x, at.y);
    active_port.place_cursor(map_window, at.x, at.y);
    flush_glyph_buffer(0);
}

int toward_zero(int step, int by) {
    if (step > 0) return step > by ? step - by : 0;
    if (step < 0) return -step > by ? step + by : 0;
    return 0;
}

// Moves by (dx, dy), kept to columns 1..79 and rows 0..20: whatever a step
// overshoots one edge by, the other step loses too, so a diagonal stays one.
void move_cursor(map_pos &at, int dx, int dy) {
    if (at.x + dx > map_columns - 1 || at.x + dx < 1) {
        int edge = at.x + dx < 1 ? 1 : map_columns - 1;
        int over = at.x + dx < 1 ? 1 - (at.x + dx) : at.x + dx - edge;
        dx = edge - at.x;
        dy = toward_zero(dy, over);
    }
    if (at.y + dy > map_rows - 1 || at.y + dy < 0) {
        int edge = at.y + dy < 0 ? 0 : map_rows - 1;
        int over = at.y + dy < 0 ? -(at.y + dy) : at.y + dy - edge;
        dy = edge - at.y;
        dx = toward_zero(dx, over);
    }
    at.x = static_cast<int8_t>(at.x + dx);
    at.y = static_cast<int8_t>(at.y + dy);
}

// The direction of a key, or -1; *steps is how far it goes.
int key_direction(int key, int *steps) {
    const char *keys = iflags.number_pad ? number_pad_direction_keys : letter_direction_keys;
    for (int d = 0; d < compass_directions; ++d) {
        if (key == keys[d]) {
            *steps = 1;
            return d;
        }
        if (key == to_upper_char(letter_direction_keys[d]) && key != letter_direction_keys[d]) {
            *steps = long_step;
            return d;
        }
    }
    return -1;
}

bool square_shows_marked_symbol(int x, int y, const bool *marked) {
    int glyph = current_level.map[x][y].remembered;
    return glyph_is_cmap(glyph) && marked[glyph_to_cmap(glyph)];
}

// The next square after the cursor, in reading order and wrapping to the
// top, that shows one of the marked symbols.
bool find_marked_symbol(map_pos &at, const bool *marked) {
    for (int y = at.y, x = at.x + 1; y < map_rows; ++y, x = 1)
        for (; x < map_columns; ++x)
            if (square_shows_marked_symbol(x, y, marked)) {
                at = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
                return true;
            }
    for (int y = 0; y <= at.y; ++y)
        for (int x = 1; x < map_columns && (y < at.y || x <= at.x); ++x)
            if (square_shows_marked_symbol(x, y, marked)) {
                at = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
                return true;
            }
    return false;
}

// Marks the map symbols whose default or current symbol is the key.
bool mark_symbols(int key, bool *marked) {
    bool any = false;
    for (int s = 1; s < map_symbol_count; ++s) {
        marked[s] = key == static_cast<unsigned char>(default_map_symbols[s]) ||
                    key == static_cast<unsigned char>(current_map_symbols[s]);
        any = any || marked[s];
    }
    return any;
}

}  // namespace

void show_position_help(int forced, const char *goal) {
    int window = active_port.open_window(window_type_menu);
    char line[128];
    std::snprintf(line, sizeof line, "Use [%s] to move the cursor to %s.", iflags.number_pad ? "2468" : "hjkl",
                  goal ? goal : "");
    active_port.write_text(window, 0, line);
    active_port.write_text(window, 0, "Use [HJKL] to move the cursor 8 units at a time.");
    active_port.write_text(window, 0, "Or enter a background symbol (ex. <).");
    bool what_is = goal && std::strcmp(goal, "an unknown object") == 0;
    std::snprintf(line, sizeof line, "Type a .%s when you are at the right place.", what_is ? " or , or ; or :" : "");
    active_port.write_text(window, 0, line);
    if (!forced) active_port.write_text(window, 0, "Type Space or Escape when you're done.");
    active_port.write_text(window, 0, "");
    active_port.show_window(window, true);
    active_port.close_window(window);
}

int pick_map_position(map_pos *pos, int forced, const char *goal) {
    map_pos at = *pos;
    int result = 0;
    messages_written = true;
    if (gflags.verbose) show_message("(For instructions type a ?)");
    show_cursor(at);
    for (;;) {
        int click_x = 0, click_y = 0, modifiers = 0;
        int key = active_port.read_key_or_click(&click_x, &click_y, &modifiers);
        if (key == escape_key || key == meta_key('q')) {
            // A close request (the quit command) ends the picking as ESC and
            // waits for the command prompt.
            if (key == meta_key('q')) push_key(key);
            at = {-10, -10};
            result = -1;
            break;
        }
        if (key == 0) {
            // A click: the square clicked, when it is on the map.
            if (on_playable_map(click_x, click_y)) {
                at = {static_cast<int8_t>(click_x), static_cast<int8_t>(click_y)};
                result = 0;
                break;
            }
            continue;
        }
        if (const char *accept = std::strchr(accept_keys, key)) {
            result = static_cast<int>(accept - accept_keys);
            break;
        }
        int steps = 0;
        int direction = key_direction(key, &steps);
        if (direction >= 0) {
            move_cursor(at, direction_dx[direction] * steps, direction_dy[direction] * steps);
            show_cursor(at);
            continue;
        }
        if (key == '?') {
            show_position_help(forced, goal);
            show_cursor(at);
            continue;
        }
        bool ends_picking = key == ' ' || key == '\r' || key == '\n';
        if (!ends_picking) {
            bool marked[map_symbol_count] = {};
            if (mark_symbols(key, marked)) {
                if (find_marked_symbol(at, marked)) {
                    if (messages_written) {
                        active_port.blank_window(message_window);
                        messages_written = false;
                    }
                    show_cursor(at);
                } else {
                    show_message("Can't find dungeon feature '%c'.", key);
                    messages_written = true;
                }
                continue;
            }
            const char *advice = !forced ? "aborted" : iflags.number_pad ? "use 2468 or ." : "use hjkl or .";
            show_message("Unknown direction: '%s' (%s).", visible_char_text(key), advice);
        }
        if (forced) continue;
        show_message("Done.");
        *pos = {-1, 0};
        return 0;
    }
    if (messages_written) active_port.blank_window(message_window);
    messages_written = false;
    *pos = at;
    return result;
}
