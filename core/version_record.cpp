// The version record's bytes: what this build writes, and the four words
// encoded and decoded. The build tools share it with the game.

#include <vector>

#include "core/bytes.h"
#include "core/version.h"

version_record this_build_version_record() {
    return version_record{this_version_number, this_feature_word, this_entity_count_word, this_structure_size_word};
}

void encode_version_record(const version_record &record, uint8_t bytes[version_record_size]) {
    std::vector<uint8_t> out;
    byte_writer writer{&out};
    writer.put_u32(record.version);
    writer.put_u32(record.features);
    writer.put_u32(record.entity_counts);
    writer.put_u32(record.structure_sizes);
    for (int i = 0; i < version_record_size; ++i) bytes[i] = out[i];
}

version_record decode_version_record(const uint8_t bytes[version_record_size]) {
    byte_reader reader(bytes, version_record_size);
    version_record record{};
    // Sixteen bytes always hold the four words.
    reader.get_u32(&record.version);
    reader.get_u32(&record.features);
    reader.get_u32(&record.entity_counts);
    reader.get_u32(&record.structure_sizes);
    return record;
}
