/*
 * Turns integers into bytes, lowest first, and back again by shifting. Writers append to the
 * caller's vector; readers check the bytes left, then decode at pos and advance it. The signed
 * readers go through the unsigned ones of the same width, so the bounds check and the step forward
 * happen there.
 */
#include "core/bytes.h"

#include <cstring>

void byte_writer::put_u16(uint16_t v) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    out->insert(out->end(), bytes, bytes + 2);
}

void byte_writer::put_u32(uint32_t v) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
    out->insert(out->end(), bytes, bytes + 4);
}

void byte_writer::put_bytes(const void *src, size_t n) {
    // With nothing to write, src is not touched and may be null.
    if (n == 0) return;
    const uint8_t *p = static_cast<const uint8_t *>(src);
    out->insert(out->end(), p, p + n);
}

bool byte_reader::get_u8(uint8_t *v) {
    if (remaining() < 1) return false;
    *v = data[pos++];
    return true;
}

bool byte_reader::get_i8(int8_t *v) {
    uint8_t u;
    if (!get_u8(&u)) return false;
    *v = static_cast<int8_t>(u);
    return true;
}

bool byte_reader::get_u16(uint16_t *v) {
    if (remaining() < 2) return false;
    *v = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return true;
}

bool byte_reader::get_i16(int16_t *v) {
    uint16_t u;
    if (!get_u16(&u)) return false;
    *v = static_cast<int16_t>(u);
    return true;
}

bool byte_reader::get_u32(uint32_t *v) {
    if (remaining() < 4) return false;
    uint32_t r = 0;
    // Works from the highest byte down: 78 56 34 12 in the file becomes 0x12345678.
    for (int i = 3; i >= 0; --i) r = (r << 8) | data[pos + i];
    *v = r;
    pos += 4;
    return true;
}

bool byte_reader::get_i32(int32_t *v) {
    uint32_t u;
    if (!get_u32(&u)) return false;
    *v = static_cast<int32_t>(u);
    return true;
}

bool byte_reader::get_bytes(void *dst, size_t n) {
    // Comparing with the bytes left avoids pos + n, which could wrap round for a huge n.
    if (remaining() < n) return false;
    if (n > 0) std::memcpy(dst, data + pos, n);
    pos += n;
    return true;
}

bool byte_reader::skip(size_t n) {
    if (remaining() < n) return false;
    pos += n;
    return true;
}
