#pragma once
// One run of the archive directory reader over arbitrary bytes: the bytes
// become the archive "mddat" of a data area of their own, the library is
// opened on it, and every member it accepts is read every way the library
// offers. Whatever the bytes, nothing may crash, and no read may leave its
// member's bounds. Shared by the libFuzzer target and the corpus test.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/datalib.h"
#include "core/file_areas.h"
#include "tests/fuzz/fuzz_folder.h"

// True when every read kept within its member.
inline bool archive_fuzz_one(const uint8_t *data, size_t size) {
    static fuzz_folder made("troxdelve_archive_fuzz");
    if (made.path.empty()) return true;
    made.empty();
    std::string area = made.path;
    std::string path = area + data_archive_name;
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return true;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);

    set_area_prefix(area.c_str(), data_area);
    datalib_shutdown();
    bool kept = true;
    if (datalib_init()) {
        const data_library &library = data_libraries[0];
        for (int i = 0; i < library.entry_count; ++i) {
            const library_entry &entry = library.entries[i];
            if (entry.size < 0 || entry.offset < 0) kept = false;
            lib_file *f = datalib_open(entry.name, "rb");
            if (!f) {
                kept = false;
                continue;
            }
            int total = 0;
            char line[7];
            while (datalib_gets(line, sizeof line, f)) {
                total += static_cast<int>(std::strlen(line));
                if (datalib_tell(f) > entry.size) kept = false;
            }
            datalib_seek(f, 0, SEEK_SET);
            int bytes = 0;
            while (datalib_getc(f) >= 0) ++bytes;
            if (bytes != entry.size) kept = false;
            datalib_seek(f, 1, SEEK_END);
            uint8_t items[12];
            if (datalib_read(items, 3, 4, f) != 0) kept = false;
            datalib_seek(f, -5, SEEK_CUR);
            long before = datalib_tell(f);
            int got = datalib_read(items, 3, 4, f);
            if (got < 0 || got * 3 > entry.size - before || datalib_tell(f) != before + got * 3) kept = false;
            if (total > entry.size) kept = false;
            datalib_close(f);
        }
    }
    datalib_shutdown();
    clear_area_prefix(data_area);
    return kept;
}
