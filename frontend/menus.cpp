// Menu and text windows: lines collected in a window record and shown by one
// pager in a black box at the right edge of the screen, 26 lines a page,
// over a saved copy of the screen. The pager reads the keys for paging and,
// in menus, for choosing items with counts. The text-file viewer builds a
// text window from a data file.

#include "frontend/menus.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/datalib.h"
#include "core/game.h"
#include "core/hero_view.h"
#include "core/messages.h"
#include "display/map_memory.h"
#include "frontend/message_window.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/tile_map.h"
#include "frontend/troxwin.h"

namespace {

// Long texts are cut into pieces of one screen line each and stored in the window's growing array.
// menu_finish adds the prompt behind the items and marks where it starts, and the pager turns the
// order round so that the prompt comes first. The pager redraws the page before each key, and keys
// change the selected flags and counts in the record itself. The picks are gathered from those
// flags after the loop has ended, so they cover the items of all pages.
constexpr int line_cells = menu_line_text_size - 1;  // 40
constexpr int page_lines = 26;
// A continuation line is indented by at most this much, so that every line
// still carries some of the text.
constexpr int max_indent = 32;
constexpr int key_escape = 27;
constexpr int count_limit = 999999999;

// Doubles a full array and zeroes the new part. When realloc fails the old block is still valid
// and the record unchanged, so the caller loses just the line it was adding.
bool make_room(window_record &w) {
    if (w.line_count < w.capacity) return true;
    int capacity = w.capacity > 0 ? 2 * w.capacity : window_initial_capacity;
    auto *lines = static_cast<menu_line *>(std::realloc(w.lines, sizeof(menu_line) * static_cast<size_t>(capacity)));
    if (!lines) return false;
    std::memset(lines + w.line_count, 0, sizeof(menu_line) * static_cast<size_t>(capacity - w.line_count));
    w.lines = lines;
    w.capacity = capacity;
    return true;
}

void add_line(window_record &w, menu_id identifier, int attribute, int8_t accelerator, int8_t group,
              bool selected, const char *prefix, const char *text, size_t text_length) {
    if (!make_room(w)) return;
    menu_line &line = w.lines[w.line_count++];
    line = menu_line{};
    line.identifier = identifier;
    line.attribute = attribute;
    line.count = 0;
    line.accelerator = accelerator;
    line.group_accelerator = group;
    line.selected = selected;
    // The length is needed because text is often a piece of a longer string and does not end where
    // the piece does.
    std::snprintf(line.text, sizeof line.text, "%s%.*s", prefix, static_cast<int>(text_length), text);
    int length = static_cast<int>(std::strlen(line.text));
    if (length > w.widest) w.widest = length;
}

// Where a text of `room` cells is cut: after the last word that ends within
// it, or after `room` characters when no word does.
size_t cut_point(const char *text, int room) {
    size_t length = std::strlen(text);
    if (length <= static_cast<size_t>(room)) return length;
    // With a room of 10, "a potion of water" is cut at the blank in position 8, giving "a potion".
    // The scan starts at text[room] itself, so a word that exactly fills the room is kept whole.
    int k = room;
    while (k > 0 && !(text[k] == ' ' && text[k - 1] != ' ')) --k;
    return static_cast<size_t>(k > 0 ? k : room);
}

bool is_item(const menu_line &line) { return line.identifier != 0; }

// The lines in the order the pager shows them: from the header on, then
// from line 0 up to the header.
struct pager_view {
    window_record *w;
    int first;   // the line shown first
    int pages;
    int width;   // of the lines' column
    menu_line &at(int shown) { return w->lines[(first + shown) % w->line_count]; }
};

int page_end(const pager_view &v, int page) {
    int end = (page + 1) * page_lines;
    return end < v.w->line_count ? end : v.w->line_count;
}

void assign_letter(menu_line &line, char *next) {
    // The letter is stored in the line, so a redraw finds it set and keeps it. Letters start again
    // at 'a' on each page, and a page of 26 lines needs no more than a to z.
    if (line.accelerator != 0 || line.text[0] != '?' || *next == 0) return;
    line.accelerator = *next;
    line.text[0] = *next;
    *next = *next == 'z' ? 'A' : *next == 'Z' ? 0 : static_cast<char>(*next + 1);
}

void draw_page(pager_view &v, int page) {
    int count = v.w->line_count;
    char label[32];
    if ((page + 1) * page_lines >= count) std::snprintf(label, sizeof label, "(end)");
    else std::snprintf(label, sizeof label, "(%d of %d)", page + 1, v.pages);
    int box = v.width;
    int label_length = static_cast<int>(std::strlen(label));
    if (box < label_length) box = label_length;
    if (box > text_columns) box = text_columns;

    // The height comes from the count of all lines and not of this page, so a short last page
    // still paints over the longer page before it.
    int rows = count + 1 < text_rows ? count + 1 : text_rows;
    mark_planes_changed(0, rows * cell_height - 1, plane_row_bytes - 2 * box, plane_row_bytes - 1);
    for (int y = 0; y < rows * cell_height; ++y) {
        size_t at = static_cast<size_t>(y) * plane_row_bytes + static_cast<size_t>(plane_row_bytes - 2 * box);
        std::memset(screen_planes[1] + at, 0xFF, static_cast<size_t>(2 * box));
        std::memset(screen_planes[2] + at, 0x00, static_cast<size_t>(2 * box));
    }

    char next_letter = 'a';
    int row = 0;
    // Counted in bytes, two to a cell. When the label is wider than the lines, the box grows to
    // the left and the lines stay against the right edge.
    int column = 2 * (text_columns - v.width);
    for (int shown = page * page_lines; shown < page_end(v, page); ++shown, ++row) {
        menu_line &line = v.at(shown);
        if (is_item(line)) {
            assign_letter(line, &next_letter);
            // Position 2 is the dash in "a - ": it stays '-' when the item is not chosen, and
            // becomes '+' when it is, or '#' when it is chosen with a count.
            if (std::strlen(line.text) >= 3) line.text[2] = !line.selected ? '-' : line.count > 0 ? '#' : '+';
        }
        auto draw = line.attribute ? draw_text_cells_inverse : draw_text_cells;
        draw(line.text, v.width, column, row * cell_height, plane_p2, plane_p2);
    }
    draw_text_cells(label, label_length, 2 * (text_columns - box), row * cell_height, plane_p2, plane_p2);
    present();
}

// how is 1 to select, 0 to deselect and -1 to invert; counts typed earlier are dropped in each
// case.
void set_items(pager_view &v, int from, int to, int how) {
    for (int shown = from; shown < to; ++shown) {
        menu_line &line = v.at(shown);
        if (!is_item(line)) continue;
        line.selected = how < 0 ? !line.selected : how > 0;
        line.count = 0;
    }
}

void select_only(window_record &w, menu_line &chosen, int count) {
    for (int i = 0; i < w.line_count; ++i) w.lines[i].selected = false;
    chosen.selected = true;
    chosen.count = count;
}

// Undoes the pager's save_screen and stop_tile_animation, so each way out after those calls has to
// pass through here.
void leave_pager() {
    restore_screen();
    message_window_blank();
    present();
    start_tile_animation();
}

}  // namespace

