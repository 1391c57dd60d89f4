#pragma once
// The status redraw.

void update_status_lines();
