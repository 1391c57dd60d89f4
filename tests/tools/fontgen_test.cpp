// Tests for the font source parser behind fontgen, and checks on the real
// font art in data/font/font.txt.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fontgen/font_source.h"

#ifndef TROX_FONT_SOURCE
#error "TROX_FONT_SOURCE must name data/font/font.txt as a string literal"
#endif

namespace {

const std::string blank_row(16, '.');

// A valid source: a comment on line 1, then every glyph with its header and
// rows and no blank lines, so glyph c's header is on header_line(c).
std::vector<std::string> valid_lines() {
    std::vector<std::string> lines{"# test font"};
    for (int code = font_first_code; code <= font_last_code; ++code) {
        char header[32];
        std::snprintf(header, sizeof header, "glyph 0x%02X", code);
        lines.push_back(header);
        for (int r = 0; r < font_cell_rows; ++r) lines.push_back(blank_row);
    }
    return lines;
}

int header_line(int code) { return 2 + (code - font_first_code) * (1 + font_cell_rows); }
int row_line(int code, int row) { return header_line(code) + 1 + row; }
std::string &at(std::vector<std::string> &lines, int line) { return lines[static_cast<size_t>(line - 1)]; }

std::string join(const std::vector<std::string> &lines, const char *eol = "\n") {
    std::string text;
    for (const std::string &l : lines) text += l + eol;
    return text;
}

bool pixel(const font_glyph_data &g, int x, int y) {
    return (g[static_cast<size_t>(2 * y + x / 8)] >> (7 - x % 8)) & 1;
}

int pixel_count(const font_glyph_data &g) {
    int n = 0;
    for (int y = 0; y < font_cell_rows; ++y)
        for (int x = 0; x < font_cell_width; ++x) n += pixel(g, x, y);
    return n;
}

int difference(const font_glyph_data &a, const font_glyph_data &b) {
    int n = 0;
    for (int y = 0; y < font_cell_rows; ++y)
        for (int x = 0; x < font_cell_width; ++x) n += pixel(a, x, y) != pixel(b, x, y);
    return n;
}

std::string show(const font_glyph_data &g) {
    std::string out;
    for (int y = 0; y < font_cell_rows; ++y) {
        out += '\n';
        for (int x = 0; x < font_cell_width; ++x) out += pixel(g, x, y) ? '#' : '.';
    }
    return out;
}

struct bad_source_case {
    const char *name;
    std::function<void(std::vector<std::string> &)> damage;
    int line;              // where the error must be reported; 0: the last line
    const char *message;   // must appear in the error message
};

TEST(FontSourceParse, RejectsMalformedSourceNamingTheLine) {
    const bad_source_case cases[] = {
        {"unknown header", [](auto &l) { at(l, header_line(0x21)) = "glyf 0x21"; },
         header_line(0x21), "expected a header 'glyph 0x21'"},
        {"header indented", [](auto &l) { at(l, header_line(0x21)) = " glyph 0x21"; },
         header_line(0x21), "expected a header"},
        {"code without 0x", [](auto &l) { at(l, header_line(0x21)) = "glyph 21"; },
         header_line(0x21), "bad glyph code \"21\""},
        {"garbage after code", [](auto &l) { at(l, header_line(0x21)) = "glyph 0x21!"; },
         header_line(0x21), "bad glyph code \"0x21!\""},
        {"header without code", [](auto &l) { at(l, header_line(0x21)) = "glyph"; },
         header_line(0x21), "bad glyph code"},
        {"code below range", [](auto &l) { at(l, header_line(0x20)) = "glyph 0x1F"; },
         header_line(0x20), "0x1F is outside 0x20..0x88"},
        {"code above range", [](auto &l) { l.push_back("glyph 0x89"); },
         0, "0x89 is outside 0x20..0x88"},
        {"code skipped", [](auto &l) { at(l, header_line(0x42)) = "glyph 0x43 C"; },
         header_line(0x42), "glyph 0x43 is out of order: expected glyph 0x42 next"},
        {"code repeated", [](auto &l) { at(l, header_line(0x42)) = "glyph 0x41"; },
         header_line(0x42), "glyph 0x41 appears twice (first on line 299)"},
        {"last glyphs missing", [](auto &l) { l.resize(l.size() - 2 * (1 + font_cell_rows)); },
         0, "file ends after glyph 0x86; glyphs 0x87..0x88 are missing"},
        {"row missing", [](auto &l) { l.erase(l.begin() + row_line(0x30, 7) - 1); },
         header_line(0x31) - 1, "glyph 0x30 has 7 rows; expected 8"},
        {"blank line among rows", [](auto &l) { at(l, row_line(0x30, 3)) = ""; },
         row_line(0x30, 3), "glyph 0x30 has 3 rows"},
        {"ninth row of '#'", [](auto &l) { l.insert(l.begin() + header_line(0x31) - 1, std::string(16, '#')); },
         header_line(0x31), "extra pixel row: glyph 0x30 already has 8 rows"},
        {"ninth row of '.'", [](auto &l) { l.insert(l.begin() + header_line(0x31) - 1, blank_row); },
         header_line(0x31), "extra pixel row"},
        {"row too wide", [](auto &l) { at(l, row_line(0x30, 2)) += "#"; },
         row_line(0x30, 2), "trailing characters after the 16 pixels"},
        {"trailing space", [](auto &l) { at(l, row_line(0x30, 2)) += " "; },
         row_line(0x30, 2), "trailing characters"},
        {"row too narrow", [](auto &l) { at(l, row_line(0x30, 5)).pop_back(); },
         row_line(0x30, 5), "only 15 characters wide; expected 16"},
        {"letter in a row", [](auto &l) { at(l, row_line(0x30, 1))[4] = 'x'; },
         row_line(0x30, 1), "unexpected 'x' at column 5"},
        {"tab in a row", [](auto &l) { at(l, row_line(0x30, 1))[0] = '\t'; },
         row_line(0x30, 1), "unexpected a tab at column 1"},
        {"comment among rows", [](auto &l) { at(l, row_line(0x30, 1)) = "# note"; },
         row_line(0x30, 1), "unexpected a space at column 2"},
        {"ends inside a glyph", [](auto &l) { l.resize(l.size() - 5); },
         0, "file ends inside glyph 0x88 after 3 rows"},
        {"text after the last glyph", [](auto &l) { l.push_back("more"); },
         0, "unexpected text after the last glyph (0x88): \"more\""},
        {"empty file", [](auto &l) { l.clear(); }, 1, "no glyphs"},
        {"comments only", [](auto &l) { l.resize(1); }, 1, "no glyphs"},
    };
    for (const bad_source_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = valid_lines();
        c.damage(lines);
        font_table glyphs{};
        font_source_error error;
        ASSERT_FALSE(parse_font_source(join(lines), &glyphs, &error));
        int expected_line = c.line != 0 ? c.line : static_cast<int>(lines.size());
        EXPECT_EQ(error.line, expected_line) << error.message;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(FontSourceParse, PacksPixelsMostSignificantBitLeftmost) {
    std::vector<std::string> lines = valid_lines();
    at(lines, row_line(0x41, 0)) = "#..............#";
    at(lines, row_line(0x41, 1)) = ".......##.......";
    at(lines, row_line(0x41, 7)) = "#.#.#.#..#.#.#.#";
    at(lines, row_line(0x88, 7)) = "################";
    font_table glyphs{};
    font_source_error error;
    ASSERT_TRUE(parse_font_source(join(lines), &glyphs, &error)) << error.line << ": " << error.message;
    const font_glyph_data a = {0x80, 0x01, 0x01, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0x55};
    EXPECT_EQ(glyphs[0x41 - font_first_code], a);
    EXPECT_EQ(glyphs[font_glyph_count - 1][14], 0xFF);
    EXPECT_EQ(glyphs[font_glyph_count - 1][15], 0xFF);
    EXPECT_EQ(pixel_count(glyphs[0x40 - font_first_code]), 0);
}

TEST(FontSourceParse, AcceptsCommentsBlankLinesDescriptionsAndLineEndings) {
    std::vector<std::string> lines = valid_lines();
    at(lines, header_line(0x41)) = "glyph 0x41 A, the capital";
    at(lines, header_line(0x7a)) = "glyph 0x7a";  // lower-case hex digits
    at(lines, row_line(0x41, 0)) = "####............";
    lines.insert(lines.begin() + header_line(0x41) - 1, {"", "   ", "#", "## capitals ##", "#.#"});
    lines.push_back("# the end");
    for (const char *eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CRLF" : "LF");
        std::string text = join(lines, eol);
        for (bool final_newline : {true, false}) {
            if (!final_newline) text.resize(text.size() - std::string(eol).size());
            font_table glyphs{};
            font_source_error error;
            ASSERT_TRUE(parse_font_source(text, &glyphs, &error)) << error.line << ": " << error.message;
            EXPECT_EQ(glyphs[0x41 - font_first_code][0], 0xF0);
        }
    }
}

TEST(FontSourceFormat, WritesOneRowPerGlyph) {
    font_table glyphs{};
    glyphs[0] = {0x12, 0xAB};
    glyphs[font_glyph_count - 1][15] = 0xFF;
    std::string out = format_font_table(glyphs, "data/font/font.txt");
    std::istringstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), static_cast<size_t>(3 + font_glyph_count + 1));
    EXPECT_EQ(lines[0], "// Generated by fontgen from data/font/font.txt; do not edit.");
    EXPECT_EQ(lines[1], "#include \"frontend/font.h\"");
    EXPECT_EQ(lines[2], "const uint8_t font_glyphs[font_glyph_count][font_bytes_per_glyph] = {");
    EXPECT_EQ(lines[3], "    {0x12, 0xAB, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
                        "0x00, 0x00, 0x00, 0x00}, // 0x20");
    EXPECT_EQ(lines[3 + font_glyph_count - 1],
              "    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
              "0x00, 0x00, 0x00, 0xFF}, // 0x88");
    EXPECT_EQ(lines.back(), "};");
}

// The real art.
class FontArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(TROX_FONT_SOURCE, std::ios::binary);
        ASSERT_TRUE(in) << "cannot open " << TROX_FONT_SOURCE;
        std::ostringstream text;
        text << in.rdbuf();
        font_source_error error;
        parsed_ = parse_font_source(text.str(), &glyphs_, &error);
        ASSERT_TRUE(parsed_) << TROX_FONT_SOURCE << ":" << error.line << ": " << error.message;
    }
    void SetUp() override { ASSERT_TRUE(parsed_); }
    static const font_glyph_data &glyph(int code) {
        return glyphs_[static_cast<size_t>(code - font_first_code)];
    }
    static std::string name(int code) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%02X '%c'", code, code >= 0x20 && code < 0x7F ? code : '?');
        return buf;
    }
    static inline font_table glyphs_{};
    static inline bool parsed_ = false;
};

