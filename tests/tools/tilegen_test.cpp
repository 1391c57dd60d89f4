// Tests for the tile compiler: the art parser's refusals, the pixel packing,
// the composed hero tiles and the facts the real art in data/tiles must hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tilegen/tile_art.h"

#ifndef TROX_TILE_ART_DIR
#error "TROX_TILE_ART_DIR must name data/tiles as a string literal"
#endif

namespace {

// Forty characters is the full width of a tile row, and '.' is a clear pixel. The two strings are
// equal; the separate names only show which kind of tile a test is building.
const std::string fg_row(40, '.');
const std::string bg_row(40, '.');

// A header and its 20 rows, every row `row` unless replaced below.
std::string entry(const std::string &header, const std::string &row = fg_row, int rows = 20) {
    std::string out = header + "\n";
    for (int i = 0; i < rows; ++i) out += row + "\n";
    return out;
}

// Parses into fresh sets on each call and drops them, so a tile number accepted in one case cannot
// show up as a duplicate in the next. Only the verdict and the error text reach the caller.
bool read(const std::string &text, std::string &error) {
    tile_art_set tiles;
    tile_art_extras extras;
    return read_art_text(text, "art.txt", tiles, extras, error);
}

TEST(TileArtParser, RefusesBadInputWithItsLine) {
    std::string row21 = entry("fg 3 thing") + fg_row + "\n";
    std::string bad_char = entry("fg 3 thing");
    bad_char.replace(bad_char.find('\n') + 1 + 41 * 4 + 7, 1, "X");  // row 5, column 8
    struct bad_case {
        const char *what;
        std::string text;
        int line;
        const char *message;
    } cases[] = {
        {"bad foreground character", "# art\n" + bad_char, 7, "column 8: 'X'"},
        {"yellow in a foreground row", entry("fg 3 thing", std::string(40, 'Y')), 2, "column 1: 'Y'"},
        {"white in a background row", entry("bg 3 thing", std::string(40, 'W')), 2, "column 1: 'W'"},
        {"short row", entry("fg 3 thing", std::string(39, '.')), 2, "has 39"},
        {"long row", entry("fg 3 thing", std::string(41, '.')), 2, "has 41"},
        {"missing row before a blank line", entry("fg 3 thing", fg_row, 19) + "\n" + entry("fg 4 other"), 21,
         "missing row 20"},
        {"missing row before the next header", entry("fg 3 thing", fg_row, 19) + entry("fg 4 other"), 21,
         "missing row 20"},
        {"rows missing at the end of the file", entry("fg 3 thing", fg_row, 5), 1, "has 5 rows"},
        {"a 21st row", row21, 22, "more than 20 rows"},
        {"duplicate foreground number", entry("fg 3 thing") + entry("fg 3 again"), 22, "duplicate fg tile number 3"},
        {"duplicate background number", entry("bg 9 a", bg_row) + "\n" + entry("bg 9 b", bg_row), 23,
         "duplicate bg tile number 9"},
        {"background number out of range", entry("bg 128 beyond", bg_row), 1, "out of range"},
        {"foreground number of the monster art", entry("fg 125 mine"), 1, "monster art"},
        {"foreground number past the monster start", entry("fg 1160 mine"), 1, "monster art"},
        {"foreground number of a composed hero tile", entry("fg 900 hero"), 1, "composed"},
        {"number that is not a number", entry("fg 3x thing"), 1, "needs a tile number"},
        {"tile without a name", entry("fg 3"), 1, "needs a name"},
        {"text that is no header", "# fine\nhello there\n", 2, "expected an entry header"},
        {"duplicate part", entry("part arm") + entry("part arm"), 22, "duplicate part arm"},
        {"second cursor box", entry("cursor box") + entry("cursor again"), 22, "duplicate cursor"},
    };
    for (const bad_case &c : cases) {
        std::string error;
        EXPECT_FALSE(read(c.text, error)) << c.what;
        std::string at = "art.txt:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(error.rfind(at, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(TileArtParser, AcceptsCommentsBlankLinesAndCrLf) {
    std::string text = "# a comment\n\n" + entry("fg 3 thing") + "\n# between\n" + entry("bg 7 floor", bg_row) +
                       entry("part leg") + entry("cursor box") + entry("outside off the map");
    std::string crlf;
    // Builds the same text with each newline turned into a carriage return and a newline, so both
    // line endings must give the same result.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string &t : {text, crlf}) {
        // New sets for each pass are needed here: the second text repeats the tile numbers, and
        // the parser refuses duplicates within one set.
        tile_art_set tiles;
        tile_art_extras extras;
        std::string error;
        ASSERT_TRUE(read_art_text(t, "art.txt", tiles, extras, error)) << error;
        EXPECT_EQ(tiles.foreground.count(3), 1u);
        EXPECT_EQ(tiles.background.count(7), 1u);
        EXPECT_EQ(extras.parts.count("leg"), 1u);
        EXPECT_TRUE(extras.have_cursor_box);
        EXPECT_TRUE(extras.have_outside);
        EXPECT_EQ(extras.foreground_names[3], "thing");
    }
}

TEST(TileArtParser, PacksPixelsMostSignificantBitLeftmost) {
    std::vector<std::string> rows(20, fg_row);
    // white, red, black, clear; then a white byte; the last pixel red.
    rows[0] = "WRK....." + std::string(8, 'W') + std::string(23, '.') + "R";
    rows[19] = std::string(39, '.') + "K";
    foreground_art fg;
    std::string error;
    ASSERT_TRUE(parse_foreground_rows(rows, fg, error)) << error;
    // One byte holds eight pixels, the leftmost in the top bit. W, R, K set plane A to 1, 0, 1,
    // which is 0xA0, and plane B to 1, 1, 0, which is 0xC0.
    EXPECT_EQ(fg.a[0], 0xA0);  // W and K carry plane A
    EXPECT_EQ(fg.b[0], 0xC0);  // W and R carry plane B
    EXPECT_EQ(fg.a[1], 0xFF);
    EXPECT_EQ(fg.b[1], 0xFF);
    // A row is 40 / 8 = 5 bytes, so byte 4 ends row 0 and its lowest bit is column 40. The red
    // pixel there sets plane B alone.
    EXPECT_EQ(fg.a[4], 0x00);
    EXPECT_EQ(fg.b[4], 0x01);
    // Byte 99 is 19 * 5 + 4, the last of the tile. Black sets plane A alone.
    EXPECT_EQ(fg.a[99], 0x01);
    EXPECT_EQ(fg.b[99], 0x00);

    std::vector<std::string> bg_rows(20, bg_row);
    bg_rows[1] = "Y.Y" + std::string(36, '.') + "Y";
    background_art bg;
    ASSERT_TRUE(parse_background_rows(bg_rows, bg, error)) << error;
    // Row 1 starts at byte 5 and ends at byte 9. Byte 0 staying clear shows that nothing spilled
    // into row 0.
    EXPECT_EQ(bg.p0[5], 0xA0);
    EXPECT_EQ(bg.p0[9], 0x01);
    EXPECT_EQ(bg.p0[0], 0x00);

    // With 19 rows left the parser must refuse the tile, not pad it.
    bg_rows.pop_back();
    EXPECT_FALSE(parse_background_rows(bg_rows, bg, error));
}

TEST(TileArtOverview, KeepsShapesAndDropsSpecks) {
    foreground_art solid{};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) set_foreground_pixel(solid, x, y, x < 20 ? art_red : art_white);
    uint8_t pattern[12];
    // The pattern is six bytes of plane A followed by six of plane B. Each bit stands for 40 / 8 =
    // 5 columns, so the 20 red columns become the four high bits and the white ones the four low
    // bits.
    reduce_foreground(solid, pattern);
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(pattern[r], 0x0F) << r;      // plane A: the white right half
        EXPECT_EQ(pattern[6 + r], 0xFF) << r;  // plane B: red and white
    }
    foreground_art speck{};
    set_foreground_pixel(speck, 7, 7, art_black);
    // The pattern still holds the bits of the solid tile, so the zeros expected below also prove
    // that all 12 bytes are written again. One black pixel is too little to set its cell.
    reduce_foreground(speck, pattern);
    for (uint8_t b : pattern) EXPECT_EQ(b, 0);
}

