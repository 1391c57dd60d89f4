// Encoding and decoding of the dungeon description's records, field by
// field in their documented byte order.

#include "dungeon/dungeon_file.h"

#include <cstring>

#include "core/bytes.h"

namespace {

void put_name(byte_writer &out, const char *name) {
    // At most the field's 24 bytes of the name are read.
    char field[record_name_size] = {};
    std::memcpy(field, name, strnlen(name, record_name_size));
    out.put_bytes(field, record_name_size);
}

bool get_name(byte_reader &in, char *name, bool *terminated) {
    if (!in.get_bytes(name, record_name_size)) return false;
    if (!std::memchr(name, 0, record_name_size)) *terminated = false;
    name[record_name_size - 1] = 0;
    return true;
}

bool get_letter(byte_reader &in, char *letter) {
    uint8_t byte = 0;
    if (!in.get_u8(&byte)) return false;
    *letter = static_cast<char>(byte);
    return true;
}

}  // namespace

void encode_dungeon_record(byte_writer &out, const dungeon_record &record) {
    put_name(out, record.name);
    put_name(out, record.prefix);
    out.put_i16(record.level_base);
    out.put_i16(record.level_random);
    out.put_i32(record.flags);
    out.put_i32(record.chance);
    out.put_i32(record.level_records);
    out.put_i32(record.branch_records);
    out.put_i32(record.entry_level);
    out.put_u8(static_cast<uint8_t>(record.bones_letter));
    out.put_zeros(3);
}

void encode_level_record(byte_writer &out, const level_record &record) {
    put_name(out, record.name);
    out.put_i16(record.base);
    out.put_i16(record.random_range);
    out.put_i32(record.chance);
    out.put_i32(record.variant_count);
    out.put_i32(record.chain);
    out.put_i32(record.flags);
    out.put_u8(static_cast<uint8_t>(record.bones_letter));
    out.put_zeros(3);
}

void encode_branch_record(byte_writer &out, const branch_record &record) {
    put_name(out, record.name);
    out.put_i16(record.base);
    out.put_i16(record.random_range);
    out.put_i32(record.chain);
    out.put_i32(record.type);
    out.put_i32(record.up);
}

bool decode_dungeon_record(byte_reader &in, dungeon_record *record, bool *names_terminated) {
    if (in.remaining() < static_cast<size_t>(dungeon_record_size)) return false;
    *record = dungeon_record{};
    *names_terminated = true;
    return get_name(in, record->name, names_terminated) && get_name(in, record->prefix, names_terminated) &&
           in.get_i16(&record->level_base) && in.get_i16(&record->level_random) && in.get_i32(&record->flags) &&
           in.get_i32(&record->chance) && in.get_i32(&record->level_records) &&
           in.get_i32(&record->branch_records) && in.get_i32(&record->entry_level) &&
           get_letter(in, &record->bones_letter) && in.skip(3);
}

bool decode_level_record(byte_reader &in, level_record *record, bool *names_terminated) {
    if (in.remaining() < static_cast<size_t>(level_record_size)) return false;
    *record = level_record{};
    *names_terminated = true;
    return get_name(in, record->name, names_terminated) && in.get_i16(&record->base) &&
           in.get_i16(&record->random_range) && in.get_i32(&record->chance) &&
           in.get_i32(&record->variant_count) && in.get_i32(&record->chain) && in.get_i32(&record->flags) &&
           get_letter(in, &record->bones_letter) && in.skip(3);
}

bool decode_branch_record(byte_reader &in, branch_record *record, bool *names_terminated) {
    if (in.remaining() < static_cast<size_t>(branch_record_size)) return false;
    *record = branch_record{};
    *names_terminated = true;
    return get_name(in, record->name, names_terminated) && in.get_i16(&record->base) &&
           in.get_i16(&record->random_range) && in.get_i32(&record->chain) && in.get_i32(&record->type) &&
           in.get_i32(&record->up);
}