// An identifier that is null or 0 makes a plain line that cannot be chosen. For such a line a
// negative accelerator is an indent: -6 puts six blanks before the text.
void menu_append_item(int id, int, const menu_id *identifier, char accelerator, char group_accelerator,
                      int attribute, const char *text, bool preselected) {
    window_record *w = menu_window_record(id);
    if (!w || !text) return;
    menu_id item = identifier ? *identifier : 0;
    auto accel = static_cast<int8_t>(accelerator);
    char prefix[max_indent + 8];
    int indent;
    if (item != 0) {
        // The '?' asks assign_letter to fill in a letter when the page is drawn.
        std::snprintf(prefix, sizeof prefix, "%c - ", accelerator ? accelerator : '?');
        indent = 4;
    } else if (accel < 0) {
        indent = -accel > max_indent ? max_indent : -accel;
        std::snprintf(prefix, sizeof prefix, "%*s", indent, "");
    } else {
        prefix[0] = '\0';
        // The text brings its own leading blanks, so the first line needs no prefix; their number
        // is used to indent the lines that follow.
        indent = static_cast<int>(std::strspn(text, " "));
        if (indent > max_indent) indent = max_indent;
    }

    // The first line carries the item; each further piece of a long text
    // becomes a continuation line indented under it.
    const char *rest = text;
    menu_id line_id = item;
    int8_t line_accel = accel;
    int8_t group = static_cast<int8_t>(group_accelerator);
    bool selected = preselected;
    for (;;) {
        // An item has 40 - 4 = 36 characters a line, and the deepest indent still leaves 8. So
        // each pass takes at least one character of a text that is not empty, and the loop ends.
        // An empty text adds one blank line.
        int room = line_cells - static_cast<int>(std::strlen(prefix));
        size_t take = cut_point(rest, room);
        add_line(*w, line_id, attribute, line_accel, group, selected, prefix, rest, take);
        rest += take;
        while (*rest == ' ') ++rest;
        if (!*rest) break;
        line_id = 0;
        line_accel = static_cast<int8_t>(-indent);
        group = 0;
        selected = false;
        std::snprintf(prefix, sizeof prefix, "%*s", indent, "");
    }
}