// The whole real art set, as the tool reads it before the monster art.
struct real_art {
    tile_art_set tiles;
    tile_art_extras extras;
    std::string error;
    // Turns true only when every file has parsed and the hero tiles are composed. Until then the
    // sets may be half filled, so the tests assert it before they look at any tile.
    bool ok = false;
};

// The art is read once, on the first call, and shared by the data tests as a const reference. On a
// failure the lambda returns early with ok still false and the parser's message in error.
const real_art &load_real_art() {
    static real_art art = [] {
        real_art r;
        std::vector<std::string> files;
        for (const auto &e : std::filesystem::directory_iterator(TROX_TILE_ART_DIR))
            if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path().string());
        // Directory iteration has no fixed order. Sorting makes the files load in the same order
        // on each run, so a duplicate across two files is blamed on the same one.
        std::sort(files.begin(), files.end());
        for (const std::string &path : files) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (!read_art_text(text.str(), path, r.tiles, r.extras, r.error)) return r;
        }
        // Composing comes after the loop because it needs the parts gathered from all the files.
        // It adds its tiles to the same foreground map, whose numbers the parser refuses to take
        // from an art file.
        r.ok = compose_hero_outfits(r.extras, r.tiles, r.error);
        return r;
    }();
    return art;
}

// A pixel is clear only when its bit is off in both planes: black sets A, red sets B, white sets
// both. A tile drawn wholly in black is therefore not blank.
bool is_blank(const foreground_art &art) {
    for (int i = 0; i < art_plane_bytes; ++i)
        if (art.a[i] || art.b[i]) return false;
    return true;
}

