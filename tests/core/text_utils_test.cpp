// Text, number, distance and matching utilities, mostly as tables of cases.

#include "core/text_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Checks small text and number helpers, mostly by running each over a table of inputs with
// expected results. The tables favour the edges: characters just outside a range, empty strings,
// extreme integers, and texts that exactly fill or overrun a buffer. Several helpers change text
// in place, so their tests hand them a writable array, and some also check that the returned
// pointer is that array. Each test builds its own input and needs no fixture.
TEST(CharacterTest, ClassesAndCaseChangesTouchOnlyAsciiLetters) {
    EXPECT_TRUE(is_letter_char('@'));
    EXPECT_TRUE(is_letter_char('A'));
    EXPECT_TRUE(is_letter_char('Z'));
    EXPECT_TRUE(is_letter_char('a'));
    EXPECT_TRUE(is_letter_char('z'));
    // These sit just outside the accepted ranges: '?' comes before '@', '[' after 'Z', '`' before
    // 'a' and '{' after 'z'. '\x80' is negative where char is signed.
    for (char c : {'?', '[', '`', '{', '0', ' ', '\x80'}) EXPECT_FALSE(is_letter_char(c)) << c;
    EXPECT_TRUE(is_digit_char('0'));
    EXPECT_TRUE(is_digit_char('9'));
    EXPECT_FALSE(is_digit_char('/'));
    EXPECT_FALSE(is_digit_char(':'));

    // '@' counts as a letter for is_letter_char but has no other case. Changing case by flipping a
    // bit without a range check would turn it into '`', and '[' into '{'.
    const struct {
        char c, upper, lower;
    } cases[] = {
        {'a', 'A', 'a'}, {'z', 'Z', 'z'}, {'A', 'A', 'a'}, {'Z', 'Z', 'z'},
        {'@', '@', '@'}, {'[', '[', '['}, {'`', '`', '`'}, {'{', '{', '{'}, {'5', '5', '5'},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(to_upper_char(c.c), c.upper) << c.c;
        EXPECT_EQ(to_lower_char(c.c), c.lower) << c.c;
    }
}

TEST(StringTest, CaseChangesInPlace) {
    char text[] = "The Orb of ZOT @[";
    EXPECT_EQ(lowercase_string(text), text);
    EXPECT_STREQ(text, "the orb of zot @[");

    char word[] = "goblin";
    capitalize_first(word);
    EXPECT_STREQ(word, "Goblin");
    char other[] = "#tag";
    capitalize_first(other);
    EXPECT_STREQ(other, "#tag");
    // A null pointer must be accepted and do nothing; the check is that the call returns.
    capitalize_first(nullptr);
}

TEST(StringTest, StartsAndEndsIgnoringCase) {
    EXPECT_TRUE(starts_with_nocase("The Eye", "the "));
    EXPECT_TRUE(starts_with_nocase("anything", ""));
    EXPECT_FALSE(starts_with_nocase("th", "the"));
    EXPECT_FALSE(starts_with_nocase("then", "thy"));
    // The length argument sets where the text ends, not the terminator: 6 gives "WOLVES", which
    // ends in "ves", and 5 gives "WOLVE", which does not.
    const char *wolves = "WOLVES of the wood";
    EXPECT_TRUE(ends_with_nocase(wolves, 6, "ves")) << "only the first six characters count";
    EXPECT_FALSE(ends_with_nocase(wolves, 5, "ves"));
    // The suffix is longer than the text, so the answer must be false without reading before the
    // start.
    EXPECT_FALSE(ends_with_nocase("es", 2, "ves"));
    EXPECT_TRUE(ends_with_nocase("es", 2, ""));
}

// Spaces and tabs are treated alike: a run inside the text becomes one space, and runs at either
// end vanish.
TEST(StringTest, CollapseSpaces) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"  a\t b ", "a b"},
        {"", ""},
        {" \t \t", ""},
        {"word", "word"},
        {"a  b\t\tc", "a b c"},
        {"\tx", "x"},
    };
    for (const auto &c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.in);
        EXPECT_EQ(collapse_spaces(buffer), buffer);
        EXPECT_STREQ(buffer, c.out) << '"' << c.in << '"';
    }
}

TEST(StringTest, BlankTextsAndStringEnd) {
    EXPECT_TRUE(is_blank_text(""));
    EXPECT_TRUE(is_blank_text(" \t "));
    EXPECT_FALSE(is_blank_text("  .  "));
    char text[] = "abc";
    EXPECT_EQ(string_end(text), text + 3);
    EXPECT_EQ(*string_end(text), '\0');
}

