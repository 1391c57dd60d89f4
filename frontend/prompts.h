#pragma once
// Prompts, line input, the extended-command reader and character choice.

#include <cstddef>

void choose_character();
void prompt_player_name();
int query_answer_key(const char *prompt, const char *choices, int default_answer);
void read_line(const char *prompt, char *buffer, size_t size);
int read_extended_command();