TEST(TileArtData, EveryTileTheRulesUseIsDrawn) {
    const real_art &art = load_real_art();
    ASSERT_TRUE(art.ok) << art.error;
    // Background tiles named by the tile selection and the map effects.
    const int background_used[] = {0,  1,  5,  6,  7,  8,  9,  10, 11, 13, 15, 16, 18, 19,  43,  47,  60,  62,
                                   63, 64, 65, 66, 68, 70, 71, 72, 76, 78, 81, 82, 83, 85, 86, 87, 88, 90, 91, 99,
                                   116, 120, 124, 126, 127};
    for (int n : background_used) EXPECT_EQ(art.tiles.background.count(n), 1u) << "background " << n;
    // Foreground tiles: the object tiles, the markers, the effects.
    std::vector<int> foreground_used = {1,  2,  6,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,  22,  24,
                                        25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 39, 40,  41,  42,
                                        43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57,  58,  59,
                                        60, 61, 62, 68, 548, 700, 702, 710, 846, 847, 848, 849};
    for (int n = 768; n <= 831; ++n) foreground_used.push_back(n);  // beams, hallucinations
    for (int n : foreground_used) {
        auto it = art.tiles.foreground.find(n);
        // This has to be an ASSERT, since the next line dereferences the iterator.
        ASSERT_NE(it, art.tiles.foreground.end()) << "foreground " << n;
        EXPECT_FALSE(is_blank(it->second)) << "foreground " << n << " is blank";
    }
    auto zero = art.tiles.foreground.find(0);
    ASSERT_NE(zero, art.tiles.foreground.end());
    EXPECT_TRUE(is_blank(zero->second)) << "tile 0 must be transparent";
    EXPECT_TRUE(art.extras.have_cursor_box);
    EXPECT_TRUE(art.extras.have_outside);
    EXPECT_FALSE(is_blank(art.extras.cursor_box));
}

TEST(TileArtData, HeroTilesAllExistAndDiffer) {
    const real_art &art = load_real_art();
    ASSERT_TRUE(art.ok) << art.error;
    std::set<std::vector<uint8_t>> seen;
    for (int n = hero_outfit_first_tile; n < hero_tile_end; ++n) {
        auto it = art.tiles.foreground.find(n);
        ASSERT_NE(it, art.tiles.foreground.end()) << n;
        // The key is plane A followed by plane B, so two tiles of the same shape in different
        // colours still count as different.
        std::vector<uint8_t> bytes(it->second.a, it->second.a + art_plane_bytes);
        bytes.insert(bytes.end(), it->second.b, it->second.b + art_plane_bytes);
        EXPECT_TRUE(seen.insert(bytes).second) << "hero tile " << n << " repeats an earlier one";
    }
    // Also pins the size of the hero range: adding or removing an outfit changes this number.
    EXPECT_EQ(seen.size(), 304u);
    // East is the mirror of west: plate mail, large shield, long sword.
    EXPECT_EQ(0, std::memcmp(mirror_foreground(art.tiles.foreground.at(1074)).a,
                             art.tiles.foreground.at(1076).a, art_plane_bytes));
}

TEST(TileArtData, NoArtInTheMonsterNumbers) {
    const real_art &art = load_real_art();
    ASSERT_TRUE(art.ok) << art.error;
    for (const auto &[n, tile] : art.tiles.foreground) {
        (void)tile;
        EXPECT_FALSE(is_monster_tile_number(n)) << "tile " << n << " belongs to the monster art";
    }
    // Both ends of each reserved block are listed here and the numbers next to them below, so a
    // limit that is off by one fails. From 1160 upwards the numbers have no upper end in this
    // test.
    const int reserved[] = {124, 127, 392, 395, 556, 559, 632, 635, 1160, 5000};
    for (int n : reserved) EXPECT_TRUE(is_monster_tile_number(n)) << n;
    const int ours[] = {123, 128, 391, 396, 555, 560, 631, 636, 1159};
    for (int n : ours) EXPECT_FALSE(is_monster_tile_number(n)) << n;
}

TEST(TileArtOutput, RefusesMonsterWordsItCannotHonour) {
    tile_art_set tiles;
    tile_art_extras extras;
    extras.have_cursor_box = extras.have_outside = true;
    tiles.foreground[0] = foreground_art{};
    tiles.foreground[1160] = foreground_art{};
    std::string out, error;
    // The low 16 bits of a word are the tile number, and the bits above are flags. 380 words is
    // one short, and the error must name the 381 that are needed.
    tiles.monster_words.assign(380, 1160u | (3u << 16));
    EXPECT_FALSE(format_tile_images(tiles, extras, out, error));
    EXPECT_NE(error.find("381"), std::string::npos) << error;
    // 1160 with facing and step frames needs 1161..1163 as well.
    tiles.monster_words.assign(381, 1160u);
    EXPECT_FALSE(format_tile_images(tiles, extras, out, error));
    EXPECT_NE(error.find("1160"), std::string::npos) << error;
    // With both flag bits set, 1160 needs no further frames, so the same art that was refused
    // above is now accepted. Only the words change between the three calls.
    tiles.monster_words.assign(381, 1160u | (3u << 16));
    EXPECT_TRUE(format_tile_images(tiles, extras, out, error)) << error;
    // The count is the highest tile number plus one, 1160 + 1, although the map holds just two
    // tiles.
    EXPECT_NE(out.find("const int foreground_tile_count = 1161;"), std::string::npos);
}

}  // namespace
