// The monster tiles built from the real art, and the messages for damaged art.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "monsters/monster_kinds.h"
#include "tools/tilegen/tile_art.h"

namespace {

// Builds the monster tiles once from the shipped art and checks their numbers, flags, looks and
// colours, then spoils copies of the art files, one file in each case, and looks for the expected
// message. A kind's word holds its first tile number in the low 16 bits and flags above them; the
// tile table is keyed by that number plus a slot from 0 to 3. Looks are compared through one
// helper that applies the colour flags of a word, so two kinds count as alike when they would be
// drawn alike.
const std::string art_dir = std::string(TROX_TILE_ART_DIR) + "/monsters";

// These four take bits 16 to 19, just above the tile number. The flag test requires the bits from
// 20 up to be clear, so a new flag has to be added both here and there.
constexpr uint32_t no_step = 1u << 16;
constexpr uint32_t no_facing = 1u << 17;
constexpr uint32_t statue = 1u << 18;
constexpr uint32_t swap = 1u << 19;

// Compares whole names and gives -1 when none fits. In the tile number test a -1 matches no kind,
// so a renamed dwarf would fall under the general rule and fail it.
int kind_named(const char *name) {
    for (int k = 0; k < monster_kind_count; ++k)
        if (std::strcmp(monster_kinds[k].name, name) == 0) return k;
    return -1;
}

// The tile as the map draws it: swap exchanges white and red, the statue
// look turns red into white.
std::string shown(const foreground_art &art, uint32_t word) {
    // A pixel is one bit in each plane: a and b both set is white, b alone red, a alone black,
    // neither clear. The work is done on a copy, as the tile set is shared by the tests.
    foreground_art out = art;
    for (int i = 0; i < art_plane_bytes; ++i) {
        // White (1,1) becomes (0,1), which is red, and red becomes white; where b is 0 nothing
        // changes, so black and clear stay.
        if (word & swap) out.a[i] = static_cast<uint8_t>(out.a[i] ^ out.b[i]);
        // Must come after the swap: with both flags set, white turns red and then white again, and
        // the figure ends up all white. The other way round it would end up all red.
        if (word & statue) out.a[i] = static_cast<uint8_t>(out.a[i] | out.b[i]);
    }
    // The length is given because the planes contain zero bytes, at which a plain string would
    // end. The order, all of a and then all of b, is relied on by the colour count below.
    return std::string(reinterpret_cast<const char *>(out.a), art_plane_bytes) +
           std::string(reinterpret_cast<const char *>(out.b), art_plane_bytes);
}

// Holds the result in static members, so the art is read and built once for all tests of the
// fixture. They only read it, and each asserts "built" first, because with a failed build the
// words and tiles may be incomplete.
class MonsterTiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        built = add_monster_tiles(art_dir, tiles, error);
    }
    static tile_art_set tiles;
    static std::string error;
    static bool built;
};
tile_art_set MonsterTiles::tiles;
std::string MonsterTiles::error;
bool MonsterTiles::built = false;

TEST_F(MonsterTiles, RealArtBuildsAWordForEveryKindWithAllFourSlots) {
    ASSERT_TRUE(built) << error;
    // Asserted, since the loop indexes the words by kind number.
    ASSERT_EQ(tiles.monster_words.size(), static_cast<size_t>(monster_kind_count));
    for (int k = 0; k < monster_kind_count; ++k) {
        // The mask removes the flags; without it the sum of base and slot would be far beyond the
        // tile numbers.
        int base = static_cast<int>(tiles.monster_words[k] & 0xffff);
        EXPECT_EQ(base % 4, 0) << monster_kinds[k].name;
        // All four slots exist, so the animation's xor 1 and xor 2 and the
        // polymorphed hero's + 2 never leave the kind's own images.
        for (int s = 0; s < 4; ++s) EXPECT_TRUE(tiles.foreground.count(base + s)) << monster_kinds[k].name << " slot " << s;
    }
}

TEST_F(MonsterTiles, OnlyTheMonsterNumbersAreUsed) {
    ASSERT_TRUE(built) << error;
    int dwarf = kind_named("dwarf"), shopkeeper = kind_named("shopkeeper");
    for (int k = 0; k < monster_kind_count; ++k) {
        int base = static_cast<int>(tiles.monster_words[k] & 0xffff);
        if (k == dwarf) {
            EXPECT_EQ(base, 124);
        } else if (k == shopkeeper) {
            EXPECT_EQ(base, 556);
        } else {
            EXPECT_GE(base, 1160) << monster_kinds[k].name;
        }
    }
    // Four blocks of four tiles, the two gendered kinds with their female images, and everything
    // from 1160 up. A tile outside these would be written over a number that the monsters do not
    // own.
    auto owned = [](int n) {
        return (n >= 124 && n <= 127) || (n >= 556 && n <= 559) || (n >= 632 && n <= 635) ||
               (n >= 392 && n <= 395) || n >= 1160;
    };
    for (const auto &entry : tiles.foreground) EXPECT_TRUE(owned(entry.first)) << "tile " << entry.first;
}

