// The version record: its bytes, which records a build accepts and what it
// says about the others, the version texts and the two version commands.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/hero.h"
#include "core/version.h"
#include "frontend/window_port.h"
#include "tests/support/fresh_game.h"

namespace {

// The port callbacks below record into these globals, which outlive a single test. SetUp has to
// empty them, or what one test caught would count in the next.
std::vector<std::string> messages;
int waits = 0;
std::vector<std::string> text_files;
void catch_message(int, int, const char *text) { messages.push_back(text); }
void count_wait() { ++waits; }
// An exclamation mark is added to the name when complain is set, so one string comparison checks
// both arguments.
void catch_text_file(const char *name, bool complain) { text_files.push_back(std::string(name) + (complain ? "!" : "")); }

class Version : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        reset_game_for_test();
        messages.clear();
        text_files.clear();
        waits = 0;
        // The port is blanked before the three callbacks go in, so no function that an earlier
        // test installed stays behind.
        active_port = window_port{};
        active_port.write_text = catch_message;
        active_port.wait_output = count_wait;
        active_port.show_text_file = catch_text_file;
        iflags.windows_ready = true;
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real directory name only after the call. That is why dir is set last.
        std::string pattern = (std::filesystem::temp_directory_path() / "troxdelve_version_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        iflags.windows_ready = false;
        active_port = window_port{};
        std::filesystem::remove_all(dir);
    }

    // A file holding the bytes, open for reading from its start.
    int file_with(const std::vector<uint8_t> &bytes) {
        // Each call truncates and reuses the same file name, so a test closes one descriptor
        // before it asks for the next file. The caller owns the descriptor returned.
        std::string path = (dir / "file").string();
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // Writing leaves the offset at the end. Without the rewind the first read would find no
        // bytes, and a full file would look empty.
        lseek(fd, 0, SEEK_SET);
        return fd;
    }
    static std::vector<uint8_t> record_bytes(const version_record &record) {
        std::vector<uint8_t> bytes(version_record_size);
        encode_version_record(record, bytes.data());
        return bytes;
    }
};

