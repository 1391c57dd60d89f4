// The data-file library: members of the archive found ignoring case and read
// within their bounds, lines and bytes, seeking, the plain-file fallback, the
// library without an archive, and the archives whose directory is refused.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/core/archive_fixture.h"

namespace {

using archive_testing::bytes_of;
using archive_testing::file_bytes;
using archive_testing::raw_lines;

// Starts each test with an open library of four members. The member after "Dungeon" is all X, so a
// read that runs past the end of the digits shows at once. "lines" mixes both kinds of line end
// and lacks a final one, and "empty" has no bytes at all. Tests that need another archive must
// shut the library down first, because a second datalib_init keeps the one already open.
class Datalib : public archive_testing::DataArea {
protected:
    void SetUp() override {
        DataArea::SetUp();
        pack({{"Dungeon", bytes_of("0123456789")},
              {"next", bytes_of("XXXX")},
              {"lines", bytes_of("one\r\ntwo\nthree")},
              {"empty", {}}});
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // open library.
        ASSERT_TRUE(datalib_init());
    }
};

TEST_F(Datalib, NamesAreFoundIgnoringCase) {
    for (const char *name : {"dungeon", "DUNGEON", "Dungeon"}) {
        lib_file *f = datalib_open(name, "r");
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->plain, nullptr) << "an archive member, not a plain file";
        // datalib_read adds no terminating zero. The buffer is zeroed so that the ten bytes can be
        // compared as a string.
        char text[16] = {};
        EXPECT_EQ(datalib_read(text, 1, 10, f), 10);
        EXPECT_STREQ(text, "0123456789");
        EXPECT_EQ(datalib_close(f), 0);
    }
}

TEST_F(Datalib, AReadStopsAtTheMembersEnd) {
    lib_file *f = datalib_open("dungeon", "r");
    ASSERT_NE(f, nullptr);
    char head[4];
    ASSERT_EQ(datalib_read(head, 4, 1, f), 1);
    // 6 bytes left: one whole item of 4, and the 2 bytes after it stay unread.
    char items[40] = {};
    // The result counts whole items, as with fread. From position 4, six bytes remain: one item of
    // four fits, the position moves to 8, and the last two bytes are left for the next read.
    EXPECT_EQ(datalib_read(items, 4, 10, f), 1);
    EXPECT_EQ(std::string(items, 4), "4567");
    EXPECT_EQ(datalib_tell(f), 8);
    // What is left ends with the member: never a byte of the next one.
    char rest[8] = {};
    EXPECT_EQ(datalib_read(rest, 1, 8, f), 2);
    EXPECT_STREQ(rest, "89");
    EXPECT_EQ(datalib_read(rest, 1, 8, f), 0);
    EXPECT_EQ(datalib_getc(f), -1);
    EXPECT_EQ(datalib_read(rest, 0, 8, f), 0);
    EXPECT_EQ(datalib_read(rest, 1, -1, f), 0);
    datalib_close(f);

    lib_file *e = datalib_open("empty", "r");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(datalib_read(rest, 1, 1, e), 0);
    EXPECT_EQ(datalib_gets(rest, sizeof rest, e), nullptr);
    datalib_close(e);
}

TEST_F(Datalib, TwoMembersReadInTurnKeepTheirOwnPositions) {
    lib_file *a = datalib_open("dungeon", "r");
    lib_file *b = datalib_open("next", "r");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::string seen;
    // Both members lie in the same archive file. Reading them in turn works only if each handle
    // keeps its own position and a read does not go on from where the other handle stopped.
    for (int i = 0; i < 4; ++i) {
        seen += static_cast<char>(datalib_getc(a));
        seen += static_cast<char>(datalib_getc(b));
    }
    EXPECT_EQ(seen, "0X1X2X3X");
    datalib_close(a);
    datalib_close(b);
}

TEST_F(Datalib, LinesEndInALineFeedAndCarriageReturnsBecomeOne) {
    lib_file *f = datalib_open("lines", "r");
    ASSERT_NE(f, nullptr);
    char line[32];
    ASSERT_NE(datalib_gets(line, sizeof line, f), nullptr);
    // The carriage return before the line feed is dropped, so lines with either kind of end look
    // alike to the caller.
    EXPECT_STREQ(line, "one\n");
    ASSERT_NE(datalib_gets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "two\n");
    ASSERT_NE(datalib_gets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "three") << "the last line has no line feed";
    EXPECT_EQ(datalib_gets(line, sizeof line, f), nullptr);

    // A short buffer takes size - 1 bytes and leaves the rest for the next read.
    datalib_seek(f, 0, SEEK_SET);
    // Room for two bytes and the zero. The first read takes "on". In the second the carriage
    // return uses up no room, so e and the line feed both fit.
    char small[3];
    ASSERT_NE(datalib_gets(small, sizeof small, f), nullptr);
    EXPECT_STREQ(small, "on");
    ASSERT_NE(datalib_gets(small, sizeof small, f), nullptr);
    EXPECT_STREQ(small, "e\n");
    datalib_close(f);
}

