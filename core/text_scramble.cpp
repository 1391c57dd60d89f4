// The line form of the external text data files, shared by the game and the
// build-time compilers that write those files.

#include "core/text_scramble.h"

void scramble_text(const char *source, char *destination, size_t size) {
    if (size == 0) return;
    // The masks stay below 32, so a character of 32 or above stays at 32 or
    // above and the next pass treats it the same way: the transform is its
    // own inverse.
    static constexpr unsigned char masks[] = {0x0D, 0x1A, 0x07, 0x13, 0x05, 0x19, 0x0B, 0x16};
    constexpr size_t mask_count = sizeof masks / sizeof masks[0];
    size_t i = 0;
    for (; i + 1 < size && source[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(source[i]);
        if (c >= 32) c ^= masks[i % mask_count];
        destination[i] = static_cast<char>(c);
    }
    destination[i] = '\0';
}
