#include "tools/fontgen/font_source.h"

#include <cstdio>
#include <vector>

namespace {

std::string hex_code(int code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", code);
    return buf;
}

// A character for a message: itself when printable, else a name or its byte.
std::string describe_char(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == ' ') return "a space";
    if (c == '\t') return "a tab";
    if (u > 0x20 && u < 0x7F) return std::string("'") + c + "'";
    return "byte " + hex_code(u);
}

// The start of a line for a message, with unprintable bytes shown as \xNN.
std::string quote_line(std::string_view line) {
    constexpr size_t max_shown = 40;
    std::string out = "\"";
    for (size_t i = 0; i < line.size() && i < max_shown; ++i) {
        unsigned char u = static_cast<unsigned char>(line[i]);
        if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\') {
            out += static_cast<char>(u);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        }
    }
    if (line.size() > max_shown) out += "...";
    return out + "\"";
}

bool is_blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool is_pixel_char(char c) { return c == '#' || c == '.'; }

// A full-width line of pixels; outside a glyph it is a misplaced row, not a
// comment, even though it may start with '#'.
bool looks_like_pixel_row(std::string_view line) {
    if (line.size() != static_cast<size_t>(font_cell_width)) return false;
    for (char c : line) {
        if (!is_pixel_char(c)) return false;
    }
    return true;
}

bool is_header(std::string_view line) {
    return line.substr(0, 5) == "glyph" && (line.size() == 5 || line[5] == ' ');
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Checks one pixel row and packs it into 2 bytes; returns "" or the problem.
std::string read_row(std::string_view line, uint8_t *bytes) {
    size_t checked = line.size() < static_cast<size_t>(font_cell_width)
                         ? line.size()
                         : static_cast<size_t>(font_cell_width);
    for (size_t i = 0; i < checked; ++i) {
        if (!is_pixel_char(line[i])) {
            return "unexpected " + describe_char(line[i]) + " at column " + std::to_string(i + 1) +
                   " of a pixel row; rows use only '#' and '.'";
        }
    }
    if (line.size() > static_cast<size_t>(font_cell_width)) {
        return "trailing characters after the " + std::to_string(font_cell_width) +
               " pixels of a row";
    }
    if (line.size() < static_cast<size_t>(font_cell_width)) {
        return "pixel row is only " + std::to_string(line.size()) + " characters wide; expected " +
               std::to_string(font_cell_width);
    }
    bytes[0] = bytes[1] = 0;
    for (int x = 0; x < font_cell_width; ++x) {
        if (line[static_cast<size_t>(x)] == '#') {
            bytes[x / 8] = static_cast<uint8_t>(bytes[x / 8] | (0x80 >> (x % 8)));
        }
    }
    return "";
}

}  // namespace

bool parse_font_source(std::string_view text, font_table *glyphs, font_source_error *error) {
    auto fail = [error](int line, std::string message) {
        if (error) {
            error->line = line;
            error->message = std::move(message);
        }
        return false;
    };

    std::vector<std::string_view> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }

    std::array<int, font_glyph_count> header_line{};  // 0: not seen yet
    int next_code = font_first_code;
    int current = -1;  // code whose rows are being read
    int rows_read = font_cell_rows;

    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        int number = static_cast<int>(i) + 1;

        if (rows_read < font_cell_rows) {
            if (is_blank(line) || is_header(line)) {
                return fail(number, "glyph " + hex_code(current) + " has " +
                                        std::to_string(rows_read) + " rows; expected " +
                                        std::to_string(font_cell_rows));
            }
            uint8_t *row = (*glyphs)[static_cast<size_t>(current - font_first_code)].data() +
                           2 * rows_read;
            std::string problem = read_row(line, row);
            if (!problem.empty()) return fail(number, problem);
            ++rows_read;
            continue;
        }

        if (is_blank(line)) continue;
        if (looks_like_pixel_row(line)) {
            if (current < 0) return fail(number, "pixel row before the first glyph header");
            return fail(number, "extra pixel row: glyph " + hex_code(current) + " already has " +
                                    std::to_string(font_cell_rows) + " rows");
        }
        if (line[0] == '#') continue;
        if (!is_header(line)) {
            if (next_code > font_last_code) {
                return fail(number, "unexpected text after the last glyph (" +
                                        hex_code(font_last_code) + "): " + quote_line(line));
            }
            return fail(number, "expected a header 'glyph " + hex_code(next_code) + "', found " +
                                    quote_line(line));
        }

        std::string_view rest = line.substr(line.size() > 5 ? 6 : 5);
        std::string_view token = rest.substr(0, rest.find(' '));
        if (token.size() != 4 || token[0] != '0' || token[1] != 'x' || hex_digit(token[2]) < 0 ||
            hex_digit(token[3]) < 0) {
            return fail(number, "bad glyph code " + quote_line(token) +
                                    "; expected 0x and two hex digits after 'glyph '");
        }
        int code = hex_digit(token[2]) * 16 + hex_digit(token[3]);
        if (code < font_first_code || code > font_last_code) {
            return fail(number, "glyph code " + hex_code(code) + " is outside " +
                                    hex_code(font_first_code) + ".." + hex_code(font_last_code));
        }
        int &seen = header_line[static_cast<size_t>(code - font_first_code)];
        if (seen != 0) {
            return fail(number, "glyph " + hex_code(code) + " appears twice (first on line " +
                                    std::to_string(seen) + ")");
        }
        if (code != next_code) {
            return fail(number, "glyph " + hex_code(code) + " is out of order: expected glyph " +
                                    hex_code(next_code) + " next");
        }
        seen = number;
        current = code;
        rows_read = 0;
        ++next_code;
    }

    int last = lines.empty() ? 1 : static_cast<int>(lines.size());
    if (rows_read < font_cell_rows) {
        return fail(last, "file ends inside glyph " + hex_code(current) + " after " +
                              std::to_string(rows_read) + " rows; expected " +
                              std::to_string(font_cell_rows));
    }
    if (next_code == font_first_code) {
        return fail(last, "no glyphs; the file must start with 'glyph " +
                              hex_code(font_first_code) + "'");
    }
    if (next_code <= font_last_code) {
        return fail(last, "file ends after glyph " + hex_code(next_code - 1) + "; glyphs " +
                              hex_code(next_code) + ".." + hex_code(font_last_code) +
                              " are missing");
    }
    return true;
}

std::string format_font_table(const font_table &glyphs, std::string_view source_name) {
    std::string out = "// Generated by fontgen from ";
    out += source_name;
    out += "; do not edit.\n";
    out += "#include \"frontend/font.h\"\n";
    out += "const uint8_t font_glyphs[font_glyph_count][font_bytes_per_glyph] = {\n";
    for (int g = 0; g < font_glyph_count; ++g) {
        out += "    {";
        const font_glyph_data &bytes = glyphs[static_cast<size_t>(g)];
        for (size_t b = 0; b < bytes.size(); ++b) {
            char buf[8];
            std::snprintf(buf, sizeof buf, b == 0 ? "0x%02X" : ", 0x%02X", bytes[b]);
            out += buf;
        }
        // Only the code goes in the comment: a description ending in '\'
        // would splice the next line into it.
        out += "}, // " + hex_code(font_first_code + g) + "\n";
    }
    out += "};\n";
    return out;
}
