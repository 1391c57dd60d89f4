// The archive fuzz entry over every file of its corpus, as an ordinary test:
// the good archives, the damaged ones, and the inputs that once went wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/window_port.h"
#include "tests/fuzz/archive_fuzz_one.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(ArchiveCorpus, EveryInputIsReadSafely) {
    active_port = window_port{};
    std::vector<std::filesystem::path> files = fuzz_corpus_files("archive");
    ASSERT_FALSE(files.empty()) << "the corpus folder is missing";
    for (const std::filesystem::path &path : files) {
        std::vector<uint8_t> bytes = read_file_bytes(path);
        EXPECT_TRUE(archive_fuzz_one(bytes.data(), bytes.size())) << path.filename();
    }
}

}  // namespace
