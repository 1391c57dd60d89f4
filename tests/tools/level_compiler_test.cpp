// The level compiler: its refusals with file name and line, the bytes of the
// format's fixed records, printing back (compile, print and compile again
// give the same bytes), and the shipped sample levels.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dungeon/special_level_file.h"
#include "tools/levc/level_compiler.h"

namespace {

// Feeds small level sources to the compiler and cut, damaged or hand-built files to the decoder
// and the placing code, and compares messages, bytes and positions. One helper returns the message
// of a refused source, or an empty string when it is accepted, so a refusal that fails to come
// shows up as a wrong message; the other expects success and hands the bytes on. Those bytes go to
// the decoder, and in the printing test on through the printer and back into the compiler. Offsets
// into the bytes are summed by hand from the record layout, so a change of format must be carried
// into each sum.
std::string compile_error(const std::string &text) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (levc::compile_level(text, "t.des", &bytes, &error)) return "";
    return error;
}

// A refusal is reported with EXPECT, which does not stop the test, so the caller goes on with
// whatever bytes were left behind.
std::vector<uint8_t> compiled(const std::string &text) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(levc::compile_level(text, "t.des", &bytes, &error)) << error;
    return bytes;
}

const std::string maze_head = "level maze\nfilling maze\npart\nmap\n---\n|.|\n---\nendmap\n";

TEST(LevelCompiler, RefusesUnknownNamesAndValuesWithTheirLine) {
    struct refusal {
        std::string text;
        const char *expected;
    };
    // Each source has one mistake, and the number is that of the line where it is noticed. For the
    // map without "endmap" this is the last line, 5, since the compiler can only tell at the end
    // of the text. The corridor case has a single room, number 0, hence the range 0..0.
    const refusal cases[] = {
        {"room\n", "t.des:1: the file must begin with \"level rooms\" or \"level maze\""},
        {"level towers\n", "t.des:1: \"level\" needs rooms or maze"},
        {"level rooms\nroom\nmonster \"dragonette\"\n", "t.des:3: unknown monster \"dragonette\""},
        {"level rooms\nroom\nobject \"sword of ages\"\n", "t.des:3: unknown object \"sword of ages\""},
        {"level rooms\nroom\ntrap \"pie trap\"\n", "t.des:3: unknown trap \"pie trap\""},
        {"level rooms\nroom kind \"ballroom\"\n", "t.des:2: unknown room kind \"ballroom\""},
        {"level rooms\nroom\nmonster random class \"!\"\n", "t.des:3: unknown monster class"},
        {"level rooms\nmonster_classes \"d\" \"!\"\n", "t.des:2: unknown monster class '!'"},
        {"level rooms\nroom\nmonster \"jackal\" chance 101\n", "t.des:3: chance 101 is out of range 0..100"},
        {"level rooms\nroom\nmonster random class listed 1\n", "t.des:3: class 1 is not among the random classes"},
        {"level rooms\nroom\nmonster \"jackal\" align sideways\n", "t.des:3: unknown alignment \"sideways\""},
        {"level rooms\nroom\naltar align free\n", "t.des:3: \"free\" is an alignment of monsters only"},
        {"level rooms\nroom at 6 1\n", "t.des:2: a room's place is 1..5 on the grid"},
        {"level rooms\nroom \"a\" in \"b\"\n", "t.des:2: no room \"b\" comes before this one"},
        {"level rooms\nroom\ncorridor 0 top 0 1 top 0\n", "t.des:3: room 1 is out of range 0..0"},
        {"level rooms\nroom\ncorridor 0 middle 0 none\n", "t.des:3: unknown wall \"middle\""},
        {"level rooms\nstairs up\n", "t.des:2: \"stairs\" outside a room"},
        {"level rooms\nroom\nengraving \"unterminated\n", "t.des:3: unterminated quoted text"},
        {"level maze\nfilling \"marble\"\n", "t.des:2: unknown terrain \"marble\""},
        {"level maze\nfilling maze\npart\nmap\n-Q-\nendmap\n", "t.des:5: unknown map character 'Q'"},
        {"level maze\nfilling maze\npart\nmap\n---\n--\nendmap\n", "t.des:6: map rows of different widths"},
        {"level maze\nfilling maze\npart\nmap\n---\n", "t.des:5: the map has no \"endmap\""},
        {"level maze\npart whole\n", "t.des:2: \"part whole\" needs a cave"},
        {maze_head + "stairs up at place 2\n", "t.des:9: place 2 is not among the part's places"},
        {maze_head + "walk at 1 1 sideways\n", "t.des:9: unknown direction \"sideways\""},
        {maze_head + "levregion attic area 1 1 2 2\n", "t.des:9: unknown level region \"attic\""},
        {maze_head + "places 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n", "t.des:9: more than 10 random places"},
        {maze_head + "flags noteleport\n", "t.des:9: \"flags\" belongs before the first room or part"},
        {maze_head + "sink\n", "t.des:9: unknown record \"sink\" in a part"},
    };
    // The whole message is compared, so a wrong file name, line or wording fails; the source is
    // printed to tell the rows apart.
    for (const refusal &r : cases) EXPECT_EQ(compile_error(r.text), r.expected) << r.text;

    std::string walks = maze_head;
    for (int i = 0; i < lev::max_walks + 1; ++i) walks += "walk at 1 1 up\n";
    EXPECT_EQ(compile_error(walks), "t.des:59: more than 50 maze walks");
}

