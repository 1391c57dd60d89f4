// libFuzzer entry for the options file named by the options variable; the
// work is in option_file_fuzz_one.h, which the corpus test runs too.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/option_file_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!option_file_fuzz_one(data, size)) __builtin_trap();
    return 0;
}
