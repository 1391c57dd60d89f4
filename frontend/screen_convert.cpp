// The converters that turn the three planes into the window's 32-bit bitmap.
//
// Each plane byte is spread by a small table into four 2-bit fields, one per
// pair of neighbouring pixels; the three planes' fields together give a
// 6-bit index into the palette mode's table of pixel pairs, so one lookup
// gives two pixels, and two lookups make one 16-byte store. The work is
// spelled out so that it stays the same at every optimisation level: no
// loop is left for a compiler to turn into gathers, which cost several
// times more than they save here.
// This file depends on nothing but the screen's sizes, so the converter
// benchmark builds it at more than one optimisation level.

#include <cstring>

#include "frontend/screen.h"

namespace {

// The colour of one pixel from its three plane bits, through the channel
// masks of each palette mode.
constexpr uint32_t pixel_colour(int mode, bool p0, bool p1, bool p2) {
    bool white = p1 && p2;
    bool only_p0 = p0 && !p1 && !p2;
    bool none = !p0 && !p1 && !p2;
    bool red, green, blue;
    if (mode == 0) {
        blue = none || white;
        red = p2 || only_p0;
        green = white || only_p0;
    } else if (mode == 1) {
        blue = none || white;
        red = p2;
        green = white || only_p0;
    } else {
        blue = white || only_p0;
        red = p2 || only_p0;
        green = p1 == p2;
    }
    return (red ? 0xFF0000u : 0) | (green ? 0x00FF00u : 0) | (blue ? 0x0000FFu : 0);
}

// Index bits: 0-1 P0, 2-3 P1, 4-5 P2; of each pair the higher bit is the left pixel.
struct pair_tables {
    uint32_t spread[3][256];       // plane, byte -> its four pairs' fields, leftmost in the low byte
    uint32_t pairs[3][64][2];      // palette mode, index -> left and right pixel
};

constexpr pair_tables make_pair_tables() {
    pair_tables t{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 4; ++k)
            for (int plane = 0; plane < 3; ++plane)
                t.spread[plane][b] |= static_cast<uint32_t>((b >> (6 - 2 * k)) & 3) << (8 * k + 2 * plane);
    for (int mode = 0; mode < 3; ++mode)
        for (int index = 0; index < 64; ++index)
            for (int side = 0; side < 2; ++side) {
                int bit = 1 - side;
                t.pairs[mode][index][side] = pixel_colour(mode, (index >> bit) & 1, (index >> (2 + bit)) & 1,
                                                          (index >> (4 + bit)) & 1);
            }
    return t;
}
constexpr pair_tables tables = make_pair_tables();

// Two pairs make one 16-byte store (a vector type that GCC and Clang give
// every target); twice writes the row below as well (raster mode Double).
typedef uint64_t two_pairs __attribute__((vector_size(16)));

template <bool twice>
inline void store_pairs(uint32_t *out, const uint32_t *left, const uint32_t *right) {
    uint64_t a, b;
    std::memcpy(&a, left, sizeof a);
    std::memcpy(&b, right, sizeof b);
    two_pairs both = {a, b};
    std::memcpy(out, &both, sizeof both);
    if constexpr (twice) std::memcpy(out + bitmap_width, &both, sizeof both);
}

template <bool twice>
[[gnu::always_inline]] inline void convert_bytes(const uint8_t *p0, const uint8_t *p1, const uint8_t *p2, int count,
                                                 const uint32_t (*pairs)[2], uint32_t *out) {
    for (int x = 0; x < count; ++x, out += 8) {
        uint32_t fields = tables.spread[0][p0[x]] | tables.spread[1][p1[x]] | tables.spread[2][p2[x]];
        store_pairs<twice>(out, pairs[fields & 0xFF], pairs[(fields >> 8) & 0xFF]);
        store_pairs<twice>(out + 4, pairs[(fields >> 16) & 0xFF], pairs[fields >> 24]);
    }
}

}  // namespace

