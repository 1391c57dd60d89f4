// The monster tiles: every monster kind's frames and its tile word.
//
// The art lives in three files under the monster art directory:
//   classes.txt  the body shapes, one or more per monster class, each drawn
//                facing west in two step poses: 'W' body, 'R' detail (eyes,
//                mouths, markings), 'K' lines inside the body. The black
//                outline around a shape is added here, not drawn.
//   marks.txt    small images laid onto a shape to tell kinds apart (crowns,
//                wings, weapons, patterns) and the letters of the corner mark.
//   kinds.txt    one line per monster kind in kind order: its name, its shape
//                and the marks, size and colour that make it its own.
//
// Composing one frame: the pose, scaled to the kind's size about the middle
// of the tile's bottom row; its marks; the unique mark for unique kinds; the
// mirror image for the east-facing frames; the outline; the corner letter;
// then the colour scheme. Shapes are drawn in the white-bodied scheme; the
// red-bodied one exchanges white and red, the black-bodied one white and black,
// so a kind always reads as body, outline and detail on either background.
//
// Every kind owns four consecutive tiles base..base+3 on a 4-aligned base:
// west step 0, west step 1, east step 0, east step 1. A kind without step or
// facing frames repeats its image in the slots it does not use, so that the
// animation's "tile xor 1" and "tile xor 2" and the polymorphed hero's "+ 2"
// never land on another kind's image. Two kinds whose frames are each other's
// white-and-red exchange share one set of tiles, the second with the colour
// swap bit.

#include <cstring>
#include <fstream>
#include <sstream>

#include "monsters/monster_kinds.h"
#include "objects/object_kinds.h"
#include "tools/tilegen/tile_art.h"
#include "tools/source_names.h"

