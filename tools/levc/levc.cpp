// levc: compiles a special level's description into the game's ".lev" file,
// or prints a compiled file back as its description.
//   levc <level.des> <output.lev>
//   levc --print <input.lev>
// The output is written to "<output>.tmp" and renamed, so a failed run
// leaves the old file as it was.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/levc/level_compiler.h"
#include "tools/source_names.h"

namespace {

bool read_whole(const char *path, std::string *text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--print") {
        std::string bytes;
        if (!read_whole(argv[2], &bytes)) {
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
    if (!read_whole(argv[1], &text)) {
        std::fprintf(stderr, "levc: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!levc::compile_level(text, data_relative_name(argv[1]), &bytes, &error)) {
        std::fprintf(stderr, "levc: %s\n", error.c_str());
        return 1;
    }
    std::string temporary = std::string(argv[2]) + ".tmp";
    FILE *out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "levc: cannot write \"%s\"\n", temporary.c_str());
        return 1;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = std::fflush(out) == 0 && written;
    written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "levc: cannot write \"%s\"\n", argv[2]);
        return 1;
    }
    return 0;
}
