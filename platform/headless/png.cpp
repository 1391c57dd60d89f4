// A small PNG writer and reader for frame dumps: 8-bit RGB, no interlace, one
// zlib stream. The reader accepts what the writer makes (and any other PNG of
// that shape with filter 0), which is all the tests compare.

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace {

// Most significant byte first, the order PNG uses for its numbers: a width of 640 (0x280) is
// appended as 00 00 02 80.
void put_u32(std::vector<uint8_t> &out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone, while the checksum covers the type and the data. That is why
// start is taken after the length has gone in. The type must have at least four characters.
void put_chunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put_u32(out, static_cast<uint32_t>(crc));
}

// The caller must have four readable bytes at p. Each byte is widened before its shift, so a high
// first byte cannot overflow a signed int.
uint32_t get_u32(const uint8_t *p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Returns false so that a caller can report and leave in one statement; a null error drops the
// text.
bool fail(std::string *error, const std::string &what) {
    if (error) *error = what;
    return false;
}

}  // namespace

bool write_png_file(const char *path, const uint32_t *pixels, int width, int height,
                    std::string *error) {
    if (width <= 0 || height <= 0) return fail(error, "bad frame size");
    std::vector<uint8_t> raw;
    // Each row takes one filter byte and three bytes per pixel: 640x432 needs 432 * 1921 = 829872
    // bytes.
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    // packed_size goes into compress2 as the room available and comes back as the length used, so
    // the buffer is cut to it afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    // The fastest level: frames are compared by their pixels, never by their
    // bytes, and a frame of the screen's few colours packs well even so.
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        return fail(error, "compression failed");
    packed.resize(packed_size);

    std::vector<uint8_t> file(png_signature, png_signature + 8);
    std::vector<uint8_t> header;
    put_u32(header, static_cast<uint32_t>(width));
    put_u32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit, RGB, deflate, filter 0, no interlace
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", packed);
    put_chunk(file, "IEND", {});

    // Written under a temporary name and renamed only when complete, so a failed write leaves an
    // earlier file at path as it was.
    std::string temp = std::string(path) + ".tmp";
    FILE *f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail(error, "cannot create " + temp);
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose stands first so that it runs even after a short write; it can also report a failure
    // to flush buffered data.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return fail(error, std::string("cannot write ") + path);
    }
    return true;
}

// width and height are set only on success, but pixels may already be overwritten when a bad row
// filter makes the read fail.
bool read_png_file(const char *path, std::vector<uint32_t> *pixels, int *width, int *height,
                   std::string *error) {
    FILE *f = std::fopen(path, "rb");
    if (!f) return fail(error, std::string("cannot open ") + path);
    std::vector<uint8_t> file;
    uint8_t block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) file.insert(file.end(), block, block + n);
    std::fclose(f);

    if (file.size() < 8 || std::memcmp(file.data(), png_signature, 8) != 0)
        return fail(error, "not a PNG file");
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> packed;
    size_t at = 8;
    bool ended = false;
    while (!ended) {
        // Twelve bytes is the smallest chunk: length, type and checksum around no data.
        if (file.size() - at < 12) return fail(error, "truncated PNG chunk");
        uint32_t len = get_u32(&file[at]);
        if (len > file.size() - at - 12) return fail(error, "PNG chunk runs past the end");
        const uint8_t *type = &file[at + 4];
        const uint8_t *data = &file[at + 8];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len != 13) return fail(error, "bad PNG header");
            w = get_u32(data);
            h = get_u32(data + 4);
            if (data[8] != 8 || data[9] != 2 || data[12] != 0)
                return fail(error, "only 8-bit RGB PNG files are read");
            // The limit keeps the unpacked size at or below 8192 * 24577 = 201334784 bytes, which
            // fits in 32 bits.
            if (w == 0 || h == 0 || w > 8192 || h > 8192) return fail(error, "bad PNG size");
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The compressed stream may be split over several chunks, so the pieces are joined in
            // file order before unpacking.
            packed.insert(packed.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        at += 12 + len;
    }
    // A header with zero width was refused above, so zero here means that none was found.
    if (w == 0) return fail(error, "PNG has no header");
    uLongf raw_size = static_cast<uLongf>(h) * (1 + 3 * static_cast<uLongf>(w));
    std::vector<uint8_t> raw(raw_size);
    // Holds the room on entry and the bytes produced on return; a stream that ends early is caught
    // by comparing it with raw_size.
    uLongf got = raw_size;
    if (uncompress(raw.data(), &got, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        got != raw_size)
        return fail(error, "damaged PNG image data");
    pixels->assign(static_cast<size_t>(w) * h, 0);
    for (uint32_t y = 0; y < h; ++y) {
        // Skips y whole rows, filter bytes included: at width 640, row 2 starts at byte 3842.
        const uint8_t *row = &raw[y * (1 + 3 * static_cast<size_t>(w))];
        if (row[0] != 0) return fail(error, "PNG row filters other than none are not read");
        for (uint32_t x = 0; x < w; ++x)
            (*pixels)[y * w + x] = (uint32_t{row[1 + 3 * x]} << 16) | (uint32_t{row[2 + 3 * x]} << 8) |
                                   row[3 + 3 * x];
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}
