#pragma once
// A folder of a fuzz entry's own for the files it writes: made on first use,
// removed when the program ends.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

struct fuzz_folder {
    std::string path;  // ends in '/'; empty when it could not be made
    explicit fuzz_folder(const char *name) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "_XXXXXX")).string();
        if (mkdtemp(pattern.data())) path = pattern + "/";
    }
    ~fuzz_folder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    // Removes every file in the folder, and makes the folder again when it
    // is gone (a test program removes each test's temporary folder after it).
    void empty() const {
        std::error_code ignored;
        for (const auto &entry : std::filesystem::directory_iterator(path, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
        std::filesystem::create_directories(path, ignored);
    }
};
