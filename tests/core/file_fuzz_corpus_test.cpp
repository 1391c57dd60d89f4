// The fuzz entries of the files a start reads, over every file of their
// corpora, as ordinary tests: the options file named by the options
// variable, level file 0 and the recovery of an interrupted game, and the
// save file's version record.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/version.h"
#include "tests/fuzz/option_file_fuzz_one.h"
#include "tests/fuzz/recovery_fuzz_one.h"
#include "tests/fuzz/save_version_fuzz_one.h"
#include "tests/support/fuzz_corpus.h"

namespace {

namespace fs = std::filesystem;

bool named_good(const fs::path &file) { return file.filename().string().rfind("good_", 0) == 0; }

TEST(FileFuzzCorpus, OptionFiles) {
    std::vector<fs::path> files = fuzz_corpus_files("option_file");
    ASSERT_FALSE(files.empty()) << "the corpus folder is missing";
    for (const fs::path &file : files) {
        std::vector<uint8_t> bytes = read_file_bytes(file);
        EXPECT_TRUE(option_file_fuzz_one(bytes.data(), bytes.size())) << file.filename();
    }
    std::string forever(300 * 1024, '#');  // a file longer than any configuration, made of one comment
    EXPECT_TRUE(option_file_fuzz_one(reinterpret_cast<const uint8_t *>(forever.data()), forever.size()));
    option_fuzz::release_option_state();
    for (int area = 0; area < file_area_count; ++area) clear_area_prefix(area);
}

TEST(FileFuzzCorpus, LevelFileZeroAndRecovery) {
    std::vector<fs::path> files = fuzz_corpus_files("recovery");
    ASSERT_FALSE(files.empty()) << "the corpus folder is missing";
    for (const fs::path &file : files) {
        std::vector<uint8_t> bytes = read_file_bytes(file);
        bool recovered = false;
        EXPECT_TRUE(recovery_fuzz_one(bytes.data(), bytes.size(), &recovered)) << file.filename();
        EXPECT_EQ(recovered, named_good(file)) << file.filename();
    }
}

TEST(FileFuzzCorpus, SaveVersionRecords) {
    std::vector<fs::path> files = fuzz_corpus_files("save_version");
    ASSERT_FALSE(files.empty()) << "the corpus folder is missing";
    for (const fs::path &file : files) {
        std::vector<uint8_t> bytes = read_file_bytes(file);
        EXPECT_TRUE(save_version_fuzz_one(bytes.data(), bytes.size())) << file.filename();
    }
    // The record this build writes is read, whatever its words are now.
    uint8_t record[version_record_size + 3];
    encode_version_record(this_build_version_record(), record);
    record[version_record_size] = 'x';
    bool accepted = false;
    EXPECT_TRUE(save_version_fuzz_one(record, sizeof record, &accepted));
    EXPECT_TRUE(accepted);
}

}  // namespace
