#pragma once
// The baseline every drawing benchmark is read against: a plain copy of the
// whole 640x432 32-bit bitmap (1,105,920 bytes), registered as "plain_copy"
// in each program that includes this, so both run in the same process.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "frontend/screen.h"

inline void plain_copy(benchmark::State &state) {
    std::vector<uint32_t> from(bitmap_pixels, 0x00FF00FF), to(bitmap_pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bitmap_pixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bitmap_pixels * int64_t{sizeof(uint32_t)});
}
BENCHMARK(plain_copy);
