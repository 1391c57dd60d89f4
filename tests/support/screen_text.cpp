/*
 * Reads characters off pixels by collecting a cell's bits and comparing them with the font. One
 * path takes the bits from plane 2 of the virtual screen, the other rebuilds them from a presented
 * frame's white pixels. Both fill the same two-bytes-per-row layout, so one matcher serves them,
 * and the row readers drop trailing blanks.
 */
#include "tests/support/screen_text.h"

#include "frontend/font.h"
#include "frontend/screen.h"

namespace {

using cell = uint8_t[font_bytes_per_glyph];

// The character whose glyph the cell shows, plain or inverse; '?' for none.
char match_cell(const cell &bits, bool *inverse) {
    // Codes are tried in rising order, so the lowest wins if two glyphs match.
    for (int code = font_first_code; code <= 0x7E; ++code) {
        const uint8_t *g = font_glyphs[code - font_first_code];
        bool plain = true, inverted = true;
        for (int i = 0; i < font_bytes_per_glyph; ++i) {
            plain = plain && bits[i] == g[i];
            // Without the cast, ~ yields an int: ~0x3C is -61, never equal to the byte 0xC3.
            inverted = inverted && bits[i] == static_cast<uint8_t>(~g[i]);
        }
        if (plain || inverted) {
            if (inverse) *inverse = !plain;
            return static_cast<char>(code);
        }
    }
    return '?';
}

void plane_cell(int column, int row, cell &bits) {
    for (int r = 0; r < cell_height; ++r) {
        // A cell is 16 pixels wide, so column 3 starts at byte 6 of its plane row.
        int at = (row * cell_height + r) * plane_row_bytes + 2 * column;
        bits[2 * r] = screen_planes[2][at];
        bits[2 * r + 1] = screen_planes[2][at + 1];
    }
}

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

std::string plane_row_text(int row) {
    std::string text;
    for (int column = 0; column < text_columns; ++column) {
        cell bits;
        plane_cell(column, row, bits);
        text += match_cell(bits, nullptr);
    }
    return trim_right(text);
}

bool plane_cell_inverse(int column, int row) {
    cell bits;
    plane_cell(column, row, bits);
    bool inverse = false;
    match_cell(bits, &inverse);
    return inverse;
}

std::string frame_row_text(const uint32_t *pixels, int row) {
    std::string text;
    for (int column = 0; column < text_columns; ++column) {
        cell bits = {};
        for (int r = 0; r < cell_height; ++r) {
            // Each cell row covers two frame lines; only the upper is read.
            const uint32_t *line = pixels + static_cast<size_t>(2 * (row * cell_height + r)) * bitmap_width;
            // The leftmost pixel is the high bit: x = 9 sets 0x40 in the row's second byte.
            for (int x = 0; x < 16; ++x)
                if ((line[16 * column + x] & 0xFFFFFF) == 0xFFFFFF)
                    bits[2 * r + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        text += match_cell(bits, nullptr);
    }
    return trim_right(text);
}

std::vector<std::string> frame_text(const uint32_t *pixels) {
    std::vector<std::string> rows;
    for (int row = 0; row < text_rows; ++row) rows.push_back(frame_row_text(pixels, row));
    return rows;
}

bool frame_contains(const uint32_t *pixels, const std::string &text) {
    for (const std::string &row : frame_text(pixels))
        if (row.find(text) != std::string::npos) return true;
    return false;
}