TEST_F(FontArt, SpaceIsBlankAndEveryOtherPrintableIsDistinct) {
    EXPECT_EQ(pixel_count(glyph(' ')), 0);
    for (int a = 0x21; a <= 0x7E; ++a) {
        EXPECT_GT(pixel_count(glyph(a)), 0) << name(a);
        for (int b = a + 1; b <= 0x7E; ++b) {
            EXPECT_NE(glyph(a), glyph(b)) << name(a) << " and " << name(b) << show(glyph(a));
        }
    }
}

TEST_F(FontArt, LookAlikesDifferClearly) {
    // Pairs readers mix up when the art slips; a few pixels are not enough.
    const char *pairs[] = {"0O", "0o", "Oo", "1l", "1I", "lI", "l|", "I|", "1|", "il", "ij",
                           "5S", "2Z", "8B", "gq", "gy", "pq", "uv", "vy", "Cc", "Ss", "Vv",
                           "Ww", "Xx", "Zz", "Oo", ".,", ":;", "'`", "-_", "()"};
    for (const char *p : pairs) {
        EXPECT_GE(difference(glyph(p[0]), glyph(p[1])), 4) << p << show(glyph(p[0])) << show(glyph(p[1]));
    }
}

TEST_F(FontArt, GlyphsKeepClearOfTheCellEdges) {
    // Printable characters and the missing-glyph box leave the outer column
    // pairs empty, and only descenders reach the bottom row, so neighbours
    // never touch.
    const std::set<int> descenders = {',', ';', '_', '|', 'g', 'j', 'p', 'q', 'y'};
    for (int code = 0x21; code <= 0x82; ++code) {
        const font_glyph_data &g = glyph(code);
        for (int y = 0; y < font_cell_rows; ++y) {
            for (int x : {0, 1, font_cell_width - 2, font_cell_width - 1}) {
                EXPECT_FALSE(pixel(g, x, y)) << name(code) << " at column " << x << show(g);
            }
        }
        if (descenders.count(code) == 0) {
            for (int x = 0; x < font_cell_width; ++x) {
                EXPECT_FALSE(pixel(g, x, font_cell_rows - 1)) << name(code) << " uses the bottom row" << show(g);
            }
        }
    }
}

