// The executable's entry: the command line is given to the front end as one
// line, words holding blanks quoted, as the shell splits it again.

#include <cstring>
#include <string>

#include "frontend/process_entry.h"

int main(int argc, char **argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        bool quote = argv[i][0] == '\0' || std::strpbrk(argv[i], " \t\r\n\v\f") != nullptr;
        if (quote) line += '"';
        line += argv[i];
        if (quote) line += '"';
    }
    return process_entry(line.c_str());
}
