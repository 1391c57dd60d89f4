// libFuzzer entry for the recovery of an interrupted game; the work is in
// recovery_fuzz_one.h, which the corpus test runs too.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/recovery_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!recovery_fuzz_one(data, size)) __builtin_trap();
    return 0;
}