void menu_write_line(int id, int attribute, const char *text) {
    const menu_id none = 0;
    menu_append_item(id, 0, &none, 0, 0, attribute, text, false);
}

void menu_reset(int id) {
    window_record *w = menu_window_record(id);
    if (!w || w->kind != window_kind_menu || w->line_count == 0) return;
    // The new array is obtained before the old one is freed, so a failed allocation leaves the
    // menu as it was.
    auto *lines = static_cast<menu_line *>(std::calloc(window_initial_capacity, sizeof(menu_line)));
    if (!lines) return;
    std::free(w->lines);
    w->lines = lines;
    w->capacity = window_initial_capacity;
    w->line_count = 0;
    w->header_start = 0;
    w->widest = 0;
}

void menu_finish(int id, const char *prompt) {
    window_record *w = menu_window_record(id);
    if (!w || w->kind != window_kind_menu || !prompt || !*prompt) return;
    // To be called after the last item: lines added later would be shown between the prompt and
    // the first item.
    w->header_start = w->line_count;
    menu_write_line(id, 0, prompt);
    menu_write_line(id, 0, "");
}

// how is 0 to view, 1 to pick one item and 2 to pick several. Returns -1 when the player cancels,
// otherwise the number picked, which is 0 for viewing or an unknown window. When it is above 0 and
// result is given, *result is an allocated array that passes to the caller.
int menu_run_pager(int id, int how, menu_pick **result) {
    if (result) *result = nullptr;
    window_record *w = menu_window_record(id);
    if (!w) return 0;
    if (how != 1 && how != 2) how = 0;

    // The pending message is dealt with before the screen is saved, so the copy put back at the
    // end is the screen as it was after that.
    acknowledge_pending_message();
    stop_tile_animation();
    save_screen();

    pager_view v{w, 0, 1, w->kind == window_kind_text ? line_cells : w->widest};
    if (w->header_start > 0 && w->header_start < w->line_count) v.first = w->header_start;
    // Rounded up: 60 lines give (60 + 25) / 26 = 3 pages. An empty window keeps one page, on which
    // no line is looked up.
    if (w->line_count > 0) v.pages = (w->line_count + page_lines - 1) / page_lines;
    if (v.width > line_cells) v.width = line_cells;

    int page = 0;
    int count = 0;
    for (;;) {
        draw_page(v, page);
        int key = read_key();
        if (key == 0 || key == key_escape) {
            leave_pager();
            return -1;
        }
        if (key >= '0' && key <= '9') {
            // A count never overflows: it stops at its largest value.
            int digit = key - '0';
            // With 99999999 typed, a further 9 still gives 999999999; from 100000000 on, any digit
            // gives the limit.
            count = count > (count_limit - digit) / 10 ? count_limit : count * 10 + digit;
            // Skips the reset at the end of the loop, so digits add up until another key uses or
            // drops the count. Digits therefore never reach the search for an item's key.
            continue;
        }
        if (key == '\r' || key == '\n') break;
        int last_page = v.pages - 1;
        if (key == ' ') {
            if (page == last_page) break;
            ++page;
        } else if (key == '<') {
            if (page > 0) --page;
        } else if (key == '>') {
            if (page < last_page) ++page;
        } else if (key == '^') {
            page = 0;
        } else if (key == '|') {
            page = last_page;
        } else if (how == 2 && std::strchr(",\\~", key)) {
            set_items(v, page * page_lines, page_end(v, page), key == ',' ? 1 : key == '\\' ? 0 : -1);
        } else if (how == 2 && std::strchr(".-@", key)) {
            set_items(v, 0, w->line_count, key == '.' ? 1 : key == '-' ? 0 : -1);
        } else {
            bool matched = false;
            // Only the shown page is searched, since the same letter can stand on several pages.
            for (int shown = page * page_lines; shown < page_end(v, page) && !matched; ++shown) {
                menu_line &line = v.at(shown);
                if (!is_item(line) || static_cast<uint8_t>(line.accelerator) != key) continue;
                matched = true;
                if (how == 1) {
                    select_only(*w, line, count);
                } else {
                    line.selected = !line.selected;
                    line.count = line.selected ? count : 0;
                }
            }
            // Failing an item's own key, every item of the group the key names.
            bool by_group = false;
            for (int i = 0; i < w->line_count && !matched; ++i) {
                menu_line &line = w->lines[i];
                if (!is_item(line) || line.group_accelerator == 0 ||
                    static_cast<uint8_t>(line.group_accelerator) != key)
                    continue;
                by_group = true;
                // With how 1 the first item of the group in stored order is taken. With how 2 the
                // whole group is switched, on other pages too, and a typed count is not used.
                if (how == 1) {
                    select_only(*w, line, 0);
                    break;
                }
                line.selected = !line.selected;
                line.count = 0;
            }
            matched = matched || by_group;
            // When viewing or picking one, a matching key also closes the window; when picking
            // several the pager goes on.
            if (matched && how != 2) break;
        }
        count = 0;
    }

    leave_pager();
    if (how == 0) return 0;
    int picked = 0;
    for (int i = 0; i < w->line_count; ++i)
        if (is_item(w->lines[i]) && w->lines[i].selected) ++picked;
    if (picked == 0) return 0;
    auto *picks = static_cast<menu_pick *>(checked_alloc(sizeof(menu_pick) * static_cast<size_t>(picked)));
    int n = 0;
    for (int i = 0; i < w->line_count; ++i) {
        const menu_line &line = w->lines[i];
        if (!is_item(line) || !line.selected) continue;
        // Picks come in stored order, not in the order they were chosen, and items that were
        // preselected and left alone are among them. A count of -1 means that none was given.
        picks[n++] = {line.identifier, line.count > 0 ? line.count : -1};
    }
    if (result) *result = picks;
    else std::free(picks);
    return picked;
}

