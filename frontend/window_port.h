#pragma once
// The front end's side of the window port: the "troxwin" port it offers, the
// records of its menu and text windows, and the map frame's mark.

#include "core/window_port.h"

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
