#pragma once
// Small text, number, distance and matching routines used all over the game.
//
// Texts are plain zero-terminated ASCII; no locale is involved. Routines that
// change a text work in place and never make it longer, unless they take the
// size of the caller's buffer and cut the result to fit it. Routines that
// return a static buffer overwrite it on the next call.

#include <cstddef>

// '0'..'9'.
bool is_digit_char(char c);
// '@'..'Z' or 'a'..'z'; the '@' counts as a letter.
bool is_letter_char(char c);
// Change only ASCII letters; everything else comes back unchanged.
char to_upper_char(char c);
char to_lower_char(char c);

// Lower-cases 'A'..'Z' in place; returns s.
char *lowercase_string(char *s);
// Upper-cases the first character when it is 'a'..'z'; a null text is ignored.
void capitalize_first(char *s);
// Tabs become blanks, leading blanks go, each run of blanks becomes one blank
// and a trailing blank goes; returns s.
char *collapse_spaces(char *s);
// The terminating zero of s.
char *string_end(char *s);
const char *string_end(const char *s);
// Appends c to the text in a buffer of `size` bytes when there is room for it
// and the terminator; a full buffer is left as it is. Returns s.
char *append_char(char *s, size_t size, char c);
// Copies the text into the buffer of `size` bytes, cut to fit and ended:
// what snprintf(buffer, size, "%s", text) writes, without the formatting.
void copy_text(char *buffer, size_t size, const char *text);
// True when s holds only blanks and tabs, or nothing.
bool is_blank_text(const char *s);
// Replaces each tab by blanks up to the next multiple of 8 columns, in a
// buffer of `size` bytes; what does not fit is cut off.
void expand_tabs(char *s, size_t size);

constexpr size_t possessive_size = 256;
// The possessive of a name in a static buffer of possessive_size bytes:
// "it" gives "its", a name ending in 's' gets "'", any other "'s". A name too
// long for the buffer is cut so that the ending still fits.
const char *make_possessive(const char *name);
// A key code (top bit ignored) as printable text in a static 3-byte buffer:
// control codes as "^" and the code plus 64, 127 as "^?", else the character.
const char *visible_char_text(int c);
// "st", "nd", "rd" or "th" for the number; a negative number takes the
// suffix of its magnitude.
const char *ordinal_suffix(int n);
// The number with its sign, "+" for 0 and above, in a static buffer.
const char *signed_number_text(int n);
// Writes the number at `out` as "%0*d" formats it (at least `width`
// characters, zeros after a minus sign) and returns the end of what it
// wrote, which is not ended with a NUL; `out` has room for width + 11.
char *put_zero_padded(char *out, int value, int width);
// x / y rounded to the nearest integer, halves away from zero; y of 0 is fatal.
long rounddiv(long x, int y);

// '*' matches any run of characters (also none), '?' any one character, and
// everything else itself (case matters); the whole text must match.
bool wildcard_match(const char *pattern, const char *text);
// Whether text begins with prefix, letters compared ignoring case.
bool starts_with_nocase(const char *text, const char *prefix);
// Whether the first length characters of text end with suffix, letters
// compared ignoring case.
bool ends_with_nocase(const char *text, size_t length, const char *suffix);
// The first place where `part` occurs in `text` ignoring the case of letters,
// or null; an empty part matches at the start.
const char *find_substring_nocase(const char *text, const char *part);
// True when a and b are equal once every character of `ignored` (null for
// none) is skipped in both; letters compare ignoring case when nocase is set.
bool loose_compare(const char *a, const char *b, const char *ignored, bool nocase);

// scramble_text, the line form of the external text data files.
#include "core/text_scramble.h"
