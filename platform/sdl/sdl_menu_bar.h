#pragma once
// The SDL window's layout and its drawn menu bar: where the bar, its titles,
// the dropdowns and the game picture go, which item a click lands on, and how
// the bar answers the mouse. Nothing here touches SDL, so it runs without a
// display; sdl_backend.cpp does the drawing from these rectangles.
//
// The layout is worked out in "bar units": the window at the game's own size
// (640 wide, the bar above the 432 rows of the picture). When the window is
// enlarged, the picture and the bar grow by the same whole factor, and a
// window position divided by that factor gives bar units.

#include "platform/platform.h"

struct sdl_rect {
    int x, y, w, h;
};

inline bool sdl_rect_contains(const sdl_rect &r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// The menu font: 5 pixels wide, 7 above the baseline and 2 below, drawn in
// 6-pixel steps. Letters, digits, space and a little punctuation; any other
// character draws as a blank step.
constexpr int sdl_font_width = 5;
constexpr int sdl_font_height = 9;
constexpr int sdl_font_advance = 6;
bool sdl_font_has_glyph(char c);
bool sdl_font_pixel(char c, int column, int row);  // false outside the glyph
int sdl_text_width(const char *text);              // pixels, 0 for ""

// The check mark shown before a checked item, 5x7.
constexpr int sdl_check_width = 5;
constexpr int sdl_check_height = 7;
bool sdl_check_pixel(int column, int row);

// Bar metrics, in bar units.
constexpr int sdl_bar_height = 14;     // including its bottom rule
constexpr int sdl_bar_text_top = 3;    // top row of the title text
constexpr int sdl_title_padding = 6;   // either side of a title's text
constexpr int sdl_bar_left = 2;        // before the first title
constexpr int sdl_item_height = 13;
constexpr int sdl_item_text_top = 3;
constexpr int sdl_separator_height = 7;
constexpr int sdl_item_gutter = 14;    // left of an item's text, holds the check mark
constexpr int sdl_item_right = 14;     // right of the widest item's text

// The whole window in window pixels: the factor, the bar across the top and
// the picture (640x432 times the factor) centred in the rest, black around.
// The factor is the largest whole one at which bar and picture fit, and at
// least 1 (a window too small for that shows the picture's top-left part).
struct sdl_window_layout {
    int scale;
    int bar_height;
    sdl_rect picture;
};
sdl_window_layout sdl_layout_window(int window_width, int window_height);
// The window size that shows everything at factor 1.
constexpr int sdl_window_base_width = plat_client_width;
constexpr int sdl_window_base_height = plat_client_height + sdl_bar_height;

// The menus, copied from the caller with their check marks.
constexpr int sdl_max_menus = 8;
constexpr int sdl_max_items = 32;
constexpr int sdl_max_text = 48;
struct sdl_bar_item {
    char text[sdl_max_text];  // empty: a separator line
    int command;
    bool checked;
};
struct sdl_bar_menu {
    char title[sdl_max_text];
    sdl_bar_item items[sdl_max_items];
    int item_count;
};
struct sdl_menu_bar {
    sdl_bar_menu menus[sdl_max_menus];
    int menu_count;
    int open;       // menu whose dropdown is shown, -1 for none
    int hot_title;  // title under the mouse, -1 for none
    int hot_item;   // item of the open menu under the mouse, -1 for none
};

// Copies the menus (extra menus, items and characters are cut off) and
// closes any dropdown.
void sdl_menu_bar_set(sdl_menu_bar *bar, const plat_menu *menus, int menu_count);
// Within first..last, only the item with the command checked keeps a mark.
void sdl_menu_bar_check_radio(sdl_menu_bar *bar, int first, int last, int checked);

// Geometry in bar units; width is the window's width in bar units, which
// keeps a dropdown inside the window.
sdl_rect sdl_menu_title_rect(const sdl_menu_bar &bar, int menu);
sdl_rect sdl_menu_dropdown_rect(const sdl_menu_bar &bar, int menu, int width);
sdl_rect sdl_menu_item_rect(const sdl_menu_bar &bar, int menu, int item, int width);
int sdl_menu_title_at(const sdl_menu_bar &bar, int x, int y);  // -1 for none
// The item of the menu at (x, y), -1 outside its items and on separators.
int sdl_menu_item_at(const sdl_menu_bar &bar, int menu, int x, int y, int width);

// What a mouse action did to the bar.
enum sdl_menu_outcome_kind { SDL_MENU_NOTHING, SDL_MENU_OPENED, SDL_MENU_CHOSEN };
struct sdl_menu_outcome {
    sdl_menu_outcome_kind kind;
    int command;  // SDL_MENU_CHOSEN: the item's command
    bool redraw;  // the bar or a dropdown looks different now
};

// Mouse input in bar units. A press on a title opens its dropdown (or closes
// it when it is the open one); a press anywhere else closes it. Releasing the
// button over an item of the open dropdown chooses it, so both a click on the
// item and a drag from the title to the item work. While a dropdown is open,
// moving onto another title opens that one instead.
sdl_menu_outcome sdl_menu_press(sdl_menu_bar *bar, int x, int y, int width);
sdl_menu_outcome sdl_menu_release(sdl_menu_bar *bar, int x, int y, int width);
sdl_menu_outcome sdl_menu_move(sdl_menu_bar *bar, int x, int y, int width);
// Closes the dropdown and forgets the mouse; true when anything changed.
bool sdl_menu_close(sdl_menu_bar *bar);
