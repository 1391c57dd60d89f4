// Encoding and decoding of the dungeon description's records, field by
// field in their documented byte order.

#include "dungeon/dungeon_file.h"

#include <cstring>

#include "core/bytes.h"
#include "core/record_codec.h"

namespace {

// A name of 24 or more bytes fills the field with no terminating zero; a shorter one is padded
// with zeros, so the bytes written depend on the name alone.
void put_name(byte_writer &out, const char *name) {
    // At most the field's 24 bytes of the name are read.
    char field[record_name_size] = {};
    std::memcpy(field, name, strnlen(name, record_name_size));
    out.put_bytes(field, record_name_size);
}

// The flag is only ever lowered here, so one flag can gather the result over all the names of a
// record. Byte 23 is overwritten with zero in any case, which cuts an unterminated name to 23
// characters.
bool get_name(byte_reader &in, char *name, bool *terminated) {
    if (!in.get_bytes(name, record_name_size)) return false;
    if (!std::memchr(name, 0, record_name_size)) *terminated = false;
    name[record_name_size - 1] = 0;
    return true;
}

// The records' walkers: the common field walkers and the 24-byte name fields.
struct record_writer : field_writer {
    void name(const char *text) { put_name(w, text); }
};

// Once ok is false, further names are skipped, so a failed read cannot be hidden by a later one.
struct record_reader : field_reader {
    bool terminated = true;
    void name(char *text) { ok = ok && get_name(r, text, &terminated); }
};

// One walk serves writing, reading and counting, so the order of these calls is the file format.
// The sizes add up to 24 + 24 + 2 + 2 + 5 * 4 + 1 + 3 = 76.
template <class IO, class R>
constexpr void walk_dungeon_record(IO &io, R &r) {
    io.name(r.name);
    io.name(r.prefix);
    io.i16(r.level_base);
    io.i16(r.level_random);
    io.i32(r.flags);
    io.i32(r.chance);
    io.i32(r.level_records);
    io.i32(r.branch_records);
    io.i32(r.entry_level);
    io.ch(r.bones_letter);
    io.pad(3);
}

// Here the sum is 24 + 2 + 2 + 4 * 4 + 1 + 3 = 48.
template <class IO, class R>
constexpr void walk_level_record(IO &io, R &r) {
    io.name(r.name);
    io.i16(r.base);
    io.i16(r.random_range);
    io.i32(r.chance);
    io.i32(r.variant_count);
    io.i32(r.chain);
    io.i32(r.flags);
    io.ch(r.bones_letter);
    io.pad(3);
}

template <class IO, class R>
constexpr void walk_branch_record(IO &io, R &r) {
    io.name(r.name);
    io.i16(r.base);
    io.i16(r.random_range);
    io.i32(r.chain);
    io.i32(r.type);
    io.i32(r.up);
}

// Adds up sizes without touching data, which lets the walks be checked against the header's
// constants at compile time.
struct record_counter : field_counter {
    constexpr void name(const char *) { size += record_name_size; }
};
static_assert(walked_size<dungeon_record, record_counter>([](auto &io, auto &r) { walk_dungeon_record(io, r); }) ==
              dungeon_record_size);
static_assert(walked_size<level_record, record_counter>([](auto &io, auto &r) { walk_level_record(io, r); }) ==
              level_record_size);
static_assert(walked_size<branch_record, record_counter>([](auto &io, auto &r) { walk_branch_record(io, r); }) ==
              branch_record_size);

// The size is tested before anything is written, so too short an input leaves the record as it
// was. The reader's position and the names flag are handed back only after the whole walk
// succeeded.
template <class R, class Walk>
bool decode_record(byte_reader &in, size_t size, R *record, bool *names_terminated, Walk walk) {
    if (in.remaining() < size) return false;
    *record = R{};
    // The inner braces fill the field_reader base; terminated keeps its default of true.
    record_reader io{{in}};
    walk(io, *record);
    if (!io.ok) return false;
    in = io.r;
    *names_terminated = io.terminated;
    return true;
}

}  // namespace

void encode_dungeon_record(byte_writer &out, const dungeon_record &record) {
    record_writer io{{out}};
    walk_dungeon_record(io, record);
}

void encode_level_record(byte_writer &out, const level_record &record) {
    record_writer io{{out}};
    walk_level_record(io, record);
}

void encode_branch_record(byte_writer &out, const branch_record &record) {
    record_writer io{{out}};
    walk_branch_record(io, record);
}

bool decode_dungeon_record(byte_reader &in, dungeon_record *record, bool *names_terminated) {
    return decode_record(in, dungeon_record_size, record, names_terminated,
                         [](record_reader &io, dungeon_record &r) { walk_dungeon_record(io, r); });
}

bool decode_level_record(byte_reader &in, level_record *record, bool *names_terminated) {
    return decode_record(in, level_record_size, record, names_terminated,
                         [](record_reader &io, level_record &r) { walk_level_record(io, r); });
}

bool decode_branch_record(byte_reader &in, branch_record *record, bool *names_terminated) {
    return decode_record(in, branch_record_size, record, names_terminated,
                         [](record_reader &io, branch_record &r) { walk_branch_record(io, r); });
}
