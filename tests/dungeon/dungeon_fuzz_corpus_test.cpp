// The dungeon description fuzz target's corpus, run through the same entry
// as ordinary tests (and so under the sanitizer build too): files named
// good_* build a structure, damaged_* are refused with a message.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/dungeon_description_fuzz.cpp"
#include "tests/support/fuzz_corpus.h"

namespace {

namespace fs = std::filesystem;

TEST(DungeonDescriptionCorpus, EveryFileRunsAndDamageIsRefused) {
    std::vector<fs::path> files = fuzz_corpus_files("dungeon_description");
    ASSERT_FALSE(files.empty()) << "the corpus folder is missing";
    for (const fs::path &file : files) {
        std::vector<uint8_t> bytes = read_file_bytes(file);
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << file;
        char error[256] = "";
        bool built = build_dungeon_structure(bytes.data(), bytes.size(), false, error, sizeof error);
        std::string name = file.filename().string();
        if (name.rfind("good_", 0) == 0) {
            EXPECT_TRUE(built) << name << ": " << error;
        } else {
            EXPECT_FALSE(built) << name;
            EXPECT_NE(error[0], 0) << name;
        }
        clear_dungeon_structure();
    }
}

}  // namespace
