// The dungeon compiler: the bytes it writes for a small description, its
// refusals with file name and line number, and the real description.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/version.h"
#include "tools/dungeonc/dungeon_compiler.h"

namespace {

// Compiles short dungeon descriptions from strings and checks either the bytes written or the
// exact error text. The layout tests read fields back through i16_at and i32_at at fixed offsets,
// after checking the total size. The refusal tests go through compile_error, which turns success
// into an empty string, so one comparison shows both a wrong message and a source wrongly
// accepted. Errors open with "d.txt" because each call passes that name, even for the real
// description.
std::string compile_error(const std::string &text) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (dungeonc::compile_dungeon_description(text, "d.txt", &bytes, &error)) return "";
    return error;
}

// Reads four bytes, lowest first, whatever the host's byte order. The top byte is widened to
// unsigned before its shift, since shifting a byte of 0x80 or more by 24 would overflow a signed
// int; FE FF FF FF comes back as -2.
int32_t i32_at(const std::vector<uint8_t> &b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
// The final cast restores the sign: FD FF is assembled as 65533 and becomes -3.
int16_t i16_at(const std::vector<uint8_t> &b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }

TEST(DungeonCompiler, WritesTheDocumentedBytes) {
    const std::string text =
        "# a comment line\n"
        "dungeon \"Top\" levels 12 random 3 entry -2 chance 40 bones T prefix \"tp\" align lawful hellish maze\n"
        "level \"first\" at -3 range -1 chance 75 variants 2 town align chaotic   # trailing comment\n"
        "level \"second\" chain \"first\" at 1\n"
        "branch \"Below\" at 4 range 2 connection\n"
        "dungeon \"Below\" levels 2 bones B\n";
    std::vector<uint8_t> b;
    std::string error;
    ASSERT_TRUE(dungeonc::compile_dungeon_description(text, "d.txt", &b, &error)) << error;
    // Version record, dungeon count, then each dungeon followed by its own levels and branches: 16
    // + 4 + 76 + 96 + 40 + 76 = 308 bytes. The assertion stops the test here on a mismatch,
    // because the reads below index the vector without bounds checks.
    ASSERT_EQ(b.size(), static_cast<size_t>(16 + 4 + 76 + 2 * 48 + 40 + 76));
    version_record version = decode_version_record(b.data());
    EXPECT_TRUE(check_version_record(version, "dungeon", false));
    EXPECT_EQ(i32_at(b, 16), 2);

    // The offsets chain from here: the first dungeon is at 20, its levels at 96 and 144, its
    // branch at 192 and the second dungeon at 232. A change in one record's size moves all that
    // follow it.
    size_t d = 20;
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[d])), "Top");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[d + 24])), "tp");
    EXPECT_EQ(i16_at(b, d + 48), 12);
    EXPECT_EQ(i16_at(b, d + 50), 3);
    // Place flags sit in the low four bits and the alignment above them: hellish 0x02, maze 0x04
    // and lawful as 4 << 4 give 0x46.
    EXPECT_EQ(i32_at(b, d + 52), 0x02 | 0x04 | (4 << 4));
    EXPECT_EQ(i32_at(b, d + 56), 40);
    // The numbers of levels and branches that follow this dungeon's record; a reader needs both to
    // find the next dungeon.
    EXPECT_EQ(i32_at(b, d + 60), 2);
    EXPECT_EQ(i32_at(b, d + 64), 1);
    EXPECT_EQ(i32_at(b, d + 68), -2);
    EXPECT_EQ(b[d + 72], 'T');

    size_t l = d + 76;
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[l])), "first");
    EXPECT_EQ(i16_at(b, l + 24), -3);
    EXPECT_EQ(i16_at(b, l + 26), -1);
    EXPECT_EQ(i32_at(b, l + 28), 75);
    EXPECT_EQ(i32_at(b, l + 32), 2);
    // -1 stands for no chain, since 0 is a valid record index, as the second level shows.
    EXPECT_EQ(i32_at(b, l + 36), -1);
    EXPECT_EQ(i32_at(b, l + 40), 0x01 | (1 << 4));
    size_t second = l + 48;
    EXPECT_EQ(i32_at(b, second + 36), 0);  // chained to record 0 of the file
    // The source gives this level no chance, so the default of 100 is written.
    EXPECT_EQ(i32_at(b, second + 28), 100);

    size_t br = second + 48;
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[br])), "Below");
    EXPECT_EQ(i16_at(b, br + 24), 4);
    EXPECT_EQ(i16_at(b, br + 26), 2);
    EXPECT_EQ(i32_at(b, br + 28), -1);
    EXPECT_EQ(i32_at(b, br + 32), 2);  // a connection that does not lead up
    EXPECT_EQ(i32_at(b, br + 36), 0);
}

