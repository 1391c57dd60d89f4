// dungeonc: compiles the dungeon description text into the game's binary
// file "dungeon".
//   dungeonc <description.txt> <output>
// The output is written to "<output>.tmp" and renamed, so a failed run
// leaves the old file as it was.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/dungeonc/dungeon_compiler.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dungeonc <description.txt> <output>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dungeonc: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes;
    std::string error;
    if (!dungeonc::compile_dungeon_description(text, argv[1], &bytes, &error)) {
        std::fprintf(stderr, "dungeonc: %s\n", error.c_str());
        return 1;
    }
    std::string temporary = std::string(argv[2]) + ".tmp";
    FILE *out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "dungeonc: cannot write \"%s\"\n", temporary.c_str());
        return 1;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = std::fflush(out) == 0 && written;
    written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "dungeonc: cannot write \"%s\"\n", argv[2]);
        return 1;
    }
    return 0;
}
