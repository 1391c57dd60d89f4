#pragma once

#include <cstddef>

// The reversible transform of the lines of the external text data files:
// characters below 32 stay, every other one is combined with a mask that
// follows a fixed cycle along the line. Applying it twice gives the line back.
// The result goes into a buffer of `size` bytes and is cut to fit; source and
// destination may be the same buffer.
void scramble_text(const char *source, char *destination, size_t size);
