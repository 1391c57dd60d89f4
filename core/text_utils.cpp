// Small text, number, distance and matching routines used all over the game.

#include "core/text_utils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "storage/game_end.h"

bool is_digit_char(char c) { return c >= '0' && c <= '9'; }

bool is_letter_char(char c) { return (c >= '@' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char to_upper_char(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char to_lower_char(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char *lowercase_string(char *s) {
    for (char *p = s; *p; ++p) *p = to_lower_char(*p);
    return s;
}

void capitalize_first(char *s) {
    if (s && *s >= 'a' && *s <= 'z') *s = to_upper_char(*s);
}

char *collapse_spaces(char *s) {
    char *out = s;
    bool blank_pending = false;
    for (const char *in = s; *in; ++in) {
        if (*in == ' ' || *in == '\t') {
            // A blank is written only once something follows it, which drops
            // leading and trailing blanks and shortens runs to one.
            if (out != s) blank_pending = true;
            continue;
        }
        if (blank_pending) {
            *out++ = ' ';
            blank_pending = false;
        }
        *out++ = *in;
    }
    *out = '\0';
    return s;
}

char *string_end(char *s) { return s + std::strlen(s); }

const char *string_end(const char *s) { return s + std::strlen(s); }

char *append_char(char *s, size_t size, char c) {
    if (size == 0) return s;
    size_t length = strnlen(s, size);
    if (length + 1 < size) {
        s[length] = c;
        s[length + 1] = '\0';
    }
    return s;
}

bool is_blank_text(const char *s) {
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t') return false;
    return true;
}

void expand_tabs(char *s, size_t size) {
    if (size == 0) return;
    const size_t room = size - 1;  // characters that fit beside the terminator
    const size_t length = strnlen(s, room);
    if (!std::memchr(s, '\t', length)) {
        s[length] = '\0';
        return;
    }
    // How many of the characters fit once expanded.
    size_t taken = 0, column = 0;
    while (taken < length && column < room) {
        column = s[taken] == '\t' ? (column / 8 + 1) * 8 : column + 1;
        if (column > room) column = room;
        ++taken;
    }
    // Move them to the end of the buffer and expand forwards from the start.
    // Every character still to be read yields at least one output character,
    // so the writing never overtakes the reading.
    const size_t from = room - taken;
    std::memmove(s + from, s, taken);
    size_t out = 0;
    for (size_t k = 0; k < taken; ++k) {
        char c = s[from + k];
        if (c == '\t') {
            size_t stop = (out / 8 + 1) * 8;
            if (stop > room) stop = room;
            while (out < stop) s[out++] = ' ';
        } else {
            s[out++] = c;
        }
    }
    s[out] = '\0';
}

const char *make_possessive(const char *name) {
    static char result[possessive_size];
    const size_t length = std::strlen(name);
    const char *ending;
    if (length == 2 && to_lower_char(name[0]) == 'i' && to_lower_char(name[1]) == 't')
        ending = "s";
    else if (length > 0 && name[length - 1] == 's')
        ending = "'";
    else
        ending = "'s";
    const size_t ending_length = std::strlen(ending);
    size_t kept = length;
    if (kept > possessive_size - 1 - ending_length) kept = possessive_size - 1 - ending_length;
    std::memcpy(result, name, kept);
    std::memcpy(result + kept, ending, ending_length + 1);
    return result;
}

const char *visible_char_text(int c) {
    static char result[3];
    c &= 0x7F;
    if (c < 32) {
        result[0] = '^';
        result[1] = static_cast<char>(c + 64);
        result[2] = '\0';
    } else if (c == 127) {
        result[0] = '^';
        result[1] = '?';
        result[2] = '\0';
    } else {
        result[0] = static_cast<char>(c);
        result[1] = '\0';
    }
    return result;
}

const char *ordinal_suffix(int n) {
    long long magnitude = std::llabs(static_cast<long long>(n));
    long long last = magnitude % 10;
    if (last == 0 || last > 3 || (magnitude % 100) / 10 == 1) return "th";
    if (last == 1) return "st";
    if (last == 2) return "nd";
    return "rd";
}

void copy_text(char *buffer, size_t size, const char *text) {
    if (size == 0) return;
    if (!text) text = "(null)";  // as the formatted copy wrote it
    size_t n = strnlen(text, size - 1);
    std::memmove(buffer, text, n);
    buffer[n] = '\0';
}

const char *signed_number_text(int n) {
    // "%d" for a negative number, "+%d" for the rest (names and lists show
    // many of them; the digits are written here rather than formatted).
    static char result[16];
    char digits[12];
    int count = 0;
    unsigned long magnitude = n < 0 ? 0UL - static_cast<unsigned long>(static_cast<long>(n)) : static_cast<unsigned long>(n);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    int at = 0;
    result[at++] = n < 0 ? '-' : '+';
    while (count) result[at++] = digits[--count];
    result[at] = '\0';
    return result;
}

char *put_zero_padded(char *out, int value, int width) {
    // The status panel writes its numbers this way on every change of one.
    char digits[12];
    int count = 0;
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(static_cast<long>(value)) : static_cast<unsigned long>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) {
        *out++ = '-';
        --width;
    }
    for (int zeros = width - count; zeros > 0; --zeros) *out++ = '0';
    while (count) *out++ = digits[--count];
    return out;
}

long rounddiv(long x, int y) {
    if (y == 0) panic("division by zero in rounddiv");
    // Work on the magnitudes (unsigned, so that the most negative values have
    // one too) and put the sign back at the end.
    const bool negative = (x < 0) != (y < 0);
    const unsigned long dividend = x < 0 ? 0ul - static_cast<unsigned long>(x) : static_cast<unsigned long>(x);
    const unsigned long divisor = y < 0 ? 0ul - static_cast<unsigned long>(static_cast<long>(y)) : static_cast<unsigned long>(y);
    unsigned long quotient = dividend / divisor;
    if (2 * (dividend % divisor) >= divisor) ++quotient;
    return negative ? static_cast<long>(0ul - quotient) : static_cast<long>(quotient);
}

bool wildcard_match(const char *pattern, const char *text) {
    // The last '*' seen and the text position it is currently stretched to:
    // on a mismatch the star takes one more character and matching resumes.
    // Only the last star ever needs stretching, so no recursion is needed.
    const char *after_star = nullptr;
    const char *star_text = nullptr;
    while (*text) {
        if (*pattern == '*') {
            after_star = ++pattern;
            star_text = text;
        } else if (*pattern && (*pattern == '?' || *pattern == *text)) {
            ++pattern;
            ++text;
        } else if (after_star) {
            pattern = after_star;
            text = ++star_text;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

bool starts_with_nocase(const char *text, const char *prefix) {
    for (; *prefix; ++text, ++prefix)
        if (to_lower_char(*text) != to_lower_char(*prefix)) return false;
    return true;
}

bool ends_with_nocase(const char *text, size_t length, const char *suffix) {
    size_t n = std::strlen(suffix);
    if (length < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (to_lower_char(text[length - n + i]) != to_lower_char(suffix[i])) return false;
    return true;
}

const char *find_substring_nocase(const char *text, const char *part) {
    const size_t text_length = std::strlen(text);
    const size_t part_length = std::strlen(part);
    if (part_length > text_length) return nullptr;
    // Cheap rejection: letters of either case share their low five bits, so a
    // part needing more characters of some such class than the text has
    // cannot occur in it.
    size_t needed[32] = {}, present[32] = {};
    for (size_t i = 0; i < part_length; ++i) ++needed[part[i] & 31];
    for (size_t i = 0; i < text_length; ++i) ++present[text[i] & 31];
    for (int k = 0; k < 32; ++k)
        if (needed[k] > present[k]) return nullptr;
    for (size_t start = 0; start + part_length <= text_length; ++start) {
        size_t i = 0;
        while (i < part_length && to_lower_char(text[start + i]) == to_lower_char(part[i])) ++i;
        if (i == part_length) return text + start;
    }
    return nullptr;
}

bool loose_compare(const char *a, const char *b, const char *ignored, bool nocase) {
    if (!ignored) ignored = "";
    for (;;) {
        while (*a && std::strchr(ignored, *a)) ++a;
        while (*b && std::strchr(ignored, *b)) ++b;
        if (!*a || !*b) return *a == *b;
        char ca = nocase ? to_lower_char(*a) : *a;
        char cb = nocase ? to_lower_char(*b) : *b;
        if (ca != cb) return false;
        ++a;
        ++b;
    }
}