TEST(StringTest, AppendCharStopsAtTheBufferSize) {
    char buffer[8] = "abc";
    append_char(buffer, sizeof buffer, 'd');
    EXPECT_STREQ(buffer, "abcd");

    // Four characters and the terminator already fill the five bytes, so the new character is
    // dropped and the text stays terminated.
    char full[5] = "abcd";
    append_char(full, sizeof full, 'e');
    EXPECT_STREQ(full, "abcd");

    char single[1] = "";
    append_char(single, sizeof single, 'x');
    EXPECT_STREQ(single, "");

    // This array has no terminator, so with size 0 the function must return before it looks for
    // the end of the text.
    char untouched[4] = {'q', 'q', 'q', 'q'};
    append_char(untouched, 0, 'x');
    EXPECT_EQ(untouched[0], 'q');
}

// A tab fills up to the next multiple of 8, so it adds between 1 and 8 blanks: one after
// "1234567", eight after "12345678". The size includes the terminator, so "a\tb" in 5 bytes keeps
// 4 characters, the a and three blanks.
TEST(StringTest, ExpandTabsToEightColumnsAndCutsToTheBuffer) {
    const struct {
        const char *in;
        size_t size;
        const char *out;
    } cases[] = {
        {"a\tb", 64, "a       b"},
        {"\t", 64, "        "},
        {"12345678\tx", 64, "12345678        x"},
        {"1234567\tx", 64, "1234567 x"},
        {"\t\t.", 64, "                ."},
        {"no tabs", 64, "no tabs"},
        {"", 64, ""},
        {"a\tb", 5, "a   "},          // the tab is cut at the buffer's end
        {"ab\tcd", 8, "ab     "},
        {"ab\tcd", 11, "ab      cd"},  // exactly fills the buffer
        {"\tx", 1, ""},
    };
    for (const auto &c : cases) {
        // A guard beyond the given size must stay untouched.
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        std::memcpy(buffer, c.in, std::strlen(c.in) + 1);
        expand_tabs(buffer, c.size);
        EXPECT_STREQ(buffer, c.out) << '"' << c.in << "\" in " << c.size;
        // Bytes from the given size on must still hold the '#' fill. The input itself can reach
        // past that size: "\tx" with size 1 occupies bytes 0 to 2, so those are skipped,
        // terminator included.
        for (size_t i = c.size; i < sizeof buffer; ++i) {
            if (i <= std::strlen(c.in)) continue;  // the original text lies there
            ASSERT_EQ(buffer[i], '#') << '"' << c.in << "\" wrote byte " << i;
        }
    }
}

TEST(StringTest, ExpandTabsOfALongLine) {
    // 40 tabs need 320 columns; a 256-byte buffer keeps 255 blanks.
    char buffer[256];
    std::memset(buffer, '\t', 40);
    buffer[40] = '\0';
    expand_tabs(buffer, sizeof buffer);
    EXPECT_EQ(std::strlen(buffer), 255u);
    EXPECT_EQ(std::string(buffer), std::string(255, ' '));
}

// "It" in its usual spellings just gains an s. A name ending in a small s gains only an
// apostrophe; a capital S or a final apostrophe does not count as such an ending, so "'s" is
// added.
TEST(PossessiveTest, EndingsAndCuts) {
    const struct {
        const char *name, *possessive;
    } cases[] = {
        {"It", "Its"},           {"it", "its"},       {"IT", "ITs"},
        {"Asmodeus", "Asmodeus'"}, {"goblin", "goblin's"}, {"its", "its'"},
        {"Zeus'", "Zeus''s"},    {"", "'s"},          {"S", "S's"},
    };
    for (const auto &c : cases) EXPECT_STREQ(make_possessive(c.name), c.possessive) << c.name;

    // Around the cut: 253 characters and "'s" fill the buffer exactly.
    for (size_t length : {possessive_size - 3, possessive_size - 2, possessive_size - 1, size_t{400}}) {
        // All four lengths must give the same result: 253 characters, the two of the ending and
        // the terminator make 256 bytes, so longer names lose their tail and never the ending.
        std::string name(length, 'x');
        std::string result = make_possessive(name.c_str());
        EXPECT_EQ(result, std::string(possessive_size - 3, 'x') + "'s") << length;
    }
    // The ending is chosen from the whole name, not from what is left after the cut. The kept 254
    // characters are all x, yet the final s that was cut off still leads to a lone apostrophe,
    // which leaves room for one more character of the name.
    std::string long_s_name = std::string(300, 'x') + "s";
    EXPECT_EQ(std::string(make_possessive(long_s_name.c_str())), std::string(possessive_size - 2, 'x') + "'");
}

