/*
 * Checks that splitting a text and reading a stream treat both line ends alike, including empty
 * lines and a missing final line end.
 */
#include "vbase/lines.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Lines = std::vector<std::string>;

// Makes strings of the views so that they can be compared with the expected Lines.
Lines Copied(const std::vector<std::string_view> &views) {
    return Lines(views.begin(), views.end());
}

TEST(LinesTest, SplitTakesBothLineEnds) {
    const struct {
        const char *text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\rb\n", {"a\rb"}}, // a lone CR inside a line stays
        {"a\r\r\n", {"a\r"}}, // only the CR of the line end goes
    };
    for (const auto &c : cases)
        EXPECT_EQ(Copied(vbase::SplitLines(c.text)), c.lines) << c.text;
}

TEST(LinesTest, ReadLineStripsTheCarriageReturn) {
    // The last line ends in "\r" with no "\n" after it, and ReadLine still removes that "\r".
    std::istringstream in("one\r\ntwo\nthree\r");
    Lines read;
    for (std::string line; vbase::ReadLine(in, line);)
        read.push_back(line);
    EXPECT_EQ(read, (Lines{"one", "two", "three"}));
}

} // namespace
