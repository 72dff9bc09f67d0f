/*
 * Checks FormatGuid and ParseGuid against each other on one sample value: formatting gives
 * upper-case hex in braces, parsing accepts either case with or without the braces, and malformed
 * text yields an empty optional.
 */
#include "com/guid.h"

#include <gtest/gtest.h>

namespace velmora::com {
namespace {

constexpr GUID kSample{0x05FD8612, 0x091A, 0x44CF, {0x9B, 0x22, 0x1B, 0x9D, 0x0B, 0x2A, 0x41, 0x94}};

TEST(GuidTest, FormatsInRegistryForm) {
    EXPECT_EQ(FormatGuid(kSample), "{05FD8612-091A-44CF-9B22-1B9D0B2A4194}");
    EXPECT_EQ(FormatGuid(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

TEST(GuidTest, ParsesWithOrWithoutBracesInEitherCase) {
    for (const char *text :
         {"{05FD8612-091A-44CF-9B22-1B9D0B2A4194}", "05fd8612-091a-44cf-9b22-1b9d0b2a4194"}) {
        SCOPED_TRACE(text);
        const auto parsed = ParseGuid(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, kSample);
    }
}

TEST(GuidTest, RejectsAnythingElse) {
    // The texts break the form in different ways: nothing inside the braces, an unclosed brace, a
    // last group two digits short or two too long, a missing first or last dash, and a character
    // that is not a hex digit.
    for (const char *text :
         {"", "{}", "{05FD8612-091A-44CF-9B22-1B9D0B2A4194", "05FD8612-091A-44CF-9B22-1B9D0B2A41",
          "05FD8612-091A-44CF-9B22-1B9D0B2A419400", "05FD8612091A-44CF-9B22-1B9D0B2A4194",
          "05FD8612-091A-44CF-9B221B9D0B2A4194", "X5FD8612-091A-44CF-9B22-1B9D0B2A4194"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseGuid(text).has_value());
    }
}

} // namespace
} // namespace velmora::com
