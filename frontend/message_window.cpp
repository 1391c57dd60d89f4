// The message window: two text rows of 40 cells at the top of the screen.
// A message is appended after the one on the screen when both fit; otherwise
// the one on the screen gets a more-marker that the player dismisses first.
// Long messages are word-wrapped over the two rows and paged with markers.
// Every message also goes into a history of 20 entries for the recall key.

#include "frontend/message_window.h"

#include <cstdio>
#include <cstring>

#include "core/flags.h"
#include "core/messages.h"
#include "frontend/map_effects.h"
#include "frontend/screen.h"
#include "frontend/shell.h"

char message_text[message_columns + 1] = "";
int message_length = 0;
int message_start = 0;
int more_extra_key = 0;
message_history_record message_history = {};

namespace {

constexpr int row_cells = text_columns;  // 40
constexpr int key_escape = 27;

// Whether the text on the rows is drawn in inverse video.
bool rows_inverse = false;

// An answered question (its prompt and the answer) is on the rows while the
// buffer is empty: a window drawn over the screen clears them first.
bool answered_question_on_rows = false;

int marker_width() {
    switch (iflags.moretype) {
        case 1: return 4;
        case 2: return 2;
        default: return 8;
    }
}

// The marker of the moretype option: the word, or one of the two banners
// that the font draws for codes 0x83..0x86 and 0x87..0x88.
const char *marker_text() {
    switch (iflags.moretype) {
        case 1: return "\x83\x84\x85\x86";
        case 2: return "\x87\x88";
        default: return "--more--";
    }
}

// Draws cells from..length-1 of the text over the two rows (row 0 holds
// cells 0..39, row 1 the rest).
void draw_rows_from(const char *text, int from, int length, bool inverse) {
    auto draw = inverse ? draw_text_cells_inverse : draw_text_cells;
    int first = length < row_cells ? length : row_cells;
    if (from < first) draw(text + from, first - from, 2 * from, 0, plane_p2, plane_p2);
    if (length > row_cells) {
        int start = from > row_cells ? from : row_cells;
        int end = length < 2 * row_cells ? length : 2 * row_cells;
        if (start < end) draw(text + start, end - start, 2 * (start - row_cells), cell_height, plane_p2, plane_p2);
    }
}

void draw_rows(const char *text, int length, bool inverse) { draw_rows_from(text, 0, length, inverse); }

// What the two rows show while kept.valid: cleared, then the text drawn
// (draw_rows) in that video, nothing drawn over them since.
struct kept_rows_record {
    bool valid;
    bool inverse;
    int length;
    char text[message_columns + 1];
};
kept_rows_record kept_rows = {};

// What the two rows show while shown_rows.valid: cleared, then the text
// drawn over them (draw_rows) in that video. Both records are forgotten when
// anything else drew over the rows.
struct shown_rows_record {
    bool valid;
    bool inverse;
    int length;
    char text[message_columns + 1];
};
shown_rows_record shown_rows = {};

void note_rows_overdrawn() {
    if (!take_message_rows_overdrawn()) return;
    kept_rows.valid = false;
    shown_rows.valid = false;
}

void set_shown_rows(const char *text, int length, bool inverse) {
    if (length > message_columns) length = message_columns;
    if (length < 0) length = 0;
    shown_rows.valid = true;
    shown_rows.inverse = inverse;
    shown_rows.length = length;
    std::memcpy(shown_rows.text, text, static_cast<size_t>(length));
}

// The character drawn in each cell of the two rows by draw_rows, -1 where
// none is (each row's drawing stops at the text's end).
void drawn_cells(const char *text, int length, int cells[message_columns]) {
    for (int c = 0; c < message_columns; ++c) cells[c] = -1;
    for (int row = 0; row < 2; ++row) {
        int end = length < (row + 1) * row_cells ? length : (row + 1) * row_cells;
        for (int c = row * row_cells; c < end && text[c]; ++c) cells[c] = static_cast<unsigned char>(text[c]);
    }
}

bool same_cell(int a, bool a_inverse, int b, bool b_inverse) {
    if (a < 0 || b < 0) return a < 0 && b < 0;
    return a == b && a_inverse == b_inverse;
}

// Clears the rows and draws the text over them in that video, as
// clear_message_rows and draw_rows do. While the rows are known to show a
// text, only the cells that come out otherwise are drawn: the others show
// their pixels already (a cell's pixels are its character's in its video,
// in P2 alone, or none).
void put_rows(const char *text, int length, bool inverse) {
    note_rows_overdrawn();
    if (!shown_rows.valid) {
        clear_message_rows();
        draw_rows(text, length, inverse);
    } else {
        // What clearing the rows does to the text cursor.
        text_cursor.byte_column = 0;
        text_cursor.row = 0;
        text_cursor.visible = false;
        static const char blanks[row_cells + 1] = "                                        ";
        int before[message_columns], after[message_columns];
        drawn_cells(shown_rows.text, shown_rows.length, before);
        drawn_cells(text, length, after);
        for (int c = 0; c < message_columns;) {
            if (same_cell(before[c], shown_rows.inverse, after[c], inverse)) {
                ++c;
                continue;
            }
            // A run of cells of one row that come out otherwise, all drawn or all blank.
            int row_end = (c / row_cells + 1) * row_cells, end = c + 1;
            bool drawn = after[c] >= 0;
            while (end < row_end && !same_cell(before[end], shown_rows.inverse, after[end], inverse) &&
                   (after[end] >= 0) == drawn)
                ++end;
            int column = 2 * (c % row_cells), top = (c / row_cells) * cell_height;
            if (!drawn) draw_text_cells(blanks, end - c, column, top, plane_p2, 0);
            else if (inverse) draw_text_cells_inverse(text + c, end - c, column, top, plane_p2, plane_p2);
            else draw_text_cells(text + c, end - c, column, top, plane_p2, plane_p2);
            c = end;
        }
    }
    take_message_rows_overdrawn();  // its own drawing
    set_shown_rows(text, length, inverse);
}

// The rows were just cleared and the message text drawn on them.
void keep_rows() {
    take_message_rows_overdrawn();
    kept_rows.valid = true;
    kept_rows.inverse = rows_inverse;
    kept_rows.length = message_length;
    std::memcpy(kept_rows.text, message_text, sizeof kept_rows.text);
}

// Whether the rows show the message text in that video as keep_rows left them.
bool rows_kept(bool inverse) {
    note_rows_overdrawn();
    bool kept = kept_rows.valid && kept_rows.inverse == inverse &&
                kept_rows.length == message_length && message_length > 0 &&
                std::memcmp(kept_rows.text, message_text, static_cast<size_t>(message_length)) == 0;
    kept_rows.valid = false;
    return kept;
}

// Waits for ESC or space, or for more_extra_key when it may dismiss too. A
// closed window (no key will ever come) counts as ESC.
int wait_for_dismissal(bool extra_key_counts) {
    for (;;) {
        int key = read_key();
        if (key == 0) return key_escape;
        if (key == key_escape || key == ' ') return key;
        if (extra_key_counts && more_extra_key != 0 && key == more_extra_key) return key;
    }
}

// How many characters of p fit on a row of `width` cells: everything when it
// all fits, else up to the end of the last word that ends within the row, or
// `width` characters when no word does. *next is where the rest begins, the
// blanks at the break skipped.
int take_row(const char *p, int width, const char **next) {
    size_t length = std::strlen(p);
    if (length <= static_cast<size_t>(width)) {
        *next = p + length;
        return static_cast<int>(length);
    }
    int k = width;
    while (k > 0 && !(p[k] == ' ' && p[k - 1] != ' ')) --k;
    if (k == 0) k = width;
    const char *rest = p + k;
    while (*rest == ' ') ++rest;
    *next = rest;
    return k;
}

void store_rows(const char *text, int length) {
    std::memcpy(message_text, text, static_cast<size_t>(length));
    message_text[length] = '\0';
    message_length = length;
}

// Appends text after the message on the screen, all or nothing. Two blanks
// separate the messages; a message ending in the last cells of row 0 has the
// rest of that row blanked instead, so the new one starts row 1. On row 0 a
// word that would pass column 40 moves to row 1; on row 1 the text must end
// before the marker's place.
bool append_message(const char *text, int *text_begins) {
    int length = message_length;
    int width = marker_width();
    char rows[message_columns + 1];
    std::memset(rows, ' ', sizeof rows);
    std::memcpy(rows, message_text, static_cast<size_t>(length));
    int pos = length;
    if (length >= row_cells - 3 && length <= row_cells) pos = row_cells;
    else pos += 2;

    const char *p = text;
    while (*p && pos < row_cells) {
        bool word_start = *p != ' ' && (p == text || p[-1] == ' ');
        if (word_start && pos + static_cast<int>(std::strcspn(p, " ")) > row_cells) {
            pos = row_cells;
            break;
        }
        rows[pos++] = *p++;
    }
    if (pos == row_cells)
        while (*p == ' ') ++p;
    while (*p) {
        if (pos >= message_columns - width) return false;
        rows[pos++] = *p++;
    }
    int begins = length;
    while (begins < pos && rows[begins] == ' ') ++begins;
    *text_begins = begins;
    store_rows(rows, pos);
    return true;
}

// Shows the text on the rows with its marker and waits for the dismissing key.
int show_with_marker(bool extra_key_counts) {
    int width = marker_width();
    int length = static_cast<int>(std::strlen(message_text));
    if (length > message_columns - width) length = message_columns - width;
    char rows[message_columns + 1];
    std::memcpy(rows, message_text, static_cast<size_t>(length));
    // A marker that would not fit on row 0 starts row 1.
    if (length >= row_cells - width && length < row_cells) {
        std::memset(rows + length, ' ', static_cast<size_t>(row_cells - length));
        length = row_cells;
    }
    std::memcpy(rows + length, marker_text(), static_cast<size_t>(width));
    put_rows(rows, length + width, rows_inverse);
    present();
    return wait_for_dismissal(extra_key_counts);
}

// Lays out a new message over the two rows, paging it with markers. A
// question (whole_last_row) may use all of row 1 for its last part: it is
// answered there and needs no marker after it.
void lay_out_message(const char *text, bool whole_last_row) {
    int width = marker_width();
    const char *p = text;
    for (;;) {
        char rows[message_columns + 1];
        std::memset(rows, ' ', sizeof rows);
        const char *next;
        int length = take_row(p, row_cells, &next);
        std::memcpy(rows, p, static_cast<size_t>(length));
        p = next;
        if (*p) {
            int second = take_row(p, row_cells, &next);
            if (!whole_last_row || *next) second = take_row(p, row_cells - width, &next);
            std::memcpy(rows + row_cells, p, static_cast<size_t>(second));
            p = next;
            length = row_cells + second;
        }
        if (!*p) {
            store_rows(rows, length);
            if (message_start == -1) message_start = length;
            put_rows(rows, length, rows_inverse);
            keep_rows();
            present();
            finish_map_effects();
            return;
        }
        std::memcpy(rows + length, marker_text(), static_cast<size_t>(width));
        put_rows(rows, length + width, rows_inverse);
        present();
        int key = wait_for_dismissal(false);
        put_rows("", 0, rows_inverse);
        if (key == key_escape) {
            // The rest of this message is dropped; the next one shows normally.
            present();
            message_text[0] = '\0';
            message_length = 0;
            message_start = 0;
            finish_map_effects();
            return;
        }
        message_start = -1;
    }
}

}  // namespace