TEST_F(Version, TheRecordIsFourLittleEndianWords) {
    std::string path = (dir / "written").string();
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(write_version_record(fd));
    lseek(fd, 0, SEEK_SET);
    // The buffer has four bytes more than a record, so a read that returns 16 also proves that
    // nothing was written after the record.
    uint8_t bytes[20];
    ASSERT_EQ(read(fd, bytes, sizeof bytes), 16);
    // Each word is stored low byte first: version 0x03040300 becomes 00 03 04 03.
    const uint8_t expected[16] = {0x00, 0x03, 0x04, 0x03, 0x46, 0x0C, 0x1E, 0x18,
                                  0x7D, 0x01, 0x1B, 0x23, 0xC8, 0x95, 0x81, 0xA4};
    EXPECT_EQ(std::memcmp(bytes, expected, 16), 0);

    lseek(fd, 0, SEEK_SET);
    EXPECT_TRUE(read_version_record(fd, "written"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(waits, 0);
    close(fd);

    // Decoding starts from the literal bytes, not from what the encoder wrote, so matching
    // mistakes in encoder and decoder cannot cancel out.
    version_record back = decode_version_record(expected);
    EXPECT_EQ(back.version, 0x03040300u);
    EXPECT_EQ(back.features, 0x181E0C46u);
    EXPECT_EQ(back.entity_counts, 0x231B017Du);
    EXPECT_EQ(back.structure_sizes, 0xA48195C8u);
}

TEST_F(Version, WhichRecordsFitThisBuild) {
    struct record_case {
        const char *what;
        version_record record;
        const char *message;  // none: the record fits
    };
    const version_record own = this_build_version_record();
    // Changes a copy of this build's own record, so each case differs from an accepted record in a
    // single field.
    auto with = [&](auto change) {
        version_record r = own;
        change(r);
        return r;
    };
    // Versions 3.4.0 and 3.4.3 are accepted, while 3.3.1 below them and 3.4.4 above are refused.
    // Among the features bit 23 may differ, so 0x189E0C46 fits as well as 0x181E0C46, but a change
    // of bit 22 does not fit.
    const record_case cases[] = {
        {"this build", own, nullptr},
        {"3.4.0", with([](version_record &r) { r.version = 0x03040000u; }), nullptr},
        {"only bit 23 of the features differs", with([](version_record &r) { r.features ^= 1u << 23; }), nullptr},
        {"3.3.1", with([](version_record &r) { r.version = 0x03030100u; }), "Version mismatch for file \"f\"."},
        {"3.4.4", with([](version_record &r) { r.version = 0x03040400u; }), "Version mismatch for file \"f\"."},
        {"4.0.0", with([](version_record &r) { r.version = 0x04000000u; }), "Version mismatch for file \"f\"."},
        {"another feature bit", with([](version_record &r) { r.features ^= 1u << 22; }),
         "Configuration incompatibility for file \"f\"."},
        {"other entity counts", with([](version_record &r) { r.entity_counts += 1; }),
         "Configuration incompatibility for file \"f\"."},
        {"other structure sizes", with([](version_record &r) { r.structure_sizes = 0; }),
         "Configuration incompatibility for file \"f\"."},
    };
    for (const record_case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // The quiet call comes first and must give the same verdict as the complaining one. Since
        // it has to leave messages empty, the one message counted below can only come from the
        // second call.
        EXPECT_EQ(check_version_record(c.record, "f", false), c.message == nullptr);
        EXPECT_TRUE(messages.empty()) << "no complaint asked for";
        EXPECT_EQ(check_version_record(c.record, "f", true), c.message == nullptr);
        if (c.message) {
            // The size check is fatal because the next line indexes the vector.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST_F(Version, AnEmptyFileIsNotAMismatch) {
    int fd = file_with({});
    EXPECT_FALSE(read_version_record(fd, "save"));
    EXPECT_EQ(messages, std::vector<std::string>{"File \"save\" is empty?"});
    EXPECT_EQ(waits, 1);
    close(fd);

    // The file is just as empty here, and the result is still false: a null name silences the
    // message but does not change the verdict.
    messages.clear();
    fd = file_with({});
    EXPECT_FALSE(read_version_record(fd, nullptr));
    EXPECT_TRUE(messages.empty()) << "without a name nothing is said";
    close(fd);
}

TEST_F(Version, ARecordCutShortIsAMismatch) {
    std::vector<uint8_t> whole = record_bytes(this_build_version_record());
    // The lengths run from 1 to 15. Zero bytes is the empty file, which has its own message, and
    // 16 bytes is a whole record.
    for (size_t n = 1; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        messages.clear();
        waits = 0;
        int fd = file_with(std::vector<uint8_t>(whole.begin(), whole.begin() + n));
        EXPECT_FALSE(read_version_record(fd, "bones"));
        EXPECT_EQ(messages, std::vector<std::string>{"Version mismatch for file \"bones\"."});
        EXPECT_EQ(waits, 1);
        close(fd);
    }
}

TEST_F(Version, AReadRecordThatDoesNotFitWaitsOnlyWithAName) {
    version_record old = this_build_version_record();
    // The record is complete and only its version, 3.3.1, is too old, so the refusal comes from
    // the comparison and not from a short read.
    old.version = 0x03030100u;
    int fd = file_with(record_bytes(old));
    EXPECT_FALSE(read_version_record(fd, "dungeon"));
    EXPECT_EQ(messages, std::vector<std::string>{"Version mismatch for file \"dungeon\"."});
    EXPECT_EQ(waits, 1);
    close(fd);

    messages.clear();
    waits = 0;
    fd = file_with(record_bytes(old));
    EXPECT_FALSE(read_version_record(fd, nullptr));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(waits, 0);
    close(fd);
}

TEST_F(Version, ReadingLeavesTheFileAfterTheRecord) {
    std::vector<uint8_t> bytes = record_bytes(this_build_version_record());
    // One marker byte follows the record. It can be read next only if the reader consumed exactly
    // 16 bytes and did not buffer ahead.
    bytes.push_back(0x5A);
    int fd = file_with(bytes);
    ASSERT_TRUE(read_version_record(fd, "level"));
    uint8_t next = 0;
    EXPECT_EQ(read(fd, &next, 1), 1);
    EXPECT_EQ(next, 0x5A);
    close(fd);
}

TEST(VersionText, ParsingVersionStrings) {
    struct parse_case {
        const char *text;
        uint32_t expected;
    };
    // The three numbers fill the bytes from the top and the lowest byte stays zero: 10.20.30 gives
    // 0A 14 1E 00. Leading zeros are allowed, but a part above 255 is refused instead of spilling
    // into its neighbour. Zero means failure and is also the value of "0.0.0", so a caller cannot
    // tell these apart.
    const parse_case cases[] = {
        {"3.4.3", 0x03040300u},   {"10.20.30", 0x0A141E00u}, {"255.255.255", 0xFFFFFF00u}, {"0.0.0", 0},
        {"3.4.0003", 0x03040300u}, {"3.4", 0},               {"3.4.3.1", 0},               {"3.4.x", 0},
        {"3.4.3a", 0},            {"3..3", 0},               {".4.3", 0},                  {"3.4.", 0},
        {"", 0},                  {" 3.4.3", 0},             {"-3.4.3", 0},                {"3.256.0", 0},
        {"3.4.300", 0},
    };
    for (const parse_case &c : cases) EXPECT_EQ(parse_version_string(c.text), c.expected) << c.text;
    EXPECT_EQ(parse_version_string(nullptr), 0u);
    EXPECT_EQ(version_number(), 0x03040300u);
    char own[16];
    version_string(own, sizeof own);
    EXPECT_EQ(parse_version_string(own), version_number()) << "the string and the number agree";
}

TEST(VersionText, StringAndLineAreCutToTheirBuffers) {
    char text[64];
    version_string(text, sizeof text);
    EXPECT_STREQ(text, "3.4.3");
    // This compares addresses, not text: version_line must return the buffer it was given.
    EXPECT_EQ(version_line(text, sizeof text), text);
    EXPECT_STREQ(text, "Troxdelve Ver. 3.4.3 - last build Sat Jun 25 04:11:04 2005.");
    // Ten bytes hold nine characters and the terminator, which is exactly the first word of the
    // line.
    char small[10];
    version_line(small, sizeof small);
    EXPECT_STREQ(small, "Troxdelve");
    // The size passed decides the cut, not the real array: 3 leaves room for two characters and
    // the terminator.
    version_string(small, 3);
    EXPECT_STREQ(small, "3.");
}

TEST_F(Version, TheVersionCommandsTakeNoTime) {
    EXPECT_EQ(show_version_command(), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Troxdelve Ver. 3.4.3 - last build Sat Jun 25 04:11:04 2005."});
    EXPECT_EQ(show_build_options(), 0);
    EXPECT_EQ(text_files, std::vector<std::string>{"ttyoptions!"}) << "shown with the complain flag";
}

}  // namespace
