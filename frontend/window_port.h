#pragma once
// The front end's side of the window port: the "troxwin" port it offers, the
// lines and records of its menu and text windows, and the map frame's mark.

#include "core/window_port.h"

constexpr int menu_line_text_size = 41;
struct menu_line {
    menu_id identifier;
    int32_t attribute;  // non-zero: inverse video
    int32_t count;      // selection count, 0 = all
    int8_t accelerator;  // 0: to be assigned; negative on continuation lines: minus the indent
    int8_t group_accelerator;
    uint8_t selected;
    char text[menu_line_text_size];
};

constexpr int window_kind_free = 0;
constexpr int window_kind_menu = 4;
constexpr int window_kind_text = 5;
constexpr int window_initial_capacity = 50;

struct window_record {
    int32_t kind;
    int line_count;
    int header_start;
    int capacity;
    int widest;
    menu_line *lines;
};
extern window_record window_records[menu_window_count];

extern const window_port troxwin_port;

extern bool map_frame_drawn;  // the map window's frame is on the screen
