// libFuzzer entry for the bones file reader; the work is in bones_fuzz_one.h,
// which the corpus test runs too.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/bones_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!bones_fuzz_one(data, size)) __builtin_trap();
    return 0;
}
