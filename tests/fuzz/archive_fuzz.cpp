// libFuzzer entry for the archive directory reader; the work is in
// archive_fuzz_one.h, which the corpus test runs too.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/archive_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!archive_fuzz_one(data, size)) __builtin_trap();
    return 0;
}
