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

// The yardstick of raster mode Skip, whose converters write only the even
// rows: a plain copy of those 216 rows (552,960 bytes).
inline void plain_copy_of_the_skip_rows(benchmark::State &state) {
    std::vector<uint32_t> from(bitmap_pixels, 0x00FF00FF), to(bitmap_pixels);
    for (auto _ : state) {
        for (int row = 0; row < bitmap_height; row += 2)
            std::memcpy(to.data() + row * bitmap_width, from.data() + row * bitmap_width, bitmap_width * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (bitmap_pixels / 2) * int64_t{sizeof(uint32_t)});
}
BENCHMARK(plain_copy_of_the_skip_rows);