TEST_F(FontArt, StrokesAreAtLeastTwoPixelsWide) {
    // Pixels show twice as tall as wide, so a lone pixel in a row is a
    // hairline. (The banners are drawn dark on light and are left out.)
    for (int code = 0x21; code <= 0x82; ++code) {
        const font_glyph_data &g = glyph(code);
        for (int y = 0; y < font_cell_rows; ++y) {
            for (int x = 0; x < font_cell_width; ++x) {
                bool left = x > 0 && pixel(g, x - 1, y);
                bool right = x + 1 < font_cell_width && pixel(g, x + 1, y);
                EXPECT_FALSE(pixel(g, x, y) && !left && !right)
                    << name(code) << " row " << y << " column " << x << show(g);
            }
        }
    }
}

TEST_F(FontArt, MarksAndBannersAreDrawn) {
    for (int code = 0x7F; code <= 0x88; ++code) EXPECT_GT(pixel_count(glyph(code)), 0) << name(code);
    // The "more" banner (0x83..0x86) and its short form (0x87, 0x88) run on
    // from one cell into the next on the same rows.
    for (int left : {0x83, 0x84, 0x85, 0x87}) {
        int shared = 0;
        for (int y = 0; y < font_cell_rows; ++y) {
            shared += pixel(glyph(left), font_cell_width - 1, y) && pixel(glyph(left + 1), 0, y);
        }
        EXPECT_GE(shared, 2) << name(left) << " does not join " << name(left + 1);
    }
}

}  // namespace
