// levc: compiles a special level's description into the game's ".lev" file,
// or prints a compiled file back as its description.
//   levc <level.des> <output.lev>
//   levc --print <input.lev>
// The output is written to "<output>.tmp" and renamed, so a failed run
// leaves the old file as it was.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/levc/level_compiler.h"
#include "tools/source_names.h"
#include "tools/tool_files.h"

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--print") {
        std::string bytes;
        if (!read_text_file(argv[2], &bytes)) {
            std::fprintf(stderr, "levc: cannot read \"%s\"\n", argv[2]);
            return 1;
        }
        lev::level_file file;
        std::string error;
        if (!lev::decode_level_file(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), &file, &error)) {
            std::fprintf(stderr, "levc: \"%s\" is damaged: %s\n", argv[2], error.c_str());
            return 1;
        }
        std::fputs(levc::print_level(file).c_str(), stdout);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: levc <level.des> <output.lev> | levc --print <input.lev>\n");
        return 2;
    }
    std::string text;
    if (!read_text_file(argv[1], &text)) {
        std::fprintf(stderr, "levc: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!levc::compile_level(text, data_relative_name(argv[1]), &bytes, &error) ||
        !write_file_replacing(argv[2], bytes, &error)) {
        std::fprintf(stderr, "levc: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
