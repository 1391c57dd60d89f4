/*
 * Helpers for readers of stored records: one formats the error line, the other looks for a text's
 * terminating zero.
 */
#include "core/record_codec.h"

#include <cstdarg>
#include <cstdio>

bool set_codec_error(std::string *error, const char *format, ...) {
    if (!error) return false;
    // Longer lines are cut to 199 characters.
    char line[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *error = line;
    return false;
}

bool text_terminated(const char *text, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (text[i] == 0) return true;
    return false;
}
