// The plane converters against a plain copy of what they write: the whole
// 640x432 bitmap (1,105,920 bytes) in raster mode Double, its 216 even rows
// in Skip. A whole conversion, in every palette and raster mode, should stay
// within twice its copy. The same program is built twice, at the players'
// optimisation level and at -O3, and `make bench` runs them one after the
// other, so a compiler's choice cannot hide a slow path.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/bitmap_copy_baseline.h"
#include "frontend/screen.h"

namespace {

uint8_t planes[3][plane_bytes];

void fill_planes() {
    std::mt19937 random(7);
    for (auto &plane : planes)
        for (uint8_t &b : plane) b = static_cast<uint8_t>(random());
}

void converter(benchmark::State &state) {
    int mode = static_cast<int>(state.range(0));
    bool skip = state.range(1) != 0;
    fill_planes();
    std::vector<uint32_t> pixels(bitmap_pixels);
    for (auto _ : state) {
        convert_planes(planes, pixels.data(), mode, skip);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
#ifdef TROX_BENCH_LABEL
    state.SetLabel(TROX_BENCH_LABEL);
#endif
    int64_t written = (skip ? bitmap_pixels / 2 : bitmap_pixels) * int64_t{sizeof(uint32_t)};
    state.SetBytesProcessed(state.iterations() * written);
}
BENCHMARK(converter)->ArgNames({"mode", "skip"})->ArgsProduct({{0, 1, 2}, {0, 1}});

}  // namespace
