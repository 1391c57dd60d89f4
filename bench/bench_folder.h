#pragma once
// A folder of a benchmark's own for the files it writes, removed when the
// benchmark is done.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

struct bench_folder {
    std::filesystem::path path;
    explicit bench_folder(const char *name) {
        path = std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~bench_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
