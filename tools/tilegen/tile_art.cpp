// Parsing the text art: the row alphabets, and the entries of an art file.

#include "tools/tilegen/tile_art.h"

#include <cstdio>

namespace {

// Each plane packs one bit per pixel, so a row takes a whole number of bytes only while
// art_tile_width is a multiple of 8. The planes are stored row after row without padding, which is
// what the index in set_bit and get_bit relies on.
constexpr int row_bytes = art_tile_width / 8;

// The leftmost pixel of each byte sits in its highest bit. For x = 10, y = 2 the mask is 0x80 >> 2
// = 0x20 and the byte is 2 * row_bytes + 1. Neither this nor get_bit checks its range, so callers
// must keep x and y inside the tile.
void set_bit(uint8_t *plane, int x, int y, bool on) {
    uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
    uint8_t &byte = plane[y * row_bytes + x / 8];
    byte = on ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

bool get_bit(const uint8_t *plane, int x, int y) {
    return (plane[y * row_bytes + x / 8] & (0x80 >> (x & 7))) != 0;
}

// A character for a message: itself when printable, else its byte value.
std::string describe_char(char c) {
    // Without the cast, a plain char that is signed would turn negative for bytes from 0x80 up,
    // and the hex form would print sign-extended.
    unsigned char u = static_cast<unsigned char>(c);
    char buf[16];
    if (u > 0x20 && u < 0x7F) std::snprintf(buf, sizeof buf, "'%c'", c);
    else if (c == ' ') std::snprintf(buf, sizeof buf, "a space");
    else std::snprintf(buf, sizeof buf, "byte 0x%02X", u);
    return buf;
}

// Checks one row against an alphabet; the message names the column.
bool check_row(const std::string &row, const char *alphabet, const char *alphabet_words,
               std::string &error) {
    // The size counts bytes, so trailing blanks and each byte of a multi-byte character add to the
    // width.
    if (row.size() != static_cast<size_t>(art_tile_width)) {
        error = "a row must have " + std::to_string(art_tile_width) + " characters, this one has " +
                std::to_string(row.size());
        return false;
    }
    for (size_t i = 0; i < row.size(); ++i) {
        bool ok = false;
        for (const char *p = alphabet; *p; ++p) ok = ok || row[i] == *p;
        if (!ok) {
            error = "column " + std::to_string(i + 1) + ": " + describe_char(row[i]) + " is not one of " +
                    alphabet_words;
            return false;
        }
    }
    return true;
}

constexpr const char *foreground_alphabet = ".WRK";
constexpr const char *foreground_words = "'.' 'W' 'R' 'K'";
constexpr const char *background_alphabet = ".Y";
constexpr const char *background_words = "'.' 'Y'";

// Adds the row to the message from check_row, both counted from 1: an 'x' in the fifth place of
// the third row gives "row 3: column 5: 'x' is not one of ...". On success error is left as it
// was.
bool check_rows(const std::vector<std::string> &rows, const char *alphabet, const char *words,
                std::string &error) {
    if (rows.size() != static_cast<size_t>(art_tile_height)) {
        error = "a tile has " + std::to_string(art_tile_height) + " rows, not " + std::to_string(rows.size());
        return false;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string what;
        if (!check_row(rows[r], alphabet, words, what)) {
            error = "row " + std::to_string(r + 1) + ": " + what;
            return false;
        }
    }
    return true;
}

// An empty line counts as blank too, since the search then finds nothing. The blank characters
// must stay the same as in split_words: the reader takes words[0] of any non-blank line without
// checking for an empty list.
bool is_blank(const std::string &line) { return line.find_first_not_of(" \t") == std::string::npos; }

std::vector<std::string> split_words(const std::string &line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks leave start equal to i at the end of the line, so no empty word is
        // added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A header's tile number: decimal digits only, bounded so it cannot overflow.
bool parse_number(const std::string &word, int &out) {
    // Six digits give at most 999999. Signs are refused as non-digits, so a parsed number is never
    // negative, and out is written only on success. Leading zeros are accepted: "007" gives 7.
    if (word.empty() || word.size() > 6) return false;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// Runs of blanks between the words shrink to a single space.
std::string join_from(const std::vector<std::string> &words, size_t first) {
    std::string out;
    for (size_t i = first; i < words.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += words[i];
    }
    return out;
}

enum class entry_kind { foreground, background, part, cursor, outside };

// Keep this list in step with the kind selection in read_art_text, where a word accepted here but
// not tested there would end up as outside.
bool is_header_word(const std::string &w) {
    return w == "fg" || w == "bg" || w == "part" || w == "cursor" || w == "outside";
}

}  // namespace

// Two bits select the colour: both set is white, only b is red, only a is black, and neither is
// clear. set_foreground_pixel writes the same code and must change together with this.
int foreground_pixel(const foreground_art &art, int x, int y) {
    bool a = get_bit(art.a, x, y), b = get_bit(art.b, x, y);
    if (a && b) return art_white;
    if (b) return art_red;
    if (a) return art_black;
    return art_clear;
}

// Both planes are written every time, so an earlier colour is fully replaced. Any value other than
// white, red or black clears the pixel.
void set_foreground_pixel(foreground_art &art, int x, int y, int colour) {
    set_bit(art.a, x, y, colour == art_white || colour == art_black);
    set_bit(art.b, x, y, colour == art_white || colour == art_red);
}

// Four closed ranges of four numbers each, plus everything from art_monster_first_tile up.
// read_art_text uses this to refuse such numbers in fg entries.
bool is_monster_tile_number(int number) {
    return (number >= 124 && number <= 127) || (number >= 392 && number <= 395) ||
           (number >= 556 && number <= 559) || (number >= 632 && number <= 635) ||
           number >= art_monster_first_tile;
}

bool parse_foreground_rows(const std::vector<std::string> &rows, foreground_art &out, std::string &error) {
    // Checking comes before any write, so out keeps its old content on failure, and the loops
    // below can index every row and column without further tests.
    if (!check_rows(rows, foreground_alphabet, foreground_words, error)) return false;
    out = foreground_art{};
    for (int y = 0; y < art_tile_height; ++y) {
        for (int x = 0; x < art_tile_width; ++x) {
            char c = rows[y][x];
            // Only '.' can reach the final art_clear, because check_rows has already refused every
            // character outside the alphabet.
            set_foreground_pixel(out, x, y, c == 'W' ? art_white : c == 'R' ? art_red : c == 'K' ? art_black : art_clear);
        }
    }
    return true;
}

// Background art uses a single plane: 'Y' sets the bit and '.' clears it.
bool parse_background_rows(const std::vector<std::string> &rows, background_art &out, std::string &error) {
    if (!check_rows(rows, background_alphabet, background_words, error)) return false;
    out = background_art{};
    for (int y = 0; y < art_tile_height; ++y)
        for (int x = 0; x < art_tile_width; ++x) set_bit(out.p0, x, y, rows[y][x] == 'Y');
    return true;
}

// Entries are stored as soon as each one is complete, so after a failure tiles and extras still
// hold those read before the faulty one. Duplicates are looked up in these same containers, so a
// number already present from an earlier call is refused as well.
bool read_art_text(const std::string &text, const std::string &file_name, tile_art_set &tiles,
                   tile_art_extras &extras, std::string &error) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A newline at the very end adds no extra empty line: "a\nb\n" gives two lines, as does
    // "a\nb".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // With CRLF line ends the leftover '\r' would make every art row one character too long.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    // Takes a zero-based line index and reports it from 1. It returns false so that callers can
    // set the message and leave in one statement.
    auto fail = [&](size_t index, const std::string &what) {
        error = file_name + ":" + std::to_string(index + 1) + ": " + what;
        return false;
    };

    size_t i = 0;
    while (i < lines.size()) {
        const std::string &line = lines[i];
        // The blank test must come first, as it keeps line[0] from being read on an empty line. A
        // comment needs its '#' in the first column.
        if (is_blank(line) || line[0] == '#') {
            ++i;
            continue;
        }
        std::vector<std::string> words = split_words(line);
        if (!is_header_word(words[0])) {
            return fail(i, "expected an entry header (fg, bg, part, cursor or outside), found \"" +
                               line.substr(0, 40) + "\"");
        }
        entry_kind kind = words[0] == "fg"     ? entry_kind::foreground
                          : words[0] == "bg"   ? entry_kind::background
                          : words[0] == "part" ? entry_kind::part
                          : words[0] == "cursor" ? entry_kind::cursor
                                                 : entry_kind::outside;
        int number = -1;
        std::string name;
        if (kind == entry_kind::foreground || kind == entry_kind::background) {
            if (words.size() < 2 || !parse_number(words[1], number))
                return fail(i, words[0] + " needs a tile number");
            if (words.size() < 3) return fail(i, "tile " + words[1] + " needs a name");
            name = join_from(words, 2);
            // Only the upper bound needs a test, because parse_number cannot give a negative
            // value.
            if (kind == entry_kind::background && number >= 128)
                return fail(i, "background tile " + words[1] + " is out of range 0..127");
            if (kind == entry_kind::foreground && is_monster_tile_number(number))
                return fail(i, "foreground tile " + words[1] + " is out of range: it belongs to the monster art");
            if (kind == entry_kind::foreground && number >= hero_outfit_first_tile && number < hero_tile_end)
                return fail(i, "foreground tile " + words[1] +
                                   " is out of range: the hero outfits are composed from parts");
            bool duplicate = kind == entry_kind::foreground ? tiles.foreground.count(number) != 0
                                                            : tiles.background.count(number) != 0;
            if (duplicate) return fail(i, "duplicate " + words[0] + " tile number " + words[1]);
        } else if (kind == entry_kind::part) {
            if (words.size() != 2) return fail(i, "part needs one name word");
            name = words[1];
            if (extras.parts.count(name)) return fail(i, "duplicate part " + name);
        } else {
            bool have = kind == entry_kind::cursor ? extras.have_cursor_box : extras.have_outside;
            if (have) return fail(i, "duplicate " + words[0] + " tile");
        }

        // Kept so that faults of the tile as a whole point at its header, while a bad row is
        // reported at its own line.
        size_t header = i;
        std::vector<std::string> rows;
        const bool bg = kind == entry_kind::background;
        for (int r = 0; r < art_tile_height; ++r) {
            size_t at = header + 1 + r;
            if (at >= lines.size())
                return fail(header, "tile has " + std::to_string(r) + " rows; it needs " +
                                        std::to_string(art_tile_height));
            const std::string &row = lines[at];
            std::vector<std::string> row_words = split_words(row);
            // Comments and blank lines are not allowed inside a tile. A header word here means the
            // tile above it is short; it cannot be mistaken for art, since neither alphabet has
            // lower-case letters. The blank test also guards row_words[0].
            if (is_blank(row) || row[0] == '#' || is_header_word(row_words[0]))
                return fail(at, "missing row " + std::to_string(r + 1) + " of " +
                                    std::to_string(art_tile_height));
            std::string what;
            // parse_foreground_rows and parse_background_rows check the rows again, but they know
            // only the row within the tile. Checking here lets the message name the line in the
            // file.
            if (!check_row(row, bg ? background_alphabet : foreground_alphabet,
                           bg ? background_words : foreground_words, what))
                return fail(at, what);
            rows.push_back(row);
        }
        // A 21st pixel row straight after the tile is a fault, not a comment.
        size_t after = header + 1 + art_tile_height;
        if (after < lines.size() && !is_blank(lines[after]) && lines[after][0] != '#' &&
            !is_header_word(split_words(lines[after])[0]))
            return fail(after, "the tile has more than " + std::to_string(art_tile_height) + " rows");

        std::string what;
        if (bg) {
            background_art art;
            if (!parse_background_rows(rows, art, what)) return fail(header, what);
            tiles.background[number] = art;
            extras.background_names[number] = name;
        } else {
            foreground_art art;
            if (!parse_foreground_rows(rows, art, what)) return fail(header, what);
            switch (kind) {
            case entry_kind::foreground:
                tiles.foreground[number] = art;
                extras.foreground_names[number] = name;
                break;
            case entry_kind::part: extras.parts[name] = art; break;
            case entry_kind::cursor:
                extras.cursor_box = art;
                extras.have_cursor_box = true;
                break;
            // Only outside gets here, as background took the other branch.
            default:
                extras.outside = art;
                extras.have_outside = true;
                break;
            }
        }
        // The line at after is now known to be blank, a comment, a header or past the end, so the
        // next entry may follow directly without a separating line.
        i = after;
    }
    return true;
}
