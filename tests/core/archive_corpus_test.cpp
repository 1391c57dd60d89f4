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

namespace {

std::vector<std::filesystem::path> corpus_files() {
    std::filesystem::path folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz/corpus/archive";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ArchiveCorpus, EveryInputIsReadSafely) {
    active_port = window_port{};
    std::vector<std::filesystem::path> files = corpus_files();
    ASSERT_FALSE(files.empty()) << "the corpus folder is missing";
    for (const std::filesystem::path &path : files) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(archive_fuzz_one(bytes.data(), bytes.size())) << path.filename();
    }
}

}  // namespace