void history_record(const char *text, bool new_entry) {
    if (message_history.recording_suppressed) return;
    if (new_entry) message_history.write_slot = (message_history.write_slot + 1) % history_slots;
    // A message may be longer than a slot: the copy is cut to fit.
    std::snprintf(message_history.entries[message_history.write_slot], history_entry_size, "%s",
                  text ? text : "");
    message_history.recall_slot = message_history.write_slot;
}

void message_window_blank() {
    answered_question_on_rows = false;
    text_cursor_toggle(0);
    put_rows("", 0, false);
    message_text[0] = '\0';
    message_length = 0;
}

void message_window_show() {
    if (message_length != 0) message_length = -1;
}

namespace {

void write_message(int attribute, const char *text, bool question) {
    if (!text) text = "";
    answered_question_on_rows = false;
    // Rows that show the message on the screen as it was drawn need no
    // clearing for the next one appended to it: clearing them and drawing
    // the whole text again gives the same pixels as drawing the new cells
    // (the text on them is the start of the longer one, the rest is black).
    bool kept = rows_kept(rows_inverse);

    if (message_length > 0 && *text) {
        int old_length = message_length;
        int text_begins = 0;
        bool inverse = rows_inverse;
        rows_inverse = attribute != 0;
        if (append_message(text, &text_begins)) {
            if (kept && rows_inverse == inverse) {
                // What clearing the rows does to the text cursor.
                text_cursor.byte_column = 0;
                text_cursor.row = 0;
                text_cursor.visible = false;
                draw_rows_from(message_text, old_length, message_length, rows_inverse);
                keep_rows();
                // The rows showed the text before, and now the longer one.
                set_shown_rows(message_text, message_length, rows_inverse);
            } else {
                put_rows(message_text, message_length, rows_inverse);
                keep_rows();
            }
            if (map_effect_queued()) start_map_effect(true);
            present();
            if (message_start >= 0 && message_start < old_length) {
                history_record(message_text + message_start, false);
            } else {
                // The message before was paged and is not on the rows whole:
                // the appended one gets an entry of its own.
                message_start = text_begins;
                history_record(message_text + message_start, true);
            }
            finish_map_effects();
            return;
        }
        rows_inverse = inverse;
    }

    // The rows cleared, the message on them shown with its marker first.
    if (message_length != 0) more_extra_key = show_with_marker(true);
    put_rows("", 0, rows_inverse);
    if (!*text) {
        message_start = 0;
        message_text[0] = '\0';
        message_length = 0;
        present();
        return;
    }
    rows_inverse = attribute != 0;
    if (map_effect_queued()) start_map_effect(true);
    history_record(text, true);
    message_start = 0;
    lay_out_message(text, question);
}

}  // namespace