TEST_F(MonsterTiles, FemaleImagesOfTheTwoGenderedKinds) {
    ASSERT_TRUE(built) << error;
    // Each pair is the first tile of a kind and the first of its female images; slot s of one
    // answers to slot s of the other, as 126 does to 634.
    const std::pair<int, int> pairs[] = {{124, 632}, {556, 392}};
    for (auto [base, female] : pairs)
        for (int s = 0; s < 4; ++s) {
            ASSERT_TRUE(tiles.foreground.count(female + s)) << female + s;
            // Word 0 applies no flags, so the pixels are compared as they are stored.
            EXPECT_NE(shown(tiles.foreground.at(base + s), 0), shown(tiles.foreground.at(female + s), 0))
                << "tile " << base + s << " and its female image look the same";
        }
    // Neither gendered kind may lend its tiles to another kind: that kind's
    // females would take the female images.
    for (int k = 0; k < monster_kind_count; ++k) {
        int base = static_cast<int>(tiles.monster_words[k] & 0xffff);
        if (base == 124) {
            EXPECT_STREQ(monster_kinds[k].name, "dwarf");
        }
        if (base == 556) {
            EXPECT_STREQ(monster_kinds[k].name, "shopkeeper");
        }
    }
}

TEST_F(MonsterTiles, FlagsFollowTheKinds) {
    ASSERT_TRUE(built) << error;
    for (int k = 0; k < monster_kind_count; ++k) {
        uint32_t w = tiles.monster_words[k];
        int base = static_cast<int>(w & 0xffff);
        // Checked both ways: a kind with speed 0 must have the flag, and a moving kind must not.
        EXPECT_EQ((w & no_step) != 0, monster_kinds[k].speed == 0) << monster_kinds[k].name;
        EXPECT_EQ(w >> 20, 0u) << monster_kinds[k].name;
        const auto &f = tiles.foreground;
        // Step frames are a change of pose; facing frames face the other way.
        bool step_differs = shown(f.at(base), 0) != shown(f.at(base + 1), 0);
        // Slot 1 is the second step of slot 0, and slot 2 is slot 0 facing the other way.
        bool facing_differs = shown(f.at(base), 0) != shown(f.at(base + 2), 0);
        // The flags have to agree with the images: without the flag the two frames must differ,
        // and with it they must be equal. Art that repeats a frame without setting the flag fails
        // here.
        EXPECT_EQ(step_differs, !(w & no_step)) << monster_kinds[k].name;
        EXPECT_EQ(facing_differs, !(w & no_facing)) << monster_kinds[k].name;
    }
}

TEST_F(MonsterTiles, NoTwoKindsLookTheSame) {
    ASSERT_TRUE(built) << error;
    std::map<std::string, int> seen;
    for (int k = 0; k < monster_kind_count; ++k) {
        uint32_t w = tiles.monster_words[k];
        int base = static_cast<int>(w & 0xffff);
        // Only the two movement flags go into the key as numbers. The swap and statue flags act
        // through the pixels, so kinds that differ in those flags but are drawn the same still
        // collide.
        std::string look = std::to_string(w & (no_step | no_facing));
        for (int s = 0; s < 4; ++s) look += shown(tiles.foreground.at(base + s), w);
        // emplace keeps the entry that is already there, so on a collision "it" leads to the
        // earlier kind, which the message then names.
        auto [it, fresh] = seen.emplace(look, k);
        EXPECT_TRUE(fresh) << monster_kinds[k].name << " looks like " << monster_kinds[it->second].name;
    }
}

TEST_F(MonsterTiles, ColourSchemeFollowsTheKindsColour) {
    ASSERT_TRUE(built) << error;
    // Counts the body colours of a kind's first frame as drawn.
    auto count = [](int kind) {
        uint32_t w = tiles.monster_words[static_cast<size_t>(kind)];
        std::string s = shown(tiles.foreground.at(static_cast<int>(w & 0xffff)), w);
        std::map<int, int> n;
        for (int i = 0; i < art_plane_bytes * 8; ++i) {
            // Eight pixels to a byte, the leftmost in the highest bit: pixel 10 is bit 5 of byte
            // 1. The b plane starts art_plane_bytes further on in the string.
            bool a = (s[static_cast<size_t>(i / 8)] >> (7 - i % 8)) & 1;
            bool b = (s[static_cast<size_t>(art_plane_bytes + i / 8)] >> (7 - i % 8)) & 1;
            n[a && b ? art_white : b ? art_red : a ? art_black : art_clear]++;
        }
        return n;
    };
    // red dragon: red body; white dragon: white body; black dragon: black body.
    auto red = count(kind_named("red dragon"));
    // Only red and white are compared, as black is also used outside the body colour. A colour
    // that does not occur reads as 0 from the map.
    EXPECT_GT(red[art_red], red[art_white]);
    auto white = count(kind_named("white dragon"));
    EXPECT_GT(white[art_white], white[art_red]);
    auto black = count(kind_named("black dragon"));
    EXPECT_GT(black[art_black], black[art_white]);
}

