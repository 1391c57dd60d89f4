// The status panel: name, title, hit points, power, gold, experience, the six
// attributes, armour class, alignment and two lines of status words, drawn in
// the panel to the right of the tile view. Every write redraws it whole from
// the game's status report, which says what to show; the panel lays it out.

#include "frontend/status_panel.h"

#include <cstdio>
#include <cstring>

#include "core/status.h"
#include "core/text_utils.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/window_port.h"

status_word_lines status_words = {};

namespace {

// The panel's text area in pixels.
constexpr int panel_left = 400;
constexpr int panel_right = 623;
constexpr int panel_top = 24;
constexpr int panel_bottom = 159;
constexpr int panel_cells = status_word_line_size;  // 14

// How text is coloured: only the glyph's own pixels are drawn in P1 and P2,
// the rest lets the ground in P0 show. The panel's ground is yellow, on which
// the black labels and the red names read well; the white values each sit on
// a blue ground of their own, as far as their last letter.
enum class ink { label, value, name };

void set_ground(int x, int y, int cells, bool yellow) {
    mark_planes_changed(y, y + cell_height - 1, x / 8, x / 8 + 2 * cells - 1);
    for (int r = 0; r < cell_height; ++r)
        std::memset(screen_planes[0] + (y + r) * plane_row_bytes + x / 8, yellow ? 0xFF : 0x00,
                    static_cast<size_t>(2 * cells));
}

void draw_at(int x, int y, const char *text, ink colour, int count = panel_cells) {
    int value_mask = colour == ink::label ? plane_p1 : colour == ink::value ? (plane_p1 | plane_p2) : plane_p2;
    int cells = (panel_right + 1 - x) / 16;
    if (count > cells) count = cells;
    if (colour == ink::value) {
        int shown = static_cast<int>(strnlen(text, static_cast<size_t>(count)));
        while (shown > 0 && text[shown - 1] == ' ') --shown;
        set_ground(x, y, shown, false);
    }
    draw_text_cells(text, count, x / 8, y, plane_p1 | plane_p2, value_mask);
}

void draw_number(int x, int y, const char *format, int value, ink colour) {
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    draw_at(x, y, text, colour);
}

// Blanks the text and brings back the yellow ground.
void clear_panel() {
    // Most of the panel comes out as it was: only what changed is presented.
    begin_area_redraw(panel_top, panel_bottom, panel_left / 8, panel_right / 8);
    mark_planes_changed(panel_top, panel_bottom, panel_left / 8, panel_right / 8);
    for (int y = panel_top; y <= panel_bottom; ++y) {
        size_t at = static_cast<size_t>(y) * plane_row_bytes + panel_left / 8;
        size_t n = (panel_right + 1 - panel_left) / 8;
        std::memset(screen_planes[0] + at, 0xFF, n);
        std::memset(screen_planes[1] + at, 0, n);
        std::memset(screen_planes[2] + at, 0, n);
    }
}

void draw_name_and_title(const status_report &r) {
    char text[64];
    std::snprintf(text, sizeof text, "%-14s", r.name ? r.name : "");
    capitalize_first(text);
    draw_at(400, 24, text, ink::name);
    std::snprintf(text, sizeof text, "%-14s", r.title ? r.title : "");
    capitalize_first(text);
    draw_at(400, 32, text, ink::value, 13);
}

void draw_points(const status_report &r) {
    int hp = r.hp < 0 ? 0 : r.hp;
    // Low hit points show red: five or fewer, or a seventh of the maximum.
    bool low = hp <= 5 || static_cast<long long>(r.hp_max) >= 7LL * hp;
    draw_at(400, 40, "Hit Points", ink::label);
    draw_number(472, 48, "%03d", hp, low ? ink::name : ink::value);
    draw_number(520, 48, "/%03d", r.hp_max, ink::value);

    char text[32];
    draw_at(400, 56, "Magical Power", ink::label);
    std::snprintf(text, sizeof text, "%03d/%03d", r.energy, r.energy_max);
    draw_at(472, 64, text, ink::value);

    draw_at(400, 72, "Gold", ink::label);
    draw_number(472, 80, "%07d", r.gold, ink::value);

    draw_at(400, 88, "Experience", ink::label);
    std::snprintf(text, sizeof text, "%02d/%09d", r.experience_level, r.experience);
    draw_at(432, 96, text, ink::value);
}

void draw_attribute(int label_x, int value_x, int y, const char *label, int value) {
    draw_at(label_x, y, label, ink::name);
    draw_number(value_x, y, "%03d", value, ink::value);
}

void draw_attributes(const status_report &r) {
    // Strength 19..118 stands for 18/01..18/100; above that for 19..25.
    int strength = r.attributes[0];
    if (strength < 19 || strength > 118) {
        draw_attribute(408, 456, 112, "STR", strength > 118 ? strength - 100 : strength);
    } else {
        char text[16];
        if (strength == 118) std::snprintf(text, sizeof text, "18/**");
        else std::snprintf(text, sizeof text, "18/%02d", strength - 18);
        draw_at(408, 112, "S", ink::name);
        draw_at(424, 112, text, ink::value);
    }
    draw_attribute(528, 576, 112, "INT", r.attributes[1]);
    draw_attribute(408, 456, 120, "DEX", r.attributes[2]);
    draw_attribute(528, 576, 120, "WIS", r.attributes[3]);
    draw_attribute(408, 456, 128, "CON", r.attributes[4]);
    draw_attribute(528, 576, 128, "CHR", r.attributes[5]);

    draw_at(408, 136, "AC", ink::label);
    draw_number(456, 136, "%03d", r.armour_class, ink::value);
    const char *alignment = r.alignment < 0 ? "Chaotic" : r.alignment == 0 ? "Neutral" : " Lawful";
    draw_at(512, 136, alignment, ink::label);
}

// The game's words laid out on the two lines; each word is tried only while
// the one before found room.
void place_status_words(const status_report &r) {
    status_word_add(nullptr);
    for (int i = 0; i < r.word_count && i < status_word_max; ++i)
        if (!status_word_add(r.words[i])) break;
}

void draw_status_words(const status_report &r) {
    if (status_words.length[0] > 0) draw_at(400, 144, status_words.line[0], ink::name);
    if (status_words.length[1] > 0) {
        draw_at(400, 152, status_words.line[1], ink::name);
    } else {
        char padded[64];
        std::snprintf(padded, sizeof padded, "%-14s", r.level_label);
        draw_at(400, 152, padded, ink::name);
    }
}

// Appends the word to line i, with a blank before it when the line holds
// something, cut to what fits.
void put_word(int i, const char *word) {
    char *line = status_words.line[i];
    int &length = status_words.length[i];
    if (length > 0 && length < panel_cells) line[length++] = ' ';
    while (*word && length < panel_cells) line[length++] = *word++;
    line[length] = '\0';
}

}  // namespace

int status_word_add(const char *word) {
    if (!word) {
        status_words = status_word_lines{};
        return 1;
    }
    int size = static_cast<int>(std::strlen(word));
    for (int i = 0; i < 2; ++i) {
        int need = size + (status_words.length[i] > 0 ? 1 : 0);
        if (status_words.length[i] + need <= panel_cells) {
            put_word(i, word);
            return 1;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (status_words.length[i] < panel_cells - 1) {
            put_word(i, word);
            return 1;
        }
    }
    return 0;
}

void status_panel_blank() { clear_panel(); }

void status_panel_write(int, const char *) {
    // The panel is part of the map screen: before the game runs, and while
    // the text screen is up (character selection, the end), nothing is drawn.
    if (!game_running || !map_frame_drawn) return;
    status_report report;
    build_status_report(&report);
    clear_panel();
    draw_name_and_title(report);
    draw_points(report);
    draw_attributes(report);
    place_status_words(report);
    draw_status_words(report);
    present();
}
