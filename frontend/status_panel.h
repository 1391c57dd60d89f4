#pragma once
// The status panel beside the tile view, laid out whole from the game state
// at every write; only the lines that come out otherwise are drawn again.

// The panel's text area in pixels: 17 text lines of 14 cells.
constexpr int status_panel_left = 400;
constexpr int status_panel_right = 623;
constexpr int status_panel_top = 24;
constexpr int status_panel_bottom = 159;

constexpr int status_word_line_size = 14;
// The two lines of status words (hunger, sickness, conditions, load).
struct status_word_lines {
    char line[2][status_word_line_size + 1];
    int length[2];
};
extern status_word_lines status_words;

void status_panel_blank();
// Shows the game state in the panel; the attribute and text are not used.
void status_panel_write(int attribute, const char *text);
// Places a word on the first line with room (cut to fill a line that still
// has two cells free when it fits on neither); 0 when no room is left. A
// null word empties both lines.
int status_word_add(const char *word);
