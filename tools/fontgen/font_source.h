#pragma once
// Reading the font's text art (data/font/font.txt) and writing it out as the
// C++ table behind frontend/font.h. Used by the fontgen tool and its tests.
//
// The text holds one entry per code, in ascending order from font_first_code
// to font_last_code: a header line "glyph 0xNN" (optionally followed by a
// space and a free description), then exactly font_cell_rows lines of
// font_cell_width characters, '#' for a set pixel and '.' for a clear one.
// Between entries, blank lines and lines starting with '#' (comments) may
// appear; a line there made of exactly 16 '#'/'.' characters is not a comment
// but a pixel row too many, and is rejected.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/font.h"

constexpr int font_cell_width = 16;
constexpr int font_cell_rows = 8;
static_assert(font_cell_width * font_cell_rows == 8 * font_bytes_per_glyph);

using font_glyph_data = std::array<uint8_t, font_bytes_per_glyph>;
using font_table = std::array<font_glyph_data, font_glyph_count>;

struct font_source_error {
    int line = 0;         // 1-based line of the text the problem was found on
    std::string message;  // what is wrong, without the line
};

// Parses the whole text. On success fills *glyphs (row 0 byte 0, row 0 byte 1,
// row 1 byte 0, ... with the leftmost pixel in the most significant bit) and
// returns true; otherwise returns false, may have overwritten *glyphs, and
// describes the first problem in *error.
bool parse_font_source(std::string_view text, font_table *glyphs, font_source_error *error);

// The generated C++ source defining font_glyphs; source_name is the file name
// quoted in its first comment line.
std::string format_font_table(const font_table &glyphs, std::string_view source_name);
