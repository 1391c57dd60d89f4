// textc: compiles the quest texts, the rumors and the Oracle's texts.
//   textc quest <output> <class source>...
//   textc rumors <output> <source>
//   textc oracles <output> <source>
// The output is written to "<output>.tmp" and renamed, so a failed run
// leaves the old file as it was.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/source_names.h"
#include "tools/textc/text_compiler.h"
#include "tools/tool_files.h"

namespace {

bool read_source(const char *path, textc::source_file *out) {
    out->name = data_relative_name(path);
    return read_text_file(path, &out->text);
}

int usage() {
    std::fprintf(stderr, "usage: textc quest|rumors|oracles <output> <source>...\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 4) return usage();
    std::string mode = argv[1];
    std::vector<textc::source_file> sources;
    for (int i = 3; i < argc; ++i) {
        textc::source_file file;
        if (!read_source(argv[i], &file)) {
            std::fprintf(stderr, "textc: cannot read \"%s\"\n", argv[i]);
            return 1;
        }
        sources.push_back(std::move(file));
    }
    std::string compiled, error;
    bool ok;
    if (mode == "quest") ok = textc::compile_quest_texts(sources, true, &compiled, &error);
    else if ((mode == "rumors" || mode == "oracles") && sources.size() == 1)
        ok = mode == "rumors" ? textc::compile_rumors(sources[0], &compiled, &error)
                              : textc::compile_oracles(sources[0], &compiled, &error);
    else return usage();
    if (!ok) {
        std::fprintf(stderr, "textc: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes(compiled.begin(), compiled.end());
    if (!write_file_replacing(argv[2], bytes, &error)) {
        std::fprintf(stderr, "textc: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
