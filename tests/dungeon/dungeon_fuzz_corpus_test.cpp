// The dungeon description fuzz target's corpus, run through the same entry
// as ordinary tests (and so under the sanitizer build too): files named
// good_* build a structure, damaged_* are refused with a message.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/dungeon_description_fuzz.cpp"

namespace {

namespace fs = std::filesystem;

TEST(DungeonDescriptionCorpus, EveryFileRunsAndDamageIsRefused) {
    const fs::path corpus = fs::path(__FILE__).parent_path().parent_path() / "fuzz" / "corpus" / "dungeon_description";
    std::vector<fs::path> files;
    for (const fs::directory_entry &entry : fs::directory_iterator(corpus))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << corpus;
    for (const fs::path &file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