TEST_F(Datalib, GetsWithSizeOneOrLessConsumesNothing) {
    lib_file *f = datalib_open("lines", "r");
    ASSERT_NE(f, nullptr);
    char line[8] = "keep";
    // Size 1 has room for the terminating zero only. The result is the buffer and not null, so a
    // loop that waits for null would not end with such a size.
    EXPECT_EQ(datalib_gets(line, 1, f), line);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(datalib_tell(f), 0);
    std::strcpy(line, "keep");
    EXPECT_EQ(datalib_gets(line, 0, f), line);
    EXPECT_STREQ(line, "keep") << "size 0 leaves the buffer untouched";
    // The first letter is still to come, which shows that the call with size 0 did not move the
    // position either.
    EXPECT_EQ(datalib_getc(f), 'o');
    datalib_close(f);
}

TEST_F(Datalib, SeekingIsClampedToTheMember) {
    lib_file *f = datalib_open("dungeon", "r");
    ASSERT_NE(f, nullptr);
    struct seek_case {
        long offset;
        int whence;
        long expected;
    };
    // The rows depend on their order, since SEEK_CUR starts from where the row before stopped: 3 +
    // 2 gives 5, then 5 - 9 is held at 0. With SEEK_END the offset counts back from the end, the
    // reverse of fseek, so 3 gives 10 - 3 = 7 and -5 is held at 10.
    const seek_case cases[] = {
        {0, SEEK_END, 10},  {3, SEEK_END, 7},   {3, SEEK_SET, 3},       {2, SEEK_CUR, 5},
        {-9, SEEK_CUR, 0},  {50, SEEK_SET, 10}, {-5, SEEK_END, 10},     {-1, SEEK_SET, 0},
        {LONG_MAX, SEEK_CUR, 10}, {LONG_MIN, SEEK_CUR, 0},
    };
    for (const seek_case &c : cases) {
        // A position that had to be held within the member still counts as success.
        EXPECT_EQ(datalib_seek(f, c.offset, c.whence), 0);
        EXPECT_EQ(datalib_tell(f), c.expected) << c.offset << " from " << c.whence;
    }
    datalib_seek(f, 0, SEEK_END);
    char buffer[4];
    EXPECT_EQ(datalib_read(buffer, 1, 4, f), 0) << "nothing after the end";
    datalib_seek(f, 3, SEEK_END);
    EXPECT_EQ(datalib_getc(f), '7');
    datalib_close(f);
}

TEST_F(Datalib, ANameOutsideTheArchiveIsAPlainFileOfTheDataArea) {
    // The name is not in the archive, so the handle wraps an ordinary file. No carriage returns
    // are dropped there, and the position after the line is 9, counting both end bytes.
    write_file("rumors", bytes_of("a rumor\r\n"));
    lib_file *f = datalib_open("rumors", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->plain, nullptr);
    char line[32];
    ASSERT_NE(datalib_gets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "a rumor\r\n") << "plain files are read as they are";
    EXPECT_EQ(datalib_tell(f), 9);
    EXPECT_EQ(datalib_seek(f, 2, SEEK_SET), 0);
    EXPECT_EQ(datalib_getc(f), 'r');
    EXPECT_EQ(datalib_close(f), 0);
    EXPECT_EQ(datalib_open("oracles", "rb"), nullptr) << "neither a member nor a file";
}

TEST_F(Datalib, NamesThatLeaveTheDataAreaAreRefused) {
    std::filesystem::create_directories(dir / "sub");
    // These two files really exist, so the refusals below come from the form of the name and not
    // from a file that is missing. Even a..b is refused, although it would stay inside the
    // directory.
    write_file("sub/inner", bytes_of("x"));
    write_file("a..b", bytes_of("x"));
    for (const char *name : {"sub/inner", "../inner", "..", "a..b", "sub\\inner", "c:inner", "", " dungeon"}) {
        EXPECT_EQ(datalib_open(name, "rb"), nullptr) << name;
    }
    EXPECT_EQ(datalib_open(nullptr, "rb"), nullptr);
}