void convert_plane_bytes(const uint8_t planes[3][plane_bytes], uint32_t *pixels, int mode, bool skip, int row,
                         int first, int count) {
    if (mode < 0 || mode > 2) mode = 0;
    if (row < 0 || row >= screen_height || first < 0 || count <= 0 || first + count > plane_row_bytes) return;
    size_t at = static_cast<size_t>(row) * plane_row_bytes + first;
    uint32_t *out = pixels + static_cast<size_t>(2 * row) * bitmap_width + 8 * first;
    if (skip) convert_bytes<false>(planes[0] + at, planes[1] + at, planes[2] + at, count, tables.pairs[mode], out);
    else convert_bytes<true>(planes[0] + at, planes[1] + at, planes[2] + at, count, tables.pairs[mode], out);
}

namespace {

// The bytes of one plane row whose bits are set, as runs; a gap of two bytes
// or less is converted with the runs beside it, cheaper than starting a run
// anew, and bytes close together (a tile's row, a number) make one run,
// whatever lies between.
template <bool twice>
inline void convert_row_set(const uint8_t planes[3][plane_bytes], uint32_t *pixels, const uint32_t (*pairs)[2],
                            int row, const uint64_t bytes[2]) {
    size_t base = static_cast<size_t>(row) * plane_row_bytes;
    uint32_t *out = pixels + static_cast<size_t>(2 * row) * bitmap_width;
    auto convert = [&](int first, int end) {
        size_t at = base + static_cast<size_t>(first);
        convert_bytes<twice>(planes[0] + at, planes[1] + at, planes[2] + at, end - first, pairs, out + 8 * first);
    };
    uint64_t low = bytes[0], high = bytes[1] & ((uint64_t{1} << (plane_row_bytes - 64)) - 1);
    if (!(low | high)) return;
    constexpr int one_run_span = 16;
    int lowest = low ? __builtin_ctzll(low) : 64 + __builtin_ctzll(high);
    int highest = high ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(low);
    if (highest - lowest < one_run_span) {
        convert(lowest, highest + 1);
        return;
    }
    constexpr int longest_gap = 2;
    int first = -1, end = -1;
    for (int w = 0; w < 2; ++w) {
        uint64_t word = w == 0 ? low : high;
        while (word) {
            int start = __builtin_ctzll(word);
            uint64_t rest = ~(word >> start);
            int length = rest ? __builtin_ctzll(rest) : 64 - start;
            int from = 64 * w + start, to = from + length;
            if (first >= 0 && from - end <= longest_gap) {
                end = to;
            } else {
                if (first >= 0) convert(first, end);
                first = from;
                end = to;
            }
            word = start + length >= 64 ? 0 : word & (~uint64_t{0} << (start + length));
        }
    }
    if (first >= 0) convert(first, end);
}

template <bool twice>
void convert_row_sets(const uint8_t planes[3][plane_bytes], uint32_t *pixels, const uint32_t (*pairs)[2],
                      const uint64_t rows[plane_row_words], const uint64_t bytes[screen_height][2]) {
    for (int w = 0; w < plane_row_words; ++w)
        for (uint64_t left = rows[w]; left; left &= left - 1) {
            int row = 64 * w + __builtin_ctzll(left);
            if (row >= screen_height) return;
            convert_row_set<twice>(planes, pixels, pairs, row, bytes[row]);
        }
}

}  // namespace

void convert_plane_byte_sets(const uint8_t planes[3][plane_bytes], uint32_t *pixels, int mode, bool skip,
                             const uint64_t rows[plane_row_words], const uint64_t bytes[screen_height][2]) {
    if (mode < 0 || mode > 2) mode = 0;
    if (skip) convert_row_sets<false>(planes, pixels, tables.pairs[mode], rows, bytes);
    else convert_row_sets<true>(planes, pixels, tables.pairs[mode], rows, bytes);
}

void convert_planes(const uint8_t planes[3][plane_bytes], uint32_t *pixels, int mode, bool skip) {
    for (int row = 0; row < screen_height; ++row) convert_plane_bytes(planes, pixels, mode, skip, row, 0, plane_row_bytes);
}
