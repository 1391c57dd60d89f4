#pragma once
// Reads text back off the virtual screen or a presented frame by matching
// each 16x8 cell against the font, so tests can check what a person would see.

#include <cstdint>
#include <string>
#include <vector>

// The text of one text row (0..26) of the planes: each cell's character, or
// '?' where no glyph matches. Inverse cells read as their character too.
std::string plane_row_text(int row);

// The same for a presented 640x432 frame: a pixel is lit when it is white.
std::string frame_row_text(const uint32_t *pixels, int row);
std::vector<std::string> frame_text(const uint32_t *pixels);
// Whether some row of the frame contains the text.
bool frame_contains(const uint32_t *pixels, const std::string &text);

// Whether the cell at (column, row) of the planes is drawn inverse.
bool plane_cell_inverse(int column, int row);
