#pragma once
#include <cstdint>
// The built-in text font: 16x8-pixel cells for codes 0x20..0x88.
constexpr int font_first_code = 0x20;
constexpr int font_last_code = 0x88;
constexpr int font_glyph_count = font_last_code - font_first_code + 1;   // 105
constexpr int font_bytes_per_glyph = 16;   // 8 rows of 2 bytes, MSB leftmost
extern const uint8_t font_glyphs[font_glyph_count][font_bytes_per_glyph];
