// libFuzzer entry for the save game reader; the work is in save_game_fuzz_one.h,
// which the corpus test runs too.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/save_game_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!save_game_fuzz_one(data, size)) __builtin_trap();
    return 0;
}
