// The plane converters against a plain copy of the whole 640x432 bitmap
// (1,105,920 bytes): every present converts the whole screen, so each
// converter should stay within three times the copy.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/bitmap_copy_baseline.h"
#include "frontend/screen.h"

namespace {

void fill_planes() {
    std::mt19937 random(7);
    for (auto &plane : screen_planes)
        for (uint8_t &b : plane) b = static_cast<uint8_t>(random());
}

void converter(benchmark::State &state) {
    int mode = static_cast<int>(state.range(0));
    bool skip = state.range(1) != 0;
    fill_planes();
    std::vector<uint32_t> pixels(bitmap_pixels);
    for (auto _ : state) {
        convert_planes(screen_planes, pixels.data(), mode, skip);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bitmap_pixels * int64_t{sizeof(uint32_t)});
}
BENCHMARK(converter)->ArgNames({"mode", "skip"})->ArgsProduct({{0, 1, 2}, {0, 1}});

}  // namespace