namespace {

constexpr int tile_w = art_tile_width;
constexpr int tile_h = art_tile_height;

// Word bits.
constexpr uint32_t word_no_step = 1u << 16;
constexpr uint32_t word_no_facing = 1u << 17;
constexpr uint32_t word_statue = 1u << 18;
constexpr uint32_t word_swap = 1u << 19;

// The two kinds drawn differently for females: their own tiles and the
// female images the game puts in their place.
constexpr int gendered_bases[2] = {124, 556};
constexpr int female_bases[2] = {632, 392};

// A working image: one colour (art_clear .. art_black) per pixel.
struct pixels {
    uint8_t p[tile_h][tile_w];
};

struct shape_art {
    std::string name;
    bool symmetric = false;  // looks the same both ways: no facing frames
    pixels pose[2];
};

struct mark_art {
    std::string name;
    int x = 0, y = 0;  // default top-left corner in the west-facing tile
    int w = 0, h = 0;
    std::vector<std::string> rows;  // '.', 'W', 'R', 'K'
};

// A letter of the corner mark: 5 rows of 3 cells, each cell two pixels wide.
struct letter_art {
    bool defined = false;
    uint8_t rows[5];  // bit 2 the leftmost cell
};

struct placed_mark {
    int mark;  // index into the marks
    int x, y;
};

enum scheme : uint8_t { scheme_white, scheme_red, scheme_black };

struct kind_art {
    int shape = -1;
    int female_shape = -1;
    int size = 100;
    int scheme = -1;  // -1: from the kind's colour
    bool statue = false;
    bool plain = false;  // a unique kind without the unique mark
    char letter = 0;
    std::vector<placed_mark> marks;
};

struct monster_art {
    std::vector<shape_art> shapes;
    std::vector<mark_art> marks;
    letter_art letters[128];
};

std::string at_line(const std::string &file, int line, const std::string &what) {
    return data_relative_name(file) + ":" + std::to_string(line) + ": " + what;
}

bool read_lines(const std::string &path, std::vector<std::string> &lines, std::string &error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = data_relative_name(path) + ": cannot be read";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

std::vector<std::string> words_of(const std::string &line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool is_comment_or_blank(const std::string &line) {
    size_t i = line.find_first_not_of(" \t");
    return i == std::string::npos || line[i] == '#';
}

bool parse_int(const std::string &text, int low, int high, int &out) {
    if (text.empty() || text.size() > 6) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    out = v;
    return true;
}

int colour_of_char(char c) {
    switch (c) {
    case 'W': return art_white;
    case 'R': return art_red;
    case 'K': return art_black;
    default: return art_clear;
    }
}

// ---------------------------------------------------------------------------
// classes.txt: "shape <name> [symmetric]", 20 rows, "step", 20 rows.

bool read_pose(const std::vector<std::string> &lines, size_t &i, const std::string &file, pixels &out,
               std::string &error) {
    if (i + tile_h > lines.size()) {
        error = at_line(file, static_cast<int>(i) + 1, "the file ends inside a pose; a pose has 20 rows");
        return false;
    }
    std::vector<std::string> rows(lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(i) + tile_h);
    foreground_art art;
    std::string what;
    if (!parse_foreground_rows(rows, art, what)) {
        // The row number inside the message points into the pose; report the file line of the pose's start.
        error = at_line(file, static_cast<int>(i) + 1, "in the pose starting here: " + what);
        return false;
    }
    for (int y = 0; y < tile_h; ++y)
        for (int x = 0; x < tile_w; ++x) out.p[y][x] = static_cast<uint8_t>(foreground_pixel(art, x, y));
    i += tile_h;
    return true;
}

bool parse_classes(const std::vector<std::string> &lines, const std::string &file, monster_art &art,
                   std::string &error) {
    size_t i = 0;
    while (i < lines.size()) {
        if (is_comment_or_blank(lines[i])) {
            ++i;
            continue;
        }
        int header_line = static_cast<int>(i) + 1;
        std::vector<std::string> w = words_of(lines[i]);
        if (w[0] != "shape" || w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "symmetric")) {
            error = at_line(file, header_line, "expected \"shape <name>\" or \"shape <name> symmetric\"");
            return false;
        }
        for (const shape_art &s : art.shapes)
            if (s.name == w[1]) {
                error = at_line(file, header_line, "the shape \"" + w[1] + "\" is defined twice");
                return false;
            }
        shape_art shape;
        shape.name = w[1];
        shape.symmetric = w.size() == 3;
        ++i;
        if (!read_pose(lines, i, file, shape.pose[0], error)) return false;
        if (i >= lines.size() || words_of(lines[i]) != std::vector<std::string>{"step"}) {
            error = at_line(file, static_cast<int>(i) + 1,
                            "expected \"step\" and the second pose of the shape \"" + shape.name + "\"");
            return false;
        }
        ++i;
        if (!read_pose(lines, i, file, shape.pose[1], error)) return false;
        art.shapes.push_back(shape);
    }
    if (art.shapes.empty()) {
        error = data_relative_name(file) + ": no shapes";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// marks.txt: "mark <name> <x> <y>", rows of '.', 'W', 'R', 'K', "end";
// "letter <character>", 5 rows of 3 cells ('.' or '#').

bool parse_marks(const std::vector<std::string> &lines, const std::string &file, monster_art &art,
                 std::string &error) {
    size_t i = 0;
    while (i < lines.size()) {
        if (is_comment_or_blank(lines[i])) {
            ++i;
            continue;
        }
        int header_line = static_cast<int>(i) + 1;
        std::vector<std::string> w = words_of(lines[i]);
        if (w[0] == "letter") {
            if (w.size() != 2 || w[1].size() != 1 || static_cast<unsigned char>(w[1][0]) >= 128) {
                error = at_line(file, header_line, "expected \"letter <one character>\"");
                return false;
            }
            letter_art &letter = art.letters[static_cast<unsigned char>(w[1][0])];
            if (letter.defined) {
                error = at_line(file, header_line, "the letter " + w[1] + " is defined twice");
                return false;
            }
            ++i;
            for (int r = 0; r < 5; ++r, ++i) {
                if (i >= lines.size() || lines[i].size() != 3 ||
                    lines[i].find_first_not_of(".#") != std::string::npos) {
                    error = at_line(file, static_cast<int>(i) + 1, "a letter row is 3 characters of '.' and '#'");
                    return false;
                }
                letter.rows[r] = 0;
                for (int c = 0; c < 3; ++c)
                    if (lines[i][c] == '#') letter.rows[r] |= static_cast<uint8_t>(4 >> c);
            }
            letter.defined = true;
            continue;
        }
        mark_art mark;
        if (w[0] != "mark" || w.size() != 4 || !parse_int(w[2], 0, tile_w - 1, mark.x) ||
            !parse_int(w[3], 0, tile_h - 1, mark.y)) {
            error = at_line(file, header_line, "expected \"mark <name> <x 0..39> <y 0..19>\" or \"letter <c>\"");
            return false;
        }
        mark.name = w[1];
        for (const mark_art &m : art.marks)
            if (m.name == mark.name) {
                error = at_line(file, header_line, "the mark \"" + mark.name + "\" is defined twice");
                return false;
            }
        ++i;
        while (true) {
            if (i >= lines.size()) {
                error = at_line(file, header_line, "the mark \"" + mark.name + "\" has no \"end\"");
                return false;
            }
            if (words_of(lines[i]) == std::vector<std::string>{"end"}) break;
            const std::string &row = lines[i];
            if (row.empty() || row.find_first_not_of(".WRK") != std::string::npos) {
                error = at_line(file, static_cast<int>(i) + 1, "a mark row holds only '.', 'W', 'R' and 'K'");
                return false;
            }
            if (!mark.rows.empty() && row.size() != mark.rows[0].size()) {
                error = at_line(file, static_cast<int>(i) + 1, "the rows of a mark must have the same length");
                return false;
            }
            mark.rows.push_back(row);
            ++i;
        }
        ++i;
        mark.h = static_cast<int>(mark.rows.size());
        mark.w = mark.h ? static_cast<int>(mark.rows[0].size()) : 0;
        if (mark.h == 0 || mark.x + mark.w > tile_w || mark.y + mark.h > tile_h) {
            error = at_line(file, header_line, "the mark \"" + mark.name + "\" is empty or does not fit in the tile");
            return false;
        }
        art.marks.push_back(mark);
    }
    return true;
}

int find_shape(const monster_art &art, const std::string &name) {
    for (size_t i = 0; i < art.shapes.size(); ++i)
        if (art.shapes[i].name == name) return static_cast<int>(i);
    return -1;
}

int find_mark(const monster_art &art, const std::string &name) {
    for (size_t i = 0; i < art.marks.size(); ++i)
        if (art.marks[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------
// kinds.txt: "<kind name> | <shape> [option ...]", one line per kind in kind
// order. Options: size=<30..100>, colour=white|red|black, mark=<name> or
// mark=<name>@<x>,<y>, letter=<c>, statue, female=<shape>.

bool parse_kind_options(const std::vector<std::string> &w, const monster_art &art, kind_art &kind,
                        std::string &what) {
    kind.shape = find_shape(art, w[0]);
    if (kind.shape < 0) {
        what = "no shape is named \"" + w[0] + "\"";
        return false;
    }
    for (size_t j = 1; j < w.size(); ++j) {
        const std::string &opt = w[j];
        size_t eq = opt.find('=');
        std::string key = opt.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : opt.substr(eq + 1);
        if (opt == "statue") {
            kind.statue = true;
        } else if (opt == "plain") {
            kind.plain = true;
        } else if (key == "size" && eq != std::string::npos) {
            if (!parse_int(value, 30, 100, kind.size)) {
                what = "size must be a percentage 30..100";
                return false;
            }
        } else if (key == "colour" && eq != std::string::npos) {
            if (value == "white") kind.scheme = scheme_white;
            else if (value == "red") kind.scheme = scheme_red;
            else if (value == "black") kind.scheme = scheme_black;
            else {
                what = "colour must be white, red or black";
                return false;
            }
        } else if (key == "letter" && eq != std::string::npos) {
            if (value.size() != 1 || static_cast<unsigned char>(value[0]) >= 128 ||
                !art.letters[static_cast<unsigned char>(value[0])].defined) {
                what = "letter=" + value + ": marks.txt defines no such letter";
                return false;
            }
            kind.letter = value[0];
        } else if (key == "female" && eq != std::string::npos) {
            kind.female_shape = find_shape(art, value);
            if (kind.female_shape < 0) {
                what = "female=" + value + ": no shape has that name";
                return false;
            }
        } else if (key == "mark" && eq != std::string::npos) {
            size_t atpos = value.find('@');
            placed_mark m;
            m.mark = find_mark(art, value.substr(0, atpos));
            if (m.mark < 0) {
                what = "mark=" + value + ": marks.txt defines no such mark";
                return false;
            }
            const mark_art &ma = art.marks[static_cast<size_t>(m.mark)];
            m.x = ma.x;
            m.y = ma.y;
            if (atpos != std::string::npos) {
                std::string at = value.substr(atpos + 1);
                size_t comma = at.find(',');
                if (comma == std::string::npos || !parse_int(at.substr(0, comma), 0, tile_w - ma.w, m.x) ||
                    !parse_int(at.substr(comma + 1), 0, tile_h - ma.h, m.y)) {
                    what = "mark=" + value + ": the place must be <x>,<y> with the mark inside the tile";
                    return false;
                }
            }
            kind.marks.push_back(m);
        } else {
            what = "unknown option \"" + opt + "\"";
            return false;
        }
    }
    return true;
}

bool parse_kinds(const std::vector<std::string> &lines, const std::string &file, const monster_art &art,
                 std::vector<kind_art> &kinds, std::string &error) {
    kinds.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (is_comment_or_blank(lines[i])) continue;
        int line_no = static_cast<int>(i) + 1;
        size_t bar = lines[i].find('|');
        if (bar == std::string::npos) {
            error = at_line(file, line_no, "expected \"<kind name> | <shape> [options]\"");
            return false;
        }
        std::string name = lines[i].substr(0, bar);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
        size_t start = name.find_first_not_of(" \t");
        name = start == std::string::npos ? "" : name.substr(start);
        if (kinds.size() >= static_cast<size_t>(monster_kind_count)) {
            error = at_line(file, line_no, "more lines than the " + std::to_string(monster_kind_count) + " monster kinds");
            return false;
        }
        const char *expected = monster_kinds[kinds.size()].name;
        if (name != expected) {
            error = at_line(file, line_no,
                            "kind " + std::to_string(kinds.size()) + " is \"" + expected + "\", not \"" + name + "\"");
            return false;
        }
        std::vector<std::string> w = words_of(lines[i].substr(bar + 1));
        if (w.empty()) {
            error = at_line(file, line_no, "no shape after '|'");
            return false;
        }
        kind_art kind;
        std::string what;
        if (!parse_kind_options(w, art, kind, what)) {
            error = at_line(file, line_no, what);
            return false;
        }
        kinds.push_back(kind);
    }
    if (kinds.size() != static_cast<size_t>(monster_kind_count)) {
        error = data_relative_name(file) + ": " + std::to_string(kinds.size()) + " kinds, not " + std::to_string(monster_kind_count) +
                "; the next one is \"" + monster_kinds[kinds.size()].name + "\"";
        return false;
    }
    int gendered = 0;
    for (const kind_art &k : kinds) gendered += k.female_shape >= 0;
    if (gendered != 2) {
        error = data_relative_name(file) + ": exactly two kinds have female images (female=<shape>), not " + std::to_string(gendered);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Composing the frames.

// Red, orange and magenta kinds are red-bodied; white, gray, yellow and cyan
// ones white-bodied; black, blue, brown and green ones black-bodied.
int scheme_of_colour(int colour) {
    switch (colour) {
    case clr_red:
    case clr_orange:
    case clr_magenta:
    case clr_bright_magenta: return scheme_red;
    case clr_white:
    case clr_gray:
    case clr_yellow:
    case clr_cyan:
    case clr_bright_cyan: return scheme_white;
    default: return scheme_black;
    }
}

// Nearest-neighbour scaling about the middle of the bottom row, so that a
// smaller kind still stands on the ground.
pixels scaled(const pixels &in, int percent) {
    if (percent >= 100) return in;
    pixels out{};
    for (int y = 0; y < tile_h; ++y)
        for (int x = 0; x < tile_w; ++x) {
            int sx = tile_w / 2 + ((2 * (x - tile_w / 2) + 1) * 100 / percent - 1) / 2;
            int sy = tile_h - 1 - (tile_h - 1 - y) * 100 / percent;
            if (sx >= 0 && sx < tile_w && sy >= 0 && sy < tile_h) out.p[y][x] = in.p[sy][sx];
        }
    return out;
}

void lay_mark(pixels &img, const mark_art &m, int x0, int y0) {
    for (int r = 0; r < m.h; ++r)
        for (int c = 0; c < m.w; ++c) {
            int colour = colour_of_char(m.rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            if (colour != art_clear) img.p[y0 + r][x0 + c] = static_cast<uint8_t>(colour);
        }
}

pixels mirrored(const pixels &in) {
    pixels out;
    for (int y = 0; y < tile_h; ++y)
        for (int x = 0; x < tile_w; ++x) out.p[y][x] = in.p[y][tile_w - 1 - x];
    return out;
}

// A black line around everything drawn, on the clear pixels beside it.
void outline(pixels &img) {
    pixels src = img;
    for (int y = 0; y < tile_h; ++y)
        for (int x = 0; x < tile_w; ++x) {
            if (src.p[y][x] != art_clear) continue;
            bool near = (x > 0 && src.p[y][x - 1]) || (x + 1 < tile_w && src.p[y][x + 1]) ||
                        (y > 0 && src.p[y - 1][x]) || (y + 1 < tile_h && src.p[y + 1][x]);
            if (near) img.p[y][x] = art_black;
        }
}

// The corner letter in red with a black ring, in the top corner behind the
// kind's head: top right facing west, top left facing east. It is never
// mirrored, so that it stays readable.
void lay_letter(pixels &img, const letter_art &letter, bool east) {
    const int w = 6, h = 5;
    int x0 = east ? 1 : tile_w - 1 - w, y0 = 1;
    for (int y = y0 - 1; y <= y0 + h; ++y)
        for (int x = x0 - 1; x <= x0 + w; ++x) img.p[y][x] = art_black;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (letter.rows[r] & (4 >> (c / 2))) img.p[y0 + r][x0 + c] = art_red;
}

void apply_scheme(pixels &img, int s) {
    for (auto &row : img.p)
        for (uint8_t &px : row) {
            if (s == scheme_red) {
                if (px == art_white) px = art_red;
                else if (px == art_red) px = art_white;
            } else if (s == scheme_black) {
                if (px == art_white) px = art_black;
                else if (px == art_black) px = art_white;
            }
        }
}

pixels compose(const monster_art &art, const kind_art &kind, int shape, int step, bool east, bool unique,
               int scheme_used) {
    pixels img = scaled(art.shapes[static_cast<size_t>(shape)].pose[step], kind.size);
    for (const placed_mark &m : kind.marks) lay_mark(img, art.marks[static_cast<size_t>(m.mark)], m.x, m.y);
    if (unique) {
        int u = find_mark(art, "unique");
        if (u >= 0) {
            const mark_art &um = art.marks[static_cast<size_t>(u)];
            lay_mark(img, um, um.x, um.y);
        }
    }
    if (east) img = mirrored(img);
    outline(img);
    if (kind.letter) lay_letter(img, art.letters[static_cast<unsigned char>(kind.letter)], east);
    apply_scheme(img, scheme_used);
    return img;
}

foreground_art to_art(const pixels &img) {
    foreground_art out{};
    for (int y = 0; y < tile_h; ++y)
        for (int x = 0; x < tile_w; ++x) set_foreground_pixel(out, x, y, img.p[y][x]);
    return out;
}

// The four slots of a kind, repeating what it does not have.
void compose_slots(const monster_art &art, const kind_art &kind, int shape, bool has_step, bool has_facing,
                   bool unique, int scheme_used, foreground_art slots[4]) {
    for (int slot = 0; slot < 4; ++slot) {
        int step = has_step ? (slot & 1) : 0;
        bool east = has_facing && (slot & 2);
        slots[slot] = to_art(compose(art, kind, shape, step, east, unique, scheme_used));
    }
}

bool same_art(const foreground_art &x, const foreground_art &y) {
    return std::memcmp(x.a, y.a, sizeof x.a) == 0 && std::memcmp(x.b, y.b, sizeof x.b) == 0;
}

foreground_art swapped(const foreground_art &x) {
    foreground_art out = x;
    for (int i = 0; i < art_plane_bytes; ++i) out.a[i] = static_cast<uint8_t>(x.a[i] ^ x.b[i]);
    return out;
}

}  // namespace

bool add_monster_tiles(const std::string &art_directory, tile_art_set &tiles, std::string &error) {
    monster_art art;
    std::vector<kind_art> kinds;
    {
        const std::string classes_file = art_directory + "/classes.txt";
        const std::string marks_file = art_directory + "/marks.txt";
        const std::string kinds_file = art_directory + "/kinds.txt";
        std::vector<std::string> lines;
        if (!read_lines(classes_file, lines, error) || !parse_classes(lines, classes_file, art, error)) return false;
        lines.clear();
        if (!read_lines(marks_file, lines, error) || !parse_marks(lines, marks_file, art, error)) return false;
        lines.clear();
        if (!read_lines(kinds_file, lines, error) || !parse_kinds(lines, kinds_file, art, kinds, error))
            return false;
    }

    struct owned_set {
        int base;
        uint32_t flags;  // the owner's step, facing and statue bits
        int kind;
        foreground_art slots[4];
        bool lent;  // another kind uses the set with the swap bit
    };
    std::vector<owned_set> owned;
    std::vector<uint32_t> words(monster_kind_count, 0);
    int next_base = art_monster_first_tile;
    int gendered = 0;

    for (int k = 0; k < monster_kind_count; ++k) {
        const monster_kind &mk = monster_kinds[k];
        const kind_art &kind = kinds[static_cast<size_t>(k)];
        const bool has_step = mk.speed > 0;
        const bool has_facing = !art.shapes[static_cast<size_t>(kind.shape)].symmetric;
        const bool unique = (mk.generation & mgen::unique) != 0 && !kind.plain;
        const int scheme_used = kind.scheme >= 0 ? kind.scheme : scheme_of_colour(mk.colour);
        uint32_t flags = (has_step ? 0 : word_no_step) | (has_facing ? 0 : word_no_facing) |
                         (kind.statue ? word_statue : 0);

        foreground_art slots[4];
        compose_slots(art, kind, kind.shape, has_step, has_facing, unique, scheme_used, slots);

        if (kind.female_shape >= 0) {
            int base = gendered_bases[gendered], female = female_bases[gendered];
            ++gendered;
            foreground_art female_slots[4];
            compose_slots(art, kind, kind.female_shape, has_step, has_facing, unique, scheme_used, female_slots);
            for (int s = 0; s < 4; ++s) {
                tiles.foreground[base + s] = slots[s];
                tiles.foreground[female + s] = female_slots[s];
            }
            words[static_cast<size_t>(k)] = static_cast<uint32_t>(base) | flags;
            owned.push_back({base, flags, k, {slots[0], slots[1], slots[2], slots[3]}, true});
            continue;
        }

        // Share the tiles of a kind that looks the same, or the same with
        // white and red exchanged.
        int shared_base = -1;
        for (const owned_set &o : owned) {
            bool same = true, same_swapped = true;
            for (int s = 0; s < 4; ++s) {
                same = same && same_art(o.slots[s], slots[s]);
                same_swapped = same_swapped && same_art(swapped(o.slots[s]), slots[s]);
            }
            if (same && o.flags == flags) {
                error = data_relative_name(art_directory + "/kinds.txt") + ": \"" + std::string(mk.name) + "\" looks exactly like \"" +
                        monster_kinds[o.kind].name + "\"; give one of them a mark of its own";
                return false;
            }
            // One set serves two kinds at most: the owner and one with the
            // swap bit, and only when both use the same slots.
            if (same_swapped && !same && !o.lent && (o.flags & ~word_statue) == (flags & ~word_statue)) {
                shared_base = o.base;
                break;
            }
        }
        if (shared_base >= 0) {
            for (owned_set &o : owned)
                if (o.base == shared_base) o.lent = true;
            words[static_cast<size_t>(k)] = static_cast<uint32_t>(shared_base) | flags | word_swap;
            continue;
        }
        if (next_base + 4 > 0xffff) {
            error = "the monster tiles run past tile number 65535";
            return false;
        }
        for (int s = 0; s < 4; ++s) tiles.foreground[next_base + s] = slots[s];
        words[static_cast<size_t>(k)] = static_cast<uint32_t>(next_base) | flags;
        owned.push_back({next_base, flags, k, {slots[0], slots[1], slots[2], slots[3]}, false});
        next_base += 4;
    }
    tiles.monster_words = words;
    return true;
}