// ---------------------------------------------------------------------------
// Damaged art

std::string read_file(const std::string &path) {
    // A file that cannot be read gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string &path, const std::string &text) {
    // Opening truncates, so each case replaces the file of the one before, and the stream closes
    // on return, which puts the text on disk before the art is read again.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Replaces the first occurrence of from by to.
std::string replaced(std::string text, const std::string &from, const std::string &to) {
    // When the pattern is missing the text comes back unchanged. Undamaged art then builds, and
    // the case fails at its EXPECT_FALSE, so a pattern left behind by a change of the art does not
    // pass unnoticed.
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

int line_of(const std::string &text, const std::string &what) {
    // Counts from 1 by the line ends before the match.
    size_t at = text.find(what);
    int line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

TEST(MonsterTilesDamagedArt, ClearMessagesWithTheLine) {
    const std::string classes = read_file(art_dir + "/classes.txt");
    const std::string marks = read_file(art_dir + "/marks.txt");
    const std::string kinds = read_file(art_dir + "/kinds.txt");
    ASSERT_FALSE(classes.empty());
    ASSERT_FALSE(kinds.empty());
    // The pattern begins with the line end of the previous line, which is not counted because it
    // is the match itself; hence the + 1. The newline keeps the search to the start of a line.
    const int jackal_line = line_of(kinds, "\njackal ") + 1;
    const int ant_line = line_of(classes, "shape ant");

    struct damaged_case {
        const char *what;
        std::string classes, marks, kinds;
        std::string expected;  // a part of the message
    };
    // For the missing second pose a row is put in front, so the pose takes lines ant_line + 1 to +
    // 20 and its old last row stands on + 21, where "step" is due. A kind turned into a comment
    // leaves 380 of 381.
    const damaged_case cases[] = {
        {"a kind out of order", classes, marks, replaced(kinds, "\njackal ", "\njackals"),
         "kinds.txt:" + std::to_string(jackal_line) + ": kind 12 is \"jackal\""},
        {"an unknown shape", classes, marks, replaced(kinds, "| ant\n", "| antelope\n"),
         "no shape is named \"antelope\""},
        {"an unknown option", classes, marks, replaced(kinds, "| ant\n", "| ant sparkly\n"), "unknown option \"sparkly\""},
        {"a size out of range", classes, marks, replaced(kinds, "| ant\n", "| ant size=500\n"), "size must be"},
        {"an unknown mark", classes, marks, replaced(kinds, "| ant\n", "| ant mark=halo\n"), "no such mark"},
        {"a letter the marks do not draw", classes, marks, replaced(kinds, "| ant\n", "| ant letter=%\n"),
         "no such letter"},
        {"a mark placed outside the tile", classes, marks, replaced(kinds, "| ant\n", "| ant mark=crown@39,19\n"),
         "inside the tile"},
        {"a missing kind", classes, marks, replaced(kinds, "\napprentice", "\n# apprentice"),
         "380 kinds, not 381; the next one is \"apprentice\""},
        {"two kinds alike", classes, marks, replaced(kinds, "| ant letter=S\n", "| ant\n"),
         "\"soldier ant\" looks exactly like \"giant ant\""},
        {"a bad pixel in a shape", replaced(classes, "shape ant\n....", "shape ant\n...X"), marks, kinds,
         "classes.txt:" + std::to_string(ant_line + 1) + ": in the pose starting here: row 1: column 4"},
        {"a shape without its second pose", replaced(classes, "shape ant\n", "shape ant\n" + std::string(40, '.') + "\n"),
         marks, kinds, "classes.txt:" + std::to_string(ant_line + 21) + ": expected \"step\""},
        {"a ragged mark", classes, replaced(marks, "RRRRRR\nRRRRRR\n", "RRRRRR\nRRRRR\n"), kinds,
         "the rows of a mark must have the same length"},
        {"a third gendered kind", classes, marks, replaced(kinds, "| ant\n", "| ant female=woman\n"),
         "exactly two kinds have female images"},
    };
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "monster_tiles_damaged";
    for (const damaged_case &c : cases) {
        // Does nothing when the directory exists. All three files are written for every case, so
        // no earlier damage is carried over.
        std::filesystem::create_directories(dir);
        write_file((dir / "classes.txt").string(), c.classes);
        write_file((dir / "marks.txt").string(), c.marks);
        write_file((dir / "kinds.txt").string(), c.kinds);
        tile_art_set tiles;
        std::string error;
        EXPECT_FALSE(add_monster_tiles(dir.string(), tiles, error)) << c.what;
        // Only a part of the message is searched for, so some rows check the file and line and
        // others just the reason.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    std::filesystem::remove_all(dir);

    tile_art_set tiles;
    std::string error;
    // The directory has just been removed, so this path cannot exist; classes.txt is the file that
    // the message names.
    EXPECT_FALSE(add_monster_tiles((dir / "nowhere").string(), tiles, error));
    EXPECT_NE(error.find("classes.txt: cannot be read"), std::string::npos) << error;
}

}  // namespace
