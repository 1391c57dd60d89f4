// libFuzzer entry for the level file reader; the work is in level_file_fuzz_one.h,
// which the corpus test runs too.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/level_file_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!level_file_fuzz_one(data, size)) __builtin_trap();
    return 0;
}
