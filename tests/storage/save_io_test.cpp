// The zero-run coder of the save files and the replacing file writer.

#include "storage/save_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

bytes zeros(size_t n) { return bytes(n, 0); }

bytes coded(const bytes &plain) {
    bytes out;
    append_coded_section(plain, out);
    return out;
}

TEST(ZeroRunCoder, CodesRunsAsCountedPairs) {
    struct row {
        const char *what;
        bytes plain;
        bytes stored;
    };
    const row rows[] = {
        {"one zero", zeros(1), {0x00, 0x00}},
        {"256 zeros", zeros(256), {0x00, 0xFF}},
        {"257 zeros", zeros(257), {0x00, 0xFF, 0x00, 0x00}},
        {"512 zeros", zeros(512), {0x00, 0xFF, 0x00, 0xFF}},
        {"a zero between", {0x01, 0x00, 0x02}, {0x01, 0x00, 0x00, 0x02}},
        {"no zeros", {0x05, 0xFF}, {0x05, 0xFF}},
        {"nothing", {}, {}},
        {"trailing zeros", {0x07, 0x00, 0x00, 0x00}, {0x07, 0x00, 0x02}},
    };
    for (const row &r : rows) {
        EXPECT_EQ(coded(r.plain), r.stored) << r.what;
        bytes back;
        std::string error;
        ASSERT_TRUE(zero_run_decode(r.stored.data(), r.stored.size(), 1 << 20, &back, &error)) << r.what;
        EXPECT_EQ(back, r.plain) << r.what;
    }
}

TEST(ZeroRunCoder, RunsJoinAcrossCallsAndEndAtFlush) {
    zero_run_encoder coder;
    bytes out;
    const uint8_t head[] = {0x09, 0x00, 0x00};
    const uint8_t tail[] = {0x00, 0x04};
    coder.put(head, sizeof head, out);
    coder.put(tail, sizeof tail, out);
    EXPECT_EQ(out, (bytes{0x09, 0x00, 0x02, 0x04}));
    const uint8_t more[] = {0x00};
    coder.put(more, 1, out);
    EXPECT_EQ(coder.run, 0);
    coder.flush(out);
    EXPECT_EQ(coder.run, -1);
    EXPECT_EQ(out, (bytes{0x09, 0x00, 0x02, 0x04, 0x00, 0x00}));
}

TEST(ZeroRunCoder, DecoderBoundsWhatAStreamMayGrowTo) {
    bytes out;
    std::string error;
    // A stream cut after a 0x00 gives that one zero.
    const uint8_t cut[] = {0x03, 0x00};
    ASSERT_TRUE(zero_run_decode(cut, sizeof cut, 16, &out, &error));
    EXPECT_EQ(out, (bytes{0x03, 0x00}));
    // 100 pairs of 256 zeros each are refused under a smaller limit.
    bytes hostile;
    for (int i = 0; i < 100; ++i) hostile.insert(hostile.end(), {0x00, 0xFF});
    EXPECT_FALSE(zero_run_decode(hostile.data(), hostile.size(), 25600 - 1, &out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(zero_run_decode(hostile.data(), hostile.size(), 25600, &out, &error));
    EXPECT_EQ(out.size(), 25600u);
}

TEST(ReplacingWriter, KeepsTheOldFileWhenTheNewOneCannotBeWritten) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("troxdelve_replace_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "game";
    std::string error;
    ASSERT_TRUE(write_file_replacing(file.c_str(), bytes{1, 2, 3}, &error)) << error;
    ASSERT_TRUE(write_file_replacing(file.c_str(), bytes{4, 5}, &error)) << error;
    EXPECT_EQ(fs::file_size(file), 2u);
    EXPECT_FALSE(fs::exists(dir / "game.new"));

    // A temporary name that is taken by a folder cannot be written: the old
    // file stays whole and the reason is given.
    fs::create_directories(dir / "game.new");
    EXPECT_FALSE(write_file_replacing(file.c_str(), bytes{7, 7, 7, 7}, &error));
    EXPECT_NE(error.find("game.new"), std::string::npos) << error;
    EXPECT_EQ(fs::file_size(file), 2u);
    fs::remove_all(dir);
}

}  // namespace
