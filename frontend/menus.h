#pragma once
// Menus and text windows (ids 7..26) and the text-file viewer.

#include "frontend/window_port.h"

void show_text_file(const char *file_name, bool complain);
void menu_reset(int id);
void menu_append_item(int id, int glyph, const menu_id *identifier, char accelerator, char group_accelerator,
                      int attribute, const char *text, bool preselected);
void menu_finish(int id, const char *prompt);
int menu_run_pager(int id, int how, menu_pick **result);
void menu_write_line(int id, int attribute, const char *text);
// The pager in display-only mode.
void menu_show(int id);
