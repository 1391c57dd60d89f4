// The special-level fuzz target's corpus, run through the same entry as
// ordinary tests (and so under the sanitizer build too): files named good_*
// are read, damaged_* are refused with a message.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/special_level_fuzz_one.h"
#include "tests/support/fuzz_corpus.h"

namespace {

namespace fs = std::filesystem;

TEST(SpecialLevelCorpus, EveryFileRunsAndDamageIsRefused) {
    std::vector<fs::path> files = fuzz_corpus_files("special_level");
    ASSERT_FALSE(files.empty()) << "the corpus folder is missing";
    for (const fs::path &file : files) {
        std::vector<uint8_t> bytes = read_file_bytes(file);
        EXPECT_TRUE(special_level_fuzz_one(bytes.data(), bytes.size())) << file;
        lev::level_file level;
        std::string error;
        bool read = read_special_level(bytes.data(), bytes.size(), &level, &error);
        std::string name = file.filename().string();
        if (name.rfind("good_", 0) == 0) {
            EXPECT_TRUE(read) << name << ": " << error;
        } else {
            EXPECT_FALSE(read) << name;
            EXPECT_FALSE(error.empty()) << name;
        }
    }
}

}  // namespace
