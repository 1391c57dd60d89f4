#pragma once
// Operations of the "troxwin" port that the shell calls directly.

void troxwin_raw_text(const char *text);
void troxwin_raw_text_bold(const char *text);
// A window record by id, or nullptr when the id is not a menu/text window in use.
struct window_record;
window_record *menu_window_record(int id);
