#pragma once
// The status panel beside the tile view, redrawn whole from the game state.

constexpr int status_word_line_size = 14;
// The two lines of status words (hunger, sickness, conditions, load).
struct status_word_lines {
    char line[2][status_word_line_size + 1];
    int length[2];
};
extern status_word_lines status_words;

void status_panel_blank();
// Redraws the whole panel; the attribute and text are not used.
void status_panel_write(int attribute, const char *text);
// Places a word on the first line with room (cut to fill a line that still
// has two cells free when it fits on neither); 0 when no room is left. A
// null word empties both lines.
int status_word_add(const char *word);