TEST_F(Datalib, AnArchiveCutShortWhileOpenEndsEveryRead) {
    // The member lies past what the directory's reading could have buffered.
    datalib_shutdown();
    pack({{"filler", std::vector<uint8_t>(65536, 'f')}, {"lines", bytes_of("one\ntwo\nthree\n")}});
    ASSERT_TRUE(datalib_init());
    lib_file *f = datalib_open("lines", "r");
    ASSERT_NE(f, nullptr);
    // start is the member's place in the archive, so the file now ends after the "on" of "one".
    // The directory in memory still gives the old size, and reads have to cope with getting less
    // than it promises.
    std::filesystem::resize_file(dir / data_archive_name, static_cast<uintmax_t>(f->start) + 2);
    char line[32];
    // The count limits the loop to ten lines, so the test ends even if datalib_gets went on
    // returning lines.
    int lines = 0;
    while (datalib_gets(line, sizeof line, f) && lines < 10) ++lines;
    EXPECT_EQ(lines, 1) << "the two bytes left, then the end";
    EXPECT_EQ(datalib_getc(f), -1);
    datalib_seek(f, 0, SEEK_SET);
    char bytes[8];
    EXPECT_EQ(datalib_read(bytes, 1, 8, f), 2);
    datalib_close(f);
}

TEST_F(Datalib, InitialisingIsRememberedUntilShutdown) {
    // An open file stays readable after its name is removed on POSIX systems, so the library goes
    // on working from the handle it holds.
    std::filesystem::remove(dir / data_archive_name);
    EXPECT_TRUE(datalib_init()) << "the archive was read once and stays open";
    lib_file *f = datalib_open("next", "r");
    ASSERT_NE(f, nullptr);
    datalib_shutdown();
    // The handle refers to a library that is now shut. Reading gives the end value, and the handle
    // must still be closed by its owner.
    EXPECT_EQ(datalib_getc(f), -1) << "a handle outlives the library harmlessly";
    EXPECT_EQ(datalib_close(f), 0) << "and is still released";
    EXPECT_FALSE(datalib_init()) << "after a shutdown the archive is looked for again";
}

using DatalibWithoutArchive = archive_testing::DataArea;

TEST_F(DatalibWithoutArchive, EveryOpenFailsEvenForPlainFiles) {
    // The file exists, yet opening it fails: the fallback to plain files works only while an
    // archive is open.
    write_file("dungeon", bytes_of("plain"));
    EXPECT_FALSE(datalib_init());
    EXPECT_FALSE(datalib_init());
    EXPECT_EQ(datalib_open("dungeon", "r"), nullptr);
    EXPECT_TRUE(raw_lines.empty()) << "a missing archive is not reported here";
    // datalib_open gives no handle here, so a zeroed one is made by hand. It has neither a plain
    // file nor an open library behind it, and each call has to answer with its end or error value.
    lib_file handle{};
    char buffer[8];
    EXPECT_EQ(datalib_read(buffer, 1, 8, &handle), 0);
    EXPECT_EQ(datalib_seek(&handle, 0, SEEK_SET), -1);
    EXPECT_EQ(datalib_gets(buffer, sizeof buffer, &handle), nullptr);
    EXPECT_EQ(datalib_getc(&handle), -1);
    EXPECT_EQ(datalib_tell(&handle), 0);
}

// A good two-member archive, changed by each case into a damaged one.
class DamagedArchive : public archive_testing::DataArea {
protected:
    // The archive as text, so that the cases can edit it by search and replace. The header holds
    // the revision, the number of entries, the size of the name area, one more number and the
    // total size. The name area is 5 + 4 letters and a zero for each name, 11 in all; the total is
    // 31 bytes of directory and 8 of data, 39.
    std::string good;

    void SetUp() override {
        DataArea::SetUp();
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(build_archive({{"alpha", bytes_of("1111")}, {"beta", bytes_of("2222")}}, &bytes, &error));
        good.assign(bytes.begin(), bytes.end());
        // The directory ends at byte 31, where the first member starts.
        ASSERT_EQ(good, "1 2 11 0 39\nnalpha 31\nnbeta 35\n11112222");
    }
};

TEST_F(DamagedArchive, TheUndamagedOneOpens) {
    write_file(data_archive_name, bytes_of(good));
    ASSERT_TRUE(datalib_init());
    EXPECT_TRUE(raw_lines.empty());
    EXPECT_EQ(data_libraries[0].entry_count, 2);
    // The directory gives offsets but no sizes. The size of beta comes from the total, 39 - 35 =
    // 4, which is why offsets that descend or pass the total have to be refused.
    EXPECT_EQ(data_libraries[0].entries[1].offset, 35);
    EXPECT_EQ(data_libraries[0].entries[1].size, 4);
    // The letter in front of each name is kept apart from the name.
    EXPECT_EQ(data_libraries[0].entries[0].handling, 'n');
}

