// libFuzzer entry for the score list reader; the work is in
// score_file_fuzz_one.h, which the corpus test runs too.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/score_file_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!score_file_fuzz_one(data, size)) __builtin_trap();
    return 0;
}
