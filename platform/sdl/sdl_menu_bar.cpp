// Layout, font and mouse handling of the SDL window's menu bar (see
// sdl_menu_bar.h).

#include "platform/sdl/sdl_menu_bar.h"

#include <cstring>

namespace {

// Each glyph is nine rows of five pixels, top first, '#' lit; the baseline
// is under the seventh row.
struct glyph {
    char c;
    // One string holds all nine rows, five characters each with a space between them, so a row
    // starts every six characters. The pixel at column 2 of row 1 is character 1 * 6 + 2 = 8.
    const char *rows;
};

// Searched from the top by find_glyph, so the order is free. Every entry must keep the full 53
// characters, because sdl_font_pixel computes its index without checking the string's length.
const glyph font[] = {
    {' ', "..... ..... ..... ..... ..... ..... ..... ..... ....."},
    {'A', ".###. #...# #...# ##### #...# #...# #...# ..... ....."},
    {'B', "####. #...# #...# ####. #...# #...# ####. ..... ....."},
    {'C', ".###. #...# #.... #.... #.... #...# .###. ..... ....."},
    {'D', "####. #...# #...# #...# #...# #...# ####. ..... ....."},
    {'E', "##### #.... #.... ####. #.... #.... ##### ..... ....."},
    {'F', "##### #.... #.... ####. #.... #.... #.... ..... ....."},
    {'G', ".###. #...# #.... #.### #...# #...# .#### ..... ....."},
    {'H', "#...# #...# #...# ##### #...# #...# #...# ..... ....."},
    {'I', ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ..... ....."},
    {'J', "..### ...#. ...#. ...#. ...#. #..#. .##.. ..... ....."},
    {'K', "#...# #..#. #.#.. ##... #.#.. #..#. #...# ..... ....."},
    {'L', "#.... #.... #.... #.... #.... #.... ##### ..... ....."},
    {'M', "#...# ##.## #.#.# #.#.# #...# #...# #...# ..... ....."},
    {'N', "#...# #...# ##..# #.#.# #..## #...# #...# ..... ....."},
    {'O', ".###. #...# #...# #...# #...# #...# .###. ..... ....."},
    {'P', "####. #...# #...# ####. #.... #.... #.... ..... ....."},
    {'Q', ".###. #...# #...# #...# #.#.# #..#. .##.# ..... ....."},
    {'R', "####. #...# #...# ####. #.#.. #..#. #...# ..... ....."},
    {'S', ".###. #...# #.... .###. ....# #...# .###. ..... ....."},
    {'T', "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..... ....."},
    {'U', "#...# #...# #...# #...# #...# #...# .###. ..... ....."},
    {'V', "#...# #...# #...# #...# #...# .#.#. ..#.. ..... ....."},
    {'W', "#...# #...# #...# #.#.# #.#.# #.#.# .#.#. ..... ....."},
    {'X', "#...# #...# .#.#. ..#.. .#.#. #...# #...# ..... ....."},
    {'Y', "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.. ..... ....."},
    {'Z', "##### ....# ...#. ..#.. .#... #.... ##### ..... ....."},
    {'a', "..... ..... .###. ....# .#### #...# .#### ..... ....."},
    {'b', "#.... #.... ####. #...# #...# #...# ####. ..... ....."},
    {'c', "..... ..... .###. #.... #.... #.... .###. ..... ....."},
    {'d', "....# ....# .#### #...# #...# #...# .#### ..... ....."},
    {'e', "..... ..... .###. #...# ##### #.... .###. ..... ....."},
    {'f', "..##. .#... ####. .#... .#... .#... .#... ..... ....."},
    {'g', "..... ..... .#### #...# #...# #...# .#### ....# .###."},
    {'h', "#.... #.... ####. #...# #...# #...# #...# ..... ....."},
    {'i', "..#.. ..... .##.. ..#.. ..#.. ..#.. .###. ..... ....."},
    {'j', "...#. ..... ..##. ...#. ...#. ...#. ...#. #..#. .##.."},
    {'k', "#.... #.... #..#. #.#.. ##... #.#.. #..#. ..... ....."},
    {'l', ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ..... ....."},
    {'m', "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.# ..... ....."},
    {'n', "..... ..... ####. #...# #...# #...# #...# ..... ....."},
    {'o', "..... ..... .###. #...# #...# #...# .###. ..... ....."},
    {'p', "..... ..... ####. #...# #...# #...# ####. #.... #...."},
    {'q', "..... ..... .#### #...# #...# #...# .#### ....# ....#"},
    {'r', "..... ..... #.##. ##..# #.... #.... #.... ..... ....."},
    {'s', "..... ..... .#### #.... .###. ....# ####. ..... ....."},
    {'t', ".#... .#... ####. .#... .#... .#..# ..##. ..... ....."},
    {'u', "..... ..... #...# #...# #...# #..## .##.# ..... ....."},
    {'v', "..... ..... #...# #...# #...# .#.#. ..#.. ..... ....."},
    {'w', "..... ..... #...# #...# #.#.# #.#.# .#.#. ..... ....."},
    {'x', "..... ..... #...# .#.#. ..#.. .#.#. #...# ..... ....."},
    {'y', "..... ..... #...# #...# #...# #...# .#### ....# .###."},
    {'z', "..... ..... ##### ...#. ..#.. .#... ##### ..... ....."},
    {'0', ".###. #...# #..## #.#.# ##..# #...# .###. ..... ....."},
    {'1', "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###. ..... ....."},
    {'2', ".###. #...# ....# ...#. ..#.. .#... ##### ..... ....."},
    {'3', "##### ...#. ..#.. ...#. ....# #...# .###. ..... ....."},
    {'4', "...#. ..##. .#.#. #..#. ##### ...#. ...#. ..... ....."},
    {'5', "##### #.... ####. ....# ....# #...# .###. ..... ....."},
    {'6', "..##. .#... #.... ####. #...# #...# .###. ..... ....."},
    {'7', "##### ....# ...#. ..#.. .#... .#... .#... ..... ....."},
    {'8', ".###. #...# #...# .###. #...# #...# .###. ..... ....."},
    {'9', ".###. #...# #...# .#### ....# ...#. .##.. ..... ....."},
    {'.', "..... ..... ..... ..... ..... .##.. .##.. ..... ....."},
    {',', "..... ..... ..... ..... ..... .##.. .##.. ..#.. .#..."},
    {'-', "..... ..... ..... ##### ..... ..... ..... ..... ....."},
    {':', "..... .##.. .##.. ..... .##.. .##.. ..... ..... ....."},
    {'!', "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#.. ..... ....."},
    {'?', ".###. #...# ....# ...#. ..#.. ..... ..#.. ..... ....."},
    {'\'', "..#.. ..#.. .#... ..... ..... ..... ..... ..... ....."},
    {'(', "...#. ..#.. .#... .#... .#... ..#.. ...#. ..... ....."},
    {')', ".#... ..#.. ...#. ...#. ...#. ..#.. .#... ..... ....."},
    {'/', "....# ....# ...#. ..#.. .#... #.... #.... ..... ....."},
    {'&', ".##.. #..#. #.#.. .#... #.#.# #..#. .##.# ..... ....."},
    {'+', "..... ..#.. ..#.. ##### ..#.. ..#.. ..... ..... ....."},
};

// Unlike the glyphs, each row is a string of its own, so row and column index it directly.
const char *const check_mark[sdl_check_height] = {
    ".....", "....#", "...##", "#.##.", "###..", ".#...", ".....",
};

// A linear search; null means the font lacks the character, which sdl_font_pixel turns into unlit
// pixels.
const glyph *find_glyph(char c) {
    for (const glyph &g : font)
        if (g.c == c) return &g;
    return nullptr;
}

// The target must have room for sdl_max_text bytes. A null source is stored as an empty string,
// and for an item that makes it a separator.
void copy_text(char *to, const char *from) {
    size_t n = from ? std::strlen(from) : 0;
    // The last byte is kept for the terminating zero: with room for 48, a text of 60 characters
    // keeps its first 47.
    if (n >= static_cast<size_t>(sdl_max_text)) n = sdl_max_text - 1;
    // The test also keeps a null source away from memcpy, which does not allow one even for zero
    // bytes.
    if (n) std::memcpy(to, from, n);
    to[n] = '\0';
}

// False for -1 too, so bar->open can be handed to the geometry functions while no dropdown is
// shown.
bool valid_menu(const sdl_menu_bar &bar, int menu) { return menu >= 0 && menu < bar.menu_count; }

// Both the dropdown's height and the position of each item are summed from this, which keeps the
// drawn box and the item rectangles in step.
int item_height(const sdl_bar_item &item) {
    return item.text[0] ? sdl_item_height : sdl_separator_height;
}

sdl_menu_outcome outcome(sdl_menu_outcome_kind kind, bool redraw, int command = 0) {
    return sdl_menu_outcome{kind, command, redraw};
}

// Opens a menu's dropdown with nothing in it under the mouse yet.
void open_menu(sdl_menu_bar *bar, int menu) {
    bar->open = menu;
    // The hot item is an index into the open menu, so a value left from the previous menu would
    // highlight an unrelated item. The hot title is left to the callers.
    bar->hot_item = -1;
}

}  // namespace

// Tells a missing character from a space, which sdl_font_pixel cannot do because both have no lit
// pixels.
bool sdl_font_has_glyph(char c) { return find_glyph(c) != nullptr; }

bool sdl_font_pixel(char c, int column, int row) {
    // Without the column limit, column 5 would read the space between rows and larger columns
    // would run into the next row.
    if (column < 0 || column >= sdl_font_width || row < 0 || row >= sdl_font_height) return false;
    const glyph *g = find_glyph(c);
    return g && g->rows[row * (sdl_font_width + 1) + column] == '#';
}

int sdl_text_width(const char *text) {
    size_t n = text ? std::strlen(text) : 0;
    // The last character needs no gap after it: four characters take 4 * 6 - 1 = 23 pixels. The
    // empty text is handled apart, since the formula would give -1.
    return n ? static_cast<int>(n) * sdl_font_advance - (sdl_font_advance - sdl_font_width) : 0;
}

bool sdl_check_pixel(int column, int row) {
    if (column < 0 || column >= sdl_check_width || row < 0 || row >= sdl_check_height) return false;
    return check_mark[row][column] == '#';
}

sdl_window_layout sdl_layout_window(int window_width, int window_height) {
    // Whole division in both directions, and the smaller result wins. With a base of 640 by 446, a
    // window of 1920 by 1000 gives 3 across and 2 down, so the factor is 2.
    int scale = window_width / sdl_window_base_width;
    int tall = window_height / sdl_window_base_height;
    if (tall < scale) scale = tall;
    if (scale < 1) scale = 1;
    sdl_window_layout layout{};
    layout.scale = scale;
    layout.bar_height = sdl_bar_height * scale;
    layout.picture.w = plat_client_width * scale;
    layout.picture.h = plat_client_height * scale;
    // At 1300 by 900 the factor is 2, leaving 1300 - 1280 = 20 across and 900 - 28 - 864 = 8 down,
    // so the picture starts at (10, 32). A negative remainder counts as zero, which keeps the
    // picture's top-left corner in view.
    int spare_x = window_width - layout.picture.w;
    int spare_y = window_height - layout.bar_height - layout.picture.h;
    layout.picture.x = spare_x > 0 ? spare_x / 2 : 0;
    layout.picture.y = layout.bar_height + (spare_y > 0 ? spare_y / 2 : 0);
    return layout;
}

void sdl_menu_bar_set(sdl_menu_bar *bar, const plat_menu *menus, int menu_count) {
    *bar = sdl_menu_bar{};
    // The reset above leaves zeros, and 0 is a valid index, so "none" has to be set explicitly. It
    // happens before the early return so that an empty bar is closed as well.
    bar->open = bar->hot_title = bar->hot_item = -1;
    if (!menus || menu_count <= 0) return;
    if (menu_count > sdl_max_menus) menu_count = sdl_max_menus;
    for (int m = 0; m < menu_count; ++m) {
        const plat_menu &from = menus[m];
        sdl_bar_menu &to = bar->menus[m];
        copy_text(to.title, from.title);
        // A null item array counts as no items whatever its stated count, and the title is still
        // shown.
        int count = from.items ? from.item_count : 0;
        if (count < 0) count = 0;
        if (count > sdl_max_items) count = sdl_max_items;
        for (int i = 0; i < count; ++i) {
            copy_text(to.items[i].text, from.items[i].text);
            // The check mark is not set here, so each item starts unchecked after the reset, and
            // replacing the menus drops earlier marks.
            to.items[i].command = from.items[i].command;
        }
        to.item_count = count;
    }
    bar->menu_count = menu_count;
}

void sdl_menu_bar_check_radio(sdl_menu_bar *bar, int first, int last, int checked) {
    for (int m = 0; m < bar->menu_count; ++m) {
        sdl_bar_menu &menu = bar->menus[m];
        for (int i = 0; i < menu.item_count; ++i) {
            sdl_bar_item &item = menu.items[i];
            // Items with commands outside the range keep their marks. If checked itself lies
            // outside the range, the whole group ends up unmarked.
            if (item.command >= first && item.command <= last) item.checked = item.command == checked;
        }
    }
}

sdl_rect sdl_menu_title_rect(const sdl_menu_bar &bar, int menu) {
    if (!valid_menu(bar, menu)) return sdl_rect{0, 0, 0, 0};
    int x = sdl_bar_left;
    // Titles sit side by side with no gap, so a position is the sum of the widths before it. A
    // first title of four characters is 23 + 12 = 35 wide and starts at 2, which puts the second
    // at 37.
    for (int m = 0; m < menu; ++m) x += sdl_text_width(bar.menus[m].title) + 2 * sdl_title_padding;
    int w = sdl_text_width(bar.menus[menu].title) + 2 * sdl_title_padding;
    // One unit shorter than the bar, so the bottom rule belongs to no title.
    return sdl_rect{x, 0, w, sdl_bar_height - 1};
}

sdl_rect sdl_menu_dropdown_rect(const sdl_menu_bar &bar, int menu, int width) {
    if (!valid_menu(bar, menu)) return sdl_rect{0, 0, 0, 0};
    const sdl_bar_menu &m = bar.menus[menu];
    sdl_rect title = sdl_menu_title_rect(bar, menu);
    int text = 0;
    // Starts with the border, one unit at the top and one at the bottom. Two items with a
    // separator between them give 2 + 13 + 7 + 13 = 35.
    int h = 2;
    for (int i = 0; i < m.item_count; ++i) {
        int w = sdl_text_width(m.items[i].text);
        if (w > text) text = w;
        h += item_height(m.items[i]);
    }
    int w = sdl_item_gutter + text + sdl_item_right;
    if (w < title.w) w = title.w;
    int x = title.x;
    // A box that would pass the right edge moves left: 100 wide at 600 in a window of 640 goes to
    // 540. The next check comes second so that a box wider than the window keeps its left edge
    // visible.
    if (x + w > width) x = width - w;
    if (x < 0) x = 0;
    return sdl_rect{x, sdl_bar_height, w, h};
}

sdl_rect sdl_menu_item_rect(const sdl_menu_bar &bar, int menu, int item, int width) {
    if (!valid_menu(bar, menu) || item < 0 || item >= bar.menus[menu].item_count)
        return sdl_rect{0, 0, 0, 0};
    sdl_rect box = sdl_menu_dropdown_rect(bar, menu, width);
    // Starts inside the one-unit border and adds the heights of the items above. Separators get a
    // rectangle too; sdl_menu_item_at is what keeps them from being chosen.
    int y = box.y + 1;
    for (int i = 0; i < item; ++i) y += item_height(bar.menus[menu].items[i]);
    return sdl_rect{box.x + 1, y, box.w - 2, item_height(bar.menus[menu].items[item])};
}

int sdl_menu_title_at(const sdl_menu_bar &bar, int x, int y) {
    // Rectangles exclude their right edge, so a point on the boundary of two neighbouring titles
    // matches only the second.
    for (int m = 0; m < bar.menu_count; ++m)
        if (sdl_rect_contains(sdl_menu_title_rect(bar, m), x, y)) return m;
    return -1;
}

int sdl_menu_item_at(const sdl_menu_bar &bar, int menu, int x, int y, int width) {
    if (!valid_menu(bar, menu)) return -1;
    const sdl_bar_menu &m = bar.menus[menu];
    for (int i = 0; i < m.item_count; ++i) {
        if (!m.items[i].text[0]) continue;
        if (sdl_rect_contains(sdl_menu_item_rect(bar, menu, i, width), x, y)) return i;
    }
    return -1;
}

sdl_menu_outcome sdl_menu_press(sdl_menu_bar *bar, int x, int y, int width) {
    // Titles are tested before the dropdown, so pressing another title switches menus directly
    // instead of just closing the open one.
    int title = sdl_menu_title_at(*bar, x, y);
    if (title >= 0) {
        if (title == bar->open) {
            bar->open = bar->hot_item = -1;
            return outcome(SDL_MENU_NOTHING, true);
        }
        open_menu(bar, title);
        // Set here because a press can arrive without a mouse move before it.
        bar->hot_title = title;
        return outcome(SDL_MENU_OPENED, true);
    }
    if (bar->open < 0) return outcome(SDL_MENU_NOTHING, false);
    // The test uses the whole box, so a press on its border or on a separator leaves the dropdown
    // open as well.
    if (sdl_rect_contains(sdl_menu_dropdown_rect(*bar, bar->open, width), x, y))
        return outcome(SDL_MENU_NOTHING, false);  // the release decides
    bar->open = bar->hot_item = -1;
    return outcome(SDL_MENU_NOTHING, true);
}

sdl_menu_outcome sdl_menu_release(sdl_menu_bar *bar, int x, int y, int width) {
    // Gives -1 when no dropdown is open. Releasing over the title just pressed finds no item
    // either, so a plain click on a title leaves its dropdown showing.
    int item = sdl_menu_item_at(*bar, bar->open, x, y, width);
    if (item < 0) return outcome(SDL_MENU_NOTHING, false);
    // Must be read before the next line clears bar->open, which is the index used here.
    int command = bar->menus[bar->open].items[item].command;
    bar->open = bar->hot_item = -1;
    bar->hot_title = sdl_menu_title_at(*bar, x, y);
    return outcome(SDL_MENU_CHOSEN, true, command);
}

sdl_menu_outcome sdl_menu_move(sdl_menu_bar *bar, int x, int y, int width) {
    int title = sdl_menu_title_at(*bar, x, y);
    // Only an already open dropdown follows the mouse to another title; with none open, moving
    // just changes the highlighted title.
    if (bar->open >= 0 && title >= 0 && title != bar->open) {
        open_menu(bar, title);
        bar->hot_title = title;
        return outcome(SDL_MENU_OPENED, true);
    }
    int item = sdl_menu_item_at(*bar, bar->open, x, y, width);
    // Compared before the new values are stored, so movement within the same title or item asks
    // for no redraw.
    bool changed = title != bar->hot_title || item != bar->hot_item;
    bar->hot_title = title;
    bar->hot_item = item;
    return outcome(SDL_MENU_NOTHING, changed);
}

bool sdl_menu_close(sdl_menu_bar *bar) {
    // Worked out before the reset, so a second call in a row returns false and the caller can skip
    // drawing.
    bool changed = bar->open >= 0 || bar->hot_title >= 0 || bar->hot_item >= 0;
    bar->open = bar->hot_title = bar->hot_item = -1;
    return changed;
}
