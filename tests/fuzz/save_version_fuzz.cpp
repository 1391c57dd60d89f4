// libFuzzer entry for the save file's version record; the work is in
// save_version_fuzz_one.h, which the corpus test runs too.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/save_version_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!save_version_fuzz_one(data, size)) __builtin_trap();
    return 0;
}
