// descc: compiles the long descriptions into the game's file "data".
//   descc <descriptions.txt> <output>
// The output is written to "<output>.tmp" and renamed, so a failed run
// leaves the old file as it was.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/descc/description_compiler.h"
#include "tools/tool_files.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: descc <descriptions.txt> <output>\n");
        return 2;
    }
    std::string source;
    if (!read_text_file(argv[1], &source)) {
        std::fprintf(stderr, "descc: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    std::string compiled, error;
    if (!descc::compile_descriptions(source, argv[1], &compiled, &error)) {
        std::fprintf(stderr, "descc: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes(compiled.begin(), compiled.end());
    if (!write_file_replacing(argv[2], bytes, &error)) {
        std::fprintf(stderr, "descc: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
