// descc: compiles the long descriptions into the game's file "data".
//   descc <descriptions.txt> <output>
// The output is written to "<output>.tmp" and renamed, so a failed run
// leaves the old file as it was.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/descc/description_compiler.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: descc <descriptions.txt> <output>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "descc: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string compiled, error;
    if (!descc::compile_descriptions(source, argv[1], &compiled, &error)) {
        std::fprintf(stderr, "descc: %s\n", error.c_str());
        return 1;
    }
    std::string temporary = std::string(argv[2]) + ".tmp";
    FILE *out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "descc: cannot write \"%s\"\n", temporary.c_str());
        return 1;
    }
    bool written = std::fwrite(compiled.data(), 1, compiled.size(), out) == compiled.size();
    written = std::fflush(out) == 0 && written;
    written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "descc: cannot write \"%s\"\n", argv[2]);
        return 1;
    }
    return 0;
}
