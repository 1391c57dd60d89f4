// Fuzz entry for the option parser and the configuration-file reader.
//
// The first byte chooses how the rest is read: bit 2 set, as the lines of a
// configuration file; otherwise as an option text, with bit 0 meaning before
// the game starts (else during play) and bit 1 meaning from the file. Every
// input starts from the defaults of setup_options, with every file area
// pointed at a folder that does not exist, so nothing is read or written.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/config_file.h"
#include "core/options.h"
#include "frontend/window_port.h"
#include "tests/fuzz/option_fuzz_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    option_fuzz::start_fresh();
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const size_t length = size - 1;
    char *text = static_cast<char *>(std::malloc(length + 1));
    if (!text) return 0;
    std::memcpy(text, data + 1, length);
    text[length] = '\0';
    if (mode & 4) {
        if (length > 0) {
            if (FILE *file = fmemopen(text, length, "r")) {
                read_config_lines(file);
                std::fclose(file);
            }
        }
    } else {
        iflags.windows_ready = !(mode & 1);
        apply_option_string(text, (mode & 1) != 0, (mode & 2) != 0);
    }
    std::free(text);
    option_fuzz::start_fresh();
    return 0;
}