void menu_show(int id) { menu_run_pager(id, 0, nullptr); }

namespace {

// Tabs become blanks up to the next multiple of 8 columns; the expanded line
// keeps to its buffer, dropping what does not fit.
void expand_tabs(const char *in, char *out, size_t size) {
    size_t n = 0;
    for (; *in && n + 1 < size; ++in) {
        if (*in == '\t') {
            // Writes at least one blank, so a tab already at a multiple of 8 moves on by 8. "ab",
            // a tab and "c" give six blanks and put the c in column 8.
            do out[n++] = ' ';
            while (n % 8 != 0 && n + 1 < size);
        } else {
            out[n++] = *in;
        }
    }
    out[n] = '\0';
}

}  // namespace

void show_text_file(const char *file_name, bool complain) {
    message_window_blank();
    present();
    if (!file_name) file_name = "";
    lib_file *file = datalib_open(file_name, "r");
    if (!file) {
        if (complain) {
            // Read before other calls can change errno. When it is 0 the text for a missing file
            // is used instead.
            int error = errno;
            std::fprintf(stderr, "%s: %s\n", file_name, std::strerror(error ? error : ENOENT));
            char text[message_line_size];
            std::snprintf(text, sizeof text, "Cannot open \"%s\".", file_name);
            message_window_write(0, text);
        } else if (current_hero_view().x != 0) {
            redraw_map();
        }
        return;
    }
    int id = active_port.open_window ? active_port.open_window(window_type_text) : -1;
    if (id >= 0) {
        constexpr int line_size = 256;
        char raw[line_size + 1];
        char expanded[line_size + 1];
        int lines = 0;
        while (datalib_gets(raw, sizeof raw, file)) {
            raw[std::strcspn(raw, "\r\n")] = '\0';
            expand_tabs(raw, expanded, sizeof expanded);
            menu_write_line(id, 0, expanded);
            ++lines;
        }
        // A file without lines shows no pager, but its window is closed all the same. The file
        // itself is closed below even when no window could be opened.
        if (lines > 0) menu_run_pager(id, 0, nullptr);
        active_port.close_window(id);
    }
    datalib_close(file);
}
