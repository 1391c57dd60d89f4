// The version record's bytes: what this build writes, and the four words
// encoded and decoded. The build tools share it with the game.

#include <vector>

#include "core/bytes.h"
#include "core/record_codec.h"
#include "core/version.h"

version_record this_build_version_record() {
    return version_record{this_version_number, this_feature_word, this_entity_count_word, this_structure_size_word};
}

namespace {

template <class IO, class R>
constexpr void walk_version_fields(IO &io, R &r) {
    io.u32(r.version);
    io.u32(r.features);
    io.u32(r.entity_counts);
    io.u32(r.structure_sizes);
}
static_assert(walked_size<version_record>([](auto &io, auto &r) { walk_version_fields(io, r); }) ==
              version_record_size);

}  // namespace

void encode_version_record(const version_record &record, uint8_t bytes[version_record_size]) {
    std::vector<uint8_t> out;
    field_writer io{byte_writer{&out}};
    walk_version_fields(io, record);
    for (int i = 0; i < version_record_size; ++i) bytes[i] = out[i];
}

version_record decode_version_record(const uint8_t bytes[version_record_size]) {
    field_reader io{byte_reader(bytes, version_record_size)};
    version_record record{};
    // Sixteen bytes always hold the four words.
    walk_version_fields(io, record);
    return record;
}
