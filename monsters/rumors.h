#pragma once
// Rumors: the true and false sayings of the rumors file.

#include <cstddef>

// A rumor into out (size bytes): truth 1 a true one, -1 a false one, 0
// either with even chance; reject_cookie_words refuses those that speak of
// fortunes. The empty text when no rumor could be read.
void pick_rumor(int truth, char *out, size_t size, bool reject_cookie_words);