TEST_F(DamagedArchive, EachDamageIsRefusedWithAMessageAndTheFileKept) {
    // A from text of "*" replaces the whole archive. Otherwise the edits are applied one after
    // another, each to the result of the one before.
    struct edit {
        const char *from;
        std::string to;
    };
    struct damage {
        const char *what;
        std::vector<edit> edits;  // each replaces the first place of its text
        const char *reason;
    };
    // Most of the replaced names keep their length, so the name area and the offsets stay right
    // and only the check of the name can refuse the archive. ALPHA is one letter longer than beta,
    // so that case also raises the name area to 12, or the size check could answer first.
    const damage cases[] = {
        {"an empty file", {{"*", ""}}, "first line"},
        {"a header of three numbers", {{"1 2 11 0 ", "1 2 "}}, "first line"},
        {"a header with a word", {{"1 2 11", "1 two 11"}}, "first line"},
        {"a header of ten-digit numbers", {{"1 2 11", "1 2 10000000011"}}, "first line"},
        {"a negative count", {{"1 2 11", "1 -2 11"}}, "first line"},
        {"a header without its line feed", {{"*", "1 2 11 0 39"}}, "first line"},
        {"revision 2", {{"1 2 11", "2 2 11"}}, "revision 2"},
        {"no entries", {{"1 2 11", "1 0 11"}}, "0 entries"},
        {"too many entries", {{"1 2 11", "1 5000 11"}}, "5000 entries"},
        {"more entries than lines", {{"1 2 11", "1 3 11"}}, "entry 3"},
        {"a name area beyond any names", {{"1 2 11", "1 2 999999"}}, "name area"},
        {"a name area too small", {{"1 2 11", "1 2 10"}}, "do not fit"},
        {"a name area larger than the names", {{"1 2 11", "1 2 12"}}, "not the declared"},
        {"a total beyond the file", {{" 39\n", " 40\n"}}, "total size"},
        {"an offset inside the directory", {{"nalpha 31", "nalpha 30"}}, "entry 1 has the offset"},
        {"offsets that descend", {{"nalpha 31", "nalpha 35"}, {"nbeta 35", "nbeta 31"}}, "entry 2 has the offset"},
        {"an offset beyond the total", {{"nbeta 35", "nbeta 40"}}, "entry 2 has the offset"},
        {"an entry without an offset", {{"nbeta 35", "nbetaxxx"}}, "not a letter"},
        {"an offset with more after it", {{"nalpha 31", "nalpha 3x"}}, "not a letter"},
        {"a blank letter", {{"nalpha", " alpha"}}, "not a letter"},
        {"a name going up", {{"nalpha", "n../ha"}}, "name \"../ha\""},
        {"a name with dots", {{"nalpha", "na..ha"}}, "name \"a..ha\""},
        {"a name with a slash", {{"nalpha", "n/etc1"}}, "name \"/etc1\""},
        {"a name with a backslash", {{"nalpha", "na\\pha"}}, "name \"a\\pha\""},
        {"a name with a drive", {{"nalpha", "nC:pha"}}, "name \"C:pha\""},
        {"a name repeated in another case", {{"1 2 11", "1 2 12"}, {"nbeta", "nALPHA"}}, "repeats the name \"ALPHA\""},
        {"an entry line too long", {{"nalpha", "n" + std::string(400, 'a')}}, "entry 1"},
    };
    for (const damage &c : cases) {
        SCOPED_TRACE(c.what);
        std::string archive = good;
        for (const edit &e : c.edits) {
            if (std::strcmp(e.from, "*") == 0) {
                archive = e.to;
                continue;
            }
            size_t at = archive.find(e.from);
            // An edit whose text is not found would leave the archive good, and the case would
            // then test nothing.
            ASSERT_NE(at, std::string::npos) << e.from;
            archive.replace(at, std::strlen(e.from), e.to);
        }
        write_file(data_archive_name, bytes_of(archive));
        // Cleared for each case because exactly one message is expected from each.
        raw_lines.clear();
        EXPECT_FALSE(datalib_init());
        ASSERT_EQ(raw_lines.size(), 1u);
        EXPECT_NE(raw_lines[0].find("The data archive \"mddat\" is damaged ("), std::string::npos) << raw_lines[0];
        EXPECT_NE(raw_lines[0].find(c.reason), std::string::npos) << raw_lines[0];
        EXPECT_NE(raw_lines[0].find("); it is not used."), std::string::npos) << raw_lines[0];
        EXPECT_EQ(datalib_open("alpha", "r"), nullptr) << "a refused archive leaves the library shut";
        EXPECT_EQ(data_libraries[0].file, nullptr);
        EXPECT_EQ(file_bytes(dir / data_archive_name), bytes_of(archive)) << "the damaged file stays as it was";
        // Returns the library to its unopened state, so that the next case reads its own archive.
        datalib_shutdown();
    }
}

}  // namespace
