// mkarchive: packs data files into the game's data archive.
//   mkarchive <archive> <file>...
// Each member is named by its file's base name. The archive is written to
// "<archive>.tmp" and renamed, so a failed run leaves the old archive intact.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/mkarchive/archive_pack.h"

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkarchive <archive> <file>...\n");
        return 2;
    }
    std::vector<std::string> paths(argv + 2, argv + argc);
    std::string error;
    if (!pack_archive(argv[1], paths, &error)) {
        std::fprintf(stderr, "mkarchive: %s; \"%s\" is not written\n", error.c_str(), argv[1]);
        return 1;
    }
    return 0;
}