TEST(LevelCompiler, WritesTheFixedRecordsByteForByte) {
    std::vector<uint8_t> b = compiled(
        "level rooms\nmessage \"Hi\"\nroom\n"
        "monster \"jackal\" at 2 3 align lawful chance 50 named \"Rex\" peaceful asleep\n"
        "gold 300 at 1 1\n");
    // From here "at" moves through the file by the size of each record. One wrong step shifts all
    // later checks, which is why the counts on the way are asserted and not just expected.
    size_t at = version_record_size;
    EXPECT_EQ(b[at], lev::kind_rooms);
    at += 1 + 8 + 4;  // kind, initial map, flags
    // A text is stored as a length byte and then its characters, with no terminator: 2, 'H', 'i'.
    // That makes the 3 bytes skipped below.
    ASSERT_EQ(b[at], 2);
    EXPECT_EQ(std::string(b.begin() + at + 1, b.begin() + at + 3), "Hi");
    at += 3 + 2;  // message; empty class lists
    EXPECT_EQ(b[at], 1);  // one room
    // The leading 1 is the room count itself. Each list that the source leaves empty still takes
    // one count byte, so the 3 here and the 4 below step over lists with nothing in them.
    at += 1 + 2 + 2 + 10 + 3;  // names, fields, doors stairs altars
    at += 4;  // fountains sinks pools traps
    ASSERT_EQ(b[at], 1);  // one monster, 20 bytes then "Rex"
    // Points past the monster count, so the indexes below are offsets within the record.
    const uint8_t *m = &b[at + 1];
    EXPECT_EQ(m[0], 3);  // name length
    EXPECT_EQ(m[4], 0);  // no appearance
    // Two-byte numbers are stored low byte first; the shift binds tighter than the or, so no
    // parentheses are needed.
    EXPECT_EQ(m[8] | m[9] << 8, mk_jackal);
    EXPECT_EQ(m[10], 4);
    EXPECT_EQ(m[11], 2);
    EXPECT_EQ(m[12], 3);
    EXPECT_EQ(m[13], 50);
    EXPECT_EQ(m[14], 'd');
    EXPECT_EQ(m[16], 1);
    EXPECT_EQ(m[17], 1);
    // The name follows the 20 fixed bytes, and its length is found in byte 0 of the record, so a
    // reader must take that byte first to know where the next record starts.
    EXPECT_EQ(std::string(m + 20, m + 23), "Rex");
    at += 1 + 23 + 1;  // the monster; no objects
    ASSERT_EQ(b[at], 1);  // one gold record of 8 bytes
    EXPECT_EQ(b[at + 1], 1);
    // The amount starts 4 bytes into the gold record: 300 is stored as 44 and 1, and 44 + 256
    // gives it back.
    EXPECT_EQ(b[at + 5] | b[at + 6] << 8, 300);
    // The gold count, its 8 bytes and two empty lists must end the file exactly; a stray byte
    // after them would fail here.
    EXPECT_EQ(b.size(), at + 1 + 8 + 1 + 1);  // engravings, corridors
}

