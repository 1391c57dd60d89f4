#pragma once
// A window port that records the map calls of the display code and the
// message lines (internal-error reports among them), for the display tests.

#include <string>
#include <vector>

#include "core/flags.h"
#include "core/hero.h"
#include "frontend/window_port.h"

namespace port_recorder {

struct call {
    std::string what;  // "draw", "cursor", "show", "blank"
    int id, x, y, glyph;
    bool operator==(const call &o) const {
        return what == o.what && id == o.id && x == o.x && y == o.y && glyph == o.glyph;
    }
};

inline std::vector<call> calls;
inline std::vector<std::string> lines;

inline void draw_glyph(int id, int x, int y, int glyph) { calls.push_back({"draw", id, x, y, glyph}); }
inline void place_cursor(int id, int x, int y) { calls.push_back({"cursor", id, x, y, 0}); }
inline void show_window(int id, bool) { calls.push_back({"show", id, 0, 0, 0}); }
inline void blank_window(int id) { calls.push_back({"blank", id, 0, 0, 0}); }
inline void write_text(int, int, const char *text) { lines.push_back(text); }

// Installs the recording port; the hero stays unplaced (x 0) so that
// reports do not flush the map on their own.
inline void install() {
    calls.clear();
    lines.clear();
    active_port = window_port{};
    active_port.draw_glyph = draw_glyph;
    active_port.place_cursor = place_cursor;
    active_port.show_window = show_window;
    active_port.blank_window = blank_window;
    active_port.write_text = write_text;
    iflags.windows_ready = true;
}

inline void remove() {
    iflags.windows_ready = false;
    active_port = window_port{};
}

// The draw calls only.
inline std::vector<call> draws() {
    std::vector<call> out;
    for (const call &c : calls)
        if (c.what == "draw") out.push_back(c);
    return out;
}

inline bool reported(const std::string &text) {
    for (const std::string &l : lines)
        if (l == text) return true;
    return false;
}

}  // namespace port_recorder
