#pragma once
// The files of a fuzz target's corpus (tests/fuzz/corpus/<name>/), so that
// every corpus also runs as an ordinary test.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The corpus files in name order; empty when the folder is missing.
inline std::vector<std::filesystem::path> fuzz_corpus_files(const char *name) {
    std::filesystem::path folder =
        std::filesystem::path(TROX_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / name;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

inline std::vector<uint8_t> read_file_bytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
