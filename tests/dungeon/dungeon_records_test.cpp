// The dungeon description's three records against fixture images: each
// field at its documented offset, the image read back field for field, and
// a record one byte short refused without a byte taken.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "dungeon/dungeon_file.h"

namespace {

// A fixture image: zeros, with the fields put in at their offsets.
struct image_builder {
    // The constructor zeroes the whole image, so gaps between fields, name padding and string
    // terminators need no call of their own.
    std::vector<uint8_t> bytes;
    explicit image_builder(int size) : bytes(static_cast<size_t>(size), 0) {}
    // Copies the characters without their terminator; the zeros already in the image end the
    // string. Nothing checks the bounds, so the offset plus the length must stay inside the image.
    image_builder &text(int at, const char *t) {
        std::memcpy(bytes.data() + at, t, std::strlen(t));
        return *this;
    }
    // Lays the value down lowest byte first, whatever the byte order of the host. For example
    // 0x0102 with width 4 becomes 02 01 00 00, and -3 cast to 16 bits with width 2 becomes FD FF.
    image_builder &le(int at, uint32_t v, int width) {
        for (int i = 0; i < width; ++i) bytes[static_cast<size_t>(at + i)] = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
};

// The numbers all differ, so two swapped fields cannot cancel out. The negative ones show that the
// sign survives both the two-byte level_random and the four-byte entry_level.
dungeon_record fixture_dungeon() {
    dungeon_record d{};
    std::strcpy(d.name, "The Halls of Murk");
    std::strcpy(d.prefix, "halls");
    d.level_base = 25;
    d.level_random = -3;
    d.flags = 0x0102;
    d.chance = 80;
    d.level_records = 7;
    d.branch_records = 4;
    d.entry_level = -2;
    d.bones_letter = 'H';
    return d;
}

// A chain of -1 fills its four bytes with FF, and the base of -5 is stored as FB FF; both must
// come back negative.
level_record fixture_level() {
    level_record l{};
    std::strcpy(l.name, "oracle");
    l.base = -5;
    l.random_range = 4;
    l.chance = 100;
    l.variant_count = 3;
    l.chain = -1;
    l.flags = 0x30;
    l.bones_letter = 'O';
    return l;
}

// The expected image holds the plain number 3 for branch_type_portal, so renumbering that constant
// fails the test instead of quietly changing the file format.
branch_record fixture_branch() {
    branch_record b{};
    std::strcpy(b.name, "The Quest");
    b.base = 11;
    b.random_range = 2;
    b.chain = 6;
    b.type = branch_type_portal;
    b.up = 1;
    return b;
}

// strcmp stops at the terminator, so bytes behind a name are not compared here; the comparison of
// whole images in the first test covers them. A field added to a record has to be added to its
// overload too, or its loss on reading goes unnoticed.
bool same(const dungeon_record &a, const dungeon_record &b) {
    return !std::strcmp(a.name, b.name) && !std::strcmp(a.prefix, b.prefix) && a.level_base == b.level_base &&
           a.level_random == b.level_random && a.flags == b.flags && a.chance == b.chance &&
           a.level_records == b.level_records && a.branch_records == b.branch_records &&
           a.entry_level == b.entry_level && a.bones_letter == b.bones_letter;
}
bool same(const level_record &a, const level_record &b) {
    return !std::strcmp(a.name, b.name) && a.base == b.base && a.random_range == b.random_range &&
           a.chance == b.chance && a.variant_count == b.variant_count && a.chain == b.chain && a.flags == b.flags &&
           a.bones_letter == b.bones_letter;
}
bool same(const branch_record &a, const branch_record &b) {
    return !std::strcmp(a.name, b.name) && a.base == b.base && a.random_range == b.random_range &&
           a.chain == b.chain && a.type == b.type && a.up == b.up;
}

// One row per record: its encoding of the fixture, the expected image, and
// a decode of given bytes that tells whether the fixture came back.
struct record_case {
    const char *what;
    int size;
    std::function<void(byte_writer &)> encode;
    std::vector<uint8_t> expected;
    // Returns false when the record is refused, and then leaves same_fields as it was; terminated
    // is set by the record's own decode function.
    std::function<bool(byte_reader &, bool *same_fields, bool *terminated)> decode;
};

// Wraps the three differently typed decode functions in one signature. R follows from the fixture
// and also picks the matching overload of same. Fixture and function are captured by value,
// because the result outlives this call.
template <class R, class Decode>
std::function<bool(byte_reader &, bool *, bool *)> decoder(R fixture, Decode decode) {
    return [fixture, decode](byte_reader &in, bool *same_fields, bool *terminated) {
        R back{};
        if (!decode(in, &back, terminated)) return false;
        *same_fields = same(back, fixture);
        return true;
    };
}

// Offsets and widths are written out as numbers rather than taken from the encoder, so a mistake
// made alike in encoding and decoding still shows.
std::vector<record_case> record_cases() {
    return {
        {"dungeon record", dungeon_record_size, [](byte_writer &out) { encode_dungeon_record(out, fixture_dungeon()); },
         image_builder(dungeon_record_size)
             .text(0, "The Halls of Murk")
             .text(24, "halls")
             .le(48, 25, 2)
             .le(50, static_cast<uint16_t>(-3), 2)
             .le(52, 0x0102, 4)
             .le(56, 80, 4)
             .le(60, 7, 4)
             .le(64, 4, 4)
             .le(68, static_cast<uint32_t>(-2), 4)
             .le(72, 'H', 1)
             .bytes,
         decoder(fixture_dungeon(), decode_dungeon_record)},
        {"level record", level_record_size, [](byte_writer &out) { encode_level_record(out, fixture_level()); },
         image_builder(level_record_size)
             .text(0, "oracle")
             .le(24, static_cast<uint16_t>(-5), 2)
             .le(26, 4, 2)
             .le(28, 100, 4)
             .le(32, 3, 4)
             .le(36, 0xFFFFFFFFu, 4)
             .le(40, 0x30, 4)
             .le(44, 'O', 1)
             .bytes,
         decoder(fixture_level(), decode_level_record)},
        {"branch record", branch_record_size, [](byte_writer &out) { encode_branch_record(out, fixture_branch()); },
         image_builder(branch_record_size)
             .text(0, "The Quest")
             .le(24, 11, 2)
             .le(26, 2, 2)
             .le(28, 6, 4)
             .le(32, 3, 4)
             .le(36, 1, 4)
             .bytes,
         decoder(fixture_branch(), decode_branch_record)},
    };
}

}  // namespace

TEST(DungeonRecords, EachRecordIsItsFixtureImageAndReadsBackFromIt) {
    for (const record_case &c : record_cases()) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes;
        byte_writer out{&bytes};
        c.encode(out);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(c.size));
        EXPECT_EQ(bytes, c.expected);

