#pragma once
// A data area of its own for each test: a fresh folder made the data area,
// an archive "mddat" packed there by the packer's code, the raw-print lines
// caught, and the library shut down and the area given back afterwards.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/datalib.h"
#include "core/file_areas.h"
#include "frontend/window_port.h"
#include "tools/mkarchive/archive_pack.h"

namespace archive_testing {

inline std::vector<std::string> raw_lines;
inline void catch_raw(const char *text) { raw_lines.push_back(text); }

inline std::vector<uint8_t> bytes_of(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

inline std::vector<uint8_t> file_bytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DataArea : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "troxdelve_data_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        set_area_prefix((dir.string() + "/").c_str(), data_area);
        raw_lines.clear();
        active_port = window_port{};
        active_port.raw_text = catch_raw;
        datalib_shutdown();
    }
    void TearDown() override {
        datalib_shutdown();
        clear_area_prefix(data_area);
        active_port = window_port{};
        std::filesystem::remove_all(dir);
    }

    void write_file(const std::string &name, const std::vector<uint8_t> &bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Packs the members as "mddat" in the data area.
    void pack(const std::vector<archive_member> &members) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(build_archive(members, &bytes, &error)) << error;
        write_file(data_archive_name, bytes);
    }
};

}  // namespace archive_testing
