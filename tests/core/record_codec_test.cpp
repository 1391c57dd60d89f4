// The one field-walker pattern: packed bit fields in walk order, the reader's
// first short read, and the text fields' terminator.

#include "core/record_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A small record with the kinds of packed fields the stored records use.
struct packed_fixture {
    bool a = false;
    uint8_t b = 0;  // 3 bits
    uint8_t c = 0;  // 4 bits
    int16_t wide = 0;
    uint16_t word = 0;  // 11 bits of a 16-bit pack after a 5-bit field
    uint8_t low = 0;
};

template <class IO, class R>
constexpr void walk_fixture(IO &io, R &r) {
    io.packed_u8(bit(r.a), bits(r.b, 3), bits(r.c, 4));
    io.i16(r.wide);
    io.packed_u16(bits(r.low, 5), bits(r.word, 11));
}
static_assert(walked_size<packed_fixture>([](auto &io, auto &r) { walk_fixture(io, r); }) == 5);

std::vector<uint8_t> encoded(const packed_fixture &r) {
    std::vector<uint8_t> bytes;
    field_writer io{byte_writer{&bytes}};
    walk_fixture(io, r);
    return bytes;
}

}  // namespace

TEST(RecordCodec, BitFieldsPackFromBitZeroInWalkOrderAndKeepOnlyTheirWidth) {
    struct bit_case {
        bool a;
        uint8_t b, c, low;
        uint16_t word;
        std::vector<uint8_t> bytes;
        uint8_t b_back, low_back;
    };
    const bit_case cases[] = {
        {false, 0, 0, 0, 0, {0x00, 0x34, 0x12, 0x00, 0x00}, 0, 0},
        {true, 0, 0, 0, 0, {0x01, 0x34, 0x12, 0x00, 0x00}, 0, 0},
        {false, 5, 0, 0, 0, {0x0A, 0x34, 0x12, 0x00, 0x00}, 5, 0},
        {false, 0, 15, 0, 0, {0xF0, 0x34, 0x12, 0x00, 0x00}, 0, 0},
        // A value wider than its field loses its high bits and spills into no neighbour.
        {false, 9, 0, 0, 0, {0x02, 0x34, 0x12, 0x00, 0x00}, 1, 0},
        {true, 7, 15, 31, 0x7FF, {0xFF, 0x34, 0x12, 0xFF, 0xFF}, 7, 31},
        // The 11-bit field starts at bit 5 and runs into the second byte.
        {false, 0, 0, 0x21, 0x401, {0x00, 0x34, 0x12, 0x21, 0x80}, 0, 1},
    };
    for (const bit_case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.b) << "/" << int(c.c) << "/" << int(c.low) << "/" << c.word);
        packed_fixture r;
        r.a = c.a;
        r.b = c.b;
        r.c = c.c;
        r.wide = 0x1234;
        r.low = c.low;
        r.word = c.word;
        std::vector<uint8_t> bytes = encoded(r);
        EXPECT_EQ(bytes, c.bytes);

        packed_fixture back;
        field_reader io{byte_reader(bytes.data(), bytes.size())};
        walk_fixture(io, back);
        ASSERT_TRUE(io.ok);
        EXPECT_EQ(back.a, c.a);
        EXPECT_EQ(back.b, c.b_back);
        EXPECT_EQ(back.c, c.c);
        EXPECT_EQ(back.wide, 0x1234);
        EXPECT_EQ(back.low, c.low_back);
        EXPECT_EQ(back.word, c.word);
    }
}

TEST(RecordCodec, AShortReadStopsTheWalkAndLeavesLaterFieldsAlone) {
    packed_fixture r;
    r.a = true;
    r.wide = -2;
    r.word = 3;
    std::vector<uint8_t> bytes = encoded(r);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        packed_fixture back;
        back.word = 999;
        field_reader io{byte_reader(bytes.data(), cut)};
        walk_fixture(io, back);
        EXPECT_FALSE(io.ok);
        EXPECT_EQ(back.word, 999) << "a field past the cut is not touched";
        // A two-byte field is never half read: the reader stops before it.
        EXPECT_EQ(io.r.pos, cut >= 3 ? 3u : cut >= 1 ? 1u : 0u);
    }
}

TEST(RecordCodec, AFixedTextFieldIsAlwaysWrittenWithItsTerminator) {
    const char name[6] = {'a', 'b', 'c', 'd', 'e', 'f'};  // no terminator of its own
    std::vector<uint8_t> bytes;
    field_writer io{byte_writer{&bytes}};
    io.text(name, sizeof name);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 0}));
    EXPECT_TRUE(text_terminated(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    EXPECT_FALSE(text_terminated(name, sizeof name));
}
