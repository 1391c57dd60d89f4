// The option fuzz target's corpus, run through the same entry as an
// ordinary test (and so under the sanitizer build too), with a few inputs
// aimed at the edges of the parser and the file reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/option_fuzz.cpp"
#include "tests/support/fuzz_corpus.h"

namespace {

namespace fs = std::filesystem;

int run_input(const std::string &bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

class FuzzCorpus : public ::testing::Test {
protected:
    void TearDown() override {
        option_fuzz::release_option_state();
        for (int area = 0; area < file_area_count; ++area) clear_area_prefix(area);
        active_port = window_port{};
    }
};

TEST_F(FuzzCorpus, EveryCorpusFileRuns) {
    std::vector<fs::path> files = fuzz_corpus_files("options");
    ASSERT_FALSE(files.empty()) << "the corpus folder is missing";
    for (const fs::path &file : files) {
        std::vector<uint8_t> raw = read_file_bytes(file);
        std::string bytes(raw.begin(), raw.end());
        EXPECT_EQ(run_input(bytes), 0) << file;
    }
}

TEST_F(FuzzCorpus, EdgeInputs) {
    const std::string inputs[] = {
        "",
        std::string(1, '\x01'),
        "1" + std::string(5000, ','),
        "1graphics:\\",
        "1graphics:^",
        "1graphics:\\m",
        "1objects:\\x",
        "1warnings:\\999",
        "1boulder:",
        std::string("1boulder:\\x00"),
        std::string("1fruit:\xff\xfe\x80", 10),
        "1windowcolors:" + std::string(120, ' ') + "/",
        "5GRAPHICS=\\",
        "5GRAPHICS=\\\n" + std::string(600, '7'),
        "5GRAPHICS=\\\n" + std::string(2000, '#') + "\n",
        "5OPTIONS=" + std::string(3000, 'x') + "\nOPTIONS=time",
        "5MONSTERS=" + std::string(400, '1'),
        std::string("5OPTIONS=a\0b\nNAME=x", 20),
        "0pickup_types:" + std::string(200, '$'),
    };
    for (const std::string &input : inputs) EXPECT_EQ(run_input(input), 0) << input.substr(0, 40);
    // Nothing of one input is left for the next.
    EXPECT_EQ(fruit_list->next, nullptr);
    EXPECT_EQ(iflags.tile_file, nullptr);
}

}  // namespace
