// libFuzzer entry for the special-level reader; the work is in
// special_level_fuzz_one.h, which the corpus test runs too.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/special_level_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!special_level_fuzz_one(data, size)) __builtin_trap();
    return 0;
}
