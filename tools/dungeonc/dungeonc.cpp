// dungeonc: compiles the dungeon description text into the game's binary
// file "dungeon".
//   dungeonc <description.txt> <output>
// The output is written to "<output>.tmp" and renamed, so a failed run
// leaves the old file as it was.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/dungeonc/dungeon_compiler.h"
#include "tools/tool_files.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dungeonc <description.txt> <output>\n");
        return 2;
    }
    std::string text;
    if (!read_text_file(argv[1], &text)) {
        std::fprintf(stderr, "dungeonc: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!dungeonc::compile_dungeon_description(text, argv[1], &bytes, &error) ||
        !write_file_replacing(argv[2], bytes, &error)) {
        std::fprintf(stderr, "dungeonc: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