std::string read_text(const std::string &path) {
    // A file that cannot be opened gives an empty string, which the printing test checks for
    // before compiling. Binary mode keeps the line ends as they are.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LevelCompiler, PrintingBackCompilesToTheSameBytes) {
    std::vector<std::string> sources = {
        read_text(std::string(TROX_LEVEL_SOURCE_DIR) + "/sample-rooms.des"),
        read_text(std::string(TROX_LEVEL_SOURCE_DIR) + "/sample-maze.des"),
        "level maze\ncave foreground \"room\" background \"stone\" smoothed joined randomlit walled\n"
        "filling \"stone\"\npart whole\nobject_classes \"*\"\nobject random class listed 1\n"
        "part align halfright bottom\nmap\n.P.\n.L.\nendmap\nplaces 0 0 2 1\n"
        "ladder up at place 2\ndrawbridge at 1 0 west open\nunpassable 0 0 2 1\n"
        "levregion portal area 3 3 5 5 inlevel exclude 4 4 4 4 inlevel name \"3\"\n",
    };
    // The third source is written inline to reach records such as the cave, the drawbridge and a
    // level region with an excluded area.
    for (const std::string &source : sources) {
        ASSERT_FALSE(source.empty());
        std::vector<uint8_t> first = compiled(source);
        lev::level_file file;
        std::string error;
        ASSERT_TRUE(lev::decode_level_file(first.data(), first.size(), &file, &error)) << error;
        std::string printed = levc::print_level(file);
        // Bytes are compared and not the texts, because the printed form may be laid out
        // differently from the source and still mean the same level.
        EXPECT_EQ(compiled(printed), first) << printed;
    }
}

TEST(LevelCompiler, AOneByOnePartOverACaveHasNoMapBytes) {
    std::vector<uint8_t> with_cave =
        compiled("level maze\ncave foreground \"room\" background \"stone\"\nfilling maze\npart whole\n");
    // Decoding is checked as well as the size: the reader must know by itself that this part has
    // no map bytes, or it would take the list counts for map characters.
    lev::level_file file;
    std::string error;
    ASSERT_TRUE(lev::decode_level_file(with_cave.data(), with_cave.size(), &file, &error)) << error;
    ASSERT_EQ(file.parts.size(), 1u);
    EXPECT_TRUE(file.parts[0].map.empty());
    // The part record: 4 bytes, no map, then 19 empty lists.
    EXPECT_EQ(with_cave.size(), static_cast<size_t>(version_record_size) + 1 + 8 + 4 + 1 + 1 + 1 + 4 + 19);
}

