// The status panel: name, title, hit points, power, gold, experience, the six
// attributes, armour class, alignment and two lines of status words, drawn in
// the panel to the right of the tile view. Every write lays it out whole from
// the game's status report, which says what to show, and draws again the
// text lines that come out otherwise than the panel shows them.

#include "frontend/status_panel.h"

#include <cstdint>
#include <cstring>

#include "core/status.h"
#include "core/text_utils.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/window_port.h"

status_word_lines status_words = {};

namespace {

constexpr int panel_left = status_panel_left;
constexpr int panel_right = status_panel_right;
constexpr int panel_top = status_panel_top;
constexpr int panel_bottom = status_panel_bottom;
constexpr int panel_cells = status_word_line_size;  // 14
constexpr int panel_lines = (panel_bottom + 1 - panel_top) / cell_height;  // 17

// How text is coloured: only the glyph's own pixels are drawn in P1 and P2,
// the rest lets the ground in P0 show. The panel's ground is yellow, on which
// the black labels and the red names read well; the white values each sit on
// a blue ground of their own, as far as their last letter.
enum class ink : uint8_t { label, value, name };

// One text of the panel: where it starts, its ink, and the characters drawn
// (the text as far as its end or its count of cells). Every text lies within
// one text line of the panel, so a line's texts alone make its picture.
struct panel_text {
    int16_t x;
    ink colour;
    uint8_t length;
    char text[panel_cells];
    bool operator==(const panel_text &o) const {
        return x == o.x && colour == o.colour && length == o.length && std::memcmp(text, o.text, length) == 0;
    }
};

// The texts of one line in the order they are drawn (four at most: two
// attributes with their labels).
constexpr int line_texts_max = 4;
struct panel_line {
    int count;
    panel_text texts[line_texts_max];
    bool operator==(const panel_line &o) const {
        if (count != o.count) return false;
        for (int i = 0; i < count; ++i)
            if (!(texts[i] == o.texts[i])) return false;
        return true;
    }
};

struct panel_picture {
    panel_line lines[panel_lines];
};

// What the panel shows, while shown_known: the picture its last write drew,
// not drawn over since.
panel_picture shown_panel;
bool shown_known = false;

void set_ground(int x, int y, int cells, bool yellow) {
    mark_planes_changed(y, y + cell_height - 1, x / 8, x / 8 + 2 * cells - 1);
    for (int r = 0; r < cell_height; ++r)
        std::memset(screen_planes[0] + (y + r) * plane_row_bytes + x / 8, yellow ? 0xFF : 0x00,
                    static_cast<size_t>(2 * cells));
}

void draw_text(int y, const panel_text &t) {
    int value_mask = t.colour == ink::label ? plane_p1 : t.colour == ink::value ? (plane_p1 | plane_p2) : plane_p2;
    if (t.colour == ink::value) {
        int shown = t.length;
        while (shown > 0 && t.text[shown - 1] == ' ') --shown;
        set_ground(t.x, y, shown, false);
    }
    draw_text_cells(t.text, t.length, t.x / 8, y, plane_p1 | plane_p2, value_mask);
}

// Blanks rows first..last of the text area to the yellow ground.
void clear_rows(int first, int last) {
    mark_planes_changed(first, last, panel_left / 8, panel_right / 8);
    for (int y = first; y <= last; ++y) {
        size_t at = static_cast<size_t>(y) * plane_row_bytes + panel_left / 8;
        size_t n = (panel_right + 1 - panel_left) / 8;
        std::memset(screen_planes[0] + at, 0xFF, n);
        std::memset(screen_planes[1] + at, 0, n);
        std::memset(screen_planes[2] + at, 0, n);
    }
}

// Draws the line anew on its cleared ground (the present converts only the
// bytes that come out otherwise than before).
void draw_line(int index, const panel_line &line) {
    int top = panel_top + cell_height * index;
    clear_rows(top, top + cell_height - 1);
    for (int i = 0; i < line.count; ++i) draw_text(top, line.texts[i]);
}

// The picture being laid out by the drawing functions below.
panel_picture *laying_out = nullptr;

// Adds the text at (x, y) to the picture: at most count cells of it, and
// no further than the text area's right edge.
void draw_at(int x, int y, const char *text, ink colour, int count = panel_cells) {
    int cells = (panel_right + 1 - x) / 16;
    if (count > cells) count = cells;
    int index = (y - panel_top) / cell_height;
    if (!laying_out || index < 0 || index >= panel_lines) return;
    panel_line &line = laying_out->lines[index];
    if (line.count == line_texts_max) return;
    panel_text &t = line.texts[line.count++];
    t.x = static_cast<int16_t>(x);
    t.colour = colour;
    t.length = static_cast<uint8_t>(strnlen(text, static_cast<size_t>(count > 0 ? count : 0)));
    std::memcpy(t.text, text, t.length);
}

// The panel's texts are written here rather than formatted: the panel is
// laid out again on every change of a number (every blow in a fight).

// The text at `out` followed by the number with zeros to `width`; ended
// with a NUL.
void put_number(char *out, const char *before, int value, int width) {
    while (*before) *out++ = *before++;
    *put_zero_padded(out, value, width) = '\0';
}

void draw_number(int x, int y, const char *before, int value, int width, ink colour) {
    char text[24];
    put_number(text, before, value, width);
    draw_at(x, y, text, colour);
}

// The first `width` characters of the text, padded with blanks to `width`
// (what "%-14s" shows of it in a panel line of 14 cells), ended with a NUL.
void put_left_justified(char *out, const char *text, int width) {
    int n = 0;
    for (; n < width && text[n]; ++n) out[n] = text[n];
    for (; n < width; ++n) out[n] = ' ';
    out[n] = '\0';
}

void draw_name_and_title(const status_report &r) {
    char text[panel_cells + 1];
    put_left_justified(text, r.name ? r.name : "", panel_cells);
    capitalize_first(text);
    draw_at(400, 24, text, ink::name);
    put_left_justified(text, r.title ? r.title : "", panel_cells);
    capitalize_first(text);
    draw_at(400, 32, text, ink::value, 13);
}

void draw_attribute(int label_x, int value_x, int y, const char *label, int value) {
    draw_at(label_x, y, label, ink::name);
    draw_number(value_x, y, "", value, 3, ink::value);
}

void draw_attributes(const status_report &r) {
    // Strength 19..118 stands for 18/01..18/100; above that for 19..25.
    int strength = r.attributes[0];
    if (strength < 19 || strength > 118) {
        draw_attribute(408, 456, 112, "STR", strength > 118 ? strength - 100 : strength);
    } else {
        char text[16];
        if (strength == 118) std::strcpy(text, "18/**");
        else put_number(text, "18/", strength - 18, 2);
        draw_at(408, 112, "S", ink::name);
        draw_at(424, 112, text, ink::value);
    }
    draw_attribute(528, 576, 112, "INT", r.attributes[1]);
    draw_attribute(408, 456, 120, "DEX", r.attributes[2]);
    draw_attribute(528, 576, 120, "WIS", r.attributes[3]);
    draw_attribute(408, 456, 128, "CON", r.attributes[4]);
    draw_attribute(528, 576, 128, "CHR", r.attributes[5]);

    draw_at(408, 136, "AC", ink::label);
    draw_number(456, 136, "", r.armour_class, 3, ink::value);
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
        char padded[panel_cells + 1];
        put_left_justified(padded, r.level_label, panel_cells);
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

// What each part of the panel is laid out from, the texts as far as the
// panel shows them: a part whose values are those it was last laid out
// from lays out the same texts.
struct panel_inputs {
    char name[panel_cells], title[panel_cells];
    int32_t hp, hp_max, energy, energy_max, gold, experience_level, experience;
    int32_t attributes[6], armour_class, alignment;
    int word_count;
    char words[status_word_max][panel_cells];
    size_t word_lengths[status_word_max];  // whole: a word's length decides the line it goes on
    char level_label[panel_cells];
};

// The first `panel_cells` characters of the text, the rest zeros.
void keep_text(char (&out)[panel_cells], const char *text) {
    int n = 0;
    if (text)
        for (; n < panel_cells && text[n]; ++n) out[n] = text[n];
    for (; n < panel_cells; ++n) out[n] = '\0';
}

panel_inputs inputs_of(const status_report &r) {
    panel_inputs in{};
    keep_text(in.name, r.name);
    keep_text(in.title, r.title);
    in.hp = r.hp;
    in.hp_max = r.hp_max;
    in.energy = r.energy;
    in.energy_max = r.energy_max;
    in.gold = r.gold;
    in.experience_level = r.experience_level;
    in.experience = r.experience;
    for (int i = 0; i < 6; ++i) in.attributes[i] = r.attributes[i];
    in.armour_class = r.armour_class;
    in.alignment = r.alignment;
    in.word_count = r.word_count < status_word_max ? r.word_count : status_word_max;
    for (int i = 0; i < in.word_count; ++i) {
        keep_text(in.words[i], r.words[i]);
        in.word_lengths[i] = r.words[i] ? std::strlen(r.words[i]) : 0;
    }
    keep_text(in.level_label, r.level_label);
    return in;
}

void draw_hit_points(const status_report &r) {
    int hp = r.hp < 0 ? 0 : r.hp;
    // Low hit points show red: five or fewer, or a seventh of the maximum.
    bool low = hp <= 5 || static_cast<long long>(r.hp_max) >= 7LL * hp;
    draw_at(400, 40, "Hit Points", ink::label);
    draw_number(472, 48, "", hp, 3, low ? ink::name : ink::value);
    draw_number(520, 48, "/", r.hp_max, 3, ink::value);
}

void draw_power(const status_report &r) {
    char text[32];
    draw_at(400, 56, "Magical Power", ink::label);
    char *end = put_zero_padded(text, r.energy, 3);
    put_number(end, "/", r.energy_max, 3);
    draw_at(472, 64, text, ink::value);
}

void draw_gold(const status_report &r) {
    draw_at(400, 72, "Gold", ink::label);
    draw_number(472, 80, "", r.gold, 7, ink::value);
}

void draw_experience(const status_report &r) {
    char text[32];
    draw_at(400, 88, "Experience", ink::label);
    char *end = put_zero_padded(text, r.experience_level, 2);
    put_number(end, "/", r.experience, 9);
    draw_at(432, 96, text, ink::value);
}

void draw_words_and_label(const status_report &r) {
    place_status_words(r);
    draw_status_words(r);
}

// The parts of the panel: the pixel rows of their first and last text
// lines (no two share a line), what they are laid out from, and their
// drawing.
struct panel_part {
    int first_y, last_y;
    bool (*same)(const panel_inputs &, const panel_inputs &);
    void (*lay_out)(const status_report &);
};
const panel_part panel_parts[] = {
    {24, 32,
     [](const panel_inputs &a, const panel_inputs &b) {
         return std::memcmp(a.name, b.name, panel_cells) == 0 && std::memcmp(a.title, b.title, panel_cells) == 0;
     },
     draw_name_and_title},
    {40, 48, [](const panel_inputs &a, const panel_inputs &b) { return a.hp == b.hp && a.hp_max == b.hp_max; },
     draw_hit_points},
    {56, 64,
     [](const panel_inputs &a, const panel_inputs &b) { return a.energy == b.energy && a.energy_max == b.energy_max; },
     draw_power},
    {72, 80, [](const panel_inputs &a, const panel_inputs &b) { return a.gold == b.gold; }, draw_gold},
    {88, 96,
     [](const panel_inputs &a, const panel_inputs &b) {
         return a.experience_level == b.experience_level && a.experience == b.experience;
     },
     draw_experience},
    {112, 136,
     [](const panel_inputs &a, const panel_inputs &b) {
         return std::memcmp(a.attributes, b.attributes, sizeof a.attributes) == 0 &&
                a.armour_class == b.armour_class && a.alignment == b.alignment;
     },
     draw_attributes},
    {144, 152,
     [](const panel_inputs &a, const panel_inputs &b) {
         size_t n = static_cast<size_t>(a.word_count);
         return a.word_count == b.word_count && std::memcmp(a.words, b.words, sizeof a.words[0] * n) == 0 &&
                std::memcmp(a.word_lengths, b.word_lengths, sizeof a.word_lengths[0] * n) == 0 &&
                std::memcmp(a.level_label, b.level_label, panel_cells) == 0;
     },
     draw_words_and_label},
};

int line_of(int y) { return (y - panel_top) / cell_height; }

// The values the shown picture was laid out from, while shown_known.
panel_inputs shown_inputs = {};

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

void status_panel_blank() {
    clear_rows(panel_top, panel_bottom);
    shown_known = false;
}

void status_panel_write(int, const char *) {
    // The panel is part of the map screen: before the game runs, and while
    // the text screen is up (character selection, the end), nothing is drawn.
    if (!game_running || !map_frame_drawn) return;
    status_report report;
    build_status_report(&report);
    panel_inputs now = inputs_of(report);
    if (take_panel_overdrawn()) shown_known = false;
    // The lines of the parts whose values are those last laid out stay as
    // they were laid out; the other parts are laid out again.
    panel_picture wanted = shown_known ? shown_panel : panel_picture{};
    bool laid_out[panel_lines] = {};
    laying_out = &wanted;
    for (const panel_part &part : panel_parts) {
        if (shown_known && part.same(now, shown_inputs)) continue;
        for (int i = line_of(part.first_y); i <= line_of(part.last_y); ++i) {
            wanted.lines[i].count = 0;
            laid_out[i] = true;
        }
        part.lay_out(report);
    }
    laying_out = nullptr;
    begin_panel_drawing();
    for (int i = 0; i < panel_lines; ++i)
        if (!shown_known || (laid_out[i] && !(wanted.lines[i] == shown_panel.lines[i]))) draw_line(i, wanted.lines[i]);
    end_panel_drawing();
    shown_panel = wanted;
    shown_inputs = now;
    shown_known = true;
    present();
}