// The place flags a dungeon and a special level both take, each alone.
TEST(DungeonCompiler, EachPlaceFlagSetsItsBitOnADungeonAndOnALevel) {
    const struct {
        const char *keyword;
        int32_t bit;
    } flags[] = {{"hellish", 0x02}, {"maze", 0x04}, {"rogue", 0x08}};
    for (const auto &f : flags) {
        SCOPED_TRACE(f.keyword);
        const std::string text = std::string("dungeon \"Top\" levels 10 bones T ") + f.keyword +
                                 "\nlevel \"first\" at 2 " + f.keyword + "\n";
        // With no align keyword the alignment bits stay zero, so the whole flags word must equal
        // the single bit.
        std::vector<uint8_t> b;
        std::string error;
        ASSERT_TRUE(dungeonc::compile_dungeon_description(text, "d.txt", &b, &error)) << error;
        ASSERT_EQ(b.size(), static_cast<size_t>(16 + 4 + 76 + 48));
        EXPECT_EQ(i32_at(b, 20 + 52), f.bit) << "the dungeon";
        EXPECT_EQ(i32_at(b, 20 + 76 + 40), f.bit) << "the level";
    }
}

TEST(DungeonCompiler, RefusesWithFileAndLine) {
    const std::string top = "dungeon \"Top\" levels 10 bones T\n";
    struct refusal {
        std::string text;
        std::string error;
    };
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += "dungeon \"D" + std::to_string(i) + "\" levels 1 bones D\n";
    std::string many_levels = "dungeon \"Top\" levels 32 bones T\n";
    for (int i = 0; i < 3; ++i) many_levels += "branch \"D" + std::to_string(i) + "\" at 1 stair\n";
    for (int i = 0; i < 3; ++i) many_levels += "dungeon \"D" + std::to_string(i) + "\" levels 32 bones D\n";
    // Each source breaks one rule, with the rest kept valid so that no other error comes first.
    // Numbers are checked against a fixed range and then against the dungeon: "at" 40 fails the
    // first check, "at" 11 the second. Level names match without regard to case, so "a" and "A"
    // clash.
    const refusal cases[] = {
        {"dungon \"Top\" levels 1 bones T\n", "d.txt:1: unknown keyword \"dungon\""},
        {top + "level \"a\" at 2 colour red\n", "d.txt:2: unknown keyword \"colour\""},
        {top + "level \"a\" at 11\n", "d.txt:2: \"at\" 11 lies outside the dungeon's 10 levels"},
        {top + "level \"a\" at 40\n", "d.txt:2: \"at\" 40 is out of range -32..32"},
        {top + "level \"a\" at 0\n", "d.txt:2: \"at\" 0 is no level"},
        {top + "level \"a\"\n", "d.txt:2: \"at\" is missing"},
        {top + "level \"a\" at 2 chance 0\n", "d.txt:2: \"chance\" 0 is out of range 1..100"},
        {top + "level \"a\" at 2 range -2\n", "d.txt:2: \"range\" -2 is out of range -1..32"},
        {top + "level \"a\" at two\n", "d.txt:2: \"two\" is not a number"},
        {top + "level \"a\" at 2 variants 256\n", "d.txt:2: \"variants\" 256 is out of range 0..255"},
        {top + "level \"a\" at 2 chain \"b\"\n", "d.txt:2: unknown level \"b\" to chain to"},
        {top + "level \"a\" at 2\nlevel \"A\" at 3\n", "d.txt:3: level \"A\" is described twice"},
        {top + "level \"averyveryverylongname\" at 2\n", "d.txt:2: \"averyveryverylongname\" is longer than 14 characters"},
        {top + "level \"a at 2\n", "d.txt:2: unterminated quoted name"},
        {"level \"a\" at 2\n", "d.txt:1: \"level\" before any \"dungeon\""},
        {"dungeon \"Top\" levels 33 bones T\n", "d.txt:1: \"levels\" 33 is out of range 1..32"},
        {"dungeon \"Top\" levels 30 random 4 bones T\n", "d.txt:1: \"levels\" 30 and \"random\" 4 may give more than 32 levels"},
        {"dungeon \"Top\" levels 3 bones T entry 4\n", "d.txt:1: \"entry\" 4 lies outside the dungeon's 3 levels"},
        {"dungeon \"Top\" levels 3\n", "d.txt:1: dungeon \"Top\" needs \"bones\""},
        {"dungeon \"Top\" levels 3 bones TT\n", "d.txt:1: \"bones\" needs one letter"},
        {"dungeon \"Top\" levels 3 bones T align good\n", "d.txt:1: unknown alignment \"good\""},
        {top + "branch \"Elsewhere\" at 2 stair\n", "d.txt:2: unknown dungeon \"Elsewhere\""},
        {top + "branch \"Next\" at 2\ndungeon \"Next\" levels 1 bones N\n",
         "d.txt:2: branch to \"Next\" needs its kind: stair, connection, one_way or portal"},
        {top + "branch \"Next\" at 2 stair portal\n", "d.txt:2: a branch has one kind"},
        {top + "dungeon \"Next\" levels 1 bones N\n", "d.txt:2: no branch leads to \"Next\""},
        {top + "branch \"Top\" at 2 stair\n", "d.txt:2: the branch to \"Top\" must lead to a dungeon described further down"},
        {top + "branch \"Next\" at 2 stair\nbranch \"Next\" at 3 stair\ndungeon \"Next\" levels 1 bones N\n",
         "d.txt:3: a second branch to \"Next\""},
        {"dungeon \"Top\" levels 2 bones T\nlevel \"a\" at 1\nlevel \"b\" at 2\nlevel \"c\" at 2\n",
         "d.txt:4: dungeon \"Top\" has more special levels than levels"},
        {sixteen, "d.txt:16: more than 15 dungeons"},
        {many_levels, "d.txt:7: the dungeons may hold 128 levels; the game numbers at most 127"},
        {"", "d.txt:0: no dungeon is described"},
    };
    for (const refusal &c : cases) EXPECT_EQ(compile_error(c.text), c.error) << c.text;
}