TEST(LevelFileFormat, EveryCutOfAFileIsRefusedWithAMessage) {
    std::vector<uint8_t> bytes = compiled(read_text(std::string(TROX_LEVEL_SOURCE_DIR) + "/sample-rooms.des"));
    // Starts at 0, so the empty file is included, and stops one short of the full length, which is
    // the valid file. Only the length passed is reduced; the bytes stay the same.
    for (size_t n = 0; n < bytes.size(); ++n) {
        lev::level_file file;
        std::string error;
        EXPECT_FALSE(lev::decode_level_file(bytes.data(), n, &file, &error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
    // The opposite case: one byte too many is refused too, so the length must match exactly.
    bytes.push_back(0);
    lev::level_file file;
    std::string error;
    EXPECT_FALSE(lev::decode_level_file(bytes.data(), bytes.size(), &file, &error));
    EXPECT_NE(error.find("bytes after the last record"), std::string::npos);
}

TEST(LevelFileFormat, CountsLengthsAndPartsBeyondTheLimitsAreRefused) {
    std::vector<uint8_t> base = compiled(maze_head);
    // The two last ones are the message length, 0 here, and one more byte before the part count.
    const size_t kind = version_record_size, part_count = kind + 1 + 8 + 4 + 1 + 1;
    const size_t part = part_count + 1;
    struct damage {
        size_t at;
        uint8_t value;
        const char *message;
    };
    // The width and height are bytes 2 and 3 of the part. In the row for object classes, 4 + 9 + 1
    // steps over the part's fixed bytes, the 3 by 3 map and one empty list. The last row turns the
    // message length from 0 into 200, more than the bytes that remain.
    const damage cases[] = {
        {kind, 3, "an unknown level kind"},
        {part_count, 0, "load_maze error: numpart = 0"},
        {part_count, 10, "load_maze error: numpart = 10"},
        {part + 2, 80, "a map part larger than the map or empty"},
        {part + 3, 0, "a map part larger than the map or empty"},
        {part + 4 + 9 + 1, 11, "11 random object classes, more than 10"},
        {kind + 1 + 8 + 4, 200, "a text runs past the end of the file"},
    };
    for (const damage &d : cases) {
        // A fresh copy for each row, so that one changed byte alone causes the refusal.
        std::vector<uint8_t> bytes = base;
        bytes[d.at] = d.value;
        lev::level_file file;
        std::string error;
        EXPECT_FALSE(lev::decode_level_file(bytes.data(), bytes.size(), &file, &error)) << d.message;
        EXPECT_NE(error.find(d.message), std::string::npos) << error;
    }
}

TEST(LevelFileFormat, PartsArePlacedByTheirAlignments) {
    struct placing {
        int x_align, y_align, width, height, x, y;
    };
    // Alignments 1 to 5 run from left to right and, downwards, from top to bottom. A part 10 wide
    // at the right starts at 67 and covers columns 67 to 76. The expected origins are odd, apart
    // from the row 0 of the part that fills the height.
    const placing cases[] = {
        {1, 1, 10, 5, 3, 3},
        {3, 3, 11, 7, 35, 7},
        {5, 5, 10, 5, 67, 15},
        {3, 3, 21, 21, 29, 0},  // a centred part 21 rows high starts at row 0
        {2, 1, 10, 5, 19, 3},
        {4, 1, 10, 5, 51, 3},
    };
    for (const placing &p : cases) {
        lev::level_file file;
        file.kind = lev::kind_maze;
        lev::map_part part;
        part.x_align = static_cast<uint8_t>(p.x_align);
        part.y_align = static_cast<uint8_t>(p.y_align);
        part.width = static_cast<uint8_t>(p.width);
        part.height = static_cast<uint8_t>(p.height);
        file.parts.push_back(part);
        std::vector<lev::part_origin> origins;
        std::string error;
        // Asserted, because origins[0] is read next and a failed placing may leave the list empty.
        ASSERT_TRUE(lev::place_parts(file, 78, 20, &origins, &error)) << error;
        EXPECT_EQ(origins[0].x, p.x) << p.x_align << " " << p.width;
        EXPECT_EQ(origins[0].y, p.y) << p.y_align << " " << p.height;
    }
    // A width of 79 cannot fit in the 78 columns passed, whatever the alignment, so the placing
    // must fail instead of giving an origin off the map.
    lev::level_file wide;
    wide.kind = lev::kind_maze;
    lev::map_part part;
    part.x_align = 5;
    part.width = 79;
    part.height = 3;
    wide.parts.push_back(part);
    std::vector<lev::part_origin> origins;
    std::string error;
    EXPECT_FALSE(lev::place_parts(wide, 78, 20, &origins, &error));
    EXPECT_EQ(error, "a map part wider than the map at its place");
}

}  // namespace