void message_window_write(int attribute, const char *text) { write_message(attribute, text, false); }

void message_window_write_question(const char *text) { write_message(0, text, true); }

int message_with_key(int key, int how, const char *text) {
    if (!text) text = "";
    if (how == 0) {
        // The text is data: it never acts as a format.
        show_message("%s", text);
        return 0;
    }
    message_window_write(0, text);
    more_extra_key = key;
    message_length = -1;
    message_window_write(0, "");
    int dismissed = more_extra_key;
    more_extra_key = 0;
    if (dismissed == key_escape || (how == 1 && dismissed == key)) return dismissed;
    return 0;
}

int recall_message() {
    message_window_blank();
    message_history.recording_suppressed = true;
    int slot = message_history.recall_slot;
    for (int i = 0; i < history_slots; ++i) {
        if (message_history.entries[slot][0]) {
            message_window_write(0, message_history.entries[slot]);
            message_history.recall_slot = (slot + history_slots - 1) % history_slots;
            break;
        }
        slot = (slot + history_slots - 1) % history_slots;
    }
    message_text[0] = '\0';
    message_length = 0;
    message_history.recording_suppressed = false;
    return 0;
}

void end_question() {
    message_length = 0;
    answered_question_on_rows = true;
}

void acknowledge_pending_message() {
    if (message_length == 0) {
        if (answered_question_on_rows) put_rows("", 0, false);
        answered_question_on_rows = false;
        return;
    }
    message_length = -1;
    message_window_write(0, "");
}

void reset_message_window() {
    kept_rows.valid = false;
    shown_rows.valid = false;
    answered_question_on_rows = false;
    message_history = message_history_record{};
    message_text[0] = '\0';
    message_length = 0;
    message_start = 0;
    more_extra_key = 0;
    rows_inverse = false;
}
