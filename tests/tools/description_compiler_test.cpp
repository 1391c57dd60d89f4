// The description compiler: the index with the text section's offset and
// each entry's offset and count, and the sources it refuses.

#include <gtest/gtest.h>

#include <string>

#include "tools/descc/description_compiler.h"

namespace {

// Runs descc::compile_descriptions on sources held in strings. One test compares the whole output
// byte for byte, the other the exact error, which opens with the name passed as second argument
// and a line number.
TEST(DescriptionCompiler, WritesTheIndexAndTheTextSection) {
    std::string out, error;
    ASSERT_TRUE(descc::compile_descriptions("# a comment\n\nnewt\n*lizard\n\tsmall.\n\tgreen.\n~giant *\n*ant\n\tbusy.\n",
                                            "t", &out, &error))
        << error;
    // Entry offsets count bytes from the start of the text section: the first entry's two lines
    // take 8 bytes each, so the second entry starts at 16.
    std::string index = "newt\n*lizard\n0,2\n~giant *\n*ant\n16,1\n.\n";
    std::string header = descc::header_line;
    // The 9 is the offset line itself, eight hex digits and a newline; the offset counts from the
    // start of the output.
    size_t start = header.size() + 9 + index.size();
    char offset[16];
    std::snprintf(offset, sizeof offset, "%08zx\n", start);
    EXPECT_EQ(out, header + offset + index + "\tsmall.\n\tgreen.\n\tbusy.\n");
    EXPECT_EQ(out.substr(start), "\tsmall.\n\tgreen.\n\tbusy.\n");
}

TEST(DescriptionCompiler, RefusesWhatTheGameCouldNotRead) {
    // The tab counts too: 261 characters against a limit of 250.
    const std::string overlong = "newt\n\t" + std::string(260, 'x') + "\n";
    struct row {
        const char *source;
        const char *error;
    } rows[] = {
        {"\ttext first\n", "t:1: text before any key"},
        {"newt\n\tsmall\nlizard\n", "t:3: keys without text"},
        {"~newt\n\tsmall\n", "t:1: only exclusions in a group"},
        {"newt\n~\n\tsmall\n", "t:1: an empty exclusion"},
        {"12 gems\n\tshiny\n", "t:1: a key may not start with '.' or a digit"},
        {".\n\tshiny\n", "t:1: a key may not start with '.' or a digit"},
        {"# nothing\n", "t:1: no entries"},
        {overlong.c_str(), "t:2: line longer than 250 characters"},
    };
    for (const row &r : rows) {
        std::string out, error;
        EXPECT_FALSE(descc::compile_descriptions(r.source, "t", &out, &error)) << r.source;
        EXPECT_EQ(error, r.error);
    }
}

}  // namespace
