// The archive packer: the directory it writes is one the library reads back
// member for member, the names it refuses, and that a failed run leaves the
// old archive as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/archive_fixture.h"

namespace {

using archive_testing::bytes_of;
using archive_testing::file_bytes;

using ArchivePack = archive_testing::DataArea;

TEST_F(ArchivePack, EveryMemberReadsBackAsPacked) {
    // Enough members that the offsets' digits grow while the directory is laid
    // out, an empty member, and bytes of every value.
    std::vector<archive_member> members;
    // Member i holds 7 * i copies of the byte i, so file0 is the empty one and file119 has 833
    // bytes. A member read from a wrong offset shows up by its length or by its values.
    for (int i = 0; i < 120; ++i) {
        archive_member m;
        m.name = "file" + std::to_string(i);
        m.bytes.assign(static_cast<size_t>(i * 7), static_cast<uint8_t>(i));
        members.push_back(m);
    }
    archive_member all{"Binary.dat", {}};
    for (int b = 0; b < 256; ++b) all.bytes.push_back(static_cast<uint8_t>(b));
    members.push_back(all);
    pack(members);

    ASSERT_TRUE(datalib_init());
    // With Binary.dat the directory must list 121 entries. The count is asserted before any member
    // is opened, so a cut-off directory fails here and not in the middle of the loop.
    ASSERT_EQ(data_libraries[0].entry_count, static_cast<int>(members.size()));
    for (const archive_member &m : members) {
        SCOPED_TRACE(m.name);
        lib_file *f = datalib_open(m.name.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // The buffer is eight bytes longer than the member, so a read that ran on into the next
        // member would return too many bytes. Cutting it to the returned count lets one comparison
        // catch both short and long reads.
        std::vector<uint8_t> back(m.bytes.size() + 8);
        int got = datalib_read(back.data(), 1, static_cast<int>(back.size()), f);
        back.resize(static_cast<size_t>(got));
        EXPECT_EQ(back, m.bytes);
        datalib_close(f);
    }
    EXPECT_TRUE(archive_testing::raw_lines.empty());
}

TEST_F(ArchivePack, NamesTheLibraryWouldRefuseAreRefused) {
    // The 256-letter name is one longer than the longest name accepted below. The last name gives
    // its length of 5 because the constructor would otherwise stop at the zero byte and leave the
    // harmless "nul".
    const std::vector<std::string> bad = {
        "", "a/b", "..", "a..b", "c:x", "a\\b", "has space", "tab\there", std::string(256, 'n'), std::string("nul\0x", 5),
    };
    for (const std::string &name : bad) {
        std::vector<uint8_t> out;
        std::string error;
        // Each bad name is the only member and has ordinary contents, so nothing but the name can
        // cause the refusal.
        EXPECT_FALSE(build_archive({{name, bytes_of("x")}}, &out, &error)) << name;
        EXPECT_NE(error.find("cannot be a member name"), std::string::npos) << error;
    }
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(build_archive({{std::string(255, 'n'), bytes_of("x")}}, &out, &error)) << error;
    // Names that differ only in case count as the same member. Empty contents are no reason to
    // refuse, as file0 in the test above shows.
    EXPECT_FALSE(build_archive({{"News", {}}, {"news", {}}}, &out, &error));
    EXPECT_NE(error.find("same member name"), std::string::npos) << error;
    // A list without members is an error too, not an empty archive.
    EXPECT_FALSE(build_archive({}, &out, &error));
}

TEST_F(ArchivePack, FilesArePackedUnderTheirBaseNames) {
    std::filesystem::create_directories(dir / "text");
    write_file("text/help", bytes_of("the help\n"));
    write_file("text/news", bytes_of("the news\n"));
    std::string archive = (dir / data_archive_name).string();
    std::string error;
    // The inputs are full paths with separators, which build_archive refuses in a name, so
    // pack_archive has to cut each one down to its last part first.
    ASSERT_TRUE(pack_archive(archive, {(dir / "text/help").string(), (dir / "text/news").string()}, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(archive + ".tmp"));

    ASSERT_TRUE(datalib_init());
    // The second member is opened, so the lookup has to step over the first one and use an offset
    // that is not simply the start of the data.
    lib_file *f = datalib_open("news", "r");
    ASSERT_NE(f, nullptr);
    char line[32];
    ASSERT_NE(datalib_gets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "the news\n");
    datalib_close(f);
}

TEST_F(ArchivePack, AFailedRunKeepsTheOldArchive) {
    write_file("help", bytes_of("help"));
    // Where the file system ignores case this write replaces "help" instead of adding a file. The
    // second case below still names two inputs that clash.
    write_file("Help", bytes_of("other help"));
    std::filesystem::create_directories(dir / "other");
    write_file("other/help", bytes_of("help again"));
    std::string archive = (dir / data_archive_name).string();
    // These bytes are no valid archive and are never opened as one; they only need to be
    // recognisable afterwards.
    write_file(data_archive_name, bytes_of("the old archive"));
    struct failure {
        std::vector<std::string> inputs;
        const char *error;
    };
    // The first input is good in each case, so the run fails only when it comes to the second.
    const failure cases[] = {
        {{(dir / "help").string(), (dir / "missing").string()}, "cannot open"},
        {{(dir / "help").string(), (dir / "Help").string()}, "same member name"},
        {{(dir / "help").string(), (dir / "other/help").string()}, "same member name"},
    };
    for (const failure &c : cases) {
        std::string error;
        EXPECT_FALSE(pack_archive(archive, c.inputs, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(file_bytes(archive), bytes_of("the old archive"));
        EXPECT_FALSE(std::filesystem::exists(archive + ".tmp"));
    }
    std::string error;
    // The target's folder does not exist, so the write fails before there is anything to replace.
    EXPECT_FALSE(write_file_replacing((dir / "no-such-folder" / "mddat").string(), bytes_of("x"), &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