// Control codes show as a caret and the character 64 higher, so 1 gives ^A; 127 is the exception
// and gives ^?. The top bit is dropped first: 0x81 becomes 1 and 0xE1 becomes 'a'.
TEST(NumberTextTest, VisibleCharacters) {
    const struct {
        int code;
        const char *text;
    } cases[] = {
        {1, "^A"}, {0, "^@"}, {27, "^["}, {31, "^_"}, {127, "^?"},
        {'a', "a"}, {' ', " "}, {'~', "~"}, {0x81, "^A"}, {0xE1, "a"},
    };
    for (const auto &c : cases) EXPECT_STREQ(visible_char_text(c.code), c.text) << c.code;
}

// The last two digits decide before the last one does, so 11 to 13 and 111 to 113 take "th" while
// 21 and 101 take "st". The sign is ignored, and INT_MIN has to work although its positive value
// does not fit an int.
TEST(NumberTextTest, OrdinalSuffixes) {
    const struct {
        int n;
        const char *suffix;
    } cases[] = {
        {0, "th"},  {1, "st"},   {2, "nd"},   {3, "rd"},   {4, "th"},   {10, "th"},
        {11, "th"}, {12, "th"},  {13, "th"},  {14, "th"},  {21, "st"},  {22, "nd"},
        {23, "rd"}, {101, "st"}, {102, "nd"}, {111, "th"}, {112, "th"}, {113, "th"},
        {1000, "th"}, {1001, "st"}, {-1, "st"}, {-12, "th"}, {INT_MIN, "th"},
    };
    for (const auto &c : cases) EXPECT_STREQ(ordinal_suffix(c.n), c.suffix) << c.n;
}

// Uses snprintf as the reference. The width counts the minus sign, so -7 in width 3 is "-07", and
// a number wider than the field is written in full. put_zero_padded returns the position after its
// last character and leaves the terminator to the caller.
TEST(NumberTextTest, ZeroPaddedNumbersAreWhatPrintfWrites) {
    const int values[] = {0, 7, -7, 42, -42, 999, 1000, -1000, 123456789, INT_MAX, INT_MIN};
    for (int width : {0, 1, 2, 3, 7, 9, 12})
        for (int value : values) {
            char want[40], got[40];
            std::snprintf(want, sizeof want, "%0*d", width, value);
            *put_zero_padded(got, value, width) = '\0';
            EXPECT_STREQ(got, want) << "width " << width << ", value " << value;
        }
}

TEST(NumberTextTest, SignedNumbersAndSigns) {
    EXPECT_STREQ(signed_number_text(-5), "-5");
    EXPECT_STREQ(signed_number_text(0), "+0");
    EXPECT_STREQ(signed_number_text(7), "+7");
    EXPECT_STREQ(signed_number_text(INT_MIN), "-2147483648");
    EXPECT_STREQ(signed_number_text(INT_MAX), "+2147483647");
}

