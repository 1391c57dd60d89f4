// The zero-run coder of the save files and the replacing file writer.

#include "storage/save_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// The stored form written a byte at a time, as the format reads.
bytes stored_byte_by_byte(const bytes &plain) {
    bytes out;
    int run = -1;
    for (uint8_t b : plain) {
        if (b != 0) {
            if (run >= 0) out.insert(out.end(), {0x00, static_cast<uint8_t>(run)});
            run = -1;
            out.push_back(b);
        } else if (++run == 255) {
            out.insert(out.end(), {0x00, 0xFF});
            run = -1;
        }
    }
    if (run >= 0) out.insert(out.end(), {0x00, static_cast<uint8_t>(run)});
    return out;
}

// Runs and spans of every length around the word the coder scans by and
// the 256 zeros of a full pair, at both ends and in the middle, put whole
// and in two parts split anywhere, onto an output already full to its
// capacity (so that it grows inside a span or a run), code and decode as the
// format says.
TEST(ZeroRunCoder, RunLengthEdges) {
    struct row {
        const char *what;
        bytes plain;
    };
    auto span = [](size_t n) {
        bytes b(n);
        for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(1 + i % 251);
        return b;
    };
    auto join = [](std::initializer_list<bytes> parts) {
        bytes b;
        for (const bytes &p : parts) b.insert(b.end(), p.begin(), p.end());
        return b;
    };
    std::vector<row> rows = {
        {"no zeros", span(1000)},
        {"all zeros", zeros(100000)},
        {"runs at both ends", join({zeros(9), span(17), zeros(300)})},
        {"a run of 255, 256, 257 in spans", join({span(3), zeros(255), span(1), zeros(256), span(1), zeros(257), span(2)})},
        {"runs of 511 and 513", join({zeros(511), span(5), zeros(513)})},
        {"single zeros between bytes", join({span(1), zeros(1), span(1), zeros(1), span(1), zeros(1)})},
    };
    for (size_t n : {7, 8, 9, 15, 16, 17, 63, 64, 65})
        rows.push_back({"a run the length of a word or so", join({span(n), zeros(n), span(n), zeros(n)})});
    for (const row &r : rows) {
        bytes want = stored_byte_by_byte(r.plain);
        EXPECT_EQ(coded(r.plain), want) << r.what;
        for (size_t split : {size_t{0}, size_t{1}, r.plain.size() / 3, r.plain.size() / 2, r.plain.size()}) {
            if (split > r.plain.size()) continue;
            bytes out = {0x2A};
            out.shrink_to_fit();
            zero_run_encoder coder;
            coder.put(r.plain.data(), split, out);
            coder.put(r.plain.data() + split, r.plain.size() - split, out);
            coder.flush(out);
            ASSERT_EQ(out.front(), 0x2A) << r.what;
            EXPECT_TRUE(bytes(out.begin() + 1, out.end()) == want) << r.what << ", split at " << split;
        }
        bytes back;
        std::string error;
        ASSERT_TRUE(zero_run_decode(want.data(), want.size(), r.plain.size(), &back, &error)) << r.what << ": " << error;
        EXPECT_TRUE(back == r.plain) << r.what;
        if (!r.plain.empty()) {
            EXPECT_FALSE(zero_run_decode(want.data(), want.size(), r.plain.size() - 1, &back, &error))
                << r.what << " decodes within a limit one byte short";
        }
    }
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

// A stream goes into a save as it stands only when it is what the coder
// writes for the bytes it decodes to; any other coding of the same bytes
// is decoded and coded anew.
TEST(ZeroRunCoder, KnowsAStreamCodedAsItWritesIt) {
    struct row {
        const char *what;
        bytes stream;
        size_t limit;
        bool as_written;
    };
    bytes long_run;
    for (int i = 0; i < 3; ++i) long_run.insert(long_run.end(), {0x00, 0xFF});
    long_run.insert(long_run.end(), {0x00, 0x04, 0x09});
    const row rows[] = {
        {"nothing", {}, 10, true},
        {"no zeros", {0x05, 0x06, 0x07}, 10, true},
        {"a run between", {0x01, 0x00, 0x02, 0x03}, 10, true},
        {"runs at both ends", {0x00, 0x01, 0x07, 0x00, 0x03}, 10, true},
        {"256 zeros, then more", {0x00, 0xFF, 0x00, 0x00}, 1000, true},
        {"a long run", long_run, 1000, true},
        {"a zero with no count", {0x01, 0x00}, 10, false},
        {"a run split in two pairs", {0x01, 0x00, 0x02, 0x00, 0x03, 0x01}, 10, false},
        {"more than the limit", {0x00, 0xFF}, 255, false},
        {"just the limit", {0x00, 0xFF}, 256, true},
    };
    for (const row &r : rows) {
        EXPECT_EQ(zero_run_coded_as_written(r.stream.data(), r.stream.size(), r.limit), r.as_written) << r.what;
        if (!r.as_written || r.stream.size() < 2) continue;
        bytes plain;
        std::string error;
        ASSERT_TRUE(zero_run_decode(r.stream.data(), r.stream.size(), r.limit, &plain, &error)) << r.what;
        EXPECT_EQ(coded(plain), r.stream) << r.what << ": the coder writes it so";
    }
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

// A file replaced again and again: each replacement is whole at the file's
// name, the file it replaced stays at the temporary name to be written over
// next time (cut to the new length when it was longer), and a link traded
// to the temporary name is removed, never written through.
TEST(ReplacingWriter, AnExchangedFileIsWholeAndTheOneItReplacedIsWrittenOverNextTime) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("troxdelve_exchange_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "level", spare = dir / "level.new";
    auto read = [](const fs::path &path) {
        std::ifstream in(path, std::ios::binary);
        return bytes((std::istreambuf_iterator<char>(in)), {});
    };
    auto replace = [&](const bytes &content) {
        std::string error;
        int fd = open_spare_temporary_file(file.c_str(), &error);
        return fd >= 0 && finish_file_exchanging(fd, file.c_str(), content, true, &error);
    };
    const bytes first(300, 1), second{2, 2}, third(40, 3);
    ASSERT_TRUE(replace(first));
    EXPECT_EQ(read(file), first);
    EXPECT_FALSE(fs::exists(spare)) << "nothing stood at the name to trade with";
    ASSERT_TRUE(replace(second));
    EXPECT_EQ(read(file), second);
    EXPECT_EQ(read(spare), first) << "the file replaced waits at the temporary name";
    ASSERT_TRUE(replace(third));
    EXPECT_EQ(read(file), third) << "written over the 300 bytes and cut to 40";
    EXPECT_EQ(read(spare), second);

    // A link at the file's name is traded to the temporary name by the next
    // replacement and removed by the one after; its target keeps its bytes.
    const fs::path target = dir / "elsewhere";
    std::ofstream(target) << "kept";
    fs::remove(file);
    fs::create_symlink(target, file);
    ASSERT_TRUE(replace(first));
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(spare)));
    ASSERT_TRUE(replace(second));
    EXPECT_EQ(read(file), second);
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(spare)));
    EXPECT_EQ(read(target), (bytes{'k', 'e', 'p', 't'}));
    fs::remove_all(dir);
}

}  // namespace