        // Read from the fixture image itself, with a byte after it that stays.
        std::vector<uint8_t> image = c.expected;
        // If a decoder read too far, it would take this byte and the position check below would
        // fail.
        image.push_back(0xEE);
        byte_reader in(image.data(), image.size());
        // Both start false, so a true afterwards must come from the decode.
        bool same_fields = false, terminated = false;
        ASSERT_TRUE(c.decode(in, &same_fields, &terminated));
        EXPECT_TRUE(same_fields);
        EXPECT_TRUE(terminated);
        EXPECT_EQ(in.pos, static_cast<size_t>(c.size));
    }
}

TEST(DungeonRecords, ARecordCutShortIsRefusedAndAnUnterminatedNameIsReported) {
    for (const record_case &c : record_cases()) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> cut(c.expected.begin(), c.expected.end() - 1);
        byte_reader in(cut.data(), cut.size());
        bool same_fields = false, terminated = true;
        EXPECT_FALSE(c.decode(in, &same_fields, &terminated));
        // The position is still at the start, so the length is checked for the whole record before
        // the first field is read.
        EXPECT_EQ(in.pos, 0u);

        // A name that fills its whole field comes back cut to 23 characters
        // and zero-terminated, with the missing terminator reported.
        std::vector<uint8_t> full = c.expected;
        // Only the first name is overwritten. In the dungeon record the prefix keeps its
        // terminator, so one unterminated name is enough for the report.
        std::memset(full.data(), 'n', record_name_size);
        byte_reader again(full.data(), full.size());
        terminated = true;
        // A missing terminator does not refuse the record; the decode succeeds and leaves the
        // decision to its caller.
        ASSERT_TRUE(c.decode(again, &same_fields, &terminated));
        EXPECT_FALSE(terminated);
        EXPECT_FALSE(same_fields);
    }
}
