#pragma once
// The little-endian writer and reader that every binary file of the game
// goes through. Records are written field by field with these, never copied
// from memory whole, so the file layout does not depend on the compiler's
// struct layout or the host's byte order.
//
// The writer appends to a byte vector. The reader walks a byte range; every
// get_* returns false and consumes nothing when too few bytes remain, so a
// caller checks each read and reports a short or damaged file itself.

#include <cstddef>
#include <cstdint>
#include <vector>

struct byte_writer {
    std::vector<uint8_t> *out;

    void put_u8(uint8_t v) { out->push_back(v); }
    void put_i8(int8_t v) { put_u8(static_cast<uint8_t>(v)); }
    void put_u16(uint16_t v);
    void put_i16(int16_t v) { put_u16(static_cast<uint16_t>(v)); }
    void put_u32(uint32_t v);
    void put_i32(int32_t v) { put_u32(static_cast<uint32_t>(v)); }
    void put_bytes(const void *data, size_t n);
    // n zero bytes: the padding of a fixed layout.
    void put_zeros(size_t n) { out->insert(out->end(), n, 0); }
};

struct byte_reader {
    const uint8_t *data;
    size_t size;
    size_t pos;

    byte_reader(const uint8_t *d, size_t n) : data(d), size(n), pos(0) {}

    size_t remaining() const { return size - pos; }
    bool get_u8(uint8_t *v);
    bool get_i8(int8_t *v);
    bool get_u16(uint16_t *v);
    bool get_i16(int16_t *v);
    bool get_u32(uint32_t *v);
    bool get_i32(int32_t *v);
    // Copies n bytes to dst.
    bool get_bytes(void *dst, size_t n);
    // Steps over n bytes (padding, or a field the caller does not keep).
    bool skip(size_t n);
};
