/*
 * Checks the case-blind comparisons where folding could go wrong: characters between the two
 * letter ranges, bytes beyond ASCII, embedded NULs and empty or overlong parts.
 */
#include "vbase/case_compare.h"

#include <gtest/gtest.h>

namespace {

TEST(CaseCompareTest, FoldsAsciiLettersOnly) {
    const struct {
        const char *a, *b;
        bool equal, less;
    } cases[] = {
        {"Lamp.H", "lamp.h", true, false},
        {"", "", true, false},
        {"abc", "ABD", false, true},
        {"ABD", "abc", false, false},
        {"ab", "ABC", false, true},            // a prefix sorts first
        {"Z", "a", false, false},              // folded, "z" is after "a"
        {"_", "a", false, true},               // '_' (0x5F) before 'a' once 'A'..'Z' fold away
        {"\xC3\x84", "\xC3\xA4", false, true}, // UTF-8 letters beyond ASCII do not fold
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vbase::EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // Equal pairs expect false here, as a strict order demands.
        EXPECT_EQ(vbase::LessIgnoringCase(c.a, c.b), c.less) << c.a << " / " << c.b;
    }
}

TEST(CaseCompareTest, EmbeddedZeroBytesCount) {
    using namespace std::string_literals;
    // The s suffix keeps the text after the NUL, giving 15 bytes against 10; as a plain literal it
    // would end at the NUL and compare equal.
    EXPECT_FALSE(vbase::EqualsIgnoringCase("Device.dll\0evil"s, "device.dll"));
    // Same length and same text up to the NUL, so the comparison has to read past it to see the
    // difference.
    EXPECT_FALSE(vbase::EqualsIgnoringCase("a\0b"s, "a\0c"s));
}

TEST(CaseCompareTest, LowersContainsAndEnds) {
    EXPECT_EQ(vbase::ToLowerAscii("Main.CPP"), "main.cpp");
    EXPECT_TRUE(vbase::ContainsIgnoringCase("src/LampApp.c", "lampapp"));
    EXPECT_TRUE(vbase::ContainsIgnoringCase("anything", ""));
    EXPECT_FALSE(vbase::ContainsIgnoringCase("Lamp", "Lamps"));
    EXPECT_TRUE(vbase::EndsWithIgnoringCase("Device.DLL", ".dll"));
    // The end is longer than the text, which must give false and not an exception.
    EXPECT_FALSE(vbase::EndsWithIgnoringCase("dll", ".dll"));
}

} // namespace