// 7 / 2 is 3.5 and gives 4, and -7 / 2 gives -4, while 4 / 3 goes down to 1. The extreme cases
// rule out simply negating the operands, since neither -LONG_MIN nor -INT_MIN fits its type.
TEST(NumberTest, RounddivRoundsHalvesAwayFromZero) {
    const struct {
        long x;
        int y;
        long result;
    } cases[] = {
        {7, 2, 4},   {-7, 2, -4}, {7, -2, -4}, {-7, -2, 4}, {5, 3, 2},  {4, 3, 1},
        {-5, 3, -2}, {-4, 3, -1}, {0, 5, 0},   {1, 2, 1},   {-1, 2, -1}, {1, 3, 0},
        {6, 3, 2},   {-6, -3, 2}, {LONG_MAX, 1, LONG_MAX}, {LONG_MIN, 1, LONG_MIN},
        {LONG_MIN, -2, LONG_MIN / -2}, {100, INT_MIN, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(rounddiv(c.x, c.y), c.result) << c.x << " / " << c.y;
}

// A star matches any run, even an empty one, a question mark exactly one character, and the
// pattern must cover the whole text. On "abcbc", a*c must not settle for the first c, because "bc"
// would then be left over.
TEST(MatchTest, Wildcards) {
    const struct {
        const char *pattern, *text;
        bool matches;
    } cases[] = {
        {"a*c", "abc", true},   {"a*c", "ac", true},     {"a*c", "abcd", false},
        {"a*c", "abcbc", true}, {"*", "", true},          {"*", "anything", true},
        {"", "", true},         {"", "a", false},         {"a", "", false},
        {"?", "x", true},       {"?", "", false},         {"??", "x", false},
        {"a?c", "abc", true},   {"a?c", "ac", false},     {"ABC", "abc", false},
        {"*.lev", "medusa-1.lev", true}, {"*.lev", "medusa.levx", false},
        {"*a*b*", "xxaxxbxx", true},     {"*a*b*", "xxbxxaxx", false},
        {"**?", "z", true},     {"a*b*c*d", "aXbYcZd", true}, {"a*b*c*d", "aXbYcZ", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wildcard_match(c.pattern, c.text), c.matches) << '"' << c.pattern << "\" on \"" << c.text << '"';
}

// After a partial match fails, the search resumes one character further on: "ab" in "aab" fails at
// 0 and is found at 1. An empty part matches at the start.
TEST(MatchTest, SubstringIgnoringCase) {
    const struct {
        const char *text, *part;
        int at;  // -1 for no match
    } cases[] = {
        {"Hello World", "world", 6}, {"Hello World", "HELLO", 0}, {"abc", "", 0},
        {"", "", 0},                 {"ab", "abc", -1},           {"abcabc", "CA", 2},
        {"aaa", "aaaa", -1},         {"xyz", "zz", -1},           // too few z's
        {"a@b", "`", -1},            // '@' and '`' share their low bits but differ
        {"scroll of Mail", "OF M", 7}, {"aab", "ab", 1},
    };
    for (const auto &c : cases) {
        const char *found = find_substring_nocase(c.text, c.part);
        // Turns the pointer into an offset, so that a failed search can stand in the table as -1.
        int at = found ? static_cast<int>(found - c.text) : -1;
        EXPECT_EQ(at, c.at) << '"' << c.part << "\" in \"" << c.text << '"';
    }
}

// Ignored characters are skipped in both texts, at the end as well, so "a b " equals "ab". Both
// texts must then end together. A null list ignores nothing, just like an empty one.
TEST(MatchTest, LooseCompare) {
    const struct {
        const char *a, *b, *ignored;
        bool nocase, equal;
    } cases[] = {
        {"ice cream", "icecream", " ", false, true},
        {"Ice-Cream", "ice cream", "- ", true, true},
        {"Ice", "ice", "", false, false},
        {"Ice", "ice", nullptr, true, true},
        {"abc", "abd", " ", true, false},
        {"a b ", "ab", " ", false, true},
        {"ab", "abc", " ", false, false},
        {"  ", "", " ", false, true},
        {"", "", "", false, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(loose_compare(c.a, c.b, c.ignored, c.nocase), c.equal) << '"' << c.a << "\" \"" << c.b << '"';
}

TEST(ScrambleTest, IsItsOwnInverseAndKeepsControlCharacters) {
    std::string line;
    // Starts at 1 because a zero byte would end the string early.
    for (int c = 1; c < 128; ++c) line += static_cast<char>(c);
    line += "\x80\xFF The rumour goes on.\n";

    char once[512], twice[512];
    scramble_text(line.c_str(), once, sizeof once);
    ASSERT_EQ(std::strlen(once), line.size());
    EXPECT_NE(std::string(once), line);
    for (size_t i = 0; i < line.size(); ++i) {
        // Read as unsigned, so that 0x80 and 0xFF count as large values and not as negative ones
        // below 32.
        unsigned char in = static_cast<unsigned char>(line[i]);
        unsigned char out = static_cast<unsigned char>(once[i]);
        // Control characters such as the newline pass through unchanged, and no other character
        // may turn into one; otherwise a scrambled line could break in the middle.
        if (in < 32) EXPECT_EQ(out, in) << i;
        else EXPECT_GE(out, 32) << i;
    }
    scramble_text(once, twice, sizeof twice);
    EXPECT_EQ(std::string(twice), line);

    // In place, both ways.
    char buffer[64] = "Oracle line\twith a tab";
    // Source and destination are the same array, so each character must be read before its place
    // is overwritten.
    scramble_text(buffer, buffer, sizeof buffer);
    scramble_text(buffer, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Oracle line\twith a tab");
}

// Size 5 keeps four characters and the terminator, and byte 5 is a guard that must stay '#'. The
// cut text still unscrambles to "abcd", so a character's scrambling does not depend on what
// follows it.
TEST(ScrambleTest, CutsToTheDestination) {
    char small[6];
    std::memset(small, '#', sizeof small);
    scramble_text("abcdefghij", small, 5);
    EXPECT_EQ(std::strlen(small), 4u);
    EXPECT_EQ(small[5], '#');
    char back[6];
    scramble_text(small, back, sizeof back);
    EXPECT_STREQ(back, "abcd");
}

}  // namespace
