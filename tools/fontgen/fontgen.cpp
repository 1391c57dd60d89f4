// fontgen: turns the font's text art into the C++ table behind frontend/font.h.
//
//   fontgen <font.txt> <out.cpp>
//
// On any problem it prints "fontgen: <file>:<line>: <what is wrong>" (or
// "fontgen: <file>: ..." for problems with no line) and exits with 1. The
// output is written to <out.cpp>.tmp and renamed into place, so a failed run
// never leaves a partial table behind.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/fontgen/font_source.h"
#include "tools/source_names.h"

namespace {

int fail(const std::string &file, const std::string &what) {
    std::fprintf(stderr, "fontgen: %s: %s\n", file.c_str(), what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontgen <font.txt> <out.cpp>\n");
        return 1;
    }
    const std::string source_path = argv[1];
    const std::string out_path = argv[2];

    std::error_code ec;
    if (std::filesystem::is_directory(source_path, ec)) return fail(source_path, "is a directory");
    std::ifstream in(source_path, std::ios::binary);
    if (!in) return fail(source_path, std::string("cannot open: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return fail(source_path, "read error");

    font_table glyphs{};
    font_source_error error;
    if (!parse_font_source(text.str(), &glyphs, &error)) {
        return fail(source_path + ":" + std::to_string(error.line), error.message);
    }

    const std::string tmp_path = out_path + ".tmp";
    const std::string output = format_font_table(glyphs, data_relative_name(source_path));
    std::FILE *out = std::fopen(tmp_path.c_str(), "wb");
    if (!out) return fail(tmp_path, std::string("cannot create: ") + std::strerror(errno));
    bool written = std::fwrite(output.data(), 1, output.size(), out) == output.size();
    written = std::fclose(out) == 0 && written;
    if (!written) {
        std::remove(tmp_path.c_str());
        return fail(tmp_path, "write error");
    }
    if (std::rename(tmp_path.c_str(), out_path.c_str()) != 0) {
        int saved = errno;
        std::remove(tmp_path.c_str());
        return fail(out_path, std::string("cannot rename the output into place: ") +
                                  std::strerror(saved));
    }
    return 0;
}
