#pragma once
// The status panel beside the tile view.

void status_panel_blank();
void status_panel_write(int attribute, const char *text);
