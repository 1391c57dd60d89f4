#pragma once
// Damaged records for the readers' tests: one byte of a good record changed
// at a time, each refused with a message that names what is wrong.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The byte at offset becomes value; the refusal's message holds reason.
struct byte_damage {
    const char *name;
    size_t offset;
    uint8_t value;
    const char *reason;
};

// Each damage alone on a copy of the good bytes: read(bytes, &error) refuses
// it, the message names the reason, and nothing_left() checks that nothing
// of the refused record stays.
template <class Read, class NothingLeft>
void expect_each_damage_refused(const std::vector<uint8_t> &good, const std::vector<byte_damage> &cases, Read read,
                                NothingLeft nothing_left) {
    for (const byte_damage &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        ASSERT_LT(c.offset, bytes.size());
        bytes[c.offset] = c.value;
        std::string error;
        EXPECT_FALSE(read(bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        nothing_left();
    }
}
