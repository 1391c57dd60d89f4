#pragma once
// The buffer of changed map squares and its flush to the window port.

// Sends every changed square to the port; cursor_on_hero puts the map
// cursor on the hero afterwards.
void flush_glyph_buffer(int cursor_on_hero);
// Forgets every buffered square.
void clear_glyph_buffer();
