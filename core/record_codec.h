#pragma once
// One pattern for every stored record: a single walk over the record's
// fields in stored order, written once as a template over the walker, serves
// the writer, the reader and the size check, so the three cannot drift apart.
//
//   template <class IO, class R> void walk_x_fields(IO &io, R &r) {
//       io.i8(r.x);
//       io.pad(1);
//       io.packed_u8(bit(r.cursed), bit(r.blessed), bits(r.erosion, 2));
//   }
//
// R is the record for reading and a const record for writing. The writer
// appends to a byte vector; the reader takes values from a byte range and
// remembers the first short read (`ok`), after which it leaves every field
// alone; the counter adds up the stored size.
//
// The one error convention of every reader of stored bytes: it returns false
// and puts one line saying what is wrong into *error (error may be null); the
// first failure is the one reported. set_codec_error formats that line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/bytes.h"

// A field of `width` bits inside a packed byte or word, packed from bit 0 up
// in the order the walk names them.
template <class T>
struct bit_span {
    T &value;
    int width;
};
template <class T>
constexpr bit_span<T> bit(T &value) {
    return {value, 1};
}
template <class T>
constexpr bit_span<T> bits(T &value, int width) {
    return {value, width};
}

namespace record_codec_detail {
constexpr uint32_t low_mask(int width) { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1; }

template <class... F>
uint32_t pack(const F &...fields) {
    uint32_t word = 0;
    int shift = 0;
    ((word |= (static_cast<uint32_t>(fields.value) & low_mask(fields.width)) << shift, shift += fields.width), ...);
    return word;
}

template <class F>
void unpack_one(uint32_t word, int &shift, const F &field) {
    using value_type = std::remove_cv_t<std::remove_reference_t<decltype(field.value)>>;
    field.value = static_cast<value_type>((word >> shift) & low_mask(field.width));
    shift += field.width;
}

template <class... F>
void unpack(uint32_t word, const F &...fields) {
    int shift = 0;
    (unpack_one(word, shift, fields), ...);
}
}  // namespace record_codec_detail

struct field_writer {
    byte_writer w;

    void i8(int8_t v) { w.put_i8(v); }
    void u8(uint8_t v) { w.put_u8(v); }
    void ch(char v) { w.put_u8(static_cast<uint8_t>(v)); }
    void i16(int16_t v) { w.put_i16(v); }
    void u16(uint16_t v) { w.put_u16(v); }
    void i32(int32_t v) { w.put_i32(v); }
    void u32(uint32_t v) { w.put_u32(v); }
    // A truth value in one byte (1 or 0).
    void flag(bool v) { w.put_u8(v ? 1 : 0); }
    void pad(size_t n) { w.put_zeros(n); }
    void bytes(const int8_t *v, size_t n) { w.put_bytes(v, n); }
    void bytes(const uint8_t *v, size_t n) { w.put_bytes(v, n); }
    void bytes(const char *v, size_t n) { w.put_bytes(v, n); }
    // A zero-terminated text in a fixed field: the last byte is always 0.
    void text(const char *v, size_t n) {
        if (n == 0) return;
        w.put_bytes(v, n - 1);
        w.put_u8(0);
    }
    void text(const uint8_t *v, size_t n) { text(reinterpret_cast<const char *>(v), n); }
    template <class... F>
    void packed_u8(const F &...fields) {
        w.put_u8(static_cast<uint8_t>(record_codec_detail::pack(fields...)));
    }
    template <class... F>
    void packed_u16(const F &...fields) {
        w.put_u16(static_cast<uint16_t>(record_codec_detail::pack(fields...)));
    }
};

struct field_reader {
    byte_reader r;
    bool ok = true;

    void i8(int8_t &v) { ok = ok && r.get_i8(&v); }
    void u8(uint8_t &v) { ok = ok && r.get_u8(&v); }
    void ch(char &v) {
        uint8_t b = 0;
        if ((ok = ok && r.get_u8(&b))) v = static_cast<char>(b);
    }
    void i16(int16_t &v) { ok = ok && r.get_i16(&v); }
    void u16(uint16_t &v) { ok = ok && r.get_u16(&v); }
    void i32(int32_t &v) { ok = ok && r.get_i32(&v); }
    void u32(uint32_t &v) { ok = ok && r.get_u32(&v); }
    void flag(bool &v) {
        uint8_t b = 0;
        if ((ok = ok && r.get_u8(&b))) v = b != 0;
    }
    void pad(size_t n) { ok = ok && r.skip(n); }
    void bytes(int8_t *v, size_t n) { ok = ok && r.get_bytes(v, n); }
    void bytes(uint8_t *v, size_t n) { ok = ok && r.get_bytes(v, n); }
    void bytes(char *v, size_t n) { ok = ok && r.get_bytes(v, n); }
    // The stored bytes as they are; the caller checks the terminating zero.
    void text(char *v, size_t n) { ok = ok && r.get_bytes(v, n); }
    void text(uint8_t *v, size_t n) { ok = ok && r.get_bytes(v, n); }
    template <class... F>
    void packed_u8(const F &...fields) {
        uint8_t b = 0;
        if ((ok = ok && r.get_u8(&b))) record_codec_detail::unpack(b, fields...);
    }
    template <class... F>
    void packed_u16(const F &...fields) {
        uint16_t b = 0;
        if ((ok = ok && r.get_u16(&b))) record_codec_detail::unpack(b, fields...);
    }
};

// Adds up the stored size of a walk without writing anything; it works at
// compile time, so that each owner checks its walk against the documented
// size of its record (see walked_size).
struct field_counter {
    size_t size = 0;

    constexpr void i8(int8_t) { size += 1; }
    constexpr void u8(uint8_t) { size += 1; }
    constexpr void ch(char) { size += 1; }
    constexpr void i16(int16_t) { size += 2; }
    constexpr void u16(uint16_t) { size += 2; }
    constexpr void i32(int32_t) { size += 4; }
    constexpr void u32(uint32_t) { size += 4; }
    constexpr void flag(bool) { size += 1; }
    constexpr void pad(size_t n) { size += n; }
    template <class T>
    constexpr void bytes(const T *, size_t n) {
        size += n;
    }
    template <class T>
    constexpr void text(const T *, size_t n) {
        size += n;
    }
    template <class... F>
    constexpr void packed_u8(const F &...) {
        size += 1;
    }
    template <class... F>
    constexpr void packed_u16(const F &...) {
        size += 2;
    }
};

// The stored size of a record type by its walk, which is called with a
// Counter and a value-initialised record:
//   static_assert(walked_size<trap_record>([](auto &io, auto &t) { walk_trap_fields(io, t); }) == 16);
// Counter is field_counter or one derived from it that counts a walker's own
// field kinds.
template <class R, class Counter = field_counter, class Walk>
constexpr size_t walked_size(Walk walk) {
    Counter counter;
    R record{};
    walk(counter, record);
    return counter.size;
}

// Writes a formatted line into *error (nothing when error is null); always
// false, so that a reader can `return set_codec_error(...)`.
bool set_codec_error(std::string *error, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Whether a fixed text field holds its terminating zero.
bool text_terminated(const char *text, size_t n);
