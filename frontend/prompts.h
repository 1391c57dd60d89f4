#pragma once
// Prompts, line input, the extended-command reader and character choice.

#include <cstddef>

#include "frontend/window_port.h"

void choose_character();
void prompt_player_name();
int query_answer_key(const char *prompt, const char *choices, int default_answer);
// The buffer holds size bytes; the answer is cut to fit. An empty answer or
// ESC gives the one-character text ESC.
void read_line(const char *prompt, char *buffer, size_t size);
int read_extended_command();
// The line editor at the text cursor: at most (78 - the cursor's byte column)
// / 2 characters, and fewer when the buffer is smaller. ESC or Meta-q empties
// the line and ends it, except while the line is full.
void read_text_line(char *buffer, size_t size);