TEST(DungeonCompiler, TheWholeTreeStaysBelow128Levels) {
    // 32 + 32 + 32 + 31 = 127 levels compile; one more is refused.
    std::string text = "dungeon \"Top\" levels 32 bones T\n";
    // The branches come before the dungeons they name because a branch must lead to one described
    // further down.
    for (int i = 0; i < 3; ++i) text += "branch \"D" + std::to_string(i) + "\" at 1 stair\n";
    for (int i = 0; i < 3; ++i) text += "dungeon \"D" + std::to_string(i) + "\" levels " + (i < 2 ? "32" : "31") + " bones D\n";
    EXPECT_EQ(compile_error(text), "");
    std::string over = text;
    // A random count of n adds at most n - 1 levels: 30 with random 3 counts as 32, making the
    // total 96 + 32 = 128. This also shows that the total uses the largest possible size, not the
    // base number.
    over.replace(over.rfind("levels 31"), 9, "levels 30 random 3");
    EXPECT_EQ(compile_error(over), "d.txt:7: the dungeons may hold 128 levels; the game numbers at most 127");
}

TEST(DungeonCompiler, TheRealDescriptionCompiles) {
    std::ifstream in(TROX_DUNGEON_TEXT, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as empty, so the test stops here instead of
    // reporting a description without dungeons.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(compile_error(text), "");
}

}  // namespace
