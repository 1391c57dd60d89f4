// libFuzzer entry for the on-line help's description and key files; the
// work is in description_fuzz_one.h, which the corpus test runs too.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/description_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!description_fuzz_one(data, size)) __builtin_trap();
    return 0;
}
